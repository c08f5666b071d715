// The computer partner's reflexes: keeping away from a close enemy (and turning to shoot it every
// fourth time), side-stepping the nearest threatening enemy shot, keeping away from flagged map
// objects; and the fading copy an entity leaves behind.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/players/players.h"
#include "game/players/players_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::players {

using namespace Sim68k;

namespace {

// D0/D2-D3.
RegisterList bearingSaveList() {
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeRegisterRange(D(2), D(3))));
}

}  // namespace

// With D0 the direction toward what is close: the cool-down counts down; when it runs out it is
// reloaded and a ready weapon turns and fires (held for 0 pixels); otherwise flee the other way,
// turned at random, for 32 pixels. Fourteen steps at pc, pc + 2, ... pc + 26.
#define PLAYERS_FLEE_OR_FIRE(pc, cooldown, reload)                                            \
    VX_STEP(pc) { subqW(1, var(cooldown)); }                                                  \
    VX_STEP((pc) + 2) { if (branchTaken(kPL)) VX_JUMP((pc) + 16); }                           \
    VX_STEP((pc) + 4) { moveWImm(reload, var(cooldown)); }                                    \
    VX_STEP((pc) + 6) { tstW(eaDisp16(A(6), kEntityReloadTimer)); }                           \
    VX_STEP((pc) + 8) { if (branchTaken(kNE)) VX_JUMP((pc) + 16); }                           \
    VX_STEP((pc) + 10) { bsetL(kFireBit, D(0)); }                                              \
    VX_STEP((pc) + 12) { moveq(0, D(1)); }                                                     \
    VX_STEP((pc) + 14) { VX_RETURN; }                                                          \
    VX_STEP((pc) + 16) { moveW(D(0).getWord(), D(1)); }                                        \
    VX_STEP((pc) + 18) { VX_CALL(entry::kReverseDirection); }                                  \
    VX_STEP((pc) + 20) { VX_CALL(entry::kTurnDirectionRandomly); }                             \
    VX_STEP((pc) + 22) { moveW(D(1).getWord(), D(0)); }                                        \
    VX_STEP((pc) + 24) { moveq(kReflexHoldPixels, D(1)); }                                     \
    VX_STEP((pc) + 26) { VX_RETURN; }

// Nothing close: the cool-down goes back to 3 and the answer is -1, held for 0.
#define PLAYERS_NO_REFLEX(pc, cooldown)                                                       \
    VX_STEP(pc) { moveWImm(kReflexCooldown, var(cooldown)); }                                 \
    VX_STEP((pc) + 2) { moveq(-1, D(0)); }                                                     \
    VX_STEP((pc) + 4) { moveq(0, D(1)); }                                                      \
    VX_STEP((pc) + 6) { VX_RETURN; }

void partnerEvadeEnemy(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95210) { VX_CALL(entry::kFindNearestEnemyForPartner); }
    VX_STEP(0x95213) { tstW(D(0)); }
    VX_STEP(0x95215) { if (branchTaken(kMI)) VX_JUMP(0x95237); }
    VX_STEP(0x95217) { cmpWImm(kEvadeDistance, D(1)); }
    VX_STEP(0x95219) { if (branchTaken(kCC)) VX_JUMP(0x95237); }
    PLAYERS_FLEE_OR_FIRE(0x9521B, kEvadeCooldown, kReflexCooldown)
    PLAYERS_NO_REFLEX(0x95237, kEvadeCooldown)
    VX_END;
}

