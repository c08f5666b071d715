// Instruction sequences that the enemy behaviours write out again and again: starting an
// animation and filling the path request. Each expands to steps two bytes apart from `pc`.
#pragma once

#include <cstdint>

#include "game/behaviours/behaviours_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

// D2-D7/A0-A6: what the path requests keep around the search.
inline Sim68k::RegisterList searchSaveList() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(2), D(7)), makeRegisterRange(A(0), A(6))));
}

// A0/A4: a weapon set and the caller's A4, kept around the player test.
inline Sim68k::RegisterList setAndShooterSaveList() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(A(0)), makeSingleRegister(A(4))));
}
// A0-A1: a weapon set and its reload word, kept around the weapon.
inline Sim68k::RegisterList setSaveList() {
    using namespace Sim68k;
    return RegisterList(makeRegisterRange(A(0), A(1)));
}

}  // namespace game::behaviours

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

// rethinkTimer := aiThinkDelayTable[aiLevel], through A0, D1 and D2. Five steps.
#define ENEMY_RELOAD_RETHINK(pc)                                                                \
    VX_STEP(pc) { lea(var(kAiThinkDelayTable), A(0)); }                                        \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(1)); }                        \
    VX_STEP((pc) + 4) { moveq(0, D(2)); }                                                       \
    VX_STEP((pc) + 6) { moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), D(2)); }                  \
    VX_STEP((pc) + 8) { moveW(D(2).getWord(), eaDisp16(A(6), kEntityRethinkTimer)); }

// Start A6's route from its first byte: routePtr from the route table, routeStep 0, and the
// route bit set. Seven steps.
#define ENEMY_START_ROUTE(pc)                                                                   \
    VX_STEP(pc) { moveaL(var(kEnemyRouteTablePtr), A(0)); }                                    \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(6), kEntityRouteNumber), D(1)); }                    \
    VX_STEP((pc) + 4) { addW(D(1).getWord(), D(1)); }                                           \
    VX_STEP((pc) + 6) { addaWEa(eaIndexWord(A(0), 0, D(1).getLong()), A(0)); }                  \
    VX_STEP((pc) + 8) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityRoutePtr)); }               \
    VX_STEP((pc) + 10) { clrW(eaDisp16(A(6), kEntityRouteStep)); }                              \
    VX_STEP((pc) + 12) { bsetB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }

// D0 := the route's next byte, zero-extended. Four steps.
#define ENEMY_ROUTE_BYTE(pc)                                                                    \
    VX_STEP(pc) { moveaL(eaDisp16(A(6), kEntityRoutePtr), A(0)); }                             \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(6), kEntityRouteStep), D(1)); }                      \
    VX_STEP((pc) + 4) { moveq(0, D(0)); }                                                       \
    VX_STEP((pc) + 6) { moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }

// Leave the route for good: aiLevel 10, no route number, a decision due at once. Five steps.
#define ENEMY_LEAVE_ROUTE(pc)                                                                   \
    VX_STEP(pc) { moveWImm(10, eaDisp16(A(6), kEntityAiLevel)); }                              \
    VX_STEP((pc) + 2) { clrW(eaDisp16(A(6), kEntityRouteNumber)); }                             \
    VX_STEP((pc) + 4) { clrW(eaDisp16(A(6), kEntityRethinkTimer)); }                            \
    VX_STEP((pc) + 6) { bclrB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }              \
    VX_STEP((pc) + 8) { clrW(eaDisp16(A(6), kEntityRouteStep)); }

// Reload step: reloadTimer - 1; while that is 0 or more go on at `still`, else reload it from
// reloadPeriod and fall through. Three steps.
#define ENEMY_RELOAD_STEP(pc, still)                                                            \
    VX_STEP(pc) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }                              \
    VX_STEP((pc) + 2) { if (branchTaken(kPL)) VX_JUMP(still); }                                 \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(6), kEntityReloadPeriod), eaDisp16(A(6), kEntityReloadTimer)); }

