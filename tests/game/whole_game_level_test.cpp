// The synthetic game's level 1 played with every routine real: what stands in the level reacts to
// player 1 (its shot kills the parked enemy and scores, the enemy's pickup goes to the funds, the
// exit gate takes it out of the level).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/flow/flow_vars.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_common.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;

using namespace vxtest::whole_game;

// What the level holds at a frame's vertical blank.
struct LevelState {
    int enemies = 0;  // records of the enemy pool but pickups
    int shots = 0;
    uint32_t score = 0;  // player 1's, without the redraw bit
};

class WholeGameLevel : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        // Through the intro, into level 1, a walk right; then fire from frame 430.
        run_.script = {{0, false, 0},   {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0},
                       {380, false, 3}, {400, false, 0}, {430, true, 0},  {434, false, 0}};
        run_.onFrame = [this](uint64_t frame) {
            states_[frame] = {activeRecords(game::vars::kEntityTable, 20, -1, kPickupClass), activeRecords(flow::kShotPool, 50),
                              readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF};
        };
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
    }

    void runTo(uint64_t frame) {
        ASSERT_TRUE(run_.bootToFrontEnd());
        run_.stopAtFrame = frame;
        const std::vector<UnbuiltCall> unbuilt = run_.enterLevelOne();
        for (const UnbuiltCall& u : unbuilt) ADD_FAILURE() << "reached routine " << u.name << ", which is not built yet";
        for (const LabelFault& f : labelFaults()) ADD_FAILURE() << "label fault in " << f.routine;
        ASSERT_EQ(run_.frames, frame);
    }

    vxtest::SyntheticGame game_ = vxtest::buildSyntheticGame();
    vxtest::GameRun run_{game_};
    std::map<uint64_t, LevelState> states_;
};

// The enemy parked right of the players' entry is revived in view; player 1's shot flies into it
// and kills it: the kill's score (the level's word 0x0101 for definition 0) goes to player 1, the
// kill is counted, and the enemy's death animation takes it off.
TEST_F(WholeGameLevel, TheShotKillsTheEnemyAndPlayerOneScores) {
    runTo(520);
    EXPECT_EQ(states_[420].enemies, 1) << "the parked enemy stands in the view";
    EXPECT_EQ(states_[420].score, 0u);
    EXPECT_EQ(states_[440].shots, 1);
    EXPECT_EQ(states_[440].enemies, 1);
    uint64_t killed = 440;
    while (killed < 520 && states_[killed].score == 0) ++killed;
    ASSERT_LT(killed, 520u) << "the shot never hit the enemy";
    EXPECT_EQ(states_[killed].score, 0x101u);
    EXPECT_EQ(states_[killed].shots, 0) << "the shot ends at its hit";
    EXPECT_EQ(states_[520].enemies, 0) << "the dead enemy's record is free again";
    EXPECT_EQ(states_[520].score, 0x101u) << "one kill, one score";
    EXPECT_EQ(readWord(var(game::vars::kPlayerTallies)), 1) << "player 1's kills";
    EXPECT_EQ(readWord(var(game::vars::kLevelTotals + 4)), 1) << "the level's kills";
}

// Player 1 walks down from where it enters into the exit gate below: it takes exit 0 (to level 2)
// with the exit bonus of the player set-up (500), leaves the level, and with no player left the
// level ends toward level 2, whose index the level end then holds.
TEST_F(WholeGameLevel, TheExitGateTakesPlayerOneOutOfLevelOne) {
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0},
                   {380, false, 1 /* down */}};
    const uint32_t p1 = var(flow::kPlayer1Entity);
    std::map<uint64_t, int16_t> pendingExit;
    std::map<uint64_t, uint16_t> levelIndex;
    run_.onFrame = [&](uint64_t frame) {
        states_[frame] = {0, 0, readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF};
        pendingExit[frame] = static_cast<int16_t>(readWord(var(flow::kPendingExit)));
        levelIndex[frame] = readWord(var(flow::kLevelIndex));
    };
    // The game archive's table of entry addresses: the level start's music set-up must leave it be,
    // or the level end cannot load the front end's music from it.
    std::vector<uint32_t> archiveAtStart, archiveAtEnd;
    auto archiveTable = [] {
        std::vector<uint32_t> t;
        const uint32_t table = readLong(var(game::vars::kPackedArchivePtr));
        for (uint32_t i = 0; i < 29; ++i) t.push_back(readLong(table + 4 * i));
        return t;
    };
    auto levelFrame = run_.onFrame;
    run_.onFrame = [&](uint64_t frame) {
        levelFrame(frame);
        if (frame == 300) archiveAtStart = archiveTable();
        if (frame == 600) archiveAtEnd = archiveTable();
    };
    runTo(600);
    EXPECT_EQ(archiveAtEnd, archiveAtStart);
    EXPECT_EQ(pendingExit[380], -1);
    uint64_t taken = 380;
    while (taken < 600 && pendingExit[taken] < 0 && levelIndex[taken] == 0) ++taken;
    ASSERT_LT(taken, 600u) << "player 1 walked through the gate";
    EXPECT_EQ(pendingExit[taken], 0) << "exit 0 of the level's table";
    EXPECT_EQ(states_[taken - 1].score, 0u);
    EXPECT_EQ(states_[taken].score, 500u) << "the exit bonus";
    EXPECT_EQ(levelIndex[taken], 0) << "the level ends only when no player is left";
    EXPECT_EQ(readByte(p1 + game::vars::kEntityStateFlags) & 0x90, 0x10) << "player 1 left the level";
    EXPECT_EQ(readByte(var(flow::kLevelState)), 1) << "one player gone";
    EXPECT_LE(readWord(p1 + game::vars::kEntityY) + 16, 51 * 16) << "the gate's cells block";
    EXPECT_EQ(levelIndex[600], 1) << "the level end goes on to level 2";
    EXPECT_EQ(pendingExit[600], -1) << "the exit was dealt with";
}

// The killed enemy leaves a pickup worth 7 (the value of its 16 by 16 class) at its feet; player
// 1 walks right to it and down onto it, and collects it into the party's funds.
TEST_F(WholeGameLevel, PlayerOneCollectsThePickupTheEnemyLeaves) {
    run_.script.push_back({480, false, 3 /* right */});
    run_.script.push_back({544, false, 1 /* down */});
    run_.script.push_back({570, false, 0});
    std::map<uint64_t, int> pickups;
    std::map<uint64_t, uint32_t> funds;
    run_.onFrame = [&](uint64_t frame) {
        pickups[frame] = activeRecords(game::vars::kEntityTable, 20, kPickupClass);
        funds[frame] = readLong(var(flow::kPartyFunds));
    };
    runTo(620);
    EXPECT_EQ(pickups[460], 0);
    EXPECT_EQ(pickups[480], 1) << "the kill dropped a pickup";
    EXPECT_EQ(funds[540], 0u);
    EXPECT_EQ(funds[620], 7u) << "the pickup's value";
    EXPECT_EQ(pickups[620], 0) << "the collected pickup is gone";
    EXPECT_EQ(activeRecords(game::vars::kEntityTable, 20), 0);
    EXPECT_EQ(readWord(var(game::vars::kPlayerTallies + 4)), 7) << "player 1's item tally";
    EXPECT_EQ(readWord(var(game::vars::kLevelTotals)), 7) << "the level's total of dropped items";
}

}  // namespace
