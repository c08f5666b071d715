// The game's own front end: text lists and the front-end picture buffers, the glyph drawers and
// blitters, the level password's encoder and decoder, the blinking prompt, the message screens and
// the input waits.
#pragma once

#include <cstdint>

#include "game/entries/frontend.h"

namespace game::frontend {

void hireSelectedCharacter(uint32_t entry);  // 0x8A2F2
void initHireScreen(uint32_t entry);         // 0x8A426
void postDrawHook(uint32_t entry);           // 0x8A6FE
void clearScratchBuffer(uint32_t entry);     // 0x8A700
void encodePassword(uint32_t entry);         // 0x8A71E
void accumulateUpgradeValue(uint32_t entry); // 0x8A876
void passwordChecksum(uint32_t entry);       // 0x8A924
void decodePassword(uint32_t entry);         // 0x8A942
void characterUpgradeValue(uint32_t entry);  // 0x8AB06
void frontEndInitHook(uint32_t entry);       // 0x8ABA6
void showLoadRetryScreen(uint32_t entry);    // 0x8ABA8
void showLoadingScreen(uint32_t entry);      // 0x8ACA8

void startNewGame(uint32_t entry);        // 0x8B228
void runStartChoiceMenu(uint32_t entry);  // 0x8B296
void showPasswordScreen(uint32_t entry);  // 0x8B6BC
// 0x8B856, with the entries printTextListMediumWide 0x8B866, printTextListMedium 0x8B870,
// printTextListSmallWide 0x8B880 and printTextListSmall 0x8B88A.
void printTextList(uint32_t entry);
void drawGlyph80x96(uint32_t entry);   // 0x8B8D8
void drawGlyph80x64(uint32_t entry);   // 0x8B8F2
void drawPromptGlyph(uint32_t entry);  // 0x8B910
void drawGlyph32x32(uint32_t entry);   // 0x8B930
void drawGlyph48x48(uint32_t entry);   // 0x8B952
void drawGlyphMedium(uint32_t entry);  // 0x8B96E
void drawGlyph16x16(uint32_t entry);   // 0x8B98A
void drawGlyph16x8(uint32_t entry);    // 0x8B9A6
void blitGlyph80x24(uint32_t entry);   // 0x8B9C2
void blitGlyph80x96(uint32_t entry);   // 0x8B9F4
void blitGlyph80Wide(uint32_t entry);  // 0x8B9F8
void blitGlyph64x8(uint32_t entry);    // 0x8BA22
void blitGlyph64x9(uint32_t entry);    // 0x8BA30, holding the 64-wide steps at 0x8BA3A
void blitGlyph48x16(uint32_t entry);   // 0x8BA5E
void blitGlyph48x8(uint32_t entry);    // 0x8BA6C
void blitGlyph64x12(uint32_t entry);   // 0x8BA7A
void blitGlyph48x48Default(uint32_t entry);  // 0x8BAAA
void blitGlyph48x48(uint32_t entry);   // 0x8BAAC, holding blit48WideGlyphRows at 0x8BAB8
void blitGlyph32x32(uint32_t entry);   // 0x8BADE
void blitGlyph16x19(uint32_t entry);   // 0x8BB10
void blitGlyph16x8(uint32_t entry);    // 0x8BB20
void blitGlyph16x18Lit(uint32_t entry);  // 0x8BB36
void blitGlyph16x16(uint32_t entry);   // 0x8BB5E, holding blit16WideGlyphRows at 0x8BB70
void setupGlyphBlit(uint32_t entry);   // 0x8BB90
void restoreBackgroundPicture(uint32_t entry);  // 0x8BD68
void loadFrontEndFont(uint32_t entry);          // 0x8BD8E

void formatNumber(uint32_t entry);      // 0x8C3FE
void printRightColumn(uint32_t entry);  // 0x8C418
// 0x8C430, with the entries showInvalidPasswordScreen 0x8C462 and messageScreenBody 0x8C490.
void showPlayerModeMismatchScreen(uint32_t entry);
void drawPromptPairA(uint32_t entry);  // 0x8C5A8
void drawPromptPairB(uint32_t entry);  // 0x8C5FA
void blinkPrompt(uint32_t entry);      // 0x8C634
// 0x8C656, with the entry showTimedTextScreen 0x8C678.
void waitInputReleased(uint32_t entry);
void waitKeyPress(uint32_t entry);     // 0x8C6F6
void waitFireClick(uint32_t entry);    // 0x8C706

// Password entry, results and messages
void runPasswordEntry(uint32_t entry);   // 0x8B416
void drawCursorGlyph(uint32_t entry);    // 0x8BBB2
void showResultsScreen(uint32_t entry);  // 0x8BDDA

}  // namespace game::frontend

// Front-end flow and title menu
namespace game::frontend {

void runTitleMenu(uint32_t entry);  // 0x8AE3E
void runFrontEnd(uint32_t entry);   // 0x8BBD2

}  // namespace game::frontend
