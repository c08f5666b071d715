// Register lists the display routines save (the common spellings are in game/routine_ops.h).
#pragma once

#include <cstdint>

#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::display {

// D0/A0.
inline Sim68k::RegisterList d0a0() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeSingleRegister(A(0))));
}
// D0-D1/A3: the blitter clears' save.
inline Sim68k::RegisterList d0d1a3() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(A(3))));
}

}  // namespace game::display
