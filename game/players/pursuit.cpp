// The computer partner's purposeful behaviours: chasing the enemy it has chosen, heading for the
// goals its option words name (each for a limited number of calls), and following player 1 to a
// point ahead of him once an exit has been taken; with the tile test of the follow behaviours.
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

namespace {

// D0/A0.
RegisterList d0a0() {
    // partnerSeekGoals saves and restores with this same list, so both ends of the stack transfer
    // stay matched if a register is added.
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeSingleRegister(A(0))));
}

}  // namespace

// Toward the held target on a search of its own budget; fire when the way is one straight leg. A
// target that died, became a pickup or inert, or an activation target that is dying, is dropped.
void partnerChaseTarget(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // A negative frame count means no target is held. The drop path at the end writes -1 here, so
    // later calls leave at this test until the count is set again.
    VX_STEP(0x9537A) { tstW(var(kPartnerTargetFrames)); }
    VX_STEP(0x9537D) { if (branchTaken(kMI)) VX_JUMP(0x953C1); }
    VX_STEP(0x9537F) { tstL(var(kPartnerTarget)); }
    VX_STEP(0x95381) { if (branchTaken(kEQ)) VX_JUMP(0x953C1); }
    VX_STEP(0x95383) { moveaL(var(kPartnerTarget), A(0)); }
    // The sign test reads bit 7 of the state flags; a record with that bit clear is dropped before
    // its class or position is used.
    VX_STEP(0x95385) { tstB(eaDisp16(A(0), kEntityStateFlags)); }
    VX_STEP(0x95387) { if (branchTaken(kPL)) VX_JUMP(0x953C1); }
    VX_STEP(0x95389) { moveBEa(eaDisp16(A(0), kEntityClass), D(0)); }
    VX_STEP(0x9538B) { cmpBImm(kPickupClass, D(0)); }
    VX_STEP(0x9538D) { if (branchTaken(kEQ)) VX_JUMP(0x953C1); }
    VX_STEP(0x9538F) { tstB(D(0)); }
    VX_STEP(0x95391) { if (branchTaken(kEQ)) VX_JUMP(0x953C1); }
    // Only an activation target has its dying bit tested. Any other class still in its slot is
    // chased even while that bit is set.
    VX_STEP(0x95393) { cmpBImm(kActivationTargetClass, D(0)); }
    VX_STEP(0x95395) { if (branchTaken(kNE)) VX_JUMP(0x9539B); }
    VX_STEP(0x95397) { btstB(kDyingBit, eaDisp16(A(0), kEntityStateFlags)); }
    VX_STEP(0x95399) { if (branchTaken(kNE)) VX_JUMP(0x953C1); }
    PLAYERS_PATH_START_STEPS(0x9539B)
    VX_STEP(0x953A3) { moveWEa(eaDisp16(A(0), kEntityX), var(kPathTargetX)); }
    VX_STEP(0x953A5) { moveWEa(eaDisp16(A(0), kEntityY), var(kPathTargetY)); }
    VX_STEP(0x953A7) { moveWEa(eaDisp16(A(0), kEntitySizeClass), var(kPathTargetSize)); }
    VX_STEP(0x953A9) { moveWEa(eaDisp16(A(0), kEntityLayer), var(kPathTargetLayer)); }
    // The shared budget waits on the stack while this search runs on kOwnSearchBudget, so the
    // chase does not use up what other searches have left. The pop must come before either way
    // out.
    VX_STEP(0x953AB) { moveWEa(var(kPathBudget), pushW()); }
    VX_STEP(0x953AD) { moveWImm(kOwnSearchBudget, var(kPathBudget)); }
    VX_STEP(0x953AF) { VX_CALL(entry::kPathDirectionTowards); }
    VX_STEP(0x953B1) { moveWEa(popW(), var(kPathBudget)); }
    // Restoring the budget has overwritten the condition codes, so D0 has to be tested again. A
    // negative answer drops the target just as a dead one does.
    VX_STEP(0x953B3) { tstW(D(0)); }
    VX_STEP(0x953B5) { if (branchTaken(kMI)) VX_JUMP(0x953C1); }
    // D2 comes back from the path search along with the direction. The fire bit is added only when
    // it equals kStraightLeg; otherwise the partner just walks.
    VX_STEP(0x953B7) { cmpWImm(kStraightLeg, D(2)); }
    VX_STEP(0x953B9) { if (branchTaken(kNE)) VX_JUMP(0x953BD); }
    VX_STEP(0x953BB) { bsetL(kFireBit, D(0)); }
    // The length in D1 is multiplied by 16, so 3 becomes 48.
    VX_STEP(0x953BD) { lslW(4, D(1)); }
    VX_STEP(0x953BF) { VX_RETURN; }
    VX_STEP(0x953C1) { clrL(var(kPartnerTarget)); }
    // One -1 serves twice: as the "no direction" answer in D0 and, as a word, as the frame count
    // that marks the target as gone.
    VX_STEP(0x953C3) { moveq(-1, D(0)); }
    VX_STEP(0x953C5) { moveW(D(0).getWord(), var(kPartnerTargetFrames)); }
    VX_STEP(0x953C7) { moveq(0, D(1)); }
    VX_STEP(0x953C9) { VX_RETURN; }
    VX_END;
}

