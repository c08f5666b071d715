/*
 * Checks the MOVEM helpers: register lists are built from ranges, single registers and pairs,
 * wrapped, and handed to the store and load operations, after which memory and registers are
 * compared with exact values. The tests share a fixture that resets the machine, starts in user
 * mode with A7 and the supervisor stack pointer far apart, and checks at the end that the status
 * register is as it was set. A test that needs other flags must go through useStatusRegister, or
 * that last check fails.
 */
#include "runtime/ops_movem.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/runtime/ops_fixture.h"

namespace {

using namespace Sim68k;

using opstest::contents;

class Movem : public ::testing::Test {
protected:
    void SetUp() override {
        resetMachineState();
        // Set after the reset, with all five condition codes on and S clear: an operation that
        // clears one of them is caught in TearDown, and A(7) is the stack in use.
        statusRegister = sr_;
        A(7).value = 0x1000;
        supervisorStackPointer.value = 0x2000;
    }
    void TearDown() override {
        EXPECT_EQ(statusRegister, sr_) << "MOVEM changes no condition code";
    }
    void useStatusRegister(uint32_t sr) {
        sr_ = sr;
        statusRegister = sr;
    }
    // Distinct values in every register so that a transfer of the wrong one shows.
    static void fillRegisters() {
        for (int i = 0; i < 16; ++i) {
            // Repeats the byte i + 1 four times: D0 gets 0x01010101 and A7 0x10101010. This
            // overwrites the stack pointer from SetUp, so a test that needs A7 must set it again
            // afterwards.
            registerFile[i].value = static_cast<int32_t>(0x01010101u * static_cast<uint32_t>(i + 1));
        }
    }

private:
    uint32_t sr_ = kFlagX | kFlagN | kFlagZ | kFlagV | kFlagC;
};

TEST_F(Movem, ListsTestMembershipByPositionInTheRegisterFile) {
    const RegisterInterval d0d2 = makeRegisterRange(D(0), D(2));
    const RegisterInterval d5a2 = makeRegisterRange(D(5), A(2));
    const RegisterInterval a7 = makeSingleRegister(A(7));
    // A0 comes right after D7 in the file, so this range ends before it starts and must list
    // nothing, not even its two ends.
    const RegisterInterval reversed = makeRegisterRange(A(0), D(7));
    // The supervisor stack pointer has no place among the sixteen registers, so a range with it at
    // either end must be empty; even the end that is in the file, A6 or A7, is not listed.
    const RegisterInterval toSupervisor = makeRegisterRange(A(6), supervisorStackPointer);
    const RegisterInterval fromSupervisor = makeRegisterRange(supervisorStackPointer, A(7));
    const RegisterInterval all = makeRegisterRange(D(0), A(7));
    const RegisterInterval a0 = makeSingleRegister(A(0));
    const RegisterInterval a2a4 = makeRegisterRange(A(2), A(4));
    const RegisterIntervalPair d0d2a0 = makeRegisterPair(d0d2, a0);
    const RegisterIntervalPair chain = makeRegisterPair(d0d2a0, a2a4);  // D0-D2/A0/A2-A4

    struct Case {
        const char* what;
        // Lists and registers are held by reference, so the locals above must outlive the table.
        const Interval& list;
        const Register& r;
        bool listed;
    };
    const Case cases[] = {
        {"first end", d0d2, D(0), true},
        {"last end", d0d2, D(2), true},
        {"past the last", d0d2, D(3), false},
        {"address register past a data range", d0d2, A(0), false},
        {"range across D7/A0", d5a2, D(7), true},
        {"range across D7/A0", d5a2, A(0), true},
        {"before a range", d5a2, D(4), false},
        {"after a range", d5a2, A(3), false},
        {"single A7", a7, A(7), true},
        {"single A7 is not the supervisor stack pointer", a7, supervisorStackPointer, false},
        {"first after last", reversed, A(0), false},
        {"first after last", reversed, D(7), false},
        {"end outside the file", toSupervisor, A(6), false},
        {"start outside the file", fromSupervisor, A(7), false},
        {"start outside the file", fromSupervisor, D(0), false},
        {"full range", all, D(0), true},
        {"full range", all, A(7), true},
        {"full range", all, supervisorStackPointer, false},
        {"chain, first link", chain, D(1), true},
        {"chain, single link", chain, A(0), true},
        {"chain, last link", chain, A(3), true},
        {"chain, gap", chain, A(1), false},
        {"chain, gap", chain, D(3), false},
        {"chain, past the end", chain, A(5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.list.contains(c.r), c.listed) << c.what;
        // The transfer operations take the wrapped form, so it must give the same answer as the
        // bare list.
        EXPECT_EQ(wrapRegisterList(c.list).contains(c.r), c.listed) << c.what << " (wrapped)";
    }
}

TEST_F(Movem, PredecSavesDownwardAndPostincRestores) {
    fillRegisters();
    A(7).value = 0x1000;
    D(0).value = static_cast<int32_t>(0x80000000u);
    D(1).value = 0x7FFFFFFF;
    A(0).value = -1;
    const RegisterInterval d0d1 = makeRegisterRange(D(0), D(1));
    const RegisterInterval a0 = makeSingleRegister(A(0));
    const RegisterIntervalPair list = makeRegisterPair(d0d1, a0);

    // Three longs take 12 bytes, and 0x1000 - 12 = 0xFF4. The highest register is stored first, so
    // memory ends up in rising register order, which lets a postincrement load from the final A7
    // undo the save.
    movemLPredec(wrapRegisterList(list), A(7));
    EXPECT_EQ(readLong(0xFFC), 0xFFFFFFFFu);  // A0
    EXPECT_EQ(readLong(0xFF8), 0x7FFFFFFFu);  // D1
    EXPECT_EQ(readLong(0xFF4), 0x80000000u);  // D0
    EXPECT_EQ(readLong(0xFF0), 0u) << "nothing stored below the list";
    EXPECT_EQ(contents(A(7)), 0x0FF4u);

    D(0).value = 0;
    D(1).value = 0;
    A(0).value = 0;
    const uint32_t d2 = contents(D(2));
    // As translated code writes it: the list's temporaries live for the one instruction.
    movemLPostinc(A(7), wrapRegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)),
                                                          makeSingleRegister(A(0)))));
    EXPECT_EQ(contents(D(0)), 0x80000000u);
    EXPECT_EQ(contents(D(1)), 0x7FFFFFFFu);
    EXPECT_EQ(contents(A(0)), 0xFFFFFFFFu);
    EXPECT_EQ(contents(D(2)), d2) << "an unlisted register keeps its value";
    EXPECT_EQ(contents(A(7)), 0x1000u);
}

