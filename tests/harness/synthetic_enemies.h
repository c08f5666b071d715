// Test support: an arena put into a running level of the synthetic game. Walls are written into
// the level's tile map, the navigation tables of the game image (cell values by tile class, ray
// lists, probe steps, turn and octant tables) and the computer-control levels are given, and
// enemies of chosen behaviours are parked about the view, each with its own enemy type and
// definition, so the game's own revival brings them to life in the next frame of play.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vxtest {

// The wall tile of the synthetic levels (class 1, blocked for every layer).
inline constexpr uint16_t kArenaWallTile = 0x0802;
// Floor of height layer 3 (class 0, the layer in bits 9 and 10).
inline constexpr uint16_t kArenaHighFloorTile = 0x0601;

// A ramp of height layer `layer` (class 2): a walker stepping onto it takes its layer, and a strip
// two tiles wide of ramps of two layers, one above the other, links those layers for the path search.
inline constexpr uint16_t arenaRampTile(uint16_t layer) { return static_cast<uint16_t>(0x1001 | (layer << 9)); }

// A block of map tiles, walls unless told otherwise, in map tiles.
struct ArenaWall {
    uint16_t column, row, columns, rows;
    uint16_t tile = kArenaWallTile;
};

// An enemy of the arena: its behaviour, where it is parked (map pixels, its top left), how it moves
// and how it fires (weapon kind 0 never fires).
struct ArenaEnemy {
    uint32_t behaviour;
    uint16_t x, y;
    uint8_t speed = 1;
    uint8_t aiLevel = 5;
    uint8_t weaponKind = 0;
    uint8_t reloadPeriod = 20;
    uint8_t energy = 60;
    uint8_t shotRange = 8;
    uint8_t weaponPower = 0;
    uint32_t init = 0;  // the type's initialisation at revival; 0: the one that runs the behaviour
    // The boss's animations: its death plays the first explosion sequence, then the final
    // destruction, then ends the enemy.
    bool boss = false;
    uint8_t group = 0;  // the group a map trigger kills, 0 for none
    // The size class its sprite gives it: 3 the 16 by 16 box; 1 (16 by 24), 4 (32 by 32) and
    // 5 (16 by 32) meet the map with their own tests.
    uint8_t sizeClass = 3;
    // False for a kind that only a generator brings (placeGenerator): its type and definition are
    // given, nothing is parked.
    bool parked = true;
};

// Call between two frames of play of a level the synthetic game loaded. False, with a message,
// when the level's memory reaches the arena's tables or the parked list is full.
bool buildArena(std::span<const ArenaWall> walls, std::span<const ArenaEnemy> enemies, std::string* error);

// The weapon kinds the arena gives fire routines to: 1 to this number, each its own routine.
int arenaWeaponKinds();

// Makes special kind `kind` (0 to 15) of the special handler table use `handler`.
void setSpecialHandler(int kind, uint32_t handler);

// An item lying on the map: a special tile at a map tile, collected by a player walking onto it,
// entering `handler` (an item handler of the special tiles) and scoring `score`.
struct ArenaItem {
    uint16_t column, row;
    uint32_t handler;
    uint8_t score = 0;
};

// Puts the items into the running level (after buildArena): their special tiles into the map, the
// level's special-tile list and the special tiles' tables, item i as special tile 380 + i.
void placeItems(std::span<const ArenaItem> items);

// A hidden trigger under the floor at a map tile: a player stepping onto it fires `group` (its
// gates and hazards, and its enemies die). The level's list of hidden triggers becomes this one.
void placeHiddenTrigger(uint16_t column, uint16_t row, uint16_t group);

// A gate of 3 by 3 gate cells with its top left at a map tile, opened when `group` fires: its
// cells then dissolve back to the floor they cover now. Added to the level's list of gates.
// `burstDirection` is the gate record's burst byte: 0 shows nothing as it opens, bit 7 dissolves
// its cells, any other an effect beside it (bit 4 picks which).
void placeGroupGate(uint16_t column, uint16_t row, uint16_t group, uint8_t burstDirection = 0);

// A generator: a scripted map object with its anchor at a map tile that brings arena enemy
// `enemy` (its definition) to its anchor every `period` hazard turns (three of four frames) while
// no player stands on its 3 by 3 tiles. The level's list of scripted objects becomes this one.
void placeGenerator(uint16_t column, uint16_t row, int enemy, uint8_t period);

// A generator that brings at most `count` of arena enemy `enemy` to its anchor: its spawn gate
// lets one through whenever its wait of `wait` gate turns has run out (a gate turn every second
// turn; the first wait from its first turn), while the enemy pool has a free record; with the
// count used up the object goes. The level's list of scripted objects becomes this one.
void placeCountedGenerator(uint16_t column, uint16_t row, int enemy, int8_t count, uint8_t wait);

// A scripted map object whose 3 by 3 tiles from a map tile turn into `tile` at its first turn,
// dissolving from what they held before, and which then goes. The level's list of scripted
// objects becomes this one.
void placeDissolvingBlock(uint16_t column, uint16_t row, uint16_t tile);

// A scripted map object anchored at a map tile whose block 0 is `script` (op bytes: offsets in the
// image's op table, synthetic_enemies.cpp), the other blocks empty. The level's list of scripted
// objects becomes this one.
void placeObjectScript(uint16_t column, uint16_t row, std::span<const uint8_t> script);

// The tile word at a map tile of the running level.
uint16_t arenaTileAt(uint16_t column, uint16_t row);

// The enemy-pool record (0 to 19) of the arena's enemy `n`, or -1 while it is not active. Enemy n
// has its own type, 2 + n.
int arenaEnemyRecord(int n);
// The address of enemy-pool record `index`.
uint32_t enemyPoolRecord(int index);

}  // namespace vxtest
