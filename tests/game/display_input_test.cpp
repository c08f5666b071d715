// The level-2 tick, the keyboard interrupt routine and the joystick reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/display_fixture.h"

namespace displaytest {
namespace {

using Sim68k::A;
using Sim68k::D;

// ---- Interrupt set-up and the tick -------------------------------------------------------------

class Tick : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The audio tick may change any register.
        fakeRoutine(entry::kAudioTick, [this] {
            // Samples the tick count at the moment of the call, which shows whether the handler
            // counts before or after the audio tick.
            ticksSeenByAudio.push_back(peekLong(at(kTimerTicks)));
            // Forces the tick handler to save what its interrupted caller needs, since nothing
            // survives this call.
            trashRegisters();
        });
    }
    // One entry for each call of the audio tick, in order.
    std::vector<uint32_t> ticksSeenByAudio;
};

TEST_F(Tick, InstallPointsVectorAndSlotsAndProgramsTheCia) {
    // The three starting values tell merging from overwriting: the enabled-interrupts byte and
    // INTENAR must keep their old bits, while control register A must lose its 0x55.
    pokeByte(kEnabledCiaInterrupts, 0x41);
    pokeWord(Sim68k::kIntenar, 0x0020);
    pokeByte(kCiaA + kCiaCraOffset, 0x55);
    call(entry::kEnableTickAndKeyboardInterrupts);
    EXPECT_EQ(peekLong(kLevel2Vector), entry::kLevel2InterruptEntry);
    EXPECT_EQ(peekLong(kTickHandlerSlot), entry::kGameTickHandler);
    EXPECT_EQ(peekLong(kKeyboardHandlerSlot), entry::kKeyboardInterruptHandler);
    // Low and high byte of timer B's latch, together 0x3781 or 14209 counts.
    EXPECT_EQ(peekByte(kCiaA + kCiaTbloOffset), 0x81);
    EXPECT_EQ(peekByte(kCiaA + kCiaTbhiOffset), 0x37);
    // Bit 7 makes this a write that sets mask bits; 0x0A selects timer B and the serial port. The
    // same 0x0A joins the old 0x41 in the enabled-interrupts byte: 0x41 | 0x0A = 0x4B.
    EXPECT_EQ(peekByte(kCiaA + kCiaIcrOffset), 0x8A);
    // Bit 0 starts timer B, and the clear run-mode bit lets it reload and continue after an
    // underflow.
    EXPECT_EQ(peekByte(kCiaA + kCiaCrbOffset), 0x01);
    EXPECT_EQ(peekByte(kCiaA + kCiaCraOffset), 0x00);
    EXPECT_EQ(peekByte(kEnabledCiaInterrupts), 0x4B);
    EXPECT_EQ(peekWord(Sim68k::kIntenar) & 0x7FFF, 0x0028) << "PORTS merged in beside VERTB";
    EXPECT_EQ(A(0).getLong(), kCiaA);
    EXPECT_EQ(A(1).getLong(), entry::kKeyboardInterruptHandler);
}

TEST_F(Tick, TenVerticalBlanksTickTenTimesAndKeepTheRegisters) {
    call(entry::kInstallTickAndKeyboardInterrupt);
    pokeLong(kLevel3Vector, 0);  // the tick runs even without a level-3 routine
    // Five below the wrap: five ticks bring the counter to 0 and five more to 5.
    pokeLong(at(kTimerTicks), 0xFFFFFFFB);
    vblankEvery(50);
    fillRegisters();
    // The low word holds one less than the number of ticks, as the wait counts it down past zero.
    // It ends at 0xFFFF, and the high word 0xABCD stays as it was.
    D(0).value = static_cast<int32_t>(0xABCD0009u);  // ten ticks
    const Registers before = registers();
    call(entry::kWaitTicks);
    EXPECT_EQ(peekLong(at(kTimerTicks)), 5u) << "ten more, wrapping";
    ASSERT_EQ(ticksSeenByAudio.size(), 10u);
    EXPECT_EQ(ticksSeenByAudio.front(), 0xFFFFFFFCu) << "counted before the audio tick";
    Registers expected = before;
    expected.d[0] = 0xABCDFFFF;
    // The audio tick trashed the registers ten times during the wait, so this holds only if the
    // interrupt path restores them each time.
    EXPECT_EQ(registers(), expected);
    for (const vxtest::RecordedCall& c : callsOf(entry::kAudioTick)) {
        EXPECT_EQ(c.a[3], kCustom);
        EXPECT_EQ(c.a[5], A5);
    }
}

