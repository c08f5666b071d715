// The intro: its start-up, the passes of its main script, and the script's commands.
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

// The intro: its files, the opening script once, then passes of the main script until a fire
// check of the main script sees fire. A script word N > 0 calls command N of the command table
// with A6 on its arguments; in the main script 0 is a fire check and a negative word ends the
// pass. The title music is the host's, requested through titleMusicState.
void runIntroSequence(uint32_t entryAddress) {
    // Registers, flags and the stack carry over from step to step. A branchTaken step tests the
    // flags left by the step before it, so nothing that changes flags may be put between such a
    // pair.
    VX_BEGIN(entryAddress);
    VX_STEP(0x85730) { VX_CALL(entry::kSilenceAudio); }
    VX_STEP(0x85733) { clrW(var(kClipTop)); }
    VX_STEP(0x85735) { moveWImm(200, var(kClipBottom)); }
    VX_STEP(0x85737) { clrW(var(kClipLeft)); }
    VX_STEP(0x85739) { moveWImm(320, var(kClipRight)); }
    VX_STEP(0x8573B) { clrB(var(kLoadingScreenArmed)); }
    // The moveq clears all 32 bits of D0 first, because the word move that follows replaces only
    // the low half. The other file ids are built the same way.
    VX_STEP(0x8573D) { moveq(0, D(0)); }
    VX_STEP(0x8573F) { moveWImm(0x60A, D(0)); }
    VX_STEP(0x85741) { moveaL(var(kPackedArchivePtr), A(0)); }
    VX_STEP(0x85743) { moveLImm(0x1C200, D(1)); }
    VX_STEP(0x85745) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x85747) { moveaL(var(kPackedArchivePtr), A(0)); }
    // The archive begins with longwords that are offsets from its own start, and adding the load
    // address turns them into pointers. dbcc runs the body once more than its count, so 10
    // converts 11 entries: with the archive at 0x40000, an entry of 0x200 becomes 0x40200. This
    // must happen exactly once per load, as a second run would add the base twice.
    VX_STEP(0x85749) { moveL(A(0).getLong(), D(1)); }
    VX_STEP(0x8574B) { moveq(10, D(7)); }
    VX_STEP(0x8574D) { addL(D(1).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x8574F) { if (dbcc(kF, D(7))) VX_JUMP(0x8574D); }
    VX_STEP(0x85751) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x85753) { clrW(var(kCameraX)); }
    VX_STEP(0x85755) { clrW(var(kCameraY)); }
    VX_STEP(0x85757) { VX_CALL(entry::kSetPictureDisplay); }
    // The opening script: commands only, up to a negative word.
    VX_STEP(0x85759) { lea(eaAbsLong(kIntroOpeningScript), A(6)); }
    // A6 is the script pointer. It moves past the command word here, and each command then moves
    // it past its own arguments, so a command that loses A6 or reads the wrong number of words
    // derails the script.
    VX_STEP(0x8575B) { moveWEa(eaPostIncW(A(6)), D(0)); }
    VX_STEP(0x8575D) { if (branchTaken(kMI)) VX_JUMP(0x8576D); }
    // Command numbers count from 1 and table entries are four bytes, so command 3 gives (3 - 1) *
    // 4 = 8, the third entry. There is no test for 0 in this loop; a 0 would index the longword
    // before the table.
    VX_STEP(0x8575F) { subqW(1, D(0)); }
    VX_STEP(0x85761) { lslW(2, D(0)); }
    VX_STEP(0x85763) { lea(eaAbsLong(kIntroCommandTable), A(0)); }
    VX_STEP(0x85765) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x85767) { moveaL(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x85769) { jsrEa(eaIndirect(A(0))); }
    VX_STEP(0x8576B) { VX_JUMP(0x8575B); }
    // The shown picture is copied to the work picture first, so that both hold the same image and
    // the flips below do not change what is seen.
    VX_STEP(0x8576D) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x8576F) { moveaL(var(kPictureWorkScreen), A(1)); }
    VX_STEP(0x85771) { VX_CALL(entry::kBlitCopyPicture); }
    // Flips until the shown picture is the one at kScreenBuffers. The test comes after the flip,
    // so at least one flip is made. The addresses computed next from kScreenBuffers are then at
    // fixed distances from the shown picture.
    VX_STEP(0x85773) { moveLEa(var(kScreenBuffers), D(7)); }
    VX_STEP(0x85775) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x85777) { cmpLEa(var(kPictureScreen), D(7)); }
    VX_STEP(0x85779) { if (branchTaken(kNE)) VX_JUMP(0x85775); }
    VX_STEP(0x8577B) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8577D) { moveq(0, D(0)); }
    VX_STEP(0x8577F) { moveWImm(0x516, D(0)); }
    VX_STEP(0x85781) { lea(farVar(kTextFontFile), A(0)); }
    VX_STEP(0x85783) { moveLImm(0x1418, D(1)); }
    VX_STEP(0x85785) { VX_CALL(entry::kLoadFileById); }
    // Working areas are laid out behind the screen buffers: the file load buffer at +80000, past
    // two pictures of 40000 bytes, and the loader's work buffer 0x4400 bytes later at +97408.
    VX_STEP(0x85787) { moveLEa(var(kScreenBuffers), D(0)); }
    VX_STEP(0x85789) { addLImm(80000, D(0)); }
    VX_STEP(0x8578B) { moveL(D(0).getLong(), var(kFileLoadBuffer)); }
    VX_STEP(0x8578D) { addLImm(0x4400, D(0)); }
    VX_STEP(0x8578F) { moveL(D(0).getLong(), var(kLoaderWorkBuffer)); }
    // The module goes to +120000, above both loader buffers. Its address is kept in
    // kPresentationScratch, from which every pass starts the module again.
    VX_STEP(0x85791) { moveLEa(var(kScreenBuffers), D(0)); }
    VX_STEP(0x85793) { addLImm(120000, D(0)); }
    VX_STEP(0x85795) { moveL(D(0).getLong(), var(kPresentationScratch)); }
    VX_STEP(0x85797) { moveaL(D(0), A(0)); }
    VX_STEP(0x85799) { moveq(0, D(0)); }
    VX_STEP(0x8579B) { moveWImm(0x605, D(0)); }
    VX_STEP(0x8579D) { moveLImm(0x64000, D(1)); }
    VX_STEP(0x8579F) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x857A1) { clrB(var(kFadeRate)); }
    // bsetB reports the old state of the bit. If it was already set, the screen is dark or on its
    // way there and no second fade is started; either way the loop below waits until
    // kPaletteFadeOut is zero.
    VX_STEP(0x857A3) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x857A5) { if (branchTaken(kNE)) VX_JUMP(0x857A9); }
    VX_STEP(0x857A7) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x857A9) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x857AB) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x857A9); }
    VX_STEP(0x857AD) { clrB(var(kFadeRate)); }
    // The longword after the module address keeps the address of the text font file;
    // introOverlayTextPage takes its font from there.
    VX_STEP(0x857AF) { lea(farVar(kTextFontFile), A(0)); }
    VX_STEP(0x857B1) { moveL(A(0).getLong(), var(kPresentationScratch + 4)); }
    VX_STEP(0x857B3) { moveq(0, D(0)); }
    VX_STEP(0x857B5) { moveWImm(0x907, D(0)); }
    VX_STEP(0x857B7) { lea(var(kHeadingTileFile), A(0)); }
    VX_STEP(0x857B9) { moveLImm(0x1770, D(1)); }
    VX_STEP(0x857BB) { VX_CALL(entry::kLoadFileById); }
    // D0 is saved around the pause. As with the 20 of introWaitFrames, the count is one less than
    // the frame changes, so 120 waits for 121.
    VX_STEP(0x857BD) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x857BF) { moveWImm(120, D(0)); }
    VX_STEP(0x857C1) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x857C3) { movemLPostinc(sp(), only(D(0))); }
    // A pass: cues and music from nothing, the fire latch cleared.
    VX_STEP(0x85864) { clrB(eaAbsLong(kTitleMusicState)); }
    // Cue index and timer restart together, so cue times are counted from the start of the pass.
    // The cleared latch keeps an earlier press of fire from ending this pass.
    VX_STEP(0x85867) { clrW(eaAbsLong(kIntroCueIndex)); }
    VX_STEP(0x85869) { clrL(var(kTimerTicks)); }
    VX_STEP(0x8586B) { clrB(var(kInputLatch)); }
    // Bit 1 of CIA-A port A drives the Amiga's power light and the audio low-pass filter; setting
    // it switches the filter off.
    VX_STEP(0x8586D) { bsetB(1, eaAbsLong(kCiaAPra)); }
    // The status register is saved and the interrupt mask raised to 7, so that no maskable
    // interrupt comes between the module's initialisation and the setting of kModulePointer. The
    // saved word must be popped before anything else leaves the stack.
    VX_STEP(0x8586F) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x85871) { moveToSr(0x2700); }
    VX_STEP(0x85873) { moveaL(var(kPresentationScratch), A(0)); }
    VX_STEP(0x85875) { VX_CALL(entry::kModuleInit); }
    VX_STEP(0x85877) { moveLEa(var(kPresentationScratch), eaAbsLong(kModulePointer)); }
    VX_STEP(0x85879) { moveToSr(getWordRaw(popW())); }
    VX_STEP(0x8587B) { clrB(var(kFadeRate)); }
    VX_STEP(0x8587D) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8587F) { if (branchTaken(kNE)) VX_JUMP(0x85883); }
    VX_STEP(0x85881) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x85883) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x85885) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x85883); }
    VX_STEP(0x85887) { clrB(var(kFadeRate)); }
    VX_STEP(0x85889) { clrW(var(kCameraX)); }
    VX_STEP(0x8588B) { clrW(var(kCameraY)); }
    VX_STEP(0x8588D) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8588F) { lea(eaAbsLong(kIntroMainScript), A(6)); }
    VX_STEP(0x85891) { moveBImm(0xFF, var(kBobRestoreFlag)); }
    // The word move sets both the negative and the zero flag, so one read serves the two branches
    // that follow. The zero test must stay ahead of the subtraction, which is meant for command
    // numbers only.
    VX_STEP(0x85893) { moveWEa(eaPostIncW(A(6)), D(0)); }
    VX_STEP(0x85895) { if (branchTaken(kMI)) VX_JUMP(0x858AD); }
    VX_STEP(0x85897) { if (branchTaken(kEQ)) VX_JUMP(0x858A7); }
    VX_STEP(0x85899) { subqW(1, D(0)); }
    VX_STEP(0x8589B) { lslW(2, D(0)); }
    VX_STEP(0x8589D) { lea(eaAbsLong(kIntroCommandTable), A(0)); }
    VX_STEP(0x8589F) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x858A1) { moveaL(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x858A3) { jsrEa(eaIndirect(A(0))); }
    VX_STEP(0x858A5) { VX_JUMP(0x85893); }
    // Fire is acted on only at a 0 word. A press during a command stays latched until the script
    // reaches the next one, so the spacing of the 0 words decides how quickly the intro can be
    // left.
    VX_STEP(0x858A7) { btstB(7, var(kInputLatch)); }
    VX_STEP(0x858A9) { if (branchTaken(kNE)) VX_JUMP(0x858C5); }
    VX_STEP(0x858AB) { VX_JUMP(0x85893); }
    // The end word: fade out, let the music's fade finish, and play again.
    VX_STEP(0x858AD) { clrB(var(kFadeRate)); }
    VX_STEP(0x858AF) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x858B1) { if (branchTaken(kNE)) VX_JUMP(0x858B5); }
    VX_STEP(0x858B3) { VX_CALL(entry::kStartFadeOut); }
    // No music fade is requested on this path. The main script must have run introStartMusicFade,
    // or the music state must have returned to zero by other means, before this wait can end.
    VX_STEP(0x858B5) { tstB(eaAbsLong(kTitleMusicState)); }
    VX_STEP(0x858B7) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x858B5); }
    // The pointer is cleared before the module is stopped; the next pass sets it again after
    // initialising the module.
    VX_STEP(0x858B9) { clrL(eaAbsLong(kModulePointer)); }
    VX_STEP(0x858BB) { VX_CALL(entry::kModuleStop); }
    VX_STEP(0x858BD) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x858BF) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x858BD); }
    VX_STEP(0x858C1) { clrB(var(kFadeRate)); }
    // The jump goes behind the start-up loads, so a new pass reuses the font, heading tiles and
    // module already in memory.
    VX_STEP(0x858C3) { VX_JUMP(0x85864); }
    // Fire: the music and the picture fade out, the front end's files and the game archive load.
    VX_STEP(0x858C5) { VX_CALL(entry::kIntroStartMusicFade); }
    VX_STEP(0x858C7) { clrB(var(kFadeRate)); }
    VX_STEP(0x858C9) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x858CB) { if (branchTaken(kNE)) VX_JUMP(0x858CF); }
    VX_STEP(0x858CD) { VX_CALL(entry::kStartFadeOut); }
    // Both fades were started above and run side by side. The music is waited for first, so the
    // module is stopped only once its state is zero, and then the palette.
    VX_STEP(0x858CF) { tstB(eaAbsLong(kTitleMusicState)); }
    VX_STEP(0x858D1) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x858CF); }
    VX_STEP(0x858D3) { clrL(eaAbsLong(kModulePointer)); }
    VX_STEP(0x858D5) { VX_CALL(entry::kModuleStop); }
    VX_STEP(0x858D7) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x858D9) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x858D7); }
    VX_STEP(0x858DB) { clrB(var(kFadeRate)); }
    VX_STEP(0x858DD) { moveq(0, D(0)); }
    VX_STEP(0x858DF) { moveWImm(0x50A, D(0)); }
    VX_STEP(0x858E1) { lea(farVar(kFrontEndPicture), A(0)); }
    VX_STEP(0x858E3) { moveLImm(0x9C40, D(1)); }
    VX_STEP(0x858E5) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x858E7) { moveq(0, D(0)); }
    VX_STEP(0x858E9) { moveWImm(0x50B, D(0)); }
    VX_STEP(0x858EB) { lea(farVar(kFrontEndFontGraphics), A(0)); }
    VX_STEP(0x858ED) { moveLImm(0x6B80, D(1)); }
    VX_STEP(0x858EF) { VX_CALL(entry::kLoadFileById); }
    // The flag is raised only for the archive load, after the picture and font loads have been
    // made with it as the script left it.
    VX_STEP(0x858F1) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    VX_STEP(0x858F3) { moveq(0, D(0)); }
    VX_STEP(0x858F5) { moveWImm(0x607, D(0)); }
    VX_STEP(0x858F7) { moveaL(var(kPackedArchivePtr), A(0)); }
    VX_STEP(0x858F9) { moveLImm(0x1C200, D(1)); }
    VX_STEP(0x858FB) { VX_CALL(entry::kLoadFileById); }
    // The game archive has replaced the intro's at the same address, so its own offsets need
    // converting. The count of 28 covers 29 entries here, against 11 for the intro's archive.
    VX_STEP(0x858FD) { moveaL(var(kPackedArchivePtr), A(0)); }
    VX_STEP(0x858FF) { moveL(A(0).getLong(), D(1)); }
    VX_STEP(0x85901) { moveq(28, D(7)); }
    VX_STEP(0x85903) { addL(D(1).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x85905) { if (dbcc(kF, D(7))) VX_JUMP(0x85903); }
    VX_STEP(0x85907) { VX_RETURN; }
    VX_END;
}

