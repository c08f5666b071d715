// Game variables, record fields and fixed addresses of the behaviour routines. Variables are
// offsets from A5 (kVariables); tables and entry points are absolute 68000 addresses. Tables that
// lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/camera/camera_vars.h"
#include "game/display/display_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"
#include "game/navigation/navigation_vars.h"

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
using game::navigation::kPathStartX;  // word
using game::navigation::kPathStartY;  // word
using game::navigation::kPathStartSize;  // word
using game::navigation::kPathStartLayer;  // word
using game::navigation::kProbeFacing;  // word, written only by the wall follower
using game::navigation::kPathTargetX;  // word
using game::navigation::kPathTargetY;  // word
using game::navigation::kPathTargetSize;  // word
using game::navigation::kPathTargetLayer;  // word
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



// Shots and script blocks
// Named by the subsystems that own them.
using game::camera::kBossEnergyMax;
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

namespace entry {
// Shots and script blocks
inline constexpr uint32_t kRangedShotBehaviour = 0x973F8;
inline constexpr uint32_t kHomingShotBehaviour = 0x9741A;
inline constexpr uint32_t kHomingShotEnd = 0x9747C;                // a code piece of gameMain
inline constexpr uint32_t kStraightShotBehaviour = 0x97484;
inline constexpr uint32_t kUncheckedStraightShotBehaviour = 0x97496;
inline constexpr uint32_t kSlowRangedShotBehaviour = 0x974B8;
inline constexpr uint32_t kAnimatedShotBehaviour = 0x974DC;
inline constexpr uint32_t kLingeringShotBehaviour = 0x97528;
inline constexpr uint32_t kSplittingShotBehaviour = 0x97596;
inline constexpr uint32_t kUncheckedStraightShotBehaviourAlt = 0x975D2;
inline constexpr uint32_t kLineShotBehaviour = 0x975F4;
inline constexpr uint32_t kUncheckedLineShotBehaviour = 0x97606;
inline constexpr uint32_t kLineEmitterShotBehaviour = 0x97664;
inline constexpr uint32_t kChainedShotBehaviour = 0x976A6;
inline constexpr uint32_t kTwinSpreadShotBehaviour = 0x9774C;
inline constexpr uint32_t kShotImpactDispatch = 0x977F4;
inline constexpr uint32_t kShotImpactReturn = 0x97824;
inline constexpr uint32_t kImpactStubC = 0x97826;                 // the six stubs: gameMain pieces
inline constexpr uint32_t kImpactStubB = 0x9782C;
inline constexpr uint32_t kImpactStubH = 0x97832;
inline constexpr uint32_t kImpactStubA = 0x97838;
inline constexpr uint32_t kImpactStubAOrB = 0x9783E;
inline constexpr uint32_t kImpactStubCOrH = 0x97844;
inline constexpr uint32_t kTargetSeekingShotBehaviour = 0x9784A;
inline constexpr uint32_t kArcingBombBehaviour = 0x978EC;
inline constexpr uint32_t kArcingBombReturn = 0x97950;
inline constexpr uint32_t kArcingBombLanded = 0x97952;            // a code piece of gameMain
inline constexpr uint32_t kEightWayBombBehaviour = 0x97972;
inline constexpr uint32_t kBlastSpecialBehaviour = 0x979BA;
inline constexpr uint32_t kBlastShotBehaviour = 0x979F6;
inline constexpr uint32_t kSmartBombBehaviour = 0x97AC6;
inline constexpr uint32_t kUpdateArcFlight = 0x97B6E;
inline constexpr uint32_t kArcBurstShotBehaviour = 0x97C36;
inline constexpr uint32_t kTimedStationaryShotBehaviour = 0x97CA0;
inline constexpr uint32_t kStationaryAnimatedShotBehaviour = 0x97CB6;
inline constexpr uint32_t kEndShotChain = 0x97D6C;
inline constexpr uint32_t kCyclingFrameShotBehaviour = 0x97D8C;
inline constexpr uint32_t kUncheckedCyclingFrameShotBehaviour = 0x97DD4;
inline constexpr uint32_t kUncheckedLineEmitterShotBehaviour = 0x97E0A;
inline constexpr uint32_t kUncheckedHomingShotBehaviour = 0x97E3A;
inline constexpr uint32_t kUncheckedHomingShotEnd = 0x97E8A;       // a code piece of gameMain

inline constexpr uint32_t kPlayerDownScript = 0x9FEBA;             // code address of the block
inline constexpr uint32_t kPlayerDownCameraRequest = 0x9FFC6;
inline constexpr uint32_t kPlayerDownPartner = 0x9FFD6;
inline constexpr uint32_t kFinalBattleRespawnInPlace = 0xA003E;
inline constexpr uint32_t kFinalBattleRespawnReturn = 0xA0082;
inline constexpr uint32_t kStartDyingScriptA = 0xA059E;
inline constexpr uint32_t kStartDyingScriptB = 0xA0658;
inline constexpr uint32_t kStartDyingScriptC = 0xA06A8;
inline constexpr uint32_t kCountActivationScript = 0xA05C2;
inline constexpr uint32_t kCountActivationTail = 0xA05D6;
inline constexpr uint32_t kActivationAnimScript = 0xA0608;
inline constexpr uint32_t kFaceUpScript = 0xA0ABE;
inline constexpr uint32_t kFaceUpRightScript = 0xA0B32;
inline constexpr uint32_t kFaceRightScript = 0xA0BA6;
inline constexpr uint32_t kFaceDownRightScript = 0xA0C1A;
inline constexpr uint32_t kFaceDownScript = 0xA0C8E;
inline constexpr uint32_t kFaceDownLeftScript = 0xA0D02;
inline constexpr uint32_t kFaceLeftScript = 0xA0D76;
inline constexpr uint32_t kFaceUpLeftScript = 0xA0DEA;
inline constexpr uint32_t kMoveCountScript = 0xA0E14;
inline constexpr uint32_t kMoveStepScript = 0xA0E42;
inline constexpr uint32_t kSoundCueScript = 0xA1016;
inline constexpr uint32_t kLiftOffLayerScript = 0xA1272;
inline constexpr uint32_t kLandOnLayerScript = 0xA1292;
inline constexpr uint32_t kBranchOnRouteNumberScript = 0xA1362;
inline constexpr uint32_t kHopUpScript = 0xA1642;
inline constexpr uint32_t kHopRightScript = 0xA1650;
inline constexpr uint32_t kHopDownScript = 0xA165E;
inline constexpr uint32_t kHopLeftScript = 0xA166C;
inline constexpr uint32_t kHopStart = 0xA1672;
inline constexpr uint32_t kHopFrameScript = 0xA16A2;
inline constexpr uint32_t kHopTakeOffScript = 0xA16CE;
inline constexpr uint32_t kHopStepScript = 0xA1710;
inline constexpr uint32_t kFireWeaponKindScript = 0xA1810;
inline constexpr uint32_t kPlaceStaticShotScriptA = 0xA1B24;
inline constexpr uint32_t kPlaceStaticShotScriptB = 0xA1B52;
inline constexpr uint32_t kPlaceStaticShotScriptC = 0xA1B80;
inline constexpr uint32_t kSpawnerReloadScript = 0xA1F54;
inline constexpr uint32_t kSpawnOneEnemyScript = 0xA1FD4;
inline constexpr uint32_t kSpawnEnemyGroupScript = 0xA2042;
inline constexpr uint32_t kQuietHopUpScript = 0xA239C;
inline constexpr uint32_t kQuietHopRightScript = 0xA23AA;
inline constexpr uint32_t kQuietHopDownScript = 0xA23B8;
inline constexpr uint32_t kQuietHopLeftScript = 0xA23C6;
inline constexpr uint32_t kQuietHopStart = 0xA23CC;
inline constexpr uint32_t kQuietHopFrameScript = 0xA23FC;
inline constexpr uint32_t kQuietHopTakeOffScript = 0xA242A;
inline constexpr uint32_t kQuietHopStepScript = 0xA2478;
inline constexpr uint32_t kBossPhaseFlagScript = 0xA2604;
inline constexpr uint32_t kBossDefeatScript = 0xA2648;
inline constexpr uint32_t kBossEnergyScript = 0xA26A6;

// Routines of other subsystems.
inline constexpr uint32_t kMarkAllTilesDirty = 0x82A6C;
inline constexpr uint32_t kStopSound = 0x83D08;
inline constexpr uint32_t kStartDitherFreeze = 0x8CE78;
inline constexpr uint32_t kReplaceWithDitheredCopy = 0x8CE90;
inline constexpr uint32_t kRegisterActivation = 0x8CFC8;
inline constexpr uint32_t kFindActivationTarget = 0x8CFF6;
inline constexpr uint32_t kSpawnEffectAOrB = 0x8E904;
inline constexpr uint32_t kSpawnEffectB = 0x8E958;
inline constexpr uint32_t kSpawnEffectCOrH = 0x8E98C;
inline constexpr uint32_t kSpawnEffectH = 0x8E996;
inline constexpr uint32_t kSpawnEffectC = 0x8E9D0;
inline constexpr uint32_t kSpawnEnemy = 0x8EB8E;
inline constexpr uint32_t kFireWeaponKind = 0x8F202;               // second entry of fireWeapon
inline constexpr uint32_t kPlaceImpactAtOwner = 0x8F908;
inline constexpr uint32_t kPlaceEffectAtOwner = 0x8FAA0;
inline constexpr uint32_t kFireFourWayShots = 0x8FC5C;
inline constexpr uint32_t kFireEightWayBurst = 0x8FE5C;
inline constexpr uint32_t kSpecialEightWayBlast = 0x9068C;
inline constexpr uint32_t kSpecialEightWayFire = 0x90882;
inline constexpr uint32_t kDestroyAllEnemies = 0x910C2;
inline constexpr uint32_t kChasePlayersDirection = 0x9390A;
inline constexpr uint32_t kRespawnPlayer = 0x9510A;
inline constexpr uint32_t kStepToDirectionBits = 0x97F30;
inline constexpr uint32_t kStepAlongFacing = 0x982AC;
}  // namespace entry

}  // namespace game::behaviours
