// Game variables, record fields and fixed addresses used by the game's entry routine and its
// helpers. Variables are offsets from A5 (kVariables); fixed addresses are absolute.
#pragma once

#include <cstdint>

#include "game/game_vars.h"

namespace game::flow {

using namespace game::vars;

// ---- Fixed memory -------------------------------------------------------------------------------
inline constexpr uint32_t kImageBase = 0x80000;
inline constexpr uint32_t kMemoryConfig = 0x8003E;        // byte, 7 at boot
inline constexpr uint32_t kMemoryTopPtr = 0x80040;        // long memoryTop
inline constexpr uint32_t kFileCacheBasePtr = 0x80044;    // long: image base, then the file cache
inline constexpr uint32_t kBootSnapshotName = 0x8005C;
inline constexpr uint32_t kLevelStartSnapshotName = 0x80326;
inline constexpr uint32_t kRandomTable = 0x80F24;         // 512 bytes of the image
inline constexpr uint32_t kTrapVector = 0x84;             // the trap used to enter supervisor mode
inline constexpr uint32_t kSupervisorStackTop = 0xA6068;
inline constexpr uint32_t kClearedVariablesEnd = 0x102483;  // last byte cleared at boot
inline constexpr uint32_t kCopperListTemplate = 0x102486;
inline constexpr uint32_t kCopperListBytes = 5756;
inline constexpr uint32_t kHeapStart = 0x1071FA;          // first free byte behind the image
inline constexpr uint32_t kMemoryTop = 0x1FD800;
inline constexpr uint32_t kFileCacheOffset = 0x130000;    // from the image base
inline constexpr uint32_t kBeamPosition = 0xDFF004;       // VPOSR and VHPOSR read as one long

// Host-service table: the game loads a base long and calls at a displacement from it.
inline constexpr uint32_t kServiceBase1 = 0xA80004;       // slots 1 and 2
inline constexpr int32_t serviceDisplacement(int slot) { return 4 * (slot - 3); }
inline constexpr int kSvcDemoEnded = 15;
inline constexpr int kSvcShowHostMenu = 16;
inline constexpr int kSvcQuitToTitle = 23;
inline constexpr int kSvcOpenPauseMenu = 24;
inline constexpr int kSvcPauseSignPosition = 25;
inline constexpr int kSvcAwaitLoadingTimer = 27;
inline constexpr int kSvcRecordWorldEvent = 42;

// ---- Game variables (offsets from A5) ----------------------------------------------------------
inline constexpr int32_t kPlayerScore = 0x48;             // two longs
inline constexpr int32_t kAttractDemoMask = 0x7FE;        // byte
inline constexpr int32_t kStartupFlag = 0x80A;            // byte, cleared at boot, 0xFF after it
inline constexpr int32_t kFirstCopperLine = 0x82E;        // byte, 0x29 or 0x39
inline constexpr int32_t kFlipTimerByte = 0xA96;          // byte, cleared per level
inline constexpr int32_t kFrameCountHigh = 0xAA6;         // word
inline constexpr int32_t kBootWordAAA = 0xAAA;            // word, cleared at boot
inline constexpr int32_t kEnemiesSpawnedCount = 0xAB2;    // word
inline constexpr int32_t kRespawnCameraRequest = 0xAE6;   // word, -1 none
inline constexpr int32_t kRespawnCameraFrom = 0xAE8;      // two words x, y
inline constexpr int32_t kRespawnCameraTo = 0xAEC;        // two words x, y
inline constexpr int32_t kShakeTimer = 0xAF0;             // word, -1 none
inline constexpr int32_t kSpriteBank0SizeClass = 0xB12;   // word
inline constexpr int32_t kRandomState = 0xC68;            // high long, then low long at 0xC6C
inline constexpr int32_t kRandomStateLow = 0xC6C;
inline constexpr int32_t kRandomTableIndex = 0xC70;       // word
inline constexpr int32_t kLineStepMajor = 0xD1E;          // word   (lineStepState)
inline constexpr int32_t kLineStepMinor = 0xD20;          // long
inline constexpr int32_t kLineStepMinorStep = 0xD24;      // long
inline constexpr int32_t kLineStepMajorStep = 0xD28;      // long
inline constexpr int32_t kLineStepError = 0xD2C;          // long
inline constexpr int32_t kBoostTimer = 0xD3C;             // word
inline constexpr int32_t kInvulnerabilityTimer = 0xD4E;   // word
inline constexpr int32_t kRespawnInvulnerabilityTimer = 0xD50;  // word
inline constexpr int32_t kCeaseFireTimer = 0xD58;         // word
inline constexpr int32_t kFreezeTimer = 0xD5A;            // word
inline constexpr int32_t kLevelStartSpecials = 0xD5C;     // two words
inline constexpr int32_t kSpecialSlotsP1 = 0xD60;         // long
inline constexpr int32_t kSpecialSlotsP2 = 0xD64;         // long
inline constexpr int32_t kBossPointX = 0xD68;             // word
inline constexpr int32_t kBossPointY = 0xD6A;             // word
inline constexpr int32_t kBossEntityPtr = 0xD6C;          // long
inline constexpr int32_t kEndingReady = 0xD78;            // byte
inline constexpr int32_t kBootWordD8A = 0xD8A;            // word, cleared at boot
inline constexpr int32_t kPlayerLevelReached = 0xD98;     // two words
inline constexpr int32_t kExtraLifeIndex = 0xD9C;         // two words
inline constexpr int32_t kPauseFlags = 0xDB8;             // byte, bit 1 paused
inline constexpr int32_t kLevelState = 0xDB9;             // byte: 0 running, >0 players gone, <0 over
inline constexpr int32_t kPanelDirty = 0xDBA;             // byte
inline constexpr int32_t kElapsedTime = 0xDBC;            // 4 digit bytes
inline constexpr int32_t kPartyFunds = 0xDD6;             // long
inline constexpr int32_t kBootWordDE2 = 0xDE2;            // word, cleared at boot
inline constexpr int32_t kPendingExit = 0xDF0;            // word, -1 none
inline constexpr int32_t kExitCountdown = 0xDF2;          // word
inline constexpr int32_t kLevelWordE06 = 0xE06;           // word, cleared per level
inline constexpr int32_t kBootByteE45 = 0xE45;            // byte, cleared at boot
inline constexpr int32_t kFinalBattleFlag = 0xE46;        // byte
inline constexpr int32_t kPlayer2BaseSpeed = 0xE48;       // word
inline constexpr int32_t kLevelWordE4A = 0xE4A;           // word, cleared per level
inline constexpr int32_t kLevelWordE4C = 0xE4C;           // word, cleared per level
inline constexpr int32_t kPartnerGoalTimer = 0xE50;       // word
inline constexpr int32_t kPartnerGoalCellX = 0xE52;       // word
inline constexpr int32_t kPartnerGoalCellY = 0xE54;       // word
inline constexpr int32_t kFollowIdleCounter = 0xE60;      // word
inline constexpr int32_t kEvadeCooldown = 0xE6C;          // word
inline constexpr int32_t kDodgeCooldown = 0xE6E;          // word
inline constexpr int32_t kHazardCooldown = 0xE76;         // word
inline constexpr int32_t kStuckDetectors = 0xE7C;         // two 6-byte records
inline constexpr int32_t kThinkStagger = 0xEC6;           // word
inline constexpr int32_t kHiddenTriggerDoneBits = 0xF14;  // 32 bytes
inline constexpr int32_t kSavedStackPtr = 0x11C4;         // long: the front-end loop's stack depth
inline constexpr int32_t kPackedArchiveBuffer = 0x2079A;  // offset of the buffer, added as a long

inline constexpr uint32_t kDemoBufferSize = 0x900;
inline constexpr uint16_t kDemoRecordLimit = 0x8FF;
inline constexpr uint16_t kDemoStreamStart = 10;           // behind the 10-byte header
inline constexpr uint8_t kEndOfDemo = 0xFF;
inline constexpr uint8_t kKeyEsc = 0x1B;
inline constexpr uint8_t kKeyPause = 0x50;                 // 'P'

// ---- PlayerProfile fields (40 bytes) -----------------------------------------------------------
inline constexpr int32_t kProfileMoney = 0x00;             // long
inline constexpr int32_t kProfileSelectedSpecial = 0x18;   // word
inline constexpr int32_t kProfileSpecialSlots = 0x1A;      // long

// ---- ExitEntry (6 bytes) -----------------------------------------------------------------------
inline constexpr int32_t kExitEntrySize = 6;
inline constexpr int32_t kExitTargetLetter = 0;            // word, 'A' = level 0
inline constexpr int32_t kExitCheckpoint = 2;              // word

// ---- Sound driver (A5 = kSoundDriverState in its code) ----------------------------------------
inline constexpr int32_t kDriverSequenceTable = 0x10;      // long: track table
inline constexpr int32_t kDriverNoteTable = 0x14;          // long: pattern table
inline constexpr int32_t kDriverSequenceData = 0x18;       // long: track data
inline constexpr int32_t kDriverNoteData = 0x1C;           // long: pattern data
// SoundChannel fields of the music voice (the effect voice's are 0x58 further, see the pieces).
inline constexpr int32_t kChannelInstrumentVolume = 0x30;  // word
inline constexpr int32_t kChannelSlideCount = 0x40;        // byte, then the 4-byte slide step at 0x42
inline constexpr int32_t kChannelSlideOffset = 0x46;       // long
inline constexpr int32_t kChannelTrackPos = 0x4E;          // long
inline constexpr int32_t kChannelRowSpeed = 0x56;          // byte
inline constexpr int32_t kChannelNoteDuration = 0x58;      // byte
inline constexpr int32_t kChannelMusicActive = 0x5B;       // byte
inline constexpr int32_t kChannelEffectRowSpeed = 0xAA;
inline constexpr int32_t kChannelEffectNoteDuration = 0xAC;
inline constexpr int32_t kChannelEffectInstrumentVolume = 0x88;
inline constexpr int32_t kChannelEffectSlideCount = 0x98;
inline constexpr int32_t kChannelEffectSlideOffset = 0x9E;

}  // namespace game::flow