// Command: a picture file into the work picture; the host shows its caption first.
void introLoadPicture(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x859C8) { movemLPredec(only(A(3)), sp()); }
    VX_STEP(0x859CB) { moveaL(eaAbsLong(kServiceBase3), A(3)); }
    // The service is called before the argument is fetched, so A6 still points at the file id word
    // while it runs.
    VX_STEP(0x859CD) { jsrEa(eaDisp16(A(3), serviceDisplacement(kSvcIntroPicture))); }
    VX_STEP(0x859CF) { movemLPostinc(sp(), only(A(3))); }
    VX_STEP(0x859D1) { moveq(0, D(0)); }
    VX_STEP(0x859D3) { moveWEa(eaPostIncW(A(6)), D(0)); }
    VX_STEP(0x859D5) { clrB(var(kLoadingScreenArmed)); }
    // The file goes to the work picture and stays unseen until introFadeIn or introFastFadeIn
    // flips the screens. 40000 bytes are five planes of 8000.
    VX_STEP(0x859D7) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x859D9) { moveLImm(40000, D(1)); }
    // The script pointer is saved because the command loop goes on reading from A6 after the load.
    VX_STEP(0x859DB) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x859DD) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x859DF) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x859E1) { VX_RETURN; }
    VX_END;
}

// Command: a text page of the page table on the cleared two-plane display.
void introShowTextPage(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x859F6) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x859F9) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x859FB) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x859FD) { VX_CALL(entry::kBlitClearPicture); }
    // The 40000 bytes after the shown picture are cleared too, since the two-plane text display
    // keeps its second plane that far beyond the first. As a side effect kFileLoadBuffer now
    // points there and no longer at the address set during start-up.
    VX_STEP(0x859FF) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x85A01) { addaLImm(40000, A(0)); }
    VX_STEP(0x85A03) { moveL(A(0).getLong(), var(kFileLoadBuffer)); }
    VX_STEP(0x85A05) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x85A07) { VX_CALL(entry::kSetTwoPlaneDisplay); }
    // Unlike a command number, the argument is already a byte offset and is not scaled: 8 selects
    // the third longword of the page table. It must be a multiple of four.
    VX_STEP(0x85A09) { moveWEa(eaPostIncW(A(6)), D(0)); }
    VX_STEP(0x85A0B) { lea(eaAbsLong(kIntroTextPageTable), A(0)); }
    VX_STEP(0x85A0D) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x85A0F) { moveaL(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x85A11) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x85A13) { VX_CALL(entry::kPrintTextPage); }
    VX_STEP(0x85A15) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x85A17) { VX_RETURN; }
    VX_END;
}

