// Blitter clears of screen buffers and copies of full-screen pictures. Each waits for an idle
// blitter before it starts a blit and before it returns, so memory is written on return.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/display/display.h"
#include "game/display/display_ops.h"
#include "game/display/display_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::display {

using namespace Sim68k;

namespace {

// D1/D6-D7/A0-A2: the copies' save.
RegisterList copySave() {
    return RegisterList(makeRegisterPair(
        makeRegisterPair(makeSingleRegister(D(1)), makeRegisterRange(D(6), D(7))),
        makeRegisterRange(A(0), A(2))));
}

}  // namespace

// The busy bit (DMACONR bit 14, bit 6 of its high byte) must read clear twice in a row.
#define DISPLAY_BLITTER_WAIT(at)                                          \
    VX_STEP(at) { btstB(6, chip(kDmaconrOffset)); }                       \
    VX_STEP((at) + 2) { if (branchTaken(kNE)) VX_JUMP(at); }              \
    VX_STEP((at) + 4) { btstB(6, chip(kDmaconrOffset)); }                 \
    VX_STEP((at) + 6) { if (branchTaken(kNE)) VX_JUMP(at); }

// One clear of rows x words at A0 through channels A and D (or D alone), started by a long write
// of BLTSIZV and BLTSIZH. D0, D1 and A3 come back as they were.
#define DISPLAY_BLIT_CLEAR_LONG(base, con0, sizeLong)                                   \
    VX_STEP(base) { movemLPredec(d0d1a3(), sp()); }                                     \
    VX_STEP((base) + 3) { lea(eaAbsLong(kCustom), A(3)); }                              \
    DISPLAY_BLITTER_WAIT((base) + 5)                                                    \
    VX_STEP((base) + 13) { moveWImm(0x8400, chip(kDmaconOffset)); }                     \
    VX_STEP((base) + 15) { clrW(chip(kBltamodOffset)); }                                \
    VX_STEP((base) + 17) { moveL(A(0).getLong(), chip(kBltaptOffset)); }                \
    VX_STEP((base) + 19) { clrW(chip(kBltdmodOffset)); }                                \
    VX_STEP((base) + 21) { moveL(A(0).getLong(), chip(kBltdptOffset)); }                \
    VX_STEP((base) + 23) { moveLImm(0xFFFFFFFF, chip(kBltafwmOffset)); }                \
    VX_STEP((base) + 25) { moveLImm(uint32_t{con0} << 16, chip(kBltcon0Offset)); }      \
    VX_STEP((base) + 27) { moveLImm(sizeLong, D(0)); }                                  \
    VX_STEP((base) + 29) { moveL(D(0).getLong(), chip(kBltsizvOffset)); }               \
    DISPLAY_BLITTER_WAIT((base) + 31)                                                   \
    VX_STEP((base) + 39) { movemLPostinc(sp(), d0d1a3()); }                             \
    VX_STEP((base) + 41) { VX_RETURN; }

// A0 = a playfield buffer: 1416 rows of 24 words.
void blitClearPlayfield(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    DISPLAY_BLIT_CLEAR_LONG(0x8473C, 0x0900, 0x05880018)
    VX_END;
}

// A0 = a 5-plane picture: 1000 rows of 20 words, through channel D alone and BLTSIZE.
void blitClearPicture(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x847AC) { movemLPredec(d0d1a3(), sp()); }
    VX_STEP(0x847AF) { lea(eaAbsLong(kCustom), A(3)); }
    DISPLAY_BLITTER_WAIT(0x847B1)
    VX_STEP(0x847B9) { moveWImm(0x8400, chip(kDmaconOffset)); }
    VX_STEP(0x847BB) { moveWImm(0xFA14, D(0)); }
    VX_STEP(0x847BD) { clrW(chip(kBltamodOffset)); }
    VX_STEP(0x847BF) { moveL(A(0).getLong(), chip(kBltaptOffset)); }
    VX_STEP(0x847C1) { clrW(chip(kBltdmodOffset)); }
    VX_STEP(0x847C3) { moveL(A(0).getLong(), chip(kBltdptOffset)); }
    VX_STEP(0x847C5) { moveLImm(0xFFFFFFFF, chip(kBltafwmOffset)); }
    VX_STEP(0x847C7) { moveLImm(0x01000000, chip(kBltcon0Offset)); }
    VX_STEP(0x847C9) { moveW(D(0).getWord(), chip(kBltsizeOffset)); }
    DISPLAY_BLITTER_WAIT(0x847CB)
    VX_STEP(0x847D3) { movemLPostinc(sp(), d0d1a3()); }
    VX_STEP(0x847D5) { VX_RETURN; }
    VX_END;
}

// A0 = an 8-plane picture: 1600 rows of 20 words.
void blitClearDeepPicture(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    DISPLAY_BLIT_CLEAR_LONG(0x84816, 0x0900, 0x06400014)
    VX_END;
}

// A0 = three picture planes: 600 rows of 20 words.
void blitClearThreePlanes(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    DISPLAY_BLIT_CLEAR_LONG(0x84886, 0x0900, 0x02580014)
    VX_END;
}

