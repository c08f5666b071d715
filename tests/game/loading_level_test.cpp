// Level set-up: descriptor and world tables, the level file, the tile set and its compaction, the
// tile pointer table, placements, reload periods and activation targets, the first frame's
// buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/game/level_fixture.h"
#include "tests/game/loading_fixture.h"

namespace loadingtest {
namespace {

using levelfixture::ParkedEnemy;
using levelfixture::Tile;
using Sim68k::A;
using Sim68k::D;

// The tiles are unpacked here at 128 bytes each. A full set of 380 takes 0xBE00 bytes and the 40
// special tiles 0x1400 more, which is the area prepare() clears.
constexpr uint32_t kLevelHeap = 0x140000;
// The three screen buffers lie 0x10980 bytes apart and below the level heap. Their distinct
// addresses let the tests tell which buffer has which role.
constexpr uint32_t kBuffers[3] = {0x108000, 0x118980, 0x129300};

// A level as the tests describe it.
struct Level {
    levelfixture::LevelFile file;
    std::vector<Tile> tiles;  // the tile set, at most 380
    uint16_t tileSet = 1;
    std::vector<uint16_t> enemyTypes;
    std::vector<ParkedEnemy> placements;
};

// The smallest level that set-up accepts in these tests: 32 map cells and one stamp, all of tile
// 0, with ten tiles in the set. Tests change only what they are about.
Level smallLevel() {
    Level l;
    l.file.map = levelfixture::MapBlock::filled(8, 4, 0);
    l.file.map.palette = 0x1234;
    l.file.stamps.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0});
    l.file.zoneMap = {1, 2, 3};
    for (uint16_t n = 0; n < 10; ++n) l.tiles.push_back(levelfixture::tile(n));
    return l;
}

