// Shots: taking a record of the shot pool for an owner (muzzle, step, owner fields, sprite), the
// pierce flag from the impact kind, and the line flight's target and jitter.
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

// The line's target is the straight end point after `range` steps, moved by a random offset of
// -half to half - 1 on each axis for the spread exponent n in D4 (bits 0-3). Only the low words
// of the products and of the random values count; the register D4 comes back in its low word.
void setupShotLine(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F798) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(0x8F79B) { moveWEa(eaDisp16(A(4), kEntityStepX), D(2)); }
    VX_STEP(0x8F79D) { mulsWEa(eaDisp16(A(4), kEntityRange), D(2)); }
    VX_STEP(0x8F79F) { moveWEa(eaDisp16(A(4), kEntityStepY), D(3)); }
    VX_STEP(0x8F7A1) { mulsWEa(eaDisp16(A(4), kEntityRange), D(3)); }
    VX_STEP(0x8F7A3) { andWImm(15, D(4)); }
    VX_STEP(0x8F7A5) { moveq(1, D(5)); }
    VX_STEP(0x8F7A7) { lslWReg(D(4), D(5)); }
    VX_STEP(0x8F7A9) { moveW(D(5).getWord(), D(6)); }
    VX_STEP(0x8F7AB) { subqW(1, D(6)); }
    VX_STEP(0x8F7AD) { lsrW(1, D(5)); }
    VX_STEP(0x8F7AF) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x8F7B1) { andW(D(6).getWord(), D(0)); }
    VX_STEP(0x8F7B3) { subW(D(5).getWord(), D(0)); }
    VX_STEP(0x8F7B5) { addW(D(0).getWord(), D(2)); }
    VX_STEP(0x8F7B7) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x8F7B9) { andW(D(6).getWord(), D(0)); }
    VX_STEP(0x8F7BB) { subW(D(5).getWord(), D(0)); }
    VX_STEP(0x8F7BD) { addW(D(0).getWord(), D(3)); }
    VX_STEP(0x8F7BF) { moveLImm(0x00010000, D(0)); }
    VX_STEP(0x8F7C1) { moveq(1, D(1)); }
    VX_STEP(0x8F7C3) { tstW(D(2)); }
    VX_STEP(0x8F7C5) { if (branchTaken(kPL)) VX_JUMP(0x8F7CB); }
    VX_STEP(0x8F7C7) { moveLImm(0x0FFF0000, D(0)); }
    VX_STEP(0x8F7C9) { negW(D(2)); }
    VX_STEP(0x8F7CB) { tstW(D(3)); }
    VX_STEP(0x8F7CD) { if (branchTaken(kPL)) VX_JUMP(0x8F7D3); }
    VX_STEP(0x8F7CF) { moveLImm(0x00000FFF, D(1)); }
    VX_STEP(0x8F7D1) { negW(D(3)); }
    VX_STEP(0x8F7D3) { cmpW(D(2).getWord(), D(3)); }
    VX_STEP(0x8F7D5) { if (branchTaken(kLE)) VX_JUMP(0x8F7DB); }
    VX_STEP(0x8F7D7) { exg(D(2), D(3)); }
    VX_STEP(0x8F7D9) { exg(D(0), D(1)); }
    VX_STEP(0x8F7DB) { moveW(D(2).getWord(), eaDisp16(A(4), kEntityLineMajor)); }
    VX_STEP(0x8F7DD) { moveL(D(3).getLong(), eaDisp16(A(4), kEntityLineMinor)); }
    VX_STEP(0x8F7DF) { moveL(D(1).getLong(), eaDisp16(A(4), kEntityLineMinorStep)); }
    VX_STEP(0x8F7E1) { moveL(D(0).getLong(), eaDisp16(A(4), kEntityLineMajorStep)); }
    VX_STEP(0x8F7E3) { lsrW(1, D(2)); }
    VX_STEP(0x8F7E5) { moveL(D(2).getLong(), eaDisp16(A(4), kEntityLineError)); }
    VX_STEP(0x8F7E7) { moveWEa(popW(), D(4)); }
    VX_STEP(0x8F7E9) { VX_RETURN; }
    VX_END;
}

// x and y each move by -4 to +3.
void jitterShotPosition(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F838) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x8F83B) { andWImm(7, D(0)); }
    VX_STEP(0x8F83D) { subqW(4, D(0)); }
    VX_STEP(0x8F83F) { addW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x8F841) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x8F843) { andWImm(7, D(0)); }
    VX_STEP(0x8F845) { subqW(4, D(0)); }
    VX_STEP(0x8F847) { addW(D(0).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x8F849) { VX_RETURN; }
    VX_END;
}

void setShotFlagFromD3(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90444) { btstL(0, D(3)); }
    VX_STEP(0x90447) { if (branchTaken(kEQ)) VX_JUMP(0x9044B); }
    VX_STEP(0x90449) { bsetB(kPierceBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x9044B) { VX_RETURN; }
    VX_END;
}

