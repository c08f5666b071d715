// The vertical-blank handler's four entries and their shared tail.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/game/display_fixture.h"

namespace displaytest {
namespace {

using Sim68k::A;
using Sim68k::D;
using Colours = std::vector<std::array<uint8_t, 3>>;

// Starts each test with no screen flash, no fire button held and two vertical blanks per flip.
// Tests either submit a screen and run one of the four handler entries, or seed the palette, clock
// or input state and run it, then read back the copper list words and variables that the entry
// wrote. takeFlip combines submission and vertical blank for tests that only care about the
// in-game result.
class Vblank : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        pokeByte(at(kDisplayStartLine), 0x38);
        // 0xFF means that no flash is running. Other values count down and would change the
        // colours that the entry converts.
        pokeByte(at(kScreenFlashTimer), 0xFF);
        pokeWord(at(kFramesPerFlip), 2);
        pokeByte(at(kSecondPlayerInput), 1);
        pokeByte(kCiaA, 0xFF);  // no fire held
    }

    // Submits a screen to the in-game entry as flipScreens would.
    void submit(uint32_t screen, uint8_t scrollX, uint16_t rowOffset, uint16_t splitWord) {
        pokeLong(at(kDisplayScreen), screen);
        pokeByte(at(kFlipScrollX), scrollX);
        pokeWord(at(kLatchedRowOffset), rowOffset);
        pokeWord(at(kLatchedSplitLine), splitWord);
        // The request goes last because it is what tells the entry that the screen and scroll
        // values are ready.
        pokeByte(at(kFlipRequest), 0xFF);
    }
    // One in-game vertical blank that takes the submitted screen.
    void takeFlip(uint32_t screen, uint8_t scrollX = 0, uint16_t rowOffset = 0, uint16_t splitWord = 0) {
        submit(screen, scrollX, rowOffset, splitWord);
        // The entry counts this vertical blank first, so 1 becomes 2, which matches the two
        // vertical blanks per flip, and the screen is taken at once.
        pokeByte(at(kVblanksSinceFlip), 1);
        runVblank(entry::kVblankGame);
    }
    uint32_t pointerAt(uint32_t pair) const {
        // Puts together the address that the copper moves hold in two halves: the high word at +2,
        // the low word at +6.
        return (uint32_t{peekWord(pair + 2)} << 16) | peekWord(pair + 6);
    }
};

TEST_F(Vblank, ScrollWordOfTheDisplayedFineScroll) {
    struct Case {
        uint8_t scrollX;
        uint16_t word;
    };
    // The hardware delay is 64 minus the scroll, and 0 for scroll 0. Its low four bits go to both
    // low nibbles and its upper two to bits 15-14 and 11-10. Scroll 15 gives 49, binary 110001, so
    // 0xCC11. Scroll 63 gives 1, so 0x0011.
    const Case cases[] = {{0, 0x0000}, {1, 0xCCFF}, {15, 0xCC11}, {16, 0xCC00}, {63, 0x0011}};
    for (const Case& c : cases) {
        takeFlip(0x120000, c.scrollX);
        EXPECT_EQ(peekByte(at(kDisplayedScrollX)), c.scrollX);
        EXPECT_EQ(peekWord(kGameScrollMoves + 0xA), c.word) << int{c.scrollX};
        EXPECT_EQ(peekWord(kGameScrollMoves + 2), 0);
        EXPECT_EQ(peekWord(kGameScrollMoves + 6), 0);
        EXPECT_EQ(peekWord(kGameScrollMoves + 0xE), 0x38);
    }
}

TEST_F(Vblank, WrapLineAndModulosFollowTheSplitLine) {
    struct Case {
        uint8_t startLine;
        uint16_t splitWord;
        uint16_t modulo;
        uint8_t firstWait;
    };
    // The first wait is the start line plus the split word's high byte, minus 2: 0x38 + 0x30 - 2 =
    // 0x66. With 0xF0 the sum is 0x126 and 0x26 remains. The modulo 0xDF00 is -0x2100, one plane
    // of 0x2130 bytes less a row of 0x30, which takes the fetch back to the top of the plane. A
    // split of 0 needs no wrap and gets modulo 0.
    const Case cases[] = {
        {0x38, 0x0000, 0x0000, 0x36},
        {0x28, 0x0000, 0x0000, 0x26},
        {0x38, 0x3000, 0xDF00, 0x66},
        {0x38, 0xF000, 0xDF00, 0x26},  // the 8-bit sum wraps
    };
    for (const Case& c : cases) {
        pokeByte(at(kDisplayStartLine), c.startLine);
        // Junk in the restore moves shows that the entry writes the zeros itself on each flip.
        pokeWord(kGameRestoreModulos + 2, 0x5555);
        pokeWord(kGameRestoreModulos + 6, 0x5555);
        takeFlip(0x120000, 0, 0, c.splitWord);
        EXPECT_EQ(peekWord(kGameWrapModulos + 2), c.modulo);
        EXPECT_EQ(peekWord(kGameWrapModulos + 6), c.modulo);
        EXPECT_EQ(peekByte(kGameWrapWait), c.firstWait);
        // The restoring wait comes one line after the wrap, so the large negative modulo applies
        // once and not to the rows below.
        EXPECT_EQ(peekByte(kGameRestoreWait), static_cast<uint8_t>(c.firstWait + 1));
        EXPECT_EQ(peekWord(kGameRestoreModulos + 2), 0);
        EXPECT_EQ(peekWord(kGameRestoreModulos + 6), 0);
    }
}

