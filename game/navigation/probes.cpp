// The wall follower's look-around: a fresh work grid for its layer with the players' lines of fire
// marked (or the timed special object's), then three probes from its cell: side A, straight ahead,
// side B of probeFacing.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/navigation/navigation.h"
#include "game/navigation/navigation_ops.h"
#include "game/navigation/navigation_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::navigation {

using namespace Sim68k;

namespace {
constexpr uint8_t kSightMark = 0x10;
}  // namespace

// A6 = the enemy, probeFacing set. D7.w: bits 0-2 blocked (side B, straight, side A), bits 5-7
// a line of fire within range on that probe; D6.l: free cells of side A, straight and side B in
// bits 24-31, 16-23 and 8-15.
void navProbe(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9B064) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x9B067) { btstB(0, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x9B069) { if (branchTaken(kEQ)) VX_JUMP(0x9B06D); }
    VX_STEP(0x9B06B) { addqW(8, D(1)); }
    VX_STEP(0x9B06D) { btstB(1, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x9B06F) { if (branchTaken(kEQ)) VX_JUMP(0x9B075); }
    VX_STEP(0x9B071) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x9B073) { subqW(8, D(1)); }
    VX_STEP(0x9B075) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x9B077) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(7)); }
    VX_STEP(0x9B079) { VX_CALL(entry::kNavGridOriginFromCamera); }
    VX_STEP(0x9B07B) { VX_CALL(entry::kNavCellOfPoint); }
    VX_STEP(0x9B07D) { moveL(A(1).getLong(), var(kPathStartCell)); }
    VX_STEP(0x9B07F) { moveWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x9B081) { VX_CALL(entry::kBuildNavGrid); }
    VX_STEP(0x9B083) { VX_CALL(entry::kFillNavGridGaps); }
    // Lines of fire: the timed object's while it runs, else the human players' on this layer.
    VX_STEP(0x9B085) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x9B087) { moveWEa(eaDisp16(A(6), kEntityLayer), D(7)); }
    VX_STEP(0x9B089) { VX_CALL(entry::kNavGridOriginFromCamera); }
    VX_STEP(0x9B08B) { tstW(var(kTimedObjectTimer)); }
    VX_STEP(0x9B08D) { if (branchTaken(kMI)) VX_JUMP(0x9B095); }
    VX_STEP(0x9B08F) { moveaL(var(kTimedObjectPtr), A(6)); }
    VX_STEP(0x9B091) { VX_CALL(entry::kMarkPlayerSightLines); }
    VX_STEP(0x9B093) { VX_JUMP(0x9B09D); }
    VX_STEP(0x9B095) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x9B097) { VX_CALL(entry::kMarkPlayerIfOnLayer); }
    VX_STEP(0x9B099) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x9B09B) { VX_CALL(entry::kMarkPlayerIfOnLayer); }
    VX_STEP(0x9B09D) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x9B09F) { moveq(0, D(7)); }
    VX_STEP(0x9B0A1) { moveq(0, D(6)); }
    VX_STEP(0x9B0A3) { moveq(0, D(5)); }
    VX_STEP(0x9B0A5) { lea(var(kAiRangeTable), A(0)); }
    VX_STEP(0x9B0A7) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(0)); }
    VX_STEP(0x9B0A9) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(2)); }
    VX_STEP(0x9B0AB) { moveWEa(var(kProbeFacing), D(1)); }
    VX_STEP(0x9B0AD) { VX_CALL(entry::kTurnDirectionA); }
    VX_STEP(0x9B0AF) { VX_CALL(entry::kTurnDirectionA); }
    VX_STEP(0x9B0B1) { VX_CALL(entry::kProbeGridRay); }
    VX_STEP(0x9B0B3) { cmpWImm(256, D(6)); }
    VX_STEP(0x9B0B5) { if (branchTaken(kNE)) VX_JUMP(0x9B0B9); }
    VX_STEP(0x9B0B7) { orWImm(1, D(7)); }
    VX_STEP(0x9B0B9) { moveWEa(var(kProbeFacing), D(1)); }
    VX_STEP(0x9B0BB) { VX_CALL(entry::kProbeGridRay); }
    VX_STEP(0x9B0BD) { moveWEa(var(kProbeFacing), D(1)); }
    VX_STEP(0x9B0BF) { VX_CALL(entry::kTurnDirectionB); }
    VX_STEP(0x9B0C1) { VX_CALL(entry::kTurnDirectionB); }
    VX_STEP(0x9B0C3) { VX_CALL(entry::kProbeGridRay); }
    VX_STEP(0x9B0C5) { cmpWImm(256, D(6)); }
    VX_STEP(0x9B0C7) { if (branchTaken(kNE)) VX_JUMP(0x9B0CB); }
    VX_STEP(0x9B0C9) { orWImm(1, D(7)); }
    VX_STEP(0x9B0CB) { VX_RETURN; }
    // probeGridRay, D1 = direction code: walks from pathStartCell over free cells (each set to 1)
    // to the first blocked one, noting a line of fire met within the range (D2.b); appends its
    // result bit to D7 and its free count to D6.
    VX_STEP(0x9B128) { tstB(eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x9B12B) { if (branchTaken(kEQ)) VX_JUMP(0x9B131); }
    VX_STEP(0x9B12D) { moveq(15, D(0)); }
    VX_STEP(0x9B12F) { VX_JUMP(0x9B135); }
    VX_STEP(0x9B131) { moveBEa(eaDisp16(A(6), kEntityContactBits), D(0)); }
    VX_STEP(0x9B133) { eorBImm(15, D(0)); }
    VX_STEP(0x9B135) { andB(D(1).getByte(), D(0)); }
    VX_STEP(0x9B137) { if (branchTaken(kEQ)) VX_JUMP(0x9B167); }
    VX_STEP(0x9B139) { moveq(0, D(0)); }
    VX_STEP(0x9B13B) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x9B13D) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x9B13F) { lea(eaAbsLong(kProbeStepTable), A(0)); }
    VX_STEP(0x9B141) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x9B143) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x9B145) { cmpWImm(kNoProbe, D(0)); }
    VX_STEP(0x9B147) { if (branchTaken(kEQ)) VX_JUMP(0x9B167); }
    VX_STEP(0x9B149) { moveaL(var(kPathStartCell), A(1)); }
    VX_STEP(0x9B14B) { addaWImm(D(0).getWord(), A(1)); }
    VX_STEP(0x9B14D) { moveBEa(eaIndirect(A(1)), D(5)); }
    VX_STEP(0x9B14F) { if (branchTaken(kMI)) VX_JUMP(0x9B161); }
    VX_STEP(0x9B151) { btstB(4, D(5)); }
    VX_STEP(0x9B153) { if (branchTaken(kEQ)) VX_JUMP(0x9B15B); }
    VX_STEP(0x9B155) { cmpB(D(2).getByte(), D(6)); }
    VX_STEP(0x9B157) { if (branchTaken(kCC)) VX_JUMP(0x9B15B); }
    VX_STEP(0x9B159) { orWImm(0x10, D(7)); }
    VX_STEP(0x9B15B) { moveBImm(1, eaIndirect(A(1))); }
    VX_STEP(0x9B15D) { addqB(1, D(6)); }
    VX_STEP(0x9B15F) { VX_JUMP(0x9B14B); }
    VX_STEP(0x9B161) { moveq(0, D(5)); }
    VX_STEP(0x9B163) { tstB(D(6)); }
    VX_STEP(0x9B165) { if (branchTaken(kNE)) VX_JUMP(0x9B169); }
    VX_STEP(0x9B167) { moveq(1, D(5)); }
    VX_STEP(0x9B169) { addW(D(7).getWord(), D(7)); }
    VX_STEP(0x9B16B) { addW(D(5).getWord(), D(7)); }
    VX_STEP(0x9B16D) { lslL(8, D(6)); }
    VX_STEP(0x9B16F) { VX_RETURN; }
    VX_END;
}

