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
inline constexpr uint32_t kShowIffPicture = 0x81124;
inline constexpr uint32_t kDecodeIlbm = 0x81176;
inline constexpr uint32_t kConvertGraphicsBlock = 0x812AC;
inline constexpr uint32_t kChunkyToPlanar16 = 0x81362;
inline constexpr uint32_t kShiftPixelPairIntoPlanes = 0x813AC;
inline constexpr uint32_t kDrawBob32x32 = 0x813CE;
inline constexpr uint32_t kDrawBob32x48 = 0x813D8;
inline constexpr uint32_t kDrawBob16x8 = 0x814EA;
inline constexpr uint32_t kDrawBob16x16 = 0x814F4;
inline constexpr uint32_t kDrawBob16x24 = 0x814FE;
inline constexpr uint32_t kDrawBob16x32 = 0x81508;
inline constexpr uint32_t kDrawBob16x48 = 0x81512;
inline constexpr uint32_t kDrawBobTiny = 0x8160A;
inline constexpr uint32_t kBlitBob16 = 0x816F4;
inline constexpr uint32_t kBlitBob16Return = 0x81714;
inline constexpr uint32_t kBlitBob32 = 0x81726;
inline constexpr uint32_t kBlitBob32AllWordsAlt = 0x81748;
inline constexpr uint32_t kBlitBob32NoWords = 0x8174A;
inline constexpr uint32_t kBlitBob32Return = 0x8174C;
inline constexpr uint32_t kSetupBlit4Planes48 = 0x8176E;
inline constexpr uint32_t kSetupBlit4Planes64 = 0x817CE;
inline constexpr uint32_t kSetupBlit4Planes80 = 0x8182E;
inline constexpr uint32_t kSetupBlit4Planes16 = 0x8188E;
inline constexpr uint32_t kSetupBlit4Planes32 = 0x818EE;
inline constexpr uint32_t kSetupPlayfieldBlit16 = 0x8194E;
inline constexpr uint32_t kSetupPlayfieldBlit32 = 0x819AE;
inline constexpr uint32_t kSetupBlit5Planes48 = 0x81A0E;
inline constexpr uint32_t kSetupBlit5Planes64 = 0x81A6E;
inline constexpr uint32_t kSetupBlit5Planes80 = 0x81ACE;
inline constexpr uint32_t kSetupBlit5Planes16 = 0x81B2E;
inline constexpr uint32_t kSetupBlit5Planes32 = 0x81B8E;
inline constexpr uint32_t kBlitFourPlaneRun32 = 0x81BEE;
inline constexpr uint32_t kBlitMaskedBob = 0x81CD4;
inline constexpr uint32_t kBlitBob32MiddleRight = 0x81D06;
inline constexpr uint32_t kBlitBob32LeftWord = 0x81D2E;
inline constexpr uint32_t kBlitBob32RightWord = 0x81D5E;
inline constexpr uint32_t kBlitBob16LeftWord = 0x81D8A;
inline constexpr uint32_t kBlitBob16RightWord = 0x81DA0;
inline constexpr uint32_t kBlitBob16BothWords = 0x81DB8;
inline constexpr uint32_t kBlitBob32AllWords = 0x81DD0;
inline constexpr uint32_t kBlitMaskedPlanes = 0x81DE4;
// Neighbours called by address.
inline constexpr uint32_t kMarkBobAreaDirty = 0x82674;
inline constexpr uint32_t kGetPaletteSlotPreserving = 0x91E64;
inline constexpr uint32_t kLoadFileById = 0x9298C;
inline constexpr uint32_t kGetPaletteSlot = 0x9D242;
}  // namespace entry

}  // namespace game::bobs
