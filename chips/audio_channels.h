// The four sound channels of the emulated machine. The game's own sound driver writes sample
// address, length, period and volume into the channel registers and switches channel DMA through
// DMACON; the instruction hook hands those stores here, and a channel switched on plays its
// sample once through a host voice.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace chips {

inline constexpr int kAudioChannelCount = 4;
inline constexpr uint32_t kAudioChannelBase = 0xDFF0A0;  // AUD0LC; each channel takes 16 bytes
inline constexpr uint32_t kAudioChannelStride = 16;
inline constexpr uint32_t kAudioLocation = 0;  // AUDxLC, long
inline constexpr uint32_t kAudioLength = 4;    // AUDxLEN, words
inline constexpr uint32_t kAudioPeriod = 6;    // AUDxPER, clock ticks per sample
inline constexpr uint32_t kAudioVolume = 8;    // AUDxVOL, 0 to 64
inline constexpr uint32_t kAudioDmacon = 0xDFF096;

inline constexpr uint32_t kPaulaClock = 3546895;  // ticks per second of the period counter
inline constexpr int16_t kShortestPeriod = 123;   // anything shorter starts nothing
inline constexpr uint16_t kFullVolume = 64;
inline constexpr size_t kSampleBufferSize = 131070;  // the longest sample, 65535 words

inline constexpr uint32_t channelRegister(int channel, uint32_t offset) {
    return kAudioChannelBase + kAudioChannelStride * static_cast<uint32_t>(channel) + offset;
}

struct AudioChannel {
    uint32_t sampleAddress = 0;  // 68000 address of the sample
    uint16_t length = 0;         // in words
    uint16_t volume = 0;         // limited to 64
    int16_t period = 0;
    // Set when a voice is started; cleared only by a DMA-off store that names the channel.
    bool active = false;
    // The serial of the voice last started for the channel (0 = none). The voice belongs to the
    // audio manager, which may reap it once it has stopped, so it is looked up, never kept.
    uint64_t voice = 0;
    std::unique_ptr<uint8_t[]> sampleBuffer;  // the converted sample of the last start
};

class AudioChannels {
public:
    // Creates the audio manager (opening the device and loading the sound bank) and clears the
    // channel registers.
    AudioChannels();
    // Stops the channels' voices, then destroys the audio manager.
    ~AudioChannels();
    AudioChannels(const AudioChannels&) = delete;
    AudioChannels& operator=(const AudioChannels&) = delete;

    // Takes the registers and DMACON as the game left them: starts or stops voices and follows
    // volume changes. Called whenever a store reached DMACON or a channel register.
    void updateAudioChannels();

    const AudioChannel& channel(int i) const { return channels_[static_cast<size_t>(i)]; }

private:
    void startChannelVoices();
    void stopChannelVoices(uint16_t mask);

    std::array<AudioChannel, kAudioChannelCount> channels_;
};

// The one instance, null outside its life.
extern AudioChannels* audioChannels;
void initAudioChannels();
void destroyAudioChannels();

// The form the instruction hook calls to flush changed channel registers.
void updateAudioChannels();
// Puts it, and the audio manager's reapVoices, into the hook's client slots.
void installAudioHooks();

}  // namespace chips
