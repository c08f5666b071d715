// Direction codes (1 up, 2 down, 4 left, 8 right, diagonals as sums) and what the game turns them
// into: steps, turned and reversed codes, 8-way indices and animation numbers. Every lookup masks
// the code to four bits first, so the sixteen-entry tables of the image also answer for the codes
// that name no direction.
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

// Two thirds of D0.w, rounded up. A negative speed makes the unsigned division overflow, which
// leaves D1 equal to D0 and the difference 0; the floor of 1 then keeps the sign-extended upper
// word.
void twoThirds(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x97EDC) { extL(D(0)); }
    VX_STEP(0x97EDF) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x97EE1) { tstL(D(0)); }
    VX_STEP(0x97EE3) { if (branchTaken(kEQ)) VX_JUMP(0x97EEF); }
    VX_STEP(0x97EE5) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(0x97EE7) { divuW(3, D(1)); }
    VX_STEP(0x97EE9) { subW(D(1).getWord(), D(0)); }
    VX_STEP(0x97EEB) { if (branchTaken(kGT)) VX_JUMP(0x97EEF); }
    VX_STEP(0x97EED) { moveWImm(1, D(0)); }
    VX_STEP(0x97EEF) { moveLEa(popL(), D(1)); }
    VX_STEP(0x97EF1) { VX_RETURN; }
    VX_END;
}

// Each of D6.w and D7.w loses a third, rounded toward zero; D1's upper word keeps the last
// remainder.
void reduceStepsByThird(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x97EFE) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x97F01) { extL(D(6)); }
    VX_STEP(0x97F03) { if (branchTaken(kEQ)) VX_JUMP(0x97F0B); }
    VX_STEP(0x97F05) { moveL(D(6).getLong(), D(1)); }
    VX_STEP(0x97F07) { divsW(3, D(1)); }
    VX_STEP(0x97F09) { subW(D(1).getWord(), D(6)); }
    VX_STEP(0x97F0B) { extL(D(7)); }
    VX_STEP(0x97F0D) { if (branchTaken(kEQ)) VX_JUMP(0x97F15); }
    VX_STEP(0x97F0F) { moveL(D(7).getLong(), D(1)); }
    VX_STEP(0x97F11) { divsW(3, D(1)); }
    VX_STEP(0x97F13) { subW(D(1).getWord(), D(7)); }
    VX_STEP(0x97F15) { moveWEa(popW(), D(1)); }
    VX_STEP(0x97F17) { VX_RETURN; }
    VX_END;
}

// D0 := the direction code of A6's last step.
void stepToDirectionBits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x97F30) { moveq(0, D(0)); }
    VX_STEP(0x97F33) { tstW(eaDisp16(A(6), kEntityStepX)); }
    VX_STEP(0x97F35) { if (branchTaken(kEQ)) VX_JUMP(0x97F3F); }
    VX_STEP(0x97F37) { if (branchTaken(kMI)) VX_JUMP(0x97F3D); }
    VX_STEP(0x97F39) { bsetL(3, D(0)); }
    VX_STEP(0x97F3B) { VX_JUMP(0x97F3F); }
    VX_STEP(0x97F3D) { bsetL(2, D(0)); }
    VX_STEP(0x97F3F) { tstW(eaDisp16(A(6), kEntityStepY)); }
    VX_STEP(0x97F41) { if (branchTaken(kEQ)) VX_JUMP(0x97F4B); }
    VX_STEP(0x97F43) { if (branchTaken(kMI)) VX_JUMP(0x97F49); }
    VX_STEP(0x97F45) { bsetL(1, D(0)); }
    VX_STEP(0x97F47) { VX_JUMP(0x97F4B); }
    VX_STEP(0x97F49) { bsetL(0, D(0)); }
    VX_STEP(0x97F4B) { VX_RETURN; }
    VX_END;
}

