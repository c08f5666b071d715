// Register lists and the blitter wait of the bob drawing routines (the common spellings are in
// game/routine_ops.h).
#pragma once

#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::bobs {

// A0-A2/A4: the blitter's C, B, A and D pointers in one store.
inline Sim68k::RegisterList blitPointers() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(A(0), A(2)), makeSingleRegister(A(4))));
}

}  // namespace game::bobs

// Waits for the blitter through the chip base in `base`: the busy bit (DMACONR bit 14, bit 6 of
// its high byte) must read clear twice in a row.
#define BOBS_BLITTER_WAIT(at, base)                                            \
    VX_STEP(at) { btstB(6, eaDisp16(base, kDmaconrOffset)); }                  \
    VX_STEP((at) + 2) { if (branchTaken(kNE)) VX_JUMP(at); }                   \
    VX_STEP((at) + 4) { btstB(6, eaDisp16(base, kDmaconrOffset)); }            \
    VX_STEP((at) + 6) { if (branchTaken(kNE)) VX_JUMP(at); }
