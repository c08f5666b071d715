// The real program in a real window with a leaderboard file that is a link to a named pipe (a
// tool that collects what is written there, say). The person opens the leaderboard screen: the
// program does not wait on the pipe, the screen shows, and the pipe is left a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/x_session.h"
#include "tests/harness/special_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "The Vexmoor Engine - Remastered";

using vxtest::PipeWatch;

// The settings with the enhancement pass off, so that the window shows the menu font's cells as
// they are: "QVOP", version 2, English, windowed, no enhancements, 360-degree movement, the Alt+R
// flag, no subtitles, scale 2.
std::vector<char> plainOptions() {
    std::vector<char> o(24, 0);
    const char head[] = {'Q', 'V', 'O', 'P', 2, 0, 0, 0};
    std::copy(std::begin(head), std::end(head), o.begin());
    o[14] = 1;
    o[15] = 1;
    o[20] = 2;
    return o;
}

// The sheet cell a pixel of the window (0xRRGGBB) shows, or -1: as syntheticdata::sheetCellOf,
// but the road from the picture to the window's pixels may take up to two off each channel.
int windowCellOf(uint32_t pixel) {
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    const int cell = (red + 2) / 5;
    const int row = (green + 30) / 60;
    const bool near = std::abs(red - 5 * cell) <= 2 && std::abs(green - 60 * row) <= 2 && blue >= 197 && blue <= 200;
    return near && cell < syntheticdata::kSheetCells && row < syntheticdata::kSheetRows ? cell : -1;
}

// The lines of menu-font text the window shows, top to bottom, each once: every pixel of a glyph
// shows its sheet cell, so a row through a line of text reads as runs of cells, a glyph's width
// each.
std::vector<std::string> menuLines(const vxtest::XSession::Picture& picture) {
    std::vector<std::string> lines;
    for (int y = 0; y < picture.height; ++y) {
        std::string text;
        int glyphWidth = 0;
        for (int x = 0; x < picture.width;) {
            const auto cellAt = [&](int at) { return windowCellOf(picture.at(at, y)); };
            const int cell = cellAt(x);
            if (cell < 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < picture.width && cellAt(end) == cell) ++end;
            if (glyphWidth == 0) glyphWidth = end - x;  // the first glyph's, whole at its left edge
            const int glyphs = std::max(1, (end - x + glyphWidth / 2) / glyphWidth);
            text.append(static_cast<size_t>(glyphs), syntheticdata::sheetCharacter(cell));
            x = end;
        }
        if (text.size() >= 3 && (lines.empty() || lines.back() != text)) lines.push_back(text);
    }
    return lines;
}

bool shows(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "[" + line + "] ";
    return out;
}

TEST(BoardLink, ABoardLinkedToAPipeIsNeitherWaitedOnNorReplacedWhenTheLeaderboardsAreOpened) {
    vxtest::XSession x;
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    const fs::path root = fs::temp_directory_path() / ("vx-board-link-" + std::to_string(::getpid()));
    fs::remove_all(root);
    vxtest::buildSyntheticGame().writeTo(root / "Data");
    ASSERT_TRUE(syntheticdata::writeMenuFontSheet(root / "Data"));
    const fs::path userFolder = root / "home" / "The Vexmoor Engine - Remastered";
    const fs::path profile = userFolder / "profile";
    fs::create_directories(profile / "cloud");
    fs::create_directories(userFolder / "leaderboards");
    fs::create_directories(root / "elsewhere");
    {
        const std::vector<char> options = plainOptions();
        std::ofstream(profile / "cloud" / "options.bin", std::ios::binary).write(options.data(), 24);
    }
    const fs::path pipe = root / "elsewhere" / "scores";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path board = userFolder / "leaderboards" / "leaderboard-single-player.txt";
    fs::create_symlink(pipe, board);
    PipeWatch watch(pipe);

    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root / "home"), root);
    ASSERT_TRUE(program.started());
    const unsigned long window = x.waitForWindow(kTitle, std::chrono::seconds(120));
    ASSERT_NE(window, 0u) << program.errors();
    x.focus(window);

    // Fire past the logos and the game's title until the host's menu shows.
    std::vector<std::string> lines;
    for (const auto deadline = Clock::now() + std::chrono::seconds(120); Clock::now() < deadline;) {
        const vxtest::XSession::Picture shown = x.capture(window);
        vxtest::XSession::savePpm(shown, root / "shown.ppm");  // kept for a look when the test fails
        lines = menuLines(shown);
        if (shows(lines, "PLAY")) break;
        x.tap("space");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ASSERT_TRUE(shows(lines, "LEADERBOARDS")) << "no menu: " << joined(lines) << "\n" << program.errors();

    x.tap("s");
    x.tap("s");
    x.tap("space");  // LEADERBOARDS
    for (const auto deadline = Clock::now() + std::chrono::seconds(60); Clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lines = menuLines(x.capture(window));
        if (shows(lines, "LEADERBOARDS") && !shows(lines, "PLAY")) break;
    }
    ASSERT_TRUE(shows(lines, "LEADERBOARDS") && !shows(lines, "PLAY"))
        << "no leaderboard screen: " << joined(lines) << "\n" << program.errors();
    // The screen asks for its page on the ticks that follow; a reader of the pipe would come now.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(program.running()) << program.errors();
    const vxtest::XSession::Picture still = x.capture(window);
    EXPECT_TRUE(shows(menuLines(still), "LEADERBOARDS")) << "the program stopped drawing";

    x.tap("Escape");
    program.stop();
    EXPECT_EQ(program.signal(), 0) << "it did not end when asked\n" << program.errors();
    EXPECT_FALSE(watch.readerCame()) << "the program opened the pipe to read it, and waited on it";
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo) << "the pipe was replaced";
    EXPECT_TRUE(fs::is_symlink(board)) << "the link was replaced";
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
