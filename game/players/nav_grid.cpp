// The navigation work grid as the partner and the enemy navigation see it: its origin three cells
// left of and above the camera cell, the cell under an entity or a point, the closing of
// one-cell gaps, the nearer live player and the tile-map ray scan for goal cells.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/players/players.h"
#include "game/players/players_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::players {

using namespace Sim68k;

namespace {

RegisterList gapSaveList() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(6), D(7)), makeSingleRegister(A(1))));
}

}  // namespace

// The ray scan: rays in the order of the list at rayDirectionList, each over at most range + 1
// cells (fewer toward a near view edge), ended by another height level, a wall, ramp, gate or
// exit; the first goal cell met is the answer and its column and row are kept.
void scanRaysForTileKind(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x944B2) { moveaL(A(0), A(2)); }
    VX_STEP(0x944B5) { moveaL(var(kRayDirectionList), A(3)); }
    VX_STEP(0x944B7) { moveWEa(eaPostIncW(A(3)), D(1)); }
    VX_STEP(0x944B9) { if (branchTaken(kMI)) VX_JUMP(0x94525); }
    VX_STEP(0x944BB) { addqL(2, A(3)); }
    VX_STEP(0x944BD) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x944BF) { addW(D(7).getWord(), D(7)); }
    VX_STEP(0x944C1) { moveWEa(eaIndexWord(A(5), kNeighbourOffsets, D(7).getLong()), D(0)); }
    VX_STEP(0x944C3) { moveaL(A(2), A(0)); }
    VX_STEP(0x944C5) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(4)); }
    VX_STEP(0x944C7) { moveq(0, D(6)); }
    VX_STEP(0x944C9) { moveBEa(eaIndexWord(A(5), kAiRangeTable, D(4).getLong()), D(6)); }
    VX_STEP(0x944CB) { addWImm(kScreenEdgeDistances, D(7)); }
    VX_STEP(0x944CD) { moveWEa(eaIndexWord(A(5), 0, D(7).getLong()), D(7)); }
    VX_STEP(0x944CF) { cmpW(D(6).getWord(), D(7)); }
    VX_STEP(0x944D1) { if (branchTaken(kCS)) VX_JUMP(0x944D5); }
    VX_STEP(0x944D3) { moveW(D(6).getWord(), D(7)); }
    VX_STEP(0x944D5) { moveq(1, D(6)); }
    // One cell of the ray.
    VX_STEP(0x944D7) { moveWEa(eaIndirect(A(0)), D(4)); }
    VX_STEP(0x944D9) { moveW(D(4).getWord(), D(2)); }
    VX_STEP(0x944DB) { andWImm(kTileLayerBits, D(2)); }
    VX_STEP(0x944DD) { cmpW(D(5).getWord(), D(2)); }
    VX_STEP(0x944DF) { if (branchTaken(kNE)) VX_JUMP(0x944B7); }
    VX_STEP(0x944E1) { moveW(D(4).getWord(), D(2)); }
    VX_STEP(0x944E3) { lsrW(8, D(2)); }
    VX_STEP(0x944E5) { andWImm(kTileClassMask, D(2)); }
    VX_STEP(0x944E7) { if (branchTaken(kEQ)) VX_JUMP(0x94505); }
    VX_STEP(0x944E9) { cmpWImm(kHazardTileClass, D(2)); }
    VX_STEP(0x944EB) { if (branchTaken(kEQ)) VX_JUMP(0x94505); }
    VX_STEP(0x944ED) { cmpWImm(kGoalTileClass, D(2)); }
    VX_STEP(0x944EF) { if (branchTaken(kEQ)) VX_JUMP(0x9450D); }
    VX_STEP(0x944F1) { cmpWImm(kSpecialTileClass, D(2)); }
    VX_STEP(0x944F3) { if (branchTaken(kNE)) VX_JUMP(0x944B7); }
    VX_STEP(0x944F5) { btstL(kHiddenTriggerBit, D(4)); }
    VX_STEP(0x944F7) { if (branchTaken(kNE)) VX_JUMP(0x94505); }
    VX_STEP(0x944F9) { moveW(D(4).getWord(), D(2)); }
    VX_STEP(0x944FB) { andWImm(kTileNumberMask, D(2)); }
    VX_STEP(0x944FD) { subWImm(kFirstSpecialTile, D(2)); }
    VX_STEP(0x944FF) { moveBEa(eaIndexWord(A(1), 0, D(2).getLong()), D(2)); }
    VX_STEP(0x94501) { andB(D(3).getLong(), D(2)); }
    VX_STEP(0x94503) { if (branchTaken(kNE)) VX_JUMP(0x9450D); }
    // The ray passes the cell.
    VX_STEP(0x94505) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x94507) { addqW(1, D(6)); }
    VX_STEP(0x94509) { if (dbcc(kF, D(7))) VX_JUMP(0x944D7); }
    VX_STEP(0x9450B) { VX_JUMP(0x944B7); }
    // A goal cell: its direction, the cells counted, and its column and row in the map.
    VX_STEP(0x9450D) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x9450F) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x94511) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x94513) { moveL(A(0).getLong(), D(2)); }
    VX_STEP(0x94515) { subaLEa(var(kTileMapPtr), A(0)); }
    VX_STEP(0x94517) { moveL(A(0).getLong(), D(7)); }
    VX_STEP(0x94519) { divuWEa(var(kMapRowBytes), D(7)); }
    VX_STEP(0x9451B) { swap(D(7)); }
    VX_STEP(0x9451D) { lsrW(1, D(7)); }
    VX_STEP(0x9451F) { swap(D(7)); }
    VX_STEP(0x94521) { moveL(D(7).getLong(), var(kGoalScanCellX)); }
    VX_STEP(0x94523) { VX_RETURN; }
    // The list ended without a hit.
    VX_STEP(0x94525) { moveq(-1, D(0)); }
    VX_STEP(0x94527) { moveq(-1, D(1)); }
    VX_STEP(0x94529) { moveq(-1, D(2)); }
    VX_STEP(0x9452B) { VX_RETURN; }
    VX_END;
}

