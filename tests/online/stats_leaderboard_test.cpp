#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "online/local_leaderboards.h"
#include "online/local_user_stats.h"
#include "online/packets.h"
#include "online/stats_manager.h"
#include "online/steam_achievements.h"
#include "online/steam_leaderboard.h"
#include "platform/atomic_file.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/online/online_fixture.h"

namespace {

using namespace onlinetest;

// ---- Leaderboards ---------------------------------------------------------------------------

// Every write of a board fails once it has been made in full, as in a folder that cannot be
// written; the tries are counted.
std::atomic<int> boardWrites{0};
std::atomic<std::thread::id> boardWriter{};
bool failBoardWrite(const fs::path& temporary) {
    boardWrites.fetch_add(1);
    boardWriter.store(std::this_thread::get_id());
    fs::remove(temporary);
    return true;
}

// The boards' lock held as another copy of the program holds it: through an open file
// description of its own, which flock tells apart from every other one, in this process too.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const fs::path& lock) {
        fs::create_directories(lock.parent_path());
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_GE(fd_, 0) << lock;
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << lock;
    }
    ~LockHeldElsewhere() { release(); }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
    // Any thread, once.
    void release() {
        const int fd = fd_.exchange(-1);
        if (fd >= 0) ::close(fd);
    }

private:
    std::atomic<int> fd_{-1};
};

// Runs `work` on a thread of its own: true when it ended within `limit`, a limit only a hang
// reaches. When it did not, `unblock` lets go of what it waits for and it is waited for.
bool endsWithin(std::chrono::seconds limit, const std::function<void()>& work, const std::function<void()>& unblock) {
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    unblock();
    done.get();
    return false;
}

// Only a hang takes this long.
constexpr auto kHang = std::chrono::seconds(60);

class Leaderboards : public ::testing::Test {
protected:
    static constexpr auto kTick = std::chrono::milliseconds(20);

    void SetUp() override {
        folder_ = freshFolder("boards");
        service_ = online::LocalOnlineService::open(folder_ / "user");
        store_ = std::make_unique<online::LocalLeaderboards>(folder_ / "boards");
        board_ = std::make_unique<SteamLeaderboard>(*store_, me_, "me", service_.get());
        board_->setClock([this] { return now_; });
        boardWrites = 0;
    }
    void TearDown() override {
        platform::setAtomicWriteInterruption(nullptr);
        board_.reset();
        fs::remove_all(folder_);
    }
    // One tick: the time goes on by a tick, the callbacks run, then the leaderboard's step. An
    // upload it starts is let finish before the next tick, so that its result comes with the next
    // tick's callbacks however fast the upload thread is.
    void tick() {
        now_ += kTick;
        service_->runCallbacks();
        board_->update();
        settle();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    // Ticks until `at` from the first tick.
    void ticksUntil(SteamLeaderboard::Clock::duration at) {
        while (now_ - start_ < at) tick();
    }
    void settle() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (board_->uploadUnderWay()) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the upload never ended";
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    void fill(const char* board, int count, uint64_t firstUser = 1000) {
        const uint64_t handle = store_->find(board);
        const int32_t details[3] = {0, 0, 0};
        for (int i = 0; i < count; ++i) {
            // Appended, not `"p" + string`: GCC 12 at -O3 takes that for an overlapping copy.
            std::string name = "p";
            name += std::to_string(i);
            ASSERT_TRUE(store_->upload(handle, firstUser + static_cast<uint64_t>(i), name, 100 * (i + 1), details));
        }
    }
    LeaderboardHandler keep(std::vector<std::unique_ptr<LeaderboardPage>>& pages) {
        return [&pages](std::unique_ptr<LeaderboardPage> page) { pages.push_back(std::move(page)); };
    }

    const uint64_t me_ = online::kIndividualAccountBase | 42;
    const SteamLeaderboard::Clock::time_point start_ = SteamLeaderboard::Clock::time_point{} + std::chrono::hours(1);
    SteamLeaderboard::Clock::time_point now_ = start_;
    fs::path folder_;
    std::unique_ptr<online::LocalOnlineService> service_;
    std::unique_ptr<online::LocalLeaderboards> store_;
    std::unique_ptr<SteamLeaderboard> board_;
};

TEST_F(Leaderboards, ScoresKeepTheBestPerUserSortedDown) {
    const uint64_t single = store_->find("Single player");
    ASSERT_NE(single, 0u);
    EXPECT_EQ(store_->find("Cheaters"), 0u);
    const int32_t d[3] = {1, 2, 3};
    ASSERT_TRUE(store_->upload(single, 1, "a", 500, d));
    ASSERT_TRUE(store_->upload(single, 2, "b", 900, d));
    ASSERT_TRUE(store_->upload(single, 3, "c", 500, d));
    ASSERT_TRUE(store_->upload(single, 1, "a", 300, d));  // lower: kept 500
    ASSERT_TRUE(store_->upload(single, 3, "c", 950, d));  // higher: replaced
    std::vector<online::LeaderboardEntry> rows;
    int32_t count = 0;
    ASSERT_TRUE(store_->download(single, online::LeaderboardRange::Global, 1, 10, 0, rows, count));
    ASSERT_EQ(count, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].user, 3u);
    EXPECT_EQ(rows[0].score, 950);
    EXPECT_EQ(rows[1].user, 2u);
    EXPECT_EQ(rows[2].user, 1u);
    EXPECT_EQ(rows[2].score, 500);
    EXPECT_EQ(rows[2].rank, 3);
    EXPECT_EQ(rows[2].details[2], 3);
}

TEST_F(Leaderboards, TwoProcessesUploadingAtOnceLoseNoEntry) {
    // Each writer has its own store object, as another process would: only the file lock keeps
    // their read-change-write cycles apart.
    auto writer = [&](uint64_t base) {
        online::LocalLeaderboards other(folder_ / "boards");
        const int32_t d[3] = {0, 0, 0};
        for (uint64_t i = 0; i < 60; ++i) ASSERT_TRUE(other.upload(1, base + i, "w", static_cast<int32_t>(base + i), d));
    };
    std::thread a(writer, 1000);
    std::thread b(writer, 2000);
    a.join();
    b.join();
    std::vector<online::LeaderboardEntry> rows;
    int32_t count = 0;
    ASSERT_TRUE(store_->download(1, online::LeaderboardRange::Global, 1, 1000, 0, rows, count));
    EXPECT_EQ(count, 120);
}

