// The enhancement pass's CPU side (graph, votes and index list) for full pictures; it runs on the
// main thread every enhanced frame, so every kind of picture has to fit its budget, dithered ones
// (a crossing at every block) included.
#include <benchmark/benchmark.h>

#include <vector>

#include "render/enhance.h"
#include "tests/render/enhance_picture.h"

namespace {

void enhancementPassCpu(benchmark::State& state, const rendertest::Picture& picture) {
    using namespace rendertest;
    std::vector<uint8_t> flags(kWidth * kHeight);
    std::vector<uint32_t> indices(kWidth * kHeight * enhance::kMaxIndicesPerPixel);
    enhance::PassScratch scratch;
    for (auto _ : state) {
        const size_t count = enhance::enhancePicture(kWidth, kHeight, picture.pixels.data(),
                                                     flags.data(), indices.data(), scratch);
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
}

void BM_EnhancementPassGameContent(benchmark::State& state) {
    enhancementPassCpu(state, rendertest::typicalGamePicture(7));
}
BENCHMARK(BM_EnhancementPassGameContent)->Unit(benchmark::kMicrosecond);

void BM_EnhancementPassCheckerboard(benchmark::State& state) {
    enhancementPassCpu(state, rendertest::checkerboardPicture());
}
BENCHMARK(BM_EnhancementPassCheckerboard)->Unit(benchmark::kMicrosecond);

void BM_EnhancementPassHalfDitheredGame(benchmark::State& state) {
    enhancementPassCpu(state, rendertest::halfDitheredGamePicture(7));
}
BENCHMARK(BM_EnhancementPassHalfDitheredGame)->Unit(benchmark::kMicrosecond);

void BM_EnhancementPassTwoColourNoise(benchmark::State& state) {
    enhancementPassCpu(state, rendertest::noisePicture(11, 2));
}
BENCHMARK(BM_EnhancementPassTwoColourNoise)->Unit(benchmark::kMicrosecond);

void BM_EnhancementPass32ColourNoise(benchmark::State& state) {
    enhancementPassCpu(state, rendertest::noisePicture(13, 32));
}
BENCHMARK(BM_EnhancementPass32ColourNoise)->Unit(benchmark::kMicrosecond);

}  // namespace
