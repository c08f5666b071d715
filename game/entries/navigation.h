// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::navigation::entry {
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
}  // namespace game::navigation::entry
