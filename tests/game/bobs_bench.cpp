// 64 masked 32 x 32 bobs drawn onto the playfield through the translated drawer and the emulated
// blitter, spread over the view and past its edges so that every clip case occurs, a quarter of
// them with a palette-bank fill.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chips/copper.h"
#include "game/bobs/bobs_vars.h"
#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/flags.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"

namespace {

using namespace game::bobs;
namespace bobs_entry = game::bobs::entry;
using Sim68k::A;
using Sim68k::D;

constexpr uint32_t kPlayfield = 0x120000;
constexpr uint32_t kGraphics = 0x150000;
constexpr int kBobs = 64;

using vxtest::gamevars::at;

// Stands in for the dirty-tile marking while it is not built: with bobRestoreFlag clear it only
// reports one piece (Z set).
void onePiece(uint32_t) {
    if (!Sim68k::labelCollection.load()) Sim68k::setConditionCodes(Sim68k::kFlagZ, Sim68k::kFlagZ);
}

void prepare() {
    Sim68k::resetMachineState();
    std::string error;
    if (!game::installGameRoutines(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    if (Sim68k::routineAt(bobs_entry::kMarkBobAreaDirty)->fn == nullptr) {
        Sim68k::replaceRoutine(bobs_entry::kMarkBobAreaDirty, &onePiece);
    }
    Sim68k::collectLabels();
    chips::installChipHooks();
    Sim68k::statusRegister = 0x2000;
    Sim68k::supervisorStackPointer.value = 0x7F000;
    Sim68k::A(5).value = static_cast<int32_t>(kVariables);
    for (uint32_t k = 0; k <= 16; ++k) {
        Sim68k::writeLong(kEdgeMaskTable + 4 * k, (((0xFFFFu << (16 - k)) & 0xFFFFu) << 16) | ((1u << (16 - k)) - 1u));
    }
    const uint32_t bob32[8] = {bobs_entry::kBlitBob32NoWords, bobs_entry::kBlitBob32RightWord, bobs_entry::kBlitBob32NoWords,
                               bobs_entry::kBlitBob32MiddleRight, bobs_entry::kBlitBob32LeftWord, bobs_entry::kBlitBob32NoWords,
                               bobs_entry::kBlitMaskedBob, bobs_entry::kBlitBob32AllWordsAlt};
    for (uint32_t i = 0; i < 8; ++i) Sim68k::writeLong(kBob32VariantTable + 4 * i, bob32[i]);
    Sim68k::writeLong(at(kPlayfieldPlaneStride), 0x2130);
    Sim68k::writeLong(at(kDrawScreen), kPlayfield);
    Sim68k::writeWord(at(kClipTop), 0);
    Sim68k::writeWord(at(kClipBottom), 176);
    Sim68k::writeWord(at(kClipLeft), 0);
    Sim68k::writeWord(at(kClipRight), 336);
    Sim68k::writeByte(at(kBobRestoreFlag), 0);
    Sim68k::writeByte(at(kBobFillColour), 9);
    for (uint32_t i = 0; i < 4 * 512; ++i) {
        Sim68k::writeByte(kGraphics + i, static_cast<uint8_t>((i * 37) ^ (i >> 3)));
    }
}

// Returns how many were drawn (D0 = 0).
int drawAll() {
    int drawn = 0;
    for (int i = 0; i < kBobs; ++i) {
        if (i % 4 == 0) Sim68k::writeWord(at(kBobFillRequest), 0xFF00);
        Sim68k::runState = Sim68k::Running;
        Sim68k::programCounter = 0;
        D(0).setWord(static_cast<uint16_t>(i & 3));
        D(6).setWord(static_cast<uint16_t>(-24 + (i * 53) % 380));
        D(7).setWord(static_cast<uint16_t>(-20 + (i * 29) % 210));
        A(2).value = static_cast<int32_t>(kGraphics);
        Sim68k::callSubroutine(static_cast<int32_t>(bobs_entry::kDrawBob32x32));
        if (D(0).getLong() == 0) ++drawn;
    }
    return drawn;
}

void drawBobs(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawAll());
        benchmark::DoNotOptimize(Sim68k::emulatedMemory[kPlayfield]);
    }
    // One more pass counting the emulated instructions it takes.
    static uint64_t instructions = 0;
    instructions = 0;
    Sim68k::hookProbe = [] { ++instructions; };
    state.counters["drawn"] = drawAll();
    Sim68k::hookProbe = nullptr;
    state.counters["instructions"] = static_cast<double>(instructions);
}
BENCHMARK(drawBobs)->Name("drawBob32x32/64clippedMasked")->Unit(benchmark::kMicrosecond);

}  // namespace