// A4 := a new shot of A6 with speed D0.w, energy D1.b, range D2.w, impact kind D3.w, script A2
// and sprite A1, or nullEntity with D0 = -1 and N set. The muzzle point comes from the host
// (service 13), which may refine it for a player aiming between the eight directions; the step
// comes from the launch service, which records the direction used for the new shot. A2 comes
// back holding the owner's muzzle table.
void spawnShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90454) { movemLPredec(range(D(0), D(7)), sp()); }
    VX_STEP(0x90457) { VX_CALL(entry::kAllocShotEntity); }
    VX_STEP(0x90459) { if (branchTaken(kPL)) VX_JUMP(0x90461); }
    VX_STEP(0x9045B) { movemLPostinc(sp(), range(D(0), D(7))); }
    VX_STEP(0x9045D) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x9045F) { VX_RETURN; }
    VX_STEP(0x90461) { clrL(eaDisp16(A(4), kEntityLinkedEntity)); }
    VX_STEP(0x90463) { moveB(D(1).getByte(), eaDisp16(A(4), kEntityEnergy)); }
    VX_STEP(0x90465) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), eaDisp16(A(4), kEntityWeaponPower)); }
    VX_STEP(0x90467) { moveW(D(2).getWord(), eaDisp16(A(4), kEntityRange)); }
    VX_STEP(0x90469) { moveW(D(3).getWord(), eaDisp16(A(4), kEntityImpactKind)); }
    VX_STEP(0x9046B) { bclrB(kPierceBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x9046D) { moveL(A(2).getLong(), eaDisp16(A(4), kEntityScriptPtr)); }
    VX_STEP(0x9046F) { moveBEa(eaDisp16(A(6), kEntitySide), eaDisp16(A(4), kEntitySide)); }
    VX_STEP(0x90471) { moveBEa(eaDisp16(A(6), kEntityType), eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x90473) { moveBEa(eaDisp16(A(6), kEntityWeaponKind), eaDisp16(A(4), kEntityWeaponKind)); }
    VX_STEP(0x90475) { moveBEa(eaDisp16(A(6), kEntityShotSpeed), eaDisp16(A(4), kEntityShotSpeed)); }
    VX_STEP(0x90477) { moveBEa(eaDisp16(A(6), kEntityShotRange), eaDisp16(A(4), kEntityShotRange)); }
    VX_STEP(0x90479) { moveWEa(eaDisp16(A(6), kEntityReloadPeriod), eaDisp16(A(4), kEntityReloadPeriod)); }
    VX_STEP(0x9047B) { clrW(eaDisp16(A(4), kEntityReloadTimer)); }
    VX_STEP(0x9047D) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), eaDisp16(A(4), kEntityWeaponPower)); }
    VX_STEP(0x9047F) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x90481) { andWImm(15, D(0)); }
    VX_STEP(0x90483) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityFacing)); }
    VX_STEP(0x90485) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x90487) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x90489) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x9048B) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x9048D) { moveaL(eaDisp16(A(6), kEntityMuzzleOffsets), A(2)); }
    VX_STEP(0x9048F) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(0x90491) { moveaL(eaAbsLong(kServiceBase3), A(3)); }
    VX_STEP(0x90493) { jsrEa(eaDisp16(A(3), kSvcShotSpawnOffset)); }
    VX_STEP(0x90495) { moveaL(popL(), A(3)); }
    VX_STEP(0x90497) { VX_CALL(entry::kFootPosition); }
    VX_STEP(0x90499) { addW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x9049B) { addW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x9049D) { moveLImm(kShotMuzzleOffsets, eaDisp16(A(4), kEntityMuzzleOffsets)); }
    VX_STEP(0x9049F) { moveLEa(eaIndirect(A(1)), eaDisp16(A(4), kEntityGraphicsPtr)); }
    VX_STEP(0x904A1) { moveWEa(eaDisp16(A(1), 4), eaDisp16(A(4), kEntitySizeClass)); }
    VX_STEP(0x904A3) { moveBImm(kShotColour, eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x904A5) { moveBEa(eaDisp16(A(6), kEntityColour), var(kShooterColour)); }
    VX_STEP(0x904A7) { moveWEa(eaDisp16(A(4), kEntityFacing), eaDisp16(A(4), kEntityRequestedDir)); }
    VX_STEP(0x904A9) { moveWEa(eaDisp16(sp(), 2), eaDisp16(A(4), kEntitySpeed)); }
    VX_STEP(0x904AB) { moveWEa(eaDisp16(A(4), kEntitySpeed), D(0)); }
    VX_STEP(0x904AD) { moveWEa(eaDisp16(A(4), kEntityFacing), D(1)); }
    VX_STEP(0x904AF) { VX_CALL(entry::kVelocityFromDirectionSnapped); }
    VX_STEP(0x904B1) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityStepX)); }
    VX_STEP(0x904B3) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityStepY)); }
    VX_STEP(0x904B5) { clrL(eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x904B7) { moveBImm(kNewShotState, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x904B9) { moveWEa(eaDisp16(A(6), kEntityLayer), eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x904BB) { moveBImm(kShotClass, eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x904BD) { clrB(eaDisp16(A(4), kEntityContactBits)); }
    VX_STEP(0x904BF) { clrL(eaDisp16(A(4), kEntityRoutePtr)); }
    VX_STEP(0x904C1) { clrW(eaDisp16(A(4), kEntityRouteStep)); }
    VX_STEP(0x904C3) { clrW(eaDisp16(A(4), kEntityRouteNumber)); }
    VX_STEP(0x904C5) { moveWEa(eaDisp16(A(4), kEntityX), D(0)); }
    VX_STEP(0x904C7) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }
    VX_STEP(0x904C9) { moveWEa(eaDisp16(A(4), kEntitySizeClass), D(4)); }
    VX_STEP(0x904CB) { VX_CALL(entry::kSubtractFootOffset); }
    VX_STEP(0x904CD) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x904CF) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x904D1) { movemLPostinc(sp(), range(D(0), D(7))); }
    VX_STEP(0x904D3) { moveq(0, D(0)); }
    VX_STEP(0x904D5) { VX_RETURN; }
    VX_END;
}

}  // namespace game::weapons
