// Special powers fired from the special button: the dispatcher with its sixteen-way handler table,
// the thrown bombs, the eight-way blast and fire, the eight-way volley and the burst bomb.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/routine_ops.h"
#include "game/weapons/weapons.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/log.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::weapons {

using namespace Sim68k;

namespace {

// Where a handler-table entry leads: the table's own address plus the signed entry. An odd target
// is no instruction (the machine would fault on it), so it is refused like any target that is no
// label: nothing runs and the special ends with its sound.
int32_t handlerTarget(uint16_t tableEntry) {
    const int32_t target = static_cast<int32_t>(kSpecialHandlerTable) + static_cast<int16_t>(tableEntry);
    if ((target & 1) == 0) return target;
    logMessage("useSpecialPower: handler table entry 0x%04X leads to odd address 0x%06X", tableEntry,
               static_cast<unsigned>(target));
    return static_cast<int32_t>(entry::kSpecialDoesNothing);
}

}  // namespace

// A thrown object: a shot of sprite slot 1 flying an arc whose height comes from its range, the
// range being `cells` cells at the object's speed. HOTSPOT and CLASS are the steps only the smart
// bomb has: its start at the owner's hotspot and its flight over the walls.
#define VX_THROWN_OBJECT(b, speed, energy, cells, flags, behaviour, frame, HOTSPOT, CLASS)        \
    VX_STEP(b) { moveq((speed), D(0)); }                                                         \
    VX_STEP((b) + 3) { moveq((energy), D(1)); }                                                  \
    VX_STEP((b) + 5) { moveq((cells), D(2)); }                                                   \
    VX_STEP((b) + 7) { lslW(4, D(2)); }                                                          \
    VX_STEP((b) + 9) { tstW(D(0)); }                                                             \
    VX_STEP((b) + 11) { if (branchTaken(kEQ)) VX_JUMP((b) + 15); }                               \
    VX_STEP((b) + 13) { divuW(D(0).getWord(), D(2)); }                                           \
    VX_STEP((b) + 15) { moveq(0, D(3)); }                                                        \
    VX_STEP((b) + 17) { moveq(0, D(4)); }                                                        \
    VX_STEP((b) + 19) { lea(var(kSpriteSlot1), A(1)); }                                          \
    VX_STEP((b) + 21) { moveaLImm(0, A(2)); }                                                    \
    VX_STEP((b) + 23) { VX_CALL(entry::kSpawnShot); }                                            \
    VX_STEP((b) + 25) { if (branchTaken(kMI)) VX_JUMP((b) + 49); }                               \
    HOTSPOT                                                                                      \
    VX_STEP((b) + 29) { moveBImm((flags), eaDisp16(A(4), kEntityBehaviourFlags)); }              \
    VX_STEP((b) + 31) { moveBEa(eaDisp16(A(4), kEntityArcHeight), D(0)); }                       \
    VX_STEP((b) + 33) { bsetL(0, D(0)); }                                                        \
    VX_STEP((b) + 35) { moveB(D(0).getByte(), eaDisp16(A(4), kEntityArcHeight)); }               \
    VX_STEP((b) + 37) { lsrB(1, D(0)); }                                                         \
    VX_STEP((b) + 39) { moveB(D(0).getByte(), eaDisp16(A(4), kEntityArcSpeed)); }                \
    VX_STEP((b) + 41) { moveLImm((behaviour), eaDisp16(A(4), kEntityBehaviourPtr)); }            \
    CLASS                                                                                        \
    VX_STEP((b) + 45) { moveWImm((frame), eaDisp16(A(4), kEntityFrame)); }                       \
    VX_STEP((b) + 47) { moveWImm(4, eaDisp16(A(4), kEntityLayer)); }                             \
    VX_STEP((b) + 49) { VX_RETURN; }

