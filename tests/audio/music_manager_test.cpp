#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/music_manager.h"
#include "platform/streamed_file.h"
#include "tests/audio/audio_fixtures.h"

namespace {

using namespace audiotest;
using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr double kToneHz = 2205.0;  // 20 frames a period: sharp enough to time a change
constexpr float kLoud = 0.2f;       // a tone of amplitude 0.5 peaks well above this
constexpr float kQuiet = 0.05f;

size_t frameAt(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }

// A track made of parts, each a tone on the left, the right or both channels.
struct Part {
    double seconds;
    bool left;
    bool right;
};
std::vector<uint8_t> track(const std::vector<Part>& parts, int channels = 2) {
    Channels pcm(static_cast<size_t>(channels));
    for (const Part& p : parts) {
        std::vector<bool> on = channels == 2 ? std::vector<bool>{p.left, p.right}
                                             : std::vector<bool>{p.left || p.right};
        appendTone(pcm, p.seconds, kRate, kToneHz, 0.5f, on);
    }
    return encodeOgg(pcm, kRate);
}

// Music on the loopback device, with the decode cycle run by hand between renders: what is
// heard then depends on the manager alone, not on thread timing.
class Music : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(out.ready()); }
    void TearDown() override {
        music.reset();
        musicReplication = {};
    }

    // Renders `seconds` of output, one decode cycle before every 1024 frames.
    void listen(double seconds) {
        for (size_t left = frameAt(seconds); left > 0;) {
            music->decodeCycle();
            const size_t n = std::min<size_t>(1024, left);
            out.render(n, heard);
            left -= n;
        }
    }
    float left(double from, double to) const { return peak(heard, 0, frameAt(from), frameAt(to)); }
    float right(double from, double to) const { return peak(heard, 1, frameAt(from), frameAt(to)); }

    // The last frame in [from, to) where the channel is audible, and the first.
    size_t lastAudible(int channel, size_t from, size_t to) const {
        size_t last = from;
        for (size_t i = from; i < to; ++i) {
            if (std::fabs(heard[2 * i + static_cast<size_t>(channel)]) > kQuiet) last = i;
        }
        return last;
    }
    size_t firstAudible(int channel, size_t from, size_t to) const {
        for (size_t i = from; i < to; ++i) {
            if (std::fabs(heard[2 * i + static_cast<size_t>(channel)]) > kQuiet) return i;
        }
        return to;
    }
    // True when no 32-frame window in [from, to) is silent on both channels.
    bool noGap(size_t from, size_t to) const {
        for (size_t i = from; i + 32 <= to; i += 32) {
            if (std::max(peak(heard, 0, i, i + 32), peak(heard, 1, i, i + 32)) < kLoud) return false;
        }
        return true;
    }
    ALfloat sourceGain() {
        ALfloat gain = -1.0f;
        alGetSourcef(music->status().source, AL_GAIN, &gain);
        return gain;
    }

    LoopbackOutput out;  // outlives the manager: its context is the one the music plays through
    ScratchDataFolder folder;
    std::unique_ptr<MusicManager> music = std::make_unique<MusicManager>(false);
    std::vector<float> heard;
};

TEST_F(Music, OfTwoEarlyRequestsOnlyTheSecondPlays) {
    folder.write("Music/a.ogg", track({{2.0, true, false}}));
    folder.write("Music/b.ogg", track({{2.0, false, true}}));
    music->playMusic("a.ogg", 1, 0.0, -1.0, -1.0);
    // Not immediate, but nothing plays yet: it starts at once.
    music->playMusic("b.ogg", 0, 1.0, -1.0, -1.0);
    listen(0.5);
    EXPECT_EQ(music->status().tracks, std::vector<std::string>{"Music\\b.ogg"});
    EXPECT_LT(left(0.0, 0.5), kQuiet);
    EXPECT_GT(right(0.01, 0.5), kLoud);
}

