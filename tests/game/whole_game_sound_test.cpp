// What a player hears in the whole game: the sound driver's voices playing the front end's music
// module, with instruments, envelopes, vibrato, tremolo and slides, read from the audio channel
// registers the custom-chip emulation turns into voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/sound/sound_vars.h"
#include "runtime/machine.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/sound_fixture.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/synthetic_sound.h"

namespace {

using namespace vxtest::whole_game;
namespace snd = game::sound;

using soundtest::audio;

// The driver's period table, a word per even note byte: notes 12, 24 and 30 have periods.
constexpr uint16_t kPeriodWords[] = {0, 0, 0, 0, 0, 0, 428, 0, 0, 0, 0, 0, 320, 0, 0, 254};
constexpr uint8_t kEffectNote = 12, kMusicNoteA = 24, kMusicNoteB = 30;

// The sample files as repeating cycles of eight signed bytes: the vibrato and tremolo tables
// read them.
constexpr int8_t kCycle[8] = {0, 32, 64, 32, 0, -32, -64, -32};

void soundedFrontEnd(vxtest::SyntheticGame& g) {
    std::vector<uint8_t> bank(0x800);
    for (size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<uint8_t>(kCycle[i % 8]);
    vxtest::useSampleBanks(g, bank);
    for (uint8_t n = 0; n < 16; ++n) g.image.putWord(snd::kSoundPeriodTable + 2u * n, kPeriodWords[n]);
    g.finish();

    // Instrument 1 for the music voice, 2 for the effect voice: each with a sample, a loop, an
    // envelope, and the cycle as vibrato and tremolo table.
    soundtest::Module m;
    soundtest::Instrument music;
    music.sample = 0x400 - 4;
    music.vibrato = 0x100 - 4;
    music.vibratoLength = 4;  // words: the whole cycle
    music.tremolo = 0x200 - 4;
    music.tremoloLength = 4;
    music.envelopeOffset = 6;
    music.noteStart = 0x10;
    music.noteLength = 0x40;
    music.loopStart = 0x20;
    music.loopLength = 0x10;
    soundtest::Instrument effect;
    effect.sample = 0x600 - 4;
    effect.vibrato = 0x100 - 4;
    effect.vibratoLength = 4;
    effect.tremolo = 0x200 - 4;
    effect.tremoloLength = 4;
    effect.envelopeOffset = 12;
    effect.noteLength = 0x80;
    effect.loopStart = 0x8;
    effect.loopLength = 0x20;
    m.instruments = {soundtest::Instrument{}, music, effect};
    m.envelopes = {{64, 64, 0, 64, 0, 0}, {0, 64, 4, 32, 4, 3}, {64, 64, 0, 64, 0, 2}};
    // The shops' track 14 is the highest the front end asks for. Track 37, which the end of a
    // fade-out starts on every channel, plays pattern 36 over and over (the jump back of 2 lands
    // on the second 36); effect 37, the title's fire and the fade-out's end, is pattern 37: a note
    // of eight rows, then its release.
    for (int song = 0; song <= 14; ++song) m.songs.push_back({0, 0, 0, 0});
    for (int t = 0; t < 37; ++t) m.tracks.push_back({0, 0, 0});
    m.tracks.push_back({36, 36, 0, 2});
    for (int p = 0; p < 36; ++p) m.patterns.push_back({0x80});
    m.patterns.push_back({0x84, 1, 0x82, 1, 0x83, 8, 0x85, 64, kMusicNoteA, 0x86, 6, 0x00, 0x08, 0x00, 0x00, kMusicNoteB,
                          0x81, 0x87, 0x80});
    m.patterns.push_back({0x84, 2, 0x82, 1, 0x83, 8, kEffectNote, 0x83, 3, 0x81, 0x87, 0x80});
    vxtest::useFrontEndMusic(g, soundtest::moduleBytes(m));
}

struct Voice {
    uint64_t frame;
    uint32_t location;
    uint16_t length, period, volume;
};

using WholeGameSound = vxtest::WholeGameOf<soundedFrontEnd>;

TEST_F(WholeGameSound, TheTitlesFireEffectPlaysItsInstrumentWithVibratoTremoloAndRelease) {
    // The fire's effect on channel 3.
    std::vector<Voice> heard;
    ASSERT_TRUE(vxtest::fireOnTheTitle(run_, [&](uint64_t frame) {
        heard.push_back({frame, readLong(audio(3, 0)), readWord(audio(3, snd::kAudioLength)),
                         readWord(audio(3, snd::kAudioPeriod)), readWord(audio(3, snd::kAudioVolume))});
    }).empty());
    const uint32_t sample = readLong(var(snd::kSampleAreaBase)) + 0x600;
    auto note = std::find_if(heard.begin(), heard.end(), [&](const Voice& v) { return v.location == sample; });
    ASSERT_NE(note, heard.end()) << "the effect's note never started";
    EXPECT_EQ(note->length, 0x80u) << "the note part of the sample";
    // A frame is one driver tick. The vibrato cycle (0, 32, 64, 32, 0, -32, -64, -32) moves the
    // note's period 428 by -ceil(v x 428 / 256) when v is positive, by -(v x 428 / 128) when not;
    // the tremolo cycle scales the level 64 by 1 + t / 128, then by the music volume 63 / 64,
    // limited to 64. After eight rows the release ramps 64 to 0 over three ticks; its last tick
    // scales the previous volume again (39 by 1 + 64 / 128 to 57).
    const struct {
        uint16_t period, volume;
    } expected[] = {{428, 63}, {374, 64}, {321, 64}, {374, 64}, {428, 63}, {535, 47}, {642, 31}, {535, 47},
                    {428, 63}, {374, 39}, {321, 57}, {374, 0},  {428, 0}};
    ASSERT_GE(static_cast<size_t>(heard.end() - note), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(note[i].period, expected[i].period);
        EXPECT_EQ(note[i].volume, expected[i].volume);
        // From the second tick on the channel repeats the instrument's loop: 32 words from word 8.
        if (i >= 2) {
            EXPECT_EQ(note[i].location, sample + 0x10);
            EXPECT_EQ(note[i].length, 0x20u);
        }
    }
    // The note's first word is made silence in the sample itself.
    EXPECT_EQ(readWord(sample), 0u);
}

}  // namespace
