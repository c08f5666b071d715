// Animation scripts and effects in the whole game, with every routine real: an enemy whose script
// uses every command the interpreter serves, and the effects that shots, gates and scripts leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/update/update_vars.h"
#include "tests/game/whole_game_arena_fixture.h"
#include "tests/harness/synthetic_effects.h"

namespace {

using namespace vxtest::arena_fixture;
namespace be = game::behaviours::entry;
namespace upd = game::update;

struct Look {
    int x, y, frame;
    bool drawn;
    bool operator==(const Look&) const = default;
};

// Runs of `looks` equal to `round`, one after another from the first look of the round.
int roundsPlayed(const std::vector<Look>& looks, const std::vector<Look>& round) {
    size_t i = 0;
    while (i < looks.size() && !(looks[i] == round[0])) ++i;
    int rounds = 0;
    for (; i + round.size() <= looks.size(); i += round.size()) {
        for (size_t k = 0; k < round.size(); ++k) {
            if (!(looks[i + k] == round[k])) return rounds;
        }
        ++rounds;
    }
    return rounds;
}

// An enemy plays the command round (see useCommandRound) about player 1, who stands still: frame
// by frame it is where each command puts it and shows the frame each gives; at the round's end
// the column effect stands above it in three parts. Round after round the same.
TEST_F(WholeGameArena, AnEnemyPlaysEveryScriptCommand) {
    std::vector<Look> looks;
    int cameraX = -1, cameraY = -1;
    bool cameraMoved = false;
    std::set<int> columnParts;
    vxtest::CommandRound round{};
    play(520, [&](uint16_t c, uint16_t r) {
        const vxtest::ArenaEnemy enemies[] = {{be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c + 3)), static_cast<uint16_t>(16 * (r - 3))}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        round = {static_cast<uint16_t>(16 * (c + 4)), static_cast<uint16_t>(16 * (r - 2)), 200, 60};
        EXPECT_TRUE(vxtest::useCommandRound(0, round, &error)) << error;
    }, [&](uint64_t) {
        const int rec = vxtest::arenaEnemyRecord(0);
        if (rec < 0) return;
        const uint32_t e = vxtest::enemyPoolRecord(rec);
        const Look l{readWord(e + vars::kEntityX), readWord(e + vars::kEntityY), readWord(e + vars::kEntityFrame),
                     (readByte(e + vars::kEntityStateFlags) & 0x40) != 0};
        if (looks.empty() || !(looks.back() == l)) looks.push_back(l);
        const int cx = readWord(var(vars::kCameraX)), cy = readWord(var(vars::kCameraY));
        cameraMoved = cameraMoved || (cameraX >= 0 && (cx != cameraX || cy != cameraY));
        cameraX = cx;
        cameraY = cy;
        for (int i = 0; i < vars::kEffectPoolSize; ++i) {
            const uint32_t fx = var(vars::kEffectPool + i * vars::kEntityRecordSize);
            if ((readByte(fx + vars::kEntityStateFlags) & 0x80) == 0 || readWord(fx + vars::kEntityX) != l.x) continue;
            const int rise = l.y - readWord(fx + vars::kEntityY);
            if (rise == 32 || rise == 80 || rise == 128) columnParts.insert(rise);
        }
    });
    ASSERT_FALSE(cameraMoved) << "the view's place is part of the expected positions";
    const int x = round.x, y = round.y;
    const int vx = cameraX + round.viewX, vy = cameraY + round.viewY;
    const std::vector<Look> expected = {
        {x, y, 1, true},                                                  // put at (x, y), frame 1
        {x, y, 3, true},                                                  // the subroutine's frame
        {x + 2, y, 3, true}, {x + 4, y, 3, true}, {x + 6, y, 3, true}, {x + 8, y, 3, true},  // 0 to 3
        {x + 8, y + 2, 3, true}, {x + 8, y + 4, 3, true}, {x + 8, y + 6, 3, true},          // 5 down to 3
        {x + 8, y + 6, 6, true},                                          // frame + 3
        {vx - 6, vy - 3, 6, true},                                        // from the view's corner
        {vx - 10, vy - 5, 2, true}, {vx - 14, vy - 7, 2, true},           // two thirds of (-6, -3)
        {vx - 14, vy - 7, 2, false},                                      // hidden
        {vx - 14, vy - 7, 2, true},                                       // shown again, the column
    };
    EXPECT_GE(roundsPlayed(looks, expected), 3) << "the rounds differ from the script's";
    EXPECT_EQ(columnParts, (std::set<int>{32, 80, 128})) << "the column's three parts above the enemy";
}

}  // namespace
