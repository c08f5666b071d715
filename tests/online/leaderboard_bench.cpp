// What the leaderboards cost the fixed tick (50 a second, well under a millisecond wanted) while
// their files fail: an upload failing on a full board, and a download whose lock another copy
// holds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "online/local_leaderboards.h"
#include "online/local_service.h"
#include "online/steam_leaderboard.h"
#include "platform/atomic_file.h"

namespace {

namespace fs = std::filesystem;

bool failBoardWrite(const fs::path& temporary) {
    fs::remove(temporary);
    return true;
}

// A user folder and a boards folder of their own, the leaderboards over them, and a clock the
// ticks drive, 20 ms a tick.
struct Boards {
    explicit Boards(const std::string& name)
        : folder(fs::temp_directory_path() / ("vx-online-bench-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(folder);
        fs::create_directories(folder / "boards");
        service = online::LocalOnlineService::open(folder / "user");
        store = std::make_unique<online::LocalLeaderboards>(folder / "boards");
        board = std::make_unique<SteamLeaderboard>(*store, online::kIndividualAccountBase | 42, "me", service.get());
        board->setClock([this] { return now; });
    }
    ~Boards() {
        board.reset();
        platform::setAtomicWriteInterruption(nullptr);
        fs::remove_all(folder);
    }
    void tick() {
        now += std::chrono::milliseconds(20);
        service->runCallbacks();
        board->update();
    }
    // Ticks, each let finish its upload, so the next result comes with the next tick.
    void settledTicks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
            while (board->uploadUnderWay()) std::this_thread::yield();
        }
    }

    fs::path folder;
    SteamLeaderboard::Clock::time_point now = SteamLeaderboard::Clock::time_point{} + std::chrono::hours(1);
    std::unique_ptr<online::LocalOnlineService> service;
    std::unique_ptr<online::LocalLeaderboards> store;
    std::unique_ptr<SteamLeaderboard> board;
};

// A tick's leaderboard part while an upload to a board of 100,000 rows fails (its write every
// time): the upload thread reads and writes the board; the tick only hands it over and takes the
// result.
void BM_TickWhileAnUploadOfAFullBoardFails(benchmark::State& state) {
    Boards b("upload");
    {
        std::ofstream out(b.folder / "boards" / "leaderboard-single-player.txt");
        for (uint64_t user = 1; user <= 100'000; ++user) out << user << ' ' << 200'000 - user << " 1 2 3 u\n";
    }
    platform::setAtomicWriteInterruption(&failBoardWrite);
    b.board->requestUpload("Single player", 150'000, 0, 0, 0, 0);
    b.settledTicks(3);
    for (auto _ : state) {
        b.tick();
        state.PauseTiming();
        while (b.board->uploadUnderWay()) std::this_thread::yield();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TickWhileAnUploadOfAFullBoardFails)->Unit(benchmark::kMicrosecond);

// A tick's leaderboard part while the screen's download fails on a lock another copy holds: the
// lock is asked for once, not waited for.
void BM_TickWhileTheBoardsLockIsHeldElsewhere(benchmark::State& state) {
    Boards b("lock");
    const fs::path lock = b.folder / "boards" / "leaderboards.lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        state.SkipWithError("cannot hold the lock");
        return;
    }
    b.board->requestScores("Single player", 0, 0, [](std::unique_ptr<LeaderboardPage>) {});
    b.settledTicks(3);  // the board found, tried and failed
    for (auto _ : state) {
        // A new request of the screen each time, so that every tick tries the board.
        state.PauseTiming();
        b.board->requestScores("Single player", 0, 0, [](std::unique_ptr<LeaderboardPage>) {});
        state.ResumeTiming();
        b.tick();  // the last try's result, then this one
    }
    ::close(fd);
}
BENCHMARK(BM_TickWhileTheBoardsLockIsHeldElsewhere)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
