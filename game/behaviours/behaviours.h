// Behaviours of enemies, bosses, pickups and shots: the routines installed into entity records
// through behaviourPtr, the boss sequences and the behaviour script blocks.
#pragma once

#include <cstdint>

namespace game::behaviours {

// Enemy behaviours
// 0x95B56, with chooseBossFramePattern (0x95C8C) and the gun and pattern tables.
void bossSpinnerBehaviour(uint32_t entry);
// 0x95D4A, with tryFireBossWeaponSet (0x95D7A).
void fireBossWeaponSets(uint32_t entry);
// 0x95E18, with requestTargetPathC (0x95EE0).
void pathWalkerBehaviour(uint32_t entry);
// 0x95FBA, with pauseAnimationTable (0x96256) and endWallFollowerPause (0x9625E).
void wallFollowerBehaviour(uint32_t entry);
void aimingTurretBehaviour(uint32_t entry);         // 0x96294
// 0x96334, with requestPathToGivenTarget (0x9646A) and startChargerRoute (0x9653E).
void steppingChargerBehaviour(uint32_t entry);
void airborneMotionBehaviour(uint32_t entry);       // 0x96560
void walkerShooterBehaviour(uint32_t entry);        // 0x96640
void requestTargetPathA(uint32_t entry);            // 0x9677C
void animatedWalkerBehaviour(uint32_t entry);       // 0x967C0
// 0x96934, with walkerStandAnimTable (0x96A44) and the five entries from 0x96A64 that go on as
// animatedWalkerBehaviour.
void requestTargetPathB(uint32_t entry);
void timedWalkerBehaviour(uint32_t entry);          // 0x96A6E
void emptyBehaviour(uint32_t entry);                // 0x96AA8
void fireAtTargetBehaviour(uint32_t entry);         // 0x96AAA
void turretBehaviour(uint32_t entry);               // 0x96ABA, with turretFrameTable (0x96AFE)
void fixedTurretBehaviour(uint32_t entry);          // 0x96B0E
// 0x96B40, with rotatingTurretFrameTable (0x96BC4).
void rotatingTurretBehaviour(uint32_t entry);
void proximityAttackBehaviour(uint32_t entry);      // 0x96BD4
void pickupLifetimeBehaviour(uint32_t entry);       // 0x96C46
void pickupCollectedBehaviour(uint32_t entry);      // 0x96C96
void shotColumnBehaviour(uint32_t entry);           // 0x96CAE, with shotColumnTable (0x96D7E)
// 0x96E02, with directionToHumanPlayer (0x96EB4) and downTurretFrameTable (0x96ECE).
void downFacingTurretBehaviour(uint32_t entry);
void reloadCountdownBehaviour(uint32_t entry);      // 0x96EDE
void popUpShooterBehaviour(uint32_t entry);         // 0x96EE4
void bounceOffWallsBehaviour(uint32_t entry);       // 0x96F34
// 0x97008, with spawnExplosionParticle (0x97110) and explosionFrameTable (0x9715A).
void bossExplosionSequence(uint32_t entry);
void playRandomExplosionSound(uint32_t entry);      // 0x971BA, with explosionSoundTable (0x971D4)
// 0x971DC, with spawnLargeExplosionParticle (0x9736C) and largeExplosionFrameTable (0x973B4).
void bossFinalDestructionSequence(uint32_t entry);

}  // namespace game::behaviours
