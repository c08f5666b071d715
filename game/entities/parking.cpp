// Parked enemies: the 500-record list that holds every enemy not near the view, parking live
// enemies that leave the revival window, reviving parked ones inside it, group kills over both,
// and clearing and counting the list.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/entities/entities.h"
#include "game/entities/entities_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::entities {

using namespace Sim68k;

// The walks over the first parkedListCount records stop at the list's 500: a placement file or a
// restored memory image can hold a larger count, and nothing lies behind the list.
#define ENTITIES_CAP_PARKED_WALK(pc, counter, skipLabel)                              \
    VX_STEP(pc) { cmpWImm(kParkedCapacity, counter); }                            \
    VX_STEP((pc) + 2) { if (branchTaken(kLS)) VX_JUMP(skipLabel); }                   \
    VX_STEP((pc) + 4) { moveWImm(kParkedCapacity, counter); }

// Fires the member's group trigger with every register the walks use saved around the call.
#define ENTITIES_FIRE_TRIGGER(pc, field, skipLabel)                                   \
    VX_STEP(pc) { tstB(eaDisp16(A(6), field)); }                                      \
    VX_STEP((pc) + 2) { if (branchTaken(kEQ)) VX_JUMP(skipLabel); }                   \
    VX_STEP((pc) + 4) { movemLPredec(triggerSaveList(), activeStackPointer()); }      \
    VX_STEP((pc) + 6) { moveq(0, D(0)); }                                             \
    VX_STEP((pc) + 8) { moveBEa(eaDisp16(A(6), field), D(0)); }                       \
    VX_STEP((pc) + 10) { VX_CALL(entry::kFireMapTrigger); }                           \
    VX_STEP((pc) + 12) { movemLPostinc(activeStackPointer(), triggerSaveList()); }

namespace {

// D0-D7, A0-A4 and A6.
RegisterList triggerSaveList() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), A(4)), makeSingleRegister(A(6))));
}

}  // namespace

