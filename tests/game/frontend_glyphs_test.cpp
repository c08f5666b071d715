// The glyph drawers and blitters: which glyph of which set lands where, transparency of colour 0,
// the shifted blit one pixel further right, the numbers that draw nothing, and what the drawers
// keep and the blitters leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

// Runs the glyph routines on simulated memory and compares the whole screen with a reference
// picture. Each test lays out known glyphs at kFont, pokes a background, copies the screen, draws
// the expected glyph into that copy and only then calls the routine. Inputs go in registers after
// fillRegisters, so they are the last values written there. Two tables feed the parametrised
// tests, one for the drawers and one for the blitters; a glyph of -1 leaves the copy as plain
// background, so a stray pixel fails.
struct DrawerCase {
    const char* name;
    uint32_t entry;
    uint16_t d0;
    uint32_t setOffset;  // where the drawn set starts in the font
    int glyph;           // glyph drawn, counted from 0; -1 draws nothing
    unsigned width;
    unsigned glyphRows;  // rows of a glyph of the set
    unsigned rowsDrawn;
};

// A number of 0xFFFF draws nothing in the 32x32, 16x16 and 16x8 sets but glyph 6 in the 48x48 set.
// The last row has glyphRows 96 and rowsDrawn 64: its glyphs are spaced as 80x96 ones, and the top
// 64 rows of glyph 1 are expected.
const DrawerCase kDrawers[] = {
    {"Glyph32x32", entry::kDrawGlyph32x32, 2, kFont32x32Offset, 2, 32, 32, 32},
    {"Glyph32x32Negative", entry::kDrawGlyph32x32, 0xFFFF, kFont32x32Offset, -1, 32, 32, 32},
    {"Glyph16x16", entry::kDrawGlyph16x16, 3, 0, 3, 16, 16, 16},
    {"Glyph16x16Negative", entry::kDrawGlyph16x16, 0xFFFF, 0, -1, 16, 16, 16},
    {"Glyph16x8", entry::kDrawGlyph16x8, 1, 0, 1, 16, 8, 8},
    {"Glyph16x8Negative", entry::kDrawGlyph16x8, 0xFFFF, 0, -1, 16, 8, 8},
    {"Glyph48x48", entry::kDrawGlyph48x48, 1, 0, 1, 48, 48, 48},
    {"Glyph48x48NegativeIsSix", entry::kDrawGlyph48x48, 0xFFFF, 0, 6, 48, 48, 48},
    {"GlyphMedium", entry::kDrawGlyphMedium, 0, 0, 0, 48, 16, 16},
    {"PromptGlyph", entry::kDrawPromptGlyph, 0, kFontPromptOffset, 0, 64, 8, 8},
    {"PromptGlyphTwo", entry::kDrawPromptGlyph, 2, kFontPromptOffset, 2, 64, 8, 8},
    {"Glyph80x96", entry::kDrawGlyph80x96, 1, 0, 1, 80, 96, 96},
    {"Glyph80x64TopRows", entry::kDrawGlyph80x64, 1, 0, 1, 80, 96, 64},
};

class GlyphDrawers : public FrontendTest, public ::testing::WithParamInterface<DrawerCase> {};

