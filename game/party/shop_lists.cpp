// The shop panels' item lists: the walker, its three list entries and the fourteen item routines
// the lists name, and the blit destination of a shop-screen position.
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
constexpr uint32_t kNextEntry = 12;
}

// A1 on the frame D2 (an index by now); D7 rows; the blit through set-up member `setup`, with the
// source modulo and width words of the graphic. `saved` is what the blit is wrapped in.
#define SHOP_ITEM_BLIT(pc, frameBytes, rows, setup, modulo, words, saved)                 \
    VX_STEP(pc) {                                                                      \
        muluW(frameBytes, D(2));                                                       \
        addaLImm(D(2).getLong(), A(1));                                                \
    }                                                                                  \
    VX_STEP((pc) + 2) { moveq(rows, D(7)); }                                           \
    VX_STEP((pc) + 4) { VX_CALL(entry::kSetupShopBlit); }                              \
    VX_STEP((pc) + 6) { VX_CALL(setup); }                                              \
    VX_STEP((pc) + 8) {                                                                \
        moveWImm(modulo, eaAbsLong(kBlitSourceModulo));                                \
        moveq(words, D(6));                                                            \
    }                                                                                  \
    VX_STEP((pc) + 10) { movemLPredec(saved, sp()); }                                  \
    VX_STEP((pc) + 12) { VX_CALL(entry::kBlitMaskedPlanes); }                          \
    VX_STEP((pc) + 14) { movemLPostinc(sp(), saved); }

// 1-based frame: frame 0 goes to `none`, else the index is frame - 1.
#define SHOP_ITEM_ONE_BASED(pc, none)                                                    \
    VX_STEP(pc) { tstW(D(2)); }                                                          \
    VX_STEP((pc) + 3) { if (branchTaken(kEQ)) VX_JUMP(none); }                           \
    VX_STEP((pc) + 5) { subqW(1, D(2)); }

