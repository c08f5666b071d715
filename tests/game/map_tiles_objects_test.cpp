#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/map_tiles_fixture.h"

namespace game::map::test {
namespace {

class MapObjects : public MapTest {};

TEST_F(MapObjects, ItemsAreLaidIntoTheMapAndCountedByKind) {
    pokeWord(var(kLevelIndex), 1);
    setCell(2, 1, 0x4203);  // hidden trigger, layer 1, floor, tile 3
    // Special index -> kind, count.
    struct Kind {
        int index;
        uint8_t kind, count;
    };
    for (const Kind& k : {Kind{4, 12, 3}, Kind{1, 16, 2}, Kind{2, 0, 9}, Kind{3, 24, 5}, Kind{5, 20, 1}}) {
        pokeByte(itemTable(0) + k.index, k.kind);
        pokeByte(itemTable(2) + k.index, k.count);
    }
    pokeWord(var(kTallyKind12), 0x1111);  // counters left from before are cleared first
    pokeWord(var(kTallyKind16), 0x2222);
    pokeWord(var(kTallyKind20), 0x3333);
    pokeWord(var(0x18), 7);  // kind 24 counts on from what it holds
    writeList(kSpecialTileList, 8,
              {{2, 1, 0, 0x3780}, {3, 1, 0, 0x317D}, {4, 1, 0, 0x317E}, {5, 1, 0, 0x317F}, {6, 1, 0, 0x3780},
               {1, 2, 0, 0x3181}, {0, 0, 0xAAAA, 0x3780}});
    call(entry::kInitMapObjects);

    const uint32_t first = recordAt(kSpecialTileList, 8, 0);
    EXPECT_EQ(peekWord(first + kSpecialOriginalCell), 0x4203);
    EXPECT_EQ(peekWord(first + kSpecialCell), 0x7380);
    EXPECT_EQ(cellAt(2, 1), 0x7380);
    EXPECT_EQ(cellAt(4, 1), 0x317E);  // kind 0: laid into the map, counted nowhere
    EXPECT_EQ(peekWord(var(kLevelTotals + kTotalKind12)), 6);
    EXPECT_EQ(peekWord(var(kLevelTotals + kTotalKind16)), 2);
    EXPECT_EQ(peekWord(var(kLevelTotals + kTotalKind20)), 1);
    for (int32_t counter : {kTallyKind12, kTallyKind16, kTallyKind20}) EXPECT_EQ(peekWord(var(counter)), 0);
    EXPECT_EQ(peekWord(var(0x18)), 12);
    // The removed record is left alone and its cell (0, 0) keeps the map's word.
    EXPECT_EQ(peekWord(recordAt(kSpecialTileList, 8, 6) + kSpecialOriginalCell), 0xAAAA);
    EXPECT_EQ(cellAt(0, 0), 0);
}

TEST_F(MapObjects, AnItemWhoseCellLiesOutsideTheMapWritesNothing) {
    pokeByte(itemTable(0) + 4, 12);
    pokeByte(itemTable(2) + 4, 1);
    writeList(kSpecialTileList, 8, {{1, 200, 0, 0x3780}, {1, 1, 0, 0x3780}});
    call(entry::kInitMapObjects);
    EXPECT_TRUE(guardsIntact());
    EXPECT_EQ(peekWord(var(kLevelTotals + kTotalKind12)), 1);
    EXPECT_EQ(cellAt(1, 1), 0x3180);
}

TEST_F(MapObjects, GatesCountTheirExitsAndSaveTheCellsUnderTheirStamps) {
    pokeWord(var(kLevelIndex), 1);  // level 'B'
    useMap(8, 6, 0x0101);
    setCell(1, 1, 0x8123);
    writeStamp(0, {0x0800, 0x0801, 0x0802, 0x0803, 0x0804, 0x0805, 0x0806, 0x0807, 0x0808});
    writeStamp(3, {0x0A01, 0xFFFE, 0x0A03, 0xFFFE, 0x0A05, 0x0A06, 0x0A07, 0x0A08, 0xFFFE});
    writeExit(0, 'C');
    writeExit(1, 'b');  // lower case: this level
    writeExit(2, 'D');
    // Empty item list: the totals are cleared all the same, the exit count too.
    for (int32_t t : {kTotalKind12, kTotalKind16, kTotalKind20, kTotalOtherExits}) pokeWord(var(kLevelTotals + t), 9);
    writeList(kGateList, kGateSize,
              {gate(1, 1, 0x8005, 0xFD),      // threshold, exit 0, stamp -3: nothing written
               gate(4, 2, 0x8100, 0),         // threshold, exit back into this level, stamp 0
               gate(0, 3, 0x8205, 3),         // threshold, exit 2, overlaps the first gate's block
               gate(5, 3, 0x3FFB, 0),         // group gate, overlaps the second
               gate(0, 0, 0x8000, 0),         // removed
               gate(2, 0, 0x0010, 0x80)});    // destructible, stamp -128 leaves the map alone
    pokeLong(recordAt(kGateList, kGateSize, 4), 0);
    writeStamp(128, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    call(entry::kInitMapObjects);

    for (int32_t t : {kTotalKind12, kTotalKind16, kTotalKind20}) EXPECT_EQ(peekWord(var(kLevelTotals + t)), 0);
    EXPECT_EQ(peekWord(var(kLevelTotals + kTotalOtherExits)), 2);
    const uint32_t g1 = recordAt(kGateList, kGateSize, 0) + kGateSavedCells;
    const uint16_t saved1[9] = {0x0123, 0xFFFF, 0x0101, 0xFFFF, 0x0101, 0x0101, 0x0101, 0x0101, 0xFFFF};
    for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(peekWord(g1 + 2 * k), saved1[k]) << k;
    EXPECT_EQ(cellAt(1, 1), 0x8123);  // stamp -3 writes nothing
    EXPECT_EQ(cellAt(2, 2), 0x0101);
    // The third gate saved the map before the others' stamps; its stamp lands on row 3.
    const uint32_t g3 = recordAt(kGateList, kGateSize, 2) + kGateSavedCells;
    EXPECT_EQ(peekWord(g3), 0x0101);
    EXPECT_EQ(cellAt(0, 3), 0x8A01);
    EXPECT_EQ(cellAt(1, 3), 0x0101);
    EXPECT_EQ(cellAt(2, 3), 0x0A03);
    // Stamp 0 of the second gate, then the group gate's stamp over it: the later one wins.
    EXPECT_EQ(cellAt(4, 2), 0x8800);
    EXPECT_EQ(cellAt(5, 3), 0x8800);
    EXPECT_EQ(cellAt(6, 3), 0x0801);
    const uint32_t g4 = recordAt(kGateList, kGateSize, 3) + kGateSavedCells;
    EXPECT_EQ(peekWord(g4), 0x0101);
    EXPECT_EQ(peekWord(recordAt(kGateList, kGateSize, 4) + kGateSavedCells), 0);
    EXPECT_EQ(cellAt(2, 0), 0x0101);
}

TEST_F(MapObjects, HazardObjectsPointAtTheirScriptsAndTakeTheirFirstStamps) {
    useMap(8, 6, 0x0202);
    setCell(5, 0, 0x8005);
    const uint32_t table = kScriptTableAddress;
    // Script 0: entries at +0x200, loop -0x10, trigger +8, after-spawn +4; operand 0xFF.
    for (uint32_t i = 0; i < 4; ++i) pokeLong(table + 4 * i, Words{0x200, 0x1F0, 0x208, 0x204}[i]);
    // Script 1: entries at +0x100, loop +0x10, trigger +0x20, after-spawn +0x30; operand 2.
    for (uint32_t i = 0; i < 4; ++i) pokeLong(table + 16 + 4 * i, Words{0x100, 0x110, 0x120, 0x130}[i]);
    // Script 2: operand 0.
    for (uint32_t i = 0; i < 4; ++i) pokeLong(table + 32 + 4 * i, 0x300);
    poke(table + 0x200, {0x05, 0xFF});
    poke(table + 0x100, {0x05, 0x02});
    poke(table + 0x300, {0x05, 0x00});
    pokeLong(var(kHazardScriptTablePtr), table);
    writeStamp(0, {0x0700, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    writeStamp(2, {0x0900, 0x0901, 0x0902, 0x0903, 0x0904, 0x0905, 0x0906, 0x0907, 0x0908});
    writeList(kHazardListPtr, kHazardSize,
              {hazard(5, 0, 1, 0xFFFB), hazard(3, 3, 0, 7), hazard(0, 3, 2, 0), hazard(0, 0, 1, 3)});
    pokeLong(recordAt(kHazardListPtr, kHazardSize, 3), 0);
    call(entry::kInitMapObjects);

    const uint32_t h1 = recordAt(kHazardListPtr, kHazardSize, 0);
    EXPECT_EQ(peekLong(h1 + kHazardScriptBase), table + 0x100);
    EXPECT_EQ(peekLong(h1 + kHazardScript), table + 0x100);
    EXPECT_EQ(peekWord(h1 + kHazardLoopEntry), 0x10);
    EXPECT_EQ(peekWord(h1 + kHazardAfterSpawnEntry), 0x30);
    EXPECT_EQ(peekWord(h1 + kHazardTriggerEntry), 0x20);
    EXPECT_EQ(peekWord(h1 + kHazardPc), 0);
    EXPECT_EQ(peekWord(h1 + kHazardWait), 1);
    EXPECT_EQ(peekWord(h1 + kHazardDelay), 0xFFFB);
    EXPECT_EQ(peekWord(h1 + kHazardStamp), 2);
    EXPECT_EQ(peekWord(h1 + kHazardSavedCells), 0x8005);  // saved as it was, bit 15 included
    EXPECT_EQ(peekWord(h1 + kHazardSavedCells + 2), 0x0202);
    EXPECT_EQ(cellAt(5, 0), 0x8900);
    EXPECT_EQ(cellAt(7, 2), 0x0908);

    const uint32_t h2 = recordAt(kHazardListPtr, kHazardSize, 1);
    EXPECT_EQ(peekWord(h2 + kHazardLoopEntry), 0xFFF0);
    EXPECT_EQ(peekWord(h2 + kHazardAfterSpawnEntry), 4);
    EXPECT_EQ(peekWord(h2 + kHazardTriggerEntry), 8);
    EXPECT_EQ(peekWord(h2 + kHazardStamp), 0x00FF);  // operand 0xFF: no stamp
    EXPECT_EQ(peekWord(h2 + kHazardDelay), 7);
    EXPECT_EQ(cellAt(3, 3), 0x0202);

    const uint32_t h3 = recordAt(kHazardListPtr, kHazardSize, 2);
    EXPECT_EQ(peekWord(h3 + kHazardStamp), 0);
    EXPECT_EQ(cellAt(0, 3), 0x8700);

    const uint32_t removed = recordAt(kHazardListPtr, kHazardSize, 3);
    EXPECT_EQ(peekWord(removed + kHazardPc), 0x5555);
    EXPECT_EQ(peekWord(removed + kHazardStamp), 0x5555);
    EXPECT_EQ(cellAt(0, 0), 0x0202);
}

class TileStamps : public MapTest {
protected:
    void stamp(uint32_t entryAddress, uint32_t words, uint32_t topLeft) {
        pokeWord(var(kMapRowBytes), static_cast<uint16_t>(2 * width_));
        setD(0, 0x11111111);
        setD(1, 0x22220000);
        setD(2, 0x33333333);
        if (entryAddress == entry::kApplyTileStamp) {
            setA(0, words);
            setA(1, topLeft);
        } else {
            setA(1, words);
            setA(0, topLeft);
        }
        call(entryAddress);
        EXPECT_EQ(d(0), 0x11111111u);
        EXPECT_EQ(d(1), 0x22220000u + 2u * width_);  // a word move: the upper word stays
        EXPECT_EQ(d(2), 0x33333333u);
        EXPECT_EQ(entryAddress == entry::kApplyTileStamp ? a(0) : a(1), words);
        EXPECT_EQ(entryAddress == entry::kApplyTileStamp ? a(1) : a(0), topLeft);
    }
};

TEST_F(TileStamps, ApplyMarksTheAnchorAndRestoreDoesNot) {
    useMap(8, 6, 0x0303);
    writeStamp(1, {0x1234, 0xFFFF, 0x0002, 0x8005, 0x0004, 0xFFFE, 0x0006, 0x0007, 0x0008});
    stamp(entry::kApplyTileStamp, kStampsAddress + 18, cell(2, 1));
    EXPECT_EQ(cellAt(2, 1), 0x9234);
    EXPECT_EQ(cellAt(3, 1), 0x0303);
    EXPECT_EQ(cellAt(4, 1), 0x0002);
    EXPECT_EQ(cellAt(2, 2), 0x0303);  // 0x8005 is negative: never written back
    EXPECT_EQ(cellAt(3, 2), 0x0004);
    EXPECT_EQ(cellAt(4, 2), 0x0303);
    EXPECT_EQ(cellAt(4, 3), 0x0008);

    // Restore: the same words, and the anchor bit goes when the saved top-left word is written.
    setCell(2, 1, 0x9234);
    stamp(entry::kRestoreTileStamp, kStampsAddress + 18, cell(2, 1));
    EXPECT_EQ(cellAt(2, 1), 0x1234);
    writeStamp(2, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    setCell(2, 1, 0x9234);
    stamp(entry::kRestoreTileStamp, kStampsAddress + 36, cell(2, 1));
    EXPECT_EQ(cellAt(2, 1), 0x9234);
    // All negative: apply changes only bit 15 of the top-left cell.
    setCell(5, 3, 0x0303);
    stamp(entry::kApplyTileStamp, kStampsAddress + 36, cell(5, 3));
    EXPECT_EQ(cellAt(5, 3), 0x8303);
    EXPECT_EQ(cellAt(6, 3), 0x0303);
    EXPECT_EQ(cellAt(5, 4), 0x0303);
}

TEST_F(TileStamps, ABlockReachingPastTheMapWritesOnlyItsCellsInside) {
    useMap(8, 6, 0x0303);
    writeStamp(0, {0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108});
    stamp(entry::kApplyTileStamp, kStampsAddress, cell(6, 4));
    EXPECT_EQ(cellAt(6, 4), 0x8100);
    EXPECT_EQ(cellAt(7, 5), 0x0104);
    EXPECT_TRUE(guardsIntact());
    stamp(entry::kRestoreTileStamp, kStampsAddress, kMapAddress - 2 * 8 * 2);
    EXPECT_EQ(cellAt(0, 0), 0x0106);
    EXPECT_TRUE(guardsIntact());
}

class FindMapObject : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeList(kHazardListPtr, 0x3E, {{3, 2}});
        writeList(kGateList, 0x1E, {{0, 0}, {3, 2}, {5, 4}});
        pokeLong(recordAt(kGateList, 0x1E, 0), 0);
        writeList(kSpecialTileList, 8, {{7, 5, 1}, {3, 2, 2}, {3, 2, 3}});
    }
    uint32_t find(uint32_t selector, uint32_t a0, uint32_t d4) {
        pokeLong(var(kNullEntity), 0x12345678);
        setD(0, 0xABCD0000 | selector);
        setD(4, d4);
        setD(5, 0x55555555);
        setD(6, 0x66666666);
        setD(7, 0x77777777);
        setA(0, a0);
        call(entry::kFindMapObjectAt);
        EXPECT_EQ(d(0), 0xABCD0000 | selector);
        EXPECT_EQ(d(5), 0x55555555u);
        EXPECT_EQ(d(6), 0x66666666u);
        EXPECT_EQ(d(7), 0x77777777u);
        EXPECT_EQ(a(0), a0);
        EXPECT_TRUE(flagZ());
        EXPECT_FALSE(flagN());
        return a(1);
    }
};

TEST_F(FindMapObject, TheClassSelectsTheListAndTheKeyTheRecord) {
    const uint32_t nullRecord = var(kNullEntity);
    struct Case {
        uint32_t selector;
        uint32_t expected;
    };
    for (const Case& c : {Case{0x18, recordAt(kHazardListPtr, 0x3E, 0)}, Case{0x28, recordAt(kGateList, 0x1E, 1)},
                          Case{0x73, recordAt(kSpecialTileList, 8, 1)},  // layer and flag bits ignored
                          Case{0x00, nullRecord}, Case{0x08, nullRecord}, Case{0x10, nullRecord},
                          Case{0x20, nullRecord}, Case{0xB8, nullRecord}}) {
        // The probe's base cell and offset: (1, 2) + 4 bytes is (3, 2).
        EXPECT_EQ(find(c.selector, cell(1, 2), 4), c.expected) << std::hex << c.selector;
        if (c.expected == nullRecord) {
            EXPECT_EQ(peekLong(nullRecord), 0u);
        }
    }
}

TEST_F(FindMapObject, EdgesOfTheKey) {
    // A negative offset is sign-extended from its low word.
    EXPECT_EQ(find(0x28, cell(6, 4), 0xFFFFFFFE), recordAt(kGateList, 0x1E, 2));
    // The last cell of the map.
    EXPECT_EQ(find(0x30, cell(7, 5), 0), recordAt(kSpecialTileList, 8, 0));
    // A removed record matches only the key (0, 0).
    EXPECT_EQ(find(0x28, cell(0, 0), 0), recordAt(kGateList, 0x1E, 0));
    EXPECT_EQ(find(0x28, cell(1, 0), 0), var(kNullEntity));
    // An empty list.
    writeList(kGateList, 0x1E, {});
    EXPECT_EQ(find(0x28, cell(3, 2), 0), var(kNullEntity));
}

}  // namespace
}  // namespace game::map::test
