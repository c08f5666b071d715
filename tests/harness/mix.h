// The harness's pseudo-random draws: a 64-bit mix (the finaliser of splitmix64) that spreads any
// seed over all bits, so draws from neighbouring seeds have nothing in common.
#pragma once

#include <cstdint>

namespace vxtest {

inline uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace vxtest
