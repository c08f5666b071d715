// What the operation tests share: short names for the condition codes, the fill of the register
// bits above an operation's size, a memory area with its guard byte, sized memory access, and a
// register's contents as an unsigned long.
#pragma once

#include <cstdint>

#include "runtime/machine.h"

namespace opstest {

inline constexpr uint32_t kX = Sim68k::kFlagX, kN = Sim68k::kFlagN, kZ = Sim68k::kFlagZ,
                          kV = Sim68k::kFlagV, kC = Sim68k::kFlagC;
inline constexpr uint32_t kAllCcr = kX | kN | kZ | kV | kC;

inline constexpr uint32_t kFill = 0xA5A5A5A5;  // register bits above the operation's size
inline constexpr uint32_t kMemory = 0x1000;
inline constexpr uint8_t kGuard = 0xEE;

inline uint32_t sizeMask(int size) { return size == 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1; }

inline void pokeSized(uint32_t a, int size, uint32_t v) {
    if (size == 1) Sim68k::writeByte(a, static_cast<uint8_t>(v));
    if (size == 2) Sim68k::writeWord(a, static_cast<uint16_t>(v));
    if (size == 4) Sim68k::writeLong(a, v);
}

inline uint32_t peekSized(uint32_t a, int size) {
    return size == 1 ? Sim68k::readByte(a) : size == 2 ? Sim68k::readWord(a) : Sim68k::readLong(a);
}

inline uint32_t contents(const Sim68k::EffectiveAddress& r) { return static_cast<uint32_t>(r.value); }

}  // namespace opstest
