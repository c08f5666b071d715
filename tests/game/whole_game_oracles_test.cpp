// The oracles of every whole-game run, each made to fire by a fault of its kind planted in a fresh
// synthetic game after the boot: the run fails once, naming the fault's kind, frame and address,
// and stops there.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/players/players_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "runtime/ops.h"
#include "runtime/routine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;
using vxtest::OracleKind;

// The runs go through the intro into level 1 on vxtest::kIntoLevelOne (its fire at 330 starts
// the level), then stand.
constexpr uint64_t kLevelStarts = 330;
constexpr uint64_t kOracleRunEnd = 480;

// Called once in every frame of play.
constexpr uint32_t kEveryFrame = flow::entry::kUpdateZoneMusic;
Routine updateZoneMusic = nullptr;

// A routine that leaves `bytes` more on the stack than it found: copies of its return address, so
// that its caller still returns where it should.
template <uint32_t bytes>
void leakStack(uint32_t entryAddress) {
    updateZoneMusic(entryAddress);
    const uint32_t back = readLong(static_cast<uint32_t>(activeStackPointer().value));
    for (uint32_t i = 0; i < bytes; i += 4) pushLong(back);
}

// A loop of ten instructions (longer than a poll) whose exit is never taken.
void endlessLoop(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kEveryFrame) { addqL(1, D(0)); }
    VX_STEP(kEveryFrame + 2) { addqL(1, D(1)); }
    VX_STEP(kEveryFrame + 4) { addqL(1, D(2)); }
    VX_STEP(kEveryFrame + 6) { addqL(1, D(3)); }
    VX_STEP(kEveryFrame + 8) { addqL(1, D(4)); }
    VX_STEP(kEveryFrame + 10) { addqL(1, D(5)); }
    VX_STEP(kEveryFrame + 12) { addqL(1, D(6)); }
    VX_STEP(kEveryFrame + 14) { addqL(1, D(7)); }
    VX_STEP(kEveryFrame + 16) { tstL(D(0)); }
    VX_STEP(kEveryFrame + 18) { VX_JUMP(kEveryFrame); }
    VX_END;
}

class WholeGameOracles : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        run_.script = vxtest::kIntoLevelOne;
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
        ASSERT_TRUE(run_.bootToFrontEnd());
        updateZoneMusic = routineAt(kEveryFrame)->fn;
    }
    void TearDown() override {
        replaceRoutine(kEveryFrame, updateZoneMusic);
        RoutineTest::TearDown();
    }

    void playLevelOne() {
        run_.stopAtFrame = kOracleRunEnd;
        run_.enterLevelOne();
    }

    // The run failed once, with a fault of `kind` in level 1, and stopped there.
    const vxtest::OracleFault& onlyFault(OracleKind kind) {
        static const vxtest::OracleFault none{OracleKind::Logged, 0, 0, "none"};
        EXPECT_EQ(run_.oracles.faults().size(), 1u);
        if (run_.oracles.faults().empty()) return none;
        const vxtest::OracleFault& f = run_.oracles.faults().front();
        EXPECT_EQ(f.kind, kind) << f.what;
        EXPECT_GT(f.frame, kLevelStarts);
        EXPECT_LT(run_.frames, kOracleRunEnd) << "the fault stopped the run";
        EXPECT_EQ(f.frame, run_.frames);
        return f;
    }

    vxtest::SyntheticGame game_ = vxtest::buildSyntheticGame();
    vxtest::GameRun run_{game_};
};

