// The boss energy gauge in the centre of the status panel: plane 0 holds a bar as long as the
// boss's full energy, plane 3 the complement of a bar as long as its energy now. Written with
// processor stores; the blitter is not used.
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

// D6.w = frame length, D7.w = fill length, in pixels; each is held to 64 through its low byte.
void drawBossGauges(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9920A) { cmpWImm(64, D(6)); }
    VX_STEP(0x9920E) { if (branchTaken(kCS)) VX_JUMP(0x99215); }
    VX_STEP(0x99210) { moveBImm(64, D(6)); }
    VX_STEP(0x99215) { cmpWImm(64, D(7)); }
    VX_STEP(0x99217) { if (branchTaken(kCS)) VX_JUMP(0x9921B); }
    VX_STEP(0x99219) { moveBImm(64, D(7)); }
    VX_STEP(0x9921B) { moveaL(var(kBarPatternTable), A(0)); }
    VX_STEP(0x9921D) { moveaL(A(0), A(1)); }
    VX_STEP(0x9921F) { lslW(3, D(6)); }
    VX_STEP(0x99221) { lslW(3, D(7)); }
    VX_STEP(0x99223) { addaWEa(D(6), A(0)); }
    VX_STEP(0x99225) { addaWEa(D(7), A(1)); }
    VX_STEP(0x99227) { moveLEa(eaPostIncL(A(0)), D(0)); }
    VX_STEP(0x99229) { moveLEa(eaIndirect(A(0)), D(4)); }
    VX_STEP(0x9922B) { moveLEa(eaPostIncL(A(1)), D(1)); }
    VX_STEP(0x9922D) { moveLEa(eaIndirect(A(1)), D(5)); }
    VX_STEP(0x9922F) { notL(D(1)); }
    VX_STEP(0x99231) { notL(D(5)); }
    VX_STEP(0x99233) { moveaL(var(kTextBitmap), A(0)); }
    VX_STEP(0x99235) { lea(eaDisp16(A(0), static_cast<int32_t>(kGaugeOffset)), A(0)); }
    VX_STEP(0x99237) { lea(eaDisp16(A(0), static_cast<int32_t>(3 * kPanelPlaneBytes)), A(2)); }
    VX_STEP(0x99239) { moveq(15, D(7)); }
    VX_STEP(0x9923B) { moveL(D(0).getLong(), eaIndirect(A(0))); }
    VX_STEP(0x9923D) { moveL(D(4).getLong(), eaDisp16(A(0), 4)); }
    VX_STEP(0x9923F) { moveL(D(1).getLong(), eaIndirect(A(2))); }
    VX_STEP(0x99241) { moveL(D(5).getLong(), eaDisp16(A(2), 4)); }
    VX_STEP(0x99243) { addaWImm(kPanelRowBytes, A(0)); }
    VX_STEP(0x99245) { addaWImm(kPanelRowBytes, A(2)); }
    VX_STEP(0x99247) { if (dbcc(kF, D(7))) VX_JUMP(0x9923B); }
    VX_STEP(0x99249) { VX_RETURN; }
    VX_END;
}

}  // namespace game::camera