// Command: the wipe of the text window.
void introWipe(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The wipe takes no argument from the script; A6 is saved only so that the command loop can go
    // on from it.
    VX_STEP(0x85A36) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x85A39) { VX_CALL(entry::kWipeTextWindowDown); }
    VX_STEP(0x85A3B) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x85A3D) { VX_RETURN; }
    VX_END;
}

// Command: the loaded picture shown and faded in from a palette slot (no wait for the fade).
void introFadeIn(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The flip comes before the fade starts, so the loaded picture is already the shown one when
    // its colours rise.
    VX_STEP(0x85A40) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x85A43) { clrB(var(kFadeRate)); }
    VX_STEP(0x85A45) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    // Clearing the bit lets the next guarded fade-out start a real fade. Without this the guard
    // would take the screen as dark already and skip it.
    VX_STEP(0x85A47) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x85A49) { moveWEa(eaPostIncW(A(6)), D(0)); }
    VX_STEP(0x85A4B) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x85A4D) { VX_RETURN; }
    VX_END;
}

// Command: as introFadeIn, a fade step every frame.
void introFastFadeIn(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x85A5E) { VX_CALL(entry::kFlipPictureScreens); }
    // The rate stays at 0xFF after the command returns, as the fade is still running then;
    // introFadeOut or the next plain fade-in clears it.
    VX_STEP(0x85A61) { moveBImm(0xFF, var(kFadeRate)); }
    VX_STEP(0x85A63) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    VX_STEP(0x85A65) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x85A67) { moveWEa(eaPostIncW(A(6)), D(0)); }
    VX_STEP(0x85A69) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x85A6B) { VX_RETURN; }
    VX_END;
}

