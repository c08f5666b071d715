// Game variables, record bits and fixed addresses of the player control and the computer partner.
// Variables are offsets from A5 (kVariables); tables and entry points are absolute 68000
// addresses. Every table named here lies in the game image and is read where it lies.
#pragma once

#include <cstdint>

#include "game/entities/entities_vars.h"
#include "game/entries.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"

namespace game::players {

using namespace game::vars;
// Named by the subsystems that own them.
using game::entities::kActivationTargetClass;
using game::entities::kDitheredBit;
using game::entities::kDownBit;
using game::entities::kDrawableBit;
using game::entities::kDrawnBit;
using game::entities::kDyingBit;
using game::entities::kFreezeBit;
using game::entities::kPartnerControl;
using game::entities::kPickupClass;
using game::entities::kRampBit;
using game::entities::kWaitingToEnterBit;
using game::flow::kBossPointX;
using game::flow::kBossPointY;
using game::flow::kDodgeCooldown;
using game::flow::kEvadeCooldown;
using game::flow::kExitCountdown;
using game::flow::kExtraLifeIndex;
using game::flow::kFinalBattleFlag;
using game::flow::kFollowIdleCounter;
using game::flow::kHazardCooldown;
using game::flow::kLevelState;
using game::flow::kPartnerGoalCellX;
using game::flow::kPartnerGoalCellY;
using game::flow::kPartnerGoalTimer;
using game::flow::kPendingExit;
using game::flow::kPlayer2BaseSpeed;
using game::flow::kPlayerScore;
using game::flow::kRespawnInvulnerabilityTimer;
using game::flow::kStuckDetectors;
using game::flow::serviceDisplacement;
using game::loading::kAiRangeTable;
using game::loading::kAiThinkDelayTable;
using game::loading::kExtraLifeTablePtr;
using game::loading::kHazardListPtr;
using game::loading::kMapRowBytes;
using game::loading::kNeighbourOffsets;
using game::loading::kRespawnInvulnerabilityDuration;
using game::loading::kSpecialArmDelay;
using game::loading::kTileMapPtr;

// ---- EntityRecord bits ---------------------------------------------------------------------------
inline constexpr int kRunBehaviourBit = 0;      // behaviourFlags
inline constexpr int kKeepingPaceBit = 1;       // behaviourFlags: partner beside player 1
inline constexpr int kSpecialArmedBit = 2;      // behaviourFlags
inline constexpr int kComputerBit = 5;          // behaviourFlags
inline constexpr int kSpecialHeldBit = 2;       // stateFlags: special button held last frame
inline constexpr int kPlayerSideBit = 7;        // side
inline constexpr int kFireBit = 7;              // control byte
inline constexpr int kFirePressedBit = 6;       // control byte
inline constexpr int kSpecialActionBit = 5;     // control byte
inline constexpr uint8_t kInertClass = 0;
inline constexpr int kSpecialChargesBit = 1;    // refreshFlags: redraw the special charges
inline constexpr int kSpecialIconBit = 3;       // refreshFlags
inline constexpr int kIconBlinkBit = 4;         // refreshFlags
inline constexpr uint8_t kSpecialIconBits = 0x18;
inline constexpr uint32_t kSpecialArmedSound = 65;
inline constexpr uint16_t kRecentFacingMask = 31;
inline constexpr int kTargetDyingClassBit = 2;  // entityClass: checked for dying by the first scan
// entityType: never a target of the partner's scans; 29 only while armed and thinking, and a
// partner of that type sees no enemy at all.
inline constexpr uint8_t kUntargetedType28 = 28;
inline constexpr uint8_t kUntargetedType38 = 38;
inline constexpr uint8_t kUntargetedType40 = 40;
inline constexpr uint8_t kType29 = 29;
inline constexpr uint16_t kArrivalAnimation = 5;
inline constexpr int16_t kNoTargetDistance = 100;
inline constexpr int32_t kFramedRows = 13;       // rows 3 to 15 of the work grid get side frames
// Reflexes.
inline constexpr uint16_t kEvadeDistance = 32;    // pixels, Chebyshev
inline constexpr uint16_t kReflexCooldown = 3;
inline constexpr uint16_t kHazardFireCooldown = 10;
inline constexpr uint32_t kReflexHoldPixels = 32;
inline constexpr uint8_t kDodgeClassA = 1;        // shotThreatClassTable: turn by table A
inline constexpr uint8_t kDodgeClassB = 3;        // turn by table B; other non-zero: at random
inline constexpr uint8_t kAnyLayerShotType13 = 13;  // shots that threaten on every level
inline constexpr uint8_t kAnyLayerShotType31 = 31;
inline constexpr uint8_t kFadeSteps = 8;
// Respawn, extra lives and the hand-over.
inline constexpr uint8_t kDownPanelParts = 0x2B;      // refreshFlags ORed in for a pending player
inline constexpr uint8_t kRevivedPanelParts = 0x4F;   // refreshFlags of a revived player
inline constexpr uint32_t kExtraLifeSound = 73;
inline constexpr uint8_t kMaxSpecialCharges = 6;
// Player behaviour.
inline constexpr uint16_t kHumanExitFrames = 250;   // a human left behind goes after these
inline constexpr uint16_t kPartnerExitFrames = 30;
inline constexpr uint16_t kCountdownSoundFrames = 32;
inline constexpr uint16_t kCountdownSounds = 5;
inline constexpr uint16_t kOffscreenFrames = 30;
inline constexpr uint8_t kThinkFrames = 8;
inline constexpr uint16_t kTargetFrames = 30;
// Pursuit and following.
inline constexpr uint16_t kOwnSearchBudget = 500;  // the partner's searches run on a budget of their own
inline constexpr uint16_t kStraightLeg = 1;        // search status: one straight leg from the start
inline constexpr int kAnyPickupGoalBit = 0;        // goal bits
inline constexpr int kHealthGoalBit = 1;
inline constexpr int kLivesGoalBit = 4;
inline constexpr uint16_t kFollowSearchDepth = 5;
inline constexpr uint16_t kFollowSearchRange = 40;
inline constexpr int32_t kKeepCourseAnswer = -2;
inline constexpr uint32_t kFollowAheadFar = 32;
inline constexpr uint32_t kFollowAheadNear = 16;
inline constexpr uint16_t kFollowNear = 16;
inline constexpr uint32_t kKeepPacePixels = 64;
inline constexpr uint32_t kFollowHoldPixels = 16;
inline constexpr uint32_t kProbeDistance = 32;     // the leader's probe points
inline constexpr uint16_t kFollowDirect = 32;      // closer than this on one level: no search
inline constexpr uint16_t kMaxRethinkFrames = 20;
inline constexpr uint32_t kIdleRethinkFrames = 10;
inline constexpr uint32_t kBossAttackPixels = 16;

// ---- StuckDetector (6 bytes, by side bit 0) -------------------------------------------------------
inline constexpr int32_t kStuckCount = 0;            // word
inline constexpr int32_t kStuckPosition = 2;         // long, x then y
inline constexpr int32_t kStuckDetectorSize = 6;
inline constexpr uint16_t kStuckCalls = 150;

// ---- HazardRecord --------------------------------------------------------------------------------
inline constexpr int32_t kHazardCellX = 0x00;        // word
inline constexpr int32_t kHazardCellY = 0x02;        // word
inline constexpr int32_t kHazardScriptNumber = 0x0C; // word

// ---- Game variables (A5 offsets) -------------------------------------------------------------------
inline constexpr int32_t kGoalScanCellX = 0xE56;            // word, with goalScanCellY at 0xE58
inline constexpr int32_t kGoalScanCellY = 0xE58;            // word
inline constexpr int32_t kFollowLeaderX = 0xE62;            // word
inline constexpr int32_t kFollowLeaderY = 0xE64;            // word
inline constexpr int32_t kThreatShotFacing = 0xE70;         // word
inline constexpr int32_t kThreatShotDistance = 0xE72;       // word
inline constexpr int32_t kThreatClass = 0xE74;              // byte
inline constexpr int32_t kPartnerHoldFrames = 0xE7A;        // word
inline constexpr int32_t kRecentFacingIndex = 0xEC0;        // word, 0-31
// The path request of the navigation searches is named in game/game_vars.h.
inline constexpr int32_t kNavFirstCell = kScratchArea + 31; // row 1, column 1 of the work grid
inline constexpr int32_t kProfileFullEnergy = kProfileMaxEnergy + 1;  // byte
inline constexpr int32_t kPlayer1Energy = kPlayer1Entity + kEntityEnergy;

// ---- Navigation work grid --------------------------------------------------------------------------
inline constexpr int32_t kNavColumns = 30;
inline constexpr int32_t kNavCells = 600;
inline constexpr uint16_t kNavLastColumn = 28;              // of the map cells from the origin
inline constexpr uint16_t kNavLastRow = 18;
inline constexpr uint16_t kGridMargin = 48;                 // pixels left of and above the camera cell
inline constexpr uint8_t kBlockedCell = 0xFF;
inline constexpr uint8_t kFrameCell = 0x80;

// ---- Tile classes (high byte of a TileCell AND 0x38) -----------------------------------------------
inline constexpr uint16_t kTileLayerBits = 0x600;
inline constexpr uint16_t kTileClassMask = 0x38;
inline constexpr uint16_t kHazardTileClass = 0x18;
inline constexpr uint16_t kRampTileClass = 0x10;
inline constexpr uint16_t kSpecialTileClass = 0x30;
inline constexpr uint16_t kGoalTileClass = 0x38;
inline constexpr int kHiddenTriggerBit = 14;
inline constexpr uint16_t kTileNumberMask = 0x1FF;
inline constexpr uint16_t kFirstSpecialTile = 380;

// ---- Tables of the game image ----------------------------------------------------------------------
inline constexpr uint32_t kExitCountdownSounds = 0x9474C;   // 6 words
inline constexpr uint32_t kControlModeHandlers = 0x9477C;   // 7 longs
inline constexpr uint32_t kPartnerStandAnimations = 0x949C2;  // 16 words by facing
inline constexpr uint32_t kWalkAnimations = 0x94C80;        // 16 words by direction
inline constexpr uint32_t kFireAnimations = 0x94CA0;
inline constexpr uint32_t kStandAnimations = 0x94CFE;
inline constexpr uint32_t kHazardAvoidFlags = 0x9579C;      // bytes by hazard script number
inline constexpr uint32_t kShotThreatClassTable = 0x9B432;  // 64 bytes
inline constexpr uint32_t kPartnerGoalTimeTable = 0x9B482;  // bytes by aiLevel
inline constexpr uint32_t kSightRayOffsets = 0x9C2E8;       // word pairs, negative first word ends

// ---- Host services (the long at kServiceBase3, then JSR d(An)) -------------------------------------
inline constexpr int32_t kSvcSpecialPowerBegin = serviceDisplacement(8);
inline constexpr int32_t kSvcSpecialPowerEnd = serviceDisplacement(9);
inline constexpr int32_t kSvcReadAnalogControls = serviceDisplacement(12);
inline constexpr int32_t kSvcCountDeath = serviceDisplacement(31);

namespace entry {
using namespace game::entries;
}  // namespace entry

}  // namespace game::players
