// Which routine holds each 68000 code address, where inside it each instruction begins, and how
// control moves between routines: jumps, subroutine calls and the replay of a saved chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/machine.h"

namespace Sim68k {

// A translated routine, a host service or the empty routine: entered with the 68000 address at
// which it continues.
using Routine = void (*)(uint32_t entry);

// One row of the routine registry. `fn` is null while the routine is not built yet.
struct RoutineEntry {
    uint32_t entry;
    const char* name;
    Routine fn;
};

inline constexpr uint32_t kSlotCount = kMemorySize >> 1;  // one slot per two bytes
inline constexpr uint16_t kNoRoutine = 0;
inline constexpr uint16_t kNoLabel = 0;
inline constexpr uint32_t kGameMainEntry = 0x80000;
inline constexpr uint32_t kCodeBase = 0x80000;

// A routine index per slot (0: no routine) and a label index per slot (0: no instruction starts
// here). Together 32 MB; both are filled at boot and then only read.
extern uint16_t dispatchTable[kSlotCount];
extern uint16_t labelTable[kSlotCount];

// What a routine index stands for.
struct RoutineSlot {
    Routine fn = nullptr;       // null: registered but not built
    const char* name = nullptr;
    uint32_t entry = 0;
    bool translated = false;    // a game routine (collectLabels visits it), not a host routine
};

inline constexpr size_t kMaxRoutineSlots = 2048;
extern RoutineSlot routineSlots[kMaxRoutineSlots];

// The 68000 addresses of the instructions whose jump or call entered each routine now active,
// innermost last; and, while resuming, the saved ones still to be re-entered, next one last.
extern std::vector<int32_t> dispatchStack;
extern std::vector<int32_t> resumeStack;

// What happens when a registered routine that has no host function yet is reached.
enum class UnbuiltPolicy {
    ReturnAndLog,   // the program: return at once, log the routine's name once
    RecordAndStop,  // tests: record the call and stop the machine, so the test names it
};
struct UnbuiltCall {
    std::string name;
    uint32_t entry;    // the routine's entry address
    uint32_t address;  // the address it was entered at
};
void setUnbuiltPolicy(UnbuiltPolicy policy);
const std::vector<UnbuiltCall>& unbuiltCalls();
void clearUnbuiltCalls();

// Routines whose labels were recorded outside their own range, or entered at an address that is
// no label of theirs: faults of the translated code, reported at start-up and in tests.
struct LabelFault {
    std::string routine;
    uint32_t address;
};
const std::vector<LabelFault>& labelFaults();

// Registers the routine table (in increasing entry order; the first row is gameMain) and the
// start addresses of the code pieces that belong to gameMain's text. Must precede
// buildDispatchTable. Returns false, with a message, when the table is malformed.
bool installRoutineTable(const RoutineEntry* rows, size_t count, const uint32_t* gameMainPieces,
                         size_t pieceCount, std::string* error = nullptr);

// Gives one dispatch slot to a host routine (the host services); returns its routine index.
uint16_t setHostRoutine(uint32_t address, Routine fn, const char* name);

// Replaces the host function of the routine whose entry is `entry` (built routines, fakes in
// tests); returns the previous one. Unknown entries are ignored and return null.
Routine replaceRoutine(uint32_t entry, Routine fn);
// The routine index holding `address` (0 outside the table).
inline uint16_t routineIndexAt(uint32_t address) {
    return address < kMemorySize ? dispatchTable[address >> 1] : kNoRoutine;
}
const RoutineSlot* routineAt(uint32_t address);

void buildDispatchTable();
void collectLabels();

void jumpTo(int32_t address);
void callSubroutine(int32_t address);

inline bool inCurrentRoutine(int32_t target) {
    return routineIndexAt(static_cast<uint32_t>(target)) == routineIndexAt(programCounter);
}

// Clears the dispatch and label tables and the registry (tests rebuild them per case).
void resetDispatch();

}  // namespace Sim68k
