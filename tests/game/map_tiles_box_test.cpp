/*
 * Runs two box routines against records and lists poked into emulated memory, then checks the
 * registers and memory they leave. The box is three 16-pixel cells on a side and is tested against
 * an entity's hotspot, with both edges inside. The first fixture places entities by hotspot. The
 * second builds on it with killable enemies, and its last test starts from a map trigger, so that
 * gates, box kills and further triggers nest. Fixture setup must come first, because the hotspot
 * offsets and the animation table are read from the memory it fills.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/map_tiles_fixture.h"

namespace game::map::test {
namespace {

constexpr uint32_t kAnimTable = 0x290000;

class BoxQueries : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Size class 1 has its hotspot 8 right of and 12 below the position.
        pokeWord(kHotspotOffsets + 4, 8);
        // Four bytes per size class, x word then y word, so class 1 starts at +4.
        pokeWord(kHotspotOffsets + 6, 12);
    }
    // An active record whose hotspot is (hx, hy).
    void place(int n, uint8_t state, uint8_t cls, uint16_t hx, uint16_t hy) {
        // Callers place the same record again for each case, so it is wiped first and nothing
        // carries over.
        for (int32_t i = 0; i < kEntityRecordSize; ++i) pokeByte(field(n, i), 0);
        pokeByte(field(n, kEntityStateFlags), state);
        pokeByte(field(n, kEntityClass), cls);
        pokeWord(field(n, kEntitySizeClass), 1);
        // Undoes the offsets poked in SetUp: a hotspot x of 0x50 is stored as 0x48. Both places
        // must change together.
        pokeWord(field(n, kEntityX), static_cast<uint16_t>(hx - 8));
        pokeWord(field(n, kEntityY), static_cast<uint16_t>(hy - 12));
    }
};

TEST_F(BoxQueries, APlayerHotspotOnTheBoxIncludingItsFarEdgesIsInside) {
    writeList(kHazardListPtr, kHazardSize, {{2, 3}});  // box x 0x20-0x50, y 0x30-0x60
    struct Case {
        uint8_t state1;
        uint16_t x1, y1;
        uint8_t state2;
        uint16_t x2, y2;
        uint32_t expected;
    };
    // In the third and fourth cases each player misses by one pixel on a different axis while the
    // other coordinate is inside. In the last case both hotspots are inside, but neither 0x7F nor
    // 0x08 has bit 7, which marks a record active.
    for (const Case& c : {Case{0x80, 0x50, 0x60, 0x00, 0, 0, 0xFFFFFFFF},  // far corner
                          Case{0x80, 0x20, 0x30, 0x00, 0, 0, 0xFFFFFFFF},  // near corner
                          Case{0x80, 0x51, 0x40, 0x80, 0x30, 0x61, 0},
                          Case{0x80, 0x1F, 0x40, 0x80, 0x30, 0x2F, 0},
                          Case{0x80, 0x70, 0x40, 0x88, 0x30, 0x40, 0xFFFFFFFF},  // player 2 counts
                          Case{0x7F, 0x30, 0x40, 0x08, 0x30, 0x40, 0}}) {        // neither active
        place(kPlayer1, c.state1, 0x81, c.x1, c.y1);
        place(kPlayer2, c.state2, 0x81, c.x2, c.y2);
        for (int r = 1; r < 8; ++r) setD(r, 0x01010101u * static_cast<uint32_t>(r));
        setA(2, recordAt(kHazardListPtr, kHazardSize, 0));
        setA(6, 0x00A6A6A6);
        call(entry::kIsPlayerInBox);
        EXPECT_EQ(d(0), c.expected) << std::hex << c.x1 << "," << c.y1;
        // Callers can branch on the flags alone: -1 sets N and 0 sets Z.
        EXPECT_EQ(flagN(), c.expected != 0);
        EXPECT_EQ(flagZ(), c.expected == 0);
        for (int r = 1; r < 8; ++r) EXPECT_EQ(d(r), 0x01010101u * static_cast<uint32_t>(r));
        EXPECT_EQ(a(6), 0x00A6A6A6u);
    }
}

class KillInBox : public BoxQueries {
protected:
    void SetUp() override {
        BoxQueries::SetUp();
        // Replaced by a recorder, so any state change seen in the records comes from the box kill
        // itself.
        fakeRoutine(entry::kKillGroupMembers);
        // Animation 4 of the table lies 0x40 past its start.
        pokeWord(kAnimTable + 8, 0x0040);
    }
    // Every field a kill resets starts out nonzero, so a missed write shows up. The behaviour
    // flags are there to prove they are left alone.
    void enemy(int n, uint8_t state, uint16_t hx, uint16_t hy, uint32_t animTable = kAnimTable, uint8_t group = 0) {
        place(n, state, 0x03, hx, hy);
        pokeByte(field(n, kEntityEnergy), 20);
        pokeLong(field(n, kEntityBehaviourPtr), 0x00095000);
        pokeByte(field(n, kEntityContactBits), 0x0A);
        pokeLong(field(n, kEntityAnimTablePtr), animTable);
        pokeWord(field(n, kEntityAnimIndex), 2);
        pokeLong(field(n, kEntityScriptPtr), 0x00ABCDEF);
        pokeByte(field(n, kEntityGroupTrigger), group);
        pokeByte(field(n, kEntityBehaviourFlags), 0x11);
    }
    // Takes the box's top left corner in cells. The other registers get distinct patterns so that
    // a clobbered or swapped one is caught.
    void kill(uint16_t column, uint16_t row) {
        for (int r = 0; r < 8; ++r) setD(r, 0x10101010u * static_cast<uint32_t>(r));
        setD(6, column);
        setD(7, row);
        for (int r = 0; r < 5; ++r) setA(r, 0x00A0A0A0u + static_cast<uint32_t>(r));
        setA(6, 0x00A6A6A6);
        call(entry::kKillEnemiesInBox);
        for (int r = 0; r < 6; ++r) EXPECT_EQ(d(r), 0x10101010u * static_cast<uint32_t>(r));
        EXPECT_EQ(d(6), column);
        EXPECT_EQ(d(7), row);
        for (int r = 0; r < 5; ++r) EXPECT_EQ(a(r), 0x00A0A0A0u + static_cast<uint32_t>(r));
        EXPECT_EQ(a(6), 0x00A6A6A6u);
    }
};

TEST_F(KillInBox, PickupsVanishEnemiesDieAndTargetsInertRecordsAndPlayersStay) {
    place(0, 0xC1, kPickupClass, 0x25, 0x35);
    place(1, 0xC1, kActivationTargetClass, 0x25, 0x35);
    place(2, 0xC1, 0x00, 0x25, 0x35);
    enemy(3, 0xC1, 0x50, 0x60);                 // on the far edge
    enemy(4, 0xC1, 0x51, 0x60);                 // one pixel past it
    enemy(5, 0xC9, 0x30, 0x40, 0);              // already dying, no animation table
    enemy(19, 0xC1, 0x20, 0x30);                // last record of the enemy pool
    place(kPlayer1, 0xC1, 0x81, 0x30, 0x40);
    kill(2, 3);
    EXPECT_EQ(peekByte(field(0, kEntityStateFlags)), 0);
    EXPECT_EQ(peekByte(field(1, kEntityStateFlags)), 0xC1);
    EXPECT_EQ(peekByte(field(2, kEntityStateFlags)), 0xC1);
    for (int n : {3, 19}) {
        // A kill adds bit 3 to the state: 0xC1 becomes 0xC9.
        EXPECT_EQ(peekByte(field(n, kEntityStateFlags)), 0xC9) << n;
        EXPECT_EQ(peekByte(field(n, kEntityEnergy)), 0) << n;
        EXPECT_EQ(peekLong(field(n, kEntityBehaviourPtr)), 0u) << n;
        EXPECT_EQ(peekByte(field(n, kEntityContactBits)), 0) << n;
        EXPECT_EQ(peekWord(field(n, kEntityPrevAnimIndex)), 2) << n;
        EXPECT_EQ(peekWord(field(n, kEntityAnimIndex)), 4) << n;
        // Index 4 picks the word at table + 8, and its value 0x40 is added to the table's start.
        EXPECT_EQ(peekLong(field(n, kEntityScriptPtr)), kAnimTable + 0x40) << n;
        EXPECT_EQ(peekByte(field(n, kEntityBehaviourFlags)), 0x11) << n;
    }
    EXPECT_EQ(peekByte(field(4, kEntityEnergy)), 20);
    // A record that already has bit 3 loses its energy but keeps its animation and script, so
    // dying does not restart and the null table is not needed.
    EXPECT_EQ(peekByte(field(5, kEntityStateFlags)), 0xC9);
    EXPECT_EQ(peekByte(field(5, kEntityEnergy)), 0);
    EXPECT_EQ(peekWord(field(5, kEntityAnimIndex)), 2);
    EXPECT_EQ(peekLong(field(5, kEntityScriptPtr)), 0x00ABCDEFu);
    EXPECT_EQ(peekByte(field(kPlayer1, kEntityStateFlags)), 0xC1);
    // Group trigger 0 means no group, so these kills fire nothing.
    EXPECT_TRUE(callsOf(entry::kKillGroupMembers).empty());
}

TEST_F(KillInBox, AKilledEnemyFiresItsGroupWhoseGatesClearTheirOwnAreas) {
    useMap(16, 12, 0x0101);
    fakeSounds();
    fakeRoutine(entry::kMarkTilesDirty);
    writeStamp(1, {0x0A01, 0x0A02, 0x0A03, 0x0A04, 0x0A05, 0x0A06, 0x0A07, 0x0A08, 0x0A09});
    // Gate A (group 5) at (2, 3) holds an enemy of group trigger 6, whose gate B at (8, 3) holds
    // an enemy of group trigger 7 that names no gate.
    writeList(kGateList, kGateSize, {gate(2, 3, 0x3FFB, 0xFF), gate(8, 3, 0x3FFA, 0xFF), gate(2, 7, 0x3FFB, 0xFF)});
    enemy(0, 0xC1, 0x30, 0x40, kAnimTable, 6);
    enemy(1, 0xC1, 0x90, 0x40, kAnimTable, 7);
    setD(0, 5);
    call(entry::kFireMapTrigger);
    // The stamp's first word, 0x0A01, lands with bit 15 set.
    EXPECT_EQ(cellAt(2, 3), 0x8A01);
    EXPECT_EQ(cellAt(8, 3), 0x8A01);
    EXPECT_EQ(cellAt(2, 7), 0x8A01);
    // An opened gate's entry is zeroed.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(peekLong(recordAt(kGateList, kGateSize, n)), 0u) << n;
    EXPECT_EQ(peekByte(field(0, kEntityStateFlags)), 0xC9);
    EXPECT_EQ(peekByte(field(1, kEntityStateFlags)), 0xC9);
    // Each kill fires its group and then kills the group's members.
    const auto& members = callsOf(entry::kKillGroupMembers);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].d[0], 7u);  // the inner kill finishes first
    EXPECT_EQ(members[1].d[0], 6u);
    // One sound for each opened gate; group 7 matches none and adds nothing.
    EXPECT_EQ(sounds_.size(), 3u);
}

}  // namespace
}  // namespace game::map::test
