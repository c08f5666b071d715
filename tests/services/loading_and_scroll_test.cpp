#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/frame_timer.h"
#include "platform/thread.h"
#include "runtime/routine.h"
#include "services/loading_and_scroll.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;
using namespace services;
using namespace std::chrono_literals;

// A game thread whose body returns at once: only its stop flag is used.
struct IdleThread final : Thread {
    ~IdleThread() override { stopAndJoin(); }
    void askToStop() { stopAndJoin(); }
    void run() override {}
};

// Runs the loading wait on a thread of its own, as the game thread would, while the test plays
// the main thread that advances the application time.
class Waiter {
public:
    Waiter(IdleThread& gameThread, FrameTimer& timer)
        : gameThread_(gameThread), timer_(timer), thread_([this] {
              svcAwaitLoadingTimer(0);
              done_ = true;
          }) {}
    // A wait that never ended (a failed test) is stopped the way the program would stop it,
    // and when even that fails, by the time running out, so that the failure shows.
    ~Waiter() {
        if (!done_) gameThread_.askToStop();
        if (!endsWithin(std::chrono::milliseconds(1000))) {
            ADD_FAILURE() << "the wait outlasted the stop of the game thread";
            timer_.total.store(1.0e9);
        }
        thread_.join();
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    // Whether the wait has ended within `limit` of real time.
    bool endsWithin(std::chrono::milliseconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        return done_;
    }

private:
    IdleThread& gameThread_;
    FrameTimer& timer_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class LoadingAndScroll : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        resetLoadingAndScroll();
        previousTimer_ = applicationTimer;
        applicationTimer = &timer_;
        gameThread_.start();
        currentGameThread.store(&gameThread_);
    }
    void TearDown() override {
        applicationTimer = previousTimer_;
        resetLoadingAndScroll();
        RoutineTest::TearDown();
    }

    void setTime(double seconds) { timer_.total.store(seconds); }

    FrameTimer timer_;
    IdleThread gameThread_;
    const FrameTimer* previousTimer_ = nullptr;
};

TEST_F(LoadingAndScroll, AwaitEndsAtOnceWhenTheMinimumHasPassed) {
    setTime(40.0);
    svcStartLoadingTimer(0);
    setTime(42.5);
    Waiter waiter(gameThread_, timer_);
    EXPECT_TRUE(waiter.endsWithin(1000ms));
}

TEST_F(LoadingAndScroll, AwaitHoldsUntilTwoSecondsOfApplicationTime) {
    setTime(40.0);
    svcStartLoadingTimer(0);
    setTime(40.5);
    Waiter waiter(gameThread_, timer_);
    EXPECT_FALSE(waiter.endsWithin(40ms));
    setTime(41.99);
    EXPECT_FALSE(waiter.endsWithin(40ms)) << "1.49 s later is not enough";
    setTime(42.0);
    EXPECT_TRUE(waiter.endsWithin(1000ms)) << "1.5 s later it ends";
}

TEST_F(LoadingAndScroll, AwaitEndsWhenTheGameThreadIsStopped) {
    // Closing the program stops the main thread's clock before the game thread: the wait must
    // not outlast that.
    setTime(40.0);
    svcStartLoadingTimer(0);
    Waiter waiter(gameThread_, timer_);
    EXPECT_FALSE(waiter.endsWithin(30ms));
    gameThread_.askToStop();
    EXPECT_TRUE(waiter.endsWithin(1000ms));
}

TEST_F(LoadingAndScroll, AwaitWithoutAnApplicationTimerDoesNotWait) {
    setTime(40.0);
    svcStartLoadingTimer(0);
    applicationTimer = nullptr;
    Waiter waiter(gameThread_, timer_);
    EXPECT_TRUE(waiter.endsWithin(1000ms));
}

TEST_F(LoadingAndScroll, DeltaIsTheCameraMovedSinceTheLastDelta) {
    const struct {
        const char* what;
        bool latch;  // a screen flip with the camera below
        uint16_t cameraX, cameraY;
        int32_t dx, dy;  // what the picture stream then takes
    } steps[] = {
        {"first flip, from the start at 0", true, 100, 50, 100, 50},
        {"moved right and up", true, 103, 48, 3, -2},
        {"no flip since the last delta", false, 0, 0, 0, 0},
        {"moved left and down", true, 90, 60, -13, 12},
        // Nothing resets the latches: a new level's first delta is against the old level's last.
        {"the camera jumps to a new level's start", true, 16, 16, -74, -44},
        {"the camera words are unsigned", true, 0xFFF0, 16, 0xFFF0 - 16, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.latch) {
            pokeWord(kCameraX, s.cameraX);
            pokeWord(kCameraY, s.cameraY);
            svcLatchScroll(0);
        }
        svcScrollDelta(0);
        int32_t dx = 99, dy = 99;
        takeScrollDelta(dx, dy);
        EXPECT_EQ(dx, s.dx);
        EXPECT_EQ(dy, s.dy);
    }
}

TEST_F(LoadingAndScroll, TakingTheDeltaClearsIt) {
    pokeWord(kCameraX, 5);
    pokeWord(kCameraY, 7);
    svcLatchScroll(0);
    svcScrollDelta(0);
    int32_t dx = 0, dy = 0;
    takeScrollDelta(dx, dy);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 7);
    takeScrollDelta(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(LoadingAndScroll, TheStreamNeverTakesHalfADelta) {
    // The picture stream takes the delta where it sends frames, which need not be the game
    // thread: a delta is taken whole, both axes from the same flip.
    void (*take)(int32_t&, int32_t&) = &takeScrollDelta;
    std::atomic<bool> finished{false};
    std::atomic<int> torn{0};
    std::thread stream([&] {
        while (!finished) {
            int32_t dx = 0, dy = 0;
            take(dx, dy);
            if (!((dx == 0 && dy == 0) || (dx == 1 && dy == 2))) ++torn;
        }
    });
    for (uint16_t step = 1; step <= 20000; ++step) {
        pokeWord(kCameraX, step);
        pokeWord(kCameraY, static_cast<uint16_t>(2 * step));
        svcLatchScroll(0);
        svcScrollDelta(0);
    }
    finished = true;
    stream.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