// D0.b = the group. Parked members lose their group and are freed, but for definitions with bit 7
// (freed too) and enemies of type 8, which stay parked to come back in animation 5. Live members
// die without score: trigger fired, behaviour stopped, a pickup dropped (not for type 0x1C), the
// death animation started, or removed at once without an animation table.
void killGroupMembers(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D07C) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x8D07F) { tstW(var(kParkedListCount)); }
    VX_STEP(0x8D081) { if (branchTaken(kEQ)) VX_JUMP(0x8D0C1); }
    VX_STEP(0x8D083) { moveaL(var(kParkedListPtr), A(6)); }
    VX_STEP(0x8D085) { moveWEa(var(kParkedListCount), D(7)); }
    ENTITIES_CAP_PARKED_WALK(0x8D087, D(7), 0x8D08D)
    VX_STEP(0x8D08D) { subqW(1, D(7)); }
    VX_STEP(0x8D08F) { tstL(eaIndirect(A(6))); }
    VX_STEP(0x8D091) { if (branchTaken(kEQ)) VX_JUMP(0x8D0BD); }
    VX_STEP(0x8D093) { cmpBEa(eaDisp16(A(6), kParkedGroupId), D(0)); }
    VX_STEP(0x8D095) { if (branchTaken(kNE)) VX_JUMP(0x8D0BD); }
    VX_STEP(0x8D097) { clrB(eaDisp16(A(6), kParkedGroupId)); }
    ENTITIES_FIRE_TRIGGER(0x8D099, kParkedGroupTrigger, 0x8D0A7)
    VX_STEP(0x8D0A7) { tstB(eaDisp16(A(6), kParkedDefinition)); }
    VX_STEP(0x8D0A9) { if (branchTaken(kMI)) VX_JUMP(0x8D0BB); }
    VX_STEP(0x8D0AB) { moveaL(var(kEnemyDefsPtr), A(3)); }
    VX_STEP(0x8D0AD) { moveq(0, D(1)); }
    VX_STEP(0x8D0AF) { moveBEa(eaDisp16(A(6), kParkedDefinition), D(1)); }
    VX_STEP(0x8D0B1) { muluW(kEnemyDefinitionSize, D(1)); }
    VX_STEP(0x8D0B3) { cmpWImm(kGroupKillKeepType, eaIndexLong(A(3), 0, D(1).getLong())); }
    VX_STEP(0x8D0B5) { if (branchTaken(kNE)) VX_JUMP(0x8D0BB); }
    VX_STEP(0x8D0B7) { moveBImm(kGroupKillKeptAnim, eaDisp16(A(6), kParkedAnimIndex)); }
    VX_STEP(0x8D0B9) { VX_JUMP(0x8D0BD); }
    VX_STEP(0x8D0BB) { clrL(eaIndirect(A(6))); }
    VX_STEP(0x8D0BD) { lea(eaDisp16(A(6), kParkedSize), A(6)); }
    VX_STEP(0x8D0BF) { if (dbcc(kF, D(7))) VX_JUMP(0x8D08F); }
    VX_STEP(0x8D0C1) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8D0C3) { moveq(kEnemyPoolSize - 1u, D(7)); }
    VX_STEP(0x8D0C5) { tstW(eaDisp16(A(6), kEntityStateWord)); }
    VX_STEP(0x8D0C7) { if (branchTaken(kPL)) VX_JUMP(0x8D105); }
    VX_STEP(0x8D0C9) { cmpBEa(eaDisp16(A(6), kEntityGroupId), D(0)); }
    VX_STEP(0x8D0CB) { if (branchTaken(kNE)) VX_JUMP(0x8D105); }
    VX_STEP(0x8D0CD) { clrB(eaDisp16(A(6), kEntityGroupId)); }
    VX_STEP(0x8D0CF) { clrB(eaDisp16(A(6), kEntityEnergy)); }
    ENTITIES_FIRE_TRIGGER(0x8D0D1, kEntityGroupTrigger, 0x8D0DF)
    VX_STEP(0x8D0DF) { bclrB(0, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x8D0E1) { clrL(eaDisp16(A(6), kEntityBehaviourPtr)); }
    VX_STEP(0x8D0E3) { moveaL(A(6), A(3)); }
    VX_STEP(0x8D0E5) { cmpBImm(kNoPickupType, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8D0E7) { if (branchTaken(kEQ)) VX_JUMP(0x8D0EF); }
    VX_STEP(0x8D0E9) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x8D0EB) { VX_CALL(entry::kDropPickup); }
    VX_STEP(0x8D0ED) { moveLEa(popL(), D(0)); }
    VX_STEP(0x8D0EF) { bsetB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D0F1) { tstL(eaDisp16(A(6), kEntityAnimTablePtr)); }
    VX_STEP(0x8D0F3) { if (branchTaken(kEQ)) VX_JUMP(0x8D101); }
    VX_STEP(0x8D0F5) { moveWEa(eaDisp16(A(6), kEntityAnimIndex), eaDisp16(A(6), kEntityPrevAnimIndex)); }
    VX_STEP(0x8D0F7) { moveWImm(kDeathAnim, eaDisp16(A(6), kEntityAnimIndex)); }
    VX_STEP(0x8D0F9) { moveaL(eaDisp16(A(6), kEntityAnimTablePtr), A(0)); }
    VX_STEP(0x8D0FB) { addaWEa(eaDisp16(A(0), 2 * kDeathAnim), A(0)); }
    VX_STEP(0x8D0FD) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D0FF) { VX_JUMP(0x8D103); }
    VX_STEP(0x8D101) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D103) { clrB(eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x8D105) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8D107) { if (dbcc(kF, D(7))) VX_JUMP(0x8D0C5); }
    VX_STEP(0x8D109) { moveaL(popL(), A(0)); }
    VX_STEP(0x8D10B) { VX_RETURN; }
    VX_END;
}

#undef ENTITIES_FIRE_TRIGGER