TEST_F(Music, ABarSynchronisedSwitchHappensAtTheIntervalWithoutAGap) {
    folder.write("Music/a.ogg", track({{3.0, true, false}}));
    folder.write("Music/b.ogg", track({{2.0, false, true}}));
    folder.write("Music/c.ogg", track({{2.0, true, true}}));
    music->playMusic("a.ogg", 1, 1.0, -1.0, -1.0);
    music->decodeCycle();  // two buffers decoded: the decode position is 16384 frames
    music->playMusic("b.ogg", 0, 1.0, -1.0, -1.0);
    music->decodeCycle();
    MusicManager::Status s = music->status();
    EXPECT_EQ(s.tracks, (std::vector<std::string>{"Music\\a.ogg", "Music\\b.ogg"}));
    EXPECT_NEAR(s.bytesLeft, (kRate - 16384) * 4, 4);
    // A second switch while one is queued is dropped.
    music->playMusic("c.ogg", 0, 1.0, -1.0, -1.0);
    music->decodeCycle();
    s = music->status();
    EXPECT_FALSE(s.requestPending);
    EXPECT_EQ(s.tracks, (std::vector<std::string>{"Music\\a.ogg", "Music\\b.ogg"}));

    listen(1.5);
    const size_t from = frameAt(0.7), to = frameAt(1.3);
    EXPECT_NEAR(static_cast<double>(lastAudible(0, from, to)), kRate, 12);
    EXPECT_NEAR(static_cast<double>(firstAudible(1, from, to)), kRate, 12);
    EXPECT_TRUE(noGap(frameAt(0.01), frameAt(1.49)));
    EXPECT_EQ(music->status().tracks, std::vector<std::string>{"Music\\b.ogg"});
}

TEST_F(Music, WithoutASyncIntervalTheNewTrackFollowsTheQueuedBuffers) {
    folder.write("Music/shop.ogg", track({{2.0, true, false}}));
    folder.write("Music/b.ogg", track({{2.0, false, true}}));
    music->playMusic("shop.ogg", 1, 0.0, -1.0, -1.0);
    music->decodeCycle();
    music->playMusic("b.ogg", 0, 0.0, -1.0, -1.0);
    music->decodeCycle();
    EXPECT_EQ(music->status().tracks, std::vector<std::string>{"Music\\b.ogg"});
    listen(1.0);
    // The two buffers already queued (16384 frames) play out, then b from its beginning.
    EXPECT_NEAR(static_cast<double>(lastAudible(0, 0, 30000)), 16384, 12);
    EXPECT_NEAR(static_cast<double>(firstAudible(1, 0, 30000)), 16384, 12);
    EXPECT_TRUE(noGap(frameAt(0.01), frameAt(0.99)));
}

TEST_F(Music, AfterTheFirstPassTheTrackRepeatsFromItsLoopStartToItsEnd) {
    // Left up to 6.4 s, a marker on both channels for 0.1 s, then right to the end at 8 s.
    folder.write("Music/lev.ogg", track({{6.4, true, false}, {0.1, true, true}, {1.5, false, true}}));
    music->playMusic("lev.ogg", 1, 3.84, 6.4, -1.0);
    listen(11.5);
    EXPECT_GT(left(0.05, 6.35), kLoud);
    EXPECT_LT(right(0.05, 6.35), kQuiet);
    for (double marker : {6.4, 8.0, 9.6, 11.2}) {
        EXPECT_GT(left(marker + 0.02, marker + 0.08), kLoud) << marker;
        EXPECT_GT(right(marker + 0.02, marker + 0.08), kLoud) << marker;
    }
    for (double start : {8.1, 9.7}) {
        EXPECT_LT(left(start + 0.02, start + 1.48), kQuiet) << start;
        EXPECT_GT(right(start + 0.02, start + 1.48), kLoud) << start;
    }
    EXPECT_TRUE(noGap(frameAt(0.01), frameAt(11.49)));
}

