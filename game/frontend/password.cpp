// The level password: twelve 5-bit symbols that carry the level, both characters, lives and
// character levels, and each player's money with the shop value of the upgrades held folded in
// (bit 0 and everything above bit 15 dropped), guarded by four check bits of an 8-bit rotating
// sum. The characters the player sees are the symbols chained through an alphabet in the game
// image (the text step of the password page); decoding undoes the chain and validates everything
// before it hands the state back.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/frontend/frontend.h"
#include "game/frontend/frontend_ops.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::frontend {

using namespace Sim68k;

namespace {
constexpr int32_t kP1Money = kPlayer1Profile + kProfileMoney;
constexpr int32_t kP2Money = kPlayer2Profile + kProfileMoney;
constexpr int32_t kP1Level = kPlayer1Profile + kProfileLevel;
constexpr int32_t kP2Level = kPlayer2Profile + kProfileLevel;
constexpr int32_t kP1Lives = kPlayerLives;
constexpr int32_t kP2Lives = kPlayerLives + 2;
constexpr int32_t kP1Character = kPlayerCharacter;
constexpr int32_t kP2Character = kPlayerCharacter + 2;
constexpr int32_t kP2ControlMode = kPlayer2Entity + kEntityControlMode;
constexpr uint16_t kHumanMode = 1;  // controlMode of a second human player at this machine

// The check bits in the symbols, check bit 0 first: (symbol, bit).
constexpr int kCheckSymbol[4] = {1, 5, 5, 5};
constexpr int kCheckSymbolBit[4] = {4, 2, 3, 4};
// The bits of the check value the mask selects, lowest first.
constexpr int checkValueBit(int n) {
    int seen = 0;
    for (int b = 0; b < 8; ++b) {
        if ((kPasswordCheckMask >> b) & 1) {
            if (seen == n) return b;
            ++seen;
        }
    }
    return -1;
}
static_assert(checkValueBit(3) >= 0 && checkValueBit(4) < 0, "the check mask selects four bits");
static_assert(kPasswordSwapFirst != kPasswordSwapSecond);
}  // namespace

// The upgrade value of one player (A4 = profile, A6 = entity) added to the money long at (A4):
// energy at a fifth of the five-point price, speed, the partner's skill (computer partner only),
// weapon power, and the specials held in slots 2-4 at their whole price.
void accumulateUpgradeValue(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A876) { moveLImm(kStatPriceListOffset, var(kPriceListOffset)); }
    VX_STEP(0x8A879) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x8A87B) { addaLEa(var(kPriceListOffset), A(0)); }
    VX_STEP(0x8A87D) { moveq(0, D(0)); }
    VX_STEP(0x8A87F) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(0x8A881) { if (branchTaken(kEQ)) VX_JUMP(0x8A88B); }
    VX_STEP(0x8A883) { moveLEa(eaDisp16(A(0), kEnergyPriceOffset), D(1)); }
    VX_STEP(0x8A885) { divuW(5, D(1)); }
    VX_STEP(0x8A887) { muluWEa(D(1), D(0)); }
    VX_STEP(0x8A889) { addLEa(D(0), eaIndirect(A(4))); }
    VX_STEP(0x8A88B) { moveq(0, D(0)); }
    VX_STEP(0x8A88D) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x8A88F) { if (branchTaken(kEQ)) VX_JUMP(0x8A895); }
    VX_STEP(0x8A891) { muluWEa(eaDisp16(A(0), kSpeedPriceOffset + 2), D(0)); }
    VX_STEP(0x8A893) { addLEa(D(0), eaIndirect(A(4))); }
    VX_STEP(0x8A895) { cmpWImm(kComputerPartnerMode, eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x8A897) { if (branchTaken(kNE)) VX_JUMP(0x8A8A3); }
    VX_STEP(0x8A899) { moveq(0, D(0)); }
    VX_STEP(0x8A89B) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(0)); }
    VX_STEP(0x8A89D) { if (branchTaken(kEQ)) VX_JUMP(0x8A8A3); }
    VX_STEP(0x8A89F) { muluWEa(eaDisp16(A(0), kPartnerPriceOffset + 2), D(0)); }
    VX_STEP(0x8A8A1) { addLEa(D(0), eaIndirect(A(4))); }
    VX_STEP(0x8A8A3) { moveq(0, D(0)); }
    VX_STEP(0x8A8A5) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(0)); }
    VX_STEP(0x8A8A7) { if (branchTaken(kEQ)) VX_JUMP(0x8A8AD); }
    VX_STEP(0x8A8A9) { muluWEa(eaDisp16(A(0), kWeaponPriceOffset + 2), D(0)); }
    VX_STEP(0x8A8AB) { addLEa(D(0), eaIndirect(A(4))); }
    VX_STEP(0x8A8AD) { moveLImm(kSpecialPriceListOffset, var(kPriceListOffset)); }
    VX_STEP(0x8A8AF) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x8A8B1) { addaLEa(var(kPriceListOffset), A(0)); }
    VX_STEP(0x8A8B3) { lea(eaDisp16(A(4), kProfileSpecialSlots + 1), A(1)); }
    VX_STEP(0x8A8B5) { moveq(2, D(2)); }
    VX_STEP(0x8A8B7) { moveq(0, D(0)); }
    VX_STEP(0x8A8B9) { moveBEa(eaPostIncB(A(1)), D(0)); }
    VX_STEP(0x8A8BB) { if (branchTaken(kEQ)) VX_JUMP(0x8A8C3); }
    VX_STEP(0x8A8BD) { lslW(2, D(0)); }
    VX_STEP(0x8A8BF) { moveLEa(eaIndexWord(A(0), 0, D(0).getWord()), D(1)); }
    VX_STEP(0x8A8C1) { addLEa(D(1), eaIndirect(A(4))); }
    VX_STEP(0x8A8C3) { if (dbcc(kF, D(2))) VX_JUMP(0x8A8B7); }
    VX_STEP(0x8A8C5) { VX_RETURN; }
    VX_END;
}

