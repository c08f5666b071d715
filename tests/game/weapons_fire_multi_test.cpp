/*
 * Runs the fire routines that make several shots, thrown or scripted shots, and shots with a
 * companion, then reads the results back from the shot pool. A test loads the contract registers
 * or the firer's fields, calls one routine and compares the records in pool order, which stands
 * for firing order while the pool fills from slot 0 up. Loops that fire again first reset the
 * cursor and clear the used slots, since stale active records would otherwise be counted. Several
 * tests also pin down what is left in A4 and in the shooter's facing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/weapons_fire_fixture.h"

namespace game::weapons::test {
namespace {

class Multi : public FireTest {
protected:
    std::vector<uint16_t> facings() const {
        std::vector<uint16_t> out;
        for (uint32_t s : liveShots()) out.push_back(peekWord(s + kEntityFacing));
        return out;
    }
    // Octants run clockwise from up, so {7, 5, 3, 1} means up-left, down-left, down-right,
    // up-right.
    static std::vector<uint16_t> directions(std::initializer_list<int> octants) {
        std::vector<uint16_t> out;
        for (int k : octants) out.push_back(kOctantDirection[k]);
        return out;
    }
};

TEST_F(Multi, OddOctantBurstsMakeFourShotsAndLeaveTheShooterAtIndexOne) {
    for (uint32_t routine : {entry::kFireSplittingShotsOddOctants, entry::kFireUncheckedShotsOddOctants}) {
        resetPools();
        // resetPools() rewinds the cursor and the count but leaves the records active, so the four
        // shots of the previous pass are switched off here.
        for (int i = 0; i < 4; ++i) pokeByte(shot(i) + kEntityStateFlags, 0);
        // The routine leaves the facing changed, so the second pass needs it set again.
        pokeWord(kFirer + kEntityFacing, kRight);
        contract(6, 9, 25, 0x0001);
        call(routine);
        EXPECT_EQ(facings(), directions({7, 5, 3, 1}));
        // The last direction fired stays in the shooter; unlike the eight-way routine below, this
        // one does not put the facing back.
        EXPECT_EQ(peekWord(kFirer + kEntityFacing), kOctantDirection[1]);
        const uint32_t behaviour = routine == entry::kFireSplittingShotsOddOctants
                                       ? entry::kSplittingShotBehaviour
                                       : entry::kUncheckedStraightShotBehaviourAlt;
        for (uint32_t s : liveShots()) {
            EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), behaviour);
            EXPECT_EQ(peekWord(s + kEntityFrame), 78);
            EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
            // Two thirds of the speed 6 in D0.
            EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
            EXPECT_EQ(peekByte(s + kEntityEnergy), 9);
            EXPECT_EQ(peekWord(s + kEntityRange), 25);
            EXPECT_EQ(peekByte(s + kEntityColour), 7);  // the shooter's
        }
    }
}

TEST_F(Multi, EightWaysGoFromSevenDownToZeroAndPutTheFacingBack) {
    contract(3, 2, 25, 0x0001);
    call(entry::kFireStraightShotsEightWays);
    EXPECT_EQ(facings(), directions({7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(peekWord(kFirer + kEntityFacing), kRight);
    for (uint32_t s : liveShots()) {
        EXPECT_EQ(peekWord(s + kEntityFrame), 77);
        EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
        EXPECT_EQ(peekWord(s + kEntitySpeed), 2);
        // A fixed colour here, not the shooter's 7.
        EXPECT_EQ(peekByte(s + kEntityColour), 10);
    }
    // A4 comes back with the last shot made, which is the eighth.
    EXPECT_EQ(a(4), shot(7));

    resetPools();
    // With no free record the routine must still run to its end, so that the facing is restored
    // and A4 tells of the failure.
    fillShotPool();
    pokeWord(kFirer + kEntityFacing, kUp);
    contract(3, 2, 25, 0);
    call(entry::kFireStraightShotsEightWays);
    EXPECT_EQ(a(4), kNull);
    EXPECT_EQ(peekWord(kFirer + kEntityFacing), kUp);
}

TEST_F(Multi, FourWayShotsTakeTheSplittingShotsOwnValues) {
    // The splitting shot lives in the same pool as the shots it makes. Slot 40 keeps it clear of
    // the slots from 0 up that the new shots take.
    const uint32_t splitter = shot(40);
    pokeByte(splitter + kEntityStateFlags, 0xC1);
    pokeWord(splitter + kEntitySpeed, 4);
    pokeByte(splitter + kEntityEnergy, 9);
    pokeWord(splitter + kEntityImpactKind, 5);
    pokeByte(splitter + kEntityColour, 13);
    pokeLong(splitter + kEntityMuzzleOffsets, kShotMuzzleOffsets);
    pokeWord(splitter + kEntitySizeClass, kShotSizeClass);
    // A6 names the shot instead of the firer, and contract() is not called: energy, impact kind
    // and colour have to come from the splitter's record.
    setA(6, splitter);
    setD(1, 0x12345600);
    call(entry::kFireFourWayShots);
    std::vector<uint32_t> made = liveShots();
    // Works because liveShots() goes in pool order, which puts slot 40 behind the four new
    // records.
    made.pop_back();  // the splitter itself
    ASSERT_EQ(made.size(), 4u);
    std::vector<uint16_t> dirs;
    for (uint32_t s : made) {
        dirs.push_back(peekWord(s + kEntityFacing));
        EXPECT_EQ(peekWord(s + kEntitySpeed), 3);
        EXPECT_EQ(peekByte(s + kEntityEnergy), 9);
        EXPECT_EQ(peekWord(s + kEntityRange), 4);
        EXPECT_EQ(peekWord(s + kEntityImpactKind), 5);
        EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
        EXPECT_EQ(peekWord(s + kEntityFrame), 39);
        EXPECT_EQ(peekByte(s + kEntityColour), 13);
        EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kStraightShotBehaviour);
    }
    EXPECT_EQ(dirs, directions({0, 2, 4, 6}));
    // The splitter is turned to fire and keeps the last direction.
    EXPECT_EQ(peekWord(splitter + kEntityFacing), kOctantDirection[6]);
}

TEST_F(Multi, LingeringShotKeepsTwiceItsFlightAsImpactKind) {
    contract(6, 9, 30, 0x0003);
    call(entry::kFireLingeringShot);
    const uint32_t s = shot(0);
    // The impact kind 3 passed in D3 is replaced by 2 * 30, so for this shot the field holds a
    // time and not a kind.
    EXPECT_EQ(peekWord(s + kEntityImpactKind), 60);
    EXPECT_EQ(peekWord(s + kEntityRange), 30);
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
    EXPECT_EQ(peekWord(s + kEntityFrame), 69);
    EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kLingeringShotBehaviour);
}

TEST_F(Multi, ScriptedShotsStartIdleWithThreeTimesTheIndexAsFrame) {
    // Flag 0x40 follows from D3: 3 sets it and 0 does not. Flag 0x01, which the straight shots
    // carry, stays clear in both cases.
    struct Case { uint32_t routine, behaviour; uint32_t d3; uint8_t flags; };
    const Case cases[] = {
        {entry::kFireRangedShot, entry::kRangedShotBehaviour, 0, 0x00},
        {entry::kFireHomingShot, entry::kHomingShotBehaviour, 0x0003, 0x40},
    };
    for (const Case& c : cases) {
        resetPools();
        pokeByte(shot(0) + kEntityStateFlags, 0);
        // Octant 5 gives frame 3 * 5 = 15.
        pokeWord(kFirer + kEntityFacing, kOctantDirection[5]);
        contract(6, 9, 30, c.d3);
        call(c.routine);
        const uint32_t s = shot(0);
        EXPECT_EQ(peekWord(s + kEntityFrame), 15);
        EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), c.flags);
        EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), c.behaviour);
        EXPECT_EQ(peekLong(s + kEntityScriptPtr), kScriptedShotScript);
        EXPECT_EQ(peekLong(s + kEntityGraphicsPtr), 0x00300000u + kSpriteSlot18);
        EXPECT_EQ(peekByte(s + kEntityColour), 7);
        EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
    }
}

TEST_F(Multi, ThrownObjectsTurnTheRaisedRangeIntoArcBytes) {
    // The height is range + range / 2 + 1 kept in a byte, and the speed is half of that byte.
    // Range 40 gives 61 and 30; range 7 gives 7 + 3 + 1 = 11 and 5. Range 200 gives 301, which
    // wraps to 45, and the halving comes after the wrap: 22, not 150.
    struct Case { uint32_t routine; uint16_t range; uint8_t height, speed; uint16_t frame; int32_t slot; };
    const Case cases[] = {
        {entry::kThrowArcingBomb, 40, 61, 30, 4, kSpriteSlot15},
        {entry::kThrowArcingBomb, 200, 45, 22, 4, kSpriteSlot15},
        {entry::kThrowArcBurstShot, 7, 11, 5, 36, kSpriteSlot1},
    };
    for (const Case& c : cases) {
        resetPools();
        pokeByte(shot(0) + kEntityStateFlags, 0);
        contract(6, 9, c.range, 0x0001);
        call(c.routine);
        const uint32_t s = shot(0);
        EXPECT_EQ(peekByte(s + kEntityArcHeight), c.height) << c.range;
        EXPECT_EQ(peekByte(s + kEntityArcSpeed), c.speed) << c.range;
        EXPECT_EQ(peekWord(s + kEntityFrame), c.frame);
        EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 0x41);
        EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
        EXPECT_EQ(peekByte(s + kEntityColour), 7);
        EXPECT_EQ(peekLong(s + kEntityGraphicsPtr), 0x00300000u + static_cast<uint32_t>(c.slot));
    }
}

TEST_F(Multi, EightWayBurstFiresFromTheMovedRecordAndPutsItBack) {
    struct Case { uint16_t power; uint8_t energy; };
    for (const Case c : {Case{0, 1}, Case{13, 4}}) {
        resetPools();
        for (int i = 0; i < 8; ++i) pokeByte(shot(i) + kEntityStateFlags, 0);
        pokeWord(kFirer + kEntityWeaponPower, c.power);
        pokeByte(kFirer + kEntityShotRange, 7);
        // This routine is not entered with the contract: the junk in D0 and D2 must not reach the
        // shots, whose range 7 comes from the firer's field.
        setD(0, 0xDEAD);
        setD(2, 0xDEAD);
        call(entry::kFireEightWayBurst);
        ASSERT_EQ(liveShots().size(), 8u);
        for (uint32_t s : liveShots()) {
            EXPECT_EQ(peekByte(s + kEntityEnergy), c.energy);
            EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
            EXPECT_EQ(peekWord(s + kEntityRange), 7);
            EXPECT_EQ(peekWord(s + kEntityImpactKind), 10);
            EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
            EXPECT_EQ(peekWord(s + kEntityFrame), 61);
            EXPECT_EQ(peekWord(s + kEntityCycleStartFrame), 61);
        }
        // Index 7 (up-left) first: muzzle (17, 27) from (198, 304), then two steps of (-3, -3).
        EXPECT_EQ(peekWord(shot(0) + kEntityX), 214);
        EXPECT_EQ(peekWord(shot(0) + kEntityY), 332);
        // The firer's record is moved only for the duration of the burst, so its position and
        // facing must be back afterwards.
        EXPECT_EQ(peekWord(kFirer + kEntityX), 200);
        EXPECT_EQ(peekWord(kFirer + kEntityY), 300);
        EXPECT_EQ(peekWord(kFirer + kEntityFacing), kRight);
    }
}

TEST_F(Multi, EmitterWithEffectFliesItsLineAndLeavesACompanion) {
    pokeWord(kFirer + kEntityRouteNumber, 9);
    contract(4, 0x0205, 20, 0x0003, 0x0000);  // spread exponent 0: no random offset
    call(entry::kFireEmitterShotWithEffect);
    const uint32_t e = shot(0), c = shot(1);
    // The firer's route number ends up in the emitter's control mode, while the emitter's own
    // route number is zero.
    EXPECT_EQ(peekWord(e + kEntityControlMode), 9);
    EXPECT_EQ(peekWord(e + kEntityRouteNumber), 0);
    EXPECT_EQ(peekWord(e + kEntityFrame), 17);
    EXPECT_EQ(peekByte(e + kEntityBehaviourFlags), 1);
    EXPECT_EQ(peekLong(e + kEntityBehaviourPtr), entry::kLineEmitterShotBehaviour);
    EXPECT_EQ(peekWord(e + kEntityX), 217);  // no jitter
    // Step 4 over 20 frames, with nothing added because the spread is off.
    EXPECT_EQ(peekWord(e + kEntityLineMajor), 80);
    EXPECT_EQ(peekWord(e + kEntitySpeed), 4);
    // A4 points at the companion, not at the emitter, so a caller cannot reach the emitter through
    // it.
    ASSERT_EQ(a(4), c);
    EXPECT_EQ(peekWord(c + kEntitySpeed), 0);
    // Without energy and without a behaviour routine the companion has only its script to run.
    EXPECT_EQ(peekByte(c + kEntityEnergy), 0);
    EXPECT_EQ(peekWord(c + kEntityFrame), 22);
    EXPECT_EQ(peekWord(c + kEntityLayer), 4);
    EXPECT_EQ(peekByte(c + kEntityBehaviourFlags), 0);
    EXPECT_EQ(peekLong(c + kEntityBehaviourPtr), 0u);
    EXPECT_EQ(peekLong(c + kEntityScriptPtr), kCompanionScriptA);
    EXPECT_EQ(peekLong(c + kEntityGraphicsPtr), 0x00300000u + kSpriteSlot1);
}

TEST_F(Multi, StraightShotWithEffectLeavesAStandingCompanion) {
    contract(6, 0x0009, 20, 0x0001);
    call(entry::kFireStraightShotWithEffect);
    const uint32_t s = shot(0), c = shot(1);
    // The full speed from D0, without the cut to two thirds.
    EXPECT_EQ(peekWord(s + kEntitySpeed), 6);
    EXPECT_EQ(peekWord(s + kEntityFrame), 42);
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
    EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kStraightShotBehaviour);
    EXPECT_EQ(peekWord(c + kEntitySpeed), 0);
    EXPECT_EQ(sword(c + kEntityStepX), 0);
    EXPECT_EQ(sword(c + kEntityStepY), 0);
    // Here the companion keeps the shot's energy, whereas the emitter's companion has 0.
    EXPECT_EQ(peekByte(c + kEntityEnergy), 9);
    EXPECT_EQ(peekWord(c + kEntityLayer), 4);
    EXPECT_EQ(peekWord(c + kEntityFrame), 22);
    EXPECT_EQ(peekByte(c + kEntityBehaviourFlags), 0);
    EXPECT_EQ(peekLong(c + kEntityScriptPtr), kCompanionScriptB);

    // With one record left the companion is not made and the shot is complete.
    resetPools();
    fillShotPool();
    // The single free record goes to the shot, and then the companion finds none. A4 is therefore
    // kNull although a shot was fired, so a null A4 does not prove that nothing was placed.
    pokeByte(shot(9) + kEntityStateFlags, 0);
    contract(6, 0x0009, 20, 0);
    call(entry::kFireStraightShotWithEffect);
    EXPECT_EQ(a(4), kNull);
    EXPECT_EQ(peekWord(shot(9) + kEntityFrame), 42);
}

}  // namespace
}  // namespace game::weapons::test
