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

// D0.W := 2p for the player p of bit 0 of the `rec` record's side. Steps pc to pc + 6.
#define UPDATE_PLAYER_INDEX(pc, rec)                                                    \
    VX_STEP(pc) { moveq(0, D(0)); }                                                     \
    VX_STEP((pc) + 2) { moveBEa(eaDisp16(rec, kEntitySide), D(0)); }                    \
    VX_STEP((pc) + 4) { andWImm(1, D(0)); }                                             \
    VX_STEP((pc) + 6) { addW(D(0).getWord(), D(0)); }

// The group trigger of the record in `rec`, when it has one: cleared, and with the registers of
// `saved` kept around them, the group's map trigger fired and its members killed. Steps pc to
// pc + 18; on at pc + 20.
#define UPDATE_GROUP_TRIGGER(pc, rec, saved)                                            \
    VX_STEP(pc) { moveq(0, D(0)); }                                                     \
    VX_STEP((pc) + 2) { moveBEa(eaDisp16(rec, kEntityGroupTrigger), D(0)); }            \
    VX_STEP((pc) + 4) { if (branchTaken(kEQ)) VX_JUMP((pc) + 20); }                     \
    VX_STEP((pc) + 6) { clrB(eaDisp16(rec, kEntityGroupTrigger)); }                     \
    VX_STEP((pc) + 8) { movemLPredec(saved, activeStackPointer()); }                    \
    VX_STEP((pc) + 10) { moveW(D(0).getWord(), pushW()); }                              \
    VX_STEP((pc) + 12) { VX_CALL(entry::kFireMapTrigger); }                             \
    VX_STEP((pc) + 14) { moveWEa(popW(), D(0)); }                                       \
    VX_STEP((pc) + 16) { VX_CALL(entry::kKillGroupMembers); }                           \
    VX_STEP((pc) + 18) { movemLPostinc(activeStackPointer(), saved); }

// A kill by the player of `killer`'s side: its kill tally and the level's kills rise by one, and
// the score word of the victim's side & 31 is added to its score, which asks for a redraw. The
// score table's address goes through `table`. Steps pc to pc + 30.
#define UPDATE_KILL_SCORE(pc, killer, victim, table)                                               \
    UPDATE_PLAYER_INDEX(pc, killer)                                                                \
    VX_STEP((pc) + 8) { addqW(1, eaIndexWord(A(5), kKilledTally, D(0).getLong())); }               \
    VX_STEP((pc) + 10) { addqW(1, var(kLevelKills)); }                                             \
    VX_STEP((pc) + 12) { moveaL(var(kKillScoreTablePtr), table); }                                 \
    VX_STEP((pc) + 14) { moveq(0, D(1)); }                                                         \
    VX_STEP((pc) + 16) { moveBEa(eaDisp16(victim, kEntitySide), D(1)); }                           \
    VX_STEP((pc) + 18) { andWImm(31, D(1)); }                                                      \
    VX_STEP((pc) + 20) { addW(D(1).getWord(), D(1)); }                                             \
    VX_STEP((pc) + 22) { moveWEa(eaIndexWord(table, 0, D(1).getLong()), D(1)); }                  \
    VX_STEP((pc) + 24) { extL(D(1)); }                                                             \
    VX_STEP((pc) + 26) { addW(D(0).getWord(), D(0)); }                                             \
    VX_STEP((pc) + 28) { addL(D(1).getLong(), eaIndexWord(A(5), kPlayerScore, D(0).getLong())); } \
    VX_STEP((pc) + 30) { bsetB(7, eaIndexWord(A(5), kPlayerScore, D(0).getLong())); }

// The HitBox at (A0)+ of the record in A6 from the box-table entry at A3 (dx1, dx2, dy1, dy2),
// all but the layer word. Steps pc to pc + 24.
#define UPDATE_WRITE_BOX(pc)                                                                        \
    VX_STEP(pc) { moveL(A(6).getLong(), eaPostIncL(A(0))); }                                         \
    VX_STEP((pc) + 2) { moveWEa(eaDisp16(A(6), kEntityX), D(1)); }                                   \
    VX_STEP((pc) + 4) { moveWEa(eaDisp16(A(6), kEntityY), D(2)); }                                   \
    VX_STEP((pc) + 6) { moveW(D(1).getWord(), D(3)); }                                               \
    VX_STEP((pc) + 8) { addWEa(eaIndirect(A(3)), D(3)); }                                            \
    VX_STEP((pc) + 10) { moveW(D(3).getWord(), eaPostIncW(A(0))); }                                  \
    VX_STEP((pc) + 12) { moveW(D(2).getWord(), D(4)); }                                              \
    VX_STEP((pc) + 14) { addWEa(eaDisp16(A(3), 4), D(4)); }                                          \
    VX_STEP((pc) + 16) { moveW(D(4).getWord(), eaPostIncW(A(0))); }                                  \
    VX_STEP((pc) + 18) { addWEa(eaDisp16(A(3), 2), D(1)); }                                          \
    VX_STEP((pc) + 20) { moveW(D(1).getWord(), eaPostIncW(A(0))); }                                  \
    VX_STEP((pc) + 22) { addWEa(eaDisp16(A(3), 6), D(2)); }                                          \
    VX_STEP((pc) + 24) { moveW(D(2).getWord(), eaPostIncW(A(0))); }