// Command: the guarded fade-out and its wait.
void introFadeOut(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x85A7C) { clrB(var(kFadeRate)); }
    VX_STEP(0x85A7F) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x85A81) { if (branchTaken(kNE)) VX_JUMP(0x85A85); }
    VX_STEP(0x85A83) { VX_CALL(entry::kStartFadeOut); }
    // Reached with or without a new fade, so a fade-out that was already running is also finished
    // before the script goes on.
    VX_STEP(0x85A85) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x85A87) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x85A85); }
    VX_STEP(0x85A89) { clrB(var(kFadeRate)); }
    VX_STEP(0x85A8B) { VX_RETURN; }
    VX_END;
}

// Command: the text colours faded out, back to the picture display.
void introFadeTextColours(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x85A9E) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x85AA1) { VX_CALL(entry::kFadeOutTextColours); }
    VX_STEP(0x85AA3) { movemLPostinc(sp(), only(A(6))); }
    // The picture display returns only after the text colours have faded, so the text fades on the
    // display it was drawn for.
    VX_STEP(0x85AA5) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x85AA7) { VX_RETURN; }
    VX_END;
}

// Command: a scrolling text page over the shown picture.
void introOverlayTextPage(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Printing happens in the work picture, so it must first hold the shown image; otherwise the
    // text would appear over whatever was last drawn there.
    VX_STEP(0x85AAC) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x85AAF) { moveaL(var(kPictureWorkScreen), A(1)); }
    VX_STEP(0x85AB1) { VX_CALL(entry::kBlitCopyPicture); }
    // This copies the font address stored during start-up, not font data.
    VX_STEP(0x85AB3) { moveLEa(var(kPresentationScratch + 4), var(kTextFont)); }
    VX_STEP(0x85AB5) { moveWEa(eaPostIncW(A(6)), D(0)); }
    VX_STEP(0x85AB7) { lea(eaAbsLong(kIntroTextPageTable), A(0)); }
    VX_STEP(0x85AB9) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x85ABB) { moveaL(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x85ABD) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x85ABF) { VX_CALL(entry::kPrintScrollingText); }
    VX_STEP(0x85AC1) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x85AC3) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x85AC5) { VX_RETURN; }
    VX_END;
}

