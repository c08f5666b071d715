// The password page between two worlds: the password of the level about to start, with its world
// and level digits, shown until fire is pressed anew.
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

// Builds the text of the level password, draws the page and holds it until fire. The symbols left
// in kPasswordSymbols are scrambled and mapped through kPasswordAlphabet into kPasswordText, which
// must be done before kPasswordTextList is printed. The background, heading, password and two
// digits are drawn first, then the pictures are flipped and the fade-in starts. After the input
// wait the picture is faded out, and the routine returns once kPaletteFadeOut has dropped to zero.
void showPasswordScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8B6BC) { moveBImm(1, var(kPasswordTextValid)); }
    VX_STEP(0x8B6BF) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8B6C1) { VX_CALL(entry::kLoadFrontEndFont); }
    VX_STEP(0x8B6C3) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    // kFileLoadBuffer holds a pointer, so this reads the buffer's address; the font used for
    // printing lies kFontCopyOffset bytes beyond it.
    VX_STEP(0x8B6C5) { moveLEa(var(kFileLoadBuffer), D(0)); }
    VX_STEP(0x8B6C7) { addLImm(kFontCopyOffset, D(0)); }
    VX_STEP(0x8B6C9) { moveL(D(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8B6CB) { VX_CALL(entry::kEncodePassword); }
    // The text step: the exchange, then each symbol XOR the running value through the alphabet.
    VX_STEP(0x8B6CD) { lea(var(kPasswordSymbols), A(0)); }
    // D0 keeps the first byte while the second overwrites it. The exchange is done in place, so a
    // second pass over the same symbols would swap them back.
    VX_STEP(0x8B6CF) { moveBEa(eaDisp16(A(0), kPasswordSwapFirst), D(0)); }
    VX_STEP(0x8B6D1) { moveBEa(eaDisp16(A(0), kPasswordSwapSecond), eaDisp16(A(0), kPasswordSwapFirst)); }
    VX_STEP(0x8B6D3) { moveB(D(0).getByte(), eaDisp16(A(0), kPasswordSwapSecond)); }
    VX_STEP(0x8B6D5) { lea(eaAbsLong(kPasswordAlphabet), A(1)); }
    VX_STEP(0x8B6D7) { lea(eaAbsLong(kPasswordText), A(2)); }
    // D1 must be clear above its low byte because it serves as a word index. The first symbol goes
    // through the alphabet unchanged and also becomes the starting value of the chain.
    VX_STEP(0x8B6D9) { moveq(0, D(1)); }
    VX_STEP(0x8B6DB) { moveBEa(eaPostIncB(A(0)), D(1)); }
    VX_STEP(0x8B6DD) { moveBEa(eaIndexWord(A(1), 0, D(1).getWord()), eaPostIncB(A(2))); }
    // DBcc runs its loop count plus one times, so length - 2 gives length - 1 passes: the symbols
    // after the first.
    VX_STEP(0x8B6DF) { moveq(kPasswordLength - 2, D(7)); }
    VX_STEP(0x8B6E1) { moveq(0, D(0)); }
    VX_STEP(0x8B6E3) { moveBEa(eaPostIncB(A(0)), D(0)); }
    // The chain feeds on its own results. With symbols 5, 9, 3 the first index is 5, then 9 XOR 5
    // = 12 and the running value becomes 17, then 3 XOR 17 = 18 and it becomes 35, cut to 3.
    VX_STEP(0x8B6E5) { eorBEa(D(1), D(0)); }
    VX_STEP(0x8B6E7) { addBEa(D(0), D(1)); }
    // Keeping the running value in 0 to 31 keeps the next index in that range too, provided the
    // symbols are themselves below 32.
    VX_STEP(0x8B6E9) { andBImm(31, D(1)); }
    VX_STEP(0x8B6EB) { moveBEa(eaIndexWord(A(1), 0, D(0).getWord()), eaPostIncB(A(2))); }
    VX_STEP(0x8B6ED) { if (dbcc(kF, D(7))) VX_JUMP(0x8B6E1); }
    VX_STEP(0x8B6EF) { clrW(var(kCameraX)); }
    VX_STEP(0x8B6F1) { clrW(var(kCameraY)); }
    VX_STEP(0x8B6F3) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8B6F5) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8B6F7) { moveaLImm(kPasswordHeadingList, A(0)); }
    VX_STEP(0x8B6F9) { VX_CALL(entry::kPrintTextList); }
    VX_STEP(0x8B6FB) { moveaLImm(kPasswordTextList, A(0)); }
    VX_STEP(0x8B6FD) { VX_CALL(entry::kPrintTextListMedium); }
    // The world digit, counted from 0, and the level digit within the world.
    VX_STEP(0x8B6FF) { moveaLImm(kPasswordWorldList, A(0)); }
    VX_STEP(0x8B701) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x8B703) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x8B705) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x8B707) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcNoOp19))); }
    VX_STEP(0x8B709) { moveaL(popL(), A(4)); }
    // Four levels make a world: level index 6 gives world 6 >> 2 = 1 and, further down, level 6 &
    // 3 = 2.
    VX_STEP(0x8B70B) { lsrW(2, D(0)); }
    VX_STEP(0x8B70D) { addBImm(kDigitZero, D(0)); }
    VX_STEP(0x8B70F) { moveB(D(0).getByte(), eaDisp16(A(0), kDigitByte)); }
    VX_STEP(0x8B711) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8B713) { moveaLImm(kPasswordLevelList, A(0)); }
    // The level index is read again because the shift and the digit offset have used up D0.
    VX_STEP(0x8B715) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x8B717) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x8B719) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x8B71B) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcNoOp20))); }
    VX_STEP(0x8B71D) { moveaL(popL(), A(4)); }
    VX_STEP(0x8B71F) { andWImm(3, D(0)); }
    VX_STEP(0x8B721) { addBImm(kDigitZero, D(0)); }
    VX_STEP(0x8B723) { moveB(D(0).getByte(), eaDisp16(A(0), kDigitByte)); }
    VX_STEP(0x8B725) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8B727) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8B729) { moveWImm(11, D(0)); }
    VX_STEP(0x8B72B) { clrB(var(kFadeRate)); }
    VX_STEP(0x8B72D) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x8B72F) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8B731) { VX_CALL(entry::kStartFadeIn); }
    // A button still held from the shop must be released first.
    VX_STEP(0x8B733) { tstB(var(kMenuInput)); }
    VX_STEP(0x8B735) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8B733); }
    // Starting from zero puts the first change of the prompt on the 16th frame of the wait.
    VX_STEP(0x8B737) { clrB(var(kMenuMessageTimer)); }
    VX_STEP(0x8B739) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8B73B) { VX_CALL(entry::kBlinkPrompt); }
    VX_STEP(0x8B73D) { btstB(7, var(kMenuInput)); }
    VX_STEP(0x8B73F) { if (branchTaken(kEQ)) VX_JUMP(0x8B739); }
    VX_STEP(0x8B741) { clrB(var(kFadeRate)); }
    // The bit test reports the old state: if the screen was already marked as faded out, no second
    // fade-out is started.
    VX_STEP(0x8B743) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8B745) { if (branchTaken(kNE)) VX_JUMP(0x8B749); }
    VX_STEP(0x8B747) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8B749) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8B74B) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8B749); }
    VX_STEP(0x8B74D) { clrB(var(kFadeRate)); }
    VX_STEP(0x8B74F) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
