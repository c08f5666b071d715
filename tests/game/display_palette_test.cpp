// Palette brightness, copper colours, fade requests, white fades and the palette slot table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/game/display_fixture.h"

namespace displaytest {
namespace {

using Sim68k::A;
using Sim68k::D;
using Colours = std::vector<std::array<uint8_t, 3>>;

// The source and the section lie 64 KB apart, far more than the largest table of 770 bytes needs.
constexpr uint32_t kTable = 0x150000;
constexpr uint32_t kSection = 0x160000;  // a copper colour section of the test's own

class Palette : public DisplayTest {
protected:
    // Converts the table at `table` (0 for none) into a section of `colours` colours.
    void convert(uint32_t table, uint16_t colours, uint32_t section = kSection) {
        // Loads the converter's inputs: table in A0, section in A1, section size in D0. The size
        // belongs to the section and may differ from the count word of the table.
        A(0).value = static_cast<int32_t>(table);
        A(1).value = static_cast<int32_t>(section);
        D(0).value = colours;
        call(entry::kBuildCopperColours);
    }
    // Value words of colour k of a section of C colours.
    static uint32_t highWordAt(uint32_t section, uint32_t k) {
        // Each group of 32 colours starts with a longword for the bank move, then has one longword
        // per colour, register word first and value word second. Colour 0 has its value at 4 * 1 +
        // 2 = 6, colour 32 at 4 * (1 + 1 + 32) + 2 = 138.
        return section + 4 * (1 + k / 32 + k) + 2;
    }
    static uint32_t lowWordAt(uint32_t section, uint32_t colours, uint32_t k) {
        // The list of low nibbles follows the whole list of high nibbles and has the same layout.
        // It starts 4 * 33 = 0x84 bytes in for 32 colours and 4 * 264 = 0x420 bytes in for 256.
        const uint32_t groups = (colours + 31) / 32;
        return section + 4 * (colours + groups) + 4 * (1 + k / 32 + k) + 2;
    }
    Colours colourTable(uint32_t address) const {
        // The count word fixes the number of triples read, so a comparison with the result also
        // checks the count.
        Colours c(peekWord(address));
        for (size_t i = 0; i < c.size(); ++i) {
            for (size_t j = 0; j < 3; ++j) c[i][j] = peekByte(address + 2 + 3 * static_cast<uint32_t>(i) + static_cast<uint32_t>(j));
        }
        return c;
    }
};

TEST_F(Palette, ConversionThroughTheBrightness) {
    struct Case {
        uint16_t brightness;
        std::array<uint8_t, 3> colour;
        uint16_t high, low;
    };
    // Each component is scaled by brightness / 256, then split into nibbles. At 256, 0x12 0x34
    // 0x56 gives 0x135 and 0x246. At 128, 0xFF becomes 255 * 128 >> 8 = 0x7F, hence 0x777 and
    // 0xFFF. At 16 it becomes 0x0F, so the high word is already black.
    const Case cases[] = {
        {256, {0x12, 0x34, 0x56}, 0x135, 0x246},
        {128, {0xFF, 0xFF, 0xFF}, 0x777, 0xFFF},
        {16, {0xFF, 0xFF, 0xFF}, 0x000, 0xFFF},
        {0, {0xFF, 0xFF, 0xFF}, 0x000, 0x000},
        {256, {0x00, 0xF0, 0x0F}, 0x0F0, 0x00F},
    };
    for (const Case& c : cases) {
        pokeColourTable(kTable, {c.colour});
        pokeWord(at(kPaletteBrightness), c.brightness);
        // The cases share one table address; zero here rules out that the converter takes it for
        // the table it has already done.
        pokeLong(at(kConvertedPalette), 0);
        convert(kTable, 32);
        EXPECT_EQ(peekWord(highWordAt(kSection, 0)), c.high) << c.brightness;
        EXPECT_EQ(peekWord(lowWordAt(kSection, 32, 0)), c.low) << c.brightness;
        EXPECT_EQ(peekWord(at(kTableBrightness)), c.brightness);
        EXPECT_EQ(peekLong(at(kConvertedPalette)), kTable);
    }
}

TEST_F(Palette, BrightnessTableEntries) {
    // 256 has to give the identity table, including 255 for the last entry; 48 takes 255 down to
    // 47.
    for (uint16_t b : {uint16_t{256}, uint16_t{128}, uint16_t{48}}) {
        pokeWord(at(kPaletteBrightness), b);
        fillRegisters();
        const Registers before = registers();
        call(entry::kBuildBrightnessTable);
        EXPECT_EQ(registers(), before);
        for (uint32_t i = 0; i < 256; ++i) {
            ASSERT_EQ(peekByte(at(kBrightnessTable) + i), (i * b) >> 8) << b << " " << i;
        }
    }
    // Not rebuilt while the brightness stays.
    pokeByte(at(kBrightnessTable) + 7, 0x99);
    call(entry::kBuildBrightnessTable);
    EXPECT_EQ(peekByte(at(kBrightnessTable) + 7), 0x99);
}

TEST_F(Palette, SectionLayoutLeavesRegisterWordsAndBankMovesAlone) {
    Colours colours;
    for (int i = 0; i < 256; ++i) {
        colours.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x5A)});
    }
    pokeColourTable(kTable, colours);
    pokeWord(at(kPaletteBrightness), 256);
    // Two lists of 256 colour longwords and 8 bank moves, 2112 bytes. The fill goes one longword
    // further to catch writes past the end.
    const uint32_t bytes = 2 * 4 * (256 + 8);
    // The 0xEE bytes are no valid copper list, so the converter has to find each value word by
    // position and write nothing else.
    fill(kSection, bytes + 4, 0xEE);
    convert(kTable, 256);
    for (uint32_t k = 0; k < 256; ++k) {
        const auto& c = colours[k];
        // The expected words repeat the split by hand. Colour 1 is 0x01 0xFE 0x5B, which gives
        // high 0x0F5 and low 0x1EB.
        const uint16_t high = static_cast<uint16_t>(((c[0] >> 4) << 8) | ((c[1] >> 4) << 4) | (c[2] >> 4));
        const uint16_t low = static_cast<uint16_t>(((c[0] & 15) << 8) | ((c[1] & 15) << 4) | (c[2] & 15));
        ASSERT_EQ(peekWord(highWordAt(kSection, k)), high) << k;
        ASSERT_EQ(peekWord(lowWordAt(kSection, 256, k)), low) << k;
        ASSERT_EQ(peekWord(highWordAt(kSection, k) - 2), 0xEEEE) << "register word of " << k;
    }
    for (uint32_t g = 0; g < 8; ++g) {
        // Bank moves come every 33 longwords in both lists, the second of which starts at 0x420.
        EXPECT_EQ(peekLong(kSection + 4 * 33 * g), 0xEEEEEEEEu) << "bank move " << g;
        EXPECT_EQ(peekLong(kSection + 0x420 + 4 * 33 * g), 0xEEEEEEEEu) << "bank move " << g;
    }
    EXPECT_EQ(peekLong(kSection + bytes), 0xEEEEEEEEu);
}

