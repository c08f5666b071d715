// The first fire routines behind the routine table: a single slow shot, the line-shot emitter,
// the spread fans of two power-table variants, and the line-shot burst. Per-power tables lie
// beside the routines; a power above a routine's cap is written back capped.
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

// The shot keeps the step count worked out for the full speed, so it ends after two thirds of
// the weapon's reach or a little more.
void fireSingleShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F330) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x8F333) { moveaLImm(0, A(2)); }
    VX_STEP(0x8F335) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(0x8F337) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8F339) { if (branchTaken(kMI)) VX_JUMP(0x8F341); }
    VX_STEP(0x8F33B) { moveLImm(entry::kStraightShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8F33D) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F33F) { moveWImm(1, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8F341) { VX_RETURN; }
    VX_END;
}

// The emitter stands still and fires weapon kind 2 every frame through its behaviour.
void fireEmitterShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_CAP_POWER(0x8F362, 12, 0x8F36D)
    VX_STEP(0x8F36D) { moveBEa(eaPcIndex(D(7).getWord(), kEmitterShotEnergyTable), D(1)); }
    VX_STEP(0x8F36F) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x8F371) { if (branchTaken(kEQ)) VX_JUMP(0x8F375); }
    VX_STEP(0x8F373) { moveq(1, D(1)); }
    VX_STEP(0x8F375) { moveBEa(eaPcIndex(D(7).getWord(), kEmitterShotSpreadTable), D(4)); }
    VX_STEP(0x8F377) { addqW(3, D(4)); }
    VX_STEP(0x8F379) { moveq(0, D(6)); }
    VX_STEP(0x8F37B) { moveBEa(eaPcIndex(D(7).getWord(), kEmitterShotFrameDelayTable), D(6)); }
    VX_STEP(0x8F37D) { moveq(0, D(5)); }
    VX_STEP(0x8F37F) { moveBEa(eaPcIndex(D(7).getWord(), kEmitterShotDurationTable), D(5)); }
    VX_STEP(0x8F381) { lea(var(kSpriteSlot5), A(1)); }
    VX_STEP(0x8F383) { moveaLImm(0, A(2)); }
    VX_STEP(0x8F385) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8F387) { if (branchTaken(kMI)) VX_JUMP(0x8F39B); }
    VX_STEP(0x8F389) { moveWImm(16, eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8F38B) { moveLImm(entry::kLineEmitterShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8F38D) { moveW(D(6).getWord(), eaDisp16(A(4), kEntityRouteNumber)); }
    VX_STEP(0x8F38F) { moveW(D(5).getWord(), eaDisp16(A(4), kEntityControlMode)); }
    VX_STEP(0x8F391) { VX_CALL(entry::kJitterShotPosition); }
    VX_STEP(0x8F393) { VX_CALL(entry::kSetupShotLine); }
    VX_STEP(0x8F395) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F39B) { VX_RETURN; }
    VX_END;
}

// Both variants set the three table pointers the fan reads, the final battle's energies
// replacing their own.
#define WEAPONS_SPREAD_VARIANT(pc, cap, energy, pierce, frame)                                    \
    WEAPONS_CAP_POWER(pc, cap, (pc) + 11)                                                         \
    VX_STEP((pc) + 11) { moveLImm((energy), var(kSpreadEnergyTablePtr)); }                        \
    VX_STEP((pc) + 13) { moveLImm((pierce), var(kSpreadPierceTablePtr)); }                        \
    VX_STEP((pc) + 15) { moveLImm((frame), var(kSpreadFrameTablePtr)); }                          \
    VX_STEP((pc) + 17) { tstB(var(kFinalBattleFlag)); }                                           \
    VX_STEP((pc) + 19) { if (branchTaken(kEQ)) VX_JUMP((pc) + 23); }                              \
    VX_STEP((pc) + 21) { moveLImm(kFinalBattleSpreadEnergyTable, var(kSpreadEnergyTablePtr)); }   \
    VX_STEP((pc) + 23) { VX_CALL(entry::kFireSpread); }                                           \
    VX_STEP((pc) + 25) { VX_RETURN; }

