// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::frontend::entry {
// Names one nearly unbroken run of code addresses, 0x8A2F2 to 0x8C706, holding routine starts,
// alternative entries a few bytes apart and points where execution resumes in mid-routine. The
// three kinds share one type, so only the name and the spacing tell them apart. A start can be
// entered afresh, while an inner point relies on the registers and stack that the code before it
// would have left.
inline constexpr uint32_t kHireSelectedCharacter = 0x8A2F2;
inline constexpr uint32_t kInitHireScreen = 0x8A426;
// Only two bytes lie between this and kClearScratchBuffer, the size of one 68000 return
// instruction, so there is no room here for real work. kFrontEndInitHook is just as short.
inline constexpr uint32_t kPostDrawHook = 0x8A6FE;
inline constexpr uint32_t kClearScratchBuffer = 0x8A700;
inline constexpr uint32_t kEncodePassword = 0x8A71E;
inline constexpr uint32_t kAccumulateUpgradeValue = 0x8A876;
inline constexpr uint32_t kPasswordChecksum = 0x8A924;
inline constexpr uint32_t kDecodePassword = 0x8A942;
inline constexpr uint32_t kCharacterUpgradeValue = 0x8AB06;
inline constexpr uint32_t kFrontEndInitHook = 0x8ABA6;
inline constexpr uint32_t kShowLoadRetryScreen = 0x8ABA8;
inline constexpr uint32_t kShowLoadingScreen = 0x8ACA8;
inline constexpr uint32_t kRunTitleMenu = 0x8AE3E;
inline constexpr uint32_t kStartNewGame = 0x8B228;
inline constexpr uint32_t kRunStartChoiceMenu = 0x8B296;
inline constexpr uint32_t kRunPasswordEntry = 0x8B416;
inline constexpr uint32_t kShowPasswordScreen = 0x8B6BC;
inline constexpr uint32_t kPrintTextList = 0x8B856;
// The four variants from here start 10 or 16 bytes apart (0x8B866, 0x8B870, 0x8B880, 0x8B88A),
// enough for a few settings each but not for a print loop of their own.
inline constexpr uint32_t kPrintTextListMediumWide = 0x8B866;
inline constexpr uint32_t kPrintTextListMedium = 0x8B870;
inline constexpr uint32_t kPrintTextListSmallWide = 0x8B880;
inline constexpr uint32_t kPrintTextListSmall = 0x8B88A;
inline constexpr uint32_t kDrawGlyph80x96 = 0x8B8D8;
inline constexpr uint32_t kDrawGlyph80x64 = 0x8B8F2;
inline constexpr uint32_t kDrawPromptGlyph = 0x8B910;
inline constexpr uint32_t kDrawGlyph32x32 = 0x8B930;
inline constexpr uint32_t kDrawGlyph48x48 = 0x8B952;
inline constexpr uint32_t kDrawGlyphMedium = 0x8B96E;
inline constexpr uint32_t kDrawGlyph16x16 = 0x8B98A;
inline constexpr uint32_t kDrawGlyph16x8 = 0x8B9A6;
inline constexpr uint32_t kBlitGlyph80x24 = 0x8B9C2;
inline constexpr uint32_t kBlitGlyph80x96 = 0x8B9F4;
inline constexpr uint32_t kBlitGlyph80Wide = 0x8B9F8;
// The value is odd, unlike the entries around it, and a 68000 instruction starts on an even
// address. It works as a label to be matched exactly, so rounding it to 0x8B9FE or 0x8BA00 would
// give a different key.
inline constexpr uint32_t kBlit80WideGlyphRows = 0x8B9FF; // the 80-wide steps after the offset
inline constexpr uint32_t kBlitGlyph64x8 = 0x8BA22;
inline constexpr uint32_t kBlitGlyph64x9 = 0x8BA30;
inline constexpr uint32_t kBlit64WideGlyphRows = 0x8BA3A;
inline constexpr uint32_t kBlitGlyph48x16 = 0x8BA5E;
inline constexpr uint32_t kBlitGlyph48x8 = 0x8BA6C;
inline constexpr uint32_t kBlitGlyph64x12 = 0x8BA7A;
// Leaves one instruction word before kBlitGlyph48x48, so the two entries differ by that single
// step.
inline constexpr uint32_t kBlitGlyph48x48Default = 0x8BAAA;
inline constexpr uint32_t kBlitGlyph48x48 = 0x8BAAC;
inline constexpr uint32_t kBlit48WideGlyphRows = 0x8BAB8;
inline constexpr uint32_t kBlitGlyph32x32 = 0x8BADE;
inline constexpr uint32_t kBlitGlyph16x19 = 0x8BB10;
inline constexpr uint32_t kBlitGlyph16x8 = 0x8BB20;
inline constexpr uint32_t kBlitGlyph16x18Lit = 0x8BB36;
inline constexpr uint32_t kBlitGlyph16x16 = 0x8BB5E;
inline constexpr uint32_t kBlit16WideGlyphRows = 0x8BB70;
inline constexpr uint32_t kSetupGlyphBlit = 0x8BB90;
inline constexpr uint32_t kDrawCursorGlyph = 0x8BBB2;
inline constexpr uint32_t kRunFrontEnd = 0x8BBD2;
// Where a restored front-end snapshot goes on: right after each request.
inline constexpr uint32_t kFrontEndSnapshotResume = 0x8BC37;
// Like the resume points on either side, this odd value lies between kRunFrontEnd (0x8BBD2) and
// kRestoreBackgroundPicture (0x8BD68). It continues a run already under way and does not start a
// new one.
inline constexpr uint32_t kPasswordSnapshotResume = 0x8BCEB;
inline constexpr uint32_t kNewGameSnapshotResume = 0x8BD59;
inline constexpr uint32_t kRestoreBackgroundPicture = 0x8BD68;
inline constexpr uint32_t kLoadFrontEndFont = 0x8BD8E;
inline constexpr uint32_t kShowResultsScreen = 0x8BDDA;
inline constexpr uint32_t kFormatNumber = 0x8C3FE;
inline constexpr uint32_t kPrintRightColumn = 0x8C418;
inline constexpr uint32_t kShowPlayerModeMismatchScreen = 0x8C430;
inline constexpr uint32_t kShowInvalidPasswordScreen = 0x8C462;
// Because the host also receives this number as a register value, changing it alters what the host
// sees as well as where the code is entered.
inline constexpr uint32_t kMessageScreenBody = 0x8C490;   // also the A2 the fire exit hands the host
inline constexpr uint32_t kDrawPromptPairA = 0x8C5A8;
inline constexpr uint32_t kDrawPromptPairB = 0x8C5FA;
inline constexpr uint32_t kBlinkPrompt = 0x8C634;
inline constexpr uint32_t kWaitInputReleased = 0x8C656;
inline constexpr uint32_t kShowTimedTextScreen = 0x8C678;
inline constexpr uint32_t kWaitKeyPress = 0x8C6F6;
inline constexpr uint32_t kWaitFireClick = 0x8C706;
}  // namespace game::frontend::entry
