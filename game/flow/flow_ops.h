// Small spellings shared by the game-flow routines: the A5-relative operand of a game variable and
// the register lists of the multiple-register moves they use.
#pragma once

#include <cstdint>

#include "runtime/ops.h"

namespace game::flow {

// d16(A5): a game variable, with A5 as the routine finds it (0xA606C in the game).
inline Sim68k::MemoryLocation& var(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(5), offset); }

inline Sim68k::RegisterList only(const Sim68k::Register& r) {
    return Sim68k::RegisterList(Sim68k::makeSingleRegister(r));
}
inline Sim68k::RegisterList range(const Sim68k::Register& first, const Sim68k::Register& last) {
    return Sim68k::RegisterList(Sim68k::makeRegisterRange(first, last));
}
// D0/A0/A6, saved around the snapshot requests.
inline Sim68k::RegisterList d0a0a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)),
                                         makeRegisterPair(makeSingleRegister(A(0)),
                                                          makeSingleRegister(A(6)))));
}
// The whole register file but A7, and D2-D7/A0-A4: the console number printers' saves.
inline Sim68k::RegisterList d0d7a0a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)), makeRegisterRange(A(0), A(6))));
}
inline Sim68k::RegisterList d2d7a0a4() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(2), D(7)), makeRegisterRange(A(0), A(4))));
}

}  // namespace game::flow
