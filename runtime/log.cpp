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

}  // namespace Sim68k
