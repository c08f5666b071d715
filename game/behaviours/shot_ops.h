// Operand spellings of the shot behaviours and script blocks: a field of the record in A6 (the
// entity the routine runs for) or in A4 (the record a callee handed back).
#pragma once

#include <cstdint>

#include "runtime/ops.h"

namespace game::behaviours::shot_ops {

inline Sim68k::MemoryLocation& own(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(6), offset); }
inline Sim68k::MemoryLocation& other(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(4), offset); }

}  // namespace game::behaviours::shot_ops
