// Enemies that stand still and shoot or strike: the aiming turret that turns its animation toward
// the nearest player, the turret family that fires the enemy's weapon on its reload, and the shot
// column that lays static shots below itself in a cycle of sixteen phases.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/behaviours/enemy_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;

// Once a reload period: turn to the fixed octant or to the nearest player within reach, and
// start the animation of that direction from its beginning, even when it is already running.
void aimingTurretBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96294) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x96297) { if (branchTaken(kPL)) VX_JUMP(0x962EB); }
    VX_STEP(0x96299) { moveWEa(eaDisp16(A(6), kEntityReloadPeriod), eaDisp16(A(6), kEntityReloadTimer)); }
    ENEMY_FIXED_DIRECTION(0x9629B, 0x962A5)
    VX_STEP(0x962A3) { VX_JUMP(0x962B9); }
    ENEMY_REACH_TEST(0x962A5, 0x962EB)
    VX_STEP(0x962B9) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x962BB) { if (branchTaken(kEQ)) VX_JUMP(0x962EB); }
    VX_STEP(0x962BD) { VX_CALL(entry::kDirectionToAnimNumber); }
    VX_STEP(0x962BF) { cmpWEa(eaDisp16(A(6), kEntityAnimIndex), D(0)); }
    VX_STEP(0x962C1) { if (branchTaken(kEQ)) VX_JUMP(0x962D7); }
    GAME_SET_ANIMATION(0x962C3)
    GAME_SET_ANIMATION(0x962D7)
    VX_STEP(0x962EB) { VX_RETURN; }
    VX_END;
}

// Fires along its facing in every frame in which an enemy target exists.
void fireAtTargetBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96AAA) { VX_CALL(entry::kChooseEnemyTarget); }
    VX_STEP(0x96AAD) { tstW(D(1)); }
    VX_STEP(0x96AAF) { if (branchTaken(kMI)) VX_JUMP(0x96AB3); }
    VX_STEP(0x96AB1) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x96AB3) { VX_RETURN; }
    VX_END;
}

// On each reload: the fixed direction, or a look for a line of fire and then the enemy target;
// fires and shows the direction's frame.
void turretBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENEMY_RELOAD_STEP(0x96ABA, 0x96AE3)
    ENEMY_FIXED_DIRECTION(0x96AC1, 0x96ACB)
    VX_STEP(0x96AC9) { VX_JUMP(0x96AD3); }
    VX_STEP(0x96ACB) { VX_CALL(entry::kEnemyTryFire); }
    VX_STEP(0x96ACD) { VX_CALL(entry::kChooseEnemyTarget); }
    VX_STEP(0x96ACF) { tstW(D(0)); }
    VX_STEP(0x96AD1) { if (branchTaken(kMI)) VX_JUMP(0x96AE3); }
    VX_STEP(0x96AD3) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96AD5) { if (branchTaken(kEQ)) VX_JUMP(0x96AE3); }
    VX_STEP(0x96AD7) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x96AD9) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x96ADB) { lea(eaAbsLong(kTurretFrameTable), A(0)); }
    VX_STEP(0x96ADD) { moveq(0, D(1)); }
    VX_STEP(0x96ADF) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x96AE1) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96AE3) { VX_RETURN; }
    VX_END;
}

// While animation 2 runs: on each reload fires along the fixed direction, or along its facing.
void fixedTurretBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96B0E) { cmpWImm(2, eaDisp16(A(6), kEntityAnimIndex)); }
    VX_STEP(0x96B11) { if (branchTaken(kNE)) VX_JUMP(0x96B25); }
    ENEMY_RELOAD_STEP(0x96B13, 0x96B25)
    ENEMY_FIXED_DIRECTION(0x96B19, 0x96B23)
    VX_STEP(0x96B21) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96B23) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x96B25) { VX_RETURN; }
    VX_END;
}

