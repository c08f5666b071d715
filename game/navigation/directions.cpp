// The direction answers of the navigation: the way toward a point (budget and planning range
// first, then the height links, then the flood search) and an enemy's sight of the players along
// the rays of its facing.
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

// A6 = the searcher, the path request set; the second entry takes the targets wanted in D0.w.
// D0 = D1 = D2 = -1 while the frame's budget is spent; 0, 0, 0 beyond the planning range of the
// searcher's aiLevel, or when start or target lies on a layer without a grid; else the answer of
// the height links or of the flood search.
void pathDirectionTowards(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x93398) { moveq(1, D(0)); }
    VX_STEP(0x9339A) { moveW(D(0).getWord(), var(kPathTargetsWanted)); }
    VX_STEP(0x9339D) { tstW(var(kPathBudget)); }
    VX_STEP(0x9339F) { if (branchTaken(kPL)) VX_JUMP(0x933A9); }
    VX_STEP(0x933A1) { moveq(-1, D(0)); }
    VX_STEP(0x933A3) { moveq(-1, D(1)); }
    VX_STEP(0x933A5) { moveq(-1, D(2)); }
    VX_STEP(0x933A7) { VX_RETURN; }
    VX_STEP(0x933A9) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(3)); }
    VX_STEP(0x933AB) { lea(var(kAiDepthTable), A(0)); }
    VX_STEP(0x933AD) { moveq(0, D(6)); }
    VX_STEP(0x933AF) { moveBEa(eaIndexWord(A(0), 0, D(3).getLong()), D(6)); }
    VX_STEP(0x933B1) { moveW(D(6).getWord(), var(kPathDepth)); }
    VX_STEP(0x933B3) { lea(var(kAiRangeTable), A(0)); }
    VX_STEP(0x933B5) { moveq(0, D(7)); }
    VX_STEP(0x933B7) { moveBEa(eaIndexWord(A(0), 0, D(3).getLong()), D(7)); }
    VX_STEP(0x933B9) { moveW(D(7).getWord(), var(kPathRange)); }
    VX_STEP(0x933BB) { moveWEa(var(kPathStartX), D(0)); }
    VX_STEP(0x933BD) { moveWEa(var(kPathStartY), D(1)); }
    VX_STEP(0x933BF) { moveWEa(var(kPathTargetX), D(2)); }
    VX_STEP(0x933C1) { moveWEa(var(kPathTargetY), D(3)); }
    VX_STEP(0x933C3) { VX_CALL(entry::kVectorToAngle); }
    VX_STEP(0x933C5) { VX_CALL(entry::kAngleToOctant); }
    VX_STEP(0x933C7) { moveW(D(0).getWord(), var(kPathBearing)); }
    VX_STEP(0x933C9) { moveWEa(var(kPathStartX), D(0)); }
    VX_STEP(0x933CB) { moveWEa(var(kPathStartY), D(1)); }
    VX_STEP(0x933CD) { moveWEa(var(kPathTargetX), D(6)); }
    VX_STEP(0x933CF) { moveWEa(var(kPathTargetY), D(7)); }
    VX_STEP(0x933D1) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x933D3) { lsrW(4, D(0)); }
    // The planning limit: 4 x range x depth / 3 cells, in 16 bits.
    VX_STEP(0x933D5) { moveWEa(var(kPathRange), D(3)); }
    VX_STEP(0x933D7) { muluWEa(var(kPathDepth), D(3)); }
    VX_STEP(0x933D9) { addW(D(3).getWord(), D(3)); }
    VX_STEP(0x933DB) { addW(D(3).getWord(), D(3)); }
    VX_STEP(0x933DD) { divuW(3, D(3)); }
    VX_STEP(0x933DF) { cmpW(D(0).getWord(), D(3)); }
    VX_STEP(0x933E1) { if (branchTaken(kCS)) VX_JUMP(0x933FB); }
    VX_STEP(0x933E3) { cmpWImm(3, var(kPathStartLayer)); }
    VX_STEP(0x933E5) { if (branchTaken(kHI)) VX_JUMP(0x933FB); }
    VX_STEP(0x933E7) { cmpWImm(3, var(kPathTargetLayer)); }
    VX_STEP(0x933E9) { if (branchTaken(kHI)) VX_JUMP(0x933FB); }
    VX_STEP(0x933EB) { VX_CALL(entry::kPathAcrossHeights); }
    VX_STEP(0x933ED) { tstW(D(0)); }
    VX_STEP(0x933EF) { if (branchTaken(kMI)) VX_JUMP(entry::kPathDirectionNop); }
    VX_STEP(0x933F1) { if (branchTaken(kNE)) VX_JUMP(0x933F7); }
    VX_STEP(0x933F3) { moveq(0, D(1)); }
    VX_STEP(0x933F5) { VX_RETURN; }
    VX_STEP(0x933F7) { moveq(1, D(1)); }
    VX_STEP(0x933F9) { VX_RETURN; }
    VX_STEP(0x933FB) { moveq(0, D(0)); }
    VX_STEP(0x933FD) { moveq(0, D(1)); }
    VX_STEP(0x933FF) { moveq(0, D(2)); }
    VX_STEP(0x93401) { VX_RETURN; }
    VX_END;
}

