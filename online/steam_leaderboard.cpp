#include "online/steam_leaderboard.h"

#include <algorithm>

#include "online/service.h"
#include "platform/user_folder.h"
#include "runtime/log.h"

SteamLeaderboard* steamLeaderboard = nullptr;

namespace {

std::unique_ptr<online::LocalLeaderboards> ownedStore;

}  // namespace

void SteamLeaderboard::createInstance() {
    if (steamLeaderboard != nullptr) return;
    const std::filesystem::path folder = platform::userFolder();
    ownedStore = std::make_unique<online::LocalLeaderboards>(folder.empty() ? folder : folder / "leaderboards");
    online::IOnlineService& s = online::service();
    steamLeaderboard = new SteamLeaderboard(*ownedStore, s.userId(), s.userName());
}

void SteamLeaderboard::destroyInstance() {
    delete steamLeaderboard;
    steamLeaderboard = nullptr;
    ownedStore.reset();
}

SteamLeaderboard::SteamLeaderboard(online::LocalLeaderboards& store, uint64_t user, std::string userName,
                                   online::IOnlineService* callbacks)
    : store_(store), user_(user), userName_(std::move(userName)), anchor_(callbacks) {
    // Started here rather than with the first upload: making a thread can take milliseconds,
    // more than a tick has.
    uploader_ = std::thread([this] { uploadLoop(); });
}

SteamLeaderboard::~SteamLeaderboard() {
    {
        std::lock_guard<std::mutex> guard(jobLock_);
        stopping_ = true;
    }
    jobReady_.notify_one();
    // The upload under way ends within its bounded wait for the lock and its write.
    uploader_.join();
    // Counted from here, so that a long upload under way leaves the others their try. The real
    // clock, not the one the pauses are measured with: this bounds how long the program takes to
    // close.
    storeWaitingUploads(Clock::now() + kExitTryTime);
}

// Every waiting score, whatever pause it is in; no callback runs from here on, so each is tried
// here and now.
void SteamLeaderboard::storeWaitingUploads(Clock::time_point deadline) {
    std::deque<LeaderboardUploadRequest> waiting;
    {
        std::lock_guard<std::mutex> guard(lock_);
        waiting.swap(uploads_);
    }
    if (storedUnhandled_.load() && !waiting.empty()) waiting.pop_front();
    for (const LeaderboardUploadRequest& r : waiting) {
        const uint64_t handle = store_.find(r.board);
        const Clock::time_point now = Clock::now();
        // The lock is waited for within what is left of the time.
        const bool stored =
            now < deadline && handle != 0 && store_.upload(handle, user_, userName_, r.score, r.details, deadline - now);
        if (!stored) {
            Sim68k::logMessage("leaderboard \"%s\": score %d lost: not saved before the program closed",
                               r.board.c_str(), static_cast<int>(r.score));
        }
    }
}

void SteamLeaderboard::uploadLoop() {
    std::unique_lock<std::mutex> guard(jobLock_);
    while (true) {
        jobReady_.wait(guard, [this] { return job_.has_value() || stopping_; });
        // A score handed over is stored even when the program is closing.
        if (!job_) return;
        const UploadJob job = *job_;
        job_.reset();
        guard.unlock();
        const bool ok = store_.upload(job.handle, user_, userName_, job.score, job.details);
        storedUnhandled_.store(ok);
        anchor_.post([this, ok] { onScoreUploaded(!ok); });
        uploadUnderWay_.store(false, std::memory_order_release);
        guard.lock();
    }
}

void SteamLeaderboard::requestScores(const std::string& board, int32_t start, int32_t tag, LeaderboardHandler handler) {
    std::lock_guard<std::mutex> guard(lock_);
    downloads_.push_back({board, 0, start, tag, std::move(handler)});
    ++downloadsRequested_;
}

void SteamLeaderboard::requestUpload(const std::string& board, int32_t score, int32_t detailHigh, int32_t detailLow,
                                     int32_t detail1, int32_t detail2) {
    if (!uploadsAllowed.load()) return;
    LeaderboardUploadRequest r;
    r.score = score;
    r.details[0] = static_cast<int32_t>(((static_cast<uint32_t>(detailHigh) & 0xFFFFFFu) << 8) +
                                        static_cast<uint32_t>(detailLow));
    r.details[1] = detail1;
    r.details[2] = detail2;
    r.board = board;
    std::lock_guard<std::mutex> guard(lock_);
    uploads_.push_back(std::move(r));
}

