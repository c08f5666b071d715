// The in-game triple-buffer flip and the status panel clear.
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

// Draw becomes shown, spare becomes draw, shown becomes spare; the buffer just drawn is submitted
// with its scroll values only after the vertical blank took the previous submission, so the
// handler never sees a half-written one.
void flipScreens(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84678) { moveLEa(var(kDrawScreen), D(0)); }
    VX_STEP(0x8467B) { moveLEa(var(kShownScreen), D(1)); }
    VX_STEP(0x8467D) { moveLEa(var(kSpareScreen), var(kDrawScreen)); }
    VX_STEP(0x8467F) { moveLEa(var(kSpareScreen), var(kTextBitmap)); }
    VX_STEP(0x84681) { moveL(D(0).getLong(), var(kShownScreen)); }
    VX_STEP(0x84683) { moveL(D(1).getLong(), var(kSpareScreen)); }
    VX_STEP(0x84685) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x84687) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x84689) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcNoOp28))); }
    VX_STEP(0x8468B) { moveaL(popL(), A(6)); }
    VX_STEP(0x8468D) { tstB(var(kFlipRequest)); }
    VX_STEP(0x8468F) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8468D); }
    VX_STEP(0x84691) { moveL(D(0).getLong(), var(kDisplayScreen)); }
    VX_STEP(0x84693) { moveWEa(var(kBufferRowOffset), var(kLatchedRowOffset)); }
    VX_STEP(0x84695) { moveWEa(var(kSplitLineWord), var(kLatchedSplitLine)); }
    // Each tile mask stays with its buffer.
    VX_STEP(0x84697) { moveLEa(var(kDirtyMaskPtrs), D(0)); }
    VX_STEP(0x84699) { moveLEa(var(kDirtyMaskPtrs + 4), var(kDirtyMaskPtrs)); }
    VX_STEP(0x8469B) { moveLEa(var(kDirtyMaskPtrs + 8), var(kDirtyMaskPtrs + 4)); }
    VX_STEP(0x8469D) { moveL(D(0).getLong(), var(kDirtyMaskPtrs + 8)); }
    // Fine scroll of the frame as drawn: a shaken frame keeps the shaken x's low four bits.
    VX_STEP(0x8469F) { moveWEa(var(kCameraX), D(0)); }
    VX_STEP(0x846A1) { tstB(var(kShakeActive)); }
    VX_STEP(0x846A3) { if (branchTaken(kEQ)) VX_JUMP(0x846A9); }
    VX_STEP(0x846A5) { andWImm(0xFFF0, D(0)); }
    VX_STEP(0x846A7) { orW(var(kShakeScrollX).getWord(), D(0)); }
    VX_STEP(0x846A9) { andWImm(0x3F, D(0)); }
    VX_STEP(0x846AB) { moveB(D(0).getByte(), var(kFlipScrollX)); }
    VX_STEP(0x846AD) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x846AF) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x846B1) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcLatchScroll))); }
    VX_STEP(0x846B3) { moveaL(popL(), A(4)); }
    VX_STEP(0x846B5) { sccWrite(var(kFlipRequest), 0xFF); }
    VX_STEP(0x846B7) { addqW(1, var(kFrameCount)); }
    VX_STEP(0x846B9) { VX_RETURN; }
    VX_END;
}

// All 0x1770 bytes reserved for the panel, not only its five planes.
void clearPanelBitmap(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84724) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x84727) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x84729) { moveaL(var(kPanelScreen), A(0)); }
    VX_STEP(0x8472B) { moveWImm(1499, D(7)); }
    VX_STEP(0x8472D) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x8472F) { if (dbcc(kF, D(7))) VX_JUMP(0x8472D); }
    VX_STEP(0x84731) { moveWEa(popW(), D(7)); }
    VX_STEP(0x84733) { moveaL(popL(), A(0)); }
    VX_STEP(0x84735) { VX_RETURN; }
    VX_END;
}

}  // namespace game::display
