// Special-power objects: the blast object that bursts into eight blast shots, the blast shots,
// the smart bomb that sounds for a while and then destroys the enemies, and the stationary
// special object that vanishes in an effect.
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

// Nine arc steps (frames 44-51), then eight blast shots where it lands.
void blastSpecialBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kBlastSpecialBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { subqB(1, own(kEntityArcHeight)); }
    VX_STEP(e + 3) { if (branchTaken(kPL)) VX_JUMP(e + 15); }
    VX_STEP(e + 5) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(e + 7) { moveW(D(0).getWord(), own(kEntityLayer)); }
    VX_STEP(e + 9) { VX_CALL(entry::kSpecialEightWayBlast); }
    VX_STEP(e + 11) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 13) { VX_JUMP(e + 27); }
    VX_STEP(e + 15) { VX_CALL(entry::kUpdateArcFlight); }
    VX_STEP(e + 17) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 19) { cmpWImm(52, own(kEntityFrame)); }
    VX_STEP(e + 21) { if (branchTaken(kNE)) VX_JUMP(e + 27); }
    VX_STEP(e + 23) { moveWImm(44, own(kEntityFrame)); }
    VX_STEP(e + 27) { subqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 29) { VX_RETURN; }
    VX_END;
}

// Waits (frames 71-76), takes its arc step (71-75), lands and flies 80 frames outward at speed
// 3 plus the drift (73-76). After landing the arcSpeed byte counts the flight frames. Each cycle
// wraps from its limit or above, so a frame left at 76 by the wait still comes back into the
// arc's and the flight's ranges.
void blastShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kBlastShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { tstB(own(kEntityArcHeight)); }
    VX_STEP(e + 3) { if (branchTaken(kMI)) VX_JUMP(e + 63); }
    VX_STEP(e + 5) { subqW(1, own(kEntityRethinkTimer)); }
    VX_STEP(e + 7) { if (branchTaken(kMI)) VX_JUMP(e + 21); }
    VX_STEP(e + 9) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 11) { cmpWImm(77, own(kEntityFrame)); }
    VX_STEP(e + 13) { if (branchTaken(kCS)) VX_JUMP(e + 17); }
    VX_STEP(e + 15) { moveWImm(71, own(kEntityFrame)); }
    VX_STEP(e + 17) { VX_RETURN; }
    VX_STEP(e + 21) { clrW(own(kEntityRethinkTimer)); }
    VX_STEP(e + 23) { subqB(1, own(kEntityArcHeight)); }
    VX_STEP(e + 25) { if (branchTaken(kMI)) VX_JUMP(e + 43); }
    VX_STEP(e + 27) { VX_CALL(entry::kUpdateArcFlight); }
    VX_STEP(e + 29) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 31) { cmpWImm(76, own(kEntityFrame)); }
    VX_STEP(e + 33) { if (branchTaken(kCS)) VX_JUMP(e + 37); }
    VX_STEP(e + 35) { moveWImm(71, own(kEntityFrame)); }
    VX_STEP(e + 37) { subqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 39) { VX_RETURN; }
    VX_STEP(e + 43) { clrB(own(kEntityArcSpeed)); }
    VX_STEP(e + 45) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(e + 47) { moveW(D(0).getWord(), own(kEntityLayer)); }
    VX_STEP(e + 49) { moveq(3, D(0)); }
    VX_STEP(e + 51) { moveWEa(own(kEntityFacing), D(1)); }
    VX_STEP(e + 53) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(e + 55) { moveW(D(0).getWord(), own(kEntityStepX)); }
    VX_STEP(e + 57) { moveW(D(1).getWord(), own(kEntityStepY)); }
    VX_STEP(e + 63) { moveWEa(own(kEntityStepX), D(0)); }
    VX_STEP(e + 65) { addWEa(own(kBlastDriftX), D(0)); }
    VX_STEP(e + 67) { addW(D(0).getWord(), own(kEntityX)); }
    VX_STEP(e + 69) { moveWEa(own(kEntityStepY), D(0)); }
    VX_STEP(e + 71) { addWEa(own(kBlastDriftY), D(0)); }
    VX_STEP(e + 73) { addW(D(0).getWord(), own(kEntityY)); }
    VX_STEP(e + 75) { addqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 77) { cmpBImm(80, own(kEntityArcSpeed)); }
    VX_STEP(e + 79) { if (branchTaken(kCS)) VX_JUMP(e + 85); }
    VX_STEP(e + 81) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 83) { VX_RETURN; }
    VX_STEP(e + 85) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 87) { cmpWImm(77, own(kEntityFrame)); }
    VX_STEP(e + 89) { if (branchTaken(kCS)) VX_JUMP(e + 93); }
    VX_STEP(e + 91) { moveWImm(73, own(kEntityFrame)); }
    VX_STEP(e + 93) { VX_RETURN; }
    VX_END;
}

