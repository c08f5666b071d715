// The final boss's second phase: a spinner that turns its gun through eight positions, places a
// pair of shots at the gun each frame, fires three weapon sets of the game data from the first
// of them at players in line, and shows frame patterns chosen at random.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/behaviours/enemy_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;

// Once a frame: gun position g steps down; the first shot 32 pixels out along octant g (8 more in
// x), the second at the gun part's offset from it, both facing at right angles to the radius.
// D2 and D3 pass through to the shots as their range and impact kind.
void bossSpinnerBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95B56) { moveWEa(eaDisp16(A(6), kEntityGunPosition), D(5)); }
    VX_STEP(0x95B59) { subqW(1, D(5)); }
    VX_STEP(0x95B5B) { andWImm(7, D(5)); }
    VX_STEP(0x95B5D) { moveW(D(5).getWord(), eaDisp16(A(6), kEntityGunPosition)); }
    VX_STEP(0x95B5F) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x95B61) { subqW(2, D(0)); }
    VX_STEP(0x95B63) { andWImm(7, D(0)); }
    VX_STEP(0x95B65) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x95B67) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x95B69) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x95B6B) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x95B6D) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x95B6F) { moveq(0x20, D(0)); }
    VX_STEP(0x95B71) { VX_CALL(entry::kDirectionVectorA); }
    VX_STEP(0x95B73) { addqW(8, D(0)); }
    VX_STEP(0x95B75) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x95B77) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x95B79) { lea(eaAbsLong(kBossGunPartTable), A(3)); }
    VX_STEP(0x95B7B) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x95B7D) { lslW(3, D(0)); }
    VX_STEP(0x95B7F) { addaWImm(D(0).getWord(), A(3)); }
    VX_STEP(0x95B81) { moveWEa(eaIndirect(A(3)), D(4)); }
    VX_STEP(0x95B83) { VX_CALL(entry::kSpawnShotAtOwner); }
    VX_STEP(0x95B85) { addW(D(6).getWord(), eaIndirect(A(4))); }
    VX_STEP(0x95B87) { addW(D(7).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x95B89) { moveWEa(eaIndirect(A(4)), D(6)); }
    VX_STEP(0x95B8B) { addWEa(eaDisp16(A(3), 2), D(6)); }
    VX_STEP(0x95B8D) { moveWEa(eaDisp16(A(4), kEntityY), D(7)); }
    VX_STEP(0x95B8F) { addWEa(eaDisp16(A(3), 4), D(7)); }
    VX_STEP(0x95B91) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x95B93) { moveWEa(eaDisp16(A(3), 6), D(4)); }
    VX_STEP(0x95B95) { VX_CALL(entry::kSpawnShotAtOwner); }
    VX_STEP(0x95B97) { moveW(D(6).getWord(), eaIndirect(A(4))); }
    VX_STEP(0x95B99) { moveW(D(7).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x95B9B) { moveaL(popL(), A(4)); }
    VX_STEP(0x95B9D) { VX_CALL(entry::kFireBossWeaponSets); }
    // The frame patterns run only in the boss phase.
    VX_STEP(0x95B9F) { btstB(kBossPhaseBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x95BA1) { if (branchTaken(kEQ)) VX_JUMP(0x95BB9); }
    VX_STEP(0x95BA3) { tstL(eaDisp16(A(6), kEntityRoutePtr)); }
    VX_STEP(0x95BA5) { if (branchTaken(kNE)) VX_JUMP(0x95BA9); }
    VX_STEP(0x95BA7) { VX_CALL(entry::kChooseBossFramePattern); }
    VX_STEP(0x95BA9) { moveaL(eaDisp16(A(6), kEntityRoutePtr), A(0)); }
    VX_STEP(0x95BAB) { moveWEa(eaDisp16(A(6), kEntityRouteStep), D(0)); }
    VX_STEP(0x95BAD) { moveq(0, D(1)); }
    VX_STEP(0x95BAF) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x95BB1) { cmpWImm(0xFF, D(1)); }
    VX_STEP(0x95BB3) { if (branchTaken(kEQ)) VX_JUMP(0x95BBB); }
    VX_STEP(0x95BB5) { addqW(1, eaDisp16(A(6), kEntityRouteStep)); }
    VX_STEP(0x95BB7) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x95BB9) { VX_RETURN; }
    VX_STEP(0x95BBB) { VX_CALL(entry::kChooseBossFramePattern); }
    VX_STEP(0x95BBD) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x95BBF) { if (branchTaken(kPL)) VX_JUMP(0x95BA9); }
    VX_STEP(0x95BC1) { moveWEa(eaDisp16(A(6), kEntityReloadPeriod), eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x95BC3) { moveq(3, D(0)); }
    GAME_SET_ANIMATION(0x95BC5)
    VX_STEP(0x95BD9) { VX_RETURN; }
    // chooseBossFramePattern: a pattern other than the current one. The random table repeats
    // after 512 draws, so a table that names fewer than two patterns gets no more than that.
    VX_STEP(0x95C8C) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x95C8F) { moveWImm(kPatternDraws - 1, D(1)); }
    VX_STEP(0x95C91) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x95C93) { andWImm(0x0F, D(0)); }
    VX_STEP(0x95C95) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x95C97) { lea(eaAbsLong(kBossFramePatternTable), A(0)); }
    VX_STEP(0x95C99) { addaWEa(eaIndexWord(A(0), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x95C9B) { cmpaLEa(eaDisp16(A(6), kEntityRoutePtr), A(0)); }
    VX_STEP(0x95C9D) { if (branchTaken(kNE)) VX_JUMP(0x95CA1); }
    VX_STEP(0x95C9F) { if (dbcc(kF, D(1))) VX_JUMP(0x95C91); }
    VX_STEP(0x95CA1) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityRoutePtr)); }
    VX_STEP(0x95CA3) { clrW(eaDisp16(A(6), kEntityRouteStep)); }
    VX_STEP(0x95CA5) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(0x95CA7) { moveLEa(popL(), D(1)); }
    VX_STEP(0x95CA9) { VX_RETURN; }
    VX_END;
}

