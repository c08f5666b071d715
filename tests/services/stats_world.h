// The statistics as the host services reach them: a statistics manager with its achievements and
// leaderboard over a local online service in a temp folder, installed as `statsManager` while it
// exists.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/local_leaderboards.h"
#include "online/local_service.h"
#include "online/local_user_stats.h"
#include "online/stats_manager.h"
#include "online/steam_achievements.h"
#include "online/steam_leaderboard.h"
#include "tests/online/online_fixture.h"

namespace vxtest {

// Builds the whole chain by hand, because each object takes pointers or references to ones made
// before it: the manager to the achievements and the board, those two to the service and their
// local stores. It writes the global `statsManager`, so two of these should not be alive at once.
class StatsWorld {
public:
    explicit StatsWorld(const std::string& name) {
        folder_ = onlinetest::freshFolder(name);
        service_ = online::LocalOnlineService::open(folder_ / "user");
        EXPECT_NE(service_, nullptr);
        store_ = std::make_unique<online::LocalUserStats>(folder_ / "profile");
        achievements_ = std::make_unique<SteamAchievements>(*store_, service_.get());
        boards_ = std::make_unique<online::LocalLeaderboards>(folder_ / "boards");
        board_ = std::make_unique<SteamLeaderboard>(*boards_, 1, "me", service_.get());
        stats_ = std::make_unique<StatsManager>(achievements_.get(), nullptr, board_.get());
        service_->runCallbacks();  // the statistics arrive
        statsManager = stats_.get();
    }
    // The global goes first, so nothing can reach the manager through it during the teardown. The
    // manager is then destroyed before the board and the achievements, whose raw pointers it was
    // given.
    ~StatsWorld() {
        statsManager = nullptr;
        stats_.reset();
        board_.reset();
        achievements_.reset();
        std::filesystem::remove_all(folder_);
    }
    StatsWorld(const StatsWorld&) = delete;
    StatsWorld& operator=(const StatsWorld&) = delete;

    // Puts the totals back to the state `nothingCounted` compares with. Takes no lock itself,
    // unlike `session`.
    void reset() {
        stats_->clearSession();
        stats_->totals = {};
    }
    // The copy is made before the guard lets go, so a caller compares one consistent session even
    // if the statistics change afterwards.
    SessionStats session() {
        std::lock_guard<std::recursive_mutex> guard(stats_->lock);
        return stats_->session;
    }
    int32_t total(online::StatId id) { return stats_->totals[id]; }
    // Compares the structures as raw bytes, so a field added later is covered without being listed
    // here. An upload still waiting on the board also counts as something counted.
    bool nothingCounted() {
        const SessionStats s = session();
        const SessionStats none;
        const online::StatTotals zero;
        return std::memcmp(&s, &none, sizeof s) == 0 &&
               std::memcmp(stats_->totals.values, zero.values, sizeof zero.values) == 0 &&
               board_->waitingUploads() == 0;
    }
    bool has(const char* id) const { return achievements_->isAchieved(online::achievementIndex(id)); }

    // The board's rows once the queued uploads are made (each on the upload thread, waited for).
    std::vector<online::LeaderboardEntry> rowsOf(const char* name) {
        // Each round ends with no upload under way, so the next round's callbacks and update can
        // act on what that upload left.
        for (int i = 0; i < 8; ++i) {
            service_->runCallbacks();
            board_->update();
            while (board_->uploadUnderWay()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::vector<online::LeaderboardEntry> rows;
        int32_t count = 0;
        EXPECT_TRUE(boards_->download(boards_->find(name), online::LeaderboardRange::Global, 1, 10, 0, rows, count));
        return rows;
    }

    StatsManager& stats() { return *stats_; }
    SteamAchievements& achievements() { return *achievements_; }
    SteamLeaderboard& board() { return *board_; }
    online::LocalOnlineService& service() { return *service_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    // Members are destroyed in reverse order: a new one belongs after whatever it points to.
    std::filesystem::path folder_;
    std::unique_ptr<online::LocalOnlineService> service_;
    std::unique_ptr<online::LocalUserStats> store_;
    std::unique_ptr<SteamAchievements> achievements_;
    std::unique_ptr<online::LocalLeaderboards> boards_;
    std::unique_ptr<SteamLeaderboard> board_;
    std::unique_ptr<StatsManager> stats_;
};

}  // namespace vxtest
