// Rolling digit counters: each digit an 8-row window onto a strip of the ten digits, moved 8 rows
// a frame toward its target the short way round; and the shopper's lives as two fixed digits.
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
constexpr uint16_t kStripRows = 160;
constexpr uint16_t kHalfStrip = 80;
constexpr uint16_t kLastRow = 152;
constexpr uint16_t kRowStep = 8;
constexpr uint32_t kWheelDistance5 = 10;
}  // namespace

// The last four digits of the price targets, with the first four price wheels.
void rollFourDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8880C) { moveWImm(224, D(0)); }
    VX_STEP(0x8880F) { moveWImm(150, D(1)); }
    VX_STEP(0x88811) { moveq(3, D(7)); }
    VX_STEP(0x88813) { moveq(8, D(3)); }
    VX_STEP(0x88815) { lea(eaAbsLong(kPriceDigitTargets + 2), A(0)); }
    VX_STEP(0x88817) { moveLImm(kMoneyStrip, var(kRollGlyphOffset)); }
    VX_STEP(0x88819) { VX_JUMP(entry::kRollDigits); }
    VX_END;
}

void rollHirePriceDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8882A) { moveWImm(254, D(0)); }
    VX_STEP(0x8882D) { moveq(55, D(1)); }
    VX_STEP(0x8882F) { VX_JUMP(0x88837); }
    VX_END;
}

// From 0x88837 also the hire screen's price counter.
void rollShopPriceDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x88832) { moveWImm(248, D(0)); }
    VX_STEP(0x88835) { moveWImm(81, D(1)); }
    VX_STEP(0x88837) { moveq(4, D(7)); }
    VX_STEP(0x88839) { moveq(kWheelDistance5, D(3)); }
    VX_STEP(0x8883B) { moveLImm(kPriceStrip, var(kRollGlyphOffset)); }
    VX_STEP(0x8883D) { lea(eaAbsLong(kPriceDigitTargets), A(0)); }
    VX_STEP(0x8883F) { VX_JUMP(entry::kRollDigits); }
    VX_END;
}

// A0 the first target, D3 the wheel distance, D7 digits - 1, D0/D1 the first digit's place.
void rollDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8884A) { moveWEa(eaIndexWord(A(0), 0, D(3).getLong()), D(6)); }
    VX_STEP(0x8884D) { moveWEa(eaIndirect(A(0)), D(4)); }
    VX_STEP(0x8884F) { cmpWEa(D(4), D(6)); }
    VX_STEP(0x88851) { if (branchTaken(kEQ)) VX_JUMP(0x88877); }
    VX_STEP(0x88853) { if (branchTaken(kGT)) VX_JUMP(0x8885F); }
    // Wheel below the target: back when the way forward is half the strip or more.
    VX_STEP(0x88855) { moveW(D(4).getWord(), D(5)); }
    VX_STEP(0x88857) { subWEa(D(6), D(5)); }
    VX_STEP(0x88859) { cmpWImm(kHalfStrip, D(5)); }
    VX_STEP(0x8885B) { if (branchTaken(kGE)) VX_JUMP(0x88867); }
    VX_STEP(0x8885D) { VX_JUMP(0x8886F); }
    // Wheel above the target.
    VX_STEP(0x8885F) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x88861) { subWEa(D(4), D(5)); }
    VX_STEP(0x88863) { cmpWImm(kHalfStrip, D(5)); }
    VX_STEP(0x88865) { if (branchTaken(kGE)) VX_JUMP(0x8886F); }
    // Back, wrapping from 0 to the last row.
    VX_STEP(0x88867) { subqW(kRowStep, eaIndexWord(A(0), 0, D(3).getLong())); }
    VX_STEP(0x88869) { if (branchTaken(kPL)) VX_JUMP(0x88877); }
    VX_STEP(0x8886B) { moveWImm(kLastRow, eaIndexWord(A(0), 0, D(3).getLong())); }
    VX_STEP(0x8886D) { VX_JUMP(0x88877); }
    // Forward, wrapping past the last row to 0.
    VX_STEP(0x8886F) { addqW(kRowStep, eaIndexWord(A(0), 0, D(3).getLong())); }
    VX_STEP(0x88871) { cmpWImm(kStripRows, eaIndexWord(A(0), 0, D(3).getLong())); }
    VX_STEP(0x88873) { if (branchTaken(kLT)) VX_JUMP(0x88877); }
    VX_STEP(0x88875) { clrW(eaIndexWord(A(0), 0, D(3).getLong())); }
    // Draw the window at the wheel as it was before the step.
    VX_STEP(0x88877) { movemLPredec(digitSaves(), sp()); }
    VX_STEP(0x88879) {
        addWEa(D(6), D(6));
        addWEa(D(6), D(6));
        addWEa(D(6), D(6));
    }
    VX_STEP(0x8887B) {
        moveaL(var(kShopPictureBuffer), A(1));
        addaLImm(kSheetOffset, A(1));
        addaLEa(var(kRollGlyphOffset), A(1));
        addaLImm(D(6).getLong(), A(1));
    }
    VX_STEP(0x8887D) { requestFill(11); }
    VX_STEP(0x8887F) { VX_CALL(entry::kSetupShopBlit); }
    VX_STEP(0x88881) { moveq(8, D(7)); }
    VX_STEP(0x88883) { VX_CALL(entry::kSetupBlit4Planes16); }
    VX_STEP(0x88885) {
        moveWImm(6, eaAbsLong(kBlitSourceModulo));
        moveq(1, D(6));
    }
    VX_STEP(0x88887) { VX_CALL(entry::kBlitMaskedPlanes); }
    VX_STEP(0x88889) { movemLPostinc(sp(), digitSaves()); }
    VX_STEP(0x8888B) { addqW(8, D(0)); }
    VX_STEP(0x8888D) { addqL(2, A(0)); }
    VX_STEP(0x8888F) { if (dbcc(kF, D(7))) VX_JUMP(0x8884A); }
    VX_STEP(0x88891) { VX_RETURN; }
    VX_END;
}

