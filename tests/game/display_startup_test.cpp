// Start-up of screens and input, the frame and tick waits, the end of a demo recording and the
// timing hook.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/display_fixture.h"

namespace displaytest {
namespace {

using Sim68k::A;
using Sim68k::D;

// ---- Frame and tick waits ----------------------------------------------------------------------

class Waits : public DisplayTest {
protected:
    // Something changes the variable every `period` instructions; counts the changes.
    void changeByteEvery(int32_t offset, uint64_t period, uint8_t step = 1) {
        every(period, [this, offset, step] {
            // XOR with a non-zero step changes the byte at each firing. With step 1 it swings
            // between two values, so a wait must notice each change and cannot just compare the
            // start with the end.
            pokeByte(at(offset), static_cast<uint8_t>(peekByte(at(offset)) ^ step));
            ++changes;
        });
    }
    void changeLongEvery(int32_t offset, uint64_t period) {
        every(period, [this, offset] {
            pokeLong(at(offset), peekLong(at(offset)) + 1);
            ++changes;
        });
    }
    // The events add to this for the whole test, so each case sets it back to 0 before it calls
    // the routine.
    int changes = 0;
};

TEST_F(Waits, FrameWaitsCountChangesOfTheToggle) {
    struct Case {
        uint16_t n;
        int changes;
    };
    // The count runs down past zero, so n gives n + 1 changes: 2 waits for three. This is also why
    // the low word of D0 ends as 0xFFFF.
    const Case cases[] = {{0, 1}, {2, 3}, {5, 6}};
    for (const Case& c : cases) {
        changes = 0;
        // Service calls pile up over the cases, so only the difference belongs to this one. The
        // wait calls the service once per change.
        const size_t servicesBefore = serviceCalls(kSvcNoOp28).size();
        changeByteEvery(kVblankToggle, 20);
        fillRegisters();
        // The marked high word shows that only the low word is the count: 0x12340002 must end as
        // 0x1234FFFF.
        D(0).value = static_cast<int32_t>(0x12340000u | c.n);
        const Registers before = registers();
        call(entry::kWaitFrames);
        EXPECT_EQ(changes, c.changes) << c.n;
        EXPECT_EQ(serviceCalls(kSvcNoOp28).size() - servicesBefore, static_cast<size_t>(c.changes));
        Registers expected = before;
        expected.d[0] = 0x1234FFFF;
        EXPECT_EQ(registers(), expected);
    }
}

TEST_F(Waits, WaitFramesWithTwoWaitsForThreeVerticalBlanks) {
    // Here the toggle is driven by the real handler instead of a timed poke, which ties the n + 1
    // rule to actual vertical blanks.
    pokeLong(kLevel3Vector, entry::kVblankPicture);
    vblankEvery(5000);
    D(0).value = 2;
    call(entry::kWaitFrames);
    EXPECT_EQ(peekLong(at(kVblankCount)), 3u);
    EXPECT_EQ(D(0).getWord(), 0xFFFF);
}

TEST_F(Waits, WaitFrameEndsAtAnyChange) {
    pokeByte(at(kVblankToggle), 0x00);
    // The wait compares the whole byte with its earlier value, so a change in bit 7 ends it just
    // as a change in bit 0 would.
    changeByteEvery(kVblankToggle, 15, 0x80);  // not the bit the handlers flip
    fillRegisters();
    const Registers before = registers();
    call(entry::kWaitFrame);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(peekByte(at(kVblankToggle)), 0x80);
    EXPECT_EQ(registers(), before);
}

TEST_F(Waits, TickWaitsCountChangesOfTimerTicks) {
    struct Case {
        uint32_t routine;
        uint16_t n;
        int changes;
    };
    // waitTick ignores D0 and returns after one change even with 7 in it. waitTicks follows the n
    // + 1 rule of the frame waits.
    const Case cases[] = {{entry::kWaitTick, 7, 1}, {entry::kWaitTicks, 0, 1}, {entry::kWaitTicks, 1, 2},
                          {entry::kWaitTicks, 4, 5}};
    for (const Case& c : cases) {
        changes = 0;
        changeLongEvery(kTimerTicks, 12);
        fillRegisters();
        D(0).value = static_cast<int32_t>(0x56780000u | c.n);
        const Registers before = registers();
        call(c.routine);
        EXPECT_EQ(changes, c.changes);
        Registers expected = before;
        // Only the counted wait uses up the low word of D0. waitTick has to leave all registers as
        // they were.
        if (c.routine == entry::kWaitTicks) expected.d[0] = 0x5678FFFF;
        EXPECT_EQ(registers(), expected);
    }
    // Unlike the frame waits, the tick waits make no service call while they loop.
    EXPECT_TRUE(serviceCalls(kSvcNoOp28).empty());
}

// ---- Start-up ----------------------------------------------------------------------------------

class StartUp : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        fakeRoutine(entry::kResetScrollState);
        fakeRoutine(entry::kAudioTick);
    }
};

