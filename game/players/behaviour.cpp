// The behaviour routine of both player records: where this frame's control byte comes from (a
// human's port or the computer partner's decision list), the level-exit rule for the one left
// behind, and, for the partner, its return beside player 1 and the holding of its course between
// decisions.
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

// The player in A6 leaves the level: inactive, marked as gone, counted, and a fading copy left in
// its place.
#define PLAYERS_TAKE_OUT_STEPS(pc)                                                            \
    VX_STEP(pc) { bclrB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }                     \
    VX_STEP((pc) + 2) { bsetB(kWaitingToEnterBit, eaDisp16(A(6), kEntityStateFlags)); }       \
    VX_STEP((pc) + 4) { addqB(1, var(kLevelState)); }                                          \
    VX_STEP((pc) + 6) { VX_CALL(entry::kReplaceWithDitheredCopy); }

// A human's control byte, read by the mode's handler, goes on to applyControlByte.
#define PLAYERS_HUMAN_HANDLER(pc, controlByte)                                                \
    VX_STEP(pc) { bclrB(kComputerBit, eaDisp16(A(6), kEntityBehaviourFlags)); }               \
    VX_STEP((pc) + 3) { moveBEa(var(controlByte), D(0)); }                                     \
    VX_STEP((pc) + 5) { VX_JUMP(entry::kApplyControlByte); }

