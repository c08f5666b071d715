// Specials that last a while or act once on a player: the freeze, cease-fire and shield timers
// with their ticks and countdown sounds, the timed decoy object, the stationary special, the
// target seeker and the heal.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/routine_ops.h"
#include "game/weapons/weapons.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::weapons {

using namespace Sim68k;

namespace {

RegisterList a4AndA6() { return RegisterList(makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6)))); }

}  // namespace

// A6 = the owner. A piercing shot that flies to the first live activation target, or ahead of
// its owner while there is none (the point 0, 0). D2 and D3 go on as the caller left them.
void spawnTargetSeeker(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90EF8) { moveq(4, D(0)); }
    VX_STEP(0x90EFB) { moveq(120, D(1)); }
    VX_STEP(0x90EFD) { lea(var(kSpriteSlot1), A(1)); }
    VX_STEP(0x90EFF) { moveaLImm(0, A(2)); }
    VX_STEP(0x90F01) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x90F03) { if (branchTaken(kMI)) VX_JUMP(0x90F1B); }
    VX_STEP(0x90F05) { moveL(A(6).getLong(), eaDisp16(A(4), kEntityMuzzleOffsets)); }
    VX_STEP(0x90F07) { addWImm(52, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x90F09) { moveWImm(4, eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x90F0B) { moveBImm(kBlastShotFlags, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x90F0D) { moveLImm(entry::kTargetSeekingShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x90F0F) { VX_CALL(entry::kFindActivationTarget); }
    VX_STEP(0x90F11) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityReloadPeriod)); }
    VX_STEP(0x90F13) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityReloadTimer)); }
    VX_STEP(0x90F1B) { VX_RETURN; }
    VX_END;
}

