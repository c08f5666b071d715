// Shots against the map: a shot is one point, its foot, judged against the one cell under it.
// Lower ground lets it pass, higher ground and walls end it, and a player's shot wears down the
// hazard object or gate it ends on; findMarkerNear finds such an object's anchor cell.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. A foot point off the map reads as kOutsideCell.
#include <cstdint>

#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

// A6 = the shot (or size class 2 entity). Everything but A5 and A6 may change.
void collideShotWithMap(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9137C) { VX_CALL(entry::kFootPosition); }
    VX_STEP(0x9137F) { lsrW(4, D(1)); }
    VX_STEP(0x91381) { cmpWEa(var(kMapHeight), D(1)); }
    VX_STEP(0x91383) { if (branchTaken(kCC)) VX_JUMP(0x91399); }
    VX_STEP(0x91385) { lsrW(4, D(0)); }
    VX_STEP(0x91387) { cmpWEa(var(kMapWidth), D(0)); }
    VX_STEP(0x91389) { if (branchTaken(kCC)) VX_JUMP(0x91399); }
    VX_STEP(0x9138B) { muluWEa(var(kMapRowBytes), D(1)); }
    VX_STEP(0x9138D) { addWEa(D(0), D(0)); }
    VX_STEP(0x9138F) { addWEa(D(1), D(0)); }
    VX_STEP(0x91391) { moveaL(var(kTileMapPtr), A(0)); }
    VX_STEP(0x91393) { addaWEa(D(0), A(0)); }
    VX_STEP(0x91395) { moveBEa(eaIndirect(A(0)), D(2)); }
    VX_STEP(0x91397) { VX_JUMP(0x9139B); }
    VX_STEP(0x91399) { moveq(kOutsideCellHigh, D(2)); }
    // Height: lower ground passes, higher ground ends the shot.
    VX_STEP(0x9139B) { moveB(D(2).getByte(), D(0)); }
    VX_STEP(0x9139D) { andWImm(kLayerBits, D(0)); }
    VX_STEP(0x9139F) { lsrW(1, D(0)); }
    VX_STEP(0x913A1) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x913A3) { if (branchTaken(kLT)) VX_JUMP(0x913B7); }
    VX_STEP(0x913A5) { if (branchTaken(kGT)) VX_JUMP(0x91449); }
    VX_STEP(0x913A7) { moveB(D(2).getByte(), D(0)); }
    VX_STEP(0x913A9) { andWImm(kTileClassMask, D(0)); }
    VX_STEP(0x913AB) { cmpWImm(kWallClass, D(0)); }
    VX_STEP(0x913AD) { if (branchTaken(kEQ)) VX_JUMP(0x913B9); }
    VX_STEP(0x913AF) { cmpWImm(kHazardClass, D(0)); }
    VX_STEP(0x913B1) { if (branchTaken(kEQ)) VX_JUMP(0x913C3); }
    VX_STEP(0x913B3) { cmpWImm(kGateClass, D(0)); }
    VX_STEP(0x913B5) { if (branchTaken(kEQ)) VX_JUMP(0x913F9); }
    VX_STEP(0x913B7) { VX_RETURN; }
    // Wall.
    VX_STEP(0x913B9) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x913BB) { moveq(kWallHitSound, D(1)); }
    VX_STEP(0x913BD) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x913BF) { moveLEa(popL(), D(1)); }
    VX_STEP(0x913C1) { VX_JUMP(0x91449); }
    // Hazard object: a player's shot wears it down; at 0 or below its script goes to block 2.
    VX_STEP(0x913C3) { tstB(eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x913C5) { if (branchTaken(kPL)) VX_JUMP(0x91449); }
    VX_STEP(0x913C7) { moveq(0, D(4)); }
    VX_STEP(0x913C9) { VX_CALL(entry::kFindMarkerNear); }
    VX_STEP(0x913CB) { tstL(D(0)); }
    VX_STEP(0x913CD) { if (branchTaken(kNE)) VX_JUMP(0x91449); }
    VX_STEP(0x913CF) { moveaL(A(1), A(0)); }
    VX_STEP(0x913D1) { moveq(0, D(4)); }
    VX_STEP(0x913D3) { moveq(kHazardClass, D(0)); }
    VX_STEP(0x913D5) { VX_CALL(entry::kFindMapObjectAt); }
    VX_STEP(0x913D7) { tstL(eaIndirect(A(1))); }
    VX_STEP(0x913D9) { if (branchTaken(kEQ)) VX_JUMP(0x91449); }
    VX_STEP(0x913DB) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x913DD) { moveq(kHazardHitSound, D(1)); }
    VX_STEP(0x913DF) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x913E1) { moveLEa(popL(), D(1)); }
    VX_STEP(0x913E3) { moveq(0, D(0)); }
    VX_STEP(0x913E5) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(0x913E7) { subW(D(0).getWord(), eaDisp16(A(1), kHazardEnergy)); }
    VX_STEP(0x913E9) { if (branchTaken(kGT)) VX_JUMP(0x91449); }
    VX_STEP(0x913EB) { clrW(eaDisp16(A(1), kHazardEnergy)); }
    VX_STEP(0x913ED) { moveaL(eaDisp16(A(1), kHazardScriptBase), A(2)); }
    VX_STEP(0x913EF) { addaWEa(eaDisp16(A(1), kHazardBlock2Offset), A(2)); }
    VX_STEP(0x913F1) { moveL(A(2).getLong(), eaDisp16(A(1), kHazardScript)); }
    VX_STEP(0x913F3) { clrW(eaDisp16(A(1), kHazardPc)); }
    VX_STEP(0x913F5) { clrW(eaDisp16(A(1), kHazardDelay)); }
    VX_STEP(0x913F7) { VX_JUMP(0x91449); }
    // Gate: only gates opened neither by activations nor by a group take damage.
    VX_STEP(0x913F9) { tstB(eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x913FB) { if (branchTaken(kPL)) VX_JUMP(0x91449); }
    VX_STEP(0x913FD) { moveq(0, D(4)); }
    VX_STEP(0x913FF) { VX_CALL(entry::kFindMarkerNear); }
    VX_STEP(0x91401) { tstL(D(0)); }
    VX_STEP(0x91403) { if (branchTaken(kNE)) VX_JUMP(0x91449); }
    VX_STEP(0x91405) { moveaL(A(1), A(0)); }
    VX_STEP(0x91407) { moveq(0, D(4)); }
    VX_STEP(0x91409) { moveq(kGateClass, D(0)); }
    VX_STEP(0x9140B) { VX_CALL(entry::kFindMapObjectAt); }
    VX_STEP(0x9140D) { tstL(eaIndirect(A(1))); }
    VX_STEP(0x9140F) { if (branchTaken(kEQ)) VX_JUMP(0x91449); }
    VX_STEP(0x91411) { moveWEa(eaDisp16(A(1), kGateFlags), D(0)); }
    VX_STEP(0x91413) { if (branchTaken(kMI)) VX_JUMP(0x91449); }
    VX_STEP(0x91415) { btstL(kGateGroupBit, D(0)); }
    VX_STEP(0x91417) { if (branchTaken(kNE)) VX_JUMP(0x91449); }
    VX_STEP(0x91419) { moveq(0, D(0)); }
    VX_STEP(0x9141B) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(0x9141D) { subW(D(0).getWord(), eaDisp16(A(1), kGateFlags)); }
    VX_STEP(0x9141F) { if (branchTaken(kGT)) VX_JUMP(0x91449); }
    VX_STEP(0x91421) { clrW(eaDisp16(A(1), kGateFlags)); }
    VX_STEP(0x91423) { moveaL(A(1), A(2)); }
    VX_STEP(0x91425) { moveaL(A(0), A(1)); }
    VX_STEP(0x91427) { lea(eaDisp16(A(2), kGateSavedCells), A(0)); }
    VX_STEP(0x91429) { VX_CALL(entry::kBreakGate); }
    VX_STEP(0x9142B) { moveBEa(eaDisp16(A(2), kGateBurstDirection), D(0)); }
    VX_STEP(0x9142D) { if (branchTaken(kLE)) VX_JUMP(0x91445); }
    VX_STEP(0x9142F) { btstL(kBurstEffectDBit, D(0)); }
    VX_STEP(0x91431) { if (branchTaken(kNE)) VX_JUMP(0x9143B); }
    VX_STEP(0x91433) { moveLImm(kBurstScriptB, eaDisp16(A(4), kEntityScriptPtr)); }
    VX_STEP(0x91435) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x91437) { moveq(kBurstSoundB, D(1)); }
    VX_STEP(0x91439) { VX_JUMP(0x91441); }
    VX_STEP(0x9143B) { moveLImm(kBurstScriptC, eaDisp16(A(4), kEntityScriptPtr)); }
    VX_STEP(0x9143D) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x9143F) { moveq(kBurstSoundC, D(1)); }
    VX_STEP(0x91441) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x91443) { moveLEa(popL(), D(1)); }
    VX_STEP(0x91445) { VX_CALL(entry::kApplyTileStamp); }
    VX_STEP(0x91447) { clrL(eaIndirect(A(2))); }
    // End: blocked on every side, chained parts gone, a puff for shots.
    VX_STEP(0x91449) { moveBImm(kAllSidesBlocked, eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x9144B) { VX_CALL(entry::kEndShotChain); }
    VX_STEP(0x9144D) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x9144F) { btstB(kShotClassBit, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x91451) { if (branchTaken(kEQ)) VX_JUMP(0x91455); }
    VX_STEP(0x91453) { VX_CALL(entry::kSpawnEffectAAtHotspot); }
    VX_STEP(0x91455) { VX_RETURN; }
    VX_END;
}

