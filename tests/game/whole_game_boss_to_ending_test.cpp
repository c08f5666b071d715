// The game finished through play: player 1 leaves level 1 by its gate for the last level, takes
// that level's exit 2 into the final battle, shoots the boss down twice through its defeat script,
// and the same run goes on through the ending and the results back to the front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/behaviours/behaviours_vars.h"
#include "game/camera/camera.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/sequences/sequences.h"
#include "game/sequences/sequences_vars.h"
#include "game/update/update_vars.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_common.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/synthetic_scripts.h"

namespace {

using namespace vxtest::whole_game;
namespace seq = game::sequences;

// The two energies differ so that a reading of 6 can only come from the second life's own value,
// not from what was left of the first 10.
constexpr uint8_t kBossFirstEnergy = 10, kBossSecondEnergy = 6;

// The fixture takes a function with the game as its only parameter, so this wrapper binds the
// second energy to it.
void finalBattleGame(vxtest::SyntheticGame& g) { vxtest::leadToTheFinalBattle(g, kBossSecondEnergy); }

using WholeGameBossToEnding = vxtest::WholeGameOf<&finalBattleGame>;

// The frame callback is a state machine that only moves forward, at most one stage a frame. It
// reads the game's variables, adds input to the script and notes when things first happen; the
// checks after the run read those notes.
TEST_F(WholeGameBossToEnding, TheBossShotDownInTheFinalBattleLeadsThroughTheEndingToTheFrontEnd) {
    namespace fe = game::frontend;
    const uint32_t p1 = var(flow::kPlayer1Entity);
    // Into level 1, then down into its gate.
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0}, {380, false, kDown}};
    ASSERT_TRUE(run_.bootToFrontEnd());
    const uint32_t font = var(seq::kTextFontFile);
    // Copied before the game is played, so that the colours on show during the ending can be
    // compared with their starting order.
    const std::vector<uint8_t> flash(emulatedMemory + seq::kEndingPaletteColours, emulatedMemory + seq::kEndingPaletteColours + 96);

    enum Stage { kLevelOne, kBetween, kLastLevel, kBattle, kEnding } stage = kLevelOne;
    // 0 stands for "not seen yet"; each mark is set once and keeps the first frame.
    uint64_t lastLevelAt = 0, battleAt = 0, arenaAt = 0, spinnerAt = 0, endingReadyAt = 0, endingAt = 0, resultsAt = 0;
    uint64_t nextFire = 0;
    bool flagBeforeExit = false, cycled = false, finalPage = false;
    // -1 marks an energy not read yet, since 0 is a value the byte can hold.
    int spinnerEnergy = -1, bossFirstSeen = -1;
    gaugeFills.clear();
    run_.onFrame = [&](uint64_t f) {
        const bool inPlay = readByte(var(flow::kLevelState)) == 0 && (readByte(p1 + vars::kEntityStateFlags) & 0x80) != 0;
        const auto loaded = static_cast<int16_t>(readWord(var(vars::kLoadedLevel)));
        const bool finalBattle = readByte(var(flow::kFinalBattleFlag)) != 0;
        switch (stage) {
        case kLevelOne:
            if (readByte(var(flow::kLevelState)) != 0) stage = kBetween;
            break;
        case kBetween:
            // The tally, the shop and the next level's opening each wait for fire.
            if (loaded == static_cast<int16_t>(vxtest::kFinalBattleLevel) && inPlay) {
                stage = kLastLevel;
                lastLevelAt = f;
                // Lets the first press of the next stage be scheduled on the very next callback
                // instead of waiting out the old 40-frame gap.
                nextFire = f;
            } else if (f >= nextFire) {
                nextFire = f + 40;
                vxtest::press(run_.script, f + 1, true, 0, 4);
            }
            break;
        case kLastLevel:
            // Looks only at the four frames after lastLevelAt, because the flag is expected to
            // rise once the exit is taken. It stands before the stage change so that a flag
            // already up is still noted.
            flagBeforeExit = flagBeforeExit || (finalBattle && f < lastLevelAt + 5);
            // While the flag is up but player 1 is not yet in play, neither branch runs and no
            // more input is added.
            if (finalBattle && inPlay) {
                stage = kBattle;
                battleAt = f;
            } else if (!finalBattle && f >= nextFire) {
                // Its opening waits for fire; then down into its gate.
                nextFire = f + 50;
                vxtest::press(run_.script, f + 1, true, 0, 4);
                vxtest::press(run_.script, f + 10, false, kDown, 30);
            }
            break;
        case kBattle:
            // Runs once, five frames into the battle, and places the boss from player 1's position
            // at that moment.
            if (arenaAt == 0 && f == battleAt + 5) {
                arenaAt = f;
                placeBossRightOf(readWord(p1 + vars::kEntityX), readWord(p1 + vars::kEntityY), kBossFirstEnergy);
                // The routine replaced here is kept in drawGauges so that it can be put back after
                // the run.
                drawGauges = replaceRoutine(game::camera::entry::kDrawBossGauges, &recordGauge);
                // Fire every five frames; the first presses also start the level's opening, and
                // a touch right between them turns player 1 to the boss.
                for (uint64_t t = f + 10; t < f + 900; t += 5) {
                    // Each round holds fire for two frames and lets go for three. The touch right
                    // lasts one frame, from t + 2 to t + 3, and only in the ten rounds from f + 10
                    // to f + 55; the last round starts at f + 895.
                    run_.script.push_back({t, true, 0});
                    run_.script.push_back({t + 2, false, t < f + 60 ? kRight : uint16_t{0}});
                    run_.script.push_back({t + 3, false, 0});
                }
            }
            if (arenaAt != 0) {
                // Looked up again every frame, as the result is negative while the boss has no
                // live record.
                const int n = vxtest::arenaEnemyRecord(0);
                if (n >= 0) {
                    const uint32_t e = vxtest::enemyPoolRecord(n);
                    if (bossFirstSeen < 0) {
                        // The gauge from the boss's revival: before it the panel shows the
                        // final battle's place-holder energy.
                        bossFirstSeen = readByte(e + vars::kEntityEnergy);
                        gaugeFills.clear();
                    }
                    // The spinner is known by the behaviour pointer in the boss's record. Its
                    // energy is read on the first frame it is seen, because the shots go on and
                    // would lower it.
                    if (spinnerAt == 0 && readLong(e + vars::kEntityBehaviourPtr) == be::kBossSpinnerBehaviour) {
                        spinnerAt = f;
                        spinnerEnergy = readByte(e + vars::kEntityEnergy);
                    }
                }
            }
            // Tested before the stage changes, so a flag that rises in the same frame as the
            // ending starts is still noted; this is why the check below allows the two frames to
            // be equal.
            if (endingReadyAt == 0 && readByte(var(flow::kEndingReady)) != 0) endingReadyAt = f;
            if (vxtest::running(seq::entry::kRunEndingSequence)) {
                stage = kEnding;
                endingAt = f;
            }
            break;
        case kEnding: {
            // Bytes 51 to 53 are the three bytes that follow the colour at 48. Finding them at
            // place 48 of the live palette shows that the colours have moved by one.
            if (std::equal(flash.begin() + 51, flash.begin() + 54, emulatedMemory + seq::kEndingPalette + 2 + 48)) cycled = true;
            const uint32_t buffer = readLong(var(vars::kScreenBuffers));
            // Both letters must stand two columns apart in the same frame; finalPage then stays
            // set even after the page is gone.
            if (hasPageGlyph(buffer + seq::kPlaneBytes, font + seq::kFontSetPage, 'Z', vxtest::kEndingPageColumn) &&
                hasPageGlyph(buffer + seq::kPlaneBytes, font + seq::kFontSetPage, 'Y', vxtest::kEndingPageColumn + 2)) {
                finalPage = true;
            }
            // The mark makes this happen once: a single press, 150 frames after the results screen
            // is first seen, to leave it.
            if (resultsAt == 0 && vxtest::running(fe::entry::kShowResultsScreen)) {
                resultsAt = f;
                vxtest::press(run_.script, f + 150, true, 0, 10);
            }
            break;
        }
        }
    };
    frontEndEntered = false;
    const Routine frontEnd = replaceRoutine(fe::entry::kRunFrontEnd, &holdAtFrontEnd);
    // An upper limit for a run that gets stuck; the stages it never reached keep their 0 and fail
    // below.
    run_.stopAtFrame = 6000;
    const std::vector<UnbuiltCall> unbuilt = run_.enterLevelOne();
    // Both routines are put back before the first ASSERT, which could leave the test early and
    // pass the replacements on to later tests.
    replaceRoutine(fe::entry::kRunFrontEnd, frontEnd);
    if (drawGauges != nullptr) replaceRoutine(game::camera::entry::kDrawBossGauges, drawGauges);
    EXPECT_TRUE(unbuilt.empty());
    for (const LabelFault& fault : labelFaults()) ADD_FAILURE() << "label fault in " << fault.routine;

    // The fatal checks follow the order of play, so the first to fail names the stage where the
    // run stopped.
    ASSERT_NE(lastLevelAt, 0u) << "level 1's gate led to the last level, frame " << run_.frames;
    EXPECT_FALSE(flagBeforeExit) << "the last level is no final battle until its exit 2 is taken";
    ASSERT_NE(battleAt, 0u) << "exit 2 of the last level began the final battle";
    EXPECT_EQ(readWord(var(vars::kLoadedLevel)) & 0xFF, vxtest::kFinalBattleLevel);
    EXPECT_EQ(bossFirstSeen, kBossFirstEnergy) << "the boss came to life";
    ASSERT_FALSE(gaugeFills.empty()) << "the final battle's panel draws the boss gauge";
    // The gauge is filled to half the energy: 10 gives 5.
    EXPECT_EQ(gaugeFills.front(), kBossFirstEnergy / 2);
    ASSERT_NE(spinnerAt, 0u) << "the first defeat brought the boss back as the spinner";
    EXPECT_EQ(spinnerEnergy, kBossSecondEnergy) << "with the game data's second energy";
    ASSERT_NE(endingReadyAt, 0u) << "the second defeat let the ending run";
    EXPECT_GT(endingReadyAt, spinnerAt);
    EXPECT_EQ(gaugeFills.back(), 0) << "the gauge fell to nothing";
    ASSERT_NE(endingAt, 0u) << "the ending began";
    EXPECT_GE(endingAt, endingReadyAt);
    EXPECT_TRUE(cycled) << "the flash turned the colours";
    EXPECT_EQ(readWord(var(seq::kEndingCaptionIndex)), 2) << "the figure script's last caption";
    EXPECT_TRUE(finalPage) << "the final page's line";
    ASSERT_NE(resultsAt, 0u) << "the results screen";
    ASSERT_TRUE(frontEndEntered) << "the game returned to its front end, frame " << run_.frames;
    EXPECT_EQ(readByte(var(flow::kFinalBattleFlag)), 0);
    EXPECT_EQ(readByte(var(flow::kEndingReady)), 0);
}

}  // namespace
