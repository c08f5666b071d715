// Weapons, shots and special powers: the fire routines and shot spawning, the special powers with
// their timers, the overview map and the keys that change a player's selected special.
#pragma once

#include <cstdint>

#include "game/entries/weapons.h"

namespace game::weapons {

// Special powers
// 0x90578, with its handler table at 0x905B2 and the handlers inside it: the bare return
// (0x905D2), throwSmartBomb (0x905D4) and throwBlastBomb (0x90636).
void useSpecialPower(uint32_t entry);
void specialEightWayBlast(uint32_t entry);        // 0x9068C
void startPlayersBoost(uint32_t entry);           // 0x9070A
void tickPlayersBoostIfActive(uint32_t entry);    // 0x90784
void tickPlayersBoost(uint32_t entry);            // 0x90798
void throwEightWayBomb(uint32_t entry);           // 0x9082C
void specialEightWayFire(uint32_t entry);         // 0x90882
void fireWeaponEightWays(uint32_t entry);         // 0x908D2
void spawnBurstBomb(uint32_t entry);              // 0x908FE
void fireBurstBombShots(uint32_t entry);          // 0x90928
void showOverviewMap(uint32_t entry);             // 0x90966
// 0x90B02, with markEntityOnOverview (0x90CA2) and markPointOnOverview (0x90CB4).
void drawOverviewMarkers(uint32_t entry);
void drawOverviewTiles(uint32_t entry);           // 0x90D02, with plotOverviewDot (0x90DC2)
void drawOverviewFrame(uint32_t entry);           // 0x90E3A, with drawOverviewFramePiece (0x90EC2)
void spawnTargetSeeker(uint32_t entry);           // 0x90EF8
void healPlayerByThird(uint32_t entry);           // 0x90F36
void extendFreezeTimer(uint32_t entry);           // 0x90F7A
void tickFreezeTimer(uint32_t entry);             // 0x90F84
void extendCeaseFireTimer(uint32_t entry);        // 0x90F96
void tickCeaseFireTimer(uint32_t entry);          // 0x90FA0
void extendInvulnerabilityTimer(uint32_t entry);  // 0x90FB2
void tickInvulnerabilityTimer(uint32_t entry);    // 0x90FBC
void startTimedObject(uint32_t entry);            // 0x9100A
void tickTimedObject(uint32_t entry);             // 0x91060
void spawnStationarySpecial(uint32_t entry);      // 0x91090
void destroyAllEnemies(uint32_t entry);           // 0x910C2
void timerCountdownSound(uint32_t entry);         // 0x911A4, with countdownSoundTable at 0x911D6
void handleSpecialKeys(uint32_t entry);           // 0x911E2
// Fire and shots
// 0x8F1FE, with its second entry fireWeaponKind (0x8F202) and the sound and routine tables.
void fireWeapon(uint32_t entry);
void fireSingleShot(uint32_t entry);                 // 0x8F330
void fireEmitterShot(uint32_t entry);                // 0x8F362, with its power tables
void fireSpreadA(uint32_t entry);                    // 0x8F402, with its tables
void fireSpreadB(uint32_t entry);                    // 0x8F4C0, with its tables
void fireSpread(uint32_t entry);                     // 0x8F550
void fireLineShotBurst(uint32_t entry);              // 0x8F6DE, with its power tables
void setupShotLine(uint32_t entry);                  // 0x8F798
void jitterShotPosition(uint32_t entry);             // 0x8F838
void fireChainedShot(uint32_t entry);                // 0x8F85E, with its power tables
void placeImpactAtOwner(uint32_t entry);             // 0x8F908
void firePoweredTwinSpreadShots(uint32_t entry);     // 0x8F98A, with its tables
void placeEffectAtOwner(uint32_t entry);             // 0x8FAA0
void fireEmitterShotWithEffect(uint32_t entry);      // 0x8FAFE
void fireStraightShotWithEffect(uint32_t entry);     // 0x8FB60
void fireSplittingShotsOddOctants(uint32_t entry);   // 0x8FBAC
void fireUncheckedShotsOddOctants(uint32_t entry);   // 0x8FC02
void fireFourWayShots(uint32_t entry);               // 0x8FC5C
void fireLingeringShot(uint32_t entry);              // 0x8FCBE
void fireRangedShot(uint32_t entry);                 // 0x8FCF2
void fireHomingShot(uint32_t entry);                 // 0x8FD2C
void fireStraightShotsEightWays(uint32_t entry);     // 0x8FD66
void throwArcingBomb(uint32_t entry);                // 0x8FDB8
void throwArcBurstShot(uint32_t entry);              // 0x8FE0A
void fireEightWayBurst(uint32_t entry);              // 0x8FE5C
void playAnimationForFacing(uint32_t entry);         // 0x8FEF4
void fireAnimatedShotFrame61(uint32_t entry);        // 0x8FF30
void fireAnimatedShotFrame147(uint32_t entry);       // 0x8FF6C
void fireAnimatedShotFrame32(uint32_t entry);        // 0x8FFAA
void fireAnimatedShotFrame65(uint32_t entry);        // 0x8FFEC
void fireStraightShotFrame60(uint32_t entry);        // 0x90024
void placeStationaryAnimatedShot(uint32_t entry);    // 0x90056
void fireTwinSpreadShot(uint32_t entry);             // 0x9008A
void fireSlowAnimatedShotFrame61(uint32_t entry);    // 0x900CE
void placeStaticShotAtOwner(uint32_t entry);         // 0x9010E
void fireCyclingFrameShot(uint32_t entry);           // 0x90186
void spawnShotAtOwner(uint32_t entry);               // 0x901B8
// 0x90202, with its frame table and its second entry fireWeaponEightWaysAtSetPower (0x90242).
void fireUncheckedStraightShot(uint32_t entry);
void fireUncheckedCyclingFrameShot(uint32_t entry);  // 0x90294
void fireUncheckedEmitterShot(uint32_t entry);       // 0x902C0, with its power tables
void fireUncheckedHomingShot(uint32_t entry);        // 0x90358
void fireTintedAnimatedShotFrame96(uint32_t entry);  // 0x9038A
void fireTintedAnimatedShotFrame32(uint32_t entry);  // 0x903CA
void fireAnimatedShotFrame151(uint32_t entry);       // 0x9040A
void setShotFlagFromD3(uint32_t entry);              // 0x90444
void spawnShot(uint32_t entry);                      // 0x90454

}  // namespace game::weapons
