// One audio tick with music playing on all four channels: the mailbox and fade checks, the
// driver's tick (sequencers, envelope, tremolo, vibrato and slide on every voice) and the effect
// channels' state, through the translated routines on the emulated machine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/registry.h"
#include "game/sound/sound_vars.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"

namespace {

using namespace game::sound;
namespace sound_entry = game::sound::entry;

constexpr uint32_t kModule = 0x100000;
constexpr uint32_t kSamples = 0x110000;
constexpr uint32_t kStackTop = 0x7FF00;

void put(uint32_t& at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) Sim68k::writeByte(at++, b);
}
void putWord(uint32_t& at, uint32_t v) { put(at, {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}); }
void putLong(uint32_t& at, uint32_t v) {
    putWord(at, v >> 16);
    putWord(at, v & 0xFFFF);
}

void call(uint32_t address) {
    Sim68k::runState = Sim68k::Running;
    Sim68k::registerFile[15].value = kStackTop;
    Sim68k::programCounter = 0;
    Sim68k::callSubroutine(static_cast<int32_t>(address));
}

// A module of one instrument with vibrato and tremolo tables and an envelope, and one track per
// channel that loops a pattern of short notes, a release and a slide.
void setUp() {
    Sim68k::resetMachineState();
    std::string error;
    if (!game::installGameRoutines(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    Sim68k::collectLabels();
    for (uint32_t b = 0; b < 72; b += 2) Sim68k::writeWord(kSoundPeriodTable + b, static_cast<uint16_t>(856 - 4 * b));
    for (uint32_t i = 0; i < 0x1000; ++i) Sim68k::writeByte(kSamples + 4 + i, static_cast<uint8_t>((i * 37) & 0xFF));
    uint32_t at = kModule + 8;
    putLong(at, 64);  // two instruments
    for (int i = 0; i < 2; ++i) {
        putLong(at, 0), putLong(at, 0x800), putLong(at, 0x900);
        putWord(at, 0), putWord(at, 48), putWord(at, 0), putWord(at, 0x400);
        putWord(at, 0x10), putWord(at, 0x100), putWord(at, 4), putWord(at, 32), putWord(at, 2), putWord(at, 24);
    }
    putLong(at, 6);
    put(at, {0, 64, 3, 40, 5, 4});
    putLong(at, 4);
    put(at, {1, 2, 3, 4});
    putLong(at, 20);  // tracks 0-4: track c + 1 loops pattern 1
    for (uint32_t t = 0; t < 5; ++t) putLong(at, 4 * t);
    putLong(at, 8);
    putLong(at, 0), putLong(at, 4);
    putLong(at, 20);
    for (int t = 0; t < 5; ++t) put(at, {1, 1, 0, 2});
    putLong(at, 31);
    put(at, {0x80, 0, 0, 0});
    put(at, {0x84, 1, 0x82, 1, 0x83, 1, 10, 12, 0x86, 2, 0, 0, 0x80, 0, 14, 0x81, 16, 18, 20, 0x85, 50, 22, 0x87,
             24, 26, 28, 0x80});

    Sim68k::A(0).value = static_cast<int32_t>(kModule);
    Sim68k::A(1).value = static_cast<int32_t>(kSamples);
    call(sound_entry::kSoundInit);
    Sim68k::D(0).value = 0;
    call(sound_entry::kSoundStartSong);

    // The game's side: a module loaded, no request, no fade, a non-level module (so the effect
    // sequencers' volume resets stop at their guard), both sequences idle.
    Sim68k::A(5).value = static_cast<int32_t>(kVariables);
    Sim68k::writeLong(kVariables + kMusicModulePtr, kVariables + kMusicModuleBuffer);
    Sim68k::writeByte(kVariables + kNonLevelMusicLoaded, 0xFF);
    Sim68k::writeWord(kMusicRequestDelay, 1);
    Sim68k::writeWord(kMusicTrackRequest, 0xFFFF);
    Sim68k::writeWord(kIdleSoundSequence, 0xFFFF);
    Sim68k::writeLong(kVariables + kSfxSequencePtrs, kIdleSoundSequence);
    Sim68k::writeLong(kVariables + kSfxSequencePtrs + 4, kIdleSoundSequence);
}

void audioTickFourChannels(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        Sim68k::A(3).value = static_cast<int32_t>(kCustom);
        Sim68k::A(5).value = static_cast<int32_t>(kVariables);
        call(sound_entry::kAudioTick);
        benchmark::DoNotOptimize(Sim68k::D(0).value);
    }
    if (Sim68k::readByte(kVariables + kSoundDriverStatus) != 0x0F) state.SkipWithError("a channel stopped playing");
    static uint64_t instructions = 0;
    instructions = 0;
    Sim68k::hookProbe = [] { ++instructions; };
    call(sound_entry::kAudioTick);
    Sim68k::hookProbe = nullptr;
    state.counters["instructions"] = static_cast<double>(instructions);
}
BENCHMARK(audioTickFourChannels)->Name("audioTick/fourChannels")->Unit(benchmark::kMicrosecond);

}  // namespace
