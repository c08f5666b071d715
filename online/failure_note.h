// Writes a program retries on every tick until they work (the statistics, the leaderboard
// uploads) say so once when they start failing and once when they work again, not on every try.
#pragma once

#include <atomic>
#include <string>

#include "runtime/log.h"

namespace online {

class FailureNote {
public:
    // Logs `text` unless the failure has been reported since the last success.
    void failed(const std::string& text) {
        if (!failing_.exchange(true)) Sim68k::logMessage("%s", text.c_str());
    }
    // Counts as reported: a caller that has said why already in other words.
    void alreadyReported() { failing_.store(true); }
    // Logs `text` when a failure was reported before.
    void succeeded(const std::string& text) {
        if (failing_.exchange(false)) Sim68k::logMessage("%s", text.c_str());
    }
    bool failing() const { return failing_.load(); }

private:
    std::atomic<bool> failing_{false};
};

}  // namespace online
