#include "services/sprite_redirection.h"

#include <iterator>

#include "chips/blitter.h"
#include "runtime/boot.h"
#include "runtime/machine.h"
#include "services/analog_movement.h"
#include "services/service_state.h"

namespace services {
namespace {

constexpr uint16_t kFirstCharacter = 1;
constexpr uint16_t kLastCharacter = 6;
constexpr uint32_t kPlayerFrameSize = 0x200;
constexpr int32_t kShotFrameSize = 0x40;
// The shot bank is the last file boot places in high memory, after the six characters'.
constexpr size_t kShotBankFile = std::size(Sim68k::kHighMemoryFiles) - 1;
static_assert(Sim68k::kHighMemoryFiles[kShotBankFile].address == kShotBank);

// A pointer inside [low, low + size); the block's base comes from game memory, so the end is
// computed wide enough not to wrap.
bool inBlock(uint32_t pointer, uint64_t low, uint64_t size) {
    return pointer >= low && pointer < low + size;
}

bool anyInBlock(uint32_t a, uint32_t b, uint32_t c, uint64_t low, uint64_t size) {
    return inBlock(a, low, size) || inBlock(b, low, size) || inBlock(c, low, size);
}

// The bank sprite for the previous octant (counter-clockwise) from the frame's own position:
// the first frame of a group wraps round to the group's last.
int32_t previousOctantOffset(uint16_t frame) {
    constexpr auto kFrame = static_cast<int32_t>(kPlayerFrameSize);
    if (frame == 0 || frame == 40) return 7 * kFrame;
    if (frame >= 8 && frame <= 11) return 28 * kFrame;
    if (frame >= 12 && frame <= 39) return -4 * kFrame;
    return -kFrame;
}

bool isDirectionalShotFrame(uint16_t frame) {
    return (frame >= 40 && frame <= 71) || (frame >= 88 && frame <= 119);
}

void substitutePlayer(int player, uint32_t base, uint16_t frame, uint32_t& a, uint32_t& b,
                      uint32_t& c) {
    const InBetweenSprite sprite = inBetweenPlayerFrame(frame, lastAnalogDirection[player]);
    if (!sprite.applies) return;
    // Only the six characters have a bank; any other value would point the blit at memory
    // that holds no sprites.
    const uint16_t character = playerCharacter(player);
    if (character < kFirstCharacter || character > kLastCharacter) return;
    // Without its bank the game's own sprite is drawn rather than the untouched memory there.
    if (!Sim68k::highMemoryFileLoaded(character - kFirstCharacter)) return;
    const uint32_t bank = kCharacterBanks + (character - kFirstCharacter) * kPlayerBlockStride;
    const uint32_t newBase = static_cast<uint32_t>(static_cast<int32_t>(bank) + sprite.offset);
    const uint32_t high = base + kPlayerBlockSize;
    relocateBlitPointer(a, base, high, newBase);
    relocateBlitPointer(b, base, high, newBase);
    relocateBlitPointer(c, base, high, newBase);
}

}  // namespace

InBetweenSprite inBetweenPlayerFrame(uint16_t frame, int stick) {
    const int d = playerFrameDirection16(frame);
    if (d < 0) return {};
    const int diff = stick - d;
    if (diff != 1 && diff != -1 && diff != 15 && diff != -15) return {};
    return {true, diff == 1 ? previousOctantOffset(frame) : 0};
}

InBetweenSprite inBetweenShotFrame(uint16_t frame, int direction) {
    if (!isDirectionalShotFrame(frame)) return {};
    const int k = frame & 7;
    const int d = 4 - 2 * k < 0 ? 4 - 2 * k + 16 : 4 - 2 * k;
    const int diff = direction - d;
    if (diff != 1 && diff != -1 && diff != 15 && diff != -15) return {};
    if (diff != 1) return {true, 0};
    return {true, k != 0 ? -kShotFrameSize : 7 * kShotFrameSize};
}

bool relocateBlitPointer(uint32_t& pointer, uint32_t low, uint32_t high, uint32_t newBase) {
    if (pointer < low || pointer >= high) return false;
    const uint64_t moved = uint64_t{newBase} + (pointer - low);
    if (moved >= Sim68k::kMemorySize) return false;
    pointer = static_cast<uint32_t>(moved);
    return true;
}

void substituteDirectionalSprites(uint32_t& a, uint32_t& b, uint32_t& c) {
    const auto entity = static_cast<uint32_t>(chips::drawnEntity);
    const uint16_t frame = Sim68k::readWord(entity + kEntityFrame);
    const uint32_t heap = Sim68k::readLong(kGameHeapBase);

    // A block that matched lies below 4 GB, so from here its bounds fit 32 bits.
    if (anyInBlock(a, b, c, heap, kPlayerBlockSize)) {
        substitutePlayer(0, heap, frame, a, b, c);
        return;
    }
    const uint64_t player2Block = uint64_t{heap} + kPlayerBlockStride;
    if (anyInBlock(a, b, c, player2Block, kPlayerBlockSize)) {
        substitutePlayer(1, static_cast<uint32_t>(player2Block), frame, a, b, c);
        return;
    }

    if (!Sim68k::highMemoryFileLoaded(kShotBankFile)) return;
    const uint64_t shots = uint64_t{Sim68k::readLong(kHeapFreePtr)} + kShotBlockOffset;
    if (!anyInBlock(a, b, c, shots, kShotBlockSize)) return;
    const auto it = launchDirections.find(chips::drawnEntity);
    if (it == launchDirections.end()) return;
    const InBetweenSprite sprite = inBetweenShotFrame(frame, it->second.direction16);
    if (!sprite.applies) return;
    const auto low = static_cast<uint32_t>(shots);
    const uint32_t high = low + kShotBlockSize;
    const auto newBase = static_cast<uint32_t>(static_cast<int32_t>(kShotBank) + sprite.offset);
    relocateBlitPointer(a, low, high, newBase);
    relocateBlitPointer(b, low, high, newBase);
    relocateBlitPointer(c, low, high, newBase);
}

void resetSpriteRedirection() { chips::drawnEntity = 0; }

void svcBeginEntityDraw(uint32_t) { chips::drawnEntity = Sim68k::A(6).value; }

void svcEndEntityDraw(uint32_t) { chips::drawnEntity = 0; }

}  // namespace services