// The step for a speed and direction comes from the host (service 4 for launched objects, which
// also records the direction used); A3 is saved with MOVEM so that the condition codes survive.
void velocityFromDirectionSnapped(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x97F6C) { movemLPredec(only(A(3)), sp()); }
    VX_STEP(0x97F6F) { moveaL(eaAbsLong(kDirectionVelocityService), A(3)); }
    VX_STEP(0x97F71) { jsrEa(eaDisp16(A(3), 4)); }
    VX_STEP(0x97F73) { movemLPostinc(sp(), only(A(3))); }
    VX_STEP(0x97F75) { VX_RETURN; }
    VX_END;
}

void velocityFromDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x97F80) { movemLPredec(only(A(3)), sp()); }
    VX_STEP(0x97F83) { moveaL(eaAbsLong(kDirectionVelocityService), A(3)); }
    VX_STEP(0x97F85) { jsrEa(eaIndirect(A(3))); }
    VX_STEP(0x97F87) { movemLPostinc(sp(), only(A(3))); }
    VX_STEP(0x97F89) { VX_RETURN; }
    VX_END;
}

// The vector routines push the handler that the code selects and return into it; the handler's
// own return then goes back to whoever called the vector routine.
#define HELPERS_VECTOR_STEPS(entryPc, table)                                              \
    VX_STEP(entryPc) { andWImm(15, D(1)); }                                              \
    VX_STEP((entryPc) + 3) { addW(D(1).getWord(), D(1)); }                               \
    VX_STEP((entryPc) + 5) { addW(D(1).getWord(), D(1)); }                               \
    VX_STEP((entryPc) + 7) { moveLEa(eaPcIndex(D(1).getWord(), (table)), pushL()); }     \
    VX_STEP((entryPc) + 9) { VX_RETURN; }

void directionVectorA(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_VECTOR_STEPS(0x9804E, kVectorTableA)
    VX_END;
}

void directionVectorB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_VECTOR_STEPS(0x9809C, kVectorTableB)
    VX_END;
}

void directionVectorC(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_VECTOR_STEPS(0x980EA, kVectorTableC)
    VX_END;
}

// Behind its table lie the nine handlers. L = D0.w; the diagonals use d = (3L + 1) >> 2 in
// unsigned 16-bit arithmetic, with L parked in D1 while d is built.
void directionVectorD(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_VECTOR_STEPS(0x98138, kVectorTableD)
    // (0, 0)
    VX_STEP(0x98186) { moveq(0, D(0)); }
    VX_STEP(0x98189) { moveq(0, D(1)); }
    VX_STEP(0x9818B) { VX_RETURN; }
    // (0, -L)
    VX_STEP(0x9818C) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x9818F) { negW(D(1)); }
    VX_STEP(0x98191) { moveq(0, D(0)); }
    VX_STEP(0x98193) { VX_RETURN; }
    // (d, -d)
    VX_STEP(0x98194) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x98197) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x98199) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x9819B) { addqW(1, D(0)); }
    VX_STEP(0x9819D) { lsrW(2, D(0)); }
    VX_STEP(0x9819F) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x981A1) { negW(D(1)); }
    VX_STEP(0x981A3) { VX_RETURN; }
    // (L, 0)
    VX_STEP(0x981A4) { moveq(0, D(1)); }
    VX_STEP(0x981A7) { VX_RETURN; }
    // (d, d)
    VX_STEP(0x981A8) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x981AB) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x981AD) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x981AF) { addqW(1, D(0)); }
    VX_STEP(0x981B1) { lsrW(2, D(0)); }
    VX_STEP(0x981B3) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x981B5) { VX_RETURN; }
    // (0, L)
    VX_STEP(0x981B6) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x981B9) { moveq(0, D(0)); }
    VX_STEP(0x981BB) { VX_RETURN; }
    // (-d, d)
    VX_STEP(0x981BC) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x981BF) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x981C1) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x981C3) { addqW(1, D(0)); }
    VX_STEP(0x981C5) { lsrW(2, D(0)); }
    VX_STEP(0x981C7) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x981C9) { negW(D(0)); }
    VX_STEP(0x981CB) { VX_RETURN; }
    // (-L, 0)
    VX_STEP(0x981CC) { negW(D(0)); }
    VX_STEP(0x981CF) { moveq(0, D(1)); }
    VX_STEP(0x981D1) { VX_RETURN; }
    // (-d, -d)
    VX_STEP(0x981D2) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x981D5) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x981D7) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x981D9) { addqW(1, D(0)); }
    VX_STEP(0x981DB) { lsrW(2, D(0)); }
    VX_STEP(0x981DD) { negW(D(0)); }
    VX_STEP(0x981DF) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x981E1) { VX_RETURN; }
    VX_END;
}

