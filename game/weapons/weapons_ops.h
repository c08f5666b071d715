// Step runs that several weapon routines perform alike, each at its own addresses: `pc` is the
// first step's address and the run takes the odd addresses behind it as the comment says.
#pragma once

#include <cstdint>

#include "game/routine_ops.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

// Fire and shots
namespace game::weapons {

// D0-D4/D7: the contract values and the loop counter of the fire routines that fire by 8-way
// index.
inline Sim68k::RegisterList contractAndCounter() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(4)), makeSingleRegister(D(7))));
}

// D0-D1/A0.
inline Sim68k::RegisterList d0D1AndA0() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(A(0))));
}

}  // namespace game::weapons

// D7 := A6's weaponPower, capped at `cap` (unsigned) and the cap written back into A6. Steps at
// pc, pc + 3 to pc + 9; `next` is the step behind it.
#define WEAPONS_CAP_POWER(pc, cap, next)                                                    \
    VX_STEP(pc) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(7)); }                      \
    VX_STEP((pc) + 3) { cmpWImm((cap), D(7)); }                                             \
    VX_STEP((pc) + 5) { if (branchTaken(kLS)) VX_JUMP(next); }                              \
    VX_STEP((pc) + 7) { moveq((cap), D(7)); }                                               \
    VX_STEP((pc) + 9) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityWeaponPower)); }

// Moves the owner A6 by the vector that `vector` gives for `length` along its facing, with the
// registers `kept` saved around the vector call. Steps at pc to pc + 12.
#define WEAPONS_MOVE_OWNER(pc, vector, length, kept)                                \
    VX_STEP(pc) { movemLPredec((kept), sp()); }                                     \
    VX_STEP((pc) + 2) { moveq((length), D(0)); }                                    \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }             \
    VX_STEP((pc) + 6) { VX_CALL(vector); }                                          \
    VX_STEP((pc) + 8) { addW(D(0).getWord(), eaDisp16(A(6), kEntityX)); }           \
    VX_STEP((pc) + 10) { addW(D(1).getWord(), eaDisp16(A(6), kEntityY)); }          \
    VX_STEP((pc) + 12) { movemLPostinc(sp(), (kept)); }

// A new record A4 stands exactly on its owner A6 (x, y and the previous ones, through D0 and D1)
// on the owner's layer, with no behaviour routine, the script `script`, the sprite of the slot
// at A5 + `slot` (through A1) and the new-object state. Steps at pc to pc + 28.
#define WEAPONS_PLACE_AT_OWNER(pc, script, slot)                                                 \
    VX_STEP(pc) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }                                     \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }                               \
    VX_STEP((pc) + 4) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }                       \
    VX_STEP((pc) + 6) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityPrevX)); }                   \
    VX_STEP((pc) + 8) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }                       \
    VX_STEP((pc) + 10) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityPrevY)); }                  \
    VX_STEP((pc) + 12) { clrL(eaDisp16(A(4), kEntityBehaviourPtr)); }                            \
    VX_STEP((pc) + 14) { moveLImm((script), eaDisp16(A(4), kEntityScriptPtr)); }                 \
    VX_STEP((pc) + 16) { moveBImm(kNewShotState, eaDisp16(A(4), kEntityStateFlags)); }           \
    VX_STEP((pc) + 18) { clrB(eaDisp16(A(4), kEntityContactBits)); }                             \
    VX_STEP((pc) + 20) { lea(var(slot), A(1)); }                                                 \
    VX_STEP((pc) + 22) { moveLEa(eaIndirect(A(1)), eaDisp16(A(4), kEntityGraphicsPtr)); }        \
    VX_STEP((pc) + 24) { moveWEa(eaDisp16(A(1), 4), eaDisp16(A(4), kEntitySizeClass)); }         \
    VX_STEP((pc) + 26) { moveWEa(eaDisp16(A(6), kEntityLayer), eaDisp16(A(4), kEntityLayer)); }  \
    VX_STEP((pc) + 28) { moveBEa(eaDisp16(A(6), kEntityType), eaDisp16(A(4), kEntityType)); }

// The head of one shot of a burst by 8-way index D7: the contract and the counter saved as words,
// A6 turned to the index's direction, the speed (saved D0) taken at two thirds, and a shot of
// the slot at A5 + `slot` spawned. Steps at pc to pc + 16; a branch on N follows.
#define WEAPONS_AIM_AND_SPAWN(pc, slot)                                                 \
    VX_STEP(pc) { movemWPredec(contractAndCounter(), sp()); }                           \
    VX_STEP((pc) + 2) { moveW(D(7).getWord(), D(0)); }                                  \
    VX_STEP((pc) + 4) { VX_CALL(entry::kOctantToDirection); }                           \
    VX_STEP((pc) + 6) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }        \
    VX_STEP((pc) + 8) { moveWEa(eaIndirect(sp()), D(0)); }                              \
    VX_STEP((pc) + 10) { lea(var(slot), A(1)); }                                        \
    VX_STEP((pc) + 12) { moveaLImm(0, A(2)); }                                          \
    VX_STEP((pc) + 14) { VX_CALL(entry::kTwoThirds); }                                  \
    VX_STEP((pc) + 16) { VX_CALL(entry::kSpawnShot); }

// At a routine's entry pc: A1 := the slot at A5 + `slot`, A2 := `script`, D0 := two thirds of
// D0, then a shot is spawned. Steps at pc, pc + 3 to pc + 7; a branch on N follows.
#define WEAPONS_SPAWN_SLOWED(pc, slot, script)                                          \
    VX_STEP(pc) { lea(var(slot), A(1)); }                                               \
    VX_STEP((pc) + 3) { moveaLImm((script), A(2)); }                                    \
    VX_STEP((pc) + 5) { VX_CALL(entry::kTwoThirds); }                                   \
    VX_STEP((pc) + 7) { VX_CALL(entry::kSpawnShot); }
