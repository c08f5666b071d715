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
    VX_STEP(0x9342F) { if (branchTaken(kEQ)) VX_JUMP(0x93577); }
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
    VX_STEP(0x93445) { if (branchTaken(kEQ)) VX_JUMP(0x93467); }
    // Step-off: the start cell is not free; one step toward its first free neighbour.
    VX_STEP(0x93447) { btstB(4, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x93449) { if (branchTaken(kNE)) VX_JUMP(0x93577); }
    VX_STEP(0x9344B) { moveaL(eaAbsLong(kAroundCellRayList), A(2)); }
    VX_STEP(0x9344D) { moveWEa(eaDisp16(A(2), 2), D(0)); }
    VX_STEP(0x9344F) { if (branchTaken(kEQ)) VX_JUMP(0x93577); }
    VX_STEP(0x93451) { lea(eaIndexWord(A(1), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x93453) { if (offGrid(A(0))) VX_JUMP(0x93457); tstB(eaIndirect(A(0))); }
    VX_STEP(0x93455) { if (branchTaken(kEQ)) VX_JUMP(0x9345B); }
    VX_STEP(0x93457) { addqL(4, A(2)); }
    VX_STEP(0x93459) { VX_JUMP(0x9344D); }
    VX_STEP(0x9345B) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x9345D) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x9345F) { moveq(0, D(1)); }
    VX_STEP(0x93461) { moveBEa(eaDisp16(A(2), kPlane), D(1)); }
    VX_STEP(0x93463) { moveq(1, D(2)); }
    VX_STEP(0x93465) { VX_JUMP(0x9357D); }
    // The start, and the two ray lists: S toward the bearing, T from the target back.
    VX_STEP(0x93467) { moveBImm(kStartMark, eaIndirect(A(1))); }
    VX_STEP(0x93469) { subqW(1, var(kPathDepth)); }
    VX_STEP(0x9346B) { if (branchTaken(kMI)) VX_JUMP(0x93577); }
    VX_STEP(0x9346D) { moveq(0, D(7)); }
    VX_STEP(0x9346F) { moveBImm(0xFF, var(kPathMeetMark)); }
    VX_STEP(0x93471) { moveBImm(0xFF, var(kPathMeetDistance)); }
    VX_STEP(0x93473) { moveWImm(0xFFFF, var(kPathMeetStatus)); }
    VX_STEP(0x93475) { lea(eaAbsLong(kRayOffsetLists), A(0)); }
    VX_STEP(0x93477) { moveWEa(var(kPathBearing), D(0)); }
    VX_STEP(0x93479) { lslW(2, D(0)); }
    VX_STEP(0x9347B) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(2)); }
    VX_STEP(0x9347D) { moveWEa(var(kPathBearing), D(0)); }
    VX_STEP(0x9347F) { eorWImm(4, D(0)); }
    VX_STEP(0x93481) { lslW(2, D(0)); }
    VX_STEP(0x93483) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(3)); }
    VX_STEP(0x93485) { cmpWImm(2, var(kPathDepth)); }
    VX_STEP(0x93487) { if (branchTaken(kGE)) VX_JUMP(0x934BD); }
    // One or two legs: start rays of S, alternating with target rays of T for two.
    VX_STEP(0x93489) { moveWImm(1, var(kPathRayPhase)); }
    VX_STEP(0x9348B) { tstW(eaIndirect(A(2))); }
    VX_STEP(0x9348D) { if (branchTaken(kMI)) VX_JUMP(0x934A5); }
    VX_STEP(0x9348F) { moveWEa(eaPostIncW(A(2)), D(4)); }
    VX_STEP(0x93491) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x93493) { moveaL(var(kPathStartCell), A(1)); }
    VX_STEP(0x93495) { VX_CALL(0x93581); }
    VX_STEP(0x93497) { tstL(D(7)); }
    VX_STEP(0x93499) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x9349B) { tstW(var(kPathDepth)); }
    VX_STEP(0x9349D) { if (branchTaken(kNE)) VX_JUMP(0x934A9); }
    VX_STEP(0x9349F) { tstW(eaDisp16(A(2), -2)); }
    VX_STEP(0x934A1) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x934A3) { VX_JUMP(0x93489); }
    VX_STEP(0x934A5) { tstW(var(kPathDepth)); }
    VX_STEP(0x934A7) { if (branchTaken(kEQ)) VX_JUMP(0x93565); }
    VX_STEP(0x934A9) { tstW(eaIndirect(A(3))); }
    VX_STEP(0x934AB) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x934AD) { moveWEa(eaPostIncW(A(3)), D(4)); }
    VX_STEP(0x934AF) { moveWEa(eaPostIncW(A(3)), D(5)); }
    VX_STEP(0x934B1) { moveWImm(2, var(kPathRayPhase)); }
    VX_STEP(0x934B3) { moveaL(var(kPathTargetCell), A(1)); }
    VX_STEP(0x934B5) { VX_CALL(0x935B5); }
    VX_STEP(0x934B7) { tstL(D(7)); }
    VX_STEP(0x934B9) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x934BB) { VX_JUMP(0x93489); }
    // Three or four legs. First phase: both sides' rays, each leaving its midpoint on a stack.
    VX_STEP(0x934BD) { lea(var(kStartMidpointBase), A(4)); }
    VX_STEP(0x934BF) { moveWImm(0xFFFF, eaPreDecW(A(4))); }
    VX_STEP(0x934C1) { moveL(A(4).getLong(), var(kStartMidpointTop)); }
    VX_STEP(0x934C3) { lea(var(kTargetMidpointBase), A(4)); }
    VX_STEP(0x934C5) { moveWImm(0xFFFF, eaPreDecW(A(4))); }
    VX_STEP(0x934C7) { moveL(A(4).getLong(), var(kTargetMidpointTop)); }
    VX_STEP(0x934C9) { moveWImm(1, var(kPathRayPhase)); }
    VX_STEP(0x934CB) { tstW(eaIndirect(A(2))); }
    VX_STEP(0x934CD) { if (branchTaken(kMI)) VX_JUMP(0x934ED); }
    VX_STEP(0x934CF) { moveWEa(eaPostIncW(A(2)), D(4)); }
    VX_STEP(0x934D1) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x934D3) { moveaL(var(kPathStartCell), A(1)); }
    VX_STEP(0x934D5) { VX_CALL(0x93581); }
    VX_STEP(0x934D7) { tstL(D(7)); }
    VX_STEP(0x934D9) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x934DB) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(0x934DD) { lsrW(1, D(0)); }
    VX_STEP(0x934DF) { if (branchTaken(kEQ)) VX_JUMP(0x934ED); }
    VX_STEP(0x934E1) { mulsW(D(5).getWord(), D(0)); }
    VX_STEP(0x934E3) { lea(eaIndexLong(A(1), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x934E5) { moveaL(var(kStartMidpointTop), A(4)); }
    VX_STEP(0x934E7) { moveL(A(0).getLong(), eaPreDecL(A(4))); }
    VX_STEP(0x934E9) { moveW(D(1).getWord(), eaPreDecW(A(4))); }
    VX_STEP(0x934EB) { moveL(A(4).getLong(), var(kStartMidpointTop)); }
    VX_STEP(0x934ED) { tstW(eaIndirect(A(3))); }
    VX_STEP(0x934EF) { if (branchTaken(kMI)) VX_JUMP(0x93513); }
    VX_STEP(0x934F1) { moveWEa(eaPostIncW(A(3)), D(4)); }
    VX_STEP(0x934F3) { moveWEa(eaPostIncW(A(3)), D(5)); }
    VX_STEP(0x934F5) { moveWImm(2, var(kPathRayPhase)); }
    VX_STEP(0x934F7) { moveaL(var(kPathTargetCell), A(1)); }
    VX_STEP(0x934F9) { VX_CALL(0x935B5); }
    VX_STEP(0x934FB) { tstL(D(7)); }
    VX_STEP(0x934FD) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x934FF) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(0x93501) { lsrW(1, D(0)); }
    VX_STEP(0x93503) { if (branchTaken(kEQ)) VX_JUMP(0x934C9); }
    VX_STEP(0x93505) { mulsW(D(5).getWord(), D(0)); }
    VX_STEP(0x93507) { lea(eaIndexLong(A(1), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x93509) { moveaL(var(kTargetMidpointTop), A(4)); }
    VX_STEP(0x9350B) { moveL(A(0).getLong(), eaPreDecL(A(4))); }
    VX_STEP(0x9350D) { moveW(D(4).getWord(), eaPreDecW(A(4))); }
    VX_STEP(0x9350F) { moveL(A(4).getLong(), var(kTargetMidpointTop)); }
    VX_STEP(0x93511) { VX_JUMP(0x934C9); }
    // Start-branch phase: from each start midpoint, last ray's first, the branch list of its octant.
    VX_STEP(0x93513) { subqW(1, var(kPathDepth)); }
    VX_STEP(0x93515) { subqW(1, var(kPathDepth)); }
    VX_STEP(0x93517) { subWImm(40, var(kPathBudget)); }
    VX_STEP(0x93519) { addqW(1, var(kPathRayPhase)); }
    VX_STEP(0x9351B) { moveaL(var(kStartMidpointTop), A(4)); }
    VX_STEP(0x9351D) { moveWEa(eaPostIncW(A(4)), D(4)); }
    VX_STEP(0x9351F) { if (branchTaken(kMI)) VX_JUMP(0x9353B); }
    VX_STEP(0x93521) { moveaL(eaPostIncL(A(4)), A(1)); }
    VX_STEP(0x93523) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x93525) { andWImm(7, D(0)); }
    VX_STEP(0x93527) { lslW(2, D(0)); }
    VX_STEP(0x93529) { lea(eaAbsLong(kBranchRayLists), A(0)); }
    VX_STEP(0x9352B) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(2)); }
    VX_STEP(0x9352D) { moveWEa(eaPostIncW(A(2)), D(0)); }
    VX_STEP(0x9352F) { if (branchTaken(kMI)) VX_JUMP(0x9351D); }
    VX_STEP(0x93531) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x93533) { VX_CALL(0x935DB); }
    VX_STEP(0x93535) { tstL(D(7)); }
    VX_STEP(0x93537) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x93539) { VX_JUMP(0x9352D); }
    // Target-branch phase (four legs).
    VX_STEP(0x9353B) { subqW(1, var(kPathDepth)); }
    VX_STEP(0x9353D) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x9353F) { subWImm(20, var(kPathBudget)); }
    VX_STEP(0x93541) { moveWImm(3, var(kPathRayPhase)); }
    VX_STEP(0x93543) { moveaL(var(kTargetMidpointTop), A(4)); }
    VX_STEP(0x93545) { moveWEa(eaPostIncW(A(4)), D(4)); }
    VX_STEP(0x93547) { if (branchTaken(kMI)) VX_JUMP(0x93563); }
    VX_STEP(0x93549) { moveaL(eaPostIncL(A(4)), A(1)); }
    VX_STEP(0x9354B) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x9354D) { andWImm(7, D(0)); }
    VX_STEP(0x9354F) { lslW(2, D(0)); }
    VX_STEP(0x93551) { lea(eaAbsLong(kBranchRayLists), A(0)); }
    VX_STEP(0x93553) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(2)); }
    VX_STEP(0x93555) { moveWEa(eaPostIncW(A(2)), D(0)); }
    VX_STEP(0x93557) { if (branchTaken(kMI)) VX_JUMP(0x93545); }
    VX_STEP(0x93559) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(0x9355B) { VX_CALL(0x93603); }
    VX_STEP(0x9355D) { tstL(D(7)); }
    VX_STEP(0x9355F) { if (branchTaken(kMI)) VX_JUMP(0x93565); }
    VX_STEP(0x93561) { VX_JUMP(0x93555); }
    VX_STEP(0x93563) { subWImm(20, var(kPathBudget)); }
    // The answer: the last meeting recorded, if any.
    VX_STEP(0x93565) { tstB(var(kPathMeetMark)); }
    VX_STEP(0x93567) { if (branchTaken(kMI)) VX_JUMP(0x93577); }
    VX_STEP(0x93569) { moveq(0, D(0)); }
    VX_STEP(0x9356B) { moveBEa(var(kPathMeetMark), D(0)); }
    VX_STEP(0x9356D) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x9356F) { moveq(0, D(1)); }
    VX_STEP(0x93571) { moveBEa(var(kPathMeetDistance), D(1)); }
    VX_STEP(0x93573) { moveWEa(var(kPathMeetStatus), D(2)); }
    VX_STEP(0x93575) { VX_JUMP(0x9357D); }
    VX_STEP(0x93577) { moveq(0, D(0)); }
    VX_STEP(0x93579) { moveq(0, D(1)); }
    VX_STEP(0x9357B) { moveq(0, D(2)); }
    VX_STEP(0x9357D) { movemLPostinc(sp(), d3d7a0a4()); }
    VX_STEP(0x9357F) { VX_RETURN; }

    // Start ray from A1 (the start cell), octant D4, step D5: steps from the start into the
    // distance plane, 8 + octant into each cell; a cell marked from the target side is a meeting.
    // D1 = the mark, D3 = the cells processed.
    VX_STEP(0x93581) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(0x93583) { andWImm(7, D(1)); }
    VX_STEP(0x93585) { orWImm(8, D(1)); }
    VX_STEP(0x93587) { moveaL(A(1), A(0)); }
    VX_STEP(0x93589) { moveq(0, D(3)); }
    VX_STEP(0x9358B) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x9358D) { if (offGrid(A(0))) VX_JUMP(0x935B3); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x9358F) { if (branchTaken(kMI)) VX_JUMP(0x935B3); }
    VX_STEP(0x93591) { moveB(D(3).getByte(), eaDisp16(A(0), kPlane)); }
    VX_STEP(0x93593) { btstB(6, D(0)); }
    VX_STEP(0x93595) { if (branchTaken(kEQ)) VX_JUMP(0x935AB); }
    VX_STEP(0x93597) { moveB(D(1).getByte(), var(kPathMeetMark)); }
    VX_STEP(0x93599) { moveB(D(3).getByte(), var(kPathMeetDistance)); }
    VX_STEP(0x9359B) { moveWImm(2, var(kPathMeetStatus)); }
    VX_STEP(0x9359D) { cmpaLEa(var(kPathTargetCell), A(0)); }
    VX_STEP(0x9359F) { if (branchTaken(kNE)) VX_JUMP(0x935A3); }
    VX_STEP(0x935A1) { moveWImm(1, var(kPathMeetStatus)); }
    VX_STEP(0x935A3) { subqW(1, var(kPathTargetsWanted)); }
    VX_STEP(0x935A5) { if (branchTaken(kNE)) VX_JUMP(0x935AB); }
    VX_STEP(0x935A7) { moveq(-1, D(7)); }
    VX_STEP(0x935A9) { VX_RETURN; }
    VX_STEP(0x935AB) { moveB(D(1).getByte(), eaIndirect(A(0))); }
    VX_STEP(0x935AD) { addqW(1, D(3)); }
    VX_STEP(0x935AF) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x935B1) { if (dbcc(kF, D(6))) VX_JUMP(0x9358D); }
    VX_STEP(0x935B3) { VX_RETURN; }

    // Target ray from A1 (the target cell), step D5: bit 6 into each cell; a cell marked from the
    // start side is a meeting at that cell's distance. D3 = the cells processed.
    VX_STEP(0x935B5) { moveaL(A(1), A(0)); }
    VX_STEP(0x935B7) { moveq(0, D(3)); }
    VX_STEP(0x935B9) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x935BB) { if (offGrid(A(0))) VX_JUMP(0x935D9); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x935BD) { if (branchTaken(kMI)) VX_JUMP(0x935D9); }
    VX_STEP(0x935BF) { btstB(3, D(0)); }
    VX_STEP(0x935C1) { if (branchTaken(kEQ)) VX_JUMP(0x935D1); }
    VX_STEP(0x935C3) { moveB(D(0).getByte(), var(kPathMeetMark)); }
    VX_STEP(0x935C5) { moveBEa(eaDisp16(A(0), kPlane), var(kPathMeetDistance)); }
    VX_STEP(0x935C7) { moveWEa(var(kPathRayPhase), var(kPathMeetStatus)); }
    VX_STEP(0x935C9) { subqW(1, var(kPathTargetsWanted)); }
    VX_STEP(0x935CB) { if (branchTaken(kNE)) VX_JUMP(0x935D3); }
    VX_STEP(0x935CD) { moveq(-1, D(7)); }
    VX_STEP(0x935CF) { VX_RETURN; }
    VX_STEP(0x935D1) { bsetB(6, eaIndirect(A(0))); }
    VX_STEP(0x935D3) { addqW(1, D(3)); }
    VX_STEP(0x935D5) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x935D7) { if (dbcc(kF, D(6))) VX_JUMP(0x935BB); }
    VX_STEP(0x935D9) { VX_RETURN; }

    // Start branch from the midpoint A1 (not itself looked at), tag D4, step D5, pathRange cells:
    // free cells take the tag; a cell marked from the target side is a meeting at the midpoint's
    // distance.
    VX_STEP(0x935DB) { moveaL(A(1), A(0)); }
    VX_STEP(0x935DD) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x935DF) { VX_JUMP(0x935FF); }
    VX_STEP(0x935E1) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x935E3) { if (offGrid(A(0))) VX_JUMP(0x93601); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x935E5) { if (branchTaken(kMI)) VX_JUMP(0x93601); }
    VX_STEP(0x935E7) { if (branchTaken(kNE)) VX_JUMP(0x935ED); }
    VX_STEP(0x935E9) { moveB(D(4).getByte(), eaIndirect(A(0))); }
    VX_STEP(0x935EB) { VX_JUMP(0x935FF); }
    VX_STEP(0x935ED) { btstB(6, D(0)); }
    VX_STEP(0x935EF) { if (branchTaken(kEQ)) VX_JUMP(0x935FF); }
    VX_STEP(0x935F1) { moveB(D(4).getByte(), var(kPathMeetMark)); }
    VX_STEP(0x935F3) { moveBEa(eaDisp16(A(1), kPlane), var(kPathMeetDistance)); }
    VX_STEP(0x935F5) { moveWEa(var(kPathRayPhase), var(kPathMeetStatus)); }
    VX_STEP(0x935F7) { subqW(1, var(kPathTargetsWanted)); }
    VX_STEP(0x935F9) { if (branchTaken(kNE)) VX_JUMP(0x935FF); }
    VX_STEP(0x935FB) { moveq(-1, D(7)); }
    VX_STEP(0x935FD) { VX_RETURN; }
    VX_STEP(0x935FF) { if (dbcc(kF, D(6))) VX_JUMP(0x935E1); }
    VX_STEP(0x93601) { VX_RETURN; }

    // Target branch from the midpoint A1 (looked at first), step D5: free and target-side cells are
    // passed; any other unblocked cell is a meeting at that cell's distance.
    VX_STEP(0x93603) { moveaL(A(1), A(0)); }
    VX_STEP(0x93605) { moveWEa(var(kPathRange), D(6)); }
    VX_STEP(0x93607) { if (offGrid(A(0))) VX_JUMP(0x93623); moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x93609) { if (branchTaken(kMI)) VX_JUMP(0x93623); }
    VX_STEP(0x9360B) { if (branchTaken(kEQ)) VX_JUMP(0x9361F); }
    VX_STEP(0x9360D) { btstB(6, D(0)); }
    VX_STEP(0x9360F) { if (branchTaken(kNE)) VX_JUMP(0x9361F); }
    VX_STEP(0x93611) { moveB(D(0).getByte(), var(kPathMeetMark)); }
    VX_STEP(0x93613) { moveBEa(eaDisp16(A(0), kPlane), var(kPathMeetDistance)); }
    VX_STEP(0x93615) { moveWEa(var(kPathRayPhase), var(kPathMeetStatus)); }
    VX_STEP(0x93617) { subqW(1, var(kPathTargetsWanted)); }
    VX_STEP(0x93619) { if (branchTaken(kNE)) VX_JUMP(0x9361F); }
    VX_STEP(0x9361B) { moveq(-1, D(7)); }
    VX_STEP(0x9361D) { VX_RETURN; }
    VX_STEP(0x9361F) { addaWImm(D(5).getWord(), A(0)); }
    VX_STEP(0x93621) { if (dbcc(kF, D(6))) VX_JUMP(0x93607); }
    VX_STEP(0x93623) { VX_RETURN; }
    VX_END;
}

}  // namespace game::navigation