// A6 = the user. Plays the sound of the selected special kind and jumps to its handler, which
// finds A4 = the user's profile, A0 = the sound table, D1 = the sound and D0 = the table entry.
void useSpecialPower(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90578) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x9057B) { btstB(0, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x9057D) { if (branchTaken(kEQ)) VX_JUMP(0x90581); }
    VX_STEP(0x9057F) { lea(var(kPlayer2Profile), A(4)); }
    VX_STEP(0x90581) { moveWEa(eaDisp16(A(4), kProfileSelectedSpecial), D(0)); }
    VX_STEP(0x90583) { andWImm(15, D(0)); }
    VX_STEP(0x90585) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x90587) { lea(eaAbsLong(kSpecialSoundTable), A(0)); }
    VX_STEP(0x90589) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x9058B) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x9058D) { moveWEa(eaPcIndex(D(0).getWord(), kSpecialHandlerTable), D(0)); }
    VX_STEP(0x9058F) { VX_JUMP(handlerTarget(D(0).getWord())); }
    // The special that does nothing beyond its sound.
    VX_STEP(0x905D2) { VX_RETURN; }
    // throwSmartBomb: lands after its arc and clears the screen of enemies.
    VX_THROWN_OBJECT(0x905D4, 4, 120, 3, 1, entry::kSmartBombBehaviour, 80,
                     VX_STEP(0x905D4 + 27) { VX_CALL(entry::kPlaceAtHotspot); },
                     VX_STEP(0x905D4 + 43) { bclrB(0, eaDisp16(A(4), kEntityClass)); })
    // throwBlastBomb: lands and scatters the eight-way blast.
    VX_THROWN_OBJECT(0x90636, 6, 10, 3, kBlastShotFlags, entry::kBlastSpecialBehaviour, 44, , )
    VX_END;
}

// A6 = the owner: a bomb that lands and fires the eight-way fire.
void throwEightWayBomb(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_THROWN_OBJECT(0x9082C, 4, 10, 4, kBlastShotFlags, entry::kEightWayBombBehaviour, 10, , )
    VX_END;
}

#undef VX_THROWN_OBJECT

// The head and tail of a pass over the eight octants, 7 down to 0, with the octant on the stack
// during the pass and A6 facing along it.
#define VX_OCTANT_PASS_HEAD(b)                                                     \
    VX_STEP(b) { moveW(D(0).getWord(), pushW()); }                                 \
    VX_STEP((b) + 2) { VX_CALL(entry::kOctantToDirection); }                       \
    VX_STEP((b) + 4) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
#define VX_OCTANT_PASS_TAIL(b, head)                                               \
    VX_STEP(b) { moveWEa(popW(), D(0)); }                                          \
    VX_STEP((b) + 2) { if (dbcc(kF, D(0))) VX_JUMP(head); }