TEST_F(Palette, ColoursBeyondTheTableAreBlackAndExtraColoursIgnored) {
    pokeWord(at(kPaletteBrightness), 256);
    // Twenty colours for a section of 32: colours 20 to 31 have to be written as zero, otherwise
    // they would keep the previous palette.
    Colours twenty(20, {0xFF, 0xFF, 0xFF});
    pokeColourTable(kTable, twenty);
    fill(kSection, 2 * 0x84 + 4, 0xEE);
    convert(kTable, 32);
    for (uint32_t k = 0; k < 32; ++k) {
        const uint16_t expected = k < 20 ? 0xFFF : 0;
        EXPECT_EQ(peekWord(highWordAt(kSection, k)), expected) << k;
        EXPECT_EQ(peekWord(lowWordAt(kSection, 32, k)), expected) << k;
    }
    EXPECT_EQ(peekLong(kSection + 2 * 0x84), 0xEEEEEEEEu) << "nothing past the low list";

    Colours many(256, {0x11, 0x22, 0x33});
    // A different address makes the converter see a new table. Its 256 colours must stop at the
    // section's 32, and the guard longword behind the low list shows an overrun.
    pokeColourTable(kTable + 0x1000, many);
    convert(kTable + 0x1000, 32);
    EXPECT_EQ(peekWord(highWordAt(kSection, 31)), 0x123);
    EXPECT_EQ(peekLong(kSection + 2 * 0x84), 0xEEEEEEEEu);
}

