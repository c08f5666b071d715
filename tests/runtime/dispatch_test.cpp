#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/log.h"
#include "runtime/routine.h"
#include "tests/harness/routine_harness.h"
#include "tests/runtime/runtime_helpers.h"

namespace {

using namespace Sim68k;

using runtimetest::bump;

// A small game of its own: gameMain with a code piece and stubs, and routines that exercise each
// kind of transfer.
void testMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { bump(0); }
    VX_STUB(0x80100);
    VX_STEP(0x80180) { bump(1, 0x10); }  // a code piece inside incD2's range
    VX_STUB(0x80200);
    VX_END;
}

void incD2(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80100) { bump(2); }
    VX_STEP(0x80102) { VX_RETURN; }
    VX_END;
}

void callNull(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80200) { VX_CALL(0x000100); }
    VX_STEP(0x80204) { D(3).value = 7; }
    VX_STEP(0x80206) { VX_RETURN; }
    VX_END;
}

void pushAndReturn(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80300) { pushLong(0x80400); }
    VX_STEP(0x80304) { VX_RETURN; }
    VX_END;
}

void afterPush(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80400) { D(4).value = 0x44; }
    VX_STEP(0x80402) { VX_RETURN; }
    VX_END;
}

void branchOnZero(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80500) { if (branchTaken(kEQ)) VX_JUMP(0x80508); }
    VX_STEP(0x80502) { D(5).value = 1; }
    VX_STEP(0x80504) { VX_RETURN; }
    VX_STEP(0x80508) { D(5).value = 2; }
    VX_STEP(0x8050A) { VX_RETURN; }
    VX_END;
}

void countDown(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80600) { bump(6); }
    VX_STEP(0x80602) { if (dbcc(kF, D(0))) VX_JUMP(0x80600); }
    VX_STEP(0x80606) { VX_RETURN; }
    VX_END;
}

void jumpOut(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80700) { VX_JUMP(0x80100); }
    VX_STEP(0x80704) { D(7).value = 0xDEAD; }
    VX_STEP(0x80706) { VX_RETURN; }
    VX_END;
}

void callsUnbuilt(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80B00) { VX_CALL(0x80A00); }
    VX_STEP(0x80B04) { VX_RETURN; }
    VX_END;
}

void outer(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80C00) { bump(0); }
    VX_STEP(0x80C02) { VX_CALL(0x80D00); }
    VX_STEP(0x80C06) { bump(1); }
    VX_STEP(0x80C08) { VX_RETURN; }
    VX_END;
}

void inner(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80D00) { bump(2); }
    VX_STEP(0x80D02) { bump(3); }
    VX_STEP(0x80D04) { VX_RETURN; }
    VX_END;
}

// Calls pushAndReturn, which returns into afterPush.
void callsPushAndReturn(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80800) { VX_CALL(0x80300); }
    VX_STEP(0x80802) { D(6).value = 6; }
    VX_STEP(0x80804) { VX_RETURN; }
    VX_END;
}

// Game data gone wrong: a routine that calls itself, and two that jump to each other, without end.
void callsItself(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80900) { bump(0); }
    VX_STEP(0x80902) { VX_CALL(0x80900); }
    VX_STEP(0x80906) { bump(1); }
    VX_STEP(0x80908) { VX_RETURN; }
    VX_END;
}

void jumpsToTheOther(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80940) { bump(0); }
    VX_STEP(0x80942) { VX_JUMP(0x80980); }
    VX_END;
}

void jumpsBack(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80980) { bump(0); }
    VX_STEP(0x80982) { VX_JUMP(0x80940); }
    VX_END;
}

