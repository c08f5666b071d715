/*
 * Checks how the shop draws its texts and turns prices into digits. A text is two position bytes,
 * then characters, then a 0; the message routine finds it in one table by message number or cursor
 * position, and titles come from a second table. The faked blit records each glyph, and the faked
 * host service records the address of the text it is told about. The price tests read the digit
 * targets from memory instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/party_fixture.h"

namespace partytest {
namespace {

constexpr uint32_t kGlyphs = kPicture + kSheetOffset + kShopGlyphs;
constexpr uint32_t kTexts = 0x1A0000;

class ShopTexts : public PartyTest {
protected:
    struct Glyph {
        uint32_t dest, source, rows, words;
        uint16_t modulo;
    };
    void SetUp() override {
        PartyTest::SetUp();
        pokeLong(var(kShopPictureBuffer), kPicture);
        pokeLong(var(kDeepPictureWorkScreen), kWorkScreen);
        fakeRoutine(entry::kSetupBlit5Planes16);
        fakeRoutine(entry::kBlitMaskedPlanes, [this] {
            glyphs.push_back({a(0), a(1), d(7), d(6), peekWord(kBlitSourceModulo)});
            // A3 is the text pointer, so the drawer has to save it around each blit or lose its
            // place in the text.
            setA(3, 0xDEAD);  // the drawer keeps its own
        });
        fakeHostService(static_cast<int>(kSvcShopCaptionSubtitle), [this] { captions.push_back(a(3)); });
        // Item texts of cursor positions 0 and 3; message 19.
        pokeText(0, {10, 20, 'A', 0});
        pokeText(3, {0, 5, 'B', 'C', 0});
        pokeText(19, {1, 2, 'D', 0});
    }
    void pokeText(int entryNumber, std::initializer_list<uint8_t> bytes) {
        // Texts sit 16 bytes apart, so one text with its position bytes and final 0 must fit in 16
        // bytes.
        const uint32_t at = kTexts + 16u * static_cast<uint32_t>(entryNumber);
        poke(at, bytes);
        pokeLong(kShopTextTable + 4u * static_cast<uint32_t>(entryNumber), at);
    }
    std::vector<Glyph> glyphs;
    std::vector<uint32_t> captions;
};

TEST_F(ShopTexts, TheMessageBlinksTwoOffTwoOnThenTheItemTextFollows) {
    pokeWord(var(kMenuCursor), 3);
    pokeWord(var(kMenuMessageNumber), 19);
    // Counted up once per call, the byte goes from 0xE0 to 0 in 32 calls, which is the length of
    // the blink. The message shows in the calls where 0xE0 + n has bit 1 set: n = 2 and 3, 6 and
    // 7, and so on.
    pokeByte(var(kMenuMessageTimer), 0xE0);
    std::vector<int> shown;  // 19 message, 3 item text, -1 nothing
    for (int n = 1; n <= 34; ++n) {
        captions.clear();
        call(entry::kDrawShopMessage);
        if (captions.empty()) {
            shown.push_back(-1);
        } else {
            shown.push_back(captions[0] == kTexts + 16 * 19 ? 19 : 3);
        }
    }
    for (int n = 1; n <= 32; ++n) {
        const bool on = n % 4 == 2 || n % 4 == 3;
        EXPECT_EQ(shown[n - 1], on ? 19 : -1) << "call " << n;
    }
    EXPECT_EQ(shown[32], 3);
    EXPECT_EQ(shown[33], 3);
    EXPECT_EQ(peekByte(var(kMenuMessageTimer)), 0);
}

TEST_F(ShopTexts, GlyphsAdvanceEightPixelsAndABit7ByteStartsALine) {
    // Position bytes, a new line at once, then two glyphs, a new line and one more.
    poke(kTexts + 0x100, {4, 9, 0x80, 10, 30, 'A', 'C', 0x80, 0, 40, 'B', 0});
    pokeLong(kShopTextTable + 4 * 2, kTexts + 0x100);
    pokeWord(var(kMenuCursor), 2);
    pokeByte(var(kMenuMessageTimer), 0);
    setA(4, 0x4444);
    setA(6, 0x6666);
    call(entry::kDrawShopMessage);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], kTexts + 0x100);
    ASSERT_EQ(glyphs.size(), 3u);
    // The base is 245. The second position gives 245 + 10 = 255, the next glyph is 8 further on,
    // and the last line has offset 0, so a 0 read as a position byte does not end the text. The 4
    // and 9 at the start are replaced before anything is drawn.
    const uint32_t x[] = {255, 263, 245};
    const uint32_t y[] = {30, 30, 40};
    const uint32_t glyph[] = {0, 2, 1};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(glyphs[k].dest, kWorkScreen + y[k] * 40 + (x[k] >> 4) * 2) << k;
        // A glyph is 8 rows of one word in 5 planes, 80 bytes, and 'A' is the first.
        EXPECT_EQ(glyphs[k].source, kGlyphs + 80 * glyph[k]) << k;
        EXPECT_EQ(glyphs[k].rows & 0xFFFF, 8u);
        EXPECT_EQ(glyphs[k].words & 0xFFFF, 1u);
        EXPECT_EQ(glyphs[k].modulo, 8);
    }
    EXPECT_EQ(peekWord(kShopTextX), 245);
    EXPECT_EQ(a(4), 0x4444u);
    EXPECT_EQ(a(6), 0x6666u);
}

TEST_F(ShopTexts, TitlesComeFromTheTitleTableWithoutTheHost) {
    poke(kTexts + 0x200, {0, 50, 'A', 0});
    pokeLong(kShopTitleTable + 4 * 7, kTexts + 0x200);
    pokeWord(var(kMenuCursor), 7);
    pokeByte(var(kMenuMessageTimer), 0xE1);  // the message timer plays no part
    call(entry::kDrawShopItemTitle);
    EXPECT_TRUE(captions.empty());
    ASSERT_EQ(glyphs.size(), 1u);
    // Titles use base 242 rather than 245: 2000 + 30 bytes into the work screen.
    EXPECT_EQ(glyphs[0].dest, kWorkScreen + 50 * 40 + (242 >> 4) * 2);
    EXPECT_EQ(peekWord(kShopTextX), 242);
    EXPECT_EQ(peekByte(var(kMenuMessageTimer)), 0xE1);
}

TEST_F(ShopTexts, PricesBecomeDigitTimesSixteen) {
    struct Case {
        uint32_t price;
        uint16_t targets[5];
    };
    // Five digits with leading zeros, each times 16: 1234 is read as 0, 1, 2, 3, 4 and gives 0,
    // 16, 32, 48, 64.
    const Case cases[] = {{1234, {0, 16, 32, 48, 64}}, {0, {0, 0, 0, 0, 0}}, {99999, {144, 144, 144, 144, 144}},
                          {50210, {80, 0, 32, 16, 0}}};
    pokeLong(var(kPriceListOffset), kShopPriceList);
    pokeWord(var(kMenuCursor), 4);
    for (const Case& c : cases) {
        // Prices are longs indexed by cursor position, so position 4 reads at +16.
        pokeLong(kTables + kShopPriceList + 16, c.price);
        pokeByte(var(kZeroPadFlag), 0x80);
        call(entry::kFormatPriceDigits);
        for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(peekWord(kPriceDigitTargets + 2 * k), c.targets[k]) << c.price;
        EXPECT_EQ(peekByte(var(kZeroPadFlag)), 0x80);
    }
    constexpr uint32_t kPriceData = 0x1B0000;
    pokeLong(var(kPriceAndTitleDataPtr), kPriceData);
    // The money routine reads its long through the pointer instead of the price list; 500 gives a
    // single 5 * 16 = 80 in the hundreds.
    pokeLong(kPriceData, 500);
    call(entry::kFormatMoneyDigits);
    const uint16_t revive[] = {0, 0, 80, 0, 0};
    for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(peekWord(kPriceDigitTargets + 2 * k), revive[k]);
}

}  // namespace
}  // namespace partytest
