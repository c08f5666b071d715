// The enemy navigation: grids per height layer, height links, the flood path search, direction
// rays, path and chase directions, steering and the wall follower's probes. Each routine is
// entered at its 68000 address through the runtime (see the registry).
#pragma once

#include <cstdint>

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

// Entry addresses of this folder's routines, and of the labels inside them that other code
// enters: the one place each is named (game/entries.h lets every folder reach them).
namespace entry {
inline constexpr uint32_t kPathDirectionTowards = 0x93398;
inline constexpr uint32_t kPathDirectionTowardsTargets = 0x9339A;
inline constexpr uint32_t kFloodPathSearch = 0x93426;
inline constexpr uint32_t kChasePlayersDirection = 0x9390A;
inline constexpr uint32_t kResetNavigationFrame = 0x93A18;
inline constexpr uint32_t kInitNavGrids = 0x93A5A;
inline constexpr uint32_t kNavGridBorderFill = 0x93A7C;
inline constexpr uint32_t kBuildNavGrid = 0x93AAE;
inline constexpr uint32_t kNavGridFill = 0x93BF8;
inline constexpr uint32_t kFindHeightLinks = 0x93E58;
inline constexpr uint32_t kPathAcrossHeights = 0x93F3E;
inline constexpr uint32_t kProbeRay = 0x940E6;
inline constexpr uint32_t kMarkRaysFromCell = 0x9411C;
inline constexpr uint32_t kChooseSteeringDirection = 0x9415A;
inline constexpr uint32_t kNavProbe = 0x9B064;
inline constexpr uint32_t kProbeGridRay = 0x9B128;
inline constexpr uint32_t kMarkPlayerIfOnLayer = 0x9B1C2;
inline constexpr uint32_t kMarkPlayerSightLines = 0x9B1E0;
inline constexpr uint32_t kMarkSightLine = 0x9B21C;
}  // namespace entry

}  // namespace game::navigation
