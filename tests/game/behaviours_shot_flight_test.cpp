/*
 * Flies single shots through their behaviours and checks movement, range countdown, frame cycling,
 * aiming and the way each flight ends. A test seeds a shot with freshShot, adds the fields its
 * behaviour needs, and then calls the behaviour once per frame, either a fixed number of times or
 * through flyToEnd until bit 7 of the state flags clears. Fields set by a test have to follow
 * freshShot, which overwrites position, step, range and impact kind. Line shots have their own
 * set-up, as they move by an error term instead of the step fields.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/behaviours_shot_fixture.h"

namespace game::behaviours::shot_test {
namespace {

class ShotFlight : public ShotsAndBlocksTest {
protected:
    // A fresh shot as spawnShot leaves it: active, drawable, drawn; impact kind 2 (effect C).
    void freshShot(int16_t stepX, int16_t stepY, int16_t range) {
        // Bit 7 is active and bit 0 is drawn; clearing bit 0 gives the 0xC0 that the tests use for
        // a shot that is off screen.
        setB(kEntityStateFlags, 0xC1);
        setW(kEntityX, 100);
        setW(kEntityY, 200);
        setW(kEntityStepX, static_cast<uint16_t>(stepX));
        setW(kEntityStepY, static_cast<uint16_t>(stepY));
        setW(kEntityRange, static_cast<uint16_t>(range));
        setW(kEntityImpactKind, 2);
    }
    // Calls until the shot is no longer active; returns the number of calls.
    int flyToEnd(uint32_t behaviour, int limit = 300) {
        // The ending call is counted too. The limit keeps a shot that fails to end from hanging
        // the test; -1 then matches no expected count.
        for (int n = 1; n <= limit; ++n) {
            run(behaviour);
            if (!active()) return n;
        }
        return -1;
    }
};

TEST_F(ShotFlight, AnUndrawnShotIsRemovedWithoutMovingOrEffect) {
    for (uint32_t behaviour : {entry::kStraightShotBehaviour, entry::kRangedShotBehaviour,
                               entry::kHomingShotBehaviour, entry::kSlowRangedShotBehaviour,
                               entry::kAnimatedShotBehaviour, entry::kCyclingFrameShotBehaviour,
                               entry::kLingeringShotBehaviour, entry::kSplittingShotBehaviour,
                               entry::kLineShotBehaviour}) {
        freshShot(3, -2, 50);
        setB(kEntityStateFlags, 0xC0);
        // Frame and cycle start are equal, so a behaviour that animated before its drawn check
        // would show up as frame 62.
        setW(kEntityFrame, 61);
        setW(kEntityCycleStartFrame, 61);
        run(behaviour);
        // Only the active bit is cleared: 0xC0 becomes 0x40.
        EXPECT_EQ(b(kEntityStateFlags), 0x40) << std::hex << behaviour;
        EXPECT_EQ(w(kEntityX), 100);
        EXPECT_EQ(w(kEntityY), 200);
        EXPECT_EQ(w(kEntityRange), 50);
        EXPECT_EQ(w(kEntityFrame), 61);
    }
    EXPECT_EQ(effects(), 0u);
}

TEST_F(ShotFlight, OneStepShotsMoveRangePlusOneTimesAndEndInTheirImpact) {
    struct Case {
        uint32_t behaviour;
        bool drawnNeeded;
    };
    for (const Case& c : {Case{entry::kStraightShotBehaviour, true}, Case{entry::kUncheckedStraightShotBehaviour, false},
                          Case{entry::kUncheckedStraightShotBehaviourAlt, false}}) {
        for (int range : {0, 3}) {
            const size_t before = callsOf(entry::kSpawnEffectC).size();
            freshShot(3, -2, static_cast<int16_t>(range));
            if (!c.drawnNeeded) setB(kEntityStateFlags, 0xC0);  // flies on wherever it is
            // The shot moves first and ends when the range turns negative. Range 3 goes 2, 1, 0,
            // -1 in four calls, leaving the shot at 112, 192; range 0 still gives one move, to
            // 103, 198.
            EXPECT_EQ(flyToEnd(c.behaviour), range + 1) << std::hex << c.behaviour;
            EXPECT_EQ(w(kEntityX), 100 + 3 * (range + 1));
            EXPECT_EQ(w(kEntityY), 200 - 2 * (range + 1));
            EXPECT_EQ(sw(kEntityRange), -1);
            // With the active bit masked off, the remaining flags must be just as they were
            // seeded.
            EXPECT_EQ(b(kEntityStateFlags) & 0x7F, c.drawnNeeded ? 0x41 : 0x40);
            ASSERT_EQ(callsOf(entry::kSpawnEffectC).size(), before + 1);
            EXPECT_EQ(callsOf(entry::kSpawnEffectC).back().a[6], record(kShot));
        }
    }
}

TEST_F(ShotFlight, ScriptMovedShotsCountTheirRangeWithoutMoving) {
    struct Case {
        uint32_t behaviour;
        int16_t range;
        int calls;
    };
    // The ranged shot loses 2 a call and ends below 0: 1 goes to -1 in one call, 2 to 0 and -2 in
    // two, 5 to 3, 1 and -1 in three. The slow one loses 1 a call, so a range of 4 lasts five
    // calls.
    for (const Case& c : {Case{entry::kRangedShotBehaviour, 1, 1}, Case{entry::kRangedShotBehaviour, 2, 2},
                          Case{entry::kRangedShotBehaviour, 5, 3}, Case{entry::kSlowRangedShotBehaviour, 0, 1},
                          Case{entry::kSlowRangedShotBehaviour, 4, 5}}) {
        freshShot(5, 5, c.range);
        EXPECT_EQ(flyToEnd(c.behaviour), c.calls) << std::hex << c.behaviour << " " << c.range;
        EXPECT_EQ(w(kEntityX), 100);
        EXPECT_EQ(w(kEntityY), 200);
    }
}

TEST_F(ShotFlight, AnimatedAndCyclingShotsWrapOnlyAtTheirLimit) {
    struct Case {
        uint32_t behaviour;
        uint16_t start;  // frame and cycleStartFrame
        uint16_t frames[6];
    };
    // The first two cycles are four frames long and return to the seeded start, as 64 goes to 61.
    // The last returns from 51 to 44 although its start field holds 49.
    for (const Case& c : {Case{entry::kAnimatedShotBehaviour, 61, {62, 63, 64, 61, 62, 63}},
                          Case{entry::kCyclingFrameShotBehaviour, 143, {144, 145, 146, 143, 144, 145}},
                          Case{entry::kUncheckedCyclingFrameShotBehaviour, 49, {50, 51, 44, 45, 46, 47}}}) {
        // A range of 100 outlasts the calls, so the flight cannot end in the middle of a cycle.
        freshShot(1, 0, 100);
        setW(kEntityFrame, c.start);
        setW(kEntityCycleStartFrame, c.start);
        for (uint16_t f : c.frames) {
            run(c.behaviour);
            EXPECT_EQ(w(kEntityFrame), f) << std::hex << c.behaviour;
        }
    }
    // A frame past the cycle never comes back to it.
    freshShot(1, 0, 100);
    setW(kEntityCycleStartFrame, 61);
    // The wrap is tied to the exact frame after the cycle, 65 for a start of 61. From 66 the count
    // just goes on, and five calls give 71.
    setW(kEntityFrame, 66);
    for (int i = 0; i < 5; ++i) run(entry::kAnimatedShotBehaviour);
    EXPECT_EQ(w(kEntityFrame), 71);
}

TEST_F(ShotFlight, HomingShotsAimAtTheTargetOrKeepTheirFacing) {
    eightWayVelocity();
    // Direction code 10 (down-right): octant index 3, frame byte 20, so frame 21.
    pokeByte(kHomingDirectionOctants + 10, 3);
    pokeByte(kHomingOctantFrames + 3, 20);
    // The unchecked behaviour reads tables of its own. Different values there, giving frame 31,
    // show which pair was used.
    pokeByte(kUncheckedHomingDirectionOctants + 10, 5);
    pokeByte(kUncheckedHomingOctantFrames + 5, 30);
    struct Case {
        uint32_t behaviour;
        int16_t target;
        uint16_t facing, frame;
        int16_t stepX, stepY;
    };
    // Code 10 is a diagonal, so speed 4 is scaled to (3 * 4 + 1) >> 2 = 3 on both axes. A target
    // of -1 keeps facing 4, which is straight left at the full speed, and leaves frame 7 alone.
    for (const Case& c : {Case{entry::kHomingShotBehaviour, 10, 10, 21, 3, 3},
                          Case{entry::kUncheckedHomingShotBehaviour, 10, 10, 31, 3, 3},
                          Case{entry::kHomingShotBehaviour, -1, 4, 7, -4, 0}}) {
        fakeRoutine(entry::kChooseEnemyTarget, [t = c.target] { Sim68k::D(0).setWord(static_cast<uint16_t>(t)); });
        freshShot(0, 0, 5);
        setW(kEntitySpeed, 4);
        setW(kEntityFacing, 4);
        setW(kEntityFrame, 7);
        run(c.behaviour);
        EXPECT_EQ(w(kEntityFacing), c.facing) << std::hex << c.behaviour;
        EXPECT_EQ(w(kEntityFrame), c.frame);
        EXPECT_EQ(sw(kEntityStepX), c.stepX);
        EXPECT_EQ(sw(kEntityStepY), c.stepY);
        EXPECT_EQ(w(kEntityRange), 3);
        EXPECT_EQ(w(kEntityX), 100);  // the script moves it
    }
    // Out of range: ended without a new aim.
    const size_t aims = callsOf(entry::kChooseEnemyTarget).size();
    // A range of 1 drops to -1, and that is tested before the target is chosen, so the number of
    // target choices must not grow.
    freshShot(0, 0, 1);
    run(entry::kHomingShotBehaviour);
    EXPECT_FALSE(active());
    EXPECT_EQ(callsOf(entry::kChooseEnemyTarget).size(), aims);
    EXPECT_EQ(callsOf(entry::kSpawnEffectC).size(), 1u);
}

TEST_F(ShotFlight, ALingeringShotStaysItsLingerFramesThenEnds) {
    levelUnderHotspot(1);
    freshShot(2, 0, 3);
    // The layer has to equal the level under the hotspot for the shot to linger; here both are 1.
    setW(kEntityLayer, 1);
    setW(kEntityFrame, 69);
    // This has to come after freshShot, whose impact kind of 2 would otherwise stand in the place
    // of the selector.
    setW(kShotLingerFrames, 6);  // also its impact selector: 6 = effect H
    // Frames: the range runs out in the third call, five more calls linger, the ninth ends it.
    const uint16_t frames[] = {70, 71, 72, 73, 74, 75, 76, 73};
    int calls = 0;
    // The frame counts up through flight and linger alike, then goes from 76 back to 73. The range
    // reaches 0 in the third call and -5 in the eighth.
    for (uint16_t f : frames) {
        run(entry::kLingeringShotBehaviour);
        ++calls;
        EXPECT_TRUE(active()) << calls;
        EXPECT_EQ(w(kEntityFrame), f) << calls;
    }
    EXPECT_EQ(w(kEntityX), 104);  // moved while the range was positive only
    EXPECT_EQ(flyToEnd(entry::kLingeringShotBehaviour), 1);
    // The linger ends once the range has gone as far below 0 as there are linger frames, here at
    // -6.
    EXPECT_EQ(sw(kEntityRange), -6);
    EXPECT_EQ(callsOf(entry::kSpawnEffectH).size(), 1u);
    // The level is looked up once, when the range reaches 0, and not again during the linger.
    EXPECT_EQ(callsOf(entry::kTileAttrAtHotspot).size(), 1u);

    // Over another level, or with no linger frames, it ends where its range runs out.
    for (int linger : {6, 0}) {
        freshShot(2, 0, 2);
        setW(kEntityLayer, linger == 0 ? 1 : 0);
        setW(kShotLingerFrames, static_cast<uint16_t>(linger));
        EXPECT_EQ(flyToEnd(entry::kLingeringShotBehaviour), 2) << linger;
        EXPECT_EQ(w(kEntityX), 102);
    }
}

TEST_F(ShotFlight, ASplittingShotFiresFourWaysAndLeavesItsImpact) {
    // The fake spoils A6 on purpose. The behaviour has to restore it, which run checks, or the
    // rest of its ending would work on the wrong record.
    fakeRoutine(entry::kFireFourWayShots, [] { Sim68k::A(6).value = 0x1234; });
    freshShot(0, 4, 0);
    run(entry::kSplittingShotBehaviour);
    ASSERT_EQ(callsOf(entry::kFireFourWayShots).size(), 1u);
    EXPECT_EQ(callsOf(entry::kFireFourWayShots)[0].a[6], record(kShot));
    EXPECT_EQ(w(kEntityY), 204);
    EXPECT_FALSE(active());
    EXPECT_EQ(callsOf(entry::kSpawnEffectC).size(), 1u);
}

class LineFlight : public ShotFlight {
protected:
    // A line from (x, y) of the given lengths; x steps +1, y steps `yStep` (1 or 0xfff).
    void line(uint16_t x, uint16_t y, uint16_t major, uint16_t minor, uint32_t yStep, uint16_t speed) {
        // The step of 7, 7 is a decoy: a line shot that used the ordinary step would land far from
        // the expected points.
        freshShot(7, 7, 100);
        setW(kEntityX, x);
        setW(kEntityY, y);
        setW(kShotLineMajor, major);
        setL(kShotLineMinor, minor);
        // A step packs x in the high word and y in the low word, so 0x10000 is one pixel right and
        // 1 is one pixel down.
        setL(kShotLineMajorStep, 0x10000);
        setL(kShotLineMinorStep, yStep);
        // Starting at half the major length centres the minor steps. Each sub-step adds the minor
        // length, and only a sum above the major length moves the minor axis and takes the major
        // length off again.
        setL(kShotLineError, major / 2u);
        setW(kEntitySpeed, speed);
    }
};

TEST_F(LineFlight, StepsAlongTheMajorAxisAndTheMinorOnErrorOverflow) {
    line(10, 20, 4, 2, 1, 0);
    // The error starts at 2. Adding 2 gives 4, which is not above 4, so y stays at 20; the next
    // sum is 6, so y becomes 21 and the error falls back to 2. The pair then repeats.
    const uint16_t ys[] = {20, 21, 21, 22};
    for (int i = 0; i < 4; ++i) {
        run(entry::kLineShotBehaviour);
        EXPECT_EQ(w(kEntityX), 11 + i);
        EXPECT_EQ(w(kEntityY), ys[i]) << i;
    }
    EXPECT_EQ(sw(kEntityStepX), 7);  // the line leaves the step alone
    // speed 3: four sub-steps a frame.
    line(10, 20, 4, 2, 1, 3);
    run(entry::kUncheckedLineShotBehaviour);
    EXPECT_EQ(w(kEntityX), 14);
    EXPECT_EQ(w(kEntityY), 22);
    // Four additions of 2 and two subtractions of 4 bring the error back to its starting value.
    EXPECT_EQ(l(kShotLineError), 2u + 4 * 2 - 2 * 4);
    // A zero-length line still takes its major step.
    line(10, 20, 0, 0, 1, 0);
    run(entry::kLineShotBehaviour);
    EXPECT_EQ(w(kEntityX), 11);
}

TEST_F(LineFlight, CrossingZeroWrapsTo4095) {
    // Coordinates are kept to 12 bits, so adding 0xFFF acts as -1. In two sub-steps x goes 4095,
    // 0, 1 and y goes 0, 4095, 4094.
    line(0xFFF, 0, 8, 8, 0xFFF, 1);  // x from 4095 on; y steps -1 each sub-step
    run(entry::kLineShotBehaviour);
    EXPECT_EQ(w(kEntityX), 1);
    EXPECT_EQ(w(kEntityY), 4094);
    line(5, 1, 2, 2, 0xFFF, 1);
    // This replaces the step to the right that line has just stored, so it has to follow that
    // call. Now x goes 5, 4, 3 while y goes 1, 0, 4095.
    setL(kShotLineMajorStep, 0xFFF0000);
    run(entry::kLineShotBehaviour);
    EXPECT_EQ(w(kEntityX), 3);
    EXPECT_EQ(w(kEntityY), 4095);
}

}  // namespace
}  // namespace game::behaviours::shot_test