TEST_F(Tick, TheTickSlotRedirectsTheLevel2Entry) {
    // Any routine would serve as the target; this one is replaced by a fake that trashes the
    // registers, so what survives was saved by the level-2 entry itself.
    pokeLong(kTickHandlerSlot, entry::kGetPaletteSlotPreserving);
    fakeRoutine(entry::kGetPaletteSlotPreserving, [] { trashRegisters(); });
    fillRegisters();
    const Registers before = registers();
    call(entry::kLevel2InterruptEntry);
    EXPECT_EQ(callsOf(entry::kGetPaletteSlotPreserving).size(), 1u);
    // Starts from the registers as they are now, so the comparison really tests D0 and A0 alone.
    // The other registers are left to the handler in the slot.
    Registers expected = registers();
    expected.d[0] = before.d[0];
    expected.a[0] = before.a[0];
    EXPECT_EQ(registers(), expected) << "D0 and A0 come back";
    // The entry was called directly, without the installation, and running it must not set the
    // vector.
    EXPECT_EQ(peekLong(kLevel2Vector), 0u);
}

// ---- Keyboard interrupt ------------------------------------------------------------------------

class Keyboard : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The hand-shake wait ends on timer A's underflow bit, which nothing sets here.
        pokeByte(kCiaA + kCiaIcrOffset, 0x01);
        // Allows all sixteen direction combinations; a test that needs a refused one clears its
        // entry. The characters are 0x80 plus the code, so no code in the table gives 0, the value
        // a release leaves.
        for (uint32_t i = 0; i < 16; ++i) pokeByte(kKeyboardDirectionValidTable + i, 1);
        for (uint32_t i = 0; i < 0x69; ++i) pokeByte(kKeyCharTable + i, static_cast<uint8_t>(0x80 + i));
        // The zero byte ends the sequence, so three presses complete it. The pointer holds the
        // next expected code and starts at the first.
        poke(kKeySequence, {0x21, 0x22, 0x21, 0x00});
        pokeLong(kKeySequencePointer, kKeySequence);
    }
    // The keyboard sends a code rotated left by one and inverted.
    void receive(uint8_t rawCode) {
        // Bit 7, set for a release, moves to bit 0 before the inversion. Press 0x10 becomes 0x20
        // and is sent as 0xDF; its release 0x90 becomes 0x21 and is sent as 0xDE.
        const uint8_t rotated = static_cast<uint8_t>((rawCode << 1) | (rawCode >> 7));
        pokeByte(kCiaA + kCiaSdrOffset, static_cast<uint8_t>(~rotated));
        call(entry::kKeyboardInterruptHandler);
    }
};

