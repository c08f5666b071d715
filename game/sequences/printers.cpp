// The text printers: byte strings in game memory drawn as whole-byte glyphs into the work picture.
// Each has its glyph size, planes, control bytes and remaps of the few marks its glyph set holds;
// none checks its text, which lives in the game image.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/sequences/sequences.h"
#include "game/sequences/sequences_ops.h"
#include "game/sequences/sequences_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::sequences {

using namespace Sim68k;

// A scrolling text: heading word, left edge in pixels, an unused word, then lines ended by 0xff
// (next line) or 0 (end). Before each line the text window scrolls up and the new line is drawn
// at row 190; a space leaves its cell as it is. Ends with the work picture copied onto the shown.
void printScrollingText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // A0 points at the whole text record during the subtitle call. A6 is saved only around that
    // call; later it serves as the glyph pointer, so the caller must keep its own copy, as
    // introOverlayTextPage does.
    VX_STEP(0x8635C) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x8635F) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x86361) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcTextPageSubtitle))); }
    VX_STEP(0x86363) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x86365) { moveW(eaPostIncW(A(0)).getWord(), var(kShakeScrollX)); }
    // Two words are pushed, the left edge first and the unused word on top of it, which is why the
    // left edge is later read at sp + 2.
    VX_STEP(0x86367) { moveW(eaPostIncW(A(0)).getWord(), pushW()); }
    VX_STEP(0x86369) { moveW(eaPostIncW(A(0)).getWord(), pushW()); }
    // A record without text skips the heading and the scrolling, but still goes through the exit
    // that drops the two words and copies the picture.
    VX_STEP(0x8636B) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x8636D) { if (branchTaken(kEQ)) VX_JUMP(0x863BF); }
    VX_STEP(0x8636F) { movemLPredec(only(A(0)), sp()); }
    VX_STEP(0x86371) { VX_CALL(entry::kSlideInHeading); }
    VX_STEP(0x86373) { movemLPostinc(sp(), only(A(0))); }
    // Per line: scroll, wait for the frame, flip, then clear the strip for the new text. Only the
    // heading call was wrapped in a save of A0, so these four calls must leave the text pointer in
    // A0 intact.
    VX_STEP(0x86375) { VX_CALL(entry::kScrollTextWindowUp); }
    VX_STEP(0x86377) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x86379) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8637B) { VX_CALL(entry::kClearTextLineStrip); }
    // Pixels become bytes by a shift of three: a left edge of 48 gives byte 6, and so does 50,
    // because the low three bits are dropped. All of D0 is cleared first since the sum with A2
    // uses 32 bits.
    VX_STEP(0x8637D) { moveq(0, D(0)); }
    VX_STEP(0x8637F) { moveWEa(eaDisp16(sp(), 2), D(0)); }
    VX_STEP(0x86381) { lsrW(3, D(0)); }
    // The work picture's address is read again for every line because the flip has just exchanged
    // the screens. Row 190 starts 190 * 40 = 7600 bytes in, and the glyphs cover rows 190 to 197.
    VX_STEP(0x86383) { moveaL(var(kPictureWorkScreen), A(2)); }
    VX_STEP(0x86385) { addaLImm(D(0).getLong(), A(2)); }
    VX_STEP(0x86387) { lea(eaDisp16(A(2), 190 * 40), A(2)); }
    VX_STEP(0x86389) { moveq(0, D(0)); }
    VX_STEP(0x8638B) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x8638D) { if (branchTaken(kEQ)) VX_JUMP(0x863BF); }
    VX_STEP(0x8638F) { cmpBImm(0xFF, D(0)); }
    VX_STEP(0x86391) { if (branchTaken(kEQ)) VX_JUMP(0x86375); }
    VX_STEP(0x86393) { cmpBImm(' ', D(0)); }
    VX_STEP(0x86395) { if (branchTaken(kNE)) VX_JUMP(0x8639B); }
    VX_STEP(0x86397) { addqL(1, A(2)); }
    VX_STEP(0x86399) { VX_JUMP(0x86389); }
    // The remaps form a chain, and a replaced character still passes the later tests. This works
    // because no replacement value equals a mark tested further down.
    VX_STEP(0x8639B) { cmpBImm(',', D(0)); }
    VX_STEP(0x8639D) { if (branchTaken(kNE)) VX_JUMP(0x863A1); }
    VX_STEP(0x8639F) { moveBImm(0x65, D(0)); }
    VX_STEP(0x863A1) { cmpBImm('.', D(0)); }
    VX_STEP(0x863A3) { if (branchTaken(kNE)) VX_JUMP(0x863A7); }
    VX_STEP(0x863A5) { moveBImm(0x5F, D(0)); }
    // Glyphs start at 'A' and take 16 bytes, so 'C' is at 2 * 16 = 32 and the remapped comma at
    // (0x65 - 0x41) * 16 = 576. A character below 'A' without a remap would give a negative offset
    // and read ahead of the font.
    VX_STEP(0x863A7) { subWImm(0x41, D(0)); }
    VX_STEP(0x863A9) { lslW(4, D(0)); }
    VX_STEP(0x863AB) { moveaL(var(kTextFont), A(6)); }
    VX_STEP(0x863AD) { addaWImm(D(0).getWord(), A(6)); }
    // A4 walks down the rows while A2 stays at the top of the cell, so one addition at the end
    // reaches the next cell.
    VX_STEP(0x863AF) { moveaL(A(2), A(4)); }
    VX_STEP(0x863B1) { moveq(7, D(7)); }
    // The two planes alternate byte by byte in the glyph, so eight rows use 16 bytes: the first
    // byte of each pair goes to plane 0, the second to the plane behind it.
    VX_STEP(0x863B3) { moveB(eaPostIncB(A(6)).getByte(), eaIndirect(A(4))); }
    VX_STEP(0x863B5) { moveB(eaPostIncB(A(6)).getByte(), eaDisp16(A(4), kPlaneBytes)); }
    VX_STEP(0x863B7) { lea(eaDisp16(A(4), 40), A(4)); }
    VX_STEP(0x863B9) { if (dbcc(kF, D(7))) VX_JUMP(0x863B3); }
    VX_STEP(0x863BB) { addqL(1, A(2)); }
    VX_STEP(0x863BD) { VX_JUMP(0x86389); }
    // Both ways out meet here, so the two words pushed at the start are dropped exactly once.
    VX_STEP(0x863BF) { addqL(4, sp()); }
    // The last line was drawn after the last flip and exists only in the work picture; this copy
    // makes it visible.
    VX_STEP(0x863C1) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x863C3) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x863C5) { moveaL(var(kPictureScreen), A(1)); }
    VX_STEP(0x863C7) { VX_CALL(entry::kBlitCopyPicture); }
    VX_STEP(0x863C9) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x863CB) { VX_RETURN; }
    VX_END;
}

