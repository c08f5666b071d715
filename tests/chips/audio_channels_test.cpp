/*
 * Drives the audio channels through their emulated registers and checks the OpenAL voices that
 * result, on a null driver that needs no sound card. A test fills the registers with setChannel,
 * then dmacon stores the DMA word and runs the update that acts on it. A channel knows its voice
 * by serial number, which voiceOf turns into a snapshot under the audio semaphore. Finished or
 * stopped voices stay in the manager's list until reapVoices removes them, so voice counts depend
 * on when it is called.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_manager.h"
#include "chips/audio_channels.h"
#include "platform/paths.h"
#include "runtime/hook.h"
#include "runtime/machine.h"

namespace {

using namespace chips;

// OpenAL Soft's null driver plays in real time without a sound card; it must be chosen before
// the first device is opened.
const bool kNullDriverChosen = (setenv("ALSOFT_DRIVERS", "null", 0), true);

constexpr uint32_t kSample = 0x40000;

// The channels on the null device, with the game's register stores made by hand.
class SoundChannels : public ::testing::Test {
protected:
    // The reset comes first so that each test starts from known memory. The output check is fatal
    // because without a device channels still become active but get no voice, and the voice tests
    // would fail for a misleading reason.
    void SetUp() override {
        Sim68k::resetMachineState();
        overrideDataFolder("/nonexistent-vexmoor-data");  // no sound bank
        initAudioChannels();
        ASSERT_NE(audioManager, nullptr);
        ASSERT_TRUE(audioManager->hasOutput());
        // A long sample (2 s at the slowest test rate), so a started voice is still playing.
        for (uint32_t i = 0; i < 2 * 65534u; ++i) {
            Sim68k::writeByte(kSample + i, static_cast<uint8_t>(i * 7));
        }
    }
    void TearDown() override {
        destroyAudioChannels();
        overrideDataFolder({});
    }

    // Only stores the values; no channel reacts until updateAudioChannels runs. The length counts
    // words, so 16000 means 32000 bytes.
    void setChannel(int c, uint32_t address, uint16_t length, uint16_t period, uint16_t volume) {
        Sim68k::writeLong(channelRegister(c, kAudioLocation), address);
        Sim68k::writeWord(channelRegister(c, kAudioLength), length);
        Sim68k::writeWord(channelRegister(c, kAudioPeriod), period);
        Sim68k::writeWord(channelRegister(c, kAudioVolume), volume);
    }
    // Bit 15 tells an on store from an off store and the low four bits name channels: 0x0003 is
    // off for channels 0 and 1. The word stays in the register, so a later update acts on it
    // again.
    void dmacon(uint16_t value) {
        Sim68k::writeWord(kAudioDmacon, value);
        updateAudioChannels();
    }

    // The live voice of channel c, or null; read under the audio semaphore.
    struct Seen {
        bool live = false;
        ALint state = 0;
        ALint rate = 0;
        ALint bytes = 0;
        float gain = -1.0f;
        uint64_t serial = 0;
    };
    Seen voiceOf(int c) {
        // Held until the return, because findVoice gives a pointer into a list that reaping
        // shortens; callers get copied values only.
        std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
        Seen s;
        const Voice* v = audioManager->findVoice(audioChannels->channel(c).voice);
        if (v == nullptr) return s;
        s.live = true;
        s.serial = v->serial;
        s.gain = v->gain;
        alGetSourcei(v->source, AL_SOURCE_STATE, &s.state);
        alGetBufferi(v->buffer, AL_FREQUENCY, &s.rate);
        alGetBufferi(v->buffer, AL_SIZE, &s.bytes);
        float alGain = -1.0f;
        alGetSourcef(v->source, AL_GAIN, &alGain);
        EXPECT_FLOAT_EQ(alGain, v->gain);
        return s;
    }
    size_t voiceCount() {
        std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
        return audioManager->voices().size();
    }
};

TEST_F(SoundChannels, ConstructionClearsTheChannelRegisters) {
    destroyAudioChannels();
    for (int c = 0; c < 4; ++c) setChannel(c, 0x123456, 9, 300, 40);
    initAudioChannels();
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(Sim68k::readLong(channelRegister(c, kAudioLocation)), 0u);
        EXPECT_EQ(Sim68k::readWord(channelRegister(c, kAudioLength)), 0u);
        EXPECT_EQ(Sim68k::readWord(channelRegister(c, kAudioPeriod)), 0u);
        EXPECT_EQ(Sim68k::readWord(channelRegister(c, kAudioVolume)), 0u);
        EXPECT_FALSE(audioChannels->channel(c).active);
    }
}

// 122 and 123 lie on either side of the shortest period that starts. Rate times period is nearly
// constant: 123 * 28836 = 3546828 and 428 * 8287 = 3546836.
TEST_F(SoundChannels, ThePeriodSetsTheRateAndTooShortAPeriodOrNoLengthStartsNothing) {
    struct Case {
        uint16_t period;
        uint16_t length;
        bool starts;
        ALint rate;
    };
    // A voice that starts is long enough (about a second) to be playing still when it is looked
    // at: the null device plays in real time, and a loaded machine may look some milliseconds late.
    const Case cases[] = {
        {122, 100, false, 0}, {123, 16000, true, 28836}, {428, 4000, true, 8287},
        {428, 0, false, 0},   {0x8000, 100, false, 0},  // a negative period
    };
    for (const Case& c : cases) {
        setChannel(0, kSample, c.length, c.period, 64);
        dmacon(0x8001);
        const Seen s = voiceOf(0);
        EXPECT_EQ(audioChannels->channel(0).active, c.starts) << c.period << " " << c.length;
        EXPECT_EQ(s.live, c.starts) << c.period;
        if (c.starts) {
            EXPECT_EQ(s.rate, c.rate) << c.period;
            EXPECT_EQ(s.bytes, 2 * c.length);
            EXPECT_EQ(s.state, AL_PLAYING);
        }
        dmacon(0x0001);
    }
}

// Flipping the top bit makes signed samples unsigned: 0x80 (-128) becomes 0x00, and 0x00 becomes
// 0x80. OpenAL's 8-bit formats take 128 as the zero level.
TEST_F(SoundChannels, SamplesAreCopiedAsUnsignedBytes) {
    const std::vector<uint8_t> signedBytes = {0x00, 0x7F, 0x80, 0xFF};
    for (size_t i = 0; i < signedBytes.size(); ++i) Sim68k::writeByte(kSample + uint32_t(i), signedBytes[i]);
    setChannel(2, kSample, 2, 400, 64);
    dmacon(0x8004);
    const uint8_t* converted = audioChannels->channel(2).sampleBuffer.get();
    EXPECT_EQ(std::vector<uint8_t>(converted, converted + 4), (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
}

TEST_F(SoundChannels, ASampleRunningPastTheEndOfMemoryIsCutThere) {
    // The length asks for 131070 bytes, but 10 remain before the end of memory. They are over in
    // about a millisecond, so the test asks that the voice is listed, not that it is playing.
    setChannel(1, Sim68k::kMemorySize - 10, 0xFFFF, 400, 64);
    Sim68k::writeByte(Sim68k::kMemorySize - 1, 0x01);
    dmacon(0x8002);
    const Seen s = voiceOf(1);
    ASSERT_TRUE(s.live);
    EXPECT_EQ(s.bytes, 10);
    EXPECT_EQ(audioChannels->channel(1).sampleBuffer[9], 0x81);
}

TEST_F(SoundChannels, ADmaOnStoreStartsEveryIdlePlayableChannel) {
    for (int c = 0; c < 4; ++c) setChannel(c, kSample, 30000, 400, 64);
    // An on store starts idle channels whatever its low bits say, so tests that expect one voice
    // rely on the unused channels keeping a zero period and length.
    dmacon(0x8001);  // names channel 0 only
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(audioChannels->channel(c).active) << c;
        EXPECT_TRUE(voiceOf(c).live) << c;
    }
    EXPECT_EQ(voiceCount(), 4u);
}

TEST_F(SoundChannels, VolumeGivesTheGainOfThePlayingVoice) {
    setChannel(0, kSample, 30000, 400, 32);
    dmacon(0x8001);
    // Gain is volume / 64, capped at 1: 32 gives 0.5, 16 gives 0.25, and 100 gives the same 1.0 as
    // 64.
    EXPECT_FLOAT_EQ(voiceOf(0).gain, 0.5f);
    struct Case {
        uint16_t volume;
        float gain;
    };
    for (const Case c : {Case{100, 1.0f}, Case{64, 1.0f}, Case{16, 0.25f}, Case{0, 0.0f}}) {
        Sim68k::writeWord(channelRegister(0, kAudioVolume), c.volume);
        updateAudioChannels();  // the last DMACON store is still DMA-on
        EXPECT_FLOAT_EQ(voiceOf(0).gain, c.gain) << c.volume;
    }
    EXPECT_EQ(voiceCount(), 1u);
}

TEST_F(SoundChannels, AnActiveChannelKeepsPlayingItsSampleWhenItsRegistersChange) {
    setChannel(0, kSample, 30000, 400, 64);
    dmacon(0x8001);
    const Seen before = voiceOf(0);
    // A restart from these registers would bring a new serial, twice the rate and 1000 bytes
    // instead of 60000.
    setChannel(0, kSample + 100, 500, 200, 64);
    dmacon(0x8001);
    const Seen after = voiceOf(0);
    EXPECT_EQ(after.serial, before.serial);
    EXPECT_EQ(after.rate, before.rate);
    EXPECT_EQ(after.bytes, 60000);
    EXPECT_EQ(voiceCount(), 1u);
}

TEST_F(SoundChannels, ADmaOffStoreStopsTheNamedChannelsOnly) {
    for (int c = 0; c < 4; ++c) setChannel(c, kSample, 30000, 400, 64);
    dmacon(0x800F);
    std::vector<uint64_t> serials;
    for (int c = 0; c < 4; ++c) serials.push_back(voiceOf(c).serial);
    dmacon(0x0003);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(audioChannels->channel(c).active, c >= 2) << c;
    }
    {
        // The stopped voices wait in the list for the next reaping.
        std::lock_guard<BinarySemaphore> hold(*audioSemaphore);
        ASSERT_EQ(audioManager->voices().size(), 4u);
        for (int c = 0; c < 4; ++c) {
            ALint state = 0;
            alGetSourcei(audioManager->findVoice(serials[size_t(c)])->source, AL_SOURCE_STATE, &state);
            EXPECT_EQ(state, c >= 2 ? AL_PLAYING : AL_STOPPED) << c;
        }
    }
    reapVoices();
    EXPECT_EQ(voiceCount(), 2u);
    // Idle again, the channels start anew on the next DMA-on store.
    dmacon(0x8003);
    EXPECT_TRUE(voiceOf(0).live);
    EXPECT_NE(voiceOf(0).serial, serials[0]);
    EXPECT_EQ(voiceOf(2).serial, serials[2]);
}

TEST_F(SoundChannels, AReapedVoiceIsNeverTouchedAgain) {
    setChannel(0, kSample, 8, 400, 64);  // 16 bytes: over in under 2 ms
    dmacon(0x8001);
    const uint64_t first = audioChannels->channel(0).voice;
    // Playback takes real time, so the test polls. 500 rounds of 2 ms allow at least a second, and
    // the loop ends once the voice is reaped.
    for (int i = 0; i < 500 && voiceCount() > 0; ++i) {
        reapVoices();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(voiceCount(), 0u);
    // A new voice for another channel may reuse the reaped one's memory; the channel must
    // still not take it for its own.
    setChannel(1, kSample, 30000, 400, 64);
    dmacon(0x8002);
    // Volume 10 would mean a gain of 10/64, and the off store would stop a voice. Channel 0's
    // serial no longer finds one, so channel 1's voice must keep its gain and go on playing.
    Sim68k::writeWord(channelRegister(0, kAudioVolume), 10);
    dmacon(0x0001);
    EXPECT_FALSE(audioChannels->channel(0).active);
    const Seen other = voiceOf(1);
    EXPECT_NE(other.serial, first);
    EXPECT_EQ(other.state, AL_PLAYING);
    EXPECT_FLOAT_EQ(other.gain, 1.0f);
}

TEST_F(SoundChannels, TheHookReachesTheChannelsThroughItsClientSlots) {
    // The slots are shared by the whole process and are put back at the end. The checks are
    // EXPECT, not ASSERT, so a failed one still reaches that line.
    const Sim68k::HookClients saved = Sim68k::hookClients;
    installAudioHooks();
    EXPECT_EQ(Sim68k::hookClients.updateAudioChannels, &updateAudioChannels);
    EXPECT_EQ(Sim68k::hookClients.reapVoices, &::reapVoices);
    setChannel(3, kSample, 30000, 400, 64);
    Sim68k::writeWord(kAudioDmacon, 0x8008);
    Sim68k::hookClients.updateAudioChannels();
    EXPECT_TRUE(audioChannels->channel(3).active);
    Sim68k::hookClients = saved;
}

TEST_F(SoundChannels, DestroyingStopsTheVoicesAndTheManager) {
    setChannel(0, kSample, 30000, 400, 64);
    dmacon(0x8001);
    // Called while a voice is playing. TearDown calls it again, so it has to accept channels that
    // are already gone.
    destroyAudioChannels();
    EXPECT_EQ(audioChannels, nullptr);
    EXPECT_EQ(audioManager, nullptr);
    EXPECT_EQ(audioSemaphore, nullptr);
    updateAudioChannels();  // harmless with no channels
    reapVoices();
}

// With no audio device the channels take every store and play nothing.
TEST(SoundChannelsWithoutDevice, RunSilently) {
    // The threadsafe style runs the test binary afresh for the child process, so the driver is
    // chosen there before a device is opened, and the parent keeps its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 2 marks a channel that did not become active. The pattern is anchored at both
    // ends, so any further output on stderr fails the test.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            Sim68k::resetMachineState();
            initAudioChannels();
            for (int c = 0; c < 4; ++c) {
                Sim68k::writeLong(channelRegister(c, kAudioLocation), kSample);
                Sim68k::writeWord(channelRegister(c, kAudioLength), 100);
                Sim68k::writeWord(channelRegister(c, kAudioPeriod), 300);
                Sim68k::writeWord(channelRegister(c, kAudioVolume), 40);
            }
            Sim68k::writeWord(kAudioDmacon, 0x800F);
            updateAudioChannels();
            if (!audioChannels->channel(0).active) std::exit(2);
            reapVoices();
            Sim68k::writeWord(kAudioDmacon, 0x000F);
            updateAudioChannels();
            destroyAudioChannels();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^no audio device could be opened: the game runs without sound\n$");
}

}  // namespace
