// Single-shot fire routines that differ only in sprite slot, speed, behaviour, frame, pierce
// flag and colour; the unchecked emitter; the two routines that put a shot-class object on its
// owner for enemy and boss behaviours; the eight-way re-fire at a set power; and the start of
// the animation that belongs to a facing.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/routine_ops.h"
#include "game/weapons/weapons.h"
#include "game/weapons/weapons_ops.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::weapons {

using namespace Sim68k;

// A shot of the slot at A5 + `slot` at two thirds of the speed, with `behaviour` running
// (flags exactly 1). Steps at pc, pc + 3 to pc + 13; a full pool goes to the return at pc + 33.
#define WEAPONS_SINGLE_SHOT_HEAD(pc, slot, behaviour)                                         \
    WEAPONS_SPAWN_SLOWED(pc, slot, 0)                                                         \
    VX_STEP((pc) + 9) { if (branchTaken(kMI)) VX_JUMP((pc) + 33); }                           \
    VX_STEP((pc) + 11) { moveLImm((behaviour), eaDisp16(A(4), kEntityBehaviourPtr)); }        \
    VX_STEP((pc) + 13) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }

// The frame the shot starts with, and where its behaviour's frame cycle starts.
#define WEAPONS_CYCLE_FROM(pc, frame)                                                         \
    VX_STEP(pc) { moveWImm((frame), eaDisp16(A(4), kEntityFrame)); }                          \
    VX_STEP((pc) + 2) { moveWImm((frame), eaDisp16(A(4), kEntityCycleStartFrame)); }

#define WEAPONS_TINT(pc) \
    VX_STEP(pc) { moveBEa(var(kShooterColour), eaDisp16(A(4), kEntityColour)); }

// Starts the entity's animation for its facing, even when it is already running. D0 comes back
// as the animation number; A0 and D1 are kept.
void playAnimationForFacing(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8FEF4) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x8FEF7) { VX_CALL(entry::kDirectionToAnimNumberB); }
    VX_STEP(0x8FEF9) { if (branchTaken(kPL)) VX_JUMP(0x8FEFD); }
    VX_STEP(0x8FEFB) { VX_RETURN; }
    VX_STEP(0x8FEFD) { movemLPredec(d0D1AndA0(), sp()); }
    VX_STEP(0x8FEFF) { moveLEa(eaDisp16(A(6), kEntityAnimTablePtr), D(1)); }
    VX_STEP(0x8FF01) { if (branchTaken(kEQ)) VX_JUMP(0x8FF11); }
    VX_STEP(0x8FF03) { moveaL(D(1), A(0)); }
    VX_STEP(0x8FF05) { moveWEa(eaDisp16(A(6), kEntityAnimIndex), eaDisp16(A(6), kEntityPrevAnimIndex)); }
    VX_STEP(0x8FF07) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityAnimIndex)); }
    VX_STEP(0x8FF09) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8FF0B) { addaWEa(eaIndexWord(A(0), 0, D(0).getWord()), A(0)); }
    VX_STEP(0x8FF0D) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8FF11) { movemLPostinc(sp(), d0D1AndA0()); }
    VX_STEP(0x8FF13) { VX_RETURN; }
    VX_END;
}

void fireAnimatedShotFrame61(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x8FF30, kSpriteSlot1, entry::kAnimatedShotBehaviour)
    VX_STEP(0x8FF3F) { VX_CALL(entry::kSetShotFlagFromD3); }
    WEAPONS_CYCLE_FROM(0x8FF41, 61)
    VX_STEP(0x8FF51) { VX_RETURN; }
    VX_END;
}

void fireAnimatedShotFrame147(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x8FF6C, kSpriteSlot4, entry::kAnimatedShotBehaviour)
    VX_STEP(0x8FF7B) { VX_CALL(entry::kSetShotFlagFromD3); }
    WEAPONS_CYCLE_FROM(0x8FF7D, 147)
    VX_STEP(0x8FF8D) { VX_RETURN; }
    VX_END;
}

// Makes exactly the shot of fireTintedAnimatedShotFrame32.
void fireAnimatedShotFrame32(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x8FFAA, kSpriteSlot1, entry::kAnimatedShotBehaviour)
    VX_STEP(0x8FFB9) { VX_CALL(entry::kSetShotFlagFromD3); }
    WEAPONS_CYCLE_FROM(0x8FFBB, 32)
    WEAPONS_TINT(0x8FFBF)
    VX_STEP(0x8FFCB) { VX_RETURN; }
    VX_END;
}

