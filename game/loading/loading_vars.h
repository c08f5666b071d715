// Game variables, record fields and fixed 68000 addresses of the resource loading routines: the
// file loader and its cache, the unpacker, the memory layout with the sprite slots, and the level
// set-up. Variables are offsets from A5 (kVariables); everything else is an absolute address.
#pragma once

#include <cstdint>

#include "game/entries.h"
#include "game/game_vars.h"

namespace game::loading {

using namespace game::vars;

// ---- Fixed memory -------------------------------------------------------------------------------
inline constexpr int32_t kGameDataOffset = 0x4E572;  // the game data file, from A5
inline constexpr uint32_t kMemoryTop = 0x80040;      // long: end of the file cache memory
inline constexpr uint32_t kColor00 = 0xDFF180;
inline constexpr uint32_t kDmacon = 0xDFF096;

// Host services: slot 0 is reached through its own table entry, the others through entry 3.
inline constexpr uint32_t kServiceBase0 = 0xA80000;
inline constexpr int32_t serviceDisplacement(int slot) { return 4 * (slot - 3); }
inline constexpr int kSvcLoadFile = 0;
inline constexpr int kSvcNoOp22 = 22;

// File names and the drive path, in the game image.
inline constexpr uint32_t kSpriteNameTable = 0x92E30;   // category 0x100: 8-byte head, name, pad
inline constexpr uint32_t kTileSetTemplate = 0x92B3C;   // category 0x200: '1' + index at +3
inline constexpr uint32_t kSubTemplate8 = 0x92B48;      // category 0x800: '1' + index at +7
inline constexpr uint32_t kLevelTemplate = 0x92B55;     // category 0x300: 'a' + index at +0
inline constexpr uint32_t kSubTemplate4 = 0x92B61;      // category 0x400: 'a' + index at +0
inline constexpr uint32_t kDemoFileName = 0x92B6D;      // category 0x700
inline constexpr uint32_t kDataNameTable = 0x931EE;     // category 0x500: names back to back
inline constexpr uint32_t kSoundNameTable = 0x9332A;    // category 0x600
inline constexpr uint32_t kCheckFileName2 = 0x92CAA;    // the retry screen's check file, disk '2'
inline constexpr uint32_t kCheckFileName = 0x92CB6;     // ... any other disk
inline constexpr uint32_t kDrivePath = 0x92D02;         // four-character prefix, then the name
inline constexpr uint32_t kDriveDigit = 0x92D04;
inline constexpr uint32_t kDrivePathName = 0x92D06;     // 80 bytes
inline constexpr uint32_t kRequestedDiskDigit = 0x92DB5;

// Tables of the game image.
inline constexpr uint32_t kEnemyTypeTable = 0x9C5C4;       // 30-byte records
inline constexpr uint32_t kCharacterLinkTable = 0x9CADE;   // three longs per character
inline constexpr uint32_t kSpecialTileTableRows = 0x9B4B0; // seven longs per tile set 1 to 4

// Sprite file records used by the start-up data.
inline constexpr uint32_t kSlot0Record = 0x92EAC;
inline constexpr uint32_t kSlot1Record = 0x92EC2;
inline constexpr uint32_t kSlot3Record = 0x92ED8;
inline constexpr uint32_t kSlot45Record = 0x92EEA;
inline constexpr uint32_t kSlot2Record = 0x92EFC;
inline constexpr uint32_t kDitherMasksRecord = 0x92F12;
inline constexpr uint32_t kPanelRecord = 0x92F28;
inline constexpr int32_t kPanelGraphicsSize = 0x1838;

// ---- Records ------------------------------------------------------------------------------------
// FileCacheEntry, 6 bytes.
inline constexpr int32_t kCacheEntryId = 0;        // word; bit 15: free
inline constexpr int32_t kCacheEntryAddress = 2;   // long
inline constexpr int32_t kCacheEntrySize = 6;
inline constexpr int32_t kCacheEntries = 100;

// Packed file header.
inline constexpr uint32_t kRncMethod1 = 0x524E4301;
inline constexpr uint32_t kRncMethod2 = 0x524E4302;
inline constexpr uint16_t kRncSignature = 0x524E;  // "RN"
inline constexpr int32_t kRncUnpackedLength = 4;
inline constexpr int32_t kRncPackedLength = 8;
inline constexpr int32_t kRncLeeway = 16;
inline constexpr int32_t kRncHeaderSize = 18;

// SpriteDescriptor, 8 bytes.
inline constexpr int32_t kSpriteGraphics = 0;   // long
inline constexpr int32_t kSpriteSizeClass = 4;  // word
inline constexpr int32_t kSpriteColour = 6;     // byte, and its copy at +7
// SpriteFileRecord.
inline constexpr int32_t kSpriteFileKind = 0;    // word
inline constexpr int32_t kSpriteFileFrames = 2;  // word
inline constexpr int32_t kSpriteFileNumber = 4;  // word, low byte used
// EnemyType, 30 bytes.
inline constexpr int32_t kEnemyTypeSize = 30;
inline constexpr int32_t kEnemyTypeSpriteFile = 0x8;    // long
inline constexpr int32_t kEnemyTypeSpriteSlot = 0xC;    // word: A5 offset of a SpriteDescriptor
inline constexpr int32_t kEnemyTypeExtraSprites = 0x1A; // long: 6-byte entries, slot then file
// EnemyDefinition type of the activation targets.
inline constexpr uint16_t kActivationTargetType = 7;
// CharacterDefinition, 26 bytes, behind six pointers.
inline constexpr int32_t kCharacterDefinitionSize = 26;
// Level descriptor.
inline constexpr int32_t kDescriptorEnemyDefs = 0x0;
inline constexpr int32_t kDescriptorCheckpoints = 0x4;
inline constexpr int32_t kDescriptorExits = 0x8;
inline constexpr int32_t kDescriptorTileSet = 0xC;  // word
inline constexpr int32_t kDescriptorKillScores = 0xE;
// Level file header.
inline constexpr int32_t kLevelMapBlock = 0x0;
inline constexpr int32_t kLevelStamps = 0x4;
inline constexpr int32_t kLevelHazards = 0x8;
inline constexpr int32_t kLevelHiddenTriggers = 0xC;
inline constexpr int32_t kLevelGates = 0x10;
inline constexpr int32_t kLevelSpecialTiles = 0x14;
inline constexpr int32_t kLevelZoneMap = 0x18;
inline constexpr int32_t kLevelDataLength = 0x1E;  // word
// SpecialTileRecord: the tile word written into the map.
inline constexpr int32_t kSpecialTileCell = 6;
// Tiles.
inline constexpr int32_t kTileBytes = 128;
inline constexpr int32_t kSetTiles = 380;
inline constexpr int32_t kSpecialTiles = 40;

// ---- Game variables (offsets from A5) ----------------------------------------------------------
inline constexpr int32_t kTileGraphicsTableRef = 0x4;    // long
inline constexpr int32_t kPlayer1TallyKind24 = 0x18;     // word, playerTallies
inline constexpr int32_t kPlayer2TallyKind24 = 0x1A;     // word
inline constexpr int32_t kAiDepthTable = 0x20;           // 11 bytes
inline constexpr int32_t kAiRangeTable = 0x2B;           // 11 bytes
inline constexpr int32_t kAiThinkDelayTable = 0x36;      // 11 bytes
inline constexpr int32_t kNeighbourOffsets = 0x64;       // 8 words
inline constexpr int32_t kTileGraphicsTable = 0x7A;      // 420 longs
inline constexpr int32_t kSpecialTileEntries = 0x66A;    // entry 380
inline constexpr int32_t kTileGraphicsBase = 0x720;      // long
inline constexpr int32_t kLevelSpriteBase = 0x748;       // long
inline constexpr int32_t kLevelHeapCursor = 0x758;       // long
inline constexpr int32_t kParkedListEnd = 0x75C;         // long
inline constexpr int32_t kHazardScriptTablePtr = 0x764;  // long
inline constexpr int32_t kGameDataPtr = 0x768;           // long
inline constexpr int32_t kCharacterDataPtr = 0x770;
inline constexpr int32_t kCharacterTables = 0x77C;
inline constexpr int32_t kSurfaceSoundTablesPtr = 0x788;
inline constexpr int32_t kSurfaceSoundTablePtr = 0x78C;
inline constexpr int32_t kPriceAndTitleDataPtr = 0x790;
inline constexpr int32_t kBossWeaponSetsPtr = 0x79C;
inline constexpr int32_t kExtraLifeTablePtr = 0x7A0;
inline constexpr int32_t kSpareSectionPtr = 0x7A4;
inline constexpr int32_t kDropTablePtr = 0x7A8;
inline constexpr int32_t kMemoryUsage = 0x7B0;           // seven longs
inline constexpr int32_t kTileInfoTablesPtr = 0x7CC;
inline constexpr int32_t kTileInfoTablePtr = 0x7D0;
inline constexpr int32_t kLoadedLength = 0x822;          // long
inline constexpr int32_t kTileMapPtr = 0xAF8;            // long
inline constexpr int32_t kMapHeight = 0xAFE;             // word
inline constexpr int32_t kMapRowBytes = 0xB02;           // word
inline constexpr int32_t kTileCount = 0xB06;             // word
inline constexpr int32_t kTileStampTable = 0xB08;        // long
inline constexpr int32_t kSpriteSlot0 = 0xB0E;
inline constexpr int32_t kSpriteSlot1 = 0xB16;
inline constexpr int32_t kSpriteSlot2 = 0xB1E;
inline constexpr int32_t kSpriteSlot3 = 0xB26;
inline constexpr int32_t kSpriteSlot4 = 0xB2E;
inline constexpr int32_t kSpriteSlot5 = 0xB36;
inline constexpr int32_t kSpriteSlot8 = 0xB4E;           // first of the level's slots
inline constexpr int32_t kLevelSpriteSlots = 35;         // slots 8 to 42
inline constexpr int32_t kBarPatternTable = 0xC72;       // long
inline constexpr int32_t kSpecialTileGraphics = 0xC92;   // long
inline constexpr int32_t kPanelGraphicsPtr = 0xC9E;      // long
// Nothing reads the three mask rows; their pointers take the free longs before characterDefsPtr.
inline constexpr int32_t kHighWordMask = 0xCA2;          // long
inline constexpr int32_t kFullLongMask = 0xCA6;          // long
inline constexpr int32_t kShiftedMaskTable = 0xCAA;      // long
inline constexpr int32_t kEightWayRefirePower = 0xD70;   // word
inline constexpr int32_t kBossPhase2Energy = 0xD72;      // word
inline constexpr int32_t kPickupLifetime = 0xDA4;        // word
inline constexpr int32_t kTimedObjectDuration = 0xDA6;
inline constexpr int32_t kInvulnerabilityDuration = 0xDA8;
inline constexpr int32_t kCeaseFireDuration = 0xDAA;
inline constexpr int32_t kFreezeDuration = 0xDAC;
inline constexpr int32_t kBoostDuration = 0xDAE;
inline constexpr int32_t kRespawnInvulnerabilityDuration = 0xDB0;
inline constexpr int32_t kStaticSpecialLifetime = 0xDB2;
inline constexpr int32_t kSpecialArmDelay = 0xDB4;
inline constexpr int32_t kEnemyRouteTablePtr = 0xDCE;    // long
inline constexpr int32_t kRouteSpeed = 0xDD2;            // word
inline constexpr int32_t kKillScoreTablePtr = 0xDE4;     // long
inline constexpr int32_t kExitBonusScore = 0xDE8;        // word
inline constexpr int32_t kContactDamageAlt = 0xDEA;      // word
inline constexpr int32_t kContactDamage = 0xDEC;         // word
inline constexpr int32_t kSpecialTileKinds = 0xE14;      // seven longs, to specialTileGoalMasks
inline constexpr int32_t kPartnerDamagePercent = 0xE4E;  // word
inline constexpr int32_t kAiLevelRowsPtr = 0xF00;        // long
inline constexpr int32_t kHazardListPtr = 0xF04;         // long
inline constexpr int32_t kHiddenTriggerList = 0xF08;     // long
inline constexpr int32_t kGateList = 0xF0C;              // long
inline constexpr int32_t kSpecialTileList = 0xF10;       // long
inline constexpr int32_t kFullRedrawRequest = 0x10B5;    // byte
inline constexpr int32_t kPanelHighlightMask = 0x11A4;   // long
inline constexpr int32_t kPanelClearMask = 0x11A8;       // long
inline constexpr int32_t kGameDataLength = 0x11CE;       // long
inline constexpr int32_t kCurrentFileId = 0x11D2;        // word
inline constexpr int32_t kDemoStaging = 0x1D34;          // tileDissolveSlots: the demo file

// Rooms the loaders give.
inline constexpr uint32_t kDemoFileRoom = 50000;
inline constexpr uint32_t kDemoSize = 0x900;
inline constexpr uint32_t kGameDataRoom = 0x6D60;
inline constexpr uint32_t kLevelFileRoom = 50000;
inline constexpr uint32_t kPlacementRoom = 2 + kParkedCapacity * kParkedSize;

// ---- Routine entries ----------------------------------------------------------------------------
namespace entry {
using namespace game::entries;
}  // namespace entry

}  // namespace game::loading
