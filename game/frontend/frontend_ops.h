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

// Front-end flow and title menu
// The standard front-end fade-out, seven steps from `pc`, two bytes apart: unless the screen is
// already faded out (or fading), start the fade-out; then wait for it to end. The front-end
// screens and the shop end with it. It expands where namespace Sim68k is in use and the routine's
// namespace has the game variables and entry::kStartFadeOut.
#define FRONTEND_FADE_OUT(pc)                                                                  \
    VX_STEP(pc) { clrB(var(kFadeRate)); }                                                      \
    VX_STEP((pc) + 2) { bsetB(0, var(kScreenFadedOut)); }                                      \
    VX_STEP((pc) + 4) { if (branchTaken(kNE)) VX_JUMP((pc) + 8); }                             \
    VX_STEP((pc) + 6) { VX_CALL(entry::kStartFadeOut); }                                       \
    VX_STEP((pc) + 8) { tstW(var(kPaletteFadeOut)); }                                          \
    VX_STEP((pc) + 10) { if (branchTaken(kNE)) VX_WAIT_LOOP((pc) + 8); }                       \
    VX_STEP((pc) + 12) { clrB(var(kFadeRate)); }

// The fade-in of a front-end screen to palette slot `slot`, five steps from `pc`: the next file
// load shows the loading screen.
#define FRONTEND_FADE_IN(pc, slot)                                                             \
    VX_STEP(pc) { moveWImm((slot), D(0)); }                                                    \
    VX_STEP((pc) + 2) { clrB(var(kFadeRate)); }                                                \
    VX_STEP((pc) + 4) { sccWrite(var(kLoadingScreenArmed), 0xFF); }                            \
    VX_STEP((pc) + 6) { bclrB(0, var(kScreenFadedOut)); }                                      \
    VX_STEP((pc) + 8) { VX_CALL(entry::kStartFadeIn); }

// A call of host service `slot` with A6, its base register, kept: four steps from `pc`. Host
// services leave every other register and the flags as they were.
#define FRONTEND_SERVICE(pc, slot)                                                             \
    VX_STEP(pc) { movemLPredec(only(A(6)), sp()); }                                            \
    VX_STEP((pc) + 2) { moveaL(eaAbsLong(kServiceBase3), A(6)); }                              \
    VX_STEP((pc) + 4) { jsrEa(eaDisp16(A(6), serviceDisplacement(slot))); }                    \
    VX_STEP((pc) + 6) { movemLPostinc(sp(), only(A(6))); }
