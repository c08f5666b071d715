// The enemy navigation: grids per height layer, height links, the flood path search, direction
// rays, path and chase directions, steering and the wall follower's probes. Each routine is
// entered at its 68000 address through the runtime (see the registry).
#pragma once

#include <cstdint>

#include "game/entries/navigation.h"

namespace game::navigation {

void pathDirectionTowards(uint32_t entry);     // 0x93398; second entry 0x9339A
void floodPathSearch(uint32_t entry);          // 0x93426
void chasePlayersDirection(uint32_t entry);    // 0x9390A
void resetNavigationFrame(uint32_t entry);     // 0x93A18
void initNavGrids(uint32_t entry);             // 0x93A5A; navGridBorderFill at 0x93A7C
void buildNavGrid(uint32_t entry);             // 0x93AAE; navGridFill at 0x93BF8
void findHeightLinks(uint32_t entry);          // 0x93E58
void pathAcrossHeights(uint32_t entry);        // 0x93F3E
void probeRay(uint32_t entry);                 // 0x940E6
void markRaysFromCell(uint32_t entry);         // 0x9411C
void chooseSteeringDirection(uint32_t entry);  // 0x9415A
void navProbe(uint32_t entry);                 // 0x9B064; probeGridRay at 0x9B128
void markPlayerIfOnLayer(uint32_t entry);      // 0x9B1C2
void markPlayerSightLines(uint32_t entry);     // 0x9B1E0; markSightLine at 0x9B21C

}  // namespace game::navigation
