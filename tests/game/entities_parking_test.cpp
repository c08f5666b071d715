/*
 * Checks how enemies outside a window round the camera are packed into the parked list, brought
 * back when the window reaches them, and killed by group in either form. SetUp places the list,
 * the enemy definitions and the camera; park() and enemy() then build one record of each kind. A
 * parked record counts as free when its first long, X and Y, is zero, and most of the edge cases
 * follow from that. The stored list count is only a hint in some routines and a limit in others,
 * so tests set it apart from the real contents.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/entities_fixture.h"

namespace game::entities::test {
namespace {

constexpr uint32_t kList = 0x140000;
constexpr uint32_t kDefs = 0x150000;

class Parking : public EntitiesTest {
protected:
    void SetUp() override {
        EntitiesTest::SetUp();
        pokeLong(var(kParkedListPtr), kList);
        pokeLong(var(kEnemyDefsPtr), kDefs);
        pokeWord(var(kCameraX), 1000);
        pokeWord(var(kCameraY), 2000);
    }
    static uint32_t parked(int n) { return kList + static_cast<uint32_t>(n * kParkedSize); }
    // Writes only position, definition and group. The other bytes keep what they held, so a test
    // that depends on them pokes them itself.
    void park(int n, uint16_t x, uint16_t y, uint8_t definition = 1, uint8_t group = 0) {
        pokeWord(parked(n) + kParkedX, x);
        pokeWord(parked(n) + kParkedY, y);
        pokeByte(parked(n) + kParkedDefinition, definition);
        pokeByte(parked(n) + kParkedGroupId, group);
    }
    void enemy(int n, uint16_t x, uint16_t y, uint8_t group = 0) {
        // Clearing first means a field the test leaves alone is 0, such as the weapon power or the
        // animation table pointer.
        fillRecord(n, 0);
        setState(n, 0xC1);
        pokeWord(field(n, kEntityX), x);
        pokeWord(field(n, kEntityY), y);
        pokeByte(field(n, kEntityGroupId), group);
    }
};

TEST_F(Parking, ParkingFillsTheNextFreeRecordsWithTheLowBytes) {
    for (int i = 0; i < 4; ++i) park(i, 5000, 5000);
    // Free records still hold what their last enemy left behind (a revival clears only the first
    // long): every field parking stores must be written, not found.
    for (int i = 4; i < 7; ++i) {
        for (int32_t b = 4; b < kParkedSize; ++b) pokeByte(parked(i) + static_cast<uint32_t>(b), 0xEE);
    }
    // Records 0 to 3 are taken, so the three enemies outside the window go to 4, 5 and 6 and the
    // count rises to 7.
    pokeWord(var(kParkedListCount), 4);
    enemy(0, 1000 - 49, 2000);  // one pixel left of the window
    enemy(1, 1000 - 48, 2000);  // on the window's edge: inside
    enemy(2, 1000, 2000 + 209);
    enemy(3, 1000 + 353, 2000);
    // Each of enemy 0's fields and what its parked record keeps: words give their low byte.
    struct Field {
        int32_t entity;
        bool word;
        uint16_t value;
        int32_t parked;
        uint8_t kept;
    };
    // Words lose their high byte: frame 0x0137 is kept as 0x37. The side byte is stored whole as
    // the definition, bit 7 included. The energy of 0 matters too, since it has to replace the
    // 0xEE already there.
    const Field fields[] = {
        {kEntityEnergy, false, 0, kParkedEnergy, 0},
        {kEntitySpeed, true, 0x0123, kParkedSpeed, 0x23},
        {kEntityAiLevel, true, 0x0102, kParkedAiLevel, 0x02},
        {kEntityAnimIndex, true, 4, kParkedAnimIndex, 4},
        {kEntityGroupId, false, 0x31, kParkedGroupId, 0x31},
        {kEntityRouteNumber, true, 0x0205, kParkedRouteNumber, 0x05},
        {kEntityFrame, true, 0x0137, kParkedFrame, 0x37},
        {kEntitySide, false, 0x85, kParkedDefinition, 0x85},
        {kEntityWeaponKind, false, 0x03, kParkedWeaponKind, 0x03},
        {kEntityReloadPeriod, true, 0x01F0, kParkedReloadPeriod, 0xF0},
        {kEntityShotSpeed, false, 0x06, kParkedShotSpeed, 0x06},
        {kEntityShotRange, false, 0x48, kParkedShotRange, 0x48},
        {kEntityWeaponPower, true, 0x0109, kParkedWeaponPower, 0x09},
        {kEntityGroupTrigger, false, 0x21, kParkedGroupTrigger, 0x21},
    };
    for (const Field& f : fields) {
        if (f.word) {
            pokeWord(field(0, f.entity), f.value);
        } else {
            pokeByte(field(0, f.entity), static_cast<uint8_t>(f.value));
        }
    }
    // The route step is parked as a full word, so it cannot go in the table, whose `kept` is a
    // single byte.
    pokeWord(field(0, kEntityRouteStep), 0x0ABC);
    call(entry::kParkOffscreenEnemies);
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(state(1), 0xC1);
    EXPECT_EQ(state(2), 0);
    EXPECT_EQ(state(3), 0);
    EXPECT_EQ(peekWord(var(kParkedListCount)), 7);
    EXPECT_EQ(peekWord(var(kEnemiesParkedCount)), 3);
    EXPECT_EQ(peekWord(parked(4) + kParkedX), 1000 - 49);
    EXPECT_EQ(peekWord(parked(4) + kParkedY), 2000);
    for (const Field& f : fields) EXPECT_EQ(peekByte(parked(4) + f.parked), f.kept) << "parked field +" << f.parked;
    EXPECT_EQ(peekWord(parked(4) + kParkedRouteStep), 0x0ABC);
    EXPECT_EQ(peekWord(parked(5) + kParkedY), 2000 + 209);
    EXPECT_EQ(peekByte(parked(5) + kParkedWeaponPower), 0) << "an enemy of no weapon power";
    EXPECT_EQ(peekWord(parked(6) + kParkedX), 1000 + 353);
}

TEST_F(Parking, AnEnemyAtTheOriginIsLostAndPickupsAreDropped) {
    // This moves the window's left edge to 2952, so all three enemies lie outside it.
    pokeWord(var(kCameraX), 3000);
    enemy(0, 0, 0);
    enemy(1, 100, 100);
    enemy(2, 200, 200);
    pokeByte(field(2, kEntityClass), kPickupClass);
    call(entry::kParkOffscreenEnemies);
    // The record of (0, 0) reads as free, so the next enemy takes it.
    EXPECT_EQ(peekWord(parked(0) + kParkedX), 100);
    EXPECT_EQ(peekLong(parked(1)), 0u);
    // Enemies 0 and 1 both used record 0, so the list count is 1, while the parked total of 2
    // includes the one overwritten. The pickup is removed without being stored or counted.
    EXPECT_EQ(peekWord(var(kParkedListCount)), 1);
    EXPECT_EQ(peekWord(var(kEnemiesParkedCount)), 2);
    EXPECT_EQ(state(2), 0);
}

TEST_F(Parking, AFullListStopsParkingAtFiveHundred) {
    for (int i = 0; i < kParkedCapacity; ++i) park(i, 5000, 5000);
    // The count claims 12 although all 500 records are in use. The search has to walk on to the
    // end of the list, and it leaves 500 as the count.
    pokeWord(var(kParkedListCount), 12);
    enemy(0, 0, 100);
    call(entry::kParkOffscreenEnemies);
    EXPECT_EQ(peekWord(var(kParkedListCount)), 500);
    // With no record to hold it, the enemy stays live instead of being lost.
    EXPECT_EQ(state(0), 0xC1);
}

TEST_F(Parking, RevivalTakesRecordsInsideTheWindowBoundsIncluded) {
    park(0, 1000 - 48, 2000 + 208);
    park(1, 1000 - 49, 2000);
    park(2, 1000 + 352, 2000 - 64);
    park(3, 1000, 2000 - 65);
    park(4, 1000, 2000);  // its revival fails: stays parked
    pokeWord(var(kParkedListCount), 5);
    setD(3, 0x33333333);
    // The fake reports its result both ways, D0 negative with N set for failure and D0 zero with Z
    // set for success. It also clears D3, as a callee that does not preserve that register would.
    fakeRoutine(entry::kReviveParkedEnemy, [] {
        const bool fail = a(6) == parked(4);
        setD(3, 0);
        setD(0, fail ? 0xFFFFFFFFu : 0);
        setFlags(fail ? Sim68k::kFlagN : Sim68k::kFlagZ);
    });
    call(entry::kReviveParkedEnemies);
    // Records 0, 2 and 4 lie within the window. Records 1 and 3 are one pixel outside, so no
    // revival is tried for them.
    ASSERT_EQ(callsOf(entry::kReviveParkedEnemy).size(), 3u);
    EXPECT_EQ(peekLong(parked(0)), 0u);
    EXPECT_NE(peekLong(parked(1)), 0u);
    EXPECT_EQ(peekLong(parked(2)), 0u);
    EXPECT_NE(peekLong(parked(4)), 0u);
    // Record 4 was tried but failed, so it is not counted and its position must survive for a
    // later attempt.
    EXPECT_EQ(peekWord(var(kEnemiesRevivedCount)), 2);
}

TEST_F(Parking, WalksNeverPassTheListsFiveHundredRecords) {
    // A restored image with a count beyond the list: record 500 lies behind it.
    park(500, 1000, 2000, 1, 7);
    pokeWord(var(kParkedListCount), 600);
    fakeRoutine(entry::kReviveParkedEnemy);
    call(entry::kReviveParkedEnemies);
    EXPECT_TRUE(callsOf(entry::kReviveParkedEnemy).empty());
    setD(0, 7);
    call(entry::kKillGroupMembers);
    EXPECT_EQ(peekByte(parked(500) + kParkedGroupId), 7);
}

TEST_F(Parking, GroupKillsFreeKeepOrKillEachKindOfMember) {
    // The first word of a definition is the enemy type, found at definition number times
    // definition size: number 3 is type 8 and number 4 is type 2.
    pokeWord(kDefs + 3 * kEnemyDefinitionSize, 8);
    pokeWord(kDefs + 4 * kEnemyDefinitionSize, 2);
    park(0, 10, 10, 3, 9);     // type 8: kept with animation 5
    park(1, 20, 20, 0x84, 9);  // definition bit 7: freed
    park(2, 30, 30, 4, 9);     // freed
    park(3, 40, 40, 4, 5);     // another group
    pokeByte(parked(2) + kParkedGroupTrigger, 0x21);
    pokeWord(var(kParkedListCount), 4);
    enemy(0, 0, 0, 9);  // no animation table: removed at once
    enemy(1, 0, 0, 9);  // death animation
    enemy(2, 0, 0, 9);
    pokeByte(field(2, kEntityType), kNoPickupType);
    constexpr uint32_t kAnimTable = 0x160000;
    pokeLong(field(1, kEntityAnimTablePtr), kAnimTable);
    // The table holds word offsets, so death animation 4 is at 4 * 2 = 8. The script pointer
    // becomes the table address plus the 0x40 stored there.
    pokeWord(kAnimTable + 8, 0x40);
    pokeWord(field(1, kEntityAnimIndex), 2);
    pokeLong(field(1, kEntityBehaviourPtr), 0x94000);
    pokeByte(field(1, kEntityBehaviourFlags), 0x11);
    pokeByte(field(1, kEntityEnergy), 30);
    pokeByte(field(1, kEntityContactBits), 0x0F);
    // Both fakes spoil D0, and the trigger also A6. The walk has to keep its group number and
    // current record elsewhere, or it would miss the members that follow.
    fakeRoutine(entry::kFireMapTrigger, [] { Sim68k::D(0).value = 0; Sim68k::A(6).value = 0; });
    fakeRoutine(entry::kDropPickup, [] { Sim68k::D(0).value = 0x5555; });
    // Only the low part of D0 is the group; the high word must not spoil the match with 9, yet has
    // to come back unchanged.
    setD(0, 0xABCD0009);
    setA(0, 0x00123456);
    call(entry::kKillGroupMembers);
    EXPECT_EQ(peekByte(parked(0) + kParkedAnimIndex), 5);
    // The kept record leaves the group, so a second kill of group 9 would not find it.
    EXPECT_EQ(peekByte(parked(0) + kParkedGroupId), 0);
    EXPECT_NE(peekLong(parked(0)), 0u);
    EXPECT_EQ(peekLong(parked(1)), 0u);
    EXPECT_EQ(peekLong(parked(2)), 0u);
    EXPECT_EQ(peekByte(parked(3) + kParkedGroupId), 5);
    ASSERT_EQ(callsOf(entry::kFireMapTrigger).size(), 1u);
    EXPECT_EQ(callsOf(entry::kFireMapTrigger)[0].d[0], 0x21u);
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(state(1), 0xC9);
    EXPECT_EQ(peekWord(field(1, kEntityAnimIndex)), 4);
    EXPECT_EQ(peekWord(field(1, kEntityPrevAnimIndex)), 2);
    EXPECT_EQ(peekLong(field(1, kEntityScriptPtr)), kAnimTable + 0x40);
    EXPECT_EQ(peekLong(field(1, kEntityBehaviourPtr)), 0u);
    // Only bit 0 of the behaviour flags is cleared, 0x11 to 0x10, along with the behaviour
    // pointer.
    EXPECT_EQ(peekByte(field(1, kEntityBehaviourFlags)), 0x10);
    EXPECT_EQ(peekByte(field(1, kEntityEnergy)), 0);
    EXPECT_EQ(peekByte(field(1, kEntityContactBits)), 0);
    EXPECT_EQ(state(2), 0);  // removed, and no pickup for type 0x1C
    // Enemies 0 and 1 each drop a pickup, whether removed at once or left to play the death
    // animation.
    EXPECT_EQ(callsOf(entry::kDropPickup).size(), 2u);
    EXPECT_EQ(d(0), 0xABCD0009u);
    EXPECT_EQ(a(0), 0x00123456u);
    // A6 is not restored like D0 and A0: it ends on the first player's entity.
    EXPECT_EQ(a(6), var(kPlayer1Entity));
}

TEST_F(Parking, ClearingKeepsTheCountAndCountingIgnoresIt) {
    park(0, 1, 1);
    park(7, 1, 1);
    park(499, 1, 1);
    pokeByte(parked(7) + kParkedEnergy, 40);
    // A count of 1 would hide records 7 and 499, so the answer of 3 shows that the whole list is
    // scanned.
    pokeWord(var(kParkedListCount), 1);
    call(entry::kCountParkedEnemies);
    EXPECT_EQ(d(0), 3u);
    call(entry::kClearParkedList);
    EXPECT_EQ(peekWord(var(kParkedListCount)), 1);
    // Clearing zeroes only the first long of a record, which is enough to free it; later bytes
    // such as the energy stay behind.
    EXPECT_EQ(peekByte(parked(7) + kParkedEnergy), 40);
    call(entry::kCountParkedEnemies);
    EXPECT_EQ(d(0), 0u);
}

}  // namespace
}  // namespace game::entities::test
