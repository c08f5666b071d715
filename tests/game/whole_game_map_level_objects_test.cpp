// Map objects that come with the level file of the synthetic level 1, set up by the level start
// with every routine real: a scripted object near the players' start whose script (from the game
// data's script table) plays a sound, shows effects, fires a group, shows and restores its stamp,
// dissolves and brings two enemies before it goes; a gate of that group; destructible gates that
// player 1 shoots open; items the level start counts for the tally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/flow/flow_vars.h"
#include "game/loading/loading_vars.h"
#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "runtime/machine.h"
#include "tests/game/level_fixture.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;
namespace vars = game::vars;
namespace mp = game::map;

using vxtest::whole_game::var;

// Player 1 enters at tile (22, 49), facing up.
constexpr uint16_t kObjectColumn = 26, kObjectRow = 45;  // the scripted object's 3 by 3 block
constexpr uint16_t kGroupGateColumn = 30, kGroupGateRow = 45;
constexpr uint16_t kGroup = 5;
// Destructible gates left of player 1, one hit each: one dissolves (burst byte negative), one
// breaks with a burst effect beside it.
constexpr uint16_t kDissolvingGateColumn = 17, kBurstingGateColumn = 14, kShotGateRow = 48;
constexpr uint16_t kItemColumn = 22, kItemRow = 46;        // two rows above player 1
constexpr uint16_t kFarItemColumn = 40, kFarItemRow = 100;  // never reached
constexpr uint16_t kFloor = 0x0001, kGateCell = 0x2801;
constexpr uint16_t kObjectTile = 0x0804;  // the object's look: a wall-class tile of its own
constexpr uint16_t kItemKind = 16, kItemCount = 1;
// A second scripted object above the item, of the class shots wear down: two hits send it to its
// block 2, which puts back what lay under it and takes it away.
constexpr uint16_t kTargetColumn = 21, kTargetRow = 41;
constexpr uint16_t kTargetTile = 0x1805;
constexpr uint16_t kTargetEnergy = 2;
// Threshold gates, opened by activations: one back into this level after one activation, one
// toward level 2 after two, one toward level 2 at once (far off; the level start opens it).
constexpr uint16_t kBackGateColumn = 27, kOnwardGateColumn = 31, kThresholdGateRow = 51;
constexpr uint16_t kOpenAtStartColumn = 40, kOpenAtStartRow = 104;
constexpr uint16_t kThresholdGate = 0x8000;
constexpr uint8_t kActivationDefinition = 1;  // the level's enemy definition 1: an activation target
constexpr uint16_t kWaiterColumn = 28, kWaiterRow = 41, kSleeperColumn = 24, kSleeperRow = 41;
// A gate of group 5 that, opened, takes the object look (its stamp byte negative) instead of
// giving back what it covered.
constexpr uint16_t kRestampedGateColumn = 36, kRestampedGateRow = 45;

// Ops: byte offsets in the op table, which lists the handlers in address order.
enum Op : uint8_t {
    kUseActivationTarget = 0, kSound = 2, kCellEffect = 4, kAppear = 6, kFirePending = 8, kSpawnGate = 10,
    kRemove = 12, kDelay = 14, kSpawnEnemy = 16, kBackToStart = 18, kRestartBlock = 20, kStampDissolve = 22, kStamp = 24,
};
constexpr uint8_t kObjectStamp = 2;  // the level file's stamps of object tiles
constexpr uint8_t kTargetStamp = 3;
constexpr uint8_t kSavedCells = 0x80;
constexpr uint8_t kObjectSound = 5, kLastSound = 6;

// Block 0 opens with the stamp the level start applies, so its first turn ends there. Its second
// turn sounds, shows effects, fires the pending group and counts the spawn gate; then the object
// rests two turns, shows what lay under it, dissolves back into its stamp and starts the block
// again. Each time the gate's wait runs out it goes to block 1, which brings an enemy; after the
// second, block 3 sounds once more and the object goes.
constexpr uint8_t kBlock0[] = {kStamp, kObjectStamp, kSound, kObjectSound, kCellEffect, 0x05, kCellEffect, 0x15, kAppear,
                               kUseActivationTarget, kFirePending, kSpawnGate, kDelay, 2, kStamp, kSavedCells,
                               kStampDissolve, kObjectStamp, kRestartBlock};
