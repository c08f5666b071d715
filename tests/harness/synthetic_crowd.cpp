/*
 * Fills a running level with test enemies by writing straight into emulated memory, the only state
 * the functions share. A parked record holds a definition number, the definition's first word
 * names an enemy type, and the type record leads to the behaviour, animations and muzzle offsets,
 * so these three numberings must agree. parkCrowd writes that whole chain and then the parked
 * records. Cloning and the two counts read the live entity table, so they see the crowd only after
 * a frame has revived it.
 */
#include "tests/harness/synthetic_crowd.h"

#include <cstdint>
#include <iterator>

#include "game/behaviours/behaviours_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"
#include "game/update/update_vars.h"
#include "runtime/machine.h"
#include "tests/harness/enemy_scripts.h"
#include "tests/harness/game_addresses.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace vars = game::vars;
namespace be = game::behaviours::entry;

uint32_t entity(int index) { return var(vars::kEntityTable + index * vars::kEntityRecordSize); }

// The crowd's own tables (animations, muzzle offsets, definitions) lie above everything the
// synthetic game allocates: its heap ends below 0x200000.
constexpr uint32_t kCrowdArea = 0x300000;
constexpr uint32_t kCrowdAnimTable = kCrowdArea;            // 128 animations
// Must stay at the offset where writeWalkingAnimations clears its 64 muzzle bytes, since that call
// is what fills it.
constexpr uint32_t kCrowdMuzzleOffsets = kCrowdArea + 0x120;  // all 0
// Starts exactly where the walking scripts end: 0x180 + 16 scripts of 8 bytes = 0x200. A longer
// script or more codes would run into the definitions.
constexpr uint32_t kCrowdDefinitions = kCrowdArea + 0x200;

// A kind of crowd enemy: its behaviour and what its parked record gives it.
struct Kind {
    uint32_t behaviour;
    uint8_t speed;
    uint8_t weaponKind;  // 0: never fires
    uint8_t reloadPeriod;
};
// Enemy types 2 onwards, one per kind, each with definition 1 onwards (definition 0 stays the
// level's own).
constexpr Kind kKinds[] = {
    {be::kBounceOffWallsBehaviour, 2, 0, 0},
    {be::kRotatingTurretBehaviour, 0, 1, 40},
    {be::kTurretBehaviour, 0, 1, 30},
    {be::kAnimatedWalkerBehaviour, 1, 0, 25},
    {be::kSteppingChargerBehaviour, 2, 0, 25},
};
constexpr uint16_t kCrowdFirstType = 2;
constexpr uint8_t kEnergy = 60;
constexpr uint8_t kAiLevel = 3;
constexpr uint8_t kCrowdShotSpeed = 3;
constexpr uint8_t kShotRange = 8;
constexpr int32_t kCrowdSpriteSlot = vars::kPlayer1SpriteGraphics;  // player 1's character graphics
constexpr uint8_t kCrowdEnemyClass = 3;

// The direction tables the behaviours read from the game image.
void writeCrowdDirectionTables() {
    for (uint32_t code = 0; code < 16; ++code) {
        writeByte(game::behaviours::kTurretFrameTable + code, static_cast<uint8_t>(code));
        writeByte(game::behaviours::kRotatingTurretFrameTable + code, static_cast<uint8_t>(code));
        // A wall above or below turns the vertical part round, one left or right the horizontal.
        const uint8_t reflect = static_cast<uint8_t>(((code & 3) != 0 ? 3 : 0) | ((code & 12) != 0 ? 12 : 0));
        // Code 1 (up) gives 3, so only the vertical bits turn round; code 5 (up and left) gives
        // 15, so both parts do.
        writeByte(game::behaviours::kWallReflectionTable + code, reflect);
        writeWord(game::helpers::kReverseTable + 2 * code, opposite(static_cast<uint16_t>(code)));
        // The 8 matches the table of writeWalkingAnimations, where animations 8 to 23 are the
        // walks along codes 0 to 15.
        writeWord(game::helpers::kAnimNumberTable + 2 * code, static_cast<uint16_t>(8 + code));
    }
}


