// The end-of-level tally: the level's counters turned into rounded percentages and means, the
// party's money split between the players, the tally screen, and the shops that follow.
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

// What the counters keep across the digit formatter and rollDigits.
RegisterList counterKeeps() {
    // D5 counts the table entries left, A1 points at the current counter's digit words, A2 at its
    // table entry and A6 at its flag byte. The push and the pop around each call must use this
    // same list, or the stack and the walk go out of step.
    return RegisterList(makeRegisterPair(makeSingleRegister(D(5)),
                                         makeRegisterPair(makeRegisterRange(A(1), A(2)), makeSingleRegister(A(6)))));
}

}  // namespace

// Between two levels, levelIndex holding the next one. The money picked up is paid into the
// profiles by the players' shares (half each, the odd unit to player 1, beside the computer
// partner); only the low word of partyFunds is split by shares, its high word goes to player 2.
// Data-driven walks stay inside their tables: at most 7 sums, the bar lists up to the counter
// table, at most 29 counters, and a counter's digit count is taken into 1-4.
void runLevelEnd(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The fade starts only if bit 0 of kScreenFadedOut was still clear, since bset reports the old
    // value. The first wait is for the fade-out word to reach zero, the second for the word after
    // it.
    VX_STEP(0x89C00) { clrB(var(kFadeRate)); }
    VX_STEP(0x89C05) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x89C07) { if (branchTaken(kNE)) VX_JUMP(0x89C0B); }
    VX_STEP(0x89C09) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x89C0B) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x89C0D) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x89C0B); }
    VX_STEP(0x89C0F) { clrB(var(kFadeRate)); }
    VX_STEP(0x89C11) { tstW(var(kPaletteFadeOut + 2)); }
    VX_STEP(0x89C13) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x89C11); }
    // Both portraits start as the no-character picture and are replaced only for a player whose
    // character word is non-zero.
    VX_STEP(0x89C15) { moveWImm(kNoCharacterPortrait, eaAbsLong(kTallyPortraitP1)); }
    VX_STEP(0x89C17) { moveWImm(kNoCharacterPortrait, eaAbsLong(kTallyPortraitP2)); }
    VX_STEP(0x89C19) { moveWEa(var(kPlayerCharacter), D(0)); }
    VX_STEP(0x89C1B) { if (branchTaken(kEQ)) VX_JUMP(0x89C1F); }
    VX_STEP(0x89C1D) { moveW(D(0).getWord(), eaAbsLong(kTallyPortraitP1)); }
    VX_STEP(0x89C1F) { moveWEa(var(kPlayerCharacter + 2), D(0)); }
    VX_STEP(0x89C21) { if (branchTaken(kEQ)) VX_JUMP(0x89C25); }
    VX_STEP(0x89C23) { moveW(D(0).getWord(), eaAbsLong(kTallyPortraitP2)); }
    // Each entry is three A5 offsets: two words to add and the place for their sum. A 0 in the
    // first position ends the table, and the counter in D7 ends it after kMaxTallySums entries
    // otherwise. The sums are words and wrap at 65536.
    VX_STEP(0x89C25) { lea(eaAbsLong(kTallySumTable), A(0)); }
    VX_STEP(0x89C27) { moveq(kMaxTallySums - 1, D(7)); }
    VX_STEP(0x89C29) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x89C2B) { if (branchTaken(kEQ)) VX_JUMP(0x89C39); }
    VX_STEP(0x89C2D) { moveWEa(eaIndexWord(A(5), 0, D(0).getWord()), D(1)); }
    VX_STEP(0x89C2F) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x89C31) { addWEa(eaIndexWord(A(5), 0, D(0).getWord()), D(1)); }
    VX_STEP(0x89C33) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x89C35) { moveW(D(1).getWord(), eaIndexWord(A(5), 0, D(0).getWord())); }
    VX_STEP(0x89C37) { if (dbcc(kF, D(7))) VX_JUMP(0x89C29); }
    // averagePercentages takes its list in A1 and finds the place for the mean in the list itself,
    // so nothing is passed back here but memory. The mean is copied into player 2's share before
    // the bar lists are worked out.
    VX_STEP(0x89C39) { lea(eaAbsLong(kTallyShareList), A(1)); }
    VX_STEP(0x89C3B) { VX_CALL(entry::kAveragePercentages); }
    VX_STEP(0x89C3D) { moveWEa(var(kTallyMean), var(kTallyShareP2)); }
    // With player 1's share at zero the bar targets are skipped, but the payment below still runs:
    // player 1's part comes out as 0 and, without a computer partner, the whole sum goes to player
    // 2.
    VX_STEP(0x89C3F) { tstW(var(kTallyShareP1)); }
    VX_STEP(0x89C41) { if (branchTaken(kEQ)) VX_JUMP(0x89C6F); }
    VX_STEP(0x89C43) { lea(eaAbsLong(kTallyBarLists), A(1)); }
    // The lists lie one behind the other, and each call leaves A1 on the next one. The end address
    // is compared before the next word is read, so the walk cannot look past the tables; a 0 word
    // stops it earlier.
    VX_STEP(0x89C45) { VX_CALL(entry::kAveragePercentages); }
    VX_STEP(0x89C47) { cmpaLImm(kTallyBarListsEnd, A(1)); }
    VX_STEP(0x89C49) { if (branchTaken(kCC)) VX_JUMP(0x89C4F); }
    VX_STEP(0x89C4B) { tstW(eaIndirect(A(1))); }
    VX_STEP(0x89C4D) { if (branchTaken(kNE)) VX_JUMP(0x89C45); }
    // Each bar is a pair of words, the target and the value shown so far. Only the second is
    // cleared, so the bars grow from zero when the screen opens.
    VX_STEP(0x89C4F) { lea(var(kTallyBars + 2), A(0)); }
    VX_STEP(0x89C51) { moveq(kTallyBarPairs - 1, D(0)); }
    VX_STEP(0x89C53) { clrW(eaIndirect(A(0))); }
    VX_STEP(0x89C55) { addqL(4, A(0)); }
    VX_STEP(0x89C57) { if (dbcc(kF, D(0))) VX_JUMP(0x89C53); }
    // Target 7 takes player 1's share before the correction at 0x89C65, so the bar may differ by
    // the rounding from the share used for the money. Target 8 has just two values, 100 when
    // player 2 has any share and 0 when not.
    VX_STEP(0x89C59) { moveWEa(var(kTallyMean), var(kTallyBarTarget6)); }
    VX_STEP(0x89C5B) { moveWEa(var(kTallyShareP1), var(kTallyBarTarget7)); }
    VX_STEP(0x89C5D) { clrW(var(kTallyBarTarget8)); }
    VX_STEP(0x89C5F) { tstW(var(kTallyShareP2)); }
    VX_STEP(0x89C61) { if (branchTaken(kEQ)) VX_JUMP(0x89C65); }
    VX_STEP(0x89C63) { moveWImm(100, var(kTallyBarTarget8)); }
    // The shares were rounded separately and may not add up to 100. The difference goes to player
    // 1: 33 and 66 become 34 and 66, while 67 and 34 become 66 and 34, the difference then being
    // -1.
    VX_STEP(0x89C65) { moveq(100, D(0)); }
    VX_STEP(0x89C67) { subWEa(var(kTallyShareP1), D(0)); }
    VX_STEP(0x89C69) { subWEa(var(kTallyShareP2), D(0)); }
    VX_STEP(0x89C6B) { if (branchTaken(kEQ)) VX_JUMP(0x89C6F); }
    VX_STEP(0x89C6D) { addW(D(0).getWord(), var(kTallyShareP1)); }
    VX_STEP(0x89C6F) { moveLEa(var(kPartyFunds), D(2)); }
    VX_STEP(0x89C71) { moveW(D(2).getWord(), var(kTallyFunds)); }
    // D0 is cleared first because the word move leaves its upper half alone. With a share of at
    // most 100, the product divided by 100 still fits the word quotient of divu.
    VX_STEP(0x89C73) { moveq(0, D(0)); }
    VX_STEP(0x89C75) { moveW(D(2).getWord(), D(0)); }
    VX_STEP(0x89C77) { muluWEa(var(kTallyShareP1), D(0)); }
    VX_STEP(0x89C79) { divuW(100, D(0)); }
    // divu leaves the remainder in the upper word, which the swap brings down in D1 for rounding.
    // 333 at 60 percent is 19980, so 199 remainder 80, rounded up to 200; at 50 percent it is 166
    // remainder 50, and an exact half stays at 166.
    VX_STEP(0x89C7B) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(0x89C7D) { swap(D(1)); }
    // The remainder has to go, because D0 is added to the profile as a long.
    VX_STEP(0x89C7F) { andLImm(0xFFFF, D(0)); }
    VX_STEP(0x89C81) { cmpWImm(50, D(1)); }
    VX_STEP(0x89C83) { if (branchTaken(kLS)) VX_JUMP(0x89C87); }
    VX_STEP(0x89C85) { addqL(1, D(0)); }
    VX_STEP(0x89C87) { moveW(D(0).getWord(), var(kTallyAmountP1)); }
    VX_STEP(0x89C89) { cmpWImm(kComputerPartner, var(kPlayer2Entity + kEntityControlMode)); }
    VX_STEP(0x89C8B) { if (branchTaken(kEQ)) VX_JUMP(0x89C99); }
    VX_STEP(0x89C8D) { addL(D(0).getLong(), var(kPlayer1Profile + kProfileMoney)); }
    // Player 2 gets what is left after player 1's rounded part instead of a rounding of their own,
    // so no unit is lost or made: of 333 with 200 paid, 133 remain. The word subtraction leaves
    // the upper half of D1 as it was.
    VX_STEP(0x89C8F) { moveL(D(2).getLong(), D(1)); }
    VX_STEP(0x89C91) { subW(D(0).getWord(), D(1)); }
    VX_STEP(0x89C93) { moveW(D(1).getWord(), var(kTallyAmountP2)); }
    VX_STEP(0x89C95) { addL(D(1).getLong(), var(kPlayer2Profile + kProfileMoney)); }
    VX_STEP(0x89C97) { VX_JUMP(0x89CA9); }
    // Beside the computer partner the tally shows the whole amount under player 1 and 0 under
    // player 2, although both profiles are paid. This overwrites the share-based amount stored at
    // 0x89C87.
    VX_STEP(0x89C99) { moveW(D(2).getWord(), var(kTallyAmountP1)); }
    VX_STEP(0x89C9B) { clrW(var(kTallyAmountP2)); }
    VX_STEP(0x89C9D) { moveL(D(2).getLong(), D(1)); }
    // The shift drops the odd unit into the carry. Funds of 7 give 3 to each profile and one more
    // to player 1, so 4 and 3.
    VX_STEP(0x89C9F) { lsrL(1, D(1)); }
    VX_STEP(0x89CA1) { if (branchTaken(kCC)) VX_JUMP(0x89CA5); }
    VX_STEP(0x89CA3) { addqL(1, var(kPlayer1Profile + kProfileMoney)); }
    VX_STEP(0x89CA5) { addL(D(1).getLong(), var(kPlayer1Profile + kProfileMoney)); }
    VX_STEP(0x89CA7) { addL(D(1).getLong(), var(kPlayer2Profile + kProfileMoney)); }
    // One block is cut into two screens and the art buffer, each kArtOffset after the one before.
    // OR 7 and add 1 moves the second screen up to the next multiple of 8; an address already on
    // such a boundary still moves on by 8.
    VX_STEP(0x89CA9) { moveLEa(var(kScreenBuffers), D(0)); }
    VX_STEP(0x89CAB) { moveL(D(0).getLong(), var(kDeepPictureWorkScreen)); }
    VX_STEP(0x89CAD) { addLImm(kArtOffset, D(0)); }
    VX_STEP(0x89CAF) { orLImm(7, D(0)); }
    VX_STEP(0x89CB1) { addqL(1, D(0)); }
    VX_STEP(0x89CB3) { moveL(D(0).getLong(), var(kDeepPictureScreen)); }
    VX_STEP(0x89CB5) { addLImm(kArtOffset, D(0)); }
    VX_STEP(0x89CB7) { moveL(D(0).getLong(), var(kShopArtBuffer)); }
    // The graphics sheet goes behind the picture, kArtOffset into the art buffer. D1 carries the
    // size in, and the value it holds on return is kept as the sheet's length.
    VX_STEP(0x89CB9) { moveWImm(kGraphicsSheetFile, D(0)); }
    VX_STEP(0x89CBB) { moveaL(var(kShopArtBuffer), A(0)); }
    VX_STEP(0x89CBD) { addaLImm(kArtOffset, A(0)); }
    VX_STEP(0x89CBF) { moveLImm(kGraphicsSheetSize, D(1)); }
    VX_STEP(0x89CC1) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x89CC3) { moveL(D(1).getLong(), var(kShopSheetLength)); }
    // The picture goes to the start of the art buffer, from where the frame loop copies it as the
    // background.
    VX_STEP(0x89CC5) { moveWImm(kTallyScreenFile, D(0)); }
    VX_STEP(0x89CC7) { moveaL(var(kShopArtBuffer), A(0)); }
    VX_STEP(0x89CC9) { moveLImm(kPictureFileSize, D(1)); }
    VX_STEP(0x89CCB) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x89CCD) { moveWImm(0xFFC1, var(kMusicFade)); }
    VX_STEP(0x89CCF) { clrB(var(kFadeRate)); }
    // Bit 0 was already set at the top of the routine, so this fade starts only if something has
    // cleared it since.
    VX_STEP(0x89CD1) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x89CD3) { if (branchTaken(kNE)) VX_JUMP(0x89CD7); }
    VX_STEP(0x89CD5) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x89CD7) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x89CD9) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x89CD7); }
    VX_STEP(0x89CDB) { clrB(var(kFadeRate)); }
    VX_STEP(0x89CDD) { clrW(var(kCameraX)); }
    VX_STEP(0x89CDF) { clrW(var(kCameraY)); }
    VX_STEP(0x89CE1) { VX_CALL(entry::kSetDeepPictureDisplay); }
    // Both screens are cleared before the first flip, so neither brings up an old picture.
    VX_STEP(0x89CE3) { moveaL(var(kDeepPictureScreen), A(0)); }
    VX_STEP(0x89CE5) { VX_CALL(entry::kBlitClearDeepPicture); }
    VX_STEP(0x89CE7) { moveaL(var(kDeepPictureWorkScreen), A(0)); }
    VX_STEP(0x89CE9) { VX_CALL(entry::kBlitClearDeepPicture); }
    // The end of the sheet is its load address plus the length kept after loading; this sum must
    // follow any change to where the sheet is loaded.
    VX_STEP(0x89CEB) { moveLEa(var(kShopArtBuffer), D(0)); }
    VX_STEP(0x89CED) { addLImm(kArtOffset, D(0)); }
    VX_STEP(0x89CEF) { addLEa(var(kShopSheetLength), D(0)); }
    VX_STEP(0x89CF1) { moveL(D(0).getLong(), var(kShopSheetEnd)); }
    // The scratch area is split into the bar mask table and, right behind it, the working space
    // that is cleared below. The table's kLastBarMask + 2 entries of 8 bytes must fit in
    // kBarMaskTableBytes, or the clearing would wipe its end.
    VX_STEP(0x89CF3) { lea(var(kScratchArea), A(0)); }
    VX_STEP(0x89CF5) { moveL(A(0).getLong(), var(kBarMaskTableBase)); }
    VX_STEP(0x89CF7) { lea(eaDisp16(A(0), kBarMaskTableBytes), A(1)); }
    VX_STEP(0x89CF9) { moveL(A(1).getLong(), var(kShopScratchBase)); }
    // The first mask is empty. Each later one is 64 bits wide and has one more leading bit set
    // than the one before.
    VX_STEP(0x89CFB) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x89CFD) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x89CFF) { moveLImm(0x80000000u, D(0)); }
    VX_STEP(0x89D01) { moveq(0, D(1)); }
    VX_STEP(0x89D03) { moveq(kLastBarMask, D(2)); }
    VX_STEP(0x89D05) { moveL(D(0).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x89D07) { moveL(D(1).getLong(), eaPostIncL(A(0))); }
    // asr repeats the top bit and pushes the lowest one into X, from where roxr takes it into the
    // second long. Mask 2 is C0000000 00000000, mask 33 is FFFFFFFF 80000000. Nothing that changes
    // X may come between the two shifts.
    VX_STEP(0x89D09) { asrL(1, D(0)); }
    VX_STEP(0x89D0B) { roxrL(1, D(1)); }
    VX_STEP(0x89D0D) { if (dbcc(kF, D(2))) VX_JUMP(0x89D05); }
    // This also clears the counters' flag bytes, on which the frame loop relies to set up the
    // digits in its first pass.
    VX_STEP(0x89D0F) { moveaL(var(kShopScratchBase), A(0)); }
    VX_STEP(0x89D11) { moveWImm(kScratchClearBytes / 4 - 1, D(0)); }
    VX_STEP(0x89D13) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x89D15) { if (dbcc(kF, D(0))) VX_JUMP(0x89D13); }
    VX_STEP(0x89D17) { moveq(3, D(0)); }
    VX_STEP(0x89D19) { VX_CALL(entry::kPlayMusicTrack); }
    VX_STEP(0x89D1B) { VX_CALL(entry::kFlipDeepPictureScreens); }
    VX_STEP(0x89D1D) { clrB(var(kFadeRate)); }
    VX_STEP(0x89D1F) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    // Clearing the bit here is what lets the fade-out after the tally start.
    VX_STEP(0x89D21) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x89D23) { moveq(kTallyPalette, D(0)); }
    VX_STEP(0x89D25) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x89D27) { moveWImm(5, eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x89D29) { moveq(20, D(0)); }
    VX_STEP(0x89D2B) { VX_CALL(entry::kWaitFrames); }
    // Head of the tally's frame loop, which comes back here until bit 7 of kMenuInput is set.
    VX_STEP(0x89D2D) { moveaL(var(kShopArtBuffer), A(0)); }
    VX_STEP(0x89D2F) { moveaL(var(kDeepPictureWorkScreen), A(1)); }
    VX_STEP(0x89D31) { VX_CALL(entry::kBlitCopyPictureToDeepScreen); }
    VX_STEP(0x89D33) { lea(eaAbsLong(kTallyItemList), A(3)); }
    VX_STEP(0x89D35) { VX_CALL(entry::kDrawItemList); }
    // Flipped once a frame after the list is drawn, so the entry alternates between two phases.
    VX_STEP(0x89D37) { bchgB(0, eaAbsLong(kTallyEntry0Phase)); }
    // A table entry has 8 bytes: the counter's A5 offset, its digit count, and two words handed to
    // rollDigits in D0 and D1, the second with a flag in bit 0. The scratch space holds one flag
    // byte per counter, and behind those the digit words.
    VX_STEP(0x89D39) { lea(eaAbsLong(kTallyCounterTable), A(2)); }
    VX_STEP(0x89D3B) { moveaL(var(kShopScratchBase), A(6)); }
    VX_STEP(0x89D3D) { lea(eaDisp16(A(6), kCounterFlagsBytes), A(1)); }
    VX_STEP(0x89D3F) { moveq(kMaxTallyCounters - 1, D(5)); }
    VX_STEP(0x89D41) { moveWEa(eaIndirect(A(2)), D(1)); }
    VX_STEP(0x89D43) { if (branchTaken(kEQ)) VX_JUMP(0x89DB9); }
    // Bit 1 marks a counter whose digits are already set up. The value is therefore formatted
    // once, on the first frame, and later frames only roll towards it.
    VX_STEP(0x89D45) { btstB(1, eaIndirect(A(6))); }
    VX_STEP(0x89D47) { if (branchTaken(kNE)) VX_JUMP(0x89D81); }
    VX_STEP(0x89D49) { bsetB(1, eaIndirect(A(6))); }
    VX_STEP(0x89D4B) { moveq(0, D(0)); }
    VX_STEP(0x89D4D) { moveWEa(eaIndexWord(A(5), 0, D(1).getWord()), D(0)); }
    VX_STEP(0x89D4F) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x89D51) { lea(var(kDigitTextBuffer), A(0)); }
    // The count is brought into 1 to 4 by (n - 1) & 3, plus 1: 4 stays 4, 0 becomes 4 and 5
    // becomes 1. The same steps are repeated wherever the count is needed, since D4 is not kept
    // across the calls; they must agree, because the count also sizes the counter's digit words.
    VX_STEP(0x89D53) { moveWEa(eaDisp16(A(2), 2), D(4)); }
    VX_STEP(0x89D55) { subqW(1, D(4)); }
    VX_STEP(0x89D57) { andWImm(kMaxCounterDigits - 1, D(4)); }
    VX_STEP(0x89D59) { addqW(1, D(4)); }
    // The table holds one routine address of 4 bytes per digit count, indexed by the count itself,
    // so this code uses entries 1 to 4.
    VX_STEP(0x89D5B) { lslW(2, D(4)); }
    VX_STEP(0x89D5D) { lea(eaAbsLong(kDigitFormatterTable), A(3)); }
    VX_STEP(0x89D5F) { moveaL(eaIndexWord(A(3), 0, D(4).getWord()), A(3)); }
    VX_STEP(0x89D61) { movemLPredec(counterKeeps(), sp()); }
    VX_STEP(0x89D63) { jsrEa(eaIndirect(A(3))); }
    VX_STEP(0x89D65) { movemLPostinc(sp(), counterKeeps()); }
    VX_STEP(0x89D67) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x89D69) { moveaL(A(1), A(3)); }
    VX_STEP(0x89D6B) { moveWEa(eaDisp16(A(2), 2), D(4)); }
    VX_STEP(0x89D6D) { subqW(1, D(4)); }
    VX_STEP(0x89D6F) { andWImm(kMaxCounterDigits - 1, D(4)); }
    VX_STEP(0x89D71) { addqW(1, D(4)); }
    VX_STEP(0x89D73) { subqW(1, D(4)); }
    VX_STEP(0x89D75) { moveq(0, D(0)); }
    VX_STEP(0x89D77) { moveBEa(eaPostIncB(A(0)), D(0)); }
    // Each text digit becomes its value times 16, stored as a word: the character 7 gives 112. The
    // count is taken down by one for dbcc.
    VX_STEP(0x89D79) { subBImm(0x30, D(0)); }
    VX_STEP(0x89D7B) { lslW(4, D(0)); }
    VX_STEP(0x89D7D) { moveW(D(0).getWord(), eaPostIncW(A(3))); }
    VX_STEP(0x89D7F) { if (dbcc(kF, D(4))) VX_JUMP(0x89D75); }
    VX_STEP(0x89D81) { moveLImm(kDigitStripFirst, var(kDigitStripOffset)); }
    // Byte 7 is the low byte of the entry's last word, and its bit 0 picks the digit strip. The
    // same bit is masked off below before the word goes into D1.
    VX_STEP(0x89D83) { btstB(0, eaDisp16(A(2), 7)); }
    VX_STEP(0x89D85) { if (branchTaken(kEQ)) VX_JUMP(0x89D89); }
    VX_STEP(0x89D87) { moveLImm(kDigitStripSecond, var(kDigitStripOffset)); }
    VX_STEP(0x89D89) { moveWEa(eaDisp16(A(2), 4), D(0)); }
    VX_STEP(0x89D8B) { moveWEa(eaDisp16(A(2), 6), D(1)); }
    VX_STEP(0x89D8D) { andWImm(0xFFFE, D(1)); }
    VX_STEP(0x89D8F) { moveWEa(eaDisp16(A(2), 2), D(4)); }
    VX_STEP(0x89D91) { subqW(1, D(4)); }
    VX_STEP(0x89D93) { andWImm(kMaxCounterDigits - 1, D(4)); }
    VX_STEP(0x89D95) { addqW(1, D(4)); }
    // rollDigits gets the digit count less one in D7 and twice the count in D3, the byte length of
    // the counter's target words, with A0 at the first of them.
    VX_STEP(0x89D97) { moveW(D(4).getWord(), D(7)); }
    VX_STEP(0x89D99) { subqW(1, D(7)); }
    VX_STEP(0x89D9B) { moveW(D(4).getWord(), D(3)); }
    VX_STEP(0x89D9D) { addW(D(3).getWord(), D(3)); }
    VX_STEP(0x89D9F) { moveaL(A(1), A(0)); }
    VX_STEP(0x89DA1) { movemLPredec(counterKeeps(), sp()); }
    VX_STEP(0x89DA3) { VX_CALL(entry::kRollDigits); }
    VX_STEP(0x89DA5) { movemLPostinc(sp(), counterKeeps()); }
    VX_STEP(0x89DA7) { moveWEa(eaDisp16(A(2), 2), D(4)); }
    VX_STEP(0x89DA9) { subqW(1, D(4)); }
    VX_STEP(0x89DAB) { andWImm(kMaxCounterDigits - 1, D(4)); }
    VX_STEP(0x89DAD) { addqW(1, D(4)); }
    // Each counter owns 4 bytes per digit, twice what the target words fill, so the next counter
    // starts that much further on: a 3-digit one takes 12 bytes.
    VX_STEP(0x89DAF) { lslW(2, D(4)); }
    VX_STEP(0x89DB1) { addaWEa(D(4), A(1)); }
    VX_STEP(0x89DB3) { addqL(1, A(6)); }
    VX_STEP(0x89DB5) { addqL(8, A(2)); }
    VX_STEP(0x89DB7) { if (dbcc(kF, D(5))) VX_JUMP(0x89D41); }
    VX_STEP(0x89DB9) { lea(var(kTallyBars), A(0)); }
    VX_STEP(0x89DBB) { moveq(kTallyBarPairs - 1, D(0)); }
    // The shown value grows by 10 a frame and stops at its target: for 35 it runs 10, 20, 30, 35.
    // The compare is unsigned, and a shown value above the target drops to it at once.
    VX_STEP(0x89DBD) { moveWEa(eaDisp16(A(0), 2), D(1)); }
    VX_STEP(0x89DBF) { addWImm(10, D(1)); }
    VX_STEP(0x89DC1) { cmpWEa(eaIndirect(A(0)), D(1)); }
    VX_STEP(0x89DC3) { if (branchTaken(kCS)) VX_JUMP(0x89DC7); }
    VX_STEP(0x89DC5) { moveWEa(eaIndirect(A(0)), D(1)); }
    VX_STEP(0x89DC7) { moveW(D(1).getWord(), eaDisp16(A(0), 2)); }
    VX_STEP(0x89DC9) { addqL(4, A(0)); }
    VX_STEP(0x89DCB) { if (dbcc(kF, D(0))) VX_JUMP(0x89DBD); }
    VX_STEP(0x89DCD) { moveBImm(7, var(kDigitTextBuffer)); }
    VX_STEP(0x89DCF) { clrW(var(kMenuChosenItem)); }
    VX_STEP(0x89DD1) { lea(eaAbsLong(kTallyStatBarList), A(3)); }
    VX_STEP(0x89DD3) { moveq(7, D(6)); }
    // A6 has served as the flag pointer until here and is now set, like A4, to the variable base
    // for the call below.
    VX_STEP(0x89DD5) { moveaL(A(5), A(4)); }
    VX_STEP(0x89DD7) { moveaL(A(5), A(6)); }
    VX_STEP(0x89DD9) { VX_CALL(entry::kDrawStatBarList); }
    VX_STEP(0x89DDB) { VX_CALL(entry::kDrawPartnerShopListA); }
    VX_STEP(0x89DDD) { VX_CALL(entry::kFlipDeepPictureScreens); }
    VX_STEP(0x89DDF) { VX_CALL(entry::kWaitFrame); }
    // Bit 7 of kMenuInput ends the tally, even with bars and digits still moving. Nothing is lost
    // by leaving early, since the money was paid before the first frame.
    VX_STEP(0x89DE1) { tstB(var(kMenuInput)); }
    VX_STEP(0x89DE3) { if (branchTaken(kPL)) VX_JUMP(0x89D2D); }
    VX_STEP(0x89DE5) { clrB(var(kFadeRate)); }
    VX_STEP(0x89DE7) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x89DE9) { if (branchTaken(kNE)) VX_JUMP(0x89DED); }
    VX_STEP(0x89DEB) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x89DED) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x89DEF) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x89DED); }
    VX_STEP(0x89DF1) { clrB(var(kFadeRate)); }
    // Cleared now that the profiles hold the money, so it is not paid out a second time at the
    // next tally.
    VX_STEP(0x89DF3) { clrL(var(kPartyFunds)); }
    VX_STEP(0x89DF5) { VX_CALL(entry::kRunOnePlayerShop); }
    // The shop screen is passed over when the next level's index is odd. The + 1 addresses the low
    // byte of the word.
    VX_STEP(0x89DF7) { btstB(0, var(kLevelIndex + 1)); }
    VX_STEP(0x89DF9) { if (branchTaken(kNE)) VX_JUMP(0x89E05); }
    // The OR of both balances is zero only when neither player has money, and then the shop screen
    // is skipped too. After the shop the routine returns without restoring the game display
    // itself; the other path below does so.
    VX_STEP(0x89DFB) { moveLEa(var(kPlayer1Profile + kProfileMoney), D(0)); }
    VX_STEP(0x89DFD) { orLEa(var(kPlayer2Profile + kProfileMoney), D(0)); }
    VX_STEP(0x89DFF) { if (branchTaken(kEQ)) VX_JUMP(0x89E05); }
    VX_STEP(0x89E01) { VX_CALL(entry::kRunShopScreen); }
    VX_STEP(0x89E03) { VX_RETURN; }
    VX_STEP(0x89E05) { clrB(var(kFadeRate)); }
    VX_STEP(0x89E07) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x89E09) { if (branchTaken(kNE)) VX_JUMP(0x89E0D); }
    VX_STEP(0x89E0B) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x89E0D) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x89E0F) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x89E0D); }
    VX_STEP(0x89E11) { clrB(var(kFadeRate)); }
    VX_STEP(0x89E13) { VX_CALL(entry::kSetGameDisplay); }
    VX_STEP(0x89E15) { VX_RETURN; }

    VX_END;
}