constexpr uint8_t kBlock1[] = {kSpawnEnemy, kBackToStart};
constexpr uint8_t kBlock2[] = {kRemove};
constexpr uint8_t kBlock3[] = {kSound, kLastSound, kRemove};
// The target (script 1): its look, then it waits; block 2 shows the saved cells and goes.
constexpr uint8_t kTargetBlock0[] = {kStamp, kTargetStamp, kDelay, 255, kRestartBlock};
constexpr uint8_t kTargetBlock2[] = {kStamp, kSavedCells, kRemove};
// Two objects of group 5 that look like the target: one waits for the group (its waitGroup), which
// sends it to block 2 of the target's script; one is suspended until the group fires (its delay),
// then runs script 2: its look, what lay under it, gone.
constexpr uint8_t kSleeperBlock0[] = {kStamp, kTargetStamp, kStamp, kSavedCells, kRemove};

void putWord(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

// The script table of the game data: entries 0 to 2, four offsets each (blocks 0, 1, 2, 3), then
// the blocks.
std::vector<uint8_t> scriptTable() {
    std::vector<uint8_t> t(0x100, 0);
    const uint16_t at[4] = {0x30, 0x50, 0x60, 0x70};
    const std::vector<std::vector<uint8_t>> blocks = {{std::begin(kBlock0), std::end(kBlock0)},
                                                      {std::begin(kBlock1), std::end(kBlock1)},
                                                      {std::begin(kBlock2), std::end(kBlock2)},
                                                      {std::begin(kBlock3), std::end(kBlock3)}};
    for (size_t b = 0; b < 4; ++b) {
        putWord(t, 4 * b + 2, at[b]);
        std::copy(blocks[b].begin(), blocks[b].end(), t.begin() + at[b]);
    }
    const uint16_t target[4] = {0x80, 0x8F, 0x90, 0x8F};  // blocks 1 and 3: a lone remove
    for (size_t b = 0; b < 4; ++b) putWord(t, 16 + 4 * b + 2, target[b]);
    std::copy(std::begin(kTargetBlock0), std::end(kTargetBlock0), t.begin() + 0x80);
    t[0x8F] = kRemove;
    std::copy(std::begin(kTargetBlock2), std::end(kTargetBlock2), t.begin() + 0x90);
    const uint16_t sleeper[4] = {0xA0, 0xAF, 0xAF, 0xAF};
    for (size_t b = 0; b < 4; ++b) putWord(t, 32 + 4 * b + 2, sleeper[b]);
    std::copy(std::begin(kSleeperBlock0), std::end(kSleeperBlock0), t.begin() + 0xA0);
    t[0xAF] = kRemove;
    return t;
}

std::vector<uint8_t> gateRecord(uint16_t column, uint16_t row, uint16_t flags, uint8_t burst, uint8_t stamp) {
    std::vector<uint8_t> g(0x1E, 0);
    putWord(g, 0, column);
    putWord(g, 2, row);
    putWord(g, mp::kGateFlags, flags);
    g[mp::kGateBurstDirection] = burst;
    g[mp::kGateStamp] = stamp;
    return g;
}

// The special tiles' seven tables (kinds, partner flags, counts, handlers, sounds, scores, goal
// masks) for tile set 1, in the image bytes of the rows of tile sets 2 to 4, which no synthetic
// level uses: 8 bytes each, enough for the two items.
constexpr uint32_t kItemTables = game::loading::kSpecialTileTableRows + 28;

vxtest::SyntheticGame levelObjectsGame() {
    vxtest::SyntheticGame g = vxtest::buildSyntheticGame();
    vxtest::editGameData(g, [](levelfixture::GameData& d) {
        d.sections[levelfixture::kHazardScripts] = scriptTable();
        // Exit 0 to level 2 as before, exit 1 back into level 1.
        std::vector<uint8_t>& exits = d.levels[0].exits;
        putWord(exits, 6, 'A');
        d.levels[0].enemyTypes = {1, 7};
    });
    vxtest::editLevelFile(g, 0, [](levelfixture::LevelFile& f) {
        const auto objectStamp = static_cast<uint8_t>(f.stamps.size());
        f.stamps.push_back({kObjectTile, kObjectTile, kObjectTile, kObjectTile, kObjectTile, kObjectTile, kObjectTile,
                            kObjectTile, kObjectTile});
        EXPECT_EQ(objectStamp, kObjectStamp);
        f.stamps.push_back({kTargetTile, kTargetTile, kTargetTile, kTargetTile, kTargetTile, kTargetTile, kTargetTile,
                            kTargetTile, kTargetTile});
        const uint8_t gateStamp = 1;  // the exit's gate cells
        std::vector<uint8_t> object(0x40, 0);
        putWord(object, mp::kHazardX, kObjectColumn);
        putWord(object, mp::kHazardY, kObjectRow);
        putWord(object, mp::kHazardPendingTrigger, kGroup);
        object[mp::kHazardRepeat] = 2;      // two enemies
        object[mp::kHazardWaitReload] = 3;  // four passes of the spawn gate between them
        f.hazards.recordSize = 0x40;
        std::vector<uint8_t> target(0x40, 0);
        putWord(target, mp::kHazardX, kTargetColumn);
        putWord(target, mp::kHazardY, kTargetRow);
        putWord(target, mp::kHazardEnergy, kTargetEnergy);
        putWord(target, mp::kHazardScriptNumber, 1);
        std::vector<uint8_t> waiter(0x40, 0), sleeper(0x40, 0);
        putWord(waiter, mp::kHazardX, kWaiterColumn);
        putWord(waiter, mp::kHazardY, kWaiterRow);
        putWord(waiter, mp::kHazardScriptNumber, 1);
        putWord(waiter, mp::kHazardWaitGroup, kGroup);
        putWord(sleeper, mp::kHazardX, kSleeperColumn);
        putWord(sleeper, mp::kHazardY, kSleeperRow);
        putWord(sleeper, mp::kHazardScriptNumber, 2);
        putWord(sleeper, mp::kHazardDelay, static_cast<uint16_t>(-kGroup));
        // By decreasing x.
        f.hazards.records.push_back(waiter);
        f.hazards.records.push_back(object);
        f.hazards.records.push_back(sleeper);
        f.hazards.records.push_back(target);
        f.gates.records.push_back(gateRecord(kGroupGateColumn, kGroupGateRow, static_cast<uint16_t>(-kGroup) & 0x3FFF, 0, gateStamp));
        f.gates.records.push_back(gateRecord(kRestampedGateColumn, kRestampedGateRow, static_cast<uint16_t>(-kGroup) & 0x3FFF, 0,
                                             static_cast<uint8_t>(-kObjectStamp)));
        f.gates.records.push_back(gateRecord(kDissolvingGateColumn, kShotGateRow, 1, 0x80, gateStamp));
        f.gates.records.push_back(gateRecord(kBurstingGateColumn, kShotGateRow, 1, 0x02, gateStamp));
        f.gates.records.push_back(gateRecord(kBackGateColumn, kThresholdGateRow, kThresholdGate | 1 << 8 | 1, 0, gateStamp));
        f.gates.records.push_back(gateRecord(kOnwardGateColumn, kThresholdGateRow, kThresholdGate | 0 << 8 | 2, 0, gateStamp));
        f.gates.records.push_back(gateRecord(kOpenAtStartColumn, kOpenAtStartRow, kThresholdGate, 0, gateStamp));
        f.specialTiles.records.push_back(levelfixture::specialTileRecord(kItemColumn, kItemRow, 0x3000 | mp::kFirstSpecialTile));
        f.specialTiles.records.push_back(
            levelfixture::specialTileRecord(kFarItemColumn, kFarItemRow, 0x3000 | (mp::kFirstSpecialTile + 1)));
    });
    for (uint32_t t = 0; t < 7; ++t) {
        g.image.putLong(game::loading::kSpecialTileTableRows + 4 * t, kItemTables + 8 * t);
        g.image.fill(kItemTables + 8 * t, 8, 0);
    }
    for (uint32_t i = 0; i < 2; ++i) {
        g.image.putByte(kItemTables + i, kItemKind);
        g.image.putByte(kItemTables + 16 + i, kItemCount);
        g.image.putLong(kItemTables + 24 + 4 * i, mp::entry::kCollectGold10);
        g.image.putByte(kItemTables + 40 + i, 1);
    }
    const uint32_t ops[] = {mp::entry::kHazardOpUseActivationTarget, mp::entry::kHazardOpSound, mp::entry::kHazardOpCellEffect,
                            mp::entry::kHazardOpAppearEffect, mp::entry::kHazardOpFirePendingTrigger, mp::entry::kHazardOpSpawnGate,
                            mp::entry::kHazardOpRemove, mp::entry::kHazardOpDelay, mp::entry::kHazardOpSpawnEnemy,
                            mp::entry::kHazardOpBackToStart, mp::entry::kHazardOpRestartBlock, mp::entry::kHazardOpStampDissolve,
                            mp::entry::kHazardOpStamp};
    for (uint32_t k = 0; k < std::size(ops); ++k) {
        g.image.putWord(mp::kHazardOpTable + 2 * k, static_cast<uint16_t>(ops[k] - mp::kHazardOpTable));
    }
    g.finish();
    return g;
}

uint16_t tileAt(uint16_t column, uint16_t row) {
    return readWord(readLong(var(game::loading::kTileMapPtr)) + static_cast<uint32_t>(row) * readWord(var(game::loading::kMapRowBytes)) +
                    2u * column);
}

// The nine tiles of a 3 by 3 block, anchor bit cleared.
std::vector<uint16_t> block(uint16_t column, uint16_t row) {
    std::vector<uint16_t> b;
    for (uint16_t k = 0; k < 9; ++k) b.push_back(tileAt(static_cast<uint16_t>(column + k % 3), static_cast<uint16_t>(row + k / 3)) & 0x7FFF);
    return b;
}

// Standing enemies of the level's definition 0 (type 1), by position.
std::vector<std::pair<int, int>> standingEnemies() {
    std::vector<std::pair<int, int>> e;
    for (int i = 0; i < vars::kEnemyPoolSize; ++i) {
        const uint32_t r = var(vars::kEntityTable + i * vars::kEntityRecordSize);
        if ((readByte(r + vars::kEntityStateFlags) & 0x80) != 0 && readByte(r + vars::kEntityType) == 1 &&
            readByte(r + vars::kEntityClass) != 0x30) {
            e.emplace_back(readWord(r + vars::kEntityX), readWord(r + vars::kEntityY));
        }
    }
    return e;
}

int activeEffectsNear(int x, int y, int reach) {
    int n = 0;
    for (int i = 0; i < 25; ++i) {
        const uint32_t e = var(vars::kEffectPool + i * vars::kEntityRecordSize);
        if ((readByte(e + vars::kEntityStateFlags) & 0x80) == 0) continue;
        n += std::abs(readWord(e + vars::kEntityX) - x) <= reach && std::abs(readWord(e + vars::kEntityY) - y) <= reach;
    }
    return n;
}

class WholeGameLevelObjects : public vxtest::WholeGameLevelOne {
protected:
    WholeGameLevelObjects() : vxtest::WholeGameLevelOne(levelObjectsGame()) {}

    void play(uint64_t frame, const std::function<void(uint64_t)>& watch) {
        run_.onFrame = watch;
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame));
        ASSERT_EQ(run_.frames, frame);
    }
};

