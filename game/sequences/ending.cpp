// The ending: its stages, the final text page, the captions and the flash of colours.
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

// The ending: the game faded out, the scene's files and music, the picture while track 20 fades
// in, a flash into the scene, the figure animation read from the ending script, the closing
// frames, and on into the final text page. Nothing here reads input.
void runEndingSequence(uint32_t entryAddress) {
    // The stages run straight down and the routine ends in a jump, so it has no return of its own.
    // The glyph addresses stored in stage 2, kPresentationScratch and kEndingFigureGlyphs, feed
    // the drawing in stages 4 to 6, so both loaded blocks must stay intact until the last closing
    // frame is drawn.
    VX_BEGIN(entryAddress);
    // Stage 1: the picture and the music fade out.
    VX_STEP(0x86DD4) { clrB(var(kLoadingScreenArmed)); }
    // 0xFFC1 is -63 as a signed word, the opposite of the +63 that stage 3 stores for its fade-in.
    // Zero means the fade is over, which is what the wait further down tests for.
    VX_STEP(0x86DD7) { moveWImm(0xFFC1, var(kMusicFade)); }
    VX_STEP(0x86DD9) { clrB(var(kFadeRate)); }
    // The bit operation reports the old state of the bit before setting it. NE means the screen
    // was already faded out, and the start of another fade is skipped.
    VX_STEP(0x86DDB) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x86DDD) { if (branchTaken(kNE)) VX_JUMP(0x86DE1); }
    VX_STEP(0x86DDF) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x86DE1) { tstW(var(kPaletteFadeOut)); }
    // Nothing inside this loop changes the tested word, so the wait ends only when code running
    // outside the routine brings it to zero. The other wait loops here work the same way.
    VX_STEP(0x86DE3) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x86DE1); }
    VX_STEP(0x86DE5) { clrB(var(kFadeRate)); }
    VX_STEP(0x86DE7) { tstW(var(kMusicFade)); }
    VX_STEP(0x86DE9) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x86DE7); }
    // Stage 2: the picture display from the first buffer, the glyph blocks, the music, the picture.
    VX_STEP(0x86DEB) { clrB(var(kInputLatch)); }
    VX_STEP(0x86DED) { bclrB(0, var(kLevelSetupMark)); }
    VX_STEP(0x86DEF) { clrW(var(kCameraX)); }
    VX_STEP(0x86DF1) { clrW(var(kCameraY)); }
    VX_STEP(0x86DF3) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x86DF5) { clrW(var(kCameraX)); }
    VX_STEP(0x86DF7) { clrW(var(kCameraY)); }
    VX_STEP(0x86DF9) { VX_CALL(entry::kSetPictureDisplay); }
    // Screens are flipped until the first buffer in kScreenBuffers is the picture screen. The test
    // comes after the call, so at least one flip is made even if that buffer was already in place,
    // and D7 has to survive the flip.
    VX_STEP(0x86DFB) { moveLEa(var(kScreenBuffers), D(7)); }
    VX_STEP(0x86DFD) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x86DFF) { cmpLEa(var(kPictureScreen), D(7)); }
    VX_STEP(0x86E01) { if (branchTaken(kNE)) VX_JUMP(0x86DFD); }
    VX_STEP(0x86E03) { moveaL(var(kGameHeapBase), A(0)); }
    VX_STEP(0x86E05) { addaLImm(0x13B64, A(0)); }
    VX_STEP(0x86E07) { moveL(A(0).getLong(), var(kPresentationScratch)); }
    // The whole long is cleared first because the next move writes only the low word, so D0 holds
    // exactly 0x513 for the load.
    VX_STEP(0x86E09) { moveq(0, D(0)); }
    VX_STEP(0x86E0B) { moveWImm(0x513, D(0)); }
    VX_STEP(0x86E0D) { moveLImm(40000, D(1)); }
    VX_STEP(0x86E0F) { VX_CALL(entry::kLoadFileById); }
    // The second glyph block starts D1 bytes after the first, with D1 taken as the load call
    // leaves it. A change to what that call returns in D1 would move the second block. The sum
    // stays in A0 as the destination of the next load.
    VX_STEP(0x86E11) { moveaL(var(kPresentationScratch), A(0)); }
    VX_STEP(0x86E13) { addaLImm(D(1).getLong(), A(0)); }
    VX_STEP(0x86E15) { moveL(A(0).getLong(), var(kEndingFigureGlyphs)); }
    VX_STEP(0x86E17) { moveq(0, D(0)); }
    VX_STEP(0x86E19) { moveWImm(0x518, D(0)); }
    VX_STEP(0x86E1B) { moveLImm(40000, D(1)); }
    VX_STEP(0x86E1D) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x86E1F) { clrB(var(kFadeRate)); }
    // The bit was already set in stage 1, so this starts a fade only if one of the calls since
    // then has cleared it.
    VX_STEP(0x86E21) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x86E23) { if (branchTaken(kNE)) VX_JUMP(0x86E27); }
    VX_STEP(0x86E25) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x86E27) { VX_CALL(entry::kLoadSequenceMusic); }
    VX_STEP(0x86E29) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x86E2B) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x86E29); }
    VX_STEP(0x86E2D) { clrB(var(kFadeRate)); }
    VX_STEP(0x86E2F) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x86E31) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x86E33) { moveq(0, D(0)); }
    VX_STEP(0x86E35) { moveWImm(0x512, D(0)); }
    // The picture is loaded into the work screen while the display is faded out, and appears only
    // after the flip in stage 3.
    VX_STEP(0x86E37) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x86E39) { moveLImm(40000, D(1)); }
    VX_STEP(0x86E3B) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x86E3D) { VX_CALL(entry::kWaitFrame); }
    // Stage 3: track 20 fading in over the picture until tick 191.
    VX_STEP(0x86E3F) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x86E41) { moveToSr(0x2700); }
    VX_STEP(0x86E43) { moveWImm(20, eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x86E45) { moveWImm(63, var(kMusicFade)); }
    VX_STEP(0x86E47) { moveWImm(1, eaAbsLong(kMusicRequestDelay)); }
    VX_STEP(0x86E49) { moveToSr(getWordRaw(popW())); }
    // The tick count restarts here, so the flip, the start of the fade-in and the palette copy
    // below all fall within the 191 ticks and do not lengthen the stage.
    VX_STEP(0x86E4B) { clrL(var(kTimerTicks)); }
    VX_STEP(0x86E4D) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x86E4F) { clrB(var(kFadeRate)); }
    VX_STEP(0x86E51) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    // With the bit cleared again, the test in stage 6 can find the screen not faded out and start
    // the closing fade.
    VX_STEP(0x86E53) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x86E55) { moveq(37, D(0)); }
    VX_STEP(0x86E57) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x86E59) { lea(farVar(kTextFontFile + kFontSetCaption), A(0)); }
    VX_STEP(0x86E5B) { moveL(A(0).getLong(), var(kTextFont)); }
    VX_STEP(0x86E5D) { lea(eaAbsLong(kEndingPaletteColours), A(0)); }
    VX_STEP(0x86E5F) { lea(eaAbsLong(kEndingPalette + 2), A(1)); }
    // A count of 95 copies 96 bytes, which is 32 colours of three bytes. They go in after the
    // first two bytes of kEndingPalette, giving the colour cycling in stage 4 a fresh set to
    // rotate.
    VX_STEP(0x86E61) { moveq(95, D(7)); }
    VX_STEP(0x86E63) { moveB(eaPostIncB(A(0)).getByte(), eaPostIncB(A(1))); }
    VX_STEP(0x86E65) { if (dbcc(kF, D(7))) VX_JUMP(0x86E63); }
    VX_STEP(0x86E67) { cmpLImm(0xBF, var(kTimerTicks)); }
    // Carry set is the unsigned "below" case: the loop goes on while the count is under 0xBF, or
    // 191, and ends at once if the work above has already taken longer.
    VX_STEP(0x86E69) { if (branchTaken(kCS)) VX_WAIT_LOOP(0x86E67); }
    // Stage 4: the flash, then the scene from white.
    VX_STEP(0x86E6B) { moveq(3, D(0)); }
    VX_STEP(0x86E6D) { moveq(101, D(1)); }
    VX_STEP(0x86E6F) { VX_CALL(entry::kPlayChannelEffect); }
    // A count of 9 gives ten calls. Each rotates ten colours by one place, so the palette is back
    // in its starting order when the flash ends. D7 must survive the call, which saves only D0-D3.
    VX_STEP(0x86E71) { moveq(9, D(7)); }
    VX_STEP(0x86E73) { VX_CALL(entry::kCycleEndingColours); }
    VX_STEP(0x86E75) { if (dbcc(kF, D(7))) VX_JUMP(0x86E73); }
    VX_STEP(0x86E77) { VX_CALL(entry::kFadeToWhite); }
    // Both buffers are cleared between the fade to white and the fade back, so the change from
    // picture to scene happens while the screen is white.
    VX_STEP(0x86E79) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x86E7B) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x86E7D) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x86E7F) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x86E81) { moveq(0, D(0)); }
    VX_STEP(0x86E83) { moveaL(var(kPresentationScratch), A(2)); }
    // The position 119, 48 is used again for the figure's background in stage 5 and for the
    // closing frames in stage 6. Change all three together or the image will jump between stages.
    VX_STEP(0x86E85) { moveWImm(119, D(6)); }
    VX_STEP(0x86E87) { moveWImm(48, D(7)); }
    VX_STEP(0x86E89) { VX_CALL(entry::kDrawGlyph80x96); }
    VX_STEP(0x86E8B) { VX_CALL(entry::kFlipPictureScreens); }
    // The two pointers are read again after the flip, because a flip changes which buffer
    // kPictureScreen names; the loop in stage 2 depends on that.
    VX_STEP(0x86E8D) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x86E8F) { moveaL(var(kPictureWorkScreen), A(1)); }
    VX_STEP(0x86E91) { VX_CALL(entry::kBlitCopyPicture); }
    VX_STEP(0x86E93) { lea(eaAbsLong(kEndingScenePalette), A(1)); }
    VX_STEP(0x86E95) { VX_CALL(entry::kPrepareFadeFromWhite); }
    VX_STEP(0x86E97) { VX_CALL(entry::kFadeFromWhite); }
    VX_STEP(0x86E99) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x86E9B) { moveq(100, D(0)); }
    VX_STEP(0x86E9D) { VX_CALL(entry::kWaitTicks); }
    VX_STEP(0x86E9F) { movemLPostinc(sp(), only(D(0))); }
    VX_STEP(0x86EA1) { VX_CALL(entry::kClearScratchBuffer); }
    // Stage 5: track 19 and the figure, a frame record a frame.
    VX_STEP(0x86EA3) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x86EA5) { moveToSr(0x2700); }
    VX_STEP(0x86EA7) { moveWImm(19, eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x86EA9) { moveWImm(1, eaAbsLong(kMusicRequestDelay)); }
    VX_STEP(0x86EAB) { moveToSr(getWordRaw(popW())); }
    VX_STEP(0x86EAD) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x86EAF) { moveq(20, D(0)); }
    VX_STEP(0x86EB1) { VX_CALL(entry::kWaitTicks); }
    VX_STEP(0x86EB3) { movemLPostinc(sp(), only(D(0))); }
    // A6 is the script position for the whole of stage 5. It is pushed around the glyph calls, but
    // the clear, the flip and the tick wait run without that protection and must leave it alone.
    VX_STEP(0x86EB5) { lea(eaAbsLong(kEndingScript), A(6)); }
    // Each frame is rebuilt from an empty work picture: background first, then the three figure
    // glyphs over it. The loop returns here, below the load of A6, so the script keeps advancing.
    VX_STEP(0x86EB7) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x86EB9) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x86EBB) { moveq(0, D(0)); }
    VX_STEP(0x86EBD) { moveaL(var(kPresentationScratch), A(2)); }
    VX_STEP(0x86EBF) { moveWImm(119, D(6)); }
    VX_STEP(0x86EC1) { moveWImm(48, D(7)); }
    VX_STEP(0x86EC3) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x86EC5) { VX_CALL(entry::kDrawGlyph80x64); }
    VX_STEP(0x86EC7) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x86EC9) { moveq(0, D(0)); }
    // The first byte of a record selects the case: 0x80 or above ends the script, 0 takes the next
    // byte as a caption index and reads on without drawing, and 1 to 127 is a glyph number counted
    // from 1. Both branches test the flags of this one move, so nothing that alters flags may come
    // between them.
    VX_STEP(0x86ECB) { moveB(eaPostIncB(A(6)).getByte(), D(0)); }
    VX_STEP(0x86ECD) { if (branchTaken(kMI)) VX_JUMP(0x8708D); }
    VX_STEP(0x86ECF) { if (branchTaken(kNE)) VX_JUMP(0x86ED7); }
    VX_STEP(0x86ED1) { moveB(eaPostIncB(A(6)).getByte(), D(0)); }
    VX_STEP(0x86ED3) { moveW(D(0).getWord(), var(kEndingCaptionIndex)); }
    VX_STEP(0x86ED5) { VX_JUMP(0x86EC9); }
    VX_STEP(0x86ED7) { subqW(1, D(0)); }
    VX_STEP(0x86ED9) { moveaL(var(kEndingFigureGlyphs), A(2)); }
    VX_STEP(0x86EDB) { moveWImm(137, D(6)); }
    VX_STEP(0x86EDD) { moveWImm(102, D(7)); }
    VX_STEP(0x86EDF) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x86EE1) { VX_CALL(entry::kDrawGlyph48x48); }
    VX_STEP(0x86EE3) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x86EE5) { moveq(0, D(0)); }
    // The last two bytes of a record are used in reverse order, the one at offset 1 first. For the
    // record 5, 2, 3 the draws are glyph 4 of the first set, glyph 2 from offset 0x3DE0 and glyph
    // 1 from offset 0x3840. Neither byte may be 0, since the byte subtraction would wrap it to
    // 255.
    VX_STEP(0x86EE7) { moveB(eaDisp16(A(6), 1).getByte(), D(0)); }
    VX_STEP(0x86EE9) { subqB(1, D(0)); }
    VX_STEP(0x86EEB) { moveaL(var(kEndingFigureGlyphs), A(2)); }
    VX_STEP(0x86EED) { addaLImm(0x3DE0, A(2)); }
    VX_STEP(0x86EEF) { moveWImm(137, D(6)); }
    VX_STEP(0x86EF1) { moveWImm(91, D(7)); }
    VX_STEP(0x86EF3) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x86EF5) { VX_CALL(entry::kDrawGlyphMedium); }
    VX_STEP(0x86EF7) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x86EF9) { moveq(0, D(0)); }
    VX_STEP(0x86EFB) { moveB(eaIndirect(A(6)).getByte(), D(0)); }
    VX_STEP(0x86EFD) { subqB(1, D(0)); }
    // The step past the record comes before A6 is pushed, so the value popped after the draw
    // already points at the next record.
    VX_STEP(0x86EFF) { addqL(2, A(6)); }
    VX_STEP(0x86F01) { moveaL(var(kEndingFigureGlyphs), A(2)); }
    VX_STEP(0x86F03) { addaLImm(0x3840, A(2)); }
    VX_STEP(0x86F05) { moveWImm(138, D(6)); }
    VX_STEP(0x86F07) { moveWImm(81, D(7)); }
    VX_STEP(0x86F09) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x86F0B) { VX_CALL(entry::kDrawGlyphMedium); }
    VX_STEP(0x86F0D) { movemLPostinc(sp(), only(A(6))); }
    // The caption print below is passed by: the frame goes straight to its flip.
    VX_STEP(0x86F0F) { VX_JUMP(0x87082); }
    VX_STEP(0x8707A) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x8707D) { VX_CALL(entry::kPrintEndingCaption); }
    VX_STEP(0x8707F) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x87082) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x87085) { VX_CALL(entry::kWaitTick); }
    // The next pass clears and redraws the work picture, so it waits until the flip request has
    // been taken.
    VX_STEP(0x87087) { tstB(var(kFlipRequest)); }
    VX_STEP(0x87089) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x87087); }
    VX_STEP(0x8708B) { VX_JUMP(0x86EB7); }
    // Stage 6: track 20, the six closing frames, a slow fade-out.
    VX_STEP(0x8708D) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x8708F) { moveToSr(0x2700); }
    VX_STEP(0x87091) { moveWImm(20, eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x87093) { moveWImm(1, eaAbsLong(kMusicRequestDelay)); }
    VX_STEP(0x87095) { moveToSr(getWordRaw(popW())); }
    VX_STEP(0x87097) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x87099) { moveq(40, D(0)); }
    VX_STEP(0x8709B) { VX_CALL(entry::kWaitTicks); }
    VX_STEP(0x8709D) { movemLPostinc(sp(), only(D(0))); }
    // D4 is both loop counter and glyph number, running from 1 to 6; glyph 0 was the still image
    // of stages 4 and 5. Each frame follows a wait of 6 ticks, 36 in all. D4 is not saved, so the
    // calls in the loop must preserve it.
    VX_STEP(0x8709F) { moveq(1, D(4)); }
    VX_STEP(0x870A1) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x870A3) { moveq(6, D(0)); }
    VX_STEP(0x870A5) { VX_CALL(entry::kWaitTicks); }
    VX_STEP(0x870A7) { movemLPostinc(sp(), only(D(0))); }
    VX_STEP(0x870A9) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x870AB) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x870AD) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x870AF) { moveaL(var(kPresentationScratch), A(2)); }
    VX_STEP(0x870B1) { moveWImm(119, D(6)); }
    VX_STEP(0x870B3) { moveWImm(48, D(7)); }
    VX_STEP(0x870B5) { VX_CALL(entry::kDrawGlyph80x96); }
    VX_STEP(0x870B7) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x870B9) { addqW(1, D(4)); }
    VX_STEP(0x870BB) { cmpWImm(7, D(4)); }
    VX_STEP(0x870BD) { if (branchTaken(kNE)) VX_JUMP(0x870A1); }
    VX_STEP(0x870BF) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x870C1) { moveq(10, D(0)); }
    VX_STEP(0x870C3) { VX_CALL(entry::kWaitTicks); }
    VX_STEP(0x870C5) { movemLPostinc(sp(), only(D(0))); }
    // The other fades here use a rate of 0. This one is set before the fade starts and cleared
    // only after the wait, so it holds for the whole fade.
    VX_STEP(0x870C7) { moveBImm(1, var(kFadeRate)); }
    VX_STEP(0x870C9) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x870CB) { if (branchTaken(kNE)) VX_JUMP(0x870CF); }
    VX_STEP(0x870CD) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x870CF) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x870D1) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x870CF); }
    VX_STEP(0x870D3) { clrB(var(kFadeRate)); }
    // Zero makes the text page go on to the results screen. The page is entered by a jump, so its
    // return goes straight to the caller of the ending.
    VX_STEP(0x870D5) { clrW(eaAbsLong(kFinalPageOnly)); }
    VX_STEP(0x870D7) { VX_JUMP(entry::kShowFinalTextPage); }
    VX_END;
}

