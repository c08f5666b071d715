// The activation counter: one destroyed activation target counted, the gates it reaches opened,
// the exits toward other levels credited to the player whose shot it was; and the first live
// activation target for the target-seeking shot.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/entities/entities.h"
#include "game/entities/entities_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::entities {

using namespace Sim68k;

// D0.w = the side to credit, negative for nobody. The exits openReachedGates opened just now
// toward other levels (its D4.w) go to the exit tally of player D0 AND 3.
void registerActivation(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CFC8) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x8CFCB) { subqW(1, var(kActivationsRemaining)); }
    VX_STEP(0x8CFCD) { addqW(1, var(kActivationsDone)); }
    VX_STEP(0x8CFCF) { VX_CALL(entry::kOpenReachedGates); }
    VX_STEP(0x8CFD1) { moveWEa(popW(), D(0)); }
    VX_STEP(0x8CFD3) { if (branchTaken(kMI)) VX_JUMP(0x8CFDF); }
    VX_STEP(0x8CFD5) { tstW(D(4)); }
    VX_STEP(0x8CFD7) { if (branchTaken(kEQ)) VX_JUMP(0x8CFDF); }
    VX_STEP(0x8CFD9) { andWImm(3, D(0)); }
    VX_STEP(0x8CFDB) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8CFDD) { addW(D(4).getWord(), eaIndexWord(A(5), kExitTallies, D(0).getLong())); }
    VX_STEP(0x8CFDF) { VX_CALL(entry::kUpdateGateDistance); }
    VX_STEP(0x8CFE1) { VX_RETURN; }
    VX_END;
}

// D0.w, D1.w := the position of the first active, not dying activation target of the enemy pool,
// or D0 = D1 = 0 when there is none.
void findActivationTarget(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CFF6) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x8CFF9) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8CFFB) { moveq(kEnemyPoolSize - 1u, D(7)); }
    VX_STEP(0x8CFFD) { tstW(eaDisp16(A(6), kEntityStateWord)); }
    VX_STEP(0x8CFFF) { if (branchTaken(kPL)) VX_JUMP(0x8D00F); }
    VX_STEP(0x8D001) { cmpBImm(kActivationTargetClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8D003) { if (branchTaken(kNE)) VX_JUMP(0x8D00F); }
    VX_STEP(0x8D005) { btstB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D007) { if (branchTaken(kNE)) VX_JUMP(0x8D00F); }
    VX_STEP(0x8D009) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x8D00B) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x8D00D) { VX_JUMP(0x8D017); }
    VX_STEP(0x8D00F) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8D011) { if (dbcc(kF, D(7))) VX_JUMP(0x8CFFD); }
    VX_STEP(0x8D013) { moveq(0, D(0)); }
    VX_STEP(0x8D015) { moveq(0, D(1)); }
    VX_STEP(0x8D017) { moveaL(popL(), A(6)); }
    VX_STEP(0x8D019) { VX_RETURN; }
    VX_END;
}

}  // namespace game::entities