TEST_F(Vblank, PlanePointersStartAtTheDisplayedRowAlignedDown) {
    struct Case {
        uint16_t rowOffset;
        uint32_t base;
    };
    // The base is the screen plus the sign-extended offset with its low three bits cleared. 0x0037
    // becomes 0x30, and 0xFFF8 counts as -8, which lands below the screen address.
    const Case cases[] = {
        {0x0030, 0x120030},
        {0x0037, 0x120030},  // differs only in the low three bits
        {0x20D0, 0x1220D0},
        {0xFFF8, 0x11FFF8},  // the word is sign-extended
    };
    const uint32_t panel = 0x160000;
    pokeLong(at(kPanelScreen), panel);
    for (const Case& c : cases) {
        takeFlip(0x120000, 0, c.rowOffset);
        // The displayed offset keeps its low three bits; only the pointers are aligned.
        EXPECT_EQ(peekWord(at(kDisplayedRowOffset)), c.rowOffset);
        for (uint32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(pointerAt(kGamePlanePointers + 8 * k), c.base + k * 0x2130) << k;
        }
    }
    for (uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(pointerAt(kPanelPlanePointers + 8 * k), panel + k * 0x480) << k;
    }
    EXPECT_EQ(peekLong(kCustom + kCop1lcOffset), kGameCopperList);
    // A write to COPJMP1 restarts the copper from the list just set, so the list address has to be
    // written before it.
    EXPECT_EQ(peekWord(kCustom + kCopjmp1Offset), 1);
    // Bit 15 makes this a set operation: it turns on the DMA master bit, 0x0200, and copper DMA,
    // 0x0080, and leaves other channels alone.
    EXPECT_EQ(peekWord(kDmacon), 0x8280);
    // Clears the three level 3 requests: copper, vertical blank and blitter.
    EXPECT_EQ(peekWord(kIntreq), 0x0070);
}

TEST_F(Vblank, InGameFlipsAreTakenOncePerTwoVerticalBlanks) {
    // vblanksSinceFlip has wrapped to 0: the flip waits until the count reaches 2 again.
    pokeByte(at(kVblanksSinceFlip), 0);
    pokeLong(at(kDisplayedScreen), 0x110000);
    submit(0x120000, 0, 0, 0);
    // The count goes from 0 to 1, short of 2, so the screen, the request and the service all stay
    // untouched.
    runVblank(entry::kVblankGame);
    EXPECT_EQ(peekLong(at(kDisplayedScreen)), 0x110000u);
    EXPECT_EQ(peekByte(at(kFlipRequest)), 0xFF);
    EXPECT_EQ(peekByte(at(kVblanksSinceFlip)), 1);
    EXPECT_TRUE(serviceCalls(kSvcScrollDelta).empty());

    // The count reaches 2, so the flip is taken, the count starts again at 0 and the 2 is kept as
    // the length of the last frame.
    runVblank(entry::kVblankGame);
    EXPECT_EQ(peekLong(at(kDisplayedScreen)), 0x120000u);
    EXPECT_EQ(peekByte(at(kFlipRequest)), 0);
    EXPECT_EQ(peekByte(at(kVblanksSinceFlip)), 0);
    EXPECT_EQ(peekByte(at(kLastFrameVblanks)), 2);
    EXPECT_EQ(serviceCalls(kSvcScrollDelta).size(), 1u);

    // A late frame is taken at the first vertical blank after its submission.
    pokeByte(at(kVblanksSinceFlip), 4);
    submit(0x130000, 0, 0, 0);
    runVblank(entry::kVblankGame);
    EXPECT_EQ(peekLong(at(kDisplayedScreen)), 0x130000u);
    EXPECT_EQ(peekByte(at(kLastFrameVblanks)), 5);
}

