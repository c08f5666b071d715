#include "runtime/dispatch.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "runtime/log.h"
#include "runtime/routine.h"

namespace Sim68k {

uint16_t dispatchTable[kSlotCount];
uint16_t labelTable[kSlotCount];
static_assert(sizeof dispatchTable + sizeof labelTable <= 40u * 1024 * 1024,
              "the routine tables must stay within 40 MB");
RoutineSlot routineSlots[kMaxRoutineSlots];
std::vector<int32_t> dispatchStack;
std::vector<int32_t> resumeStack;
std::atomic<Thread*> currentGameThread{nullptr};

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
    std::memset(dispatchTable, 0, sizeof dispatchTable);
    for (uint32_t piece : gameMainPieces) dispatchTable[piece >> 1] = kGameMainIndex;
    for (size_t i = 1; i <= routineCount; ++i) {
        dispatchTable[routineSlots[i].entry >> 1] = static_cast<uint16_t>(i);
    }
    uint16_t carried = kNoRoutine;
    for (uint32_t s = kCodeBase >> 1; s < kSlotCount; ++s) {
        if (dispatchTable[s] == kNoRoutine) {
            dispatchTable[s] = carried;
        } else {
            carried = dispatchTable[s];
        }
    }
}

uint16_t setHostRoutine(uint32_t address, Routine fn, const char* name) {
    if (address >= kMemorySize) return kNoRoutine;
    uint16_t index = dispatchTable[address >> 1];
    if (index == kNoRoutine || routineSlots[index].translated) {
        if (slotsInUse >= kMaxRoutineSlots) return kNoRoutine;
        index = static_cast<uint16_t>(slotsInUse++);
    }
    routineSlots[index] = {fn, name, address, false};
    dispatchTable[address >> 1] = index;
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
    if (dispatchTable[pc >> 1] != collectingIndex) {
        recordFault(collectingIndex, pc, "has a label outside its own range");
        return;
    }
    if (labelTable[pc >> 1] != kNoLabel) {
        recordFault(collectingIndex, pc, "has two labels in one slot");
        return;
    }
    labelTable[pc >> 1] = label;
}

void collectLabels() {
    std::memset(labelTable, 0, sizeof labelTable);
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

int routineHead(uint32_t entry) {
    if (labelCollection.load(std::memory_order_relaxed)) return 0;
    const uint16_t label = entry < kMemorySize ? labelTable[entry >> 1] : kNoLabel;
    if (label == kNoLabel) {
        recordFault(routineIndexAt(entry), entry, "entered at an address that is no label");
        return kLeave;
    }
    return label;
}

int jumpTarget(int32_t target) {
    if (inCurrentRoutine(target)) {
        const uint32_t t = static_cast<uint32_t>(target);
        const uint16_t label = t < kMemorySize ? labelTable[t >> 1] : kNoLabel;
        if (label == kNoLabel) {
            recordFault(routineIndexAt(t), t, "jumps to an address that is no label");
            return kLeave;
        }
        return label;
    }
    jumpTo(target);
    return kLeave;
}

void jumpTo(int32_t address) {
    switch (runState) {
        case Running: {
            if (address < 0 || address >= static_cast<int32_t>(kMemorySize)) return;
            const uint16_t index = dispatchTable[static_cast<uint32_t>(address) >> 1];
            if (index == kNoRoutine) return;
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
            const uint16_t index = dispatchTable[e >> 1];
            if (index != kNoRoutine && routineSlots[index].translated &&
                routineSlots[index].fn != nullptr && labelTable[e >> 1] == kNoLabel) {
                // The saved chain no longer fits the code: give it up and unwind.
                recordFault(index, e, "resumed at an address that is no label");
                resumeStack.clear();
                runState = Stopping;
            } else if (index != kNoRoutine) {
                callSlot(index, e);
            }
            if (!dispatchStack.empty()) dispatchStack.pop_back();
            return;
        }
    }
}

void callSubroutine(int32_t address) {
    const uint32_t marker = programCounter;
    if (runState != Resuming) pushLong(marker);
    jumpTo(address);
    uint32_t v = popLong();
    while (v != marker && runState == Running) {
        jumpTo(static_cast<int32_t>(v));
        v = popLong();
    }
}

void resetDispatch() {
    std::memset(dispatchTable, 0, sizeof dispatchTable);
    std::memset(labelTable, 0, sizeof labelTable);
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