const RoutineEntry kRoutines[] = {
    {0x80000, "testMain", &testMain},       {0x80100, "incD2", &incD2},
    {0x80200, "callNull", &callNull},       {0x80300, "pushAndReturn", &pushAndReturn},
    {0x80400, "afterPush", &afterPush},     {0x80500, "branchOnZero", &branchOnZero},
    {0x80600, "countDown", &countDown},     {0x80700, "jumpOut", &jumpOut},
    {0x80800, "callsPushAndReturn", &callsPushAndReturn},
    {0x80900, "callsItself", &callsItself}, {0x80940, "jumpsToTheOther", &jumpsToTheOther},
    {0x80980, "jumpsBack", &jumpsBack},
    {0x80A00, "unbuiltRoutine", nullptr},   {0x80B00, "callsUnbuilt", &callsUnbuilt},
    {0x80C00, "outer", &outer},             {0x80D00, "inner", &inner},
};
const uint32_t kPieces[] = {0x80180};

class Dispatch : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kRoutines, kPieces);
        ASSERT_TRUE(labelFaults().empty());
    }
    uint32_t sp() const { return static_cast<uint32_t>(activeStackPointer().value); }
};

TEST_F(Dispatch, TableCarriesEachRoutineOverTheSlotsAfterIt) {
    struct Case {
        uint32_t address;
        const char* routine;
    };
    const Case cases[] = {
        {0x80000, "testMain"}, {0x80002, "testMain"}, {0x800FE, "testMain"},
        {0x80100, "incD2"},    {0x8017E, "incD2"},    {0x80180, "testMain"},  // the code piece
        {0x801FE, "testMain"}, {0x80200, "callNull"}, {0xFFFFFE, "inner"},
    };
    for (const Case& c : cases) {
        const RoutineSlot* slot = routineAt(c.address);
        ASSERT_NE(slot, nullptr) << std::hex << c.address;
        EXPECT_STREQ(slot->name, c.routine) << std::hex << c.address;
    }
    EXPECT_EQ(routineAt(0x7FFFE), nullptr);
    EXPECT_EQ(routineAt(0), nullptr);
    EXPECT_EQ(routineAt(0x1000000), nullptr);
}

TEST_F(Dispatch, CallToAnEmptySlotPushesAndPopsItsMarkerOnly) {
    const uint32_t before = sp();
    testing::internal::CaptureStderr();
    call(0x80200);
    // What the game meant to run did not: said with both addresses, once per call.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "a jump or call from 0x080200 to 0x000100 reaches no routine; returning\n");
    EXPECT_EQ(sp(), before);
    EXPECT_EQ(D(3).value, 7);  // the instruction after the JSR ran
    EXPECT_EQ(peekLong(before - 8), 0x80200u) << "the marker is the calling instruction's address";
    EXPECT_TRUE(dispatchStack.empty());
}

TEST_F(Dispatch, EndlessNestingStopsAtTheDepthCapAndIsSaidOnce) {
    struct Case {
        const char* what;
        uint32_t entry;
        const char* line;
        int32_t returns;  // D1: the instructions after the calls that ran
    };
    const Case cases[] = {
        {"a routine calling itself", 0x80900,
         "a jump or call from 0x080902 to 0x080900 nests more than 256 routines deep; returning\n",
         static_cast<int32_t>(kMaxDispatchDepth)},
        {"two routines jumping to each other", 0x80940,
         "a jump or call from 0x080982 to 0x080940 nests more than 256 routines deep; returning\n", 0},
    };
    for (const Case& c : cases) {
        noteMachineStart();
        D(0).value = 0;
        D(1).value = 0;
        const uint32_t before = sp();
        testing::internal::CaptureStderr();
        call(c.entry);
        // A second runaway in the same machine start says nothing more.
        call(c.entry);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.what;
        // Every level up to the cap ran once per call, and the one beyond it ran nothing.
        EXPECT_EQ(D(0).value, 2 * static_cast<int32_t>(kMaxDispatchDepth)) << c.what;
        EXPECT_EQ(D(1).value, 2 * c.returns) << c.what;
        EXPECT_EQ(sp(), before) << c.what;
        EXPECT_TRUE(dispatchStack.empty()) << c.what;
    }
}

