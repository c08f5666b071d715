// The camera: where the view's top-left corner lies on the map, following the first live player
// or the human players' centroid, snapping or scrolling 8 pixels a frame, kept inside the map;
// and the hold that keeps a human player from walking out of the view.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/camera/camera.h"
#include "game/camera/camera_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::camera {

using namespace Sim68k;

namespace {

RegisterList a4a6() {
    return RegisterList(makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6))));
}

}  // namespace

// D6/D7 := the mean foot position of the live players not driven by the computer. Player 2's
// behaviour flags are not looked at, only its control mode.
void humanPlayersCentroid(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x987A2) { moveq(0, D(5)); }
    VX_STEP(0x987A4) { moveq(0, D(6)); }
    VX_STEP(0x987A6) { moveq(0, D(7)); }
    VX_STEP(0x987A8) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x987AC) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x987B2) { if (branchTaken(kEQ)) VX_JUMP(0x987D3); }
    VX_STEP(0x987B5) { cmpWImm(kPartnerControlMode, eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x987B7) { if (branchTaken(kEQ)) VX_JUMP(0x987D3); }
    VX_STEP(0x987B9) { btstB(kComputerControlledBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x987BB) { if (branchTaken(kNE)) VX_JUMP(0x987D3); }
    VX_STEP(0x987BD) { VX_CALL(entry::kFootPosition); }
    VX_STEP(0x987BF) { addW(D(0).getWord(), D(6)); }
    VX_STEP(0x987C1) { addW(D(1).getWord(), D(7)); }
    VX_STEP(0x987C3) { addqW(1, D(5)); }
    VX_STEP(0x987D3) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x987D5) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x987D7) { if (branchTaken(kEQ)) VX_JUMP(0x987E5); }
    VX_STEP(0x987D9) { cmpWImm(kPartnerControlMode, eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x987DB) { if (branchTaken(kEQ)) VX_JUMP(0x987E5); }
    VX_STEP(0x987DD) { VX_CALL(entry::kFootPosition); }
    VX_STEP(0x987DF) { addW(D(0).getWord(), D(6)); }
    VX_STEP(0x987E1) { addW(D(1).getWord(), D(7)); }
    VX_STEP(0x987E3) { addqW(1, D(5)); }
    VX_STEP(0x987E5) { tstW(D(5)); }
    VX_STEP(0x987E7) { if (branchTaken(kNE)) VX_JUMP(0x987F9); }
    VX_STEP(0x987E9) { moveq(0xFFFFFFFF, D(6)); }
    VX_STEP(0x987EB) { moveq(0, D(7)); }
    VX_STEP(0x987ED) { VX_RETURN; }
    VX_STEP(0x987F9) { divuW(D(5).getWord(), D(6)); }
    VX_STEP(0x987FB) { divuW(D(5).getWord(), D(7)); }
    VX_STEP(0x987FD) { VX_RETURN; }
    VX_END;
}

// D6/D7 := player 1's foot position when it is live, else player 2's, else D6 = -1.
void firstLivePlayerPosition(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98808) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x9880C) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x98812) { if (branchTaken(kNE)) VX_JUMP(0x98826); }
    VX_STEP(0x98814) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x98818) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x9881E) { if (branchTaken(kNE)) VX_JUMP(0x98826); }
    VX_STEP(0x98820) { moveq(0xFFFFFFFF, D(6)); }
    VX_STEP(0x98822) { moveq(0, D(7)); }
    VX_STEP(0x98824) { VX_RETURN; }
    VX_STEP(0x98826) { VX_CALL(entry::kFootPosition); }
    VX_STEP(0x9882B) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x9882D) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x9882F) { VX_RETURN; }
    VX_END;
}

