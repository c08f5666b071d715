// A player's control byte made into this frame's state: facing, the direction wanted, the
// standing, walking or firing animation with its reload rhythm, and the special power's charging,
// arming and use. Nothing moves here: the animation started does the stepping.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/players/players.h"
#include "game/players/players_ops.h"
#include "game/players/players_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::players {

using namespace Sim68k;

// Humans enter at the top (the host adds the special button, the reload counts down, a player
// standing still too long is turned, the facing goes into the ring); the partner enters at
// applyControlByteDirect with the byte its decision list made.
void applyControlByte(uint32_t entryAddress) {
    // D0 holds the control byte and A6 the player at both entries. The low four bits are the
    // direction, so the steps below mask with 15 when they want it alone; the buttons are tested
    // by bit number. A path either starts a standing, walking or firing animation or goes to the
    // finish without starting one.
    VX_BEGIN(entryAddress);
    // A3 is borrowed for the host's service table, so it is saved around the call. D0 is not
    // saved, because the host's change to it must come through.
    VX_STEP(0x94A48) { movemLPredec(only(A(3)), sp()); }
    VX_STEP(0x94A4B) { moveaL(eaAbsLong(kServiceBase3), A(3)); }
    VX_STEP(0x94A4D) { jsrEa(eaDisp16(A(3), kSvcReadAnalogControls)); }
    VX_STEP(0x94A4F) { movemLPostinc(sp(), only(A(3))); }
    // The countdown stops at 0: a timer of 1 becomes 0 and stays, while 0 becomes -1, fails the
    // plus test and is cleared. The partner's entry lies below this, so his timer is not counted
    // down here.
    VX_STEP(0x94A51) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x94A53) { if (branchTaken(kPL)) VX_JUMP(0x94A57); }
    VX_STEP(0x94A55) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    // partnerUnstick answers in D0, which still holds the control byte. The byte waits on the
    // stack while the answer moves to D1: negative for no turn, otherwise the new facing.
    VX_STEP(0x94A57) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x94A59) { VX_CALL(entry::kPartnerUnstick); }
    VX_STEP(0x94A5B) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x94A5D) { moveWEa(popW(), D(0)); }
    VX_STEP(0x94A5F) { tstB(D(0)); }
    // The turn is shown at once only when the whole byte is zero. With a direction or button held
    // the byte goes on to be handled as usual, though partnerUnstick may already have changed the
    // facing.
    VX_STEP(0x94A61) { if (branchTaken(kNE)) VX_JUMP(0x94A69); }
    VX_STEP(0x94A63) { tstW(D(1)); }
    VX_STEP(0x94A65) { if (branchTaken(kMI)) VX_JUMP(0x94A69); }
    VX_STEP(0x94A67) { VX_JUMP(entry::kSetFacingAnimation); }
    VX_STEP(0x94A69) { moveWEa(var(kRecentFacingIndex), D(7)); }
    // The index is advanced and wrapped before the write, so the stored index names the newest
    // entry. An entry is one byte, the low half of the facing word, which is why the source is
    // kEntityFacing + 1.
    VX_STEP(0x94A6B) { addqW(1, D(7)); }
    VX_STEP(0x94A6D) { andWImm(kRecentFacingMask, D(7)); }
    VX_STEP(0x94A6F) { moveW(D(7).getWord(), var(kRecentFacingIndex)); }
    VX_STEP(0x94A71) { moveW(D(7).getWord(), D(6)); }
    VX_STEP(0x94A73) { addWImm(kRecentFacings, D(6)); }
    VX_STEP(0x94A75) {
        moveBEa(eaDisp16(A(6), kEntityFacing + 1), eaIndexWord(A(5), 0, D(6).getLong()));
    }
    // applyControlByteDirect.
    VX_STEP(0x94A98) { moveB(D(0).getLong(), eaDisp16(A(6), kEntityLastControl)); }
    // Zero selects the live rules, where the special has its own button; any other mode takes the
    // demo rules further down.
    VX_STEP(0x94A9B) { tstW(var(kGameMode)); }
    VX_STEP(0x94A9D) { if (branchTaken(kNE)) VX_JUMP(0x94ACF); }
    // Live play.
    VX_STEP(0x94A9F) { btstL(kSpecialActionBit, D(0)); }
    VX_STEP(0x94AA1) { if (branchTaken(kNE)) VX_JUMP(0x94AAB); }
    // The special button is up. If the special is armed, this is the release that uses it; if not,
    // the byte is an ordinary fire or walk request.
    VX_STEP(0x94AA3) { btstB(kSpecialArmedBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x94AA5) { if (branchTaken(kEQ)) VX_JUMP(0x94AC3); }
    // Turning while armed stored the direction in kEntityRequestedDir although the player stood
    // still. Clearing it makes a direction still held at the release count as a change, so the
    // walk starts; otherwise the comparison at 0x94B91 would find them equal and skip it.
    VX_STEP(0x94AA7) { clrW(eaDisp16(A(6), kEntityRequestedDir)); }
    VX_STEP(0x94AA9) { VX_JUMP(0x94B5B); }
    // The special button held.
    VX_STEP(0x94AAB) { bsetB(kSpecialHeldBit, eaDisp16(A(6), kEntityStateFlags)); }
    // bset reports the bit's old value, so equal means the first frame of this hold. Later frames
    // go on to the arming steps if a charge is left, and to the fire decision if not.
    VX_STEP(0x94AAD) { if (branchTaken(kEQ)) VX_JUMP(0x94AB5); }
    VX_STEP(0x94AAF) { tstB(eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x94AB1) { if (branchTaken(kEQ)) VX_JUMP(0x94AC3); }
    VX_STEP(0x94AB3) { VX_JUMP(0x94AE7); }
    VX_STEP(0x94AB5) { btstL(kFireBit, D(0)); }
    VX_STEP(0x94AB7) { if (branchTaken(kNE)) VX_JUMP(0x94AC3); }
    VX_STEP(0x94AB9) { btstB(kComputerBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    // On the first frame a human with a charge drops into the standing animation before charging
    // begins. A computer player, or one without a charge, keeps the animation he has.
    VX_STEP(0x94ABB) { if (branchTaken(kNE)) VX_JUMP(entry::kApplyControlFinish); }
    VX_STEP(0x94ABD) { tstB(eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x94ABF) { if (branchTaken(kEQ)) VX_JUMP(entry::kApplyControlFinish); }
    VX_STEP(0x94AC1) { VX_JUMP(entry::kSetFacingAnimation); }
    // The fire decision; a press new since the last frame fires at once.
    VX_STEP(0x94AC3) { btstL(kFireBit, D(0)); }
    VX_STEP(0x94AC5) { if (branchTaken(kEQ)) VX_JUMP(0x94B5B); }
    VX_STEP(0x94AC7) { btstL(kFirePressedBit, D(0)); }
    VX_STEP(0x94AC9) { if (branchTaken(kEQ)) VX_JUMP(0x94B23); }
    // Clearing the timer lets the reload test at 0x94B33 pass in this same frame. A button merely
    // held skips this and waits out the reload.
    VX_STEP(0x94ACB) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x94ACD) { VX_JUMP(0x94B23); }
    // Demo rules: the fire button also charges the special.
    VX_STEP(0x94ACF) { btstL(kFireBit, D(0)); }
    VX_STEP(0x94AD1) { if (branchTaken(kEQ)) VX_JUMP(0x94B5B); }
    VX_STEP(0x94AD3) { btstL(kFirePressedBit, D(0)); }
    VX_STEP(0x94AD5) { if (branchTaken(kEQ)) VX_JUMP(0x94ADB); }
    VX_STEP(0x94AD7) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x94AD9) { VX_JUMP(0x94B23); }
    VX_STEP(0x94ADB) { bsetB(kSpecialHeldBit, eaDisp16(A(6), kEntityStateFlags)); }
    // Under demo rules a hold unfolds over frames: the press fires, the next frame sets the held
    // bit and still goes to fire, and from the third a human with a charge goes to the arming
    // steps. Computer players and those without charges keep firing.
    VX_STEP(0x94ADD) { if (branchTaken(kEQ)) VX_JUMP(0x94B23); }
    VX_STEP(0x94ADF) { btstB(kComputerBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x94AE1) { if (branchTaken(kNE)) VX_JUMP(0x94B23); }
    VX_STEP(0x94AE3) { tstB(eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x94AE5) { if (branchTaken(kEQ)) VX_JUMP(0x94B23); }
    // Arming. Once armed the player only turns on the spot.
    VX_STEP(0x94AE7) { btstB(kSpecialArmedBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x94AE9) { if (branchTaken(kEQ)) VX_JUMP(0x94B03); }
    VX_STEP(0x94AEB) { orBImm(kSpecialIconBits, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x94AED) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x94AEF) { andWImm(15, D(1)); }
    // No direction, or the one already faced, needs no new animation, so the standing one is not
    // restarted each frame.
    VX_STEP(0x94AF1) { if (branchTaken(kEQ)) VX_JUMP(entry::kApplyControlFinish); }
    VX_STEP(0x94AF3) { cmpWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x94AF5) { if (branchTaken(kEQ)) VX_JUMP(entry::kApplyControlFinish); }
    VX_STEP(0x94AF7) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityRequestedDir)); }
    VX_STEP(0x94AF9) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFacing)); }
    // The conversion takes its direction in D0, so the control byte is lost here. That does no
    // harm, since setFacingAnimation reloads D0 from the facing.
    VX_STEP(0x94AFB) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x94AFD) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x94AFF) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x94B01) { VX_JUMP(entry::kSetFacingAnimation); }
    // Charging: the vertical blank counts the hold time; past the arm delay the special arms.
    VX_STEP(0x94B03) { tstB(eaDisp16(A(6), kEntitySpecialChargeTime)); }
    // The release path leaves 0xFF in the charge time. That reads as negative and marks a hold
    // that has not begun counting, so the count starts from 0.
    VX_STEP(0x94B05) { if (branchTaken(kPL)) VX_JUMP(0x94B09); }
    VX_STEP(0x94B07) { clrB(eaDisp16(A(6), kEntitySpecialChargeTime)); }
    VX_STEP(0x94B09) { moveBEa(var(kSpecialArmDelay + 1), D(1)); }
    VX_STEP(0x94B0B) { cmpBEa(eaDisp16(A(6), kEntitySpecialChargeTime), D(1)); }
    // Carry clear means the delay is still at least the time held, so arming needs a time strictly
    // above it. With a delay of 30, a time of 30 goes to the finish and 31 arms.
    VX_STEP(0x94B0D) { if (branchTaken(kCC)) VX_JUMP(entry::kApplyControlFinish); }
    // The charge time is set to the delay plus one, whatever it had reached, so it rests just past
    // the threshold.
    VX_STEP(0x94B0F) { addqB(1, D(1)); }
    VX_STEP(0x94B11) { moveB(D(1).getLong(), eaDisp16(A(6), kEntitySpecialChargeTime)); }
    VX_STEP(0x94B13) { bsetB(kSpecialArmedBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    // The old value of the armed bit decides the sound, which therefore marks the change to armed
    // and not the state. D1 is saved because it also passes the sound number.
    VX_STEP(0x94B15) { if (branchTaken(kNE)) VX_JUMP(0x94B1F); }
    VX_STEP(0x94B17) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x94B19) { moveq(kSpecialArmedSound, D(1)); }
    VX_STEP(0x94B1B) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x94B1D) { moveWEa(popW(), D(1)); }
    VX_STEP(0x94B1F) { orBImm(kSpecialIconBits, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x94B21) { VX_JUMP(entry::kApplyControlFinish); }
    // Fire: turn to the direction pressed, and start a firing animation when the reload allows.
    VX_STEP(0x94B23) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x94B25) { andWImm(15, D(1)); }
    // Fire without a direction keeps the present facing. D1 holds the direction to shoot in on all
    // three ways into 0x94B33.
    VX_STEP(0x94B27) { if (branchTaken(kNE)) VX_JUMP(0x94B2D); }
    VX_STEP(0x94B29) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x94B2B) { VX_JUMP(0x94B33); }
    VX_STEP(0x94B2D) { cmpWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x94B2F) { if (branchTaken(kEQ)) VX_JUMP(0x94B33); }
    VX_STEP(0x94B31) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x94B33) { tstW(eaDisp16(A(6), kEntityReloadTimer)); }
    // The facing was stored above, so a player turns even while reloading; just the new shot
    // waits. For a human with a period of 8, the timer is set to 8 on the firing frame and reaches
    // 0 eight frames later, when he fires again.
    VX_STEP(0x94B35) { if (branchTaken(kNE)) VX_JUMP(entry::kApplyControlFinish); }
    VX_STEP(0x94B37) {
        moveWEa(eaDisp16(A(6), kEntityReloadPeriod), eaDisp16(A(6), kEntityReloadTimer));
    }
    VX_STEP(0x94B39) { andWImm(15, D(1)); }
    // Table entries are words, so the direction is doubled to a byte offset: direction 5 reads at
    // offset 10. The value read goes in D0 to the animation steps.
    VX_STEP(0x94B3B) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x94B3D) { lea(eaAbsLong(kFireAnimations), A(0)); }
    VX_STEP(0x94B3F) { moveWEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }
    PLAYERS_SET_ANIMATION(0x94B41)
    VX_STEP(0x94B59) { VX_JUMP(entry::kApplyControlFinish); }
    // Release and walk: an armed special is used now (when a charge is left) and costs a charge.
    VX_STEP(0x94B5B) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x94B5D) { bclrB(kSpecialArmedBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x94B5F) { if (branchTaken(kEQ)) VX_JUMP(0x94B83); }
    // The control byte is kept on the stack across the special power, because its direction is
    // still needed for the walk below.
    VX_STEP(0x94B61) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x94B63) { tstB(eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x94B65) { if (branchTaken(kEQ)) VX_JUMP(0x94B7D); }
    VX_STEP(0x94B67) { bclrB(kIconBlinkBit, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x94B69) { bsetB(kSpecialIconBit, eaDisp16(A(6), kEntityRefreshFlags)); }
    PLAYERS_HOST_SERVICE(0x94B6B, kSvcSpecialPowerBegin)
    VX_STEP(0x94B73) { VX_CALL(entry::kUseSpecialPower); }
    PLAYERS_HOST_SERVICE(0x94B75, kSvcSpecialPowerEnd)
    VX_STEP(0x94B7D) { subqB(1, eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x94B7F) { bsetB(kSpecialChargesBit, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x94B81) { moveWEa(popW(), D(0)); }
    // Players who charged without arming arrive here too. A blink bit still set is exchanged for
    // the icon bit; if it was already clear, the icon bit is left as it is.
    VX_STEP(0x94B83) { bclrB(kIconBlinkBit, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x94B85) { if (branchTaken(kEQ)) VX_JUMP(0x94B89); }
    VX_STEP(0x94B87) { bsetB(kSpecialIconBit, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x94B89) { sccWrite(eaDisp16(A(6), kEntitySpecialChargeTime), 0xFF); }
    // With the held bit clear, the next hold is again seen as a first frame.
    VX_STEP(0x94B8B) { bclrB(kSpecialHeldBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x94B8D) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x94B8F) { andWImm(15, D(1)); }
    VX_STEP(0x94B91) { cmpWEa(eaDisp16(A(6), kEntityRequestedDir), D(1)); }
    // An unchanged direction starts nothing, so a walk in progress is not set back to its
    // beginning each frame.
    VX_STEP(0x94B93) { if (branchTaken(kEQ)) VX_JUMP(entry::kApplyControlFinish); }
    VX_STEP(0x94B95) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityRequestedDir)); }
    // This tests the flags of the store just above: a direction of zero means the player has
    // stopped. The facing is written after this branch, so a standing player keeps the way he last
    // walked.
    VX_STEP(0x94B97) { if (branchTaken(kEQ)) VX_JUMP(entry::kSetFacingAnimation); }
    VX_STEP(0x94B99) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x94B9B) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x94B9D) { lea(eaAbsLong(kWalkAnimations), A(0)); }
    VX_STEP(0x94B9F) { moveWEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }
    PLAYERS_SET_ANIMATION(0x94BA1)
    VX_STEP(0x94C7E) { VX_RETURN; }
    // setFacingAnimation: the standing animation of the facing.
    VX_STEP(0x94CC0) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    // The mask keeps the index within 16 word entries: facing 4 reads at offset 8. Callers need
    // not prepare D0, since it is loaded from the facing, but they lose D0 and A0.
    VX_STEP(0x94CC3) { andWImm(15, D(0)); }
    VX_STEP(0x94CC5) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x94CC7) { lea(eaAbsLong(kStandAnimations), A(0)); }
    VX_STEP(0x94CC9) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    PLAYERS_SET_ANIMATION(0x94CCB)
    VX_STEP(0x94CE3) { VX_RETURN; }
    VX_END;
}

}  // namespace game::players
