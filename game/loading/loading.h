// Resource loading and unpacking: file loading by id with the file cache, the packed-data
// unpacker, the game's memory layout with its sprite slots, and the level set-up.
#pragma once

#include <cstdint>

#include "game/entries/loading.h"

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

}  // namespace game::loading