TEST_F(WholeGameLevelObjects, TheScriptedObjectRunsItsScriptThenGoes) {
    std::map<uint64_t, std::vector<uint16_t>> object, groupGate, waiter, sleeper, restamped;
    std::map<uint64_t, size_t> enemies;
    std::map<uint64_t, int> effects, dissolving;
    std::map<uint64_t, bool> anchored;
    play(700, [&](uint64_t f) {
        if (f < 330) return;
        object[f] = block(kObjectColumn, kObjectRow);
        anchored[f] = (tileAt(kObjectColumn, kObjectRow) & 0x8000) != 0;
        groupGate[f] = block(kGroupGateColumn, kGroupGateRow);
        waiter[f] = block(kWaiterColumn, kWaiterRow);
        sleeper[f] = block(kSleeperColumn, kSleeperRow);
        restamped[f] = block(kRestampedGateColumn, kRestampedGateRow);
        enemies[f] = standingEnemies().size();
        effects[f] = activeEffectsNear(16 * kObjectColumn + 8, 16 * kObjectRow + 8, 40);
        int used = 0;
        for (uint32_t i = 0; i < mp::kDissolveSlots; ++i) used += readLong(var(mp::kTileDissolveSlots) + 16 * i) != 0xFFFFFFFFu;
        dissolving[f] = used;
    });
    const std::vector<uint16_t> look(9, kObjectTile), floor(9, kFloor), gate(9, kGateCell);
    EXPECT_EQ(object[330], look) << "the level start stamps the object's look";
    EXPECT_TRUE(anchored[330]);
    // Its second turn: effects at the block, and the group's gate opens.
    uint64_t effectsAt = 0, gateOpenAt = 0, floorAt = 0, lookAgainAt = 0;
    for (const auto& [f, n] : effects) {
        if (n > 0 && effectsAt == 0) effectsAt = f;
        if (groupGate[f] == floor && gateOpenAt == 0) gateOpenAt = f;
        if (object[f] == floor && floorAt == 0) floorAt = f;
        if (floorAt != 0 && object[f] == look && lookAgainAt == 0) lookAgainAt = f;
    }
    EXPECT_EQ(groupGate[330], gate);
    EXPECT_EQ(restamped[330], floor) << "a gate of negative stamp is not drawn at the level start";
    const std::vector<uint16_t> targetLook(9, kTargetTile);
    EXPECT_EQ(waiter[330], targetLook);
    EXPECT_EQ(sleeper[330], targetLook);
    ASSERT_NE(effectsAt, 0u) << "effects at the object";
    ASSERT_NE(gateOpenAt, 0u) << "the group's gate opened";
    EXPECT_EQ(waiter[gateOpenAt - 1], targetLook);
    EXPECT_EQ(sleeper[gateOpenAt - 1], targetLook) << "suspended, the sleeper did nothing";
    EXPECT_EQ(restamped[gateOpenAt - 1], floor);
    EXPECT_EQ(restamped[gateOpenAt], look) << "the other gate of the group took the object look";
    uint64_t waiterGone = 0, sleeperGone = 0;
    for (const auto& [f, b] : waiter) {
        if (waiterGone == 0 && b == floor) waiterGone = f;
        if (sleeperGone == 0 && sleeper[f] == floor) sleeperGone = f;
    }
    ASSERT_NE(waiterGone, 0u) << "the group sent the waiting object to its block 2";
    EXPECT_LE(waiterGone, gateOpenAt + 4) << "at its next turn";
    ASSERT_NE(sleeperGone, 0u) << "the group woke the sleeper";
    EXPECT_GT(sleeperGone, gateOpenAt);
    EXPECT_LE(sleeperGone, gateOpenAt + 8);
    EXPECT_LE(gateOpenAt, effectsAt + 2);
    ASSERT_NE(floorAt, 0u) << "the object showed what lay under it";
    EXPECT_FALSE(anchored[floorAt]) << "restored to its saved cells, it no longer marks the map";
    EXPECT_GT(floorAt, gateOpenAt) << "after its rest";
    ASSERT_NE(lookAgainAt, 0u) << "it came back";
    EXPECT_GT(dissolving[lookAgainAt], 0) << "dissolving from the floor";
    EXPECT_EQ(enemies[330], 1u) << "the level's own enemy";
    EXPECT_EQ(enemies[700], 3u) << "the object brought two enemies";
    EXPECT_EQ(object[700], look) << "gone, it leaves its look";
    EXPECT_FALSE(anchored[700]) << "and no anchor";
}

