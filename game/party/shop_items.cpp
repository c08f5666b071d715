// The shop's item tables for the player being served (the specials on sale and the ones owned)
// and the one payment rule every purchase, revival and affordability check goes through.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/party/party.h"
#include "game/party/party_ops.h"
#include "game/party/party_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::party {

using namespace Sim68k;

namespace {

RegisterList d1AndA4() { return RegisterList(makeRegisterPair(makeSingleRegister(D(1)), makeSingleRegister(A(4)))); }

}  // namespace

// A4 = the served profile, shopCharacterWord = its character. Items 11-14 list the character's
// open specials that the player does not own, items 15-18 the player's four slots.
// The offer count and the special ids come from data a snapshot can change: a count outside 1-4
// lists at most four (none for 0 or less), and an id above 14, which has no caption or price,
// is not listed.
void refreshShopItemTables(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8981E) { movemLPredec(a4a6(), sp()); }
    VX_STEP(0x89821) { moveLEa(var(kCharacterTables), D(3)); }
    VX_STEP(0x89823) { moveaL(D(3), A(0)); }
    VX_STEP(0x89825) { lea(eaDisp16(A(0), kOfferedSpecialPrices), A(1)); }
    VX_STEP(0x89827) { clrL(eaPostIncL(A(1))); }
    VX_STEP(0x89829) { clrL(eaPostIncL(A(1))); }
    VX_STEP(0x8982B) { clrL(eaPostIncL(A(1))); }
    VX_STEP(0x8982D) { clrL(eaPostIncL(A(1))); }
    VX_STEP(0x8982F) { lea(eaAbsLong(kOfferedSpecialTexts), A(1)); }
    VX_STEP(0x89831) { moveq(7, D(6)); }
    VX_STEP(0x89833) { moveLImm(kNoItemText, eaPostIncL(A(1))); }
    VX_STEP(0x89835) { if (dbcc(kF, D(6))) VX_JUMP(0x89833); }
    // The owned slots, empty ones as 0.
    VX_STEP(0x89837) { lea(eaDisp16(A(4), kProfileSpecialSlots), A(3)); }
    VX_STEP(0x89839) { lea(eaAbsLong(kOwnedSpecialWords), A(2)); }
    VX_STEP(0x8983B) { lea(eaAbsLong(kOwnedSpecialTexts), A(1)); }
    VX_STEP(0x8983D) { moveq(3, D(6)); }
    VX_STEP(0x8983F) { moveq(0, D(0)); }
    VX_STEP(0x89841) { moveBEa(eaPostIncB(A(3)), D(0)); }
    VX_STEP(0x89843) { moveW(D(0).getWord(), eaIndirect(A(2))); }
    VX_STEP(0x89845) { if (branchTaken(kEQ)) VX_JUMP(0x89849); }
    VX_STEP(0x89847) { moveLImm(kOwnedSpecialText, eaIndirect(A(1))); }
    VX_STEP(0x89849) { lea(eaDisp16(A(2), 12), A(2)); }
    VX_STEP(0x8984B) { addaLImm(4, A(1)); }
    VX_STEP(0x8984D) { if (dbcc(kF, D(6))) VX_JUMP(0x8983F); }
    VX_STEP(0x8984F) { lea(eaAbsLong(kOfferedSpecialWordTable), A(1)); }
    VX_STEP(0x89851) { moveq(3, D(6)); }
    VX_STEP(0x89853) { moveaL(eaPostIncL(A(1)), A(2)); }
    VX_STEP(0x89855) { clrW(eaIndirect(A(2))); }
    VX_STEP(0x89857) { if (dbcc(kF, D(6))) VX_JUMP(0x89853); }
    // The offer, in the character's order.
    VX_STEP(0x89859) { moveWEa(eaAbsLong(kShopCharacterWord), D(0)); }
    VX_STEP(0x8985B) { lslW(2, D(0)); }
    VX_STEP(0x8985D) { lea(eaDisp16(A(0), kSpecialsByCharacter), A(3)); }
    VX_STEP(0x8985F) { addaWEa(D(0), A(3)); }
    VX_STEP(0x89861) { lea(eaAbsLong(kOfferedSpecialWordTable), A(2)); }
    VX_STEP(0x89863) { lea(eaDisp16(A(0), kOfferedSpecialPrices), A(6)); }
    VX_STEP(0x89865) { lea(eaAbsLong(kOfferedSpecialTexts), A(1)); }
    VX_STEP(0x89867) { moveWEa(eaDisp16(A(4), kProfileSpecialsOnOffer), D(7)); }
    VX_STEP(0x89869) { subqW(1, D(7)); }
    VX_STEP(0x8986B) { if (branchTaken(kMI)) VX_JUMP(0x898AB); }
    VX_STEP(0x8986D) { cmpWImm(3, D(7)); }
    VX_STEP(0x8986F) { if (branchTaken(kLS)) VX_JUMP(0x89873); }
    VX_STEP(0x89871) { moveq(3, D(7)); }
    VX_STEP(0x89873) { moveq(0, D(0)); }
    VX_STEP(0x89875) { moveBEa(eaPostIncB(A(3)), D(0)); }
    VX_STEP(0x89877) { cmpBEa(eaDisp16(A(4), kProfileSpecialSlots), D(0)); }
    VX_STEP(0x89879) { if (branchTaken(kEQ)) VX_JUMP(0x898A9); }
    VX_STEP(0x8987B) { cmpBEa(eaDisp16(A(4), kProfileSpecialSlots + 1), D(0)); }
    VX_STEP(0x8987D) { if (branchTaken(kEQ)) VX_JUMP(0x898A9); }
    VX_STEP(0x8987F) { cmpBEa(eaDisp16(A(4), kProfileSpecialSlots + 2), D(0)); }
    VX_STEP(0x89881) { if (branchTaken(kEQ)) VX_JUMP(0x898A9); }
    VX_STEP(0x89883) { cmpBEa(eaDisp16(A(4), kProfileSpecialSlots + 3), D(0)); }
    VX_STEP(0x89885) { if (branchTaken(kEQ)) VX_JUMP(0x898A9); }
    VX_STEP(0x89887) { cmpWImm(kLastSpecialId, D(0)); }
    VX_STEP(0x89889) { if (branchTaken(kHI)) VX_JUMP(0x898A9); }
    VX_STEP(0x8988B) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x8988D) { lslW(2, D(2)); }
    VX_STEP(0x8988F) { moveaL(eaPostIncL(A(2)), A(0)); }
    VX_STEP(0x89891) { moveW(D(0).getWord(), eaIndirect(A(0))); }
    VX_STEP(0x89893) { lea(eaAbsLong(kSpecialCaptionTable), A(0)); }
    VX_STEP(0x89895) { moveLEa(eaIndexWord(A(0), 0, D(2).getWord()), eaPostIncL(A(1))); }
    VX_STEP(0x89897) { moveaL(D(3), A(0)); }
    VX_STEP(0x89899) { addaWImm(kSpecialPrices, A(0)); }
    VX_STEP(0x8989B) { moveLEa(eaIndexWord(A(0), 0, D(2).getWord()), eaPostIncL(A(6))); }
    VX_STEP(0x898A9) { if (dbcc(kF, D(7))) VX_JUMP(0x89873); }
    VX_STEP(0x898AB) { movemLPostinc(sp(), a4a6()); }
    VX_STEP(0x898AD) { VX_RETURN; }
    VX_END;
}

