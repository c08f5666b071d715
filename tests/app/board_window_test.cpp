// The real program in a real X window, on a user folder where one leaderboard cannot be read: the
// leaderboard screen asks for that board's page, the game then ends and hands its score over, and
// the score is in the other board's file while the program still runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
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
#include "tests/app/synthetic_data_folder.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace vxtest::whole_game;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::string readWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The IEEE CRC-32 the saved game's statistic holds, worked out bit by bit.
uint32_t crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Text without blanks, and a letter drawn twice in a row once: read back from a picture, a run of
// one cell cannot tell one letter from two.
std::string collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && (out.empty() || out.back() != c)) out.push_back(c);
    }
    return out;
}

// The sheet cell a pixel of the window shows, or -1. The window's picture may be dimmed a little
// (the menu fades in and out): the channels are taken relative to the sheet's blue of 200.
int cellOf(uint32_t rgb) {
    const double red = rgb >> 16 & 0xFF, green = rgb >> 8 & 0xFF, blue = rgb & 0xFF;
    if (blue < 100 || blue > 200) return -1;
    const double r = red * 200 / blue, g = green * 200 / blue;
    const int cell = static_cast<int>(r / 5 + 0.5);
    const int row = static_cast<int>(g / 60 + 0.5);
    if (std::abs(r - 5 * cell) > 1.5 || std::abs(g - 60 * row) > 2 || cell >= syntheticdata::kSheetCells ||
        row >= syntheticdata::kSheetRows) {
        return -1;
    }
    return cell;
}

// Every row of the picture as the menu-font characters it crosses.
std::vector<std::string> menuLines(const vxtest::XSession::Picture& picture) {
    std::vector<std::string> lines;
    for (int y = 0; y < picture.height; ++y) {
        std::string line;
        int cell = -1, run = 0;
        const auto flush = [&] {
            // A pixel or two where the scaled picture blends two cells names neither.
            if (cell >= 0 && run >= 3) line.push_back(syntheticdata::sheetCharacter(cell));
        };
        for (int x = 0; x < picture.width; ++x) {
            const int c = cellOf(picture.at(x, y));
            if (c == cell) {
                ++run;
                continue;
            }
            flush();
            cell = c;
            run = 1;
        }
        flush();
        if (!line.empty()) lines.push_back(collapsed(line));
    }
    return lines;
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

    // Waits until a row of the window shows `text`, tapping `key` (when given) every `every`.
    bool waitForText(vxtest::XSession& x, unsigned long window, const std::string& text, seconds limit,
                     const std::string& key = {}, milliseconds every = milliseconds(1500)) {
        const std::string wanted = collapsed(text);
        const auto deadline = Clock::now() + limit;
        auto nextTap = Clock::now() + every;
        while (Clock::now() < deadline) {
            const std::vector<std::string> lines = menuLines(x.capture(window));
            for (const std::string& line : lines) {
                if (line.find(wanted) != std::string::npos) return true;
            }
            // Only while no menu is up (it may be fading in): a key meant for the screen before
            // must not choose in the menu.
            if (!key.empty() && lines.empty() && Clock::now() >= nextTap) {
                x.tap(key);
                nextTap = Clock::now() + every;
            }
            std::this_thread::sleep_for(milliseconds(100));
        }
        const fs::path picture = fs::temp_directory_path() / "vx-board-window-failure.ppm";
        x.savePpm(x.capture(window), picture);
        ADD_FAILURE() << "\"" << text << "\" not shown; the window shows: " << shown(x, window) << " (picture in "
                      << picture << ")";
        return false;
    }

    // A key held for a few frames: a screen reads whether a key is down once a frame.
    static void key(vxtest::XSession& x, const std::string& name) {
        x.press(name);
        std::this_thread::sleep_for(milliseconds(250));
        x.release(name);
        std::this_thread::sleep_for(milliseconds(400));
    }

    // Taps `name` until the menu marks `item`; the first tap on a screen that has just opened may
    // come before it reads its keys.
    static bool moveTo(vxtest::XSession& x, unsigned long window, const std::string& name, const std::string& item) {
        const std::string marked = collapsed(">" + item + "<");
        for (int tries = 0; tries < 6; ++tries) {
            if (shown(x, window).find(marked) != std::string::npos) return true;
            key(x, name);
        }
        ADD_FAILURE() << item << " not marked; the window shows: " << shown(x, window);
        return false;
    }

    static std::string shown(vxtest::XSession& x, unsigned long window) {
        std::string seen;
        std::string last;
        for (const std::string& line : menuLines(x.capture(window))) {
            if (line != last) seen += line + "|";
            last = line;
        }
        return seen;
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
    std::ofstream(profile / "stats.txt") << "stat CRC_LOCAL " << static_cast<int32_t>(crc32(saved)) << "\n";
    const fs::path boards = userFolder / "leaderboards";
    const fs::path single = boards / "leaderboard-single-player.txt";
    const fs::path multi = boards / "leaderboard-multiplayer.txt";
    fs::create_directories(multi);

    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root_ / "home"), root_);
    ASSERT_TRUE(program.started());
    const unsigned long window = x.waitForWindow("The Vexmoor Engine", seconds(60));
    ASSERT_NE(window, 0u) << program.errors();

    // Fire on the game's title opens the menu.
    ASSERT_TRUE(waitForText(x, window, "LEADERBOARDS", seconds(90), "space", seconds(2))) << program.errors();
    ASSERT_TRUE(moveTo(x, window, "s", "LEADERBOARDS"));
    key(x, "space");
    // The screen opens on the single-player board; right turns it to the multiplayer one, whose
    // page is then asked for.
    std::this_thread::sleep_for(seconds(1));
    key(x, "d");
    std::this_thread::sleep_for(seconds(1));
    key(x, "Escape");
    ASSERT_TRUE(waitForText(x, window, "HOW TO PLAY", seconds(20))) << program.errors();
    ASSERT_TRUE(moveTo(x, window, "w", "PLAY"));
    key(x, "space");
    ASSERT_TRUE(waitForText(x, window, ">ONE PLAYER & CPU<", seconds(20))) << program.errors();
    key(x, "space");
    ASSERT_TRUE(waitForText(x, window, "CONTINUE OLD GAME", seconds(20))) << program.errors();
    ASSERT_TRUE(moveTo(x, window, "s", "CONTINUE OLD GAME"));
    key(x, "space");

    // The continued game ends at once and hands its score over; it waits on its results.
    const auto deadline = Clock::now() + seconds(60);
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
    EXPECT_NE(user, 0u) << rows << program.errors();
    EXPECT_EQ(stored, static_cast<int64_t>(score)) << rows << program.errors();
    EXPECT_TRUE(fs::is_directory(multi)) << "the board that cannot be read was replaced";
    EXPECT_NE(program.errors().find("leaderboard \"Multiplayer\": scores not shown: cannot read " + multi.string()),
              std::string::npos)
        << program.errors();

    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(seconds(30)), 0) << program.errors();
}

}  // namespace
