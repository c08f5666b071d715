// Money pickups left by killed enemies: a type marked 1 in the drop table leaves one at the
// killed record's feet, worth its size class's value, unless the ground under the pickup's own
// hotspot is on another layer or neither floor nor a special tile.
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

// D7, A1, A4 and A6.
RegisterList dropSaveList() {
    return RegisterList(makeRegisterPair(makeRegisterPair(makeSingleRegister(D(7)), makeSingleRegister(A(1))),
                                         makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6)))));
}

}  // namespace

// A3 = the killed record, read only. The enemy pool's cursor moves on even when the pickup is
// withdrawn again; only a kept pickup counts into the level's money total.
void dropPickup(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8E7BA) { movemLPredec(dropSaveList(), activeStackPointer()); }
    VX_STEP(0x8E7BD) { moveq(0, D(0)); }
    VX_STEP(0x8E7BF) { moveBEa(eaDisp16(A(3), kEntityType), D(0)); }
    VX_STEP(0x8E7C1) { if (branchTaken(kMI)) VX_JUMP(0x8E823); }
    VX_STEP(0x8E7C3) { cmpWImm(kEnemyTypeCount, D(0)); }
    VX_STEP(0x8E7C5) { if (branchTaken(kCC)) VX_JUMP(0x8E823); }
    VX_STEP(0x8E7C7) { moveaL(var(kDropTablePtr), A(1)); }
    VX_STEP(0x8E7C9) { cmpBImm(1, eaIndexWord(A(1), 0, D(0).getLong())); }
    VX_STEP(0x8E7CB) { if (branchTaken(kNE)) VX_JUMP(0x8E823); }
    VX_STEP(0x8E7CD) { VX_CALL(entry::kAllocEnemyEntity); }
    VX_STEP(0x8E7CF) { if (branchTaken(kMI)) VX_JUMP(0x8E823); }
    VX_STEP(0x8E7D1) { moveaL(A(3), A(6)); }
    VX_STEP(0x8E7D3) { VX_CALL(entry::kFootPosition); }
    VX_STEP(0x8E7D5) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x8E7D7) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityPrevX)); }
    VX_STEP(0x8E7D9) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x8E7DB) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(0x8E7DD) { moveWEa(var(kPickupLifetime), eaDisp16(A(4), kEntityRange)); }
    VX_STEP(0x8E7DF) { moveLImm(entry::kPickupLifetimeBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8E7E1) { clrL(eaDisp16(A(4), kEntityScriptPtr)); }
    VX_STEP(0x8E7E3) { moveBImm(0x81, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x8E7E5) { moveBImm(1, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8E7E7) { clrB(eaDisp16(A(4), kEntityContactBits)); }
    VX_STEP(0x8E7E9) { moveLEa(var(kPickupSprite), eaDisp16(A(4), kEntityGraphicsPtr)); }
    VX_STEP(0x8E7EB) { moveWEa(var(kPickupSprite + kSpriteSlotSizeClass), eaDisp16(A(4), kEntitySizeClass)); }
    VX_STEP(0x8E7ED) { moveBImm(kPickupClass, eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8E7EF) { moveBImm(0xFF, eaDisp16(A(4), kEntitySide)); }
    VX_STEP(0x8E7F1) { moveBImm(kPickupColour, eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8E7F3) { moveq(0, D(0)); }
    VX_STEP(0x8E7F5) { moveWEa(eaDisp16(A(3), kEntitySizeClass), D(2)); }
    VX_STEP(0x8E7F7) { moveBEa(eaPcIndex(D(2).getWord(), kPickupValueBySize), D(0)); }
    VX_STEP(0x8E7F9) { moveB(D(0).getLong(), eaDisp16(A(4), kEntityEnergy)); }
    VX_STEP(0x8E7FB) { moveWImm(kPickupBaseFrame, D(1)); }
    VX_STEP(0x8E7FD) { cmpWImm(kSmallPickupValue, D(0)); }
    VX_STEP(0x8E7FF) { if (branchTaken(kNE)) VX_JUMP(0x8E803); }
    VX_STEP(0x8E801) { moveWImm(kSmallPickupBaseFrame, D(1)); }
    VX_STEP(0x8E803) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8E805) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityImpactKind)); }
    VX_STEP(0x8E807) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8E809) { moveaL(A(4), A(6)); }
    VX_STEP(0x8E80B) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x8E80D) { cmpWEa(eaDisp16(A(3), kEntityLayer), D(0)); }
    VX_STEP(0x8E80F) { if (branchTaken(kNE)) VX_JUMP(0x8E821); }
    VX_STEP(0x8E811) { moveWEa(eaDisp16(A(3), kEntityLayer), eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x8E813) { swap(D(0)); }
    VX_STEP(0x8E815) { andWImm(kTileClassMask, D(0)); }
    VX_STEP(0x8E817) { if (branchTaken(kEQ)) VX_JUMP(0x8E81D); }
    VX_STEP(0x8E819) { cmpWImm(kSpecialTileClass, D(0)); }
    VX_STEP(0x8E81B) { if (branchTaken(kNE)) VX_JUMP(0x8E821); }
    VX_STEP(0x8E81D) { addW(D(1).getWord(), var(kLevelTotals)); }
    VX_STEP(0x8E81F) { VX_JUMP(0x8E823); }
    VX_STEP(0x8E821) { clrB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x8E823) { movemLPostinc(activeStackPointer(), dropSaveList()); }
    VX_STEP(0x8E825) { VX_RETURN; }
    VX_END;
}

}  // namespace game::update
