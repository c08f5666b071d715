// The front end's blinking prompt, its message screens and its small input waits. Every wait
// here is a busy loop or a frame loop that the interrupts end: they update the input bytes and
// step the fades between emulated instructions. ESC leaves for the title from every one of them.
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
// Shows message pages, draws and alternates the two prompt pairs, and waits for input in several
// ways. The message entries load a text list into A0 and join one body, which prints it during the
// fade-out, fades in and then calls the blink step once per frame. That step counts in
// kMenuMessageTimer, flips a phase bit in kMenuFlags and draws one pair straight into the shown
// picture. The waits poll kKeyChar, kMenuInput or kJoystickPort1, and those that test for ESC jump
// to kQuitToTitle instead of returning.
constexpr uint32_t kInvalidPasswordList = 0x8C55A;
constexpr uint32_t kPlayerModeMismatchList = 0x8C570;
constexpr uint32_t kAddSubtitle = 0x10000;        // bit 16: add to the subtitles shown
}  // namespace

// The two entries show their message and subtitles over the front-end picture, then wait with
// the prompt blinking. Neither returns: ESC and fire both leave for the title, fire with A2
// naming this screen, which tells the host to keep the game session.
void showPlayerModeMismatchScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C430) { moveaLImm(kPlayerModeMismatchList, A(0)); }
    // The subtitle calls need D0 and A6, and the list address in A0 has to reach the shared body,
    // so the registers are saved around both calls.
    VX_STEP(0x8C433) { movemLPredec(d0a6(), sp()); }
    VX_STEP(0x8C435) { moveLImm(108, D(0)); }
    VX_STEP(0x8C437) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8C439) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    // The first call passes a plain number, the second sets bit 16 as well (0x1006B), so that
    // subtitle 107 joins 106 or 108 instead of replacing it.
    VX_STEP(0x8C43B) { moveLImm(kAddSubtitle | 107, D(0)); }
    VX_STEP(0x8C43D) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    VX_STEP(0x8C43F) { movemLPostinc(sp(), d0a6()); }
    // Skips the second entry, which has its own list and subtitles and runs straight on into the
    // body.
    VX_STEP(0x8C441) { VX_JUMP(entry::kMessageScreenBody); }
    VX_STEP(0x8C462) { moveaLImm(kInvalidPasswordList, A(0)); }
    VX_STEP(0x8C465) { movemLPredec(d0a6(), sp()); }
    VX_STEP(0x8C467) { moveLImm(106, D(0)); }
    VX_STEP(0x8C469) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8C46B) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    VX_STEP(0x8C46D) { moveLImm(kAddSubtitle | 107, D(0)); }
    VX_STEP(0x8C46F) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    VX_STEP(0x8C471) { movemLPostinc(sp(), d0a6()); }
    // messageScreenBody: A0 = the message's text list.
    VX_STEP(0x8C490) { movemLPredec(allButSp(), sp()); }
    // The list address gets its own stack slot because it is needed again only after the font,
    // display and background calls. It must be popped before the saved registers are restored.
    VX_STEP(0x8C493) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x8C495) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8C497) { VX_CALL(entry::kLoadFrontEndFont); }
    VX_STEP(0x8C499) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    VX_STEP(0x8C49B) { moveLEa(var(kFileLoadBuffer), D(0)); }
    VX_STEP(0x8C49D) { addLImm(kFontCopyOffset, D(0)); }
    VX_STEP(0x8C49F) { moveL(D(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8C4A1) { clrW(var(kCameraX)); }
    VX_STEP(0x8C4A3) { clrW(var(kCameraY)); }
    VX_STEP(0x8C4A5) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8C4A7) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8C4A9) { clrB(var(kFadeRate)); }
    // Starts the fade-out only if the screen was not already marked as faded out; the bit is set
    // either way.
    VX_STEP(0x8C4AB) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8C4AD) { if (branchTaken(kNE)) VX_JUMP(0x8C4B1); }
    VX_STEP(0x8C4AF) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8C4B1) { moveaL(popL(), A(0)); }
    // The text is printed while the fade-out may still be running. The wait below then holds back
    // the fade-in and the flip until the old picture is gone.
    VX_STEP(0x8C4B3) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8C4B5) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8C4B7) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8C4B5); }
    VX_STEP(0x8C4B9) { clrB(var(kFadeRate)); }
    VX_STEP(0x8C4BB) { moveWImm(11, D(0)); }
    VX_STEP(0x8C4BD) { clrB(var(kFadeRate)); }
    VX_STEP(0x8C4BF) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x8C4C1) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8C4C3) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x8C4C5) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8C4C7) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8C4C9) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x8C4CB) { clrB(var(kMenuMessageTimer)); }
    VX_STEP(0x8C4CD) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8C4CF) { VX_CALL(entry::kBlinkPrompt); }
    // ESC is tested before fire, so it wins when both are down in the same frame.
    VX_STEP(0x8C4D1) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8C4D3) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8C4D5) { btstB(7, var(kMenuInput)); }
    VX_STEP(0x8C4D7) { if (branchTaken(kEQ)) VX_JUMP(0x8C4CD); }
    // This has to come after the last kBlinkPrompt call, since drawing a prompt pair loads A2 with
    // the font address. The ESC jump above skips it, so A2 names this screen on the fire path
    // alone.
    VX_STEP(0x8C4D9) { moveaLImm(entry::kMessageScreenBody, A(2)); }
    VX_STEP(0x8C4DB) { VX_JUMP(entry::kQuitToTitle); }
    VX_END;
}

