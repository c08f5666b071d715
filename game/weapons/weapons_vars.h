// Game variables, record fields and fixed addresses of the weapons, the shots and the special
// powers. Variables are offsets from A5 (kVariables); tables and entry points are absolute 68000
// addresses. Tables that lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
#include "game/entities/entities_vars.h"
#include "game/entries.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"
#include "game/playfield/playfield_vars.h"

namespace game::weapons {

using namespace game::vars;

// Special powers
// Named by the subsystems that own them.
using game::display::kBufferRowOffset;
using game::display::kPlayfieldPlaneBytes;
using game::display::kSplitLineWord;  // splitLine, the byte at its address
using game::display::kVblankToggle;
using game::entities::kActivationTargetClass;
using game::entities::kDyingBit;
using game::entities::kPickupClass;
using game::flow::kBoostTimer;
using game::flow::kExitEntrySize;
using game::flow::kCeaseFireTimer;
using game::flow::kFreezeTimer;
using game::flow::kInvulnerabilityTimer;
using game::flow::kPlayerScore;
using game::flow::kProfileSelectedSpecial;
using game::flow::kRespawnInvulnerabilityTimer;
using game::flow::kShakeTimer;
using game::flow::kSpecialSlotsP1;
using game::flow::kSpecialSlotsP2;
using game::helpers::kComputerControlledBit;
using game::loading::kBoostDuration;
using game::loading::kCeaseFireDuration;
using game::loading::kEnemyTypeSize;
using game::loading::kEnemyTypeTable;
using game::loading::kFreezeDuration;
using game::loading::kGateList;
using game::loading::kHazardListPtr;
using game::loading::kInvulnerabilityDuration;
using game::loading::kKillScoreTablePtr;
using game::loading::kMapHeight;
using game::loading::kMapRowBytes;
using game::loading::kSpriteSlot1;
using game::loading::kSpriteSlot4;
using game::loading::kStaticSpecialLifetime;
using game::loading::kTileInfoTablePtr;
using game::loading::kTileMapPtr;
using game::loading::kTimedObjectDuration;
using game::playfield::kSplitOffset;

// ---- Special powers: game variables (A5 offsets) ---------------------------------------------------
inline constexpr int32_t kBoostSavedStats = 0xD3E;         // two 8-byte entries, player 1 first
inline constexpr int32_t kSavedSpeed = 0;                  // word of an entry
inline constexpr int32_t kSavedAiLevel = 2;                // word
inline constexpr int32_t kSavedWeaponPower = 6;            // word
inline constexpr int32_t kSavedStatsSize = 8;
inline constexpr int32_t kPreviousKeyChar = 0x10B4;        // byte
inline constexpr int32_t kLevelKills = 0x115A;             // word of levelTotals
inline constexpr int32_t kSpriteSlot1Rest = 0xB1A;         // size class and colour of sprite slot 1
inline constexpr int32_t kOverviewBlinkPhase = 0xDBB;      // byte, bit 0
inline constexpr int32_t kOverviewScreenX = 0xE30;         // word, buffer pixel column
inline constexpr int32_t kOverviewScreenY = 0xE32;         // word, display line
inline constexpr int32_t kOverviewColumns = 0xE34;         // word, map cells
inline constexpr int32_t kOverviewRows = 0xE36;            // word
inline constexpr int32_t kOverviewLeft = 0xE3C;            // word, map pixels
inline constexpr int32_t kOverviewTop = 0xE3E;             // word
inline constexpr int32_t kOverviewRight = 0xE40;           // word, exclusive
inline constexpr int32_t kOverviewBottom = 0xE42;          // word, exclusive

// ---- Special powers: map-object lists the overview marks --------------------------------------------
// A list is a count word, a record-size word, then the records; a first long of 0 marks a free one.
inline constexpr int32_t kMapListRecords = 4;
inline constexpr int32_t kHazardScriptNumber = 0x0C;       // word of a HazardRecord
inline constexpr int32_t kGateFlags = 0x1A;                // word of a GateRecord
inline constexpr int32_t kEnemyTypeClassWord = 0x0E;       // word whose low byte is the class

// ---- Special powers: values --------------------------------------------------------------------------
inline constexpr int kRefreshEnergyBit = 0;                // refreshFlags
inline constexpr int kRefreshIconBit = 3;
inline constexpr int kRefreshBlinkBit = 4;
inline constexpr uint8_t kBlastShotFlags = 0x41;           // behaviour and piercing
inline constexpr uint16_t kBoostSpeed = 10;
inline constexpr uint16_t kBoostWeaponPower = 20;
inline constexpr uint16_t kBoostAiLevel = 10;
inline constexpr uint16_t kVolleyPower = 50;
inline constexpr uint8_t kKeyExchange = 0x20;
inline constexpr uint8_t kKeyNextSpecialP1 = 0x15;
inline constexpr uint8_t kKeyNextSpecialP2 = 0x16;
inline constexpr int32_t kKillScoreMask = 0x1F;
inline constexpr uint16_t kOverviewMaxColumns = 96;
inline constexpr uint16_t kOverviewMaxRows = 64;
inline constexpr uint16_t kOverviewCentreX = 160;         // screen column
inline constexpr uint16_t kOverviewCentreY = 88;          // playfield line
inline constexpr uint16_t kOverviewBlinkWaits = 11;       // vertical blanks a blink phase lasts
inline constexpr uint16_t kOverviewDemoPasses = 11;       // phases before the demo closes the map
inline constexpr uint16_t kOverviewFillColour = 10;
inline constexpr uint16_t kOverviewPlayerFrame = 72;      // then targets 74, closed gates 76, open 78
inline constexpr uint16_t kOverviewScriptMarkedLevel = 15;
inline constexpr uint16_t kOverviewMarkedScript = 48;

// ---- Special powers: tables and scripts of the game image --------------------------------------
inline constexpr uint32_t kSpecialSoundTable = 0x9BC00;    // 16 words by special kind
inline constexpr uint32_t kSpecialHandlerTable = 0x905B2;  // 16 signed words from its own address
inline constexpr uint32_t kCountdownSoundTable = 0x911D6;  // 6 words by value / 25
inline constexpr uint32_t kOverviewDotMasks = 0x90E1A;     // 16 words by column AND 15
inline constexpr uint32_t kEightWayFireScript = 0xA0582;
inline constexpr uint32_t kBurstBombScript = 0xA0556;
inline constexpr uint32_t kStationarySpecialScript = 0xA0504;
inline constexpr uint32_t kTimedObjectScript = 0xA0532;

namespace entry {
using namespace game::entries;
}  // namespace entry

// Fire and shots
// ---- EntityRecord overlays of shots ------------------------------------------------------------
inline constexpr int32_t kEntityLineMajor = 0x14;          // word
inline constexpr int32_t kEntityLineMinor = 0x16;          // long, the low word counts
inline constexpr int32_t kEntityLineMinorStep = 0x1A;      // long, added to the packed position
inline constexpr int32_t kEntityLineMajorStep = 0x1E;      // long
inline constexpr int32_t kEntityLineError = 0x26;          // long, the low word counts
inline constexpr int32_t kEntityChainStepY = 0x12;         // signed word, over impactKind
inline constexpr int32_t kEntityChainStepX = 0x14;         // signed word
inline constexpr int32_t kEntityTrailFrameNear = 0x36;     // byte, high byte of routeNumber
inline constexpr int32_t kEntityTrailFrameFar = 0x37;      // byte
inline constexpr int32_t kEntityTrailSpacing = 0x50;       // word, over reloadTimer
inline constexpr int32_t kEntityWeaponPowerLow = 0x53;     // low byte of weaponPower
inline constexpr int32_t kEntityFrameLow = 0x5F;           // low byte of frame
inline constexpr int kPierceBit = 6;                       // behaviourFlags
inline constexpr uint8_t kShotClass = 9;
inline constexpr uint8_t kPlacedClass = 1;                 // effect objects that meet the map
inline constexpr uint8_t kNewShotState = 0xC1;             // active, drawable, drawn last frame
inline constexpr uint8_t kShotColour = 10;
inline constexpr uint8_t kUncheckedShotColour = 15;
inline constexpr uint8_t kStaticShotColour = 12;

// WeaponRecord, 10 bytes per kind from weaponDefsPtr.
inline constexpr int32_t kWeaponImpactKind = 0x06;         // word
inline constexpr int32_t kWeaponPatternParam = 0x08;       // word

// ---- Game variables (A5 offsets) ---------------------------------------------------------------
inline constexpr int32_t kSpreadEnergyTablePtr = 0xD30;    // long
inline constexpr int32_t kSpreadPierceTablePtr = 0xD34;    // long
inline constexpr int32_t kSpreadFrameTablePtr = 0xD38;     // long
inline constexpr int32_t kEightWayRefirePower = 0xD70;     // word
inline constexpr int32_t kFinalBattleFlag = 0xE46;         // byte
inline constexpr int32_t kShooterColour = 0x10B2;          // byte
// SpriteDescriptor slots of spriteBankTable, 8 bytes each.
inline constexpr int32_t kSpriteSlot5 = 0xB36;
inline constexpr int32_t kSpriteSlot15 = 0xB86;
inline constexpr int32_t kSpriteSlot18 = 0xB9E;
inline constexpr int32_t kSpriteSlot30 = 0xBFE;
inline constexpr int32_t kSpriteSlot42 = 0xC5E;

// ---- Tables and scripts of the game image ------------------------------------------------------
inline constexpr uint32_t kWeaponSoundTable = 0x8F272;      // words by kind - 1, low byte counts
inline constexpr uint32_t kWeaponRoutineTable = 0x8F2C0;    // signed word offsets from itself
inline constexpr uint32_t kEmitterShotEnergyTable = 0x8F3CE;      // 13 bytes by power
inline constexpr uint32_t kEmitterShotDurationTable = 0x8F3DB;    // 13 bytes
inline constexpr uint32_t kEmitterShotSpreadTable = 0x8F3E8;      // 13 bytes, exponent - 3
inline constexpr uint32_t kEmitterShotFrameDelayTable = 0x8F3F5;  // 13 bytes
inline constexpr uint32_t kSpreadAEnergyTable = 0x8F442;          // 17 words
inline constexpr uint32_t kSpreadAPierceTable = 0x8F464;          // 17 bytes
inline constexpr uint32_t kSpreadAFrameTable = 0x8F476;           // 17 words
inline constexpr uint32_t kFinalBattleSpreadEnergyTable = 0x8F498;  // words
inline constexpr uint32_t kSpreadBEnergyTable = 0x8F500;          // 16 words
inline constexpr uint32_t kSpreadBPierceTable = 0x8F520;          // 16 bytes
inline constexpr uint32_t kSpreadBFrameTable = 0x8F530;           // 16 words
inline constexpr uint32_t kLineBurstEnergyTable = 0x8F724;        // 16 bytes
inline constexpr uint32_t kLineBurstCountTable = 0x8F734;         // 16 bytes, shots - 1
inline constexpr uint32_t kLineBurstSpreadTable = 0x8F744;        // 16 bytes, exponent - 3
inline constexpr uint32_t kLineBurstFrame16Table = 0x8F754;       // 16 bytes
inline constexpr uint32_t kChainedShotEnergyTable = 0x8F894;      // 12 bytes
inline constexpr uint32_t kChainedShotFrameTable = 0x8F8A0;       // 12 bytes, frame - 31
inline constexpr uint32_t kChainedShotSpacingTable = 0x8F8AC;     // 12 bytes
inline constexpr uint32_t kTwinSpreadEnergyTable = 0x8FA86;       // 14 bytes
inline constexpr uint32_t kTwinSpreadFrameTable = 0x8FA94;        // 4 bytes by trail index
inline constexpr uint32_t kTwinSpreadNearFrameTable = 0x8FA98;    // 4 bytes
inline constexpr uint32_t kTwinSpreadFarFrameTable = 0x8FA9C;     // 4 bytes
inline constexpr uint32_t kUncheckedStraightShotFrameTable = 0x9023A;  // 8 bytes by 8-way index
inline constexpr uint32_t kUncheckedEmitterEnergyTable = 0x90322;      // 13 bytes
inline constexpr uint32_t kUncheckedEmitterDurationTable = 0x9032F;    // 13 bytes
inline constexpr uint32_t kUncheckedEmitterSpreadTable = 0x9033C;      // 13 bytes, exponent - 3
inline constexpr uint32_t kUncheckedEmitterFrameDelayTable = 0x90349;  // 13 bytes
inline constexpr uint32_t kShotMuzzleOffsets = 0x9BECA;          // 8 (dx, dy) word pairs
inline constexpr uint32_t kPlacedShotMuzzleOffsets = 0x9C1AA;    // 8 (dx, dy) word pairs
inline constexpr uint32_t kCompanionScriptA = 0xA04D2;
inline constexpr uint32_t kCompanionScriptB = 0xA04E2;
inline constexpr uint32_t kScriptedShotScript = 0xA04EA;
inline constexpr uint32_t kPlacedPartScript = 0xA0872;
inline constexpr uint32_t kStaticShotScript = 0xA0876;
// Host service 13 (shot spawn offset), as a displacement from the long at kServiceBase3.
inline constexpr int32_t kSvcShotSpawnOffset = 40;


}  // namespace game::weapons
