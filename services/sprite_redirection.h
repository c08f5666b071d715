// In-between sprites for players and shots that move between two of the game's eight directions.
// The game never knows: while it draws an entity, each blit whose source lies in a player's
// eight-direction graphics (or in the shot graphics) is pointed at the matching sprite of a
// 16-direction bank the host loaded into high emulated memory at start-up.
//
// Game thread only, inside the blit the game's register store started.
#pragma once

#include <cstdint>

namespace services {

// Banks in high memory: one per character 1 to 6, laid out like the game's player blocks, and
// one for the shots, laid out like the game's shot block.
inline constexpr uint32_t kCharacterBanks = 0xFC0000;
inline constexpr uint32_t kPlayerBlockStride = 0x6200;
inline constexpr uint32_t kPlayerBlockSize = 0x6000;
inline constexpr uint32_t kShotBank = 0xFE4C00;
inline constexpr uint32_t kShotBlockOffset = 0x9AB8;  // from `heapFreePtr`
inline constexpr uint32_t kShotBlockSize = 0x2900;

// Game variables that locate the game's own graphics blocks.
inline constexpr uint32_t kHeapFreePtr = 0xA606C + 0x738;   // long
inline constexpr uint32_t kGameHeapBase = 0xA606C + 0x73C;  // long

struct InBetweenSprite {
    bool applies = false;
    int32_t offset = 0;  // from the frame's own position in the bank
};

// Whether a player frame is drawn from the bank when the stick points in 16-direction `stick`,
// and where the bank sprite lies relative to the frame's own position.
InBetweenSprite inBetweenPlayerFrame(uint16_t frame, int stick);
// The same for a shot frame and the direction the shot was launched in.
InBetweenSprite inBetweenShotFrame(uint16_t frame, int direction);

// Moves `pointer` from [low, high) to the same place relative to `newBase`; false, and the
// pointer left alone, when it lies outside or the move would leave emulated memory.
bool relocateBlitPointer(uint32_t& pointer, uint32_t low, uint32_t high, uint32_t newBase);

// Installed as the blitter's client: may point the A, B and C sources of the blit about to run at
// an in-between sprite. Called only while an entity is being drawn.
void substituteDirectionalSprites(uint32_t& a, uint32_t& b, uint32_t& c);

// No entity being drawn.
void resetSpriteRedirection();

void svcBeginEntityDraw(uint32_t entry);  // 6: A6 the entity about to be drawn
void svcEndEntityDraw(uint32_t entry);    // 7

}  // namespace services
