#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/thread.h"

namespace {

using namespace std::chrono_literals;

// A body that sleeps in short steps until it is asked to stop.
class PollingThread final : public Thread {
public:
    ~PollingThread() override { stopAndJoin(); }
    std::atomic<bool> entered{false};
    std::atomic<int> polls{0};

protected:
    void run() override {
        entered = true;
        while (!stopRequested()) {
            ++polls;
            std::this_thread::sleep_for(1ms);
        }
    }
};

TEST(Thread, AudioThreadEndsAtOnceAndIsDestroyedWithoutDelay) {
    auto thread = std::make_unique<AudioThread>();
    thread->start();
    std::this_thread::sleep_for(5ms);
    const auto before = std::chrono::steady_clock::now();
    thread.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
}

TEST(Thread, DestroyingStopsAPollingBodyAtItsNextPoll) {
    auto thread = std::make_unique<PollingThread>();
    thread->start();
    while (!thread->entered) std::this_thread::yield();
    EXPECT_FALSE(thread->stopRequested());
    const auto before = std::chrono::steady_clock::now();
    thread.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
}

TEST(Thread, NeverStartedThreadIsDestroyedWithoutWaiting) {
    PollingThread thread;
    EXPECT_FALSE(thread.started());
    EXPECT_FALSE(thread.stopRequested());
}

TEST(Thread, DestroyedRightAfterStartStillRunsItsOwnBody) {
    // The body may not have begun when the owner destroys the object; it must still run the
    // derived body (never the base's pure slot) and end.
    for (int i = 0; i < 50; ++i) {
        PollingThread thread;
        thread.start();
    }
}

}  // namespace
