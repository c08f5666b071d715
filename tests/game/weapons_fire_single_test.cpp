/*
 * Calls the weapon routines by address on simulated 68k memory and checks the shot record,
 * registers and flags they leave behind. A test pokes the firer's fields and the tables, sets the
 * inputs with contract() or setD(), calls one entry point, then finds the new shot through A4,
 * which holds kNull when the pool is full. Memory persists between calls within a test, so loops
 * reset the pools and free slot 0 before they expect shot(0) again. The later fixtures build on
 * Single and add the tables for the capped emitter, the eight-way fire and the animation chosen by
 * facing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/weapons_fire_fixture.h"

namespace game::weapons::test {
namespace {

// Gives the frame table of the unchecked straight shot one distinct value per octant, 0xC0 + k. A
// firer facing right, index 2, must therefore produce frame 0xC2, and a wrong index shows up in
// the frame itself.
class Single : public FireTest {
protected:
    void SetUp() override {
        FireTest::SetUp();
        for (uint8_t k = 0; k < 8; ++k) pokeByte(kUncheckedStraightShotFrameTable + k, static_cast<uint8_t>(0xC0 + k));
        pokeByte(kFirer + kEntityShotRange, 0);
    }
    // Scans the whole null record, because a routine that goes on writing through A4 after a
    // failed spawn could touch a field at any offset.
    bool nullIsClear() const {
        for (int32_t i = 0; i < kEntityRecordSize; ++i) {
            if (peekByte(kNull + static_cast<uint32_t>(i)) != 0) return false;
        }
        return true;
    }
};

// One routine and the shot it must produce from the common inputs. Speed and range are the final
// values in the record, not the inputs: the twin spread row keeps the given speed 6 where the
// others end with 4, and the slow animated row ends with range 0 instead of 30.
struct ShotCase {
    const char* name;
    uint32_t routine;
    int32_t slot;
    uint16_t speed, range;
    uint32_t behaviour;
    uint16_t frame, cycleStart;
    uint8_t flags;  // with an impact kind whose bit 0 is set
    uint8_t colour;
};

// Contract: speed 6, range 30, impact kind 1; the firer faces right (index 2) in colour 7.
const ShotCase kShots[] = {
    {"animated 61", entry::kFireAnimatedShotFrame61, kSpriteSlot1, 4, 30, entry::kAnimatedShotBehaviour, 61, 61, 0x41, 10},
    {"animated 147", entry::kFireAnimatedShotFrame147, kSpriteSlot4, 4, 30, entry::kAnimatedShotBehaviour, 147, 147, 0x41, 10},
    {"animated 32", entry::kFireAnimatedShotFrame32, kSpriteSlot1, 4, 30, entry::kAnimatedShotBehaviour, 32, 32, 0x41, 7},
    {"animated 65", entry::kFireAnimatedShotFrame65, kSpriteSlot1, 4, 30, entry::kAnimatedShotBehaviour, 65, 65, 0x01, 10},
    {"straight 60", entry::kFireStraightShotFrame60, kSpriteSlot1, 4, 30, entry::kStraightShotBehaviour, 60, 0, 0x01, 10},
    {"stationary", entry::kPlaceStationaryAnimatedShot, kSpriteSlot1, 4, 30, entry::kStationaryAnimatedShotBehaviour, 12, 0, 0x01, 10},
    {"twin spread", entry::kFireTwinSpreadShot, kSpriteSlot4, 6, 30, entry::kTwinSpreadShotBehaviour, 5, 0, 0x41, 10},
    {"slow animated 61", entry::kFireSlowAnimatedShotFrame61, kSpriteSlot1, 4, 0, entry::kAnimatedShotBehaviour, 61, 61, 0x41, 10},
    {"cycling", entry::kFireCyclingFrameShot, kSpriteSlot4, 4, 30, entry::kCyclingFrameShotBehaviour, 143, 143, 0x01, 10},
    {"unchecked straight", entry::kFireUncheckedStraightShot, kSpriteSlot42, 4, 30, entry::kUncheckedStraightShotBehaviour, 0xC2, 0, 0x41, 15},
    {"unchecked cycling", entry::kFireUncheckedCyclingFrameShot, kSpriteSlot1, 4, 30, entry::kUncheckedCyclingFrameShotBehaviour, 44, 44, 0x01, 10},
    {"unchecked homing", entry::kFireUncheckedHomingShot, kSpriteSlot18, 4, 30, entry::kUncheckedHomingShotBehaviour, 6, 0, 0x40, 10},
    {"tinted 96", entry::kFireTintedAnimatedShotFrame96, kSpriteSlot1, 4, 30, entry::kAnimatedShotBehaviour, 96, 96, 0x41, 7},
    {"tinted 32", entry::kFireTintedAnimatedShotFrame32, kSpriteSlot1, 4, 30, entry::kAnimatedShotBehaviour, 32, 32, 0x41, 7},
    {"animated 151", entry::kFireAnimatedShotFrame151, kSpriteSlot4, 4, 30, entry::kAnimatedShotBehaviour, 151, 151, 0x41, 10},
};

TEST_F(Single, EachRoutineMakesItsShot) {
    for (const ShotCase& c : kShots) {
        resetPools();
        // Zero state flags mark slot 0 as free, so the next spawn takes it and A4 can be compared
        // with shot(0).
        pokeByte(shot(0) + kEntityStateFlags, 0);
        // A stale value that matches no expected colour. Rows that expect 7 pass only if the
        // routine stores the firer's colour here before using it.
        pokeByte(var(kShooterColour), 0x3C);
        // Power 0x0109 has a non-zero high byte to show that the shot's energy is the low byte
        // alone, 9.
        contract(6, 0x0109, 30, 0x0001);
        call(c.routine);
        const uint32_t s = shot(0);
        ASSERT_EQ(a(4), s) << c.name;
        // The pointer read from a sprite slot is 0x00300000 plus the slot's own number, so this
        // value tells which slot the routine used.
        EXPECT_EQ(peekLong(s + kEntityGraphicsPtr), 0x00300000u + static_cast<uint32_t>(c.slot)) << c.name;
        EXPECT_EQ(peekWord(s + kEntitySpeed), c.speed) << c.name;
        EXPECT_EQ(peekWord(s + kEntityRange), c.range) << c.name;
        EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), c.behaviour) << c.name;
        EXPECT_EQ(peekWord(s + kEntityFrame), c.frame) << c.name;
        EXPECT_EQ(peekWord(s + kEntityCycleStartFrame), c.cycleStart) << c.name;
        EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), c.flags) << c.name;
        EXPECT_EQ(peekByte(s + kEntityColour), c.colour) << c.name;
        EXPECT_EQ(peekByte(s + kEntityEnergy), 9) << c.name;
        EXPECT_EQ(a(6), kFirer) << c.name;
    }
}

// Compares every byte of the two records, so a difference in a field no other test names would
// still fail. Both runs start from reset pools and use the same slot, which keeps position and
// leftovers equal.
TEST_F(Single, TintedAndPlainFrame32ShotsAreIdentical) {
    std::vector<uint8_t> first;
    for (uint32_t routine : {entry::kFireAnimatedShotFrame32, entry::kFireTintedAnimatedShotFrame32}) {
        resetPools();
        pokeByte(shot(0) + kEntityStateFlags, 0);
        contract(6, 3, 30, 0);
        call(routine);
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; i < kEntityRecordSize; ++i) bytes.push_back(peekByte(shot(0) + static_cast<uint32_t>(i)));
        // The first pass stores its bytes as the reference; the second pass is the one that
        // compares.
        if (first.empty()) first = bytes; else EXPECT_EQ(bytes, first);
    }
}

// The pools are not reset between the three calls, so the shots land in slots 0, 1 and 2 in that
// order.
TEST_F(Single, ExtrasOfTheTwinSpreadStationaryAndScriptedShots) {
    contract(6, 3, 30, 0);
    call(entry::kFireTwinSpreadShot);
    EXPECT_EQ(peekByte(shot(0) + kEntityTrailFrameNear), 6);
    EXPECT_EQ(peekByte(shot(0) + kEntityTrailFrameFar), 7);
    EXPECT_EQ(peekWord(shot(0) + kEntityTrailSpacing), 4);

    // The stationary shot must carry the firer's own range byte; 0x93 replaces the 0 from SetUp so
    // that a copy can be told from a cleared field.
    pokeByte(kFirer + kEntityShotRange, 0x93);
    contract(6, 3, 30, 0);
    call(entry::kPlaceStationaryAnimatedShot);
    EXPECT_EQ(peekByte(shot(1) + kEntityShotRange), 0x93);

    pokeWord(kFirer + kEntityFacing, kOctantDirection[7]);
    contract(6, 3, 30, 0);
    call(entry::kFireUncheckedHomingShot);
    // The homing frame is three per octant: index 7 gives 21 here, as index 2 gives 6 in the table
    // of shots.
    EXPECT_EQ(peekWord(shot(2) + kEntityFrame), 21);
    // Impact kind 0 leaves the flags at 0, where the odd kind in the table of shots gives 0x40.
    EXPECT_EQ(peekByte(shot(2) + kEntityBehaviourFlags), 0);
    EXPECT_EQ(peekLong(shot(2) + kEntityScriptPtr), kScriptedShotScript);
}

// With no free slot A4 points at the null entity, and a routine must skip its own field writes.
// The null record is not cleared between routines, so the first name reported is the one that
// wrote to it.
TEST_F(Single, FullPoolLeavesTheNullEntityClear) {
    fillShotPool();
    for (const ShotCase& c : kShots) {
        contract(6, 3, 30, 1);
        call(c.routine);
        EXPECT_EQ(a(4), kNull) << c.name;
        EXPECT_TRUE(nullIsClear()) << c.name;
    }
}

// Fills the four power-indexed tables for powers 0 to 12 with a different base for each table, so
// a result names both its table and its index. Power 12 gives energy 0x2C, duration 0x3C and frame
// delay 0xFC; the spread stays 0 to keep the line straight.
class UncheckedEmitter : public Single {
protected:
    void SetUp() override {
        Single::SetUp();
        for (uint8_t p = 0; p < 13; ++p) {
            pokeByte(kUncheckedEmitterEnergyTable + p, static_cast<uint8_t>(0x20 + p));
            pokeByte(kUncheckedEmitterDurationTable + p, static_cast<uint8_t>(0x30 + p));
            pokeByte(kUncheckedEmitterSpreadTable + p, 0);
            pokeByte(kUncheckedEmitterFrameDelayTable + p, static_cast<uint8_t>(0xF0 + p));
        }
        pokeByte(var(kFinalBattleFlag), 1);  // read by the other emitter only
    }
};

TEST_F(UncheckedEmitter, PowerIsCappedAtTwelveAndTheTablesSetTheEmitter) {
    // 0x8000 would be negative in a signed comparison and slip under the cap, so it checks that
    // the power is treated as unsigned. 12 is the highest value that must pass unchanged.
    for (uint16_t power : {uint16_t{13}, uint16_t{200}, uint16_t{0x8000}, uint16_t{12}}) {
        resetPools();
        pokeByte(shot(0) + kEntityStateFlags, 0);
        contract(4, power, 20, 1);
        setRandom({0x04, 0x04, 0x04, 0x04});  // no jitter, no line offset
        call(entry::kFireUncheckedEmitterShot);
        // The cap is written back to the firer's own record, not just used as the table index.
        EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), 12) << power;
        const uint32_t s = shot(0);
        EXPECT_EQ(peekByte(s + kEntityEnergy), 0x2C) << power;
        EXPECT_EQ(peekWord(s + kEntityControlMode), 0x3C);
        // The delay byte 0xFC must be widened with zeros; sign extension would give 0xFFFC.
        EXPECT_EQ(peekWord(s + kEntityRouteNumber), 0xFC);
        EXPECT_EQ(peekWord(s + kEntityFrame), 16);
        // Impact kind 1 does not add 0x40 here, unlike in many of the single shots.
        EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
        EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
        EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kUncheckedLineEmitterShotBehaviour);
        // Speed 4 over range 20, straight to the right, makes a line of 80 steps.
        EXPECT_EQ(peekWord(s + kEntityLineMajor), 80);
    }
    // The cap comes before the spawn can fail: power 40 still becomes 12 on the firer although no
    // shot is made.
    fillShotPool();
    contract(4, 40, 20, 0);
    call(entry::kFireUncheckedEmitterShot);
    EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), 12);
    EXPECT_EQ(a(4), kNull);
}

// The shot takes the owner's position as it is, for the previous position too, and has neither
// speed nor behaviour routine. Its frame comes from D4 and its energy from the low byte of the
// owner's power, 0x17 out of 0x0317.
TEST_F(Single, StaticShotStandsOnTheOwnerAndMarksTheGridBuilder) {
    pokeWord(kFirer + kEntityWeaponPower, 0x0317);
    // A bit that is already set must survive: 0x04 becomes 0x06 because the routine adds its own
    // bit and does not overwrite the byte.
    pokeByte(var(kStaticShotsPlaced), 0x04);
    setD(4, 15);
    setA(0, 0x00A0A0A0);
    setA(3, 0x00B0B0B0);
    // Distinct patterns in the registers reveal any that the routine fails to preserve for its
    // caller.
    for (int n = 2; n < 4; ++n) setD(n, 0x11111111u * static_cast<uint32_t>(n));
    setD(5, 0x55555555);
    setD(6, 0x66666666);
    call(entry::kPlaceStaticShotAtOwner);
    const uint32_t s = shot(0);
    ASSERT_EQ(a(4), s);
    EXPECT_EQ(peekByte(var(kStaticShotsPlaced)), 0x06);
    EXPECT_EQ(peekWord(s + kEntityX), 200);
    EXPECT_EQ(peekWord(s + kEntityPrevX), 200);
    EXPECT_EQ(peekWord(s + kEntityY), 300);
    EXPECT_EQ(peekWord(s + kEntityPrevY), 300);
    EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), 0u);
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 0x40);
    EXPECT_EQ(peekLong(s + kEntityScriptPtr), kStaticShotScript);
    EXPECT_EQ(peekByte(s + kEntityStateFlags), 0xC1);
    EXPECT_EQ(peekLong(s + kEntityGraphicsPtr), 0x00300000u + kSpriteSlot30);
    EXPECT_EQ(peekByte(s + kEntityClass), 9);
    EXPECT_EQ(peekWord(s + kEntityLayer), 2);
    EXPECT_EQ(peekByte(s + kEntityEnergy), 0x17);
    EXPECT_EQ(peekWord(s + kEntityFrame), 15);
    EXPECT_EQ(peekByte(s + kEntityType), 0x11);
    EXPECT_EQ(peekByte(s + kEntityColour), 12);
    EXPECT_EQ(peekByte(s + kEntitySide), 0);
    EXPECT_EQ(peekWord(s + kEntityFacing), 0);
    EXPECT_EQ(peekWord(s + kEntitySpeed), 0);
    EXPECT_EQ(a(0), 0x00A0A0A0u);
    EXPECT_EQ(a(3), 0x00B0B0B0u);
    EXPECT_EQ(a(6), kFirer);
    EXPECT_EQ(d(2), 0x22222222u);
    EXPECT_EQ(d(3), 0x33333333u);
    EXPECT_EQ(d(4), 15u);
    EXPECT_EQ(d(5), 0x55555555u);
    EXPECT_EQ(d(6), 0x66666666u);

    // When the pool is full the routine reports it through N and A4, and the placed bits stay at
    // 0x04, so no shot is recorded that does not exist.
    fillShotPool();
    pokeByte(var(kStaticShotsPlaced), 0x04);
    call(entry::kPlaceStaticShotAtOwner);
    EXPECT_EQ(a(4), kNull);
    EXPECT_TRUE(flagN());
    EXPECT_EQ(peekByte(var(kStaticShotsPlaced)), 0x04);
}

// Inputs are the frame in D4, the range in D2 and the impact kind in D3. Unlike a spawn at the
// muzzle, no muzzle offset is added, and the shot gets the muzzle table for placed shots.
TEST_F(Single, ShotAtOwnerTakesTheExactPositionAndThePlacedMuzzleTable) {
    setD(4, 0x21);
    setD(2, 44);
    setD(3, 6);
    call(entry::kSpawnShotAtOwner);
    const uint32_t s = shot(0);
    ASSERT_EQ(a(4), s);
    // The routine hands the spawn position back in D0 and D1. On a full pool D0 is -1 instead, so
    // the caller must test for failure before using it as an x coordinate.
    EXPECT_EQ(d(0), 200u);
    EXPECT_EQ(d(1), 300u);
    EXPECT_EQ(peekWord(s + kEntityX), 200);
    EXPECT_EQ(peekWord(s + kEntityY), 300);
    EXPECT_EQ(peekWord(s + kEntityPrevX), 200);
    EXPECT_EQ(peekWord(s + kEntityPrevY), 300);
    EXPECT_EQ(peekWord(s + kEntityFrame), 0x21);
    EXPECT_EQ(peekByte(s + kEntityEnergy), 250);
    EXPECT_EQ(peekWord(s + kEntitySpeed), 5);
    EXPECT_EQ(sword(s + kEntityStepX), 5);
    EXPECT_EQ(peekWord(s + kEntityRange), 44);
    EXPECT_EQ(peekWord(s + kEntityImpactKind), 6);
    EXPECT_EQ(peekLong(s + kEntityMuzzleOffsets), kPlacedShotMuzzleOffsets);
    EXPECT_EQ(peekLong(s + kEntityScriptPtr), kStaticShotScript);
    EXPECT_EQ(peekByte(s + kEntityColour), 15);
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 0);
    EXPECT_EQ(peekLong(s + kEntityGraphicsPtr), 0x00300000u + kSpriteSlot42);

    fillShotPool();
    call(entry::kSpawnShotAtOwner);
    EXPECT_EQ(a(4), kNull);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_TRUE(flagN());
    EXPECT_TRUE(nullIsClear());
}

// Replaces the weapon's fire routine with a recorder, so the tests see the facing and power in
// force at the moment of each shot. The firer starts with power 2 while the set power is 6, which
// tells the temporary value from the restored one.
class EightAtSetPower : public Single {
protected:
    void SetUp() override {
        Single::SetUp();
        pokeLong(var(kWeaponDefsPtr), 0x120000);
        // Routine table entries are 16-bit offsets from the table's own start, and weapon kind 1
        // uses the first entry.
        pokeWord(kWeaponRoutineTable, static_cast<uint16_t>(entry::kFireSingleShot - kWeaponRoutineTable));
        pokeWord(kWeaponSoundTable, 0x0033);
        fakeRoutine(entry::kFireSingleShot, [this] {
            facings_.push_back(peekWord(kFirer + kEntityFacing));
            powers_.push_back(peekWord(kFirer + kEntityWeaponPower));
            // Spoils the layer on purpose: the 2 expected afterwards can only be there if the
            // caller puts it back after firing.
            Sim68k::writeWord(kFirer + kEntityLayer, 9);
        });
        pokeWord(var(kEightWayRefirePower), 6);
        pokeWord(kFirer + kEntityWeaponPower, 2);
        pokeLong(kFirer + kEntityMuzzleOffsets, 0x00123456);
        pokeWord(kFirer + kEntityFacing, kOctantDirection[5]);  // down-left
    }
    std::vector<uint16_t> facings_, powers_;
};

TEST_F(EightAtSetPower, FiresFromItsOwnFacingRoundTheEightAndPutsItBack) {
    pokeByte(kFirer + kEntityWeaponKind, 1);
    call(entry::kFireWeaponEightWaysAtSetPower);
    std::vector<uint16_t> expected;
    // The round starts at the firer's own octant, 5, and wraps from 7 to 0, so eight shots cover
    // all directions once.
    for (int k : {5, 6, 7, 0, 1, 2, 3, 4}) expected.push_back(kOctantDirection[k]);
    EXPECT_EQ(facings_, expected);
    EXPECT_EQ(powers_, std::vector<uint16_t>(8, 6));
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 8u);
    EXPECT_EQ(peekWord(kFirer + kEntityFacing), kOctantDirection[5]);
    EXPECT_EQ(peekWord(kFirer + kEntityLayer), 2);
    EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), 2);
    // The muzzle table pointer is the one field here that is not put back: 0x00123456 is gone
    // after the call.
    EXPECT_EQ(peekLong(kFirer + kEntityMuzzleOffsets), kShotMuzzleOffsets);
}

TEST_F(EightAtSetPower, NoWeaponFiresNothingButStillSetsTheMuzzleTable) {
    pokeByte(kFirer + kEntityWeaponKind, 0);
    call(entry::kFireWeaponEightWaysAtSetPower);
    EXPECT_TRUE(facings_.empty());
    EXPECT_TRUE(callsOf(entry::kPlaySound).empty());
    EXPECT_EQ(peekWord(kFirer + kEntityFacing), kOctantDirection[5]);
    EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), 2);
    EXPECT_EQ(peekLong(kFirer + kEntityMuzzleOffsets), kShotMuzzleOffsets);
}

// Sets up two lookups: direction code to animation number, then number to script offset. Right
// gives 3, the word at 2 * 3 in the animation table is 0x0040, and the script starts at the table
// plus 0x40. The other codes hold 0xFFFF, meaning no animation.
class AnimationForFacing : public Single {
protected:
    static constexpr uint32_t kAnimNumbers = 0x983F2;
    static constexpr uint32_t kAnimTable = 0x123000;
    void SetUp() override {
        Single::SetUp();
        for (uint32_t code = 0; code < 16; ++code) pokeWord(kAnimNumbers + 2 * code, 0xFFFF);
        pokeWord(kAnimNumbers + 2 * kRight, 3);
        pokeWord(kAnimTable + 6, 0x0040);
        pokeWord(kFirer + kEntityAnimIndex, 1);
        pokeLong(kFirer + kEntityScriptPtr, 0x00AAAAAA);
        setA(0, 0x00ABCDEF);
        setD(1, 0x01234567);
    }
};

TEST_F(AnimationForFacing, RestartsTheFacingsAnimationEachCall) {
    pokeLong(kFirer + kEntityAnimTablePtr, kAnimTable);
    call(entry::kPlayAnimationForFacing);
    EXPECT_EQ(peekWord(kFirer + kEntityAnimIndex), 3);
    EXPECT_EQ(peekWord(kFirer + kEntityPrevAnimIndex), 1);
    EXPECT_EQ(peekLong(kFirer + kEntityScriptPtr), kAnimTable + 0x40);
    EXPECT_EQ(d(0), 3u);
    EXPECT_EQ(a(0), 0x00ABCDEFu);
    EXPECT_EQ(d(1), 0x01234567u);
    // Clears the script while the index is already 3. The second call must load it again rather
    // than skip an unchanged animation, and the previous index then becomes 3 as well.
    pokeLong(kFirer + kEntityScriptPtr, 0);
    call(entry::kPlayAnimationForFacing);
    EXPECT_EQ(peekWord(kFirer + kEntityPrevAnimIndex), 3);
    EXPECT_EQ(peekLong(kFirer + kEntityScriptPtr), kAnimTable + 0x40);
}

// D0 returns the looked-up number even when nothing is stored: 3 with a null table pointer, 0xFFFF
// in the low word for a facing without an animation. In both cases the index and the script keep
// their old values.
TEST_F(AnimationForFacing, NoAnimationOrNoTableChangesNothing) {
    pokeLong(kFirer + kEntityAnimTablePtr, 0);
    call(entry::kPlayAnimationForFacing);
    EXPECT_EQ(d(0), 3u);
    EXPECT_EQ(peekWord(kFirer + kEntityAnimIndex), 1);
    EXPECT_EQ(peekLong(kFirer + kEntityScriptPtr), 0x00AAAAAAu);

    pokeLong(kFirer + kEntityAnimTablePtr, kAnimTable);
    pokeWord(kFirer + kEntityFacing, kUp);
    call(entry::kPlayAnimationForFacing);
    EXPECT_EQ(d(0) & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(peekWord(kFirer + kEntityAnimIndex), 1);
    EXPECT_EQ(peekLong(kFirer + kEntityScriptPtr), 0x00AAAAAAu);
}

}  // namespace
}  // namespace game::weapons::test
