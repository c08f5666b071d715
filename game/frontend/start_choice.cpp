// The choice between a new game and a level password, after the title. ESC goes back to the title
// (D0 = 1); fire chooses (D0 = 0) with menuChoice 0 for a new game, 4 for a password.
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
// Runs a two-line menu whose state is kMenuChoice, used both as the answer and as a byte offset
// into a table of text lists. The bare background is faded in first; then a redraw loop prints the
// page with the current choice over it, flips the pictures and waits for the input to be released
// before polling. Up or down changes the choice and its subtitle and goes back to the redraw. ESC
// and fire set D0 and meet at a common fade-out.
constexpr uint32_t kStartChoiceLists = 0x8B3C4;        // two longs, by menuChoice
constexpr uint32_t kStartChoiceTextList = 0x8B3E4;
constexpr uint32_t kStartChoiceHeadingList = 0x8B40C;
constexpr uint32_t kNewGameSubtitle = 23;
constexpr uint32_t kPasswordSubtitle = 29;
}  // namespace

void runStartChoiceMenu(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8B296) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8B299) { VX_CALL(entry::kLoadFrontEndFont); }
    VX_STEP(0x8B29B) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    VX_STEP(0x8B29D) { moveaL(var(kFileLoadBuffer), A(0)); }
    VX_STEP(0x8B29F) { addaLImm(kFontCopyOffset, A(0)); }
    VX_STEP(0x8B2A1) { moveL(A(0).getLong(), var(kTextFont)); }
    // Every visit starts on the new game; the first subtitle below relies on this and is not
    // looked up from the choice.
    VX_STEP(0x8B2A3) { clrW(var(kMenuChoice)); }
    VX_STEP(0x8B2A5) { clrW(var(kCameraX)); }
    VX_STEP(0x8B2A7) { clrW(var(kCameraY)); }
    VX_STEP(0x8B2A9) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8B2AB) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8B2AD) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8B2AF) { moveWImm(11, D(0)); }
    VX_STEP(0x8B2B1) { clrB(var(kFadeRate)); }
    VX_STEP(0x8B2B3) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x8B2B5) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8B2B7) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x8B2B9) { movemLPredec(d0a6(), sp()); }
    VX_STEP(0x8B2BB) { moveq(kNewGameSubtitle, D(0)); }
    VX_STEP(0x8B2BD) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8B2BF) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    VX_STEP(0x8B2C1) { movemLPostinc(sp(), d0a6()); }
    // The page with the highlighted choice.
    VX_STEP(0x8B2C3) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8B2C5) { moveaLImm(kStartChoiceHeadingList, A(0)); }
    VX_STEP(0x8B2C7) { VX_CALL(entry::kPrintTextList); }
    VX_STEP(0x8B2C9) { moveaLImm(kStartChoiceTextList, A(0)); }
    VX_STEP(0x8B2CB) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8B2CD) { moveWEa(var(kMenuChoice), D(0)); }
    VX_STEP(0x8B2CF) { lea(eaAbsLong(kStartChoiceLists), A(0)); }
    // The choice is already scaled to the table's four-byte entries: 0 picks the first list and 4
    // the second, so no shift is needed.
    VX_STEP(0x8B2D1) { moveaL(eaIndexWord(A(0), 0, D(0).getWord()), A(0)); }
    VX_STEP(0x8B2D3) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8B2D5) { VX_CALL(entry::kFlipPictureScreens); }
    // Without this wait a held direction would toggle the choice again on each redraw. It also
    // jumps to kQuitToTitle itself on ESC, so D0 = 1 is returned only for an ESC caught by the
    // poll below.
    VX_STEP(0x8B2D7) { VX_CALL(entry::kWaitInputReleased); }
    // Polled without frame waits: ESC first, then up or down, then fire.
    VX_STEP(0x8B2D9) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8B2DB) { if (branchTaken(kNE)) VX_JUMP(0x8B2E1); }
    VX_STEP(0x8B2DD) { moveq(1, D(0)); }
    VX_STEP(0x8B2DF) { VX_JUMP(0x8B30F); }
    // One sample serves all three tests, since interrupts may change kMenuInput between them. A
    // direction pressed together with fire therefore moves the choice and does not confirm it.
    VX_STEP(0x8B2E1) { moveBEa(var(kMenuInput), D(0)); }
    VX_STEP(0x8B2E3) { btstL(0, D(0)); }
    VX_STEP(0x8B2E5) { if (branchTaken(kNE)) VX_JUMP(0x8B2FB); }
    VX_STEP(0x8B2E7) { btstL(1, D(0)); }
    VX_STEP(0x8B2E9) { if (branchTaken(kNE)) VX_JUMP(0x8B2FB); }
    VX_STEP(0x8B2EB) { btstL(7, D(0)); }
    VX_STEP(0x8B2ED) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x8B2D9); }
    VX_STEP(0x8B2EF) { moveq(kFireChannel, D(0)); }
    VX_STEP(0x8B2F1) { moveq(kFireEffect, D(1)); }
    VX_STEP(0x8B2F3) { VX_CALL(entry::kPlayChannelEffect); }
    // Written on the fire path only; leaving with ESC keeps the old kLevelTileSet.
    VX_STEP(0x8B2F5) { moveWImm(0xFFFF, var(kLevelTileSet)); }
    VX_STEP(0x8B2F7) { moveq(0, D(0)); }
    VX_STEP(0x8B2F9) { VX_JUMP(0x8B30F); }
    // With two choices up and down do the same: XOR 4 turns 0 into 4 and 4 back into 0. Another
    // line in the menu would need separate handling of the two directions.
    VX_STEP(0x8B2FB) { eorWImm(4, var(kMenuChoice)); }
    VX_STEP(0x8B2FD) { movemLPredec(d0a6(), sp()); }
    VX_STEP(0x8B2FF) { moveq(kNewGameSubtitle, D(0)); }
    // The subtitle number is preset for the new game and replaced if the toggled choice is not 0.
    // The test has to follow the preset, because loading D0 changes the flags.
    VX_STEP(0x8B301) { tstW(var(kMenuChoice)); }
    VX_STEP(0x8B303) { if (branchTaken(kEQ)) VX_JUMP(0x8B307); }
    VX_STEP(0x8B305) { moveq(kPasswordSubtitle, D(0)); }
    VX_STEP(0x8B307) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8B309) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    VX_STEP(0x8B30B) { movemLPostinc(sp(), d0a6()); }
    VX_STEP(0x8B30D) { VX_JUMP(0x8B2C3); }
    // The standard front-end fade-out.
    FRONTEND_FADE_OUT(0x8B30F)
    VX_STEP(0x8B31D) { tstW(var(kMenuChoice)); }
    // The caller gets two results: D0 tells ESC from fire, and the flags from the test just above
    // tell a new game (zero) from a password. A step added in between must keep both.
    VX_STEP(0x8B31F) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