TEST_F(Movem, WordFormsStoreLowWordsAndLoadSignExtended) {
    // In both registers the upper half disagrees with the sign of the low word, so storing the
    // wrong half would be visible in memory.
    D(3).value = 0x12348000;
    A(3).value = static_cast<int32_t>(0xFFFF7FFFu);
    A(1).value = 0x2000;
    // The 0xAA pattern shows how far the store reaches: two words replace the long at 0x1FFC, and
    // the long below must keep the pattern.
    writeLong(0x1FF8, 0xAAAAAAAA);
    writeLong(0x1FFC, 0xAAAAAAAA);
    const RegisterInterval d3 = makeSingleRegister(D(3));
    const RegisterInterval a3 = makeSingleRegister(A(3));
    const RegisterIntervalPair d3a3 = makeRegisterPair(d3, a3);

    movemWPredec(wrapRegisterList(d3a3), A(1));
    EXPECT_EQ(readLong(0x1FFC), 0x80007FFFu) << "D3 below A3, two bytes each";
    EXPECT_EQ(readLong(0x1FF8), 0xAAAAAAAAu);
    EXPECT_EQ(contents(A(1)), 0x1FFCu);

    struct Case {
        uint16_t word;
        uint32_t loaded;
    };
    const Case cases[] = {{0x8000, 0xFFFF8000}, {0x7FFF, 0x00007FFF}, {0xFFFF, 0xFFFFFFFF},
                          {0x0000, 0x00000000}, {0x0080, 0x00000080}};
    for (const Case& c : cases) {
        writeWord(0x3000, c.word);
        writeWord(0x3002, c.word);
        A(2).value = 0x3000;
        // The old upper half 0x1234 must disappear: a word load fills all 32 bits, in data
        // registers as well as address registers, so 0x8000 becomes 0xFFFF8000 and 0x7FFF becomes
        // 0x00007FFF.
        D(3).value = 0x12345678;
        A(3).value = 0x12345678;
        movemWPostinc(A(2), wrapRegisterList(d3a3));
        EXPECT_EQ(contents(D(3)), c.loaded) << std::hex << c.word;
        EXPECT_EQ(contents(A(3)), c.loaded) << std::hex << c.word;
        EXPECT_EQ(contents(A(2)), 0x3004u);
    }
}

