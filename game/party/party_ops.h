// Register lists of the multiple-register moves the party routines use (the common spellings are
// in game/routine_ops.h).
#pragma once

#include "game/game_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::party {

// A4/A6: the shopper's profile and entity, saved around every blit.
inline Sim68k::RegisterList a4a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6))));
}
// A2/A4/A6: the item routines that keep their parallel-entry pointer.
inline Sim68k::RegisterList a2a4a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(
        makeSingleRegister(A(2)), makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6)))));
}

// Sets the masked blitter's fill: `colour` into the upper planes of the next graphic.
inline void requestFill(uint8_t colour) {
    Sim68k::moveBImm(colour, var(game::vars::kBobFillColour));
    Sim68k::moveBImm(0xFF, var(game::vars::kBobFillRequest));
}

}  // namespace game::party

namespace game::party {

// D0-D3/A3/A4/A6: kept around each glyph of a shop text.
inline Sim68k::RegisterList glyphSaves() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(
        makeRegisterRange(D(0), D(3)),
        makeRegisterPair(makeRegisterRange(A(3), A(4)), makeSingleRegister(A(6)))));
}

}  // namespace game::party

namespace game::party {

// D0-D7/A0/A3/A4/A6: kept around each digit of a rolling counter.
inline Sim68k::RegisterList digitSaves() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(
        makeRegisterRange(D(0), D(7)),
        makeRegisterPair(makeSingleRegister(A(0)),
                         makeRegisterPair(makeRegisterRange(A(3), A(4)), makeSingleRegister(A(6))))));
}

}  // namespace game::party

// The zero-padded characters at digitTextBuffer, `count` of them, into digit targets from
// `targets`: (character - '0') x 16 each. Five steps from `pc` (odd); D0, D7, A0 and A3 change.
#define SHOP_DIGIT_TARGETS(pc, targets, count)                                \
    VX_STEP(pc) { lea(var(kDigitTextBuffer), A(3)); }                         \
    VX_STEP((pc) + 2) {                                                       \
        lea(eaAbsLong(targets), A(0));                                        \
        moveq((count) - 1, D(7));                                             \
    }                                                                         \
    VX_STEP((pc) + 4) {                                                       \
        moveq(0, D(0));                                                       \
        moveBEa(eaPostIncB(A(3)), D(0));                                      \
        subBImm('0', D(0));                                                   \
        lslW(4, D(0));                                                        \
    }                                                                         \
    VX_STEP((pc) + 6) { moveW(D(0).getWord(), eaPostIncW(A(0))); }            \
    VX_STEP((pc) + 8) { if (dbcc(kF, D(7))) VX_JUMP((pc) + 4); }
