// The host's own sound effects: the sound bank list in the data folder, the slots its WAV files
// are loaded into, and the small RIFF WAVE reader.
#pragma once

#include <AL/al.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kSoundBankFile = "vexmoor_sounds.bin";
inline constexpr size_t kSoundBankEntrySize = 60;

// One entry of the bank list, as read from its 60-byte record.
struct SoundBankEntry {
    int32_t slot = 0;      // 0 to 79
    std::string name;      // the sound file is "Sounds/<name>.wav"
    int32_t volume = 100;  // percent; gain = volume / 100
};

// Parses a whole bank list. Nothing when the list is malformed: counts that are negative or
// claim more bytes than the list holds.
std::optional<std::vector<SoundBankEntry>> parseSoundBank(const uint8_t* bytes, size_t size);

// Reads the bank list from the data folder; nothing (with a logged error) when it is missing or
// malformed.
std::optional<std::vector<SoundBankEntry>> readSoundBank();

// What readWav finds in a WAV file.
struct WavInfo {
    uint16_t formatTag = 0;  // read, not used: samples are taken as PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> data;
    bool hasFormat = false;
    bool hasData = false;
};

// Reads a WAV data file. False when the file is missing or empty; false with a logged error when
// it has no "fmt " or "data" chunk, a chunk runs past the end of the file or the format is
// unusable.
bool readWav(WavInfo& info, const std::string& name);

// The OpenAL format of a WAV file's samples: 16 bits or not, two channels or not.
ALenum wavFormat(const WavInfo& info);

// One of the manager's sound slots.
class SoundSlot {
public:
    SoundSlot() = default;
    ~SoundSlot() { release(); }
    SoundSlot(const SoundSlot&) = delete;
    SoundSlot& operator=(const SoundSlot&) = delete;

    // Loads the entry's WAV file; a missing or broken file leaves the slot unloaded.
    void load(const SoundBankEntry& entry);
    // Plays a loaded slot from its beginning at the entry's volume; callers test `loaded` first.
    void play();
    void release();

    bool loaded = false;
    bool played = false;
    const SoundBankEntry* entry = nullptr;
    ALuint buffer = 0;
    ALuint source = 0;
};