TEST_F(Palette, ConversionIsSkippedForTheSamePointerAtTheSameBrightness) {
    pokeWord(at(kPaletteBrightness), 256);
    pokeColourTable(kTable, {{0x12, 0x34, 0x56}});
    convert(kTable, 32);
    pokeColourTable(kTable, {{0x65, 0x43, 0x21}});  // changed in place
    // Pointer and brightness both match the last conversion, so the new bytes are not read. Code
    // that edits a palette in place has to zero the converted-palette pointer, as the white fades
    // do.
    convert(kTable, 32);
    EXPECT_EQ(peekWord(highWordAt(kSection, 0)), 0x135) << "not noticed";
    pokeLong(at(kConvertedPalette), 0);
    convert(kTable, 32);
    EXPECT_EQ(peekWord(highWordAt(kSection, 0)), 0x642);
    pokeColourTable(kTable, {{0xFF, 0xFF, 0xFF}});
    // The pointer is unchanged here, so the new brightness alone has to trigger the conversion.
    pokeWord(at(kPaletteBrightness), 128);  // a brightness change converts again
    convert(kTable, 32);
    EXPECT_EQ(peekWord(highWordAt(kSection, 0)), 0x777);
}

TEST_F(Palette, NoTableWritesNothingAndConvertsTheNextOne) {
    pokeWord(at(kPaletteBrightness), 256);
    // Claims that kTable is already converted. The call without a table must reset this, or the
    // later call with kTable could be taken for a repeat and leave the section unwritten.
    pokeLong(at(kConvertedPalette), kTable);
    fill(kSection, 2 * 0x84, 0xEE);
    convert(0, 32);
    EXPECT_TRUE(holds(kSection, 2 * 0x84, 0xEE));
    EXPECT_EQ(peekLong(at(kConvertedPalette)), 0u);
    pokeColourTable(kTable, {{0x12, 0x34, 0x56}});
    convert(kTable, 32);
    EXPECT_EQ(peekWord(highWordAt(kSection, 0)), 0x135);
}

TEST_F(Palette, ConversionKeepsEveryRegister) {
    pokeWord(at(kPaletteBrightness), 256);
    pokeColourTable(kTable, {{1, 2, 3}, {4, 5, 6}});
    fillRegisters();
    A(0).value = static_cast<int32_t>(kTable);
    A(1).value = static_cast<int32_t>(kSection);
    // The count is the low word, 0x20; the 0x7777 above it must be ignored and preserved.
    D(0).value = static_cast<int32_t>(0x77770020u);
    const Registers before = registers();
    call(entry::kBuildCopperColours);
    EXPECT_EQ(registers(), before);
    EXPECT_EQ(peekWord(highWordAt(kSection, 1)), 0x000);
    EXPECT_EQ(peekWord(lowWordAt(kSection, 32, 1)), 0x456);
}

TEST_F(Palette, BrightnessStepsStopAtTheEndsAndClearTheirRequests) {
    struct Case {
        uint32_t routine;
        uint16_t from, to;
        bool cleared;
    };
    // A step is 16 and the range runs from 0 to 256. Going from 16 to 0 or from 240 to 256 ends
    // the fade in the same call. At the end already, the value stays put, without wrapping, and
    // the request is still cleared.
    const Case cases[] = {
        {entry::kStepBrightnessDown, 32, 16, false},
        {entry::kStepBrightnessDown, 16, 0, true},
        {entry::kStepBrightnessDown, 0, 0, true},
        {entry::kStepBrightnessUp, 224, 240, false},
        {entry::kStepBrightnessUp, 240, 256, true},
        {entry::kStepBrightnessUp, 256, 256, true},
    };
    for (const Case& c : cases) {
        const bool down = c.routine == entry::kStepBrightnessDown;
        // The routine owns both words of its direction and clears them together; the pair of the
        // other direction must survive even when this fade ends.
        const int32_t words = down ? kPaletteFadeOut : kPaletteFadeIn;
        const int32_t others = down ? kPaletteFadeIn : kPaletteFadeOut;
        pokeWord(at(kPaletteBrightness), c.from);
        pokeWord(at(words), 18);
        pokeWord(at(words + 2), 18);
        pokeWord(at(others), 16);
        pokeWord(at(others + 2), 16);
        fillRegisters();
        const Registers before = registers();
        call(c.routine);
        EXPECT_EQ(peekWord(at(kPaletteBrightness)), c.to);
        EXPECT_EQ(peekWord(at(words)), c.cleared ? 0 : 18);
        EXPECT_EQ(peekWord(at(words + 2)), c.cleared ? 0 : 18);
        EXPECT_EQ(peekWord(at(others)), 16);
        EXPECT_EQ(peekWord(at(others + 2)), 16);
        EXPECT_EQ(registers(), before);
    }
}

