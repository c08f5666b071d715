// Path walkers of shallow search depths in the synthetic level 1, with every routine real: a
// search of one leg finds a player in line with the walker only, one of two legs also a player off
// the lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "game/behaviours/behaviours.h"
#include "game/loading/loading_vars.h"
#include "tests/game/whole_game_arena_fixture.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;

struct DepthCase {
    const char* name;
    uint8_t depth;      // legs the search may take
    int column, row;    // where the walker is parked, from player 1's tile
    bool reaches;
};

void PrintTo(const DepthCase& k, std::ostream* os) { *os << k.name; }

class WholeGamePathDepth : public WholeGameArena, public ::testing::WithParamInterface<DepthCase> {};

// The walker's computer-control level is 1, its search depth in the arena's table `depth`.
TEST_P(WholeGamePathDepth, AWalkerFindsThePlayerWithinItsLegs) {
    const DepthCase& k = GetParam();
    constexpr uint8_t kAiLevel = 1;
    int startX = 0, startY = 0, playerX = 0, playerY = 0;
    play(560, [&](uint16_t c, uint16_t r) {
        startX = 16 * (c + k.column);
        startY = 16 * (r + k.row);
        playerX = 16 * c;
        playerY = 16 * r;
        const vxtest::ArenaEnemy enemies[] = {
            {be::kPathWalkerBehaviour, static_cast<uint16_t>(startX), static_cast<uint16_t>(startY), 1, kAiLevel},
        };
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        // As a level's computer-control row gives it.
        writeByte(var(game::loading::kAiDepthTable) + kAiLevel, k.depth);
    });
    ASSERT_FALSE(seen_.empty());
    const Seen& first = seen_.begin()->second;
    EXPECT_EQ(first.x, startX);
    EXPECT_EQ(first.y, startY);
    const Seen& last = seen_.rbegin()->second;
    const int lastDistance = std::max(std::abs(last.x - playerX), std::abs(last.y - playerY));
    if (k.reaches) {
        EXPECT_LT(energy_[559], 100) << "the walker reached player 1";
        EXPECT_LT(lastDistance, 24);
    } else {
        EXPECT_EQ(energy_[559], 100);
        EXPECT_GE(lastDistance, 32) << "it found no way of one leg";
    }
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGamePathDepth,
                         ::testing::Values(DepthCase{"OneLegInLine", 1, 4, 0, true},
                                           DepthCase{"OneLegOffTheLines", 1, 2, -4, false},
                                           DepthCase{"TwoLegsOffTheLines", 2, 2, -4, true}),
                         [](const ::testing::TestParamInfo<DepthCase>& i) { return std::string(i.param.name); });

// A walker of the wide size class (its collision box 32 by 16, the lower half of its 32 by 32
// picture) parked up and to the left of player 1, a wall of six tiles below it: it walks right and
// down toward the player until its box, half over the wall's end, rests on the wall's top (the
// image's wide tables give it no corner to slide round), and its box never enters the wall.
TEST_F(WholeGameArena, AWideWalkerComesDownOntoAWall) {
    int startX = 0, startY = 0, c = 0, r = 0;
    play(660, [&](uint16_t column, uint16_t row) {
        c = column;
        r = row;
        startX = 16 * (c - 7);
        startY = 16 * (r - 6);
        const vxtest::ArenaWall walls[] = {{static_cast<uint16_t>(c - 8), static_cast<uint16_t>(r - 3), 6, 1}};
        vxtest::ArenaEnemy wide{be::kPathWalkerBehaviour, static_cast<uint16_t>(startX), static_cast<uint16_t>(startY), 1, 8};
        wide.sizeClass = 4;
        const vxtest::ArenaEnemy enemies[] = {wide};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, enemies, &error)) << error;
    });
    ASSERT_FALSE(seen_.empty());
    int rightmost = startX, lowest = startY;
    for (const auto& [f, s] : seen_) {
        rightmost = std::max(rightmost, s.x);
        lowest = std::max(lowest, s.y);
        for (int dy : {16, 31}) {
            for (int dx : {0, 15, 31}) {
                ASSERT_NE(vxtest::arenaTileAt(static_cast<uint16_t>((s.x + dx) / 16), static_cast<uint16_t>((s.y + dy) / 16)),
                          vxtest::kArenaWallTile)
                    << "its box in the wall at frame " << f << ": " << s.x << "," << s.y;
            }
        }
    }
    EXPECT_GE(rightmost, startX + 64) << "it walked right";
    EXPECT_LT(rightmost, 16 * (c - 3) + 16) << "it stays over the wall's end";
    EXPECT_EQ(lowest + 31, 16 * (r - 3) - 1) << "it came down onto the wall's top";
    EXPECT_EQ(seen_.rbegin()->second.y, lowest) << "and rests there";
    EXPECT_EQ(energy_[659], 100);
}

