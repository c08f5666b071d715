// Hardware reset, the screen memory layout, the clip window, the copper bitplane pointers, the
// four display modes and the picture flips.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/display/display.h"
#include "game/display/display_ops.h"
#include "game/display/display_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::display {

using namespace Sim68k;

// Quiet chips before anything else runs: no DMA but the sprite enable, sprites parked, colours
// black, every interrupt disabled and acknowledged.
void resetHardware(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x835B0) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x835B3) { moveWImm(0x7FDD, chip(kDmaconOffset)); }
    VX_STEP(0x835B5) { lea(chip(kSprite0PosOffset), A(0)); }
    VX_STEP(0x835B7) { moveq(7, D(0)); }
    VX_STEP(0x835B9) { moveq(0, D(1)); }
    VX_STEP(0x835BB) { moveW(D(1).getWord(), eaIndirect(A(0))); }
    VX_STEP(0x835BD) { addqL(8, A(0)); }
    VX_STEP(0x835BF) { if (dbcc(kF, D(0))) VX_JUMP(0x835BB); }
    VX_STEP(0x835C1) { lea(chip(kColor00Offset), A(0)); }
    VX_STEP(0x835C3) { moveq(31, D(0)); }
    VX_STEP(0x835C5) { moveW(D(1).getWord(), eaPostIncW(A(0))); }
    VX_STEP(0x835C7) { if (dbcc(kF, D(0))) VX_JUMP(0x835C5); }
    VX_STEP(0x835C9) { moveWImm(0x7FFF, chip(kIntenaOffset)); }
    VX_STEP(0x835CB) { moveWImm(0x7FFF, chip(kIntreqOffset)); }
    VX_STEP(0x835CD) { moveWImm(0x7FDF, chip(kDmaconOffset)); }
    VX_STEP(0x835CF) { VX_RETURN; }
    VX_END;
}

// The panel and the three playfield buffers behind the game image. Every address goes to the
// next multiple of 8 strictly above it ((x OR 7) + 1), so an aligned heap base still moves on 8.
void allocateScreens(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83E26) { clrL(var(kCurrentPalette)); }
    VX_STEP(0x83E29) { moveLEa(var(kHeapBase), D(0)); }
    VX_STEP(0x83E2B) { orLImm(7, D(0)); }
    VX_STEP(0x83E2D) { addqL(1, D(0)); }
    VX_STEP(0x83E2F) { moveaL(D(0), A(0)); }
    VX_STEP(0x83E31) { addLImm(kScreenSpan, D(0)); }
    VX_STEP(0x83E33) { orLImm(7, D(0)); }
    VX_STEP(0x83E35) { addqL(1, D(0)); }
    VX_STEP(0x83E37) { moveL(D(0).getLong(), var(kPanelScreen)); }
    VX_STEP(0x83E39) { addLImm(kPanelBytes, D(0)); }
    VX_STEP(0x83E3B) { orLImm(7, D(0)); }
    VX_STEP(0x83E3D) { addqL(1, D(0)); }
    VX_STEP(0x83E3F) { moveL(D(0).getLong(), var(kHeapFreePtr)); }
    VX_STEP(0x83E41) { moveL(A(0).getLong(), D(1)); }
    VX_STEP(0x83E43) { orLImm(7, D(1)); }
    VX_STEP(0x83E45) { addqL(1, D(1)); }
    VX_STEP(0x83E47) { lea(var(kScreenBuffers), A(4)); }
    VX_STEP(0x83E49) { moveL(D(1).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x83E4B) { moveL(D(1).getLong(), var(kSpareScreen)); }
    VX_STEP(0x83E4D) { addLImm(kPlayfieldBytes, D(1)); }
    VX_STEP(0x83E4F) { moveL(D(1).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x83E51) { moveL(D(1).getLong(), var(kDrawScreen)); }
    VX_STEP(0x83E53) { moveL(D(1).getLong(), var(kTextBitmap)); }
    VX_STEP(0x83E55) { addLImm(kPlayfieldBytes, D(1)); }
    VX_STEP(0x83E57) { moveL(D(1).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x83E59) { moveaL(D(1), A(1)); }
    VX_STEP(0x83E5B) { moveL(A(1).getLong(), var(kShownScreen)); }
    VX_STEP(0x83E5D) { VX_CALL(entry::kSetClipWindow); }
    VX_STEP(0x83E5F) { VX_CALL(entry::kResetScrollState); }
    VX_STEP(0x83E61) { moveLEa(var(kShownScreen), var(kDisplayScreen)); }
    VX_STEP(0x83E63) { moveLEa(var(kShownScreen), var(kDisplayedScreen)); }
    VX_STEP(0x83E65) { clrB(var(kFlipScrollX)); }
    VX_STEP(0x83E67) { clrB(var(kDisplayedScrollX)); }
    VX_STEP(0x83E69) { clrB(var(kFlipRequest)); }
    VX_STEP(0x83E6B) { VX_RETURN; }
    VX_END;
}

void setClipWindow(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83ECC) { moveLImm(0x30, var(kBitmapRowBytes)); }
    VX_STEP(0x83ECF) { clrW(var(kClipLeft)); }
    VX_STEP(0x83ED1) { moveWImm(0x150, var(kClipRight)); }
    VX_STEP(0x83ED3) { clrW(var(kClipTop)); }
    VX_STEP(0x83ED5) { moveWEa(var(kVisibleTileRows), D(0)); }
    VX_STEP(0x83ED7) { lslW(4, D(0)); }
    VX_STEP(0x83ED9) { moveW(D(0).getWord(), var(kClipBottom)); }
    VX_STEP(0x83EDB) { moveLImm(kPlayfieldPlaneBytes, var(kPlayfieldPlaneStride)); }
    VX_STEP(0x83EDD) { moveLImm(kPicturePlaneBytes, var(kPicturePlaneStride)); }
    VX_STEP(0x83EDF) { VX_RETURN; }
    VX_END;
}

// Display on, in the 5-plane picture mode, with the vertical blank and then the tick enabled.
void startDisplay(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83F02) { clrB(var(kVblanksSinceFlip)); }
    VX_STEP(0x83F05) { clrW(var(kFrameCount)); }
    VX_STEP(0x83F07) { clrB(var(kClockFrame)); }
    VX_STEP(0x83F09) { moveWImm(2, var(kFramesPerFlip)); }
    VX_STEP(0x83F0B) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x83F0D) { moveLImm(entry::kVblankPicture, eaAbsWord(kLevel3Vector)); }
    VX_STEP(0x83F0F) { moveWImm(0xC020, chip(kIntenaOffset)); }
    VX_STEP(0x83F11) { moveToSr(0x2000); }
    VX_STEP(0x83F13) { moveWImm(0x834F, chip(kDmaconOffset)); }
    VX_STEP(0x83F15) { VX_CALL(entry::kEnableTickAndKeyboardInterrupts); }
    VX_STEP(0x83F17) { VX_RETURN; }
    VX_END;
}

