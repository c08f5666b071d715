// The clipped bob drawers: frame selection, clipping and clip states, the split across the wrap
// line, the exits, and one bob drawn whole through the real blitter. markBobAreaDirty is faked
// from its contract.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/flags.h"
#include "tests/game/bobs_fixture.h"

namespace bobstest {
namespace {

using Sim68k::A;
using Sim68k::D;

// The playfield's scroll state as markBobAreaDirty reads it.
constexpr int32_t kSplitLine = 0x109A;    // byte
// Read as a signed word: the fake sign-extends it before adding it to A1, so a negative offset
// moves the drawing address back.
constexpr int32_t kSplitOffset = 0x109C;  // word
// Top and left are the first visible line and column, bottom and right the first ones past the
// window: a 48-line bob at kBottom - 47 = 137 keeps 47 lines, 137 to 183.
constexpr int16_t kTop = 8, kBottom = 184, kLeft = 32, kRight = 320;  // the clip window

// Registers as a faked blitter finds them: state is D2, shift is D5, and d7 holds the lines - 1 to
// draw. fillRequest is bobFillRequest at the same moment.
struct BlitCall {
    uint32_t state, d7, a1, a2, shift;
    uint16_t fillRequest;
};

// Runs a drawer with markBobAreaDirty always faked. The blitters stay real until a test calls
// fakeBlitters(), after which blits holds what the last draw() handed them.
class BobDrawers : public BobsTest {
protected:
    void SetUp() override {
        BobsTest::SetUp();
        pokeLong(at(kDrawScreen), kPlayfield);
        pokeWord(at(kClipTop), static_cast<uint16_t>(kTop));
        pokeWord(at(kClipBottom), static_cast<uint16_t>(kBottom));
        pokeWord(at(kClipLeft), static_cast<uint16_t>(kLeft));
        pokeWord(at(kClipRight), static_cast<uint16_t>(kRight));
        fakeRoutine(entry::kMarkBobAreaDirty, [this] { markBobAreaDirty(); });
    }

    // markBobAreaDirty's contract: nothing while bobRestoreFlag is clear (Z set); else A1 moves by
    // splitOffset and D7 becomes the buffer row, with Z clear and the second piece's lines - 1 in
    // bobSizeCode when the bob crosses the wrap line.
    void markBobAreaDirty() {
        // Stays true on three paths: restore flag clear, bob wholly from the split line on, and
        // bob ending at or before it.
        bool onePiece = true;
        if (peekByte(at(kBobRestoreFlag)) != 0) {
            setReg(A(1), A(1).getLong() + static_cast<uint32_t>(static_cast<int16_t>(peekWord(at(kSplitOffset)))));
            const unsigned split = peekByte(at(kSplitLine));
            const unsigned y = D(7).getWord();
            // D4 carries lines - 1, so n is the full line count.
            const unsigned n = D(4).getWord() + 1u;
            if (y >= split) {
                // The split line itself lies at buffer row 0; with a split line of 0 the row is
                // simply y.
                D(7).setWord(static_cast<uint16_t>(y - split));
            } else if (y + n > split) {
                // With split 20, y 10 and 16 lines, first is 10: D7 becomes 176 - 20 + 10 = 166,
                // D4 becomes 9, and bobSizeCode gets 16 - 10 - 1 = 5.
                const unsigned first = split - y;
                D(7).setWord(static_cast<uint16_t>(0xB0 - split + y));
                D(4).setWord(static_cast<uint16_t>(first - 1));
                pokeWord(at(kBobSizeCode), static_cast<uint16_t>(n - first - 1));
                onePiece = false;
            } else {
                // The bob ends at or before the split line, so its last line falls on buffer row
                // 175 at the latest.
                D(7).setWord(static_cast<uint16_t>(y + 0xB0 - split));
            }
        }
        Sim68k::setConditionCodes(Sim68k::kFlagZ, onePiece ? Sim68k::kFlagZ : 0);
    }

    // Records each bob blit; a requested fill is painted, so the request ends.
    void fakeBlitters() {
        for (uint32_t e : {entry::kBlitBob16, entry::kBlitBob32}) {
            fakeRoutine(e, [this] {
                // The request has to be read here, before it is cleared below, or every record
                // would show 0.
                blits.push_back({D(2).getLong(), D(7).getWord(), A(1).getLong(), A(2).getLong(), D(5).getWord(),
                                 peekWord(at(kBobFillRequest))});
                // Because the first piece ends the request, a drawer that wants the fill on a
                // second piece has to raise it again before that blit.
                if (peekWord(at(kBobFillRequest)) != 0) pokeWord(at(kBobFillRequest), 0);
            });
        }
    }

