// The vertical-blank handler: one routine with an entry per display mode, each taking the screen
// to show, patching its copper list and then running the shared tail (vertical-blank count, fade
// pace, frame toggle, joysticks, acknowledgement).
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/display/display.h"
#include "game/display/display_ops.h"
#include "game/display/display_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::display {

using namespace Sim68k;

namespace {
// The tail's acknowledgement: an entry reached without a vertical-blank request goes straight
// here, so no counter, fade or joystick work happens for a stray call.
constexpr uint32_t kAcknowledge = 0x843D7;
}  // namespace

void vblankGame(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // ---- In game (0x8406A) -------------------------------------------------------------------
    VX_STEP(0x8406A) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x8406D) { lea(eaAbsLong(kVariables), A(5)); }
    VX_STEP(0x8406F) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x84071) { btstB(5, chip(kIntreqrOffset + 1)); }
    VX_STEP(0x84073) { if (branchTaken(kEQ)) VX_JUMP(kAcknowledge); }
    VX_STEP(0x84075) { addqB(1, var(kVblanksSinceFlip)); }
    // At most one flip per framesPerFlip vertical blanks: the game runs at 25 frames a second.
    VX_STEP(0x84077) { tstB(var(kFlipRequest)); }
    VX_STEP(0x84079) { if (branchTaken(kEQ)) VX_JUMP(0x84097); }
    VX_STEP(0x8407B) { moveBEa(var(kVblanksSinceFlip), D(0)); }
    VX_STEP(0x8407D) { cmpBEa(var(kFramesPerFlip + 1), D(0)); }
    VX_STEP(0x8407F) { if (branchTaken(kCS)) VX_JUMP(0x84097); }
    VX_STEP(0x84081) { moveB(D(0).getByte(), var(kLastFrameVblanks)); }
    VX_STEP(0x84083) { clrB(var(kVblanksSinceFlip)); }
    VX_STEP(0x84085) { moveWEa(var(kLatchedRowOffset), var(kDisplayedRowOffset)); }
    VX_STEP(0x84087) { moveWEa(var(kLatchedSplitLine), var(kDisplayedSplitLine)); }
    VX_STEP(0x84089) { moveBEa(var(kFlipScrollX), var(kDisplayedScrollX)); }
    VX_STEP(0x8408B) { moveLEa(var(kDisplayScreen), var(kDisplayedScreen)); }
    VX_STEP(0x8408D) { clrB(var(kFlipRequest)); }
    VX_STEP(0x8408F) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x84091) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x84093) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcScrollDelta))); }
    VX_STEP(0x84095) { moveaL(popL(), A(4)); }
    // Scroll delay s = -displayedScrollX mod 64 for both playfields, in the BPLCON1 layout: the
    // low four bits in bits 0-3 and 4-7, the high two in bits 10-11 and 14-15.
    VX_STEP(0x84097) { moveq(0, D(0)); }
    VX_STEP(0x84099) { subBEa(var(kDisplayedScrollX), D(0)); }
    VX_STEP(0x8409B) { andWImm(0x3F, D(0)); }
    VX_STEP(0x8409D) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8409F) { andWImm(0xF, D(1)); }
    VX_STEP(0x840A1) { lsrW(4, D(0)); }
    VX_STEP(0x840A3) { moveq(10, D(2)); }
    VX_STEP(0x840A5) { lslWReg(D(2), D(0)); }
    VX_STEP(0x840A7) { orW(D(1).getWord(), D(0)); }
    VX_STEP(0x840A9) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x840AB) { lslW(4, D(1)); }
    VX_STEP(0x840AD) { orW(D(1).getWord(), D(0)); }
    VX_STEP(0x840AF) { lea(eaAbsLong(kGameScrollMoves), A(0)); }
    VX_STEP(0x840B1) { clrW(eaDisp16(A(0), 2)); }
    VX_STEP(0x840B3) { clrW(eaDisp16(A(0), 6)); }
    VX_STEP(0x840B5) { moveW(D(0).getWord(), eaDisp16(A(0), 0xA)); }
    VX_STEP(0x840B7) { moveWImm(0x38, eaDisp16(A(0), 0xE)); }
    VX_STEP(0x840B9) { lea(eaAbsLong(kGameRestoreModulos), A(0)); }
    VX_STEP(0x840BB) { clrW(eaDisp16(A(0), 2)); }
    VX_STEP(0x840BD) { clrW(eaDisp16(A(0), 6)); }
    // Playfield planes from the displayed row, aligned down to 8 bytes.
    VX_STEP(0x840BF) { moveLEa(var(kDisplayedScreen), D(0)); }
    VX_STEP(0x840C1) { moveWEa(var(kDisplayedRowOffset), D(1)); }
    VX_STEP(0x840C3) { extL(D(1)); }
    VX_STEP(0x840C5) { addL(D(1).getLong(), D(0)); }
    VX_STEP(0x840C7) { andWImm(0xFFF8, D(0)); }
    VX_STEP(0x840C9) { lea(eaAbsLong(kGamePlanePointers), A(0)); }
    VX_STEP(0x840CB) { VX_CALL(entry::kSetPlanePointers); }
    VX_STEP(0x840CD) { VX_CALL(entry::kSetPlanePointers); }
    // The wrap of the circular buffer: both modulos step back one plane at the split line and
    // return to 0 one line later.
    VX_STEP(0x840CF) { moveq(0, D(0)); }
    VX_STEP(0x840D1) { tstB(var(kDisplayedSplitLine)); }
    VX_STEP(0x840D3) { if (branchTaken(kEQ)) VX_JUMP(0x840D7); }
    VX_STEP(0x840D5) { moveWImm(kWrapModulo, D(0)); }
    VX_STEP(0x840D7) { lea(eaAbsLong(kGameWrapModulos), A(0)); }
    VX_STEP(0x840D9) { moveW(D(0).getWord(), eaDisp16(A(0), 2)); }
    VX_STEP(0x840DB) { moveW(D(0).getWord(), eaDisp16(A(0), 6)); }
    VX_STEP(0x840DD) { moveBEa(var(kDisplayedSplitLine), D(0)); }
    VX_STEP(0x840DF) { addBEa(var(kDisplayStartLine), D(0)); }
    VX_STEP(0x840E1) { subqB(2, D(0)); }
    VX_STEP(0x840E3) { moveB(D(0).getByte(), eaAbsLong(kGameWrapWait)); }
    VX_STEP(0x840E5) { addqB(1, D(0)); }
    VX_STEP(0x840E7) { moveB(D(0).getByte(), eaAbsLong(kGameRestoreWait)); }
    // Status panel planes.
    VX_STEP(0x840E9) { moveLEa(var(kPanelScreen), D(0)); }
    VX_STEP(0x840EB) { lea(eaAbsLong(kPanelPlanePointers), A(0)); }
    VX_STEP(0x840ED) { moveq(4, D(1)); }
    VX_STEP(0x840EF) { moveW(D(0).getWord(), eaDisp16(A(0), 6)); }
    VX_STEP(0x840F1) { swap(D(0)); }
    VX_STEP(0x840F3) { moveW(D(0).getWord(), eaDisp16(A(0), 2)); }
    VX_STEP(0x840F5) { swap(D(0)); }
    VX_STEP(0x840F7) { addLImm(kPanelPlaneBytes, D(0)); }
    VX_STEP(0x840F9) { addqL(8, A(0)); }
    VX_STEP(0x840FB) { if (dbcc(kF, D(1))) VX_JUMP(0x840EF); }
    VX_STEP(0x840FD) { moveLImm(kGameCopperList, chip(kCop1lcOffset)); }
    VX_STEP(0x840FF) { moveWImm(0x8280, chip(kDmaconOffset)); }
    VX_STEP(0x84101) { moveWImm(1, chip(kCopjmp1Offset)); }
    // Colours. On a flash frame (odd count after the decrement) the playfield shows palette 8
    // while the panel keeps the colours it had.
    VX_STEP(0x84103) { tstB(var(kScreenFlashTimer)); }
    VX_STEP(0x84105) { if (branchTaken(kMI)) VX_JUMP(0x8411B); }
    VX_STEP(0x84107) { subqB(1, var(kScreenFlashTimer)); }
    VX_STEP(0x84109) { btstB(0, var(kScreenFlashTimer)); }
    VX_STEP(0x8410B) { if (branchTaken(kEQ)) VX_JUMP(0x8411B); }
    VX_STEP(0x8410D) { moveq(8, D(0)); }
    VX_STEP(0x8410F) { VX_CALL(entry::kGetPaletteSlot); }
    VX_STEP(0x84111) { moveaL(A(1), A(0)); }
    VX_STEP(0x84113) { lea(eaAbsLong(kGameColours), A(1)); }
    VX_STEP(0x84115) { moveWImm(256, D(0)); }
    VX_STEP(0x84117) { VX_CALL(entry::kBuildCopperColours); }
    VX_STEP(0x84119) { VX_JUMP(0x84125); }
    VX_STEP(0x8411B) { moveaL(var(kCurrentPalette), A(0)); }
    VX_STEP(0x8411D) { lea(eaAbsLong(kGameColours), A(1)); }
    VX_STEP(0x8411F) { moveWImm(256, D(0)); }
    VX_STEP(0x84121) { VX_CALL(entry::kBuildCopperColours); }
    VX_STEP(0x84123) { VX_CALL(entry::kCopyCopperColours); }
    // Game clock: the players' special charge counters stop at 0x80, idle 0xFF stays.
    VX_STEP(0x84125) { tstB(var(kClockRunning)); }
    VX_STEP(0x84127) { if (branchTaken(kEQ)) VX_JUMP(entry::kVblankTail); }
    VX_STEP(0x84129) { lea(var(kPlayer1Entity), A(0)); }
    VX_STEP(0x8412B) { tstB(eaDisp16(A(0), kEntitySpecialChargeTime)); }
    VX_STEP(0x8412D) { if (branchTaken(kMI)) VX_JUMP(0x84131); }
    VX_STEP(0x8412F) { addqB(1, eaDisp16(A(0), kEntitySpecialChargeTime)); }
    VX_STEP(0x84131) { lea(var(kPlayer2Entity), A(0)); }
    VX_STEP(0x84133) { tstB(eaDisp16(A(0), kEntitySpecialChargeTime)); }
    VX_STEP(0x84135) { if (branchTaken(kMI)) VX_JUMP(0x84139); }
    VX_STEP(0x84137) { addqB(1, eaDisp16(A(0), kEntitySpecialChargeTime)); }
    VX_STEP(0x84139) { addqB(1, var(kClockFrame)); }
    VX_STEP(0x8413B) { cmpBImm(50, var(kClockFrame)); }
    VX_STEP(0x8413D) { if (branchTaken(kNE)) VX_JUMP(entry::kVblankTail); }
    VX_STEP(0x8413F) { clrB(var(kClockFrame)); }
    VX_STEP(0x84141) { VX_JUMP(entry::kVblankTail); }

    // ---- Two-plane text pages (0x8426E): no colours, the scroll left alone ---------------------
    VX_STEP(0x8426E) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x84271) { lea(eaAbsLong(kVariables), A(5)); }
    VX_STEP(0x84273) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x84275) { btstB(5, chip(kIntreqrOffset + 1)); }
    VX_STEP(0x84277) { if (branchTaken(kEQ)) VX_JUMP(kAcknowledge); }
    VX_STEP(0x84279) { moveLEa(var(kDisplayScreen), var(kDisplayedScreen)); }
    VX_STEP(0x8427B) { clrB(var(kFlipRequest)); }
    VX_STEP(0x8427D) { moveLEa(var(kDisplayedScreen), D(0)); }
    VX_STEP(0x8427F) { lea(eaAbsLong(kTwoPlanePlanePointers), A(0)); }
    VX_STEP(0x84281) { moveW(D(0).getWord(), eaDisp16(A(0), 6)); }
    VX_STEP(0x84283) { swap(D(0)); }
    VX_STEP(0x84285) { moveW(D(0).getWord(), eaDisp16(A(0), 2)); }
    VX_STEP(0x84287) { swap(D(0)); }
    VX_STEP(0x84289) { addLImm(kPictureBytes, D(0)); }
    VX_STEP(0x8428B) { moveW(D(0).getWord(), eaDisp16(A(0), 0xE)); }
    VX_STEP(0x8428D) { swap(D(0)); }
    VX_STEP(0x8428F) { moveW(D(0).getWord(), eaDisp16(A(0), 0xA)); }
    VX_STEP(0x84291) { moveLImm(kTwoPlaneCopperList, chip(kCop1lcOffset)); }
    VX_STEP(0x84293) { moveWImm(0x8280, chip(kDmaconOffset)); }
    VX_STEP(0x84295) { VX_JUMP(entry::kVblankTail); }

    // ---- 8-plane pictures (0x842D4) ----------------------------------------------------------
    VX_STEP(0x842D4) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x842D7) { lea(eaAbsLong(kVariables), A(5)); }
    VX_STEP(0x842D9) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x842DB) { btstB(5, chip(kIntreqrOffset + 1)); }
    VX_STEP(0x842DD) { if (branchTaken(kEQ)) VX_JUMP(kAcknowledge); }
    VX_STEP(0x842DF) { moveBEa(var(kFlipScrollX), var(kDisplayedScrollX)); }
    VX_STEP(0x842E1) { moveLEa(var(kDisplayScreen), var(kDisplayedScreen)); }
    VX_STEP(0x842E3) { clrB(var(kFlipRequest)); }
    VX_STEP(0x842E5) { moveLEa(var(kDisplayedScreen), D(0)); }
    VX_STEP(0x842E7) { lea(eaAbsLong(kDeepPicturePlanePointers), A(0)); }
    VX_STEP(0x842E9) { moveq(7, D(1)); }
    VX_STEP(0x842EB) { moveW(D(0).getWord(), eaDisp16(A(0), 6)); }
    VX_STEP(0x842ED) { swap(D(0)); }
    VX_STEP(0x842EF) { moveW(D(0).getWord(), eaDisp16(A(0), 2)); }
    VX_STEP(0x842F1) { swap(D(0)); }
    VX_STEP(0x842F3) { addLImm(kPicturePlaneBytes, D(0)); }
    VX_STEP(0x842F5) { addqL(8, A(0)); }
    VX_STEP(0x842F7) { if (dbcc(kF, D(1))) VX_JUMP(0x842EB); }
    VX_STEP(0x842F9) { moveaL(var(kCurrentPalette), A(0)); }
    VX_STEP(0x842FB) { lea(eaAbsLong(kDeepPictureColours), A(1)); }
    VX_STEP(0x842FD) { moveWImm(256, D(0)); }
    VX_STEP(0x842FF) { VX_CALL(entry::kBuildCopperColours); }
    VX_STEP(0x84301) { moveLImm(kDeepPictureCopperList, chip(kCop1lcOffset)); }
    VX_STEP(0x84303) { moveWImm(0x8280, chip(kDmaconOffset)); }
    VX_STEP(0x84305) { VX_JUMP(entry::kVblankTail); }

    // ---- 5-plane pictures (0x8434C), running on into the tail ----------------------------------
    VX_STEP(0x8434C) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x8434F) { lea(eaAbsLong(kVariables), A(5)); }
    VX_STEP(0x84351) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x84353) { btstB(5, chip(kIntreqrOffset + 1)); }
    VX_STEP(0x84355) { if (branchTaken(kEQ)) VX_JUMP(kAcknowledge); }
    VX_STEP(0x84357) { moveBEa(var(kFlipScrollX), var(kDisplayedScrollX)); }
    VX_STEP(0x84359) { moveLEa(var(kDisplayScreen), var(kDisplayedScreen)); }
    VX_STEP(0x8435B) { clrB(var(kFlipRequest)); }
    VX_STEP(0x8435D) { moveLEa(var(kDisplayedScreen), D(0)); }
    VX_STEP(0x8435F) { lea(eaAbsLong(kPicturePlanePointers), A(0)); }
    VX_STEP(0x84361) { moveq(4, D(1)); }
    VX_STEP(0x84363) { moveW(D(0).getWord(), eaDisp16(A(0), 6)); }
    VX_STEP(0x84365) { swap(D(0)); }
    VX_STEP(0x84367) { moveW(D(0).getWord(), eaDisp16(A(0), 2)); }
    VX_STEP(0x84369) { swap(D(0)); }
    VX_STEP(0x8436B) { addLImm(kPicturePlaneBytes, D(0)); }
    VX_STEP(0x8436D) { addqL(8, A(0)); }
    VX_STEP(0x8436F) { if (dbcc(kF, D(1))) VX_JUMP(0x84363); }
    VX_STEP(0x84371) { moveaL(var(kCurrentPalette), A(0)); }
    VX_STEP(0x84373) { lea(eaAbsLong(kPictureColours), A(1)); }
    VX_STEP(0x84375) { moveWImm(32, D(0)); }
    VX_STEP(0x84377) { VX_CALL(entry::kBuildCopperColours); }
    VX_STEP(0x84379) { moveLImm(kPictureCopperList, chip(kCop1lcOffset)); }
    VX_STEP(0x8437B) { moveWImm(0x8280, chip(kDmaconOffset)); }

    // ---- Shared tail (0x843C0) ---------------------------------------------------------------
    VX_STEP(0x843C0) { addqL(1, var(kVblankCount)); }
    // Fade pace: negative every frame, zero every second frame (the toggle's phase), positive
    // every fourth (the toggle and bit 1 of the count agree on one frame in four).
    VX_STEP(0x843C3) { tstB(var(kFadeRate)); }
    VX_STEP(0x843C5) { if (branchTaken(kMI)) VX_JUMP(0x843D1); }
    VX_STEP(0x843C7) { if (branchTaken(kEQ)) VX_JUMP(0x843CD); }
    VX_STEP(0x843C9) { btstB(1, var(kVblankCount + 3)); }
    VX_STEP(0x843CB) { if (branchTaken(kEQ)) VX_JUMP(0x843D3); }
    VX_STEP(0x843CD) { VX_CALL(entry::kRunPaletteFadesHalfRate); }
    VX_STEP(0x843CF) { VX_JUMP(0x843D3); }
    VX_STEP(0x843D1) { VX_CALL(entry::kRunPaletteFades); }
    VX_STEP(0x843D3) { bchgB(0, var(kVblankToggle)); }
    VX_STEP(0x843D5) { VX_CALL(entry::kReadJoysticks); }
    VX_STEP(0x843D7) { moveWImm(0x0070, chip(kIntreqOffset)); }
    VX_STEP(0x843D9) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x843DB) { VX_RETURN; }
    VX_END;
}

}  // namespace game::display