// A6 is the player record throughout. Each call runs the exit countdown if it applies, then enters
// one mode handler. The human handlers leave at once for applyControlByte. The partner's handler
// tries a list of callees in order of priority, each answering in D0, and ends in one of three
// tails further down: stand still, apply a proposal, or keep course. These tails are also entered
// by jumps, so each sets up what it needs from the record and the shared hold counter.
void playerBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x946EA) { moveWEa(eaDisp16(A(6), kEntityControlMode), D(0)); }
    VX_STEP(0x946ED) { if (branchTaken(kNE)) VX_JUMP(0x946F1); }
    VX_STEP(0x946EF) { VX_RETURN; }
    // The mode waits on the stack while the exit rule and its calls use the registers. Mode 0 has
    // already returned, so this push is always matched by the pop before the dispatch.
    VX_STEP(0x946F1) { moveW(D(0).getWord(), pushW()); }
    // A human left behind after the other player took an exit goes at 250, with five countdown
    // sounds before.
    VX_STEP(0x946F3) { btstB(kComputerBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    // The handlers below set or clear this bit each time they run, so it tells the kind of handler
    // that ran before. The partner skips this block because its own handler counts with a
    // different limit.
    VX_STEP(0x946F5) { if (branchTaken(kNE)) VX_JUMP(0x9472D); }
    VX_STEP(0x946F7) { tstW(var(kPendingExit)); }
    // A negative kPendingExit or a negative kExitCountdown keeps the rule idle; counting goes on
    // only while both are zero or above.
    VX_STEP(0x946F9) { if (branchTaken(kMI)) VX_JUMP(0x9472D); }
    VX_STEP(0x946FB) { tstW(var(kExitCountdown)); }
    VX_STEP(0x946FD) { if (branchTaken(kMI)) VX_JUMP(0x9472D); }
    VX_STEP(0x946FF) { addqW(1, var(kExitCountdown)); }
    VX_STEP(0x94701) { cmpWImm(kHumanExitFrames, var(kExitCountdown)); }
    VX_STEP(0x94703) { if (branchTaken(kCS)) VX_JUMP(0x9470F); }
    // This path has not pushed D1, so it must rejoin past the pop of D1, with just the mode left
    // on the stack. Being taken out does not end the call: the mode's handler still runs.
    PLAYERS_TAKE_OUT_STEPS(0x94705)
    VX_STEP(0x9470D) { VX_JUMP(0x9472D); }
    // D1 is saved here, and every way out of the sound test lands on its pop. A branch straight to
    // the dispatch would take D1 for the mode.
    VX_STEP(0x9470F) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x94711) { moveWImm(kHumanExitFrames, D(1)); }
    VX_STEP(0x94713) { subWEa(var(kExitCountdown), D(1)); }
    // D1 holds the frames left, and a sound is due only when they are a multiple of the sound
    // interval. With a limit of 250 and 32 frames per sound, count 90 leaves 160, which gives
    // sound 5; count 122 leaves 128, sound 4; and so on to count 218, which leaves 32, sound 1.
    VX_STEP(0x94715) { moveW(D(1).getWord(), D(2)); }
    VX_STEP(0x94717) { andWImm(kCountdownSoundFrames - 1, D(2)); }
    VX_STEP(0x94719) { if (branchTaken(kNE)) VX_JUMP(0x9472B); }
    VX_STEP(0x9471B) { lsrW(5, D(1)); }
    VX_STEP(0x9471D) { if (branchTaken(kEQ)) VX_JUMP(0x9472B); }
    VX_STEP(0x9471F) { cmpWImm(kCountdownSounds, D(1)); }
    VX_STEP(0x94721) { if (branchTaken(kHI)) VX_JUMP(0x9472B); }
    // Doubled because the table holds words: sound 5 is read at byte offset 10. Number 0 was
    // rejected above, so the first word is not played.
    VX_STEP(0x94723) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x94725) { lea(eaAbsLong(kExitCountdownSounds), A(0)); }
    VX_STEP(0x94727) { moveWEa(eaIndexWord(A(0), 0, D(1).getLong()), D(1)); }
    VX_STEP(0x94729) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x9472B) { moveWEa(popW(), D(1)); }
    // Into the mode's handler through the table of the image, by RTS.
    VX_STEP(0x9472D) { moveWEa(popW(), D(0)); }
    // Four bytes per handler address, so mode 3 reads offset 12. The address is pushed and the
    // return below pops it as its target, which leaves the caller's own return address for the
    // handler.
    VX_STEP(0x9472F) { lslW(2, D(0)); }
    VX_STEP(0x94731) { lea(eaAbsLong(kControlModeHandlers), A(0)); }
    VX_STEP(0x94733) { moveLEa(eaIndexWord(A(0), 0, D(0).getLong()), pushL()); }
    // Handlers start with D0 clear. The human ones load just its low byte, so without this the
    // upper bits would still hold the scaled mode.
    VX_STEP(0x94735) { moveq(0, D(0)); }
    VX_STEP(0x94737) { VX_RETURN; }
    // The return above and the jump closing each expansion keep control from falling from one
    // handler into the next; they are entered by address alone.
    PLAYERS_HUMAN_HANDLER(0x94798, kControlByteP1)
    PLAYERS_HUMAN_HANDLER(0x947A4, kControlByteP2)
    PLAYERS_HUMAN_HANDLER(0x947B0, kControlByteP1)
    PLAYERS_HUMAN_HANDLER(0x947BC, kControlByteP2)
    PLAYERS_HUMAN_HANDLER(0x947C8, kControlByteAlt)
    // The computer partner.
    VX_STEP(0x947D4) { bsetB(kComputerBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    // Counts down and rests at 0: a step from 0 gives -1, which is cleared again.
    VX_STEP(0x947D7) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x947D9) { if (branchTaken(kPL)) VX_JUMP(0x947DD); }
    VX_STEP(0x947DB) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    // This one rests at -1 instead, so a negative count means that the time given to the last
    // chosen target has run out.
    VX_STEP(0x947DD) { tstW(var(kPartnerTargetFrames)); }
    VX_STEP(0x947DF) { if (branchTaken(kMI)) VX_JUMP(0x947E3); }
    VX_STEP(0x947E1) { subqW(1, var(kPartnerTargetFrames)); }
    // The same counter as in the human rule, but with the partner's limit and no sounds. After the
    // take-out, control runs on into the steps below.
    VX_STEP(0x947E3) { tstW(var(kPendingExit)); }
    VX_STEP(0x947E5) { if (branchTaken(kMI)) VX_JUMP(0x947F9); }
    VX_STEP(0x947E7) { tstW(var(kExitCountdown)); }
    VX_STEP(0x947E9) { if (branchTaken(kMI)) VX_JUMP(0x947F9); }
    VX_STEP(0x947EB) { addqW(1, var(kExitCountdown)); }
    VX_STEP(0x947ED) { cmpWImm(kPartnerExitFrames, var(kExitCountdown)); }
    VX_STEP(0x947EF) { if (branchTaken(kCS)) VX_JUMP(0x947F9); }
    PLAYERS_TAKE_OUT_STEPS(0x947F1)
    // Thirty frames unseen while player 1 is active: an effect at player 1 brings the partner.
    VX_STEP(0x947F9) { btstB(kDrawnBit, eaDisp16(A(6), kEntityStateFlags)); }
    // Being drawn, or player 1 having bit 7 of its state flags clear, resets the count, so only an
    // unbroken run of unseen frames reaches the limit.
    VX_STEP(0x947FB) { if (branchTaken(kNE)) VX_JUMP(0x94811); }
    VX_STEP(0x947FD) { tstB(var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x947FF) { if (branchTaken(kPL)) VX_JUMP(0x94811); }
    VX_STEP(0x94801) { addqW(1, eaDisp16(A(6), kEntityOffscreenFrames)); }
    VX_STEP(0x94803) { cmpWImm(kOffscreenFrames, eaDisp16(A(6), kEntityOffscreenFrames)); }
    VX_STEP(0x94805) { if (branchTaken(kCS)) VX_JUMP(0x94813); }
    // The call works on the entity in A6, so player 1 stands in for the partner and the partner's
    // address is kept on the stack. It is then stored in the record that A4 points to after the
    // call, which ties that record to the partner. The count restarts below.
    VX_STEP(0x94807) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x94809) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x9480B) { VX_CALL(entry::kSpawnEffectG); }
    VX_STEP(0x9480D) { moveaL(popL(), A(6)); }
    VX_STEP(0x9480F) { moveL(A(6).getLong(), eaDisp16(A(4), kEntityRoutePtr)); }
    VX_STEP(0x94811) { clrW(eaDisp16(A(6), kEntityOffscreenFrames)); }
    // On a ramp some animations run their course untouched.
    VX_STEP(0x94813) { btstB(kRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x94815) { if (branchTaken(kEQ)) VX_JUMP(0x94851); }
    VX_STEP(0x94817) { moveWEa(eaDisp16(A(6), kEntityAnimIndex), D(0)); }
    // Indices 7 and 11 return at once; 8 and 14 are replaced by 7, 10 and 12 by 11, and then
    // return too. No decision is made and no control byte applied in these cases. Any other index
    // goes on to the decisions.
    VX_STEP(0x94819) { cmpWImm(7, D(0)); }
    VX_STEP(0x9481B) { if (branchTaken(kEQ)) VX_JUMP(0x9484F); }
    VX_STEP(0x9481D) { cmpWImm(11, D(0)); }
    VX_STEP(0x9481F) { if (branchTaken(kEQ)) VX_JUMP(0x9484F); }
    VX_STEP(0x94821) { cmpWImm(12, D(0)); }
    VX_STEP(0x94823) { if (branchTaken(kEQ)) VX_JUMP(0x94835); }
    VX_STEP(0x94825) { cmpWImm(10, D(0)); }
    VX_STEP(0x94827) { if (branchTaken(kEQ)) VX_JUMP(0x94835); }
    VX_STEP(0x94829) { cmpWImm(14, D(0)); }
    VX_STEP(0x9482B) { if (branchTaken(kEQ)) VX_JUMP(0x94831); }
    VX_STEP(0x9482D) { cmpWImm(8, D(0)); }
    VX_STEP(0x9482F) { if (branchTaken(kNE)) VX_JUMP(0x94851); }
    VX_STEP(0x94831) { moveq(7, D(0)); }
    VX_STEP(0x94833) { VX_JUMP(0x94837); }
    VX_STEP(0x94835) { moveq(11, D(0)); }
    PLAYERS_SET_ANIMATION(0x94837)
    VX_STEP(0x9484F) { VX_RETURN; }
    // Decide now, or (pressing against a wall) only every ninth frame.
    VX_STEP(0x94851) { tstB(eaDisp16(A(6), kEntityWallProbeBits)); }
    // Away from walls every frame decides and refills the timer, so a new contact starts with the
    // full wait. With a refill of 8, the next eight frames at the wall count 7 down to 0 and keep
    // course, and the ninth reaches -1 and decides.
    VX_STEP(0x94853) { if (branchTaken(kEQ)) VX_JUMP(0x94859); }
    VX_STEP(0x94855) { subqB(1, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x94857) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerKeepCourse); }
    VX_STEP(0x94859) { moveBImm(kThinkFrames, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x9485B) { VX_CALL(entry::kPartnerFollowPlayer1); }
    // This answer must be picked out before the sign test, which could only read it as a proposal
    // or as none.
    VX_STEP(0x9485D) { cmpWImm(static_cast<uint32_t>(kKeepCourseAnswer), D(0)); }
    VX_STEP(0x9485F) { if (branchTaken(kEQ)) VX_JUMP(entry::kPartnerKeepCourse); }
    VX_STEP(0x94861) { tstW(D(0)); }
    VX_STEP(0x94863) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerApply); }
    // The first callee to answer zero or more wins, with its control byte in D0 and its distance
    // in D1; a negative D0 passes the turn on. Zero counts as a proposal here. Moving a call
    // changes what the partner puts first.
    VX_STEP(0x94865) { VX_CALL(entry::kPartnerEvadeEnemy); }
    VX_STEP(0x94867) { tstW(D(0)); }
    VX_STEP(0x94869) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerApply); }
    VX_STEP(0x9486B) { VX_CALL(entry::kPartnerDodgeShots); }
    VX_STEP(0x9486D) { tstW(D(0)); }
    VX_STEP(0x9486F) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerApply); }
    VX_STEP(0x94871) { moveq(0, D(0)); }
    VX_STEP(0x94873) { VX_CALL(entry::kPartnerUnstick); }
    VX_STEP(0x94875) { tstW(D(0)); }
    VX_STEP(0x94877) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerApply); }
    // The items below run on every (delay + 1)-th decision only.
    VX_STEP(0x94879) { lea(var(kPlayer1Entity), A(4)); }
    // Reached only when all the checks above declined. With a delay byte of 3 for the partner's
    // level, three such passes keep course and the fourth goes on; the timer is refilled before
    // the calls, so the wait restarts whatever they answer.
    VX_STEP(0x9487B) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x9487D) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerKeepCourse); }
    VX_STEP(0x9487F) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(1)); }
    VX_STEP(0x94881) { moveq(0, D(0)); }
    VX_STEP(0x94883) { moveBEa(eaIndexWord(A(5), kAiThinkDelayTable, D(1).getLong()), D(0)); }
    VX_STEP(0x94885) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x94887) { VX_CALL(entry::kPartnerChaseTarget); }
    VX_STEP(0x94889) { tstW(D(0)); }
    VX_STEP(0x9488B) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerApply); }
    VX_STEP(0x9488D) { VX_CALL(entry::kPartnerChooseShootTarget); }
    VX_STEP(0x9488F) { tstW(D(0)); }
    VX_STEP(0x94891) { if (branchTaken(kMI)) VX_JUMP(0x9489B); }
    // The target in D2 is remembered even when the answer is not used. Only a proposal with the
    // fire bit is applied at once; without it, the search goes on to the goals.
    VX_STEP(0x94893) { moveL(D(2).getLong(), var(kPartnerTarget)); }
    VX_STEP(0x94895) { moveWImm(kTargetFrames, var(kPartnerTargetFrames)); }
    VX_STEP(0x94897) { btstL(kFireBit, D(0)); }
    VX_STEP(0x94899) { if (branchTaken(kNE)) VX_JUMP(entry::kPartnerApply); }
    VX_STEP(0x9489B) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x9489D) { if (branchTaken(kMI)) VX_JUMP(0x948A7); }
    VX_STEP(0x9489F) { VX_CALL(entry::kPartnerSeekGoals); }
    VX_STEP(0x948A1) { tstW(D(0)); }
    // Zero means keep course for this callee, unlike the ones before it. Both branches read the
    // flags of the one test, so nothing that changes flags may come between them.
    VX_STEP(0x948A3) { if (branchTaken(kGT)) VX_JUMP(entry::kPartnerApply); }
    VX_STEP(0x948A5) { if (branchTaken(kEQ)) VX_JUMP(entry::kPartnerKeepCourse); }
    VX_STEP(0x948A7) { lea(var(kPlayer1Entity), A(4)); }
    // The partner borrows player 1's speed before the call. Its proposal then enters the apply
    // tail past the step that restores the base speed, which would undo the loan.
    VX_STEP(0x948A9) { moveWEa(eaDisp16(A(4), kEntitySpeed), eaDisp16(A(6), kEntitySpeed)); }
    VX_STEP(0x948AB) { VX_CALL(entry::kPartnerFollowLeader); }
    VX_STEP(0x948AD) { tstW(D(0)); }
    VX_STEP(0x948AF) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerApplyKeepSpeed); }
    VX_STEP(0x948B1) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x948B3) { if (branchTaken(kPL)) VX_JUMP(entry::kPartnerStandStill); }
    VX_STEP(0x948B5) { VX_CALL(entry::kPartnerAttackBossPoint); }
    // No sign test is needed here, because the apply tail itself sends a negative answer to stand
    // still.
    VX_STEP(0x948B7) { VX_JUMP(entry::kPartnerApply); }
    // Stand still: the partner's standing animation and control byte 0.
    VX_STEP(0x94976) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x94979) { andWImm(15, D(0)); }
    VX_STEP(0x9497B) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x9497D) { lea(eaAbsLong(kPartnerStandAnimations), A(0)); }
    VX_STEP(0x9497F) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    // The low four bits of the facing pick a word from the table, and clearing the requested
    // direction drops the course held so far.
    VX_STEP(0x94981) { clrW(eaDisp16(A(6), kEntityRequestedDir)); }
    PLAYERS_SET_ANIMATION(0x94983)
    VX_STEP(0x9499B) { moveWImm(0xFFFF, var(kPartnerHoldFrames)); }
    // Zero, not a negative value, so the apply tail does not send control back here. The zero
    // distance there makes the hold 0, so the next keep-course call without fire counts to -1 and
    // stands again.
    VX_STEP(0x9499D) { moveq(0, D(0)); }
    VX_STEP(0x9499F) { moveq(0, D(1)); }
    VX_STEP(0x949A1) { VX_JUMP(entry::kPartnerApply); }
    // Apply a proposal: held for its distance over two thirds of the speed; a U-turn that fires
    // is turned at random.
    VX_STEP(0x949E2) { moveWEa(var(kPlayer2BaseSpeed), eaDisp16(A(6), kEntitySpeed)); }
    VX_STEP(0x949E8) { tstW(D(0)); }
    VX_STEP(0x949EB) { if (branchTaken(kMI)) VX_JUMP(entry::kPartnerStandStill); }
    // D0 is needed as the divisor, so the proposal waits on the stack.
    VX_STEP(0x949ED) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x949EF) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x949F1) { VX_CALL(entry::kTwoThirds); }
    // The division takes all 32 bits of D1, so stale upper bits would spoil the quotient. For a
    // distance of 60 and a two-thirds speed of 4, the hold is 15 frames; the remainder is dropped.
    VX_STEP(0x949F3) { andLImm(0xFFFF, D(1)); }
    VX_STEP(0x949F5) { divuW(D(0).getWord(), D(1)); }
    VX_STEP(0x949F7) { moveW(D(1).getWord(), var(kPartnerHoldFrames)); }
    VX_STEP(0x949F9) { moveWEa(popW(), D(0)); }
    VX_STEP(0x949FB) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x949FD) { andWImm(15, D(1)); }
    VX_STEP(0x949FF) { VX_CALL(entry::kReverseDirection); }
    // Equality means that the wanted direction is opposite to the facing. Otherwise D0 goes on
    // unchanged.
    VX_STEP(0x94A01) { cmpWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x94A03) { if (branchTaken(kNE)) VX_JUMP(0x94A0F); }
    VX_STEP(0x94A05) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x94A07) { andWImm(15, D(1)); }
    // D0 keeps only the fire bit while D1 carries the direction to be turned, and the OR joins
    // them again; other control bits are lost on this path. The call is made whichever way the
    // fire bit stands.
    VX_STEP(0x94A09) { andWImm(1u << kFireBit, D(0)); }
    VX_STEP(0x94A0B) { VX_CALL(entry::kTurnDirectionRandomly); }
    VX_STEP(0x94A0D) { orW(D(1).getWord(), D(0)); }
    VX_STEP(0x94A0F) { VX_JUMP(entry::kApplyControlByteDirect); }
    // Keep course: a held fire goes on every frame; otherwise stand once the hold has run out.
    VX_STEP(0x94A2A) { subqW(1, var(kPartnerHoldFrames)); }
    VX_STEP(0x94A2D) { moveBEa(eaDisp16(A(6), kEntityLastControl), D(0)); }
    VX_STEP(0x94A2F) { btstL(kFireBit, D(0)); }
    VX_STEP(0x94A31) { if (branchTaken(kNE)) VX_JUMP(entry::kApplyControlByteDirect); }
    // A fresh test, since the load and the bit test have replaced the flags of the subtraction. A
    // hold of 15 lasts for fifteen calls, 14 down to 0, and the sixteenth stands still. While it
    // lasts, the return applies no new control byte.
    VX_STEP(0x94A33) { tstW(var(kPartnerHoldFrames)); }
    VX_STEP(0x94A35) { if (branchTaken(kMI)) VX_JUMP(entry::kPartnerStandStill); }
    VX_STEP(0x94A37) { VX_RETURN; }
    VX_END;
}

#undef PLAYERS_TAKE_OUT_STEPS
#undef PLAYERS_HUMAN_HANDLER

}  // namespace game::players
