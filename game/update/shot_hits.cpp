// Shot hits, once a frame: the box lists are built, and each shot hits the first target of the
// other side whose box overlaps its own on its layer, unless that target is the one it hit last.
// A player's shot pushes, damages and kills enemies (group trigger, drop, kill statistics,
// tallies, score); an enemy's shot hurts, pushes and kills players. Every hit ends the shot,
// unless it survives its hits, and leaves an impact effect.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/update/update.h"
#include "game/update/update_ops.h"
#include "game/update/update_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::update {

using namespace Sim68k;

namespace {

// D0-D7, A0-A4 and A6.
RegisterList triggerSaveList() {
    // The range runs from D0 through D7 into A0 to A4. A5 is left out: it is the base from which
    // the tallies are indexed further down, so it has to hold still across the trigger.
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), A(4)), makeSingleRegister(A(6))));
}

// D6, D7, A0 and A4: the shot loop's registers.
RegisterList impactSaveList() {
    // D0-D5, A2 and A3 need no saving: the effect is spawned after the shot's scan has ended, and
    // the next shot loads them afresh from its own box and target list.
    return RegisterList(makeRegisterPair(makeRegisterRange(D(6), A(0)), makeSingleRegister(A(4))));
}

}  // namespace

// svcPlayerDamaged for the player in `rec`, which A4 holds for the call while A3 is the base;
// both come back. The condition codes pass through. Steps pc to pc + 8.
#define UPDATE_PLAYER_DAMAGED(pc, rec)                                                  \
    VX_STEP(pc) { movemLPredec(range(A(3), A(4)), activeStackPointer()); }             \
    VX_STEP((pc) + 2) { moveaL(rec, A(4)); }                                            \
    VX_STEP((pc) + 4) { moveaL(eaAbsLong(kServiceBase3), A(3)); }                       \
    VX_STEP((pc) + 6) { jsrEa(eaDisp16(A(3), kSvcPlayerDamaged)); }                     \
    VX_STEP((pc) + 8) { movemLPostinc(activeStackPointer(), range(A(3), A(4))); }

