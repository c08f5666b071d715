// Game variables, record fields and fixed addresses of the tile map. Variables are offsets from
// A5 (kVariables); tables and entry points are absolute 68000 addresses. Tables that lie in the
// game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"

namespace game::map {

using namespace game::vars;

// Map collision and hazards
using game::flow::kEnemiesSpawnedCount;
using game::helpers::kFootOffsets;
using game::loading::kEnemyTypeSpriteSlot;
using game::loading::kEnemyTypeTable;
using game::loading::kGateList;
using game::loading::kHazardListPtr;
using game::loading::kMapHeight;
using game::loading::kMapRowBytes;
using game::loading::kTileMapPtr;
using game::loading::kTileStampTable;

// ---- TileCell (high byte) ----------------------------------------------------------------------
inline constexpr uint8_t kTileClassMask = 0x38;
inline constexpr uint8_t kWallClass = 0x08;
inline constexpr uint8_t kRampClass = 0x10;
inline constexpr uint8_t kHazardClass = 0x18;
inline constexpr uint8_t kGateClass = 0x28;
inline constexpr uint8_t kLayerBits = 0x06;
inline constexpr int kObjectAnchorBit = 7;
// What a cell outside the map reads as: a wall on the highest layer, so it stops everything
// that moves on the map's layers and is never handed to a tile callback.
inline constexpr uint16_t kOutsideCell = 0x0E00;
inline constexpr uint8_t kOutsideCellHigh = kOutsideCell >> 8;
inline constexpr uint16_t kOutsideLayer = 3;

// ---- EntityRecord ------------------------------------------------------------------------------
inline constexpr int kOnRampBit = 5;            // stateFlags
inline constexpr int kPlayerClassBit = 7;       // entityClass
inline constexpr int kShotClassBit = 3;         // entityClass
inline constexpr int kPlayerSideBit = 7;        // side
inline constexpr uint8_t kShotClass = 9;
inline constexpr uint8_t kActivationTargetClass = 0x14;
inline constexpr uint8_t kAllSidesBlocked = 0x0F;

// Direction codes.
inline constexpr uint8_t kDirUp = 1;
inline constexpr uint8_t kDirDown = 2;
inline constexpr uint8_t kDirLeft = 4;
inline constexpr uint8_t kDirRight = 8;

// ---- Collision word (D5): contact code in bits 16-19, corner code in bits 0-3 -------------------
inline constexpr uint32_t contactWord(uint8_t contact, uint8_t corner) {
    return (static_cast<uint32_t>(contact) << 16) | corner;
}

// ---- HazardRecord ------------------------------------------------------------------------------
inline constexpr int32_t kHazardX = 0x00;               // word, anchor cell column
inline constexpr int32_t kHazardY = 0x02;               // word, anchor cell row
inline constexpr int32_t kHazardEnergy = 0x08;          // signed word
inline constexpr int32_t kHazardStamp = 0x0A;           // word
inline constexpr int32_t kHazardScriptNumber = 0x0C;    // word
inline constexpr int32_t kHazardEnemyDefinition = 0x0E; // word
inline constexpr int32_t kHazardSpawnGroup = 0x10;      // word, its low byte is used
inline constexpr int32_t kHazardWaitGroup = 0x12;       // word
inline constexpr int32_t kHazardSavedCells = 0x14;      // nine words
inline constexpr int32_t kHazardPc = 0x26;              // word
inline constexpr int32_t kHazardScript = 0x28;          // long, the current block
inline constexpr int32_t kHazardScriptBase = 0x2C;      // long, block 0
inline constexpr int32_t kHazardBlock1Offset = 0x30;    // signed word
inline constexpr int32_t kHazardBlock3Offset = 0x32;    // signed word
inline constexpr int32_t kHazardBlock2Offset = 0x34;    // signed word
inline constexpr int32_t kHazardPendingTrigger = 0x36;  // word
inline constexpr int32_t kHazardDelay = 0x38;           // signed word
inline constexpr int32_t kHazardRepeat = 0x3A;          // signed byte: spawns left
inline constexpr int32_t kHazardWaitReload = 0x3B;      // byte
inline constexpr int32_t kHazardWait = 0x3C;            // signed word
// The list: a count word, a record-size word, then the records.
inline constexpr int32_t kMapListCount = 0;
inline constexpr int32_t kMapListRecordSize = 2;
inline constexpr int32_t kMapListRecords = 4;

// ---- GateRecord --------------------------------------------------------------------------------
inline constexpr int32_t kGateSavedCells = 0x08;        // nine words
inline constexpr int32_t kGateFlags = 0x1A;             // word
inline constexpr int32_t kGateBurstDirection = 0x1C;    // signed byte
inline constexpr int kGateArmedBit = 15;
inline constexpr int kGateGroupBit = 13;
inline constexpr int kBurstEffectDBit = 4;

// ---- Enemies and sprite slots ------------------------------------------------------------------
inline constexpr int32_t kEnemyTypeSize = 30;
inline constexpr int32_t kEnemyTypeSpawnOffsetX = 0x12; // word
inline constexpr int32_t kEnemyTypeSpawnOffsetY = 0x14; // word
inline constexpr int32_t kSpriteDescriptorSizeClass = 4;
inline constexpr uint16_t kActivationTargetType = 7;
inline constexpr int32_t kActivationTargetTotal = kLevelTotals + 0x10;  // word
inline constexpr int16_t kNoPlayer = -1;

// ---- Sounds ------------------------------------------------------------------------------------
inline constexpr uint16_t kWallHitSound = 0x29;
inline constexpr uint16_t kHazardHitSound = 0x2B;
inline constexpr uint16_t kBurstSoundB = 2;
inline constexpr uint16_t kBurstSoundC = 4;
inline constexpr uint16_t kHazardSpawnSound = 36;

// ---- Hazard windows and budgets ----------------------------------------------------------------
inline constexpr uint16_t kWindowMargin = 3;            // cells left of and above the view
inline constexpr uint16_t kWindowColumns = 22;          // right = left + 22
inline constexpr uint16_t kWindowRows = 14;             // bottom = top + 14
// Ops one record may run in one turn: valid scripts end every turn within a few dozen.
inline constexpr uint16_t kHazardTurnBudget = 4096;

// ---- Tables of the game image ------------------------------------------------------------------
inline constexpr uint32_t kSlideCodeTable = 0x91B14;           // 16 bytes by corner code
inline constexpr uint32_t kSlideVetoTable = 0x91B24;           // 16 bytes by slide code
inline constexpr uint32_t kSnapCorrectionTable = 0x91BE2;      // dx, dy words by contact code
inline constexpr uint32_t kWideSlideMaskFirst = 0x9170E;       // 16 bytes by motion code
inline constexpr uint32_t kWideProbeRoutes = 0x91812;          // 16 longs by direction code
inline constexpr uint32_t kWideUpResultsTwoCells = 0x918EA;    // 8 longs
inline constexpr uint32_t kWideUpResultsThreeCells = 0x9190A;
inline constexpr uint32_t kWideDownResultsTwoCells = 0x91990;
inline constexpr uint32_t kWideDownResultsThreeCells = 0x919B0;
inline constexpr uint32_t kWideLeftResultsOneCell = 0x91A04;   // 4 longs
inline constexpr uint32_t kWideLeftResultsTwoCells = 0x91A14;
inline constexpr uint32_t kWideRightResultsOneCell = 0x91A64;
inline constexpr uint32_t kWideRightResultsTwoCells = 0x91A74;
inline constexpr uint32_t kHazardOpTable = 0x99C5A;            // 13 words, handler - table
inline constexpr uint32_t kCellEffectOffsets = 0x99D48;        // column, row words
inline constexpr uint32_t kAppearEffectOffsets = 0x99DCE;      // x, y, kind words by size class
inline constexpr uint32_t kHazardRedrawSizes = 0x9BD60;        // bytes by script number
inline constexpr uint32_t kBurstScriptB = 0xA0728;
inline constexpr uint32_t kBurstScriptC = 0xA079C;

// ---- Routine entries and labels ----------------------------------------------------------------
namespace entry {
inline constexpr uint32_t kCollideWithMap = 0x912F8;
inline constexpr uint32_t kCollideShotWithMap = 0x9137C;
inline constexpr uint32_t kProbeMapEdges = 0x914F2;
inline constexpr uint32_t kGuardedProbe = 0x91651;
inline constexpr uint32_t kCollideSizeClass1WithMap = 0x9166E;
inline constexpr uint32_t kCollideSizeClass5WithMap = 0x91684;
inline constexpr uint32_t kCollideSizeClass4WithMap = 0x916A2;
// The wide probes wideProbeRoutes leads to: the code behind each table.
inline constexpr uint32_t kWideProbeUp = 0x91852;
inline constexpr uint32_t kWideProbeDown = 0x9192A;
inline constexpr uint32_t kWideProbeLeft = 0x919D0;
inline constexpr uint32_t kWideProbeRight = 0x91A24;
inline constexpr uint32_t kTouchCellsUnderWideBox = 0x91A88;
inline constexpr uint32_t kSlideAlongBlockedEdges = 0x91ADE;
inline constexpr uint32_t kTileAttrAtHotspot = 0x91C22;
inline constexpr uint32_t kTriggerTileAtHotspot = 0x91C70;
inline constexpr uint32_t kScanTileRunUp = 0x91CBA;
inline constexpr uint32_t kScanTileRunDown = 0x91CC6;
inline constexpr uint32_t kScanTileRun = 0x91CD0;
inline constexpr uint32_t kFindMarkerNear = 0x91D44;
inline constexpr uint32_t kRunHazardScripts = 0x99BC2;
inline constexpr uint32_t kHazardNextOp = 0x99C44;
inline constexpr uint32_t kHazardOpUseActivationTarget = 0x99C74;
inline constexpr uint32_t kHazardOpSound = 0x99CDA;
inline constexpr uint32_t kHazardOpCellEffect = 0x99CF4;
inline constexpr uint32_t kHazardOpAppearEffect = 0x99D7A;
inline constexpr uint32_t kHazardOpFirePendingTrigger = 0x99E1C;
inline constexpr uint32_t kHazardOpSpawnGate = 0x99E44;
inline constexpr uint32_t kHazardOpRemove = 0x99E7A;
inline constexpr uint32_t kHazardOpDelay = 0x99E9A;
inline constexpr uint32_t kHazardOpSpawnEnemy = 0x99EAA;
inline constexpr uint32_t kHazardOpBackToStart = 0x99F32;
inline constexpr uint32_t kHazardOpRestartBlock = 0x99F48;
inline constexpr uint32_t kHazardOpStampDissolve = 0x99F4E;
inline constexpr uint32_t kHazardOpStamp = 0x99FC0;
inline constexpr uint32_t kHazardEndTurn = 0x9A028;

// Routines of other subsystems and of the map's second share.
inline constexpr uint32_t kMarkTilesDirty = 0x82646;
inline constexpr uint32_t kPlaySound = 0x83B46;
inline constexpr uint32_t kRegisterActivation = 0x8CFC8;
inline constexpr uint32_t kKillGroupMembers = 0x8D07C;
inline constexpr uint32_t kSpawnEffectAAtHotspot = 0x8E916;
inline constexpr uint32_t kSpawnEffectB = 0x8E958;
inline constexpr uint32_t kSpawnEffectCAtPoint = 0x8E9D6;
inline constexpr uint32_t kSpawnEffectDAtPoint = 0x8EA10;
inline constexpr uint32_t kSpawnEffectE = 0x8EA3A;
inline constexpr uint32_t kReserveEnemyOfKind = 0x8EB76;
inline constexpr uint32_t kSpawnEnemy = 0x8EB8E;
inline constexpr uint32_t kEndShotChain = 0x97D6C;
inline constexpr uint32_t kFootPosition = 0x98398;
inline constexpr uint32_t kFireMapTrigger = 0x9A032;
inline constexpr uint32_t kBreakGate = 0x9A154;
inline constexpr uint32_t kApplyTileStamp = 0x9A25E;
inline constexpr uint32_t kFindMapObjectAt = 0x9A618;
inline constexpr uint32_t kPlayerTileCallback = 0x9A81A;
inline constexpr uint32_t kEntityTileCallback = 0x9ADB2;
inline constexpr uint32_t kDissolveTileStamp = 0x9AF1E;
inline constexpr uint32_t kIsPlayerInBox = 0x9B230;
}  // namespace entry

}  // namespace game::map
