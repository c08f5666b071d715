// The results screen that ends every game: both players' characters, scores and the world and
// level each reached, in two columns, the column of the higher score in the second glyph set;
// the running game's password when there is one. It hands the scores to the host, plays the
// results music and waits for fire; an attract demo leaves by itself after 150 frames. A score
// digit d is stored one code below the other digits, as 47 + d; the right column is player 2's,
// printed 160 pixels further right with its own font.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_ops.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::frontend {

using namespace Sim68k;
using game::flow::kPlayerLevelReached;
using game::flow::kPlayerScore;

namespace {
constexpr uint32_t kScoreMask = 0x7FFFFFFF;        // bit 31 is the panel's redraw request
constexpr uint32_t kLargestScore = 999999;         // six digits
constexpr uint32_t kResultsMusicTrack = 2;
constexpr uint16_t kLoopMusicTrack = 5;
constexpr uint16_t kDemoFrames = 150;
constexpr uint16_t kAttractDemoPlayback = 2;
}  // namespace

// A score as it is printed: without the panel's redraw request, and at most six digits.
#define FRONTEND_PRINTED_SCORE(at, player, skip)                                          \
    VX_STEP(at) { moveLEa(var(kPlayerScore + 4 * (player)), D(0)); }                      \
    VX_STEP((at) + 2) { andLImm(kScoreMask, D(0)); }                                \
    VX_STEP((at) + 4) { cmpLImm(kLargestScore, D(0)); }                                   \
    VX_STEP((at) + 6) { if (branchTaken(kLS)) VX_JUMP(skip); }                            \
    VX_STEP((at) + 8) { moveLImm(kLargestScore, D(0)); }

void showResultsScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BDDA) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8BDDD) { VX_CALL(entry::kLoadFrontEndFont); }
    VX_STEP(0x8BDDF) { moveLEa(var(kFileLoadBuffer), D(0)); }
    VX_STEP(0x8BDE1) { addLImm(kFontCopyOffset, D(0)); }
    VX_STEP(0x8BDE3) { moveL(D(0).getLong(), var(kResultsLeftFont)); }
    VX_STEP(0x8BDE5) { moveL(D(0).getLong(), var(kResultsRightFont)); }
    // The higher score, redraw requests aside, is printed in the second glyph set.
    VX_STEP(0x8BDE7) { moveLEa(var(kPlayerScore), D(1)); }
    VX_STEP(0x8BDE9) { andLImm(kScoreMask, D(1)); }
    VX_STEP(0x8BDEB) { moveLEa(var(kPlayerScore + 4), D(2)); }
    VX_STEP(0x8BDED) { andLImm(kScoreMask, D(2)); }
    VX_STEP(0x8BDEF) { cmpL(D(2).getLong(), D(1)); }
    VX_STEP(0x8BDF1) { if (branchTaken(kEQ)) VX_JUMP(0x8BDFB); }
    VX_STEP(0x8BDF3) { if (branchTaken(kCS)) VX_JUMP(0x8BDF9); }
    VX_STEP(0x8BDF5) { addLImm(kSecondGlyphSetOffset, var(kResultsLeftFont)); }
    VX_STEP(0x8BDF7) { VX_JUMP(0x8BDFB); }
    VX_STEP(0x8BDF9) { addLImm(kSecondGlyphSetOffset, var(kResultsRightFont)); }
    VX_STEP(0x8BDFB) { moveWImm(0xFFC1, var(kMusicFade)); }  // -63: fade the music out
    VX_STEP(0x8BDFD) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    VX_STEP(0x8BDFF) { moveL(D(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8BE01) { clrW(var(kCameraX)); }
    VX_STEP(0x8BE03) { clrW(var(kCameraY)); }
    VX_STEP(0x8BE05) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8BE07) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8BE09) { moveaLImm(kResultsHeadingList, A(0)); }
    VX_STEP(0x8BE0B) { VX_CALL(entry::kPrintTextList); }
    // Player 1's character, when there is one.
    VX_STEP(0x8BE0D) { moveq(0, D(0)); }
    VX_STEP(0x8BE0F) { moveWEa(var(kPlayerCharacter), D(0)); }
    VX_STEP(0x8BE11) { if (branchTaken(kEQ)) VX_JUMP(0x8BE1F); }
    VX_STEP(0x8BE13) { subqW(1, D(0)); }
    VX_STEP(0x8BE15) { lslW(2, D(0)); }
    VX_STEP(0x8BE17) { lea(eaAbsLong(kCharacterNameLists), A(0)); }
    VX_STEP(0x8BE19) { moveaL(eaIndexWord(A(0), 0, D(0).getWord()), A(0)); }
    VX_STEP(0x8BE1B) { moveLEa(var(kResultsLeftFont), var(kTextFont)); }
    VX_STEP(0x8BE1D) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8BE1F) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x8BE21) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8BE23) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcSubmitScore))); }
    VX_STEP(0x8BE25) { movemLPostinc(sp(), only(A(6))); }
    // Without a second player the right column and both score, world and level lines go.
    VX_STEP(0x8BE27) { moveq(0, D(0)); }
    VX_STEP(0x8BE29) { moveWEa(var(kPlayerCharacter + 2), D(0)); }
    VX_STEP(0x8BE2B) { if (branchTaken(kEQ)) VX_JUMP(0x8BE91); }
    VX_STEP(0x8BE2D) { subqW(1, D(0)); }
    VX_STEP(0x8BE2F) { lslW(2, D(0)); }
    VX_STEP(0x8BE31) { lea(eaAbsLong(kCharacterNameLists), A(0)); }
    VX_STEP(0x8BE33) { moveaL(eaIndexWord(A(0), 0, D(0).getWord()), A(0)); }
    VX_STEP(0x8BE35) { VX_CALL(entry::kPrintRightColumn); }
    // Scores.
    FRONTEND_PRINTED_SCORE(0x8BE37, 0, 0x8BE41)
    VX_STEP(0x8BE41) { moveaLImm(kResultsScoreDigits, A(0)); }
    VX_STEP(0x8BE43) { VX_CALL(entry::kFormatNumber); }
    VX_STEP(0x8BE45) { moveLEa(var(kResultsLeftFont), var(kTextFont)); }
    VX_STEP(0x8BE47) { moveaLImm(kResultsScoreList, A(0)); }
    VX_STEP(0x8BE49) { VX_CALL(entry::kPrintTextListMedium); }
    FRONTEND_PRINTED_SCORE(0x8BE4B, 1, 0x8BE55)
    VX_STEP(0x8BE55) { moveaLImm(kResultsScoreDigits, A(0)); }
    VX_STEP(0x8BE57) { VX_CALL(entry::kFormatNumber); }
    VX_STEP(0x8BE59) { moveaLImm(kResultsScoreList, A(0)); }
    VX_STEP(0x8BE5B) { VX_CALL(entry::kPrintRightColumn); }
    // World digits, then level digits.
    VX_STEP(0x8BE5D) { moveWEa(var(kPlayerLevelReached), D(0)); }
    VX_STEP(0x8BE5F) { lsrW(2, D(0)); }
    VX_STEP(0x8BE61) { addBImm(kDigitZero, D(0)); }
    VX_STEP(0x8BE63) { moveB(D(0).getByte(), eaAbsLong(kResultsWorldDigit)); }
    VX_STEP(0x8BE65) { moveLEa(var(kResultsLeftFont), var(kTextFont)); }
    VX_STEP(0x8BE67) { moveaLImm(kResultsWorldList, A(0)); }
    VX_STEP(0x8BE69) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8BE6B) { moveWEa(var(kPlayerLevelReached + 2), D(0)); }
    VX_STEP(0x8BE6D) { lsrW(2, D(0)); }
    VX_STEP(0x8BE6F) { addBImm(kDigitZero, D(0)); }
    VX_STEP(0x8BE71) { moveB(D(0).getByte(), eaAbsLong(kResultsWorldDigit)); }
    VX_STEP(0x8BE73) { moveaLImm(kResultsWorldList, A(0)); }
    VX_STEP(0x8BE75) { VX_CALL(entry::kPrintRightColumn); }
    VX_STEP(0x8BE77) { moveWEa(var(kPlayerLevelReached), D(0)); }
    VX_STEP(0x8BE79) { andWImm(3, D(0)); }
    VX_STEP(0x8BE7B) { addBImm(kDigitZero, D(0)); }
    VX_STEP(0x8BE7D) { moveB(D(0).getByte(), eaAbsLong(kResultsLevelDigit)); }
    VX_STEP(0x8BE7F) { moveLEa(var(kResultsLeftFont), var(kTextFont)); }
    VX_STEP(0x8BE81) { moveaLImm(kResultsLevelList, A(0)); }
    VX_STEP(0x8BE83) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8BE85) { moveWEa(var(kPlayerLevelReached + 2), D(0)); }
    VX_STEP(0x8BE87) { andWImm(3, D(0)); }
    VX_STEP(0x8BE89) { addBImm(kDigitZero, D(0)); }
    VX_STEP(0x8BE8B) { moveB(D(0).getByte(), eaAbsLong(kResultsLevelDigit)); }
    VX_STEP(0x8BE8D) { moveaLImm(kResultsLevelList, A(0)); }
    VX_STEP(0x8BE8F) { VX_CALL(entry::kPrintRightColumn); }
    // The running game's password under its prompt glyph.
    VX_STEP(0x8BE91) { tstB(var(kPasswordTextValid)); }
    VX_STEP(0x8BE93) { if (branchTaken(kEQ)) VX_JUMP(0x8BEA7); }
    VX_STEP(0x8BE95) { moveaL(var(kFileLoadBuffer), A(2)); }
    VX_STEP(0x8BE97) { addaLImm(kFontCopyOffset, A(2)); }
    VX_STEP(0x8BE99) { moveL(A(2).getLong(), var(kTextFont)); }
    VX_STEP(0x8BE9B) { moveq(0, D(0)); }
    VX_STEP(0x8BE9D) { moveWImm(128, D(6)); }
    VX_STEP(0x8BE9F) { moveWImm(152, D(7)); }
    VX_STEP(0x8BEA1) { VX_CALL(entry::kDrawPromptGlyph); }
    VX_STEP(0x8BEA3) { moveaLImm(kPasswordTextList, A(0)); }
    VX_STEP(0x8BEA5) { VX_CALL(entry::kPrintTextListMedium); }
    // Shown while still dark; the music and the fade-in bring it up.
    VX_STEP(0x8BEA7) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8BEA9) { moveq(kResultsMusicTrack, D(0)); }
    VX_STEP(0x8BEAB) { VX_CALL(entry::kPlayMusicTrack); }
    VX_STEP(0x8BEAD) { moveWImm(11, D(0)); }
    VX_STEP(0x8BEAF) { clrB(var(kFadeRate)); }
    VX_STEP(0x8BEB1) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x8BEB3) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8BEB5) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x8BEB7) { moveWImm(kLoopMusicTrack, eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x8BEB9) { tstW(eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x8BEBB) { if (branchTaken(kPL)) VX_WAIT_LOOP(0x8BEB9); }
    VX_STEP(0x8BEBD) { tstB(var(kMenuInput)); }
    VX_STEP(0x8BEBF) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8BEBD); }
    VX_STEP(0x8BEC1) { clrB(var(kMenuMessageTimer)); }
    VX_STEP(0x8BEC3) { moveWImm(kDemoFrames, D(0)); }
    // ESC and fire are read each frame; a demo's countdown ends the wait before them.
    VX_STEP(0x8BEC5) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8BEC7) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x8BEC9) { VX_CALL(entry::kBlinkPrompt); }
    VX_STEP(0x8BECB) { moveLEa(popL(), D(0)); }
    VX_STEP(0x8BECD) { cmpWImm(kAttractDemoPlayback, var(kGameMode)); }
    VX_STEP(0x8BECF) { if (branchTaken(kNE)) VX_JUMP(0x8BED5); }
    VX_STEP(0x8BED1) { subqW(1, D(0)); }
    VX_STEP(0x8BED3) { if (branchTaken(kEQ)) VX_JUMP(0x8BEDD); }
    VX_STEP(0x8BED5) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8BED7) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8BED9) { btstB(7, var(kMenuInput)); }
    VX_STEP(0x8BEDB) { if (branchTaken(kEQ)) VX_JUMP(0x8BEC5); }
    VX_STEP(0x8BEDD) { clrB(var(kFadeRate)); }
    VX_STEP(0x8BEDF) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8BEE1) { if (branchTaken(kNE)) VX_JUMP(0x8BEE5); }
    VX_STEP(0x8BEE3) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8BEE5) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8BEE7) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8BEE5); }
    VX_STEP(0x8BEE9) { clrB(var(kFadeRate)); }
    VX_STEP(0x8BEEB) { VX_RETURN; }
    VX_END;
}

