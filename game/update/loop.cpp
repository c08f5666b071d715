// The per-frame passes over records 0-99 of the entity table (record 100 is never stepped): each
// entity's behaviour or default facing and its script, then its motion bits around the map
// collision and the keep-in-view rule; hiding type-0x27 enemies for a frame; and the two
// cease-fire remaps enemy behaviours apply before they turn or animate.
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

// D0.W keeps its high byte's partner: the reverse of D0 & 15 while the cease-fire runs, D1 kept.
void reverseDirectionIfCeaseFire(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8DA48) { tstW(var(kCeaseFireTimer)); }
    VX_STEP(0x8DA4B) { if (branchTaken(kMI)) VX_JUMP(0x8DA53); }
    VX_STEP(0x8DA4D) { exg(D(0), D(1)); }
    VX_STEP(0x8DA4F) { VX_CALL(entry::kReverseDirection); }
    VX_STEP(0x8DA51) { exg(D(0), D(1)); }
    VX_STEP(0x8DA53) { VX_RETURN; }
    VX_END;
}

// The animation number indexes ceaseFireAnimTable unmasked while the cease-fire runs.
void remapAnimationIfCeaseFire(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8DA5C) { tstW(var(kCeaseFireTimer)); }
    VX_STEP(0x8DA5F) { if (branchTaken(kMI)) VX_JUMP(0x8DA65); }
    VX_STEP(0x8DA61) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8DA63) { moveWEa(eaPcIndex(D(0).getWord(), kCeaseFireAnimTable), D(0)); }
    VX_STEP(0x8DA65) { VX_RETURN; }
    VX_END;
}