TEST_F(Leaderboards, OfThreeQueuedDownloadsOnlyTheNewestRuns) {
    fill("Single player", 20);
    std::vector<std::unique_ptr<LeaderboardPage>> pages;
    board_->requestScores("Single player", 0, 1, keep(pages));
    board_->requestScores("Single player", 6, 2, keep(pages));
    board_->requestScores("Single player", 12, 3, keep(pages));
    tick();  // finds the board
    EXPECT_EQ(board_->waitingDownloads(), 1u);
    EXPECT_TRUE(pages.empty());
    ticks(3);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->tag, 3);
    EXPECT_EQ(pages[0]->rows[0].rank, 13);
    EXPECT_EQ(pages[0]->rowCount, 6);
    EXPECT_EQ(pages[0]->entryCount, 20);
}

TEST_F(Leaderboards, AnotherBoardIsFoundBeforeItsDownload) {
    fill("Single player", 2);
    fill("Multiplayer", 3);
    std::vector<std::unique_ptr<LeaderboardPage>> pages;
    board_->requestScores("Single player", 0, 1, keep(pages));
    ticks(3);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(board_->isCurrentBoard("Single player"));
    board_->requestScores("Multiplayer", 0, 2, keep(pages));
    tick();
    EXPECT_TRUE(board_->busy) << "finding";
    EXPECT_EQ(board_->currentBoard, 0u);
    tick();  // found
    EXPECT_TRUE(board_->isCurrentBoard("Multiplayer"));
    EXPECT_EQ(pages.size(), 1u);
    ticks(2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1]->entryCount, 3);
}

TEST_F(Leaderboards, AroundAUserWithoutARowFallsBackToTheTopSix) {
    fill("Single player", 10);
    std::vector<std::unique_ptr<LeaderboardPage>> pages;
    board_->requestScores("Single player", -1, 9, keep(pages));
    ticks(6);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->tag, 9);
    EXPECT_EQ(pages[0]->rowCount, 6) << "a result with 10 entries holds 6 rows";
    EXPECT_EQ(pages[0]->rows[0].rank, 1);
    EXPECT_EQ(pages[0]->rows[5].rank, 6);
    EXPECT_EQ(pages[0]->entryCount, 10);
    EXPECT_EQ(board_->myRank, -1);

    // With a row of the user's, the page is around it and the rank is known.
    const int32_t d[3] = {0, 0, 0};
    ASSERT_TRUE(store_->upload(1, me_, "me", 550, d));  // rank 6 of 11
    board_->requestScores("Single player", -1, 10, keep(pages));
    ticks(3);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1]->rows[0].rank, 4);
    EXPECT_EQ(pages[1]->rowCount, 6);
    EXPECT_EQ(pages[1]->rows[2].playerName, "me");
    EXPECT_EQ(board_->myRank, 6);
}

TEST_F(Leaderboards, DownloadsGoBeforeUploadsAndUploadsNeedPermission) {
    fill("Single player", 1);
    std::vector<std::unique_ptr<LeaderboardPage>> pages;
    board_->requestUpload("Single player", 777, 2, 5, 11, 12);
    board_->requestScores("Single player", 0, 1, keep(pages));
    ticks(3);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->entryCount, 1) << "the upload waited";
    EXPECT_EQ(board_->waitingUploads(), 1u);
    ticks(2);
    EXPECT_EQ(board_->waitingUploads(), 0u);
    std::vector<online::LeaderboardEntry> rows;
    int32_t count = 0;
    ASSERT_TRUE(store_->download(1, online::LeaderboardRange::Global, 1, 6, 0, rows, count));
    ASSERT_EQ(count, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].user, me_);
    EXPECT_EQ(rows[0].details[0], 2 * 256 + 5);
    EXPECT_EQ(rows[0].details[1], 11);

    board_->uploadsAllowed = false;
    board_->requestUpload("Single player", 999, 0, 0, 0, 0);
    EXPECT_EQ(board_->waitingUploads(), 0u) << "dropped at once";
}

// The scores stored on a board, best first.
std::vector<int32_t> scoresOn(online::LocalLeaderboards& store, const char* board) {
    std::vector<online::LeaderboardEntry> rows;
    int32_t count = 0;
    std::vector<int32_t> scores;
    EXPECT_TRUE(store.download(store.find(board), online::LeaderboardRange::Global, 1, 6, 0, rows, count));
    for (const online::LeaderboardEntry& row : rows) scores.push_back(row.score);
    return scores;
}

// How often `line` is in `text`.
size_t countOf(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// One tick, counting it in `tries` when it started a download: the board is current and a call
// is outstanding while no upload waits.
void tickCountingDownloads(SteamLeaderboard& board, online::LocalOnlineService& service,
                           SteamLeaderboard::Clock::time_point& now, int& tries) {
    now += std::chrono::milliseconds(20);
    service.runCallbacks();
    board.update();
    if (board.busy && board.currentBoard != 0 && board.waitingUploads() == 0) ++tries;
}

// A failing board's tries, download or upload, after it is found on the first tick and tried on
// the second, 40 ms in: then at 1.04 s, 3.04, 7.04, 15.04, 31.04, 63.04, and a minute apart from
// there. Each row: by then, this many tries.
struct Checkpoint {
    std::chrono::milliseconds at;
    int tries;
};
const Checkpoint kBackOffCheckpoints[] = {
    {std::chrono::milliseconds(40), 1},     {std::chrono::milliseconds(1020), 1},
    {std::chrono::milliseconds(1040), 2},   {std::chrono::milliseconds(3020), 2},
    {std::chrono::milliseconds(3040), 3},   {std::chrono::seconds(60), 6},
    {std::chrono::milliseconds(63040), 7},  {std::chrono::milliseconds(123020), 7},
    {std::chrono::milliseconds(123040), 8}, {std::chrono::seconds(300), 10},
};

// A board that cannot be read is tried again after the pauses an upload takes, and said once; a
// new request of the screen (another page, the other board) is tried at once and starts the
// pauses over.
TEST_F(Leaderboards, AFailingDownloadIsTriedAfterPausesDoublingUpToAMinuteAndSaidOnce) {
    const fs::path file = folder_ / "boards" / "leaderboard-single-player.txt";
    fs::create_directories(file);  // a folder where the board belongs
    std::vector<std::unique_ptr<LeaderboardPage>> pages;
    board_->requestScores("Single player", 0, 1, keep(pages));
    int tries = 0;
    auto until = [&](SteamLeaderboard::Clock::duration at) {
        while (now_ - start_ < at) tickCountingDownloads(*board_, *service_, now_, tries);
    };
    ::testing::internal::CaptureStderr();
    for (const Checkpoint& c : kBackOffCheckpoints) {
        until(c.at);
        EXPECT_EQ(tries, c.tries) << "after " << c.at.count() << " ms";
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pages.empty()) << "no rows while the board cannot be read";
    EXPECT_EQ(board_->waitingDownloads(), 1u) << "kept for another try";
    EXPECT_EQ(said, "leaderboard \"Single player\": scores not shown: cannot read " + file.string() +
                        ": Is a directory; trying again\n");

    // The screen asks again, in the middle of a minute's pause: tried on the next tick, and once
    // it fails, a second later, not a minute.
    board_->requestScores("Single player", 0, 9, keep(pages));
    const auto asked = now_ - start_;
    until(asked + kTick);
    EXPECT_EQ(tries, 11) << "tried at once";
    fs::remove_all(file);
    ::testing::internal::CaptureStderr();
    until(asked + std::chrono::seconds(1));
    EXPECT_EQ(tries, 11);
    EXPECT_TRUE(pages.empty());
    until(asked + std::chrono::milliseconds(1100));  // the try, the empty first try, the top
    said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->tag, 9);
    EXPECT_EQ(said, "leaderboard \"Single player\": scores shown again from " + file.string() + "\n");
}