// A6 = the enemy. The live human players on its layer are marked (1 and 2, on their cell and the
// cells left of and below it); the rays of its facing's list, in order, look for the first
// positive cell within aiRangeTable[aiLevel] + 2 cells. D0 = its direction code, bit 7 set within
// shotRange cells, D1 = (distance - 1) x 16, D2.w = 0; else D0 = D1 = D2 = 0.
void chasePlayersDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9390A) { movemLPredec(d3d7a0a4a6(), sp()); }
    VX_STEP(0x9390D) { cmpWImm(3, eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x9390F) { if (branchTaken(kHI)) VX_JUMP(0x93975); }
    VX_STEP(0x93911) { VX_CALL(entry::kNavGridOriginFromCamera); }
    VX_STEP(0x93913) { VX_CALL(entry::kNavCellOfEntity); }
    VX_STEP(0x93915) { moveL(A(1).getLong(), var(kPathStartCell)); }
    VX_STEP(0x93917) { moveWEa(eaDisp16(A(6), kEntityLayer), var(kPathLayer)); }
    VX_STEP(0x93919) { moveWEa(var(kPathLayer), D(0)); }
    VX_STEP(0x9391B) { VX_CALL(entry::kBuildNavGrid); }
    VX_STEP(0x9391D) { moveaL(var(kPathStartCell), A(0)); }
    VX_STEP(0x9391F) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x93921) { if (branchTaken(kMI)) VX_JUMP(0x93975); }
    VX_STEP(0x93923) { moveq(0, D(4)); }
    VX_STEP(0x93925) { lea(var(kPlayer1Entity), A(2)); }
    VX_STEP(0x93927) { moveq(1, D(5)); }
    VX_STEP(0x93929) { VX_CALL(0x9397F); }
    VX_STEP(0x9392B) { lea(var(kPlayer2Entity), A(2)); }
    VX_STEP(0x9392D) { moveq(2, D(5)); }
    VX_STEP(0x9392F) { VX_CALL(0x9397F); }
    VX_STEP(0x93931) { tstW(D(4)); }
    VX_STEP(0x93933) { if (branchTaken(kEQ)) VX_JUMP(0x93975); }
    VX_STEP(0x93935) { lea(var(kAiRangeTable), A(0)); }
    VX_STEP(0x93937) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(0)); }
    VX_STEP(0x93939) { moveq(0, D(6)); }
    VX_STEP(0x9393B) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(6)); }
    VX_STEP(0x9393D) { addqW(1, D(6)); }
    VX_STEP(0x9393F) { moveW(D(6).getWord(), var(kPathRange)); }
    VX_STEP(0x93941) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x93943) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x93945) { lslW(2, D(0)); }
    VX_STEP(0x93947) { lea(eaAbsLong(kRayOffsetLists), A(0)); }
    VX_STEP(0x93949) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(2)); }
    VX_STEP(0x9394B) { moveWEa(eaPostIncW(A(2)), D(4)); }
    VX_STEP(0x9394D) { if (branchTaken(kMI)) VX_JUMP(0x93975); }
    VX_STEP(0x9394F) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x93951) { moveaL(var(kPathStartCell), A(0)); }
    VX_STEP(0x93953) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x93955) { moveq(0, D(1)); }
    VX_STEP(0x93957) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x93959) { if (offGrid(A(0))) VX_JUMP(0x9394B); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x9395B) { if (branchTaken(kMI)) VX_JUMP(0x9394B); }
    VX_STEP(0x9395D) { if (branchTaken(kNE)) VX_JUMP(0x93965); }
    VX_STEP(0x9395F) { addqW(1, D(1)); }
    VX_STEP(0x93961) { if (dbcc(kF, D(6))) VX_JUMP(0x93957); }
    VX_STEP(0x93963) { VX_JUMP(0x9394B); }
    VX_STEP(0x93965) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x93967) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x93969) { cmpBEa(eaDisp16(A(6), kEntityShotRange), D(1)); }
    VX_STEP(0x9396B) { if (branchTaken(kCC)) VX_JUMP(0x9396F); }
    VX_STEP(0x9396D) { orWImm(0x80, D(0)); }
    VX_STEP(0x9396F) { lslW(4, D(1)); }
    VX_STEP(0x93971) { moveq(0, D(2)); }
    VX_STEP(0x93973) { VX_JUMP(0x9397B); }
    VX_STEP(0x93975) { moveq(0, D(0)); }
    VX_STEP(0x93977) { moveq(0, D(1)); }
    VX_STEP(0x93979) { moveq(0, D(2)); }
    VX_STEP(0x9397B) { movemLPostinc(sp(), d3d7a0a4a6()); }
    VX_STEP(0x9397D) { VX_RETURN; }
    // A2 = a player record, D5 = its number: marked when active, human and on pathLayer.
    VX_STEP(0x9397F) { btstB(7, eaDisp16(A(2), kEntityStateFlags)); }
    VX_STEP(0x93981) { if (branchTaken(kEQ)) VX_JUMP(0x9399D); }
    VX_STEP(0x93983) { btstB(5, eaDisp16(A(2), kEntityBehaviourFlags)); }
    VX_STEP(0x93985) { if (branchTaken(kNE)) VX_JUMP(0x9399D); }
    VX_STEP(0x93987) { moveWEa(eaDisp16(A(2), kEntityLayer), D(0)); }
    VX_STEP(0x93989) { cmpWEa(var(kPathLayer), D(0)); }
    VX_STEP(0x9398B) { if (branchTaken(kNE)) VX_JUMP(0x9399D); }
    VX_STEP(0x9398D) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x9398F) { moveaL(A(2), A(6)); }
    VX_STEP(0x93991) { VX_CALL(entry::kNavCellOfEntity); }
    VX_STEP(0x93993) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x93995) { moveB(D(5).getByte(), eaIndirect(A(1))); }
    VX_STEP(0x93997) { moveB(D(5).getByte(), eaDisp16(A(1), -1)); }
    VX_STEP(0x93999) { moveB(D(5).getByte(), eaDisp16(A(1), kGridColumns)); }
    VX_STEP(0x9399B) { addqW(1, D(4)); }
    VX_STEP(0x9399D) { VX_RETURN; }
    VX_END;
}

}  // namespace game::navigation
