/*
 * Checks how operand addresses are formed: displacements and word indexes are sign-extended, the
 * sum is cut to 24 bits, and increment and decrement modes change their register at build time.
 * The tests set global registers, call a builder and read the operand back with `contents`.
 * Builders return references into a pool of two shared objects, so an operand survives one further
 * build and is overwritten by the second. The last test covers accessors that must leave the
 * status register as it was.
 */
#include "runtime/operands.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/runtime/ops_fixture.h"

namespace {

using namespace Sim68k;

// Registers, memory and the status register are globals, so each test starts from a reset machine.
class Operands : public ::testing::Test {
protected:
    void SetUp() override { resetMachineState(); }
};

using opstest::contents;

TEST_F(Operands, BuildersFormSignedSumsMaskedTo24Bits) {
    A(0).value = 0x00FFFFF0;
    A(1).value = static_cast<int32_t>(0x80001000u);
    A(2).value = 0x00001000;
    A(3).value = static_cast<int32_t>(0xFF345678u);
    // All five condition codes and some bits above them are set, so a builder that cleared flags
    // would show at the end of the test.
    statusRegister = 0x271F;

    struct Case {
        const char* what;
        MemoryLocation& (*build)();
        uint32_t address;
    };
    // For example, d16 0x8000 extends to 0xFFFF8000, and 0x1000 + 0xFFFF8000 = 0xFFFF9000 masks to
    // 0xFF9000. With d8 0x80 and an index of -1 the sum is 0x1000 - 0x80 - 1 = 0xF7F.
    const Case cases[] = {
        {"(An) drops the upper byte", []() -> MemoryLocation& { return eaIndirect(A(3)); }, 0x345678},
        {"d16 carries past 24 bits", []() -> MemoryLocation& { return eaDisp16(A(0), 0x0020); }, 0x000010},
        {"d16 negative", []() -> MemoryLocation& { return eaDisp16(A(1), -2); }, 0x000FFE},
        {"d16 written as a word", []() -> MemoryLocation& { return eaDisp16(A(1), 0xFFFE); }, 0x000FFE},
        {"d16 0x7FFF", []() -> MemoryLocation& { return eaDisp16(A(2), 0x7FFF); }, 0x008FFF},
        {"d16 0x8000", []() -> MemoryLocation& { return eaDisp16(A(2), 0x8000); }, 0xFF9000},
        {"d8 0x7F, long index 0x80000000",
         []() -> MemoryLocation& { return eaIndexLong(A(2), 0x7F, 0x80000000u); }, 0x00107F},
        {"d8 0x80, long index all ones",
         []() -> MemoryLocation& { return eaIndexLong(A(2), 0x80, 0xFFFFFFFFu); }, 0x000F7F},
        {"long index counts all 32 bits",
         []() -> MemoryLocation& { return eaIndexLong(A(2), 0, 0x00010000u); }, 0x011000},
        {"word index 0xFFFF, d8 0x80",
         []() -> MemoryLocation& { return eaIndexWord(A(2), 0x80, 0xFFFF); }, 0x000F7F},
        {"word index 0x7FFF, d8 0x7F",
         []() -> MemoryLocation& { return eaIndexWord(A(2), 0x7F, 0x7FFF); }, 0x00907E},
        {"word index ignores the high word",
         []() -> MemoryLocation& { return eaIndexWord(A(2), 0, 0x12348000u); }, 0xFF9000},
        {"(xxx).L drops the upper byte", []() -> MemoryLocation& { return eaAbsLong(0xFFABCDEFu); }, 0xABCDEF},
        {"(xxx).W 0x8000", []() -> MemoryLocation& { return eaAbsWord(0x8000); }, 0xFF8000},
        {"(xxx).W 0x7FFE", []() -> MemoryLocation& { return eaAbsWord(0x7FFE); }, 0x007FFE},
        {"(xxx).W 0xFFFF", []() -> MemoryLocation& { return eaAbsWord(0xFFFF); }, 0xFFFFFF},
        {"(xxx).W 0", []() -> MemoryLocation& { return eaAbsWord(0); }, 0x000000},
        {"PC index negative", []() -> MemoryLocation& { return eaPcIndex(0xFFFE, 0x80010); }, 0x08000E},
        {"PC index low word only",
         []() -> MemoryLocation& { return eaPcIndex(0x00010002u, 0x80010); }, 0x080012},
        {"PC index wraps", []() -> MemoryLocation& { return eaPcIndex(1, 0xFFFFFFFFu); }, 0x000000},
    };
    for (const Case& c : cases) {
        MemoryLocation& operand = c.build();
        EXPECT_EQ(contents(operand), c.address) << c.what;
        // The pool index points at the object just handed out, so this must be checked before
        // another build moves it.
        EXPECT_EQ(&operand, &EaPool::objects[eaPoolIndex]) << c.what;
        EXPECT_FALSE(operand.isRegister()) << c.what;
    }
    EXPECT_EQ(contents(A(0)), 0x00FFFFF0u);
    EXPECT_EQ(contents(A(1)), 0x80001000u) << "displacement modes leave the base register alone";
    EXPECT_EQ(contents(A(2)), 0x00001000u);
    EXPECT_EQ(contents(A(3)), 0xFF345678u);
    EXPECT_EQ(statusRegister, 0x271Fu) << "builders never touch the status register";
}

TEST_F(Operands, IncrementAndDecrementStepByOperandSizeAtBuildTime) {
    struct Case {
        const char* what;
        MemoryLocation& (*build)(Register&);
        int reg;  // 8-15: A0-A7
        uint32_t before;
        uint32_t address;
        uint32_t after;
    };
    // The operand's address is masked to 24 bits while the register counts in all 32: 0x00FFFFFE +
    // 4 leaves 0x01000002 in A0, yet the operand is at 0xFFFFFE. Postincrement uses the address
    // before the step, predecrement the one after it.
    const Case cases[] = {
        {"-(A7).B moves A7 by one", &eaPreDecB, 15, 0x00001000, 0x000FFF, 0x00000FFF},
        {"(A7)+.B moves A7 by one", &eaPostIncB, 15, 0x00000FFF, 0x000FFF, 0x00001000},
        {"(A7)+.W", &eaPostIncW, 15, 0x00001000, 0x001000, 0x00001002},
        {"-(A7).L", &eaPreDecL, 15, 0x00001000, 0x000FFC, 0x00000FFC},
        {"(An)+.L past 24 bits", &eaPostIncL, 8, 0x00FFFFFE, 0xFFFFFE, 0x01000002},
        {"(An)+.W past 31 bits", &eaPostIncW, 8, 0x7FFFFFFF, 0xFFFFFF, 0x80000001},
        {"-(An).W below zero", &eaPreDecW, 8, 0x00000000, 0xFFFFFE, 0xFFFFFFFE},
        {"-(An).L onto the top byte", &eaPreDecL, 9, 0x80000004, 0x000000, 0x80000000},
        {"-(An).B", &eaPreDecB, 9, 0x00000001, 0x000000, 0x00000000},
        {"(An)+.B all ones", &eaPostIncB, 9, 0xFFFFFFFF, 0xFFFFFF, 0x00000000},
    };
    for (const Case& c : cases) {
        Register& an = registerFile[c.reg];
        an.value = static_cast<int32_t>(c.before);
        const MemoryLocation& operand = c.build(an);
        EXPECT_EQ(contents(operand), c.address) << c.what;
        EXPECT_EQ(contents(an), c.after) << c.what;
    }
}

TEST_F(Operands, SupervisorStackPointerTakesTheUpdateWhenPassedAsA7) {
    statusRegister = kFlagS;
    A(7).value = 0x1000;
    supervisorStackPointer.value = 0x2000;
    // The builder updates whichever register it is given; `activeStackPointer` makes the choice
    // from the S flag.
    EXPECT_EQ(contents(eaPreDecL(activeStackPointer())), 0x001FFCu);
    EXPECT_EQ(contents(supervisorStackPointer), 0x1FFCu);
    EXPECT_EQ(contents(A(7)), 0x1000u);
}

TEST_F(Operands, PoolHandsOutItsTwoObjectsInTurn) {
    MemoryLocation& first = eaAbsLong(0x100);
    MemoryLocation& second = eaAbsLong(0x200);
    EXPECT_NE(&first, &second);
    MemoryLocation& third = eaAbsLong(0x300);
    EXPECT_EQ(&third, &first) << "a third build reuses the first object";
    EXPECT_EQ(contents(first), 0x300u);
    EXPECT_EQ(contents(second), 0x200u) << "the second operand survives the third build";

    // The word-index form hands over to the long-index form: still one build.
    MemoryLocation& before = eaAbsLong(0x400);
    A(0).value = 0x1000;
    // This takes the pool object after `before`; a second pool step inside the call would land on
    // `before` and overwrite 0x400. The sum is 0x1000 + 2 - 2.
    MemoryLocation& indexed = eaIndexWord(A(0), 2, 0xFFFE);
    EXPECT_NE(&indexed, &before);
    EXPECT_EQ(contents(before), 0x400u);
    EXPECT_EQ(contents(indexed), 0x1000u);
}

TEST_F(Operands, TwoIncrementsInOneInstructionTakeConsecutiveAddresses) {
    A(0).value = 0x100;
    // Both operands are alive together, which two pool objects just allow. The second build sees
    // A0 as the first left it, at 0x104.
    const MemoryLocation& source = eaPostIncL(A(0));
    const MemoryLocation& destination = eaPostIncL(A(0));
    EXPECT_EQ(contents(source), 0x100u);
    EXPECT_EQ(contents(destination), 0x104u);
    EXPECT_EQ(contents(A(0)), 0x108u);
}

TEST_F(Operands, RawAccessorsReadWithoutFlags) {
    // Z is set and the values read below are nonzero, so an accessor that set flags as MOVE does
    // would lose it.
    statusRegister = kFlagX | kFlagZ;
    D(0).value = 0x12345680;
    // The upper byte 0xFF drops out of memory addresses, so (A1) reaches the word written at
    // 0x100.
    A(1).value = static_cast<int32_t>(0xFF000100u);
    writeWord(0x100, 0x8001);

    EXPECT_EQ(getByteRaw(D(0)), 0x80);
    EXPECT_EQ(getWordRaw(D(0)), 0x5680);
    EXPECT_EQ(getWordRaw(eaIndirect(A(1))), 0x8001);
    EXPECT_EQ(getByteRaw(eaDisp16(A(1), 1)), 0x01);
    EXPECT_EQ(addressOf(D(0)), 0x12345680u);
    EXPECT_EQ(addressOf(A(1)), 0xFF000100u) << "a register operand gives all 32 bits";
    EXPECT_EQ(addressOf(eaDisp16(A(1), -1)), 0x0000FFu);
    EXPECT_EQ(statusRegister, kFlagX | kFlagZ);
}

}  // namespace
