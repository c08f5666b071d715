// Distances, coarse angles and 8-way directions between points, and whom an enemy goes for.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/helpers/helpers.h"
#include "game/helpers/helpers_ops.h"
#include "game/helpers/helpers_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::helpers {

using namespace Sim68k;

namespace {

RegisterList d2ToD7() { return range(D(2), D(7)); }

}  // namespace

// D0.w := max(|Px - Qx|, |Py - Qy|) with P = (D0, D1) and Q = (D6, D7); the larger is chosen
// unsigned, so a difference of -32768 counts as 32768.
void chebyshevDistance(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98786) { subW(D(6).getWord(), D(0)); }
    VX_STEP(0x98789) { if (branchTaken(kPL)) VX_JUMP(0x9878D); }
    VX_STEP(0x9878B) { negW(D(0)); }
    VX_STEP(0x9878D) { subW(D(7).getWord(), D(1)); }
    VX_STEP(0x9878F) { if (branchTaken(kPL)) VX_JUMP(0x98793); }
    VX_STEP(0x98791) { negW(D(1)); }
    VX_STEP(0x98793) { cmpW(D(0).getWord(), D(1)); }
    VX_STEP(0x98795) { if (branchTaken(kCS)) VX_JUMP(0x98799); }
    VX_STEP(0x98797) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x98799) { VX_RETURN; }
    VX_END;
}

// The angle from (D0, D1) to (D2, D3): a case number from the signs and the dominant axis picks
// an octant handler, and the ratio of the axes picks the angle that handler adds or subtracts.
void vectorToAngle(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x986DA) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x986DD) { moveq(0, D(7)); }
    VX_STEP(0x986DF) { subW(D(0).getWord(), D(2)); }
    VX_STEP(0x986E1) { if (branchTaken(kPL)) VX_JUMP(0x986E7); }
    VX_STEP(0x986E3) { negW(D(2)); }
    VX_STEP(0x986E5) { bsetL(0, D(7)); }
    VX_STEP(0x986E7) { subW(D(1).getWord(), D(3)); }
    VX_STEP(0x986E9) { if (branchTaken(kPL)) VX_JUMP(0x986EF); }
    VX_STEP(0x986EB) { negW(D(3)); }
    VX_STEP(0x986ED) { bsetL(1, D(7)); }
    VX_STEP(0x986EF) { cmpW(D(2).getWord(), D(3)); }
    VX_STEP(0x986F1) { if (branchTaken(kCC)) VX_JUMP(0x986F7); }
    VX_STEP(0x986F3) { exg(D(2), D(3)); }
    VX_STEP(0x986F5) { bsetL(2, D(7)); }
    // D3 = the major difference, D2 the minor one.
    VX_STEP(0x986F7) { extL(D(3)); }
    VX_STEP(0x986F9) { addW(D(3).getWord(), D(3)); }
    VX_STEP(0x986FB) { tstW(D(2)); }
    VX_STEP(0x986FD) { if (branchTaken(kEQ)) VX_JUMP(0x98703); }
    VX_STEP(0x986FF) { andLImm(0xFFFF, D(3)); }
    VX_STEP(0x98701) { divuW(D(2).getWord(), D(3)); }
    VX_STEP(0x98703) { cmpWImm(11, D(3)); }
    VX_STEP(0x98705) { if (branchTaken(kLS)) VX_JUMP(0x98709); }
    VX_STEP(0x98707) { moveq(11, D(3)); }
    VX_STEP(0x98709) { moveBEa(eaPcIndex(D(3).getWord(), kRatioAngles), D(3)); }
    VX_STEP(0x9870B) { addW(D(7).getWord(), D(7)); }
    VX_STEP(0x9870D) { lea(eaAbsLong(kOctantHandlerOffsets), A(0)); }
    VX_STEP(0x9870F) { addaWEa(eaIndexWord(A(0), 0, D(7).getLong()), A(0)); }
    VX_STEP(0x98711) { jsrEa(eaIndirect(A(0))); }
    VX_STEP(0x98713) { moveWEa(popW(), D(7)); }
    VX_STEP(0x98715) { VX_RETURN; }
    // The offset table (0x98732) and the ratio table (0x98742) lie here; the handlers follow,
    // with theta in D3.w.
    VX_STEP(0x9874E) { moveq(90, D(0)); }
    VX_STEP(0x98751) { addW(D(3).getWord(), D(0)); }
    VX_STEP(0x98753) { VX_RETURN; }
    VX_STEP(0x98754) { moveWImm(270, D(0)); }
    VX_STEP(0x98757) { subW(D(3).getWord(), D(0)); }
    VX_STEP(0x98759) { VX_RETURN; }
    VX_STEP(0x9875C) { moveq(90, D(0)); }
    VX_STEP(0x9875F) { subW(D(3).getWord(), D(0)); }
    VX_STEP(0x98761) { VX_RETURN; }
    VX_STEP(0x98762) { moveWImm(270, D(0)); }
    VX_STEP(0x98765) { addW(D(3).getWord(), D(0)); }
    VX_STEP(0x98767) { VX_RETURN; }
    VX_STEP(0x9876A) { moveWImm(180, D(0)); }
    VX_STEP(0x9876D) { subW(D(3).getWord(), D(0)); }
    VX_STEP(0x9876F) { VX_RETURN; }
    VX_STEP(0x98772) { moveWImm(180, D(0)); }
    VX_STEP(0x98775) { addW(D(3).getWord(), D(0)); }
    VX_STEP(0x98777) { VX_RETURN; }
    VX_STEP(0x9877A) { moveW(D(3).getWord(), D(0)); }
    VX_STEP(0x9877D) { VX_RETURN; }
    VX_STEP(0x9877E) { moveWImm(360, D(0)); }
    VX_STEP(0x98781) { subW(D(3).getWord(), D(0)); }
    VX_STEP(0x98783) { VX_RETURN; }
    VX_END;
}

