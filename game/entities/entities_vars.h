// Game variables, record layouts and fixed addresses of the entity pools and the layered drawing.
// The EntityRecord fields, the entity table and the pools are shared and live in game_vars.h;
// variables are offsets from A5, everything else an absolute 68000 address.
#pragma once

#include <cstdint>

#include "game/game_vars.h"

namespace game::entities {

using namespace game::vars;

// ---- EntityRecord bits ---------------------------------------------------------------------------
inline constexpr int kDrawableBit = 6;          // stateFlags
inline constexpr int kRampBit = 5;              // stateFlags
inline constexpr int kWaitingToEnterBit = 4;    // stateFlags
inline constexpr int kDyingBit = 3;             // stateFlags
inline constexpr int kDrawnBit = 0;             // stateFlags
inline constexpr int kFreezeBit = 7;            // drawFlags
inline constexpr int kQueuedBit = 6;            // drawFlags
inline constexpr int kDitheredBit = 2;          // drawFlags
inline constexpr int kDownBit = 0;              // drawFlags
inline constexpr int kFirstPassClassBit = 6;    // entityClass
inline constexpr int kHitFlashBit = 7;          // refreshFlags
inline constexpr uint8_t kPickupClass = 0x30;
inline constexpr uint8_t kActivationTargetClass = 0x14;
inline constexpr uint8_t kPlayerClass = 0x81;
inline constexpr uint8_t kPlayer1Side = 0x80;
inline constexpr uint8_t kPlayer2Side = 0x81;
inline constexpr uint8_t kNoPickupType = 0x1C;  // entityType that leaves no pickup on a group kill
inline constexpr int32_t kEntityStateWord = kEntityStateFlags;  // tested as a word: N = active

// ---- Parked list -----------------------------------------------------------------------------------
inline constexpr uint16_t kGroupKillKeepType = 8;     // parked members of this type stay, animation 5
inline constexpr uint8_t kGroupKillKeptAnim = 5;
inline constexpr uint16_t kDeathAnim = 4;

// ---- MapOverlayObject (8 bytes, ten from kMapObjects) ----------------------------------------------
inline constexpr int32_t kMapObjectX = 0;             // word; -1 in the first long: free
inline constexpr int32_t kMapObjectY = 2;             // word
inline constexpr int32_t kMapObjectGraphics = 4;      // long
inline constexpr int32_t kMapObjectSize = 8;
inline constexpr uint16_t kMapObjectCount = 10;
inline constexpr uint8_t kMarkerColour = 9;
inline constexpr uint8_t kMarkerShownFrames = 30;     // of the 50 of each clock second
inline constexpr uint16_t kMarkerlessLevel = 4;

// ---- Game variables (A5 offsets) -------------------------------------------------------------------
inline constexpr int32_t kSpriteSlotSizeClass = 4;          // word of a SpriteDescriptor
inline constexpr int32_t kSpriteSlotColour = 6;             // byte, and its copy at 7
inline constexpr int32_t kDrawRowCounts = 0x366E;           // 240 bytes
inline constexpr int32_t kDrawRowSlots = 0x3762;            // 240 rows of 8 slot bytes
inline constexpr int32_t kDrawLayerMask = 0x3EE2;           // byte
inline constexpr int32_t kDrawLayer = 0x3EE4;               // word, -1 in the first pass
inline constexpr int32_t kDrawQueued = 0x3EE6;              // word
inline constexpr uint16_t kDrawRows = 240;
inline constexpr uint16_t kRowSlots = 8;
inline constexpr int16_t kRowsAboveView = 16;

// ---- Player spawning -------------------------------------------------------------------------------
inline constexpr uint16_t kSpawnX = 0x210;
inline constexpr uint16_t kSpawnY = 0x600;
inline constexpr uint16_t kPlayerSpacing = 0x20;
inline constexpr uint16_t kPartnerControl = 6;
inline constexpr int32_t kCharacterAnimTable = 0x00;        // CharacterDefinition
inline constexpr int32_t kCharacterWeaponKind = 0x04;
inline constexpr int32_t kCharacterMuzzleOffsets = 0x0C;
inline constexpr int32_t kCharacterPartnerParams = 0x12;
inline constexpr int32_t kCharacterReloadPeriod = 0x14;
inline constexpr int32_t kCharacterSpriteFile = 0x16;
inline constexpr int32_t kWeaponRecordSize = 10;
inline constexpr uint16_t kPlacementSizeClass = 4;

// ---- Host services (A4 := the long at kServiceBase3, then JSR d(A4)) -------------------------------
inline constexpr int32_t kSvcBeginEntityDraw = 12;          // slot 6
inline constexpr int32_t kSvcEndEntityDraw = 16;            // slot 7

// ---- Tables and buffers of the game image ----------------------------------------------------------
inline constexpr uint32_t kExitMarkerShowTable = 0x8CB02;   // 8 bytes by openExitBits
inline constexpr uint32_t kSizeClassDrawTable = 0x8CE3E;    // nine longs
inline constexpr int32_t kDitherMaskSize = 128;
inline constexpr int32_t kScratchLineBytes = 16;

namespace entry {
inline constexpr uint32_t kFindFreeMapObject = 0x8CAC8;
inline constexpr uint32_t kDrawMapObjects = 0x8CAE2;
inline constexpr uint32_t kDrawEntitiesByLayer = 0x8CB6E;
inline constexpr uint32_t kDrawLayerPass = 0x8CBEC;
inline constexpr uint32_t kDrawFirstPass = 0x8CC80;
inline constexpr uint32_t kDrawQueuedRows = 0x8CD3E;
inline constexpr uint32_t kDrawEntity = 0x8CD8C;
inline constexpr uint32_t kClearRowBuckets = 0x8CE62;
inline constexpr uint32_t kStartDitherFreeze = 0x8CE78;
inline constexpr uint32_t kReplaceWithDitheredCopy = 0x8CE90;
inline constexpr uint32_t kDrawEntityDithered = 0x8CF06;
inline constexpr uint32_t kRegisterActivation = 0x8CFC8;
inline constexpr uint32_t kFindActivationTarget = 0x8CFF6;
inline constexpr uint32_t kClearEffectPools = 0x8D036;
inline constexpr uint32_t kClearEnemyPool = 0x8D058;
inline constexpr uint32_t kClearShotPool = 0x8D06A;
inline constexpr uint32_t kKillGroupMembers = 0x8D07C;
inline constexpr uint32_t kParkOffscreenEnemies = 0x8D188;
inline constexpr uint32_t kReviveParkedEnemies = 0x8D25C;
inline constexpr uint32_t kClearParkedList = 0x8D2C2;
inline constexpr uint32_t kCountParkedEnemies = 0x8D2D4;
inline constexpr uint32_t kFindFreeEntity = 0x8D2EE;
inline constexpr uint32_t kAllocShotEntity = 0x8D312;
inline constexpr uint32_t kAllocEffectEntity = 0x8D35A;
inline constexpr uint32_t kAllocEnemyEntity = 0x8D3A2;
inline constexpr uint32_t kDeactivateEnemyPool = 0x8D3EA;
inline constexpr uint32_t kClearEntityRecord = 0x8D400;
inline constexpr uint32_t kRespawnPlayersAtCheckpoint = 0x8D44C;
inline constexpr uint32_t kPlacePlayerAtCheckpoint = 0x8D4B8;
inline constexpr uint32_t kLoadPlayerSetup = 0x8D538;
inline constexpr uint32_t kSpawnPlayersForLevel = 0x8D55E;
inline constexpr uint32_t kSpawnOnePlayer = 0x8D5E8;

// Routines of other subsystems.
inline constexpr uint32_t kDrawBob32x32 = 0x813CE;
inline constexpr uint32_t kDrawBob32x48 = 0x813D8;
inline constexpr uint32_t kDrawBob16x16 = 0x814F4;
inline constexpr uint32_t kPlaySound = 0x83B46;
inline constexpr uint32_t kInitCharacterStats = 0x88406;
inline constexpr uint32_t kPostDrawHook = 0x8A6FE;
inline constexpr uint32_t kDropPickup = 0x8E7BA;
inline constexpr uint32_t kReviveParkedEnemy = 0x8ED8C;
inline constexpr uint32_t kTileAttrAtHotspot = 0x91C22;
inline constexpr uint32_t kLoadSpriteBank = 0x9240C;
inline constexpr uint32_t kPlayerBehaviour = 0x946EA;
inline constexpr uint32_t kRespawnPlayer = 0x9510A;
inline constexpr uint32_t kDitherFadeOutBehaviour = 0x9551A;
inline constexpr uint32_t kSubtractHotspotOffset = 0x98342;
inline constexpr uint32_t kIsPointNearView = 0x984A2;
inline constexpr uint32_t kFireMapTrigger = 0x9A032;
inline constexpr uint32_t kOpenReachedGates = 0x9A67C;
inline constexpr uint32_t kUpdateGateDistance = 0x9A796;
}  // namespace entry

}  // namespace game::entities
