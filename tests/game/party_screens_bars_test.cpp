/*
 * Draws groups of stat bars with the simulated routines and checks the composed pixels bit by bit.
 * A test fills 16-byte group records at kList and bar values at kRecord, then drawList loads the
 * registers and calls the list routine. The faked kBlitMaskedPlanes copies the group image and its
 * parameters into blits_, which the tests compare with expected pixels through plane and span.
 * Records and values have to be in place before the call, and a test that draws in a loop empties
 * blits_ for each case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/party_screens_fixture.h"

namespace game::party::test {
namespace {

constexpr uint32_t kDrawShopStatBars = 0x896AE;
constexpr uint32_t kDrawStatBarList = 0x896BA;
constexpr uint32_t kArt = 0x300000;           // [shopArtBuffer]
constexpr uint32_t kRecord = 0x240000;        // the A4 record of the bar words
constexpr uint32_t kList = 0x250000;          // a test list of groups
constexpr uint32_t kImages = 0x260000;        // group image buffers, 0x200 apart
constexpr int32_t kImagePointers = 0x2000;    // A5 offsets of the longs holding them

// One drawn group as blitMaskedPlanes saw it.
struct Blit {
    uint32_t image, x, y, height, width;
    uint8_t fillColour, fillRequest;
    uint16_t modulo;
    std::vector<uint8_t> pixels;  // the group image, 32 bytes a line
};

class StatBars : public PartyScreensTest {
protected:
    void SetUp() override {
        PartyScreensTest::SetUp();
        writeBarMaskTable();
        pokeLong(var(kShopArtBuffer), kArt);
        // Bar 1 has only plane 0 set, bar 2 plane 1, bar 3 plane 2, over every line.
        paintBars(kArt + kSmallBarImages, {0x300, 0x200, 0x100}, 8);
        paintBars(kArt + kLargeBarImages, {0x480, 0x300, 0x180}, 12);
        for (uint32_t g = 0; g < 8; ++g) pokeLong(var(kImagePointers + 4 * static_cast<int32_t>(g)), kImages + 0x200 * g);
        fakeRoutine(entry::kSetupShopBlit, [] {
            using namespace Sim68k;
            // A screen line is 40 bytes and the address falls on a word, with the rest of x as the
            // shift: x 37, y 90 gives 90 * 40 + 4 = 3604 and shift 5.
            A(0).value = static_cast<int32_t>(0x400000 + D(1).getWord() * 40 + D(0).getWord() / 16 * 2);
            D(2).value = static_cast<int32_t>(D(0).getWord() & 15);
            D(3).value = 0xFFFF;
            D(0).value = 0x0BAD;
            D(1).value = 0x0BAD;
        });
        // Changes A3, which the list relies on getting back.
        fakeRoutine(entry::kSetupBlit4Planes64, [] { Sim68k::A(3).value = 0xDFF000; });
        fakeRoutine(entry::kBlitMaskedPlanes, [this] {
            using namespace Sim68k;
            Blit b{a(1), 0, 0, d(7) & 0xFFFF, d(6), peekByte(var(kBobFillColour)), peekByte(var(kBobFillRequest)),
                   peekWord(kBlitSourceModulo), {}};
            const uint32_t a0 = a(0);
            b.y = (a0 - 0x400000) / 40;
            b.x = (a0 - 0x400000) % 40 / 2 * 16 + (d(2) & 15);
            for (uint32_t i = 0; i < 32 * 12 && i < b.height * 32; ++i) b.pixels.push_back(peekByte(b.image + i));
            blits_.push_back(b);
            for (int r = 1; r <= 7; ++r) D(r).value = -1;
        });
    }
    // The order of the offsets picks the plane: the first picture gets plane 0, the next plane 1,
    // so each bar can be told apart by the plane it lights.
    void paintBars(uint32_t base, std::initializer_list<uint32_t> offsets, uint32_t lines) {
        uint32_t plane = 0;
        for (uint32_t offset : offsets) {
            for (uint32_t line = 0; line < lines; ++line)
                for (uint32_t i = 0; i < 8; ++i) pokeByte(base + offset + line * 32 + plane * 8 + i, 0xFF);
            ++plane;
        }
    }
    // A group record of the test list.
    void group(uint32_t g, uint8_t x, uint8_t y, uint16_t bar1, uint16_t bar2, uint16_t bar3, uint16_t scale,
               uint16_t height) {
        // Bars 1 and 2 are byte offsets into the record at A4. Bar 3 is such an offset in a large
        // group, but in a small group it is the A5 offset of a single byte, with 0 standing for
        // kFrontBarValue.
        const uint32_t r = kList + 16 * g;
        pokeLong(r, static_cast<uint32_t>(kImagePointers + 4 * static_cast<int32_t>(g)));
        pokeByte(r + 4, x);
        pokeByte(r + 5, y);
        pokeWord(r + 6, bar1);
        pokeWord(r + 8, bar2);
        pokeWord(r + 10, bar3);
        pokeWord(r + 12, scale);
        pokeWord(r + 14, height);
        // Stale pixels the group's clear must remove.
        for (uint32_t i = 0; i < 384; ++i) pokeByte(kImages + 0x200 * g + i, 0x5A);
    }
    // Expects the group records and bar values to be written already. D6 takes the count minus
    // one, and allGroups 7 has the first group drawn for control mode 1 as well.
    void drawList(uint16_t groups, uint8_t allGroups = 7) {
        pokeByte(var(kDigitTextBuffer), allGroups);
        setA(3, kList);
        setD(6, static_cast<uint32_t>(groups - 1));
        setA(4, kRecord);
        setA(6, kEntity1);
        call(kDrawStatBarList);
    }
    // The pixels of plane p in line `line` of a drawn group, leftmost pixel in the top bit.
    static uint64_t plane(const Blit& b, uint32_t line, uint32_t p) {
        uint64_t v = 0;
        for (uint32_t i = 0; i < 8; ++i) v = v << 8 | b.pixels[line * 32 + p * 8 + i];
        return v;
    }
    // The leftmost `from` to `to` pixels.
    static uint64_t span(uint32_t from, uint32_t to) {
        // Shifting a 64-bit value by 64 is undefined, hence the separate case for 0. span(10, 20)
        // takes the 20 leftmost pixels and removes the first 10.
        auto left = [](uint32_t n) { return n == 0 ? uint64_t{0} : ~uint64_t{0} << (64 - n); };
        return left(to) & ~left(from);
    }
    std::vector<Blit> blits_;
};

constexpr int32_t kFrontByte = 0x2100;  // A5 offset of a front-bar byte

TEST_F(StatBars, ABarIsHalfItsValueLongAndStopsAtTheTablesEnd) {
    struct Case {
        uint16_t value;
        uint32_t pixels;
    };
    // Halving rounds down, so 3 gives 1 pixel and 101 gives 50. From 100 up the length stays 50,
    // and 0xFFFF shows that the value is taken as unsigned.
    const Case cases[] = {{0, 0}, {1, 0}, {3, 1}, {64, 32}, {100, 50}, {101, 50}, {102, 50}, {300, 50}, {0xFFFF, 50}};
    for (const Case& c : cases) {
        blits_.clear();
        // Scale 0 leaves the values as they are rather than multiplying them by 0: 100 still gives
        // 50 pixels.
        group(0, 16, 20, 0, 2, kFrontByte, 0, kSmallGroupHeight);
        pokeWord(kRecord, c.value);
        pokeWord(kRecord + 2, 0);
        pokeByte(var(kFrontByte), 0);
        drawList(1);
        ASSERT_EQ(blits_.size(), 1u);
        EXPECT_EQ(plane(blits_[0], 0, 0), span(0, c.pixels)) << c.value;
        EXPECT_EQ(plane(blits_[0], 7, 0), span(0, c.pixels)) << c.value;
        EXPECT_EQ(plane(blits_[0], 7, 3), 0u) << c.value;
    }
}

TEST_F(StatBars, ASmallGroupOverlaysItsBarsFrontLastAndBlitsWithFillColour12) {
    group(0, 37, 90, 0, 2, kFrontByte, 0, kSmallGroupHeight);
    pokeWord(kRecord, 100);
    pokeWord(kRecord + 2, 40);
    pokeByte(var(kFrontByte), 20);
    drawList(1);
    ASSERT_EQ(blits_.size(), 1u);
    const Blit& b = blits_[0];
    for (uint32_t line : {0u, 7u}) {
        // The values 100, 40 and 20 make bars of 50, 20 and 10 pixels. Each later bar replaces the
        // planes beneath it, so bar 1 shows from pixel 20 and bar 2 from pixel 10.
        EXPECT_EQ(plane(b, line, 0), span(20, 50));
        EXPECT_EQ(plane(b, line, 1), span(10, 20));
        EXPECT_EQ(plane(b, line, 2), span(0, 10));
        EXPECT_EQ(plane(b, line, 3), 0u);
    }
    EXPECT_EQ(b.image, kImages);
    EXPECT_EQ(b.x, 37u);
    EXPECT_EQ(b.y, 90u);
    EXPECT_EQ(b.height, 8u);
    EXPECT_EQ(b.width & 0xFFFF, 4u);
    EXPECT_EQ(b.fillColour, 12);
    EXPECT_EQ(b.fillRequest, 0xFF);
    // A line of the image is 32 bytes and one plane row is 4 words, so 32 - 8 = 24 bytes are
    // skipped to reach the same plane of the next line.
    EXPECT_EQ(b.modulo, 24);
    // A small group clears 256 bytes of its buffer, no more.
    EXPECT_EQ(peekByte(kImages + 256), 0x5A);
}

TEST_F(StatBars, TheScaleMultipliesTheRecordWordsButNeverTheFrontByte) {
    // No front-bar offset: statBarValues byte 3 (60, 30 pixels) unscaled; bars 1 and 2 doubled.
    group(0, 0, 0, 0, 2, 0, 2, kSmallGroupHeight);
    pokeWord(kRecord, 45);
    pokeWord(kRecord + 2, 10);
    pokeByte(var(kFrontBarValue), 60);
    drawList(1);
    ASSERT_EQ(blits_.size(), 1u);
    // Bar 1 is 45 * 2 / 2 = 45 pixels; the front bar covers the first 30 of them and all 10 of bar
    // 2.
    EXPECT_EQ(plane(blits_[0], 3, 0), span(30, 45));
    EXPECT_EQ(plane(blits_[0], 3, 1), 0u);
    EXPECT_EQ(plane(blits_[0], 3, 2), span(0, 30));
}

TEST_F(StatBars, ALargeGroupDrawsTwelveRowsOfRecordWords) {
    group(0, 100, 50, 0, 2, 4, 1, kLargeGroupHeight);
    pokeWord(kRecord, 100);
    pokeWord(kRecord + 2, 60);
    pokeWord(kRecord + 4, 20);
    drawList(1);
    ASSERT_EQ(blits_.size(), 1u);
    for (uint32_t line : {0u, 11u}) {
        EXPECT_EQ(plane(blits_[0], line, 0), span(30, 50));
        EXPECT_EQ(plane(blits_[0], line, 1), span(10, 30));
        EXPECT_EQ(plane(blits_[0], line, 2), span(0, 10));
    }
    EXPECT_EQ(blits_[0].height, 12u);
}

TEST_F(StatBars, AnOtherHeightKeepsThePathOfTheGroupBefore) {
    // large, 5 (drawn large), small, 5 (drawn small)
    group(0, 0, 0, 0, 2, 4, 0, kLargeGroupHeight);
    group(1, 0, 0, 0, 2, 4, 0, 5);
    group(2, 0, 0, 0, 2, kFrontByte, 0, kSmallGroupHeight);
    group(3, 0, 0, 0, 2, kFrontByte, 0, 5);
    pokeWord(kRecord, 100);
    pokeWord(kRecord + 2, 0);
    pokeWord(kRecord + 4, 0);
    pokeByte(var(kFrontByte), 0);
    drawList(4);
    ASSERT_EQ(blits_.size(), 4u);
    EXPECT_EQ(blits_[1].height, 5u);
    // Row 11 of group 1 holds a large bar; group 3's rows past 8 keep what they held.
    EXPECT_EQ(peekLong(kImages + 0x200 + 11 * 32), 0xFFFFFFFFu);
    // Pixels 32 to 63 of the 50-pixel bar: the 18 top bits are set.
    EXPECT_EQ(peekLong(kImages + 0x200 + 11 * 32 + 4), 0xFFFFC000u);
    EXPECT_EQ(peekByte(kImages + 0x600 + 8 * 32), 0x5A);
    EXPECT_EQ(peekLong(kImages + 0x600 + 7 * 32), 0xFFFFFFFFu);
}

TEST_F(StatBars, TheShopHidesItsFirstGroupUnlessThePartnerIsServed) {
    for (uint32_t g = 0; g < 4; ++g) {
        group(g, 0, 0, 0, 2, kFrontByte, 0, kSmallGroupHeight);
        // The shop entry takes its list from a fixed place, so the records are built in kList and
        // copied there a word at a time.
        for (uint32_t i = 0; i < 16; i += 2) pokeWord(kShopStatBarList + 16 * g + i, peekWord(kList + 16 * g + i));
    }
    pokeWord(kRecord, 100);
    pokeWord(kRecord + 2, 0);
    pokeByte(var(kFrontByte), 0);
    struct Case {
        uint16_t controlMode;
        bool firstDrawn;
    };
    for (const Case& c : {Case{1, false}, Case{6, true}}) {
        blits_.clear();
        pokeWord(kEntity1 + kEntityControlMode, c.controlMode);
        // Starts at 7 so the check below proves that the shop entry clears the flag.
        pokeByte(var(kDigitTextBuffer), 7);
        setA(4, kRecord);
        setA(6, kEntity1);
        call(kDrawShopStatBars);
        ASSERT_EQ(blits_.size(), 4u);
        // A hidden group is still cleared and blitted, so the count stays 4 and its image is
        // empty.
        EXPECT_EQ(plane(blits_[0], 0, 0), c.firstDrawn ? span(0, 50) : 0u) << c.controlMode;
        EXPECT_EQ(plane(blits_[1], 0, 0), span(0, 50)) << c.controlMode;
        EXPECT_EQ(peekByte(var(kDigitTextBuffer)), 0);
        EXPECT_EQ(a(3), kShopStatBarList + 64);
        EXPECT_EQ(d(6) & 0xFFFF, 0xFFFFu);
        EXPECT_EQ(a(4), kRecord);
        EXPECT_EQ(a(6), kEntity1);
    }
}

TEST_F(StatBars, TheAllGroupsFlagDrawsTheFirstGroupForAHumanToo) {
    for (uint32_t g = 0; g < 4; ++g) group(g, 0, 0, 0, 2, kFrontByte, 0, kSmallGroupHeight);
    pokeWord(kRecord, 100);
    pokeWord(kRecord + 2, 0);
    pokeWord(kEntity1 + kEntityControlMode, 1);
    // Goes through the list routine directly, because the shop entry would clear the flag first.
    drawList(4, 7);
    ASSERT_EQ(blits_.size(), 4u);
    EXPECT_EQ(plane(blits_[0], 0, 0), span(0, 50));
}

}  // namespace
}  // namespace game::party::test
