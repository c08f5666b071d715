// Voice processing of the sound driver: envelopes, volume scaling, tremolo, vibrato, slides, the
// note start with its DMA and loop ticks, and the instrument selection.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

// The tests either let ticks play a pattern or call one routine directly on a voice that
// startHeldNote has prepared. Fields poked by hand must be written after startHeldNote, because it
// loads a new module and starts the track again.
class SoundVoices : public SoundTest {
protected:
    // Instrument 1 with the envelope given; a pattern that selects it and holds one long note,
    // optionally released on the second row.
    void startHeldNote(const std::array<uint8_t, 6>& envelope, bool release = false) {
        Module m;
        m.instruments = {Instrument{}, Instrument{}};
        // An envelope is six bytes, so byte offset 6 reaches the second entry of the list below,
        // the one passed in. The all-zero envelope in front of it belongs to instrument 0.
        m.instruments[1].envelopeOffset = 6;
        m.envelopes = {{0, 0, 0, 0, 0, 0}, envelope};
        m.tracks = {{0, 0, 0}};
        if (release) {
            m.patterns = {{0x84, 1, 0x82, 1, 0x83, 1, 0, 0x81, 0x83, 0, 0x87, 0x80}};
        } else {
            m.patterns = {{0x84, 1, 0x83, 0, 0, 0x80}};
        }
        init(m);
        driverCall(entry::kSoundStartTrack, 0, 0);
    }
    // Each sample is taken after its tick, so the first entry is the level that the first tick
    // leaves, not the state before the track ran.
    std::vector<int> levelsOver(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            tick();
            out.push_back(field8(0, kEnvLevel));
        }
        return out;
    }
    // Calls one voice routine on channel 0 as the tick would.
    void onChannel0(uint32_t routine) {
        // The routines take their context in registers: the channel's record in A0, the driver's
        // state in A5 and the custom chip base in A6. Further inputs, such as A2, D0 or D1, are
        // left alone here, so a test has to set them before this call.
        setA(0, channelAt(0));
        setA(5, kSoundDriverState);
        setA(6, kCustom);
        call(routine);
    }
};

