// The sound driver's entries and tick, and its pattern sequencers, on small modules.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

// Two instruments (a voice must select one before its first note; 0x84 0 selects nothing).
Module twoInstruments() {
    // The first Instrument{} only fills number 0, so patterns on this module select number 1 with
    // the bytes 0x84, 1.
    Module m;
    m.instruments = {Instrument{}, Instrument{}};
    return m;
}

class SoundDriver : public SoundTest {};

// The init turns the offsets in the module into addresses and writes them back into the instrument
// records. A zero offset still gives a sample address, the sample base itself, but a zero table
// offset stays zero and so keeps meaning that there is no table.
TEST_F(SoundDriver, InitKeepsTheChunksRelocatesTheInstrumentsAndClearsTheChannels) {
    Module m;
    Instrument zero;  // sample offset 0, no tables
    zero.noteStart = 5;
    Instrument tables;
    tables.sample = 0x40;
    tables.vibrato = 0x200;
    tables.tremolo = 0x300;
    // 0x8001 * 2 is 0x10002, and the stored word keeps only 0x0002. The first instrument's 5
    // becomes 10.
    tables.noteStart = 0x8001;  // doubled as a 16-bit word
    m.instruments = {zero, tables};
    m.patterns = {{0x80}};
    // Something left in a channel record and a playing bit from before.
    pokeLong(channelAt(2) + kPatternPos + kEffectSequencer, 0x1234);
    // 0x44 sets a music bit and an effect bit of channel 2. The init leaves this byte alone, so a
    // test that needs it clear has to write it itself.
    pokeByte(kSoundDriverState + kDriverPlayingBits, 0x44);
    init(m);

    EXPECT_EQ(peekLong(kSoundDriverState + kDriverSampleBase), kSampleBase);
    // The driver state holds the address of chunk n's data in the long at offset 4 * n, for chunks
    // 1 to 7.
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(peekLong(kSoundDriverState + 4u * static_cast<uint32_t>(n)), chunkData(n)) << n;
    }
    const uint32_t i0 = chunkData(1), i1 = i0 + kInstrumentSize;
    EXPECT_EQ(peekLong(i0 + kInstSampleAddress), kSampleBase);
    EXPECT_EQ(peekLong(i0 + kInstVibratoTable), 0u);
    EXPECT_EQ(peekLong(i0 + kInstTremoloTable), 0u);
    EXPECT_EQ(peekWord(i0 + kInstNoteStartOffset), 10u);
    EXPECT_EQ(peekLong(i1 + kInstSampleAddress), kSampleBase + 0x40);
    EXPECT_EQ(peekLong(i1 + kInstVibratoTable), kSampleBase + 0x200);
    EXPECT_EQ(peekLong(i1 + kInstTremoloTable), kSampleBase + 0x300);
    EXPECT_EQ(peekWord(i1 + kInstNoteStartOffset), 0x0002u);

    EXPECT_EQ(peekWord(kSoundDriverState + kDriverChannelVolume), 64u);
    EXPECT_EQ(peekLong(kSoundDriverState + kDriverVolumeByChannel), 0x40404040u);
    EXPECT_EQ(peekWord(kSoundDriverState + kDriverMode), 13u);
    EXPECT_EQ(state8(kDriverMusicEnabled), 0xFF);
    EXPECT_EQ(state8(kDriverEffectsEnabled), 0xFF);
    EXPECT_EQ(state8(kDriverPlayingBits), 0x44);  // not written by the init
    // Each channel record carries two voices, one for music and one for effects at kEffectVoice.
    // Both use the same hardware channel, so both hold the same DMA bit, 1 << c.
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(field32(c, kAudioRegisterBase), audio(c, 0)) << c;
        EXPECT_EQ(field16(c, kDmaBit), 1u << c) << c;
        EXPECT_EQ(field16(c, kDmaBit + kEffectVoice), 1u << c) << c;
        EXPECT_EQ(field32(c, kPatternPos + kEffectSequencer), 0u) << c;
    }
    // Every register comes back as it went in.
    EXPECT_EQ(a(0), kModule);
    EXPECT_EQ(a(1), kSamples);
    EXPECT_EQ(a(5), A5);
}

