// How the computer partner finds enemies: the nearest live one on its level, and a target on one
// of the straight rays it casts over the navigation work grid (fire now) or one that can see a
// ray's cell (walk into line); and the partner's return beside player 1 at an effect's place.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/players/players.h"
#include "game/players/players_ops.h"
#include "game/players/players_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::players {

using namespace Sim68k;

namespace {

// D3-D7/A0-A4/A6.
RegisterList shootTargetSaveList() {
    return RegisterList(makeRegisterPair(
        makeRegisterRange(D(3), D(7)),
        makeRegisterPair(makeRegisterRange(A(0), A(4)), makeSingleRegister(A(6)))));
}

}  // namespace

// The nearest live enemy-pool record on the partner's level, by Chebyshev distance between the
// positions; a later record wins a tie. D0 = -1 and A3 = 0 when there is none.
void findNearestEnemyForPartner(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x94D1E) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x94D21) { moveq(0, D(2)); }
    VX_STEP(0x94D23) { moveq(0, D(3)); }
    VX_STEP(0x94D25) { subaLEa(A(3), A(3)); }
    VX_STEP(0x94D27) { moveq(-1, D(4)); }
    VX_STEP(0x94D29) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x94D2B) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x94D2D) { lea(var(kEntityTable), A(4)); }
    VX_STEP(0x94D2F) { moveq(kEnemyPoolSize - 1, D(5)); }
    VX_STEP(0x94D31) { tstB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x94D33) { if (branchTaken(kPL)) VX_JUMP(0x94D63); }
    VX_STEP(0x94D35) { moveBEa(eaDisp16(A(4), kEntityClass), D(0)); }
    VX_STEP(0x94D37) { cmpBImm(kPickupClass, D(0)); }
    VX_STEP(0x94D39) { if (branchTaken(kEQ)) VX_JUMP(0x94D63); }
    VX_STEP(0x94D3B) { tstB(D(0)); }
    VX_STEP(0x94D3D) { if (branchTaken(kEQ)) VX_JUMP(0x94D63); }
    VX_STEP(0x94D3F) { cmpBImm(kType29, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x94D41) { if (branchTaken(kEQ)) VX_JUMP(0x94D63); }
    VX_STEP(0x94D43) { cmpBImm(kActivationTargetClass, D(0)); }
    VX_STEP(0x94D45) { if (branchTaken(kNE)) VX_JUMP(0x94D4B); }
    VX_STEP(0x94D47) { btstB(kDyingBit, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x94D49) { if (branchTaken(kNE)) VX_JUMP(0x94D63); }
    VX_STEP(0x94D4B) { moveWEa(eaDisp16(A(4), kEntityLayer), D(0)); }
    VX_STEP(0x94D4D) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x94D4F) { if (branchTaken(kNE)) VX_JUMP(0x94D63); }
    VX_STEP(0x94D51) { moveWEa(eaDisp16(A(4), kEntityX), D(0)); }
    VX_STEP(0x94D53) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }
    VX_STEP(0x94D55) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x94D57) { cmpW(D(4).getWord(), D(0)); }
    VX_STEP(0x94D59) { if (branchTaken(kHI)) VX_JUMP(0x94D63); }
    VX_STEP(0x94D5B) { moveW(D(0).getWord(), D(4)); }
    VX_STEP(0x94D5D) { moveaL(A(4), A(3)); }
    VX_STEP(0x94D5F) { moveWEa(eaDisp16(A(4), kEntityX), D(2)); }
    VX_STEP(0x94D61) { moveWEa(eaDisp16(A(4), kEntityY), D(3)); }
    VX_STEP(0x94D63) { lea(eaDisp16(A(4), kEntityRecordSize), A(4)); }
    VX_STEP(0x94D65) { if (dbcc(kF, D(5))) VX_JUMP(0x94D31); }
    VX_STEP(0x94D67) { tstW(D(4)); }
    VX_STEP(0x94D69) { if (branchTaken(kPL)) VX_JUMP(0x94D71); }
    VX_STEP(0x94D6B) { moveq(-1, D(0)); }
    VX_STEP(0x94D6D) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(0x94D6F) { VX_JUMP(0x94D75); }
    VX_STEP(0x94D71) { moveaL(A(3), A(4)); }
    VX_STEP(0x94D73) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x94D75) { moveaL(popL(), A(4)); }
    VX_STEP(0x94D77) { VX_RETURN; }
    VX_END;
}

