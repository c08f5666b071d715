// The shop's one-line texts (the blinking message, the item under the cursor, the hire screen's
// titles) and the price counter's digit targets.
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
constexpr uint16_t kTitleX = 242;
constexpr uint16_t kMessageX = 245;
constexpr uint32_t kGlyphBytes = 80;
constexpr uint8_t kFirstGlyph = 0x41;
}  // namespace

// drawShopItemTitle and, from 0x88714, drawShopMessage, which reports each text it draws to the
// host for the subtitles.
void drawShopItemTitle(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x886F6) { moveWImm(kTitleX, eaAbsLong(kShopTextX)); }
    VX_STEP(0x886F9) { lea(eaAbsLong(kShopTitleTable), A(0)); }
    VX_STEP(0x886FB) { moveWEa(var(kMenuCursor), D(0)); }
    VX_STEP(0x886FD) { VX_JUMP(0x88747); }

    VX_STEP(0x88714) { moveWImm(kMessageX, eaAbsLong(kShopTextX)); }
    VX_STEP(0x88717) { tstB(var(kMenuMessageTimer)); }
    VX_STEP(0x88719) { if (branchTaken(kEQ)) VX_JUMP(0x8872D); }
    // Two frames off, two on: the message shows while bit 1 of the advanced timer is set.
    VX_STEP(0x8871B) { addqB(1, var(kMenuMessageTimer)); }
    VX_STEP(0x8871D) { moveBEa(var(kMenuMessageTimer), D(0)); }
    VX_STEP(0x8871F) { btstL(1, D(0)); }
    VX_STEP(0x88721) { if (branchTaken(kEQ)) VX_JUMP(0x88769); }
    VX_STEP(0x88723) { lea(eaAbsLong(kShopTextTable), A(0)); }
    VX_STEP(0x88725) { moveWEa(var(kMenuMessageNumber), D(0)); }
    VX_STEP(0x88727) { VX_JUMP(0x88737); }
    VX_STEP(0x8872D) { lea(eaAbsLong(kShopTextTable), A(0)); }
    VX_STEP(0x88731) { moveWEa(var(kMenuCursor), D(0)); }
    VX_STEP(0x88737) {
        addWEa(D(0), D(0));
        addWEa(D(0), D(0));
    }
    VX_STEP(0x88739) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(3)); }
    VX_STEP(0x8873B) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x8873D) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8873F) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShopCaptionSubtitle))); }
    VX_STEP(0x88741) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x88743) { VX_JUMP(0x8874B); }
    VX_STEP(0x88747) {
        addWEa(D(0), D(0));
        addWEa(D(0), D(0));
    }
    VX_STEP(0x88749) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(3)); }

    // A3 on a text: x and y bytes, then glyph codes; a byte with bit 7 set starts a line, 0 ends.
    VX_STEP(0x8874B) {
        moveq(0, D(0));
        moveBEa(eaPostIncB(A(3)), D(0));
    }
    VX_STEP(0x8874D) { addWEa(eaAbsLong(kShopTextX), D(0)); }
    VX_STEP(0x8874F) {
        moveq(0, D(1));
        moveBEa(eaPostIncB(A(3)), D(1));
    }
    VX_STEP(0x88751) {
        moveq(0, D(2));
        moveBEa(eaPostIncB(A(3)), D(2));
    }
    VX_STEP(0x88753) { if (branchTaken(kMI)) VX_JUMP(0x8874B); }
    VX_STEP(0x88755) { if (branchTaken(kEQ)) VX_JUMP(0x88769); }
    VX_STEP(0x88757) {
        subWImm(kFirstGlyph, D(2));
        muluW(kGlyphBytes, D(2));
    }
    VX_STEP(0x88759) {
        moveaL(var(kShopPictureBuffer), A(1));
        addaLImm(kSheetOffset + kShopGlyphs, A(1));
        addaLImm(D(2).getLong(), A(1));
    }
    VX_STEP(0x8875B) { movemLPredec(glyphSaves(), sp()); }
    VX_STEP(0x8875D) { moveq(8, D(7)); }
    VX_STEP(0x8875F) { VX_CALL(entry::kSetupShopBlit); }
    VX_STEP(0x88761) { VX_CALL(entry::kSetupBlit5Planes16); }
    VX_STEP(0x88763) {
        moveWImm(8, eaAbsLong(kBlitSourceModulo));
        moveq(1, D(6));
    }
    VX_STEP(0x88765) { VX_CALL(entry::kBlitMaskedPlanes); }
    VX_STEP(0x88767) {
        movemLPostinc(sp(), glyphSaves());
        addqW(8, D(0));
        VX_JUMP(0x88751);
    }
    VX_STEP(0x88769) { VX_RETURN; }
    VX_END;
}

// formatMoneyDigits (the revival price) and, from 0x887CC, formatPriceDigits (the price of the
// cursor's item): five zero-padded digits, each target its digit times 16.
void formatMoneyDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x887C2) { moveaL(var(kPriceAndTitleDataPtr), A(0)); }
    VX_STEP(0x887C5) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x887C7) { VX_JUMP(0x887DB); }
    VX_STEP(0x887CC) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x887CF) { addaLEa(var(kPriceListOffset), A(0)); }
    VX_STEP(0x887D1) { moveWEa(var(kMenuCursor), D(1)); }
    VX_STEP(0x887D3) {
        addWEa(D(1), D(1));
        addWEa(D(1), D(1));
    }
    VX_STEP(0x887D5) { moveLEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }
    VX_STEP(0x887DB) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x887DD) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x887DF) { VX_CALL(entry::kFormatDecimal5); }
    SHOP_DIGIT_TARGETS(0x887E1, kPriceDigitTargets, 5)
    VX_STEP(0x887F3) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
