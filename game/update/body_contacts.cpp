// Body contacts, once a frame after the shot hits: the enemy-pool records and the players get a
// body box each, sorted by layer and then by left edge from the right, and every overlapping pair
// on one layer marks the sides they touch. A player collects a pickup, an enemy that touches a
// player hurts it and dies (scored, with a drop and its group trigger), a type-0x29 record kills
// the player outright, and an activation target blocks whoever faces it.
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

// A3 and A6, around the gold service.
RegisterList goldSaveList() {
    // The gold service is called with a service base in A3 and the player's record in A6, so both
    // are put by around it. D0 stays out of the list because the amount to book is read from it
    // after the call.
    return RegisterList(makeRegisterPair(makeSingleRegister(A(3)), makeSingleRegister(A(6))));
}

// D0, D1, D4, A2, A3 and A4: what the sort keeps besides the low word of D6.
RegisterList sortSaveList() {
    // The sort also uses D2, D3, D5, D7 and A1 without keeping them, so a caller loads what it
    // needs of these after the call, as the pair walk does with A1, D5 and D3.
    return RegisterList(makeRegisterPair(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(D(4))),
                                         makeRegisterRange(A(2), A(4))));
}

}  // namespace

// The record in `rec` goes back to its previous position when it faces a side it touches.
// Steps pc to pc + 8.
#define UPDATE_BLOCK(pc, rec)                                                                     \
    VX_STEP(pc) { moveBEa(eaDisp16(rec, kEntityContactBits), D(0)); }                              \
    VX_STEP((pc) + 2) { andBEa(eaDisp16(rec, kEntityFacing + 1), D(0)); }                          \
    VX_STEP((pc) + 4) { if (branchTaken(kEQ)) VX_JUMP((pc) + 10); }                                \
    VX_STEP((pc) + 6) { moveWEa(eaDisp16(rec, kEntityPrevX), eaDisp16(rec, kEntityX)); }           \
    VX_STEP((pc) + 8) { moveWEa(eaDisp16(rec, kEntityPrevY), eaDisp16(rec, kEntityY)); }

// The longs at `off` of the boxes at A1 and A2 change places. Steps pc to pc + 6.
#define UPDATE_SWAP_LONG(pc, off)                                                                 \
    VX_STEP(pc) { moveLEa(eaDisp16(A(1), off), D(0)); }                                           \
    VX_STEP((pc) + 2) { moveLEa(eaDisp16(A(2), off), D(1)); }                                     \
    VX_STEP((pc) + 4) { moveL(D(1).getLong(), eaDisp16(A(1), off)); }                             \
    VX_STEP((pc) + 6) { moveL(D(0).getLong(), eaDisp16(A(2), off)); }

