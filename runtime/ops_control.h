// Control flow through operands: JSR to a built operand's address and PEA. The same-routine test
// for computed jumps, inCurrentRoutine, lives with the dispatch tables. None of these changes a
// condition code.
#pragma once

#include <cstdint>

#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "runtime/operands.h"

namespace Sim68k {

// PEA of an address the translated code already knows. The store goes through the pool like any
// other memory operand, so it counts as one build.
inline void peaValue(uint32_t value) {
    Register& sp = activeStackPointer();
    sp.setLong(sp.getLong() - 4);
    eaAbsLong(sp.getLong()).setLong(value);
}

// PEA ea: pushes the 24-bit address the operand holds.
inline void pea(const EffectiveAddress& operand) { peaValue(addressOf(operand)); }

// JSR ea, host-service calls included: the address is taken before the call, so the callee may
// build operands of its own. Returns once the called routine has returned.
inline void jsrEa(const EffectiveAddress& operand) {
    callSubroutine(static_cast<int32_t>(addressOf(operand)));
}

}  // namespace Sim68k
