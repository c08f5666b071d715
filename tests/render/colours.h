// Colours the render tests paint and expect, as the pixel words the display layers hold (red in
// the low byte, alpha in the high one).
#pragma once

#include <cstdint>

namespace rendertest {

inline constexpr uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kRed = 0xFF0000FFu;

}  // namespace rendertest
