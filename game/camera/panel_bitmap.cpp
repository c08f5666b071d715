// The status panel's fixed picture: the full redraw (cells from the panel sheet, the two
// portraits, a clear fifth plane), the frame tiles around the boss gauge, the special icon in its
// frame, and a six-digit decimal counter adder that nothing calls.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/camera/camera.h"
#include "game/camera/camera_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::camera {

using namespace Sim68k;

namespace {

RegisterList d0d1a3() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(A(3))));
}
// D0-D7/A1-A6: the portraits' save.
RegisterList allButA0() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)), makeRegisterRange(A(1), A(6))));
}
// D0-D7/A1-A2/A4: the icon blits' save.
RegisterList iconSave() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)),
                                         makeRegisterPair(makeRegisterRange(A(1), A(2)), makeSingleRegister(A(4)))));
}

}  // namespace

// The panel drawing target, as every panel routine sets it.
#define CAMERA_PANEL_TARGET_STEPS(base)                                                          \
    VX_STEP(base) { moveLEa(var(kBitmapRowBytes), pushL()); }                                   \
    VX_STEP((base) + 3) { moveLEa(var(kTextBitmap), pushL()); }                                 \
    VX_STEP((base) + 5) { moveLEa(var(kDrawScreen), pushL()); }                                 \
    VX_STEP((base) + 7) { moveLEa(var(kPlayfieldPlaneStride), pushL()); }                       \
    VX_STEP((base) + 9) { moveLImm(kPanelPlaneBytes, var(kPlayfieldPlaneStride)); }             \
    VX_STEP((base) + 11) { moveLImm(kPanelRowBytes, var(kBitmapRowBytes)); }                    \
    VX_STEP((base) + 13) { moveLEa(var(kPanelScreen), var(kTextBitmap)); }                      \
    VX_STEP((base) + 15) { moveLEa(var(kPanelScreen), var(kDrawScreen)); }
#define CAMERA_RESTORE_TARGET_STEPS(base)                                                        \
    VX_STEP(base) { moveLEa(popL(), var(kPlayfieldPlaneStride)); }                              \
    VX_STEP((base) + 3) { moveLEa(popL(), var(kDrawScreen)); }                                  \
    VX_STEP((base) + 5) { moveLEa(popL(), var(kTextBitmap)); }                                  \
    VX_STEP((base) + 7) { moveLEa(popL(), var(kBitmapRowBytes)); }                              \
    VX_STEP((base) + 9) { VX_RETURN; }

// Three rows of ten tiles 8 pixels apart: frames 155-157, 158-160, 161-163, the middle one eight
// times.
void drawPanelFrameTiles(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    CAMERA_PANEL_TARGET_STEPS(0x98A72)
    VX_STEP(0x98A83) { moveLImm(155, D(0)); }
    VX_STEP(0x98A86) { moveq(0, D(7)); }
    VX_STEP(0x98A88) { moveq(2, D(1)); }
    VX_STEP(0x98A8A) { moveLImm(120, D(6)); }
    VX_STEP(0x98A8C) { VX_CALL(entry::kDrawPanelTile); }
    VX_STEP(0x98A8E) { addqW(1, D(0)); }
    VX_STEP(0x98A90) { addqW(8, D(6)); }
    VX_STEP(0x98A92) { moveq(7, D(2)); }
    VX_STEP(0x98A94) { VX_CALL(entry::kDrawPanelTile); }
    VX_STEP(0x98A96) { addqW(8, D(6)); }
    VX_STEP(0x98A98) { if (dbcc(kF, D(2))) VX_JUMP(0x98A94); }
    VX_STEP(0x98A9A) { addqW(1, D(0)); }
    VX_STEP(0x98A9C) { VX_CALL(entry::kDrawPanelTile); }
    VX_STEP(0x98A9E) { addqW(1, D(0)); }
    VX_STEP(0x98AA0) { addqW(8, D(6)); }
    VX_STEP(0x98AA2) { addqW(8, D(7)); }
    VX_STEP(0x98AA4) { if (dbcc(kF, D(1))) VX_JUMP(0x98A8A); }
    CAMERA_RESTORE_TARGET_STEPS(0x98AC1)
    VX_END;
}