void fireAnimatedShotFrame65(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x8FFEC, kSpriteSlot1, entry::kAnimatedShotBehaviour)
    WEAPONS_CYCLE_FROM(0x8FFFB, 65)
    VX_STEP(0x9000D) { VX_RETURN; }
    VX_END;
}

void fireStraightShotFrame60(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x90024, kSpriteSlot1, entry::kStraightShotBehaviour)
    VX_STEP(0x90033) { moveWImm(60, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x90045) { VX_RETURN; }
    VX_END;
}

// The shot stays where it was placed; its shotRange byte is the count of frames it lasts.
void placeStationaryAnimatedShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SPAWN_SLOWED(0x90056, kSpriteSlot1, 0)
    VX_STEP(0x9005F) { if (branchTaken(kMI)) VX_JUMP(0x9006D); }
    VX_STEP(0x90061) { moveBEa(eaDisp16(A(6), kEntityShotRange), eaDisp16(A(4), kEntityShotRange)); }
    VX_STEP(0x90063) { moveWImm(12, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x90065) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x90067) { moveLImm(entry::kStationaryAnimatedShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x9006D) { VX_RETURN; }
    VX_END;
}

// At full speed, piercing, with trail objects one step of speed 4 and one of speed 8 behind.
void fireTwinSpreadShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9008A) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x9008D) { moveaLImm(0, A(2)); }
    VX_STEP(0x9008F) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x90091) { if (branchTaken(kMI)) VX_JUMP(0x900A5); }
    VX_STEP(0x90093) { moveBImm(0x41, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x90095) { moveLImm(entry::kTwinSpreadShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x90097) { moveWImm(5, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x90099) { moveBImm(6, eaDisp16(A(4), kEntityTrailFrameNear)); }
    VX_STEP(0x9009B) { moveBImm(7, eaDisp16(A(4), kEntityTrailFrameFar)); }
    VX_STEP(0x9009D) { moveWImm(4, eaDisp16(A(4), kEntityTrailSpacing)); }
    VX_STEP(0x900A5) { VX_RETURN; }
    VX_END;
}

// Speed 5 (4 after two thirds) for as many steps as the shooter's shotRange, whatever the
// weapon's.
void fireSlowAnimatedShotFrame61(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x900CE) { moveq(5, D(0)); }
    VX_STEP(0x900D1) { moveq(0, D(2)); }
    VX_STEP(0x900D3) { moveBEa(eaDisp16(A(6), kEntityShotRange), D(2)); }
    VX_STEP(0x900D5) { lea(var(kSpriteSlot1), A(1)); }
    VX_STEP(0x900D7) { moveaLImm(0, A(2)); }
    VX_STEP(0x900D9) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(0x900DB) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x900DD) { if (branchTaken(kMI)) VX_JUMP(0x900F1); }
    VX_STEP(0x900DF) { moveLImm(entry::kAnimatedShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x900E1) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x900E3) { VX_CALL(entry::kSetShotFlagFromD3); }
    WEAPONS_CYCLE_FROM(0x900E5, 61)
    VX_STEP(0x900F1) { VX_RETURN; }
    VX_END;
}

