// The shop between levels: its set-up, one visit per player with a cross-fade between them, the
// password page at the start of a world, and the selection of the player being served.
//
// Steps at odd addresses stand for instructions whose own address is not known.
#include <cstdint>

#include "game/frontend/frontend_ops.h"
#include "game/party/party.h"
#include "game/party/party_ops.h"
#include "game/party/party_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::party {

using namespace Sim68k;

namespace {
// Passed in D0 to kLoadShopScreen.
constexpr uint16_t kShopScreenFile = 0x500;
constexpr uint16_t kVisitMessageP1 = 23;
constexpr uint16_t kVisitMessageP2 = 24;
// Same position as kBundlePosition, so a visit opens on the bundle and the loop reprices it from
// the first frame on.
constexpr uint16_t kStartCursor = 7;
// Set by initShopSession, but replaced by kStartCursor when a visit starts.
constexpr uint16_t kSessionCursor = 2;
constexpr uint16_t kBlinkPosition = 9;
constexpr uint16_t kBundlePosition = 7;
constexpr uint16_t kShopPalette = 43;
constexpr uint16_t kLastMenuEntry = 18;
constexpr uint16_t kNoCharacter = 7;
constexpr uint16_t kMenuEntries = 25;
// Byte offset from the start of the character tables. It holds one long, so the next price begins
// 4 bytes on, at kOtherPrices.
constexpr int32_t kFirstPricedItem = 338;   // the price of cursor position 2
constexpr int32_t kOtherPrices = 342;       // ten more, zero ones skipped
constexpr int kFireBit = 7;
}  // namespace

// The start of a visit: the bundle under the cursor, its price, and bit 0 of menuFlags when the
// shopper's money is already short.
#define SHOP_VISIT_START(pc)                                                             \
    VX_STEP(pc) { moveWImm(kStartCursor, var(kMenuCursor)); }                            \
    VX_STEP((pc) + 2) { VX_CALL(entry::kPriceStandardUpgrades); }                        \
    VX_STEP((pc) + 4) { VX_CALL(entry::kFormatPriceDigits); }                            \
    VX_STEP((pc) + 6) { moveq(0, D(0)); }                                                \
    VX_STEP((pc) + 8) { VX_CALL(entry::kSpendMoney); }

