// Game variables, tables and fixed addresses of the story sequences: the intro and its script,
// the text window moves and heading slides, the text printers, the text page scrolls and fades,
// and the ending. Variables are offsets from A5 (kVariables); everything else is an absolute
// 68000 address.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
#include "game/game_vars.h"
#include "game/sound/sound_vars.h"

namespace game::sequences {

using namespace game::vars;

// Owned by the display subsystem.
using game::display::kConvertedPalette;
using game::display::kCurrentPalette;
using game::display::kInputLatch;
using game::display::kPictureScreen;
using game::display::kSvcNoOp28;
using game::display::serviceDisplacement;
using game::display::kTwoPlaneCopperList;
// Owned by the sound subsystem.
using game::sound::kModulePointer;
using game::sound::kTitleMusicState;  // 0xFF play, 0x1F fade, 0 none
// kLevelSetupMark (A5+0x11AE, game_vars.h) is the byte whose bit 0 makes a loading screen
// announce the level.

// ---- Game variables ----------------------------------------------------------------------------
inline constexpr int32_t kPresentationScratch = 0x117E;    // long +0, long +4 (text font file)
inline constexpr int32_t kEndingCaptionIndex = 0x1186;     // word
inline constexpr int32_t kEndingFigureGlyphs = 0x1188;     // long
inline constexpr int32_t kHeadingTileFile = 0x6E30;        // headings; later the sample bank
inline constexpr int32_t kHeadingTiles = 0x6FB0;           // tile records, 48 bytes each
inline constexpr int32_t kFrontEndPicture = 0x3C99A;
inline constexpr int32_t kFrontEndFontGraphics = 0x465DA;
inline constexpr int32_t kTextFontFile = 0x4D15A;
// Glyph sets inside the text font file.
inline constexpr int32_t kFontSetMasked = 0x250;
inline constexpr int32_t kFontSetLoading = 0x728;
inline constexpr int32_t kFontSetCaption = 0xC00;
inline constexpr int32_t kFontSetPage = 0xD18;

// ---- Fixed memory ------------------------------------------------------------------------------
inline constexpr uint32_t kCiaAPra = 0xBFE001;             // bit 1: audio filter
// Intro script data.
inline constexpr uint32_t kIntroCueIndex = 0x85B52;        // word
inline constexpr uint32_t kIntroCueTimes = 0x85B54;        // longs, timer ticks
inline constexpr uint32_t kIntroCommandTable = 0x85C34;    // longs; command N at 4 x (N - 1)
inline constexpr uint32_t kIntroOpeningScript = 0x85C68;   // words
inline constexpr uint32_t kIntroMainScript = 0x85C7C;      // words
inline constexpr uint32_t kIntroTextPageTable = 0x85DB6;   // longs
// The text colours' copper moves (value words at +2, +6, +10) and their standard values.
inline constexpr uint32_t kTextColourMoves = 0x10671E;
inline constexpr uint16_t kTextColourFirst = 0xFFF;
inline constexpr uint16_t kTextColourSecond = 0xDDD;
inline constexpr uint16_t kTextColourThird = 0x888;
inline constexpr uint32_t kMaskedTextEraseFlag = 0x869D8;  // byte inside the printer's code area
// Ending data.
inline constexpr uint32_t kEndingCaptionTable = 0x87224;   // longs
inline constexpr uint32_t kEndingScript = 0x872CA;         // bytes
inline constexpr uint32_t kFinalPageOnly = 0x8AE3C;        // word
inline constexpr uint32_t kFinalTextPage = 0x8C1F2;
inline constexpr uint32_t kEndingPaletteColours = 0x9DDD0; // 32 triples
inline constexpr uint32_t kEndingPalette = 0x9DE30;        // count word, 32 triples
inline constexpr uint32_t kEndingCycledColours = 0x9DE62;  // colours 16-25
inline constexpr uint32_t kEndingScenePalette = 0x9DE92;

// Picture geometry.
inline constexpr uint32_t kPlaneBytes = 0x1F40;
inline constexpr uint32_t kTextPlaneDistance = 0x9C40;     // two-plane display, and 5 planes

// Host services.
inline constexpr int kSvcTextPageSubtitle = 17;
inline constexpr int kSvcIntroPicture = 18;

namespace entry {
// Other subsystems.
inline constexpr uint32_t kSilenceAudio = 0x8354C;
inline constexpr uint32_t kPlayChannelEffect = 0x83608;
inline constexpr uint32_t kRestoreFrontEndMusic = 0x83744;
inline constexpr uint32_t kLoadSequenceMusic = 0x83800;
inline constexpr uint32_t kSetPictureDisplay = 0x83F6E;
inline constexpr uint32_t kSetTwoPlaneDisplay = 0x83FE4;
inline constexpr uint32_t kFlipPictureScreens = 0x84014;
inline constexpr uint32_t kPrepareFadeFromWhite = 0x84520;
inline constexpr uint32_t kFadeToWhite = 0x84578;
inline constexpr uint32_t kFadeFromWhite = 0x845A0;
inline constexpr uint32_t kBlitClearPlayfield = 0x8473C;
inline constexpr uint32_t kBlitClearPicture = 0x847AC;
inline constexpr uint32_t kStartFadeIn = 0x848F6;
inline constexpr uint32_t kStartFadeOut = 0x84936;
inline constexpr uint32_t kBlitCopyPicture = 0x8494E;
inline constexpr uint32_t kModuleInit = 0x84B6C;
inline constexpr uint32_t kModuleStop = 0x84C00;
inline constexpr uint32_t kClearScratchBuffer = 0x8A700;
inline constexpr uint32_t kDrawGlyph80x96 = 0x8B8D8;
inline constexpr uint32_t kDrawGlyph80x64 = 0x8B8F2;
inline constexpr uint32_t kDrawGlyph48x48 = 0x8B952;
inline constexpr uint32_t kDrawGlyphMedium = 0x8B96E;
inline constexpr uint32_t kShowResultsScreen = 0x8BDDA;
inline constexpr uint32_t kWaitFrames = 0x91E74;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kWaitTick = 0x91EBE;
inline constexpr uint32_t kWaitTicks = 0x91ED0;
inline constexpr uint32_t kLoadFileById = 0x9298C;
// This one.
inline constexpr uint32_t kRunIntroSequence = 0x85730;
inline constexpr uint32_t kIntroPassStart = 0x85864;
inline constexpr uint32_t kIntroLoadPicture = 0x859C8;
inline constexpr uint32_t kIntroShowTextPage = 0x859F6;
inline constexpr uint32_t kIntroWipe = 0x85A36;
inline constexpr uint32_t kIntroFadeIn = 0x85A40;
inline constexpr uint32_t kIntroFastFadeIn = 0x85A5E;
inline constexpr uint32_t kIntroFadeOut = 0x85A7C;
inline constexpr uint32_t kIntroFadeTextColours = 0x85A9E;
inline constexpr uint32_t kIntroOverlayTextPage = 0x85AAC;
inline constexpr uint32_t kIntroStartMusic = 0x85ADA;
inline constexpr uint32_t kIntroWaitForCue = 0x85AFC;
inline constexpr uint32_t kIntroWaitFrames = 0x85B30;
inline constexpr uint32_t kIntroStartMusicFade = 0x85B3E;
inline constexpr uint32_t kIntroEmptyCommand = 0x85C30;
inline constexpr uint32_t kPrintScrollingText = 0x8635C;
inline constexpr uint32_t kPrintPictureTwoPlaneText = 0x86432;
inline constexpr uint32_t kPrintSinglePlaneText = 0x864CC;
inline constexpr uint32_t kPrintTextPage = 0x86590;
inline constexpr uint32_t kScrollTextPageUp = 0x866D8;
inline constexpr uint32_t kFadeOutTextColours = 0x8674C;
inline constexpr uint32_t kResetTextPageScreen = 0x867C4;
inline constexpr uint32_t kScrollTextPageOut = 0x8681A;
inline constexpr uint32_t kPrintMaskedText = 0x868AC;
inline constexpr uint32_t kPrintTwoPlaneText = 0x869DA;
inline constexpr uint32_t kClearTextLineStrip = 0x86AAA;
inline constexpr uint32_t kScrollTextWindowUp = 0x86AF0;
inline constexpr uint32_t kScrollTextWindowDown = 0x86BCE;
inline constexpr uint32_t kWipeTextWindowDown = 0x86CAC;
inline constexpr uint32_t kSlideInHeading = 0x86CCC;
inline constexpr uint32_t kSlideOutHeading = 0x86CF8;
inline constexpr uint32_t kDrawHeadingStep = 0x86D24;
inline constexpr uint32_t kRunEndingSequence = 0x86DD4;
inline constexpr uint32_t kShowFinalTextPage = 0x87130;
inline constexpr uint32_t kPrintEndingCaption = 0x871B0;
inline constexpr uint32_t kCycleEndingColours = 0x871C8;
inline constexpr uint32_t kClearPlayfieldBuffers = 0x8720A;
}  // namespace entry

}  // namespace game::sequences