void writeTypes() {
    using namespace game::loading;
    for (uint32_t k = 0; k < std::size(kKinds); ++k) {
        const uint32_t t = kCrowdFirstType + k;
        const uint32_t type = kEnemyTypeTable + kEnemyTypeSize * t;
        // Clears the whole record first, so every field not set below is 0 and not left over from
        // the level.
        for (uint32_t b = 0; b < kEnemyTypeSize; ++b) writeByte(type + b, 0);
        writeLong(type + 0x00, kCrowdAnimTable);
        writeLong(type + 0x04, kKinds[k].behaviour);
        writeWord(type + kEnemyTypeSpriteSlot, static_cast<uint16_t>(kCrowdSpriteSlot));
        writeByte(type + 0x0F, kCrowdEnemyClass);
        writeLong(type + 0x16, kCrowdMuzzleOffsets);
        // The per-type initialisation switches the behaviour on.
        writeLong(game::update::kEnemyTypeInitTable + 4 * t, game::update::entry::kInitEnemyEnableBehaviour);
    }
}

// Definition 0 is the level's own; 1 onwards name the crowd's types. The level's pointer is
// turned to this table.
void writeDefinitions() {
    // Read before the pointer is turned at the end. On a second call it already points at the
    // crowd's table, and the copy then leaves definition 0 as it is.
    const uint32_t level = readLong(var(vars::kEnemyDefsPtr));
    for (uint32_t b = 0; b < vars::kEnemyDefinitionSize; ++b) writeByte(kCrowdDefinitions + b, readByte(level + b));
    uint32_t at = kCrowdDefinitions + vars::kEnemyDefinitionSize;
    for (uint32_t k = 0; k < std::size(kKinds); ++k, at += vars::kEnemyDefinitionSize) {
        for (uint32_t b = 0; b < vars::kEnemyDefinitionSize; ++b) writeByte(at + b, 0);
        writeWord(at, static_cast<uint16_t>(kCrowdFirstType + k));
    }
    // The loop has moved `at` past the last kind's definition, so this word ends the table.
    writeWord(at, 0xFFFF);
    writeLong(var(vars::kEnemyDefsPtr), kCrowdDefinitions);
}


}  // namespace


// The table holds offsets from its own start and the gotos are relative too, so the same block
// works at whatever area the caller picks.
void writeWalkingAnimations(uint32_t area) {
    const uint32_t table = area, hold = area + 0x100, death = area + 0x110, muzzles = area + 0x120,
                   walks = area + 0x180;
    // A goto's offset counts from the offset word itself: that word is 4 bytes into this script,
    // so -4 leads back to its start. In the walking script it is 6 bytes in, hence -6.
    const uint16_t holding[] = {0xF600 /* end the frame */, 0xFE00 /* goto */, static_cast<uint16_t>(-4)};
    const uint16_t dying[] = {0, 0, 0, 0xF900 /* end and deactivate */};
    for (uint32_t i = 0; i < std::size(holding); ++i) writeWord(hold + 2 * i, holding[i]);
    for (uint32_t i = 0; i < std::size(dying); ++i) writeWord(death + 2 * i, dying[i]);
    for (uint32_t d = 0; d < 16; ++d) {
        const uint16_t walking[] = {static_cast<uint16_t>(0xED00 /* walk */ | d), 0, 0xFE00 /* goto */,
                                    static_cast<uint16_t>(-6)};
        for (uint32_t i = 0; i < std::size(walking); ++i) writeWord(walks + 8 * d + 2 * i, walking[i]);
    }
    for (uint32_t a = 0; a < 128; ++a) {
        uint32_t script = hold;
        if (a == 4) script = death;
        // Animation 17 walks along code 9 (up and right): its script is at walks + 72, which is
        // area + 0x1C8.
        if (a >= 8 && a < 24) script = walks + 8 * (a - 8);
        writeWord(table + 2 * a, static_cast<uint16_t>(script - table));
    }
    for (uint32_t i = 0; i < 64; ++i) writeByte(muzzles + i, 0);
}

