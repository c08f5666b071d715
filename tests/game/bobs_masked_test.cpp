// The masked bob blitter through the emulated blitter: every variant a clip state selects, the
// blitter registers of the cases that matter, the palette-bank fill, the hit flash and the
// zero-height stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chips/blitter.h"
#include "tests/game/bobs_fixture.h"

namespace bobstest {
namespace {

using Sim68k::A;
using Sim68k::D;

constexpr unsigned kRows = 24;       // rows of the playfield area the tests look at
constexpr unsigned kTopRow = 3;      // where the bob's first line goes
constexpr unsigned kLeftWord = 4;    // the word of the bob's unclipped left edge

class MaskedBlit : public BobsTest {
protected:
    struct Blit {
        unsigned width;   // 16 or 32
        unsigned state;   // clip state
        unsigned shift;
        unsigned lines = 16;
        bool fill = false;
        uint8_t fillColour = 0;
        bool hitFlash = false;
    };

    // Words of the shifted bob: 2 for 16 pixels, 3 for 32; bit (words - 1 - i) of the state is
    // word i from the left.
    static bool wordVisible(const Blit& b, unsigned i) {
        const unsigned words = b.width / 16 + 1;
        return ((b.state >> (words - 1 - i)) & 1u) != 0;
    }

    // Draws `bob` through blitBob16 or blitBob32 as a drawer would and returns the reference.
    std::vector<uint8_t> drawAndExpect(const Blit& b, const Bob& bob) {
        pokeBob(kGraphics, bob);
        pokeBackground(kPlayfield, kRows);
        std::vector<uint8_t> expected = planesOf(kPlayfield, kRows);
        const unsigned words = b.width / 16 + 1;
        unsigned firstVisible = words;
        unsigned lastVisible = 0;
        for (unsigned i = 0; i < words; ++i) {
            if (wordVisible(b, i)) {
                firstVisible = std::min(firstVisible, i);
                lastVisible = i;
            }
        }
        if (firstVisible < words) {
            Draw d{&bob, static_cast<int>(kLeftWord * 16 + b.shift), kTopRow, 0, b.lines,
                   static_cast<int>((kLeftWord + firstVisible) * 16), static_cast<int>((kLeftWord + lastVisible + 1) * 16)};
            d.fill = b.fill;
            d.fillColour = b.fillColour;
            d.hitFlash = b.hitFlash;
            drawReference(expected, kRows, d);
        }
        pokeWord(at(kBobFillRequest), b.fill ? 0xFF00 : 0);
        pokeByte(at(kBobFillColour), b.fillColour);
        pokeByte(at(kHitFlashDraw), b.hitFlash ? 1 : 0);
        fillRegisters();
        setReg(A(1), kPlayfield + kTopRow * 48 + (kLeftWord + (firstVisible < words ? firstVisible : 0)) * 2);
        setReg(A(2), kGraphics);
        D(7).setWord(static_cast<uint16_t>(b.lines - 1));
        setReg(D(2), b.state);
        D(5).setWord(static_cast<uint16_t>(b.shift));
        call(b.width == 16 ? entry::kBlitBob16 : entry::kBlitBob32);
        return expected;
    }

