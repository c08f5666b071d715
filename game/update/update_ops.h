// Instruction sequences the entity-update routines write out in several places: the set-animation
// sequence and the call of a host service through the service base.
#pragma once

#include "game/routine_ops.h"
#include "game/update/update_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

// Animation D0.W on the record in `rec`: A0, D1 and D0 come back as they were; a record without
// an animation table keeps its script. Steps pc to pc + 28.
#define UPDATE_SET_ANIMATION(pc, rec)                                                                   \
    VX_STEP(pc) { moveL(A(0).getLong(), pushL()); }                                                     \
    VX_STEP((pc) + 2) { moveL(D(1).getLong(), pushL()); }                                               \
    VX_STEP((pc) + 4) { moveW(D(0).getWord(), pushW()); }                                               \
    VX_STEP((pc) + 6) { tstL(eaDisp16(rec, kEntityAnimTablePtr)); }                                     \
    VX_STEP((pc) + 8) { if (branchTaken(kEQ)) VX_JUMP((pc) + 24); }                                     \
    VX_STEP((pc) + 10) { moveWEa(eaDisp16(rec, kEntityAnimIndex), eaDisp16(rec, kEntityPrevAnimIndex)); } \
    VX_STEP((pc) + 12) { moveW(D(0).getWord(), eaDisp16(rec, kEntityAnimIndex)); }                      \
    VX_STEP((pc) + 14) { moveaL(eaDisp16(rec, kEntityAnimTablePtr), A(0)); }                           \
    VX_STEP((pc) + 16) { moveW(D(0).getWord(), D(1)); }                                                 \
    VX_STEP((pc) + 18) { addW(D(1).getWord(), D(1)); }                                                  \
    VX_STEP((pc) + 20) { addaWEa(eaIndexWord(A(0), 0, D(1).getLong()), A(0)); }                        \
    VX_STEP((pc) + 22) { moveL(A(0).getLong(), eaDisp16(rec, kEntityScriptPtr)); }                      \
    VX_STEP((pc) + 24) { moveWEa(popW(), D(0)); }                                                       \
    VX_STEP((pc) + 26) { moveLEa(popL(), D(1)); }                                                       \
    VX_STEP((pc) + 28) { moveaL(popL(), A(0)); }

// Host service at `displacement` from the service base, the base in `base` (saved around the
// call with MOVEM). Steps pc to pc + 6.
#define UPDATE_SERVICE(pc, base, displacement)                                          \
    VX_STEP(pc) { movemLPredec(only(base), activeStackPointer()); }                     \
    VX_STEP((pc) + 2) { moveaL(eaAbsLong(kServiceBase3), base); }                       \
    VX_STEP((pc) + 4) { jsrEa(eaDisp16(base, displacement)); }                          \
    VX_STEP((pc) + 6) { movemLPostinc(activeStackPointer(), only(base)); }