class LevelSetup : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        for (int i = 0; i < 3; ++i) pokeLong(at(kScreenBuffers + 4 * i), kBuffers[i]);
        pokeLong(at(kLevelHeapBase), kLevelHeap);
        for (uint32_t row = 0; row < 4; ++row) {
            // Each long carries its row and its column, so a copied row can be recognised: row 2,
            // column 3 holds 0x5000203. A row is 7 longs, 28 bytes.
            for (uint32_t i = 0; i < 7; ++i) pokeLong(kSpecialTileTableRows + 28 * row + 4 * i, 0x5000000u + 0x100 * row + i);
        }
        // Files come from the store by id, unpacked, and the store keeps the order of the
        // requests. The real loader does not run in these tests.
        fakeRoutine(entry::kLoadFileById, store.fakeLoadFileById());
        // The buffer pointers are noted during this call because set-up changes their roles again
        // afterwards.
        fakeRoutine(entry::kResetScrollState, [this] {
            scrollResetBuffers = {peekLong(at(kDisplayScreen)), peekLong(at(kDrawScreen)),
                                  peekLong(at(kShownScreen)), peekLong(at(kSpareScreen))};
        });
        // The same fake stands in for all three routines. It keeps their order and reads the
        // activation count as it is at each call, so the test can show that the count was ready
        // before them.
        for (uint32_t e : {entry::kUpdateGateDistance, entry::kInitMapObjects, entry::kOpenReachedGates}) {
            fakeRoutine(e, [this, e] {
                mapObjectCalls.push_back(e);
                countAtMapObjects = peekWord(at(kActivationsRemaining));
            });
        }
    }

    // The game data with `level`'s descriptor, the files of its tiles, special tiles and
    // placements in the store; registers distinct.
    void prepare(uint16_t index, const Level& level) {
        levelfixture::GameData data;
        data.levels.resize(16);
        for (auto& d : data.levels) d.tileSet = 1;
        data.levels[index].tileSet = level.tileSet;
        data.levels[index].enemyTypes = level.enemyTypes;
        // The tables hold bytes: read as words, 0, 2 at offset 2 gives 2 and the kill scores 0, 5
        // give 5.
        data.levels[index].checkpoints = {0, 1, 0, 2};
        data.levels[index].exits = {9, 9, 9, 9, 9, 9};
        data.levels[index].killScores = {0, 5};
        std::vector<uint8_t> surface;
        // Four worlds of 32 bytes, one for every four levels.
        for (int i = 0; i < 4 * 32; ++i) surface.push_back(static_cast<uint8_t>(i));
        data.sections[levelfixture::kSurfaceSounds] = surface;
        data.sections[levelfixture::kTileInfoTables] = levelfixture::GameData::tileInfoSection();
        data.sections[levelfixture::kZoneMusic] = std::vector<uint8_t>(0x50, 7);
        levelfixture::installGameData(data);
        gameData = data;

        store.files.clear();
        store.loaded.clear();
        const uint16_t l = index;
        store.files[static_cast<uint16_t>(0x300 + l)] = level.file.bytes();
        // Tile set 5 has tiles of its own but shares the special tiles of set 4.
        const uint16_t s = level.tileSet == 5 ? 4 : level.tileSet;
        if (level.tileSet >= 4) {
            // Sets 4 and 5 come in two files: the first 240 tiles in 0x203, which both share, and
            // the rest in 0x204 or 0x205. With 240 tiles or fewer the second file is empty.
            const size_t split = std::min<size_t>(level.tiles.size(), 240);
            store.files[0x203] = levelfixture::tileSetBytes(std::span(level.tiles).first(split));
            store.files[static_cast<uint16_t>(0x200 + level.tileSet)] =
                levelfixture::tileSetBytes(std::span(level.tiles).subspan(split));
        } else {
            store.files[static_cast<uint16_t>(0x200 + level.tileSet - 1)] = levelfixture::tileSetBytes(level.tiles);
        }
        std::vector<Tile> specials;
        // The patterns start at 1000, so a special tile cannot be taken for an ordinary one, whose
        // patterns stay below 380.
        for (uint16_t k = 0; k < 40; ++k) specials.push_back(levelfixture::tile(static_cast<uint16_t>(1000 + k)));
        store.files[static_cast<uint16_t>(0x917 + s - 1)] = levelfixture::tileSetBytes(specials);
        store.files[static_cast<uint16_t>(0x907 + l)] = levelfixture::placementFile(level.placements);

        // The tile area as a previous level left it.
        fill(kLevelHeap, 0xBE00 + 0x1400, 0);
        // 0xEE marks bytes that nobody wrote. The checks past the parked list depend on it, so
        // this must come after the game data is installed, as the buffer's address follows from
        // that data's length.
        fill(fileBuffer(), 60000, 0xEE);
        pokeWord(at(kLevelIndex), index);
        fillRegisters();
    }
    void run(uint16_t index, const Level& level) {
        prepare(index, level);
        call(entry::kSetupLevel);
    }

    // The level file goes directly behind the game data, so its address can only be worked out
    // once the length of that data is in memory.
    static uint32_t fileBuffer() { return levelfixture::kGameDataAddress + peekLongStatic(at(kGameDataLength)); }
    static uint32_t peekLongStatic(uint32_t a) { return Sim68k::readLong(a); }
    uint32_t tileEntry(int n) const { return peekLong(at(kTileGraphicsTable + 4 * n)); }

    levelfixture::FileStore store;
    levelfixture::GameData gameData;
    std::vector<uint32_t> scrollResetBuffers;
    std::vector<uint32_t> mapObjectCalls;
    // A value no test expects: it stays if none of the map object routines is called.
    uint16_t countAtMapObjects = 0xFFFF;
};

