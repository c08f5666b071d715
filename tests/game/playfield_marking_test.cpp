// Marking areas drawn over the playfield: bobs in the draw buffer's mask with their mapping onto
// the circular buffer, map changes in all three masks, and the size tables that shape the area.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tests/game/playfield_fixture.h"

namespace playfieldtest {
namespace {

constexpr uint32_t kColumnTables = 0x170000;  // 42 longs per size code

// A size code as the game image describes it: columns covered from a tile-aligned start, the
// width term, the row value and the row routine.
struct SizeCode {
    uint32_t columns;
    uint16_t w;
    uint16_t r;
    uint32_t routine;
};
constexpr std::array<SizeCode, 10> kSizes = {{
    {1, 0, 0, entry::kMarkAreaCountedRows},  // 0: a damaged entry, no rows
    {1, 0, 9, entry::kMarkAreaTwoRows},      // 1: 16 x 24
    {1, 0, 40, entry::kMarkAreaCountedRows}, // 2: a damaged entry, more rows than a mask has
    {1, 0, 1, entry::kMarkAreaOneRow},       // 3: 16 x 16
    {2, 0, 2, entry::kMarkAreaCountedRows},  // 4: 32 x 32
    {1, 0, 2, entry::kMarkAreaCountedRows},  // 5: 16 x 32
    {1, 0, 3, entry::kMarkAreaCountedRows},  // 6: 16 x 48
    {1, 0, 13, entry::kMarkAreaOneRow},      // 7: 4 lines
    {2, 0, 3, entry::kMarkAreaCountedRows},  // 8: 32 x 48
    {3, 0, 3, entry::kMarkAreaCountedRows},  // 9: a gate's 3 x 3 tiles
}};

// The columns c to c + n - 1 as a mask of clear bits.
constexpr uint32_t columnsClear(uint32_t c, uint32_t n) {
    uint32_t bits = 0;
    for (uint32_t i = c; i < c + n && i < 32; ++i) bits |= 1u << i;
    return ~bits;
}

class Marking : public PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        for (uint32_t code = 0; code < kSizes.size(); ++code) {
            const SizeCode& s = kSizes[code];
            const uint32_t table = kColumnTables + code * 0xA8;
            pokeLong(kAreaMaskTablePtrs + 4 * code, table);
            for (uint32_t c = 0; c < 21; ++c) {
                pokeLong(table + 4 * c, columnsClear(c, s.columns));
                pokeLong(table + 0x54 + 4 * c, columnsClear(c, s.columns + 1));
            }
            pokeWord(kAreaSizeTable + 8 * code, s.w);
            pokeWord(kAreaSizeTable + 8 * code + 2, s.r);
            pokeLong(kAreaSizeTable + 8 * code + 4, s.routine);
        }
        resetMasks();
        pokeWord(at(kRedrawRowCount), 0x5A5A);
        pokeLong(at(kDirtyMasks) - 4, 0x5A5A5A5A);
    }

    void resetMasks() {
        for (int mask = 0; mask < 3; ++mask) {
            for (int row = 0; row < 17; ++row) pokeLong(maskRow(mask, row), 0xFFFFFFFF);
        }
    }

    // The masks with every long all ones but `rows` of `mask`, which hold `value`.
    void expectMask(int mask, std::initializer_list<int> rows, uint32_t value) {
        for (int row = 0; row < 17; ++row) {
            bool marked = false;
            for (int r : rows) marked |= r == row;
            EXPECT_EQ(peekLong(maskRow(mask, row)), marked ? value : 0xFFFFFFFFu)
                << "mask " << mask << " row " << row;
        }
    }
    void expectOutsideUntouched() {
        EXPECT_EQ(peekWord(at(kRedrawRowCount)), 0x5A5A);
        EXPECT_EQ(peekLong(at(kDirtyMasks) - 4), 0x5A5A5A5Au);
    }

