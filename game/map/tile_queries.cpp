// Tile queries at an entity's hotspot: the cell word and layer under it, the player's reaction to
// that cell, and the walk along a run of ramp cells to the layer where it ends.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. A hotspot off the map reads as kOutsideCell, a wall on the highest
// layer, and the ramp walk stops at the map's edge: the map is read only inside its cells.
#include <cstdint>

#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

namespace {

// D3, D4 and A4: the walk's position, its step and the cell pointer.
RegisterList walkSaveList() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(3), D(4)), makeSingleRegister(A(4))));
}

}  // namespace

// D0 = hotspot x and D1 = its row: the hotspot offset of the entity's size class (table in
// `table`, D2 = size class x 4) added to x and y; D4 = mapRowBytes. Eleven steps.
#define MAP_HOTSPOT_ROW(pc, table)                                                      \
    VX_STEP(pc) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(2)); }                    \
    VX_STEP((pc) + 2) { addWEa(D(2), D(2)); }                                           \
    VX_STEP((pc) + 4) { addWEa(D(2), D(2)); }                                           \
    VX_STEP((pc) + 6) { lea(eaAbsLong(kHotspotOffsets), table); }                       \
    VX_STEP((pc) + 8) { addaWEa(D(2), table); }                                         \
    VX_STEP((pc) + 10) { moveWEa(eaIndirect(table), D(0)); }                            \
    VX_STEP((pc) + 12) { addWEa(eaDisp16(A(6), kEntityX), D(0)); }                      \
    VX_STEP((pc) + 14) { moveWEa(eaDisp16(table, 2), D(1)); }                           \
    VX_STEP((pc) + 16) { addWEa(eaDisp16(A(6), kEntityY), D(1)); }                      \
    VX_STEP((pc) + 18) { moveWEa(var(kMapRowBytes), D(4)); }                            \
    VX_STEP((pc) + 20) { lsrW(4, D(1)); }

// D1 := row x mapRowBytes, D0 := 2 x column. Three steps.
#define MAP_HOTSPOT_COLUMN(pc)                                                          \
    VX_STEP(pc) { muluWEa(D(4), D(1)); }                                                \
    VX_STEP((pc) + 2) { lsrW(3, D(0)); }                                                \
    VX_STEP((pc) + 4) { andWImm(0xFFFE, D(0)); }

// `cell` := tileMapPtr + the offset word, sign-extended. Three steps.
#define MAP_HOTSPOT_ADDRESS(pc, cell)                                                   \
    VX_STEP(pc) { addWEa(D(1), D(0)); }                                                 \
    VX_STEP((pc) + 2) { moveaL(var(kTileMapPtr), cell); }                               \
    VX_STEP((pc) + 4) { addaWEa(D(0), cell); }

// The whole cell address, with a branch to `outside` for a row or column beyond the map.
// Twenty-one steps.
#define MAP_GUARDED_HOTSPOT_CELL(pc, table, cell, outside)                              \
    MAP_HOTSPOT_ROW(pc, table)                                                          \
    VX_STEP((pc) + 22) { cmpWEa(var(kMapHeight), D(1)); }                               \
    VX_STEP((pc) + 24) { if (branchTaken(kCC)) VX_JUMP(outside); }                      \
    MAP_HOTSPOT_COLUMN((pc) + 26)                                                       \
    VX_STEP((pc) + 32) { cmpWEa(D(4), D(0)); }                                          \
    VX_STEP((pc) + 34) { if (branchTaken(kCC)) VX_JUMP(outside); }                      \
    MAP_HOTSPOT_ADDRESS((pc) + 36, cell)

// A6 = entity: D0 = the cell word under the hotspot in the high half, its layer in the low half.
void tileAttrAtHotspot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91C22) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x91C25) { moveW(D(1).getWord(), pushW()); }
    MAP_GUARDED_HOTSPOT_CELL(0x91C27, A(4), A(4), 0x91C61)
    VX_STEP(0x91C51) { moveWEa(eaIndirect(A(4)), D(0)); }
    VX_STEP(0x91C53) { swap(D(0)); }
    VX_STEP(0x91C55) { moveBEa(eaIndirect(A(4)), D(0)); }
    VX_STEP(0x91C57) { lsrW(1, D(0)); }
    VX_STEP(0x91C59) { andWImm(3, D(0)); }
    VX_STEP(0x91C5B) { moveWEa(popW(), D(1)); }
    VX_STEP(0x91C5D) { moveaL(popL(), A(4)); }
    VX_STEP(0x91C5F) { VX_RETURN; }
    VX_STEP(0x91C61) { moveLImm((uint32_t{kOutsideCell} << 16) | kOutsideLayer, D(0)); }
    VX_STEP(0x91C63) { VX_JUMP(0x91C5B); }
    VX_END;
}

