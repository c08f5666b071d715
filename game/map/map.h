// Tile map: entity and shot collision with the map, tile queries, map objects and pickups.
#pragma once

#include <cstdint>

namespace game::map {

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
