// Game variables, record overlays and fixed addresses of the weapons: fire dispatch, shots and
// special powers. Variables are offsets from A5 (kVariables); tables and entry points are absolute
// 68000 addresses. Every table named here lies in the game image (or, for the weapon records, in
// the game data) and is read where it lies, never built.
#pragma once

#include <cstdint>

#include "game/game_vars.h"

namespace game::weapons {

using namespace game::vars;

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
inline constexpr int32_t kStaticShotsPlaced = 0xE44;       // byte; the grid builder shifts the word
inline constexpr int32_t kFinalBattleFlag = 0xE46;         // byte
inline constexpr int32_t kShooterColour = 0x10B2;          // byte
// SpriteDescriptor slots of spriteBankTable, 8 bytes each.
inline constexpr int32_t kSpriteSlot1 = 0xB16;
inline constexpr int32_t kSpriteSlot4 = 0xB2E;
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
inline constexpr uint32_t kPlaySound = 0x83B46;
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
inline constexpr uint32_t kOctantToDirection = 0x9842E;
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
inline constexpr uint32_t kFireWeapon = 0x8F1FE;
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
inline constexpr uint32_t kSpawnShot = 0x90454;
}  // namespace entry

}  // namespace game::weapons
