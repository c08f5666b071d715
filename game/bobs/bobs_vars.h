// Game variables and fixed 68000 addresses of the picture decoding and bob drawing routines.
// Variables are offsets from A5; everything else is an absolute address.
#pragma once

#include <cstdint>

#include "game/entries.h"
#include "game/game_vars.h"

namespace game::bobs {

using namespace game::vars;

// Graphics kinds.
inline constexpr uint16_t kKindChunky32 = 4;  // 32 rows of 32 chunky pixels
inline constexpr uint16_t kKindChunky48 = 8;  // 48 rows
inline constexpr uint16_t kKindWide = 2;      // bytes widened to words
inline constexpr uint16_t kKindWideAlt = 7;

// ---- Custom chips (A3 = kCustom where the routines reach them through A3) ------------------------
inline constexpr int32_t kBltbdatOffset = 0x72;

// ---- Fixed memory ------------------------------------------------------------------------------
// Blit variables inside the masked blitter's code area, read and written as data.
inline constexpr uint32_t kBlitShiftMask = 0x8220C;       // word; only its sign is read
inline constexpr uint32_t kBlitSourceModulo = 0x8220E;    // word
inline constexpr uint32_t kBlitDestPlaneStride = 0x82210; // long
inline constexpr uint32_t kBlitDestRowBytes = 0x82214;    // word
// Game-image tables the bob blitter reads.
inline constexpr uint32_t kEdgeMaskTable = 0x821C8;       // 17 longs, entry 16 - shift
inline constexpr uint32_t kBob16VariantTable = 0x81716;   // 4 longs by clip state
inline constexpr uint32_t kBob32VariantTable = 0x8174E;   // 8 longs by clip state
// Scratch: the mask each masked blit builds, and the picture decoder's five 80-byte line buffers.
inline constexpr uint32_t kBlitScratch = 0x1067FA;
inline constexpr uint32_t kIffLineBytes = 80;
inline constexpr uint32_t kIffLineBuffers = 5;

// Picture screens: 40-byte rows, planes this far apart.
inline constexpr uint32_t kPictureRowBytes = 40;
inline constexpr uint16_t kPictureRows = 200;
inline constexpr uint32_t kPictureFileLimit = 40000;  // the most bytes a picture load takes

// ---- Game variables (offsets from A5) ----------------------------------------------------------
inline constexpr int32_t kBlitFivePlanes = 0x7EC;        // byte: 0 four planes, 0xFF five
inline constexpr int32_t kIffLineBufferTable = 0xCB6;    // five longs, plane 0 first

// Playfield buffers: 48-byte rows.
inline constexpr uint16_t kPlayfieldRowBytes = 48;

// Palette slots the picture uses.
inline constexpr uint16_t kPicturePaletteSlot = 6;
inline constexpr uint16_t kPictureFollowSlot = 7;

namespace entry {
using namespace game::entries;
}  // namespace entry

}  // namespace game::bobs
