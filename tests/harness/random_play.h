// Test support: the synthetic game played from a seed with random input, its oracles on, and
// checked against its own snapshots. The input of each frame is a function of the seed and the
// frame alone, so a run resumed from a snapshot gets what the straight run got, and a failure
// repeats from its seed and frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tests/harness/synthetic_game.h"

namespace vxtest {

// What a player does at one frame.
struct RandomFrameInput {
    uint16_t joy1dat = 0;  // port 1: player 1
    uint16_t joy0dat = 0;  // port 0: player 2
    bool fire1 = false;
    bool fire0 = false;
    uint8_t keyChar = 0;
    int32_t pauseAnswer = 1;  // 1 goes on, 2 quits to the title
};

// Held directions with bursts of fire on both ports, now and then a key: the pause key, ESC,
// the specials' keys or a letter.
RandomFrameInput randomInputAt(uint64_t seed, uint64_t frame);

struct RandomPlayOptions {
    uint64_t seed = 1;
    uint64_t frames = 3000;
    // Snapshot checks: one every `checkGap` frames or so, each comparing `checkFrames` frames.
    uint64_t checkGap = 600;
    uint64_t checkFrames = 6;
    // Vertical blanks at instructions drawn from the seed (drawnBlankInstructions), as a host's
    // tick lands; false: each as soon as a frame waits for it.
    bool drawnBlanks = true;
    // Run after every boot of a machine, the straight run's and each resumed one's: a test plants
    // a fault with it.
    std::function<void()> afterBoot;
};

// How far the play got.
struct RandomPlayResult {
    bool passed = false;
    std::string failure;      // with the seed and the frame
    uint64_t frames = 0;      // vertical blanks played
    uint64_t checks = 0;      // snapshot checks passed
    uint64_t levelFrames = 0; // frames of play started
    uint64_t levelEnds = 0, shops = 0, titleMenus = 0, pauseMenus = 0, deaths = 0;
    uint32_t levelsLoaded = 0;  // a bit per level index loaded

    std::string summary() const;
};

// Boots the synthetic game and plays it. Oracle faults fail the running test too.
RandomPlayResult playRandomly(const SyntheticGame& game, const RandomPlayOptions& options);

}  // namespace vxtest