// Turns the facing of the shot found by its danger class; the answer never fires.
void partnerDodgeShots(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9525C) { VX_CALL(entry::kFindThreateningShot); }
    VX_STEP(0x9525F) { tstW(D(0)); }
    VX_STEP(0x95261) { if (branchTaken(kMI)) VX_JUMP(0x95287); }
    VX_STEP(0x95263) { cmpWImm(kEvadeDistance, D(1)); }
    VX_STEP(0x95265) { if (branchTaken(kCC)) VX_JUMP(0x95287); }
    VX_STEP(0x95267) { subqW(1, var(kDodgeCooldown)); }
    VX_STEP(0x95269) { if (branchTaken(kPL)) VX_JUMP(0x9526D); }
    VX_STEP(0x9526B) { moveWImm(kReflexCooldown, var(kDodgeCooldown)); }
    VX_STEP(0x9526D) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x9526F) { cmpBImm(kDodgeClassA, var(kThreatClass)); }
    VX_STEP(0x95271) { if (branchTaken(kNE)) VX_JUMP(0x95277); }
    VX_STEP(0x95273) { VX_CALL(entry::kTurnDirectionA); }
    VX_STEP(0x95275) { VX_JUMP(0x95281); }
    VX_STEP(0x95277) { cmpBImm(kDodgeClassB, var(kThreatClass)); }
    VX_STEP(0x95279) { if (branchTaken(kNE)) VX_JUMP(0x9527F); }
    VX_STEP(0x9527B) { VX_CALL(entry::kTurnDirectionB); }
    VX_STEP(0x9527D) { VX_JUMP(0x95281); }
    VX_STEP(0x9527F) { VX_CALL(entry::kTurnDirectionRandomly); }
    VX_STEP(0x95281) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x95283) { moveq(kReflexHoldPixels, D(1)); }
    VX_STEP(0x95285) { VX_RETURN; }
    PLAYERS_NO_REFLEX(0x95287, kDodgeCooldown)
    VX_END;
}