// A6 = the player: a third of the energy cap back, never above the cap. The sum is a byte.
void healPlayerByThird(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90F36) { movemLPredec(a4AndA6(), sp()); }
    VX_STEP(0x90F39) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x90F3B) { btstB(0, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x90F3D) { if (branchTaken(kEQ)) VX_JUMP(0x90F41); }
    VX_STEP(0x90F3F) { lea(var(kPlayer2Profile), A(4)); }
    VX_STEP(0x90F41) { bsetB(kRefreshEnergyBit, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x90F43) { moveq(0, D(0)); }
    VX_STEP(0x90F45) { moveBEa(eaDisp16(A(4), kProfileMaxEnergy + 1), D(0)); }
    VX_STEP(0x90F47) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(0x90F49) { divuW(3, D(1)); }
    VX_STEP(0x90F4B) { addB(D(1).getByte(), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x90F4D) { cmpBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(0x90F4F) { if (branchTaken(kCC)) VX_JUMP(0x90F53); }
    VX_STEP(0x90F51) { moveB(D(0).getByte(), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x90F53) { movemLPostinc(sp(), a4AndA6()); }
    VX_STEP(0x90F55) { VX_RETURN; }
    VX_END;
}

// Adding one duration to a timer: from off (-1) it runs for the duration less one frame.
#define VX_EXTEND_TIMER(b, timer, duration)                                   \
    VX_BEGIN(entryAddress);                                                   \
    VX_STEP(b) { moveWEa(var(duration), D(0)); }                              \
    VX_STEP((b) + 3) { addW(D(0).getWord(), var(timer)); }                   \
    VX_STEP((b) + 5) { VX_RETURN; }                                           \
    VX_END

// One frame of a timer that only counts: the countdown sound hears the value before the step.
#define VX_TICK_TIMER(b, timer)                                               \
    VX_BEGIN(entryAddress);                                                   \
    VX_STEP(b) { moveWEa(var(timer), D(0)); }                                 \
    VX_STEP((b) + 3) { if (branchTaken(kMI)) VX_JUMP((b) + 9); }              \
    VX_STEP((b) + 5) { subqW(1, var(timer)); }                                \
    VX_STEP((b) + 7) { VX_CALL(entry::kTimerCountdownSound); }                \
    VX_STEP((b) + 9) { VX_RETURN; }                                           \
    VX_END

void extendFreezeTimer(uint32_t entryAddress) { VX_EXTEND_TIMER(0x90F7A, kFreezeTimer, kFreezeDuration); }
void tickFreezeTimer(uint32_t entryAddress) { VX_TICK_TIMER(0x90F84, kFreezeTimer); }
void extendCeaseFireTimer(uint32_t entryAddress) {
    VX_EXTEND_TIMER(0x90F96, kCeaseFireTimer, kCeaseFireDuration);
}
void tickCeaseFireTimer(uint32_t entryAddress) { VX_TICK_TIMER(0x90FA0, kCeaseFireTimer); }
void extendInvulnerabilityTimer(uint32_t entryAddress) {
    VX_EXTEND_TIMER(0x90FB2, kInvulnerabilityTimer, kInvulnerabilityDuration);
}

#undef VX_EXTEND_TIMER
#undef VX_TICK_TIMER

// The shield: both players' icons blink while it runs and are redrawn when it ends, active or not;
// the protection after a respawn counts down here too, silently.
void tickInvulnerabilityTimer(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90FBC) { moveWEa(var(kInvulnerabilityTimer), D(0)); }
    VX_STEP(0x90FBF) { if (branchTaken(kMI)) VX_JUMP(0x90FE1); }
    VX_STEP(0x90FC1) { lea(var(kPlayer1Entity), A(0)); }
    VX_STEP(0x90FC3) { lea(var(kPlayer2Entity), A(1)); }
    VX_STEP(0x90FC5) { orBImm(0x18, eaDisp16(A(0), kEntityRefreshFlags)); }
    VX_STEP(0x90FC7) { orBImm(0x18, eaDisp16(A(1), kEntityRefreshFlags)); }
    VX_STEP(0x90FC9) { VX_CALL(entry::kTimerCountdownSound); }
    VX_STEP(0x90FCB) { subqW(1, var(kInvulnerabilityTimer)); }
    VX_STEP(0x90FCD) { if (branchTaken(kPL)) VX_JUMP(0x90FE1); }
    VX_STEP(0x90FCF) { orBImm(0x09, eaDisp16(A(0), kEntityRefreshFlags)); }
    VX_STEP(0x90FD1) { bclrB(kRefreshBlinkBit, eaDisp16(A(0), kEntityRefreshFlags)); }
    VX_STEP(0x90FD3) { orBImm(0x09, eaDisp16(A(1), kEntityRefreshFlags)); }
    VX_STEP(0x90FD5) { bclrB(kRefreshBlinkBit, eaDisp16(A(1), kEntityRefreshFlags)); }
    VX_STEP(0x90FE1) { tstW(var(kRespawnInvulnerabilityTimer)); }
    VX_STEP(0x90FE3) { if (branchTaken(kMI)) VX_JUMP(0x90FE7); }
    VX_STEP(0x90FE5) { subqW(1, var(kRespawnInvulnerabilityTimer)); }
    VX_STEP(0x90FE7) { VX_RETURN; }
    VX_END;
}

// A6 = the user. The decoy object near the user that draws the enemies and holds their fire; a
// second use while it stands only lengthens its time. A full effect pool is not tested: the
// writes then land on the null record, which the allocators clear again.
void startTimedObject(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9100A) { tstW(var(kTimedObjectTimer)); }
    VX_STEP(0x9100D) { if (branchTaken(kMI)) VX_JUMP(0x91015); }
    VX_STEP(0x9100F) { moveWEa(var(kTimedObjectDuration), D(0)); }
    VX_STEP(0x91011) { addW(D(0).getWord(), var(kTimedObjectTimer)); }
    VX_STEP(0x91013) { VX_RETURN; }
    VX_STEP(0x91015) { moveWEa(var(kTimedObjectDuration), var(kTimedObjectTimer)); }
    VX_STEP(0x91017) { tstL(var(kTimedObjectPtr)); }
    VX_STEP(0x91019) { if (branchTaken(kMI)) VX_JUMP(0x9101F); }
    VX_STEP(0x9101B) { moveaL(var(kTimedObjectPtr), A(0)); }
    VX_STEP(0x9101D) { clrB(eaDisp16(A(0), kEntityStateFlags)); }
    VX_STEP(0x9101F) { moveaL(var(kSpriteSlot1), A(0)); }
    VX_STEP(0x91021) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x91023) { addqW(8, D(0)); }
    VX_STEP(0x91025) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x91027) { addqW(8, D(1)); }
    VX_STEP(0x91029) { moveLImm(kTimedObjectScript, D(2)); }
    VX_STEP(0x9102B) { moveq(0, D(3)); }
    VX_STEP(0x9102D) { moveLEa(var(kSpriteSlot1Rest), D(4)); }
    VX_STEP(0x9102F) { moveq(40, D(6)); }
    VX_STEP(0x91031) { VX_CALL(entry::kSpawnEffect); }
    VX_STEP(0x91033) { clrW(eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x91035) { bsetB(6, eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x91037) { moveL(A(4).getLong(), var(kTimedObjectPtr)); }
    VX_STEP(0x91039) { VX_RETURN; }
    VX_END;
}

// When the decoy's time is up it vanishes in effect C.
void tickTimedObject(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91060) { moveWEa(var(kTimedObjectTimer), D(0)); }
    VX_STEP(0x91063) { if (branchTaken(kMI)) VX_JUMP(0x9107D); }
    VX_STEP(0x91065) { VX_CALL(entry::kTimerCountdownSound); }
    VX_STEP(0x91067) { subqW(1, var(kTimedObjectTimer)); }
    VX_STEP(0x91069) { if (branchTaken(kPL)) VX_JUMP(0x9107D); }
    VX_STEP(0x9106B) { tstL(var(kTimedObjectPtr)); }
    VX_STEP(0x9106D) { if (branchTaken(kMI)) VX_JUMP(0x9107D); }
    VX_STEP(0x9106F) { moveaL(var(kTimedObjectPtr), A(6)); }
    VX_STEP(0x91071) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x91073) { moveLImm(0xFFFFFFFFu, var(kTimedObjectPtr)); }
    VX_STEP(0x91075) { VX_CALL(entry::kSpawnEffectC); }
    VX_STEP(0x9107D) { VX_RETURN; }
    VX_END;
}

