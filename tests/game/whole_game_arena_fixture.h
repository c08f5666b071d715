// Test support: level 1 of the synthetic game with every routine real, into which an arena of
// walls, floors and enemies goes at a frame of play about player 1's tile.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/flow/flow_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest::arena_fixture {

using namespace Sim68k;
namespace flow = game::flow;
namespace vars = game::vars;

inline uint32_t var(int32_t offset) { return flow::kVariables + static_cast<uint32_t>(offset); }

inline constexpr uint64_t kArenaFrame = 380;

struct Seen {
    int x = -1, y = -1, layer = -1;
};

class WholeGameArena : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        // Into level 1, then standing still.
        run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0}};
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
    }

    // Runs to `frame`; at the arena frame `arena` builds about player 1's tile, then each frame
    // records the arena's enemy 0, player 1's energy and `watch`.
    void play(uint64_t frame, const std::function<void(uint16_t, uint16_t)>& arena,
              const std::function<void(uint64_t)>& watch = {}) {
        run_.onFrame = [&](uint64_t f) {
            if (f == kArenaFrame) {
                arena(static_cast<uint16_t>(readWord(var(flow::kPlayer1Entity + vars::kEntityX)) / 16),
                      static_cast<uint16_t>(readWord(var(flow::kPlayer1Entity + vars::kEntityY)) / 16));
            }
            const int r = vxtest::arenaEnemyRecord(0);
            if (f > kArenaFrame && r >= 0) {
                const uint32_t e = vxtest::enemyPoolRecord(r);
                seen_[f] = {readWord(e + vars::kEntityX), readWord(e + vars::kEntityY), readWord(e + vars::kEntityLayer)};
            }
            energy_[f] = readByte(var(flow::kPlayer1Entity + vars::kEntityEnergy));
            if (f > kArenaFrame && watch) watch(f);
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

}  // namespace vxtest::arena_fixture
