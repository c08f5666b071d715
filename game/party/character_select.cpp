// The character selection of a new game: each player hires one of the six characters, paid from
// the starting funds, and the game starts from the start item once both have chosen.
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

// Stats and bars follow the character under the cursor; on leaving, both players get their
// chosen characters and their money (a computer partner's game splits the shared rest, the odd
// unit to player 1). The start item chosen before the second choice would be hired as character
// 7, which has no data: such a choice is dropped. At most four special slots are marked open.
void runCharacterSelect(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A088) { VX_CALL(entry::kInitHireScreen); }
    VX_STEP(0x8A08D) { moveWImm(kCharacterSelectFile, D(0)); }
    VX_STEP(0x8A08F) { VX_CALL(entry::kLoadShopScreen); }
    // These three words stay on the stack for as long as the screen runs and are popped in reverse
    // order from step 0x8A199. Anything pushed inside the frame loop must be popped again before
    // that step, or the control modes get restored from the wrong words.
    VX_STEP(0x8A091) { moveWEa(var(kPlayer2Profile + kProfileControlMode), pushW()); }
    VX_STEP(0x8A093) { moveWEa(var(kPlayer1Profile + kProfileControlMode), pushW()); }
    VX_STEP(0x8A095) { moveWEa(var(kPlayer1Entity + kEntityControlMode), pushW()); }
    VX_STEP(0x8A097) { clrW(var(kMenuControlMode)); }
    // Head of the frame loop. Escape leaves for the title in any game mode.
    VX_STEP(0x8A099) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8A09B) { if (branchTaken(kNE)) VX_JUMP(0x8A09F); }
    VX_STEP(0x8A09D) { VX_JUMP(entry::kQuitToTitle); }
    // In game mode 2 a set bit 7 of kMenuInput, tested as the sign of the byte, also leaves for
    // the title. Other modes skip this test.
    VX_STEP(0x8A09F) { cmpWImm(2, var(kGameMode)); }
    VX_STEP(0x8A0A1) { if (branchTaken(kNE)) VX_JUMP(0x8A0A9); }
    VX_STEP(0x8A0A3) { tstB(var(kMenuInput)); }
    VX_STEP(0x8A0A5) { if (branchTaken(kPL)) VX_JUMP(0x8A0A9); }
    VX_STEP(0x8A0A7) { VX_JUMP(entry::kQuitToTitle); }
    // The background is copied afresh into the work screen on each pass, so the drawing below
    // starts without the previous frame's stats and bars.
    VX_STEP(0x8A0A9) { moveaL(var(kShopArtBuffer), A(0)); }
    VX_STEP(0x8A0AB) { moveaL(var(kDeepPictureWorkScreen), A(1)); }
    VX_STEP(0x8A0AD) { VX_CALL(entry::kBlitCopyPictureToDeepScreen); }
    VX_STEP(0x8A0AF) { VX_CALL(entry::kReadShopInput); }
    // The move sets the flags, so a zero word means no sample is waiting. The word is cleared
    // after the call so that one request plays once.
    VX_STEP(0x8A0B1) { moveWEa(var(kQueuedSample), D(1)); }
    VX_STEP(0x8A0B3) { if (branchTaken(kEQ)) VX_JUMP(0x8A0BB); }
    VX_STEP(0x8A0B5) { moveq(3, D(0)); }
    VX_STEP(0x8A0B7) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x8A0B9) { clrW(var(kQueuedSample)); }
    // The chosen item counts from one while the cursor counts from zero, hence the + 1. This test
    // has to run before kHireSelectedCharacter, which would otherwise see the early start choice.
    VX_STEP(0x8A0BB) { cmpWImm(kStartItem + 1, var(kMenuChosenItem)); }
    VX_STEP(0x8A0BD) { if (branchTaken(kNE)) VX_JUMP(0x8A0C5); }
    VX_STEP(0x8A0BF) { tstW(var(kHireChoiceP2)); }
    VX_STEP(0x8A0C1) { if (branchTaken(kNE)) VX_JUMP(0x8A0C5); }
    VX_STEP(0x8A0C3) { clrW(var(kMenuChosenItem)); }
    VX_STEP(0x8A0C5) { VX_CALL(entry::kHireSelectedCharacter); }
    VX_STEP(0x8A0C7) { moveq(kStartItem, D(1)); }
    VX_STEP(0x8A0C9) { VX_CALL(entry::kHighlightShopItem); }
    // On the start item the portrait, character and special words are left as they were, so they
    // still describe the last character the cursor stood on.
    VX_STEP(0x8A0CB) { moveWEa(var(kMenuCursor), D(0)); }
    VX_STEP(0x8A0CD) { cmpWImm(kStartItem, D(0)); }
    VX_STEP(0x8A0CF) { if (branchTaken(kEQ)) VX_JUMP(0x8A0EB); }
    VX_STEP(0x8A0D1) { moveW(D(0).getWord(), eaAbsLong(kHireCursorWord)); }
    // From here D0 is the character number, one above the cursor: cursor 2 gives character 3. Both
    // kPlayerCharacter words hold it only as a preview; the exit path replaces them with the hired
    // choices.
    VX_STEP(0x8A0D3) { addqW(1, D(0)); }
    VX_STEP(0x8A0D5) { moveW(D(0).getWord(), eaAbsLong(kHirePortraitWord1)); }
    VX_STEP(0x8A0D7) { moveW(D(0).getWord(), eaAbsLong(kHirePortraitWord2)); }
    VX_STEP(0x8A0D9) { moveW(D(0).getWord(), var(kPlayerCharacter)); }
    VX_STEP(0x8A0DB) { moveW(D(0).getWord(), var(kPlayerCharacter + 2)); }
    VX_STEP(0x8A0DD) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x8A0DF) { lea(eaDisp16(A(0), kSpecialsByCharacter), A(0)); }
    // Four bytes per character, indexed by the one-based number: character 3 reads the byte at
    // offset 12 of the table. D1 is cleared first because the byte move leaves its upper bits
    // untouched.
    VX_STEP(0x8A0E1) { lslW(2, D(0)); }
    VX_STEP(0x8A0E3) { moveq(0, D(1)); }
    VX_STEP(0x8A0E5) { moveBEa(eaIndexWord(A(0), 0, D(0).getWord()), D(1)); }
    VX_STEP(0x8A0E7) { moveW(D(1).getWord(), eaAbsLong(kHireSpecialWord1)); }
    VX_STEP(0x8A0E9) { moveW(D(1).getWord(), eaAbsLong(kHireSpecialWord2)); }
    VX_STEP(0x8A0EB) { VX_CALL(entry::kResetCharacterStats); }
    VX_STEP(0x8A0ED) { VX_CALL(entry::kInitCharacterStats); }
    VX_STEP(0x8A0EF) { VX_CALL(entry::kSelectShopPlayer1); }
    VX_STEP(0x8A0F1) { VX_CALL(entry::kRollPartyFundsDigits); }
    VX_STEP(0x8A0F3) { VX_CALL(entry::kRollHirePriceDigits); }
    VX_STEP(0x8A0F5) { VX_CALL(entry::kDrawShopStatBars); }
    VX_STEP(0x8A0F7) { cmpWImm(kStartItem, var(kMenuCursor)); }
    VX_STEP(0x8A0F9) { if (branchTaken(kNE)) VX_JUMP(0x8A0FF); }
    VX_STEP(0x8A0FB) { VX_CALL(entry::kDrawShopItemTitle); }
    VX_STEP(0x8A0FD) { VX_JUMP(0x8A111); }
    // Off the start item, the cursor is swapped for kPromptItem while the title is drawn. Both the
    // drawn and the skipped path must reach the pop at 0x8A10F, which restores the cursor and
    // balances the stack.
    VX_STEP(0x8A0FF) { moveWEa(var(kMenuCursor), pushW()); }
    VX_STEP(0x8A101) { moveWImm(kPromptItem, var(kMenuCursor)); }
    // With the timer at zero the prompt is drawn each frame. Otherwise the timer counts up and the
    // prompt shows only while bit 1 is set, two frames on and two off: drawn at 2 and 3, skipped
    // at 4 and 5. The byte wrapping from 255 to 0 ends the blinking.
    VX_STEP(0x8A103) { tstB(var(kMenuMessageTimer)); }
    VX_STEP(0x8A105) { if (branchTaken(kEQ)) VX_JUMP(0x8A10D); }
    VX_STEP(0x8A107) { addqB(1, var(kMenuMessageTimer)); }
    VX_STEP(0x8A109) { btstB(1, var(kMenuMessageTimer)); }
    VX_STEP(0x8A10B) { if (branchTaken(kEQ)) VX_JUMP(0x8A10F); }
    VX_STEP(0x8A10D) { VX_CALL(entry::kDrawShopItemTitle); }
    VX_STEP(0x8A10F) { moveWEa(popW(), var(kMenuCursor)); }
    // The four slot words lie 12 bytes apart. They are first set to 1, and the loop at 0x8A129
    // then clears as many as are on offer, counted from the first.
    VX_STEP(0x8A111) { lea(eaAbsLong(kHireSlotWords), A(0)); }
    VX_STEP(0x8A113) { moveq(3, D(0)); }
    VX_STEP(0x8A115) { moveWImm(1, eaIndirect(A(0))); }
    VX_STEP(0x8A117) { lea(eaDisp16(A(0), 12), A(0)); }
    VX_STEP(0x8A119) { if (dbcc(kF, D(0))) VX_JUMP(0x8A115); }
    // A4 must point at a profile here; no step of this routine loads it, so the calls above have
    // to leave it set. A count of zero skips the clearing loop, since 0 - 1 would make dbcc run
    // 65536 passes.
    VX_STEP(0x8A11B) { moveWEa(eaDisp16(A(4), kProfileSpecialsOnOfferTop), D(0)); }
    VX_STEP(0x8A11D) { if (branchTaken(kEQ)) VX_JUMP(0x8A12F); }
    VX_STEP(0x8A11F) { cmpWImm(4, D(0)); }
    VX_STEP(0x8A121) { if (branchTaken(kLS)) VX_JUMP(0x8A125); }
    VX_STEP(0x8A123) { moveq(4, D(0)); }
    VX_STEP(0x8A125) { subqW(1, D(0)); }
    VX_STEP(0x8A127) { lea(eaAbsLong(kHireSlotWords), A(0)); }
    VX_STEP(0x8A129) { clrW(eaIndirect(A(0))); }
    VX_STEP(0x8A12B) { lea(eaDisp16(A(0), 12), A(0)); }
    VX_STEP(0x8A12D) { if (dbcc(kF, D(0))) VX_JUMP(0x8A129); }
    VX_STEP(0x8A12F) { VX_CALL(entry::kDrawWeaponPowerCapBar); }
    VX_STEP(0x8A131) { addqB(1, var(kHireFrameCounter)); }
    // The start word is 1 only on odd frame counts with the cursor on the start item, so it
    // alternates from frame to frame there and stays 0 elsewhere.
    VX_STEP(0x8A133) { clrW(eaAbsLong(kHireStartWord)); }
    VX_STEP(0x8A135) { cmpWImm(kStartItem, var(kMenuCursor)); }
    VX_STEP(0x8A137) { if (branchTaken(kNE)) VX_JUMP(0x8A13F); }
    VX_STEP(0x8A139) { btstB(0, var(kHireFrameCounter)); }
    VX_STEP(0x8A13B) { if (branchTaken(kEQ)) VX_JUMP(0x8A13F); }
    VX_STEP(0x8A13D) { moveWImm(1, eaAbsLong(kHireStartWord)); }
    // A character word of 0 becomes 2 and any other goes up by one, so an untouched word runs 0,
    // 2, 3, 4. The hired characters' words are cleared right after, which is why this loop must
    // come first.
    VX_STEP(0x8A13F) { lea(eaAbsLong(kHireCharacterWords), A(0)); }
    VX_STEP(0x8A141) { moveq(5, D(0)); }
    VX_STEP(0x8A143) { tstW(eaIndirect(A(0))); }
    VX_STEP(0x8A145) { if (branchTaken(kNE)) VX_JUMP(0x8A14B); }
    VX_STEP(0x8A147) { moveWImm(2, eaIndirect(A(0))); }
    VX_STEP(0x8A149) { VX_JUMP(0x8A14D); }
    VX_STEP(0x8A14B) { addqW(1, eaIndirect(A(0))); }
    VX_STEP(0x8A14D) { lea(eaDisp16(A(0), 12), A(0)); }
    VX_STEP(0x8A14F) { if (dbcc(kF, D(0))) VX_JUMP(0x8A143); }
    // Choices count from one, with 0 for none. Choice 3 clears the word at (3 - 1) * 12 = 24
    // bytes. Player 2's choice is looked at only when player 1 has one, and it reuses the table
    // address in A0.
    VX_STEP(0x8A151) { moveWEa(var(kHireChoiceP1), D(0)); }
    VX_STEP(0x8A153) { if (branchTaken(kEQ)) VX_JUMP(0x8A167); }
    VX_STEP(0x8A155) { subqW(1, D(0)); }
    VX_STEP(0x8A157) { muluW(12, D(0)); }
    VX_STEP(0x8A159) { lea(eaAbsLong(kHireCharacterWords), A(0)); }
    VX_STEP(0x8A15B) { clrW(eaIndexWord(A(0), 0, D(0).getWord())); }
    VX_STEP(0x8A15D) { moveWEa(var(kHireChoiceP2), D(0)); }
    VX_STEP(0x8A15F) { if (branchTaken(kEQ)) VX_JUMP(0x8A167); }
    VX_STEP(0x8A161) { subqW(1, D(0)); }
    VX_STEP(0x8A163) { muluW(12, D(0)); }
    VX_STEP(0x8A165) { clrW(eaIndexWord(A(0), 0, D(0).getWord())); }
    VX_STEP(0x8A167) { lea(eaAbsLong(kHireScreenList), A(3)); }
    VX_STEP(0x8A169) { VX_CALL(entry::kDrawItemList); }
    VX_STEP(0x8A16B) { VX_CALL(entry::kDrawHumanShopList); }
    VX_STEP(0x8A16D) { VX_CALL(entry::kFlipDeepPictureScreens); }
    VX_STEP(0x8A16F) { VX_CALL(entry::kWaitFrame); }
    // With no input held, an exit request ends the screen at once. With input held, the steps from
    // 0x8A17B wait for its release first, so an exit request is not acted on while the button is
    // still down.
    VX_STEP(0x8A171) { tstB(var(kMenuInputHeld)); }
    VX_STEP(0x8A173) { if (branchTaken(kNE)) VX_JUMP(0x8A17B); }
    VX_STEP(0x8A175) { tstB(var(kMenuExitRequest)); }
    VX_STEP(0x8A177) { if (branchTaken(kNE)) VX_JUMP(0x8A199); }
    VX_STEP(0x8A179) { VX_JUMP(0x8A099); }
    VX_STEP(0x8A17B) { cmpWImm(kStartItem, var(kMenuCursor)); }
    VX_STEP(0x8A17D) { if (branchTaken(kNE)) VX_JUMP(0x8A183); }
    VX_STEP(0x8A17F) { moveBEa(var(kMenuInput), D(0)); }
    VX_STEP(0x8A181) { VX_JUMP(0x8A18B); }
    // Off the start item the release is read from a joystick port: port 1 when bit 0 of
    // kMenuControlMode is clear, port 0 when it is set. The + 1 addresses the low byte of the
    // big-endian word.
    VX_STEP(0x8A183) { moveBEa(var(kJoystickPort1), D(0)); }
    VX_STEP(0x8A185) { btstB(0, var(kMenuControlMode + 1)); }
    VX_STEP(0x8A187) { if (branchTaken(kEQ)) VX_JUMP(0x8A18B); }
    VX_STEP(0x8A189) { moveBEa(var(kJoystickPort0), D(0)); }
    VX_STEP(0x8A18B) { tstB(D(0)); }
    VX_STEP(0x8A18D) { if (branchTaken(kNE)) VX_JUMP(0x8A099); }
    VX_STEP(0x8A18F) { tstB(var(kMenuExitRequest)); }
    VX_STEP(0x8A191) { if (branchTaken(kNE)) VX_JUMP(0x8A199); }
    VX_STEP(0x8A193) { clrB(var(kMenuInputHeld)); }
    VX_STEP(0x8A195) { moveWImm(2, var(kMenuCursorStyle)); }
    VX_STEP(0x8A197) { VX_JUMP(0x8A099); }
    // Reverse order of the pushes at 0x8A091 to 0x8A095.
    VX_STEP(0x8A199) { moveWEa(popW(), var(kPlayer1Entity + kEntityControlMode)); }
    VX_STEP(0x8A19B) { moveWEa(popW(), var(kPlayer1Profile + kProfileControlMode)); }
    VX_STEP(0x8A19D) { moveWEa(popW(), var(kPlayer2Profile + kProfileControlMode)); }
    VX_STEP(0x8A19F) { clrB(var(kFadeRate)); }
    // bset reports the bit's old value, so a screen already marked as faded out does not start a
    // second fade.
    VX_STEP(0x8A1A1) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8A1A3) { if (branchTaken(kNE)) VX_JUMP(0x8A1A7); }
    VX_STEP(0x8A1A5) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8A1A7) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8A1A9) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8A1A7); }
    VX_STEP(0x8A1AB) { clrB(var(kFadeRate)); }
    VX_STEP(0x8A1AD) { VX_CALL(entry::kResetCharacterStats); }
    // The hired choices replace the cursor's preview before the players are spawned.
    VX_STEP(0x8A1AF) { moveWEa(var(kHireChoiceP1), var(kPlayerCharacter)); }
    VX_STEP(0x8A1B1) { moveWEa(var(kHireChoiceP2), var(kPlayerCharacter + 2)); }
    VX_STEP(0x8A1B3) { VX_CALL(entry::kSpawnPlayersForLevel); }
    VX_STEP(0x8A1B5) { cmpWImm(kComputerPartner, var(kPlayer2Entity + kEntityControlMode)); }
    VX_STEP(0x8A1B7) { if (branchTaken(kNE)) VX_JUMP(0x8A1C9); }
    // With 1001 left, D1 becomes 500 for player 2, and D0 becomes the odd 1 plus 500, so player 1
    // gets 501.
    VX_STEP(0x8A1B9) { moveLEa(var(kPartyFunds), D(0)); }
    VX_STEP(0x8A1BB) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(0x8A1BD) { lsrL(1, D(1)); }
    VX_STEP(0x8A1BF) { moveL(D(1).getLong(), var(kPlayer2Profile + kProfileMoney)); }
    VX_STEP(0x8A1C1) { andLImm(1, D(0)); }
    VX_STEP(0x8A1C3) { addL(D(1).getLong(), D(0)); }
    VX_STEP(0x8A1C5) { moveL(D(0).getLong(), var(kPlayer1Profile + kProfileMoney)); }
    VX_STEP(0x8A1C7) { VX_JUMP(0x8A1CD); }
    VX_STEP(0x8A1C9) { moveLEa(var(kHireFundsP1), var(kPlayer1Profile + kProfileMoney)); }
    VX_STEP(0x8A1CB) { moveLEa(var(kHireFundsP2), var(kPlayer2Profile + kProfileMoney)); }
    // The money now lives in the profiles. runLevelEnd adds kPartyFunds to them again, so a
    // remainder left here would be paid twice.
    VX_STEP(0x8A1CD) { clrL(var(kPartyFunds)); }
    VX_STEP(0x8A1CF) { VX_RETURN; }

    VX_END;
}

}  // namespace game::party
