// The game's sound interface: the music request with its waits, the start-up silence, the
// channel wrappers with their guards and the all-channel commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

// Checks the sound interface routines by what they send out: host services and driver entries are
// replaced by fakes that append to one journal, so a test can compare the order of calls as well
// as their arguments. Each test sets registers and game variables, calls an entry, then looks at
// the journal, the registers or the audio registers. Set-up leaves both guards open, and tests
// close them by changing the module pointer or the music flag. The two waiting tests instead
// change memory while the routine runs, since it would otherwise wait on a tick that is not there.
class SoundInterface : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        for (int slot : {kSvcForwardSample, kSvcPlayTrack, kSvcNoOp37, kSvcSetMusicVolume}) {
            fakeHostService(slot, [this, slot] { journal.push_back("svc" + std::to_string(slot)); });
        }
        fakeDriver(entry::kSoundPlayEffect, "effect");
        fakeDriver(entry::kSoundStartTrack, "track");
        fakeDriver(entry::kSoundSetVolume, "volume");
        fakeRoutine(entry::kResetSoundChannels, [this] { journal.push_back("reset"); });
        // A non-zero module pointer lets the effect, track and replacement wrappers through; a
        // zero flag does the same for volume.
        pokeLong(var(kMusicModulePtr), A5 + kMusicModuleBuffer);
        pokeByte(var(kNonLevelMusicLoaded), 0);
    }
    // D0 is logged as signed, so a channel of 0xFFFFFFFF reads "-1" in the journal, while D1 stays
    // unsigned.
    void fakeDriver(uint32_t slot, std::string name) {
        fakeRoutine(slot, [this, name] {
            journal.push_back(name + " " + std::to_string(static_cast<int32_t>(d(0))) + "," +
                              std::to_string(d(1)));
        });
    }
    std::vector<std::string> journal;
};

TEST_F(SoundInterface, WrappersTellTheHostThenTheDriverAndDoNothingWhileGuarded) {
    struct Case {
        uint32_t routine;
        std::vector<std::string> open, guarded;
    };
    // With a null module pointer the first three wrappers must not reach even the host. Volume
    // ignores that pointer, so both of its columns are equal.
    const Case cases[] = {
        {entry::kPlayChannelEffect, {"svc35", "effect 2,9"}, {}},
        {entry::kPlayChannelTrack, {"svc37", "track 2,9"}, {}},
        {entry::kPlayReplacementMusic, {"svc36"}, {}},
        {entry::kSetChannelVolume, {"svc38", "volume 2,9"}, {"svc38", "volume 2,9"}},
    };
    for (const Case& c : cases) {
        for (bool guarded : {false, true}) {
            journal.clear();
            pokeLong(var(kMusicModulePtr), guarded ? 0 : A5 + kMusicModuleBuffer);
            setD(0, 2);
            setD(1, 9);
            // A marker value: the wrappers must hand back A4 as well as D0 and D1.
            setA(4, 0x4444);
            call(c.routine);
            EXPECT_EQ(journal, guarded ? c.guarded : c.open) << std::hex << c.routine << guarded;
            EXPECT_EQ(d(0), 2u);
            EXPECT_EQ(d(1), 9u);
            EXPECT_EQ(a(4), 0x4444u);
        }
    }
    // The volume's own guard: a front-end or sequence module.
    pokeLong(var(kMusicModulePtr), A5 + kMusicModuleBuffer);
    // A non-zero flag must stop the host call too, both for a direct volume call and for the two
    // commands that set all channels.
    pokeByte(var(kNonLevelMusicLoaded), 0xFF);
    journal.clear();
    setD(0, 0xFFFFFFFF);
    setD(1, 64);
    call(entry::kSetChannelVolume);
    call(entry::kMuteMusic);
    call(entry::kSetFullVolumeAllChannels);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SoundInterface, StopAllSoundSendsTrackEffectAndSilenceToChannelsThreeDownToZero) {
    setD(0, 0x1234);
    setD(1, 0x5678);
    call(entry::kStopAllSound);
    // One reset comes first, then seven entries per channel, 29 in all. The host's track service
    // is expected twice before each single driver call.
    std::vector<std::string> expected = {"reset"};
    for (int c = 3; c >= 0; --c) {
        const std::string n = std::to_string(c);
        for (const char* s : {"svc37", "svc37"}) expected.push_back(s);
        expected.push_back("track " + n + ",37");
        expected.push_back("svc35");
        expected.push_back("effect " + n + ",37");
        expected.push_back("svc38");
        expected.push_back("volume " + n + ",0");
    }
    EXPECT_EQ(journal, expected);
    // The loop loads its own channel and command numbers into D0 and D1, so the caller's values
    // must be restored.
    EXPECT_EQ(d(0), 0x1234u);
    EXPECT_EQ(d(1), 0x5678u);
}

