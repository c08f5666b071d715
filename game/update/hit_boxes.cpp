// The box lists of the shot pass: one HitBox per active, living record that is neither a pickup
// nor inert, in table order, from its size class's entry of a box table or from a fixed box.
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

// The builder's loop over D0.W records from A6 into the boxes from A0, D7 counting them. The
// builder's own steps (pc + 21 to pc + 31) choose the box: A3 on a fixed box and on to pc + 39,
// or on to pc + 33, where A3 becomes the size class's entry of the table at A2. The layer word
// of a box is left as it was.
#define UPDATE_BUILD_BOXES(pc, ...)                                                                 \
    VX_STEP(pc) { subqW(1, D(0)); }                                                                  \
    VX_STEP((pc) + 3) { moveq(0, D(7)); }                                                            \
    VX_STEP((pc) + 5) { tstW(eaDisp16(A(6), kEntityStateFlags)); }                                  \
    VX_STEP((pc) + 7) { if (branchTaken(kPL)) VX_JUMP((pc) + 69); }                                 \
    VX_STEP((pc) + 9) { btstB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }                       \
    VX_STEP((pc) + 11) { if (branchTaken(kNE)) VX_JUMP((pc) + 69); }                                \
    VX_STEP((pc) + 13) { cmpBImm(kPickupClass, eaDisp16(A(6), kEntityClass)); }                     \
    VX_STEP((pc) + 15) { if (branchTaken(kEQ)) VX_JUMP((pc) + 69); }                                \
    VX_STEP((pc) + 17) { tstB(eaDisp16(A(6), kEntityClass)); }                                       \
    VX_STEP((pc) + 19) { if (branchTaken(kEQ)) VX_JUMP((pc) + 69); }                                \
    __VA_ARGS__                                                                                      \
    VX_STEP((pc) + 33) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(1)); }                         \
    VX_STEP((pc) + 35) { lslW(3, D(1)); }                                                            \
    VX_STEP((pc) + 37) { lea(eaIndexWord(A(2), 0, D(1).getLong()), A(3)); }                          \
    UPDATE_WRITE_BOX((pc) + 39)                                                                     \
    VX_STEP((pc) + 65) { addqL(2, A(0)); }                                                           \
    VX_STEP((pc) + 67) { addqW(1, D(7)); }                                                           \
    VX_STEP((pc) + 69) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }                             \
    VX_STEP((pc) + 71) { if (dbcc(kF, D(0))) VX_JUMP((pc) + 5); }                                   \
    VX_STEP((pc) + 73) { VX_RETURN; }

// Targets of type 29 take fixedTargetBox.
void buildTargetBoxes(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_BUILD_BOXES(0x8E17C,
        VX_STEP(0x8E191) { cmpBImm(kTypeFixedTargetBox, eaDisp16(A(6), kEntityType)); }
        VX_STEP(0x8E193) { if (branchTaken(kNE)) VX_JUMP(0x8E19D); }
        VX_STEP(0x8E195) { lea(eaAbsLong(kFixedTargetBox), A(3)); }
        VX_STEP(0x8E197) { VX_JUMP(0x8E1A3); })
    VX_END;
}

// Shots that run timedStationaryShotBehaviour, or else are of type 31, take fixedShotBox.
void buildShotBoxes(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_BUILD_BOXES(0x8E204,
        VX_STEP(0x8E219) { cmpLImm(entry::kTimedStationaryShotBehaviour, eaDisp16(A(6), kEntityBehaviourPtr)); }
        VX_STEP(0x8E21B) { if (branchTaken(kEQ)) VX_JUMP(0x8E221); }
        VX_STEP(0x8E21D) { cmpBImm(kTypeFixedShotBox, eaDisp16(A(6), kEntityType)); }
        VX_STEP(0x8E21F) { if (branchTaken(kNE)) VX_JUMP(0x8E225); }
        VX_STEP(0x8E221) { lea(eaAbsLong(kFixedShotBox), A(3)); }
        VX_STEP(0x8E223) { VX_JUMP(0x8E22B); })
    VX_END;
}

#undef UPDATE_BUILD_BOXES

}  // namespace game::update
