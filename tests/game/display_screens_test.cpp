// Hardware reset, screen memory, display modes, picture flips and the playfield flip.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/display_fixture.h"

namespace displaytest {
namespace {

using Sim68k::A;
using Sim68k::D;

// Fakes the scroll reset and the audio tick, so a test can run the display routines without them.
// Tests seed memory, chip registers or CPU registers, run a routine through call and compare what
// it left behind. Those that need real screen addresses must call allocate before buffer, since
// buffer reads the table that the allocation writes.
class DisplayScreens : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        fakeRoutine(entry::kResetScrollState);
        fakeRoutine(entry::kAudioTick);
    }

    // The buffers allocateScreens lays out from the boot's heap base.
    void allocate(uint32_t heapBase = 0x1071FA) {
        // The heap base is an input in memory, not an argument, so it has to be in place before
        // the routine starts.
        pokeLong(at(kHeapBase), heapBase);
        call(entry::kAllocateScreens);
    }
    uint32_t buffer(int i) const { return peekLong(at(kScreenBuffers + 4 * i)); }
};

TEST_F(DisplayScreens, ResetHardwareQuietsTheChips) {
    for (uint32_t k = 0; k < 8; ++k) {
        // Position and control words get different values, so the checks can tell a cleared
        // register from one left alone. Only the position word is expected to become 0.
        pokeWord(kCustom + 0x140 + 8 * k, 0xFFFF);
        pokeWord(kCustom + 0x142 + 8 * k, 0x1234);
    }
    // Seeds 33 words, one more than the 32 colour registers, so a clearing loop that runs one step
    // too far wipes the last word and is caught.
    for (uint32_t c = 0; c < 33; ++c) pokeWord(kCustom + 0x180 + 2 * c, 0x0FFF);
    pokeWord(Sim68k::kDmaconr, 0x03FF);
    pokeWord(Sim68k::kIntenar, 0x4028);

    call(entry::kResetHardware);

    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(peekWord(kCustom + 0x140 + 8 * k), 0) << "SPR" << k << "POS";
        EXPECT_EQ(peekWord(kCustom + 0x142 + 8 * k), 0x1234) << "SPR" << k << "CTL";
    }
    for (uint32_t c = 0; c < 32; ++c) EXPECT_EQ(peekWord(kCustom + 0x180 + 2 * c), 0) << c;
    EXPECT_EQ(peekWord(kCustom + 0x180 + 64), 0x0FFF) << "COLOR32 is not a register the reset owns";
    // With bit 15 clear, a DMACON write switches off the bits that are set. 0x7FDF leaves out bit
    // 5, so 0x03FF is reduced to 0x0020.
    EXPECT_EQ(peekWord(kDmacon), 0x7FDF);
    EXPECT_EQ(peekWord(Sim68k::kDmaconr), 0x0020) << "only the sprite enable stays on";
    EXPECT_EQ(peekWord(Sim68k::kIntenar), 0) << "every interrupt disabled";
    EXPECT_EQ(peekWord(kIntreq), 0x7FFF);
    EXPECT_EQ(A(3).getLong(), kCustom);
}

