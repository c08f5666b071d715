// Instruction sequences that the enemy behaviours write out again and again: starting an
// animation and filling the path request. Each expands to steps two bytes apart from `pc`.
#pragma once

#include <cstdint>

#include "game/behaviours/behaviours_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

// D0-D1/A0.
inline Sim68k::RegisterList animationSaveList() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(A(0))));
}
// D2-D7/A0-A6: what the path requests keep around the search.
inline Sim68k::RegisterList searchSaveList() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(2), D(7)), makeRegisterRange(A(0), A(6))));
}

}  // namespace game::behaviours

// Start animation D0.w on A6 from its first script word, when A6 has an animation table; D0, D1
// and A0 come back. Ten steps.
#define ENEMY_SET_ANIMATION(pc)                                                                 \
    VX_STEP(pc) { movemLPredec(animationSaveList(), sp()); }                                    \
    VX_STEP((pc) + 2) { tstL(eaDisp16(A(6), kEntityAnimTablePtr)); }                            \
    VX_STEP((pc) + 4) { if (branchTaken(kEQ)) VX_JUMP((pc) + 18); }                             \
    VX_STEP((pc) + 6) {                                                                         \
        moveWEa(eaDisp16(A(6), kEntityAnimIndex), eaDisp16(A(6), kEntityPrevAnimIndex));       \
    }                                                                                           \
    VX_STEP((pc) + 8) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityAnimIndex)); }              \
    VX_STEP((pc) + 10) { moveaL(eaDisp16(A(6), kEntityAnimTablePtr), A(0)); }                   \
    VX_STEP((pc) + 12) { addW(D(0).getWord(), D(0)); }                                          \
    VX_STEP((pc) + 14) { addaWEa(eaIndexWord(A(0), 0, D(0).getLong()), A(0)); }                 \
    VX_STEP((pc) + 16) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }             \
    VX_STEP((pc) + 18) { movemLPostinc(sp(), animationSaveList()); }

// The start of a path request: A6's position, size class and layer. Four steps.
#define ENEMY_PATH_START(pc)                                                                    \
    VX_STEP(pc) { moveWEa(eaIndirect(A(6)), var(kPathStartX)); }                               \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(6), kEntityY), var(kPathStartY)); }                  \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(6), kEntitySizeClass), var(kPathStartSize)); }       \
    VX_STEP((pc) + 6) { moveWEa(eaDisp16(A(6), kEntityLayer), var(kPathStartLayer)); }

// The target of a path request from A4, then the search for one target with D2-D7/A0-A6 kept,
// and the return with its D0 and D1. Nine steps.
#define ENEMY_PATH_SEARCH(pc)                                                                   \
    VX_STEP(pc) { moveWEa(eaIndirect(A(4)), var(kPathTargetX)); }                              \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(4), kEntityY), var(kPathTargetY)); }                 \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(4), kEntitySizeClass), var(kPathTargetSize)); }      \
    VX_STEP((pc) + 6) { moveWEa(eaDisp16(A(4), kEntityLayer), var(kPathTargetLayer)); }         \
    VX_STEP((pc) + 8) { movemLPredec(searchSaveList(), sp()); }                                 \
    VX_STEP((pc) + 10) { moveq(1, D(0)); }                                                      \
    VX_STEP((pc) + 12) { VX_CALL(entry::kPathDirectionTowardsTargets); }                        \
    VX_STEP((pc) + 14) { movemLPostinc(sp(), searchSaveList()); }                               \
    VX_STEP((pc) + 16) { VX_RETURN; }
