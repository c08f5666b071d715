// Game variables, record fields and fixed addresses of the behaviour routines. Variables are
// offsets from A5 (kVariables); tables and entry points are absolute 68000 addresses. Tables that
// lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"

namespace game::behaviours {

using namespace game::vars;

// Enemy behaviours
// Named by the subsystems that own them.
using game::display::kConvertedPalette;
using game::display::kCurrentPalette;
using game::flow::kBossEntityPtr;
using game::flow::kCeaseFireTimer;
using game::helpers::kComputerControlledBit;
using game::loading::kAiRangeTable;
using game::loading::kAiThinkDelayTable;
using game::loading::kBossWeaponSetsPtr;
using game::loading::kEnemyRouteTablePtr;
using game::loading::kMapHeight;
using game::loading::kMapRowBytes;
using game::loading::kSpriteSlot1;
using game::loading::kSpriteSlot2;
using game::loading::kTileMapPtr;

// ---- EntityRecord fields and bits --------------------------------------------------------------
inline constexpr int32_t kEntityColumnPhase = 0x10;      // word, shot columns (range)
inline constexpr int32_t kEntityColumnHoldTimer = 0x12;  // word, shot columns (impactKind)
inline constexpr int32_t kEntityGunPosition = 0x12;      // word, the boss spinner (impactKind)
inline constexpr int32_t kEntityBaseFrame = 0x12;        // word, pickups (impactKind)
inline constexpr int kHighHopBit = 1;                    // behaviourFlags
inline constexpr int kRouteBit = 4;                      // behaviourFlags
inline constexpr int kRampBit = 5;                       // stateFlags
inline constexpr int kDyingBit = 3;                      // stateFlags
inline constexpr int kDrawableBit = 6;                   // stateFlags
inline constexpr int kBossPhaseBit = 0;                  // drawFlags
inline constexpr int kWallSideBBit = 3;                  // drawFlags: wall memory of side B
inline constexpr int kWallSideABit = 4;                  // drawFlags: wall memory of side A
inline constexpr int kJunctionPauseBit = 5;              // drawFlags
inline constexpr int kMapCollisionBit = 0;               // entityClass
inline constexpr uint8_t kEnemyClass = 3;
inline constexpr uint8_t kPickupClass = 0x30;

// ---- Game variables (A5 offsets) ---------------------------------------------------------------
inline constexpr int32_t kBossWeaponFired = 0xD76;       // byte, bit 0
inline constexpr int32_t kBossWeaponReload = 0xD7A;      // three words
inline constexpr int32_t kExplosionBaseX = 0xD80;        // word, draw-buffer x
inline constexpr int32_t kExplosionBaseY = 0xD82;        // word, view y
inline constexpr int32_t kPathStartX = 0xED8;            // word
inline constexpr int32_t kPathStartY = 0xEDA;            // word
inline constexpr int32_t kPathStartSize = 0xEDC;         // word
inline constexpr int32_t kPathStartLayer = 0xEDE;        // word
inline constexpr int32_t kProbeFacing = 0xEE0;           // word, written only by the wall follower
inline constexpr int32_t kPathTargetX = 0xEE2;           // word
inline constexpr int32_t kPathTargetY = 0xEE4;           // word
inline constexpr int32_t kPathTargetSize = 0xEE6;        // word
inline constexpr int32_t kPathTargetLayer = 0xEE8;       // word
inline constexpr int32_t kExplosionParticles = kWorkBuffer;  // 100 ExplosionParticle records

// ExplosionParticle, 6 bytes; free while its first long is -1.
inline constexpr int32_t kParticleX = 0;                 // word
inline constexpr int32_t kParticleY = 2;                 // word
inline constexpr int32_t kParticleFrameOffset = 4;       // word
inline constexpr int32_t kParticleSize = 6;
inline constexpr uint16_t kParticleCount = 100;
inline constexpr uint8_t kExplosionColour = 10;          // the colour of most shots
inline constexpr uint16_t kBossSequenceFrames = 100;      // counted down to 0: 101 frames

// BossWeaponSet, 10 bytes of the game data.
inline constexpr int32_t kWeaponSetKind = 0x01;          // low byte of the first word
inline constexpr int32_t kWeaponSetReloadBase = 0x02;    // word
inline constexpr int32_t kWeaponSetPower = 0x04;         // word
inline constexpr int32_t kWeaponSetShotSpeed = 0x07;     // low byte
inline constexpr int32_t kWeaponSetShotRange = 0x09;     // low byte
inline constexpr int32_t kWeaponSetSize = 10;

// A colour table is a count word and three bytes an entry; the white flash works on a copy in
// demoBuffer, which holds this many.
inline constexpr uint16_t kDemoBufferColours = (0x900 - 2) / 3;

// ---- Tables of the game image ------------------------------------------------------------------
inline constexpr uint32_t kBossGunPartTable = 0x95BDC;         // 8 entries of 8 bytes
inline constexpr uint32_t kBossFramePatternTable = 0x95CB4;    // 16 signed word offsets
inline constexpr uint16_t kPatternDraws = 512;                 // the random table's period
inline constexpr uint32_t kPauseAnimationTable = 0x96256;      // 8 bytes by octant
inline constexpr uint32_t kWalkerStandAnimTable = 0x96A44;     // 16 words by direction code
inline constexpr uint32_t kTurretFrameTable = 0x96AFE;         // 16 bytes by direction code
inline constexpr uint32_t kRotatingTurretFrameTable = 0x96BC4; // 16 bytes
inline constexpr uint32_t kShotColumnTable = 0x96D7E;          // 16 signed word offsets, lists
inline constexpr uint16_t kShotColumnListWords = 50;           // the words after the offsets
inline constexpr uint32_t kDownTurretFrameTable = 0x96ECE;     // 16 bytes
inline constexpr uint32_t kExplosionFrameTable = 0x9715A;      // 4 word offsets, sequences
inline constexpr uint32_t kExplosionSoundTable = 0x971D4;      // 8 bytes
inline constexpr uint32_t kLargeExplosionFrameTable = 0x973B4;
inline constexpr uint32_t kWallReflectionTable = 0x9B472;      // 16 bytes by contactBits
inline constexpr uint32_t kSizeClassExtents = 0x9C1CA;         // width, height words by size class
inline constexpr uint32_t kBlockedDirectionTable = 0x9BDC6;    // 256 bytes

namespace entry {
// Called in other subsystems.
inline constexpr uint32_t kRandomByte = 0x80F12;
inline constexpr uint32_t kDrawBob32x32 = 0x813CE;
inline constexpr uint32_t kDrawBob16x16 = 0x814F4;
inline constexpr uint32_t kRedrawPlayfield = 0x82A80;
inline constexpr uint32_t kPlaySound = 0x83B46;
inline constexpr uint32_t kBrightenPaletteStep = 0x845D2;
inline constexpr uint32_t kFlipScreens = 0x84678;
inline constexpr uint32_t kStartFadeOut = 0x84936;
inline constexpr uint32_t kStartFadeOutAlt = 0x84942;
inline constexpr uint32_t kDrawEntitiesByLayer = 0x8CB6E;
inline constexpr uint32_t kClearEffectPools = 0x8D036;
inline constexpr uint32_t kClearShotPool = 0x8D06A;
inline constexpr uint32_t kReverseDirectionIfCeaseFire = 0x8DA48;
inline constexpr uint32_t kRemapAnimationIfCeaseFire = 0x8DA5C;
inline constexpr uint32_t kSpawnEffectAAtHotspot = 0x8E916;
inline constexpr uint32_t kFireWeapon = 0x8F1FE;
inline constexpr uint32_t kPlaceStaticShotAtOwner = 0x9010E;
inline constexpr uint32_t kSpawnShotAtOwner = 0x901B8;
inline constexpr uint32_t kTileAttrAtHotspot = 0x91C22;
inline constexpr uint32_t kPathDirectionTowardsTargets = 0x9339A;
inline constexpr uint32_t kFindNearestLivePlayer = 0x94584;
inline constexpr uint32_t kEnemyTryFire = 0x97CDC;
inline constexpr uint32_t kTwoThirds = 0x97EDC;
inline constexpr uint32_t kVelocityFromDirection = 0x97F80;
inline constexpr uint32_t kDirectionVectorA = 0x9804E;
inline constexpr uint32_t kTurnDirectionA = 0x9820E;
inline constexpr uint32_t kTurnDirectionB = 0x9823A;
inline constexpr uint32_t kReverseDirection = 0x98266;
inline constexpr uint32_t kControlBitsToDirection = 0x98292;
inline constexpr uint32_t kDirectionToAnimNumber = 0x983BA;
inline constexpr uint32_t kOctantToDirection = 0x9842E;
inline constexpr uint32_t kDirectionToOctant = 0x98440;
inline constexpr uint32_t kDirectionAndDistanceTo = 0x984FE;
inline constexpr uint32_t kChooseEnemyTarget = 0x9853C;
inline constexpr uint32_t kNavProbe = 0x9B064;

// Enemy behaviours and the boss.
inline constexpr uint32_t kBossSpinnerBehaviour = 0x95B56;
inline constexpr uint32_t kChooseBossFramePattern = 0x95C8C;
inline constexpr uint32_t kFireBossWeaponSets = 0x95D4A;
inline constexpr uint32_t kTryFireBossWeaponSet = 0x95D7A;
inline constexpr uint32_t kPathWalkerBehaviour = 0x95E18;
inline constexpr uint32_t kRequestTargetPathC = 0x95EE0;
inline constexpr uint32_t kWallFollowerBehaviour = 0x95FBA;
inline constexpr uint32_t kEndWallFollowerPause = 0x9625E;
inline constexpr uint32_t kAimingTurretBehaviour = 0x96294;
inline constexpr uint32_t kSteppingChargerBehaviour = 0x96334;
inline constexpr uint32_t kRequestPathToGivenTarget = 0x9646A;
inline constexpr uint32_t kStartChargerRoute = 0x9653E;
inline constexpr uint32_t kAirborneMotionBehaviour = 0x96560;
inline constexpr uint32_t kWalkerShooterBehaviour = 0x96640;
inline constexpr uint32_t kRequestTargetPathA = 0x9677C;
inline constexpr uint32_t kAnimatedWalkerBehaviour = 0x967C0;
inline constexpr uint32_t kRequestTargetPathB = 0x96934;
inline constexpr uint32_t kAnimatedWalkerAliases[] = {0x96A64, 0x96A66, 0x96A68, 0x96A6A, 0x96A6C};
inline constexpr uint32_t kTimedWalkerBehaviour = 0x96A6E;
inline constexpr uint32_t kEmptyBehaviour = 0x96AA8;
inline constexpr uint32_t kFireAtTargetBehaviour = 0x96AAA;
inline constexpr uint32_t kTurretBehaviour = 0x96ABA;
inline constexpr uint32_t kFixedTurretBehaviour = 0x96B0E;
inline constexpr uint32_t kRotatingTurretBehaviour = 0x96B40;
inline constexpr uint32_t kProximityAttackBehaviour = 0x96BD4;
inline constexpr uint32_t kPickupLifetimeBehaviour = 0x96C46;
inline constexpr uint32_t kPickupCollectedBehaviour = 0x96C96;
inline constexpr uint32_t kShotColumnBehaviour = 0x96CAE;
inline constexpr uint32_t kDownFacingTurretBehaviour = 0x96E02;
inline constexpr uint32_t kDirectionToHumanPlayer = 0x96EB4;
inline constexpr uint32_t kReloadCountdownBehaviour = 0x96EDE;
inline constexpr uint32_t kPopUpShooterBehaviour = 0x96EE4;
inline constexpr uint32_t kBounceOffWallsBehaviour = 0x96F34;
inline constexpr uint32_t kBossExplosionSequence = 0x97008;
inline constexpr uint32_t kSpawnExplosionParticle = 0x97110;
inline constexpr uint32_t kPlayRandomExplosionSound = 0x971BA;
inline constexpr uint32_t kBossFinalDestructionSequence = 0x971DC;
inline constexpr uint32_t kSpawnLargeExplosionParticle = 0x9736C;
}  // namespace entry

}  // namespace game::behaviours
