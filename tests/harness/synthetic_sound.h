// Test support: the synthetic game made to sound in its levels (synthetic_sound.cpp). The first
// world gets a music module of its own (game archive entry 0, file 0x900) whose instruments play
// from a sample area of repeating cycles, the game data a sound-effect table and its sequences and
// variant lists, and player 1's weapon a fire sound.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/harness/synthetic_game.h"

namespace vxtest {

// Driver periods by note byte (even bytes 0 to 30): 400 - 5 x note.
inline constexpr uint16_t soundedPeriod(uint8_t note) { return static_cast<uint16_t>(400 - 5 * note); }
// The sample files' bytes: this cycle over and over. The instruments' vibrato and tremolo tables
// read two bytes of it each.
inline constexpr int8_t kSoundedCycle[8] = {0, 32, 64, 32, 0, -32, -64, -32};

// Where the instruments' samples start in the sample area.
inline constexpr uint32_t kSoundedMusicSample = 0x400;    // instrument 1, the track's first
inline constexpr uint32_t kSoundedQuietSample = 0x500;    // instrument 2: negative volume, no tables
inline constexpr uint32_t kSoundedEffectSample = 0x600;   // instrument 3, the effect patterns'

// Effects of the sound-effect table, by the events that play them in level 1.
inline constexpr uint16_t kSoundedFireSound = 20;        // player 1's weapon: one of four variants
inline constexpr uint16_t kSoundedLevelStartSound = 94;  // one player: exclusive, a sequence
inline constexpr uint16_t kSoundedExplosionSound = 1;    // an enemy's death: only in world 1
inline constexpr uint8_t kSoundedExplosionPattern = 12;
inline constexpr uint16_t kSoundedLevelEndSound = 63;    // to a level of the same world: exclusive
inline constexpr uint16_t kSoundedExitSound = 121;       // a player leaves: a list of one variant
// The fire sound's variants: driver effect pattern and channel volume.
struct SoundedVariant {
    uint8_t pattern, volume;
};
inline constexpr SoundedVariant kSoundedFireVariants[4] = {{7, 20}, {8, 24}, {9, 28}, {10, 32}};
inline constexpr SoundedVariant kSoundedExitVariant = {13, 36};
// The level start's sequence on channel 2, and channel 3's volume meanwhile.
inline constexpr SoundedVariant kSoundedLevelStartSequence[2] = {{5, 40}, {6, 48}};
inline constexpr uint8_t kSoundedLevelStartVolume = 44;
// The level end's pattern, and its volume on channel 3 (channel 2 gets 0).
inline constexpr uint8_t kSoundedLevelEndPattern = 11;
inline constexpr uint8_t kSoundedLevelEndVolume = 50;
// The effect patterns' notes: pattern p plays note 2 x (p - 4).
inline constexpr uint8_t soundedEffectNote(uint8_t pattern) { return static_cast<uint8_t>(2 * (pattern - 4)); }

// Track 37, which the end of every music fade-out starts on all four channels, plays the music
// voice's pattern 36 once; effect 37, started with it, ends at once. Its notes:
inline constexpr uint8_t kSoundedTrackFirstNote = 8;   // instrument 1, eaten while effect 37 runs
inline constexpr uint8_t kSoundedTrackNoteA = 12;      // instrument 1
inline constexpr uint8_t kSoundedTrackNoteB = 14;      // instrument 2

void soundedLevels(SyntheticGame& g);

// The first world's module of soundedLevels with the effect instrument's sample at
// `effectSample` in the sample area, and `songs` songs that start nothing; its effect patterns
// play their notes `noteShift` bytes further on in the period table.
std::vector<uint8_t> soundedMusic(uint32_t effectSample, size_t songs, uint8_t noteShift = 0);

// `length` bytes of the one-cycle wave every sounded sample plays.
std::vector<uint8_t> soundedBank(size_t length);

// Both sample files (the front-end block and the level sample area) made of `bank`, packed.
void useSampleBanks(SyntheticGame& g, const std::vector<uint8_t>& bank);

}  // namespace vxtest
