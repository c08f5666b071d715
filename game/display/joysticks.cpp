// Joystick reading, once per vertical blank from the handlers' shared tail: both ports into
// joystick bytes, new fire presses, and the combined bytes for menus and waits.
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

// Port 1 first, then port 0; port 0 counts only while a second player takes input from it.
void readJoysticks(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C9D4) { moveq(0, D(1)); }
    VX_STEP(0x8C9D7) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x8C9D9) { lea(eaAbsLong(kVariables), A(5)); }
    VX_STEP(0x8C9DB) { moveBEa(var(kJoystickPort0), var(kPreviousJoystickPort0)); }
    VX_STEP(0x8C9DD) { moveBEa(var(kJoystickPort1), var(kPreviousJoystickPort1)); }
    // A fire line reads 0 while its button is held.
    VX_STEP(0x8C9DF) { btstB(7, eaAbsLong(kCiaA)); }
    VX_STEP(0x8C9E1) { if (branchTaken(kNE)) VX_JUMP(0x8C9E5); }
    VX_STEP(0x8C9E3) { bsetL(7, D(1)); }
    VX_STEP(0x8C9E5) { moveWEa(chip(kJoy1datOffset), D(0)); }
    VX_STEP(0x8C9E7) { VX_CALL(entry::kDecodeJoystickDirection); }
    VX_STEP(0x8C9E9) { moveB(D(1).getByte(), var(kJoystickPort1)); }
    VX_STEP(0x8C9EB) { moveq(0, D(1)); }
    VX_STEP(0x8C9ED) { btstB(6, eaAbsLong(kCiaA)); }
    VX_STEP(0x8C9EF) { if (branchTaken(kNE)) VX_JUMP(0x8C9F3); }
    VX_STEP(0x8C9F1) { bsetL(7, D(1)); }
    VX_STEP(0x8C9F3) { moveWEa(chip(kJoy0datOffset), D(0)); }
    VX_STEP(0x8C9F5) { VX_CALL(entry::kDecodeJoystickDirection); }
    VX_STEP(0x8C9F7) { moveB(D(1).getByte(), var(kJoystickPort0)); }
    VX_STEP(0x8C9F9) { tstB(var(kSecondPlayerInput)); }
    VX_STEP(0x8C9FB) { if (branchTaken(kNE)) VX_JUMP(0x8C9FF); }
    VX_STEP(0x8C9FD) { clrB(var(kJoystickPort0)); }
    // Fire edges stay set until the main loop takes them.
    VX_STEP(0x8C9FF) { btstB(7, var(kJoystickPort0)); }
    VX_STEP(0x8CA01) { if (branchTaken(kEQ)) VX_JUMP(0x8CA09); }
    VX_STEP(0x8CA03) { btstB(7, var(kPreviousJoystickPort0)); }
    VX_STEP(0x8CA05) { if (branchTaken(kNE)) VX_JUMP(0x8CA09); }
    VX_STEP(0x8CA07) { bsetB(0, var(kFireEdges)); }
    VX_STEP(0x8CA09) { btstB(7, var(kJoystickPort1)); }
    VX_STEP(0x8CA0B) { if (branchTaken(kEQ)) VX_JUMP(0x8CA13); }
    VX_STEP(0x8CA0D) { btstB(7, var(kPreviousJoystickPort1)); }
    VX_STEP(0x8CA0F) { if (branchTaken(kNE)) VX_JUMP(0x8CA13); }
    VX_STEP(0x8CA11) { bsetB(1, var(kFireEdges)); }
    VX_STEP(0x8CA13) { moveq(0, D(1)); }
    VX_STEP(0x8CA15) { moveBEa(var(kJoystickPort0), D(1)); }
    VX_STEP(0x8CA17) { orB(var(kJoystickPort1).getByte(), D(1)); }
    VX_STEP(0x8CA19) { moveB(D(1).getByte(), var(kMenuInput)); }
    VX_STEP(0x8CA1B) { orB(D(1).getByte(), var(kInputLatch)); }
    VX_STEP(0x8CA1D) { VX_RETURN; }
    VX_END;
}

// In: D0.w = a JOYxDAT word, D1 = the byte being built; only sets bits. Right wins over left and
// down over up when a word reads as both.
void decodeJoystickDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8CA76) { btstL(1, D(0)); }
    VX_STEP(0x8CA79) { if (branchTaken(kEQ)) VX_JUMP(0x8CA7F); }
    VX_STEP(0x8CA7B) { bsetL(3, D(1)); }
    VX_STEP(0x8CA7D) { VX_JUMP(0x8CA85); }
    VX_STEP(0x8CA7F) { btstL(9, D(0)); }
    VX_STEP(0x8CA81) { if (branchTaken(kEQ)) VX_JUMP(0x8CA85); }
    VX_STEP(0x8CA83) { bsetL(2, D(1)); }
    // Down is bit 1 XOR bit 0, up is bit 9 XOR bit 8.
    VX_STEP(0x8CA85) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x8CA87) { moveW(D(0).getWord(), D(3)); }
    VX_STEP(0x8CA89) { lsrW(1, D(2)); }
    VX_STEP(0x8CA8B) { eorW(D(2).getWord(), D(3)); }
    VX_STEP(0x8CA8D) { btstL(0, D(3)); }
    VX_STEP(0x8CA8F) { if (branchTaken(kEQ)) VX_JUMP(0x8CA95); }
    VX_STEP(0x8CA91) { bsetL(1, D(1)); }
    VX_STEP(0x8CA93) { VX_JUMP(0x8CA9B); }
    VX_STEP(0x8CA95) { btstL(8, D(3)); }
    VX_STEP(0x8CA97) { if (branchTaken(kEQ)) VX_JUMP(0x8CA9B); }
    VX_STEP(0x8CA99) { bsetL(0, D(1)); }
    VX_STEP(0x8CA9B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::display
