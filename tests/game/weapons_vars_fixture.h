// The game-variable addressing that the fire and the special-power fixtures share: A5 on the game
// variables, the address of a variable and the null entity.
#pragma once

#include <cstdint>

#include "game/weapons/weapons_vars.h"
#include "tests/harness/game_variables.h"

namespace game::weapons::test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline const uint32_t kNull = var(kNullEntity);

}  // namespace game::weapons::test
