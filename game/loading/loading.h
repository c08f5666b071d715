// Resource loading and unpacking: file loading by id with the file cache, the packed-data
// unpacker, the game's memory layout with its sprite slots, and the level set-up.
#pragma once

#include <cstdint>

namespace game::loading {

void hostLoadNamedFile(uint32_t entry);        // 0x8571C
// 0x91FA6, with its subroutine convertStartupBlock at 0x92064.
void setupGameMemory(uint32_t entry);
// 0x922EC, with its subroutine loadSpriteIntoSlot at 0x923E6.
void loadLevelSpriteBanks(uint32_t entry);
// 0x9240C, with its second entry loadSpriteBankRaw at 0x92458.
void loadSpriteBank(uint32_t entry);
void setupLevel(uint32_t entry);               // 0x92498
void buildTilePointerTables(uint32_t entry);   // 0x92958
void loadFileById(uint32_t entry);             // 0x9298C
void loadFileCached(uint32_t entry);           // 0x92B7A
void loadRetryScreenPicture(uint32_t entry);   // 0x92C80
void loadFromAnyDrive(uint32_t entry);         // 0x92CBC
void fatalErrorFlash(uint32_t entry);          // 0x92D94
void routine92DB8(uint32_t entry);             // 0x92DB8, no callers
void routine92DC8(uint32_t entry);             // 0x92DC8, no callers

void rncUnpack(uint32_t entry);                // 0x9FA06
void rncDecodeHuffmanValue(uint32_t entry);    // 0x9FB2C
void rncReadBits(uint32_t entry);              // 0x9FB62
void rncRefillBits(uint32_t entry);            // 0x9FB6E
void rncReadLong(uint32_t entry);              // 0x9FB86
void rncBuildHuffmanTable(uint32_t entry);     // 0x9FB92
void rncUnpackMethod2(uint32_t entry);         // 0x9FC1A
void rncReadLongMethod2(uint32_t entry);       // 0x9FDE4

// Entry addresses of this folder's routines, and of the labels inside them that other code
// enters: the one place each is named (game/entries.h lets every folder reach them).
namespace entry {
inline constexpr uint32_t kHostLoadNamedFile = 0x8571C;
inline constexpr uint32_t kSetupGameMemory = 0x91FA6;
inline constexpr uint32_t kConvertStartupBlock = 0x92064;
inline constexpr uint32_t kLoadLevelSpriteBanks = 0x922EC;
inline constexpr uint32_t kLoadSpriteIntoSlot = 0x923E6;
inline constexpr uint32_t kLoadSpriteBank = 0x9240C;
inline constexpr uint32_t kLoadSpriteBankRaw = 0x92458;
inline constexpr uint32_t kSetupLevel = 0x92498;
inline constexpr uint32_t kBuildTilePointerTables = 0x92958;
inline constexpr uint32_t kLoadFileById = 0x9298C;
inline constexpr uint32_t kLoadFileCached = 0x92B7A;
inline constexpr uint32_t kLoadRetryScreenPicture = 0x92C80;
inline constexpr uint32_t kLoadFromAnyDrive = 0x92CBC;
inline constexpr uint32_t kFatalErrorFlash = 0x92D94;
inline constexpr uint32_t kEntry92DB8 = 0x92DB8;
inline constexpr uint32_t kEntry92DC8 = 0x92DC8;
inline constexpr uint32_t kRncUnpack = 0x9FA06;
inline constexpr uint32_t kRncDecodeHuffmanValue = 0x9FB2C;
inline constexpr uint32_t kRncReadBits = 0x9FB62;
inline constexpr uint32_t kRncRefillBits = 0x9FB6E;
inline constexpr uint32_t kRncReadLong = 0x9FB86;
inline constexpr uint32_t kRncBuildHuffmanTable = 0x9FB92;
inline constexpr uint32_t kRncUnpackMethod2 = 0x9FC1A;
inline constexpr uint32_t kRncReadLongMethod2 = 0x9FDE4;
}  // namespace entry

}  // namespace game::loading
