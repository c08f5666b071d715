// Scripted map objects in the synthetic level, with every routine real: a generator that brings
// an enemy to its anchor over and over while no player stands on it, and a block of wall that
// dissolves away.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/map/map_vars.h"
#include "tests/game/whole_game_arena_fixture.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;

struct GeneratorCase {
    const char* name;
    int column, row;  // its anchor, from player 1's tile
    bool spawns;
};

void PrintTo(const GeneratorCase& k, std::ostream* os) { *os << k.name; }

class WholeGameGenerator : public WholeGameArena, public ::testing::WithParamInterface<GeneratorCase> {};

// Standing enemies appear one by one on the generator's anchor, a delay apart; while player 1
// stands on its 3 by 3 tiles it brings none.
TEST_P(WholeGameGenerator, BringsEnemiesWhileNoPlayerStandsOnIt) {
    const GeneratorCase& k = GetParam();
    int anchorX = 0, anchorY = 0;
    std::map<uint64_t, int> count;
    std::map<uint64_t, bool> allOnAnchor;
    play(600, [&](uint16_t c, uint16_t r) {
        const uint16_t column = static_cast<uint16_t>(c + k.column), row = static_cast<uint16_t>(r + k.row);
        anchorX = 16 * column;
        anchorY = 16 * row;
        vxtest::ArenaEnemy brought{be::kEmptyBehaviour, 0, 0};
        brought.parked = false;
        const vxtest::ArenaEnemy enemies[] = {brought};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::placeGenerator(column, row, 0, 30);
    }, [&](uint64_t f) {
        int n = 0;
        bool onAnchor = true;
        for (int i = 0; i < vars::kEnemyPoolSize; ++i) {
            const uint32_t e = vxtest::enemyPoolRecord(i);
            if ((readByte(e + vars::kEntityStateFlags) & 0x80) == 0 || readByte(e + vars::kEntityType) != 2) continue;
            ++n;
            onAnchor = onAnchor && readWord(e + vars::kEntityX) == anchorX && readWord(e + vars::kEntityY) == anchorY;
        }
        count[f] = n;
        allOnAnchor[f] = onAnchor;
    });
    if (!k.spawns) {
        EXPECT_EQ(count[599], 0);
        return;
    }
    std::vector<uint64_t> arrivals;
    for (const auto& [f, n] : count) {
        const int before = count.count(f - 1) != 0 ? count[f - 1] : 0;
        if (n > before) arrivals.push_back(f);
        EXPECT_GE(n, before) << "the brought enemies stand, frame " << f;
    }
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_LE(arrivals[0], kArenaFrame + 6) << "the first comes at the generator's first turn";
    // The delay of 30 ends at the 31st turn; a turn comes on 3 of 4 game frames, a game frame
    // every second picture: about 83 pictures apart.
    for (size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i] - arrivals[i - 1], 80u);
        EXPECT_LE(arrivals[i] - arrivals[i - 1], 86u);
    }
    EXPECT_TRUE(allOnAnchor[599]) << "each stands on the anchor";
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameGenerator,
                         ::testing::Values(GeneratorCase{"AwayFromThePlayer", 4, -4, true},
                                           GeneratorCase{"UnderThePlayer", -1, -1, false}),
                         [](const ::testing::TestParamInfo<GeneratorCase>& i) { return std::string(i.param.name); });

// A 3 by 3 block of wall beside player 1 turns to floor at the object's first turn; for the next
// frames each of its nine tiles is drawn over the floor as a thinning wall, from a dissolve slot of
// its own, until the slots run out.
TEST_F(WholeGameArena, AWallBlockDissolvesIntoFloor) {
    uint16_t c = 0, r = 0;
    std::map<uint64_t, int> walls, slots;
    play(420, [&](uint16_t column, uint16_t row) {
        c = static_cast<uint16_t>(column + 3);
        r = static_cast<uint16_t>(row - 1);
        const vxtest::ArenaWall block[] = {{c, r, 3, 3}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(block, {}, &error)) << error;
        vxtest::placeDissolvingBlock(c, r, 0x0001);
    }, [&](uint64_t f) {
        int n = 0;
        for (uint16_t y = r; y < r + 3; ++y) {
            for (uint16_t x = c; x < c + 3; ++x) n += vxtest::arenaTileAt(x, y) == vxtest::kArenaWallTile;
        }
        walls[f] = n;
        int used = 0;
        for (uint32_t i = 0; i < game::map::kDissolveSlots; ++i) used += readLong(var(game::map::kTileDissolveSlots) + 16 * i) != 0xFFFFFFFFu;
        slots[f] = used;
    });
    // The first turn comes with the first game frame after the block is placed; a game frame takes
    // two pictures, and which of them it starts on depends on how the level's start fell.
    uint64_t turn = 0;
    for (uint64_t f = kArenaFrame + 1; f <= kArenaFrame + 2 && turn == 0; ++f) {
        if (walls[f] == 0) turn = f;
    }
    ASSERT_NE(turn, 0u) << "the block's nine tiles are floor by the first game frame";
    EXPECT_EQ(vxtest::arenaTileAt(static_cast<uint16_t>(c + 2), static_cast<uint16_t>(r + 2)), 0x0001);
    for (uint64_t f = kArenaFrame + 1; f < turn; ++f) EXPECT_EQ(slots[f], 0) << "no dissolve before the turn, frame " << f;
    // Eight game frames, one every second picture.
    for (uint64_t f = turn; f < turn + 16; ++f) EXPECT_EQ(slots[f], 9) << "frame " << f;
    EXPECT_EQ(slots[turn + 16], 0);
    EXPECT_EQ(walls[419], 0) << "the object, gone, puts nothing back";
}

}  // namespace