// The prompt pairs go straight into the picture being shown; the work buffer keeps what the
// caller drew.
void drawPromptPairA(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The glyph routine is pointed at the visible picture by swapping the work screen pointer; the
    // old pointer waits on the stack and must be put back before returning.
    VX_STEP(0x8C5A8) { moveLEa(var(kPictureWorkScreen), pushL()); }
    VX_STEP(0x8C5AB) { moveLEa(var(kPictureScreen), var(kPictureWorkScreen)); }
    VX_STEP(0x8C5AD) { moveaL(var(kFileLoadBuffer), A(2)); }
    VX_STEP(0x8C5AF) { addaLImm(kFontCopyOffset, A(2)); }
    // The font is set anew because the calling screen may have left kTextFont on another one, as
    // the results screen does with its column fonts. It is not restored afterwards.
    VX_STEP(0x8C5B1) { moveL(A(2).getLong(), var(kTextFont)); }
    VX_STEP(0x8C5B3) { moveq(1, D(0)); }
    VX_STEP(0x8C5B5) { moveWImm(120, D(6)); }
    VX_STEP(0x8C5B7) { moveWImm(184, D(7)); }
    VX_STEP(0x8C5B9) { VX_CALL(entry::kDrawPromptGlyph); }
    VX_STEP(0x8C5BB) { moveq(2, D(0)); }
    // Only D0 and D6 are reloaded for the second glyph, so the 184 in D7 has to survive the first
    // call.
    VX_STEP(0x8C5BD) { moveWImm(178, D(6)); }
    VX_STEP(0x8C5BF) { VX_CALL(entry::kDrawPromptGlyph); }
    VX_STEP(0x8C5C1) { moveLEa(popL(), var(kPictureWorkScreen)); }
    // The prompt's subtitle is requested each time this pair is drawn; the other pair does not ask
    // for one.
    VX_STEP(0x8C5C3) { movemLPredec(d0a6(), sp()); }
    VX_STEP(0x8C5C5) { moveLImm(kPromptSubtitle, D(0)); }
    VX_STEP(0x8C5C7) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8C5C9) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    VX_STEP(0x8C5CB) { movemLPostinc(sp(), d0a6()); }
    VX_STEP(0x8C5CD) { VX_RETURN; }
    VX_END;
}

// Draws glyphs 3 and 4 in place of 1 and 2, using the same temporary swap of the work screen
// pointer. The second glyph goes to 184 in D6 where the first pair uses 178. Like the first pair
// it overwrites D0, D6, D7 and A2, so a caller must save what it keeps there.
void drawPromptPairB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C5FA) { moveLEa(var(kPictureWorkScreen), pushL()); }
    VX_STEP(0x8C5FD) { moveLEa(var(kPictureScreen), var(kPictureWorkScreen)); }
    VX_STEP(0x8C5FF) { moveaL(var(kFileLoadBuffer), A(2)); }
    VX_STEP(0x8C601) { addaLImm(kFontCopyOffset, A(2)); }
    VX_STEP(0x8C603) { moveL(A(2).getLong(), var(kTextFont)); }
    VX_STEP(0x8C605) { moveq(3, D(0)); }
    VX_STEP(0x8C607) { moveWImm(120, D(6)); }
    VX_STEP(0x8C609) { moveWImm(184, D(7)); }
    VX_STEP(0x8C60B) { VX_CALL(entry::kDrawPromptGlyph); }
    VX_STEP(0x8C60D) { moveq(4, D(0)); }
    VX_STEP(0x8C60F) { moveWImm(184, D(6)); }
    VX_STEP(0x8C611) { VX_CALL(entry::kDrawPromptGlyph); }
    VX_STEP(0x8C613) { moveLEa(popL(), var(kPictureWorkScreen)); }
    VX_STEP(0x8C615) { VX_RETURN; }
    VX_END;
}

