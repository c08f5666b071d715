#include "tests/harness/synthetic_enemies.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <stdexcept>

#include "game/behaviours/behaviours_vars.h"
#include "game/entities/entities_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"
#include "game/map/map_vars.h"
#include "game/navigation/navigation_vars.h"
#include "game/update/update_vars.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/machine.h"
#include "tests/harness/enemy_scripts.h"
#include "tests/harness/game_addresses.h"
#include "tests/harness/synthetic_crowd.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace vars = game::vars;
namespace nav = game::navigation;
namespace helpers = game::helpers;
namespace weapons = game::weapons::entry;

// The arena's own tables lie above everything the synthetic game allocates (its heap ends below
// 0x200000) and apart from the crowd's (0x300000).
constexpr uint32_t kArenaArea = 0x320000;
constexpr uint32_t kAnimTable = kArenaArea;                // 128 animations
constexpr uint32_t kMuzzleOffsets = kArenaArea + 0x120;    // all 0
constexpr uint32_t kBossAnimTable = kArenaArea + 0x280;   // 128 animations
constexpr uint32_t kBossDeathScript = kArenaArea + 0x380;
constexpr uint32_t kBossStandScript = kArenaArea + 0x3A0;
constexpr uint32_t kBossWeaponSets = kArenaArea + 0x3C0;   // three sets of 10 bytes
constexpr uint32_t kRayLists = kArenaArea + 0x400;
constexpr uint32_t kArenaRouteTable = kArenaArea + 0x800;  // route 0: its end only
constexpr uint32_t kDefinitions = kArenaArea + 0x900;
constexpr uint32_t kWeaponRecords = kArenaArea + 0xD00;    // 10 bytes by kind - 1
constexpr uint32_t kArenaAreaEnd = kArenaArea + 0x1000;
// The special tiles' list and their seven tables by special index.
constexpr uint32_t kItemList = kArenaArea + 0x1000;        // count, record size, 8-byte records
constexpr uint32_t kItemTables = kArenaArea + 0x1400;      // seven tables of 0x100 bytes
constexpr uint32_t kTriggerList = kArenaArea + 0x1C00;     // count, record size, one record
constexpr uint32_t kGateList = kArenaArea + 0x1D00;        // the level's gates and the arena's
constexpr uint32_t kHazardList = kArenaArea + 0x2000;   // count, record size, one record
constexpr uint32_t kHazardScripts = kArenaArea + 0x2100;  // four blocks of 0x40 bytes
constexpr uint32_t kAnimations = 128;

constexpr uint16_t kFirstType = 2;
constexpr int32_t kSpriteSlot = vars::kPlayer1SpriteGraphics;  // player 1's character graphics
// Sprite slots beyond the level's own that the arena gives the other size classes: slot 36 + k
// draws player 1's graphics as size class k.
constexpr int32_t kSizedSpriteSlots = game::loading::kSpriteSlot0 + 8 * 36;
constexpr uint8_t kArenaEnemyClass = 3;                        // 16 by 16, meets the map
constexpr uint8_t kShotSpeed = 3;
constexpr uint32_t kRampClass = 2;

// Direction codes: bit 0 up, 1 down, 2 left, 3 right. Octants: 0 up, clockwise.
constexpr uint8_t kOctantCode[8] = {1, 9, 8, 10, 2, 6, 4, 5};
// Steps of the 30-cell-wide navigation grid by octant and by direction code (0: none).
constexpr int16_t kOctantStep[8] = {-30, -29, 1, 31, 30, 29, -1, -31};
constexpr int16_t kCodeStep[16] = {0, -30, 30, 0, -1, -31, 29, 0, 1, -29, 31, 0, 0, 0, 0, 0};
// One eighth counter-clockwise (A) and clockwise (B), by direction code.
constexpr uint8_t kTurnCounterClockwise[16] = {0, 5, 6, 0, 1, 0, 2, 0, 9, 1, 8, 0, 0, 0, 0, 0};
constexpr uint8_t kTurnClockwise[16] = {0, 9, 6, 0, 5, 1, 4, 0, 10, 8, 2, 0, 0, 0, 0, 0};

