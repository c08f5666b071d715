// The one way diagnostics reach standard error: one line per message, bytes that do not print
// escaped, and a message repeated in a tight loop collapsed to a few lines.
#pragma once

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Formats and writes one line (a newline is added). Thread-safe.
void logLine(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Sees every line logLine formats, repeats included, on the thread that logs it, before the line
// is written. Null (the program's case) for none; whole-game test runs fail on what they see.
using LogObserver = void (*)(const std::string& line);
void setLogObserver(LogObserver observer);

// `text` with every byte outside printable ASCII written as \xNN: names and texts from files,
// peers and the game may hold control bytes that would rewrite the terminal or split a line.
std::string printableText(std::string_view text);

// Decides which copies of a repeated line are written. A line that comes again within `window`
// of its previous copy counts as a repeat; the first kWrittenInFull copies of a run of repeats
// are written, after that only the 16th, 32nd, 64th ... copy, marked "(repeated N times)". A
// pause longer than the window ends the run.
class RepeatCollapser {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr uint64_t kWrittenInFull = 8;
    static constexpr size_t kLinesRemembered = 16;

    explicit RepeatCollapser(Clock::duration window = std::chrono::seconds(10)) : window_(window) {}

    // The text to write for `line` seen at `now`, or an empty text when it is held back.
    std::string admit(const std::string& line, Clock::time_point now);

private:
    struct Recent {
        std::string line;
        uint64_t copies = 0;
        Clock::time_point last{};
    };
    Clock::duration window_;
    std::vector<Recent> recent_;
};

}  // namespace platform
