// Test support: builders for the game's level data, the game data file with its level
// descriptors and sections, the level file (map, stamps, object lists, zone map), tile sets and
// placement files, and a store of files by id that stands in for loadFileById.
//
// Everything is built as bytes in the files' own big-endian layout; install() helpers put a built
// file where the game keeps it and set the variables the loaders would have set.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace levelfixture {

inline constexpr uint32_t kVariables = 0xA606C;  // A5
inline constexpr uint32_t kGameDataAddress = kVariables + 0x4E572;

// ---- Tiles --------------------------------------------------------------------------------------

using Tile = std::array<uint8_t, 128>;
// Every byte non-zero and the pattern unique to `seed` (its first word is 0x5A00 + seed).
Tile tile(uint16_t seed);
inline Tile emptyTile() { return Tile{}; }
std::vector<uint8_t> tileSetBytes(std::span<const Tile> tiles);

// ---- Level file ---------------------------------------------------------------------------------

struct MapBlock {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t palette = 0;
    std::vector<uint16_t> cells;  // row after row, width x height tile words

    static MapBlock filled(uint16_t width, uint16_t height, uint16_t cell);
    uint16_t& at(uint16_t x, uint16_t y) { return cells[static_cast<size_t>(y) * width + x]; }
};

using Stamp = std::array<uint16_t, 9>;  // 3 x 3 tile words; negative words leave a cell alone

// An object list: record size, then the records (each exactly `recordSize` bytes).
struct ObjectList {
    uint16_t recordSize = 8;
    std::vector<std::vector<uint8_t>> records;
};

// A special-tile record: cell position, the saved cell and the tile word written into the map.
std::vector<uint8_t> specialTileRecord(uint16_t x, uint16_t y, uint16_t specialCell, uint16_t saved = 0,
                                       uint16_t recordSize = 8);

struct LevelFile {
    MapBlock map;
    std::vector<Stamp> stamps;
    ObjectList hazards;
    ObjectList hiddenTriggers;
    ObjectList gates;
    ObjectList specialTiles;
    std::vector<uint8_t> zoneMap;
    uint16_t word1C = 0;

    // Header of seven offsets, a word and the level data length, then the sections in that order.
    std::vector<uint8_t> bytes() const;
    // Offsets within bytes() of the sections, as the header gives them.
    struct Layout {
        uint32_t map, stamps, hazards, hiddenTriggers, gates, specialTiles, zoneMap, length;
    };
    Layout layout() const;
};

// ---- Placements ---------------------------------------------------------------------------------

struct ParkedEnemy {
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t definition = 0;    // +0xB
    uint8_t reloadPeriod = 0;  // +0xD
    uint8_t filler = 0;        // every other byte of the record
};
inline constexpr size_t kParkedSize = 20;
std::vector<uint8_t> parkedBytes(const ParkedEnemy& p);
// A length word, then the records.
std::vector<uint8_t> placementFile(std::span<const ParkedEnemy> records);

// ---- Game data file ------------------------------------------------------------------------------

struct LevelDescriptor {
    std::vector<uint16_t> enemyTypes;  // one 20-byte EnemyDefinition each; the list gets its end mark
    std::vector<uint8_t> checkpoints;
    std::vector<uint8_t> exits;
    std::vector<uint8_t> killScores;
    uint16_t tileSet = 1;
};

// The game data header's sections 1 to 18 (section 0, the level table, is built from `levels`).
enum Section : size_t {
    kWeaponDefs = 1, kCharacterData, kPlayerSetup, kEnemyRoutes, kAiLevelRows, kPartnerParams,
    kCharacterTables, kSoundEffects, kSoundSequences, kSurfaceSounds, kTileInfoTables,
    kPriceAndTitles, kZoneMusic, kBossWeaponSets, kExtraLives, kHazardScripts, kSpareSection,
    kDropTable, kSectionCount
};

struct GameData {
    std::vector<LevelDescriptor> levels;
    std::array<std::vector<uint8_t>, kSectionCount> sections;  // [0] unused

    std::vector<uint8_t> bytes() const;
    // Offset from the file's start of section i (0: the level table) and of level n's descriptor
    // and enemy definitions.
    uint32_t sectionOffset(size_t i) const;
    uint32_t descriptorOffset(size_t level) const;
    uint32_t enemyDefinitionsOffset(size_t level) const;

    // A tile-info section of five tables of `bytesEach` bytes, table k filled with 0x10 x (k + 1).
    static std::vector<uint8_t> tileInfoSection(size_t bytesEach = 8);
};

// Puts the file at A5 + 0x4E572 and sets gameDataPtr, gameDataLength and the section pointers
// as the start-up memory layout does.
void installGameData(const GameData& data);

// ---- Files by id ---------------------------------------------------------------------------------

// Stands in for loadFileById: copies the file of id D0.w (at most D1 bytes) to A0, sets
// loadedLength and returns D1 made even. Unknown ids load nothing.
struct FileStore {
    std::map<uint16_t, std::vector<uint8_t>> files;
    std::vector<uint16_t> loaded;  // ids in the order they were asked for

    std::function<void()> fakeLoadFileById();
};

}  // namespace levelfixture
