/*
 * Checks the chained shot, the powered twin shots and the two placing routines by the memory and
 * registers they leave behind. The fixtures first fill tables, shooter fields or registers with
 * distinct values, so that an expected number shows which source was read. A test then runs an
 * entry point with `call` and reads back the new entity, whose address is expected in A4. Further
 * tests fill the pool beforehand and expect kNull in A4 instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "tests/game/weapons_fire_fixture.h"

namespace game::weapons::test {
namespace {

class Chained : public FireTest {
protected:
    void SetUp() override {
        FireTest::SetUp();
        // Entries 0 to 11 get values that give away their index: index 11 means energy 0x50 + 11 =
        // 0x5B and spacing 20 + 11 = 31.
        for (uint8_t p = 0; p < 12; ++p) {
            pokeByte(kChainedShotEnergyTable + p, static_cast<uint8_t>(0x50 + p));
            pokeByte(kChainedShotFrameTable + p, p);
            pokeByte(kChainedShotSpacingTable + p, static_cast<uint8_t>(20 + p));
        }
    }
};

TEST_F(Chained, PowerTwelveUsesElevenWritesItBackAndStoresTheChainStep) {
    // Power 12 lies one past the last filled entry, so the numbers expected below all come from
    // index 11.
    contract(7, 12, 30, 0x0004);
    setA(4, 0x00C0FFEE);  // left over from the caller
    call(entry::kFireChainedShot);
    EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), 11);
    const uint32_t s = shot(0);
    ASSERT_EQ(a(4), s);
    EXPECT_EQ(peekByte(s + kEntityEnergy), 0x5B);
    EXPECT_EQ(peekWord(s + kEntityFrame), 11 + 31);
    EXPECT_EQ(peekWord(s + kEntitySpeed), 7);
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 0x41);
    EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kChainedShotBehaviour);
    EXPECT_EQ(sword(s + kEntityChainStepX), 31);  // spacing 31, facing right
    EXPECT_EQ(sword(s + kEntityChainStepY), 0);   // over the impact kind
    // The chain step's launch direction is recorded for the stale A4, not for the shot.
    ASSERT_EQ(serviceCalls(4).size(), 2u);
    EXPECT_EQ(serviceCalls(4)[0].a[4], 0x00C0FFEEu);
    EXPECT_EQ(serviceCalls(4)[0].d[0] & 0xFFFF, 31u);
    EXPECT_EQ(serviceCalls(4)[1].a[4], s);
}

TEST_F(Chained, ElevenStaysAndTheFinalBattleGivesEnergyFour) {
    pokeByte(var(kFinalBattleFlag), 1);
    contract(7, 11, 30, 0);
    call(entry::kFireChainedShot);
    EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), 11);
    // Without the flag the table would give 0x5B. The frame stays at 42, as in the test above, so
    // the flag changes the energy and not the frame.
    EXPECT_EQ(peekByte(shot(0) + kEntityEnergy), 4);
    EXPECT_EQ(peekWord(shot(0) + kEntityFrame), 42);
}

TEST_F(Chained, FullPoolPutsTheStepIntoTheNullEntity) {
    fillShotPool();
    // Facing down puts the step into Y instead of X; power 2 gives a spacing of 20 + 2 = 22.
    pokeWord(kFirer + kEntityFacing, kDown);
    contract(7, 2, 30, 0);
    call(entry::kFireChainedShot);
    EXPECT_EQ(a(4), kNull);
    EXPECT_EQ(sword(kNull + kEntityChainStepX), 0);
    EXPECT_EQ(sword(kNull + kEntityChainStepY), 22);
    // The chain step is written through kNull, but the behaviour flags are not: they stay 0 where
    // a real shot has 0x41.
    EXPECT_EQ(peekByte(kNull + kEntityBehaviourFlags), 0);
}

class Twin : public FireTest {
protected:
    void SetUp() override {
        FireTest::SetUp();
        for (uint8_t p = 0; p < 14; ++p) pokeByte(kTwinSpreadEnergyTable + p, static_cast<uint8_t>(0x70 + p));
        // The three frame tables differ in their high digit, so a value read from the wrong one
        // shows at once.
        for (uint8_t i = 0; i < 4; ++i) {
            pokeByte(kTwinSpreadFrameTable + i, static_cast<uint8_t>(0xA0 + i));
            pokeByte(kTwinSpreadNearFrameTable + i, static_cast<uint8_t>(0xB0 + i));
            pokeByte(kTwinSpreadFarFrameTable + i, static_cast<uint8_t>(0xC0 + i));
        }
        setRandom({0x05, 0x0A});
    }
    // `owner` is the position the shot is measured from, not where it stands: {208, 300} means the
    // shot is expected at 225, 329.
    void expectTwinShot(uint32_t s, uint8_t trail, std::pair<int, int> owner, uint16_t speed) {
        EXPECT_EQ(peekWord(s + kEntityFrame), 0xA0 + trail);
        EXPECT_EQ(peekByte(s + kEntityTrailFrameNear), 0xB0 + trail);
        EXPECT_EQ(peekByte(s + kEntityTrailFrameFar), 0xC0 + trail);
        EXPECT_EQ(peekWord(s + kEntityTrailSpacing), 8);
        EXPECT_EQ(peekWord(s + kEntityControlMode), 1);
        EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 0x41);
        EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kTwinSpreadShotBehaviour);
        EXPECT_EQ(peekWord(s + kEntitySpeed), speed);
        EXPECT_EQ(peekWord(s + kEntityX), owner.first + 17);
        EXPECT_EQ(peekWord(s + kEntityY), owner.second + 29);
    }
};

TEST_F(Twin, PowerChoosesOneOrTwoShotsAndTheTrailIndex) {
    struct Case { uint16_t power, capped; uint8_t trail; bool two; };
    // The expected trail equals the power below 4, with a single shot. From 4 on there are two
    // shots and the trail is the capped power less 4, at most 3: 6 gives 2, and 14 is capped to 13
    // and gives 3.
    const Case cases[] = {{3, 3, 3, false}, {4, 4, 0, true}, {6, 6, 2, true}, {7, 7, 3, true}, {14, 13, 3, true}};
    for (const Case& c : cases) {
        resetPools();
        // The checks look for the new shots in the first two slots again, so the state left there
        // by the previous case is cleared.
        pokeByte(shot(0) + kEntityStateFlags, 0);
        pokeByte(shot(1) + kEntityStateFlags, 0);
        // The random values are set anew because every case expects the same speeds.
        setRandom({0x05, 0x0A});
        contract(4, c.power, 30, 1, 0x77);
        call(entry::kFirePoweredTwinSpreadShots);
        EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), c.capped) << c.power;
        EXPECT_EQ(liveShots().size(), c.two ? 2u : 1u) << c.power;
        EXPECT_EQ(peekByte(shot(0) + kEntityEnergy), 0x70 + c.capped);
        if (c.two) {
            // Speeds 9 and 6 are the 4 passed in plus 5 and 2, the low three bits of 0x05 and
            // 0x0A. The first shot is measured from 8 further along X, the second from 8 further
            // along Y.
            expectTwinShot(shot(0), c.trail, {208, 300}, 9);
            expectTwinShot(shot(1), c.trail, {200, 308}, 6);
            EXPECT_EQ(a(4), shot(1));
        } else {
            expectTwinShot(shot(0), c.trail, {200, 300}, 9);
        }
        // The shots are measured from shifted positions, yet the shooter itself must be back at
        // 200, 300 afterwards.
        EXPECT_EQ(peekWord(kFirer + kEntityX), 200);
        EXPECT_EQ(peekWord(kFirer + kEntityY), 300);
        EXPECT_EQ(d(0), 4u);
        // D1 returns as it was passed, 14 in the last case, although the power stored in the
        // shooter is cut to 13.
        EXPECT_EQ(d(1), c.power);
        EXPECT_EQ(d(2), 30u);
        EXPECT_EQ(d(3), 1u);
        EXPECT_EQ(d(4), 0x77u);
    }
}

TEST_F(Twin, FinalBattleEnergyAndAFullPoolLeaveTheShooterInPlace) {
    pokeByte(var(kFinalBattleFlag), 1);
    contract(4, 9, 30, 0);
    call(entry::kFirePoweredTwinSpreadShots);
    EXPECT_EQ(peekByte(shot(0) + kEntityEnergy), 2);
    EXPECT_EQ(peekByte(shot(1) + kEntityEnergy), 2);

    resetPools();
    fillShotPool();
    contract(4, 9, 30, 0);
    call(entry::kFirePoweredTwinSpreadShots);
    EXPECT_EQ(a(4), kNull);
    EXPECT_EQ(peekWord(kFirer + kEntityX), 200);
    EXPECT_EQ(peekWord(kFirer + kEntityY), 300);
}

class Placed : public FireTest {
protected:
    void SetUp() override {
        FireTest::SetUp();
        pokeWord(kFirer + kEntityFrame, 0x0123);
        // The low byte, 9, is the energy expected in the impact part; the 2 in the high byte must
        // not get into it.
        pokeWord(kFirer + kEntityWeaponPower, 0x0209);
        // The tests compare the low words of D6 and D7, 5 and 0xFFFD, which is -3 as a signed
        // word.
        setD(6, 0xAAAA0005);
        setD(7, 0xBBBBFFFD);
        setD(4, 0x0000004E);
    }
    void fillEffectPool() {
        // With 0x80 in the state flags of each slot, the placing routines find no free one and
        // return kNull.
        for (int i = 0; i < kEffectPoolSize; ++i) pokeByte(effect(i) + kEntityStateFlags, 0x80);
    }
};

TEST_F(Placed, ImpactPartStandsOnTheOwnerAndKeepsD6AndD7) {
    call(entry::kPlaceImpactAtOwner);
    const uint32_t e = effect(0);
    ASSERT_EQ(a(4), e);
    EXPECT_EQ(d(6) & 0xFFFF, 5u);
    EXPECT_EQ(d(7) & 0xFFFF, 0xFFFDu);
    // The position is exactly the owner's: the 5 and -3 in D6 and D7 are not added to it.
    EXPECT_EQ(peekWord(e + kEntityX), 200);
    EXPECT_EQ(peekWord(e + kEntityPrevX), 200);
    EXPECT_EQ(peekWord(e + kEntityY), 300);
    EXPECT_EQ(peekWord(e + kEntityPrevY), 300);
    EXPECT_EQ(peekLong(e + kEntityBehaviourPtr), 0u);
    EXPECT_EQ(peekByte(e + kEntityBehaviourFlags), 0x40);
    EXPECT_EQ(peekLong(e + kEntityScriptPtr), kPlacedPartScript);
    EXPECT_EQ(peekByte(e + kEntityStateFlags), 0xC1);
    EXPECT_EQ(peekLong(e + kEntityGraphicsPtr), 0x00300000u + kSpriteSlot4);
    EXPECT_EQ(peekWord(e + kEntitySizeClass), kShotSizeClass);
    EXPECT_EQ(peekByte(e + kEntityColour), 10);
    EXPECT_EQ(peekByte(e + kEntityClass), 1);
    EXPECT_EQ(peekWord(e + kEntityLayer), 2);
    EXPECT_EQ(peekByte(e + kEntityEnergy), 9);
    EXPECT_EQ(peekByte(e + kEntityType), 0x11);
    EXPECT_EQ(peekWord(e + kEntityFrame), 0x0123);
    EXPECT_EQ(a(6), kFirer);

    fillEffectPool();
    setD(6, 5);
    setD(7, 0xFFFFFFFD);
    call(entry::kPlaceImpactAtOwner);
    EXPECT_EQ(a(4), kNull);
    EXPECT_EQ(d(6) & 0xFFFF, 5u);
    EXPECT_EQ(d(7) & 0xFFFF, 0xFFFDu);
    // X is still 0, so the owner's 200 was not stored through kNull.
    EXPECT_EQ(peekWord(kNull + kEntityX), 0);
}

TEST_F(Placed, TrailObjectIsInertWithFrameD4) {
    call(entry::kPlaceEffectAtOwner);
    const uint32_t e = effect(0);
    ASSERT_EQ(a(4), e);
    EXPECT_EQ(peekWord(e + kEntityX), 200);
    EXPECT_EQ(peekWord(e + kEntityPrevY), 300);
    EXPECT_EQ(peekByte(e + kEntityBehaviourFlags), 0);
    EXPECT_EQ(peekLong(e + kEntityScriptPtr), kPlacedPartScript);
    EXPECT_EQ(peekByte(e + kEntityStateFlags), 0xC1);
    // Class, energy and type are 0 here, where the impact part has 1, 9 and 0x11.
    EXPECT_EQ(peekByte(e + kEntityClass), 0);
    EXPECT_EQ(peekByte(e + kEntityEnergy), 0);
    EXPECT_EQ(peekByte(e + kEntityType), 0);
    // The frame is the low word of D4 from SetUp, not the shooter's own 0x0123 that the impact
    // part takes.
    EXPECT_EQ(peekWord(e + kEntityFrame), 0x4E);
    EXPECT_EQ(peekWord(e + kEntityLayer), 2);

    fillEffectPool();
    call(entry::kPlaceEffectAtOwner);
    EXPECT_EQ(a(4), kNull);
    EXPECT_EQ(peekWord(kNull + kEntityFrame), 0);
}

}  // namespace
}  // namespace game::weapons::test
