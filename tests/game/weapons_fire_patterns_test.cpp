/*
 * Covers the single shot, the emitter, the two spreads and the line burst, mostly by calling the
 * fire routine directly with the contract registers set. The derived fixtures fill the tuning
 * tables with values that differ from table to table, so a wrong table or index shows up in the
 * shot's fields. Power is the index into those tables and is capped in the firer's record before
 * use. Where a routine moves the firer to place its shots, the tests also demand that position,
 * facing and stack are as before, even with a full pool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/game/weapons_fire_fixture.h"

namespace game::weapons::test {
namespace {

// A shot fired by the firer standing at (x, y) facing right lies at (x + 17, y + 29): muzzle
// (12, 22), the firer's foot (8, 12), less the shot's foot (3, 5).
std::pair<int, int> muzzleRight(int x, int y) { return {x + 17, y + 29}; }

class Patterns : public FireTest {
protected:
    std::pair<int, int> at(uint32_t s) const { return {peekWord(s + kEntityX), peekWord(s + kEntityY)}; }
    // Compares with the position and facing from FireTest::SetUp(), so it holds only in tests that
    // do not place the firer elsewhere.
    void expectOwnerUnmoved() {
        EXPECT_EQ(peekWord(kFirer + kEntityX), 200);
        EXPECT_EQ(peekWord(kFirer + kEntityY), 300);
        EXPECT_EQ(peekWord(kFirer + kEntityFacing), kRight);
    }
};

TEST_F(Patterns, SingleShotFliesAtTwoThirdsSpeedAndNeverPierces) {
    // D3 has bit 0 set, yet the shot's flags stay at 1 without 0x40. Energy 9 is the low byte of
    // the power 0x0109.
    contract(6, 0x0109, 8, 0x0003);
    call(entry::kFireSingleShot);
    ASSERT_EQ(liveShots().size(), 1u);
    const uint32_t s = shot(0);
    EXPECT_EQ(a(4), s);
    EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
    EXPECT_EQ(peekWord(s + kEntityRange), 8);
    EXPECT_EQ(peekByte(s + kEntityEnergy), 9);
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
    EXPECT_EQ(peekWord(s + kEntityFrame), 1);
    EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kStraightShotBehaviour);
    EXPECT_EQ(peekLong(s + kEntityGraphicsPtr), 0x00300000u + kSpriteSlot4);
    EXPECT_EQ(at(s), muzzleRight(200, 300));
}

TEST_F(Patterns, SingleShotThroughTheDispatcherEndsAfterTwoThirdsOfTheReach) {
    pokeLong(var(kWeaponDefsPtr), 0x120000);
    pokeWord(0x120000 + kWeaponImpactKind, 0x0005);
    pokeWord(kWeaponRoutineTable, static_cast<uint16_t>(entry::kFireSingleShot - kWeaponRoutineTable));
    pokeWord(kWeaponSoundTable, 0x0012);
    pokeByte(kFirer + kEntityWeaponKind, 1);
    pokeByte(kFirer + kEntityShotSpeed, 6);
    // Range 3 is 48 pixels, which at speed 6 takes 8 frames. The frames are counted before the
    // shot is slowed to 4, so it covers 8 * 4 = 32 pixels, two thirds of the 48.
    pokeByte(kFirer + kEntityShotRange, 3);
    pokeWord(kFirer + kEntityWeaponPower, 4);
    call(entry::kFireWeapon);
    const uint32_t s = shot(0);
    EXPECT_EQ(a(4), s);
    EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
    EXPECT_EQ(peekWord(s + kEntityRange), 8);
    EXPECT_EQ(peekWord(s + kEntityImpactKind), 5);
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 0x12u);
}

class Emitter : public Patterns {
protected:
    void SetUp() override {
        Patterns::SetUp();
        // Thirteen entries, for powers 0 to 12. The low digit of a value is its index and the high
        // digit marks its table: 0x4C can only be the energy at index 12.
        for (uint8_t p = 0; p < 13; ++p) {
            pokeByte(kEmitterShotEnergyTable + p, static_cast<uint8_t>(0x40 + p));
            pokeByte(kEmitterShotDurationTable + p, static_cast<uint8_t>(0x90 + p));
            pokeByte(kEmitterShotSpreadTable + p, 0);  // exponent 3
            pokeByte(kEmitterShotFrameDelayTable + p, static_cast<uint8_t>(0xE0 + p));
        }
        pokeByte(kFirer + kEntityShotRange, 5);
    }
};

TEST_F(Emitter, PowerAboveTwelveIsCappedAndTheEmitterIsSetUpFromIndexTwelve) {
    contract(4, 200, 20, 0x0001, 0x00F0);
    // With exponent 3 a random byte is cut to 0..7 and lowered by 4: 0x07 gives +3 and 0x00 gives
    // -4. The first two bytes shift the start point, the next two the end of the line.
    setRandom({0x07, 0x00, 0x07, 0x00});  // jitter +3, -4; line offsets +3, -4
    call(entry::kFireEmitterShot);
    // The cap is written back to the firer, not just used for the lookup.
    EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), 12);
    const uint32_t s = shot(0);
    ASSERT_EQ(a(4), s);
    EXPECT_EQ(peekByte(s + kEntityEnergy), 0x4C);
    EXPECT_EQ(peekWord(s + kEntityControlMode), 0x9C);
    EXPECT_EQ(peekWord(s + kEntityRouteNumber), 0xEC);
    EXPECT_EQ(peekWord(s + kEntityFrame), 16);
    EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
    EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kLineEmitterShotBehaviour);
    EXPECT_EQ(peekLong(s + kEntityGraphicsPtr), 0x00300000u + kSpriteSlot5);
    const auto [x, y] = muzzleRight(200, 300);
    EXPECT_EQ(at(s), std::make_pair(x + 3, y - 4));
    // Step 4 right over 20 frames: 80 + 3 on x, -4 on y, with exponent 3.
    EXPECT_EQ(peekWord(s + kEntityLineMajor), 83);
    // The minor distance is stored without its sign, -4 as 4. The field is a long, so its low word
    // lies 2 bytes in.
    EXPECT_EQ(peekWord(s + kEntityLineMinor + 2), 4);
}

TEST_F(Emitter, FinalBattleGivesEnergyOneAndAFullPoolPlacesNothing) {
    pokeByte(var(kFinalBattleFlag), 1);
    contract(4, 3, 20, 0);
    call(entry::kFireEmitterShot);
    // The table would give 0x43; the flag replaces the energy alone, and the duration in the next
    // check still comes from index 3.
    EXPECT_EQ(peekByte(shot(0) + kEntityEnergy), 1);
    EXPECT_EQ(peekWord(shot(0) + kEntityControlMode), 0x93);

    resetPools();
    fillShotPool();
    contract(4, 3, 20, 0);
    call(entry::kFireEmitterShot);
    EXPECT_EQ(a(4), kNull);
    // The set-up must be skipped when no record was found; otherwise frame 16 would be written
    // through kNull.
    EXPECT_EQ(peekWord(kNull + kEntityFrame), 0);
}

class Spread : public Patterns {
protected:
    void SetUp() override {
        Patterns::SetUp();
        // Spread A has 17 entries and spread B 16, which matches their caps of 16 and 15. Energies
        // are words, and the 0x01 in the high byte of spread A's must not reach the shot.
        for (uint16_t p = 0; p < 17; ++p) {
            pokeWord(kSpreadAEnergyTable + 2u * p, static_cast<uint16_t>(0x0100 + p));
            pokeByte(kSpreadAPierceTable + p, p >= 16 ? 1 : 0);
            pokeWord(kSpreadAFrameTable + 2u * p, static_cast<uint16_t>(20 + p));
            pokeWord(kFinalBattleSpreadEnergyTable + 2u * p, static_cast<uint16_t>(0x60 + p));
        }
        for (uint16_t p = 0; p < 16; ++p) {
            pokeWord(kSpreadBEnergyTable + 2u * p, static_cast<uint16_t>(0x30 + p));
            pokeByte(kSpreadBPierceTable + p, p == 3 ? 1 : 0);
            pokeWord(kSpreadBFrameTable + 2u * p, static_cast<uint16_t>(40 + p));
        }
    }
    std::vector<std::pair<int, int>> positions() const {
        std::vector<std::pair<int, int>> out;
        for (uint32_t s : liveShots()) out.push_back(at(s));
        return out;
    }
};

TEST_F(Spread, FanShapeFollowsThePower) {
    using P = std::vector<std::pair<int, int>>;
    // The owners are the places the firer is moved to, one for each shot in firing order. Powers
    // 3, 5, 9 and 16 give one, two, three and four shots. Power 0x8000 has to end at 15, so the
    // cap compares without sign; as a negative number it would slip under the limit.
    struct Case { uint32_t routine; uint16_t power, capped; P owners; };
    const Case cases[] = {
        {entry::kFireSpreadB, 3, 3, {{200, 300}}},
        {entry::kFireSpreadB, 5, 5, {{205, 300}, {200, 305}}},
        {entry::kFireSpreadA, 9, 9, {{210, 300}, {210, 320}, {200, 300}}},
        {entry::kFireSpreadA, 20, 16, {{215, 300}, {215, 310}, {215, 320}, {215, 330}}},
        {entry::kFireSpreadB, 0x8000, 15, {{215, 300}, {215, 310}, {215, 320}, {215, 330}}},
    };
    for (const Case& c : cases) {
        resetPools();
        // Four is the largest fan, so clearing four records removes whatever the previous case
        // left behind.
        for (int i = 0; i < 4; ++i) pokeByte(shot(i) + kEntityStateFlags, 0);
        contract(6, c.power, 30, 1);
        const uint32_t stack = a(7);
        call(c.routine);
        P expected;
        for (auto [x, y] : c.owners) expected.push_back(muzzleRight(x, y));
        EXPECT_EQ(positions(), expected) << c.power;
        // 20 becomes 16 for spread A, and 0x8000 becomes 15 for spread B.
        EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), c.capped);
        expectOwnerUnmoved();
        EXPECT_EQ(a(7), stack);
    }
}

TEST_F(Spread, ShotsTakeEnergyPierceAndFrameFromTheVariantsTables) {
    contract(6, 3, 30, 1);
    call(entry::kFireSpreadB);
    const uint32_t s = shot(0);
    EXPECT_EQ(peekByte(s + kEntityEnergy), 0x33);
    // Index 3 is the one entry of spread B's pierce table that is set, and it adds 0x40 to the
    // usual 1.
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 0x41);
    EXPECT_EQ(peekWord(s + kEntityFrame), 2 + 43);  // octant of right + table
    EXPECT_EQ(peekWord(s + kEntitySpeed), 6);
    EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kStraightShotBehaviour);
    // The chosen table's address stays in a game variable after the call, so it can be checked
    // here.
    EXPECT_EQ(peekLong(var(kSpreadFrameTablePtr)), kSpreadBFrameTable);

    resetPools();
    pokeByte(shot(0) + kEntityStateFlags, 0);
    contract(6, 2, 30, 1);  // D3 bit 0 plays no part
    call(entry::kFireSpreadA);
    EXPECT_EQ(peekByte(shot(0) + kEntityBehaviourFlags), 1);
    EXPECT_EQ(peekByte(shot(0) + kEntityEnergy), 0x02);
    EXPECT_EQ(peekWord(shot(0) + kEntityFrame), 2 + 22);

    resetPools();
    pokeByte(shot(0) + kEntityStateFlags, 0);
    // The flag swaps the energy table for one of its own: 0x62 instead of spread B's 0x32.
    pokeByte(var(kFinalBattleFlag), 1);
    contract(6, 2, 30, 0);
    call(entry::kFireSpreadB);
    EXPECT_EQ(peekByte(shot(0) + kEntityEnergy), 0x62);
    EXPECT_EQ(peekLong(var(kSpreadEnergyTablePtr)), kFinalBattleSpreadEnergyTable);
}

TEST_F(Spread, FullPoolStillRestoresTheOwner) {
    fillShotPool();
    // Power 16 asks for four shots, so the firer is due to be moved several times although no shot
    // can be placed.
    contract(6, 16, 30, 0);
    call(entry::kFireSpreadA);
    EXPECT_EQ(a(4), kNull);
    expectOwnerUnmoved();
}

class Burst : public Patterns {
protected:
    // Fills a single power's row across the four burst tables; a test sets just the rows it
    // reaches.
    void table(uint16_t power, uint8_t energy, uint8_t count, uint8_t frame16) {
        pokeByte(kLineBurstEnergyTable + power, energy);
        pokeByte(kLineBurstCountTable + power, count);
        pokeByte(kLineBurstSpreadTable + power, 0);
        pokeByte(kLineBurstFrame16Table + power, frame16);
    }
    std::vector<uint16_t> frames() const {
        std::vector<uint16_t> out;
        for (uint32_t s : liveShots()) out.push_back(peekWord(s + kEntityFrame));
        return out;
    }
};

TEST_F(Burst, FirstShotsByTheFrame16CountTakeFrame16) {
    // The count is one less than the number of shots: 4 gives five, of which the first two take
    // frame 16 and the rest 17. Power 40 is capped to 15 and so reads this row.
    table(15, 0x21, 4, 2);
    table(0, 0x22, 0, 0);
    contract(3, 40, 10, 1);
    call(entry::kFireLineShotBurst);
    EXPECT_EQ(peekWord(kFirer + kEntityWeaponPower), 15);
    EXPECT_EQ(frames(), (std::vector<uint16_t>{16, 16, 17, 17, 17}));
    for (uint32_t s : liveShots()) {
        EXPECT_EQ(peekByte(s + kEntityEnergy), 0x21);
        EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 1);
        EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), entry::kLineShotBehaviour);
        // Line shots keep the full speed from D0.
        EXPECT_EQ(peekWord(s + kEntitySpeed), 3);
    }
    EXPECT_EQ(a(4), shot(4));

    resetPools();
    for (int i = 0; i < 5; ++i) pokeByte(shot(i) + kEntityStateFlags, 0);
    pokeByte(var(kFinalBattleFlag), 1);
    // Power 0 reads the row with count 0, which still fires one shot. Its energy is 1 because of
    // the flag, not the 0x22 in the table.
    contract(3, 0, 10, 0);
    call(entry::kFireLineShotBurst);
    EXPECT_EQ(frames(), (std::vector<uint16_t>{17}));
    EXPECT_EQ(peekByte(shot(0) + kEntityEnergy), 1);
}

TEST_F(Burst, PoolThatRunsFullEndsTheBurstQuietly) {
    // Count 9 asks for ten shots, but just two records are free. The third attempt fails and ends
    // the burst, leaving A4 at kNull while the two shots already made stay complete.
    table(7, 5, 9, 0);
    fillShotPool();
    pokeByte(shot(20) + kEntityStateFlags, 0);
    pokeByte(shot(30) + kEntityStateFlags, 0);
    contract(3, 7, 10, 0);
    const uint32_t stack = a(7);
    call(entry::kFireLineShotBurst);
    EXPECT_EQ(peekLong(shot(20) + kEntityBehaviourPtr), entry::kLineShotBehaviour);
    EXPECT_EQ(peekLong(shot(30) + kEntityBehaviourPtr), entry::kLineShotBehaviour);
    EXPECT_EQ(a(4), kNull);
    // Leaving the loop early must still take everything off the stack and hand back the firer in
    // A6.
    EXPECT_EQ(a(7), stack);
    EXPECT_EQ(a(6), kFirer);
}

}  // namespace
}  // namespace game::weapons::test