TEST_P(GlyphDrawers, DrawTheirGlyphWithTransparencyAndKeepEveryRegister) {
    const DrawerCase& c = GetParam();
    // Every glyph of the set up to 6 is laid out, so a wrong glyph size or number shows.
    for (unsigned g = 0; g <= 6; ++g) pokeGlyph(kFont + c.setOffset, g, c.width, c.glyphRows);
    // 16 lies on a word boundary and 17 one pixel past it, so both the unshifted and the shifted
    // blit run. y follows x, giving rows 26 and 27.
    for (const unsigned x : {16u, 17u}) {
        SCOPED_TRACE("x = " + std::to_string(x));
        pokeScreenPattern();
        std::vector<uint8_t> expected = screen();
        const unsigned y = 10 + x;
        if (c.glyph >= 0) drawReference(expected, static_cast<unsigned>(c.glyph), c.width, c.rowsDrawn, x, y);
        fillRegisters();
        // The upper halves of D0, D6 and D7 hold junk, so a drawer must go by the low words:
        // 0xABCD0002 still means glyph 2.
        setReg(Sim68k::D(0), 0xABCD0000u | c.d0);
        setReg(Sim68k::D(6), 0x77770000u | x);
        setReg(Sim68k::D(7), 0x88880000u | y);
        setReg(Sim68k::A(2), kFont);
        // Taken after the inputs are set, so D0, D6, D7 and A2 must come back unchanged too.
        const Registers before = registers();
        call(c.entry);
        EXPECT_EQ(registers(), before);
        EXPECT_EQ(screen(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Frontend, GlyphDrawers, ::testing::ValuesIn(kDrawers),
                         [](const auto& p) { return std::string(p.param.name); });

// The glyph field counts from 0 whatever numbering the entry uses for D2, so a row states how the
// two relate.
struct BlitCase {
    const char* name;
    uint32_t entry;
    uint16_t d2;
    int glyph;
    unsigned width;
    unsigned rows;
};

// The numbering differs by entry. 80x24 counts from 1, so 2 draws glyph 1 and 0 draws nothing,
// while 64x9 draws glyph 1 for 1. The 48x48 entry takes 0 as glyph 6, and the default entry draws
// 6 even with 0x1234 in D2. 0x8001 is negative as a word and draws nothing.
const BlitCase kBlits[] = {
    {"Glyph80x24", entry::kBlitGlyph80x24, 2, 1, 80, 24},
    {"Glyph80x24Zero", entry::kBlitGlyph80x24, 0, -1, 80, 24},
    {"Glyph64x9", entry::kBlitGlyph64x9, 1, 1, 64, 9},
    {"Glyph64x12", entry::kBlitGlyph64x12, 1, 0, 64, 12},
    {"Glyph48x8", entry::kBlitGlyph48x8, 2, 1, 48, 8},
    {"Glyph48x48Default", entry::kBlitGlyph48x48Default, 0x1234, 6, 48, 48},
    {"Glyph48x48Zero", entry::kBlitGlyph48x48, 0, 6, 48, 48},
    {"Glyph16x19", entry::kBlitGlyph16x19, 0, 0, 16, 19},
    {"Glyph32x32High", entry::kBlitGlyph32x32, 0x8001, -1, 32, 32},
};

class GlyphBlitters : public FrontendTest, public ::testing::WithParamInterface<BlitCase> {};

TEST_P(GlyphBlitters, DrawTheGlyphTheirNumberingNamesAndLeaveTheBlitWords) {
    const BlitCase& c = GetParam();
    for (unsigned g = 0; g <= 6; ++g) pokeGlyph(kFont, g, c.width, c.rows);
    // Neither word is expected to end as 0x5555, so the checks after the call can't pass on a
    // value left from before.
    pokeWord(kBlitShiftMask, 0x5555);
    pokeWord(kBlitSourceModulo, 0x5555);
    pokeScreenPattern();
    std::vector<uint8_t> expected = screen();
    // 33 is two words and one pixel, so the blit is a shifted one.
    if (c.glyph >= 0) drawReference(expected, static_cast<unsigned>(c.glyph), c.width, c.rows, 33, 40);
    fillRegisters();
    setReg(Sim68k::D(0), 33);
    setReg(Sim68k::D(1), 40);
    setReg(Sim68k::D(2), c.d2);
    setReg(Sim68k::A(1), kFont);
    call(c.entry);
    EXPECT_EQ(screen(), expected);
    // The blit words are checked only when something is drawn; the modulo is then half the width,
    // 40 for an 80-pixel glyph.
    if (c.glyph >= 0) {
        EXPECT_EQ(peekWord(kBlitShiftMask), 0);
        EXPECT_EQ(peekWord(kBlitSourceModulo), c.width / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Frontend, GlyphBlitters, ::testing::ValuesIn(kBlits),
                         [](const auto& p) { return std::string(p.param.name); });

// The lit entry walks a list of 12-byte entries in A2 whether or not it draws.
TEST_F(FrontendTest, LitGlyphPicksTheLitSetAndAlwaysAdvancesA2) {
    for (unsigned g = 0; g <= 15; ++g) pokeGlyph(kFont, g, 16, 18);
    constexpr uint32_t kList = 0x170000;
    // Both cases read this same entry, so D2 alone decides between drawing nothing and drawing
    // glyph 14.
    pokeWord(kList + 10, 1);
    struct Case {
        uint16_t d2;
        int glyph;
    } cases[] = {{0, -1}, {1, 14}};
    for (const Case& k : cases) {
        pokeScreenPattern();
        std::vector<uint8_t> expected = screen();
        if (k.glyph >= 0) drawReference(expected, static_cast<unsigned>(k.glyph), 16, 18, 50, 60);
        fillRegisters();
        setReg(Sim68k::D(0), 50);
        setReg(Sim68k::D(1), 60);
        setReg(Sim68k::D(2), k.d2);
        setReg(Sim68k::A(1), kFont);
        setReg(Sim68k::A(2), kList);
        call(entry::kBlitGlyph16x18Lit);
        EXPECT_EQ(Sim68k::A(2).getLong(), kList + 12) << k.d2;
        EXPECT_EQ(screen(), expected) << k.d2;
    }
}

TEST_F(FrontendTest, SetupGlyphBlitPointsAtTheDestinationWord) {
    fillRegisters();
    // 37 is two whole words and 5 pixels, hence byte offset 4 and a shift of 5 in D2. Row 199
    // gives 199 * 40 = 7960, compared as a long in D1, so the 0xFFFF in the upper half must not
    // reach the result.
    setReg(Sim68k::D(0), 0xFFFF0000u | 37);
    setReg(Sim68k::D(1), 0xFFFF0000u | 199);
    pokeWord(kBlitShiftMask, 0x8000);
    call(entry::kSetupGlyphBlit);
    EXPECT_EQ(Sim68k::A(0).getLong(), kWorkScreen + 199 * 40 + 4);
    EXPECT_EQ(Sim68k::D(0).getWord(), 4);
    EXPECT_EQ(Sim68k::D(1).getLong(), 199u * 40);
    EXPECT_EQ(Sim68k::D(2).getWord(), 5);
    EXPECT_EQ(Sim68k::D(3).getLong(), 0x0000FFFFu);
    EXPECT_EQ(peekWord(kBlitShiftMask), 0);
}

}  // namespace
}  // namespace frontendtest
