#include "runtime/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Sim68k {

void logMessage(const char* format, ...) {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace Sim68k
