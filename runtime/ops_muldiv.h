// Word multiplication (16 x 16 -> 32 bits) and division (32 / 16 bits) into a data register.
//
// Where the 68000 would trap, on a zero divisor, these operations do nothing at all: register and
// every flag keep their values. A quotient that does not fit in 16 bits sets V, clears C and
// leaves the register, N, Z and X alone. X never changes.
#pragma once

#include <cstdint>

#include "runtime/flags.h"
#include "runtime/machine.h"

namespace Sim68k {

namespace alu {

inline void setProductFlags(uint32_t product) {
    setConditionCodes(kFlagN | kFlagZ | kFlagV | kFlagC,
                      ((product & 0x80000000u) ? kFlagN : 0) | (product == 0 ? kFlagZ : 0));
}

inline void setDivisionOverflow() { setConditionCodes(kFlagV | kFlagC, kFlagV); }

// The register receives the remainder in its upper word and the quotient in its lower word.
inline void finishDivision(Register& r, uint32_t quotient, uint32_t remainder) {
    const uint16_t q = static_cast<uint16_t>(quotient);
    setConditionCodes(kFlagN | kFlagZ | kFlagV | kFlagC,
                      ((q & 0x8000u) ? kFlagN : 0) | (q == 0 ? kFlagZ : 0));
    r.setLong((remainder << 16) | q);
}

}  // namespace alu

inline void muluW(uint32_t value, Register& r) {
    const uint32_t product = uint32_t{r.getWord()} * static_cast<uint16_t>(value);
    alu::setProductFlags(product);
    r.setLong(product);
}

inline void mulsW(uint32_t value, Register& r) {
    const int32_t product =
        int32_t{static_cast<int16_t>(r.getWord())} * static_cast<int16_t>(value);
    alu::setProductFlags(static_cast<uint32_t>(product));
    r.setLong(static_cast<uint32_t>(product));
}

inline void divuW(uint32_t value, Register& r) {
    const uint32_t divisor = static_cast<uint16_t>(value);
    if (divisor == 0) return;
    const uint32_t dividend = r.getLong();
    const uint32_t quotient = dividend / divisor;
    if (quotient > 0xFFFFu) return alu::setDivisionOverflow();
    alu::finishDivision(r, quotient, dividend % divisor);
}

inline void divsW(uint32_t value, Register& r) {
    // 64-bit host arithmetic: the one quotient that overflows 32 bits, -2^31 / -1, is only a
    // 16-bit overflow here instead of a host fault.
    const int64_t divisor = static_cast<int16_t>(value);
    if (divisor == 0) return;
    const int64_t dividend = static_cast<int32_t>(r.getLong());
    const int64_t quotient = dividend / divisor;  // truncates toward zero, as the 68000 does
    if (quotient < -32768 || quotient > 32767) return alu::setDivisionOverflow();
    const int64_t remainder = dividend - quotient * divisor;  // takes the sign of the dividend
    alu::finishDivision(r, static_cast<uint32_t>(quotient),
                              static_cast<uint32_t>(remainder) & 0xFFFFu);
}

inline void muluWEa(const EffectiveAddress& s, Register& r) { muluW(s.getWord(), r); }
inline void mulsWEa(const EffectiveAddress& s, Register& r) { mulsW(s.getWord(), r); }
inline void divuWEa(const EffectiveAddress& s, Register& r) { divuW(s.getWord(), r); }
inline void divsWEa(const EffectiveAddress& s, Register& r) { divsW(s.getWord(), r); }

}  // namespace Sim68k