TEST_F(Vblank, EveryEntryKeepsTheInterruptedRegisters) {
    // Overwrites A4 so that the entry has to restore it even on the path that takes a flip.
    fakeHostService(kSvcScrollDelta, [] { Sim68k::A(4).value = 0x4444; });
    pokeByte(at(kClockRunning), 1);
    for (uint32_t handler : {entry::kVblankGame, entry::kVblankTwoPlane, entry::kVblankDeepPicture,
                             entry::kVblankPicture}) {
        submit(0x120000, 3, 0x60, 0x2000);
        // Well past two vertical blanks, so the in-game entry takes the flip and the comparison
        // covers its longer path.
        pokeByte(at(kVblanksSinceFlip), 5);
        fillRegisters();
        A(5).value = 0x00C05000;
        const Registers before = registers();
        runVblank(handler);
        EXPECT_EQ(registers(), before) << std::hex << handler;
    }
}

TEST_F(Vblank, WithoutTheVerticalBlankRequestOnlyTheAcknowledgementHappens) {
    for (uint32_t handler : {entry::kVblankGame, entry::kVblankPicture}) {
        submit(0x120000, 3, 0, 0);
        // A flip is due by the count, so the missing request bit is the only thing that holds it
        // back.
        pokeByte(at(kVblanksSinceFlip), 5);
        pokeWord(kIntreq, 0);
        // Only bit 3, a level 2 source, is pending. The entries test the vertical-blank bit,
        // 0x0020, before they do anything but acknowledge.
        pokeWord(kIntreqr, 0x0008);
        fillRegisters();
        const Registers before = registers();
        call(handler);
        EXPECT_EQ(peekWord(kIntreq), 0x0070);
        EXPECT_EQ(peekLong(at(kVblankCount)), 0u);
        EXPECT_EQ(peekByte(at(kVblankToggle)), 0);
        EXPECT_EQ(peekByte(at(kVblanksSinceFlip)), 5);
        EXPECT_EQ(peekByte(at(kFlipRequest)), 0xFF);
        EXPECT_EQ(peekLong(kCustom + kCop1lcOffset), 0u);
        EXPECT_EQ(registers(), before);
    }
}

TEST_F(Vblank, ScreenFlashShowsPaletteEightOnOddCounts) {
    // Palette 8 is red, the current palette blue; colour 0's high-nibble word tells them apart.
    pokeLong(kPaletteSlotTable + 4 * 8, 0x150000);
    pokeColourTable(0x150000, {{0xFF, 0x00, 0x00}});
    pokeColourTable(0x150100, {{0x00, 0x00, 0xFF}});
    pokeLong(at(kCurrentPalette), 0x150100);
    pokeWord(at(kPaletteBrightness), 256);
    pokeByte(at(kScreenFlashTimer), 15);
    const uint32_t colour0 = kGameColours + 4 + 2;
    std::vector<int> flashCounts;
    for (int frame = 0; frame < 16; ++frame) {
        // Reset before each frame, so a flash frame that writes the panel colours is noticed.
        pokeWord(kPanelColourWords, 0x0ABC);
        runVblank(entry::kVblankGame);
        const bool flash = peekWord(colour0) == 0x0F00;
        if (flash) {
            flashCounts.push_back(peekByte(at(kScreenFlashTimer)));
            EXPECT_EQ(peekWord(kPanelColourWords), 0x0ABC) << "the panel keeps its colours";
        } else {
            EXPECT_EQ(peekWord(colour0), 0x000F);
        }
    }
    // The timer is reduced before it is tested. The first frame makes 15 into 14 and shows no
    // flash, the second makes 13 and does. The last step from 0 to 0xFF is odd as well, which
    // makes eight flashes in 16 frames.
    EXPECT_EQ(flashCounts, (std::vector<int>{13, 11, 9, 7, 5, 3, 1, 0xFF}));
    // 0xFF is now the resting state, so one more vertical blank neither counts nor flashes,
    // although the value is odd.
    runVblank(entry::kVblankGame);
    EXPECT_EQ(peekByte(at(kScreenFlashTimer)), 0xFF);
    EXPECT_EQ(peekWord(colour0), 0x000F);
}

