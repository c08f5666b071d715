// Scrolling the circular playfield buffers: the start offset, its split line, the shifts of the
// three dirty-tile masks, the overflow copies and the resets.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tests/game/playfield_fixture.h"

namespace playfieldtest {
namespace {

// Rows 0-16 of the three masks, in address order.
using Masks = std::array<uint32_t, 3 * kMaskRows>;

// A scroll test seats a drawn camera, a row offset S and the masks, then moves the camera; the
// scroll works from the distance between the two positions. S is the byte offset of the view's
// start in a circle of 176 lines of 48 bytes, 0x2100 in all. A clear mask bit is a dirty tile, so
// scrolling shifts the masks along with the view and clears the bits of whatever comes in.
class Scroll : public PlayfieldTest {
protected:
    // Every mask long its own value, bits 21-31 included.
    Masks seedMasks() {
        Masks m{};
        for (uint32_t i = 0; i < m.size(); ++i) {
            // Odd entries have bits 0 and 20 set, the two edge columns, so clearing either one
            // shows; entry 1 is 0xA514F3A1. The 0xA5 on top tells whether a step keeps, shifts or
            // drops the bits past column 20.
            m[i] = 0xA5000000u | (i * 0x0004F3A1u % 0x00200000u) | (i & 1u ? 0x00100001u : 0u);
            pokeLong(at(kDirtyMasks) + 4 * i, m[i]);
        }
        return m;
    }
    Masks masks() const {
        Masks m{};
        for (uint32_t i = 0; i < m.size(); ++i) m[i] = peekLong(at(kDirtyMasks) + 4 * i);
        return m;
    }
    // The view's rows 0-11 of every mask through `f`, rows 12-16 as they were.
    template <typename F>
    static Masks eachViewRow(Masks m, F f) {
        for (uint32_t mask = 0; mask < 3; ++mask) {
            for (uint32_t row = 0; row < 12; ++row) {
                uint32_t& v = m[mask * kMaskRows + row];
                v = f(v);
            }
        }
        return m;
    }

