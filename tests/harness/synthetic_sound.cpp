#include "tests/harness/synthetic_sound.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "game/sound/sound_vars.h"
#include "game/weapons/weapons_vars.h"
#include "tests/game/level_fixture.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/sound_fixture.h"

namespace vxtest {

namespace {

constexpr size_t kFirstWorldMusicEntry = 0;  // file 0x900

void putWord(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

}  // namespace

std::vector<uint8_t> soundedMusic(uint32_t effectSample, size_t songs, uint8_t noteShift) {
    soundtest::Module m;
    soundtest::Instrument music;  // 1
    music.sample = kSoundedMusicSample - 4;
    music.vibrato = 0x103 - 4;  // 32, 0
    music.vibratoLength = 1;
    music.tremolo = 0x101 - 4;  // 32, 64
    music.tremoloLength = 1;
    music.envelopeOffset = 6;
    music.noteStart = 0x10;
    music.noteLength = 0x40;
    music.loopStart = 0x20;
    music.loopLength = 0x10;
    soundtest::Instrument quiet;  // 2
    quiet.sample = kSoundedQuietSample - 4;
    quiet.envelopeOffset = 12;
    quiet.volume = 0xFFC0;  // -64: below silence
    quiet.noteLength = 0x20;
    quiet.loopLength = 0x20;
    soundtest::Instrument effect;  // 3
    effect.sample = effectSample - 4;
    effect.noteLength = 0x40;
    effect.loopStart = 0x20;
    effect.loopLength = 0x10;
    m.instruments = {soundtest::Instrument{}, music, quiet, effect};
    // Held; an attack and a decay of one tick each to 32 and a release of one tick; a note at
    // its peak from the start.
    m.envelopes = {{64, 64, 0, 64, 0, 0}, {0, 64, 1, 32, 1, 1}, {64, 64, 0, 64, 0, 1}};
    m.songs.assign(songs, {0, 0, 0, 0});
    for (int t = 0; t < 37; ++t) m.tracks.push_back({0, 0, 0});
    m.tracks.push_back({36, 0, 0});
    for (uint8_t p = 0; p < 36; ++p) {
        const uint8_t note = p >= 5 ? static_cast<uint8_t>(soundedEffectNote(p) + noteShift) : 0;
        if (p == 5 || p == 6 || p == kSoundedExplosionPattern || p == kSoundedExitVariant.pattern) {
            m.patterns.push_back({0x84, 3, 0x82, 1, 0x83, 4, note, 0x80});
        } else if (p >= 7 && p <= 10) {
            m.patterns.push_back({0x84, 3, 0x82, 1, 0x83, 100, note, 0x80});
        } else if (p == kSoundedLevelEndPattern) {
            m.patterns.push_back({0x84, 2, 0x82, 1, 0x83, 8, 0x86, 4, 0x00, 0x01, 0x00, 0x00, note, 0x80});
        } else {
            m.patterns.push_back({0x80});
        }
    }
    // The music voice, row by row (one row a tick): instrument 1 and its settings with a note
    // that effect 37 keeps from sounding; note A; a slide of +2 a tick for three ticks, two rows
    // long; instrument 1 again (no change), a rest, the release, a rest; instrument 2 and note B;
    // the end of the track.
    m.patterns.push_back({0x84, 1, 0x82, 1, 0x83, 1, 0x85, 64, kSoundedTrackFirstNote,  //
                          kSoundedTrackNoteA,                                          //
                          0x83, 2, 0x86, 3, 0x00, 0x02, 0x00, 0x00, 0x87,              //
                          0x83, 1, 0x84, 1, 0x87,                                      //
                          0x87,                                                        //
                          0x81,                                                        //
                          0x87,                                                        //
                          0x84, 2, kSoundedTrackNoteB,                                 //
                          0x80});
    m.patterns.push_back({0x80});  // 37
    return soundtest::moduleBytes(m);
}

namespace {

// The sound-effect table (4 bytes an effect from 1: flags, sound, volume, priority) and the
// table of sequences and variant lists.
void soundEffects(levelfixture::GameData& d) {
    std::vector<uint8_t> table(0x200, 0);  // effects 1 to 128
    auto entry = [&table](uint16_t effect, std::initializer_list<uint8_t> bytes) {
        size_t i = 4u * (effect - 1u);
        for (uint8_t b : bytes) table[i++] = b;
    };
    entry(kSoundedFireSound, {0x20 /* variant */, 1, 0, 10});
    entry(kSoundedLevelStartSound, {0x40 /* sequence */ | 0x01 /* world 0 */, 0, kSoundedLevelStartVolume, 0x80 | 5});
    entry(kSoundedExplosionSound, {0x02 /* world 1 only */, kSoundedExplosionPattern, 30, 20});
    entry(kSoundedLevelEndSound, {0x00, kSoundedLevelEndPattern, kSoundedLevelEndVolume, 0x80});
    entry(kSoundedExitSound, {0x20 /* variant */, 2, 0, 10});
    d.sections[levelfixture::kSoundEffects] = table;

    std::vector<uint8_t> lists;
    putWord(lists, 6);   // sequence 0
    putWord(lists, 18);  // variant list 1
    putWord(lists, 36);  // variant list 2
    for (const SoundedVariant& s : kSoundedLevelStartSequence) putWord(lists, s.pattern), putWord(lists, s.volume);
    putWord(lists, 0xFFFF), putWord(lists, 0);
    putWord(lists, static_cast<uint16_t>(std::size(kSoundedFireVariants)));
    for (const SoundedVariant& v : kSoundedFireVariants) putWord(lists, v.pattern), putWord(lists, v.volume);
    putWord(lists, 1);
    putWord(lists, kSoundedExitVariant.pattern), putWord(lists, kSoundedExitVariant.volume);
    d.sections[levelfixture::kSoundSequences] = lists;
}

}  // namespace

void useSampleBanks(SyntheticGame& g, const std::vector<uint8_t>& bank) {
    g.files["sound4.bin"] = rnctest::packMethod1(bank);
    g.files["sound6.bin"] = rnctest::packMethod1(bank);
}

std::vector<uint8_t> soundedBank(size_t length) {
    std::vector<uint8_t> bank(length);
    for (size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<uint8_t>(kSoundedCycle[i % 8]);
    return bank;
}

void soundedLevels(SyntheticGame& g) {
    // The front-end block and the sample area alike, so that the swaps between them change nothing.
    useSampleBanks(g, soundedBank(0x800));
    for (uint8_t n = 0; n < 16; ++n) g.image.putWord(game::sound::kSoundPeriodTable + 2u * n, soundedPeriod(2 * n));
    // Weapon kind 1's fire sound.
    g.image.putWord(game::weapons::kWeaponSoundTable, kSoundedFireSound);
    editGameData(g, soundEffects);
    putArchiveEntry(g, kFirstWorldMusicEntry, soundedMusic(kSoundedEffectSample, 1));
    g.finish();
}

}  // namespace vxtest