TEST_F(DisplayScreens, AllocateScreensStepsEveryAddressToTheNextMultipleOfEight) {
    struct Case {
        uint32_t heapBase;
        uint32_t firstBuffer;
        uint32_t panel;
    };
    // The rounding is (x | 7) + 1, which moves an address up by 1 to 8 bytes, so even an aligned
    // one moves. 0x1071FA rounds to 0x107200, which puts the first buffer at 0x107208 and the
    // panel at 0x149838. 0x108000 and 0x108007 both round to 0x108008 and share one layout.
    const Case cases[] = {
        // The boot's heap base: A0 = base + 6, the first buffer 8 bytes further on.
        {0x1071FA, 0x1071FA + 14, ((0x1071FA + 6 + 0x42630) | 7) + 1},
        // Already aligned: A0 = base + 8, the first buffer at base + 16.
        {0x108000, 0x108000 + 16, ((0x108000 + 8 + 0x42630) | 7) + 1},
        {0x108007, 0x108010, ((0x108008 + 0x42630) | 7) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.heapBase);
        // The palette, the flip request and the two scroll bytes start non-zero so that a skipped
        // clear cannot pass. The row count is an input: 11 rows of 16 lines give the clip bottom
        // of 176.
        pokeLong(at(kCurrentPalette), 0x12345678);
        pokeWord(at(kVisibleTileRows), 11);
        pokeByte(at(kFlipRequest), 0xFF);
        pokeByte(at(kFlipScrollX), 5);
        pokeByte(at(kDisplayedScrollX), 6);
        allocate(c.heapBase);

        const uint32_t b0 = c.firstBuffer;
        EXPECT_EQ(buffer(0), b0);
        EXPECT_EQ(buffer(1), b0 + kPlayfieldBytes);
        EXPECT_EQ(buffer(2), b0 + 2 * kPlayfieldBytes);
        // Buffer 0 starts as the spare, buffer 1 is drawn into and buffer 2 is shown. The rotation
        // expected of the playfield flip starts from these roles.
        EXPECT_EQ(peekLong(at(kSpareScreen)), b0);
        EXPECT_EQ(peekLong(at(kDrawScreen)), b0 + kPlayfieldBytes);
        EXPECT_EQ(peekLong(at(kTextBitmap)), b0 + kPlayfieldBytes);
        EXPECT_EQ(peekLong(at(kShownScreen)), b0 + 2 * kPlayfieldBytes);
        EXPECT_EQ(peekLong(at(kDisplayScreen)), b0 + 2 * kPlayfieldBytes);
        EXPECT_EQ(peekLong(at(kDisplayedScreen)), b0 + 2 * kPlayfieldBytes);
        EXPECT_EQ(peekLong(at(kPanelScreen)), c.panel);
        const uint32_t heapFree = peekLong(at(kHeapFreePtr));
        EXPECT_EQ(heapFree % 8, 0u);
        EXPECT_GE(heapFree, c.panel + 0x1771);
        // The panel address and 0x1770 are both multiples of 8, so the rounding adds a full 8
        // bytes: panel 0x149838 gives 0x14AFB0, which is panel + 0x1778.
        EXPECT_EQ(heapFree, ((c.panel + 0x1770) | 7) + 1);
        EXPECT_EQ(peekLong(at(kCurrentPalette)), 0u);
        EXPECT_EQ(peekByte(at(kFlipRequest)), 0);
        EXPECT_EQ(peekByte(at(kFlipScrollX)), 0);
        EXPECT_EQ(peekByte(at(kDisplayedScrollX)), 0);
        EXPECT_EQ(peekWord(at(kClipBottom)), 176);
    }
}

TEST_F(DisplayScreens, AllocateScreensSetsTheClipWindowBeforeTheScrollReset) {
    uint16_t clipBottomSeen = 0;
    uint32_t rowBytesSeen = 0;
    // Takes the place of the fake from SetUp and samples the variables at the moment of the call.
    // Reading them after allocateScreens has returned would not prove the order.
    fakeRoutine(entry::kResetScrollState, [&] {
        clipBottomSeen = peekWord(at(kClipBottom));
        rowBytesSeen = peekLong(at(kBitmapRowBytes));
    });
    pokeWord(at(kVisibleTileRows), 0);  // still 0 during start-up
    // With 0 tile rows the right clip bottom is 0, so the old value must be something else for the
    // write to be seen.
    pokeWord(at(kClipBottom), 0x7777);
    allocate();
    // clipBottomSeen starts at the very value expected of it, so without a recorded call the check
    // below would pass even if the fake had not run.
    ASSERT_EQ(callsOf(entry::kResetScrollState).size(), 1u);
    EXPECT_EQ(clipBottomSeen, 0);
    EXPECT_EQ(rowBytesSeen, 0x30u);
}

TEST_F(DisplayScreens, SetClipWindowLeavesTheViewHeightInD0) {
    pokeWord(at(kVisibleTileRows), 11);
    // Marks the high word of D0. The routine replaces the low word alone, so 0xABCD0000 must
    // become 0xABCD00B0, where 0xB0 is 176.
    D(0).value = static_cast<int32_t>(0xABCD0000u);
    call(entry::kSetClipWindow);
    EXPECT_EQ(peekLong(at(kBitmapRowBytes)), 0x30u);
    EXPECT_EQ(peekWord(at(kClipLeft)), 0);
    EXPECT_EQ(peekWord(at(kClipRight)), 0x150);
    EXPECT_EQ(peekWord(at(kClipTop)), 0);
    EXPECT_EQ(peekWord(at(kClipBottom)), 176);
    // The stride is 177 rows of 0x30 bytes, one row more than the 176 lines of the clip window.
    EXPECT_EQ(peekLong(at(kPlayfieldPlaneStride)), 0x2130u);
    EXPECT_EQ(peekLong(at(kPicturePlaneStride)), 0x1F40u);
    EXPECT_EQ(D(0).getLong(), 0xABCD00B0u);
}

