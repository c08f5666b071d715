// Moves of the picture's text window (its right half, planes 0-2): the strip where the next line
// goes, the upward scroll by a text line, the downward scroll of the wipe, and the heading slid
// into and out of the area above the window, one byte column a step.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/sequences/sequences.h"
#include "game/sequences/sequences_ops.h"
#include "game/sequences/sequences_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::sequences {

using namespace Sim68k;

namespace {

RegisterList d0a0() {
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeSingleRegister(A(0))));
}

}  // namespace

// Rows 190-192 of plane 0 of the work picture, bytes 20-39, cleared. All registers kept.
void clearTextLineStrip(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x86AAA) { movemLPredec(d0a0(), sp()); }
    VX_STEP(0x86AAD) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x86AAF) { lea(eaDisp16(A(0), 0x1DC4), A(0)); }
    VX_STEP(0x86AB1) { moveq(2, D(0)); }
    VX_STEP(0x86AB3) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x86AB5) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x86AB7) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x86AB9) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x86ABB) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x86ABD) { lea(eaDisp16(A(0), 20), A(0)); }
    VX_STEP(0x86ABF) { if (dbcc(kF, D(0))) VX_JUMP(0x86AB3); }
    VX_STEP(0x86AC1) { movemLPostinc(sp(), d0a0()); }
    VX_STEP(0x86AC3) { VX_RETURN; }
    VX_END;
}

// Planes 0-2 of the window copied with the blitter, 20-byte rows: source and destination set by
// the caller's two steps before `at`, modulo and size given. D0 and A3 change.
#define SEQ_WINDOW_BLIT(at, modulo, size)                                                     \
    VX_STEP(at) { lea(eaAbsLong(kCustom), A(3)); }                                            \
    VX_STEP((at) + 2) { moveWImm(0xFFFF, chip(kBltafwmOffset)); }                             \
    VX_STEP((at) + 4) { moveWImm(0xFFFF, chip(kBltalwmOffset)); }                             \
    VX_STEP((at) + 6) { clrW(chip(kBltcon1Offset)); }                                         \
    VX_STEP((at) + 8) { moveWImm(modulo, chip(kBltamodOffset)); }                             \
    VX_STEP((at) + 10) { moveWImm(modulo, chip(kBltdmodOffset)); }                            \
    VX_STEP((at) + 12) { moveWImm(0x09F0, chip(kBltcon0Offset)); }                            \
    VX_STEP((at) + 14) { moveWImm(0x8400, chip(kDmaconOffset)); }                             \
    VX_STEP((at) + 16) { moveWImm(size, D(0)); }                                              \
    VX_STEP((at) + 18) { moveq(2, D(7)); }                                                    \
    SEQ_BLITTER_WAIT((at) + 20)                                                               \
    VX_STEP((at) + 28) { moveL(A(0).getLong(), chip(kBltaptOffset)); }                        \
    VX_STEP((at) + 30) { moveL(A(1).getLong(), chip(kBltdptOffset)); }                        \
    VX_STEP((at) + 32) { moveW(D(0).getWord(), chip(kBltsizeOffset)); }                       \
    VX_STEP((at) + 34) { addaLImm(kPlaneBytes, A(0)); }                                       \
    VX_STEP((at) + 36) { addaLImm(kPlaneBytes, A(1)); }                                       \
    VX_STEP((at) + 38) { if (dbcc(kF, D(7))) VX_JUMP((at) + 20); }                            \
    SEQ_BLITTER_WAIT((at) + 40)                                                               \
    VX_STEP((at) + 48) { movemLPostinc(sp(), windowSave()); }                                 \
    VX_STEP((at) + 50) { VX_RETURN; }

