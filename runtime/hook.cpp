#include "runtime/hook.h"

#include <chrono>
#include <thread>

#include "runtime/machine.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"

namespace Sim68k {

HookClients hookClients;
HookProbe hookProbe = nullptr;
VblankSleep vblankSleep = &sleepAfterVblank;

namespace {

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
    if (const uint32_t level3 = readLong(kLevel3Vector); level3 != 0) {
        writeWord(kIntreqr, kVblankBit);
        callInterruptRoutine(level3);
        if (const uint32_t copperList = readLong(kCop1lc); copperList != 0) {
            if (auto capture = hookClients.captureCopperList) capture(copperList);
        }
    }
    if (const uint32_t level2 = readLong(kLevel2Vector); level2 != 0) {
        if (auto inject = hookClients.injectKeyChar) inject();
        callInterruptRoutine(level2);
    }
    if (auto reap = hookClients.reapVoices) reap();
    if (VblankSleep rest = vblankSleep) rest();
}

}  // namespace

void sleepAfterVblank() { sleepMilliseconds(10); }

void instructionHook() {
    if (HookProbe probe = hookProbe) probe();

    if (auto callIns = hookClients.runPeerCallIns; callIns != nullptr && callIns()) return;

    while (gamePaused.load(std::memory_order_relaxed)) {
        const Thread* thread = currentGameThread.load(std::memory_order_relaxed);
        if (thread != nullptr && thread->stopRequested()) {
            // The next instruction would stop anyway; stopping now spares the game a vertical
            // blank, and its 10 ms rest, on its way out.
            runState = Stopping;
            break;
        }
        sleepMilliseconds(10);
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

    if (readWord(kBltsize) != 0 || readWord(kBltsizh) != 0) {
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

void updateCustomReadbacks() {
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
        writeWord(kIntena, 0);
        writeWord(kIntenar, merged);
    }
    writeWord(kVposr, 0x1700);
    const bool blitterBusy = readWord(kBltsize) != 0 || readWord(kBltsizh) != 0;
    dmaconr = blitterBusy ? static_cast<uint16_t>(dmaconr | 0x4000)
                          : static_cast<uint16_t>(dmaconr & 0xBFFF);
    writeWord(kDmaconr, dmaconr);
}

}  // namespace Sim68k
