// Enemy spawning: a new enemy from one of the level's definitions at a place, or back from the
// parked list, filled field by field from its source, its EnemyType record and the sprite bank,
// standing on the height of the ground under it, with its first animation started and then its
// type's own set-up; and the test for a free enemy record.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/update/update.h"
#include "game/update/update_ops.h"
#include "game/update/update_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::update {

using namespace Sim68k;

// Active, drawable and drawn last frame, nothing pending, and a re-think delay one more than the
// enemy created before it in this frame. Steps pc to pc + 16.
#define UPDATE_ENEMY_COMMON(pc)                                                          \
    VX_STEP(pc) { moveBImm(0xC1, eaDisp16(A(4), kEntityStateFlags)); }                   \
    VX_STEP((pc) + 2) { clrB(eaDisp16(A(4), kEntityDrawFlags)); }                        \
    VX_STEP((pc) + 4) { clrB(eaDisp16(A(4), kEntityRefreshFlags)); }                     \
    VX_STEP((pc) + 6) { clrB(eaDisp16(A(4), kEntityContactBits)); }                      \
    VX_STEP((pc) + 8) { clrB(eaDisp16(A(4), kEntityWallProbeBits)); }                    \
    VX_STEP((pc) + 10) { moveBImm(kFirstThinkDelay, eaDisp16(A(4), kEntityThinkTimer)); } \
    VX_STEP((pc) + 12) { moveWEa(var(kThinkStagger), eaDisp16(A(4), kEntityRethinkTimer)); } \
    VX_STEP((pc) + 14) { addqW(1, var(kThinkStagger)); }                                 \
    VX_STEP((pc) + 16) { clrB(eaDisp16(A(4), kEntitySpecialChargeTime)); }

// The script work words and longs from +0x10 to +0x1D. Steps pc to pc + 8.
#define UPDATE_CLEAR_SCRIPT_WORK(pc)                                                     \
    VX_STEP(pc) { clrW(eaDisp16(A(4), kLoopCounter)); }                                  \
    VX_STEP((pc) + 2) { clrW(eaDisp16(A(4), kLoopLimit)); }                              \
    VX_STEP((pc) + 4) { clrW(eaDisp16(A(4), kLoopStep)); }                               \
    VX_STEP((pc) + 6) { clrL(eaDisp16(A(4), kLoopStart)); }                              \
    VX_STEP((pc) + 8) { clrL(eaDisp16(A(4), kScriptReturn)); }

// D0.W is the first direction. Steps pc to pc + 4.
#define UPDATE_FIRST_DIRECTION(pc)                                                       \
    VX_STEP(pc) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityRequestedDir)); }          \
    VX_STEP((pc) + 2) { moveB(D(0).getLong(), eaDisp16(A(4), kEntityMotionBits)); }      \
    VX_STEP((pc) + 4) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityFacing)); }

// D0 = the definition whose word offset stands at entry D0 of the definition table: 0 while the
// enemy pool has a free record (cleared, the cursor past it, nothing created), else -1.
void reserveEnemyOfKind(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The table index is doubled to reach a word entry, and the offset found there counts from the
    // table's own base: index 3 reads the word at base + 6 and adds that word to the base.
    VX_STEP(0x8EB76) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8EB79) { moveaL(var(kEnemyDefsPtr), A(0)); }
    VX_STEP(0x8EB7B) { addaWEa(eaIndexWord(A(0), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x8EB7D) { VX_CALL(entry::kAllocEnemyEntity); }
    // The allocator reports through the N flag, so the branch has to follow the call directly. D0
    // becomes 0 or -1 only afterwards, which replaces the table index the caller passed in.
    VX_STEP(0x8EB7F) { if (branchTaken(kMI)) VX_JUMP(0x8EB85); }
    VX_STEP(0x8EB81) { moveq(0, D(0)); }
    VX_STEP(0x8EB83) { VX_RETURN; }
    VX_STEP(0x8EB85) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x8EB87) { VX_RETURN; }
    VX_END;
}