// Player 1 turns left and fires: the nearer destructible gate takes the first shot and dissolves
// back to the floor it covered, the further one the next and bursts. Then it walks up onto the item
// two rows above, which the level start counted for the tally, and collects it; facing up it fires
// twice at the object above, which goes, leaving the floor.
TEST_F(WholeGameLevelObjects, PlayerOneShootsGatesOpenAndTakesTheItem) {
    constexpr uint16_t kLeft = 0x0300, kUp = 0x0100;
    run_.script.insert(run_.script.end(), {{370, false, kLeft}, {373, false, 0}});
    for (uint64_t f = 380; f < 460; f += 16) run_.script.insert(run_.script.end(), {{f, true, 0}, {f + 4, false, 0}});
    run_.script.insert(run_.script.end(), {{470, false, kUp}, {522, false, 0}});
    for (uint64_t f = 530; f < 610; f += 16) run_.script.insert(run_.script.end(), {{f, true, 0}, {f + 4, false, 0}});
    std::map<uint64_t, std::vector<uint16_t>> near, far, target;
    std::map<uint64_t, uint32_t> funds;
    std::map<uint64_t, int> tally, total, dissolving;
    play(640, [&](uint64_t f) {
        if (f < 330) return;
        near[f] = block(kDissolvingGateColumn, kShotGateRow);
        far[f] = block(kBurstingGateColumn, kShotGateRow);
        target[f] = block(kTargetColumn, kTargetRow);
        funds[f] = readLong(var(flow::kPartyFunds));
        tally[f] = readWord(var(kItemKind));  // player 1's tally word of the kind
        total[f] = readWord(var(vars::kLevelTotals + mp::kTotalKind16));
        int used = 0;
        for (uint32_t i = 0; i < mp::kDissolveSlots; ++i) used += readLong(var(mp::kTileDissolveSlots) + 16 * i) != 0xFFFFFFFFu;
        dissolving[f] = used;
    });
    const std::vector<uint16_t> floor(9, kFloor), gate(9, kGateCell), look(9, kTargetTile);
    EXPECT_EQ(near[330], gate);
    EXPECT_EQ(far[330], gate);
    EXPECT_EQ(target[330], look);
    EXPECT_EQ(total[330], 2) << "both items counted for the tally";
    uint64_t nearOpen = 0, farOpen = 0, targetGone = 0;
    for (const auto& [f, b] : near) {
        if (nearOpen == 0 && b == floor) nearOpen = f;
        if (farOpen == 0 && far[f] == floor) farOpen = f;
        if (targetGone == 0 && target[f] == floor) targetGone = f;
    }
    ASSERT_NE(nearOpen, 0u) << "the nearer gate was shot open";
    ASSERT_NE(farOpen, 0u) << "the further gate was shot open";
    EXPECT_LT(nearOpen, farOpen);
    EXPECT_GT(dissolving[nearOpen], 0) << "the nearer gate dissolves";
    EXPECT_EQ(funds[640], 10u) << "the item's gold";
    EXPECT_EQ(tally[640], 1) << "one item of its kind collected";
    EXPECT_EQ(tileAt(kItemColumn, kItemRow), kFloor);
    ASSERT_NE(targetGone, 0u) << "the shot object went";
    EXPECT_GT(targetGone, 530u);
}

