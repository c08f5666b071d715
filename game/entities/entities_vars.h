// Game variables, record layouts and fixed addresses of the entity pools and the layered drawing.
// The EntityRecord fields, the entity table and the pools are shared and live in game_vars.h;
// variables are offsets from A5, everything else an absolute 68000 address.
#pragma once

#include <cstdint>

#include "game/entries.h"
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
using namespace game::entries;
}  // namespace entry

}  // namespace game::entities