TEST_F(LevelSetup, TheDescriptorAndWorldTablesFollowTheLevel) {
    struct Case {
        uint16_t level;
        uint16_t palette;
        uint32_t tileInfoTable;
    };
    // Four levels share a world, but the last world has two tile info tables: levels 12 and 13 use
    // table 3, 14 and 15 use table 4. The palette is the low byte of the map's 0x1234, except in
    // level 15, which has 0x29.
    const Case cases[] = {{0, 0x34, 0}, {5, 0x34, 1}, {12, 0x34, 3}, {13, 0x34, 3}, {14, 0x34, 4}, {15, 0x29, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        run(c.level, smallLevel());
        const uint32_t base = levelfixture::kGameDataAddress;
        const uint32_t world = c.level / 4u;
        EXPECT_EQ(peekWord(at(kLevelPalette)), c.palette);
        EXPECT_EQ(peekWord(at(kLoadedLevel)), c.level);
        EXPECT_EQ(peekLong(at(kEnemyDefsPtr)), base + gameData.enemyDefinitionsOffset(c.level));
        EXPECT_EQ(peekWord(peekLong(at(kCheckpointTablePtr)) + 2), 2u);
        EXPECT_EQ(peekByte(peekLong(at(kExitTablePtr))), 9u);
        EXPECT_EQ(peekWord(peekLong(at(kKillScoreTablePtr))), 5u);
        EXPECT_EQ(peekWord(at(kLevelTileSet)), 1u);
        EXPECT_EQ(peekLong(at(kSurfaceSoundTablePtr)), base + gameData.sectionOffset(levelfixture::kSurfaceSounds) + 32 * world);
        EXPECT_EQ(peekLong(at(kWorldZoneMusicPtr)), base + gameData.sectionOffset(levelfixture::kZoneMusic) + 16 * world);
        const uint32_t tileInfo = base + gameData.sectionOffset(levelfixture::kTileInfoTables);
        // The tables start 20 bytes into the section and are 8 bytes each, so level 14 uses 20 + 4
        // * 8 = 52. The first byte of each table, 0x10 to 0x50, confirms the choice.
        EXPECT_EQ(peekLong(at(kTileInfoTablePtr)), tileInfo + 20 + 8 * c.tileInfoTable);
        EXPECT_EQ(peekByte(peekLong(at(kTileInfoTablePtr))), 0x10 * (c.tileInfoTable + 1));
        EXPECT_EQ(peekLong(at(kSpecialTileKinds)), 0x5000000u);
        EXPECT_EQ(peekLong(at(kCheckpointsReachedMask)), 0u);
        EXPECT_EQ(peekWord(at(kCameraX)), 0u);
        EXPECT_EQ(peekWord(at(kCameraY)), 0u);
        EXPECT_EQ(peekByte(at(kLevelSetupMark)), 0xFF);
    }
}

TEST_F(LevelSetup, TheLevelFilesSectionsBecomeAddresses) {
    Level level = smallLevel();
    level.file.hazards.records.push_back(std::vector<uint8_t>(8, 1));
    level.file.gates.recordSize = 30;
    level.file.gates.records.push_back(std::vector<uint8_t>(30, 2));
    run(2, level);
    const uint32_t f = fileBuffer();
    const auto layout = level.file.layout();
    EXPECT_EQ(peekLong(at(kLevelFileBuffer)), f);
    EXPECT_EQ(peekWord(at(kMapWidth)), 8u);
    EXPECT_EQ(peekWord(at(kMapHeight)), 4u);
    EXPECT_EQ(peekWord(at(kMapRowBytes)), 16u);
    // The pointers to the map and the stamps skip what stands before the data, 6 and 2 bytes.
    // Those to the other sections point at their start.
    EXPECT_EQ(peekLong(at(kTileMapPtr)), f + layout.map + 6);
    EXPECT_EQ(peekLong(at(kTileStampTable)), f + layout.stamps + 2);
    EXPECT_EQ(peekLong(at(kHazardListPtr)), f + layout.hazards);
    EXPECT_EQ(peekLong(at(kHiddenTriggerList)), f + layout.hiddenTriggers);
    EXPECT_EQ(peekLong(at(kGateList)), f + layout.gates);
    EXPECT_EQ(peekLong(at(kSpecialTileList)), f + layout.specialTiles);
    EXPECT_EQ(peekLong(at(kZoneMapPtr)), f + layout.zoneMap);
    // The file's length is rounded up to an even number before anything is placed behind it, so
    // the words that follow stay on even addresses.
    const uint32_t n = (layout.length + 1) & ~1u;
    EXPECT_EQ(peekLong(at(kMemoryUsage + 0x14)), n);
    // The placement file is loaded 8 bytes after the level file, and the list starts after its
    // length word of 2 bytes.
    EXPECT_EQ(peekLong(at(kParkedListPtr)), f + n + 8 + 2);
}

TEST_F(LevelSetup, TileSetsAndSpecialTileFilesByTileSet) {
    struct Case {
        uint16_t tileSet;
        std::vector<uint16_t> tileFiles;
        uint16_t specialFile;
        uint32_t row;
    };
    const Case cases[] = {
        {1, {0x200}, 0x917, 0}, {3, {0x202}, 0x919, 2}, {4, {0x203, 0x204}, 0x91A, 3}, {5, {0x203, 0x205}, 0x91A, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tileSet);
        Level level = smallLevel();
        level.tileSet = c.tileSet;
        // 300 tiles are more than 240, so the split sets need both files: 240 from the first and
        // 60 from the second.
        level.tiles.assign(300, levelfixture::tile(1));
        run(6, level);
        // The order of the loads is part of the check: level file, tile files, special tiles, then
        // the placements of level 6, 0x907 + 6 = 0x90D.
        std::vector<uint16_t> expected = {0x306};
        expected.insert(expected.end(), c.tileFiles.begin(), c.tileFiles.end());
        expected.push_back(c.specialFile);
        expected.push_back(0x90D);
        EXPECT_EQ(store.loaded, expected);
        for (uint32_t i = 0; i < 7; ++i) {
            EXPECT_EQ(peekLong(at(kSpecialTileKinds + 4 * static_cast<int32_t>(i))), 0x5000000u + 0x100 * c.row + i);
        }
        EXPECT_EQ(peekWord(at(kTileCount)), 300u);
    }
}

// Only tiles the map, a stamp or a special tile's cell uses are kept, packed in tile order.
TEST_F(LevelSetup, CompactionKeepsTheTilesInUse) {
    Level level = smallLevel();
    auto& map = level.file.map;
    map.at(0, 0) = 1;
    map.at(1, 0) = 0x8003;  // the tile number is bits 0-8
    map.at(2, 0) = 5 | 0x4E00;
    map.at(3, 0) = 381;
    // 0xFFFE marks an empty place and counts no tile, while 0xFFFF is counted like any other
    // number, as its low nine bits, 511.
    level.file.stamps[0] = {0xFFFE, 0xFFFF, 0x8004, 7, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE};
    level.file.specialTiles.records.push_back(levelfixture::specialTileRecord(1, 1, 0x4000 | 9));
    level.file.specialTiles.records.push_back(levelfixture::specialTileRecord(0, 0, 385));  // first long 0
    level.file.specialTiles.records.push_back(levelfixture::specialTileRecord(2, 1, 0xFFFE));
    run(1, level);
    // Used: 0 (the rest of the map), 1, 3, 4 (0x8004 is negative but counts), 5, 7, 9 (cell),
    // 381, 385; 0x1FF of 0xFFFF counts tile 511, which has no graphics.
    const int kept[] = {0, 1, 3, 4, 5, 7, 9};
    // The count stays that of the loaded set; compaction moves the graphics but does not lower it.
    EXPECT_EQ(peekWord(at(kTileCount)), 10u);
    EXPECT_EQ(peekLong(at(kTileGraphicsTableRef)), at(kTileGraphicsTable));
    // The expected address moves on by 128 only for a tile that is kept, so a single tile too many
    // or too few shifts all that follow.
    uint32_t p = kLevelHeap;
    for (int n : kept) {
        EXPECT_EQ(tileEntry(n), p) << "tile " << n;
        const Tile t = levelfixture::tile(static_cast<uint16_t>(n));
        EXPECT_EQ(peekBytes(p, 128), std::vector<uint8_t>(t.begin(), t.end())) << "tile " << n;
        p += 128;
    }
    for (int n : {381, 385}) {
        EXPECT_EQ(tileEntry(n), p) << "tile " << n;
        // Special tile n was made from the pattern 1000 + n - 380, so 381 must show pattern 1001.
        const Tile t = levelfixture::tile(static_cast<uint16_t>(1000 + n - 380));
        EXPECT_EQ(peekBytes(p, 128), std::vector<uint8_t>(t.begin(), t.end())) << "tile " << n;
        p += 128;
    }
    // Unused tiles keep their old entries.
    EXPECT_EQ(tileEntry(2), kLevelHeap + 2 * 128);
    EXPECT_EQ(tileEntry(8), kLevelHeap + 8 * 128);
    // The special tiles were loaded directly behind the ten tiles of the set. This pointer and the
    // entries of unused special tiles keep those addresses.
    const uint32_t specials = kLevelHeap + 10 * 128;
    EXPECT_EQ(peekLong(at(kSpecialTileGraphics)), specials);
    EXPECT_EQ(tileEntry(380), specials);
    EXPECT_EQ(tileEntry(419), specials + 39 * 128);
    // Seven ordinary and two special tiles are kept, so the free heap starts at 9 * 128 = 0x480
    // bytes above its base, and the same figure goes into the memory usage.
    EXPECT_EQ(peekLong(at(kLevelSpriteBase)), p);
    EXPECT_EQ(peekLong(at(kLevelHeapCursor)), p);
    EXPECT_EQ(peekLong(at(kMemoryUsage + 0x10)), p - kLevelHeap);
    EXPECT_EQ(peekLong(at(kTileGraphicsBase)), kLevelHeap);
    EXPECT_EQ(peekLong(at(kHeapTop)), kLevelHeap);
    // The use counts are left in the scratch area.
    struct Count {
        int tile;
        uint16_t uses;
    };
    // Tile 0 has 28 uses because the map has 8 * 4 = 32 cells and four of them were changed. Tile
    // 510 has none, which shows that 0xFFFE was skipped.
    for (const Count& c : {Count{0, 28}, Count{1, 1}, Count{2, 0}, Count{4, 1}, Count{7, 1}, Count{9, 1},
                           Count{385, 1}, Count{511, 1}, Count{510, 0}}) {
        EXPECT_EQ(peekWord(at(kScratchArea + 2 * c.tile)), c.uses) << "tile " << c.tile;
    }
}

TEST_F(LevelSetup, TrailingEmptyTilesAreNotPartOfTheSet) {
    struct Case {
        size_t nonEmpty;
        size_t empty;
        uint16_t count;
    };
    // The set ends after its last tile that is not empty. The cases put that end in the second
    // file, at its very end, in the first file with the second all empty, and nowhere.
    for (const Case& c : {Case{360, 20, 360}, Case{380, 0, 380}, Case{5, 375, 5}, Case{0, 380, 0}}) {
        SCOPED_TRACE(c.nonEmpty);
        Level level = smallLevel();
        level.tiles.clear();
        for (size_t n = 0; n < c.nonEmpty; ++n) level.tiles.push_back(levelfixture::tile(static_cast<uint16_t>(n)));
        level.tiles.resize(c.nonEmpty + c.empty, levelfixture::emptyTile());
        if (c.nonEmpty > 0) {
            // Only the tile's last byte is set.
            level.tiles[c.nonEmpty - 1].fill(0);
            // The last tile is zero but for its last byte, so a scan that looked at less than all
            // 128 bytes would drop it and make the set one tile too short.
            level.tiles[c.nonEmpty - 1][127] = 1;
        }
        level.tileSet = 4;
        run(3, level);
        EXPECT_EQ(peekWord(at(kTileCount)), c.count);
        // The special tiles follow the counted tiles, not the loaded ones, so with a count of 0
        // they start at the heap's base.
        const uint32_t specials = kLevelHeap + 128u * c.count;
        EXPECT_EQ(peekLong(at(kSpecialTileGraphics)), specials);
        for (int k : {0, 1, 39}) EXPECT_EQ(tileEntry(380 + k), specials + 128u * static_cast<uint32_t>(k));
        const Tile first = levelfixture::tile(1000);
        EXPECT_EQ(peekBytes(specials, 128), std::vector<uint8_t>(first.begin(), first.end()));
    }
}

TEST_F(LevelSetup, PlacementsFillTheParkedListAndTheRestIsCleared) {
    Level level = smallLevel();
    level.enemyTypes = {7, 3, 7};
    const uint8_t periods[] = {0, 1, 17, 100, 174, 175, 255};
    // These values fit period * 25 / 17 rounded down, with only the low byte kept: 17 gives 25,
    // 174 gives 255, 175 gives 257 and so 1, and 255 gives 375 and so 119.
    const uint8_t scaled[] = {0, 1, 25, 147, 255, 1, 119};
    for (uint8_t period : periods) level.placements.push_back({10, 20, 1, period, 0x77});
    // Definitions 0 and 2 both have type 7 and count as targets, definition 1 with type 3 does
    // not. A record counts only if x or y is not 0, so of these four the first and the last make
    // the expected 2.
    level.placements.push_back({5, 5, 0, 0, 0});     // a target
    level.placements.push_back({0, 0, 2, 0, 0});     // a target's definition, but x and y are 0
    level.placements.push_back({});                  // free, between used records
    level.placements.push_back({1, 0, 2, 0, 0});     // a target
    run(0, level);
    const uint32_t list = peekLong(at(kParkedListPtr));
    const uint32_t count = static_cast<uint32_t>(level.placements.size());
    EXPECT_EQ(peekWord(at(kParkedListCount)), count);
    // The word before the list is the length in bytes, not in records: 11 records give 220.
    EXPECT_EQ(peekWord(list - 2), 20 * count);
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(peekByte(list + 20 * i + kParkedReloadPeriod), scaled[i]) << int{periods[i]};
        EXPECT_EQ(peekByte(list + 20 * i + 0xC), 0x77) << "other fields pass through";
    }
    // The list has room for 500 records of 20 bytes. Set-up clears what the file did not fill,
    // here 489 records.
    const auto rest = peekBytes(list + 20 * count, 20 * (500 - count));
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(peekLong(at(kParkedListEnd)), list + 10000);
    EXPECT_EQ(peekLong(at(kMemoryUsage + 0x18)), 10000u);
    EXPECT_EQ(peekByte(list + 10000), 0xEE) << "nothing cleared past the list";
    EXPECT_EQ(peekWord(at(kActivationsRemaining)), 2u);
    EXPECT_EQ(peekWord(at(kLevelTotals + 0x10)), 2u);
    EXPECT_EQ(countAtMapObjects, 2u) << "the targets are counted before the map objects are set up";
}

