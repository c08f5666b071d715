// Unpacking a 64 KB method-1 file: through the translated routine on the emulated machine, and
// the same algorithm run natively on the host as the reference beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/loading/loading_vars.h"
#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/game/rnc_packer.h"

namespace {

// The two areas lie 0x100000 bytes apart, so the packed file and the 64 KB output cannot overlap.
constexpr uint32_t kPacked = 0x200000;
constexpr uint32_t kOut = 0x300000;

// 64 KB of game-like data: text, runs and repeats of earlier stretches.
const std::vector<uint8_t>& sampleData() {
    // Built on first use and then shared. The fixed seed gives every run the same bytes, so times
    // can be compared between runs.
    static const std::vector<uint8_t> data = [] {
        std::mt19937 rng(1234);
        std::vector<uint8_t> out;
        const std::string words[] = {"level ", "dragon ", "gate ", "treasure ", "the ", "of "};
        while (out.size() < 0x10000) {
            switch (rng() % 4) {
                case 0: out.push_back(static_cast<uint8_t>(rng())); break;
                case 1: {
                    const std::string& w = words[rng() % 6];
                    out.insert(out.end(), w.begin(), w.end());
                    break;
                }
                case 2: out.insert(out.end(), 1 + rng() % 24, static_cast<uint8_t>(rng() % 8)); break;
                default:
                    // A repeat needs some history to copy from. The distance is 1 to 8000, and
                    // each push moves the source along, so a distance of 1 with a length of 20
                    // repeats the last byte 20 times.
                    if (out.size() > 64) {
                        const size_t back = 1 + rng() % std::min<size_t>(out.size(), 8000);
                        for (size_t n = 3 + rng() % 30; n > 0; --n) {
                            const uint8_t b = out[out.size() - back];
                            out.push_back(b);
                        }
                    }
            }
        }
        // The last piece may overshoot, so the data is cut to exactly 0x10000 bytes, the figure
        // that reference() counts by.
        out.resize(0x10000);
        return out;
    }();
    return data;
}

const std::vector<uint8_t>& packedFile() {
    static const std::vector<uint8_t> packed = rnctest::packMethod1(sampleData());
    return packed;
}

void translated(benchmark::State& state) {
    // The benchmark library may call this function several times while it settles the iteration
    // count; the static initialiser installs the routines only once.
    static const bool installed = [] {
        Sim68k::resetMachineState();
        std::string error;
        if (!game::installGameRoutines(&error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        Sim68k::collectLabels();
        return true;
    }();
    (void)installed;
    const auto& packed = packedFile();
    Sim68k::copyToMemory(kPacked, packed.data(), packed.size());
    for (auto _ : state) {
        // Registers are set anew for each pass, so that no pass starts from the pointers the one
        // before left behind.
        Sim68k::runState = Sim68k::Running;
        Sim68k::registerFile[15].value = 0x7FF00;
        Sim68k::A(0).value = static_cast<int32_t>(kPacked);
        Sim68k::A(1).value = static_cast<int32_t>(kOut);
        Sim68k::A(5).value = static_cast<int32_t>(game::loading::kVariables);
        Sim68k::programCounter = 0;
        Sim68k::callSubroutine(static_cast<int32_t>(game::loading::entry::kRncUnpack));
        benchmark::DoNotOptimize(Sim68k::D(0).value);
    }
    // One more run counting the emulated instructions it takes.
    static uint64_t instructions = 0;
    // The counter is static so that the probe lambda can reach it without a capture, and it is
    // reset because the function can be entered again. This run lies outside the timed loop, so
    // counting does not slow the measurement.
    instructions = 0;
    Sim68k::hookProbe = [] { ++instructions; };
    Sim68k::registerFile[15].value = 0x7FF00;
    Sim68k::A(0).value = static_cast<int32_t>(kPacked);
    Sim68k::A(1).value = static_cast<int32_t>(kOut);
    Sim68k::programCounter = 0;
    Sim68k::callSubroutine(static_cast<int32_t>(game::loading::entry::kRncUnpack));
    Sim68k::hookProbe = nullptr;
    state.counters["instructions"] = static_cast<double>(instructions);
    const std::vector<uint8_t>& data = sampleData();
    std::vector<uint8_t> out(data.size());
    Sim68k::copyFromMemory(kOut, out.data(), out.size());
    // The buffer holds the counted run's output. Both the length in D0 and the bytes must match,
    // otherwise the benchmark reports an error.
    if (Sim68k::D(0).getLong() != data.size() || out != data) state.SkipWithError("wrong output");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    state.counters["packed"] = static_cast<double>(packed.size());
}
BENCHMARK(translated)->Name("rncUnpack64K/translated")->Unit(benchmark::kMillisecond);

void reference(benchmark::State& state) {
    const auto& packed = packedFile();
    for (auto _ : state) {
        // The time includes allocating a fresh output vector and tracking the overtake in the
        // decoder. The header's checksums are not compared.
        auto out = rnctest::unpack(packed);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x10000);
}
BENCHMARK(reference)->Name("rncUnpack64K/hostReference")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