// D0 is the channel and D1 the volume. Exactly 64 is kept as full volume and other values lose all
// but their low six bits: 65 gives 1, 128 gives 0 and 100 gives 36. The channel wraps at four, so
// 6 means channel 2, unless its low byte is negative, which sets all four.
TEST_F(SoundDriver, SetVolumeFoldsAnythingButSixtyFourAndANegativeChannelMeansAll) {
    init(twoInstruments());
    struct Case {
        uint32_t d0, d1;
        std::array<uint8_t, 4> volumes;
    };
    const Case cases[] = {
        {0, 64, {64, 9, 9, 9}},      {1, 65, {9, 1, 9, 9}},   {2, 128, {9, 9, 0, 9}},
        {6, 40, {9, 9, 40, 9}},      {3, 100, {9, 9, 9, 36}}, {0xFF, 64, {64, 64, 64, 64}},
        {0x0180, 7, {7, 7, 7, 7}},   // the low byte decides
    };
    for (const Case& c : cases) {
        // The 9 in each byte is a marker: a channel the call should not touch must still show it.
        pokeLong(kSoundDriverState + kDriverVolumeByChannel, 0x09090909);
        driverCall(entry::kSoundSetVolume, c.d0, c.d1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(state8(kDriverVolumeByChannel + i), c.volumes[static_cast<size_t>(i)]) << c.d0 << " " << c.d1;
        }
        EXPECT_EQ(d(0), c.d0);
        EXPECT_EQ(d(1), c.d1);
    }
    EXPECT_EQ(peekWord(kSoundDriverState + kDriverChannelVolume), 64u);  // no register, no tick
}

// Stop-all clears the working volume and the mode but keeps the volume of each channel. A later
// tick can therefore load the working volume again from those bytes.
TEST_F(SoundDriver, StopAllSilencesTheChannelsAndKeepsTheEnables) {
    init(twoInstruments());
    for (int c = 0; c < 4; ++c) pokeWord(audio(c, kAudioVolume), 50);
    call(entry::kSoundStopAll);
    // Bit 15 of a DMACON write chooses between setting and clearing. It is clear here, so the word
    // turns off the DMA of the four audio channels in bits 0 to 3.
    EXPECT_EQ(peekWord(kDmacon), 0x000Fu);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(peekWord(audio(c, kAudioVolume)), 0u) << c;
    EXPECT_EQ(peekWord(kSoundDriverState + kDriverChannelVolume), 0u);
    EXPECT_EQ(peekWord(kSoundDriverState + kDriverMode), 0u);
    EXPECT_EQ(state8(kDriverMusicEnabled), 0xFF);
    EXPECT_EQ(peekLong(kSoundDriverState + kDriverVolumeByChannel), 0x40404040u);
    EXPECT_EQ(a(5), A5);
}

