// Height layers in the synthetic level: a raised floor of layer 3 above player 1, joined to the
// ground (layer 0) by a ramp two tiles wide, with every routine real. A walker on the raised floor
// finds the ramp through the height links, walks down it and reaches the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/flow/flow_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;
namespace vars = game::vars;
namespace be = game::behaviours::entry;

uint32_t var(int32_t offset) { return flow::kVariables + static_cast<uint32_t>(offset); }

constexpr uint64_t kArenaFrame = 380;

struct Seen {
    int x = -1, y = -1, layer = -1;
};

class WholeGameHeights : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        // Into level 1, then standing still.
        run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0}};
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
    }

    // Runs to `frame`; at the arena frame `arena` builds about player 1's tile, then each frame
    // records the arena's enemy 0.
    void play(uint64_t frame, const std::function<void(uint16_t, uint16_t)>& arena) {
        run_.onFrame = [&](uint64_t f) {
            if (f == kArenaFrame) {
                arena(readWord(var(flow::kPlayer1Entity + vars::kEntityX)) / 16,
                      readWord(var(flow::kPlayer1Entity + vars::kEntityY)) / 16);
            }
            const int r = vxtest::arenaEnemyRecord(0);
            if (f > kArenaFrame && r >= 0) {
                const uint32_t e = vxtest::enemyPoolRecord(r);
                seen_[f] = {readWord(e + vars::kEntityX), readWord(e + vars::kEntityY), readWord(e + vars::kEntityLayer)};
            }
            energy_[f] = readByte(var(flow::kPlayer1Entity + vars::kEntityEnergy));
        };
        ASSERT_TRUE(run_.bootToFrontEnd());
        run_.stopAtFrame = frame;
        for (const UnbuiltCall& u : run_.enterLevelOne()) ADD_FAILURE() << "reached routine " << u.name << ", which is not built yet";
        for (const LabelFault& f : labelFaults()) ADD_FAILURE() << "label fault in " << f.routine;
        ASSERT_EQ(run_.frames, frame);
    }

    vxtest::SyntheticGame game_ = vxtest::buildSyntheticGame();
    vxtest::GameRun run_{game_};
    std::map<uint64_t, Seen> seen_;
    std::map<uint64_t, int> energy_;
};

// The raised floor covers columns c-2 to c+3 of rows r-6 to r-4; player 1 stands at (c, r) on
// the ground. With `ramp`, columns c and c+1 of row r-3 are a ramp of layer 3 and those of row r-2
// one of layer 0. The walker is parked at the raised floor's far corner.
class WholeGameHeightsRamp : public WholeGameHeights {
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