// A line text in two planes of the picture (8000 bytes apart), as printSinglePlaneText but with
// the subtitle service first, 0xff alone as the next-line byte, a space that leaves its cell as
// it is, and its own remaps.
void printPictureTwoPlaneText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // D0 is cleared ahead of the service call and only its low byte is written after it, so the
    // service must leave the rest of D0 zero, or the row word pushed below would be wrong.
    VX_STEP(0x86432) { moveq(0, D(0)); }
    VX_STEP(0x86435) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x86437) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x86439) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcTextPageSubtitle))); }
    VX_STEP(0x8643B) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x8643D) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    // The row of the next line lives as a word on top of the stack, as D0 and D6 are reused for
    // every line and character.
    VX_STEP(0x8643F) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x86441) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x86443) { if (branchTaken(kEQ)) VX_JUMP(0x8648F); }
    // A line begins with its column in whole bytes, taken without a test for 0. The text's final 0
    // must therefore stand in place of the last 0xff; after a 0xff it would be read as column 0.
    VX_STEP(0x86445) { moveq(0, D(0)); }
    VX_STEP(0x86447) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    // The current row is used and the stored one moved on by 10, so lines starting at row 50 fall
    // on 50, 60 and 70. Row 50, column 5 gives 50 * 40 + 5 = 2005.
    VX_STEP(0x86449) { moveWEa(eaIndirect(sp()), D(6)); }
    VX_STEP(0x8644B) { addWImm(10, eaIndirect(sp())); }
    VX_STEP(0x8644D) { muluW(40, D(6)); }
    VX_STEP(0x8644F) { moveaL(var(kPictureWorkScreen), A(2)); }
    VX_STEP(0x86451) { addaWImm(D(6).getWord(), A(2)); }
    VX_STEP(0x86453) { addaLImm(D(0).getLong(), A(2)); }
    VX_STEP(0x86455) { moveq(0, D(0)); }
    VX_STEP(0x86457) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x86459) { if (branchTaken(kEQ)) VX_JUMP(0x8648F); }
    VX_STEP(0x8645B) { cmpBImm(0xFF, D(0)); }
    VX_STEP(0x8645D) { if (branchTaken(kEQ)) VX_JUMP(0x86445); }
    VX_STEP(0x8645F) { cmpBImm(' ', D(0)); }
    VX_STEP(0x86461) { if (branchTaken(kNE)) VX_JUMP(0x86467); }
    VX_STEP(0x86463) { addqL(1, A(2)); }
    VX_STEP(0x86465) { VX_JUMP(0x86455); }
    // The three marks sit right behind 'Z' in this glyph set, at indexes 26 to 28. The values
    // differ from those in printScrollingText, so the text and kTextFont must belong together.
    VX_STEP(0x86467) { cmpBImm(',', D(0)); }
    VX_STEP(0x86469) { if (branchTaken(kNE)) VX_JUMP(0x8646D); }
    VX_STEP(0x8646B) { moveBImm(0x5B, D(0)); }
    VX_STEP(0x8646D) { cmpBImm('.', D(0)); }
    VX_STEP(0x8646F) { if (branchTaken(kNE)) VX_JUMP(0x86473); }
    VX_STEP(0x86471) { moveBImm(0x5C, D(0)); }
    VX_STEP(0x86473) { cmpBImm('\'', D(0)); }
    VX_STEP(0x86475) { if (branchTaken(kNE)) VX_JUMP(0x86479); }
    VX_STEP(0x86477) { moveBImm(0x5D, D(0)); }
    // As 16-byte glyphs: 'B' is at offset 16 and the remapped comma at 26 * 16 = 416.
    VX_STEP(0x86479) { subWImm(0x41, D(0)); }
    VX_STEP(0x8647B) { lslW(4, D(0)); }
    VX_STEP(0x8647D) { moveaL(var(kTextFont), A(6)); }
    VX_STEP(0x8647F) { addaWImm(D(0).getWord(), A(6)); }
    VX_STEP(0x86481) { moveq(7, D(7)); }
    VX_STEP(0x86483) { moveB(eaPostIncB(A(6)).getByte(), eaIndirect(A(2))); }
    VX_STEP(0x86485) { moveB(eaPostIncB(A(6)).getByte(), eaDisp16(A(2), kPlaneBytes)); }
    VX_STEP(0x86487) { lea(eaDisp16(A(2), 40), A(2)); }
    VX_STEP(0x86489) { if (dbcc(kF, D(7))) VX_JUMP(0x86483); }
    // Eight rows of 40 have moved A2 on by 320, so going back 319 leaves it at the top of the next
    // cell, one byte to the right.
    VX_STEP(0x8648B) { lea(eaDisp16(A(2), -319), A(2)); }
    VX_STEP(0x8648D) { VX_JUMP(0x86455); }
    VX_STEP(0x8648F) { addqL(2, sp()); }
    VX_STEP(0x86491) { VX_RETURN; }
    VX_END;
}

