// Tile rows through the emulated blitter: the tiles a row's mask asks for, their lines, their
// palette-bank columns, and rows cut by the buffer's wrap line.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/playfield_fixture.h"

namespace playfieldtest {
namespace {

constexpr uint32_t kRowMap = 0x168000;  // one map row of 40 cells, and the next
constexpr uint32_t kUserA7 = 0x00ABCDE0;

// Each test draws one tile row with what the routine takes from its caller: D0 the line count, A0
// the row's first map cell, A1 its first screen line, and a mask long reached through the cursor.
// A clear bit asks for its column, bits 0-20 standing for the 21 columns. The checks compare the
// recorded blit sources, the screen words and how far A0, A1 and the cursor moved.
class Rows : public PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        // The numbers stay below 380 (0x17C), so no seeded cell is a special tile; column 3 gets
        // (3 * 37 + 5) % 380 = 116. The test for palette bank nine writes its own cells.
        for (uint32_t c = 0; c < 80; ++c) pokeWord(kRowMap + 2 * c, static_cast<uint16_t>((c * 37 + 5) % 380));
        fill(buffer(1), kPlayfieldBytes, 0xEE);
        // The blitter as the redraw sets it up for every tile copy.
        pokeWord(chips::kBltamod, 6);
        pokeWord(chips::kBltdmod, 0x2E);
        pokeWord(chips::kBltcon0, 0x09F0);
        pokeWord(chips::kBltcon1, 0);
        pokeWord(chips::kBltafwm, 0xFFFF);
        pokeWord(chips::kBltalwm, 0xFFFF);
        Sim68k::registerFile[15].value = static_cast<int32_t>(kUserA7);
    }

    uint32_t rowStart() const { return buffer(1) + 0x300; }
    // Longs are big-endian, so byte 3 of the mask holds bits 0-7: the cursor points at the byte
    // for columns 0-7, not at the start of the long.
    uint32_t cursor() const { return maskRow(1, 4) + 3; }

    // drawTileRows (or the split entry) with D0 lines from tile line `firstLine`.
    void drawRow(uint32_t routine, uint16_t lines, uint16_t firstLine, uint32_t mask, uint32_t a1) {
        pokeLong(maskRow(1, 4), mask);
        pokeLong(at(kDirtyMaskCursor), cursor());
        pokeWord(at(kTileLineOffset), static_cast<uint16_t>(8 * firstLine));
        fillRegisters();
        setD(0, 0xFFFF0000u | lines);
        setA(0, kRowMap);
        setA(1, a1);
        call(routine);
    }

    uint16_t cell(uint32_t column) const { return peekWord(kRowMap + 2 * column) & 0x1FF; }

    // `lines` lines of tile column c at `start` (the row's first line) show tile n from
    // `firstLine`, banks included; the line below keeps the fill.
    void expectTile(uint32_t start, uint32_t c, uint32_t n, uint32_t firstLine, uint32_t lines) {
        for (uint32_t l = 0; l < lines; ++l) {
            for (uint32_t p = 0; p < 8; ++p) {
                // Planes 0-3 come from the graphics. Planes 4-7 hold the bank number, so bank nine
                // (binary 1001) sets planes 4 and 7 and clears 5 and 6, for tiles from 0x17C up.
                const uint16_t want = p < 4 ? tileWord(n, firstLine + l, p)
                                            : ((p == 4 || p == 7) && n >= 0x17C ? 0xFFFF : 0);
                ASSERT_EQ(peekWord(start + kRowBytes * l + 2 * c + p * kPlane), want)
                    << "column " << c << " line " << l << " plane " << p;
            }
        }
        for (uint32_t p = 0; p < 8; ++p) {
            EXPECT_EQ(peekWord(start + kRowBytes * lines + 2 * c + p * kPlane), 0xEEEE) << "plane " << p;
        }
    }
    void expectUntouched(uint32_t start, uint32_t c, uint32_t lines) {
        for (uint32_t l = 0; l < lines; ++l) {
            for (uint32_t p = 0; p < 8; ++p) {
                ASSERT_EQ(peekWord(start + kRowBytes * l + 2 * c + p * kPlane), 0xEEEE)
                    << "column " << c << " line " << l << " plane " << p;
            }
        }
    }
    // The four plane sources of tile n from tile line `firstLine`.
    static std::vector<uint32_t> sources(uint32_t n, uint32_t firstLine) {
        const uint32_t g = kTiles + 128 * n + 8 * firstLine;
        return {g, g + 2, g + 4, g + 6};
    }
};

