/*
 * Owns the OpenAL device and context, and plays one-shot sounds as voices, each with its own
 * source and buffer. playBuffer appends a voice, findVoice looks it up by serial, and reapVoices
 * deletes it once its source has stopped. The semaphore guards the voice list: reapVoices takes it
 * itself, while callers of playBuffer and findVoice must already hold it.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <limits>

#include "runtime/log.h"

AudioManager* audioManager = nullptr;
BinarySemaphore* audioSemaphore = nullptr;

AudioManager::AudioManager() {
    device_ = alcOpenDevice(nullptr);
    if (device_ != nullptr) {
        context_ = alcCreateContext(device_, nullptr);
        if (context_ != nullptr && alcMakeContextCurrent(context_) != ALC_TRUE) {
            // A context that cannot be made current is dropped, so a non-null context_ is enough
            // for hasOutput to report sound.
            alcDestroyContext(context_);
            context_ = nullptr;
        }
    }
    if (context_ == nullptr) {
        // Said once here; every later call simply does nothing audible.
        Sim68k::logMessage("no audio device could be opened: the game runs without sound");
    } else {
        alListener3i(AL_POSITION, 0, 0, 0);
    }
    audioSemaphore = &semaphore_;
}

AudioManager::~AudioManager() {
    audioSemaphore = nullptr;
    // Voices and slots go before the context, because their OpenAL calls need it current.
    for (auto& voice : voices_) releaseVoice(*voice);
    voices_.clear();
    for (SoundSlot& slot : slots) slot.release();
    if (context_ != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_ != nullptr) alcCloseDevice(device_);
}

void AudioManager::loadSoundBank() {
    auto entries = readSoundBank();
    if (!entries) return;
    // Stored before any slot loads, since the slots refer to these entries and not to a local
    // copy.
    bank_ = std::move(*entries);
    for (const SoundBankEntry& entry : bank_) {
        if (entry.slot < 0 || entry.slot >= kSoundSlotCount) {
            Sim68k::logMessage("sound bank entry \"%s\" names slot %d, outside 0 to %d: skipped",
                               entry.name.c_str(), entry.slot, kSoundSlotCount - 1);
            continue;
        }
        slots[entry.slot].load(entry);
    }
}

void AudioManager::initVoice(Voice& voice, ALuint buffer) {
    voice.gain = 1.0f;
    voice.ownsBuffer = true;
    alGenSources(1, &voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSource3i(voice.source, AL_POSITION, 0, 0, 0);
    voice.buffer = buffer;
}

// The source goes first: OpenAL refuses to delete a buffer still attached to one. Zeroed names
// make a second call do nothing.
void AudioManager::releaseVoice(Voice& voice) {
    if (voice.source != 0) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state != AL_STOPPED) alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
        voice.source = 0;
    }
    if (voice.ownsBuffer && voice.buffer != 0) {
        alDeleteBuffers(1, &voice.buffer);
        voice.buffer = 0;
    }
}

Voice* AudioManager::playBuffer(const uint8_t* bytes, size_t count, uint32_t rate) {
    if (!hasOutput()) return nullptr;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the bytes, so the caller may reuse them afterwards. Count and rate are capped
    // because ALsizei is signed and a larger value could turn negative.
    alBufferData(buffer, AL_FORMAT_MONO8, bytes,
                 static_cast<ALsizei>(std::min<size_t>(count, std::numeric_limits<ALsizei>::max())),
                 static_cast<ALsizei>(std::min<uint32_t>(rate, std::numeric_limits<ALsizei>::max())));
    auto voice = std::make_unique<Voice>();
    voice->serial = nextSerial_++;
    initVoice(*voice, buffer);
    alSourcei(voice->source, AL_LOOPING, AL_FALSE);
    alSourcePlay(voice->source);
    voices_.push_back(std::move(voice));
    // The list holds pointers, so this address survives the vector's growth, but only until the
    // voice is reaped.
    return voices_.back().get();
}

void AudioManager::reapVoices() {
    std::lock_guard<BinarySemaphore> hold(semaphore_);
    std::erase_if(voices_, [](const std::unique_ptr<Voice>& voice) {
        if (voice != nullptr && voice->source != 0) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
            // Any state but stopped keeps the voice, a paused one included.
            if (state != AL_STOPPED) return false;
        }
        if (voice != nullptr) releaseVoice(*voice);
        return true;
    });
}

Voice* AudioManager::findVoice(uint64_t serial) const {
    // Serials start at 1, so 0 can stand for no voice.
    if (serial == 0) return nullptr;
    for (const auto& voice : voices_) {
        if (voice != nullptr && voice->serial == serial) return voice.get();
    }
    return nullptr;
}

void createAudioManager() {
    if (audioManager != nullptr) return;
    audioManager = new AudioManager();
    if (audioManager->hasOutput()) audioManager->loadSoundBank();
}

void destroyAudioManager() {
    delete audioManager;
    audioManager = nullptr;
}

void reapVoices() {
    if (AudioManager* manager = audioManager) manager->reapVoices();
}
