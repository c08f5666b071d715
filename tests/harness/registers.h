// The register file as tests compare it: before and after a routine that must keep registers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/machine.h"

namespace vxtest {

// The whole register file but the stack pointers.
struct Registers {
    std::array<uint32_t, 8> d{};
    std::array<uint32_t, 7> a{};
    bool operator==(const Registers&) const = default;
};

inline Registers registers() {
    Registers r;
    for (int i = 0; i < 8; ++i) r.d[static_cast<size_t>(i)] = Sim68k::D(i).getLong();
    for (int i = 0; i < 7; ++i) r.a[static_cast<size_t>(i)] = Sim68k::A(i).getLong();
    return r;
}

// Distinct values in every register; A5 stays at the game variables.
inline void fillRegisters(uint32_t variables) {
    for (int i = 0; i < 8; ++i) Sim68k::D(i).value = static_cast<int32_t>(0x10203040u + 0x01010101u * static_cast<uint32_t>(i));
    for (int i = 0; i < 7; ++i) Sim68k::A(i).value = static_cast<int32_t>(0x00C00000u + 0x1000u * static_cast<uint32_t>(i));
    Sim68k::A(5).value = static_cast<int32_t>(variables);
}

}  // namespace vxtest