// D0 = the definition, D6/D7 = the position. The fire interval is scaled by 25/17 through a
// DIVU.W whose quotient overflows from 44565 up, leaving the low word of interval x 25.
void spawnEnemy(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // D2 keeps the definition number because the multiplication consumes D0. The number is needed
    // again once a record has been found.
    VX_STEP(0x8EB8E) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x8EB91) { muluW(kEnemyDefinitionSize, D(0)); }
    VX_STEP(0x8EB93) { moveaL(var(kEnemyDefsPtr), A(0)); }
    // ADDA.W sign-extends its operand, so definition number times record size has to stay below
    // 32768 for A0 to land inside the table.
    VX_STEP(0x8EB95) { addaWEa(D(0), A(0)); }
    // The position moves into D0 and D1 before the allocation, so the allocator has to leave D0,
    // D1, D2 and A0 alone: each is read again after the call.
    VX_STEP(0x8EB97) { moveW(D(6).getWord(), D(0)); }
    VX_STEP(0x8EB99) { moveW(D(7).getWord(), D(1)); }
    VX_STEP(0x8EB9B) { VX_CALL(entry::kAllocEnemyEntity); }
    // N clear means A4 holds a free record. With the pool full the routine leaves here with D0 =
    // -1, before any field is written or anything is pushed.
    VX_STEP(0x8EB9D) { if (branchTaken(kPL)) VX_JUMP(0x8EBA3); }
    VX_STEP(0x8EB9F) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x8EBA1) { VX_RETURN; }
    // The low byte of the definition number becomes the record's side value. reviveParkedEnemy
    // fills the same field from the parked definition byte, so both ways of creating an enemy
    // leave the same kind of number there.
    VX_STEP(0x8EBA3) { moveB(D(2).getLong(), eaDisp16(A(4), kEntitySide)); }
    // The x position is parked on the stack while D0 serves as scratch. Both arms of the fire
    // interval test rejoin before the matching pop at 0x8EBCD, so the stack stays level.
    VX_STEP(0x8EBA5) { moveW(D(0).getWord(), pushW()); }
    // Memory is big-endian, so the byte at +1 is the low half of a word at kDefEnergy. The record
    // has a byte for energy, hence 255 is the largest value that survives.
    VX_STEP(0x8EBA7) { moveBEa(eaDisp16(A(0), kDefEnergy + 1), eaDisp16(A(4), kEntityEnergy)); }
    VX_STEP(0x8EBA9) { moveWEa(eaDisp16(A(0), kDefSpeed), eaDisp16(A(4), kEntitySpeed)); }
    VX_STEP(0x8EBAB) { moveq(0, D(0)); }
    VX_STEP(0x8EBAD) { moveWEa(eaDisp16(A(0), kDefWeaponKind), D(0)); }
    VX_STEP(0x8EBAF) { moveB(D(0).getLong(), eaDisp16(A(4), kEntityWeaponKind)); }
    VX_STEP(0x8EBB1) { moveWEa(eaDisp16(A(0), kDefFireInterval), D(0)); }
    // The test uses the flags of the load just above. A zero interval skips the arithmetic and
    // stores 0, which the scaling would also have given.
    VX_STEP(0x8EBB3) { if (branchTaken(kNE)) VX_JUMP(0x8EBB9); }
    VX_STEP(0x8EBB5) { clrW(eaDisp16(A(4), kEntityReloadPeriod)); }
    VX_STEP(0x8EBB7) { VX_JUMP(0x8EBBF); }
    VX_STEP(0x8EBB9) { muluW(kFireIntervalScale, D(0)); }
    // The quotient lands in the low word and the remainder in the high word, and only the low word
    // is stored. An interval of 100 gives 2500 / 17 = 147, remainder 1. At 44565 the product is
    // 1114125, DIVU leaves D0 as it was, and the stored low word is 13.
    VX_STEP(0x8EBBB) { divuW(kFireIntervalDivisor, D(0)); }
    VX_STEP(0x8EBBD) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityReloadPeriod)); }
    VX_STEP(0x8EBBF) { clrW(eaDisp16(A(4), kEntityReloadTimer)); }
    VX_STEP(0x8EBC1) { moveBEa(eaDisp16(A(0), kDefShotSpeed), eaDisp16(A(4), kEntityShotSpeed)); }
    VX_STEP(0x8EBC3) { moveWEa(eaDisp16(A(0), kDefWeaponPower), eaDisp16(A(4), kEntityWeaponPower)); }
    VX_STEP(0x8EBC5) { moveBEa(eaDisp16(A(0), kDefShotRange), eaDisp16(A(4), kEntityShotRange)); }
    VX_STEP(0x8EBC7) { moveWEa(eaDisp16(A(0), kDefAnimation), eaDisp16(A(4), kEntityAnimIndex)); }
    VX_STEP(0x8EBC9) { clrB(eaDisp16(A(4), kEntitySpecialCharges)); }
    VX_STEP(0x8EBCB) { clrB(eaDisp16(A(4), kEntityGroupTrigger)); }
    // D0 is the x position again from here. Steps that need scratch space before the position is
    // stored must use another register, which is why the route and type code below works in D2.
    VX_STEP(0x8EBCD) { moveWEa(popW(), D(0)); }
    // A1 is borrowed for the route table and given back at 0x8EBEB, where the paths with and
    // without a route meet.
    VX_STEP(0x8EBCF) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x8EBD1) { moveWEa(eaDisp16(A(0), kDefAiLevel), D(2)); }
    VX_STEP(0x8EBD3) { moveW(D(2).getWord(), eaDisp16(A(4), kEntityAiLevel)); }
    // The behaviour flags are cleared before the route is looked at, because the on-route bit is
    // set in this same byte a few steps later. Clearing afterwards would lose it.
    VX_STEP(0x8EBD5) { clrB(eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8EBD7) { clrL(eaDisp16(A(4), kEntityRoutePtr)); }
    VX_STEP(0x8EBD9) { clrW(eaDisp16(A(4), kEntityRouteStep)); }
    VX_STEP(0x8EBDB) { moveWEa(eaDisp16(A(0), kDefRouteNumber), eaDisp16(A(4), kEntityRouteNumber)); }
    // The memory-to-memory move above sets Z from the route number, so nothing that changes flags
    // may come between them. Route 0 means no route: the pointer stays null and the on-route bit
    // stays clear.
    VX_STEP(0x8EBDD) { if (branchTaken(kEQ)) VX_JUMP(0x8EBEB); }
    VX_STEP(0x8EBDF) { moveaL(var(kEnemyRouteTablePtr), A(1)); }
    VX_STEP(0x8EBE1) { moveWEa(eaDisp16(A(4), kEntityRouteNumber), D(2)); }
    VX_STEP(0x8EBE3) { addW(D(2).getWord(), D(2)); }
    // Route entries are word offsets from the start of the route table. Route 3 doubles to 6, and
    // the word at table + 6 is added to the table address to give the route itself.
    VX_STEP(0x8EBE5) { addaWEa(eaIndexWord(A(1), 0, D(2).getLong()), A(1)); }
    VX_STEP(0x8EBE7) { moveL(A(1).getLong(), eaDisp16(A(4), kEntityRoutePtr)); }
    VX_STEP(0x8EBE9) { bsetB(kOnRouteBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8EBEB) { moveaL(popL(), A(1)); }
    VX_STEP(0x8EBED) { moveWEa(eaDisp16(A(0), kDefType), D(2)); }
    VX_STEP(0x8EBEF) { moveB(D(2).getLong(), eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8EBF1) { muluW(kEnemyTypeSize, D(2)); }
    // A0 stops pointing at the definition here and points at the type record from the next step
    // on. Any further field taken from the definition has to be read above this line.
    VX_STEP(0x8EBF3) { lea(eaAbsLong(kEnemyTypeTable), A(0)); }
    VX_STEP(0x8EBF5) { addaWEa(D(2), A(0)); }
    // Current and previous position start out equal and both step words are cleared below, so the
    // new enemy carries no movement over from whatever used the record before.
    VX_STEP(0x8EBF7) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x8EBF9) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityPrevX)); }
    VX_STEP(0x8EBFB) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x8EBFD) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(0x8EBFF) { clrW(eaDisp16(A(4), kEntityStepX)); }
    VX_STEP(0x8EC01) { clrW(eaDisp16(A(4), kEntityStepY)); }
    VX_STEP(0x8EC03) { moveLEa(eaDisp16(A(0), kTypeBehaviour), eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8EC05) { moveLEa(eaDisp16(A(0), kTypeMuzzleOffsets), eaDisp16(A(4), kEntityMuzzleOffsets)); }
    // This runs before the type's own set-up on purpose: initBossEnemy takes the drawable bit out
    // of the 0xC1 written here, and initEnemyRandomDelay replaces the staggered re-think delay.
    UPDATE_ENEMY_COMMON(0x8EC07)
    VX_STEP(0x8EC19) { moveWEa(eaDisp16(A(0), kTypeSpriteSlot), D(2)); }
    // D2 is the sprite slot's offset from A5, taken from the type record, so A5 must hold the
    // variable base on entry. Graphics pointer, size class and colour all come from this one slot.
    VX_STEP(0x8EC1B) { moveLEa(eaIndexWord(A(5), 0, D(2).getLong()), eaDisp16(A(4), kEntityGraphicsPtr)); }
    VX_STEP(0x8EC1D) { moveWEa(eaIndexWord(A(5), kSpriteSlotSizeClass, D(2).getLong()), eaDisp16(A(4), kEntitySizeClass)); }
    VX_STEP(0x8EC1F) { moveBEa(eaDisp16(A(0), kTypeEntityClass), eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8EC21) { moveBEa(eaIndexWord(A(5), kSpriteSlotColour, D(2).getLong()), eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8EC23) { moveWEa(eaDisp16(A(0), kTypeFrame), eaDisp16(A(4), kEntityFrame)); }
    // A freshly spawned enemy belongs to no group. reviveParkedEnemy differs here, as it copies
    // the trigger and the group id from the parked record.
    VX_STEP(0x8EC25) { clrB(eaDisp16(A(4), kEntityGroupTrigger)); }
    VX_STEP(0x8EC27) { clrB(eaDisp16(A(4), kEntityGroupId)); }
    UPDATE_CLEAR_SCRIPT_WORK(0x8EC29)
    VX_STEP(0x8EC33) { moveWImm(0xFFFF, eaDisp16(A(4), kEntityStepBurst)); }
    // The tile lookup works on the record in A6, so A6 is pointed at the new enemy for the call
    // and restored after it. The position has to be in the record by now, since the lookup reads
    // the ground under it.
    VX_STEP(0x8EC35) { movemLPredec(range(A(4), A(6)), activeStackPointer()); }
    VX_STEP(0x8EC37) { moveaL(A(4), A(6)); }
    VX_STEP(0x8EC39) { VX_CALL(entry::kTileAttrAtHotspot); }
    // The low word of the result is the ground's layer. It is stored through A6, which still
    // addresses the new enemy until the registers are restored on the next step.
    VX_STEP(0x8EC3B) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x8EC3D) { movemLPostinc(activeStackPointer(), range(A(4), A(6))); }
    // A6 is saved once more because the animation path uses it for the direction table. The path
    // without animations jumps to the same pop at 0x8EC7D, so both leave the stack level.
    VX_STEP(0x8EC3F) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x8EC41) { moveWEa(eaDisp16(A(4), kEntityAnimIndex), D(0)); }
    // A type whose animation table pointer is null gets no script and direction 0. The animation
    // index copied from the definition is left in the record in that case, while reviveParkedEnemy
    // clears it.
    VX_STEP(0x8EC43) { tstL(eaDisp16(A(0), kTypeAnimTable)); }
    VX_STEP(0x8EC45) { if (branchTaken(kNE)) VX_JUMP(0x8EC53); }
    VX_STEP(0x8EC47) { clrL(eaDisp16(A(4), kEntityAnimTablePtr)); }
    VX_STEP(0x8EC49) { clrL(eaDisp16(A(4), kEntityScriptPtr)); }
    VX_STEP(0x8EC4B) { clrW(eaDisp16(A(4), kEntityRequestedDir)); }
    VX_STEP(0x8EC4D) { clrB(eaDisp16(A(4), kEntityMotionBits)); }
    VX_STEP(0x8EC4F) { clrW(eaDisp16(A(4), kEntityFacing)); }
    VX_STEP(0x8EC51) { VX_JUMP(0x8EC7D); }
    VX_STEP(0x8EC53) { moveLEa(eaDisp16(A(0), kTypeAnimTable), eaDisp16(A(4), kEntityAnimTablePtr)); }
    // The animation number has to be in D0 here and still be there afterwards, because the
    // direction lookup that follows uses it as its index.
    UPDATE_SET_ANIMATION(0x8EC55, A(4))
    VX_STEP(0x8EC73) { lea(eaAbsLong(kAnimationDirections), A(6)); }
    // A byte load replaces only the low 8 bits of D0, while the next steps store D0 as a word. The
    // direction word is therefore clean only for animation numbers below 256.
    VX_STEP(0x8EC75) { moveBEa(eaIndexWord(A(6), 0, D(0).getLong()), D(0)); }
    UPDATE_FIRST_DIRECTION(0x8EC77)
    VX_STEP(0x8EC7D) { moveaL(popL(), A(6)); }
    // The type's set-up comes last so that it can override the general values written above. A6 is
    // already the caller's again, which initEnemyFixedDirection depends on.
    VX_STEP(0x8EC7F) { VX_CALL(entry::kInitEnemyByType); }
    // The type's routine may leave anything in D0, so the success result is set after it returns.
    VX_STEP(0x8EC81) { moveq(0, D(0)); }
    VX_STEP(0x8EC83) { VX_RETURN; }
    VX_END;
}