// Two activation targets wait in the parked list, far off. The scripted object's block 0 takes one
// out and counts an activation on each pass; the first opens the gate back into this level, the
// second the one toward level 2, and the panel's count of activations to the next gate falls.
TEST_F(WholeGameLevelObjects, ActivationsOpenTheThresholdGates) {
    std::map<uint64_t, std::vector<uint16_t>> back, onward;
    std::map<uint64_t, int> done, distance;
    play(520, [&](uint64_t f) {
        if (f < 330) return;
        if (f == 340) {
            // As the level start parks the placements: two more records at the list's end.
            const uint32_t list = readLong(var(vars::kParkedListPtr));
            const uint16_t count = readWord(var(vars::kParkedListCount));
            for (uint32_t n = 0; n < 2; ++n) {
                const uint32_t r = list + (count + n) * vars::kParkedSize;
                for (uint32_t b = 0; b < vars::kParkedSize; ++b) writeByte(r + b, 0);
                writeWord(r + vars::kParkedX, static_cast<uint16_t>(16 * (kFarItemColumn - 4 * n)));
                writeWord(r + vars::kParkedY, 16 * kFarItemRow);
                writeByte(r + vars::kParkedDefinition, kActivationDefinition);
            }
            writeWord(var(vars::kParkedListCount), static_cast<uint16_t>(count + 2));
        }
        back[f] = block(kBackGateColumn, kThresholdGateRow);
        onward[f] = block(kOnwardGateColumn, kThresholdGateRow);
        done[f] = readWord(var(vars::kActivationsDone));
        distance[f] = readWord(var(mp::kGateDistance));
    });
    const std::vector<uint16_t> floor(9, kFloor), gate(9, kGateCell);
    EXPECT_EQ(back[330], gate);
    EXPECT_EQ(onward[330], gate);
    EXPECT_EQ(distance[330], 2) << "two activations to the gate toward level 2";
    EXPECT_EQ(block(kOpenAtStartColumn, kOpenAtStartRow), floor) << "a threshold of 0 opens at the level start";
    uint64_t first = 0, second = 0;
    for (const auto& [f, n] : done) {
        if (first == 0 && n == 1) first = f;
        if (second == 0 && n == 2) second = f;
    }
    ASSERT_NE(first, 0u) << "an activation";
    ASSERT_NE(second, 0u) << "a second activation";
    EXPECT_EQ(back[first - 1], gate);
    EXPECT_EQ(back[first], floor) << "the first activation opens the gate back into this level";
    EXPECT_EQ(onward[first], gate);
    EXPECT_EQ(distance[first], 1);
    EXPECT_EQ(onward[second], floor) << "the second opens the one toward level 2";
    EXPECT_EQ(done[520], 2);
}

}  // namespace
