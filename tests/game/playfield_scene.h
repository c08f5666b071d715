// The playfield scene the tests and the benchmark draw: three playfield buffers, a tile set whose
// every line and plane holds its own word, a tile map with special tiles and high cell bits, and
// the variables that point at them (the draw buffer the second, its mask the second).
#pragma once

#include <cstdint>

#include "game/playfield/playfield_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"

namespace playfieldtest {

using namespace game::playfield;

using namespace vxtest::gamevars;

inline constexpr uint32_t kBuffers = 0x110000;  // three back to back
inline constexpr uint32_t kTiles = 0x150000;    // 420 graphics of 128 bytes
inline constexpr uint32_t kMap = 0x160000;
inline constexpr uint16_t kMapWidth = 40;       // tiles
inline constexpr uint16_t kMapHeight = 30;
inline constexpr uint32_t kPlane = kPlayfieldPlaneBytes;

// The word of plane p (0-3), line l of tile number n.
inline uint16_t tileWord(uint32_t n, uint32_t l, uint32_t p) {
    return static_cast<uint16_t>(((n * 0x9E37u) ^ (l * 0x0123u) ^ (p * 0x4567u) ^ 0x8000u) | 1u);
}
// The map cell at (column, row): tile numbers spread over the whole set, special tiles among
// them, and high bits that the drawing must ignore.
inline uint16_t mapCell(uint32_t column, uint32_t row) {
    const uint32_t n = (column * 7 + row * 13) % 420;
    return static_cast<uint16_t>(n | ((row & 3) << 9) | ((column & 1) << 15));
}

inline uint32_t buffer(uint32_t n) { return kBuffers + n * kPlayfieldBytes; }

inline void buildScene() {
    using Sim68k::writeLong;
    using Sim68k::writeWord;
    for (uint32_t b = 0; b < 3; ++b) writeLong(at(kScreenBuffers + 4 * static_cast<int32_t>(b)), buffer(b));
    writeLong(at(kDrawScreen), buffer(1));
    writeLong(at(kShownScreen), buffer(2));
    writeLong(at(kSpareScreen), buffer(0));
    writeWord(at(kVisibleTileRows), 11);
    for (uint32_t n = 0; n < 420; ++n) {
        for (uint32_t l = 0; l < 16; ++l) {
            for (uint32_t p = 0; p < 4; ++p) writeWord(kTiles + 128 * n + 8 * l + 2 * p, tileWord(n, l, p));
        }
        writeLong(at(kTileGraphicsTable + 4 * static_cast<int32_t>(n)), kTiles + 128 * n);
    }
    for (uint32_t r = 0; r < kMapHeight; ++r) {
        for (uint32_t c = 0; c < kMapWidth; ++c) writeWord(kMap + 2 * (r * kMapWidth + c), mapCell(c, r));
    }
    writeLong(at(kTileMapPtr), kMap);
    writeWord(at(kMapRowBytes), 2 * kMapWidth);
    writeLong(at(kDirtyMaskPtrs), at(kDirtyMasks + kMaskBytes));
    writeLong(at(kDirtyMaskPtrs + 4), at(kDirtyMasks));
    writeLong(at(kDirtyMaskPtrs + 8), at(kDirtyMasks + 2 * kMaskBytes));
}

}  // namespace playfieldtest
