// The developer text console: 8 by 8 characters on a 40 by 25 grid, drawn into the four low
// planes of the playfield buffer that textBitmap designates, with control codes for position,
// colour and a saved cursor. It never scrolls: the cursor wraps from the last cell to the first.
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

// Prints text number D0.w (from 0) of the list at A3.
void printListedText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CD46) { movemLPredec(allButA6Sp(), sp()); }
    VX_STEP(0x9CD49) { tstW(D(0)); }
    VX_STEP(0x9CD4B) { if (branchTaken(kEQ)) VX_JUMP(0x9CD5B); }
    // Texts are separated by 0xFF; 0xFE ends the list.
    VX_STEP(0x9CD4D) { moveBEa(eaPostIncB(A(3)), D(1)); }
    VX_STEP(0x9CD4F) { cmpBImm(0xFE, D(1)); }
    VX_STEP(0x9CD51) { if (branchTaken(kEQ)) VX_JUMP(0x9CD5D); }
    VX_STEP(0x9CD53) { cmpBImm(0xFF, D(1)); }
    VX_STEP(0x9CD55) { if (branchTaken(kNE)) VX_JUMP(0x9CD4D); }
    VX_STEP(0x9CD57) { subqW(1, D(0)); }
    VX_STEP(0x9CD59) { if (branchTaken(kNE)) VX_JUMP(0x9CD4D); }
    VX_STEP(0x9CD5B) { VX_CALL(entry::kPrintConsoleText); }
    VX_STEP(0x9CD5D) { movemLPostinc(sp(), allButA6Sp()); }
    VX_STEP(0x9CD5F) { VX_RETURN; }
    VX_END;
}

// Prints the zero-terminated text at A3 from the cursor; every register comes back.
void printConsoleText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CD72) { movemLPredec(allButSp(), sp()); }
    // Bytes arrive sign-extended, so 0x80-0xFF never match a control code.
    VX_STEP(0x9CD75) { moveBEa(eaPostIncB(A(3)), D(5)); }
    VX_STEP(0x9CD77) { extW(D(5)); }
    VX_STEP(0x9CD79) { if (branchTaken(kEQ)) VX_JUMP(0x9CDD7); }
    VX_STEP(0x9CD7B) { cmpWImm(12, D(5)); }
    VX_STEP(0x9CD7D) { if (branchTaken(kEQ)) VX_JUMP(0x9CD9F); }
    VX_STEP(0x9CD7F) { cmpWImm(13, D(5)); }
    VX_STEP(0x9CD81) { if (branchTaken(kEQ)) VX_JUMP(0x9CDAD); }
    VX_STEP(0x9CD83) { cmpWImm(17, D(5)); }
    VX_STEP(0x9CD85) { if (branchTaken(kEQ)) VX_JUMP(0x9CDB1); }
    VX_STEP(0x9CD87) { cmpWImm(22, D(5)); }
    VX_STEP(0x9CD89) { if (branchTaken(kEQ)) VX_JUMP(0x9CDB5); }
    VX_STEP(0x9CD8B) { cmpWImm(23, D(5)); }
    VX_STEP(0x9CD8D) { if (branchTaken(kEQ)) VX_JUMP(0x9CDBB); }
    VX_STEP(0x9CD8F) { cmpWImm(24, D(5)); }
    VX_STEP(0x9CD91) { if (branchTaken(kEQ)) VX_JUMP(0x9CDC7); }
    VX_STEP(0x9CD93) { cmpWImm(25, D(5)); }
    VX_STEP(0x9CD95) { if (branchTaken(kEQ)) VX_JUMP(0x9CDCB); }
    VX_STEP(0x9CD97) { cmpWImm(26, D(5)); }
    VX_STEP(0x9CD99) { if (branchTaken(kEQ)) VX_JUMP(0x9CDD1); }
    VX_STEP(0x9CD9B) { VX_CALL(entry::kDrawConsoleGlyph); }
    VX_STEP(0x9CD9D) { VX_JUMP(0x9CD75); }
    // 12: home, and clear the whole buffer.
    VX_STEP(0x9CD9F) { clrW(var(kConsoleCursorX)); }
    VX_STEP(0x9CDA1) { clrW(var(kConsoleCursorY)); }
    VX_STEP(0x9CDA3) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x9CDA5) { moveaL(var(kTextBitmap), A(0)); }
    VX_STEP(0x9CDA7) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x9CDA9) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x9CDAB) { VX_JUMP(0x9CD75); }
    VX_STEP(0x9CDAD) { VX_CALL(entry::kAdvanceConsoleLine); }
    VX_STEP(0x9CDAF) { VX_JUMP(0x9CD75); }
    // 17: one row up, then drawn as a character.
    VX_STEP(0x9CDB1) { subqW(1, var(kConsoleCursorY)); }
    VX_STEP(0x9CDB3) { VX_JUMP(0x9CD9B); }
    // 22 column, row: the operands replace the low bytes only.
    VX_STEP(0x9CDB5) { moveBEa(eaPostIncB(A(3)), var(kConsoleCursorX + 1)); }
    VX_STEP(0x9CDB7) { moveBEa(eaPostIncB(A(3)), var(kConsoleCursorY + 1)); }
    VX_STEP(0x9CDB9) { VX_JUMP(0x9CD75); }
    // 23 b: a colour below 0x80, else the saved colour back.
    VX_STEP(0x9CDBB) { moveBEa(eaPostIncB(A(3)), D(0)); }
    VX_STEP(0x9CDBD) { if (branchTaken(kMI)) VX_JUMP(0x9CDC3); }
    VX_STEP(0x9CDBF) { moveB(D(0).getByte(), var(kConsoleColour + 1)); }
    VX_STEP(0x9CDC1) { VX_JUMP(0x9CD75); }
    VX_STEP(0x9CDC3) { moveWEa(var(kConsoleSavedColour), var(kConsoleColour)); }
    VX_STEP(0x9CDC5) { VX_JUMP(0x9CD75); }
    VX_STEP(0x9CDC7) { moveWEa(var(kConsoleColour), var(kConsoleSavedColour)); }
    VX_STEP(0x9CDC9) { VX_JUMP(0x9CD75); }
    VX_STEP(0x9CDCB) { moveWEa(var(kConsoleCursorX), var(kConsoleSavedX)); }
    VX_STEP(0x9CDCD) { moveWEa(var(kConsoleCursorY), var(kConsoleSavedY)); }
    VX_STEP(0x9CDCF) { VX_JUMP(0x9CD75); }
    VX_STEP(0x9CDD1) { moveWEa(var(kConsoleSavedX), var(kConsoleCursorX)); }
    VX_STEP(0x9CDD3) { moveWEa(var(kConsoleSavedY), var(kConsoleCursorY)); }
    VX_STEP(0x9CDD5) { VX_JUMP(0x9CD75); }
    VX_STEP(0x9CDD7) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x9CDD9) { VX_RETURN; }
    VX_END;
}