// A0 = symbols, D7 = count: the 8-bit sum, rotated after each symbol by the symbols left
// (counting it) plus the format's addend, modulo 8. D6 = the sum, D7 = 0, D5 kept.
void passwordChecksum(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A924) { moveL(D(5).getLong(), pushL()); }
    VX_STEP(0x8A927) { moveq(0, D(6)); }
    VX_STEP(0x8A929) { addBEa(eaPostIncB(A(0)), D(6)); }
    VX_STEP(0x8A92B) { moveW(D(7).getWord(), D(5)); }
    VX_STEP(0x8A92D) { addqW(kPasswordRotationAddend, D(5)); }
    VX_STEP(0x8A92F) { andWImm(7, D(5)); }
    VX_STEP(0x8A931) { rolBReg(D(5), D(6)); }
    VX_STEP(0x8A933) { subqL(1, D(7)); }
    VX_STEP(0x8A935) { if (branchTaken(kNE)) VX_JUMP(0x8A929); }
    VX_STEP(0x8A937) { moveLEa(popL(), D(5)); }
    VX_STEP(0x8A939) { VX_RETURN; }
    VX_END;
}

// The party's state to twelve symbols. The money longs are borrowed for the upgrade sums and
// given back before the return.
void encodePassword(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A71E) { moveLEa(var(kP1Money), pushL()); }
    VX_STEP(0x8A721) { moveLEa(var(kP2Money), pushL()); }
    VX_STEP(0x8A723) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x8A725) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x8A727) { VX_CALL(entry::kAccumulateUpgradeValue); }
    VX_STEP(0x8A729) { lea(var(kPlayer2Profile), A(4)); }
    VX_STEP(0x8A72B) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x8A72D) { VX_CALL(entry::kAccumulateUpgradeValue); }
    VX_STEP(0x8A72F) { lea(var(kPasswordSymbols), A(1)); }
    // Symbol 0: the character pair among the first 30 entries, else 30.
    VX_STEP(0x8A731) { moveBEa(var(kP1Character + 1), D(0)); }
    VX_STEP(0x8A733) { lslW(8, D(0)); }
    VX_STEP(0x8A735) { moveBEa(var(kP2Character + 1), D(0)); }
    VX_STEP(0x8A737) { lea(eaAbsLong(kCharacterPairTable), A(0)); }
    VX_STEP(0x8A739) { moveq(0, D(1)); }
    VX_STEP(0x8A73B) { cmpWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x8A73D) { if (branchTaken(kEQ)) VX_JUMP(0x8A745); }
    VX_STEP(0x8A73F) { addqW(1, D(1)); }
    VX_STEP(0x8A741) { cmpWImm(kPairSearchEntries, D(1)); }
    VX_STEP(0x8A743) { if (branchTaken(kNE)) VX_JUMP(0x8A73B); }
    VX_STEP(0x8A745) { moveB(D(1).getByte(), eaIndirect(A(1))); }
    // Symbol 1: level bits 1-3 and the player mode in bit 0.
    VX_STEP(0x8A747) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x8A749) { bclrL(0, D(0)); }
    VX_STEP(0x8A74B) { cmpWImm(kComputerPartnerMode, var(kP2ControlMode)); }
    VX_STEP(0x8A74D) { if (branchTaken(kEQ)) VX_JUMP(0x8A751); }
    VX_STEP(0x8A74F) { bsetL(0, D(0)); }
    VX_STEP(0x8A751) { moveB(D(0).getByte(), eaDisp16(A(1), 1)); }
    // Symbols 2 and 3: the lives.
    VX_STEP(0x8A753) { moveWEa(var(kP1Lives), D(0)); }
    VX_STEP(0x8A755) { andWImm(31, D(0)); }
    VX_STEP(0x8A757) { moveB(D(0).getByte(), eaDisp16(A(1), 2)); }
    VX_STEP(0x8A759) { moveWEa(var(kP2Lives), D(0)); }
    VX_STEP(0x8A75B) { andWImm(31, D(0)); }
    VX_STEP(0x8A75D) { moveB(D(0).getByte(), eaDisp16(A(1), 3)); }
    // Symbols 4 and 5: both character levels as one number.
    VX_STEP(0x8A75F) { moveWEa(var(kP1Level), D(0)); }
    VX_STEP(0x8A761) { muluW(11, D(0)); }
    VX_STEP(0x8A763) { addWEa(var(kP2Level), D(0)); }
    VX_STEP(0x8A765) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x8A767) { andBImm(31, D(1)); }
    VX_STEP(0x8A769) { moveB(D(1).getByte(), eaDisp16(A(1), 4)); }
    VX_STEP(0x8A76B) { lsrB(5, D(0)); }
    VX_STEP(0x8A76D) { andBImm(3, D(0)); }
    VX_STEP(0x8A76F) { moveB(D(0).getByte(), eaDisp16(A(1), 5)); }
    // Symbols 6-8 and 11-9: bits 1-15 of each money-plus-upgrades.
    VX_STEP(0x8A771) { moveWEa(var(kP1Money + 2), D(0)); }
    VX_STEP(0x8A773) { lsrW(1, D(0)); }
    VX_STEP(0x8A775) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x8A777) { andBImm(31, D(1)); }
    VX_STEP(0x8A779) { moveB(D(1).getByte(), eaDisp16(A(1), 6)); }
    VX_STEP(0x8A77B) { lsrW(5, D(0)); }
    VX_STEP(0x8A77D) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x8A77F) { andBImm(31, D(1)); }
    VX_STEP(0x8A781) { moveB(D(1).getByte(), eaDisp16(A(1), 7)); }
    VX_STEP(0x8A783) { lsrW(5, D(0)); }
    VX_STEP(0x8A785) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x8A787) { andBImm(31, D(1)); }
    VX_STEP(0x8A789) { moveB(D(1).getByte(), eaDisp16(A(1), 8)); }
    VX_STEP(0x8A78B) { lsrW(5, D(0)); }
    VX_STEP(0x8A78D) { moveWEa(var(kP2Money + 2), D(0)); }
    VX_STEP(0x8A78F) { lsrW(1, D(0)); }
    VX_STEP(0x8A791) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x8A793) { andBImm(31, D(1)); }
    VX_STEP(0x8A795) { moveB(D(1).getByte(), eaDisp16(A(1), 11)); }
    VX_STEP(0x8A797) { lsrW(5, D(0)); }
    VX_STEP(0x8A799) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x8A79B) { andBImm(31, D(1)); }
    VX_STEP(0x8A79D) { moveB(D(1).getByte(), eaDisp16(A(1), 10)); }
    VX_STEP(0x8A79F) { lsrW(5, D(0)); }
    VX_STEP(0x8A7A1) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x8A7A3) { andBImm(31, D(1)); }
    VX_STEP(0x8A7A5) { moveB(D(1).getByte(), eaDisp16(A(1), 9)); }
    VX_STEP(0x8A7A7) { lsrW(5, D(0)); }
    // The check value over the symbols with their check places still clear, then its bits.
    VX_STEP(0x8A7A9) { moveq(kPasswordLength, D(7)); }
    VX_STEP(0x8A7AB) { moveaL(A(1), A(0)); }
    VX_STEP(0x8A7AD) { VX_CALL(entry::kPasswordChecksum); }
    VX_STEP(0x8A7AF) { bclrB(kCheckSymbolBit[0], eaDisp16(A(1), kCheckSymbol[0])); }
    VX_STEP(0x8A7B1) { btstL(checkValueBit(0), D(6)); }
    VX_STEP(0x8A7B3) { if (branchTaken(kEQ)) VX_JUMP(0x8A7B7); }
    VX_STEP(0x8A7B5) { bsetB(kCheckSymbolBit[0], eaDisp16(A(1), kCheckSymbol[0])); }
    VX_STEP(0x8A7B7) { bclrB(kCheckSymbolBit[1], eaDisp16(A(1), kCheckSymbol[1])); }
    VX_STEP(0x8A7B9) { btstL(checkValueBit(1), D(6)); }
    VX_STEP(0x8A7BB) { if (branchTaken(kEQ)) VX_JUMP(0x8A7BF); }
    VX_STEP(0x8A7BD) { bsetB(kCheckSymbolBit[1], eaDisp16(A(1), kCheckSymbol[1])); }
    VX_STEP(0x8A7BF) { bclrB(kCheckSymbolBit[2], eaDisp16(A(1), kCheckSymbol[2])); }
    VX_STEP(0x8A7C1) { btstL(checkValueBit(2), D(6)); }
    VX_STEP(0x8A7C3) { if (branchTaken(kEQ)) VX_JUMP(0x8A7C7); }
    VX_STEP(0x8A7C5) { bsetB(kCheckSymbolBit[2], eaDisp16(A(1), kCheckSymbol[2])); }
    VX_STEP(0x8A7C7) { bclrB(kCheckSymbolBit[3], eaDisp16(A(1), kCheckSymbol[3])); }
    VX_STEP(0x8A7C9) { btstL(checkValueBit(3), D(6)); }
    VX_STEP(0x8A7CB) { if (branchTaken(kEQ)) VX_JUMP(0x8A7CF); }
    VX_STEP(0x8A7CD) { bsetB(kCheckSymbolBit[3], eaDisp16(A(1), kCheckSymbol[3])); }
    VX_STEP(0x8A7CF) { moveLEa(popL(), var(kP2Money)); }
    VX_STEP(0x8A7D1) { moveLEa(popL(), var(kP1Money)); }
    VX_STEP(0x8A7D3) { VX_RETURN; }
    VX_END;
}

