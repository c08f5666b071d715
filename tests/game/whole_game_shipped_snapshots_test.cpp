// The synthetic data folder's shipped snapshots, as the tests that start the program get them:
// each, loaded into a freshly booted machine, goes on from the point its name stands for.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/entries/frontend.h"
#include "game/entries/party.h"
#include "game/entries/sequences.h"
#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "tests/game/whole_game_fixture.h"

namespace {

using namespace Sim68k;
namespace fe = game::frontend;

TEST(ShippedSnapshots, EachGoesOnFromThePointItsNameStandsFor) {
    const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    // Made before this test's own run: making them takes a run of its own.
    const std::map<std::string, std::vector<uint8_t>>& files = vxtest::shippedSnapshots(game);
    constexpr uint16_t kNoPartner = 1;  // the title's TWO: player 2 on the joystick in port 0
    struct Case {
        const char* file;
        uint32_t routine;   // what runs within a few frames of the load, with no input
        uint16_t player2;   // the control mode the title chose for player 2; 0: none chosen yet
    };
    const Case cases[] = {
        {"intro.bin", game::sequences::entry::kRunIntroSequence, 0},
        {"mainmenu.bin", fe::entry::kRunTitleMenu, 0},
        {"newgame0.bin", game::party::entry::kRunCharacterSelect, fe::kComputerPartnerMode},
        {"newgame1.bin", game::party::entry::kRunCharacterSelect, kNoPartner},
        {"password0.bin", fe::entry::kRunPasswordEntry, fe::kComputerPartnerMode},
        {"password1.bin", fe::entry::kRunPasswordEntry, kNoPartner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(files.count(c.file), 1u);
        vxtest::GameRun run(game);
        std::string error;
        ASSERT_TRUE(run.freshMachine(&error)) << error;
        writeWord(game::flow::kVariables + fe::kP2ControlModeVar, 0x5555);
        run.snapshots[c.file] = files.at(c.file);
        ASSERT_TRUE(requestSnapshotLoad(c.file, true));
        bool reached = false;
        run.onFrame = [&](uint64_t) {
            if (!vxtest::running(c.routine)) return;
            reached = true;
            runState = Stopping;
        };
        run.stopAtFrame = 600;
        EXPECT_TRUE(run.enter(game::flow::entry::kGameMain).empty());
        EXPECT_EQ(lastSnapshotLoadResult(), SnapshotResult::Succeeded);
        EXPECT_TRUE(reached) << "not there by frame " << run.frames;
        if (c.player2 != 0) {
            EXPECT_EQ(readWord(game::flow::kVariables + fe::kP2ControlModeVar), c.player2);
        }
    }
}

}  // namespace