// The skip tests of the target scans, shared by both: A6 is the scanned record, A4 the partner.
// Which records are checked for the dying bit is the one thing that differs: `dyingTest` leaves
// condition `notDying` for the others. Ends with A1 = the record's cell.
#define PLAYERS_TARGET_TESTS(pc, next, dyingTest, notDying)                                             \
    VX_STEP(pc) { moveBEa(eaDisp16(A(6), kEntityStateFlags), D(0)); }                         \
    VX_STEP((pc) + 2) { if (branchTaken(kPL)) VX_JUMP(next); }                                \
    VX_STEP((pc) + 4) { btstL(kDrawnBit, D(0)); }                                              \
    VX_STEP((pc) + 6) { if (branchTaken(kEQ)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 8) { moveBEa(eaDisp16(A(6), kEntityClass), D(0)); }                        \
    VX_STEP((pc) + 10) { cmpBImm(kPickupClass, D(0)); }                                       \
    VX_STEP((pc) + 12) { if (branchTaken(kEQ)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 14) { tstB(D(0)); }                                                         \
    VX_STEP((pc) + 16) { if (branchTaken(kEQ)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 18) { moveBEa(eaDisp16(A(6), kEntityType), D(1)); }                        \
    VX_STEP((pc) + 20) { cmpBImm(kUntargetedType28, D(1)); }                                      \
    VX_STEP((pc) + 22) { if (branchTaken(kEQ)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 24) { cmpBImm(kUntargetedType38, D(1)); }                                     \
    VX_STEP((pc) + 26) { if (branchTaken(kEQ)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 28) { cmpBImm(kUntargetedType40, D(1)); }                                     \
    VX_STEP((pc) + 30) { if (branchTaken(kEQ)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 32) { cmpBImm(kType29, D(1)); }                                   \
    VX_STEP((pc) + 34) { if (branchTaken(kNE)) VX_JUMP((pc) + 44); }                          \
    VX_STEP((pc) + 36) { tstW(eaDisp16(A(6), kEntityAiLevel)); }                              \
    VX_STEP((pc) + 38) { if (branchTaken(kEQ)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 40) { tstB(eaDisp16(A(6), kEntityWeaponKind)); }                           \
    VX_STEP((pc) + 42) { if (branchTaken(kEQ)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 44) { dyingTest; }                                                          \
    VX_STEP((pc) + 46) { if (branchTaken(notDying)) VX_JUMP((pc) + 52); }                          \
    VX_STEP((pc) + 48) { btstB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }               \
    VX_STEP((pc) + 50) { if (branchTaken(kNE)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 52) { moveWEa(eaDisp16(A(6), kEntityLayer), D(1)); }                       \
    VX_STEP((pc) + 54) { cmpWEa(eaDisp16(A(4), kEntityLayer), D(1)); }                        \
    VX_STEP((pc) + 56) { if (branchTaken(kNE)) VX_JUMP(next); }                               \
    VX_STEP((pc) + 58) { VX_CALL(entry::kNavCellOfEntity); }

// Rays from the partner's cell over the work grid mark each cell with their octant and half the
// steps taken; an enemy standing on a mark (or just below or above one) is a target to fire at
// now, the nearest by marks winning; failing that, an enemy that sees a mark along one of the
// sight rays is one to walk into line with. Fire only within player 1's shot range.
void partnerChooseShootTarget(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x94DB4) { movemLPredec(shootTargetSaveList(), sp()); }
    VX_STEP(0x94DB7) { VX_CALL(entry::kNavGridOriginFromCamera); }
    VX_STEP(0x94DB9) { moveWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x94DBB) { moveW(D(0).getWord(), var(kPathLayer)); }
    VX_STEP(0x94DBD) { VX_CALL(entry::kBuildNavGrid); }
    // The cell of the record in A4 and its four neighbours are closed to the rays.
    VX_STEP(0x94DBF) { exg(A(4), A(6)); }
    VX_STEP(0x94DC1) { VX_CALL(entry::kNavCellOfEntity); }
    VX_STEP(0x94DC3) { exg(A(4), A(6)); }
    VX_STEP(0x94DC5) { moveBImm(kBlockedCell, eaIndirect(A(1))); }
    VX_STEP(0x94DC7) { moveBImm(kBlockedCell, eaDisp16(A(1), -kNavColumns)); }
    VX_STEP(0x94DC9) { moveBImm(kBlockedCell, eaDisp16(A(1), kNavColumns)); }
    VX_STEP(0x94DCB) { moveBImm(kBlockedCell, eaDisp16(A(1), -1)); }
    VX_STEP(0x94DCD) { moveBImm(kBlockedCell, eaDisp16(A(1), 1)); }
    // The frame: rows 1 and 2, two columns on each side of rows 3 to 15, then rows 16 and 17
    // from column 1 on and the first cell of row 18.
    VX_STEP(0x94DCF) { lea(var(kScratchArea + kNavColumns), A(0)); }
    VX_STEP(0x94DD1) { moveq(2 * kNavColumns - 1, D(0)); }
    VX_STEP(0x94DD3) { moveBImm(kFrameCell, eaPostIncB(A(0))); }
    VX_STEP(0x94DD5) { if (dbcc(kF, D(0))) VX_JUMP(0x94DD3); }
    VX_STEP(0x94DD7) { moveq(kFramedRows - 1, D(0)); }
    VX_STEP(0x94DD9) { moveBImm(kFrameCell, eaDisp16(A(0), 1)); }
    VX_STEP(0x94DDB) { moveBImm(kFrameCell, eaDisp16(A(0), 2)); }
    VX_STEP(0x94DDD) { moveBImm(kFrameCell, eaDisp16(A(0), kNavColumns - 3)); }
    VX_STEP(0x94DDF) { moveBImm(kFrameCell, eaDisp16(A(0), kNavColumns - 2)); }
    VX_STEP(0x94DE1) { lea(eaDisp16(A(0), kNavColumns), A(0)); }
    VX_STEP(0x94DE3) { if (dbcc(kF, D(0))) VX_JUMP(0x94DD9); }
    VX_STEP(0x94DE5) { addqL(1, A(0)); }
    VX_STEP(0x94DE7) { moveq(2 * kNavColumns - 1, D(0)); }
    VX_STEP(0x94DE9) { moveBImm(kFrameCell, eaPostIncB(A(0))); }
    VX_STEP(0x94DEB) { if (dbcc(kF, D(0))) VX_JUMP(0x94DE9); }
    // The partner's own cell starts every ray.
    VX_STEP(0x94DED) { VX_CALL(entry::kNavCellOfEntity); }
    VX_STEP(0x94DEF) { moveL(A(1).getLong(), var(kPathStartCell)); }
    VX_STEP(0x94DF1) { clrB(eaIndirect(A(1))); }
    VX_STEP(0x94DF3) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(0)); }
    VX_STEP(0x94DF5) { moveBEa(eaIndexWord(A(5), kAiRangeTable, D(0).getLong()), D(0)); }
    VX_STEP(0x94DF7) { moveW(D(0).getWord(), var(kPathRange)); }
    VX_STEP(0x94DF9) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x94DFB) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x94DFD) { moveW(D(0).getWord(), var(kSteerFacingOctant)); }
    VX_STEP(0x94DFF) { lslW(2, D(0)); }
    VX_STEP(0x94E01) { lea(eaAbsLong(kRayOffsetLists), A(0)); }
    VX_STEP(0x94E03) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(0)); }
    // One ray: (octant, step) until a negative octant.
    VX_STEP(0x94E05) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x94E07) { if (branchTaken(kMI)) VX_JUMP(0x94E25); }
    VX_STEP(0x94E09) { moveWEa(eaPostIncW(A(0)), D(1)); }
    VX_STEP(0x94E0B) { moveaL(var(kPathStartCell), A(1)); }
    VX_STEP(0x94E0D) { lslW(5, D(0)); }
    VX_STEP(0x94E0F) { moveWEa(var(kPathRange), D(4)); }
    VX_STEP(0x94E11) { tstB(eaIndirect(A(1))); }
    VX_STEP(0x94E13) { if (branchTaken(kMI)) VX_JUMP(0x94E05); }
    VX_STEP(0x94E15) { subqW(1, D(4)); }
    VX_STEP(0x94E17) { if (branchTaken(kEQ)) VX_JUMP(0x94E05); }
    VX_STEP(0x94E19) { moveW(D(0).getWord(), D(5)); }
    VX_STEP(0x94E1B) { lsrB(1, D(5)); }
    VX_STEP(0x94E1D) { moveB(D(5).getLong(), eaIndirect(A(1))); }
    VX_STEP(0x94E1F) { addqW(1, D(0)); }
    VX_STEP(0x94E21) { addaWImm(D(1).getWord(), A(1)); }
    VX_STEP(0x94E23) { VX_JUMP(0x94E11); }
    // First scan: an enemy on a mark (its cell, else the one below, else the one above).
    VX_STEP(0x94E25) { moveq(kNoTargetDistance, D(4)); }
    VX_STEP(0x94E27) { moveq(-1, D(5)); }
    VX_STEP(0x94E29) { subaLEa(A(3), A(3)); }
    VX_STEP(0x94E2B) { moveaL(A(6), A(4)); }
    VX_STEP(0x94E2D) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x94E2F) { moveq(kEnemyPoolSize - 1, D(6)); }
    PLAYERS_TARGET_TESTS(0x94E31, 0x94E93, btstL(kTargetDyingClassBit, D(0)), kEQ)
    VX_STEP(0x94E6D) { moveBEa(eaIndirect(A(1)), D(0)); }
    VX_STEP(0x94E6F) { if (branchTaken(kEQ)) VX_JUMP(0x94E73); }
    VX_STEP(0x94E71) { if (branchTaken(kPL)) VX_JUMP(0x94E7F); }
    VX_STEP(0x94E73) { moveBEa(eaDisp16(A(1), kNavColumns), D(0)); }
    VX_STEP(0x94E75) { if (branchTaken(kEQ)) VX_JUMP(0x94E79); }
    VX_STEP(0x94E77) { if (branchTaken(kPL)) VX_JUMP(0x94E7F); }
    VX_STEP(0x94E79) { moveBEa(eaDisp16(A(1), -kNavColumns), D(0)); }
    VX_STEP(0x94E7B) { if (branchTaken(kEQ)) VX_JUMP(0x94E93); }
    VX_STEP(0x94E7D) { if (branchTaken(kMI)) VX_JUMP(0x94E93); }
    VX_STEP(0x94E7F) { moveq(15, D(1)); }
    VX_STEP(0x94E81) { andB(D(0).getLong(), D(1)); }
    VX_STEP(0x94E83) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x94E85) { cmpW(D(4).getWord(), D(1)); }
    VX_STEP(0x94E87) { if (branchTaken(kCC)) VX_JUMP(0x94E93); }
    VX_STEP(0x94E89) { moveW(D(1).getWord(), D(4)); }
    VX_STEP(0x94E8B) { andWImm(0x7F, D(0)); }
    VX_STEP(0x94E8D) { lsrW(4, D(0)); }
    VX_STEP(0x94E8F) { moveW(D(0).getWord(), D(5)); }
    VX_STEP(0x94E91) { moveaL(A(6), A(3)); }
    VX_STEP(0x94E93) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x94E95) { if (dbcc(kF, D(6))) VX_JUMP(0x94E31); }
    VX_STEP(0x94E97) { tstW(D(5)); }
    VX_STEP(0x94E99) { if (branchTaken(kMI)) VX_JUMP(0x94EA7); }
    VX_STEP(0x94E9B) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x94E9D) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x94E9F) { bsetL(kFireBit, D(0)); }
    VX_STEP(0x94EA1) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(0x94EA3) { moveL(A(3).getLong(), D(2)); }
    VX_STEP(0x94EA5) { VX_JUMP(0x94F29); }
    // Second scan: an enemy whose sight rays meet a mark before a blocked cell.
    VX_STEP(0x94EA7) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x94EA9) { moveq(kEnemyPoolSize - 1, D(6)); }
    PLAYERS_TARGET_TESTS(0x94EAB, 0x94F19, cmpBImm(kActivationTargetClass, D(0)), kNE)
    VX_STEP(0x94EE7) { lea(eaAbsLong(kSightRayOffsets), A(0)); }
    VX_STEP(0x94EE9) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x94EEB) { if (branchTaken(kMI)) VX_JUMP(0x94F19); }
    VX_STEP(0x94EED) { moveWEa(eaPostIncW(A(0)), D(1)); }
    VX_STEP(0x94EEF) { moveaL(A(1), A(2)); }
    VX_STEP(0x94EF1) { addaWImm(D(1).getWord(), A(2)); }
    VX_STEP(0x94EF3) { moveWEa(var(kPathRange), D(7)); }
    VX_STEP(0x94EF5) { moveBEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x94EF7) { if (branchTaken(kMI)) VX_JUMP(0x94EE9); }
    VX_STEP(0x94EF9) { if (branchTaken(kNE)) VX_JUMP(0x94F03); }
    VX_STEP(0x94EFB) { subqW(1, D(7)); }
    VX_STEP(0x94EFD) { if (branchTaken(kEQ)) VX_JUMP(0x94EE9); }
    VX_STEP(0x94EFF) { addaWImm(D(1).getWord(), A(2)); }
    VX_STEP(0x94F01) { VX_JUMP(0x94EF5); }
    VX_STEP(0x94F03) { moveq(0, D(1)); }
    VX_STEP(0x94F05) { moveB(D(0).getLong(), D(1)); }
    VX_STEP(0x94F07) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x94F09) { andWImm(31, D(1)); }
    VX_STEP(0x94F0B) { cmpW(D(4).getWord(), D(1)); }
    VX_STEP(0x94F0D) { if (branchTaken(kCC)) VX_JUMP(0x94F19); }
    VX_STEP(0x94F0F) { moveW(D(1).getWord(), D(4)); }
    VX_STEP(0x94F11) { lsrB(4, D(0)); }
    VX_STEP(0x94F13) { andWImm(15, D(0)); }
    VX_STEP(0x94F15) { moveW(D(0).getWord(), D(5)); }
    VX_STEP(0x94F17) { moveaL(A(6), A(3)); }
    VX_STEP(0x94F19) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x94F1B) { if (dbcc(kF, D(6))) VX_JUMP(0x94EAB); }
    VX_STEP(0x94F1D) { tstW(D(5)); }
    VX_STEP(0x94F1F) { if (branchTaken(kMI)) VX_JUMP(0x94F33); }
    VX_STEP(0x94F21) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x94F23) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x94F25) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(0x94F27) { moveL(A(3).getLong(), D(2)); }
    // A6 has run on to player 1's record: its shot range decides the fire bit.
    VX_STEP(0x94F29) { cmpBEa(eaDisp16(A(6), kEntityShotRange), D(1)); }
    VX_STEP(0x94F2B) { if (branchTaken(kCS)) VX_JUMP(0x94F2F); }
    VX_STEP(0x94F2D) { bclrL(kFireBit, D(0)); }
    VX_STEP(0x94F2F) { lslW(4, D(1)); }
    VX_STEP(0x94F31) { VX_JUMP(0x94F39); }
    VX_STEP(0x94F33) { moveq(-1, D(0)); }
    VX_STEP(0x94F35) { moveq(0, D(1)); }
    VX_STEP(0x94F37) { moveq(0, D(2)); }
    VX_STEP(0x94F39) { movemLPostinc(sp(), shootTargetSaveList()); }
    VX_STEP(0x94F3B) { VX_RETURN; }
    VX_END;
}

