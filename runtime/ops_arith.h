// Integer arithmetic: ADD, SUB, CMP, NEG and the extended, quick and address-register forms.
//
// Every operation reads its operands through the accessors of its size, sets the condition codes
// and then writes its result once through the setter of that size. The carry and overflow rules
// work on the most significant bits of source, destination and result, so one formula serves all
// three sizes and a carry-in from X as well.
#pragma once

#include <cstdint>

#include "runtime/flags.h"
#include "runtime/machine.h"

namespace Sim68k {

// Helpers of the arithmetic, logic, shift and multiply headers.
namespace alu {

template <typename T>
inline constexpr uint32_t kWidth = 8 * sizeof(T);

// N and Z of a result at its size.
template <typename T>
inline uint32_t nzBits(T r) {
    return (isNegative(r) ? kFlagN : 0) | (r == 0 ? kFlagZ : 0);
}

template <typename T>
inline uint32_t msb(uint32_t v) {
    return (v >> (kWidth<T> - 1)) & 1u;
}

// C (bit 0) and V (bit 1) of R = D + S (+ X), from the top bits alone.
template <typename T>
inline uint32_t addCarryOverflow(uint32_t s, uint32_t d, uint32_t r) {
    const uint32_t c = msb<T>((s & d) | (~r & (s | d)));
    const uint32_t v = msb<T>((s ^ r) & (d ^ r));
    return c | (v << 1);
}

// C (bit 0) and V (bit 1) of R = D - S (- X).
template <typename T>
inline uint32_t subCarryOverflow(uint32_t s, uint32_t d, uint32_t r) {
    const uint32_t c = msb<T>((s & ~d) | (r & ~d) | (s & r));
    const uint32_t v = msb<T>((s ^ d) & (r ^ d));
    return c | (v << 1);
}

// X takes the carry wherever an operation sets it.
inline uint32_t withExtend(uint32_t cv) { return cv | ((cv & kFlagC) ? kFlagX : 0); }

inline uint32_t signExtendWord(uint32_t value) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
}

inline uint32_t extendBit() { return (statusRegister & kFlagX) ? 1u : 0u; }

template <typename T>
inline void addT(uint32_t value, EffectiveAddress& d) {
    const T s = static_cast<T>(value);
    const T dv = readSized<T>(d);
    const T r = static_cast<T>(dv + s);
    setConditionCodes(kFlagX | kFlagN | kFlagZ | kFlagV | kFlagC,
                      nzBits(r) | withExtend(addCarryOverflow<T>(s, dv, r)));
    writeSized<T>(d, r);
}

template <typename T>
inline void subT(uint32_t value, EffectiveAddress& d) {
    const T s = static_cast<T>(value);
    const T dv = readSized<T>(d);
    const T r = static_cast<T>(dv - s);
    setConditionCodes(kFlagX | kFlagN | kFlagZ | kFlagV | kFlagC,
                      nzBits(r) | withExtend(subCarryOverflow<T>(s, dv, r)));
    writeSized<T>(d, r);
}

template <typename T>
inline void cmpT(uint32_t value, const EffectiveAddress& d) {
    const T s = static_cast<T>(value);
    const T dv = readSized<T>(d);
    const T r = static_cast<T>(dv - s);
    setConditionCodes(kFlagN | kFlagZ | kFlagV | kFlagC, nzBits(r) | subCarryOverflow<T>(s, dv, r));
}

template <typename T>
inline void negT(EffectiveAddress& d) {
    const T dv = readSized<T>(d);
    const T r = static_cast<T>(0u - dv);
    setConditionCodes(kFlagX | kFlagN | kFlagZ | kFlagV | kFlagC,
                      nzBits(r) | withExtend(subCarryOverflow<T>(dv, 0, r)));
    writeSized<T>(d, r);
}

// The extended forms never set Z: a zero result leaves it as the previous part of a multi-word
// value left it, so only a value that is zero in every part keeps Z set.
template <typename T>
inline void setExtendedFlags(T r, uint32_t cv) {
    const uint32_t mask = kFlagX | kFlagN | kFlagV | kFlagC | (r != 0 ? kFlagZ : 0);
    setConditionCodes(mask, (isNegative(r) ? kFlagN : 0) | withExtend(cv));
}

template <typename T>
inline void addxT(const EffectiveAddress& source, EffectiveAddress& d) {
    const T s = readSized<T>(source);
    const T dv = readSized<T>(d);
    const T r = static_cast<T>(dv + s + extendBit());
    setExtendedFlags(r, addCarryOverflow<T>(s, dv, r));
    writeSized<T>(d, r);
}

template <typename T>
inline void subxT(const EffectiveAddress& source, EffectiveAddress& d) {
    const T s = readSized<T>(source);
    const T dv = readSized<T>(d);
    const T r = static_cast<T>(dv - s - extendBit());
    setExtendedFlags(r, subCarryOverflow<T>(s, dv, r));
    writeSized<T>(d, r);
}

template <typename T>
inline void negxT(EffectiveAddress& d) {
    const T dv = readSized<T>(d);
    const T r = static_cast<T>(0u - dv - extendBit());
    setExtendedFlags(r, subCarryOverflow<T>(dv, 0, r));
    writeSized<T>(d, r);
}

}  // namespace alu

