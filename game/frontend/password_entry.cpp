// The password entry grid: a cursor over four rows of nine character cells, moved with the
// joystick or put on a cell by typing that cell's key, and a line of up to twelve typed
// characters. The end cell hands the text to the decoder, whose verdict is returned as it stands;
// ESC, and the end cell with nothing typed, leave for the title.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/frontend/frontend.h"
#include "game/frontend/frontend_ops.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::frontend {

using namespace Sim68k;

namespace {
constexpr uint16_t kTextFull = kPasswordLength;
constexpr uint8_t kLastRow = 3;
constexpr uint8_t kLastColumn = 8;
constexpr uint16_t kDeadCellOffset = 3 * kGridRowBytes + 6;  // row 3, column 6: never acts
constexpr uint16_t kEndCellOffset = 3 * kGridRowBytes + 8;   // the only end cell that acts
constexpr uint16_t kCursorOrigin = 44;
constexpr uint16_t kCursorPitch = 24;
}  // namespace

void runPasswordEntry(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8B416) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8B419) { VX_CALL(entry::kLoadFrontEndFont); }
    VX_STEP(0x8B41B) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    VX_STEP(0x8B41D) { moveLEa(var(kFileLoadBuffer), D(0)); }
    VX_STEP(0x8B41F) { addLImm(kFontCopyOffset, D(0)); }
    VX_STEP(0x8B421) { moveL(D(0).getLong(), var(kTextFont)); }
    // A complete text left from before is offered again with the cursor on the end cell, unless
    // it is the running game's own password; anything else starts empty.
    VX_STEP(0x8B423) { tstB(var(kPasswordTextValid)); }
    VX_STEP(0x8B425) { if (branchTaken(kNE)) VX_JUMP(0x8B433); }
    VX_STEP(0x8B427) { cmpBImm(kUntypedCode, eaAbsLong(kPasswordText + kPasswordLength - 1)); }
    VX_STEP(0x8B429) { if (branchTaken(kEQ)) VX_JUMP(0x8B433); }
    VX_STEP(0x8B42B) { moveWImm(kTextFull, var(kMenuCursor)); }
    VX_STEP(0x8B42D) { moveBImm(kLastRow, var(kPasswordCursorRow)); }
    VX_STEP(0x8B42F) { moveBImm(kLastColumn, var(kPasswordCursorColumn)); }
    VX_STEP(0x8B431) { VX_JUMP(0x8B43F); }
    VX_STEP(0x8B433) { lea(eaAbsLong(kPasswordText), A(0)); }
    VX_STEP(0x8B435) { moveq(kPasswordLength - 1, D(7)); }
    VX_STEP(0x8B437) { moveBImm(kUntypedCode, eaPostIncB(A(0))); }
    VX_STEP(0x8B439) { if (dbcc(kF, D(7))) VX_JUMP(0x8B437); }
    VX_STEP(0x8B43B) { clrW(var(kMenuCursor)); }
    VX_STEP(0x8B43D) { clrW(var(kMenuChoice)); }  // row 0, column 0
    VX_STEP(0x8B43F) { clrW(var(kCameraX)); }
    VX_STEP(0x8B441) { clrW(var(kCameraY)); }
    VX_STEP(0x8B443) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8B445) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8B447) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8B449) { moveWImm(11, D(0)); }
    VX_STEP(0x8B44B) { clrB(var(kFadeRate)); }
    VX_STEP(0x8B44D) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x8B44F) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8B451) { VX_CALL(entry::kStartFadeIn); }

    // The whole page, then the cursor on its cell; every press counts once.
    VX_STEP(0x8B453) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8B455) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8B457) { moveaLImm(kPasswordHeadingList, A(0)); }
    VX_STEP(0x8B459) { VX_CALL(entry::kPrintTextList); }
    VX_STEP(0x8B45B) { moveaLImm(kPasswordGridList, A(0)); }
    VX_STEP(0x8B45D) { VX_CALL(entry::kPrintTextListMediumWide); }
    VX_STEP(0x8B45F) { moveaLImm(kPasswordTextList, A(0)); }
    VX_STEP(0x8B461) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8B463) { moveq(0, D(6)); }
    VX_STEP(0x8B465) { moveq(0, D(7)); }
    VX_STEP(0x8B467) { moveBEa(var(kPasswordCursorColumn), D(6)); }
    VX_STEP(0x8B469) { muluW(kCursorPitch, D(6)); }
    VX_STEP(0x8B46B) { addWImm(kCursorOrigin, D(6)); }
    VX_STEP(0x8B46D) { moveBEa(var(kPasswordCursorRow), D(7)); }
    VX_STEP(0x8B46F) { muluW(kCursorPitch, D(7)); }
    VX_STEP(0x8B471) { addWImm(kCursorOrigin, D(7)); }
    VX_STEP(0x8B473) { VX_CALL(entry::kDrawCursorGlyph); }
    VX_STEP(0x8B475) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8B477) { VX_CALL(entry::kWaitInputReleased); }

    // Polled without frame waits until an input acts. A key puts the cursor on its cell and
    // selects it at once; a key in no cell leaves the joystick to decide in the same pass.
    VX_STEP(0x8B479) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8B47B) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8B47D) { moveBEa(var(kKeyChar), D(1)); }
    VX_STEP(0x8B47F) { if (branchTaken(kEQ)) VX_JUMP(0x8B49B); }
    VX_STEP(0x8B481) { lea(eaAbsLong(kPasswordKeyTable), A(0)); }
    VX_STEP(0x8B483) { moveq(0, D(0)); }
    VX_STEP(0x8B485) { moveq(kGridCells - 1, D(7)); }
    VX_STEP(0x8B487) { cmpBEa(eaPostIncB(A(0)), D(1)); }
    VX_STEP(0x8B489) { if (branchTaken(kEQ)) VX_JUMP(0x8B491); }
    VX_STEP(0x8B48B) { addqW(1, D(0)); }
    VX_STEP(0x8B48D) { if (dbcc(kF, D(7))) VX_JUMP(0x8B487); }
    VX_STEP(0x8B48F) { VX_JUMP(0x8B49B); }
    VX_STEP(0x8B491) { divuW(kGridColumns, D(0)); }
    VX_STEP(0x8B493) { moveB(D(0).getByte(), var(kPasswordCursorRow)); }
    VX_STEP(0x8B495) { swap(D(0)); }
    VX_STEP(0x8B497) { moveB(D(0).getByte(), var(kPasswordCursorColumn)); }
    VX_STEP(0x8B499) { VX_JUMP(0x8B4DB); }
    // The first direction set wins; fire counts only with no direction.
    VX_STEP(0x8B49B) { moveBEa(var(kMenuInput), D(0)); }
    VX_STEP(0x8B49D) { btstL(0, D(0)); }
    VX_STEP(0x8B49F) { if (branchTaken(kNE)) VX_JUMP(0x8B4B3); }
    VX_STEP(0x8B4A1) { btstL(1, D(0)); }
    VX_STEP(0x8B4A3) { if (branchTaken(kNE)) VX_JUMP(0x8B4BD); }
    VX_STEP(0x8B4A5) { btstL(2, D(0)); }
    VX_STEP(0x8B4A7) { if (branchTaken(kNE)) VX_JUMP(0x8B4C7); }
    VX_STEP(0x8B4A9) { btstL(3, D(0)); }
    VX_STEP(0x8B4AB) { if (branchTaken(kNE)) VX_JUMP(0x8B4D1); }
    VX_STEP(0x8B4AD) { btstL(7, D(0)); }
    VX_STEP(0x8B4AF) { if (branchTaken(kNE)) VX_JUMP(0x8B4DB); }
    VX_STEP(0x8B4B1) { VX_JUMP(0x8B479); }

    // The cursor wraps at every edge.
    VX_STEP(0x8B4B3) { subqB(1, var(kPasswordCursorRow)); }
    VX_STEP(0x8B4B5) { cmpBImm(kLastRow, var(kPasswordCursorRow)); }
    VX_STEP(0x8B4B7) { if (branchTaken(kLS)) VX_JUMP(0x8B453); }
    VX_STEP(0x8B4B9) { moveBImm(kLastRow, var(kPasswordCursorRow)); }
    VX_STEP(0x8B4BB) { VX_JUMP(0x8B453); }
    VX_STEP(0x8B4BD) { addqB(1, var(kPasswordCursorRow)); }
    VX_STEP(0x8B4BF) { cmpBImm(kLastRow, var(kPasswordCursorRow)); }
    VX_STEP(0x8B4C1) { if (branchTaken(kLS)) VX_JUMP(0x8B453); }
    VX_STEP(0x8B4C3) { clrB(var(kPasswordCursorRow)); }
    VX_STEP(0x8B4C5) { VX_JUMP(0x8B453); }
    VX_STEP(0x8B4C7) { subqB(1, var(kPasswordCursorColumn)); }
    VX_STEP(0x8B4C9) { cmpBImm(kLastColumn, var(kPasswordCursorColumn)); }
    VX_STEP(0x8B4CB) { if (branchTaken(kLS)) VX_JUMP(0x8B453); }
    VX_STEP(0x8B4CD) { moveBImm(kLastColumn, var(kPasswordCursorColumn)); }
    VX_STEP(0x8B4CF) { VX_JUMP(0x8B453); }
    VX_STEP(0x8B4D1) { addqB(1, var(kPasswordCursorColumn)); }
    VX_STEP(0x8B4D3) { cmpBImm(kLastColumn, var(kPasswordCursorColumn)); }
    VX_STEP(0x8B4D5) { if (branchTaken(kLS)) VX_JUMP(0x8B453); }
    VX_STEP(0x8B4D7) { clrB(var(kPasswordCursorColumn)); }
    VX_STEP(0x8B4D9) { VX_JUMP(0x8B453); }

    // The cell under the cursor: D0 = its offset in the grid list, D1 = its character.
    VX_STEP(0x8B4DB) { moveq(0, D(0)); }
    VX_STEP(0x8B4DD) { moveBEa(var(kPasswordCursorRow), D(0)); }
    VX_STEP(0x8B4DF) { muluW(kGridRowBytes, D(0)); }
    VX_STEP(0x8B4E1) { moveq(0, D(1)); }
    VX_STEP(0x8B4E3) { moveBEa(var(kPasswordCursorColumn), D(1)); }
    VX_STEP(0x8B4E5) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x8B4E7) { cmpWImm(kDeadCellOffset, D(0)); }
    VX_STEP(0x8B4E9) { if (branchTaken(kEQ)) VX_JUMP(0x8B453); }
    VX_STEP(0x8B4EB) { lea(eaAbsLong(kPasswordGridCells), A(0)); }
    VX_STEP(0x8B4ED) { moveBEa(eaIndexWord(A(0), 0, D(0).getWord()), D(1)); }
    VX_STEP(0x8B4EF) { cmpBImm(kEndCellCode, D(1)); }
    VX_STEP(0x8B4F1) { if (branchTaken(kNE)) VX_JUMP(0x8B4F9); }
    VX_STEP(0x8B4F3) { cmpWImm(kEndCellOffset, D(0)); }
    VX_STEP(0x8B4F5) { if (branchTaken(kEQ)) VX_JUMP(0x8B521); }
    VX_STEP(0x8B4F7) { VX_JUMP(0x8B453); }
    VX_STEP(0x8B4F9) { cmpBImm(kDeleteCellCode, D(1)); }
    VX_STEP(0x8B4FB) { if (branchTaken(kNE)) VX_JUMP(0x8B50B); }
    VX_STEP(0x8B4FD) { tstW(var(kMenuCursor)); }
    VX_STEP(0x8B4FF) { if (branchTaken(kEQ)) VX_JUMP(0x8B453); }
    VX_STEP(0x8B501) { subqW(1, var(kMenuCursor)); }
    VX_STEP(0x8B503) { moveWEa(var(kMenuCursor), D(0)); }
    VX_STEP(0x8B505) { lea(eaAbsLong(kPasswordText), A(0)); }
    VX_STEP(0x8B507) { moveBImm(kUntypedCode, eaIndexWord(A(0), 0, D(0).getWord())); }
    VX_STEP(0x8B509) { VX_JUMP(0x8B453); }
    // A character: stored while there is room; a full text sends the cursor to the end cell.
    VX_STEP(0x8B50B) { moveWEa(var(kMenuCursor), D(0)); }
    VX_STEP(0x8B50D) { cmpWImm(kTextFull, D(0)); }
    VX_STEP(0x8B50F) { if (branchTaken(kCC)) VX_JUMP(0x8B51B); }
    VX_STEP(0x8B511) { lea(eaAbsLong(kPasswordText), A(0)); }
    VX_STEP(0x8B513) { moveB(D(1).getByte(), eaIndexWord(A(0), 0, D(0).getWord())); }
    VX_STEP(0x8B515) { addqW(1, var(kMenuCursor)); }
    VX_STEP(0x8B517) { cmpWImm(kTextFull, var(kMenuCursor)); }
    VX_STEP(0x8B519) { if (branchTaken(kNE)) VX_JUMP(0x8B453); }
    VX_STEP(0x8B51B) { moveBImm(kLastRow, var(kPasswordCursorRow)); }
    VX_STEP(0x8B51D) { moveBImm(kLastColumn, var(kPasswordCursorColumn)); }
    VX_STEP(0x8B51F) { VX_JUMP(0x8B453); }

    // The end cell: nothing typed is a way back to the title; otherwise fade out and decode,
    // returning the decoder's D0 and flags.
    VX_STEP(0x8B521) { tstW(var(kMenuCursor)); }
    VX_STEP(0x8B523) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8B525) { moveq(kFireChannel, D(0)); }
    VX_STEP(0x8B527) { moveq(kFireEffect, D(1)); }
    VX_STEP(0x8B529) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x8B52B) { moveWImm(0xFFFF, var(kLevelTileSet)); }
    VX_STEP(0x8B52D) { clrB(var(kFadeRate)); }
    VX_STEP(0x8B52F) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8B531) { if (branchTaken(kNE)) VX_JUMP(0x8B535); }
    VX_STEP(0x8B533) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8B535) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8B537) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8B535); }
    VX_STEP(0x8B539) { clrB(var(kFadeRate)); }
    VX_STEP(0x8B53B) { VX_CALL(entry::kDecodePassword); }
    VX_STEP(0x8B53D) { VX_RETURN; }
    VX_END;
}

// D6/D7 = the cursor's position, whole longs, which the host also reads: on the end cell it
// speaks that cell's caption.
void drawCursorGlyph(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BBB2) { moveaL(var(kTextFont), A(2)); }
    VX_STEP(0x8BBB5) { moveq(kCursorGlyph, D(0)); }
    VX_STEP(0x8BBB7) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x8BBB9) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8BBBB) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcPasswordCursorMoved))); }
    VX_STEP(0x8BBBD) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x8BBBF) { VX_CALL(entry::kDrawGlyph32x32); }
    VX_STEP(0x8BBC1) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