// A1 walks box i with D5 counting down, A2 box j with D3; D6 holds the number of boxes. In a
// contact A4 is the player-side record and A6 the other; a group trigger leaves A6 on
// player1Entity (the member kill's loop pointer), which decides the removal that follows.
// sortBodyBoxes (0x8E68A), a comb sort of the D6 boxes from A0, lies behind the RTS.
void resolveBodyContacts(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The count is cleared once and runs on through both calls of the box builder. A0 is likewise
    // loaded once, so the players' boxes follow directly behind the enemies' in one array.
    VX_STEP(0x8E298) { moveq(0, D(6)); }
    VX_STEP(0x8E29B) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8E29D) { moveq(kEnemyPoolSize - 1u, D(7)); }
    VX_STEP(0x8E29F) { lea(var(kEnemyBoxes), A(0)); }
    VX_STEP(0x8E2A1) { VX_CALL(entry::kBuildBodyBoxes); }
    VX_STEP(0x8E2A3) { lea(var(kPlayer1Entity), A(6)); }
    // D7 is the number of records less one, since the builder's loop closes with a dbcc: 1 stands
    // for the two player records.
    VX_STEP(0x8E2A5) { moveq(1, D(7)); }
    VX_STEP(0x8E2A7) { VX_CALL(entry::kBuildBodyBoxes); }
    // One box makes no pair. The return also protects the counters below: 1 - 2 would give dbcc
    // 0xFFFF, and the walk would run far past the array.
    VX_STEP(0x8E2A9) { cmpWImm(2, D(6)); }
    VX_STEP(0x8E2AB) { if (branchTaken(kCC)) VX_JUMP(0x8E2AF); }
    VX_STEP(0x8E2AD) { VX_RETURN; }
    VX_STEP(0x8E2AF) { lea(var(kEnemyBoxes), A(0)); }
    VX_STEP(0x8E2C2) { VX_CALL(entry::kSortBodyBoxes); }
    VX_STEP(0x8E2C6) { lea(var(kEnemyBoxes), A(1)); }
    // Box i is paired with the boxes behind it, so the last box needs no turn, and dbcc wants one
    // less again. Five boxes give D5 = 3: four turns, with D3 copied from D5 giving box 0 four
    // partners and box 3 one.
    VX_STEP(0x8E2C9) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x8E2CB) { subqW(2, D(5)); }
    // A negative layer is what the removal step at the foot of the inner loop writes; such a box
    // gets no turn as box i.
    VX_STEP(0x8E2CD) { tstW(eaDisp16(A(1), kBoxLayer)); }
    VX_STEP(0x8E2CF) { if (branchTaken(kMI)) VX_JUMP(0x8E4B9); }
    VX_STEP(0x8E2D1) { lea(eaDisp16(A(1), kBoxSize), A(2)); }
    VX_STEP(0x8E2D3) { moveW(D(5).getWord(), D(3)); }
    // The sort puts equal layers together, so the first box j on a different layer ends the turn
    // of box i.
    VX_STEP(0x8E2D5) { moveWEa(eaDisp16(A(2), kBoxLayer), D(0)); }
    VX_STEP(0x8E2D7) { cmpWEa(eaDisp16(A(1), kBoxLayer), D(0)); }
    VX_STEP(0x8E2D9) { if (branchTaken(kNE)) VX_JUMP(0x8E4B9); }
    VX_STEP(0x8E2DB) { moveWEa(eaDisp16(A(1), kBoxRight), D(0)); }
    VX_STEP(0x8E2DD) { cmpWEa(eaDisp16(A(2), kBoxLeft), D(0)); }
    VX_STEP(0x8E2DF) { if (branchTaken(kLE)) VX_JUMP(0x8E4B9); }
    // This test and the two on top and bottom pass over one box j and go on with the next. Their
    // bounds are exclusive: a left edge of 100 against a right edge of 100 is no contact.
    VX_STEP(0x8E2E1) { moveWEa(eaDisp16(A(1), kBoxLeft), D(0)); }
    VX_STEP(0x8E2E3) { cmpWEa(eaDisp16(A(2), kBoxRight), D(0)); }
    VX_STEP(0x8E2E5) { if (branchTaken(kGE)) VX_JUMP(0x8E4B5); }
    VX_STEP(0x8E2E7) { moveWEa(eaDisp16(A(1), kBoxTop), D(0)); }
    VX_STEP(0x8E2E9) { cmpWEa(eaDisp16(A(2), kBoxBottom), D(0)); }
    VX_STEP(0x8E2EB) { if (branchTaken(kGE)) VX_JUMP(0x8E4B5); }
    VX_STEP(0x8E2ED) { moveWEa(eaDisp16(A(1), kBoxBottom), D(0)); }
    VX_STEP(0x8E2EF) { cmpWEa(eaDisp16(A(2), kBoxTop), D(0)); }
    VX_STEP(0x8E2F1) { if (branchTaken(kLE)) VX_JUMP(0x8E4B5); }
    // A box begins with the address of its record. A1 and A2 keep the order of the boxes from here
    // on, while A4 and A6 may change places below.
    VX_STEP(0x8E2F3) { moveaL(eaIndirect(A(1)), A(4)); }
    VX_STEP(0x8E2F5) { moveaL(eaIndirect(A(2)), A(6)); }
    // Each record is marked on the side where the other one lies, judged by the left edges. With i
    // at 120 and j at 100, i takes the left mark and j the right one; equal edges go the same way.
    VX_STEP(0x8E2F7) { moveWEa(eaDisp16(A(1), kBoxLeft), D(0)); }
    VX_STEP(0x8E2F9) { cmpWEa(eaDisp16(A(2), kBoxLeft), D(0)); }
    VX_STEP(0x8E2FB) { if (branchTaken(kLT)) VX_JUMP(0x8E303); }
    VX_STEP(0x8E2FD) { moveq(kLeftMark, D(1)); }
    VX_STEP(0x8E2FF) { moveq(kRightMark, D(2)); }
    VX_STEP(0x8E301) { VX_JUMP(0x8E307); }
    VX_STEP(0x8E303) { moveq(kRightMark, D(1)); }
    VX_STEP(0x8E305) { moveq(kLeftMark, D(2)); }
    // The same for the top edges, a smaller value being higher up. Tops of 40 for i and 60 for j
    // give i the down mark and j the up mark; equal tops give i up and j down.
    VX_STEP(0x8E307) { moveWEa(eaDisp16(A(1), kBoxTop), D(0)); }
    VX_STEP(0x8E309) { cmpWEa(eaDisp16(A(2), kBoxTop), D(0)); }
    VX_STEP(0x8E30B) { if (branchTaken(kLT)) VX_JUMP(0x8E313); }
    VX_STEP(0x8E30D) { bsetL(kUpMarkBit, D(1)); }
    VX_STEP(0x8E30F) { bsetL(kDownMarkBit, D(2)); }
    VX_STEP(0x8E311) { VX_JUMP(0x8E317); }
    VX_STEP(0x8E313) { bsetL(kDownMarkBit, D(1)); }
    VX_STEP(0x8E315) { bsetL(kUpMarkBit, D(2)); }
    // The marks are or-ed in, so a record in several contacts gathers the sides of all of them.
    VX_STEP(0x8E317) { orB(D(1).getByte(), eaDisp16(A(4), kEntityContactBits)); }
    VX_STEP(0x8E319) { orB(D(2).getByte(), eaDisp16(A(6), kEntityContactBits)); }
    // The sign bit of the class tells the player side from the rest. The exclusive or is negative
    // when exactly one record has it: 0x80 with 0x02 gives 0x82 and goes to the player contact,
    // two alike stay here.
    VX_STEP(0x8E31B) { moveBEa(eaDisp16(A(4), kEntityClass), D(0)); }
    VX_STEP(0x8E31D) { moveBEa(eaDisp16(A(6), kEntityClass), D(1)); }
    VX_STEP(0x8E31F) { eorB(D(1).getByte(), D(0)); }
    VX_STEP(0x8E321) { if (branchTaken(kMI)) VX_JUMP(0x8E34D); }
    // Two player-side records keep their marks, and nothing more happens to them.
    VX_STEP(0x8E323) { tstB(eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8E325) { if (branchTaken(kMI)) VX_JUMP(0x8E4B5); }
    // Neither record is on the player side. When either is a pickup, has class 0 or is of one of
    // the two wiping types, both lose their marks; otherwise the marks stand.
    VX_STEP(0x8E327) { cmpBImm(kPickupClass, eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8E329) { if (branchTaken(kEQ)) VX_JUMP(0x8E347); }
    VX_STEP(0x8E32B) { cmpBImm(kPickupClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8E32D) { if (branchTaken(kEQ)) VX_JUMP(0x8E347); }
    VX_STEP(0x8E32F) { tstB(eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8E331) { if (branchTaken(kEQ)) VX_JUMP(0x8E347); }
    VX_STEP(0x8E333) { tstB(eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8E335) { if (branchTaken(kEQ)) VX_JUMP(0x8E347); }
    VX_STEP(0x8E337) { cmpBImm(kTypeMarkWipeA, eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8E339) { if (branchTaken(kEQ)) VX_JUMP(0x8E347); }
    VX_STEP(0x8E33B) { cmpBImm(kTypeMarkWipeA, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8E33D) { if (branchTaken(kEQ)) VX_JUMP(0x8E347); }
    VX_STEP(0x8E33F) { cmpBImm(kTypeMarkWipeB, eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8E341) { if (branchTaken(kEQ)) VX_JUMP(0x8E347); }
    VX_STEP(0x8E343) { cmpBImm(kTypeMarkWipeB, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8E345) { if (branchTaken(kNE)) VX_JUMP(0x8E4B5); }
    // The whole byte is cleared, so marks from earlier contacts go as well.
    VX_STEP(0x8E347) { clrB(eaDisp16(A(4), kEntityContactBits)); }
    VX_STEP(0x8E349) { clrB(eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x8E34B) { VX_JUMP(0x8E4B5); }
    // The player side goes into A4 and the other record into A6, whichever box came first. The
    // damage, death and pickup steps below rely on this.
    VX_STEP(0x8E34D) { tstB(eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8E34F) { if (branchTaken(kMI)) VX_JUMP(0x8E353); }
    VX_STEP(0x8E351) { exg(A(4), A(6)); }
    // Tested ahead of the invulnerability counts, so neither of them prevents this death. The
    // touching record is not killed and its box stays in the walk.
    VX_STEP(0x8E353) { cmpBImm(kTypeUnfrozen, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8E355) { if (branchTaken(kNE)) VX_JUMP(0x8E37F); }
    VX_STEP(0x8E357) { clrB(eaDisp16(A(4), kEntityEnergy)); }
    VX_STEP(0x8E359) { moveq(kDeathAnim, D(0)); }
    UPDATE_SET_ANIMATION(0x8E35B, A(4))
    VX_STEP(0x8E379) { bclrB(kRunBehaviourBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8E37B) { clrB(eaDisp16(A(4), kEntityContactBits)); }
    VX_STEP(0x8E37D) { VX_JUMP(0x8E4B5); }
    // An immune record, or one of class 0, neither hurts the player nor dies; the marks set above
    // stay on both.
    VX_STEP(0x8E37F) { cmpBImm(kTypeImmune, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8E381) { if (branchTaken(kEQ)) VX_JUMP(0x8E4B5); }
    VX_STEP(0x8E383) { tstB(eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8E385) { if (branchTaken(kEQ)) VX_JUMP(0x8E4B5); }
    VX_STEP(0x8E387) { cmpBImm(kPickupClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8E389) { if (branchTaken(kEQ)) VX_JUMP(0x8E485); }
    // The two counts matter just for a negative side byte. A count protects while it is 0 or more,
    // so 0 still protects and -1 does not. The jump passes over the damage but lands on the other
    // record's death.
    VX_STEP(0x8E38B) { tstB(eaDisp16(A(4), kEntitySide)); }
    VX_STEP(0x8E38D) { if (branchTaken(kPL)) VX_JUMP(0x8E397); }
    VX_STEP(0x8E38F) { tstW(var(kInvulnerabilityTimer)); }
    VX_STEP(0x8E391) { if (branchTaken(kPL)) VX_JUMP(0x8E41D); }
    VX_STEP(0x8E393) { tstW(var(kRespawnInvulnerabilityTimer)); }
    VX_STEP(0x8E395) { if (branchTaken(kPL)) VX_JUMP(0x8E41D); }
    VX_STEP(0x8E397) { cmpBImm(kActivationTargetClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8E399) { if (branchTaken(kNE)) VX_JUMP(0x8E3B5); }
    // Both records of the pair are tested, box j's first and then box i's. The test reads the
    // marks gathered so far, so a side touched in an earlier contact can send a record back too.
    VX_STEP(0x8E39B) { moveaL(eaIndirect(A(2)), A(0)); }
    UPDATE_BLOCK(0x8E39D, A(0))
    VX_STEP(0x8E3A7) { moveaL(eaIndirect(A(1)), A(0)); }
    UPDATE_BLOCK(0x8E3A9, A(0))
    VX_STEP(0x8E3B3) { VX_JUMP(0x8E4B5); }
    // D2 becomes the span the damage may reach above the weapon power: the record's own weapon
    // power for this type, otherwise a common value, or the alternative one where the table byte
    // for its size class is not 0.
    VX_STEP(0x8E3B5) { cmpBImm(kTypeWeaponPowerBase, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8E3B7) { if (branchTaken(kNE)) VX_JUMP(0x8E3BD); }
    VX_STEP(0x8E3B9) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(2)); }
    VX_STEP(0x8E3BB) { VX_JUMP(0x8E3C7); }
    VX_STEP(0x8E3BD) { moveWEa(var(kContactDamage), D(2)); }
    VX_STEP(0x8E3BF) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(0)); }
    VX_STEP(0x8E3C1) { tstB(eaPcIndex(D(0).getWord(), kContactDamageAltClasses)); }
    VX_STEP(0x8E3C3) { if (branchTaken(kEQ)) VX_JUMP(0x8E3C7); }
    VX_STEP(0x8E3C5) { moveWEa(var(kContactDamageAlt), D(2)); }
    // The damage is the other record's energy, held between its weapon power and that power plus
    // D2. With power 5 and D2 = 10, energy 3 gives 5, energy 12 gives 12 and energy 40 gives 15.
    VX_STEP(0x8E3C7) { moveq(0, D(0)); }
    VX_STEP(0x8E3C9) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(0x8E3CB) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(1)); }
    VX_STEP(0x8E3CD) { cmpW(D(1).getWord(), D(0)); }
    VX_STEP(0x8E3CF) { if (branchTaken(kCS)) VX_JUMP(0x8E3DB); }
    VX_STEP(0x8E3D1) { addW(D(1).getWord(), D(2)); }
    VX_STEP(0x8E3D3) { cmpW(D(2).getWord(), D(0)); }
    VX_STEP(0x8E3D5) { if (branchTaken(kCS)) VX_JUMP(0x8E3DD); }
    VX_STEP(0x8E3D7) { moveW(D(2).getWord(), D(0)); }
    VX_STEP(0x8E3D9) { VX_JUMP(0x8E3DD); }
    VX_STEP(0x8E3DB) { moveW(D(1).getWord(), D(0)); }
    // Set before the partner's share is worked out, so the gauge is flagged even when that share
    // comes to 0.
    VX_STEP(0x8E3DD) { bsetB(kGaugeBit, eaDisp16(A(4), kEntityRefreshFlags)); }
    VX_STEP(0x8E3DF) { btstB(kPartnerBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8E3E1) { if (branchTaken(kEQ)) VX_JUMP(0x8E3EB); }
    // A partner takes a percentage, rounded down: 12 at 50 percent is 600 / 100 = 6. A product of
    // 0 skips the damage service as well. The mask keeps 16 bits of the product, so anything from
    // 65536 up loses its upper part.
    VX_STEP(0x8E3E3) { muluWEa(var(kPartnerDamagePercent), D(0)); }
    VX_STEP(0x8E3E5) { if (branchTaken(kEQ)) VX_JUMP(0x8E41D); }
    VX_STEP(0x8E3E7) { andLImm(0xFFFF, D(0)); }
    VX_STEP(0x8E3E9) { divuW(100, D(0)); }
    // Energy is a byte and loses the low byte of D0. The subtraction borrows when the damage is
    // greater, as in 5 - 7, but not when the energy lands exactly on 0. The branch after the
    // service reads the carry as it stands then.
    VX_STEP(0x8E3EB) { subB(D(0).getByte(), eaDisp16(A(4), kEntityEnergy)); }
    UPDATE_SERVICE(0x8E3ED, A(3), kSvcPlayerDamaged)
    VX_STEP(0x8E3F5) { if (branchTaken(kCC)) VX_JUMP(0x8E41D); }
    // A borrow leaves a wrapped byte, 5 - 7 being 0xFE, so the energy is set to 0 outright.
    VX_STEP(0x8E3F7) { clrB(eaDisp16(A(4), kEntityEnergy)); }
    VX_STEP(0x8E3F9) { moveq(kDeathAnim, D(0)); }
    UPDATE_SET_ANIMATION(0x8E3FB, A(4))
    VX_STEP(0x8E419) { bclrB(kRunBehaviourBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8E41B) { clrB(eaDisp16(A(4), kEntityContactBits)); }
    // Reached after damage, from an invulnerable player and from a partner whose share is 0: the
    // touching record dies in each case.
    VX_STEP(0x8E41D) { moveq(kDeathAnim, D(0)); }
    UPDATE_SET_ANIMATION(0x8E41F, A(6))
    UPDATE_SERVICE(0x8E43D, A(3), kSvcContactKill)
    VX_STEP(0x8E445) { bclrB(kRunBehaviourBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    // The box builder passes over records with this bit, so the dying record takes no part in
    // later frames' contacts while it is set.
    VX_STEP(0x8E447) { bsetB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8E449) { clrB(eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x8E44B) { moveaL(eaIndirect(A(2)), A(3)); }
    VX_STEP(0x8E44D) { VX_CALL(entry::kDropPickup); }
    UPDATE_KILL_SCORE(0x8E44F, A(4), A(6), A(0))
    UPDATE_GROUP_TRIGGER(0x8E46F, A(6), range(D(0), A(4)))
    VX_STEP(0x8E483) { VX_JUMP(0x8E4AF); }
    // With its class set to 0 further down, the pickup gets no box in the next frame and cannot be
    // collected a second time by contact.
    VX_STEP(0x8E485) { moveLImm(entry::kPickupCollectedBehaviour, eaDisp16(A(6), kEntityBehaviourPtr)); }
    VX_STEP(0x8E487) { moveWImm(kCollectedFrame, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x8E489) { clrB(eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8E48B) { bsetB(kFundsDirtyBit, var(kPanelDirty)); }
    // D1 carries the sound number into the call, so its old value waits on the stack.
    VX_STEP(0x8E48D) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x8E48F) { moveq(kPickupSound, D(1)); }
    VX_STEP(0x8E491) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x8E493) { moveLEa(popL(), D(1)); }
    // A pickup keeps its worth in the energy byte, 0 to 255. It has to be read before A6 is turned
    // to the player's record for the service.
    VX_STEP(0x8E495) { moveq(0, D(0)); }
    VX_STEP(0x8E497) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(0x8E499) { movemLPredec(goldSaveList(), activeStackPointer()); }
    VX_STEP(0x8E49B) { moveaL(A(4), A(6)); }
    VX_STEP(0x8E49D) { moveaL(eaAbsLong(kServiceBase3), A(3)); }
    VX_STEP(0x8E49F) { jsrEa(eaDisp16(A(3), kSvcGoldCollected)); }
    VX_STEP(0x8E4A1) { movemLPostinc(activeStackPointer(), goldSaveList()); }
    // The amount is D0 as the service leaves it, added as a long to the shared funds and as a word
    // to the player's tally.
    VX_STEP(0x8E4A3) { addL(D(0).getLong(), var(kPartyFunds)); }
    // Bit 0 of the side byte picks the tally, doubled to a word offset: 0x81 gives 1 and then 2,
    // the second word, while an even side gives 0.
    VX_STEP(0x8E4A5) { moveq(0, D(1)); }
    VX_STEP(0x8E4A7) { moveBEa(eaDisp16(A(4), kEntitySide), D(1)); }
    VX_STEP(0x8E4A9) { andWImm(1, D(1)); }
    VX_STEP(0x8E4AB) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x8E4AD) { addW(D(0).getWord(), eaIndexWord(A(5), kMoneyTally, D(1).getLong())); }
    // When A6 is box j's record, that box is struck out and the walk goes on with the next j.
    // Otherwise the turn of box i ends; it needs no mark, because later turns look only at boxes
    // behind it.
    VX_STEP(0x8E4AF) { cmpaLEa(eaIndirect(A(2)), A(6)); }
    VX_STEP(0x8E4B1) { if (branchTaken(kNE)) VX_JUMP(0x8E4B9); }
    VX_STEP(0x8E4B3) { moveWImm(0xFFFF, eaDisp16(A(2), kBoxLayer)); }
    VX_STEP(0x8E4B5) { lea(eaDisp16(A(2), kBoxSize), A(2)); }
    VX_STEP(0x8E4B7) { if (dbcc(kF, D(3))) VX_JUMP(0x8E2D5); }
    VX_STEP(0x8E4B9) { lea(eaDisp16(A(1), kBoxSize), A(1)); }
    VX_STEP(0x8E686) { if (dbcc(kF, D(5))) VX_JUMP(0x8E2CD); }
    VX_STEP(0x8E688) { VX_RETURN; }
    // The order produced is layer ascending and, within a layer, the greater left edge first. A0
    // stays on the first box throughout.
    VX_STEP(0x8E68A) { movemLPredec(sortSaveList(), activeStackPointer()); }
    VX_STEP(0x8E68D) { moveW(D(6).getWord(), pushW()); }
    // The gap starts at the number of boxes and shrinks before each pass to (3 * gap + 1) / 4.
    // Twenty boxes are compared at gaps 15, 11, 8, 6, 4, 3, 2 and 1; a gap of 1 yields 1 again, so
    // that pass can repeat.
    VX_STEP(0x8E68F) { moveW(D(6).getWord(), D(7)); }
    VX_STEP(0x8E691) { moveW(D(7).getWord(), D(2)); }
    VX_STEP(0x8E693) { addW(D(7).getWord(), D(2)); }
    VX_STEP(0x8E695) { addW(D(7).getWord(), D(2)); }
    VX_STEP(0x8E697) { addqW(1, D(2)); }
    VX_STEP(0x8E699) { lsrW(2, D(2)); }
    VX_STEP(0x8E69B) { if (branchTaken(kNE)) VX_JUMP(0x8E69F); }
    VX_STEP(0x8E69D) { moveq(1, D(2)); }
    // Gaps of 9 and 10 are raised to 11, a known refinement of the comb sort: a gap of 14 gives 43
    // / 4 = 10, hence 11, and goes on with 8, 6, 4, 3, 2, 1.
    VX_STEP(0x8E69F) { cmpWImm(9, D(2)); }
    VX_STEP(0x8E6A1) { if (branchTaken(kEQ)) VX_JUMP(0x8E6A7); }
    VX_STEP(0x8E6A3) { cmpWImm(10, D(2)); }
    VX_STEP(0x8E6A5) { if (branchTaken(kNE)) VX_JUMP(0x8E6A9); }
    VX_STEP(0x8E6A7) { moveq(11, D(2)); }
    VX_STEP(0x8E6A9) { moveW(D(2).getWord(), D(7)); }
    // Bit 31 of D5 records whether this pass has exchanged anything.
    VX_STEP(0x8E6AB) { bclrL(31, D(5)); }
    // A pass compares count - gap pairs, 5 for twenty boxes at gap 15. With none to compare it
    // goes straight to the end test.
    VX_STEP(0x8E6AD) { moveW(D(6).getWord(), D(3)); }
    VX_STEP(0x8E6AF) { subW(D(7).getWord(), D(3)); }
    VX_STEP(0x8E6B1) { if (branchTaken(kLE)) VX_JUMP(0x8E6EF); }
    VX_STEP(0x8E6B3) { subqW(1, D(3)); }
    VX_STEP(0x8E6B5) { moveaL(A(0), A(1)); }
    // D2 turns from boxes into bytes for the address of the partner, while D7 keeps the gap in
    // boxes for the next pass.
    VX_STEP(0x8E6B7) { muluW(kBoxSize, D(2)); }
    VX_STEP(0x8E6B9) { lea(eaIndexWord(A(1), 0, D(2).getLong()), A(2)); }
    VX_STEP(0x8E6BB) { moveWEa(eaDisp16(A(1), kBoxLayer), D(0)); }
    VX_STEP(0x8E6BD) { cmpWEa(eaDisp16(A(2), kBoxLayer), D(0)); }
    // Both branches use the flags of one compare, so nothing that changes them may come between. A
    // lower layer in front stays, a higher one is exchanged, and equal layers are decided by the
    // left edge.
    VX_STEP(0x8E6BF) { if (branchTaken(kCS)) VX_JUMP(0x8E6EB); }
    VX_STEP(0x8E6C1) { if (branchTaken(kHI)) VX_JUMP(0x8E6C9); }
    VX_STEP(0x8E6C3) { moveWEa(eaDisp16(A(1), kBoxLeft), D(0)); }
    VX_STEP(0x8E6C5) { cmpWEa(eaDisp16(A(2), kBoxLeft), D(0)); }
    // Equal left edges stay put. Exchanging them would set the flag again on each pass at gap 1,
    // and the sort would never end.
    VX_STEP(0x8E6C7) { if (branchTaken(kCC)) VX_JUMP(0x8E6EB); }
    UPDATE_SWAP_LONG(0x8E6C9, 0)
    UPDATE_SWAP_LONG(0x8E6D1, 4)
    UPDATE_SWAP_LONG(0x8E6D9, 8)
    VX_STEP(0x8E6E1) { moveWEa(eaDisp16(A(1), 12), D(0)); }
    // Three longs and this word make 14 bytes, so a change to the box layout has to be followed
    // here.
    VX_STEP(0x8E6E3) { moveWEa(eaDisp16(A(2), 12), D(1)); }
    VX_STEP(0x8E6E5) { moveW(D(1).getWord(), eaDisp16(A(1), 12)); }
    VX_STEP(0x8E6E7) { moveW(D(0).getWord(), eaDisp16(A(2), 12)); }
    VX_STEP(0x8E6E9) { bsetL(31, D(5)); }
    VX_STEP(0x8E6EB) { lea(eaDisp16(A(1), kBoxSize), A(1)); }
    VX_STEP(0x8E6ED) { if (dbcc(kF, D(3))) VX_JUMP(0x8E6B9); }
    // The sort ends after a pass at gap 1 without an exchange; any exchange or a wider gap leads
    // to another pass.
    VX_STEP(0x8E6EF) { btstL(31, D(5)); }
    VX_STEP(0x8E6F1) { if (branchTaken(kNE)) VX_JUMP(0x8E691); }
    VX_STEP(0x8E6F3) { cmpWImm(1, D(7)); }
    VX_STEP(0x8E6F5) { if (branchTaken(kNE)) VX_JUMP(0x8E691); }
    VX_STEP(0x8E6F7) { moveWEa(popW(), D(6)); }
    VX_STEP(0x8E6F9) { movemLPostinc(activeStackPointer(), sortSaveList()); }
    VX_STEP(0x8E6FB) { VX_RETURN; }
    VX_END;
}

#undef UPDATE_SWAP_LONG
#undef UPDATE_BLOCK

// The D7 + 1 records from A6 that are active, living, not inert and not of type 0x27 get a body
// box at A0 with their layer; D6 counts them.
void buildBodyBoxes(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // A0 and D6 are running values that come in from the caller and go back advanced, which lets a
    // second call add to the same array.
    VX_STEP(0x8E73E) { lea(eaAbsLong(kTargetBoxTable), A(2)); }
    // The sign bit of the state word marks an active record; the dying bit is tested in the first
    // byte of that same word.
    VX_STEP(0x8E741) { tstW(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8E743) { if (branchTaken(kPL)) VX_JUMP(0x8E775); }
    VX_STEP(0x8E745) { btstB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8E747) { if (branchTaken(kNE)) VX_JUMP(0x8E775); }
    VX_STEP(0x8E749) { tstB(eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8E74B) { if (branchTaken(kEQ)) VX_JUMP(0x8E775); }
    VX_STEP(0x8E74D) { cmpBImm(kTypeHidden, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8E74F) { if (branchTaken(kEQ)) VX_JUMP(0x8E775); }
    // The table has 8 bytes for each size class, so class 3 lies at offset 24. A3 is left on that
    // entry for the box write.
    VX_STEP(0x8E751) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(1)); }
    VX_STEP(0x8E753) { lslW(3, D(1)); }
    VX_STEP(0x8E755) { lea(eaIndexWord(A(2), 0, D(1).getLong()), A(3)); }
    UPDATE_WRITE_BOX(0x8E757)
    VX_STEP(0x8E771) { moveWEa(eaDisp16(A(6), kEntityLayer), eaPostIncW(A(0))); }
    // A record that fails a test jumps past both the write and this count, so the boxes lie
    // without gaps and D6 matches their number.
    VX_STEP(0x8E773) { addqW(1, D(6)); }
    VX_STEP(0x8E775) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8E777) { if (dbcc(kF, D(7))) VX_JUMP(0x8E741); }
    VX_STEP(0x8E779) { VX_RETURN; }
    VX_END;
}

}  // namespace game::update