// A1 = a list of {value, total} pairs of A5 offsets, a 0 word, then the A5 offset of the mean.
// Each pair with a non-zero total gives its percentage, rounded to the nearest with an exact half
// down; the mean of those is rounded the same way. A1 ends after the list, D0 = the mean (its
// high word the mean's remainder). A list longer than blitScratch holds ends at its last pair.
void averagePercentages(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The percentages are gathered in the scratch first, with D7 counting them, because the mean
    // can be taken only over the pairs that gave one.
    VX_STEP(0x8A00E) { lea(eaAbsLong(kBlitScratch), A(0)); }
    VX_STEP(0x8A011) { moveq(0, D(7)); }
    VX_STEP(0x8A013) { moveWEa(eaPostIncW(A(1)), D(6)); }
    VX_STEP(0x8A015) { if (branchTaken(kEQ)) VX_JUMP(0x8A04D); }
    VX_STEP(0x8A017) { moveq(0, D(1)); }
    VX_STEP(0x8A019) { moveWEa(eaIndexWord(A(5), 0, D(6).getWord()), D(1)); }
    VX_STEP(0x8A01B) { moveWEa(eaPostIncW(A(1)), D(6)); }
    VX_STEP(0x8A01D) { moveq(0, D(2)); }
    // A pair with a zero total is passed over before the division and is not counted, so it does
    // not pull the mean down.
    VX_STEP(0x8A01F) { moveWEa(eaIndexWord(A(5), 0, D(6).getWord()), D(2)); }
    VX_STEP(0x8A021) { if (branchTaken(kEQ)) VX_JUMP(0x8A013); }
    VX_STEP(0x8A023) { muluW(100, D(1)); }
    VX_STEP(0x8A025) { divuW(D(2).getWord(), D(1)); }
    VX_STEP(0x8A027) { moveL(D(1).getLong(), D(6)); }
    VX_STEP(0x8A029) { swap(D(6)); }
    // The remainder is compared with half the total, rounded down: 2 of 3 is 66 remainder 2, above
    // 1, so 67; 1 of 3 is 33 remainder 1, so 33; 1 of 8 is 12 remainder 4, an exact half, so 12.
    VX_STEP(0x8A02B) { lsrW(1, D(2)); }
    VX_STEP(0x8A02D) { cmpW(D(2).getWord(), D(6)); }
    VX_STEP(0x8A02F) { if (branchTaken(kLS)) VX_JUMP(0x8A033); }
    VX_STEP(0x8A031) { addqW(1, D(1)); }
    VX_STEP(0x8A033) { moveW(D(1).getWord(), eaPostIncW(A(0))); }
    VX_STEP(0x8A035) { addqW(1, D(7)); }
    VX_STEP(0x8A037) { cmpWImm(kMaxPercentPairs, D(7)); }
    VX_STEP(0x8A039) { if (branchTaken(kCS)) VX_JUMP(0x8A013); }
    // The scratch is full: the rest of the list up to its 0 word is passed over unread.
    VX_STEP(0x8A03B) { tstW(eaPostIncW(A(1))); }
    VX_STEP(0x8A03D) { if (branchTaken(kEQ)) VX_JUMP(0x8A04D); }
    // Steps over the pair's second word, so that only the first word of a pair is tested for the
    // end and A1 stops on the mean's offset.
    VX_STEP(0x8A03F) { addqL(2, A(1)); }
    VX_STEP(0x8A041) { VX_JUMP(0x8A03B); }
    VX_STEP(0x8A04D) { moveq(0, D(0)); }
    // Without any percentage the division is skipped and a mean of 0 is stored.
    VX_STEP(0x8A04F) { tstW(D(7)); }
    VX_STEP(0x8A051) { if (branchTaken(kEQ)) VX_JUMP(0x8A07D); }
    VX_STEP(0x8A053) { lea(eaAbsLong(kBlitScratch), A(0)); }
    VX_STEP(0x8A055) { moveW(D(7).getWord(), D(6)); }
    VX_STEP(0x8A057) { subqW(1, D(6)); }
    VX_STEP(0x8A059) { moveq(0, D(1)); }
    VX_STEP(0x8A05B) { moveWEa(eaPostIncW(A(0)), D(1)); }
    VX_STEP(0x8A05D) { addL(D(1).getLong(), D(0)); }
    VX_STEP(0x8A05F) { if (dbcc(kF, D(6))) VX_JUMP(0x8A059); }
    // The sum is divided by the number of percentages: 67, 50 and 50 give 167 / 3 = 55 remainder
    // 2, which is above half the count, 1, so the mean becomes 56.
    VX_STEP(0x8A061) { divuW(D(7).getWord(), D(0)); }
    VX_STEP(0x8A063) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(0x8A065) { swap(D(1)); }
    VX_STEP(0x8A067) { moveW(D(7).getWord(), D(2)); }
    VX_STEP(0x8A069) { lsrW(1, D(2)); }
    VX_STEP(0x8A06B) { cmpW(D(2).getWord(), D(1)); }
    VX_STEP(0x8A06D) { if (branchTaken(kLS)) VX_JUMP(0x8A07D); }
    VX_STEP(0x8A06F) { addqW(1, D(0)); }
    // Both ways here leave A1 just behind the 0 word. Reading the offset moves it on to whatever
    // follows the list, and runLevelEnd depends on that to walk its bar lists.
    VX_STEP(0x8A07D) { moveWEa(eaPostIncW(A(1)), D(6)); }
    VX_STEP(0x8A07F) { moveW(D(0).getWord(), eaIndexWord(A(5), 0, D(6).getWord())); }
    VX_STEP(0x8A081) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