TEST_F(StartUp, InitHardwareBringsUpScreensAndInput) {
    pokeLong(at(kHeapBase), 0x1071FA);
    pokeLong(at(kFileCache), 0x09010000);
    // Stale input values show that the start-up clears each of these bytes and does not rely on
    // memory being zero.
    for (int32_t v : {kControlByteP1, kControlByteP2, kControlByteAlt, kJoystickPort0, kJoystickPort1,
                      kKeyboardJoystick, kKeyChar}) {
        pokeByte(at(v), 0x5A);
    }
    pokeWord(at(kCameraMode), 3);
    // The layout rule of allocateScreens worked out for this heap base: the first buffer is at
    // 0x107208 and the panel at 0x149838.
    const uint32_t b0 = ((0x1071FA | 7) + 1) + 8;
    const uint32_t panel = ((0x1071FA + 6 + 0x42630) | 7) + 1;
    // Filled with a non-zero pattern so that the zero checks below prove the buffers and the panel
    // were cleared.
    fill(b0, 3 * kPlayfieldBytes, 0xAA);
    fill(panel, kPanelBytes, 0xAA);
    pokeByte(kCiaA, 0xFF);
    // The game's boot has put the CPU in supervisor state and left every interrupt off.
    pokeWord(Sim68k::kIntenar, 0);
    // A flip waits while the one before it is pending, so the four start-up flips need vertical
    // blanks to get through.
    every(2000, [] { Sim68k::vblankPending.store(true); });

    call(entry::kInitHardware);

    EXPECT_EQ(peekLong(at(kFileCache)), 0xFFFFFFFFu) << "the file cache is empty";
    EXPECT_EQ(peekLong(kLevel3Vector), entry::kVblankPicture);
    EXPECT_EQ(peekLong(kLevel2Vector), entry::kLevel2InterruptEntry);
    for (int32_t v : {kControlByteP1, kControlByteP2, kControlByteAlt, kJoystickPort0, kJoystickPort1,
                      kKeyboardJoystick, kKeyChar}) {
        EXPECT_EQ(peekByte(at(v)), 0) << std::hex << v;
    }
    EXPECT_EQ(peekWord(at(kCameraMode)), 0);
    EXPECT_TRUE(holds(b0, 3 * kPlayfieldBytes, 0));
    EXPECT_TRUE(holds(panel, kPanelBytes, 0));
    EXPECT_EQ(peekWord(at(kFrameCount)), 4) << "four flips";
    // The roles repeat after three flips, so four leave them as one does: draw on buffer 0, show
    // buffer 1 and keep buffer 2 spare.
    EXPECT_EQ(peekLong(at(kDrawScreen)), b0);
    EXPECT_EQ(peekLong(at(kShownScreen)), b0 + kPlayfieldBytes);
    EXPECT_EQ(peekLong(at(kSpareScreen)), b0 + 2 * kPlayfieldBytes);
    EXPECT_EQ(peekWord(at(kPaletteFadeIn + 2)), 0);
    // The number of ticks depends on how long the start-up runs, so only a non-zero count is
    // required.
    EXPECT_GT(peekLong(at(kTimerTicks)), 0u) << "the tick runs";
    EXPECT_EQ(serviceCalls(kSvcNoOp28).size(), 4u);
    EXPECT_EQ(serviceCalls(kSvcLatchScroll).size(), 4u);
}

// ---- Demo recording and the timing hook --------------------------------------------------------