TEST_F(Palette, BothDirectionsRequestedAtOnce) {
    struct Case {
        uint16_t from;
        std::vector<uint16_t> brightness;  // after each call
    };
    // The results fit a step down followed by a step up in each call. From 256: down to 240, up to
    // 256, which clears the fade-in, then 240 and 224. From 0: the step down clears the fade-out
    // and the step up gives 16. From 128: 112 and back to 128, without end.
    const Case cases[] = {
        {256, {256, 240, 224}},  // the fade-in ends at once; the fade-out then runs alone
        {0, {16, 32, 48}},       // the fade-out ends at once; the fade-in then runs alone
        {128, {128, 128, 128}},  // in between nothing moves while both stay set
    };
    for (const Case& c : cases) {
        pokeWord(at(kPaletteBrightness), c.from);
        call(entry::kStartFadeOut);
        // The alternative starter clears the second fade-out word, not the first one that was just
        // set, so both directions stay requested.
        call(entry::kStartFadeInAlt);
        ASSERT_EQ(peekWord(at(kPaletteFadeOut)), 18);
        ASSERT_EQ(peekWord(at(kPaletteFadeIn + 2)), 16);
        for (uint16_t expected : c.brightness) {
            call(entry::kRunPaletteFades);
            EXPECT_EQ(peekWord(at(kPaletteBrightness)), expected) << c.from;
        }
    }
}

TEST_F(Palette, HalfRateStepsOnlyWithTheToggleSet) {
    pokeWord(at(kPaletteBrightness), 0);
    pokeWord(at(kPaletteFadeIn), 16);
    // Every bit but bit 0 is set, so a test of the whole byte instead of bit 0 would step here.
    pokeByte(at(kVblankToggle), 0xFE);
    call(entry::kRunPaletteFadesHalfRate);
    EXPECT_EQ(peekWord(at(kPaletteBrightness)), 0);
    pokeByte(at(kVblankToggle), 0x01);
    call(entry::kRunPaletteFadesHalfRate);
    EXPECT_EQ(peekWord(at(kPaletteBrightness)), 16);
}

TEST_F(Palette, FadeStepsCopyThePanelColours) {
    // Source and panel have different layouts: the low words start 0x420 bytes into the source, as
    // in a section of 256 colours, but 0x84 bytes into the panel, as in one of 32. Distinct values
    // per list and colour expose a mix-up.
    for (uint32_t k = 0; k < 32; ++k) {
        pokeWord(kGamePanelSourceWords + 4 * k, static_cast<uint16_t>(0x100 + k));
        pokeWord(kGamePanelSourceWords + 0x420 + 4 * k, static_cast<uint16_t>(0x200 + k));
    }
    // Uses the second request word, which starts a fade just as the first one does.
    pokeWord(at(kPaletteFadeOut + 2), 18);
    pokeWord(at(kPaletteBrightness), 64);
    fillRegisters();
    const Registers before = registers();
    call(entry::kRunPaletteFades);
    for (uint32_t k = 0; k < 32; ++k) {
        EXPECT_EQ(peekWord(kPanelColourWords + 4 * k), 0x100 + k);
        EXPECT_EQ(peekWord(kPanelColourWords + 0x84 + 4 * k), 0x200 + k);
    }
    Registers expected = before;
    // D0 is taken from the result, so it may change; the remaining registers have to match.
    expected.d[0] = registers().d[0];
    EXPECT_EQ(registers(), expected) << "D0 only";
}