// The in-game display takes the screen that the flip request names once two vertical blanks have
// passed since its last flip.
void setGameDisplay(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83F44) { VX_CALL(entry::kResetScrollState); }
    VX_STEP(0x83F47) { moveLImm(entry::kVblankGame, eaAbsWord(kLevel3Vector)); }
    VX_STEP(0x83F49) { sccWrite(var(kFlipRequest), 0xFF); }
    VX_STEP(0x83F4B) { moveWImm(2, var(kFramesPerFlip)); }
    VX_STEP(0x83F4D) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x83F4F) { moveq(2, D(0)); }
    VX_STEP(0x83F51) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x83F53) { moveLEa(popL(), D(0)); }
    VX_STEP(0x83F55) { VX_RETURN; }
    VX_END;
}

// 5-plane pictures: drawn at the first buffer, shown 40000 bytes further on.
void setPictureDisplay(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83F6E) { moveLImm(entry::kVblankPicture, eaAbsWord(kLevel3Vector)); }
    VX_STEP(0x83F71) { moveaL(var(kScreenBuffers), A(0)); }
    VX_STEP(0x83F73) { moveL(A(0).getLong(), var(kPictureWorkScreen)); }
    VX_STEP(0x83F75) { addaLImm(kPictureBytes, A(0)); }
    VX_STEP(0x83F77) { moveL(A(0).getLong(), var(kPictureScreen)); }
    VX_STEP(0x83F79) { moveL(A(0).getLong(), var(kDisplayScreen)); }
    VX_STEP(0x83F7B) { sccWrite(var(kFlipRequest), 0xFF); }
    VX_STEP(0x83F7D) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x83F7F) { moveq(2, D(0)); }
    VX_STEP(0x83F81) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x83F83) { moveLEa(popL(), D(0)); }
    VX_STEP(0x83F85) { VX_RETURN; }
    VX_END;
}