// The nearest enemy shot to the partner's foot point (a later slot wins a tie) whose facing and
// bearing make it a threat. Every shot that passes the distance test leaves its facing, distance
// and class in the threat variables, threat or not, so a later harmless shot overwrites them.
void findThreateningShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x952B8) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x952BB) { moveWImm(0xFFFF, D(4)); }
    VX_STEP(0x952BD) { moveq(0, D(2)); }
    VX_STEP(0x952BF) { moveq(0, D(3)); }
    VX_STEP(0x952C1) { subaLEa(A(3), A(3)); }
    VX_STEP(0x952C3) { VX_CALL(entry::kFootPosition); }
    VX_STEP(0x952C5) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x952C7) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x952C9) { lea(eaAbsLong(kShotThreatClassTable), A(2)); }
    VX_STEP(0x952CB) { lea(var(kShotPool), A(4)); }
    VX_STEP(0x952CD) { moveq(kShotPoolSize - 1, D(5)); }
    VX_STEP(0x952CF) { tstB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x952D1) { if (branchTaken(kPL)) VX_JUMP(0x9531D); }
    VX_STEP(0x952D3) { tstB(eaDisp16(A(4), kEntitySide)); }
    VX_STEP(0x952D5) { if (branchTaken(kMI)) VX_JUMP(0x9531D); }
    VX_STEP(0x952D7) { moveBEa(eaDisp16(A(4), kEntityType), D(0)); }
    VX_STEP(0x952D9) { cmpBImm(kAnyLayerShotType13, D(0)); }
    VX_STEP(0x952DB) { if (branchTaken(kEQ)) VX_JUMP(0x952E7); }
    VX_STEP(0x952DD) { cmpBImm(kAnyLayerShotType31, D(0)); }
    VX_STEP(0x952DF) { if (branchTaken(kEQ)) VX_JUMP(0x952E7); }
    VX_STEP(0x952E1) { moveWEa(eaDisp16(A(4), kEntityLayer), D(0)); }
    VX_STEP(0x952E3) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    VX_STEP(0x952E5) { if (branchTaken(kNE)) VX_JUMP(0x9531D); }
    VX_STEP(0x952E7) { moveWEa(eaDisp16(A(4), kEntityX), D(0)); }
    VX_STEP(0x952E9) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }
    VX_STEP(0x952EB) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x952ED) { cmpW(D(4).getWord(), D(0)); }
    VX_STEP(0x952EF) { if (branchTaken(kHI)) VX_JUMP(0x9531D); }
    VX_STEP(0x952F1) { moveW(D(0).getWord(), var(kThreatShotDistance)); }
    VX_STEP(0x952F3) { moveWEa(eaDisp16(A(4), kEntityFacing), var(kThreatShotFacing)); }
    VX_STEP(0x952F5) { movemLPredec(bearingSaveList(), sp()); }
    VX_STEP(0x952F7) { moveWEa(eaDisp16(A(4), kEntityX), D(0)); }
    VX_STEP(0x952F9) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }
    VX_STEP(0x952FB) { moveW(D(6).getWord(), D(2)); }
    VX_STEP(0x952FD) { moveW(D(7).getWord(), D(3)); }
    VX_STEP(0x952FF) { VX_CALL(entry::kVectorToAngle); }
    VX_STEP(0x95301) { VX_CALL(entry::kAngleToOctant); }
    VX_STEP(0x95303) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x95305) { moveWEa(eaDisp16(A(4), kEntityFacing), D(0)); }
    VX_STEP(0x95307) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x95309) { lslW(3, D(0)); }
    VX_STEP(0x9530B) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x9530D) { moveBEa(eaIndexWord(A(2), 0, D(0).getLong()), var(kThreatClass)); }
    VX_STEP(0x9530F) { movemLPostinc(sp(), bearingSaveList()); }
    VX_STEP(0x95311) { tstB(var(kThreatClass)); }
    VX_STEP(0x95313) { if (branchTaken(kEQ)) VX_JUMP(0x9531D); }
    VX_STEP(0x95315) { moveWEa(eaDisp16(A(4), kEntityX), D(2)); }
    VX_STEP(0x95317) { moveWEa(eaDisp16(A(4), kEntityY), D(3)); }
    VX_STEP(0x95319) { moveW(D(0).getWord(), D(4)); }
    VX_STEP(0x9531B) { moveaL(A(4), A(3)); }
    VX_STEP(0x9531D) { lea(eaDisp16(A(4), kEntityRecordSize), A(4)); }
    VX_STEP(0x9531F) { if (dbcc(kF, D(5))) VX_JUMP(0x952CF); }
    VX_STEP(0x95321) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(0x95323) { tstW(D(4)); }
    VX_STEP(0x95325) { if (branchTaken(kPL)) VX_JUMP(0x9532B); }
    VX_STEP(0x95327) { moveq(-1, D(0)); }
    VX_STEP(0x95329) { VX_JUMP(0x9532D); }
    VX_STEP(0x9532B) { moveWEa(var(kThreatShotFacing), D(0)); }
    VX_STEP(0x9532D) { moveaL(popL(), A(4)); }
    VX_STEP(0x9532F) { VX_RETURN; }
    VX_END;
}

// The copy fades over eight calls and is freed by the eighth.
void ditherFadeOutBehaviour(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9551A) { addqB(1, eaDisp16(A(6), kEntityDitherLevel)); }
    VX_STEP(0x9551D) { cmpBImm(kFadeSteps, eaDisp16(A(6), kEntityDitherLevel)); }
    VX_STEP(0x9551F) { if (branchTaken(kCS)) VX_JUMP(0x95525); }
    VX_STEP(0x95521) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x95523) { clrB(eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x95525) { VX_RETURN; }
    VX_END;
}

// Like the enemy evasion, for flagged map objects; the cool-down reloads with 10 when it fires.
void partnerAvoidHazard(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x956D0) { VX_CALL(entry::kFindNearbyHazard); }
    VX_STEP(0x956D3) { tstW(D(0)); }
    VX_STEP(0x956D5) { if (branchTaken(kMI)) VX_JUMP(0x956F3); }
    PLAYERS_FLEE_OR_FIRE(0x956D7, kHazardCooldown, kHazardFireCooldown)
    PLAYERS_NO_REFLEX(0x956F3, kHazardCooldown)
    VX_END;
}

#undef PLAYERS_FLEE_OR_FIRE
#undef PLAYERS_NO_REFLEX

