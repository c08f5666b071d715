/*
 * Steps thrown bombs, bursting shots, stationary shots and special weapons frame by frame and
 * checks their path, animation, landing and end. A thrown object starts from a record filled by
 * one helper; each run of its behaviour takes one arc step until the height counter runs out and
 * it lands. A small tile map lets the tests place walls under the probe point, which can lift an
 * object near the end of its arc and so delay the landing. Weapon effects are faked and only
 * counted, so a landing is recognised by its calls, layer and active flag.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/behaviours_shot_fixture.h"

namespace game::behaviours::shot_test {
namespace {

// The map is 20 cells wide and 10 high, each cell 16 pixels square and two bytes long, so it
// covers 320 x 160 pixels.
inline constexpr uint32_t kMap = 0x200000;
inline constexpr uint16_t kRowBytes = 40;  // 20 cells
inline constexpr uint16_t kRows = 10;

class ThrownObjects : public ShotsAndBlocksTest {
protected:
    void SetUp() override {
        ShotsAndBlocksTest::SetUp();
        levelUnderHotspot(1);
        pokeLong(var(kTileMapPtr), kMap);
        pokeWord(var(kMapRowBytes), kRowBytes);
        pokeWord(var(kMapHeight), kRows);
        pokeWord(var(kMapWidth), kRowBytes / 2);
        // Size class 2: 16 x 24, so the probe lies at x + 8, y + 12 - 4.
        pokeWord(kSizeClassExtents + 8, 16);
        // Each size class takes four bytes, width before height, which puts class 2 at offset 8.
        pokeWord(kSizeClassExtents + 10, 24);
        for (uint32_t e : {entry::kSpecialEightWayFire, entry::kFireEightWayBurst, entry::kSpecialEightWayBlast,
                           entry::kDestroyAllEnemies, entry::kPlaySound, entry::kStopSound}) {
            fakeRoutine(e);
        }
    }
    // Places an object at (64, 80), active and on screen. A height of 2 x speed + 1 gives a
    // symmetric arc: speed 8 with height 17 runs through 8 down to -8 and ends on the starting Y.
    // Other pairs put an object straight into a chosen part of its fall.
    void thrown(int16_t stepX, int16_t stepY, uint16_t facing, uint8_t height, uint8_t speed, uint16_t frame) {
        // Bit 7 is the active flag; bit 0 is the one that tests clear to take an object off the
        // screen.
        setB(kEntityStateFlags, 0xC1);
        setW(kEntityX, 64);
        setW(kEntityY, 80);
        setW(kEntityStepX, static_cast<uint16_t>(stepX));
        setW(kEntityStepY, static_cast<uint16_t>(stepY));
        setW(kEntityFacing, facing);
        setB(kEntityArcSpeed, speed);
        setB(kEntityArcHeight, height);
        setW(kEntitySizeClass, 2);
        setW(kEntityFrame, frame);
        setW(kEntityLayer, 0);
        // The timer must start at zero, because the tests read a 1 in it as proof that a wall
        // lifted the object.
        setW(kEntityRethinkTimer, 0);
    }
    // The wall bit goes into the first of the cell's two bytes.
    void wallAt(uint32_t column, uint32_t row) { pokeByte(kMap + row * kRowBytes + 2 * column, 0x08); }
    // Vertical shift of each call, flat step taken out.
    std::vector<int> shifts(uint32_t behaviour, int calls) {
        std::vector<int> out;
        for (int i = 0; i < calls; ++i) {
            // The flat step is added before the run, so that only the arc's own share of the Y
            // movement remains in the result.
            const int before = sw(kEntityY) + sw(kEntityStepY);
            run(behaviour);
            out.push_back(sw(kEntityY) - before);
        }
        return out;
    }
};

TEST_F(ThrownObjects, ASidewaysArcRisesNinePixelsAndLandsOnItsStartY) {
    thrown(3, 0, 8, 17, 8, 10);
    // The shifts equal the speed divided by 3 and cut toward zero: 8, 7 and 6 give 2, then 5, 4
    // and 3 give 1, and 2 to -2 give 0. Three twos and three ones make the nine pixels.
    EXPECT_EQ(shifts(entry::kEightWayBombBehaviour, 17),
              (std::vector<int>{-2, -2, -2, -1, -1, -1, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(sw(kEntityY), 80);
    EXPECT_EQ(sw(kEntityX), 64 + 17 * 3);
    EXPECT_FALSE(active());
    EXPECT_EQ(callsOf(entry::kSpecialEightWayFire).size(), 1u);
    EXPECT_EQ(callsOf(entry::kSpawnEffectC).size(), 1u);
    EXPECT_EQ(w(kEntityLayer), 1);
    EXPECT_EQ(w(kEntityFrame), 10);
}

TEST_F(ThrownObjects, ADownwardThrowShiftsAtMostFivePixels) {
    // Facing is 8 as in the sideways throw, so the different shifts come from the step direction
    // and not from the facing.
    thrown(0, 4, 8, 17, 8, 10);  // facing right: never lifted
    EXPECT_EQ(shifts(entry::kEightWayBombBehaviour, 17),
              (std::vector<int>{-5, -5, -5, -5, -5, -5, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5}));
}

TEST_F(ThrownObjects, AnObjectComingDownOverAWallIsLifted) {
    // Down-left over a wall in the cell of its probe (x + 8, y + 8) in the last steps.
    thrown(0, 0, 6, 3, 1, 4);
    wallAt(4, 5);  // probe (72, 88) -> cell (4, 5)
    // Being lifted undoes the countdown: height goes 3 to 2 and back to 3 and the speed stays 1,
    // so the same arc step is taken again next time.
    run(entry::kArcingBombBehaviour);  // arcHeight 2 after the decrement: lifted, so kept
    EXPECT_EQ(b(kEntityArcHeight), 3);
    EXPECT_EQ(static_cast<int8_t>(b(kEntityArcSpeed)), 1);
    EXPECT_EQ(w(kEntityRethinkTimer), 1);
    EXPECT_EQ(w(kEntityLayer), 4);
    // Not while arcHeight is 3 or more after the decrement, nor facing sideways.
    thrown(0, 0, 6, 4, 1, 4);
    run(entry::kArcingBombBehaviour);
    EXPECT_EQ(b(kEntityArcHeight), 3);
    EXPECT_EQ(static_cast<int8_t>(b(kEntityArcSpeed)), 0);
    thrown(0, 0, 4, 3, 1, 4);
    run(entry::kArcingBombBehaviour);
    EXPECT_EQ(b(kEntityArcHeight), 2);
    EXPECT_EQ(w(kEntityRethinkTimer), 0);
}

TEST_F(ThrownObjects, TheWallProbeReadsNothingOutsideTheMap) {
    // Wall bytes where probes below and above the map would read: right after the map, and, for
    // a probe above the top row (its row wraps to 4095), at the 16-bit offset 4095 x 40 leaves.
    pokeByte(kMap + kRows * kRowBytes, 0x08);
    // 4095 x 40 is 163800, whose low 16 bits are 32728. A probe that cut its offset to a word
    // without a range check would find this wall.
    pokeByte(kMap + ((4095u * kRowBytes) & 0xFFFF), 0x08);
    // With the probe 8 pixels below Y, 152 probes at 160, row 10, just past the last row, and -16
    // probes at -8, above the first.
    for (int16_t y : {static_cast<int16_t>(kRows * 16 - 8), static_cast<int16_t>(-16)}) {
        // Steps and speed are zero, so the object stays put and the probed row follows from the
        // seeded Y. Height 2 drops to 1, within the range where a wall can lift.
        thrown(0, 0, 2, 2, 0, 10);
        setW(kEntityX, 0);
        setW(kEntityY, static_cast<uint16_t>(y));
        run(entry::kEightWayBombBehaviour);
        EXPECT_EQ(w(kEntityRethinkTimer), 0) << y;
    }
    // Inside the map the same probe lifts.
    thrown(0, 0, 2, 2, 0, 10);
    setW(kEntityX, 0);
    // Y is 136, so the probe lands at 144, in row 9, the last one of the map.
    setW(kEntityY, static_cast<uint16_t>(kRows * 16 - 24));
    wallAt(0, kRows - 1);
    run(entry::kEightWayBombBehaviour);
    EXPECT_EQ(w(kEntityRethinkTimer), 1);
}

TEST_F(ThrownObjects, AnObjectFallingBelowTheMapsLastRowLands) {
    // Thrown down from the last row: in its last three steps, the only ones that probe, its
    // probe point (y + 8) lies below the map. Off the map is no wall here, unlike for the other
    // map probes, so it is never lifted and lands after its 17 steps; read as wall, it would be
    // lifted at every step and never come down.
    thrown(0, 4, 2, 17, 8, 10);
    setW(kEntityY, static_cast<uint16_t>(kRows * 16 - 12));
    for (int frame = 0; frame < 17; ++frame) {
        ASSERT_TRUE(active()) << frame;
        run(entry::kEightWayBombBehaviour);
    }
    EXPECT_FALSE(active());
    EXPECT_EQ(w(kEntityRethinkTimer), 0);
    // The arc shifts cancel out over 17 steps, which leaves the flat movement: 148 + 68 = 216.
    EXPECT_EQ(sw(kEntityY), kRows * 16 - 12 + 17 * 4);
    EXPECT_EQ(callsOf(entry::kSpecialEightWayFire).size(), 1u);
}

TEST_F(ThrownObjects, TheArcingBombShowsItsFramesAndEndsOnTheGround) {
    thrown(2, 0, 8, 7, 3, 4);
    std::vector<uint16_t> frames;
    // The limit of 20 keeps a bomb that never ends from hanging the test; ten calls are expected.
    for (int i = 0; i < 20 && active(); ++i) {
        run(entry::kArcingBombBehaviour);
        frames.push_back(w(kEntityFrame));
    }
    // Rising on the odd speeds 3 and 1, falling on -1 and -3, then 8, 9, 10 and gone.
    EXPECT_EQ(frames, (std::vector<uint16_t>{5, 5, 6, 6, 5, 5, 8, 9, 10, 11}));
    EXPECT_FALSE(active());
    // arcHeight 1: one arc step, on the ground at once.
    thrown(2, 0, 8, 1, 0, 4);
    run(entry::kArcingBombBehaviour);
    EXPECT_EQ(w(kEntityFrame), 8);
    EXPECT_EQ(w(kEntityLayer), 4);
    run(entry::kArcingBombBehaviour);
    EXPECT_EQ(w(kEntityLayer), 1);
}

TEST_F(ThrownObjects, TheArcBurstShotBurstsWhereItLandsUnlessItLeftTheScreen) {
    // Height 1 makes the first call the landing one. The burst comes two calls later, with frame
    // 38, and the object lingers for two more calls without firing again.
    thrown(2, 0, 8, 1, 0, 36);
    run(entry::kArcBurstShotBehaviour);
    EXPECT_EQ(w(kEntityFrame), 36);
    run(entry::kArcBurstShotBehaviour);
    EXPECT_EQ(w(kEntityFrame), 37);
    run(entry::kArcBurstShotBehaviour);
    EXPECT_EQ(w(kEntityFrame), 38);
    EXPECT_EQ(callsOf(entry::kFireEightWayBurst).size(), 1u);
    run(entry::kArcBurstShotBehaviour);
    EXPECT_TRUE(active());
    run(entry::kArcBurstShotBehaviour);
    EXPECT_FALSE(active());
    EXPECT_EQ(callsOf(entry::kFireEightWayBurst).size(), 1u);
    thrown(2, 0, 8, 5, 2, 36);
    // Bit 0 is cleared in mid-flight. X staying at 64 shows that the object is removed before it
    // takes its step.
    setB(kEntityStateFlags, 0xC0);
    run(entry::kArcBurstShotBehaviour);
    EXPECT_FALSE(active());
    EXPECT_EQ(sw(kEntityX), 64);
    EXPECT_EQ(callsOf(entry::kFireEightWayBurst).size(), 1u);
}

TEST_F(ThrownObjects, AStationaryShotLivesItsByteRangePlusOne) {
    struct Case {
        uint8_t range;
        int frames;
    };
    // The counts fit a byte that is lowered by one and then tested as signed. 3 passes 2, 1, 0 and
    // ends at -1, four calls; 128 becomes 127 and lasts 129. 129 and 255 are still negative after
    // the first decrement, so they end at once, just like 0.
    for (const Case& c : {Case{0, 1}, Case{129, 1}, Case{255, 1}, Case{128, 129}, Case{3, 4}}) {
        setB(kEntityStateFlags, 0xC1);
        setB(kEntityShotRange, c.range);
        setW(kEntityFrame, 12);
        setW(kEntityImpactKind, 2);
        const size_t before = callsOf(entry::kSpawnEffectC).size();
        int n = 0;
        while (active() && n < 300) {
            run(entry::kStationaryAnimatedShotBehaviour);
            ++n;
            if (active()) {
                // The two frames swap on each call, beginning with 13 on the first.
                EXPECT_EQ(w(kEntityFrame), n % 2 ? 13 : 12);
            }
        }
        EXPECT_EQ(n, c.frames) << int{c.range};
        EXPECT_EQ(callsOf(entry::kSpawnEffectC).size(), before + 1);
    }
}

// Adds nothing to its base; it only groups the special weapons under their own suite name.
class SpecialObjects : public ThrownObjects {};

TEST_F(SpecialObjects, TheSmartBombLandsSoundsAndDetonates) {
    for (bool drawn : {true, false}) {
        thrown(0, 0, 8, 13, 6, 80);
        // A value other than 15 tells a flash restarted by the detonation from one left running.
        pokeByte(var(kScreenFlashTimer), 7);  // a flash already running
        const size_t sounds = callsOf(entry::kPlaySound).size();
        const size_t kills = callsOf(entry::kDestroyAllEnemies).size();
        int frame = 0;
        while (active() && frame < 100) {
            ++frame;
            // Call 33 is the one that detonates. Taking the bomb off screen just before it leaves
            // the landing and the sound as in the drawn run.
            if (frame == 33 && !drawn) setB(kEntityStateFlags, 0x80);
            run(entry::kSmartBombBehaviour);
            if (frame == 13) {
                // Seven frames cycle, one per call: call 6 shows 86, call 7 is back at 80 and call
                // 13 shows 86 again.
                EXPECT_EQ(w(kEntityFrame), 86);  // 80..86 cycling: the thirteenth step
            }
            if (frame == 14) {
                EXPECT_EQ(w(kEntityFrame), 89);
                EXPECT_EQ(w(kEntityLayer), 1);
                EXPECT_EQ(callsOf(entry::kPlaySound).size(), sounds);
            }
            // The sound starts one call after the landing frame 89 appears, not together with it.
            if (frame == 15) {
                ASSERT_EQ(callsOf(entry::kPlaySound).size(), sounds + 1);
                EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1] & 0xFFFF, 82u);
            }
        }
        // Thirteen arc steps are followed by twenty calls on the ground, whether or not the bomb
        // is drawn at the end.
        EXPECT_EQ(frame, 13 + 20);
        ASSERT_FALSE(callsOf(entry::kStopSound).empty());
        EXPECT_EQ(callsOf(entry::kStopSound).back().d[1] & 0xFFFF, 82u);
        EXPECT_EQ(callsOf(entry::kDestroyAllEnemies).size(), kills + (drawn ? 1 : 0));
        EXPECT_EQ(peekByte(var(kScreenFlashTimer)), drawn ? 15 : 7);
    }
    // Two bombs ran but only one effect was spawned, so the one off screen ended without it.
    EXPECT_EQ(callsOf(entry::kSpawnEffectC).size(), 1u);
}

TEST_F(SpecialObjects, TheBlastObjectLandsInItsTenthFrame) {
    thrown(6, 0, 8, 9, 4, 44);
    int frame = 0;
    while (active() && frame < 50) {
        ++frame;
        run(entry::kBlastSpecialBehaviour);
        if (frame == 8) {
            EXPECT_EQ(w(kEntityFrame), 44);
        }
    }
    // Height 9 uses up nine arc steps, and one further call ends the object.
    EXPECT_EQ(frame, 10);
    EXPECT_EQ(callsOf(entry::kSpecialEightWayBlast).size(), 1u);
    EXPECT_EQ(w(kEntityLayer), 1);
}

TEST_F(SpecialObjects, ABlastShotWaitsArcsLandsAndFliesEightyFrames) {
    eightWayVelocity();
    thrown(10, 0, 8, 1, 0, 71);
    // The timer holds the shot back for five calls. Call 6 is its only arc step, and from call 7
    // on it flies.
    setW(kEntityRethinkTimer, 5);
    setW(kBlastDriftX, 0);
    // The Y drift of 10 accounts for the ten pixels downward, as the shot's own Y step is zero.
    setW(kBlastDriftY, 10);
    std::vector<uint16_t> frames;
    int frame = 0;
    while (active() && frame < 200) {
        ++frame;
        run(entry::kBlastShotBehaviour);
        if (frame <= 8) frames.push_back(w(kEntityFrame));
        if (frame == 7) {
            EXPECT_EQ(sw(kEntityStepX), 3);  // landed: speed 3 in its own direction
            EXPECT_EQ(sw(kEntityX), 64 + 10 + 3);
            EXPECT_EQ(sw(kEntityY), 80 + 10);
        }
    }
    EXPECT_EQ(frames, (std::vector<uint16_t>{72, 73, 74, 75, 76, 71, 72, 73}));
    // Five waiting calls and one arc step come before the 80 flying calls; the landing call
    // already counts as the first of them.
    EXPECT_EQ(frame, 6 + 80);
    EXPECT_EQ(sw(kEntityX), 64 + 10 + 3 * 80);
}

TEST_F(SpecialObjects, ALiftedBlastShotWaitsOnceMoreAndArcsAgain) {
    eightWayVelocity();
    for (bool wall : {false, true}) {
        // The first arc step probes at x 72, in column 4. After moving 16 pixels left the next
        // probe is at 56, in column 3, so the wall lifts the shot just once.
        thrown(-16, 0, 6, 1, 0, 71);
        setW(kEntityRethinkTimer, 5);
        setW(kBlastDriftX, 0);
        setW(kBlastDriftY, 0);
        if (wall) wallAt(4, 5);  // under the probe of the first arc step only
        int landed = 0;
        for (int frame = 1; frame <= 12 && landed == 0; ++frame) {
            run(entry::kBlastShotBehaviour);
            // The height counter, read as a signed byte, falls below zero on the call that lands.
            if (static_cast<int8_t>(b(kEntityArcHeight)) < 0) landed = frame;
        }
        // Without a wall the landing is call 7, after five waits and one arc step. The lift sets
        // the timer to 1, which costs one more wait and one repeated arc step, hence 9.
        EXPECT_EQ(landed, wall ? 9 : 7) << wall;
        // Clears cell (4, 5) again: five rows of 40 bytes plus four cells of two.
        pokeByte(kMap + 5 * kRowBytes + 8, 0);
    }
}

TEST_F(SpecialObjects, TheStationarySpecialVanishesInEffectA) {
    for (int life : {0, 2}) {
        setB(kEntityStateFlags, 0xC1);
        setW(kStationaryLife, static_cast<uint16_t>(life));
        int n = 0;
        while (active() && n < 10) {
            run(entry::kTimedStationaryShotBehaviour);
            ++n;
        }
        // The call that takes the life below zero is the one that removes the shot, so a life of 0
        // still lasts one call and 2 lasts three.
        EXPECT_EQ(n, life + 1);
    }
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtHotspot).size(), 2u);
}

}  // namespace
}  // namespace game::behaviours::shot_test
