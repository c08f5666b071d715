#include "audio/sound_bank.h"

#include <cstring>
#include <limits>

#include "platform/paths.h"
#include "platform/streamed_file.h"
#include "runtime/log.h"

namespace {

int32_t readInt32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}

// Little-endian fields read one after another from a streamed file; every read waits for its
// bytes and fails, instead of waiting forever, when they lie beyond the end of the file.
class FieldReader {
public:
    explicit FieldReader(StreamedFile& file) : file_(file) {}

    bool bytes(void* destination, size_t count) {
        return file_.read(destination, count) == count;
    }
    bool u16(uint16_t& v) {
        uint8_t b[2];
        if (!bytes(b, 2)) return false;
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool u32(uint32_t& v) {
        uint8_t b[4];
        if (!bytes(b, 4)) return false;
        v = static_cast<uint32_t>(readInt32(b));
        return true;
    }
    // Skips `count` bytes; false when they run past the end of the file.
    bool skip(uint64_t count) {
        if (count > remaining()) return false;
        return file_.seek(1, static_cast<int64_t>(count)) == 0;
    }
    uint64_t remaining() const {
        return static_cast<uint64_t>(file_.size() - file_.position());
    }

private:
    StreamedFile& file_;
};

enum class ChunkResult { Read, End, Broken };

bool readWavFormat(FieldReader& in, WavInfo& info, uint32_t size) {
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    if (size < 16 || size > in.remaining()) return false;
    if (!in.u16(info.formatTag) || !in.u16(info.channels) || !in.u32(info.sampleRate) ||
        !in.u32(byteRate) || !in.u16(blockAlign) || !in.u16(info.bitsPerSample)) {
        return false;
    }
    info.hasFormat = true;
    return in.skip(size - 16u);
}

bool readWavData(FieldReader& in, WavInfo& info, uint32_t size) {
    // The size comes from the file: it must fit in what the file still holds before anything is
    // allocated for it.
    if (size > in.remaining()) return false;
    std::vector<uint8_t> data(size);
    if (size > 0 && !in.bytes(data.data(), size)) return false;
    info.data = std::move(data);
    info.hasData = true;
    return true;
}

// Reads chunks until a "fmt " or a "data" chunk has been read, skipping any other.
ChunkResult readWavChunk(FieldReader& in, WavInfo& info) {
    while (in.remaining() > 0) {
        char tag[4];
        uint32_t size = 0;
        if (!in.bytes(tag, 4) || !in.u32(size)) return ChunkResult::Broken;
        if (std::memcmp(tag, "fmt ", 4) == 0) {
            return readWavFormat(in, info, size) ? ChunkResult::Read : ChunkResult::Broken;
        }
        if (std::memcmp(tag, "data", 4) == 0) {
            return readWavData(in, info, size) ? ChunkResult::Read : ChunkResult::Broken;
        }
        if (!in.skip(size)) return ChunkResult::Broken;
    }
    return ChunkResult::End;
}

}  // namespace

std::optional<std::vector<SoundBankEntry>> parseSoundBank(const uint8_t* bytes, size_t size) {
    if (size < 4) return std::nullopt;
    const int32_t skipped = readInt32(bytes);
    if (skipped < 0 || (size - 4) / 4 < static_cast<size_t>(skipped) ||
        size - 4 - 4 * static_cast<size_t>(skipped) < 4) {
        return std::nullopt;
    }
    size_t at = 4 + 4 * static_cast<size_t>(skipped);
    const int32_t count = readInt32(bytes + at);
    at += 4;
    if (count < 0 || (size - at) / kSoundBankEntrySize < static_cast<size_t>(count)) {
        return std::nullopt;
    }
    std::vector<SoundBankEntry> entries(static_cast<size_t>(count));
    for (SoundBankEntry& e : entries) {
        const uint8_t* record = bytes + at;
        e.slot = readInt32(record);
        // A name that fills its whole field without a terminator ends at the field's end.
        const char* name = reinterpret_cast<const char*>(record + 8);
        e.name.assign(name, strnlen(name, 40));
        e.volume = readInt32(record + 48);
        at += kSoundBankEntrySize;
    }
    return entries;
}

