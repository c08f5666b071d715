/*
 * Runs the add, subtract, negate and compare operations over tables of cases, checking results,
 * condition codes and that nothing beside the operand changed. In the tables that use the
 * fixture's helpers, `destination` plants the operand in D0 or memory, the operation runs, and
 * `expectDestination` and `ccr` check what it left. Plain forms rewrite all five flags, compares
 * keep X, extended forms take X in and may clear Z but not set it, and arithmetic on address
 * registers leaves the flags alone. Registers and flags are global, so tests plant the prior flags
 * wherever these matter.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/machine.h"
#include "runtime/ops_arith.h"
#include "tests/runtime/ops_fixture.h"

namespace {

using namespace Sim68k;

using namespace opstest;

// Bits of the status register outside the condition codes, which no operation here may touch.
constexpr uint32_t kSystemBits = 0x2700;

// Fixture with a reset machine for each test. `expectDestination` must be given the same form and
// size as the `destination` call before it, since it looks for the same fill bits or guard bytes.
class ArithOps : public ::testing::Test {
protected:
    void SetUp() override { resetMachineState(); }

    void setCcr(uint32_t ccr) { statusRegister = kSystemBits | ccr; }
    // Checks as it reads: the test also fails when bits outside the condition codes differ from
    // those `setCcr` planted, so it needs a `setCcr` call first.
    uint32_t ccr() const {
        EXPECT_EQ(statusRegister & ~kAllCcr, kSystemBits) << "bits outside the condition codes";
        return statusRegister & kAllCcr;
    }

    // A destination operand of `size` holding `v`: D0 with foreign bits above the size, or a
    // memory location with guard bytes on both sides.
    EffectiveAddress& destination(bool inMemory, int size, uint32_t v) {
        // For a byte, the value takes the low 8 bits and the fill keeps the upper 24. A long
        // covers the whole register, so no fill is left.
        if (!inMemory) {
            D(0).value = static_cast<int32_t>((kFill & ~sizeMask(size)) | (v & sizeMask(size)));
            return D(0);
        }
        // The guards touch the operand on both sides: for a word they are at kMemory - 1 and
        // kMemory + 2, so a write that is too wide changes one of them.
        writeByte(kMemory - 1, kGuard);
        writeByte(kMemory + static_cast<uint32_t>(size), kGuard);
        pokeSized(kMemory, size, v);
        memory_ = MemoryLocation(kMemory);
        return memory_;
    }

    // The destination holds `v` and nothing around it changed.
    void expectDestination(bool inMemory, int size, uint32_t v, const char* what) {
        // Rebuilds the same fill around the expected value, so a byte operation that carried into
        // bit 8 fails here even when its low byte is right.
        if (!inMemory) {
            EXPECT_EQ(static_cast<uint32_t>(D(0).value),
                      (kFill & ~sizeMask(size)) | (v & sizeMask(size)))
                << what << " in a register";
            return;
        }
        EXPECT_EQ(peekSized(kMemory, size), v & sizeMask(size)) << what << " in memory";
        EXPECT_EQ(readByte(kMemory - 1), kGuard) << what;
        EXPECT_EQ(readByte(kMemory + static_cast<uint32_t>(size)), kGuard) << what;
    }

    // Kept in the fixture because `destination` returns a reference to it, and a local there would
    // dangle. Each in-memory call replaces it, so one such operand exists at a time.
    MemoryLocation memory_;
};

using ValueOp = void (*)(uint32_t, EffectiveAddress&);

// `source` is passed as written, even with bits above `size`, while the helpers cut `destination`
// and `result` to `size`. The flag fields hold condition codes alone, as `setCcr` adds the other
// bits.
struct WriteCase {
    const char* what;
    ValueOp op;
    int size;
    uint32_t source;
    uint32_t destination;
    uint32_t ccrBefore;
    uint32_t result;
    uint32_t ccrAfter;
};

TEST_F(ArithOps, AddSubtractAndNegateWriteTheResultAndAllFiveFlags) {
    // In the first row 0xFF + 1 = 0x100, so the byte is 0 with Z set and the carry in C and X, but
    // no V because -1 + 1 fits. Subtraction is destination minus source: 0x7F - 0xFF is 127 + 1 =
    // 128, too big for a signed byte, giving 0x80 with N, V and a borrow in C and X. NEG takes one
    // operand, so lambdas fit it to `ValueOp`.
    const WriteCase cases[] = {
        // ADD
        {"addB 1 to 0xFF carries out", addB, 1, 0x01, 0xFF, 0, 0x00, kZ | kC | kX},
        {"addB 1 to 0x7F overflows", addB, 1, 0x01, 0x7F, 0, 0x80, kN | kV},
        {"addB 0x80 to 0x80", addB, 1, 0x80, 0x80, 0, 0x00, kZ | kV | kC | kX},
        {"addBImm ignores source bits above the byte", addBImm, 1, 0xFFFFFF01, 0x01, 0, 0x02, 0},
        {"addW 1 to 0x7FFF", addW, 2, 0x0001, 0x7FFF, 0, 0x8000, kN | kV},
        {"addW 0 to 0 clears a previous X", addW, 2, 0, 0, kAllCcr, 0, kZ},
        {"addW 0xFFFF to 0xFFFF", addW, 2, 0xFFFF, 0xFFFF, 0, 0xFFFE, kN | kC | kX},
        {"addWImm ignores source bits above the word", addWImm, 2, 0x12340001, 1, 0, 2, 0},
        {"addL 1 to 0x7FFFFFFF", addL, 4, 1, 0x7FFFFFFF, 0, 0x80000000, kN | kV},
        {"addL 1 to all ones", addL, 4, 1, 0xFFFFFFFF, 0, 0, kZ | kC | kX},
        {"addLImm 0x80000000 twice", addLImm, 4, 0x80000000, 0x80000000, 0, 0, kZ | kV | kC | kX},
        // SUB
        {"subB 1 from 0x80 overflows", subB, 1, 0x01, 0x80, 0, 0x7F, kV},
        {"subB -1 from 0x7F", subB, 1, 0xFF, 0x7F, 0, 0x80, kN | kV | kC | kX},
        {"subBImm equal values clear X", subBImm, 1, 0x42, 0x42, kX | kC | kN, 0, kZ},
        {"subW 1 from 0", subW, 2, 1, 0, 0, 0xFFFF, kN | kC | kX},
        {"subW 0x8000 from 0x7FFF", subW, 2, 0x8000, 0x7FFF, 0, 0xFFFF, kN | kV | kC | kX},
        {"subWImm 0x7FFF from 0x8000", subWImm, 2, 0x7FFF, 0x8000, 0, 0x0001, kV},
        {"subL 1 from 0x80000000", subL, 4, 1, 0x80000000, 0, 0x7FFFFFFF, kV},
        {"subL all ones from 0", subL, 4, 0xFFFFFFFF, 0, 0, 1, kC | kX},
        {"subLImm 5 from 5", subLImm, 4, 5, 5, kX, 0, kZ},
        // NEG (the source column is unused)
        {"negB 0", [](uint32_t, EffectiveAddress& d) { negB(d); }, 1, 0, 0, kX | kC, 0, kZ},
        {"negB 1", [](uint32_t, EffectiveAddress& d) { negB(d); }, 1, 0, 1, 0, 0xFF, kN | kC | kX},
        {"negB 0x80", [](uint32_t, EffectiveAddress& d) { negB(d); }, 1, 0, 0x80, 0, 0x80,
         kN | kV | kC | kX},
        {"negW 0x8000", [](uint32_t, EffectiveAddress& d) { negW(d); }, 2, 0, 0x8000, 0, 0x8000,
         kN | kV | kC | kX},
        {"negW 0x7FFF", [](uint32_t, EffectiveAddress& d) { negW(d); }, 2, 0, 0x7FFF, 0, 0x8001,
         kN | kC | kX},
        {"negL 0x80000000", [](uint32_t, EffectiveAddress& d) { negL(d); }, 4, 0, 0x80000000, 0,
         0x80000000, kN | kV | kC | kX},
        {"negL all ones", [](uint32_t, EffectiveAddress& d) { negL(d); }, 4, 0, 0xFFFFFFFF, 0, 1,
         kC | kX},
        {"negL 0", [](uint32_t, EffectiveAddress& d) { negL(d); }, 4, 0, 0, kAllCcr, 0, kZ},
    };
    for (const WriteCase& c : cases) {
        // Both operand forms must give the same result and flags. The flags are planted again for
        // each pass because the one before left its own.
        for (bool inMemory : {false, true}) {
            setCcr(c.ccrBefore);
            c.op(c.source, destination(inMemory, c.size, c.destination));
            expectDestination(inMemory, c.size, c.result, c.what);
            EXPECT_EQ(ccr(), c.ccrAfter) << c.what << (inMemory ? " in memory" : " in a register");
        }
    }
}

TEST_F(ArithOps, CompareSetsTheSubtractFlagsButKeepsXAndTheOperand) {
    using CompareOp = void (*)(uint32_t, const EffectiveAddress&);
    struct Case {
        const char* what;
        CompareOp op;
        int size;
        uint32_t source;
        uint32_t operand;
        uint32_t ccrBefore;
        uint32_t ccrAfter;
    };
    // The flags are those of operand minus source. In the first row 0 - 1 borrows, which sets C
    // but must not reach X as it does in `subB`; rows that start with X set check that it is not
    // cleared either.
    const Case cases[] = {
        {"cmpB 1 with 0 borrows, X stays clear", cmpB, 1, 0x01, 0x00, 0, kN | kC},
        {"cmpB 0x80 with 0x7F", cmpB, 1, 0x80, 0x7F, 0, kN | kV | kC},
        {"cmpBImm equal bytes", cmpBImm, 1, 0xFFFFFF7F, 0x7F, kN | kV | kC, kZ},
        {"cmpW 1 with 0x8000", cmpW, 2, 0x0001, 0x8000, 0, kV},
        {"cmpW 0xFFFF with 0xFFFF keeps X", cmpW, 2, 0xFFFF, 0xFFFF, kX, kX | kZ},
        {"cmpWImm 0x8000 with 0x7FFF", cmpWImm, 2, 0x8000, 0x7FFF, 0, kN | kV | kC},
        {"cmpL 5 with 5 keeps X", cmpL, 4, 5, 5, kX | kN | kC, kX | kZ},
        {"cmpL all ones with 0", cmpL, 4, 0xFFFFFFFF, 0, 0, kC},
        {"cmpLImm 1 with 0x80000000", cmpLImm, 4, 1, 0x80000000, kX, kX | kV},
    };
    for (const Case& c : cases) {
        for (bool inMemory : {false, true}) {
            setCcr(c.ccrBefore);
            c.op(c.source, destination(inMemory, c.size, c.operand));
            // The expected value is the operand itself, so a compare that stored its difference
            // would fail here.
            expectDestination(inMemory, c.size, c.operand, c.what);
            EXPECT_EQ(ccr(), c.ccrAfter) << c.what << (inMemory ? " in memory" : " in a register");
        }
    }
}

TEST_F(ArithOps, OperandFormsReadTheSourceAtTheirOwnSize) {
    // The source bytes 01 02 03 04 give a different sum for every size that could be read.
    writeLong(0x2000, 0x01020304);
    using EaOp = void (*)(const EffectiveAddress&, EffectiveAddress&);
    using EaCompare = void (*)(const EffectiveAddress&, const EffectiveAddress&);
    struct Case {
        const char* what;
        EaOp op;
        uint32_t result;
    };
    // Memory is big-endian, so a byte read at 0x2000 gives 0x01 and a word read 0x0102. For
    // `subWEa` that is 0x1010 - 0x0102 = 0x0F0E below an unchanged 0x1010; taking the low word of
    // the long would subtract 0x0304 instead.
    const Case cases[] = {
        {"addBEa", addBEa, 0x10101011},
        {"addWEa", addWEa, 0x10101112},
        {"addLEa", addLEa, 0x11121314},
        {"subBEa", subBEa, 0x1010100F},
        {"subWEa", subWEa, 0x10100F0E},
        {"subLEa", subLEa, 0x0F0E0D0C},
    };
    for (const Case& c : cases) {
        D(1).value = 0x10101010;
        c.op(MemoryLocation(0x2000), D(1));
        EXPECT_EQ(static_cast<uint32_t>(D(1).value), c.result) << c.what;
    }
    struct CompareCase {
        const char* what;
        EaCompare op;
        uint32_t operand;
    };
    // Each operand equals the source only when read at the right size.
    const CompareCase compares[] = {
        {"cmpBEa", cmpBEa, 0xFFFFFF01},
        {"cmpWEa", cmpWEa, 0xFFFF0102},
        {"cmpLEa", cmpLEa, 0x01020304},
    };
    for (const CompareCase& c : compares) {
        // With the whole register cleared, the check below demands Z and nothing else. For
        // `cmpWEa`, 0x0102 meets 0x0102, while a long compare would see 0xFFFF0102 and differ.
        statusRegister = 0;
        D(1).value = static_cast<int32_t>(c.operand);
        c.op(MemoryLocation(0x2000), D(1));
        EXPECT_EQ(statusRegister, kZ) << c.what;
    }
}

TEST_F(ArithOps, ExtendedFormsAddTheExtendBitAndOnlyEverClearZ) {
    using ExtendedOp = void (*)(const EffectiveAddress&, EffectiveAddress&);
    // NEGX has no source, so these wrappers drop it to share the table. The result is 0 -
    // destination - X.
    auto negxBOp = [](const EffectiveAddress&, EffectiveAddress& d) { negxB(d); };
    auto negxWOp = [](const EffectiveAddress&, EffectiveAddress& d) { negxW(d); };
    auto negxLOp = [](const EffectiveAddress&, EffectiveAddress& d) { negxL(d); };
    struct Case {
        const char* what;
        ExtendedOp op;
        int size;
        uint32_t source;
        uint32_t destination;
        uint32_t ccrBefore;
        uint32_t result;
        uint32_t ccrAfter;
    };
    // A zero result leaves Z as it was and a nonzero one clears it: 0xFFFF + 0 + X = 0x10000 gives
    // a zero word, so the first two rows differ just in the Z they began with. The carry comes in
    // from X, not C: `addxB` with C set and X clear gives 1 + 1 = 2.
    const Case cases[] = {
        {"addxW X+0+0xFFFF keeps a set Z", addxW, 2, 0, 0xFFFF, kX | kZ, 0, kZ | kC | kX},
        {"addxW X+0+0xFFFF keeps a clear Z", addxW, 2, 0, 0xFFFF, kX, 0, kC | kX},
        {"addxB X+0+0x7F overflows and clears Z", addxB, 1, 0, 0x7F, kX | kZ, 0x80, kN | kV},
        {"addxB without X", addxB, 1, 0x01, 0x01, kZ | kC, 0x02, 0},
        {"addxL 1+all ones keeps Z", addxL, 4, 1, 0xFFFFFFFF, kZ, 0, kZ | kC | kX},
        {"addxL X+0x7FFFFFFF", addxL, 4, 0, 0x7FFFFFFF, kX, 0x80000000, kN | kV},
        {"subxB 0-0-X borrows and clears Z", subxB, 1, 0, 0, kX | kZ, 0xFF, kN | kC | kX},
        {"subxW 1-0-X keeps Z", subxW, 2, 0, 1, kX | kZ, 0, kZ},
        {"subxL 0x80000000-0-X overflows", subxL, 4, 0, 0x80000000, kX, 0x7FFFFFFF, kV},
        {"subxL without X", subxL, 4, 1, 0, kZ, 0xFFFFFFFF, kN | kC | kX},
        {"negxB of 0 with X", negxBOp, 1, 0, 0, kX | kZ, 0xFF, kN | kC | kX},
        {"negxW of 0 without X keeps Z", negxWOp, 2, 0, 0, kZ | kV, 0, kZ},
        {"negxW of 0x8000", negxWOp, 2, 0, 0x8000, 0, 0x8000, kN | kV | kC | kX},
        {"negxL of all ones with X keeps Z", negxLOp, 4, 0, 0xFFFFFFFF, kX | kZ, 0, kZ | kC | kX},
    };
    for (const Case& c : cases) {
        for (bool inMemory : {false, true}) {
            // The source sits in D1, or in memory just below the destination as -(Ay),-(Ax) has it.
            MemoryLocation sourceInMemory(kMemory - 8);
            // The source takes at most four bytes from kMemory - 8, so it ends short of the guard
            // at kMemory - 1.
            pokeSized(kMemory - 8, c.size, c.source);
            D(1).value = static_cast<int32_t>(c.source);
            // The cast gives both arms a common type, so the reference binds to the chosen object
            // and not to a copy.
            const EffectiveAddress& source =
                inMemory ? static_cast<const EffectiveAddress&>(sourceInMemory) : D(1);
            setCcr(c.ccrBefore);
            c.op(source, destination(inMemory, c.size, c.destination));
            expectDestination(inMemory, c.size, c.result, c.what);
            EXPECT_EQ(ccr(), c.ccrAfter) << c.what << (inMemory ? " in memory" : " in a register");
        }
    }
}

TEST_F(ArithOps, ExtendedChainOverAWideValueLeavesZOnlyWhenEveryPartIsZero) {
    // 0x00000001'00000000 + 0xFFFFFFFF'00000000: the low longs sum to 0 and keep Z, the high
    // longs sum to 0 with a carry, so the 64-bit sum is 0 with X and C set.
    struct Case {
        uint32_t aHigh, aLow, bHigh, bLow;
        uint32_t high, low;
        bool zero;
    };
    // In the second row the low longs 1 + 0xFFFFFFFF give 0 with X set and Z kept; the high longs
    // then give 0 + 0 + 1 = 1, which clears Z.
    const Case cases[] = {
        {0x00000001, 0x00000000, 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000, true},
        {0x00000000, 0x00000001, 0x00000000, 0xFFFFFFFF, 0x00000001, 0x00000000, false},
        {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, true},
    };
    for (const Case& c : cases) {
        D(0).value = static_cast<int32_t>(c.aHigh);
        D(1).value = static_cast<int32_t>(c.aLow);
        D(2).value = static_cast<int32_t>(c.bHigh);
        D(3).value = static_cast<int32_t>(c.bLow);
        // Assigning the whole register also clears the X that the first case leaves set, which
        // would otherwise add 1 to the next low sum.
        statusRegister = kZ;  // what MOVE #4,CCR leaves before such a chain
        // The low longs go first, since their carry reaches the high longs through X.
        addxL(D(1), D(3));
        addxL(D(0), D(2));
        EXPECT_EQ(static_cast<uint32_t>(D(2).value), c.high);
        EXPECT_EQ(static_cast<uint32_t>(D(3).value), c.low);
        EXPECT_EQ((statusRegister & kZ) != 0, c.zero) << "case " << (&c - cases);
    }
}

TEST_F(ArithOps, OnlyTheEightAddressRegistersAndTheSupervisorStackPointerAreAddressRegisters) {
    // Has the same type as A0 but lies outside the register file: which object the operand is
    // decides the answer, not its type.
    Register loose;
    MemoryLocation inMemory(0x100);
    EXPECT_FALSE(isAddressRegister(D(0)));
    EXPECT_FALSE(isAddressRegister(D(7)));
    EXPECT_TRUE(isAddressRegister(A(0)));
    EXPECT_TRUE(isAddressRegister(A(7)));
    EXPECT_TRUE(isAddressRegister(supervisorStackPointer));
    EXPECT_FALSE(isAddressRegister(loose));
    EXPECT_FALSE(isAddressRegister(inMemory));
}

TEST_F(ArithOps, QuickFormsMoveWholeAddressRegistersWithoutFlags) {
    // Names the operand instead of pointing to it, because the memory operand is built anew inside
    // the loop.
    enum Target { kD0, kA0, kA7, kSsp, kMem };
    struct Case {
        const char* what;
        ValueOp op;
        Target target;
        uint32_t before;
        uint32_t after;  // the whole register, or the long in memory
        uint32_t ccrAfter;
    };
    constexpr uint32_t kKept = 0xFFFFFFFF;  // marker: the flags keep their prior value
    // On an address register the operation's size does not narrow the sum: `addqB` 8 turns 0xFF
    // into 0x107 and sets no flags. On D0, `addqB` 1 turns the low byte 0xFF into 0x00 with Z, C
    // and X, and the upper 24 bits stay.
    const Case cases[] = {
        {"addqW 1 to A0 carries into the upper word", addqW, kA0, 0x0000FFFF, 0x00010000, kKept},
        {"addqB 8 to A0 adds to all 32 bits", [](uint32_t, EffectiveAddress& d) { addqB(8, d); },
         kA0, 0x000000FF, 0x00000107, kKept},
        {"addqL 1 to A7 wraps", addqL, kA7, 0xFFFFFFFF, 0x00000000, kKept},
        {"subqW 1 from A0 borrows from the upper word", subqW, kA0, 0x00010000, 0x0000FFFF, kKept},
        {"subqB 4 from the supervisor stack pointer",
         [](uint32_t, EffectiveAddress& d) { subqB(4, d); }, kSsp, 0x00001000, 0x00000FFC, kKept},
        {"subqL 1 from A0 wraps", subqL, kA0, 0, 0xFFFFFFFF, kKept},
        {"subqW 1 from D0 changes only the low word", subqW, kD0, 0x00010000, 0x0001FFFF,
         kN | kC | kX},
        {"addqB 1 to D0 changes only the low byte", addqB, kD0, 0x123456FF, 0x12345600,
         kZ | kC | kX},
        {"addqL 1 to D0", addqL, kD0, 0x7FFFFFFF, 0x80000000, kN | kV},
        {"subqB 1 from D0", subqB, kD0, 0x12345600, 0x123456FF, kN | kC | kX},
        {"addqL 1 to memory", addqL, kMem, 0xFFFFFFFF, 0, kZ | kC | kX},
        {"subqL 1 from memory", subqL, kMem, 0x80000000, 0x7FFFFFFF, kV},
    };
    for (const Case& c : cases) {
        // Starting once with no flags and once with all five shows that kept flags are neither set
        // nor cleared, and that computed ones do not depend on what was there.
        for (uint32_t ccrBefore : {0u, kAllCcr}) {
            EffectiveAddress* target = nullptr;
            MemoryLocation m(kMemory);
            switch (c.target) {
                case kD0: target = &D(0); break;
                case kA0: target = &A(0); break;
                case kA7: target = &A(7); break;
                case kSsp: target = &supervisorStackPointer; break;
                case kMem: target = &m; break;
            }
            target->setLong(c.before);
            statusRegister = ccrBefore;
            // The source is 1 for the whole table; the rows that need 8 or 4 ignore it and pass
            // their own constant.
            c.op(1, *target);
            EXPECT_EQ(target->getLong(), c.after) << c.what;
            EXPECT_EQ(statusRegister, c.ccrAfter == kKept ? ccrBefore : c.ccrAfter) << c.what;
        }
    }
}

TEST_F(ArithOps, AddressRegisterFormsSignExtendWordSourcesAndLeaveTheFlags) {
    using AddressOp = void (*)(uint32_t, Register&);
    struct Case {
        const char* what;
        AddressOp op;
        uint32_t source;
        uint32_t before;
        uint32_t after;
    };
    // A word source is extended first, then all 32 bits take part: 0x8000 becomes 0xFFFF8000, so
    // 0x10000 drops to 0x8000. Of 0x0001FFFF just the low word counts, which is -1, so 0x10
    // becomes 0x0F.
    const Case cases[] = {
        {"addaWImm 0x8000 is -32768", addaWImm, 0x8000, 0x00010000, 0x00008000},
        {"addaWImm 0x7FFF", addaWImm, 0x7FFF, 0x00000001, 0x00008000},
        {"addaWImm ignores source bits above the word", addaWImm, 0x0001FFFF, 0x10, 0x0F},
        {"addaLImm wraps in 32 bits", addaLImm, 0x80000000, 0x80000000, 0x00000000},
        {"subaWImm 0xFFFF is -1", subaWImm, 0xFFFF, 0x00000000, 0x00000001},
        {"subaWImm 0x8000 crosses into the upper word", subaWImm, 0x8000, 0x00000000, 0x00008000},
        {"subaLImm wraps in 32 bits", subaLImm, 1, 0x00000000, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        for (uint32_t ccrBefore : {0u, kAllCcr}) {
            A(3).value = static_cast<int32_t>(c.before);
            statusRegister = ccrBefore;
            c.op(c.source, A(3));
            EXPECT_EQ(static_cast<uint32_t>(A(3).value), c.after) << c.what;
            EXPECT_EQ(statusRegister, ccrBefore) << c.what;
        }
    }

    // A word read here sees 0xFFFE, or -2, and a long read sees 0xFFFE0004. Each subtraction
    // undoes the addition before it, so A0 comes back to 0x100 both times.
    writeWord(0x3000, 0xFFFE);
    writeWord(0x3002, 0x0004);
    A(0).value = 0x100;
    statusRegister = kAllCcr;
    addaWEa(MemoryLocation(0x3000), A(0));
    EXPECT_EQ(A(0).value, 0xFE);
    subaWEa(MemoryLocation(0x3000), A(0));
    EXPECT_EQ(A(0).value, 0x100);
    addaLEa(MemoryLocation(0x3000), A(0));  // 0xFFFE0004
    EXPECT_EQ(static_cast<uint32_t>(A(0).value), 0xFFFE0104u);
    subaLEa(MemoryLocation(0x3000), A(0));
    EXPECT_EQ(A(0).value, 0x100);
    EXPECT_EQ(statusRegister, kAllCcr);
}

TEST_F(ArithOps, AddressCompareIsALongCompareWithTheWordSourceSignExtended) {
    using AddressCompare = void (*)(uint32_t, const Register&);
    struct Case {
        const char* what;
        AddressCompare op;
        uint32_t source;
        uint32_t address;
        uint32_t ccrAfter;
    };
    // All 32 bits are compared: 0x00008000 - 0xFFFF8000 is 0x00010000 with a borrow, so C is set
    // and Z is not, although the low words are equal. X is set beforehand and must survive.
    const Case cases[] = {
        {"cmpaWImm 0x8000 with 0xFFFF8000 is equal", cmpaWImm, 0x8000, 0xFFFF8000, kX | kZ},
        {"cmpaWImm 0x8000 with 0x00008000 borrows", cmpaWImm, 0x8000, 0x00008000, kX | kC},
        {"cmpaLImm 1 with 0x80000000 overflows", cmpaLImm, 1, 0x80000000, kX | kV},
        {"cmpaLImm equal", cmpaLImm, 0x00123456, 0x00123456, kX | kZ},
    };
    for (const Case& c : cases) {
        A(2).value = static_cast<int32_t>(c.address);
        statusRegister = kX;
        c.op(c.source, A(2));
        EXPECT_EQ(static_cast<uint32_t>(A(2).value), c.address) << c.what;
        EXPECT_EQ(statusRegister, c.ccrAfter) << c.what;
    }

    // As a word this extends to -1 and equals A1. As a long, 0xFFFFFFFF - 0xFFFF0000 = 0xFFFF is
    // positive and needs no borrow, so the second compare must also clear the Z left by the first.
    writeWord(0x3000, 0xFFFF);
    A(1).value = -1;
    statusRegister = 0;
    cmpaWEa(MemoryLocation(0x3000), A(1));
    EXPECT_EQ(statusRegister, kZ);
    cmpaLEa(MemoryLocation(0x3000), A(1));  // 0xFFFF0000 against all ones
    EXPECT_EQ(statusRegister, 0u);
}

}  // namespace
