// Game variables, record fields and fixed addresses of the entity update: the update loop, the
// animation scripts, the collision box lists, shot hits, body contacts, drops, effects and enemy
// spawning. Variables are offsets from A5 (kVariables); tables and entry points are absolute
// 68000 addresses. Tables that lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/entries.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"

namespace game::update {

using namespace game::vars;
// Named by the subsystems that own them.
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
using namespace game::entries;
}  // namespace entry

}  // namespace game::update