// 45-degree sectors from 22 degrees; below 22 and from 337 on give 0.
void angleToOctant(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98680) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x98683) { moveq(0, D(1)); }
    VX_STEP(0x98685) { subWImm(22, D(0)); }
    VX_STEP(0x98687) { if (branchTaken(kMI)) VX_JUMP(0x986B5); }
    VX_STEP(0x98689) { addqW(1, D(1)); }
    VX_STEP(0x9868B) { subWImm(45, D(0)); }
    VX_STEP(0x9868D) { if (branchTaken(kMI)) VX_JUMP(0x986B5); }
    VX_STEP(0x9868F) { addqW(1, D(1)); }
    VX_STEP(0x98691) { subWImm(45, D(0)); }
    VX_STEP(0x98693) { if (branchTaken(kMI)) VX_JUMP(0x986B5); }
    VX_STEP(0x98695) { addqW(1, D(1)); }
    VX_STEP(0x98697) { subWImm(45, D(0)); }
    VX_STEP(0x98699) { if (branchTaken(kMI)) VX_JUMP(0x986B5); }
    VX_STEP(0x9869B) { addqW(1, D(1)); }
    VX_STEP(0x9869D) { subWImm(45, D(0)); }
    VX_STEP(0x9869F) { if (branchTaken(kMI)) VX_JUMP(0x986B5); }
    VX_STEP(0x986A1) { addqW(1, D(1)); }
    VX_STEP(0x986A3) { subWImm(45, D(0)); }
    VX_STEP(0x986A5) { if (branchTaken(kMI)) VX_JUMP(0x986B5); }
    VX_STEP(0x986A7) { addqW(1, D(1)); }
    VX_STEP(0x986A9) { subWImm(45, D(0)); }
    VX_STEP(0x986AB) { if (branchTaken(kMI)) VX_JUMP(0x986B5); }
    VX_STEP(0x986AD) { addqW(1, D(1)); }
    VX_STEP(0x986AF) { subWImm(45, D(0)); }
    VX_STEP(0x986B1) { if (branchTaken(kMI)) VX_JUMP(0x986B5); }
    VX_STEP(0x986B3) { moveq(0, D(1)); }
    VX_STEP(0x986B5) { moveW(D(1).getWord(), D(0)); }
    VX_STEP(0x986B7) { moveWEa(popW(), D(1)); }
    VX_STEP(0x986B9) { VX_RETURN; }
    VX_END;
}

// D0.w := the direction code from A6 to A4, D1 := their distance; D2-D7 come back unchanged and
// the flags describe the distance.
void directionAndDistanceTo(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x984FE) { movemLPredec(d2ToD7(), sp()); }
    VX_STEP(0x98501) { moveWEa(eaIndirect(A(6)), D(0)); }
    VX_STEP(0x98503) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x98505) { moveWEa(eaIndirect(A(4)), D(6)); }
    VX_STEP(0x98507) { moveWEa(eaDisp16(A(4), kEntityY), D(7)); }
    VX_STEP(0x98509) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x9850B) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x9850D) { moveWEa(eaIndirect(A(6)), D(0)); }
    VX_STEP(0x9850F) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }
    VX_STEP(0x98511) { moveWEa(eaIndirect(A(4)), D(2)); }
    VX_STEP(0x98513) { moveWEa(eaDisp16(A(4), kEntityY), D(3)); }
    VX_STEP(0x98515) { VX_CALL(entry::kVectorToAngle); }
    VX_STEP(0x98517) { VX_CALL(entry::kAngleToOctant); }
    VX_STEP(0x98519) { VX_CALL(entry::kOctantToDirection); }
    VX_STEP(0x9851B) { moveWEa(popW(), D(1)); }
    VX_STEP(0x9851D) { movemLPostinc(sp(), d2ToD7()); }
    VX_STEP(0x9851F) { VX_RETURN; }
    VX_END;
}