// Song 65 is 65 & 63 = 1, the second list {2, 0, 3, 0}. Channel 0 gets track 2 and channel 2 gets
// track 3. Channel 1 keeps the track started before the song, and channel 3 stays without a
// pattern.
TEST_F(SoundDriver, SongUsesTheLowSixBitsAndAZeroLeavesTheChannelAlone) {
    Module m = twoInstruments();
    m.songs = {{1, 1, 1, 1}, {2, 0, 3, 0}};
    m.tracks = {{1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    m.patterns = {{0x80}, {0x80}, {0x80}, {0x80}};
    init(m);
    driverCall(entry::kSoundStartTrack, 1, 1);
    const uint32_t trackData = chunkData(6);
    driverCall(entry::kSoundStartSong, 65);
    // Tracks 0 and 1 take three bytes each, so track 2 begins at offset 6. The extra 1 is there
    // because the start has already consumed the track's first pattern number.
    EXPECT_EQ(field32(0, kTrackPos), trackData + 6 + 1);
    EXPECT_EQ(field32(0, kPatternPos), patternAddress(2));
    EXPECT_EQ(field32(1, kPatternPos), patternAddress(1));  // still the track started before
    EXPECT_EQ(field32(2, kPatternPos), patternAddress(3));
    EXPECT_EQ(field32(3, kPatternPos), 0u);
    EXPECT_EQ(state8(kDriverPlayingBits), 0x07);
    // A start sets the default speed of 6 ticks per row and both counters to 1, so they run out on
    // the first sequencer pass and the first event is read without a wait.
    EXPECT_EQ(field8(2, kRowSpeed), 6);
    EXPECT_EQ(field8(2, kRowCounter), 1);
    EXPECT_EQ(field8(2, kDurationCounter), 1);
    EXPECT_EQ(field8(2, kMusicActive), 0xFF);
    EXPECT_EQ(d(0), 65u);
}

TEST_F(SoundDriver, ASongStartsATrackOnEachOfTheFourChannels) {
    Module m = twoInstruments();
    m.songs = {{4, 3, 2, 1}};
    m.tracks = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 0, 0}};
    m.patterns = {{0x80}, {0x80}, {0x80}, {0x80}};
    init(m);
    driverCall(entry::kSoundStartSong, 0);
    // The song lists tracks 4, 3, 2 and 1. Track 4 begins with pattern 0, and the others begin
    // with the pattern of their own number.
    const int patterns[4] = {0, 3, 2, 1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(field32(c, kPatternPos), patternAddress(patterns[c])) << c;
        EXPECT_EQ(field8(c, kMusicActive), 0xFF) << c;
    }
    EXPECT_EQ(state8(kDriverPlayingBits), 0x0F);
}

// Further along a track a zero byte marks an end, a loop or a jump. The start reads the first byte
// without that test, so here it means pattern 0.
TEST_F(SoundDriver, ATracksFirstByteIsItsFirstPatternEvenWhenZero) {
    Module m = twoInstruments();
    m.tracks = {{0, 0, 0}};
    m.patterns = {{0x80}};
    init(m);
    driverCall(entry::kSoundStartTrack, 3, 0);
    EXPECT_EQ(field32(3, kPatternPos), patternAddress(0));
    EXPECT_EQ(field32(3, kTrackPos), chunkData(6) + 1);
    EXPECT_EQ(state8(kDriverPlayingBits), 0x08);
}

TEST_F(SoundDriver, AnEffectIsIgnoredWhileEffectsAreOff) {
    Module m = twoInstruments();
    m.patterns = {{0x80}, {0x84, 1, 10, 0x80}};
    init(m);
    // 0xF8 is cut to its low nibble, 8. Bit 3 stands for music and bit 2 for effects, while the
    // low two bits are the rate, so the usual 13 means both at rate 1.
    driverCall(entry::kSoundSetMode, 0xF8);  // music only; the high bits are dropped
    EXPECT_EQ(peekWord(kSoundDriverState + kDriverMode), 8u);
    EXPECT_EQ(state8(kDriverEffectsEnabled), 0);
    driverCall(entry::kSoundPlayEffect, 2, 1);
    EXPECT_EQ(field32(2, kPatternPos + kEffectSequencer), 0u);
    EXPECT_EQ(state8(kDriverPlayingBits), 0);

    driverCall(entry::kSoundSetMode, 13);
    driverCall(entry::kSoundPlayEffect, 2, 1);
    EXPECT_EQ(field32(2, kPatternPos + kEffectSequencer), patternAddress(1));
    // Effect channels use the high nibble of the playing bits: channel 2 is bit 2 for music and
    // bit 6, 0x40, for an effect.
    EXPECT_EQ(state8(kDriverPlayingBits), 0x40);
    EXPECT_EQ(field8(2, kRowSpeed + kEffectSequencer), 6);
    EXPECT_EQ(d(0), 2u);
    EXPECT_EQ(d(1), 1u);
}

