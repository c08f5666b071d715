// The per-frame redraw through the emulated blitter: whole views after a reset, only the marked
// tiles afterwards, and rows cut by the view's edges and by the circular buffer's wrap line.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/playfield_fixture.h"

namespace playfieldtest {
namespace {

class Redraw : public PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        for (uint32_t b = 0; b < 3; ++b) fill(buffer(b), kPlayfieldBytes, 0xEE);
        recordBlits();
    }

    // The state the scroll would have left at this camera, every tile of every buffer dirty.
    void dirtyView(uint16_t cameraX, uint16_t cameraY, uint16_t rowOffset) {
        setScroll(cameraX, cameraY, rowOffset);
        for (int i = 0; i < 3 * 17; ++i) pokeLong(at(kDirtyMasks) + 4 * static_cast<uint32_t>(i), 0);
    }
    size_t tilesDrawn() const { return blitSources_.size() / 4; }
    void redraw() {
        blitSources_.clear();
        call(entry::kRedrawPlayfield);
    }
    uint32_t mask(int m, int row) const { return peekLong(maskRow(m, row)); }
};

TEST_F(Redraw, ResetViewDrawsAllItsTilesIntoTheDrawBufferOnly) {
    struct Case {
        uint16_t cameraY;
        size_t tiles;
        int rows;
    };
    // A view cutting tile rows has 12 of them; one aligned in y only 11, whatever x does.
    for (const Case& c : {Case{0x47, 252, 12}, Case{0x40, 231, 11}}) {
        SCOPED_TRACE(c.cameraY);
        setScroll(0x120, 0x80, 0);
        pokeWord(at(kCameraX), 0x135);
        pokeWord(at(kCameraY), c.cameraY);
        pokeByte(at(kFullRedrawRequest), 0xFF);
        redraw();
        EXPECT_EQ(tilesDrawn(), c.tiles);
        EXPECT_EQ(compareView(buffer(1)), 0);
        EXPECT_EQ(peekWord(at(kDrawnCameraX)), 0x135);
        EXPECT_EQ(peekWord(at(kDrawnCameraY)), c.cameraY);
        for (int row = 0; row < 17; ++row) {
            EXPECT_EQ(mask(1, row), row < c.rows ? 0x001FFFFFu : 0u) << row;
            EXPECT_EQ(mask(0, row), 0u);
            EXPECT_EQ(mask(2, row), 0u);
        }
        EXPECT_EQ(static_cast<uint32_t>(Sim68k::registerFile[15].value),
                  kMap + 2 * ((c.cameraY / 16 + static_cast<uint32_t>(c.rows) - 1) * kMapWidth + 0x135 / 16))
            << "the user A7 keeps the last row's first cell";
    }
    EXPECT_EQ(peekWord(chips::kBltamod), 6);
    EXPECT_EQ(peekWord(chips::kBltdmod), 0x2E);
    EXPECT_EQ(peekWord(chips::kBltcon0), 0x09F0);
    EXPECT_EQ(peekWord(chips::kBltcon1), 0);
    EXPECT_EQ(peekWord(chips::kBltafwm), 0xFFFF);
    EXPECT_EQ(peekWord(chips::kBltalwm), 0xFFFF);
    EXPECT_EQ(peekWord(kCustom + kDmaconOffset), 0x8400);
}

TEST_F(Redraw, AlignedRowsLeaveTheBottomMaskRowAlone) {
    dirtyView(0x35, 0x40, 6);
    pokeLong(maskRow(1, 11), 0x12345678);
    redraw();
    EXPECT_EQ(tilesDrawn(), 231u);
    EXPECT_EQ(compareView(buffer(1)), 0);
    EXPECT_EQ(mask(1, 11), 0x12345678u);
    EXPECT_EQ(mask(1, 10), 0x001FFFFFu);
}