// One player of the nearest-player search: an active one nearer than the best so far (unsigned;
// a tie keeps the earlier) becomes the best.
#define PLAYERS_NEAREST_STEPS(pc, record)                                                   \
    VX_STEP(pc) { lea(var(record), A(4)); }                                                 \
    VX_STEP((pc) + 4) { tstB(eaDisp16(A(4), kEntityStateFlags)); }                          \
    VX_STEP((pc) + 8) { if (branchTaken(kPL)) VX_JUMP((pc) + 28); }                         \
    VX_STEP((pc) + 10) { moveWEa(eaDisp16(A(4), kEntityX), D(0)); }                         \
    VX_STEP((pc) + 12) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }                         \
    VX_STEP((pc) + 16) { VX_CALL(entry::kChebyshevDistance); }                              \
    VX_STEP((pc) + 20) { cmpW(D(3).getWord(), D(0)); }                                      \
    VX_STEP((pc) + 22) { if (branchTaken(kCC)) VX_JUMP((pc) + 28); }                        \
    VX_STEP((pc) + 24) { moveW(D(0).getWord(), D(3)); }                                     \
    VX_STEP((pc) + 26) { moveL(A(4).getLong(), D(4)); }

// A4 := the nearer active player (0 when none), D3.w its distance; D5 its y:x, D4.w its layer and
// D2.w its size class, read through A4 even when it is 0.
void findNearestLivePlayer(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x94584) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x94587) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x94589) { moveq(0, D(4)); }
    VX_STEP(0x9458B) { moveq(-1, D(3)); }
    PLAYERS_NEAREST_STEPS(0x9458D, kPlayer1Entity)
    PLAYERS_NEAREST_STEPS(0x945A9, kPlayer2Entity)
    VX_STEP(0x945C5) { moveaL(D(4), A(4)); }
    VX_STEP(0x945C7) { moveWEa(eaDisp16(A(4), kEntityY), D(5)); }
    VX_STEP(0x945C9) { swap(D(5)); }
    VX_STEP(0x945CB) { moveWEa(eaDisp16(A(4), kEntityX), D(5)); }
    VX_STEP(0x945CD) { moveWEa(eaDisp16(A(4), kEntityLayer), D(4)); }
    VX_STEP(0x945CF) { moveWEa(eaDisp16(A(4), kEntitySizeClass), D(2)); }
    VX_STEP(0x945D1) { moveq(1, D(0)); }
    VX_STEP(0x945D3) { VX_RETURN; }
    VX_END;
}

#undef PLAYERS_NEAREST_STEPS

// The common tail of the cell routines: D0/D1 hold the point less the origin; a column past 28 or
// a row past 18 (unsigned, so also left of or above the origin) gives the first map cell.
#define PLAYERS_CELL_TAIL(pc)                                                               \
    VX_STEP(pc) { lsrW(4, D(0)); }                                                          \
    VX_STEP((pc) + 2) { lsrW(4, D(1)); }                                                    \
    VX_STEP((pc) + 4) { cmpWImm(kNavLastColumn, D(0)); }                                    \
    VX_STEP((pc) + 8) { if (branchTaken(kHI)) VX_JUMP((pc) + 26); }                         \
    VX_STEP((pc) + 10) { cmpWImm(kNavLastRow, D(1)); }                                      \
    VX_STEP((pc) + 14) { if (branchTaken(kHI)) VX_JUMP((pc) + 26); }                        \
    VX_STEP((pc) + 16) { muluW(kNavColumns, D(1)); }                                        \
    VX_STEP((pc) + 18) { addW(D(0).getWord(), D(1)); }                                      \
    VX_STEP((pc) + 20) { lea(var(kNavFirstCell), A(1)); }                                   \
    VX_STEP((pc) + 22) { addaWImm(D(1).getWord(), A(1)); }                                  \
    VX_STEP((pc) + 24) { VX_JUMP((pc) + 30); }                                              \
    VX_STEP((pc) + 26) { lea(var(kNavFirstCell), A(1)); }                                   \
    VX_STEP((pc) + 30) { moveWEa(popW(), D(1)); }                                           \
    VX_STEP((pc) + 32) { moveWEa(popW(), D(0)); }                                           \
    VX_STEP((pc) + 34) { VX_RETURN; }

