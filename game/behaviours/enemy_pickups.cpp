// The life of a dropped treasure pickup: its eight-frame animation while its lifetime runs, the
// vanishing frames when it runs out, and the collection frames after a player has taken it.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;

// One frame further each call, cycling base .. base + 7; when the lifetime runs out the pickup
// can no longer be taken and shows 0x89 to 0x8e, then frees its record.
void pickupLifetimeBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96C46) { subqW(1, eaDisp16(A(6), kEntityRange)); }
    VX_STEP(0x96C49) { if (branchTaken(kMI)) VX_JUMP(0x96C59); }
    VX_STEP(0x96C4B) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96C4D) { moveWEa(eaDisp16(A(6), kEntityBaseFrame), D(0)); }
    VX_STEP(0x96C4F) { addqW(7, D(0)); }
    VX_STEP(0x96C51) { cmpWEa(eaDisp16(A(6), kEntityFrame), D(0)); }
    VX_STEP(0x96C53) { if (branchTaken(kCC)) VX_JUMP(0x96C57); }
    VX_STEP(0x96C55) { moveWEa(eaDisp16(A(6), kEntityBaseFrame), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96C57) { VX_RETURN; }
    VX_STEP(0x96C59) { bsetB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x96C5B) { if (branchTaken(kEQ)) VX_JUMP(0x96C61); }
    VX_STEP(0x96C5D) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x96C5F) { VX_RETURN; }
    VX_STEP(0x96C61) { clrB(eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x96C63) { moveWImm(0x88, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96C65) { moveWImm(0x8E, eaDisp16(A(6), kEntityBaseFrame)); }
    VX_STEP(0x96C67) { moveWImm(6, eaDisp16(A(6), kEntityRange)); }
    VX_STEP(0x96C69) { VX_JUMP(0x96C46); }
    VX_END;
}

// Collected: the vanishing frames downward from 0x8e, then the record is freed.
void pickupCollectedBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96C96) { subqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96C99) { moveLImm(0x87, D(0)); }
    VX_STEP(0x96C9B) { cmpWEa(eaDisp16(A(6), kEntityFrame), D(0)); }
    VX_STEP(0x96C9D) { if (branchTaken(kCS)) VX_JUMP(0x96CA1); }
    VX_STEP(0x96C9F) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x96CA1) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
