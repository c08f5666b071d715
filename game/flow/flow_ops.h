// Register lists of the multiple-register moves the game-flow routines use (the common spellings
// are in game/routine_ops.h).
#pragma once

#include <cstdint>

#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::flow {

// D0/A0/A6, saved around the snapshot requests.
inline Sim68k::RegisterList d0a0a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)),
                                         makeRegisterPair(makeSingleRegister(A(0)),
                                                          makeSingleRegister(A(6)))));
}
// The whole register file but A7, and D2-D7/A0-A4: the console number printers' saves.
inline Sim68k::RegisterList d0d7a0a6() { return allButSp(); }
inline Sim68k::RegisterList d2d7a0a4() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(2), D(7)), makeRegisterRange(A(0), A(4))));
}

}  // namespace game::flow
