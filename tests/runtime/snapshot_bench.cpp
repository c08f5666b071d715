// Cost of a snapshot save and of a load of a whole machine, each on its own. The machine looks
// like the game's: the game image and its work areas (code, packed and unpacked graphics) from
// 0x80000 to 0x200000 and the sprite banks at the top of memory, the rest as boot leaves it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/routine.h"
#include "runtime/snapshot.h"

namespace {

using namespace Sim68k;

void benchMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { VX_RETURN; }
    VX_END;
}

const RoutineEntry kSnapshotBenchRoutines[] = {{0x80000, "benchMain", &benchMain}};

std::vector<uint8_t> cloudFile;

bool readCloud(const std::string&, std::vector<uint8_t>& data) {
    data = cloudFile;
    return !data.empty();
}
bool writeCloud(const std::string&, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    cloudFile.assign(p, p + size);
    return true;
}

// Data with the mix of literals and repeats of real code and graphics: about a fifth of the
// bytes new, the rest copies of recent ones.
void fillLikeGameData(uint32_t from, uint32_t to, std::mt19937& random) {
    for (uint32_t a = from; a < to;) {
        if (random() % 100 < 15) {
            emulatedMemory[a++] = static_cast<uint8_t>(random());
            continue;
        }
        const auto distance = static_cast<uint32_t>(1 + random() % 256);
        const auto length = static_cast<uint32_t>(3 + random() % 12);
        for (uint32_t k = 0; k < length && a < to; ++k, ++a) {
            emulatedMemory[a] = a >= from + distance ? emulatedMemory[a - distance] : 0;
        }
    }
}

void setUpMachine() {
    // The dispatch benchmarks of this program install a table of their own with a label at
    // 0x80000 too; either serves as the chain of a save made there.
    if (labelTable[kGameMainEntry >> 1] == kNoLabel) {
        installRoutineTable(kSnapshotBenchRoutines, 1, nullptr, 0);
        buildDispatchTable();
        collectLabels();
    }
    std::memset(emulatedMemory, 0, 0x80000);
    std::memset(emulatedMemory + 0x80000, 0xFF, kMemorySize - 0x80000);
    std::memset(emulatedMemory + 0xDFF000, 0, 0x1000);
    std::mt19937 random(1);
    fillLikeGameData(0x80000, 0x200000, random);
    fillLikeGameData(0xFC0000, kMemorySize, random);
    registerFile[15].value = 0x70000;  // what the dispatch benchmarks expect
    statusRegister = 0;
    programCounter = kGameMainEntry;
    dispatchStack.clear();
    snapshotStorage.readCloudFile = &readCloud;
    snapshotStorage.writeCloudFile = &writeCloud;
}

void SnapshotSave(benchmark::State& state) {
    setUpMachine();
    for (auto _ : state) {
        requestSnapshotSave("bench.bin", true);
        saveSnapshot();
    }
    if (lastSnapshotResult() != SnapshotResult::Succeeded) state.SkipWithError("save failed");
    state.counters["compressed_bytes"] = static_cast<double>(cloudFile.size());
}
BENCHMARK(SnapshotSave)->Unit(benchmark::kMillisecond);

void SnapshotLoad(benchmark::State& state) {
    setUpMachine();
    requestSnapshotSave("bench.bin", true);
    saveSnapshot();
    for (auto _ : state) {
        requestSnapshotLoad("bench.bin", true);
        benchmark::DoNotOptimize(loadSnapshot());
    }
    if (lastSnapshotResult() != SnapshotResult::Succeeded) state.SkipWithError("load failed");
    runState = Running;
}
BENCHMARK(SnapshotLoad)->Unit(benchmark::kMillisecond);

}  // namespace