// The goal search with the option word after the stored index (adjusted for the partner's
// energy against player 1's and for fewer lives); a goal keeps for 4 x (table entry + 1) calls.
// The index advances for good only when the search fails.
void partnerSeekGoals(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95420) { moveWEa(var(kPartnerGoalOptionIndex), D(3)); }
    // The old index stays on the stack until the search has answered. Success writes it back;
    // failure leaves the advanced one in place.
    VX_STEP(0x95423) { moveW(D(3).getWord(), pushW()); }
    VX_STEP(0x95425) { addqW(2, D(3)); }
    // The index is a byte offset into three option words and runs 0, 2, 4, 0; reaching 6 wraps it.
    VX_STEP(0x95427) { cmpWImm(6, D(3)); }
    VX_STEP(0x95429) { if (branchTaken(kNE)) VX_JUMP(0x9542D); }
    VX_STEP(0x9542B) { moveq(0, D(3)); }
    VX_STEP(0x9542D) { moveW(D(3).getWord(), var(kPartnerGoalOptionIndex)); }
    VX_STEP(0x9542F) { moveWEa(eaIndexWord(A(5), kPartnerGoalOptions, D(3).getLong()), D(3)); }
    // Health goals go to the one of the two who is worse off.
    VX_STEP(0x95431) { btstL(kHealthGoalBit, D(3)); }
    VX_STEP(0x95433) { if (branchTaken(kEQ)) VX_JUMP(0x9545D); }
    // A maximum of zero would make the division below fault, so that case skips the percentages
    // and trades the health goal for any pickup. Player 1's maximum gets the same guard.
    VX_STEP(0x95435) { tstW(var(kPlayer2Profile + kProfileMaxEnergy)); }
    VX_STEP(0x95437) { if (branchTaken(kEQ)) VX_JUMP(0x95459); }
    // Only a byte is loaded next, so the register is cleared first; the word compare and the
    // multiplication read more than that byte.
    VX_STEP(0x95439) { moveq(0, D(0)); }
    VX_STEP(0x9543B) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    // With no energy left the partner keeps the health goal without any comparison. Full energy,
    // tested next, gives it up.
    VX_STEP(0x9543D) { if (branchTaken(kEQ)) VX_JUMP(0x9545D); }
    VX_STEP(0x9543F) { cmpWEa(var(kPlayer2Profile + kProfileMaxEnergy), D(0)); }
    VX_STEP(0x95441) { if (branchTaken(kEQ)) VX_JUMP(0x95459); }
    // Energy becomes a percentage of each player's own maximum, so different maxima compare
    // fairly: 30 of 60 gives 50. The product is at most 255 x 100 and the remainder stays in the
    // upper word, which the word compare ignores.
    VX_STEP(0x95443) { muluW(100, D(0)); }
    VX_STEP(0x95445) { divuWEa(var(kPlayer2Profile + kProfileMaxEnergy), D(0)); }
    VX_STEP(0x95447) { tstW(var(kPlayer1Profile + kProfileMaxEnergy)); }
    VX_STEP(0x95449) { if (branchTaken(kEQ)) VX_JUMP(0x95459); }
    VX_STEP(0x9544B) { moveq(0, D(1)); }
    VX_STEP(0x9544D) { moveBEa(var(kPlayer1Energy), D(1)); }
    VX_STEP(0x9544F) { if (branchTaken(kEQ)) VX_JUMP(0x9545D); }
    VX_STEP(0x95451) { muluW(100, D(1)); }
    VX_STEP(0x95453) { divuWEa(var(kPlayer1Profile + kProfileMaxEnergy), D(1)); }
    // The health goal stays when player 1's percentage is equal or higher. With the partner at 50
    // and player 1 at 40 it is replaced by the any-pickup goal.
    VX_STEP(0x95455) { cmpW(D(0).getWord(), D(1)); }
    VX_STEP(0x95457) { if (branchTaken(kCC)) VX_JUMP(0x9545D); }
    VX_STEP(0x95459) { bclrL(kHealthGoalBit, D(3)); }
    VX_STEP(0x9545B) { bsetL(kAnyPickupGoalBit, D(3)); }
    // Lives goals while player 2 has fewer (the panel bit counts too).
    VX_STEP(0x9545D) { moveWEa(var(kPlayerLives + 2), D(0)); }
    VX_STEP(0x9545F) { cmpWEa(var(kPlayerLives), D(0)); }
    VX_STEP(0x95461) { if (branchTaken(kCC)) VX_JUMP(0x95465); }
    VX_STEP(0x95463) { bsetL(kLivesGoalBit, D(3)); }
    VX_STEP(0x95465) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x95467) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x95469) { moveW(D(0).getWord(), var(kPathBearing)); }
    VX_STEP(0x9546B) { moveWImm(kFollowSearchDepth, var(kPathDepth)); }
    VX_STEP(0x9546D) { VX_CALL(entry::kChooseSteeringDirection); }
    // The pop takes back the old index, replacing the option word in D3, and must happen on both
    // outcomes to keep the stack level. It also changes the condition codes, hence the test of D0
    // after it.
    VX_STEP(0x9546F) { moveWEa(popW(), D(3)); }
    VX_STEP(0x95471) { tstW(D(0)); }
    VX_STEP(0x95473) { if (branchTaken(kMI)) VX_JUMP(0x9549B); }
    // The search answer in D0 is set aside because the timer set-up below works in D0 and A0.
    VX_STEP(0x95475) { movemLPredec(d0a0(), sp()); }
    VX_STEP(0x95477) { moveLEa(var(kGoalScanCellX), D(0)); }
    // The long compare takes in the word after the cell X as well. The timer is reloaded only when
    // the goal differs from the last call's, so staying on one goal lets it run down.
    VX_STEP(0x95479) { cmpLEa(var(kPartnerGoalCellX), D(0)); }
    VX_STEP(0x9547B) { if (branchTaken(kEQ)) VX_JUMP(0x9548D); }
    VX_STEP(0x9547D) { moveL(D(0).getLong(), var(kPartnerGoalCellX)); }
    VX_STEP(0x9547F) { lea(eaAbsLong(kPartnerGoalTimeTable), A(0)); }
    VX_STEP(0x95481) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(0)); }
    VX_STEP(0x95483) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x95485) { andWImm(0xFF, D(0)); }
    // A table byte of 4 gives (4 + 1) x 4 = 20 calls. Adding one first means that even an entry of
    // 0 allows four.
    VX_STEP(0x95487) { addqW(1, D(0)); }
    VX_STEP(0x95489) { lslW(2, D(0)); }
    VX_STEP(0x9548B) { moveW(D(0).getWord(), var(kPartnerGoalTimer)); }
    VX_STEP(0x9548D) { movemLPostinc(sp(), d0a0()); }
    // The count drops in the same call that loads it, and 0 still passes: a timer of 20 serves 20
    // calls and the 21st gives the goal up. The saved registers are already back, so the stack is
    // level on either branch.
    VX_STEP(0x9548F) { subqW(1, var(kPartnerGoalTimer)); }
    VX_STEP(0x95491) { if (branchTaken(kMI)) VX_JUMP(0x9549B); }
    // The length becomes 16 times D1 plus 4, so 2 gives 36.
    VX_STEP(0x95493) { lslW(4, D(1)); }
    VX_STEP(0x95495) { addqW(4, D(1)); }
    // Putting the old index back makes the next call advance to the same option word again. From a
    // stored 0, word 2 is used until it fails; then 2 stays stored and word 4 is next.
    VX_STEP(0x95497) { moveW(D(3).getWord(), var(kPartnerGoalOptionIndex)); }
    VX_STEP(0x95499) { VX_RETURN; }
    // Both a failed search and a timer that has run out end here. Clearing the remembered cell to
    // -1 makes the next goal found load a fresh timer, even if it is the same cell.
    VX_STEP(0x9549B) { moveLImm(0xFFFFFFFF, var(kPartnerGoalCellX)); }
    VX_STEP(0x9549D) { moveq(-1, D(0)); }
    VX_STEP(0x9549F) { moveq(0, D(1)); }
    VX_STEP(0x954A1) { VX_RETURN; }
    VX_END;
}

