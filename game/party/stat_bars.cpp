// The character rating that opens the next character level, and the stat bars of the shop and
// tally screens: shown values that count up to the stats, and groups of three bars composed in
// an image buffer, each cut to its length by a mask, then blitted onto the work screen.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/party/party.h"
#include "game/party/party_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::party {

using namespace Sim68k;

namespace {

RegisterList blitKeeps() {
    return RegisterList(makeRegisterPair(
        makeRegisterPair(makeSingleRegister(D(6)), makeSingleRegister(A(3))),
        makeRegisterPair(makeSingleRegister(A(4)), makeSingleRegister(A(6)))));
}

}  // namespace

// A4 = the profile, A6 = the entity. The mean of the percentages to which the level's limits are
// filled (control level too for the computer partner); reaching the threshold opens the next
// level. A zero divisor or an overflowing quotient leaves the product as it is.
void computeCharacterRating(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x893F8) { moveq(0, D(2)); }
    VX_STEP(0x893FB) { moveq(0, D(0)); }
    VX_STEP(0x893FD) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(0x893FF) { if (branchTaken(kEQ)) VX_JUMP(0x89409); }
    VX_STEP(0x89401) { muluW(100, D(0)); }
    VX_STEP(0x89403) { moveq(0, D(1)); }
    VX_STEP(0x89405) { moveBEa(eaDisp16(A(4), kProfileMaxEnergyLimit), D(1)); }
    VX_STEP(0x89407) { divuW(D(1).getWord(), D(0)); }
    VX_STEP(0x89409) { addW(D(0).getWord(), D(2)); }
    VX_STEP(0x8940B) { moveq(0, D(0)); }
    VX_STEP(0x8940D) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x8940F) { if (branchTaken(kEQ)) VX_JUMP(0x89415); }
    VX_STEP(0x89411) { muluW(100, D(0)); }
    VX_STEP(0x89413) { divuWEa(eaDisp16(A(4), kProfileMaxSpeed), D(0)); }
    VX_STEP(0x89415) { addW(D(0).getWord(), D(2)); }
    // Specials owned: the non-zero slots.
    VX_STEP(0x89417) { moveq(0, D(0)); }
    VX_STEP(0x89419) { lea(eaDisp16(A(4), kProfileSpecialSlots), A(0)); }
    VX_STEP(0x8941B) { moveq(3, D(1)); }
    VX_STEP(0x8941D) { tstB(eaPostIncB(A(0))); }
    VX_STEP(0x8941F) { if (branchTaken(kEQ)) VX_JUMP(0x89423); }
    VX_STEP(0x89421) { addqW(1, D(0)); }
    VX_STEP(0x89423) { if (dbcc(kF, D(1))) VX_JUMP(0x8941D); }
    VX_STEP(0x89425) { tstW(D(0)); }
    VX_STEP(0x89427) { if (branchTaken(kEQ)) VX_JUMP(0x8942D); }
    VX_STEP(0x89429) { muluW(100, D(0)); }
    VX_STEP(0x8942B) { divuWEa(eaDisp16(A(4), kProfileSpecialsOnOffer), D(0)); }
    VX_STEP(0x8942D) { addW(D(0).getWord(), D(2)); }
    // Weapon power: full marks at or above the level's base.
    VX_STEP(0x8942F) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(0)); }
    VX_STEP(0x89431) { subWEa(eaDisp16(A(4), kProfileBaseWeaponPower), D(0)); }
    VX_STEP(0x89433) { if (branchTaken(kMI)) VX_JUMP(0x89439); }
    VX_STEP(0x89435) { moveq(100, D(0)); }
    VX_STEP(0x89437) { VX_JUMP(0x89441); }
    VX_STEP(0x89439) { moveq(0, D(0)); }
    VX_STEP(0x8943B) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(0)); }
    VX_STEP(0x8943D) { muluW(100, D(0)); }
    VX_STEP(0x8943F) { divuWEa(eaDisp16(A(4), kProfileBaseWeaponPower), D(0)); }
    VX_STEP(0x89441) { addW(D(0).getWord(), D(2)); }
    // The partner's control level is a fifth term.
    VX_STEP(0x89443) { moveq(4, D(3)); }
    VX_STEP(0x89445) { cmpWImm(kComputerPartner, eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x89447) { if (branchTaken(kNE)) VX_JUMP(0x89459); }
    VX_STEP(0x89449) { moveq(5, D(3)); }
    VX_STEP(0x8944B) { moveq(0, D(0)); }
    VX_STEP(0x8944D) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(0)); }
    VX_STEP(0x8944F) { if (branchTaken(kEQ)) VX_JUMP(0x89455); }
    VX_STEP(0x89451) { muluW(100, D(0)); }
    VX_STEP(0x89453) { divuWEa(eaDisp16(A(4), kProfileMaxAiLevel), D(0)); }
    VX_STEP(0x89455) { addW(D(0).getWord(), D(2)); }
    VX_STEP(0x89459) { moveq(0, D(0)); }
    VX_STEP(0x8945B) { moveW(D(2).getWord(), D(0)); }
    VX_STEP(0x8945D) { divuW(D(3).getWord(), D(0)); }
    VX_STEP(0x8945F) { moveaL(var(kPriceAndTitleDataPtr), A(0)); }
    VX_STEP(0x89461) { cmpWEa(eaDisp16(A(0), 4), D(0)); }
    VX_STEP(0x89463) { if (branchTaken(kCS)) VX_JUMP(0x89475); }
    VX_STEP(0x89465) { moveWEa(eaDisp16(A(4), kProfileUnlockedLevel), D(1)); }
    VX_STEP(0x89467) { cmpWEa(eaDisp16(A(4), kProfileLevelCount), D(1)); }
    VX_STEP(0x89469) { if (branchTaken(kEQ)) VX_JUMP(0x89475); }
    VX_STEP(0x8946B) { moveWEa(eaDisp16(A(4), kProfileLevel), D(1)); }
    VX_STEP(0x8946D) { addqW(1, D(1)); }
    VX_STEP(0x8946F) { moveW(D(1).getWord(), eaDisp16(A(4), kProfileUnlockedLevel)); }
    VX_STEP(0x89475) { VX_RETURN; }
    VX_END;
}

