// The register lists only the resource loading routines save; the common spellings (game
// variables, stack, other lists) come from the game-wide header.
#pragma once

#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::loading {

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

}  // namespace game::loading
