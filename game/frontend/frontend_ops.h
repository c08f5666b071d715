// Register lists of the multiple-register moves the front-end routines use (the common spellings
// are in game/routine_ops.h).
#pragma once

#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::frontend {

// A4/A6, kept around the masked blit (which changes them); A2/A4/A6 for the 16-wide glyphs.
inline Sim68k::RegisterList a4a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6))));
}
inline Sim68k::RegisterList a2a4a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(A(2)),
                                         makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6)))));
}
// A0/A6 and D6/D7, kept by the text printer around each glyph.
inline Sim68k::RegisterList a0a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(A(0)), makeSingleRegister(A(6))));
}
inline Sim68k::RegisterList d6d7() { return range(Sim68k::D(6), Sim68k::D(7)); }
// A3/A4, kept by characterUpgradeValue.
inline Sim68k::RegisterList a3a4() { return range(Sim68k::A(3), Sim68k::A(4)); }
// D0/A6, kept around the subtitle requests.
inline Sim68k::RegisterList d0a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeSingleRegister(A(6))));
}
// D1/A0, kept by clearScratchBuffer.
inline Sim68k::RegisterList d1a0() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(1)), makeSingleRegister(A(0))));
}

}  // namespace game::frontend
