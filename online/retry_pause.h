// The pause after failed tries of a write the program retries on its own (a leaderboard's score,
// the statistics): a second at first, doubling with every failure up to a minute, and none once a
// try has worked. Counted from the start of the failed try, so a slow try is not paused for twice.
#pragma once

#include <algorithm>
#include <chrono>

namespace online {

struct RetryPause {
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kFirstDelay = std::chrono::seconds(1);
    static constexpr Clock::duration kLongestDelay = std::chrono::seconds(60);

    Clock::time_point tryStarted{};
    Clock::duration delay{0};
    Clock::time_point nextTry{};

    bool due(Clock::time_point now) const { return delay == Clock::duration::zero() || now >= nextTry; }
    void failed() {
        delay = delay == Clock::duration::zero() ? kFirstDelay : std::min(2 * delay, kLongestDelay);
        nextTry = tryStarted + delay;
    }
    void worked() { delay = Clock::duration::zero(); }
};

}  // namespace online