    // A bob drawer's call: A1 = drawScreen, D6 = x, D7 = y, D4 = lines - 1.
    void markBob(uint16_t code, int16_t x, int16_t y, uint16_t lines) {
        pokeWord(at(kBobSizeCode), code);
        fillRegisters();
        setA(1, peekLong(at(kDrawScreen)));
        setD(6, 0x77770000u | static_cast<uint16_t>(x));
        setD(7, static_cast<uint16_t>(y));
        setD(4, static_cast<uint16_t>(lines - 1));
        call(entry::kMarkBobAreaDirty);
    }
    void setSplit(uint8_t splitLine, uint16_t splitOffset) {
        pokeWord(at(kSplitLineWord), static_cast<uint16_t>(splitLine << 8));
        pokeWord(at(kSplitOffset), splitOffset);
    }
};

TEST_F(Marking, BobsMarkNothingWhileTheyDoNotRestore) {
    pokeByte(at(kBobRestoreFlag), 0);
    pokeByte(at(kMarkAllMasksFlag), 0x33);
    setSplit(20, 8);
    pokeWord(at(kBobSizeCode), 3);
    fillRegisters();
    setD(6, 40);
    setD(7, 10);
    setD(4, 15);
    const Registers before = registers();
    call(entry::kMarkBobAreaDirty);
    EXPECT_EQ(registers(), before);
    EXPECT_TRUE(zero());
    EXPECT_EQ(peekByte(at(kMarkAllMasksFlag)), 0x33);
    for (int mask = 0; mask < 3; ++mask) expectMask(mask, {}, 0);
}

TEST_F(Marking, BobAcrossTheWrapLineComesInTwoPieces) {
    // 16 lines at y = 10 with the wrap at line 20: lines 10-19 at rows 166-175, 6 from row 0.
    pokeByte(at(kBobRestoreFlag), 0xFF);
    setSplit(20, 8);
    pokeWord(at(kCameraY), 0x40);
    markBob(3, 37, 10, 16);
    const Registers after = registers();
    EXPECT_FALSE(zero());
    EXPECT_EQ(d(4) & 0xFFFF, 9u);
    EXPECT_EQ(peekWord(at(kBobSizeCode)), 5);
    EXPECT_EQ(d(7) & 0xFFFF, 166u);
    EXPECT_EQ(a(1), buffer(1) + 8);
    EXPECT_EQ(d(6), 0x77770000u | 37);
    fillRegisters();
    const Registers filled = registers();
    for (int r : {0, 1, 2, 3, 5}) EXPECT_EQ(after.d[static_cast<size_t>(r)], filled.d[static_cast<size_t>(r)]) << "D" << r;
    for (int r : {0, 2, 3, 4, 5, 6}) EXPECT_EQ(after.a[static_cast<size_t>(r)], filled.a[static_cast<size_t>(r)]) << "A" << r;
    // x & 15 = 5: the wide placement, columns 2 and 3; line 10 of tile row 0 reaches row 1.
    expectMask(1, {0, 1}, columnsClear(2, 2));
    expectMask(0, {}, 0);
    expectMask(2, {}, 0);
    EXPECT_EQ(peekByte(at(kMarkAllMasksFlag)), 0);
}

TEST_F(Marking, BobsInOnePieceMapTheirTopLineOntoTheBuffer) {
    struct Case {
        const char* name;
        uint8_t splitLine;
        int16_t y;
        uint16_t lines;
        uint16_t row;
    };
    const Case cases[] = {
        {"ends just above the wrap line", 20, 4, 16, 156 + 4},
        {"starts on the wrap line", 20, 20, 16, 0},
        {"after the wrap line", 20, 100, 16, 80},
        {"no wrap line", 0, 50, 16, 50},
    };
    pokeByte(at(kBobRestoreFlag), 0xFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSplit(c.splitLine, 46);
        pokeWord(at(kBobSizeCode), 0x1234);
        markBob(3, 16, c.y, c.lines);
        EXPECT_TRUE(zero());
        EXPECT_EQ(d(7) & 0xFFFF, c.row);
        EXPECT_EQ(d(4) & 0xFFFF, c.lines - 1u);
        EXPECT_EQ(a(1), buffer(1) + 46);
        EXPECT_EQ(peekWord(at(kBobSizeCode)), 3) << "the drawer's code is not an output here";
    }
}

