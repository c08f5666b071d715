// The synthetic game played from fixed seeds with random input, every oracle on, and checked at
// random frames against a snapshot loaded into a fresh machine. A longer run, of any length and
// seed: VX_RANDOM_PLAY_FRAMES=N [VX_RANDOM_PLAY_SEED=S] game_tests --gtest_filter='RandomPlay.Long*'.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/display/display_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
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

// A few thousand frames from fixed seeds: through the intro and the front end's menus into play,
// a level's end and its tally, a shop (seed 2) and a pause menu (seed 6).
TEST_F(RandomPlay, FixedSeedsPlayWithoutAFaultAndResumeFromTheirSnapshots) {
    for (const uint64_t seed : {1u, 2u, 3u, 6u}) {
        vxtest::RandomPlayOptions options;
        options.seed = seed;
        options.frames = 2500;
        options.checkGap = 500;
        play(options);
        EXPECT_GE(last_.checks, 3u);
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

// Skipped unless VX_RANDOM_PLAY_FRAMES is set.
TEST_F(RandomPlay, LongRunFromTheEnvironment) {
    const char* frames = std::getenv("VX_RANDOM_PLAY_FRAMES");
    if (frames == nullptr) GTEST_SKIP() << "VX_RANDOM_PLAY_FRAMES is not set";
    vxtest::RandomPlayOptions options;
    options.frames = std::strtoull(frames, nullptr, 10);
    if (const char* seed = std::getenv("VX_RANDOM_PLAY_SEED")) options.seed = std::strtoull(seed, nullptr, 10);
    options.checkGap = 2000;
    play(options);
}

}  // namespace