    // A bob whose right words are hidden has the clip window's right edge at its last visible
    // word: the word after it is never shown, and what the shifted blit carries into it is not
    // looked at.
    static void ignoreWordRightOfTheClipEdge(const Blit& b, std::vector<uint8_t>& expected,
                                             const std::vector<uint8_t>& actual) {
        const unsigned words = b.width / 16 + 1;
        if (wordVisible(b, words - 1) || b.state == 0) return;
        unsigned last = 0;
        for (unsigned i = 0; i < words; ++i) {
            if (wordVisible(b, i)) last = i;
        }
        const size_t planeBytes = size_t{kRows} * 48;
        for (unsigned p = 0; p < 8; ++p) {
            for (unsigned row = 0; row < kRows; ++row) {
                const size_t i = p * planeBytes + row * 48 + (kLeftWord + last + 1) * 2;
                expected[i] = actual[i];
                expected[i + 1] = actual[i + 1];
            }
        }
    }
};

TEST_F(MaskedBlit, EveryVariantCutsExactlyTheVisibleWordsIn) {
    struct Case {
        unsigned width;
        unsigned state;
    };
    const Case cases[] = {{16, 3}, {16, 2}, {16, 1}, {32, 7}, {32, 6}, {32, 3}, {32, 4}, {32, 1}};
    for (const Case& c : cases) {
        for (unsigned shift : {0u, 1u, 3u, 8u, 15u}) {
            // With clip edges on word boundaries an unshifted bob never has its right word alone
            // visible, nor the right word hidden with the middle one kept: those variants draw
            // one word at shift 0, planned for nothing else.
            if ((c.state == 1 || (c.width == 32 && c.state == 6)) && shift == 0) continue;
            SCOPED_TRACE(testing::Message() << c.width << " px, state " << c.state << ", shift " << shift);
            const Bob bob = patternBob(c.width, 16);
            const Blit b{c.width, c.state, shift};
            auto expected = drawAndExpect(b, bob);
            const auto actual = planesOf(kPlayfield, kRows);
            ignoreWordRightOfTheClipEdge(b, expected, actual);
            ASSERT_EQ(actual, expected);
            EXPECT_EQ(A(5).getLong(), A5);
        }
    }
}

TEST_F(MaskedBlit, UnshiftedSixteenPixelBobIsOneWordALine) {
    const Bob bob = patternBob(16, 16);
    const auto expected = drawAndExpect({16, 3, 0}, bob);
    EXPECT_EQ(planesOf(kPlayfield, kRows), expected);
    EXPECT_EQ(peekWord(chips::kBltcon0), 0x0FCA);
    EXPECT_EQ(peekWord(chips::kBltcon1), 0);
    EXPECT_EQ(peekLong(chips::kBltafwm), 0xFFFFFFFFu);
    EXPECT_EQ(peekWord(chips::kBltbmod), 6);
    EXPECT_EQ(peekWord(chips::kBltcmod), 46);
    EXPECT_EQ(peekWord(chips::kBltdmod), 46);
}

TEST_F(MaskedBlit, ShiftFiveWidensTheSixteenPixelBobByAWord) {
    const Bob bob = patternBob(16, 16);
    const auto expected = drawAndExpect({16, 3, 5}, bob);
    EXPECT_EQ(planesOf(kPlayfield, kRows), expected);
    EXPECT_EQ(peekWord(chips::kBltcon0), 0x5FCA);
    EXPECT_EQ(peekWord(chips::kBltcon1), 0x5000);
    EXPECT_EQ(peekWord(chips::kBltafwm), 0xFFFF);
    EXPECT_EQ(peekWord(chips::kBltalwm), 0x0000);
    EXPECT_EQ(peekWord(chips::kBltamod), 0xFFFE);
    EXPECT_EQ(peekWord(chips::kBltbmod), 4);
    EXPECT_EQ(peekWord(chips::kBltcmod), 44);
    EXPECT_EQ(peekWord(chips::kBltdmod), 44);
    // The mask was built one word a line (modulo 6): the OR of the four planes of each line.
    for (unsigned line = 0; line < 16; ++line) {
        uint16_t want = 0;
        for (unsigned x = 0; x < 16; ++x) {
            if (bob.at(line, x) != 0) want = static_cast<uint16_t>(want | (0x8000u >> x));
        }
        ASSERT_EQ(peekWord(kBlitScratch + 2 * line), want) << line;
    }
}

TEST_F(MaskedBlit, RightWordHiddenKeepsTheWidthAndCutsTheLastWord) {
    const auto expected = drawAndExpect({32, 6, 3}, patternBob(32, 16));
    EXPECT_EQ(planesOf(kPlayfield, kRows), expected);
    EXPECT_EQ(peekWord(chips::kBltamod), 0);
    EXPECT_EQ(peekWord(chips::kBltalwm), 0xFFF8) << "the high word of entry 13";
    EXPECT_EQ(peekWord(kBlitShiftMask), 0xFFFF);
}

TEST_F(MaskedBlit, LeftWordHiddenStartsAWordEarlyWithTheCarryMask) {
    const auto expected = drawAndExpect({32, 3, 3}, patternBob(32, 16));
    EXPECT_EQ(planesOf(kPlayfield, kRows), expected) << "the word at A0 - 2 keeps its value";
    EXPECT_EQ(peekWord(chips::kBltafwm), 0x0007) << "the low word of entry 13";
    EXPECT_EQ(peekWord(chips::kBltalwm), 0x0000);
}

TEST_F(MaskedBlit, FillPaintsTheBankUnderTheMask) {
    const Bob bob = patternBob(32, 16);
    for (unsigned shift : {0u, 6u}) {
        SCOPED_TRACE(shift);
        Blit b{32, 7, shift};
        b.fill = true;
        b.fillColour = 10;  // planes 4 and 6 cleared, 5 and 7 set
        const auto expected = drawAndExpect(b, bob);
        EXPECT_EQ(planesOf(kPlayfield, kRows), expected);
        EXPECT_EQ(peekWord(at(kBobFillRequest)), 0);
        EXPECT_EQ(peekByte(at(kBobFillColour)), 10);
    }
}

TEST_F(MaskedBlit, HitFlashDrawsColourFortyOneUnderTheMask) {
    const Bob bob = patternBob(16, 16);
    for (unsigned shift : {0u, 9u}) {
        SCOPED_TRACE(shift);
        Blit b{16, 3, shift};
        b.hitFlash = true;
        const auto expected = drawAndExpect(b, bob);
        EXPECT_EQ(planesOf(kPlayfield, kRows), expected);
        EXPECT_EQ(peekByte(at(kBobFillColour)), 4);
        EXPECT_EQ(peekWord(at(kBobFillRequest)), 0);
    }
}

TEST_F(MaskedBlit, ZeroLinesOnEntryToTheBobBlitterDrawsOne) {
    Blit b{16, 3, 2};
    b.lines = 1;  // D7 = 0
    const auto expected = drawAndExpect(b, patternBob(16, 16));
    EXPECT_EQ(planesOf(kPlayfield, kRows), expected);
}

TEST_F(MaskedBlit, NoVisibleWordDrawsNothing) {
    const auto expected = drawAndExpect({32, 0, 4}, patternBob(32, 16));
    EXPECT_EQ(planesOf(kPlayfield, kRows), expected);
}

TEST_F(MaskedBlit, FivePlaneGlyphFillsPlanesFiveToSevenOnly) {
    constexpr uint32_t kGlyphScreen = 0x130000;
    const Bob glyph = patternBob(16, 8, 32);
    pokeBob(kGraphics, glyph, 5);
    pokeBackground(kGlyphScreen, 12, kPicturePlaneBytes, 40);
    std::vector<uint8_t> expected = planesOf(kGlyphScreen, 12, kPicturePlaneBytes, 40);
    Draw d{&glyph, 3 * 16 + 7, 2, 0, 8, 0, 320};
    d.fill = true;
    d.fillColour = 0xFF;
    d.graphicPlanes = 5;
    d.rowBytes = 40;
    drawReference(expected, 12, d);
    call(entry::kSetupBlit5Planes16);
    setReg(A(0), kGlyphScreen + 2 * 40 + 3 * 2);
    setReg(A(1), kGraphics);
    setReg(D(2), 7);
    setReg(D(3), 0x0000FFFF);
    pokeWord(kBlitShiftMask, 0);
    pokeWord(kBlitSourceModulo, 8);
    D(6).setWord(1);
    D(7).setWord(8);
    pokeWord(at(kBobFillRequest), 0xFF00);
    pokeByte(at(kBobFillColour), 0xFE);  // bit 0 unused: planes 5-7 from bits 1-3
    pokeByte(at(kHitFlashDraw), 0);
    call(entry::kBlitMaskedPlanes);
    EXPECT_EQ(planesOf(kGlyphScreen, 12, kPicturePlaneBytes, 40), expected);
    EXPECT_EQ(peekWord(at(kBobFillRequest)), 0);
}

TEST_F(MaskedBlit, ZeroHeightStallsWritingTheBackgroundColour) {
    fill(kBlitScratch, 64, 0xEE);
    pokeBackground(kPlayfield, kRows);
    const auto before = planesOf(kPlayfield, kRows);
    call(entry::kSetupPlayfieldBlit16);
    setReg(A(0), kPlayfield + 96);
    setReg(A(1), kGraphics);
    setReg(D(2), 0);
    D(6).setWord(1);
    D(7).setWord(0);
    pokeWord(kColor00, 0x0123);
    const vxtest::CallResult r = call(entry::kBlitMaskedPlanes, 5000, true);
    EXPECT_TRUE(r.budgetExceeded) << "the routine does not return";
    const uint16_t colour = peekWord(kColor00);
    EXPECT_TRUE(colour == 0x0F00 || colour == 0x000F) << colour;
    EXPECT_EQ(peekBytes(kBlitScratch, 64), std::vector<uint8_t>(64, 0xEE)) << "no mask was built";
    EXPECT_EQ(planesOf(kPlayfield, kRows), before);
}

}  // namespace
}  // namespace bobstest