TEST_F(Dispatch, PushedAddressIsDispatchedBeforeTheCallCompletes) {
    const uint32_t before = sp();
    call(0x80300);
    EXPECT_EQ(D(4).value, 0x44);
    EXPECT_EQ(sp(), before);
    EXPECT_TRUE(dispatchStack.empty());
}

TEST_F(Dispatch, GameMainFallsThroughItsStubsIntoTheRoutinesThatFollow) {
    call(0x80000);
    EXPECT_EQ(D(0).value, 1);
    EXPECT_EQ(D(2).value, 1);  // incD2 entered by the stub, then gameMain returned with it
    EXPECT_EQ(D(1).value, 0);  // the code piece after the stub was not reached
    call(0x80180);
    EXPECT_EQ(D(1).value, 0x10);
    EXPECT_EQ(D(3).value, 7);  // the piece fell through into callNull
}

TEST_F(Dispatch, BranchesStayLocalOrLeaveThroughJumpTo) {
    statusRegister = kFlagZ;
    call(0x80500);
    EXPECT_EQ(D(5).value, 2);
    statusRegister = 0;
    call(0x80500);
    EXPECT_EQ(D(5).value, 1);

    call(0x80700);
    EXPECT_EQ(D(2).value, 1);  // the jump ran incD2 as a tail
    EXPECT_EQ(D(7).value, 0);  // and the jumping routine returned
}

TEST_F(Dispatch, DbraCountsTheLowWordOnly) {
    struct Case {
        uint32_t counter;
        uint32_t after;
        int32_t passes;
    };
    const Case cases[] = {
        {0x00000000, 0x0000FFFF, 1},
        {0x00010000, 0x0001FFFF, 1},
        {0x12340003, 0x1234FFFF, 4},
    };
    for (const Case& c : cases) {
        D(0).value = static_cast<int32_t>(c.counter);
        D(6).value = 0;
        statusRegister = kFlagZ | kFlagC;
        call(0x80600);
        EXPECT_EQ(static_cast<uint32_t>(D(0).value), c.after);
        EXPECT_EQ(D(6).value, c.passes);
        EXPECT_EQ(statusRegister, kFlagZ | kFlagC) << "DBRA leaves the condition codes alone";
    }
}

TEST_F(Dispatch, ResumingTakesBranchesUntestedAndLeavesCountersAlone) {
    runState = Resuming;
    statusRegister = 0;
    EXPECT_TRUE(branchTaken(kEQ));
    D(0).value = 5;
    EXPECT_TRUE(dbcc(kF, D(0)));
    EXPECT_EQ(D(0).value, 5);
    EXPECT_TRUE(dbcc(kT, D(0)));
    runState = Running;
    EXPECT_FALSE(branchTaken(kEQ));
    EXPECT_FALSE(dbcc(kT, D(0)));
}

TEST_F(Dispatch, ResumingReentersTheSavedChainWithoutPushing) {
    // As if saved while inner was at 0x80D02, called from outer's JSR at 0x80C02: the marker is
    // already on the restored stack and the dispatch stack holds outer's and inner's entries.
    const uint32_t top = sp();
    pushLong(0x80C02);
    dispatchStack = {0, 0x80C02};
    resumeStack = {0x80D02, 0x80C02};
    runState = Resuming;
    jumpTo(0x123456);  // the argument is ignored while resuming
    EXPECT_EQ(runState, Running);
    EXPECT_TRUE(resumeStack.empty());
    EXPECT_TRUE(dispatchStack.empty());
    EXPECT_EQ(D(0).value, 0);  // nothing before the saved points ran again
    EXPECT_EQ(D(2).value, 0);
    EXPECT_EQ(D(3).value, 1);
    EXPECT_EQ(D(1).value, 1);  // outer went on after its call
    EXPECT_EQ(sp(), top);
}

