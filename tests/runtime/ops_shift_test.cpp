/*
 * Tests the 68k shifts and rotates with tables of worked results, with a model that moves one bit
 * per step, and with a check of when an operation stores at all. The operations take an effective
 * address, so the same function is driven on D0 and on memory. Where results are compared, known
 * bits or guard bytes lie next to the operand and show a write wider than its size. Tests that
 * check flags set the status register before each call, because X is an input to the rotates
 * through X and every call may leave new flags behind.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/machine.h"
#include "runtime/ops_shift.h"
#include "tests/runtime/ops_fixture.h"

namespace {

using namespace Sim68k;

using namespace opstest;

using ShiftOp = void (*)(uint32_t, EffectiveAddress&);

class ShiftOps : public ::testing::Test {
protected:
    void SetUp() override { resetMachineState(); }
};

struct ShiftCase {
    const char* what;
    ShiftOp op;
    int size;
    uint32_t count;
    uint32_t destination;
    uint32_t ccrBefore;
    uint32_t result;
    uint32_t ccrAfter;
};

TEST_F(ShiftOps, CountsOfZeroOneTheWidthAndBeyondGiveTheDocumentedResults) {
    // C and X take the last bit shifted out: lslB 8 of 0x01 moves bit 0 up in seven steps and out
    // on the eighth, so both are set, while lslB 9 pushes out a zero and clears both. The rotates
    // through X turn a ring one bit longer than the operand, so 17 steps bring a word back with X
    // unchanged. For ASL, V records a sign change at any step: 0xFF by 7 keeps bit 7 set
    // throughout, by 8 loses it.
    const ShiftCase cases[] = {
        // LSL
        {"lslW 0 keeps X and clears C", lslW, 2, 0, 0x8000, kX | kC | kV, 0x8000, kX | kN},
        {"lslB 1 of 0x80", lslB, 1, 1, 0x80, 0, 0x00, kZ | kC | kX},
        {"lslB 8 of 0x01 shifts bit 0 out last", lslB, 1, 8, 0x01, 0, 0x00, kZ | kC | kX},
        {"lslB 9 leaves no carry", lslB, 1, 9, 0xFF, kX, 0x00, kZ},
        {"lslW 15 of 1", lslW, 2, 15, 0x0001, 0, 0x8000, kN},
        {"lslL 31 of 3", lslL, 4, 31, 0x00000003, 0, 0x80000000, kN | kC | kX},
        {"lslL 32 of 1", lslL, 4, 32, 0x00000001, 0, 0, kZ | kC | kX},
        {"lslL 63 of all ones", lslL, 4, 63, 0xFFFFFFFF, kX | kC, 0, kZ},
        // LSR
        {"lsrW 1 of 1", lsrW, 2, 1, 0x0001, 0, 0x0000, kZ | kC | kX},
        {"lsrB 1 of 0x80 fills with zero", lsrB, 1, 1, 0x80, 0, 0x40, 0},
        {"lsrB 8 of 0x80", lsrB, 1, 8, 0x80, 0, 0x00, kZ | kC | kX},
        {"lsrW 16 of 0x8000", lsrW, 2, 16, 0x8000, 0, 0x0000, kZ | kC | kX},
        {"lsrL 31 of 0x80000000", lsrL, 4, 31, 0x80000000, 0, 1, 0},
        {"lsrL 32 of 0x80000000", lsrL, 4, 32, 0x80000000, 0, 0, kZ | kC | kX},
        {"lsrL 33 of all ones", lsrL, 4, 33, 0xFFFFFFFF, kX | kC, 0, kZ},
        // ASL
        {"aslW 1 of 0", aslW, 2, 1, 0x0000, kV, 0x0000, kZ},
        {"aslW 1 of 0x4000 changes the sign", aslW, 2, 1, 0x4000, 0, 0x8000, kN | kV},
        {"aslW 1 of 0xC000 keeps the sign", aslW, 2, 1, 0xC000, 0, 0x8000, kN | kC | kX},
        {"aslW 2 of 0xC000", aslW, 2, 2, 0xC000, 0, 0x0000, kZ | kV | kC | kX},
        {"aslB 7 of 0xFF keeps the sign", aslB, 1, 7, 0xFF, 0, 0x80, kN | kC | kX},
        {"aslB 8 of 0xFF", aslB, 1, 8, 0xFF, 0, 0x00, kZ | kV | kC | kX},
        {"aslB 9 of 0", aslB, 1, 9, 0x00, kX, 0x00, kZ},
        {"aslL 1 of 0x40000000", aslL, 4, 1, 0x40000000, 0, 0x80000000, kN | kV},
        {"aslL 31 of all ones", aslL, 4, 31, 0xFFFFFFFF, 0, 0x80000000, kN | kC | kX},
        {"aslL 32 of 0x80000000", aslL, 4, 32, 0x80000000, 0, 0, kZ | kV},
        // ASR
        {"asrW 20 of 0x8000", asrW, 2, 20, 0x8000, 0, 0xFFFF, kN | kC | kX},
        {"asrL 40 of 0x80000000", asrL, 4, 40, 0x80000000, 0, 0xFFFFFFFF, kN | kC | kX},
        {"asrL 31 of 0x80000000", asrL, 4, 31, 0x80000000, 0, 0xFFFFFFFF, kN},
        {"asrB 1 of 0x81", asrB, 1, 1, 0x81, 0, 0xC0, kN | kC | kX},
        {"asrB 8 of 0x7F", asrB, 1, 8, 0x7F, kX, 0x00, kZ},
        {"asrW 1 of 0x4001", asrW, 2, 1, 0x4001, 0, 0x2000, kC | kX},
        {"asrL 0 clears C", asrL, 4, 0, 0x80000000, kC | kV, 0x80000000, kN},
        // ROL
        {"rolB 9 of 0x81", rolB, 1, 9, 0x81, 0, 0x03, kC},
        {"rolW 16 of 0x8001", rolW, 2, 16, 0x8001, 0, 0x8001, kN | kC},
        {"rolL 1 of 0x80000000 keeps X", rolL, 4, 1, 0x80000000, kX, 0x00000001, kX | kC},
        {"rolL 1 of 0x40000000 keeps X clear", rolL, 4, 1, 0x40000000, kV, 0x80000000, kN},
        {"rolL 32 of 2", rolL, 4, 32, 0x00000002, kC, 0x00000002, 0},
        {"rolL 63 rotates by 31", rolL, 4, 63, 0x00000001, 0, 0x80000000, kN},
        {"rolB 0 clears C", rolB, 1, 0, 0x80, kC, 0x80, kN},
        // ROR
        {"rorW 4 of 0x1234", rorW, 2, 4, 0x1234, 0, 0x4123, 0},
        {"rorB 1 of 0x01", rorB, 1, 1, 0x01, 0, 0x80, kN | kC},
        {"rorW 16 of 0x8001", rorW, 2, 16, 0x8001, kX, 0x8001, kX | kN | kC},
        {"rorL 33 of 1", rorL, 4, 33, 0x00000001, 0, 0x80000000, kN | kC},
        {"rorL 8 of 0", rorL, 4, 8, 0, kC, 0, kZ},
        // ROXL
        {"roxlW 1 of 0x8000", roxlW, 2, 1, 0x8000, 0, 0x0000, kX | kC | kZ},
        {"roxlW 17 with X set", roxlW, 2, 17, 0x1234, kX, 0x1234, kX | kC},
        {"roxlW 17 with X clear", roxlW, 2, 17, 0x1234, kC, 0x1234, 0},
        {"roxlW 16 of 1", roxlW, 2, 16, 0x0001, 0, 0x0000, kZ | kC | kX},
        {"roxlW 0 copies X into C", roxlW, 2, 0, 0x0000, kX | kV, 0x0000, kX | kZ | kC},
        {"roxlB 9 with X set", roxlB, 1, 9, 0x55, kX, 0x55, kX | kC},
        {"roxlB 1 brings X in", roxlB, 1, 1, 0x40, kX, 0x81, kN},
        {"roxlL 1 of 0x80000000 with X set", roxlL, 4, 1, 0x80000000, kX, 0x00000001, kX | kC},
        {"roxlL 33 with X clear", roxlL, 4, 33, 0x80000001, kC, 0x80000001, kN},
        // ROXR
        {"roxrL 1 of 1 with X set", roxrL, 4, 1, 0x00000001, kX, 0x80000000, kX | kC | kN},
        {"roxrL 32 of 0 with X set", roxrL, 4, 32, 0x00000000, kX, 0x00000001, 0},
        {"roxrL 33 with X clear", roxrL, 4, 33, 0x00000005, kC, 0x00000005, 0},
        {"roxrW 0 copies X into C and clears V", roxrW, 2, 0, 0x0000, kX | kV, 0x0000,
         kX | kZ | kC},
        {"roxrW 17 with X set", roxrW, 2, 17, 0xABCD, kX, 0xABCD, kX | kN | kC},
        {"roxrB 1 of 1", roxrB, 1, 1, 0x01, 0, 0x00, kZ | kC | kX},
    };
    for (const ShiftCase& c : cases) {
        const uint32_t mask = sizeMask(c.size);
        // Bits above the operand come from kFill and must survive: a byte operation on D0 may
        // change bits 0 to 7 only.
        D(0).value = static_cast<int32_t>((kFill & ~mask) | c.destination);
        statusRegister = c.ccrBefore;
        c.op(c.count, D(0));
        EXPECT_EQ(static_cast<uint32_t>(D(0).value), (kFill & ~mask) | c.result) << c.what;
        EXPECT_EQ(statusRegister, c.ccrAfter) << c.what;

        // The first byte after the operand: kMemory + 1, + 2 or + 4. With a guard there and one
        // just before the operand, a store that is too wide or misplaced shows.
        const uint32_t end = kMemory + static_cast<uint32_t>(c.size);
        writeByte(kMemory - 1, kGuard);
        writeByte(end, kGuard);
        pokeSized(kMemory, c.size, c.destination);
        // A named object, because the operation takes a non-const reference, which a temporary
        // cannot bind to.
        MemoryLocation m(kMemory);
        statusRegister = c.ccrBefore;
        c.op(c.count, m);
        EXPECT_EQ(peekSized(kMemory, c.size), c.result) << c.what << " in memory";
        EXPECT_EQ(readByte(kMemory - 1), kGuard) << c.what;
        EXPECT_EQ(readByte(end), kGuard) << c.what;
        EXPECT_EQ(statusRegister, c.ccrAfter) << c.what << " in memory";
    }
}

// The shifts and rotates as the reference manual describes them: one bit per step, `count`
// steps. Each operation must agree with it for every count a count register can give.
enum class Kind { Lsl, Lsr, Asl, Asr, Rol, Ror, Roxl, Roxr };

struct Outcome {
    uint32_t result;
    uint32_t ccr;
};

// Reference model for the sweep below. d must already be cut to the operand size, since the right
// shifts would otherwise pull bits from above into the result. The returned ccr is the complete
// set of condition codes, not a change to ccrBefore: of the flags going in, X alone has an
// influence.
Outcome stepByStep(Kind kind, int size, uint32_t d, uint32_t count, uint32_t ccrBefore) {
    const int w = 8 * size;
    const uint32_t mask = sizeMask(size);
    const auto top = [&](uint32_t v) { return (v >> (w - 1)) & 1u; };
    uint32_t x = (ccrBefore & kX) ? 1 : 0;
    // A count of 0 never enters the loop, so this zero is the carry it reports, except for the
    // rotates through X.
    uint32_t c = 0;
    // Sticky over all steps: a byte 0x40 shifted left twice goes to 0x80, then 0x00. The sign ends
    // as it began, yet V must be set.
    bool signChanged = false;
    for (uint32_t i = 0; i < count; ++i) {
        // Read before d changes; it is both the fill bit for ASR and the reference for the sign
        // comparison after the step.
        const uint32_t signBefore = top(d);
        switch (kind) {
            // LSL and ASL move the same bits and differ in V alone. The mask drops the bit that
            // has left a byte or word; for a long it falls off the uint32_t by itself.
            case Kind::Lsl: case Kind::Asl: c = top(d); d = (d << 1) & mask; x = c; break;
            case Kind::Lsr: c = d & 1; d >>= 1; x = c; break;
            case Kind::Asr: c = d & 1; d = (d >> 1) | (signBefore << (w - 1)); x = c; break;
            case Kind::Rol: c = top(d); d = ((d << 1) | c) & mask; break;
            case Kind::Ror: c = d & 1; d = (d >> 1) | (c << (w - 1)); break;
            // The old x has to enter d before x takes the bit that left; the other way round, the
            // bits would turn as in a plain rotate.
            case Kind::Roxl: c = top(d); d = ((d << 1) | x) & mask; x = c; break;
            case Kind::Roxr: c = d & 1; d = (d >> 1) | (x << (w - 1)); x = c; break;
        }
        signChanged = signChanged || top(d) != signBefore;
    }
    // After at least one step c and x are already equal here; with no step, C takes the value X
    // had going in.
    if (kind == Kind::Roxl || kind == Kind::Roxr) c = x;  // also for a count of 0
    uint32_t ccr = (x ? kX : 0) | (top(d) ? kN : 0) | (d == 0 ? kZ : 0) | (c ? kC : 0);
    if (kind == Kind::Asl && signChanged) ccr |= kV;
    return {d, ccr};
}

TEST_F(ShiftOps, EveryCountUpTo63AgreesWithShiftingOneBitAtATime) {
    struct Op {
        const char* name;
        Kind kind;
        int size;
        ShiftOp op;
    };
    using enum Kind;
    const Op ops[] = {
        {"lslB", Lsl, 1, lslB}, {"lslW", Lsl, 2, lslW}, {"lslL", Lsl, 4, lslL},
        {"lsrB", Lsr, 1, lsrB}, {"lsrW", Lsr, 2, lsrW}, {"lsrL", Lsr, 4, lsrL},
        {"aslB", Asl, 1, aslB}, {"aslW", Asl, 2, aslW}, {"aslL", Asl, 4, aslL},
        {"asrB", Asr, 1, asrB}, {"asrW", Asr, 2, asrW}, {"asrL", Asr, 4, asrL},
        {"rolB", Rol, 1, rolB}, {"rolW", Rol, 2, rolW}, {"rolL", Rol, 4, rolL},
        {"rorB", Ror, 1, rorB}, {"rorW", Ror, 2, rorW}, {"rorL", Ror, 4, rorL},
        {"roxlB", Roxl, 1, roxlB}, {"roxlW", Roxl, 2, roxlW}, {"roxlL", Roxl, 4, roxlL},
        {"roxrB", Roxr, 1, roxrB}, {"roxrW", Roxr, 2, roxrW}, {"roxrL", Roxr, 4, roxrL},
    };
    // Edges of the three operand sizes (largest positive value, sign bit alone, all ones), with
    // zero, one and two mixed patterns. Masking makes some of them equal for the smaller sizes:
    // 0x7FFF and 0xFFFF both become 0xFF for a byte, which only repeats a case.
    const uint32_t values[] = {0,          1,          0x7F,       0x80,       0xFF,
                               0x7FFF,     0x8000,     0xFFFF,     0x7FFFFFFF, 0x80000000,
                               0xFFFFFFFF, 0x12345678, 0xC0000001};
    // 24 operations, 13 values, 64 counts and 2 flag states make 39936 comparisons, so one broken
    // operation could fail more than a thousand times.
    int failures = 0;
    for (const Op& op : ops) {
        const uint32_t mask = sizeMask(op.size);
        for (uint32_t value : values) {
            const uint32_t d = value & mask;
            for (uint32_t count = 0; count <= 63; ++count) {
                // With X clear and with X set; the V and C that go in must never come out.
                for (uint32_t ccrBefore : {kV | kC, kX | kZ | kN}) {
                    const Outcome expected = stepByStep(op.kind, op.size, d, count, ccrBefore);
                    D(0).value = static_cast<int32_t>((kFill & ~mask) | d);
                    statusRegister = ccrBefore;
                    op.op(count, D(0));
                    const bool same = static_cast<uint32_t>(D(0).value) ==
                                          ((kFill & ~mask) | expected.result) &&
                                      statusRegister == expected.ccr;
                    // The counter rises on each mismatch, but a message is written for the first
                    // ten alone; the check after the loops reports the total.
                    if (!same && ++failures <= 10) {
                        // count is written ahead of std::hex, so it prints in decimal, while the
                        // numbers after it are hexadecimal.
                        ADD_FAILURE() << op.name << " " << count << " of 0x" << std::hex << d
                                      << " with CCR 0x" << ccrBefore << ": got 0x"
                                      << static_cast<uint32_t>(D(0).value) << " CCR 0x"
                                      << statusRegister << ", expected 0x" << expected.result
                                      << " CCR 0x" << expected.ccr;
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(ShiftOps, RegisterCountsUseTheLowByteModulo64) {
    using RegOp = void (*)(const Register&, EffectiveAddress&);
    struct RegCase {
        const char* what;
        RegOp op;
        int size;
        uint32_t count;  // the whole count register
        uint32_t destination;
        uint32_t ccrBefore;
        uint32_t result;
        uint32_t ccrAfter;
    };
    // The low six bits of the register decide: 0x41 gives 1, 0xFFFFFF20 gives 32, 0x100 gives 0
    // and 0xFF gives 63. 0x61 gives 33, one full turn of a long together with X, so both the value
    // and X come back.
    const RegCase cases[] = {
        {"lslWReg 0x41 shifts by 1", lslWReg, 2, 0x41, 0x0001, 0, 0x0002, 0},
        {"lslLReg 0xFFFFFF20 shifts by 32", lslLReg, 4, 0xFFFFFF20, 0x00000001, 0, 0, kZ | kC | kX},
        {"lsrWReg 0x100 is a count of 0", lsrWReg, 2, 0x100, 0x8001, kX | kC, 0x8001, kX | kN},
        {"lsrLReg 0x3F shifts by 63", lsrLReg, 4, 0x3F, 0x80000000, kX, 0, kZ},
        {"rolBReg 0x09 rotates by 9", rolBReg, 1, 0x09, 0x81, 0, 0x03, kC},
        {"asrWReg 0xFF shifts by 63", asrWReg, 2, 0xFF, 0x8000, 0, 0xFFFF, kN | kC | kX},
        {"roxrLReg 0x61 rotates by 33", roxrLReg, 4, 0x61, 0x12345678, kX, 0x12345678, kX | kC},
    };
    for (const RegCase& c : cases) {
        const uint32_t mask = sizeMask(c.size);
        D(1).value = static_cast<int32_t>(c.count);
        D(0).value = static_cast<int32_t>((kFill & ~mask) | c.destination);
        statusRegister = c.ccrBefore;
        c.op(D(1), D(0));
        EXPECT_EQ(static_cast<uint32_t>(D(0).value), (kFill & ~mask) | c.result) << c.what;
        EXPECT_EQ(statusRegister, c.ccrAfter) << c.what;
        EXPECT_EQ(static_cast<uint32_t>(D(1).value), c.count) << c.what;
    }
}

TEST_F(ShiftOps, MemoryFormsShiftAWordByOne) {
    using MemOp = void (*)(EffectiveAddress&);
    struct MemCase {
        const char* what;
        MemOp op;
        uint16_t result;
        uint32_t ccrAfter;
    };
    // 0x8001 with X clear: the shifts set X, the plain rotates leave it clear.
    const MemCase cases[] = {
        {"lslWMem", lslWMem, 0x0002, kC | kX},       {"lsrWMem", lsrWMem, 0x4000, kC | kX},
        {"aslWMem", aslWMem, 0x0002, kV | kC | kX},  {"asrWMem", asrWMem, 0xC000, kN | kC | kX},
        {"rolWMem", rolWMem, 0x0003, kC},            {"rorWMem", rorWMem, 0xC000, kN | kC},
        {"roxlWMem", roxlWMem, 0x0002, kC | kX},     {"roxrWMem", roxrWMem, 0x4000, kC | kX},
    };
    for (const MemCase& c : cases) {
        // Puts the operand 0x8001 at kMemory with an 0xEE byte on each side in a single write; the
        // guard checks below look for those two bytes.
        writeLong(kMemory - 1, 0xEE8001EE);
        MemoryLocation m(kMemory);
        // Z goes in set although none of the results is zero, so a stale Z would show. With X
        // clear, ROXL brings in a zero and turns 0x8001 into 0x0002, while ROL brings the top bit
        // round and gives 0x0003.
        statusRegister = kZ;
        c.op(m);
        EXPECT_EQ(readWord(kMemory), c.result) << c.what;
        EXPECT_EQ(readByte(kMemory - 1), kGuard) << c.what;
        EXPECT_EQ(readByte(kMemory + 2), kGuard) << c.what;
        EXPECT_EQ(statusRegister, c.ccrAfter) << c.what;
    }
}

TEST_F(ShiftOps, ACountOfZeroStoresNothingWhileAFullRotateThroughXStillStores) {
    // A word store to a sound channel register marks the channels dirty, which makes a store
    // visible even when it writes back the same value.
    struct StoreCase {
        const char* what;
        ShiftOp op;
        uint32_t count;
        bool stores;
    };
    // A full turn, 16 steps for a word or 17 with X included, gives back the value it read but
    // must still store it; a count of 0 must not.
    const StoreCase cases[] = {
        {"lslW 0", lslW, 0, false},   {"asrW 0", asrW, 0, false}, {"rorW 0", rorW, 0, false},
        {"roxlW 0", roxlW, 0, false}, {"roxrW 0", roxrW, 0, false},
        {"rolW 16", rolW, 16, true},  {"roxlW 17", roxlW, 17, true}, {"roxrW 17", roxrW, 17, true},
    };
    for (const StoreCase& c : cases) {
        // Cleared for each row, or the mark left by one store would let the next row pass without
        // storing.
        audioDirty = false;
        MemoryLocation channelVolume(0xDFF0A8);
        c.op(c.count, channelVolume);
        EXPECT_EQ(audioDirty.load(), c.stores) << c.what;
    }
}

}  // namespace