// The shown values jump to the served player's stats (tenfold, modulo 256, but for energy).
void setStatBarTargets(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x894CE) { moveq(0, D(0)); }
    VX_STEP(0x894D1) { moveBEa(eaDisp16(A(6), kEntityAiLevelLow), D(0)); }
    VX_STEP(0x894D3) { muluW(10, D(0)); }
    VX_STEP(0x894D5) { moveB(D(0).getByte(), var(kStatBarValues)); }
    VX_STEP(0x894D7) { moveq(0, D(0)); }
    VX_STEP(0x894D9) { moveBEa(eaDisp16(A(6), kEntitySpeedLow), D(0)); }
    VX_STEP(0x894DB) { muluW(10, D(0)); }
    VX_STEP(0x894DD) { moveB(D(0).getByte(), var(kStatBarValues + 1)); }
    VX_STEP(0x894DF) { moveBEa(eaDisp16(A(6), kEntityEnergy), var(kStatBarValues + 2)); }
    VX_STEP(0x894E1) { moveq(0, D(0)); }
    VX_STEP(0x894E3) { moveBEa(eaDisp16(A(4), kProfileLevelLow), D(0)); }
    VX_STEP(0x894E5) { muluW(10, D(0)); }
    VX_STEP(0x894E7) { moveB(D(0).getByte(), var(kFrontBarValue)); }
    VX_STEP(0x894E9) { VX_RETURN; }
    VX_END;
}

// Each shown value rises by one per call below its stat and takes the stat once it reaches it.
// Entries 1-3 read the entity, entry 4 the profile; all but entry 3 (energy) aim at ten times it.
void advanceStatBarCounters(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x89510) { lea(eaAbsLong(kStatBarStepTable), A(1)); }
    VX_STEP(0x89513) { moveq(3, D(7)); }
    VX_STEP(0x89515) { moveWEa(eaPostIncW(A(1)), D(5)); }
    VX_STEP(0x89517) { moveBEa(eaIndexWord(A(5), 0, D(5).getWord()), D(0)); }
    VX_STEP(0x89519) { addqB(1, D(0)); }
    VX_STEP(0x8951B) { moveB(D(0).getByte(), eaIndexWord(A(5), 0, D(5).getWord())); }
    VX_STEP(0x8951D) { moveWEa(eaPostIncW(A(1)), D(6)); }
    VX_STEP(0x8951F) { moveq(0, D(1)); }
    VX_STEP(0x89521) { tstW(D(7)); }
    VX_STEP(0x89523) { if (branchTaken(kNE)) VX_JUMP(0x89529); }
    VX_STEP(0x89525) { moveBEa(eaIndexWord(A(4), 0, D(6).getWord()), D(1)); }
    VX_STEP(0x89527) { VX_JUMP(0x8952B); }
    VX_STEP(0x89529) { moveBEa(eaIndexWord(A(6), 0, D(6).getWord()), D(1)); }
    VX_STEP(0x8952B) { cmpWImm(1, D(7)); }
    VX_STEP(0x8952D) { if (branchTaken(kEQ)) VX_JUMP(0x89531); }
    VX_STEP(0x8952F) { muluW(10, D(1)); }
    VX_STEP(0x89531) { cmpB(D(1).getByte(), D(0)); }
    VX_STEP(0x89533) { if (branchTaken(kCS)) VX_JUMP(0x89537); }
    VX_STEP(0x89535) { moveB(D(1).getByte(), eaIndexWord(A(5), 0, D(5).getWord())); }
    VX_STEP(0x89537) { if (dbcc(kF, D(7))) VX_JUMP(0x89515); }
    VX_STEP(0x89539) { VX_RETURN; }
    VX_END;
}

