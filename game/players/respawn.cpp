// Bringing a downed player back: a life taken unless one was taken already for this death, the
// host told of the death, the energy refilled (with a spell of protection), the player placed on
// the respawn point and started again in animation 0.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/players/players.h"
#include "game/players/players_ops.h"
#include "game/players/players_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::players {

using namespace Sim68k;

// A record that is not pending is left alone, so callers may call this for both players; a
// pending player without lives only loses the pending bit.
void respawnPlayer(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9510A) { bclrB(kDownBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x9510D) { if (branchTaken(kNE)) VX_JUMP(0x95111); }
    VX_STEP(0x9510F) { VX_RETURN; }
    VX_STEP(0x95111) { orBImm(kDownPanelParts, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x95113) { moveq(0, D(3)); }
    VX_STEP(0x95115) { moveBEa(eaDisp16(A(6), kEntitySide), D(3)); }
    VX_STEP(0x95117) { andWImm(3, D(3)); }
    VX_STEP(0x95119) { addW(D(3).getWord(), D(3)); }
    VX_STEP(0x9511B) { tstB(eaIndexWord(A(5), kPlayerLives + 1, D(3).getLong())); }
    VX_STEP(0x9511D) { if (branchTaken(kNE)) VX_JUMP(0x95121); }
    VX_STEP(0x9511F) { VX_RETURN; }
    VX_STEP(0x95121) { bsetB(7, eaIndexWord(A(5), kPlayerLives, D(3).getLong())); }
    VX_STEP(0x95123) { bclrB(kFreezeBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x95125) { if (branchTaken(kNE)) VX_JUMP(0x95131); }
    VX_STEP(0x95127) { subqB(1, eaIndexWord(A(5), kPlayerLives + 1, D(3).getLong())); }
    PLAYERS_HOST_SERVICE(0x95129, kSvcCountDeath)
    VX_STEP(0x95131) { moveBImm(kRevivedPanelParts, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x95133) { bclrB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x95135) { bclrB(kDrawableBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x95137) { bsetB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x95139) { bsetB(kRunBehaviourBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x9513B) { clrW(eaDisp16(A(6), kEntityRequestedDir)); }
    VX_STEP(0x9513D) { moveWImm(1, eaDisp16(A(6), kEntityFacing)); }
    // Empty energy is refilled from the profile, and a player gets the protection.
    VX_STEP(0x9513F) { tstB(eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x95141) { if (branchTaken(kNE)) VX_JUMP(0x9515F); }
    VX_STEP(0x95143) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x95145) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x95147) { btstB(0, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x95149) { if (branchTaken(kEQ)) VX_JUMP(0x9514D); }
    VX_STEP(0x9514B) { lea(var(kPlayer2Profile), A(4)); }
    VX_STEP(0x9514D) { tstB(eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x9514F) { if (branchTaken(kPL)) VX_JUMP(0x9515B); }
    VX_STEP(0x95151) { moveWEa(var(kRespawnInvulnerabilityDuration), D(0)); }
    VX_STEP(0x95153) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x95155) { if (branchTaken(kNE)) VX_JUMP(0x95159); }
    VX_STEP(0x95157) { lsrW(2, D(0)); }
    VX_STEP(0x95159) { moveW(D(0).getWord(), var(kRespawnInvulnerabilityTimer)); }
    VX_STEP(0x9515B) { moveBEa(eaDisp16(A(4), kProfileFullEnergy), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x9515D) { moveaL(popL(), A(4)); }
    // The hotspot on the respawn point, the level under it, animation 0.
    VX_STEP(0x9515F) { moveWEa(var(kRespawnPointX), D(0)); }
    VX_STEP(0x95161) { moveWEa(var(kRespawnPointY), D(1)); }
    VX_STEP(0x95163) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(4)); }
    VX_STEP(0x95165) { VX_CALL(entry::kSubtractHotspotOffset); }
    VX_STEP(0x95167) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x95169) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityPrevX)); }
    VX_STEP(0x9516B) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x9516D) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x9516F) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x95171) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x95173) { moveaL(popL(), A(4)); }
    VX_STEP(0x95175) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x95177) { moveq(0, D(0)); }
    PLAYERS_SET_ANIMATION(0x95179)
    VX_STEP(0x95191) { VX_RETURN; }
    VX_END;
}

}  // namespace game::players
