// The one-player shop, in which the survivor of a party with one player out of lives can pay to
// revive the other, the set-up shared by the three 8-plane shop screens, and the drawers of the
// pictures that depend on whether a computer partner takes part.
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

// Offered when exactly one player has no lives (a whole lives word of 0; player 2 is looked at
// first) and the two players' money together covers the revive price. The two items' actions come
// from the game image. A revive that leaves the money below the cheapest shop price would have
// the input reader put the cursor on item 9, which this two-item menu does not have: the flag is
// dropped before each read here (the two-player shop raises it again for itself).
void runOnePlayerShop(uint32_t entryAddress) {
    // The routine runs in three stages: the tests that decide whether the shop opens, the set-up
    // of the two characters and the screen, then a loop from 0x8900B that makes one pass per frame
    // until an exit is requested. The early refusals jump straight to the return at 0x8907F, so
    // nothing has been loaded or faded by then.
    VX_BEGIN(entryAddress);
    VX_STEP(0x88FC4) { VX_CALL(entry::kInitCharacterStats); }
    VX_STEP(0x88FC9) { VX_CALL(entry::kInitShopSession); }
    VX_STEP(0x88FCB) { tstW(var(kPlayerLives + 2)); }
    VX_STEP(0x88FCD) { if (branchTaken(kNE)) VX_JUMP(0x88FE1); }
    VX_STEP(0x88FCF) { moveLEa(var(kPlayer1Profile + kProfileMoney), D(0)); }
    VX_STEP(0x88FD1) { addLEa(var(kPlayer2Profile + kProfileMoney), D(0)); }
    VX_STEP(0x88FD3) { moveaL(var(kPriceAndTitleDataPtr), A(0)); }
    // The first long at the price pointer is compared unsigned with the sum in D0, and carry means
    // the sum is smaller. With a price of 1000, balances of 600 and 400 open the shop, while 600
    // and 399 return at once.
    VX_STEP(0x88FD5) { cmpLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x88FD7) { if (branchTaken(kCS)) VX_JUMP(0x8907F); }
    VX_STEP(0x88FD9) { VX_CALL(entry::kSelectShopPlayer1); }
    // Both branches leave the survivor's character in D1 and the lost player's in D2, so the code
    // from 0x88FF5 serves either case. The branch for player 2 loads the same two words the other
    // way round.
    VX_STEP(0x88FDB) { moveWEa(var(kPlayerCharacter), D(1)); }
    VX_STEP(0x88FDD) { moveWEa(var(kPlayerCharacter + 2), D(2)); }
    VX_STEP(0x88FDF) { VX_JUMP(0x88FF5); }
    VX_STEP(0x88FE1) { tstW(var(kPlayerLives)); }
    VX_STEP(0x88FE3) { if (branchTaken(kNE)) VX_JUMP(0x8907F); }
    VX_STEP(0x88FE5) { moveLEa(var(kPlayer2Profile + kProfileMoney), D(0)); }
    VX_STEP(0x88FE7) { addLEa(var(kPlayer1Profile + kProfileMoney), D(0)); }
    VX_STEP(0x88FE9) { moveaL(var(kPriceAndTitleDataPtr), A(0)); }
    VX_STEP(0x88FEB) { cmpLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x88FED) { if (branchTaken(kCS)) VX_JUMP(0x8907F); }
    VX_STEP(0x88FEF) { VX_CALL(entry::kSelectShopPlayer2); }
    VX_STEP(0x88FF1) { moveWEa(var(kPlayerCharacter + 2), D(1)); }
    VX_STEP(0x88FF3) { moveWEa(var(kPlayerCharacter), D(2)); }
    VX_STEP(0x88FF5) { moveW(D(2).getWord(), eaAbsLong(kOnePlayerLostCharacter)); }
    VX_STEP(0x88FF7) { moveW(D(1).getWord(), eaAbsLong(kOnePlayerSurvivor)); }
    // The lost character picks a pair of adjacent picture numbers, twice its number and one less.
    // Character 1 gives 2 and 1, character 3 gives 6 and 5.
    VX_STEP(0x88FF9) { moveW(D(2).getWord(), D(0)); }
    VX_STEP(0x88FFB) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x88FFD) { moveW(D(0).getWord(), eaAbsLong(kOnePlayerLostPicture2)); }
    VX_STEP(0x88FFF) { subqW(1, D(0)); }
    VX_STEP(0x89001) { moveW(D(0).getWord(), eaAbsLong(kOnePlayerLostPicture1)); }
    // D0 carries the screen file into the loader, which also derives the palette and the music
    // handling from it. The player was selected before this call because the loader keeps A4 and
    // A6, and drawHumanShopList later reads the entity through A6.
    VX_STEP(0x89003) { moveWImm(kOnePlayerShopFile, D(0)); }
    VX_STEP(0x89005) { VX_CALL(entry::kLoadShopScreen); }
    // Cursor and exit request are cleared once, ahead of the loop; a request left set from earlier
    // would end the shop after its first frame.
    VX_STEP(0x89007) { clrW(var(kMenuCursor)); }
    VX_STEP(0x89009) { clrB(var(kMenuExitRequest)); }
    // Top of the frame loop. Escape is tested before any action or drawing, and it leaves by a
    // jump, so the fade-out at 0x89071 is not run on that path.
    VX_STEP(0x8900B) { cmpBImm(kEscape, var(kKeyChar)); }
    VX_STEP(0x8900D) { if (branchTaken(kNE)) VX_JUMP(0x89011); }
    VX_STEP(0x8900F) { VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x89011) { moveLImm(kOnePlayerItemTable, var(kMenuItemTable)); }
    // The move table for two humans is stored first and replaced when player 2 is the computer
    // partner. The tables are stored again on each pass, ahead of the action and input calls.
    VX_STEP(0x89013) { moveLImm(kOnePlayerMovesHumans, var(kMenuMoveTable)); }
    VX_STEP(0x89015) { cmpWImm(kComputerPartner, var(kPlayer2Entity + kEntityControlMode)); }
    VX_STEP(0x89017) { if (branchTaken(kNE)) VX_JUMP(0x8901B); }
    VX_STEP(0x89019) { moveLImm(kOnePlayerMovesPartner, var(kMenuMoveTable)); }
    VX_STEP(0x8901B) { moveLImm(kOnePlayerActions, var(kMenuActionTable)); }
    VX_STEP(0x8901D) { VX_CALL(entry::kRunShopAction); }
    // The clean picture is copied over the work screen before the drawers run, which removes what
    // they drew there in an earlier frame. The flip at 0x8904D has to come after the last drawer,
    // or an unfinished picture would be shown.
    VX_STEP(0x8901F) { moveaL(var(kShopArtBuffer), A(0)); }
    VX_STEP(0x89021) { moveaL(var(kDeepPictureWorkScreen), A(1)); }
    VX_STEP(0x89023) { VX_CALL(entry::kBlitCopyPictureToDeepScreen); }
    VX_STEP(0x89025) { bclrB(kMoneyBelowCheapestBit, var(kMenuFlags)); }
    VX_STEP(0x89027) { VX_CALL(entry::kReadShopInput); }
    // The move sets the zero flag, so a queued sample of 0 skips the call. After playing, the word
    // is cleared so that one request sounds once and not again on the next frame.
    VX_STEP(0x89029) { moveWEa(var(kQueuedSample), D(1)); }
    VX_STEP(0x8902B) { if (branchTaken(kEQ)) VX_JUMP(0x89033); }
    VX_STEP(0x8902D) { moveq(3, D(0)); }
    VX_STEP(0x8902F) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x89031) { clrW(var(kQueuedSample)); }
    VX_STEP(0x89033) { moveq(1, D(1)); }
    VX_STEP(0x89035) { VX_CALL(entry::kHighlightShopItem); }
    VX_STEP(0x89037) { VX_CALL(entry::kDrawOnePlayerShopLists); }
    VX_STEP(0x89039) { VX_CALL(entry::kFormatMoneyDigits); }
    VX_STEP(0x8903B) { VX_CALL(entry::kRollFourDigits); }
    VX_STEP(0x8903D) { VX_CALL(entry::kRollPlayerMoneyDigits); }
    VX_STEP(0x8903F) { VX_CALL(entry::kDrawLivesDigits); }
    VX_STEP(0x89041) { VX_CALL(entry::kDrawWeaponPowerBar); }
    VX_STEP(0x89043) { VX_CALL(entry::kDrawChargeIcons); }
    VX_STEP(0x89045) { VX_CALL(entry::kAdvanceStatBarCounters); }
    VX_STEP(0x89047) { VX_CALL(entry::kDrawShopStatBars); }
    VX_STEP(0x89049) { VX_CALL(entry::kDrawHumanShopList); }
    // This one looks at player 2's entity, the call before it at the served player's. With player
    // 1 served and a computer partner, both lists are drawn; if the partner itself is served, this
    // list alone is drawn.
    VX_STEP(0x8904B) { VX_CALL(entry::kDrawPartnerShopListB); }
    VX_STEP(0x8904D) { VX_CALL(entry::kFlipDeepPictureScreens); }
    VX_STEP(0x8904F) { VX_CALL(entry::kWaitFrame); }
    // While input is marked as held, an exit request has to wait for the joystick to be released.
    // Without the mark, the request is honoured at once.
    VX_STEP(0x89051) { tstB(var(kMenuInputHeld)); }
    VX_STEP(0x89053) { if (branchTaken(kNE)) VX_JUMP(0x8905B); }
    VX_STEP(0x89055) { tstB(var(kMenuExitRequest)); }
    VX_STEP(0x89057) { if (branchTaken(kNE)) VX_JUMP(0x89071); }
    VX_STEP(0x89059) { VX_JUMP(0x8900B); }
    // Port 1 is read by default and port 0 replaces it when bit 0 of the control mode is set. The
    // + 1 addresses the low byte of that big-endian word.
    VX_STEP(0x8905B) { moveBEa(var(kJoystickPort1), D(0)); }
    VX_STEP(0x8905D) { btstB(0, var(kMenuControlMode + 1)); }
    VX_STEP(0x8905F) { if (branchTaken(kEQ)) VX_JUMP(0x89063); }
    VX_STEP(0x89061) { moveBEa(var(kJoystickPort0), D(0)); }
    // A byte other than zero means the stick or button is still in use, so the loop goes on with
    // the held mark in place. Once it reads zero, an exit request leaves the shop; otherwise the
    // mark is cleared and the cursor style set to 1.
    VX_STEP(0x89063) { tstB(D(0)); }
    VX_STEP(0x89065) { if (branchTaken(kNE)) VX_JUMP(0x8900B); }
    VX_STEP(0x89067) { tstB(var(kMenuExitRequest)); }
    VX_STEP(0x89069) { if (branchTaken(kNE)) VX_JUMP(0x89071); }
    VX_STEP(0x8906B) { clrB(var(kMenuInputHeld)); }
    VX_STEP(0x8906D) { moveWImm(1, var(kMenuCursorStyle)); }
    VX_STEP(0x8906F) { VX_JUMP(0x8900B); }
    VX_STEP(0x89071) { clrB(var(kFadeRate)); }
    // The bit test returns the old state while setting the bit: if the screen was already faded
    // out, no second fade is started. The wait below then falls through as soon as the fade
    // counter is zero.
    VX_STEP(0x89073) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x89075) { if (branchTaken(kNE)) VX_JUMP(0x89079); }
    VX_STEP(0x89077) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x89079) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x8907B) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x89079); }
    VX_STEP(0x8907D) { clrB(var(kFadeRate)); }
    VX_STEP(0x8907F) { VX_RETURN; }
    VX_END;
}