// A1 := the work-grid cell under A6's hotspot, for the grid origin in D2/D3.
void navCellOfEntity(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x945F0) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x945F3) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x945F5) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(1)); }
    VX_STEP(0x945F7) { lslW(2, D(1)); }
    VX_STEP(0x945F9) { lea(eaAbsLong(kHotspotOffsets), A(1)); }
    VX_STEP(0x945FB) { addaWImm(D(1).getWord(), A(1)); }
    VX_STEP(0x945FD) { moveWEa(eaPostIncW(A(1)), D(0)); }
    VX_STEP(0x945FF) { addWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x94601) { subW(D(2).getWord(), D(0)); }
    VX_STEP(0x94603) { moveWEa(eaIndirect(A(1)), D(1)); }
    VX_STEP(0x94605) { addWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x94607) { subW(D(3).getWord(), D(1)); }
    PLAYERS_CELL_TAIL(0x94609)
    VX_END;
}

// A1 := the work-grid cell under the hotspot of a size-D7 entity at D0/D1; D7 is left at 4 x the
// size class.
void navCellOfPoint(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x94646) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x94649) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x9464B) { lslW(2, D(7)); }
    VX_STEP(0x9464D) { lea(eaAbsLong(kHotspotOffsets), A(1)); }
    VX_STEP(0x9464F) { addWEa(eaIndexWord(A(1), 0, D(7).getLong()), D(0)); }
    VX_STEP(0x94651) { addWEa(eaIndexWord(A(1), 2, D(7).getLong()), D(1)); }
    VX_STEP(0x94653) { subW(D(2).getWord(), D(0)); }
    VX_STEP(0x94655) { subW(D(3).getWord(), D(1)); }
    PLAYERS_CELL_TAIL(0x94657)
    VX_END;
}

#undef PLAYERS_CELL_TAIL

// D2/D3 := the grid origin: the camera corner's cell less three cells, not below 0.
void navGridOriginFromCamera(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9468C) { moveWEa(var(kCameraX), D(2)); }
    VX_STEP(0x9468F) { andWImm(0xFFF0, D(2)); }
    VX_STEP(0x94691) { subWImm(kGridMargin, D(2)); }
    VX_STEP(0x94693) { if (branchTaken(kPL)) VX_JUMP(0x94697); }
    VX_STEP(0x94695) { clrW(D(2)); }
    VX_STEP(0x94697) { moveWEa(var(kCameraY), D(3)); }
    VX_STEP(0x94699) { andWImm(0xFFF0, D(3)); }
    VX_STEP(0x9469B) { subWImm(kGridMargin, D(3)); }
    VX_STEP(0x9469D) { if (branchTaken(kPL)) VX_JUMP(0x946A1); }
    VX_STEP(0x9469F) { clrW(D(3)); }
    VX_STEP(0x946A1) { VX_RETURN; }
    VX_END;
}

// Every free cell between two cells that are not free is closed; the scan runs over the whole
// grid as one line, which the border cells make harmless.
void fillNavGridGaps(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x946B6) { movemLPredec(gapSaveList(), sp()); }
    VX_STEP(0x946B9) { lea(var(kScratchArea), A(1)); }
    VX_STEP(0x946BB) { moveBEa(eaPostIncB(A(1)), D(6)); }
    VX_STEP(0x946BD) { moveWImm(kNavCells - 2, D(7)); }
    VX_STEP(0x946BF) { tstB(eaIndirect(A(1))); }
    VX_STEP(0x946C1) { if (branchTaken(kNE)) VX_JUMP(0x946CD); }
    VX_STEP(0x946C3) { tstB(eaDisp16(A(1), 1)); }
    VX_STEP(0x946C5) { if (branchTaken(kEQ)) VX_JUMP(0x946CD); }
    VX_STEP(0x946C7) { tstB(D(6)); }
    VX_STEP(0x946C9) { if (branchTaken(kEQ)) VX_JUMP(0x946CD); }
    VX_STEP(0x946CB) { moveBImm(kBlockedCell, eaIndirect(A(1))); }
    VX_STEP(0x946CD) { moveBEa(eaPostIncB(A(1)), D(6)); }
    VX_STEP(0x946CF) { if (dbcc(kF, D(7))) VX_JUMP(0x946BF); }
    VX_STEP(0x946D1) { movemLPostinc(sp(), gapSaveList()); }
    VX_STEP(0x946D3) { VX_RETURN; }
    VX_END;
}

}  // namespace game::players
