// Game variables and fixed 68000 addresses of the picture decoding and bob drawing routines.
// Variables are offsets from A5; everything else is an absolute address.
#pragma once

#include <cstdint>

#include "game/game_vars.h"

namespace game::bobs {

using namespace game::vars;

// Graphics kinds.
inline constexpr uint16_t kKindChunky32 = 4;  // 32 rows of 32 chunky pixels
inline constexpr uint16_t kKindChunky48 = 8;  // 48 rows
inline constexpr uint16_t kKindWide = 2;      // bytes widened to words
inline constexpr uint16_t kKindWideAlt = 7;

namespace entry {
inline constexpr uint32_t kConvertGraphicsBlock = 0x812AC;
inline constexpr uint32_t kChunkyToPlanar16 = 0x81362;
inline constexpr uint32_t kShiftPixelPairIntoPlanes = 0x813AC;
}  // namespace entry

}  // namespace game::bobs