    // Draws frame `frame` at (x, y) with everything else in known registers; returns D0.
    uint32_t draw(uint32_t routine, int16_t x, int16_t y, uint16_t frame = 0) {
        // Only blits starts afresh with each draw; the log behind callsOf() keeps growing through
        // a test.
        blits.clear();
        // Each draw starts with a fill requested, so a clipped bob, which reaches no blitter,
        // shows whether the drawer itself ends the request.
        pokeWord(at(kBobFillRequest), 0xFF00);
        fillRegisters();
        D(0).setWord(frame);
        D(6).setWord(static_cast<uint16_t>(x));
        D(7).setWord(static_cast<uint16_t>(y));
        setReg(A(2), kGraphics);
        // Taken after the inputs are loaded and before the call, so D6, D7 and A2 must also come
        // back as they were passed in.
        before = registers();
        call(routine);
        return D(0).getLong();
    }

    // Every register but D0 as before the call (D1 the line count the entry loaded before saving
    // the registers, for all but drawBobTiny), and no fill request left.
    void expectRegistersKept(uint32_t d1 = 0) {
        // A d1 of 0 means D1 must be unchanged too; any other value is the line count expected in
        // it.
        Registers want = before;
        want.d[0] = D(0).getLong();
        if (d1 != 0) want.d[1] = d1;
        EXPECT_EQ(registers(), want);
        EXPECT_EQ(peekWord(at(kBobFillRequest)), 0);
    }

    // The 0 of the default suits drawBobTiny, which leaves D1 alone. An entry newly used in the
    // clipping table needs its own case here if it loads D1.
    static uint32_t linesOf(uint32_t routine) {
        switch (routine) {
            case entry::kDrawBob32x32: return 32;
            case entry::kDrawBob32x48: return 48;
            case entry::kDrawBob16x16: return 16;
            default: return 0;
        }
    }

    std::vector<BlitCall> blits;
    Registers before;
};

TEST_F(BobDrawers, BobInsideTheWindowIsDrawnInOnePiece) {
    fakeBlitters();
    pokeByte(at(kBobRestoreFlag), 0xFF);
    pokeByte(at(kSplitLine), 0);
    pokeWord(at(kSplitOffset), 0x90);
    EXPECT_EQ(draw(entry::kDrawBob16x16, 100, 50, 2), 0u);
    EXPECT_NE(Sim68k::statusRegister & Sim68k::kFlagZ, 0u);
    expectRegistersKept(16);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].state, 3u);
    EXPECT_EQ(blits[0].d7, 15u);
    EXPECT_EQ(blits[0].shift, 4u);
    // Column 100 is 6 * 16 + 4: the seventh word of the row, at byte 12, with a shift of 4.
    EXPECT_EQ(blits[0].a1, kPlayfield + 0x90 + 50 * 48 + 12);
    EXPECT_EQ(blits[0].a2, kGraphics + 2 * 128);
    EXPECT_EQ(blits[0].fillRequest, 0xFF00);
    const auto& marks = callsOf(entry::kMarkBobAreaDirty);
    ASSERT_EQ(marks.size(), 1u);
    // The log holds the registers on entry to the fake, so A1 is still without the split offset.
    EXPECT_EQ(marks[0].a[1], kPlayfield);
    EXPECT_EQ(marks[0].d[6] & 0xFFFF, 100u);
    EXPECT_EQ(marks[0].d[7] & 0xFFFF, 50u);
    EXPECT_EQ(marks[0].d[4] & 0xFFFF, 15u);
    EXPECT_EQ(peekWord(at(kBobSizeCode)), 3);
}