// The work window moved up 10 rows into the shown picture: shown rows 48-200 take work rows
// 58-210 (the last ones run into the next plane).
void scrollTextWindowUp(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x86AF0) { movemLPredec(windowSave(), sp()); }
    VX_STEP(0x86AF3) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x86AF5) { lea(eaDisp16(A(0), 2340), A(0)); }
    VX_STEP(0x86AF7) { moveaL(var(kPictureScreen), A(1)); }
    VX_STEP(0x86AF9) { lea(eaDisp16(A(1), 1940), A(1)); }
    SEQ_WINDOW_BLIT(0x86AFB, 20, 0x264A)
    VX_END;
}

// The shown window moved down 10 rows into the work picture, bottom row first: work rows 57-199
// take shown rows 47-189.
void scrollTextWindowDown(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x86BCE) { movemLPredec(windowSave(), sp()); }
    VX_STEP(0x86BD1) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x86BD3) { lea(eaDisp16(A(0), 7580), A(0)); }
    VX_STEP(0x86BD5) { moveaL(var(kPictureWorkScreen), A(1)); }
    VX_STEP(0x86BD7) { lea(eaDisp16(A(1), 7980), A(1)); }
    SEQ_WINDOW_BLIT(0x86BD9, 0xFFC4, 0x23CA)
    VX_END;
}

// 21 downward scrolls, each flipped and copied back, with no frame wait between them; then the
// heading slides out.
void wipeTextWindowDown(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x86CAC) { moveq(20, D(7)); }
    VX_STEP(0x86CAF) { VX_CALL(entry::kScrollTextWindowDown); }
    VX_STEP(0x86CB1) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x86CB3) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x86CB5) { moveaL(var(kPictureWorkScreen), A(1)); }
    VX_STEP(0x86CB7) { VX_CALL(entry::kBlitCopyPicture); }
    VX_STEP(0x86CB9) { if (dbcc(kF, D(7))) VX_JUMP(0x86CAF); }
    VX_STEP(0x86CBB) { VX_CALL(entry::kSlideOutHeading); }
    VX_STEP(0x86CBD) { VX_RETURN; }
    VX_END;
}

// Sixteen heading steps from `first`, each drawn and flipped, then the shown picture copied onto
// the work picture.
#define SEQ_HEADING_SLIDE(at, first, stepOp)                                                  \
    VX_STEP(at) { moveWEa(var(kShakeScrollX), D(0)); }                                        \
    VX_STEP((at) + 3) { moveq(first, D(1)); }                                                 \
    VX_STEP((at) + 5) { moveq(15, D(2)); }                                                    \
    VX_STEP((at) + 7) { movemLPredec(d0d2(), sp()); }                                         \
    VX_STEP((at) + 9) { VX_CALL(entry::kDrawHeadingStep); }                                   \
    VX_STEP((at) + 11) { VX_CALL(entry::kFlipPictureScreens); }                               \
    VX_STEP((at) + 13) { movemLPostinc(sp(), d0d2()); }                                       \
    VX_STEP((at) + 15) { stepOp(1, D(1)); }                                                   \
    VX_STEP((at) + 17) { if (dbcc(kF, D(2))) VX_JUMP((at) + 7); }                             \
    VX_STEP((at) + 19) { moveaL(var(kPictureScreen), A(0)); }                                 \
    VX_STEP((at) + 21) { moveaL(var(kPictureWorkScreen), A(1)); }                             \
    VX_STEP((at) + 23) { VX_CALL(entry::kBlitCopyPicture); }                                  \
    VX_STEP((at) + 25) { VX_RETURN; }

// Steps 0 to 15 of the heading numbered by shakeScrollX.
void slideInHeading(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    SEQ_HEADING_SLIDE(0x86CCC, 0, addqW)
    VX_END;
}

// Steps 15 down to 0.
void slideOutHeading(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    SEQ_HEADING_SLIDE(0x86CF8, 15, subqW)
    VX_END;
}