TEST_F(Palette, PaletteSlotLookup) {
    // Only slot 11 gets a table here; number 12 and number 0 are expected to fall back to the
    // default colours.
    pokeLong(kPaletteSlotTable + 4 * 11, 0x123456);
    struct Case {
        uint16_t number;
        uint32_t table;
    };
    const Case cases[] = {{11, 0x123456}, {12, kDefaultColourTable}, {0, kDefaultColourTable}};
    for (const Case& c : cases) {
        fillRegisters();
        // The number is the low word, so the ones above it must not disturb the lookup or be lost.
        D(0).value = static_cast<int32_t>(0xFFFF0000u | c.number);
        const Registers before = registers();
        call(entry::kGetPaletteSlot);
        EXPECT_EQ(A(1).getLong(), c.table) << c.number;
        Registers expected = before;
        expected.a[1] = c.table;
        EXPECT_EQ(registers(), expected);
        // The zero flag follows the low word: with number 0 the full D0 is 0xFFFF0000, not zero,
        // yet Z is set.
        EXPECT_EQ((Sim68k::statusRegister & Sim68k::kFlagZ) != 0, c.number == 0) << "flags of D0";
    }
}

TEST_F(Palette, PreservingLookupChangesNothing) {
    pokeLong(kPaletteSlotTable + 4 * 3, 0x123456);
    fillRegisters();
    D(0).value = 3;
    const Registers before = registers();
    call(entry::kGetPaletteSlotPreserving);
    // A1 is included, although the plain lookup returns its result there.
    EXPECT_EQ(registers(), before);
}

// ---- Fade requests ---------------------------------------------------------------------------

TEST_F(Palette, FadeStartersSetAndClearTheirPairOnly) {
    struct Case {
        uint32_t routine;
        uint16_t out1, out2, in1, in2;
    };
    // Every word starts at 7.
    const Case cases[] = {
        {entry::kStartFadeOut, 18, 7, 0, 7},
        {entry::kStartFadeOutAlt, 7, 18, 7, 0},
        {entry::kStartFadeInAlt, 7, 0, 7, 16},
    };
    for (const Case& c : cases) {
        for (int32_t w : {kPaletteFadeOut, kPaletteFadeOut + 2, kPaletteFadeIn, kPaletteFadeIn + 2}) {
            pokeWord(at(w), 7);
        }
        // Unlike kStartFadeIn, these starters choose no palette, so the current one has to stay.
        pokeLong(at(kCurrentPalette), 0x4321);
        fillRegisters();
        const Registers before = registers();
        call(c.routine);
        EXPECT_EQ(peekWord(at(kPaletteFadeOut)), c.out1);
        EXPECT_EQ(peekWord(at(kPaletteFadeOut + 2)), c.out2);
        EXPECT_EQ(peekWord(at(kPaletteFadeIn)), c.in1);
        EXPECT_EQ(peekWord(at(kPaletteFadeIn + 2)), c.in2);
        EXPECT_EQ(peekLong(at(kCurrentPalette)), 0x4321u);
        EXPECT_EQ(registers(), before);
    }
}

TEST_F(Palette, FadeInChoosesThePalette) {
    pokeLong(kPaletteSlotTable + 4 * 17, 0x123456);
    // Slot 17 holds a table and 18 does not, so the second case has to store the default table's
    // address.
    for (auto [number, table] : {std::pair<uint16_t, uint32_t>{17, 0x123456}, {18, kDefaultColourTable}}) {
        pokeWord(at(kPaletteFadeOut), 18);
        pokeWord(at(kPaletteFadeOut + 2), 18);
        fillRegisters();
        D(0).value = number;
        const Registers before = registers();
        call(entry::kStartFadeIn);
        EXPECT_EQ(peekLong(at(kCurrentPalette)), table);
        EXPECT_EQ(peekWord(at(kPaletteFadeIn)), 16);
        EXPECT_EQ(peekWord(at(kPaletteFadeOut)), 0);
        // Only the first fade-out word is cancelled; the second belongs to the alternative
        // starters.
        EXPECT_EQ(peekWord(at(kPaletteFadeOut + 2)), 18);
        EXPECT_EQ(registers(), before) << "A1 too";
    }
}