// Every visited record is marked drawable and not hit; an active one counts down its dithered
// freeze (skipping the frame while the count stays >= 0), is held by the freeze special when it is
// a live enemy of class 3 or 0x13 not of type 0x29, else keeps its position as the previous one,
// runs its behaviour (or faces along its last step) and then its script. D7 waits on the stack.
void updateAllEntities(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8DAAA) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8DAAD) { moveWImm(kScannedRecords - 1u, D(7)); }
    VX_STEP(0x8DAB2) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x8DAB5) { bclrB(kHitBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8DAB7) { bsetB(kDrawableBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8DAB9) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8DABB) { if (branchTaken(kEQ)) VX_JUMP(0x8DB4D); }
    VX_STEP(0x8DABD) { btstB(kFreezeBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8DABF) { if (branchTaken(kEQ)) VX_JUMP(0x8DAC9); }
    VX_STEP(0x8DAC1) { subqB(1, eaDisp16(A(6), kEntityDitherLevel)); }
    VX_STEP(0x8DAC3) { if (branchTaken(kPL)) VX_JUMP(0x8DB4D); }
    VX_STEP(0x8DAC5) { andBImm(0x7B, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8DAC9) { tstW(var(kFreezeTimer)); }
    VX_STEP(0x8DACB) { if (branchTaken(kMI)) VX_JUMP(0x8DADD); }
    VX_STEP(0x8DACD) { btstB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8DACF) { if (branchTaken(kNE)) VX_JUMP(0x8DADD); }
    VX_STEP(0x8DAD1) { cmpBImm(kTypeUnfrozen, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8DAD3) { if (branchTaken(kEQ)) VX_JUMP(0x8DADD); }
    VX_STEP(0x8DAD5) { cmpBImm(kHeldClassA, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8DAD7) { if (branchTaken(kEQ)) VX_JUMP(0x8DB4D); }
    VX_STEP(0x8DAD9) { cmpBImm(kHeldClassB, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8DADB) { if (branchTaken(kEQ)) VX_JUMP(0x8DB4D); }
    VX_STEP(0x8DADD) { moveWEa(eaDisp16(A(6), kEntityX), eaDisp16(A(6), kEntityPrevX)); }
    VX_STEP(0x8DADF) { moveWEa(eaDisp16(A(6), kEntityY), eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x8DAE5) { btstB(kRunBehaviourBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x8DAE7) { if (branchTaken(kEQ)) VX_JUMP(0x8DAF5); }
    VX_STEP(0x8DAE9) { moveLEa(eaDisp16(A(6), kEntityBehaviourPtr), D(0)); }
    VX_STEP(0x8DAEB) { if (branchTaken(kEQ)) VX_JUMP(0x8DAF5); }
    VX_STEP(0x8DAED) { moveaL(D(0), A(0)); }
    VX_STEP(0x8DAEF) { jsrEa(eaIndirect(A(0))); }
    VX_STEP(0x8DAF1) { VX_JUMP(0x8DB49); }
    VX_STEP(0x8DAF5) { VX_CALL(entry::kStepToDirectionBits); }
    VX_STEP(0x8DAF7) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityRequestedDir)); }
    VX_STEP(0x8DAF9) { if (branchTaken(kEQ)) VX_JUMP(0x8DB49); }
    VX_STEP(0x8DAFB) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x8DB49) { VX_CALL(entry::kRunEntityScript); }
    VX_STEP(0x8DB4D) { moveWEa(popW(), D(7)); }
    VX_STEP(0x8DB4F) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8DB52) { if (dbcc(kF, D(7))) VX_JUMP(0x8DAB2); }
    VX_STEP(0x8DB54) { VX_RETURN; }
    VX_END;
}

// D5 := the direction code of the move from (prevX, prevY) to (x, y), 0 for a dying entity, and
// into motionBits. Steps pc to pc + 34.
#define UPDATE_MOTION_CODE(pc)                                                         \
    VX_STEP(pc) { moveq(0, D(5)); }                                                    \
    VX_STEP((pc) + 2) { btstB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }         \
    VX_STEP((pc) + 4) { if (branchTaken(kNE)) VX_JUMP((pc) + 34); }                    \
    VX_STEP((pc) + 6) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }                     \
    VX_STEP((pc) + 8) { subWEa(eaDisp16(A(6), kEntityPrevX), D(0)); }                  \
    VX_STEP((pc) + 10) { if (branchTaken(kEQ)) VX_JUMP((pc) + 20); }                   \
    VX_STEP((pc) + 12) { if (branchTaken(kMI)) VX_JUMP((pc) + 18); }                   \
    VX_STEP((pc) + 14) { bsetL(3, D(5)); }                                             \
    VX_STEP((pc) + 16) { VX_JUMP((pc) + 20); }                                         \
    VX_STEP((pc) + 18) { bsetL(2, D(5)); }                                             \
    VX_STEP((pc) + 20) { moveWEa(eaDisp16(A(6), kEntityY), D(0)); }                    \
    VX_STEP((pc) + 22) { subWEa(eaDisp16(A(6), kEntityPrevY), D(0)); }                 \
    VX_STEP((pc) + 24) { if (branchTaken(kEQ)) VX_JUMP((pc) + 34); }                   \
    VX_STEP((pc) + 26) { if (branchTaken(kMI)) VX_JUMP((pc) + 32); }                   \
    VX_STEP((pc) + 28) { bsetL(1, D(5)); }                                             \
    VX_STEP((pc) + 30) { VX_JUMP((pc) + 34); }                                         \
    VX_STEP((pc) + 32) { bsetL(0, D(5)); }                                             \
    VX_STEP((pc) + 34) { moveB(D(5).getLong(), eaDisp16(A(6), kEntityMotionBits)); }

// Active records only: the frame's movement into motionBits, contact marks cleared, the map
// collision for class bit 0, human players kept in view, then the movement that is left.
void updateMotionFlags(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8DB56) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8DB59) { moveWImm(kScannedRecords - 1u, D(7)); }
    VX_STEP(0x8DB5E) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x8DB61) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8DB63) { if (branchTaken(kEQ)) VX_JUMP(0x8DC13); }
    UPDATE_MOTION_CODE(0x8DB65)
    VX_STEP(0x8DB89) { clrB(eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x8DB8B) { btstB(kMapCollisionBit, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8DB8D) { if (branchTaken(kEQ)) VX_JUMP(0x8DB91); }
    VX_STEP(0x8DB8F) { VX_CALL(entry::kCollideWithMap); }
    VX_STEP(0x8DB91) { tstB(eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8DB93) { if (branchTaken(kPL)) VX_JUMP(0x8DB9B); }
    VX_STEP(0x8DB95) { btstB(kPartnerBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x8DB97) { if (branchTaken(kNE)) VX_JUMP(0x8DB9B); }
    VX_STEP(0x8DB99) { VX_CALL(entry::kKeepEntityInView); }
    UPDATE_MOTION_CODE(0x8DB9B)
    VX_STEP(0x8DC13) { moveWEa(popW(), D(7)); }
    VX_STEP(0x8DC15) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8DC17) { if (dbcc(kF, D(7))) VX_JUMP(0x8DB5E); }
    VX_STEP(0x8DC1A) { VX_RETURN; }
    VX_END;
}

#undef UPDATE_MOTION_CODE

// The enemy pool only, active or not: the drawing pass then leaves type-0x27 enemies out.
void hideType27Entities(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8DC1C) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8DC1F) { moveq(kEnemyPoolSize - 1u, D(7)); }
    VX_STEP(0x8DC21) { cmpBImm(kTypeHidden, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x8DC29) { if (branchTaken(kNE)) VX_JUMP(0x8DC31); }
    VX_STEP(0x8DC2B) { bclrB(kDrawableBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8DC31) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8DC35) { if (dbcc(kF, D(7))) VX_JUMP(0x8DC21); }
    VX_STEP(0x8DC38) { VX_RETURN; }
    VX_END;
}

}  // namespace game::update