// Draws the character D5.w at the cursor and moves the cursor on. Below 0x80 the cell is drawn
// opaque; from 0x80 on glyph (D5 AND 0x7F) is drawn transparently. Exactly 0x00A0 draws nothing.
void drawConsoleGlyph(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CE3E) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x9CE41) { cmpWImm(0x00A0, D(5)); }
    VX_STEP(0x9CE43) { if (branchTaken(kEQ)) VX_JUMP(0x9CEA9); }
    VX_STEP(0x9CE45) { moveW(D(5).getWord(), var(kConsoleLastChar)); }
    // A cursor off the grid would address memory outside the cells of the buffer: nothing is
    // drawn there, and the cursor still moves on.
    VX_STEP(0x9CE47) { cmpWImm(40, var(kConsoleCursorX)); }
    VX_STEP(0x9CE49) { if (branchTaken(kCC)) VX_JUMP(0x9CEA9); }
    VX_STEP(0x9CE4B) { cmpWImm(25, var(kConsoleCursorY)); }
    VX_STEP(0x9CE4D) { if (branchTaken(kCC)) VX_JUMP(0x9CEA9); }
    VX_STEP(0x9CE4F) { andWImm(0x7F, D(5)); }
    VX_STEP(0x9CE51) { lslW(3, D(5)); }
    VX_STEP(0x9CE53) { lea(eaAbsLong(kConsoleFont), A(1)); }
    VX_STEP(0x9CE55) { addaWEa(D(5), A(1)); }
    // The cell's offset is built in 16 bits and added as a signed word.
    VX_STEP(0x9CE57) { moveWEa(var(kConsoleCursorY), D(0)); }
    VX_STEP(0x9CE59) { lslW(3, D(0)); }
    VX_STEP(0x9CE5B) { muluWEa(var(kBitmapRowBytes + 2), D(0)); }
    VX_STEP(0x9CE5D) { addWEa(var(kConsoleCursorX), D(0)); }
    VX_STEP(0x9CE5F) { moveaL(var(kTextBitmap), A(0)); }
    VX_STEP(0x9CE61) { addaWEa(D(0), A(0)); }
    VX_STEP(0x9CE63) { moveLEa(var(kBitmapRowBytes), D(3)); }
    VX_STEP(0x9CE65) { moveWEa(var(kConsoleColour), D(2)); }
    VX_STEP(0x9CE67) { moveq(7, D(7)); }
    // Per glyph row: D0 = ink, D1 = the background bits kept (only when drawn transparently).
    VX_STEP(0x9CE69) { moveBEa(eaPostIncB(A(1)), D(0)); }
    VX_STEP(0x9CE6B) { moveq(0, D(1)); }
    VX_STEP(0x9CE6D) { btstB(7, var(kConsoleLastChar + 1)); }
    VX_STEP(0x9CE6F) { if (branchTaken(kEQ)) VX_JUMP(0x9CE75); }
    VX_STEP(0x9CE71) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x9CE73) { notB(D(1)); }
    VX_STEP(0x9CE75) { moveBEa(eaIndirect(A(0)), D(6)); }
    VX_STEP(0x9CE77) { andB(D(1).getByte(), D(6)); }
    VX_STEP(0x9CE79) { btstL(0, D(2)); }
    VX_STEP(0x9CE7B) { if (branchTaken(kEQ)) VX_JUMP(0x9CE7F); }
    VX_STEP(0x9CE7D) { orB(D(0).getByte(), D(6)); }
    VX_STEP(0x9CE7F) { moveB(D(6).getByte(), eaIndirect(A(0))); }
    VX_STEP(0x9CE81) { moveBEa(eaDisp16(A(0), kPlaneStride), D(6)); }
    VX_STEP(0x9CE83) { andB(D(1).getByte(), D(6)); }
    VX_STEP(0x9CE85) { btstL(1, D(2)); }
    VX_STEP(0x9CE87) { if (branchTaken(kEQ)) VX_JUMP(0x9CE8B); }
    VX_STEP(0x9CE89) { orB(D(0).getByte(), D(6)); }
    VX_STEP(0x9CE8B) { moveB(D(6).getByte(), eaDisp16(A(0), kPlaneStride)); }
    VX_STEP(0x9CE8D) { moveBEa(eaDisp16(A(0), 2 * kPlaneStride), D(6)); }
    VX_STEP(0x9CE8F) { andB(D(1).getByte(), D(6)); }
    VX_STEP(0x9CE91) { btstL(2, D(2)); }
    VX_STEP(0x9CE93) { if (branchTaken(kEQ)) VX_JUMP(0x9CE97); }
    VX_STEP(0x9CE95) { orB(D(0).getByte(), D(6)); }
    VX_STEP(0x9CE97) { moveB(D(6).getByte(), eaDisp16(A(0), 2 * kPlaneStride)); }
    VX_STEP(0x9CE99) { moveBEa(eaDisp16(A(0), 3 * kPlaneStride), D(6)); }
    VX_STEP(0x9CE9B) { andB(D(1).getByte(), D(6)); }
    VX_STEP(0x9CE9D) { btstL(3, D(2)); }
    VX_STEP(0x9CE9F) { if (branchTaken(kEQ)) VX_JUMP(0x9CEA3); }
    VX_STEP(0x9CEA1) { orB(D(0).getByte(), D(6)); }
    VX_STEP(0x9CEA3) { moveB(D(6).getByte(), eaDisp16(A(0), 3 * kPlaneStride)); }
    VX_STEP(0x9CEA5) { addaLEa(D(3), A(0)); }
    VX_STEP(0x9CEA7) { if (dbcc(kF, D(7))) VX_JUMP(0x9CE69); }
    VX_STEP(0x9CEA9) { addqW(1, var(kConsoleCursorX)); }
    VX_STEP(0x9CEAB) { cmpWImm(40, var(kConsoleCursorX)); }
    VX_STEP(0x9CEAD) { if (branchTaken(kNE)) VX_JUMP(0x9CEB9); }
    VX_STEP(0x9CEAF) { clrW(var(kConsoleCursorX)); }
    VX_STEP(0x9CEB1) { addqW(1, var(kConsoleCursorY)); }
    VX_STEP(0x9CEB3) { cmpWImm(25, var(kConsoleCursorY)); }
    VX_STEP(0x9CEB5) { if (branchTaken(kNE)) VX_JUMP(0x9CEB9); }
    VX_STEP(0x9CEB7) { clrW(var(kConsoleCursorY)); }
    VX_STEP(0x9CEB9) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x9CEBB) { VX_RETURN; }
    VX_END;
}

