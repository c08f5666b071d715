// The last items of the partner's list: attacking the boss point at the final stage, turning a
// player who has stood on one spot for 150 calls (humans too), and following the leader to a
// walkable point beside him.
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

// D2-D7/A0-A4/A6.
RegisterList heightSearchSaveList() {
    // D0 and D1 are left out because the height search answers in them, and restoring them would
    // wipe out the answer. The same list must serve the push and the pop, or the registers come
    // back shifted.
    return RegisterList(makeRegisterPair(
        makeRegisterRange(D(2), D(7)),
        makeRegisterPair(makeRegisterRange(A(0), A(4)), makeSingleRegister(A(6)))));
}

}  // namespace

// Toward the boss point with fire held; without a point, a standing control byte.
void partnerAttackBossPoint(uint32_t entryAddress) {
    // The answer is a control byte in D0 and a distance in D1, with the partner in A6.
    VX_BEGIN(entryAddress);
    VX_STEP(0x958AC) { moveWEa(var(kBossPointX), D(6)); }
    // A negative X marks that there is no boss point, so Y is not looked at in that case.
    VX_STEP(0x958AF) { if (branchTaken(kPL)) VX_JUMP(0x958B7); }
    VX_STEP(0x958B1) { moveq(0, D(0)); }
    VX_STEP(0x958B3) { moveq(0, D(1)); }
    VX_STEP(0x958B5) { VX_RETURN; }
    VX_STEP(0x958B7) { moveWEa(var(kBossPointY), D(7)); }
    VX_STEP(0x958B9) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x958BB) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    // The angle call takes the starting point in D0 and D1 and the goal in D2 and D3. Its result
    // then passes through D0 from angle to octant to direction, so the order of the three calls
    // matters.
    VX_STEP(0x958BD) { moveW(D(6).getWord(), D(2)); }
    VX_STEP(0x958BF) { moveW(D(7).getWord(), D(3)); }
    VX_STEP(0x958C1) { VX_CALL(entry::kVectorToAngle); }
    VX_STEP(0x958C3) { VX_CALL(entry::kAngleToOctant); }
    VX_STEP(0x958C5) { VX_CALL(entry::kOctantToDirection); }
    // Fire is added last, since the conversions above work on the whole of D0 and would not expect
    // a button bit in it.
    VX_STEP(0x958C7) { bsetL(kFireBit, D(0)); }
    // D1 gets a fixed distance, not the measured way to the point.
    VX_STEP(0x958C9) { moveq(kBossAttackPixels, D(1)); }
    VX_STEP(0x958CB) { VX_RETURN; }
    VX_END;
}

// Counts calls at one position without fire; the 150th turns the player one way or the other.
void partnerUnstick(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The caller passes the control byte in D0 and the player in A6. Each side has its own
    // detector, chosen by bit 0 of kEntitySide, so two players do not disturb each other's count.
    VX_STEP(0x958F2) { lea(var(kStuckDetectors), A(0)); }
    VX_STEP(0x958F5) { btstB(0, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x958F7) { if (branchTaken(kEQ)) VX_JUMP(0x958FB); }
    VX_STEP(0x958F9) { lea(eaDisp16(A(0), kStuckDetectorSize), A(0)); }
    // The count goes up before the tests, so it includes the present call; a move or a shot then
    // sets it back to 0.
    VX_STEP(0x958FB) { addqW(1, eaDisp16(A(0), kStuckCount)); }
    VX_STEP(0x958FD) { moveLEa(eaDisp16(A(6), kEntityX), D(1)); }
    VX_STEP(0x958FF) { btstL(kFireBit, D(0)); }
    // Firing counts as activity just like moving. Both ways to the reset carry the current
    // position in D1, which is stored there for the next comparison.
    VX_STEP(0x95901) { if (branchTaken(kNE)) VX_JUMP(0x95921); }
    VX_STEP(0x95903) { cmpLEa(eaDisp16(A(0), kStuckPosition), D(1)); }
    VX_STEP(0x95905) { if (branchTaken(kNE)) VX_JUMP(0x95921); }
    VX_STEP(0x95907) { cmpWImm(kStuckCalls, eaDisp16(A(0), kStuckCount)); }
    // Carry set means the count is still below the limit: at 149 the answer is no turn, and at 150
    // the player turns.
    VX_STEP(0x95909) { if (branchTaken(kCS)) VX_JUMP(0x95925); }
    // Starting again from 0 spaces the turns, so a player who stays put waits another 150 calls
    // for the next one.
    VX_STEP(0x9590B) { clrW(eaDisp16(A(0), kStuckCount)); }
    VX_STEP(0x9590D) { moveWEa(eaDisp16(A(6), kEntityFacing), D(1)); }
    VX_STEP(0x9590F) { VX_CALL(entry::kRandomByte); }
    // Bit 0 of the random byte picks the turning routine. Both work on the facing in D1, which
    // must therefore survive the random call.
    VX_STEP(0x95911) { btstL(0, D(0)); }
    VX_STEP(0x95913) { if (branchTaken(kEQ)) VX_JUMP(0x95919); }
    VX_STEP(0x95915) { VX_CALL(entry::kTurnDirectionB); }
    VX_STEP(0x95917) { VX_JUMP(0x9591B); }
    VX_STEP(0x95919) { VX_CALL(entry::kTurnDirectionA); }
    VX_STEP(0x9591B) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityFacing)); }
    // The new facing is also the answer, and callers tell it from the -1 below by its sign.
    VX_STEP(0x9591D) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x9591F) { VX_RETURN; }
    VX_STEP(0x95921) { clrW(eaDisp16(A(0), kStuckCount)); }
    VX_STEP(0x95923) { moveL(D(1).getLong(), eaDisp16(A(0), kStuckPosition)); }
    VX_STEP(0x95925) { moveq(-1, D(0)); }
    VX_STEP(0x95927) { VX_RETURN; }
    VX_END;
}

