// Game variables and fixed 68000 addresses of the scrolling playfield: the scroll state of the
// three circular screen buffers, their dirty-tile masks, and the scratch values of the tile
// redraw. Variables are offsets from A5; everything else is an absolute address.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
#include "game/entries.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"

namespace game::playfield {

using namespace game::vars;

// Owned by the display routines (the flip latches them, the vertical blank shows them).
using game::display::kBufferRowOffset;
using game::display::kDirtyMaskPtrs;
using game::display::kLatchedRowOffset;
using game::display::kLatchedSplitLine;
using game::display::kPlayfieldBytes;
using game::display::kPlayfieldPlaneBytes;
using game::display::kSplitLineWord;  // splitLine is its high byte
// Owned by the game flow, which sets it around its bob drawing.
// Owned by the level set-up.
using game::loading::kFullRedrawRequest;
using game::loading::kMapRowBytes;
using game::loading::kTileGraphicsTable;
using game::loading::kTileMapPtr;

// ---- Buffer geometry ---------------------------------------------------------------------------
inline constexpr uint32_t kRowBytes = 0x30;        // one line of a plane, 384 pixels
inline constexpr uint32_t kCircularBytes = 0x2100; // 176 lines; the overflow row follows
inline constexpr uint32_t kOverflowCopyLongs = 10; // the 40 bytes that change sides of the wrap
inline constexpr uint32_t kViewLines = 0xB0;
inline constexpr uint32_t kViewWidth = 0x150;      // 21 tile columns
inline constexpr uint32_t kMaskRows = 17;
inline constexpr int32_t kMaskBytes = 0x44;        // 17 longs
inline constexpr uint32_t kColumnMask = 0x001FFFFF;  // bits 0-20: view tile columns 0-20
inline constexpr uint16_t kSpecialTiles = 0x17C;   // drawn in palette bank 9
inline constexpr uint16_t kBlitterPriority = 0x8400;

// ---- Tables of the game image inside markAreaDirty's code -------------------------------------
inline constexpr uint32_t kAreaMaskTablePtrs = 0x8275A;  // 10 longs by size code
inline constexpr uint32_t kAreaSizeTable = 0x82782;      // 10 x (word W, word R, long routine)

// ---- Game variables (offsets from A5) ----------------------------------------------------------
inline constexpr int32_t kGroupTileNumbers = 0x7F4;    // 4 words
inline constexpr int32_t kCurrentTileNumber = 0x7FC;   // word
inline constexpr int32_t kTileLineOffset = 0xB04;      // word, first tile line x 8
inline constexpr int32_t kDirtyMaskCursor = 0xFB8;     // long, a mask byte
inline constexpr int32_t kDirtyMasks = 0xFC8;          // 3 x 17 longs
inline constexpr int32_t kRedrawRowCount = 0x1094;     // word
inline constexpr int32_t kDrawnCameraX = 0x1096;       // word
inline constexpr int32_t kDrawnCameraY = 0x1098;       // word
inline constexpr int32_t kSplitOffset = 0x109C;        // word
inline constexpr int32_t kLinesToWrap = 0x109E;        // word, 0xFF: no wrap ahead
inline constexpr int32_t kLatchedSplitOffset = 0x10A8; // word
inline constexpr int32_t kMarkAllMasksFlag = 0x10B0;   // byte

namespace entry {
using namespace game::entries;
}  // namespace entry

}  // namespace game::playfield