// Reach test: the nearest active player (A4) within (aiRangeTable[aiLevel] + 1) x 16 pixels,
// else on at `beyond`; within reach D0.w := the direction code toward it. Ten steps.
#define ENEMY_REACH_TEST(pc, beyond)                                                            \
    VX_STEP(pc) { VX_CALL(entry::kFindNearestLivePlayer); }                                    \
    VX_STEP((pc) + 2) { lea(var(kAiRangeTable), A(0)); }                                        \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(1)); }                        \
    VX_STEP((pc) + 6) { moveq(0, D(0)); }                                                       \
    VX_STEP((pc) + 8) { moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }                  \
    VX_STEP((pc) + 10) { addqW(1, D(0)); }                                                      \
    VX_STEP((pc) + 12) { lslW(4, D(0)); }                                                       \
    VX_STEP((pc) + 14) { cmpW(D(0).getWord(), D(3)); }                                          \
    VX_STEP((pc) + 16) { if (branchTaken(kHI)) VX_JUMP(beyond); }                               \
    VX_STEP((pc) + 18) { VX_CALL(entry::kDirectionAndDistanceTo); }

// D0.w := the fixed direction of routeNumber (the octant of routeNumber - 1), or on at `aim`
// when routeNumber is 0. Four steps.
#define ENEMY_FIXED_DIRECTION(pc, aim)                                                          \
    VX_STEP(pc) { moveWEa(eaDisp16(A(6), kEntityRouteNumber), D(0)); }                         \
    VX_STEP((pc) + 2) { if (branchTaken(kEQ)) VX_JUMP(aim); }                                   \
    VX_STEP((pc) + 4) { subqW(1, D(0)); }                                                       \
    VX_STEP((pc) + 6) { VX_CALL(entry::kOctantToDirection); }

// Free all explosion particles: x = y = -1, frameOffset 0. Through A3 and D5; four steps.
#define BOSS_FREE_PARTICLES(pc)                                                                 \
    VX_STEP(pc) { lea(var(kExplosionParticles), A(3)); }                                       \
    VX_STEP((pc) + 2) { moveWImm(kParticleCount - 1, D(5)); }                                   \
    VX_STEP((pc) + 4) { moveLImm(0xFFFFFFFF, eaPostIncL(A(3))); }                               \
    VX_STEP((pc) + 6) { clrW(eaPostIncW(A(3))); }                                               \
    VX_STEP((pc) + 8) { if (dbcc(kF, D(5))) VX_JUMP((pc) + 4); }

// Draw every particle in use with its next frame of `table` through `drawer` and the graphics of
// the sprite slot `graphics`; a particle whose sequence has ended is freed instead. Through A0,
// A2, A3, D0, D1 and D5-D7; nineteen steps.
#define BOSS_DRAW_PARTICLES(pc, table, drawer, graphics)                                        \
    VX_STEP(pc) { lea(var(kExplosionParticles), A(3)); }                                       \
    VX_STEP((pc) + 2) { moveWImm(kParticleCount - 1, D(5)); }                                   \
    VX_STEP((pc) + 4) { tstW(eaIndirect(A(3))); }                                               \
    VX_STEP((pc) + 6) { if (branchTaken(kMI)) VX_JUMP((pc) + 34); }                             \
    VX_STEP((pc) + 8) { moveWEa(eaDisp16(A(3), kParticleFrameOffset), D(1)); }                  \
    VX_STEP((pc) + 10) { lea(eaAbsLong(table), A(0)); }                                         \
    VX_STEP((pc) + 12) { moveWEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }                 \
    VX_STEP((pc) + 14) { if (branchTaken(kPL)) VX_JUMP((pc) + 20); }                            \
    VX_STEP((pc) + 16) { moveLImm(0xFFFFFFFF, eaIndirect(A(3))); }                              \
    VX_STEP((pc) + 18) { VX_JUMP((pc) + 34); }                                                  \
    VX_STEP((pc) + 20) { addqW(2, eaDisp16(A(3), kParticleFrameOffset)); }                      \
    VX_STEP((pc) + 22) { moveaL(var(graphics), A(2)); }                                         \
    VX_STEP((pc) + 24) { moveBImm(0xFF, var(kBobFillRequest)); }                                \
    VX_STEP((pc) + 26) { moveBImm(kExplosionColour, var(kBobFillColour)); }                     \
    VX_STEP((pc) + 28) { moveWEa(eaIndirect(A(3)), D(6)); }                                     \
    VX_STEP((pc) + 30) { moveWEa(eaDisp16(A(3), kParticleY), D(7)); }                           \
    VX_STEP((pc) + 32) { VX_CALL(drawer); }                                                     \
    VX_STEP((pc) + 34) { addaWImm(kParticleSize, A(3)); }                                       \
    VX_STEP((pc) + 36) { if (dbcc(kF, D(5))) VX_JUMP((pc) + 4); }