TEST_F(BobDrawers, ClippingGivesTheStatesAndCutsOfTheWindowEdges) {
    struct Case {
        const char* name;
        uint32_t routine;
        int16_t x, y;
        bool drawn;
        // One bit per destination word, the rightmost word in bit 0: 16-pixel and tiny bobs use
        // left 2 and right 1, 32-pixel bobs left 4, middle 2 and right 1.
        uint32_t state = 0;
        int16_t xDrawn = 0, yDrawn = 0;  // after clipping
        uint32_t d7 = 0;                 // lines - 1 handed to the blitter
        uint32_t skipped = 0;            // graphics bytes cut at the top
    };
    // A single remaining line is not drawn; two are the least. At an exact fit on the right edge
    // the widths differ: a 32-pixel bob at kRight - 32 keeps state 7, while a 16-pixel one at
    // kRight - 16 gets 2. The shift is 0 in both, so the word dropped from the narrow bob holds no
    // pixels.
    const Case cases[] = {
        {"16x16 top: one line left", entry::kDrawBob16x16, 100, kTop - 15, false},
        {"16x16 top: two lines", entry::kDrawBob16x16, 100, kTop - 14, true, 3, 100, kTop, 1, 14 * 8},
        {"16x16 bottom: one line", entry::kDrawBob16x16, 100, kBottom - 1, false},
        // A top line on the clip bottom itself is below the window: no lines to draw.
        {"16x16 bottom: top line on the edge", entry::kDrawBob16x16, 100, kBottom, false},
        {"32x32 bottom: top line on the edge", entry::kDrawBob32x32, 100, kBottom, false},
        {"tiny bottom: top line on the edge", entry::kDrawBobTiny, 100, kBottom, false},
        {"16x16 bottom: two lines", entry::kDrawBob16x16, 100, kBottom - 2, true, 3, 100, kBottom - 2, 1},
        {"32 left: middle and right", entry::kDrawBob32x32, kLeft - 16, 40, true, 3, kLeft, 40, 31},
        {"32 left: right only", entry::kDrawBob32x32, kLeft - 17, 40, true, 1, kLeft, 40, 31},
        {"32 left: gone", entry::kDrawBob32x32, kLeft - 32, 40, false},
        {"32 right: whole", entry::kDrawBob32x32, kRight - 32, 40, true, 7, kRight - 32, 40, 31},
        {"32 right: right word hidden", entry::kDrawBob32x32, kRight - 31, 40, true, 6, kRight - 31, 40, 31},
        {"32 right: left only", entry::kDrawBob32x32, kRight - 16, 40, true, 4, kRight - 16, 40, 31},
        {"32 right: gone", entry::kDrawBob32x32, kRight, 40, false},
        {"16 right: whole", entry::kDrawBob16x16, kRight - 17, 40, true, 3, kRight - 17, 40, 15},
        {"16 right: left only", entry::kDrawBob16x16, kRight - 16, 40, true, 2, kRight - 16, 40, 15},
        {"16 left: right only", entry::kDrawBob16x16, kLeft - 1, 40, true, 1, kLeft, 40, 15},
        {"16 left: gone", entry::kDrawBob16x16, kLeft - 16, 40, false},
        {"tiny left: right only", entry::kDrawBobTiny, kLeft - 7, 40, true, 1, kLeft, 40, 3},
        {"tiny left: gone", entry::kDrawBobTiny, kLeft - 8, 40, false},
        {"tiny right: whole", entry::kDrawBobTiny, kRight - 8, 40, true, 3, kRight - 8, 40, 3},
        {"tiny right: left only", entry::kDrawBobTiny, kRight - 7, 40, true, 2, kRight - 7, 40, 3},
        {"tiny top: two lines cut", entry::kDrawBobTiny, 100, kTop - 2, true, 3, 100, kTop, 1, 16},
        {"32x48 bottom: full height counted", entry::kDrawBob32x48, 100, kBottom - 47, true, 7, 100, kBottom - 47, 46},
    };
    fakeBlitters();
    // With the flag clear the fake moves neither A1 nor D7, so the addresses checked below come
    // from clipping alone.
    pokeByte(at(kBobRestoreFlag), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t d0 = draw(c.routine, c.x, c.y);
        expectRegistersKept(linesOf(c.routine));
        if (!c.drawn) {
            EXPECT_EQ(d0, 0xFFFFFFFFu);
            EXPECT_NE(Sim68k::statusRegister & Sim68k::kFlagN, 0u);
            EXPECT_TRUE(blits.empty());
            continue;
        }
        EXPECT_EQ(d0, 0u);
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].state, c.state);
        EXPECT_EQ(blits[0].d7, c.d7);
        // At x = 15 the drawn column becomes kLeft, 32, but the shift stays 15, since the
        // graphic's pixels keep their place within the words.
        EXPECT_EQ(blits[0].shift, static_cast<uint32_t>(c.x & 15)) << "the shift of the unclipped x";
        // The mask rounds down to a word address: x = 303 gives byte 37, then 36.
        EXPECT_EQ(blits[0].a1, kPlayfield + 48u * static_cast<uint32_t>(c.yDrawn) + ((static_cast<uint32_t>(c.xDrawn) >> 3) & 0xFE));
        EXPECT_EQ(blits[0].a2, kGraphics + c.skipped);
    }
    // Counted over the whole table, so adding or removing a drawn case changes this number.
    EXPECT_EQ(callsOf(entry::kMarkBobAreaDirty).size(), 15u) << "once per drawn bob, never for a clipped one";
}

