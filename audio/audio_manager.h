// The host's one owner of the audio output: the device, the context every other audio part plays
// through, the sound slots of the sound bank and the list of one-shot voices the emulated sound
// channels start. With no audio device everything here still works, silently.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/binary_semaphore.h"
#include "audio/sound_bank.h"

inline constexpr int kSoundSlotCount = 80;

// One playing one-shot sound.
struct Voice {
    ALuint source = 0;
    float gain = 1.0f;       // the last gain set on the source
    bool ownsBuffer = true;
    ALuint buffer = 0;
    // Unique for the life of the manager: a channel remembers the serial, not the address, so a
    // reaped voice whose memory is reused for a new one is never mistaken for it.
    uint64_t serial = 0;
};

class AudioManager {
public:
    // Opens the default device and makes a context on it current. With no device the manager
    // runs without sound.
    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    bool hasOutput() const { return context_ != nullptr; }

    // A new mono 8-bit voice playing the bytes once at `rate` Hz, appended to the voice list; null
    // without an audio device. The caller holds the audio semaphore.
    Voice* playBuffer(const uint8_t* bytes, size_t count, uint32_t rate);

    // Removes and deletes every voice whose source has stopped; the others keep their order.
    void reapVoices();

    // The voice with this serial while it is still in the list, else null. The caller holds the
    // audio semaphore.
    Voice* findVoice(uint64_t serial) const;

    // The voices in list order. The caller holds the audio semaphore.
    const std::vector<std::unique_ptr<Voice>>& voices() const { return voices_; }

    // Reads the bank list and loads each entry's WAV file into its slot.
    void loadSoundBank();

    SoundSlot slots[kSoundSlotCount];

private:
    static void initVoice(Voice& voice, ALuint buffer);
    static void releaseVoice(Voice& voice);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    BinarySemaphore semaphore_{"Audio Manager Binary Semaphore"};
    std::vector<std::unique_ptr<Voice>> voices_;
    uint64_t nextSerial_ = 1;
    // The bank's entries outlive the slots that refer to them.
    std::vector<SoundBankEntry> bank_;
};

// The one manager and its semaphore; both null while there is no manager.
extern AudioManager* audioManager;
extern BinarySemaphore* audioSemaphore;

// Creates the manager, when there is none, and loads the sound bank into its slots.
void createAudioManager();
void destroyAudioManager();

// The once-per-frame reaping, in the form the instruction hook calls.
void reapVoices();
