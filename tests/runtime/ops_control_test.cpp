/*
 * Tests calls, address pushes and the same-routine check against three small routines registered
 * in a table. A jump takes its target from an operand, pushes programCounter as the return marker
 * and runs the routine found there, whose return takes the marker off again. The routines leave
 * their evidence in D0, D1 and D6 for the tests to read afterwards. The fixture registers the
 * table before each test body, and the tests set programCounter, the flags and the stack registers
 * themselves where a case depends on them.
 */
#include "runtime/ops_control.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/routine.h"
#include "tests/harness/routine_harness.h"
#include "tests/runtime/ops_fixture.h"

namespace {

using namespace Sim68k;

using opstest::contents;

// gameMain counts its calls in D0 and keeps, in D6, the long it found on top of its stack: the
// return marker its caller pushed. It owns a code piece at 0x80180, inside caller's range.
void controlMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) {
        D(0).value += 1;
        // The marker has to be read in this step, because the return in the next one takes it off
        // the stack.
        D(6).value = static_cast<int32_t>(readLong(static_cast<uint32_t>(activeStackPointer().value)));
    }
    VX_STEP(0x80002) { VX_RETURN; }
    VX_STEP(0x80180) { D(2).value += 1; }
    VX_STEP(0x80182) { VX_RETURN; }
    VX_END;
}

// JSR (A0), then copies D0 to D1 to show it went on after the callee's RTS.
void caller(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80100) { jsrEa(eaIndirect(A(0))); }
    VX_STEP(0x80102) { D(1).value = D(0).value; }
    VX_STEP(0x80104) { VX_RETURN; }
    VX_END;
}

// Does nothing but return. Its entry ends caller's range at 0x80200, and as the last routine it
// also holds the addresses above it, up to 0xFFFFFE.
void other(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80200) { VX_RETURN; }
    VX_END;
}

const RoutineEntry kControlRoutines[] = {
    {0x80000, "testMain", &controlMain},
    {0x80100, "caller", &caller},
    {0x80200, "other", &other},
};
const uint32_t kControlPieces[] = {0x80180};

class Control : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kControlRoutines, kControlPieces);
        // A fatal failure in SetUp keeps the test body from running, so no case is judged against
        // a table with label faults.
        ASSERT_TRUE(labelFaults().empty());
    }
};

TEST_F(Control, JsrEaRunsTheRoutineAtTheOperandsAddressAndReturns) {
    programCounter = 0x1234;  // the JSR's own address, pushed as the return marker
    const uint32_t before = contents(A(7));
    jsrEa(eaAbsLong(0x80000));
    EXPECT_EQ(D(0).value, 1);
    EXPECT_EQ(contents(D(6)), 0x1234u);
    EXPECT_EQ(contents(A(7)), before) << "the RTS took the marker off again";
    EXPECT_TRUE(dispatchStack.empty());

    // From inside a routine, through (A0) with stray upper bits.
    A(0).value = static_cast<int32_t>(0xFF080000u);
    // The upper byte is dropped, so 0xFF080000 still reaches 0x80000. D0 goes on from 1 to 2
    // because the registers survive between the two calls, and the marker is now the address of
    // caller's JSR step.
    call(0x80100);
    EXPECT_EQ(D(0).value, 2);
    EXPECT_EQ(D(1).value, 2) << "the caller went on after the callee returned";
    EXPECT_EQ(contents(D(6)), 0x80100u);
    EXPECT_EQ(contents(A(7)), before);
}

TEST_F(Control, JsrEaReachesHostServices) {
    fakeHostService(3, [] { D(0).value = 0x33; });
    programCounter = 0;
    jsrEa(eaAbsLong(0xA8000C));
    EXPECT_EQ(serviceCalls(3).size(), 1u);
    EXPECT_EQ(D(0).value, 0x33);
}

TEST_F(Control, PeaPushesThe24BitAddressAndKeepsTheFlags) {
    struct Case {
        uint32_t a5;
        int32_t d16;
        uint32_t pushed;
    };
    // The sum is cut to 24 bits before the push: 0xFF0A606C + 0x10 gives 0xFF0A607C and is pushed
    // as 0x000A607C, while 0 - 4 gives 0xFFFFFFFC and is pushed as 0x00FFFFFC.
    const Case cases[] = {
        {0x000A606C, 0x10, 0x000A607C},
        {0xFF0A606C, 0x10, 0x000A607C},
        {0x00000000, -4, 0x00FFFFFC},
    };
    for (const Case& c : cases) {
        for (const uint32_t sr : {0u, kFlagX | kFlagN | kFlagZ | kFlagV | kFlagC}) {
            statusRegister = sr;
            // Neither flag value contains S, so the push goes through A(7).
            A(7).value = 0x1000;
            A(5).value = static_cast<int32_t>(c.a5);
            pea(eaDisp16(A(5), c.d16));
            EXPECT_EQ(contents(A(7)), 0x0FFCu);
            EXPECT_EQ(readLong(0x0FFC), c.pushed) << std::hex << c.a5;
            EXPECT_EQ(statusRegister, sr);
        }
    }
}

