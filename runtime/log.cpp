/*
 * Passes formatted messages to the platform log and counts machine starts, so a LogOnce can fire
 * again after each one.
 */
#include "runtime/log.h"

#include <cstdarg>

#include "platform/log_line.h"

namespace Sim68k {

void logMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    platform::logLine(format, args);
    va_end(args);
}

namespace {
std::atomic<uint64_t> machineStarts{1};
}  // namespace

void noteMachineStart() { machineStarts.fetch_add(1); }

bool LogOnce::first() {
    const uint64_t start = machineStarts.load();
    // Swapping atomically lets just one of several threads racing within a start get true.
    return saidOnStart_.exchange(start) != start;
}

}  // namespace Sim68k