TEST_F(DisplayScreens, TwoPlanePointerCallsWriteEightPlanes) {
    const uint32_t p = 0x123458;
    const uint32_t q = 0x1059E2;
    pokeLong(at(kPlayfieldPlaneStride), 0x1000);  // not read: the stride is built in
    D(0).value = static_cast<int32_t>(p);
    A(0).value = static_cast<int32_t>(q);
    D(1).value = 0x55667788;
    call(entry::kSetPlanePointers);
    // The first call leaves D0 and A0 advanced past four planes, so this one carries on at plane 4
    // without reloading them. A change that restores either register would break this chaining.
    call(entry::kSetPlanePointers);
    for (uint32_t k = 0; k < 8; ++k) {
        // Each pointer takes two copper moves of 4 bytes, with the high half at +2 and the low
        // half at +6. Plane 1 is 0x125588, stored as 0x0012 and 0x5588. Plane 7 is 0x131CA8, so
        // the high word has to be worked out per plane and not once for the set.
        const uint32_t pointer = p + k * 0x2130;
        EXPECT_EQ(peekWord(q + 8 * k + 2), pointer >> 16) << k;
        EXPECT_EQ(peekWord(q + 8 * k + 6), pointer & 0xFFFF) << k;
    }
    EXPECT_EQ(D(0).getLong(), p + 8 * 0x2130);
    EXPECT_EQ(A(0).getLong(), q + 64);
    EXPECT_EQ(D(1).getLong(), 0x55667788u);
}

TEST_F(DisplayScreens, StartDisplayInstallsThePictureHandlerAndTheTick) {
    // The count and the toggle must survive the start, while the three counters after them must
    // return to 0, so all five begin non-zero.
    pokeLong(at(kVblankCount), 0x1234);
    pokeByte(at(kVblankToggle), 0x01);
    pokeByte(at(kVblanksSinceFlip), 9);
    pokeWord(at(kFrameCount), 9);
    pokeByte(at(kClockFrame), 9);
    // Supervisor state with interrupt mask 7. Unless the routine lowers the mask, the level 2 and
    // level 3 handlers it installs cannot be entered.
    Sim68k::statusRegister = 0x2704;
    call(entry::kStartDisplay);

    EXPECT_EQ(peekLong(kLevel3Vector), entry::kVblankPicture);
    EXPECT_EQ(peekLong(kLevel2Vector), entry::kLevel2InterruptEntry);
    EXPECT_EQ(peekWord(Sim68k::kIntenar) & 0x4028, 0x4028) << "INTEN, VERTB and PORTS";
    EXPECT_EQ(peekWord(Sim68k::kDmaconr) & 0x034F, 0x034F);
    EXPECT_EQ(Sim68k::statusRegister & 0xFF00, 0x2000u) << "interrupt level 0";
    EXPECT_EQ(peekWord(at(kFramesPerFlip)), 2);
    EXPECT_EQ(peekByte(at(kVblanksSinceFlip)), 0);
    EXPECT_EQ(peekWord(at(kFrameCount)), 0);
    EXPECT_EQ(peekByte(at(kClockFrame)), 0);
    EXPECT_EQ(peekLong(at(kVblankCount)), 0x1234u);
    EXPECT_EQ(peekByte(at(kVblankToggle)), 0x01);
    EXPECT_EQ(A(3).getLong(), kCustom);
}

