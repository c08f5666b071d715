// The clipped bob drawers: one frame of a bob of fixed size at a view position (D6 = x, D7 = y),
// clipped against the clip window. The words of the shifted bob that stay visible make the clip
// state the bob blitter chooses its variant by. markBobAreaDirty marks the tiles under the bob and
// maps its line onto the circular playfield buffer; a bob crossing the buffer's wrap line is drawn
// in two pieces, both with the fill that was requested. D0 = 0 when drawn, -1 when nothing was;
// every other register comes back, and bobFillRequest is 0 after every return, so no request can
// reach a later blit into the five-plane status panel.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/bobs/bobs.h"
#include "game/bobs/bobs_ops.h"
#include "game/bobs/bobs_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::bobs {

using namespace Sim68k;

// 32 pixels wide: drawBob32x32 and, at 0x813D8, drawBob32x48. Clip state bits: 2 left, 1 middle,
// 0 right word.
void drawBob32x32(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The two entries differ only in size code and height and meet at 0x813DD. D1 is loaded before
    // the registers are saved there, so the caller gets it back as the height, 32 or 48.
    VX_STEP(0x813CE) { moveWImm(4, var(kBobSizeCode)); }
    VX_STEP(0x813D1) { moveq(32, D(1)); }
    VX_STEP(0x813D3) { VX_JUMP(0x813DD); }
    VX_STEP(0x813D8) { moveWImm(8, var(kBobSizeCode)); }
    VX_STEP(0x813DB) { moveq(48, D(1)); }
    VX_STEP(0x813DD) { movemLPredec(allButSp(), sp()); }
    // The shift is the low four bits of the unclipped x, taken here because the left clip may
    // overwrite D6. For x = -10 it is 6: the bob starts 6 pixels into the word at -16.
    VX_STEP(0x813DF) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x813E1) { andWImm(15, D(5)); }
    // A line takes 16 bytes, so frame 3 of the 32-line bob starts 3 * 16 * 32 = 1536 bytes in. The
    // offset is added as a signed word and must stay below 32768; with 768-byte frames at 48
    // lines, frame 42 is the highest that fits.
    VX_STEP(0x813E3) { lslW(4, D(0)); }
    VX_STEP(0x813E5) { muluWEa(D(1), D(0)); }
    VX_STEP(0x813E7) { addaWEa(D(0), A(2)); }
    // From here to the blitter D4 holds the number of lines minus one, and each cut keeps it in
    // that form.
    VX_STEP(0x813E9) { moveW(D(1).getWord(), D(4)); }
    VX_STEP(0x813EB) { subqW(1, D(4)); }
    VX_STEP(0x813ED) { moveq(7, D(2)); }
    // Top: cut c lines, or nothing is left.
    VX_STEP(0x813EF) { moveWEa(var(kClipTop), D(3)); }
    // With clipTop 0 and y = -5, D3 is 5: D4 falls from 31 to 26, A2 moves 80 bytes past the
    // hidden lines and y becomes 0. At y = -32 the subtraction from D4 borrows and the bob is
    // rejected.
    VX_STEP(0x813F1) { subWEa(D(7), D(3)); }
    VX_STEP(0x813F3) { if (branchTaken(kLE)) VX_JUMP(0x813FF); }
    VX_STEP(0x813F5) { subWEa(D(3), D(4)); }
    VX_STEP(0x813F7) { if (branchTaken(kCS)) VX_JUMP(0x814DE); }
    VX_STEP(0x813F9) { lslW(4, D(3)); }
    VX_STEP(0x813FB) { addaWEa(D(3), A(2)); }
    VX_STEP(0x813FD) { moveWEa(var(kClipTop), D(7)); }
    // Bottom: counted with the full height from the current top line.
    VX_STEP(0x813FF) { cmpWEa(var(kClipBottom), D(7)); }
    VX_STEP(0x81401) { if (branchTaken(kGE)) VX_JUMP(0x814DE); }
    // D3 becomes the largest y at which the full height fits. Beyond it D4 is worked out afresh:
    // clipBottom 200, height 32 and y = 180 give 19, twenty lines. This would replace a count left
    // by the top cut, so the routine relies on a window at least as tall as the bob.
    VX_STEP(0x81403) { moveWEa(var(kClipBottom), D(3)); }
    VX_STEP(0x81405) { subWEa(D(1), D(3)); }
    VX_STEP(0x81407) { cmpWEa(D(3), D(7)); }
    VX_STEP(0x81409) { if (branchTaken(kLE)) VX_JUMP(0x81411); }
    VX_STEP(0x8140B) { moveWEa(var(kClipBottom), D(4)); }
    VX_STEP(0x8140D) { subWEa(D(7), D(4)); }
    VX_STEP(0x8140F) { subqW(1, D(4)); }
    VX_STEP(0x81411) { cmpWEa(var(kClipLeft), D(6)); }
    VX_STEP(0x81413) { if (branchTaken(kGE)) VX_JUMP(0x81429); }
    VX_STEP(0x81415) { moveWEa(var(kClipLeft), D(3)); }
    VX_STEP(0x81417) { subWImm(32, D(3)); }
    VX_STEP(0x81419) { cmpWEa(D(3), D(6)); }
    VX_STEP(0x8141B) { if (branchTaken(kLE)) VX_JUMP(0x814DE); }
    // Clearing bits 2 and 1 leaves only the right word; the middle one comes back when x is at
    // most 16 pixels left of the edge. With clipLeft 0, x = -20 gives state 1 and x = -10 gives
    // state 3, while x = -32 has already been rejected.
    VX_STEP(0x8141D) { andWImm(0xFFF9, D(2)); }
    VX_STEP(0x8141F) { addWImm(16, D(3)); }
    VX_STEP(0x81421) { cmpWEa(D(3), D(6)); }
    VX_STEP(0x81423) { if (branchTaken(kLT)) VX_JUMP(0x81427); }
    VX_STEP(0x81425) { bsetL(1, D(2)); }
    // Moving x to the edge makes the tail address the first word inside the window. The shift in
    // D5 still belongs to the old x.
    VX_STEP(0x81427) { moveWEa(var(kClipLeft), D(6)); }
    VX_STEP(0x81429) { cmpWEa(var(kClipRight), D(6)); }
    VX_STEP(0x8142B) { if (branchTaken(kGE)) VX_JUMP(0x814DE); }
    VX_STEP(0x8142D) { moveWEa(var(kClipRight), D(3)); }
    VX_STEP(0x8142F) { subWImm(32, D(3)); }
    VX_STEP(0x81431) { cmpWEa(D(3), D(6)); }
    VX_STEP(0x81433) { if (branchTaken(kLE)) VX_JUMP(0x8143F); }
    // Past clipRight - 32 the right word is outside, and from clipRight - 16 on the middle one is
    // too. With clipRight 256, x = 224 keeps state 7, 230 gives 6 and 240 gives 4.
    VX_STEP(0x81435) { bclrL(0, D(2)); }
    VX_STEP(0x81437) { addWImm(16, D(3)); }
    VX_STEP(0x81439) { cmpWEa(D(3), D(6)); }
    VX_STEP(0x8143B) { if (branchTaken(kLT)) VX_JUMP(0x8143F); }
    VX_STEP(0x8143D) { bclrL(1, D(2)); }
    // At most one line visible: not drawn.
    VX_STEP(0x8143F) { tstW(D(4)); }
    VX_STEP(0x81441) { if (branchTaken(kEQ)) VX_JUMP(0x814DE); }
    // This is the return address for the blitter, which the tail enters by a jump, so its return
    // lands on the exit for a drawn bob. The rejections must stay above this step, because their
    // exit expects only the saved registers on the stack.
    VX_STEP(0x81443) { peaValue(0x814D2); }
    VX_STEP(0x81445) { moveaL(var(kDrawScreen), A(1)); }
    VX_STEP(0x81447) { VX_CALL(entry::kMarkBobAreaDirty); }
    // The branch reads the flags the call returned, so no step that changes them may come between.
    // Equal means a single piece; otherwise D4 now counts the first piece.
    VX_STEP(0x81449) { if (branchTaken(kEQ)) VX_JUMP(0x814B8); }
    // Across the wrap line: the piece before it, then the rest from buffer row 0.
    VX_STEP(0x8144B) { movemLPredec(allButSp(), sp()); }
    // The request is kept on the stack so that the second piece starts with the same fill,
    // whatever the first blit leaves in the variable.
    VX_STEP(0x8144D) { moveWEa(var(kBobFillRequest), pushW()); }
    // Called this way, the tail's blitter returns to the next step and not to the exit address
    // pushed earlier.
    VX_STEP(0x8144F) { VX_CALL(0x814B8); }
    VX_STEP(0x81451) { moveWEa(popW(), var(kBobFillRequest)); }
    // A1 has to be back at its value from before the tail, which adds a row and word offset to it
    // again for the second piece.
    VX_STEP(0x81453) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x81455) { moveq(0, D(7)); }
    // D0 becomes (D4 + 1) * 16, the bytes of the lines already drawn: D4 = 9 means ten lines and
    // moves A2 on by 160.
    VX_STEP(0x81457) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x81459) { addqW(1, D(0)); }
    VX_STEP(0x8145B) { addWEa(D(0), D(0)); }
    VX_STEP(0x8145D) { addWEa(D(0), D(0)); }
    VX_STEP(0x8145F) { addWEa(D(0), D(0)); }
    VX_STEP(0x81461) { addWEa(D(0), D(0)); }
    VX_STEP(0x81463) { addaWEa(D(0), A(2)); }
    // The variable that carried the size code is read here as the second piece's lines minus one,
    // the form the tail expects. Control then falls into the tail, whose blit returns to 0x814D2.
    VX_STEP(0x81465) { moveWEa(var(kBobSizeCode), D(4)); }
    // The drawing tail: buffer row D7, the word holding x, D4 + 1 lines.
    VX_STEP(0x814B8) { muluW(kPlayfieldRowBytes, D(7)); }
    VX_STEP(0x814BB) { addaLEa(D(7), A(1)); }
    // The byte offset is x / 8 rounded down to an even address: x = 45 gives 5, then 4, the word
    // that starts at pixel 32. The shift of 13 in D5 covers the rest.
    VX_STEP(0x814BD) { moveW(D(6).getWord(), D(3)); }
    VX_STEP(0x814BF) { lsrW(3, D(3)); }
    VX_STEP(0x814C1) { andWImm(0xFE, D(3)); }
    VX_STEP(0x814C3) { addaWEa(D(3), A(1)); }
    VX_STEP(0x814C5) { moveW(D(4).getWord(), D(7)); }
    VX_STEP(0x814C7) { VX_JUMP(entry::kBlitBob32); }
    // The result is set after the restore because D0 is among the saved registers and would be
    // overwritten.
    VX_STEP(0x814D2) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x814D5) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x814D7) { moveq(0, D(0)); }
    VX_STEP(0x814D9) { VX_RETURN; }
    VX_STEP(0x814DE) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x814E1) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x814E3) { moveq(-1, D(0)); }
    VX_STEP(0x814E5) { VX_RETURN; }
    VX_END;
}

