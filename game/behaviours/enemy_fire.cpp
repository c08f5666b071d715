// The enemy's decision to fire: a look along its rays for a player in line (only in the frames
// in which it rethinks), a turn toward that player, a quarter of the reload period as the delay
// after first spotting, and the shot when the weapon has reloaded.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/behaviours/shot_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;
using namespace shot_ops;

// D0.l = 1 fired, 0 in line but not fired, -1 no weapon, fire suppressed or nobody in line; the
// flags are the MOVEQ's. D2.w = the chase answer when a look was made and nothing was fired.
void enemyTryFire(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kEnemyTryFire;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { tstB(own(kEntityWeaponKind)); }
    VX_STEP(e + 3) { if (branchTaken(kEQ)) VX_JUMP(e + 79); }
    VX_STEP(e + 5) { tstW(var(kCeaseFireTimer)); }
    VX_STEP(e + 7) { if (branchTaken(kPL)) VX_JUMP(e + 79); }
    VX_STEP(e + 9) { tstW(var(kTimedObjectTimer)); }
    VX_STEP(e + 11) { if (branchTaken(kPL)) VX_JUMP(e + 79); }
    VX_STEP(e + 13) { subqW(1, own(kEntityReloadTimer)); }
    VX_STEP(e + 15) { if (branchTaken(kPL)) VX_JUMP(e + 19); }
    VX_STEP(e + 17) { clrW(own(kEntityReloadTimer)); }
    VX_STEP(e + 19) { tstW(own(kEntityRethinkTimer)); }
    VX_STEP(e + 21) { if (branchTaken(kEQ)) VX_JUMP(e + 29); }
    VX_STEP(e + 23) { btstB(kPlayerInLineBit, own(kEntityBehaviourFlags)); }
    VX_STEP(e + 25) { if (branchTaken(kEQ)) VX_JUMP(e + 79); }
    VX_STEP(e + 27) { VX_JUMP(e + 63); }
    VX_STEP(e + 29) { VX_CALL(entry::kChasePlayersDirection); }
    VX_STEP(e + 31) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(e + 33) { if (branchTaken(kEQ)) VX_JUMP(e + 57); }
    VX_STEP(e + 35) { andWImm(15, D(0)); }
    VX_STEP(e + 37) { moveW(D(0).getWord(), own(kEntityFacing)); }
    VX_STEP(e + 39) { bsetB(kPlayerInLineBit, own(kEntityBehaviourFlags)); }
    VX_STEP(e + 41) { if (branchTaken(kNE)) VX_JUMP(e + 63); }
    VX_STEP(e + 43) { cmpLImm(kSpottingFreeAnimTable, own(kEntityAnimTablePtr)); }
    VX_STEP(e + 45) { if (branchTaken(kEQ)) VX_JUMP(e + 63); }
    VX_STEP(e + 47) { moveWEa(own(kEntityReloadPeriod), D(0)); }
    VX_STEP(e + 49) { lsrW(2, D(0)); }
    VX_STEP(e + 51) { moveW(D(0).getWord(), own(kEntityReloadTimer)); }
    VX_STEP(e + 53) { moveq(0, D(0)); }
    VX_STEP(e + 55) { VX_RETURN; }
    VX_STEP(e + 57) { andBImm(0x77, own(kEntityBehaviourFlags)); }
    VX_STEP(e + 59) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(e + 61) { VX_RETURN; }
    VX_STEP(e + 63) { tstW(own(kEntityReloadTimer)); }
    VX_STEP(e + 65) { if (branchTaken(kEQ)) VX_JUMP(e + 71); }
    VX_STEP(e + 67) { moveq(0, D(0)); }
    VX_STEP(e + 69) { VX_RETURN; }
    VX_STEP(e + 71) { moveWEa(own(kEntityReloadPeriod), own(kEntityReloadTimer)); }
    VX_STEP(e + 73) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(e + 75) { moveq(1, D(0)); }
    VX_STEP(e + 77) { VX_RETURN; }
    VX_STEP(e + 79) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(e + 81) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
