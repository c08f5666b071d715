#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/music_manager.h"
#include "tests/audio/audio_fixtures.h"

namespace {

// Voices on OpenAL Soft's null device, which plays in real time.
class Voices : public ::testing::Test {
protected:
    void SetUp() override {
        createAudioManager();
        ASSERT_TRUE(audioManager->hasOutput());
    }
    void TearDown() override { destroyAudioManager(); }

    // A voice of a few seconds, so it is still playing when the test looks.
    Voice* playLong() {
        std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
        return audioManager->playBuffer(samples.data(), samples.size(), 8000);
    }
    std::vector<uint64_t> serials() {
        std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
        std::vector<uint64_t> s;
        for (const auto& v : audioManager->voices()) s.push_back(v->serial);
        return s;
    }

    audiotest::ScratchDataFolder folder;  // no bank list: every slot stays empty
    std::vector<uint8_t> samples = std::vector<uint8_t>(40000, 0x80);
};

TEST_F(Voices, ANewVoicePlaysOnceAtItsRateAtFullGain) {
    Voice* v = playLong();
    ASSERT_NE(v, nullptr);
    ALint state = 0, looping = -1, buffer = 0, frequency = 0, bits = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    alGetSourcei(v->source, AL_LOOPING, &looping);
    alGetSourcei(v->source, AL_BUFFER, &buffer);
    alGetBufferi(static_cast<ALuint>(buffer), AL_FREQUENCY, &frequency);
    alGetBufferi(static_cast<ALuint>(buffer), AL_BITS, &bits);
    EXPECT_EQ(state, AL_PLAYING);
    EXPECT_EQ(looping, AL_FALSE);
    EXPECT_EQ(frequency, 8000);
    EXPECT_EQ(bits, 8);
    EXPECT_FLOAT_EQ(v->gain, 1.0f);
    EXPECT_TRUE(v->ownsBuffer);
}

TEST_F(Voices, ReapingRemovesOnlyStoppedVoicesAndKeepsTheOrder) {
    const uint64_t first = playLong()->serial;
    Voice* middle = playLong();
    const uint64_t middleSerial = middle->serial;
    const uint64_t last = playLong()->serial;
    alSourceStop(middle->source);
    // A stopped voice stays in the list until the next reaping.
    EXPECT_EQ(serials(), (std::vector<uint64_t>{first, middleSerial, last}));
    reapVoices();
    EXPECT_EQ(serials(), (std::vector<uint64_t>{first, last}));
    std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
    EXPECT_EQ(audioManager->findVoice(middleSerial), nullptr);
    EXPECT_NE(audioManager->findVoice(first), nullptr);
}

TEST_F(Voices, AVoiceThatPlayedToItsEndIsReaped) {
    std::vector<uint8_t> blip(80, 0x80);
    {
        std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
        audioManager->playBuffer(blip.data(), blip.size(), 8000);  // 10 ms
    }
    for (int i = 0; i < 500 && !serials().empty(); ++i) {
        reapVoices();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(serials().empty());
}

// Without any audio device the manager, its voices and the music all do nothing, say so once,
// and never fail. Run in a fresh process: OpenAL Soft takes its driver setting only once.
TEST(NoAudioDevice, EverythingRunsSilently) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            audiotest::ScratchDataFolder folder;
            createAudioManager();
            if (audioManager == nullptr || audioManager->hasOutput()) std::exit(2);
            std::vector<uint8_t> bytes(100, 1);
            {
                std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
                if (audioManager->playBuffer(bytes.data(), bytes.size(), 8000) != nullptr) {
                    std::exit(3);
                }
            }
            reapVoices();
            audioManager->slots[0].play();
            createMusicManager();
            musicManager->playMusic("title.ogg", 1, 0.0, -1.0, -1.0);
            musicManager->setMusicVolume(0.5f);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (musicManager->status().requestPending || musicManager->status().source != 0) {
                std::exit(4);
            }
            destroyMusicManager();
            destroyAudioManager();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^no audio device could be opened: the game runs without sound\n$");
}

}  // namespace