// Clearing a group image, the first-group gate, drawing the image onto the work screen (masked by
// its own pixels, colour 12 painted into the upper planes) and stepping to the next group: the
// same on both paths, which differ in image size and in the path each loops back to.
#define VX_CLEAR_GROUP_IMAGE(b, lastLong, blitAt)                                                \
    VX_STEP(b) { moveLEa(eaDisp16(A(3), kGroupBufferVar), D(0)); }                               \
    VX_STEP((b) + 2) { moveaL(eaIndexLong(A(5), 0, D(0).getLong()), A(0)); }                     \
    VX_STEP((b) + 4) { moveq(lastLong, D(0)); }                                                  \
    VX_STEP((b) + 6) { clrL(eaPostIncL(A(0))); }                                                 \
    VX_STEP((b) + 8) { if (dbcc(kF, D(0))) VX_JUMP((b) + 6); }                                   \
    VX_STEP((b) + 10) { tstB(var(kDigitTextBuffer)); }                                           \
    VX_STEP((b) + 12) { if (branchTaken(kNE)) VX_JUMP((b) + 22); }                               \
    VX_STEP((b) + 14) { cmpWImm(3, D(6)); }                                                      \
    VX_STEP((b) + 16) { if (branchTaken(kNE)) VX_JUMP((b) + 22); }                               \
    VX_STEP((b) + 18) { cmpWImm(kComputerPartner, eaDisp16(A(6), kEntityControlMode)); }         \
    VX_STEP((b) + 20) { if (branchTaken(kNE)) VX_JUMP(blitAt); }

#define VX_BLIT_GROUP(b, loopHead)                                                               \
    VX_STEP(b) { moveLEa(eaDisp16(A(3), kGroupBufferVar), D(0)); }                               \
    VX_STEP((b) + 2) { moveaL(eaIndexLong(A(5), 0, D(0).getLong()), A(1)); }                     \
    VX_STEP((b) + 4) { moveq(0, D(0)); }                                                         \
    VX_STEP((b) + 6) { moveBEa(eaDisp16(A(3), kGroupX), D(0)); }                                 \
    VX_STEP((b) + 8) { moveq(0, D(1)); }                                                         \
    VX_STEP((b) + 10) { moveBEa(eaDisp16(A(3), kGroupY), D(1)); }                                \
    VX_STEP((b) + 12) { moveWEa(eaDisp16(A(3), kGroupHeight), D(7)); }                           \
    VX_STEP((b) + 14) { movemLPredec(blitKeeps(), sp()); }                                       \
    VX_STEP((b) + 16) { VX_CALL(entry::kSetupShopBlit); }                                        \
    VX_STEP((b) + 18) { moveBImm(kStatBarFillColour, var(kBobFillColour)); }                     \
    VX_STEP((b) + 20) { moveBImm(0xFF, var(kBobFillRequest)); }                                  \
    VX_STEP((b) + 22) { VX_CALL(entry::kSetupBlit4Planes64); }                                   \
    VX_STEP((b) + 24) { moveWImm(kStatBarSourceModulo, eaAbsLong(kBlitSourceModulo)); }          \
    VX_STEP((b) + 26) { moveq(4, D(6)); }                                                        \
    VX_STEP((b) + 28) { VX_CALL(entry::kBlitMaskedPlanes); }                                     \
    VX_STEP((b) + 30) { movemLPostinc(sp(), blitKeeps()); }                                      \
    VX_STEP((b) + 32) { lea(eaDisp16(A(3), kStatBarGroupSize), A(3)); }                          \
    VX_STEP((b) + 34) { if (dbcc(kF, D(6))) VX_JUMP(loopHead); }                                 \
    VX_STEP((b) + 36) { VX_RETURN; }

