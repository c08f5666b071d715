// The shared helpers as whole-game play reaches them: an animation script's reduced step moves
// an enemy by its last step less a third; a script starts the animation of an enemy's facing; the
// computer partner turns away from an enemy too close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace vxtest::whole_game;

// Script words of the animation interpreter.
constexpr uint16_t kReducedStep = 0xF1FF;  // the last step less a third; the frame stays
constexpr uint16_t kGoto = 0xFE00;         // then the offset from the word behind it

// A stretch of the image that neither the synthetic game nor the script blocks use: an animation
// table of five entries, then its script.
constexpr uint32_t kTable = 0x9F700;
constexpr uint32_t kScript = kTable + 0x40;

class WholeGameHelpers : public vxtest::WholeGameLevelOne {
protected:
    // Into level 1; at the arena frame `arena` gets player 1's tile; from then on each frame
    // calls `watch`.
    void play(uint64_t frame, std::function<void(uint16_t, uint16_t)> arena, std::function<void(uint64_t)> watch) {
        run_.onFrame = [&, arena, watch](uint64_t f) {
            if (f == kArenaFrame) arena(readWord(kPlayer1 + vars::kEntityX) / 16, readWord(kPlayer1 + vars::kEntityY) / 16);
            if (f > kArenaFrame && watch) watch(f);
        };
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame));
    }

    // As the front end leaves a new game of player 1 on the joystick with character 1 and player 2,
    // character 2, as the computer partner; then level 1 until `frame`.
    void playWithPartner(uint64_t frame) {
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame, [&] { return run_.enterLevelOneWithPartner(); }));
    }

    static uint32_t enemy(int n) {
        const int r = vxtest::arenaEnemyRecord(n);
        return r < 0 ? 0 : vxtest::enemyPoolRecord(r);
    }
};

// An enemy whose standing script is one frame step of (6, -5) and then a reduced step: on the
// frame step it moves (6, -5), on the reduced step by that step less a third, each part truncated
// toward zero: (4, -4). A third rounded down (-5 / 3 = -2) would give (4, -3).
TEST_F(WholeGameHelpers, AScriptsReducedStepMovesTheEnemyByItsLastStepLessAThird) {
    bool imageFree = true;
    std::vector<std::pair<int, int>> moves;
    uint16_t lastX = 0, lastY = 0;
    bool seen = false;
    play(kArenaFrame + 40, [&](uint16_t c, uint16_t r) {
        const vxtest::ArenaEnemy enemies[] = {
            {be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c + 3)), static_cast<uint16_t>(16 * (r + 2))}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        for (uint32_t a = kTable; a < kScript + 0x20; a += 2) imageFree = imageFree && readWord(a) == 0;
        for (uint32_t a = 0; a < 5; ++a) writeWord(kTable + 2 * a, static_cast<uint16_t>(kScript - kTable));
        const uint16_t script[] = {0, 6, static_cast<uint16_t>(-5), kReducedStep, kGoto, 0};
        for (uint32_t i = 0; i < std::size(script); ++i) writeWord(kScript + 2 * i, script[i]);
        // The goto's offset counts from the word behind the command.
        writeWord(kScript + 10, static_cast<uint16_t>(kScript - (kScript + 10)));
        // The arena's enemy type takes the table: the revival starts its animation 0.
        writeLong(game::loading::kEnemyTypeTable + game::loading::kEnemyTypeSize * 2, kTable);
    }, [&](uint64_t) {
        const uint32_t e = enemy(0);
        if (e == 0) return;
        const uint16_t x = readWord(e + vars::kEntityX), y = readWord(e + vars::kEntityY);
        if (seen && (x != lastX || y != lastY)) moves.emplace_back(x - lastX, y - lastY);
        seen = true;
        lastX = x;
        lastY = y;
    });
    ASSERT_TRUE(imageFree) << "the table's stretch of the image was free";
    ASSERT_GE(moves.size(), 6u) << "the enemy moved on its script";
    const std::pair<int, int> frameStep{6, -5}, reduced{4, -4};
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_TRUE(moves[i] == frameStep || moves[i] == reduced) << "move " << i << ": " << moves[i].first << ", " << moves[i].second;
        if (i > 0) {
            EXPECT_NE(moves[i], moves[i - 1]) << "the two steps take turns, move " << i;
        }
    }
}