TEST_F(Palette, RequestWordsStaySetUntilTheFadeEnds) {
    // With this rate each vertical blank makes one step, so the 256 levels take 256 / 16 = 16
    // frames in either direction.
    pokeByte(at(kFadeRate), 0xFF);
    pokeWord(at(kPaletteBrightness), 256);
    call(entry::kStartFadeOut);
    int frames = 0;
    // The limit of 100 keeps a request that is never cleared from hanging the test; the frame
    // count then fails instead.
    while (peekWord(at(kPaletteFadeOut)) != 0 && frames < 100) {
        EXPECT_EQ(peekWord(at(kPaletteFadeOut)), 18);
        runVblank(entry::kVblankPicture);
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(peekWord(at(kPaletteBrightness)), 0);

    D(0).value = 5;
    call(entry::kStartFadeIn);
    frames = 0;
    while (peekWord(at(kPaletteFadeIn)) != 0 && frames < 100) {
        runVblank(entry::kVblankPicture);
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(peekWord(at(kPaletteBrightness)), 256);
}

// ---- White fades -----------------------------------------------------------------------------

TEST_F(Palette, BrighteningRaisesEveryNibbleOneStep) {
    // Both nibbles of each component rise by one unless they are already 15: 0x3F becomes 0x4F,
    // 0x00 becomes 0x11, 0xF3 becomes 0xF4. There is no carry between nibbles.
    pokeColourTable(kTable, {{0x3F, 0x00, 0xFF}, {0xF3, 0xEE, 0x0F}});
    A(1).value = static_cast<int32_t>(kTable);
    call(entry::kBrightenGivenPalette);
    EXPECT_EQ(colourTable(kTable), (Colours{{0x4F, 0x11, 0xFF}, {0xF4, 0xFF, 0x1F}}));
    // D4 counts the nibbles raised, listed here component by component, 7 in all. Zero means the
    // palette is white, as the second call shows.
    EXPECT_EQ(D(4).getWord(), 1 + 2 + 0 + 1 + 2 + 1);
    // A1 ends just past the table: the count word and two triples.
    EXPECT_EQ(A(1).getLong(), kTable + 2 + 6);

    pokeLong(at(kCurrentPalette), kTable);
    pokeColourTable(kTable, {{0xFF, 0xFF, 0xFF}});
    call(entry::kBrightenPaletteStep);
    EXPECT_EQ(D(4).getWord(), 0);
}

TEST_F(Palette, PrepareFromWhiteRecordsTheClimb) {
    struct Case {
        std::array<uint8_t, 3> first;
        uint16_t lastStep;
    };
    // The last step is the largest distance of a nibble from 15: a 0 needs 15 steps, 0xE needs
    // one, and a white palette none.
    const Case cases[] = {{{0xFF, 0xFF, 0xFF}, 0}, {{0x00, 0x80, 0xFF}, 15}, {{0xEE, 0xFF, 0xFF}, 1}};
    for (const Case& c : cases) {
        // Thirty-two colours fill a record of 2 + 32 * 3 = 98 bytes, the spacing of the records in
        // the scratch area.
        Colours target(32, {0xFF, 0xFF, 0xFF});
        target[0] = c.first;
        pokeColourTable(kTable, target);
        D(1).value = 0x1111;
        D(2).value = 0x2222;
        A(1).value = static_cast<int32_t>(kTable);
        call(entry::kPrepareFadeFromWhite);
        EXPECT_EQ(peekWord(at(kWhiteFadeLastStep)), c.lastStep);
        // With 15 steps the last record starts 1470 bytes in; with none it is record 0 itself,
        // which is then both target and white.
        const uint32_t last = at(kScratchArea) + 98u * c.lastStep;
        EXPECT_EQ(peekLong(at(kWhiteFadeLastRecord)), last);
        EXPECT_EQ(A(0).getLong(), last);
        EXPECT_EQ(colourTable(at(kScratchArea)), target) << "record 0 is the target";
        EXPECT_EQ(colourTable(last), Colours(32, {0xFF, 0xFF, 0xFF})) << "the last is white";
        EXPECT_EQ(D(1).getLong(), 0x1111u);
        EXPECT_EQ(D(2).getLong(), 0x2222u);
    }
}

TEST_F(Palette, FadeToWhiteBrightensEveryThreeFrames) {
    struct Case {
        std::array<uint8_t, 3> first;
        size_t passes;
    };
    // The final pass finds nothing left to raise and still waits its three frames, so white costs
    // one pass and a 0x00 component 15 + 1 = 16.
    const Case cases[] = {{{0xFF, 0xFF, 0xFF}, 1}, {{0x00, 0xFF, 0xFF}, 16}};
    pokeLong(at(kCurrentPalette), kTable);
    for (const Case& c : cases) {
        // The recorded calls accumulate over the cases, so each case counts from its own start.
        const size_t waitsBefore = serviceCalls(kSvcNoOp28).size();
        Colours table(4, {0xFF, 0xFF, 0xFF});
        table[2] = c.first;
        pokeColourTable(kTable, table);
        // The palette is brightened in place, which the converter cannot notice; the routine has
        // to zero this pointer to get the new colours shown.
        pokeLong(at(kConvertedPalette), kTable);
        // Flips the toggle on which the frame waits depend; without it they would not end.
        everyInstructions(40, [this] { pokeByte(at(kVblankToggle), static_cast<uint8_t>(peekByte(at(kVblankToggle)) ^ 1)); });
        D(0).value = 0x12345678;
        call(entry::kFadeToWhite);
        EXPECT_EQ(serviceCalls(kSvcNoOp28).size() - waitsBefore, 3 * c.passes) << "three frames a pass";
        EXPECT_EQ(colourTable(kTable), Colours(4, {0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(peekLong(at(kConvertedPalette)), 0u);
        EXPECT_EQ(D(0).getLong(), 0x12345678u);
    }
}

TEST_F(Palette, FadeFromWhitePlaysTheRecordsBackIntoThePalette) {
    Colours target;
    // Red 0x00 in colour 0 makes the climb to white take the full 15 steps, giving 16 records.
    for (int i = 0; i < 32; ++i) target.push_back({static_cast<uint8_t>(i * 8), 0x00, 0x5A});
    pokeColourTable(kTable, target);
    A(1).value = static_cast<int32_t>(kTable);
    call(entry::kPrepareFadeFromWhite);
    ASSERT_EQ(peekWord(at(kWhiteFadeLastStep)), 15);

    const uint32_t shown = 0x158000;
    // The palette being shown is separate from the target and starts with other colours, so it can
    // match the target only through copied records.
    pokeColourTable(shown, Colours(32, {0x12, 0x12, 0x12}));
    pokeLong(at(kCurrentPalette), shown);
    // Each frame records what the palette shows; the first frame after the first copy is white.
    std::vector<uint8_t> redOfColour0;
    everyInstructions(30, [&] {
        pokeByte(at(kVblankToggle), static_cast<uint8_t>(peekByte(at(kVblankToggle)) ^ 1));
        redOfColour0.push_back(peekByte(shown + 2));
    });
    const size_t waitsBefore = serviceCalls(kSvcNoOp28).size();
    call(entry::kFadeFromWhite);
    // Sixteen records, numbers 15 down to 0, at two frames each.
    EXPECT_EQ(serviceCalls(kSvcNoOp28).size() - waitsBefore, 32u) << "two frames a record";
    EXPECT_EQ(colourTable(shown), target);
    EXPECT_EQ(peekLong(at(kConvertedPalette)), 0u);
    ASSERT_FALSE(redOfColour0.empty());
    // Red of colour 0 starts at 0x12 and is 0x11 times the record number, so 0xFF can come from
    // record 15 alone and shows that the playback passed through white.
    EXPECT_NE(std::find(redOfColour0.begin(), redOfColour0.end(), 0xFF), redOfColour0.end());
}

}  // namespace
}  // namespace displaytest