void drawOnePlayerShopLists(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x878CC) { lea(eaAbsLong(kOnePlayerShopList), A(3)); }
    VX_STEP(0x878CF) { VX_CALL(entry::kDrawItemList); }
    VX_STEP(0x878D1) { lea(eaAbsLong(kShopSpecialSlotList), A(3)); }
    VX_STEP(0x878D3) { lea(eaAbsLong(kShopSpecialParallel), A(2)); }
    VX_STEP(0x878D5) { VX_JUMP(entry::kDrawItemList); }
    // drawShopSpecialLists: the offer list, then on through the slot list behind it.
    VX_STEP(0x878E6) { lea(eaAbsLong(kShopSpecialOfferList), A(3)); }
    VX_STEP(0x878E9) { lea(eaAbsLong(kShopSpecialParallel), A(2)); }
    VX_STEP(0x878EB) { VX_JUMP(entry::kDrawItemList); }
    // drawShopMenuList.
    VX_STEP(0x878F6) { lea(eaAbsLong(kShopMenuList), A(3)); }
    // drawItemList: A3 the first entry, A2 the parallel entries.
    VX_STEP(0x878FC) {
        moveq(0, D(0));
        moveq(0, D(1));
        moveq(0, D(7));
    }
    VX_STEP(0x878FF) { moveWEa(eaPostIncW(A(3)), D(0)); }
    VX_STEP(0x87901) { if (branchTaken(kMI)) VX_JUMP(0x87917); }
    VX_STEP(0x87903) { moveWEa(eaPostIncW(A(3)), D(1)); }
    VX_STEP(0x87905) { moveaL(eaPostIncL(A(3)), A(0)); }
    VX_STEP(0x87907) { moveWEa(eaPostIncW(A(3)), D(7)); }
    VX_STEP(0x87909) {
        moveq(0, D(2));
        moveWEa(eaPostIncW(A(3)), D(2));
    }
    VX_STEP(0x8790B) {
        moveaL(var(kShopPictureBuffer), A(1));
        addaLImm(kSheetOffset, A(1));
        addaLImm(D(7).getLong(), A(1));
    }
    VX_STEP(0x8790D) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(0x8790F) { jsrEa(eaIndirect(A(0))); }
    VX_STEP(0x87911) { moveaL(popL(), A(3)); }
    VX_STEP(0x87913) { VX_JUMP(0x878FC); }
    VX_STEP(0x87917) { VX_RETURN; }

    // A: 80 x 24, four planes, fill 10.
    SHOP_ITEM_ONE_BASED(0x8792A, 0x87959)
    VX_STEP(0x87931) { requestFill(10); }
    SHOP_ITEM_BLIT(0x87933, 960, 24, entry::kSetupBlit4Planes80, 30, 5, a4a6())
    VX_STEP(0x87959) { VX_RETURN; }

    // B: 64 x 9, five planes, every frame from 0.
    SHOP_ITEM_BLIT(0x87962, 360, 9, entry::kSetupBlit5Planes64, 32, 4, a4a6())
    VX_STEP(0x87977) { VX_RETURN; }

    // C: 48 x 8, five planes; the lists give it frames from 1.
    VX_STEP(0x8798C) { subqW(1, D(2)); }
    SHOP_ITEM_BLIT(0x8798F, 240, 8, entry::kSetupBlit5Planes48, 24, 3, a4a6())
    VX_STEP(0x879A3) { VX_RETURN; }

    // D: 64 x 12, four planes, fill 8, frames from 1.
    VX_STEP(0x879B8) { subqW(1, D(2)); }
    VX_STEP(0x879BB) { requestFill(8); }
    SHOP_ITEM_BLIT(0x879BD, 384, 12, entry::kSetupBlit4Planes64, 24, 4, a4a6())
    VX_STEP(0x879D1) { VX_RETURN; }

    // E: 48 x 8, four planes, fill 8, frames from 1.
    VX_STEP(0x879EE) {
        subqW(1, D(2));
        requestFill(8);
    }
    SHOP_ITEM_BLIT(0x879F1, 192, 8, entry::kSetupBlit4Planes48, 18, 3, a4a6())
    VX_STEP(0x87A01) { VX_RETURN; }
    // F's frame 0 is taken as frame 7.
    VX_STEP(0x87A04) { moveq(7, D(2)); }
    // F: 48 x 48, four planes, fill index + 2.
    VX_STEP(0x87A06) { subqW(1, D(2)); }
    VX_STEP(0x87A09) { if (branchTaken(kMI)) VX_JUMP(0x87A04); }
    VX_STEP(0x87A0B) { moveBImm(0xFF, var(kBobFillRequest)); }
    VX_STEP(0x87A0D) { moveB(D(2).getByte() + 2u, var(kBobFillColour)); }
    SHOP_ITEM_BLIT(0x87A0F, 1152, 48, entry::kSetupBlit4Planes48, 18, 3, a4a6())
    VX_STEP(0x87A23) { VX_RETURN; }

    // G: 16 x 8, four planes, fill 8; keeps A2.
    SHOP_ITEM_ONE_BASED(0x87A40, 0x87A69)
    VX_STEP(0x87A47) { requestFill(8); }
    SHOP_ITEM_BLIT(0x87A49, 64, 8, entry::kSetupBlit4Planes16, 6, 1, a2a4a6())
    VX_STEP(0x87A69) { VX_RETURN; }

    // H: 32 x 32, four planes, fill index + 2 but 5 for the seventh frame.
    SHOP_ITEM_ONE_BASED(0x87A78, 0x87AB1)
    VX_STEP(0x87A7F) { moveq(2, D(7)); }
    VX_STEP(0x87A81) { addBEa(D(2), D(7)); }
    VX_STEP(0x87A83) { cmpBImm(8, D(7)); }
    VX_STEP(0x87A85) { if (branchTaken(kNE)) VX_JUMP(0x87A89); }
    VX_STEP(0x87A87) { moveq(5, D(7)); }
    VX_STEP(0x87A89) { moveB(D(7).getByte(), var(kBobFillColour)); }
    VX_STEP(0x87A8B) { moveBImm(0xFF, var(kBobFillRequest)); }
    SHOP_ITEM_BLIT(0x87A8D, 512, 32, entry::kSetupBlit4Planes32, 12, 2, a4a6())
    VX_STEP(0x87AB1) { VX_RETURN; }

    // I: 32 x 32, five planes.
    SHOP_ITEM_ONE_BASED(0x87ABC, 0x87ADF)
    SHOP_ITEM_BLIT(0x87AC3, 640, 32, entry::kSetupBlit5Planes32, 16, 2, a4a6())
    VX_STEP(0x87ADF) { VX_RETURN; }

    // J: 16 x 19, five planes, every frame from 0; the shared tail keeps A2.
    VX_STEP(0x87AEA) { muluW(190, D(2)); }
    VX_STEP(0x87AED) { moveq(19, D(7)); }
    VX_STEP(0x87AEF) { VX_JUMP(0x87BB9); }

    // K: 16 x 8, five planes.
    SHOP_ITEM_ONE_BASED(0x87AFA, 0x87B09)
    VX_STEP(0x87B01) { muluW(80, D(2)); }
    VX_STEP(0x87B03) { moveq(8, D(7)); }
    VX_STEP(0x87B05) { VX_JUMP(0x87BB9); }
    VX_STEP(0x87B09) { VX_RETURN; }

    // L: 16 x 18, five planes, fill 0xFF; steps A2 to the next parallel entry.
    SHOP_ITEM_ONE_BASED(0x87B0E, 0x87B3F)
    VX_STEP(0x87B15) { requestFill(0xFF); }
    SHOP_ITEM_BLIT(0x87B17, 180, 18, entry::kSetupBlit5Planes16, 8, 1, a2a4a6())
    VX_STEP(0x87B3F) { addaWImm(kNextEntry, A(2)); }
    VX_STEP(0x87B41) { VX_RETURN; }

    // M: as L, lit (14 frames on) while the parallel entry's frame word is non-zero.
    SHOP_ITEM_ONE_BASED(0x87B4A, 0x87B87)
    VX_STEP(0x87B51) { tstW(eaDisp16(A(2), 10)); }
    VX_STEP(0x87B53) { if (branchTaken(kEQ)) VX_JUMP(0x87B57); }
    VX_STEP(0x87B55) { addWImm(14, D(2)); }
    VX_STEP(0x87B57) { requestFill(0xFF); }
    SHOP_ITEM_BLIT(0x87B59, 180, 18, entry::kSetupBlit5Planes16, 8, 1, a2a4a6())
    VX_STEP(0x87B87) { addaWImm(kNextEntry, A(2)); }
    VX_STEP(0x87B89) { VX_RETURN; }

    // N: 16 x 16, five planes, fill 0xFF requested before the frame test, so frame 0 leaves it
    // requested for the next blit.
    VX_STEP(0x87B92) { requestFill(0xFF); }
    VX_STEP(0x87B95) { tstW(D(2)); }
    VX_STEP(0x87B97) { if (branchTaken(kEQ)) VX_JUMP(0x87BB7); }
    VX_STEP(0x87B99) { subqW(1, D(2)); }
    VX_STEP(0x87B9B) { muluW(160, D(2)); }
    VX_STEP(0x87B9D) { moveq(16, D(7)); }
    VX_STEP(0x87B9F) { VX_JUMP(0x87BB9); }
    VX_STEP(0x87BB7) { VX_RETURN; }
    // The tail of J, K and N: D2 already the frame's byte offset, D7 the rows.
    VX_STEP(0x87BB9) { addaLImm(D(2).getLong(), A(1)); }
    VX_STEP(0x87BBB) { VX_CALL(entry::kSetupShopBlit); }
    VX_STEP(0x87BBD) { VX_CALL(entry::kSetupBlit5Planes16); }
    VX_STEP(0x87BBF) { moveWImm(8, eaAbsLong(kBlitSourceModulo)); }
    VX_STEP(0x87BC1) { moveq(1, D(6)); }
    VX_STEP(0x87BC3) { movemLPredec(a2a4a6(), sp()); }
    VX_STEP(0x87BC5) { VX_CALL(entry::kBlitMaskedPlanes); }
    VX_STEP(0x87BC7) { movemLPostinc(sp(), a2a4a6()); }
    VX_STEP(0x87BC9) { VX_RETURN; }
    VX_END;
}

// D0 = x, D1 = y on the deep picture work screen: A0 the word holding the pixel, D2 the shift,
// D3 the word masks of an unshifted single-word row.
void setupShopBlit(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x87BCA) { muluW(40, D(1)); }
    VX_STEP(0x87BCD) { moveq(15, D(2)); }
    VX_STEP(0x87BCF) { andWEa(D(0), D(2)); }
    VX_STEP(0x87BD1) { lsrW(4, D(0)); }
    VX_STEP(0x87BD3) { addWEa(D(0), D(0)); }
    VX_STEP(0x87BD5) { moveaL(var(kDeepPictureWorkScreen), A(0)); }
    VX_STEP(0x87BD7) { addaLImm(D(1).getLong(), A(0)); }
    VX_STEP(0x87BD9) { addaWEa(D(0), A(0)); }
    VX_STEP(0x87BDB) { moveq(0, D(3)); }
    VX_STEP(0x87BDD) { moveWImm(0xFFFF, D(3)); }
    VX_STEP(0x87BDF) { clrW(eaAbsLong(kBlitShiftMask)); }
    VX_STEP(0x87BE1) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
