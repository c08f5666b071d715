#include "runtime/hook.h"

#include <chrono>
#include <thread>

#include "runtime/machine.h"
#include "runtime/port_mailbox.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"

namespace Sim68k {

HookClients hookClients;
HookProbeSlot hookProbe;
VblankSleep vblankSleep = &sleepAfterVblank;
std::atomic<bool> gameThreadStopping{false};
std::atomic<uint32_t> lastVblankRoutine{0};

namespace {

// States rather than events: their bits stay raised while the full path runs (the game code it
// starts must see them too) and are judged again at its end.
constexpr uint32_t kStateBits =
    kAttnCallIns | kAttnRunState | kAttnLabels | kAttnProbe | kAttnFullHook | kAttnStop;

bool fullHookEveryStep = false;
uint64_t fullHooks = 0;
// A store reached the custom chips and the read-backs have not been rebuilt since (the rebuild
// waits while an interrupt routine runs). Game thread only.
bool readbacksStale = true;

// The hook's own stores to the custom chips: they must not call its attention again.
void storeRegister(uint32_t a, uint16_t v) {
    emulatedMemory[a] = static_cast<uint8_t>(v >> 8);
    emulatedMemory[a + 1] = static_cast<uint8_t>(v);
}

bool blitPending() { return readWord(kBltsize) != 0 || readWord(kBltsizh) != 0; }

// What needs the full path again at the next instruction.
uint32_t stillPending() {
    uint32_t bits = 0;
    if (static_cast<HookProbe>(hookProbe) != nullptr) bits |= kAttnProbe;
    if (fullHookEveryStep) bits |= kAttnFullHook;
    if (clientMode.load(std::memory_order_relaxed) || inCallIn.load(std::memory_order_relaxed)) {
        bits |= kAttnCallIns;
    }
    if (runState != Running) bits |= kAttnRunState;
    if (labelCollection.load(std::memory_order_relaxed)) bits |= kAttnLabels;
    const Thread* thread = currentGameThread.load(std::memory_order_relaxed);
    if (gameThreadStopping.load(std::memory_order_relaxed) ||
        (thread != nullptr && thread->stopRequested())) {
        bits |= kAttnStop;
    }
    if (gamePaused.load(std::memory_order_relaxed)) bits |= kAttnPause;
    if (snapshotRequestPending()) bits |= kAttnSnapshot;
    if (audioDirty.load(std::memory_order_relaxed)) bits |= kAttnAudio;
    if (readbacksStale || blitPending()) bits |= kAttnCustom;
    // A vertical blank waiting while the game has it disabled needs nothing until a store to
    // the custom chips enables it.
    if (vblankPending.load(std::memory_order_relaxed) && (readWord(kIntenar) & kVblankBit) != 0) {
        bits |= kAttnVblank;
    }
    // Held back while an interrupt routine ran: stored by the first hook after it.
    if (dataRegisterPostPending()) bits |= kAttnPorts;
    return bits;
}

void instructionHookBody(uint32_t seen, bool probed);

void sleepMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Calls a game interrupt routine as a subroutine of the instruction about to run. Its RTE is a
// plain return, so the hook itself puts the interrupted instruction's address and condition
// codes back; every other register keeps what the routine left.
void callInterruptRoutine(uint32_t vector) {
    const uint32_t pc = programCounter;
    const uint32_t sr = statusRegister & 0xFFFF;
    callSubroutine(static_cast<int32_t>(vector));
    programCounter = pc;
    statusRegister = (statusRegister & ~uint32_t{0xFFFF}) | sr;
}

void deliverVerticalBlank() {
    vblankPending.store(false, std::memory_order_relaxed);
    const uint32_t level3 = readLong(kLevel3Vector);
    lastVblankRoutine.store(level3, std::memory_order_relaxed);
    if (level3 != 0) {
        storeRegister(kIntreqr, kVblankBit);
        if (leadsToRoutine(level3)) callInterruptRoutine(level3);
        if (const uint32_t copperList = readLong(kCop1lc); copperList != 0) {
            if (auto capture = hookClients.captureCopperList) capture(copperList);
        }
    }
    if (const uint32_t level2 = readLong(kLevel2Vector); level2 != 0) {
        if (auto inject = hookClients.injectKeyChar) inject();
        if (leadsToRoutine(level2)) callInterruptRoutine(level2);
    }
    if (auto reap = hookClients.reapVoices) reap();
    if (VblankSleep rest = vblankSleep) rest();
}

}  // namespace

bool leadsToRoutine(uint32_t vector) { return vector < kMemorySize && routineIndexAt(vector) != kNoRoutine; }

void sleepAfterVblank() { sleepMilliseconds(10); }

void setFullHookOnEveryStep(bool on) {
    fullHookEveryStep = on;
    if (on) raiseAttention(kAttnFullHook);
}

uint64_t fullHookCount() { return fullHooks; }

void instructionHookFull() {
    ++fullHooks;
    // Events are taken now, before their flags are read: one raised from here on is seen by the
    // next instruction. Acquire pairs with the raiser's release.
    const uint32_t seen = attention.fetch_and(kStateBits, std::memory_order_acq_rel);
    bool probed = false;
    if (seen == kAttnProbe) {
        // Only the observer is pending: everything else was settled when the last hook ended
        // (what was left would have been raised again) and nothing has been raised since. Unless
        // the observer itself raised something, or started a vertical blank or a stop, which
        // raise nothing, the rest of the hook would change nothing and the same bit would be
        // raised again. Tests observe every instruction of whole games this way.
        if (HookProbe probe = hookProbe) {
            probe();
            probed = true;
            if (attention.load(std::memory_order_relaxed) == kAttnProbe &&
                !vblankPending.load(std::memory_order_relaxed) && runState == Running &&
                static_cast<HookProbe>(hookProbe) != nullptr) {
                return;
            }
        }
    }
    if ((seen & kAttnCustom) != 0) readbacksStale = true;
    instructionHookBody(seen, probed);
    attention.fetch_and(~kStateBits, std::memory_order_acq_rel);
    if (const uint32_t bits = stillPending(); bits != 0) raiseAttention(bits);
}

namespace {

void instructionHookBody(uint32_t seen, bool probed) {
    if (HookProbe probe = hookProbe; probe != nullptr && !probed) probe();
    // Every post raises the bit after its value is in place, so a post not taken now is taken
    // by the hook its own raise calls.
    if ((seen & kAttnPorts) != 0) applyPostedPorts();

    // The call-ins have nothing to do unless this machine views an online game or one of them
    // is already running.
    if (clientMode.load(std::memory_order_relaxed) || inCallIn.load(std::memory_order_relaxed)) {
        if (auto callIns = hookClients.runPeerCallIns; callIns != nullptr && callIns()) return;
    }

    while (gamePaused.load(std::memory_order_relaxed)) {
        const Thread* thread = currentGameThread.load(std::memory_order_relaxed);
        if (thread != nullptr && thread->stopRequested()) {
            // The next instruction would stop anyway; stopping now spares the game a vertical
            // blank, and its 10 ms rest, on its way out.
            runState = Stopping;
            break;
        }
        sleepMilliseconds(10);
        applyPostedPorts();
    }

    if (runState == Stopping || runState == Resuming) return;

    switch (pendingSnapshotRequest()) {
        case SnapshotRequestType::Load:
            // Performed by gameMain's head once every routine has unwound.
            runState = Stopping;
            return;
        case SnapshotRequestType::Save:
            // Never inside an interrupt routine: its chain would be saved half-run.
            if (!inInterrupt.load(std::memory_order_relaxed)) saveSnapshot();
            break;
        case SnapshotRequestType::None:
            break;
    }

    if (audioDirty.load(std::memory_order_relaxed)) {
        if (auto update = hookClients.updateAudioChannels) update();
        audioDirty.store(false, std::memory_order_relaxed);
    }

    if (blitPending()) {
        if (auto blit = hookClients.runBlit) blit();
    }

    if (inInterrupt.load(std::memory_order_relaxed)) return;
    inInterrupt.store(true, std::memory_order_relaxed);
    updateCustomReadbacks();
    if ((readWord(kIntenar) & kVblankBit) != 0 && vblankPending.load(std::memory_order_relaxed)) {
        deliverVerticalBlank();
    }
    inInterrupt.store(false, std::memory_order_relaxed);
}

}  // namespace

void updateCustomReadbacks() {
    readbacksStale = false;
    const uint16_t dmacon = readWord(kDmacon);
    uint16_t dmaconr = readWord(kDmaconr);
    // Bit 15 of a write says set or clear. DMACON keeps the game's last write, so it is applied
    // again on every call, which changes nothing after the first.
    if (dmacon != 0) {
        dmaconr = (dmacon & 0x8000) ? static_cast<uint16_t>(dmaconr | dmacon)
                                    : static_cast<uint16_t>(dmaconr & ~dmacon);
    }
    // INTENA is consumed, so each write is applied exactly once.
    if (const uint16_t intena = readWord(kIntena); intena != 0) {
        const uint16_t intenar = readWord(kIntenar);
        const uint16_t merged = (intena & 0x8000) ? static_cast<uint16_t>(intenar | intena)
                                                  : static_cast<uint16_t>(intenar & ~intena);
        storeRegister(kIntena, 0);
        storeRegister(kIntenar, merged);
    }
    storeRegister(kVposr, 0x1700);
    dmaconr = blitPending() ? static_cast<uint16_t>(dmaconr | 0x4000)
                            : static_cast<uint16_t>(dmaconr & 0xBFFF);
    storeRegister(kDmaconr, dmaconr);
}

}  // namespace Sim68k
