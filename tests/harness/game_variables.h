// The game variables as the routine fixtures reach them: A5 at their base, the address of an A5
// offset, the register fill that keeps A5 there, and a register set to an unsigned value.
#pragma once

#include <cstdint>

#include "game/game_vars.h"
#include "runtime/machine.h"
#include "tests/harness/registers.h"

namespace vxtest::gamevars {

inline constexpr uint32_t A5 = game::vars::kVariables;
inline uint32_t at(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }

using vxtest::Registers;
using vxtest::registers;
inline void fillRegisters() { vxtest::fillRegisters(A5); }
inline void setReg(Sim68k::Register& r, uint32_t v) { r.value = static_cast<int32_t>(v); }

}  // namespace vxtest::gamevars
