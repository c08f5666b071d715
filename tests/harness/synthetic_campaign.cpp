#include "tests/harness/synthetic_campaign.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/loading/loading_vars.h"
#include "game/sound/sound_vars.h"
#include "tests/game/level_fixture.h"
#include "tests/game/rnc_packer.h"
#include "tests/harness/synthetic_sound.h"

namespace vxtest {

namespace {

constexpr uint16_t kLast = kCampaignLevels - 1;
constexpr auto letter(uint16_t level) { return static_cast<uint16_t>('A' + level); }

// The worlds' enemy animations: an animation table of eight and a standing script each, in the
// image's free bytes behind level 1's enemy tables.
constexpr uint32_t kWorldEnemyAnimations = 0x80780;
constexpr uint32_t kWorldEnemyAnimationsSize = 2 * 8 + 2 * 5;

// The map's zones: 64 pixels square, a row of them per four map rows of 48 tiles.
constexpr uint16_t kZoneColumns = 48 / 4, kZoneRows = 112 / 4;

std::vector<uint8_t> zoneMap(uint16_t level) {
    std::vector<uint8_t> zones(static_cast<size_t>(kZoneColumns) * kZoneRows, 1);
    if (campaignLevelHasTwoZones(level)) {
        for (uint16_t row = 0; row < kCampaignSecondZoneBelowY / 64; ++row) {
            for (uint16_t column = 0; column < kZoneColumns; ++column) zones[row * kZoneColumns + column] = 2;
        }
    }
    return zones;
}

// The zone music section: a row of 16 tracks per world, then each level's start zone at 0x40.
std::vector<uint8_t> zoneMusic() {
    std::vector<uint8_t> section(0x100, 0);
    for (uint16_t w = 0; w < kCampaignWorlds; ++w) {
        for (uint8_t zone = 1; zone <= 16; ++zone) {
            section[16 * w + zone - 1u] = campaignZoneTrack(w, zone <= 2 ? zone : 1);
        }
    }
    for (uint16_t l = 0; l < kCampaignLevels; ++l) section[0x40 + l] = 1;
    return section;
}

}  // namespace

std::vector<std::string> campaignTileSetFiles(uint16_t world) {
    if (world < 3) return {"set" + std::to_string(world + 1) + ".bin"};
    return {"set4.bin", "set5.bin"};
}
// Eight tiles a file, from the world's own run of seeds.
constexpr uint16_t kTilesPerFile = 8;
constexpr uint16_t tileSeed(uint16_t world) { return static_cast<uint16_t>(100 * (world + 1)); }

std::vector<std::array<uint8_t, 128>> campaignTiles(uint16_t world) {
    std::vector<std::array<uint8_t, 128>> tiles;
    const auto count = static_cast<uint16_t>(kTilesPerFile * campaignTileSetFiles(world).size());
    for (uint16_t n = 0; n < count; ++n) tiles.push_back(levelfixture::tile(static_cast<uint16_t>(tileSeed(world) + n)));
    return tiles;
}

std::string campaignSampleBankFile(uint16_t world) { return "sound" + std::to_string(world) + ".bin"; }

std::vector<uint8_t> campaignSampleBank(uint16_t world) {
    std::vector<uint8_t> bank(0x800);
    for (size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<uint8_t>(0x51 * (world + 1) + i * 3);
    return bank;
}

// The sounded levels' module, its effect instrument playing from the world's sample bank, and a
// song for every track a zone names and some more: the worlds' modules differ in their number of
// songs and in the notes of their effects.
std::vector<uint8_t> campaignMusic(uint16_t world) {
    return soundedMusic(kCampaignEffectSample, 10u + world, static_cast<uint8_t>(campaignEffectNote(world, 5) - soundedEffectNote(5)));
}

void growToTheCampaign(SyntheticGame& g) {
    using namespace levelfixture;
    soundedLevels(g);
    // The whole period table: the later worlds' effects play notes beyond the first world's.
    for (uint8_t n = 0; n < 36; ++n) g.image.putWord(game::sound::kSoundPeriodTable + 2u * n, soundedPeriod(static_cast<uint8_t>(2 * n)));
    g.files["sound6.bin"] = rnctest::packMethod1(soundedBank(kCampaignWorldBank));
    editGameData(g, [](GameData& d) {
        d.levels.resize(kCampaignLevels, d.levels.back());
        for (uint16_t l = 0; l < kCampaignLevels; ++l) {
            LevelDescriptor& level = d.levels[l];
            level.tileSet = static_cast<uint16_t>(campaignWorld(l) + 1);
            level.enemyTypes = {campaignEnemyType(campaignWorld(l))};
            level.exits = words({letter(static_cast<uint16_t>(l + 1)), 0, 0}, 16);
        }
        // The final level's exits all lead back to it; its gate is exit 2, the final battle.
        d.levels[kLast].exits = words({letter(kLast), 0, 0, letter(kLast), 0, 0, letter(kLast), 0, 0}, 24);
        d.sections[kPlayerSetup][0x28] = 0;
        d.sections[kPlayerSetup][0x29] = kCampaignBossSecondEnergy;
        for (uint16_t w = 0; w < kCampaignWorlds; ++w) d.sections[kDropTable][campaignEnemyType(w)] = 1;
        d.sections[kZoneMusic] = zoneMusic();
    });
    for (uint16_t w = 0; w < kCampaignWorlds; ++w) {
        const std::vector<Tile> tiles = campaignTiles(w);
        const std::vector<std::string> files = campaignTileSetFiles(w);
        for (size_t f = 0; f < files.size(); ++f) {
            g.files[files[f]] = rnctest::packMethod1(tileSetBytes(std::span(tiles).subspan(kTilesPerFile * f, kTilesPerFile)));
        }
        g.files[campaignSampleBankFile(w)] = rnctest::packMethod1(campaignSampleBank(w));
    }
    for (uint16_t l = 0; l < kCampaignLevels; ++l) {
        editLevelFile(g, l, [l](LevelFile& f) {
            f.zoneMap = zoneMap(l);
            if (l != kLast) return;
            // The boss stands on height layer 3: so does the final room's floor.
            for (uint16_t y = 0; y < f.map.height; ++y) {
                for (uint16_t x = 0; x < f.map.width; ++x) {
                    if (f.map.at(x, y) == 0x0001) f.map.at(x, y) = 0x0601;
                }
            }
            std::vector<uint8_t>& gate = f.gates.records.at(0);
            gate[0x1A] = static_cast<uint8_t>(gate[0x1A] | 2);
        });
    }
    // The worlds' enemy types: level 1's standing target under each world's number, each with an
    // animation table of its own: animation 4 is level 1's death, every other one stands on the
    // world's frame.
    using game::loading::kEnemyTypeSize, game::loading::kEnemyTypeTable;
    const std::vector<uint8_t>& image = g.image.bytes();
    const uint32_t target = kEnemyTypeTable + kEnemyTypeSize * 1 - GameImage::kBase;
    std::vector<uint8_t> record(image.begin() + target, image.begin() + target + kEnemyTypeSize);
    auto word = [&image](uint32_t address) {
        return static_cast<uint16_t>(image.at(address - GameImage::kBase) << 8 | image.at(address - GameImage::kBase + 1));
    };
    const uint32_t targetAnimations = static_cast<uint32_t>(record[0] << 24 | record[1] << 16 | record[2] << 8 | record[3]);
    const uint32_t death = targetAnimations + static_cast<uint32_t>(static_cast<int16_t>(word(targetAnimations + 2 * 4)));
    const auto freeBytes = image.begin() + (kWorldEnemyAnimations - GameImage::kBase);
    if (std::any_of(freeBytes, freeBytes + kWorldEnemyAnimationsSize * kCampaignWorlds, [](uint8_t b) { return b != 0; })) {
        throw std::logic_error("the worlds' enemy animations would overwrite image data");
    }
    for (uint16_t w = 0; w < kCampaignWorlds; ++w) {
        const uint32_t animations = kWorldEnemyAnimations + kWorldEnemyAnimationsSize * w, standing = animations + 2 * 8;
        for (uint32_t a = 0; a < 8; ++a) {
            g.image.putWord(animations + 2 * a, static_cast<uint16_t>((a == 4 ? death : standing) - animations));
        }
        const uint16_t stand[] = {campaignEnemyFrame(w), 0, 0, 0xFE00 /* goto */, static_cast<uint16_t>(-8)};
        for (uint32_t i = 0; i < std::size(stand); ++i) g.image.putWord(standing + 2 * i, stand[i]);
        for (int b = 0; b < 4; ++b) record[static_cast<size_t>(b)] = static_cast<uint8_t>(animations >> (24 - 8 * b));
        g.image.put(kEnemyTypeTable + kEnemyTypeSize * campaignEnemyType(w), record);
    }
    std::map<size_t, std::vector<uint8_t>> entries = gameArchiveEntries(g);
    for (uint16_t w = 0; w < kCampaignWorlds; ++w) entries[w] = rnctest::packMethod1(campaignMusic(w));
    for (uint16_t l = 0; l < kCampaignLevels; ++l) entries[7 + l] = levelPlacements(l);
    g.files["sound7.bin"] = rnctest::packMethod1(archive(entries.size(), entries));
    g.finish();
}

SyntheticGame buildCampaignGame() {
    SyntheticGame g = buildSyntheticGame();
    growToTheCampaign(g);
    return g;
}

}  // namespace vxtest