// D0 = frame, D6/D7 = x/y: one frame of sprite bank slot 4 through the clipped 16 x 8 drawer.
void drawPanelTile(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98ADC) { movemLPredec(range(D(0), D(7)), sp()); }
    VX_STEP(0x98ADF) { moveaL(var(kSpriteBankSlot4), A(2)); }
    VX_STEP(0x98AE1) { VX_CALL(entry::kDrawBob16x8); }
    VX_STEP(0x98AE3) { movemLPostinc(sp(), range(D(0), D(7))); }
    VX_STEP(0x98AE5) { VX_RETURN; }
    VX_END;
}

// The whole panel: cells 0-23 of the sheet to pixels 24-215 and cells 0-11 again to 224-319, one
// row higher than the panel (line 0 of each cell lands in the row before row 0), the portraits
// over them, and the fifth plane cleared by the blitter.
void redrawPanel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    CAMERA_PANEL_TARGET_STEPS(0x99344)
    VX_STEP(0x99355) { VX_CALL(entry::kClearPanelBitmap); }
    VX_STEP(0x99358) { moveaL(var(kPanelGraphicsPtr), A(0)); }
    VX_STEP(0x9935A) { moveaL(var(kPanelScreen), A(1)); }
    VX_STEP(0x9935C) { subaWImm(kPanelRowBytes, A(1)); }
    VX_STEP(0x9935E) { moveq(0, D(0)); }
    VX_STEP(0x99360) { moveq(24, D(1)); }
    VX_STEP(0x99362) { moveq(24, D(7)); }
    VX_STEP(0x99364) { VX_CALL(entry::kCopyPanelCells); }
    VX_STEP(0x99366) { moveq(0, D(0)); }
    VX_STEP(0x99368) { moveLImm(224, D(1)); }
    VX_STEP(0x9936A) { moveq(12, D(7)); }
    VX_STEP(0x9936C) { VX_CALL(entry::kCopyPanelCells); }
    VX_STEP(0x9936E) { VX_CALL(entry::kDrawPlayer1Portrait); }
    VX_STEP(0x99370) { VX_CALL(entry::kDrawPlayer2Portrait); }
    VX_STEP(0x99372) { moveaL(var(kPanelScreen), A(0)); }
    VX_STEP(0x99374) { lea(eaDisp16(A(0), static_cast<int32_t>(kMarkerPlane)), A(0)); }
    VX_STEP(0x99376) { movemLPredec(d0d1a3(), sp()); }
    VX_STEP(0x99378) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x9937A) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(0x9937C) { if (branchTaken(kNE)) VX_JUMP(0x9937A); }
    VX_STEP(0x9937E) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(0x99380) { if (branchTaken(kNE)) VX_JUMP(0x9937A); }
    VX_STEP(0x99382) { moveWImm(0x8400, chip(kDmaconOffset)); }
    VX_STEP(0x99384) { clrW(chip(kBltamodOffset)); }
    VX_STEP(0x99386) { moveL(A(0).getLong(), chip(kBltaptOffset)); }
    VX_STEP(0x99388) { clrW(chip(kBltdmodOffset)); }
    VX_STEP(0x9938A) { moveL(A(0).getLong(), chip(kBltdptOffset)); }
    VX_STEP(0x9938C) { moveLImm(0xFFFFFFFF, chip(kBltafwmOffset)); }
    VX_STEP(0x9938E) { moveLImm(0x09000000, chip(kBltcon0Offset)); }
    VX_STEP(0x99390) { moveWImm(0x0618, chip(kBltsizeOffset)); }
    VX_STEP(0x99392) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(0x99394) { if (branchTaken(kNE)) VX_JUMP(0x99392); }
    VX_STEP(0x99396) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(0x99398) { if (branchTaken(kNE)) VX_JUMP(0x99392); }
    VX_STEP(0x9939A) { movemLPostinc(sp(), d0d1a3()); }
    CAMERA_RESTORE_TARGET_STEPS(0x99419)
    VX_END;
}