// Computer-control levels 0 to 10: search depth and range (cells), frames between decisions.
constexpr uint8_t kAiDepth[11] = {0, 4, 6, 8, 10, 12, 14, 16, 18, 20, 24};
constexpr uint8_t kAiRange[11] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};
constexpr uint8_t kAiThinkDelay[11] = {30, 24, 20, 16, 12, 10, 8, 6, 4, 3, 2};

// The navigation's tables of the game image: a tile of the wall class (1) and of the gate class
// (5) is blocked in every layer grid, every other tile is open; the ray fans and branch lists by
// octant; the probe steps; the layer grids' offsets.
// The wide (32 by 16) box's tables: each probe's route, and for every pattern of blocked cells on
// a side the contact with that side and no corner to slide round; the first pass slides nowhere.
void writeWideCollisionTables() {
    namespace map = game::map;
    writeLong(map::kWideProbeRoutes + 4 * map::kDirUp, map::entry::kWideProbeUp);
    writeLong(map::kWideProbeRoutes + 4 * map::kDirDown, map::entry::kWideProbeDown);
    writeLong(map::kWideProbeRoutes + 4 * map::kDirLeft, map::entry::kWideProbeLeft);
    writeLong(map::kWideProbeRoutes + 4 * map::kDirRight, map::entry::kWideProbeRight);
    struct Results {
        uint32_t at;
        uint8_t side;
        uint32_t entries;
    };
    const Results tables[] = {
        {map::kWideUpResultsTwoCells, map::kDirUp, 8},       {map::kWideUpResultsThreeCells, map::kDirUp, 8},
        {map::kWideDownResultsTwoCells, map::kDirDown, 8},   {map::kWideDownResultsThreeCells, map::kDirDown, 8},
        {map::kWideLeftResultsOneCell, map::kDirLeft, 4},    {map::kWideLeftResultsTwoCells, map::kDirLeft, 4},
        {map::kWideRightResultsOneCell, map::kDirRight, 4},  {map::kWideRightResultsTwoCells, map::kDirRight, 4}};
    for (const Results& t : tables) {
        writeLong(t.at, 0);  // nothing blocked
        for (uint32_t i = 1; i < t.entries; ++i) writeLong(t.at + 4 * i, uint32_t{t.side} << 16);
    }
    for (uint32_t k = 0; k < 16; ++k) writeByte(map::kWideSlideMaskFirst + k, 0);
}

