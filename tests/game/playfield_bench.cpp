// Redrawing a whole view after every tile was marked dirty: the translated redraw with its tile
// copies run by the emulated blitter, 252 tiles of four planes each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chips/copper.h"
#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/game/playfield_scene.h"

namespace {

using namespace playfieldtest;
namespace playfield_entry = game::playfield::entry;

void redrawWholeView(benchmark::State& state) {
    static const bool installed = [] {
        Sim68k::resetMachineState();
        std::string error;
        if (!game::installGameRoutines(&error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        Sim68k::collectLabels();
        chips::installChipHooks();
        return true;
    }();
    (void)installed;
    buildScene();
    Sim68k::statusRegister = 0x2000;
    Sim68k::A(5).value = static_cast<int32_t>(A5);
    Sim68k::writeWord(at(kCameraX), 0x135);
    Sim68k::writeWord(at(kCameraY), 0x47);
    Sim68k::writeByte(at(kFullRedrawRequest), 0xFF);
    auto run = [](uint32_t routine) {
        Sim68k::runState = Sim68k::Running;
        Sim68k::supervisorStackPointer.value = 0x7FF00;
        Sim68k::A(5).value = static_cast<int32_t>(A5);
        Sim68k::programCounter = 0;
        Sim68k::callSubroutine(static_cast<int32_t>(routine));
    };
    run(playfield_entry::kRedrawPlayfield);
    for (auto _ : state) {
        run(playfield_entry::kMarkAllTilesDirty);
        run(playfield_entry::kRedrawPlayfield);
    }
    // One more run counting the emulated instructions it takes.
    static uint64_t instructions = 0;
    instructions = 0;
    run(playfield_entry::kMarkAllTilesDirty);
    Sim68k::hookProbe = [] { ++instructions; };
    run(playfield_entry::kRedrawPlayfield);
    Sim68k::hookProbe = nullptr;
    state.counters["instructions"] = static_cast<double>(instructions);
    // Every tile drawn again: the mask rows of the view all set.
    for (int row = 0; row < 12; ++row) {
        if (Sim68k::readLong(at(kDirtyMasks + kMaskBytes + 4 * row)) != 0x001FFFFF) {
            state.SkipWithError("the view was not redrawn");
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 252);
}
BENCHMARK(redrawWholeView)->Name("redrawPlayfield/wholeView")->Unit(benchmark::kMicrosecond);

}  // namespace

// The game benchmarks share one main, in rnc_bench.cpp.
