// The synthetic level run frame after frame with 31 active entities: player 1 walking and firing
// to a script, and 30 more standing records in the enemy and effect pools. A vertical blank comes
// as soon as the frame's flip waits for one, so a frame costs what its work costs: every
// translated routine of the frame, the blits, the copper capture and the sound channels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game/flow/flow_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/harness/game_run.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;

constexpr uint64_t kLevelStart = 340;  // level 1 runs from here (fire at 330 started it)
constexpr uint64_t kMeasureFrom = kLevelStart + 10;
constexpr uint64_t kMeasuredFrames = 500;
constexpr int kExtraEntities = 30;

uint32_t var(int32_t offset) { return flow::kVariables + static_cast<uint32_t>(offset); }

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int activeRecords() {
    int n = 0;
    for (int i = 0; i < 101; ++i) {
        n += (readByte(var(flow::kEntityTable + i * game::vars::kEntityRecordSize + game::vars::kEntityStateFlags)) & 0x80) != 0;
    }
    return n;
}

// Copies of player 1's record without a behaviour, in rows across the view: 20 in the enemy pool,
// 10 in the effect pool.
void addStandingEntities() {
    const uint32_t player = var(flow::kPlayer1Entity);
    const uint16_t cx = readWord(var(game::vars::kCameraX));
    const uint16_t cy = readWord(var(game::vars::kCameraY));
    for (int i = 0; i < kExtraEntities; ++i) {
        const uint32_t record = i < 20 ? var(flow::kEntityTable + i * game::vars::kEntityRecordSize)
                                       : var(game::vars::kEffectPool + (i - 20) * game::vars::kEntityRecordSize);
        for (int32_t b = 0; b < game::vars::kEntityRecordSize; ++b) writeByte(record + static_cast<uint32_t>(b), readByte(player + static_cast<uint32_t>(b)));
        const auto x = static_cast<uint16_t>(cx + 24 + 28 * (i % 10));
        const auto y = static_cast<uint16_t>(cy + 30 + 45 * (i / 10));
        writeWord(record + game::vars::kEntityX, x);
        writeWord(record + game::vars::kEntityPrevX, x);
        writeWord(record + game::vars::kEntityY, y);
        writeWord(record + game::vars::kEntityPrevY, y);
        writeLong(record + game::vars::kEntityBehaviourPtr, 0);
        writeWord(record + game::vars::kEntityControlMode, 0);
    }
}

void BM_WholeGameFrame(benchmark::State& state) {
    for (auto _ : state) {
        const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
        vxtest::GameRun run(game);
        // Fire leaves the intro and starts the level; then player 1 walks right and left,
        // firing now and then.
        run.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {335, false, 0}};
        for (uint64_t f = kMeasureFrom; f < kMeasureFrom + kMeasuredFrames; f += 40) {
            run.script.push_back({f, false, 3});
            run.script.push_back({f + 15, true, 3});
            run.script.push_back({f + 20, false, 0x0300});
            run.script.push_back({f + 35, false, 0});
        }
        std::string error;
        if (!run.freshMachine(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!run.bootToFrontEnd()) {
            state.SkipWithError("the boot did not reach the front end");
            return;
        }
        run.blankWhenTheFlipWaits = true;
        run.stopAtFrame = kMeasureFrom + kMeasuredFrames;
        uint64_t instructionsFrom = 0;
        uint64_t instructionsTo = 0;
        size_t boundariesFrom = 0;
        size_t boundariesTo = 0;
        double start = 0;
        double end = 0;
        int entities = 0;
        run.onFrame = [&](uint64_t frame) {
            if (frame == kLevelStart) {
                addStandingEntities();
                // From here on blanks come only when the flip waits for one.
                run.frameInstructions = 10'000'000;
            }
            if (frame == kMeasureFrom) {
                entities = activeRecords();
                instructionsFrom = run.instructions;
                boundariesFrom = run.boundaries.size();
                start = threadSeconds();
            }
            if (frame == kMeasureFrom + kMeasuredFrames) {
                end = threadSeconds();
                instructionsTo = run.instructions;
                boundariesTo = run.boundaries.size();
            }
        };
        const auto unbuilt = run.enterLevelOne();
        if (!unbuilt.empty() || end <= start || boundariesTo == boundariesFrom) {
            state.SkipWithError(unbuilt.empty() ? "the level did not run its frames" : unbuilt.front().name.c_str());
            return;
        }
        const uint64_t gameFrames = boundariesTo - boundariesFrom;
        const double perFrame = (end - start) / static_cast<double>(gameFrames);
        state.SetIterationTime(perFrame);
        state.counters["ms_per_frame"] = perFrame * 1e3;
        state.counters["entities"] = entities;
        state.counters["game_frames"] = static_cast<double>(gameFrames);
        state.counters["instructions_per_frame"] = static_cast<double>(instructionsTo - instructionsFrom) / static_cast<double>(gameFrames);
    }
}
BENCHMARK(BM_WholeGameFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
