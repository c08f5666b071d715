// Path walkers of shallow search depths in the synthetic level 1, with every routine real: a
// search of one leg finds a player in line with the walker only, one of two legs also a player off
// the lines.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