void writeNavigationTables() {
    for (uint32_t e = 0; e < 32; ++e) {
        const uint32_t tileClass = e >> 2, layer = e & 3;
        const uint8_t cell = tileClass == 1 || tileClass == 5 ? 0xFF : 0x00;
        for (uint32_t k = 0; k < 4; ++k) {
            // A floor is open only to the walkers of its own layer: the others meet it as a wall.
            const bool otherFloor = tileClass == 0 && k != layer;
            writeByte(nav::kNavCellValueTable + 4 * e + k, otherFloor ? 0xFF : cell);
        }
        // The height cells: the tile's layer in bits 1 and 2, a ramp tile a link cell (bit 7).
        const uint8_t height = static_cast<uint8_t>((layer << 1) | (tileClass == kRampClass ? 0x80 : 0));
        writeByte(nav::kHeightCellTable + 2 * e, height);
        writeByte(nav::kHeightCellTable + 2 * e + 1, 0);
    }
    for (uint32_t o = 0; o < 8; ++o) writeByte(helpers::kOctantToDirectionTable + o, kOctantCode[o]);
    for (uint32_t o = 0; o < 8; ++o) writeByte(helpers::kDirectionToOctantTable + kOctantCode[o], static_cast<uint8_t>(o));
    uint32_t at = kRayLists;
    auto list = [&at](std::initializer_list<int> octants) {
        const uint32_t start = at;
        for (int o : octants) {
            const int octant = (o + 8) % 8;
            writeWord(at, static_cast<uint16_t>(octant));
            writeWord(at + 2, static_cast<uint16_t>(kOctantStep[octant]));
            at += 4;
        }
        writeWord(at, 0xFFFF);  // the end word and a zero step
        writeWord(at + 2, 0);
        at += 4;
        return start;
    };
    // rayOffsetLists[b]: the fan b, b+1, b-1, ... b+4; branchRayLists[b]: the two perpendiculars;
    // the list around a cell: the eight octants in order.
    for (int b = 0; b < 8; ++b) {
        writeLong(nav::kRayOffsetLists + 4u * static_cast<uint32_t>(b), list({b, b + 1, b - 1, b + 2, b - 2, b + 3, b - 3, b + 4}));
    }
    for (int b = 0; b < 8; ++b) writeLong(nav::kBranchRayLists + 4u * static_cast<uint32_t>(b), list({b + 2, b - 2}));
    writeLong(nav::kAroundCellRayList, list({0, 1, 2, 3, 4, 5, 6, 7}));
    for (uint32_t n = 0; n < 4; ++n) writeLong(nav::kNavLayerGridOffsets + 4 * n, static_cast<uint32_t>(nav::kNavLayerGrids) + 600 * n);
    // probeStepTable: 16 word offsets to a block of step words behind them.
    for (uint32_t code = 0; code < 16; ++code) {
        writeWord(nav::kProbeStepTable + 2 * code, static_cast<uint16_t>(0x20 + 2 * code));
        writeWord(nav::kProbeStepTable + 0x20 + 2 * code, kCodeStep[code] == 0 ? nav::kNoProbe : static_cast<uint16_t>(kCodeStep[code]));
    }
    for (uint32_t code = 0; code < 16; ++code) {
        writeWord(helpers::kTurnTableA + 2 * code, kTurnCounterClockwise[code]);
        writeWord(helpers::kTurnTableB + 2 * code, kTurnClockwise[code]);
    }
    // The slide of a box caught at one corner of a side it moves against: up or down, away from
    // the blocked cell, so a box half a row off a passage slips into it. Caught at a left or right
    // corner (moving up or down) it does not slide: the horizontal move it makes goes on instead.
    for (uint32_t corner = 0; corner < 16; ++corner) {
        const bool vertical = corner == 1 || corner == 2;
        writeByte(game::map::kSlideCodeTable + corner, vertical ? static_cast<uint8_t>(corner) : 0);
        writeByte(game::map::kSlideVetoTable + corner, 0);
    }
    if (at > kArenaRouteTable) throw std::length_error("the arena's ray lists overrun");
}

// The direction tables the behaviours read: turret frames by direction code, the wall reflection
// (a wall above or below turns the vertical part round, one left or right the horizontal), the
// reverse and the animation numbers (animation 8 + code walks along code).
void writeArenaDirectionTables() {
    for (uint32_t code = 0; code < 16; ++code) {
        writeByte(game::behaviours::kTurretFrameTable + code, static_cast<uint8_t>(code));
        writeByte(game::behaviours::kRotatingTurretFrameTable + code, static_cast<uint8_t>(code));
        writeByte(game::behaviours::kDownTurretFrameTable + code, static_cast<uint8_t>(code));
        const uint8_t reflect = static_cast<uint8_t>(((code & 3) != 0 ? 3 : 0) | ((code & 12) != 0 ? 12 : 0));
        writeByte(game::behaviours::kWallReflectionTable + code, reflect);
        writeWord(helpers::kReverseTable + 2 * code, opposite(static_cast<uint16_t>(code)));
        writeWord(helpers::kAnimNumberTable + 2 * code, static_cast<uint16_t>(8 + code));
        writeWord(game::behaviours::kWalkerStandAnimTable + 2 * code, static_cast<uint16_t>(8 + code));
    }
    for (uint32_t level = 0; level < 11; ++level) {
        writeByte(var(game::loading::kAiDepthTable) + level, kAiDepth[level]);
        writeByte(var(game::loading::kAiRangeTable) + level, kAiRange[level]);
        writeByte(var(game::loading::kAiThinkDelayTable) + level, kAiThinkDelay[level]);
    }
}

