// The one clock the lobby connections and their door keep time by: steady, so that a change of
// the system's time neither ends a join nor keeps one alive.
#pragma once

#include <chrono>

namespace online {

using Clock = std::chrono::steady_clock;

}  // namespace online
