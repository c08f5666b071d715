// Cost of the paths every emulated instruction and call takes: the step prologue, and a call and
// return through the dispatch table.
#include <benchmark/benchmark.h>

#include "runtime/routine.h"

namespace {

using namespace Sim68k;

void leaf(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80100) { D(0).value += 1; }
    VX_STEP(0x80102) { VX_RETURN; }
    VX_END;
}

void root(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { VX_RETURN; }
    VX_END;
}

const RoutineEntry kRoutines[] = {{0x80000, "root", &root}, {0x80100, "leaf", &leaf}};

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    installRoutineTable(kRoutines, 2, nullptr, 0);
    buildDispatchTable();
    collectLabels();
    registerFile[15].value = 0x70000;
}

void CallAndReturn(benchmark::State& state) {
    setUp();
    programCounter = 0x80000;
    for (auto _ : state) {
        callSubroutine(0x80100);
        programCounter = 0x80000;
    }
    benchmark::DoNotOptimize(D(0).value);
}
BENCHMARK(CallAndReturn);

void StepPrologue(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stepPrologue(0x80100, 1));
    }
}
BENCHMARK(StepPrologue);

}  // namespace


