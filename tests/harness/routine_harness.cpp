/*
 * Runs emulated routines one at a time inside a gtest fixture and watches them through two static
 * hooks. The runtime takes plain function pointers, so probe() and fakeTrampoline() find the
 * fixture through `current`, which SetUp sets and TearDown clears. probe() counts instructions,
 * which drives both the budget of call() and the tick; fakeTrampoline() stands in for faked
 * routines and finds their records and bodies by entry address. The machine is global state, so
 * only one fixture at a time can use it.
 */
#include "tests/harness/routine_harness.h"

#include <sstream>

#include "game/registry.h"
#include "runtime/hook.h"
#include "runtime/routine.h"

namespace vxtest {
namespace {

RoutineTest* current = nullptr;

}  // namespace

void RoutineTest::SetUp() {
    current = this;
    Sim68k::resetMachineState();
    Sim68k::setUnbuiltPolicy(Sim68k::UnbuiltPolicy::RecordAndStop);
    std::string error;
    ASSERT_TRUE(game::installGameRoutines(&error)) << error;
    Sim68k::collectLabels();
    ASSERT_TRUE(Sim68k::labelFaults().empty()) << Sim68k::labelFaults().front().routine;
    Sim68k::registerFile[15].value = kTestStackTop;
    // Stacks grow downwards: the supervisor stack starts at 0x7EF00, which leaves the one at
    // 0x7FF00 a room of 4 KB before it reaches that address.
    Sim68k::supervisorStackPointer.value = kTestStackTop - 0x1000;
    Sim68k::hookProbe = &RoutineTest::probe;
    // Fake vertical blanks come every few instructions; the program's 10 ms rest after each
    // would only slow the tests down.
    Sim68k::vblankSleep = nullptr;
}

void RoutineTest::TearDown() {
    Sim68k::hookProbe = nullptr;
    Sim68k::vblankSleep = &Sim68k::sleepAfterVblank;
    Sim68k::currentGameThread.store(nullptr);
    Sim68k::runState = Sim68k::Running;
    current = nullptr;
}

void RoutineTest::useRoutines(std::span<const Sim68k::RoutineEntry> rows,
                              std::span<const uint32_t> pieces) {
    std::string error;
    ASSERT_TRUE(Sim68k::installRoutineTable(rows.data(), rows.size(), pieces.data(), pieces.size(),
                                            &error))
        << error;
    Sim68k::buildDispatchTable();
    Sim68k::collectLabels();
    // Fakes of routines and of host services both go, bodies and records alike, so a test sets its
    // fakes after this call.
    fakes_.clear();
    calls_.clear();
}

void RoutineTest::poke(uint32_t address, std::initializer_list<uint8_t> bytes) {
    pokeBytes(address, std::span<const uint8_t>(bytes.begin(), bytes.size()));
}

void RoutineTest::pokeBytes(uint32_t address, std::span<const uint8_t> bytes) {
    ASSERT_EQ(Sim68k::copyToMemory(address, bytes.data(), bytes.size()), bytes.size())
        << "fixture runs past the end of emulated memory";
}

CallResult RoutineTest::call(uint32_t address, uint64_t budget, bool expectStop) {
    Sim68k::clearUnbuiltCalls();
    Sim68k::runState = Sim68k::Running;
    Sim68k::programCounter = 0;  // a JSR from outside every routine
    // instructions_ runs on across calls, so the limit is absolute: after 5,000 instructions a
    // budget of 100 gives 5,100, and the 5,101st asks for the stop.
    budget_ = instructions_ + budget;
    budgetExceeded_ = false;
    const uint64_t before = instructions_;
    Sim68k::callSubroutine(static_cast<int32_t>(address));

    CallResult result;
    result.instructions = instructions_ - before;
    result.budgetExceeded = budgetExceeded_;
    result.unbuilt = Sim68k::unbuiltCalls();
    if (!expectStop) {
        for (const Sim68k::UnbuiltCall& u : result.unbuilt) {
            std::ostringstream where;
            where << std::hex << std::uppercase << "0x" << u.entry << ", entered at 0x" << u.address;
            ADD_FAILURE() << "reached routine " << u.name << " (" << where.str()
                          << "), which is not built yet";
        }
        if (result.budgetExceeded) {
            ADD_FAILURE() << "the call of 0x" << std::hex << address << " ran past its budget of "
                          << std::dec << budget << " instructions";
        }
    }
    // A call that ran out of budget leaves the state at Stopping.
    Sim68k::runState = Sim68k::Running;
    return result;
}

void RoutineTest::fakeRoutine(uint32_t entry, std::function<void()> body) {
    const Sim68k::RoutineSlot* slot = Sim68k::routineAt(entry);
    // An address inside a routine is refused: fakeTrampoline() looks fakes up by the slot's entry
    // and would not find one stored under another address.
    ASSERT_TRUE(slot != nullptr && slot->entry == entry) << "no routine is entered at 0x" << std::hex << entry;
    fakes_[entry] = std::move(body);
    calls_[entry];
    Sim68k::replaceRoutine(entry, &RoutineTest::fakeTrampoline);
}

void RoutineTest::fakeHostService(int slot, std::function<void()> body) {
    const uint32_t address = kHostServiceBase + 4u * static_cast<uint32_t>(slot);
    fakes_[address] = std::move(body);
    calls_[address];
    Sim68k::setHostRoutine(address, &RoutineTest::fakeTrampoline, "host service (fake)");
}

// A routine that was not called gets an empty list. The list stays in place while later calls are
// added, but a record taken from it by reference may move when it grows.
const std::vector<RecordedCall>& RoutineTest::callsOf(uint32_t entry) { return calls_[entry]; }

const RecordedCall& RoutineTest::lastOf(const std::vector<RecordedCall>& calls) {
    static const RecordedCall none{};
    if (calls.empty()) {
        ADD_FAILURE() << "no call was recorded";
        return none;
    }
    return calls.back();
}

void RoutineTest::everyInstructions(uint64_t instructions, std::function<void()> tick) {
    tickEvery_ = instructions;
    tick_ = std::move(tick);
}

void RoutineTest::probe() {
    RoutineTest* self = current;
    if (self == nullptr) return;
    ++self->instructions_;
    if (self->instructions_ > self->budget_ && !self->budgetExceeded_) {
        self->budgetExceeded_ = true;
        Sim68k::runState = Sim68k::Stopping;
        return;
    }
    // The count is the fixture's total, not one from when the tick was set: with 1,000 set at
    // instruction 1,500, the first tick comes at 2,000.
    if (self->tickEvery_ != 0 && self->tick_ && self->instructions_ % self->tickEvery_ == 0) {
        self->tick_();
    }
}

void RoutineTest::fakeTrampoline(uint32_t address) {
    RoutineTest* self = current;
    // Entries made while labels are being collected are not calls by the test's routine, so they
    // leave no record and run no body.
    if (self == nullptr || Sim68k::labelCollection.load()) return;
    const Sim68k::RoutineSlot* slot = Sim68k::routineAt(address);
    if (slot == nullptr) return;
    RecordedCall rec{};
    rec.address = address;
    for (int i = 0; i < 8; ++i) {
        rec.d[i] = static_cast<uint32_t>(Sim68k::D(i).value);
        rec.a[i] = static_cast<uint32_t>(Sim68k::A(i).value);
    }
    rec.sr = Sim68k::statusRegister;
    // Recorded before the body runs, so the body may change registers without spoiling the record,
    // and it finds its own call already in callsOf().
    self->calls_[slot->entry].push_back(rec);
    if (auto it = self->fakes_.find(slot->entry); it != self->fakes_.end() && it->second) it->second();
}

}  // namespace vxtest
