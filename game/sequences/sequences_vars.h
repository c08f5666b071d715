// Game variables, tables and fixed addresses of the story sequences: the intro and its script,
// the text window moves and heading slides, the text printers, the text page scrolls and fades,
// and the ending. Variables are offsets from A5 (kVariables); everything else is an absolute
// 68000 address.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
#include "game/entries.h"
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
// kFinalPageOnly, which the title screen sets, is in game/game_vars.h.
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
using namespace game::entries;
}  // namespace entry

}  // namespace game::sequences
