// The per-instruction hook: the one place where the host reaches into the running game.
#pragma once

#include <cstdint>

namespace Sim68k {

// Called by every translated instruction after it has stored programCounter and before its
// operation.
void instructionHook();

// Rebuilds the custom-chip read-back registers (DMACONR, INTENAR, VPOSR, blitter busy).
void updateCustomReadbacks();

// The host parts the hook calls, installed by whoever owns them; a null entry is skipped. They
// live outside the runtime (custom chips, audio, input, peer play), so the runtime only knows
// them through these slots.
struct HookClients {
    bool (*runPeerCallIns)() = nullptr;        // true while a peer call-in runs game code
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
extern HookProbe hookProbe;

}  // namespace Sim68k