// An object of the shot pool on its owner, with frame D4, that only its script drives and that
// survives hits. Bit 1 of staticShotsPlaced tells the navigation grid builder to block the cells
// under such objects for its next two builds. A full pool returns at once with N set.
void placeStaticShotAtOwner(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9010E) { VX_CALL(entry::kAllocShotEntity); }
    VX_STEP(0x90111) { if (branchTaken(kPL)) VX_JUMP(0x90115); }
    VX_STEP(0x90113) { VX_RETURN; }
    VX_STEP(0x90115) { bsetB(1, var(kStaticShotsPlaced)); }
    WEAPONS_PLACE_AT_OWNER(0x90117, kStaticShotScript, kSpriteSlot30)
    VX_STEP(0x90135) { bsetB(kPierceBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x90137) { moveBImm(kShotClass, eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x90139) { moveBEa(eaDisp16(A(6), kEntityWeaponPowerLow), eaDisp16(A(4), kEntityEnergy)); }
    VX_STEP(0x9013B) { moveW(D(4).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x9013D) { moveBImm(kStaticShotColour, eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x9013F) { VX_RETURN; }
    VX_END;
}

void fireCyclingFrameShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x90186, kSpriteSlot4, entry::kCyclingFrameShotBehaviour)
    WEAPONS_CYCLE_FROM(0x90195, 143)
    VX_STEP(0x901A7) { VX_RETURN; }
    VX_END;
}

// An object at its owner's exact position (not the muzzle point), speed 5 along the owner's
// facing and no behaviour; shots it fires start from the placed-shot muzzle table. D0 and D1
// come back as the owner's x and y; a full pool gives D0 = -1 with N set.
void spawnShotAtOwner(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x901B8) { moveq(5, D(0)); }
    VX_STEP(0x901BB) { moveLImm(250, D(1)); }
    VX_STEP(0x901BD) { lea(var(kSpriteSlot42), A(1)); }
    VX_STEP(0x901BF) { moveaLImm(kStaticShotScript, A(2)); }
    VX_STEP(0x901C1) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x901C3) { if (branchTaken(kPL)) VX_JUMP(0x901C7); }
    VX_STEP(0x901C5) { VX_RETURN; }
    VX_STEP(0x901C7) { moveBImm(kNewShotState, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x901C9) { moveW(D(4).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x901CB) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x901CD) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x901CF) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x901D1) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x901D3) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityPrevX)); }
    VX_STEP(0x901D5) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(0x901D7) { moveLImm(kPlacedShotMuzzleOffsets, eaDisp16(A(4), kEntityMuzzleOffsets)); }
    VX_STEP(0x901D9) { moveBImm(kUncheckedShotColour, eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x901DB) { VX_RETURN; }
    VX_END;
}