// The crowd's walking animations in the arena's own table (its layout: synthetic_crowd.h), and
// the boss's.
void writeAnimations() {
    writeWalkingAnimations(kArenaArea);
    // The boss: the same animations but its standing, which switches its behaviour on (the boss
    // initialisation leaves it off), and its death, which calls both destruction sequences.
    const uint16_t bossStanding[] = {0xFC01 /* behaviour on */, 0, 0, 0, 0xFE00 /* goto */, static_cast<uint16_t>(-8)};
    for (uint32_t i = 0; i < std::size(bossStanding); ++i) writeWord(kBossStandScript + 2 * i, bossStanding[i]);
    const uint32_t sequences[] = {game::behaviours::entry::kBossExplosionSequence,
                                  game::behaviours::entry::kBossFinalDestructionSequence};
    uint32_t at = kBossDeathScript;
    for (uint32_t routine : sequences) {
        writeWord(at, 0xF800);  // call routine
        writeLong(at + 2, routine);
        at += 6;
    }
    const uint16_t ending[] = {0, 0, 0, 0xF900 /* end and deactivate */};
    for (uint16_t w : ending) {
        writeWord(at, w);
        at += 2;
    }
    for (uint32_t a = 0; a < kAnimations; ++a) {
        uint32_t script = kAnimTable + readWord(kAnimTable + 2 * a);
        if (a == 0) script = kBossStandScript;
        if (a == 4) script = kBossDeathScript;
        writeWord(kBossAnimTable + 2 * a, static_cast<uint16_t>(script - kBossAnimTable));
    }
    // The boss's three weapon sets: kinds 2, 3 and 4, reloads 20, 30 and 40, speed 3, range 8.
    for (uint32_t k = 0; k < 3; ++k) {
        const uint16_t set[5] = {static_cast<uint16_t>(2 + k), static_cast<uint16_t>(20 + 10 * k), 1, 3, 8};
        for (uint32_t i = 0; i < 5; ++i) writeWord(kBossWeaponSets + 10 * k + 2 * i, set[i]);
    }
    writeLong(var(game::loading::kBossWeaponSetsPtr), kBossWeaponSets);
    // Route 0: its end at once, so a walker without a path stands.
    writeWord(kArenaRouteTable, 2);
    writeByte(kArenaRouteTable + 2, 0xFF);
    writeLong(var(game::loading::kEnemyRouteTablePtr), kArenaRouteTable);
}

// Enemy n: type 2 + n with its behaviour, definition 1 + n naming it (definition 0 stays the
// level's own). The level's definition pointer is turned to the arena's table.
void writeTypesAndDefinitions(std::span<const ArenaEnemy> enemies) {
    using namespace game::loading;
    const uint32_t level = readLong(var(vars::kEnemyDefsPtr));
    for (uint32_t b = 0; b < vars::kEnemyDefinitionSize; ++b) writeByte(kDefinitions + b, readByte(level + b));
    uint32_t at = kDefinitions + vars::kEnemyDefinitionSize;
    for (size_t n = 0; n < enemies.size(); ++n, at += vars::kEnemyDefinitionSize) {
        const uint32_t t = kFirstType + static_cast<uint32_t>(n);
        const uint32_t type = kEnemyTypeTable + kEnemyTypeSize * t;
        for (uint32_t b = 0; b < kEnemyTypeSize; ++b) writeByte(type + b, 0);
        writeLong(type + 0x00, enemies[n].boss ? kBossAnimTable : kAnimTable);
        writeLong(type + game::update::kTypeBehaviour, enemies[n].behaviour);
        int32_t slot = kSpriteSlot;
        if (enemies[n].sizeClass != 3) {
            slot = kSizedSpriteSlots + 8 * (enemies[n].sizeClass % 6);
            writeLong(var(slot), readLong(var(kSpriteSlot)));
            writeWord(var(slot + game::entities::kSpriteSlotSizeClass), enemies[n].sizeClass);
        }
        writeWord(type + kEnemyTypeSpriteSlot, static_cast<uint16_t>(slot));
        writeByte(type + 0x0F, kArenaEnemyClass);
        writeLong(type + 0x16, kMuzzleOffsets);
        const uint32_t init = enemies[n].init != 0 ? enemies[n].init : game::update::entry::kInitEnemyEnableBehaviour;
        writeLong(game::update::kEnemyTypeInitTable + 4 * t, init);
        for (uint32_t b = 0; b < vars::kEnemyDefinitionSize; ++b) writeByte(at + b, 0);
        writeWord(at, static_cast<uint16_t>(t));
    }
    writeWord(at, 0xFFFF);
    if (at + 2 > kWeaponRecords) throw std::length_error("the arena's definitions overrun");
    writeLong(var(vars::kEnemyDefsPtr), kDefinitions);
}