// A line text of 8x8 one-plane glyphs: row byte, then per line a column byte and characters up
// to 0xff or 0xfe (next line, 10 rows down) or 0 (end). A space clears its cell.
void printSinglePlaneText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Unlike printPictureTwoPlaneText this printer calls no service, so the row byte is read
    // straight into the cleared D0.
    VX_STEP(0x864CC) { moveq(0, D(0)); }
    VX_STEP(0x864CF) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x864D1) { moveW(D(0).getWord(), pushW()); }
    // A 0 right after the row byte means no lines at all. It is tested but not read, so A0 is left
    // on it; after a normal end A0 is one past the 0.
    VX_STEP(0x864D3) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x864D5) { if (branchTaken(kEQ)) VX_JUMP(0x86541); }
    VX_STEP(0x864D7) { moveq(0, D(0)); }
    VX_STEP(0x864D9) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    // Row times 40 plus the column byte gives the cell: row 20, column 4 is 804 bytes into the
    // work picture. The stored row moves on even if the line turns out empty.
    VX_STEP(0x864DB) { moveWEa(eaIndirect(sp()), D(6)); }
    VX_STEP(0x864DD) { addWImm(10, eaIndirect(sp())); }
    VX_STEP(0x864DF) { muluW(40, D(6)); }
    VX_STEP(0x864E1) { moveaL(var(kPictureWorkScreen), A(2)); }
    VX_STEP(0x864E3) { addaWImm(D(6).getWord(), A(2)); }
    VX_STEP(0x864E5) { addaLImm(D(0).getLong(), A(2)); }
    VX_STEP(0x864E7) { moveq(0, D(0)); }
    VX_STEP(0x864E9) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x864EB) { if (branchTaken(kEQ)) VX_JUMP(0x86541); }
    VX_STEP(0x864ED) { cmpBImm(0xFF, D(0)); }
    VX_STEP(0x864EF) { if (branchTaken(kEQ)) VX_JUMP(0x864D7); }
    // 0xfe ends a line just as 0xff does and leaves the font alone; in printMaskedText the two
    // bytes choose different glyph sets.
    VX_STEP(0x864F1) { cmpBImm(0xFE, D(0)); }
    VX_STEP(0x864F3) { if (branchTaken(kEQ)) VX_JUMP(0x864D7); }
    VX_STEP(0x864F5) { cmpBImm(' ', D(0)); }
    VX_STEP(0x864F7) { if (branchTaken(kEQ)) VX_JUMP(0x86533); }
    // Five punctuation marks and the digits 1, 9 and 3 have glyphs after the letters. The other
    // digits have no remap and would index ahead of the font, so the text must not use them.
    VX_STEP(0x864F9) { cmpBImm('&', D(0)); }
    VX_STEP(0x864FB) { if (branchTaken(kNE)) VX_JUMP(0x864FF); }
    VX_STEP(0x864FD) { moveBImm(0x5B, D(0)); }
    VX_STEP(0x864FF) { cmpBImm('(', D(0)); }
    VX_STEP(0x86501) { if (branchTaken(kNE)) VX_JUMP(0x86505); }
    VX_STEP(0x86503) { moveBImm(0x5C, D(0)); }
    VX_STEP(0x86505) { cmpBImm(')', D(0)); }
    VX_STEP(0x86507) { if (branchTaken(kNE)) VX_JUMP(0x8650B); }
    VX_STEP(0x86509) { moveBImm(0x5D, D(0)); }
    VX_STEP(0x8650B) { cmpBImm('-', D(0)); }
    VX_STEP(0x8650D) { if (branchTaken(kNE)) VX_JUMP(0x86511); }
    VX_STEP(0x8650F) { moveBImm(0x5E, D(0)); }
    VX_STEP(0x86511) { cmpBImm('.', D(0)); }
    VX_STEP(0x86513) { if (branchTaken(kNE)) VX_JUMP(0x86517); }
    VX_STEP(0x86515) { moveBImm(0x5F, D(0)); }
    VX_STEP(0x86517) { cmpBImm('1', D(0)); }
    VX_STEP(0x86519) { if (branchTaken(kNE)) VX_JUMP(0x8651D); }
    VX_STEP(0x8651B) { moveBImm(0x60, D(0)); }
    VX_STEP(0x8651D) { cmpBImm('9', D(0)); }
    VX_STEP(0x8651F) { if (branchTaken(kNE)) VX_JUMP(0x86523); }
    VX_STEP(0x86521) { moveBImm(0x61, D(0)); }
    VX_STEP(0x86523) { cmpBImm('3', D(0)); }
    VX_STEP(0x86525) { if (branchTaken(kNE)) VX_JUMP(0x86529); }
    VX_STEP(0x86527) { moveBImm(0x63, D(0)); }
    // With one plane a glyph is eight bytes: 'C' is at 2 * 8 = 16 and the digit 3, remapped to
    // 0x63, at 34 * 8 = 272.
    VX_STEP(0x86529) { subWImm(0x41, D(0)); }
    VX_STEP(0x8652B) { lslW(3, D(0)); }
    VX_STEP(0x8652D) { moveaL(var(kTextFont), A(6)); }
    VX_STEP(0x8652F) { addaWImm(D(0).getWord(), A(6)); }
    VX_STEP(0x86531) { VX_JUMP(0x86535); }
    // A space is drawn as a glyph of eight bytes from kDrawScratch. They must be zero, or the cell
    // would not come out blank.
    VX_STEP(0x86533) { lea(eaAbsLong(kDrawScratch), A(6)); }
    VX_STEP(0x86535) { moveq(7, D(7)); }
    VX_STEP(0x86537) { moveB(eaPostIncB(A(6)).getByte(), eaIndirect(A(2))); }
    VX_STEP(0x86539) { lea(eaDisp16(A(2), 40), A(2)); }
    VX_STEP(0x8653B) { if (dbcc(kF, D(7))) VX_JUMP(0x86537); }
    // The rows moved A2 by 320; stepping back 319 gives the next column at the top row.
    VX_STEP(0x8653D) { lea(eaDisp16(A(2), -319), A(2)); }
    VX_STEP(0x8653F) { VX_JUMP(0x864E7); }
    VX_STEP(0x86541) { addqL(2, sp()); }
    VX_STEP(0x86543) { VX_RETURN; }
    VX_END;
}

