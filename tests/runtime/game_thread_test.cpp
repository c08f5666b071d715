/*
 * Runs a real GameThread over tiny routines and checks how it starts, re-enters, delivers vertical
 * blanks, pauses and stops. A test picks a routine table before calling start(), since the thread
 * begins executing from it. The routines then report through atomic counters, which the test
 * thread polls with waitUntil. Ticker stands in for the main thread by raising vblankPending, and
 * resetting the unique_ptr ends the game thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "runtime/game_thread.h"
#include "runtime/hook.h"
#include "runtime/routine.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;

std::atomic<int> entries{0};

// Counts its entries, then spins in a loop of its own that only a stop can end.
void spinningMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { entries.fetch_add(1); }
    VX_STEP(0x80002) { D(0).value += 1; }
    // Jumps past the counting step, so entries stays at 1 however long the loop spins and a second
    // entry would show as 2.
    VX_STEP(0x80004) { VX_JUMP(0x80002); }
    VX_END;
}

const RoutineEntry kSpinningRoutines[] = {{0x80000, "spinningMain", &spinningMain}};

std::atomic<bool> enteredWhileNotRunning{false};

// Returns after leaving the machine stopping, as a snapshot load does.
void returningMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) {
        // The previous entry left runState at Stopping, so this catches a re-entry made without
        // setting it back to Running.
        if (runState != Running) enteredWhileNotRunning = true;
        entries.fetch_add(1);
    }
    VX_STEP(0x80002) {
        runState = Stopping;
        VX_RETURN;
    }
    VX_END;
}

const RoutineEntry kReturningRoutines[] = {{0x80000, "returningMain", &returningMain}};

std::atomic<int> spins{0};
std::atomic<int> vblanks{0};

// Installs a vertical-blank routine, enables the interrupt, then waits in a loop of its own.
void vblankMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { writeLong(kLevel3Vector, 0x81000); }
    // Comes after the vector write, so the interrupt is not enabled before its routine is
    // installed. Bit 15 makes the write set bits: 0x4000 is the master enable and 0x0020 the
    // vertical blank.
    VX_STEP(0x80008) { writeWord(kIntena, 0xC020); }
    VX_STEP(0x80010) { spins.fetch_add(1); }
    VX_STEP(0x80012) { VX_JUMP(0x80010); }
    VX_END;
}

void countVblank(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x81000) { vblanks.fetch_add(1); }
    VX_STEP(0x81002) { VX_RETURN; }
    VX_END;
}

const RoutineEntry kVblankRoutines[] = {
    {0x80000, "vblankMain", &vblankMain},
    {0x81000, "countVblank", &countVblank},
};

// The main thread's fixed tick: a vertical blank every 20 ms.
class Ticker {
public:
    Ticker()
        : thread_([this] {
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  // A flag, not a count: two ticks raised before the game thread takes one merge
                  // into a single vertical blank.
                  vblankPending = true;
                  ticks_.fetch_add(1);
              }
          }) {}
    // The loop sees stop_ only after its current sleep, so the join can take about 20 ms.
    ~Ticker() {
        stop_ = true;
        thread_.join();
    }
    int ticks() const { return ticks_.load(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> ticks_{0};
    // Declared last because members are initialised in this order: the thread reads stop_ and
    // ticks_ as soon as it starts.
    std::thread thread_;
};

// Tests the predicate about every millisecond, and checks the deadline only after a failed test.
// Returns false on timeout.
template <typename Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(2)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// How long destroying the thread (stop flag, then join) takes.
std::chrono::steady_clock::duration timeToStop(std::unique_ptr<GameThread>& thread) {
    const auto before = std::chrono::steady_clock::now();
    thread.reset();
    return std::chrono::steady_clock::now() - before;
}

class GameThreadTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kSpinningRoutines);
        hookProbe = nullptr;  // the game thread runs on its own; no budget
        vblankSleep = &sleepAfterVblank;  // real time: the thread rests as in the program
        entries = 0;
        spins = 0;
        vblanks = 0;
        enteredWhileNotRunning = false;
    }
    void TearDown() override {
        // The test's local Ticker and GameThread are already destroyed here, even after a failed
        // ASSERT, so nothing raises these flags again before the next test.
        gamePaused = false;
        vblankPending = false;
        RoutineTest::TearDown();
    }
};

TEST_F(GameThreadTest, RunsGameMainUntilDestroyedAndUnwindsIt) {
    auto thread = std::make_unique<GameThread>();
    thread->start();
    while (entries.load() == 0) std::this_thread::yield();
    EXPECT_EQ(currentGameThread.load(), thread.get());
    const auto before = std::chrono::steady_clock::now();
    thread.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(entries.load(), 1) << "the stop unwinds gameMain and the loop ends";
    // D(0) is not atomic; it is read only after the reset has joined the game thread.
    EXPECT_GT(D(0).value, 0);
    EXPECT_EQ(runState, Stopping);
    EXPECT_TRUE(dispatchStack.empty());
    EXPECT_EQ(currentGameThread.load(), nullptr) << "nothing may wait on a thread that is gone";
}

TEST_F(GameThreadTest, ReentersGameMainAtOnceWhenItReturns) {
    useRoutines(kReturningRoutines);
    auto thread = std::make_unique<GameThread>();
    thread->start();
    // Three entries need two returns, each of which left the machine stopping.
    EXPECT_TRUE(waitUntil([] { return entries.load() >= 3; }));
    thread.reset();
    EXPECT_FALSE(enteredWhileNotRunning) << "each entry starts with the machine running";
}

TEST_F(GameThreadTest, RunsOneVerticalBlankPerTickAndHoldsWhilePaused) {
    useRoutines(kVblankRoutines);
    auto thread = std::make_unique<GameThread>();
    Ticker ticker;
    thread->start();
    ASSERT_TRUE(waitUntil([&] { return ticker.ticks() >= 10; }));
    const int ticks = ticker.ticks();
    const int delivered = vblanks.load();
    EXPECT_LE(delivered, ticks) << "never more vertical blanks than ticks";
    // Allows for merged ticks: with 10 ticks, at least 5 must have been delivered.
    EXPECT_GE(delivered, ticks / 2) << "ticks were lost";
    EXPECT_GT(spins.load(), 0);

    gamePaused = true;
    // Gives the game thread time to finish a rest or step in progress before the counts are
    // sampled. The 100 ms wait that follows spans about five ticks.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const int spinsWhenPaused = spins.load();
    const int vblanksWhenPaused = vblanks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(spins.load(), spinsWhenPaused) << "no instruction runs while paused";
    EXPECT_EQ(vblanks.load(), vblanksWhenPaused);

    gamePaused = false;
    // Needs at least three new vertical blanks, so one tick held over from the pause is not
    // enough.
    EXPECT_TRUE(waitUntil([&] { return vblanks.load() > vblanksWhenPaused + 2; }));
    thread.reset();
}

TEST_F(GameThreadTest, StopsWithin20MillisecondsOfItsStopFlag) {
    useRoutines(kVblankRoutines);
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running on vertical blanks");
        // The scheduler of a loaded machine can delay any thread; the best of a few stops shows
        // what the thread itself takes.
        auto best = std::chrono::steady_clock::duration::max();
        // Stops at the first attempt under 20 ms: times of 35 and then 12 ms end the loop after
        // two, with best at 12.
        for (int attempt = 0; attempt < 3 && best >= std::chrono::milliseconds(20); ++attempt) {
            spins = 0;
            // A previous paused attempt leaves this true, and the new thread must run to raise
            // spins.
            gamePaused = false;
            auto thread = std::make_unique<GameThread>();
            Ticker ticker;
            thread->start();
            ASSERT_TRUE(waitUntil([] { return vblanks.load() > 0 && spins.load() > 0; }));
            gamePaused = paused;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // The ticker is still alive here, so its own join is not part of the measured time.
            best = std::min(best, timeToStop(thread));
        }
        EXPECT_LT(best, std::chrono::milliseconds(20));
    }
}

}  // namespace