// Turns every frame (sound 0x6b on each change) and shows the direction; fires on its reload,
// counted only in frames in which it may fire.
void rotatingTurretBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENEMY_FIXED_DIRECTION(0x96B40, 0x96B4B)
    VX_STEP(0x96B49) { VX_JUMP(0x96B4D); }
    VX_STEP(0x96B4B) { VX_CALL(entry::kChooseEnemyTarget); }
    VX_STEP(0x96B4D) { tstW(D(0)); }
    VX_STEP(0x96B4F) { if (branchTaken(kMI)) VX_JUMP(0x96B7B); }
    VX_STEP(0x96B51) { cmpWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x96B53) { if (branchTaken(kEQ)) VX_JUMP(0x96B59); }
    VX_STEP(0x96B55) { moveq(0x6B, D(1)); }
    VX_STEP(0x96B57) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x96B59) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96B5B) { lea(eaAbsLong(kRotatingTurretFrameTable), A(0)); }
    VX_STEP(0x96B5D) { moveq(0, D(1)); }
    VX_STEP(0x96B5F) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x96B61) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96B63) { tstW(eaDisp16(A(6), kEntityRouteNumber)); }
    VX_STEP(0x96B65) { if (branchTaken(kNE)) VX_JUMP(0x96B6D); }
    VX_STEP(0x96B67) { moveWEa(eaDisp16(A(4), kEntityLayer), D(0)); }
    VX_STEP(0x96B69) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x96B6B) { if (branchTaken(kNE)) VX_JUMP(0x96B7B); }
    VX_STEP(0x96B6D) { tstB(eaDisp16(A(6), kEntityWeaponKind)); }
    VX_STEP(0x96B6F) { if (branchTaken(kEQ)) VX_JUMP(0x96B7B); }
    ENEMY_RELOAD_STEP(0x96B71, 0x96B7B)
    VX_STEP(0x96B77) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x96B79) { addqW(8, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96B7B) { VX_RETURN; }
    VX_END;
}

// On each reload: the fixed direction or the nearest player within reach, then attack animation
// 6, restarted even over a running one.
void proximityAttackBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENEMY_RELOAD_STEP(0x96BD4, 0x96C13)
    ENEMY_FIXED_DIRECTION(0x96BDB, 0x96BE5)
    VX_STEP(0x96BE3) { VX_JUMP(0x96BF9); }
    ENEMY_REACH_TEST(0x96BE5, 0x96C13)
    VX_STEP(0x96BF9) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96BFB) { if (branchTaken(kEQ)) VX_JUMP(0x96C13); }
    VX_STEP(0x96BFD) { moveq(6, D(0)); }
    GAME_SET_ANIMATION(0x96BFF)
    VX_STEP(0x96C13) { VX_RETURN; }
    VX_END;
}

