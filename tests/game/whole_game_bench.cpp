// The synthetic level run frame after frame with a crowd: player 1 walking and firing to a
// script, 20 enemies of five behaviours (bouncers, two kinds of turret that fire at the player,
// walkers, chargers) revived from the parked list by the game itself, copies of ten of them in the
// effect pool, and the shots they fire. The game thread's whole cost of a frame is measured: every
// translated routine, the blits, the copper capture and its conversion into the picture, and the
// sound channels.
//
// Frames are paced by the flip: the game announces its wait for the vertical blank through the
// host service it calls just before it, and the blanks come right then, as many as the flip needs.
// So a frame costs only its own work, and no instruction takes the hook's full path unless
// something is pending, as in the program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "chips/audio_channels.h"
#include "chips/copper.h"
#include "game/game_vars.h"
#include "platform/paths.h"
#include "render/display.h"
#include "render/planar.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "services/host_services.h"
#include "tests/harness/game_run.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/host_outputs.h"
#include "tests/harness/synthetic_crowd.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;

namespace vars = game::vars;

constexpr uint64_t kLevelStart = 340;      // vertical blanks; level 1 runs from here
constexpr uint64_t kMeasureFrom = 30;      // game frames
constexpr uint64_t kMeasuredFrames = 250;
constexpr int kCrowd = 20;
constexpr int kCopies = 10;
constexpr int kFlipService = 28;  // called by the flip right before it waits
constexpr uint32_t kCiaAPra = 0xBFE001;
constexpr uint32_t kJoy1Dat = 0xDFF00C;

using vxtest::gamevars::at;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A benchmark that cannot reach its set-up is a broken benchmark, not a slow one: it fails the
// program.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "whole-game benchmark: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

// The level from the crowd on, one game frame per flip.
class FlipPacedLevel {
public:
    FlipPacedLevel() {
        current_ = this;
        // Player 1 walks right and left, firing now and then.
        for (uint64_t f = 0; f < kMeasureFrom + kMeasuredFrames; f += 20) {
            script_.push_back({f, false, 3});
            script_.push_back({f + 7, true, 3});
            script_.push_back({f + 10, false, 0x0300});
            script_.push_back({f + 17, false, 0});
        }
    }
    ~FlipPacedLevel() {
        vblankSleep = &sleepAfterVblank;
        current_ = nullptr;
    }
    FlipPacedLevel(const FlipPacedLevel&) = delete;
    FlipPacedLevel& operator=(const FlipPacedLevel&) = delete;

    // Between two frames of play: the crowd parked, the probe off, the flip paces the frames.
    void start() {
        std::string error;
        if (!vxtest::parkCrowd(kCrowd, &error)) fail(error);
        hookProbe = nullptr;
        vblankSleep = &afterBlank;
        setHostRoutine(services::serviceAddress(kFlipService), &flipWaits, "flip wait (benchmark)");
    }

    uint64_t gameFrames = 0;
    double measureStart = 0;
    double measureEnd = 0;
    int copies = 0;
    int fewestActive = 1000;
    int fewestBehaving = 1000;
    double activeSum = 0;

private:
    static void flipWaits(uint32_t) { current_->frame(); }

    // Blanks follow one another while the flip still waits.
    static void afterBlank() {
        FlipPacedLevel* self = current_;
        if (self == nullptr || !self->waiting_) return;
        if (readByte(at(vars::kFlipRequest)) != 0) {
            vblankPending.store(true);
        } else {
            self->waiting_ = false;
        }
    }

    void frame() {
        ++gameFrames;
        for (const vxtest::JoystickInput& in : script_) {
            if (in.fromFrame == gameFrames) {
                writeByte(kCiaAPra, in.fire ? 0x7F : 0xFF);
                writeWord(kJoy1Dat, in.joy1dat);
            }
        }
        // Once the game has revived the crowd, ten of them are copied.
        if (copies == 0 && gameFrames < kMeasureFrom && vxtest::behavingEntities() >= kCrowd) {
            copies = vxtest::cloneCrowdIntoEffectPool(kCopies);
        }
        if (gameFrames >= kMeasureFrom && gameFrames < kMeasureFrom + kMeasuredFrames) {
            const int active = vxtest::activeEntities();
            fewestActive = std::min(fewestActive, active);
            fewestBehaving = std::min(fewestBehaving, vxtest::behavingEntities());
            activeSum += active;
        }
        if (gameFrames == kMeasureFrom) measureStart = threadSeconds();
        if (gameFrames == kMeasureFrom + kMeasuredFrames) {
            measureEnd = threadSeconds();
            runState = Stopping;
            return;
        }
        if (readByte(at(vars::kFlipRequest)) != 0) {
            waiting_ = true;
            vblankPending.store(true);
        }
    }

    static FlipPacedLevel* current_;
    std::vector<vxtest::JoystickInput> script_;
    bool waiting_ = false;
};
FlipPacedLevel* FlipPacedLevel::current_ = nullptr;

// Captured frames that showed the 8-plane playfield, each converted by the display's converter.
uint64_t playfieldFrames = 0;
void convertFrame(const chips::SegmentList& segments) {
    if (!segments.empty() && segments.front().planeCount == 8) ++playfieldFrames;
    convertCapturedFrame(segments);
}

void BM_WholeGameFrame(benchmark::State& state) {
    for (auto _ : state) {
        const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
        vxtest::GameRun run(game);
        // Fire leaves the intro and starts the level.
        run.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {335, false, 0}};
        // The sound channels are set up without a data folder (below), which says so.
        run.oracles.allowLogged(std::string("not found in ") + vxtest::HostOutputs::kNoDataFolder,
                                "the bench's sounds have no data folder");
        std::string error;
        if (!run.freshMachine(&error)) fail(error);
        playfieldFrames = 0;
        vxtest::HostOutputs outputs(&convertFrame);
        if (!run.bootToFrontEnd()) fail("the boot did not reach the front end");
        run.stopAtFrame = 1'000'000;
        FlipPacedLevel level;
        run.onFrame = [&](uint64_t frame) {
            if (frame == kLevelStart) level.start();
        };
        const auto unbuilt = run.enterLevelOne();
        if (!unbuilt.empty()) fail("an unbuilt routine was reached: " + unbuilt.front().name);
        if (!run.oracles.faults().empty()) fail("the run failed: " + run.oracles.faults().front().what);
        if (level.gameFrames != kMeasureFrom + kMeasuredFrames || level.measureEnd <= level.measureStart) {
            fail("the level did not run its frames");
        }
        if (level.copies != kCopies) fail("the crowd was not revived");
        if (level.fewestBehaving < 30) fail("fewer than 30 entities ran their behaviours in a measured frame");
        // Two blanks a frame, each capturing and converting the playfield.
        if (playfieldFrames < 2 * kMeasuredFrames) fail("the playfield was not converted in every frame");
        const double perFrame = (level.measureEnd - level.measureStart) / static_cast<double>(kMeasuredFrames);
        state.SetIterationTime(perFrame);
        state.counters["ms_per_frame"] = perFrame * 1e3;
        state.counters["fewest_active"] = level.fewestActive;
        state.counters["mean_active"] = level.activeSum / static_cast<double>(kMeasuredFrames);
        state.counters["fewest_behaving"] = level.fewestBehaving;
        state.counters["game_frames"] = static_cast<double>(kMeasuredFrames);
    }
}
BENCHMARK(BM_WholeGameFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
