// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::loading::entry {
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
}  // namespace game::loading::entry
