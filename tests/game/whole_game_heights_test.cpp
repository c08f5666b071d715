// Height layers in the synthetic level: a raised floor of layer 3 above player 1, joined to the
// ground (layer 0) by a ramp two tiles wide, with every routine real. A walker on the raised floor
// finds the ramp through the height links, walks down it and reaches the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "tests/game/whole_game_arena_fixture.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;

// The raised floor covers columns c-2 to c+3 of rows r-6 to r-4; player 1 stands at (c, r) on
// the ground. With `ramp`, columns c and c+1 of row r-3 are a ramp of layer 3 and those of row r-2
// one of layer 0. The walker is parked at the raised floor's far corner.
class WholeGameHeightsRamp : public WholeGameArena {
protected:
    void playRaisedFloor(uint64_t frames, bool ramp) {
        play(frames, [&, ramp](uint16_t column, uint16_t row) {
            c_ = column;
            r_ = row;
            std::vector<vxtest::ArenaWall> tiles = {
                {static_cast<uint16_t>(c_ - 2), static_cast<uint16_t>(r_ - 6), 6, 3, vxtest::kArenaHighFloorTile}};
            if (ramp) {
                tiles.push_back({static_cast<uint16_t>(c_), static_cast<uint16_t>(r_ - 3), 2, 1, vxtest::arenaRampTile(3)});
                tiles.push_back({static_cast<uint16_t>(c_), static_cast<uint16_t>(r_ - 2), 2, 1, vxtest::arenaRampTile(0)});
            }
            const vxtest::ArenaEnemy enemies[] = {
                {be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (c_ + 3)), static_cast<uint16_t>(16 * (r_ - 6)), 1, 8},
            };
            std::string error;
            EXPECT_TRUE(vxtest::buildArena(tiles, enemies, &error)) << error;
        });
    }
    int c_ = 0, r_ = 0;
};

// The walker cannot step off the raised floor's edge onto the ground: it walks to the top of the
// ramp, down it, taking the ground's layer on the ramp's lower half, and on to the player, whose
// energy its touch takes.
TEST_F(WholeGameHeightsRamp, AWalkerComesDownTheRampToThePlayer) {
    playRaisedFloor(620, true);
    const Seen& first = seen_.begin()->second;
    ASSERT_EQ(first.x, 16 * (c_ + 3)) << "the walker is revived where it was parked";
    EXPECT_EQ(first.layer, 3) << "on the raised floor";
    uint64_t down = 0;
    for (const auto& [f, s] : seen_) {
        if (s.layer == 3) {
            EXPECT_TRUE(s.x >= 16 * (c_ - 2) && s.x + 15 < 16 * (c_ + 4) && s.y >= 16 * (r_ - 6) && s.y + 15 < 16 * (r_ - 2))
                << "on layer 3 the walker stays on the raised floor and the ramp's upper half, frame " << f << ": " << s.x << ","
                << s.y;
        } else if (down == 0) {
            down = f;
            EXPECT_EQ(s.layer, 0) << "the ramp's lower half takes it to the ground";
            EXPECT_TRUE(s.x >= 16 * c_ && s.x + 15 < 16 * (c_ + 2)) << "it comes down the ramp, at x " << s.x;
        }
    }
    ASSERT_NE(down, 0u) << "the walker never came down";
    EXPECT_EQ(energy_[down], 100);
    EXPECT_LT(energy_[619], 100) << "the walker reached the player on the ground";
}

// Without the ramp nothing links the layers: the walker stays on the raised floor and the player
// keeps its energy.
TEST_F(WholeGameHeightsRamp, WithoutARampTheWalkerStaysOnTheRaisedFloor) {
    playRaisedFloor(620, false);
    ASSERT_FALSE(seen_.empty());
    for (const auto& [f, s] : seen_) {
        ASSERT_EQ(s.layer, 3) << "frame " << f;
        ASSERT_LT(s.y + 15, 16 * (r_ - 3)) << "frame " << f;
    }
    EXPECT_EQ(energy_[619], 100);
}

}  // namespace