// However the board the screen shows cannot be read, the other board's scores are stored while
// its download waits, nothing waits on the board (a pipe would keep a reader until something
// writes to it), the screen gets no rows for it, and the other board shows at once.
TEST_F(Leaderboards, UploadsGoAheadWhileADownloadWaitsOnABoardThatCannotBeRead) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "Is a directory"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to a drive not mounted",
         [](const fs::path& p) { fs::create_symlink(p.parent_path() / "unmounted" / "board.txt", p); },
         "No such file or directory"},
        {"a file it may not read",
         [](const fs::path& p) {
             std::ofstream(p) << "7 10 0 0 0 seven\n";
             fs::permissions(p, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reason == "Permission denied" && ::geteuid() == 0) continue;  // the superuser reads it
        board_.reset();
        fs::remove_all(folder_ / "boards");
        fs::create_directories(folder_ / "boards");
        store_ = std::make_unique<online::LocalLeaderboards>(folder_ / "boards");
        board_ = std::make_unique<SteamLeaderboard>(*store_, me_, "me", service_.get());
        board_->setClock([this] { return now_; });
        const fs::path file = folder_ / "boards" / "leaderboard-single-player.txt";
        c.make(file);
        std::vector<std::unique_ptr<LeaderboardPage>> pages;
        board_->requestScores("Single player", -1, 0, keep(pages));
        board_->requestUpload("Multiplayer", 555, 1, 2, 0, 0);
        ::testing::internal::CaptureStderr();
        const bool ended = endsWithin(
            kHang,
            [&] {
                // Found, failed, its result; then the other board found, its score stored and
                // the result handled: all inside the first second's pause.
                ticks(8);
            },
            [&] {
                // A reader held by the pipe ends when a writer comes and goes; a folder in its
                // place holds no other.
                const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                fs::remove(file);
                fs::create_directories(file);
                if (fd >= 0) ::close(fd);
            });
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ended) << "a tick waited on the board";
        EXPECT_EQ(board_->waitingUploads(), 0u);
        EXPECT_EQ(scoresOn(*store_, "Multiplayer"), std::vector<int32_t>{555});
        EXPECT_TRUE(pages.empty());
        EXPECT_EQ(board_->waitingDownloads(), 1u);
        EXPECT_EQ(countOf(said, "leaderboard \"Single player\": scores not shown: cannot read " + file.string()), 1u)
            << said;
        EXPECT_EQ(countOf(said, ": " + c.reason + "; trying again\n"), 1u) << said;
        EXPECT_EQ(countOf(said, "\n"), 1u) << said;

        // The screen switches to the other board: shown without waiting for the pause.
        board_->requestScores("Multiplayer", -1, 1, keep(pages));
        ticks(3);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0]->tag, 1);
        ASSERT_EQ(pages[0]->rowCount, 1);
        EXPECT_EQ(pages[0]->rows[0].score, 555);
        if (fs::exists(file)) fs::permissions(file, fs::perms::owner_all);
    }
}

// Another copy of the program holding the boards' lock (here through an open file description of
// the test's own) never holds up a tick: the download fails at once, says why, and is made once
// the lock is free and the pause is over.
TEST_F(Leaderboards, ATickNeverWaitsForTheBoardsLock) {
    fill("Single player", 3);
    const fs::path lock = folder_ / "boards" / "leaderboards.lock";
    LockHeldElsewhere other(lock);
    std::vector<std::unique_ptr<LeaderboardPage>> pages;
    board_->requestScores("Single player", 0, 1, keep(pages));
    ::testing::internal::CaptureStderr();
    const bool ended = endsWithin(kHang, [&] { ticks(10); }, [&] { other.release(); });
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << "a tick waited for the lock";
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(said, "leaderboard \"Single player\": scores not shown: cannot lock " + lock.string() +
                        ": another program holds the lock; trying again\n");
    other.release();
    ticksUntil(std::chrono::milliseconds(1100));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->entryCount, 3);
}

// The lock is waited for as long as its holder keeps it, up to a limit, and not at all with a
// limit of nothing.
TEST_F(Leaderboards, TheBoardsLockIsWaitedForUpToItsLimit) {
    const fs::path path = folder_ / "boards" / "leaderboards.lock";
    LockHeldElsewhere other(path);
    const bool ended = endsWithin(
        kHang,
        [&] {
            {
                const online::FileLock now(path, std::chrono::seconds(0));
                EXPECT_FALSE(now.held());
                EXPECT_EQ(now.error(), EWOULDBLOCK);
                EXPECT_EQ(now.reason(), "another program holds the lock");
            }
            const online::FileLock brief(path, std::chrono::milliseconds(50));
            EXPECT_FALSE(brief.held());
            EXPECT_EQ(brief.error(), EWOULDBLOCK);
        },
        [&] { other.release(); });
    EXPECT_TRUE(ended) << "the limit was not kept";
    // Let go while it is waited for: taken.
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.release();
    });
    const online::FileLock waited(path, kHang);
    holder.join();
    EXPECT_TRUE(waited.held());
    EXPECT_EQ(waited.error(), 0);
}

// A failing upload is tried again and again: it is said once when it starts failing and once
// when it works again.
TEST_F(Leaderboards, AFailingUploadIsSaidOnceAndItsRecoveryOnce) {
    // A folder where the lock file goes: the lock cannot be taken, as on a folder not writable.
    const fs::path lock = folder_ / "boards" / "leaderboards.lock";
    fs::create_directories(lock / "in-the-way");
    board_->requestUpload("Single player", 777, 0, 0, 0, 0);
    ::testing::internal::CaptureStderr();
    ticksUntil(std::chrono::seconds(10));  // four tries
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(board_->waitingUploads(), 1u) << "kept for another try";
    EXPECT_EQ(countOf(said, "leaderboard \"Single player\": score not saved: cannot lock " + lock.string() +
                                ": Is a directory; trying again"),
              1u)
        << said;
    EXPECT_EQ(countOf(said, "\n"), 1u) << said;

    fs::remove_all(lock);
    ::testing::internal::CaptureStderr();
    ticksUntil(std::chrono::seconds(16));  // the try at 15 s
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(board_->waitingUploads(), 0u);
    EXPECT_EQ(said, "leaderboard scores saved again in " + (folder_ / "boards").string() + "\n");
    std::vector<online::LeaderboardEntry> rows;
    int32_t count = 0;
    ASSERT_TRUE(store_->download(1, online::LeaderboardRange::Global, 1, 6, 0, rows, count));
    ASSERT_EQ(count, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 777);
}