// 16 pixels wide: drawBob16x8 and, behind it, the 16, 24, 32 and 48-line entries. Clip state
// bits: 1 left, 0 right word.
void drawBob16x8(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The 8-line and 16-line entries share size code 3, so only the height in D1 tells them apart.
    // As in the 32-pixel drawer, D1 is set before the save and returns as the height.
    VX_STEP(0x814EA) { moveWImm(3, var(kBobSizeCode)); }
    VX_STEP(0x814ED) { moveq(8, D(1)); }
    VX_STEP(0x814EF) { VX_JUMP(0x81517); }
    VX_STEP(0x814F4) { moveWImm(3, var(kBobSizeCode)); }
    VX_STEP(0x814F7) { moveq(16, D(1)); }
    VX_STEP(0x814F9) { VX_JUMP(0x81517); }
    VX_STEP(0x814FE) { moveWImm(1, var(kBobSizeCode)); }
    VX_STEP(0x81501) { moveq(24, D(1)); }
    VX_STEP(0x81503) { VX_JUMP(0x81517); }
    VX_STEP(0x81508) { moveWImm(5, var(kBobSizeCode)); }
    VX_STEP(0x8150B) { moveq(32, D(1)); }
    VX_STEP(0x8150D) { VX_JUMP(0x81517); }
    VX_STEP(0x81512) { moveWImm(6, var(kBobSizeCode)); }
    VX_STEP(0x81515) { moveq(48, D(1)); }
    VX_STEP(0x81517) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x81519) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x8151B) { andWImm(15, D(5)); }
    // Three doublings give 8 bytes a line, so frame 5 of the 24-line bob starts at 5 * 8 * 24 =
    // 960. The signed word offset limits the 48-line bob to frame 85.
    VX_STEP(0x8151D) { addWEa(D(0), D(0)); }
    VX_STEP(0x8151F) { addWEa(D(0), D(0)); }
    VX_STEP(0x81521) { addWEa(D(0), D(0)); }
    VX_STEP(0x81523) { muluWEa(D(1), D(0)); }
    VX_STEP(0x81525) { addaWEa(D(0), A(2)); }
    VX_STEP(0x81527) { moveW(D(1).getWord(), D(4)); }
    VX_STEP(0x81529) { subqW(1, D(4)); }
    VX_STEP(0x8152B) { moveq(3, D(2)); }
    VX_STEP(0x8152D) { moveWEa(var(kClipTop), D(3)); }
    VX_STEP(0x8152F) { subWEa(D(7), D(3)); }
    VX_STEP(0x81531) { if (branchTaken(kLE)) VX_JUMP(0x8153D); }
    VX_STEP(0x81533) { subWEa(D(3), D(4)); }
    VX_STEP(0x81535) { if (branchTaken(kCS)) VX_JUMP(0x815F2); }
    // Hidden lines are skipped at 8 bytes each: three lines cut at the top move A2 on by 24.
    VX_STEP(0x81537) { lslW(3, D(3)); }
    VX_STEP(0x81539) { addaWEa(D(3), A(2)); }
    VX_STEP(0x8153B) { moveWEa(var(kClipTop), D(7)); }
    VX_STEP(0x8153D) { cmpWEa(var(kClipBottom), D(7)); }
    VX_STEP(0x8153F) { if (branchTaken(kGE)) VX_JUMP(0x815F2); }
    VX_STEP(0x81541) { moveWEa(var(kClipBottom), D(3)); }
    VX_STEP(0x81543) { subWEa(D(1), D(3)); }
    VX_STEP(0x81545) { cmpWEa(D(3), D(7)); }
    VX_STEP(0x81547) { if (branchTaken(kLE)) VX_JUMP(0x8154F); }
    VX_STEP(0x81549) { moveWEa(var(kClipBottom), D(4)); }
    VX_STEP(0x8154B) { subWEa(D(7), D(4)); }
    VX_STEP(0x8154D) { subqW(1, D(4)); }
    VX_STEP(0x8154F) { cmpWEa(var(kClipLeft), D(6)); }
    VX_STEP(0x81551) { if (branchTaken(kGE)) VX_JUMP(0x8155F); }
    VX_STEP(0x81553) { moveWEa(var(kClipLeft), D(3)); }
    VX_STEP(0x81555) { subWImm(16, D(3)); }
    VX_STEP(0x81557) { cmpWEa(D(3), D(6)); }
    VX_STEP(0x81559) { if (branchTaken(kLE)) VX_JUMP(0x815F2); }
    // Only the right word is left. With clipLeft 0, x = -5 has shift 11 in the word at -16, so its
    // last 11 pixels fall into the word at 0.
    VX_STEP(0x8155B) { bclrL(1, D(2)); }
    VX_STEP(0x8155D) { moveWEa(var(kClipLeft), D(6)); }
    VX_STEP(0x8155F) { cmpWEa(var(kClipRight), D(6)); }
    VX_STEP(0x81561) { if (branchTaken(kGE)) VX_JUMP(0x815F2); }
    VX_STEP(0x81563) { moveWEa(var(kClipRight), D(3)); }
    VX_STEP(0x81565) { subWImm(16, D(3)); }
    VX_STEP(0x81567) { cmpWEa(D(3), D(6)); }
    // Here x equal to clipRight - 16 already drops the right word. With clipRight 256, x = 240 has
    // shift 0 and nothing spills over, while x = 239 still needs both words.
    VX_STEP(0x81569) { if (branchTaken(kLT)) VX_JUMP(0x8156D); }
    VX_STEP(0x8156B) { bclrL(0, D(2)); }
    // D4 is lines minus one, so zero means a single line is left, and that counts as hidden.
    VX_STEP(0x8156D) { tstW(D(4)); }
    VX_STEP(0x8156F) { if (branchTaken(kEQ)) VX_JUMP(0x815F2); }
    VX_STEP(0x81571) { peaValue(0x815FE); }
    VX_STEP(0x81573) { moveaL(var(kDrawScreen), A(1)); }
    VX_STEP(0x81575) { VX_CALL(entry::kMarkBobAreaDirty); }
    // On a split the tail is called once for the first piece and then entered by falling through
    // for the second; without a split it runs once, by the jump.
    VX_STEP(0x81577) { if (branchTaken(kEQ)) VX_JUMP(0x815D8); }
    VX_STEP(0x81579) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x8157B) { moveWEa(var(kBobFillRequest), pushW()); }
    VX_STEP(0x8157D) { VX_CALL(0x815D8); }
    VX_STEP(0x8157F) { moveWEa(popW(), var(kBobFillRequest)); }
    VX_STEP(0x81581) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x81583) { moveq(0, D(7)); }
    // The source advances 8 bytes for each line drawn, so D4 = 4 moves it on by 40.
    VX_STEP(0x81585) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x81587) { addqW(1, D(0)); }
    VX_STEP(0x81589) { addWEa(D(0), D(0)); }
    VX_STEP(0x8158B) { addWEa(D(0), D(0)); }
    VX_STEP(0x8158D) { addWEa(D(0), D(0)); }
    VX_STEP(0x8158F) { addaWEa(D(0), A(2)); }
    VX_STEP(0x81591) { moveWEa(var(kBobSizeCode), D(4)); }
    VX_STEP(0x815D8) { muluW(kPlayfieldRowBytes, D(7)); }
    VX_STEP(0x815DB) { addaLEa(D(7), A(1)); }
    VX_STEP(0x815DD) { moveW(D(6).getWord(), D(3)); }
    VX_STEP(0x815DF) { lsrW(3, D(3)); }
    VX_STEP(0x815E1) { andWImm(0xFE, D(3)); }
    VX_STEP(0x815E3) { addaWEa(D(3), A(1)); }
    VX_STEP(0x815E5) { moveW(D(4).getWord(), D(7)); }
    VX_STEP(0x815E7) { VX_JUMP(entry::kBlitBob16); }
    // This exit is reached only from branches above the pushed return address, so the saved
    // registers are on top of the stack.
    VX_STEP(0x815F2) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x815F5) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x815F7) { moveq(-1, D(0)); }
    VX_STEP(0x815F9) { VX_RETURN; }
    VX_STEP(0x815FE) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x81601) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x81603) { moveq(0, D(0)); }
    VX_STEP(0x81605) { VX_RETURN; }
    VX_END;
}

