// The screens around the game's file loads: the loading screen, shown once after each fade-in
// (with the world and level titles while a level is being set up), and the load-retry screen,
// which waits and probes until the data can be read again. Both keep every register, since the
// file loader goes on with its own after them, and both draw straight into the shown buffer.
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
constexpr uint32_t kLoadRetryList = 0x8AC80;
constexpr uint32_t kLoadRetryListDisk2 = 0x8AC94;
constexpr uint32_t kLoadingCaptionList = 0x8AE0C;
constexpr uint32_t kLoadingMaskedText = 0x8AE18;
// Each titled showing overwrites one byte of this list and of the level list, at kDigitByte,
// before printing it, so both must lie in writable memory.
constexpr uint32_t kLoadingWorldList = 0x8AE22;
constexpr uint32_t kLoadingLevelList = 0x8AE2E;
// One character, compared as a whole byte: anything but '2' selects the first retry list.
constexpr uint32_t kRequestedDiskDigit = 0x92DB5;
constexpr uint8_t kSecondDisk = '2';
constexpr int32_t kTitleOffsets = 6;         // from [priceAndTitleDataPtr]
constexpr int32_t kWorldTitleOffsets = 32;   // behind the 16 level titles
constexpr uint32_t kDigitFontOffset = 6880;
constexpr int kSvcStartLoadingTimer = 26;
}  // namespace

// Draws once, then loops on wait and probe without redrawing, and leaves only after the picture
// has faded out again. The showing flag stays cleared through the set-up, so a call of
// showLoadingScreen from a routine used there returns at once.
void showLoadRetryScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8ABA8) { movemLPredec(allButSp(), sp()); }
    // The common set-up: font, picture display, the first screen buffer shown and black.
    VX_STEP(0x8ABAB) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8ABAD) { VX_CALL(entry::kLoadFrontEndFont); }
    VX_STEP(0x8ABAF) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    VX_STEP(0x8ABB1) { moveaL(var(kFileLoadBuffer), A(0)); }
    VX_STEP(0x8ABB3) { addaLImm(kFontCopyOffset, A(0)); }
    VX_STEP(0x8ABB5) { moveL(A(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8ABB7) { clrW(var(kCameraX)); }
    VX_STEP(0x8ABB9) { clrW(var(kCameraY)); }
    VX_STEP(0x8ABBB) { VX_CALL(entry::kSetPictureDisplay); }
    // D7 holds the first buffer's address through the flips and the fade-out, since it later
    // becomes the drawing target; the routines called in between must keep it.
    VX_STEP(0x8ABBD) { moveLEa(var(kScreenBuffers), D(7)); }
    VX_STEP(0x8ABBF) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8ABC1) { cmpLEa(var(kPictureScreen), D(7)); }
    VX_STEP(0x8ABC3) { if (branchTaken(kNE)) VX_JUMP(0x8ABBF); }
    VX_STEP(0x8ABC5) { clrB(var(kFadeRate)); }
    // bset reports the bit as it was before setting it: a screen already marked dark skips the
    // fade-out, any other is marked and faded.
    VX_STEP(0x8ABC7) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8ABC9) { if (branchTaken(kNE)) VX_JUMP(0x8ABCD); }
    VX_STEP(0x8ABCB) { VX_CALL(entry::kStartFadeOut); }
    // The caller's work screen waits on the stack while the print routines are pointed at the
    // shown buffer; everything up to the matching pop must leave the stack level.
    VX_STEP(0x8ABCD) { moveLEa(var(kPictureWorkScreen), pushL()); }
    VX_STEP(0x8ABCF) { moveL(D(7).getLong(), var(kPictureWorkScreen)); }
    VX_STEP(0x8ABD1) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8ABD3) { moveaLImm(kLoadRetryList, A(0)); }
    VX_STEP(0x8ABD5) { cmpBImm(kSecondDisk, eaAbsLong(kRequestedDiskDigit)); }
    VX_STEP(0x8ABD7) { if (branchTaken(kNE)) VX_JUMP(0x8ABDB); }
    VX_STEP(0x8ABD9) { moveaLImm(kLoadRetryListDisk2, A(0)); }
    VX_STEP(0x8ABDB) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8ABDD) { moveWImm(11, D(0)); }
    VX_STEP(0x8ABDF) { clrB(var(kFadeRate)); }
    // This routine does not clear the flag again, unlike showLoadingScreen, so the retry screen
    // leaves the loading screen allowed to appear.
    VX_STEP(0x8ABE1) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    // Clearing the mark also prepares the exit: the bset after the loop then finds it clear and
    // starts the fade-out.
    VX_STEP(0x8ABE3) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8ABE5) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x8ABE7) { moveLEa(popL(), var(kPictureWorkScreen)); }
    // Up to 201 frames or fire, then a probe load; again while the probe fails.
    VX_STEP(0x8ABE9) { clrB(var(kInputLatch)); }
    // The count is reloaded and the latch cleared on each round, so a press latched during a
    // failed probe does not cut the next wait short. waitFrame must keep D7.
    VX_STEP(0x8ABEB) { moveWImm(200, D(7)); }
    VX_STEP(0x8ABED) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8ABEF) { btstB(7, var(kInputLatch)); }
    VX_STEP(0x8ABF1) { if (branchTaken(kNE)) VX_JUMP(0x8ABF5); }
    VX_STEP(0x8ABF3) { if (dbcc(kF, D(7))) VX_JUMP(0x8ABED); }
    // The probe answers in the condition codes: not equal means failure, so nothing that changes
    // the flags may come between the call and the branch.
    VX_STEP(0x8ABF5) { VX_CALL(entry::kLoadRetryScreenPicture); }
    VX_STEP(0x8ABF7) { if (branchTaken(kNE)) VX_JUMP(0x8ABE9); }
    VX_STEP(0x8ABF9) { clrB(var(kFadeRate)); }
    VX_STEP(0x8ABFB) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8ABFD) { if (branchTaken(kNE)) VX_JUMP(0x8AC01); }
    VX_STEP(0x8ABFF) { VX_CALL(entry::kStartFadeOut); }
    // The loop itself changes nothing; the word has to be brought to zero from outside it. Without
    // the wait the caller would go on while the picture was still fading.
    VX_STEP(0x8AC01) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8AC03) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8AC01); }
    VX_STEP(0x8AC05) { clrB(var(kFadeRate)); }
    VX_STEP(0x8AC07) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x8AC09) { VX_RETURN; }
    VX_END;
}