    // The camera moved to (x, y) and scrollPlayfield called with it; D6 and D7 come back.
    void scrollTo(uint16_t x, uint16_t y) {
        pokeWord(at(kCameraX), x);
        pokeWord(at(kCameraY), y);
        setD(6, 0xABCD0000u | x);
        setD(7, 0x12340000u | y);
        call(entry::kScrollPlayfield);
        EXPECT_EQ(d(6), 0xABCD0000u | x);
        EXPECT_EQ(d(7), 0x12340000u | y);
    }
};

TEST_F(Scroll, SplitLineFollowsTheRowOffset) {
    struct Case {
        uint16_t offset;
        uint8_t splitLine;
        uint16_t splitOffset;
        uint16_t linesToWrap;
    };
    // While S is below 48 the split line is 0 and the count 0xFF. Above that the split line is 176
    // - S / 48, and the split offset is S % 48 throughout. 0x2010 is 171 * 48, giving 5 and 0;
    // 0x20FE is 175 * 48 + 46, giving 1 and 46.
    const Case cases[] = {
        {0, 0, 0, 0xFF}, {6, 0, 6, 0xFF}, {46, 0, 46, 0xFF},
        {48, 175, 0, 175}, {0x20FE, 1, 46, 1}, {0x2010, 5, 0, 5}, {0x50, 175, 32, 175},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        pokeWord(at(kBufferRowOffset), c.offset);
        pokeWord(at(kSplitLineWord), 0x77EE);
        pokeWord(at(kSplitOffset), 0x1234);
        pokeWord(at(kLinesToWrap), 0x4321);
        call(entry::kComputeSplitLine);
        EXPECT_EQ(peekByte(at(kSplitLineWord)), c.splitLine);
        EXPECT_EQ(peekByte(at(kSplitLineWord) + 1), 0xEE) << "only the split line byte";
        EXPECT_EQ(peekWord(at(kSplitOffset)), c.splitOffset);
        EXPECT_EQ(peekWord(at(kLinesToWrap)), c.linesToWrap);
    }
}

TEST_F(Scroll, ResetSeatsStateLatchesAndMasks) {
    seedMasks();
    pokeWord(at(kCameraX), 0x0175);  // (x & 0x3f) >> 4 = 3
    pokeWord(at(kCameraY), 0x0093);
    pokeWord(at(kBufferRowOffset), 0x1234);
    pokeByte(at(kFullRedrawRequest), 0xFF);
    pokeWord(at(kRedrawRowCount), 0x5A5A);  // right behind the masks
    pokeLong(at(kDirtyMaskPtrs), 1);
    fillRegisters();
    const Registers regs = registers();
    const auto result = call(entry::kResetScrollState);
    EXPECT_EQ(registers(), regs);
    EXPECT_LT(result.instructions, 250u) << "no flip pending: no wait";
    // Three columns of 2 bytes each make 6. The camera's y adds nothing, and the old 0x1234 is
    // dropped.
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 6);
    EXPECT_EQ(peekWord(at(kDrawnCameraX)), 0x0175);
    EXPECT_EQ(peekWord(at(kDrawnCameraY)), 0x0093);
    EXPECT_EQ(peekByte(at(kFullRedrawRequest)), 0);
    EXPECT_EQ(peekByte(at(kSplitLineWord)), 0);
    EXPECT_EQ(peekWord(at(kSplitOffset)), 6);
    EXPECT_EQ(peekWord(at(kLinesToWrap)), 0xFF);
    EXPECT_EQ(peekWord(at(kLatchedRowOffset)), 6);
    EXPECT_EQ(peekWord(at(kLatchedSplitOffset)), 6);
    EXPECT_EQ(peekWord(at(kLatchedSplitLine)), peekWord(at(kSplitLineWord)));
    EXPECT_EQ(peekLong(at(kDirtyMaskPtrs)), at(kDirtyMasks + kMaskBytes));
    EXPECT_EQ(peekLong(at(kDirtyMaskPtrs + 4)), at(kDirtyMasks));
    EXPECT_EQ(peekLong(at(kDirtyMaskPtrs + 8)), at(kDirtyMasks + 2 * kMaskBytes));
    EXPECT_EQ(masks(), Masks{});
    EXPECT_EQ(peekWord(at(kRedrawRowCount)), 0x5A5A);
}

TEST_F(Scroll, ResetWaitsForThePendingFlipBeforeLatching) {
    pokeWord(at(kCameraX), 0x20);
    pokeWord(at(kLatchedRowOffset), 0x0BAD);
    pokeByte(at(kFlipRequest), 0xFF);
    uint16_t latchedWhenTaken = 0;
    // The hook plays the flip: when it first fires with the request set, it notes the latched
    // offset and takes the request. Finding 0x0BAD there proves that the reset waited first;
    // latching too early would show 4. Nothing else in the test clears the request, so without the
    // hook the wait would not end.
    everyInstructions(40, [&] {
        if (peekByte(at(kFlipRequest)) != 0) {
            latchedWhenTaken = peekWord(at(kLatchedRowOffset));
            pokeByte(at(kFlipRequest), 0);
        }
    });
    const auto result = call(entry::kResetScrollState);
    EXPECT_GE(result.instructions, 40u);
    EXPECT_EQ(latchedWhenTaken, 0x0BAD);
    EXPECT_EQ(peekWord(at(kLatchedRowOffset)), 4);
}

TEST_F(Scroll, MarkAllTilesDirtyClearsTheThreeMasksOnly) {
    seedMasks();
    pokeWord(at(kRedrawRowCount), 0x5A5A);
    // A guard just below the masks, to match the one just above, catches a clear that starts a
    // long too early.
    pokeLong(at(kDirtyMasks) - 4, 0x11223344);
    pokeWord(at(kBufferRowOffset), 0x2002);
    fillRegisters();
    const Registers regs = registers();
    call(entry::kMarkAllTilesDirty);
    EXPECT_EQ(registers(), regs);
    EXPECT_EQ(masks(), Masks{});
    EXPECT_EQ(peekWord(at(kRedrawRowCount)), 0x5A5A);
    EXPECT_EQ(peekLong(at(kDirtyMasks) - 4), 0x11223344u);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x2002) << "the scroll state stays";
}