// Live enemy-pool records outside the revival window go into free list records (pickups are
// dropped instead). One cursor (A4, with D6 records left) passes over the list once per call; a
// full list ends the call with the count at 500 and the rest of the enemies still live.
void parkOffscreenEnemies(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D188) { moveaL(var(kParkedListPtr), A(4)); }
    VX_STEP(0x8D18B) { moveWImm(kParkedCapacity, D(6)); }
    VX_STEP(0x8D18D) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8D18F) { moveq(kEnemyPoolSize - 1u, D(7)); }
    VX_STEP(0x8D191) { tstW(eaDisp16(A(6), kEntityStateWord)); }
    VX_STEP(0x8D193) { if (branchTaken(kPL)) VX_JUMP(0x8D1E7); }
    VX_STEP(0x8D195) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x8D197) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x8D199) { VX_CALL(entry::kIsPointNearView); }
    VX_STEP(0x8D19B) { if (branchTaken(kEQ)) VX_JUMP(0x8D1E7); }
    VX_STEP(0x8D19D) { cmpBImm(kPickupClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8D19F) { if (branchTaken(kNE)) VX_JUMP(0x8D1A5); }
    VX_STEP(0x8D1A1) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D1A3) { VX_JUMP(0x8D1E7); }
    VX_STEP(0x8D1A5) { tstW(D(6)); }
    VX_STEP(0x8D1A7) { if (branchTaken(kEQ)) VX_JUMP(0x8D1B3); }
    VX_STEP(0x8D1A9) { tstL(eaIndirect(A(4))); }
    VX_STEP(0x8D1AB) { if (branchTaken(kEQ)) VX_JUMP(0x8D1B7); }
    VX_STEP(0x8D1AD) { lea(eaDisp16(A(4), kParkedSize), A(4)); }
    VX_STEP(0x8D1AF) { subqW(1, D(6)); }
    VX_STEP(0x8D1B1) { VX_JUMP(0x8D1A5); }
    VX_STEP(0x8D1B3) { moveWImm(kParkedCapacity, var(kParkedListCount)); }
    VX_STEP(0x8D1B5) { VX_RETURN; }
    VX_STEP(0x8D1B7) { moveWImm(kParkedCapacity + 1u, D(0)); }
    VX_STEP(0x8D1B9) { subW(D(6).getWord(), D(0)); }
    VX_STEP(0x8D1BB) { cmpWEa(var(kParkedListCount), D(0)); }
    VX_STEP(0x8D1BD) { if (branchTaken(kLS)) VX_JUMP(0x8D1C1); }
    VX_STEP(0x8D1BF) { moveW(D(0).getWord(), var(kParkedListCount)); }
    VX_STEP(0x8D1C1) { moveWEa(eaDisp16(A(6), kEntityX), eaDisp16(A(4), kParkedX)); }
    VX_STEP(0x8D1C3) { moveWEa(eaDisp16(A(6), kEntityY), eaDisp16(A(4), kParkedY)); }
    VX_STEP(0x8D1C5) { moveBEa(eaDisp16(A(6), kEntityEnergy), eaDisp16(A(4), kParkedEnergy)); }
    VX_STEP(0x8D1C7) { moveBEa(eaDisp16(A(6), kEntitySpeed + 1), eaDisp16(A(4), kParkedSpeed)); }
    VX_STEP(0x8D1C9) { moveBEa(eaDisp16(A(6), kEntityAiLevel + 1), eaDisp16(A(4), kParkedAiLevel)); }
    VX_STEP(0x8D1CB) { moveBEa(eaDisp16(A(6), kEntityAnimIndex + 1), eaDisp16(A(4), kParkedAnimIndex)); }
    VX_STEP(0x8D1CD) { moveBEa(eaDisp16(A(6), kEntityGroupId), eaDisp16(A(4), kParkedGroupId)); }
    VX_STEP(0x8D1CF) { moveBEa(eaDisp16(A(6), kEntityRouteNumber + 1), eaDisp16(A(4), kParkedRouteNumber)); }
    VX_STEP(0x8D1D1) { moveBEa(eaDisp16(A(6), kEntityFrame + 1), eaDisp16(A(4), kParkedFrame)); }
    VX_STEP(0x8D1D3) { moveBEa(eaDisp16(A(6), kEntitySide), eaDisp16(A(4), kParkedDefinition)); }
    VX_STEP(0x8D1D5) { moveBEa(eaDisp16(A(6), kEntityWeaponKind), eaDisp16(A(4), kParkedWeaponKind)); }
    VX_STEP(0x8D1D7) { moveBEa(eaDisp16(A(6), kEntityReloadPeriod + 1), eaDisp16(A(4), kParkedReloadPeriod)); }
    VX_STEP(0x8D1D9) { moveBEa(eaDisp16(A(6), kEntityShotSpeed), eaDisp16(A(4), kParkedShotSpeed)); }
    VX_STEP(0x8D1DB) { moveBEa(eaDisp16(A(6), kEntityShotRange), eaDisp16(A(4), kParkedShotRange)); }
    VX_STEP(0x8D1DD) { moveBEa(eaDisp16(A(6), kEntityWeaponPower + 1), eaDisp16(A(4), kParkedWeaponPower)); }
    VX_STEP(0x8D1DF) { moveBEa(eaDisp16(A(6), kEntityGroupTrigger), eaDisp16(A(4), kParkedGroupTrigger)); }
    VX_STEP(0x8D1E1) { moveWEa(eaDisp16(A(6), kEntityRouteStep), eaDisp16(A(4), kParkedRouteStep)); }
    VX_STEP(0x8D1E3) { addqW(1, var(kEnemiesParkedCount)); }
    VX_STEP(0x8D1E5) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D1E7) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8D1E9) { if (dbcc(kF, D(7))) VX_JUMP(0x8D191); }
    VX_STEP(0x8D1EB) { VX_RETURN; }
    VX_END;
}

