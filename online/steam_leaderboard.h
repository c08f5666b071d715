// The leaderboards as the game uses them: score uploads when a game ends and pages of six rows for
// the leaderboard screen. Requests are queued from any thread; once per fixed tick the main thread
// starts at most one call (finding the board first when another one is current) and handles its
// result when the callbacks run. Downloads go before uploads, and of several waiting downloads
// only the newest is made.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "online/callback_anchor.h"
#include "online/local_leaderboards.h"

struct LeaderboardRow {
    std::string playerName;
    int32_t rank = 0;
    int32_t score = 0;
    int32_t details[3] = {0, 0, 0};
};

struct LeaderboardPage {
    int32_t rowCount = 0;    // 0 to 6
    int32_t entryCount = 0;  // rows of the whole board
    int32_t tag = 0;
    LeaderboardRow rows[6];
};

// Receives the page and owns it from then on.
using LeaderboardHandler = std::function<void(std::unique_ptr<LeaderboardPage> page)>;

struct LeaderboardDownloadRequest {
    std::string board;
    int32_t mode = 0;   // 0 the first try, 1 the fall-back to the top of the board
    int32_t start = 0;  // the rank before the first wanted row, or -1 for the rows around the user
    int32_t tag = 0;
    LeaderboardHandler handler;
};

struct LeaderboardUploadRequest {
    int32_t score = 0;
    int32_t details[3] = {0, 0, 0};
    std::string board;
};

class SteamLeaderboard {
public:
    // `user` and `userName` are the local user's row on the boards.
    SteamLeaderboard(online::LocalLeaderboards& store, uint64_t user, std::string userName,
                     online::IOnlineService* callbacks = nullptr);
    SteamLeaderboard(const SteamLeaderboard&) = delete;
    SteamLeaderboard& operator=(const SteamLeaderboard&) = delete;

    // The one instance over the user folder's boards, for the local user; created right after
    // the online service's manager.
    static void createInstance();
    static void destroyInstance();

    // Main thread only.
    uint64_t currentBoard = 0;
    int32_t myRank = -1;
    bool busy = false;
    // Set by the game session at every start.
    std::atomic<bool> uploadsAllowed{true};

    // Any thread.
    void requestScores(const std::string& board, int32_t start, int32_t tag, LeaderboardHandler handler);
    // details[0] = (detailHigh AND 0xFFFFFF) x 256 + detailLow; dropped while uploads are not
    // allowed.
    void requestUpload(const std::string& board, int32_t score, int32_t detailHigh, int32_t detailLow,
                       int32_t detail1, int32_t detail2);

    // Once per fixed tick.
    void update();
    bool isCurrentBoard(const std::string& name) const;

    size_t waitingDownloads() const;
    size_t waitingUploads() const;

private:
    void findBoard(const std::string& name);
    void startDownload(const LeaderboardDownloadRequest& request);
    void startUpload(const LeaderboardUploadRequest& request);
    void onBoardFound(uint64_t handle);
    void onScoresDownloaded(bool ioFailure, std::vector<online::LeaderboardEntry> entries, int32_t entryCount);
    void onScoreUploaded(bool ioFailure);

    online::LocalLeaderboards& store_;
    uint64_t user_;
    std::string userName_;
    mutable std::mutex lock_;
    std::deque<LeaderboardUploadRequest> uploads_;
    std::deque<LeaderboardDownloadRequest> downloads_;
    online::CallbackAnchor anchor_;
};

extern SteamLeaderboard* steamLeaderboard;
