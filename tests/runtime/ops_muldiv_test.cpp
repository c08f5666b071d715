/*
 * Runs the 68k word multiply and divide operations over tables of operands and compares the whole
 * destination register and the whole status word. Table rows go through runCases, which loads D0
 * and the flags, calls the operation and checks the outcome, so no row depends on the one before
 * it. The last test covers the forms that take an effective address, where the question is which
 * word of the source they read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "runtime/machine.h"
#include "runtime/ops_muldiv.h"

namespace {

using namespace Sim68k;

constexpr uint32_t kX = kFlagX, kN = kFlagN, kZ = kFlagZ, kV = kFlagV, kC = kFlagC;
constexpr uint32_t kAllCcr = kX | kN | kZ | kV | kC;

class MulDivOps : public ::testing::Test {
protected:
    void SetUp() override { resetMachineState(); }
};

using WordOp = void (*)(uint32_t, Register&);

struct MulDivCase {
    const char* what;
    WordOp op;
    uint32_t source;
    uint32_t before;  // the destination register
    uint32_t ccrBefore;
    uint32_t after;
    uint32_t ccrAfter;
};

void runCases(const MulDivCase* begin, const MulDivCase* end) {
    for (const MulDivCase* c = begin; c != end; ++c) {
        // D1 stands next to the destination and must keep this pattern, so a write to the wrong
        // register shows.
        D(1).value = static_cast<int32_t>(0x5A5A5A5A);
        D(0).value = static_cast<int32_t>(c->before);
        // The bits of 0x2700 lie outside the condition codes; comparing the whole word below
        // checks that an operation leaves them alone.
        statusRegister = 0x2700 | c->ccrBefore;
        c->op(c->source, D(0));
        EXPECT_EQ(static_cast<uint32_t>(D(0).value), c->after) << c->what;
        EXPECT_EQ(statusRegister, 0x2700 | c->ccrAfter) << c->what;
        EXPECT_EQ(static_cast<uint32_t>(D(1).value), 0x5A5A5A5Au) << c->what;
    }
}

TEST_F(MulDivOps, MultiplicationsGiveTheFull32BitProductAndClearVAndC) {
    // N and Z come from the 32-bit product: 0xFFFF * 0xFFFF = 0xFFFE0001 has bit 31 set and gives
    // N. The signed form reads 0x8000 as -32768, so 32767 * -32768 = -0x3FFF8000, stored as
    // 0xC0008000.
    const MulDivCase cases[] = {
        {"muluW 0xFFFF by 0xFFFF ignores the upper word", muluW, 0xFFFF, 0xABCDFFFF, 0, 0xFFFE0001,
         kN},
        {"muluW 0x8000 by 0x8000", muluW, 0x8000, 0x00008000, kV | kC, 0x40000000, 0},
        {"muluW ignores source bits above the word", muluW, 0x00010002, 0xFFFF0003, 0, 6, 0},
        {"muluW by 0 keeps X", muluW, 0, 0x12345678, kX | kN, 0, kX | kZ},
        {"mulsW -1 by 2", mulsW, 0xFFFF, 0x00000002, kV, 0xFFFFFFFE, kN},
        {"mulsW 0 by anything", mulsW, 0, 0x12345678, kN | kC, 0, kZ},
        {"mulsW -32768 by -32768", mulsW, 0x8000, 0x00008000, 0, 0x40000000, 0},
        {"mulsW 32767 by -32768", mulsW, 0x7FFF, 0x00008000, kX, 0xC0008000, kX | kN},
        {"mulsW -1 by -1 ignores the upper word", mulsW, 0xFFFF, 0x7FFFFFFF, 0, 1, 0},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST_F(MulDivOps, UnsignedDivisionPacksRemainderAndQuotientOrReportsOverflow) {
    // The remainder goes to the upper word and the quotient to the lower: 10 / 3 = 3 remainder 1
    // gives 0x00010003. N and Z look at the 16-bit quotient alone, so 6 / 7 sets Z though the
    // register holds 0x00060000. The first overflow row has the smallest quotient that does not
    // fit: 0x00020001 / 2 = 0x10000.
    const MulDivCase cases[] = {
        {"divuW 3 into 10", divuW, 3, 10, kX | kN | kZ | kV | kC, 0x00010003, kX},
        {"divuW 1 into 0xFFFF", divuW, 1, 0x0000FFFF, 0, 0x0000FFFF, kN},
        {"divuW 5 into 0", divuW, 5, 0, 0, 0, kZ},
        {"divuW 7 into 6 leaves only a remainder", divuW, 7, 6, 0, 0x00060000, kZ},
        {"divuW 0xFFFF into the largest quotient", divuW, 0xFFFF, 0xFFFEFFFF, 0, 0xFFFEFFFF, kN},
        {"divuW ignores divisor bits above the word", divuW, 0x00010002, 16, 0, 8, 0},
        // A quotient above 0xFFFF: V set, C cleared, register, N, Z and X untouched.
        {"divuW 2 into 0x00020001 overflows", divuW, 2, 0x00020001, kN | kZ | kC, 0x00020001,
         kN | kZ | kV},
        {"divuW 0xFFFF into 0xFFFF0000 overflows", divuW, 0xFFFF, 0xFFFF0000, kX, 0xFFFF0000,
         kX | kV},
        // A zero divisor does nothing at all.
        {"divuW 0 with no flags", divuW, 0, 0x12345678, 0, 0x12345678, 0},
        {"divuW 0 with every flag", divuW, 0, 0x12345678, kAllCcr, 0x12345678, kAllCcr},
        {"divuW 0x10000 is a zero divisor", divuW, 0x10000, 0x00000005, kC, 0x00000005, kC},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST_F(MulDivOps, SignedDivisionTruncatesTowardZeroWithTheRemainderSignedLikeTheDividend) {
    // -7 / 2 gives -3 remainder -1, packed as 0xFFFFFFFD; 7 / -2 gives -3 remainder 1, packed as
    // 0x0001FFFD. The lower limit is tried from both sides: -65536 / 2 = -32768 fits, -65538 / 2 =
    // -32769 does not. -2^31 / -1 exceeds even a 32-bit signed integer, so it must be caught
    // before a division in that type.
    const MulDivCase cases[] = {
        {"divsW 2 into -7", divsW, 2, 0xFFFFFFF9, 0, 0xFFFFFFFD, kN},
        {"divsW -2 into 7", divsW, 0xFFFE, 7, 0, 0x0001FFFD, kN},
        {"divsW -2 into -7", divsW, 0xFFFE, 0xFFFFFFF9, kX, 0xFFFF0003, kX},
        {"divsW 3 into -2 leaves only a remainder", divsW, 3, 0xFFFFFFFE, 0, 0xFFFE0000, kZ},
        {"divsW -1 into 0x8000 gives -32768", divsW, 0xFFFF, 0x00008000, 0, 0x00008000, kN},
        {"divsW 2 into -65536 gives -32768", divsW, 2, 0xFFFF0000, 0, 0x00008000, kN},
        {"divsW 1 into 32767", divsW, 1, 0x00007FFF, kV | kC, 0x00007FFF, 0},
        // Quotients outside -32768..32767.
        {"divsW 1 into 32768 overflows", divsW, 1, 0x00008000, kZ, 0x00008000, kZ | kV},
        {"divsW -1 into -2^31 overflows", divsW, 0xFFFF, 0x80000000, kC | kN, 0x80000000, kN | kV},
        {"divsW 2 into -65538 overflows", divsW, 2, 0xFFFEFFFE, kX, 0xFFFEFFFE, kX | kV},
        // A zero divisor does nothing at all.
        {"divsW 0", divsW, 0, 0xFFFFFFF9, kAllCcr, 0xFFFFFFF9, kAllCcr},
        {"divsW 0xFFFF0000 is a zero divisor", divsW, 0xFFFF0000, 0x80000000, kV, 0x80000000, kV},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST_F(MulDivOps, OperandFormsUseTheSourceWord) {
    // 0x0003 at 0x2000 followed by 0xFFFF: reading a long or the wrong word changes every result.
    writeLong(0x2000, 0x0003FFFF);
    using EaOp = void (*)(const EffectiveAddress&, Register&);
    struct EaCase {
        const char* what;
        EaOp op;
        uint32_t before;
        uint32_t after;
    };
    // With 3 as the source word: 5 * 3 = 15, -5 * 3 = -15, 16 / 3 = 5 remainder 1, and -16 / 3 =
    // -5 remainder -1.
    const EaCase cases[] = {
        {"muluWEa", muluWEa, 0xFFFF0005, 0x0000000F},
        {"mulsWEa", mulsWEa, 0x0000FFFB, 0xFFFFFFF1},
        {"divuWEa", divuWEa, 0x00000010, 0x00010005},
        {"divsWEa", divsWEa, 0xFFFFFFF0, 0xFFFFFFFB},
    };
    for (const EaCase& c : cases) {
        D(2).value = static_cast<int32_t>(c.before);
        c.op(MemoryLocation(0x2000), D(2));
        EXPECT_EQ(static_cast<uint32_t>(D(2).value), c.after) << c.what;
    }
    // A data register as the source gives its low word.
    D(3).value = static_cast<int32_t>(0x12340004);
    D(4).value = 0x00000009;
    // 9 / 4 = 2 remainder 1; dividing by the whole of D3 would give a quotient of 0.
    divuWEa(D(3), D(4));
    EXPECT_EQ(D(4).value, 0x00010002);
}

}  // namespace
