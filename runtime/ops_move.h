// Data movement, single-operand and status-register operations.
//
// Every operation reads its source first, then sets the condition codes, then writes its
// destination once through the setter of its own size: a word store to a sound register marks
// the channels dirty where a long store does not, so the size of the store is behaviour.
#pragma once

#include <cstdint>

#include "runtime/flags.h"
#include "runtime/machine.h"
#include "runtime/operands.h"

namespace Sim68k {

// MOVE
template <typename T>
inline void moveT(uint32_t value, EffectiveAddress& destination) {
    const T result = static_cast<T>(value);
    setNzRule(result);
    writeSized<T>(destination, result);
}

inline void moveB(uint32_t value, EffectiveAddress& destination) { moveT<uint8_t>(value, destination); }
inline void moveW(uint32_t value, EffectiveAddress& destination) { moveT<uint16_t>(value, destination); }
inline void moveL(uint32_t value, EffectiveAddress& destination) { moveT<uint32_t>(value, destination); }
inline void moveBImm(uint32_t value, EffectiveAddress& destination) { moveB(value, destination); }
inline void moveWImm(uint32_t value, EffectiveAddress& destination) { moveW(value, destination); }
inline void moveLImm(uint32_t value, EffectiveAddress& destination) { moveL(value, destination); }
inline void moveBEa(const EffectiveAddress& source, EffectiveAddress& destination) {
    moveB(source.getByte(), destination);
}
inline void moveWEa(const EffectiveAddress& source, EffectiveAddress& destination) {
    moveW(source.getWord(), destination);
}
inline void moveLEa(const EffectiveAddress& source, EffectiveAddress& destination) {
    moveL(source.getLong(), destination);
}

// MOVEQ: the 8-bit immediate fills the whole register, sign-extended.
inline void moveq(uint32_t value, EffectiveAddress& destination) {
    const uint32_t result =
        static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(static_cast<uint8_t>(value))));
    setNzRule(result);
    destination.setLong(result);
}

// MOVEA.L: address-register moves leave the condition codes alone.
inline void moveaL(const EffectiveAddress& source, Register& destination) {
    destination.setLong(source.getLong());
}
inline void moveaLImm(uint32_t value, Register& destination) { destination.setLong(value); }

// LEA: the built operand already holds a 24-bit address, so the upper byte comes out clear.
inline void lea(const EffectiveAddress& source, Register& destination) {
    destination.setLong(addressOf(source));
}

// EXG
inline void exg(Register& first, Register& second) {
    const int32_t held = first.value;
    first.value = second.value;
    second.value = held;
}

// SWAP
inline void swap(Register& r) {
    const uint32_t v = r.getLong();
    const uint32_t result = (v << 16) | (v >> 16);
    setNzRule(result);
    r.setLong(result);
}

// CLR
template <typename T>
inline void clrT(EffectiveAddress& destination) {
    setConditionCodes(kFlagN | kFlagZ | kFlagV | kFlagC, kFlagZ);
    writeSized<T>(destination, T{0});
}

inline void clrB(EffectiveAddress& destination) { clrT<uint8_t>(destination); }
inline void clrW(EffectiveAddress& destination) { clrT<uint16_t>(destination); }
inline void clrL(EffectiveAddress& destination) { clrT<uint32_t>(destination); }

// TST
template <typename T>
inline void tstT(const EffectiveAddress& operand) {
    setNzRule(readSized<T>(operand));
}

inline void tstB(const EffectiveAddress& operand) { tstT<uint8_t>(operand); }
inline void tstW(const EffectiveAddress& operand) { tstT<uint16_t>(operand); }
inline void tstL(const EffectiveAddress& operand) { tstT<uint32_t>(operand); }

// EXT.W: only the low word changes.
inline void extW(Register& r) {
    const uint16_t result = static_cast<uint16_t>(static_cast<int8_t>(r.getByte()));
    setNzRule(result);
    r.setWord(result);
}

// EXT.L
inline void extL(Register& r) {
    const uint32_t result = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(r.getWord())));
    setNzRule(result);
    r.setLong(result);
}

// Scc: the translated code has already tested the condition and passes 0xFF or 0x00.
inline void sccWrite(EffectiveAddress& destination, uint32_t value) {
    destination.setByte(static_cast<uint8_t>(value));
}

// MOVE SR,ea: the translated code passes the low word of statusRegister.
inline void moveFromSr(EffectiveAddress& destination, uint32_t value) {
    destination.setWord(static_cast<uint16_t>(value));
}

// MOVE #imm,SR and MOVE ea,SR. A change of S switches A7 to the other stack pointer from the
// next stack access on; neither stack pointer's contents move.
inline void moveToSr(uint32_t value) {
    statusRegister = (statusRegister & 0xFFFF0000u) | (value & 0xFFFFu);
}

// ANDI #imm,CCR and ORI #imm,CCR act on the low byte of the status register only.
inline void andiCcr(uint32_t mask) { statusRegister &= 0xFFFFFF00u | (mask & 0xFFu); }
inline void oriCcr(uint32_t mask) { statusRegister |= mask & 0xFFu; }

// The game's start-up TRAP #1 only enters supervisor mode: its handler is the next instruction,
// so nothing is pushed.
inline void setSupervisor() { statusRegister |= kFlagS; }

}  // namespace Sim68k