// The typed text back to the party's state. Every failure leaves through one exit: levelIndex 0,
// D0 = -1 (invalid) or -2 (made for the other kind of game), N set; what was written before the
// failure stays.
void decodePassword(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The positions 32-35 of the alphabet are never in a password the game makes, and would
    // give symbols that overrun their fields; a text holding one is refused before anything is
    // written.
    VX_STEP(0x8A942) { lea(eaAbsLong(kPasswordText), A(0)); }
    VX_STEP(0x8A945) { moveq(kPasswordLength - 1, D(7)); }
    VX_STEP(0x8A947) { moveBEa(eaPostIncB(A(0)), D(0)); }
    VX_STEP(0x8A949) { lea(eaAbsLong(kPasswordAlphabet), A(2)); }
    VX_STEP(0x8A94B) { moveq(0, D(1)); }
    VX_STEP(0x8A94D) { cmpBEa(eaIndexWord(A(2), 0, D(1).getWord()), D(0)); }
    VX_STEP(0x8A94F) { if (branchTaken(kEQ)) VX_JUMP(0x8A959); }
    VX_STEP(0x8A951) { addqW(1, D(1)); }
    VX_STEP(0x8A953) { cmpWImm(kAlphabetLength, D(1)); }
    VX_STEP(0x8A955) { if (branchTaken(kNE)) VX_JUMP(0x8A94D); }
    VX_STEP(0x8A957) { VX_JUMP(0x8A95D); }
    VX_STEP(0x8A959) { cmpWImm(32, D(1)); }
    VX_STEP(0x8A95B) { if (branchTaken(kCC)) VX_JUMP(0x8AA79); }
    VX_STEP(0x8A95D) { if (dbcc(kF, D(7))) VX_JUMP(0x8A947); }
    // 1: each character's alphabet position is its symbol.
    VX_STEP(0x8A95F) { lea(eaAbsLong(kPasswordText), A(0)); }
    VX_STEP(0x8A961) { lea(var(kPasswordSymbols), A(1)); }
    VX_STEP(0x8A963) { moveq(kPasswordLength - 1, D(7)); }
    VX_STEP(0x8A965) { moveBEa(eaPostIncB(A(0)), D(0)); }
    VX_STEP(0x8A967) { lea(eaAbsLong(kPasswordAlphabet), A(2)); }
    VX_STEP(0x8A969) { moveq(0, D(1)); }
    VX_STEP(0x8A96B) { cmpBEa(eaIndexWord(A(2), 0, D(1).getWord()), D(0)); }
    VX_STEP(0x8A96D) { if (branchTaken(kEQ)) VX_JUMP(0x8A977); }
    VX_STEP(0x8A96F) { addqW(1, D(1)); }
    VX_STEP(0x8A971) { cmpWImm(kAlphabetLength, D(1)); }
    VX_STEP(0x8A973) { if (branchTaken(kNE)) VX_JUMP(0x8A96B); }
    VX_STEP(0x8A975) { VX_JUMP(0x8AA79); }
    VX_STEP(0x8A977) { moveB(D(1).getByte(), eaPostIncB(A(1))); }
    VX_STEP(0x8A979) { if (dbcc(kF, D(7))) VX_JUMP(0x8A965); }
    // 2: twelve zeros are no password.
    VX_STEP(0x8A97B) { lea(var(kPasswordSymbols), A(1)); }
    VX_STEP(0x8A97D) { moveq(kPasswordLength - 1, D(7)); }
    VX_STEP(0x8A97F) { tstB(eaPostIncB(A(1))); }
    VX_STEP(0x8A981) { if (branchTaken(kNE)) VX_JUMP(0x8A987); }
    VX_STEP(0x8A983) { if (dbcc(kF, D(7))) VX_JUMP(0x8A97F); }
    VX_STEP(0x8A985) { VX_JUMP(0x8AA79); }
    // 3: undo the chain, each symbol XOR the running value before it took the typed one.
    VX_STEP(0x8A987) { lea(var(kPasswordSymbols), A(1)); }
    VX_STEP(0x8A989) { moveBEa(eaPostIncB(A(1)), D(1)); }
    VX_STEP(0x8A98B) { moveq(kPasswordLength - 2, D(7)); }
    VX_STEP(0x8A98D) { moveB(D(1).getByte(), D(2)); }
    VX_STEP(0x8A98F) { addBEa(eaIndirect(A(1)), D(1)); }
    VX_STEP(0x8A991) { andBImm(31, D(1)); }
    VX_STEP(0x8A993) { eorBEa(D(2), eaPostIncB(A(1))); }
    VX_STEP(0x8A995) { if (dbcc(kF, D(7))) VX_JUMP(0x8A98D); }
    // 4: the exchange.
    VX_STEP(0x8A997) { lea(var(kPasswordSymbols), A(1)); }
    VX_STEP(0x8A999) { moveBEa(eaDisp16(A(1), kPasswordSwapFirst), D(0)); }
    VX_STEP(0x8A99B) { moveBEa(eaDisp16(A(1), kPasswordSwapSecond), eaDisp16(A(1), kPasswordSwapFirst)); }
    VX_STEP(0x8A99D) { moveB(D(0).getByte(), eaDisp16(A(1), kPasswordSwapSecond)); }
    // 5 and 6: the check bits out (D3 holds them at the places the mask selects) and compared.
    VX_STEP(0x8A99F) { moveq(0, D(3)); }
    VX_STEP(0x8A9A1) { bclrB(kCheckSymbolBit[0], eaDisp16(A(1), kCheckSymbol[0])); }
    VX_STEP(0x8A9A3) { if (branchTaken(kEQ)) VX_JUMP(0x8A9A7); }
    VX_STEP(0x8A9A5) { bsetL(checkValueBit(0), D(3)); }
    VX_STEP(0x8A9A7) { bclrB(kCheckSymbolBit[1], eaDisp16(A(1), kCheckSymbol[1])); }
    VX_STEP(0x8A9A9) { if (branchTaken(kEQ)) VX_JUMP(0x8A9AD); }
    VX_STEP(0x8A9AB) { bsetL(checkValueBit(1), D(3)); }
    VX_STEP(0x8A9AD) { bclrB(kCheckSymbolBit[2], eaDisp16(A(1), kCheckSymbol[2])); }
    VX_STEP(0x8A9AF) { if (branchTaken(kEQ)) VX_JUMP(0x8A9B3); }
    VX_STEP(0x8A9B1) { bsetL(checkValueBit(2), D(3)); }
    VX_STEP(0x8A9B3) { bclrB(kCheckSymbolBit[3], eaDisp16(A(1), kCheckSymbol[3])); }
    VX_STEP(0x8A9B5) { if (branchTaken(kEQ)) VX_JUMP(0x8A9B9); }
    VX_STEP(0x8A9B7) { bsetL(checkValueBit(3), D(3)); }
    VX_STEP(0x8A9B9) { moveq(kPasswordLength, D(7)); }
    VX_STEP(0x8A9BB) { moveaL(A(1), A(0)); }
    VX_STEP(0x8A9BD) { VX_CALL(entry::kPasswordChecksum); }
    VX_STEP(0x8A9BF) { andBImm(kPasswordCheckMask, D(6)); }
    VX_STEP(0x8A9C1) { cmpB(D(3).getByte(), D(6)); }
    VX_STEP(0x8A9C3) { if (branchTaken(kNE)) VX_JUMP(0x8AA79); }
    // 7: the characters from the pair table; a negative byte is no character.
    VX_STEP(0x8A9C5) { moveq(0, D(0)); }
    VX_STEP(0x8A9C7) { moveBEa(eaIndirect(A(1)), D(0)); }
    VX_STEP(0x8A9C9) { addWEa(D(0), D(0)); }
    VX_STEP(0x8A9CB) { lea(eaAbsLong(kCharacterPairTable), A(0)); }
    VX_STEP(0x8A9CD) { moveq(0, D(1)); }
    VX_STEP(0x8A9CF) { moveBEa(eaIndexWord(A(0), 0, D(0).getWord()), D(1)); }
    VX_STEP(0x8A9D1) { if (branchTaken(kMI)) VX_JUMP(0x8AA79); }
    VX_STEP(0x8A9D3) { moveW(D(1).getWord(), var(kP1Character)); }
    VX_STEP(0x8A9D5) { moveBEa(eaIndexWord(A(0), 1, D(0).getWord()), D(1)); }
    VX_STEP(0x8A9D7) { if (branchTaken(kMI)) VX_JUMP(0x8AA79); }
    VX_STEP(0x8A9D9) { moveW(D(1).getWord(), var(kP2Character)); }
    // 8: the player mode must suit the game being started.
    VX_STEP(0x8A9DB) { bclrB(0, eaDisp16(A(1), 1)); }
    VX_STEP(0x8A9DD) { if (branchTaken(kEQ)) VX_JUMP(0x8A9E5); }
    VX_STEP(0x8A9DF) { cmpWImm(kComputerPartnerMode, var(kP2ControlMode)); }
    VX_STEP(0x8A9E1) { if (branchTaken(kEQ)) VX_JUMP(0x8AA7D); }
    VX_STEP(0x8A9E3) { VX_JUMP(0x8A9E9); }
    VX_STEP(0x8A9E5) { cmpWImm(kHumanMode, var(kP2ControlMode)); }
    VX_STEP(0x8A9E7) { if (branchTaken(kEQ)) VX_JUMP(0x8AA7D); }
    // 9: the first level of world 2, 3 or 4.
    VX_STEP(0x8A9E9) { moveq(0, D(0)); }
    VX_STEP(0x8A9EB) { moveBEa(eaDisp16(A(1), 1), D(0)); }
    VX_STEP(0x8A9ED) { andBImm(15, D(0)); }
    VX_STEP(0x8A9EF) { if (branchTaken(kEQ)) VX_JUMP(0x8AA79); }
    VX_STEP(0x8A9F1) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x8A9F3) { andBImm(3, D(1)); }
    VX_STEP(0x8A9F5) { if (branchTaken(kNE)) VX_JUMP(0x8AA79); }
    VX_STEP(0x8A9F7) { moveW(D(0).getWord(), var(kLevelIndex)); }
    // 10: the lives; a player without any is neither active nor drawn.
    VX_STEP(0x8A9F9) { moveq(0, D(0)); }
    VX_STEP(0x8A9FB) { moveBEa(eaDisp16(A(1), 2), D(0)); }
    VX_STEP(0x8A9FD) { moveW(D(0).getWord(), var(kP1Lives)); }
    VX_STEP(0x8A9FF) { if (branchTaken(kNE)) VX_JUMP(0x8AA05); }
    VX_STEP(0x8AA01) { clrB(var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x8AA03) { clrB(var(kPlayer1Entity + kEntityDrawFlags)); }
    VX_STEP(0x8AA05) { moveBEa(eaDisp16(A(1), 3), D(0)); }
    VX_STEP(0x8AA07) { moveW(D(0).getWord(), var(kP2Lives)); }
    VX_STEP(0x8AA09) { if (branchTaken(kNE)) VX_JUMP(0x8AA0F); }
    VX_STEP(0x8AA0B) { clrB(var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x8AA0D) { clrB(var(kPlayer2Entity + kEntityDrawFlags)); }
    // 11: both character levels from one number.
    VX_STEP(0x8AA0F) { moveq(0, D(0)); }
    VX_STEP(0x8AA11) { moveBEa(eaDisp16(A(1), 5), D(0)); }
    VX_STEP(0x8AA13) { andBImm(3, D(0)); }
    VX_STEP(0x8AA15) { lslB(5, D(0)); }
    VX_STEP(0x8AA17) { orBEa(eaDisp16(A(1), 4), D(0)); }
    VX_STEP(0x8AA19) { if (branchTaken(kNE)) VX_JUMP(0x8AA21); }
    VX_STEP(0x8AA1B) { clrW(var(kP1Level)); }
    VX_STEP(0x8AA1D) { clrW(var(kP2Level)); }
    VX_STEP(0x8AA1F) { VX_JUMP(0x8AA2D); }
    VX_STEP(0x8AA21) { divuW(11, D(0)); }
    VX_STEP(0x8AA23) { moveW(D(0).getWord(), var(kP1Level)); }
    VX_STEP(0x8AA25) { cmpWImm(11, D(0)); }
    VX_STEP(0x8AA27) { if (branchTaken(kCC)) VX_JUMP(0x8AA79); }
    VX_STEP(0x8AA29) { swap(D(0)); }
    VX_STEP(0x8AA2B) { moveW(D(0).getWord(), var(kP2Level)); }
    // 12: the money groups.
    VX_STEP(0x8AA2D) { moveq(0, D(0)); }
    VX_STEP(0x8AA2F) { moveq(0, D(0)); }
    VX_STEP(0x8AA31) { moveBEa(eaDisp16(A(1), 8), D(0)); }
    VX_STEP(0x8AA33) { lslL(5, D(0)); }
    VX_STEP(0x8AA35) { orBEa(eaDisp16(A(1), 7), D(0)); }
    VX_STEP(0x8AA37) { lslL(5, D(0)); }
    VX_STEP(0x8AA39) { orBEa(eaDisp16(A(1), 6), D(0)); }
    VX_STEP(0x8AA3B) { addLEa(D(0), D(0)); }
    VX_STEP(0x8AA3D) { moveL(D(0).getLong(), var(kP1Money)); }
    VX_STEP(0x8AA3F) { moveq(0, D(0)); }
    VX_STEP(0x8AA41) { moveBEa(eaDisp16(A(1), 9), D(0)); }
    VX_STEP(0x8AA43) { lslL(5, D(0)); }
    VX_STEP(0x8AA45) { orBEa(eaDisp16(A(1), 10), D(0)); }
    VX_STEP(0x8AA47) { lslL(5, D(0)); }
    VX_STEP(0x8AA49) { orBEa(eaDisp16(A(1), 11), D(0)); }
    VX_STEP(0x8AA4B) { addLEa(D(0), D(0)); }
    VX_STEP(0x8AA4D) { moveL(D(0).getLong(), var(kP2Money)); }
    // 13: less the value of the stats the character starts with, not below 0.
    VX_STEP(0x8AA4F) { moveWEa(var(kP1Character), D(0)); }
    VX_STEP(0x8AA51) { lea(var(kP1Lives), A(1)); }
    VX_STEP(0x8AA53) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x8AA55) { VX_CALL(entry::kCharacterUpgradeValue); }
    VX_STEP(0x8AA57) { moveLEa(var(kP1Money), D(1)); }
    VX_STEP(0x8AA59) { subLEa(D(0), D(1)); }
    VX_STEP(0x8AA5B) { if (branchTaken(kPL)) VX_JUMP(0x8AA5F); }
    VX_STEP(0x8AA5D) { moveq(0, D(1)); }
    VX_STEP(0x8AA5F) { moveL(D(1).getLong(), var(kP1Money)); }
    VX_STEP(0x8AA61) { moveWEa(var(kP2Character), D(0)); }
    VX_STEP(0x8AA63) { lea(var(kP2Lives), A(1)); }
    VX_STEP(0x8AA65) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x8AA67) { VX_CALL(entry::kCharacterUpgradeValue); }
    VX_STEP(0x8AA69) { moveLEa(var(kP2Money), D(1)); }
    VX_STEP(0x8AA6B) { subLEa(D(0), D(1)); }
    VX_STEP(0x8AA6D) { if (branchTaken(kPL)) VX_JUMP(0x8AA71); }
    VX_STEP(0x8AA6F) { moveq(0, D(1)); }
    VX_STEP(0x8AA71) { moveL(D(1).getLong(), var(kP2Money)); }
    VX_STEP(0x8AA73) { sccWrite(var(kPasswordTextValid), 0xFF); }
    VX_STEP(0x8AA75) { moveq(0, D(0)); }
    VX_STEP(0x8AA77) { VX_RETURN; }
    VX_STEP(0x8AA79) { moveq(-1, D(0)); }
    VX_STEP(0x8AA7B) { VX_JUMP(0x8AA7F); }
    VX_STEP(0x8AA7D) { moveq(-2, D(0)); }
    VX_STEP(0x8AA7F) { clrW(var(kLevelIndex)); }
    VX_STEP(0x8AA81) { tstL(D(0)); }
    VX_STEP(0x8AA83) { VX_RETURN; }
    VX_END;
}