// Each set-up switches the vector, names its screens, requests a flip and returns after three
// vertical blanks run by the new entry.
TEST_F(DisplayScreens, DisplaySetUpsSwitchTheHandlerAndTheScreens) {
    struct Case {
        const char* name;
        uint32_t routine;
        uint32_t handler;
        uint32_t copperList;
        uint32_t shownOffset;  // from the first buffer
    };
    // 0x9C40 is five planes of 0x1F40 bytes, and 2 * 0x10980 is the third playfield buffer.
    const Case cases[] = {
        {"picture", entry::kSetPictureDisplay, entry::kVblankPicture, kPictureCopperList, 0x9C40},
        {"deep picture", entry::kSetDeepPictureDisplay, entry::kVblankDeepPicture,
         kDeepPictureCopperList, 0xFA08},
        {"two planes", entry::kSetTwoPlaneDisplay, entry::kVblankTwoPlane, kTwoPlaneCopperList, 0},
        {"game", entry::kSetGameDisplay, entry::kVblankGame, kGameCopperList, 2 * 0x10980},
    };
    allocate();
    const uint32_t b0 = buffer(0);
    // The set-ups wait for vertical blanks, and this supplies them. Without it they would not
    // return.
    vblankEvery(5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pokeLong(kLevel3Vector, entry::kVblankPicture);
        // The game case expects this same address, b0 + 0x21300, on display, while the other three
        // expect a screen of their own.
        pokeLong(at(kDisplayScreen), b0 + 2 * kPlayfieldBytes);  // as the last flip left it
        pokeWord(at(kFramesPerFlip), 7);
        const uint32_t countBefore = peekLong(at(kVblankCount));
        fillRegisters();
        const Registers before = registers();
        call(c.routine);

        EXPECT_EQ(peekLong(kLevel3Vector), c.handler);
        EXPECT_EQ(peekLong(kCustom + kCop1lcOffset), c.copperList) << "the new entry has run";
        EXPECT_GE(peekLong(at(kVblankCount)) - countBefore, 3u);
        EXPECT_EQ(peekLong(at(kDisplayedScreen)), b0 + c.shownOffset);
        Registers after = registers();
        Registers expected = before;
        // The two picture set-ups leave the shown screen in A0, and the two-plane one leaves its
        // work screen in D0. The game set-up has to give back all registers unchanged.
        if (c.routine == entry::kSetPictureDisplay || c.routine == entry::kSetDeepPictureDisplay) {
            expected.a[0] = b0 + c.shownOffset;
        }
        if (c.routine == entry::kSetTwoPlaneDisplay) expected.d[0] = b0 + 0x1F40;
        EXPECT_EQ(after, expected);
    }
    EXPECT_EQ(peekWord(at(kFramesPerFlip)), 2);
    EXPECT_EQ(callsOf(entry::kResetScrollState).size(), 2u) << "allocateScreens and setGameDisplay";
}

TEST_F(DisplayScreens, PictureScreensOfEachSetUp) {
    allocate();
    const uint32_t b0 = buffer(0);
    vblankEvery(5000);

    call(entry::kSetPictureDisplay);
    // The work picture comes first and the shown one follows right after its five planes, since 5
    // * 0x1F40 = 0x9C40.
    EXPECT_EQ(peekLong(at(kPictureWorkScreen)), b0);
    EXPECT_EQ(peekLong(at(kPictureScreen)), b0 + 0x9C40);
    EXPECT_EQ(peekLong(at(kDisplayScreen)), b0 + 0x9C40);
    for (uint32_t k = 0; k < 5; ++k) {
        const uint32_t plane = b0 + 0x9C40 + k * 0x1F40;
        EXPECT_EQ(peekWord(kPicturePlanePointers + 8 * k + 2), plane >> 16);
        EXPECT_EQ(peekWord(kPicturePlanePointers + 8 * k + 6), plane & 0xFFFF);
    }

    call(entry::kSetDeepPictureDisplay);
    EXPECT_EQ(peekLong(at(kDeepPictureWorkScreen)), b0);
    // Eight planes of 0x1F40 bytes end at 0xFA00, and the shown deep picture starts 8 bytes later.
    // Deriving its address from the plane size alone gives the wrong screen.
    EXPECT_EQ(peekLong(at(kDeepPictureScreen)), b0 + 0xFA08) << "not b0 + 0xFA00";

    call(entry::kSetTwoPlaneDisplay);
    // The order is reversed here: the shown picture lies at b0 and the work picture behind it.
    EXPECT_EQ(peekLong(at(kPictureScreen)), b0);
    EXPECT_EQ(peekLong(at(kPictureWorkScreen)), b0 + 0x1F40);
    EXPECT_EQ(peekWord(kTwoPlanePlanePointers + 2), b0 >> 16);
    EXPECT_EQ(peekWord(kTwoPlanePlanePointers + 6), b0 & 0xFFFF);
    // The second displayed plane is 0x9C40 further on. The neighbouring plane at 0x1F40 is the
    // work screen, not part of the shown picture.
    EXPECT_EQ(peekWord(kTwoPlanePlanePointers + 8 + 2), (b0 + 0x9C40) >> 16);
    EXPECT_EQ(peekWord(kTwoPlanePlanePointers + 8 + 6), (b0 + 0x9C40) & 0xFFFF);
}