// The shopper's weapon-power deficit; entry 23 of the menu list shows while it is non-zero.
void rollTwoDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x888EE) { clrW(eaAbsLong(kShopDeficitFrame)); }
    VX_STEP(0x888F1) { moveWEa(eaDisp16(A(4), kProfilePowerDeficit), D(0)); }
    VX_STEP(0x888F3) { if (branchTaken(kEQ)) VX_JUMP(0x888F7); }
    VX_STEP(0x888F5) { moveWImm(1, eaAbsLong(kShopDeficitFrame)); }
    VX_STEP(0x888F7) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x888F9) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x888FB) { VX_CALL(entry::kFormatDecimal2); }
    SHOP_DIGIT_TARGETS(0x888FD, kTwoDigitTargets, 2)
    VX_STEP(0x8890F) { moveWImm(248, D(0)); }
    VX_STEP(0x88911) { moveWImm(127, D(1)); }
    VX_STEP(0x88913) { lea(eaAbsLong(kTwoDigitTargets), A(0)); }
    VX_STEP(0x88915) { moveq(1, D(7)); }
    VX_STEP(0x88917) { moveq(4, D(3)); }
    VX_STEP(0x88919) { moveLImm(kPriceStrip, var(kRollGlyphOffset)); }
    VX_STEP(0x8891B) { VX_JUMP(entry::kRollDigits); }
    VX_END;
}

void rollPartyFundsDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8894E) { moveLImm(kMoneyStrip, var(kRollGlyphOffset)); }
    VX_STEP(0x88951) { moveWImm(179, D(0)); }
    VX_STEP(0x88953) { moveWImm(85, D(1)); }
    VX_STEP(0x88955) { moveLEa(var(kPartyFunds), D(2)); }
    VX_STEP(0x88957) { VX_JUMP(0x88975); }
    VX_END;
}

// From 0x88975 also the party funds: D2 the value, D0/D1 the place.
void rollPlayerMoneyDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8896A) { moveLImm(kMoneyStrip, var(kRollGlyphOffset)); }
    VX_STEP(0x8896D) { moveq(18, D(0)); }
    VX_STEP(0x8896F) { moveWImm(125, D(1)); }
    VX_STEP(0x88971) { moveLEa(eaDisp16(A(4), kProfileMoney), D(2)); }
    VX_STEP(0x88975) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x88977) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(0x88979) { moveL(D(2).getLong(), D(0)); }
    VX_STEP(0x8897B) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x8897D) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x8897F) { VX_CALL(entry::kFormatDecimal); }
    SHOP_DIGIT_TARGETS(0x88981, kMoneyDigitTargets, 6)
    VX_STEP(0x88993) { moveWEa(popW(), D(1)); }
    VX_STEP(0x88995) { moveWEa(popW(), D(0)); }
    VX_STEP(0x88997) { lea(eaAbsLong(kMoneyDigitTargets), A(0)); }
    VX_STEP(0x88999) { moveq(5, D(7)); }
    VX_STEP(0x8899B) { moveq(12, D(3)); }
    VX_STEP(0x8899D) { VX_JUMP(entry::kRollDigits); }
    VX_END;
}

// Lives minus one, two digits at (9, 12); a word of 0 or with bit 15 set draws nothing.
void drawLivesDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x889BA) { moveaL(var(kShopLivesPointer), A(0)); }
    VX_STEP(0x889BD) { moveWEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x889BF) { subqW(1, D(0)); }
    VX_STEP(0x889C1) { if (branchTaken(kMI)) VX_JUMP(0x889ED); }
    VX_STEP(0x889C3) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x889C5) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x889C7) { VX_CALL(entry::kFormatDecimal2); }
    VX_STEP(0x889C9) { clrB(var(kDigitTextBuffer + 2)); }
    VX_STEP(0x889CB) { moveq(9, D(0)); }
    VX_STEP(0x889CD) { moveq(12, D(1)); }
    VX_STEP(0x889CF) { lea(var(kDigitTextBuffer), A(3)); }
    VX_STEP(0x889D1) {
        moveq(0, D(2));
        moveBEa(eaPostIncB(A(3)), D(2));
    }
    VX_STEP(0x889D3) { if (branchTaken(kEQ)) VX_JUMP(0x889ED); }
    VX_STEP(0x889D5) {
        subWImm('0', D(2));
        lslW(6, D(2));
        moveaL(var(kShopPictureBuffer), A(1));
        addaLImm(kSheetOffset + kLivesGlyphs, A(1));
        addaWEa(D(2), A(1));
    }
    VX_STEP(0x889D7) { requestFill(10); }
    VX_STEP(0x889D9) { movemLPredec(glyphSaves(), sp()); }
    VX_STEP(0x889DB) { moveq(8, D(7)); }
    VX_STEP(0x889DD) { VX_CALL(entry::kSetupShopBlit); }
    VX_STEP(0x889DF) { VX_CALL(entry::kSetupBlit4Planes16); }
    VX_STEP(0x889E1) {
        moveWImm(6, eaAbsLong(kBlitSourceModulo));
        moveq(1, D(6));
    }
    VX_STEP(0x889E3) { VX_CALL(entry::kBlitMaskedPlanes); }
    VX_STEP(0x889E5) { movemLPostinc(sp(), glyphSaves()); }
    VX_STEP(0x889E7) { addqW(8, D(0)); }
    VX_STEP(0x889E9) { VX_JUMP(0x889D1); }
    VX_STEP(0x889ED) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