TEST_F(Movem, ListedBaseRegister) {
    // -(An) stores the value An had before the instruction.
    A(2).value = 0x3000;
    const RegisterInterval a1a3 = makeRegisterRange(A(1), A(3));
    // A3 goes to 0x2FFC first, so the running address is already below 0x3000 when A2's turn
    // comes; the slot at 0x2FF8 must still hold the starting value.
    movemLPredec(wrapRegisterList(a1a3), A(2));
    EXPECT_EQ(readLong(0x2FF8), 0x3000u);
    EXPECT_EQ(contents(A(2)), 0x2FF4u);

    // User-mode A7 in its own list.
    D(0).value = 0x55;
    const RegisterInterval d0 = makeSingleRegister(D(0));
    const RegisterInterval a7 = makeSingleRegister(A(7));
    const RegisterIntervalPair d0a7 = makeRegisterPair(d0, a7);
    movemLPredec(wrapRegisterList(d0a7), A(7));
    EXPECT_EQ(readLong(0xFFC), 0x1000u);
    EXPECT_EQ(readLong(0xFF8), 0x55u);
    EXPECT_EQ(contents(A(7)), 0xFF8u);

    // (An)+ leaves An at the advanced address, not the loaded value.
    writeLong(0x4000, 0x11);
    writeLong(0x4004, 0x22);
    writeLong(0x4008, 0x33);
    A(4).value = 0x4000;
    const RegisterInterval a4a5 = makeRegisterRange(A(4), A(5));
    const RegisterIntervalPair d0a4a5 = makeRegisterPair(d0, a4a5);
    // The long 0x22 at 0x4004 is A4's slot: its value is dropped, yet the slot still counts, so A5
    // gets 0x33 and A4 ends at 0x4000 + 12.
    movemLPostinc(A(4), wrapRegisterList(d0a4a5));
    EXPECT_EQ(contents(D(0)), 0x11u);
    EXPECT_EQ(contents(A(5)), 0x33u);
    EXPECT_EQ(contents(A(4)), 0x400Cu);
}

TEST_F(Movem, AddressesAre24BitsAndTheBaseEndsMasked) {
    D(0).value = 0x12345678;
    const RegisterInterval d0 = makeSingleRegister(D(0));
    A(1).value = static_cast<int32_t>(0x80002000u);
    // The top byte takes no part in addressing: 0x80002000 - 4 reaches memory at 0x1FFC, and the
    // base is written back without the 0x80.
    movemLPredec(wrapRegisterList(d0), A(1));
    EXPECT_EQ(readLong(0x1FFC), 0x12345678u);
    EXPECT_EQ(contents(A(1)), 0x00001FFCu);

    D(0).value = 0;
    // 0xFF001FFC names the same cell as 0x1FFC, so the load finds the long just stored; adding 4
    // and masking leaves 0x2000.
    A(1).value = static_cast<int32_t>(0xFF001FFCu);
    movemLPostinc(A(1), wrapRegisterList(d0));
    EXPECT_EQ(contents(D(0)), 0x12345678u);
    EXPECT_EQ(contents(A(1)), 0x00002000u);
}

