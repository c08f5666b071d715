// Register lists the navigation routines save, and the test that keeps every ray inside the
// work grid (the common spellings are in game/routine_ops.h).
#pragma once

#include <cstdint>

#include "game/navigation/navigation_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::navigation {

inline Sim68k::RegisterList d0d3a0a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(3)), makeRegisterRange(A(0), A(6))));
}
inline Sim68k::RegisterList d0d7a0a3() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)), makeRegisterRange(A(0), A(3))));
}
inline Sim68k::RegisterList d3d7a0a4() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(3), D(7)), makeRegisterRange(A(0), A(4))));
}
inline Sim68k::RegisterList d3d7a0a4a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(3), D(7)),
                                         makeRegisterPair(makeRegisterRange(A(0), A(4)), makeSingleRegister(A(6)))));
}
inline Sim68k::RegisterList d2d7a0a4a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(2), D(7)),
                                         makeRegisterPair(makeRegisterRange(A(0), A(4)), makeSingleRegister(A(6)))));
}
inline Sim68k::RegisterList d0d1() { return range(Sim68k::D(0), Sim68k::D(1)); }
inline Sim68k::RegisterList d0d1d7a0a4() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)),
                                         makeRegisterPair(makeSingleRegister(D(7)), makeRegisterRange(A(0), A(4)))));
}

// True when the cell address in `a` lies outside the 600 cells of the work grid (A5-relative):
// a ray stops there as at a blocked cell.
inline bool offGrid(const Sim68k::Register& a) {
    const uint32_t grid = Sim68k::A(5).getLong() + static_cast<uint32_t>(kNavWorkGrid);
    return a.getLong() - grid >= static_cast<uint32_t>(kGridCells);
}

}  // namespace game::navigation