#undef PLAYERS_TARGET_TESTS

// Reached through game data with A6 = an effect: the record it carries lands with its hotspot on
// the effect's, active, in animation 5 and a dithered freeze; a player gains a quarter of the
// respawn protection.
void placeLinkedEntityAtEffect(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95076) { VX_CALL(entry::kHotspotPosition); }
    VX_STEP(0x95079) { moveaL(eaDisp16(A(6), kEntityRoutePtr), A(4)); }
    VX_STEP(0x9507B) { moveWEa(eaDisp16(A(4), kEntitySizeClass), D(4)); }
    VX_STEP(0x9507D) { VX_CALL(entry::kSubtractHotspotOffset); }
    VX_STEP(0x9507F) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x95081) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityPrevX)); }
    VX_STEP(0x95083) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x95085) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(0x95087) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x95089) { moveaL(A(4), A(6)); }
    VX_STEP(0x9508B) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x9508D) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x9508F) { bclrB(kRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x95091) { moveq(kArrivalAnimation, D(0)); }
    PLAYERS_SET_ANIMATION(0x95093)
    VX_STEP(0x950AB) { bsetB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x950AD) { bclrB(kDrawableBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x950AF) { tstB(eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x950B1) { if (branchTaken(kPL)) VX_JUMP(0x950B9); }
    VX_STEP(0x950B3) { moveWEa(var(kRespawnInvulnerabilityDuration), D(0)); }
    VX_STEP(0x950B5) { lsrW(2, D(0)); }
    VX_STEP(0x950B7) { addW(D(0).getWord(), var(kRespawnInvulnerabilityTimer)); }
    VX_STEP(0x950B9) { VX_CALL(entry::kStartDitherFreeze); }
    VX_STEP(0x950BB) { moveaL(A(6), A(4)); }
    VX_STEP(0x950BD) { moveaL(popL(), A(6)); }
    VX_STEP(0x950BF) { VX_RETURN; }
    VX_END;
}

}  // namespace game::players
