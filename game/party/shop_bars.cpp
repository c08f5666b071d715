// Graphics cut to a number: one icon per special charge, and the weapon-power and weapon-power
// cap bars, each built in scratch memory from the shop sheet and blitted at a fixed place.
//
// Steps at odd addresses stand for instructions whose own address is not known.
#include <cstdint>

#include "game/party/party.h"
#include "game/party/party_ops.h"
#include "game/party/party_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::party {

using namespace Sim68k;

namespace {
constexpr int32_t kIconRowBytes = 24;  // four plane rows of 6 bytes
// At one bit a pixel, 6 bytes are 48 pixels, the width used by the blits below.
constexpr int32_t kPlaneRowBytes = 6;
// Sized for the largest picture, the cap bar: 8 rows of 5 planes of 6 bytes are 240 bytes. The
// four-plane pictures use only the first 192.
constexpr uint32_t kScratchLongs = 60;  // 240 bytes
}  // namespace

// Expects the profile in A4 and the entity in A6. Only the byte columns of the icons to be shown
// are copied from the sheet into cleared scratch, so one fixed-size blit serves any count and the
// sheet itself stays whole.
void drawChargeIcons(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x88A40) { moveWEa(eaDisp16(A(4), kProfileSelectedSpecial), D(0)); }
    // The same word goes to both frame variables, so the two always agree after this routine, even
    // when there are no charges to draw.
    VX_STEP(0x88A43) { moveW(D(0).getWord(), eaAbsLong(kShopSelectedFrame)); }
    VX_STEP(0x88A45) { moveW(D(0).getWord(), eaAbsLong(kOnePlayerSelectedFrame)); }
    VX_STEP(0x88A47) { moveBEa(eaDisp16(A(6), kEntitySpecialCharges), var(kShopChargeCount)); }
    VX_STEP(0x88A49) { lea(eaAbsLong(kDrawScratch), A(0)); }
    // The loop counter runs down to -1, so it starts one below the number of longs: 59 gives 60
    // passes.
    VX_STEP(0x88A4B) { moveq(kScratchLongs - 1, D(1)); }
    // Clearing comes first because the copy below writes only the columns in use; icons left from
    // an earlier, higher count would otherwise remain in the picture.
    VX_STEP(0x88A4D) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x88A4F) { if (dbcc(kF, D(1))) VX_JUMP(0x88A4D); }
    VX_STEP(0x88A51) {
        // A byte move leaves the rest of D0 alone, and the loop compares D0 as a word, so the
        // upper bits must be zero first.
        moveq(0, D(0));
        moveBEa(var(kShopChargeCount), D(0));
    }
    // This tests the flags of the byte just loaded. The copy loop checks its count at the bottom
    // and would draw one icon for a count of 0. The jump also passes both the register save and
    // its restore, so the stack stays balanced.
    VX_STEP(0x88A53) { if (branchTaken(kEQ)) VX_JUMP(0x88A95); }
    VX_STEP(0x88A55) {
        moveaL(var(kShopPictureBuffer), A(0));
        addaLImm(kSheetOffset + kChargeIcons, A(0));
    }
    VX_STEP(0x88A57) { lea(eaAbsLong(kDrawScratch), A(1)); }
    // Eight pixel rows, matching the height put in D7 for the blit.
    VX_STEP(0x88A59) { moveq(7, D(1)); }
    // Byte k of each of the row's four plane rows: icon k.
    VX_STEP(0x88A5B) { moveq(0, D(2)); }
    VX_STEP(0x88A5D) {
        // For icon 2 the offsets are 2, 8, 14 and 20, the same in sheet and scratch. A plane row
        // has room for six icons, 0 to 5.
        for (int32_t plane = 0; plane < 4; ++plane) {
            moveBEa(eaIndexWord(A(0), plane * kPlaneRowBytes, D(2).getLong()),
                    eaIndexWord(A(1), plane * kPlaneRowBytes, D(2).getLong()));
        }
    }
    VX_STEP(0x88A5F) { addqW(1, D(2)); }
    VX_STEP(0x88A61) { cmpWEa(D(0), D(2)); }
    VX_STEP(0x88A63) { if (branchTaken(kLT)) VX_JUMP(0x88A5D); }
    VX_STEP(0x88A65) {
        // The columns were reached through D2, so both pointers still stand at the row's start and
        // one full row of 24 bytes takes them to the next.
        addaWImm(kIconRowBytes, A(0));
        addaWImm(kIconRowBytes, A(1));
    }
    // The jump goes back to the step that clears D2, so each row starts again at icon 0.
    VX_STEP(0x88A67) { if (dbcc(kF, D(1))) VX_JUMP(0x88A5B); }
    VX_STEP(0x88A69) { moveq(97, D(0)); }
    // A word move, because 182 is beyond the signed 8-bit range of moveq, which would extend it to
    // a negative value.
    VX_STEP(0x88A6B) { moveWImm(182, D(1)); }
    // A4 to A6 are kept across the blit calls and restored below, so the caller still has its
    // profile and entity pointers.
    VX_STEP(0x88A6D) { movemLPredec(a4a6(), sp()); }
    VX_STEP(0x88A6F) { VX_CALL(entry::kSetupShopBlit); }
    VX_STEP(0x88A71) { moveq(8, D(7)); }
    VX_STEP(0x88A73) { requestFill(10); }
    VX_STEP(0x88A75) { VX_CALL(entry::kSetupBlit4Planes48); }
    VX_STEP(0x88A77) {
        // The planes are interleaved by row: after reading 6 bytes, the source must skip the other
        // three planes, 24 - 6 = 18 bytes, to reach the same plane one row down. D6 is the width
        // in words, 3 for 48 pixels.
        moveWImm(18, eaAbsLong(kBlitSourceModulo));
        moveq(3, D(6));
    }
    // The copy loop left A1 192 bytes further on, so the source is set back to the start of the
    // scratch.
    VX_STEP(0x88A79) { lea(eaAbsLong(kDrawScratch), A(1)); }
    VX_STEP(0x88A7B) { VX_CALL(entry::kBlitMaskedPlanes); }
    VX_STEP(0x88A7D) { movemLPostinc(sp(), a4a6()); }
    // Both paths meet here, so the hook runs even when nothing was drawn.
    VX_STEP(0x88A95) { VX_CALL(entry::kPostDrawHook); }
    VX_STEP(0x88A97) { VX_RETURN; }
    VX_END;
}