// A6 = a player, D7.w = layer, D2/D3 = grid origin: its lines of fire when it is active, human and
// on that layer.
void markPlayerIfOnLayer(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9B1C2) { btstB(7, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x9B1C5) { if (branchTaken(kEQ)) VX_JUMP(0x9B1D3); }
    VX_STEP(0x9B1C7) { btstB(5, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x9B1C9) { if (branchTaken(kNE)) VX_JUMP(0x9B1D3); }
    VX_STEP(0x9B1CB) { moveWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x9B1CD) { cmpW(D(7).getWord(), D(0)); }
    VX_STEP(0x9B1CF) { if (branchTaken(kNE)) VX_JUMP(0x9B1D3); }
    VX_STEP(0x9B1D1) { VX_JUMP(entry::kMarkPlayerSightLines); }
    VX_STEP(0x9B1D3) { VX_RETURN; }
    VX_END;
}

// A6 = the entity, D2/D3 = grid origin: bit 4 on its cell and four neighbours, then (unless it
// keeps to a scripted route) along its four straight lines up to and including the first blocked
// cell. A1 returns as its cell.
void markPlayerSightLines(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9B1E0) { VX_CALL(entry::kNavCellOfEntity); }
    VX_STEP(0x9B1E3) { orBImm(kSightMark, eaDisp16(A(1), kGridColumns)); }
    VX_STEP(0x9B1E5) { orBImm(kSightMark, eaDisp16(A(1), -kGridColumns)); }
    VX_STEP(0x9B1E7) { orBImm(kSightMark, eaIndirect(A(1))); }
    VX_STEP(0x9B1E9) { orBImm(kSightMark, eaDisp16(A(1), 1)); }
    VX_STEP(0x9B1EB) { orBImm(kSightMark, eaDisp16(A(1), -1)); }
    VX_STEP(0x9B1ED) { btstB(4, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x9B1EF) { if (branchTaken(kNE)) VX_JUMP(0x9B201); }
    VX_STEP(0x9B1F1) { moveq(1, D(0)); }
    VX_STEP(0x9B1F3) { VX_CALL(entry::kMarkSightLine); }
    VX_STEP(0x9B1F5) { moveq(-1, D(0)); }
    VX_STEP(0x9B1F7) { VX_CALL(entry::kMarkSightLine); }
    VX_STEP(0x9B1F9) { moveq(kGridColumns, D(0)); }
    VX_STEP(0x9B1FB) { VX_CALL(entry::kMarkSightLine); }
    VX_STEP(0x9B1FD) { moveq(-kGridColumns, D(0)); }
    VX_STEP(0x9B1FF) { VX_CALL(entry::kMarkSightLine); }
    VX_STEP(0x9B201) { VX_RETURN; }
    // markSightLine: A1 = first cell, D0.w = step; A1 comes back.
    VX_STEP(0x9B21C) { movemLPredec(only(A(1)), sp()); }
    VX_STEP(0x9B21F) { orBImm(kSightMark, eaIndirect(A(1))); }
    VX_STEP(0x9B221) { if (branchTaken(kMI)) VX_JUMP(0x9B227); }
    VX_STEP(0x9B223) { addaWImm(D(0).getWord(), A(1)); }
    VX_STEP(0x9B225) { VX_JUMP(0x9B21F); }
    VX_STEP(0x9B227) { movemLPostinc(sp(), only(A(1))); }
    VX_STEP(0x9B229) { VX_RETURN; }
    VX_END;
}

}  // namespace game::navigation
