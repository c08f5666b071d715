// Diagnostics of the runtime and the host: one line each, to standard error, with bytes that do
// not print escaped and tight-loop repeats collapsed (platform/log_line.h).
#pragma once

namespace Sim68k {

void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Sim68k
