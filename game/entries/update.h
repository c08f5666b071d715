// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::update::entry {
// Locates the entity script, contact, effect and enemy set-up code from 0x8D77C to 0x8F18A, just
// below the weapon block that opens at 0x8F1FE. The list follows address order alone and says
// nothing about the order in which the routines run: kResolveShotHits, for one, is listed before
// both kBuildTargetBoxes and kBuildShotBoxes.
inline constexpr uint32_t kRunEntityScript = 0x8D77C;
// 0x12 bytes above kRunEntityScript, with kScriptFrameStep another 0x2A on: 0x8D77C, 0x8D78E,
// 0x8D7B8.
inline constexpr uint32_t kScriptNextWord = 0x8D78E;
inline constexpr uint32_t kScriptFrameStep = 0x8D7B8;
inline constexpr uint32_t kReverseDirectionIfCeaseFire = 0x8DA48;
inline constexpr uint32_t kRemapAnimationIfCeaseFire = 0x8DA5C;
inline constexpr uint32_t kUpdateAllEntities = 0x8DAAA;
inline constexpr uint32_t kUpdateMotionFlags = 0x8DB56;
inline constexpr uint32_t kHideType27Entities = 0x8DC1C;
inline constexpr uint32_t kResolveShotHits = 0x8DC3A;
inline constexpr uint32_t kBuildTargetBoxes = 0x8E17C;
inline constexpr uint32_t kBuildShotBoxes = 0x8E204;
inline constexpr uint32_t kResolveBodyContacts = 0x8E298;
inline constexpr uint32_t kSortBodyBoxes = 0x8E68A;
inline constexpr uint32_t kBuildBodyBoxes = 0x8E73E;
inline constexpr uint32_t kDropPickup = 0x8E7BA;
inline constexpr uint32_t kSpawnEffect = 0x8E8A6;
inline constexpr uint32_t kInitEffectEntity = 0x8E8B4;
inline constexpr uint32_t kSpawnEffectAOrB = 0x8E904;
inline constexpr uint32_t kSpawnEffectAAtHotspot = 0x8E916;
// The AtPoint entries for A, C and D each lie six bytes above the entry listed before them:
// 0x8E916 + 6 here, then 0x8E9D0 + 6 and 0x8EA0A + 6.
inline constexpr uint32_t kSpawnEffectAAtPoint = 0x8E91C;
inline constexpr uint32_t kSpawnEffectB = 0x8E958;
inline constexpr uint32_t kSpawnEffectCOrH = 0x8E98C;
// Effect letters do not follow address order: H at 0x8E996 comes before C at 0x8E9D0.
inline constexpr uint32_t kSpawnEffectH = 0x8E996;
inline constexpr uint32_t kSpawnEffectC = 0x8E9D0;
inline constexpr uint32_t kSpawnEffectCAtPoint = 0x8E9D6;
inline constexpr uint32_t kSpawnEffectD = 0x8EA0A;
inline constexpr uint32_t kSpawnEffectDAtPoint = 0x8EA10;
inline constexpr uint32_t kSpawnEffectE = 0x8EA3A;
inline constexpr uint32_t kSpawnEffectF = 0x8EA64;
inline constexpr uint32_t kSpawnColumnEffect = 0x8EA8C;
inline constexpr uint32_t kSpawnEffectG = 0x8EB46;
inline constexpr uint32_t kReserveEnemyOfKind = 0x8EB76;
inline constexpr uint32_t kSpawnEnemy = 0x8EB8E;
inline constexpr uint32_t kReviveParkedEnemy = 0x8ED8C;
inline constexpr uint32_t kInitEnemyByType = 0x8EF92;
inline constexpr uint32_t kInitEnemyIgnoreRoute = 0x8F08A;
inline constexpr uint32_t kInitEnemyRandomDelay = 0x8F094;
inline constexpr uint32_t kInitEnemyCycleFromRange = 0x8F0E2;
inline constexpr uint32_t kInitEnemyEnableBehaviour = 0x8F0FE;
// A separate entry, not an alias: it is 0xA bytes above kInitEnemyEnableBehaviour.
inline constexpr uint32_t kInitEnemyEnableBehaviour2 = 0x8F108;
inline constexpr uint32_t kInitEnemyFixedDirection = 0x8F11C;
inline constexpr uint32_t kInitBossEnemy = 0x8F156;
inline constexpr uint32_t kInitPlayerLookalike = 0x8F18A;
}  // namespace game::update::entry
