// The game variables, record fields and fixed addresses that more than one subsystem's routines
// use. Each subsystem's own header brings them into its namespace; what only one subsystem uses
// stays there. Variables are offsets from A5 (kVariables); fixed addresses are absolute.
#pragma once

#include <cstdint>

namespace game::vars {

// ---- Fixed addresses ---------------------------------------------------------------------------
inline constexpr uint32_t kMusicTrackRequest = 0x8451C;    // word, music mailbox
inline constexpr uint32_t kFrameSizeTable = 0x9C2D6;       // words by graphics kind
inline constexpr uint32_t kVariables = 0xA606C;            // A5
inline constexpr uint32_t kGameCopperList = 0x10517E;
inline constexpr uint32_t kServiceBase3 = 0xA8000C;        // slots 3 to 59

// ---- EntityRecord fields -----------------------------------------------------------------------
// 119 bytes, big-endian; odd-numbered records lie at odd addresses, their word and long fields too.
inline constexpr int32_t kEntityX = 0x00;                  // word, map pixels
inline constexpr int32_t kEntityY = 0x02;                  // word
inline constexpr int32_t kEntityPrevX = 0x04;              // word, x before this frame's update
inline constexpr int32_t kEntityPrevY = 0x06;              // word
inline constexpr int32_t kEntityLayer = 0x08;              // word
inline constexpr int32_t kEntityStepX = 0x0A;              // word, last step
inline constexpr int32_t kEntityStepY = 0x0C;              // word
inline constexpr int32_t kEntitySpeed = 0x0E;              // word
inline constexpr int32_t kEntityRange = 0x10;              // word; loopCounter in scripts
inline constexpr int32_t kEntityArcSpeed = 0x10;           // byte, thrown objects
inline constexpr int32_t kEntityArcHeight = 0x11;          // byte, thrown objects
inline constexpr int32_t kEntityImpactKind = 0x12;         // word; loopLimit in scripts
inline constexpr int32_t kEntityLoopStep = 0x14;           // word; lineMajor of line shots
inline constexpr int32_t kEntityLoopStart = 0x16;          // long; lineMinor of line shots
inline constexpr int32_t kEntityScriptReturn = 0x1A;       // long; lineMinorStep of line shots
inline constexpr int32_t kEntityAnimIndex = 0x1E;          // word; with +0x20 lineMajorStep
inline constexpr int32_t kEntityPrevAnimIndex = 0x20;      // word
inline constexpr int32_t kEntityScriptPtr = 0x22;          // long, 0 = no script
inline constexpr int32_t kEntityAnimTablePtr = 0x26;       // long, 0 = none; lineError of line shots
inline constexpr int32_t kEntityBehaviourPtr = 0x2A;       // long, 0 = none
inline constexpr int32_t kEntityControlMode = 0x2E;        // word
inline constexpr int32_t kEntityRoutePtr = 0x30;           // long
inline constexpr int32_t kEntityRouteStep = 0x34;          // word
inline constexpr int32_t kEntityRouteNumber = 0x36;        // word
inline constexpr int32_t kEntityRequestedDir = 0x38;       // word, direction code
inline constexpr int32_t kEntityFacing = 0x3A;             // word, direction code
inline constexpr int32_t kEntityDitherLevel = 0x3C;        // signed byte
inline constexpr int32_t kEntityMotionBits = 0x3D;         // byte
inline constexpr int32_t kEntityThinkTimer = 0x3E;         // byte
inline constexpr int32_t kEntityLastControl = 0x3F;        // byte
inline constexpr int32_t kEntitySide = 0x40;               // byte: 0x80/0x81 players, 0xFF pickups
inline constexpr int32_t kEntityClass = 0x41;              // byte
inline constexpr int32_t kEntityType = 0x42;               // byte, 0-42
inline constexpr int32_t kEntityContactBits = 0x43;        // byte
inline constexpr int32_t kEntityWallProbeBits = 0x44;      // byte
inline constexpr int32_t kEntityBehaviourFlags = 0x45;     // bit 5 computer controlled
inline constexpr int32_t kEntityGroupTrigger = 0x46;       // byte, 0 = none
inline constexpr int32_t kEntityGroupId = 0x47;            // byte
inline constexpr int32_t kEntityEnergy = 0x48;             // byte
inline constexpr int32_t kEntityRefreshFlags = 0x49;       // byte, bit 7 hit flash
inline constexpr int32_t kEntityWeaponKind = 0x4A;         // byte, 1-based
inline constexpr int32_t kEntityShotSpeed = 0x4B;          // byte
inline constexpr int32_t kEntityShotRange = 0x4C;          // byte, 16-pixel cells
inline constexpr int32_t kEntityReloadPeriod = 0x4E;       // word
inline constexpr int32_t kEntityReloadTimer = 0x50;        // signed word
inline constexpr int32_t kEntityWeaponPower = 0x52;        // word
inline constexpr int32_t kEntityMuzzleOffsets = 0x54;      // long
inline constexpr int32_t kEntitySpecialCharges = 0x58;     // byte
inline constexpr int32_t kEntitySpecialChargeTime = 0x59;  // byte, 0xFF idle
inline constexpr int32_t kEntityCycleStartFrame = 0x5A;    // word
inline constexpr int32_t kEntityOffscreenFrames = 0x5C;    // word
inline constexpr int32_t kEntityFrame = 0x5E;              // word
inline constexpr int32_t kEntitySizeClass = 0x60;          // word, index of the offset tables
inline constexpr int32_t kEntityGraphicsPtr = 0x62;        // long
inline constexpr int32_t kEntityStepBurst = 0x66;          // signed word, -1 at spawn
inline constexpr int32_t kEntityAiLevel = 0x68;            // word, 0-10
inline constexpr int32_t kEntityRethinkTimer = 0x6A;       // signed word
inline constexpr int32_t kEntityStateFlags = 0x6C;         // bit 7 active, bit 6 drawable
inline constexpr int32_t kEntityDrawFlags = 0x6D;          // bit 7 freeze, 6 queued, 2 dithered
inline constexpr int32_t kEntityLinkedEntity = 0x6E;       // long
inline constexpr int32_t kEntityNextPart = 0x72;           // long
inline constexpr int32_t kEntityColour = 0x76;             // byte, palette bank
inline constexpr int32_t kEntityRecordSize = 119;

// ---- Game variables (offsets from A5) ----------------------------------------------------------
inline constexpr int32_t kJoystickPort0 = 0x74;            // byte
inline constexpr int32_t kJoystickPort1 = 0x75;            // byte
inline constexpr int32_t kFadeRate = 0x78;                 // signed byte
inline constexpr int32_t kLoaderWorkBuffer = 0x70A;        // long
inline constexpr int32_t kFireEdges = 0x711;               // byte
inline constexpr int32_t kMenuInput = 0x712;               // byte
inline constexpr int32_t kSecondPlayerInput = 0x713;       // byte
inline constexpr int32_t kHeapBase = 0x730;                // long
inline constexpr int32_t kHeapFreePtr = 0x738;             // long
inline constexpr int32_t kGameHeapBase = 0x73C;            // long
inline constexpr int32_t kLevelFileBuffer = 0x74C;         // long
inline constexpr int32_t kZoneMapPtr = 0x750;              // long
inline constexpr int32_t kLoadedLevel = 0x760;             // word, -1 none
inline constexpr int32_t kLevelTileSet = 0x762;            // word
inline constexpr int32_t kZoneMusicTablePtr = 0x794;       // long
inline constexpr int32_t kWorldZoneMusicPtr = 0x798;       // long, the world's 16-byte row
inline constexpr int32_t kClockRunning = 0x808;            // byte
inline constexpr int32_t kControlByteP1 = 0x80B;           // byte
inline constexpr int32_t kControlByteP2 = 0x80C;           // byte
inline constexpr int32_t kKeyChar = 0x80F;                 // byte
inline constexpr int32_t kClockFrame = 0x81A;              // byte
inline constexpr int32_t kTimerTicks = 0x826;              // long
inline constexpr int32_t kDisplayStartLine = 0x82F;        // byte
inline constexpr int32_t kPaletteFadeOut = 0xA3C;          // two words
inline constexpr int32_t kPaletteFadeIn = 0xA40;           // two words
inline constexpr int32_t kDrawScreen = 0xA4A;              // long
inline constexpr int32_t kShownScreen = 0xA4E;             // long
inline constexpr int32_t kSpareScreen = 0xA52;             // long
inline constexpr int32_t kTextBitmap = 0xA56;              // long
inline constexpr int32_t kScreenBuffers = 0xA5A;           // three longs
inline constexpr int32_t kDisplayScreen = 0xA86;           // long
inline constexpr int32_t kFramesPerFlip = 0xA94;           // word; its low byte is compared
inline constexpr int32_t kFlipRequest = 0xA97;             // byte
inline constexpr int32_t kBitmapRowBytes = 0xA98;          // long
inline constexpr int32_t kFrameCount = 0xAA4;              // word
inline constexpr int32_t kVblanksSinceFlip = 0xAA8;        // byte
inline constexpr int32_t kCurrentMusicTrack = 0xAC8;       // word
inline constexpr int32_t kCameraX = 0xADE;                 // word
inline constexpr int32_t kCameraY = 0xAE0;                 // word
inline constexpr int32_t kVisibleTileRows = 0xAF2;         // word
inline constexpr int32_t kCameraMode = 0xAF6;              // word
inline constexpr int32_t kMapWidth = 0xAFC;                // word, 16-pixel tiles
inline constexpr int32_t kLevelPalette = 0xB00;            // word
inline constexpr int32_t kSpriteBankTable = 0xB0E;         // bank 0: long graphics, word size class
inline constexpr int32_t kGameMode = 0xC66;                // word: 3 = demo recording
inline constexpr int32_t kConsoleNumberText = 0xCD2;       // 24 bytes; as a field: length, text
inline constexpr int32_t kTimedObjectTimer = 0xD52;        // word
inline constexpr int32_t kTimedObjectPtr = 0xD54;          // long
inline constexpr int32_t kScreenFlashTimer = 0xDB7;        // signed byte
inline constexpr int32_t kStartingLives = 0xDD4;           // word
inline constexpr int32_t kLevelIndex = 0xDF8;              // word
inline constexpr int32_t kExitTablePtr = 0xE02;            // long, ExitEntry records
inline constexpr int32_t kDemoIndex = 0xE12;               // word
inline constexpr int32_t kRecentFacings = 0xEA0;           // 32 bytes
inline constexpr int32_t kConsoleColour = 0xF3C;           // word
inline constexpr int32_t kLevelTotals = 0x1156;            // 12 words
inline constexpr int32_t kShakeActive = 0x11B6;            // byte
inline constexpr int32_t kShakeScrollX = 0x11C0;           // word
inline constexpr int32_t kFileCacheEnabled = 0x11D4;       // word
inline constexpr int32_t kFileCacheFull = 0x11D6;          // byte
inline constexpr int32_t kFileCacheFreePtr = 0x11D8;       // long
inline constexpr int32_t kFileCache = 0x11DC;              // FileCacheEntry records
inline constexpr int32_t kDemoBuffer = 0x1434;  // 0x900 bytes; the white fades' work copy
inline constexpr int32_t kWorkBuffer = 0x1FB4;             // 1 KB of shared scratch space
inline constexpr int32_t kScratchArea = 0x23B4;            // 1200 bytes
inline constexpr int32_t kPlayer1Entity = 0x4884;          // EntityRecord
inline constexpr int32_t kPlayer2Entity = 0x48FB;          // EntityRecord
inline constexpr int32_t kPackedArchivePtr = 0x6E2C;       // long

// ---- Entity table and pools -------------------------------------------------------------------
// 101 records from kEntityTable: 0-19 the enemy pool, 20 and 21 the players, 22-46 the effect pool,
// 47-49 the column records, 50 the null record, 51-100 the shot pool.
inline constexpr int32_t kMapObjects = 0x3EE8;             // 10 MapOverlayObject records of 8 bytes
inline constexpr int32_t kEntityTable = 0x3F38;            // the 20 enemy records first
inline constexpr int32_t kEffectPool = 0x4972;             // 25 records
inline constexpr int32_t kColumnPool = 0x5511;             // 3 records, never allocated
inline constexpr int32_t kNullEntity = 0x5676;             // scratch sprite record
inline constexpr int32_t kShotPool = 0x56ED;               // 50 records
inline constexpr int32_t kLastShotRecord = 0x6DB4;         // record 100
inline constexpr int32_t kEntityTableEnd = 0x6E2B;
inline constexpr int32_t kShotPoolCursor = 0xAB6;          // long, next record to try
inline constexpr int32_t kShotPoolLeft = 0xABA;            // word, records the first pass scans
inline constexpr int32_t kEffectPoolCursor = 0xABC;        // long
inline constexpr int32_t kEffectPoolLeft = 0xAC0;          // word
inline constexpr int32_t kEnemyPoolCursor = 0xAC2;         // long
inline constexpr int32_t kEnemyPoolLeft = 0xAC6;           // word
inline constexpr uint16_t kEnemyPoolSize = 20;
inline constexpr uint16_t kEffectPoolSize = 25;
inline constexpr uint16_t kColumnPoolSize = 3;
inline constexpr uint16_t kShotPoolSize = 50;
inline constexpr uint16_t kScannedRecords = 100;           // the per-frame passes leave record 100 out

// ---- Parked enemies, players, checkpoints and activations ----------------------------------------
// ParkedEnemy, 20 bytes (also the level's placement record); free while its first long is 0.
inline constexpr int32_t kParkedX = 0x00;                  // word
inline constexpr int32_t kParkedY = 0x02;                  // word
inline constexpr int32_t kParkedEnergy = 0x04;             // byte
inline constexpr int32_t kParkedSpeed = 0x05;              // byte
inline constexpr int32_t kParkedAiLevel = 0x06;            // byte
inline constexpr int32_t kParkedAnimIndex = 0x07;          // byte
inline constexpr int32_t kParkedGroupId = 0x08;            // byte
inline constexpr int32_t kParkedRouteNumber = 0x09;        // byte
inline constexpr int32_t kParkedFrame = 0x0A;              // byte
inline constexpr int32_t kParkedDefinition = 0x0B;         // byte; bit 7: never revived
inline constexpr int32_t kParkedWeaponKind = 0x0C;         // byte
inline constexpr int32_t kParkedReloadPeriod = 0x0D;       // byte
inline constexpr int32_t kParkedShotSpeed = 0x0E;          // byte
inline constexpr int32_t kParkedShotRange = 0x0F;          // byte
inline constexpr int32_t kParkedWeaponPower = 0x10;        // byte
inline constexpr int32_t kParkedGroupTrigger = 0x11;       // byte
inline constexpr int32_t kParkedRouteStep = 0x12;          // word
inline constexpr int32_t kParkedSize = 20;
inline constexpr int32_t kParkedCapacity = 500;
// EnemyDefinition, 20 bytes: +0 type word, negative ends the list.
inline constexpr int32_t kEnemyDefinitionSize = 20;

inline constexpr int32_t kPlayerTallies = 0x8;             // 12 words
inline constexpr int32_t kExitTallies = 0x1C;              // playerTallies kind 28, two words
inline constexpr int32_t kPartnerGoalOptions = 0x42;       // three words
inline constexpr int32_t kPlayerLives = 0x50;              // two words; the low byte counts
inline constexpr int32_t kKeyboardJoystick = 0x76;         // byte
inline constexpr int32_t kLevelHeapBase = 0x740;           // long
inline constexpr int32_t kHeapTop = 0x744;                 // long
inline constexpr int32_t kParkedListPtr = 0x754;           // long, 500 records
inline constexpr int32_t kWeaponDefsPtr = 0x76C;           // long, 10-byte WeaponRecords
inline constexpr int32_t kPlayerSetupPtr = 0x774;          // long, four words
inline constexpr int32_t kPartnerParamsPtr = 0x778;        // long, 6-byte entries
inline constexpr int32_t kPlayerGraphicsSize = 0x7BC;      // long; memoryUsage + 0xc
inline constexpr int32_t kControlByteAlt = 0x80D;          // byte
inline constexpr int32_t kEnemiesParkedCount = 0xAAE;      // word
inline constexpr int32_t kEnemiesRevivedCount = 0xAB0;     // word
inline constexpr int32_t kParkedListCount = 0xAB4;         // word, high-water mark 0-500
inline constexpr int32_t kCheckpointEntryCounts = 0xACA;   // ten words
inline constexpr int32_t kPlayer1SpriteGraphics = 0xB3E;   // spriteBankTable slot 6, player 1
inline constexpr int32_t kPlayer2SpriteGraphics = 0xB46;   // slot 7
inline constexpr int32_t kCharacterDefsPtr = 0xCB2;        // long, six longs
inline constexpr int32_t kRespawnPointX = 0xD8C;           // word
inline constexpr int32_t kRespawnPointY = 0xD8E;           // word
inline constexpr int32_t kActivationsRemaining = 0xDC0;    // word
inline constexpr int32_t kActivationsDone = 0xDC2;         // word
inline constexpr int32_t kEnemyDefsPtr = 0xDCA;            // long
inline constexpr int32_t kPlayerCharacter = 0xDDA;         // two words, 0 = no player
inline constexpr int32_t kOpenExitBits = 0xDF4;            // byte
inline constexpr int32_t kCheckpointIndex = 0xDF6;         // word
inline constexpr int32_t kCheckpointsReachedMask = 0xDFA;  // long
inline constexpr int32_t kCheckpointTablePtr = 0xDFE;      // long, x and y words
inline constexpr int32_t kPartnerTargetFrames = 0xE66;     // word, -1 none
inline constexpr int32_t kPartnerTarget = 0xE68;           // long
inline constexpr int32_t kPartnerGoalOptionIndex = 0xE78;  // word
inline constexpr int32_t kPlayer1Profile = 0x1106;         // PlayerProfile, 40 bytes
inline constexpr int32_t kPlayer2Profile = 0x112E;         // PlayerProfile, 40 bytes
inline constexpr int32_t kLevelSetupMark = 0x11AE;         // byte; levelSetupFlag

// ---- Shared by several subsystems' routines ------------------------------------------------------
// Custom-chip registers, as offsets from kCustom (the routines reach them through A3).
inline constexpr int32_t kBltafwmOffset = 0x44;
inline constexpr int32_t kBltalwmOffset = 0x46;
inline constexpr int32_t kBltamodOffset = 0x64;
inline constexpr int32_t kBltaptOffset = 0x50;
inline constexpr int32_t kBltcon0Offset = 0x40;
inline constexpr int32_t kBltcon1Offset = 0x42;
inline constexpr int32_t kBltdmodOffset = 0x66;
inline constexpr int32_t kBltdptOffset = 0x54;
inline constexpr int32_t kBltsizeOffset = 0x58;
inline constexpr int32_t kBltsizvOffset = 0x5C;  // BLTSIZV and BLTSIZH as one long
inline constexpr int32_t kBltcptOffset = 0x48;
inline constexpr int32_t kBltbptOffset = 0x4C;
inline constexpr int32_t kBltcmodOffset = 0x60;
inline constexpr int32_t kBltbmodOffset = 0x62;
inline constexpr int32_t kColor00Offset = 0x180;
inline constexpr uint32_t kCustom = 0xDFF000;
inline constexpr int32_t kDmaconOffset = 0x96;
inline constexpr int32_t kDmaconrOffset = 0x02;
// Game variables and fixed addresses.
inline constexpr int kActiveBit = 7;            // stateFlags
inline constexpr int32_t kBobFillColour = 0x7F2;         // byte, bit k into the k-th plane after
inline constexpr int32_t kBobFillRequest = 0x7F0;        // word, 0xFFxx = paint the fill
inline constexpr int32_t kBobRestoreFlag = 0xF4C;        // byte
inline constexpr int32_t kBobSizeCode = 0x10AE;          // word
inline constexpr int32_t kClipBottom = 0xA9E;            // word
inline constexpr int32_t kClipLeft = 0xAA0;              // word
inline constexpr int32_t kClipRight = 0xAA2;             // word
inline constexpr int32_t kClipTop = 0xA9C;               // word, signed
inline constexpr int32_t kDitherMasksPtr = 0xC96;           // long, eight 128-byte masks
inline constexpr uint32_t kDrawScratch = 0x106BFA;          // the dithered frame
inline constexpr int32_t kDriverCurrentChannel = 0x2D;     // byte
inline constexpr int32_t kDriverPlayingBits = 0x2C;        // byte
inline constexpr int32_t kFileLoadBuffer = 0xA66;        // long
inline constexpr int32_t kHitFlashDraw = 0xDB6;          // byte
inline constexpr uint32_t kHotspotOffsets = 0x9C212;        // x word, y word by size class
inline constexpr int32_t kLoadingScreenArmed = 0x10BE;    // byte
inline constexpr int32_t kMusicFade = 0x11BE;             // word
inline constexpr uint32_t kMusicRequestDelay = 0x8451A;   // word, music mailbox
inline constexpr uint32_t kPicturePlaneBytes = 0x1F40;
inline constexpr int32_t kPicturePlaneStride = 0x7DA;    // long
inline constexpr int32_t kPictureWorkScreen = 0xA6E;     // long
inline constexpr int32_t kPlayfieldPlaneStride = 0x7D6;  // long
inline constexpr int32_t kScreenFadedOut = 0x11AF;        // byte, bit 0
inline constexpr int32_t kSfxSequencePtrs = 0xFB0;        // two longs
inline constexpr uint32_t kSoundDriverState = 0xA343E;
inline constexpr int32_t kSoundEffectTable = 0x780;
inline constexpr int32_t kSoundSequenceTablePtr = 0x784;
inline constexpr int32_t kZeroPadFlag = 0xF44;           // byte, bit 0 only


// Navigation and weapons: blocking-shot placements, counted down by the navigation grid rebuilds.
inline constexpr int32_t kStaticShotsPlaced = 0xE44;     // word; its high byte is tested

// ---- The path search (navigation), which the partner and the behaviours also drive ------------
// The request the callers fill in, the search's limits and the steering words they read back.
inline constexpr int32_t kPathDepth = 0xEC2;               // signed word
inline constexpr int32_t kPathRange = 0xEC4;               // word
inline constexpr int32_t kPathBudget = 0xECE;              // signed word
inline constexpr int32_t kPathBearing = 0xED0;             // word, octant
inline constexpr int32_t kPathTargetsWanted = 0xED2;       // word
inline constexpr int32_t kPathStartX = 0xED8;              // the path request: eight words
inline constexpr int32_t kPathStartY = 0xEDA;
inline constexpr int32_t kPathStartSize = 0xEDC;
inline constexpr int32_t kPathStartLayer = 0xEDE;
inline constexpr int32_t kProbeFacing = 0xEE0;             // word, written only by the wall follower
inline constexpr int32_t kPathTargetX = 0xEE2;
inline constexpr int32_t kPathTargetY = 0xEE4;
inline constexpr int32_t kPathTargetSize = 0xEE6;
inline constexpr int32_t kPathTargetLayer = 0xEE8;
inline constexpr int32_t kPathStartCell = 0xEEA;           // long, a cell of the work grid
inline constexpr int32_t kPathLayer = 0xEFA;               // word
inline constexpr int32_t kSteerFacingOctant = 0xDEE;       // word
inline constexpr int32_t kRayDirectionList = 0xE8C;        // long
inline constexpr int32_t kScreenEdgeDistances = 0xE90;     // 8 words by octant
inline constexpr int32_t kSpecialTileGoalMasks = 0xE2C;    // long: table by tile number - 380
inline constexpr uint32_t kRayOffsetLists = 0x9C3C4;       // 8 longs by octant

// ---- The status panel's values (camera), which the map, players, weapons and update also use ---
inline constexpr int32_t kProfileMaxEnergy = 0x04;         // word, PlayerProfile field
inline constexpr uint16_t kPartnerControlMode = 6;          // a kEntityControlMode value
inline constexpr int32_t kBossEnergyMax = 0xD74;           // word
inline constexpr int32_t kGateDistance = 0xDC4;            // word

// ---- The title screen's hand-over to the text pages (sequences) ----------------------------------
inline constexpr uint32_t kFinalPageOnly = 0x8AE3C;        // word; finalTextPending

// ---- Front-end screens and the shop ----------------------------------------------------------------
inline constexpr int32_t kTextFont = 0xD84;               // long: font base of the text printers
inline constexpr int32_t kPriceListOffset = 0x10CC;       // long: price list in the character block
inline constexpr int32_t kMenuItemTable = 0x10D0;         // long
inline constexpr int32_t kMenuMoveTable = 0x10D4;         // long
inline constexpr int32_t kMenuChosenItem = 0x10F4;        // word: cursor + 1, 0 none
inline constexpr int32_t kMenuCursorStyle = 0x10F6;       // word
inline constexpr int32_t kMenuCursor = 0x10F8;            // word, 0-18
}  // namespace game::vars