// Used records of the first parkedListCount whose position lies in the window (cameraX - 48,
// cameraY - 64) to 400 by 272 further, bounds included, become live enemies; a record that
// cannot (pool full, definition bit 7) stays parked for a later frame.
void reviveParkedEnemies(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D25C) { tstW(var(kParkedListCount)); }
    VX_STEP(0x8D25F) { if (branchTaken(kEQ)) VX_JUMP(0x8D2A5); }
    VX_STEP(0x8D261) { moveWEa(var(kCameraX), D(4)); }
    VX_STEP(0x8D263) { subWImm(48, D(4)); }
    VX_STEP(0x8D265) { moveWEa(var(kCameraY), D(5)); }
    VX_STEP(0x8D267) { subWImm(64, D(5)); }
    VX_STEP(0x8D269) { moveW(D(4).getWord(), D(6)); }
    VX_STEP(0x8D26B) { addWImm(400, D(6)); }
    VX_STEP(0x8D26D) { moveW(D(5).getWord(), D(7)); }
    VX_STEP(0x8D26F) { addWImm(272, D(7)); }
    VX_STEP(0x8D271) { moveaL(var(kParkedListPtr), A(6)); }
    VX_STEP(0x8D273) { moveWEa(var(kParkedListCount), D(3)); }
    ENTITIES_CAP_PARKED_WALK(0x8D275, D(3), 0x8D27B)
    VX_STEP(0x8D27B) { subqW(1, D(3)); }
    VX_STEP(0x8D27D) { tstL(eaIndirect(A(6))); }
    VX_STEP(0x8D27F) { if (branchTaken(kEQ)) VX_JUMP(0x8D2A1); }
    VX_STEP(0x8D281) { moveWEa(eaDisp16(A(6), kParkedX), D(0)); }
    VX_STEP(0x8D283) { moveWEa(eaDisp16(A(6), kParkedY), D(1)); }
    VX_STEP(0x8D285) { cmpW(D(4).getWord(), D(0)); }
    VX_STEP(0x8D287) { if (branchTaken(kLT)) VX_JUMP(0x8D2A1); }
    VX_STEP(0x8D289) { cmpW(D(5).getWord(), D(1)); }
    VX_STEP(0x8D28B) { if (branchTaken(kLT)) VX_JUMP(0x8D2A1); }
    VX_STEP(0x8D28D) { cmpW(D(6).getWord(), D(0)); }
    VX_STEP(0x8D28F) { if (branchTaken(kGT)) VX_JUMP(0x8D2A1); }
    VX_STEP(0x8D291) { cmpW(D(7).getWord(), D(1)); }
    VX_STEP(0x8D293) { if (branchTaken(kGT)) VX_JUMP(0x8D2A1); }
    VX_STEP(0x8D295) { movemWPredec(range(D(3), D(7)), activeStackPointer()); }
    VX_STEP(0x8D297) { VX_CALL(entry::kReviveParkedEnemy); }
    VX_STEP(0x8D299) { if (branchTaken(kMI)) VX_JUMP(0x8D29F); }
    VX_STEP(0x8D29B) { addqW(1, var(kEnemiesRevivedCount)); }
    VX_STEP(0x8D29D) { clrL(eaIndirect(A(6))); }
    VX_STEP(0x8D29F) { movemWPostinc(activeStackPointer(), range(D(3), D(7))); }
    VX_STEP(0x8D2A1) { lea(eaDisp16(A(6), kParkedSize), A(6)); }
    VX_STEP(0x8D2A3) { if (dbcc(kF, D(3))) VX_JUMP(0x8D27D); }
    VX_STEP(0x8D2A5) { VX_RETURN; }
    VX_END;
}

#undef ENTITIES_CAP_PARKED_WALK

// Only the first long of each record goes; parkedListCount stays.
void clearParkedList(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D2C2) { moveaL(var(kParkedListPtr), A(6)); }
    VX_STEP(0x8D2C5) { moveWImm(kParkedCapacity - 1u, D(6)); }
    VX_STEP(0x8D2C7) { clrL(eaIndirect(A(6))); }
    VX_STEP(0x8D2C9) { lea(eaDisp16(A(6), kParkedSize), A(6)); }
    VX_STEP(0x8D2CB) { if (dbcc(kF, D(6))) VX_JUMP(0x8D2C7); }
    VX_STEP(0x8D2CD) { VX_RETURN; }
    VX_END;
}

// D0 := used records among all 500, whatever parkedListCount says.
void countParkedEnemies(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D2D4) { moveq(0, D(0)); }
    VX_STEP(0x8D2D7) { moveaL(var(kParkedListPtr), A(6)); }
    VX_STEP(0x8D2D9) { moveWImm(kParkedCapacity - 1u, D(4)); }
    VX_STEP(0x8D2DB) { tstL(eaIndirect(A(6))); }
    VX_STEP(0x8D2DD) { if (branchTaken(kEQ)) VX_JUMP(0x8D2E1); }
    VX_STEP(0x8D2DF) { addqW(1, D(0)); }
    VX_STEP(0x8D2E1) { lea(eaDisp16(A(6), kParkedSize), A(6)); }
    VX_STEP(0x8D2E3) { if (dbcc(kF, D(4))) VX_JUMP(0x8D2DB); }
    VX_STEP(0x8D2E5) { VX_RETURN; }
    VX_END;
}

}  // namespace game::entities
