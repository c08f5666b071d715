#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/log_line.h"

namespace {

using platform::RepeatCollapser;
using namespace std::chrono_literals;

TEST(LogLine, BytesThatDoNotPrintAreEscaped) {
    EXPECT_EQ(platform::printableText("Sounds\\hit.wav, 100%"), "Sounds\\hit.wav, 100%");
    EXPECT_EQ(platform::printableText(std::string("a\0b", 3)), "a\\x00b");
    EXPECT_EQ(platform::printableText("\x1B[2J\r\nname\t\x7F\xC3\xA9"), "\\x1B[2J\\x0D\\x0Aname\\x09\\x7F\\xC3\\xA9");
}

// What a tight loop of one line writes: the first eight copies, then the 16th, 32nd ... marked
// with their count; other lines in between neither break the run nor are held back.
TEST(LogLine, ATightLoopOfOneLineWritesAFewCountedLines) {
    RepeatCollapser repeats(10s);
    RepeatCollapser::Clock::time_point now{};
    std::vector<std::string> written;
    for (int i = 1; i <= 100; ++i) {
        now += 1ms;
        for (const char* line : {"data file \"x\" not found", "loader: retry"}) {
            std::string shown = repeats.admit(line, now);
            if (!shown.empty() && line[0] == 'd') written.push_back(shown);
        }
    }
    std::vector<std::string> expected(8, "data file \"x\" not found");
    for (const char* n : {"16", "32", "64"}) expected.push_back("data file \"x\" not found (repeated " + std::string(n) + " times)");
    EXPECT_EQ(written, expected);

    // A pause longer than the window ends the run: the line is written in full again.
    now += 11s;
    EXPECT_EQ(repeats.admit("data file \"x\" not found", now), "data file \"x\" not found");
    // Copies spaced just within the window still count as one run.
    RepeatCollapser slow(10s);
    int shown = 0;
    for (int i = 0; i < 9; ++i) shown += slow.admit("slow", now + i * 10s).empty() ? 0 : 1;
    EXPECT_EQ(shown, 8);
}

// Sixteen lines are remembered; the one seen longest ago makes room for a new one.
TEST(LogLine, TheLineSeenLongestAgoIsForgottenFirst) {
    RepeatCollapser repeats(10s);
    RepeatCollapser::Clock::time_point now{};
    for (int copy = 0; copy < 8; ++copy) {
        for (int k = 0; k < 16; ++k) repeats.admit("line " + std::to_string(k), now += 1ms);
    }
    // Every line has had its eight copies; a 17th line pushes out "line 0".
    EXPECT_EQ(repeats.admit("line 16", now += 1ms), "line 16");
    EXPECT_EQ(repeats.admit("line 0", now += 1ms), "line 0") << "forgotten, so written again";
    EXPECT_EQ(repeats.admit("line 5", now += 1ms), "") << "its ninth copy is held back";
}

}  // namespace