// A6 = a parked record, left as it was; a definition byte with bit 7 set is never revived.
void reviveParkedEnemy(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The whole register is cleared first because the byte load fills only the low 8 bits, and the
    // number is later multiplied as a word.
    VX_STEP(0x8ED8C) { moveq(0, D(0)); }
    VX_STEP(0x8ED8F) { moveBEa(eaDisp16(A(6), kParkedDefinition), D(0)); }
    // The load's N flag is bit 7 of the definition byte. Testing it before the allocation means a
    // refused record does not move the enemy pool's cursor. Definition numbers that pass are 0 to
    // 127.
    VX_STEP(0x8ED91) { if (branchTaken(kPL)) VX_JUMP(0x8ED97); }
    VX_STEP(0x8ED93) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x8ED95) { VX_RETURN; }
    VX_STEP(0x8ED97) { VX_CALL(entry::kAllocEnemyEntity); }
    VX_STEP(0x8ED99) { if (branchTaken(kPL)) VX_JUMP(0x8ED9F); }
    VX_STEP(0x8ED9B) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x8ED9D) { VX_RETURN; }
    VX_STEP(0x8ED9F) { moveaL(var(kEnemyDefsPtr), A(0)); }
    // D0 still has to hold the definition number after the allocator call. The definition is
    // consulted just for its type; energy, speed and weapon values come from the parked record, so
    // an enemy returns as it was parked.
    VX_STEP(0x8EDA1) { muluW(kEnemyDefinitionSize, D(0)); }
    VX_STEP(0x8EDA3) { addaWEa(D(0), A(0)); }
    VX_STEP(0x8EDA5) { moveWEa(eaDisp16(A(0), kDefType), D(2)); }
    VX_STEP(0x8EDA7) { moveB(D(2).getLong(), eaDisp16(A(4), kEntityType)); }
    VX_STEP(0x8EDA9) { muluW(kEnemyTypeSize, D(2)); }
    VX_STEP(0x8EDAB) { lea(eaAbsLong(kEnemyTypeTable), A(0)); }
    VX_STEP(0x8EDAD) { addaWEa(D(2), A(0)); }
    VX_STEP(0x8EDAF) { moveBEa(eaDisp16(A(6), kParkedDefinition), eaDisp16(A(4), kEntitySide)); }
    VX_STEP(0x8EDB1) { moveBEa(eaDisp16(A(6), kParkedEnergy), eaDisp16(A(4), kEntityEnergy)); }
    // The parked speed is a byte and is widened with zeros, so 200 comes back as 200. The weapon
    // power below is treated the same way.
    VX_STEP(0x8EDB3) { moveq(0, D(0)); }
    VX_STEP(0x8EDB5) { moveBEa(eaDisp16(A(6), kParkedSpeed), D(0)); }
    VX_STEP(0x8EDB7) { moveW(D(0).getWord(), eaDisp16(A(4), kEntitySpeed)); }
    VX_STEP(0x8EDB9) { moveBEa(eaDisp16(A(6), kParkedWeaponKind), eaDisp16(A(4), kEntityWeaponKind)); }
    VX_STEP(0x8EDBB) { moveBEa(eaDisp16(A(6), kParkedReloadPeriod), D(0)); }
    // Unlike speed and power, the reload period is sign-extended: 100 stays 100, but 0xC8 becomes
    // 0xFFC8, which is -56. The period is also used as parked, without the 25/17 scaling of
    // spawnEnemy.
    VX_STEP(0x8EDBD) { extW(D(0)); }
    VX_STEP(0x8EDBF) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityReloadPeriod)); }
    VX_STEP(0x8EDC1) { clrW(eaDisp16(A(4), kEntityReloadTimer)); }
    VX_STEP(0x8EDC3) { moveBEa(eaDisp16(A(6), kParkedShotSpeed), eaDisp16(A(4), kEntityShotSpeed)); }
    VX_STEP(0x8EDC5) { moveBEa(eaDisp16(A(6), kParkedShotRange), eaDisp16(A(4), kEntityShotRange)); }
    VX_STEP(0x8EDC7) { moveq(0, D(0)); }
    VX_STEP(0x8EDC9) { moveBEa(eaDisp16(A(6), kParkedWeaponPower), D(0)); }
    VX_STEP(0x8EDCB) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityWeaponPower)); }
    VX_STEP(0x8EDCD) { clrB(eaDisp16(A(4), kEntitySpecialCharges)); }
    VX_STEP(0x8EDCF) { moveBEa(eaDisp16(A(6), kParkedGroupTrigger), eaDisp16(A(4), kEntityGroupTrigger)); }
    VX_STEP(0x8EDD1) { moveBEa(eaDisp16(A(6), kParkedGroupId), eaDisp16(A(4), kEntityGroupId)); }
    VX_STEP(0x8EDD3) { moveaL(var(kAiLevelRowsPtr), A(1)); }
    VX_STEP(0x8EDD5) { moveq(0, D(0)); }
    VX_STEP(0x8EDD7) { moveBEa(eaDisp16(A(6), kParkedAiLevel), D(0)); }
    VX_STEP(0x8EDD9) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityAiLevel)); }
    VX_STEP(0x8EDDB) { moveWEa(eaDisp16(A(6), kParkedX), D(0)); }
    VX_STEP(0x8EDDD) { moveWEa(eaDisp16(A(6), kParkedY), D(1)); }
    VX_STEP(0x8EDDF) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x8EDE1) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityPrevX)); }
    VX_STEP(0x8EDE3) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x8EDE5) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(0x8EDE7) { clrW(eaDisp16(A(4), kEntityStepX)); }
    VX_STEP(0x8EDE9) { clrW(eaDisp16(A(4), kEntityStepY)); }
    VX_STEP(0x8EDEB) { moveLEa(eaDisp16(A(0), kTypeBehaviour), eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8EDED) { moveLEa(eaDisp16(A(0), kTypeMuzzleOffsets), eaDisp16(A(4), kEntityMuzzleOffsets)); }
    VX_STEP(0x8EDEF) { moveWEa(eaDisp16(A(0), kTypeSpriteSlot), D(2)); }
    VX_STEP(0x8EDF1) { moveLEa(eaIndexWord(A(5), 0, D(2).getLong()), eaDisp16(A(4), kEntityGraphicsPtr)); }
    VX_STEP(0x8EDF3) { moveWEa(eaIndexWord(A(5), kSpriteSlotSizeClass, D(2).getLong()), eaDisp16(A(4), kEntitySizeClass)); }
    VX_STEP(0x8EDF5) { moveBEa(eaDisp16(A(0), kTypeEntityClass), eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8EDF7) { moveBEa(eaIndexWord(A(5), kSpriteSlotColour, D(2).getLong()), eaDisp16(A(4), kEntityColour)); }
    // Without an animation table the script, both animation indexes and the directions are
    // cleared, and the parked animation number is not read at all.
    VX_STEP(0x8EDF9) { tstL(eaDisp16(A(0), kTypeAnimTable)); }
    VX_STEP(0x8EDFB) { if (branchTaken(kNE)) VX_JUMP(0x8EE0D); }
    VX_STEP(0x8EDFD) { clrL(eaDisp16(A(4), kEntityAnimTablePtr)); }
    VX_STEP(0x8EDFF) { clrL(eaDisp16(A(4), kEntityScriptPtr)); }
    VX_STEP(0x8EE01) { clrW(eaDisp16(A(4), kEntityAnimIndex)); }
    VX_STEP(0x8EE03) { clrW(eaDisp16(A(4), kEntityPrevAnimIndex)); }
    VX_STEP(0x8EE05) { clrW(eaDisp16(A(4), kEntityRequestedDir)); }
    VX_STEP(0x8EE07) { clrB(eaDisp16(A(4), kEntityMotionBits)); }
    VX_STEP(0x8EE09) { clrW(eaDisp16(A(4), kEntityFacing)); }
    VX_STEP(0x8EE0B) { VX_JUMP(0x8EE43); }
    VX_STEP(0x8EE0D) { moveLEa(eaDisp16(A(0), kTypeAnimTable), eaDisp16(A(4), kEntityAnimTablePtr)); }
    VX_STEP(0x8EE0F) { moveq(0, D(0)); }
    VX_STEP(0x8EE11) { moveBEa(eaDisp16(A(6), kParkedAnimIndex), D(0)); }
    // Bit 7 of the parked animation byte is not part of the number: 0x85 selects animation 5. The
    // mask also keeps the high byte of D0.W zero, so the direction loaded into D0 below is a clean
    // word.
    VX_STEP(0x8EE13) { andWImm(0x7F, D(0)); }
    VX_STEP(0x8EE15) { clrW(eaDisp16(A(4), kEntityAnimIndex)); }
    UPDATE_SET_ANIMATION(0x8EE17, A(4))
    VX_STEP(0x8EE35) { moveL(A(0).getLong(), pushL()); }
    // A6 holds the parked record throughout this routine, so A0 is borrowed for the direction
    // table instead. It is pushed and popped around the lookup because it points at the type
    // record.
    VX_STEP(0x8EE37) { lea(eaAbsLong(kAnimationDirections), A(0)); }
    VX_STEP(0x8EE39) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x8EE3B) { moveaL(popL(), A(0)); }
    UPDATE_FIRST_DIRECTION(0x8EE3D)
    VX_STEP(0x8EE43) { clrB(eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8EE45) { clrL(eaDisp16(A(4), kEntityRoutePtr)); }
    // The parked route step is restored, so the enemy carries on along its route where it left
    // off; spawnEnemy starts at step 0.
    VX_STEP(0x8EE47) { moveWEa(eaDisp16(A(6), kParkedRouteStep), eaDisp16(A(4), kEntityRouteStep)); }
    VX_STEP(0x8EE49) { moveq(0, D(0)); }
    VX_STEP(0x8EE4B) { moveBEa(eaDisp16(A(6), kParkedRouteNumber), D(0)); }
    VX_STEP(0x8EE4D) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityRouteNumber)); }
    // Z comes from storing the route number just above. As in spawnEnemy, number 0 leaves the
    // route pointer null and the on-route bit clear.
    VX_STEP(0x8EE4F) { if (branchTaken(kEQ)) VX_JUMP(0x8EE5B); }
    VX_STEP(0x8EE51) { moveaL(var(kEnemyRouteTablePtr), A(0)); }
    VX_STEP(0x8EE53) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8EE55) { addaWEa(eaIndexWord(A(0), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x8EE57) { moveL(A(0).getLong(), eaDisp16(A(4), kEntityRoutePtr)); }
    VX_STEP(0x8EE59) { bsetB(kOnRouteBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    // Revived and newly spawned enemies draw on the same stagger counter, so a mix of both created
    // in one frame still gets consecutive re-think delays.
    UPDATE_ENEMY_COMMON(0x8EE5B)
    VX_STEP(0x8EE6D) { moveq(0, D(0)); }
    // The parked frame is written after the animation has been started, so it is the one that
    // stands. It is kept as a byte and can be 0 to 255.
    VX_STEP(0x8EE6F) { moveBEa(eaDisp16(A(6), kParkedFrame), D(0)); }
    VX_STEP(0x8EE71) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityFrame)); }
    UPDATE_CLEAR_SCRIPT_WORK(0x8EE73)
    VX_STEP(0x8EE7D) { clrW(eaDisp16(A(4), kEntityControlMode)); }
    // The control, cycle, off-screen and link fields around here are reset explicitly, so the
    // enemy restarts its behaviour from scratch although its route step and frame were carried
    // over.
    VX_STEP(0x8EE7F) { clrB(eaDisp16(A(4), kEntityLastControl)); }
    VX_STEP(0x8EE81) { clrW(eaDisp16(A(4), kEntityCycleStartFrame)); }
    VX_STEP(0x8EE83) { clrW(eaDisp16(A(4), kEntityOffscreenFrames)); }
    VX_STEP(0x8EE85) { clrB(eaDisp16(A(4), kEntityDrawFlags)); }
    VX_STEP(0x8EE87) { clrL(eaDisp16(A(4), kEntityLinkedEntity)); }
    VX_STEP(0x8EE89) { moveWImm(0xFFFF, eaDisp16(A(4), kEntityStepBurst)); }
    // A6 is saved alone this time, since A4 is needed unchanged after the call: the layer is
    // stored through it once A6 is the parked record again.
    VX_STEP(0x8EE8B) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x8EE8D) { moveaL(A(4), A(6)); }
    VX_STEP(0x8EE8F) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x8EE91) { moveaL(popL(), A(6)); }
    VX_STEP(0x8EE93) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x8EE95) { VX_CALL(entry::kInitEnemyByType); }
    VX_STEP(0x8EE97) { moveq(0, D(0)); }
    VX_STEP(0x8EE99) { VX_RETURN; }
    VX_END;
}

