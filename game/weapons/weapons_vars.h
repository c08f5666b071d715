// Game variables, record fields and fixed addresses of the weapons, the shots and the special
// powers. Variables are offsets from A5 (kVariables); tables and entry points are absolute 68000
// addresses. Tables that lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/camera/camera_vars.h"
#include "game/display/display_vars.h"
#include "game/entities/entities_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"
#include "game/playfield/playfield_vars.h"

namespace game::weapons {

using namespace game::vars;

// Special powers
// Named by the subsystems that own them.
using game::camera::kProfileMaxEnergy;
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
inline constexpr uint32_t kUseSpecialPower = 0x90578;
inline constexpr uint32_t kSpecialDoesNothing = 0x905D2;
inline constexpr uint32_t kThrowSmartBomb = 0x905D4;
inline constexpr uint32_t kThrowBlastBomb = 0x90636;
inline constexpr uint32_t kSpecialEightWayBlast = 0x9068C;
inline constexpr uint32_t kStartPlayersBoost = 0x9070A;
inline constexpr uint32_t kTickPlayersBoostIfActive = 0x90784;
inline constexpr uint32_t kTickPlayersBoost = 0x90798;
inline constexpr uint32_t kThrowEightWayBomb = 0x9082C;
inline constexpr uint32_t kSpecialEightWayFire = 0x90882;
inline constexpr uint32_t kFireWeaponEightWays = 0x908D2;
inline constexpr uint32_t kSpawnBurstBomb = 0x908FE;
inline constexpr uint32_t kFireBurstBombShots = 0x90928;
inline constexpr uint32_t kShowOverviewMap = 0x90966;
inline constexpr uint32_t kDrawOverviewMarkers = 0x90B02;
inline constexpr uint32_t kMarkEntityOnOverview = 0x90CA2;
inline constexpr uint32_t kMarkPointOnOverview = 0x90CB4;
inline constexpr uint32_t kDrawOverviewTiles = 0x90D02;
inline constexpr uint32_t kPlotOverviewDot = 0x90DC2;
inline constexpr uint32_t kDrawOverviewFrame = 0x90E3A;
inline constexpr uint32_t kDrawOverviewFrameEdge = 0x90E91;      // a label of its own range
inline constexpr uint32_t kDrawOverviewFramePiece = 0x90EC2;
inline constexpr uint32_t kSpawnTargetSeeker = 0x90EF8;
inline constexpr uint32_t kHealPlayerByThird = 0x90F36;
inline constexpr uint32_t kExtendFreezeTimer = 0x90F7A;
inline constexpr uint32_t kTickFreezeTimer = 0x90F84;
inline constexpr uint32_t kExtendCeaseFireTimer = 0x90F96;
inline constexpr uint32_t kTickCeaseFireTimer = 0x90FA0;
inline constexpr uint32_t kExtendInvulnerabilityTimer = 0x90FB2;
inline constexpr uint32_t kTickInvulnerabilityTimer = 0x90FBC;
inline constexpr uint32_t kStartTimedObject = 0x9100A;
inline constexpr uint32_t kTickTimedObject = 0x91060;
inline constexpr uint32_t kSpawnStationarySpecial = 0x91090;
inline constexpr uint32_t kDestroyAllEnemies = 0x910C2;
inline constexpr uint32_t kTimerCountdownSound = 0x911A4;
inline constexpr uint32_t kHandleSpecialKeys = 0x911E2;

// Routines of other Parts and subsystems the specials call or install.
inline constexpr uint32_t kFireWeapon = 0x8F1FE;
inline constexpr uint32_t kSpawnShot = 0x90454;
inline constexpr uint32_t kPlaySound = 0x83B46;
inline constexpr uint32_t kVelocityFromDirection = 0x97F80;
inline constexpr uint32_t kOctantToDirection = 0x9842E;
inline constexpr uint32_t kPlaceAtHotspot = 0x9832C;
inline constexpr uint32_t kFindActivationTarget = 0x8CFF6;
inline constexpr uint32_t kKillGroupMembers = 0x8D07C;
inline constexpr uint32_t kFireMapTrigger = 0x9A032;
inline constexpr uint32_t kSpawnEffect = 0x8E8A6;
inline constexpr uint32_t kSpawnEffectC = 0x8E9D0;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kDrawBob16x8 = 0x814EA;
inline constexpr uint32_t kMarkAllTilesDirty = 0x82A6C;
inline constexpr uint32_t kSlowRangedShotBehaviour = 0x974B8;
inline constexpr uint32_t kTargetSeekingShotBehaviour = 0x9784A;
inline constexpr uint32_t kEightWayBombBehaviour = 0x97972;
inline constexpr uint32_t kBlastSpecialBehaviour = 0x979BA;
inline constexpr uint32_t kBlastShotBehaviour = 0x979F6;
inline constexpr uint32_t kSmartBombBehaviour = 0x97AC6;
inline constexpr uint32_t kTimedStationaryShotBehaviour = 0x97CA0;
}  // namespace entry

}  // namespace game::weapons
