/*
 * Keeps an in-memory table of the achievements in front of the user's stored statistics.
 * Construction loads the statistics and posts the result, whose handler fills the table and the
 * registered `totals`. Unlocks then change the table and the statistics together and raise
 * `storePending`, which the tick or the program's end turns into a store. `lock_` guards the
 * table, while the flags are atomic.
 */
#include "online/steam_achievements.h"

#include <cstdio>

#include "online/local_network.h"

SteamAchievements::SteamAchievements(online::LocalUserStats& stats, online::IOnlineService* callbacks)
    : stats_(stats), anchor_(callbacks) {
    // The built-in names go in first, so an entry has an id and a name even if the load fails.
    for (int i = 0; i < online::kAchievementCount; ++i) {
        table_[i].index = i;
        table_[i].apiName = online::kAchievements[i].apiName;
        std::snprintf(table_[i].name, sizeof table_[i].name, "%s", online::kAchievements[i].name);
    }
    const bool loaded = stats_.load();
    anchor_.post([this, loaded] { onUserStatsReceived(kThisGameId, loaded ? online::kResultOK : online::kResultFail); });
}

void SteamAchievements::unlockAchievement(int index) {
    // Also catches the -1 that `achievementIndex` gives for an unknown id.
    if (index < 0 || index >= online::kAchievementCount) return;
    std::lock_guard<std::mutex> guard(lock_);
    // A repeated unlock ends here and so causes no further store.
    if (table_[index].achieved) return;
    table_[index].achieved = true;
    stats_.setAchievement(table_[index].apiName);
    storePending.store(true);
}

void SteamAchievements::unlockAchievement(const char* apiName) { unlockAchievement(online::achievementIndex(apiName)); }

bool SteamAchievements::isAchieved(int index) const {
    if (index < 0 || index >= online::kAchievementCount) return false;
    std::lock_guard<std::mutex> guard(lock_);
    return table_[index].achieved;
}

// Returns a copy made under the lock, so the caller can read it while the table changes. A bad
// index gives an empty entry with a null `apiName`.
AchievementEntry SteamAchievements::entry(int index) const {
    if (index < 0 || index >= online::kAchievementCount) return {};
    std::lock_guard<std::mutex> guard(lock_);
    return table_[index];
}

void SteamAchievements::onUserStatsReceived(uint64_t gameId, int32_t result) {
    if (gameId != kThisGameId) return;
    if (result != online::kResultOK) {
        statsReceived.store(false);
        return;
    }
    statsReceived.store(true);
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (AchievementEntry& e : table_) {
            bool achieved = false;
            // An achievement the statistics do not have keeps the flag it had in the table.
            if (stats_.getAchievement(e.apiName, achieved)) e.achieved = achieved;
            // `snprintf` cuts a longer text to fit, 127 characters here, and still ends it with a
            // null.
            std::snprintf(e.name, sizeof e.name, "%s", stats_.achievementAttribute(e.apiName, "name").c_str());
            std::snprintf(e.description, sizeof e.description, "%s",
                          stats_.achievementAttribute(e.apiName, "desc").c_str());
        }
    }
    if (online::StatTotals* t = totals.load()) {
        for (online::StatId id : online::kStatReadOrder) {
            int32_t v = 0;
            // A total that is not stored keeps its current value instead of becoming 0.
            if (stats_.getStat(online::kStatTotalNames[id], v)) (*t)[id] = v;
        }
    }
}

void SteamAchievements::onUserStatsStored(uint64_t gameId, int32_t result) {
    if (gameId != kThisGameId) return;
    // A rejected store reloads the table and totals from the user statistics; other results need
    // no action.
    if (result == online::kResultInvalidParam) onUserStatsReceived(kThisGameId, online::kResultOK);
}

void SteamAchievements::storeIfPending() {
    if (!storePending.load()) return;
    if (!statsReceived.load()) {
        storePending.store(false);
        return;
    }
    const online::RetryPause::Clock::time_point now = now_();
    // Returning here leaves `storePending` set, so a later tick tries again.
    if (!storePause_.due(now)) return;
    storePause_.tryStarted = now;
    const bool stored = stats_.store();
    if (stored) {
        storePause_.worked();
    } else {
        storePause_.failed();
    }
    storePending.store(!stored);
    if (stored) anchor_.post([this] { onUserStatsStored(kThisGameId, online::kResultOK); });
}

void SteamAchievements::storeAtExit(std::chrono::steady_clock::duration lockWait) {
    if (!storePending.load() || !statsReceived.load()) return;
    // A failed store leaves the flag set.
    storePending.store(!stats_.storeAtExit(lockWait));
}