// D0 = the amount, A4 = the payer. N set: refused, nothing changed. N clear and Z set: paid; the
// money left below the cheapest shop price raises menuFlags bit 0 unless this is a dry run.
void spendMoney(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x89978) { movemLPredec(d1AndA4(), sp()); }
    VX_STEP(0x8997B) { moveLEa(eaDisp16(A(4), kProfileMoney), D(1)); }
    VX_STEP(0x8997D) { subL(D(0).getLong(), D(1)); }
    VX_STEP(0x8997F) { if (branchTaken(kMI)) VX_JUMP(0x89993); }
    VX_STEP(0x89981) { moveL(D(1).getLong(), eaDisp16(A(4), kProfileMoney)); }
    VX_STEP(0x89983) { btstB(kDryRunBit, var(kMenuFlags)); }
    VX_STEP(0x89985) { if (branchTaken(kNE)) VX_JUMP(0x8998D); }
    VX_STEP(0x89987) { cmpLEa(var(kCheapestItemPrice), D(1)); }
    VX_STEP(0x89989) { if (branchTaken(kCC)) VX_JUMP(0x8998D); }
    VX_STEP(0x8998B) { bsetB(kMoneyBelowCheapestBit, var(kMenuFlags)); }
    VX_STEP(0x8998D) { moveq(0, D(1)); }
    VX_STEP(0x8998F) { movemLPostinc(sp(), d1AndA4()); }
    VX_STEP(0x89991) { VX_RETURN; }
    VX_STEP(0x89993) { movemLPostinc(sp(), d1AndA4()); }
    VX_STEP(0x89995) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