// While an upload fails it is tried again after pauses that double from 1 s up to a minute; a
// score that is stored starts them over.
TEST_F(Leaderboards, AFailingUploadIsTriedAfterPausesDoublingUpToAMinute) {
    fill("Single player", 3);
    boardWrites = 0;
    platform::setAtomicWriteInterruption(&failBoardWrite);
    board_->requestUpload("Single player", 777, 0, 0, 0, 0);
    for (const Checkpoint& c : kBackOffCheckpoints) {
        ticksUntil(c.at);
        EXPECT_EQ(boardWrites.load(), c.tries) << "after " << c.at.count() << " ms";
    }
    EXPECT_EQ(board_->waitingUploads(), 1u) << "still waiting";

    // The next try works; a later failure waits 1 s again, not a minute.
    platform::setAtomicWriteInterruption(nullptr);
    ticksUntil(std::chrono::milliseconds(303060));
    EXPECT_EQ(board_->waitingUploads(), 0u);
    platform::setAtomicWriteInterruption(&failBoardWrite);
    boardWrites = 0;
    board_->requestUpload("Single player", 888, 0, 0, 0, 0);
    const auto failedAt = now_ - start_ + kTick;
    ticksUntil(failedAt);
    EXPECT_EQ(boardWrites.load(), 1) << "tried at once";
    ticksUntil(failedAt + std::chrono::seconds(1) - kTick);
    EXPECT_EQ(boardWrites.load(), 1);
    ticksUntil(failedAt + std::chrono::seconds(1));
    EXPECT_EQ(boardWrites.load(), 2);

    std::vector<online::LeaderboardEntry> rows;
    int32_t count = 0;
    ASSERT_TRUE(store_->download(1, online::LeaderboardRange::Global, 1, 1, 0, rows, count));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 777) << "the first score was stored, the second not";
}

std::string lostLine(const char* board, int32_t score) {
    return "leaderboard \"" + std::string(board) + "\": score " + std::to_string(score) +
           " lost: not saved before the program closed\n";
}

// A player who quits while the board's folder fails, inside a pause before the next try, loses
// no score without a word: the waiting scores are tried once more as the program closes, and each
// one that still cannot be stored is named.
TEST_F(Leaderboards, ScoresWaitingAtExitAreTriedOnceMoreAndEachOneLostIsNamed) {
    struct Case {
        const char* what;
        bool failsFirst;     // the folder fails from the start: both scores wait in a pause
        bool failsAtExit;    // and still at exit
        std::vector<std::string> lost;
        std::vector<int32_t> single, multi;  // stored in the end
    };
    const Case cases[] = {
        {"failing to the end", true, true,
         {lostLine("Single player", 777), lostLine("Multiplayer", 555)}, {}, {}},
        {"working again before the exit", true, false, {}, {777}, {555}},
        // The first score is stored as the folder starts failing, its result not handled yet: it
        // is not said to be lost.
        {"the first stored just before", false, true, {lostLine("Multiplayer", 555)}, {777}, {}},
    };
    const fs::path lock = folder_ / "boards" / "leaderboards.lock";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board_.reset();
        fs::remove_all(folder_ / "boards");
        store_ = std::make_unique<online::LocalLeaderboards>(folder_ / "boards");
        board_ = std::make_unique<SteamLeaderboard>(*store_, me_, "me", service_.get());
        board_->setClock([this] { return now_; });
        // A folder where the lock file goes: the lock cannot be taken, as on a folder not writable.
        if (c.failsFirst) fs::create_directories(lock / "in-the-way");
        board_->requestUpload("Single player", 777, 0, 0, 0, 0);
        board_->requestUpload("Multiplayer", 555, 0, 0, 0, 0);
        ::testing::internal::CaptureStderr();
        if (c.failsFirst) {
            // Tried at 40 ms and 1.04 s; the next try would be at 3.04 s.
            const auto until = now_ + std::chrono::seconds(2);
            while (now_ < until) tick();
            EXPECT_EQ(board_->waitingUploads(), 2u);
        } else {
            ticks(2);  // the board found, then the upload handed over and done
        }
        fs::remove_all(lock);
        if (c.failsAtExit) fs::create_directories(lock / "in-the-way");
        board_.reset();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(countOf(said, " lost: "), c.lost.size()) << said;
        for (const std::string& line : c.lost) EXPECT_EQ(countOf(said, line), 1u) << said;
        fs::remove_all(lock);
        EXPECT_EQ(scoresOn(*store_, "Single player"), c.single);
        EXPECT_EQ(scoresOn(*store_, "Multiplayer"), c.multi);
    }
}

// Each try fails after a long write, as on a slow drive that fills up.
bool failBoardWriteSlowly(const fs::path& temporary) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return failBoardWrite(temporary);
}

// However many scores wait, closing takes about a second: no try starts after it, and the scores
// left untried are named as well.
TEST_F(Leaderboards, TheTriesAtExitStopAfterASecondAndNameEveryScoreLeft) {
    platform::setAtomicWriteInterruption(&failBoardWriteSlowly);
    constexpr int32_t kScores = 8;
    for (int32_t i = 1; i <= kScores; ++i) board_->requestUpload("Single player", 1000 + i, 0, 0, 0, 0);
    ::testing::internal::CaptureStderr();
    ticks(2);  // the board found, the first score tried and failed
    ASSERT_EQ(boardWrites.load(), 1);
    boardWrites = 0;
    board_.reset();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Each try takes at least 300 ms, so at most four start within the second however busy the
    // machine is; all eight would be tried without the bound. How long closing took is left to
    // the machine's load.
    EXPECT_GE(boardWrites.load(), 1) << "tried once more";
    EXPECT_LE(boardWrites.load(), 4) << "a try started after the second";
    EXPECT_EQ(countOf(said, " lost: "), static_cast<size_t>(kScores)) << said;
    for (int32_t i = 1; i <= kScores; ++i) EXPECT_EQ(countOf(said, lostLine("Single player", 1000 + i)), 1u) << said;
}

// Half a tick: the step that hands an upload to its thread, not waiting for it to end.
#define VX_HAND_OVER()              \
    do {                            \
        now_ += kTick;              \
        service_->runCallbacks();   \
        board_->update();           \
    } while (false)

