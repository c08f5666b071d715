// Text lists and the front-end picture buffers: entries, pads and pen advance of the printer, the
// picture and font copies, the fade-out the font load waits for, and the scratch clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

constexpr uint32_t kTextFontBase = 0x160000;
constexpr uint32_t kList = 0x170000;

struct ListGlyph {
    uint16_t number;
    uint16_t x;
    uint16_t y;
    uint32_t font;
};

class TextLists : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        pokeLong(at(kTextFont), kTextFontBase);
    }
    std::vector<ListGlyph> glyphsOf(uint32_t routine) {
        std::vector<ListGlyph> out;
        for (const auto& r : callsOf(routine)) {
            out.push_back({static_cast<uint16_t>(r.d[0]), static_cast<uint16_t>(r.d[6]), static_cast<uint16_t>(r.d[7]), r.a[2]});
        }
        return out;
    }
};

// Two entries: the first ends in 0xFF at an even address, so one pad byte follows it; the first
// character of the second is 20, the font's first glyph, and characters 1 and 19 still move the pen.
TEST_F(TextLists, EntriesPadsAndAdvanceOfEveryEntryPoint) {
    struct Case {
        uint32_t entry;
        uint32_t glyphRoutine;
        uint16_t advance;
    } cases[] = {
        {entry::kPrintTextList, entry::kDrawGlyph32x32, 32},
        {entry::kPrintTextListMediumWide, entry::kDrawGlyph16x16, 24},
        {entry::kPrintTextListMedium, entry::kDrawGlyph16x16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        fakeRoutine(c.glyphRoutine);
        // Odd start: the list begins at the next even address.
        pokeText(kList, {0xEE, 0xEE, 0x00, 0x10, 0x00, 0x20, 0x41, 0x43, 0xFF, 0xEE,  // x 16, y 32, pad
                         0x01, 0x04, 0x00, 0x07, 20, 1, 19, 0x42, 0x00});
        fillRegisters();
        setReg(Sim68k::A(0), kList + 1);
        const size_t already = callsOf(c.glyphRoutine).size();
        call(c.entry);
        std::vector<ListGlyph> got = glyphsOf(c.glyphRoutine);
        got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(already));
        const uint16_t a = c.advance;
        const std::vector<ListGlyph> want = {
            {0x41 - 20, 16, 32, kTextFontBase},
            {0x43 - 20, static_cast<uint16_t>(16 + a), 32, kTextFontBase},
            {0, 260, 7, kTextFontBase},
            {static_cast<uint16_t>(1 - 20), static_cast<uint16_t>(260 + a), 7, kTextFontBase},
            {static_cast<uint16_t>(19 - 20), static_cast<uint16_t>(260 + 2 * a), 7, kTextFontBase},
            {0x42 - 20, static_cast<uint16_t>(260 + 3 * a), 7, kTextFontBase},
        };
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].number, want[i].number) << i;
            EXPECT_EQ(got[i].x, want[i].x) << i;
            EXPECT_EQ(got[i].y, want[i].y) << i;
            EXPECT_EQ(got[i].font, want[i].font) << i;
        }
        EXPECT_EQ(peekWord(at(kTextAdvance)), a);
        EXPECT_EQ(Sim68k::A(0).getLong(), kList + 19);
        EXPECT_EQ(Sim68k::D(0).getLong(), 0u);
        EXPECT_EQ(Sim68k::A(6).getLong(), c.glyphRoutine);
    }
}

// The bob entries name an entry inside the bob drawer, which no test can stand in for: an empty
// list shows what they store.
TEST_F(TextLists, BobEntriesStoreTheirAdvanceAndDrawer) {
    for (const auto& [routine, advance] : {std::pair{entry::kPrintTextListSmallWide, 24}, std::pair{entry::kPrintTextListSmall, 16}}) {
        pokeText(kList, {0x00, 0x10, 0x00, 0x20, 0x00});
        setReg(Sim68k::A(0), kList);
        call(routine);
        EXPECT_EQ(peekWord(at(kTextAdvance)), advance);
        EXPECT_EQ(Sim68k::A(6).getLong(), entry::kDrawBob16x16);
        EXPECT_EQ(Sim68k::A(0).getLong(), kList + 5);
    }
}

TEST_F(TextLists, AnEmptyListDrawsNothing) {
    fakeRoutine(entry::kDrawGlyph32x32);
    pokeText(kList, {0x00, 0x10, 0x00, 0x20, 0x00});
    setReg(Sim68k::A(0), kList);
    call(entry::kPrintTextList);
    EXPECT_TRUE(callsOf(entry::kDrawGlyph32x32).empty());
    EXPECT_EQ(Sim68k::A(0).getLong(), kList + 5);
}