// Once per frame while a screen waits: every 16th call changes the pair shown.
void blinkPrompt(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The byte wraps to zero after 256 / 16 = 16 additions, and only then does the pair change.
    // The timer must start at a multiple of 16: from 8 it would go 248, 8 and never meet zero,
    // which is why the waiting screens clear it first.
    VX_STEP(0x8C634) { addBImm(16, var(kMenuMessageTimer)); }
    VX_STEP(0x8C637) { if (branchTaken(kNE)) VX_JUMP(0x8C643); }
    // The branch sees the phase bit as it was before the flip: 0 draws pair A, 1 draws pair B. The
    // waiting screens do not reset the bit, so either pair can come first.
    VX_STEP(0x8C639) { bchgB(kPromptPhaseBit, var(kMenuFlags)); }
    VX_STEP(0x8C63B) { if (branchTaken(kEQ)) VX_JUMP(0x8C641); }
    VX_STEP(0x8C63D) { VX_CALL(entry::kDrawPromptPairB); }
    VX_STEP(0x8C63F) { VX_JUMP(0x8C643); }
    VX_STEP(0x8C641) { VX_CALL(entry::kDrawPromptPairA); }
    VX_STEP(0x8C643) { VX_RETURN; }
    VX_END;
}

// waitInputReleased, and at 0x8C678 showTimedTextScreen, a page of masked text shown for 201
// frames unless fire or ESC cut it short.
void waitInputReleased(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C656) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8C659) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8C65B) { tstB(var(kMenuInput)); }
    VX_STEP(0x8C65D) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8C656); }
    // The second loop waits for the key to go as well. It needs its own ESC test, because ESC may
    // arrive after the first loop has ended.
    VX_STEP(0x8C65F) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8C661) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8C663) { tstB(var(kKeyChar)); }
    VX_STEP(0x8C665) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8C65F); }
    VX_STEP(0x8C667) { VX_RETURN; }
    VX_STEP(0x8C678) { clrB(var(kFadeRate)); }
    VX_STEP(0x8C67B) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8C67D) { if (branchTaken(kNE)) VX_JUMP(0x8C681); }
    VX_STEP(0x8C67F) { VX_CALL(entry::kStartFadeOut); }
    // The background and text are drawn only after the fade-out has finished, unlike on the
    // message screens, where both overlap.
    VX_STEP(0x8C681) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8C683) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8C681); }
    VX_STEP(0x8C685) { clrB(var(kFadeRate)); }
    VX_STEP(0x8C687) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8C689) { VX_CALL(entry::kClearScratchBuffer); }
    // Beyond a 16-bit displacement from A5.
    VX_STEP(0x8C68B) { moveaL(A(5), A(0)); }
    VX_STEP(0x8C68D) { addaLImm(kTextFontFile + kTimedScreenFontOffset, A(0)); }
    VX_STEP(0x8C68F) { moveL(A(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8C691) { moveaLImm(kTimedScreenText, A(0)); }
    VX_STEP(0x8C693) { VX_CALL(entry::kPrintMaskedText); }
    VX_STEP(0x8C695) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8C697) { moveWImm(11, D(0)); }
    VX_STEP(0x8C699) { clrB(var(kFadeRate)); }
    VX_STEP(0x8C69B) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x8C69D) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8C69F) { VX_CALL(entry::kStartFadeIn); }
    // DBcc stops when D7 passes from 0 to -1, so 200 gives 201 passes. D7 must survive the frame
    // wait; calling kBlinkPrompt in this loop would break the count, since the prompt drawing
    // loads 184 into D7.
    VX_STEP(0x8C6A1) { moveWImm(200, D(7)); }
    VX_STEP(0x8C6A3) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8C6A5) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8C6A7) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8C6A9) { btstB(7, var(kMenuInput)); }
    // Fire leaves for the title just as ESC does, so the routine returns to its caller only when
    // the countdown runs out.
    VX_STEP(0x8C6AB) { if (branchTaken(kNE)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8C6AD) { if (dbcc(kF, D(7))) VX_JUMP(0x8C6A3); }
    VX_STEP(0x8C6AF) { VX_RETURN; }
    VX_END;
}

// Waits for a new character and returns it in D0, zero-extended because D0 is cleared before the
// byte is loaded. Clearing kKeyChar first keeps an earlier key from ending the wait at once. ESC
// gets no special treatment and is returned like other keys.
void waitKeyPress(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C6F6) { moveq(0, D(0)); }
    VX_STEP(0x8C6F9) { clrB(var(kKeyChar)); }
    VX_STEP(0x8C6FB) { moveBEa(var(kKeyChar), D(0)); }
    VX_STEP(0x8C6FD) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x8C6FB); }
    VX_STEP(0x8C6FF) { VX_RETURN; }
    VX_END;
}

// Waits for a press and then its release, reading bit 7 of kJoystickPort1 through the sign flag. A
// button already held on entry passes the first loop at once, so its release completes the click.
// The keyboard is not looked at.
void waitFireClick(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C706) { moveBEa(var(kJoystickPort1), D(0)); }
    VX_STEP(0x8C709) { if (branchTaken(kPL)) VX_WAIT_LOOP(0x8C706); }
    VX_STEP(0x8C70B) { moveBEa(var(kJoystickPort1), D(0)); }
    VX_STEP(0x8C70D) { if (branchTaken(kMI)) VX_WAIT_LOOP(0x8C70B); }
    VX_STEP(0x8C70F) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
