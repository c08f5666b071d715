#include "app/frame_pacer.h"

namespace app {

void FramePacer::swapTook(int64_t nanoseconds) {
    // A running average over about eight swaps: one late swap does not make them waiting ones.
    averageSwap_ += (static_cast<double>(nanoseconds) - averageSwap_) / 8.0;
}

bool FramePacer::swapsWait() const { return synced_ && averageSwap_ >= static_cast<double>(kWaitingSwap); }

int64_t FramePacer::untilNextPicture(int64_t now, int64_t nextTickDue) const {
    return swapsWait() ? 0 : untilNextTick(now, nextTickDue);
}

int64_t FramePacer::untilNextTick(int64_t now, int64_t nextTickDue) {
    const int64_t due = nextTickDue + kTickMargin;
    return now >= due ? 0 : due - now;
}

}  // namespace app
