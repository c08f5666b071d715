/*
 * Checks what happens when bodies overlap: sorting their boxes, contact damage, kills, pickups,
 * blocking and group triggers. A test places players, enemies and other bodies, runs the resolver
 * once and then reads the records, the tallies and the box list that the pass leaves in memory.
 * Sound, drops, map triggers and group kills are faked, so their calls and registers can be
 * examined. Much depends on the sort order, because the box further right comes first in a pair
 * and the two sides of a pair are treated differently.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/update_fixture.h"

namespace game::update::test {
namespace {

class Contacts : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        for (int n = 0; n < 101; ++n) clearRecord(n);
        words(kTargetBoxTable + 8, {0, 8, 0, 8});  // size class 1: an 8 x 8 box from the position
        pokeLong(var(kKillScoreTablePtr), kScoreTable);
        // The table holds one word per entity class, and class 3 is the one that enemy() gives, so
        // each such kill is worth 40 points.
        words(kScoreTable + 2 * 3, {40});
        words(kAnimTable, {0x20, 0x20, 0x20, 0x20, 0x40});
        pokeWord(var(kContactDamage), 10);
        pokeWord(var(kContactDamageAlt), 30);
        fakeRoutine(entry::kPlaySound);
        fakeRoutine(entry::kDropPickup);
        fakeRoutine(entry::kFireMapTrigger);
        // The fake comes back with A6 on player 1's record instead of the caller's. The group
        // trigger test relies on this when it expects player 1's box to be the one withdrawn.
        fakeRoutine(entry::kKillGroupMembers, [] { Sim68k::A(6).value = static_cast<int32_t>(record(kP1)); });
        // In these tests service 45 is called for a collected pickup, 49 for a contact kill and 53
        // when a player takes damage.
        fakeHostService(45);
        fakeHostService(49);
        fakeHostService(53);
    }
    void body(int n, uint16_t x, uint16_t y, uint8_t entityClass, uint8_t energy = 20) {
        place(n, x, y);
        setByte(n, kEntityClass, entityClass);
        setWord(n, kEntitySizeClass, 1);
        setByte(n, kEntityEnergy, energy);
        setLong(n, kEntityAnimTablePtr, kAnimTable);
        // Bit 0 starts set so that a player's death can be seen to clear it.
        setByte(n, kEntityBehaviourFlags, 1);
        setByte(n, kEntitySide, 3);
    }
    void player(int n, uint16_t x, uint16_t y, uint8_t energy = 100) {
        body(n, x, y, 0x81, energy);
        setByte(n, kEntitySide, n == kP1 ? 0x80 : 0x81);
    }
    // The weapon power is the least damage a contact deals, so it matters even when the enemy has
    // hardly any energy left.
    void enemy(int n, uint16_t x, uint16_t y, uint8_t energy, uint16_t weaponPower = 5) {
        body(n, x, y, 3, energy);
        setWord(n, kEntityWeaponPower, weaponPower);
    }
    void resolve() { call(entry::kResolveBodyContacts); }
    uint16_t boxWord(int i, int32_t offset) const {
        return peekWord(var(kEnemyBoxes) + static_cast<uint32_t>(i * kBoxSize + offset));
    }
    bool dying(int n) const { return (byteOf(n, kEntityStateFlags) & (1u << kDyingBit)) != 0; }
};

TEST_F(Contacts, BoxesSortByLayerThenByLeftEdgeFromTheRight) {
    const uint16_t xs[] = {10, 50, 30, 0xFFFC, 0};
    // The bodies stand 100 apart vertically with boxes 8 high, so no contact disturbs the list
    // being checked.
    for (int i = 0; i < 5; ++i) enemy(i, xs[i], static_cast<uint16_t>(100 * i), 5);
    setWord(4, kEntityLayer, 1);
    enemy(6, 70, 1000, 5);
    setByte(6, kEntityType, kTypeHidden);  // not listed
    resolve();
    // Left edges compare as unsigned words: 0xFFFC, four pixels left of the origin, sorts ahead of
    // 50. The box on layer 1 comes last whatever its edge.
    const uint16_t lefts[] = {0xFFFC, 50, 30, 10, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(boxWord(i, kBoxLeft), lefts[i]) << i;
        EXPECT_EQ(boxWord(i, kBoxLayer), i == 4 ? 1 : 0) << i;
    }
}

TEST_F(Contacts, TheCombSortLeavesTiesInTheOrderItsGapsGive) {
    // The order among equal keys is the passes' own: 13 boxes start with a gap of 10 made 11,
    // 22 boxes pass through a gap of 9 made 11. A gap rule off by one moves the ties.
    struct Case {
        std::vector<uint16_t> lefts, layers;
        std::vector<uint32_t> order;  // the boxes' entity longs (1 for the first box) after the sort
    };
    // Shrinking by the usual comb sort factor of 1.3, 22 boxes go through gaps of 16, 12 and 9,
    // and 13 boxes begin at 10.
    const Case cases[] = {
        {{0x30, 0x30, 0x10, 0xFFF0, 0x20, 0x10, 0x20, 0x10, 0x30, 0xFFF0, 0x20, 0xFFF0, 0x10},
         {0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0},
         {12, 10, 9, 1, 2, 13, 6, 8, 3, 4, 11, 7, 5}},
        {{0x10, 0x10, 0x20, 0x20, 0x20, 0x20, 0x30, 0x30, 0x20, 0x20, 0x20,
          0x20, 0xFFF0, 0x30, 0x10, 0x30, 0xFFF0, 0x20, 0x20, 0x30, 0x10, 0x30},
         {1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1},
         {13, 14, 16, 19, 4, 10, 2, 17, 20, 8, 22, 7, 12, 11, 3, 5, 9, 18, 6, 1, 21, 15}},
    };
    for (const Case& c : cases) {
        const auto count = static_cast<uint32_t>(c.lefts.size());
        SCOPED_TRACE(count);
        const uint32_t boxes = var(kEnemyBoxes);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t box = boxes + i * static_cast<uint32_t>(kBoxSize);
            // The entity long serves as a tag here, so a box can be traced back to its starting
            // place after the sort.
            pokeLong(box + kBoxEntity, i + 1);
            words(box + kBoxLeft, {c.lefts[i], static_cast<uint16_t>(100 + i), static_cast<uint16_t>(c.lefts[i] + 8),
                                   static_cast<uint16_t>(108 + i), c.layers[i]});
        }
        setA(0, boxes);
        // Only the low word is the count. The noise above it has to come back unchanged.
        setD(6, 0xABCD0000u | count);
        call(entry::kSortBodyBoxes);
        EXPECT_EQ(d(6), 0xABCD0000u | count);
        std::vector<uint32_t> order;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t box = boxes + i * static_cast<uint32_t>(kBoxSize);
            const uint32_t tag = peekLong(box + kBoxEntity);
            order.push_back(tag);
            // Whole records move: each box keeps its own edges and layer.
            ASSERT_TRUE(tag >= 1 && tag <= count);
            // The assertion above has to end the test on a bad tag, because the tag less one
            // indexes the case's vectors.
            EXPECT_EQ(peekWord(box + kBoxLeft), c.lefts[tag - 1]);
            EXPECT_EQ(peekWord(box + kBoxTop), static_cast<uint16_t>(99 + tag));
            EXPECT_EQ(peekWord(box + kBoxBottom), static_cast<uint16_t>(107 + tag));
            EXPECT_EQ(peekWord(box + kBoxLayer), c.layers[tag - 1]);
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(Contacts, BoxesThatOnlyMeetOrLieOnOtherLayersDoNotTouch) {
    player(kP1, 100, 100);
    enemy(0, 108, 100, 3);   // left edge on the player's right edge
    enemy(1, 100, 92, 3);    // bottom edge on the player's top edge
    enemy(2, 100, 100, 3);
    setWord(2, kEntityLayer, 2);
    // This one lies over both the player and enemy 0, so either would show marks if a dying record
    // were listed.
    enemy(3, 104, 104, 3);
    setByte(3, kEntityStateFlags, 0x88);  // dying: not listed
    resolve();
    for (int n : {0, 1, 2}) EXPECT_EQ(byteOf(n, kEntityContactBits), 0) << n;
    EXPECT_EQ(byteOf(kP1, kEntityEnergy), 100);
}

TEST_F(Contacts, ContactDamageIsTheEnemysEnergyHeldBetweenItsPowerAndPowerPlusBase) {
    struct Case {
        uint8_t energy, type;
        uint16_t weaponPower, sizeClass;
        uint8_t damage;
    };
    // Damage is the enemy's energy held between power and power + 10: with power 5, energy 3 deals
    // 5, energy 8 deals 8 and energy 40 deals 15. Type 20 departs from this and deals 12, twice
    // its power, where the bounds would give 16. The last case uses the other base, 30, so 80 is
    // cut to 35.
    const Case cases[] = {
        {3, 0, 5, 1, 5}, {8, 0, 5, 1, 8}, {40, 0, 5, 1, 15}, {20, 20, 6, 1, 12}, {80, 0, 5, 2, 35},
    };
    words(kTargetBoxTable + 16, {0, 8, 0, 8});
    // The byte at index 2 selects the alternative base for size class 2. The line above gives that
    // class the same 8 x 8 box, so only the damage differs.
    pokeByte(kContactDamageAltClasses + 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.energy) << " power " << c.weaponPower);
        // Both records are set up anew for each case, because the last contact took the player's
        // energy and left the enemy dying.
        player(kP2, 100, 100);
        enemy(5, 104, 100, c.energy, c.weaponPower);
        setByte(5, kEntityType, c.type);
        setWord(5, kEntitySizeClass, c.sizeClass);
        const size_t served = serviceCalls(53).size();
        resolve();
        EXPECT_EQ(byteOf(kP2, kEntityEnergy), 100 - c.damage);
        EXPECT_EQ(byteOf(kP2, kEntityRefreshFlags), 1);
        ASSERT_EQ(serviceCalls(53).size(), served + 1);
        EXPECT_EQ(serviceCalls(53).back().a[4], record(kP2));
        EXPECT_TRUE(dying(5));
        EXPECT_EQ(byteOf(5, kEntityEnergy), c.energy);  // a contact kill leaves the energy
        EXPECT_EQ(wordOf(5, kEntityAnimIndex), 4);
        EXPECT_EQ(byteOf(5, kEntityContactBits), 0);
    }
    // The tallies hold a word per player and the scores a long, so offsets 2 and 4 belong to
    // player 2.
    EXPECT_EQ(peekWord(var(kKilledTally + 2)), 5);
    EXPECT_EQ(peekWord(var(kLevelKills)), 5);
    // Five kills at 40 points make 200, and the long also has its top bit set.
    EXPECT_EQ(peekLong(var(kPlayerScore + 4)), 0x80000000u + 5u * 40u);
    ASSERT_EQ(serviceCalls(49).size(), 5u);
    EXPECT_EQ(serviceCalls(49)[0].a[4], record(kP2));
    EXPECT_EQ(serviceCalls(49)[0].a[6], record(5));
}

TEST_F(Contacts, APlayerDiesOnlyOnABorrowAndThePartnerTakesItsShare) {
    struct Case {
        uint8_t energy, flags;
        uint16_t percent;
        uint8_t left;
        bool dies, served;
    };
    // The first two cases differ by one point: 10 - 10 leaves 0 and the player stands, while 9 -
    // 10 borrows, which kills and stores 0. Flag 0x20 marks the partner, who takes a percentage:
    // half of 15 is 7 after rounding down, leaving 93. At 0 percent nothing is taken and service
    // 53 is not called.
    const Case cases[] = {
        {10, 0x01, 0, 0, false, true},   // hit for exactly its energy: stands at 0
        {9, 0x01, 0, 0, true, true},
        {100, 0x21, 50, 93, false, true},
        {100, 0x21, 0, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.energy) << " at " << c.percent);
        player(kP1, 100, 100, c.energy);
        setByte(kP1, kEntityBehaviourFlags, c.flags);
        pokeWord(var(kPartnerDamagePercent), c.percent);
        enemy(5, 104, 100, 10, 5);  // deals 10, or 15 from energy 40
        // Both partner cases get an enemy of energy 40, which deals the full 15 before the
        // percentage applies.
        if (c.percent != 0 || c.flags != 0x01) setByte(5, kEntityEnergy, 40);
        const size_t served = serviceCalls(53).size();
        resolve();
        EXPECT_EQ(byteOf(kP1, kEntityEnergy), c.left);
        EXPECT_EQ(wordOf(kP1, kEntityAnimIndex), c.dies ? 4 : 0);
        EXPECT_EQ(byteOf(kP1, kEntityBehaviourFlags) & 1, c.dies ? 0 : 1);
        // The refresh flag is set even when the partner's share is zero.
        EXPECT_EQ(byteOf(kP1, kEntityRefreshFlags), 1);
        EXPECT_EQ(serviceCalls(53).size(), served + (c.served ? 1 : 0));
        EXPECT_TRUE(dying(5));
    }
}

TEST_F(Contacts, InvulnerablePlayersKillWhatTouchesThemUnharmed) {
    // A timer value of 0 still protects the player here.
    pokeWord(var(kRespawnInvulnerabilityTimer), 0);
    player(kP1, 100, 100, 50);
    enemy(5, 104, 100, 40);
    enemy(6, 96, 104, 40);
    // An activation target normally blocks and survives, but against a protected player it dies
    // like an ordinary enemy.
    setByte(6, kEntityClass, kActivationTargetClass);
    resolve();
    EXPECT_EQ(byteOf(kP1, kEntityEnergy), 50);
    EXPECT_EQ(byteOf(kP1, kEntityRefreshFlags), 0);
    EXPECT_TRUE(dying(5));
    EXPECT_TRUE(dying(6));
    EXPECT_EQ(peekWord(var(kKilledTally)), 2);
    EXPECT_TRUE(serviceCalls(53).empty());
}

TEST_F(Contacts, TypeFortyOneKillsThePlayerThroughAnyProtection) {
    // This protection is running, and the player still loses all 50 energy. The enemy comes out of
    // it alive with its own energy untouched.
    pokeWord(var(kInvulnerabilityTimer), 5);
    player(kP1, 100, 100, 50);
    enemy(5, 104, 100, 40);
    setByte(5, kEntityType, kTypeUnfrozen);
    resolve();
    EXPECT_EQ(byteOf(kP1, kEntityEnergy), 0);
    EXPECT_EQ(wordOf(kP1, kEntityAnimIndex), 4);
    EXPECT_EQ(byteOf(kP1, kEntityBehaviourFlags), 0);
    EXPECT_EQ(byteOf(kP1, kEntityContactBits), 0);
    EXPECT_FALSE(dying(5));
    EXPECT_EQ(byteOf(5, kEntityEnergy), 40);
    EXPECT_EQ(byteOf(5, kEntityContactBits), 0x05);
}

TEST_F(Contacts, ActivationTargetsBlockWhoeverFacesThem) {
    player(kP1, 100, 100, 50);
    // The previous x is where a blocked player is put back, so it has to differ from the current
    // one for the step to be seen undone.
    setWord(kP1, kEntityPrevX, 90);
    setWord(kP1, kEntityFacing, 8);  // facing right, into the target
    body(7, 104, 100, kActivationTargetClass);
    resolve();
    EXPECT_EQ(wordOf(kP1, kEntityX), 90);
    // The second box of a pair is marked 0x0A and the first, further right, 0x05.
    EXPECT_EQ(byteOf(kP1, kEntityContactBits), 0x0A);
    EXPECT_EQ(byteOf(7, kEntityContactBits), 0x05);
    EXPECT_FALSE(dying(7));
    EXPECT_EQ(byteOf(kP1, kEntityEnergy), 50);
}

TEST_F(Contacts, OnlyTheFirstPairCollectsAPickup) {
    player(kP1, 100, 100);
    player(kP2, 102, 100);
    // A pickup carries its value in the energy field: the 25 given here reaches the funds, the
    // money tally and D0 of service 45.
    body(8, 104, 100, kPickupClass, 25);
    setByte(8, kEntitySide, 0xFF);
    pokeLong(var(kPartyFunds), 1000);
    resolve();
    // The pickup's box comes first (left 104), player 2's next: player 2 collects.
    EXPECT_EQ(peekLong(var(kPartyFunds)), 1025u);
    EXPECT_EQ(peekWord(var(kMoneyTally + 2)), 25);
    EXPECT_EQ(peekWord(var(kMoneyTally)), 0);
    EXPECT_EQ(longOf(8, kEntityBehaviourPtr), entry::kPickupCollectedBehaviour);
    EXPECT_EQ(wordOf(8, kEntityFrame), 142);
    // Once collected, the record no longer has the pickup class.
    EXPECT_EQ(byteOf(8, kEntityClass), 0);
    EXPECT_NE(peekByte(var(kPanelDirty)) & 8, 0);
    ASSERT_EQ(serviceCalls(45).size(), 1u);
    EXPECT_EQ(serviceCalls(45)[0].d[0], 25u);
    EXPECT_EQ(serviceCalls(45)[0].a[6], record(kP2));
    ASSERT_FALSE(callsOf(entry::kPlaySound).empty());
    EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1] & 0xFFFF, 32u);
    // Two players only mark their sides.
    EXPECT_EQ(byteOf(kP2, kEntityContactBits), 0x05 | 0x08 | 0x02);
    EXPECT_EQ(byteOf(kP1, kEntityContactBits), 0x0A);
}

TEST_F(Contacts, AnEnemyTouchingAPickupLosesAllItsMarks) {
    enemy(0, 100, 100, 5);
    // The pass would not set this bit itself, so its loss shows that the whole byte is cleared and
    // not just the side marks.
    setByte(0, kEntityContactBits, 0x40);
    body(8, 104, 100, kPickupClass, 25);
    resolve();
    EXPECT_EQ(byteOf(0, kEntityContactBits), 0);
    EXPECT_EQ(byteOf(8, kEntityContactBits), 0);
    EXPECT_EQ(byteOf(8, kEntityClass), kPickupClass);
}

// A3 names the second box whether or not that is the body killed: enemy 6 in the right-hand pair,
// player 1 in the left-hand one. The right-hand pair is resolved first, as its boxes sort ahead.
TEST_F(Contacts, TheDropComesFromTheSecondBoxOfThePair) {
    player(kP1, 100, 100);
    enemy(5, 104, 100, 5);   // right of the player: its box comes first
    enemy(6, 200, 100, 5);
    player(kP2, 204, 100);   // right of the enemy: the enemy's box is second
    resolve();
    ASSERT_EQ(callsOf(entry::kDropPickup).size(), 2u);
    EXPECT_EQ(callsOf(entry::kDropPickup)[0].a[3], record(6));
    EXPECT_EQ(callsOf(entry::kDropPickup)[1].a[3], record(kP1));
}

TEST_F(Contacts, AGroupTriggerLeavesPlayerOnesBoxRemoved) {
    player(kP1, 100, 100);
    enemy(5, 104, 100, 5);
    setByte(5, kEntityGroupTrigger, 9);
    enemy(6, 98, 100, 5);  // overlaps both; its box comes after player 1's
    resolve();
    ASSERT_EQ(callsOf(entry::kFireMapTrigger).size(), 1u);
    EXPECT_EQ(callsOf(entry::kFireMapTrigger)[0].d[0], 9u);
    ASSERT_GE(callsOf(entry::kKillGroupMembers).size(), 1u);
    EXPECT_EQ(callsOf(entry::kKillGroupMembers)[0].d[0], 9u);
    // Sorted: enemy 5 (104), player 1 (100), enemy 6 (98). Player 1's box is withdrawn, so enemy 6
    // never meets player 1, but enemy 5 still scans on and marks enemy 6.
    EXPECT_EQ(boxWord(1, kBoxLayer), 0xFFFF);
    EXPECT_FALSE(dying(6));
    EXPECT_EQ(byteOf(6, kEntityContactBits), 0x0A);
    // Only enemy 5 has dealt damage, its energy and power both being 5.
    EXPECT_EQ(byteOf(kP1, kEntityEnergy), 100 - 5);
}

}  // namespace
}  // namespace game::update::test