// Another copy that holds the boards' lock for good cannot hold this one's exit: the upload under
// way gives up after its bounded wait, the others are tried in the second that follows, and
// every score is named.
TEST_F(Leaderboards, ClosingWhileAnotherProgramHoldsTheLockEndsAndNamesEveryScore) {
    LockHeldElsewhere other(folder_ / "boards" / "leaderboards.lock");
    board_->requestUpload("Single player", 777, 0, 0, 0, 0);
    board_->requestUpload("Multiplayer", 555, 0, 0, 0, 0);
    board_->requestUpload("Single player", 999, 0, 0, 0, 0);
    tick();  // the board found
    VX_HAND_OVER();
    ASSERT_TRUE(board_->uploadUnderWay());
    ::testing::internal::CaptureStderr();
    const bool ended = endsWithin(kHang, [&] { board_.reset(); }, [&] { other.release(); });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << "the exit waited for the lock";
    EXPECT_EQ(countOf(said, " lost: "), 3u) << said;
    EXPECT_EQ(countOf(said, lostLine("Single player", 777)), 1u) << said;
    EXPECT_EQ(countOf(said, lostLine("Multiplayer", 555)), 1u) << said;
    EXPECT_EQ(countOf(said, lostLine("Single player", 999)), 1u) << said;
}

// An upload under way that takes longer than the exit's second (here it waits for the lock
// another copy holds a little longer) leaves the other waiting scores their try: the second is
// counted once it has ended.
TEST_F(Leaderboards, TheExitsSecondIsCountedOnceTheUploadUnderWayHasEnded) {
    LockHeldElsewhere other(folder_ / "boards" / "leaderboards.lock");
    board_->requestUpload("Single player", 777, 0, 0, 0, 0);
    board_->requestUpload("Multiplayer", 555, 0, 0, 0, 0);
    tick();  // the board found
    VX_HAND_OVER();
    ASSERT_TRUE(board_->uploadUnderWay());
    std::thread holder([&] {
        std::this_thread::sleep_for(SteamLeaderboard::kExitTryTime + std::chrono::milliseconds(300));
        other.release();
    });
    ::testing::internal::CaptureStderr();
    board_.reset();
    holder.join();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(said, " lost: "), 0u) << said;
    EXPECT_EQ(scoresOn(*store_, "Single player"), std::vector<int32_t>{777});
    EXPECT_EQ(scoresOn(*store_, "Multiplayer"), std::vector<int32_t>{555});
}

#undef VX_HAND_OVER

// What a thread has read and written through system calls so far.
struct ThreadIo {
    bool known = false;
    uint64_t read = 0;
    uint64_t written = 0;
};
ThreadIo threadIo() {
    std::ifstream in("/proc/thread-self/io");
    ThreadIo io;
    std::string name;
    uint64_t value = 0;
    while (in >> name >> value) {
        if (name == "rchar:") io.read = value, io.known = true;
        if (name == "wchar:") io.written = value;
    }
    return io;
}

// Holds each write of a board until it is let go, then fails it.
std::atomic<bool> boardWriteLetGo{true};
bool holdBoardWrite(const fs::path& temporary) {
    while (!boardWriteLetGo.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return failBoardWrite(temporary);
}

// Reading and writing a board of 100,000 rows takes longer than a whole tick: with an upload
// failing on it, a minute of ticks reads and writes none of it on the ticking thread, tries it
// on the pauses' schedule alone, and never waits for the thread that does. What a tick costs in
// time is measured by the online benchmark.
TEST_F(Leaderboards, AFailingUploadOfAFullBoardIsNeverReadOrWrittenOnTheTick) {
    constexpr uint64_t kRows = 100'000;
    const fs::path file = folder_ / "boards" / "leaderboard-single-player.txt";
    fs::create_directories(folder_ / "boards");
    {
        std::ofstream out(file);
        for (uint64_t user = 1; user <= kRows; ++user) out << user << ' ' << 2 * kRows - user << " 1 2 3 u\n";
    }
    const uint64_t boardSize = fs::file_size(file);
    boardWrites = 0;
    platform::setAtomicWriteInterruption(&failBoardWrite);
    board_->requestUpload("Single player", static_cast<int32_t>(kRows + kRows / 2), 0, 0, 0, 0);
    ticks(3);  // found, tried, failed
    ASSERT_EQ(boardWrites.load(), 1);
    const ThreadIo before = threadIo();
    if (!before.known) GTEST_SKIP() << "this system counts no thread's reads";
    ticksUntil(std::chrono::seconds(60));
    const ThreadIo after = threadIo();
    EXPECT_EQ(boardWrites.load(), 6) << "tried at 1.04 s, 3.04, 7.04, 15.04 and 31.04";
    EXPECT_NE(boardWriter.load(), std::this_thread::get_id()) << "the board was written on the tick";
    EXPECT_LT(after.read - before.read, boardSize / 100) << "the board was read on the tick";
    EXPECT_LT(after.written - before.written, boardSize / 100) << "the board was written on the tick";

    // With the upload thread held inside its write, the ticks go on.
    boardWriteLetGo = false;
    platform::setAtomicWriteInterruption(&holdBoardWrite);
    while (!board_->uploadUnderWay()) {
        now_ += kTick;
        service_->runCallbacks();
        board_->update();
    }
    const bool ended = endsWithin(
        kHang,
        [&] {
            for (int i = 0; i < 50; ++i) {
                now_ += kTick;
                service_->runCallbacks();
                board_->update();
            }
        },
        [] { boardWriteLetGo = true; });
    EXPECT_TRUE(ended) << "a tick waited for the upload";
    EXPECT_TRUE(board_->uploadUnderWay());
    boardWriteLetGo = true;
    settle();
}

// A board of many rows reads at once (the duplicate check was once a scan of every row read so
// far: 30,000 rows took about a minute), and a user's first row is the one that counts.
TEST_F(Leaderboards, ALongBoardReadsAtOnceAndKeepsEachUsersFirstRow) {
    constexpr uint64_t kRows = 30'000;
    fs::create_directories(folder_ / "boards");
    std::ofstream out(folder_ / "boards" / "leaderboard-single-player.txt");
    out << "7 5 0 0 0 first\n7 999999 0 0 0 second\n";
    for (uint64_t user = 100; user < 100 + kRows - 1; ++user) out << user << ' ' << user << " 1 2 3 u\n";
    out.close();
    std::vector<online::LeaderboardEntry> rows;
    int32_t count = 0;
    ASSERT_TRUE(store_->download(1, online::LeaderboardRange::Global, 1, 1, 7, rows, count));
    EXPECT_EQ(count, static_cast<int32_t>(kRows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].user, 100u + kRows - 2);
    ASSERT_TRUE(store_->download(1, online::LeaderboardRange::GlobalAroundUser, 0, 0, 7, rows, count));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 5);
    EXPECT_EQ(rows[0].name, "first");
    EXPECT_EQ(rows[0].rank, static_cast<int32_t>(kRows));
}

// ---- Statistics and achievements ------------------------------------------------------------

