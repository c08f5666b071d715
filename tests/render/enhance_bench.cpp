// The enhancement pass's CPU side (graph, votes and index list) for a full picture of game
// content; it runs on the main thread every enhanced frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "render/enhance.h"
#include "tests/render/enhance_picture.h"

namespace {

void enhancementPassCpu(benchmark::State& state, const rendertest::Picture& picture) {
    using namespace rendertest;
    std::vector<uint8_t> flags(kWidth * kHeight);
    std::vector<uint32_t> indices(kWidth * kHeight * enhance::kMaxIndicesPerPixel);
    for (auto _ : state) {
        const size_t count = enhance::enhancePicture(kWidth, kHeight, picture.pixels.data(),
                                                     flags.data(), indices.data());
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
}

void BM_EnhancementPassGameContent(benchmark::State& state) {
    enhancementPassCpu(state, rendertest::typicalGamePicture(7));
}
BENCHMARK(BM_EnhancementPassGameContent)->Unit(benchmark::kMicrosecond);

// A whole screen of two-colour dithering: a crossing at every block.
void BM_EnhancementPassCheckerboard(benchmark::State& state) {
    rendertest::Picture picture;
    for (int y = 0; y < rendertest::kHeight; ++y) {
        for (int x = 0; x < rendertest::kWidth; ++x) {
            picture.at(x, y) = ((x + y) & 1) ? 0xFF0000FFu : 0xFFFF0000u;
        }
    }
    enhancementPassCpu(state, picture);
}
BENCHMARK(BM_EnhancementPassCheckerboard)->Unit(benchmark::kMicrosecond);

}  // namespace