void SteamLeaderboard::update() {
    if (busy) return;
    std::unique_lock<std::mutex> guard(lock_);
    while (downloads_.size() > 1) downloads_.pop_front();
    // The newest request is the last one made: one made after the pause began is not held by it.
    const bool newRequest = downloadsRequested_ != pausedDownload_;
    if (!downloads_.empty() && (newRequest || downloadPause_.due(now_()))) {
        const LeaderboardDownloadRequest request = downloads_.front();
        downloadUnderWay_ = downloadsRequested_;
        guard.unlock();
        if (newRequest) downloadPause_.worked();
        startDownload(request);
    } else if (!uploads_.empty() && uploadPause_.due(now_())) {
        const LeaderboardUploadRequest request = uploads_.front();
        guard.unlock();
        startUpload(request);
    }
}

bool SteamLeaderboard::isCurrentBoard(const std::string& name) const {
    return currentBoard != 0 && store_.boardName(currentBoard) == name;
}

size_t SteamLeaderboard::waitingDownloads() const {
    std::lock_guard<std::mutex> guard(lock_);
    return downloads_.size();
}

size_t SteamLeaderboard::waitingUploads() const {
    std::lock_guard<std::mutex> guard(lock_);
    return uploads_.size();
}

void SteamLeaderboard::findBoard(const std::string& name) {
    busy = true;
    currentBoard = 0;
    myRank = -1;
    const uint64_t handle = store_.find(name);
    anchor_.post([this, handle] { onBoardFound(handle); });
}

void SteamLeaderboard::onBoardFound(uint64_t handle) {
    if (handle != 0) currentBoard = handle;
    busy = false;
}

void SteamLeaderboard::startDownload(const LeaderboardDownloadRequest& request) {
    if (!isCurrentBoard(request.board)) return findBoard(request.board);
    const bool around = request.mode == 0 && request.start == -1;
    const online::LeaderboardRange range = around ? online::LeaderboardRange::GlobalAroundUser
                                                  : online::LeaderboardRange::Global;
    const int32_t first = around ? -2 : request.start + 1;
    const int32_t last = around ? 3 : request.start + 6;
    busy = true;
    downloadPause_.tryStarted = now_();
    std::vector<online::LeaderboardEntry> entries;
    int32_t count = 0;
    const bool ok = store_.download(currentBoard, range, first, last, user_, entries, count);
    anchor_.post([this, ok, entries = std::move(entries), count]() mutable {
        onScoresDownloaded(!ok, std::move(entries), count);
    });
}

void SteamLeaderboard::startUpload(const LeaderboardUploadRequest& request) {
    if (!isCurrentBoard(request.board)) return findBoard(request.board);
    busy = true;
    uploadPause_.tryStarted = now_();
    UploadJob job;
    job.handle = currentBoard;
    job.score = request.score;
    std::copy(request.details, request.details + 3, job.details);
    uploadUnderWay_.store(true, std::memory_order_release);
    {
        std::lock_guard<std::mutex> guard(jobLock_);
        job_ = job;
    }
    jobReady_.notify_one();
}

void SteamLeaderboard::onScoreUploaded(bool ioFailure) {
    storedUnhandled_.store(false);
    if (ioFailure) {
        uploadPause_.failed();
    } else {
        uploadPause_.worked();
        std::lock_guard<std::mutex> guard(lock_);
        if (!uploads_.empty()) uploads_.pop_front();
    }
    busy = false;
}

void SteamLeaderboard::onScoresDownloaded(bool ioFailure, std::vector<online::LeaderboardEntry> entries,
                                          int32_t entryCount) {
    if (ioFailure) {
        // The request stays; the screen shows no rows meanwhile, as for a board with no page.
        downloadPause_.failed();
        pausedDownload_ = downloadUnderWay_;
        busy = false;
        return;
    }
    downloadPause_.worked();
    auto page = std::make_unique<LeaderboardPage>();
    page->rowCount = static_cast<int32_t>(std::min<size_t>(entries.size(), 6));
    page->entryCount = entryCount;
    for (int32_t i = 0; i < page->rowCount; ++i) {
        const online::LeaderboardEntry& e = entries[static_cast<size_t>(i)];
        LeaderboardRow& row = page->rows[i];
        row.playerName = e.name;
        row.rank = e.rank;
        row.score = e.score;
        std::copy(e.details, e.details + 3, row.details);
        if (e.user == user_) myRank = e.rank;
    }
    LeaderboardHandler handler;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (downloads_.empty()) {
            busy = false;
            return;
        }
        LeaderboardDownloadRequest& r = downloads_.front();
        page->tag = r.tag;
        if (page->rowCount != 0 || r.mode != 0) {
            handler = std::move(r.handler);
            downloads_.pop_front();
        } else {
            // Nothing around a user without a row: the top of the board instead, next tick.
            r.mode = 1;
            r.start = 0;
            myRank = -1;
        }
    }
    busy = false;
    // Outside the lock: the screen may ask for the next page from its handler.
    if (handler) handler(std::move(page));
}