bool networked = false;
bool twoPlayers = false;
bool isNetworked() { return networked; }
bool isTwoPlayers() { return twoPlayers; }

class Stats : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = freshFolder("stats");
        service_ = online::LocalOnlineService::open(folder_ / "user");
        store_ = std::make_unique<online::LocalUserStats>(folder_ / "profile");
        achievements_ = std::make_unique<SteamAchievements>(*store_, service_.get());
        stats_ = std::make_unique<StatsManager>(achievements_.get(), nullptr, nullptr);
        service_->runCallbacks();  // the statistics arrive
        networked = twoPlayers = false;
        gameSessionView = {&isNetworked, &isTwoPlayers};
    }
    void TearDown() override {
        gameSessionView = {};
        stats_.reset();
        achievements_.reset();
        fs::remove_all(folder_);
    }
    bool has(const char* id) const { return achievements_->isAchieved(online::achievementIndex(id)); }

    fs::path folder_;
    std::unique_ptr<online::LocalOnlineService> service_;
    std::unique_ptr<online::LocalUserStats> store_;
    std::unique_ptr<SteamAchievements> achievements_;
    std::unique_ptr<StatsManager> stats_;
};

TEST_F(Stats, AnAchievementUnlocksOnceAndIsStoredByTheTick) {
    EXPECT_TRUE(achievements_->statsReceived);
    EXPECT_STREQ(achievements_->entry(27).name, "No \"I\" in Team");
    EXPECT_STREQ(achievements_->entry(21).apiName, "ACH23");
    achievements_->unlockAchievement(21);
    EXPECT_TRUE(has("ACH23"));
    EXPECT_TRUE(achievements_->storePending);
    achievements_->storeIfPending();
    EXPECT_FALSE(achievements_->storePending);
    achievements_->unlockAchievement(21);
    EXPECT_FALSE(achievements_->storePending) << "a second unlock sets nothing";

    // Kept across runs.
    online::LocalUserStats again(folder_ / "profile");
    SteamAchievements reloaded(again, service_.get());
    service_->runCallbacks();
    EXPECT_TRUE(reloaded.isAchieved(21));
    EXPECT_FALSE(reloaded.isAchieved(20));
}

TEST_F(Stats, AStoreBeforeTheStatisticsArriveIsDropped) {
    online::LocalUserStats fresh(folder_ / "other");
    SteamAchievements early(fresh, service_.get());
    early.unlockAchievement(0);
    EXPECT_TRUE(early.storePending);
    early.storeIfPending();
    EXPECT_FALSE(early.storePending);
    EXPECT_FALSE(fs::exists(fresh.file())) << "nothing stored";
    service_->runCallbacks();
    EXPECT_TRUE(early.statsReceived);
}

TEST_F(Stats, ResultsForAnotherGameAreIgnored) {
    online::LocalUserStats fresh(folder_ / "other");
    SteamAchievements a(fresh, service_.get());
    a.onUserStatsReceived(kThisGameId | (uint64_t{1} << 32), online::kResultOK);
    EXPECT_FALSE(a.statsReceived);
    a.onUserStatsReceived(kThisGameId, online::kResultFail);
    EXPECT_FALSE(a.statsReceived);
}

TEST_F(Stats, GoldKillsAndPickupsUnlockAtTheirThresholds) {
    struct Case {
        int32_t before, amount;
        bool unlocks;
    };
    for (const Case c : {Case{9999, 1, true}, Case{9000, 5000, true}, Case{9998, 1, false}, Case{10000, 5, false}}) {
        online::LocalUserStats store(folder_ / ("gold" + std::to_string(c.before + c.amount)));
        SteamAchievements achievements(store, service_.get());
        StatsManager stats(&achievements, nullptr, nullptr);
        stats.session.goldCollected = c.before;
        stats.addGold(c.amount);
        EXPECT_EQ(achievements.isAchieved(online::achievementIndex("ACH06")), c.unlocks) << c.before << "+" << c.amount;
        EXPECT_EQ(stats.totals[online::kTotalGold], c.amount);
    }
    service_->runCallbacks();

    for (int i = 0; i < 24; ++i) stats_->recordKill(3);
    EXPECT_TRUE(has("ACH34"));
    EXPECT_FALSE(has("ACH23"));
    stats_->recordKill(20);
    EXPECT_TRUE(has("ACH23")) << "the 25th kill without damage";
    EXPECT_EQ(stats_->totals[online::kTotalFrogKills], 1);

    for (int i = 0; i < 27; ++i) stats_->countTilePickup();
    EXPECT_FALSE(has("ACH26"));
    stats_->countTilePickup();
    EXPECT_TRUE(has("ACH26"));
}

TEST_F(Stats, DamageBeforeThe25thKillKeepsBulletDodgerLocked) {
    stats_->session.playerDamaged = true;
    for (int i = 0; i < 26; ++i) stats_->recordKill(1);
    EXPECT_FALSE(has("ACH23"));
}

TEST_F(Stats, PlayTimeCountsWholeMinutesOnlyDuringPlay) {
    Sim68k::lastVblankRoutine = 0;
    stats_->tickStats(100.0f);
    EXPECT_EQ(stats_->session.playSeconds, 0.0f) << "outside play";
    Sim68k::lastVblankRoutine = kInPlayVblankRoutine;
    stats_->tickStats(60.0f);
    EXPECT_EQ(stats_->totals[online::kTotalMinutesPlayed], 0) << "exactly 60 is no minute yet";
    stats_->tickStats(0.5f);
    EXPECT_EQ(stats_->totals[online::kTotalMinutesPlayed], 1);
    EXPECT_FLOAT_EQ(stats_->session.playSeconds, 0.5f);
    Sim68k::lastVblankRoutine = 0;
}

TEST_F(Stats, TheLastLevelOfAContinuedGameIsNoHardNailed) {
    stats_->session.continued = true;
    stats_->recordWorldEvent(15, 3, true, 0, false);
    EXPECT_TRUE(has("ACH04"));
    EXPECT_FALSE(has("ACH27"));
    EXPECT_EQ(stats_->totals[online::kFinishedWithScholar], 1);
    EXPECT_FALSE(has("ACH31"));
    for (int c = 1; c <= 6; ++c) stats_->recordWorldEvent(15, c, true, 0, false);
    EXPECT_TRUE(has("ACH31"));
}

TEST_F(Stats, APasswordGameCountsKillsGoldAndSpecialsButNothingElse) {
    stats_->session.passwordStart = true;
    stats_->recordWorldEvent(3, 1, true, 0, false);
    stats_->markCharacterGoal0(1);
    stats_->recordKill(1);
    stats_->addGold(10);
    stats_->recordSpecialUsed(12);
    EXPECT_FALSE(has("ACH01"));
    EXPECT_FALSE(has("ACH25"));
    EXPECT_TRUE(has("ACH34"));
    EXPECT_EQ(stats_->totals[online::kTotalGold], 10);
    EXPECT_EQ(stats_->totals[online::kTotalMolotov], 1);
    EXPECT_EQ(stats_->totals[online::kTotalSpecials], 1);
}

