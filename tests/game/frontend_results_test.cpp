// The results screen's helpers: score digits one code low, and player 2's column moved right for
// the print only.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

constexpr uint32_t kDigits = 0x8C0E8;

TEST_F(FrontendTest, ScoresAreStoredOneCodeLowWithLeadingZeros) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {1234, {47, 47, 48, 49, 50, 51}},
        {0, {47, 47, 47, 47, 47, 47}},
        {999999, {56, 56, 56, 56, 56, 56}},
    };
    for (const Case& c : cases) {
        pokeByte(kDigits + 6, 0x77);
        fillRegisters();
        setReg(Sim68k::D(0), c.value);
        setReg(Sim68k::A(0), kDigits);
        call(entry::kFormatNumber);
        EXPECT_EQ(peekBytes(kDigits, 6), c.bytes) << c.value;
        EXPECT_EQ(peekByte(kDigits + 6), 0x77);
        EXPECT_EQ(Sim68k::A(0).getLong(), kDigits + 6);
        EXPECT_EQ(Sim68k::D(0).getLong(), 1u);
        EXPECT_EQ(Sim68k::D(1).getLong(), 0x0000FFFFu);
        EXPECT_EQ(peekByte(at(kZeroPadFlag)) & 1, 0);
    }
}

TEST_F(FrontendTest, RightColumnPrintsOnly160PixelsFurtherAndPutsTheListBack) {
    constexpr uint32_t kList = 0x8C0EE;
    constexpr uint32_t kRightFont = 0x160000;
    fakeRoutine(entry::kDrawGlyph16x16);
    pokeLong(at(kResultsRightFont), kRightFont);
    pokeLong(at(kTextFont), 0x150000);
    // Two entries: only the first moves.
    poke(kList, {0x00, 0x20, 0x00, 0x30, 0x41, 0xFF, 0x00, 0x28, 0x00, 0x50, 0x42, 0x00});
    setReg(Sim68k::A(0), kList);
    call(entry::kPrintRightColumn);
    const auto& glyphs = callsOf(entry::kDrawGlyph16x16);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].d[6] & 0xFFFF, 0x20u + 160);
    EXPECT_EQ(glyphs[0].a[2], kRightFont);
    EXPECT_EQ(glyphs[1].d[6] & 0xFFFF, 0x28u);
    EXPECT_EQ(peekWord(kList), 0x20);
    EXPECT_EQ(Sim68k::A(0).getLong(), kList);
    EXPECT_EQ(peekLong(at(kTextFont)), kRightFont);
}

}  // namespace
}  // namespace frontendtest
