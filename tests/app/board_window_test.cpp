// The real program in a real X window, on a user folder where one leaderboard cannot be read: the
// leaderboard screen asks for that board's page, the game then ends and hands its score over, and
// the score is in the other board's file while the program still runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/behaviours/behaviours_vars.h"
#include "game/entries/frontend.h"
#include "services/game_session.h"
#include "tests/app/menu_screen.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/whole_file.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace vxtest::whole_game;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

using vxtest::readWhole;

// The IEEE CRC-32 the saved game's statistic holds, worked out bit by bit.
uint32_t crc32BitByBit(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class BoardWindow : public vxtest::WholeGameLevelOne {
protected:
    void SetUp() override {
        vxtest::WholeGameLevelOne::SetUp();
        root_ = fs::temp_directory_path() / ("vx-board-window-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        fs::remove_all(root_);
        vxtest::WholeGameLevelOne::TearDown();
    }

    // A game of one player with the partner that ends: on the last life with little energy, player
    // 1 meets a walker. Saved once the game is over, before the results screen hands the score
    // over; the score it will hand over in `score`.
    std::vector<uint8_t> gameOverSnapshot(uint32_t& score) {
        run_.script.push_back({362, false, 3 /* right */});
        run_.script.push_back({364, false, 0});
        uint64_t savedAt = 0;
        run_.onFrame = [&](uint64_t f) {
            if (f == kArenaFrame) {
                const uint16_t c = readWord(kPlayer1 + vars::kEntityX) / 16;
                const uint16_t r = readWord(kPlayer1 + vars::kEntityY) / 16;
                const vxtest::ArenaEnemy enemies[] = {{be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (c + 4)),
                                                       static_cast<uint16_t>(16 * r), 1, 8}};
                std::string error;
                EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
                vxtest::usePlayerDownScript();
                writeByte(var(game::behaviours::kPlayerLivesP1), 1);
                writeByte(kPlayer1 + vars::kEntityEnergy, 1);
                EXPECT_TRUE(vxtest::writeScriptBlocks(&error)) << error;
            }
            if (savedAt == 0 && f > kArenaFrame &&
                readByte(var(flow::kLevelState)) == game::behaviours::kGameOver) {
                savedAt = f;
                run_.saveAtFrame = f;
                run_.stopAtFrame = f + 2;
                score = readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF;
                // The session's statistics go with a level-start save; the run has no statistics of
                // its own, so those of a new game, as the program keeps them, not started from a
                // password.
                for (uint32_t i = 0; i < 40; ++i) writeByte(services::kSavedSessionStats + i, 0);
            }
            EXPECT_FALSE(running(game::frontend::entry::kShowResultsScreen)) << "saved too late, frame " << f;
        };
        EXPECT_TRUE(vxtest::playLevelOne(run_, 900));
        EXPECT_NE(savedAt, 0u) << "the game was not over by frame 900";
        return run_.snapshots["whole_game.bin"];
    }

    fs::path root_;
};

// The multiplayer board is a folder where its file belongs, and the leaderboard screen asks for
// its page; the game's score then still reaches the single-player board while the game runs.
TEST_F(BoardWindow, AnUnreadableBoardLetsTheOtherBoardsScoreBeStoredWhileTheGameRuns) {
    uint32_t score = 0;
    const std::vector<uint8_t> saved = gameOverSnapshot(score);
    ASSERT_FALSE(saved.empty()) << "no snapshot was saved";

    // The data folder, and a user folder holding the saved game as the game saved it: the
    // statistic holds its CRC, so the continued game may post scores.
    game_.writeTo(root_ / "Data");
    ASSERT_TRUE(syntheticdata::writeMenuFontSheet(root_ / "Data"));
    const fs::path userFolder = root_ / "home" / "The Vexmoor Engine - Remastered";
    const fs::path profile = userFolder / "profile";
    fs::create_directories(profile / "cloud");
    std::ofstream(profile / "cloud" / "levelstart.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
    std::ofstream(profile / "stats.txt") << "stat CRC_LOCAL " << static_cast<int32_t>(crc32BitByBit(saved)) << "\n";
    const fs::path boards = userFolder / "leaderboards";
    const fs::path single = boards / "leaderboard-single-player.txt";
    const fs::path multi = boards / "leaderboard-multiplayer.txt";
    fs::create_directories(multi);

    {
        const std::vector<char> options = vxtest::plainOptions();
        std::ofstream(profile / "cloud" / "options.bin", std::ios::binary)
            .write(options.data(), static_cast<std::streamsize>(options.size()));
    }

    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root_ / "home"), root_);
    ASSERT_TRUE(program.started());
    const unsigned long window = x.waitForWindow("The Vexmoor Engine", seconds(60));
    ASSERT_NE(window, 0u) << program.errors();
    vxtest::MenuDriver menus(x, window);
    const auto failure = [&](const std::string& what) {
        const fs::path picture = root_ / "failure.ppm";
        vxtest::XSession::savePpm(x.capture(window), picture);
        return what + "; the window shows " + menus.screen().describe() + " (picture kept in " + picture.string() +
               ")\n" + program.errors();
    };
    // Generous: a sanitized program on a software GL driver, on a machine running every test.
    constexpr auto kStep = seconds(120);

    // Fire past the logos and the game's title to the main menu, then the leaderboards.
    ASSERT_TRUE(menus.drive([](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS") ? "" : "space"; }, kStep))
        << failure("no main menu");
    ASSERT_TRUE(menus.markItem("LEADERBOARDS", "Down", kStep)) << failure("LEADERBOARDS not marked");
    ASSERT_TRUE(menus.choose("LEADERBOARDS", kStep)) << failure("LEADERBOARDS not chosen");
    // The screen opens on the single-player board; right turns it to the multiplayer one, whose
    // page is then asked for, and which cannot be read.
    const std::string unreadable = "leaderboard \"Multiplayer\": scores not shown: cannot read " + multi.string();
    bool asked = false;
    for (const auto end = Clock::now() + kStep; Clock::now() < end && !asked;) {
        menus.hold("Right");
        for (const auto seen = Clock::now() + seconds(10); Clock::now() < seen && !asked;) {
            asked = program.errors().find(unreadable) != std::string::npos;
            std::this_thread::sleep_for(milliseconds(200));
        }
    }
    ASSERT_TRUE(asked) << failure("the multiplayer board was not asked for");
    // Back to the main menu, then PLAY, ONE PLAYER & CPU and CONTINUE OLD GAME.
    bool back = false;
    for (const auto end = Clock::now() + kStep; Clock::now() < end && !back;) {
        menus.hold("Escape");
        back = menus.waitFor([](const vxtest::MenuScreen& s) { return s.shows("PLAY"); }, seconds(10));
    }
    ASSERT_TRUE(back) << failure("no main menu after the leaderboards");
    ASSERT_TRUE(menus.markItem("PLAY", "Up", kStep)) << failure("PLAY not marked");
    ASSERT_TRUE(menus.choose("PLAY", kStep)) << failure("PLAY not chosen");
    ASSERT_TRUE(menus.markItem("ONE PLAYER & CPU", "Up", kStep)) << failure("ONE PLAYER & CPU not marked");
    ASSERT_TRUE(menus.choose("ONE PLAYER & CPU", kStep)) << failure("ONE PLAYER & CPU not chosen");
    ASSERT_TRUE(menus.markItem("CONTINUE OLD GAME", "Down", kStep)) << failure("CONTINUE OLD GAME not marked");
    ASSERT_TRUE(menus.choose("CONTINUE OLD GAME", kStep)) << failure("CONTINUE OLD GAME not chosen");

    // The continued game ends at once and hands its score over; it waits on its results.
    const auto deadline = Clock::now() + seconds(120);
    std::string rows;
    while (Clock::now() < deadline && program.running()) {
        rows = readWhole(single);
        if (!rows.empty()) break;
        std::this_thread::sleep_for(milliseconds(200));
    }
    ASSERT_TRUE(program.running()) << program.errors();
    std::istringstream row(rows);
    uint64_t user = 0;
    int64_t stored = -1;
    row >> user >> stored;
    EXPECT_NE(user, 0u) << rows << failure("");
    EXPECT_EQ(stored, static_cast<int64_t>(score)) << rows << program.errors();
    EXPECT_TRUE(fs::is_directory(multi)) << "the board that cannot be read was replaced";
    EXPECT_NE(program.errors().find(unreadable), std::string::npos) << program.errors();

    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(seconds(30)), 0) << program.errors();
}

}  // namespace