TEST_F(Music, WithoutLoopPointsTheWholeFileRepeats) {
    folder.write("Music/title.ogg", track({{1.0, true, false}, {1.0, false, true}}));
    music->playMusic("title.ogg", 1, 0.0, -1.0, -1.0);
    listen(3.0);
    EXPECT_GT(left(2.05, 2.95), kLoud);
    EXPECT_LT(right(2.05, 2.95), kQuiet);
    EXPECT_TRUE(noGap(frameAt(0.01), frameAt(2.99)));
}

TEST_F(Music, LoopPointsThatAreNoUsableTimesStillKeepTheMusicGoing) {
    // Requests may come from the online peer: whatever their loop points, the track plays on.
    folder.write("Music/a.ogg", track({{1.0, true, true}}));
    const double nan = std::nan("");
    const std::pair<double, double> cases[] = {{nan, nan}, {1e300, -1.0}, {5.0, 1.0}, {-7.0, 1e300}};
    for (const auto& [start, end] : cases) {
        heard.clear();
        music->playMusic("a.ogg", 1, 0.0, start, end);
        listen(2.5);
        EXPECT_GT(left(1.2, 2.4), kLoud) << start << " " << end;
        EXPECT_EQ(music->status().tracks, std::vector<std::string>{"Music\\a.ogg"});
    }
}

TEST_F(Music, AMonoTrackPlays) {
    folder.write("Music/mono.ogg", track({{1.0, true, true}}, 1));
    music->playMusic("mono.ogg", 1, 0.0, -1.0, -1.0);
    listen(0.5);
    EXPECT_GT(left(0.01, 0.5), kLoud);
    EXPECT_GT(right(0.01, 0.5), kLoud);
}

TEST_F(Music, TracksThatCannotBePlayedLeaveTheMusicStopped) {
    const std::vector<uint8_t> good = track({{1.0, true, true}});
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"not an Ogg file", std::vector<uint8_t>(20000, 'x')},
        {"cut inside the headers", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"headers without sound", encodeOgg(Channels(2), kRate)},
    };
    for (const auto& [what, bytes] : cases) {
        folder.write("Music/bad.ogg", bytes);
        ::testing::internal::CaptureStderr();
        music->playMusic("bad.ogg", 1, 0.0, -1.0, -1.0);
        listen(0.1);
        const std::string log = ::testing::internal::GetCapturedStderr();
        // Named as it can be found in the data folder.
        EXPECT_NE(log.find("music track \"Music/bad.ogg\""), std::string::npos) << what << ": " << log;
        const MusicManager::Status s = music->status();
        EXPECT_TRUE(s.tracks.empty()) << what;
        EXPECT_EQ(s.source, 0u) << what;
        EXPECT_FALSE(s.requestPending) << what;
    }
    ::testing::internal::CaptureStderr();
    music->playMusic("missing.ogg", 1, 0.0, -1.0, -1.0);
    listen(0.1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("data file \"Music/missing.ogg\" not found in"), std::string::npos) << log;
    EXPECT_TRUE(music->status().tracks.empty());
    EXPECT_EQ(music->status().source, 0u);
    EXPECT_LT(std::max(left(0.0, 0.4), right(0.0, 0.4)), kQuiet);
}

TEST_F(Music, ASwitchToATrackThatCannotBeOpenedLeavesTheCurrentOnePlaying) {
    folder.write("Music/a.ogg", track({{3.0, true, false}}));
    music->playMusic("a.ogg", 1, 1.0, -1.0, -1.0);
    music->decodeCycle();
    music->playMusic("missing.ogg", 0, 1.0, -1.0, -1.0);
    listen(2.0);
    EXPECT_EQ(music->status().tracks, std::vector<std::string>{"Music\\a.ogg"});
    EXPECT_GT(left(1.5, 2.0), kLoud);
}