// runShopScreen and, from 0x8768E, runShopScreenNoPassword; the visit loop shopPlayerLoop at
// 0x877A0.
void runShopScreen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The two entries differ only in this flag bit. It has to be settled before initShopSession,
    // which clears all the other bits of menuFlags but carries this one through to the password
    // test at the end.
    VX_STEP(0x87684) { bclrB(kNoPasswordBit, var(kMenuFlags)); }
    VX_STEP(0x87687) { VX_JUMP(0x87693); }
    VX_STEP(0x8768E) { bsetB(kNoPasswordBit, var(kMenuFlags)); }
    // Unset stats are filled in before the session starts, because initShopSession recomputes the
    // caps from them and then selects the first shopper.
    VX_STEP(0x87693) { VX_CALL(entry::kInitCharacterStats); }
    VX_STEP(0x87695) { VX_CALL(entry::kInitShopSession); }
    VX_STEP(0x87697) { moveWImm(kShopScreenFile, D(0)); }
    VX_STEP(0x87699) { VX_CALL(entry::kLoadShopScreen); }
    // Written after initShopSession, which clears the message timer.
    VX_STEP(0x8769B) { moveWImm(kVisitMessageP1, var(kMenuMessageNumber)); }
    VX_STEP(0x8769D) { moveBImm(kMenuMessageStart, var(kMenuMessageTimer)); }
    SHOP_VISIT_START(0x8769F)
    VX_STEP(0x876A9) { bclrB(kPromptBlinkBit, var(kMenuFlags)); }
    // Player 1's visit, skipped with its lives word 0, then the cross-fade.
    VX_STEP(0x876AB) { tstW(var(kPlayerLives)); }
    // Jumping to 0x876CD also skips the fade-out and fade-in, so with player 1 out the first
    // picture shown is simply handed on to player 2's visit.
    VX_STEP(0x876AD) { if (branchTaken(kEQ)) VX_JUMP(0x876CD); }
    VX_STEP(0x876AF) { VX_CALL(entry::kShopPlayerLoop); }
    FRONTEND_FADE_OUT(0x876B1)
    VX_STEP(0x876BF) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    VX_STEP(0x876C1) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x876C3) { moveq(kShopPalette, D(0)); }
    VX_STEP(0x876C5) { VX_CALL(entry::kStartFadeIn); }
    // Moves A4, A6, the input source and the lives pointer over to player 2 before the start macro
    // prices the bundle for the new shopper. If player 2 has no character, the selection falls
    // back to player 1, and the lives test below still looks at player 2's word.
    VX_STEP(0x876CD) { VX_CALL(entry::kSelectShopPlayer2); }
    SHOP_VISIT_START(0x876CF)
    VX_STEP(0x876D9) { moveWImm(kVisitMessageP2, var(kMenuMessageNumber)); }
    VX_STEP(0x876DB) { moveBImm(kMenuMessageStart, var(kMenuMessageTimer)); }
    VX_STEP(0x876DD) { bclrB(kPromptBlinkBit, var(kMenuFlags)); }
    VX_STEP(0x876DF) { tstW(var(kPlayerLives + 2)); }
    VX_STEP(0x876E1) { if (branchTaken(kEQ)) VX_JUMP(0x876E5); }
    VX_STEP(0x876E3) { VX_CALL(entry::kShopPlayerLoop); }
    FRONTEND_FADE_OUT(0x876E5)
    // The password page when the next level is the first of a world, on the first entry only.
    VX_STEP(0x876F3) { btstB(kNoPasswordBit, var(kMenuFlags)); }
    VX_STEP(0x876F5) { if (branchTaken(kNE)) VX_JUMP(0x876FF); }
    // The low two bits are 0 at every fourth level: index 4 gives 0 and shows the page, index 5
    // gives 1 and skips it.
    VX_STEP(0x876F7) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x876F9) { andWImm(3, D(0)); }
    VX_STEP(0x876FB) { if (branchTaken(kNE)) VX_JUMP(0x876FF); }
    VX_STEP(0x876FD) { VX_CALL(entry::kShowPasswordScreen); }
    // Reached on every path through the end of the shop, with or without the password page.
    VX_STEP(0x876FF) { VX_CALL(entry::kSetGameDisplay); }
    VX_STEP(0x87701) { VX_RETURN; }

    // shopPlayerLoop: one visit, A4/A6 the shopper.
    VX_STEP(0x877A0) { clrB(var(kMenuExitRequest)); }
    // Fire on a real joystick ends a demo playback here.
    VX_STEP(0x877A3) { cmpWImm(kDemoPlaybackMode, var(kGameMode)); }
    VX_STEP(0x877A5) { if (branchTaken(kNE)) VX_JUMP(0x877AB); }
    VX_STEP(0x877A7) { btstB(kFireBit, var(kMenuInput)); }
    // A jump and not a call: control does not come back to the visit loop.
    VX_STEP(0x877A9) { if (branchTaken(kNE)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x877AB) { moveLImm(kShopActionTable, var(kMenuActionTable)); }
    VX_STEP(0x877AD) { VX_CALL(entry::kComputeCharacterRating); }
    VX_STEP(0x877AF) { VX_CALL(entry::kRunShopAction); }
    // The stored picture is copied over the work screen before anything is drawn, which removes
    // the previous frame's items. All the drawing below must therefore come after this copy and
    // before the flip.
    VX_STEP(0x877B1) { moveaL(var(kShopPictureBuffer), A(0)); }
    VX_STEP(0x877B3) { moveaL(var(kDeepPictureWorkScreen), A(1)); }
    VX_STEP(0x877B5) { VX_CALL(entry::kBlitCopyPictureToDeepScreen); }
    // The normal table is put back each frame and then replaced if the shopper's lives word is 0,
    // so a life gained or lost during the visit takes effect on the next pass. kShopLivesPointer
    // was set when the player was selected.
    VX_STEP(0x877B7) { moveLImm(kShopMoveTable, var(kMenuMoveTable)); }
    VX_STEP(0x877B9) { moveaL(var(kShopLivesPointer), A(0)); }
    VX_STEP(0x877BB) { tstW(eaIndirect(A(0))); }
    VX_STEP(0x877BD) { if (branchTaken(kNE)) VX_JUMP(0x877C1); }
    VX_STEP(0x877BF) { moveLImm(kShopMoveTableNoLives, var(kMenuMoveTable)); }
    // A non-zero word is handed over in D1 as an effect request and cleared right after the call,
    // so each request is played once.
    VX_STEP(0x877C1) { moveWEa(var(kPresentationScratch), D(1)); }
    VX_STEP(0x877C3) { if (branchTaken(kEQ)) VX_JUMP(0x877CB); }
    VX_STEP(0x877C5) { moveq(3, D(0)); }
    VX_STEP(0x877C7) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x877C9) { clrW(var(kPresentationScratch)); }
    VX_STEP(0x877CB) { VX_CALL(entry::kReadShopInput); }
    VX_STEP(0x877CD) { moveq(kLastMenuEntry, D(1)); }
    VX_STEP(0x877CF) { VX_CALL(entry::kHighlightShopItem); }
    // Position 9 shows its highlight every second frame.
    VX_STEP(0x877D1) { cmpWImm(kBlinkPosition, var(kMenuCursor)); }
    VX_STEP(0x877D3) { if (branchTaken(kNE)) VX_JUMP(0x877DB); }
    // bchgB tests the old bit and then flips it. An old value of 0 clears the frame word and an
    // old value of 1 leaves it, so the two cases alternate from frame to frame. This must follow
    // the highlight call, whose result it blanks, and precede the drawing of the menu list.
    VX_STEP(0x877D5) { bchgB(kBlinkBit, var(kMenuFlags)); }
    VX_STEP(0x877D7) { if (branchTaken(kNE)) VX_JUMP(0x877DB); }
    VX_STEP(0x877D9) { clrW(eaAbsLong(kShopBlinkFrame)); }
    // The bundle's price follows the shopper's state while the cursor is on it.
    VX_STEP(0x877DB) { cmpWImm(kBundlePosition, var(kMenuCursor)); }
    VX_STEP(0x877DD) { if (branchTaken(kNE)) VX_JUMP(0x877E3); }
    VX_STEP(0x877DF) { VX_CALL(entry::kPriceStandardUpgrades); }
    VX_STEP(0x877E1) { VX_CALL(entry::kFormatPriceDigits); }
    // A6 tells who is being served. The frame word of that player becomes 1 and the other's 0,
    // before the lists that show them are drawn.
    VX_STEP(0x877E3) { lea(var(kPlayer2Entity), A(0)); }
    VX_STEP(0x877E5) { cmpaLImm(A(0).getLong(), A(6)); }
    VX_STEP(0x877E7) { if (branchTaken(kEQ)) VX_JUMP(0x877EF); }
    VX_STEP(0x877E9) { moveWImm(1, eaAbsLong(kShopPlayerFrameP1)); }
    VX_STEP(0x877EB) { clrW(eaAbsLong(kShopPlayerFrameP2)); }
    VX_STEP(0x877ED) { VX_JUMP(0x877F3); }
    VX_STEP(0x877EF) { clrW(eaAbsLong(kShopPlayerFrameP1)); }
    VX_STEP(0x877F1) { moveWImm(1, eaAbsLong(kShopPlayerFrameP2)); }
    VX_STEP(0x877F3) { VX_CALL(entry::kDrawShopMenuList); }
    VX_STEP(0x877F5) { VX_CALL(entry::kDrawShopSpecialLists); }
    VX_STEP(0x877F7) { VX_CALL(entry::kDrawShopMessage); }
    VX_STEP(0x877F9) { VX_CALL(entry::kRollShopPriceDigits); }
    VX_STEP(0x877FB) { VX_CALL(entry::kRollTwoDigits); }
    VX_STEP(0x877FD) { VX_CALL(entry::kRollPlayerMoneyDigits); }
    VX_STEP(0x877FF) { VX_CALL(entry::kDrawLivesDigits); }
    VX_STEP(0x87801) { VX_CALL(entry::kDrawWeaponPowerBar); }
    VX_STEP(0x87803) { VX_CALL(entry::kDrawChargeIcons); }
    // The counters are advanced before the bars are drawn from them in the same frame.
    VX_STEP(0x87805) { VX_CALL(entry::kAdvanceStatBarCounters); }
    VX_STEP(0x87807) { VX_CALL(entry::kDrawShopStatBars); }
    VX_STEP(0x87809) { VX_CALL(entry::kDrawHumanShopList); }
    // The flip follows all drawing of the frame, and the wait comes after it, so the loop makes at
    // most one pass per frame wait.
    VX_STEP(0x8780B) { VX_CALL(entry::kFlipDeepPictureScreens); }
    VX_STEP(0x8780D) { VX_CALL(entry::kWaitFrame); }
    // End of frame: a held input holds the visit until the shopper's port reads 0.
    VX_STEP(0x8780F) { tstB(var(kMenuInputHeld)); }
    // Without a held input an exit request ends the visit at once; otherwise the next frame
    // begins.
    VX_STEP(0x87811) { if (branchTaken(kNE)) VX_JUMP(0x87819); }
    VX_STEP(0x87813) { tstB(var(kMenuExitRequest)); }
    VX_STEP(0x87815) { if (branchTaken(kNE)) VX_RETURN; }
    VX_STEP(0x87817) { VX_JUMP(0x877A3); }
    // The word is stored high byte first, so + 1 reaches its low byte. Bit 0 set selects port 0
    // and bit 0 clear selects port 1.
    VX_STEP(0x87819) { btstB(0, var(kMenuControlMode + 1)); }
    VX_STEP(0x8781B) { if (branchTaken(kNE)) VX_JUMP(0x87821); }
    VX_STEP(0x8781D) { moveBEa(var(kJoystickPort1), D(0)); }
    VX_STEP(0x8781F) { VX_JUMP(0x87823); }
    VX_STEP(0x87821) { moveBEa(var(kJoystickPort0), D(0)); }
    // Tests the flags of whichever port byte was just loaded, since the jump between them changes
    // none. While the port is non-zero the screen keeps running, and even a pending exit has to
    // wait.
    VX_STEP(0x87823) { if (branchTaken(kNE)) VX_JUMP(0x877A3); }
    VX_STEP(0x87825) { tstB(var(kMenuExitRequest)); }
    VX_STEP(0x87827) { if (branchTaken(kNE)) VX_RETURN; }
    // Only a visit that goes on gets here: the held state is dropped and the cursor style returns
    // to 1.
    VX_STEP(0x87829) { clrB(var(kMenuInputHeld)); }
    VX_STEP(0x8782B) { moveWImm(1, var(kMenuCursorStyle)); }
    VX_STEP(0x8782D) { VX_JUMP(0x877A3); }
    VX_END;
}

