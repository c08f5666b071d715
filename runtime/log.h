// Diagnostics of the runtime and the host: one line each, to standard error, with bytes that do
// not print escaped and tight-loop repeats collapsed (platform/log_line.h).
#pragma once

#include <atomic>
#include <cstdint>

namespace Sim68k {

void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A guard that may trip at every frame says so the first time only: once for each start of the
// machine, so a machine started afresh (a test's, say) says it again.
class LogOnce {
public:
    // True the first time it is asked since the machine started.
    bool first();

private:
    std::atomic<uint64_t> saidOnStart_{0};
};

// Called by resetMachineState: the guards may speak again.
void noteMachineStart();

}  // namespace Sim68k