void advanceConsoleLine(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9CF00) { clrW(var(kConsoleCursorX)); }
    VX_STEP(0x9CF03) { addqW(1, var(kConsoleCursorY)); }
    VX_STEP(0x9CF05) { cmpWImm(25, var(kConsoleCursorY)); }
    VX_STEP(0x9CF07) { if (branchTaken(kNE)) VX_JUMP(0x9CF0B); }
    VX_STEP(0x9CF09) { clrW(var(kConsoleCursorY)); }
    VX_STEP(0x9CF0B) { VX_RETURN; }
    VX_END;
}

// The hexadecimal printers rotate the next digit into D0's low nibble; the rotations add up to a
// full turn, so D0 ends as it began. D7 counts the digits and is left with its upper word 0.
void printConsoleHex8(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D0D4) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x9D0D7) { moveW(D(5).getWord(), pushW()); }
    VX_STEP(0x9D0D9) { moveq(7, D(7)); }
    VX_STEP(0x9D0DB) { rolL(4, D(0)); }
    VX_STEP(0x9D0DD) { moveW(D(0).getWord(), D(5)); }
    VX_STEP(0x9D0DF) { andWImm(0x0F, D(5)); }
    VX_STEP(0x9D0E1) { cmpWImm(10, D(5)); }
    VX_STEP(0x9D0E3) { if (branchTaken(kCS)) VX_JUMP(0x9D0E7); }
    VX_STEP(0x9D0E5) { addqW(7, D(5)); }
    VX_STEP(0x9D0E7) { addWImm('0', D(5)); }
    VX_STEP(0x9D0E9) { VX_CALL(entry::kDrawConsoleGlyph); }
    VX_STEP(0x9D0EB) { if (dbcc(kF, D(7))) VX_JUMP(0x9D0DB); }
    VX_STEP(0x9D0ED) { moveWEa(popW(), D(5)); }
    VX_STEP(0x9D0EF) { moveWEa(popW(), D(7)); }
    VX_STEP(0x9D0F1) { VX_RETURN; }
    VX_END;
}