// True for A0-A7 of the register file and the supervisor stack pointer; data registers and
// memory operands are not address registers.
inline bool isAddressRegister(const EffectiveAddress& operand) {
    if (!operand.isRegister()) return false;
    const auto p = reinterpret_cast<uintptr_t>(&operand);
    const auto first = reinterpret_cast<uintptr_t>(&registerFile[8]);
    return p - first < 8 * sizeof(Register) ||
           p == reinterpret_cast<uintptr_t>(&supervisorStackPointer);
}

// ADD
inline void addB(uint32_t value, EffectiveAddress& d) { alu::addT<uint8_t>(value, d); }
inline void addW(uint32_t value, EffectiveAddress& d) { alu::addT<uint16_t>(value, d); }
inline void addL(uint32_t value, EffectiveAddress& d) { alu::addT<uint32_t>(value, d); }
inline void addBImm(uint32_t value, EffectiveAddress& d) { addB(value, d); }
inline void addWImm(uint32_t value, EffectiveAddress& d) { addW(value, d); }
inline void addLImm(uint32_t value, EffectiveAddress& d) { addL(value, d); }
inline void addBEa(const EffectiveAddress& s, EffectiveAddress& d) { addB(s.getByte(), d); }
inline void addWEa(const EffectiveAddress& s, EffectiveAddress& d) { addW(s.getWord(), d); }
inline void addLEa(const EffectiveAddress& s, EffectiveAddress& d) { addL(s.getLong(), d); }

// SUB
inline void subB(uint32_t value, EffectiveAddress& d) { alu::subT<uint8_t>(value, d); }
inline void subW(uint32_t value, EffectiveAddress& d) { alu::subT<uint16_t>(value, d); }
inline void subL(uint32_t value, EffectiveAddress& d) { alu::subT<uint32_t>(value, d); }
inline void subBImm(uint32_t value, EffectiveAddress& d) { subB(value, d); }
inline void subWImm(uint32_t value, EffectiveAddress& d) { subW(value, d); }
inline void subLImm(uint32_t value, EffectiveAddress& d) { subL(value, d); }
inline void subBEa(const EffectiveAddress& s, EffectiveAddress& d) { subB(s.getByte(), d); }
inline void subWEa(const EffectiveAddress& s, EffectiveAddress& d) { subW(s.getWord(), d); }
inline void subLEa(const EffectiveAddress& s, EffectiveAddress& d) { subL(s.getLong(), d); }

// CMP: the flags of SUB without X, and nothing written.
inline void cmpB(uint32_t value, const EffectiveAddress& d) { alu::cmpT<uint8_t>(value, d); }
inline void cmpW(uint32_t value, const EffectiveAddress& d) { alu::cmpT<uint16_t>(value, d); }
inline void cmpL(uint32_t value, const EffectiveAddress& d) { alu::cmpT<uint32_t>(value, d); }
inline void cmpBImm(uint32_t value, const EffectiveAddress& d) { cmpB(value, d); }
inline void cmpWImm(uint32_t value, const EffectiveAddress& d) { cmpW(value, d); }
inline void cmpLImm(uint32_t value, const EffectiveAddress& d) { cmpL(value, d); }
inline void cmpBEa(const EffectiveAddress& s, const EffectiveAddress& d) { cmpB(s.getByte(), d); }
inline void cmpWEa(const EffectiveAddress& s, const EffectiveAddress& d) { cmpW(s.getWord(), d); }
inline void cmpLEa(const EffectiveAddress& s, const EffectiveAddress& d) { cmpL(s.getLong(), d); }