// The final text page on the two-plane display, the music faded out (65 frames at most), the
// front end's music back, and the results unless only the page was asked for.
void showFinalTextPage(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x87130) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x87133) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x87135) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x87137) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x87139) { moveaL(var(kPictureScreen), A(0)); }
    // The area 40000 bytes past the start of the picture screen becomes the file load buffer. A0
    // still holds that address after the store, so the third clear wipes this area.
    VX_STEP(0x8713B) { addaLImm(40000, A(0)); }
    VX_STEP(0x8713D) { moveL(A(0).getLong(), var(kFileLoadBuffer)); }
    VX_STEP(0x8713F) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x87141) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x87143) { moveq(15, D(0)); }
    VX_STEP(0x87145) { VX_CALL(entry::kWaitTicks); }
    VX_STEP(0x87147) { movemLPostinc(sp(), only(D(0))); }
    VX_STEP(0x87149) { VX_CALL(entry::kSetTwoPlaneDisplay); }
    // The font is chosen before the page is printed, because stage 3 of the ending leaves the
    // caption font in kTextFont.
    VX_STEP(0x8714B) { lea(farVar(kTextFontFile + kFontSetPage), A(0)); }
    VX_STEP(0x8714D) { moveL(A(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8714F) { lea(eaAbsLong(kFinalTextPage), A(0)); }
    VX_STEP(0x87151) { VX_CALL(entry::kPrintTextPage); }
    VX_STEP(0x87153) { moveWImm(0xFFC1, var(kMusicFade)); }
    // The limit keeps a stalled music fade from holding up the page, unlike the open-ended wait in
    // stage 1. A frame always passes before the first test, and a fade that reaches zero leaves
    // the loop early. D0 must survive the frame wait.
    VX_STEP(0x87155) { moveWImm(64, D(0)); }
    VX_STEP(0x87157) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x87159) { tstW(var(kMusicFade)); }
    VX_STEP(0x8715B) { if (branchTaken(kEQ)) VX_JUMP(0x8715F); }
    VX_STEP(0x8715D) { if (dbcc(kF, D(0))) VX_JUMP(0x87157); }
    VX_STEP(0x8715F) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x87161) { VX_CALL(entry::kRestoreFrontEndMusic); }
    VX_STEP(0x87163) { tstW(eaAbsLong(kFinalPageOnly)); }
    VX_STEP(0x87165) { if (branchTaken(kNE)) VX_JUMP(0x87169); }
    VX_STEP(0x87167) { VX_CALL(entry::kShowResultsScreen); }
    VX_STEP(0x87169) { VX_RETURN; }
    VX_END;
}

