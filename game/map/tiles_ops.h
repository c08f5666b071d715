// Step sequences the map-object routines share: the start of a walk over a map-object list, the
// map cell of a record's key, and the guard that keeps writes inside the map.
#pragma once

#include <cstdint>

#include "game/map/map_vars.h"
#include "game/routine_ops.h"
#include "runtime/machine.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

// True when the word at `address` is a cell of the loaded map. Stamps, items and triggers whose
// data points elsewhere write nothing there.
inline bool cellInMap(uint32_t address) {
    const uint32_t variables = Sim68k::A(5).getLong();
    const uint32_t first = Sim68k::readLong(variables + static_cast<uint32_t>(kTileMapPtr)) & 0xFFFFFFu;
    const uint32_t bytes = static_cast<uint32_t>(Sim68k::readWord(variables + static_cast<uint32_t>(kMapRowBytes))) *
                           Sim68k::readWord(variables + static_cast<uint32_t>(kMapHeight));
    const uint32_t cell = address & 0xFFFFFFu;
    return cell >= first && cell + 1 < first + bytes;
}

// Register lists of two and three ranges (a single register is a range of one).
inline Sim68k::RegisterList ranges(const Sim68k::Register& a, const Sim68k::Register& b, const Sim68k::Register& c,
                                   const Sim68k::Register& d) {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(a, b), makeRegisterRange(c, d)));
}
inline Sim68k::RegisterList ranges(const Sim68k::Register& a, const Sim68k::Register& b, const Sim68k::Register& c,
                                   const Sim68k::Register& d, const Sim68k::Register& e, const Sim68k::Register& f) {
    using namespace Sim68k;
    return RegisterList(
        makeRegisterPair(makeRegisterPair(makeRegisterRange(a, b), makeRegisterRange(c, d)), makeRegisterRange(e, f)));
}
// Every register but A5 (the variables) and A7, kept by routines that must leave all of them.
inline Sim68k::RegisterList everythingButA5() {
    using namespace Sim68k;
    return ranges(D(0), D(7), A(0), A(4), A(6), A(6));
}

}  // namespace game::map

// A2 := the list held by the variable `list`; D7 := its record count - 1 and D6 := its record
// size, or a jump to `empty` when the count is 0. Five steps from `pc` (odd), two bytes apart.
#define TILES_WALK_START(pc, list, empty)                                                   \
    VX_STEP(pc) { moveaL(var(list), A(2)); }                                                \
    VX_STEP((pc) + 2) { moveWEa(eaPostIncW(A(2)), D(7)); }                                  \
    VX_STEP((pc) + 4) { if (branchTaken(kEQ)) VX_JUMP(empty); }                             \
    VX_STEP((pc) + 6) { moveWEa(eaPostIncW(A(2)), D(6)); }                                  \
    VX_STEP((pc) + 8) { subqW(1, D(7)); }

// The next record of the walk: A2 += D6, then back to `loop` while the count lasts. Two steps.
#define TILES_WALK_NEXT(pc, loop)                                                           \
    VX_STEP(pc) { addaWEa(D(6), A(2)); }                                                    \
    VX_STEP((pc) + 2) { if (dbcc(kF, D(7))) VX_JUMP(loop); }

// dest := the map cell of the record at A2: tileMapPtr + (y x mapRowBytes + 2x), the offset formed
// in 16 bits and added as a signed word. Changes D0 and D1. Seven steps.
#define TILES_RECORD_CELL(pc, dest)                                                         \
    VX_STEP(pc) { moveWEa(eaDisp16(A(2), 2), D(0)); }                                       \
    VX_STEP((pc) + 2) { muluWEa(var(kMapRowBytes), D(0)); }                                 \
    VX_STEP((pc) + 4) { moveWEa(eaIndirect(A(2)), D(1)); }                                  \
    VX_STEP((pc) + 6) { addW(D(1).getWord(), D(1)); }                                       \
    VX_STEP((pc) + 8) { addW(D(1).getWord(), D(0)); }                                       \
    VX_STEP((pc) + 10) { moveaL(var(kTileMapPtr), dest); }                                  \
    VX_STEP((pc) + 12) { addaWEa(D(0), dest); }

// D6 := the key of the cell at A0 + D4.w (column in the high word, row in the low word), from
// its offset in the map divided by mapRowBytes. Changes D7. Ten steps.
#define TILES_CELL_KEY(pc)                                                                  \
    VX_STEP(pc) { moveL(A(0).getLong(), D(7)); }                                            \
    VX_STEP((pc) + 2) { moveW(D(4).getWord(), D(6)); }                                      \
    VX_STEP((pc) + 4) { extL(D(6)); }                                                       \
    VX_STEP((pc) + 6) { addL(D(6).getLong(), D(7)); }                                       \
    VX_STEP((pc) + 8) { subLEa(var(kTileMapPtr), D(7)); }                                   \
    VX_STEP((pc) + 10) { divuWEa(var(kMapRowBytes), D(7)); }                                \
    VX_STEP((pc) + 12) { moveL(D(7).getLong(), D(6)); }                                     \
    VX_STEP((pc) + 14) { swap(D(6)); }                                                      \
    VX_STEP((pc) + 16) { lsrW(1, D(6)); }                                                   \
    VX_STEP((pc) + 18) { swap(D(6)); }