TEST_F(Marking, MapChangesMarkAllThreeMasksBobsOnlyTheDrawBuffers) {
    // Tile (5, 6) with the camera at (0x23, 0x35): x = 48 (column 3), y = 43 (row 3, phase 0).
    pokeWord(at(kCameraX), 0x23);
    pokeWord(at(kCameraY), 0x35);
    fillRegisters();
    setD(0, 0xAAAA0009);
    setD(6, 0xBBBB0005);
    setD(7, 0xCCCC0006);
    const Registers before = registers();
    call(entry::kMarkTilesDirty);
    EXPECT_EQ(registers(), before);
    EXPECT_EQ(peekWord(at(kBobSizeCode)), 9);
    EXPECT_EQ(peekByte(at(kMarkAllMasksFlag)), 1);
    for (int mask = 0; mask < 3; ++mask) expectMask(mask, {3, 4, 5}, columnsClear(3, 3));
    expectOutsideUntouched();

    resetMasks();
    pokeWord(at(kCameraX), 0x23);
    pokeWord(at(kCameraY), 0x35);
    pokeLong(at(kDirtyMaskPtrs), at(kDirtyMasks + 2 * kMaskBytes));
    pokeByte(at(kBobRestoreFlag), 1);
    setSplit(0, 0);
    markBob(9, 48, 43, 48);
    expectMask(2, {3, 4, 5}, columnsClear(3, 3));
    expectMask(0, {}, 0);
    expectMask(1, {}, 0);
}

TEST_F(Marking, AreasOutsideTheViewAreClampedOrIgnored) {
    pokeByte(at(kBobRestoreFlag), 0xFF);
    setSplit(0, 0);
    pokeWord(at(kCameraY), 0x20);
    markBob(3, 336, 10, 16);
    markBob(3, 10, 176, 16);
    for (int mask = 0; mask < 3; ++mask) expectMask(mask, {}, 0);
    // Left of and above the view: column 0 and row 0, but the row count comes from the
    // unclamped line (-4 lies 12 lines into its tile row: two rows).
    markBob(3, -8, -4, 16);
    expectMask(1, {0, 1}, columnsClear(0, 1));
    // Reaching below the view: rows 11 to 13 of the mask take the marks.
    resetMasks();
    pokeByte(at(kBobRestoreFlag), 0xFF);
    setSplit(0, 0);
    pokeWord(at(kCameraY), 0x20);
    markBob(6, 32, 170, 48);
    expectMask(1, {10, 11, 12, 13}, columnsClear(2, 1));
}

TEST_F(Marking, SizeTablesShapeTheArea) {
    struct Case {
        uint16_t code;
        int16_t x, y;
        uint16_t cameraY;
        std::initializer_list<int> rows;
        uint32_t columns;
    };
    const Case cases[] = {
        {1, 32, 8, 0, {0, 1}, columnsClear(2, 1)},          // 24 lines from line 8: rows 0-1
        {1, 32, 9, 0, {0, 1, 2}, columnsClear(2, 1)},       // from line 9 they reach row 2
        {5, 47, 0, 0, {0, 1}, columnsClear(2, 2)},          // 32 lines tile-aligned, x & 15 = 15
        {5, 48, 0, 3, {0, 1, 2}, columnsClear(3, 1)},       // the camera's phase adds a row
        {4, 320, 16, 0, {1, 2}, columnsClear(20, 2)},       // column 21 falls into bit 21
    };
    pokeByte(at(kBobRestoreFlag), 0xFF);
    setSplit(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        resetMasks();
        pokeByte(at(kBobRestoreFlag), 0xFF);
        setSplit(0, 0);
        pokeWord(at(kCameraY), c.cameraY);
        markBob(c.code, c.x, c.y, 16);
        expectMask(1, c.rows, c.columns);
    }
}

TEST_F(Marking, DamagedRowCountsStayInsideTheMasks) {
    // A row count of 0 marks nothing (it would count down through 65,536 rows); one of 40 stops
    // at the mask's last row.
    pokeWord(at(kCameraX), 0);
    pokeWord(at(kCameraY), 0);
    setD(0, 0);
    setD(6, 2);
    setD(7, 4);
    call(entry::kMarkTilesDirty);
    for (int mask = 0; mask < 3; ++mask) expectMask(mask, {}, 0);
    setD(0, 2);
    call(entry::kMarkTilesDirty);
    for (int mask = 0; mask < 3; ++mask) {
        expectMask(mask, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, columnsClear(2, 1));
    }
    expectOutsideUntouched();
}

}  // namespace
}  // namespace playfieldtest
