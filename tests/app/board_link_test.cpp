// The real program in a real window with a leaderboard file that is a link to a named pipe (a
// tool that collects what is written there, say). The person opens the leaderboard screen: the
// program does not wait on the pipe, the screen shows, and the pipe is left a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/menu_screen.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/x_session.h"
#include "tests/harness/special_files.h"

namespace {

namespace fs = std::filesystem;

using syntheticdata::kTitle;

using vxtest::PipeWatch;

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
        const std::vector<char> options = vxtest::plainOptions();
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
    vxtest::MenuDriver menus(x, window);
    const auto failure = [&](const std::string& what) {
        vxtest::XSession::savePpm(x.capture(window), root / "shown.ppm");  // kept for a look
        return what + ": " + menus.screen().describe() + "\n" + program.errors();
    };
    const auto step = std::chrono::seconds(120);
    ASSERT_TRUE(menus.drive([](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS") ? "" : "space"; }, step))
        << failure("no menu");
    ASSERT_TRUE(menus.markItem("LEADERBOARDS", "Down", step)) << failure("LEADERBOARDS not marked");
    ASSERT_TRUE(menus.choose("LEADERBOARDS", step)) << failure("LEADERBOARDS not chosen");
    const auto boardScreen = [](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS") && !s.shows("PLAY"); };
    ASSERT_TRUE(menus.waitFor(boardScreen, step)) << failure("no leaderboard screen");
    // The screen asks for its page on the ticks that follow; a reader of the pipe would come now.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(program.running()) << program.errors();
    EXPECT_TRUE(boardScreen(menus.screen())) << failure("the program stopped drawing");

    x.tap("Escape");
    program.stop();
    EXPECT_EQ(program.signal(), 0) << "it did not end when asked\n" << program.errors();
    EXPECT_FALSE(watch.readerCame()) << "the program opened the pipe to read it, and waited on it";
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo) << "the pipe was replaced";
    EXPECT_TRUE(fs::is_symlink(board)) << "the link was replaced";
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
