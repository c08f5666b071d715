// The text printers: positions, glyph sets and remaps, control bytes, spaces and the page scrolls
// they ask for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/sequences_fixture.h"

namespace seqtest {
namespace {

using Sim68k::A;
using Sim68k::D;

constexpr uint32_t kWork = kBufferB + kPlaneBytes;  // the two-plane display's work picture
constexpr uint32_t kFont = 0x150000;                // a glyph set of the test's own
constexpr uint32_t kText = 0x160000;
constexpr uint32_t kFontFile = A5 + kTextFontFile;

// Glyph bytes that tell glyph, row and byte apart.
uint8_t glyphByte(uint32_t glyph, uint32_t index) {
    return static_cast<uint8_t>(0x80 | ((glyph * 5 + index) & 0x7F));
}

class Printers : public SequencesTest {
protected:
    void SetUp() override {
        SequencesTest::SetUp();
        pokeLong(at(kPictureWorkScreen), kWork);
        pokeLong(at(kPictureScreen), kBufferB + 100000);
        pokeLong(at(kTextFont), kFont);
        fill(kDrawScratch, 1024, 0);
        fill(kWork, 2 * 40000, 0x11);
        fill(kBufferB + 100000, 40000, 0x22);
        fakeService(kSvcTextPageSubtitle, [this] { subtitleA0.push_back(A(0).getLong()); });
    }
    // A glyph set of `count` glyphs of `size` bytes at `base`.
    void pokeFont(uint32_t base, uint32_t size, uint32_t count = 200) {
        for (uint32_t g = 0; g < count; ++g) {
            for (uint32_t i = 0; i < size; ++i) pokeByte(base + g * size + i, glyphByte(g, i));
        }
    }
    void pokeText(const std::vector<uint8_t>& bytes) { pokeBytes(kText, bytes); }
    uint32_t callOn(uint32_t routine) {
        A(0).value = static_cast<int32_t>(kText);
        call(routine);
        return A(0).getLong() - kText;
    }
    // An 8-row one-byte-wide cell of `plane` at (row, column) holds `glyph` of a set with
    // `size`-byte glyphs whose row r takes byte r x stride + offset.
    void expectCell(uint32_t base, uint32_t row, uint32_t column, uint32_t glyph, uint32_t size,
                    uint32_t stride, uint32_t offset, uint32_t rows = 8) {
        for (uint32_t r = 0; r < rows; ++r) {
            ASSERT_EQ(peekByte(base + (row + r) * 40 + column), glyphByte(glyph, r * stride + offset))
                << "row " << row + r << " column " << column << " glyph " << glyph;
        }
        (void)size;
    }
    bool cellHolds(uint32_t base, uint32_t row, uint32_t column, uint8_t v, uint32_t rows = 8) {
        for (uint32_t r = 0; r < rows; ++r) {
            if (peekByte(base + (row + r) * 40 + column) != v) return false;
        }
        return true;
    }
    std::vector<uint32_t> subtitleA0;
};

TEST_F(Printers, SinglePlaneLinesRemapsAndSpaces) {
    pokeFont(kFont, 8);
    pokeText({20, 3, 'A', '&', ' ', 'B', 0xFF, 5, '9', '3', 0xFE, 0, '.', 0, 0x99});
    EXPECT_EQ(callOn(entry::kPrintSinglePlaneText), 14u);
    expectCell(kWork, 20, 3, 0, 8, 1, 0);
    expectCell(kWork, 20, 4, 26, 8, 1, 0);
    EXPECT_TRUE(cellHolds(kWork, 20, 5, 0));  // a space clears its cell
    expectCell(kWork, 20, 6, 1, 8, 1, 0);
    expectCell(kWork, 30, 5, 32, 8, 1, 0);
    expectCell(kWork, 30, 6, 34, 8, 1, 0);
    expectCell(kWork, 40, 0, 30, 8, 1, 0);
    EXPECT_TRUE(cellHolds(kWork, 20, 7, 0x11));
    EXPECT_TRUE(subtitleA0.empty());
}

TEST_F(Printers, LinePrinterWithoutLinesStopsOnTheZero) {
    for (uint32_t routine : {entry::kPrintSinglePlaneText, entry::kPrintTwoPlaneText, entry::kPrintMaskedText,
                             entry::kPrintPictureTwoPlaneText}) {
        SCOPED_TRACE(routine);
        pokeText({50, 0, 4, 'A', 0});
        EXPECT_EQ(callOn(routine), 1u);
        EXPECT_TRUE(holds(kWork, 40000, 0x11));
    }
    EXPECT_EQ(subtitleA0, (std::vector<uint32_t>{kText}));  // the picture two-plane printer only
}

TEST_F(Printers, PictureTwoPlanePrinterSkipsSpacesAndHasItsOwnRemaps) {
    pokeFont(kFont, 16);
    pokeText({100, 2, ',', ' ', '.', '\'', 0xFE, 0});
    fakeService(kSvcTextPageSubtitle, [this] { subtitleA0.push_back(D(0).getLong()); });
    EXPECT_EQ(callOn(entry::kPrintPictureTwoPlaneText), 8u);
    EXPECT_EQ(subtitleA0, (std::vector<uint32_t>{0}));  // D0 = 0 during the service
    for (uint32_t p = 0; p < 2; ++p) {
        expectCell(kWork + p * kPlaneBytes, 100, 2, 26, 16, 2, p);
        EXPECT_TRUE(cellHolds(kWork + p * kPlaneBytes, 100, 3, 0x11));
        expectCell(kWork + p * kPlaneBytes, 100, 4, 27, 16, 2, p);
        expectCell(kWork + p * kPlaneBytes, 100, 5, 28, 16, 2, p);
    }
    // 0xfe is a glyph code here: (0xfe - 0x41) x 16 bytes into the set.
    expectCell(kWork, 100, 6, 0xFE - 0x41, 16, 2, 0);
}

TEST_F(Printers, MaskedTextDrawsThroughTheMaskErasesOnPercentAndSwitchesSets) {
    // Glyph 0 of the test set: row r of plane p holds bit p of the row (one pixel per plane).
    for (uint32_t r = 0; r < 8; ++r) {
        for (uint32_t p = 0; p < 5; ++p) pokeByte(kFont + 5 * r + p, static_cast<uint8_t>(1u << p));
    }
    fill(kWork, 5 * kPlaneBytes, 0xFF);
    pokeText({0, 1, 'A', '%', ' ', 'A', 0xFE, 1, 0});
    EXPECT_EQ(callOn(entry::kPrintMaskedText), 9u);
    for (uint32_t p = 0; p < 5; ++p) {
        const uint32_t plane = kWork + p * kPlaneBytes;
        // The glyph's five pixels replace the picture's; the other three of the byte show through.
        EXPECT_TRUE(cellHolds(plane, 0, 1, static_cast<uint8_t>(0xE0 | (1u << p))));
        EXPECT_TRUE(cellHolds(plane, 0, 2, 0, 10));  // '%': ten rows of every plane cleared
        EXPECT_TRUE(cellHolds(plane, 0, 3, 0xFF));   // a space shows the picture
        EXPECT_TRUE(cellHolds(plane, 0, 4, static_cast<uint8_t>(0xE0 | (1u << p))));  // flag cleared again
        EXPECT_EQ(peekByte(plane + 10 * 40 + 3), 0xFF);
    }
    EXPECT_EQ(peekLong(at(kTextFont)), kFontFile + kFontSetLoading);  // 0xfe outlives the call
    EXPECT_EQ(peekByte(kMaskedTextEraseFlag), 0u);
    pokeText({0, 1, 0xFF, 2, 0});
    callOn(entry::kPrintMaskedText);
    EXPECT_EQ(peekLong(at(kTextFont)), kFontFile + kFontSetMasked);
}

TEST_F(Printers, TextPageColumnsGapsAndLineBreaks) {
    pokeFont(kFont, 64);
    // 0 at line start is column 0; 0xfe inside a line breaks it; gaps add up; 0xfb inside a line
    // is a glyph code.
    pokeText({0, 'A', 0xFE, 0xFA, 0xFA, 0xF9, 4, 'B', '.', '&', ' ', 0xFB, 0, 0x77});
    EXPECT_EQ(callOn(entry::kPrintTextPage), 13u);
    EXPECT_EQ(subtitleA0, (std::vector<uint32_t>{kText}));
    for (uint32_t half = 0; half < 2; ++half) {
        for (uint32_t plane = 0; plane < 2; ++plane) {
            const uint32_t base = kWork + plane * kTextPlaneDistance + half;
            expectCell(base, 0, 0, 0, 64, 4, 2 * plane + half, 16);
            expectCell(base, 60, 4, 1, 64, 4, 2 * plane + half, 16);  // 22 + 16 + 16 + 6
            expectCell(base, 60, 6, 27, 64, 4, 2 * plane + half, 16);
            expectCell(base, 60, 8, 26, 64, 4, 2 * plane + half, 16);
            EXPECT_TRUE(cellHolds(base, 60, 10, 0, 16));
            expectCell(base, 60, 12, 0xFB - 0x41, 64, 4, 2 * plane + half, 16);
        }
    }
    EXPECT_TRUE(cellHolds(kWork, 22, 0, 0x11, 16));
}

TEST_F(Printers, TextPageScrollControls) {
    struct Call {
        uint32_t entry;
        int16_t d0, d2;
    };
    std::vector<Call> scrolls;
    fakeRoutine(entry::kScrollTextPageOut, [&] {
        scrolls.push_back({entry::kScrollTextPageOut, static_cast<int16_t>(D(0).getWord()),
                           static_cast<int16_t>(D(2).getWord())});
    });
    fakeRoutine(entry::kScrollTextPageUp, [&] {
        scrolls.push_back({entry::kScrollTextPageUp, static_cast<int16_t>(D(0).getWord()),
                           static_cast<int16_t>(D(2).getWord())});
    });
    pokeFont(kFont, 64);
    // Two lines and a 16-row gap, page out; a new page whose line is drawn from row 0 again; the
    // short scroll with its two skipped bytes; one more line; the last page.
    pokeText(
        {1, 'A', 0xFF, 1, 'B', 0xFF, 0xFA, 0xFE, 3, 'C', 0xFF, 0xFB, 'X', 'Y', 5, 'D', 0xFF, 0xFC, 0x55});
    EXPECT_EQ(callOn(entry::kPrintTextPage), 18u);
    ASSERT_EQ(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[0].entry, entry::kScrollTextPageOut);
    EXPECT_EQ(scrolls[0].d0, 2);
    EXPECT_EQ(scrolls[0].d2, 16);
    EXPECT_EQ(scrolls[1].entry, entry::kScrollTextPageUp);
    EXPECT_EQ(scrolls[1].d0, -1);
    EXPECT_EQ(scrolls[1].d2, 0);
    EXPECT_EQ(scrolls[2].entry, entry::kScrollTextPageOut);
    EXPECT_EQ(scrolls[2].d0, -1);
    EXPECT_EQ(scrolls[2].d2, 0);
    expectCell(kWork, 0, 3, 2, 64, 4, 0, 16);
    expectCell(kWork, 0, 5, 3, 64, 4, 0, 16);  // after 0xfb, row 0 again
    // A page-out followed by 0 ends on that 0.
    scrolls.clear();
    pokeText({1, 'A', 0xFF, 0xFE, 0});
    EXPECT_EQ(callOn(entry::kPrintTextPage), 4u);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].d0, 1);
}

