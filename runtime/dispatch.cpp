#include "runtime/dispatch.h"

#include <algorithm>
#include <bitset>

#include "runtime/log.h"
#include "runtime/routine.h"

namespace Sim68k {

SlotStore dispatchSlots;
SlotStore labelSlots;
const SlotCursor dispatchTable{&dispatchSlots, 0};
const SlotCursor labelTable{&labelSlots, 0};
RoutineSlot routineSlots[kMaxRoutineSlots];
std::vector<int32_t> dispatchStack;
std::vector<int32_t> resumeStack;
AttentionAtomic<Thread*> currentGameThread{nullptr, kAttnGameThread};

void SlotStore::fill(uint32_t first, uint32_t end, uint16_t value) {
    end = std::min(end, kSlotCount);
    while (first < end) {
        const uint32_t p = first >> kPageBits;
        const uint32_t pageStart = p << kPageBits;
        const uint32_t pageEnd = std::min(end, pageStart + kPageSlots);
        if (first == pageStart && pageEnd == pageStart + kPageSlots) {
            pages_[p].reset();
            uniform_[p] = value;
        } else if (pages_[p] != nullptr || uniform_[p] != value) {
            if (pages_[p] == nullptr) {
                pages_[p] = std::make_unique<uint16_t[]>(kPageSlots);
                std::fill_n(pages_[p].get(), kPageSlots, uniform_[p]);
            }
            std::fill(pages_[p].get() + (first - pageStart), pages_[p].get() + (pageEnd - pageStart),
                      value);
        }
        first = pageEnd;
    }
}

size_t SlotStore::bytes() const {
    size_t total = sizeof pages_ + sizeof uniform_;
    for (const auto& page : pages_) {
        if (page != nullptr) total += kPageSlots * sizeof(uint16_t);
    }
    return total;
}

namespace {

constexpr uint16_t kGameMainIndex = 1;
// Faults are kept for reporting; a routine stuck in a loop must not grow the list without end.
constexpr size_t kMaxFaults = 256;

size_t routineCount = 0;      // translated routines, at indices 1..routineCount
size_t slotsInUse = 1;        // next free routine index
std::vector<uint32_t> gameMainPieces;
uint16_t collectingIndex = kNoRoutine;

UnbuiltPolicy unbuiltPolicy = UnbuiltPolicy::ReturnAndLog;
std::vector<UnbuiltCall> unbuilt;
std::bitset<kMaxRoutineSlots> unbuiltLogged;
std::vector<LabelFault> faults;

const char* nameOf(uint16_t index) {
    const char* n = index < kMaxRoutineSlots ? routineSlots[index].name : nullptr;
    return n != nullptr ? n : "(no routine)";
}

void recordFault(uint16_t index, uint32_t address, const char* what) {
    if (faults.size() >= kMaxFaults) return;
    faults.push_back({nameOf(index), address});
    logMessage("routine %s: %s 0x%06X", nameOf(index), what, address);
}

void unbuiltReached(uint16_t index, uint32_t address) {
    const RoutineSlot& slot = routineSlots[index];
    if (unbuiltPolicy == UnbuiltPolicy::RecordAndStop) {
        if (unbuilt.size() < kMaxFaults) unbuilt.push_back({nameOf(index), slot.entry, address});
        runState = Stopping;
        return;
    }
    if (!unbuiltLogged.test(index)) {
        unbuiltLogged.set(index);
        logMessage("routine %s (0x%06X) is not built yet; entered at 0x%06X, returning",
                   nameOf(index), slot.entry, address);
    }
}

// A jump or call that finds no routine returns at once, as if the target were an RTS: the game
// goes on, but what it meant to run did not, so it is said.
void noRoutineReached(int32_t address) {
    logMessage("a jump or call from 0x%06X to 0x%06X reaches no routine; returning", programCounter,
               static_cast<uint32_t>(address));
}

LogOnce tooDeepSaid;

// Said once per machine start: a runaway recursion trips the cap at every frame.
void tooDeepReached(int32_t address) {
    if (tooDeepSaid.first()) {
        logMessage("a jump or call from 0x%06X to 0x%06X nests more than %zu routines deep; "
                   "returning",
                   programCounter, static_cast<uint32_t>(address), kMaxDispatchDepth);
    }
}

void callSlot(uint16_t index, uint32_t address) {
    if (Routine fn = routineSlots[index].fn) {
        fn(address);
    } else {
        unbuiltReached(index, address);
    }
}

}  // namespace

void setUnbuiltPolicy(UnbuiltPolicy policy) { unbuiltPolicy = policy; }
const std::vector<UnbuiltCall>& unbuiltCalls() { return unbuilt; }
void clearUnbuiltCalls() {
    unbuilt.clear();
    unbuiltLogged.reset();
}
const std::vector<LabelFault>& labelFaults() { return faults; }

bool installRoutineTable(const RoutineEntry* rows, size_t count, const uint32_t* pieces,
                         size_t pieceCount, std::string* error) {
    auto fail = [error](std::string message) {
        if (error != nullptr) *error = std::move(message);
        return false;
    };
    if (count == 0 || rows[0].entry != kGameMainEntry) {
        return fail("the routine table must start with gameMain at 0x80000");
    }
    // Room is kept for the host routines that take their slots after the game's.
    if (count + 1 >= kMaxRoutineSlots - 256) return fail("too many routines");
    for (size_t i = 0; i < count; ++i) {
        const uint32_t e = rows[i].entry;
        if (e >= kMemorySize || (e & 1) != 0 || (i > 0 && e <= rows[i - 1].entry)) {
            return fail("routine entries must be even, ascending and inside the address space");
        }
    }
    for (size_t i = 0; i < pieceCount; ++i) {
        if (pieces[i] < kCodeBase || pieces[i] >= kMemorySize || (pieces[i] & 1) != 0) {
            return fail("a code piece of gameMain lies outside the code area");
        }
    }
    resetDispatch();
    for (size_t i = 0; i < count; ++i) {
        routineSlots[i + 1] = {rows[i].fn, rows[i].name, rows[i].entry, true};
    }
    routineCount = count;
    slotsInUse = count + 1;
    gameMainPieces.assign(pieces, pieces + pieceCount);
    return true;
}

void buildDispatchTable() {
    // Each entry and each of gameMain's pieces starts a run of slots that belongs to it up to the
    // next start; the last run goes on to the top of the address space.
    std::vector<std::pair<uint32_t, uint16_t>> starts;
    for (uint32_t piece : gameMainPieces) starts.emplace_back(piece >> 1, kGameMainIndex);
    for (size_t i = 1; i <= routineCount; ++i) {
        starts.emplace_back(routineSlots[i].entry >> 1, static_cast<uint16_t>(i));
    }
    // A routine entry shares no slot with a piece; were one to, the entry takes it.
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    dispatchSlots.clear();
    for (size_t i = 0; i < starts.size(); ++i) {
        const uint32_t first = std::max(starts[i].first, kCodeBase >> 1);
        const uint32_t end = i + 1 < starts.size() ? starts[i + 1].first : kSlotCount;
        if (first < end) dispatchSlots.fill(first, end, starts[i].second);
    }
}

size_t routineTableBytes() { return dispatchSlots.bytes() + labelSlots.bytes(); }

uint16_t setHostRoutine(uint32_t address, Routine fn, const char* name) {
    if (address >= kMemorySize) return kNoRoutine;
    uint16_t index = dispatchSlots.get(address >> 1);
    if (index == kNoRoutine || routineSlots[index].translated) {
        if (slotsInUse >= kMaxRoutineSlots) return kNoRoutine;
        index = static_cast<uint16_t>(slotsInUse++);
    }
    routineSlots[index] = {fn, name, address, false};
    dispatchSlots.set(address >> 1, index);
    return index;
}

Routine replaceRoutine(uint32_t entry, Routine fn) {
    for (size_t i = 1; i < slotsInUse; ++i) {
        if (routineSlots[i].entry == entry && routineSlots[i].name != nullptr) {
            Routine old = routineSlots[i].fn;
            routineSlots[i].fn = fn;
            return old;
        }
    }
    return nullptr;
}

const RoutineSlot* routineAt(uint32_t address) {
    const uint16_t index = routineIndexAt(address);
    return index == kNoRoutine ? nullptr : &routineSlots[index];
}

void recordLabel(uint32_t pc, uint16_t label) {
    if (pc >= kMemorySize) {
        recordFault(collectingIndex, pc, "has a label outside the address space");
        return;
    }
    if (dispatchSlots.get(pc >> 1) != collectingIndex) {
        recordFault(collectingIndex, pc, "has a label outside its own range");
        return;
    }
    if (labelSlots.get(pc >> 1) != kNoLabel) {
        recordFault(collectingIndex, pc, "has two labels in one slot");
        return;
    }
    labelSlots.set(pc >> 1, label);
}

void collectLabels() {
    labelSlots.clear();
    labelCollection.store(true);
    for (size_t i = 1; i <= routineCount; ++i) {
        if (Routine fn = routineSlots[i].fn) {
            collectingIndex = static_cast<uint16_t>(i);
            fn(routineSlots[i].entry);
        }
    }
    collectingIndex = kNoRoutine;
    labelCollection.store(false);
}

int32_t routineHead(uint32_t entry) {
    if (labelCollection.load(std::memory_order_relaxed)) return kCollectFromStart;
    const uint16_t label = entry < kMemorySize ? labelSlots.get(entry >> 1) : kNoLabel;
    if (label == kNoLabel) {
        recordFault(routineIndexAt(entry), entry, "entered at an address that is no label");
        return kLeave;
    }
    return static_cast<int32_t>(entry);
}

bool stepPrologueFull(uint32_t pc, uint16_t label) {
    if (labelCollection.load(std::memory_order_relaxed)) {
        recordLabel(pc, label);
        return false;
    }
    if (Thread* t = currentGameThread.load(std::memory_order_relaxed); t && t->stopRequested()) {
        runState = Stopping;
    }
    if (runState == Stopping) return false;
    programCounter = pc;
    instructionHookFull();
    return true;
}

void leaveRoutine(int32_t target) {
    if (inCurrentRoutine(target)) {
        recordFault(routineIndexAt(static_cast<uint32_t>(target)), static_cast<uint32_t>(target),
                    "jumps to an address that is no label");
        return;
    }
    jumpTo(target);
}

void jumpTo(int32_t address) {
    switch (runState) {
        case Running: {
            if (address < 0 || address >= static_cast<int32_t>(kMemorySize)) {
                noRoutineReached(address);
                return;
            }
            const uint16_t index = dispatchSlots.get(static_cast<uint32_t>(address) >> 1);
            if (index == kNoRoutine) {
                noRoutineReached(address);
                return;
            }
            if (dispatchStack.size() >= kMaxDispatchDepth) {
                tooDeepReached(address);
                return;
            }
            dispatchStack.push_back(static_cast<int32_t>(programCounter));
            callSlot(index, static_cast<uint32_t>(address));
            if (!dispatchStack.empty()) dispatchStack.pop_back();
            return;
        }
        case Stopping:
            return;
        case Resuming: {
            if (resumeStack.empty()) {
                runState = Running;
                return;
            }
            const uint32_t e = static_cast<uint32_t>(resumeStack.back()) & kAddressMask;
            resumeStack.pop_back();
            runState = resumeStack.empty() ? Running : Resuming;
            const uint16_t index = dispatchSlots.get(e >> 1);
            if (index != kNoRoutine && routineSlots[index].translated &&
                routineSlots[index].fn != nullptr && labelSlots.get(e >> 1) == kNoLabel) {
                // The saved chain no longer fits the code: give it up and unwind.
                recordFault(index, e, "resumed at an address that is no label");
                resumeStack.clear();
                runState = Stopping;
            } else if (index != kNoRoutine) {
                callSlot(index, e);
            }
            // A routine re-entered at a return into an address it pushed comes back with the
            // chain's inner levels still to re-enter. The load laid their entries out already,
            // and this dispatch's own entry was removed when that return happened, before the save:
            // there is nothing of its own to remove. Removing one would take an inner level's.
            if (runState != Resuming && !dispatchStack.empty()) dispatchStack.pop_back();
            return;
        }
    }
}

void callSubroutine(int32_t address) {
    const uint32_t marker = programCounter;
    if (runState != Resuming) pushLong(marker);
    jumpTo(address);
    // A chain saved inside a routine that a return entered (an address pushed, then returned
    // into: the loop below) comes back here unfinished, the routine resumed at that return
    // having returned; it goes on from here, as the return's own dispatch did. The entry that
    // loop keeps for this call while the returned-into routine runs is in place from the load,
    // and goes when that routine returns, as the loop's own does.
    while (runState == Resuming) {
        jumpTo(0);
        if (!dispatchStack.empty()) dispatchStack.pop_back();
    }
    uint32_t v = popLong();
    while (v != marker && runState == Running) {
        // The call stays in the chain while a return it took enters a routine: a chain saved in
        // there resumes through this call (its routine entered at the call, the call's transfer
        // re-performed without a push), so that the marker below is this call's again. Without
        // it the resume would enter the returned-into routine from the caller's caller, and
        // this marker, popped there, would be taken for a return address and the call made twice.
        dispatchStack.push_back(static_cast<int32_t>(marker));
        jumpTo(static_cast<int32_t>(v));
        if (!dispatchStack.empty()) dispatchStack.pop_back();
        v = popLong();
    }
}

void resetDispatch() {
    dispatchSlots.clear();
    labelSlots.clear();
    std::fill(std::begin(routineSlots), std::end(routineSlots), RoutineSlot{});
    routineCount = 0;
    slotsInUse = 1;
    gameMainPieces.clear();
    dispatchStack.clear();
    resumeStack.clear();
    dispatchStack.reserve(50);
    resumeStack.reserve(50);
    faults.clear();
    clearUnbuiltCalls();
}

}  // namespace Sim68k