// Direction and Chebyshev distance toward the other player.
void directionToOtherPlayer(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95532) { VX_CALL(entry::kOtherPlayer); }
    VX_STEP(0x95535) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x95537) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x95539) { moveWEa(eaDisp16(A(4), kEntityX), D(0)); }
    VX_STEP(0x9553B) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }
    VX_STEP(0x9553D) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x9553F) { moveWEa(eaDisp16(A(4), kEntityX), D(2)); }
    VX_STEP(0x95541) { moveWEa(eaDisp16(A(4), kEntityY), D(3)); }
    VX_STEP(0x95543) { moveaL(A(4), A(3)); }
    // The Chebyshev distance, the larger of the two axis differences (30 and 50 give 50), is kept
    // over the direction call and popped into D1, replacing whatever that call leaves there.
    VX_STEP(0x95545) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x95547) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x95549) { moveWEa(popW(), D(1)); }
    VX_STEP(0x9554B) { VX_RETURN; }
    VX_END;
}

// Once an exit is pending: to a walkable point 32 (or 16) pixels ahead of player 1, then along his
// facing for 64 pixels, keeping pace while that lasts.
void partnerFollowPlayer1(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9555E) { tstW(var(kPendingExit)); }
    VX_STEP(0x95561) { if (branchTaken(kPL)) VX_JUMP(0x95567); }
    VX_STEP(0x95563) { moveq(-1, D(0)); }
    VX_STEP(0x95565) { VX_RETURN; }
    VX_STEP(0x95567) { lea(var(kPlayer1Entity), A(4)); }
    // While hold frames remain and the pace bit is set, the earlier course stands and no new
    // target is worked out. If either is missing, the bit is cleared and the search starts afresh.
    VX_STEP(0x95569) { tstW(var(kPartnerHoldFrames)); }
    VX_STEP(0x9556B) { if (branchTaken(kEQ)) VX_JUMP(0x95575); }
    VX_STEP(0x9556D) { btstB(kKeepingPaceBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x9556F) { if (branchTaken(kEQ)) VX_JUMP(0x95575); }
    VX_STEP(0x95571) { moveq(kKeepCourseAnswer, D(0)); }
    VX_STEP(0x95573) { VX_RETURN; }
    VX_STEP(0x95575) { bclrB(kKeepingPaceBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    PLAYERS_PATH_START_STEPS(0x95577)
    VX_STEP(0x9557F) { exg(A(4), A(6)); }
    // Player 1's real position is saved because his own record is moved to try the points ahead. X
    // goes on first, so Y must come off first.
    VX_STEP(0x95581) { moveWEa(eaDisp16(A(6), kEntityX), pushW()); }
    VX_STEP(0x95583) { moveWEa(eaDisp16(A(6), kEntityY), pushW()); }
    PLAYERS_MOVE_AHEAD_STEPS(0x95585, kFollowAheadFar, entry::kDirectionVectorB)
    VX_STEP(0x95593) { if (branchTaken(kNE)) VX_JUMP(0x95599); }
    // The far point passed, so the level under it is read while the record still stands there; D0
    // carries it to the shared target set-up.
    VX_STEP(0x95595) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x95597) { VX_JUMP(0x955B7); }
    PLAYERS_PUT_BACK_STEPS(0x95599)
    PLAYERS_MOVE_AHEAD_STEPS(0x9559D, kFollowAheadNear, entry::kDirectionVectorB)
    VX_STEP(0x955AB) { if (branchTaken(kNE)) VX_JUMP(0x955B1); }
    VX_STEP(0x955AD) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x955AF) { VX_JUMP(0x955B7); }
    // Neither point ahead was walkable: the target becomes player 1's own position, with his own
    // level in D0.
    PLAYERS_PUT_BACK_STEPS(0x955B1)
    VX_STEP(0x955B5) { moveWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x955B7) { moveW(D(0).getWord(), var(kPathTargetLayer)); }
    VX_STEP(0x955B9) { moveWEa(eaDisp16(A(6), kEntityX), var(kPathTargetX)); }
    VX_STEP(0x955BB) { moveWEa(eaDisp16(A(6), kEntityY), var(kPathTargetY)); }
    VX_STEP(0x955BD) { moveWEa(eaDisp16(A(6), kEntitySizeClass), var(kPathTargetSize)); }
    // The target variables now hold the chosen point, so the true position can return. Leaving
    // before these two pops would leave player 1 displaced and the stack uneven.
    VX_STEP(0x955BF) { moveWEa(popW(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x955C1) { moveWEa(popW(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x955C3) { exg(A(4), A(6)); }
    VX_STEP(0x955C5) { moveWEa(var(kPathStartX), D(6)); }
    VX_STEP(0x955C7) { moveWEa(var(kPathStartY), D(7)); }
    VX_STEP(0x955C9) { moveWEa(var(kPathTargetX), D(0)); }
    VX_STEP(0x955CB) { moveWEa(var(kPathTargetY), D(1)); }
    VX_STEP(0x955CD) { VX_CALL(entry::kChebyshevDistance); }
    // Closer than kFollowNear, the partner copies player 1's facing instead of searching, and the
    // pace bit lets later calls keep that course.
    VX_STEP(0x955CF) { cmpWImm(kFollowNear, D(0)); }
    VX_STEP(0x955D1) { if (branchTaken(kCC)) VX_JUMP(0x955DB); }
    VX_STEP(0x955D3) { moveWEa(eaDisp16(A(4), kEntityFacing), D(0)); }
    VX_STEP(0x955D5) { moveq(kKeepPacePixels, D(1)); }
    VX_STEP(0x955D7) { bsetB(kKeepingPaceBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x955D9) { VX_RETURN; }
    VX_STEP(0x955DB) { moveWImm(kFollowSearchDepth, var(kPathDepth)); }
    VX_STEP(0x955DD) { moveWImm(kFollowSearchRange, var(kPathRange)); }
    VX_STEP(0x955DF) { VX_CALL(entry::kPathAcrossHeights); }
    VX_STEP(0x955E1) { tstW(D(0)); }
    VX_STEP(0x955E3) { if (branchTaken(kMI)) VX_JUMP(0x955ED); }
    // The direction comes from what the height search leaves in D7, not from its answer.
    VX_STEP(0x955E5) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x955E7) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x955E9) { moveq(kFollowHoldPixels, D(1)); }
    VX_STEP(0x955EB) { VX_RETURN; }
    // When the height search fails, a flood search for a single target follows, starting from the
    // partner's own facing. As in the chase, it has its own budget and the shared one is restored
    // afterwards.
    VX_STEP(0x955ED) { moveWImm(1, var(kPathTargetsWanted)); }
    VX_STEP(0x955EF) { moveWEa(var(kPathBudget), pushW()); }
    VX_STEP(0x955F1) { moveWImm(kOwnSearchBudget, var(kPathBudget)); }
    VX_STEP(0x955F3) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x955F5) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x955F7) { moveW(D(0).getWord(), var(kPathBearing)); }
    VX_STEP(0x955F9) { VX_CALL(entry::kFloodPathSearch); }
    VX_STEP(0x955FB) { moveWEa(popW(), var(kPathBudget)); }
    // D1 gets the hold length whatever the flood search answered; its D0 is passed on untested.
    VX_STEP(0x955FD) { moveq(kFollowHoldPixels, D(1)); }
    VX_STEP(0x955FF) { VX_RETURN; }
    VX_END;
}

// 0 when the tile under A6's hotspot is floor, a ramp or a special tile on both records' level.
void isWalkableAhead(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95694) { VX_CALL(entry::kTileAttrAtHotspot); }
    // The low word of the tile attribute is the level, and it must equal the level of both A6 and
    // A4. A point that only one of them shares is refused.
    VX_STEP(0x95697) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x95699) { if (branchTaken(kNE)) VX_JUMP(0x956AF); }
    VX_STEP(0x9569B) { cmpWEa(eaDisp16(A(4), kEntityLayer), D(0)); }
    VX_STEP(0x9569D) { if (branchTaken(kNE)) VX_JUMP(0x956AF); }
    // The class sits in the top byte, out of reach of word operations. From 0x30000002, the swap
    // brings down 0x3000 and the shift leaves 0x30 for the mask; the level 2 has been compared
    // already.
    VX_STEP(0x9569F) { swap(D(0)); }
    VX_STEP(0x956A1) { lsrW(8, D(0)); }
    VX_STEP(0x956A3) { andWImm(kTileClassMask, D(0)); }
    VX_STEP(0x956A5) { if (branchTaken(kEQ)) VX_JUMP(0x956B3); }
    VX_STEP(0x956A7) { cmpWImm(kSpecialTileClass, D(0)); }
    VX_STEP(0x956A9) { if (branchTaken(kEQ)) VX_JUMP(0x956B3); }
    VX_STEP(0x956AB) { cmpWImm(kRampTileClass, D(0)); }
    VX_STEP(0x956AD) { if (branchTaken(kEQ)) VX_JUMP(0x956B3); }
    // Loading the answer also sets the condition codes, so a caller can branch on "not equal" for
    // a refused tile without testing D0.
    VX_STEP(0x956AF) { moveq(-1, D(0)); }
    VX_STEP(0x956B1) { VX_RETURN; }
    VX_STEP(0x956B3) { moveq(0, D(0)); }
    VX_STEP(0x956B5) { VX_RETURN; }
    VX_END;
}

}  // namespace game::players
