// Step sequences the player routines write out in several places.
#pragma once

#include "game/players/players_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::players {

// D1 and A0 (MOVEM.L, A0 pushed first).
inline Sim68k::RegisterList d1a0() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(1)), makeSingleRegister(A(0))));
}

}  // namespace game::players

// Starts animation D0.w on A6 when it has an animation table: the script restarts from the
// table's offset for that animation even when it is the current one. A0, D1 and D0.w come back.
// Twelve steps at pc, pc + 2, ... pc + 22.
#define PLAYERS_SET_ANIMATION(pc)                                                              \
    VX_STEP(pc) { movemLPredec(d1a0(), sp()); }                                                \
    VX_STEP((pc) + 2) { moveW(D(0).getWord(), pushW()); }                                      \
    VX_STEP((pc) + 4) { moveLEa(eaDisp16(A(6), kEntityAnimTablePtr), D(1)); }                  \
    VX_STEP((pc) + 6) { if (branchTaken(kEQ)) VX_JUMP((pc) + 20); }                            \
    VX_STEP((pc) + 8) {                                                                        \
        moveWEa(eaDisp16(A(6), kEntityAnimIndex), eaDisp16(A(6), kEntityPrevAnimIndex));      \
    }                                                                                          \
    VX_STEP((pc) + 10) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityAnimIndex)); }            \
    VX_STEP((pc) + 12) { moveaL(D(1), A(0)); }                                                 \
    VX_STEP((pc) + 14) { addW(D(0).getWord(), D(0)); }                                         \
    VX_STEP((pc) + 16) { addaWEa(eaIndexWord(A(0), 0, D(0).getLong()), A(0)); }                \
    VX_STEP((pc) + 18) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }            \
    VX_STEP((pc) + 20) { moveWEa(popW(), D(0)); }                                              \
    VX_STEP((pc) + 22) { movemLPostinc(sp(), d1a0()); }

// The path request's start is the record in A6.
#define PLAYERS_PATH_START_STEPS(pc)                                                          \
    VX_STEP(pc) { moveWEa(eaDisp16(A(6), kEntityX), var(kPathStartX)); }                      \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(6), kEntityY), var(kPathStartY)); }                \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(6), kEntitySizeClass), var(kPathStartSize)); }     \
    VX_STEP((pc) + 6) { moveWEa(eaDisp16(A(6), kEntityLayer), var(kPathStartLayer)); }

// The record in A6 moved by the vector of `pixels` along its facing, then the walkable test with
// A4: Z set when it would stand on walkable ground there.
#define PLAYERS_MOVE_AHEAD_STEPS(pc, pixels, vectorRoutine)                                   \
    VX_STEP(pc) { moveq(pixels, D(0)); }                                                       \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }                       \
    VX_STEP((pc) + 4) { VX_CALL(vectorRoutine); }                                              \
    VX_STEP((pc) + 6) { addW(D(0).getWord(), eaDisp16(A(6), kEntityX)); }                      \
    VX_STEP((pc) + 8) { addW(D(1).getWord(), eaDisp16(A(6), kEntityY)); }                      \
    VX_STEP((pc) + 10) { VX_CALL(entry::kIsWalkableAhead); }                                   \
    VX_STEP((pc) + 12) { tstW(D(0)); }

// A6's x and y back from the two words on the stack (y on top), leaving them there.
#define PLAYERS_PUT_BACK_STEPS(pc)                                                            \
    VX_STEP(pc) { moveWEa(eaDisp16(sp(), 2), eaDisp16(A(6), kEntityX)); }                     \
    VX_STEP((pc) + 2) { moveWEa(eaIndirect(sp()), eaDisp16(A(6), kEntityY)); }

// A host service call: A3 is saved with MOVEM (the condition codes survive) and loaded from the
// service table's base entry. Four steps at pc, pc + 2, pc + 4, pc + 6.
#define PLAYERS_HOST_SERVICE(pc, displacement)                                                \
    VX_STEP(pc) { movemLPredec(only(A(3)), sp()); }                                            \
    VX_STEP((pc) + 2) { moveaL(eaAbsLong(kServiceBase3), A(3)); }                              \
    VX_STEP((pc) + 4) { jsrEa(eaDisp16(A(3), displacement)); }                                 \
    VX_STEP((pc) + 6) { movemLPostinc(sp(), only(A(3))); }
