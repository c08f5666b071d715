// Hidden triggers with conditions, and the chain a group gate starts when it opens on an enemy, in
// the synthetic level 1 with every routine real.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/flow/flow_vars.h"
#include "game/loading/loading_vars.h"
#include "game/entities/entities_vars.h"
#include "game/map/map_vars.h"
#include "tests/game/whole_game_arena_fixture.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;
namespace mp = game::map;

// The level's list of hidden triggers, in free memory above the arena's tables.
constexpr uint32_t kTriggerList = 0x326000;

struct Trigger {
    uint16_t column, row, group, condition;
};

// The list runs by decreasing cell key (column, then row); each cell gets its hidden bit.
void placeHiddenTriggers(const std::vector<Trigger>& triggers) {
    constexpr uint16_t kRecordSize = 8;
    writeWord(kTriggerList, static_cast<uint16_t>(triggers.size()));
    writeWord(kTriggerList + 2, kRecordSize);
    for (uint32_t i = 0; i < triggers.size(); ++i) {
        const Trigger& t = triggers[i];
        const uint32_t r = kTriggerList + 4 + kRecordSize * i;
        writeLong(r, static_cast<uint32_t>(t.column) << 16 | t.row);
        writeWord(r + mp::kHiddenGroup, t.group);
        writeWord(r + mp::kHiddenCondition, t.condition);
        const uint32_t cell = readLong(var(game::loading::kTileMapPtr)) + t.row * readWord(var(game::loading::kMapRowBytes)) + 2u * t.column;
        writeByte(cell, static_cast<uint8_t>(readByte(cell) | 1 << mp::kHiddenTriggerBit));
    }
    writeLong(var(game::loading::kHiddenTriggerList), kTriggerList);
}

bool gateShut(uint16_t column, uint16_t row) { return vxtest::arenaTileAt(static_cast<uint16_t>(column + 1), static_cast<uint16_t>(row + 1)) == 0x2801; }

// Player 1 walks up two rows, then right over three hidden triggers. The first it meets waits for
// the eighth entry at checkpoint 1 and does nothing; the second needs checkpoint 0 reached, where
// the level started, and opens gate 6; the third opens gate 3, on which an enemy stands: the gate
// kills it, and its death fires its own group 4, whose gate opens too. Gate 5, of the trigger that
// waits, stays shut.
TEST_F(WholeGameArena, HiddenTriggersByConditionAndAGateThatKillsOnward) {
    run_.script.insert(run_.script.end(), {{390, false, 0x100 /* up */}, {422, false, 3 /* right */}, {560, false, 0}});
    uint16_t c = 0, r = 0;
    std::map<uint64_t, std::vector<bool>> shut;
    std::map<uint64_t, bool> standing;
    play(600, [&](uint16_t column, uint16_t row) {
        c = column;
        r = row;
        const auto u = [](int v) { return static_cast<uint16_t>(v); };
        const vxtest::ArenaEnemy enemies[] = {{be::kEmptyBehaviour, u(16 * (c + 7)), u(16 * (r - 2)), 0, 0}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        // The enemy's death fires group 4, as the level's placement byte gives it.
        const uint32_t list = readLong(var(vars::kParkedListPtr));
        const uint16_t used = readWord(var(vars::kParkedListCount));
        writeByte(list + (used - 1u) * vars::kParkedSize + vars::kParkedGroupTrigger, 4);
        vxtest::placeGroupGate(u(c + 6), u(r - 3), 3);
        vxtest::placeGroupGate(u(c + 6), u(r - 7), 4);
        vxtest::placeGroupGate(u(c - 5), u(r - 7), 5);
        vxtest::placeGroupGate(u(c - 5), u(r - 3), 6);
        placeHiddenTriggers({{u(c + 4), u(r - 2), 3, 0}, {u(c + 3), u(r - 2), 6, 1}, {u(c + 2), u(r - 2), 5, 16}});
    }, [&](uint64_t f) {
        shut[f] = {gateShut(static_cast<uint16_t>(c + 6), static_cast<uint16_t>(r - 3)), gateShut(static_cast<uint16_t>(c + 6), static_cast<uint16_t>(r - 7)),
                   gateShut(static_cast<uint16_t>(c - 5), static_cast<uint16_t>(r - 7)), gateShut(static_cast<uint16_t>(c - 5), static_cast<uint16_t>(r - 3))};
        const int e = vxtest::arenaEnemyRecord(0);
        standing[f] = e >= 0 && (readByte(vxtest::enemyPoolRecord(e) + vars::kEntityStateFlags) & 1 << game::entities::kDyingBit) == 0;
    });
    ASSERT_FALSE(HasFatalFailure()) << "the run stopped short";
    EXPECT_EQ(shut[kArenaFrame + 1], (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(standing[kArenaFrame + 2]) << "the enemy stands in gate 3";
    uint64_t six = 0, three = 0, four = 0;
    for (const auto& [f, s] : shut) {
        if (six == 0 && !s[3]) six = f;
        if (three == 0 && !s[0]) three = f;
        if (four == 0 && !s[1]) four = f;
    }
    ASSERT_NE(six, 0u) << "checkpoint 0 was reached: gate 6 opened";
    ASSERT_NE(three, 0u) << "gate 3 opened";
    EXPECT_LT(six, three) << "the player meets that trigger first";
    EXPECT_TRUE(standing[three - 1]);
    EXPECT_FALSE(standing[three + 1]) << "the opening gate killed the enemy in it";
    ASSERT_NE(four, 0u) << "the enemy's death opened gate 4";
    EXPECT_LE(four, three + 2);
    EXPECT_TRUE(shut[600][2]) << "gate 5's trigger waits for an eighth entry at checkpoint 1";
    EXPECT_NE(vxtest::arenaTileAt(static_cast<uint16_t>(c + 2), static_cast<uint16_t>(r - 2)) & 0x4000, 0) << "and stays hidden";
    EXPECT_EQ(readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF, 0u) << "a gate's kills score nothing";
}

}  // namespace