// D0 = the screen file (0x500 two-player shop, 0x50C one-player shop, 0x91B character selection):
// the two 8-plane screens and the art area carved from the first playfield buffer, the picture and
// the graphics sheet loaded, the bar mask table built, the palette faded in. A4 and A6 kept.
void loadShopScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // One buffer is divided in three: work screen at its start, display screen after it, art area
    // last. The art area later holds the picture, with the graphics sheet kArtOffset bytes further
    // on.
    VX_STEP(0x891D0) { moveLEa(var(kScreenBuffers), D(2)); }
    VX_STEP(0x891D5) { moveL(D(2).getLong(), var(kDeepPictureWorkScreen)); }
    VX_STEP(0x891D7) { addLImm(kArtOffset, D(2)); }
    // Setting the low three bits and adding 1 moves the address up to the next multiple of 8, even
    // if it was one already: 0x1003 and 0x1000 both become 0x1008.
    VX_STEP(0x891D9) { orLImm(7, D(2)); }
    VX_STEP(0x891DB) { addqL(1, D(2)); }
    VX_STEP(0x891DD) { moveL(D(2).getLong(), var(kDeepPictureScreen)); }
    VX_STEP(0x891DF) { addLImm(kArtOffset, D(2)); }
    VX_STEP(0x891E1) { moveL(D(2).getLong(), var(kShopArtBuffer)); }
    VX_STEP(0x891E3) { clrW(var(kQueuedSample)); }
    VX_STEP(0x891E5) { movemLPredec(a4a6(), sp()); }
    // The file number stays on top of the stack through both loads and is read there twice more
    // before the pop at 0x89263. That pop must come before the registers are restored, since they
    // lie beneath it.
    VX_STEP(0x891E7) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x891E9) { moveaL(var(kShopArtBuffer), A(0)); }
    VX_STEP(0x891EB) { moveLImm(kPictureFileSize, D(1)); }
    VX_STEP(0x891ED) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x891EF) { moveWImm(kGraphicsSheetFile, D(0)); }
    VX_STEP(0x891F1) { moveaL(var(kShopArtBuffer), A(0)); }
    VX_STEP(0x891F3) { addaLImm(kArtOffset, A(0)); }
    VX_STEP(0x891F5) { moveLImm(kGraphicsSheetSize, D(1)); }
    VX_STEP(0x891F7) { VX_CALL(entry::kLoadFileById); }
    // D1 as it stands after the load is kept as the sheet's length; the sheet end computed at
    // 0x89223 is the art buffer plus kArtOffset plus this value.
    VX_STEP(0x891F9) { moveL(D(1).getLong(), var(kShopSheetLength)); }
    VX_STEP(0x891FB) { moveWEa(eaIndirect(sp()), D(0)); }
    // The two-player shop and the character selection set the music fade word here and change
    // track later. The one-player shop file skips both steps, so its music is left as it was.
    VX_STEP(0x891FD) { cmpWImm(kTwoPlayerShopFile, D(0)); }
    VX_STEP(0x891FF) { if (branchTaken(kEQ)) VX_JUMP(0x89205); }
    VX_STEP(0x89201) { cmpWImm(kCharacterSelectFile, D(0)); }
    VX_STEP(0x89203) { if (branchTaken(kNE)) VX_JUMP(0x89207); }
    VX_STEP(0x89205) { moveWImm(0xFFC1, var(kMusicFade)); }
    VX_STEP(0x89207) { clrB(var(kFadeRate)); }
    // The old picture is faded out completely before the display mode changes and the two screens
    // are cleared, so neither step shows.
    VX_STEP(0x89209) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x8920B) { if (branchTaken(kNE)) VX_JUMP(0x8920F); }
    VX_STEP(0x8920D) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8920F) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x89211) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8920F); }
    VX_STEP(0x89213) { clrB(var(kFadeRate)); }
    VX_STEP(0x89215) { clrW(var(kCameraX)); }
    VX_STEP(0x89217) { clrW(var(kCameraY)); }
    VX_STEP(0x89219) { VX_CALL(entry::kSetDeepPictureDisplay); }
    VX_STEP(0x8921B) { moveaL(var(kDeepPictureScreen), A(0)); }
    VX_STEP(0x8921D) { VX_CALL(entry::kBlitClearDeepPicture); }
    VX_STEP(0x8921F) { moveaL(var(kDeepPictureWorkScreen), A(0)); }
    VX_STEP(0x89221) { VX_CALL(entry::kBlitClearDeepPicture); }
    VX_STEP(0x89223) { moveLEa(var(kShopArtBuffer), D(0)); }
    VX_STEP(0x89225) { addLImm(kArtOffset, D(0)); }
    VX_STEP(0x89227) { addLEa(var(kShopSheetLength), D(0)); }
    VX_STEP(0x89229) { moveL(D(0).getLong(), var(kShopSheetEnd)); }
    // The scratch area holds the mask table first, then the shop's working bytes from
    // kBarMaskTableBytes on; both start addresses are stored for the drawers.
    VX_STEP(0x8922B) { lea(var(kScratchArea), A(0)); }
    VX_STEP(0x8922D) { moveL(A(0).getLong(), var(kBarMaskTableBase)); }
    VX_STEP(0x8922F) { lea(eaDisp16(A(0), kBarMaskTableBytes), A(1)); }
    VX_STEP(0x89231) { moveL(A(1).getLong(), var(kShopScratchBase)); }
    // Entry 0 of the table is an empty mask of two zero longs. Entries are 8 bytes, so entry n
    // lies at offset 8n and has its n leftmost bits set.
    VX_STEP(0x89233) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x89235) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x89237) { moveLImm(0x80000000u, D(0)); }
    VX_STEP(0x89239) { moveq(0, D(1)); }
    // A dbcc loop runs once more than its counter, so this start value writes entries 1 to
    // kLastBarMask.
    VX_STEP(0x8923B) { moveq(kLastBarMask - 1, D(2)); }
    VX_STEP(0x8923D) { moveL(D(0).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x8923F) { moveL(D(1).getLong(), eaPostIncL(A(0))); }
    // The two shifts act as one 64-bit shift to the right: the first repeats the sign bit and
    // drops its lowest bit into X, the second takes X in at the top. Entry 2 is C0000000 00000000,
    // entry 32 is FFFFFFFF 00000000 and entry 33 is FFFFFFFF 80000000. Nothing that changes X may
    // come between them.
    VX_STEP(0x89241) { asrL(1, D(0)); }
    VX_STEP(0x89243) { roxrL(1, D(1)); }
    VX_STEP(0x89245) { if (dbcc(kF, D(2))) VX_JUMP(0x8923D); }
    VX_STEP(0x89247) { moveaL(var(kShopScratchBase), A(0)); }
    // The count is in longs, less one for the final pass of dbcc, so kShopScratchBytes should be a
    // multiple of 4 for the whole area to be cleared.
    VX_STEP(0x89249) { moveWImm(kShopScratchBytes / 4 - 1, D(0)); }
    VX_STEP(0x8924B) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x8924D) { if (dbcc(kF, D(0))) VX_JUMP(0x8924B); }
    VX_STEP(0x8924F) { VX_CALL(entry::kFlipDeepPictureScreens); }
    VX_STEP(0x89251) { moveWEa(eaIndirect(sp()), D(0)); }
    VX_STEP(0x89253) { cmpWImm(kTwoPlayerShopFile, D(0)); }
    VX_STEP(0x89255) { if (branchTaken(kEQ)) VX_JUMP(0x8925B); }
    VX_STEP(0x89257) { cmpWImm(kCharacterSelectFile, D(0)); }
    VX_STEP(0x89259) { if (branchTaken(kNE)) VX_JUMP(0x89263); }
    // The new track starts after the fade word set at 0x89205 has returned to zero, which keeps it
    // from cutting into the old music.
    VX_STEP(0x8925B) { tstW(var(kMusicFade)); }
    VX_STEP(0x8925D) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8925B); }
    VX_STEP(0x8925F) { moveq(kShopMusicTrack, D(0)); }
    VX_STEP(0x89261) { VX_CALL(entry::kPlayMusicTrack); }
    VX_STEP(0x89263) { moveWEa(popW(), D(0)); }
    // The one-player palette is the default and each of the other two files replaces it. D0 must
    // keep the file number through both compares, so the choice is built in D1 and moved to D0
    // just before the fade-in.
    VX_STEP(0x89265) { moveq(kOnePlayerShopPalette, D(1)); }
    VX_STEP(0x89267) { cmpWImm(kTwoPlayerShopFile, D(0)); }
    VX_STEP(0x89269) { if (branchTaken(kNE)) VX_JUMP(0x8926D); }
    VX_STEP(0x8926B) { moveq(kTwoPlayerShopPalette, D(1)); }
    VX_STEP(0x8926D) { cmpWImm(kCharacterSelectFile, D(0)); }
    VX_STEP(0x8926F) { if (branchTaken(kNE)) VX_JUMP(0x89273); }
    VX_STEP(0x89271) { moveq(kCharacterSelectPalette, D(1)); }
    VX_STEP(0x89273) { clrB(var(kFadeRate)); }
    VX_STEP(0x89275) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    // Clearing the bit undoes the mark set by the fade-out, so that the next fade-out, such as the
    // one ending the one-player shop, is really started.
    VX_STEP(0x89277) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x89279) { moveL(D(1).getLong(), D(0)); }
    VX_STEP(0x8927B) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x8927D) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8927F) { movemLPostinc(sp(), a4a6()); }
    VX_STEP(0x89281) { VX_RETURN; }
    VX_END;
}