// Weapon kinds 1 onwards and their fire routines; kind 1 stays the synthetic game's own.
constexpr uint32_t kFireRoutines[] = {
    weapons::kFireAnimatedShotFrame61,     weapons::kFireSingleShot,
    weapons::kFireEmitterShot,             weapons::kFireSpreadA,
    weapons::kFireSpreadB,                 weapons::kFireSpread,
    weapons::kFireLineShotBurst,           weapons::kFireChainedShot,
    weapons::kPlaceImpactAtOwner,          weapons::kFirePoweredTwinSpreadShots,
    weapons::kPlaceEffectAtOwner,          weapons::kFireEmitterShotWithEffect,
    weapons::kFireStraightShotWithEffect,  weapons::kFireSplittingShotsOddOctants,
    weapons::kFireUncheckedShotsOddOctants, weapons::kFireFourWayShots,
    weapons::kFireLingeringShot,           weapons::kFireRangedShot,
    weapons::kFireHomingShot,              weapons::kFireStraightShotsEightWays,
    weapons::kThrowArcingBomb,             weapons::kThrowArcBurstShot,
    weapons::kFireEightWayBurst,           weapons::kFireAnimatedShotFrame147,
    weapons::kFireAnimatedShotFrame32,     weapons::kFireAnimatedShotFrame65,
    weapons::kFireStraightShotFrame60,     weapons::kPlaceStationaryAnimatedShot,
    weapons::kFireTwinSpreadShot,          weapons::kFireSlowAnimatedShotFrame61,
    weapons::kPlaceStaticShotAtOwner,      weapons::kFireCyclingFrameShot,
    weapons::kFireUncheckedStraightShot,
    weapons::kFireUncheckedCyclingFrameShot, weapons::kFireUncheckedEmitterShot,
    weapons::kFireUncheckedHomingShot,     weapons::kFireTintedAnimatedShotFrame96,
    weapons::kFireTintedAnimatedShotFrame32, weapons::kFireAnimatedShotFrame151,
};

// The fire routine table and the weapon records of every kind: shot speed 4, range 20 cells, the
// impact kind cycling through 0 to 5, pattern parameter 2. Record 0 stays the level data's own.
void writeWeapons() {
    const uint32_t level = readLong(var(vars::kWeaponDefsPtr));
    for (uint32_t k = 0; k < std::size(kFireRoutines); ++k) {
        writeWord(game::weapons::kWeaponRoutineTable + 2 * k, static_cast<uint16_t>(kFireRoutines[k] - game::weapons::kWeaponRoutineTable));
        const uint32_t record = kWeaponRecords + 10 * k;
        const uint16_t fields[5] = {4, 0, 20, static_cast<uint16_t>(k % 6), 2};
        for (uint32_t i = 0; i < 5; ++i) writeWord(record + 2 * i, k == 0 ? readWord(level + 2 * i) : fields[i]);
    }
    if (kWeaponRecords + 10 * std::size(kFireRoutines) > kArenaAreaEnd) throw std::length_error("the arena's weapons overrun");
    writeLong(var(vars::kWeaponDefsPtr), kWeaponRecords);
}

uint32_t tileAddress(uint16_t column, uint16_t row) {
    return readLong(var(game::loading::kTileMapPtr)) + static_cast<uint32_t>(row) * readWord(var(game::loading::kMapRowBytes)) +
           2u * column;
}

}  // namespace

void setSpecialHandler(int kind, uint32_t handler) {
    const uint32_t table = game::weapons::kSpecialHandlerTable;
    writeWord(table + 2 * static_cast<uint32_t>(kind & 15), static_cast<uint16_t>(handler - table));
}

