// Shots that drag a train of objects: the chained shot (its behaviour places four parts ahead
// of it each frame, spaced by the step stored here) and the twin-spread shots (two trail objects
// behind each), and the two routines that place those objects from the effect pool on their
// owner.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/routine_ops.h"
#include "game/weapons/weapons.h"
#include "game/weapons/weapons_ops.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::weapons {

using namespace Sim68k;

// The chain step is asked for before the shot exists, so the launch direction the host records
// goes to whatever record A4 held on entry, not to the chained shot. The step words land in the
// record A4 holds after the spawn, nullEntity when the pool was full, over its impact kind.
void fireChainedShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_CAP_POWER(0x8F85E, 11, 0x8F869)
    VX_STEP(0x8F869) { moveq(0, D(1)); }
    VX_STEP(0x8F86B) { moveBEa(eaPcIndex(D(7).getWord(), kChainedShotEnergyTable), D(1)); }
    VX_STEP(0x8F86D) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x8F86F) { if (branchTaken(kEQ)) VX_JUMP(0x8F873); }
    VX_STEP(0x8F871) { moveq(4, D(1)); }
    VX_STEP(0x8F873) { moveq(0, D(5)); }
    VX_STEP(0x8F875) { moveBEa(eaPcIndex(D(7).getWord(), kChainedShotFrameTable), D(5)); }
    VX_STEP(0x8F877) { addWImm(31, D(5)); }
    VX_STEP(0x8F879) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x8F87B) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x8F87D) { moveq(0, D(0)); }
    VX_STEP(0x8F87F) { moveBEa(eaPcIndex(D(7).getWord(), kChainedShotSpacingTable), D(0)); }
    VX_STEP(0x8F881) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x8F883) { VX_CALL(entry::kVelocityFromDirectionSnapped); }
    VX_STEP(0x8F885) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x8F887) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x8F889) { moveLEa(popL(), D(1)); }
    VX_STEP(0x8F88B) { moveLEa(popL(), D(0)); }
    VX_STEP(0x8F88D) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x8F88F) { moveaLImm(0, A(2)); }
    VX_STEP(0x8F891) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8F893) { if (branchTaken(kMI)) VX_JUMP(0x8F8BF); }
    VX_STEP(0x8F8B9) { moveLImm(entry::kChainedShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8F8BB) { orBImm(0x41, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F8BD) { moveW(D(5).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8F8BF) { moveW(D(6).getWord(), eaDisp16(A(4), kEntityChainStepX)); }
    VX_STEP(0x8F8C1) { moveW(D(7).getWord(), eaDisp16(A(4), kEntityChainStepY)); }
    VX_STEP(0x8F8C3) { VX_RETURN; }
    VX_END;
}

// A chain part: an effect-pool object on the owner that meets the map and survives hits, with
// the owner's frame and the low byte of its power as damage. The chained shot's behaviour keeps
// its running offsets in the low words of D6 and D7 across the call.
void placeImpactAtOwner(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F908) { movemWPredec(range(D(6), D(7)), sp()); }
    VX_STEP(0x8F90B) { VX_CALL(entry::kAllocEffectEntity); }
    VX_STEP(0x8F90D) { if (branchTaken(kMI)) VX_JUMP(0x8F93D); }
    WEAPONS_PLACE_AT_OWNER(0x8F90F, kPlacedPartScript, kSpriteSlot4)
    VX_STEP(0x8F92D) { bsetB(kPierceBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F92F) { moveBImm(kShotColour, eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8F931) { moveBImm(kPlacedClass, eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8F933) { moveBEa(eaDisp16(A(6), kEntityWeaponPowerLow), eaDisp16(A(4), kEntityEnergy)); }
    VX_STEP(0x8F935) { moveWEa(eaDisp16(A(6), kEntityFrame), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8F93D) { movemWPostinc(sp(), range(D(6), D(7))); }
    VX_STEP(0x8F93F) { VX_RETURN; }
    VX_END;
}

// One twin-spread shot, or from power 4 on two of them, from the owner moved ahead and aside
// for the moment; the owner's x and y (one long) wait on the stack.
void firePoweredTwinSpreadShots(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_CAP_POWER(0x8F98A, 13, 0x8F995)
    VX_STEP(0x8F995) { cmpWImm(4, D(7)); }
    VX_STEP(0x8F997) { if (branchTaken(kCC)) VX_JUMP(0x8F99D); }
    VX_STEP(0x8F999) { VX_CALL(0x8F9D1); }
    VX_STEP(0x8F99B) { VX_RETURN; }
    VX_STEP(0x8F99D) { moveLEa(eaDisp16(A(6), kEntityX), pushL()); }
    WEAPONS_MOVE_OWNER(0x8F99F, entry::kDirectionVectorD, 8, range(D(0), D(1)))
    VX_STEP(0x8F9AD) { VX_CALL(0x8F9D1); }
    VX_STEP(0x8F9AF) { moveLEa(eaIndirect(sp()), eaDisp16(A(6), kEntityX)); }
    WEAPONS_MOVE_OWNER(0x8F9B1, entry::kDirectionVectorC, 8, range(D(0), D(1)))
    VX_STEP(0x8F9BF) { VX_CALL(0x8F9D1); }
    VX_STEP(0x8F9C1) { moveLEa(popL(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8F9C3) { VX_RETURN; }
    // One shot, 0 to 7 faster than the weapon; D0-D4 come back as they went in.
    VX_STEP(0x8F9D1) { movemLPredec(range(D(0), D(4)), sp()); }
    VX_STEP(0x8F9D3) { moveBEa(eaPcIndex(D(7).getWord(), kTwinSpreadEnergyTable), D(1)); }
    VX_STEP(0x8F9D5) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x8F9D7) { if (branchTaken(kEQ)) VX_JUMP(0x8F9DB); }
    VX_STEP(0x8F9D9) { moveq(2, D(1)); }
    VX_STEP(0x8F9DB) { moveL(D(0).getLong(), D(4)); }
    VX_STEP(0x8F9DD) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x8F9DF) { andWImm(7, D(0)); }
    VX_STEP(0x8F9E1) { addW(D(4).getWord(), D(0)); }
    VX_STEP(0x8F9E3) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x8F9E5) { moveaLImm(0, A(2)); }
    VX_STEP(0x8F9E7) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8F9E9) { if (branchTaken(kMI)) VX_JUMP(0x8FA0F); }
    VX_STEP(0x8F9EB) { moveBImm(0x41, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F9ED) { moveLImm(entry::kTwinSpreadShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    // Trail index: power 0-3 as it is, 4-6 less 4, 3 at most.
    VX_STEP(0x8F9EF) { moveWEa(eaDisp16(A(4), kEntityWeaponPower), D(0)); }
    VX_STEP(0x8F9F1) { cmpWImm(4, D(0)); }
    VX_STEP(0x8F9F3) { if (branchTaken(kCS)) VX_JUMP(0x8F9F7); }
    VX_STEP(0x8F9F5) { subqW(4, D(0)); }
    VX_STEP(0x8F9F7) { cmpWImm(3, D(0)); }
    VX_STEP(0x8F9F9) { if (branchTaken(kLS)) VX_JUMP(0x8F9FD); }
    VX_STEP(0x8F9FB) { moveq(3, D(0)); }
    VX_STEP(0x8F9FD) { clrW(eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8F9FF) { moveBEa(eaPcIndex(D(0).getWord(), kTwinSpreadFrameTable), eaDisp16(A(4), kEntityFrameLow)); }
    VX_STEP(0x8FA01) { moveBEa(eaPcIndex(D(0).getWord(), kTwinSpreadNearFrameTable), eaDisp16(A(4), kEntityTrailFrameNear)); }
    VX_STEP(0x8FA03) { moveBEa(eaPcIndex(D(0).getWord(), kTwinSpreadFarFrameTable), eaDisp16(A(4), kEntityTrailFrameFar)); }
    VX_STEP(0x8FA05) { moveWImm(8, eaDisp16(A(4), kEntityTrailSpacing)); }
    VX_STEP(0x8FA07) { moveWImm(1, eaDisp16(A(4), kEntityControlMode)); }
    VX_STEP(0x8FA0F) { movemLPostinc(sp(), range(D(0), D(4))); }
    VX_STEP(0x8FA11) { VX_RETURN; }
    VX_END;
}

// A trail object: an inert effect-pool object on the owner with frame D4.
void placeEffectAtOwner(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8FAA0) { VX_CALL(entry::kAllocEffectEntity); }
    VX_STEP(0x8FAA3) { if (branchTaken(kMI)) VX_JUMP(0x8FAD1); }
    WEAPONS_PLACE_AT_OWNER(0x8FAA5, kPlacedPartScript, kSpriteSlot4)
    VX_STEP(0x8FAC3) { clrB(eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8FAC5) { moveBImm(kShotColour, eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8FAC7) { clrB(eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8FAC9) { clrB(eaDisp16(A(4), kEntityEnergy)); }
    VX_STEP(0x8FACB) { clrB(eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8FACD) { moveW(D(4).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8FAD1) { VX_RETURN; }
    VX_END;
}

}  // namespace game::weapons