// A0 = source, A1 = destination, five planes of 8000 bytes, one blit per plane.
void blitCopyPicture(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8494E) { movemLPredec(copySave(), sp()); }
    VX_STEP(0x84951) { moveWImm(200, D(7)); }
    VX_STEP(0x84953) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x84955) { moveWImm(0xFFFF, chip(kBltalwmOffset)); }
    VX_STEP(0x84957) { moveWImm(0xFFFF, chip(kBltafwmOffset)); }
    VX_STEP(0x84959) { clrW(chip(kBltcon1Offset)); }
    VX_STEP(0x8495B) { clrW(chip(kBltdmodOffset)); }
    VX_STEP(0x8495D) { clrW(chip(kBltamodOffset)); }
    VX_STEP(0x8495F) { lslW(6, D(7)); }
    VX_STEP(0x84961) { orWImm(0x14, D(7)); }
    VX_STEP(0x84963) { moveWImm(0x09F0, chip(kBltcon0Offset)); }
    VX_STEP(0x84965) { moveLImm(kPicturePlaneBytes, D(6)); }
    VX_STEP(0x84967) { moveWImm(0x8400, chip(kDmaconOffset)); }
    VX_STEP(0x84969) { moveq(4, D(1)); }
    DISPLAY_BLITTER_WAIT(0x8496B)
    VX_STEP(0x84973) { moveL(A(0).getLong(), chip(kBltaptOffset)); }
    VX_STEP(0x84975) { moveL(A(1).getLong(), chip(kBltdptOffset)); }
    VX_STEP(0x84977) { moveW(D(7).getWord(), chip(kBltsizeOffset)); }
    VX_STEP(0x84979) { tstW(D(1)); }
    VX_STEP(0x8497B) { if (branchTaken(kEQ)) VX_JUMP(0x84981); }
    VX_STEP(0x8497D) { addaLEa(D(6), A(0)); }
    VX_STEP(0x8497F) { addaLEa(D(6), A(1)); }
    VX_STEP(0x84981) { if (dbcc(kF, D(1))) VX_JUMP(0x8496B); }
    DISPLAY_BLITTER_WAIT(0x84983)
    VX_STEP(0x8498B) { movemLPostinc(sp(), copySave()); }
    VX_STEP(0x8498D) { VX_RETURN; }
    VX_END;
}

// A0 = 5-plane source, A1 = 8-plane destination: planes 0-4 copied, planes 5-7 cleared.
void blitCopyPictureToDeepScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84A56) { movemLPredec(copySave(), sp()); }
    VX_STEP(0x84A59) { moveWImm(200, D(7)); }
    VX_STEP(0x84A5B) { lea(eaAbsLong(kCustom), A(3)); }
    VX_STEP(0x84A5D) { moveWImm(0xFFFF, chip(kBltalwmOffset)); }
    VX_STEP(0x84A5F) { moveWImm(0xFFFF, chip(kBltafwmOffset)); }
    VX_STEP(0x84A61) { clrW(chip(kBltcon1Offset)); }
    VX_STEP(0x84A63) { clrW(chip(kBltdmodOffset)); }
    VX_STEP(0x84A65) { clrW(chip(kBltamodOffset)); }
    VX_STEP(0x84A67) { lslW(6, D(7)); }
    VX_STEP(0x84A69) { orWImm(0x14, D(7)); }
    VX_STEP(0x84A6B) { moveWImm(0x09F0, chip(kBltcon0Offset)); }
    VX_STEP(0x84A6D) { moveLImm(kPicturePlaneBytes, D(6)); }
    VX_STEP(0x84A6F) { moveWImm(0x8400, chip(kDmaconOffset)); }
    VX_STEP(0x84A71) { moveq(4, D(1)); }
    DISPLAY_BLITTER_WAIT(0x84A73)
    VX_STEP(0x84A7B) { moveL(A(0).getLong(), chip(kBltaptOffset)); }
    VX_STEP(0x84A7D) { moveL(A(1).getLong(), chip(kBltdptOffset)); }
    VX_STEP(0x84A7F) { moveW(D(7).getWord(), chip(kBltsizeOffset)); }
    VX_STEP(0x84A81) { addaLEa(D(6), A(0)); }
    VX_STEP(0x84A83) { addaLEa(D(6), A(1)); }
    VX_STEP(0x84A85) { if (dbcc(kF, D(1))) VX_JUMP(0x84A73); }
    // The clear's own first wait lets the fifth copy finish.
    VX_STEP(0x84A87) { moveaL(A(1), A(0)); }
    VX_STEP(0x84A89) { VX_CALL(entry::kBlitClearThreePlanes); }
    DISPLAY_BLITTER_WAIT(0x84A8B)
    VX_STEP(0x84A93) { movemLPostinc(sp(), copySave()); }
    VX_STEP(0x84A95) { VX_RETURN; }
    VX_END;
}

#undef DISPLAY_BLIT_CLEAR_LONG
#undef DISPLAY_BLITTER_WAIT

}  // namespace game::display