TEST_F(Keyboard, PressAndReleaseOfAJoystickKey) {
    // Both PORTS and VERTB are pending. The handler may acknowledge PORTS alone, hence the 0x0008
    // expected in INTREQ; clearing VERTB as well would lose a vertical blank.
    pokeWord(kIntreqr, 0x0028);
    pokeByte(kCiaA + kCiaSdrOffset, 0xDF);
    fillRegisters();
    // An address other than the one the fixture gives A5, so the comparison after the call shows
    // that the handler returns the interrupted code's own value.
    A(5).value = 0x00C05000;
    const Registers before = registers();
    call(entry::kKeyboardInterruptHandler);
    EXPECT_EQ(peekByte(at(kRawKeyCode)), 0x10);
    EXPECT_EQ(peekByte(at(kKeyboardJoystick)), 0x01);
    EXPECT_EQ(peekByte(at(kKeyChar)), 0x90) << "the table's character for code 0x10";
    EXPECT_EQ(peekWord(kIntreq), 0x0008);
    // Start, one-shot and force-load bits for timer A, with the serial port bit back at input. The
    // latch is 0x0036, so the hand-shake lasts 54 counts.
    EXPECT_EQ(peekByte(kCiaA + kCiaCraOffset), 0x19);
    EXPECT_EQ(peekByte(kCiaA + kCiaTaloOffset), 0x36);
    EXPECT_EQ(peekByte(kCiaA + kCiaTahiOffset), 0x00);
    EXPECT_EQ(registers(), before);

    // Sampled after the press, which may move the match, so the comparison below concerns the
    // release alone.
    const uint32_t sequenceAt = peekLong(kKeySequencePointer);
    pokeByte(kCiaA + kCiaSdrOffset, 0xDE);
    call(entry::kKeyboardInterruptHandler);
    EXPECT_EQ(peekByte(at(kRawKeyCode)), 0x90);
    EXPECT_EQ(peekByte(at(kKeyboardJoystick)), 0x00);
    EXPECT_EQ(peekByte(at(kKeyChar)), 0) << "a release";
    EXPECT_EQ(peekLong(kKeySequencePointer), sequenceAt) << "releases never touch the match";
}

// Nothing here sets the hand-shake bit, so the wait spins on emulated instructions; a stop must
// still end it, and nothing after the wait runs.
TEST_F(Keyboard, AStopEndsTheHandShakeWait) {
    // Takes back the underflow bit from SetUp, without which the wait would end at once.
    pokeByte(kCiaA + kCiaIcrOffset, 0x00);
    // A marker that differs from the table's 0x90 for this key. The character is stored after the
    // wait, so a stopped handler has to leave 0x55 in place.
    pokeByte(at(kKeyChar), 0x55);
    everyInstructions(2000, [] { Sim68k::runState = Sim68k::Stopping; });
    pokeByte(kCiaA + kCiaSdrOffset, 0xDF);  // a press of 0x10
    const vxtest::CallResult result = call(entry::kKeyboardInterruptHandler, 100'000, true);
    EXPECT_FALSE(result.budgetExceeded);
    EXPECT_GE(result.instructions, 2000u) << "the wait ended before the stop";
    // Allows a few instructions between the stop and the return, far below the budget of 100000,
    // so the stop and not the budget ended the call.
    EXPECT_LT(result.instructions, 2010u);
    EXPECT_EQ(peekByte(at(kKeyboardJoystick)), 0x01) << "the steps before the wait ran";
    EXPECT_EQ(peekByte(at(kKeyChar)), 0x55);
}

TEST_F(Keyboard, JoystickKeysAndTheDirectionTable) {
    struct Case {
        uint8_t before;
        uint8_t code;
        uint8_t after;
    };
    const Case cases[] = {
        {0x00, 0x20, 0x02}, {0x02, 0xA0, 0x00}, {0x00, 0x18, 0x04}, {0x04, 0x98, 0x00},
        {0x00, 0x19, 0x08}, {0x08, 0x99, 0x00}, {0x05, 0x1A, 0x85}, {0x85, 0x9A, 0x05},
        {0x05, 0x45, 0x05},  // any other key leaves the byte
        {0x03, 0x18, 0x03},  // up+down+left is refused by the table: the press is lost
        {0x83, 0x9A, 0x83},  // fire alone changes, but the unchanged nibble is still refused
    };
    // Indexed by the low nibble that the key would produce. Left pressed on 0x03 gives 0x07 and is
    // refused. Releasing fire on 0x83 gives 0x03, which is refused too, so the fire bit stays.
    pokeByte(kKeyboardDirectionValidTable + 0x7, 0);
    pokeByte(kKeyboardDirectionValidTable + 0x3, 0);
    for (const Case& c : cases) {
        // Sets the state directly, so no case depends on the result of the one before it.
        pokeByte(at(kKeyboardJoystick), c.before);
        receive(c.code);
        EXPECT_EQ(peekByte(at(kKeyboardJoystick)), c.after) << std::hex << int{c.code};
    }
}

TEST_F(Keyboard, HiddenSequenceCompletesOnItsLastPress) {
    const uint8_t presses[] = {0x21, 0xA1, 0x22, 0xA2, 0x21};
    for (uint8_t code : presses) {
        // Checked before each code, so a flag set too early fails. The releases 0xA1 and 0xA2 in
        // between must neither advance nor reset the match.
        EXPECT_EQ(peekByte(at(kKeySequenceEntered)), 0);
        receive(code);
    }
    EXPECT_EQ(peekByte(at(kKeySequenceEntered)), 0xFF);
}

TEST_F(Keyboard, WrongPressRestartsTheMatchWithoutCountingAsTheFirstKey) {
    // 0x21, then 0x21 again where 0x22 is expected: the match restarts, and that press does not
    // count as the first key, so the 0x22 0x21 after it only mismatch and start over.
    for (int code : {0x21, 0x21, 0x22, 0x21}) receive(static_cast<uint8_t>(code));
    EXPECT_EQ(peekByte(at(kKeySequenceEntered)), 0);
    // The last 0x21 did count as a first key: the rest completes the sequence.
    for (int code : {0x22, 0x21}) receive(static_cast<uint8_t>(code));
    EXPECT_EQ(peekByte(at(kKeySequenceEntered)), 0xFF);
}

// ---- Joystick reading --------------------------------------------------------------------------

class Joysticks : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The fire lines are active low, so all ones means both are released.
        pokeByte(kCiaA, 0xFF);
    }
    // One frame of input: writes both counter words and the port byte before the routine runs.
    // Port 0's fire clears bit 6, port 1's clears bit 7, and the other bits stay high.
    void read(uint16_t joy0, uint16_t joy1, bool fire0, bool fire1) {
        pokeWord(kCustom + kJoy0datOffset, joy0);
        pokeWord(kCustom + kJoy1datOffset, joy1);
        uint8_t pra = 0xFF;
        if (fire0) pra &= 0xBF;
        if (fire1) pra &= 0x7F;
        pokeByte(kCiaA, pra);
        call(entry::kReadJoysticks);
    }
};