#undef FRONTEND_PRINTED_SCORE


// D0 = value below 1000000, A0 = six bytes: zero-padded digits, each lowered by one.
void formatNumber(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C3FE) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x8C401) { VX_CALL(entry::kFormatDecimal); }
    VX_STEP(0x8C403) { subqL(6, A(0)); }
    VX_STEP(0x8C405) { moveLImm(5, D(1)); }
    VX_STEP(0x8C407) { subqB(1, eaPostIncB(A(0))); }
    VX_STEP(0x8C409) { if (dbcc(kF, D(1))) VX_JUMP(0x8C407); }
    VX_STEP(0x8C40B) { moveq(1, D(0)); }
    VX_STEP(0x8C40D) { VX_RETURN; }
    VX_END;
}

// A0 = text list: printed with only its first entry moved 160 pixels right, in the right
// column's font, which textFont keeps afterwards.
void printRightColumn(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8C418) { moveWEa(eaIndirect(A(0)), pushW()); }
    VX_STEP(0x8C41B) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x8C41D) { addWImm(kRightColumnShift, eaIndirect(A(0))); }
    VX_STEP(0x8C41F) { moveLEa(var(kResultsRightFont), var(kTextFont)); }
    VX_STEP(0x8C421) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8C423) { moveaL(popL(), A(0)); }
    VX_STEP(0x8C425) { moveWEa(popW(), eaIndirect(A(0))); }
    VX_STEP(0x8C427) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
