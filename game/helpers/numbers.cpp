// Decimal digits of a value (fixed widths, leading zeros as blanks unless asked for), hexadecimal
// characters shifted into a register, and a typed number read back in decimal and packed form.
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

// D0's low byte := the low nibble's character; D1 := D1 rotated by a byte plus that character.
void nibbleToHexChar(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D070) { andBImm(0x0F, D(0)); }
    VX_STEP(0x9D073) { cmpBImm(10, D(0)); }
    VX_STEP(0x9D075) { if (branchTaken(kCS)) VX_JUMP(0x9D079); }
    VX_STEP(0x9D077) { addqB(7, D(0)); }
    VX_STEP(0x9D079) { addBImm('0', D(0)); }
    VX_STEP(0x9D07B) { rolL(8, D(1)); }
    VX_STEP(0x9D07D) { addB(D(0).getByte(), D(1)); }
    VX_STEP(0x9D07F) { VX_RETURN; }
    VX_END;
}

// The high nibble first, then on into nibbleToHexChar for the low one.
void byteToHexChars(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D066) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x9D069) { rorW(4, D(0)); }
    VX_STEP(0x9D06B) { VX_CALL(entry::kNibbleToHexChar); }
    VX_STEP(0x9D06D) { moveWEa(popW(), D(0)); }
    VX_STEP(0x9D06F) { VX_JUMP(entry::kNibbleToHexChar); }
    VX_END;
}

// Reads the digits of the zero-terminated text at A0 twice: D0's low word in decimal, its high
// word one digit per nibble. A '-' anywhere makes the decimal reading negative; every other
// non-digit is skipped. D7's upper word carries the sign, its low word is scratch and put back.
void parseNumberText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D088) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x9D08B) { moveq(0, D(7)); }
    VX_STEP(0x9D08D) { moveq(0, D(0)); }
    VX_STEP(0x9D08F) { moveq(0, D(1)); }
    VX_STEP(0x9D091) { moveBEa(eaPostIncB(A(0)), D(1)); }
    VX_STEP(0x9D093) { if (branchTaken(kEQ)) VX_JUMP(0x9D0B9); }
    VX_STEP(0x9D095) { cmpBImm('-', D(1)); }
    VX_STEP(0x9D097) { if (branchTaken(kNE)) VX_JUMP(0x9D09B); }
    VX_STEP(0x9D099) { moveq(-1, D(7)); }
    VX_STEP(0x9D09B) { cmpBImm('0', D(1)); }
    VX_STEP(0x9D09D) { if (branchTaken(kCS)) VX_JUMP(0x9D08F); }
    VX_STEP(0x9D09F) { cmpBImm('9', D(1)); }
    VX_STEP(0x9D0A1) { if (branchTaken(kHI)) VX_JUMP(0x9D08F); }
    VX_STEP(0x9D0A3) { subBImm('0', D(1)); }
    VX_STEP(0x9D0A5) { swap(D(0)); }
    VX_STEP(0x9D0A7) { lslW(4, D(0)); }
    VX_STEP(0x9D0A9) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x9D0AB) { swap(D(0)); }
    VX_STEP(0x9D0AD) { moveW(D(0).getWord(), D(7)); }
    VX_STEP(0x9D0AF) { lslW(2, D(0)); }
    VX_STEP(0x9D0B1) { addW(D(7).getWord(), D(0)); }
    VX_STEP(0x9D0B3) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x9D0B5) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x9D0B7) { VX_JUMP(0x9D08F); }
    VX_STEP(0x9D0B9) { tstL(D(7)); }
    VX_STEP(0x9D0BB) { if (branchTaken(kPL)) VX_JUMP(0x9D0BF); }
    VX_STEP(0x9D0BD) { negW(D(0)); }
    VX_STEP(0x9D0BF) { moveWEa(popW(), D(7)); }
    VX_STEP(0x9D0C1) { VX_RETURN; }
    VX_END;
}