TEST_F(Rows, NoLinesDoNothing) {
    pokeLong(maskRow(1, 4), 0x12345678);
    pokeLong(at(kDirtyMaskCursor), cursor());
    fillRegisters();
    // The count is zero in the low word only, which is the part that matters. The mask and the
    // cursor must stay too: the row is neither marked clean nor stepped over.
    setD(0, 0xFFFF0000u);
    const Registers before = registers();
    recordBlits();
    call(entry::kDrawTileRows);
    EXPECT_EQ(registers(), before);
    EXPECT_EQ(peekLong(maskRow(1, 4)), 0x12345678u);
    EXPECT_EQ(peekLong(at(kDirtyMaskCursor)), cursor());
    EXPECT_TRUE(blitSources_.empty());
}

TEST_F(Rows, CleanRowIsSteppedOver) {
    pokeLong(chips::kBltapt, 0x00C0FFEE);
    recordBlits();
    // Every bit set means nothing to draw, yet the row still advances: A0 by 80 bytes, A1 by 768
    // and the cursor by 4. The mask is written back without its stray bits 21-31.
    drawRow(entry::kDrawTileRows, 16, 0, 0xFFFFFFFF, rowStart());
    EXPECT_TRUE(blitSources_.empty());
    EXPECT_EQ(peekLong(chips::kBltapt), 0x00C0FFEEu);
    EXPECT_EQ(peekLong(maskRow(1, 4)), 0x001FFFFFu);
    EXPECT_EQ(a(0), kRowMap + 2 * kMapWidth);
    EXPECT_EQ(a(1), rowStart() + 16 * kRowBytes);
    EXPECT_EQ(peekLong(at(kDirtyMaskCursor)), cursor() + 4);
    EXPECT_EQ(static_cast<uint32_t>(Sim68k::registerFile[15].value), kUserA7);
    for (uint32_t c = 0; c < 21; ++c) expectUntouched(rowStart(), c, 16);
}

TEST_F(Rows, OnlyTheColumnsWhoseBitIsClearAreDrawn) {
    struct Case {
        uint32_t mask;
        uint32_t column;
    };
    // 0xFFDFFF7F has bits 7 and 21 clear, but only column 7 may be drawn, since bit 21 lies beyond
    // the last column, 20.
    for (const Case& c : {Case{0x001FFFFE, 0}, Case{0x000FFFFF, 20}, Case{0xFFDFFF7F, 7}}) {
        SCOPED_TRACE(c.column);
        fill(buffer(1), kPlayfieldBytes, 0xEE);
        blitSources_.clear();
        recordBlits();
        drawRow(entry::kDrawTileRows, 16, 0, c.mask, rowStart());
        EXPECT_EQ(blitSources_, sources(cell(c.column), 0));
        EXPECT_EQ(peekLong(maskRow(1, 4)), 0x001FFFFFu);
        expectTile(rowStart(), c.column, cell(c.column), 0, 16);
        for (uint32_t other = 0; other < 21; ++other) {
            if (other != c.column) expectUntouched(rowStart(), other, 16);
        }
        EXPECT_EQ(a(0), kRowMap + 2 * kMapWidth);
        EXPECT_EQ(a(1), rowStart() + 16 * kRowBytes);
        EXPECT_EQ(peekLong(at(kDirtyMaskCursor)), cursor() + 4);
        EXPECT_EQ(a(3), kCustom);
        EXPECT_EQ(static_cast<uint32_t>(Sim68k::registerFile[15].value), kRowMap)
            << "the row's first cell stays in the user A7";
    }
}

