// Bitwise operations (AND, OR, EOR, NOT) and single-bit operations (BTST, BSET, BCLR, BCHG).
// None of them touches X. The bitwise ones follow the NZ rule; the bit ones change Z alone.
#pragma once

#include <cstdint>

#include "runtime/flags.h"
#include "runtime/machine.h"
#include "runtime/ops_arith.h"

namespace Sim68k {

namespace alu {

// `value` arrives as 32 bits whatever the operand size, and the cast to T drops everything above
// it. A byte operand 0x3C with value 0x1F0 gives 0x30, so callers need not mask beforehand.
template <typename T>
inline void andT(uint32_t value, EffectiveAddress& d) {
    const T r = static_cast<T>(readSized<T>(d) & value);
    // The flags come from the narrowed result, so N reflects the top bit of T rather than bit 31.
    setNzRule(r);
    writeSized<T>(d, r);
}

template <typename T>
inline void orT(uint32_t value, EffectiveAddress& d) {
    const T r = static_cast<T>(readSized<T>(d) | value);
    setNzRule(r);
    writeSized<T>(d, r);
}

// A destination combined with its own value gives 0 and so sets Z.
template <typename T>
inline void eorT(uint32_t value, EffectiveAddress& d) {
    const T r = static_cast<T>(readSized<T>(d) ^ value);
    setNzRule(r);
    writeSized<T>(d, r);
}

template <typename T>
inline void notT(EffectiveAddress& d) {
    // `~` promotes byte and word operands to int: 0x0F becomes 0xFFFFFFF0. The cast brings that
    // back to 0xF0 before the flags are taken.
    const T r = static_cast<T>(~readSized<T>(d));
    setNzRule(r);
    writeSized<T>(d, r);
}

// The selected bit of a register counts modulo 32, of a memory byte modulo 8. Z reports the bit
// as it was before any change.
template <typename T>
inline T selectBit(uint32_t bit) {
    // Masking with width minus one is a modulo because the widths are powers of two. Bit 10
    // selects mask 0x04 in a byte (10 & 7 = 2) but 0x400 in a long.
    return static_cast<T>(T{1} << (bit & (kWidth<T> - 1)));
}

template <typename T>
inline void testBit(T value, T mask) {
    // Z is the inverse of the tested bit: value 0x05 with mask 0x04 clears Z, with mask 0x02 sets
    // it. The first argument limits the update to Z.
    setConditionCodes(kFlagZ, (value & mask) == 0 ? kFlagZ : 0);
}

}  // namespace alu

// AND
inline void andB(uint32_t value, EffectiveAddress& d) { alu::andT<uint8_t>(value, d); }
inline void andW(uint32_t value, EffectiveAddress& d) { alu::andT<uint16_t>(value, d); }
inline void andL(uint32_t value, EffectiveAddress& d) { alu::andT<uint32_t>(value, d); }
inline void andBImm(uint32_t value, EffectiveAddress& d) { andB(value, d); }
inline void andWImm(uint32_t value, EffectiveAddress& d) { andW(value, d); }
inline void andLImm(uint32_t value, EffectiveAddress& d) { andL(value, d); }
// The source is read at the operation's own size, and before the destination, since it is an
// argument evaluated ahead of the call.
inline void andBEa(const EffectiveAddress& s, EffectiveAddress& d) { andB(s.getByte(), d); }
inline void andWEa(const EffectiveAddress& s, EffectiveAddress& d) { andW(s.getWord(), d); }
inline void andLEa(const EffectiveAddress& s, EffectiveAddress& d) { andL(s.getLong(), d); }

// OR
inline void orB(uint32_t value, EffectiveAddress& d) { alu::orT<uint8_t>(value, d); }
inline void orW(uint32_t value, EffectiveAddress& d) { alu::orT<uint16_t>(value, d); }
inline void orL(uint32_t value, EffectiveAddress& d) { alu::orT<uint32_t>(value, d); }
inline void orBImm(uint32_t value, EffectiveAddress& d) { orB(value, d); }
inline void orWImm(uint32_t value, EffectiveAddress& d) { orW(value, d); }
inline void orLImm(uint32_t value, EffectiveAddress& d) { orL(value, d); }
inline void orBEa(const EffectiveAddress& s, EffectiveAddress& d) { orB(s.getByte(), d); }
inline void orWEa(const EffectiveAddress& s, EffectiveAddress& d) { orW(s.getWord(), d); }
inline void orLEa(const EffectiveAddress& s, EffectiveAddress& d) { orL(s.getLong(), d); }

// EOR
inline void eorB(uint32_t value, EffectiveAddress& d) { alu::eorT<uint8_t>(value, d); }
inline void eorW(uint32_t value, EffectiveAddress& d) { alu::eorT<uint16_t>(value, d); }
inline void eorL(uint32_t value, EffectiveAddress& d) { alu::eorT<uint32_t>(value, d); }
inline void eorBImm(uint32_t value, EffectiveAddress& d) { eorB(value, d); }
inline void eorWImm(uint32_t value, EffectiveAddress& d) { eorW(value, d); }
inline void eorLImm(uint32_t value, EffectiveAddress& d) { eorL(value, d); }
inline void eorBEa(const EffectiveAddress& s, EffectiveAddress& d) { eorB(s.getByte(), d); }
inline void eorWEa(const EffectiveAddress& s, EffectiveAddress& d) { eorW(s.getWord(), d); }
inline void eorLEa(const EffectiveAddress& s, EffectiveAddress& d) { eorL(s.getLong(), d); }

// NOT
inline void notB(EffectiveAddress& d) { alu::notT<uint8_t>(d); }
inline void notW(EffectiveAddress& d) { alu::notT<uint16_t>(d); }
inline void notL(EffectiveAddress& d) { alu::notT<uint32_t>(d); }

// BTST
inline void btstL(uint32_t bit, const Register& r) {
    // Nothing is written back, so the register can be const.
    alu::testBit(r.getLong(), alu::selectBit<uint32_t>(bit));
}
inline void btstB(uint32_t bit, const EffectiveAddress& m) {
    alu::testBit(m.getByte(), alu::selectBit<uint8_t>(bit));
}

// BSET
inline void bsetL(uint32_t bit, Register& r) {
    // Both the test and the store work from this one read, so Z describes the old bit although the
    // register is about to change.
    const uint32_t v = r.getLong(), mask = alu::selectBit<uint32_t>(bit);
    alu::testBit(v, mask);
    r.setLong(v | mask);
}
inline void bsetB(uint32_t bit, EffectiveAddress& m) {
    const uint8_t v = m.getByte(), mask = alu::selectBit<uint8_t>(bit);
    alu::testBit(v, mask);
    // The store runs even when the bit was already set, so the destination's setter is called in
    // either case.
    m.setByte(static_cast<uint8_t>(v | mask));
}

// BCLR
inline void bclrL(uint32_t bit, Register& r) {
    const uint32_t v = r.getLong(), mask = alu::selectBit<uint32_t>(bit);
    alu::testBit(v, mask);
    r.setLong(v & ~mask);
}
inline void bclrB(uint32_t bit, EffectiveAddress& m) {
    const uint8_t v = m.getByte(), mask = alu::selectBit<uint8_t>(bit);
    alu::testBit(v, mask);
    // `~mask` is a promoted int with its upper bits set, but `v` has none there, so they vanish:
    // 0x0F with mask 0x04 gives 0x0B.
    m.setByte(static_cast<uint8_t>(v & ~mask));
}

// BCHG
inline void bchgL(uint32_t bit, Register& r) {
    const uint32_t v = r.getLong(), mask = alu::selectBit<uint32_t>(bit);
    alu::testBit(v, mask);
    // Bit 33 wraps to bit 1, so 0x3 becomes 0x1 with Z clear; repeating the operation restores 0x3
    // and sets Z.
    r.setLong(v ^ mask);
}
inline void bchgB(uint32_t bit, EffectiveAddress& m) {
    const uint8_t v = m.getByte(), mask = alu::selectBit<uint8_t>(bit);
    alu::testBit(v, mask);
    // For bit 15 of byte 0x01 the mask is 0x80: 0x81 is stored and Z is set, because bit 7 was 0
    // before.
    m.setByte(static_cast<uint8_t>(v ^ mask));
}

}  // namespace Sim68k