void placeItems(std::span<const ArenaItem> items) {
    namespace map = game::map;
    constexpr uint16_t kSpecialTile = 0x3000;  // class 0x30 in the high byte, layer 0
    // kinds, partner flags, counts, handlers, sounds, scores, goal masks: the order of the seven
    // pointers the level start sets. A kind of 0 keeps the items out of the tallies.
    uint32_t tables[7];
    for (uint32_t t = 0; t < 7; ++t) {
        tables[t] = kItemTables + 0x100 * t;
        for (uint32_t b = 0; b < 0x100; ++b) writeByte(tables[t] + b, 0);
        writeLong(var(game::loading::kSpecialTileKinds) + 4 * t, tables[t]);
    }
    writeWord(kItemList, static_cast<uint16_t>(items.size()));
    writeWord(kItemList + 2, 8);
    for (uint32_t i = 0; i < items.size(); ++i) {
        const ArenaItem& item = items[i];
        const auto cell = static_cast<uint16_t>(kSpecialTile | (map::kFirstSpecialTile + i));
        const uint32_t record = kItemList + 4 + 8 * i;
        writeWord(record, item.column);
        writeWord(record + 2, item.row);
        writeWord(record + map::kSpecialOriginalCell, readWord(tileAddress(item.column, item.row)));
        writeWord(record + map::kSpecialCell, cell);
        writeWord(tileAddress(item.column, item.row), cell);
        writeLong(tables[3] + 4 * i, item.handler);
        writeByte(tables[5] + i, item.score);
    }
    if (kItemList + 4 + 8 * items.size() > kItemTables || items.size() > 0x40) throw std::length_error("too many items");
    writeLong(var(game::loading::kSpecialTileList), kItemList);
    // The weapon power a power item raises a character's weapon to, at most, by character.
    for (uint32_t character = 0; character < 8; ++character) writeByte(map::kWeaponPowerLimits + character, 8);
}

void placeHiddenTrigger(uint16_t column, uint16_t row, uint16_t group) {
    constexpr uint16_t kRecordSize = 8;
    writeWord(kTriggerList, 1);
    writeWord(kTriggerList + 2, kRecordSize);
    writeLong(kTriggerList + 4, static_cast<uint32_t>(column) << 16 | row);  // the cell's key
    writeWord(kTriggerList + 4 + game::map::kHiddenGroup, group);
    writeWord(kTriggerList + 4 + game::map::kHiddenCondition, 0);  // fires at once
    writeLong(var(game::loading::kHiddenTriggerList), kTriggerList);
    const uint32_t cell = tileAddress(column, row);
    writeByte(cell, static_cast<uint8_t>(readByte(cell) | 1 << game::map::kHiddenTriggerBit));
}

void placeGroupGate(uint16_t column, uint16_t row, uint16_t group, uint8_t burstDirection) {
    namespace map = game::map;
    constexpr uint16_t kGateCell = 0x2801;  // class 0x28
    const uint32_t level = readLong(var(game::loading::kGateList));
    const uint16_t count = level != 0 ? readWord(level) : 0;
    const uint16_t size = count != 0 ? readWord(level + 2) : 0x1E;
    writeWord(kGateList, static_cast<uint16_t>(count + 1));
    writeWord(kGateList + 2, size);
    for (uint32_t b = 0; b < static_cast<uint32_t>(count) * size; ++b) writeByte(kGateList + 4 + b, readByte(level + 4 + b));
    const uint32_t gate = kGateList + 4 + static_cast<uint32_t>(count) * size;
    for (uint32_t b = 0; b < size; ++b) writeByte(gate + b, 0);
    writeWord(gate, column);
    writeWord(gate + 2, row);
    for (uint16_t k = 0; k < 9; ++k) {
        const uint32_t cell = tileAddress(static_cast<uint16_t>(column + k % 3), static_cast<uint16_t>(row + k / 3));
        writeWord(gate + map::kGateSavedCells + 2u * k, readWord(cell));
        writeWord(cell, kGateCell);
    }
    // A group gate: bit 13, and with the open-exit bits the group negated.
    writeWord(gate + map::kGateFlags, static_cast<uint16_t>(-static_cast<int>(group)) & 0x3FFF);
    writeByte(gate + map::kGateStamp, 0);  // the saved cells go back
    writeByte(gate + map::kGateBurstDirection, burstDirection);
    if (gate + size > kArenaArea + 0x2000) throw std::length_error("the arena's gates overrun");
    writeLong(var(game::loading::kGateList), kGateList);
}

