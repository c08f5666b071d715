// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::entities::entry {
inline constexpr uint32_t kFindFreeMapObject = 0x8CAC8;
inline constexpr uint32_t kDrawMapObjects = 0x8CAE2;
inline constexpr uint32_t kDrawEntitiesByLayer = 0x8CB6E;
inline constexpr uint32_t kDrawLayerPass = 0x8CBEC;
inline constexpr uint32_t kDrawFirstPass = 0x8CC80;
inline constexpr uint32_t kDrawQueuedRows = 0x8CD3E;
inline constexpr uint32_t kDrawEntity = 0x8CD8C;
inline constexpr uint32_t kClearRowBuckets = 0x8CE62;
inline constexpr uint32_t kStartDitherFreeze = 0x8CE78;
inline constexpr uint32_t kReplaceWithDitheredCopy = 0x8CE90;
inline constexpr uint32_t kDrawEntityDithered = 0x8CF06;
inline constexpr uint32_t kRegisterActivation = 0x8CFC8;
inline constexpr uint32_t kFindActivationTarget = 0x8CFF6;
inline constexpr uint32_t kClearEffectPools = 0x8D036;
inline constexpr uint32_t kClearEnemyPool = 0x8D058;
inline constexpr uint32_t kClearShotPool = 0x8D06A;
inline constexpr uint32_t kKillGroupMembers = 0x8D07C;
inline constexpr uint32_t kParkOffscreenEnemies = 0x8D188;
inline constexpr uint32_t kReviveParkedEnemies = 0x8D25C;
inline constexpr uint32_t kClearParkedList = 0x8D2C2;
inline constexpr uint32_t kCountParkedEnemies = 0x8D2D4;
inline constexpr uint32_t kFindFreeEntity = 0x8D2EE;
inline constexpr uint32_t kAllocShotEntity = 0x8D312;
inline constexpr uint32_t kAllocEffectEntity = 0x8D35A;
inline constexpr uint32_t kAllocEnemyEntity = 0x8D3A2;
inline constexpr uint32_t kDeactivateEnemyPool = 0x8D3EA;
inline constexpr uint32_t kClearEntityRecord = 0x8D400;
inline constexpr uint32_t kRespawnPlayersAtCheckpoint = 0x8D44C;
inline constexpr uint32_t kPlacePlayerAtCheckpoint = 0x8D4B8;
inline constexpr uint32_t kLoadPlayerSetup = 0x8D538;
inline constexpr uint32_t kSpawnPlayersForLevel = 0x8D55E;
inline constexpr uint32_t kSpawnOnePlayer = 0x8D5E8;
}  // namespace game::entities::entry
