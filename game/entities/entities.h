// Entity pools and layered drawing: the entity records and their pools, the drawing of every
// entity by layer and screen row, map overlay markers, dithered drawing and freezes, parked
// enemies, the activation counter and player spawning.
#pragma once

#include <cstdint>

#include "game/entries/entities.h"

namespace game::entities {

void findFreeMapObject(uint32_t entry);         // 0x8CAC8
void drawMapObjects(uint32_t entry);            // 0x8CAE2, with exitMarkerShowTable at 0x8CB02
// 0x8CB6E, with its passes drawLayerPass (0x8CBEC), drawFirstPass (0x8CC80) and their shared
// tail drawQueuedRows (0x8CD3E).
void drawEntitiesByLayer(uint32_t entry);
void drawEntity(uint32_t entry);                // 0x8CD8C, with sizeClassDrawTable at 0x8CE3E
void clearRowBuckets(uint32_t entry);           // 0x8CE62
void startDitherFreeze(uint32_t entry);         // 0x8CE78
void replaceWithDitheredCopy(uint32_t entry);   // 0x8CE90
void drawEntityDithered(uint32_t entry);        // 0x8CF06
void registerActivation(uint32_t entry);        // 0x8CFC8
void findActivationTarget(uint32_t entry);      // 0x8CFF6
void clearEffectPools(uint32_t entry);          // 0x8D036
void clearEnemyPool(uint32_t entry);            // 0x8D058
void clearShotPool(uint32_t entry);             // 0x8D06A
void killGroupMembers(uint32_t entry);          // 0x8D07C
void parkOffscreenEnemies(uint32_t entry);      // 0x8D188
void reviveParkedEnemies(uint32_t entry);       // 0x8D25C
void clearParkedList(uint32_t entry);           // 0x8D2C2
void countParkedEnemies(uint32_t entry);        // 0x8D2D4
void findFreeEntity(uint32_t entry);            // 0x8D2EE
void allocShotEntity(uint32_t entry);           // 0x8D312
void allocEffectEntity(uint32_t entry);         // 0x8D35A
void allocEnemyEntity(uint32_t entry);          // 0x8D3A2
void deactivateEnemyPool(uint32_t entry);       // 0x8D3EA
void clearEntityRecord(uint32_t entry);         // 0x8D400
// 0x8D44C, with its per-player entry placePlayerAtCheckpoint (0x8D4B8).
void respawnPlayersAtCheckpoint(uint32_t entry);
void loadPlayerSetup(uint32_t entry);           // 0x8D538
// 0x8D55E, with its per-player entry spawnOnePlayer (0x8D5E8).
void spawnPlayersForLevel(uint32_t entry);

}  // namespace game::entities