// 8-plane pictures: the shown screen is the 8-byte step above the 64000 bytes of the work screen.
void setDeepPictureDisplay(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83FA4) { moveLImm(entry::kVblankDeepPicture, eaAbsWord(kLevel3Vector)); }
    VX_STEP(0x83FA7) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x83FA9) { moveaL(var(kScreenBuffers), A(0)); }
    VX_STEP(0x83FAB) { moveL(A(0).getLong(), var(kDeepPictureWorkScreen)); }
    VX_STEP(0x83FAD) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(0x83FAF) { addLImm(kDeepPictureOffset, D(0)); }
    VX_STEP(0x83FB1) { orLImm(7, D(0)); }
    VX_STEP(0x83FB3) { addqL(1, D(0)); }
    VX_STEP(0x83FB5) { moveaL(D(0), A(0)); }
    VX_STEP(0x83FB7) { moveL(A(0).getLong(), var(kDeepPictureScreen)); }
    VX_STEP(0x83FB9) { moveL(A(0).getLong(), var(kDisplayScreen)); }
    VX_STEP(0x83FBB) { sccWrite(var(kFlipRequest), 0xFF); }
    VX_STEP(0x83FBD) { moveq(2, D(0)); }
    VX_STEP(0x83FBF) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x83FC1) { moveLEa(popL(), D(0)); }
    VX_STEP(0x83FC3) { VX_RETURN; }
    VX_END;
}

// Two planes 40000 bytes apart from the first buffer; text is drawn one plane in, and the caller
// gets that work screen back in D0.
void setTwoPlaneDisplay(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83FE4) { moveLImm(entry::kVblankTwoPlane, eaAbsWord(kLevel3Vector)); }
    VX_STEP(0x83FE7) { moveLEa(var(kScreenBuffers), D(0)); }
    VX_STEP(0x83FE9) { moveL(D(0).getLong(), var(kPictureScreen)); }
    VX_STEP(0x83FEB) { moveL(D(0).getLong(), var(kDisplayScreen)); }
    VX_STEP(0x83FED) { addLImm(kPicturePlaneBytes, D(0)); }
    VX_STEP(0x83FEF) { moveL(D(0).getLong(), var(kPictureWorkScreen)); }
    VX_STEP(0x83FF1) { sccWrite(var(kFlipRequest), 0xFF); }
    VX_STEP(0x83FF3) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x83FF5) { moveq(2, D(0)); }
    VX_STEP(0x83FF7) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x83FF9) { moveLEa(popL(), D(0)); }
    VX_STEP(0x83FFB) { VX_RETURN; }
    VX_END;
}

// The picture just drawn becomes the one shown at the next vertical blank; no wait.
void flipPictureScreens(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84014) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x84017) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x84019) { moveLEa(var(kPictureScreen), var(kPictureWorkScreen)); }
    VX_STEP(0x8401B) { moveL(A(0).getLong(), var(kPictureScreen)); }
    VX_STEP(0x8401D) { moveL(A(0).getLong(), var(kDisplayScreen)); }
    VX_STEP(0x8401F) { sccWrite(var(kFlipRequest), 0xFF); }
    VX_STEP(0x84021) { moveaL(popL(), A(0)); }
    VX_STEP(0x84023) { VX_RETURN; }
    VX_END;
}

void flipDeepPictureScreens(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84030) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x84033) { moveaL(var(kDeepPictureWorkScreen), A(0)); }
    VX_STEP(0x84035) { moveLEa(var(kDeepPictureScreen), var(kDeepPictureWorkScreen)); }
    VX_STEP(0x84037) { moveL(A(0).getLong(), var(kDeepPictureScreen)); }
    VX_STEP(0x84039) { moveL(A(0).getLong(), var(kDisplayScreen)); }
    VX_STEP(0x8403B) { sccWrite(var(kFlipRequest), 0xFF); }
    VX_STEP(0x8403D) { moveaL(popL(), A(0)); }
    VX_STEP(0x8403F) { VX_RETURN; }
    VX_END;
}

// Four playfield plane pointers into the copper list; a second call writes the next four. The
// playfield stride is built in, whatever the stride variable holds.
void setPlanePointers(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8404C) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x8404F) { moveq(3, D(1)); }
    VX_STEP(0x84051) { moveW(D(0).getWord(), eaDisp16(A(0), 6)); }
    VX_STEP(0x84053) { swap(D(0)); }
    VX_STEP(0x84055) { moveW(D(0).getWord(), eaDisp16(A(0), 2)); }
    VX_STEP(0x84057) { swap(D(0)); }
    VX_STEP(0x84059) { addLImm(kPlayfieldPlaneBytes, D(0)); }
    VX_STEP(0x8405B) { addqL(8, A(0)); }
    VX_STEP(0x8405D) { if (dbcc(kF, D(1))) VX_JUMP(0x84051); }
    VX_STEP(0x8405F) { moveLEa(popL(), D(1)); }
    VX_STEP(0x84061) { VX_RETURN; }
    VX_END;
}

}  // namespace game::display