TEST_F(Scroll, VerticalMovesStepResetOrSplitByDistance) {
    // Down from y = 0: 15 lines in one step (no tile row crossed), 16 as 1 + 15, 31 as 16 + 15,
    // 32 reset. The drawn y is written only between the two halves.
    struct Case {
        uint16_t toY;
        uint16_t offset;    // expected S
        int shifts;         // rows moved up by one
        uint16_t drawnY;    // as the scroll alone leaves it
        bool reset;
    };
    const Case cases[] = {
        {15, 15 * 48, 0, 0, false},
        {16, 16 * 48, 1, 1, false},
        {31, 31 * 48, 1, 16, false},
        {32, 0, 0, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toY);
        setScroll(0x40, 0, 0);
        const Masks seeded = seedMasks();
        scrollTo(0x40, c.toY);
        EXPECT_EQ(peekWord(at(kBufferRowOffset)), c.offset);
        EXPECT_EQ(peekWord(at(kDrawnCameraY)), c.drawnY);
        if (c.reset) {
            EXPECT_EQ(masks(), Masks{});
            continue;
        }
        // Row 11 is dirty after any step down. A crossing also moves rows 1-10 up to 0-9, drops
        // the old row 0 and leaves row 10 dirty as well. Rows 12-16 keep their seeds.
        Masks want = seeded;
        for (uint32_t mask = 0; mask < 3; ++mask) {
            uint32_t* row = &want[mask * kMaskRows];
            if (c.shifts == 1) {
                for (int r = 0; r < 10; ++r) row[r] = row[r + 1];
                row[10] = 0;
            }
            row[11] = 0;
        }
        EXPECT_EQ(masks(), want);
    }
}

TEST_F(Scroll, UpwardStepsShiftRowsDownAndClearTheTop) {
    // Up 1 line from y = 17 stays in tile row 1: row 0 cleared. Up 1 from y = 16 crosses.
    setScroll(0, 17, 2);
    Masks seeded = seedMasks();
    scrollTo(0, 16);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x20D2) << "2 - 48 + 0x2100";
    Masks want = seeded;
    for (uint32_t mask = 0; mask < 3; ++mask) want[mask * kMaskRows] = 0;
    EXPECT_EQ(masks(), want);

    setScroll(0, 16, 0x20D2);
    seeded = seedMasks();
    scrollTo(0, 15);
    want = seeded;
    for (uint32_t mask = 0; mask < 3; ++mask) {
        uint32_t* row = &want[mask * kMaskRows];
        // This runs from the bottom up so that no row is overwritten before it is read. The old
        // row 11 is lost, and rows 0 and 1 both end dirty, one more than a step inside a tile row
        // clears.
        for (int r = 11; r >= 2; --r) row[r] = row[r - 1];
        row[1] = row[0] = 0;
    }
    EXPECT_EQ(masks(), want);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x20A2);
    EXPECT_EQ(peekWord(at(kSplitOffset)), 0x20A2 % 48) << "a vertical step keeps r";
}

TEST_F(Scroll, DownwardOffsetWrapsAtTheCircle) {
    setScroll(0, 1, 0x20F0);
    scrollTo(0, 3);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x50);
    EXPECT_EQ(peekWord(at(kSplitOffset)), 32);
    EXPECT_EQ(peekByte(at(kSplitLineWord)), 175);
}

