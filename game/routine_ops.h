// Spellings every translated routine uses: the A5-relative operand of a game variable, the
// A3-relative operand of a custom-chip register, stack pushes and pops, and register lists.
// Subsystem namespaces inside `game` find them without qualification.
#pragma once

#include <cstdint>

#include "runtime/ops.h"

namespace game {

// d16(A5): a game variable, with A5 as the routine finds it (0xA606C in the game).
inline Sim68k::MemoryLocation& var(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(5), offset); }
// d16(A3): a custom-chip register, A3 holding 0xDFF000.
inline Sim68k::MemoryLocation& chip(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(3), offset); }

inline Sim68k::Register& sp() { return Sim68k::activeStackPointer(); }
// -(SP) and (SP)+ of each size.
inline Sim68k::MemoryLocation& pushW() { return Sim68k::eaPreDecW(sp()); }
inline Sim68k::MemoryLocation& pushL() { return Sim68k::eaPreDecL(sp()); }
inline Sim68k::MemoryLocation& popW() { return Sim68k::eaPostIncW(sp()); }
inline Sim68k::MemoryLocation& popL() { return Sim68k::eaPostIncL(sp()); }

inline Sim68k::RegisterList only(const Sim68k::Register& r) {
    return Sim68k::RegisterList(Sim68k::makeSingleRegister(r));
}
inline Sim68k::RegisterList range(const Sim68k::Register& first, const Sim68k::Register& last) {
    return Sim68k::RegisterList(Sim68k::makeRegisterRange(first, last));
}
// D0-D7/A0-A6: everything but the stack pointer.
inline Sim68k::RegisterList allButSp() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)), makeRegisterRange(A(0), A(6))));
}

}  // namespace game
