// The fire dispatcher: a weapon kind picks its fire routine through the routine table and its
// WeaponRecord, the routine is entered with the fire-routine registers, then the kind's sound
// plays. The kind index stays on the stack under the fire routine's return address.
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

// A byte of exactly 0x80 names no kind (its index would fall before both tables), so it fires
// nothing, like 0.
void fireWeapon(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F1FE) { moveBEa(eaDisp16(A(6), kEntityWeaponKind), D(0)); }
    VX_STEP(0x8F202) { tstB(D(0)); }
    VX_STEP(0x8F205) { if (branchTaken(kEQ)) VX_JUMP(0x8F20B); }
    VX_STEP(0x8F207) { andWImm(0x7F, D(0)); }
    VX_STEP(0x8F209) { if (branchTaken(kNE)) VX_JUMP(0x8F20F); }
    VX_STEP(0x8F20B) { VX_RETURN; }
    VX_STEP(0x8F20F) { subqW(1, D(0)); }
    VX_STEP(0x8F211) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x8F213) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8F215) { lea(eaAbsLong(kWeaponRoutineTable), A(0)); }
    VX_STEP(0x8F217) { addaWEa(eaIndexWord(A(0), 0, D(0).getWord()), A(0)); }
    VX_STEP(0x8F219) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8F21B) { muluW(5, D(1)); }
    VX_STEP(0x8F21D) { moveaL(var(kWeaponDefsPtr), A(1)); }
    VX_STEP(0x8F21F) { addaLEa(D(1), A(1)); }
    VX_STEP(0x8F221) { moveq(0, D(0)); }
    VX_STEP(0x8F223) { moveq(0, D(1)); }
    VX_STEP(0x8F225) { moveq(0, D(2)); }
    VX_STEP(0x8F227) { moveq(0, D(4)); }
    VX_STEP(0x8F229) { moveq(0, D(5)); }
    VX_STEP(0x8F22B) { moveBEa(eaDisp16(A(6), kEntityShotSpeed), D(0)); }
    VX_STEP(0x8F22D) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(1)); }
    VX_STEP(0x8F22F) { moveBEa(eaDisp16(A(6), kEntityShotRange), D(2)); }
    VX_STEP(0x8F231) { moveBEa(eaDisp16(A(6), kEntityColour), var(kShooterColour)); }
    VX_STEP(0x8F233) { moveWEa(eaDisp16(A(1), kWeaponImpactKind), D(3)); }
    VX_STEP(0x8F235) { moveWEa(eaDisp16(A(1), kWeaponPatternParam), D(4)); }
    VX_STEP(0x8F237) { lslW(4, D(2)); }
    VX_STEP(0x8F239) { tstW(D(0)); }
    VX_STEP(0x8F23B) { if (branchTaken(kEQ)) VX_JUMP(0x8F23F); }
    VX_STEP(0x8F23D) { divuW(D(0).getWord(), D(2)); }
    VX_STEP(0x8F23F) { VX_CALL(A(0).getLong()); }
    VX_STEP(0x8F241) { moveWEa(popW(), D(0)); }
    VX_STEP(0x8F243) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8F245) { moveWEa(eaPcIndex(D(0).getWord(), kWeaponSoundTable), D(0)); }
    VX_STEP(0x8F247) { andWImm(0xFF, D(0)); }
    VX_STEP(0x8F249) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x8F24B) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8F24D) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x8F24F) { moveLEa(popL(), D(1)); }
    VX_STEP(0x8F251) { VX_RETURN; }
    VX_END;
}

}  // namespace game::weapons
