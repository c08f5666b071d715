// Bursts by 8-way index, shots with a short-lived companion object, lingering and script-driven
// shots, and the two thrown objects that fly an arc. Two of them (the four-way shots and the
// eight-way burst) take their values from the record in A6, so that a shot can fire them.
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

// The emitter flies a line with the weapon's own spread and no jitter, firing for as many frames
// as the shooter's routeNumber; its companion (speed and energy 0) stands above every layer and
// lives by its script.
void fireEmitterShotWithEffect(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8FAFE) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x8FB01) { moveaLImm(0, A(2)); }
    VX_STEP(0x8FB03) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8FB05) { if (branchTaken(kMI)) VX_JUMP(0x8FB2D); }
    VX_STEP(0x8FB07) { moveLImm(entry::kLineEmitterShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8FB09) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8FB0B) { moveWEa(eaDisp16(A(6), kEntityRouteNumber), eaDisp16(A(4), kEntityControlMode)); }
    VX_STEP(0x8FB0D) { moveWImm(17, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FB0F) { VX_CALL(entry::kSetupShotLine); }
    VX_STEP(0x8FB11) { moveq(0, D(0)); }
    VX_STEP(0x8FB13) { moveq(0, D(1)); }
    VX_STEP(0x8FB15) { lea(var(kSpriteSlot1), A(1)); }
    VX_STEP(0x8FB17) { moveaLImm(kCompanionScriptA, A(2)); }
    VX_STEP(0x8FB19) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8FB1B) { if (branchTaken(kMI)) VX_JUMP(0x8FB2D); }
    VX_STEP(0x8FB1D) { addWImm(20, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FB1F) { moveWImm(4, eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x8FB2D) { VX_RETURN; }
    VX_END;
}

// The companion is spawned with the speed spawnShot left in D0 (0), taken at two thirds: it
// stands still.
void fireStraightShotWithEffect(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8FB60) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x8FB63) { moveaLImm(0, A(2)); }
    VX_STEP(0x8FB65) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8FB67) { if (branchTaken(kMI)) VX_JUMP(0x8FB87); }
    VX_STEP(0x8FB69) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8FB6B) { addWImm(40, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FB6D) { moveLImm(entry::kStraightShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8FB6F) { lea(var(kSpriteSlot1), A(1)); }
    VX_STEP(0x8FB71) { moveaLImm(kCompanionScriptB, A(2)); }
    VX_STEP(0x8FB73) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(0x8FB75) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8FB77) { if (branchTaken(kMI)) VX_JUMP(0x8FB87); }
    VX_STEP(0x8FB79) { moveWImm(4, eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x8FB7B) { addWImm(20, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FB87) { VX_RETURN; }
    VX_END;
}

// Four tinted shots at 8-way indices 7, 5, 3 and 1: the counter loses one more before each
// decrement-and-branch. The shooter is left facing index 1's direction.
#define WEAPONS_ODD_OCTANT_SHOTS(pc, behaviour)                                                     \
    VX_STEP(pc) { moveq(7, D(7)); }                                                                 \
    WEAPONS_AIM_AND_SPAWN((pc) + 3, kSpriteSlot1)                                                   \
    VX_STEP((pc) + 21) { if (branchTaken(kMI)) VX_JUMP((pc) + 31); }                                \
    VX_STEP((pc) + 23) { moveLImm((behaviour), eaDisp16(A(4), kEntityBehaviourPtr)); }              \
    VX_STEP((pc) + 25) { moveWImm(78, eaDisp16(A(4), kEntityFrame)); }                              \
    VX_STEP((pc) + 27) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }                      \
    VX_STEP((pc) + 29) { moveBEa(var(kShooterColour), eaDisp16(A(4), kEntityColour)); }             \
    VX_STEP((pc) + 31) { movemWPostinc(sp(), contractAndCounter()); }                               \
    VX_STEP((pc) + 33) { subqW(1, D(7)); }                                                          \
    VX_STEP((pc) + 35) { if (dbcc(kF, D(7))) VX_JUMP((pc) + 3); }                                   \
    VX_STEP((pc) + 37) { VX_RETURN; }

void fireSplittingShotsOddOctants(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_ODD_OCTANT_SHOTS(0x8FBAC, entry::kSplittingShotBehaviour)
    VX_END;
}

void fireUncheckedShotsOddOctants(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_ODD_OCTANT_SHOTS(0x8FC02, entry::kUncheckedStraightShotBehaviourAlt)
    VX_END;
}

#undef WEAPONS_ODD_OCTANT_SHOTS

// Fired by a splitting shot at the end of its range: four tinted shots at indices 0, 2, 4 and 6
// from the shot's own speed, energy and impact kind, range 4. A6 is left facing index 6.
void fireFourWayShots(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8FC5C) { moveq(0, D(7)); }
    VX_STEP(0x8FC5F) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x8FC61) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x8FC63) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x8FC65) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x8FC67) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(1)); }
    VX_STEP(0x8FC69) { moveq(4, D(2)); }
    VX_STEP(0x8FC6B) { moveWEa(eaDisp16(A(6), kEntityImpactKind), D(3)); }
    VX_STEP(0x8FC6D) { moveq(0, D(4)); }
    VX_STEP(0x8FC6F) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x8FC71) { moveaLImm(0, A(2)); }
    VX_STEP(0x8FC73) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(0x8FC75) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8FC77) { if (branchTaken(kMI)) VX_JUMP(0x8FC83); }
    VX_STEP(0x8FC79) { moveLImm(entry::kStraightShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8FC7B) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8FC7D) { moveWImm(39, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FC7F) { moveBEa(var(kShooterColour), eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8FC83) { addqW(2, D(7)); }
    VX_STEP(0x8FC85) { cmpWImm(8, D(7)); }
    VX_STEP(0x8FC87) { if (branchTaken(kCS)) VX_JUMP(0x8FC5F); }
    VX_STEP(0x8FC89) { VX_RETURN; }
    VX_END;
}

// The shot stands at the end of its flight until its range has counted down to minus twice the
// flight frames, kept where the impact kind was.
void fireLingeringShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SPAWN_SLOWED(0x8FCBE, kSpriteSlot1, 0)
    VX_STEP(0x8FCC7) { if (branchTaken(kMI)) VX_JUMP(0x8FCD5); }
    VX_STEP(0x8FCC9) { moveLImm(entry::kLingeringShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8FCCB) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8FCCD) { moveWImm(69, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FCCF) { addW(D(2).getWord(), D(2)); }
    VX_STEP(0x8FCD1) { moveW(D(2).getWord(), eaDisp16(A(4), kEntityImpactKind)); }
    VX_STEP(0x8FCD5) { VX_RETURN; }
    VX_END;
}

// A tinted shot driven by its script: the behaviour is installed idle (bit 0 clear) for the
// script to start; only the pierce flag is set here.
#define WEAPONS_SCRIPTED_SHOT(pc, behaviour)                                                     \
    WEAPONS_SPAWN_SLOWED(pc, kSpriteSlot18, kScriptedShotScript)                                 \
    VX_STEP((pc) + 9) { if (branchTaken(kMI)) VX_JUMP((pc) + 25); }                              \
    VX_STEP((pc) + 11) { moveWEa(eaDisp16(A(4), kEntityFrame), D(0)); }                          \
    VX_STEP((pc) + 13) { muluW(3, D(0)); }                                                       \
    VX_STEP((pc) + 15) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityFrame)); }                  \
    VX_STEP((pc) + 17) { VX_CALL(entry::kSetShotFlagFromD3); }                                   \
    VX_STEP((pc) + 19) { moveLImm((behaviour), eaDisp16(A(4), kEntityBehaviourPtr)); }           \
    VX_STEP((pc) + 21) { moveBEa(var(kShooterColour), eaDisp16(A(4), kEntityColour)); }          \
    VX_STEP((pc) + 25) { VX_RETURN; }

void fireRangedShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SCRIPTED_SHOT(0x8FCF2, entry::kRangedShotBehaviour)
    VX_END;
}

void fireHomingShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SCRIPTED_SHOT(0x8FD2C, entry::kHomingShotBehaviour)
    VX_END;
}

#undef WEAPONS_SCRIPTED_SHOT

// Eight shots at indices 7 down to 0; the shooter's facing is put back.
void fireStraightShotsEightWays(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8FD66) { moveWEa(eaDisp16(A(6), kEntityFacing), pushW()); }
    VX_STEP(0x8FD69) { moveq(7, D(7)); }
    WEAPONS_AIM_AND_SPAWN(0x8FD6B, kSpriteSlot1)
    VX_STEP(0x8FD7D) { if (branchTaken(kMI)) VX_JUMP(0x8FD85); }
    VX_STEP(0x8FD7F) { moveLImm(entry::kStraightShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8FD81) { moveWImm(77, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FD83) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8FD85) { movemWPostinc(sp(), contractAndCounter()); }
    VX_STEP(0x8FD87) { if (dbcc(kF, D(7))) VX_JUMP(0x8FD6B); }
    VX_STEP(0x8FD89) { moveWEa(popW(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x8FD8B) { VX_RETURN; }
    VX_END;
}

// A thrown object: half as much range again for the slower flight, then the low byte of that
// range made odd is the arc's flight frames and half of one less its starting vertical speed, so
// the fall mirrors the rise.
#define WEAPONS_THROWN_SHOT(pc, slot, frame, behaviour)                                          \
    VX_STEP(pc) { lea(var(slot), A(1)); }                                                        \
    VX_STEP((pc) + 3) { moveaLImm(0, A(2)); }                                                    \
    VX_STEP((pc) + 5) { VX_CALL(entry::kTwoThirds); }                                            \
    VX_STEP((pc) + 7) { moveW(D(2).getWord(), D(5)); }                                           \
    VX_STEP((pc) + 9) { lsrW(1, D(5)); }                                                         \
    VX_STEP((pc) + 11) { addW(D(5).getWord(), D(2)); }                                           \
    VX_STEP((pc) + 13) { VX_CALL(entry::kSpawnShot); }                                           \
    VX_STEP((pc) + 15) { if (branchTaken(kMI)) VX_JUMP((pc) + 41); }                             \
    VX_STEP((pc) + 17) { moveWImm((frame), eaDisp16(A(4), kEntityFrame)); }                      \
    VX_STEP((pc) + 19) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }                   \
    VX_STEP((pc) + 21) { moveBEa(eaDisp16(A(4), kEntityArcHeight), D(0)); }                      \
    VX_STEP((pc) + 23) { orBImm(1, D(0)); }                                                      \
    VX_STEP((pc) + 25) { moveB(D(0).getByte(), eaDisp16(A(4), kEntityArcHeight)); }              \
    VX_STEP((pc) + 27) { subqB(1, D(0)); }                                                       \
    VX_STEP((pc) + 29) { lsrB(1, D(0)); }                                                        \
    VX_STEP((pc) + 31) { moveB(D(0).getByte(), eaDisp16(A(4), kEntityArcSpeed)); }               \
    VX_STEP((pc) + 33) { moveLImm((behaviour), eaDisp16(A(4), kEntityBehaviourPtr)); }           \
    VX_STEP((pc) + 35) { moveBEa(var(kShooterColour), eaDisp16(A(4), kEntityColour)); }          \
    VX_STEP((pc) + 37) { VX_CALL(entry::kSetShotFlagFromD3); }                                   \
    VX_STEP((pc) + 41) { VX_RETURN; }

void throwArcingBomb(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_THROWN_SHOT(0x8FDB8, kSpriteSlot15, 4, entry::kArcingBombBehaviour)
    VX_END;
}

void throwArcBurstShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_THROWN_SHOT(0x8FE0A, kSpriteSlot1, 36, entry::kArcBurstShotBehaviour)
    VX_END;
}

