#include "services/loading_and_scroll.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/frame_timer.h"
#include "runtime/machine.h"
#include "runtime/routine.h"

namespace services {

double loadingTimerStart = 0.0;
ScrollPosition latchedScroll;
ScrollPosition previousScroll;

namespace {

// The delta crosses to the picture stream, which need not run on the game thread.
std::mutex scrollDeltaLock;
ScrollPosition scrollDelta;

bool gameThreadStopping() {
    const Thread* thread = Sim68k::currentGameThread.load(std::memory_order_relaxed);
    return thread != nullptr && thread->stopRequested();
}

}  // namespace

void svcStartLoadingTimer(uint32_t) {
    if (applicationTimer != nullptr) loadingTimerStart = applicationTimer->totalTime();
}

void svcAwaitLoadingTimer(uint32_t) {
    // The main thread advances the time; while it is stopping the game thread it no longer does,
    // so the stop flag must end the wait or the program would never finish closing.
    const FrameTimer* timer = applicationTimer;
    if (timer == nullptr) return;
    while (timer->totalTime() - loadingTimerStart < kMinimumLoadingSeconds) {
        if (gameThreadStopping()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void svcScrollDelta(uint32_t) {
    const ScrollPosition delta{latchedScroll.x - previousScroll.x,
                               latchedScroll.y - previousScroll.y};
    previousScroll = latchedScroll;
    std::lock_guard<std::mutex> guard(scrollDeltaLock);
    scrollDelta = delta;
}

void svcLatchScroll(uint32_t) {
    latchedScroll = {Sim68k::readWord(kCameraX), Sim68k::readWord(kCameraY)};
}

void takeScrollDelta(int32_t& dx, int32_t& dy) {
    std::lock_guard<std::mutex> guard(scrollDeltaLock);
    dx = scrollDelta.x;
    dy = scrollDelta.y;
    scrollDelta = {};
}

void resetLoadingAndScroll() {
    loadingTimerStart = 0.0;
    latchedScroll = {};
    previousScroll = {};
    std::lock_guard<std::mutex> guard(scrollDeltaLock);
    scrollDelta = {};
}

}  // namespace services