#undef HELPERS_VECTOR_STEPS

// With D0.w non-zero, one random byte decides: turn one way, the other way, or (half the time)
// not at all. D0 comes back as it went in.
void turnDirectionRandomly(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x981E2) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x981E5) { if (branchTaken(kEQ)) VX_JUMP(0x981F7); }
    VX_STEP(0x981E7) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x981E9) { andWImm(3, D(0)); }
    VX_STEP(0x981EB) { if (branchTaken(kEQ)) VX_JUMP(0x981F5); }
    VX_STEP(0x981ED) { subqW(1, D(0)); }
    VX_STEP(0x981EF) { if (branchTaken(kNE)) VX_JUMP(0x981F7); }
    VX_STEP(0x981F1) { VX_CALL(entry::kTurnDirectionB); }
    VX_STEP(0x981F3) { VX_JUMP(0x981F7); }
    VX_STEP(0x981F5) { VX_CALL(entry::kTurnDirectionA); }
    VX_STEP(0x981F7) { moveWEa(popW(), D(0)); }
    VX_STEP(0x981F9) { VX_RETURN; }
    VX_END;
}

// D1.w := the word of `table` for the code in D1.
#define HELPERS_WORD_LOOKUP_D1(entryPc, table)                                   \
    VX_STEP(entryPc) { andWImm(15, D(1)); }                                     \
    VX_STEP((entryPc) + 3) { addW(D(1).getWord(), D(1)); }                      \
    VX_STEP((entryPc) + 5) { moveWEa(eaPcIndex(D(1).getWord(), (table)), D(1)); } \
    VX_STEP((entryPc) + 7) { VX_RETURN; }

void turnDirectionA(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_WORD_LOOKUP_D1(0x9820E, kTurnTableA)
    VX_END;
}

void turnDirectionB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_WORD_LOOKUP_D1(0x9823A, kTurnTableB)
    VX_END;
}

void reverseDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_WORD_LOOKUP_D1(0x98266, kReverseTable)
    VX_END;
}

#undef HELPERS_WORD_LOOKUP_D1

// D0's low byte := the byte of `table` at D0 AND mask (bits 8-15 are already clear then).
#define HELPERS_BYTE_LOOKUP_D0(entryPc, mask, table)                               \
    VX_STEP(entryPc) { andWImm((mask), D(0)); }                                   \
    VX_STEP((entryPc) + 3) { moveBEa(eaPcIndex(D(0).getWord(), (table)), D(0)); } \
    VX_STEP((entryPc) + 5) { VX_RETURN; }

void controlBitsToDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_BYTE_LOOKUP_D0(0x98292, 15, kControlBitsTable)
    VX_END;
}

void octantToDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_BYTE_LOOKUP_D0(0x9842E, 7, kOctantToDirectionTable)
    VX_END;
}

void directionToOctant(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_BYTE_LOOKUP_D0(0x98440, 15, kDirectionToOctantTable)
    VX_END;
}

#undef HELPERS_BYTE_LOOKUP_D0

// Moves A6 one step along its facing.
void stepAlongFacing(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x982AC) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x982AF) { andWImm(15, D(0)); }
    VX_STEP(0x982B1) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x982B3) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x982B5) { moveWEa(eaPcIndex(D(0).getWord(), kFacingStepTable), D(1)); }
    VX_STEP(0x982B7) { addW(D(1).getWord(), eaIndirect(A(6))); }
    VX_STEP(0x982B9) { moveWEa(eaPcIndex(D(0).getWord(), kFacingStepTable + 2), D(1)); }
    VX_STEP(0x982BB) { addW(D(1).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x982BD) { VX_RETURN; }
    VX_END;
}