// An enemy whose standing script calls, through the script's routine command, the routine that
// starts the animation belonging to the entity's facing: the table of animation numbers by facing
// (words at 0x983F2) names animation 5 + (facing AND 3), and that animation's script walks the
// enemy down by 1 + (facing AND 3) pixels a frame.
TEST_F(WholeGameHelpers, AScriptStartsTheAnimationOfTheEnemysFacing) {
    constexpr uint16_t kCallRoutine = 0xF800;  // then the routine's address, a long
    constexpr uint32_t kFacingAnimations = 0x983F2;
    constexpr uint32_t kPlayAnimationForFacing = 0x8FEF4;
    bool imageFree = true;
    int facing = -1, animation = -1;
    std::vector<int> downMoves;
    uint16_t lastY = 0;
    play(kArenaFrame + 30, [&](uint16_t c, uint16_t r) {
        const vxtest::ArenaEnemy enemies[] = {
            {be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c + 3)), static_cast<uint16_t>(16 * (r - 3))}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        for (uint32_t a = kTable; a < kScript + 0x60; a += 2) imageFree = imageFree && readWord(a) == 0;
        for (uint32_t a = kFacingAnimations; a < kFacingAnimations + 32; a += 2) imageFree = imageFree && readWord(a) == 0;
        for (uint32_t f = 0; f < 16; ++f) writeWord(kFacingAnimations + 2 * f, static_cast<uint16_t>(5 + (f & 3)));
        const uint16_t standing[] = {kCallRoutine, static_cast<uint16_t>(kPlayAnimationForFacing >> 16),
                                     static_cast<uint16_t>(kPlayAnimationForFacing), kGoto, static_cast<uint16_t>(-8)};
        for (uint32_t i = 0; i < std::size(standing); ++i) writeWord(kScript + 2 * i, standing[i]);
        writeWord(kTable, static_cast<uint16_t>(kScript - kTable));
        for (uint16_t k = 0; k < 4; ++k) {
            const uint32_t walk = kScript + 0x20 + 0x10 * k;
            const uint16_t words[] = {0, 0, static_cast<uint16_t>(1 + k), kGoto, static_cast<uint16_t>(-8)};
            for (uint32_t i = 0; i < std::size(words); ++i) writeWord(walk + 2 * i, words[i]);
            writeWord(kTable + 2 * (5 + k), static_cast<uint16_t>(walk - kTable));
        }
        writeLong(game::loading::kEnemyTypeTable + game::loading::kEnemyTypeSize * 2, kTable);
    }, [&](uint64_t) {
        const uint32_t e = enemy(0);
        if (e == 0) return;
        const uint16_t y = readWord(e + vars::kEntityY);
        if (facing >= 0 && y != lastY) downMoves.push_back(y - lastY);
        facing = readWord(e + vars::kEntityFacing) & 15;
        animation = readWord(e + vars::kEntityAnimIndex);
        lastY = y;
    });
    ASSERT_TRUE(imageFree) << "the tables' stretches of the image were free";
    ASSERT_GE(facing, 0) << "the enemy came to life";
    EXPECT_EQ(animation, 5 + (facing & 3)) << "the animation of its facing " << facing;
    ASSERT_GE(downMoves.size(), 5u) << "its script walked it";
    for (int d : downMoves) EXPECT_EQ(d, 1 + (facing & 3));
}

// The computer partner with an enemy standing 24 pixels right of it, inside its evade distance:
// it turns its back on the enemy (turned at random by at most an eighth) and walks off, the
// enemy behind it, before it thinks of shooting.
TEST_F(WholeGameHelpers, ThePartnerTurnsAwayFromAnEnemyTooClose) {
    constexpr uint64_t kEnemyFrame = 382;
    int distanceAtStart = -1, furthest = -1;
    uint16_t startX = 0;
    run_.onFrame = [&](uint64_t f) {
        if (f == kArenaFrame) {
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, {}, &error)) << error;
        }
        if (f == kEnemyFrame) {
            const vxtest::ArenaEnemy enemies[] = {{be::kEmptyBehaviour, static_cast<uint16_t>(readWord(kPlayer2 + vars::kEntityX) + 24),
                                                   readWord(kPlayer2 + vars::kEntityY)}};
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        }
        const uint32_t e = enemy(0);
        if (f > kEnemyFrame && e != 0) {
            const int px = readWord(kPlayer2 + vars::kEntityX), ex = readWord(e + vars::kEntityX);
            const int d = std::abs(ex - px);
            if (distanceAtStart < 0) {
                distanceAtStart = d;
                startX = static_cast<uint16_t>(px);
            }
            furthest = std::max(furthest, d);
        }
    };
    playWithPartner(kEnemyFrame + 40);
    ASSERT_GE(distanceAtStart, 0) << "the enemy came to life beside the partner";
    EXPECT_LT(distanceAtStart, 32) << "inside the evade distance";
    EXPECT_GE(furthest, distanceAtStart + 16) << "the partner walked away from it";
    EXPECT_LT(readWord(kPlayer2 + vars::kEntityX), startX) << "to the left, its back to the enemy";
}

}  // namespace