// Sixteen phases: every frame shows the list of the phase it found, the entity's frame and one
// static shot per 16 pixels below it; a permanent column (routeNumber 1) holds phases 8-11, a
// timed one rests on its reload and holds on columnHoldTimer.
void shotColumnBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96CAE) { moveWEa(eaDisp16(A(6), kEntityColumnPhase), D(6)); }
    VX_STEP(0x96CB1) { cmpWImm(1, eaDisp16(A(6), kEntityRouteNumber)); }
    VX_STEP(0x96CB3) { if (branchTaken(kNE)) VX_JUMP(0x96CBF); }
    VX_STEP(0x96CB5) { addqW(1, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CB7) { cmpWImm(12, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CB9) { if (branchTaken(kCS)) VX_JUMP(0x96CF5); }
    VX_STEP(0x96CBB) { moveWImm(8, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CBD) { VX_JUMP(0x96CF5); }
    VX_STEP(0x96CBF) { cmpWImm(4, D(6)); }
    VX_STEP(0x96CC1) { if (branchTaken(kCC)) VX_JUMP(0x96CD7); }
    VX_STEP(0x96CC3) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x96CC5) { if (branchTaken(kMI)) VX_JUMP(0x96CD1); }
    VX_STEP(0x96CC7) { addqW(1, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CC9) { cmpWImm(4, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CCB) { if (branchTaken(kNE)) VX_JUMP(0x96CF5); }
    VX_STEP(0x96CCD) { clrW(eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CCF) { VX_JUMP(0x96CF5); }
    VX_STEP(0x96CD1) { moveWEa(eaDisp16(A(6), kEntityReloadPeriod), eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x96CD3) { moveWImm(4, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CD5) { VX_JUMP(0x96CF5); }
    VX_STEP(0x96CD7) { addqW(1, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CD9) { cmpWImm(16, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CDB) { if (branchTaken(kCS)) VX_JUMP(0x96CE1); }
    VX_STEP(0x96CDD) { clrW(eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CDF) { VX_JUMP(0x96CF5); }
    VX_STEP(0x96CE1) { cmpWImm(12, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CE3) { if (branchTaken(kNE)) VX_JUMP(0x96CE7); }
    VX_STEP(0x96CE5) { moveWImm(8, eaDisp16(A(6), kEntityColumnPhase)); }
    VX_STEP(0x96CE7) { subqW(1, eaDisp16(A(6), kEntityColumnHoldTimer)); }
    VX_STEP(0x96CE9) { if (branchTaken(kPL)) VX_JUMP(0x96CF5); }
    VX_STEP(0x96CEB) { moveq(0, D(0)); }
    VX_STEP(0x96CED) { moveBEa(eaDisp16(A(6), kEntityShotRange), D(0)); }
    VX_STEP(0x96CEF) { addqW(4, D(0)); }
    VX_STEP(0x96CF1) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityColumnHoldTimer)); }
    VX_STEP(0x96CF3) { moveWImm(12, eaDisp16(A(6), kEntityColumnPhase)); }
    // The list of the phase found: the frame, then shot frames down to a negative word. A list
    // holds no more shots than the table has words, however its end is missing.
    VX_STEP(0x96CF5) { lea(eaAbsLong(kShotColumnTable), A(0)); }
    VX_STEP(0x96CF7) { addW(D(6).getWord(), D(6)); }
    VX_STEP(0x96CF9) { addaWEa(eaIndexWord(A(0), 0, D(6).getLong()), A(0)); }
    VX_STEP(0x96CFB) { moveWEa(eaPostIncW(A(0)), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96CFD) { moveWEa(eaDisp16(A(6), kEntityY), pushW()); }
    VX_STEP(0x96CFF) { moveq(kShotColumnListWords - 1, D(5)); }
    VX_STEP(0x96D01) { moveWEa(eaPostIncW(A(0)), D(4)); }
    VX_STEP(0x96D03) { if (branchTaken(kMI)) VX_JUMP(0x96D0B); }
    VX_STEP(0x96D05) { addWImm(16, eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x96D07) { VX_CALL(entry::kPlaceStaticShotAtOwner); }
    VX_STEP(0x96D09) { if (dbcc(kF, D(5))) VX_JUMP(0x96D01); }
    VX_STEP(0x96D0B) { moveWEa(popW(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x96D0D) { VX_RETURN; }
    VX_END;
}

// Turns to a human player below it and fires on its reload, the shot half a step ahead; frame 3
// while idle, the table's frame + 1 near the end of the reload and + 2 in the frame of the shot.
// When both players are below, the nearer one is taken, player 1 on equal distance.
void downFacingTurretBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96E02) { tstW(eaDisp16(A(6), kEntityAiLevel)); }
    VX_STEP(0x96E05) { if (branchTaken(kEQ)) VX_JUMP(0x96E5D); }
    VX_STEP(0x96E07) { lea(var(kPlayer1Entity), A(4)); }
    VX_STEP(0x96E09) { moveq(0, D(0)); }
    VX_STEP(0x96E0B) { moveq(-1, D(1)); }
    VX_STEP(0x96E0D) { VX_CALL(entry::kDirectionToHumanPlayer); }
    VX_STEP(0x96E0F) { moveW(D(0).getWord(), D(4)); }
    VX_STEP(0x96E11) { moveW(D(1).getWord(), D(5)); }
    VX_STEP(0x96E13) { lea(var(kPlayer2Entity), A(4)); }
    VX_STEP(0x96E15) { moveq(0, D(0)); }
    VX_STEP(0x96E17) { moveq(-1, D(1)); }
    VX_STEP(0x96E19) { VX_CALL(entry::kDirectionToHumanPlayer); }
    VX_STEP(0x96E1B) { btstL(1, D(4)); }
    VX_STEP(0x96E1D) { if (branchTaken(kEQ)) VX_JUMP(0x96E2B); }
    VX_STEP(0x96E1F) { btstL(1, D(0)); }
    VX_STEP(0x96E21) { if (branchTaken(kEQ)) VX_JUMP(0x96E27); }
    VX_STEP(0x96E23) { cmpW(D(1).getWord(), D(5)); }
    VX_STEP(0x96E25) { if (branchTaken(kHI)) VX_JUMP(0x96E2F); }
    VX_STEP(0x96E27) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x96E29) { VX_JUMP(0x96E2F); }
    VX_STEP(0x96E2B) { btstL(1, D(0)); }
    VX_STEP(0x96E2D) { if (branchTaken(kEQ)) VX_JUMP(0x96E5D); }
    VX_STEP(0x96E2F) { andWImm(15, D(0)); }
    VX_STEP(0x96E31) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96E33) { lea(eaAbsLong(kDownTurretFrameTable), A(0)); }
    VX_STEP(0x96E35) { moveq(0, D(1)); }
    VX_STEP(0x96E37) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x96E39) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96E3B) { tstB(eaDisp16(A(6), kEntityWeaponKind)); }
    VX_STEP(0x96E3D) { if (branchTaken(kEQ)) VX_JUMP(0x96E5B); }
    VX_STEP(0x96E3F) { cmpWImm(5, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x96E41) { if (branchTaken(kCC)) VX_JUMP(0x96E45); }
    VX_STEP(0x96E43) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    ENEMY_RELOAD_STEP(0x96E45, 0x96E5B)
    VX_STEP(0x96E4B) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x96E4D) { moveWEa(eaDisp16(A(4), kEntityStepX), D(0)); }
    VX_STEP(0x96E4F) { asrW(1, D(0)); }
    VX_STEP(0x96E51) { addW(D(0).getWord(), eaIndirect(A(4))); }
    VX_STEP(0x96E53) { moveWEa(eaDisp16(A(4), kEntityStepY), D(0)); }
    VX_STEP(0x96E55) { asrW(1, D(0)); }
    VX_STEP(0x96E57) { addW(D(0).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x96E59) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96E5B) { VX_RETURN; }
    VX_STEP(0x96E5D) { moveWImm(3, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96E5F) { VX_RETURN; }
    // directionToHumanPlayer: A4's direction and distance when it is an active human player.
    VX_STEP(0x96EB4) { tstB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x96EB7) { if (branchTaken(kPL)) VX_JUMP(0x96EBF); }
    VX_STEP(0x96EB9) { btstB(kComputerControlledBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x96EBB) { if (branchTaken(kNE)) VX_JUMP(0x96EBF); }
    VX_STEP(0x96EBD) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x96EBF) { VX_RETURN; }
    VX_END;
}

// Counts reloadTimer down by one, and nothing else.
void reloadCountdownBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96EDE) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x96EE1) { VX_RETURN; }
    VX_END;
}

// Shows effect A four frames before each shot; on each reload fires at the nearest player within
// reach, the shots starting one layer higher.
void popUpShooterBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96EE4) { cmpWImm(4, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x96EE7) { if (branchTaken(kNE)) VX_JUMP(0x96EEF); }
    VX_STEP(0x96EE9) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x96EEB) { VX_CALL(entry::kSpawnEffectAAtHotspot); }
    VX_STEP(0x96EED) { moveaL(popL(), A(6)); }
    ENEMY_RELOAD_STEP(0x96EEF, 0x96F11)
    ENEMY_REACH_TEST(0x96EF5, 0x96F11)
    VX_STEP(0x96F09) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96F0B) { addqW(1, eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x96F0D) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x96F0F) { subqW(1, eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x96F11) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