// Player 1's control-mode handler is entered through a table of the image by a return; an entry
// that leads to no instruction, or to no routine at all, is logged where it is reached.
TEST_F(WholeGameOracles, ATableEntryThatLeadsNowhereFailsTheRunWhereItIsReached) {
    namespace players = game::players;
    // An address inside the handler's routine where no instruction starts.
    uint32_t unlabelled = players::entry::kControlModeHandler2 + 2;
    while (labelTable[unlabelled >> 1] != kNoLabel) unlabelled += 2;
    ASSERT_EQ(routineIndexAt(unlabelled), routineIndexAt(players::entry::kControlModeHandler2));
    struct Case {
        uint32_t target;
        const char* logged;
    };
    const Case cases[] = {
        {unlabelled, "entered at an address that is no label"},
        {0x000400, "to 0x000400 reaches no routine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
        ASSERT_TRUE(run_.bootToFrontEnd());
        writeLong(players::kControlModeHandlers + 4 * 2, c.target);  // the joystick in port 1
        EXPECT_NONFATAL_FAILURE(playLevelOne(), "logged fault at frame");
        const vxtest::OracleFault& f = onlyFault(OracleKind::Logged);
        EXPECT_NE(f.what.find(c.logged), std::string::npos) << f.what;
        EXPECT_EQ(routineIndexAt(f.address), routineIndexAt(players::entry::kControlModeHandler2))
            << "named where the table was read";
    }
}

// A routine of every frame leaves four bytes on the stack: the next frame of play starts four
// bytes lower, and the run fails there.
TEST_F(WholeGameOracles, AStackThatCreepsFailsAtTheNextFrameOfPlay) {
    replaceRoutine(kEveryFrame, &leakStack<4>);
    EXPECT_NONFATAL_FAILURE(playLevelOne(), "frame boundary fault at frame");
    const vxtest::OracleFault& f = onlyFault(OracleKind::FrameBoundary);
    EXPECT_EQ(f.address, flow::entry::kFrameLoop);
    ASSERT_GE(run_.boundaries.size(), 2u);
    const vxtest::FrameBoundary& first = run_.boundaries.front();
    const vxtest::FrameBoundary& last = run_.boundaries.back();
    EXPECT_EQ(last.stack, first.stack - 4);
    EXPECT_NE(f.what.find("depth " + std::to_string(last.depth)), std::string::npos) << f.what;
}

// A routine that leaves 4 KB and a long on the stack takes the stack pointer below the game's stack area:
// the run fails at the next instruction, inside the first frame of play, before any boundary.
TEST_F(WholeGameOracles, AStackPointerOutsideTheGamesStackFailsAtOnce) {
    replaceRoutine(kEveryFrame, &leakStack<vxtest::RunOracles::kStackBytes + 4>);
    EXPECT_NONFATAL_FAILURE(playLevelOne(), "stack area fault at frame");
    const vxtest::OracleFault& f = onlyFault(OracleKind::StackArea);
    constexpr uint32_t kBottom = vxtest::RunOracles::kStackTop - vxtest::RunOracles::kStackBytes;
    const uint32_t sp = static_cast<uint32_t>(activeStackPointer().value);
    EXPECT_LT(sp, kBottom);
    EXPECT_GE(sp, kBottom - vxtest::RunOracles::kStackBytes);
    EXPECT_EQ(run_.boundaries.size(), 1u) << "the first frame of play did not end";
    EXPECT_NE(routineAt(f.address), nullptr);
}

// A routine of every frame never leaves its loop: the vertical blanks keep coming, but the game
// never waits again, and the budget ends the run in the loop.
TEST_F(WholeGameOracles, ALoopThatNeverWaitsFailsAsAHang) {
    run_.oracles.hangInstructions = 200'000;  // ten frames' worth, against the default's hundred
    replaceRoutine(kEveryFrame, &endlessLoop);
    EXPECT_NONFATAL_FAILURE(playLevelOne(), "hang fault at frame");
    const vxtest::OracleFault& f = onlyFault(OracleKind::Hang);
    EXPECT_GE(f.address, kEveryFrame);
    EXPECT_LE(f.address, kEveryFrame + 18);
    EXPECT_NE(f.what.find("200000 instructions"), std::string::npos) << f.what;
}

// The same runs pass with nothing planted, and a test that expects a logged line says so.
TEST_F(WholeGameOracles, AnAllowedLineIsNoFault) {
    writeLong(game::players::kControlModeHandlers + 4 * 2, 0x000400);
    run_.oracles.allowLogged("to 0x000400 reaches no routine", "the handler table is planted to lead nowhere");
    playLevelOne();
    EXPECT_TRUE(run_.oracles.faults().empty());
    EXPECT_EQ(run_.frames, kOracleRunEnd);
}

}  // namespace