// The type's routine is entered by RTS through its table entry, so its own RTS returns to the
// creator's caller.
void initEnemyByType(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8EF92) { moveq(0, D(0)); }
    VX_STEP(0x8EF95) { moveBEa(eaDisp16(A(4), kEntityType), D(0)); }
    VX_STEP(0x8EF97) { cmpWImm(kEnemyTypeCount, D(0)); }
    // The comparison is unsigned, and carry set means the type is below the count. A type at or
    // above it returns at once and keeps the general values, so the table is not read past its
    // end.
    VX_STEP(0x8EF99) { if (branchTaken(kCS)) VX_JUMP(0x8EF9D); }
    VX_STEP(0x8EF9B) { VX_RETURN; }
    // Two doublings turn the type into an offset into a table of 4-byte addresses: type 5 becomes
    // 10, then 20.
    VX_STEP(0x8EF9D) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8EF9F) { addW(D(0).getWord(), D(0)); }
    // The pushed address is popped by the RTS on the next step, which acts as a jump. The return
    // address of the call to this routine is then on top of the stack, so the type's routine goes
    // back to the step in the creator that sets D0 to 0.
    VX_STEP(0x8EFA1) { moveLEa(eaPcIndex(D(0).getWord(), kEnemyTypeInitTable), pushL()); }
    VX_STEP(0x8EFA3) { VX_RETURN; }
    VX_END;
}

