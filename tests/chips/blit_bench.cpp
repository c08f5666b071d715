// Cost of the blits the game leans on: the idle check before every instruction, a full-screen
// clear, and a full-screen five-plane cookie-cut (shifted, masked, minterm 0xCA).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "chips/blitter.h"
#include "runtime/machine.h"

namespace {

using namespace chips;
using Sim68k::writeLong;
using Sim68k::writeWord;

constexpr uint32_t kScreen = 0x100000;  // 5 interleaved planes of 40 bytes by 200 lines
constexpr uint32_t kImage = 0x120000;   // source image, 42 bytes a row, same layout
constexpr uint32_t kMask = 0x140000;    // its cut-out mask, one row per plane row
constexpr unsigned kRows = 5 * 200;

void fillRandom(uint32_t address, uint32_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    for (uint32_t i = 0; i < bytes; ++i)
        Sim68k::emulatedMemory[address + i] = static_cast<uint8_t>(random());
}

void Idle(benchmark::State& state) {
    Sim68k::resetMachineState();
    for (auto _ : state) runBlit();
}
BENCHMARK(Idle);

void FullScreenClear(benchmark::State& state) {
    Sim68k::resetMachineState();
    for (auto _ : state) {
        writeWord(kBltcon0, 0x0100);
        writeLong(kBltdpt, kScreen);
        writeWord(kBltdmod, 0);
        writeWord(kBltsizv, kRows);
        writeWord(kBltsizh, 20);
        runBlit();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullScreenClear)->Unit(benchmark::kMicrosecond);

void FullScreenCookieCut(benchmark::State& state) {
    Sim68k::resetMachineState();
    fillRandom(kScreen, 40 * kRows, 1);
    fillRandom(kImage, 42 * kRows, 2);
    fillRandom(kMask, 42 * kRows, 3);
    for (auto _ : state) {
        // A the mask, B the image, C and D the screen; 21 words a row for a shift of 4 pixels.
        writeWord(kBltcon0, 0x4FCA);
        writeWord(kBltcon1, 0x4000);
        writeWord(kBltafwm, 0xFFFF);
        writeWord(kBltalwm, 0x0000);
        writeLong(kBltapt, kMask);
        writeLong(kBltbpt, kImage);
        writeLong(kBltcpt, kScreen);
        writeLong(kBltdpt, kScreen);
        writeWord(kBltamod, 0);
        writeWord(kBltbmod, 0);
        writeWord(kBltcmod, static_cast<uint16_t>(-2));
        writeWord(kBltdmod, static_cast<uint16_t>(-2));
        writeWord(kBltsizv, kRows);
        writeWord(kBltsizh, 21);
        runBlit();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{42} * kRows);
}
BENCHMARK(FullScreenCookieCut)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