TEST_F(Rows, SpecialTilesTakePaletteBankNine) {
    pokeWord(kRowMap, 0x817C);      // 380 with high bits
    pokeWord(kRowMap + 2, 0x017B);  // 379
    fill(buffer(1), kPlayfieldBytes, 0x5A);
    recordBlits();
    drawRow(entry::kDrawTileRows, 16, 0, 0x001FFFFE, rowStart());
    EXPECT_EQ(peekWord(at(kCurrentTileNumber)), 0x17C);
    EXPECT_EQ(blitSources_, sources(380, 0));
    // drawRow seats the mask and the cursor again, so this call draws column 1 in the same row,
    // beside the special tile, and must leave column 0 as it is.
    drawRow(entry::kDrawTileRows, 16, 0, 0x001FFFFD, rowStart());
    EXPECT_EQ(peekWord(at(kCurrentTileNumber)), 0x17B);
    for (uint32_t l = 0; l < 16; ++l) {
        const uint32_t line = rowStart() + kRowBytes * l;
        EXPECT_EQ(peekWord(line + 4 * kPlane), 0xFFFF);
        EXPECT_EQ(peekWord(line + 5 * kPlane), 0);
        EXPECT_EQ(peekWord(line + 6 * kPlane), 0);
        EXPECT_EQ(peekWord(line + 7 * kPlane), 0xFFFF);
        for (uint32_t p = 4; p < 8; ++p) EXPECT_EQ(peekWord(line + 2 + p * kPlane), 0) << p;
    }
    EXPECT_EQ(peekWord(rowStart() + 16 * kRowBytes + 4 * kPlane), 0x5A5A);
}

TEST_F(Rows, LineCountAndFirstLineShapeEveryBlit) {
    recordBlits();
    drawRow(entry::kDrawTileRows, 13, 3, 0x001FFFF7, rowStart());
    EXPECT_EQ(blitSources_, sources(cell(3), 3));
    expectTile(rowStart(), 3, cell(3), 3, 13);
    EXPECT_EQ(a(1), rowStart() + 13 * kRowBytes);
}

TEST_F(Rows, SplitRowIsDrawnInTwoPiecesWithTheSameTiles) {
    // Five lines left above the wrap: tile lines 2-6 at A1, then lines 7-13 at the buffer's top.
    pokeWord(at(kLinesToWrap), 5);
    pokeWord(at(kSplitOffset), 0x1E);
    const uint32_t top = buffer(1) + 0x1E;
    const uint32_t a1 = buffer(1) + 0x2100 - 5 * kRowBytes + 0x1E;
    recordBlits();
    drawRow(entry::kDrawTileRowsSplit, 12, 2, 0x001FFFF0, a1);
    // The order counts: all four columns of the upper piece, then the same four below the wrap, 2
    // * 4 * 4 = 32 blits. Both pieces need the mask's clear bits, so the row may be marked clean
    // only after the second.
    std::vector<uint32_t> want;
    for (uint32_t first : {2u, 7u}) {
        for (uint32_t c = 0; c < 4; ++c) {
            const auto s = sources(cell(c), first);
            want.insert(want.end(), s.begin(), s.end());
        }
    }
    EXPECT_EQ(blitSources_, want);
    for (uint32_t c = 0; c < 4; ++c) {
        expectTile(top, c, cell(c), 7, 7);
        for (uint32_t l = 0; l < 5; ++l) {
            EXPECT_EQ(peekWord(a1 + kRowBytes * l + 2 * c), tileWord(cell(c), 2 + l, 0));
        }
    }
    expectUntouched(top, 4, 7);
    EXPECT_EQ(peekWord(at(kLinesToWrap)), 0xFF);
    EXPECT_EQ(peekWord(at(kTileLineOffset)), 16 + 40);
    EXPECT_EQ(a(1), top + 7 * kRowBytes);
    EXPECT_EQ(a(0), kRowMap + 2 * kMapWidth);
    EXPECT_EQ(peekLong(at(kDirtyMaskCursor)), cursor() + 4);
    EXPECT_EQ(peekLong(maskRow(1, 4)), 0x001FFFFFu);
}

