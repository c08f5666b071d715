// The blast that kills every enemy at once: each live enemy-pool record, apart from a few classes
// and types, dies, and each kill is counted and scored for the player the blast belongs to.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/routine_ops.h"
#include "game/weapons/weapons.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::weapons {

using namespace Sim68k;

namespace {

RegisterList savedAcrossTheBlast() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(6), D(7)),
                                         makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6)))));
}

}  // namespace

// A6 = the entity credited (a player, or a bomb carrying its thrower's side). A record already
// dying is killed again: counted, scored and its trigger fired a second time.
void destroyAllEnemies(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x910C2) { movemLPredec(savedAcrossTheBlast(), sp()); }
    VX_STEP(0x910C5) { moveaL(A(6), A(4)); }
    VX_STEP(0x910C7) { moveq(0, D(6)); }
    VX_STEP(0x910C9) { moveBEa(eaDisp16(A(4), kEntitySide), D(6)); }
    VX_STEP(0x910CB) { andWImm(1, D(6)); }
    VX_STEP(0x910CD) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x910CF) { moveq(kEnemyPoolSize - 1u, D(7)); }
    VX_STEP(0x910D1) { tstB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x910D3) { if (branchTaken(kPL)) VX_JUMP(0x91193); }
    VX_STEP(0x910D5) { moveBEa(eaDisp16(A(6), kEntityClass), D(0)); }
    VX_STEP(0x910D7) { if (branchTaken(kEQ)) VX_JUMP(0x91193); }
    VX_STEP(0x910D9) { cmpBImm(kActivationTargetClass, D(0)); }
    VX_STEP(0x910DB) { if (branchTaken(kEQ)) VX_JUMP(0x91193); }
    VX_STEP(0x910DD) { cmpBImm(kPickupClass, D(0)); }
    VX_STEP(0x910DF) { if (branchTaken(kEQ)) VX_JUMP(0x91193); }
    VX_STEP(0x910E1) { moveBEa(eaDisp16(A(6), kEntityType), D(0)); }
    VX_STEP(0x910E3) { cmpBImm(0x1C, D(0)); }
    VX_STEP(0x910E5) { if (branchTaken(kEQ)) VX_JUMP(0x91193); }
    VX_STEP(0x910E7) { cmpBImm(0x27, D(0)); }
    VX_STEP(0x910E9) { if (branchTaken(kEQ)) VX_JUMP(0x91193); }
    VX_STEP(0x910EB) { cmpBImm(0x29, D(0)); }
    VX_STEP(0x910ED) { if (branchTaken(kEQ)) VX_JUMP(0x91193); }
    // The kill counted for the player and for the level.
    VX_STEP(0x910EF) { moveW(D(6).getWord(), D(0)); }
    VX_STEP(0x910F1) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x910F3) { addqW(1, eaIndexWord(A(5), kPlayerTallies, D(0).getLong())); }
    VX_STEP(0x910F5) { addqW(1, var(kLevelKills)); }
    // Its score, by the victim's side, with the redraw bit of the score set.
    VX_STEP(0x910F7) { moveaL(var(kKillScoreTablePtr), A(4)); }
    VX_STEP(0x910F9) { moveq(0, D(1)); }
    VX_STEP(0x910FB) { moveBEa(eaDisp16(A(6), kEntitySide), D(1)); }
    VX_STEP(0x910FD) { andWImm(kKillScoreMask, D(1)); }
    VX_STEP(0x910FF) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x91101) { moveWEa(eaIndexWord(A(4), 0, D(1).getLong()), D(0)); }
    VX_STEP(0x91103) { extL(D(0)); }
    VX_STEP(0x91105) { moveW(D(6).getWord(), D(1)); }
    VX_STEP(0x91107) { lslW(2, D(1)); }
    VX_STEP(0x91109) { addL(D(0).getLong(), eaIndexWord(A(5), kPlayerScore, D(1).getLong())); }
    VX_STEP(0x9110B) { bsetB(7, eaIndexWord(A(5), kPlayerScore, D(1).getLong())); }
    // The victim dies where it stands.
    VX_STEP(0x9110D) { bsetB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x9110F) { clrB(eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x91111) { clrL(eaDisp16(A(6), kEntityBehaviourPtr)); }
    VX_STEP(0x91113) { clrB(eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x91115) { tstL(eaDisp16(A(6), kEntityAnimTablePtr)); }
    VX_STEP(0x91117) { if (branchTaken(kEQ)) VX_JUMP(0x91125); }
    VX_STEP(0x91119) { moveWEa(eaDisp16(A(6), kEntityAnimIndex), eaDisp16(A(6), kEntityPrevAnimIndex)); }
    VX_STEP(0x9111B) { moveWImm(game::entities::kDeathAnim, eaDisp16(A(6), kEntityAnimIndex)); }
    VX_STEP(0x9111D) { moveaL(eaDisp16(A(6), kEntityAnimTablePtr), A(4)); }
    VX_STEP(0x9111F) { addaWEa(eaDisp16(A(4), 2 * game::entities::kDeathAnim), A(4)); }
    VX_STEP(0x91121) { moveL(A(4).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }
    // Its group's trigger fires and the rest of the group dies with it.
    VX_STEP(0x91125) { moveq(0, D(0)); }
    VX_STEP(0x91127) { moveBEa(eaDisp16(A(6), kEntityGroupTrigger), D(0)); }
    VX_STEP(0x91129) { if (branchTaken(kEQ)) VX_JUMP(0x91193); }
    VX_STEP(0x9112B) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x9112D) { VX_CALL(entry::kFireMapTrigger); }
    VX_STEP(0x9112F) { moveLEa(eaIndirect(sp()), D(0)); }
    VX_STEP(0x91131) { VX_CALL(entry::kKillGroupMembers); }
    VX_STEP(0x91133) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x91193) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x91195) { if (dbcc(kF, D(7))) VX_JUMP(0x910D1); }
    VX_STEP(0x91197) { movemLPostinc(sp(), savedAcrossTheBlast()); }
    VX_STEP(0x91199) { VX_RETURN; }
    VX_END;
}

}  // namespace game::weapons
