// Enemies that walk toward their target: the path walker, which moves itself one step a call; the
// walker-shooter, which hides, emerges, walks and shoots at random; and the animated walkers,
// whose animation scripts do the walking while the behaviour picks the animation. All of them
// ask the navigation code for the first step of a path and fall back on a scripted route.
//
// A route whose only byte is its end would send the walkers from the route's end through a
// search and a fresh start back to its end within one call for as long as the search finds
// nothing; D5 counts the fresh starts of a call, and a second one takes the no-move road.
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

// One step a call toward the target, or along the route while no path is found; stands while a
// player is in a line of fire, keeps pushing against a wall for ten calls, climbs ramps straight.
void pathWalkerBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95E18) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x95E1B) { if (branchTaken(kPL)) VX_JUMP(0x95E1F); }
    VX_STEP(0x95E1D) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x95E1F) { moveq(0, D(5)); }
    VX_STEP(0x95E21) { btstB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x95E23) { if (branchTaken(kNE)) VX_JUMP(0x95E83); }
    // Against a wall the last step goes on for ten calls.
    VX_STEP(0x95E25) { tstB(eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x95E27) { if (branchTaken(kEQ)) VX_JUMP(0x95E2D); }
    VX_STEP(0x95E29) { subqB(1, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x95E2B) { if (branchTaken(kPL)) VX_JUMP(0x95E71); }
    VX_STEP(0x95E2D) { moveBImm(10, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x95E2F) { VX_CALL(entry::kEnemyTryFire); }
    VX_STEP(0x95E31) { moveq(0, D(5)); }
    VX_STEP(0x95E33) { tstW(D(0)); }
    VX_STEP(0x95E35) { if (branchTaken(kPL)) VX_JUMP(0x95E79); }
    VX_STEP(0x95E37) { btstB(kRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x95E39) { if (branchTaken(kEQ)) VX_JUMP(0x95E4B); }
    VX_STEP(0x95E3B) { btstB(0, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x95E3D) { if (branchTaken(kEQ)) VX_JUMP(0x95E43); }
    VX_STEP(0x95E3F) { moveq(1, D(0)); }
    VX_STEP(0x95E41) { VX_JUMP(0x95E5F); }
    VX_STEP(0x95E43) { btstB(1, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x95E45) { if (branchTaken(kEQ)) VX_JUMP(0x95E4B); }
    VX_STEP(0x95E47) { moveq(2, D(0)); }
    VX_STEP(0x95E49) { VX_JUMP(0x95E5F); }
    VX_STEP(0x95E4B) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x95E4D) { if (branchTaken(kPL)) VX_JUMP(0x95E71); }
    ENEMY_RELOAD_RETHINK(0x95E4F)
    VX_STEP(0x95E59) { VX_CALL(entry::kRequestTargetPathC); }
    VX_STEP(0x95E5B) { tstW(D(0)); }
    VX_STEP(0x95E5D) { if (branchTaken(kEQ)) VX_JUMP(0x95EB5); }
    // Move along D0.w; a negative direction (the search was refused) moves nothing.
    VX_STEP(0x95E5F) { tstW(D(0)); }
    VX_STEP(0x95E61) { if (branchTaken(kMI)) VX_JUMP(0x95E79); }
    VX_STEP(0x95E63) { VX_CALL(entry::kReverseDirectionIfCeaseFire); }
    VX_STEP(0x95E65) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x95E67) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x95E69) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x95E6B) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x95E6D) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityStepX)); }
    VX_STEP(0x95E6F) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityStepY)); }
    VX_STEP(0x95E71) { moveWEa(eaDisp16(A(6), kEntityStepX), D(0)); }
    VX_STEP(0x95E73) { addW(D(0).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x95E75) { moveWEa(eaDisp16(A(6), kEntityStepY), D(0)); }
    VX_STEP(0x95E77) { addW(D(0).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x95E79) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x95E7B) { cmpWImm(16, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x95E7D) { if (branchTaken(kCS)) VX_JUMP(0x95E81); }
    VX_STEP(0x95E7F) { clrW(eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x95E81) { VX_RETURN; }
    // Following a route: one byte a call, and a search now and then unless aiLevel is 0.
    VX_STEP(0x95E83) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x95E85) { if (branchTaken(kPL)) VX_JUMP(0x95E9B); }
    VX_STEP(0x95E87) { tstW(eaDisp16(A(6), kEntityAiLevel)); }
    VX_STEP(0x95E89) { if (branchTaken(kEQ)) VX_JUMP(0x95E9B); }
    ENEMY_RELOAD_RETHINK(0x95E8B)
    VX_STEP(0x95E95) { VX_CALL(entry::kRequestTargetPathC); }
    VX_STEP(0x95E97) { tstW(D(0)); }
    VX_STEP(0x95E99) { if (branchTaken(kGT)) VX_JUMP(0x95ECF); }
    ENEMY_ROUTE_BYTE(0x95E9B)
    VX_STEP(0x95EA3) { cmpWImm(0xFE, D(0)); }
    VX_STEP(0x95EA5) { if (branchTaken(kEQ)) VX_JUMP(0x95ECF); }
    VX_STEP(0x95EA7) { cmpWImm(0xFF, D(0)); }
    VX_STEP(0x95EA9) { if (branchTaken(kEQ)) VX_JUMP(0x95EAF); }
    VX_STEP(0x95EAB) { addqW(1, eaDisp16(A(6), kEntityRouteStep)); }
    VX_STEP(0x95EAD) { VX_JUMP(0x95E5F); }
    VX_STEP(0x95EAF) { clrW(eaDisp16(A(6), kEntityRouteStep)); }
    VX_STEP(0x95EB1) { bclrB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x95EB3) { VX_JUMP(0x95E59); }
    VX_STEP(0x95EB5) { tstW(eaDisp16(A(6), kEntityRouteNumber)); }
    VX_STEP(0x95EB7) { if (branchTaken(kEQ)) VX_JUMP(0x95E79); }
    VX_STEP(0x95EB9) { tstW(D(5)); }
    VX_STEP(0x95EBB) { if (branchTaken(kNE)) VX_JUMP(0x95E79); }
    VX_STEP(0x95EBD) { moveq(-1, D(5)); }
    ENEMY_START_ROUTE(0x95EBF)
    VX_STEP(0x95ECD) { VX_JUMP(0x95E83); }
    // A found path (or the route byte 0xFE, carried in D0) ends route-following for good.
    ENEMY_LEAVE_ROUTE(0x95ECF)
    VX_STEP(0x95ED9) { VX_JUMP(0x95E5F); }
    // requestTargetPathC: the path request toward the enemy's target.
    ENEMY_PATH_START(0x95EE0)
    VX_STEP(0x95EE9) { VX_CALL(entry::kChooseEnemyTarget); }
    ENEMY_PATH_SEARCH(0x95EEB)
    VX_END;
}

// Hidden (animation 0), emerging (1), up (3) and sinking (2): one timer runs through all four;
// while up it fires in a random direction on its reload and walks toward its target.
void walkerShooterBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96640) { moveWEa(eaDisp16(A(6), kEntityAnimIndex), D(0)); }
    VX_STEP(0x96643) { if (branchTaken(kEQ)) VX_JUMP(0x96657); }
    VX_STEP(0x96645) { cmpWImm(1, D(0)); }
    VX_STEP(0x96647) { if (branchTaken(kEQ)) VX_JUMP(0x96653); }
    VX_STEP(0x96649) { cmpWImm(2, D(0)); }
    VX_STEP(0x9664B) { if (branchTaken(kEQ)) VX_JUMP(0x96653); }
    VX_STEP(0x9664D) { cmpWImm(3, D(0)); }
    VX_STEP(0x9664F) { if (branchTaken(kEQ)) VX_JUMP(0x96689); }
    VX_STEP(0x96651) { VX_JUMP(0x96663); }
    VX_STEP(0x96653) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x96655) { VX_RETURN; }
    VX_STEP(0x96657) { clrB(eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x96659) { moveWImm(0xFFFF, eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x9665B) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x9665D) { if (branchTaken(kPL)) VX_JUMP(0x966C7); }
    VX_STEP(0x9665F) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x96661) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x96663) { moveq(1, D(0)); }
    GAME_SET_ANIMATION(0x96665)
    VX_STEP(0x96679) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x9667B) { moveq(0x65, D(1)); }
    VX_STEP(0x9667D) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x9667F) { moveLEa(popL(), D(1)); }
    VX_STEP(0x96681) { moveq(0, D(0)); }
    VX_STEP(0x96683) { moveBEa(eaDisp16(A(6), kEntityShotSpeed), D(0)); }
    VX_STEP(0x96685) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x96687) { VX_RETURN; }
    // Up: a random shot on each reload, then a step toward the target.
    VX_STEP(0x96689) { moveBImm(kEnemyClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x9668B) { subqW(1, eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x9668D) { if (branchTaken(kPL)) VX_JUMP(0x9669F); }
    VX_STEP(0x9668F) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x96691) { andWImm(0x1F, D(0)); }
    VX_STEP(0x96693) { addqW(5, D(0)); }
    VX_STEP(0x96695) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityReloadTimer)); }
    VX_STEP(0x96697) { andWImm(7, D(0)); }
    VX_STEP(0x96699) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x9669B) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x9669D) { VX_CALL(entry::kFireWeapon); }
    VX_STEP(0x9669F) { btstB(kRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x966A1) { if (branchTaken(kEQ)) VX_JUMP(0x966B3); }
    VX_STEP(0x966A3) { btstB(0, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x966A5) { if (branchTaken(kEQ)) VX_JUMP(0x966AB); }
    VX_STEP(0x966A7) { moveq(1, D(0)); }
    VX_STEP(0x966A9) { VX_JUMP(0x966B9); }
    VX_STEP(0x966AB) { btstB(1, eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x966AD) { if (branchTaken(kEQ)) VX_JUMP(0x966B3); }
    VX_STEP(0x966AF) { moveq(2, D(0)); }
    VX_STEP(0x966B1) { VX_JUMP(0x966B9); }
    VX_STEP(0x966B3) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x966B5) { if (branchTaken(kMI)) VX_JUMP(0x966C9); }
    VX_STEP(0x966B7) { VX_CALL(entry::kRequestTargetPathA); }
    VX_STEP(0x966B9) { tstW(D(0)); }
    VX_STEP(0x966BB) { if (branchTaken(kMI)) VX_JUMP(0x966C7); }
    VX_STEP(0x966BD) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x966BF) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x966C1) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x966C3) { addW(D(0).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x966C5) { addW(D(1).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x966C7) { VX_RETURN; }
    // Sink, and stay down for reloadPeriod - 33 to + 27 frames.
    VX_STEP(0x966C9) { moveq(2, D(0)); }
    GAME_SET_ANIMATION(0x966CB)
    VX_STEP(0x966DF) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x966E1) { andWImm(0x3C, D(0)); }
    VX_STEP(0x966E3) { subWImm(0x20, D(0)); }
    VX_STEP(0x966E5) { addWEa(eaDisp16(A(6), kEntityReloadPeriod), D(0)); }
    VX_STEP(0x966E7) { subqW(1, D(0)); }
    VX_STEP(0x966E9) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x966EB) { VX_RETURN; }
    VX_END;
}

