// The panel's fixed picture: the full redraw and its cell copy, the portraits, the frame tiles of
// the final battle, the special icon in its frame, and the decimal counter adder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/camera_panel_fixture.h"

namespace cameratest {
namespace {

constexpr uint32_t kBlitBob32Entry = 0x81726;
// Lies past the 16 bytes of kClearMask, so neither the counter nor its guard byte touches the
// masks.
constexpr uint32_t kCounter = 0x158200;

// The factor 7 is odd, so any 256 consecutive offsets give 256 different bytes, and a copy from a
// nearby wrong offset shows up.
uint8_t sheetByte(uint32_t offset) { return static_cast<uint8_t>(offset * 7 + 3); }

class RedrawTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // 0x900 bytes are 12 strips of 192, enough for cells 0 to 23.
        for (uint32_t o = 0; o < 0x900; ++o) pokeByte(kSheet + o, sheetByte(o));
        // A guard one byte before the 48 that the full redraw writes in front of the panel.
        pokeByte(kPanel - 49, 0x5A);
        fakeRoutine(kBlitBob32Entry);
        // The fake must really clear, because the redraw test expects zeros between and beside the
        // copied cells.
        fakeRoutine(entry::kClearPanelBitmap, [this] {
            const uint32_t panel = peekLong(var(kPanelScreen));
            for (uint32_t i = 0; i < kPanelBytes; ++i) pokeByte(panel + i, 0);
        });
    }
    // Lets the real icon routine run, so that its pictures reach the two blitter fakes.
    bool fakesPanelIcons() const override { return false; }

    // The sheet byte of line `line`, plane `plane` of cell n.
    static uint8_t cellByte(uint32_t n, uint32_t line, uint32_t plane) {
        return sheetByte((n / 2) * 192 + line * 8 + plane * 2 + n % 2);
    }
};

using PanelRedraw = RedrawTest;

TEST_F(PanelRedraw, DecimalCounterCarriesThroughItsDigits) {
    struct Case {
        uint8_t before[6];
        uint32_t add;
        uint8_t after[6];
        uint32_t lastWritten;  // A0 + 1 on return, from the counter's start
    };
    // The counter has one digit per byte and D0 one per nibble. Work runs from the last digit
    // forwards and ends when neither addend nor carry is left: 995 + 5 carries up to index 2. The
    // last digit is written even when 0 is added.
    const Case cases[] = {
        {{0, 0, 0, 9, 9, 5}, 0x05, {0, 0, 1, 0, 0, 0}, 2},
        {{0, 0, 0, 9, 9, 5}, 0x00, {0, 0, 0, 9, 9, 5}, 5},
        {{0, 0, 0, 0, 1, 8}, 0x25, {0, 0, 0, 0, 4, 3}, 4},
        {{1, 2, 3, 4, 5, 6}, 0x111111, {2, 3, 4, 5, 6, 7}, 0},
    };
    for (const Case& c : cases) {
        pokeByte(kCounter - 1, 0xEE);
        for (uint32_t i = 0; i < 6; ++i) pokeByte(kCounter + i, c.before[i]);
        setA(0, kCounter);
        setD(0, c.add);
        setD(1, 0xABCD1234);
        call(entry::kAddToDecimalCounter);
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(peekByte(kCounter + i), c.after[i]) << c.add << " " << i;
        EXPECT_EQ(peekByte(kCounter - 1), 0xEE);
        EXPECT_EQ(d(0), 0u);
        EXPECT_EQ(d(1) & 0xFFFF, 0x1234u);
        EXPECT_EQ(static_cast<uint32_t>(Sim68k::A(0).value), kCounter + c.lastWritten - 1);
    }
}

