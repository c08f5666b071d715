// The sequencers' commands as the whole game plays them: the title's fire effect at a quarter of
// its instrument's volume, sliding up in pitch; track 37, which the end of a fade-out starts on
// every channel, read through its pattern commands into the next track.
#include <gtest/gtest.h>

#include <algorithm>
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

// The driver's period table, a word per even note byte: note 12 has period 428.
constexpr uint8_t kSlidingEffectNote = 12;
constexpr uint16_t kEffectPeriod = 428;

void slidingFireEffect(vxtest::SyntheticGame& g) {
    vxtest::useSampleBanks(g, std::vector<uint8_t>(0x800, 0x20));
    g.image.putWord(snd::kSoundPeriodTable + kSlidingEffectNote, kEffectPeriod);
    g.finish();

    soundtest::Module m;
    soundtest::Instrument effect;
    effect.sample = 0x600 - 4;
    effect.noteLength = 0x80;
    effect.loopStart = 0x8;
    effect.loopLength = 0x20;
    m.instruments = {soundtest::Instrument{}, effect};
    for (int song = 0; song <= 14; ++song) m.songs.push_back({0, 0, 0, 0});
    // Track 37, which the end of a fade-out starts on every channel (at volume 0): pattern 1, then
    // on into track 2 with pattern 3. Pattern 1 sets instrument 1, one tick a row, notes of eight
    // rows, instrument volume 32 and a slide of six ticks of +8, then ends; pattern 3 releases.
    for (int t = 0; t < 37; ++t) m.tracks.push_back({0, 0});
    m.tracks[2] = {3, 0, 0};
    m.tracks.push_back({1, 0, 0xFF, 2});
    for (int p = 0; p < 37; ++p) m.patterns.push_back({0x80});
    m.patterns[1] = {0x84, 1, 0x82, 1, 0x83, 8, 0x85, 32, 0x86, 6, 0x00, 0x08, 0x00, 0x00, 0x80};
    m.patterns[3] = {0x81, 0x80};
    // Effect 37, the title's fire: instrument 1, one tick a row, at instrument volume 16 of 64;
    // a slide of four ticks of +4 to the period; a note of eight rows; then three-row notes and
    // the release.
    m.patterns.push_back({0x84, 1, 0x82, 1, 0x83, 8, 0x85, 16, 0x86, 4, 0x00, 0x04, 0x00, 0x00, kSlidingEffectNote, 0x83, 3,
                          0x81, 0x87, 0x80});
    vxtest::useFrontEndMusic(g, soundtest::moduleBytes(m));
}

struct SlidingVoice {
    uint32_t location;
    uint16_t period, volume;
};

using WholeGameSoundCommands = vxtest::WholeGameOf<slidingFireEffect>;

TEST_F(WholeGameSoundCommands, TheTitlesFireEffectPlaysAtItsInstrumentVolumeWithItsPitchSlide) {
    // The fire's effect on channel 3.
    std::vector<SlidingVoice> heard;
    ASSERT_TRUE(vxtest::fireOnTheTitle(run_, [&](uint64_t) {
        heard.push_back({readLong(audio(3, 0)), readWord(audio(3, snd::kAudioPeriod)), readWord(audio(3, snd::kAudioVolume))});
    }).empty());
    const uint32_t sample = readLong(var(snd::kSampleAreaBase)) + 0x600;
    auto note = std::find_if(heard.begin(), heard.end(), [&](const SlidingVoice& v) { return v.location == sample; });
    ASSERT_NE(note, heard.end()) << "the effect's note never started";
    ASSERT_GE(heard.end() - note, 12);
    // A frame is one driver tick. The slide moves the period 4 a tick from the note's first tick,
    // four times, then holds it. The level is 64 x 16 / 64, then scaled by the music volume
    // 63 / 64: 15 (63 at the instrument's full volume).
    const uint16_t periods[] = {kEffectPeriod + 4, kEffectPeriod + 8, kEffectPeriod + 12, kEffectPeriod + 16,
                                kEffectPeriod + 16, kEffectPeriod + 16, kEffectPeriod + 16, kEffectPeriod + 16};
    for (size_t i = 0; i < std::size(periods); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(note[i].period, periods[i]);
        EXPECT_EQ(note[i].volume, 15);
    }
    // The eight rows over, the release takes the level down to silence.
    EXPECT_LT(note[8].volume, 15);
    EXPECT_EQ(note[10].volume, 0);
}

// The front end's fade-out comes to its end as a new game starts: every channel falls silent and
// its music voice reads track 37 up to its first event, through pattern 1's commands and on into
// track 2, whose pattern releases the voice.
TEST_F(WholeGameSoundCommands, TheFadeOutsEndSilencesEveryChannelAndReadsTrack37sCommands) {
    run_.script = vxtest::kFireThroughTheFrontEnd;
    run_.stopAtFrame = 700;
    struct Heard {
        uint16_t volume;
        uint8_t instrument, rowSpeed, noteDuration, slideCount, envPhase;
        uint16_t instrumentVolume;
        uint32_t slideStep;
    };
    std::vector<Heard> channels;
    run_.onFrame = [&](uint64_t) {
        const uint32_t first = snd::kSoundChannels;
        if (!channels.empty() || readLong(first + snd::kPatternPos) == 0 || readByte(first + snd::kInstrumentNumber) == 0) return;
        for (uint32_t c = 0; c < 4; ++c) {
            const uint32_t ch = snd::kSoundChannels + snd::kSoundChannelSize * c;
            channels.push_back({readWord(audio(static_cast<int>(c), snd::kAudioVolume)), readByte(ch + snd::kInstrumentNumber),
                                readByte(ch + snd::kRowSpeed), readByte(ch + snd::kNoteDuration), readByte(ch + snd::kSlideCount),
                                readByte(ch + snd::kEnvPhase), readWord(ch + snd::kInstrumentVolume), readLong(ch + snd::kSlideStep)});
        }
    };
    ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
    ASSERT_EQ(channels.size(), 4u) << "track 37 never ran";
    for (size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(channels[c].volume, 0) << "silent";
        EXPECT_EQ(channels[c].instrument, 1);
        EXPECT_EQ(channels[c].rowSpeed, 1);
        EXPECT_EQ(channels[c].noteDuration, 1) << "pattern 1's eight rows, then one row again with pattern 3";
        EXPECT_EQ(channels[c].instrumentVolume, 32);
        EXPECT_EQ(channels[c].slideCount, 6);
        EXPECT_EQ(channels[c].slideStep, 0x00080000u) << "the change's four bytes, most significant first";
        EXPECT_EQ(channels[c].envPhase, 0xFF) << "track 2's pattern released the voice";
    }
}

}  // namespace