namespace {

// The level's list of scripted map objects becomes one object anchored at a map tile, running
// `script` (block 0; the other blocks empty); returns its record.
uint32_t placeScriptedObject(uint16_t column, uint16_t row, std::span<const uint8_t> script) {
    namespace map = game::map;
    // The op handlers in address order; a script's bytes are their offsets in this table.
    constexpr uint32_t kOps[] = {
        map::entry::kHazardOpUseActivationTarget, map::entry::kHazardOpSound, map::entry::kHazardOpCellEffect,
        map::entry::kHazardOpAppearEffect, map::entry::kHazardOpFirePendingTrigger, map::entry::kHazardOpSpawnGate,
        map::entry::kHazardOpRemove, map::entry::kHazardOpDelay, map::entry::kHazardOpSpawnEnemy,
        map::entry::kHazardOpBackToStart, map::entry::kHazardOpRestartBlock, map::entry::kHazardOpStampDissolve,
        map::entry::kHazardOpStamp,
    };
    for (uint32_t k = 0; k < std::size(kOps); ++k) {
        writeWord(map::kHazardOpTable + 2 * k, static_cast<uint16_t>(kOps[k] - map::kHazardOpTable));
    }
    constexpr uint16_t kRecordSize = 0x40;
    if (script.size() > 0x40) throw std::length_error("the arena's object script overruns its block");
    for (uint32_t i = 0; i < 0x100; ++i) writeByte(kHazardScripts + i, 0);
    for (uint32_t i = 0; i < script.size(); ++i) writeByte(kHazardScripts + i, script[i]);
    writeWord(kHazardList, 1);
    writeWord(kHazardList + 2, kRecordSize);
    const uint32_t r = kHazardList + 4;
    for (uint32_t i = 0; i < kRecordSize; ++i) writeByte(r + i, 0);
    writeWord(r + map::kHazardX, column);
    writeWord(r + map::kHazardY, row);
    writeLong(r + map::kHazardScriptBase, kHazardScripts);
    writeLong(r + map::kHazardScript, kHazardScripts);
    writeWord(r + map::kHazardBlock1Offset, 0x40);
    writeWord(r + map::kHazardBlock2Offset, 0x80);
    writeWord(r + map::kHazardBlock3Offset, 0xC0);
    writeLong(var(game::loading::kHazardListPtr), kHazardList);
    return r;
}

// Op values: offsets in the op table above.
constexpr uint8_t kOpRemove = 12, kOpDelay = 14, kOpSpawn = 16, kOpRestart = 20, kOpStampDissolve = 22;
// A stamp operand of 128 or more: the object's own saved cells.
constexpr uint8_t kSavedCellsStamp = 0x80;

}  // namespace

void placeGenerator(uint16_t column, uint16_t row, int enemy, uint8_t period) {
    namespace map = game::map;
    const uint8_t script[] = {kOpSpawn, kOpDelay, period, kOpRestart};
    const uint32_t r = placeScriptedObject(column, row, script);
    writeWord(r + map::kHazardEnemyDefinition, static_cast<uint16_t>(1 + enemy));
    writeByte(r + map::kHazardRepeat, 1);  // spawning goes on
}

void placeCountedGenerator(uint16_t column, uint16_t row, int enemy, int8_t count, uint8_t wait) {
    namespace map = game::map;
    constexpr uint8_t kOpSpawnGate = 10, kOpBackToStart = 18;
    // Block 0: the gate, then a turn's end and again; block 1: one enemy, and back to the gate
    // with its wait reloaded; block 3, once the count is used up: the object goes.
    const uint8_t gate[] = {kOpSpawnGate, kOpDelay, 0, kOpRestart};
    const uint32_t r = placeScriptedObject(column, row, gate);
    const uint8_t spawn[] = {kOpSpawn, kOpBackToStart};
    for (uint32_t i = 0; i < std::size(spawn); ++i) writeByte(kHazardScripts + readWord(r + map::kHazardBlock1Offset) + i, spawn[i]);
    writeByte(kHazardScripts + readWord(r + map::kHazardBlock3Offset), kOpRemove);
    writeWord(r + map::kHazardEnemyDefinition, static_cast<uint16_t>(1 + enemy));
    writeByte(r + map::kHazardRepeat, static_cast<uint8_t>(count));
    writeByte(r + map::kHazardWaitReload, wait);
    writeWord(r + map::kHazardWait, wait);
}

