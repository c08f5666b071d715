// The target-seeking shot: it heads for the first activation target of the level in diagonal
// steps of 8 and strikes it again every frame, flashing the screen; while there is no target it
// stays a step ahead of the player who released it.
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

// A target point of (0, 0) is no target: it is looked up again, and this frame the shot aims at
// the point one facing step ahead of its player (the player is put back where it was).
void targetSeekingShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kTargetSeekingShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveWEa(own(kSeekerTargetX), D(0)); }
    VX_STEP(e + 3) { moveWEa(own(kSeekerTargetY), D(1)); }
    VX_STEP(e + 5) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(e + 7) { orW(D(1).getWord(), D(2)); }
    VX_STEP(e + 9) { if (branchTaken(kNE)) VX_JUMP(e + 37); }
    VX_STEP(e + 11) { VX_CALL(entry::kFindActivationTarget); }
    VX_STEP(e + 13) { moveW(D(0).getWord(), own(kSeekerTargetX)); }
    VX_STEP(e + 15) { moveW(D(1).getWord(), own(kSeekerTargetY)); }
    VX_STEP(e + 17) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(e + 19) { moveaL(own(kSeekerOwner), A(6)); }
    VX_STEP(e + 21) { moveW(own(kEntityX).getWord(), pushW()); }
    VX_STEP(e + 23) { moveW(own(kEntityY).getWord(), pushW()); }
    VX_STEP(e + 25) { VX_CALL(entry::kStepAlongFacing); }
    VX_STEP(e + 27) { moveWEa(own(kEntityX), D(0)); }
    VX_STEP(e + 29) { moveWEa(own(kEntityY), D(1)); }
    VX_STEP(e + 31) { moveWEa(popW(), own(kEntityY)); }
    VX_STEP(e + 33) { moveWEa(popW(), own(kEntityX)); }
    VX_STEP(e + 35) { moveaL(popL(), A(6)); }
    VX_STEP(e + 37) { moveBImm(kSeekerDamage, own(kEntityEnergy)); }
    VX_STEP(e + 39) { bsetB(kKeepsShotOnHitBit, own(kEntityBehaviourFlags)); }
    VX_STEP(e + 41) { moveq(8, D(2)); }
    VX_STEP(e + 43) { subWEa(own(kEntityX), D(0)); }
    VX_STEP(e + 45) { if (branchTaken(kPL)) VX_JUMP(e + 49); }
    VX_STEP(e + 47) { moveq(0xFFFFFFF8u, D(2)); }
    VX_STEP(e + 49) { moveW(D(2).getWord(), own(kEntityStepX)); }
    VX_STEP(e + 51) { addW(D(2).getWord(), own(kEntityX)); }
    VX_STEP(e + 53) { moveq(8, D(3)); }
    VX_STEP(e + 55) { subWEa(own(kEntityY), D(1)); }
    VX_STEP(e + 57) { if (branchTaken(kPL)) VX_JUMP(e + 61); }
    VX_STEP(e + 59) { moveq(0xFFFFFFF8u, D(3)); }
    VX_STEP(e + 61) { moveW(D(3).getWord(), own(kEntityStepY)); }
    VX_STEP(e + 63) { addW(D(3).getWord(), own(kEntityY)); }
    VX_STEP(e + 65) { VX_CALL(entry::kStepToDirectionBits); }
    VX_STEP(e + 67) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(e + 69) { addWImm(kSeekerFrameBase, D(0)); }
    VX_STEP(e + 71) { moveW(D(0).getWord(), own(kEntityFrame)); }
    VX_STEP(e + 73) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(e + 75) { moveW(D(0).getWord(), own(kEntityLayer)); }
    VX_STEP(e + 77) { tstL(own(kEntityLinkedEntity)); }
    VX_STEP(e + 79) { if (branchTaken(kEQ)) VX_JUMP(e + 85); }
    VX_STEP(e + 81) { clrL(own(kEntityLinkedEntity)); }
    VX_STEP(e + 83) { moveBImm(kFlashFrames, var(kScreenFlashTimer)); }
    VX_STEP(e + 85) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