TEST_F(PanelRedraw, IconsAndFramesComeFromTheSheetByNumber) {
    struct Case {
        uint16_t icon;
        uint16_t form;
        uint32_t iconAt, frameAt;
    };
    // Icons are 0x80 bytes apart from 0x10B8, so icon 14 is at 0x10B8 + 0x700 = 0x17B8. Form 5
    // moves the frame by a single step of 0x180, not by five.
    const Case cases[] = {{1, 0, 0x1138, 0x910}, {14, 0, 0x17B8, 0x910}, {0, 0, 0x10B8, 0x910},
                          {15, 5, 0x1838, 0xA90}};
    // Called directly, the icon routine relies on this stride, which the fake blitter checks.
    pokeLong(var(kPlayfieldPlaneStride), kPanelPlaneBytes);  // the caller's panel target
    for (const Case& c : cases) {
        setD(0, c.icon);
        setD(1, 30);
        setD(5, 3);
        setD(2, c.form);
        setD(3, 60);
        setD(4, 5);
        call(entry::kDrawPanelIcons);
        ASSERT_FALSE(callsOf(kBlitBob32Entry).empty());
        const vxtest::RecordedCall& frame = callsOf(kBlitBob32Entry).back();
        EXPECT_EQ(frame.a[2], kSheet + c.frameAt);
        EXPECT_EQ(frame.a[1], kPanel + 30);
        EXPECT_EQ(frame.d[5], 3u);
        EXPECT_EQ(frame.d[7] & 0xFFFF, 22u);
        EXPECT_EQ(frame.d[2], 7u);
        const Blit16& icon = blits_.back();
        EXPECT_EQ(icon.graphics, c.iconAt);
        EXPECT_EQ(icon.destination, kPanel + 60);
        EXPECT_EQ(icon.shift, 5u);
        EXPECT_EQ(icon.lines, 16u);
        // The low word wraps for icon 0: -1 * 0x80 leaves 0xFF80.
        EXPECT_EQ(d(0) & 0xFFFF, ((c.icon - 1u) * 0x80u) & 0xFFFF);
        EXPECT_EQ(d(5), 5u);
        EXPECT_EQ(d(2), c.form);
    }
}

TEST_F(PanelRedraw, CellCopyTakesByteHalvesOfTheStrips) {
    // These are cells 1, 2 and 23: a right half, a left half and the last cell of the sheet.
    for (const uint32_t sheetX : {8u, 16u, 184u}) {
        for (uint32_t i = 0; i < kPanelBytes; ++i) pokeByte(kPanel + i, 0);
        setA(0, kSheet);
        setA(1, kPanel);
        setD(0, sheetX);
        setD(1, 80);  // byte 10
        setD(7, 1);
        call(entry::kCopyPanelCells);
        for (uint32_t line = 0; line < 24; ++line) {
            for (uint32_t plane = 0; plane < 4; ++plane) {
                ASSERT_EQ(peekByte(kPanel + plane * 0x480 + line * 48 + 10), cellByte(sheetX / 8, line, plane))
                    << sheetX << " line " << line << " plane " << plane;
            }
        }
        EXPECT_EQ(peekByte(kPanel + 9), 0);
        EXPECT_EQ(peekByte(kPanel + 11), 0);
        // D0 moves on by one cell in pixels, but D1 comes back as a byte column, 10 + 1.
        EXPECT_EQ(d(0) & 0xFFFF, sheetX + 8);
        EXPECT_EQ(d(1) & 0xFFFF, 11u);
    }
}

