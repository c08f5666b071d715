// Register lists the helper routines save (the common spellings are in game/routine_ops.h).
#pragma once

#include <cstdint>

#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::helpers {

// D0-D7/A0-A5.
inline Sim68k::RegisterList allButA6Sp() {
    using namespace Sim68k;
    return RegisterList(
        makeRegisterPair(makeRegisterRange(D(0), D(7)), makeRegisterRange(A(0), A(5))));
}
// D0-D7/A0.
inline Sim68k::RegisterList dataAndA0() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)), makeSingleRegister(A(0))));
}

}  // namespace game::helpers