TEST_F(Rows, RowEndingOnTheWrapLineLeavesTheNextOneWhole) {
    pokeWord(at(kLinesToWrap), 6);
    pokeWord(at(kSplitOffset), 0x2E);
    recordBlits();
    // Six lines with six left fit exactly: the count drops to 0 and A1 simply moves on. The jump
    // to the buffer's top is left to the next row.
    drawRow(entry::kDrawTileRowsSplit, 6, 10, 0x001FFFFE, rowStart());
    EXPECT_EQ(peekWord(at(kLinesToWrap)), 0);
    EXPECT_EQ(a(1), rowStart() + 6 * kRowBytes);
    expectTile(rowStart(), 0, cell(0), 10, 6);
    // With 0 lines left, nothing is drawn at the A1 passed here. All ten lines go to the buffer's
    // top plus the split offset, and the count becomes 0xFF. Eight blits in total show that the
    // empty upper piece started none.
    drawRow(entry::kDrawTileRowsSplit, 10, 0, 0x001FFFFE, rowStart());
    EXPECT_EQ(peekWord(at(kLinesToWrap)), 0xFF);
    expectTile(buffer(1) + 0x2E, 0, cell(0), 0, 10);
    EXPECT_EQ(a(1), buffer(1) + 0x2E + 10 * kRowBytes);
    EXPECT_EQ(blitSources_.size(), 8u);
}

TEST_F(Rows, SplitEntryWithNoLinesMovesNothing) {
    pokeWord(at(kLinesToWrap), 0xFF);
    recordBlits();
    drawRow(entry::kDrawTileRowsSplit, 0, 0, 0, rowStart());
    EXPECT_EQ(peekWord(at(kLinesToWrap)), 0xFF);
    EXPECT_EQ(a(0), kRowMap);
    EXPECT_EQ(a(1), rowStart());
    EXPECT_EQ(peekLong(at(kDirtyMaskCursor)), cursor());
    EXPECT_TRUE(blitSources_.empty());
}

TEST_F(Rows, BankColumnsKeepTheirCallersRegisters) {
    for (uint16_t number : {uint16_t{0x17C}, uint16_t{0x17B}}) {
        for (uint32_t routine : {entry::kFillMaskColumn, entry::kClearMaskColumn}) {
            SCOPED_TRACE(number);
            fill(buffer(1), kPlayfieldBytes, 0xEE);
            pokeWord(at(kCurrentTileNumber), number);
            fillRegisters();
            setA(1, rowStart() + 10);
            // The low word is a blit size, five lines of one word, under a junk upper word. A1 is
            // the plane 0 address of column 5, while the word is written in plane 4.
            setD(2, 0x99990000u | (5 << 6) | 1);
            setD(3, kPlane);
            setA(3, kCustom);
            const Registers before = registers();
            call(routine);
            EXPECT_EQ(registers(), before);
            // The fill writes ones only for tiles from 0x17C up and zeros for the others; the
            // clear ignores the tile number. The two numbers tried lie on either side of that
            // limit.
            const uint16_t want = routine == entry::kFillMaskColumn && number >= 0x17C ? 0xFFFF : 0;
            for (uint32_t l = 0; l < 5; ++l) EXPECT_EQ(peekWord(rowStart() + 10 + 4 * kPlane + kRowBytes * l), want);
            EXPECT_EQ(peekWord(rowStart() + 10 + 4 * kPlane + kRowBytes * 5), 0xEEEE);
        }
    }
}

}  // namespace
}  // namespace playfieldtest
