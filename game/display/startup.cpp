// Start-up of screens and input, the frame and tick waits, the closing of a demo recording and
// the developer timing hook.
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

namespace {

// D0-D2/D7/A1-A2: what the preserving palette lookup saves.
RegisterList paletteLookupSave() {
    return RegisterList(makeRegisterPair(
        makeRegisterPair(makeRegisterRange(D(0), D(2)), makeSingleRegister(D(7))),
        makeRegisterRange(A(1), A(2))));
}
// D0-D1/A0: the timing hook's save at the routine's return.
RegisterList d0d1a0() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(A(0))));
}

}  // namespace

// Empty file cache, no input, screens allocated and cleared, the 5-plane picture display on, and
// four flips so every buffer has been through the handshake once.
void initHardware(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91DD0) { lea(var(kFileCache), A(2)); }
    VX_STEP(0x91DD3) { moveq(-1, D(0)); }
    VX_STEP(0x91DD5) { moveL(D(0).getLong(), eaIndirect(A(2))); }
    VX_STEP(0x91DD7) { VX_CALL(entry::kStartFadeOutAlt); }
    VX_STEP(0x91DD9) { clrB(var(kControlByteP1)); }
    VX_STEP(0x91DDB) { clrB(var(kControlByteP2)); }
    VX_STEP(0x91DDD) { clrB(var(kControlByteAlt)); }
    VX_STEP(0x91DDF) { clrB(var(kJoystickPort0)); }
    VX_STEP(0x91DE1) { clrB(var(kJoystickPort1)); }
    VX_STEP(0x91DE3) { clrB(var(kKeyboardJoystick)); }
    VX_STEP(0x91DE5) { clrB(var(kKeyChar)); }
    VX_STEP(0x91DE7) { clrW(var(kCameraMode)); }
    VX_STEP(0x91DE9) { VX_CALL(entry::kAllocateScreens); }
    VX_STEP(0x91DEB) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x91DED) { moveWImm(0x8240, chip(kDmaconOffset)); }
    VX_STEP(0x91DEF) { moveaL(var(kSpareScreen), A(0)); }
    VX_STEP(0x91DF1) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x91DF3) { moveaL(var(kDrawScreen), A(0)); }
    VX_STEP(0x91DF5) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x91DF7) { moveaL(var(kShownScreen), A(0)); }
    VX_STEP(0x91DF9) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x91DFB) { VX_CALL(entry::kClearPanelBitmap); }
    VX_STEP(0x91DFD) { VX_CALL(entry::kStartDisplay); }
    VX_STEP(0x91DFF) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x91E01) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x91E03) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x91E05) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x91E07) { VX_RETURN; }
    VX_END;
}

// getPaletteSlot with everything it touches saved, A1 included: the result is dropped.
void getPaletteSlotPreserving(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91E64) { movemLPredec(paletteLookupSave(), sp()); }
    VX_STEP(0x91E67) { VX_CALL(entry::kGetPaletteSlot); }
    VX_STEP(0x91E69) { movemLPostinc(sp(), paletteLookupSave()); }
    VX_STEP(0x91E6B) { VX_RETURN; }
    VX_END;
}

// D0.w + 1 changes of vblankToggle; each pass samples afresh, so the first ends at the first
// change after the call.
void waitFrames(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91E74) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x91E77) { moveBEa(var(kVblankToggle), D(1)); }
    VX_STEP(0x91E79) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x91E7B) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x91E7D) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcNoOp28))); }
    VX_STEP(0x91E7F) { moveaL(popL(), A(6)); }
    VX_STEP(0x91E81) { cmpBEa(var(kVblankToggle), D(1)); }
    VX_STEP(0x91E83) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x91E81); }
    VX_STEP(0x91E85) { if (dbcc(kF, D(0))) VX_JUMP(0x91E77); }
    VX_STEP(0x91E87) { moveWEa(popW(), D(1)); }
    VX_STEP(0x91E89) { VX_RETURN; }
    VX_END;
}

void waitFrame(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91E9A) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x91E9D) { moveBEa(var(kVblankToggle), D(1)); }
    VX_STEP(0x91E9F) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x91EA1) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x91EA3) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcNoOp28))); }
    VX_STEP(0x91EA5) { moveaL(popL(), A(6)); }
    VX_STEP(0x91EA7) { cmpBEa(var(kVblankToggle), D(1)); }
    VX_STEP(0x91EA9) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x91EA7); }
    VX_STEP(0x91EAB) { moveWEa(popW(), D(1)); }
    VX_STEP(0x91EAD) { VX_RETURN; }
    VX_END;
}

void waitTick(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91EBE) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x91EC1) { moveLEa(var(kTimerTicks), D(1)); }
    VX_STEP(0x91EC3) { cmpLEa(var(kTimerTicks), D(1)); }
    VX_STEP(0x91EC5) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x91EC3); }
    VX_STEP(0x91EC7) { moveLEa(popL(), D(1)); }
    VX_STEP(0x91EC9) { VX_RETURN; }
    VX_END;
}

// D0.w + 1 changes of timerTicks.
void waitTicks(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91ED0) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x91ED3) { moveLEa(var(kTimerTicks), D(1)); }
    VX_STEP(0x91ED5) { cmpLEa(var(kTimerTicks), D(1)); }
    VX_STEP(0x91ED7) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x91ED5); }
    VX_STEP(0x91ED9) { if (dbcc(kF, D(0))) VX_JUMP(0x91ED3); }
    VX_STEP(0x91EDB) { moveLEa(popL(), D(1)); }
    VX_STEP(0x91EDD) { VX_RETURN; }
    VX_END;
}

