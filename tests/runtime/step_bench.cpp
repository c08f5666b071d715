// What translation costs: one loop of 19 typical instructions run as a translated routine
// entered through the dispatch table, and the same operations as bare calls, side by side. The
// counters give nanoseconds per emulated instruction both ways and their ratio (read them from a
// release build), and the size of the dispatch and label tables.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>

#include "runtime/dispatch.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace {

using namespace Sim68k;

constexpr uint32_t kWords = 0x20000;    // the words the loop walks through (A0)+
constexpr uint32_t kLongs = 0x20800;    // the longs it reads through d16(A1)
constexpr uint32_t kScratch = 0x21800;  // where it stores through (A2)+
constexpr uint32_t kRounds = 256;

// The loop at 0x80000: set-up, then 19 instructions per round; the BCS skips one of them when the
// word read is below 0x4000.
void loopRoutine(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { moveaLImm(kWords, A(0)); }                     // MOVEA.L #kWords,A0
    VX_STEP(0x80006) { moveaLImm(kLongs, A(1)); }                     // MOVEA.L #kLongs,A1
    VX_STEP(0x8000C) { moveaLImm(kScratch, A(2)); }                   // MOVEA.L #kScratch,A2
    VX_STEP(0x80012) { moveW(kRounds - 1, D(7)); }                    // MOVE.W #255,D7
    VX_STEP(0x80016) { moveWEa(eaPostIncW(A(0)), D(1)); }             // MOVE.W (A0)+,D1
    VX_STEP(0x80018) { moveLEa(eaDisp16(A(1), 4), D(3)); }            // MOVE.L 4(A1),D3
    VX_STEP(0x8001C) { addWEa(D(1), D(2)); }                          // ADD.W D1,D2
    VX_STEP(0x8001E) { subLEa(D(3), D(4)); }                          // SUB.L D3,D4
    VX_STEP(0x80020) { cmpWImm(0x4000, D(1)); }                       // CMPI.W #$4000,D1
    VX_STEP(0x80024) { if (branchTaken(kCS)) VX_JUMP(0x80028); }      // BCS.S 0x80028
    VX_STEP(0x80026) { addqW(1, D(5)); }                              // ADDQ.W #1,D5
    VX_STEP(0x80028) { andWImm(0x0FF0, D(1)); }                       // ANDI.W #$0FF0,D1
    VX_STEP(0x8002C) { eorLEa(D(1), D(4)); }                          // EOR.L D1,D4
    VX_STEP(0x8002E) { lslL(2, D(3)); }                               // LSL.L #2,D3
    VX_STEP(0x80030) { lsrW(1, D(2)); }                               // LSR.W #1,D2
    VX_STEP(0x80032) { orWEa(D(2), D(6)); }                           // OR.W D2,D6
    VX_STEP(0x80034) { moveWEa(D(6), eaPostIncW(A(2))); }             // MOVE.W D6,(A2)+
    VX_STEP(0x80036) { addqL(4, A(1)); }                              // ADDQ.L #4,A1
    VX_STEP(0x80038) { moveLEa(D(4), D(0)); }                         // MOVE.L D4,D0
    VX_STEP(0x8003A) { asrW(3, D(0)); }                               // ASR.W #3,D0
    VX_STEP(0x8003C) { subqL(1, D(6)); }                              // SUBQ.L #1,D6
    VX_STEP(0x8003E) { tstW(D(0)); }                                  // TST.W D0
    VX_STEP(0x80040) { if (dbcc(kF, D(7))) VX_JUMP(0x80016); }        // DBF D7,0x80016
    VX_STEP(0x80044) { VX_RETURN; }                                   // RTS
    VX_END;
}

const RoutineEntry kLoopRoutines[] = {{0x80000, "loopRoutine", &loopRoutine}};

// The same instructions as bare operation calls, with host control flow. Returns how many
// emulated instructions it performed.
uint64_t bareLoop() {
    uint64_t n = 5;  // the set-up and the RTS
    moveaLImm(kWords, A(0));
    moveaLImm(kLongs, A(1));
    moveaLImm(kScratch, A(2));
    moveW(kRounds - 1, D(7));
    do {
        moveWEa(eaPostIncW(A(0)), D(1));
        moveLEa(eaDisp16(A(1), 4), D(3));
        addWEa(D(1), D(2));
        subLEa(D(3), D(4));
        cmpWImm(0x4000, D(1));
        if (!testCondition(kCS)) {
            addqW(1, D(5));
            ++n;
        }
        andWImm(0x0FF0, D(1));
        eorLEa(D(1), D(4));
        lslL(2, D(3));
        lsrW(1, D(2));
        orWEa(D(2), D(6));
        moveWEa(D(6), eaPostIncW(A(2)));
        addqL(4, A(1));
        moveLEa(D(4), D(0));
        asrW(3, D(0));
        subqL(1, D(6));
        tstW(D(0));
        n += 18;
    } while (dbcc(kF, D(7)));
    return n;
}

void setUpLoop() {
    resetMachineState();
    installRoutineTable(kLoopRoutines, 1, nullptr, 0);
    buildDispatchTable();
    collectLabels();
    for (uint32_t i = 0; i < kRounds; ++i) {
        writeWord(kWords + 2 * i, static_cast<uint16_t>(i * 0x9E37u));
        writeLong(kLongs + 4 * i, i * 0x9E3779B9u);
    }
    registerFile[15].value = 0x70000;
    programCounter = 0;
    runState = Running;
    instructionHook();  // takes the attention the set-up raised
}

// This thread's processor time: a loaded machine's other work does not count.
int64_t threadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

void TranslatedVersusBareLoop(benchmark::State& state) {
    setUpLoop();
    const uint64_t instructions = bareLoop();
    int64_t translated = 0, bare = 0;
    for (auto _ : state) {
        const int64_t t0 = threadNanoseconds();
        callSubroutine(0x80000);
        const int64_t t1 = threadNanoseconds();
        benchmark::DoNotOptimize(bareLoop());
        const int64_t t2 = threadNanoseconds();
        translated += t1 - t0;
        bare += t2 - t1;
        benchmark::ClobberMemory();
    }
    const double count = static_cast<double>(state.iterations()) * static_cast<double>(instructions);
    const double translatedNs = static_cast<double>(translated) / count;
    const double bareNs = static_cast<double>(bare) / count;
    state.counters["translated_ns_per_insn"] = translatedNs;
    state.counters["bare_ns_per_insn"] = bareNs;
    state.counters["ratio"] = translatedNs / bareNs;
    state.counters["table_kB"] = static_cast<double>(routineTableBytes()) / 1024.0;
    benchmark::DoNotOptimize(D(0).value);
}
BENCHMARK(TranslatedVersusBareLoop);

}  // namespace
