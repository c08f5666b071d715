// Test support: what a player sees of the graphics drawn in play. The playfield buffers, the
// status panel and the shop's picture screen are read back pixel by pixel, and a bob's own picture
// is read from its graphics, so a test can tell that a bob shows where it stands, clipped at the
// view's edges, in the colours its graphics give. Variants of the synthetic game give the
// graphics that only some data reaches: start-up sprite blocks stored in the compact kinds the
// loader converts, the shop's widest items, and the last level with its way into the final stage.
#pragma once

#include <cstdint>

#include "tests/harness/synthetic_game.h"

namespace vxtest {

// The masked blitter's edge masks as the game image has them behind the blitter's code: entry k
// keeps the k leftmost pixels of a word in its high word and the 16 - k rightmost in its low word.
// Without them every bob cut at an edge of the view loses the word the cut goes through.
void writeEdgeMaskTable(GameImage& im);

// The colour within its bank (planes 0-3) of the pixel at view column x, view line y of the
// playfield buffer at `screen`; x counts from the buffer's first column (an entity's x less the
// camera's x rounded down to 16).
uint8_t playfieldColour(uint32_t screen, int x, int y);

// The colour of pixel (x, y) of frame `frame` of a bob `width` (16 or 32) pixels wide and `lines`
// high whose four planes are stored interleaved line by line from `graphics`.
uint8_t bobColour(uint32_t graphics, int width, int lines, int frame, int x, int y);

// The colour of pixel x, y of the chunky frames storeStartupSpritesCompact stores (never 0).
inline constexpr uint8_t chunkyPixel(int x, int y) { return static_cast<uint8_t>((x / 4 + 3 * y) % 15 + 1); }

// Byte i of the byte-row block of banks 4 and 5 as storeStartupSpritesCompact stores it.
inline constexpr uint8_t byteRowByte(uint32_t i) { return static_cast<uint8_t>(0x81 + 3 * i); }

// The start-up sprite blocks stored as the loader converts them: the 32 by 48 frame of bank 0 and
// the 32 by 32 frame of bank 2 as chunky pixels, two a byte with the left one in the high nibble,
// and the banks 4 and 5 block as rows a byte wide, which the conversion widens to words. Game.bin
// and the start-up data file are written again.
void storeStartupSpritesCompact(SyntheticGame& g);

// The shop's two four-plane items of the widest and the 32-pixel kind: the shop menu list's first
// entry (shown while player 1 is served) draws a 32 by 32 item, its 21st (shown for player 1's
// character) an 80 by 24 one, both from pictures of shopItemPixel's colours put into the shop's
// graphics sheet. Game.bin and the game archive are written again.
struct ShopItem {
    uint16_t x, y;
    int width, lines;
    uint8_t fill;  // the colour bank the item routine paints under the item
};
inline constexpr ShopItem kShopItem32 = {40, 150, 32, 32, 2};
inline constexpr ShopItem kShopItem80 = {152, 100, 80, 24, 10};
inline constexpr uint8_t shopItemPixel(int x, int y) { return static_cast<uint8_t>((x / 3 + 2 * y) % 15 + 1); }
void showWideShopItems(SyntheticGame& g);

// The synthetic game with the last level, level 16 (index 15), whose exit gate is exit 2 and
// leads back to the same level: the way into the final stage. Its room is that of the other
// levels, its music the first world's. It is entered at its checkpoint 0 near the room's top left
// corner, with the exit gate just below, and exit 2 names checkpoint 1, near the bottom left
// corner. The start-up's banks 4 and 5 get a block of their own whose frames 155 to 163, the
// status panel's frame tiles, hold finalStageTilePixel's pictures. Game.bin, the game data, the
// start-up data and the game archive are written again.
inline constexpr uint16_t kFinalLevel = kFinalBattleLevel;
struct MapPoint {
    uint16_t x, y;
};
inline constexpr MapPoint kFinalStart = {96, 72}, kFinalRestart = {96, 1756};
inline constexpr uint32_t kFirstFrameTile = 155, kFrameTiles = 9;
inline constexpr uint8_t finalStageTilePixel(uint32_t tile, int x, int y) {
    return static_cast<uint8_t>((x + y + 3 * tile) % 3 == 0 ? 0 : (x / 2 + y + tile) % 15 + 1);
}
void addFinalStage(SyntheticGame& g);

// The colour (planes 0-3) of pixel x, y of the status panel.
uint8_t panelColour(int x, int y);

// The colour (all eight planes) of pixel x, y of the eight-plane picture screen at `screen`.
uint8_t deepPictureColour(uint32_t screen, int x, int y);

}  // namespace vxtest
