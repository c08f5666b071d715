// Register lists and step sequences the playfield routines share (the common spellings are in
// game/routine_ops.h). The step macros take the address of their first step and use odd
// addresses two apart from there: they stand for instructions whose own address is not known.
#pragma once

#include <cstdint>

#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::playfield {

// D0-D1: the scroll members' save around their distance test.
inline Sim68k::RegisterList d0d1() { return range(Sim68k::D(0), Sim68k::D(1)); }
// D0-D2/A0: resetScrollState's save.
inline Sim68k::RegisterList d0d2a0() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(2)), makeSingleRegister(A(0))));
}
// D0/A0: markAllTilesDirty's save.
inline Sim68k::RegisterList d0a0() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeSingleRegister(A(0))));
}
// A0/A6: the map cell and the mask cursor kept across the first piece of a split row.
inline Sim68k::RegisterList a0a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(A(0)), makeSingleRegister(A(6))));
}

}  // namespace game::playfield

// The busy bit (DMACONR bit 14, bit 6 of its high byte) must read clear twice in a row; A3 holds
// the chip base. Four steps.
#define PLAYFIELD_BLITTER_WAIT(at)                                                  \
    VX_STEP(at) { btstB(6, chip(kDmaconrOffset)); }                                 \
    VX_STEP((at) + 2) { if (branchTaken(kNE)) VX_JUMP(at); }                        \
    VX_STEP((at) + 4) { btstB(6, chip(kDmaconrOffset)); }                           \
    VX_STEP((at) + 6) { if (branchTaken(kNE)) VX_JUMP(at); }

// One bitplane of a tile: wait, copy the column of plane p from A2 to A1 (BLTSIZE in D2), let the
// column routine write the bank column four planes on while the blitter runs, and step A1 to the
// next plane (D3 = plane stride). Ten steps.
#define PLAYFIELD_TILE_PLANE(at, columnRoutine)                                     \
    PLAYFIELD_BLITTER_WAIT(at)                                                      \
    VX_STEP((at) + 8) { moveL(A(2).getLong(), chip(kBltaptOffset)); }               \
    VX_STEP((at) + 10) { moveL(A(1).getLong(), chip(kBltdptOffset)); }              \
    VX_STEP((at) + 12) { moveW(D(2).getWord(), chip(kBltsizeOffset)); }             \
    VX_STEP((at) + 14) { addqL(2, A(2)); }                                          \
    VX_STEP((at) + 16) { VX_CALL(columnRoutine); }                                  \
    VX_STEP((at) + 18) { addaLEa(D(3), A(1)); }

// One tile from the graphics at A2 into the column at A1, all four planes; planes 4 and 7 take
// the palette bank of currentTileNumber, planes 5 and 6 are cleared. A1 comes back, D0 is used
// to keep it. 42 steps.
#define PLAYFIELD_DRAW_TILE(at)                                                     \
    VX_STEP(at) { moveL(A(1).getLong(), D(0)); }                                    \
    PLAYFIELD_TILE_PLANE((at) + 2, entry::kFillMaskColumn)                          \
    PLAYFIELD_TILE_PLANE((at) + 22, entry::kClearMaskColumn)                        \
    PLAYFIELD_TILE_PLANE((at) + 42, entry::kClearMaskColumn)                        \
    PLAYFIELD_TILE_PLANE((at) + 62, entry::kFillMaskColumn)                         \
    VX_STEP((at) + 82) { moveaL(D(0), A(1)); }

// The graphics of four map cells from (A0)+ into A2, A3, A6 and A4 (columns c to c + 3), their
// tile numbers into groupTileNumbers: two cells a long read, both numbers masked by D1 and made
// table offsets by one shift. A6 starts as the graphics table. 21 steps.
#define PLAYFIELD_GROUP_LOOKUP(at)                                                  \
    VX_STEP(at) { lea(var(kTileGraphicsTable), A(6)); }                             \
    VX_STEP((at) + 2) { moveLEa(eaPostIncL(A(0)), D(0)); }                          \
    VX_STEP((at) + 4) { andL(D(1).getLong(), D(0)); }                               \
    VX_STEP((at) + 6) { moveW(D(0).getWord(), var(kGroupTileNumbers + 2)); }        \
    VX_STEP((at) + 8) { swap(D(0)); }                                               \
    VX_STEP((at) + 10) { moveW(D(0).getWord(), var(kGroupTileNumbers)); }           \
    VX_STEP((at) + 12) { swap(D(0)); }                                              \
    VX_STEP((at) + 14) { lslL(2, D(0)); }                                           \
    VX_STEP((at) + 16) { moveaL(eaIndexWord(A(6), 0, D(0).getLong()), A(3)); }      \
    VX_STEP((at) + 18) { swap(D(0)); }                                              \
    VX_STEP((at) + 20) { moveaL(eaIndexWord(A(6), 0, D(0).getLong()), A(2)); }      \
    VX_STEP((at) + 22) { moveLEa(eaPostIncL(A(0)), D(0)); }                         \
    VX_STEP((at) + 24) { andL(D(1).getLong(), D(0)); }                              \
    VX_STEP((at) + 26) { moveW(D(0).getWord(), var(kGroupTileNumbers + 6)); }       \
    VX_STEP((at) + 28) { swap(D(0)); }                                              \
    VX_STEP((at) + 30) { moveW(D(0).getWord(), var(kGroupTileNumbers + 4)); }       \
    VX_STEP((at) + 32) { swap(D(0)); }                                              \
    VX_STEP((at) + 34) { lslL(2, D(0)); }                                           \
    VX_STEP((at) + 36) { moveaL(eaIndexWord(A(6), 0, D(0).getLong()), A(4)); }      \
    VX_STEP((at) + 38) { swap(D(0)); }                                              \
    VX_STEP((at) + 40) { moveaL(eaIndexWord(A(6), 0, D(0).getLong()), A(6)); }