TEST_F(Stats, ThreeGoalsOfACharacterUnlockItsAchievement) {
    stats_->markCharacterGoal0(4);
    stats_->markCharacterGoal1(4);
    EXPECT_TRUE(has("ACH25"));
    EXPECT_FALSE(has("ACH13"));
    stats_->markCharacterGoal2(4);
    EXPECT_TRUE(has("ACH13"));
    stats_->markCharacterGoal0(0);
    stats_->markCharacterGoal0(7);  // no room for these: ignored
    EXPECT_EQ(stats_->session.characterGoals[3][2], 1);
}

TEST_F(Stats, ThePeersEventsCountOnlyOnANetworkedViewer) {
    const uint8_t gold[8] = {online::kGoldPacket, 0, 0, 0, 0x10, 0x27, 0, 0};  // 10000
    stats_->onPacket(gold, 8);
    EXPECT_EQ(stats_->session.goldCollected, 0) << "not networked";
    networked = true;
    stats_->onPacket(gold, 8);
    EXPECT_EQ(stats_->session.goldCollected, 10000);
    EXPECT_TRUE(has("ACH06"));

    uint8_t world[20] = {online::kWorldEventPacket};
    online::writeInt32(world + 4, 15);
    online::writeInt32(world + 8, 1);
    online::writeInt32(world + 12, 6);
    world[16] = world[17] = 1;
    stats_->onPacket(world, 20);
    EXPECT_TRUE(has("ACH05"));
    EXPECT_TRUE(has("ACH27"));
    EXPECT_EQ(stats_->totals[online::kFinishedWithAlchemist], 1);

    uint8_t goal[12] = {online::kCharacterGoal2Packet};
    online::writeInt32(goal + 4, 2);
    goal[8] = 1;
    stats_->onPacket(goal, 12);
    EXPECT_TRUE(stats_->session.passwordStart) << "the sender's password start";
    EXPECT_FALSE(has("ACH25"));

    for (uint8_t type : {online::kDeathPacket, online::kRevivePacket, online::kMinutePlayedPacket, online::kDamagedPacket}) {
        stats_->onPacket(&type, 1);
    }
    EXPECT_EQ(stats_->totals[online::kTotalDeaths], 1);
    EXPECT_EQ(stats_->totals[online::kTotalResurrects], 1);
    EXPECT_EQ(stats_->totals[online::kTotalMinutesPlayed], 1);
    EXPECT_TRUE(stats_->session.playerDamaged);
    const uint8_t low[8] = {online::kLowScorePacket, 0, 0, 0, 0xE7, 0x03, 0, 0};  // 999
    stats_->onPacket(low, 8);
    EXPECT_TRUE(has("ACH32"));
}

TEST_F(Stats, StatisticsOfTwoProcessesOfOneProfileAddUp) {
    achievements_->storeIfPending();
    online::LocalUserStats other(folder_ / "profile");
    ASSERT_TRUE(other.load());
    stats_->addGold(100);
    achievements_->storeIfPending();
    // The other process, started before that store, adds its own gold and an achievement.
    ASSERT_TRUE(other.setStat("TOTAL_GOLD", 40));
    ASSERT_TRUE(other.setStat("FINISHED_WITH_RANGER", 1));
    ASSERT_TRUE(other.setAchievement("ACH02"));
    ASSERT_TRUE(other.store());
    stats_->addGold(1);
    achievements_->storeIfPending();

    online::LocalUserStats reader(folder_ / "profile");
    ASSERT_TRUE(reader.load());
    int32_t gold = 0, ranger = 0;
    bool ach02 = false;
    ASSERT_TRUE(reader.getStat("TOTAL_GOLD", gold));
    ASSERT_TRUE(reader.getStat("FINISHED_WITH_RANGER", ranger));
    ASSERT_TRUE(reader.getAchievement("ACH02", ach02));
    EXPECT_EQ(gold, 141);
    EXPECT_EQ(ranger, 1);
    EXPECT_TRUE(ach02);
    EXPECT_FALSE(reader.getStat("NOT_A_STAT", gold));
}

// The tick stores while a store fails: said once when it starts failing, once when it works again.
TEST_F(Stats, AFailingStoreIsSaidOnceAndItsRecoveryOnce) {
    online::RetryPause::Clock::time_point now{};
    achievements_->setClock([&] { return now; });
    const fs::path lock = folder_ / "profile" / "stats.lock";
    fs::remove(lock);
    fs::create_directories(lock / "in-the-way");
    achievements_->unlockAchievement(3);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i) {
        achievements_->storeIfPending();
        now += std::chrono::seconds(10);
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(achievements_->storePending) << "kept for another try";
    EXPECT_EQ(said, "statistics not saved: cannot lock " + lock.string() + ": Is a directory; trying again\n");

    fs::remove_all(lock);
    ::testing::internal::CaptureStderr();
    now += online::RetryPause::kLongestDelay;
    for (int i = 0; i < 3; ++i) achievements_->storeIfPending();
    achievements_->unlockAchievement(4);
    achievements_->storeIfPending();
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(achievements_->storePending);
    EXPECT_EQ(said, "statistics saved again to " + store_->file().string() + "\n");
    online::LocalUserStats reader(folder_ / "profile");
    ASSERT_TRUE(reader.load());
    bool achieved = false;
    ASSERT_TRUE(reader.getAchievement(online::kAchievements[3].apiName, achieved));
    EXPECT_TRUE(achieved);
}