// One note per row and pass: the sequencer's passes show as the notes read.
Module oneRowNotes() {
    Module m = twoInstruments();
    m.tracks = {{0, 0, 0}};
    // In the patterns 0x84 selects an instrument, 0x82 sets the row speed, 0x83 the note duration
    // and 0x80 ends the pattern. With speed and duration both 1, each sequencer pass reads one
    // note.
    m.patterns = {{0x84, 1, 0x82, 1, 0x83, 1, 0, 2, 4, 6, 8, 10, 0x80},
                  {0x84, 1, 0x82, 1, 0x83, 1, 20, 22, 24, 0x80}};
    return m;
}

TEST_F(SoundDriver, RateZeroStepsTheSequencersOnAlternateTicksAndTheVoiceOnEvery) {
    init(oneRowNotes());
    driverCall(entry::kSoundSetMode, 12);
    driverCall(entry::kSoundStartTrack, 0, 0);
    // The first tick skips the sequencers, so no note has set a period yet. The second reads note
    // 0, the third holds it and the fourth reads note 2.
    const uint16_t expected[] = {0, periodOf(0), periodOf(0), periodOf(2), periodOf(2), periodOf(4)};
    for (uint16_t period : expected) {
        // Clearing the register first proves that the period read below was written by this very
        // tick and not left from the one before.
        pokeWord(audio(0, kAudioPeriod), 0);
        tick();
        EXPECT_EQ(field16(0, kBasePeriod), period);
        // The period is written on every tick once a note plays.
        EXPECT_EQ(peekWord(audio(0, kAudioPeriod)), period);
    }
}

// Mode 15 is rate 3. Music takes three passes in a tick, reading notes 0, 2, 4 and then 6, 8, 10,
// so only the last of each three shows. The effect moves by one note, 20 and then 22, which keeps
// its speed independent of the music rate.
TEST_F(SoundDriver, RateThreeReadsThreeMusicEventsAndOneEffectEventPerTick) {
    init(oneRowNotes());
    driverCall(entry::kSoundSetMode, 15);
    driverCall(entry::kSoundStartTrack, 0, 0);
    driverCall(entry::kSoundPlayEffect, 1, 1);
    tick();
    EXPECT_EQ(field16(0, kBasePeriod), periodOf(4));
    EXPECT_EQ(field16(1, kBasePeriod + kEffectVoice), periodOf(20));
    tick();
    EXPECT_EQ(field16(0, kBasePeriod), periodOf(10));
    EXPECT_EQ(field16(1, kBasePeriod + kEffectVoice), periodOf(22));
}

TEST_F(SoundDriver, TheTickReturnsThePlayingBitsAndAnEffectsEndShowsInTheSameTick) {
    Module m = twoInstruments();
    m.patterns = {{0x84, 1, 0x82, 1, 0x83, 1, 10, 0x80}, {0x84, 1, 0x82, 1, 0x83, 2, 12, 0x80}};
    init(m);
    driverCall(entry::kSoundPlayEffect, 2, 0);
    driverCall(entry::kSoundPlayEffect, 3, 1);
    // 0xC0 is the effect bits of channels 2 and 3. Channel 3's note has duration 2, so its end
    // command is read one tick later than channel 2's, in the third tick.
    EXPECT_EQ(tick(), 0xC0);
    EXPECT_EQ(tick(), 0x80);  // channel 2's end command was read in this tick
    EXPECT_EQ(field32(2, kPatternPos + kEffectSequencer), 0u);
    EXPECT_EQ(tick(), 0x00);
}