// The player being served: profile A4, entity A6, the input source, the shopper's frame words;
// a player without a character hands over to the other player's routine.
#define SHOP_SELECT_PLAYER(pc, profile, otherControlMode, entity, character, other, lives, first, second) \
    VX_STEP(pc) { lea(var(profile), A(4)); }                                                           \
    VX_STEP((pc) + 3) { moveWEa(eaDisp16(A(4), kProfileControlMode), var(kMenuControlMode)); }         \
    VX_STEP((pc) + 5) { cmpWImm(kPartnerControlMode, var(kMenuControlMode)); }                         \
    VX_STEP((pc) + 7) { if (branchTaken(kNE)) VX_JUMP((pc) + 11); }                                    \
    VX_STEP((pc) + 9) { moveWEa(var(otherControlMode), var(kMenuControlMode)); }                       \
    VX_STEP((pc) + 11) { lea(var(entity), A(6)); }                                                     \
    VX_STEP((pc) + 13) { moveWEa(var(character), D(0)); }                                              \
    VX_STEP((pc) + 15) { if (branchTaken(kEQ)) VX_JUMP(other); }                                       \
    VX_STEP((pc) + 17) {                                                                               \
        moveW(D(0).getWord(), eaAbsLong(kShopCharacterFrame));                                         \
        moveW(D(0).getWord(), eaAbsLong(kShopCharacterFrame2));                                        \
        moveW(D(0).getWord(), eaAbsLong(kOnePlayerCharacterFrame));                                    \
    }                                                                                                  \
    VX_STEP((pc) + 19) {                                                                               \
        moveaL(var(kCharacterTables), A(0));                                                           \
        moveW(D(0).getWord(), D(1));                                                                   \
        addWEa(D(1), D(1));                                                                            \
        addWEa(D(1), D(1));                                                                            \
        addaWImm(kCharacterSpecials, A(0));                                                            \
    }                                                                                                  \
    VX_STEP((pc) + 21) {                                                                               \
        moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), eaDisp16(A(4), kProfileSpecialSlots));           \
    }                                                                                                  \
    VX_STEP((pc) + 23) { lea(var(lives), A(0)); }                                                      \
    VX_STEP((pc) + 25) { moveL(A(0).getLong(), var(kShopLivesPointer)); }                              \
    VX_STEP((pc) + 27) { tstW(eaDisp16(A(4), kProfilePowerDeficit)); }                                 \
    VX_STEP((pc) + 29) { if (branchTaken(kEQ)) VX_JUMP((pc) + 33); }                                   \
    VX_STEP((pc) + 31) { moveWImm(1, eaAbsLong(kShopDeficitFrame)); }                                  \
    VX_STEP((pc) + 33) { VX_CALL(first); }                                                             \
    VX_STEP((pc) + 35) { VX_CALL(second); }                                                            \
    VX_STEP((pc) + 37) { VX_RETURN; }