#undef UPDATE_FIRST_DIRECTION
#undef UPDATE_CLEAR_SCRIPT_WORK
#undef UPDATE_ENEMY_COMMON

// The types whose set-up is a lone RTS.
template <uint32_t kEntry>
void typeInitNothing(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The step address is the template argument, so each type keeps an entry address of its own
    // although the bodies are identical.
    VX_STEP(kEntry) { VX_RETURN; }
    VX_END;
}

// The template's body is defined here, so code in other source files can link only against the
// addresses instantiated in this list. Another type with an empty set-up needs a line of its own.
template void typeInitNothing<0x8F05C>(uint32_t);
template void typeInitNothing<0x8F05E>(uint32_t);
template void typeInitNothing<0x8F060>(uint32_t);
template void typeInitNothing<0x8F062>(uint32_t);
template void typeInitNothing<0x8F064>(uint32_t);
template void typeInitNothing<0x8F066>(uint32_t);
template void typeInitNothing<0x8F068>(uint32_t);
template void typeInitNothing<0x8F06A>(uint32_t);
template void typeInitNothing<0x8F06C>(uint32_t);
template void typeInitNothing<0x8F06E>(uint32_t);
template void typeInitNothing<0x8F070>(uint32_t);
template void typeInitNothing<0x8F072>(uint32_t);
template void typeInitNothing<0x8F074>(uint32_t);
template void typeInitNothing<0x8F076>(uint32_t);
template void typeInitNothing<0x8F078>(uint32_t);
template void typeInitNothing<0x8F07A>(uint32_t);
template void typeInitNothing<0x8F07C>(uint32_t);
template void typeInitNothing<0x8F07E>(uint32_t);
template void typeInitNothing<0x8F080>(uint32_t);
template void typeInitNothing<0x8F082>(uint32_t);
template void typeInitNothing<0x8F084>(uint32_t);
template void typeInitNothing<0x8F086>(uint32_t);
template void typeInitNothing<0x8F088>(uint32_t);
template void typeInitNothing<0x8F092>(uint32_t);
template void typeInitNothing<0x8F0DE>(uint32_t);
template void typeInitNothing<0x8F0E0>(uint32_t);
template void typeInitNothing<0x8F106>(uint32_t);
template void typeInitNothing<0x8F110>(uint32_t);
template void typeInitNothing<0x8F112>(uint32_t);
template void typeInitNothing<0x8F114>(uint32_t);
template void typeInitNothing<0x8F116>(uint32_t);
template void typeInitNothing<0x8F118>(uint32_t);
template void typeInitNothing<0x8F11A>(uint32_t);
template void typeInitNothing<0x8F154>(uint32_t);

