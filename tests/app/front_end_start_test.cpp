// Starting a game from the host menu, through the real application (tests/app/duo_player.cpp) on
// the synthetic game's data folder: its shipped snapshots start a game of every kind, and a start
// snapshot that does not load says so on the error screen instead of leaving a black window.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/duo_side.h"

namespace {

namespace fs = std::filesystem;
using duotest::Side;

class FrontEndStart : public ::testing::Test {
protected:
    void SetUp() override {
        // A side that ended early must fail the test, not end it through a write to its pipe.
        ::signal(SIGPIPE, SIG_IGN);
        root_ = fs::temp_directory_path() / ("vx-start-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // From the game's title through PLAY, the game type screen (Down pressed `typeDowns` times,
    // 0 or 1) and the start screen (`startDowns` times) to the start's Fire, each key pressed
    // again until its screen or mark shows. The index of the first report line after that Fire,
    // or -1 when a screen on the way did not come.
    static long choose(Side& side, int typeDowns, int startDowns) {
        if (!side.sees({"chain GameTitle"})) return -1;
        if (!side.sendUntilSeen("key fire", {"chain Menu>Menu"})) return -1;
        if (!side.sendUntilSeen("key fire", {"GameType"})) return -1;  // PLAY
        if (typeDowns == 1 && !side.sendUntilSeen("key down", {">TWO PLAYER LOCAL<"})) return -1;
        if (!side.sendUntilSeen("key fire", {"StartGame"})) return -1;
        if (startDowns == 1 && !side.sendUntilSeen("key down", {">ENTER PASSWORD<"})) return -1;
        // Every command before the Fire has been carried out once its frames have been reported.
        side.send("key fire");
        return static_cast<long>(side.lines().size());
    }

    // Whether a report line from `from` on is exactly `line`; waits for one.
    static bool reportsLine(Side& side, long from, const std::string& line) {
        return side.reports([&](const std::vector<std::string>& lines) {
            for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i) {
                if (lines[i] == line) return true;
            }
            return false;
        });
    }

    fs::path root_;
};

TEST_F(FrontEndStart, TheShippedSnapshotsStartEveryKindOfGame) {
    struct Case {
        const char* name;
        int typeDowns;   // 0 ONE PLAYER & CPU, 1 TWO PLAYER LOCAL
        int startDowns;  // 0 START NEW GAME, 1 ENTER PASSWORD (no saved game to continue)
    };
    const Case cases[] = {
        {"a new game with the computer partner", 0, 0},
        {"a new game of two players", 1, 0},
        {"a password game with the computer partner", 0, 1},
        {"a password game of two players", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Side side(root_ / std::to_string(&c - cases), {});
        ASSERT_TRUE(side.started());
        const long from = choose(side, c.typeDowns, c.startDowns);
        ASSERT_GE(from, 0) << side.transcript();
        EXPECT_TRUE(reportsLine(side, from, "chain Game")) << side.transcript();
        for (size_t i = static_cast<size_t>(from); i < side.lines().size(); ++i) {
            EXPECT_EQ(side.lines()[i].find("Error"), std::string::npos) << side.transcript();
        }
        side.send("exit");
        EXPECT_EQ(side.finish(), 0) << side.transcript();
    }
}

// A newgame0.bin that is there but does not load: START NEW GAME shows "GAME NOT STARTED" on the
// error screen, which leads back to the menu.
TEST_F(FrontEndStart, ADamagedNewGameSnapshotShowsGameNotStarted) {
    Side side(root_, {}, [](const fs::path& data) {
        const fs::path file = data / "newgame0.bin";
        ASSERT_TRUE(fs::exists(file));
        fs::resize_file(file, fs::file_size(file) / 2);
    });
    ASSERT_TRUE(side.started());
    const long from = choose(side, 0, 0);
    ASSERT_GE(from, 0) << side.transcript();
    EXPECT_TRUE(reportsLine(side, from, "chain Error>Error")) << side.transcript();
    EXPECT_TRUE(reportsLine(side, from, "screen 60:ERROR|90:GAME NOT STARTED|")) << side.transcript();
    EXPECT_TRUE(side.sendUntilSeen("key fire", {"chain Menu>Menu"})) << side.transcript();
    side.send("exit");
    EXPECT_EQ(side.finish(), 0) << side.transcript();
}

}  // namespace
