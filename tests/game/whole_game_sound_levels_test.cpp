// What a player hears in level 1 of the sounded synthetic game (synthetic_sound.cpp): the effects
// the level's events ask for take their channels as the sound-effect table says, and the track
// that the end of a music fade-out starts sounds while the ending loads its files. Heard through
// the audio channel registers and the driver's channel volumes, one driver tick a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>

#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/sound/sound_vars.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/synthetic_sound.h"

namespace {

using namespace Sim68k;
namespace snd = game::sound;

using vxtest::whole_game::var;

// One audio channel as the player hears it at a frame: where the sample is read from (from the
// sample area's start), its length, period and volume, and the driver's volume for the channel.
struct Heard {
    uint32_t at;
    uint16_t length, period, volume;
    uint8_t channelVolume;
    bool operator==(const Heard&) const = default;
};

Heard hear(int channel) {
    const uint32_t regs = snd::kAudioRegisters + 0x10u * static_cast<uint32_t>(channel);
    return {readLong(regs) - readLong(var(snd::kSampleAreaBase)), readWord(regs + snd::kAudioLength),
            readWord(regs + snd::kAudioPeriod), readWord(regs + snd::kAudioVolume),
            readByte(snd::kSoundDriverState + snd::kDriverVolumeByChannel + static_cast<uint32_t>(channel))};
}

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << "{+0x" << std::hex << h.at << std::dec << " length " << h.length << " period " << h.period
              << " volume " << h.volume << " channel volume " << int{h.channelVolume} << "}";
}

using Frames = std::map<uint64_t, std::array<Heard, 4>>;

// The first frame from `from` on at which `is` holds, or 0.
uint64_t firstFrame(const Frames& frames, uint64_t from, const std::function<bool(const std::array<Heard, 4>&)>& is) {
    for (auto it = frames.lower_bound(from); it != frames.end(); ++it) {
        if (is(it->second)) return it->first;
    }
    return 0;
}

using WholeGameSoundedLevels = vxtest::WholeGameOf<vxtest::soundedLevels>;