// Two ramps join a raised floor of layer 3 above player 1 to the ground, three tiles left and right
// of it: the walker on the raised floor takes one of them down and reaches the player.
TEST_F(WholeGameArena, AWalkerChoosesOneOfTwoRampsDown) {
    int c = 0, r = 0;
    play(760, [&](uint16_t column, uint16_t row) {
        c = column;
        r = row;
        const auto u = [](int v) { return static_cast<uint16_t>(v); };
        const vxtest::ArenaWall tiles[] = {
            {u(c - 3), u(r - 6), 8, 3, vxtest::kArenaHighFloorTile},
            {u(c - 3), u(r - 3), 2, 1, vxtest::arenaRampTile(3)},
            {u(c - 3), u(r - 2), 2, 1, vxtest::arenaRampTile(0)},
            {u(c + 3), u(r - 3), 2, 1, vxtest::arenaRampTile(3)},
            {u(c + 3), u(r - 2), 2, 1, vxtest::arenaRampTile(0)},
        };
        const vxtest::ArenaEnemy enemies[] = {
            {be::kPathWalkerBehaviour, u(16 * c), u(16 * (r - 6)), 1, 8},
        };
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(tiles, enemies, &error)) << error;
    });
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.begin()->second.layer, 3);
    uint64_t down = 0;
    for (const auto& [f, s] : seen_) {
        if (s.layer == 3) {
            EXPECT_LT(s.y, 16 * (r - 2)) << "on layer 3 it stays on the raised floor and the ramps' upper halves, frame " << f;
        } else if (down == 0) {
            down = f;
            const bool onARamp = (s.x >= 16 * (c - 3) && s.x + 15 < 16 * (c - 1)) || (s.x >= 16 * (c + 3) && s.x + 15 < 16 * (c + 5));
            EXPECT_TRUE(onARamp) << "it comes down a ramp, at x " << s.x;
        }
    }
    ASSERT_NE(down, 0u) << "the walker came down";
    EXPECT_LT(energy_[759], 100) << "it reached player 1";
}

// A walker in a pocket of wall left of player 1, open only at its far (left) side: the way takes
// four legs (left out of the pocket, down, right below it, up to the player); the walker walks it
// without ever standing in a wall and reaches the player.
TEST_F(WholeGameArena, AWalkerLeavesAPocketByItsOpenSide) {
    int c = 0, r = 0;
    const auto u = [](int v) { return static_cast<uint16_t>(v); };
    play(760, [&](uint16_t column, uint16_t row) {
        c = column;
        r = row;
        const vxtest::ArenaWall walls[] = {
            {u(c - 7), u(r - 2), 5, 1},  // the top
            {u(c - 7), u(r + 2), 5, 1},  // the bottom
            {u(c - 3), u(r - 1), 1, 3},  // the closed side
        };
        const vxtest::ArenaEnemy enemies[] = {{be::kPathWalkerBehaviour, u(16 * (c - 5)), u(16 * r), 2, 8}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena(walls, enemies, &error)) << error;
    });
    ASSERT_FALSE(seen_.empty());
    int leftmost = seen_.begin()->second.x;
    for (const auto& [f, s] : seen_) {
        leftmost = std::min(leftmost, s.x);
        for (int dy : {0, 15}) {
            for (int dx : {0, 15}) {
                ASSERT_NE(vxtest::arenaTileAt(u((s.x + dx) / 16), u((s.y + dy) / 16)), vxtest::kArenaWallTile) << "frame " << f;
            }
        }
    }
    EXPECT_LT(leftmost + 15, 16 * (c - 7)) << "it left the pocket by its open side";
    EXPECT_LT(energy_[759], 100) << "it reached player 1";
}

}  // namespace