// The computer partner's overlay of the tally.
void drawPartnerShopListA(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The test is on player 2's entity whoever is being served; without a computer partner nothing
    // is drawn and the list is left untouched.
    VX_STEP(0x89344) { cmpWImm(kComputerPartner, var(kPlayer2Entity + kEntityControlMode)); }
    VX_STEP(0x89349) { if (branchTaken(kNE)) VX_JUMP(0x89353); }
    // The words at offsets 10 and 22 are set back to 2 ahead of each draw, so the result does not
    // depend on what an earlier draw left in them. A3 passes the list to the drawer.
    VX_STEP(0x8934B) { moveWImm(2, eaAbsLong(kPartnerListA + 10)); }
    VX_STEP(0x8934D) { moveWImm(2, eaAbsLong(kPartnerListA + 22)); }
    VX_STEP(0x8934F) { lea(eaAbsLong(kPartnerListA), A(3)); }
    VX_STEP(0x89351) { VX_CALL(entry::kDrawItemList); }
    VX_STEP(0x89353) { VX_RETURN; }
    VX_END;
}

// The computer partner's overlay of the one-player shop.
void drawPartnerShopListB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x89386) { cmpWImm(kComputerPartner, var(kPlayer2Entity + kEntityControlMode)); }
    VX_STEP(0x8938B) { if (branchTaken(kNE)) VX_JUMP(0x89395); }
    // Same method as drawPartnerShopListA on a separate list, so the two overlays do not share
    // these words.
    VX_STEP(0x8938D) { moveWImm(2, eaAbsLong(kPartnerListB + 10)); }
    VX_STEP(0x8938F) { moveWImm(2, eaAbsLong(kPartnerListB + 22)); }
    VX_STEP(0x89391) { lea(eaAbsLong(kPartnerListB), A(3)); }
    VX_STEP(0x89393) { VX_CALL(entry::kDrawItemList); }
    VX_STEP(0x89395) { VX_RETURN; }
    VX_END;
}

// A6 = the served player: its picture, unless it is the computer partner.
void drawHumanShopList(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The branch sense is the reverse of the partner drawers: equality skips the drawing. A6 must
    // hold the served player's entity on entry.
    VX_STEP(0x893C8) { cmpWImm(kComputerPartner, eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x893CD) { if (branchTaken(kEQ)) VX_JUMP(0x893D5); }
    // One word is reset here, to 5, where the partner lists reset two.
    VX_STEP(0x893CF) { moveWImm(5, eaAbsLong(kHumanList + 10)); }
    VX_STEP(0x893D1) { lea(eaAbsLong(kHumanList), A(3)); }
    VX_STEP(0x893D3) { VX_CALL(entry::kDrawItemList); }
    VX_STEP(0x893D5) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
