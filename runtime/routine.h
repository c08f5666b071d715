// The shape of a translated routine.
//
// A routine is a host function `void name(uint32_t entry)` whose body is one step per 68000
// instruction, in address order, each labelled with the address of its instruction:
//
//     void clearTwoLongs(uint32_t entry) {
//         VX_BEGIN(entry);
//         VX_STEP(0x81000) { clrL(eaIndirect(A(0))); }
//         VX_STEP(0x81002) { clrL(eaDisp16(A(0), 4)); }
//         VX_STEP(0x81006) { tstW(D(0)); }
//         VX_STEP(0x81008) { if (branchTaken(kEQ)) VX_JUMP(0x81000); }
//         VX_STEP(0x8100A) { VX_CALL(0x82000); }
//         VX_STEP(0x8100E) { VX_RETURN; }
//         VX_END;
//     }
//
// The routine can be entered at any of its step addresses. A step's body runs only when the
// prologue allows it: in label collection the step records its label and performs nothing; a
// stopping machine skips every body and the routine runs off its end. Steps fall through into the
// next one, as 68000 instructions do. State never lives in host locals across steps: only in
// emulated registers, memory and stack, which snapshots save.
//
// Transfers inside a step:
//   VX_JUMP(t)    BRA/JMP/taken Bcc or DBcc: stays in the routine when t belongs to it, else
//                 leaves through jumpTo and returns.
//   VX_CALL(t)    JSR/BSR to a constant or computed target; the step ends after it.
//   VX_RETURN     RTS/RTE.
//   VX_STUB(x)    gameMain only: falls through into the routine entered at x.
#pragma once

#include <cstdint>

#include "platform/thread.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"

namespace Sim68k {

// The thread that runs the game; every translated instruction polls its stop flag.
extern std::atomic<Thread*> currentGameThread;

// Where a routine continues: a label (1 up), 0 for its first step while labels are collected, or
// kLeave when it must return at once.
inline constexpr int kLeave = -1;

// The label the routine starts at, or kLeave when `entry` is no instruction of the routine
// (logged; a resume is abandoned).
int routineHead(uint32_t entry);

// Label collection: remembers that the instruction at pc continues at `label`.
void recordLabel(uint32_t pc, uint16_t label);

// Runs before each step's operation; false means skip the operation.
inline bool stepPrologue(uint32_t pc, uint16_t label) {
    if (labelCollection.load(std::memory_order_relaxed)) {
        recordLabel(pc, label);
        return false;
    }
    if (Thread* t = currentGameThread.load(std::memory_order_relaxed); t && t->stopRequested()) {
        runState = Stopping;
    }
    if (runState == Stopping) return false;
    programCounter = pc;
    instructionHook();
    return true;
}

// The label to continue at for a jump to `target`, or kLeave when the routine must return (the
// target lies in another routine, which jumpTo has already run, or is no instruction at all).
int jumpTarget(int32_t target);

// Bcc: taken without testing while a saved chain is being resumed.
inline bool branchTaken(int cc) { return runState == Resuming || testCondition(cc); }

// DBcc Dn: true when the branch is taken. Resuming takes it without touching the counter.
inline bool dbcc(int cc, Register& counter) {
    if (runState == Resuming) return true;
    if (testCondition(cc)) return false;
    const uint16_t low = static_cast<uint16_t>(counter.getWord() - 1);
    counter.setWord(low);
    return low != 0xFFFF;
}

// Condition codes, in 68000 order, for branchTaken, dbcc and testCondition.
enum Condition : int {
    kT = 0, kF = 1, kHI = 2, kLS = 3, kCC = 4, kCS = 5, kNE = 6, kEQ = 7,
    kVC = 8, kVS = 9, kPL = 10, kMI = 11, kGE = 12, kLT = 13, kGT = 14, kLE = 15,
};

}  // namespace Sim68k

#define VX_BEGIN(entryArg)                                     \
    static constexpr int vxBase_ = __COUNTER__;                \
    int vxLabel_ = ::Sim68k::routineHead(entryArg);            \
    if (vxLabel_ == ::Sim68k::kLeave) return;                  \
    if (false) goto vxDispatch_;                               \
    vxDispatch_:                                               \
    switch (vxLabel_) {                                        \
        case 0:

#define VX_STEP(pc) VX_STEP_AT_(pc, __COUNTER__)
#define VX_STEP_AT_(pc, n)                                                                    \
    [[fallthrough]];                                                                          \
    case (n) - vxBase_:                                                                       \
        if (::Sim68k::stepPrologue((pc), static_cast<uint16_t>((n) - vxBase_)))

#define VX_END                                                 \
        break;                                                 \
    default:                                                   \
        break;                                                 \
    }                                                          \
    return

#define VX_JUMP(target)                                                  \
    do {                                                                 \
        vxLabel_ = ::Sim68k::jumpTarget(static_cast<int32_t>(target));   \
        if (vxLabel_ == ::Sim68k::kLeave) return;                        \
        goto vxDispatch_;                                                \
    } while (0)

#define VX_CALL(target) ::Sim68k::callSubroutine(static_cast<int32_t>(target))

#define VX_RETURN return

#define VX_STUB(entryOfNext)                                              \
    if (!::Sim68k::labelCollection.load(std::memory_order_relaxed)) {     \
        ::Sim68k::jumpTo(static_cast<int32_t>(entryOfNext));              \
        return;                                                           \
    }
