/*
 * Turns the sound registers in emulated memory into voices of the audio manager. An update copies
 * the registers into channels_, lets bit 15 of DMACON choose between starting and stopping voices,
 * then passes the volumes on to voices still alive. A voice is remembered by its serial and looked
 * up again under the audio semaphore, because the manager may have dropped it meanwhile. The start
 * and stop steps take the semaphore themselves, so the update does not hold it when it calls them.
 */
#include "chips/audio_channels.h"

#include <algorithm>
#include <mutex>

#include "audio/audio_manager.h"
#include "runtime/hook.h"
#include "runtime/machine.h"

namespace chips {

AudioChannels* audioChannels = nullptr;

namespace {

// The voice still in the manager's list for this serial; the caller holds the audio semaphore.
Voice* liveVoice(uint64_t serial) {
    return audioManager != nullptr ? audioManager->findVoice(serial) : nullptr;
}

void stopSource(const Voice& voice) {
    // If the query fails, the state keeps this value and the source is left alone.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) alSourceStop(voice.source);
}

// The audio semaphore when there is a manager, held for one scope.
class AudioLock {
public:
    AudioLock() : semaphore_(audioSemaphore) {
        if (semaphore_ != nullptr) semaphore_->lock();
    }
    ~AudioLock() {
        if (semaphore_ != nullptr) semaphore_->unlock();
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    // Keeps the pointer read at construction, so the unlock reaches the semaphore that was locked
    // even if audioSemaphore changes in between.
    BinarySemaphore* semaphore_;
};

}  // namespace

AudioChannels::AudioChannels() {
    createAudioManager();
    for (int i = 0; i < kAudioChannelCount; ++i) {
        Sim68k::writeLong(channelRegister(i, kAudioLocation), 0);
        Sim68k::writeWord(channelRegister(i, kAudioLength), 0);
        Sim68k::writeWord(channelRegister(i, kAudioPeriod), 0);
        Sim68k::writeWord(channelRegister(i, kAudioVolume), 0);
        AudioChannel& c = channels_[static_cast<size_t>(i)];
        c.sampleBuffer = std::make_unique<uint8_t[]>(kSampleBufferSize);
        c.active = false;
        c.voice = 0;
    }
}

AudioChannels::~AudioChannels() {
    {
        // The inner scope gives the semaphore back before destroyAudioManager runs.
        AudioLock hold;
        for (AudioChannel& c : channels_) {
            if (Voice* v = liveVoice(c.voice)) stopSource(*v);
            c.voice = 0;
            c.sampleBuffer.reset();
        }
    }
    destroyAudioManager();
}

void AudioChannels::updateAudioChannels() {
    for (int i = 0; i < kAudioChannelCount; ++i) {
        AudioChannel& c = channels_[static_cast<size_t>(i)];
        c.sampleAddress = Sim68k::readLong(channelRegister(i, kAudioLocation));
        c.length = Sim68k::readWord(channelRegister(i, kAudioLength));
        c.period = static_cast<int16_t>(Sim68k::readWord(channelRegister(i, kAudioPeriod)));
        c.volume = std::min<uint16_t>(Sim68k::readWord(channelRegister(i, kAudioVolume)), kFullVolume);
    }

    const uint16_t dmacon = Sim68k::readWord(kAudioDmacon);
    // A volume store alone also gets here, with DMACON as it last stood; the active flags keep
    // that from restarting a sound. With bit 15 clear the low four bits name the channels to stop:
    // 0x0003 stops channels 0 and 1.
    if ((dmacon & 0x8000) != 0) {
        startChannelVoices();
    } else {
        stopChannelVoices(dmacon & 0xF);
    }

    AudioLock hold;
    for (AudioChannel& c : channels_) {
        Voice* v = liveVoice(c.voice);
        if (v == nullptr) continue;
        // A volume of 32 gives gain 0.5. A voice started just above gets its volume here, in the
        // same update.
        const float gain = std::clamp(static_cast<float>(c.volume) / 64.0f, 0.0f, 1.0f);
        if (gain != v->gain) {
            v->gain = gain;
            alSourcef(v->source, AL_GAIN, gain);
        }
    }
}

void AudioChannels::startChannelVoices() {
    AudioLock hold;
    for (AudioChannel& c : channels_) {
        // A period register of 0x8000 or more reads as negative and fails this test too, so the
        // division below never sees zero or less. Period 428 gives 3546895 / 428 = 8287 samples
        // per second.
        if (c.active || c.length == 0 || c.period < kShortestPeriod) continue;
        const uint32_t rate = kPaulaClock / static_cast<uint32_t>(c.period);
        // The sample may not run past the end of emulated memory: only what lies inside is
        // played.
        const size_t bytes = Sim68k::copyFromMemory(c.sampleAddress & Sim68k::kAddressMask,
                                                    c.sampleBuffer.get(), size_t{c.length} * 2);
        // Signed 8-bit samples become the unsigned form OpenAL plays.
        for (size_t i = 0; i < bytes; ++i) c.sampleBuffer[i] ^= 0x80;
        if (Voice* previous = liveVoice(c.voice)) stopSource(*previous);
        Voice* voice = audioManager != nullptr
                           ? audioManager->playBuffer(c.sampleBuffer.get(), bytes, rate)
                           : nullptr;
        c.voice = voice != nullptr ? voice->serial : 0;
        // Set even when no voice could be had, so later register stores do not try again until a
        // DMA-off store clears it.
        c.active = true;
    }
}

void AudioChannels::stopChannelVoices(uint16_t mask) {
    AudioLock hold;
    for (int i = 0; i < kAudioChannelCount; ++i) {
        AudioChannel& c = channels_[static_cast<size_t>(i)];
        if ((mask & (1u << i)) == 0 || !c.active) continue;
        c.active = false;
        if (Voice* v = liveVoice(c.voice)) stopSource(*v);
        c.voice = 0;
    }
}

void initAudioChannels() {
    if (audioChannels == nullptr) audioChannels = new AudioChannels();
}

void destroyAudioChannels() {
    delete audioChannels;
    audioChannels = nullptr;
}

void updateAudioChannels() {
    if (AudioChannels* channels = audioChannels) channels->updateAudioChannels();
}

void installAudioHooks() {
    Sim68k::hookClients.updateAudioChannels = &updateAudioChannels;
    Sim68k::hookClients.reapVoices = &::reapVoices;
}

}  // namespace chips
