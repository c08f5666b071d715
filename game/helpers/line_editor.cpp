// The console's line editor: one line of up to 20 characters typed from the key character,
// drawn on the shown screen with a blinking cursor, ended by Return (or 17, 18) or abandoned by
// Esc, which puts the field back as it was.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/helpers/helpers.h"
#include "game/helpers/helpers_ops.h"
#include "game/helpers/helpers_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::helpers {

using namespace Sim68k;

// A0 = the field: a length word, then the characters. Returns D0 = the key character that ended
// the edit. A0, A1 and the console cursor come back as they were.
void editTextLine(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CC3C) { moveWImm(20, var(kEditFieldCapacity)); }
    VX_STEP(0x9CC3F) { moveWEa(eaIndirect(A(0)), var(kEditTextLength)); }
    // A length word beyond the capacity would let the editor write past the field: such a text is
    // edited from its first 20 characters.
    VX_STEP(0x9CC41) { moveWEa(var(kEditFieldCapacity), D(1)); }
    VX_STEP(0x9CC43) { cmpWEa(var(kEditTextLength), D(1)); }
    VX_STEP(0x9CC45) { if (branchTaken(kCC)) VX_JUMP(0x9CC49); }
    VX_STEP(0x9CC47) { moveW(D(1).getWord(), var(kEditTextLength)); }
    // Drawn on the screen on display, without waiting for a flip.
    VX_STEP(0x9CC49) { moveLEa(var(kShownScreen), var(kTextBitmap)); }
    VX_STEP(0x9CC4B) { clrB(var(kKeyChar)); }
    VX_STEP(0x9CC4D) { lea(var(kEditBackup), A(3)); }
    VX_STEP(0x9CC4F) { moveq(0, D(1)); }
    VX_STEP(0x9CC51) { moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), eaPostIncB(A(3))); }
    VX_STEP(0x9CC53) { addqW(1, D(1)); }
    VX_STEP(0x9CC55) { cmpWImm(40, D(1)); }
    VX_STEP(0x9CC57) { if (branchTaken(kNE)) VX_JUMP(0x9CC51); }
    // Redraw the text, then the cursor (its character changes twice a second) and a blank that
    // wipes a cursor left behind by a backspace; the console cursor is put back.
    VX_STEP(0x9CC59) { moveWEa(var(kEditTextLength), D(1)); }
    VX_STEP(0x9CC5B) { clrB(eaIndexWord(A(0), 2, D(1).getLong())); }
    VX_STEP(0x9CC5D) { moveWEa(var(kConsoleCursorX), pushW()); }
    VX_STEP(0x9CC5F) { moveWEa(var(kConsoleCursorY), pushW()); }
    VX_STEP(0x9CC61) { lea(eaDisp16(A(0), 2), A(3)); }
    VX_STEP(0x9CC63) { VX_CALL(entry::kPrintConsoleText); }
    VX_STEP(0x9CC65) { moveWImm('*', D(5)); }
    VX_STEP(0x9CC67) { cmpBImm(25, var(kClockFrame)); }
    VX_STEP(0x9CC69) { if (branchTaken(kCS)) VX_JUMP(0x9CC6D); }
    VX_STEP(0x9CC6B) { moveWImm('+', D(5)); }
    VX_STEP(0x9CC6D) { VX_CALL(entry::kDrawConsoleGlyph); }
    VX_STEP(0x9CC6F) { moveWImm(' ', D(5)); }
    VX_STEP(0x9CC71) { VX_CALL(entry::kDrawConsoleGlyph); }
    VX_STEP(0x9CC73) { moveWEa(popW(), var(kConsoleCursorY)); }
    VX_STEP(0x9CC75) { moveWEa(popW(), var(kConsoleCursorX)); }
    VX_STEP(0x9CC77) { moveq(0, D(0)); }
    VX_STEP(0x9CC79) { moveBEa(var(kKeyChar), D(0)); }
    VX_STEP(0x9CC7B) { if (branchTaken(kEQ)) VX_JUMP(0x9CC59); }
    VX_STEP(0x9CC7D) { clrB(var(kKeyChar)); }
    VX_STEP(0x9CC7F) { cmpBImm(27, D(0)); }
    VX_STEP(0x9CC81) { if (branchTaken(kEQ)) VX_JUMP(0x9CCA7); }
    VX_STEP(0x9CC83) { cmpBImm(13, D(0)); }
    VX_STEP(0x9CC85) { if (branchTaken(kEQ)) VX_JUMP(0x9CCB5); }
    VX_STEP(0x9CC87) { cmpBImm(17, D(0)); }
    VX_STEP(0x9CC89) { if (branchTaken(kEQ)) VX_JUMP(0x9CCB5); }
    VX_STEP(0x9CC8B) { cmpBImm(18, D(0)); }
    VX_STEP(0x9CC8D) { if (branchTaken(kEQ)) VX_JUMP(0x9CCB5); }
    VX_STEP(0x9CC8F) { cmpBImm(8, D(0)); }
    VX_STEP(0x9CC91) { if (branchTaken(kEQ)) VX_JUMP(0x9CC9F); }
    VX_STEP(0x9CC93) { moveWEa(var(kEditTextLength), D(1)); }
    VX_STEP(0x9CC95) { cmpWEa(var(kEditFieldCapacity), D(1)); }
    VX_STEP(0x9CC97) { if (branchTaken(kEQ)) VX_JUMP(0x9CC59); }
    VX_STEP(0x9CC99) { moveB(D(0).getByte(), eaIndexWord(A(0), 2, D(1).getLong())); }
    VX_STEP(0x9CC9B) { addqW(1, var(kEditTextLength)); }
    VX_STEP(0x9CC9D) { VX_JUMP(0x9CC59); }
    VX_STEP(0x9CC9F) { tstW(var(kEditTextLength)); }
    VX_STEP(0x9CCA1) { if (branchTaken(kEQ)) VX_JUMP(0x9CC59); }
    VX_STEP(0x9CCA3) { subqW(1, var(kEditTextLength)); }
    VX_STEP(0x9CCA5) { VX_JUMP(0x9CC59); }
    // Esc: the 40 bytes saved at the start go back, in ascending order; nothing is redrawn.
    VX_STEP(0x9CCA7) { lea(var(kEditBackup), A(3)); }
    VX_STEP(0x9CCA9) { moveq(0, D(1)); }
    VX_STEP(0x9CCAB) { moveBEa(eaPostIncB(A(3)), eaIndexWord(A(0), 0, D(1).getLong())); }
    VX_STEP(0x9CCAD) { addqW(1, D(1)); }
    VX_STEP(0x9CCAF) { cmpWImm(40, D(1)); }
    VX_STEP(0x9CCB1) { if (branchTaken(kNE)) VX_JUMP(0x9CCAB); }
    VX_STEP(0x9CCB3) { VX_RETURN; }
    // Return, 17 or 18: the text once more with a blank over the cursor, and the new length.
    VX_STEP(0x9CCB5) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x9CCB7) { moveWEa(var(kConsoleCursorX), pushW()); }
    VX_STEP(0x9CCB9) { moveWEa(var(kConsoleCursorY), pushW()); }
    VX_STEP(0x9CCBB) { lea(eaDisp16(A(0), 2), A(3)); }
    VX_STEP(0x9CCBD) { VX_CALL(entry::kPrintConsoleText); }
    VX_STEP(0x9CCBF) { moveWImm(' ', D(5)); }
    VX_STEP(0x9CCC1) { VX_CALL(entry::kDrawConsoleGlyph); }
    VX_STEP(0x9CCC3) { moveWEa(popW(), var(kConsoleCursorY)); }
    VX_STEP(0x9CCC5) { moveWEa(popW(), var(kConsoleCursorX)); }
    VX_STEP(0x9CCC7) { moveWEa(var(kEditTextLength), eaIndirect(A(0))); }
    VX_STEP(0x9CCC9) { moveWEa(popW(), D(0)); }
    VX_STEP(0x9CCCB) { VX_RETURN; }
    VX_END;
}

}  // namespace game::helpers