std::optional<std::vector<SoundBankEntry>> readSoundBank() {
    StreamedFile file(kSoundBankFile);
    if (!file.isOpen()) return std::nullopt;  // the file layer has said why
    std::vector<uint8_t> bytes(static_cast<size_t>(file.size()));
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) {
        Sim68k::logMessage("sound bank \"%s\" could not be read whole", kSoundBankFile);
        return std::nullopt;
    }
    auto entries = parseSoundBank(bytes.data(), bytes.size());
    if (!entries) {
        Sim68k::logMessage("sound bank \"%s\" is malformed: its counts run past its %zu bytes",
                           kSoundBankFile, bytes.size());
    }
    return entries;
}

bool readWav(WavInfo& info, const std::string& name) {
    StreamedFile file(name);
    // A missing file has been reported by the file layer.
    if (!file.isOpen()) return false;
    if (file.size() == 0) {
        Sim68k::logMessage("sound file \"%s\" is empty", lookedUpName(name).c_str());
        return false;
    }
    FieldReader in(file);
    bool ok = in.skip(12);  // the RIFF header, taken on trust like its chunk sizes are not
    // Two chunk reads find "fmt " and "data" in either order.
    for (int i = 0; ok && i < 2; ++i) ok = readWavChunk(in, info) != ChunkResult::Broken;
    if (!ok) {
        Sim68k::logMessage("sound file \"%s\" is truncated or malformed", lookedUpName(name).c_str());
        return false;
    }
    if (!info.hasFormat || !info.hasData) {
        Sim68k::logMessage("sound file \"%s\" lacks its \"%s\" chunk", lookedUpName(name).c_str(),
                           info.hasFormat ? "data" : "fmt ");
        return false;
    }
    if (info.channels == 0 || info.sampleRate == 0 ||
        info.sampleRate > static_cast<uint32_t>(std::numeric_limits<ALsizei>::max())) {
        Sim68k::logMessage("sound file \"%s\" has an unusable format (%u channels, %u Hz)",
                           lookedUpName(name).c_str(), info.channels, info.sampleRate);
        return false;
    }
    return true;
}

ALenum wavFormat(const WavInfo& info) {
    const bool sixteen = info.bitsPerSample == 16;
    const bool stereo = info.channels == 2;
    if (sixteen) return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
}

void SoundSlot::load(const SoundBankEntry& e) {
    // The name comes from a data file: it may only name a file directly in the sounds folder.
    if (!isPlainFileName(e.name)) {
        Sim68k::logMessage("sound bank entry \"%s\" is not a plain file name; slot %d left empty",
                           e.name.c_str(), e.slot);
        return;
    }
    const std::string name = "Sounds/" + e.name + ".wav";
    WavInfo info;
    if (!readWav(info, name)) return;

    // OpenAL takes whole sample frames only.
    const size_t frame = (wavFormat(info) == AL_FORMAT_STEREO16) ? 4
                         : (wavFormat(info) == AL_FORMAT_MONO8) ? 1
                                                                : 2;
    size_t bytes = info.data.size() - info.data.size() % frame;
    bytes = std::min<size_t>(bytes, static_cast<size_t>(std::numeric_limits<ALsizei>::max()));

    release();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, wavFormat(info), info.data.data(), static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(info.sampleRate));
    loaded = true;
    entry = &e;
}

void SoundSlot::play() {
    if (!loaded || entry == nullptr) return;
    if (played && source != 0) alSourceStop(source);
    if (!played) {
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    played = true;
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, static_cast<float>(entry->volume) / 100.0f);
    alSourcePlay(source);
}

void SoundSlot::release() {
    entry = nullptr;
    loaded = false;
    played = false;
    if (source != 0) {
        alDeleteSources(1, &source);
        source = 0;
    }
    if (buffer != 0) {
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
}