void placeObjectScript(uint16_t column, uint16_t row, std::span<const uint8_t> script) { placeScriptedObject(column, row, script); }

void placeDissolvingBlock(uint16_t column, uint16_t row, uint16_t tile) {
    const uint8_t script[] = {kOpStampDissolve, kSavedCellsStamp, kOpRemove};
    const uint32_t r = placeScriptedObject(column, row, script);
    for (uint32_t i = 0; i < 9; ++i) writeWord(r + game::map::kHazardSavedCells + 2 * i, tile);
}

int arenaWeaponKinds() { return static_cast<int>(std::size(kFireRoutines)); }

uint16_t arenaTileAt(uint16_t column, uint16_t row) { return readWord(tileAddress(column, row)); }

uint32_t enemyPoolRecord(int index) { return var(vars::kEntityTable + index * vars::kEntityRecordSize); }

int arenaEnemyRecord(int n) {
    for (int i = 0; i < vars::kEnemyPoolSize; ++i) {
        const uint32_t r = enemyPoolRecord(i);
        if ((readByte(r + vars::kEntityStateFlags) & 0x80) != 0 && readByte(r + vars::kEntityType) == kFirstType + n) return i;
    }
    return -1;
}

bool buildArena(std::span<const ArenaWall> walls, std::span<const ArenaEnemy> enemies, std::string* error) {
    auto fail = [error](const char* message) {
        if (error != nullptr) *error = message;
        return false;
    };
    if (readLong(var(vars::kHeapFreePtr)) >= kArenaArea || readLong(var(vars::kHeapTop)) >= kArenaArea) {
        return fail("the level's heap reaches the arena's tables");
    }
    const uint32_t list = readLong(var(vars::kParkedListPtr));
    const uint16_t used = readWord(var(vars::kParkedListCount));
    if (list == 0 || used + enemies.size() > vars::kParkedCapacity || kFirstType + enemies.size() > 43) {
        return fail("no room for the arena's enemies");
    }
    writeNavigationTables();
    writeWideCollisionTables();
    writeArenaDirectionTables();
    writeAnimations();
    writeTypesAndDefinitions(enemies);
    writeWeapons();
    for (const ArenaWall& w : walls) {
        for (uint16_t r = w.row; r < w.row + w.rows; ++r) {
            for (uint16_t c = w.column; c < w.column + w.columns; ++c) writeWord(tileAddress(c, r), w.tile);
        }
    }
    size_t parked = 0;
    for (size_t n = 0; n < enemies.size(); ++n) {
        const ArenaEnemy& e = enemies[n];
        if (!e.parked) continue;
        const uint32_t r = list + static_cast<uint32_t>((used + parked++) * vars::kParkedSize);
        for (uint32_t b = 0; b < vars::kParkedSize; ++b) writeByte(r + b, 0);
        writeWord(r + vars::kParkedX, e.x);
        writeWord(r + vars::kParkedY, e.y);
        writeByte(r + vars::kParkedEnergy, e.energy);
        writeByte(r + vars::kParkedSpeed, e.speed);
        writeByte(r + vars::kParkedAiLevel, e.aiLevel);
        writeByte(r + vars::kParkedDefinition, static_cast<uint8_t>(1 + n));
        writeByte(r + vars::kParkedWeaponKind, e.weaponKind);
        writeByte(r + vars::kParkedReloadPeriod, e.reloadPeriod);
        writeByte(r + vars::kParkedShotSpeed, kShotSpeed);
        writeByte(r + vars::kParkedShotRange, e.shotRange);
        writeByte(r + vars::kParkedWeaponPower, e.weaponPower);
        writeByte(r + vars::kParkedGroupId, e.group);
    }
    writeWord(var(vars::kParkedListCount), static_cast<uint16_t>(used + parked));
    return true;
}

}  // namespace vxtest
