// The blitter set-up family: one routine per graphic width, plane count and kind of destination
// screen. Each waits for an idle blitter, programs a plain A-to-D copy for an interleaved graphic
// and leaves the plane step, the destination's plane stride and row width and the plane count for
// the masked blitter. None of them starts a blit.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/bobs/bobs.h"
#include "game/bobs/bobs_ops.h"
#include "game/bobs/bobs_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::bobs {

using namespace Sim68k;

// One member: wb = bytes per plane row, five = the graphic has a fifth plane, stride = the plane
// stride variable of the destination kind, rowBytes = its row width.
#define BOBS_SETUP_MEMBER(base, wb, amod, dmod, stride, rowBytes, five)                    \
    VX_STEP(base) { lea(eaAbsLong(kCustom), A(3)); }                                       \
    VX_STEP((base) + 3) { moveWImm(0x8400, chip(kDmaconOffset)); }                         \
    BOBS_BLITTER_WAIT((base) + 5, A(3))                                                    \
    VX_STEP((base) + 13) { moveWImm(0x09F0, chip(kBltcon0Offset)); }                       \
    VX_STEP((base) + 15) { clrW(chip(kBltcon1Offset)); }                                   \
    VX_STEP((base) + 17) { moveWImm(0xFFFF, chip(kBltafwmOffset)); }                       \
    VX_STEP((base) + 19) { moveWImm(0xFFFF, chip(kBltalwmOffset)); }                       \
    VX_STEP((base) + 21) { moveWImm(amod, chip(kBltamodOffset)); }                         \
    VX_STEP((base) + 23) { moveWImm(dmod, chip(kBltdmodOffset)); }                         \
    VX_STEP((base) + 25) { moveWImm(wb, D(0)); }                                           \
    VX_STEP((base) + 27) { moveLEa(var(stride), D(1)); }                                   \
    VX_STEP((base) + 29) { moveL(D(1).getLong(), eaAbsLong(kBlitDestPlaneStride)); }       \
    VX_STEP((base) + 31) { moveWImm(rowBytes, eaAbsLong(kBlitDestRowBytes)); }             \
    VX_STEP((base) + 33) { moveBImm((five) ? 0xFF : 0x00, var(kBlitFivePlanes)); }         \
    VX_STEP((base) + 35) { VX_RETURN; }

// Picture-screen members: 40-byte rows; BLTAMOD skips the other planes of a source line, BLTDMOD
// the rest of a destination row.
#define BOBS_PICTURE_MEMBER(name, base, width, planes)                                         \
    void name(uint32_t entryAddress) {                                                         \
        VX_BEGIN(entryAddress);                                                                \
        BOBS_SETUP_MEMBER(base, (width) / 8, ((planes) - 1) * ((width) / 8),                   \
                          kPictureRowBytes - (width) / 8, kPicturePlaneStride,                 \
                          kPictureRowBytes, (planes) == 5)                                     \
        VX_END;                                                                                \
    }

BOBS_PICTURE_MEMBER(setupBlit4Planes48, 0x8176E, 48, 4)
BOBS_PICTURE_MEMBER(setupBlit4Planes64, 0x817CE, 64, 4)
BOBS_PICTURE_MEMBER(setupBlit4Planes80, 0x8182E, 80, 4)
BOBS_PICTURE_MEMBER(setupBlit4Planes16, 0x8188E, 16, 4)
BOBS_PICTURE_MEMBER(setupBlit4Planes32, 0x818EE, 32, 4)
BOBS_PICTURE_MEMBER(setupBlit5Planes48, 0x81A0E, 48, 5)
BOBS_PICTURE_MEMBER(setupBlit5Planes64, 0x81A6E, 64, 5)
BOBS_PICTURE_MEMBER(setupBlit5Planes80, 0x81ACE, 80, 5)
BOBS_PICTURE_MEMBER(setupBlit5Planes16, 0x81B2E, 16, 5)

// Playfield members: four planes into 48-byte rows, planes `playfieldPlaneStride` apart (the
// status panel's while it is drawn).
void setupPlayfieldBlit16(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    BOBS_SETUP_MEMBER(0x8194E, 2, 6, 46, kPlayfieldPlaneStride, kPlayfieldRowBytes, false)
    VX_END;
}

