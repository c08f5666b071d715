// The level-2 interrupt: its installation, the entry that calls the routine in the tick slot, the
// 50 Hz tick itself, and the keyboard routine that is installed in its slot but never called here
// (keys reach the game as the key character the host writes each frame).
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

// D0-D1/A0-A1/A5: the keyboard routine's save.
RegisterList keyboardSave() {
    return RegisterList(makeRegisterPair(
        makeRegisterPair(makeRegisterRange(D(0), D(1)), makeRegisterRange(A(0), A(1))),
        makeSingleRegister(A(5))));
}

}  // namespace

// CIA-A timer B at 0x3781 E-clock counts (about 50 Hz) and the serial port interrupt. On the host
// no CIA counts: the hook runs vector 0x68 once per delivered vertical blank instead.
void installTickAndKeyboardInterrupt(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C736) { moveLImm(entry::kLevel2InterruptEntry, eaAbsWord(kLevel2Vector)); }
    VX_STEP(0x8C739) { lea(eaAbsLong(kCiaA), A(0)); }
    VX_STEP(0x8C73B) { clrB(eaDisp16(A(0), kCiaCraOffset)); }
    VX_STEP(0x8C73D) { moveBImm(0x81, eaDisp16(A(0), kCiaTbloOffset)); }
    VX_STEP(0x8C73F) { moveBImm(0x37, eaDisp16(A(0), kCiaTbhiOffset)); }
    VX_STEP(0x8C741) { lea(eaAbsLong(entry::kGameTickHandler), A(1)); }
    VX_STEP(0x8C743) { moveL(A(1).getLong(), eaAbsLong(kTickHandlerSlot)); }
    VX_STEP(0x8C745) { lea(eaAbsLong(entry::kKeyboardInterruptHandler), A(1)); }
    VX_STEP(0x8C747) { moveL(A(1).getLong(), eaAbsLong(kKeyboardHandlerSlot)); }
    VX_STEP(0x8C749) { moveBImm(0x8A, eaDisp16(A(0), kCiaIcrOffset)); }
    VX_STEP(0x8C74B) { orBImm(0x0A, eaAbsLong(kEnabledCiaInterrupts)); }
    VX_STEP(0x8C74D) { moveWImm(0x8008, eaAbsLong(kIntena)); }
    VX_STEP(0x8C74F) { moveBImm(0x01, eaDisp16(A(0), kCiaCrbOffset)); }
    VX_STEP(0x8C751) { VX_RETURN; }
    VX_END;
}

// Vector 0x68: calls whatever the tick slot names.
void level2InterruptEntry(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C78A) { movemLPredec(d0a0(), sp()); }
    VX_STEP(0x8C78D) { moveaL(eaAbsLong(kTickHandlerSlot), A(0)); }
    VX_STEP(0x8C78F) { jsrEa(eaIndirect(A(0))); }
    VX_STEP(0x8C791) { movemLPostinc(sp(), d0a0()); }
    VX_STEP(0x8C793) { VX_RETURN; }
    VX_END;
}

// The count goes up before the audio tick runs; the audio tick may change any register.
void gameTickHandler(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C79C) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x8C79F) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x8C7A1) { lea(eaAbsLong(kVariables), A(5)); }
    VX_STEP(0x8C7A3) { addqL(1, var(kTimerTicks)); }
    VX_STEP(0x8C7A5) { VX_CALL(entry::kAudioTick); }
    VX_STEP(0x8C7A7) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x8C7A9) { VX_RETURN; }
    VX_END;
}

void enableTickAndKeyboardInterrupts(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C7BE) { VX_CALL(entry::kInstallTickAndKeyboardInterrupt); }
    VX_STEP(0x8C7C1) { VX_RETURN; }
    VX_END;
}