// Command: the title music requested and the module started afresh.
void introStartMusic(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x85ADA) { moveBImm(0xFF, eaAbsLong(kTitleMusicState)); }
    VX_STEP(0x85ADD) { movemLPredec(allButSp(), sp()); }
    // The module is initialised with interrupts masked, as at the start of a pass. kModulePointer
    // must have been set by then.
    VX_STEP(0x85ADF) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x85AE1) { moveToSr(0x2700); }
    VX_STEP(0x85AE3) { moveaL(eaAbsLong(kModulePointer), A(0)); }
    VX_STEP(0x85AE5) { VX_CALL(entry::kModuleInit); }
    // The status word was pushed last and so comes off before the registers.
    VX_STEP(0x85AE7) { moveToSr(getWordRaw(popW())); }
    VX_STEP(0x85AE9) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x85AEB) { VX_RETURN; }
    VX_END;
}

// Command: a busy wait until the timer passes the next cue of the pass, or fire is latched.
void introWaitForCue(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x85AFC) { movemLPredec(only(A(0)), sp()); }
    VX_STEP(0x85AFF) { moveWEa(eaAbsLong(kIntroCueIndex), D(0)); }
    // The index moves on before the wait, so a cue cut short by fire still counts as used. Each
    // wait command of a pass takes one longword of the table, and the index is not checked against
    // its end.
    VX_STEP(0x85B01) { addqW(1, eaAbsLong(kIntroCueIndex)); }
    VX_STEP(0x85B03) { lslW(2, D(0)); }
    VX_STEP(0x85B05) { lea(eaAbsLong(kIntroCueTimes), A(0)); }
    VX_STEP(0x85B07) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x85B09) { moveLEa(eaIndirect(A(0)), D(0)); }
    // The comparison is unsigned and leaves only when the cue is below the timer: a cue of 500
    // ends at tick 501, not at 500. A cue that has already passed returns at once.
    VX_STEP(0x85B0B) { cmpLEa(var(kTimerTicks), D(0)); }
    VX_STEP(0x85B0D) { if (branchTaken(kCS)) VX_JUMP(0x85B22); }
    // The latch is read but not cleared, so later waits also return at once and the script runs
    // quickly to its next fire check.
    VX_STEP(0x85B0F) { btstB(7, var(kInputLatch)); }
    VX_STEP(0x85B11) { if (branchTaken(kNE)) VX_JUMP(0x85B22); }
    VX_STEP(0x85B13) { VX_JUMP(0x85B0B); }
    VX_STEP(0x85B22) { movemLPostinc(sp(), only(A(0))); }
    VX_STEP(0x85B25) { VX_RETURN; }
    VX_END;
}

// Command: 21 frame changes.
void introWaitFrames(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x85B30) { movemLPredec(only(D(0)), sp()); }
    VX_STEP(0x85B33) { moveWImm(20, D(0)); }
    VX_STEP(0x85B35) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x85B37) { movemLPostinc(sp(), only(D(0))); }
    VX_STEP(0x85B39) { VX_RETURN; }
    VX_END;
}

// Command: a running title music asked to fade out.
void introStartMusicFade(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // A zero state is left alone. Writing 0x1F with no music running would make it nonzero, and
    // both ends of the intro wait for it to become zero.
    VX_STEP(0x85B3E) { tstB(eaAbsLong(kTitleMusicState)); }
    VX_STEP(0x85B41) { if (branchTaken(kEQ)) VX_JUMP(0x85B45); }
    VX_STEP(0x85B43) { moveBImm(0x1F, eaAbsLong(kTitleMusicState)); }
    VX_STEP(0x85B45) { VX_RETURN; }
    VX_END;
}

// Command: nothing.
void introEmptyCommand(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // No argument word is read, so a script entry for this command is a single word.
    VX_STEP(0x85C30) { /* a no-operation instruction */ }
    VX_STEP(0x85C32) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sequences
