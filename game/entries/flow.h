// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::flow::entry {
inline constexpr uint32_t kGameMain = 0x80000;
inline constexpr uint32_t kBootResume = 0x8007E;          // after the boot snapshot request
inline constexpr uint32_t kFrontEndLoop = 0x8022C;
inline constexpr uint32_t kLevelSetup = 0x80286;
inline constexpr uint32_t kLevelStartResume = 0x8034E;    // after the level-start snapshot request
inline constexpr uint32_t kFrameLoop = 0x80460;
inline constexpr uint32_t kRunTransitionFrames = 0x808F8;
inline constexpr uint32_t kDemoExit = 0x80942;
inline constexpr uint32_t kRecentreAfterRespawn = 0x80948;
inline constexpr uint32_t kRunLevelStartSequence = 0x80B58;
inline constexpr uint32_t kResetForNewGame = 0x80D30;
inline constexpr uint32_t kResetLevelState = 0x80D84;
inline constexpr uint32_t kResetPoolCursors = 0x80EB6;
inline constexpr uint32_t kRandomNext = 0x80EE2;
inline constexpr uint32_t kRandomByte = 0x80F12;
inline constexpr uint32_t kQuitToTitle = 0x87636;
inline constexpr uint32_t kSpawnEffectBAtHotspot = 0x8E952;  // a code piece of gameMain
inline constexpr uint32_t kPathDirectionNop = 0x93424;         // gameMain's text, on into the search
inline constexpr uint32_t kHomingShotEnd = 0x9747C;                // a code piece of gameMain
inline constexpr uint32_t kImpactStubC = 0x97826;                 // the six stubs: gameMain pieces
inline constexpr uint32_t kImpactStubB = 0x9782C;
inline constexpr uint32_t kImpactStubH = 0x97832;
inline constexpr uint32_t kImpactStubA = 0x97838;
inline constexpr uint32_t kImpactStubAOrB = 0x9783E;
inline constexpr uint32_t kImpactStubCOrH = 0x97844;
inline constexpr uint32_t kArcingBombLanded = 0x97952;            // a code piece of gameMain
inline constexpr uint32_t kUncheckedHomingShotEnd = 0x97E8A;       // a code piece of gameMain
inline constexpr uint32_t kMusicCommandTable = 0xA2B06;       // gameMain's text
inline constexpr uint32_t kEffectCommandTable = 0xA2E8E;      // gameMain's text
}  // namespace game::flow::entry
