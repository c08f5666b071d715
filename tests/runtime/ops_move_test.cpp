/*
 * Checks the data moves, clears, tests, sign extensions, swaps and status register operations for
 * three things: the bytes they write, the flags they set and the flags they must leave alone. Most
 * tests loop over a table, load a register and statusRegister, run one operation through a
 * function pointer and compare both afterwards. Flags that should be cleared start set and X is
 * tried both ways, so an operation that merely leaves them alone is told apart from one that sets
 * them. The last test follows the active stack pointer as S changes.
 */
#include "runtime/ops_move.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/runtime/ops_fixture.h"

namespace {

using namespace Sim68k;

// All five condition codes, used as the starting flags for operations that must change none of
// them.
constexpr uint32_t kCcr = kFlagX | kFlagN | kFlagZ | kFlagV | kFlagC;

// Resets the machine before each test, which also leaves S clear, so A(7) is the active stack
// pointer until a test changes that.
class Moves : public ::testing::Test {
protected:
    void SetUp() override { resetMachineState(); }
};

using opstest::contents;

TEST_F(Moves, MoveWritesOnlyItsSizeAndSetsNzFromIt) {
    struct Case {
        const char* what;
        void (*op)(uint32_t, EffectiveAddress&);
        uint32_t value;
        uint32_t before;
        uint32_t after;
        uint32_t nzvc;
    };
    // The value is cut to the operation's size before N and Z are derived: moveB of 0x100 stores a
    // zero byte and sets Z, and moveW of 0x80 is positive because bit 15 is clear. moveq is the
    // exception in width: it extends its byte to the whole register, so 0x80 becomes 0xFFFFFF80.
    const Case cases[] = {
        {"moveB keeps the upper bytes", &moveB, 0x1234, 0xAABBCCDD, 0xAABBCC34, 0},
        {"moveB 0x7F", &moveB, 0x7F, 0, 0x7F, 0},
        {"moveB 0x80", &moveB, 0x80, 0, 0x80, kFlagN},
        {"moveB 0", &moveB, 0, 0xFFFFFFFF, 0xFFFFFF00, kFlagZ},
        {"moveB 0x100 is a zero byte", &moveB, 0x100, 0x12345678, 0x12345600, kFlagZ},
        {"moveB all ones", &moveB, 0xFFFFFFFF, 0, 0xFF, kFlagN},
        {"moveBImm 1", &moveBImm, 1, 0, 1, 0},
        {"moveW 0", &moveW, 0, 0xFFFFFFFF, 0xFFFF0000, kFlagZ},
        {"moveW 0x7FFF", &moveW, 0x7FFF, 0, 0x7FFF, 0},
        {"moveW 0x8000", &moveW, 0x8000, 0x12345678, 0x12348000, kFlagN},
        {"moveW 0x10000 is a zero word", &moveW, 0x10000, 0x12345678, 0x12340000, kFlagZ},
        {"moveW all ones", &moveW, 0xFFFFFFFF, 0, 0xFFFF, kFlagN},
        {"moveWImm 0x80 is positive", &moveWImm, 0x80, 0, 0x80, 0},
        {"moveL 0", &moveL, 0, 0xFFFFFFFF, 0, kFlagZ},
        {"moveL 1", &moveL, 1, 0, 1, 0},
        {"moveL 0x7FFFFFFF", &moveL, 0x7FFFFFFF, 0, 0x7FFFFFFF, 0},
        {"moveL 0x80000000", &moveL, 0x80000000, 0, 0x80000000, kFlagN},
        {"moveL 0x8000 is positive", &moveL, 0x8000, 0, 0x8000, 0},
        {"moveLImm all ones", &moveLImm, 0xFFFFFFFF, 0, 0xFFFFFFFF, kFlagN},
        {"moveq 0x80", &moveq, 0x80, 0, 0xFFFFFF80, kFlagN},
        {"moveq 0x7F", &moveq, 0x7F, 0xFFFFFFFF, 0x7F, 0},
        {"moveq 0 clears the whole register", &moveq, 0, 0xFFFFFFFF, 0, kFlagZ},
        {"moveq 0xFF", &moveq, 0xFF, 0, 0xFFFFFFFF, kFlagN},
        {"moveq 1", &moveq, 1, 0x12345678, 1, 0},
    };
    for (const Case& c : cases) {
        for (const uint32_t x : {0u, kFlagX}) {
            // V and C start set to show they are cleared; X and the system byte are kept.
            statusRegister = 0x2700 | x | kFlagV | kFlagC;
            D(0).value = static_cast<int32_t>(c.before);
            c.op(c.value, D(0));
            EXPECT_EQ(contents(D(0)), c.after) << c.what;
            EXPECT_EQ(statusRegister, 0x2700 | x | c.nzvc) << c.what << ", X " << x;
        }
    }
}

// Memory is big-endian, so at address 0x100 the long 0x80010203 reads as 0x80 for a byte and
// 0x8001 for a word. All three sizes are therefore negative, and D1's starting ones show which
// upper bits were kept.
TEST_F(Moves, OperandFormsReadTheSourceAtTheirSize) {
    writeLong(0x100, 0x80010203);
    struct Case {
        const char* what;
        void (*op)(const EffectiveAddress&, EffectiveAddress&);
        uint32_t after;
        uint32_t nzvc;
    };
    const Case cases[] = {
        {"moveBEa", &moveBEa, 0xFFFFFF80, kFlagN},
        {"moveWEa", &moveWEa, 0xFFFF8001, kFlagN},
        {"moveLEa", &moveLEa, 0x80010203, kFlagN},
    };
    for (const Case& c : cases) {
        // Z starts set and N clear, the reverse of what every row expects.
        statusRegister = kFlagZ;
        D(1).value = -1;
        c.op(eaAbsLong(0x100), D(1));
        EXPECT_EQ(contents(D(1)), c.after) << c.what;
        EXPECT_EQ(statusRegister, c.nzvc) << c.what;
    }

    // Memory to memory through (An)+ on both sides, as MOVE.W (A0)+,(A1)+ builds it.
    A(0).value = 0x100;
    A(1).value = 0x200;
    writeLong(0x200, 0xAAAAAAAA);
    // C++ leaves open which argument is built first. It makes no difference here, because each
    // build advances its own address register, and both operands stay usable together for the one
    // move.
    moveWEa(eaPostIncW(A(0)), eaPostIncW(A(1)));
    EXPECT_EQ(readLong(0x200), 0x8001AAAAu) << "a word move writes two bytes";
    EXPECT_EQ(contents(A(0)), 0x102u);
    EXPECT_EQ(contents(A(1)), 0x202u);

    D(2).value = 0x00FF0000;
    D(3).value = -1;
    moveWEa(D(2), D(3));
    EXPECT_EQ(contents(D(3)), 0xFFFF0000u);
    EXPECT_EQ(statusRegister, kFlagZ) << "flags come from the word moved, not the register";
}

TEST_F(Moves, StoreSizeDecidesTheAudioSideEffect) {
    struct Case {
        const char* what;
        // The stores are lambdas without captures, so they convert to plain function pointers, and
        // each builds its operand only when the case runs.
        void (*store)();
        bool dirty;
    };
    // In these rows the word-sized stores raise the flag, whether they come from moveW, clrW or
    // moveFromSr, while byte and long stores do not. The tstW row uses the same address as the
    // first moveW row, which shows that reading it is not enough.
    const Case cases[] = {
        {"moveW to a channel volume", [] { moveW(0x40, eaAbsLong(0xDFF0A8)); }, true},
        {"moveW to DMACON", [] { moveW(0x8201, eaAbsLong(0xDFF096)); }, true},
        {"moveL to a channel location", [] { moveL(0x12345, eaAbsLong(0xDFF0A0)); }, false},
        {"moveB to a channel volume", [] { moveB(0x40, eaAbsLong(0xDFF0A9)); }, false},
        {"clrW of a channel period", [] { clrW(eaAbsLong(0xDFF0C6)); }, true},
        {"clrL of a channel location", [] { clrL(eaAbsLong(0xDFF0B0)); }, false},
        {"moveFromSr to a channel", [] { moveFromSr(eaAbsLong(0xDFF0D8), 0); }, true},
        {"tstW reads only", [] { tstW(eaAbsLong(0xDFF0A8)); }, false},
    };
    for (const Case& c : cases) {
        // Lowered before every store, since a flag raised by an earlier row would otherwise pass
        // for the result of this one.
        audioDirty = false;
        c.store();
        EXPECT_EQ(audioDirty.load(), c.dirty) << c.what;
    }
}

TEST_F(Moves, ClearZeroesItsSizeAndSetsOnlyZ) {
    struct Case {
        const char* what;
        void (*op)(EffectiveAddress&);
        uint32_t after;
    };
    const Case cases[] = {
        {"clrB", &clrB, 0x12345600},
        {"clrW", &clrW, 0x12340000},
        {"clrL", &clrL, 0x00000000},
    };
    for (const Case& c : cases) {
        for (const uint32_t x : {0u, kFlagX}) {
            // Z is the one flag that starts clear besides X, so the check needs Z to be set and N,
            // V and C to be cleared in the same run.
            statusRegister = kFlagN | kFlagV | kFlagC | x;
            D(1).value = 0x12345678;
            c.op(D(1));
            EXPECT_EQ(contents(D(1)), c.after) << c.what;
            EXPECT_EQ(statusRegister, kFlagZ | x) << c.what;
        }
    }
    writeLong(0x100, 0xFFFFFFFF);
    // The word goes to the odd address as given: bytes 0x101 and 0x102 become zero and the
    // neighbours at 0x100 and 0x103 keep their 0xFF.
    clrW(eaAbsLong(0x101));
    EXPECT_EQ(readLong(0x100), 0xFF0000FFu);
}

TEST_F(Moves, TestSetsNzFromItsSizeAndWritesNothing) {
    struct Case {
        void (*op)(const EffectiveAddress&);
        uint32_t value;
        uint32_t nzvc;
    };
    // Bits above the tested size must not count: 0x12345600 is zero as a byte, 0x80000000 is zero
    // as a word, and 0xFFFFFF01 is positive as a byte although the register is negative.
    const Case cases[] = {
        {&tstB, 0x12345600, kFlagZ},         {&tstB, 0x0000007F, 0},
        {&tstB, 0x00000080, kFlagN},         {&tstB, 0xFFFFFF01, 0},
        {&tstB, 0xFFFFFFFF, kFlagN},         {&tstW, 0x80000000, kFlagZ},
        {&tstW, 0x00007FFF, 0},              {&tstW, 0x00008000, kFlagN},
        {&tstW, 0xFFFFFFFF, kFlagN},         {&tstL, 0x00000000, kFlagZ},
        {&tstL, 0x00000001, 0},              {&tstL, 0x7FFFFFFF, 0},
        {&tstL, 0x80000000, kFlagN},         {&tstL, 0xFFFFFFFF, kFlagN},
    };
    for (const Case& c : cases) {
        for (const uint32_t x : {0u, kFlagX}) {
            statusRegister = kFlagV | kFlagC | x;
            D(2).value = static_cast<int32_t>(c.value);
            c.op(D(2));
            EXPECT_EQ(contents(D(2)), c.value);
            EXPECT_EQ(statusRegister, c.nzvc | x) << std::hex << c.value;
        }
    }
    // Repeats the test on a memory operand, where the word must be read and left in place.
    writeWord(0x100, 0x8000);
    statusRegister = 0;
    tstW(eaAbsLong(0x100));
    EXPECT_EQ(statusRegister, kFlagN);
    EXPECT_EQ(readWord(0x100), 0x8000);
}

TEST_F(Moves, SingleRegisterOperationsSetNzFromTheirResult) {
    struct Case {
        const char* what;
        void (*op)(Register&);
        uint32_t before;
        uint32_t after;
        uint32_t nzvc;
    };
    // extW judges only the word it produces: 0xFFFFFF00 becomes 0xFFFF0000 and sets Z although the
    // register is not zero. extL extends from bit 15, so 0xFFFF0080 becomes a positive 0x80. swap
    // judges all 32 bits after the exchange, so 0x00008000 becomes 0x80000000 and sets N.
    const Case cases[] = {
        {"extW negative byte, high word kept", &extW, 0x12345680, 0x1234FF80, kFlagN},
        {"extW 0x7F", &extW, 0x1234567F, 0x1234007F, 0},
        {"extW zero byte, Z from the word", &extW, 0xFFFFFF00, 0xFFFF0000, kFlagZ},
        {"extW all ones", &extW, 0xFFFFFFFF, 0xFFFFFFFF, kFlagN},
        {"extL 0x8000", &extL, 0x00008000, 0xFFFF8000, kFlagN},
        {"extL 0x7FFF", &extL, 0xFFFF7FFF, 0x00007FFF, 0},
        {"extL zero word", &extL, 0x12340000, 0x00000000, kFlagZ},
        {"extL 0x80 is positive", &extL, 0xFFFF0080, 0x00000080, 0},
        {"swap", &swap, 0x12345678, 0x56781234, 0},
        {"swap into the sign", &swap, 0x00008000, 0x80000000, kFlagN},
        {"swap out of the sign", &swap, 0x80000000, 0x00008000, 0},
        {"swap zero", &swap, 0, 0, kFlagZ},
    };
    for (const Case& c : cases) {
        for (const uint32_t x : {0u, kFlagX}) {
            statusRegister = kFlagV | kFlagC | x;
            D(0).value = static_cast<int32_t>(c.before);
            c.op(D(0));
            EXPECT_EQ(contents(D(0)), c.after) << c.what;
            EXPECT_EQ(statusRegister, c.nzvc | x) << c.what;
        }
    }
}

TEST_F(Moves, AddressAndFlaglessMovesKeepEveryFlag) {
    // Starting from no flags and then from all of them catches both a flag wrongly set and one
    // wrongly cleared. Nothing inside the loop may assign statusRegister, because the single check
    // at its end stands for every operation above it.
    for (const uint32_t sr : {0u, kCcr}) {
        statusRegister = sr;

        A(0).value = 0x1234;
        D(0).value = 0;
        // Moves a zero, and further down a value with the top bit set, since an ordinary move
        // would set Z or N for them.
        moveaL(D(0), A(0));
        EXPECT_EQ(contents(A(0)), 0u);

        writeLong(0x100, 0x80000001);
        moveaL(eaAbsLong(0x100), A(1));
        EXPECT_EQ(contents(A(1)), 0x80000001u);
        moveaLImm(0xFFFFFFFF, A(2));
        EXPECT_EQ(contents(A(2)), 0xFFFFFFFFu);

        A(3).value = static_cast<int32_t>(0xFF000010u);
        // The address is calculated, not read from memory: 0xFF000010 + 0 is cut to 24 bits and A4
        // receives 0x10.
        lea(eaDisp16(A(3), 0), A(4));
        EXPECT_EQ(contents(A(4)), 0x00000010u) << "LEA loads the 24-bit address";
        // A short absolute address is sign-extended first: 0x8000 becomes 0xFFFF8000, and its low
        // 24 bits are 0xFF8000.
        lea(eaAbsWord(0x8000), A(4));
        EXPECT_EQ(contents(A(4)), 0x00FF8000u);

        D(5).value = static_cast<int32_t>(0x80000000u);
        A(5).value = 0x7FFFFFFF;
        exg(D(5), A(5));
        EXPECT_EQ(contents(D(5)), 0x7FFFFFFFu);
        EXPECT_EQ(contents(A(5)), 0x80000000u);

        D(6).value = 0x12345678;
        // The caller passes the finished byte, 0xFF or 0x00, and only that byte is replaced, in
        // the register's low end or at the exact memory address.
        sccWrite(D(6), 0xFF);
        EXPECT_EQ(contents(D(6)), 0x123456FFu);
        writeLong(0x200, 0x11223344);
        sccWrite(eaAbsLong(0x201), 0x00);
        EXPECT_EQ(readLong(0x200), 0x11003344u);

        D(7).value = static_cast<int32_t>(0xAAAAAAAAu);
        // The word stored is the argument, not the current statusRegister, which holds sr here.
        // The register's upper half stays 0xAAAA.
        moveFromSr(D(7), 0x2715);
        EXPECT_EQ(contents(D(7)), 0xAAAA2715u);
        moveFromSr(eaAbsLong(0x300), 0x2715);
        EXPECT_EQ(readWord(0x300), 0x2715);

        EXPECT_EQ(statusRegister, sr);
    }
}

TEST_F(Moves, StatusRegisterOperationsChangeTheBitsTheirValueNames) {
    struct Case {
        const char* what;
        void (*op)(uint32_t);
        uint32_t arg;
        uint32_t before;
        uint32_t after;
    };
    // moveToSr replaces the low 16 bits and keeps those above, so 0x0015 over 0xABCD2000 gives
    // 0xABCD0015. The CCR forms use only the low byte of their value: andiCcr with 0xFF00 clears
    // the flags but leaves 0x27 above them, and oriCcr with 0x2000 changes nothing.
    const Case cases[] = {
        {"moveToSr 0x2700", &moveToSr, 0x2700, 0x0000001F, 0x00002700},
        {"moveToSr keeps the upper half", &moveToSr, 0x0015, 0xABCD2000, 0xABCD0015},
        {"moveToSr low 16 bits only", &moveToSr, 0xFFFF0004, 0x00000000, 0x00000004},
        {"andiCcr 0x1B clears Z only", &andiCcr, 0x1B, 0x0000271F, 0x0000271B},
        {"andiCcr leaves the system byte", &andiCcr, 0xFF00, 0x0000271F, 0x00002700},
        {"andiCcr all ones", &andiCcr, 0xFF, 0x0000271F, 0x0000271F},
        {"oriCcr 0x04 sets Z only", &oriCcr, 0x04, 0x00000000, 0x00000004},
        {"oriCcr 0x10 sets X", &oriCcr, 0x10, 0x00002701, 0x00002711},
        {"oriCcr cannot reach S", &oriCcr, 0x2000, 0x00000000, 0x00000000},
        {"setSupervisor", [](uint32_t) { setSupervisor(); }, 0, 0x0000001F, 0x0000201F},
        {"setSupervisor twice", [](uint32_t) { setSupervisor(); }, 0, 0x00002000, 0x00002000},
    };
    for (const Case& c : cases) {
        statusRegister = c.before;
        c.op(c.arg);
        EXPECT_EQ(statusRegister, c.after) << c.what;
    }
}

TEST_F(Moves, ChangingSSwitchesStacksWithoutCopying) {
    // The two stack pointers start at different values, so using or copying the wrong one would
    // show in the checks below.
    A(7).value = 0x1000;
    supervisorStackPointer.value = 0x2000;

    moveToSr(0x2700);
    EXPECT_EQ(&activeStackPointer(), &supervisorStackPointer);
    // Pushes the word that is popped into the status register next. It holds Z alone, with S
    // clear, and the push lowers the supervisor pointer from 0x2000 to 0x1FFE.
    moveW(0x0004, eaPreDecW(activeStackPointer()));
    EXPECT_EQ(contents(supervisorStackPointer), 0x1FFEu);
    EXPECT_EQ(contents(A(7)), 0x1000u);

    // MOVE (SP)+,SR: the pop is built on the supervisor stack before S drops.
    moveToSr(getWordRaw(eaPostIncW(activeStackPointer())));
    // The argument is evaluated before the call, so the pop moved the supervisor pointer back to
    // 0x2000 while S was still set. Built after the change, it would have advanced A(7) instead.
    EXPECT_EQ(statusRegister, kFlagZ);
    EXPECT_EQ(contents(supervisorStackPointer), 0x2000u);
    EXPECT_EQ(&activeStackPointer(), &A(7));
    EXPECT_EQ(contents(A(7)), 0x1000u);

    // Setting S again picks up the supervisor pointer where the pop left it; nothing was carried
    // over from A(7).
    setSupervisor();
    EXPECT_EQ(&activeStackPointer(), &supervisorStackPointer);
    EXPECT_EQ(contents(supervisorStackPointer), 0x2000u);
}

}  // namespace