TEST_F(SoundInterface, TheOtherAllChannelCommands) {
    call(entry::kMuteMusic);
    call(entry::kSetFullVolumeAllChannels);
    // Volume for all channels is one call with channel -1, not a loop over four channels.
    EXPECT_EQ(journal, (std::vector<std::string>{"svc38", "volume -1,0", "svc38", "volume -1,64"}));
    journal.clear();
    call(entry::kPlayEffect37AllChannels);
    EXPECT_EQ(journal, (std::vector<std::string>{"reset", "svc35", "effect 3,37", "svc35", "effect 2,37",
                                                 "svc35", "effect 1,37", "svc35", "effect 0,37"}));
    journal.clear();
    call(entry::kPlayTrack37AllChannels);
    // Four channels with three entries each, two host calls and one driver call, leave no room for
    // a reset entry.
    EXPECT_EQ(journal.size(), 12u);
    EXPECT_EQ(journal.back(), "track 0,37");
}

TEST_F(SoundInterface, SilenceAudioPointsEveryChannelAtTheSilentWord) {
    // Filled with ones so that the clearing of both longs shows.
    pokeLong(0x100, 0xFFFFFFFF);
    pokeLong(0x104, 0xFFFFFFFF);
    // Volume 33 and the DMACON value below are markers that must survive: only pointer and length
    // are rewritten.
    for (int c = 0; c < 4; ++c) pokeWord(audio(c, kAudioVolume), 33);
    pokeWord(kDmacon, 0x1111);
    call(entry::kSilenceAudio);
    EXPECT_EQ(peekLong(0x100), 0u);
    EXPECT_EQ(peekLong(0x104), 0u);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(peekLong(audio(c, 0)), 0x100u) << c;
        EXPECT_EQ(peekWord(audio(c, kAudioLength)), 1u) << c;
        EXPECT_EQ(peekWord(audio(c, kAudioVolume)), 33u) << c;
    }
    EXPECT_EQ(peekWord(kDmacon), 0x1111u);
    EXPECT_EQ(d(0), 0x100u);
    EXPECT_EQ(d(1), 1u);
}

TEST_F(SoundInterface, PlayMusicTrackWaitsOutAFadeThenPostsAndWaitsForTheAcknowledgement) {
    // A negative fade is one still running. The hook below raises it by one each time, -3 to 0,
    // and the loader must not be entered before it reaches 0.
    pokeWord(var(kMusicFade), static_cast<uint16_t>(-3));
    pokeWord(kMusicRequestDelay, 7);
    pokeWord(kMusicTrackRequest, 0xFFFF);
    int16_t fadeAtLoad = 99;
    fakeRoutine(entry::kLoadFrontEndMusic, [&] {
        fadeAtLoad = static_cast<int16_t>(peekWord(var(kMusicFade)));
        // Replaces the whole of D0, so the 0xABCD in the caller's high word is gone by the time
        // the routine returns.
        setD(0, 13);
    });
    fakeRoutine(entry::kWaitFrames);
    // The tick's side, every few instructions: the fade runs out, a waiting request is taken.
    everyInstructions(5, [this] {
        const auto fade = static_cast<int16_t>(peekWord(var(kMusicFade)));
        if (fade < 0) pokeWord(var(kMusicFade), static_cast<uint16_t>(fade + 1));
        if (static_cast<int16_t>(peekWord(kMusicTrackRequest)) >= 0) {
            // The delay must already be 1 when the request becomes visible, or the tick could take
            // the request with the old delay of 7.
            EXPECT_EQ(peekWord(kMusicRequestDelay), 1u);
            // A negative request word is the acknowledgement that ends the routine's wait.
            pokeWord(kMusicTrackRequest, 0xFFFF);
        }
    });
    setD(0, 0xABCD0006);
    call(entry::kPlayMusicTrack);
    EXPECT_EQ(fadeAtLoad, 0);
    EXPECT_EQ(peekWord(var(kMusicFade)), 64u);
    ASSERT_EQ(callsOf(entry::kWaitFrames).size(), 1u);
    EXPECT_EQ(callsOf(entry::kWaitFrames)[0].d[0] & 0xFFFF, 10u);
    EXPECT_EQ(d(0), 0x00000006u);  // the track's word, above it the loader's 0
    EXPECT_EQ(Sim68k::statusRegister & 0xFFFF, 0x2000u);
}

TEST_F(SoundInterface, WaitMusicStartGivesUpAfterSixtyFiveFrames) {
    // No request is pending and the fade is 0, so nothing ends the wait early and the frame limit
    // decides.
    pokeWord(kMusicTrackRequest, 0xFFFF);
    pokeWord(var(kMusicFade), 0);
    fakeRoutine(entry::kWaitFrame);
    setD(0, 0x77);
    call(entry::kWaitMusicStart);
    EXPECT_EQ(callsOf(entry::kWaitFrame).size(), 65u);
    EXPECT_EQ(d(0), 0x77u);
    fakeRoutine(entry::kWaitFrame, [this] {
        // The call record keeps the first run's 65 entries, so 65 + 3 is the third frame of the
        // second run; the fade turning non-zero must end the wait there.
        if (callsOf(entry::kWaitFrame).size() == 65 + 3) pokeWord(var(kMusicFade), 64);
    });
    call(entry::kWaitMusicStart);
    EXPECT_EQ(callsOf(entry::kWaitFrame).size(), 65u + 3u);
}

}  // namespace
}  // namespace soundtest