void printConsoleHex6(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D0FC) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x9D0FF) { moveW(D(5).getWord(), pushW()); }
    VX_STEP(0x9D101) { rolL(8, D(0)); }
    VX_STEP(0x9D103) { moveq(5, D(7)); }
    VX_STEP(0x9D105) { rolL(4, D(0)); }
    VX_STEP(0x9D107) { moveW(D(0).getWord(), D(5)); }
    VX_STEP(0x9D109) { andWImm(0x0F, D(5)); }
    VX_STEP(0x9D10B) { cmpWImm(10, D(5)); }
    VX_STEP(0x9D10D) { if (branchTaken(kCS)) VX_JUMP(0x9D111); }
    VX_STEP(0x9D10F) { addqW(7, D(5)); }
    VX_STEP(0x9D111) { addWImm('0', D(5)); }
    VX_STEP(0x9D113) { VX_CALL(entry::kDrawConsoleGlyph); }
    VX_STEP(0x9D115) { if (dbcc(kF, D(7))) VX_JUMP(0x9D105); }
    VX_STEP(0x9D117) { moveWEa(popW(), D(5)); }
    VX_STEP(0x9D119) { moveWEa(popW(), D(7)); }
    VX_STEP(0x9D11B) { VX_RETURN; }
    VX_END;
}

void printConsoleHex4(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D126) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x9D129) { moveW(D(5).getWord(), pushW()); }
    VX_STEP(0x9D12B) { moveq(3, D(7)); }
    VX_STEP(0x9D12D) { rolW(4, D(0)); }
    VX_STEP(0x9D12F) { moveW(D(0).getWord(), D(5)); }
    VX_STEP(0x9D131) { andWImm(0x0F, D(5)); }
    VX_STEP(0x9D133) { cmpWImm(10, D(5)); }
    VX_STEP(0x9D135) { if (branchTaken(kCS)) VX_JUMP(0x9D139); }
    VX_STEP(0x9D137) { addqW(7, D(5)); }
    VX_STEP(0x9D139) { addWImm('0', D(5)); }
    VX_STEP(0x9D13B) { VX_CALL(entry::kDrawConsoleGlyph); }
    VX_STEP(0x9D13D) { if (dbcc(kF, D(7))) VX_JUMP(0x9D12D); }
    VX_STEP(0x9D13F) { moveWEa(popW(), D(5)); }
    VX_STEP(0x9D141) { moveWEa(popW(), D(7)); }
    VX_STEP(0x9D143) { VX_RETURN; }
    VX_END;
}

}  // namespace game::helpers