// Another running copy holds the statistics' lock: the tick does not wait for it, names the holder
// once, and tries again only after the pause the boards take, growing with each failure; once
// the lock is let go the next try stores.
TEST_F(Stats, AStoreNeverWaitsOnAnotherCopysLockAndTriesAgainAfterAGrowingPause) {
    online::RetryPause::Clock::time_point now{};
    achievements_->setClock([&] { return now; });
    const fs::path lock = folder_ / "profile" / "stats.lock";
    LockHeldElsewhere other(lock);
    stats_->addGold(25);
    ASSERT_TRUE(achievements_->storePending);
    ::testing::internal::CaptureStderr();
    // Tries at 0 s, 1 s (pause 1 s) and 3 s (pause 2 s); the next is due at 7 s (pause 4 s).
    const bool ended = endsWithin(
        kHang,
        [&] {
            for (int ms = 0; ms <= 6900; ms += 100) {
                now = online::RetryPause::Clock::time_point{} + std::chrono::milliseconds(ms);
                achievements_->storeIfPending();
            }
        },
        [&] { other.release(); });
    std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << "a tick waited for the lock";
    EXPECT_EQ(said, "statistics not saved: another running copy holds " + lock.string() + "; trying again\n");
    EXPECT_TRUE(achievements_->storePending);

    other.release();
    ::testing::internal::CaptureStderr();
    now = online::RetryPause::Clock::time_point{} + std::chrono::milliseconds(6990);
    achievements_->storeIfPending();
    EXPECT_TRUE(achievements_->storePending) << "tried again before its pause was over";
    now = online::RetryPause::Clock::time_point{} + std::chrono::seconds(7);
    achievements_->storeIfPending();
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(achievements_->storePending);
    EXPECT_EQ(said, "statistics saved again to " + store_->file().string() + "\n");
    online::LocalUserStats reader(folder_ / "profile");
    ASSERT_TRUE(reader.load());
    int32_t gold = 0;
    ASSERT_TRUE(reader.getStat("TOTAL_GOLD", gold));
    EXPECT_EQ(gold, 25);

    // A new start while it is held reads the stored values at once, and says nothing of writing.
    LockHeldElsewhere again(lock);
    ::testing::internal::CaptureStderr();
    online::LocalUserStats starting(folder_ / "profile");
    const bool started = endsWithin(kHang, [&] { EXPECT_TRUE(starting.load()); }, [&] { again.release(); });
    said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << "the start waited for the lock";
    EXPECT_EQ(said, "");
    ASSERT_TRUE(starting.getStat("TOTAL_GOLD", gold));
    EXPECT_EQ(gold, 25);
}

// The program's end, with another running copy holding the statistics' lock: what this process
// changed since its last store is named, counters by their change; once the lock is free, the end
// stores it all.
TEST_F(Stats, AtExitWhatCannotBeStoredIsNamedAndAFreeLockStoresIt) {
    stats_->addGold(100);
    achievements_->storeIfPending();
    ASSERT_FALSE(achievements_->storePending);
    const fs::path lock = folder_ / "profile" / "stats.lock";
    LockHeldElsewhere other(lock);
    stats_->addGold(25);
    ASSERT_TRUE(store_->setStat("FINISHED_WITH_RANGER", 1));
    achievements_->unlockAchievement("ACH09");
    ::testing::internal::CaptureStderr();
    achievements_->storeAtExit(std::chrono::milliseconds(50));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "statistics not saved at exit: another running copy holds " + lock.string() +
                        " (waited 50 ms); not stored: FINISHED_WITH_RANGER 1, TOTAL_GOLD +25, achievement ACH09\n");
    EXPECT_TRUE(achievements_->storePending);

    other.release();
    ::testing::internal::CaptureStderr();
    achievements_->storeAtExit(std::chrono::milliseconds(50));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(achievements_->storePending);
    online::LocalUserStats reader(folder_ / "profile");
    ASSERT_TRUE(reader.load());
    int32_t gold = 0;
    bool ach09 = false;
    ASSERT_TRUE(reader.getStat("TOTAL_GOLD", gold));
    ASSERT_TRUE(reader.getAchievement("ACH09", ach09));
    EXPECT_EQ(gold, 125);
    EXPECT_TRUE(ach09);
}

// Runs `body` in a child process as a user who cannot write where root wrote (root, whom no
// permission stops, becomes nobody); answers its exit status, or -1, and its standard error.
std::pair<int, std::string> runUnprivileged(const std::function<int()>& body) {
    int out[2];
    if (::pipe(out) != 0) return {-1, ""};
    std::fflush(stderr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        ::dup2(out[1], 2);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        // It goes with the test's process, however that ends (set after the change of user,
        // which clears it).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(91);
        ::_exit(body());
    }
    ::close(out[1]);
    std::string said;
    char chunk[512];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return {-1, said};
    return {WEXITSTATUS(status), said};
}

// A profile folder that cannot be written holds no lock file: the saved statistics are read all
// the same, and the user is told once that they will not be saved.
TEST_F(Stats, AReadOnlyProfileFolderGivesTheSavedStatisticsAndSaysTheyWillNotBeSaved) {
    const fs::path profile = folder_ / "readonly";
    fs::create_directories(profile);
    std::ofstream(profile / "stats.txt") << "stat TOTAL_GOLD 77\nachievement ACH05 1\n";
    fs::permissions(profile, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto [status, said] = runUnprivileged([&] {
        online::LocalUserStats stats(profile);
        if (!stats.load()) return 1;
        int32_t gold = 0;
        bool ach05 = false;
        if (!stats.getStat("TOTAL_GOLD", gold) || gold != 77) return 2;
        if (!stats.getAchievement("ACH05", ach05) || !ach05) return 3;
        stats.setStat("TOTAL_GOLD", 80);
        // The tick's tries change nothing and add no line.
        for (int i = 0; i < 5; ++i) {
            if (stats.store()) return 4;
        }
        return 0;
    });
    fs::permissions(profile, fs::perms::owner_all);
    if (status == 90) GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "statistics will not be saved: cannot write in " + profile.string() + " (Permission denied)\n");
    EXPECT_FALSE(fs::exists(profile / "stats.lock"));
}

TEST_F(Stats, ADamagedStatisticsFileCostsOnlyItsBadLines) {
    std::ofstream(store_->file()) << "stat TOTAL_GOLD 77\nstat TOTAL_GOLD x\nstat EVIL 5\ngarbage\n"
                                     "achievement ACH01 1\nachievement ACH02 7\nstat TOTAL_DEATHS 99999999999\n";
    online::LocalUserStats reader(folder_ / "profile");
    ASSERT_TRUE(reader.load());
    int32_t v = 0;
    bool a = false;
    ASSERT_TRUE(reader.getStat("TOTAL_GOLD", v));
    EXPECT_EQ(v, 77);
    ASSERT_TRUE(reader.getStat("TOTAL_DEATHS", v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(reader.getAchievement("ACH01", a));
    EXPECT_TRUE(a);
    ASSERT_TRUE(reader.getAchievement("ACH02", a));
    EXPECT_FALSE(a);
}

TEST_F(Stats, ScoresGoToTheirBoardUnlessTheGameStartedFromAPassword) {
    online::LocalLeaderboards boards(folder_ / "boards");
    SteamLeaderboard board(boards, 1, "me", service_.get());
    StatsManager withBoard(achievements_.get(), nullptr, &board);
    withBoard.submitScore(500, 1, 2, 0);
    EXPECT_TRUE(has("ACH32"));
    EXPECT_EQ(board.waitingUploads(), 1u);
    twoPlayers = true;
    withBoard.submitScore(5000, 1, 2, 700);
    EXPECT_EQ(board.waitingUploads(), 2u);
    withBoard.session.passwordStart = true;
    withBoard.submitScore(5000, 1, 2, 700);
    EXPECT_EQ(board.waitingUploads(), 2u);
}

}  // namespace
