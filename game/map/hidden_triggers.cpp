// Hidden trigger cells: a player's tile reaction on a cell with its hidden-trigger bit looks the
// cell up in the level's list (in descending key order) and fires the record's group once per
// level start, when the record's condition holds.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/map/tiles_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

namespace {

constexpr uint32_t kHidden = entry::kTriggerHiddenCell;
constexpr uint32_t kFireIt = kHidden + 99;
constexpr uint32_t kLeave = kHidden + 119;

}  // namespace

// A0 + D4.w = the cell met; every register comes back. Conditions: 0 always; 1-8 checkpoint
// c - 1 has served; 9-16 checkpoint 1 has served c - 9 times; 17 and up the sign of D0 with its
// low word replaced by (c - 17) x 4. Once the group has fired the cell loses its bit 14.
void triggerHiddenCell(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kHidden) { movemLPredec(everythingButA5(), sp()); }
    TILES_CELL_KEY(kHidden + 3)
    VX_STEP(kHidden + 23) { moveaL(var(kHiddenTriggerList), A(2)); }
    VX_STEP(kHidden + 25) { moveWEa(eaPostIncW(A(2)), D(7)); }
    VX_STEP(kHidden + 27) { if (branchTaken(kEQ)) VX_JUMP(kLeave); }
    VX_STEP(kHidden + 29) { moveWEa(eaPostIncW(A(2)), D(5)); }
    VX_STEP(kHidden + 31) { subqW(1, D(7)); }
    VX_STEP(kHidden + 33) { cmpLEa(eaIndirect(A(2)), D(6)); }
    VX_STEP(kHidden + 35) { if (branchTaken(kHI)) VX_JUMP(kLeave); }
    VX_STEP(kHidden + 37) { if (branchTaken(kEQ)) VX_JUMP(kHidden + 45); }
    VX_STEP(kHidden + 39) { addaWEa(D(5), A(2)); }
    VX_STEP(kHidden + 41) { if (dbcc(kF, D(7))) VX_JUMP(kHidden + 33); }
    VX_STEP(kHidden + 43) { VX_JUMP(kLeave); }
    // The record: has its group fired already?
    VX_STEP(kHidden + 45) { moveWEa(eaDisp16(A(2), kHiddenGroup), D(1)); }
    VX_STEP(kHidden + 47) { moveW(D(1).getWord(), D(2)); }
    VX_STEP(kHidden + 49) { lsrW(3, D(2)); }
    // Group ids above 255 would reach past the 32 bytes of done bits: they wrap inside them.
    VX_STEP(kHidden + 51) { andWImm(31, D(2)); }
    VX_STEP(kHidden + 53) { lea(var(kHiddenTriggerDoneBits), A(0)); }
    VX_STEP(kHidden + 55) { btstB(D(1).getWord(), eaIndexWord(A(0), 0, D(2).getWord())); }
    VX_STEP(kHidden + 57) { if (branchTaken(kNE)) VX_JUMP(kHidden + 113); }
    // Its condition.
    VX_STEP(kHidden + 59) { moveWEa(eaDisp16(A(2), kHiddenCondition), D(3)); }
    VX_STEP(kHidden + 61) { if (branchTaken(kEQ)) VX_JUMP(kFireIt); }
    VX_STEP(kHidden + 63) { cmpWImm(8, D(3)); }
    VX_STEP(kHidden + 65) { if (branchTaken(kHI)) VX_JUMP(kHidden + 77); }
    VX_STEP(kHidden + 67) { subqW(1, D(3)); }
    VX_STEP(kHidden + 69) { moveLEa(var(kCheckpointsReachedMask), D(4)); }
    VX_STEP(kHidden + 71) { btstL(D(3).getWord(), D(4)); }
    VX_STEP(kHidden + 73) { if (branchTaken(kNE)) VX_JUMP(kFireIt); }
    VX_STEP(kHidden + 75) { VX_JUMP(kLeave); }
    VX_STEP(kHidden + 77) { cmpWImm(16, D(3)); }
    VX_STEP(kHidden + 79) { if (branchTaken(kHI)) VX_JUMP(kHidden + 89); }
    VX_STEP(kHidden + 81) { subWImm(9, D(3)); }
    VX_STEP(kHidden + 83) { cmpWEa(var(kCheckpoint1Entries), D(3)); }
    VX_STEP(kHidden + 85) { if (branchTaken(kEQ)) VX_JUMP(kFireIt); }
    VX_STEP(kHidden + 87) { VX_JUMP(kLeave); }
    VX_STEP(kHidden + 89) { subWImm(17, D(3)); }
    VX_STEP(kHidden + 91) { lslW(2, D(3)); }
    VX_STEP(kHidden + 93) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(kHidden + 95) { tstL(D(0)); }
    VX_STEP(kHidden + 97) { if (branchTaken(kMI)) VX_JUMP(kLeave); }
    // Fire: the done bit, the group's gates and hazards, then its members.
    VX_STEP(kFireIt) { bsetB(D(1).getWord(), eaIndexWord(A(0), 0, D(2).getWord())); }
    VX_STEP(kHidden + 101) { moveL(A(2).getLong(), pushL()); }
    VX_STEP(kHidden + 103) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(kHidden + 105) { VX_CALL(entry::kFireMapTrigger); }
    VX_STEP(kHidden + 107) { moveaL(popL(), A(2)); }
    VX_STEP(kHidden + 109) { moveWEa(eaDisp16(A(2), kHiddenGroup), D(0)); }
    VX_STEP(kHidden + 111) { VX_CALL(entry::kKillGroupMembers); }
    VX_STEP(kHidden + 113) { movemLPostinc(sp(), everythingButA5()); }
    VX_STEP(kHidden + 115) {
        const uint32_t cellAddress = A(0).getLong() + static_cast<uint32_t>(static_cast<int16_t>(D(4).getWord()));
        if (cellInMap(cellAddress)) bclrB(kHiddenTriggerBit, eaIndexWord(A(0), 0, D(4).getWord()));
    }
    VX_STEP(kHidden + 117) { VX_RETURN; }
    VX_STEP(kLeave) { movemLPostinc(sp(), everythingButA5()); }
    VX_STEP(kHidden + 121) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