// Called with the address X of a routine pushed: rebuilds the stack to [X, 0x91F42, start count,
// record, caller's return] and returns into X, whose own return lands at 0x91F42. There the
// elapsed CIA-B count is added to X's record (sum, then calls) and the caller's return is taken.
void timeRoutineCall(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91EE4) { lea(eaDisp16(sp(), -12), sp()); }
    VX_STEP(0x91EE7) { movemLPredec(d0a0(), sp()); }
    VX_STEP(0x91EE9) { moveLEa(eaDisp16(sp(), 24), D(0)); }
    VX_STEP(0x91EEB) { moveLEa(eaDisp16(sp(), 20), eaDisp16(sp(), 24)); }
    VX_STEP(0x91EED) { moveL(D(0).getLong(), eaDisp16(sp(), 8)); }
    VX_STEP(0x91EEF) { moveLImm(entry::kTimeRoutineCallReturn, eaDisp16(sp(), 12)); }
    VX_STEP(0x91EF1) { subLImm(0x80000, D(0)); }
    VX_STEP(0x91EF3) { lslL(3, D(0)); }
    VX_STEP(0x91EF5) { addLImm(kTimingRecords, D(0)); }
    VX_STEP(0x91EF7) { moveL(D(0).getLong(), eaDisp16(sp(), 20)); }
    // Start count: the event counter's bits 15-8 two bytes after its bits 7-0, in one long read.
    VX_STEP(0x91EF9) { moveLEa(eaAbsLong(kCiaBEventLow), D(0)); }
    VX_STEP(0x91EFB) { andLImm(0xFF00FF00, D(0)); }
    VX_STEP(0x91EFD) { lsrL(8, D(0)); }
    VX_STEP(0x91EFF) { swap(D(0)); }
    VX_STEP(0x91F01) { lslW(8, D(0)); }
    VX_STEP(0x91F03) { rorL(8, D(0)); }
    VX_STEP(0x91F05) { moveL(D(0).getLong(), eaDisp16(sp(), 16)); }
    VX_STEP(0x91F07) { movemLPostinc(sp(), d0a0()); }
    VX_STEP(0x91F09) { VX_RETURN; }
    // ---- Return from the timed routine (0x91F42): its registers and status register stand ----
    VX_STEP(0x91F42) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x91F45) { movemLPredec(d0d1a0(), sp()); }
    VX_STEP(0x91F47) { moveLEa(eaAbsLong(kCiaBEventLow), D(0)); }
    VX_STEP(0x91F49) { andLImm(0xFF00FF00, D(0)); }
    VX_STEP(0x91F4B) { lsrL(8, D(0)); }
    VX_STEP(0x91F4D) { swap(D(0)); }
    VX_STEP(0x91F4F) { lslW(8, D(0)); }
    VX_STEP(0x91F51) { rorL(8, D(0)); }
    VX_STEP(0x91F53) { moveL(D(0).getLong(), eaAbsLong(kTimingLastCount)); }
    // Stack: D0, D1, A0, the status word, start count (low word at 16), record at 18.
    VX_STEP(0x91F55) { subW(eaDisp16(sp(), 16).getWord(), D(0)); }
    VX_STEP(0x91F57) { if (branchTaken(kPL)) VX_JUMP(0x91F5B); }
    VX_STEP(0x91F59) { negW(D(0)); }
    VX_STEP(0x91F5B) { btstB(0, eaAbsLong(kTimingFlags)); }
    VX_STEP(0x91F5D) { if (branchTaken(kNE)) VX_JUMP(0x91F69); }
    VX_STEP(0x91F5F) { moveaL(eaDisp16(sp(), 18), A(0)); }
    VX_STEP(0x91F61) { moveq(0, D(1)); }
    VX_STEP(0x91F63) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x91F65) { addL(D(1).getLong(), eaIndirect(A(0))); }
    VX_STEP(0x91F67) { addqL(1, eaDisp16(A(0), 4)); }
    VX_STEP(0x91F69) { movemLPostinc(sp(), d0d1a0()); }
    VX_STEP(0x91F6B) { moveToSr(popW().getWord()); }
    VX_STEP(0x91F6D) { addqL(8, sp()); }
    VX_STEP(0x91F6F) { VX_RETURN; }
    VX_END;
}

// In demo recording only: the header (both characters, the level) and the end mark 0xFF.
void finishDemoRecording(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x92D56) { cmpWImm(3, var(kGameMode)); }
    VX_STEP(0x92D59) { if (branchTaken(kNE)) VX_JUMP(0x92D6B); }
    VX_STEP(0x92D5B) { moveq(0, D(1)); }
    VX_STEP(0x92D5D) { moveWEa(var(kDemoIndex), D(1)); }
    VX_STEP(0x92D5F) { lea(var(kDemoBuffer), A(0)); }
    VX_STEP(0x92D61) { moveWEa(var(kPlayerCharacter), eaIndirect(A(0))); }
    VX_STEP(0x92D63) { moveWEa(var(kPlayerCharacter + 2), eaDisp16(A(0), 2)); }
    VX_STEP(0x92D65) { moveWEa(var(kLevelIndex), eaDisp16(A(0), 4)); }
    VX_STEP(0x92D67) { addaLEa(D(1), A(0)); }
    VX_STEP(0x92D69) { sccWrite(eaIndirect(A(0)), 0xFF); }
    VX_STEP(0x92D6B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::display