TEST_F(Movem, ControlModesRiseFromTheOperandInRegisterOrder) {
    fillRegisters();
    D(2).value = 0x22222222;
    // Bit 15 is set here and clear in D2, so the word loads below cover both directions of sign
    // extension.
    A(6).value = static_cast<int32_t>(0xA6A6A6A6u);
    const RegisterInterval d2 = makeSingleRegister(D(2));
    const RegisterInterval a6 = makeSingleRegister(A(6));
    // Named A6 first: the order in memory is still the register order.
    const RegisterIntervalPair a6d2 = makeRegisterPair(a6, d2);

    Register before[16];
    for (int i = 0; i < 16; ++i) before[i].value = registerFile[i].value;
    movemLToEa(wrapRegisterList(a6d2), eaAbsLong(0x100));
    EXPECT_EQ(readLong(0x100), 0x22222222u);
    EXPECT_EQ(readLong(0x104), 0xA6A6A6A6u);
    movemWToEa(wrapRegisterList(a6d2), eaAbsLong(0x200));
    EXPECT_EQ(readLong(0x200), 0x2222A6A6u);
    EXPECT_EQ(readWord(0x204), 0u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(registerFile[i].value, before[i].value) << i;

    D(2).value = 0;
    A(6).value = 0;
    A(0).value = 0x100;
    movemLFromEa(eaDisp16(A(0), 0), wrapRegisterList(a6d2));
    EXPECT_EQ(contents(D(2)), 0x22222222u);
    EXPECT_EQ(contents(A(6)), 0xA6A6A6A6u);
    EXPECT_EQ(contents(A(0)), 0x100u);
    movemWFromEa(eaAbsLong(0x200), wrapRegisterList(a6d2));
    EXPECT_EQ(contents(D(2)), 0x00002222u);
    EXPECT_EQ(contents(A(6)), 0xFFFFA6A6u);

    // The load helpers advance the caller's address past what they read: two longs give 0x108, two
    // words 0x204.
    uint32_t address = 0x100;
    movemLLoad(wrapRegisterList(a6d2), address);
    EXPECT_EQ(address, 0x108u);
    address = 0x200;
    movemWLoad(wrapRegisterList(a6d2), address);
    EXPECT_EQ(address, 0x204u);
}

TEST_F(Movem, UserA7TakesPartInUserModeOnly) {
    D(0).value = 0x00000D00;
    const RegisterInterval d0 = makeSingleRegister(D(0));
    const RegisterInterval a7 = makeSingleRegister(A(7));
    const RegisterIntervalPair d0a7 = makeRegisterPair(d0, a7);

    movemLToEa(wrapRegisterList(d0a7), eaAbsLong(0x100));
    EXPECT_EQ(readLong(0x104), 0x1000u) << "in user mode the A7 slot is the user A7";

    // Setting S makes activeStackPointer() give the supervisor stack pointer, while the list still
    // names the user A7.
    useStatusRegister(kFlagS | kFlagZ);
    // The A7 entry is skipped without leaving a hole: D0 lands directly at 0x2000 - 4, and the
    // pointer moves by 4, not 8.
    movemLPredec(wrapRegisterList(d0a7), activeStackPointer());
    EXPECT_EQ(readLong(0x1FFC), 0x0D00u) << "only D0 is stored";
    EXPECT_EQ(readLong(0x1FF8), 0u);
    EXPECT_EQ(contents(supervisorStackPointer), 0x1FFCu);
    EXPECT_EQ(contents(A(7)), 0x1000u);

    D(0).value = 0;
    // A marker in the next long: had the A7 entry taken part, the load would have read it and left
    // the pointer at 0x2004.
    writeLong(0x2000, 0x12345678);
    movemLPostinc(activeStackPointer(), wrapRegisterList(d0a7));
    EXPECT_EQ(contents(D(0)), 0x0D00u);
    EXPECT_EQ(contents(supervisorStackPointer), 0x2000u) << "the A7 slot loaded nothing";
    EXPECT_EQ(contents(A(7)), 0x1000u);

    movemLToEa(wrapRegisterList(d0a7), eaAbsLong(0x300));
    EXPECT_EQ(readLong(0x300), 0x0D00u);
    EXPECT_EQ(readLong(0x304), 0u);
}

}  // namespace
