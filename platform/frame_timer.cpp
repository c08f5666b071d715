/*
 * Turns steady-clock readings into a clamped frame length and the running sum of those lengths.
 */
#include "platform/frame_timer.h"

#include <chrono>

const FrameTimer* applicationTimer = nullptr;

FrameTimer::FrameTimer() : frequency(1'000'000'000) {}

int64_t FrameTimer::now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameTimer::update() { update(now()); }

void FrameTimer::update(int64_t count) {
    if (lastCount == 0) lastCount = count;
    delta = static_cast<double>(count - lastCount) / static_cast<double>(frequency);
    lastCount = count;
    // lastCount already holds the full count, so the time cut off is dropped: a 0.5 s frame adds
    // about 0.033 s.
    if (delta >= maxDelta) delta = maxDelta;
    total.store(total.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}