// The unchecked straight shot takes its fixed frame from the table behind it by 8-way index.
// Behind the table, the second entry fires the entity's own weapon once in each of the eight
// directions at the set power, starting with its own facing; facing, layer and power are put
// back, the muzzle table is not.
void fireUncheckedStraightShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90202) { lea(var(kSpriteSlot42), A(1)); }
    VX_STEP(0x90205) { moveaLImm(0, A(2)); }
    VX_STEP(0x90207) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(0x90209) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x9020B) { if (branchTaken(kMI)) VX_JUMP(0x9021F); }
    VX_STEP(0x9020D) { moveWEa(eaDisp16(A(4), kEntityFrame), D(0)); }
    VX_STEP(0x9020F) { moveBEa(eaPcIndex(D(0).getWord(), kUncheckedStraightShotFrameTable), eaDisp16(A(4), kEntityFrameLow)); }
    VX_STEP(0x90211) { moveBImm(0x41, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x90213) { moveLImm(entry::kUncheckedStraightShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x90215) { moveBImm(kUncheckedShotColour, eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x9021F) { VX_RETURN; }
    // fireWeaponEightWaysAtSetPower
    VX_STEP(0x90242) { moveWEa(eaDisp16(A(6), kEntityFacing), pushW()); }
    VX_STEP(0x90245) { moveWEa(eaDisp16(A(6), kEntityLayer), pushW()); }
    VX_STEP(0x90247) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), pushW()); }
    VX_STEP(0x90249) { moveLImm(kShotMuzzleOffsets, eaDisp16(A(6), kEntityMuzzleOffsets)); }
    VX_STEP(0x9024B) { moveWEa(var(kEightWayRefirePower), eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x9024D) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x9024F) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x90251) { moveq(7, D(7)); }
    VX_STEP(0x90253) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x90255) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x90257) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x90259) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x9025B) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x9025D) { moveWEa(popW(), D(7)); }
    VX_STEP(0x9025F) { moveWEa(popW(), D(0)); }
    VX_STEP(0x90261) { addqW(1, D(0)); }
    VX_STEP(0x90263) { andWImm(7, D(0)); }
    VX_STEP(0x90265) { if (dbcc(kF, D(7))) VX_JUMP(0x90253); }
    VX_STEP(0x90267) { moveWEa(popW(), eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x90269) { moveWEa(popW(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x9026B) { moveWEa(popW(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x9026D) { VX_RETURN; }
    VX_END;
}

void fireUncheckedCyclingFrameShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x90294, kSpriteSlot1, entry::kUncheckedCyclingFrameShotBehaviour)
    WEAPONS_CYCLE_FROM(0x902A3, 44)
    VX_STEP(0x902B5) { VX_RETURN; }
    VX_END;
}

// Unlike the emitter of the line-shot weapons, its energy is the table's in the final battle
// too. The capped power is written back even when the spawn then fails.
void fireUncheckedEmitterShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_CAP_POWER(0x902C0, 12, 0x902CB)
    VX_STEP(0x902CB) { moveBEa(eaPcIndex(D(7).getWord(), kUncheckedEmitterEnergyTable), D(1)); }
    VX_STEP(0x902CD) { moveBEa(eaPcIndex(D(7).getWord(), kUncheckedEmitterSpreadTable), D(4)); }
    VX_STEP(0x902CF) { addqW(3, D(4)); }
    VX_STEP(0x902D1) { moveq(0, D(6)); }
    VX_STEP(0x902D3) { moveBEa(eaPcIndex(D(7).getWord(), kUncheckedEmitterFrameDelayTable), D(6)); }
    VX_STEP(0x902D5) { moveBEa(eaPcIndex(D(7).getWord(), kUncheckedEmitterDurationTable), D(7)); }
    VX_STEP(0x902D7) { lea(var(kSpriteSlot5), A(1)); }
    VX_STEP(0x902D9) { moveaLImm(0, A(2)); }
    VX_STEP(0x902DB) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x902DD) { if (branchTaken(kMI)) VX_JUMP(0x902F1); }
    VX_STEP(0x902DF) { moveWImm(16, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x902E1) { moveLImm(entry::kUncheckedLineEmitterShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x902E3) { moveW(D(6).getWord(), eaDisp16(A(4), kEntityRouteNumber)); }
    VX_STEP(0x902E5) { moveW(D(7).getWord(), eaDisp16(A(4), kEntityControlMode)); }
    VX_STEP(0x902E7) { VX_CALL(entry::kJitterShotPosition); }
    VX_STEP(0x902E9) { VX_CALL(entry::kSetupShotLine); }
    VX_STEP(0x902EB) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x902F1) { VX_RETURN; }
    VX_END;
}

// The script starts the idle behaviour; the colour stays spawnShot's.
void fireUncheckedHomingShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SPAWN_SLOWED(0x90358, kSpriteSlot18, kScriptedShotScript)
    VX_STEP(0x90361) { if (branchTaken(kMI)) VX_JUMP(0x9036D); }
    VX_STEP(0x90363) { moveWEa(eaDisp16(A(4), kEntityFrame), D(0)); }
    VX_STEP(0x90365) { muluW(3, D(0)); }
    VX_STEP(0x90367) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x90369) { VX_CALL(entry::kSetShotFlagFromD3); }
    VX_STEP(0x9036B) { moveLImm(entry::kUncheckedHomingShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x9036D) { VX_RETURN; }
    VX_END;
}

void fireTintedAnimatedShotFrame96(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x9038A, kSpriteSlot1, entry::kAnimatedShotBehaviour)
    VX_STEP(0x90399) { VX_CALL(entry::kSetShotFlagFromD3); }
    WEAPONS_CYCLE_FROM(0x9039B, 96)
    WEAPONS_TINT(0x9039F)
    VX_STEP(0x903AB) { VX_RETURN; }
    VX_END;
}

void fireTintedAnimatedShotFrame32(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x903CA, kSpriteSlot1, entry::kAnimatedShotBehaviour)
    VX_STEP(0x903D9) { VX_CALL(entry::kSetShotFlagFromD3); }
    WEAPONS_CYCLE_FROM(0x903DB, 32)
    WEAPONS_TINT(0x903DF)
    VX_STEP(0x903EB) { VX_RETURN; }
    VX_END;
}

void fireAnimatedShotFrame151(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SINGLE_SHOT_HEAD(0x9040A, kSpriteSlot4, entry::kAnimatedShotBehaviour)
    VX_STEP(0x90419) { VX_CALL(entry::kSetShotFlagFromD3); }
    WEAPONS_CYCLE_FROM(0x9041B, 151)
    VX_STEP(0x9042B) { VX_RETURN; }
    VX_END;
}

#undef WEAPONS_SINGLE_SHOT_HEAD
#undef WEAPONS_CYCLE_FROM
#undef WEAPONS_TINT

}  // namespace game::weapons
