// Addresses of the emulated machine that several of the harness's own sources write to: a game
// variable's, the joystick ports' and a routine of the game image that only returns.
#pragma once

#include <cstdint>

#include "game/game_vars.h"

namespace vxtest {

// The address of the game variable at `offset` from A5.
inline uint32_t var(int32_t offset) { return game::vars::kVariables + static_cast<uint32_t>(offset); }

// CIA A's port A: bit 7 reads 0 while port 1's fire is held, bit 6 while port 0's is.
inline constexpr uint32_t kCiaAPra = 0xBFE001;
// The direction counters of the joystick in port 1.
inline constexpr uint32_t kJoy1Dat = 0xDFF00C;

// A routine that only returns: the entries and actions that do nothing.
inline constexpr uint32_t kNothing = 0x8F05C;

}  // namespace vxtest