// initEnemyEnableBehaviour and initEnemyEnableBehaviour2: the update loop runs the behaviour.
template <uint32_t kEntry>
void typeInitEnableBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The creators have already cleared this byte and perhaps set the on-route bit in it. Setting
    // a single bit keeps that choice.
    VX_STEP(kEntry) { bsetB(kRunBehaviourBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(kEntry + 3) { VX_RETURN; }
    VX_END;
}

template void typeInitEnableBehaviour<entry::kInitEnemyEnableBehaviour>(uint32_t);
template void typeInitEnableBehaviour<entry::kInitEnemyEnableBehaviour2>(uint32_t);

// Undoes the on-route bit that the creator sets for a nonzero route number. The route number,
// pointer and step stay in the record.
void initEnemyIgnoreRoute(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F08A) { bclrB(kOnRouteBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F08D) { VX_RETURN; }
    VX_END;
}

// The re-think delay is the reload period -32 to +28 in steps of 4.
void initEnemyRandomDelay(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F094) { VX_CALL(entry::kRandomByte); }
    // Masking leaves 0 to 60 in steps of 4, and the bias of 32 is taken off after the period is
    // added. With period 100 and random byte 0x5A the mask leaves 24, and the delay is 24 + 100 -
    // 32 = 92.
    VX_STEP(0x8F097) { andWImm(kDelayJitterMask, D(0)); }
    VX_STEP(0x8F099) { addWEa(eaDisp16(A(4), kEntityReloadPeriod), D(0)); }
    VX_STEP(0x8F09B) { subWImm(kDelayJitterBias, D(0)); }
    // This replaces the staggered delay from the creator, so enemies of this type are spread by
    // chance rather than by order of creation.
    VX_STEP(0x8F09D) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityRethinkTimer)); }
    VX_STEP(0x8F09F) { tstL(eaDisp16(A(4), kEntityAnimTablePtr)); }
    // Without an animation table just the weapon kind remains to be set. Otherwise animation 0 is
    // started in place of the one the creator chose, while the direction fields keep the values
    // derived from that earlier animation.
    VX_STEP(0x8F0A1) { if (branchTaken(kEQ)) VX_JUMP(0x8F0C3); }
    VX_STEP(0x8F0A3) { moveq(0, D(0)); }
    UPDATE_SET_ANIMATION(0x8F0A5, A(4))
    VX_STEP(0x8F0C3) { moveBImm(kDelayedWeaponKind, eaDisp16(A(4), kEntityWeaponKind)); }
    VX_STEP(0x8F0C5) { VX_RETURN; }
    VX_END;
}

