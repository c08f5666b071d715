// The status panel update: number fields and their glyphs, the centre field's three modes, the
// bars through the blitter, the charge icons, the special icon, the down marker, the full refresh
// and the boss gauge of the final battle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/camera_panel_fixture.h"

namespace cameratest {
namespace {

using PanelUpdate = PanelTest;
using Digits = std::vector<uint32_t>;

// The lives word holds a count with a request in bit 15. The field shows the count less one as two
// digits, held at zero: 5 gives 04, 31 gives 30, and 0 gives 00 just as 1 does.
TEST_F(PanelUpdate, LivesShowTheReserveNotTheLifeInPlay) {
    struct Case {
        uint16_t lives;
        Digits shown;
    };
    const Case cases[] = {{0, {0, 0}}, {1, {0, 0}}, {5, {0, 4}}, {31, {3, 0}}, {11, {1, 0}}};
    for (const Case& c : cases) {
        blits_.clear();
        pokeWord(var(kPlayerLives), static_cast<uint16_t>(0x8000 | c.lives));
        call(entry::kDrawStatusPanel);
        EXPECT_EQ(digits(kLivesGlyphs, 0x50), c.shown) << c.lives;
        EXPECT_EQ(peekWord(var(kPlayerLives)), c.lives);
        // Two blits in total, because no other field has a request pending; the indices below can
        // therefore name the two life digits directly.
        ASSERT_EQ(blits_.size(), 2u);
        EXPECT_EQ(blits_[0].destination, kPanel + 2 * 48 + 4);  // x 40: word 2, shift 8
        EXPECT_EQ(blits_[0].shift, 8u);
        EXPECT_EQ(blits_[1].shift, 0u);  // advance 8: x 48
        EXPECT_EQ(blits_[1].destination, kPanel + 2 * 48 + 6);
        // A glyph of 0x50 bytes is 10 lines of 8 bytes, two bytes for each of four planes.
        EXPECT_EQ(blits_[0].lines, 10u);
    }
    // Without the request bit nothing is drawn.
    blits_.clear();
    // The last pass of the loop took bit 15 away, so a field once drawn stays untouched until the
    // bit is set again.
    call(entry::kDrawStatusPanel);
    EXPECT_TRUE(blits_.empty());
}

// The fixture gives these four globals unlike values, and its fake blitter expects the plane
// stride to be kPanelPlaneBytes during a blit. The stride is thus seen both switched for drawing
// and put back; the life request is there to cause a blit.
TEST_F(PanelUpdate, TheDisplayGlobalsComeBackAsTheyWere) {
    pokeWord(var(kPlayerLives), 0x8003);
    call(entry::kDrawStatusPanel);
    EXPECT_EQ(peekLong(var(kBitmapRowBytes)), 0x11u);
    EXPECT_EQ(peekLong(var(kTextBitmap)), 0x22u);
    EXPECT_EQ(peekLong(var(kDrawScreen)), 0x33u);
    EXPECT_EQ(peekLong(var(kPlayfieldPlaneStride)), 0x2130u);
}

TEST_F(PanelUpdate, ScoreShowsSixDigitsAndClearsItsRequest) {
    // Scores are longwords, so + 4 is player 2's. Bit 31 is the request and the rest the value:
    // 40705 comes out zero-padded to six digits, and the longword is left without bit 31.
    pokeLong(var(kPlayerScore + 4), 0x80000000u | 40705);
    call(entry::kDrawStatusPanel);
    EXPECT_EQ(digits(kScoreGlyphs, 0x40), (Digits{0, 4, 0, 7, 0, 5}));
    EXPECT_EQ(peekLong(var(kPlayerScore + 4)), 40705u);
    EXPECT_EQ(blits_[0].destination, kPanel + 14 * 48 + 30);  // player 2 at x 240
}

TEST_F(PanelUpdate, CentreFieldModes) {
    struct Case {
        uint8_t dirty;
        uint16_t track;
        uint8_t vblanks;
        uint16_t gate;
        Digits shown;  // empty: not drawn
    };
    // Bits 4 and 2 of kPanelDirty choose the mode and bit 1 asks for the drawing. 0x16 has both
    // mode bits and shows the gate distance, 0x06 lacks bit 4 and shows the music track, 0x12
    // lacks bit 2 and shows a 9 followed by the vblank count. One digit is left for that count: 9
    // shows as 99, but 12 as 90.
    const Case cases[] = {
        {0x16, 3, 2, 7, {0, 7}},        // gate distance
        {0x16, 3, 2, 0xFFFB, {0, 0}},   // a negative distance shows 00
        {0x16, 3, 2, 49, {4, 9}},
        {0x14, 3, 2, 7, {}},            // no request
        {0x06, 3, 2, 7, {0, 3}},        // music-track mode
        {0x12, 3, 2, 7, {9, 2}},        // frame-time mode
        {0x12, 3, 12, 7, {9, 0}},
        {0x12, 3, 9, 7, {9, 9}},
    };
    for (const Case& c : cases) {
        blits_.clear();
        pokeByte(var(kPanelDirty), c.dirty);
        pokeWord(var(kCurrentMusicTrack), c.track);
        pokeByte(var(kLastFrameVblanks), c.vblanks);
        pokeWord(var(kGateDistance), c.gate);
        call(entry::kDrawStatusPanel);
        EXPECT_EQ(digits(kCentreDigitGlyphs, 0x48), c.shown) << int{c.dirty} << " " << c.gate;
        if (!c.shown.empty()) {
            // Pixel 137 is 8 * 16 + 9, hence byte 16 and shift 9. The advance is 7 here, not 8, so
            // the second digit starts at 144 with shift 0.
            EXPECT_EQ(blits_[0].destination, kPanel + 6 * 48 + 16);  // x 137
            EXPECT_EQ(blits_[0].shift, 9u);
            EXPECT_EQ(blits_[1].shift, 0u);  // 144
            EXPECT_EQ(blits_[1].destination, kPanel + 6 * 48 + 18);
            EXPECT_EQ(blits_[0].lines, 9u);
        }
        // Bit 1 is consumed only in gate-distance mode.
        EXPECT_EQ(peekByte(var(kPanelDirty)), (c.dirty & 0x14) == 0x14 ? c.dirty & ~2 : c.dirty);
    }
}

TEST_F(PanelUpdate, FundsAreRedrawnWhileTheirBitStaysSet) {
    struct Case {
        uint32_t funds;
        Digits shown;
    };
    // The low word alone reaches the display: 0x00050007 shows 0007.
    const Case cases[] = {{1234, {1, 2, 3, 4}}, {995, {0, 9, 9, 5}}, {0x00050007, {0, 0, 0, 7}}};
    for (const Case& c : cases) {
        blits_.clear();
        // Bit 3 is the request for the funds. Drawing does not take it back, as the check after
        // the call shows, so a further call would draw them again.
        pokeByte(var(kPanelDirty), 0x1C);  // bit 1 clear: the centre field is left alone
        pokeLong(var(kPartyFunds), c.funds);
        call(entry::kDrawStatusPanel);
        EXPECT_EQ(digits(kFundsGlyphs, 0x40), c.shown) << c.funds;
        EXPECT_EQ(peekByte(var(kPanelDirty)), 0x1C);
    }
}

// Funds of 10000 and more overflow the four digits the way the number formatter writes them, and
// the low word is taken as signed.
TEST_F(PanelUpdate, FundsBeyondFourDigitsOverflowAsTheFormatterWritesThem) {
    pokeByte(var(kPanelDirty), 0x1C);
    pokeLong(var(kPartyFunds), 10000);
    call(entry::kDrawStatusPanel);
    // The leading digit is not held to 9: 10000 is ten thousands, so the first glyph number is 10
    // and the others are 0. The default limit of 16 in digits() is wide enough to see it.
    EXPECT_EQ(digits(kFundsGlyphs, 0x40), (Digits{10, 0, 0, 0}));

    // What the formatter makes of 40000 sign-extended.
    setD(0, 0xFFFF9C40u);
    // The expectation comes from the formatter itself: 40000 is 0x9C40, which as a signed word is
    // -25536. D0 carries the value and A0 the buffer that receives the text.
    Sim68k::A(0).value = static_cast<int32_t>(var(kDigitTextBuffer));
    pokeByte(var(kZeroPadFlag), 1);
    call(entry::kFormatDecimal4);
    Digits expected;
    for (uint32_t i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(peekByte(var(kDigitTextBuffer) + i) - '0'));
    // Rules out plain zeros, with which the comparison below would say nothing about the sign.
    ASSERT_NE(expected, (Digits{0, 0, 0, 0}));
    blits_.clear();
    pokeLong(var(kPartyFunds), 40000);
    call(entry::kDrawStatusPanel);
    // A text byte below '0' wraps to a large number in a uint8_t, so the search is widened to 256
    // glyph numbers.
    EXPECT_EQ(digits(kFundsGlyphs, 0x40, 256), expected);
}

TEST_F(PanelUpdate, BarsShowEnergyOverCapacity) {
    struct Case {
        uint8_t energy;
        uint16_t capacity;
        uint32_t energyPixels, capacityPixels;
    };
    // A pixel stands for two units and a bar stops at 49 pixels: 50 gives 25, 60 gives 30, while
    // 100 and 255 both give 49.
    const Case cases[] = {{50, 100, 25, 49}, {100, 100, 49, 49}, {0, 60, 0, 30}, {255, 255, 49, 49}};
    for (const Case& c : cases) {
        // The panel is refilled for each case because the pixels past the capacity must show the
        // art, and a longer bar from the case before would still be there.
        for (uint32_t i = 0; i < kPanelBytes; ++i) pokeByte(kPanel + i, kPanelFill);
        pokeWord(var(kPlayer1Profile + kProfileMaxEnergy), c.capacity);
        pokeByte(kPlayer1 + kEntityEnergy, c.energy);
        // Bit 0 of the refresh flags requests the bars, and drawing them takes it away.
        pokeByte(kPlayer1 + kEntityRefreshFlags, 0x01);
        call(entry::kDrawStatusPanel);
        EXPECT_EQ(peekByte(kPlayer1 + kEntityRefreshFlags), 0);
        for (uint32_t row = 9; row <= 15; ++row) {
            for (uint32_t x = 0; x < 64; ++x) {
                const bool inBar = row >= 10 && row < 15;
                // The bars leave plane 4 alone, so bit 4 of the art colour survives under them:
                // art colour 31 becomes 17 for energy or 25 for spare capacity, and art colour 0
                // becomes 1 or 9.
                const uint32_t want = !inBar                        ? artColour(48 + x)
                                      : x < c.energyPixels          ? (artColour(48 + x) & 16) | 1
                                      : x < c.capacityPixels        ? (artColour(48 + x) & 16) | 9
                                                                    : artColour(48 + x);
                ASSERT_EQ(colour(48 + x, row), want) << int{c.energy} << " row " << row << " x " << x;
            }
        }
    }
}

TEST_F(PanelUpdate, ACapacityRedrawTurnsLostEnergyBackToCapacityColour) {
    pokeWord(var(kPlayer1Profile + kProfileMaxEnergy), 100);
    pokeByte(kPlayer1 + kEntityEnergy, 100);
    pokeByte(kPlayer1 + kEntityRefreshFlags, 0x01);
    call(entry::kDrawStatusPanel);
    // There is no refill before this second draw, so the new bar goes straight over the old one.
    // Energy 20 is 10 pixels, and pixels 10 to 48 must turn from colour 1 to 9.
    pokeByte(kPlayer1 + kEntityEnergy, 20);
    pokeByte(kPlayer1 + kEntityRefreshFlags, 0x01);
    call(entry::kDrawStatusPanel);
    for (uint32_t x = 0; x < 49; ++x) EXPECT_EQ(colour(48 + x, 12) & 15, x < 10 ? 1u : 9u) << x;
}

TEST_F(PanelUpdate, AnInsetBarStartsEightPixelsInAndGivesItsPatternBack) {
    for (uint32_t p = 0; p < 4; ++p) {
        for (uint32_t row = 0; row < 24; ++row) {
            for (uint32_t b = 0; b < 48; ++b) pokeByte(kPanel + p * kPanelPlaneBytes + row * 48 + b, 0);
        }
    }
    // The descriptor word at + 0x12, which the fixture sets to 0, turns on the inset.
    pokeWord(kPlayer1PanelDescriptor + 0x12, 0x0001);
    pokeWord(var(kPlayer1Profile + kProfileMaxEnergy), 100);
    pokeByte(kPlayer1 + kEntityEnergy, 50);
    pokeByte(kPlayer1 + kEntityRefreshFlags, 0x01);
    call(entry::kDrawStatusPanel);
    for (uint32_t x = 0; x < 64; ++x) {
        // The lengths 25 and 49 move 8 pixels to the right: colour 1 runs from 8 to 32 and colour
        // 9 from 33 to 56. The first 8 pixels keep the zeros written above.
        const uint32_t want = x < 8 ? 0 : x < 33 ? 1 : x < 57 ? 9 : 0;
        EXPECT_EQ(colour(48 + x, 11) & 15, want) << x;
    }
    // A table entry is 8 bytes with as many leading one bits as its index: entry 57 is 32 ones and
    // then 25 more, FFFFFFFF FFFFFF80. If the blank first 8 pixels of an inset bar stayed behind
    // in the table, later bars using the entry would lack them too.
    EXPECT_EQ(peekLong(kBarPatterns + 8 * 33), 0xFFFFFFFFu);  // pattern 25 + 8 intact
    EXPECT_EQ(peekLong(kBarPatterns + 8 * 57), 0xFFFFFFFFu);
    EXPECT_EQ(peekLong(kBarPatterns + 8 * 57 + 4), 0xFFFFFF80u);
}

TEST_F(PanelUpdate, ChargeIconsEmptyAboveFull) {
    struct Case {
        uint8_t charges;
        int full;
    };
    // Bit 1 of the refresh flags redraws the whole column of six. Full icons gather at the bottom:
    // with 2 charges, icons 0 to 3 are empty and 4 and 5 are full.
    for (const Case c : {Case{0, 0}, Case{6, 6}, Case{2, 2}}) {
        blits_.clear();
        pokeByte(kPlayer1 + kEntitySpecialCharges, c.charges);
        pokeByte(kPlayer1 + kEntityRefreshFlags, 0x02);
        call(entry::kDrawStatusPanel);
        ASSERT_EQ(blits_.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(blits_[i].graphics, i < 6 - c.full ? kEmptyChargeIcon : kFullChargeIcon) << i;
            // The step of 0x90 bytes is three rows of 48, which leaves one row free between icons
            // two lines high. Byte 2 with shift 4 is pixel 20.
            EXPECT_EQ(blits_[i].destination, kPanel + 2 + 0x90 * static_cast<uint32_t>(i));
            EXPECT_EQ(blits_[i].lines, 2u);
            EXPECT_EQ(blits_[i].shift, 4u);
        }
    }
}

TEST_F(PanelUpdate, SpecialIconShowsTimersOverTheSelectedSpecial) {
    struct Case {
        uint16_t boost, shield;
        uint32_t icon;
    };
    // A timer at 0xFFFF is idle, while 0 still counts as running. The invulnerability timer wins
    // with icon 8, then the boost timer gives 9; with both idle the low byte of the selected
    // special is taken, 5 out of 0x0105.
    const Case cases[] = {{0xFFFF, 0xFFFF, 0x0105}, {10, 0xFFFF, 9}, {0xFFFF, 0, 8}, {10, 3, 8}};
    for (const Case& c : cases) {
        pokeWord(var(kPlayer2Profile + kProfileSelectedSpecial), 0x0105);
        pokeWord(var(kBoostTimer), c.boost);
        pokeWord(var(kInvulnerabilityTimer), c.shield);
        pokeByte(kPlayer2 + kEntityRefreshFlags, 0x08);
        call(entry::kDrawStatusPanel);
        ASSERT_FALSE(callsOf(entry::kDrawPanelIcons).empty());
        const vxtest::RecordedCall& icons = callsOf(entry::kDrawPanelIcons).back();
        EXPECT_EQ(icons.d[0], c.icon & 0xFF);
        // Offsets and shifts come from the descriptor words at + 0x26 to + 0x2C; player 2's
        // offsets are 0x30 larger than player 1's.
        EXPECT_EQ(icons.d[1] & 0xFFFF, 30u + 0x30);
        EXPECT_EQ(icons.d[5] & 0xFFFF, 3u);
        EXPECT_EQ(icons.d[3] & 0xFFFF, 60u + 0x30);
        EXPECT_EQ(icons.d[4] & 0xFFFF, 5u);
        EXPECT_EQ(peekByte(kPlayer2 + kEntityRefreshFlags), 0);
    }
}

TEST_F(PanelUpdate, TheBlinkIsTakenOnlyInFramesWithBitOneOfTheCount) {
    for (const uint8_t frame : {uint8_t{0x02}, uint8_t{0x05}}) {
        pokeByte(var(kFrameCount + 1), frame);
        // Bit 3 asks for the icon and bit 4 for its alternate form. Frame 2 uses up both and
        // passes 1 in D2; frame 5, binary 101, passes 0 and leaves bit 4 waiting for a later
        // frame.
        pokeByte(kPlayer1 + kEntityRefreshFlags, 0x18);
        call(entry::kDrawStatusPanel);
        const bool alternate = (frame & 2) != 0;
        ASSERT_FALSE(callsOf(entry::kDrawPanelIcons).empty());
        EXPECT_EQ(callsOf(entry::kDrawPanelIcons).back().d[2], alternate ? 1u : 0u);
        EXPECT_EQ(peekByte(kPlayer1 + kEntityRefreshFlags), alternate ? 0 : 0x10);
    }
    // Bit 4 alone draws nothing.
    const size_t before = callsOf(entry::kDrawPanelIcons).size();
    // Frame 2 would allow the alternate form, so it is the missing bit 3 that prevents the
    // drawing.
    pokeByte(var(kFrameCount + 1), 0x02);
    pokeByte(kPlayer1 + kEntityRefreshFlags, 0x10);
    call(entry::kDrawStatusPanel);
    EXPECT_EQ(callsOf(entry::kDrawPanelIcons).size(), before);
}

TEST_F(PanelUpdate, TheDownMarkerCoversAPlayersAreaInTheFifthPlane) {
    // Zeroed first, so that a set bit can come from the marker alone.
    for (uint32_t i = 0; i < kPanelPlaneBytes; ++i) pokeByte(kPanel + kMarkerPlane + i, 0);
    pokeByte(kPlayer2 + kEntityRefreshFlags, 0x20);
    call(entry::kDrawStatusPanel);
    EXPECT_EQ(peekByte(kPlayer2 + kEntityRefreshFlags), 0);
    for (uint32_t row : {0u, 23u}) {
        for (uint32_t x = 0; x < 384; ++x) {
            ASSERT_EQ(panelBit(4, x, row), x >= 200 && x < 320) << x;
        }
    }
    // A left-side marker covers pixels 0-119.
    pokeByte(kPlayer1 + kEntityRefreshFlags, 0x20);
    call(entry::kDrawStatusPanel);
    // The check stops at 200 because player 2's marker is still in the plane.
    for (uint32_t x = 0; x < 200; ++x) ASSERT_EQ(panelBit(4, x, 12), x < 120) << x;
}

TEST_F(PanelUpdate, AFullRefreshTakesTwoCallsAndClearsTheMarker) {
    for (uint32_t i = 0; i < kPanelPlaneBytes; ++i) pokeByte(kPanel + kMarkerPlane + i, 0xFF);
    // 0x4F is the full-refresh bit 6 plus bits 0 to 3. Lives and score are stored below without
    // their request bits, so their digits appear because the refresh sets those requests itself.
    pokeByte(kPlayer1 + kEntityRefreshFlags, 0x4F);
    pokeWord(var(kPlayerLives), 3);
    pokeLong(var(kPlayerScore), 120);
    pokeByte(kPlayer1 + kEntitySpecialCharges, 1);
    pokeWord(var(kPlayer1Profile + kProfileMaxEnergy), 100);
    pokeByte(kPlayer1 + kEntityEnergy, 100);
    call(entry::kDrawStatusPanel);
    EXPECT_EQ(peekByte(kPlayer1 + kEntityRefreshFlags), 0x04);  // bit 2 is not the panel's
    EXPECT_EQ(digits(kLivesGlyphs, 0x50), (Digits{0, 2}));
    EXPECT_EQ(digits(kScoreGlyphs, 0x40), (Digits{0, 0, 0, 1, 2, 0}));
    EXPECT_EQ(callsOf(entry::kDrawPanelIcons).size(), 1u);
    EXPECT_EQ(peekWord(var(kPlayerLives)), 3u);
    EXPECT_EQ(peekLong(var(kPlayerScore)), 120u);
    for (uint32_t x = 0; x < 200; ++x) ASSERT_EQ(panelBit(4, x, 5), x >= 120) << x;
    EXPECT_EQ(colour(48, 12) & 15, 1u);

    // The first call alone: -1, only the marker cleared and the two requests set.
    pokeByte(kPlayer1 + kEntityRefreshFlags, 0x4F);
    // The routine takes the descriptor in A4 and the player in A6. Bit 6 is dropped, 0x4F to 0x0F,
    // while lives 3 becomes 0x8003 and score 120 becomes 0x80000078. The fields are drawn when it
    // is called again.
    Sim68k::A(4).value = static_cast<int32_t>(kPlayer1PanelDescriptor);
    Sim68k::A(6).value = static_cast<int32_t>(kPlayer1);
    call(entry::kUpdatePlayerPanel);
    EXPECT_EQ(d(0) & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(peekByte(kPlayer1 + kEntityRefreshFlags), 0x0F);
    EXPECT_EQ(peekWord(var(kPlayerLives)), 0x8003u);
    EXPECT_EQ(peekLong(var(kPlayerScore)), 0x80000078u);
}

TEST_F(PanelUpdate, TheFinalBattleDrawsTheGaugeInsteadOfTheCentreFields) {
    fakeRoutine(entry::kDrawBossGauges);
    constexpr uint32_t kBoss = A5 + 0x5511;
    pokeLong(var(kBossEntityPtr), kBoss);
    pokeWord(var(kBossEnergyMax), 250);
    pokeByte(kBoss + kEntityEnergy, 91);
    pokeByte(var(kFinalBattleFlag), 0xFF);
    // 0x1E holds requests for both the centre field and the funds; the final battle neither serves
    // nor clears them.
    pokeByte(var(kPanelDirty), 0x1E);
    for (const uint8_t phase : {uint8_t{0}, uint8_t{1}}) {
        blits_.clear();
        pokeByte(kBoss + kEntityDrawFlags, phase);
        call(entry::kDrawStatusPanel);
        EXPECT_TRUE(blits_.empty());
        ASSERT_FALSE(callsOf(entry::kDrawBossGauges).empty());
        const vxtest::RecordedCall& gauge = callsOf(entry::kDrawBossGauges).back();
        // Maximum and current energy are divided by 2 in phase 0 and by 3 in phase 1, rounded
        // down: 250 gives 125 or 83, 91 gives 45 or 30. Lengths over 64 are passed on as they are,
        // since the gauge routine does the limiting.
        EXPECT_EQ(gauge.d[6] & 0xFFFF, phase ? 83u : 125u);
        EXPECT_EQ(gauge.d[7] & 0xFFFF, phase ? 30u : 45u);
    }
    EXPECT_EQ(callsOf(entry::kDrawBossGauges).size(), 2u);
    EXPECT_EQ(peekByte(var(kPanelDirty)), 0x1E);
}

}  // namespace
}  // namespace cameratest