// Bar value to mask: entry value / 2, and a value past the table (above 101) the full 50 pixels.
// D0 ends as the mask's left long, D1 as its right long; A1 is the group image.
#define VX_BAR_MASK(b)                                                                           \
    VX_STEP(b) { cmpWImm(kLastBarMask, D(0)); }                                                  \
    VX_STEP((b) + 2) { if (branchTaken(kLS)) VX_JUMP((b) + 6); }                                 \
    VX_STEP((b) + 4) { moveq(kLastBarMask, D(0)); }                                              \
    VX_STEP((b) + 6) { lslW(3, D(0)); }                                                          \
    VX_STEP((b) + 8) { moveaL(var(kBarMaskTableBase), A(0)); }                                   \
    VX_STEP((b) + 10) { moveLEa(eaIndexWord(A(0), 4, D(0).getWord()), D(1)); }                   \
    VX_STEP((b) + 12) { moveLEa(eaIndexWord(A(0), 0, D(0).getWord()), D(0)); }                   \
    VX_STEP((b) + 14) { moveLEa(eaDisp16(A(3), kGroupBufferVar), D(2)); }                        \
    VX_STEP((b) + 16) { moveaL(eaIndexLong(A(5), 0, D(2).getLong()), A(1)); }                    \
    VX_STEP((b) + 18) { moveaL(var(kShopArtBuffer), A(0)); }

// The large-group path of drawStatBarList's loop; a group of height 8 goes back to the small one.
void drawLargeStatBarGroup(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x895BE) { cmpWImm(kSmallGroupHeight, eaDisp16(A(3), kGroupHeight)); }
    VX_STEP(0x895C1) { if (branchTaken(kEQ)) VX_JUMP(0x896BF); }
    VX_CLEAR_GROUP_IMAGE(0x895C3, 95, 0x895EB)
    VX_STEP(0x895D9) { moveWEa(eaDisp16(A(3), kGroupBar1), D(0)); }
    VX_STEP(0x895DB) { moveWImm(0x480, D(7)); }
    VX_STEP(0x895DD) { VX_CALL(entry::kDrawLargeStatBar); }
    VX_STEP(0x895DF) { moveWEa(eaDisp16(A(3), kGroupBar2), D(0)); }
    VX_STEP(0x895E1) { moveWImm(0x300, D(7)); }
    VX_STEP(0x895E3) { VX_CALL(entry::kDrawLargeStatBar); }
    VX_STEP(0x895E5) { moveWEa(eaDisp16(A(3), kGroupBar3), D(0)); }
    VX_STEP(0x895E7) { moveWImm(0x180, D(7)); }
    VX_STEP(0x895E9) { VX_CALL(entry::kDrawLargeStatBar); }
    VX_BLIT_GROUP(0x895EB, 0x895BE)
    VX_END;
}

// D0 = a word of the A4 record, D7 = the bar image: one large bar merged into the group image.
void drawLargeStatBar(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8966E) { moveWEa(eaIndexWord(A(4), 0, D(0).getWord()), D(0)); }
    VX_STEP(0x89671) { tstW(eaDisp16(A(3), kGroupScale)); }
    VX_STEP(0x89673) { if (branchTaken(kEQ)) VX_JUMP(0x89677); }
    VX_STEP(0x89675) { muluWEa(eaDisp16(A(3), kGroupScale), D(0)); }
    VX_STEP(0x89677) { lsrW(1, D(0)); }
    VX_BAR_MASK(0x89679)
    VX_STEP(0x8968D) { addaLImm(kLargeBarImages, A(0)); }
    VX_STEP(0x8968F) { addaWImm(D(7).getWord(), A(0)); }
    VX_STEP(0x89691) { moveq(47, D(2)); }
    VX_STEP(0x89693) { VX_CALL(entry::kBlitBarRows); }
    VX_STEP(0x89695) { VX_RETURN; }
    VX_END;
}

// The four groups of the shop screens, the first of them blank unless the computer partner is
// served.
void drawShopStatBars(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x896AE) { lea(eaAbsLong(kShopStatBarList), A(3)); }
    VX_STEP(0x896B1) { moveq(3, D(6)); }
    VX_STEP(0x896B3) { clrB(var(kDigitTextBuffer)); }
    VX_STEP(0x896B5) { VX_JUMP(entry::kDrawStatBarList); }
    VX_END;
}