// One bar: the level byte from `level`, the graphic at `sheet` of `planes` plane rows a row,
// drawn at (96, y) through `setup`; `fill` steps before the blit's set-up.
#define SHOP_BAR(pc, y, level, sheet, planes, setup, modulo, fill)                          \
    VX_STEP(pc) { moveWImm(y, eaAbsLong(kBarRowY)); }                                      \
    VX_STEP((pc) + 3) { moveBEa(level, var(kShopBarLevel)); }                              \
    VX_STEP((pc) + 5) {                                                                    \
        moveaL(var(kShopPictureBuffer), A(0));                                             \
        addaLImm(kSheetOffset + (sheet), A(0));                                            \
        lea(eaAbsLong(kBarScratch), A(1));                                                 \
        moveq(kScratchLongs - 1, D(1));                                                    \
    }                                                                                      \
    VX_STEP((pc) + 7) { moveLEa(eaPostIncL(A(0)), eaPostIncL(A(1))); }                     \
    VX_STEP((pc) + 9) { if (dbcc(kF, D(1))) VX_JUMP((pc) + 7); }                           \
    VX_STEP((pc) + 11) {                                                                   \
        moveq(0, D(0));                                                                    \
        moveBEa(var(kShopBarLevel), D(0));                                                 \
    }                                                                                      \
    VX_STEP((pc) + 13) { if (branchTaken(kEQ)) VX_JUMP((pc) + 41); }                       \
    /* The level's masks: a long for pixels 0-31, a word for 32-47. */                     \
    VX_STEP((pc) + 15) {                                                                   \
        muluW(6, D(0));                                                                    \
        lea(eaAbsLong(kBarMaskTable), A(0));                                               \
        moveLEa(eaIndexWord(A(0), 0, D(0).getLong()), D(2));                               \
        moveWEa(eaIndexWord(A(0), 4, D(0).getLong()), D(3));                               \
        lea(eaAbsLong(kBarScratch), A(1));                                                 \
        moveq(7, D(1));                                                                    \
    }                                                                                      \
    VX_STEP((pc) + 17) {                                                                   \
        for (int32_t plane = 0; plane < (planes); ++plane) {                               \
            andL(D(2).getLong(), eaDisp16(A(1), plane * kPlaneRowBytes));                  \
            andW(D(3).getWord(), eaDisp16(A(1), plane * kPlaneRowBytes + 4));              \
        }                                                                                  \
    }                                                                                      \
    VX_STEP((pc) + 19) { addaWImm((planes) * kPlaneRowBytes, A(1)); }                      \
    VX_STEP((pc) + 21) { if (dbcc(kF, D(1))) VX_JUMP((pc) + 17); }                         \
    VX_STEP((pc) + 23) {                                                                   \
        moveWImm(96, D(0));                                                                \
        moveWEa(eaAbsLong(kBarRowY), D(1));                                                \
        lea(eaAbsLong(kBarScratch), A(1));                                                 \
    }                                                                                      \
    VX_STEP((pc) + 25) { movemLPredec(a4a6(), sp()); }                                     \
    VX_STEP((pc) + 27) { fill; }                                                           \
    VX_STEP((pc) + 29) { VX_CALL(entry::kSetupShopBlit); }                                 \
    VX_STEP((pc) + 31) { moveq(8, D(7)); }                                                 \
    VX_STEP((pc) + 33) { VX_CALL(setup); }                                                 \
    VX_STEP((pc) + 35) {                                                                   \
        moveWImm(modulo, eaAbsLong(kBlitSourceModulo));                                    \
        moveq(3, D(6));                                                                    \
    }                                                                                      \
    VX_STEP((pc) + 37) { VX_CALL(entry::kBlitMaskedPlanes); }                              \
    VX_STEP((pc) + 39) { movemLPostinc(sp(), a4a6()); }                                    \
    VX_STEP((pc) + 41) { VX_CALL(entry::kPostDrawHook); }                                  \
    VX_STEP((pc) + 43) { VX_RETURN; }

// The cap bar keeps the screen's upper planes: no fill.
void drawWeaponPowerCapBar(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The level is the low byte of a big-endian word, hence the + 1. It picks a 6-byte mask entry:
    // level 2 reads a long at offset 12 and a word at 16, and the same mask cuts every plane of
    // all eight rows. With five planes the modulo is 30 - 6 = 24.
    SHOP_BAR(0x88AFE, 140, eaDisp16(A(4), kProfileMaxWeaponPower + 1), kCapBar, 5, entry::kSetupBlit5Planes48, 24,
             (void)0)
    VX_END;
}

// Shares the scratch, row and level variables with the cap bar, but sets them all again before
// use, so neither routine depends on what the other left there.
void drawWeaponPowerBar(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Starting at 141, its eight rows share seven with the cap bar at 140, so the order in which
    // the two are drawn matters. The row is kept in memory because D1 serves as a loop counter
    // before the blit. A level of 0 skips the fill and the blit and goes straight to the hook.
    SHOP_BAR(0x88BC4, 141, eaDisp16(A(6), kEntityWeaponPower + 1), kPowerBar, 4, entry::kSetupBlit4Planes48, 18,
             requestFill(10))
    VX_END;
}

}  // namespace game::party
