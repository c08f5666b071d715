// Shared by the audio tests and benchmarks: Ogg Vorbis files made on the spot, a scratch data
// folder, and OpenAL Soft's loopback device, which renders what would be heard on demand.
#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/paths.h"

namespace audiotest {

// OpenAL Soft reads its settings once per process: the null driver, which plays in real time
// without a sound card, must be chosen before the first device is opened.
inline const bool kNullDriverChosen = (setenv("ALSOFT_DRIVERS", "null", 0), true);

inline constexpr double kPi = 3.14159265358979323846;

// Sample frames of sound, one vector per channel, all the same length.
using Channels = std::vector<std::vector<float>>;

// A sine of `hz` at `amplitude` on the channels where `on` is set, silence elsewhere.
inline void appendTone(Channels& out, double seconds, int rate, double hz, float amplitude,
                       std::vector<bool> on) {
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    const size_t start = out[0].size();
    for (size_t c = 0; c < out.size(); ++c) {
        out[c].resize(start + frames, 0.0f);
        if (!on[c]) continue;
        for (size_t i = 0; i < frames; ++i) {
            out[c][start + i] = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz *
                                                                        static_cast<double>(i) / rate));
        }
    }
}

// Encodes the channels as one Ogg Vorbis stream with a fixed serial (so the bytes are the same
// on every run).
inline std::vector<uint8_t> encodeOgg(const Channels& pcm, int rate, float quality = 0.4f) {
    std::vector<uint8_t> out;
    const auto channels = static_cast<int>(pcm.size());
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5EED);
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append(page);

    const size_t frames = pcm[0].size();
    constexpr size_t kStep = 1024;
    bool eos = false;
    for (size_t at = 0; !eos;) {
        const size_t n = std::min(kStep, frames - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (int c = 0; c < channels; ++c) {
                std::copy_n(pcm[static_cast<size_t>(c)].begin() + static_cast<long>(at), n, buffer[c]);
            }
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        at += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) append(page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// A data folder of the test's own, removed afterwards; the program's data folder points at it
// for the test's life.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("vx-audio-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_ / "Music");
        std::filesystem::create_directories(path_ / "Sounds");
        overrideDataFolder(path_);
    }
    ~ScratchDataFolder() {
        overrideDataFolder({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream f(path_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::filesystem::path& path() const { return path_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

// OpenAL Soft's loopback device as the current context: float stereo at `rate`, rendered only
// when asked.
class LoopbackOutput {
public:
    explicit LoopbackOutput(int rate = 44100) {
        device_ = alcLoopbackOpenDeviceSOFT(nullptr);
        if (device_ == nullptr) return;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,            rate,
                                     0};
        context_ = alcCreateContext(device_, attributes);
        if (context_ != nullptr) alcMakeContextCurrent(context_);
    }
    ~LoopbackOutput() {
        alcMakeContextCurrent(nullptr);
        if (context_ != nullptr) alcDestroyContext(context_);
        if (device_ != nullptr) alcCloseDevice(device_);
    }
    LoopbackOutput(const LoopbackOutput&) = delete;
    LoopbackOutput& operator=(const LoopbackOutput&) = delete;

    bool ready() const { return context_ != nullptr; }

    // Renders `frames` stereo frames and appends them, interleaved, to `out`.
    void render(size_t frames, std::vector<float>& out) {
        const size_t at = out.size();
        out.resize(at + 2 * frames);
        alcRenderSamplesSOFT(device_, out.data() + at, static_cast<ALCsizei>(frames));
    }

private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
};

// The largest absolute sample of one channel (0 left, 1 right) over frames [from, to).
inline float peak(const std::vector<float>& interleaved, int channel, size_t from, size_t to) {
    float p = 0.0f;
    for (size_t i = from; i < to && 2 * i + 1 < interleaved.size(); ++i) {
        p = std::max(p, std::fabs(interleaved[2 * i + static_cast<size_t>(channel)]));
    }
    return p;
}

}  // namespace audiotest