// One candidate anchor: (A1) with objectAnchor set is the one.
#define MAP_ANCHOR_TEST(pc)                                                             \
    VX_STEP(pc) { btstB(kObjectAnchorBit, eaIndirect(A(1))); }                          \
    VX_STEP((pc) + 2) { if (branchTaken(kNE)) VX_JUMP(0x91D93); }

// A0 + D4 = a cell of a 3 x 3 object: D0 = 0 and A1 = the anchor cell among the nine top-left
// corners of the stamps that cover it, in a fixed order; D0 = -1 when none is. The flags are those
// of restoring D4. Cells in the map's first rows lie before the map; they are read as they are.
void findMarkerNear(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91D44) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x91D47) { moveL(D(4).getLong(), pushL()); }
    VX_STEP(0x91D49) { moveL(D(5).getLong(), pushL()); }
    VX_STEP(0x91D4B) { addaWEa(D(4), A(0)); }
    VX_STEP(0x91D4D) { moveWEa(var(kMapRowBytes), D(5)); }
    VX_STEP(0x91D4F) { moveaL(A(0), A(1)); }           // (-1, 0)
    VX_STEP(0x91D51) { subaWEa(D(5), A(1)); }
    MAP_ANCHOR_TEST(0x91D53)
    VX_STEP(0x91D57) { subqL(2, A(1)); }               // (-1, -1)
    MAP_ANCHOR_TEST(0x91D59)
    VX_STEP(0x91D5D) { moveaL(A(0), A(1)); }           // (0, 0)
    MAP_ANCHOR_TEST(0x91D5F)
    VX_STEP(0x91D63) { subqL(2, A(1)); }               // (0, -1)
    MAP_ANCHOR_TEST(0x91D65)
    VX_STEP(0x91D69) { moveaL(A(0), A(1)); }           // (-2, -2)
    VX_STEP(0x91D6B) { subaWEa(D(5), A(1)); }
    VX_STEP(0x91D6D) { subaWEa(D(5), A(1)); }
    VX_STEP(0x91D6F) { subqL(4, A(1)); }
    MAP_ANCHOR_TEST(0x91D71)
    VX_STEP(0x91D75) { addqL(2, A(1)); }               // (-2, -1)
    MAP_ANCHOR_TEST(0x91D77)
    VX_STEP(0x91D7B) { addqL(2, A(1)); }               // (-2, 0)
    MAP_ANCHOR_TEST(0x91D7D)
    VX_STEP(0x91D81) { addaWEa(D(5), A(1)); }          // (-1, -2)
    VX_STEP(0x91D83) { subqL(4, A(1)); }
    MAP_ANCHOR_TEST(0x91D85)
    VX_STEP(0x91D89) { addaWEa(D(5), A(1)); }          // (0, -2)
    MAP_ANCHOR_TEST(0x91D8B)
    VX_STEP(0x91D8F) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x91D91) { VX_JUMP(0x91D95); }
    VX_STEP(0x91D93) { moveq(0, D(0)); }
    VX_STEP(0x91D95) { moveLEa(popL(), D(5)); }
    VX_STEP(0x91D97) { moveLEa(popL(), D(4)); }
    VX_STEP(0x91D99) { moveaL(popL(), A(0)); }
    VX_STEP(0x91D9B) { VX_RETURN; }
    VX_END;
}

#undef MAP_ANCHOR_TEST

}  // namespace game::map
