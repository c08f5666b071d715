// Picture decoding and bob drawing: the conversion of loaded graphics blocks into the layout the
// bob blitter draws from.
#pragma once

#include <cstdint>

namespace game::bobs {

void convertGraphicsBlock(uint32_t entry);  // 0x812AC
// 0x81362, with its inner step shiftPixelPairIntoPlanes at 0x813AC.
void chunkyToPlanar16(uint32_t entry);

}  // namespace game::bobs