// The timed special object while it runs, else the nearer eligible player; on a tie player 2,
// since a later candidate is taken when it is not farther.
void chooseEnemyTarget(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9853C) { tstW(var(kTimedObjectTimer)); }
    VX_STEP(0x9853F) { if (branchTaken(kMI)) VX_JUMP(0x98561); }
    VX_STEP(0x98541) { tstL(var(kTimedObjectPtr)); }
    VX_STEP(0x98543) { if (branchTaken(kMI)) VX_JUMP(0x98561); }
    VX_STEP(0x98545) { moveaL(var(kTimedObjectPtr), A(4)); }
    VX_STEP(0x98547) { moveWEa(eaDisp16(A(6), kEntityLayer), eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x98549) { moveWEa(eaIndirect(A(6)), D(6)); }
    VX_STEP(0x9854B) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x9854D) { moveWEa(eaIndirect(A(4)), D(0)); }
    VX_STEP(0x9854F) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }
    VX_STEP(0x98551) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x98553) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x98555) { moveWEa(eaIndirect(A(4)), D(2)); }
    VX_STEP(0x98557) { moveWEa(eaDisp16(A(4), kEntityY), D(3)); }
    VX_STEP(0x98559) { moveaL(A(4), A(3)); }
    VX_STEP(0x9855B) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x9855D) { moveWEa(popW(), D(1)); }
    VX_STEP(0x9855F) { VX_RETURN; }
    // The players.
    VX_STEP(0x98561) { moveq(0, D(2)); }
    VX_STEP(0x98563) { moveq(0, D(3)); }
    VX_STEP(0x98565) { moveq(-1, D(4)); }
    VX_STEP(0x98567) { subaLEa(A(3), A(3)); }
    VX_STEP(0x98569) { moveWEa(eaIndirect(A(6)), D(6)); }
    VX_STEP(0x9856B) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x9856D) { lea(var(kPlayer1Entity), A(4)); }
    VX_STEP(0x9856F) { VX_CALL(0x98587); }
    VX_STEP(0x98571) { lea(var(kPlayer2Entity), A(4)); }
    VX_STEP(0x98573) { VX_CALL(0x98587); }
    VX_STEP(0x98575) { tstW(D(4)); }
    VX_STEP(0x98577) { if (branchTaken(kPL)) VX_JUMP(0x9857F); }
    VX_STEP(0x98579) { moveq(-1, D(0)); }
    VX_STEP(0x9857B) { moveLImm(0x0000FFFF, D(1)); }
    VX_STEP(0x9857D) { VX_RETURN; }
    VX_STEP(0x9857F) { moveaL(A(3), A(4)); }
    VX_STEP(0x98581) { VX_CALL(entry::kDirectionAndDistanceTo); }
    VX_STEP(0x98583) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(0x98585) { VX_RETURN; }
    // considerPlayerTarget: A4 = a player; taken into D4 (distance), D2/D3 (position) and A3
    // when it is active, not computer-controlled and not farther than the best so far.
    VX_STEP(0x98587) { btstB(kActiveBit, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x98589) { if (branchTaken(kEQ)) VX_JUMP(0x985A1); }
    VX_STEP(0x9858B) { btstB(kComputerControlledBit, eaDisp16(A(4), kEntityBehaviourFlags)); }
    VX_STEP(0x9858D) { if (branchTaken(kNE)) VX_JUMP(0x985A1); }
    VX_STEP(0x9858F) { moveWEa(eaIndirect(A(4)), D(0)); }
    VX_STEP(0x98591) { moveWEa(eaDisp16(A(4), kEntityY), D(1)); }
    VX_STEP(0x98593) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x98595) { cmpW(D(4).getWord(), D(0)); }
    VX_STEP(0x98597) { if (branchTaken(kHI)) VX_JUMP(0x985A1); }
    VX_STEP(0x98599) { moveW(D(0).getWord(), D(4)); }
    VX_STEP(0x9859B) { moveWEa(eaIndirect(A(4)), D(2)); }
    VX_STEP(0x9859D) { moveWEa(eaDisp16(A(4), kEntityY), D(3)); }
    VX_STEP(0x9859F) { moveaL(A(4), A(3)); }
    VX_STEP(0x985A1) { VX_RETURN; }
    VX_END;
}

}  // namespace game::helpers