// One decimal stage: D1 := D0 / divisor (DIVU.W, so an oversized quotient leaves D1 as it was),
// emit its low byte, D0 -= quotient x divisor.
#define HELPERS_DECIMAL_STAGE(entryPc, divisor)                           \
    VX_STEP(entryPc) { moveL(D(0).getLong(), D(1)); }                     \
    VX_STEP((entryPc) + 3) { divuW((divisor), D(1)); }                    \
    VX_STEP((entryPc) + 5) { VX_CALL(entry::kEmitDecimalDigit); }         \
    VX_STEP((entryPc) + 7) { muluW((divisor), D(1)); }                    \
    VX_STEP((entryPc) + 9) { subL(D(1).getLong(), D(0)); }

// Writes D0 as 6 (0x9D1A8), 5, 4, 3, 2 or 1 (0x9D20A) digits at A0 upward. The units digit is
// always a digit, and the zero-pad flag is left clear for the next caller.
void formatDecimal(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // 100000 does not fit a word divisor: count it out by subtraction.
    VX_STEP(0x9D1A8) { moveL(D(2).getLong(), pushL()); }
    VX_STEP(0x9D1AB) { moveq(0, D(2)); }
    VX_STEP(0x9D1AD) { subLImm(100000, D(0)); }
    VX_STEP(0x9D1AF) { if (branchTaken(kMI)) VX_JUMP(0x9D1B5); }
    VX_STEP(0x9D1B1) { addqB(1, D(2)); }
    VX_STEP(0x9D1B3) { VX_JUMP(0x9D1AD); }
    VX_STEP(0x9D1B5) { addLImm(100000, D(0)); }
    VX_STEP(0x9D1B7) { moveL(D(2).getLong(), D(1)); }
    VX_STEP(0x9D1B9) { VX_CALL(entry::kEmitDecimalDigit); }
    VX_STEP(0x9D1BB) { moveLEa(popL(), D(2)); }
    HELPERS_DECIMAL_STAGE(0x9D1CA, 10000)
    HELPERS_DECIMAL_STAGE(0x9D1DA, 1000)
    HELPERS_DECIMAL_STAGE(0x9D1EA, 100)
    HELPERS_DECIMAL_STAGE(0x9D1FA, 10)
    VX_STEP(0x9D20A) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(0x9D20D) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x9D20F) { VX_CALL(entry::kEmitDecimalDigit); }
    VX_STEP(0x9D211) { bclrB(0, var(kZeroPadFlag)); }
    VX_STEP(0x9D213) { VX_RETURN; }
    VX_END;
}

#undef HELPERS_DECIMAL_STAGE

// One character at (A0)+ for the digit in D1's low byte: a blank for a leading zero, and the
// first non-zero digit switches zeros to '0' for the rest of the number.
void emitDecimalDigit(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9D21E) { tstB(D(1)); }
    VX_STEP(0x9D221) { if (branchTaken(kEQ)) VX_JUMP(0x9D22B); }
    VX_STEP(0x9D223) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x9D225) { moveB(D(1).getByte(), eaIndirect(A(0))); }
    VX_STEP(0x9D227) { addBImm('0', eaPostIncB(A(0))); }
    VX_STEP(0x9D229) { VX_RETURN; }
    VX_STEP(0x9D22B) { btstB(0, var(kZeroPadFlag)); }
    VX_STEP(0x9D22D) { if (branchTaken(kEQ)) VX_JUMP(0x9D233); }
    VX_STEP(0x9D22F) { moveBImm('0', eaPostIncB(A(0))); }
    VX_STEP(0x9D231) { VX_RETURN; }
    VX_STEP(0x9D233) { moveBImm(' ', eaPostIncB(A(0))); }
    VX_STEP(0x9D235) { VX_RETURN; }
    VX_END;
}

}  // namespace game::helpers