// Turns on the behaviour and the survives-hits bit, then starts the range word at 0 and copies the
// shot range into the impact kind word. It relies on the creator having filled in the shot range
// first.
void initEnemyCycleFromRange(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F0E2) { bsetB(kRunBehaviourBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F0E5) { bsetB(kSurvivesHitsBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x8F0E7) { clrW(eaDisp16(A(4), kEntityRange)); }
    // Clearing D0 first makes the copy unsigned: a shot range of 0xC8 becomes the word 200.
    VX_STEP(0x8F0E9) { moveq(0, D(0)); }
    VX_STEP(0x8F0EB) { moveBEa(eaDisp16(A(4), kEntityShotRange), D(0)); }
    VX_STEP(0x8F0ED) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityImpactKind)); }
    VX_STEP(0x8F0EF) { VX_RETURN; }
    VX_END;
}

// A route number r from 1 gives octant (r - 1) & 7, 0 a random one. The step is taken for the
// A6 of the creator's caller.
void initEnemyFixedDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F11C) { moveWEa(eaDisp16(A(4), kEntityRouteNumber), D(0)); }
    VX_STEP(0x8F11F) { subqW(1, D(0)); }
    // Route 1 becomes 0 and is used as it is, while route 0 becomes -1 and falls through to the
    // random byte. Route 10 gives 9, which is octant 1.
    VX_STEP(0x8F121) { if (branchTaken(kPL)) VX_JUMP(0x8F125); }
    VX_STEP(0x8F123) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x8F125) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x8F127) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityFacing)); }
    // The direction moves to D1 because the velocity routine takes the speed in D0 and the
    // direction in D1. The same two registers bring back the x and y steps, so the direction must
    // be stored before the call.
    VX_STEP(0x8F129) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8F12B) { moveWEa(eaDisp16(A(4), kEntitySpeed), D(0)); }
    VX_STEP(0x8F12D) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityRequestedDir)); }
    VX_STEP(0x8F12F) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x8F131) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityStepX)); }
    VX_STEP(0x8F133) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityStepY)); }
    VX_STEP(0x8F135) { VX_RETURN; }
    VX_END;
}