// A3 = the first group, D6 = groups - 1, A4 = the record of the bar words, A6 = the entity of the
// first-group test, digitTextBuffer byte 0 = draw every group. The first group takes the small
// path; a path hands over only on the other kind's height.
void drawStatBarList(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x896BA) { cmpWImm(kLargeGroupHeight, eaDisp16(A(3), kGroupHeight)); }
    VX_STEP(0x896BD) { if (branchTaken(kEQ)) VX_JUMP(0x895C3); }
    VX_CLEAR_GROUP_IMAGE(0x896BF, 63, 0x896EF)
    VX_STEP(0x896D5) { moveWEa(eaDisp16(A(3), kGroupBar1), D(0)); }
    VX_STEP(0x896D7) { moveWImm(0x300, D(7)); }
    VX_STEP(0x896D9) { VX_CALL(entry::kDrawSmallStatBar); }
    VX_STEP(0x896DB) { moveWEa(eaDisp16(A(3), kGroupBar2), D(0)); }
    VX_STEP(0x896DD) { moveWImm(0x200, D(7)); }
    VX_STEP(0x896DF) { VX_CALL(entry::kDrawSmallStatBar); }
    VX_STEP(0x896E1) { moveWEa(eaDisp16(A(3), kGroupBar3), D(1)); }
    VX_STEP(0x896E3) { if (branchTaken(kNE)) VX_JUMP(0x896E7); }
    VX_STEP(0x896E5) { moveWImm(kFrontBarValue, D(1)); }
    VX_STEP(0x896E7) { moveq(0, D(0)); }
    VX_STEP(0x896E9) { moveBEa(eaIndexWord(A(5), 0, D(1).getWord()), D(0)); }
    VX_STEP(0x896EB) { moveWImm(0x100, D(7)); }
    VX_STEP(0x896ED) { VX_CALL(entry::kDrawSmallStatBarValue); }
    VX_BLIT_GROUP(0x896EF, 0x896BA)
    VX_END;
}

// D0 = a word of the A4 record, scaled by the group's scale; continues as drawSmallStatBarValue.
void drawSmallStatBar(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x89784) { moveWEa(eaIndexWord(A(4), 0, D(0).getWord()), D(0)); }
    VX_STEP(0x89787) { tstW(eaDisp16(A(3), kGroupScale)); }
    VX_STEP(0x89789) { if (branchTaken(kEQ)) VX_JUMP(entry::kDrawSmallStatBarValue); }
    VX_STEP(0x8978B) { muluWEa(eaDisp16(A(3), kGroupScale), D(0)); }
    VX_STEP(0x8978D) { VX_JUMP(entry::kDrawSmallStatBarValue); }
    VX_END;
}

// D0 = the value, D7 = the bar image: one small bar of value / 2 pixels merged into the group.
void drawSmallStatBarValue(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x89792) { lsrW(1, D(0)); }
    VX_BAR_MASK(0x89795)
    VX_STEP(0x897A9) { addaLImm(kSmallBarImages, A(0)); }
    VX_STEP(0x897AB) { addaWImm(D(7).getWord(), A(0)); }
    VX_STEP(0x897AD) { moveq(31, D(2)); }
    VX_STEP(0x897AF) { VX_CALL(entry::kBlitBarRows); }
    VX_STEP(0x897B1) { VX_RETURN; }
    VX_END;
}

#undef VX_CLEAR_GROUP_IMAGE
#undef VX_BLIT_GROUP
#undef VX_BAR_MASK

// D0 / D1 = the left / right mask long, D2 = plane lines - 1: the masked pixels of A0 replace
// those of A1, line by line.
void blitBarRows(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x897C4) { moveLEa(eaPostIncL(A(0)), D(3)); }
    VX_STEP(0x897C7) { moveLEa(eaIndirect(A(1)), D(4)); }
    VX_STEP(0x897C9) { eorL(D(4).getLong(), D(3)); }
    VX_STEP(0x897CB) { andL(D(0).getLong(), D(3)); }
    VX_STEP(0x897CD) { eorL(D(3).getLong(), eaPostIncL(A(1))); }
    VX_STEP(0x897CF) { moveLEa(eaPostIncL(A(0)), D(3)); }
    VX_STEP(0x897D1) { moveLEa(eaIndirect(A(1)), D(4)); }
    VX_STEP(0x897D3) { eorL(D(4).getLong(), D(3)); }
    VX_STEP(0x897D5) { andL(D(1).getLong(), D(3)); }
    VX_STEP(0x897D7) { eorL(D(3).getLong(), eaPostIncL(A(1))); }
    VX_STEP(0x897D9) { if (dbcc(kF, D(2))) VX_JUMP(0x897C4); }
    VX_STEP(0x897DB) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
