// The spine of the game's own front end: from the title through the new-game-or-password choice
// to the start of play. It hands over to the host at three points by asking for a snapshot; a
// restored snapshot goes on right after its request, with the registers it saved around it.
//
// From the title on, two words lie on the stack above the return address: the control modes the
// title chose, player 1's first. The way back to the title drops them before the title pushes a
// new pair, and a quit to the title discards them with the rest of the stack.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. The three snapshot names lie inside the routine's text: the step
// before each jumps over it.
#include <cstdint>

#include "game/flow/flow_ops.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_ops.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::frontend {

using namespace Sim68k;
using game::flow::d0a0a6;

namespace {
constexpr uint32_t kFullVolumeFadeOut = 0xFFC1;  // musicFade -63
constexpr uint32_t kFrontEndMusicTrack = 4;
constexpr uint32_t kStartChoiceEscape = 1;
}  // namespace

void runFrontEnd(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8BBD2) { bsetB(0, eaAbsLong(kFrontEndInitDone)); }
    VX_STEP(0x8BBD5) { if (branchTaken(kNE)) VX_JUMP(0x8BBD9); }
    VX_STEP(0x8BBD7) { VX_CALL(entry::kFrontEndInitHook); }
    VX_STEP(0x8BBD9) { moveWImm(kFullVolumeFadeOut, var(kMusicFade)); }
    VX_STEP(0x8BBDB) { clrB(var(kSecondPlayerInput)); }
    // Every entry after the first (the boot clears the variables) waits a frame first.
    VX_STEP(0x8BBDD) { bsetB(0, var(kFrontEndEntered)); }
    VX_STEP(0x8BBDF) { if (branchTaken(kEQ)) VX_JUMP(0x8BBE3); }
    VX_STEP(0x8BBE1) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8BBE3) { moveWImm(kFullVolumeFadeOut, var(kMusicFade)); }
    FRONTEND_FADE_OUT(0x8BBE5)
    // The front-end snapshot, kept locally (D0 = 0).
    VX_STEP(0x8BBF3) { moveq(kFrontEndMusicTrack, D(0)); }
    VX_STEP(0x8BBF5) { movemLPredec(d0a0a6(), sp()); }
    VX_STEP(0x8BBF7) { clrW(D(0)); }
    VX_STEP(0x8BBF9) { VX_JUMP(0x8BC30); }  // over frontEndSnapshotName
    VX_STEP(0x8BC30) { lea(eaAbsLong(kFrontEndSnapshotName), A(0)); }
    VX_STEP(0x8BC33) { moveaL(eaAbsLong(kServiceBase1), A(6)); }
    VX_STEP(0x8BC35) { jsrEa(eaIndirect(A(6))); }
    // A restored front-end snapshot goes on here.
    VX_STEP(0x8BC37) { movemLPostinc(sp(), d0a0a6()); }
    VX_STEP(0x8BC39) { VX_CALL(entry::kPlayMusicTrack); }
    VX_STEP(0x8BC3B) { VX_CALL(entry::kSetGameDisplay); }
    VX_STEP(0x8BC3D) { moveaL(var(kSpareScreen), A(0)); }
    VX_STEP(0x8BC3F) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x8BC41) { moveaL(var(kDrawScreen), A(0)); }
    VX_STEP(0x8BC43) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x8BC45) { moveaL(var(kShownScreen), A(0)); }
    VX_STEP(0x8BC47) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x8BC49) { VX_CALL(entry::kClearPanelBitmap); }
    // The title, and the pair of control modes it chose.
    VX_STEP(0x8BC4B) { VX_CALL(entry::kRunTitleMenu); }
    VX_STEP(0x8BC4D) { moveWEa(var(kP1ControlModeVar), D(0)); }
    VX_STEP(0x8BC4F) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x8BC51) { moveW(D(0).getWord(), var(kP1ProfileControlMode)); }
    VX_STEP(0x8BC53) { moveWEa(var(kP2ControlModeVar), D(0)); }
    VX_STEP(0x8BC55) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x8BC57) { moveW(D(0).getWord(), var(kP2ProfileControlMode)); }
    // The attract demo goes straight to the character selection.
    VX_STEP(0x8BC59) { tstW(var(kGameMode)); }
    VX_STEP(0x8BC5B) { if (branchTaken(kNE)) VX_JUMP(0x8BD0F); }
    VX_STEP(0x8BC5D) { VX_CALL(entry::kRunStartChoiceMenu); }
    VX_STEP(0x8BC5F) { cmpLImm(kStartChoiceEscape, D(0)); }
    VX_STEP(0x8BC61) { if (branchTaken(kNE)) VX_JUMP(0x8BC67); }
    VX_STEP(0x8BC63) { addqL(4, sp()); }
    VX_STEP(0x8BC65) { VX_JUMP(0x8BC4B); }
    VX_STEP(0x8BC67) { tstW(var(kMenuChoice)); }
    VX_STEP(0x8BC69) { if (branchTaken(kEQ)) VX_JUMP(0x8BD0F); }
    // The password snapshots, then the password entry.
    VX_STEP(0x8BC6B) { movemLPredec(a0a6(), sp()); }
    VX_STEP(0x8BC6D) { VX_JUMP(0x8BCE4); }  // over passwordSnapshotName
    VX_STEP(0x8BCE4) { lea(eaAbsLong(kPasswordSnapshotName), A(0)); }
    VX_STEP(0x8BCE7) { moveaL(eaAbsLong(kServiceBase1), A(6)); }
    VX_STEP(0x8BCE9) { jsrEa(eaDisp16(A(6), 4 * (kSvcRequestPartySnapshotSave - 1))); }
    // A restored password snapshot goes on here.
    VX_STEP(0x8BCEB) { movemLPostinc(sp(), a0a6()); }
    FRONTEND_SERVICE(0x8BCED, kSvcPasswordEntryBegin)
    VX_STEP(0x8BCF5) { VX_CALL(entry::kRunPasswordEntry); }
    FRONTEND_SERVICE(0x8BCF7, kSvcPasswordEntryEnd)
    // The N flag is the password entry's own: 0 a decoded password, -1 invalid, -2 the other
    // player mode. Neither message screen returns.
    VX_STEP(0x8BCFF) { if (branchTaken(kPL)) VX_JUMP(0x8BD09); }
    VX_STEP(0x8BD01) { cmpBImm(0xFF, D(0)); }
    VX_STEP(0x8BD03) { if (branchTaken(kNE)) VX_JUMP(0x8BD07); }
    VX_STEP(0x8BD05) { VX_CALL(entry::kShowInvalidPasswordScreen); }
    VX_STEP(0x8BD07) { VX_CALL(entry::kShowPlayerModeMismatchScreen); }
    VX_STEP(0x8BD09) { VX_CALL(entry::kStartNewGame); }
    VX_STEP(0x8BD0B) { addqL(4, sp()); }
    VX_STEP(0x8BD0D) { VX_RETURN; }
    // A new game (or the attract demo): the new-game snapshots, then the character selection.
    VX_STEP(0x8BD0F) { movemLPredec(a0a6(), sp()); }
    VX_STEP(0x8BD11) { VX_JUMP(0x8BD52); }  // over newGameSnapshotName
    VX_STEP(0x8BD52) { lea(eaAbsLong(kNewGameSnapshotName), A(0)); }
    VX_STEP(0x8BD55) { moveaL(eaAbsLong(kServiceBase1), A(6)); }
    VX_STEP(0x8BD57) { jsrEa(eaDisp16(A(6), 4 * (kSvcRequestPartySnapshotSave - 1))); }
    // A restored new-game snapshot goes on here, with the pair on the stack.
    VX_STEP(0x8BD59) { movemLPostinc(sp(), a0a6()); }
    VX_STEP(0x8BD5B) { VX_CALL(entry::kRunCharacterSelect); }
    VX_STEP(0x8BD5D) { moveWEa(popW(), var(kP2ControlModeVar)); }
    VX_STEP(0x8BD5F) { moveWEa(popW(), var(kP1ControlModeVar)); }
    VX_STEP(0x8BD61) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
