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
//   VX_WAIT_LOOP(t)  the back-branch of a pure wait loop: VX_JUMP(t), after the game thread
//                 has slept until the attention word is raised (see idleInWaitLoop). Only for
//                 a loop whose steps store nothing and write only the flags or registers they
//                 reload each pass; the game tests find such loops in the step lists and hold
//                 the marks to that.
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

// The thread that runs the game; every translated instruction polls its stop flag (through the
// attention word: setting the thread, and stopping it, raise it).
extern AttentionAtomic<Thread*> currentGameThread;
// Set while the game thread object is being stopped, until its body has returned.
extern std::atomic<bool> gameThreadStopping;

// Where a routine continues, as the switch in its body sees it: the 68000 address of a step, the
// start of its text while labels are collected, or kLeave when it must return at once. A jump
// target outside the address space becomes kNoStep, which no step has.
inline constexpr int32_t kLeave = -1;
inline constexpr int32_t kCollectFromStart = -2;
inline constexpr int32_t kNoStep = -3;

// The step the routine starts at, or kLeave when `entry` is no instruction of the routine
// (logged; a resume is abandoned).
int32_t routineHead(uint32_t entry);

// Label collection: remembers that the instruction at pc is a step (its label, counted in text
// order, is what the tables report).
void recordLabel(uint32_t pc, uint16_t label);

// The prologue's full path: label collection, the stop test, the run state and the full hook.
bool stepPrologueFull(uint32_t pc, uint16_t label);

// Runs before each step's operation; false means skip the operation. With the attention word
// clear (nothing pending) it only stores the program counter.
VX_ALWAYS_INLINE bool stepPrologue(uint32_t pc, uint16_t label) {
    if (attentionRaised()) [[unlikely]] return stepPrologueFull(pc, label);
    programCounter = pc;
    return true;
}

// The case a jump to `target` looks for: the address itself inside the address space.
VX_ALWAYS_INLINE int32_t jumpCase(int32_t target) {
    return static_cast<uint32_t>(target) < kMemorySize ? target : kNoStep;
}

// A jump whose target is no step of the running routine: it leaves through jumpTo when the
// target belongs to another routine; a target inside this routine that is no instruction is a
// fault of the translated code (logged). Either way the routine then returns.
void leaveRoutine(int32_t target);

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

// A step's case is its own 68000 address, so a jump to a constant address of the same routine
// is resolved by the compiler straight to its step; computed targets, entries and resumes go
// through the same switch. The recorded label counts the steps in text order.
#define VX_BEGIN(entryArg)                                     \
    static constexpr int vxBase_ = __COUNTER__;                \
    int32_t vxLabel_ = ::Sim68k::routineHead(entryArg);        \
    int32_t vxTarget_ = 0;                                     \
    bool vxJumping_ = false;                                   \
    if (vxLabel_ == ::Sim68k::kLeave) return;                  \
    if (false) goto vxDispatch_;                               \
    vxDispatch_:                                               \
    switch (vxLabel_) {                                        \
        case ::Sim68k::kCollectFromStart:

#define VX_STEP(pc) VX_STEP_AT_(pc, __COUNTER__)
#define VX_STEP_AT_(pc, n)                                                                    \
    [[fallthrough]];                                                                          \
    case (pc):                                                                                \
        if (::Sim68k::stepPrologue((pc), static_cast<uint16_t>((n) - vxBase_)))

#define VX_END                                                 \
        break;                                                 \
    default:                                                   \
        if (vxJumping_) ::Sim68k::leaveRoutine(vxTarget_);     \
        break;                                                 \
    }                                                          \
    return

#define VX_JUMP(target)                                                  \
    do {                                                                 \
        vxTarget_ = static_cast<int32_t>(target);                        \
        vxJumping_ = true;                                               \
        vxLabel_ = ::Sim68k::jumpCase(vxTarget_);                        \
        goto vxDispatch_;                                                \
    } while (0)

#define VX_WAIT_LOOP(target)              \
    do {                                  \
        ::Sim68k::idleInWaitLoop();       \
        VX_JUMP(target);                  \
    } while (0)

#define VX_CALL(target) ::Sim68k::callSubroutine(static_cast<int32_t>(target))

#define VX_RETURN return

#define VX_STUB(entryOfNext)                                              \
    if (!::Sim68k::labelCollection.load(std::memory_order_relaxed)) {     \
        ::Sim68k::jumpTo(static_cast<int32_t>(entryOfNext));              \
        return;                                                           \
    }