// Level 1 started for one player, player 1 fires four times (twice with the enemy in front of it)
// and walks down through the exit gate. The start's effect is exclusive and a sequence: its pairs
// play on channel 2 while channel 3 takes the effect's volume. Each shot's effect is one of four
// variants by the sound random generator, on channel 3 when it is free, else on channel 2, and not
// at all while both play one of equal priority; leaving through the gate takes the only variant of
// its list. The enemy's death sound belongs to another world and is not played. The level end's
// exclusive effect plays on both channels, channel 2 at volume 0; its instrument's negative
// volume silences it on channel 3 too, while its slide moves the period.
TEST_F(WholeGameSoundedLevels, TheLevelsEffectsTakeTheirChannelsAsTheEffectTableSays) {
    run_.script = {{0, false, 0},   {150, true, 0},  {200, false, 0}, {330, true, 0},  {360, false, 0},
                   {380, false, 3}, {400, false, 0}, {430, true, 0},  {434, false, 0}, {450, false, 4},
                   {470, true, 4},  {474, false, 4}, {480, true, 4},  {484, false, 4}, {520, false, 1}};
    ASSERT_TRUE(run_.bootToFrontEnd());
    Frames frames;
    std::map<uint64_t, uint16_t> randomState;
    run_.onFrame = [&](uint64_t frame) {
        frames[frame] = {hear(0), hear(1), hear(2), hear(3)};
        randomState[frame] = readWord(var(snd::kSoundRandomState));
    };
    run_.stopAtFrame = 560;
    ASSERT_TRUE(run_.enterLevelOne().empty());

    using vxtest::kSoundedEffectSample;
    const uint16_t effectNoteLength = 0x40;
    auto playsPattern = [&](const Heard& h, uint8_t pattern) {
        return h.at == kSoundedEffectSample && h.length == effectNoteLength &&
               h.period == vxtest::soundedPeriod(vxtest::soundedEffectNote(pattern));
    };
    // The start: the sequence's first pair at once, its second when the first has ended.
    const vxtest::SoundedVariant first = vxtest::kSoundedLevelStartSequence[0];
    const vxtest::SoundedVariant second = vxtest::kSoundedLevelStartSequence[1];
    const uint64_t start = firstFrame(frames, 0, [&](const auto& c) {
        return c[2].channelVolume == first.volume && c[3].channelVolume == vxtest::kSoundedLevelStartVolume;
    });
    ASSERT_NE(start, 0u) << "the level start's effect set the two channels' volumes";
    EXPECT_TRUE(playsPattern(frames[start + 1][2], first.pattern)) << frames[start + 1][2];
    EXPECT_EQ(frames[start + 1][3].period, 0) << "channel 3 plays nothing of it";
    const uint64_t step =
        firstFrame(frames, start + 1, [&](const auto& c) { return c[2].channelVolume == second.volume; });
    ASSERT_NE(step, 0u);
    EXPECT_EQ(step - start, 5u) << "the first pattern's four rows and its end";
    EXPECT_TRUE(playsPattern(frames[step + 1][2], second.pattern)) << frames[step + 1][2];

    // The shots: variants 3, 2 and 1 of the generator's 64556, 48037 and 24890 (a quarter of the
    // range each), the fourth shot dropped.
    const auto& variants = vxtest::kSoundedFireVariants;
    struct Shot {
        int channel;
        vxtest::SoundedVariant variant;
    };
    const Shot shots[] = {{3, variants[3]}, {2, variants[2]}, {3, variants[1]}};
    uint64_t from = step + 1;
    for (const Shot& s : shots) {
        SCOPED_TRACE(int{s.variant.pattern});
        const uint64_t at =
            firstFrame(frames, from, [&](const auto& c) { return playsPattern(c[s.channel], s.variant.pattern); });
        ASSERT_NE(at, 0u) << "the shot's variant never played on channel " << s.channel;
        EXPECT_EQ(frames[at - 1][s.channel].channelVolume, s.variant.volume) << "the variant's volume";
        from = at;
    }
    // Player 1 leaving through the gate: the exit's list of one variant (no division for a range
    // of one value), on channel 2 while channel 3 still plays the third shot's.
    const uint64_t exit = firstFrame(
        frames, from + 1, [&](const auto& c) { return playsPattern(c[2], vxtest::kSoundedExitVariant.pattern); });
    ASSERT_NE(exit, 0u) << "the exit's effect never played";
    EXPECT_EQ(frames[exit - 1][2].channelVolume, vxtest::kSoundedExitVariant.volume);
    EXPECT_EQ(randomState[exit - 2], 24890) << "three shots' variants chosen, the fourth shot dropped";
    EXPECT_EQ(randomState[exit], 50299) << "the generator steps for a list of one too";
    // While the second shot's variant plays on channel 2, channel 3 keeps the first's.
    const uint64_t duringSecondShot =
        firstFrame(frames, step + 1, [&](const auto& c) { return playsPattern(c[2], variants[2].pattern); });
    ASSERT_NE(duringSecondShot, 0u);
    const Heard& keeps = frames[duringSecondShot][3];
    EXPECT_EQ(keeps.period, vxtest::soundedPeriod(vxtest::soundedEffectNote(variants[3].pattern))) << keeps;
    EXPECT_EQ(keeps.at, kSoundedEffectSample + 2 * 0x20) << "the instrument's loop " << keeps;
    // The enemy's death sound never played.
    EXPECT_EQ(firstFrame(frames, 0,
                         [&](const auto& c) {
                             return playsPattern(c[2], vxtest::kSoundedExplosionPattern) ||
                                    playsPattern(c[3], vxtest::kSoundedExplosionPattern);
                         }),
              0u);

    // The level end: pattern 11 on both channels, at channel volumes 0 and 50, the slide of +1 a
    // tick for four ticks on note 14's period, the volume register held at 0.
    const uint64_t end = firstFrame(frames, from, [](const auto& c) {
        return c[2].channelVolume == 0 && c[3].channelVolume == vxtest::kSoundedLevelEndVolume;
    });
    ASSERT_NE(end, 0u) << "the level end's effect set the channels' volumes";
    const uint16_t base = vxtest::soundedPeriod(vxtest::soundedEffectNote(vxtest::kSoundedLevelEndPattern));
    for (uint16_t t = 1; t <= 5; ++t) {
        SCOPED_TRACE(t);
        for (int c : {2, 3}) {
            const Heard& h = frames[end + t][static_cast<size_t>(c)];
            EXPECT_EQ(h.at, vxtest::kSoundedQuietSample) << h;
            EXPECT_EQ(h.period, base + std::min<uint16_t>(t, 4)) << h;
            EXPECT_EQ(h.volume, 0) << h;
        }
    }
}

