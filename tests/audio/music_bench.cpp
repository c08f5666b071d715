#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "audio/music_manager.h"
#include "tests/audio/audio_fixtures.h"

namespace {

using namespace audiotest;

// Ten seconds of stereo sound busy enough to code like music: a chord, a beat and some noise.
std::vector<uint8_t> musicLikeTrack() {
    constexpr int kRate = 44100;
    Channels pcm(2, std::vector<float>(10 * kRate));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    for (size_t i = 0; i < pcm[0].size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double beat = (std::fmod(t, 0.5) < 0.1) ? 1.0 : 0.3;
        for (size_t c = 0; c < 2; ++c) {
            const double chord = std::sin(2 * kPi * 220.0 * t) + std::sin(2 * kPi * (277.2 + static_cast<double>(c)) * t) +
                                 std::sin(2 * kPi * 329.6 * t) + 0.5 * std::sin(2 * kPi * 1760.0 * t);
            pcm[c][i] = static_cast<float>(0.15 * beat * chord) + noise(random);
        }
    }
    return encodeOgg(pcm, kRate);
}

// The decode thread's work for one streaming buffer: decode 8192 frames and queue them. The
// counter gives the CPU time this costs per second of music.
void BM_DecodeAndQueueMusic(benchmark::State& state) {
    LoopbackOutput out;
    ScratchDataFolder folder;
    folder.write("Music/bench.ogg", musicLikeTrack());
    MusicManager music(false);
    music.playMusic("bench.ogg", 1, 0.0, -1.0, -1.0);
    music.decodeCycle();
    if (!out.ready() || music.status().tracks.empty()) {
        state.SkipWithError("no music playing");
        return;
    }
    constexpr size_t kFrames = kMusicBufferBytes / 4;
    std::vector<float> heard;
    heard.reserve(2 * kFrames);
    for (auto _ : state) {
        state.PauseTiming();
        heard.clear();
        out.render(kFrames, heard);  // plays one buffer out, so the cycle refills one
        state.ResumeTiming();
        music.decodeCycle();
    }
    state.counters["cpu_s_per_music_s"] = benchmark::Counter(
        static_cast<double>(kFrames) / 44100.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeAndQueueMusic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
