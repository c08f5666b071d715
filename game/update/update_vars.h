// Game variables, record fields and fixed addresses of the entity update: the update loop, the
// animation scripts, the collision box lists, shot hits, body contacts, drops, effects and enemy
// spawning. Variables are offsets from A5 (kVariables); tables and entry points are absolute
// 68000 addresses. Tables that lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/camera/camera_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"

namespace game::update {

using namespace game::vars;
// Named by the subsystems that own them.
using game::camera::kBossEnergyMax;
using game::flow::kBossEntityPtr;
using game::flow::kBossPointX;
using game::flow::kBossPointY;
using game::flow::kCeaseFireTimer;
using game::flow::kFreezeTimer;
using game::flow::kInvulnerabilityTimer;
using game::flow::kPanelDirty;
using game::flow::kPartyFunds;
using game::flow::kPlayerScore;
using game::flow::kRespawnInvulnerabilityTimer;
using game::flow::kThinkStagger;
using game::loading::kAiLevelRowsPtr;
using game::loading::kContactDamage;
using game::loading::kContactDamageAlt;
using game::loading::kDropTablePtr;
using game::loading::kEnemyRouteTablePtr;
using game::loading::kKillScoreTablePtr;
using game::loading::kPartnerDamagePercent;
using game::loading::kPickupLifetime;
using game::loading::kRouteSpeed;
using game::loading::kSurfaceSoundTablePtr;
using game::loading::kTileInfoTablePtr;

// ---- EntityRecord overlays of the animation script -----------------------------------------------
inline constexpr int32_t kLoopCounter = kEntityRange;         // word
inline constexpr int32_t kLoopLimit = kEntityImpactKind;      // word
inline constexpr int32_t kLoopStep = kEntityLoopStep;         // word
inline constexpr int32_t kLoopStart = kEntityLoopStart;       // long
inline constexpr int32_t kScriptReturn = kEntityScriptReturn; // long

// ---- EntityRecord bits and values ------------------------------------------------------------------
inline constexpr int kDrawableBit = 6;          // stateFlags
inline constexpr int kDyingBit = 3;             // stateFlags
inline constexpr int kHitBit = 1;               // stateFlags: hit or pushed this frame
inline constexpr int kFreezeBit = 7;            // drawFlags: dithered-freeze countdown
inline constexpr int kRunBehaviourBit = 0;      // behaviourFlags
inline constexpr int kOnRouteBit = 4;           // behaviourFlags
inline constexpr int kPartnerBit = 5;           // behaviourFlags: computer controlled
inline constexpr int kSurvivesHitsBit = 6;      // behaviourFlags of a shot
inline constexpr int kGaugeBit = 0;             // refreshFlags: energy gauge
inline constexpr int kFlashBit = 7;             // refreshFlags: drawn flashed
inline constexpr int kMapCollisionBit = 0;      // entityClass
inline constexpr int kPushImmuneClassBit = 4;   // entityClass
inline constexpr uint8_t kInertClass = 0;
inline constexpr uint8_t kPickupClass = 0x30;
inline constexpr uint8_t kActivationTargetClass = 0x14;
inline constexpr uint8_t kHeldClassA = 0x03;    // held by the freeze special
inline constexpr uint8_t kHeldClassB = 0x13;
inline constexpr uint16_t kDeathAnim = 4;
inline constexpr int32_t kSpriteSlotSizeClass = 4;   // word of a SpriteDescriptor
inline constexpr uint8_t kPickupColour = 9;
inline constexpr uint16_t kPickupBaseFrame = 0x80;
inline constexpr uint16_t kSmallPickupValue = 5;
inline constexpr uint16_t kSmallPickupBaseFrame = 0x78;
inline constexpr uint16_t kTileClassMask = 0x3800;
inline constexpr uint16_t kSpecialTileClass = 0x3000;

// entityType values the passes treat apart.
inline constexpr uint8_t kTypeShoved = 8;
inline constexpr uint8_t kTypeNoRouteClearA = 9;
inline constexpr uint8_t kTypeRehitting = 16;
inline constexpr uint8_t kTypeNoRouteClearB = 17;
inline constexpr uint8_t kTypeWeaponPowerBase = 20;
inline constexpr uint8_t kTypeTurnsOnHit = 23;
inline constexpr uint8_t kTypeUnpushableA = 25;
inline constexpr uint8_t kTypeMarkWipeA = 26;
inline constexpr uint8_t kTypeImmune = 28;
inline constexpr uint8_t kTypeFixedTargetBox = 29;
inline constexpr uint8_t kTypeFixedShotBox = 31;
inline constexpr uint8_t kTypeUnpushableB = 35;
inline constexpr uint8_t kTypeMarkWipeB = 38;
inline constexpr uint8_t kTypeHidden = 0x27;
inline constexpr uint8_t kTypeUndamaged = 40;
inline constexpr uint8_t kTypeUnfrozen = 0x29;  // never held; kills players on contact
inline constexpr uint16_t kMaxShotPush = 7;       // a shot's energy below this pushes by it
inline constexpr uint16_t kStrongShotPush = 8;
inline constexpr uint16_t kRouteLeftAiLevel = 10;
inline constexpr uint8_t kLeaveRouteAndStop = 0xEE;  // behaviourFlags without bits 4 and 0
inline constexpr uint16_t kTargetDestroyedSound = 28;
inline constexpr uint16_t kSmartBombSound = 82;
inline constexpr uint16_t kPickupSound = 32;
inline constexpr uint16_t kCollectedFrame = 142;
inline constexpr int kFundsDirtyBit = 3;          // panelDirty
inline constexpr uint32_t kLeftMark = 4;          // contact side marks
inline constexpr uint32_t kRightMark = 8;
inline constexpr int kUpMarkBit = 0;
inline constexpr int kDownMarkBit = 1;
inline constexpr uint8_t kWeaponKindPiercing = 31;
inline constexpr uint8_t kWeaponKindShove = 32;

// ---- HitBox (14 bytes) ---------------------------------------------------------------------------
inline constexpr int32_t kBoxEntity = 0x00;     // long, 0 = withdrawn
inline constexpr int32_t kBoxLeft = 0x04;       // words
inline constexpr int32_t kBoxTop = 0x06;
inline constexpr int32_t kBoxRight = 0x08;
inline constexpr int32_t kBoxBottom = 0x0A;
inline constexpr int32_t kBoxLayer = 0x0C;      // body boxes only; -1 removed
inline constexpr int32_t kBoxSize = 14;

// ---- Game variables (A5 offsets) -----------------------------------------------------------------
inline constexpr int32_t kEnemyBoxes = 0x2270;       // 20 boxes, then the 2 player boxes
inline constexpr int32_t kPlayerBoxes = 0x2388;
inline constexpr int32_t kShotBoxCount = 0x23A4;     // word
inline constexpr int32_t kEnemyBoxCount = 0x23A6;    // word
inline constexpr int32_t kPlayerBoxCount = 0x23A8;   // word
inline constexpr int32_t kKilledTally = 0x8;         // playerTallies kind 8, two words
inline constexpr int32_t kMoneyTally = 0xC;          // kind 12
inline constexpr int32_t kTargetsTally = 0x18;       // kind 24
inline constexpr int32_t kLevelKills = 0x115A;       // levelTotals + 4
inline constexpr int32_t kPickupSprite = 0xB2E;      // spriteBankTable entry 4
inline constexpr int32_t kEffectSpriteA = 0xB16;     // entry 1: graphics long, then descriptor long
inline constexpr int32_t kEffectSpriteB = 0xB1E;     // entry 2
inline constexpr int32_t kEffectSpriteC = 0xB26;     // entry 3
inline constexpr int32_t kLookalikeSprite1 = 0xB3E;  // entry 6: player 1's graphics
inline constexpr int32_t kLookalikeSprite2 = 0xB46;  // entry 7
inline constexpr int32_t kColumnPart1 = 0x5511;      // columnPool records 47-49
inline constexpr int32_t kColumnPart2 = 0x5588;
inline constexpr int32_t kColumnPart3 = 0x55FF;

// ---- Tables of the game image --------------------------------------------------------------------
inline constexpr uint32_t kScriptCommandBase = 0x8D7DC;     // handler = base + table word
inline constexpr uint32_t kScriptCommandTable = 0x8D7DA;    // word of command n at +2n
inline constexpr uint32_t kCeaseFireAnimTable = 0x8DA6C;    // words by animation number
inline constexpr uint32_t kEnemyHitSounds = 0x8DE58;        // bytes by size class
inline constexpr uint32_t kPlayerHurtSounds = 0x8DFE3;      // bytes by character
inline constexpr uint32_t kPushDirectionByFacing = 0x8E03C; // bytes by facing
inline constexpr uint32_t kContactDamageAltClasses = 0x8E46A;  // bytes by size class
inline constexpr uint32_t kPickupValueBySize = 0x8E89C;     // bytes by size class
inline constexpr uint32_t kEnemyTypeInitTable = 0x8EFAC;    // 43 longs
inline constexpr uint32_t kTargetBoxTable = 0x9C236;        // dx1, dx2, dy1, dy2 by size class
inline constexpr uint32_t kFixedTargetBox = 0x9C27E;
inline constexpr uint32_t kFixedShotBox = 0x9C286;
inline constexpr uint32_t kShotBoxTable = 0x9C28E;
inline constexpr uint32_t kEnemyTypeTable = 0x9C5C4;        // 30-byte EnemyType records
inline constexpr uint32_t kAnimationDirections = 0x9CB26;   // bytes by animation number
inline constexpr uint32_t kLookalikeAnimTable = 0x9FE2C;
inline constexpr uint32_t kColumnScript = 0xA06F6;
inline constexpr uint32_t kEffectScriptG = 0xA0716;
inline constexpr uint32_t kEffectScriptB = 0xA0728;
inline constexpr uint32_t kEffectScriptA = 0xA0768;
inline constexpr uint32_t kEffectScriptC = 0xA079C;
inline constexpr uint32_t kEffectScriptH = 0xA07DC;
inline constexpr uint32_t kEffectScriptD = 0xA0810;
inline constexpr uint32_t kEffectScriptE = 0xA0844;
inline constexpr uint32_t kPickupArmourAnimTable = 0xA087C;  // no push while arcHeight is 1-127

// ---- EnemyDefinition (20 bytes) and EnemyType (30 bytes) -----------------------------------------
inline constexpr int32_t kDefType = 0x00;
inline constexpr int32_t kDefEnergy = 0x02;
inline constexpr int32_t kDefSpeed = 0x04;
inline constexpr int32_t kDefWeaponKind = 0x06;
inline constexpr int32_t kDefFireInterval = 0x08;
inline constexpr int32_t kDefWeaponPower = 0x0A;
inline constexpr int32_t kDefShotSpeed = 0x0C;
inline constexpr int32_t kDefShotRange = 0x0D;
inline constexpr int32_t kDefAiLevel = 0x0E;
inline constexpr int32_t kDefRouteNumber = 0x10;
inline constexpr int32_t kDefAnimation = 0x12;
inline constexpr int32_t kTypeAnimTable = 0x00;
inline constexpr int32_t kTypeBehaviour = 0x04;
inline constexpr int32_t kTypeSpriteSlot = 0x0C;
inline constexpr int32_t kTypeEntityClass = 0x0F;
inline constexpr int32_t kTypeFrame = 0x10;
inline constexpr int32_t kTypeMuzzleOffsets = 0x16;
inline constexpr int32_t kEnemyTypeSize = 30;
inline constexpr uint16_t kEnemyTypeCount = 43;
inline constexpr uint16_t kFireIntervalScale = 25;     // reload period = interval x 25 / 17
inline constexpr uint16_t kFireIntervalDivisor = 17;
inline constexpr uint8_t kFirstThinkDelay = 4;
inline constexpr uint16_t kDelayJitterMask = 0x3C;
inline constexpr uint16_t kDelayJitterBias = 32;
inline constexpr uint8_t kDelayedWeaponKind = 26;
inline constexpr uint16_t kBossPointOffset = 16;
inline constexpr uint16_t kBossLayer = 3;
inline constexpr int32_t kSpriteSlotColour = 6;       // byte of a SpriteDescriptor

// ---- Host services (the long at kServiceBase3 into an address register, then JSR d(An)) ---------
inline constexpr int32_t kSvcGoldCollected = 0xA8;   // slot 45
inline constexpr int32_t kSvcShotKill = 0xB4;        // slot 48
inline constexpr int32_t kSvcContactKill = 0xB8;     // slot 49
inline constexpr int32_t kSvcPlayerDamaged = 0xC8;   // slot 53

namespace entry {
inline constexpr uint32_t kRunEntityScript = 0x8D77C;
inline constexpr uint32_t kScriptNextWord = 0x8D78E;
inline constexpr uint32_t kScriptFrameStep = 0x8D7B8;
inline constexpr uint32_t kReverseDirectionIfCeaseFire = 0x8DA48;
inline constexpr uint32_t kRemapAnimationIfCeaseFire = 0x8DA5C;
inline constexpr uint32_t kUpdateAllEntities = 0x8DAAA;
inline constexpr uint32_t kUpdateMotionFlags = 0x8DB56;
inline constexpr uint32_t kHideType27Entities = 0x8DC1C;
inline constexpr uint32_t kResolveShotHits = 0x8DC3A;
inline constexpr uint32_t kBuildTargetBoxes = 0x8E17C;
inline constexpr uint32_t kBuildShotBoxes = 0x8E204;
inline constexpr uint32_t kResolveBodyContacts = 0x8E298;
inline constexpr uint32_t kSortBodyBoxes = 0x8E68A;
inline constexpr uint32_t kBuildBodyBoxes = 0x8E73E;
inline constexpr uint32_t kDropPickup = 0x8E7BA;
inline constexpr uint32_t kSpawnEffect = 0x8E8A6;
inline constexpr uint32_t kInitEffectEntity = 0x8E8B4;
inline constexpr uint32_t kSpawnEffectAOrB = 0x8E904;
inline constexpr uint32_t kSpawnEffectAAtHotspot = 0x8E916;
inline constexpr uint32_t kSpawnEffectAAtPoint = 0x8E91C;
inline constexpr uint32_t kSpawnEffectBAtHotspot = 0x8E952;
inline constexpr uint32_t kSpawnEffectB = 0x8E958;
inline constexpr uint32_t kSpawnEffectCOrH = 0x8E98C;
inline constexpr uint32_t kSpawnEffectH = 0x8E996;
inline constexpr uint32_t kSpawnEffectC = 0x8E9D0;
inline constexpr uint32_t kSpawnEffectCAtPoint = 0x8E9D6;
inline constexpr uint32_t kSpawnEffectD = 0x8EA0A;
inline constexpr uint32_t kSpawnEffectDAtPoint = 0x8EA10;
inline constexpr uint32_t kSpawnEffectE = 0x8EA3A;
inline constexpr uint32_t kSpawnEffectF = 0x8EA64;
inline constexpr uint32_t kSpawnColumnEffect = 0x8EA8C;
inline constexpr uint32_t kSpawnEffectG = 0x8EB46;
inline constexpr uint32_t kReserveEnemyOfKind = 0x8EB76;
inline constexpr uint32_t kSpawnEnemy = 0x8EB8E;
inline constexpr uint32_t kReviveParkedEnemy = 0x8ED8C;
inline constexpr uint32_t kInitEnemyByType = 0x8EF92;
inline constexpr uint32_t kInitEnemyIgnoreRoute = 0x8F08A;
inline constexpr uint32_t kInitEnemyRandomDelay = 0x8F094;
inline constexpr uint32_t kInitEnemyCycleFromRange = 0x8F0E2;
inline constexpr uint32_t kInitEnemyEnableBehaviour = 0x8F0FE;
inline constexpr uint32_t kInitEnemyEnableBehaviour2 = 0x8F108;
inline constexpr uint32_t kInitEnemyFixedDirection = 0x8F11C;
inline constexpr uint32_t kInitBossEnemy = 0x8F156;
inline constexpr uint32_t kInitPlayerLookalike = 0x8F18A;

// Routines of other subsystems.
inline constexpr uint32_t kRandomByte = 0x80F12;
inline constexpr uint32_t kPlaySound = 0x83B46;
inline constexpr uint32_t kStopSound = 0x83D08;
inline constexpr uint32_t kKillGroupMembers = 0x8D07C;
inline constexpr uint32_t kAllocEffectEntity = 0x8D35A;
inline constexpr uint32_t kAllocEnemyEntity = 0x8D3A2;
inline constexpr uint32_t kCollideWithMap = 0x912F8;
inline constexpr uint32_t kTileAttrAtHotspot = 0x91C22;
inline constexpr uint32_t kSmartBombBehaviour = 0x97AC6;
inline constexpr uint32_t kTimedStationaryShotBehaviour = 0x97CA0;
inline constexpr uint32_t kEndShotChain = 0x97D6C;
inline constexpr uint32_t kPickupLifetimeBehaviour = 0x96C46;
inline constexpr uint32_t kPickupCollectedBehaviour = 0x96C96;
inline constexpr uint32_t kTwoThirds = 0x97EDC;
inline constexpr uint32_t kReduceStepsByThird = 0x97EFE;
inline constexpr uint32_t kStepToDirectionBits = 0x97F30;
inline constexpr uint32_t kVelocityFromDirection = 0x97F80;
inline constexpr uint32_t kReverseDirection = 0x98266;
inline constexpr uint32_t kHotspotPosition = 0x9830A;
inline constexpr uint32_t kSubtractHotspotOffset = 0x98342;
inline constexpr uint32_t kFootPosition = 0x98398;
inline constexpr uint32_t kDirectionToAnimNumber = 0x983BA;
inline constexpr uint32_t kOctantToDirection = 0x9842E;
inline constexpr uint32_t kKeepEntityInView = 0x989C8;
inline constexpr uint32_t kFireMapTrigger = 0x9A032;
}  // namespace entry

}  // namespace game::update