// D0.w := the word of `table` for the code in D0.
#define HELPERS_WORD_LOOKUP_D0(entryPc, table)                                   \
    VX_STEP(entryPc) { andWImm(15, D(0)); }                                     \
    VX_STEP((entryPc) + 3) { addW(D(0).getWord(), D(0)); }                      \
    VX_STEP((entryPc) + 5) { moveWEa(eaPcIndex(D(0).getWord(), (table)), D(0)); } \
    VX_STEP((entryPc) + 7) { VX_RETURN; }

void directionToAnimNumber(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_WORD_LOOKUP_D0(0x983BA, kAnimNumberTable)
    VX_END;
}

void directionToAnimNumberB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_WORD_LOOKUP_D0(0x983E6, kAnimNumberTableB)
    VX_END;
}

// Its table has room for eight words only: codes 8-15 read the code that follows.
void directionToAnimNumberC(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    HELPERS_WORD_LOOKUP_D0(0x98412, kAnimNumberTableC)
    VX_END;
}

#undef HELPERS_WORD_LOOKUP_D0

// Sums the steps of the 32 facings last met and returns the direction code of the sum in D7.
// D7 counts the bytes until it takes the result.
void recentFacingsDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x985E8) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x985EB) { moveW(D(2).getWord(), pushW()); }
    VX_STEP(0x985ED) { moveq(0, D(0)); }
    VX_STEP(0x985EF) { moveq(0, D(1)); }
    VX_STEP(0x985F1) { moveq(0, D(2)); }
    VX_STEP(0x985F3) { lea(var(kRecentFacings), A(0)); }
    VX_STEP(0x985F5) { moveq(31, D(7)); }
    VX_STEP(0x985F7) { moveBEa(eaPostIncB(A(0)), D(2)); }
    VX_STEP(0x985F9) { lslW(2, D(2)); }
    VX_STEP(0x985FB) { addWEa(eaPcIndex(D(2).getWord(), kRecentFacingsStepTable), D(0)); }
    VX_STEP(0x985FD) { addWEa(eaPcIndex(D(2).getWord(), kRecentFacingsStepTable + 2), D(1)); }
    VX_STEP(0x985FF) { if (dbcc(kF, D(7))) VX_JUMP(0x985F7); }
    VX_STEP(0x98601) { VX_JUMP(0x9864D); }
    // The step table lies here, 0x9860C to 0x9864B.
    VX_STEP(0x9864D) { moveq(0, D(7)); }
    VX_STEP(0x9864F) { tstW(D(0)); }
    VX_STEP(0x98651) { if (branchTaken(kEQ)) VX_JUMP(0x9865B); }
    VX_STEP(0x98653) { if (branchTaken(kMI)) VX_JUMP(0x98659); }
    VX_STEP(0x98655) { bsetL(3, D(7)); }
    VX_STEP(0x98657) { VX_JUMP(0x9865B); }
    VX_STEP(0x98659) { bsetL(2, D(7)); }
    VX_STEP(0x9865B) { tstW(D(1)); }
    VX_STEP(0x9865D) { if (branchTaken(kEQ)) VX_JUMP(0x98667); }
    VX_STEP(0x9865F) { if (branchTaken(kMI)) VX_JUMP(0x98665); }
    VX_STEP(0x98661) { bsetL(1, D(7)); }
    VX_STEP(0x98663) { VX_JUMP(0x98667); }
    VX_STEP(0x98665) { bsetL(0, D(7)); }
    VX_STEP(0x98667) { moveWEa(popW(), D(2)); }
    VX_STEP(0x98669) { moveaL(popL(), A(0)); }
    VX_STEP(0x9866B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::helpers
