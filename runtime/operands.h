// Operand builders: one free function per 68000 memory addressing mode. Each computes the
// effective address from register contents and the instruction's constant fields, performs the
// mode's register update, and hands back a memory operand from a two-object pool. Registers are
// never built: translated code passes D(n), A(n) or activeStackPointer() straight to operations.
#pragma once

#include <cstdint>

#include "runtime/machine.h"

namespace Sim68k {

// The pool object handed out last (0 or 1).
extern uint8_t eaPoolIndex;

// Two memory operands reused in turn. An instruction builds at most a source and a destination,
// so a built operand only has to survive the next build; the third build takes the first object
// again. Nothing is allocated and nothing outside the current instruction keeps a pool object.
struct EaPool {
    static MemoryLocation objects[2];

    // One build: flip the index, store the 24-bit address in the object it now names.
    VX_ALWAYS_INLINE static MemoryLocation& build(uint32_t address) {
        eaPoolIndex = eaPoolIndex == 0 ? 1 : 0;
        MemoryLocation& operand = objects[eaPoolIndex];
        operand.value = static_cast<int32_t>(address & kAddressMask);
        return operand;
    }
};

namespace operand_detail {

VX_ALWAYS_INLINE uint32_t contents(const Register& r) { return static_cast<uint32_t>(r.value); }

// Displacements and indexes arrive as 32-bit integers (so that a translator may write either
// -2 or 0xFFFE); only their low 8 or 16 bits count, taken as signed.
VX_ALWAYS_INLINE uint32_t signExtend8(uint32_t v) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v)));
}
VX_ALWAYS_INLINE uint32_t signExtend16(uint32_t v) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
}

VX_ALWAYS_INLINE MemoryLocation& postIncrement(Register& an, uint32_t step) {
    const uint32_t address = contents(an);
    an.value = static_cast<int32_t>(address + step);
    return EaPool::build(address);
}

VX_ALWAYS_INLINE MemoryLocation& preDecrement(Register& an, uint32_t step) {
    const uint32_t address = contents(an) - step;
    an.value = static_cast<int32_t>(address);
    return EaPool::build(address);
}

}  // namespace operand_detail

// (An)
VX_ALWAYS_INLINE MemoryLocation& eaIndirect(const Register& an) {
    return EaPool::build(operand_detail::contents(an));
}

// d16(An)
VX_ALWAYS_INLINE MemoryLocation& eaDisp16(const Register& an, int32_t d16) {
    return EaPool::build(operand_detail::contents(an) +
                         operand_detail::signExtend16(static_cast<uint32_t>(d16)));
}

// d8(An,Xn.L): `index` is the whole 32-bit index register.
VX_ALWAYS_INLINE MemoryLocation& eaIndexLong(const Register& an, int32_t d8, uint32_t index) {
    return EaPool::build(operand_detail::contents(an) + index +
                         operand_detail::signExtend8(static_cast<uint32_t>(d8)));
}

// d8(An,Xn.W): only the low word of `index` counts, sign-extended.
VX_ALWAYS_INLINE MemoryLocation& eaIndexWord(const Register& an, int32_t d8, uint32_t index) {
    return eaIndexLong(an, d8, operand_detail::signExtend16(index));
}

// (xxx).L
VX_ALWAYS_INLINE MemoryLocation& eaAbsLong(uint32_t address) { return EaPool::build(address); }

// (xxx).W: the short address is sign-extended, so 0x8000-0xFFFF reach the top 32 KB.
VX_ALWAYS_INLINE MemoryLocation& eaAbsWord(uint32_t address) {
    return EaPool::build(operand_detail::signExtend16(address));
}

// d8(PC,Xn.W): `base` is the instruction's address + 2 + d8, a constant of the translated code;
// only the low word of `index` counts, sign-extended.
VX_ALWAYS_INLINE MemoryLocation& eaPcIndex(uint32_t index, uint32_t base) {
    return EaPool::build(base + operand_detail::signExtend16(index));
}

// (An)+: the address is An before the step; An moves by the operand size, A7 included.
VX_ALWAYS_INLINE MemoryLocation& eaPostIncB(Register& an) { return operand_detail::postIncrement(an, 1); }
VX_ALWAYS_INLINE MemoryLocation& eaPostIncW(Register& an) { return operand_detail::postIncrement(an, 2); }
VX_ALWAYS_INLINE MemoryLocation& eaPostIncL(Register& an) { return operand_detail::postIncrement(an, 4); }

// -(An): An is lowered first and the lowered value is the address.
VX_ALWAYS_INLINE MemoryLocation& eaPreDecB(Register& an) { return operand_detail::preDecrement(an, 1); }
VX_ALWAYS_INLINE MemoryLocation& eaPreDecW(Register& an) { return operand_detail::preDecrement(an, 2); }
VX_ALWAYS_INLINE MemoryLocation& eaPreDecL(Register& an) { return operand_detail::preDecrement(an, 4); }

// Reads without any flag update: bit numbers held in registers, MOVE (SP)+,SR and the like.
VX_ALWAYS_INLINE uint8_t getByteRaw(const EffectiveAddress& operand) { return operand.getByte(); }
VX_ALWAYS_INLINE uint16_t getWordRaw(const EffectiveAddress& operand) { return operand.getWord(); }

// The operand's `value`: the 24-bit address of a memory operand, all 32 bits of a register.
// JMP, JSR, LEA and PEA through an operand take this value.
VX_ALWAYS_INLINE uint32_t addressOf(const EffectiveAddress& operand) {
    return static_cast<uint32_t>(operand.value);
}

}  // namespace Sim68k