TEST_F(DisplayScreens, PictureFlipsExchangeTheScreensWithoutWaiting) {
    struct Case {
        uint32_t routine;
        int32_t work;
        int32_t shown;
    };
    const Case cases[] = {
        {entry::kFlipPictureScreens, kPictureWorkScreen, kPictureScreen},
        {entry::kFlipDeepPictureScreens, kDeepPictureWorkScreen, kDeepPictureScreen},
    };
    for (const Case& c : cases) {
        // The routine only exchanges pointers, so no allocation is needed. 0x110000 moves from
        // work to shown and 0x119C40 goes the other way.
        pokeLong(at(c.work), 0x110000);
        pokeLong(at(c.shown), 0x119C40);
        pokeByte(at(kFlipRequest), 0);
        fillRegisters();
        const Registers before = registers();
        const auto result = call(c.routine, 100);  // no vertical blank comes: it must not wait
        EXPECT_FALSE(result.budgetExceeded);
        EXPECT_EQ(peekLong(at(c.shown)), 0x110000u);
        EXPECT_EQ(peekLong(at(kDisplayScreen)), 0x110000u);
        EXPECT_EQ(peekLong(at(c.work)), 0x119C40u);
        EXPECT_EQ(peekByte(at(kFlipRequest)), 0xFF);
        EXPECT_EQ(registers(), before);
    }
}

// ---- The playfield flip --------------------------------------------------------------------

class PlayfieldFlip : public DisplayScreens {
protected:
    void SetUp() override {
        DisplayScreens::SetUp();
        // These fakes overwrite A6 and A4, so a register comparison fails unless the flip saves
        // both around the service calls.
        fakeHostService(kSvcNoOp28, [] { Sim68k::A(6).value = 0x666; });
        fakeHostService(kSvcLatchScroll, [] { Sim68k::A(4).value = 0x444; });
        // The in-game handler calls this service when it takes a flip, so its call count tells how
        // many flips were taken.
        fakeHostService(kSvcScrollDelta);
    }
};

TEST_F(PlayfieldFlip, ThreeFlipsCycleTheBufferRoles) {
    allocate();
    const uint32_t b0 = buffer(0), b1 = buffer(1), b2 = buffer(2);
    pokeLong(kLevel3Vector, entry::kVblankGame);
    pokeWord(at(kFramesPerFlip), 2);
    vblankEvery(5000);
    struct Roles {
        uint32_t draw, shown, spare;
    };
    // In each flip the spare becomes the draw buffer, the draw buffer is shown and the shown one
    // becomes the spare. Starting from draw b1, shown b2 and spare b0, the third flip is back at
    // the beginning.
    const Roles expected[] = {{b0, b1, b2}, {b2, b0, b1}, {b1, b2, b0}};
    for (const Roles& r : expected) {
        call(entry::kFlipScreens);
        EXPECT_EQ(peekLong(at(kDrawScreen)), r.draw);
        EXPECT_EQ(peekLong(at(kTextBitmap)), r.draw);
        EXPECT_EQ(peekLong(at(kShownScreen)), r.shown);
        EXPECT_EQ(peekLong(at(kSpareScreen)), r.spare);
        EXPECT_EQ(peekLong(at(kDisplayScreen)), r.shown) << "the buffer just drawn is submitted";
        // The flip returns with its request still raised. The handler takes it at a later vertical
        // blank, and the next flip waits for that.
        EXPECT_EQ(peekByte(at(kFlipRequest)), 0xFF);
    }
    EXPECT_EQ(peekWord(at(kFrameCount)), 3);
    EXPECT_EQ(serviceCalls(kSvcNoOp28).size(), 3u);
    EXPECT_EQ(serviceCalls(kSvcLatchScroll).size(), 3u);
}

TEST_F(PlayfieldFlip, SubmissionWaitsUntilTheHandlerTookThePreviousOne) {
    allocate();
    pokeLong(kLevel3Vector, entry::kVblankGame);
    pokeWord(at(kFramesPerFlip), 2);
    // Stands for an earlier submission that has not been taken yet. 0x150000 lies outside the
    // three buffers, so it can only reach the display through this request.
    pokeByte(at(kFlipRequest), 0xFF);
    pokeLong(at(kDisplayScreen), 0x150000);
    vblankEvery(5000);
    call(entry::kFlipScreens);
    EXPECT_EQ(peekLong(at(kDisplayedScreen)), 0x150000u) << "the pending one was taken first";
    EXPECT_EQ(serviceCalls(kSvcScrollDelta).size(), 1u);
    EXPECT_EQ(peekByte(at(kFlipRequest)), 0xFF);
}