// Four lines of widened 8-pixel rows, blitted 16 pixels wide; frames 64 bytes apart.
void drawBobTiny(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // There is no height in D1 here and the save comes first, so D1 also returns unchanged.
    VX_STEP(0x8160A) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x8160D) { moveWImm(7, var(kBobSizeCode)); }
    VX_STEP(0x8160F) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x81611) { andWImm(15, D(5)); }
    // The frame step is twice the 32 bytes that four lines of 8 bytes use, so it can't be derived
    // from the height: frame 3 starts at 192.
    VX_STEP(0x81613) { muluW(64, D(0)); }
    VX_STEP(0x81615) { addaWEa(D(0), A(2)); }
    VX_STEP(0x81617) { moveq(3, D(4)); }
    VX_STEP(0x81619) { moveq(3, D(2)); }
    VX_STEP(0x8161B) { moveWEa(var(kClipTop), D(3)); }
    VX_STEP(0x8161D) { subWEa(D(7), D(3)); }
    VX_STEP(0x8161F) { if (branchTaken(kLE)) VX_JUMP(0x8162B); }
    VX_STEP(0x81621) { subWEa(D(3), D(4)); }
    VX_STEP(0x81623) { if (branchTaken(kCS)) VX_JUMP(0x81636); }
    VX_STEP(0x81625) { lslW(3, D(3)); }
    VX_STEP(0x81627) { addaWEa(D(3), A(2)); }
    VX_STEP(0x81629) { moveWEa(var(kClipTop), D(7)); }
    VX_STEP(0x8162B) { cmpWEa(var(kClipBottom), D(7)); }
    // A y at or below clipBottom falls through into the reject exit, which the other rejections
    // reach by jumping.
    VX_STEP(0x8162D) { if (branchTaken(kLT)) VX_JUMP(0x8163F); }
    VX_STEP(0x81636) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x81639) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x8163B) { moveq(-1, D(0)); }
    VX_STEP(0x8163D) { VX_RETURN; }
    VX_STEP(0x8163F) { moveWEa(var(kClipBottom), D(3)); }
    // Four is the fixed height. With clipBottom 200, y = 196 still fits whole, and y = 198 leaves
    // D4 = 1, two lines.
    VX_STEP(0x81641) { subqW(4, D(3)); }
    VX_STEP(0x81643) { cmpWEa(D(3), D(7)); }
    VX_STEP(0x81645) { if (branchTaken(kLE)) VX_JUMP(0x8164D); }
    VX_STEP(0x81647) { moveWEa(var(kClipBottom), D(4)); }
    VX_STEP(0x81649) { subWEa(D(7), D(4)); }
    VX_STEP(0x8164B) { subqW(1, D(4)); }
    VX_STEP(0x8164D) { cmpWEa(var(kClipLeft), D(6)); }
    VX_STEP(0x8164F) { if (branchTaken(kGE)) VX_JUMP(0x8165D); }
    VX_STEP(0x81651) { moveWEa(var(kClipLeft), D(3)); }
    // Clipping uses the 8 visible pixels and not the 16 that are blitted: with clipLeft 0, x = -8
    // is rejected and x = -7 keeps the right word.
    VX_STEP(0x81653) { subqW(8, D(3)); }
    VX_STEP(0x81655) { cmpWEa(D(3), D(6)); }
    VX_STEP(0x81657) { if (branchTaken(kLE)) VX_JUMP(0x81636); }
    VX_STEP(0x81659) { bclrL(1, D(2)); }
    VX_STEP(0x8165B) { moveWEa(var(kClipLeft), D(6)); }
    VX_STEP(0x8165D) { cmpWEa(var(kClipRight), D(6)); }
    VX_STEP(0x8165F) { if (branchTaken(kGE)) VX_JUMP(0x81636); }
    VX_STEP(0x81661) { moveWEa(var(kClipRight), D(3)); }
    VX_STEP(0x81663) { subqW(8, D(3)); }
    VX_STEP(0x81665) { cmpWEa(D(3), D(6)); }
    // At clipRight - 8 the 8 pixels still end on the edge, so the right word is dropped only
    // beyond it: with clipRight 256, from x = 249.
    VX_STEP(0x81667) { if (branchTaken(kLE)) VX_JUMP(0x8166B); }
    VX_STEP(0x81669) { bclrL(0, D(2)); }
    VX_STEP(0x8166B) { tstW(D(4)); }
    VX_STEP(0x8166D) { if (branchTaken(kEQ)) VX_JUMP(0x81636); }
    VX_STEP(0x8166F) { peaValue(0x816E8); }
    VX_STEP(0x81671) { moveaL(var(kDrawScreen), A(1)); }
    VX_STEP(0x81673) { VX_CALL(entry::kMarkBobAreaDirty); }
    VX_STEP(0x81675) { if (branchTaken(kEQ)) VX_JUMP(0x816CE); }
    VX_STEP(0x81677) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x81679) { moveWEa(var(kBobFillRequest), pushW()); }
    VX_STEP(0x8167B) { VX_CALL(0x816CE); }
    VX_STEP(0x8167D) { moveWEa(popW(), var(kBobFillRequest)); }
    VX_STEP(0x8167F) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x81681) { moveq(0, D(7)); }
    VX_STEP(0x81683) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x81685) { addqW(1, D(0)); }
    VX_STEP(0x81687) { addWEa(D(0), D(0)); }
    VX_STEP(0x81689) { addWEa(D(0), D(0)); }
    VX_STEP(0x8168B) { addWEa(D(0), D(0)); }
    VX_STEP(0x8168D) { addaWEa(D(0), A(2)); }
    // As in the larger drawers, this variable now supplies the second piece's lines minus one.
    VX_STEP(0x8168F) { moveWEa(var(kBobSizeCode), D(4)); }
    VX_STEP(0x816CE) { muluW(kPlayfieldRowBytes, D(7)); }
    VX_STEP(0x816D1) { addaLEa(D(7), A(1)); }
    VX_STEP(0x816D3) { moveW(D(6).getWord(), D(3)); }
    VX_STEP(0x816D5) { lsrW(3, D(3)); }
    VX_STEP(0x816D7) { andWImm(0xFE, D(3)); }
    VX_STEP(0x816D9) { addaWEa(D(3), A(1)); }
    VX_STEP(0x816DB) { moveW(D(4).getWord(), D(7)); }
    // The 16-pixel blitter serves this size too, with D7 as lines minus one, and returns to the
    // address pushed at 0x8166F.
    VX_STEP(0x816DD) { VX_JUMP(entry::kBlitBob16); }
    VX_STEP(0x816E8) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x816EB) { clrW(var(kBobFillRequest)); }
    VX_STEP(0x816ED) { moveq(0, D(0)); }
    VX_STEP(0x816EF) { VX_RETURN; }
    VX_END;
}

}  // namespace game::bobs
