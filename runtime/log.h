// Diagnostics of the runtime and the host: one line each, to standard error.
#pragma once

namespace Sim68k {

void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Sim68k
