// Map overlay objects: ten 8-byte marker slots below the entity table, placed over the gates of
// opened exits and drawn near the view as blinking 16 by 16 bobs in palette bank 9.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/entities/entities.h"
#include "game/entities/entities_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::entities {

using namespace Sim68k;

// A0 := the first slot whose first long is negative, or the first slot when none is; the caller
// tests the slot itself. D7.w comes back, its upper word cleared.
void findFreeMapObject(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CAC8) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x8CACB) { lea(var(kMapObjects), A(0)); }
    VX_STEP(0x8CACD) { moveq(kMapObjectCount - 1u, D(7)); }
    VX_STEP(0x8CACF) { tstL(eaIndirect(A(0))); }
    VX_STEP(0x8CAD1) { if (branchTaken(kMI)) VX_JUMP(0x8CAD9); }
    VX_STEP(0x8CAD3) { lea(eaDisp16(A(0), kMapObjectSize), A(0)); }
    VX_STEP(0x8CAD5) { if (dbcc(kF, D(7))) VX_JUMP(0x8CACF); }
    VX_STEP(0x8CAD7) { lea(var(kMapObjects), A(0)); }
    VX_STEP(0x8CAD9) { moveWEa(popW(), D(7)); }
    VX_STEP(0x8CADB) { VX_RETURN; }
    VX_END;
}

// Markers show in the first 30 vertical blanks of each clock second, never on level 4, and only
// while the byte of exitMarkerShowTable for the exits opened so far is non-zero. The table is
// eight bytes; larger values of openExitBits read on into the instructions behind it.
void drawMapObjects(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CAE2) { cmpBImm(kMarkerShownFrames, var(kClockFrame)); }
    VX_STEP(0x8CAE5) { if (branchTaken(kCC)) VX_JUMP(0x8CB45); }
    VX_STEP(0x8CAE7) { cmpWImm(kMarkerlessLevel, var(kLevelIndex)); }
    VX_STEP(0x8CAE9) { if (branchTaken(kEQ)) VX_JUMP(0x8CB45); }
    VX_STEP(0x8CAEB) { moveq(0, D(0)); }
    VX_STEP(0x8CAED) { moveBEa(var(kOpenExitBits), D(0)); }
    VX_STEP(0x8CAEF) { tstB(eaPcIndex(D(0).getLong(), kExitMarkerShowTable)); }
    VX_STEP(0x8CAF1) { if (branchTaken(kEQ)) VX_JUMP(0x8CB45); }
    VX_STEP(0x8CAFE) { VX_JUMP(0x8CB0A); }
    VX_STEP(0x8CB0A) { lea(var(kMapObjects), A(0)); }
    VX_STEP(0x8CB0E) { moveq(kMapObjectCount - 1u, D(7)); }
    VX_STEP(0x8CB10) { moveq(0xFFFFFFFFu, D(6)); }
    VX_STEP(0x8CB13) { cmpLImm(0xFFFFFFFFu, eaIndirect(A(0))); }
    VX_STEP(0x8CB15) { if (branchTaken(kEQ)) VX_JUMP(0x8CB41); }
    VX_STEP(0x8CB17) { moveWEa(eaDisp16(A(0), kMapObjectX), D(0)); }
    VX_STEP(0x8CB19) { moveWEa(eaDisp16(A(0), kMapObjectY), D(1)); }
    VX_STEP(0x8CB1B) { VX_CALL(entry::kIsPointNearView); }
    VX_STEP(0x8CB1D) { if (branchTaken(kNE)) VX_JUMP(0x8CB41); }
    VX_STEP(0x8CB1F) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x8CB21) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x8CB23) { moveWEa(var(kCameraX), D(5)); }
    VX_STEP(0x8CB25) { andWImm(15, D(5)); }
    VX_STEP(0x8CB27) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x8CB29) { addW(D(5).getWord(), D(6)); }
    VX_STEP(0x8CB2B) { subWEa(var(kCameraX), D(6)); }
    VX_STEP(0x8CB2D) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x8CB2F) { subWEa(var(kCameraY), D(7)); }
    VX_STEP(0x8CB31) { moveq(0, D(0)); }
    VX_STEP(0x8CB33) { moveaL(eaDisp16(A(0), kMapObjectGraphics), A(2)); }
    VX_STEP(0x8CB35) { sccWrite(var(kBobFillRequest), 0xFF); }
    VX_STEP(0x8CB37) { moveBImm(kMarkerColour, var(kBobFillColour)); }
    VX_STEP(0x8CB39) { clrB(var(kHitFlashDraw)); }
    VX_STEP(0x8CB3B) { VX_CALL(entry::kDrawBob16x16); }
    VX_STEP(0x8CB3D) { moveWEa(popW(), D(7)); }
    VX_STEP(0x8CB3F) { moveaL(popL(), A(0)); }
    VX_STEP(0x8CB41) { lea(eaDisp16(A(0), kMapObjectSize), A(0)); }
    VX_STEP(0x8CB43) { if (dbcc(kF, D(7))) VX_JUMP(0x8CB13); }
    VX_STEP(0x8CB45) { VX_RETURN; }
    VX_END;
}

}  // namespace game::entities
