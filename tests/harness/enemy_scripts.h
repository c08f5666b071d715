// What the sources that write enemies' animation scripts and tables into emulated memory share:
// the script words they all write, an arena enemy's animation table, and the reverse of a
// direction code.
#pragma once

#include <cstdint>

#include "game/loading/loading_vars.h"
#include "runtime/machine.h"

namespace vxtest {

// Script words: command n is the word (0x100 - n) << 8; the low byte is the command's own.
inline constexpr uint16_t kGoto = 0xFE00;          // then the offset from the word behind it
inline constexpr uint16_t kSetAnimation = 0xFD00;  // then the animation
inline constexpr uint16_t kBehaviourOn = 0xFC01;
inline constexpr uint16_t kEndAndDeactivate = 0xF900;
inline constexpr uint16_t kCallRoutine = 0xF800;  // then the routine's address
inline constexpr uint16_t kEndFrame = 0xF600;

// Arena enemy `n` (enemy type 2 + n) plays the animations of the table at `table`.
inline void setTypeAnimations(int n, uint32_t table) {
    using namespace game::loading;
    Sim68k::writeLong(kEnemyTypeTable + kEnemyTypeSize * static_cast<uint32_t>(2 + n), table);
}

// Direction codes: bit 0 up, 1 down, 2 left, 3 right. The code of the opposite direction.
inline uint16_t opposite(uint16_t code) {
    return static_cast<uint16_t>(((code & 1) << 1) | ((code & 2) >> 1) | ((code & 4) << 1) | ((code & 8) >> 1));
}

}  // namespace vxtest