TEST_F(LevelSetup, ThreeRecordsOrAFullListTakeTheWholeArea) {
    // With 500 records there is nothing left to clear, and the byte after the list must still be
    // untouched. The last record is checked too, so the scaling has to reach the end of the list.
    for (size_t records : {size_t{3}, size_t{500}}) {
        SCOPED_TRACE(records);
        Level level = smallLevel();
        level.placements.assign(records, ParkedEnemy{3, 4, 0, 17, 0x99});
        run(0, level);
        const uint32_t list = peekLong(at(kParkedListPtr));
        EXPECT_EQ(peekWord(at(kParkedListCount)), records);
        EXPECT_EQ(peekByte(list + 20 * static_cast<uint32_t>(records - 1) + kParkedReloadPeriod), 25);
        const auto rest = peekBytes(list + 20 * static_cast<uint32_t>(records), 20 * (500 - records));
        EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(peekLong(at(kParkedListEnd)) - list, 10000u);
        EXPECT_EQ(peekLong(at(kMemoryUsage + 0x18)), 10000u);
        EXPECT_EQ(peekByte(list + 10000), 0xEE);
    }
}

// A placement file whose length word does not describe whole records within the list stops the
// game before anything is written past the list.
TEST_F(LevelSetup, APlacementFileThatDoesNotFitStopsTheGame) {
    // 10020 bytes would be 501 records, one more than the list holds, and 30 bytes are one record
    // and a half.
    for (uint16_t length : std::initializer_list<uint16_t>{10020, 30}) {
        SCOPED_TRACE(length);
        // prepare() and the call stand apart here, because the bad file has to replace the good
        // one in between and the call needs a budget it may use up.
        prepare(0, smallLevel());
        store.files[0x907] = {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 1, 2, 3, 4};
        mapObjectCalls.clear();
        pokeWord(kColor00, 0);
        testing::internal::CaptureStderr();
        const vxtest::CallResult r = call(entry::kSetupLevel, 500'000, true);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(r.budgetExceeded);
        const uint16_t colour = peekWord(kColor00);
        EXPECT_TRUE(colour == 0x0F00 || colour == 0x000F || colour == 0x0FF0);
        EXPECT_TRUE(mapObjectCalls.empty());
        const uint32_t list = peekLong(at(kParkedListPtr));
        // The file's four data bytes fill the list up to offset 3, so offset 4 is the first byte
        // that clearing would have changed.
        EXPECT_EQ(peekByte(list + 4), 0xEE) << "nothing cleared";
        EXPECT_NE(log.find("placement"), std::string::npos) << log;
    }
}

TEST_F(LevelSetup, MapObjectsNeighboursAndTheFirstFramesBuffers) {
    Level level = smallLevel();
    level.file.map = levelfixture::MapBlock::filled(50, 3, 0);
    run(9, level);
    // During the scroll reset the display and draw screens share buffer 0. Afterwards the roles
    // move on: drawing and text go to buffer 1 and buffer 2 is the shown one, as checked below.
    EXPECT_EQ(scrollResetBuffers, (std::vector<uint32_t>{kBuffers[0], kBuffers[0], kBuffers[1], kBuffers[2]}));
    EXPECT_EQ(mapObjectCalls,
              (std::vector<uint32_t>{entry::kUpdateGateDistance, entry::kInitMapObjects, entry::kOpenReachedGates}));
    // A map 50 cells wide has rows of 50 * 2 = 100 bytes. The offsets go clockwise from the cell
    // above: -100, -98, 2, 102, 100, 98, -2, -102.
    const int16_t r = 100;
    const int16_t expected[8] = {-r, static_cast<int16_t>(-r + 2), 2, r + 2, r, r - 2, -2, static_cast<int16_t>(-r - 2)};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<int16_t>(peekWord(at(kNeighbourOffsets + 2 * i))), expected[i]) << i;
    EXPECT_EQ(peekByte(at(kFlipRequest)), 0);
    EXPECT_EQ(peekLong(at(kDisplayScreen)), kBuffers[0]);
    EXPECT_EQ(peekLong(at(kSpareScreen)), kBuffers[0]);
    EXPECT_EQ(peekLong(at(kDrawScreen)), kBuffers[1]);
    EXPECT_EQ(peekLong(at(kTextBitmap)), kBuffers[1]);
    EXPECT_EQ(peekLong(at(kShownScreen)), kBuffers[2]);
    EXPECT_EQ(peekByte(at(kFullRedrawRequest)), 0xFF);
    EXPECT_EQ(peekWord(at(kActivationsDone)), 0u);
    EXPECT_EQ(peekWord(at(kPlayer1TallyKind24)), 0u);
    EXPECT_EQ(peekWord(at(kPlayer2TallyKind24)), 0u);
    EXPECT_EQ(A(5).getLong(), A5);
}

