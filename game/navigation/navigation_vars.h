// Game variables, grids and tables of the enemy navigation. Variables are offsets from A5
// (kVariables); tables and entry points are absolute 68000 addresses. Every table named here lies
// in the game image and is read where it lies.
//
// Two direction numberings meet here: the game's octants (0 = up, clockwise, the order of the ray
// lists) and the host's 16-direction index (0 = right, counter-clockwise). Only octants and
// joystick direction codes are used by these routines.
#pragma once

#include <cstdint>

#include "game/entries.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"

namespace game::navigation {

using namespace game::vars;

// ---- Grids (A5 offsets) ----------------------------------------------------------------------
// A NavGrid is 30 x 20 cells, one byte each, row by row; the border ring is blocked.
inline constexpr int32_t kGridColumns = 30;
inline constexpr int32_t kGridCells = 600;
inline constexpr int32_t kFirstInteriorCell = 31;
inline constexpr int32_t kNavWorkGrid = kScratchArea;          // 0x23B4, first 600 bytes
inline constexpr int32_t kNavDistancePlane = kScratchArea + 0x258;
inline constexpr int32_t kNavLayerGrids = 0x2864;              // four grids, 600 bytes apart
inline constexpr int32_t kHeightGrid = 0x31C4;
inline constexpr int32_t kHeightLinks = 0x341C;                // 20 HeightLink slots of 8 bytes
inline constexpr int32_t kHeightLinkSlots = 20;
inline constexpr int32_t kHeightLinkPairs = 0x34BC;
inline constexpr int32_t kHeightLinkEntries = 0x355C;
inline constexpr int32_t kTargetMidpointBase = 0x362C;         // stacks grow down from here
inline constexpr int32_t kStartMidpointBase = 0x365E;

// ---- Cell values -----------------------------------------------------------------------------
inline constexpr uint8_t kBorderCell = 0xE0;
inline constexpr uint8_t kShotCell = 0x80;
inline constexpr uint8_t kTargetMark = 0x40;
inline constexpr uint8_t kStartMark = 0x2A;

// ---- HeightLink fields -----------------------------------------------------------------------
inline constexpr int32_t kLinkTopCell = 0;
inline constexpr int32_t kLinkTopLayer = 2;
inline constexpr int32_t kLinkBottomCell = 4;
inline constexpr int32_t kLinkBottomLayer = 6;
inline constexpr int32_t kHeightLinkSize = 8;

// ---- Navigation state (A5 offsets) -----------------------------------------------------------
// The path request, the search's limits, the steering words and the ray tables that the partner
// and the behaviours fill in or read back are in game/game_vars.h.
inline constexpr int32_t kNavGridsBuilt = 0xEC8;               // byte: bits 0-3 grids, 7 height links
inline constexpr int32_t kNavGridMapOrigin = 0xECA;            // long
inline constexpr int32_t kPathMeetStatus = 0xED4;              // word
inline constexpr int32_t kPathMeetMark = 0xED6;                // byte
inline constexpr int32_t kPathMeetDistance = 0xED7;            // byte
inline constexpr int32_t kPathTargetCell = 0xEEE;              // long
inline constexpr int32_t kStartMidpointTop = 0xEF2;            // long
inline constexpr int32_t kTargetMidpointTop = 0xEF6;           // long
inline constexpr int32_t kPathRayPhase = 0xEFC;                // word

// ---- Steering (A5 offsets) -------------------------------------------------------------------
inline constexpr int32_t kSteerHotspotX = 0xE88;
inline constexpr int32_t kSteerHotspotY = 0xE8A;
using game::flow::kPartnerGoalCellX;                           // negative = none
using game::flow::kPartnerGoalCellY;
using game::flow::kPartnerGoalTimer;
inline constexpr int32_t kPickupMarkList = kWorkBuffer;        // PickupMark records, long -1 ends
inline constexpr int32_t kPickupMarkSize = 10;
inline constexpr int32_t kMarkCell = 0;                        // long
inline constexpr int32_t kMarkSavedTile = 4;                   // word
inline constexpr int32_t kMarkX = 6;                           // word
inline constexpr int32_t kMarkY = 8;                           // word

// ---- Shared variables read here (A5 offsets) -------------------------------------------------
using game::loading::kAiDepthTable;                            // 11 bytes by aiLevel
using game::loading::kAiRangeTable;                            // 11 bytes by aiLevel
using game::loading::kMapRowBytes;
using game::loading::kTileMapPtr;

// ---- Tables of the game image ----------------------------------------------------------------
inline constexpr uint32_t kNavLayerGridOffsets = 0x93A9E;      // 4 longs by layer: A5 offsets
inline constexpr uint32_t kNavCellValueTable = 0x9C544;        // 32 entries of 4 bytes
inline constexpr uint32_t kHeightCellTable = 0x9C504;          // 64 bytes
inline constexpr uint32_t kBranchRayLists = 0x9C30C;           // 9 longs: by octant, then around a cell
inline constexpr uint32_t kAroundCellRayList = kBranchRayLists + 32;
inline constexpr uint32_t kProbeStepTable = 0x9B198;           // 16 word offsets by direction code
inline constexpr uint16_t kNoProbe = 0xAAAA;

// ---- Entry points ----------------------------------------------------------------------------
namespace entry {
using namespace game::entries;
}  // namespace entry

}  // namespace game::navigation
