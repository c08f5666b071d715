/*
 * Tests an enemy that follows walls by probing the ways ahead and to both sides and then walking,
 * turning, reversing, pausing or firing. The fixture fills the turn and animation tables and fakes
 * the probe, whose answer comes from probeBits and probeCounts; a test sets these, calls act() and
 * reads facing, draw flags and animation. The draw flags carry the follower's memory of walls and
 * pauses from one decision to the next, so several results depend on the flags before the call.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/behaviours_enemy_fixture.h"

namespace game::behaviours::test {
namespace {

// Inverse of kOctantCodes. A code that is no direction also returns 0, the same as octant 0, so
// every entry of the 16-entry tables gets a valid value.
inline uint16_t octantOf(uint16_t code) {
    for (uint16_t o = 0; o < 8; ++o) {
        if (kOctantCodes[o] == code) return o;
    }
    return 0;
}

// A wall follower facing right (side A up, side B down): turn A goes one octant anticlockwise,
// turn B clockwise; the pause animation of octant o is 0x30 + o. The probe answers `probeBits` and
// `probeCounts` (D7 and D6).
class WallFollower : public EnemyTest {
protected:
    // Facing 8 is octant 0, so its pause animation is 0x30. Contact bits of 2 make the follower
    // decide on the call itself without waiting for the rethink timer, which lets most tests check
    // one decision per act().
    void SetUp() override {
        EnemyTest::SetUp();
        useSignDirections();
        giveAnimations();
        for (uint16_t c = 0; c < 16; ++c) {
            const uint16_t o = octantOf(c);
            pokeWord(game::helpers::kTurnTableA + 2u * c, kOctantCodes[(o + 1) % 8]);
            pokeWord(game::helpers::kTurnTableB + 2u * c, kOctantCodes[(o + 7) % 8]);
            pokeByte(game::helpers::kControlBitsTable + c, static_cast<uint8_t>(c));
            pokeByte(game::helpers::kDirectionToOctantTable + c, static_cast<uint8_t>(o));
        }
        for (uint16_t o = 0; o < 8; ++o) pokeByte(kPauseAnimationTable + o, static_cast<uint8_t>(0x30 + o));
        setW(kEntityFacing, 8);
        setW(kEntityAiLevel, 3);
        setThinkDelay(3, 2);
        setW(kEntityReloadPeriod, 9);
        setB(kEntityContactBits, 2);
        fakeRoutine(entry::kNavProbe, [this] {
            Sim68k::D(7).value = static_cast<int32_t>(probeBits);
            Sim68k::D(6).value = static_cast<int32_t>(probeCounts);
        });
        fakeRoutine(entry::kRandomByte, [] { Sim68k::D(0).setWord(0x36); });
    }
    void act(uint32_t address = entry::kWallFollowerBehaviour) { run(address); }
    size_t probes() { return callsOf(entry::kNavProbe).size(); }
    void expectAnimation(uint16_t n) {
        EXPECT_EQ(w(kEntityAnimIndex), n);
        EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), scriptOf(n));
    }
    // Packs the three run lengths as the probe returns them in D6: side A in the top byte, ahead
    // below it, then side B, with the low byte 0. counts(1, 2, 3) is 0x01020300.
    static uint32_t counts(uint8_t a, uint8_t f, uint8_t bSide) {
        return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(f) << 16 | static_cast<uint32_t>(bSide) << 8;
    }
    uint32_t probeBits = 0;
    uint32_t probeCounts = counts(5, 5, 5);
};

// With a wall probe bit set, a think timer of 10 holds ten calls without a probe. The eleventh
// probes, reloads the timer to 10 and leaves behaviour flag 0x10 set.
TEST_F(WallFollower, AgainstAWallItThinksOnTheEleventhCall) {
    setB(kEntityWallProbeBits, 1);
    setB(kEntityThinkTimer, 10);
    for (int i = 0; i < 10; ++i) act();
    EXPECT_EQ(probes(), 0u);
    act();
    EXPECT_EQ(probes(), 1u);
    EXPECT_EQ(b(kEntityThinkTimer), 10);
    EXPECT_EQ(b(kEntityBehaviourFlags) & 0x10, 0x10);
}

// A delay of 2 puts the decisions three calls apart. The eighth call would not be due before the
// tenth, so its probe shows that a contact bit overrides the wait.
TEST_F(WallFollower, WithoutContactItDecidesEveryDelayPlusOneThinkingFrames) {
    setB(kEntityContactBits, 0);
    for (int i = 0; i < 7; ++i) act();
    EXPECT_EQ(probes(), 3u);  // calls 1, 4 and 7
    setB(kEntityContactBits, 4);
    act();
    EXPECT_EQ(probes(), 4u);
}

TEST_F(WallFollower, TheProbeRequestCarriesPositionAndFacing) {
    setW(kEntityX, 80);
    setW(kEntityY, 48);
    setW(kEntitySizeClass, 2);
    setW(kEntityLayer, 3);
    act();
    EXPECT_EQ(peekWord(var(kPathStartX)), 80);
    EXPECT_EQ(peekWord(var(kPathStartY)), 48);
    EXPECT_EQ(peekWord(var(kPathStartSize)), 2);
    EXPECT_EQ(peekWord(var(kPathStartLayer)), 3);
    EXPECT_EQ(peekWord(var(kProbeFacing)), 8);
    EXPECT_EQ(w(kEntityRethinkTimer), 2);
    expectAnimation(16);
}

// The object counts as near at X 31 and no longer at 32. While near, a think restarts the pause
// script even if it is already running, sets draw flags 0x18, skips the probe and holds the
// rethink timer at 6.
TEST_F(WallFollower, NearTheTimedObjectEveryThinkRestartsThePause) {
    pokeWord(var(kTimedObjectTimer), 40);
    pokeLong(var(kTimedObjectPtr), record(30));
    pokeWord(record(30) + kEntityX, 31);
    setW(kEntityRethinkTimer, 6);
    for (int i = 0; i < 2; ++i) {
        setL(kEntityScriptPtr, 0);
        act();
        expectAnimation(0x30);
    }
    EXPECT_EQ(probes(), 0u);
    EXPECT_EQ(b(kEntityDrawFlags), 0x18);
    EXPECT_EQ(w(kEntityRethinkTimer), 6);
    pokeWord(record(30) + kEntityX, 32);
    act();
    EXPECT_EQ(probes(), 1u);
}

// Probe bit 0x40 reports a target ahead. The shot loads the reload timer from the period, 9, and
// clears behaviour flag 0x10. The second call counts it to 8 and neither fires nor turns.
TEST_F(WallFollower, ATargetAheadFiresWhenReloadedAndWalksOn) {
    setB(kEntityWeaponKind, 1);
    probeBits = 0x40;
    act();
    EXPECT_EQ(callsOf(entry::kFireWeapon).size(), 1u);
    EXPECT_EQ(w(kEntityReloadTimer), 9);
    EXPECT_EQ(w(kEntityFacing), 8);
    EXPECT_EQ(b(kEntityBehaviourFlags) & 0x10, 0);
    act();  // reloading: no shot and no turn
    EXPECT_EQ(callsOf(entry::kFireWeapon).size(), 1u);
    EXPECT_EQ(w(kEntityReloadTimer), 8);
    EXPECT_EQ(w(kEntityFacing), 8);
}

// Weapon kind 0 stops the countdown, so a timer of 3 stays at 3. At 0 the shot is still attempted
// and loads 9, and as nothing counts that down, no second attempt follows.
TEST_F(WallFollower, WithoutAWeaponTheReloadIsNotCountedButAShotIsTriedOnce) {
    setW(kEntityReloadTimer, 3);
    act();
    EXPECT_EQ(w(kEntityReloadTimer), 3);
    setW(kEntityReloadTimer, 0);
    probeBits = 0x40;
    act();
    EXPECT_EQ(w(kEntityReloadTimer), 9);
    EXPECT_EQ(callsOf(entry::kFireWeapon).size(), 1u);
}

// Bit 0x20 is a target on side B and 0x80 one on side A; with both set, B wins. In 0x87 all three
// ways are walled as well, yet the target decides and the follower does not reverse. A turn to B
// leaves flag 0x08, a turn to A 0x10.
TEST_F(WallFollower, TargetsOnTheSidesTurnTowardThemSideBFirst) {
    struct Case {
        uint32_t bits;
        uint16_t facing;
        uint8_t drawFlags;
    };
    for (const Case c : {Case{0xA0, 2, 0x08}, Case{0x20, 2, 0x08}, Case{0x80, 1, 0x10}, Case{0x87, 1, 0x10}}) {
        setW(kEntityFacing, 8);
        setB(kEntityDrawFlags, 0);
        probeBits = c.bits;
        act();
        EXPECT_EQ(w(kEntityFacing), c.facing) << c.bits;
        EXPECT_EQ(b(kEntityDrawFlags), c.drawFlags);
    }
}

// In the low probe bits 1 is a wall on side B, 2 ahead and 4 on side A. Draw flag 0x08 remembers a
// wall on B and 0x10 one on A, which is why the same probe bits can give different results after
// different flags.
TEST_F(WallFollower, TheBlockedSidesChooseTheWay) {
    struct Case {
        uint32_t bits;
        uint8_t drawBefore;
        uint16_t facing;
        uint8_t drawAfter;
    };
    const Case cases[] = {
        {0, 0x00, 8, 0x00},     // all free: walk on
        {3, 0x08, 1, 0x10},     // ahead and B: turn A
        {6, 0x10, 2, 0x08},     // ahead and A: turn B
        {7, 0x18, 4, 0x18},     // all three: reverse, memory kept
        {5, 0x18, 8, 0x00},     // a corridor clears the memory
        {1, 0x10, 8, 0x18},     // B alone after a wall on A: walked along
        {4, 0x08, 8, 0x18},     // A alone after a wall on B: walked along
    };
    for (const Case& c : cases) {
        setW(kEntityFacing, 8);
        setB(kEntityDrawFlags, c.drawBefore);
        probeBits = c.bits;
        act();
        EXPECT_EQ(w(kEntityFacing), c.facing) << c.bits;
        EXPECT_EQ(b(kEntityDrawFlags), c.drawAfter) << c.bits;
    }
}

// The rows compare the run lengths of the two open ways. Two runs of at least 4 make a junction
// and pause with 0x38. If only one reaches 4, a follower with a side wall walks on, and one with a
// wall ahead turns to the longer run. If neither does, equal runs continue (ahead blocked: turn B)
// and unequal ones reverse.
TEST_F(WallFollower, RunLengthsDecideAtAWallOnOneSide) {
    struct Case {
        uint32_t bits;
        uint8_t a, f, bSide;
        uint16_t facing;
        uint8_t drawAfter;  // 0x3x: paused at a junction
    };
    const Case cases[] = {
        {1, 3, 4, 0, 8, 0x08},  {1, 4, 4, 0, 8, 0x38},  {1, 4, 3, 0, 8, 0x08},
        {1, 2, 2, 0, 8, 0x08},  {1, 2, 3, 0, 4, 0x08},  {4, 0, 5, 1, 8, 0x10},
        {4, 0, 5, 4, 8, 0x38},  {4, 0, 1, 1, 8, 0x10},  {4, 0, 1, 3, 4, 0x10},
        {2, 4, 0, 3, 1, 0x10},  {2, 4, 0, 4, 8, 0x38},  {2, 3, 0, 4, 2, 0x08},
        {2, 2, 0, 2, 2, 0x08},  {2, 2, 0, 3, 4, 0x00},
    };
    for (const Case& c : cases) {
        setW(kEntityFacing, 8);
        setB(kEntityDrawFlags, 0);
        probeBits = c.bits;
        probeCounts = counts(c.a, c.f, c.bSide);
        act();
        EXPECT_EQ(w(kEntityFacing), c.facing) << c.bits << " " << int(c.a) << int(c.f) << int(c.bSide);
        EXPECT_EQ(b(kEntityDrawFlags), c.drawAfter) << c.bits << " " << int(c.a) << int(c.f) << int(c.bSide);
    }
}

// Flag 0x20 marks the pause as taken, so the same probe answer does not pause twice. The next
// decision turns to side A, facing 1, drops that flag and starts animation 1 + 8 = 9.
TEST_F(WallFollower, AJunctionPausesFirstAndTurnsOnTheNextDecision) {
    probeBits = 2;
    act();
    expectAnimation(0x30);
    EXPECT_EQ(b(kEntityDrawFlags), 0x38);
    EXPECT_EQ(w(kEntityFacing), 8);
    act();
    EXPECT_EQ(w(kEntityFacing), 1);
    EXPECT_EQ(b(kEntityDrawFlags), 0x10);
    expectAnimation(9);
}

// Walking animation 16 is already running, so its script pointer is kept. Ending a pause starts
// animation 5 even when it is already the current one, and clears the draw flags.
TEST_F(WallFollower, WalkKeepsARunningAnimationWhilePausesRestart) {
    setW(kEntityAnimIndex, 16);
    setL(kEntityScriptPtr, 0x4444);
    act();
    EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), 0x4444u);
    setB(kEntityDrawFlags, 0x20);
    act(entry::kEndWallFollowerPause);
    expectAnimation(5);
    EXPECT_EQ(b(kEntityDrawFlags), 0x00);
    setL(kEntityScriptPtr, 0);
    act(entry::kEndWallFollowerPause);
    expectAnimation(5);
}

// The rethink timer of 5 and the missing contact keep a decision away, so the change comes from
// the facing check. The low two bits of 0x36 are 2, giving 1 << 2 = 4, left.
TEST_F(WallFollower, AFacingWithoutDirectionBecomesARandomAxis) {
    setW(kEntityFacing, 0);
    setB(kEntityContactBits, 0);
    setW(kEntityRethinkTimer, 5);
    act();
    EXPECT_EQ(w(kEntityFacing), 1u << (0x36 & 3));
}

// A timer of 0 still counts as cease-fire, so walking animation 16 becomes 16 + 0x40.
TEST_F(WallFollower, CeaseFireRemapsTheWalkingAnimation) {
    pokeWord(var(kCeaseFireTimer), 0);
    act();
    expectAnimation(16 + 0x40);
}

}  // namespace
}  // namespace game::behaviours::test