// Glyph pages of 16x16 two-plane lines for the two-plane text display: at each line start a page
// control byte (0xf9-0xfe) or the column of a line; lines are 22 rows apart plus the gaps, the
// page scrolls are those of the text display. Three counter words ride on the stack: the row of
// the next line (top), the line count and the gap rows.
void printTextPage(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The caller's A6 is restored after the service but later overwritten with font addresses, so
    // introShowTextPage saves its script pointer around this routine.
    VX_STEP(0x86590) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x86593) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x86595) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcTextPageSubtitle))); }
    VX_STEP(0x86597) { movemLPostinc(sp(), only(A(6))); }
    // The order on the stack is fixed by the offsets used below: sp + 0 is the next row, sp + 2
    // the line count and sp + 4 the gap rows. A further push would shift all three.
    VX_STEP(0x86599) { clrW(pushW()); }
    VX_STEP(0x8659B) { clrW(pushW()); }
    VX_STEP(0x8659D) { clrW(pushW()); }
    // D6 is cleared in full because a byte that proves to be a column is later added to an address
    // as a longword.
    VX_STEP(0x8659F) { moveq(0, D(6)); }
    VX_STEP(0x865A1) { moveB(eaPostIncB(A(0)).getByte(), D(6)); }
    VX_STEP(0x865A3) { cmpBImm(0xFE, D(6)); }
    VX_STEP(0x865A5) { if (branchTaken(kNE)) VX_JUMP(0x865B9); }
    // Line count and gap rows together give the height of the page. Two lines and one 16-row gap
    // make 2 * 22 + 16 = 60, which is also the value of the next-row word.
    VX_STEP(0x865A7) { moveWEa(eaDisp16(sp(), 2), D(0)); }
    VX_STEP(0x865A9) { moveWEa(eaDisp16(sp(), 4), D(2)); }
    VX_STEP(0x865AB) { VX_CALL(entry::kScrollTextPageOut); }
    // After a page scroll a 0 ends the text; anything else starts a new page with all three
    // counters at zero. A0 must survive the scroll routine, since it is used here directly.
    VX_STEP(0x865AD) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x865AF) { if (branchTaken(kEQ)) VX_JUMP(0x8664F); }
    VX_STEP(0x865B1) { clrW(eaIndirect(sp())); }
    VX_STEP(0x865B3) { clrW(eaDisp16(sp(), 2)); }
    VX_STEP(0x865B5) { clrW(eaDisp16(sp(), 4)); }
    VX_STEP(0x865B7) { VX_JUMP(0x8659F); }
    VX_STEP(0x865B9) { cmpBImm(0xFD, D(6)); }
    VX_STEP(0x865BB) { if (branchTaken(kNE)) VX_JUMP(0x865C5); }
    // 0xfd opens an inset of small text. printTwoPlaneText reads on from A0 through its own
    // closing 0 and keeps its row in its own stack word, so the counters here are unchanged. The
    // inset needs at least one line, as an empty one leaves A0 on the 0, which would be taken for
    // column 0. kTextFont stays on the small set afterwards.
    VX_STEP(0x865BD) { lea(farVar(kTextFontFile), A(6)); }
    VX_STEP(0x865BF) { moveL(A(6).getLong(), var(kTextFont)); }
    VX_STEP(0x865C1) { VX_CALL(entry::kPrintTwoPlaneText); }
    VX_STEP(0x865C3) { VX_JUMP(0x8659F); }
    VX_STEP(0x865C5) { cmpBImm(0xFC, D(6)); }
    VX_STEP(0x865C7) { if (branchTaken(kNE)) VX_JUMP(0x865D1); }
    // 0xfc scrolls the page out with -1 and 0 in place of the counters, then ends the text
    // whatever byte follows.
    VX_STEP(0x865C9) { moveq(-1, D(0)); }
    VX_STEP(0x865CB) { moveq(0, D(2)); }
    VX_STEP(0x865CD) { VX_CALL(entry::kScrollTextPageOut); }
    VX_STEP(0x865CF) { VX_JUMP(0x8664F); }
    VX_STEP(0x865D1) { cmpBImm(0xFB, D(6)); }
    VX_STEP(0x865D3) { if (branchTaken(kNE)) VX_JUMP(0x865E1); }
    // 0xfb carries two argument bytes. The first only moves A0 along, since D0 is overwritten with
    // -1 straight away; the second reaches the scroll routine in the low byte of D1.
    VX_STEP(0x865D5) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x865D7) { moveB(eaPostIncB(A(0)).getByte(), D(1)); }
    VX_STEP(0x865D9) { moveq(-1, D(0)); }
    VX_STEP(0x865DB) { moveq(0, D(2)); }
    VX_STEP(0x865DD) { VX_CALL(entry::kScrollTextPageUp); }
    VX_STEP(0x865DF) { VX_JUMP(0x865AD); }
    VX_STEP(0x865E1) { cmpBImm(0xFA, D(6)); }
    VX_STEP(0x865E3) { if (branchTaken(kNE)) VX_JUMP(0x865EB); }
    // A gap is added to the next row and to the gap total alike. Changing only one would make the
    // height handed to the page scroll differ from what was drawn.
    VX_STEP(0x865E5) { addWImm(16, eaIndirect(sp())); }
    VX_STEP(0x865E7) { addWImm(16, eaDisp16(sp(), 4)); }
    VX_STEP(0x865E9) { VX_JUMP(0x8659F); }
    VX_STEP(0x865EB) { cmpBImm(0xF9, D(6)); }
    VX_STEP(0x865ED) { if (branchTaken(kNE)) VX_JUMP(0x865F5); }
    VX_STEP(0x865EF) { addqW(6, eaIndirect(sp())); }
    VX_STEP(0x865F1) { addqW(6, eaDisp16(sp(), 4)); }
    VX_STEP(0x865F3) { VX_JUMP(0x8659F); }
    // Any other byte is the column of a real line and counts towards the page. This includes 0, so
    // a 0 at a line start does not end the text; it does so only inside a line or after a page
    // scroll.
    VX_STEP(0x865F5) { addqW(1, eaDisp16(sp(), 2)); }
    VX_STEP(0x865F7) { moveq(0, D(7)); }
    // Row 44, column 3 gives 44 * 40 + 3 = 1763. Both sums are longword additions, so the offset
    // is not held to the signed 16-bit range.
    VX_STEP(0x865F9) { moveWEa(eaIndirect(sp()), D(7)); }
    VX_STEP(0x865FB) { addWImm(22, eaIndirect(sp())); }
    VX_STEP(0x865FD) { muluW(40, D(7)); }
    VX_STEP(0x865FF) { moveaL(var(kPictureWorkScreen), A(2)); }
    VX_STEP(0x86601) { addaLImm(D(7).getLong(), A(2)); }
    VX_STEP(0x86603) { addaLImm(D(6).getLong(), A(2)); }
    VX_STEP(0x86605) { moveaL(A(2), A(4)); }
    // The second plane has its own pointer because 40000 does not fit the signed 16-bit
    // displacement of the addressing mode, which ends at 32767.
    VX_STEP(0x86607) { addaLImm(kTextPlaneDistance, A(4)); }
    VX_STEP(0x86609) { moveq(0, D(0)); }
    VX_STEP(0x8660B) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    // A 0 inside a line leaves at once without scrolling the page, so the text stays as drawn.
    VX_STEP(0x8660D) { if (branchTaken(kEQ)) VX_JUMP(0x8664F); }
    VX_STEP(0x8660F) { cmpBImm(0xFF, D(0)); }
    VX_STEP(0x86611) { if (branchTaken(kEQ)) VX_JUMP(0x8659F); }
    VX_STEP(0x86613) { cmpBImm(0xFE, D(0)); }
    VX_STEP(0x86615) { if (branchTaken(kEQ)) VX_JUMP(0x8659F); }
    VX_STEP(0x86617) { cmpBImm(' ', D(0)); }
    VX_STEP(0x86619) { if (branchTaken(kEQ)) VX_JUMP(0x86631); }
    VX_STEP(0x8661B) { cmpBImm('&', D(0)); }
    VX_STEP(0x8661D) { if (branchTaken(kNE)) VX_JUMP(0x86621); }
    VX_STEP(0x8661F) { moveBImm(0x5B, D(0)); }
    VX_STEP(0x86621) { cmpBImm('.', D(0)); }
    VX_STEP(0x86623) { if (branchTaken(kNE)) VX_JUMP(0x86627); }
    VX_STEP(0x86625) { moveBImm(0x5C, D(0)); }
    // A 16x16 glyph in two planes is 16 * 2 * 2 = 64 bytes, so 'C' is at 128 and the remapped full
    // stop at 27 * 64 = 1728.
    VX_STEP(0x86627) { subWImm(0x41, D(0)); }
    VX_STEP(0x86629) { muluW(64, D(0)); }
    VX_STEP(0x8662B) { moveaL(var(kTextFont), A(6)); }
    VX_STEP(0x8662D) { addaLImm(D(0).getLong(), A(6)); }
    VX_STEP(0x8662F) { VX_JUMP(0x86633); }
    // A space copies 64 bytes from kDrawScratch, all of which must be zero to blank the cell in
    // both planes.
    VX_STEP(0x86631) { lea(eaAbsLong(kDrawScratch), A(6)); }
    // D6 no longer holds the column by now and keeps the top of the cell while A2 and A4 move down
    // the rows.
    VX_STEP(0x86633) { moveL(A(2).getLong(), D(6)); }
    VX_STEP(0x86635) { moveq(15, D(7)); }
    // Each glyph row is four bytes: left and right half of plane 0, then left and right half of
    // plane 1.
    VX_STEP(0x86637) { moveB(eaPostIncB(A(6)).getByte(), eaIndirect(A(2))); }
    VX_STEP(0x86639) { moveB(eaPostIncB(A(6)).getByte(), eaDisp16(A(2), 1)); }
    VX_STEP(0x8663B) { moveB(eaPostIncB(A(6)).getByte(), eaIndirect(A(4))); }
    VX_STEP(0x8663D) { moveB(eaPostIncB(A(6)).getByte(), eaDisp16(A(4), 1)); }
    VX_STEP(0x8663F) { lea(eaDisp16(A(2), 40), A(2)); }
    VX_STEP(0x86641) { lea(eaDisp16(A(4), 40), A(4)); }
    VX_STEP(0x86643) { if (dbcc(kF, D(7))) VX_JUMP(0x86637); }
    VX_STEP(0x86645) { moveaL(D(6), A(2)); }
    // A cell is two bytes wide. A4 is derived from A2 again, which keeps the two plane pointers at
    // their fixed distance.
    VX_STEP(0x86647) { addqL(2, A(2)); }
    VX_STEP(0x86649) { moveaL(A(2), A(4)); }
    VX_STEP(0x8664B) { addaLImm(kTextPlaneDistance, A(4)); }
    VX_STEP(0x8664D) { VX_JUMP(0x86609); }
    // Drops the three counter words; every way out has to pass here.
    VX_STEP(0x8664F) { addqL(6, sp()); }
    VX_STEP(0x86651) { VX_RETURN; }
    VX_END;
}

