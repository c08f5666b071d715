// Condition-code and operand-size helpers shared by the operation library.
#pragma once

#include <cstdint>
#include <type_traits>

#include "runtime/machine.h"

namespace Sim68k {

// Reads or writes an operand at the size of T (uint8_t, uint16_t or uint32_t).
template <typename T>
inline T readSized(const EffectiveAddress& ea) {
    if constexpr (sizeof(T) == 1) {
        return ea.getByte();
    } else if constexpr (sizeof(T) == 2) {
        return ea.getWord();
    } else {
        static_assert(sizeof(T) == 4);
        return ea.getLong();
    }
}

template <typename T>
inline void writeSized(EffectiveAddress& ea, T v) {
    if constexpr (sizeof(T) == 1) {
        ea.setByte(v);
    } else if constexpr (sizeof(T) == 2) {
        ea.setWord(v);
    } else {
        static_assert(sizeof(T) == 4);
        ea.setLong(v);
    }
}

// Replaces the status-register bits in `mask` with those of `bits`; every other bit is kept.
inline void setConditionCodes(uint32_t mask, uint32_t bits) {
    statusRegister = (statusRegister & ~mask) | (bits & mask);
}

// The sign bit of an operation size: uint8_t, uint16_t or uint32_t.
template <typename T>
inline constexpr uint32_t kSignBit = uint32_t{1} << (8 * sizeof(T) - 1);

template <typename T>
inline constexpr bool isNegative(T v) {
    static_assert(std::is_unsigned_v<T>);
    return (v & kSignBit<T>) != 0;
}

// The NZ rule: N from the result's sign, Z when it is zero, V and C cleared, X unchanged.
template <typename T>
inline void setNzRule(T result) {
    setConditionCodes(kFlagN | kFlagZ | kFlagV | kFlagC,
                      (isNegative(result) ? kFlagN : 0) | (result == 0 ? kFlagZ : 0));
}

}  // namespace Sim68k
