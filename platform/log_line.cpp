/*
 * Turns a printf-style message into one printable line on standard error. logLine formats and
 * escapes the text, shows it to the observer, then asks one RepeatCollapser shared by all threads
 * whether the line, a marked copy or nothing is to be written.
 */
#include "platform/log_line.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::atomic<LogObserver> observer{nullptr};
}  // namespace

void setLogObserver(LogObserver o) { observer.store(o); }

std::string printableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(c);
        } else {
            out += "\\x";
            // High digit first: a newline, byte 0x0A, comes out as \x0A.
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

std::string RepeatCollapser::admit(const std::string& line, Clock::time_point now) {
    auto it = std::find_if(recent_.begin(), recent_.end(), [&](const Recent& r) { return r.line == line; });
    if (it == recent_.end()) {
        if (recent_.size() < kLinesRemembered) {
            // Zero copies and a last time of now make the count below come out as 1.
            recent_.push_back({line, 0, now});
            it = recent_.end() - 1;
        } else {
            // The line seen longest ago makes room.
            it = std::min_element(recent_.begin(), recent_.end(),
                                  [](const Recent& a, const Recent& b) { return a.last < b.last; });
            *it = {line, 0, now};
        }
    }
    it->copies = now - it->last <= window_ ? it->copies + 1 : 1;
    it->last = now;
    const uint64_t n = it->copies;
    if (n <= kWrittenInFull) return line;
    // Only powers of two get past this: 16 & 15 is 0, while 12 & 11 is 8, so the 12th copy is held
    // back.
    if ((n & (n - 1)) != 0) return {};
    return line + " (repeated " + std::to_string(n) + " times)";
}

void logLine(const char* format, va_list args) {
    static std::mutex lock;
    static RepeatCollapser repeats;
    va_list measure;
    // The measuring pass uses up its list, and args is still needed for the second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    // One byte more for the terminator vsnprintf writes; the resize below cuts it off.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    text = printableText(text);
    // Called outside the lock, so an observer can run on several threads at once.
    if (const LogObserver see = observer.load()) see(text);

    std::lock_guard<std::mutex> guard(lock);
    const std::string shown = repeats.admit(text, RepeatCollapser::Clock::now());
    if (shown.empty()) return;
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace platform