// A6 = the source. Eight arcing blast shots, one along each octant, all drifting by the step of
// A6's facing on entry; A6 is left facing octant 0.
void specialEightWayBlast(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9068C) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x9068F) { moveq(10, D(0)); }
    VX_STEP(0x90691) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x90693) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x90695) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x90697) { moveq(7, D(0)); }
    VX_OCTANT_PASS_HEAD(0x90699)
    VX_STEP(0x9069F) { moveq(10, D(0)); }
    VX_STEP(0x906A1) { moveq(10, D(1)); }
    VX_STEP(0x906A3) { moveq(16, D(2)); }
    VX_STEP(0x906A5) { divuW(D(0).getWord(), D(2)); }
    VX_STEP(0x906A7) { moveq(0, D(3)); }
    VX_STEP(0x906A9) { moveq(0, D(4)); }
    VX_STEP(0x906AB) { lea(var(kSpriteSlot1), A(1)); }
    VX_STEP(0x906AD) { moveaLImm(0, A(2)); }
    VX_STEP(0x906AF) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x906B1) { if (branchTaken(kMI)) VX_JUMP(0x906DB); }
    VX_STEP(0x906B3) { moveBImm(kBlastShotFlags, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x906B5) { moveBEa(eaDisp16(A(4), kEntityArcHeight), D(0)); }
    VX_STEP(0x906B7) { bsetL(0, D(0)); }
    VX_STEP(0x906B9) { moveB(D(0).getByte(), eaDisp16(A(4), kEntityArcHeight)); }
    VX_STEP(0x906BB) { lsrB(1, D(0)); }
    VX_STEP(0x906BD) { moveB(D(0).getByte(), eaDisp16(A(4), kEntityArcSpeed)); }
    VX_STEP(0x906BF) { moveWImm(5, eaDisp16(A(4), kEntityRethinkTimer)); }
    VX_STEP(0x906C1) { moveW(D(6).getWord(), eaDisp16(A(4), kEntityRouteStep)); }
    VX_STEP(0x906C3) { moveW(D(7).getWord(), eaDisp16(A(4), kEntityRouteNumber)); }
    VX_STEP(0x906C5) { moveLImm(entry::kBlastShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x906C7) { moveWImm(71, eaDisp16(A(4), kEntityFrame)); }
    VX_OCTANT_PASS_TAIL(0x906C9, 0x90699)
    VX_STEP(0x906CD) { VX_RETURN; }
    // The pool ran out: the octant is taken off the stack.
    VX_STEP(0x906DB) { addqL(2, sp()); }
    VX_STEP(0x906DD) { VX_RETURN; }
    VX_END;
}

// A6 = the source. Eight scripted fire shots, one along each octant, then the screen shakes.
void specialEightWayFire(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90882) { moveq(7, D(0)); }
    VX_OCTANT_PASS_HEAD(0x90885)
    VX_STEP(0x9088B) { moveq(8, D(0)); }
    VX_STEP(0x9088D) { moveq(10, D(1)); }
    VX_STEP(0x9088F) { moveq(40, D(2)); }
    VX_STEP(0x90891) { moveq(0, D(3)); }
    VX_STEP(0x90893) { moveq(0, D(4)); }
    VX_STEP(0x90895) { lea(var(kSpriteSlot4), A(1)); }
    VX_STEP(0x90897) { moveaLImm(kEightWayFireScript, A(2)); }
    VX_STEP(0x90899) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x9089B) { if (branchTaken(kMI)) VX_JUMP(0x908A9); }
    VX_STEP(0x9089D) { moveLImm(entry::kSlowRangedShotBehaviour, eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x9089F) { moveBImm(kBlastShotFlags, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_OCTANT_PASS_TAIL(0x908A1, 0x90885)
    VX_STEP(0x908A5) { VX_JUMP(0x908AB); }
    VX_STEP(0x908A9) { addqL(2, sp()); }
    VX_STEP(0x908AB) { moveWImm(10, var(kShakeTimer)); }
    VX_STEP(0x908AD) { VX_RETURN; }
    VX_END;
}

// A6 = the shooter: its own weapon fires along the eight octants at power 50; its facing and power
// are put back after.
void fireWeaponEightWays(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x908D2) { moveWEa(eaDisp16(A(6), kEntityFacing), pushW()); }
    VX_STEP(0x908D5) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), pushW()); }
    VX_STEP(0x908D7) { moveWImm(kVolleyPower, eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x908D9) { moveq(7, D(0)); }
    VX_OCTANT_PASS_HEAD(0x908DB)
    VX_STEP(0x908E1) { VX_CALL(entry::kFireWeapon); }
    VX_OCTANT_PASS_TAIL(0x908E3, 0x908DB)
    VX_STEP(0x908E7) { moveWEa(popW(), eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x908E9) { moveWEa(popW(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x908EB) { VX_RETURN; }
    VX_END;
}

// A6 = the owner. A scripted, inert bomb that remembers the layer it was thrown on.
void spawnBurstBomb(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x908FE) { moveq(4, D(0)); }
    VX_STEP(0x90901) { moveq(120, D(1)); }
    VX_STEP(0x90903) { lea(var(kSpriteSlot1), A(1)); }
    VX_STEP(0x90905) { moveaLImm(kBurstBombScript, A(2)); }
    VX_STEP(0x90907) { VX_CALL(entry::kSpawnShot); }
    VX_STEP(0x90909) { if (branchTaken(kMI)) VX_JUMP(0x90911); }
    VX_STEP(0x9090B) { moveWEa(eaDisp16(A(4), kEntityLayer), eaDisp16(A(4), kEntityCycleStartFrame)); }
    VX_STEP(0x9090D) { moveWImm(4, eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x9090F) { clrB(eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x90911) { VX_RETURN; }
    VX_END;
}

// A6 = a burst bomb: the bomb's weapon fires along the eight octants at power 50 from the layer
// above the one it was thrown on; facing, layer and power are put back after.
void fireBurstBombShots(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x90928) { moveWEa(eaDisp16(A(6), kEntityFacing), pushW()); }
    VX_STEP(0x9092B) { moveWEa(eaDisp16(A(6), kEntityLayer), pushW()); }
    VX_STEP(0x9092D) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), pushW()); }
    VX_STEP(0x9092F) { moveWEa(eaDisp16(A(6), kEntityCycleStartFrame), D(0)); }
    VX_STEP(0x90931) { addqW(1, D(0)); }
    VX_STEP(0x90933) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x90935) { moveWImm(kVolleyPower, eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x90937) { moveq(7, D(0)); }
    VX_OCTANT_PASS_HEAD(0x90939)
    VX_STEP(0x9093F) { VX_CALL(entry::kFireWeapon); }
    VX_OCTANT_PASS_TAIL(0x90941, 0x90939)
    VX_STEP(0x90945) { moveWEa(popW(), eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x90947) { moveWEa(popW(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x90949) { moveWEa(popW(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x9094B) { VX_RETURN; }
    VX_END;
}

#undef VX_OCTANT_PASS_HEAD
#undef VX_OCTANT_PASS_TAIL

}  // namespace game::weapons
