// The game's title screen: one player or two, chosen with up or down and fire. Left alone for
// 2000 frames it sets up the attract demo instead, one of demos 2 to 6, each once per cycle. The
// host holds the demo off by writing the countdown word while its own menu is in use.
//
// ESC on the title asks the host for its menu and the title goes on; ESC or fire on the demo's
// picture, and ESC while a press is waited out, leave for the title through quitToTitle.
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
constexpr int kSvcResetSessionStats = 44;
constexpr int kSvcShowHostMenu = 16;
constexpr int kSvcDemoStarted = 14;
constexpr uint32_t kOnePlayerSubtitle = 27;
constexpr uint32_t kTwoPlayerSubtitle = 28;
constexpr uint32_t kTitlePaletteSlot = 11;
constexpr uint32_t kDemoPaletteSlot = 17;
constexpr uint32_t kDemoGameMode = 2;
constexpr uint32_t kDemoBufferBytes = 0x900;
}  // namespace

void runTitleMenu(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8AE3E) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x8AE41) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x8AE43) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcResetSessionStats))); }
    VX_STEP(0x8AE45) { moveaL(popL(), A(4)); }
    // A new game's start: no level, no demo, no key sequence from before.
    VX_STEP(0x8AE47) { moveq(0, D(0)); }
    VX_STEP(0x8AE49) { moveW(D(0).getWord(), var(kLevelIndex)); }
    VX_STEP(0x8AE4B) { moveW(D(0).getWord(), var(kCheckpointIndex)); }
    VX_STEP(0x8AE4D) { moveW(D(0).getWord(), var(kGameMode)); }
    VX_STEP(0x8AE4F) { moveB(D(0).getByte(), var(kKeySequenceEntered)); }
    FRONTEND_FADE_OUT(0x8AE51)
    VX_STEP(0x8AE5F) { clrW(var(kCameraX)); }
    VX_STEP(0x8AE61) { clrW(var(kCameraY)); }
    VX_STEP(0x8AE63) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8AE65) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x8AE67) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x8AE69) { moveaL(var(kPictureScreen), A(0)); }
    VX_STEP(0x8AE6B) { VX_CALL(entry::kBlitClearPicture); }
    VX_STEP(0x8AE6D) { bclrB(0, var(kLevelSetupMark)); }
    VX_STEP(0x8AE6F) { clrB(var(kPasswordTextValid)); }
    VX_STEP(0x8AE71) { clrB(var(kLoadingScreenArmed)); }
    VX_STEP(0x8AE73) { VX_CALL(entry::kLoadFrontEndFont); }
    VX_STEP(0x8AE75) { sccWrite(var(kBobRestoreFlag), 0xFF); }
    VX_STEP(0x8AE77) { moveaL(var(kFileLoadBuffer), A(0)); }
    VX_STEP(0x8AE79) { addaLImm(kFontCopyOffset, A(0)); }
    VX_STEP(0x8AE7B) { moveL(A(0).getLong(), var(kTextFont)); }
    VX_STEP(0x8AE7D) { clrB(var(kMenuCursor)); }
    VX_STEP(0x8AE7F) { clrW(var(kMenuChoice)); }
    VX_STEP(0x8AE81) { clrW(var(kCameraX)); }
    VX_STEP(0x8AE83) { clrW(var(kCameraY)); }
    VX_STEP(0x8AE85) { VX_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x8AE87) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8AE89) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8AE8B) { tstW(var(kMusicFade)); }
    VX_STEP(0x8AE8D) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8AE8B); }
    FRONTEND_FADE_IN(0x8AE8F, kTitlePaletteSlot)
    VX_STEP(0x8AE99) { movemLPredec(d0a6(), sp()); }
    VX_STEP(0x8AE9B) { moveq(kOnePlayerSubtitle, D(0)); }
    VX_STEP(0x8AE9D) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8AE9F) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    VX_STEP(0x8AEA1) { movemLPostinc(sp(), d0a6()); }
    // The page with the highlighted choice; a key sequence typed meanwhile shows once.
    VX_STEP(0x8AEA3) { VX_CALL(entry::kRestoreBackgroundPicture); }
    VX_STEP(0x8AEA5) { moveaLImm(kTitleHeadingList, A(0)); }
    VX_STEP(0x8AEA7) { VX_CALL(entry::kPrintTextList); }
    VX_STEP(0x8AEA9) { moveaLImm(kTitleTextList, A(0)); }
    VX_STEP(0x8AEAB) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8AEAD) { moveWEa(var(kMenuChoice), D(0)); }
    VX_STEP(0x8AEAF) { lea(eaAbsLong(kTitleChoiceLists), A(0)); }
    VX_STEP(0x8AEB1) { moveaL(eaIndexWord(A(0), 0, D(0).getWord()), A(0)); }
    VX_STEP(0x8AEB3) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8AEB5) { tstB(var(kKeySequenceEntered)); }
    VX_STEP(0x8AEB7) { if (branchTaken(kEQ)) VX_JUMP(0x8AEBF); }
    VX_STEP(0x8AEB9) { moveaLImm(kKeySequenceTextList, A(0)); }
    VX_STEP(0x8AEBB) { VX_CALL(entry::kPrintTextListMedium); }
    VX_STEP(0x8AEBD) { clrB(var(kKeySequenceEntered)); }
    VX_STEP(0x8AEBF) { VX_CALL(entry::kFlipPictureScreens); }
    VX_STEP(0x8AEC1) { VX_CALL(entry::kWaitInputReleased); }
    VX_STEP(0x8AEC3) { moveWImm(kTitleIdleFrames, eaAbsLong(kTitleIdleCountdown)); }
    // One pass a frame. Only a toggle restarts the countdown; ESC and the final page do not.
    VX_STEP(0x8AEC5) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8AEC7) { subqW(1, eaAbsLong(kTitleIdleCountdown)); }
    VX_STEP(0x8AEC9) { if (branchTaken(kEQ)) VX_JUMP(0x8AF33); }
    VX_STEP(0x8AECB) { tstW(eaAbsLong(kFinalPageOnly)); }
    VX_STEP(0x8AECD) { if (branchTaken(kEQ)) VX_JUMP(0x8AEDB); }
    VX_STEP(0x8AECF) { VX_CALL(entry::kShowFinalTextPage); }
    VX_STEP(0x8AED1) { clrW(eaAbsLong(kFinalPageOnly)); }
    FRONTEND_SERVICE(0x8AED3, kSvcQuitToTitle)
    VX_STEP(0x8AEDB) { moveBEa(var(kMenuInput), D(0)); }
    VX_STEP(0x8AEDD) { btstL(0, D(0)); }
    VX_STEP(0x8AEDF) { if (branchTaken(kNE)) VX_JUMP(0x8AEF7); }
    VX_STEP(0x8AEE1) { btstL(1, D(0)); }
    VX_STEP(0x8AEE3) { if (branchTaken(kNE)) VX_JUMP(0x8AEF7); }
    VX_STEP(0x8AEE5) { btstL(7, D(0)); }
    VX_STEP(0x8AEE7) { if (branchTaken(kNE)) VX_JUMP(0x8AF0B); }
    VX_STEP(0x8AEE9) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8AEEB) { if (branchTaken(kNE)) VX_JUMP(0x8AEC5); }
    FRONTEND_SERVICE(0x8AEED, kSvcShowHostMenu)
    VX_STEP(0x8AEF5) { VX_JUMP(0x8AEC5); }
    VX_STEP(0x8AEF7) { eorWImm(4, var(kMenuChoice)); }
    VX_STEP(0x8AEF9) { movemLPredec(d0a6(), sp()); }
    VX_STEP(0x8AEFB) { moveq(kOnePlayerSubtitle, D(0)); }
    VX_STEP(0x8AEFD) { tstW(var(kMenuChoice)); }
    VX_STEP(0x8AEFF) { if (branchTaken(kEQ)) VX_JUMP(0x8AF03); }
    VX_STEP(0x8AF01) { moveq(kTwoPlayerSubtitle, D(0)); }
    VX_STEP(0x8AF03) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8AF05) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowSubtitle))); }
    VX_STEP(0x8AF07) { movemLPostinc(sp(), d0a6()); }
    VX_STEP(0x8AF09) { VX_JUMP(0x8AEA3); }
    // Fire: the control modes of the choice; two players read both joysticks.
    VX_STEP(0x8AF0B) { moveq(kFireChannel, D(0)); }
    VX_STEP(0x8AF0D) { moveq(kFireEffect, D(1)); }
    VX_STEP(0x8AF0F) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x8AF11) { moveWImm(0xFFFF, var(kLevelTileSet)); }
    FRONTEND_FADE_OUT(0x8AF13)
    VX_STEP(0x8AF21) { moveWEa(var(kMenuChoice), D(0)); }
    VX_STEP(0x8AF23) { lea(eaAbsLong(kTitleControlModes), A(0)); }
    VX_STEP(0x8AF25) { moveWEa(eaIndexWord(A(0), 0, D(0).getWord()), var(kP1ControlModeVar)); }
    VX_STEP(0x8AF27) { moveWEa(eaIndexWord(A(0), 2, D(0).getWord()), var(kP2ControlModeVar)); }
    VX_STEP(0x8AF29) { clrB(var(kSecondPlayerInput)); }
    VX_STEP(0x8AF2B) { moveWEa(var(kMenuChoice), D(0)); }
    VX_STEP(0x8AF2D) { if (branchTaken(kEQ)) VX_JUMP(0x8AF31); }
    VX_STEP(0x8AF2F) { sccWrite(var(kSecondPlayerInput), 0xFF); }
    VX_STEP(0x8AF31) { VX_RETURN; }
    // The attract demo: its title picture for 201 frames, then a demo not yet shown this cycle.
    FRONTEND_FADE_OUT(0x8AF33)
    FRONTEND_SERVICE(0x8AF41, kSvcDemoStarted)
    VX_STEP(0x8AF49) { moveWImm(kDemoTitlePicture, D(0)); }
    VX_STEP(0x8AF4B) { moveaL(var(kPictureWorkScreen), A(0)); }
    VX_STEP(0x8AF4D) { moveLImm(kPictureBytes, D(1)); }
    VX_STEP(0x8AF4F) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x8AF51) { VX_CALL(entry::kFlipPictureScreens); }
    FRONTEND_FADE_IN(0x8AF53, kDemoPaletteSlot)
    VX_STEP(0x8AF5D) { moveWImm(kDemoPictureFrames, D(0)); }
    VX_STEP(0x8AF5F) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8AF61) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8AF63) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8AF65) { btstB(7, var(kMenuInput)); }
    VX_STEP(0x8AF67) { if (branchTaken(kNE)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8AF69) { if (dbcc(kF, D(0))) VX_JUMP(0x8AF5F); }
    VX_STEP(0x8AF6B) { moveWImm(kDemoGameMode, var(kGameMode)); }
    // Bits 0, 1 and 7 stay set, so only demos 2-6 come up, in the order the tick counter hits them.
    VX_STEP(0x8AF6D) { cmpBImm(0xFF, var(kAttractDemoMask)); }
    VX_STEP(0x8AF6F) { if (branchTaken(kNE)) VX_JUMP(0x8AF73); }
    VX_STEP(0x8AF71) { moveBImm(kDemoMaskCycleStart, var(kAttractDemoMask)); }
    VX_STEP(0x8AF73) { moveLEa(var(kTimerTicks), D(0)); }
    VX_STEP(0x8AF75) { andWImm(7, D(0)); }
    VX_STEP(0x8AF77) { bsetB(D(0).getLong(), var(kAttractDemoMask)); }
    VX_STEP(0x8AF79) { if (branchTaken(kNE)) VX_JUMP(0x8AF6D); }
    VX_STEP(0x8AF7B) { orWImm(kDemoFileBase, D(0)); }
    VX_STEP(0x8AF7D) { moveLImm(kDemoBufferBytes, D(1)); }
    VX_STEP(0x8AF7F) { lea(var(kDemoBuffer), A(0)); }
    VX_STEP(0x8AF81) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x8AF83) { moveWEa(var(kDemoBuffer), var(kPlayerCharacter)); }
    VX_STEP(0x8AF85) { moveWEa(var(kDemoBuffer), var(kDemoCharacters)); }
    VX_STEP(0x8AF87) { moveWEa(var(kDemoBuffer + 2), var(kPlayerCharacter + 2)); }
    VX_STEP(0x8AF89) { moveWEa(var(kDemoBuffer + 2), var(kDemoCharacters + 2)); }
    VX_STEP(0x8AF8B) { moveWImm(0xFFFF, var(kLevelTileSet)); }
    FRONTEND_FADE_OUT(0x8AF8D)
    VX_STEP(0x8AF9B) { moveWEa(eaAbsLong(kTitleControlModes), var(kP1ControlModeVar)); }
    VX_STEP(0x8AF9D) { moveWEa(eaAbsLong(kTitleControlModes + 2), var(kP2ControlModeVar)); }
    VX_STEP(0x8AF9F) { clrB(var(kSecondPlayerInput)); }
    VX_STEP(0x8AFA1) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
