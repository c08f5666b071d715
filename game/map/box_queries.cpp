// Box queries over the 3x3 cells of a map object: whether a player stands there, and the clearing
// of a changing gate's area (pickups vanish, enemies die and fire their own groups).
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

constexpr uint32_t kPlayerIn = entry::kIsPlayerInBox;
constexpr uint32_t kKill = entry::kKillEnemiesInBox;

RegisterList d1d7a6() { return ranges(D(1), D(7), A(6), A(6)); }
RegisterList d0d7a6() { return ranges(D(0), D(7), A(6), A(6)); }

}  // namespace

// The box from D4 (left) and D5 (top) to D6 and D7, 0x30 further, both ends included.
#define BOX_FROM_CORNER(pc)                                                                 \
    VX_STEP(pc) { moveW(D(4).getWord(), D(6)); }                                            \
    VX_STEP((pc) + 2) { addWImm(0x30, D(6)); }                                              \
    VX_STEP((pc) + 4) { moveW(D(5).getWord(), D(7)); }                                      \
    VX_STEP((pc) + 6) { addWImm(0x30, D(7)); }

// The hotspot of the entity at A6 tested against the box; outside goes to `outside`. Nine steps.
#define BOX_HOLDS_HOTSPOT(pc, outside)                                                      \
    VX_STEP(pc) { VX_CALL(entry::kHotspotPosition); }                                       \
    VX_STEP((pc) + 2) { cmpW(D(4).getWord(), D(0)); }                                       \
    VX_STEP((pc) + 4) { if (branchTaken(kLT)) VX_JUMP(outside); }                           \
    VX_STEP((pc) + 6) { cmpW(D(6).getWord(), D(0)); }                                       \
    VX_STEP((pc) + 8) { if (branchTaken(kGT)) VX_JUMP(outside); }                           \
    VX_STEP((pc) + 10) { cmpW(D(5).getWord(), D(1)); }                                      \
    VX_STEP((pc) + 12) { if (branchTaken(kLT)) VX_JUMP(outside); }                          \
    VX_STEP((pc) + 14) { cmpW(D(7).getWord(), D(1)); }                                      \
    VX_STEP((pc) + 16) { if (branchTaken(kGT)) VX_JUMP(outside); }

// D0 = -1 when an active player's hotspot lies on the 3x3 cells of the record at A2, else 0.
void isPlayerInBox(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kPlayerIn) { movemLPredec(d1d7a6(), sp()); }
    VX_STEP(kPlayerIn + 3) { moveWEa(eaIndirect(A(2)), D(4)); }
    VX_STEP(kPlayerIn + 5) { lslW(4, D(4)); }
    VX_STEP(kPlayerIn + 7) { moveWEa(eaDisp16(A(2), 2), D(5)); }
    VX_STEP(kPlayerIn + 9) { lslW(4, D(5)); }
    BOX_FROM_CORNER(kPlayerIn + 11)
    VX_STEP(kPlayerIn + 19) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(kPlayerIn + 21) { tstB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kPlayerIn + 23) { if (branchTaken(kPL)) VX_JUMP(kPlayerIn + 47); }
    BOX_HOLDS_HOTSPOT(kPlayerIn + 25, kPlayerIn + 47)
    VX_STEP(kPlayerIn + 43) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(kPlayerIn + 45) { VX_JUMP(kPlayerIn + 77); }
    VX_STEP(kPlayerIn + 47) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(kPlayerIn + 49) { tstB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kPlayerIn + 51) { if (branchTaken(kPL)) VX_JUMP(kPlayerIn + 75); }
    BOX_HOLDS_HOTSPOT(kPlayerIn + 53, kPlayerIn + 75)
    VX_STEP(kPlayerIn + 71) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(kPlayerIn + 73) { VX_JUMP(kPlayerIn + 77); }
    VX_STEP(kPlayerIn + 75) { moveq(0, D(0)); }
    VX_STEP(kPlayerIn + 77) { movemLPostinc(sp(), d1d7a6()); }
    VX_STEP(kPlayerIn + 79) { VX_RETURN; }
    VX_END;
}

