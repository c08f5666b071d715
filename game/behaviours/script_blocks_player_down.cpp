// The player-down script block: the level reached is recorded, then the player waits for a
// respawn, is revived on the spot in the final battle, asks for the respawn camera, is out, ends
// the game, or leaves the level with the other player; the computer partner has its own road.
//
// Script blocks follow one convention: entered by the script's inline-code command with A6 = the
// entity and A0 = the command word, they return in A0 the script word to go on with.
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

namespace {
inline constexpr uint32_t kGoOnWaiting = 0x9FFC4;
inline constexpr uint32_t kGoOnRespawn = 0x9FFD2;
inline constexpr uint32_t kGoOnPartner = 0xA003A;
}  // namespace

// A6 = the player who went down, A4 = the other player through the whole block.
void playerDownScript(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kPlayerDownScript;
    constexpr uint32_t cam = entry::kPlayerDownCameraRequest;
    constexpr uint32_t p = entry::kPlayerDownPartner;
    constexpr uint32_t f = entry::kFinalBattleRespawnInPlace;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { clrW(own(kEntityFrame)); }
    VX_STEP(e + 3) { clrB(own(kEntityEnergy)); }
    VX_STEP(e + 5) { cmpaLImm(kPlayer1Record, A(6)); }
    VX_STEP(e + 7) { if (branchTaken(kNE)) VX_JUMP(e + 15); }
    VX_STEP(e + 9) { lea(var(kPlayer2Entity), A(4)); }
    VX_STEP(e + 11) { lea(var(kPlayerLevelReached), A(1)); }
    VX_STEP(e + 13) { VX_JUMP(e + 19); }
    VX_STEP(e + 15) { lea(var(kPlayer1Entity), A(4)); }
    VX_STEP(e + 17) { lea(var(kPlayerLevelReached + 2), A(1)); }
    VX_STEP(e + 19) { moveWEa(var(kLoadedLevel), eaIndirect(A(1))); }
    VX_STEP(e + 21) { VX_CALL(entry::kMarkAllTilesDirty); }
    VX_STEP(e + 23) { btstB(kPartnerBit, own(kEntityBehaviourFlags)); }
    VX_STEP(e + 25) { if (branchTaken(kNE)) VX_JUMP(p); }
    VX_STEP(e + 27) { moveq(0, D(0)); }
    VX_STEP(e + 29) { moveBEa(own(kEntitySide), D(0)); }
    VX_STEP(e + 31) { andWImm(3, D(0)); }
    VX_STEP(e + 33) { addW(D(0).getWord(), D(0)); }
    VX_STEP(e + 35) { lea(var(kPlayerLivesP1), A(1)); }
    VX_STEP(e + 37) { addaWEa(D(0), A(1)); }
    VX_STEP(e + 39) { cmpBImm(1, eaIndirect(A(1))); }
    VX_STEP(e + 41) { if (branchTaken(kNE)) VX_JUMP(e + 81); }
    // The last life is lost: out.
    VX_STEP(e + 43) { clrB(eaIndirect(A(1))); }
    VX_STEP(e + 45) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 47) { orBImm(0x23, own(kEntityRefreshFlags)); }
    VX_STEP(e + 49) { tstB(other(kEntityStateFlags)); }
    VX_STEP(e + 51) { if (branchTaken(kPL)) VX_JUMP(e + 61); }
    VX_STEP(e + 53) { btstB(kPartnerBit, other(kEntityBehaviourFlags)); }
    VX_STEP(e + 55) { if (branchTaken(kEQ)) VX_JUMP(e + 77); }
    VX_STEP(e + 57) { VX_JUMP(e + 75); }
    VX_STEP(e + 61) { btstB(kLeftLevelBit, other(kEntityStateFlags)); }
    VX_STEP(e + 63) { if (branchTaken(kNE)) VX_JUMP(e + 77); }
    VX_STEP(e + 65) { btstB(kPartnerBit, other(kEntityBehaviourFlags)); }
    VX_STEP(e + 67) { if (branchTaken(kNE)) VX_JUMP(e + 75); }
    VX_STEP(e + 69) { btstB(kAwaitingRespawnBit, other(kEntityDrawFlags)); }
    VX_STEP(e + 71) { if (branchTaken(kNE)) VX_JUMP(cam); }
    VX_STEP(e + 75) { moveBImm(kGameOver, var(kLevelState)); }
    VX_STEP(e + 77) { lea(eaAbsLong(kGoOnWaiting), A(0)); }
    VX_STEP(e + 79) { VX_RETURN; }
    // A life is left: awaiting a respawn.
    VX_STEP(e + 81) { bsetB(kAwaitingRespawnBit, own(kEntityDrawFlags)); }
    VX_STEP(e + 83) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 85) { orBImm(0x23, own(kEntityRefreshFlags)); }
    VX_STEP(e + 87) { btstB(kLeftLevelBit, other(kEntityStateFlags)); }
    VX_STEP(e + 89) { if (branchTaken(kEQ)) VX_JUMP(e + 97); }
    VX_STEP(e + 91) { bsetB(kLeftLevelBit, own(kEntityStateFlags)); }
    VX_STEP(e + 93) { addqB(1, var(kLevelState)); }
    VX_STEP(e + 95) { VX_JUMP(e + 77); }
    VX_STEP(e + 97) { btstB(kPartnerBit, other(kEntityBehaviourFlags)); }
    VX_STEP(e + 99) { if (branchTaken(kEQ)) VX_JUMP(e + 125); }
    VX_STEP(e + 101) { tstB(other(kEntityStateFlags)); }
    VX_STEP(e + 103) { if (branchTaken(kPL)) VX_JUMP(e + 125); }
    // The active partner leaves a dissolving copy of itself and stays in play.
    VX_STEP(e + 105) { exg(A(6), A(4)); }
    VX_STEP(e + 107) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(e + 109) { VX_CALL(entry::kReplaceWithDitheredCopy); }
    VX_STEP(e + 111) { bsetB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 113) { moveaL(popL(), A(4)); }
    VX_STEP(e + 115) { exg(A(6), A(4)); }
    VX_STEP(e + 117) { VX_CALL(f); }
    VX_STEP(e + 119) { tstW(D(0)); }
    VX_STEP(e + 121) { if (branchTaken(kMI)) VX_JUMP(e + 139); }
    VX_STEP(e + 123) { VX_JUMP(cam); }
    VX_STEP(e + 125) { VX_CALL(f); }
    VX_STEP(e + 127) { tstW(D(0)); }
    VX_STEP(e + 129) { if (branchTaken(kMI)) VX_JUMP(e + 139); }
    VX_STEP(e + 131) { tstB(other(kEntityStateFlags)); }
    VX_STEP(e + 133) { if (branchTaken(kMI)) VX_JUMP(e + 77); }
    VX_STEP(e + 135) { VX_JUMP(cam); }
    VX_STEP(e + 139) { lea(eaAbsLong(kGoOnRespawn), A(0)); }
    VX_STEP(e + 141) { VX_RETURN; }

    // The respawn camera is asked for.
    VX_STEP(cam) { moveWImm(kRespawnCameraDelay, var(kRespawnCameraRequest)); }
    VX_STEP(cam + 3) { lea(eaAbsLong(kGoOnRespawn), A(0)); }
    VX_STEP(cam + 5) { VX_RETURN; }

    // The computer partner: both players' specials go back to their level-start state.
    VX_STEP(p) { moveWEa(var(kLevelStartSpecials), var(kPlayer1Profile + kProfileSelectedSpecial)); }
    VX_STEP(p + 3) { moveWEa(var(kLevelStartSpecials + 2), var(kPlayer2Profile + kProfileSelectedSpecial)); }
    VX_STEP(p + 5) { moveLEa(var(kPlayer1Profile + kProfileSpecialSlots), var(kSpecialSlotsP1)); }
    VX_STEP(p + 7) { moveLEa(var(kPlayer2Profile + kProfileSpecialSlots), var(kSpecialSlotsP2)); }
    VX_STEP(p + 9) { bsetB(kAwaitingRespawnBit, own(kEntityDrawFlags)); }
    VX_STEP(p + 11) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(p + 13) { orBImm(0x2B, own(kEntityRefreshFlags)); }
    VX_STEP(p + 15) { orBImm(0x08, var(kPlayer1Entity + kEntityRefreshFlags)); }
    VX_STEP(p + 17) { cmpBImm(1, var(kPlayerLivesP2)); }
    VX_STEP(p + 19) { if (branchTaken(kNE)) VX_JUMP(p + 27); }
    VX_STEP(p + 21) { clrB(var(kPlayerLivesP2)); }
    VX_STEP(p + 23) { bclrB(kAwaitingRespawnBit, own(kEntityDrawFlags)); }
    VX_STEP(p + 25) { VX_JUMP(p + 35); }
    VX_STEP(p + 27) { btstB(kLeftLevelBit, other(kEntityStateFlags)); }
    VX_STEP(p + 29) { if (branchTaken(kEQ)) VX_JUMP(p + 35); }
    VX_STEP(p + 31) { bsetB(kLeftLevelBit, own(kEntityStateFlags)); }
    VX_STEP(p + 33) { addqB(1, var(kLevelState)); }
    VX_STEP(p + 35) { VX_CALL(f); }
    VX_STEP(p + 37) { lea(eaAbsLong(kGoOnPartner), A(0)); }
    VX_STEP(p + 39) { VX_RETURN; }

    // finalBattleRespawnInPlace: in the final battle a player awaiting a respawn is revived where
    // it fell, frozen and dithered. D0 = -1 when revived, else 0; A4 is kept.
    VX_STEP(f) { moveq(0, D(0)); }
    VX_STEP(f + 3) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(f + 5) { if (branchTaken(kEQ)) VX_JUMP(entry::kFinalBattleRespawnReturn); }
    VX_STEP(f + 7) { btstB(kAwaitingRespawnBit, own(kEntityDrawFlags)); }
    VX_STEP(f + 9) { if (branchTaken(kEQ)) VX_JUMP(entry::kFinalBattleRespawnReturn); }
    VX_STEP(f + 11) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(f + 13) { moveW(own(kEntityX).getWord(), pushW()); }
    VX_STEP(f + 15) { moveW(own(kEntityY).getWord(), pushW()); }
    VX_STEP(f + 17) { VX_CALL(entry::kRespawnPlayer); }
    VX_STEP(f + 19) { moveWEa(popW(), D(1)); }
    VX_STEP(f + 21) { moveW(D(1).getWord(), own(kEntityY)); }
    VX_STEP(f + 23) { moveW(D(1).getWord(), own(kEntityPrevY)); }
    VX_STEP(f + 25) { moveWEa(popW(), D(1)); }
    VX_STEP(f + 27) { moveW(D(1).getWord(), own(kEntityX)); }
    VX_STEP(f + 29) { moveW(D(1).getWord(), own(kEntityPrevX)); }
    VX_STEP(f + 31) { VX_CALL(entry::kStartDitherFreeze); }
    VX_STEP(f + 33) { moveaL(popL(), A(4)); }
    VX_STEP(f + 35) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(entry::kFinalBattleRespawnReturn) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