TEST_F(Vblank, FadeStepOnAFlashFrameCopiesTheFlashColoursToThePanel) {
    Colours flash(64, {0x00, 0x00, 0x00});
    // Colour 32 is the first one the panel shows, so it alone tells which palette reached the
    // panel.
    flash[32] = {0xFF, 0x00, 0x00};
    Colours current(64, {0x00, 0x00, 0x00});
    current[32] = {0x00, 0x00, 0xFF};
    pokeLong(kPaletteSlotTable + 4 * 8, 0x150000);
    pokeColourTable(0x150000, flash);
    pokeColourTable(0x150200, current);
    pokeLong(at(kCurrentPalette), 0x150200);
    pokeWord(at(kPaletteBrightness), 256);
    // Rate 0xFF makes a fade step at each vertical blank, so this one frame holds both a flash and
    // a step.
    pokeByte(at(kFadeRate), 0xFF);
    pokeWord(at(kPaletteFadeOut), 18);
    pokeByte(at(kScreenFlashTimer), 0);  // the decrement gives 0xFF: a flash frame

    runVblank(entry::kVblankGame);
    EXPECT_EQ(peekWord(kPanelColourWords), 0x0F00) << "flash colour 32, converted before the step";
    // The colours are converted before the brightness drops from 256 to 240, so the new level only
    // shows one vertical blank later.
    EXPECT_EQ(peekWord(at(kPaletteBrightness)), 240);

    runVblank(entry::kVblankGame);
    // The timer is now at rest, so the current palette is used: 0xFF * 240 / 256 is 0xEF, split
    // into high nibble E here and low nibble F in the word at +0x84.
    EXPECT_EQ(peekWord(kPanelColourWords), 0x000E) << "the panel's own colour at the new brightness";
    EXPECT_EQ(peekWord(kPanelColourWords + 0x84), 0x000F);
}

TEST_F(Vblank, GameClockRunsOnlyWhileClockRunning) {
    struct Case {
        uint8_t running;
        uint8_t charge1, charge2, frame;
        uint8_t expected1, expected2, expectedFrame;
    };
    // With the clock off, all three values stand still. With it on, a charge below 0x80 rises by
    // one, 0x80 is the ceiling and 0xFF is left alone. The frame number runs from 0 to 49, so 49
    // goes back to 0.
    const Case cases[] = {
        {0, 0x00, 0x10, 7, 0x00, 0x10, 7},
        {1, 0x00, 0x7F, 7, 0x01, 0x80, 8},  // counts up to 0x80
        {1, 0x80, 0xFF, 49, 0x80, 0xFF, 0},  // stops at 0x80; idle stays; the second wraps
    };
    for (const Case& c : cases) {
        pokeByte(at(kClockRunning), c.running);
        pokeByte(at(kPlayer1Entity + kEntitySpecialChargeTime), c.charge1);
        pokeByte(at(kPlayer2Entity + kEntitySpecialChargeTime), c.charge2);
        pokeByte(at(kClockFrame), c.frame);
        runVblank(entry::kVblankGame);
        EXPECT_EQ(peekByte(at(kPlayer1Entity + kEntitySpecialChargeTime)), c.expected1);
        EXPECT_EQ(peekByte(at(kPlayer2Entity + kEntitySpecialChargeTime)), c.expected2);
        EXPECT_EQ(peekByte(at(kClockFrame)), c.expectedFrame);
    }
}

// A fade-in from black: each step raises the brightness by 16.
TEST_F(Vblank, FadeRateSetsThePaceOfTheFades) {
    struct Case {
        uint8_t rate;
        uint32_t countPhase;
        uint8_t togglePhase;
        int steps;
    };
    // Rate 0xFF steps at each vertical blank, 0x00 at every second and 0x01 at every fourth, so 16
    // of them give 16, 8 and 4 steps. The different starting phases must not alter the total, only
    // the moment of the steps.
    const Case cases[] = {
        {0xFF, 0, 0, 16}, {0x00, 0, 0, 8}, {0x00, 0, 1, 8},
        {0x01, 0, 0, 4},  {0x01, 1, 0, 4}, {0x01, 2, 1, 4}, {0x01, 3, 1, 4},
    };
    for (const Case& c : cases) {
        pokeByte(at(kFadeRate), c.rate);
        pokeLong(at(kVblankCount), c.countPhase);
        pokeByte(at(kVblankToggle), c.togglePhase);
        pokeWord(at(kPaletteBrightness), 0);
        pokeWord(at(kPaletteFadeIn), 16);
        for (int frame = 0; frame < 16; ++frame) runVblank(entry::kVblankPicture);
        // Sixteen steps of 16 reach 256, the full brightness that other tests set directly.
        EXPECT_EQ(peekWord(at(kPaletteBrightness)), 16 * c.steps)
            << "rate " << int{c.rate} << " phase " << c.countPhase << "/" << int{c.togglePhase};
        EXPECT_EQ(peekLong(at(kVblankCount)), c.countPhase + 16);
        EXPECT_EQ(peekByte(at(kVblankToggle)), c.togglePhase) << "16 inversions";
    }
}

