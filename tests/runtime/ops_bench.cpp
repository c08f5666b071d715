// Throughput of the operation library on the kind of code translated routines run: operand
// builds, moves, arithmetic, compares, shifts, logic and conditional branches on the flags they
// leave. Each benchmark counts emulated instructions (a taken or untaken branch is one), so the
// items/s figure is emulated instructions per second on one core, without the step prologue.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "runtime/ops.h"
#include "runtime/routine.h"

namespace {

using namespace Sim68k;

constexpr uint32_t kWalkWords = 0x20000;    // 256 words the loop walks
constexpr uint32_t kWalkLongs = 0x20400;    // 256 longs read through an index
constexpr uint32_t kWalkScratch = 0x21000;  // where results are stored
constexpr uint32_t kElements = 256;

void fillTables() {
    resetMachineState();
    for (uint32_t i = 0; i < kElements; ++i) {
        writeWord(kWalkWords + 2 * i, static_cast<uint16_t>(i * 0x9E37u));
        writeLong(kWalkLongs + 4 * i, i * 0x9E3779B9u);
    }
}

// One element of the walk: 17 instructions, up to three of them through built memory operands and
// three of them conditional branches.
constexpr int64_t kInstructionsPerElement = 17;

void MixedWalk(benchmark::State& state) {
    fillTables();
    for (auto _ : state) {
        moveaLImm(kWalkWords, A(0));
        moveaLImm(kWalkLongs, A(1));
        moveaLImm(kWalkScratch, A(2));
        moveq(0, D(2));
        moveW(kElements - 1, D(7));
        do {
            moveWEa(eaPostIncW(A(0)), D(1));                   // MOVE.W (A0)+,D1
            addWEa(D(1), D(2));                                // ADD.W D1,D2
            cmpWImm(0x8000, D(1));                             // CMPI.W #$8000,D1
            if (testCondition(kCS)) {                          // BCS
                addqW(1, D(3));                                // ADDQ.W #1,D3
            } else {
                subqW(1, D(3));                                // SUBQ.W #1,D3
            }
            lslW(2, D(1));                                     // LSL.W #2,D1
            andWImm(0x03FC, D(1));                             // ANDI.W #$3FC,D1
            moveLEa(eaIndexWord(A(1), 0, static_cast<uint32_t>(D(1).value)), D(4));
            addLEa(D(4), D(5));                                // ADD.L D4,D5
            rorL(3, D(5));                                     // ROR.L #3,D5
            eorLEa(D(4), D(5));                                // EOR.L D4,D5
            tstW(D(1));                                        // TST.W D1
            if (testCondition(kNE)) {                          // BNE
                moveWEa(D(2), eaDisp16(A(2), 8));              // MOVE.W D2,8(A2)
            } else {
                negW(D(6));                                    // NEG.W D6
            }
            addqL(2, A(2));                                    // ADDQ.L #2,A2
            subqW(1, D(7));                                    // SUBQ.W #1,D7
        } while (testCondition(kCC));                          // BCC
        benchmark::ClobberMemory();
    }
    // The five set-up instructions are left out of the count.
    state.SetItemsProcessed(state.iterations() * kElements * kInstructionsPerElement);
    benchmark::DoNotOptimize(D(5).value);
}
BENCHMARK(MixedWalk);

// Register-only arithmetic with a branch after every compare: the flag work dominates.
constexpr int64_t kInstructionsPerRound = 12;

void RegisterArithmetic(benchmark::State& state) {
    fillTables();
    D(0).value = 0x12345678;
    D(1).value = 0x00000777;
    for (auto _ : state) {
        for (int round = 0; round < 64; ++round) {
            addL(0x9E3779B9u, D(0));        // ADDI.L
            addxL(D(0), D(1));              // ADDX.L D0,D1
            subWEa(D(1), D(2));             // SUB.W D1,D2
            cmpLEa(D(1), D(0));             // CMP.L D1,D0
            if (testCondition(kGT)) {       // BGT
                aslW(1, D(2));              // ASL.W #1,D2
            } else {
                asrW(1, D(2));              // ASR.W #1,D2
            }
            roxlL(1, D(3));                 // ROXL.L #1,D3
            muluW(0x1234, D(4));            // MULU.W #$1234,D4
            orWEa(D(2), D(4));              // OR.W D2,D4
            btstL(5, D(4));                 // BTST #5,D4
            if (testCondition(kEQ)) {       // BEQ
                bsetL(5, D(6));             // BSET #5,D6
            } else {
                bclrL(5, D(6));             // BCLR #5,D6
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * kInstructionsPerRound);
    benchmark::DoNotOptimize(D(6).value);
}
BENCHMARK(RegisterArithmetic);

}  // namespace

BENCHMARK_MAIN();