TEST_F(Joysticks, DirectionDecoding) {
    struct Case {
        uint16_t word;
        uint8_t bits;
    };
    // Bit 1 gives right and bit 9 left; bits 0 and 8 of word ^ (word >> 1) give down and up. For
    // 0x0002 the exclusive or is 0x0003, so right and down make 0x0A. When both of a pair are
    // present, right beats left (0x0303) and down beats up (0x0101). 0xFCFC shows that the higher
    // counter bits are ignored.
    const Case cases[] = {
        {0x0000, 0x00}, {0x0002, 0x0A}, {0x0003, 0x08}, {0x0001, 0x02}, {0x0200, 0x05},
        {0x0300, 0x04}, {0x0100, 0x01}, {0x0303, 0x08}, {0x0101, 0x02}, {0xFCFC, 0x00},
    };
    for (const Case& c : cases) {
        D(0).value = static_cast<int32_t>(0x55550000u | c.word);
        // The routine adds direction bits to D1, so a fire bit already there has to survive.
        D(1).value = 0x80;
        D(2).value = static_cast<int32_t>(0x22220000u);
        D(3).value = static_cast<int32_t>(0x33330000u);
        call(entry::kDecodeJoystickDirection);
        EXPECT_EQ(D(1).getLong(), 0x80u | c.bits) << std::hex << c.word;
        EXPECT_EQ(D(0).getLong(), 0x55550000u | c.word);
        const uint16_t shifted = static_cast<uint16_t>(c.word >> 1);
        // D2 and D3 keep the working values in their low words, the shifted word and the exclusive
        // or; their high words are untouched.
        EXPECT_EQ(D(2).getLong(), 0x22220000u | shifted);
        EXPECT_EQ(D(3).getLong(), 0x33330000u | static_cast<uint16_t>(c.word ^ shifted));
    }
}

