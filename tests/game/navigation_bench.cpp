// The worst flood path search: four legs allowed, rays of range 28 on an open 600-cell grid, and
// a target walled in so that no ray ever meets it; every phase runs to its end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/navigation/navigation_vars.h"
#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/game/navigation_image.h"
#include "tests/harness/game_variables.h"

namespace {

using namespace game::navigation;
namespace navigation_entry = game::navigation::entry;

constexpr uint32_t kSearchStackTop = 0x7FF00;
constexpr uint32_t kSearcher = 0x120000;
// 31 is the first cell inside the border and a row has 30 cells, so the start is index 93 (column
// 3, row 3 of the whole grid) and the target 473 (column 23, row 15).
constexpr int kStart = 31 + 30 * 2 + 2;
constexpr int kTarget = 31 + 30 * 14 + 22;

using vxtest::gamevars::at;

// Sets the stack top and the running state anew, so that a repeated search inherits neither from
// the one before.
void callSearch(uint32_t address) {
    Sim68k::runState = Sim68k::Running;
    Sim68k::registerFile[15].value = kSearchStackTop;
    Sim68k::programCounter = 0;
    Sim68k::callSubroutine(static_cast<int32_t>(address));
}

void setUpGrids() {
    Sim68k::resetMachineState();
    std::string error;
    if (!game::installGameRoutines(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    Sim68k::collectLabels();
    navtest::writeNavigationImage();
    for (int i = 0; i < kGridCells; ++i) {
        const int c = i % kGridColumns, r = i / kGridColumns;
        const bool border = c == 0 || c == 29 || r == 0 || r == 19;
        Sim68k::writeByte(at(kNavLayerGrids) + static_cast<uint32_t>(i), border ? kBorderCell : 0);
    }
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) Sim68k::writeByte(at(kNavLayerGrids) + static_cast<uint32_t>(kTarget + 30 * dy + dx), 0x80);
        }
    }
    Sim68k::writeByte(at(kNavGridsBuilt), 0x0F);
}

// Needed before each search, because the search lowers depth and budget in place: a second run
// without it would start at depth 0 with 120 left.
void prepareSearch() {
    Sim68k::A(5).value = static_cast<int32_t>(kVariables);
    Sim68k::A(6).value = static_cast<int32_t>(kSearcher);
    Sim68k::writeLong(at(kPathStartCell), at(kNavWorkGrid) + kStart);
    Sim68k::writeLong(at(kPathTargetCell), at(kNavWorkGrid) + kTarget);
    Sim68k::writeWord(at(kPathLayer), 0);
    Sim68k::writeWord(at(kPathDepth), 4);
    Sim68k::writeWord(at(kPathRange), 28);
    Sim68k::writeWord(at(kPathBearing), 3);
    Sim68k::writeWord(at(kPathTargetsWanted), 1);
    Sim68k::writeWord(at(kPathBudget), 200);
}

void floodSearchWorstCase(benchmark::State& state) {
    setUpGrids();
    for (auto _ : state) {
        prepareSearch();
        callSearch(navigation_entry::kFloodPathSearch);
        benchmark::DoNotOptimize(Sim68k::D(0).value);
    }
    // Reads what the last timed search left, so it must come before the next prepareSearch. The
    // full run charges 80 of the 200; an earlier end would leave more than 120.
    if (Sim68k::D(0).value != 0 || Sim68k::readWord(at(kPathBudget)) != 120) {
        state.SkipWithError("the search did not run every phase without a meeting");
    }
    // Static so that the lambda can count without a capture, and zeroed by assignment because the
    // library may run this function several times.
    static uint64_t instructions = 0;
    instructions = 0;
    prepareSearch();
    // Counts in one extra search after the timed loop, which keeps the probe's cost out of the
    // measured time.
    Sim68k::hookProbe = [] { ++instructions; };
    callSearch(navigation_entry::kFloodPathSearch);
    Sim68k::hookProbe = nullptr;
    state.counters["instructions"] = static_cast<double>(instructions);
}
BENCHMARK(floodSearchWorstCase)->Name("floodPathSearch/worstCase")->Unit(benchmark::kMicrosecond);

}  // namespace
