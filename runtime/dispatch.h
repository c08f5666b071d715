// Which routine holds each 68000 code address, where inside it each instruction begins, and how
// control moves between routines: jumps, subroutine calls and the replay of a saved chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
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

// One 16-bit value per slot of the address space, stored only where the values vary: the space
// is cut into pages, and a page whose slots all hold one value keeps just that value. The game's
// code lies in a few hundred kilobytes, so the tables take a few hundred kilobytes too instead of
// 16 MB each. Filled at boot, then only read.
class SlotStore {
public:
    static constexpr uint32_t kPageBits = 12;
    static constexpr uint32_t kPageSlots = 1u << kPageBits;
    static constexpr uint32_t kPages = kSlotCount >> kPageBits;

    uint16_t get(uint32_t slot) const {
        if (slot >= kSlotCount) return 0;
        const uint16_t* page = pages_[slot >> kPageBits].get();
        return page != nullptr ? page[slot & (kPageSlots - 1)] : uniform_[slot >> kPageBits];
    }
    void set(uint32_t slot, uint16_t value) { fill(slot, slot + 1, value); }
    // Slots first..end-1 take `value`.
    void fill(uint32_t first, uint32_t end, uint16_t value);
    void clear() { fill(0, kSlotCount, 0); }
    // Bytes the stored pages and the page index take.
    size_t bytes() const;

private:
    std::unique_ptr<uint16_t[]> pages_[kPages];
    uint16_t uniform_[kPages] = {};
};

// Reads a SlotStore like the array it stands for: table[slot], and as an input iterator from slot
// 0 (table + kSlotCount is its end).
class SlotCursor {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = uint16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const uint16_t*;
    using reference = uint16_t;

    constexpr SlotCursor(const SlotStore* store, uint32_t position)
        : store_(store), position_(position) {}

    uint16_t operator[](uint32_t slot) const { return store_->get(position_ + slot); }
    uint16_t operator*() const { return store_->get(position_); }
    SlotCursor& operator++() {
        ++position_;
        return *this;
    }
    SlotCursor operator++(int) {
        SlotCursor before = *this;
        ++position_;
        return before;
    }
    SlotCursor operator+(uint32_t n) const { return {store_, position_ + n}; }
    bool operator==(const SlotCursor& other) const { return position_ == other.position_; }

private:
    const SlotStore* store_;
    uint32_t position_;
};

// A routine index per slot (0: no routine) and a label per slot (0: no instruction starts here).
extern SlotStore dispatchSlots;
extern SlotStore labelSlots;
extern const SlotCursor dispatchTable;
extern const SlotCursor labelTable;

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

// How many routines may be active at once. Each active routine holds a host stack frame (up to
// some 5 KB in a sanitized build), so game data that makes a routine call itself (a table entry
// leading back to its own caller, say) would otherwise recurse until the host stack overflows.
// The game nests some twenty deep and a snapshot's chain holds 64; 256 levels fit a thread's
// default stack even at several times that frame size. A jump or call beyond the cap acts like
// one to an empty slot: nothing runs, it returns.
inline constexpr size_t kMaxDispatchDepth = 256;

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
    return address < kMemorySize ? dispatchSlots.get(address >> 1) : kNoRoutine;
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

// What the dispatch and label tables take in memory, in bytes.
size_t routineTableBytes();

}  // namespace Sim68k
