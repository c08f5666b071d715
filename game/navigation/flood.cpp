// The flood path search: rays cast from both ends of a way on one layer's work grid, branching off
// the middle of the first rays when more legs are allowed; a way exists where a ray of one side
// enters a cell marked by the other. The first meetings in ray-list order win.
//
// Every ray stops at a cell outside the work grid as at a blocked one: a target cell in the
// border ring (the cell lookups accept the right column and the bottom row) is opened by its 0x40
// mark, and the rays from it must still read and write nothing outside the grid.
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
constexpr int32_t kPlane = kNavDistancePlane - kNavWorkGrid;  // 0x258 from a cell to its distance
}  // namespace

// From pathStartCell to pathTargetCell on pathLayer. D0 = the first leg's direction code (0 = no
// way), D1 = cells to its turning point, D2.w = how the meeting was made (1-3). D7 is the search's
// stop flag: -1 once pathTargetsWanted meetings are found.
void floodPathSearch(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x93426) { movemLPredec(d3d7a0a4(), sp()); }
    VX_STEP(0x93429) { moveBImm(0xFF, var(kPathMeetMark)); }
    VX_STEP(0x9342B) { moveLEa(var(kPathStartCell), D(0)); }
    VX_STEP(0x9342D) { cmpLEa(var(kPathTargetCell), D(0)); }
    VX_STEP(0x9342F) { if (branchTaken(kEQ)) VX_JUMP(0x93579); }
    VX_STEP(0x93431) { moveWEa(var(kPathLayer), D(0)); }
    VX_STEP(0x93433) { VX_CALL(entry::kBuildNavGrid); }
    VX_STEP(0x93435) { lea(var(kNavDistancePlane), A(0)); }
    VX_STEP(0x93437) { moveWImm(kGridCells / 4 - 1, D(7)); }
    VX_STEP(0x93439) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x9343B) { if (dbcc(kF, D(7))) VX_JUMP(0x93439); }
    VX_STEP(0x9343D) { moveaL(var(kPathTargetCell), A(0)); }
    VX_STEP(0x9343F) { moveBImm(kTargetMark, eaIndirect(A(0))); }
    VX_STEP(0x93441) { moveaL(var(kPathStartCell), A(1)); }
    VX_STEP(0x93443) { tstB(eaIndirect(A(1))); }
    VX_STEP(0x93445) { if (branchTaken(kEQ)) VX_JUMP(0x93469); }
    // Step-off: the start cell is not free; one step toward its first free neighbour.
    VX_STEP(0x93447) { btstB(4, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x93449) { if (branchTaken(kNE)) VX_JUMP(0x93579); }
    VX_STEP(0x9344B) { moveaL(eaAbsLong(kAroundCellRayList), A(2)); }
    VX_STEP(0x9344D) { moveWEa(eaDisp16(A(2), 2), D(0)); }
    VX_STEP(0x9344F) { if (branchTaken(kEQ)) VX_JUMP(0x93579); }
    VX_STEP(0x93451) { lea(eaIndexWord(A(1), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x93453) { if (offGrid(A(0))) VX_JUMP(0x93457); tstB(eaIndirect(A(0))); }
    VX_STEP(0x93455) { if (branchTaken(kEQ)) VX_JUMP(0x9345B); }
    VX_STEP(0x93457) { addqL(4, A(2)); }
    VX_STEP(0x93459) { VX_JUMP(0x9344D); }
    VX_STEP(0x9345B) { moveq(0, D(0)); }
    VX_STEP(0x9345D) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x9345F) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x93461) { moveq(0, D(1)); }
    VX_STEP(0x93463) { moveBEa(eaDisp16(A(2), kPlane), D(1)); }
    VX_STEP(0x93465) { moveq(1, D(2)); }
    VX_STEP(0x93467) { VX_JUMP(0x9357F); }
    // The start, and the two ray lists: S toward the bearing, T from the target back.
    VX_STEP(0x93469) { moveBImm(kStartMark, eaIndirect(A(1))); }
    VX_STEP(0x9346B) { subqW(1, var(kPathDepth)); }
    VX_STEP(0x9346D) { if (branchTaken(kMI)) VX_JUMP(0x93579); }
    VX_STEP(0x9346F) { moveq(0, D(7)); }
    VX_STEP(0x93471) { moveBImm(0xFF, var(kPathMeetMark)); }
    VX_STEP(0x93473) { moveBImm(0xFF, var(kPathMeetDistance)); }
    VX_STEP(0x93475) { moveWImm(0xFFFF, var(kPathMeetStatus)); }
    VX_STEP(0x93477) { lea(eaAbsLong(kRayOffsetLists), A(0)); }
    VX_STEP(0x93479) { moveWEa(var(kPathBearing), D(0)); }
    VX_STEP(0x9347B) { lslW(2, D(0)); }
    VX_STEP(0x9347D) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(2)); }
    VX_STEP(0x9347F) { moveWEa(var(kPathBearing), D(0)); }
    VX_STEP(0x93481) { eorWImm(4, D(0)); }
    VX_STEP(0x93483) { lslW(2, D(0)); }
    VX_STEP(0x93485) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(3)); }
    VX_STEP(0x93487) { cmpWImm(2, var(kPathDepth)); }
    VX_STEP(0x93489) { if (branchTaken(kGE)) VX_JUMP(0x934BF); }
    // One or two legs: start rays of S, alternating with target rays of T for two.
    VX_STEP(0x9348B) { moveWImm(1, var(kPathRayPhase)); }
    VX_STEP(0x9348D) { tstW(eaIndirect(A(2))); }
    VX_STEP(0x9348F) { if (branchTaken(kMI)) VX_JUMP(0x934A7); }
    VX_STEP(0x93491) { moveWEa(eaPostIncW(A(2)), D(4)); }
    VX_STEP(0x93493) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x93495) { moveaL(var(kPathStartCell), A(1)); }
    VX_STEP(0x93497) { VX_CALL(0x93583); }
    VX_STEP(0x93499) { tstL(D(7)); }
    VX_STEP(0x9349B) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x9349D) { tstW(var(kPathDepth)); }
    VX_STEP(0x9349F) { if (branchTaken(kNE)) VX_JUMP(0x934AB); }
    VX_STEP(0x934A1) { tstW(eaDisp16(A(2), -2)); }
    VX_STEP(0x934A3) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x934A5) { VX_JUMP(0x9348B); }
    VX_STEP(0x934A7) { tstW(var(kPathDepth)); }
    VX_STEP(0x934A9) { if (branchTaken(kEQ)) VX_JUMP(0x93567); }
    VX_STEP(0x934AB) { tstW(eaIndirect(A(3))); }
    VX_STEP(0x934AD) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x934AF) { moveWEa(eaPostIncW(A(3)), D(4)); }
    VX_STEP(0x934B1) { moveWEa(eaPostIncW(A(3)), D(5)); }
    VX_STEP(0x934B3) { moveWImm(2, var(kPathRayPhase)); }
    VX_STEP(0x934B5) { moveaL(var(kPathTargetCell), A(1)); }
    VX_STEP(0x934B7) { VX_CALL(0x935B7); }
    VX_STEP(0x934B9) { tstL(D(7)); }
    VX_STEP(0x934BB) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x934BD) { VX_JUMP(0x9348B); }
    // Three or four legs. First phase: both sides' rays, each leaving its midpoint on a stack.
    VX_STEP(0x934BF) { lea(var(kStartMidpointBase), A(4)); }
    VX_STEP(0x934C1) { moveWImm(0xFFFF, eaPreDecW(A(4))); }
    VX_STEP(0x934C3) { moveL(A(4).getLong(), var(kStartMidpointTop)); }
    VX_STEP(0x934C5) { lea(var(kTargetMidpointBase), A(4)); }
    VX_STEP(0x934C7) { moveWImm(0xFFFF, eaPreDecW(A(4))); }
    VX_STEP(0x934C9) { moveL(A(4).getLong(), var(kTargetMidpointTop)); }
    VX_STEP(0x934CB) { moveWImm(1, var(kPathRayPhase)); }
    VX_STEP(0x934CD) { tstW(eaIndirect(A(2))); }
    VX_STEP(0x934CF) { if (branchTaken(kMI)) VX_JUMP(0x934EF); }
    VX_STEP(0x934D1) { moveWEa(eaPostIncW(A(2)), D(4)); }
    VX_STEP(0x934D3) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x934D5) { moveaL(var(kPathStartCell), A(1)); }
    VX_STEP(0x934D7) { VX_CALL(0x93583); }
    VX_STEP(0x934D9) { tstL(D(7)); }
    VX_STEP(0x934DB) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x934DD) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(0x934DF) { lsrW(1, D(0)); }
    VX_STEP(0x934E1) { if (branchTaken(kEQ)) VX_JUMP(0x934EF); }
    VX_STEP(0x934E3) { mulsW(D(5).getWord(), D(0)); }
    VX_STEP(0x934E5) { lea(eaIndexLong(A(1), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x934E7) { moveaL(var(kStartMidpointTop), A(4)); }
    VX_STEP(0x934E9) { moveL(A(0).getLong(), eaPreDecL(A(4))); }
    VX_STEP(0x934EB) { moveW(D(1).getWord(), eaPreDecW(A(4))); }
    VX_STEP(0x934ED) { moveL(A(4).getLong(), var(kStartMidpointTop)); }
    VX_STEP(0x934EF) { tstW(eaIndirect(A(3))); }
    VX_STEP(0x934F1) { if (branchTaken(kMI)) VX_JUMP(0x93515); }
    VX_STEP(0x934F3) { moveWEa(eaPostIncW(A(3)), D(4)); }
    VX_STEP(0x934F5) { moveWEa(eaPostIncW(A(3)), D(5)); }
    VX_STEP(0x934F7) { moveWImm(2, var(kPathRayPhase)); }
    VX_STEP(0x934F9) { moveaL(var(kPathTargetCell), A(1)); }
    VX_STEP(0x934FB) { VX_CALL(0x935B7); }
    VX_STEP(0x934FD) { tstL(D(7)); }
    VX_STEP(0x934FF) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x93501) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(0x93503) { lsrW(1, D(0)); }
    VX_STEP(0x93505) { if (branchTaken(kEQ)) VX_JUMP(0x934CB); }
    VX_STEP(0x93507) { mulsW(D(5).getWord(), D(0)); }
    VX_STEP(0x93509) { lea(eaIndexLong(A(1), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x9350B) { moveaL(var(kTargetMidpointTop), A(4)); }
    VX_STEP(0x9350D) { moveL(A(0).getLong(), eaPreDecL(A(4))); }
    VX_STEP(0x9350F) { moveW(D(4).getWord(), eaPreDecW(A(4))); }
    VX_STEP(0x93511) { moveL(A(4).getLong(), var(kTargetMidpointTop)); }
    VX_STEP(0x93513) { VX_JUMP(0x934CB); }
    // Start-branch phase: from each start midpoint, last ray's first, the branch list of its octant.
    VX_STEP(0x93515) { subqW(1, var(kPathDepth)); }
    VX_STEP(0x93517) { subqW(1, var(kPathDepth)); }
    VX_STEP(0x93519) { subWImm(40, var(kPathBudget)); }
    VX_STEP(0x9351B) { addqW(1, var(kPathRayPhase)); }
    VX_STEP(0x9351D) { moveaL(var(kStartMidpointTop), A(4)); }
    VX_STEP(0x9351F) { moveWEa(eaPostIncW(A(4)), D(4)); }
    VX_STEP(0x93521) { if (branchTaken(kMI)) VX_JUMP(0x9353D); }
    VX_STEP(0x93523) { moveaL(eaPostIncL(A(4)), A(1)); }
    VX_STEP(0x93525) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x93527) { andWImm(7, D(0)); }
    VX_STEP(0x93529) { lslW(2, D(0)); }
    VX_STEP(0x9352B) { lea(eaAbsLong(kBranchRayLists), A(0)); }
    VX_STEP(0x9352D) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(2)); }
    VX_STEP(0x9352F) { moveWEa(eaPostIncW(A(2)), D(0)); }
    VX_STEP(0x93531) { if (branchTaken(kMI)) VX_JUMP(0x9351F); }
    VX_STEP(0x93533) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x93535) { VX_CALL(0x935DD); }
    VX_STEP(0x93537) { tstL(D(7)); }
    VX_STEP(0x93539) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x9353B) { VX_JUMP(0x9352F); }
    // Target-branch phase (four legs).
    VX_STEP(0x9353D) { subqW(1, var(kPathDepth)); }
    VX_STEP(0x9353F) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x93541) { subWImm(20, var(kPathBudget)); }
    VX_STEP(0x93543) { moveWImm(3, var(kPathRayPhase)); }
    VX_STEP(0x93545) { moveaL(var(kTargetMidpointTop), A(4)); }
    VX_STEP(0x93547) { moveWEa(eaPostIncW(A(4)), D(4)); }
    VX_STEP(0x93549) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x9354B) { moveaL(eaPostIncL(A(4)), A(1)); }
    VX_STEP(0x9354D) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x9354F) { andWImm(7, D(0)); }
    VX_STEP(0x93551) { lslW(2, D(0)); }
    VX_STEP(0x93553) { lea(eaAbsLong(kBranchRayLists), A(0)); }
    VX_STEP(0x93555) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(2)); }
    VX_STEP(0x93557) { moveWEa(eaPostIncW(A(2)), D(0)); }
    VX_STEP(0x93559) { if (branchTaken(kMI)) VX_JUMP(0x93547); }
    VX_STEP(0x9355B) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x9355D) { VX_CALL(0x93605); }
    VX_STEP(0x9355F) { tstL(D(7)); }
    VX_STEP(0x93561) { if (branchTaken(kMI)) VX_JUMP(0x93567); }
    VX_STEP(0x93563) { VX_JUMP(0x93557); }
    VX_STEP(0x93565) { subWImm(20, var(kPathBudget)); }
    // The answer: the last meeting recorded, if any.
    VX_STEP(0x93567) { tstB(var(kPathMeetMark)); }
    VX_STEP(0x93569) { if (branchTaken(kMI)) VX_JUMP(0x93579); }
    VX_STEP(0x9356B) { moveq(0, D(0)); }
    VX_STEP(0x9356D) { moveBEa(var(kPathMeetMark), D(0)); }
    VX_STEP(0x9356F) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x93571) { moveq(0, D(1)); }
    VX_STEP(0x93573) { moveBEa(var(kPathMeetDistance), D(1)); }
    VX_STEP(0x93575) { moveWEa(var(kPathMeetStatus), D(2)); }
    VX_STEP(0x93577) { VX_JUMP(0x9357F); }
    VX_STEP(0x93579) { moveq(0, D(0)); }
    VX_STEP(0x9357B) { moveq(0, D(1)); }
    VX_STEP(0x9357D) { moveq(0, D(2)); }
    VX_STEP(0x9357F) { movemLPostinc(sp(), d3d7a0a4()); }
    VX_STEP(0x93581) { VX_RETURN; }

    // Start ray from A1 (the start cell), octant D4, step D5: steps from the start into the
    // distance plane, 8 + octant into each cell; a cell marked from the target side is a meeting.
    // D1 = the mark, D3 = the cells processed.
    VX_STEP(0x93583) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(0x93585) { andWImm(7, D(1)); }
    VX_STEP(0x93587) { orWImm(8, D(1)); }
    VX_STEP(0x93589) { moveaL(A(1), A(0)); }
    VX_STEP(0x9358B) { moveq(0, D(3)); }
    VX_STEP(0x9358D) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x9358F) { if (offGrid(A(0))) VX_JUMP(0x935B5); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x93591) { if (branchTaken(kMI)) VX_JUMP(0x935B5); }
    VX_STEP(0x93593) { moveB(D(3).getByte(), eaDisp16(A(0), kPlane)); }
    VX_STEP(0x93595) { btstB(6, D(0)); }
    VX_STEP(0x93597) { if (branchTaken(kEQ)) VX_JUMP(0x935AD); }
    VX_STEP(0x93599) { moveB(D(1).getByte(), var(kPathMeetMark)); }
    VX_STEP(0x9359B) { moveB(D(3).getByte(), var(kPathMeetDistance)); }
    VX_STEP(0x9359D) { moveWImm(2, var(kPathMeetStatus)); }
    VX_STEP(0x9359F) { cmpaLEa(var(kPathTargetCell), A(0)); }
    VX_STEP(0x935A1) { if (branchTaken(kNE)) VX_JUMP(0x935A5); }
    VX_STEP(0x935A3) { moveWImm(1, var(kPathMeetStatus)); }
    VX_STEP(0x935A5) { subqW(1, var(kPathTargetsWanted)); }
    VX_STEP(0x935A7) { if (branchTaken(kNE)) VX_JUMP(0x935AD); }
    VX_STEP(0x935A9) { moveq(-1, D(7)); }
    VX_STEP(0x935AB) { VX_RETURN; }
    VX_STEP(0x935AD) { moveB(D(1).getByte(), eaIndirect(A(0))); }
    VX_STEP(0x935AF) { addqW(1, D(3)); }
    VX_STEP(0x935B1) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x935B3) { if (dbcc(kF, D(6))) VX_JUMP(0x9358F); }
    VX_STEP(0x935B5) { VX_RETURN; }

    // Target ray from A1 (the target cell), step D5: bit 6 into each cell; a cell marked from the
    // start side is a meeting at that cell's distance. D3 = the cells processed.
    VX_STEP(0x935B7) { moveaL(A(1), A(0)); }
    VX_STEP(0x935B9) { moveq(0, D(3)); }
    VX_STEP(0x935BB) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x935BD) { if (offGrid(A(0))) VX_JUMP(0x935DB); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x935BF) { if (branchTaken(kMI)) VX_JUMP(0x935DB); }
    VX_STEP(0x935C1) { btstB(3, D(0)); }
    VX_STEP(0x935C3) { if (branchTaken(kEQ)) VX_JUMP(0x935D3); }
    VX_STEP(0x935C5) { moveB(D(0).getByte(), var(kPathMeetMark)); }
    VX_STEP(0x935C7) { moveBEa(eaDisp16(A(0), kPlane), var(kPathMeetDistance)); }
    VX_STEP(0x935C9) { moveWEa(var(kPathRayPhase), var(kPathMeetStatus)); }
    VX_STEP(0x935CB) { subqW(1, var(kPathTargetsWanted)); }
    VX_STEP(0x935CD) { if (branchTaken(kNE)) VX_JUMP(0x935D5); }
    VX_STEP(0x935CF) { moveq(-1, D(7)); }
    VX_STEP(0x935D1) { VX_RETURN; }
    VX_STEP(0x935D3) { bsetB(6, eaIndirect(A(0))); }
    VX_STEP(0x935D5) { addqW(1, D(3)); }
    VX_STEP(0x935D7) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x935D9) { if (dbcc(kF, D(6))) VX_JUMP(0x935BD); }
    VX_STEP(0x935DB) { VX_RETURN; }

    // Start branch from the midpoint A1 (not itself looked at), tag D4, step D5, pathRange cells:
    // free cells take the tag; a cell marked from the target side is a meeting at the midpoint's
    // distance.
    VX_STEP(0x935DD) { moveaL(A(1), A(0)); }
    VX_STEP(0x935DF) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x935E1) { VX_JUMP(0x93601); }
    VX_STEP(0x935E3) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x935E5) { if (offGrid(A(0))) VX_JUMP(0x93603); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x935E7) { if (branchTaken(kMI)) VX_JUMP(0x93603); }
    VX_STEP(0x935E9) { if (branchTaken(kNE)) VX_JUMP(0x935EF); }
    VX_STEP(0x935EB) { moveB(D(4).getByte(), eaIndirect(A(0))); }
    VX_STEP(0x935ED) { VX_JUMP(0x93601); }
    VX_STEP(0x935EF) { btstB(6, D(0)); }
    VX_STEP(0x935F1) { if (branchTaken(kEQ)) VX_JUMP(0x93601); }
    VX_STEP(0x935F3) { moveB(D(4).getByte(), var(kPathMeetMark)); }
    VX_STEP(0x935F5) { moveBEa(eaDisp16(A(1), kPlane), var(kPathMeetDistance)); }
    VX_STEP(0x935F7) { moveWEa(var(kPathRayPhase), var(kPathMeetStatus)); }
    VX_STEP(0x935F9) { subqW(1, var(kPathTargetsWanted)); }
    VX_STEP(0x935FB) { if (branchTaken(kNE)) VX_JUMP(0x93601); }
    VX_STEP(0x935FD) { moveq(-1, D(7)); }
    VX_STEP(0x935FF) { VX_RETURN; }
    VX_STEP(0x93601) { if (dbcc(kF, D(6))) VX_JUMP(0x935E3); }
    VX_STEP(0x93603) { VX_RETURN; }

    // Target branch from the midpoint A1 (looked at first), step D5: free and target-side cells are
    // passed; any other unblocked cell is a meeting at that cell's distance.
    VX_STEP(0x93605) { moveaL(A(1), A(0)); }
    VX_STEP(0x93607) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x93609) { if (offGrid(A(0))) VX_JUMP(0x93625); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x9360B) { if (branchTaken(kMI)) VX_JUMP(0x93625); }
    VX_STEP(0x9360D) { if (branchTaken(kEQ)) VX_JUMP(0x93621); }
    VX_STEP(0x9360F) { btstB(6, D(0)); }
    VX_STEP(0x93611) { if (branchTaken(kNE)) VX_JUMP(0x93621); }
    VX_STEP(0x93613) { moveB(D(0).getByte(), var(kPathMeetMark)); }
    VX_STEP(0x93615) { moveBEa(eaDisp16(A(0), kPlane), var(kPathMeetDistance)); }
    VX_STEP(0x93617) { moveWEa(var(kPathRayPhase), var(kPathMeetStatus)); }
    VX_STEP(0x93619) { subqW(1, var(kPathTargetsWanted)); }
    VX_STEP(0x9361B) { if (branchTaken(kNE)) VX_JUMP(0x93621); }
    VX_STEP(0x9361D) { moveq(-1, D(7)); }
    VX_STEP(0x9361F) { VX_RETURN; }
    VX_STEP(0x93621) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x93623) { if (dbcc(kF, D(6))) VX_JUMP(0x93609); }
    VX_STEP(0x93625) { VX_RETURN; }
    VX_END;
}

}  // namespace game::navigation