// One byte from the keyboard: acknowledge and hand-shake, then the raw code, the five-key
// joystick, the key character and the hidden sequence. The hand-shake wait ends only when CIA-A
// ICR bit 0 reads 1; nothing in this system sets it, and nothing calls this routine.
void keyboardInterruptHandler(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C808) { movemLPredec(keyboardSave(), sp()); }
    VX_STEP(0x8C80B) { lea(eaAbsLong(kVariables), A(5)); }
    VX_STEP(0x8C80D) { moveWEa(eaAbsLong(kIntreqr), D(0)); }
    VX_STEP(0x8C80F) { andWImm(0x0008, D(0)); }
    VX_STEP(0x8C811) { moveW(D(0).getWord(), eaAbsLong(kIntreq)); }
    VX_STEP(0x8C813) { lea(eaAbsLong(kCiaA), A(0)); }
    VX_STEP(0x8C815) { moveBEa(eaDisp16(A(0), kCiaSdrOffset), D(0)); }
    VX_STEP(0x8C817) { orBImm(0x40, eaDisp16(A(0), kCiaCraOffset)); }
    VX_STEP(0x8C819) { moveBImm(0x36, eaDisp16(A(0), kCiaTaloOffset)); }
    VX_STEP(0x8C81B) { moveBImm(0x00, eaDisp16(A(0), kCiaTahiOffset)); }
    VX_STEP(0x8C81D) { moveBImm(0x19, eaDisp16(A(0), kCiaCraOffset)); }
    // The keyboard sends each code inverted and rotated left by one.
    VX_STEP(0x8C81F) { notB(D(0)); }
    VX_STEP(0x8C821) { rorB(1, D(0)); }
    VX_STEP(0x8C823) { moveB(D(0).getByte(), var(kRawKeyCode)); }
    VX_STEP(0x8C825) { moveBEa(var(kKeyboardJoystick), D(1)); }
    VX_STEP(0x8C827) { cmpBImm(0x10, D(0)); }
    VX_STEP(0x8C829) { if (branchTaken(kNE)) VX_JUMP(0x8C82F); }
    VX_STEP(0x8C82B) { bsetL(0, D(1)); }
    VX_STEP(0x8C82D) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C82F) { cmpBImm(0x90, D(0)); }
    VX_STEP(0x8C831) { if (branchTaken(kNE)) VX_JUMP(0x8C837); }
    VX_STEP(0x8C833) { bclrL(0, D(1)); }
    VX_STEP(0x8C835) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C837) { cmpBImm(0x20, D(0)); }
    VX_STEP(0x8C839) { if (branchTaken(kNE)) VX_JUMP(0x8C83F); }
    VX_STEP(0x8C83B) { bsetL(1, D(1)); }
    VX_STEP(0x8C83D) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C83F) { cmpBImm(0xA0, D(0)); }
    VX_STEP(0x8C841) { if (branchTaken(kNE)) VX_JUMP(0x8C847); }
    VX_STEP(0x8C843) { bclrL(1, D(1)); }
    VX_STEP(0x8C845) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C847) { cmpBImm(0x18, D(0)); }
    VX_STEP(0x8C849) { if (branchTaken(kNE)) VX_JUMP(0x8C84F); }
    VX_STEP(0x8C84B) { bsetL(2, D(1)); }
    VX_STEP(0x8C84D) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C84F) { cmpBImm(0x98, D(0)); }
    VX_STEP(0x8C851) { if (branchTaken(kNE)) VX_JUMP(0x8C857); }
    VX_STEP(0x8C853) { bclrL(2, D(1)); }
    VX_STEP(0x8C855) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C857) { cmpBImm(0x19, D(0)); }
    VX_STEP(0x8C859) { if (branchTaken(kNE)) VX_JUMP(0x8C85F); }
    VX_STEP(0x8C85B) { bsetL(3, D(1)); }
    VX_STEP(0x8C85D) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C85F) { cmpBImm(0x99, D(0)); }
    VX_STEP(0x8C861) { if (branchTaken(kNE)) VX_JUMP(0x8C867); }
    VX_STEP(0x8C863) { bclrL(3, D(1)); }
    VX_STEP(0x8C865) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C867) { cmpBImm(0x1A, D(0)); }
    VX_STEP(0x8C869) { if (branchTaken(kNE)) VX_JUMP(0x8C86F); }
    VX_STEP(0x8C86B) { bsetL(7, D(1)); }
    VX_STEP(0x8C86D) { VX_JUMP(0x8C875); }
    VX_STEP(0x8C86F) { cmpBImm(0x9A, D(0)); }
    VX_STEP(0x8C871) { if (branchTaken(kNE)) VX_JUMP(0x8C875); }
    VX_STEP(0x8C873) { bclrL(7, D(1)); }
    // A direction nibble the table refuses keeps the old byte: that key event is lost.
    VX_STEP(0x8C875) { moveB(D(1).getByte(), D(0)); }
    VX_STEP(0x8C877) { andWImm(0xF, D(0)); }
    VX_STEP(0x8C879) { lea(eaAbsLong(kKeyboardDirectionValidTable), A(1)); }
    VX_STEP(0x8C87B) { tstB(eaIndexWord(A(1), 0, D(0).getLong())); }
    VX_STEP(0x8C87D) { if (branchTaken(kEQ)) VX_JUMP(0x8C881); }
    VX_STEP(0x8C87F) { moveB(D(1).getByte(), var(kKeyboardJoystick)); }
    VX_STEP(0x8C881) { btstB(0, eaDisp16(A(0), kCiaIcrOffset)); }
    VX_STEP(0x8C883) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x8C881); }
    VX_STEP(0x8C885) { clrB(var(kKeyChar)); }
    VX_STEP(0x8C887) { moveq(0, D(0)); }
    VX_STEP(0x8C889) { moveBEa(var(kRawKeyCode), D(0)); }
    VX_STEP(0x8C88B) { if (branchTaken(kMI)) VX_JUMP(0x8C8A1); }
    VX_STEP(0x8C88D) { lea(eaAbsLong(kKeyCharTable), A(1)); }
    VX_STEP(0x8C88F) { moveBEa(eaIndexWord(A(1), 0, D(0).getLong()), var(kKeyChar)); }
    // A press that breaks the sequence starts it over, without counting as its first key.
    VX_STEP(0x8C891) { moveaL(eaAbsLong(kKeySequencePointer), A(0)); }
    VX_STEP(0x8C893) { cmpBEa(eaPostIncB(A(0)), D(0)); }
    VX_STEP(0x8C895) { if (branchTaken(kEQ)) VX_JUMP(0x8C899); }
    VX_STEP(0x8C897) { lea(eaAbsLong(kKeySequence), A(0)); }
    VX_STEP(0x8C899) { moveL(A(0).getLong(), eaAbsLong(kKeySequencePointer)); }
    VX_STEP(0x8C89B) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x8C89D) { if (branchTaken(kNE)) VX_JUMP(0x8C8A1); }
    VX_STEP(0x8C89F) { sccWrite(var(kKeySequenceEntered), 0xFF); }
    VX_STEP(0x8C8A1) { movemLPostinc(sp(), keyboardSave()); }
    VX_STEP(0x8C8A3) { VX_RETURN; }
    VX_END;
}

}  // namespace game::display
