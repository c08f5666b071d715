// Game variables, record fields and fixed addresses of the behaviour routines. Variables are
// offsets from A5 (kVariables); tables and entry points are absolute 68000 addresses. Tables that
// lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
#include "game/entries.h"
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
using namespace game::entries;
}  // namespace entry



// Shots and script blocks
// Named by the subsystems that own them.
using game::flow::kBossPointX;
using game::flow::kBossPointY;
using game::flow::kEndingReady;
using game::flow::kEnemiesSpawnedCount;
using game::flow::kFinalBattleFlag;
using game::flow::kLevelStartSpecials;
using game::flow::kLevelState;
using game::flow::kPlayerLevelReached;
using game::flow::kRespawnCameraRequest;
using game::flow::kSpecialSlotsP1;
using game::flow::kSpecialSlotsP2;
using game::loading::kBossPhase2Energy;
using game::loading::kRouteSpeed;

// ---- EntityRecord overlays of the shots --------------------------------------------------------
inline constexpr int32_t kShotLineMajor = 0x14;            // word
inline constexpr int32_t kShotLineMinor = 0x16;            // long, its low word counts
inline constexpr int32_t kShotLineMinorStep = 0x1A;        // long, packed (x << 16) | y step
inline constexpr int32_t kShotLineMajorStep = 0x1E;        // long, packed
inline constexpr int32_t kShotLineError = 0x26;            // long
inline constexpr int32_t kShotLingerFrames = 0x12;         // word, the lingering shot's impactKind
inline constexpr int32_t kShotEmitterLife = 0x2E;          // word
inline constexpr int32_t kShotEmitterFrameDelay = 0x36;    // word
inline constexpr int32_t kShotChainStepY = 0x12;           // word
inline constexpr int32_t kShotChainStepX = 0x14;           // word
inline constexpr int32_t kShotTrailFrameNear = 0x36;       // byte
inline constexpr int32_t kShotTrailFrameFar = 0x37;        // byte
inline constexpr int32_t kShotTrailSpacing = 0x50;         // word
inline constexpr int32_t kSeekerTargetX = 0x4E;            // word, reloadPeriod
inline constexpr int32_t kSeekerTargetY = 0x50;            // word, reloadTimer
inline constexpr int32_t kSeekerOwner = 0x54;              // long, muzzleOffsets
inline constexpr int32_t kStationaryLife = 0x36;           // word, routeNumber
inline constexpr int32_t kBlastDriftX = 0x34;              // word, routeStep
inline constexpr int32_t kBlastDriftY = 0x36;              // word, routeNumber
inline constexpr int32_t kFacingLowByte = 0x3B;            // byte of facing
inline constexpr int32_t kHopSteps = 0x66;                 // word, stepBurst

// ---- Bits ---------------------------------------------------------------------------------------
inline constexpr int kShotDrawnBit = 0;                    // stateFlags: drawn in the last frame
inline constexpr int kShotDyingBit = 3;                    // stateFlags
inline constexpr int kLeftLevelBit = 4;                    // stateFlags, players
inline constexpr int kAwaitingRespawnBit = 0;              // drawFlags; the boss's phase flag too
inline constexpr int kPartnerBit = 5;                      // behaviourFlags
inline constexpr int kPlayerInLineBit = 3;                 // behaviourFlags
inline constexpr int kKeepsShotOnHitBit = 6;               // behaviourFlags
inline constexpr int kRouteFollowerBit = 4;                // behaviourFlags
inline constexpr int kFacingDownBit = 1;                   // facing

// ---- Game variables (A5 offsets) ----------------------------------------------------------------
inline constexpr int32_t kPlayerLivesP1 = 0x51;            // byte, low byte of playerLives
inline constexpr int32_t kPlayerLivesP2 = 0x53;            // byte
inline constexpr int32_t kProfileSelectedSpecial = 0x18;   // PlayerProfile word
inline constexpr int32_t kProfileSpecialSlots = 0x1A;      // PlayerProfile 4 bytes

// ---- Values ---------------------------------------------------------------------------------------
inline constexpr uint32_t kPlayer1Record = kVariables + kPlayer1Entity;  // 0xAA8F0
inline constexpr uint8_t kGameOver = 0xFB;
inline constexpr uint16_t kRespawnCameraDelay = 20;
inline constexpr uint8_t kSeekerDamage = 120;
inline constexpr uint16_t kSeekerFrameBase = 52;
inline constexpr uint8_t kFlashFrames = 15;
inline constexpr uint16_t kSmartBombSound = 82;
inline constexpr uint16_t kSpawnSound = 36;
inline constexpr uint16_t kCueSound = 97;
inline constexpr uint16_t kHopSound = 102;
inline constexpr uint32_t kSpottingFreeAnimTable = 0xA087C;
inline constexpr uint32_t kLineLaneMask = 0x0FFF0FFF;

// ---- Tables of the game image -----------------------------------------------------------------------
inline constexpr uint32_t kHomingOctantFrames = 0x97464;          // 8 bytes
inline constexpr uint32_t kHomingDirectionOctants = 0x9746C;      // 16 bytes
inline constexpr uint32_t kUncheckedHomingOctantFrames = 0x97E72;
inline constexpr uint32_t kUncheckedHomingDirectionOctants = 0x97E7A;


}  // namespace game::behaviours
