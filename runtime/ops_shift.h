// Shifts and rotates: LSL, LSR, ASL, ASR, ROL, ROR, ROXL, ROXR.
//
// Counts reach 63 from a count register, beyond the width of every size, while host shifts take
// their count modulo the register width. So the work is done in 64-bit host integers, where a
// shift of up to 63 is exact, and counts of the width and above fall out of the same formula:
// zero fill, sign fill, a carry of 0 once every bit has left.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "runtime/flags.h"
#include "runtime/machine.h"
#include "runtime/ops_arith.h"

namespace Sim68k {

namespace alu {

inline constexpr uint32_t kMaxShiftCount = 63;

template <typename T>
inline int64_t signExtend(T v) {
    return static_cast<int64_t>(static_cast<std::make_signed_t<T>>(v));
}

// A count of zero shifts nothing and writes nothing; C is cleared, or for the rotates through X
// takes X.
template <typename T>
inline void setZeroCountFlags(T d, bool carryFromExtend) {
    const uint32_t c = carryFromExtend && (statusRegister & kFlagX) ? kFlagC : 0;
    setConditionCodes(kFlagN | kFlagZ | kFlagV | kFlagC, nzBits(d) | c);
}

// Shifts set C and X alike.
template <typename T>
inline void finishShift(EffectiveAddress& d, T r, uint32_t carry, bool overflow) {
    setConditionCodes(kFlagX | kFlagN | kFlagZ | kFlagV | kFlagC,
                      nzBits(r) | (carry ? kFlagC | kFlagX : 0) | (overflow ? kFlagV : 0));
    writeSized<T>(d, r);
}

// Rotates without X set C alone.
template <typename T>
inline void finishRotate(EffectiveAddress& d, T r, uint32_t carry) {
    setConditionCodes(kFlagN | kFlagZ | kFlagV | kFlagC, nzBits(r) | (carry ? kFlagC : 0));
    writeSized<T>(d, r);
}

template <typename T>
inline void lslT(uint32_t n, EffectiveAddress& d) {
    const T dv = readSized<T>(d);
    if (n == 0) return setZeroCountFlags(dv, false);
    // Bit w of the wide value is the last bit shifted out; it is 0 once n passes w.
    const uint64_t wide = uint64_t{dv} << (n < kMaxShiftCount ? n : kMaxShiftCount);
    finishShift(d, static_cast<T>(wide), static_cast<uint32_t>(wide >> kWidth<T>) & 1u, false);
}

template <typename T>
inline void lsrT(uint32_t n, EffectiveAddress& d) {
    const T dv = readSized<T>(d);
    if (n == 0) return setZeroCountFlags(dv, false);
    const uint32_t k = n < kMaxShiftCount ? n : kMaxShiftCount;
    const uint64_t wide = uint64_t{dv};
    finishShift(d, static_cast<T>(wide >> k), static_cast<uint32_t>(wide >> (k - 1)) & 1u, false);
}

template <typename T>
inline void aslT(uint32_t n, EffectiveAddress& d) {
    const T dv = readSized<T>(d);
    if (n == 0) return setZeroCountFlags(dv, false);
    const uint32_t k = n < kMaxShiftCount ? n : kMaxShiftCount;
    const uint64_t wide = uint64_t{dv} << k;
    // V: the sign bit changed at some step, that is the top k + 1 bits were not all alike; once
    // every bit has passed through the sign position only a zero value kept it steady.
    bool overflow;
    if (k < kWidth<T>) {
        const int64_t top = signExtend(dv) >> (kWidth<T> - 1 - k);
        overflow = top != 0 && top != -1;
    } else {
        overflow = dv != 0;
    }
    finishShift(d, static_cast<T>(wide), static_cast<uint32_t>(wide >> kWidth<T>) & 1u, overflow);
}

template <typename T>
inline void asrT(uint32_t n, EffectiveAddress& d) {
    const T dv = readSized<T>(d);
    if (n == 0) return setZeroCountFlags(dv, false);
    const uint32_t k = n < kMaxShiftCount ? n : kMaxShiftCount;
    const int64_t wide = signExtend(dv);
    finishShift(d, static_cast<T>(wide >> k), static_cast<uint32_t>(wide >> (k - 1)) & 1u, false);
}

template <typename T>
inline void rolT(uint32_t n, EffectiveAddress& d) {
    const T dv = readSized<T>(d);
    if (n == 0) return setZeroCountFlags(dv, false);
    const T r = std::rotl(dv, static_cast<int>(n % kWidth<T>));
    finishRotate(d, r, static_cast<uint32_t>(r & 1u));
}

template <typename T>
inline void rorT(uint32_t n, EffectiveAddress& d) {
    const T dv = readSized<T>(d);
    if (n == 0) return setZeroCountFlags(dv, false);
    const T r = std::rotr(dv, static_cast<int>(n % kWidth<T>));
    finishRotate(d, r, msb<T>(r));
}

// ROXL and ROXR rotate the w + 1 bits of X above the operand. The new X is bit w of the rotated
// value; a count that is a multiple of w + 1 rotates nothing but still writes.
template <typename T>
inline void finishRotateExtended(EffectiveAddress& d, uint64_t rotated) {
    const T r = static_cast<T>(rotated);
    const bool x = (rotated >> kWidth<T>) & 1u;
    setConditionCodes(kFlagX | kFlagN | kFlagZ | kFlagV | kFlagC,
                      nzBits(r) | (x ? kFlagC | kFlagX : 0));
    writeSized<T>(d, r);
}

template <typename T>
inline uint64_t withExtendAbove(T dv) {
    return (statusRegister & kFlagX) ? (uint64_t{1} << kWidth<T>) | dv : uint64_t{dv};
}

template <typename T>
inline void roxlT(uint32_t n, EffectiveAddress& d) {
    constexpr uint32_t w1 = kWidth<T> + 1;
    constexpr uint64_t mask = (uint64_t{1} << w1) - 1;
    const T dv = readSized<T>(d);
    if (n == 0) return setZeroCountFlags(dv, true);
    const uint32_t k = n % w1;
    const uint64_t v = withExtendAbove(dv);
    finishRotateExtended<T>(d, k == 0 ? v : ((v << k) | (v >> (w1 - k))) & mask);
}

template <typename T>
inline void roxrT(uint32_t n, EffectiveAddress& d) {
    constexpr uint32_t w1 = kWidth<T> + 1;
    constexpr uint64_t mask = (uint64_t{1} << w1) - 1;
    const T dv = readSized<T>(d);
    if (n == 0) return setZeroCountFlags(dv, true);
    const uint32_t k = n % w1;
    const uint64_t v = withExtendAbove(dv);
    finishRotateExtended<T>(d, k == 0 ? v : ((v >> k) | (v << (w1 - k))) & mask);
}

// A count register contributes its low byte modulo 64.
inline uint32_t registerCount(const Register& count) { return count.getByte() & 63u; }

}  // namespace alu

// LSL
inline void lslB(uint32_t n, EffectiveAddress& d) { alu::lslT<uint8_t>(n, d); }
inline void lslW(uint32_t n, EffectiveAddress& d) { alu::lslT<uint16_t>(n, d); }
inline void lslL(uint32_t n, EffectiveAddress& d) { alu::lslT<uint32_t>(n, d); }
inline void lslBReg(const Register& c, EffectiveAddress& d) { lslB(alu::registerCount(c), d); }
inline void lslWReg(const Register& c, EffectiveAddress& d) { lslW(alu::registerCount(c), d); }
inline void lslLReg(const Register& c, EffectiveAddress& d) { lslL(alu::registerCount(c), d); }
inline void lslWMem(EffectiveAddress& d) { lslW(1, d); }

// LSR
inline void lsrB(uint32_t n, EffectiveAddress& d) { alu::lsrT<uint8_t>(n, d); }
inline void lsrW(uint32_t n, EffectiveAddress& d) { alu::lsrT<uint16_t>(n, d); }
inline void lsrL(uint32_t n, EffectiveAddress& d) { alu::lsrT<uint32_t>(n, d); }
inline void lsrBReg(const Register& c, EffectiveAddress& d) { lsrB(alu::registerCount(c), d); }
inline void lsrWReg(const Register& c, EffectiveAddress& d) { lsrW(alu::registerCount(c), d); }
inline void lsrLReg(const Register& c, EffectiveAddress& d) { lsrL(alu::registerCount(c), d); }
inline void lsrWMem(EffectiveAddress& d) { lsrW(1, d); }

// ASL
inline void aslB(uint32_t n, EffectiveAddress& d) { alu::aslT<uint8_t>(n, d); }
inline void aslW(uint32_t n, EffectiveAddress& d) { alu::aslT<uint16_t>(n, d); }
inline void aslL(uint32_t n, EffectiveAddress& d) { alu::aslT<uint32_t>(n, d); }
inline void aslBReg(const Register& c, EffectiveAddress& d) { aslB(alu::registerCount(c), d); }
inline void aslWReg(const Register& c, EffectiveAddress& d) { aslW(alu::registerCount(c), d); }
inline void aslLReg(const Register& c, EffectiveAddress& d) { aslL(alu::registerCount(c), d); }
inline void aslWMem(EffectiveAddress& d) { aslW(1, d); }

// ASR
inline void asrB(uint32_t n, EffectiveAddress& d) { alu::asrT<uint8_t>(n, d); }
inline void asrW(uint32_t n, EffectiveAddress& d) { alu::asrT<uint16_t>(n, d); }
inline void asrL(uint32_t n, EffectiveAddress& d) { alu::asrT<uint32_t>(n, d); }
inline void asrBReg(const Register& c, EffectiveAddress& d) { asrB(alu::registerCount(c), d); }
inline void asrWReg(const Register& c, EffectiveAddress& d) { asrW(alu::registerCount(c), d); }
inline void asrLReg(const Register& c, EffectiveAddress& d) { asrL(alu::registerCount(c), d); }
inline void asrWMem(EffectiveAddress& d) { asrW(1, d); }

// ROL
inline void rolB(uint32_t n, EffectiveAddress& d) { alu::rolT<uint8_t>(n, d); }
inline void rolW(uint32_t n, EffectiveAddress& d) { alu::rolT<uint16_t>(n, d); }
inline void rolL(uint32_t n, EffectiveAddress& d) { alu::rolT<uint32_t>(n, d); }
inline void rolBReg(const Register& c, EffectiveAddress& d) { rolB(alu::registerCount(c), d); }
inline void rolWReg(const Register& c, EffectiveAddress& d) { rolW(alu::registerCount(c), d); }
inline void rolLReg(const Register& c, EffectiveAddress& d) { rolL(alu::registerCount(c), d); }
inline void rolWMem(EffectiveAddress& d) { rolW(1, d); }

// ROR
inline void rorB(uint32_t n, EffectiveAddress& d) { alu::rorT<uint8_t>(n, d); }
inline void rorW(uint32_t n, EffectiveAddress& d) { alu::rorT<uint16_t>(n, d); }
inline void rorL(uint32_t n, EffectiveAddress& d) { alu::rorT<uint32_t>(n, d); }
inline void rorBReg(const Register& c, EffectiveAddress& d) { rorB(alu::registerCount(c), d); }
inline void rorWReg(const Register& c, EffectiveAddress& d) { rorW(alu::registerCount(c), d); }
inline void rorLReg(const Register& c, EffectiveAddress& d) { rorL(alu::registerCount(c), d); }
inline void rorWMem(EffectiveAddress& d) { rorW(1, d); }

// ROXL
inline void roxlB(uint32_t n, EffectiveAddress& d) { alu::roxlT<uint8_t>(n, d); }
inline void roxlW(uint32_t n, EffectiveAddress& d) { alu::roxlT<uint16_t>(n, d); }
inline void roxlL(uint32_t n, EffectiveAddress& d) { alu::roxlT<uint32_t>(n, d); }
inline void roxlBReg(const Register& c, EffectiveAddress& d) { roxlB(alu::registerCount(c), d); }
inline void roxlWReg(const Register& c, EffectiveAddress& d) { roxlW(alu::registerCount(c), d); }
inline void roxlLReg(const Register& c, EffectiveAddress& d) { roxlL(alu::registerCount(c), d); }
inline void roxlWMem(EffectiveAddress& d) { roxlW(1, d); }

// ROXR
inline void roxrB(uint32_t n, EffectiveAddress& d) { alu::roxrT<uint8_t>(n, d); }
inline void roxrW(uint32_t n, EffectiveAddress& d) { alu::roxrT<uint16_t>(n, d); }
inline void roxrL(uint32_t n, EffectiveAddress& d) { alu::roxrT<uint32_t>(n, d); }
inline void roxrBReg(const Register& c, EffectiveAddress& d) { roxrB(alu::registerCount(c), d); }
inline void roxrWReg(const Register& c, EffectiveAddress& d) { roxrW(alu::registerCount(c), d); }
inline void roxrLReg(const Register& c, EffectiveAddress& d) { roxrL(alu::registerCount(c), d); }
inline void roxrWMem(EffectiveAddress& d) { roxrW(1, d); }

}  // namespace Sim68k
