// A small module's track and an effect, played by the translated audio tick and driver through
// the emulated sound channels into OpenAL Soft's loopback device, which renders what would be
// heard.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "audio/audio_manager.h"
#include "chips/audio_channels.h"
#include "platform/paths.h"
#include "runtime/hook.h"
#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

// The audio manager opens the default device first: OpenAL Soft's null driver, chosen before the
// first device of the process is opened. What is heard comes from the loopback context, made
// current after it, in which the channels' voices are created.
const bool kNullDriverChosen = (setenv("ALSOFT_DRIVERS", "null", 0), true);

constexpr int kRate = 44100;
constexpr uint32_t kMusicSample = 0;       // offsets from sampleBase
constexpr uint32_t kEffectSample = 0x1000;
// A centred mono source reaches each stereo channel at this gain.
constexpr float kCentreGain = 0.5957f;

class SoundPlayback : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        (void)kNullDriverChosen;
        saved_ = Sim68k::hookClients;
        overrideDataFolder("/nonexistent-vexmoor-data");
        chips::initAudioChannels();
        chips::installAudioHooks();
        ASSERT_NE(audioManager, nullptr);
        ASSERT_TRUE(audioManager->hasOutput());
        device_ = alcLoopbackOpenDeviceSOFT(nullptr);
        ASSERT_NE(device_, nullptr);
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
        context_ = alcCreateContext(device_, attributes);
        ASSERT_NE(context_, nullptr);
        alcMakeContextCurrent(context_);
        for (int slot : {kSvcForwardSample, kSvcPlayTrack, kSvcNoOp37, kSvcSetMusicVolume}) fakeHostService(slot);
    }
    void TearDown() override {
        chips::destroyAudioChannels();
        alcMakeContextCurrent(nullptr);
        if (context_ != nullptr) alcDestroyContext(context_);
        if (device_ != nullptr) alcCloseDevice(device_);
        overrideDataFolder({});
        Sim68k::hookClients = saved_;
        SoundTest::TearDown();
    }

    // Square waves: the music's at amplitude 100, the effect's at 50 (of 128).
    void writeSamples() {
        for (uint32_t i = 0; i < 0x800; ++i) {
            const bool high = (i / 8) % 2 == 0;
            Sim68k::writeByte(kSampleBase + kMusicSample + i, static_cast<uint8_t>(high ? 100 : -100));
            Sim68k::writeByte(kSampleBase + kEffectSample + i, static_cast<uint8_t>(high ? 50 : -50));
        }
    }

    void audioTick() {
        setA(3, kCustom);
        setA(5, A5);
        call(entry::kAudioTick);
    }

    // The largest absolute sample of either stereo channel over the next `seconds`.
    float listen(double seconds) {
        std::vector<float> out(2 * static_cast<size_t>(seconds * kRate));
        alcRenderSamplesSOFT(device_, out.data(), static_cast<ALCsizei>(out.size() / 2));
        float peak = 0.0f;
        for (float s : out) peak = std::max(peak, std::fabs(s));
        return peak;
    }

    bool voiceLive(int c) {
        std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
        return audioManager->findVoice(chips::audioChannels->channel(c).voice) != nullptr &&
               chips::audioChannels->channel(c).active;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    Sim68k::HookClients saved_;
};

TEST_F(SoundPlayback, AModulesTrackAndAnEffectAreHeardOnTheirChannels) {
    Module m;
    Instrument music, effect;
    music.sample = kMusicSample;
    music.noteLength = 0x400;
    effect.sample = kEffectSample;
    effect.noteLength = 0x400;
    m.instruments = {Instrument{}, music, effect};
    m.envelopes = {{64, 64, 0, 64, 0, 0}};
    m.tracks = {{0, 0, 0}};
    m.patterns = {{0x84, 1, 0x83, 0, 0, 0x80}, {0x84, 2, 0x83, 0, 10, 0x80}};
    init(m);
    writeSamples();
    pokeLong(var(kMusicModulePtr), A5 + kMusicModuleBuffer);
    pokeByte(var(kNonLevelMusicLoaded), 0);
    pokeWord(kMusicRequestDelay, 1);
    pokeWord(kMusicTrackRequest, 0xFFFF);
    pokeWord(kIdleSoundSequence, 0xFFFF);
    pokeLong(var(kSfxSequencePtrs), kIdleSoundSequence);
    pokeLong(var(kSfxSequencePtrs + 4), kIdleSoundSequence);

    EXPECT_LT(listen(0.02), 1e-4f);
    setD(0, 0);
    setD(1, 0);
    call(entry::kPlayChannelTrack);
    audioTick();
    audioTick();
    EXPECT_TRUE(voiceLive(0));
    for (int c = 1; c < 4; ++c) EXPECT_FALSE(voiceLive(c)) << c;
    const float musicOnly = listen(0.05);
    EXPECT_NEAR(musicOnly, 100.0f / 128.0f * kCentreGain, 0.05f);

    setD(0, 2);
    setD(1, 1);
    call(entry::kPlayChannelEffect);
    audioTick();
    audioTick();
    EXPECT_TRUE(voiceLive(0));
    EXPECT_TRUE(voiceLive(2));
    EXPECT_FALSE(voiceLive(1));
    EXPECT_FALSE(voiceLive(3));
    {
        std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
        const Voice* v = audioManager->findVoice(chips::audioChannels->channel(2).voice);
        ASSERT_NE(v, nullptr);
        ALint rate = 0;
        alGetBufferi(v->buffer, AL_FREQUENCY, &rate);
        EXPECT_EQ(rate, static_cast<ALint>(chips::kPaulaClock / periodOf(10)));
    }
    EXPECT_GT(listen(0.05), musicOnly);

    // The music's channel switched off: what is left is the effect, at its own level.
    pokeWord(kDmacon, 0x0001);
    chips::updateAudioChannels();
    EXPECT_FALSE(voiceLive(0));
    EXPECT_NEAR(listen(0.05), 50.0f / 128.0f * kCentreGain, 0.05f);
}

}  // namespace
}  // namespace soundtest
