/*
 * Checks AND, OR, EOR, NOT and the single-bit operations through tables of cases. Each row gives a
 * source or bit number, the operand's starting contents and the expected result, and is run with
 * all flags clear and again with all set, so both a flag wrongly changed and one wrongly kept show
 * up. Register operands carry a fill above the operation's size and memory operands lie between
 * guard bytes, which exposes a write that is too wide. Since an operation changes both its operand
 * and statusRegister, the two are set again before every run.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/machine.h"
#include "runtime/ops_logic.h"
#include "tests/runtime/ops_fixture.h"

namespace {

using namespace Sim68k;

using namespace opstest;

// Starts each test from a reset machine, so registers, memory and flags left by one test cannot
// decide another.
class LogicOps : public ::testing::Test {
protected:
    void SetUp() override { resetMachineState(); }
};

using ValueOp = void (*)(uint32_t, EffectiveAddress&);

TEST_F(LogicOps, BitwiseOperationsFollowTheNzRuleAndKeepX) {
    struct Case {
        const char* what;
        // One signature serves every row. The NOT operations take no source, so their rows wrap
        // them in lambdas that ignore the first argument.
        ValueOp op;
        int size;
        uint32_t source;
        uint32_t destination;
        uint32_t result;
        uint32_t nz;  // N and Z after; V and C are always cleared and X always kept
    };
    // N is the top bit at the operation's own size and Z covers only that size. For orBImm the
    // source 0xFFFFFF00 counts as 0x00, so the result byte is zero and Z is set; source bits
    // leaking upwards would also turn the fill 0xA5A5A5 in D0 into 0xFFFFFF.
    const Case cases[] = {
        {"andB to zero", andB, 1, 0x0F, 0xF0, 0x00, kZ},
        {"andBImm ignores source bits above the byte", andBImm, 1, 0xFFFFFF80, 0xFF, 0x80, kN},
        {"andW keeps the sign", andW, 2, 0x8001, 0xFFFF, 0x8001, kN},
        {"andWImm", andWImm, 2, 0x7FFF, 0xFFFF, 0x7FFF, 0},
        {"andL", andL, 4, 0x80000000, 0xFFFFFFFF, 0x80000000, kN},
        {"andLImm 0x0000FFFF", andLImm, 4, 0x0000FFFF, 0x12348765, 0x00008765, 0},
        {"orB 0x80", orB, 1, 0x80, 0x00, 0x80, kN},
        {"orBImm of zeros", orBImm, 1, 0xFFFFFF00, 0x00, 0x00, kZ},
        {"orW", orW, 2, 0x8000, 0x0001, 0x8001, kN},
        {"orWImm", orWImm, 2, 0x0100, 0x0010, 0x0110, 0},
        {"orL of zeros", orL, 4, 0, 0, 0, kZ},
        {"orLImm", orLImm, 4, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, kN},
        {"eorB", eorB, 1, 0xFF, 0x7F, 0x80, kN},
        {"eorBImm", eorBImm, 1, 0x01, 0x01, 0x00, kZ},
        {"eorW of equal words", eorW, 2, 0xFFFF, 0xFFFF, 0x0000, kZ},
        {"eorWImm", eorWImm, 2, 0x8000, 0x0000, 0x8000, kN},
        {"eorL", eorL, 4, 0x80000000, 0xFFFFFFFF, 0x7FFFFFFF, 0},
        {"eorLImm", eorLImm, 4, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, kN},
        {"notB of 0xFF", [](uint32_t, EffectiveAddress& d) { notB(d); }, 1, 0, 0xFF, 0x00, kZ},
        {"notB of 0x7F", [](uint32_t, EffectiveAddress& d) { notB(d); }, 1, 0, 0x7F, 0x80, kN},
        {"notW of 0", [](uint32_t, EffectiveAddress& d) { notW(d); }, 2, 0, 0x0000, 0xFFFF, kN},
        {"notW of 0x8000", [](uint32_t, EffectiveAddress& d) { notW(d); }, 2, 0, 0x8000, 0x7FFF, 0},
        {"notL of 0x7FFFFFFF", [](uint32_t, EffectiveAddress& d) { notL(d); }, 4, 0, 0x7FFFFFFF,
         0x80000000, kN},
        {"notL of all ones", [](uint32_t, EffectiveAddress& d) { notL(d); }, 4, 0, 0xFFFFFFFF, 0,
         kZ},
    };
    for (const Case& c : cases) {
        // For a byte the mask is 0xFF, so D0 starts with 0xA5A5A5 above the operand: orB of 0x80
        // into 0x00 must leave 0xA5A5A580. For a long the mask covers the whole register and no
        // fill remains.
        const uint32_t mask = sizeMask(c.size);
        for (uint32_t ccrBefore : {0u, kAllCcr}) {
            // In D0, whose bits above the size must survive.
            D(0).value = static_cast<int32_t>((kFill & ~mask) | c.destination);
            statusRegister = ccrBefore;
            c.op(c.source, D(0));
            EXPECT_EQ(static_cast<uint32_t>(D(0).value), (kFill & ~mask) | c.result) << c.what;
            // With every flag set beforehand, eorW of equal words must leave exactly X and Z.
            EXPECT_EQ(statusRegister, (ccrBefore & kX) | c.nz) << c.what;

            // In memory, big-endian, between guard bytes.
            const uint32_t end = kMemory + static_cast<uint32_t>(c.size);
            writeByte(kMemory - 1, kGuard);
            writeByte(end, kGuard);
            MemoryLocation m(kMemory);
            // The bytes are written after m is built, so the operation has to fetch them through
            // the operand when it runs.
            pokeSized(kMemory, c.size, c.destination);
            // The register run has already changed the flags, so they are put back before the
            // memory run.
            statusRegister = ccrBefore;
            c.op(c.source, m);
            EXPECT_EQ(peekSized(kMemory, c.size), c.result) << c.what << " in memory";
            EXPECT_EQ(readByte(kMemory - 1), kGuard) << c.what;
            EXPECT_EQ(readByte(end), kGuard) << c.what;
            EXPECT_EQ(statusRegister, (ccrBefore & kX) | c.nz) << c.what << " in memory";
        }
    }
}

TEST_F(LogicOps, OperandFormsReadTheSourceAtTheirOwnSize) {
    writeLong(0x2000, 0x0F0F0F0F);
    using EaOp = void (*)(const EffectiveAddress&, EffectiveAddress&);
    struct Case {
        const char* what;
        EaOp op;
        uint32_t result;
    };
    // D1 starts as all ones and each source byte is 0x0F, so in the AND and EOR rows the digits
    // other than F show the width: eorWEa turns only the low word into 0xF0F0.
    const Case cases[] = {
        {"andBEa", andBEa, 0xFFFFFF0F},
        {"andWEa", andWEa, 0xFFFF0F0F},
        {"andLEa", andLEa, 0x0F0F0F0F},
        {"orBEa", orBEa, 0xFFFFFFFF},
        {"orWEa", orWEa, 0xFFFFFFFF},
        {"orLEa", orLEa, 0xFFFFFFFF},
        {"eorBEa", eorBEa, 0xFFFFFFF0},
        {"eorWEa", eorWEa, 0xFFFFF0F0},
        {"eorLEa", eorLEa, 0xF0F0F0F0},
    };
    for (const Case& c : cases) {
        D(1).value = -1;
        c.op(MemoryLocation(0x2000), D(1));
        EXPECT_EQ(static_cast<uint32_t>(D(1).value), c.result) << c.what;
    }
    // The same operations with a register source, as the translated code passes EOR's Dn.
    D(2).value = 0x000000FF;
    D(3).value = 0x0000FF00;
    orWEa(D(2), D(3));
    // The upper word of D3 was zero and stays so, which makes the whole register 0x0000FFFF, a
    // positive number.
    EXPECT_EQ(D(3).value, 0xFFFF);
}

TEST_F(LogicOps, BitOperationsSetZFromTheBitBeforeAndTouchNothingElse) {
    using BitOp = void (*)(uint32_t, EffectiveAddress&);
    // The long forms take a Register, while the table's signature has the base type, so these
    // lambdas cast down. That is valid only for an operand that really is a Register: a row with a
    // long form must have onRegister set.
    auto btstLOp = [](uint32_t b, EffectiveAddress& d) { btstL(b, static_cast<Register&>(d)); };
    auto btstBOp = [](uint32_t b, EffectiveAddress& d) { btstB(b, d); };
    auto bsetLOp = [](uint32_t b, EffectiveAddress& d) { bsetL(b, static_cast<Register&>(d)); };
    auto bclrLOp = [](uint32_t b, EffectiveAddress& d) { bclrL(b, static_cast<Register&>(d)); };
    auto bchgLOp = [](uint32_t b, EffectiveAddress& d) { bchgL(b, static_cast<Register&>(d)); };
    struct Case {
        const char* what;
        BitOp op;
        bool onRegister;  // the long forms work on D0, the byte forms on a memory byte
        uint32_t bit;
        uint32_t before;
        uint32_t after;
        bool zero;  // Z afterwards: the selected bit was 0
    };
    // Bit numbers wrap at the operand's width, 32 for a register and 8 for a memory byte: 36
    // selects bit 4 and 9 selects bit 1. Z reports the bit as it was before the change, so bsetL
    // 63 on 0 sets bit 31 and still leaves Z set.
    const Case cases[] = {
        {"btstL 33 tests bit 1", btstLOp, true, 33, 0x00000002, 0x00000002, false},
        {"btstL 0 on 2", btstLOp, true, 0, 0x00000002, 0x00000002, true},
        {"btstL 31", btstLOp, true, 31, 0x80000000, 0x80000000, false},
        {"btstL 63 tests bit 31", btstLOp, true, 63, 0x7FFFFFFF, 0x7FFFFFFF, true},
        {"btstB 9 tests bit 1", btstBOp, false, 9, 0x02, 0x02, false},
        {"btstB 7 of 0x7F", btstBOp, false, 7, 0x7F, 0x7F, true},
        {"bsetL 63 sets bit 31", bsetLOp, true, 63, 0x00000000, 0x80000000, true},
        {"bsetL on a set bit", bsetLOp, true, 0, 0x00000001, 0x00000001, false},
        {"bsetB 9 sets bit 1", bsetB, false, 9, 0x00, 0x02, true},
        {"bsetB 7", bsetB, false, 7, 0x01, 0x81, true},
        {"bclrL 31", bclrLOp, true, 31, 0x80000000, 0x00000000, false},
        {"bclrL on a clear bit", bclrLOp, true, 5, 0x00000000, 0x00000000, true},
        {"bclrB 15 clears bit 7", bclrB, false, 15, 0xFF, 0x7F, false},
        {"bchgB 0 of 0x01", bchgB, false, 0, 0x01, 0x00, false},
        {"bchgB 7 of 0x00", bchgB, false, 7, 0x00, 0x80, true},
        {"bchgL 36 inverts bit 4", bchgLOp, true, 36, 0x00000010, 0x00000000, false},
        {"bchgL 16 of 0", bchgLOp, true, 16, 0x00000000, 0x00010000, true},
    };
    for (const Case& c : cases) {
        for (uint32_t ccrBefore : {0u, kAllCcr}) {
            // One long lays out the guards and the operand: 0xEE at 0x0FFF, the operand byte at
            // 0x1000 and 0xEEEE at 0x1001.
            writeLong(kMemory - 1, 0xEE00EEEE);
            MemoryLocation m(kMemory);
            if (c.onRegister) {
                D(0).value = static_cast<int32_t>(c.before);
            } else {
                m.setByte(static_cast<uint8_t>(c.before));
            }
            statusRegister = ccrBefore;
            // The cast gives both arms a common base type. The result is then a reference to the
            // operand itself, not a copy, so the change is visible in D(0) or in memory.
            c.op(c.bit, c.onRegister ? static_cast<EffectiveAddress&>(D(0)) : m);
            if (c.onRegister) {
                EXPECT_EQ(static_cast<uint32_t>(D(0).value), c.after) << c.what;
            } else {
                EXPECT_EQ(readByte(kMemory), c.after) << c.what;
                EXPECT_EQ(readByte(kMemory - 1), kGuard) << c.what;
                EXPECT_EQ(readWord(kMemory + 1), 0xEEEE) << c.what;
            }
            // Here V and C must survive, unlike in the logic operations. With all flags set and a
            // selected bit of 1, only Z drops: 0x1F becomes 0x1B.
            EXPECT_EQ(statusRegister, (ccrBefore & ~kZ) | (c.zero ? kZ : 0)) << c.what;
        }
    }
}

}  // namespace