TEST_F(Music, StopForgetsTheMusicButKeepsAPendingRequest) {
    folder.write("Music/a.ogg", track({{2.0, true, false}}));
    folder.write("Music/b.ogg", track({{2.0, false, true}}));
    music->playMusic("a.ogg", 1, 0.0, -1.0, -1.0);
    listen(0.2);
    music->playMusic("b.ogg", 1, 0.0, -1.0, -1.0);
    music->stopMusic();
    MusicManager::Status s = music->status();
    EXPECT_TRUE(s.tracks.empty());
    EXPECT_EQ(s.source, 0u);
    EXPECT_TRUE(s.requestPending);
    listen(0.2);
    EXPECT_EQ(music->status().tracks, std::vector<std::string>{"Music\\b.ogg"});
    EXPECT_GT(right(0.21, 0.4), kLoud);
}

TEST_F(Music, AVolumeChangeAppliesInTheNextCycle) {
    folder.write("Music/a.ogg", track({{3.0, true, true}}));
    music->playMusic("a.ogg", 1, 0.0, -1.0, -1.0);
    listen(0.5);
    const float full = left(0.1, 0.5);
    EXPECT_NEAR(full, 0.5f, 0.05f);
    music->setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(sourceGain(), 1.0f);
    music->decodeCycle();
    EXPECT_FLOAT_EQ(sourceGain(), 0.5f);
    listen(0.5);
    EXPECT_NEAR(left(0.6, 1.0), full / 2, 0.03f);
}

TEST(MusicSwitchPoint, IsTheNextMultipleOfTheIntervalStrictlyAfterThePosition) {
    struct Case {
        double position, interval, total;
        int bytesPerFrame;
        int32_t bytesLeft;
    };
    const Case cases[] = {
        {10.0, 3.2, 100.0, 4, 493920},           // switch at 12.8 s
        {0.0, 1.0, 100.0, 4, 44100 * 4},          // at a multiple: the next one
        {6.4, 3.2, 100.0, 4, 141120 * 4},         // 9.6 s
        {10.0, 3.2, 11.0, 4, 44100 * 4},          // no later than the end of the track
        {1.5, 1.0, 100.0, 2, 22050 * 2},          // a mono track
    };
    for (const Case& c : cases) {
        EXPECT_EQ(switchPointBytesLeft(c.position, c.interval, c.total, kRate, c.bytesPerFrame),
                  c.bytesLeft)
            << c.position << " " << c.interval;
    }
}

// What the music sends to a viewing peer.
struct Sent {
    static inline bool sending = false;
    static inline std::vector<std::string> log;
};

TEST_F(Music, CommandsReachTheViewingPeerOnlyWhenThisMachineRunsTheGame) {
    Sent::log.clear();
    musicReplication.sendsGame = [] { return Sent::sending; };
    musicReplication.sendPlayMusic = [](const std::string& name, uint8_t immediate, double sync,
                                        double start, double end) {
        char line[128];
        std::snprintf(line, sizeof line, "play %s %d %.2f %.2f %.2f", name.c_str(), immediate, sync,
                      start, end);
        Sent::log.push_back(line);
    };
    musicReplication.sendStopMusic = [] { Sent::log.push_back("stop"); };
    musicReplication.sendMusicVolume = [](uint8_t v) {
        Sent::log.push_back("volume " + std::to_string(v));
    };
    for (bool sending : {false, true}) {
        Sent::sending = sending;
        music->playMusic("LEV2_03.ogg", 0, 3.84, 6.4, -1.0);
        music->stopMusicAndNotify();
        music->setMusicVolume(0.5f);
        music->setMusicVolume(1.0f);
    }
    EXPECT_EQ(Sent::log, (std::vector<std::string>{"play LEV2_03.ogg 0 3.84 6.40 -1.00", "stop",
                                                   "volume 31", "volume 63"}));
}