// Clears the 3x3 cells at column D6, row D7 of the enemy pool: pickups there vanish, activation
// targets and inert records stay, every other entity dies at once (animation 4) and fires its
// own group, which may open further gates and clear their areas in turn.
void killEnemiesInBox(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kKill) { movemLPredec(d0d7a6(), sp()); }
    VX_STEP(kKill + 3) { moveW(D(6).getWord(), D(4)); }
    VX_STEP(kKill + 5) { lslW(4, D(4)); }
    VX_STEP(kKill + 7) { moveW(D(7).getWord(), D(5)); }
    VX_STEP(kKill + 9) { lslW(4, D(5)); }
    BOX_FROM_CORNER(kKill + 11)
    VX_STEP(kKill + 19) { lea(var(kEntityTable), A(6)); }
    VX_STEP(kKill + 21) { moveq(kEnemyPoolSize - 1u, D(2)); }
    VX_STEP(kKill + 23) { tstB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kKill + 25) { if (branchTaken(kPL)) VX_JUMP(kKill + 121); }
    VX_STEP(kKill + 27) { cmpBImm(kActivationTargetClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(kKill + 29) { if (branchTaken(kEQ)) VX_JUMP(kKill + 121); }
    BOX_HOLDS_HOTSPOT(kKill + 31, kKill + 121)
    VX_STEP(kKill + 49) { moveBEa(eaDisp16(A(6), kEntityClass), D(0)); }
    VX_STEP(kKill + 51) { if (branchTaken(kEQ)) VX_JUMP(kKill + 121); }
    VX_STEP(kKill + 53) { cmpBImm(kPickupClass, D(0)); }
    VX_STEP(kKill + 55) { if (branchTaken(kNE)) VX_JUMP(kKill + 61); }
    VX_STEP(kKill + 57) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kKill + 59) { VX_JUMP(kKill + 121); }
    VX_STEP(kKill + 61) { bsetB(game::entities::kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kKill + 63) { clrB(eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(kKill + 65) { clrL(eaDisp16(A(6), kEntityBehaviourPtr)); }
    VX_STEP(kKill + 67) { clrB(eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(kKill + 69) { moveLEa(eaDisp16(A(6), kEntityAnimTablePtr), D(0)); }
    VX_STEP(kKill + 71) { if (branchTaken(kEQ)) VX_JUMP(kKill + 95); }
    VX_STEP(kKill + 73) { moveWEa(eaDisp16(A(6), kEntityAnimIndex), eaDisp16(A(6), kEntityPrevAnimIndex)); }
    VX_STEP(kKill + 75) { moveWImm(game::entities::kDeathAnim, eaDisp16(A(6), kEntityAnimIndex)); }
    VX_STEP(kKill + 77) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(kKill + 79) { moveaL(D(0), A(0)); }
    VX_STEP(kKill + 81) { moveWEa(eaDisp16(A(0), 2 * game::entities::kDeathAnim), D(1)); }
    VX_STEP(kKill + 83) { extL(D(1)); }
    VX_STEP(kKill + 85) { addL(D(1).getLong(), D(0)); }
    VX_STEP(kKill + 87) { moveL(D(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(kKill + 89) { moveaL(popL(), A(0)); }
    VX_STEP(kKill + 95) { moveq(0, D(0)); }
    VX_STEP(kKill + 97) { moveBEa(eaDisp16(A(6), kEntityGroupTrigger), D(0)); }
    VX_STEP(kKill + 99) { if (branchTaken(kEQ)) VX_JUMP(kKill + 121); }
    VX_STEP(kKill + 101) { movemLPredec(everythingButA5(), sp()); }
    VX_STEP(kKill + 103) { VX_CALL(entry::kFireMapTrigger); }
    VX_STEP(kKill + 105) { moveLEa(eaIndirect(sp()), D(0)); }
    VX_STEP(kKill + 107) { VX_CALL(entry::kKillGroupMembers); }
    VX_STEP(kKill + 109) { movemLPostinc(sp(), everythingButA5()); }
    VX_STEP(kKill + 121) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(kKill + 123) { if (dbcc(kF, D(2))) VX_JUMP(kKill + 23); }
    VX_STEP(kKill + 125) { movemLPostinc(sp(), d0d7a6()); }
    VX_STEP(kKill + 127) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