// A6 = the owner. A motionless shot that lives for the tuned lifetime; its first hit ends it.
void spawnStationarySpecial(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91090) { moveq(0, D(0)); }
    VX_STEP(0x91093) { moveq(60, D(1)); }
    VX_STEP(0x91095) { lea(var(kSpriteSlot1), A(1)); }
    VX_STEP(0x91097) { moveaLImm(kStationarySpecialScript, A(2)); }
    VX_STEP(0x91099) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x9109B) { if (branchTaken(kMI)) VX_JUMP(0x910A5); }
    VX_STEP(0x9109D) { moveLImm(entry::kTimedStationaryShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x9109F) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x910A1) { moveWEa(var(kStaticSpecialLifetime), eaDisp16(A(4), kEntityRouteNumber)); }
    VX_STEP(0x910A3) { bsetB(6, eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x910A5) { VX_RETURN; }
    VX_END;
}

// D0 = a timer's value before this frame's step: the sounds of the last five 25-frame marks.
void timerCountdownSound(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x911A4) { andLImm(0xFFFF, D(0)); }
    VX_STEP(0x911A7) { divuW(25, D(0)); }
    VX_STEP(0x911A9) { swap(D(0)); }
    VX_STEP(0x911AB) { tstW(D(0)); }
    VX_STEP(0x911AD) { if (branchTaken(kNE)) VX_JUMP(0x911C1); }
    VX_STEP(0x911AF) { swap(D(0)); }
    VX_STEP(0x911B1) { tstW(D(0)); }
    VX_STEP(0x911B3) { if (branchTaken(kEQ)) VX_JUMP(0x911C1); }
    VX_STEP(0x911B5) { cmpWImm(6, D(0)); }
    VX_STEP(0x911B7) { if (branchTaken(kCC)) VX_JUMP(0x911C1); }
    VX_STEP(0x911B9) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x911BB) { moveWEa(eaPcIndex(D(0).getWord(), kCountdownSoundTable), D(1)); }
    VX_STEP(0x911BD) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x911C1) { VX_RETURN; }
    VX_END;
}

}  // namespace game::weapons