// D0 = heading, D1 = step s (0-16): the heading window of the work picture (rows 12-43, bytes
// 21-36, planes 0-2) redrawn with 16 - s blank columns on the left and the heading's first s
// columns on the right.
void drawHeadingStep(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x86D24) { VX_CALL(entry::kClearScratchBuffer); }
    VX_STEP(0x86D27) { lslW(6, D(0)); }
    VX_STEP(0x86D29) { lea(var(kHeadingTileFile), A(6)); }
    VX_STEP(0x86D2B) { addaWImm(D(0).getWord(), A(6)); }
    VX_STEP(0x86D2D) { moveaL(var(kPictureWorkScreen), A(1)); }
    VX_STEP(0x86D2F) { lea(eaDisp16(A(1), 0x1F5), A(1)); }
    // Blank columns from the cleared scratch bytes.
    VX_STEP(0x86D31) { moveq(16, D(7)); }
    VX_STEP(0x86D33) { subW(D(1).getWord(), D(7)); }
    VX_STEP(0x86D35) { if (branchTaken(kEQ)) VX_JUMP(0x86D53); }
    VX_STEP(0x86D37) { subqW(1, D(7)); }
    VX_STEP(0x86D39) { lea(eaAbsLong(kDrawScratch), A(4)); }
    VX_STEP(0x86D3B) { moveq(31, D(6)); }
    VX_STEP(0x86D3D) { moveB(eaPostIncB(A(4)).getByte(), eaIndirect(A(1))); }
    VX_STEP(0x86D3F) { moveB(eaPostIncB(A(4)).getByte(), eaDisp16(A(1), 2 * kPlaneBytes)); }
    VX_STEP(0x86D41) { moveB(eaPostIncB(A(4)).getByte(), eaDisp16(A(1), kPlaneBytes)); }
    VX_STEP(0x86D43) { lea(eaDisp16(A(1), 40), A(1)); }
    VX_STEP(0x86D45) { if (dbcc(kF, D(6))) VX_JUMP(0x86D3D); }
    VX_STEP(0x86D47) { lea(eaDisp16(A(1), -1279), A(1)); }
    VX_STEP(0x86D49) { if (dbcc(kF, D(7))) VX_JUMP(0x86D39); }
    // Heading columns, four tiles of 8 rows each.
    VX_STEP(0x86D53) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x86D55) { if (branchTaken(kEQ)) VX_JUMP(0x86D8F); }
    VX_STEP(0x86D57) { subqW(1, D(7)); }
    VX_STEP(0x86D59) { moveaL(A(6), A(2)); }
    VX_STEP(0x86D5B) { moveq(3, D(5)); }
    VX_STEP(0x86D5D) { moveq(0, D(0)); }
    VX_STEP(0x86D5F) { moveB(eaIndirect(A(2)).getByte(), D(0)); }
    VX_STEP(0x86D61) { muluW(48, D(0)); }
    VX_STEP(0x86D63) { lea(var(kHeadingTiles), A(4)); }
    VX_STEP(0x86D65) { addaLImm(D(0).getLong(), A(4)); }
    VX_STEP(0x86D67) { moveq(7, D(6)); }
    VX_STEP(0x86D69) { moveB(eaPostIncB(A(4)).getByte(), eaIndirect(A(1))); }
    VX_STEP(0x86D6B) { moveB(eaPostIncB(A(4)).getByte(), eaDisp16(A(1), kPlaneBytes)); }
    VX_STEP(0x86D6D) { moveB(eaPostIncB(A(4)).getByte(), eaDisp16(A(1), 2 * kPlaneBytes)); }
    VX_STEP(0x86D6F) { lea(eaDisp16(A(1), 40), A(1)); }
    VX_STEP(0x86D71) { if (dbcc(kF, D(6))) VX_JUMP(0x86D69); }
    VX_STEP(0x86D73) { lea(eaDisp16(A(2), 16), A(2)); }
    VX_STEP(0x86D75) { if (dbcc(kF, D(5))) VX_JUMP(0x86D5D); }
    VX_STEP(0x86D77) { lea(eaDisp16(A(1), -1279), A(1)); }
    VX_STEP(0x86D79) { addqL(1, A(6)); }
    VX_STEP(0x86D7B) { if (dbcc(kF, D(7))) VX_JUMP(0x86D59); }
    VX_STEP(0x86D8F) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sequences
