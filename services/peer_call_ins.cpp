#include "services/peer_call_ins.h"

#include <chrono>
#include <thread>

#include "online/audio_replicator.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "runtime/routine.h"
#include "services/music_services.h"
#include "services/service_state.h"

namespace services {

std::atomic<int32_t> pendingMusicRoutine{0};

namespace {

constexpr int32_t kMaxChannelVolume = 64;
constexpr std::chrono::milliseconds kCallInPause{10};

// The program counter and status word of the instruction the hook was called for; a call-in
// runs as a subroutine of that instruction and must leave both as they were.
class SavedInstruction {
public:
    SavedInstruction() : pc_(Sim68k::programCounter), sr_(Sim68k::statusRegister & 0xFFFF) {}
    ~SavedInstruction() {
        Sim68k::programCounter = pc_;
        Sim68k::statusRegister = (Sim68k::statusRegister & ~uint32_t{0xFFFF}) | sr_;
    }
    SavedInstruction(const SavedInstruction&) = delete;
    SavedInstruction& operator=(const SavedInstruction&) = delete;

private:
    uint32_t pc_;
    uint32_t sr_;
};

// D0 and D1, which the call-ins use for arguments the interrupted instruction never gave.
class SavedArguments {
public:
    SavedArguments() : d0_(Sim68k::D(0).value), d1_(Sim68k::D(1).value) {}
    ~SavedArguments() {
        Sim68k::D(0).value = d0_;
        Sim68k::D(1).value = d1_;
    }
    SavedArguments(const SavedArguments&) = delete;
    SavedArguments& operator=(const SavedArguments&) = delete;

private:
    int32_t d0_;
    int32_t d1_;
};

bool stopRequested() {
    const Thread* thread = Sim68k::currentGameThread.load(std::memory_order_relaxed);
    return thread != nullptr && thread->stopRequested();
}

// No interrupts run on the viewing machine, so whatever a call-in's routine waits for (a palette
// fade, a music fade, the next frame) is made to have happened already.
void endWaitsOfCallIn() {
    Sim68k::writeWord(kPaletteFadeOut, 0);
    Sim68k::writeWord(kPaletteFadeOut + 2, 0);
    Sim68k::writeWord(kPaletteFadeIn, 0);
    Sim68k::writeWord(kPaletteFadeIn + 2, 0);
    Sim68k::writeWord(kMusicFade, 0);
    Sim68k::writeByte(kVblankToggle, static_cast<uint8_t>(Sim68k::readByte(kVblankToggle) + 1));
}

void runPendingMusicLoader() {
    const int32_t loader = pendingMusicRoutine.exchange(0);
    if (loader == 0) return;
    AudioReplicator* replicator = audioReplicator;
    const uint16_t world = replicator != nullptr ? replicator->pendingMusicWorld.exchange(0) : 0;
    // The loader picks its music by the level the peer's game was at.
    Sim68k::writeWord(kLevelIndex, world);
    const SavedInstruction saved;
    Sim68k::callSubroutine(loader);
}

void runPendingVolume() {
    AudioReplicator* replicator = audioReplicator;
    if (replicator == nullptr) return;
    const int32_t volume = replicator->pendingVolume.exchange(-1);
    if (volume >= 0) setAllChannelVolumes(volume);
}

void runPendingSample() {
    AudioReplicator* replicator = audioReplicator;
    if (replicator == nullptr) return;
    const uint8_t sample = replicator->pendingSample.exchange(0);
    if (sample == 0) return;
    const SavedArguments arguments;
    const SavedInstruction saved;
    Sim68k::D(0).value = 0;
    Sim68k::D(1).value = sample;
    Sim68k::callSubroutine(static_cast<int32_t>(kPlayChannelEffect));
}

void runTick() {
    if (Sim68k::audioDirty.load(std::memory_order_relaxed)) {
        if (auto update = Sim68k::hookClients.updateAudioChannels) update();
        Sim68k::audioDirty.store(false, std::memory_order_relaxed);
    }
    if (!Sim68k::vblankPending.exchange(false, std::memory_order_relaxed)) return;
    if (const uint32_t level2 = Sim68k::readLong(Sim68k::kLevel2Vector);
        level2 != 0 && Sim68k::leadsToRoutine(level2)) {
        const SavedInstruction saved;
        Sim68k::callSubroutine(static_cast<int32_t>(level2));
    }
    if (auto reap = Sim68k::hookClients.reapVoices) reap();
}

}  // namespace

void setPendingMusicRoutine(int index) {
    int32_t loader = static_cast<int32_t>(kMusicLoaders[0]);
    if (index >= 1 && index <= 3) loader = static_cast<int32_t>(kMusicLoaders[static_cast<size_t>(index)]);
    pendingMusicRoutine.store(loader);
}

void setAllChannelVolumes(int32_t volume) {
    const SavedArguments arguments;
    const SavedInstruction saved;
    // The game's channel routine takes 0 to 64; a volume outside goes to the nearer end.
    Sim68k::D(1).value = volume > kMaxChannelVolume ? kMaxChannelVolume : (volume < 0 ? 0 : volume);
    for (int32_t channel = 0; channel < 4; ++channel) {
        Sim68k::D(0).value = channel;
        Sim68k::callSubroutine(static_cast<int32_t>(kSoundSetVolume));
    }
}

bool runPeerCallIns() {
    if (Sim68k::inCallIn.load(std::memory_order_relaxed)) {
        endWaitsOfCallIn();
        return true;
    }
    Sim68k::inCallIn.store(true, std::memory_order_relaxed);
    while (Sim68k::clientMode.load(std::memory_order_relaxed) && !stopRequested()) {
        runPendingMusicLoader();
        runPendingVolume();
        runPendingSample();
        runTick();
        std::this_thread::sleep_for(kCallInPause);
    }
    Sim68k::inCallIn.store(false, std::memory_order_relaxed);
    return false;
}

void resetPeerCallIns() {
    pendingMusicRoutine.store(0);
    Sim68k::inCallIn.store(false);
}

}  // namespace services
