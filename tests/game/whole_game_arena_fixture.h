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
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest::arena_fixture {

using namespace vxtest::whole_game;

struct Seen {
    int x = -1, y = -1, layer = -1;
};

class WholeGameArena : public vxtest::WholeGameLevelOne {
protected:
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
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame));
        ASSERT_EQ(run_.frames, frame);
    }

    std::map<uint64_t, Seen> seen_;
    std::map<uint64_t, int> energy_;
};

}  // namespace vxtest::arena_fixture
