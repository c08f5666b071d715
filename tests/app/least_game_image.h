// The smallest game image the program takes: through the game's copper list template, which ends
// at 0x103B02, in an image that holds the game from 0x80000.
#pragma once

#include <cstddef>

namespace vxtest {

inline constexpr size_t kLeastImage = 0x103B02 - 0x80000;

}  // namespace vxtest