// Undrawn at first, on layer 3 whatever the ground, and the boss point 16 pixels in.
void initBossEnemy(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Clears bit 6 alone: the 0xC1 written by the creator becomes 0x81, so the record stays active
    // but is not drawn yet.
    VX_STEP(0x8F156) { andBImm(0xBF, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x8F159) { moveWEa(eaDisp16(A(4), kEntityX), D(0)); }
    VX_STEP(0x8F15B) { addWImm(kBossPointOffset, D(0)); }
    // The boss point, the boss pointer and the energy maximum are single shared variables, so
    // creating another boss overwrites those of the one before. An enemy at x 200 gives a boss
    // point x of 216.
    VX_STEP(0x8F15D) { moveW(D(0).getWord(), var(kBossPointX)); }
    VX_STEP(0x8F15F) { moveWEa(eaDisp16(A(4), kEntityY), D(0)); }
    VX_STEP(0x8F161) { addWImm(kBossPointOffset, D(0)); }
    VX_STEP(0x8F163) { moveW(D(0).getWord(), var(kBossPointY)); }
    VX_STEP(0x8F165) { moveL(A(4).getLong(), var(kBossEntityPtr)); }
    // This overwrites the ground layer the creator has just looked up, which works because the
    // type's set-up runs after that lookup.
    VX_STEP(0x8F167) { moveWImm(kBossLayer, eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x8F169) { moveq(0, D(0)); }
    // Energy is a byte in the record but a word in the shared maximum, so D0 is cleared first to
    // give an unsigned 0 to 255.
    VX_STEP(0x8F16B) { moveBEa(eaDisp16(A(4), kEntityEnergy), D(0)); }
    VX_STEP(0x8F16D) { moveW(D(0).getWord(), var(kBossEnergyMax)); }
    VX_STEP(0x8F16F) { VX_RETURN; }
    VX_END;
}

// One of the two players' graphics, and the look-alike animation table with the animation
// restarted; the size class stays.
void initPlayerLookalike(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8F18A) { moveL(A(6).getLong(), pushL()); }
    // The first look is written unconditionally and replaced only if bit 0 of the random byte is
    // set: 0x36 keeps the first, 0x37 switches to the second. Graphics and colour must change
    // together, as they belong to one sprite slot.
    VX_STEP(0x8F18D) { moveLEa(var(kLookalikeSprite1), eaDisp16(A(4), kEntityGraphicsPtr)); }
    VX_STEP(0x8F18F) { moveBEa(var(kLookalikeSprite1 + kSpriteSlotColour), eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8F191) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x8F193) { btstL(0, D(0)); }
    VX_STEP(0x8F195) { if (branchTaken(kEQ)) VX_JUMP(0x8F19B); }
    VX_STEP(0x8F197) { moveLEa(var(kLookalikeSprite2), eaDisp16(A(4), kEntityGraphicsPtr)); }
    VX_STEP(0x8F199) { moveBEa(var(kLookalikeSprite2 + kSpriteSlotColour), eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8F19B) { tstL(eaDisp16(A(4), kEntityAnimTablePtr)); }
    // A type without an animation table is not given one here; it gets the new graphics alone. The
    // jump lands on the pop of A6, so the stack is level on both paths.
    VX_STEP(0x8F19D) { if (branchTaken(kEQ)) VX_JUMP(0x8F1C1); }
    VX_STEP(0x8F19F) { moveLImm(kLookalikeAnimTable, eaDisp16(A(4), kEntityAnimTablePtr)); }
    // The animation number the creator left in the record is reused, so the same animation starts
    // again from the look-alike table. The new table pointer has to be stored before the restart.
    VX_STEP(0x8F1A1) { moveWEa(eaDisp16(A(4), kEntityAnimIndex), D(0)); }
    UPDATE_SET_ANIMATION(0x8F1A3, A(4))
    VX_STEP(0x8F1C1) { moveaL(popL(), A(6)); }
    VX_STEP(0x8F1C3) { VX_RETURN; }
    VX_END;
}

}  // namespace game::update