// As if saved while afterPush was at 0x80402, entered by pushAndReturn's return at 0x80304 into
// the address it pushed, itself called by callsPushAndReturn's JSR at 0x80800: the routine
// resumed at the return has returned, and the call goes on through the saved chain as the
// return's own dispatch did.
TEST_F(Dispatch, ResumingGoesOnThroughAReturnIntoAPushedAddress) {
    const uint32_t top = sp();
    pushLong(0x80800);  // the JSR's marker; the pushed 0x80400 was taken by the return
    dispatchStack = {0, 0x80800, 0x80304};
    resumeStack = {0x80402, 0x80304, 0x80800};
    runState = Resuming;
    jumpTo(0x123456);
    EXPECT_EQ(runState, Running);
    EXPECT_TRUE(resumeStack.empty()) << "afterPush was re-entered";
    EXPECT_TRUE(dispatchStack.empty());
    EXPECT_EQ(D(4).value, 0) << "afterPush's step before the saved point did not run again";
    EXPECT_EQ(D(6).value, 6) << "callsPushAndReturn went on after its call";
    EXPECT_EQ(sp(), top);
}

TEST_F(Dispatch, StoppingMachineCallsNothingAndKeepsTheStack) {
    runState = Stopping;
    const uint32_t before = sp();
    programCounter = 0x80200;
    callSubroutine(0x80100);
    EXPECT_EQ(sp(), before);
    EXPECT_EQ(D(2).value, 0);
    EXPECT_EQ(runState, Stopping);
    runState = Running;
}

TEST_F(Dispatch, StopFlagOfTheGameThreadUnwindsEveryRoutine) {
    runtimetest::StoppedThread stopped;
    currentGameThread = &stopped;
    const uint32_t before = sp();
    call(0x80000);
    currentGameThread = nullptr;
    EXPECT_EQ(D(0).value, 0);
    EXPECT_EQ(D(2).value, 0) << "a stopping gameMain returns at its first stub";
    EXPECT_EQ(sp(), before);
    EXPECT_TRUE(dispatchStack.empty());
}

TEST_F(Dispatch, EnteringAtAnAddressThatIsNoLabelRunsNothing) {
    // 0x80104 lies inside incD2 but starts no instruction.
    const size_t faultsBefore = labelFaults().size();
    programCounter = 0;
    jumpTo(0x80104);
    EXPECT_EQ(D(2).value, 0);
    EXPECT_EQ(labelFaults().size(), faultsBefore + 1);

    resumeStack = {0x80104};
    runState = Resuming;
    jumpTo(0);
    EXPECT_TRUE(resumeStack.empty());
    EXPECT_EQ(runState, Stopping) << "a resume that no longer fits the code is abandoned";
    runState = Running;
}

