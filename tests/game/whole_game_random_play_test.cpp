// The synthetic game played from fixed seeds with random input, every oracle on, and checked at
// random frames against a snapshot loaded into a fresh machine; the vertical blanks come at
// instructions drawn from the seed. A longer run, of any length and seed: VX_RANDOM_PLAY_FRAMES=N
// [VX_RANDOM_PLAY_SEED=S] [VX_RANDOM_PLAY_BLANKS=flip] game_tests --gtest_filter='RandomPlay.Long*'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/display/display_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/harness/game_run.h"
#include "tests/harness/random_play.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

using Sim68k::Routine;

class RandomPlay : public vxtest::RoutineTest {
protected:
    void play(const vxtest::RandomPlayOptions& options) {
        SCOPED_TRACE("random play, seed " + std::to_string(options.seed));
        const vxtest::RandomPlayResult result = vxtest::playRandomly(game_, options);
        EXPECT_TRUE(result.passed) << result.failure;
        EXPECT_EQ(result.frames, options.frames) << result.failure;
        std::printf("seed %llu: %s\n", static_cast<unsigned long long>(options.seed), result.summary().c_str());
        last_ = result;
    }

    vxtest::SyntheticGame game_ = vxtest::buildSyntheticGame();
    vxtest::RandomPlayResult last_;
};

// A few thousand frames from fixed seeds, chosen because with their drawn blank timing they get
// through the intro and the front end's menus into play: a level's end and its tally (seeds 2
// and 8), a shop (seed 8) and pause menus (seed 7). Each must still reach what it was chosen for,
// or it no longer plays through what it stands for.
TEST_F(RandomPlay, FixedSeedsPlayWithoutAFaultAndResumeFromTheirSnapshots) {
    struct Seed {
        uint64_t seed;
        bool levelEnd, shop, pauseMenus;
    };
    const Seed kSeeds[] = {{2, true, false, false}, {7, false, false, true}, {8, true, true, false}};
    for (const Seed& s : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(s.seed));
        vxtest::RandomPlayOptions options;
        options.seed = s.seed;
        options.frames = 4000;
        options.checkGap = 500;
        play(options);
        EXPECT_GE(last_.checks, 3u);
        EXPECT_GT(last_.levelFrames, 0u) << "play never began";
        if (s.levelEnd) {
            EXPECT_GT(last_.levelEnds, 0u) << "no level's end";
        }
        if (s.shop) {
            EXPECT_GT(last_.shops, 0u) << "no shop";
        }
        if (s.pauseMenus) {
            EXPECT_GT(last_.pauseMenus, 0u) << "no pause menu";
        }
    }
}

// A state kept outside the machine, which no snapshot can hold, reaches its memory at every
// vertical blank: the run resumed from the first snapshot differs from the straight run at the
// first frame it is compared, and the failure names the seed, the frames and the memory block.
uint32_t hostBlanks = 0;
Routine vblankGame = nullptr;
constexpr uint32_t kOutsideTheGame = 0x7F000;  // below the image, which the game does not use

void vblankCountedOnTheHost(uint32_t entryAddress) {
    vblankGame(entryAddress);
    Sim68k::writeLong(kOutsideTheGame, ++hostBlanks);
}

TEST_F(RandomPlay, AStateNoSnapshotHoldsFailsTheCheckAtItsFirstFrame) {
    vxtest::RandomPlayOptions options;
    options.seed = 5;
    options.frames = 1000;
    options.checkGap = 400;
    options.afterBoot = [] { vblankGame = Sim68k::replaceRoutine(game::display::entry::kVblankGame, &vblankCountedOnTheHost); };
    const vxtest::RandomPlayResult result = vxtest::playRandomly(game_, options);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.checks, 0u);
    const std::string& why = result.failure;
    EXPECT_EQ(why.rfind("random play, seed 5: the run resumed from the snapshot saved at frame ", 0), 0u) << why;
    const uint64_t saved = std::strtoull(why.c_str() + why.find("at frame ") + 9, nullptr, 10);
    EXPECT_GE(saved, 200u);
    EXPECT_LT(saved, 600u);
    EXPECT_NE(why.find("straight run at frame " + std::to_string(saved + 1) + ": memory 0x40000..0x7ffff differs"),
              std::string::npos)
        << why;
}

// The same seed gives the same input at every frame; others differ.
TEST(RandomPlayInput, IsAFunctionOfTheSeedAndTheFrame) {
    int differ = 0;
    for (uint64_t frame = 0; frame < 2000; ++frame) {
        const vxtest::RandomFrameInput a = vxtest::randomInputAt(7, frame);
        const vxtest::RandomFrameInput b = vxtest::randomInputAt(7, frame);
        const vxtest::RandomFrameInput c = vxtest::randomInputAt(8, frame);
        ASSERT_EQ(a.joy1dat, b.joy1dat);
        ASSERT_EQ(a.keyChar, b.keyChar);
        ASSERT_EQ(a.pauseAnswer, b.pauseAnswer);
        differ += a.joy1dat != c.joy1dat || a.fire1 != c.fire1;
    }
    EXPECT_GT(differ, 500);
}

// Drawn blank timing holds both kinds of host: stretches whose blanks land a few hundred
// instructions apart, so that a level frame's work (some 10,000) runs past many of them, and
// blanks more than a frame's work apart; each blank's count is the same for the same seed and
// blank, which a run resumed at a blank relies on.
TEST(DrawnBlankTiming, ReachesBlanksInsideAFramesWorkAndFramesThatOverrunThem) {
    uint64_t shortest = UINT64_MAX, longest = 0, overruns = 0, differ = 0;
    for (uint64_t blank = 0; blank < 4000; ++blank) {
        const uint64_t n = vxtest::drawnBlankInstructions(3, blank);
        ASSERT_EQ(n, vxtest::drawnBlankInstructions(3, blank));
        shortest = std::min(shortest, n);
        longest = std::max(longest, n);
        differ += n != vxtest::drawnBlankInstructions(4, blank);
        // Eight blanks in a row within one frame's work.
        if (blank % 8 == 7) {
            uint64_t eight = 0;
            for (uint64_t b = blank - 7; b <= blank; ++b) eight += vxtest::drawnBlankInstructions(3, b);
            overruns += eight < 10'000;
        }
    }
    EXPECT_LT(shortest, 300u);
    EXPECT_GT(longest, 2 * vxtest::GameRun::kFrameInstructions);
    EXPECT_GT(overruns, 20u);
    EXPECT_GT(differ, 3000u);
}

// Skipped unless VX_RANDOM_PLAY_FRAMES is set.
TEST_F(RandomPlay, LongRunFromTheEnvironment) {
    const char* frames = std::getenv("VX_RANDOM_PLAY_FRAMES");
    if (frames == nullptr) GTEST_SKIP() << "VX_RANDOM_PLAY_FRAMES is not set";
    vxtest::RandomPlayOptions options;
    options.frames = std::strtoull(frames, nullptr, 10);
    if (const char* seed = std::getenv("VX_RANDOM_PLAY_SEED")) options.seed = std::strtoull(seed, nullptr, 10);
    if (const char* blanks = std::getenv("VX_RANDOM_PLAY_BLANKS")) options.drawnBlanks = std::string(blanks) != "flip";
    options.checkGap = 2000;
    play(options);
}

}  // namespace
