// Entity update, collisions and spawning: the per-frame update loop and motion bits, the
// animation script interpreter, the collision box lists, shot hits, body contacts, pickup drops,
// spawn effects and enemy spawning.
#pragma once

#include <cstdint>

#include "game/entries/update.h"

namespace game::update {

// 0x8D77C, with scriptNextWord (0x8D78E), the frame step and the command handlers.
void runEntityScript(uint32_t entry);
void reverseDirectionIfCeaseFire(uint32_t entry);  // 0x8DA48
void remapAnimationIfCeaseFire(uint32_t entry);    // 0x8DA5C, with ceaseFireAnimTable at 0x8DA6C
void updateAllEntities(uint32_t entry);            // 0x8DAAA
void updateMotionFlags(uint32_t entry);            // 0x8DB56
void hideType27Entities(uint32_t entry);           // 0x8DC1C
// 0x8DC3A, with enemyHitSounds (0x8DE58), playerHurtSounds (0x8DFE3) and pushDirectionByFacing
// (0x8E03C) inside.
void resolveShotHits(uint32_t entry);
void buildTargetBoxes(uint32_t entry);             // 0x8E17C
void buildShotBoxes(uint32_t entry);               // 0x8E204
// 0x8E298, with contactDamageAltClasses (0x8E46A) inside and sortBodyBoxes (0x8E68A) behind it.
void resolveBodyContacts(uint32_t entry);
void buildBodyBoxes(uint32_t entry);               // 0x8E73E
void dropPickup(uint32_t entry);                   // 0x8E7BA, with pickupValueBySize at 0x8E89C
void spawnEffect(uint32_t entry);                  // 0x8E8A6
void initEffectEntity(uint32_t entry);             // 0x8E8B4
void spawnEffectAOrB(uint32_t entry);              // 0x8E904
void spawnEffectAAtHotspot(uint32_t entry);        // 0x8E916
void spawnEffectAAtPoint(uint32_t entry);          // 0x8E91C
void spawnEffectB(uint32_t entry);                 // 0x8E958
void spawnEffectCOrH(uint32_t entry);              // 0x8E98C
void spawnEffectH(uint32_t entry);                 // 0x8E996
void spawnEffectC(uint32_t entry);                 // 0x8E9D0
void spawnEffectCAtPoint(uint32_t entry);          // 0x8E9D6
void spawnEffectD(uint32_t entry);                 // 0x8EA0A
void spawnEffectDAtPoint(uint32_t entry);          // 0x8EA10
void spawnEffectE(uint32_t entry);                 // 0x8EA3A
void spawnEffectF(uint32_t entry);                 // 0x8EA64, with spawnColumnEffect at 0x8EA8C
void spawnEffectG(uint32_t entry);                 // 0x8EB46

void reserveEnemyOfKind(uint32_t entry);           // 0x8EB76
void spawnEnemy(uint32_t entry);                   // 0x8EB8E
void reviveParkedEnemy(uint32_t entry);            // 0x8ED8C
void initEnemyByType(uint32_t entry);              // 0x8EF92, with enemyTypeInitTable at 0x8EFAC
// The per-type set-ups that enemyTypeInitTable names: a lone RTS at kEntry, and the two that
// only switch the behaviour on (0x8F0FE, 0x8F108); instantiated for their addresses.
template <uint32_t kEntry>
void typeInitNothing(uint32_t entry);
template <uint32_t kEntry>
void typeInitEnableBehaviour(uint32_t entry);
void initEnemyIgnoreRoute(uint32_t entry);         // 0x8F08A
void initEnemyRandomDelay(uint32_t entry);         // 0x8F094
void initEnemyCycleFromRange(uint32_t entry);      // 0x8F0E2
void initEnemyFixedDirection(uint32_t entry);      // 0x8F11C
void initBossEnemy(uint32_t entry);                // 0x8F156
void initPlayerLookalike(uint32_t entry);          // 0x8F18A

}  // namespace game::update