// A cleared flag makes the call do nothing. Otherwise the level set-up mark chooses between the
// plain caption and the titles, and both paths join again for the fade-in.
void showLoadingScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Tested before the registers are saved, so the early return has nothing to pop.
    VX_STEP(0x8ACA8) { tstB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8ACAB) { if (branchTaken(kNE)) VX_JUMP(0x8ACAF); }
    VX_STEP(0x8ACAD) { VX_RETURN; }
    VX_STEP(0x8ACAF) { movemLPredec(allButSp(), sp()); }
    // The common set-up: font, picture display, the first screen buffer shown and black.
    VX_STEP(0x8ACB1) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8ACB3) { VX_CALL(entry::kLoadFrontEndFont); }
    VX_STEP(0x8ACB5) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    VX_STEP(0x8ACB7) { moveaL(var(kFileLoadBuffer), A(0)); }
    VX_STEP(0x8ACB9) { addaLImm(kFontCopyOffset, A(0)); }
    VX_STEP(0x8ACBB) { moveL(A(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8ACBD) { clrW(var(kCameraX)); }
    VX_STEP(0x8ACBF) { clrW(var(kCameraY)); }
    VX_STEP(0x8ACC1) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8ACC3) { moveLEa(var(kScreenBuffers), D(7)); }
    VX_STEP(0x8ACC5) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8ACC7) { cmpLEa(var(kPictureScreen), D(7)); }
    VX_STEP(0x8ACC9) { if (branchTaken(kNE)) VX_JUMP(0x8ACC5); }
    VX_STEP(0x8ACCB) { clrB(var(kFadeRate)); }
    VX_STEP(0x8ACCD) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8ACCF) { if (branchTaken(kNE)) VX_JUMP(0x8ACD3); }
    VX_STEP(0x8ACD1) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8ACD3) { moveLEa(var(kPictureWorkScreen), pushL()); }
    VX_STEP(0x8ACD5) { moveL(D(7).getLong(), var(kPictureWorkScreen)); }
    VX_STEP(0x8ACD7) { VX_CALL(entry::kRestoreBackgroundPicture); }
    // Tests and clears the mark in one step, so one marking gives the titles a single showing;
    // later ones get the caption until it is set again.
    VX_STEP(0x8ACD9) { bclrB(0, var(kLevelSetupMark)); }
    VX_STEP(0x8ACDB) { if (branchTaken(kNE)) VX_JUMP(0x8ACE3); }
    VX_STEP(0x8ACDD) { moveaLImm(kLoadingCaptionList, A(0)); }
    VX_STEP(0x8ACDF) { VX_CALL(entry::kPrintTextListMedium); }
    // Both paths reach the join with only the saved work screen above the saved registers.
    VX_STEP(0x8ACE1) { VX_JUMP(0x8AD3D); }
    VX_STEP(0x8ACE3) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x8ACE5) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8ACE7) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcStartLoadingTimer))); }
    VX_STEP(0x8ACE9) { movemLPostinc(sp(), only(A(6))); }
    // The masked text needs another font; the pointer is put back before the titles are printed.
    VX_STEP(0x8ACEB) { moveLEa(var(kTextFont), pushL()); }
    // Beyond a 16-bit displacement from A5.
    VX_STEP(0x8ACED) { moveaL(A(5), A(0)); }
    VX_STEP(0x8ACEF) { addaLImm(kTextFontFile + kTimedScreenFontOffset, A(0)); }
    VX_STEP(0x8ACF1) { moveL(A(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8ACF3) { moveaLImm(kLoadingMaskedText, A(0)); }
    VX_STEP(0x8ACF5) { VX_CALL(entry::kPrintMaskedText); }
    VX_STEP(0x8ACF7) { moveLEa(popL(), var(kTextFont)); }
    // The world's and the level's titles.
    VX_STEP(0x8ACF9) { moveaL(var(kPriceAndTitleDataPtr), A(0)); }
    VX_STEP(0x8ACFB) { addqL(kTitleOffsets, A(0)); }
    VX_STEP(0x8ACFD) { moveWEa(var(kLevelIndex), D(0)); }
    // Four levels make a world, and the table holds words: level 9 gives world 2, byte index 4, so
    // the word at table + 36 is read.
    VX_STEP(0x8ACFF) { lsrW(2, D(0)); }
    VX_STEP(0x8AD01) { addWEa(D(0), D(0)); }
    // The offset counts from the table's start, not from its own entry, and is sign-extended, so a
    // title list must lie within 32767 bytes after the start.
    VX_STEP(0x8AD03) { addaWEa(eaIndexWord(A(0), kWorldTitleOffsets, D(0).getWord()), A(0)); }
    VX_STEP(0x8AD05) { VX_CALL(entry::kPrintTextListMedium); }
    // A0 was moved on to the world title, so the table's start is built afresh.
    VX_STEP(0x8AD07) { moveaL(var(kPriceAndTitleDataPtr), A(0)); }
    VX_STEP(0x8AD09) { addqL(kTitleOffsets, A(0)); }
    VX_STEP(0x8AD0B) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x8AD0D) { addWEa(D(0), D(0)); }
    // Level 9 reads the word at table + 18. The index must stay within 0-15: 16 would read the
    // first world offset instead.
    VX_STEP(0x8AD0F) { addaWEa(eaIndexWord(A(0), 0, D(0).getWord()), A(0)); }
    VX_STEP(0x8AD11) { VX_CALL(entry::kPrintTextListMedium); }
    // Changes the pointer in memory and is not undone here; the set-up rewrites kTextFont on each
    // showing, so the offset does not add up.
    VX_STEP(0x8AD13) { addLImm(kDigitFontOffset, var(kTextFont)); }
    VX_STEP(0x8AD15) { moveaLImm(kLoadingWorldList, A(0)); }
    VX_STEP(0x8AD17) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x8AD19) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x8AD1B) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    // D0 and A0 are in use across this call and the similar one below, but only A4 is saved: the
    // service must keep the level number and the list address.
    VX_STEP(0x8AD1D) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcNoOp19))); }
    VX_STEP(0x8AD1F) { moveaL(popL(), A(4)); }
    VX_STEP(0x8AD21) { lsrW(2, D(0)); }
    VX_STEP(0x8AD23) { addBImm(kDigitZero, D(0)); }
    // Level 9 stores kDigitZero + 2 here and, from its low two bits, kDigitZero + 1 in the level
    // list. There is room for one digit only.
    VX_STEP(0x8AD25) { moveB(D(0).getByte(), eaDisp16(A(0), kDigitByte)); }
    VX_STEP(0x8AD27) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8AD29) { moveaLImm(kLoadingLevelList, A(0)); }
    VX_STEP(0x8AD2B) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x8AD2D) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x8AD2F) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x8AD31) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcNoOp20))); }
    VX_STEP(0x8AD33) { moveaL(popL(), A(4)); }
    VX_STEP(0x8AD35) { andWImm(3, D(0)); }
    VX_STEP(0x8AD37) { addBImm(kDigitZero, D(0)); }
    VX_STEP(0x8AD39) { moveB(D(0).getByte(), eaDisp16(A(0), kDigitByte)); }
    VX_STEP(0x8AD3B) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8AD3D) { moveWImm(11, D(0)); }
    VX_STEP(0x8AD3F) { clrB(var(kFadeRate)); }
    VX_STEP(0x8AD41) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x8AD43) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8AD45) { VX_CALL(entry::kStartFadeIn); }
    // Cleared once the fade-in has been started, so further loads do not draw the screen again
    // until the flag is set elsewhere.
    VX_STEP(0x8AD47) { clrB(var(kLoadingScreenArmed)); }
    // Popped in the reverse order of the pushes: the work screen first, then the registers.
    VX_STEP(0x8AD49) { moveLEa(popL(), var(kPictureWorkScreen)); }
    VX_STEP(0x8AD4B) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x8AD4D) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
