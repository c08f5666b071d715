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

namespace entry {
// Fire and shots: called from outside the weapons.
inline constexpr uint32_t kAllocShotEntity = 0x8D312;
inline constexpr uint32_t kAllocEffectEntity = 0x8D35A;
inline constexpr uint32_t kRandomByte = 0x80F12;
inline constexpr uint32_t kTwoThirds = 0x97EDC;
inline constexpr uint32_t kVelocityFromDirectionSnapped = 0x97F6C;
inline constexpr uint32_t kDirectionVectorC = 0x980EA;
inline constexpr uint32_t kDirectionVectorD = 0x98138;
inline constexpr uint32_t kSubtractFootOffset = 0x98376;
inline constexpr uint32_t kFootPosition = 0x98398;
inline constexpr uint32_t kDirectionToAnimNumberB = 0x983E6;
inline constexpr uint32_t kDirectionToOctant = 0x98440;
// Behaviours the fire routines install.
inline constexpr uint32_t kRangedShotBehaviour = 0x973F8;
inline constexpr uint32_t kHomingShotBehaviour = 0x9741A;
inline constexpr uint32_t kStraightShotBehaviour = 0x97484;
inline constexpr uint32_t kUncheckedStraightShotBehaviour = 0x97496;
inline constexpr uint32_t kAnimatedShotBehaviour = 0x974DC;
inline constexpr uint32_t kLingeringShotBehaviour = 0x97528;
inline constexpr uint32_t kSplittingShotBehaviour = 0x97596;
inline constexpr uint32_t kUncheckedStraightShotBehaviourAlt = 0x975D2;
inline constexpr uint32_t kLineShotBehaviour = 0x975F4;
inline constexpr uint32_t kLineEmitterShotBehaviour = 0x97664;
inline constexpr uint32_t kChainedShotBehaviour = 0x976A6;
inline constexpr uint32_t kTwinSpreadShotBehaviour = 0x9774C;
inline constexpr uint32_t kArcingBombBehaviour = 0x978EC;
inline constexpr uint32_t kArcBurstShotBehaviour = 0x97C36;
inline constexpr uint32_t kStationaryAnimatedShotBehaviour = 0x97CB6;
inline constexpr uint32_t kCyclingFrameShotBehaviour = 0x97D8C;
inline constexpr uint32_t kUncheckedCyclingFrameShotBehaviour = 0x97DD4;
inline constexpr uint32_t kUncheckedLineEmitterShotBehaviour = 0x97E0A;
inline constexpr uint32_t kUncheckedHomingShotBehaviour = 0x97E3A;
// The weapons' own routines.
inline constexpr uint32_t kFireWeaponKind = 0x8F202;
inline constexpr uint32_t kFireSingleShot = 0x8F330;
inline constexpr uint32_t kFireEmitterShot = 0x8F362;
inline constexpr uint32_t kFireSpreadA = 0x8F402;
inline constexpr uint32_t kFireSpreadB = 0x8F4C0;
inline constexpr uint32_t kFireSpread = 0x8F550;
inline constexpr uint32_t kFireLineShotBurst = 0x8F6DE;
inline constexpr uint32_t kSetupShotLine = 0x8F798;
inline constexpr uint32_t kJitterShotPosition = 0x8F838;
inline constexpr uint32_t kFireChainedShot = 0x8F85E;
inline constexpr uint32_t kPlaceImpactAtOwner = 0x8F908;
inline constexpr uint32_t kFirePoweredTwinSpreadShots = 0x8F98A;
inline constexpr uint32_t kPlaceEffectAtOwner = 0x8FAA0;
inline constexpr uint32_t kFireEmitterShotWithEffect = 0x8FAFE;
inline constexpr uint32_t kFireStraightShotWithEffect = 0x8FB60;
inline constexpr uint32_t kFireSplittingShotsOddOctants = 0x8FBAC;
inline constexpr uint32_t kFireUncheckedShotsOddOctants = 0x8FC02;
inline constexpr uint32_t kFireFourWayShots = 0x8FC5C;
inline constexpr uint32_t kFireLingeringShot = 0x8FCBE;
inline constexpr uint32_t kFireRangedShot = 0x8FCF2;
inline constexpr uint32_t kFireHomingShot = 0x8FD2C;
inline constexpr uint32_t kFireStraightShotsEightWays = 0x8FD66;
inline constexpr uint32_t kThrowArcingBomb = 0x8FDB8;
inline constexpr uint32_t kThrowArcBurstShot = 0x8FE0A;
inline constexpr uint32_t kFireEightWayBurst = 0x8FE5C;
inline constexpr uint32_t kPlayAnimationForFacing = 0x8FEF4;
inline constexpr uint32_t kFireAnimatedShotFrame61 = 0x8FF30;
inline constexpr uint32_t kFireAnimatedShotFrame147 = 0x8FF6C;
inline constexpr uint32_t kFireAnimatedShotFrame32 = 0x8FFAA;
inline constexpr uint32_t kFireAnimatedShotFrame65 = 0x8FFEC;
inline constexpr uint32_t kFireStraightShotFrame60 = 0x90024;
inline constexpr uint32_t kPlaceStationaryAnimatedShot = 0x90056;
inline constexpr uint32_t kFireTwinSpreadShot = 0x9008A;
inline constexpr uint32_t kFireSlowAnimatedShotFrame61 = 0x900CE;
inline constexpr uint32_t kPlaceStaticShotAtOwner = 0x9010E;
inline constexpr uint32_t kFireCyclingFrameShot = 0x90186;
inline constexpr uint32_t kSpawnShotAtOwner = 0x901B8;
inline constexpr uint32_t kFireUncheckedStraightShot = 0x90202;
inline constexpr uint32_t kFireWeaponEightWaysAtSetPower = 0x90242;
inline constexpr uint32_t kFireUncheckedCyclingFrameShot = 0x90294;
inline constexpr uint32_t kFireUncheckedEmitterShot = 0x902C0;
inline constexpr uint32_t kFireUncheckedHomingShot = 0x90358;
inline constexpr uint32_t kFireTintedAnimatedShotFrame96 = 0x9038A;
inline constexpr uint32_t kFireTintedAnimatedShotFrame32 = 0x903CA;
inline constexpr uint32_t kFireAnimatedShotFrame151 = 0x9040A;
inline constexpr uint32_t kSetShotFlagFromD3 = 0x90444;
}  // namespace entry

}  // namespace game::weapons
