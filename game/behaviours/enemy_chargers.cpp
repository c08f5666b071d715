// Enemies that move in bursts and hops: the stepping charger decides a direction and a number of
// steps and leaves the stepping to its burst animation; the hop step moves a hopping entity along
// its arc and keeps its layer; the bouncer flies straight and reflects off walls.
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

// Between bursts: stand facing a player in a line of fire (animation 5), or burst toward the
// target (animation 6) along the path's first run, at most four cells, or straight over the whole
// distance when the target is on another level or no path is found.
void steppingChargerBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96334) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x96337) { if (branchTaken(kPL)) VX_JUMP(0x9633B); }
    VX_STEP(0x96339) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x9633B) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x9633D) { if (branchTaken(kPL)) VX_JUMP(0x96341); }
    VX_STEP(0x9633F) { clrW(eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x96341) { tstW(eaDisp16(A(6), kEntityStepBurst)); }
    VX_STEP(0x96343) { if (branchTaken(kPL)) VX_JUMP(0x96367); }
    VX_STEP(0x96345) { btstB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x96347) { if (branchTaken(kNE)) VX_JUMP(0x963DF); }
    // D2 starts as the facing, so a fire decision that does not look hands the facing back.
    VX_STEP(0x96349) { moveWEa(eaDisp16(A(6), kEntityFacing), D(2)); }
    VX_STEP(0x9634B) { VX_CALL(entry::kEnemyTryFire); }
    VX_STEP(0x9634D) { tstW(D(0)); }
    VX_STEP(0x9634F) { if (branchTaken(kMI)) VX_JUMP(0x9635B); }
    VX_STEP(0x96351) { bclrB(kHighHopBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x96353) { cmpWImm(1, D(0)); }
    VX_STEP(0x96355) { if (branchTaken(kEQ)) VX_JUMP(0x963C7); }
    VX_STEP(0x96357) { moveW(D(2).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96359) { VX_JUMP(0x963C7); }
    VX_STEP(0x9635B) { tstB(eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x9635D) { if (branchTaken(kEQ)) VX_JUMP(0x96369); }
    VX_STEP(0x9635F) { subqB(1, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x96361) { if (branchTaken(kMI)) VX_JUMP(0x96369); }
    VX_STEP(0x96363) { tstW(eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x96365) { if (branchTaken(kEQ)) VX_JUMP(0x9636B); }
    VX_STEP(0x96367) { VX_RETURN; }
    VX_STEP(0x96369) { moveBImm(4, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x9636B) { VX_CALL(entry::kChooseEnemyTarget); }
    VX_STEP(0x9636D) { moveWEa(eaDisp16(A(4), kEntityLayer), D(0)); }
    VX_STEP(0x9636F) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x96371) { if (branchTaken(kNE)) VX_JUMP(0x9637F); }
    VX_STEP(0x96373) { VX_CALL(entry::kRequestPathToGivenTarget); }
    VX_STEP(0x96375) { tstW(D(0)); }
    VX_STEP(0x96377) { if (branchTaken(kEQ)) VX_JUMP(0x9637F); }
    VX_STEP(0x96379) { if (branchTaken(kPL)) VX_JUMP(0x96387); }
    VX_STEP(0x9637B) { moveWImm(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x9637D) { VX_JUMP(0x963C7); }
    // Straight at the target over the whole distance, in whole cells, as a high hop.
    VX_STEP(0x9637F) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x96381) { lsrW(4, D(1)); }
    VX_STEP(0x96383) { bsetB(kHighHopBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x96385) { VX_JUMP(0x9638D); }
    VX_STEP(0x96387) { cmpWImm(4, D(1)); }
    VX_STEP(0x96389) { if (branchTaken(kCS)) VX_JUMP(0x9638D); }
    VX_STEP(0x9638B) { moveq(4, D(1)); }
    // Burst along D0 over D1 cells (at least one): steps of two thirds of the speed.
    VX_STEP(0x9638D) { tstW(D(1)); }
    VX_STEP(0x9638F) { if (branchTaken(kNE)) VX_JUMP(0x96393); }
    VX_STEP(0x96391) { moveq(1, D(1)); }
    VX_STEP(0x96393) { lslW(4, D(1)); }
    VX_STEP(0x96395) { tstW(eaDisp16(A(6), kEntitySpeed)); }
    VX_STEP(0x96397) { if (branchTaken(kEQ)) VX_JUMP(0x963C7); }
    VX_STEP(0x96399) { andLImm(0xFFFF, D(1)); }
    VX_STEP(0x9639B) { divuWEa(eaDisp16(A(6), kEntitySpeed), D(1)); }
    VX_STEP(0x9639D) { VX_CALL(entry::kReverseDirectionIfCeaseFire); }
    VX_STEP(0x9639F) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x963A1) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityStepBurst)); }
    VX_STEP(0x963A3) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x963A5) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(0x963A7) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x963A9) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x963AB) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityStepX)); }
    VX_STEP(0x963AD) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityStepY)); }
    VX_STEP(0x963AF) { moveq(6, D(0)); }
    GAME_SET_ANIMATION(0x963B1)
    VX_STEP(0x963C5) { VX_RETURN; }
    VX_STEP(0x963C7) { moveq(5, D(0)); }
    GAME_SET_ANIMATION(0x963C9)
    VX_STEP(0x963DD) { VX_RETURN; }
    // On a route: a search after every burst, else a burst of 10 along the next byte as it is.
    ENEMY_RELOAD_RETHINK(0x963DF)
    VX_STEP(0x963E9) { VX_CALL(entry::kChooseEnemyTarget); }
    VX_STEP(0x963EB) { VX_CALL(entry::kRequestPathToGivenTarget); }
    VX_STEP(0x963ED) { tstW(D(0)); }
    VX_STEP(0x963EF) { if (branchTaken(kLE)) VX_JUMP(0x963FD); }
    ENEMY_LEAVE_ROUTE(0x963F1)
    VX_STEP(0x963FB) { VX_JUMP(0x96387); }
    ENEMY_ROUTE_BYTE(0x963FD)
    VX_STEP(0x96405) { cmpWImm(0xFF, D(0)); }
    VX_STEP(0x96407) { if (branchTaken(kNE)) VX_JUMP(0x9640F); }
    VX_STEP(0x96409) { clrW(eaDisp16(A(6), kEntityRouteStep)); }
    VX_STEP(0x9640B) { bclrB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x9640D) { VX_JUMP(0x9636B); }
    VX_STEP(0x9640F) { addqW(1, eaDisp16(A(6), kEntityRouteStep)); }
    VX_STEP(0x96411) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96413) { moveWImm(10, eaDisp16(A(6), kEntityStepBurst)); }
    VX_STEP(0x96415) { VX_JUMP(0x963AF); }
    // requestPathToGivenTarget: the path request toward the record in A4.
    VX_STEP(0x9646A) { bclrB(kHighHopBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    ENEMY_PATH_START(0x9646D)
    ENEMY_PATH_SEARCH(0x96475)
    // startChargerRoute: reached only through an address of the game data.
    VX_STEP(0x9653E) { tstW(eaDisp16(A(6), kEntityRouteNumber)); }
    VX_STEP(0x96541) { if (branchTaken(kEQ)) VX_JUMP(0x963C7); }
    ENEMY_START_ROUTE(0x96543)
    VX_STEP(0x96551) { VX_JUMP(0x963DF); }
    VX_END;
}

// One step of a hop: the step, the arc's offset on screen, the layer near the ground, and the arc
// held up while the entity moves down across a wall. A high hop flies above every layer.
void airborneMotionBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96560) { bsetB(kMapCollisionBit, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x96563) { btstB(kHighHopBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x96565) { if (branchTaken(kEQ)) VX_JUMP(0x9656B); }
    VX_STEP(0x96567) { moveWImm(4, eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x96569) { bclrB(kMapCollisionBit, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x9656B) { cmpBImm(3, eaDisp16(A(6), kEntityArcHeight)); }
    VX_STEP(0x9656D) { if (branchTaken(kCC)) VX_JUMP(0x965B1); }
    VX_STEP(0x9656F) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x96571) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x96573) { btstB(1, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x96575) { if (branchTaken(kEQ)) VX_JUMP(0x965B1); }
    VX_STEP(0x96577) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(0)); }
    VX_STEP(0x96579) { lslW(2, D(0)); }
    VX_STEP(0x9657B) { lea(eaAbsLong(kSizeClassExtents), A(4)); }
    VX_STEP(0x9657D) { moveWEa(eaIndexWord(A(4), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x9657F) { moveWEa(eaIndexWord(A(4), 2, D(0).getLong()), D(2)); }
    VX_STEP(0x96581) { lsrW(1, D(1)); }
    VX_STEP(0x96583) { lsrW(1, D(2)); }
    VX_STEP(0x96585) { addWEa(eaIndirect(A(6)), D(1)); }
    VX_STEP(0x96587) { addWEa(eaDisp16(A(6), kEntityY), D(2)); }
    VX_STEP(0x96589) { subqW(4, D(2)); }
    // A probe point off the map reads as wall; the map's cells are never read past its edge.
    VX_STEP(0x9658B) { moveWEa(var(kMapWidth), D(4)); }
    VX_STEP(0x9658D) { lslW(4, D(4)); }
    VX_STEP(0x9658F) { cmpW(D(4).getWord(), D(1)); }
    VX_STEP(0x96591) { if (branchTaken(kCC)) VX_JUMP(0x965AF); }
    VX_STEP(0x96593) { moveWEa(var(kMapHeight), D(4)); }
    VX_STEP(0x96595) { lslW(4, D(4)); }
    VX_STEP(0x96597) { cmpW(D(4).getWord(), D(2)); }
    VX_STEP(0x96599) { if (branchTaken(kCC)) VX_JUMP(0x965AF); }
    VX_STEP(0x9659B) { lsrW(4, D(2)); }
    VX_STEP(0x9659D) { muluWEa(var(kMapRowBytes), D(2)); }
    VX_STEP(0x9659F) { lsrW(4, D(1)); }
    VX_STEP(0x965A1) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x965A3) { addW(D(1).getWord(), D(2)); }
    VX_STEP(0x965A5) { moveaL(var(kTileMapPtr), A(4)); }
    VX_STEP(0x965A7) { moveBEa(eaIndexWord(A(4), 0, D(2).getLong()), D(0)); }
    VX_STEP(0x965A9) { andBImm(0x38, D(0)); }
    VX_STEP(0x965AB) { cmpBImm(8, D(0)); }
    VX_STEP(0x965AD) { if (branchTaken(kNE)) VX_JUMP(0x965B1); }
    VX_STEP(0x965AF) { addWImm(0x101, eaDisp16(A(6), kEntityArcSpeed)); }
    VX_STEP(0x965B1) { moveWEa(eaDisp16(A(6), kEntityStepX), D(0)); }
    VX_STEP(0x965B3) { addW(D(0).getWord(), eaIndirect(A(6))); }
    VX_STEP(0x965B5) { moveWEa(eaDisp16(A(6), kEntityStepY), D(0)); }
    VX_STEP(0x965B7) { addW(D(0).getWord(), eaDisp16(A(6), kEntityY)); }
    // The arc: 1 pixel a step at speeds 3 to 5, 2 from 6 on, twice that in a high hop.
    VX_STEP(0x965B9) { moveBEa(eaDisp16(A(6), kEntityArcSpeed), D(0)); }
    VX_STEP(0x965BB) { if (branchTaken(kPL)) VX_JUMP(0x965BF); }
    VX_STEP(0x965BD) { negB(D(0)); }
    VX_STEP(0x965BF) { cmpBImm(3, D(0)); }
    VX_STEP(0x965C1) { if (branchTaken(kCS)) VX_JUMP(0x965DB); }
    VX_STEP(0x965C3) { moveq(1, D(1)); }
    VX_STEP(0x965C5) { cmpBImm(6, D(0)); }
    VX_STEP(0x965C7) { if (branchTaken(kCS)) VX_JUMP(0x965CB); }
    VX_STEP(0x965C9) { moveq(2, D(1)); }
    VX_STEP(0x965CB) { btstB(kHighHopBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x965CD) { if (branchTaken(kEQ)) VX_JUMP(0x965D1); }
    VX_STEP(0x965CF) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x965D1) { tstB(eaDisp16(A(6), kEntityArcSpeed)); }
    VX_STEP(0x965D3) { if (branchTaken(kMI)) VX_JUMP(0x965D9); }
    VX_STEP(0x965D5) { subW(D(1).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x965D7) { VX_RETURN; }
    VX_STEP(0x965D9) { addW(D(1).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x965DB) { VX_RETURN; }
    VX_END;
}

// Straight flight that reflects off the walls of the last frame's contact, losing the low byte of
// weaponPower at each contact; when the energy runs out animation 4 starts.
void bounceOffWallsBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96F34) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96F37) { cmpWImm(15, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96F39) { if (branchTaken(kNE)) VX_JUMP(0x96F3D); }
    VX_STEP(0x96F3B) { clrW(eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x96F3D) { tstB(eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x96F3F) { if (branchTaken(kNE)) VX_JUMP(0x96F5D); }
    VX_STEP(0x96F41) { tstW(eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96F43) { if (branchTaken(kNE)) VX_JUMP(0x96F47); }
    VX_STEP(0x96F45) { moveWImm(6, eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96F47) { tstL(eaDisp16(A(6), kEntityStepX)); }
    VX_STEP(0x96F49) { if (branchTaken(kNE)) VX_JUMP(0x96F53); }
    VX_STEP(0x96F4B) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x96F4D) { andWImm(7, D(0)); }
    VX_STEP(0x96F4F) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x96F51) { VX_JUMP(0x96F8F); }
    VX_STEP(0x96F53) { moveWEa(eaDisp16(A(6), kEntityStepX), D(0)); }
    VX_STEP(0x96F55) { addW(D(0).getWord(), eaIndirect(A(6))); }
    VX_STEP(0x96F57) { moveWEa(eaDisp16(A(6), kEntityStepY), D(0)); }
    VX_STEP(0x96F59) { addW(D(0).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x96F5B) { VX_RETURN; }
    VX_STEP(0x96F5D) { cmpBImm(0x28, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x96F5F) { if (branchTaken(kEQ)) VX_JUMP(0x96F81); }
    VX_STEP(0x96F61) { moveBEa(eaDisp16(A(6), kEntityWeaponPower + 1), D(0)); }
    VX_STEP(0x96F63) { subB(D(0).getByte(), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x96F65) { if (branchTaken(kCC)) VX_JUMP(0x96F81); }
    VX_STEP(0x96F67) { clrB(eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x96F69) { moveq(4, D(0)); }
    GAME_SET_ANIMATION(0x96F6B)
    VX_STEP(0x96F7F) { VX_RETURN; }
    VX_STEP(0x96F81) { moveq(0, D(1)); }
    VX_STEP(0x96F83) { moveBEa(eaDisp16(A(6), kEntityContactBits), D(1)); }
    VX_STEP(0x96F85) { lea(eaAbsLong(kWallReflectionTable), A(0)); }
    VX_STEP(0x96F87) { moveq(0, D(0)); }
    VX_STEP(0x96F89) { moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }
    VX_STEP(0x96F8B) { eorW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96F8D) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x96F8F) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x96F91) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityRequestedDir)); }
    VX_STEP(0x96F93) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x96F95) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x96F97) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x96F99) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityStepX)); }
    VX_STEP(0x96F9B) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityStepY)); }
    VX_STEP(0x96F9D) { addW(D(0).getWord(), eaIndirect(A(6))); }
    VX_STEP(0x96F9F) { addW(D(1).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x96FA1) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