TEST_F(BobDrawers, EachEntrySelectsItsFrameSizeAndCode) {
    struct Case {
        uint32_t routine;
        uint32_t frameBytes;
        uint32_t lines;
        uint16_t code;
    };
    // A frame takes 8 bytes a line at 16 pixels wide and 16 at 32, four planes each. The tiny bob
    // draws 4 lines, yet its frames lie 64 bytes apart like those of 16x8.
    const Case cases[] = {
        {entry::kDrawBob32x32, 512, 32, 4}, {entry::kDrawBob32x48, 768, 48, 8},
        {entry::kDrawBob16x8, 64, 8, 3},    {entry::kDrawBob16x16, 128, 16, 3},
        {entry::kDrawBob16x24, 192, 24, 1}, {entry::kDrawBob16x32, 256, 32, 5},
        {entry::kDrawBob16x48, 384, 48, 6}, {entry::kDrawBobTiny, 64, 4, 7},
    };
    fakeBlitters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A value none of the entries uses, so a code left over from the previous case cannot
        // pass.
        pokeWord(at(kBobSizeCode), 0xEEEE);
        EXPECT_EQ(draw(c.routine, 96, 60, 5), 0u);
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].a2, kGraphics + 5 * c.frameBytes);
        EXPECT_EQ(blits[0].d7, c.lines - 1);
        EXPECT_EQ(peekWord(at(kBobSizeCode)), c.code);
    }
}

TEST_F(BobDrawers, BobAcrossTheWrapLineIsDrawnInTwoPiecesWithTheFill) {
    fakeBlitters();
    pokeByte(at(kBobRestoreFlag), 0xFF);
    pokeByte(at(kSplitLine), 20);
    pokeWord(at(kSplitOffset), 0);
    EXPECT_EQ(draw(entry::kDrawBob16x16, 100, 10, 1), 0u);
    // The fake has changed A1, D4 and D7 by now; the drawer must restore them after the second
    // piece.
    expectRegistersKept(16);
    EXPECT_EQ(peekWord(at(kBobSizeCode)), 5) << "the second piece's lines - 1";
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].a1, kPlayfield + 166 * 48 + 12) << "buffer row 176 - 20 + 10";
    EXPECT_EQ(blits[0].d7, 9u);
    EXPECT_EQ(blits[0].a2, kGraphics + 128);
    EXPECT_EQ(blits[1].a1, kPlayfield + 12) << "buffer row 0";
    EXPECT_EQ(blits[1].d7, 5u);
    EXPECT_EQ(blits[1].a2, kGraphics + 128 + 10 * 8) << "from the line after the first piece";
    for (const BlitCall& b : blits) {
        EXPECT_EQ(b.state, 3u);
        EXPECT_EQ(b.fillRequest, 0xFF00) << "both pieces get the fill";
    }
}

TEST_F(BobDrawers, SplitBobReachesTheBufferThroughTheRealBlitter) {
    constexpr unsigned kBufferRows = 176;
    const Bob bob = patternBob(32, 32);
    pokeBob(kGraphics, bob);
    pokeBackground(kPlayfield, kBufferRows);
    pokeByte(at(kBobRestoreFlag), 0xFF);
    pokeByte(at(kSplitLine), 40);
    pokeWord(at(kSplitOffset), 0);
    pokeByte(at(kBobFillColour), 9);
    pokeByte(at(kHitFlashDraw), 0);
    // Copied before the draw, as the reference is painted over the same background that the
    // blitter will meet.
    std::vector<uint8_t> expected = planesOf(kPlayfield, kBufferRows);
    const int x = 100;
    Draw first{&bob, x, 176 - 40 + 20, 0, 20, 0, 384};
    first.fill = true;
    // Colour 9 is binary 1001: under each pixel that is not colour 0, planes 4 and 7 are set and
    // planes 5 and 6 cleared.
    first.fillColour = 9;
    Draw second = first;
    second.row = 0;
    second.first = 20;
    second.lines = 12;
    drawReference(expected, kBufferRows, first);
    drawReference(expected, kBufferRows, second);
    EXPECT_EQ(draw(entry::kDrawBob32x32, x, 20), 0u);
    expectRegistersKept(32);
    EXPECT_EQ(planesOf(kPlayfield, kBufferRows), expected);
}

}  // namespace
}  // namespace bobstest
