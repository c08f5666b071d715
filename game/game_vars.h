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
inline constexpr int32_t kEntityX = 0x00;                  // word, map pixels
inline constexpr int32_t kEntityY = 0x02;                  // word
inline constexpr int32_t kEntityLayer = 0x08;              // word
inline constexpr int32_t kEntityBehaviourFlags = 0x45;     // bit 5 computer controlled
inline constexpr int32_t kEntitySizeClass = 0x60;          // word, index of the offset tables
inline constexpr int32_t kEntityStateFlags = 0x6C;         // bit 7 active, bit 6 drawable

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

}  // namespace game::vars