bool parkCrowd(int count, std::string* error) {
    // Both refusals come before the first write, so a failed call leaves the level untouched.
    if (readLong(var(vars::kHeapFreePtr)) >= kCrowdArea || readLong(var(vars::kHeapTop)) >= kCrowdArea) {
        if (error != nullptr) *error = "the level's heap reaches the crowd's tables";
        return false;
    }
    const uint32_t list = readLong(var(vars::kParkedListPtr));
    const uint16_t used = readWord(var(vars::kParkedListCount));
    if (list == 0 || used + count > vars::kParkedCapacity) {
        if (error != nullptr) *error = "no room in the parked list";
        return false;
    }
    writeCrowdDirectionTables();
    writeWalkingAnimations(kCrowdArea);
    writeTypes();
    writeDefinitions();
    // Two rows of ten across the view, one above player 1 and one below it.
    const uint32_t player = var(vars::kPlayer1Entity);
    const uint16_t px = readWord(player + vars::kEntityX);
    const uint16_t py = readWord(player + vars::kEntityY);
    for (int i = 0; i < count; ++i) {
        // New records go behind the ones already parked, which keep their places.
        const uint32_t r = list + static_cast<uint32_t>((used + i) * vars::kParkedSize);
        for (uint32_t b = 0; b < vars::kParkedSize; ++b) writeByte(r + b, 0);
        // Kinds take turns, and the definition below uses the same remainder. Enemy 7 gets kind 2,
        // definition 3 and so type 4. As ten is a multiple of the five kinds, each column holds a
        // single kind.
        const Kind& kind = kKinds[static_cast<size_t>(i) % std::size(kKinds)];
        const int column = i % 10;
        const int row = (i / 10) % 2;
        writeWord(r + vars::kParkedX, static_cast<uint16_t>(px - 135 + 30 * column));
        // Every further twenty enemies sit 8 pixels lower, so they don't cover the earlier ones.
        // Enemy 23 is in column 3 of the upper row, at px - 45, py - 48.
        writeWord(r + vars::kParkedY, static_cast<uint16_t>(py + (row == 0 ? -56 : 56) + 8 * (i / 20)));
        writeByte(r + vars::kParkedEnergy, kEnergy);
        writeByte(r + vars::kParkedSpeed, kind.speed);
        writeByte(r + vars::kParkedAiLevel, kAiLevel);
        writeByte(r + vars::kParkedDefinition, static_cast<uint8_t>(1 + static_cast<size_t>(i) % std::size(kKinds)));
        writeByte(r + vars::kParkedWeaponKind, kind.weaponKind);
        writeByte(r + vars::kParkedReloadPeriod, kind.reloadPeriod);
        writeByte(r + vars::kParkedShotSpeed, kCrowdShotSpeed);
        writeByte(r + vars::kParkedShotRange, kShotRange);
    }
    writeWord(var(vars::kParkedListCount), static_cast<uint16_t>(used + count));
    return true;
}

int cloneCrowdIntoEffectPool(int count) {
    int placed = 0;
    for (int i = 0; i < vars::kEnemyPoolSize && placed < count; ++i) {
        const uint32_t enemy = entity(i);
        // Takes only records that are active (bit 7) and have a behaviour routine.
        if ((readByte(enemy + vars::kEntityStateFlags) & 0x80) == 0 || readLong(enemy + vars::kEntityBehaviourPtr) == 0) continue;
        // Indexed by copies placed, not by `i`, so skipped enemies leave no gaps in the effect
        // pool.
        const uint32_t copy = var(vars::kEffectPool + placed * vars::kEntityRecordSize);
        for (int32_t b = 0; b < vars::kEntityRecordSize; ++b) {
            writeByte(copy + static_cast<uint32_t>(b), readByte(enemy + static_cast<uint32_t>(b)));
        }
        const auto x = static_cast<uint16_t>(readWord(enemy + vars::kEntityX) + 12);
        const auto y = static_cast<uint16_t>(readWord(enemy + vars::kEntityY) + (i % 2 == 0 ? 24 : -24));
        writeWord(copy + vars::kEntityX, x);
        // The previous position moves along with the new one; otherwise the copy would still carry
        // its original's.
        writeWord(copy + vars::kEntityPrevX, x);
        writeWord(copy + vars::kEntityY, y);
        writeWord(copy + vars::kEntityPrevY, y);
        ++placed;
    }
    // Less than `count` when the enemy pool has too few live enemies.
    return placed;
}

int activeEntities() {
    int n = 0;
    for (int i = 0; i < vars::kScannedRecords; ++i) n += (readByte(entity(i) + vars::kEntityStateFlags) & 0x80) != 0;
    return n;
}

int behavingEntities() {
    int n = 0;
    for (int i = 0; i < vars::kScannedRecords; ++i) {
        const uint32_t r = entity(i);
        // Being active is not enough: bit 0 of the behaviour flags must be on and a routine set,
        // so an enemy with its behaviour switched off counts in activeEntities but not here.
        n += (readByte(r + vars::kEntityStateFlags) & 0x80) != 0 && (readByte(r + vars::kEntityBehaviourFlags) & 1) != 0 &&
             readLong(r + vars::kEntityBehaviourPtr) != 0;
    }
    return n;
}

}  // namespace vxtest