// The caption numbered by endingCaptionIndex, printed onto the work picture.
void printEndingCaption(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x871B0) { moveWEa(var(kEndingCaptionIndex), D(7)); }
    // The table holds four-byte pointers, so caption 3 is found at offset 12. The ending script
    // supplies the index as a single byte, so the offset is at most 1020 and stays positive when
    // the word is sign-extended for the address.
    VX_STEP(0x871B3) { lslW(2, D(7)); }
    VX_STEP(0x871B5) { lea(eaAbsLong(kEndingCaptionTable), A(0)); }
    VX_STEP(0x871B7) { addaWImm(D(7).getWord(), A(0)); }
    VX_STEP(0x871B9) { moveaL(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x871BB) { VX_CALL(entry::kPrintSinglePlaneText); }
    VX_STEP(0x871BD) { VX_RETURN; }
    VX_END;
}

// One frame of the flash: colours 16-25 of the ending palette rotated down by one, and the
// palette made current so the next vertical blank converts it.
void cycleEndingColours(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Only D0-D3 are restored on return; A0 and A1 are left changed.
    VX_STEP(0x871C8) { movemLPredec(d0d3(), sp()); }
    VX_STEP(0x871CB) { lea(eaAbsLong(kEndingCycledColours), A(0)); }
    // The first colour's three bytes are held in D0-D2, because the copy below overwrites them.
    VX_STEP(0x871CD) { moveB(eaIndirect(A(0)).getByte(), D(0)); }
    VX_STEP(0x871CF) { moveB(eaDisp16(A(0), 1).getByte(), D(1)); }
    VX_STEP(0x871D1) { moveB(eaDisp16(A(0), 2).getByte(), D(2)); }
    VX_STEP(0x871D3) { lea(eaAbsLong(kEndingCycledColours + 3), A(1)); }
    // A count of 26 moves 27 bytes, nine colours, down by three. The copy runs upward, so each
    // byte is read before it is overwritten. A0 ends at byte 27, where the saved first colour
    // becomes the tenth.
    VX_STEP(0x871D5) { moveq(26, D(3)); }
    VX_STEP(0x871D7) { moveB(eaPostIncB(A(1)).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0x871D9) { if (dbcc(kF, D(3))) VX_JUMP(0x871D7); }
    VX_STEP(0x871DB) { moveB(D(0).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0x871DD) { moveB(D(1).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0x871DF) { moveB(D(2).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0x871E1) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x871E3) { moveLImm(kEndingPalette, var(kCurrentPalette)); }
    // The palette address is the same on every call, so storing it again would not show that the
    // colours have changed. Clearing kConvertedPalette is what forces the new conversion.
    VX_STEP(0x871E5) { clrL(var(kConvertedPalette)); }
    VX_STEP(0x871E7) { movemLPostinc(sp(), d0d3()); }
    VX_STEP(0x871E9) { VX_RETURN; }
    VX_END;
}

// The three playfield buffers cleared.
void clearPlayfieldBuffers(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The buffer table holds four-byte pointers, hence the offsets 0, 4 and 8. Each is passed in
    // A0 and the table itself is not changed.
    VX_STEP(0x8720A) { moveaL(var(kScreenBuffers), A(0)); }
    VX_STEP(0x8720D) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x8720F) { moveaL(var(kScreenBuffers + 4), A(0)); }
    VX_STEP(0x87211) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x87213) { moveaL(var(kScreenBuffers + 8), A(0)); }
    VX_STEP(0x87215) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x87217) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sequences
