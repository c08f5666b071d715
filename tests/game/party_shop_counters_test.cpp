/*
 * Checks the shop screen's number wheels, life digits, charge icons and power bars by what they
 * ask the blitter to draw. The blit routines are faked: the masked-plane one records its registers
 * and settings in blits, which the tests compare with computed screen and sheet addresses,
 * clearing the list between cases. Screen addresses are the work screen + y * 40 + a byte offset,
 * with the pixels left over in the shift. Wheel positions run from 0 to 152 in steps of 8, and a
 * digit d rests at 16 * d.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/party_fixture.h"

namespace partytest {
namespace {

// One call of kBlitMaskedPlanes, as seen on entry; fill is true when the request byte was 0xFF.
struct Blit {
    uint32_t dest, source, shift;
    uint16_t modulo;
    uint8_t fillColour;
    bool fill;
};

class Counters : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        pokeLong(var(kShopPictureBuffer), kPicture);
        pokeLong(var(kDeepPictureWorkScreen), kWorkScreen);
        fakeRoutine(entry::kSetupBlit4Planes16);
        fakeRoutine(entry::kSetupBlit4Planes48);
        fakeRoutine(entry::kSetupBlit5Planes48);
        fakeRoutine(entry::kPostDrawHook);
        fakeRoutine(entry::kBlitMaskedPlanes, [this] {
            blits.push_back({a(0), a(1), d(2), peekWord(kBlitSourceModulo), peekByte(var(kBobFillColour)),
                             peekByte(var(kBobFillRequest)) == 0xFF});
            // The request is consumed after it has been recorded, so a later blit shows fill only
            // if its own caller asked for it again.
            pokeWord(var(kBobFillRequest), 0);
            setA(2, kBlitScratch);
        });
    }
    std::vector<Blit> blits;
};

TEST_F(Counters, WheelsTakeTheShortWayRoundAndDrawOneFrameLate) {
    struct Case {
        uint16_t wheel, target;
        std::vector<uint16_t> path;  // stored wheel after each call, until it rests
    };
    // 0 to 144 goes back through 152 instead of up through 72. At exactly half a turn, 80, the
    // wheel still goes through the wrap in both directions, while 16 and 32 are joined directly.
    const Case cases[] = {
        {0, 144, {152, 144, 144}},
        {144, 0, {152, 0, 0}},
        {0, 80, {152, 144, 136, 128, 120, 112, 104, 96, 88, 80, 80}},
        {80, 0, {88, 96, 104, 112, 120, 128, 136, 144, 152, 0, 0}},
        {16, 32, {24, 32}},
        {32, 16, {24, 16}},
    };
    constexpr uint32_t kTargets = 0x1A0000;
    for (const Case& c : cases) {
        pokeWord(kTargets, c.target);
        // The wheel lies 6 bytes after its target, the distance passed in D3.
        pokeWord(kTargets + 6, c.wheel);
        // A call draws the wheel as it stood and then steps it, so the expected source lags one
        // path entry behind.
        uint16_t drawn = c.wheel;
        for (uint16_t expected : c.path) {
            blits.clear();
            setA(0, kTargets);
            setD(0, 40);
            setD(1, 30);
            setD(3, 6);
            setD(6, 0);
            setD(7, 0);
            pokeLong(var(kRollGlyphOffset), kPriceStrip);
            call(entry::kRollDigits);
            ASSERT_EQ(blits.size(), 1u);
            EXPECT_EQ(blits[0].source, kSheet + kPriceStrip + 8u * drawn) << c.wheel << "->" << c.target;
            EXPECT_EQ(peekWord(kTargets + 6), expected) << c.wheel << "->" << c.target;
            drawn = expected;
        }
        // One digit was asked for (D7 is the count less one): x moves 8 pixels on, A0 one word,
        // and D7 runs out at 0xFFFF.
        EXPECT_EQ(d(0) & 0xFFFF, 48u);
        EXPECT_EQ(a(0), kTargets + 2);
        EXPECT_EQ(d(7) & 0xFFFF, 0xFFFFu);
        EXPECT_EQ(d(1), 30u);
        EXPECT_EQ(d(3), 6u);
        EXPECT_EQ(blits[0].fillColour, 11);
        EXPECT_TRUE(blits[0].fill);
        EXPECT_EQ(blits[0].modulo, 6);
        // x = 40 is word 2, so 4 bytes in, and the remaining 8 pixels become the shift.
        EXPECT_EQ(blits[0].dest, kWorkScreen + 30 * 40 + 4);
        EXPECT_EQ(blits[0].shift, 8u);
    }
}

TEST_F(Counters, MoneyAndDeficitCountersFormatTheirValues) {
    pokeLong(kP1Profile + kProfileMoney, 123456);
    setA(4, kP1Profile);
    call(entry::kRollPlayerMoneyDigits);
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(peekWord(kMoneyDigitTargets + 2 * k), 16 * (k + 1)) << k;
    ASSERT_EQ(blits.size(), 6u);
    EXPECT_EQ(blits[0].dest, kWorkScreen + 125 * 40 + 2);
    // Digits are 8 pixels apart, which puts the sixth at x = 18 + 5 * 8 = 58.
    EXPECT_EQ(blits[5].dest, kWorkScreen + 125 * 40 + (58 >> 4) * 2);
    EXPECT_EQ(peekLong(var(kRollGlyphOffset)), kMoneyStrip);

    for (uint16_t deficit : {uint16_t{0}, uint16_t{12}}) {
        blits.clear();
        pokeWord(kShopDeficitFrame, 7);
        pokeWord(kP1Profile + kProfilePowerDeficit, deficit);
        call(entry::kRollTwoDigits);
        EXPECT_EQ(peekWord(kShopDeficitFrame), deficit ? 1 : 0);
        EXPECT_EQ(peekWord(kTwoDigitTargets), deficit ? 16 : 0);
        EXPECT_EQ(peekWord(kTwoDigitTargets + 2), deficit ? 32 : 0);
        EXPECT_EQ(blits.size(), 2u);
        EXPECT_EQ(peekLong(var(kRollGlyphOffset)), kPriceStrip);
    }
}

TEST_F(Counters, TheRevivePriceRollsTheLastFourPriceDigitsOnTheFirstFourWheels) {
    for (uint32_t k = 0; k < 5; ++k) {
        pokeWord(kPriceDigitTargets + 2 * k, static_cast<uint16_t>(16 * k));
        pokeWord(kPriceDigitTargets + 10 + 2 * k, static_cast<uint16_t>(16 * k + 16));  // wheel k on target k
    }
    // If wheel k were paired with target k, 16 below it, it would step back to 16k + 8 and the
    // checks would fail.
    call(entry::kRollFourDigits);
    ASSERT_EQ(blits.size(), 4u);
    // Wheel k (16k + 16) pairs with target k + 1 (16k + 16): nothing moves.
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(peekWord(kPriceDigitTargets + 10 + 2 * k), 16 * k + 16);
        EXPECT_EQ(blits[k].source, kSheet + kMoneyStrip + 8 * (16 * k + 16));
    }
    EXPECT_EQ(blits[0].dest, kWorkScreen + 150 * 40 + 14 * 2);
}

TEST_F(Counters, LivesShowOneLessAsTwoDigits) {
    struct Case {
        uint16_t lives;
        std::vector<uint32_t> digits;
    };
    // A life count of 0 and one with bit 15 set draw nothing; 31 shows as 30.
    const Case cases[] = {{1, {0, 0}}, {31, {3, 0}}, {0, {}}, {0x8005, {}}};
    for (const Case& c : cases) {
        blits.clear();
        pokeWord(var(kPlayerLives + 2), c.lives);
        pokeLong(var(kShopLivesPointer), var(kPlayerLives + 2));
        call(entry::kDrawLivesDigits);
        ASSERT_EQ(blits.size(), c.digits.size()) << c.lives;
        for (size_t k = 0; k < c.digits.size(); ++k) {
            EXPECT_EQ(blits[k].source, kSheet + kLivesGlyphs + 64 * c.digits[k]);
            EXPECT_EQ(blits[k].dest, kWorkScreen + 12 * 40 + ((9 + 8 * k) >> 4) * 2);
            EXPECT_EQ(blits[k].fillColour, 10);
        }
    }
}

TEST_F(Counters, ChargeIconsKeepTheFirstCountIcons) {
    constexpr uint32_t kStrip = kSheet + kChargeIcons;
    // The pattern runs from 0x11 to 0xD0, so a kept byte can be mistaken neither for a cleared 0
    // nor for the 0xEE filler.
    for (uint32_t i = 0; i < 192; ++i) pokeByte(kStrip + i, static_cast<uint8_t>(0x11 + i));
    for (uint8_t charges : {uint8_t{0}, uint8_t{1}, uint8_t{6}}) {
        blits.clear();
        for (uint32_t i = 0; i < 240; ++i) pokeByte(kDrawScratch + i, 0xEE);
        pokeByte(kP1Entity + kEntitySpecialCharges, charges);
        pokeWord(kP1Profile + kProfileSelectedSpecial, 5);
        pokeWord(kShopSelectedFrame, 0);
        pokeWord(kOnePlayerSelectedFrame, 0);
        setA(4, kP1Profile);
        setA(6, kP1Entity);
        const size_t hooks = callsOf(entry::kPostDrawHook).size();
        call(entry::kDrawChargeIcons);
        EXPECT_EQ(callsOf(entry::kPostDrawHook).size(), hooks + 1);
        EXPECT_EQ(peekWord(kShopSelectedFrame), 5);
        EXPECT_EQ(peekWord(kOnePlayerSelectedFrame), 5);
        EXPECT_EQ(peekByte(var(kShopChargeCount)), charges);
        for (uint32_t i = 0; i < 240; ++i) {
            // A row is 6 bytes, one per icon: with 1 charge the first byte of each row survives.
            // Bytes from 192 on must be cleared too.
            const bool kept = i < 192 && (i % 6) < charges;
            ASSERT_EQ(peekByte(kDrawScratch + i), kept ? peekByte(kStrip + i) : 0) << int{charges} << " " << i;
        }
        // With no charges the clearing and the hook still happen; just the blit is left out.
        if (charges == 0) {
            EXPECT_TRUE(blits.empty());
            continue;
        }
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].dest, kWorkScreen + 182 * 40 + 12);
        EXPECT_EQ(blits[0].shift, 1u);
        EXPECT_EQ(blits[0].source, kDrawScratch);
        // Four planes of 6 bytes make a 24-byte line, and after reading 6 there are 18 to skip to
        // the same plane's next line.
        EXPECT_EQ(blits[0].modulo, 18);
        EXPECT_EQ(blits[0].fillColour, 10);
        EXPECT_EQ(a(4), kP1Profile);
        EXPECT_EQ(a(6), kP1Entity);
    }
}

TEST_F(Counters, BarsAreCutByTheLevelMask) {
    // Level 3 keeps pixels 0-19: 0xFFFFF000 and 0x0000.
    pokeLong(kBarMaskTable + 18, 0xFFFFF000);
    pokeWord(kBarMaskTable + 22, 0x0000);
    for (uint32_t i = 0; i < 240; ++i) {
        pokeByte(kSheet + kPowerBar + i, 0xFF);
        pokeByte(kSheet + kCapBar + i, 0xFF);
    }
    pokeWord(kP1Entity + kEntityWeaponPower, 0x0103);  // only the low byte counts
    setA(6, kP1Entity);
    call(entry::kDrawWeaponPowerBar);
    EXPECT_EQ(peekWord(kBarRowY), 141);
    EXPECT_EQ(peekByte(var(kShopBarLevel)), 3);
    for (uint32_t row = 0; row < 8; ++row) {
        for (uint32_t p = 0; p < 4; ++p) {
            EXPECT_EQ(peekLong(kBarScratch + 24 * row + 6 * p), 0xFFFFF000u);
            EXPECT_EQ(peekWord(kBarScratch + 24 * row + 6 * p + 4), 0);
        }
    }
    EXPECT_EQ(peekWord(kBarScratch + 192), 0xFFFF);  // copied whole, masked over 192 bytes
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].dest, kWorkScreen + 141 * 40 + 12);
    EXPECT_EQ(blits[0].shift, 0u);
    EXPECT_TRUE(blits[0].fill);
    EXPECT_EQ(blits[0].modulo, 18);

    // The cap bar: five planes, no fill; level 0 draws nothing but still copies.
    blits.clear();
    // The low byte is 0, so this is level 0 although the word is not.
    pokeWord(kP1Profile + kProfileMaxWeaponPower, 0x0200);
    // Cleared so that 0xFFFF below proves that the sheet was copied.
    pokeWord(kBarScratch, 0);
    setA(4, kP1Profile);
    call(entry::kDrawWeaponPowerCapBar);
    EXPECT_TRUE(blits.empty());
    EXPECT_EQ(peekWord(kBarRowY), 140);
    EXPECT_EQ(peekByte(var(kShopBarLevel)), 0);
    EXPECT_EQ(peekWord(kBarScratch), 0xFFFF);
    pokeWord(kP1Profile + kProfileMaxWeaponPower, 3);
    call(entry::kDrawWeaponPowerCapBar);
    EXPECT_EQ(peekLong(kBarScratch + 30 * 7 + 24), 0xFFFFF000u);  // plane 4 of the last row
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_FALSE(blits[0].fill);
    // Five planes: 30 bytes a line less the 6 read.
    EXPECT_EQ(blits[0].modulo, 24);
    EXPECT_EQ(blits[0].dest, kWorkScreen + 140 * 40 + 12);
}

}  // namespace
}  // namespace partytest
