// Tile map: collision, map objects and pickups.
#pragma once

#include <cstdint>

#include "game/entries/map.h"

namespace game::map {

// Tiles
void fireMapTrigger(uint32_t entry);          // 0x9A032
void breakGate(uint32_t entry);               // 0x9A154, with gateBurstOffsets at 0x9A1B8
void restoreTileStamp(uint32_t entry);        // 0x9A1F8
void applyTileStamp(uint32_t entry);          // 0x9A25E
void initMapObjects(uint32_t entry);          // 0x9A2C8
void findMapObjectAt(uint32_t entry);         // 0x9A618
void openReachedGates(uint32_t entry);        // 0x9A67C, with exitOpenSounds at 0x9A776
void updateGateDistance(uint32_t entry);      // 0x9A796
void playerTileCallback(uint32_t entry);      // 0x9A81A, with finishTilePickup at 0x9AACA
void refillPlayersEnergy(uint32_t entry);     // 0x9AB06
void blastEightWays(uint32_t entry);          // 0x9AB4C
void summonOtherPlayer(uint32_t entry);       // 0x9AB54
void boostPlayers(uint32_t entry);            // 0x9AB9A
void openOverviewMap(uint32_t entry);         // 0x9ABA2
void launchTargetSeeker(uint32_t entry);      // 0x9ABAA
void fireAllEightWays(uint32_t entry);        // 0x9ABB2
void burstEightWayFire(uint32_t entry);       // 0x9ABBA
void destroyEnemiesWithFlash(uint32_t entry); // 0x9ABC8
void dropBurstBombAtCell(uint32_t entry);     // 0x9ABD6
void placeStationarySpecialAtCell(uint32_t entry);  // 0x9ABF2
void placeTimedObjectAtCell(uint32_t entry);  // 0x9AC0E
void addPlayerLife(uint32_t entry);           // 0x9AC2A
void ignoreItem(uint32_t entry);              // 0x9AC4A
void ignoreItem2(uint32_t entry);             // 0x9AC4C
void setCheckpointAndRevive(uint32_t entry);  // 0x9AC4E
void collectGold5(uint32_t entry);            // 0x9ACA0
void collectGold10(uint32_t entry);           // 0x9ACA6
void collectGold15(uint32_t entry);           // 0x9ACAC
void collectGold20(uint32_t entry);           // 0x9ACB2
void collectGold30(uint32_t entry);           // 0x9ACB8
void collectGold40(uint32_t entry);           // 0x9ACBE
void collectGold60(uint32_t entry);           // 0x9ACC4
void collectGold100(uint32_t entry);          // 0x9ACCA
void collectGold200(uint32_t entry);          // 0x9ACD0, with the shared tail collectGold at 0x9ACD6
void collectEnergy5(uint32_t entry);          // 0x9ACF4
void collectEnergy15(uint32_t entry);         // 0x9ACFA, with the shared tail addEnergyCapped at 0x9ACFC
void addSpecialCharge(uint32_t entry);        // 0x9AD30
void raiseWeaponPower(uint32_t entry);        // 0x9AD7C, with weaponPowerLimits behind 0x9ADAB
void entityTileCallback(uint32_t entry);      // 0x9ADB2
void alwaysPassTile(uint32_t entry);          // 0x9AE2C
void drawTileDissolves(uint32_t entry);       // 0x9AE30, with ditherTileGraphics at 0x9AEB8
void dissolveTileStamp(uint32_t entry);       // 0x9AF1E, with startTileDissolve at 0x9AFD0
void clearTileDissolves(uint32_t entry);      // 0x9B038
void findFreeDissolveSlot(uint32_t entry);    // 0x9B04A
void isPlayerInBox(uint32_t entry);           // 0x9B230
void killEnemiesInBox(uint32_t entry);        // 0x9B2A4
void triggerHiddenCell(uint32_t entry);       // 0x9B364


// Map collision and hazards
void collideWithMap(uint32_t entry);            // 0x912F8
void collideShotWithMap(uint32_t entry);        // 0x9137C
// 0x914F2, with guardedProbe (0x91651), the probe every collision test judges a cell through.
void probeMapEdges(uint32_t entry);
void collideSizeClass1WithMap(uint32_t entry);  // 0x9166E
void collideSizeClass5WithMap(uint32_t entry);  // 0x91684
// 0x916A2, with its four wide probes and touchCellsUnderWideBox (0x91A88).
void collideSizeClass4WithMap(uint32_t entry);
void slideAlongBlockedEdges(uint32_t entry);    // 0x91ADE
void tileAttrAtHotspot(uint32_t entry);         // 0x91C22
void triggerTileAtHotspot(uint32_t entry);      // 0x91C70
void scanTileRunUp(uint32_t entry);             // 0x91CBA
void scanTileRunDown(uint32_t entry);           // 0x91CC6
void scanTileRun(uint32_t entry);               // 0x91CD0
void findMarkerNear(uint32_t entry);            // 0x91D44
// 0x99BC2, with hazardNextOp (0x99C44), the op handlers of hazardOpTable and hazardEndTurn
// (0x9A028).
void runHazardScripts(uint32_t entry);
}  // namespace game::map
