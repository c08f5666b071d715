// The application's clock: the length of the last frame, clamped so that a slow frame slows the
// game down instead of making it catch up, and the running time since start-up.
#pragma once

#include <atomic>
#include <cstdint>

struct FrameTimer {
    FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Reads the clock and advances: the first update sees a delta of 0; a delta of maxDelta or
    // more becomes maxDelta.
    void update();
    // The same with a given clock count (in `frequency` counts per second).
    void update(int64_t count);

    // The running time; the game thread reads it while the main thread advances it.
    double totalTime() const { return total.load(std::memory_order_relaxed); }

    // The clock the timer reads, in nanoseconds.
    static int64_t now();

    double delta = 0.0;
    std::atomic<double> total{0.0};
    double maxDelta = static_cast<double>(1.0f / 30.0f);
    int64_t frequency = 0;
    int64_t lastCount = 0;
};

// The application's timer while the application exists; null otherwise.
extern const FrameTimer* applicationTimer;