TEST_F(Vblank, PictureEntriesTakeTheScreenAtEveryVerticalBlank) {
    struct Case {
        uint32_t handler;
        uint32_t pointers;
        uint32_t planes;
        uint32_t stride;
        uint32_t copperList;
        // The two-plane entry shows the submitted screen but leaves the displayed fine scroll
        // alone.
        bool takesScroll;
    };
    const Case cases[] = {
        {entry::kVblankPicture, kPicturePlanePointers, 5, 0x1F40, kPictureCopperList, true},
        {entry::kVblankDeepPicture, kDeepPicturePlanePointers, 8, 0x1F40, kDeepPictureCopperList, true},
        {entry::kVblankTwoPlane, kTwoPlanePlanePointers, 2, 0x9C40, kTwoPlaneCopperList, false},
    };
    for (const Case& c : cases) {
        pokeByte(at(kDisplayedScrollX), 9);
        // A count of 0 would hold back the in-game entry. These entries do not consult it, so the
        // flip is still taken.
        pokeByte(at(kVblanksSinceFlip), 0);
        submit(0x121000, 21, 0, 0);
        runVblank(c.handler);
        EXPECT_EQ(peekLong(at(kDisplayedScreen)), 0x121000u);
        EXPECT_EQ(peekByte(at(kFlipRequest)), 0);
        EXPECT_EQ(peekByte(at(kVblanksSinceFlip)), 0) << "no divider";
        EXPECT_EQ(peekByte(at(kDisplayedScrollX)), c.takesScroll ? 21 : 9);
        for (uint32_t k = 0; k < c.planes; ++k) {
            EXPECT_EQ(pointerAt(c.pointers + 8 * k), 0x121000 + k * c.stride) << k;
        }
        EXPECT_EQ(peekLong(kCustom + kCop1lcOffset), c.copperList);
        EXPECT_EQ(peekWord(kDmacon), 0x8280);
    }
    // Only the in-game entry reports a taken flip to the scroll service.
    EXPECT_TRUE(serviceCalls(kSvcScrollDelta).empty());
}

TEST_F(Vblank, TwoPlaneEntryConvertsNoColours) {
    pokeColourTable(0x150100, {{0x12, 0x34, 0x56}});
    pokeLong(at(kCurrentPalette), 0x150100);
    pokeWord(at(kPaletteBrightness), 256);
    runVblank(entry::kVblankTwoPlane);
    // The address of the last converted palette stays 0 when no conversion took place. The picture
    // entry, run with the same settings, then fills it in.
    EXPECT_EQ(peekLong(at(kConvertedPalette)), 0u);
    runVblank(entry::kVblankPicture);
    EXPECT_EQ(peekLong(at(kConvertedPalette)), 0x150100u);
    // The high nibbles of 0x12, 0x34 and 0x56 form the word 0x135.
    EXPECT_EQ(peekWord(kPictureColours + 6), 0x135);
}

TEST_F(Vblank, TailReadsTheJoysticks) {
    // Bits 1 and 0 are both set. On this port bit 1 means right, and down is the XOR of the two,
    // which is 0 here, so the result is right alone, 0x08.
    pokeWord(kCustom + kJoy1datOffset, 0x0003);
    runVblank(entry::kVblankPicture);
    EXPECT_EQ(peekByte(at(kJoystickPort1)), 0x08);
    EXPECT_EQ(peekByte(at(kMenuInput)), 0x08);
}

TEST_F(Vblank, TheHookRunsTheInstalledEntryOncePerVerticalBlank) {
    pokeLong(kLevel3Vector, entry::kVblankPicture);
    vblankEvery(5000);  // far apart, so no vertical blank comes between a change and a sample
    D(0).value = 9;     // ten toggles
    call(entry::kWaitFrames);
    // The wait for n = 9 ends after ten toggles. An equal count of ten shows that the entry ran
    // once for each vertical blank, neither skipped nor repeated.
    EXPECT_EQ(peekLong(at(kVblankCount)), 10u);
    // The picture copper list shows that the entry was reached through the vector, as the test
    // does not call it directly.
    EXPECT_EQ(peekLong(kCustom + kCop1lcOffset), kPictureCopperList);
}

}  // namespace
}  // namespace displaytest
