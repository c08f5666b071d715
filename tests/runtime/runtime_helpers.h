// Small pieces the runtime tests' own games and set-ups share.
#pragma once

#include <cstdint>

#include "platform/thread.h"
#include "runtime/machine.h"

namespace runtimetest {

// A thread object whose stop flag is already set, as the game thread's is during shutdown.
class StoppedThread final : public Thread {
public:
    StoppedThread() {
        start();
        stopAndJoin();
    }

protected:
    void run() override {}
};

// Adds `by` to data register `d`: the one step the test games' routines leave a trace with.
inline void bump(int d, int32_t by = 1) { Sim68k::D(d).value += by; }

}  // namespace runtimetest