// The walker-shooter's path request toward its target.
void requestTargetPathA(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENEMY_PATH_START(0x9677C)
    VX_STEP(0x96785) { VX_CALL(entry::kChooseEnemyTarget); }
    ENEMY_PATH_SEARCH(0x96787)
    VX_END;
}

// Picks the walking animation toward the target (or along the route), the ramp animations, or
// the standing animation of its facing; the scripts do the walking.
void animatedWalkerBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x967C0) { tstB(eaDisp16(A(6), kEntityMotionBits)); }
    VX_STEP(0x967C3) { if (branchTaken(kEQ)) VX_JUMP(0x967C7); }
    VX_STEP(0x967C5) { moveBEa(eaDisp16(A(6), kEntityMotionBits), eaDisp16(A(6), kEntityFacing + 1)); }
    VX_STEP(0x967C7) { moveq(0, D(5)); }
    VX_STEP(0x967C9) { btstB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x967CB) { if (branchTaken(kNE)) VX_JUMP(0x968B5); }
    VX_STEP(0x967CD) { VX_CALL(entry::kEnemyTryFire); }
    VX_STEP(0x967CF) { moveq(0, D(5)); }
    VX_STEP(0x967D1) { tstW(D(0)); }
    VX_STEP(0x967D3) { if (branchTaken(kMI)) VX_JUMP(0x967E1); }
    VX_STEP(0x967D5) { cmpBImm(0x14, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x967D7) { if (branchTaken(kEQ)) VX_JUMP(0x967FB); }
    VX_STEP(0x967D9) { cmpBImm(0x10, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x967DB) { if (branchTaken(kEQ)) VX_JUMP(0x967E1); }
    VX_STEP(0x967DD) { cmpBImm(0x16, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x967DF) { if (branchTaken(kNE)) VX_JUMP(0x968F1); }
    // Against a wall only every tenth call decides.
    VX_STEP(0x967E1) { tstB(eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x967E3) { if (branchTaken(kEQ)) VX_JUMP(0x967E9); }
    VX_STEP(0x967E5) { subqB(1, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x967E7) { if (branchTaken(kPL)) VX_JUMP(0x967FB); }
    VX_STEP(0x967E9) { moveBImm(9, eaDisp16(A(6), kEntityThinkTimer)); }
    VX_STEP(0x967EB) { btstB(kRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x967ED) { if (branchTaken(kNE)) VX_JUMP(0x967FD); }
    VX_STEP(0x967EF) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x967F1) { if (branchTaken(kMI)) VX_JUMP(0x96849); }
    VX_STEP(0x967F3) { tstW(eaDisp16(A(6), kEntityStepBurst)); }
    VX_STEP(0x967F5) { if (branchTaken(kMI)) VX_JUMP(0x967FB); }
    VX_STEP(0x967F7) { subqW(1, eaDisp16(A(6), kEntityStepBurst)); }
    VX_STEP(0x967F9) { if (branchTaken(kMI)) VX_JUMP(0x968F1); }
    VX_STEP(0x967FB) { VX_RETURN; }
    // On a ramp the walking animations give way to the ramp ones.
    VX_STEP(0x967FD) { moveWImm(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x967FF) { moveWEa(eaDisp16(A(6), kEntityAnimIndex), D(0)); }
    VX_STEP(0x96801) { cmpBImm(0x14, eaDisp16(A(6), kEntityType)); }
    VX_STEP(0x96803) { if (branchTaken(kNE)) VX_JUMP(0x96827); }
    VX_STEP(0x96805) { cmpWImm(0xB, D(0)); }
    VX_STEP(0x96807) { if (branchTaken(kEQ)) VX_JUMP(0x9681F); }
    VX_STEP(0x96809) { cmpWImm(0xC, D(0)); }
    VX_STEP(0x9680B) { if (branchTaken(kEQ)) VX_JUMP(0x9681F); }
    VX_STEP(0x9680D) { cmpWImm(0xA, D(0)); }
    VX_STEP(0x9680F) { if (branchTaken(kEQ)) VX_JUMP(0x9681F); }
    VX_STEP(0x96811) { cmpWImm(0xE, D(0)); }
    VX_STEP(0x96813) { if (branchTaken(kEQ)) VX_JUMP(0x96823); }
    VX_STEP(0x96815) { cmpWImm(7, D(0)); }
    VX_STEP(0x96817) { if (branchTaken(kEQ)) VX_JUMP(0x96823); }
    VX_STEP(0x96819) { cmpWImm(8, D(0)); }
    VX_STEP(0x9681B) { if (branchTaken(kEQ)) VX_JUMP(0x96823); }
    VX_STEP(0x9681D) { VX_RETURN; }
    VX_STEP(0x9681F) { moveq(0x1B, D(0)); }
    VX_STEP(0x96821) { VX_JUMP(0x96881); }
    VX_STEP(0x96823) { moveq(0x17, D(0)); }
    VX_STEP(0x96825) { VX_JUMP(0x96881); }
    VX_STEP(0x96827) { cmpWImm(7, D(0)); }
    VX_STEP(0x96829) { if (branchTaken(kEQ)) VX_JUMP(0x9683F); }
    VX_STEP(0x9682B) { cmpWImm(0xB, D(0)); }
    VX_STEP(0x9682D) { if (branchTaken(kEQ)) VX_JUMP(0x9683F); }
    VX_STEP(0x9682F) { cmpWImm(0xC, D(0)); }
    VX_STEP(0x96831) { if (branchTaken(kEQ)) VX_JUMP(0x96841); }
    VX_STEP(0x96833) { cmpWImm(0xA, D(0)); }
    VX_STEP(0x96835) { if (branchTaken(kEQ)) VX_JUMP(0x96841); }
    VX_STEP(0x96837) { cmpWImm(0xE, D(0)); }
    VX_STEP(0x96839) { if (branchTaken(kEQ)) VX_JUMP(0x96845); }
    VX_STEP(0x9683B) { cmpWImm(8, D(0)); }
    VX_STEP(0x9683D) { if (branchTaken(kEQ)) VX_JUMP(0x96845); }
    VX_STEP(0x9683F) { VX_RETURN; }
    VX_STEP(0x96841) { moveq(0xB, D(0)); }
    VX_STEP(0x96843) { VX_JUMP(0x96881); }
    VX_STEP(0x96845) { moveq(7, D(0)); }
    VX_STEP(0x96847) { VX_JUMP(0x96881); }
    // A search: the burst is the frames needed for the straight run at this speed.
    VX_STEP(0x96849) { VX_CALL(entry::kRequestTargetPathB); }
    VX_STEP(0x9684B) { moveW(D(1).getWord(), D(2)); }
    VX_STEP(0x9684D) { lslW(4, D(2)); }
    VX_STEP(0x9684F) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(3)); }
    VX_STEP(0x96851) { if (branchTaken(kEQ)) VX_JUMP(0x96857); }
    VX_STEP(0x96853) { andLImm(0xFFFF, D(2)); }
    VX_STEP(0x96855) { divuW(D(3).getWord(), D(2)); }
    VX_STEP(0x96857) { moveW(D(2).getWord(), eaDisp16(A(6), kEntityStepBurst)); }
    VX_STEP(0x96859) { tstW(D(0)); }
    VX_STEP(0x9685B) { if (branchTaken(kEQ)) VX_JUMP(0x9689D); }
    VX_STEP(0x9685D) { if (branchTaken(kPL)) VX_JUMP(0x96863); }
    VX_STEP(0x9685F) { moveWImm(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x96861) { VX_RETURN; }
    VX_STEP(0x96863) { moveq(0, D(1)); }
    VX_STEP(0x96865) { moveBEa(eaDisp16(A(6), kEntityContactBits), D(1)); }
    VX_STEP(0x96867) { lslW(4, D(1)); }
    VX_STEP(0x96869) { orW(D(0).getWord(), D(1)); }
    VX_STEP(0x9686B) { lea(eaAbsLong(kBlockedDirectionTable), A(0)); }
    VX_STEP(0x9686D) { moveq(0, D(0)); }
    VX_STEP(0x9686F) { moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }
    VX_STEP(0x96871) { VX_CALL(entry::kDirectionToAnimNumber); }
    VX_STEP(0x96873) { cmpWImm(5, D(0)); }
    VX_STEP(0x96875) { if (branchTaken(kEQ)) VX_JUMP(0x9689D); }
    ENEMY_RELOAD_RETHINK(0x96877)
    // A running animation goes on; another one starts.
    VX_STEP(0x96881) { VX_CALL(entry::kRemapAnimationIfCeaseFire); }
    VX_STEP(0x96883) { cmpWEa(eaDisp16(A(6), kEntityAnimIndex), D(0)); }
    VX_STEP(0x96885) { if (branchTaken(kEQ)) VX_JUMP(0x9689B); }
    GAME_SET_ANIMATION(0x96887)
    VX_STEP(0x9689B) { VX_RETURN; }
    VX_STEP(0x9689D) { tstW(eaDisp16(A(6), kEntityRouteNumber)); }
    VX_STEP(0x9689F) { if (branchTaken(kEQ)) VX_JUMP(0x968F1); }
    VX_STEP(0x968A1) { tstW(D(5)); }
    VX_STEP(0x968A3) { if (branchTaken(kNE)) VX_JUMP(0x968F1); }
    VX_STEP(0x968A5) { moveq(-1, D(5)); }
    ENEMY_START_ROUTE(0x968A7)
    // On a route: one direction a frame, no fire check.
    VX_STEP(0x968B5) { subqW(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x968B7) { if (branchTaken(kPL)) VX_JUMP(0x968D9); }
    VX_STEP(0x968B9) { tstW(eaDisp16(A(6), kEntityAiLevel)); }
    VX_STEP(0x968BB) { if (branchTaken(kEQ)) VX_JUMP(0x968D9); }
    ENEMY_RELOAD_RETHINK(0x968BD)
    VX_STEP(0x968C7) { VX_CALL(entry::kRequestTargetPathB); }
    VX_STEP(0x968C9) { tstW(D(0)); }
    VX_STEP(0x968CB) { if (branchTaken(kLE)) VX_JUMP(0x968D9); }
    ENEMY_LEAVE_ROUTE(0x968CD)
    VX_STEP(0x968D7) { VX_JUMP(0x96863); }
    ENEMY_ROUTE_BYTE(0x968D9)
    VX_STEP(0x968E1) { cmpWImm(0xFF, D(0)); }
    VX_STEP(0x968E3) { if (branchTaken(kNE)) VX_JUMP(0x968EB); }
    VX_STEP(0x968E5) { clrW(eaDisp16(A(6), kEntityRouteStep)); }
    VX_STEP(0x968E7) { bclrB(kRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x968E9) { VX_JUMP(0x96849); }
    VX_STEP(0x968EB) { addqW(1, eaDisp16(A(6), kEntityRouteStep)); }
    VX_STEP(0x968ED) { VX_CALL(entry::kDirectionToAnimNumber); }
    VX_STEP(0x968EF) { VX_JUMP(0x96881); }
    // Standing: the standing animation of the facing, restarted every time.
    VX_STEP(0x968F1) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x968F3) { andWImm(15, D(0)); }
    VX_STEP(0x968F5) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x968F7) { lea(eaAbsLong(kWalkerStandAnimTable), A(0)); }
    VX_STEP(0x968F9) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    GAME_SET_ANIMATION(0x968FB)
    VX_STEP(0x9690F) { VX_RETURN; }
    VX_END;
}

// The animated walker's path request; after it lie the standing animations by direction and
// five further entries of the walker.
void requestTargetPathB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENEMY_PATH_START(0x96934)
    VX_STEP(0x9693D) { VX_CALL(entry::kChooseEnemyTarget); }
    ENEMY_PATH_SEARCH(0x9693F)
    VX_STEP(0x96A64) { VX_JUMP(entry::kAnimatedWalkerBehaviour); }
    VX_STEP(0x96A66) { VX_JUMP(entry::kAnimatedWalkerBehaviour); }
    VX_STEP(0x96A68) { VX_JUMP(entry::kAnimatedWalkerBehaviour); }
    VX_STEP(0x96A6A) { VX_JUMP(entry::kAnimatedWalkerBehaviour); }
    VX_STEP(0x96A6C) { VX_JUMP(entry::kAnimatedWalkerBehaviour); }
    VX_END;
}

// An animated walker that starts animation 4 once, when reloadPeriod has counted down to 0.
void timedWalkerBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96A6E) { tstW(eaDisp16(A(6), kEntityReloadPeriod)); }
    VX_STEP(0x96A71) { if (branchTaken(kEQ)) VX_JUMP(0x96A8F); }
    VX_STEP(0x96A73) { subqW(1, eaDisp16(A(6), kEntityReloadPeriod)); }
    VX_STEP(0x96A75) { if (branchTaken(kNE)) VX_JUMP(0x96A8F); }
    VX_STEP(0x96A77) { moveq(4, D(0)); }
    GAME_SET_ANIMATION(0x96A79)
    VX_STEP(0x96A8D) { VX_RETURN; }
    VX_STEP(0x96A8F) { VX_JUMP(entry::kAnimatedWalkerBehaviour); }
    VX_END;
}

// For enemies whose scripts alone drive them.
void emptyBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x96AA8) { VX_RETURN; }
    VX_END;
}

}  // namespace game::behaviours