#undef WEAPONS_THROWN_SHOT

// Fired by a landed arc-burst shot: eight shots of speed 4 from A6 moved 2 left and 4 down, each
// pushed two of its own steps further out, with A6's power and its unscaled shotRange; A6's x, y
// and facing are put back.
void fireEightWayBurst(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8FE5C) { moveWEa(eaDisp16(A(6), kEntityFacing), pushW()); }
    VX_STEP(0x8FE5F) { moveWEa(eaDisp16(A(6), kEntityY), pushW()); }
    VX_STEP(0x8FE61) { moveWEa(eaDisp16(A(6), kEntityX), pushW()); }
    VX_STEP(0x8FE63) { subqW(2, eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8FE65) { addqW(4, eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x8FE67) { moveq(7, D(7)); }
    VX_STEP(0x8FE69) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x8FE6B) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x8FE6D) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x8FE6F) { moveq(5, D(0)); }
    VX_STEP(0x8FE71) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(1)); }
    VX_STEP(0x8FE73) { lsrW(2, D(1)); }
    VX_STEP(0x8FE75) { addqW(1, D(1)); }
    VX_STEP(0x8FE77) { moveq(0, D(2)); }
    VX_STEP(0x8FE79) { moveBEa(eaDisp16(A(6), kEntityShotRange), D(2)); }
    VX_STEP(0x8FE7B) { moveq(10, D(3)); }
    VX_STEP(0x8FE7D) { moveq(0, D(4)); }
    VX_STEP(0x8FE7F) { lea(var(kSpriteSlot1), A(1)); }
    VX_STEP(0x8FE81) { moveaLImm(0, A(2)); }
    VX_STEP(0x8FE83) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(0x8FE85) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8FE87) { if (branchTaken(kMI)) VX_JUMP(0x8FEA3); }
    VX_STEP(0x8FE89) { moveWEa(eaDisp16(A(4), kEntityStepX), D(0)); }
    VX_STEP(0x8FE8B) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8FE8D) { addW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x8FE8F) { moveWEa(eaDisp16(A(4), kEntityStepY), D(0)); }
    VX_STEP(0x8FE91) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8FE93) { addW(D(0).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x8FE95) { moveLImm(entry::kAnimatedShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8FE97) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8FE99) { moveWImm(61, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FE9B) { moveWImm(61, eaDisp16(A(4), kEntityCycleStartFrame)); }
    VX_STEP(0x8FEA3) { if (dbcc(kF, D(7))) VX_JUMP(0x8FE69); }
    VX_STEP(0x8FEA5) { moveWEa(popW(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8FEA7) { moveWEa(popW(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x8FEA9) { moveWEa(popW(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x8FEAB) { VX_RETURN; }
    VX_END;
}

}  // namespace game::weapons