// D6/D7 := the camera that puts the focus D6/D7 at (160, 88) of the view. The lower bound goes
// first, so a map smaller than the view gets a negative camera.
void clampCameraTarget(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98834) { subWImm(160, D(6)); }
    VX_STEP(0x98838) { if (branchTaken(kPL)) VX_JUMP(0x9883D); }
    VX_STEP(0x9883A) { clrW(D(6)); }
    VX_STEP(0x9883D) { moveWEa(var(kMapWidth), D(0)); }
    VX_STEP(0x98841) { subWImm(20, D(0)); }
    VX_STEP(0x98845) { lslW(4, D(0)); }
    VX_STEP(0x98847) { cmpW(D(0).getWord(), D(6)); }
    VX_STEP(0x98849) { if (branchTaken(kLT)) VX_JUMP(0x9884D); }
    VX_STEP(0x9884B) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x9884D) { subWImm(88, D(7)); }
    VX_STEP(0x98851) { if (branchTaken(kPL)) VX_JUMP(0x98855); }
    VX_STEP(0x98853) { clrW(D(7)); }
    VX_STEP(0x98855) { moveWEa(var(kMapHeight), D(0)); }
    VX_STEP(0x98859) { subWImm(11, D(0)); }
    VX_STEP(0x9885D) { lslW(4, D(0)); }
    VX_STEP(0x9885F) { cmpW(D(0).getWord(), D(7)); }
    VX_STEP(0x98861) { if (branchTaken(kLT)) VX_JUMP(0x98865); }
    VX_STEP(0x98863) { moveW(D(0).getWord(), D(7)); }
    VX_STEP(0x98865) { VX_RETURN; }
    // Reached by nothing in the game.
    VX_STEP(0x9886E) { moveq(0xFFFFFFFF, D(6)); }
    VX_STEP(0x98870) { moveq(0, D(7)); }
    VX_STEP(0x98872) { VX_RETURN; }
    VX_END;
}

// A scroll under way moves each unfinished axis 8 pixels toward the target; otherwise D6/D7 (on
// the 8-pixel grid) become the target, and a scroll starts when it lies 64 pixels across or 32
// down from the camera. The camera keeps its low 3 bits while it scrolls.
void scrollCameraTowardTarget(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98874) { tstW(var(kCameraScrolling)); }
    VX_STEP(0x98878) { if (branchTaken(kEQ)) VX_JUMP(0x988C1); }
    VX_STEP(0x9887A) { clrW(var(kCameraScrolling)); }
    VX_STEP(0x9887E) { moveWEa(var(kCameraX), D(0)); }
    VX_STEP(0x98882) { andWImm(0xFFF8, D(0)); }
    VX_STEP(0x98886) { subWEa(var(kCameraTargetX), D(0)); }
    VX_STEP(0x9888A) { if (branchTaken(kEQ)) VX_JUMP(0x9889D); }
    VX_STEP(0x9888C) { moveWImm(0xFFFF, var(kCameraScrolling)); }
    VX_STEP(0x98892) { tstW(D(0)); }
    VX_STEP(0x98894) { if (branchTaken(kMI)) VX_JUMP(0x9889B); }
    VX_STEP(0x98896) { subqW(8, var(kCameraX)); }
    VX_STEP(0x98899) { VX_JUMP(0x9889D); }
    VX_STEP(0x9889B) { addqW(8, var(kCameraX)); }
    VX_STEP(0x9889D) { moveWEa(var(kCameraY), D(1)); }
    VX_STEP(0x988A1) { andWImm(0xFFF8, D(1)); }
    VX_STEP(0x988A5) { subWEa(var(kCameraTargetY), D(1)); }
    VX_STEP(0x988A9) { if (branchTaken(kEQ)) VX_JUMP(0x988BF); }
    VX_STEP(0x988AB) { moveWImm(0xFFFF, var(kCameraScrolling)); }
    VX_STEP(0x988B1) { tstW(D(1)); }
    VX_STEP(0x988B3) { if (branchTaken(kMI)) VX_JUMP(0x988BB); }
    VX_STEP(0x988B5) { subqW(8, var(kCameraY)); }
    VX_STEP(0x988B9) { VX_JUMP(0x988BF); }
    VX_STEP(0x988BB) { addqW(8, var(kCameraY)); }
    VX_STEP(0x988BF) { VX_RETURN; }
    VX_STEP(0x988C1) { tstW(D(6)); }
    VX_STEP(0x988C3) { if (branchTaken(kMI)) VX_JUMP(0x988BF); }
    VX_STEP(0x988C5) { andWImm(0xFFF8, D(6)); }
    VX_STEP(0x988C9) { andWImm(0xFFF8, D(7)); }
    VX_STEP(0x988CD) { moveW(D(6).getWord(), var(kCameraTargetX)); }
    VX_STEP(0x988D1) { moveW(D(7).getWord(), var(kCameraTargetY)); }
    VX_STEP(0x988D5) { subWEa(var(kCameraX), D(6)); }
    VX_STEP(0x988D9) { if (branchTaken(kPL)) VX_JUMP(0x988DD); }
    VX_STEP(0x988DB) { negW(D(6)); }
    VX_STEP(0x988DD) { cmpWImm(64, D(6)); }
    VX_STEP(0x988E1) { if (branchTaken(kGE)) VX_JUMP(0x988F9); }
    VX_STEP(0x988E3) { subWEa(var(kCameraY), D(7)); }
    VX_STEP(0x988E7) { if (branchTaken(kPL)) VX_JUMP(0x988EB); }
    VX_STEP(0x988E9) { negW(D(7)); }
    VX_STEP(0x988EB) { cmpWImm(32, D(7)); }
    VX_STEP(0x988EF) { if (branchTaken(kGE)) VX_JUMP(0x988F9); }
    VX_STEP(0x988F1) { VX_RETURN; }
    VX_STEP(0x988F9) { moveWImm(0xFFFF, var(kCameraScrolling)); }
    VX_STEP(0x988FF) { VX_RETURN; }
    VX_END;
}

