// Enemies that roam along walls and corridors without a path search: at each decision three probe
// lines of the navigation grid (side A, ahead, side B) tell where walls and players' sight lines
// lie; the enemy fires ahead, turns toward a player, follows a wall, pauses at junctions or
// reverses, and its walking animation moves it.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/behaviours/enemy_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;

// The wall memory in drawFlags: bit 3 side B, bit 4 side A, bit 5 a junction pause taken. The
// probe leaves the blocked sides in D7 bits 2 (A), 1 (ahead) and 0 (B), target marks in bits 7, 6
// and 5, and the free cells in D6 bytes 3 (A), 2 (ahead) and 1 (B); four or more is a long run.
void wallFollowerBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95FBA) { tstB(eaDisp16(A(6), kEntityWeaponKind)); }
    VX_STEP(0x95FBD) { if (branchTaken(kEQ)) VX_JUMP(0x95FC5); }
    VX_STEP(0x95FBF) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x95FC1) { if (branchTaken(kPL)) VX_JUMP(0x95FC5); }
    VX_STEP(0x95FC3) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x95FC5) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x95FC7) { VX_CALL(entry::kControlBitsToDirection); }
    VX_STEP(0x95FC9) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x95FCB) { if (branchTaken(kNE)) VX_JUMP(0x95FD7); }
    VX_STEP(0x95FCD) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x95FCF) { andWImm(3, D(0)); }
    VX_STEP(0x95FD1) { moveq(1, D(1)); }
    VX_STEP(0x95FD3) { lslWReg(D(0), D(1)); }
    VX_STEP(0x95FD5) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFacing)); }
    // Against a wall the routine thinks in one frame out of eleven.
    VX_STEP(0x95FD7) { tstB(eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x95FD9) { if (branchTaken(kEQ)) VX_JUMP(0x95FDF); }
    VX_STEP(0x95FDB) { subqB(1, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x95FDD) { if (branchTaken(kPL)) VX_JUMP(0x960F3); }
    VX_STEP(0x95FDF) { moveBImm(10, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x95FE1) { bsetB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x95FE3) { tstB(eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x95FE5) { if (branchTaken(kNE)) VX_JUMP(0x95FEB); }
    VX_STEP(0x95FE7) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x95FE9) { if (branchTaken(kPL)) VX_JUMP(0x960F3); }
    VX_STEP(0x95FEB) { tstW(var(kTimedObjectTimer)); }
    VX_STEP(0x95FED) { if (branchTaken(kMI)) VX_JUMP(0x95FF7); }
    VX_STEP(0x95FEF) { moveaL(var(kTimedObjectPtr), A(4)); }
    VX_STEP(0x95FF1) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x95FF3) { cmpWImm(0x20, D(1)); }
    VX_STEP(0x95FF5) { if (branchTaken(kCS)) VX_JUMP(0x960F5); }
    ENEMY_PATH_START(0x95FF7)
    VX_STEP(0x95FFF) { moveWEa(eaDisp16(A(6), kEntityFacing), var(kProbeFacing)); }
    ENEMY_RELOAD_RETHINK(0x96001)
    VX_STEP(0x9600B) { VX_CALL(entry::kNavProbe); }
    // Sight-line marks: ahead fires (when reloaded) and walks on, side B before side A turns.
    VX_STEP(0x9600D) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x9600F) { andWImm(0xE0, D(0)); }
    VX_STEP(0x96011) { if (branchTaken(kEQ)) VX_JUMP(0x96029); }
    VX_STEP(0x96013) { bclrB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x96015) { btstL(6, D(7)); }
    VX_STEP(0x96017) { if (branchTaken(kEQ)) VX_JUMP(0x96023); }
    VX_STEP(0x96019) { tstW(eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x9601B) { if (branchTaken(kNE)) VX_JUMP(0x960D5); }
    VX_STEP(0x9601D) { moveWEa(eaDisp16(A(6), kEntityReloadPeriod), eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x9601F) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x96021) { VX_JUMP(0x960D5); }
    VX_STEP(0x96023) { btstL(5, D(7)); }
    VX_STEP(0x96025) { if (branchTaken(kNE)) VX_JUMP(0x960C1); }
    VX_STEP(0x96027) { VX_JUMP(0x960B3); }
    // By the walls: D2 = cA, D3 = cF, D4 = cB.
    VX_STEP(0x96029) { moveL(D(6).getLong(), D(2)); }
    VX_STEP(0x9602B) { rolL(8, D(2)); }
    VX_STEP(0x9602D) { andWImm(0xFF, D(2)); }
    VX_STEP(0x9602F) { moveL(D(6).getLong(), D(3)); }
    VX_STEP(0x96031) { swap(D(3)); }
    VX_STEP(0x96033) { andWImm(0xFF, D(3)); }
    VX_STEP(0x96035) { moveL(D(6).getLong(), D(4)); }
    VX_STEP(0x96037) { lsrW(8, D(4)); }
    VX_STEP(0x96039) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x9603B) { andWImm(7, D(0)); }
    VX_STEP(0x9603D) { if (branchTaken(kEQ)) VX_JUMP(0x960D5); }
    VX_STEP(0x9603F) { cmpWImm(1, D(0)); }
    VX_STEP(0x96041) { if (branchTaken(kEQ)) VX_JUMP(0x96059); }
    VX_STEP(0x96043) { cmpWImm(2, D(0)); }
    VX_STEP(0x96045) { if (branchTaken(kEQ)) VX_JUMP(0x9608D); }
    VX_STEP(0x96047) { cmpWImm(3, D(0)); }
    VX_STEP(0x96049) { if (branchTaken(kEQ)) VX_JUMP(0x960B3); }
    VX_STEP(0x9604B) { cmpWImm(4, D(0)); }
    VX_STEP(0x9604D) { if (branchTaken(kEQ)) VX_JUMP(0x96073); }
    VX_STEP(0x9604F) { cmpWImm(5, D(0)); }
    VX_STEP(0x96051) { if (branchTaken(kEQ)) VX_JUMP(0x960A1); }
    VX_STEP(0x96053) { cmpWImm(6, D(0)); }
    VX_STEP(0x96055) { if (branchTaken(kEQ)) VX_JUMP(0x960C1); }
    VX_STEP(0x96057) { VX_JUMP(0x960CF); }
    // A wall on side B alone.
    VX_STEP(0x96059) { bsetB(kWallSideBBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x9605B) { btstB(kWallSideABit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x9605D) { if (branchTaken(kNE)) VX_JUMP(0x960D5); }
    VX_STEP(0x9605F) { cmpWImm(4, D(3)); }
    VX_STEP(0x96061) { if (branchTaken(kCS)) VX_JUMP(0x96069); }
    VX_STEP(0x96063) { cmpWImm(4, D(2)); }
    VX_STEP(0x96065) { if (branchTaken(kCS)) VX_JUMP(0x960D5); }
    VX_STEP(0x96067) { VX_JUMP(0x960A5); }
    VX_STEP(0x96069) { cmpWImm(4, D(2)); }
    VX_STEP(0x9606B) { if (branchTaken(kCC)) VX_JUMP(0x960D5); }
    VX_STEP(0x9606D) { cmpW(D(3).getWord(), D(2)); }
    VX_STEP(0x9606F) { if (branchTaken(kEQ)) VX_JUMP(0x960D5); }
    VX_STEP(0x96071) { VX_JUMP(0x960CF); }
    // A wall on side A alone.
    VX_STEP(0x96073) { bsetB(kWallSideABit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x96075) { btstB(kWallSideBBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x96077) { if (branchTaken(kNE)) VX_JUMP(0x960D5); }
    VX_STEP(0x96079) { cmpWImm(4, D(3)); }
    VX_STEP(0x9607B) { if (branchTaken(kCS)) VX_JUMP(0x96083); }
    VX_STEP(0x9607D) { cmpWImm(4, D(4)); }
    VX_STEP(0x9607F) { if (branchTaken(kCS)) VX_JUMP(0x960D5); }
    VX_STEP(0x96081) { VX_JUMP(0x960A5); }
    VX_STEP(0x96083) { cmpWImm(4, D(4)); }
    VX_STEP(0x96085) { if (branchTaken(kCC)) VX_JUMP(0x960D5); }
    VX_STEP(0x96087) { cmpW(D(3).getWord(), D(4)); }
    VX_STEP(0x96089) { if (branchTaken(kEQ)) VX_JUMP(0x960D5); }
    VX_STEP(0x9608B) { VX_JUMP(0x960CF); }
    // A wall ahead alone.
    VX_STEP(0x9608D) { cmpWImm(4, D(2)); }
    VX_STEP(0x9608F) { if (branchTaken(kCS)) VX_JUMP(0x96097); }
    VX_STEP(0x96091) { cmpWImm(4, D(4)); }
    VX_STEP(0x96093) { if (branchTaken(kCS)) VX_JUMP(0x960B3); }
    VX_STEP(0x96095) { VX_JUMP(0x960AD); }
    VX_STEP(0x96097) { cmpWImm(4, D(4)); }
    VX_STEP(0x96099) { if (branchTaken(kCC)) VX_JUMP(0x960C1); }
    VX_STEP(0x9609B) { cmpW(D(2).getWord(), D(4)); }
    VX_STEP(0x9609D) { if (branchTaken(kEQ)) VX_JUMP(0x960C1); }
    VX_STEP(0x9609F) { VX_JUMP(0x960CF); }
    VX_STEP(0x960A1) { andBImm(0xE7, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960A3) { VX_JUMP(0x960D5); }
    // A junction pauses on its first choice and carries the choice out on the next.
    VX_STEP(0x960A5) { bsetB(kJunctionPauseBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960A7) { if (branchTaken(kEQ)) VX_JUMP(0x960F5); }
    VX_STEP(0x960A9) { bclrB(kJunctionPauseBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960AB) { VX_JUMP(0x960D5); }
    VX_STEP(0x960AD) { bsetB(kJunctionPauseBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960AF) { if (branchTaken(kEQ)) VX_JUMP(0x960F5); }
    VX_STEP(0x960B1) { bclrB(kJunctionPauseBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960B3) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x960B5) { VX_CALL(entry::kTurnDirectionA); }
    VX_STEP(0x960B7) { VX_CALL(entry::kTurnDirectionA); }
    VX_STEP(0x960B9) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x960BB) { bclrB(kWallSideBBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960BD) { bsetB(kWallSideABit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960BF) { VX_JUMP(0x960D5); }
    VX_STEP(0x960C1) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x960C3) { VX_CALL(entry::kTurnDirectionB); }
    VX_STEP(0x960C5) { VX_CALL(entry::kTurnDirectionB); }
    VX_STEP(0x960C7) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x960C9) { bsetB(kWallSideBBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960CB) { bclrB(kWallSideABit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x960CD) { VX_JUMP(0x960D5); }
    VX_STEP(0x960CF) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x960D1) { VX_CALL(entry::kReverseDirection); }
    VX_STEP(0x960D3) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFacing)); }
    // The walking animation of the facing; a running one goes on.
    VX_STEP(0x960D5) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x960D7) { VX_CALL(entry::kDirectionToAnimNumber); }
    VX_STEP(0x960D9) { VX_CALL(entry::kRemapAnimationIfCeaseFire); }
    VX_STEP(0x960DB) { cmpWEa(eaDisp16(A(6), kEntityAnimIndex), D(0)); }
    VX_STEP(0x960DD) { if (branchTaken(kEQ)) VX_JUMP(0x960F3); }
    GAME_SET_ANIMATION(0x960DF)
    VX_STEP(0x960F3) { VX_RETURN; }
    // The pause animation of the facing's octant, restarted; both wall bits set.
    VX_STEP(0x960F5) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x960F7) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x960F9) { lea(eaAbsLong(kPauseAnimationTable), A(0)); }
    VX_STEP(0x960FB) { moveq(0, D(1)); }
    VX_STEP(0x960FD) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x960FF) { moveW(D(1).getWord(), D(0)); }
    GAME_SET_ANIMATION(0x96101)
    VX_STEP(0x96115) { orBImm(0x18, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x96117) { VX_RETURN; }
    // endWallFollowerPause: reached only through an address of the game data.
    VX_STEP(0x9625E) { moveq(5, D(0)); }
    GAME_SET_ANIMATION(0x96261)
    VX_STEP(0x96275) { bclrB(kJunctionPauseBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x96277) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