TEST_F(LevelSetup, TilePointerTablesCoverTheSetAndTheSpecialTiles) {
    for (uint16_t count : std::initializer_list<uint16_t>{3, 0}) {
        // All 420 entries get a marker first, so the test can see which ones the routine leaves
        // alone.
        for (int n = 0; n < 420; ++n) pokeLong(at(kTileGraphicsTable + 4 * n), 0xAAAAAAAA);
        pokeLong(at(kTileGraphicsBase), 0x150000);
        pokeLong(at(kSpecialTileGraphics), 0x160000);
        pokeWord(at(kTileCount), count);
        fillRegisters();
        const uint32_t a4 = A(4).getLong();
        call(entry::kBuildTilePointerTables);
        EXPECT_EQ(A(4).getLong(), a4);
        EXPECT_EQ(peekLong(at(kTileGraphicsTableRef)), at(kTileGraphicsTable));
        for (int n = 0; n < count; ++n) EXPECT_EQ(tileEntry(n), 0x150000u + 128u * static_cast<uint32_t>(n));
        // The entries from the count up to 379 are not written. With a count of 0 no ordinary
        // entry changes, yet the 40 special ones from 380 on are still filled in.
        EXPECT_EQ(tileEntry(count), 0xAAAAAAAAu);
        EXPECT_EQ(tileEntry(379), 0xAAAAAAAAu);
        for (int k = 0; k < 40; ++k) EXPECT_EQ(tileEntry(380 + k), 0x160000u + 128u * static_cast<uint32_t>(k));
    }
}

}  // namespace
}  // namespace loadingtest
