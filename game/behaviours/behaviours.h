// Behaviours of enemies, bosses, pickups and shots: the routines installed into entity records
// through behaviourPtr, the boss sequences and the behaviour script blocks.
#pragma once

#include <cstdint>

#include "game/entries/behaviours.h"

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


// Shots and script blocks
void rangedShotBehaviour(uint32_t entry);                  // 0x973F8
void homingShotBehaviour(uint32_t entry);                  // 0x9741A
void straightShotBehaviour(uint32_t entry);                // 0x97484, runs on into 0x97496
void uncheckedStraightShotBehaviour(uint32_t entry);       // 0x97496
void slowRangedShotBehaviour(uint32_t entry);              // 0x974B8
void animatedShotBehaviour(uint32_t entry);                // 0x974DC
void lingeringShotBehaviour(uint32_t entry);               // 0x97528
void splittingShotBehaviour(uint32_t entry);               // 0x97596
void uncheckedStraightShotBehaviourAlt(uint32_t entry);    // 0x975D2, a copy of 0x97496
void lineShotBehaviour(uint32_t entry);                    // 0x975F4, runs on into 0x97606
void uncheckedLineShotBehaviour(uint32_t entry);           // 0x97606
void lineEmitterShotBehaviour(uint32_t entry);             // 0x97664
void chainedShotBehaviour(uint32_t entry);                 // 0x976A6
void twinSpreadShotBehaviour(uint32_t entry);              // 0x9774C
void shotImpactDispatch(uint32_t entry);                   // 0x977F4; its stubs are gameMain's
void targetSeekingShotBehaviour(uint32_t entry);           // 0x9784A
void arcingBombBehaviour(uint32_t entry);                  // 0x978EC; its landed phase is gameMain's
void eightWayBombBehaviour(uint32_t entry);                // 0x97972
void blastSpecialBehaviour(uint32_t entry);                // 0x979BA
void blastShotBehaviour(uint32_t entry);                   // 0x979F6
void smartBombBehaviour(uint32_t entry);                   // 0x97AC6
void updateArcFlight(uint32_t entry);                      // 0x97B6E
void arcBurstShotBehaviour(uint32_t entry);                // 0x97C36
void timedStationaryShotBehaviour(uint32_t entry);         // 0x97CA0
void stationaryAnimatedShotBehaviour(uint32_t entry);      // 0x97CB6
void enemyTryFire(uint32_t entry);                         // 0x97CDC
void endShotChain(uint32_t entry);                         // 0x97D6C
void cyclingFrameShotBehaviour(uint32_t entry);            // 0x97D8C
void uncheckedCyclingFrameShotBehaviour(uint32_t entry);   // 0x97DD4
void uncheckedLineEmitterShotBehaviour(uint32_t entry);    // 0x97E0A
void uncheckedHomingShotBehaviour(uint32_t entry);         // 0x97E3A

// Script blocks: each covers a stretch of script data from its entry; only the code pieces
// (named in behaviours_vars.h) are steps.
void playerDownScript(uint32_t entry);                     // 0x9FEB0, with finalBattleRespawnInPlace
void startDyingScriptA(uint32_t entry);                    // 0xA059A
void registerActivationScript(uint32_t entry);             // 0xA05C0
void startDyingScriptB(uint32_t entry);                    // 0xA0656
void startDyingScriptC(uint32_t entry);                    // 0xA06A6
void faceUpScript(uint32_t entry);                         // 0xA0A72
void faceUpRightScript(uint32_t entry);                    // 0xA0AE6
void faceRightScript(uint32_t entry);                      // 0xA0B5A
void faceDownRightScript(uint32_t entry);                  // 0xA0BCE
void faceDownScript(uint32_t entry);                       // 0xA0C42
void faceDownLeftScript(uint32_t entry);                   // 0xA0CB6
void faceLeftScript(uint32_t entry);                       // 0xA0D2A
void faceUpLeftScript(uint32_t entry);                     // 0xA0D9E
void moveAlongFacingScript(uint32_t entry);                // 0xA0E12
void soundCueScript(uint32_t entry);                       // 0xA100C
void liftOffLayerScript(uint32_t entry);                   // 0xA126E
void branchOnRouteNumberScript(uint32_t entry);            // 0xA1360
void hopInDirectionScript(uint32_t entry);                 // 0xA1630
void fireWeaponKindScript(uint32_t entry);                 // 0xA180C
void placeStaticShotScriptA(uint32_t entry);               // 0xA1B16
void placeStaticShotScriptB(uint32_t entry);               // 0xA1B44
void placeStaticShotScriptC(uint32_t entry);               // 0xA1B72
void spawnEnemiesScript(uint32_t entry);                   // 0xA1F4A
void quietHopInDirectionScript(uint32_t entry);            // 0xA238A
void bossDefeatScript(uint32_t entry);                     // 0xA25E6
}  // namespace game::behaviours