// The camera stays put while a taken exit waits to be dealt with. The dispatch returns into the
// handler of cameraModeTable, whose own return comes back here.
void updateCamera(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98910) { movemLPredec(a4a6(), sp()); }
    VX_STEP(0x98914) { VX_CALL(entry::kCameraDispatch); }
    VX_STEP(0x98916) { movemLPostinc(sp(), a4a6()); }
    VX_STEP(0x9891A) { VX_RETURN; }
    // cameraDispatch
    VX_STEP(0x9891E) { tstW(var(kPendingExit)); }
    VX_STEP(0x98922) { if (branchTaken(kPL)) VX_JUMP(0x98931); }
    VX_STEP(0x98924) { moveWEa(var(kCameraMode), D(0)); }
    VX_STEP(0x98928) { lslW(2, D(0)); }
    VX_STEP(0x9892A) { moveLEa(eaPcIndex(D(0).getWord(), kCameraModeTable), pushL()); }
    VX_STEP(0x9892E) { VX_RETURN; }
    VX_STEP(0x98931) { VX_RETURN; }
    // snapToFirstLivePlayer
    VX_STEP(0x9894C) { VX_CALL(entry::kFirstLivePlayerPosition); }
    VX_STEP(0x98950) { tstW(D(6)); }
    VX_STEP(0x98952) { if (branchTaken(kMI)) VX_JUMP(0x9896A); }
    VX_STEP(0x98954) { VX_CALL(entry::kClampCameraTarget); }
    VX_STEP(0x98958) { moveW(D(6).getWord(), var(kCameraX)); }
    VX_STEP(0x9895C) { moveW(D(6).getWord(), var(kCameraTargetX)); }
    VX_STEP(0x98960) { moveW(D(7).getWord(), var(kCameraY)); }
    VX_STEP(0x98964) { moveW(D(7).getWord(), var(kCameraTargetY)); }
    VX_STEP(0x9896A) { VX_RETURN; }
    // scrollToFirstLivePlayer
    VX_STEP(0x9896C) { VX_CALL(entry::kFirstLivePlayerPosition); }
    VX_STEP(0x98970) { tstW(D(6)); }
    VX_STEP(0x98972) { if (branchTaken(kMI)) VX_JUMP(0x9897E); }
    VX_STEP(0x98974) { VX_CALL(entry::kClampCameraTarget); }
    VX_STEP(0x98978) { VX_CALL(entry::kScrollCameraTowardTarget); }
    VX_STEP(0x9897E) { VX_RETURN; }
    // snapToHumanCentroid
    VX_STEP(0x98980) { VX_CALL(entry::kHumanPlayersCentroid); }
    VX_STEP(0x98984) { tstW(D(6)); }
    VX_STEP(0x98986) { if (branchTaken(kMI)) VX_JUMP(0x9899E); }
    VX_STEP(0x98988) { VX_CALL(entry::kClampCameraTarget); }
    VX_STEP(0x9898C) { moveW(D(6).getWord(), var(kCameraX)); }
    VX_STEP(0x98990) { moveW(D(6).getWord(), var(kCameraTargetX)); }
    VX_STEP(0x98994) { moveW(D(7).getWord(), var(kCameraY)); }
    VX_STEP(0x98998) { moveW(D(7).getWord(), var(kCameraTargetY)); }
    VX_STEP(0x9899E) { VX_RETURN; }
    // scrollToHumanCentroid: the target on a 16-pixel grid.
    VX_STEP(0x989A0) { VX_CALL(entry::kHumanPlayersCentroid); }
    VX_STEP(0x989A4) { tstW(D(6)); }
    VX_STEP(0x989A6) { if (branchTaken(kMI)) VX_JUMP(0x989C6); }
    VX_STEP(0x989A8) { VX_CALL(entry::kClampCameraTarget); }
    VX_STEP(0x989AC) { andWImm(0xFFF8, var(kCameraTargetX)); }
    VX_STEP(0x989B2) { andWImm(0xFFF8, var(kCameraTargetY)); }
    VX_STEP(0x989B8) { andWImm(0xFFF0, D(6)); }
    VX_STEP(0x989BC) { andWImm(0xFFF0, D(7)); }
    VX_STEP(0x989C0) { VX_CALL(entry::kScrollCameraTowardTarget); }
    VX_STEP(0x989C6) { VX_RETURN; }
    VX_END;
}