TEST_F(Redraw, OnlyMarkedTilesAreDrawnAgain) {
    dirtyView(0x35, 0x47, 6);
    redraw();
    // A clean view blits nothing.
    redraw();
    EXPECT_EQ(tilesDrawn(), 0u);
    // One tile marked in row 5, column 9, drawn over; stray high bits in other rows.
    const uint32_t tile = buffer(1) + peekWord(at(kBufferRowOffset)) + kRowBytes * (5 * 16 - 7) + 2 * 9;
    for (uint32_t l = 0; l < 16; ++l) pokeWord(tile + kRowBytes * l, 0x0BAD);
    pokeLong(maskRow(1, 5), 0x001FFFFF & ~(1u << 9));
    pokeLong(maskRow(1, 2), 0xFFFFFFFF);
    pokeLong(maskRow(1, 11), 0xFFE00000 | 0x001FFFFF);
    redraw();
    EXPECT_EQ(tilesDrawn(), 1u);
    EXPECT_EQ(blitSources_.front(), kTiles + 128 * (mapCell(0x35 / 16 + 9, 0x47 / 16 + 5) & 0x1FF));
    EXPECT_EQ(compareView(buffer(1)), 0);
    for (int row = 0; row < 12; ++row) EXPECT_EQ(mask(1, row), 0x001FFFFFu) << row;
}

TEST_F(Redraw, WrapLineCuttingAFullRowSplitsIt) {
    // S = 171 rows + 4 bytes: the wrap line 5 lines into the first row.
    dirtyView(0x20, 0x30, 48 * 171 + 4);
    redraw();
    EXPECT_EQ(peekByte(at(kSplitLineWord)), 5);
    EXPECT_EQ(tilesDrawn(), 231u + 21u) << "the cut row's tiles are drawn in both pieces";
    EXPECT_EQ(compareView(buffer(1)), 0);
    // 0xFF after the split, less 16 for each of the ten rows below it.
    EXPECT_EQ(peekWord(at(kLinesToWrap)), 0xFF - 10 * 16);
    for (int row = 0; row < 11; ++row) EXPECT_EQ(mask(1, row), 0x001FFFFFu) << row;
}

TEST_F(Redraw, WrapLineInThePartialTopRowSplitsIt) {
    dirtyView(0x20, 0x37, 48 * 171 + 4);
    redraw();
    EXPECT_EQ(tilesDrawn(), 252u + 21u);
    EXPECT_EQ(compareView(buffer(1)), 0);
}

TEST_F(Redraw, WrapLineOnARowBoundaryOrAbsentSplitsNothing) {
    struct Case {
        uint16_t cameraY;
        uint16_t offset;
        size_t tiles;
    };
    for (const Case& c : {Case{0x30, 48 * 144 + 4, 231}, Case{0x3A, 48 * 154 + 4, 252},
                          Case{0x30, 4, 231}, Case{0x3A, 4, 252}}) {
        SCOPED_TRACE(c.offset);
        dirtyView(0x20, c.cameraY, c.offset);
        redraw();
        EXPECT_EQ(tilesDrawn(), c.tiles);
        EXPECT_EQ(compareView(buffer(1)), 0);
    }
}

TEST_F(Redraw, ColumnTwentyAtTheMapsRightEdgeReadsOnIntoTheNextRow) {
    dirtyView(320, 0x40, 0);
    redraw();
    EXPECT_EQ(tilesDrawn(), 231u);
    EXPECT_EQ(compareView(buffer(1)), 0);
}

TEST_F(Redraw, ScrollingRedrawsOnlyWhatCameIntoView) {
    dirtyView(0x40, 0x40, 0);
    redraw();
    // Every buffer up to date, then one line down and one column right.
    for (int m : {0, 2}) {
        for (int row = 0; row < 12; ++row) pokeLong(maskRow(m, row), 0x001FFFFF);
    }
    for (uint32_t b : {0u, 2u}) {
        for (uint32_t p = 0; p < kPlayfieldBytes; p += 2) pokeWord(buffer(b) + p, peekWord(buffer(1) + p));
    }
    pokeWord(at(kCameraX), 0x50);
    pokeWord(at(kCameraY), 0x41);
    redraw();
    EXPECT_EQ(compareView(buffer(1)), 0);
    // Row 11 came in from below. The 16-pixel move is steps of 1 and 15: the first clears column
    // 20, the crossing shifts that into column 19 and clears column 20 again.
    EXPECT_EQ(tilesDrawn(), 11u * 2 + 21u);
}

}  // namespace
}  // namespace playfieldtest