// D0 = character, A1 = its player's lives word, A6 = its entity: the shop value of the
// character's level-0 stats (the energy only while the player has lives, the partner's skill only
// for the computer partner). A3 and A4 kept.
void characterUpgradeValue(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8AB06) { movemLPredec(a3a4(), sp()); }
    VX_STEP(0x8AB09) { moveaL(var(kCharacterTables), A(3)); }
    VX_STEP(0x8AB0B) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8AB0D) { subqW(1, D(1)); }
    VX_STEP(0x8AB0F) { muluW(kCharacterStatsRowBytes, D(1)); }
    VX_STEP(0x8AB11) { addaLEa(D(1), A(3)); }
    VX_STEP(0x8AB13) { moveaL(var(kCharacterTables), A(2)); }
    VX_STEP(0x8AB15) { addaLImm(kStatPriceListOffset, A(2)); }
    VX_STEP(0x8AB17) { moveq(0, D(0)); }
    VX_STEP(0x8AB19) { tstW(eaIndirect(A(1))); }
    VX_STEP(0x8AB1B) { if (branchTaken(kEQ)) VX_JUMP(0x8AB27); }
    VX_STEP(0x8AB1D) { moveq(0, D(1)); }
    VX_STEP(0x8AB1F) { moveBEa(eaDisp16(A(3), kStatsMaxEnergy), D(1)); }
    VX_STEP(0x8AB21) { divuW(5, D(1)); }
    VX_STEP(0x8AB23) { muluWEa(eaDisp16(A(2), kEnergyPriceOffset + 2), D(1)); }
    VX_STEP(0x8AB25) { moveL(D(1).getLong(), D(0)); }
    VX_STEP(0x8AB27) { moveq(0, D(1)); }
    VX_STEP(0x8AB29) { moveBEa(eaDisp16(A(3), kStatsSpeed), D(1)); }
    VX_STEP(0x8AB2B) { muluWEa(eaDisp16(A(2), kSpeedPriceOffset + 2), D(1)); }
    VX_STEP(0x8AB2D) { addLEa(D(1), D(0)); }
    VX_STEP(0x8AB2F) { cmpWImm(kComputerPartnerMode, eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x8AB31) { if (branchTaken(kNE)) VX_JUMP(0x8AB3B); }
    VX_STEP(0x8AB33) { moveq(0, D(1)); }
    VX_STEP(0x8AB35) { moveBEa(eaDisp16(A(3), kStatsAiLevel), D(1)); }
    VX_STEP(0x8AB37) { muluWEa(eaDisp16(A(2), kPartnerPriceOffset + 2), D(1)); }
    VX_STEP(0x8AB39) { addLEa(D(1), D(0)); }
    VX_STEP(0x8AB3B) { movemLPostinc(sp(), a3a4()); }
    VX_STEP(0x8AB3D) { VX_RETURN; }
    VX_END;
}

}  // namespace game::frontend