// With the real drawer: a blank (character 1) leaves the screen, character 20 draws glyph 0 one
// advance further on.
TEST_F(TextLists, PrintsThroughTheGlyphDrawer) {
    pokeLong(at(kTextFont), kFont);
    pokeGlyph(kFont, 0, 16, 16);
    pokeScreenPattern();
    std::vector<uint8_t> expected = screen();
    drawReference(expected, 0, 16, 16, 40, 50);
    pokeText(kList, {0x00, 24, 0x00, 50, 1, 20, 0x00});
    setReg(Sim68k::A(0), kList);
    call(entry::kPrintTextListMedium);
    EXPECT_EQ(screen(), expected);
}

class PictureBuffers : public FrontendTest {
protected:
    static constexpr uint32_t kLoadBuffer = 0x180000;
    void SetUp() override {
        FrontendTest::SetUp();
        pokeLong(at(kFileLoadBuffer), kLoadBuffer);
        fakeRoutine(entry::kStartFadeOut);
    }
};

TEST_F(PictureBuffers, RestoreBackgroundCopiesThePicture) {
    for (uint32_t i = 0; i < kPictureBytes; ++i) pokeByte(at(kFrontEndPicture) + i, static_cast<uint8_t>(i * 7 + (i >> 8)));
    pokeByte(kWorkScreen + kPictureBytes, 0x99);
    call(entry::kRestoreBackgroundPicture);
    EXPECT_EQ(peekBytes(kWorkScreen, kPictureBytes), peekBytes(at(kFrontEndPicture), kPictureBytes));
    EXPECT_EQ(peekByte(kWorkScreen + kPictureBytes), 0x99);
    EXPECT_EQ(Sim68k::A(0).getLong(), at(kFrontEndFontGraphics));
    EXPECT_EQ(Sim68k::A(1).getLong(), kWorkScreen + kPictureBytes);
    EXPECT_EQ(Sim68k::D(1).getLong(), 0x0000FFFFu);
}

TEST_F(PictureBuffers, FontLoadCopiesTheFontAndFadesOutOnce) {
    for (uint32_t i = 0; i < kFrontEndFontBytes; ++i) pokeByte(at(kFrontEndFontGraphics) + i, static_cast<uint8_t>(i * 5 + (i >> 9)));
    pokeByte(kLoadBuffer + kFontCopyOffset + kFrontEndFontBytes, 0x99);
    pokeByte(at(kFadeRate), 0x40);
    call(entry::kLoadFrontEndFont);
    EXPECT_EQ(peekBytes(kLoadBuffer + kFontCopyOffset, kFrontEndFontBytes),
              peekBytes(at(kFrontEndFontGraphics), kFrontEndFontBytes));
    EXPECT_EQ(peekByte(kLoadBuffer + kFontCopyOffset + kFrontEndFontBytes), 0x99);
    EXPECT_EQ(callsOf(entry::kStartFadeOut).size(), 1u);
    EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 1);
    EXPECT_EQ(peekByte(at(kFadeRate)), 0);
    EXPECT_EQ(Sim68k::A(0).getLong(), at(kTextFontFile));
    EXPECT_EQ(Sim68k::A(1).getLong(), kLoadBuffer + 67520);
    EXPECT_EQ(Sim68k::D(1).getLong(), 0x0000FFFFu);
}

// Already dark: no second fade-out, but the wait for the running one still holds.
TEST_F(PictureBuffers, FontLoadWhileFadedOutOnlyWaits) {
    pokeByte(at(kScreenFadedOut), 1);
    pokeWord(at(kPaletteFadeOut), 5);
    const uint64_t start = instructionsSoFar();
    everyInstructions(1, [this, start] {
        if (instructionsSoFar() - start > 30000) pokeWord(at(kPaletteFadeOut), 0);
    });
    const auto result = call(entry::kLoadFrontEndFont);
    EXPECT_TRUE(callsOf(entry::kStartFadeOut).empty());
    EXPECT_GT(result.instructions, 30000u);
    EXPECT_EQ(peekWord(at(kPaletteFadeOut)), 0);
}

TEST_F(FrontendTest, ClearScratchBufferZeroesItsKilobyteAndKeepsRegisters) {
    for (uint32_t i = 0; i < 1536; ++i) pokeByte(kDrawScratch + i, 0xA5);
    fillRegisters();
    const Registers before = registers();
    call(entry::kClearScratchBuffer);
    EXPECT_EQ(registers(), before);
    EXPECT_EQ(peekBytes(kDrawScratch, kScratchClearBytes), std::vector<uint8_t>(kScratchClearBytes, 0));
    EXPECT_EQ(peekBytes(kDrawScratch + kScratchClearBytes, 512), std::vector<uint8_t>(512, 0xA5));
}

}  // namespace
}  // namespace frontendtest
