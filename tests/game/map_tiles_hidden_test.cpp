#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/map_tiles_fixture.h"

namespace game::map::test {
namespace {

class HiddenTriggers : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        useMap(8, 6, 0x4101);  // every cell carries the hidden-trigger bit
        fakeRoutine(entry::kFireMapTrigger, [] { Sim68k::D(1).value = 0x0BAD0BAD; });
        fakeRoutine(entry::kKillGroupMembers);
        // Descending keys: (column, row, group, condition).
        writeList(kHiddenTriggerList, 8,
                  {{5, 3, 9, 0}, {4, 2, 3, 3}, {4, 1, 12, 9}, {3, 4, 13, 11}, {2, 2, 9, 0}, {1, 5, 300, 0},
                   {1, 1, 20, 17}});
    }
    // Meets the cell (x, y) as the tile reaction passes it: A0 one cell left, D4 = 2.
    bool meet(uint16_t x, uint16_t y, uint32_t d0 = 0) {
        const size_t before = callsOf(entry::kFireMapTrigger).size();
        setD(0, d0);
        for (int r = 1; r < 8; ++r) setD(r, 0x01010101u * static_cast<uint32_t>(r));
        setD(4, 2);
        setA(0, cell(static_cast<uint16_t>(x - 1), y));
        for (int r = 1; r < 5; ++r) setA(r, 0x00A0A0A0u + static_cast<uint32_t>(r));
        setA(6, 0x00A6A6A6);
        call(entry::kTriggerHiddenCell);
        EXPECT_EQ(d(0), d0);
        for (int r : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(d(r), 0x01010101u * static_cast<uint32_t>(r));
        EXPECT_EQ(d(4), 2u);
        EXPECT_EQ(a(0), cell(static_cast<uint16_t>(x - 1), y));
        for (int r = 1; r < 5; ++r) EXPECT_EQ(a(r), 0x00A0A0A0u + static_cast<uint32_t>(r));
        EXPECT_EQ(a(6), 0x00A6A6A6u);
        return callsOf(entry::kFireMapTrigger).size() > before;
    }
    bool armed(uint16_t x, uint16_t y) const { return (cellAt(x, y) & 0x4000) != 0; }
    bool done(uint32_t group) const {
        return (peekByte(var(kHiddenTriggerDoneBits) + (group >> 3)) >> (group & 7) & 1) != 0;
    }
};

TEST_F(HiddenTriggers, AGroupFiresOnceAndItsCellsLoseTheirBit) {
    EXPECT_TRUE(meet(5, 3));
    ASSERT_FALSE(callsOf(entry::kFireMapTrigger).empty());
    EXPECT_EQ(callsOf(entry::kFireMapTrigger).back().d[0] & 0xFFFF, 9u);
    ASSERT_EQ(callsOf(entry::kKillGroupMembers).size(), 1u);
    EXPECT_EQ(callsOf(entry::kKillGroupMembers).back().d[0] & 0xFFFF, 9u);
    EXPECT_TRUE(done(9));
    EXPECT_EQ(cellAt(5, 3), 0x0101);
    // The same cell again, and another cell of the same group: nothing fires; the bit goes.
    EXPECT_FALSE(meet(5, 3));
    EXPECT_FALSE(meet(2, 2));
    EXPECT_FALSE(armed(2, 2));
    EXPECT_EQ(callsOf(entry::kKillGroupMembers).size(), 1u);
}

TEST_F(HiddenTriggers, ConditionsOnCheckpointsWaitAndKeepTheCellArmed) {
    // Condition 3: checkpoint 2 must have served.
    pokeLong(var(kCheckpointsReachedMask), 0xFFFFFFFB);
    EXPECT_FALSE(meet(4, 2));
    EXPECT_TRUE(armed(4, 2));
    EXPECT_FALSE(done(3));
    pokeLong(var(kCheckpointsReachedMask), 0x00000004);
    EXPECT_TRUE(meet(4, 2));
    EXPECT_FALSE(armed(4, 2));
    // Condition 9: checkpoint 1 never served; condition 11: served exactly twice.
    struct Case {
        uint16_t x, y, count;
        bool fires;
    };
    for (const Case& c : {Case{4, 1, 1, false}, Case{4, 1, 0, true}, Case{3, 4, 1, false}, Case{3, 4, 3, false},
                          Case{3, 4, 2, true}}) {
        pokeWord(var(kCheckpoint1Entries), c.count);
        EXPECT_EQ(meet(c.x, c.y), c.fires) << c.x << "," << c.y << " " << c.count;
        EXPECT_EQ(armed(c.x, c.y), !c.fires);
    }
}

TEST_F(HiddenTriggers, HighConditionsFollowTheSignOfD0) {
    EXPECT_FALSE(meet(1, 1, 0x80000000));
    EXPECT_TRUE(armed(1, 1));
    EXPECT_TRUE(meet(1, 1, 0));
    EXPECT_TRUE(done(20));
}

TEST_F(HiddenTriggers, TheSearchEndsAtTheFirstSmallerKey) {
    // (4, 3) has no record: the search passes (5, 3) and stops at (4, 2).
    EXPECT_FALSE(meet(4, 3));
    EXPECT_TRUE(armed(4, 3));
    // Out of order: a smaller key first hides every record behind it.
    writeList(kHiddenTriggerList, 8, {{1, 1, 20, 0}, {5, 3, 9, 0}});
    EXPECT_FALSE(meet(5, 3));
    writeList(kHiddenTriggerList, 8, {});
    EXPECT_FALSE(meet(5, 3));
    EXPECT_TRUE(armed(5, 3));
}

TEST_F(HiddenTriggers, AGroupAbove255KeepsItsDoneBitInsideTheTable) {
    pokeByte(var(kHiddenTriggerDoneBits) + 37, 0);
    EXPECT_TRUE(meet(1, 5));
    ASSERT_FALSE(callsOf(entry::kFireMapTrigger).empty());
    EXPECT_EQ(callsOf(entry::kFireMapTrigger).back().d[0] & 0xFFFF, 300u);
    EXPECT_EQ(peekByte(var(kHiddenTriggerDoneBits) + 37), 0);
    EXPECT_EQ(peekByte(var(kHiddenTriggerDoneBits) + 5), 0x10);
}

}  // namespace
}  // namespace game::map::test