TEST_F(StartUp, FinishDemoRecordingOnlyWhileRecording) {
    pokeWord(at(kPlayerCharacter), 0x0003);
    pokeWord(at(kPlayerCharacter + 2), 0x0005);
    pokeWord(at(kLevelIndex), 0x000C);
    pokeWord(at(kDemoIndex), 0x25);
    fill(at(kDemoBuffer), 0x40, 0x77);

    // Mode 2 must leave the buffer and the registers untouched. Mode 3, set further down, is the
    // one that writes.
    pokeWord(at(kGameMode), 2);
    fillRegisters();
    const Registers before = registers();
    call(entry::kFinishDemoRecording);
    EXPECT_TRUE(holds(at(kDemoBuffer), 0x40, 0x77));
    EXPECT_EQ(registers(), before);

    pokeWord(at(kGameMode), 3);
    call(entry::kFinishDemoRecording);
    // The buffer begins with three words: the two player characters, then the level index.
    EXPECT_EQ(peekWord(at(kDemoBuffer)), 3);
    EXPECT_EQ(peekWord(at(kDemoBuffer) + 2), 5);
    EXPECT_EQ(peekWord(at(kDemoBuffer) + 4), 12);
    // The end mark is the single byte 0xFF at the demo index. The bytes on both sides keep the
    // fill, so neither the header nor the mark spills over.
    EXPECT_EQ(peekByte(at(kDemoBuffer) + 0x24), 0x77);
    EXPECT_EQ(peekByte(at(kDemoBuffer) + 0x25), 0xFF);
    EXPECT_EQ(peekByte(at(kDemoBuffer) + 0x26), 0x77);
    EXPECT_EQ(D(1).getLong(), 0x25u);
    EXPECT_EQ(A(0).getLong(), at(kDemoBuffer) + 0x25);
}

TEST_F(StartUp, TimingHookRunsTheRoutineAndRecordsItsTime) {
    // The timed routine: a fake that leaves results and lets the CIA-B counter move on.
    const uint32_t timed = entry::kGetPaletteSlot;
    // Each timed address has an 8-byte record, found by its distance from 0x80000: the summed time
    // first, then the number of calls at +4.
    const uint32_t record = kTimingRecords + 8 * (timed - 0x80000);
    fakeRoutine(timed, [this] {
        Sim68k::D(2).value = 0x2222;
        // Sets the zero flag as a result of the routine, which the hook must hand on although its
        // own arithmetic comes afterwards.
        Sim68k::statusRegister = (Sim68k::statusRegister & ~0xFFu) | Sim68k::kFlagZ;
        // The counter reads 0x1310 when the routine ends, whatever the case set as its start.
        pokeByte(kCiaBEventLow, 0x10);
        pokeByte(kCiaBEventMid, 0x13);
    });
    struct Case {
        uint8_t startLow, startMid;
        uint8_t flags;
        uint32_t sum, calls;
    };
    // The sums build up from case to case. The second difference is -0x110, negated to 0x110,
    // which makes 0x220 over two calls. The third case sets the flag, so both totals stay as they
    // are.
    const Case cases[] = {
        {0x00, 0x12, 0x00, 0x110, 1},  // 0x1310 - 0x1200
        {0x20, 0x14, 0x00, 0x110 + 0x110, 2},  // 0x1310 - 0x1420, negated
        {0x00, 0x00, 0x01, 0x220, 2},  // measured, not recorded
    };
    // Cleared once before the loop, not per case, because the expected totals accumulate.
    pokeLong(record, 0);
    pokeLong(record + 4, 0);
    for (const Case& c : cases) {
        pokeByte(kCiaBEventLow, c.startLow);
        pokeByte(kCiaBEventMid, c.startMid);
        pokeByte(kTimingFlags, c.flags);
        fillRegisters();
        const Registers before = registers();
        const uint32_t stackBefore = Sim68k::activeStackPointer().getLong();
        // The hook takes the routine's address from the stack and has to remove it, or the
        // caller's stack would be 4 bytes off afterwards.
        Sim68k::pushLong(timed);
        call(entry::kTimeRoutineCall);
        EXPECT_EQ(Sim68k::activeStackPointer().getLong(), stackBefore) << "the pushed address is gone";
        ASSERT_FALSE(callsOf(timed).empty());
        EXPECT_EQ(callsOf(timed).back().d[0], before.d[0]) << "the routine sees the caller's registers";
        Registers expected = before;
        expected.d[2] = 0x2222;
        EXPECT_EQ(registers(), expected);
        EXPECT_NE(Sim68k::statusRegister & Sim68k::kFlagZ, 0u) << "the routine's status register";
        EXPECT_EQ(peekLong(record), c.sum);
        EXPECT_EQ(peekLong(record + 4), c.calls);
        EXPECT_EQ(peekLong(kTimingLastCount), 0x1310u);
    }
}

}  // namespace
}  // namespace displaytest
