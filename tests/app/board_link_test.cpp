// The real program in a real window, with the leaderboards opened from its menus: a leaderboard
// file that is a link to a named pipe (a tool that collects what is written there, say) is
// neither waited on nor replaced, and a new profile, with no leaderboard folder yet, shows empty
// boards without a word.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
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

constexpr auto kBoardStep = std::chrono::seconds(120);

class BoardLink : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x_.ok()) GTEST_SKIP() << "no X server: " << x_.why();
        root_ = fs::temp_directory_path() / ("vx-board-link-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        vxtest::buildSyntheticGame().writeTo(root_ / "Data");
        ASSERT_TRUE(syntheticdata::writeMenuFontSheet(root_ / "Data"));
        userFolder_ = root_ / "home" / kTitle;
        const fs::path cloud = userFolder_ / "profile" / "cloud";
        fs::create_directories(cloud);
        const std::vector<char> options = vxtest::plainOptions();
        std::ofstream(cloud / "options.bin", std::ios::binary).write(options.data(), 24);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root_);
    }

    // The program started, past the logos and the game's title to the main menu, and on to the
    // leaderboard screen; then as long again for the pages it asks for on the ticks that follow.
    void openBoards() {
        program_.emplace(VX_PROGRAM_PATH, std::vector<std::string>{}, x_.environment(root_ / "home"), root_);
        ASSERT_TRUE(program_->started());
        const unsigned long window = x_.waitForWindow(kTitle, kBoardStep);
        ASSERT_NE(window, 0u) << program_->errors();
        x_.focus(window);
        window_ = window;
        menus_.emplace(x_, window);
        ASSERT_TRUE(menus_->drive([](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS") ? "" : "space"; },
                                  kBoardStep))
            << failure("no menu");
        ASSERT_TRUE(menus_->markItem("LEADERBOARDS", "Down", kBoardStep)) << failure("LEADERBOARDS not marked");
        ASSERT_TRUE(menus_->choose("LEADERBOARDS", kBoardStep)) << failure("LEADERBOARDS not chosen");
        ASSERT_TRUE(menus_->waitFor(boardScreen, kBoardStep)) << failure("no leaderboard screen");
        std::this_thread::sleep_for(std::chrono::seconds(3));
        EXPECT_TRUE(program_->running()) << program_->errors();
        EXPECT_TRUE(boardScreen(menus_->screen())) << failure("the program stopped drawing");
    }
    // Back out and end the program, which ends as asked.
    void close() {
        x_.tap("Escape");
        program_->stop();
        EXPECT_EQ(program_->signal(), 0) << "it did not end when asked\n" << program_->errors();
    }

    static bool boardScreen(const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS") && !s.shows("PLAY"); }
    std::string failure(const std::string& what) {
        vxtest::XSession::savePpm(x_.capture(window_), root_ / "shown.ppm");  // kept for a look
        return what + ": " + menus_->screen().describe() + "\n" + program_->errors();
    }

    vxtest::XSession x_;
    fs::path root_, userFolder_;
    std::optional<vxtest::RunningProgram> program_;
    unsigned long window_ = 0;
    std::optional<vxtest::MenuDriver> menus_;
};

TEST_F(BoardLink, ABoardLinkedToAPipeIsNeitherWaitedOnNorReplacedWhenTheLeaderboardsAreOpened) {
    fs::create_directories(userFolder_ / "leaderboards");
    fs::create_directories(root_ / "elsewhere");
    const fs::path pipe = root_ / "elsewhere" / "scores";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path board = userFolder_ / "leaderboards" / "leaderboard-single-player.txt";
    fs::create_symlink(pipe, board);
    PipeWatch watch(pipe);

    openBoards();
    ASSERT_FALSE(HasFailure());
    close();
    EXPECT_FALSE(watch.readerCame()) << "the program opened the pipe to read it, and waited on it";
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo) << "the pipe was replaced";
    EXPECT_TRUE(fs::is_symlink(board)) << "the link was replaced";
}

// No score stored yet, so no leaderboard folder: the boards are empty, which is nothing to log, and
// looking at them makes no folder.
TEST_F(BoardLink, ANewProfilesLeaderboardsAreEmptyWithoutAWord) {
    openBoards();
    ASSERT_FALSE(HasFailure());
    close();
    EXPECT_EQ(program_->errors().find("leaderboard"), std::string::npos) << program_->errors();
    EXPECT_FALSE(fs::exists(userFolder_ / "leaderboards"));
}

}  // namespace