TEST_F(Control, PeaValueLowersOnlyTheActiveStackPointer) {
    struct Case {
        const char* what;
        uint32_t sr;
        uint32_t userA7;
        uint32_t supervisorA7;
        uint32_t userAfter;
        uint32_t supervisorAfter;
        uint32_t storedAt;
    };
    // The register is lowered by 4 in full 32 bits, but the store uses only the low 24: a user A7
    // of 0 becomes 0xFFFFFFFC and the long lands at 0xFFFFFC.
    const Case cases[] = {
        {"user mode", 0, 0x1000, 0x2000, 0x0FFC, 0x2000, 0x0FFC},
        {"supervisor mode", kFlagS, 0x1000, 0x2000, 0x1000, 0x1FFC, 0x1FFC},
        {"user A7 wraps below zero", 0, 0x0000, 0x2000, 0xFFFFFFFC, 0x2000, 0xFFFFFC},
        {"upper byte kept in the register", kFlagS, 0x1000, 0x80002000, 0x1000, 0x80001FFC, 0x1FFC},
    };
    for (const Case& c : cases) {
        writeLong(c.storedAt, 0);
        // The user slot is cleared for each case because the first one fills it. The check after
        // the loop sees the last case only, so that row has to stay a supervisor one.
        writeLong(0x0FFC, 0);
        statusRegister = c.sr;
        A(7).value = static_cast<int32_t>(c.userA7);
        supervisorStackPointer.value = static_cast<int32_t>(c.supervisorA7);
        peaValue(0xDEADBEEF);
        EXPECT_EQ(contents(A(7)), c.userAfter) << c.what;
        EXPECT_EQ(contents(supervisorStackPointer), c.supervisorAfter) << c.what;
        EXPECT_EQ(readLong(c.storedAt), 0xDEADBEEFu) << c.what;
        EXPECT_EQ(statusRegister, c.sr) << c.what;
    }
    EXPECT_EQ(readLong(0x0FFC), 0u) << "nothing reached the user stack in supervisor mode";
}

TEST_F(Control, PeaValueIsOneOperandBuild) {
    // Both references stay bound to reused operand objects. No build by the push would leave first
    // at 0x100, and a second build would overwrite the 0x200 in second.
    const MemoryLocation& first = eaAbsLong(0x100);
    const MemoryLocation& second = eaAbsLong(0x200);
    A(7).value = 0x1000;
    peaValue(1);
    EXPECT_EQ(contents(second), 0x200u) << "the later operand is intact";
    EXPECT_EQ(contents(first), 0x0FFCu) << "the push took the earlier operand's object";
}

TEST_F(Control, InCurrentRoutineComparesTheRoutinesHoldingBothAddresses) {
    struct Case {
        const char* what;
        uint32_t pc;
        int32_t target;
        bool reachable;
    };
    // The target is not masked to 24 bits: -2 would otherwise become 0xFFFFFE, which the last
    // routine holds. Addresses outside every routine count as one common place, so 0 reaches
    // 0x1000000 there but not 0x80000.
    const Case cases[] = {
        {"next instruction", 0x80000, 0x80002, true},
        {"odd address in the same slot", 0x80000, 0x80001, true},
        {"another routine", 0x80000, 0x80100, false},
        {"own code piece far away", 0x80000, 0x80180, true},
        {"code piece of another routine", 0x80100, 0x80180, false},
        {"from the code piece back to its routine", 0x80180, 0x80000, true},
        {"last routine carries to the top", 0x80200, 0xFFFFFE, true},
        {"past the address space", 0x80000, 0x1000000, false},
        {"negative target", 0x80200, -2, false},
        {"below the code", 0x80000, 0x100, false},
        {"outside every routine, past the address space", 0, 0x1000000, true},
        {"outside every routine, to an empty slot", 0x100, 0x7FFFE, true},
        {"outside every routine, into one", 0, 0x80000, false},
    };
    for (const Case& c : cases) {
        programCounter = c.pc;
        EXPECT_EQ(inCurrentRoutine(c.target), c.reachable) << c.what;
    }
    // Whatever programCounter holds, its own address is in the current routine, even below the
    // code or past the address space.
    for (const uint32_t pc : {0u, 0x7FFFEu, 0x80000u, 0x80104u, 0x80180u, 0xFFFFFEu, 0x1000000u}) {
        programCounter = pc;
        EXPECT_TRUE(inCurrentRoutine(static_cast<int32_t>(pc))) << std::hex << pc;
    }
}

}  // namespace
