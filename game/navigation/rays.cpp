// The rays around a single cell (the list of entry 8 of branchRayLists): marking every cell a
// straight line from the cell reaches, and probing whether any straight line reaches a marked one.
// Both start at pathTargetCell; the blocked border ring ends every ray inside the work grid.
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

// D0.l = 0 when a ray from pathTargetCell meets a non-empty, unblocked cell, -1 when none does;
// one unit of budget per ray tried. D1 = the last octant word read, D7 = 50 less the free cells
// passed on the last ray, A0 = the last cell looked at.
void probeRay(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x940E6) { moveaL(eaAbsLong(kAroundCellRayList), A(3)); }
    VX_STEP(0x940E9) { moveWEa(eaPostIncW(A(3)), D(1)); }
    VX_STEP(0x940EB) { if (branchTaken(kMI)) VX_JUMP(0x94105); }
    VX_STEP(0x940ED) { moveWEa(eaPostIncW(A(3)), D(0)); }
    VX_STEP(0x940EF) { subqW(1, var(kPathBudget)); }
    VX_STEP(0x940F1) { moveaL(var(kPathTargetCell), A(0)); }
    VX_STEP(0x940F3) { moveq(50, D(7)); }
    VX_STEP(0x940F5) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x940F7) { if (branchTaken(kMI)) VX_JUMP(0x940E9); }
    VX_STEP(0x940F9) { if (branchTaken(kNE)) VX_JUMP(0x94101); }
    VX_STEP(0x940FB) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x940FD) { if (dbcc(kF, D(7))) VX_JUMP(0x940F5); }
    VX_STEP(0x940FF) { VX_JUMP(0x940E9); }
    VX_STEP(0x94101) { moveq(0, D(0)); }
    VX_STEP(0x94103) { VX_RETURN; }
    VX_STEP(0x94105) { moveq(-1, D(0)); }
    VX_STEP(0x94107) { VX_RETURN; }
    VX_END;
}

// Bit 6 into every cell a ray from pathTargetCell reaches: the origin and at most pathRange cells
// beyond it on each ray, up to the first blocked one. Costs 5 whatever it marks; D6 returns as 6.
void markRaysFromCell(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9411C) { movemLPredec(d0d1d7a0a4(), sp()); }
    VX_STEP(0x9411F) { moveaL(eaAbsLong(kAroundCellRayList), A(3)); }
    VX_STEP(0x94121) { moveq(6, D(6)); }
    VX_STEP(0x94123) { moveWEa(eaPostIncW(A(3)), D(1)); }
    VX_STEP(0x94125) { if (branchTaken(kMI)) VX_JUMP(0x94139); }
    VX_STEP(0x94127) { moveWEa(eaPostIncW(A(3)), D(0)); }
    VX_STEP(0x94129) { moveaL(var(kPathTargetCell), A(0)); }
    VX_STEP(0x9412B) { moveWEa(var(kPathRange), D(7)); }
    VX_STEP(0x9412D) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x9412F) { if (branchTaken(kMI)) VX_JUMP(0x94123); }
    VX_STEP(0x94131) { bsetB(6, eaIndirect(A(0))); }
    VX_STEP(0x94133) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x94135) { if (dbcc(kF, D(7))) VX_JUMP(0x9412D); }
    VX_STEP(0x94137) { VX_JUMP(0x94123); }
    VX_STEP(0x94139) { movemLPostinc(sp(), d0d1d7a0a4()); }
    VX_STEP(0x9413B) { subWImm(5, var(kPathBudget)); }
    VX_STEP(0x9413D) { VX_RETURN; }
    VX_END;
}

}  // namespace game::navigation
