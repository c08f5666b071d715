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

// Entry addresses of this folder's routines, and of the labels inside them that other code
// enters: the one place each is named (game/entries.h lets every folder reach them).
namespace entry {
inline constexpr uint32_t kBossSpinnerBehaviour = 0x95B56;
inline constexpr uint32_t kChooseBossFramePattern = 0x95C8C;
inline constexpr uint32_t kFireBossWeaponSets = 0x95D4A;
inline constexpr uint32_t kTryFireBossWeaponSet = 0x95D7A;
inline constexpr uint32_t kPathWalkerBehaviour = 0x95E18;
inline constexpr uint32_t kRequestTargetPathC = 0x95EE0;
inline constexpr uint32_t kWallFollowerBehaviour = 0x95FBA;
inline constexpr uint32_t kEndWallFollowerPause = 0x9625E;
inline constexpr uint32_t kAimingTurretBehaviour = 0x96294;
inline constexpr uint32_t kSteppingChargerBehaviour = 0x96334;
inline constexpr uint32_t kRequestPathToGivenTarget = 0x9646A;
inline constexpr uint32_t kStartChargerRoute = 0x9653E;
inline constexpr uint32_t kAirborneMotionBehaviour = 0x96560;
inline constexpr uint32_t kWalkerShooterBehaviour = 0x96640;
inline constexpr uint32_t kRequestTargetPathA = 0x9677C;
inline constexpr uint32_t kAnimatedWalkerBehaviour = 0x967C0;
inline constexpr uint32_t kRequestTargetPathB = 0x96934;
inline constexpr uint32_t kAnimatedWalkerAliases[] = {0x96A64, 0x96A66, 0x96A68, 0x96A6A, 0x96A6C};
inline constexpr uint32_t kTimedWalkerBehaviour = 0x96A6E;
inline constexpr uint32_t kEmptyBehaviour = 0x96AA8;
inline constexpr uint32_t kFireAtTargetBehaviour = 0x96AAA;
inline constexpr uint32_t kTurretBehaviour = 0x96ABA;
inline constexpr uint32_t kFixedTurretBehaviour = 0x96B0E;
inline constexpr uint32_t kRotatingTurretBehaviour = 0x96B40;
inline constexpr uint32_t kProximityAttackBehaviour = 0x96BD4;
inline constexpr uint32_t kPickupLifetimeBehaviour = 0x96C46;
inline constexpr uint32_t kPickupCollectedBehaviour = 0x96C96;
inline constexpr uint32_t kShotColumnBehaviour = 0x96CAE;
inline constexpr uint32_t kDownFacingTurretBehaviour = 0x96E02;
inline constexpr uint32_t kDirectionToHumanPlayer = 0x96EB4;
inline constexpr uint32_t kReloadCountdownBehaviour = 0x96EDE;
inline constexpr uint32_t kPopUpShooterBehaviour = 0x96EE4;
inline constexpr uint32_t kBounceOffWallsBehaviour = 0x96F34;
inline constexpr uint32_t kBossExplosionSequence = 0x97008;
inline constexpr uint32_t kSpawnExplosionParticle = 0x97110;
inline constexpr uint32_t kPlayRandomExplosionSound = 0x971BA;
inline constexpr uint32_t kBossFinalDestructionSequence = 0x971DC;
inline constexpr uint32_t kSpawnLargeExplosionParticle = 0x9736C;
inline constexpr uint32_t kRangedShotBehaviour = 0x973F8;
inline constexpr uint32_t kHomingShotBehaviour = 0x9741A;
inline constexpr uint32_t kStraightShotBehaviour = 0x97484;
inline constexpr uint32_t kUncheckedStraightShotBehaviour = 0x97496;
inline constexpr uint32_t kSlowRangedShotBehaviour = 0x974B8;
inline constexpr uint32_t kAnimatedShotBehaviour = 0x974DC;
inline constexpr uint32_t kLingeringShotBehaviour = 0x97528;
inline constexpr uint32_t kSplittingShotBehaviour = 0x97596;
inline constexpr uint32_t kUncheckedStraightShotBehaviourAlt = 0x975D2;
inline constexpr uint32_t kLineShotBehaviour = 0x975F4;
inline constexpr uint32_t kUncheckedLineShotBehaviour = 0x97606;
inline constexpr uint32_t kLineEmitterShotBehaviour = 0x97664;
inline constexpr uint32_t kChainedShotBehaviour = 0x976A6;
inline constexpr uint32_t kTwinSpreadShotBehaviour = 0x9774C;
inline constexpr uint32_t kShotImpactDispatch = 0x977F4;
inline constexpr uint32_t kShotImpactReturn = 0x97824;
inline constexpr uint32_t kTargetSeekingShotBehaviour = 0x9784A;
inline constexpr uint32_t kArcingBombBehaviour = 0x978EC;
inline constexpr uint32_t kArcingBombReturn = 0x97950;
inline constexpr uint32_t kEightWayBombBehaviour = 0x97972;
inline constexpr uint32_t kBlastSpecialBehaviour = 0x979BA;
inline constexpr uint32_t kBlastShotBehaviour = 0x979F6;
inline constexpr uint32_t kSmartBombBehaviour = 0x97AC6;
inline constexpr uint32_t kUpdateArcFlight = 0x97B6E;
inline constexpr uint32_t kArcBurstShotBehaviour = 0x97C36;
inline constexpr uint32_t kTimedStationaryShotBehaviour = 0x97CA0;
inline constexpr uint32_t kStationaryAnimatedShotBehaviour = 0x97CB6;
inline constexpr uint32_t kEnemyTryFire = 0x97CDC;
inline constexpr uint32_t kEndShotChain = 0x97D6C;
inline constexpr uint32_t kCyclingFrameShotBehaviour = 0x97D8C;
inline constexpr uint32_t kUncheckedCyclingFrameShotBehaviour = 0x97DD4;
inline constexpr uint32_t kUncheckedLineEmitterShotBehaviour = 0x97E0A;
inline constexpr uint32_t kUncheckedHomingShotBehaviour = 0x97E3A;
inline constexpr uint32_t kPlayerDownScript = 0x9FEBA;             // code address of the block
inline constexpr uint32_t kPlayerDownCameraRequest = 0x9FFC6;
inline constexpr uint32_t kPlayerDownPartner = 0x9FFD6;
inline constexpr uint32_t kFinalBattleRespawnInPlace = 0xA003E;
inline constexpr uint32_t kFinalBattleRespawnReturn = 0xA0082;
inline constexpr uint32_t kStartDyingScriptA = 0xA059E;
inline constexpr uint32_t kCountActivationScript = 0xA05C2;
inline constexpr uint32_t kCountActivationTail = 0xA05D6;
inline constexpr uint32_t kActivationAnimScript = 0xA0608;
inline constexpr uint32_t kStartDyingScriptB = 0xA0658;
inline constexpr uint32_t kStartDyingScriptC = 0xA06A8;
inline constexpr uint32_t kFaceUpScript = 0xA0ABE;
inline constexpr uint32_t kFaceUpRightScript = 0xA0B32;
inline constexpr uint32_t kFaceRightScript = 0xA0BA6;
inline constexpr uint32_t kFaceDownRightScript = 0xA0C1A;
inline constexpr uint32_t kFaceDownScript = 0xA0C8E;
inline constexpr uint32_t kFaceDownLeftScript = 0xA0D02;
inline constexpr uint32_t kFaceLeftScript = 0xA0D76;
inline constexpr uint32_t kFaceUpLeftScript = 0xA0DEA;
inline constexpr uint32_t kMoveCountScript = 0xA0E14;
inline constexpr uint32_t kMoveStepScript = 0xA0E42;
inline constexpr uint32_t kSoundCueScript = 0xA1016;
inline constexpr uint32_t kLiftOffLayerScript = 0xA1272;
inline constexpr uint32_t kLandOnLayerScript = 0xA1292;
inline constexpr uint32_t kBranchOnRouteNumberScript = 0xA1362;
inline constexpr uint32_t kHopUpScript = 0xA1642;
inline constexpr uint32_t kHopRightScript = 0xA1650;
inline constexpr uint32_t kHopDownScript = 0xA165E;
inline constexpr uint32_t kHopLeftScript = 0xA166C;
inline constexpr uint32_t kHopStart = 0xA1672;
inline constexpr uint32_t kHopFrameScript = 0xA16A2;
inline constexpr uint32_t kHopTakeOffScript = 0xA16CE;
inline constexpr uint32_t kHopStepScript = 0xA1710;
inline constexpr uint32_t kFireWeaponKindScript = 0xA1810;
inline constexpr uint32_t kPlaceStaticShotScriptA = 0xA1B24;
inline constexpr uint32_t kPlaceStaticShotScriptB = 0xA1B52;
inline constexpr uint32_t kPlaceStaticShotScriptC = 0xA1B80;
inline constexpr uint32_t kSpawnerReloadScript = 0xA1F54;
inline constexpr uint32_t kSpawnOneEnemyScript = 0xA1FD4;
inline constexpr uint32_t kSpawnEnemyGroupScript = 0xA2042;
inline constexpr uint32_t kQuietHopUpScript = 0xA239C;
inline constexpr uint32_t kQuietHopRightScript = 0xA23AA;
inline constexpr uint32_t kQuietHopDownScript = 0xA23B8;
inline constexpr uint32_t kQuietHopLeftScript = 0xA23C6;
inline constexpr uint32_t kQuietHopStart = 0xA23CC;
inline constexpr uint32_t kQuietHopFrameScript = 0xA23FC;
inline constexpr uint32_t kQuietHopTakeOffScript = 0xA242A;
inline constexpr uint32_t kQuietHopStepScript = 0xA2478;
inline constexpr uint32_t kBossPhaseFlagScript = 0xA2604;
inline constexpr uint32_t kBossDefeatScript = 0xA2648;
inline constexpr uint32_t kBossEnergyScript = 0xA26A6;
}  // namespace entry

}  // namespace game::behaviours
