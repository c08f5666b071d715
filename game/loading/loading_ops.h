// Small spellings shared by the resource loading routines: the A5-relative operand of a game
// variable, the stack and the register lists they save.
#pragma once

#include <cstdint>

#include "runtime/ops.h"

namespace game::loading {

// d16(A5): a game variable.
inline Sim68k::MemoryLocation& var(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(5), offset); }

inline Sim68k::Register& sp() { return Sim68k::activeStackPointer(); }
inline Sim68k::MemoryLocation& pushW() { return Sim68k::eaPreDecW(sp()); }
inline Sim68k::MemoryLocation& pushL() { return Sim68k::eaPreDecL(sp()); }
inline Sim68k::MemoryLocation& popW() { return Sim68k::eaPostIncW(sp()); }
inline Sim68k::MemoryLocation& popL() { return Sim68k::eaPostIncL(sp()); }

// D0-D7/A0-A6.
inline Sim68k::RegisterList allButSp() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)), makeRegisterRange(A(0), A(6))));
}
// D2-D7/A0-A6: what the host load call keeps.
inline Sim68k::RegisterList d2ToA6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(2), D(7)), makeRegisterRange(A(0), A(6))));
}
// D0/D2/A1: what loadFileById keeps.
inline Sim68k::RegisterList d0d2a1() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(
        makeRegisterPair(makeSingleRegister(D(0)), makeSingleRegister(D(2))), makeSingleRegister(A(1))));
}
inline Sim68k::RegisterList range(const Sim68k::Register& first, const Sim68k::Register& last) {
    return Sim68k::RegisterList(Sim68k::makeRegisterRange(first, last));
}

}  // namespace game::loading