// A line text of 8x8 five-plane glyphs drawn through their masks (a glyph's colour-0 pixels leave
// the picture showing). 0xff and 0xfe switch the glyph set for the next line; '%' erases a cell
// of 10 rows in all five planes; a space leaves the picture as it is.
void printMaskedText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The first line uses whatever kTextFont holds on entry, since the glyph set is switched only
    // by the line-end bytes.
    VX_STEP(0x868AC) { moveq(0, D(0)); }
    VX_STEP(0x868AF) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x868B1) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x868B3) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x868B5) { if (branchTaken(kEQ)) VX_JUMP(0x86965); }
    VX_STEP(0x868B7) { moveq(0, D(0)); }
    VX_STEP(0x868B9) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    // The row comes from the stack for each line because D6 is reused below to hold the cell
    // address. Row 30, column 2 is at 30 * 40 + 2 = 1202.
    VX_STEP(0x868BB) { moveWEa(eaIndirect(sp()), D(6)); }
    VX_STEP(0x868BD) { addWImm(10, eaIndirect(sp())); }
    VX_STEP(0x868BF) { muluW(40, D(6)); }
    VX_STEP(0x868C1) { moveaL(var(kPictureWorkScreen), A(2)); }
    VX_STEP(0x868C3) { addaWImm(D(6).getWord(), A(2)); }
    VX_STEP(0x868C5) { addaLImm(D(0).getLong(), A(2)); }
    VX_STEP(0x868C7) { moveq(0, D(0)); }
    VX_STEP(0x868C9) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x868CB) { if (branchTaken(kEQ)) VX_JUMP(0x86965); }
    VX_STEP(0x868CD) { cmpBImm(0xFF, D(0)); }
    VX_STEP(0x868CF) { if (branchTaken(kNE)) VX_JUMP(0x868D7); }
    // The glyph set is changed in kTextFont itself, so it lasts past the end of this text and is
    // what the next printer finds unless its caller sets another.
    VX_STEP(0x868D1) { lea(farVar(kTextFontFile + kFontSetMasked), A(6)); }
    VX_STEP(0x868D3) { moveL(A(6).getLong(), var(kTextFont)); }
    VX_STEP(0x868D5) { VX_JUMP(0x868B7); }
    VX_STEP(0x868D7) { cmpBImm(0xFE, D(0)); }
    VX_STEP(0x868D9) { if (branchTaken(kNE)) VX_JUMP(0x868E1); }
    VX_STEP(0x868DB) { lea(farVar(kTextFontFile + kFontSetLoading), A(6)); }
    VX_STEP(0x868DD) { moveL(A(6).getLong(), var(kTextFont)); }
    VX_STEP(0x868DF) { VX_JUMP(0x868B7); }
    VX_STEP(0x868E1) { cmpBImm('%', D(0)); }
    VX_STEP(0x868E3) { if (branchTaken(kNE)) VX_JUMP(0x868ED); }
    // The flag turns the mask's meaning round. The zero glyph gives a mask of 0; left uninverted,
    // it clears the picture bits in every plane, whereas for a space it is inverted to 0xFF and
    // keeps them.
    VX_STEP(0x868E5) { moveBImm(0xFF, eaAbsLong(kMaskedTextEraseFlag)); }
    VX_STEP(0x868E7) { lea(eaAbsLong(kDrawScratch), A(6)); }
    // Ten rows equal the line distance, so '%' cells in the same column of successive lines leave
    // no strip between them. They read 10 * 5 = 50 bytes of kDrawScratch, which must be zero.
    VX_STEP(0x868E9) { moveq(9, D(7)); }
    VX_STEP(0x868EB) { VX_JUMP(0x86921); }
    // Cleared for every character other than '%', so an erase does not carry over to the glyph
    // after it.
    VX_STEP(0x868ED) { clrB(eaAbsLong(kMaskedTextEraseFlag)); }
    VX_STEP(0x868EF) { cmpBImm(' ', D(0)); }
    VX_STEP(0x868F1) { if (branchTaken(kEQ)) VX_JUMP(0x8691D); }
    VX_STEP(0x868F3) { cmpBImm('&', D(0)); }
    VX_STEP(0x868F5) { if (branchTaken(kNE)) VX_JUMP(0x868F9); }
    VX_STEP(0x868F7) { moveBImm(0x5B, D(0)); }
    VX_STEP(0x868F9) { cmpBImm('(', D(0)); }
    VX_STEP(0x868FB) { if (branchTaken(kNE)) VX_JUMP(0x868FF); }
    VX_STEP(0x868FD) { moveBImm(0x5C, D(0)); }
    VX_STEP(0x868FF) { cmpBImm(')', D(0)); }
    VX_STEP(0x86901) { if (branchTaken(kNE)) VX_JUMP(0x86905); }
    VX_STEP(0x86903) { moveBImm(0x5D, D(0)); }
    VX_STEP(0x86905) { cmpBImm('-', D(0)); }
    VX_STEP(0x86907) { if (branchTaken(kNE)) VX_JUMP(0x8690B); }
    VX_STEP(0x86909) { moveBImm(0x5E, D(0)); }
    VX_STEP(0x8690B) { cmpBImm('.', D(0)); }
    VX_STEP(0x8690D) { if (branchTaken(kNE)) VX_JUMP(0x86911); }
    VX_STEP(0x8690F) { moveBImm(0x5F, D(0)); }
    VX_STEP(0x86911) { subWImm(0x41, D(0)); }
    // Five planes by eight rows make 40 bytes per glyph: 'C' is at 2 * 40 = 80.
    VX_STEP(0x86913) { muluW(40, D(0)); }
    VX_STEP(0x86915) { moveaL(var(kTextFont), A(6)); }
    VX_STEP(0x86917) { addaWImm(D(0).getWord(), A(6)); }
    VX_STEP(0x86919) { moveq(7, D(7)); }
    VX_STEP(0x8691B) { VX_JUMP(0x86921); }
    // The zero glyph with the flag clear changes no pixel, so a space costs a full drawing pass
    // but leaves the picture intact.
    VX_STEP(0x8691D) { lea(eaAbsLong(kDrawScratch), A(6)); }
    VX_STEP(0x8691F) { moveq(7, D(7)); }
    // The start of the cell is kept because the row count varies between 8 and 10; a fixed step
    // back such as the other line printers use would suit only one of them.
    VX_STEP(0x86921) { moveL(A(2).getLong(), D(6)); }
    // The five plane bytes of a row are combined, giving a 1 wherever the pixel's colour is not 0.
    // A6 stays put meanwhile, as the same bytes are read again below.
    VX_STEP(0x86923) { moveB(eaIndirect(A(6)).getByte(), D(1)); }
    VX_STEP(0x86925) { orB(eaDisp16(A(6), 1).getByte(), D(1)); }
    VX_STEP(0x86927) { orB(eaDisp16(A(6), 2).getByte(), D(1)); }
    VX_STEP(0x86929) { orB(eaDisp16(A(6), 3).getByte(), D(1)); }
    VX_STEP(0x8692B) { orB(eaDisp16(A(6), 4).getByte(), D(1)); }
    VX_STEP(0x8692D) { tstB(eaAbsLong(kMaskedTextEraseFlag)); }
    VX_STEP(0x8692F) { if (branchTaken(kNE)) VX_JUMP(0x86933); }
    // Inverted, the mask keeps the picture where the glyph is empty. With a combined byte of 0x18
    // the mask is 0xE7: a plane holding 0xFF becomes 0xE7 plus the glyph's own bits for that
    // plane.
    VX_STEP(0x86931) { notB(D(1)); }
    // For each plane the picture byte is masked and the glyph byte added, and A6 moves on one. The
    // plane order must match the glyph's byte order; after five planes A6 is at the next row.
    VX_STEP(0x86933) { moveB(eaIndirect(A(2)).getByte(), D(2)); }
    VX_STEP(0x86935) { andB(D(1).getByte(), D(2)); }
    VX_STEP(0x86937) { orB(eaPostIncB(A(6)).getByte(), D(2)); }
    VX_STEP(0x86939) { moveB(D(2).getByte(), eaIndirect(A(2))); }
    VX_STEP(0x8693B) { moveB(eaDisp16(A(2), kPlaneBytes).getByte(), D(2)); }
    VX_STEP(0x8693D) { andB(D(1).getByte(), D(2)); }
    VX_STEP(0x8693F) { orB(eaPostIncB(A(6)).getByte(), D(2)); }
    VX_STEP(0x86941) { moveB(D(2).getByte(), eaDisp16(A(2), kPlaneBytes)); }
    VX_STEP(0x86943) { moveB(eaDisp16(A(2), 2 * kPlaneBytes).getByte(), D(2)); }
    VX_STEP(0x86945) { andB(D(1).getByte(), D(2)); }
    VX_STEP(0x86947) { orB(eaPostIncB(A(6)).getByte(), D(2)); }
    VX_STEP(0x86949) { moveB(D(2).getByte(), eaDisp16(A(2), 2 * kPlaneBytes)); }
    VX_STEP(0x8694B) { moveB(eaDisp16(A(2), 3 * kPlaneBytes).getByte(), D(2)); }
    VX_STEP(0x8694D) { andB(D(1).getByte(), D(2)); }
    VX_STEP(0x8694F) { orB(eaPostIncB(A(6)).getByte(), D(2)); }
    VX_STEP(0x86951) { moveB(D(2).getByte(), eaDisp16(A(2), 3 * kPlaneBytes)); }
    // The last plane is 4 * 8000 = 32000 bytes away, still within a signed 16-bit displacement, so
    // one pointer serves all five.
    VX_STEP(0x86953) { moveB(eaDisp16(A(2), 4 * kPlaneBytes).getByte(), D(2)); }
    VX_STEP(0x86955) { andB(D(1).getByte(), D(2)); }
    VX_STEP(0x86957) { orB(eaPostIncB(A(6)).getByte(), D(2)); }
    VX_STEP(0x86959) { moveB(D(2).getByte(), eaDisp16(A(2), 4 * kPlaneBytes)); }
    VX_STEP(0x8695B) { lea(eaDisp16(A(2), 40), A(2)); }
    VX_STEP(0x8695D) { if (dbcc(kF, D(7))) VX_JUMP(0x86923); }
    VX_STEP(0x8695F) { moveaL(D(6), A(2)); }
    VX_STEP(0x86961) { addqL(1, A(2)); }
    VX_STEP(0x86963) { VX_JUMP(0x868C7); }
    VX_STEP(0x86965) { addqL(2, sp()); }
    VX_STEP(0x86967) { VX_RETURN; }
    VX_END;
}

