// Spellings shared by the story sequence routines: their register saves, the host-service call
// through the table base, and the guarded fade-out of the screen.
#pragma once

#include <cstdint>

#include "game/routine_ops.h"
#include "game/sequences/sequences_vars.h"
#include "runtime/ops.h"

namespace game::sequences {

// A game variable too far above A5 for a 16-bit displacement, addressed absolutely.
inline Sim68k::MemoryLocation& farVar(int32_t offset) {
    return Sim68k::eaAbsLong(kVariables + static_cast<uint32_t>(offset));
}

inline Sim68k::RegisterList d0d2() { return range(Sim68k::D(0), Sim68k::D(2)); }
inline Sim68k::RegisterList d0d3() { return range(Sim68k::D(0), Sim68k::D(3)); }
// D1/D6-D7/A0-A2: the window scrolls' save.
inline Sim68k::RegisterList windowSave() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(
        makeRegisterPair(makeSingleRegister(D(1)), makeRegisterRange(D(6), D(7))),
        makeRegisterRange(A(0), A(2))));
}

}  // namespace game::sequences

// A host service: A6 pushed, loaded from the service table's base, the call, A6 popped (four
// steps from `at`, two bytes apart).
#define SEQ_SERVICE(at, slot)                                                                   \
    VX_STEP(at) { movemLPredec(only(A(6)), sp()); }                                             \
    VX_STEP((at) + 2) { moveaL(eaAbsLong(kServiceBase3), A(6)); }                               \
    VX_STEP((at) + 4) { jsrEa(eaDisp16(A(6), serviceDisplacement(slot))); }                     \
    VX_STEP((at) + 6) { movemLPostinc(sp(), only(A(6))); }

// The guarded fade-out at rate 0 with its wait (six steps from `at`, two bytes apart):
// fadeRate := 0; bit 0 of screenFadedOut set, the fade started only when it was clear; wait for
// paletteFadeOut; fadeRate := 0.
#define SEQ_FADE_OUT_START(at)                                                                  \
    VX_STEP(at) { clrB(var(kFadeRate)); }                                                       \
    VX_STEP((at) + 2) { bsetB(0, var(kScreenFadedOut)); }                                       \
    VX_STEP((at) + 4) { if (branchTaken(kNE)) VX_JUMP((at) + 8); }                              \
    VX_STEP((at) + 6) { VX_CALL(entry::kStartFadeOut); }
#define SEQ_FADE_OUT_WAIT(at)                                                                   \
    VX_STEP(at) { tstW(var(kPaletteFadeOut)); }                                                 \
    VX_STEP((at) + 2) { if (branchTaken(kNE)) VX_JUMP(at); }                                    \
    VX_STEP((at) + 4) { clrB(var(kFadeRate)); }
#define SEQ_FADE_OUT(at)                                                                        \
    SEQ_FADE_OUT_START(at)                                                                      \
    SEQ_FADE_OUT_WAIT((at) + 8)

// The busy bit (DMACONR bit 14, bit 6 of its high byte) must read clear twice in a row; A3 holds
// the chip base. Four steps.
#define SEQ_BLITTER_WAIT(at)                                                                    \
    VX_STEP(at) { btstB(6, chip(kDmaconrOffset)); }                                             \
    VX_STEP((at) + 2) { if (branchTaken(kNE)) VX_JUMP(at); }                                    \
    VX_STEP((at) + 4) { btstB(6, chip(kDmaconrOffset)); }                                       \
    VX_STEP((at) + 6) { if (branchTaken(kNE)) VX_JUMP(at); }