// Start one particle of `table` at a random place of the 64 x 64 square at explosionBase: the
// first free one, if any (the first random byte is drawn either way). Through D0, D7, A0 and A6;
// twenty-one steps.
#define BOSS_SPAWN_PARTICLE(pc, table)                                                          \
    VX_STEP(pc) { VX_CALL(entry::kRandomByte); }                                               \
    VX_STEP((pc) + 2) { moveW(D(0).getWord(), D(7)); }                                          \
    VX_STEP((pc) + 4) { lea(var(kExplosionParticles), A(0)); }                                  \
    VX_STEP((pc) + 6) { lea(var(kExplosionParticles + kParticleSize * kParticleCount), A(6)); } \
    VX_STEP((pc) + 8) { cmpLImm(0xFFFFFFFF, eaIndirect(A(0))); }                                \
    VX_STEP((pc) + 10) { if (branchTaken(kEQ)) VX_JUMP((pc) + 20); }                            \
    VX_STEP((pc) + 12) { addaWImm(kParticleSize, A(0)); }                                       \
    VX_STEP((pc) + 14) { cmpaLImm(A(6).getLong(), A(0)); }                                      \
    VX_STEP((pc) + 16) { if (branchTaken(kCS)) VX_JUMP((pc) + 8); }                             \
    VX_STEP((pc) + 18) { VX_RETURN; }                                                           \
    VX_STEP((pc) + 20) { andWImm(0x3F, D(7)); }                                                 \
    VX_STEP((pc) + 22) { addWEa(var(kExplosionBaseX), D(7)); }                                  \
    VX_STEP((pc) + 24) { moveW(D(7).getWord(), eaIndirect(A(0))); }                             \
    VX_STEP((pc) + 26) { VX_CALL(entry::kRandomByte); }                                         \
    VX_STEP((pc) + 28) { andWImm(0x3F, D(0)); }                                                 \
    VX_STEP((pc) + 30) { addWEa(var(kExplosionBaseY), D(0)); }                                  \
    VX_STEP((pc) + 32) { moveW(D(0).getWord(), eaDisp16(A(0), kParticleY)); }                   \
    VX_STEP((pc) + 34) { andWImm(6, D(0)); }                                                    \
    VX_STEP((pc) + 36) { lea(eaAbsLong(table), A(6)); }                                         \
    VX_STEP((pc) + 38) {                                                                        \
        moveWEa(eaIndexWord(A(6), 0, D(0).getLong()), eaDisp16(A(0), kParticleFrameOffset));   \
    }                                                                                           \
    VX_STEP((pc) + 40) { VX_RETURN; }

// explosionBase := the boss in A0 less `margin` on each axis, in draw-buffer x and view y.
// Through D0 and D1; eleven steps.
#define BOSS_EXPLOSION_BASE(pc, margin)                                                         \
    VX_STEP(pc) { moveWEa(eaIndirect(A(0)), D(0)); }                                           \
    VX_STEP((pc) + 2) { subWImm(margin, D(0)); }                                                \
    VX_STEP((pc) + 4) { moveWEa(var(kCameraX), D(1)); }                                         \
    VX_STEP((pc) + 6) { subW(D(1).getWord(), D(0)); }                                           \
    VX_STEP((pc) + 8) { andWImm(0x0F, D(1)); }                                                  \
    VX_STEP((pc) + 10) { addW(D(1).getWord(), D(0)); }                                          \
    VX_STEP((pc) + 12) { moveW(D(0).getWord(), var(kExplosionBaseX)); }                         \
    VX_STEP((pc) + 14) { moveWEa(eaDisp16(A(0), kEntityY), D(0)); }                             \
    VX_STEP((pc) + 16) { subWImm(margin, D(0)); }                                               \
    VX_STEP((pc) + 18) { subWEa(var(kCameraY), D(0)); }                                         \
    VX_STEP((pc) + 20) { moveW(D(0).getWord(), var(kExplosionBaseY)); }