TEST_F(Joysticks, PortsFireAndMenuInput) {
    pokeByte(at(kSecondPlayerInput), 1);
    D(0).value = static_cast<int32_t>(0x77770000u);
    // Port 0 gives up and fire, 0x81, and port 1 gives 0x08. The menu input is the two combined,
    // 0x89, which is also left in D1.
    read(0x0100, 0x0303, true, false);
    EXPECT_EQ(peekByte(at(kJoystickPort0)), 0x81);
    EXPECT_EQ(peekByte(at(kJoystickPort1)), 0x08) << "right only";
    EXPECT_EQ(peekByte(at(kMenuInput)), 0x89);
    EXPECT_EQ(peekByte(at(kFireEdges)), 0x01);
    EXPECT_EQ(D(0).getLong(), 0x77770100u) << "JOY0DAT in the low word";
    EXPECT_EQ(D(1).getLong(), 0x89u);
    EXPECT_EQ(A(3).getLong(), kCustom);
    EXPECT_EQ(A(5).getLong(), A5);
}

TEST_F(Joysticks, WithoutASecondPlayerPortZeroReadsZero) {
    pokeByte(at(kSecondPlayerInput), 0);
    for (int frame = 0; frame < 3; ++frame) {
        // Port 0 holds both a direction and fire, yet none of it may reach its byte, the menu
        // input or the edges.
        read(0x0303, 0x0001, true, false);
        EXPECT_EQ(peekByte(at(kJoystickPort0)), 0);
        EXPECT_EQ(peekByte(at(kMenuInput)), peekByte(at(kJoystickPort1)));
        EXPECT_EQ(peekByte(at(kFireEdges)) & 1, 0);
    }
    // The first read once port 0 counts reports its held fire as a new press.
    pokeByte(at(kSecondPlayerInput), 0xFF);
    read(0x0000, 0x0000, true, false);
    EXPECT_EQ(peekByte(at(kFireEdges)) & 1, 1);
}

TEST_F(Joysticks, FireEdgesOnlyOnTheFirstHeldFrame) {
    read(0, 0, false, true);
    EXPECT_EQ(peekByte(at(kFireEdges)), 0x02);
    // The routine sets edge bits but does not clear them, so a held button must leave this at zero
    // over the next two reads.
    pokeByte(at(kFireEdges), 0);  // the main loop took it
    read(0, 0, false, true);
    read(0, 0, false, true);
    EXPECT_EQ(peekByte(at(kFireEdges)), 0);
    read(0, 0, false, false);
    read(0, 0, false, true);
    EXPECT_EQ(peekByte(at(kFireEdges)), 0x02);
    // Holds the state of the read before last, here the released frame, which is what made the
    // final press an edge.
    EXPECT_EQ(peekByte(at(kPreviousJoystickPort1)), 0x00);
}

TEST_F(Joysticks, InputLatchKeepsEverythingSeen) {
    pokeByte(at(kInputLatch), 0x10);
    read(0, 0x0200, false, false);
    read(0, 0x0000, false, true);
    read(0, 0x0000, false, false);
    // The latch gathers up and left (0x05), then fire (0x80), on top of the 0x10 already there,
    // while the menu input follows the last read alone.
    EXPECT_EQ(peekByte(at(kInputLatch)), 0x10 | 0x05 | 0x80);
    EXPECT_EQ(peekByte(at(kMenuInput)), 0);
}

TEST_F(Joysticks, OnlyTheTwoFireBitsOfPortACount) {
    pokeByte(at(kSecondPlayerInput), 1);
    pokeWord(kCustom + kJoy0datOffset, 0);
    pokeWord(kCustom + kJoy1datOffset, 0);
    // Written directly because read() keeps the other six bits high. Here they are low and both
    // fire bits high, so neither port may report anything.
    pokeByte(kCiaA, 0xC0);
    call(entry::kReadJoysticks);
    EXPECT_EQ(peekByte(at(kJoystickPort0)), 0);
    EXPECT_EQ(peekByte(at(kJoystickPort1)), 0);
}

}  // namespace
}  // namespace displaytest