// A6 = a player: the player's tile callback judges the cell under its hotspot (A0 = the cell,
// D4 = 0); D0 is its answer. A hotspot off the map is a wall, judged without the callback.
void triggerTileAtHotspot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91C70) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x91C73) { moveW(D(1).getWord(), pushW()); }
    MAP_GUARDED_HOTSPOT_CELL(0x91C75, A(4), A(0), 0x91CA9)
    VX_STEP(0x91C9F) { moveq(0, D(4)); }
    VX_STEP(0x91CA1) { VX_CALL(entry::kPlayerTileCallback); }
    VX_STEP(0x91CA3) { moveWEa(popW(), D(1)); }
    VX_STEP(0x91CA5) { moveaL(popL(), A(4)); }
    VX_STEP(0x91CA7) { VX_RETURN; }
    VX_STEP(0x91CA9) { moveq(0, D(4)); }
    VX_STEP(0x91CAB) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x91CAD) { VX_JUMP(0x91CA3); }
    VX_END;
}

void scanTileRunUp(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91CBA) { moveWEa(var(kMapRowBytes), D(4)); }
    VX_STEP(0x91CBD) { negW(D(4)); }
    VX_STEP(0x91CBF) { VX_CALL(entry::kScanTileRun); }
    VX_STEP(0x91CC1) { VX_RETURN; }
    VX_END;
}

void scanTileRunDown(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91CC6) { moveWEa(var(kMapRowBytes), D(4)); }
    VX_STEP(0x91CC9) { VX_CALL(entry::kScanTileRun); }
    VX_STEP(0x91CCB) { VX_RETURN; }
    VX_END;
}

// A6 = entity, D4 = step in bytes between cells: D0 = -1 when the hotspot cell is no ramp, else
// its low word = the layer of the first cell of the walk that is no ramp. The walk keeps the
// cell's row and 2 x column in D3 (row:2col, halves swapped between the two tests) and the step
// split into rows and bytes of column in D2, so it stops at the map's edge, where the cell beyond
// reads as kOutsideCell. D0.w is -1 on the hotspot cell and 0 on the cells after it.
void scanTileRun(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91CD0) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x91CD3) { movemLPredec(walkSaveList(), sp()); }
    MAP_HOTSPOT_ROW(0x91CD5, A(4))
    VX_STEP(0x91CEB) { moveW(D(1).getWord(), D(3)); }
    VX_STEP(0x91CED) { swap(D(3)); }
    MAP_HOTSPOT_COLUMN(0x91CEF)
    VX_STEP(0x91CF5) { moveW(D(0).getWord(), D(3)); }
    MAP_HOTSPOT_ADDRESS(0x91CF7, A(4))
    VX_STEP(0x91CFD) { moveLEa(eaDisp16(sp(), 4), D(4)); }
    VX_STEP(0x91CFF) { moveW(D(4).getWord(), D(2)); }
    VX_STEP(0x91D01) { extL(D(2)); }
    VX_STEP(0x91D03) { divsWEa(var(kMapRowBytes), D(2)); }
    VX_STEP(0x91D05) { swap(D(2)); }
    VX_STEP(0x91D07) { moveWImm(0xFFFF, D(0)); }
    VX_STEP(0x91D09) { cmpWEa(var(kMapRowBytes), D(3)); }
    VX_STEP(0x91D0B) { if (branchTaken(kCC)) VX_JUMP(0x91D2B); }
    VX_STEP(0x91D0D) { swap(D(3)); }
    VX_STEP(0x91D0F) { swap(D(2)); }
    VX_STEP(0x91D11) { cmpWEa(var(kMapHeight), D(3)); }
    VX_STEP(0x91D13) { if (branchTaken(kCC)) VX_JUMP(0x91D2B); }
    VX_STEP(0x91D15) { moveBEa(eaIndirect(A(4)), D(1)); }
    VX_STEP(0x91D17) { andBImm(kTileClassMask, D(1)); }
    VX_STEP(0x91D19) { cmpBImm(kRampClass, D(1)); }
    VX_STEP(0x91D1B) { if (branchTaken(kNE)) VX_JUMP(0x91D33); }
    VX_STEP(0x91D1D) { clrW(D(0)); }
    VX_STEP(0x91D1F) { addaWEa(D(4), A(4)); }
    VX_STEP(0x91D21) { addWEa(D(2), D(3)); }
    VX_STEP(0x91D23) { swap(D(3)); }
    VX_STEP(0x91D25) { swap(D(2)); }
    VX_STEP(0x91D27) { addWEa(D(2), D(3)); }
    VX_STEP(0x91D29) { VX_JUMP(0x91D09); }
    VX_STEP(0x91D2B) { moveq(kOutsideCellHigh, D(1)); }
    VX_STEP(0x91D2D) { VX_JUMP(0x91D35); }
    VX_STEP(0x91D2F) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x91D31) { VX_JUMP(0x91D3F); }
    VX_STEP(0x91D33) { moveBEa(eaIndirect(A(4)), D(1)); }
    VX_STEP(0x91D35) { tstW(D(0)); }
    VX_STEP(0x91D37) { if (branchTaken(kMI)) VX_JUMP(0x91D2F); }
    VX_STEP(0x91D39) { andWImm(kLayerBits, D(1)); }
    VX_STEP(0x91D3B) { lsrW(1, D(1)); }
    VX_STEP(0x91D3D) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x91D3F) { movemLPostinc(sp(), walkSaveList()); }
    VX_STEP(0x91D41) { moveWEa(popW(), D(1)); }
    VX_STEP(0x91D43) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