// Offers the three weapon sets, in order, the chance to fire from the shooter in A4.
void fireBossWeaponSets(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95D4A) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x95D4D) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x95D4F) { moveaL(A(4), A(6)); }
    VX_STEP(0x95D51) { clrB(var(kBossWeaponFired)); }
    VX_STEP(0x95D53) { moveaL(var(kBossWeaponSetsPtr), A(0)); }
    VX_STEP(0x95D55) { lea(var(kBossWeaponReload), A(1)); }
    VX_STEP(0x95D57) { VX_CALL(entry::kTryFireBossWeaponSet); }
    VX_STEP(0x95D59) { addaWImm(kWeaponSetSize, A(0)); }
    VX_STEP(0x95D5B) { addaWImm(2, A(1)); }
    VX_STEP(0x95D5D) { VX_CALL(entry::kTryFireBossWeaponSet); }
    VX_STEP(0x95D5F) { addaWImm(kWeaponSetSize, A(0)); }
    VX_STEP(0x95D61) { addaWImm(2, A(1)); }
    VX_STEP(0x95D63) { VX_CALL(entry::kTryFireBossWeaponSet); }
    VX_STEP(0x95D65) { moveaL(popL(), A(6)); }
    VX_STEP(0x95D67) { moveaL(popL(), A(4)); }
    VX_STEP(0x95D69) { VX_RETURN; }
    // tryFireBossWeaponSet: A0 = the set, A1 = its reload word. Due sets wait for a frame in
    // which no other set has fired and a player stands along the shooter's facing.
    VX_STEP(0x95D7A) { subqW(1, eaIndirect(A(1))); }
    VX_STEP(0x95D7D) { if (branchTaken(kPL)) VX_JUMP(0x95DA1); }
    VX_STEP(0x95D7F) { clrW(eaIndirect(A(1))); }
    VX_STEP(0x95D81) { btstB(0, var(kBossWeaponFired)); }
    VX_STEP(0x95D83) { if (branchTaken(kNE)) VX_JUMP(0x95DA1); }
    VX_STEP(0x95D85) { movemLPredec(setAndShooterSaveList(), sp()); }
    VX_STEP(0x95D87) { lea(var(kPlayer1Entity), A(4)); }
    VX_STEP(0x95D89) { tstB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x95D8B) { if (branchTaken(kPL)) VX_JUMP(0x95D93); }
    VX_STEP(0x95D8D) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x95D8F) { cmpWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x95D91) { if (branchTaken(kEQ)) VX_JUMP(0x95DA3); }
    VX_STEP(0x95D93) { lea(var(kPlayer2Entity), A(4)); }
    VX_STEP(0x95D95) { tstB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x95D97) { if (branchTaken(kPL)) VX_JUMP(0x95D9F); }
    VX_STEP(0x95D99) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x95D9B) { cmpWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x95D9D) { if (branchTaken(kEQ)) VX_JUMP(0x95DA3); }
    VX_STEP(0x95D9F) { movemLPostinc(sp(), setAndShooterSaveList()); }
    VX_STEP(0x95DA1) { VX_RETURN; }
    VX_STEP(0x95DA3) { movemLPostinc(sp(), setAndShooterSaveList()); }
    VX_STEP(0x95DA5) { moveBEa(eaDisp16(A(0), kWeaponSetKind), eaDisp16(A(6), kEntityWeaponKind)); }
    VX_STEP(0x95DA7) { moveWEa(eaDisp16(A(0), kWeaponSetPower), eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x95DA9) { moveBEa(eaDisp16(A(0), kWeaponSetShotSpeed), eaDisp16(A(6), kEntityShotSpeed)); }
    VX_STEP(0x95DAB) { moveBEa(eaDisp16(A(0), kWeaponSetShotRange), eaDisp16(A(6), kEntityShotRange)); }
    VX_STEP(0x95DAD) { movemLPredec(setSaveList(), sp()); }
    VX_STEP(0x95DAF) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x95DB1) { movemLPostinc(sp(), setSaveList()); }
    VX_STEP(0x95DB3) { bsetB(kDrawableBit, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x95DB5) { bsetB(0, var(kBossWeaponFired)); }
    VX_STEP(0x95DB7) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x95DB9) { andWImm(7, D(0)); }
    VX_STEP(0x95DBB) { addWEa(eaDisp16(A(0), kWeaponSetReloadBase), D(0)); }
    VX_STEP(0x95DBD) { moveW(D(0).getWord(), eaIndirect(A(1))); }
    VX_STEP(0x95DBF) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