// The decode thread itself: it takes requests on its own and ends promptly, also while it
// waits for a large track to load.
TEST(MusicThread, PlaysOnItsOwnAndEndsPromptly) {
    LoopbackOutput out;
    ASSERT_TRUE(out.ready());
    ScratchDataFolder folder;
    folder.write("Music/a.ogg", track({{1.0, true, true}}));
    auto music = std::make_unique<MusicManager>();
    EXPECT_NE(musicSemaphore, nullptr);
    music->playMusic("a.ogg", 1, 0.0, -1.0, -1.0);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (music->status().source == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_NE(music->status().source, 0u);
    ALint state = 0;
    alGetSourcei(music->status().source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    const auto before = std::chrono::steady_clock::now();
    music.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
    EXPECT_EQ(musicSemaphore, nullptr);
}

// The loader of a track named big.ogg, slowed to 20 ms a chunk until `fullSpeed` is set: its
// 16 MB then take ten seconds or more to load on any machine, so what a test checks "while it
// loads" is checked by whether its last chunk has arrived yet, not by how long anything took.
struct SlowBigTrackLoad {
    static inline std::atomic<int> chunks{0};
    static inline std::atomic<bool> fullSpeed{false};
    static void rest(const StreamedFile& file) {
        if (file.name().find("big.ogg") == std::string::npos) return restOneMillisecond(file);
        ++chunks;
        std::this_thread::sleep_for(fullSpeed ? 0ms : 20ms);
    }
    static int chunksOf(size_t bytes) {
        return static_cast<int>((bytes + StreamedFile::kChunkSize - 1) / StreamedFile::kChunkSize);
    }
    // Before any streamed file opens, and after the last one has closed.
    SlowBigTrackLoad() {
        chunks = 0;
        fullSpeed = false;
        streamedChunkRest = &rest;
    }
    ~SlowBigTrackLoad() { streamedChunkRest = &restOneMillisecond; }
    SlowBigTrackLoad(const SlowBigTrackLoad&) = delete;
    SlowBigTrackLoad& operator=(const SlowBigTrackLoad&) = delete;
};

// Polls `done` until it holds or a limit far beyond any machine's load runs out.
bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    return done();
}

TEST(MusicThread, EndsPromptlyWhileATrackIsStillLoading) {
    SlowBigTrackLoad load;
    LoopbackOutput out;
    ASSERT_TRUE(out.ready());
    ScratchDataFolder folder;
    std::vector<uint8_t> bytes = track({{1.0, true, true}});
    bytes.resize(bytes.size() + 16'000'000, 0);  // some 500 loader chunks
    folder.write("Music/big.ogg", bytes);

    auto music = std::make_unique<MusicManager>();
    music->playMusic("big.ogg", 1, 0.0, -1.0, -1.0);
    // A chunk has come: the thread has taken the request and waits for the end of the file.
    ASSERT_TRUE(waitUntil([] { return SlowBigTrackLoad::chunks > 0; }));
    music.reset();
    EXPECT_LT(SlowBigTrackLoad::chunks, SlowBigTrackLoad::chunksOf(bytes.size()));
}

TEST(MusicThread, CallersNeverWaitForATrackToLoadAndTheirRequestsAreKept) {
    SlowBigTrackLoad load;
    LoopbackOutput out;
    ASSERT_TRUE(out.ready());
    ScratchDataFolder folder;
    std::vector<uint8_t> bytes = track({{1.0, true, false}});
    bytes.resize(bytes.size() + 16'000'000, 0);
    folder.write("Music/big.ogg", bytes);
    folder.write("Music/b.ogg", track({{1.0, false, true}}));

    auto music = std::make_unique<MusicManager>();
    music->playMusic("big.ogg", 1, 0.0, -1.0, -1.0);
    ASSERT_TRUE(waitUntil([] { return SlowBigTrackLoad::chunks > 0; }));  // opening big.ogg
    music->playMusic("b.ogg", 1, 0.0, -1.0, -1.0);
    music->stopMusic();
    music->setMusicVolume(0.25f);
    EXPECT_TRUE(music->status().requestPending);
    // All of that came back before big.ogg had loaded.
    EXPECT_LT(SlowBigTrackLoad::chunks, SlowBigTrackLoad::chunksOf(bytes.size()));
    // The request made during the opening is played after it.
    SlowBigTrackLoad::fullSpeed = true;
    EXPECT_TRUE(waitUntil([&] { return music->status().tracks == std::vector<std::string>{"Music\\b.ogg"}; }));
    music.reset();
}

}  // namespace