// A ramp shows its start level on the first tick and reaches its end after the given number of
// steps, rounding down in between. A decay from 64 to 32 in three ticks passes 53 and 42. The step
// comes from a signed byte: from 0 to 200 the difference reads as -56, so four ticks move by -14
// each and pass 242, 228 and 214 before landing on 200.
TEST_F(SoundVoices, EnvelopeRampsCountTheirTicksAndWrapThroughTheSignedDelta) {
    struct Case {
        const char* what;
        std::array<uint8_t, 6> envelope;  // start, peak, attack, sustain, decay, release
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"attack of four ticks", {0, 64, 4, 64, 0, 0}, {0, 16, 32, 48, 64, 64}},
        {"no attack, decay of three", {0, 64, 0, 32, 3, 0}, {64, 64, 53, 42, 32, 32}},
        {"decay of none", {0, 64, 0, 20, 0, 0}, {64, 20, 20}},
        {"ends more than 127 apart", {0, 200, 4, 200, 0, 0}, {0, 242, 228, 214, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startHeldNote(c.envelope);
        EXPECT_EQ(levelsOver(static_cast<int>(c.levels.size())), c.levels);
    }
}

TEST_F(SoundVoices, AReleaseRampsToZeroAndItsLastTickRescalesTheOldVolume) {
    startHeldNote({10, 10, 0, 10, 0, 3}, true);
    // The first tick only starts the note. The release stands on the second row, so the loop below
    // still sees the held level 10 in its first sample.
    tick();
    EXPECT_EQ(peekWord(audio(0, kAudioVolume)), 10u);
    std::vector<int> levels, volumes;
    for (int i = 0; i < 5; ++i) {
        tick();
        levels.push_back(field8(0, kEnvLevel));
        volumes.push_back(peekWord(audio(0, kAudioVolume)));
    }
    EXPECT_EQ(levels, (std::vector<int>{10, 6, 3, 0, 0}));
    // The fourth sample already has level 0, yet the register still holds 3; the zero reaches it
    // one tick later. Code that took level 0 to mean silence would be a tick early.
    EXPECT_EQ(volumes, (std::vector<int>{10, 6, 3, 3, 0}));
    EXPECT_EQ(field8(0, kEnvPhase), 0);
}

TEST_F(SoundVoices, VolumeIsScaledByBothFactorsAndLimitedOnlyAtTheRegister) {
    startHeldNote({0, 64, 0, 64, 0, 0});
    struct Case {
        uint16_t level, instrument, channel, audxvol;
        int16_t voiceVolume;
    };
    // A factor of 64 leaves the level as it is, so 32 with a channel volume of 32 gives 16. The
    // stored voice volume keeps 200 while the register gets 64. In the last case 255 * 255 is
    // 65025, which reads as -511 in 16 signed bits; a 64th of that, rounded down, is -8, and the
    // register gets 0.
    const Case cases[] = {
        {64, 64, 64, 64, 64}, {200, 64, 64, 64, 200}, {32, 64, 32, 16, 16},
        {255, 255, 64, 0, -8},  // the 16-bit product wraps
    };
    for (const Case& c : cases) {
        pokeWord(channelAt(0) + kVoiceVolume, c.level);
        pokeWord(channelAt(0) + kInstrumentVolume, c.instrument);
        pokeWord(kSoundDriverState + kDriverChannelVolume, c.channel);
        // onChannel0 does not touch A2, so the test itself points it at the channel's audio
        // registers.
        setA(2, audio(0, 0));
        onChannel0(entry::kWriteMusicVoiceVolume);
        EXPECT_EQ(peekWord(audio(0, kAudioVolume)), c.audxvol) << c.level;
        EXPECT_EQ(static_cast<int16_t>(field16(0, kVoiceVolume)), c.voiceVolume) << c.level;
    }
}

TEST_F(SoundVoices, TremoloScalesTheVolumeByASignedFractionAndWraps) {
    startHeldNote({0, 64, 0, 64, 0, 0});
    constexpr uint32_t kTable = 0x120000;
    // As signed bytes these are -128, 127 and -1.
    poke(kTable, {0x80, 0x7F, 0xFF});
    pokeLong(channelAt(0) + kTremoloTable, kTable);
    pokeLong(channelAt(0) + kTremoloPos, 0);
    pokeLong(channelAt(0) + kTremoloEnd, 3);
    pokeWord(channelAt(0) + kTremoloLoopStart, 1);
    // Each row is the volume before, the volume after and the position after. The routine adds
    // volume * entry / 128, rounded down: 64 - 64 is 0, 64 + 63 is 127, and 1 with entry -1 loses
    // a whole step and becomes 0. The position moves one byte per call and reaches the end, 3, on
    // the last one.
    const std::array<std::array<int, 3>, 3> cases = {{{64, 0, 1}, {64, 127, 2}, {1, 0, 2}}};
    for (const auto& c : cases) {
        pokeWord(channelAt(0) + kVoiceVolume, static_cast<uint16_t>(c[0]));
        onChannel0(entry::kApplyMusicVoiceTremolo);
        EXPECT_EQ(field16(0, kVoiceVolume), c[1]);
        EXPECT_EQ(field32(0, kTremoloPos), static_cast<uint32_t>(c[2]));  // at its end: to 2 x loop start
    }
}

TEST_F(SoundVoices, VibratoOnPeriod428) {
    startHeldNote({0, 64, 0, 64, 0, 0});
    constexpr uint32_t kTable = 0x120000;
    // A negative entry raises the period by period * n / 128 and a positive one lowers it by about
    // half as much, so equal amounts up and down bend by similar musical distances. Entry -64
    // gives 428 + 214 = 642, while 64 gives 428 - 107 = 321. At the extremes -128 doubles the
    // period and 127 nearly halves it.
    const std::array<std::pair<uint8_t, uint16_t>, 6> cases = {
        {{127, 216}, {0x80, 856}, {1, 426}, {0xFF, 432}, {64, 321}, {0xC0, 642}}};
    for (size_t i = 0; i < cases.size(); ++i) Sim68k::writeByte(kTable + static_cast<uint32_t>(i), cases[i].first);
    pokeLong(channelAt(0) + kVibratoTable, kTable);
    pokeLong(channelAt(0) + kVibratoPos, 0);
    pokeLong(channelAt(0) + kVibratoEnd, 0);  // never reached: an end of 0 does not wrap
    pokeWord(channelAt(0) + kBasePeriod, 428);
    // With no slide running and no offset left over, the period depends on the base period and the
    // table entry alone.
    pokeByte(channelAt(0) + kSlideCount, 0);
    pokeLong(channelAt(0) + kSlideOffset, 0);
    for (const auto& c : cases) {
        onChannel0(entry::kUpdateMusicVoicePeriod);
        EXPECT_EQ(field16(0, kPeriod), c.second) << int(c.first);
        EXPECT_EQ(peekWord(audio(0, kAudioPeriod)), c.second) << int(c.first);
    }
    EXPECT_EQ(field32(0, kVibratoPos), 6u);
}

TEST_F(SoundVoices, ASlideAddsTheFloorOfItsOffsetAndTheOffsetStays) {
    startHeldNote({0, 64, 0, 64, 0, 0});
    // Without a vibrato table the slide works on the stored period, which is why this test sets
    // kPeriod and not kBasePeriod.
    pokeLong(channelAt(0) + kVibratoTable, 0);
    pokeWord(channelAt(0) + kPeriod, 300);
    pokeByte(channelAt(0) + kSlideCount, 3);
    // The step is 16.16 fixed point, so -0x8000 is minus one half. The offset runs -0.5, -1, -1.5
    // and then stays, since the count of 3 is used up. Its floors -1, -1 and -2 give 299, 299 and
    // 298. The sum goes to the register and not back into the stored period, or the values would
    // drift further down on each call.
    pokeLong(channelAt(0) + kSlideStep, static_cast<uint32_t>(-0x8000));
    pokeLong(channelAt(0) + kSlideOffset, 0);
    std::vector<int> periods;
    for (int i = 0; i < 5; ++i) {
        onChannel0(entry::kUpdateMusicVoicePeriod);
        periods.push_back(peekWord(audio(0, kAudioPeriod)));
    }
    EXPECT_EQ(periods, (std::vector<int>{299, 299, 298, 298, 298}));
    EXPECT_EQ(field8(0, kSlideCount), 0);
}

TEST_F(SoundVoices, DmaGoesOnOneTickAfterTheNoteAndTheLoopFollowsAnotherTickLater) {
    Module m;
    m.instruments = {Instrument{}, Instrument{}};
    m.instruments[1].sample = 0x100;
    // Starts and lengths count words, while the address registers hold bytes: noteStart 4 becomes
    // sample + 8 and loopStart 8 becomes sample + 16.
    m.instruments[1].noteStart = 4;
    m.instruments[1].noteLength = 0x20;
    m.instruments[1].loopStart = 8;
    m.instruments[1].loopLength = 0x10;
    m.tracks = {{0, 0, 0}};
    m.patterns = {{0x84, 1, 0x83, 0, 0, 0x80}};
    init(m);
    driverCall(entry::kSoundStartTrack, 2, 0);
    const uint32_t sample = kSampleBase + 0x100;
    tick();  // T
    // Bit 15 of DMACON chooses between setting and clearing. 0x0004 therefore switches channel 2
    // off, and 0x8204 a tick later switches it on together with the master enable.
    EXPECT_EQ(peekWord(kDmacon), 0x0004u);
    EXPECT_EQ(peekLong(audio(2, 0)), sample + 8);
    EXPECT_EQ(peekWord(audio(2, kAudioLength)), 0x20u);
    EXPECT_EQ(peekWord(sample + 8), 0u);  // the note's first word silenced
    EXPECT_EQ(peekWord(sample + 10), 0x4A4Bu);
    EXPECT_EQ(peekWord(audio(2, kAudioPeriod)), periodOf(0));
    tick();  // T+1
    EXPECT_EQ(peekWord(kDmacon), 0x8204u);
    EXPECT_EQ(peekLong(audio(2, 0)), sample + 8);
    tick();  // T+2
    // The audio hardware takes over address and length when DMA starts, so the loop values written
    // now apply once the first pass has ended. Written a tick sooner, they would replace the start
    // of the note.
    EXPECT_EQ(peekLong(audio(2, 0)), sample + 16);
    EXPECT_EQ(peekWord(audio(2, kAudioLength)), 0x10u);
    EXPECT_EQ(field8(2, kLoopPending), 0xFE);
}

// A note's DMA starts one tick after it and its loop is written two ticks after it. With notes in
// ticks 1 and 2, the first note's loop and the second note's DMA start both fall in tick 3.
TEST_F(SoundVoices, ANoteInTheTickAfterAnotherFindsTheLoopPendingAndTheLoopWinsTheStart) {
    Module m;
    m.instruments = {Instrument{}, Instrument{}};
    m.instruments[1].noteLength = 0x20;
    m.instruments[1].loopStart = 8;
    m.instruments[1].loopLength = 0x10;
    m.tracks = {{0, 0, 0}};
    m.patterns = {{0x84, 1, 0x82, 1, 0x83, 1, 0, 0x83, 0, 2, 0x80}};
    init(m);
    driverCall(entry::kSoundStartTrack, 0, 0);
    ticks(2);  // the second note starts after this tick's DMA start
    EXPECT_EQ(peekLong(audio(0, 0)), kSampleBase);
    tick();
    // Loop registers first, then the DMA start: the DMA begins on the loop part.
    EXPECT_EQ(peekWord(kDmacon), 0x8201u);
    EXPECT_EQ(peekLong(audio(0, 0)), kSampleBase + 16);
}

TEST_F(SoundVoices, SelectingTheSameInstrumentKeepsItsTablesRunningAndANoteNeverResetsThem) {
    startHeldNote({0, 64, 0, 64, 0, 0});
    tick();  // instrument 1 selected, its note started
    // These are marker values, so finding them unchanged shows that the routines wrote nothing
    // here.
    pokeLong(channelAt(0) + kVibratoPos, 5);
    pokeLong(channelAt(0) + kTremoloPos, 7);
    pokeWord(channelAt(0) + kInstrumentVolume, 33);
    setD(0, 1);
    onChannel0(entry::kSetMusicVoiceInstrument);
    EXPECT_EQ(field32(0, kVibratoPos), 5u);
    EXPECT_EQ(field16(0, kInstrumentVolume), 33u);
    setD(1, 500);
    onChannel0(entry::kStartMusicVoiceNote);
    EXPECT_EQ(field32(0, kVibratoPos), 5u);
    EXPECT_EQ(field32(0, kTremoloPos), 7u);
    EXPECT_EQ(field16(0, kBasePeriod), 500u);
    // Another instrument starts its tables from 0 and copies its fields.
    setD(0, 0);
    // Another marker: selecting an instrument has to hand A2 back as it was.
    setA(2, 0x5555);
    onChannel0(entry::kSetMusicVoiceInstrument);
    EXPECT_EQ(field32(0, kVibratoPos), 0u);
    EXPECT_EQ(field16(0, kInstrumentVolume), 64u);
    EXPECT_EQ(field32(0, kInstrumentAddress), chunkData(1));
    EXPECT_EQ(a(2), 0x5555u);
}

// The effect voice has its own copy of the voice fields, kEffectVoice bytes further on in the same
// channel record. The instrument number is the exception and lies at kEffectSequencer.
TEST_F(SoundVoices, TheEffectTwinsWorkOnTheEffectVoicesFields) {
    startHeldNote({0, 64, 4, 64, 0, 0});
    setD(0, 1);
    onChannel0(entry::kSetEffectVoiceInstrument);
    EXPECT_EQ(field8(0, kInstrumentNumber + kEffectSequencer), 1);
    EXPECT_EQ(field32(0, kInstrumentAddress + kEffectVoice), chunkData(1) + kInstrumentSize);
    setD(1, 400);
    onChannel0(entry::kStartEffectVoiceNote);
    EXPECT_EQ(field16(0, kBasePeriod + kEffectVoice), 400u);
    EXPECT_EQ(field8(0, kEnvPhase + kEffectVoice), 4);
    EXPECT_EQ(field8(0, kDmaStartPending + kEffectVoice), 0xFF);
    // No tick has run, so the music voice has not started its note. A flag set here would mean
    // that the effect routine wrote to the wrong voice.
    EXPECT_EQ(field8(0, kDmaStartPending), 0);
    std::vector<int> levels;
    for (int i = 0; i < 5; ++i) {
        onChannel0(entry::kUpdateEffectVoiceVolume);
        levels.push_back(peekWord(audio(0, kAudioVolume)));
    }
    EXPECT_EQ(levels, (std::vector<int>{0, 16, 32, 48, 64}));
    onChannel0(entry::kReleaseEffectVoiceEnvelope);
    EXPECT_EQ(field8(0, kEnvPhase + kEffectVoice), 0xFF);
    // The release heads from level 64 to 0, so the stored difference is -64.
    EXPECT_EQ(static_cast<int8_t>(field8(0, kEnvDelta + kEffectVoice)), -64);
}

}  // namespace
}  // namespace soundtest