TEST_F(Dispatch, LabelCollectionPerformsNothing) {
    for (int i = 0; i < 16; ++i) registerFile[i].value = 0x1000 * (i + 1);
    statusRegister = kFlagN | kFlagX;
    writeLong(0x2000, 0x12345678);
    const std::vector<uint8_t> memoryBefore(emulatedMemory, emulatedMemory + kMemorySize);
    Register before[16];
    std::memcpy(static_cast<void*>(before), static_cast<const void*>(registerFile), sizeof before);
    std::vector<uint16_t> labelsBefore(labelTable, labelTable + kSlotCount);

    collectLabels();

    EXPECT_EQ(std::memcmp(memoryBefore.data(), emulatedMemory, kMemorySize), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(registerFile[i].value, before[i].value);
    EXPECT_EQ(statusRegister, kFlagN | kFlagX);
    EXPECT_EQ(instructionsSoFar(), 0u);
    EXPECT_TRUE(std::equal(labelsBefore.begin(), labelsBefore.end(), labelTable));
    EXPECT_NE(labelTable[0x80508 >> 1], kNoLabel);
    EXPECT_EQ(labelTable[0x80506 >> 1], kNoLabel);
}

TEST_F(Dispatch, UnbuiltRoutineFailsTheTestByName) {
    EXPECT_NONFATAL_FAILURE(call(0x80B00), "unbuiltRoutine");
    const vxtest::CallResult r = call(0x80B00, 1000, /*expectStop=*/true);
    ASSERT_EQ(r.unbuilt.size(), 1u);
    EXPECT_EQ(r.unbuilt[0].entry, 0x80A00u);
}

TEST_F(Dispatch, UnbuiltRoutineReturnsAtOnceInTheProgram) {
    setUnbuiltPolicy(UnbuiltPolicy::ReturnAndLog);
    const uint32_t before = sp();
    const vxtest::CallResult r = call(0x80B00);
    EXPECT_TRUE(r.unbuilt.empty());
    EXPECT_EQ(sp(), before);
}

TEST_F(Dispatch, BudgetStopsARunawayRoutine) {
    D(0).value = 0xFFFF;
    const vxtest::CallResult r = call(0x80600, 100, /*expectStop=*/true);
    EXPECT_TRUE(r.budgetExceeded);
    EXPECT_LE(r.instructions, 101u);
}

TEST_F(Dispatch, FakesRecordRegistersAndStandInForRoutines) {
    fakeRoutine(0x80D00, [] { D(2).value = 0x77; });
    D(5).value = 0x55;
    call(0x80C00);
    ASSERT_EQ(callsOf(0x80D00).size(), 1u);
    EXPECT_EQ(callsOf(0x80D00)[0].d[5], 0x55u);
    EXPECT_EQ(D(2).value, 0x77);
    EXPECT_EQ(D(3).value, 0);
    EXPECT_EQ(D(1).value, 1);
}

TEST_F(Dispatch, FakeHostServiceIsCalledThroughItsSlot) {
    fakeHostService(59, [] { D(0).value = 59; });
    call(0xA800EC);
    EXPECT_EQ(serviceCalls(59).size(), 1u);
    EXPECT_EQ(D(0).value, 59);
}

TEST_F(Dispatch, EveryInstructionsDeliversFakeTicks) {
    int ticks = 0;
    everyInstructions(2, [&ticks] { ++ticks; });
    D(0).value = 9;  // ten passes of two instructions, then the return
    call(0x80600);
    EXPECT_EQ(ticks, 10);
}

void strayLabel(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x81000) { bump(0); }
    VX_STEP(0x81100) { VX_RETURN; }  // lies in the next routine's range
    VX_END;
}
void twoInOneSlot(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x81100) { bump(0); }
    VX_STEP(0x81101) { VX_RETURN; }  // an odd label sharing the slot of a real instruction
    VX_END;
}

TEST_F(Dispatch, MisplacedLabelsAreReported) {
    const RoutineEntry rows[] = {
        {0x80000, "testMain", &testMain},
        {0x81000, "strayLabel", &strayLabel},
        {0x81100, "twoInOneSlot", &twoInOneSlot},
    };
    useRoutines(rows);
    ASSERT_EQ(labelFaults().size(), 2u);
    EXPECT_EQ(labelFaults()[0].routine, "strayLabel");
    EXPECT_EQ(labelFaults()[0].address, 0x81100u);
    EXPECT_EQ(labelFaults()[1].routine, "twoInOneSlot");
}

TEST(DispatchTables, RejectMalformedRegistries) {
    struct Case {
        const char* what;
        std::vector<RoutineEntry> rows;
        std::vector<uint32_t> pieces;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"does not start at gameMain", {{0x80002, "a", nullptr}}, {}},
        {"descending", {{0x80000, "a", nullptr}, {0x80010, "b", nullptr}, {0x80008, "c", nullptr}}, {}},
        {"odd entry", {{0x80000, "a", nullptr}, {0x80011, "b", nullptr}}, {}},
        {"piece below the code", {{0x80000, "a", nullptr}}, {0x7FFF0}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(installRoutineTable(c.rows.data(), c.rows.size(), c.pieces.data(),
                                         c.pieces.size(), &error))
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