void setupPlayfieldBlit32(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    BOBS_SETUP_MEMBER(0x819AE, 4, 12, 44, kPlayfieldPlaneStride, kPlayfieldRowBytes, false)
    VX_END;
}

// One blit of plane rows 2 words wide from A4 to A1 with the registers a member left, then the
// step to the next plane and the wait before it.
#define BOBS_RUN_PLANE(at)                                                  \
    VX_STEP(at) { moveL(A(4).getLong(), eaDisp16(A(0), kBltaptOffset)); }    \
    VX_STEP((at) + 2) { moveL(A(1).getLong(), eaDisp16(A(0), kBltdptOffset)); } \
    VX_STEP((at) + 4) { moveW(D(6).getWord(), eaDisp16(A(0), kBltsizeOffset)); }

#define BOBS_RUN_NEXT_PLANE(at)                                             \
    BOBS_RUN_PLANE(at)                                                      \
    VX_STEP((at) + 6) { addaWEa(D(1), A(1)); }                               \
    VX_STEP((at) + 8) { addaWEa(D(0), A(4)); }                               \
    BOBS_BLITTER_WAIT((at) + 10, A(0))

// setupBlit5Planes32, and behind its return blitFourPlaneRun32 (no caller in the game): A0 = the
// chip base, A4 = source, A6 = destination, D7 = lines - 1 (0-15), D0/D1 = the source and
// destination plane steps. Four planes of 2 words a line; A6 ends past the lines drawn, counted
// back from a 16-line block.
void setupBlit5Planes32(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    BOBS_SETUP_MEMBER(0x81B8E, 4, 16, 36, kPicturePlaneStride, kPictureRowBytes, true)
    VX_STEP(0x81BEE) { moveWImm(0x8400, eaDisp16(A(0), kDmaconOffset)); }
    BOBS_BLITTER_WAIT(0x81BF1, A(0))
    VX_STEP(0x81BF9) { moveaL(A(6), A(1)); }
    VX_STEP(0x81BFB) { addaWImm(0x300, A(6)); }
    VX_STEP(0x81BFD) { moveWImm(0x0402, D(6)); }
    VX_STEP(0x81BFF) { cmpWImm(15, D(7)); }
    VX_STEP(0x81C01) { if (branchTaken(kEQ)) VX_JUMP(0x81C23); }
    VX_STEP(0x81C03) { moveW(D(7).getWord(), D(6)); }
    VX_STEP(0x81C05) { subWImm(15, D(7)); }
    VX_STEP(0x81C07) { negW(D(7)); }
    VX_STEP(0x81C09) { addqB(1, D(6)); }
    VX_STEP(0x81C0B) { addWEa(D(7), D(7)); }
    VX_STEP(0x81C0D) { addWEa(D(7), D(7)); }
    VX_STEP(0x81C0F) { moveW(D(7).getWord(), D(5)); }
    VX_STEP(0x81C11) { addWEa(D(7), D(7)); }
    VX_STEP(0x81C13) { addWEa(D(7), D(5)); }
    VX_STEP(0x81C15) { addWEa(D(7), D(7)); }
    VX_STEP(0x81C17) { addWEa(D(7), D(7)); }
    VX_STEP(0x81C19) { addWEa(D(5), D(7)); }
    VX_STEP(0x81C1B) { moveq(6, D(5)); }
    VX_STEP(0x81C1D) { subaLEa(D(7), A(6)); }
    VX_STEP(0x81C1F) { lslW(6, D(6)); }
    VX_STEP(0x81C21) { orWImm(2, D(6)); }
    BOBS_RUN_NEXT_PLANE(0x81C23)
    BOBS_RUN_NEXT_PLANE(0x81C3B)
    BOBS_RUN_NEXT_PLANE(0x81C53)
    BOBS_RUN_PLANE(0x81C6B)
    BOBS_BLITTER_WAIT(0x81C71, A(0))
    VX_STEP(0x81C79) { moveWImm(0x0400, eaDisp16(A(0), kDmaconOffset)); }
    VX_STEP(0x81C7B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::bobs
