// The leaderboards as the game uses them: score uploads when a game ends and pages of six rows for
// the leaderboard screen. Requests are queued from any thread; once per fixed tick the main thread
// starts at most one call (finding the board first when another one is current) and handles its
// result when the callbacks run. Downloads go before uploads, and of several waiting downloads
// only the newest is made.
// An upload reads and rewrites the whole board (up to 100,000 rows), which takes longer than a
// tick, so it runs on a thread of its own. One that fails is tried again after a pause that
// doubles from 1 s up to a minute, so a folder that cannot be written costs the program next to
// nothing; a stored score starts the pauses over. A download that fails (a board that cannot be
// read, its lock held by another copy: the tick never waits for it) pauses the same way, and
// while it does the uploads go ahead; a new request of the screen is tried at once. At exit,
// once the upload under way has ended, the scores still waiting are tried once more, for a
// second at most, and each that could not be stored is named in the log.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "online/callback_anchor.h"
#include "online/local_leaderboards.h"
#include "online/retry_pause.h"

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
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kFirstRetryDelay = online::RetryPause::kFirstDelay;
    static constexpr Clock::duration kLongestRetryDelay = online::RetryPause::kLongestDelay;
    // How long the exit may take to try the waiting scores once more, counted from the end of the
    // upload under way; a try under way when it is over ends as every try does.
    static constexpr Clock::duration kExitTryTime = std::chrono::seconds(1);

    // `user` and `userName` are the local user's row on the boards.
    SteamLeaderboard(online::LocalLeaderboards& store, uint64_t user, std::string userName,
                     online::IOnlineService* callbacks = nullptr);
    // Waits for an upload under way (its wait for the board's lock is bounded) and tries the
    // scores still waiting once more (those in a pause after a failure too), so that no score is
    // lost without a word.
    ~SteamLeaderboard();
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
    // Whether the upload thread is still at a score; its result is queued on the callbacks once
    // this is false. Any thread.
    bool uploadUnderWay() const { return uploadUnderWay_.load(std::memory_order_acquire); }

    // What the retry pauses of uploads and downloads are measured with; the steady clock unless
    // replaced. Main thread.
    void setClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

private:
    void findBoard(const std::string& name);
    void startDownload(const LeaderboardDownloadRequest& request);
    void startUpload(const LeaderboardUploadRequest& request);
    void onBoardFound(uint64_t handle);
    void onScoresDownloaded(bool ioFailure, std::vector<online::LeaderboardEntry> entries, int32_t entryCount);
    void onScoreUploaded(bool ioFailure);
    void uploadLoop();
    void storeWaitingUploads(Clock::time_point deadline);

    struct UploadJob {
        uint64_t handle = 0;
        int32_t score = 0;
        int32_t details[3] = {0, 0, 0};
    };

    online::LocalLeaderboards& store_;
    const uint64_t user_;
    const std::string userName_;
    mutable std::mutex lock_;
    std::deque<LeaderboardUploadRequest> uploads_;
    std::deque<LeaderboardDownloadRequest> downloads_;
    online::CallbackAnchor anchor_;

    using RetryPause = online::RetryPause;

    // Main thread only: the retry pauses.
    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
    RetryPause uploadPause_;
    RetryPause downloadPause_;
    // Which download request the download pause is for: requestScores counts them (under
    // `lock_`); a newer one does not wait for an older one's pause.
    uint64_t downloadsRequested_ = 0;
    uint64_t pausedDownload_ = 0;
    uint64_t downloadUnderWay_ = 0;

    // The upload thread and the one score handed to it.
    std::thread uploader_;
    std::mutex jobLock_;
    std::condition_variable jobReady_;
    std::optional<UploadJob> job_;
    bool stopping_ = false;
    std::atomic<bool> uploadUnderWay_{false};
    // A score the thread stored whose result has not been handled: it is still first in the
    // queue.
    std::atomic<bool> storedUnhandled_{false};
};

extern SteamLeaderboard* steamLeaderboard;