TEST_F(Scroll, OffsetsLandingExactlyOnTheWrapPointsWrap) {
    // A move down that reaches the circle's size starts again at 0, and one up or left that
    // reaches 0 stays there; their neighbours one step short stay inside.
    struct Case {
        const char* name;
        uint16_t fromX, fromY, offset, toX, toY;
        uint16_t offsetAfter;
    };
    // The two limits differ: 0x2100 itself becomes 0, but 0 is not turned into 0x2100. A line
    // moves S by 48 and a column by 2; the left moves go from x = 16 to 15 because only crossing a
    // tile boundary moves S sideways.
    const Case cases[] = {
        {"down 1 line onto the size", 0, 0, kCircularBytes - 48, 0, 1, 0},
        {"down 2 lines onto the size", 0, 0, kCircularBytes - 96, 0, 2, 0},
        {"down 1 line short of it", 0, 0, kCircularBytes - 50, 0, 1, kCircularBytes - 2},
        {"up 1 line onto 0", 0, 17, 48, 0, 16, 0},
        {"up 3 lines onto 0", 0, 20, 144, 0, 17, 0},
        {"up 1 line short of 0", 0, 17, 50, 0, 16, 2},
        {"left 1 word onto 0", 16, 0, 2, 15, 0, 0},
        {"left 1 word short of 0", 16, 0, 4, 15, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScroll(c.fromX, c.fromY, c.offset);
        // A column step tests the split offset stored before the move, so it has to agree with the
        // seated S.
        pokeWord(at(kSplitOffset), static_cast<uint16_t>(c.offset % 48));
        scrollTo(c.toX, c.toY);
        EXPECT_EQ(peekWord(at(kBufferRowOffset)), c.offsetAfter);
        EXPECT_EQ(peekWord(at(kSplitOffset)), c.offsetAfter % 48);
    }
}

// Bytes 0-0x27 of every plane of the three buffers (row 0 at r = 0) and the overflow row.
class Overflow : public Scroll {
protected:
    // The 24 planes are the eight of each buffer, back to back. At equal index the row byte and
    // the overflow byte differ in every plane, so both a missing copy and a needless one show.
    void seedRows() {
        for (uint32_t plane = 0; plane < 24; ++plane) {
            const uint32_t base = kBuffers + plane * kPlane;
            for (uint32_t i = 0; i < 48; ++i) {
                pokeByte(base + i, static_cast<uint8_t>(plane * 3 + i));
                pokeByte(base + kCircularBytes + i, static_cast<uint8_t>(0x80 + plane * 5 + i));
            }
        }
    }
    uint8_t rowByte(uint32_t plane, uint32_t i) const { return peekByte(kBuffers + plane * kPlane + i); }
    uint8_t overflowByte(uint32_t plane, uint32_t i) const {
        return peekByte(kBuffers + plane * kPlane + kCircularBytes + i);
    }
};

TEST_F(Overflow, LeftColumnStepAtOffsetZeroCopiesRowZeroIntoTheOverflowRow) {
    setScroll(16, 0, 0);
    pokeWord(at(kSplitOffset), 0);
    seedRows();
    const Masks seeded = seedMasks();
    scrollTo(15, 0);
    // 0 - 2 + 0x2100 = 0x20FE, the circle's last word. The view's first line now runs on past the
    // circle's end into the overflow row, which therefore needs row 0's contents. Only 40 of the
    // 48 bytes are copied.
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x20FE);
    for (uint32_t plane = 0; plane < 24; ++plane) {
        for (uint32_t i = 0; i < 48; ++i) {
            const uint8_t want = i < 40 ? static_cast<uint8_t>(plane * 3 + i) : static_cast<uint8_t>(0x80 + plane * 5 + i);
            ASSERT_EQ(overflowByte(plane, i), want) << plane << " " << i;
            ASSERT_EQ(rowByte(plane, i), static_cast<uint8_t>(plane * 3 + i));
        }
    }
    // Doubling shifts left: column c becomes c + 1, and bit 0 comes in clear, a dirty column 0.
    // The old column 0 keeps its state in bit 1, and the bits above 20 move along unmasked.
    EXPECT_EQ(masks(), eachViewRow(seeded, [](uint32_t v) { return v + v; }));
}

TEST_F(Overflow, RightColumnStepAtTheLastOffsetCopiesTheOverflowRowBack) {
    setScroll(15, 0, 0x20FE);
    pokeWord(at(kSplitOffset), 46);
    seedRows();
    const Masks seeded = seedMasks();
    scrollTo(16, 0);
    // 0x20FE + 2 reaches 0x2100 and wraps to 0, so the first line lies in row 0 again and takes
    // its 40 bytes back from the overflow row.
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0);
    for (uint32_t plane = 0; plane < 24; ++plane) {
        for (uint32_t i = 0; i < 48; ++i) {
            const uint8_t want = i < 40 ? static_cast<uint8_t>(0x80 + plane * 5 + i) : static_cast<uint8_t>(plane * 3 + i);
            ASSERT_EQ(rowByte(plane, i), want) << plane << " " << i;
        }
    }
    // The mask comes before the shift, or a stray bit 21 would land in bit 20 and make the
    // entering column look clean.
    EXPECT_EQ(masks(), eachViewRow(seeded, [](uint32_t v) { return (v & 0x001FFFFF) >> 1; }));
}