// Stop-all leaves mode 0, which is rate 0, but does not forget the track. The music goes on from
// its place, while the effect asked for afterwards is refused and sets no bit.
TEST_F(SoundDriver, AfterStopAllTheVoicesStillStepButNoEffectStarts) {
    init(oneRowNotes());
    driverCall(entry::kSoundStartTrack, 0, 0);
    call(entry::kSoundStopAll);
    driverCall(entry::kSoundPlayEffect, 1, 1);
    EXPECT_EQ(state8(kDriverPlayingBits), 0x01);
    tick();  // rate 0: this tick skips the sequencer
    tick();
    EXPECT_EQ(field16(0, kBasePeriod), periodOf(0));
    EXPECT_EQ(peekWord(kDmacon), 0x0001u);  // the note start switched the channel off for its start
    tick();
    // 0x8201 has bit 15 set, so it turns on bit 9, the DMA master enable, and bit 0 for channel 0.
    // Switching off in one tick and on in the next makes the hardware restart from the new sample.
    EXPECT_EQ(peekWord(kDmacon), 0x8201u);  // and the DMA start on again
    EXPECT_EQ(peekWord(kSoundDriverState + kDriverChannelVolume), 64u);  // reloaded per channel
}

TEST_F(SoundDriver, UnderAnEffectTheMusicKeepsItsPlaceAndItsCommandsButStartsNoNote) {
    Module m;
    m.instruments = {Instrument{}, Instrument{}, Instrument{}};
    m.tracks = {{0, 0, 0}};
    m.patterns = {{0x84, 1, 0x82, 1, 0x83, 1, 0, 2, 0x84, 2, 0x85, 30, 4, 6, 8, 10, 0x80},
                  {0x84, 1, 0x82, 1, 0x83, 2, 40, 0x80}};
    init(m);
    driverCall(entry::kSoundStartTrack, 0, 0);
    driverCall(entry::kSoundStartTrack, 1, 0);  // the same music without an effect
    tick();
    driverCall(entry::kSoundPlayEffect, 0, 1);
    // The three ticks read music notes 2, 4 and 6, with the change to instrument 2 and volume 30
    // between the first two. The effect ends in the last of them, yet note 6 is still held back,
    // and music is heard again from note 8.
    ticks(3);
    // The effect's two rows and its end have passed; the music went on underneath.
    EXPECT_EQ(field32(0, kPatternPos + kEffectSequencer), 0u);
    EXPECT_EQ(field32(0, kPatternPos), field32(1, kPatternPos));
    EXPECT_EQ(field16(0, kBasePeriod), periodOf(0));  // notes 2, 4 and 6 were not started
    EXPECT_EQ(field8(0, kInstrumentNumber), 2);
    EXPECT_EQ(field16(0, kInstrumentVolume), 30u);
    tick();
    EXPECT_EQ(field16(0, kBasePeriod), periodOf(8));
    EXPECT_EQ(field16(1, kBasePeriod), periodOf(8));
}

// Duration 4 at the default speed 6 gives 4 * 6 = 24 ticks. Note 24 is read in tick 1 and holds
// through tick 24, and note 26 comes in tick 25.
TEST_F(SoundDriver, APatternsCommandsTakeNoTimeAndTheEventLastsDurationTimesSpeed) {
    Module m;
    m.instruments = {Instrument{}, Instrument{}, Instrument{}, Instrument{}};
    m.tracks = {{0, 0, 0}};
    m.patterns = {{0x83, 4, 0x84, 3, 24, 26, 0x80}};
    init(m);
    driverCall(entry::kSoundStartTrack, 2, 0);
    tick();
    EXPECT_EQ(field8(2, kNoteDuration), 4);
    EXPECT_EQ(field8(2, kInstrumentNumber), 3);
    EXPECT_EQ(field32(2, kInstrumentAddress), chunkData(1) + 3 * kInstrumentSize);
    EXPECT_EQ(field16(2, kBasePeriod), periodOf(24));
    ticks(23);
    EXPECT_EQ(field16(2, kBasePeriod), periodOf(24));
    tick();
    EXPECT_EQ(field16(2, kBasePeriod), periodOf(26));
}