// A line text of 8x8 two-plane glyphs for the two-plane text display (plane 1 40000 bytes
// below), as printSinglePlaneText otherwise.
void printTwoPlaneText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // printTextPage also calls this for its insets and goes on reading at A0 afterwards, so the
    // end position of A0 matters: one past the closing 0.
    VX_STEP(0x869DA) { moveq(0, D(0)); }
    VX_STEP(0x869DD) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x869DF) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x869E1) { tstB(eaIndirect(A(0))); }
    VX_STEP(0x869E3) { if (branchTaken(kEQ)) VX_JUMP(0x86A57); }
    VX_STEP(0x869E5) { moveq(0, D(0)); }
    VX_STEP(0x869E7) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    // Rows and columns work as in the other line printers: row 100, column 8 is at 100 * 40 + 8 =
    // 4008 in the first plane.
    VX_STEP(0x869E9) { moveWEa(eaIndirect(sp()), D(6)); }
    VX_STEP(0x869EB) { addWImm(10, eaIndirect(sp())); }
    VX_STEP(0x869ED) { muluW(40, D(6)); }
    VX_STEP(0x869EF) { moveaL(var(kPictureWorkScreen), A(2)); }
    VX_STEP(0x869F1) { addaWImm(D(6).getWord(), A(2)); }
    VX_STEP(0x869F3) { addaLImm(D(0).getLong(), A(2)); }
    VX_STEP(0x869F5) { moveq(0, D(0)); }
    VX_STEP(0x869F7) { moveB(eaPostIncB(A(0)).getByte(), D(0)); }
    VX_STEP(0x869F9) { if (branchTaken(kEQ)) VX_JUMP(0x86A57); }
    VX_STEP(0x869FB) { cmpBImm(0xFF, D(0)); }
    // Either byte ends the line, and the next byte is then always taken as a column, so the
    // closing 0 must come directly after the last character.
    VX_STEP(0x869FD) { if (branchTaken(kEQ)) VX_JUMP(0x869E5); }
    VX_STEP(0x869FF) { cmpBImm(0xFE, D(0)); }
    VX_STEP(0x86A01) { if (branchTaken(kEQ)) VX_JUMP(0x869E5); }
    VX_STEP(0x86A03) { cmpBImm(' ', D(0)); }
    VX_STEP(0x86A05) { if (branchTaken(kEQ)) VX_JUMP(0x86A41); }
    // The remaps are those of printSinglePlaneText, so a text can hold the same marks in both
    // printers; only the size of a glyph differs.
    VX_STEP(0x86A07) { cmpBImm('&', D(0)); }
    VX_STEP(0x86A09) { if (branchTaken(kNE)) VX_JUMP(0x86A0D); }
    VX_STEP(0x86A0B) { moveBImm(0x5B, D(0)); }
    VX_STEP(0x86A0D) { cmpBImm('(', D(0)); }
    VX_STEP(0x86A0F) { if (branchTaken(kNE)) VX_JUMP(0x86A13); }
    VX_STEP(0x86A11) { moveBImm(0x5C, D(0)); }
    VX_STEP(0x86A13) { cmpBImm(')', D(0)); }
    VX_STEP(0x86A15) { if (branchTaken(kNE)) VX_JUMP(0x86A19); }
    VX_STEP(0x86A17) { moveBImm(0x5D, D(0)); }
    VX_STEP(0x86A19) { cmpBImm('-', D(0)); }
    VX_STEP(0x86A1B) { if (branchTaken(kNE)) VX_JUMP(0x86A1F); }
    VX_STEP(0x86A1D) { moveBImm(0x5E, D(0)); }
    VX_STEP(0x86A1F) { cmpBImm('.', D(0)); }
    VX_STEP(0x86A21) { if (branchTaken(kNE)) VX_JUMP(0x86A25); }
    VX_STEP(0x86A23) { moveBImm(0x5F, D(0)); }
    VX_STEP(0x86A25) { cmpBImm('1', D(0)); }
    VX_STEP(0x86A27) { if (branchTaken(kNE)) VX_JUMP(0x86A2B); }
    VX_STEP(0x86A29) { moveBImm(0x60, D(0)); }
    VX_STEP(0x86A2B) { cmpBImm('9', D(0)); }
    VX_STEP(0x86A2D) { if (branchTaken(kNE)) VX_JUMP(0x86A31); }
    VX_STEP(0x86A2F) { moveBImm(0x61, D(0)); }
    VX_STEP(0x86A31) { cmpBImm('3', D(0)); }
    VX_STEP(0x86A33) { if (branchTaken(kNE)) VX_JUMP(0x86A37); }
    VX_STEP(0x86A35) { moveBImm(0x63, D(0)); }
    VX_STEP(0x86A37) { subWImm(0x41, D(0)); }
    // Two planes double the glyph to 16 bytes: the digit 1, remapped to 0x60, is at 31 * 16 = 496.
    VX_STEP(0x86A39) { lslW(4, D(0)); }
    VX_STEP(0x86A3B) { moveaL(var(kTextFont), A(6)); }
    VX_STEP(0x86A3D) { addaWImm(D(0).getWord(), A(6)); }
    VX_STEP(0x86A3F) { VX_JUMP(0x86A43); }
    // Both planes of a space come from kDrawScratch, so its first 16 bytes must be zero.
    VX_STEP(0x86A41) { lea(eaAbsLong(kDrawScratch), A(6)); }
    // The second plane's pointer is set anew for each character, so only A2 has to be brought back
    // to the top of the cell afterwards.
    VX_STEP(0x86A43) { moveaL(A(2), A(4)); }
    VX_STEP(0x86A45) { addaLImm(kTextPlaneDistance, A(4)); }
    VX_STEP(0x86A47) { moveq(7, D(7)); }
    VX_STEP(0x86A49) { moveB(eaPostIncB(A(6)).getByte(), eaIndirect(A(2))); }
    VX_STEP(0x86A4B) { moveB(eaPostIncB(A(6)).getByte(), eaIndirect(A(4))); }
    VX_STEP(0x86A4D) { lea(eaDisp16(A(2), 40), A(2)); }
    VX_STEP(0x86A4F) { lea(eaDisp16(A(4), 40), A(4)); }
    VX_STEP(0x86A51) { if (dbcc(kF, D(7))) VX_JUMP(0x86A49); }
    VX_STEP(0x86A53) { lea(eaDisp16(A(2), -319), A(2)); }
    VX_STEP(0x86A55) { VX_JUMP(0x869F5); }
    // Removes the row word on both the empty and the normal way out, so that the return address is
    // on top again.
    VX_STEP(0x86A57) { addqL(2, sp()); }
    VX_STEP(0x86A59) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sequences