TEST_F(Printers, TwoPlaneBlockInsideATextPage) {
    pokeFont(kFontFile, 16, 40);
    pokeText({0xFD, 5, 1, 'A', 0, 3, 'A', 0});
    EXPECT_EQ(callOn(entry::kPrintTextPage), 8u);
    expectCell(kWork, 5, 1, 0, 16, 2, 0);
    expectCell(kWork + kTextPlaneDistance, 5, 1, 0, 16, 2, 1);
    // The 16x16 line that follows reads the same set with the 64-byte stride.
    for (uint32_t r = 0; r < 16; ++r) EXPECT_EQ(peekByte(kWork + r * 40 + 3), peekByte(kFontFile + 4 * r));
    EXPECT_EQ(peekLong(at(kTextFont)), kFontFile);
}

TEST_F(Printers, ScrollingTextDrawsEveryLineAtRow190) {
    pokeFont(kFont, 16, 40);
    fake(entry::kSlideInHeading, "slideInHeading");
    fake(entry::kScrollTextWindowUp, "scrollTextWindowUp");
    pokeText({0, 3, 0, 84, 0x12, 0x34, 'A', ' ', ',', 0xFF, 'B', ' ', '.', 0});
    EXPECT_EQ(callOn(entry::kPrintScrollingText), 14u);
    EXPECT_EQ(peekWord(at(kShakeScrollX)), 3);
    EXPECT_EQ(count("slideInHeading"), 1u);
    EXPECT_EQ(count("scrollTextWindowUp"), 2u);
    // The last line on both pictures: column 84 / 8 = 10, row 190, planes 8000 bytes apart.
    for (uint32_t base : {peekLong(at(kPictureWorkScreen)), peekLong(at(kPictureScreen))}) {
        for (uint32_t p = 0; p < 2; ++p) {
            expectCell(base + p * kPlaneBytes, 190, 10, 1, 16, 2, p);
            expectCell(base + p * kPlaneBytes, 190, 12, 30, 16, 2, p);
            // The space left its cell as the buffer held it (fill bytes, no glyph bytes).
            for (uint32_t r = 0; r < 8; ++r)
                EXPECT_EQ(peekByte(base + p * kPlaneBytes + (190 + r) * 40 + 11) & 0x80, 0);
        }
    }
    // Empty text: heading stored, no slide, scroll or wait, the picture still copied.
    journal.clear();
    fill(peekLong(at(kPictureScreen)), 40000, 0x44);
    pokeText({0, 9, 0, 8, 0, 0, 0});
    EXPECT_EQ(callOn(entry::kPrintScrollingText), 6u);
    EXPECT_EQ(peekWord(at(kShakeScrollX)), 9);
    EXPECT_EQ(journal, (Journal{"svc17"}));
    EXPECT_EQ(peekByte(peekLong(at(kPictureScreen)) + 500), peekByte(peekLong(at(kPictureWorkScreen)) + 500));
}

}  // namespace
}  // namespace seqtest