TEST_F(SoundDriver, ARowSpeedOfZeroCountsAsTwoHundredFiftySix) {
    Module m = twoInstruments();
    m.tracks = {{0, 0, 0}};
    m.patterns = {{0x84, 1, 0x82, 0, 0x83, 1, 2, 4, 0x80}};
    init(m);
    driverCall(entry::kSoundStartTrack, 0, 0);
    // The first of these ticks reads note 2 and the other 255 only count, so note 4 is due in tick
    // 257.
    ticks(256);
    EXPECT_EQ(field16(0, kBasePeriod), periodOf(2));
    tick();
    EXPECT_EQ(field16(0, kBasePeriod), periodOf(4));
}

TEST_F(SoundDriver, TracksLoopJumpToOtherTracksAndEnd) {
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> tracks;
        std::vector<uint8_t> notes;  // the note of each tick
        bool playsOn;
    };
    // In a track a 0 is followed by its meaning: 0 ends it, 0x80 and a number jump to that track,
    // and another value goes back that many bytes, counted from the value itself. In {5, 6, 0, 3}
    // the 3 sits at index 3 and leads back to index 0.
    const Case cases[] = {
        {"loop back", {{5, 6, 0, 3}}, {2, 4, 2, 4, 2, 4}, true},
        {"other track", {{5, 0, 0x80, 2}, {}, {6, 0, 0}}, {2, 4, 4}, false},
        {"end", {{5, 0, 0}}, {2, 2, 2}, false},
        // Damaged tracks that would go round for ever end the song where they turn.
        {"loop of one byte onto its end mark", {{5, 0, 1}}, {2, 2, 2}, false},
        {"loop over patterns of nothing but their end", {{5, 1, 0, 2}}, {2, 2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Module m = twoInstruments();
        m.tracks = c.tracks;
        // All seven patterns start as a bare end command, then 5 and 6 get one note each. Pattern
        // 6 sets no instrument, speed or duration and relies on what pattern 5 left in the
        // channel.
        m.patterns.assign(7, {0x80});
        m.patterns[5] = {0x84, 1, 0x82, 1, 0x83, 1, 2, 0x80};
        m.patterns[6] = {4, 0x80};
        init(m);
        // The init does not write this byte, so the bit of a case that plays on would otherwise
        // reach the next case.
        pokeByte(kSoundDriverState + kDriverPlayingBits, 0);
        driverCall(entry::kSoundStartTrack, 1, 0);
        // An ended track leaves the base period as it was, which is why the expected notes of the
        // ending cases repeat their last one.
        for (uint8_t note : c.notes) {
            tick();
            EXPECT_EQ(field16(1, kBasePeriod), periodOf(note));
        }
        EXPECT_EQ(field8(1, kMusicActive), c.playsOn ? 0xFF : 0x00);
        EXPECT_EQ(state8(kDriverPlayingBits), c.playsOn ? 0x02 : 0x00);
        if (!c.playsOn) {
            EXPECT_EQ(field32(1, kPatternPos), 0u);
        }
    }
}

TEST_F(SoundDriver, InstrumentZeroInAPatternKeepsTheCurrentOne) {
    Module m;
    m.instruments = {Instrument{}, Instrument{}, Instrument{}};
    m.tracks = {{0, 0, 0}};
    m.patterns = {{0x84, 2, 0x82, 1, 0x83, 1, 2, 0x84, 0, 4, 0x80}};
    init(m);
    driverCall(entry::kSoundStartTrack, 0, 0);
    ticks(2);
    EXPECT_EQ(field16(0, kBasePeriod), periodOf(4));
    EXPECT_EQ(field8(0, kInstrumentNumber), 2);
}

}  // namespace
}  // namespace soundtest
