// When the main loop renders. A picture changes only with a fixed tick, so where buffer swaps
// return at once (no vertical sync, an offscreen window, a driver that ignores it) the loop
// renders once per tick and sleeps until the next one is due. Where swaps wait for the display,
// the swap paces the loop and every pass renders. Whether they wait is judged from how long the
// recent swaps took, so a window whose swaps stop waiting (minimised, moved to another output)
// falls back to the tick's pace.
#pragma once

#include <cstdint>

namespace app {

class FramePacer {
public:
    // `syncedSwaps`: the driver accepted a swap interval; without one no swap is taken to wait.
    explicit FramePacer(bool syncedSwaps) : synced_(syncedSwaps) {}

    // How long the last buffer swap took, from after the picture was finished.
    void swapTook(int64_t nanoseconds);
    bool swapsWait() const;

    // Nanoseconds the loop waits before its next picture, 0 for none: with swaps that do not
    // wait, until a moment past the next tick's due time, so that each picture is followed by
    // at least one tick.
    int64_t untilNextPicture(int64_t now, int64_t nextTickDue) const;
    // Nanoseconds until a moment past the next tick's due time, 0 when that has come: the pace of
    // a loop that draws no picture.
    static int64_t untilNextTick(int64_t now, int64_t nextTickDue);

    // A swap that took this long or longer on average waited for the display.
    static constexpr int64_t kWaitingSwap = 1'000'000;
    // Past its due time, so that rounding never leaves a picture without its tick.
    static constexpr int64_t kTickMargin = 100'000;

private:
    bool synced_;
    double averageSwap_ = 0.0;
};

}  // namespace app
