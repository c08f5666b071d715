// Game variables, record layouts and fixed addresses of the tile map: collision, map objects and
// pickups. Variables are offsets from A5 (kVariables); tables and entry points are absolute 68000
// addresses. Tables that lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/entities/entities_vars.h"
#include "game/entries.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"

namespace game::map {

using namespace game::vars;

// Tiles
// Named by the subsystems that own them.
using game::entities::kActivationTargetClass;
using game::entities::kMapObjectGraphics;
using game::entities::kMapObjectX;
using game::entities::kMapObjectY;
using game::entities::kPickupClass;
using game::flow::kExitCountdown;
using game::flow::kHiddenTriggerDoneBits;
using game::flow::kLevelState;
using game::flow::kPanelDirty;
using game::flow::kPartyFunds;
using game::flow::kPendingExit;
using game::flow::kPlayerScore;
using game::helpers::kComputerControlledBit;
using game::loading::kExitBonusScore;
using game::loading::kGateList;
using game::loading::kHazardListPtr;
using game::loading::kHazardScriptTablePtr;
using game::loading::kHiddenTriggerList;
using game::loading::kMapHeight;
using game::loading::kMapRowBytes;
using game::loading::kSpecialTileKinds;
using game::loading::kSpecialTileList;
using game::loading::kSpriteSlot1;
using game::loading::kTileGraphicsTable;
using game::loading::kTileMapPtr;
using game::loading::kTileStampTable;

// ---- TileCell (one word; its high byte is the byte at the cell's address) ------------------------
inline constexpr uint8_t kTileClassMask = 0x38;           // of the high byte
inline constexpr uint8_t kFloorClass = 0x00;
inline constexpr uint8_t kWallClass = 0x08;
inline constexpr uint8_t kRampClass = 0x10;
inline constexpr uint8_t kHazardClass = 0x18;
inline constexpr uint8_t kGateClass = 0x28;
inline constexpr uint8_t kSpecialClass = 0x30;
inline constexpr int kHiddenTriggerBit = 6;               // of the high byte
inline constexpr int kObjectAnchorBit = 7;                // of the high byte
inline constexpr uint16_t kTileNumberMask = 0x1FF;
inline constexpr uint16_t kFirstSpecialTile = 0x17C;
inline constexpr uint16_t kCellLayerAndHidden = 0x4600;   // what an item takes from the map cell
inline constexpr uint16_t kCellWithoutAnchor = 0x7FFF;

// ---- Map-object lists: a count word, a record-size word, then the records -----------------------
inline constexpr int32_t kListHeaderBytes = 4;
// HazardRecord
inline constexpr int32_t kHazardHitPoints = 0x08;         // signed word
inline constexpr int32_t kHazardStamp = 0x0A;             // word
inline constexpr int32_t kHazardScriptNumber = 0x0C;      // word
inline constexpr int32_t kHazardWaitGroup = 0x12;         // word
inline constexpr int32_t kHazardSavedCells = 0x14;        // nine words
inline constexpr int32_t kHazardPc = 0x26;                // signed word
inline constexpr int32_t kHazardScript = 0x28;            // long
inline constexpr int32_t kHazardScriptBase = 0x2C;        // long
inline constexpr int32_t kHazardLoopEntry = 0x30;         // entryOffsets[0]
inline constexpr int32_t kHazardAfterSpawnEntry = 0x32;   // entryOffsets[1]
inline constexpr int32_t kHazardTriggerEntry = 0x34;      // entryOffsets[2]
inline constexpr int32_t kHazardDelay = 0x38;             // signed word, -g waits for group g
inline constexpr int32_t kHazardWait = 0x3C;              // signed word
// GateRecord
inline constexpr int32_t kGateSavedCells = 0x08;          // nine words, -1 where the stamp leaves a cell
inline constexpr int32_t kGateFlags = 0x1A;               // word
inline constexpr int32_t kGateBurstDirection = 0x1C;      // byte
inline constexpr int32_t kGateStamp = 0x1D;               // signed byte
inline constexpr int kGateThresholdBit = 15;              // of gateFlags
inline constexpr int kGateOpenBit = 14;
inline constexpr int kGateGroupBit = 13;
inline constexpr uint16_t kOpenExitFlags = 0xC000;
inline constexpr uint16_t kExitIndexMask = 0x1F;          // of gateFlags >> 8
// SpecialTileRecord
inline constexpr int32_t kSpecialOriginalCell = 0x04;     // word
inline constexpr int32_t kSpecialCell = 0x06;             // word
// HiddenTriggerRecord
inline constexpr int32_t kHiddenGroup = 0x04;             // word
inline constexpr int32_t kHiddenCondition = 0x06;         // word
// ExitEntry (6 bytes)
inline constexpr int32_t kExitEntrySize = 6;
inline constexpr int32_t kExitStyle = 0x04;               // word, 0 = effect D
inline constexpr uint16_t kLetterCaseBit = 0xFFDF;        // targetLevel with bit 5 cleared
inline constexpr uint16_t kLetterA = 0x41;
// TileStamp: nine words, 18 bytes.
inline constexpr int32_t kStampSize = 18;
// PlayerProfile
inline constexpr int32_t kProfileMaxEnergyLow = 0x05;     // byte, low byte of maxEnergy

// ---- Level totals (words from kLevelTotals) ------------------------------------------------------
inline constexpr int32_t kTotalKind12 = 0x00;
inline constexpr int32_t kTotalKind16 = 0x08;
inline constexpr int32_t kTotalKind20 = 0x0C;
inline constexpr int32_t kTotalOtherExits = 0x14;
inline constexpr int32_t kTallyKind12 = 0x0C;             // playerTallies words used as counters
inline constexpr int32_t kTallyKind16 = 0x10;
inline constexpr int32_t kTallyKind20 = 0x14;

// ---- Game variables (A5 offsets) -----------------------------------------------------------------
inline constexpr int32_t kPickupCellX = 0xDA0;            // word
inline constexpr int32_t kPickupCellY = 0xDA2;            // word
inline constexpr int32_t kSpecialTilePartnerFlags = 0xE18;  // long, bytes by special index
inline constexpr int32_t kSpecialTileCounts = 0xE1C;      // long, bytes
inline constexpr int32_t kSpecialTileHandlers = 0xE20;    // long, longs
inline constexpr int32_t kSpecialTileSounds = 0xE24;      // long, words
inline constexpr int32_t kSpecialTileScores = 0xE28;      // long, bytes
inline constexpr int32_t kTileDissolveSlots = game::loading::kDemoStaging;  // 40 slots of 16 bytes
inline constexpr int32_t kCheckpoint1Entries = 0xACC;     // word 1 of checkpointEntryCounts
inline constexpr uint32_t kPanelFundsBit = 3;             // panelDirty
inline constexpr uint32_t kPanelGateDistanceBit = 1;      // panelDirty
inline constexpr int32_t kExitMarkerFrames = 0x3200;      // from the graphics of sprite slot 1
inline constexpr int32_t kExitMarkerFrameBytes = 0x80;

// ---- TileDissolveSlot (16 bytes, 40 from kTileDissolveSlots) -------------------------------------
inline constexpr int32_t kDissolveCountdown = 0x04;       // word
inline constexpr int32_t kDissolveGraphics = 0x06;        // long
inline constexpr int32_t kDissolveFill = 0x0E;            // byte
inline constexpr int32_t kDissolveSlotSize = 16;
inline constexpr uint16_t kDissolveSlots = 40;
inline constexpr uint16_t kDissolveFrames = 8;
inline constexpr uint8_t kSpecialTileFill = 9;

// ---- Item handlers -------------------------------------------------------------------------------
inline constexpr uint8_t kLivesCap = 31;
inline constexpr uint8_t kChargesCap = 6;
inline constexpr uint8_t kScreenFlashFrames = 15;

// ---- Host services (A3/A4 := the long at kServiceBase3, then JSR d(An)) --------------------------
inline constexpr int32_t kSvcGoldCollected = 0xA8;        // slot 45
inline constexpr int32_t kSvcTilePickupCollected = 0xD0;  // slot 55

// ---- Sounds --------------------------------------------------------------------------------------
inline constexpr uint16_t kSoundGateBack = 0x25;          // also a gate whose stamp is written
inline constexpr uint16_t kSoundGateRestored = 0x26;
inline constexpr uint16_t kSoundDissolve = 0x21;
inline constexpr uint16_t kSoundExitFade = 0x76;
inline constexpr uint16_t kSoundExitVanish = 0x79;

// ---- Tables and buffers of the game image --------------------------------------------------------
inline constexpr uint32_t kGateBurstOffsets = 0x9A1B8;    // dx, dy words by burst direction
inline constexpr uint32_t kExitOpenSounds = 0x9A776;      // four bytes by exit index & 3
inline constexpr uint32_t kWeaponPowerLimits = 0x9ADAB;   // byte at + character (1-6)
inline constexpr uint32_t kDissolveScratch = 0x106FFA;    // 128 bytes

namespace entry {
using namespace game::entries;
}  // namespace entry



// Map collision and hazards
using game::flow::kEnemiesSpawnedCount;
using game::helpers::kFootOffsets;
using game::loading::kEnemyTypeSpriteSlot;
using game::loading::kEnemyTypeTable;

// ---- TileCell (high byte) ----------------------------------------------------------------------
inline constexpr uint8_t kLayerBits = 0x06;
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
inline constexpr int32_t kHazardEnemyDefinition = 0x0E; // word
inline constexpr int32_t kHazardSpawnGroup = 0x10;      // word, its low byte is used
inline constexpr int32_t kHazardBlock1Offset = 0x30;    // signed word
inline constexpr int32_t kHazardBlock3Offset = 0x32;    // signed word
inline constexpr int32_t kHazardBlock2Offset = 0x34;    // signed word
inline constexpr int32_t kHazardPendingTrigger = 0x36;  // word
inline constexpr int32_t kHazardRepeat = 0x3A;          // signed byte: spawns left
inline constexpr int32_t kHazardWaitReload = 0x3B;      // byte
// The list: a count word, a record-size word, then the records.
inline constexpr int32_t kMapListCount = 0;
inline constexpr int32_t kMapListRecordSize = 2;
inline constexpr int32_t kMapListRecords = 4;

// ---- GateRecord --------------------------------------------------------------------------------
inline constexpr int kGateArmedBit = 15;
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

}  // namespace game::map