// Thirteen arc steps (80-86), then on the ground (88-90) with its sound from the second ground
// frame; the twentieth ground frame detonates it, with kills and flash only when it was drawn.
void smartBombBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kSmartBombBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { tstB(own(kEntityArcHeight)); }
    VX_STEP(e + 3) { if (branchTaken(kMI)) VX_JUMP(e + 33); }
    VX_STEP(e + 5) { subqB(1, own(kEntityArcHeight)); }
    VX_STEP(e + 7) { if (branchTaken(kMI)) VX_JUMP(e + 23); }
    VX_STEP(e + 9) { VX_CALL(entry::kUpdateArcFlight); }
    VX_STEP(e + 11) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 13) { cmpWImm(87, own(kEntityFrame)); }
    VX_STEP(e + 15) { if (branchTaken(kNE)) VX_JUMP(e + 19); }
    VX_STEP(e + 17) { moveWImm(80, own(kEntityFrame)); }
    VX_STEP(e + 19) { subqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 21) { VX_RETURN; }
    VX_STEP(e + 23) { clrB(own(kEntityArcSpeed)); }
    VX_STEP(e + 25) { moveWImm(88, own(kEntityFrame)); }
    VX_STEP(e + 27) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(e + 29) { moveW(D(0).getWord(), own(kEntityLayer)); }
    VX_STEP(e + 33) { addqB(1, own(kEntityArcSpeed)); }
    VX_STEP(e + 35) { cmpBImm(20, own(kEntityArcSpeed)); }
    VX_STEP(e + 37) { if (branchTaken(kCC)) VX_JUMP(e + 59); }
    VX_STEP(e + 39) { cmpBImm(2, own(kEntityArcSpeed)); }
    VX_STEP(e + 41) { if (branchTaken(kNE)) VX_JUMP(e + 49); }
    VX_STEP(e + 43) { moveq(kSmartBombSound, D(1)); }
    VX_STEP(e + 45) { VX_CALL(entry::kPlaySound); }
    VX_STEP(e + 49) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 51) { cmpWImm(91, own(kEntityFrame)); }
    VX_STEP(e + 53) { if (branchTaken(kNE)) VX_JUMP(e + 57); }
    VX_STEP(e + 55) { moveWImm(88, own(kEntityFrame)); }
    VX_STEP(e + 57) { VX_RETURN; }
    VX_STEP(e + 59) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 61) { moveq(kSmartBombSound, D(1)); }
    VX_STEP(e + 63) { VX_CALL(entry::kStopSound); }
    VX_STEP(e + 65) { btstB(kShotDrawnBit, own(kEntityStateFlags)); }
    VX_STEP(e + 67) { if (branchTaken(kEQ)) VX_JUMP(e + 75); }
    VX_STEP(e + 69) { VX_CALL(entry::kSpawnEffectC); }
    VX_STEP(e + 71) { VX_CALL(entry::kDestroyAllEnemies); }
    VX_STEP(e + 73) { moveBImm(kFlashFrames, var(kScreenFlashTimer)); }
    VX_STEP(e + 75) { VX_RETURN; }
    VX_END;
}

// Lives its count + 1 frames, then vanishes in effect A.
void timedStationaryShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kTimedStationaryShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { subqW(1, own(kStationaryLife)); }
    VX_STEP(e + 3) { if (branchTaken(kMI)) VX_JUMP(e + 7); }
    VX_STEP(e + 5) { VX_RETURN; }
    VX_STEP(e + 7) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 9) { VX_CALL(entry::kSpawnEffectAAtHotspot); }
    VX_STEP(e + 11) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
