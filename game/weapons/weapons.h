// Weapons, shots and special powers: the fire routines and shot spawning, the special powers with
// their timers, the overview map and the keys that change a player's selected special.
#pragma once

#include <cstdint>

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

}  // namespace game::weapons