// The last level's final battle won (gameMain's final-stage flag and the defeat script's ending
// flag, both 0xFF as those routines store them): the ending fades the level's music out, and the
// end of the fade starts track 37 and effect 37 on every channel. The effect ends at once; while
// the ending loads its pictures and before its own music stops the driver, the track plays on:
// its first note is lost under the effect, then note A with its attack, decay, vibrato, tremolo,
// slide and release, then note B of the instrument whose negative volume is held at silence.
// Channels 2 and 3 sound (the idle effect sequencers give them full volume once the fade is
// over), channels 0 and 1 stay at the fade-out's volume 0.
TEST_F(WholeGameSoundedLevels, TrackThirtySevenSoundsWhileTheEndingLoads) {
    run_.script = vxtest::kIntoLevelOne;
    ASSERT_TRUE(run_.bootToFrontEnd());
    constexpr uint64_t kFinalBattleWon = 420;
    Frames frames;
    std::map<uint64_t, std::array<uint16_t, 2>> firstWords;  // of note A's and note B's sample parts
    run_.onFrame = [&](uint64_t frame) {
        const uint32_t area = readLong(var(snd::kSampleAreaBase));
        firstWords[frame] = {readWord(area + vxtest::kSoundedMusicSample + 2 * 0x10),
                             readWord(area + vxtest::kSoundedQuietSample)};
        if (frame == kFinalBattleWon) {
            writeByte(var(game::flow::kFinalBattleFlag), 0xFF);
            writeByte(var(game::flow::kEndingReady), 0xFF);
        }
        if (frame > kFinalBattleWon) frames[frame] = {hear(0), hear(1), hear(2), hear(3)};
    };
    // The ending's stage that loads the sequence music is as far as this goes.
    run_.stopAtFrame = 540;
    ASSERT_TRUE(run_.enterLevelOne().empty());

    using vxtest::kSoundedMusicSample, vxtest::kSoundedQuietSample;
    const uint32_t noteA = kSoundedMusicSample + 2 * 0x10, loopA = kSoundedMusicSample + 2 * 0x20;
    const uint64_t t1 = firstFrame(frames, 0, [&](const auto& c) { return c[2].at == noteA; });
    ASSERT_NE(t1, 0u) << "note A never started";
    const uint16_t a = vxtest::soundedPeriod(vxtest::kSoundedTrackNoteA);  // 340
    const uint16_t b = vxtest::soundedPeriod(vxtest::kSoundedTrackNoteB);  // 330
    // Vibrato 32, 0, ...: the period falls by (32 x 340 / 128) / 2 = 43, rounded away from 0. The
    // slide adds 2 a tick for three ticks. The envelope's levels 0, 64, 64, 32, 32 (released on
    // the sixth tick: 32, then 0 with the level left alone) take tremolo 32, 64, ...: v + v x t /
    // 128, limited to 64; on the release's last tick the last volume (48) is raised instead.
    const Heard expected[] = {
        {noteA, 0x40, static_cast<uint16_t>(a - 43), 0, 64},
        {noteA, 0x40, static_cast<uint16_t>(a + 2), 64, 64},
        {loopA, 0x10, static_cast<uint16_t>(a - 39), 64, 64},
        {loopA, 0x10, static_cast<uint16_t>(a + 6), 48, 64},
        {loopA, 0x10, static_cast<uint16_t>(a - 37), 40, 64},
        {loopA, 0x10, static_cast<uint16_t>(a + 6), 48, 64},
        {loopA, 0x10, static_cast<uint16_t>(a - 37), 60, 64},
        {kSoundedQuietSample, 0x20, b, 0, 64},
        {kSoundedQuietSample, 0x20, b, 0, 64},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& c = frames[t1 + i];
        EXPECT_EQ(c[2], expected[i]);
        EXPECT_EQ(c[3], expected[i]);
        Heard silent = expected[i];
        silent.volume = 0;
        silent.channelVolume = 0;
        EXPECT_EQ(c[0], silent);
    }
    // The first note (360 less its vibrato) never sounded; each note's first word was made silence.
    EXPECT_EQ(firstFrame(frames, 0, [](const auto& c) { return c[2].period == 315; }), 0u);
    EXPECT_EQ(firstWords[t1 - 1][0], 0x0020u) << "the sample's first word before note A";
    EXPECT_EQ(firstWords[t1][0], 0u);
    EXPECT_EQ(firstWords[t1 + 6][1], 0x0020u) << "before note B";
    EXPECT_EQ(firstWords[t1 + 7][1], 0u);
}

}  // namespace