void fireSpreadA(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SPREAD_VARIANT(0x8F402, 16, kSpreadAEnergyTable, kSpreadAPierceTable, kSpreadAFrameTable)
    VX_END;
}

void fireSpreadB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_SPREAD_VARIANT(0x8F4C0, 15, kSpreadBEnergyTable, kSpreadBPierceTable, kSpreadBFrameTable)
    VX_END;
}

#undef WEAPONS_SPREAD_VARIANT

// The fan: one to four shots by the capped power in D7, each placed from the owner moved for the
// moment; the owner's x and y (one long) wait on the stack until the fan is done.
void fireSpread(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F550) { cmpWImm(4, D(7)); }
    VX_STEP(0x8F553) { if (branchTaken(kCC)) VX_JUMP(0x8F55B); }
    VX_STEP(0x8F555) { VX_CALL(0x8F66F); }
    VX_STEP(0x8F557) { VX_RETURN; }
    VX_STEP(0x8F55B) { moveLEa(eaDisp16(A(6), kEntityX), pushL()); }
    VX_STEP(0x8F55D) { cmpWImm(8, D(7)); }
    VX_STEP(0x8F55F) { if (branchTaken(kCC)) VX_JUMP(0x8F58D); }
    // Power 4 to 7: D(5), then C(5).
    WEAPONS_MOVE_OWNER(0x8F561, entry::kDirectionVectorD, 5, only(D(0)))
    VX_STEP(0x8F56F) { VX_CALL(0x8F66F); }
    VX_STEP(0x8F571) { moveLEa(eaIndirect(sp()), eaDisp16(A(6), kEntityX)); }
    WEAPONS_MOVE_OWNER(0x8F573, entry::kDirectionVectorC, 5, only(D(0)))
    VX_STEP(0x8F581) { VX_CALL(0x8F66F); }
    VX_STEP(0x8F583) { VX_JUMP(0x8F665); }
    VX_STEP(0x8F58D) { cmpWImm(12, D(7)); }
    VX_STEP(0x8F58F) { if (branchTaken(kCC)) VX_JUMP(0x8F5C1); }
    // Power 8 to 11: D(10), D(10) + C(20), the owner itself.
    WEAPONS_MOVE_OWNER(0x8F591, entry::kDirectionVectorD, 10, only(D(0)))
    VX_STEP(0x8F59F) { VX_CALL(0x8F66F); }
    WEAPONS_MOVE_OWNER(0x8F5A1, entry::kDirectionVectorC, 20, only(D(0)))
    VX_STEP(0x8F5AF) { VX_CALL(0x8F66F); }
    VX_STEP(0x8F5B1) { moveLEa(eaIndirect(sp()), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8F5B3) { VX_CALL(0x8F66F); }
    VX_STEP(0x8F5B5) { VX_JUMP(0x8F665); }
    // Power 12 and above: D(15), then three more steps of C(10).
    WEAPONS_MOVE_OWNER(0x8F5C1, entry::kDirectionVectorD, 15, only(D(0)))
    VX_STEP(0x8F5CF) { VX_CALL(0x8F66F); }
    WEAPONS_MOVE_OWNER(0x8F5D1, entry::kDirectionVectorC, 10, only(D(0)))
    VX_STEP(0x8F5DF) { VX_CALL(0x8F66F); }
    WEAPONS_MOVE_OWNER(0x8F5E1, entry::kDirectionVectorC, 10, only(D(0)))
    VX_STEP(0x8F5EF) { VX_CALL(0x8F66F); }
    WEAPONS_MOVE_OWNER(0x8F5F1, entry::kDirectionVectorC, 10, only(D(0)))
    VX_STEP(0x8F5FF) { VX_CALL(0x8F66F); }
    VX_STEP(0x8F665) { moveLEa(popL(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8F667) { VX_RETURN; }
    // One spread shot from where the owner stands now.
    VX_STEP(0x8F66F) { movemLPredec(range(D(0), D(5)), sp()); }
    VX_STEP(0x8F671) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(5)); }
    VX_STEP(0x8F673) { addW(D(5).getWord(), D(5)); }
    VX_STEP(0x8F675) { moveaL(var(kSpreadEnergyTablePtr), A(0)); }
    VX_STEP(0x8F677) { moveWEa(eaIndexWord(A(0), 0, D(5).getWord()), D(1)); }
    VX_STEP(0x8F679) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x8F67B) { moveaLImm(0, A(2)); }
    VX_STEP(0x8F67D) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8F67F) { if (branchTaken(kMI)) VX_JUMP(0x8F69B); }
    VX_STEP(0x8F681) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F683) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(5)); }
    VX_STEP(0x8F685) { moveaL(var(kSpreadPierceTablePtr), A(0)); }
    VX_STEP(0x8F687) { tstB(eaIndexWord(A(0), 0, D(5).getWord())); }
    VX_STEP(0x8F689) { if (branchTaken(kEQ)) VX_JUMP(0x8F68D); }
    VX_STEP(0x8F68B) { bsetB(kPierceBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F68D) { addW(D(5).getWord(), D(5)); }
    VX_STEP(0x8F68F) { moveaL(var(kSpreadFrameTablePtr), A(0)); }
    VX_STEP(0x8F691) { moveWEa(eaIndexWord(A(0), 0, D(5).getWord()), D(0)); }
    VX_STEP(0x8F693) { addW(D(0).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8F695) { moveLImm(entry::kStraightShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8F69B) { movemLPostinc(sp(), range(D(0), D(5))); }
    VX_STEP(0x8F69D) { VX_RETURN; }
    VX_END;
}

// A burst of line shots, each jittered and aimed on its own; the first ones by the power's
// frame-16 count take frame 16, the rest 17. The placing saves D0-D7 as words.
void fireLineShotBurst(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    WEAPONS_CAP_POWER(0x8F6DE, 15, 0x8F6E9)
    VX_STEP(0x8F6E9) { moveBEa(eaPcIndex(D(7).getWord(), kLineBurstEnergyTable), D(1)); }
    VX_STEP(0x8F6EB) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x8F6ED) { if (branchTaken(kEQ)) VX_JUMP(0x8F6F1); }
    VX_STEP(0x8F6EF) { moveq(1, D(1)); }
    VX_STEP(0x8F6F1) { moveBEa(eaPcIndex(D(7).getWord(), kLineBurstSpreadTable), D(4)); }
    VX_STEP(0x8F6F3) { addqW(3, D(4)); }
    VX_STEP(0x8F6F5) { moveBEa(eaPcIndex(D(7).getWord(), kLineBurstFrame16Table), D(5)); }
    VX_STEP(0x8F6F7) { moveq(0, D(6)); }
    VX_STEP(0x8F6F9) { moveBEa(eaPcIndex(D(7).getWord(), kLineBurstCountTable), D(6)); }
    VX_STEP(0x8F6FB) { moveq(16, D(7)); }
    VX_STEP(0x8F6FD) { movemWPredec(range(D(0), D(7)), sp()); }
    VX_STEP(0x8F6FF) { lea(var(kSpriteSlot5), A(1)); }
    VX_STEP(0x8F701) { moveaLImm(0, A(2)); }
    VX_STEP(0x8F703) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x8F705) { if (branchTaken(kMI)) VX_JUMP(0x8F70F); }
    VX_STEP(0x8F707) { moveLImm(entry::kLineShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8F709) { VX_CALL(entry::kJitterShotPosition); }
    VX_STEP(0x8F70B) { VX_CALL(entry::kSetupShotLine); }
    VX_STEP(0x8F70D) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F70F) { movemWPostinc(sp(), range(D(0), D(7))); }
    VX_STEP(0x8F711) { subqB(1, D(5)); }
    VX_STEP(0x8F713) { if (branchTaken(kPL)) VX_JUMP(0x8F717); }
    VX_STEP(0x8F715) { moveq(17, D(7)); }
    VX_STEP(0x8F717) { moveW(D(7).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8F719) { if (dbcc(kF, D(6))) VX_JUMP(0x8F6FD); }
    VX_STEP(0x8F71B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::weapons