TEST_F(PlayfieldFlip, NoPendingSubmissionMeansNoWait) {
    pokeByte(at(kFlipRequest), 0);
    // No vertical blank is scheduled, so a wait would use up the budget of 200 and be reported.
    const auto result = call(entry::kFlipScreens, 200);
    EXPECT_FALSE(result.budgetExceeded);
}

TEST_F(PlayfieldFlip, LatchesScrollValuesAndRotatesTheTileMasks) {
    // The mask pointers rotate along with the buffers: each moves one place forward and the first
    // goes to the end.
    pokeLong(at(kDirtyMaskPtrs), 0xA0);
    pokeLong(at(kDirtyMaskPtrs + 4), 0xA1);
    pokeLong(at(kDirtyMaskPtrs + 8), 0xA2);
    pokeWord(at(kBufferRowOffset), 0x1230);
    pokeWord(at(kSplitLineWord), 0x4501);
    pokeWord(at(kFrameCount), 0xFFFF);
    fillRegisters();
    const Registers before = registers();
    call(entry::kFlipScreens);
    EXPECT_EQ(peekLong(at(kDirtyMaskPtrs)), 0xA1u);
    EXPECT_EQ(peekLong(at(kDirtyMaskPtrs + 4)), 0xA2u);
    EXPECT_EQ(peekLong(at(kDirtyMaskPtrs + 8)), 0xA0u);
    EXPECT_EQ(peekWord(at(kLatchedRowOffset)), 0x1230);
    EXPECT_EQ(peekWord(at(kLatchedSplitLine)), 0x4501);
    EXPECT_EQ(peekWord(at(kFrameCount)), 0) << "wraps";
    Registers expected = before;
    // D0 and D1 may come back changed. Copying their actual values takes them out of the
    // comparison, and the other registers still have to match.
    expected.d[0] = registers().d[0];
    expected.d[1] = registers().d[1];
    EXPECT_EQ(registers(), expected) << "A4 and A6 come back from the service calls";
}

TEST_F(PlayfieldFlip, FineScrollFollowsTheShakenCamera) {
    struct Case {
        uint16_t cameraX;
        uint8_t shake;
        uint16_t shakeScrollX;
        uint8_t scroll;
    };
    // Without a shake the low six bits of the camera are used, so 0x1234 gives 0x34 and 0x9999 is
    // ignored. With one, the camera's low four bits are dropped before the shake value is merged
    // in: 0x20 OR 0x18 is 0x38.
    const Case cases[] = {
        {0x1234, 0, 0x9999, 0x34},
        {0x0038, 0xFF, 0x0040, 0x30},  // (0x30 OR 0x40) AND 0x3F
        {0x0020, 0xFF, 0x0018, 0x38},
    };
    for (const Case& c : cases) {
        // The previous pass left the request raised. With no vertical blank here to take it, the
        // next call would wait.
        pokeByte(at(kFlipRequest), 0);
        pokeWord(at(kCameraX), c.cameraX);
        pokeByte(at(kShakeActive), c.shake);
        pokeWord(at(kShakeScrollX), c.shakeScrollX);
        call(entry::kFlipScreens);
        EXPECT_EQ(peekByte(at(kFlipScrollX)), c.scroll) << std::hex << c.cameraX;
    }
}

TEST_F(DisplayScreens, ClearPanelBitmapClearsTheWholeReservedArea) {
    const uint32_t panel = 0x140000;
    pokeLong(at(kPanelScreen), panel);
    // Eight guard bytes on each side catch a clear that starts early or runs long. The 0x1770
    // bytes are 240 more than the five planes of 0x480 that the panel pointers cover.
    fill(panel - 8, 0x1770 + 16, 0xEE);
    A(0).value = 0x123456;
    D(7).value = static_cast<int32_t>(0xAAAA5555u);
    call(entry::kClearPanelBitmap);
    EXPECT_TRUE(holds(panel, 0x1770, 0));
    EXPECT_TRUE(holds(panel - 8, 8, 0xEE));
    EXPECT_TRUE(holds(panel + 0x1770, 8, 0xEE));
    EXPECT_EQ(A(0).getLong(), 0x123456u);
    EXPECT_EQ(D(7).getLong(), 0xAAAA5555u);
}

}  // namespace
}  // namespace displaytest