// A6 = a human player. An axis on which it stands outside the 288 x 144 pixels from the view's
// corner and moved further out this frame goes back to where it stood at the frame's start.
void keepEntityInView(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x989C8) { moveWEa(var(kCameraX), D(6)); }
    VX_STEP(0x989CC) { moveWEa(var(kCameraY), D(7)); }
    VX_STEP(0x989D0) { moveWEa(eaIndirect(A(6)), D(0)); }
    VX_STEP(0x989D2) { subW(D(6).getWord(), D(0)); }
    VX_STEP(0x989D4) { if (branchTaken(kCS)) VX_JUMP(0x989E3); }
    VX_STEP(0x989D6) { cmpWImm(288, D(0)); }
    VX_STEP(0x989DA) { if (branchTaken(kCS)) VX_JUMP(0x989F1); }
    VX_STEP(0x989DC) { btstB(3, eaDisp16(A(6), kEntityMotionBits)); }
    VX_STEP(0x989E1) { VX_JUMP(0x989E9); }
    VX_STEP(0x989E3) { btstB(2, eaDisp16(A(6), kEntityMotionBits)); }
    VX_STEP(0x989E9) { if (branchTaken(kEQ)) VX_JUMP(0x989F1); }
    VX_STEP(0x989EB) { moveWEa(eaDisp16(A(6), kEntityPrevX), eaIndirect(A(6))); }
    VX_STEP(0x989F1) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x989F5) { subW(D(7).getWord(), D(1)); }
    VX_STEP(0x989F7) { if (branchTaken(kCS)) VX_JUMP(0x98A09); }
    VX_STEP(0x989F9) { cmpWImm(144, D(1)); }
    VX_STEP(0x989FD) { if (branchTaken(kCS)) VX_JUMP(0x98A1F); }
    VX_STEP(0x989FF) { btstB(1, eaDisp16(A(6), kEntityMotionBits)); }
    VX_STEP(0x98A05) { VX_JUMP(0x98A0F); }
    VX_STEP(0x98A09) { btstB(0, eaDisp16(A(6), kEntityMotionBits)); }
    VX_STEP(0x98A0F) { if (branchTaken(kEQ)) VX_JUMP(0x98A1F); }
    VX_STEP(0x98A11) { moveWEa(eaDisp16(A(6), kEntityPrevY), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x98A1F) { VX_RETURN; }
    VX_END;
}

// Both player records active (two humans, or a human and the partner): follow their centroid.
void chooseCameraMode(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98A22) { clrW(var(kCameraMode)); }
    VX_STEP(0x98A26) { moveq(0, D(6)); }
    VX_STEP(0x98A28) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x98A2C) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x98A32) { if (branchTaken(kEQ)) VX_JUMP(0x98A37); }
    VX_STEP(0x98A34) { addqW(1, D(6)); }
    VX_STEP(0x98A37) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x98A3B) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x98A41) { if (branchTaken(kEQ)) VX_JUMP(0x98A45); }
    VX_STEP(0x98A43) { addqW(1, D(6)); }
    VX_STEP(0x98A45) { moveq(2, D(7)); }
    VX_STEP(0x98A47) { cmpW(D(7).getWord(), D(6)); }
    VX_STEP(0x98A49) { if (branchTaken(kNE)) VX_JUMP(0x98A51); }
    VX_STEP(0x98A4B) { moveW(D(7).getWord(), var(kCameraMode)); }
    VX_STEP(0x98A51) { VX_RETURN; }
    VX_END;
}

}  // namespace game::camera