// At least one of the two character words must be non-zero. A player without a character jumps to
// the other routine, which would jump straight back if its own word were 0 too.
void selectShopPlayer1(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The second control mode is the other player's, used when this profile holds
    // kPartnerControlMode. The character number goes into three frame words as it stands, and
    // times 4 it finds the special for the first slot: character 2 reads at offset 8.
    // kShopDeficitFrame is only ever raised to 1 here; a deficit of 0 leaves it as it was.
    SHOP_SELECT_PLAYER(0x882F0, kPlayer1Profile, kPlayer2Profile + kProfileControlMode, kPlayer1Entity,
                       kPlayerCharacter, entry::kSelectShopPlayer2, kPlayerLives, entry::kRefreshShopItemTables,
                       entry::kSetStatBarTargets)
    VX_END;
}

void selectShopPlayer2(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The mirror of player 1, with the character and lives words 2 bytes further on. The two
    // closing calls run in the opposite order, bar targets before item tables.
    SHOP_SELECT_PLAYER(0x8835E, kPlayer2Profile, kPlayer1Profile + kProfileControlMode, kPlayer2Entity,
                       kPlayerCharacter + 2, entry::kSelectShopPlayer1, kPlayerLives + 2, entry::kSetStatBarTargets,
                       entry::kRefreshShopItemTables)
    VX_END;
}