TEST_F(Overflow, ColumnStepsAwayFromTheWrapCopyNothing) {
    setScroll(16, 0, 0x10);
    pokeWord(at(kSplitOffset), 0x10);
    seedRows();
    scrollTo(15, 0);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x0E);
    EXPECT_EQ(overflowByte(5, 0), static_cast<uint8_t>(0x80 + 25));
    setScroll(15, 0, 0x0E);
    scrollTo(16, 0);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x10);
    EXPECT_EQ(rowByte(5, 0), static_cast<uint8_t>(15));
}

TEST_F(Scroll, ColumnStepsWithinATileOnlyClearTheEnteringColumn) {
    setScroll(17, 0, 0x22);
    Masks seeded = seedMasks();
    scrollTo(18, 0);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x22);
    // Both positions lie in tile column 1, so S holds and no bit shifts. Moving right clears bit
    // 20 and moving left bit 0; either way bits 21-31 are dropped.
    EXPECT_EQ(masks(), eachViewRow(seeded, [](uint32_t v) { return v & 0x000FFFFF; }));
    setScroll(18, 0, 0x22);
    seeded = seedMasks();
    scrollTo(17, 0);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 0x22);
    EXPECT_EQ(masks(), eachViewRow(seeded, [](uint32_t v) { return v & 0x001FFFFE; }));
}

TEST_F(Overflow, SeventeenPixelsRightCrossTwiceTestingTheOldSplitOffset) {
    // Steps of 2 and 15 pixels from x & 15 = 15; both cross. The second crossing, at S = 46,
    // still sees the splitOffset of 44 from before the move and copies nothing.
    setScroll(15, 0, 44);
    pokeWord(at(kSplitOffset), 44);
    seedRows();
    const Masks seeded = seedMasks();
    scrollTo(32, 0);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 48);
    EXPECT_EQ(peekWord(at(kDrawnCameraX)), 17);
    EXPECT_EQ(rowByte(3, 0), static_cast<uint8_t>(9)) << "no overflow copy";
    // From 15 to 17 and from 17 to 32 each cross a tile boundary, so the masks shift twice and
    // columns 19 and 20 both end dirty.
    EXPECT_EQ(masks(), eachViewRow(seeded, [](uint32_t v) { return (((v & 0x001FFFFF) >> 1) & 0x001FFFFF) >> 1; }));
    EXPECT_EQ(peekByte(at(kSplitLineWord)), 175) << "split line of the new offset";
}

TEST_F(Scroll, ResetRequestComesBeforeAnyStep) {
    setScroll(0x30, 0x40, 0x1000);
    pokeByte(at(kFullRedrawRequest), 1);
    seedMasks();
    // Five pixels right and two lines down would be an ordinary scroll, but the request turns it
    // into a reset: S becomes 6, from (0x35 & 0x3F) >> 4 = 3, and not 0x1000 plus two lines.
    scrollTo(0x35, 0x42);
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 6);
    EXPECT_EQ(peekWord(at(kDrawnCameraX)), 0x35);
    EXPECT_EQ(peekWord(at(kDrawnCameraY)), 0x42);
    EXPECT_EQ(peekByte(at(kFullRedrawRequest)), 0);
    EXPECT_EQ(masks(), Masks{});
}

TEST_F(Scroll, HorizontalResetTakesTheOffsetFromTheCamera) {
    setScroll(0x100, 0x40, 0x1000);
    seedMasks();
    scrollTo(0x12F, 0x40);  // 47 pixels: no scroll, a reset
    // 0x12F & 0x3F is 47, which is column 2, so S is 4; the old 0x1000 has no part in it.
    EXPECT_EQ(peekWord(at(kBufferRowOffset)), 4);
    EXPECT_EQ(peekWord(at(kDrawnCameraX)), 0x12F);
    EXPECT_EQ(masks(), Masks{});
}

}  // namespace
}  // namespace playfieldtest