// Player 2's portrait at pixel 200: byte 24 with a shift of 8.
void drawPlayer2Portrait(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9942A) { tstW(var(kPlayerCharacter + 2)); }
    VX_STEP(0x9942D) { if (branchTaken(kEQ)) VX_JUMP(0x99443); }
    VX_STEP(0x9942F) { movemLPredec(allButA0(), sp()); }
    VX_STEP(0x99431) { moveq(23, D(7)); }
    VX_STEP(0x99433) { moveaL(var(kSpriteBankSlot7), A(2)); }
    VX_STEP(0x99435) { lea(eaDisp16(A(2), 0x6000), A(2)); }
    VX_STEP(0x99437) { moveq(8, D(5)); }
    VX_STEP(0x99439) { moveaL(var(kPanelScreen), A(1)); }
    VX_STEP(0x9943B) { lea(eaDisp16(A(1), 24), A(1)); }
    VX_STEP(0x9943D) { moveq(7, D(2)); }
    VX_STEP(0x9943F) { VX_CALL(entry::kBlitBob32); }
    VX_STEP(0x99441) { movemLPostinc(sp(), allButA0()); }
    VX_STEP(0x99443) { VX_RETURN; }
    VX_END;
}

void drawPlayer1Portrait(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9945A) { tstW(var(kPlayerCharacter)); }
    VX_STEP(0x9945D) { if (branchTaken(kEQ)) VX_JUMP(0x99471); }
    VX_STEP(0x9945F) { movemLPredec(allButA0(), sp()); }
    VX_STEP(0x99461) { moveq(23, D(7)); }
    VX_STEP(0x99463) { moveaL(var(kSpriteBankSlot6), A(2)); }
    VX_STEP(0x99465) { lea(eaDisp16(A(2), 0x6000), A(2)); }
    VX_STEP(0x99467) { moveq(0, D(5)); }
    VX_STEP(0x99469) { moveaL(var(kPanelScreen), A(1)); }
    VX_STEP(0x9946B) { moveq(7, D(2)); }
    VX_STEP(0x9946D) { VX_CALL(entry::kBlitBob32); }
    VX_STEP(0x9946F) { movemLPostinc(sp(), allButA0()); }
    VX_STEP(0x99471) { VX_RETURN; }
    VX_END;
}

// A0 = cell strips, A1 = destination row 0, D0 = sheet x, D1 = destination x, D7 = cells. Cell n
// is byte n mod 2 of each plane word in strip n div 2; byte by byte into planes 0-3.
void copyPanelCells(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x99486) { subqW(1, D(7)); }
    VX_STEP(0x99489) { lsrW(3, D(1)); }
    VX_STEP(0x9948B) { moveaL(A(0), A(2)); }
    VX_STEP(0x9948D) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x9948F) { lsrW(4, D(2)); }
    VX_STEP(0x99491) { muluW(192, D(2)); }
    VX_STEP(0x99493) { moveaL(A(0), A(2)); }
    VX_STEP(0x99495) { addaLEa(D(2), A(2)); }
    VX_STEP(0x99497) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x99499) { andWImm(15, D(2)); }
    VX_STEP(0x9949B) { if (branchTaken(kEQ)) VX_JUMP(0x9949F); }
    VX_STEP(0x9949D) { addqL(1, A(2)); }
    VX_STEP(0x9949F) { moveaL(A(1), A(3)); }
    VX_STEP(0x994A1) { addaWEa(D(1), A(3)); }
    VX_STEP(0x994A3) { moveq(23, D(3)); }
    VX_STEP(0x994A5) { moveBEa(eaIndirect(A(2)), eaIndirect(A(3))); }
    VX_STEP(0x994A7) { moveBEa(eaDisp16(A(2), 2), eaDisp16(A(3), 0x480)); }
    VX_STEP(0x994A9) { moveBEa(eaDisp16(A(2), 4), eaDisp16(A(3), 0x900)); }
    VX_STEP(0x994AB) { moveBEa(eaDisp16(A(2), 6), eaDisp16(A(3), 0xD80)); }
    VX_STEP(0x994AD) { addqL(8, A(2)); }
    VX_STEP(0x994AF) { lea(eaDisp16(A(3), static_cast<int32_t>(kPanelRowBytes)), A(3)); }
    VX_STEP(0x994B1) { if (dbcc(kF, D(3))) VX_JUMP(0x994A5); }
    VX_STEP(0x994B3) { addqW(8, D(0)); }
    VX_STEP(0x994B5) { addqW(1, D(1)); }
    VX_STEP(0x994B7) { if (dbcc(kF, D(7))) VX_JUMP(0x9948D); }
    VX_STEP(0x994B9) { VX_RETURN; }
    VX_END;
}