void initShopSession(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The shop picture lies kSheetOffset bytes into the deep picture screen. drawItemList adds the
    // same offset once more to this pointer to find the item graphics, so both depend on this sum.
    VX_STEP(0x885FE) { moveaL(var(kDeepPictureScreen), A(0)); }
    VX_STEP(0x88601) { addaLImm(kSheetOffset, A(0)); }
    VX_STEP(0x88603) { moveL(A(0).getLong(), var(kShopPictureBuffer)); }
    // Drops what an earlier session left in the flags, including the short-of-money bit 0, and
    // keeps only the choice made by the entry point. The first visit start sets its flags after
    // this.
    VX_STEP(0x88605) { andBImm(1u << kNoPasswordBit, var(kMenuFlags)); }
    // The cheapest price: the first one even when 0, then every non-zero one of ten more.
    VX_STEP(0x88607) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x88609) { moveLEa(eaDisp16(A(0), kFirstPricedItem), D(0)); }
    VX_STEP(0x8860B) { lea(eaDisp16(A(0), kOtherPrices), A(1)); }
    // dbcc runs the body D1 + 1 times, so 9 covers ten prices.
    VX_STEP(0x8860D) { moveq(9, D(1)); }
    VX_STEP(0x8860F) { moveLEa(eaPostIncL(A(1)), D(2)); }
    VX_STEP(0x88611) { if (branchTaken(kEQ)) VX_JUMP(0x88619); }
    // An unsigned compare of D2 against the lowest so far; carry clear means D2 is not lower.
    // Starting from 500 with 0, 300 and 400 to follow, 0 is skipped, 300 replaces 500, and 400
    // changes nothing. A first price of 0 stays the result, since no price is below it.
    VX_STEP(0x88613) { cmpLEa(D(0), D(2)); }
    VX_STEP(0x88615) { if (branchTaken(kCC)) VX_JUMP(0x88619); }
    VX_STEP(0x88617) { moveL(D(2).getLong(), D(0)); }
    VX_STEP(0x88619) { if (dbcc(kF, D(1))) VX_JUMP(0x8860F); }
    VX_STEP(0x8861B) { moveL(D(0).getLong(), var(kCheapestShopPrice)); }
    // Both calls come before the caps and the lives tests further down, so any change they make to
    // an entity or a lives word is already counted there.
    VX_STEP(0x8861D) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x8861F) { VX_CALL(entry::kApplyPendingDeath); }
    VX_STEP(0x88621) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x88623) { VX_CALL(entry::kApplyPendingDeath); }
    VX_STEP(0x88625) { clrB(var(kMenuMessageTimer)); }
    VX_STEP(0x88627) { moveLImm(kShopPriceList, var(kPriceListOffset)); }
    VX_STEP(0x88629) { moveLImm(kShopMenuFrames, var(kMenuItemTable)); }
    VX_STEP(0x8862B) { moveLImm(kShopMoveTable, var(kMenuMoveTable)); }
    VX_STEP(0x8862D) { VX_CALL(entry::kSetUpgradeCaps); }
    VX_STEP(0x8862F) { moveBImm(0xFF, var(kShopBarLevel)); }
    VX_STEP(0x88631) { clrB(var(kShopChargeCount)); }
    VX_STEP(0x88633) { clrW(var(kMenuChosenItem)); }
    VX_STEP(0x88635) { moveWImm(1, var(kMenuCursorStyle)); }
    VX_STEP(0x88637) { moveWImm(kSessionCursor, var(kMenuCursor)); }
    // Every frame word of the menu list, up to its end word; never past the list's 25 entries.
    VX_STEP(0x88639) { lea(eaAbsLong(kShopMenuList), A(0)); }
    // dbcc counts 24 down to -1, which makes 25 passes at most even if no negative word turns up.
    VX_STEP(0x8863B) { moveq(kMenuEntries - 1, D(1)); }
    VX_STEP(0x8863D) { tstW(eaIndirect(A(0))); }
    VX_STEP(0x8863F) { if (branchTaken(kMI)) VX_JUMP(0x88647); }
    // An entry is 12 bytes: x, y, the routine's address as a long, the graphic's offset and the
    // frame, which puts the frame word at offset 10. drawItemList reads the fields in the same
    // order and stops at the same negative first word.
    VX_STEP(0x88641) { clrW(eaDisp16(A(0), 10)); }
    VX_STEP(0x88643) { addaWImm(kShopEntryBytes, A(0)); }
    VX_STEP(0x88645) { if (dbcc(kF, D(1))) VX_JUMP(0x8863D); }
    // The characters of both players, 7 for one without a character or lives.
    VX_STEP(0x88647) { moveWImm(kNoCharacter, eaAbsLong(kShopP1CharacterFrame)); }
    VX_STEP(0x88649) { moveWImm(kNoCharacter, eaAbsLong(kShopP2CharacterFrame)); }
    VX_STEP(0x8864B) { moveWEa(var(kPlayerCharacter), D(0)); }
    VX_STEP(0x8864D) { if (branchTaken(kEQ)) VX_JUMP(0x88655); }
    VX_STEP(0x8864F) { tstW(var(kPlayerLives)); }
    VX_STEP(0x88651) { if (branchTaken(kEQ)) VX_JUMP(0x88655); }
    VX_STEP(0x88653) { moveW(D(0).getWord(), eaAbsLong(kShopP1CharacterFrame)); }
    VX_STEP(0x88655) { moveWEa(var(kPlayerCharacter + 2), D(0)); }
    VX_STEP(0x88657) { if (branchTaken(kEQ)) VX_JUMP(0x8865F); }
    VX_STEP(0x88659) { tstW(var(kPlayerLives + 2)); }
    VX_STEP(0x8865B) { if (branchTaken(kEQ)) VX_JUMP(0x8865F); }
    VX_STEP(0x8865D) { moveW(D(0).getWord(), eaAbsLong(kShopP2CharacterFrame)); }
    // Comes last because it relies on the caps, whose deficit decides kShopDeficitFrame, and sets
    // frame words that the clearing loop must not wipe afterwards. It leaves A4 and A6 on the
    // first shopper, as the visit in runShopScreen expects.
    VX_STEP(0x8865F) { VX_CALL(entry::kSelectShopPlayer1); }
    VX_STEP(0x88661) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