TEST_F(PanelRedraw, AnEmptyCharacterRedrawLeavesItsZeroRegions) {
    call(entry::kRedrawPanel);
    EXPECT_TRUE(callsOf(kBlitBob32Entry).empty());
    for (uint32_t plane = 0; plane < 4; ++plane) {
        for (uint32_t row = 0; row < 24; ++row) {
            for (uint32_t b = 0; b < 48; ++b) {
                const uint8_t got = peekByte(kPanel + plane * 0x480 + row * 48 + b);
                // Two runs are copied, 24 cells from byte 3 and 12 from byte 28, and both start at
                // cell 0 of the sheet.
                const bool cell = (b >= 3 && b <= 26) || (b >= 28 && b <= 39);
                const uint32_t n = b <= 26 ? b - 3 : b - 28;
                uint8_t want = 0;
                if (cell && row < 23) want = cellByte(n, row + 1, plane);
                if (cell && row == 23 && plane < 3) want = cellByte(n, 0, plane + 1);
                ASSERT_EQ(got, want) << "plane " << plane << " row " << row << " byte " << b;
            }
        }
    }
    for (uint32_t i = 0; i < 0x480; ++i) ASSERT_EQ(peekByte(kPanel + 0x1200 + i), 0) << i;
    // Line 0 of plane 0 lands in the 48 bytes in front of the panel.
    EXPECT_EQ(peekByte(kPanel - 48 + 3), cellByte(0, 0, 0));
    EXPECT_EQ(peekByte(kPanel - 48 + 39), cellByte(11, 0, 0));
    EXPECT_EQ(peekByte(kPanel - 49), 0x5A);
    EXPECT_EQ(peekLong(var(kPlayfieldPlaneStride)), 0x2130u);
    EXPECT_EQ(peekLong(var(kTextBitmap)), 0x22u);
}

TEST_F(PanelRedraw, PortraitsSitAtPixelsZeroAndTwoHundred) {
    pokeWord(var(kPlayerCharacter), 3);
    pokeWord(var(kPlayerCharacter + 2), 5);
    pokeLong(var(kSpriteBankSlot6), 0x170000);
    pokeLong(var(kSpriteBankSlot7), 0x180000);
    call(entry::kRedrawPanel);
    const auto& calls = callsOf(kBlitBob32Entry);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a[1], kPanel);
    // Characters 3 and 5 both lead to offset 0x6000 of their own bank.
    EXPECT_EQ(calls[0].a[2], 0x176000u);
    EXPECT_EQ(calls[0].d[5], 0u);
    EXPECT_EQ(calls[1].a[1], kPanel + 24);
    EXPECT_EQ(calls[1].a[2], 0x186000u);
    // Byte 24 is pixel 192, and shift 8 makes it 200.
    EXPECT_EQ(calls[1].d[5], 8u);
    for (const auto& c : calls) {
        EXPECT_EQ(c.d[7], 23u);
        EXPECT_EQ(c.d[2], 7u);
    }
}

TEST_F(PanelRedraw, FrameTilesOverlapByEightPixels) {
    std::vector<uint32_t> seen;
    // Packs frame, x and y into one number per tile; x peaks at 192 and so fits its byte.
    fakeRoutine(0x814EA, [&] {
        seen.push_back(((d(0) & 0xFFFF) << 16) | ((d(6) & 0xFF) << 8) | (d(7) & 0xFF));
        EXPECT_EQ(peekLong(var(kDrawScreen)), kPanel);
    });
    pokeLong(var(kSpriteBankSlot4), 0x190000);
    call(entry::kDrawPanelFrameTiles);
    ASSERT_EQ(seen.size(), 30u);
    for (uint32_t row = 0; row < 3; ++row) {
        for (uint32_t i = 0; i < 10; ++i) {
            // Each row has a left end, eight middles and a right end: frames 155, 156 and 157 in
            // the top row, three higher in each row below.
            const uint32_t frame = 155 + 3 * row + (i == 0 ? 0 : i == 9 ? 2 : 1);
            EXPECT_EQ(seen[row * 10 + i], (frame << 16) | ((120 + 8 * i) << 8) | (8 * row)) << row << " " << i;
        }
    }
    ASSERT_FALSE(callsOf(0x814EA).empty());
    EXPECT_EQ(callsOf(0x814EA).front().a[2], 0x190000u);
    // The fake saw the panel as the draw screen; afterwards the fixture's value is back.
    EXPECT_EQ(peekLong(var(kDrawScreen)), 0x33u);
}

}  // namespace
}  // namespace cameratest
