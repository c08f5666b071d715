// Cost of converting a full captured screen into the true-colour picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "chips/copper.h"
#include "render/planar.h"
#include "runtime/machine.h"

namespace {

void FullScreen(benchmark::State& state) {
    const int planes = static_cast<int>(state.range(0));
    const auto scroll = static_cast<uint8_t>(state.range(1));
    Sim68k::resetMachineState();
    // The fixed seed gives every run the same plane data, so timings can be compared.
    std::mt19937 random(7);
    constexpr uint32_t kScreen = 0x100000;  // interleaved planes, 40 bytes a line each
    // That is 64320 bytes: eight planes of 201 lines, one line more than the picture, because a
    // scrolled line reads beyond its own 40 bytes.
    for (uint32_t i = 0; i < 8 * 40 * 201; ++i) {
        Sim68k::emulatedMemory[kScreen + i] = static_cast<uint8_t>(random());
    }
    chips::DisplaySegment s;
    s.diwStart = 0x2C81;
    s.startPosition = 0;
    s.endPosition = 0xFFFE;
    s.planeCount = planes;
    s.planesChanged = 1;
    for (int k = 0; k < planes; ++k) s.planes[k] = Sim68k::emulatedMemory + kScreen + 40u * k;
    // After its own 40 bytes a plane skips the other planes' lines: with five planes the modulo is
    // 160, so each line starts 200 bytes after the last.
    s.modulo1 = s.modulo2 = static_cast<int16_t>(40 * (planes - 1));
    s.scroll = scroll;
    for (uint32_t i = 0; i < 256; ++i) s.palette[i] = i * 0x00010203u;
    const chips::SegmentList segments = {s};

    std::vector<uint32_t> pixels(render::kPicturePixels);
    std::vector<uint8_t> indices(render::kPicturePixels);
    render::ChunkyFrame frame;
    frame.framePixels = pixels.data();
    frame.indexFrame = indices.data();
    for (auto _ : state) {
        render::planarToChunky(segments, frame);
        // Makes the compiler treat the written pixels as observed, so the conversion can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * render::kPicturePixels);
}
BENCHMARK(FullScreen)
    ->Args({5, 0})
    ->Args({5, 3})
    ->Args({8, 0})
    ->ArgNames({"planes", "scroll"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
