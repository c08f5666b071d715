// Picture decoding and bob drawing: IFF pictures, the conversion of loaded graphics blocks into
// the layout the bob blitter draws from, the blitter set-up family, the masked bob blitter and the
// clipped bob drawers.
#pragma once

#include <cstdint>

#include "game/entries/bobs.h"

namespace game::bobs {

void showIffPicture(uint32_t entry);  // 0x81124
void decodeIlbm(uint32_t entry);      // 0x81176

void convertGraphicsBlock(uint32_t entry);  // 0x812AC
// 0x81362, with its inner step shiftPixelPairIntoPlanes at 0x813AC.
void chunkyToPlanar16(uint32_t entry);

// 0x813CE, with the entry drawBob32x48 at 0x813D8.
void drawBob32x32(uint32_t entry);
// 0x814EA, with the entries drawBob16x16 0x814F4, drawBob16x24 0x814FE, drawBob16x32 0x81508 and
// drawBob16x48 0x81512.
void drawBob16x8(uint32_t entry);
void drawBobTiny(uint32_t entry);  // 0x8160A

void blitBob16(uint32_t entry);  // 0x816F4
// 0x81726, with the variant entries blitBob32AllWordsAlt 0x81748 and blitBob32NoWords 0x8174A.
void blitBob32(uint32_t entry);

void setupBlit4Planes48(uint32_t entry);    // 0x8176E
void setupBlit4Planes64(uint32_t entry);    // 0x817CE
void setupBlit4Planes80(uint32_t entry);    // 0x8182E
void setupBlit4Planes16(uint32_t entry);    // 0x8188E
void setupBlit4Planes32(uint32_t entry);    // 0x818EE
void setupPlayfieldBlit16(uint32_t entry);  // 0x8194E
void setupPlayfieldBlit32(uint32_t entry);  // 0x819AE
void setupBlit5Planes48(uint32_t entry);    // 0x81A0E
void setupBlit5Planes64(uint32_t entry);    // 0x81A6E
void setupBlit5Planes80(uint32_t entry);    // 0x81ACE
void setupBlit5Planes16(uint32_t entry);    // 0x81B2E
// 0x81B8E, with blitFourPlaneRun32 at 0x81BEE behind its return.
void setupBlit5Planes32(uint32_t entry);

// 0x81CD4 and its variant entries 0x81D06, 0x81D2E, 0x81D5E, 0x81D8A, 0x81DA0, 0x81DB8, 0x81DD0.
void blitMaskedBob(uint32_t entry);
void blitMaskedPlanes(uint32_t entry);  // 0x81DE4

}  // namespace game::bobs