// A0 walks the shot boxes with D7 counting them down, A2 a target list with D6; A4 is the shot,
// A3 the target, and A6 stays on the first effect record from the last list build on.
void resolveShotHits(uint32_t entryAddress) {
    // Each shot takes one way through the steps: choose a list by side, scan it for a target, then
    // the enemy branch or the player branch. Hits of both kinds meet again at 0x8DE9D, which ends
    // the shot and spawns the effect; shots without a new hit go straight to 0x8DEC9 for the next
    // one.
    VX_BEGIN(entryAddress);
    // The three list builds share one convention: D0 is the number of records to look at, A6 the
    // first record, A0 the list to fill and A2 the box table. The number of boxes comes back in
    // D7.
    VX_STEP(0x8DC3A) { moveq(kShotPoolSize, D(0)); }
    VX_STEP(0x8DC3D) { lea(var(kShotPool), A(6)); }
    VX_STEP(0x8DC3F) { lea(var(kWorkBuffer), A(0)); }
    VX_STEP(0x8DC41) { lea(eaAbsLong(kShotBoxTable), A(2)); }
    VX_STEP(0x8DC43) { VX_CALL(entry::kBuildShotBoxes); }
    // The store also sets the flags for the branch below. With no shot boxes the routine returns
    // before any target list is built.
    VX_STEP(0x8DC45) { moveW(D(7).getWord(), var(kShotBoxCount)); }
    VX_STEP(0x8DC47) { if (branchTaken(kNE)) VX_JUMP(0x8DC4B); }
    VX_STEP(0x8DC49) { VX_RETURN; }
    VX_STEP(0x8DC4B) { moveq(kEnemyPoolSize, D(0)); }
    VX_STEP(0x8DC4D) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8DC4F) { lea(var(kEnemyBoxes), A(0)); }
    VX_STEP(0x8DC51) { lea(eaAbsLong(kTargetBoxTable), A(2)); }
    VX_STEP(0x8DC53) { VX_CALL(entry::kBuildTargetBoxes); }
    VX_STEP(0x8DC55) { moveW(D(7).getWord(), var(kEnemyBoxCount)); }
    // Two player records, starting at player 1. This build has to stay the last of the three,
    // because the A6 it leaves behind is kept for the rest of the routine.
    VX_STEP(0x8DC57) { moveq(2, D(0)); }
    VX_STEP(0x8DC59) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x8DC5B) { lea(var(kPlayerBoxes), A(0)); }
    VX_STEP(0x8DC5D) { lea(eaAbsLong(kTargetBoxTable), A(2)); }
    VX_STEP(0x8DC5F) { VX_CALL(entry::kBuildTargetBoxes); }
    VX_STEP(0x8DC61) { moveW(D(7).getWord(), var(kPlayerBoxCount)); }
    VX_STEP(0x8DC63) { lea(var(kWorkBuffer), A(0)); }
    // D7 was reused for the target counts, so the shot count is read back. It is lowered by one
    // because dbcc runs until the counter reaches -1: 3 shots give 2, and the loop runs for 2, 1
    // and 0. Zero shots were ruled out above.
    VX_STEP(0x8DC65) { moveWEa(var(kShotBoxCount), D(7)); }
    VX_STEP(0x8DC67) { subqW(1, D(7)); }
    VX_STEP(0x8DC69) { moveaL(eaDisp16(A(0), kBoxEntity), A(4)); }
    // For the whole scan D0 to D3 hold the shot's left, top, right and bottom edges and D4 its
    // layer.
    VX_STEP(0x8DC6B) { moveWEa(eaDisp16(A(0), kBoxLeft), D(0)); }
    VX_STEP(0x8DC6D) { moveWEa(eaDisp16(A(0), kBoxTop), D(1)); }
    VX_STEP(0x8DC6F) { moveWEa(eaDisp16(A(0), kBoxRight), D(2)); }
    VX_STEP(0x8DC71) { moveWEa(eaDisp16(A(0), kBoxBottom), D(3)); }
    VX_STEP(0x8DC73) { moveWEa(eaDisp16(A(4), kEntityLayer), D(4)); }
    // The sign of the side byte picks the list: a negative side is a player's shot and scans the
    // enemies, any other scans the players.
    VX_STEP(0x8DC75) { tstB(eaDisp16(A(4), kEntitySide)); }
    VX_STEP(0x8DC77) { if (branchTaken(kPL)) VX_JUMP(0x8DC7F); }
    VX_STEP(0x8DC79) { lea(var(kEnemyBoxes), A(2)); }
    VX_STEP(0x8DC7B) { moveWEa(var(kEnemyBoxCount), D(6)); }
    VX_STEP(0x8DC7D) { VX_JUMP(0x8DC83); }
    VX_STEP(0x8DC7F) { lea(var(kPlayerBoxes), A(2)); }
    VX_STEP(0x8DC81) { moveWEa(var(kPlayerBoxCount), D(6)); }
    // An empty list gives -1 and skips the scan. Without this test dbcc would start from 0xFFFF
    // and walk far past the list.
    VX_STEP(0x8DC83) { subqW(1, D(6)); }
    VX_STEP(0x8DC85) { if (branchTaken(kMI)) VX_JUMP(0x8DEC9); }
    // A cleared entity pointer marks a target killed by an earlier shot in this same run; its box
    // is still in the list but must not be hit again. D5 keeps the pointer for the comparison
    // after the scan.
    VX_STEP(0x8DC87) { moveLEa(eaDisp16(A(2), kBoxEntity), D(5)); }
    VX_STEP(0x8DC89) { if (branchTaken(kEQ)) VX_JUMP(0x8DCA1); }
    VX_STEP(0x8DC8B) { moveaL(D(5), A(3)); }
    VX_STEP(0x8DC8D) { cmpWEa(eaDisp16(A(3), kEntityLayer), D(4)); }
    VX_STEP(0x8DC8F) { if (branchTaken(kNE)) VX_JUMP(0x8DCA1); }
    // Four comparisons rule out a gap on each side, and edges that just touch count as a hit. A
    // shot from 40 to 50 and a target from 50 to 70 overlap in x: 50 is not less than 50, and 40
    // is not greater than 70.
    VX_STEP(0x8DC91) { cmpWEa(eaDisp16(A(2), kBoxLeft), D(2)); }
    VX_STEP(0x8DC93) { if (branchTaken(kLT)) VX_JUMP(0x8DCA1); }
    VX_STEP(0x8DC95) { cmpWEa(eaDisp16(A(2), kBoxRight), D(0)); }
    VX_STEP(0x8DC97) { if (branchTaken(kGT)) VX_JUMP(0x8DCA1); }
    VX_STEP(0x8DC99) { cmpWEa(eaDisp16(A(2), kBoxTop), D(3)); }
    VX_STEP(0x8DC9B) { if (branchTaken(kLT)) VX_JUMP(0x8DCA1); }
    VX_STEP(0x8DC9D) { cmpWEa(eaDisp16(A(2), kBoxBottom), D(1)); }
    VX_STEP(0x8DC9F) { if (branchTaken(kLE)) VX_JUMP(0x8DCA7); }
    VX_STEP(0x8DCA1) { lea(eaDisp16(A(2), kBoxSize), A(2)); }
    // The condition kF never holds, so this is a plain count down to -1. Running out of boxes
    // means that the shot hit nothing.
    VX_STEP(0x8DCA3) { if (dbcc(kF, D(6))) VX_JUMP(0x8DC87); }
    VX_STEP(0x8DCA5) { VX_JUMP(0x8DEC9); }
    // Meeting the target it hit last sends the loop to the next shot, not to the next box, so a
    // second target that also overlaps is not tried in this run.
    VX_STEP(0x8DCA7) { cmpLEa(eaDisp16(A(4), kEntityLinkedEntity), D(5)); }
    VX_STEP(0x8DCA9) { if (branchTaken(kEQ)) VX_JUMP(0x8DEC9); }
    // Remembering the target keeps a surviving shot from hurting it again every frame. From here
    // D0 to D4 are free for other use, as the scan is not resumed.
    VX_STEP(0x8DCAB) { moveL(A(3).getLong(), eaDisp16(A(4), kEntityLinkedEntity)); }
    // The flash is set ahead of the outcome and taken back where it does not apply: for an immune
    // enemy and for a target that dies.
    VX_STEP(0x8DCAD) { bsetB(kFlashBit, eaDisp16(A(3), kEntityRefreshFlags)); }
    VX_STEP(0x8DCAF) { tstB(eaDisp16(A(4), kEntitySide)); }
    VX_STEP(0x8DCB1) { if (branchTaken(kPL)) VX_JUMP(0x8DDDB); }
    VX_STEP(0x8DCB3) { cmpBImm(kTypeImmune, eaDisp16(A(3), kEntityType)); }
    VX_STEP(0x8DCB5) { if (branchTaken(kNE)) VX_JUMP(0x8DCBB); }
    VX_STEP(0x8DCB7) { bclrB(kFlashBit, eaDisp16(A(3), kEntityRefreshFlags)); }
    VX_STEP(0x8DCB9) { VX_JUMP(0x8DE9D); }
    // The tests down to 0x8DCD3 skip the push alone; an enemy that cannot be pushed still goes on
    // to the damage at 0x8DCEF.
    VX_STEP(0x8DCBB) { btstB(kPushImmuneClassBit, eaDisp16(A(3), kEntityClass)); }
    VX_STEP(0x8DCBD) { if (branchTaken(kNE)) VX_JUMP(0x8DCEF); }
    VX_STEP(0x8DCBF) { cmpBImm(kTypeUnpushableA, eaDisp16(A(3), kEntityType)); }
    VX_STEP(0x8DCC1) { if (branchTaken(kEQ)) VX_JUMP(0x8DCEF); }
    VX_STEP(0x8DCC3) { cmpBImm(kTypeUnpushableB, eaDisp16(A(3), kEntityType)); }
    VX_STEP(0x8DCC5) { if (branchTaken(kEQ)) VX_JUMP(0x8DCEF); }
    VX_STEP(0x8DCC7) { cmpLImm(kPickupArmourAnimTable, eaDisp16(A(3), kEntityAnimTablePtr)); }
    VX_STEP(0x8DCC9) { if (branchTaken(kNE)) VX_JUMP(0x8DCD1); }
    // With this animation table, a height above zero prevents the push. Zero needs its own branch
    // first, since kPL would take it too; zero and negative heights go on to the push.
    VX_STEP(0x8DCCB) { tstB(eaDisp16(A(3), kEntityArcHeight)); }
    VX_STEP(0x8DCCD) { if (branchTaken(kEQ)) VX_JUMP(0x8DCD1); }
    VX_STEP(0x8DCCF) { if (branchTaken(kPL)) VX_JUMP(0x8DCEF); }
    // bset tests the bit before setting it, so a second hit finds it set and skips the push. While
    // the bit stays set an enemy is pushed once, however many shots reach it.
    VX_STEP(0x8DCD1) { bsetB(kHitBit, eaDisp16(A(3), kEntityStateFlags)); }
    VX_STEP(0x8DCD3) { if (branchTaken(kNE)) VX_JUMP(0x8DCEF); }
    VX_STEP(0x8DCD5) { moveq(0, D(0)); }
    // The shot's energy doubles as the speed of the push. Below kMaxShotPush it is used as it is;
    // from that value up kStrongShotPush replaces it.
    VX_STEP(0x8DCD7) { moveBEa(eaDisp16(A(4), kEntityEnergy), D(0)); }
    VX_STEP(0x8DCD9) { cmpWImm(kMaxShotPush, D(0)); }
    VX_STEP(0x8DCDB) { if (branchTaken(kCS)) VX_JUMP(0x8DCDF); }
    VX_STEP(0x8DCDD) { moveq(kStrongShotPush, D(0)); }
    VX_STEP(0x8DCDF) { moveq(0, D(1)); }
    // The shot's motion bits give the direction of the push. When they are zero, the target's
    // requested direction and facing are cleared before the same call is made.
    VX_STEP(0x8DCE1) { moveBEa(eaDisp16(A(4), kEntityMotionBits), D(1)); }
    VX_STEP(0x8DCE3) { if (branchTaken(kNE)) VX_JUMP(0x8DCE9); }
    VX_STEP(0x8DCE5) { clrW(eaDisp16(A(3), kEntityRequestedDir)); }
    VX_STEP(0x8DCE7) { clrW(eaDisp16(A(3), kEntityFacing)); }
    // Takes a speed in D0 and a direction in D1, and hands back the x and y parts in the same two
    // registers.
    VX_STEP(0x8DCE9) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x8DCEB) { addW(D(0).getWord(), eaDisp16(A(3), kEntityX)); }
    VX_STEP(0x8DCED) { addW(D(1).getWord(), eaDisp16(A(3), kEntityY)); }
    VX_STEP(0x8DCEF) { cmpBImm(kTypeUndamaged, eaDisp16(A(3), kEntityType)); }
    VX_STEP(0x8DCF1) { if (branchTaken(kEQ)) VX_JUMP(0x8DE9D); }
    VX_STEP(0x8DCF3) { cmpBImm(kTypeNoRouteClearA, eaDisp16(A(3), kEntityType)); }
    VX_STEP(0x8DCF5) { if (branchTaken(kEQ)) VX_JUMP(0x8DD05); }
    VX_STEP(0x8DCF7) { cmpBImm(kTypeNoRouteClearB, eaDisp16(A(3), kEntityType)); }
    VX_STEP(0x8DCF9) { if (branchTaken(kEQ)) VX_JUMP(0x8DD05); }
    // bclr reports the old bit, so the AI level, route number and rethink timer are reset just
    // when the hit really takes the enemy off a route. An enemy that was not on one keeps its
    // values.
    VX_STEP(0x8DCFB) { bclrB(kOnRouteBit, eaDisp16(A(3), kEntityBehaviourFlags)); }
    VX_STEP(0x8DCFD) { if (branchTaken(kEQ)) VX_JUMP(0x8DD05); }
    VX_STEP(0x8DCFF) { moveWImm(kRouteLeftAiLevel, eaDisp16(A(3), kEntityAiLevel)); }
    VX_STEP(0x8DD01) { clrW(eaDisp16(A(3), kEntityRouteNumber)); }
    VX_STEP(0x8DD03) { clrW(eaDisp16(A(3), kEntityRethinkTimer)); }
    VX_STEP(0x8DD05) { bsetB(kGaugeBit, eaDisp16(A(3), kEntityRefreshFlags)); }
    VX_STEP(0x8DD07) { moveBEa(eaDisp16(A(4), kEntityEnergy), D(0)); }
    // The energy is an unsigned byte and death needs a borrow. With energy 5, a hit of 5 leaves 0
    // and the enemy lives; a hit of 6 borrows and it dies. Players are judged differently, at
    // 0x8DE71.
    VX_STEP(0x8DD09) { subB(D(0).getByte(), eaDisp16(A(3), kEntityEnergy)); }
    VX_STEP(0x8DD0B) { if (branchTaken(kCS)) VX_JUMP(0x8DD4F); }
    VX_STEP(0x8DD0D) { cmpBImm(kActivationTargetClass, eaDisp16(A(3), kEntityClass)); }
    VX_STEP(0x8DD0F) { if (branchTaken(kEQ)) VX_JUMP(0x8DE9D); }
    // Clearing D1 first matters because the table read fills just its low byte with the sound
    // number.
    VX_STEP(0x8DD11) { moveq(0, D(1)); }
    VX_STEP(0x8DD13) { moveWEa(eaDisp16(A(3), kEntitySizeClass), D(0)); }
    VX_STEP(0x8DD15) { moveBEa(eaPcIndex(D(0).getWord(), kEnemyHitSounds), D(1)); }
    VX_STEP(0x8DD17) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x8DD19) { cmpBImm(kTypeTurnsOnHit, eaDisp16(A(3), kEntityType)); }
    VX_STEP(0x8DD1B) { if (branchTaken(kNE)) VX_JUMP(0x8DE9D); }
    // A surviving enemy of this type turns to face the shot: it takes the reverse of the shot's
    // facing, and the matching animation number is worked out from that.
    VX_STEP(0x8DD1D) { andBImm(kLeaveRouteAndStop, eaDisp16(A(3), kEntityBehaviourFlags)); }
    VX_STEP(0x8DD1F) { moveWEa(eaDisp16(A(4), kEntityFacing), D(1)); }
    VX_STEP(0x8DD21) { VX_CALL(entry::kReverseDirection); }
    VX_STEP(0x8DD23) { moveW(D(1).getWord(), eaDisp16(A(3), kEntityFacing)); }
    VX_STEP(0x8DD25) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x8DD27) { VX_CALL(entry::kDirectionToAnimNumber); }
    // The remapping has to come before the comparison, so that the number compared is the one that
    // would be set. If it is already the current animation, it is not set again.
    VX_STEP(0x8DD29) { VX_CALL(entry::kRemapAnimationIfCeaseFire); }
    VX_STEP(0x8DD2B) { cmpWEa(eaDisp16(A(3), kEntityAnimIndex), D(0)); }
    VX_STEP(0x8DD2D) { if (branchTaken(kEQ)) VX_JUMP(0x8DE9D); }
    UPDATE_SET_ANIMATION(0x8DD2F, A(3))
    VX_STEP(0x8DD4D) { VX_JUMP(0x8DE9D); }
    // The borrow left a wrapped value, for example 5 - 6 = 0xFF, which would read as a nearly full
    // energy.
    VX_STEP(0x8DD4F) { clrB(eaDisp16(A(3), kEntityEnergy)); }
    VX_STEP(0x8DD51) { bclrB(kFlashBit, eaDisp16(A(3), kEntityRefreshFlags)); }
    UPDATE_GROUP_TRIGGER(0x8DD53, A(3), triggerSaveList())
    VX_STEP(0x8DD67) { cmpBImm(kActivationTargetClass, eaDisp16(A(3), kEntityClass)); }
    VX_STEP(0x8DD69) { if (branchTaken(kNE)) VX_JUMP(0x8DD81); }
    // An activation target records the side of the shot that destroyed it. It has its own tally
    // and sound, and skips the pickup drop that other enemies go through.
    VX_STEP(0x8DD6B) { moveBEa(eaDisp16(A(4), kEntitySide), eaDisp16(A(3), kEntityControlMode)); }
    UPDATE_PLAYER_INDEX(0x8DD6D, A(4))
    VX_STEP(0x8DD75) { addqW(1, eaIndexWord(A(5), kTargetsTally, D(0).getLong())); }
    // D0 is still the index of the player who fired. The target counts up in kTargetsTally, while
    // that player's kill tally and the level's kills each go down by one.
    VX_STEP(0x8DD77) { subqW(1, eaIndexWord(A(5), kKilledTally, D(0).getLong())); }
    VX_STEP(0x8DD79) { subqW(1, var(kLevelKills)); }
    VX_STEP(0x8DD7B) { moveq(kTargetDestroyedSound, D(1)); }
    VX_STEP(0x8DD7D) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x8DD7F) { VX_JUMP(0x8DD87); }
    VX_STEP(0x8DD81) { bclrB(kRunBehaviourBit, eaDisp16(A(3), kEntityBehaviourFlags)); }
    VX_STEP(0x8DD83) { clrL(eaDisp16(A(3), kEntityBehaviourPtr)); }
    VX_STEP(0x8DD85) { VX_CALL(entry::kDropPickup); }
    UPDATE_SERVICE(0x8DD87, A(6), kSvcShotKill)
    VX_STEP(0x8DD8F) { bsetB(kDyingBit, eaDisp16(A(3), kEntityStateFlags)); }
    // Needed here as well, because an activation target jumps past the same step at 0x8DD81.
    VX_STEP(0x8DD91) { bclrB(kRunBehaviourBit, eaDisp16(A(3), kEntityBehaviourFlags)); }
    VX_STEP(0x8DD93) { clrB(eaDisp16(A(3), kEntityEnergy)); }
    VX_STEP(0x8DD95) { moveq(kDeathAnim, D(0)); }
    UPDATE_SET_ANIMATION(0x8DD97, A(3))
    VX_STEP(0x8DDB5) { clrB(eaDisp16(A(3), kEntityContactBits)); }
    // A2 still points at the box that was hit. Clearing its entity lets the remaining shots of
    // this run pass over the dead enemy.
    VX_STEP(0x8DDB7) { clrL(eaDisp16(A(2), kBoxEntity)); }
    UPDATE_KILL_SCORE(0x8DDB9, A(4), A(3), A(2))
    VX_STEP(0x8DDD9) { VX_JUMP(0x8DE9D); }
    // For this shot type, with the respawn timer negative, the hit goes to the hurt steps without
    // a look at kInvulnerabilityTimer. Other cases take the general tests at 0x8DDF3.
    VX_STEP(0x8DDDB) { cmpBImm(kTypeUnfrozen, eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8DDDD) { if (branchTaken(kNE)) VX_JUMP(0x8DDF3); }
    VX_STEP(0x8DDDF) { tstW(var(kRespawnInvulnerabilityTimer)); }
    VX_STEP(0x8DDE1) { if (branchTaken(kPL)) VX_JUMP(0x8DDF3); }
    VX_STEP(0x8DDE3) { cmpBImm(kWeaponKindShove, eaDisp16(A(4), kEntityWeaponKind)); }
    VX_STEP(0x8DDE5) { if (branchTaken(kNE)) VX_JUMP(0x8DE09); }
    // Forgetting the target lets a shot that survives hit the same player again in the next run.
    // The player is also carried along by the shot's own step, so the two stay together.
    VX_STEP(0x8DDE7) { clrL(eaDisp16(A(4), kEntityLinkedEntity)); }
    VX_STEP(0x8DDE9) { moveWEa(eaDisp16(A(4), kEntityStepX), D(0)); }
    VX_STEP(0x8DDEB) { addW(D(0).getWord(), eaDisp16(A(3), kEntityX)); }
    VX_STEP(0x8DDED) { moveWEa(eaDisp16(A(4), kEntityStepY), D(0)); }
    VX_STEP(0x8DDEF) { addW(D(0).getWord(), eaDisp16(A(3), kEntityY)); }
    VX_STEP(0x8DDF1) { VX_JUMP(0x8DE09); }
    VX_STEP(0x8DDF3) { cmpBImm(kTypeRehitting, eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8DDF5) { if (branchTaken(kNE)) VX_JUMP(0x8DDF9); }
    // This comes before the invulnerability tests, so the shot can hit again later even if the
    // player is protected now.
    VX_STEP(0x8DDF7) { clrL(eaDisp16(A(4), kEntityLinkedEntity)); }
    VX_STEP(0x8DDF9) { tstB(eaDisp16(A(3), kEntitySide)); }
    VX_STEP(0x8DDFB) { if (branchTaken(kPL)) VX_JUMP(0x8DE09); }
    VX_STEP(0x8DDFD) { cmpBImm(kWeaponKindPiercing, eaDisp16(A(4), kEntityWeaponKind)); }
    VX_STEP(0x8DDFF) { if (branchTaken(kEQ)) VX_JUMP(0x8DE09); }
    // A timer protects while it is zero or more and has run out once it is negative. A protected
    // player takes no damage and makes no sound, but the shot still goes through the common ending
    // at 0x8DE9D. The piercing kind skips both timers.
    VX_STEP(0x8DE01) { tstW(var(kInvulnerabilityTimer)); }
    VX_STEP(0x8DE03) { if (branchTaken(kPL)) VX_JUMP(0x8DE9D); }
    VX_STEP(0x8DE05) { tstW(var(kRespawnInvulnerabilityTimer)); }
    VX_STEP(0x8DE07) { if (branchTaken(kPL)) VX_JUMP(0x8DE9D); }
    UPDATE_PLAYER_INDEX(0x8DE09, A(3))
    VX_STEP(0x8DE11) { lea(var(kPlayerCharacter), A(1)); }
    // The player index selects the character, and the character then selects the hurt sound.
    VX_STEP(0x8DE13) { moveWEa(eaIndexWord(A(1), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x8DE15) { moveq(0, D(1)); }
    VX_STEP(0x8DE17) { moveBEa(eaPcIndex(D(0).getWord(), kPlayerHurtSounds), D(1)); }
    VX_STEP(0x8DE19) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x8DE1B) { cmpBImm(kTypeRehitting, eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8DE1D) { if (branchTaken(kNE)) VX_JUMP(0x8DE2D); }
    // Knocks the player backwards: the step is worked out along the facing at the player's speed
    // plus 2, then subtracted. A speed of 3 gives a push of 5.
    VX_STEP(0x8DE1F) { moveWEa(eaDisp16(A(3), kEntitySpeed), D(0)); }
    VX_STEP(0x8DE21) { addqW(2, D(0)); }
    VX_STEP(0x8DE23) { moveWEa(eaDisp16(A(3), kEntityFacing), D(1)); }
    VX_STEP(0x8DE25) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x8DE27) { subW(D(0).getWord(), eaDisp16(A(3), kEntityX)); }
    VX_STEP(0x8DE29) { subW(D(1).getWord(), eaDisp16(A(3), kEntityY)); }
    VX_STEP(0x8DE2B) { VX_JUMP(0x8DE55); }
    VX_STEP(0x8DE2D) { cmpBImm(kTypeShoved, eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8DE2F) { if (branchTaken(kNE)) VX_JUMP(0x8DE41); }
    // Puts the player back at the previous x and 4 below the previous y. A partner then takes a
    // fixed damage of 1, which bypasses the percentage; any other player takes the shot's energy
    // as usual.
    VX_STEP(0x8DE31) { moveWEa(eaDisp16(A(3), kEntityPrevX), eaDisp16(A(3), kEntityX)); }
    VX_STEP(0x8DE33) { moveWEa(eaDisp16(A(3), kEntityPrevY), D(0)); }
    VX_STEP(0x8DE35) { addqW(4, D(0)); }
    VX_STEP(0x8DE37) { moveW(D(0).getWord(), eaDisp16(A(3), kEntityY)); }
    VX_STEP(0x8DE39) { btstB(kPartnerBit, eaDisp16(A(3), kEntityBehaviourFlags)); }
    VX_STEP(0x8DE3B) { if (branchTaken(kEQ)) VX_JUMP(0x8DE55); }
    VX_STEP(0x8DE3D) { moveq(1, D(0)); }
    VX_STEP(0x8DE3F) { VX_JUMP(0x8DE63); }
    VX_STEP(0x8DE41) { cmpBImm(kTypeImmune, eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8DE43) { if (branchTaken(kNE)) VX_JUMP(0x8DE55); }
    VX_STEP(0x8DE45) { moveWEa(eaDisp16(A(3), kEntitySpeed), D(0)); }
    VX_STEP(0x8DE47) { addqW(2, D(0)); }
    // The facing goes to D2 because it is just the table index here; D1 must be free for the
    // direction read from the table. The result is applied with x subtracted and y added, so the
    // table's directions count as mirrored in x.
    VX_STEP(0x8DE49) { moveWEa(eaDisp16(A(3), kEntityFacing), D(2)); }
    VX_STEP(0x8DE4B) { moveq(0, D(1)); }
    VX_STEP(0x8DE4D) { moveBEa(eaPcIndex(D(2).getWord(), kPushDirectionByFacing), D(1)); }
    VX_STEP(0x8DE4F) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x8DE51) { subW(D(0).getWord(), eaDisp16(A(3), kEntityX)); }
    VX_STEP(0x8DE53) { addW(D(1).getWord(), eaDisp16(A(3), kEntityY)); }
    VX_STEP(0x8DE55) { moveq(0, D(0)); }
    VX_STEP(0x8DE57) { moveBEa(eaDisp16(A(4), kEntityEnergy), D(0)); }
    VX_STEP(0x8DE59) { btstB(kPartnerBit, eaDisp16(A(3), kEntityBehaviourFlags)); }
    VX_STEP(0x8DE5B) { if (branchTaken(kEQ)) VX_JUMP(0x8DE63); }
    // A partner takes a percentage of the damage: energy 10 at 50 percent is 500 / 100 = 5. The
    // test is on the product, so a zero percentage skips the damage altogether, while 1 at 50
    // percent goes on with a damage of 0.
    VX_STEP(0x8DE5D) { muluWEa(var(kPartnerDamagePercent), D(0)); }
    VX_STEP(0x8DE5F) { if (branchTaken(kEQ)) VX_JUMP(0x8DE9D); }
    // The remainder lands in the upper word of D0 and does no harm, as the subtraction uses the
    // low byte.
    VX_STEP(0x8DE61) { divuW(100, D(0)); }
    VX_STEP(0x8DE63) { bsetB(kGaugeBit, eaDisp16(A(3), kEntityRefreshFlags)); }
    // These flags decide life or death after the service call, so no step in between may disturb
    // them. kHI needs a result that neither borrowed nor reached zero: with energy 5, a hit of 4
    // is survived and a hit of 5 kills.
    VX_STEP(0x8DE65) { subB(D(0).getByte(), eaDisp16(A(3), kEntityEnergy)); }
    UPDATE_PLAYER_DAMAGED(0x8DE67, A(3))
    VX_STEP(0x8DE71) { if (branchTaken(kHI)) VX_JUMP(0x8DE9D); }
    VX_STEP(0x8DE73) { bclrB(kFlashBit, eaDisp16(A(3), kEntityRefreshFlags)); }
    VX_STEP(0x8DE75) { bclrB(kRunBehaviourBit, eaDisp16(A(3), kEntityBehaviourFlags)); }
    VX_STEP(0x8DE77) { clrB(eaDisp16(A(3), kEntityEnergy)); }
    VX_STEP(0x8DE79) { moveq(kDeathAnim, D(0)); }
    UPDATE_SET_ANIMATION(0x8DE7B, A(3))
    VX_STEP(0x8DE99) { clrB(eaDisp16(A(3), kEntityContactBits)); }
    // As with enemies, later shots of this run must not find the dead player in the list.
    VX_STEP(0x8DE9B) { clrL(eaDisp16(A(2), kBoxEntity)); }
    // The sound is stopped on a hit of any outcome, even if the shot itself survives.
    VX_STEP(0x8DE9D) { cmpLImm(entry::kSmartBombBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8DE9F) { if (branchTaken(kNE)) VX_JUMP(0x8DEA5); }
    VX_STEP(0x8DEA1) { moveq(kSmartBombSound, D(1)); }
    VX_STEP(0x8DEA3) { VX_CALL(entry::kStopSound); }
    VX_STEP(0x8DEA5) { btstB(kSurvivesHitsBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8DEA7) { if (branchTaken(kNE)) VX_JUMP(0x8DEB5); }
    VX_STEP(0x8DEA9) { clrB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x8DEAB) { clrB(eaDisp16(A(4), kEntityContactBits)); }
    // kEndShotChain is given the shot in A6, so the effect record held there is put aside for the
    // call.
    VX_STEP(0x8DEAD) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x8DEAF) { moveaL(A(4), A(6)); }
    VX_STEP(0x8DEB1) { VX_CALL(entry::kEndShotChain); }
    VX_STEP(0x8DEB3) { moveaL(popL(), A(6)); }
    VX_STEP(0x8DEB5) { movemLPredec(impactSaveList(), activeStackPointer()); }
    // Each size class has an x word and a y word, 4 bytes together: class 3 reads x at offset 12
    // and y at 14. Size class and position are read after the shot has been ended, so ending it
    // must leave these fields alone.
    VX_STEP(0x8DEB7) { moveWEa(eaDisp16(A(4), kEntitySizeClass), D(2)); }
    VX_STEP(0x8DEB9) { lslW(2, D(2)); }
    VX_STEP(0x8DEBB) { lea(eaAbsLong(kHotspotOffsets), A(1)); }
    VX_STEP(0x8DEBD) { moveWEa(eaDisp16(A(4), kEntityX), D(0)); }
    VX_STEP(0x8DEBF) { addWEa(eaIndexWord(A(1), 0, D(2).getLong()), D(0)); }
    VX_STEP(0x8DEC1) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }
    VX_STEP(0x8DEC3) { addWEa(eaIndexWord(A(1), 2, D(2).getLong()), D(1)); }
    VX_STEP(0x8DEC5) { VX_CALL(entry::kSpawnEffectAAtPoint); }
    VX_STEP(0x8DEC7) { movemLPostinc(activeStackPointer(), impactSaveList()); }
    // Shots that missed, had no targets or met their last target again arrive here directly, with
    // A0 and D7 untouched.
    VX_STEP(0x8DEC9) { lea(eaDisp16(A(0), kBoxSize), A(0)); }
    VX_STEP(0x8DECB) { if (dbcc(kF, D(7))) VX_JUMP(0x8DC69); }
    VX_STEP(0x8E17A) { VX_RETURN; }
    VX_END;
}

#undef UPDATE_PLAYER_DAMAGED

}  // namespace game::update