// Toward the first walkable of three probe points beside the leader, or the leader himself:
// straight when close on one level (nothing within 16 pixels), by the searches otherwise. While
// the leader stands still the partner re-thinks after the frames the way takes (10 from 20 up).
void partnerFollowLeader(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9595A) { btstB(kDitheredBit, eaDisp16(A(4), kEntityDrawFlags)); }
    // A4 is the leader and A6 the partner. While the leader has this draw bit set he is not
    // followed.
    VX_STEP(0x9595D) { if (branchTaken(kEQ)) VX_JUMP(0x95965); }
    // A negative D0 means no direction to offer. The test for being near enough jumps back here
    // too, which works because nothing is left on the stack at that point.
    VX_STEP(0x9595F) { moveq(-1, D(0)); }
    VX_STEP(0x95961) { moveq(0, D(1)); }
    VX_STEP(0x95963) { VX_RETURN; }
    PLAYERS_PATH_START_STEPS(0x95965)
    VX_STEP(0x9596D) { exg(A(4), A(6)); }
    // The probes move the leader's own position, with the leader exchanged into A6 for the
    // helpers. X and Y are saved first, and the put-back steps must leave both words on the stack,
    // since the final restore still pops them.
    VX_STEP(0x9596F) { moveWEa(eaDisp16(A(6), kEntityX), pushW()); }
    VX_STEP(0x95971) { moveWEa(eaDisp16(A(6), kEntityY), pushW()); }
    PLAYERS_MOVE_AHEAD_STEPS(0x95973, kProbeDistance, entry::kDirectionVectorB)
    VX_STEP(0x95981) { if (branchTaken(kEQ)) VX_JUMP(0x959B3); }
    PLAYERS_PUT_BACK_STEPS(0x95983)
    PLAYERS_MOVE_AHEAD_STEPS(0x95987, kProbeDistance, entry::kDirectionVectorD)
    VX_STEP(0x95995) { if (branchTaken(kEQ)) VX_JUMP(0x959B3); }
    PLAYERS_PUT_BACK_STEPS(0x95997)
    PLAYERS_MOVE_AHEAD_STEPS(0x9599B, kProbeDistance, entry::kDirectionVectorC)
    VX_STEP(0x959A9) { if (branchTaken(kEQ)) VX_JUMP(0x959B3); }
    PLAYERS_PUT_BACK_STEPS(0x959AB)
    VX_STEP(0x959AF) { moveWEa(eaDisp16(A(6), kEntityLayer), D(0)); }
    // With no walkable probe the target is the leader's own place, so D0 already holds his layer.
    // A successful probe reads the layer from the tile it reached instead.
    VX_STEP(0x959B1) { VX_JUMP(0x959B5); }
    VX_STEP(0x959B3) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x959B5) { moveW(D(0).getWord(), var(kPathTargetLayer)); }
    // The target is copied while the leader still stands at the chosen probe; after the pops below
    // these fields hold his real position again.
    VX_STEP(0x959B7) { moveWEa(eaDisp16(A(6), kEntityX), var(kPathTargetX)); }
    VX_STEP(0x959B9) { moveWEa(eaDisp16(A(6), kEntityY), var(kPathTargetY)); }
    VX_STEP(0x959BB) { moveWEa(eaDisp16(A(6), kEntitySizeClass), var(kPathTargetSize)); }
    // Y was pushed last and so comes off first. The registers are exchanged back after this, while
    // A6 still points at the leader.
    VX_STEP(0x959BD) { moveWEa(popW(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x959BF) { moveWEa(popW(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x959C1) { exg(A(4), A(6)); }
    // Distance and bearing from the start to the target.
    VX_STEP(0x959C3) { moveWEa(var(kPathStartX), D(6)); }
    VX_STEP(0x959C5) { moveWEa(var(kPathStartY), D(7)); }
    VX_STEP(0x959C7) { moveWEa(var(kPathTargetX), D(0)); }
    VX_STEP(0x959C9) { moveWEa(var(kPathTargetY), D(1)); }
    // The distance is the larger of the two axis differences: from 100,100 to 130,112 it is 30. It
    // waits in D4 while the angle calls use D0 to D3.
    VX_STEP(0x959CB) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x959CD) { moveW(D(0).getWord(), D(4)); }
    VX_STEP(0x959CF) { moveWEa(var(kPathStartX), D(0)); }
    VX_STEP(0x959D1) { moveWEa(var(kPathStartY), D(1)); }
    VX_STEP(0x959D3) { moveWEa(var(kPathTargetX), D(2)); }
    VX_STEP(0x959D5) { moveWEa(var(kPathTargetY), D(3)); }
    VX_STEP(0x959D7) { VX_CALL(entry::kVectorToAngle); }
    VX_STEP(0x959D9) { VX_CALL(entry::kAngleToOctant); }
    // The octant is stored for the searches before D0 is turned into a direction for the straight
    // way.
    VX_STEP(0x959DB) { moveW(D(0).getWord(), var(kPathBearing)); }
    VX_STEP(0x959DD) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(0x959DF) { moveWEa(eaDisp16(A(4), kEntityLayer), D(2)); }
    VX_STEP(0x959E1) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(2)); }
    // On different layers the distance says little about the way, so even a close target goes to
    // the searches.
    VX_STEP(0x959E3) { if (branchTaken(kNE)) VX_JUMP(0x959EF); }
    VX_STEP(0x959E5) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x959E7) { cmpWImm(kFollowNear, D(1)); }
    VX_STEP(0x959E9) { if (branchTaken(kCS)) VX_JUMP(0x9595F); }
    VX_STEP(0x959EB) { cmpWImm(kFollowDirect, D(1)); }
    // Reaching this needs a shared layer. Closer than kFollowNear gave no direction, below
    // kFollowDirect the bearing itself is the answer, and anything farther falls into the
    // searches.
    VX_STEP(0x959ED) { if (branchTaken(kCS)) VX_JUMP(0x95A21); }
    // The searches.
    VX_STEP(0x959EF) { moveWImm(kFollowSearchDepth, var(kPathDepth)); }
    VX_STEP(0x959F1) { moveWImm(kFollowSearchRange, var(kPathRange)); }
    // The timer is set short in advance, so it holds 1 if the searches fail or the leader has
    // moved. An answer with the leader at rest replaces it below.
    VX_STEP(0x959F3) { moveWImm(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x959F5) { movemLPredec(heightSearchSaveList(), sp()); }
    VX_STEP(0x959F7) { VX_CALL(entry::kPathAcrossHeights); }
    VX_STEP(0x959F9) { movemLPostinc(sp(), heightSearchSaveList()); }
    VX_STEP(0x959FB) { tstW(D(0)); }
    VX_STEP(0x959FD) { if (branchTaken(kMI)) VX_JUMP(0x95A03); }
    // The height search measures its way in units of 8 pixels, and the shift makes pixels of them:
    // 5 becomes 40. A negative D0 means it found nothing, and the flood search is tried.
    VX_STEP(0x959FF) { lslW(3, D(1)); }
    VX_STEP(0x95A01) { VX_JUMP(0x95A21); }
    VX_STEP(0x95A03) { moveq(1, D(2)); }
    VX_STEP(0x95A05) { tstW(var(kFollowIdleCounter)); }
    // The counter goes negative once the leader has rested longer than the time from the table,
    // and the flood search is then asked for two targets instead of one.
    VX_STEP(0x95A07) { if (branchTaken(kPL)) VX_JUMP(0x95A0B); }
    VX_STEP(0x95A09) { moveq(2, D(2)); }
    VX_STEP(0x95A0B) { moveW(D(2).getWord(), var(kPathTargetsWanted)); }
    VX_STEP(0x95A0D) { moveL(A(4).getLong(), pushL()); }
    // The search runs on a budget of its own. The shared one is put back afterwards, so this
    // search does not use it up, and A4 is saved because the leader is needed again below.
    VX_STEP(0x95A0F) { moveWEa(var(kPathBudget), pushW()); }
    VX_STEP(0x95A11) { moveWImm(kOwnSearchBudget, var(kPathBudget)); }
    VX_STEP(0x95A13) { VX_CALL(entry::kFloodPathSearch); }
    VX_STEP(0x95A15) { moveWEa(popW(), var(kPathBudget)); }
    VX_STEP(0x95A17) { moveaL(popL(), A(4)); }
    VX_STEP(0x95A19) { lslW(4, D(1)); }
    VX_STEP(0x95A1B) { cmpWImm(16, D(1)); }
    // Steps here are 16 pixels, so 2 becomes 32, but a single step is taken as 8 and so leads to
    // an earlier re-think.
    VX_STEP(0x95A1D) { if (branchTaken(kNE)) VX_JUMP(0x95A21); }
    VX_STEP(0x95A1F) { moveq(8, D(1)); }
    // The answer; the idle count and the re-think time follow the leader's moves.
    VX_STEP(0x95A21) { tstW(D(0)); }
    // Without a direction the remembered leader position and the idle counter stay as they were.
    VX_STEP(0x95A23) { if (branchTaken(kMI)) VX_JUMP(0x95A5B); }
    VX_STEP(0x95A25) { moveWEa(eaDisp16(A(4), kEntityX), D(2)); }
    VX_STEP(0x95A27) { cmpWEa(var(kFollowLeaderX), D(2)); }
    VX_STEP(0x95A29) { if (branchTaken(kNE)) VX_JUMP(0x95A4B); }
    VX_STEP(0x95A2B) { moveWEa(eaDisp16(A(4), kEntityY), D(2)); }
    VX_STEP(0x95A2D) { cmpWEa(var(kFollowLeaderY), D(2)); }
    VX_STEP(0x95A2F) { if (branchTaken(kNE)) VX_JUMP(0x95A4B); }
    VX_STEP(0x95A31) { subqW(1, var(kFollowIdleCounter)); }
    // The division takes a 32-bit dividend, so the upper half of D7 must be cleared before the
    // distance goes into the lower.
    VX_STEP(0x95A33) { moveq(0, D(7)); }
    VX_STEP(0x95A35) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x95A37) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x95A39) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x95A3B) { VX_CALL(entry::kTwoThirds); }
    // Distance over two thirds of the speed gives the frames to wait; that divisor must not be
    // zero. With a distance of 48 and a divisor of 3 the wait is 16 frames, while 90 gives 30,
    // which is past the limit and becomes 10. The comparison and the store use the low word, so
    // the remainder in the high word is ignored.
    VX_STEP(0x95A3D) { divuW(D(0).getWord(), D(7)); }
    VX_STEP(0x95A3F) { moveW(D(6).getWord(), D(0)); }
    VX_STEP(0x95A41) { cmpWImm(kMaxRethinkFrames, D(7)); }
    VX_STEP(0x95A43) { if (branchTaken(kCS)) VX_JUMP(0x95A47); }
    VX_STEP(0x95A45) { moveq(kIdleRethinkFrames, D(7)); }
    VX_STEP(0x95A47) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x95A49) { VX_RETURN; }
    // The leader has moved, so the idle counter restarts from a value chosen by the low four bits
    // of the AI level. A value of 3 turns negative on the fourth answered call with the leader at
    // rest.
    VX_STEP(0x95A4B) { lea(eaAbsLong(kPartnerGoalTimeTable), A(0)); }
    VX_STEP(0x95A4D) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(2)); }
    VX_STEP(0x95A4F) { andWImm(15, D(2)); }
    VX_STEP(0x95A51) { moveq(0, D(3)); }
    VX_STEP(0x95A53) { moveBEa(eaIndexWord(A(0), 0, D(2).getLong()), D(3)); }
    VX_STEP(0x95A55) { moveW(D(3).getWord(), var(kFollowIdleCounter)); }
    VX_STEP(0x95A57) { moveWEa(eaDisp16(A(4), kEntityX), var(kFollowLeaderX)); }
    VX_STEP(0x95A59) { moveWEa(eaDisp16(A(4), kEntityY), var(kFollowLeaderY)); }
    VX_STEP(0x95A5B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::players
