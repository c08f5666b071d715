// The per-instruction hook: the one place where the host reaches into the running game.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/attention.h"

namespace Sim68k {

// Custom-chip registers the hook reads and rebuilds (words, but COP1LC is a long).
inline constexpr uint32_t kDmaconr = 0xDFF002;
inline constexpr uint32_t kVposr = 0xDFF004;
inline constexpr uint32_t kIntenar = 0xDFF01C;
inline constexpr uint32_t kIntreqr = 0xDFF01E;
inline constexpr uint32_t kBltsize = 0xDFF058;
inline constexpr uint32_t kBltsizh = 0xDFF05E;
inline constexpr uint32_t kCop1lc = 0xDFF080;
inline constexpr uint32_t kIntena = 0xDFF09A;  // DMACON is kDmacon in machine.h
// Interrupt vectors: longs holding the address of the game's level-3 (vertical blank) and
// level-2 routines, 0 for none.
inline constexpr uint32_t kLevel3Vector = 0x6C;
inline constexpr uint32_t kLevel2Vector = 0x68;
inline constexpr uint16_t kVblankBit = 0x0020;

// Memory starts filled with 0xFF, so a vector the game has not installed yet holds 0xFFFFFFFF:
// no routine's address. Whoever delivers an interrupt passes such a vector over instead of
// calling into nothing.
bool leadsToRoutine(uint32_t vector);

// The level-3 routine found in the vector at the last vertical blank the hook delivered, 0 for
// none: what other threads read instead of the vector in the running game's memory.
extern std::atomic<uint32_t> lastVblankRoutine;

// The hook's full path: everything the hook does, in its fixed order. Entered only when the
// attention word is raised.
void instructionHookFull();

// Called by every translated instruction after it has stored programCounter and before its
// operation. With nothing pending it is one relaxed load: the read-back registers are rebuilt
// when a store touches the custom chips, not on every instruction.
VX_ALWAYS_INLINE void instructionHook() {
    if (attentionRaised()) [[unlikely]] instructionHookFull();
}

// Tests: take the full path on every instruction, as if something were always pending, and count
// how often the full path ran.
void setFullHookOnEveryStep(bool on);
uint64_t fullHookCount();

// Rebuilds the custom-chip read-back registers (DMACONR, INTENAR, VPOSR, blitter busy).
void updateCustomReadbacks();

// The host parts the hook calls, installed by whoever owns them; a null entry is skipped. They
// live outside the runtime (custom chips, audio, input, peer play), so the runtime only knows
// them through these slots.
struct HookClients {
    // True while a peer call-in runs game code; asked only in client mode or during a call-in.
    bool (*runPeerCallIns)() = nullptr;
    void (*updateAudioChannels)() = nullptr;   // flush changed sound-channel registers
    void (*runBlit)() = nullptr;               // perform a blit a size-register store started
    void (*captureCopperList)(uint32_t copperList) = nullptr;  // once per delivered vertical blank
    void (*injectKeyChar)() = nullptr;         // before the level-2 routine
    void (*reapVoices)() = nullptr;            // after each delivered vertical blank
};
extern HookClients hookClients;

// An observer run at the start of every hook, before anything else; null in the program. Tests
// use it to count instructions against a budget and to deliver fake vertical blanks.
using HookProbe = void (*)();
class HookProbeSlot {
public:
    HookProbeSlot& operator=(HookProbe probe) {
        probe_ = probe;
        if (probe != nullptr) raiseAttention(kAttnProbe);
        return *this;
    }
    operator HookProbe() const { return probe_; }

private:
    HookProbe probe_ = nullptr;
};
extern HookProbeSlot hookProbe;

// How the game thread gives up the processor after each delivered vertical blank: the program
// sleeps 10 ms, so the game runs at most one frame per host tick. Tests that fake vertical blanks
// set it to null (no pause at all) or to a recorder.
using VblankSleep = void (*)();
extern VblankSleep vblankSleep;
void sleepAfterVblank();

}  // namespace Sim68k
