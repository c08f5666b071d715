// Test support: the synthetic game grown to a whole campaign of sixteen short levels in four
// worlds (synthetic_campaign.cpp), its levels sounded as soundedLevels makes them. Every world has
// its own tile set, sample bank, music module and enemy type; one level of each world plays a
// second zone's track in the rows above the players' entry; the last level is the final battle as
// leadToTheFinalBattle makes it, reached by playing the fifteen before it rather than by level
// 1's gate.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness/synthetic_game.h"
#include "tests/harness/synthetic_sound.h"

namespace vxtest {

inline constexpr uint16_t kCampaignLevels = 16;
inline constexpr uint16_t kCampaignWorlds = 4;
inline constexpr uint16_t campaignWorld(uint16_t level) { return static_cast<uint16_t>(level / 4); }

// Each world's enemy type: the standing target of level 1, under a number of the world's own,
// with an animation table of its own whose standing animation shows a frame of the world's own.
inline constexpr uint8_t campaignEnemyType(uint16_t world) { return static_cast<uint8_t>(20 + world); }
inline constexpr uint16_t campaignEnemyFrame(uint16_t world) { return static_cast<uint16_t>(2 + world); }

// The level of each world whose zone map has a second zone: the rows above the entry (map rows
// 0 to 11, so above y 768), which the players reach by walking up from the entry.
inline constexpr bool campaignLevelHasTwoZones(uint16_t level) { return level % 4 == 1; }
inline constexpr uint16_t kCampaignSecondZoneBelowY = 768;
// The track zone `zone` (1 or 2) of world `world` plays; every level starts in zone 1.
inline constexpr uint8_t campaignZoneTrack(uint16_t world, uint8_t zone) {
    return static_cast<uint8_t>(zone + 2 * world);
}

// The world's data files as the loader names them. The fourth world's tile set comes in two
// files, a first part shared by the last tile sets and its own rest.
std::vector<std::string> campaignTileSetFiles(uint16_t world);
std::string campaignSampleBankFile(uint16_t world);
// The tiles of the world's tile-set files, file after file, 128 bytes each: every tile of every
// world differs from all others.
std::vector<std::array<uint8_t, 128>> campaignTiles(uint16_t world);
// Where the world's sample bank lies in the sample area: behind the level's sample block, which is
// as long as the front end's block that the shops and tallies swap with it, so the bank stays out
// of the swap. The level module's effect instrument (the fire sound's) plays from inside it.
inline constexpr uint32_t kCampaignWorldBank = 0x17220;
inline constexpr uint32_t kCampaignEffectSample = kCampaignWorldBank + 0x100;
// The world's sample bank and music module, unpacked.
std::vector<uint8_t> campaignSampleBank(uint16_t world);
std::vector<uint8_t> campaignMusic(uint16_t world);
// The note each world's module plays effect pattern `pattern` on: the worlds' notes lie 12 bytes
// of the period table apart, so no note of one world's effects is another's.
inline constexpr uint8_t campaignEffectNote(uint16_t world, uint8_t pattern) {
    return static_cast<uint8_t>(soundedEffectNote(pattern) + 12 * world);
}

// The boss's second-phase energy in the campaign's final battle.
inline constexpr uint8_t kCampaignBossSecondEnergy = 6;

// The synthetic game grown to the campaign; Game.bin is written again.
void growToTheCampaign(SyntheticGame& g);
SyntheticGame buildCampaignGame();

}  // namespace vxtest
