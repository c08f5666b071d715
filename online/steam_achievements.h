// The program's view of its 34 achievements and of the user's statistics: asked for at start,
// filled in when they arrive, unlocked once each, and stored by the tick when something changed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

#include "online/callback_anchor.h"
#include "online/local_user_stats.h"
#include "online/retry_pause.h"
#include "online/stat_definitions.h"

// The game id results of this program carry (its upper half is 0).
inline constexpr uint64_t kThisGameId = 0x000000000004D2A1ull;

struct AchievementEntry {
    int32_t index = 0;
    const char* apiName = nullptr;
    char name[128] = {};
    char description[256] = {};
    bool achieved = false;
};

class SteamAchievements {
public:
    // Asks for the current values; they arrive through the service's callbacks.
    explicit SteamAchievements(online::LocalUserStats& stats, online::IOnlineService* callbacks = nullptr);
    SteamAchievements(const SteamAchievements&) = delete;
    SteamAchievements& operator=(const SteamAchievements&) = delete;

    std::atomic<bool> statsReceived{false};
    std::atomic<bool> storePending{false};
    // Filled with the statistics when they arrive; set by the statistics manager.
    std::atomic<online::StatTotals*> totals{nullptr};

    // Any thread: sets the achievement and a pending store, unless it is already achieved.
    void unlockAchievement(int index);
    // The same by id; unknown ids are ignored.
    void unlockAchievement(const char* apiName);
    bool isAchieved(int index) const;
    AchievementEntry entry(int index) const;

    void onUserStatsReceived(uint64_t gameId, int32_t result);
    void onUserStatsStored(uint64_t gameId, int32_t result);
    void onAchievementStored() {}

    // The tick's step after the callbacks: stores what is pending once the values are known;
    // before that the store is dropped. A failed store stays pending and is tried again after a
    // pause that grows with each failure, as the leaderboards' are.
    void storeIfPending();
    // How long the program's end waits for another running copy's statistics lock: long enough
    // for that copy's own store, short enough that quitting still feels like quitting.
    static constexpr std::chrono::steady_clock::duration kExitLockWait = std::chrono::seconds(2);
    // The program's end, main thread, once nothing records events any more: what is still
    // pending is stored, the lock waited for up to `lockWait` whatever the pause of the ticks'
    // tries; what cannot be stored is named on standard error.
    void storeAtExit(std::chrono::steady_clock::duration lockWait = kExitLockWait);
    // What the pauses are measured with; the steady clock unless replaced. Main thread.
    void setClock(std::function<online::RetryPause::Clock::time_point()> now) { now_ = std::move(now); }

    online::LocalUserStats& stats() const { return stats_; }

private:
    online::LocalUserStats& stats_;
    mutable std::mutex lock_;
    AchievementEntry table_[online::kAchievementCount];
    online::CallbackAnchor anchor_;
    // Main thread only.
    std::function<online::RetryPause::Clock::time_point()> now_ = [] { return online::RetryPause::Clock::now(); };
    online::RetryPause storePause_;
};