// NEG
inline void negB(EffectiveAddress& d) { alu::negT<uint8_t>(d); }
inline void negW(EffectiveAddress& d) { alu::negT<uint16_t>(d); }
inline void negL(EffectiveAddress& d) { alu::negT<uint32_t>(d); }

// ADDX, SUBX, NEGX: X is the carry in; Z is only ever cleared.
inline void addxB(const EffectiveAddress& s, EffectiveAddress& d) { alu::addxT<uint8_t>(s, d); }
inline void addxW(const EffectiveAddress& s, EffectiveAddress& d) { alu::addxT<uint16_t>(s, d); }
inline void addxL(const EffectiveAddress& s, EffectiveAddress& d) { alu::addxT<uint32_t>(s, d); }
inline void subxB(const EffectiveAddress& s, EffectiveAddress& d) { alu::subxT<uint8_t>(s, d); }
inline void subxW(const EffectiveAddress& s, EffectiveAddress& d) { alu::subxT<uint16_t>(s, d); }
inline void subxL(const EffectiveAddress& s, EffectiveAddress& d) { alu::subxT<uint32_t>(s, d); }
inline void negxB(EffectiveAddress& d) { alu::negxT<uint8_t>(d); }
inline void negxW(EffectiveAddress& d) { alu::negxT<uint16_t>(d); }
inline void negxL(EffectiveAddress& d) { alu::negxT<uint32_t>(d); }

// ADDQ, SUBQ: on an address register the whole register moves, whatever the size, and the flags
// stay; anywhere else they are the plain operation of their size.
inline void addqB(uint32_t value, EffectiveAddress& d) {
    if (isAddressRegister(d)) {
        d.setLong(d.getLong() + value);
    } else {
        addB(value, d);
    }
}
inline void addqW(uint32_t value, EffectiveAddress& d) {
    if (isAddressRegister(d)) {
        d.setLong(d.getLong() + value);
    } else {
        addW(value, d);
    }
}
inline void addqL(uint32_t value, EffectiveAddress& d) {
    if (isAddressRegister(d)) {
        d.setLong(d.getLong() + value);
    } else {
        addL(value, d);
    }
}
inline void subqB(uint32_t value, EffectiveAddress& d) {
    if (isAddressRegister(d)) {
        d.setLong(d.getLong() - value);
    } else {
        subB(value, d);
    }
}
inline void subqW(uint32_t value, EffectiveAddress& d) {
    if (isAddressRegister(d)) {
        d.setLong(d.getLong() - value);
    } else {
        subW(value, d);
    }
}
inline void subqL(uint32_t value, EffectiveAddress& d) {
    if (isAddressRegister(d)) {
        d.setLong(d.getLong() - value);
    } else {
        subL(value, d);
    }
}

// ADDA, SUBA, CMPA: 32-bit arithmetic on the address register, word sources sign-extended.
// ADDA and SUBA leave the flags; CMPA sets them as a long compare and leaves X.
inline void addaWImm(uint32_t value, Register& a) {
    a.setLong(a.getLong() + alu::signExtendWord(value));
}
inline void addaLImm(uint32_t value, Register& a) { a.setLong(a.getLong() + value); }
inline void addaWEa(const EffectiveAddress& s, Register& a) { addaWImm(s.getWord(), a); }
inline void addaLEa(const EffectiveAddress& s, Register& a) { addaLImm(s.getLong(), a); }
inline void subaWImm(uint32_t value, Register& a) {
    a.setLong(a.getLong() - alu::signExtendWord(value));
}
inline void subaLImm(uint32_t value, Register& a) { a.setLong(a.getLong() - value); }
inline void subaWEa(const EffectiveAddress& s, Register& a) { subaWImm(s.getWord(), a); }
inline void subaLEa(const EffectiveAddress& s, Register& a) { subaLImm(s.getLong(), a); }
inline void cmpaWImm(uint32_t value, const Register& a) { cmpL(alu::signExtendWord(value), a); }
inline void cmpaLImm(uint32_t value, const Register& a) { cmpL(value, a); }
inline void cmpaWEa(const EffectiveAddress& s, const Register& a) { cmpaWImm(s.getWord(), a); }
inline void cmpaLEa(const EffectiveAddress& s, const Register& a) { cmpaLImm(s.getLong(), a); }

}  // namespace Sim68k