// The special icon's frame (lines 1-23 of iconFrame or iconFrameAlt) at D1/D5, then icon D0 at
// D3/D4. The icon number is not checked: 0 and numbers past the icons read the bytes around them.
void drawPanelIcons(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x994DA) { moveaL(var(kPanelScreen), A(1)); }
    VX_STEP(0x994DD) { addaWEa(D(1), A(1)); }
    VX_STEP(0x994DF) { moveaL(var(kPanelGraphicsPtr), A(2)); }
    VX_STEP(0x994E1) { lea(eaDisp16(A(2), static_cast<int32_t>(kIconFrame)), A(2)); }
    VX_STEP(0x994E3) { tstW(D(2)); }
    VX_STEP(0x994E5) { if (branchTaken(kEQ)) VX_JUMP(0x994E9); }
    VX_STEP(0x994E7) { lea(eaDisp16(A(2), 0x180), A(2)); }
    VX_STEP(0x994E9) { movemLPredec(iconSave(), sp()); }
    VX_STEP(0x994EB) { moveq(22, D(7)); }
    VX_STEP(0x994ED) { lea(eaDisp16(A(2), 0x10), A(2)); }
    VX_STEP(0x994EF) { moveq(7, D(2)); }
    VX_STEP(0x994F1) { VX_CALL(entry::kBlitBob32); }
    VX_STEP(0x994F3) { movemLPostinc(sp(), iconSave()); }
    VX_STEP(0x994F5) { moveW(D(4).getWord(), D(5)); }
    VX_STEP(0x994F7) { subqW(1, D(0)); }
    VX_STEP(0x994F9) { muluW(0x80, D(0)); }
    VX_STEP(0x994FB) { moveaL(var(kPanelGraphicsPtr), A(2)); }
    VX_STEP(0x994FD) { lea(eaDisp16(A(2), static_cast<int32_t>(kSpecialIcons)), A(2)); }
    VX_STEP(0x994FF) { addaWEa(D(0), A(2)); }
    VX_STEP(0x99501) { moveaL(var(kPanelScreen), A(1)); }
    VX_STEP(0x99503) { addaWEa(D(3), A(1)); }
    VX_STEP(0x99505) { movemLPredec(iconSave(), sp()); }
    VX_STEP(0x99507) { moveq(15, D(7)); }
    VX_STEP(0x99509) { moveq(3, D(2)); }
    VX_STEP(0x9950B) { VX_CALL(entry::kBlitBob16); }
    VX_STEP(0x9950D) { movemLPostinc(sp(), iconSave()); }
    VX_STEP(0x9950F) { VX_RETURN; }
    VX_END;
}

// A0 = six decimal digit bytes, D0 = BCD addend. One addend digit and the pending carry a step,
// from the last digit up, while digits or a carry remain.
void addToDecimalCounter(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9953A) { addqL(5, A(0)); }
    VX_STEP(0x9953D) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x9953F) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(0x99541) { andWImm(15, D(1)); }
    VX_STEP(0x99543) { addBEa(eaIndirect(A(0)), D(1)); }
    VX_STEP(0x99545) { cmpBImm(10, D(1)); }
    VX_STEP(0x99547) { if (branchTaken(kCS)) VX_JUMP(0x9954D); }
    VX_STEP(0x99549) { subBImm(10, D(1)); }
    VX_STEP(0x9954B) { addWImm(0x10, D(0)); }
    VX_STEP(0x9954D) { moveB(D(1).getByte(), eaIndirect(A(0))); }
    VX_STEP(0x9954F) { subqL(1, A(0)); }
    VX_STEP(0x99551) { lsrL(4, D(0)); }
    VX_STEP(0x99553) { if (branchTaken(kNE)) VX_JUMP(0x9953F); }
    VX_STEP(0x99555) { moveWEa(popW(), D(1)); }
    VX_STEP(0x99557) { VX_RETURN; }
    VX_END;
}

#undef CAMERA_PANEL_TARGET_STEPS
#undef CAMERA_RESTORE_TARGET_STEPS

}  // namespace game::camera