// The first flagged map object of the list near the partner's cell (biased by one), as a diagonal
// toward it; an object 4 or more cells to the left ends the search with none.
void findNearbyHazard(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x95716) { lea(eaAbsLong(kHazardAvoidFlags), A(0)); }
    VX_STEP(0x95719) { moveaL(var(kHazardListPtr), A(2)); }
    VX_STEP(0x9571B) { moveWEa(eaPostIncW(A(2)), D(7)); }
    VX_STEP(0x9571D) { if (branchTaken(kEQ)) VX_JUMP(0x95769); }
    VX_STEP(0x9571F) { moveWEa(eaPostIncW(A(2)), D(6)); }
    VX_STEP(0x95721) { moveWEa(eaDisp16(A(6), kEntityX), D(2)); }
    VX_STEP(0x95723) { addWImm(16, D(2)); }
    VX_STEP(0x95725) { lsrW(4, D(2)); }
    VX_STEP(0x95727) { moveWEa(eaDisp16(A(6), kEntityY), D(3)); }
    VX_STEP(0x95729) { addWImm(16, D(3)); }
    VX_STEP(0x9572B) { lsrW(4, D(3)); }
    VX_STEP(0x9572D) { subqW(1, D(7)); }
    VX_STEP(0x9572F) { tstL(eaIndirect(A(2))); }
    VX_STEP(0x95731) { if (branchTaken(kEQ)) VX_JUMP(0x95765); }
    VX_STEP(0x95733) { moveWEa(eaDisp16(A(2), kHazardScriptNumber), D(1)); }
    VX_STEP(0x95735) { tstB(eaIndexWord(A(0), 0, D(1).getLong())); }
    VX_STEP(0x95737) { if (branchTaken(kEQ)) VX_JUMP(0x95765); }
    VX_STEP(0x95739) { moveq(10, D(4)); }
    VX_STEP(0x9573B) { moveWEa(eaDisp16(A(2), kHazardCellX), D(1)); }
    VX_STEP(0x9573D) { addqW(1, D(1)); }
    VX_STEP(0x9573F) { subW(D(2).getWord(), D(1)); }
    VX_STEP(0x95741) { if (branchTaken(kPL)) VX_JUMP(0x9574D); }
    VX_STEP(0x95743) { negW(D(1)); }
    VX_STEP(0x95745) { eorWImm(12, D(4)); }
    VX_STEP(0x95747) { cmpWImm(4, D(1)); }
    VX_STEP(0x95749) { if (branchTaken(kCC)) VX_JUMP(0x95769); }
    VX_STEP(0x9574B) { VX_JUMP(0x95751); }
    VX_STEP(0x9574D) { cmpWImm(2, D(1)); }
    VX_STEP(0x9574F) { if (branchTaken(kCC)) VX_JUMP(0x95765); }
    VX_STEP(0x95751) { moveWEa(eaDisp16(A(2), kHazardCellY), D(1)); }
    VX_STEP(0x95753) { addqW(1, D(1)); }
    VX_STEP(0x95755) { subW(D(3).getWord(), D(1)); }
    VX_STEP(0x95757) { if (branchTaken(kPL)) VX_JUMP(0x9575D); }
    VX_STEP(0x95759) { eorWImm(3, D(4)); }
    VX_STEP(0x9575B) { negW(D(1)); }
    VX_STEP(0x9575D) { cmpWImm(2, D(1)); }
    VX_STEP(0x9575F) { if (branchTaken(kCC)) VX_JUMP(0x95765); }
    VX_STEP(0x95761) { moveW(D(4).getWord(), D(0)); }
    VX_STEP(0x95763) { VX_RETURN; }
    VX_STEP(0x95765) { addaWImm(D(6).getWord(), A(2)); }
    VX_STEP(0x95767) { if (dbcc(kF, D(7))) VX_JUMP(0x9572F); }
    VX_STEP(0x95769) { moveq(-1, D(0)); }
    VX_STEP(0x9576B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::players
