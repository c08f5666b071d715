#include "tests/harness/synthetic_game.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "game/bobs/bobs_vars.h"
#include "game/display/display_vars.h"
#include "game/entities/entities_vars.h"
#include "game/flow/flow_vars.h"
#include "game/loading/loading_vars.h"
#include "game/party/party_vars.h"
#include "game/playfield/playfield_vars.h"
#include "game/players/players_vars.h"
#include "game/sequences/sequences_vars.h"
#include "game/sound/sound_vars.h"
#include "game/update/update_vars.h"
#include "game/weapons/weapons_vars.h"
#include "runtime/boot.h"
#include "tests/game/level_fixture.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/sound_fixture.h"
#include "tests/harness/synthetic_bobs.h"

namespace vxtest {

std::vector<uint8_t> words(std::initializer_list<uint16_t> values, size_t size) {
    std::vector<uint8_t> out;
    for (uint16_t v : values) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    if (out.size() < size) out.resize(size, 0);
    return out;
}

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

// ---- GameImage ----------------------------------------------------------------------------------

uint8_t* GameImage::at(uint32_t address, size_t length) {
    const size_t offset = address - kBase;
    if (address < kBase) throw std::out_of_range("below the game image");
    if (bytes_.size() < offset + length) bytes_.resize(offset + length, 0);
    return bytes_.data() + offset;
}

void GameImage::put(uint32_t address, std::span<const uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(at(address, bytes.size()), bytes.data(), bytes.size());
}
void GameImage::putByte(uint32_t address, uint8_t v) { *at(address, 1) = v; }
void GameImage::putWord(uint32_t address, uint16_t v) {
    uint8_t* p = at(address, 2);
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
void GameImage::putLong(uint32_t address, uint32_t v) {
    putWord(address, static_cast<uint16_t>(v >> 16));
    putWord(address + 2, static_cast<uint16_t>(v));
}
void GameImage::putString(uint32_t address, const std::string& s) {
    put(address, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.c_str()), s.size() + 1));
}
void GameImage::putNames(uint32_t address, std::span<const std::string> names) {
    for (const std::string& n : names) {
        putString(address, n);
        address += static_cast<uint32_t>(n.size()) + 1;
    }
    putByte(address, 0xFF);
}
void GameImage::fill(uint32_t address, size_t length, uint8_t v) {
    if (length != 0) std::memset(at(address, length), v, length);
}

// ---- SyntheticGame ------------------------------------------------------------------------------

void SyntheticGame::finish() { files["Game.bin"] = image.bytes(); }

void SyntheticGame::writeTo(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    const auto write = [&folder](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    for (const auto& [name, bytes] : files) write(name, bytes);
    for (const auto& [name, bytes] : shippedSnapshots(*this)) {
        if (files.count(name) == 0) write(name, bytes);
    }
}

// ---- SyntheticDataFolder ------------------------------------------------------------------------

bool SyntheticDataFolder::readDataFile(const std::string& name, std::vector<uint8_t>& data) {
    requests.push_back(name);
    for (const auto& [stored, bytes] : files_) {
        if (upper(stored) == upper(name)) {
            data = bytes;
            return true;
        }
    }
    return false;
}
bool SyntheticDataFolder::writeDataFile(const std::string&, const std::vector<uint8_t>&) { return false; }
bool SyntheticDataFolder::dataFileExists(const std::string& name) {
    for (const auto& entry : files_) {
        if (upper(entry.first) == upper(name)) return true;
    }
    return false;
}
bool SyntheticDataFolder::readUserFile(const std::string& name, std::vector<uint8_t>& data) {
    auto it = userFiles_.find(name);
    if (it == userFiles_.end()) return false;
    data = it->second;
    return true;
}
bool SyntheticDataFolder::writeUserFile(const std::string& name, const std::vector<uint8_t>& data) {
    userFiles_[name] = data;
    return true;
}
bool SyntheticDataFolder::userFileExists(const std::string& name) { return userFiles_.count(name) != 0; }

std::vector<uint8_t> archive(size_t slots, const std::map<size_t, std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> out(4 * slots, 0);
    for (size_t i = 0; i < slots; ++i) {
        const auto at = static_cast<uint32_t>(out.size());
        for (int b = 0; b < 4; ++b) out[4 * i + static_cast<size_t>(b)] = static_cast<uint8_t>(at >> (24 - 8 * b));
        if (auto it = entries.find(i); it != entries.end()) {
            out.insert(out.end(), it->second.begin(), it->second.end());
        } else {
            out.insert(out.end(), 2, 0);
        }
    }
    return out;
}

void damageTheIntroArchive(SyntheticGame& g, std::vector<uint8_t> entry) {
    const uint32_t length = (uint32_t{entry[4]} << 24 | uint32_t{entry[5]} << 16 | uint32_t{entry[6]} << 8 | entry[7]) - 4;
    for (int b = 0; b < 4; ++b) entry[4 + static_cast<size_t>(b)] = static_cast<uint8_t>(length >> (24 - 8 * b));
    g.files["sound10.bin"] = rnctest::packMethod1(archive(11, {{7, entry}}));
    g.finish();
}

// ---- The game -----------------------------------------------------------------------------------

namespace {

using namespace game::loading;

// A packed data file, as the loader accepts every file.
std::vector<uint8_t> packed(const std::vector<uint8_t>& data) { return rnctest::packMethod1(data); }

// The front end's music in the game archive (file 0x904).
constexpr size_t kFrontEndMusicEntry = 4;

// The loader's names: the drive path, the name tables by category and the templates.
void writeFileNames(SyntheticGame& g) {
    GameImage& im = g.image;
    im.putString(kDrivePath, "DF0:");
    im.putString(kCheckFileName2, "check2");
    im.putString(kCheckFileName, "check");
    // The file the load-retry screen probes for before it tries a failed load again.
    g.files["check"] = {'O', 'K'};
    im.putByte(kRequestedDiskDigit, '1');
    im.putString(kTileSetTemplate, "set?.bin");
    im.putString(kSubTemplate8, "chapter?.bin");
    im.putString(kLevelTemplate, "?level.bin");
    im.putString(kSubTemplate4, "?misc.bin");
    im.putString(kDemoFileName, "demos.bin");
    std::vector<std::string> data, sounds;
    for (int i = 0; i < 40; ++i) data.push_back("data" + std::to_string(i) + ".bin");
    for (int i = 0; i < 20; ++i) sounds.push_back("sound" + std::to_string(i) + ".bin");
    im.putNames(kDataNameTable, data);
    im.putNames(kSoundNameTable, sounds);
}

// Bytes of a recognisable pattern.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 4));
    return out;
}

// A title module: one song of one pattern.
std::vector<uint8_t> titleModule() {
    soundtest::Module m;
    m.songs.push_back({0, 0, 0, 0});
    m.tracks.push_back({0, 0xFF});
    m.patterns.push_back({0x80});
    return soundtest::moduleBytes(m);
}

// The intro: no opening commands; the main script checks fire and ends its pass. Its files:
// the presentation archive, the text font, the title module and the heading tiles.
void writeIntro(SyntheticGame& g) {
    using namespace game::sequences;
    GameImage& im = g.image;
    im.putWord(kIntroOpeningScript, 0xFFFF);
    im.putWord(kIntroMainScript, 0);
    im.putWord(kIntroMainScript + 2, 0xFFFF);
    g.files["sound10.bin"] = packed(archive(11, {{7, packed(pattern(0x400, 7))}}));
    g.files["data22.bin"] = packed(pattern(0x1418, 0x22));
    g.files["sound5.bin"] = packed(titleModule());
    g.files["sound0.bin"] = packed(titleModule());  // the first world's music
    g.files["data10.bin"] = packed(pattern(0x9C40, 0x10));
    g.files["data11.bin"] = packed(pattern(0x6B80, 0x11));
}


// The levels' files: map files by level, the tile set, and in the game archive (0x607) the
// placements by level and the special tiles by tile set.
void writeLevels(SyntheticGame& g) {
    using namespace levelfixture;
    std::vector<Tile> tiles;
    for (uint16_t n = 0; n < 8; ++n) tiles.push_back(tile(n));
    g.files["set1.bin"] = packed(tileSetBytes(tiles));
    std::vector<Tile> specials;
    for (uint16_t k = 0; k < 40; ++k) specials.push_back(tile(static_cast<uint16_t>(1000 + k)));
    std::map<size_t, std::vector<uint8_t>> entries;
    for (uint16_t l = 0; l < kSyntheticLevels; ++l) {
        g.files[std::string(1, static_cast<char>('a' + l)) + "level.bin"] = packed(syntheticLevelFile(l).bytes());
        entries[7 + l] = levelPlacements(l);
    }
    entries[0x17] = tileSetBytes(specials);
    addFrontEndArchiveEntries(entries);
    addLevelEndArchiveEntries(entries);
    if (!g.frontEndMusic.empty()) entries[kFrontEndMusicEntry] = packed(g.frontEndMusic);
    for (const auto& [slot, bytes] : g.archiveEntries) entries[slot] = packed(bytes);
    g.files["sound7.bin"] = packed(archive(29, entries));
}

// The character tables: each character's 11 stat rows by level, the shop's prices and the specials
// each character has on offer.
std::vector<uint8_t> characterTables() {
    using namespace game::party;
    struct Row {
        uint8_t weaponPower, specialsOnOffer, energy, speed, aiLevel;
    };
    const Row base[6] = {
        {1, 1, 100, 2, 3}, {2, 1, 120, 2, 3}, {1, 2, 80, 3, 4},
        {2, 1, 140, 1, 2}, {3, 1, 160, 1, 2}, {1, 3, 90, 2, 5},
    };
    std::vector<uint8_t> t(kCharacterSpecials + 4 * 6, 0);
    for (size_t c = 0; c < 6; ++c) {
        for (size_t level = 0; level <= 10; ++level) {
            const Row& r = base[c];
            uint8_t* row = &t[c * kCharacterStatsSize + level * kStatRowSize];
            // Character 3's weapon power rises with every level: a level bought leaves a point owing.
            row[kRowWeaponPower] = static_cast<uint8_t>(r.weaponPower + (c == 2 ? level : level / 3));
            row[kRowSpecialsOnOffer] = r.specialsOnOffer;
            row[kRowEnergy] = static_cast<uint8_t>(r.energy + 5 * level);
            row[kRowSpeed] = static_cast<uint8_t>(r.speed + level / 5);
            row[kRowAiLevel] = r.aiLevel;
        }
        t[kCharacterSpecials + 4 * c] = static_cast<uint8_t>(1 + c % 3);
        // Behind a character's own special, the other two in turn.
        t[kCharacterSpecials + 4 * c + 1] = static_cast<uint8_t>(1 + (c + 1) % 3);
        t[kCharacterSpecials + 4 * c + 2] = static_cast<uint8_t>(1 + (c + 2) % 3);
    }
    for (uint32_t id = 1; id <= 15; ++id) {
        for (int b = 0; b < 4; ++b) {
            t[kSpecialPrices + 4 * id + static_cast<uint32_t>(b)] = static_cast<uint8_t>(specialPrice(id) >> (24 - 8 * b));
        }
    }
    addHireFees(t);
    // Shop prices: item n costs n, so that a level's pickups buy something.
    for (uint32_t item = 1; item <= 19; ++item) {
        const uint32_t price = item;
        for (int b = 0; b < 4; ++b) t[kShopPrices + 4 * item + static_cast<uint32_t>(b)] = static_cast<uint8_t>(price >> (24 - 8 * b));
    }
    return t;
}

// The game data file (0x503): the two levels' descriptors and the sections every subsystem reads.
levelfixture::GameData gameData() {
    using namespace levelfixture;
    GameData d;
    LevelDescriptor level;
    level.enemyTypes = {1};
    // Checkpoint 0, where the players start, in the middle of the room: (384, 800).
    level.checkpoints = words({384, 800, 384, 800}, 16);
    level.killScores = std::vector<uint8_t>(16, 1);
    level.tileSet = 1;
    // Exit 0 of each level leads to the next one's checkpoint 0; the last level's back to itself.
    for (uint16_t l = 0; l < kSyntheticLevels; ++l) {
        const uint16_t next = std::min<uint16_t>(l + 1, kSyntheticLevels - 1);
        level.exits = words({static_cast<uint16_t>('A' + next), 0, 0}, 16);
        d.levels.push_back(level);
    }
    for (size_t i = 1; i < kSectionCount; ++i) d.sections[i] = std::vector<uint8_t>(0x100, 0);
    d.sections[levelfixture::kCharacterTables] = characterTables();
    // Weapon records, 5 words each: shot speed, a word, range, impact kind, pattern parameter.
    d.sections[levelfixture::kDropTable] = dropTable();
    d.sections[kWeaponDefs] = words({4, 0, 20, 0, 0}, 0x100);
    // The extra-life thresholds, longs ended by one with bit 31 set: a life at 500 points and at
    // 5000. Without an end every frame of play would pass a threshold of 0 and give a life.
    d.sections[kExtraLives] = words({0, 500, 0, 5000, 0xFFFF, 0xFFFF});
    // The revival price of the one-player shop (a long), before the rating threshold and titles.
    d.sections[kPriceAndTitles] = words({static_cast<uint16_t>(kRevivePrice >> 16), static_cast<uint16_t>(kRevivePrice)}, 0x100);
    // Character data, from +0x18 seven words each: weapon kind, three unused words, the muzzle
    // word, the partner parameters' row and the reload period.
    std::vector<uint8_t> characters(0x18, 0);
    for (int c = 0; c < 6; ++c) {
        const std::vector<uint8_t> w = words({1, 0, 0, 0, 0, 0, 8});
        characters.insert(characters.end(), w.begin(), w.end());
    }
    d.sections[kCharacterData] = characters;
    // Player set-up, from +0xA: contact damages, route speed, starting lives, the pickup and
    // timed-object lifetimes, the invulnerability, cease-fire, freeze and boost durations, the
    // static special's lifetime and arm delay, the partner's damage percent, the eight-way refire
    // power, the boss's second-phase energy and the exit bonus.
    d.sections[kPlayerSetup] = words({0, 0, 0, 0, 0, /* +0xA */ 4, 2, 3, 3, 500, kTimedObjectFrames, kShieldFrames, 100,
                                      kCeaseFireFrames, kFreezeFrames, kBoostFrames, kStationarySpecialFrames, 50, 50, 3,
                                      100, 500},
                                     0x100);
    return d;
}

// The size tables by which drawing marks the playfield's tiles for redraw, as the game image has
// them: without them every mark jumps to address 0 and no drawn area is ever restored. The column
// masks lie in gameMain's text behind the free area (0x80880-0x80F0F), which nothing reads.
void writeAreaMarkTables(SyntheticGame& g) {
    namespace playfield = game::playfield;
    struct SizeCode {
        uint32_t columns;  // covered from a tile-aligned start; one more in the wide placement
        uint16_t rowValue;
        uint32_t routine;
    };
    const SizeCode sizes[10] = {
        {1, 1, playfield::entry::kMarkAreaCountedRows},  // 0: a hazard's one-tile stamp
        {1, 9, playfield::entry::kMarkAreaTwoRows},      // 1: 16 x 24
        {2, 2, playfield::entry::kMarkAreaCountedRows},  // 2: a hazard's 2 x 2 tiles
        {1, 1, playfield::entry::kMarkAreaOneRow},       // 3: 16 x 16
        {2, 2, playfield::entry::kMarkAreaCountedRows},  // 4: 32 x 32
        {1, 2, playfield::entry::kMarkAreaCountedRows},  // 5: 16 x 32
        {1, 3, playfield::entry::kMarkAreaCountedRows},  // 6: 16 x 48
        {1, 13, playfield::entry::kMarkAreaOneRow},      // 7: 4 lines
        {2, 3, playfield::entry::kMarkAreaCountedRows},  // 8: 32 x 48
        {3, 3, playfield::entry::kMarkAreaCountedRows},  // 9: a gate's 3 x 3 tiles
    };
    constexpr uint32_t kColumnTables = 0x80880;  // 42 longs a size code
    auto columnsClear = [](uint32_t first, uint32_t n) {
        uint32_t bits = 0;
        for (uint32_t c = first; c < first + n && c < 32; ++c) bits |= 1u << c;
        return ~bits;
    };
    for (uint32_t code = 0; code < 10; ++code) {
        const uint32_t table = kColumnTables + code * 0xA8;
        g.image.putLong(playfield::kAreaMaskTablePtrs + 4 * code, table);
        for (uint32_t c = 0; c < 21; ++c) {
            g.image.putLong(table + 4 * c, columnsClear(c, sizes[code].columns));
            g.image.putLong(table + 0x54 + 4 * c, columnsClear(c, sizes[code].columns + 1));
        }
        g.image.putWord(playfield::kAreaSizeTable + 8 * code, 0);
        g.image.putWord(playfield::kAreaSizeTable + 8 * code + 2, sizes[code].rowValue);
        g.image.putLong(playfield::kAreaSizeTable + 8 * code + 4, sizes[code].routine);
    }
}

// The start-up sprite blocks (0x504) and the game data.
void writeGameMemory(SyntheticGame& g) {
    g.files["data4.bin"] = packed(pattern(0x2000, 0x04));
    g.files["data3.bin"] = packed(gameData().bytes());
}

// Image data the game's own code never runs over: the synthetic tables that have no fixed
// address of their own (animation tables, sprite file records) go here, inside gameMain's text.
constexpr uint32_t kFreeArea = 0x80480;
constexpr uint32_t kFreeAreaEnd = 0x80880;

// The script command table, the random table and the graphics kinds' frame sizes.
void writeEngineTables(SyntheticGame& g) {
    GameImage& im = g.image;
    for (uint32_t n = 1; n <= 21; ++n) {
        im.putWord(game::update::kScriptCommandTable + 2 * n,
                   static_cast<uint16_t>(kScriptHandlers[n - 1] - game::update::kScriptCommandBase));
    }
    for (uint32_t i = 0; i < 512; ++i) im.putByte(game::flow::kRandomTable + i, static_cast<uint8_t>(i * 73 + 41));
    // Nine kinds: the image keeps the partner's sight rays right behind them.
    for (uint32_t kind = 0; kind < 9; ++kind) im.putWord(game::vars::kFrameSizeTable + 2 * kind, 0x100);
    // The players' control modes: none, then the six handlers in address order.
    namespace players = game::players;
    const uint32_t handlers[] = {0, players::entry::kControlModeHandler1, players::entry::kControlModeHandler2,
                                 players::entry::kControlModeHandler3, players::entry::kControlModeHandler4,
                                 players::entry::kControlModeHandler5, players::entry::kControlModeHandler6};
    for (uint32_t m = 0; m < 7; ++m) im.putLong(players::kControlModeHandlers + 4 * m, handlers[m]);
    // Weapon kind 1: single animated shots from frame 61.
    namespace weapons = game::weapons;
    im.putWord(weapons::kWeaponRoutineTable, static_cast<uint16_t>(weapons::entry::kFireAnimatedShotFrame61 - weapons::kWeaponRoutineTable));
    // The masked blitter's variant entries by clip state, as the game image has them: a bob drawn
    // through a state with no entry would return into address 0 and draw nothing. The states the
    // drawers never produce name the entry that draws nothing.
    namespace bobs = game::bobs::entry;
    const uint32_t bob16[4] = {bobs::kBlitBob32NoWords, bobs::kBlitBob16RightWord, bobs::kBlitBob16LeftWord,
                               bobs::kBlitBob16BothWords};
    const uint32_t bob32[8] = {bobs::kBlitBob32NoWords,  bobs::kBlitBob32RightWord,    bobs::kBlitBob32NoWords,
                               bobs::kBlitBob32MiddleRight, bobs::kBlitBob32LeftWord, bobs::kBlitBob32NoWords,
                               bobs::kBlitMaskedBob,     bobs::kBlitBob32AllWordsAlt};
    for (uint32_t i = 0; i < 4; ++i) im.putLong(game::bobs::kBob16VariantTable + 4 * i, bob16[i]);
    for (uint32_t i = 0; i < 8; ++i) im.putLong(game::bobs::kBob32VariantTable + 4 * i, bob32[i]);
    // The effect scripts (explosions, bursts, a special power's flash): two frames on the spot,
    // then the effect ends. Without them an effect runs whatever bytes stand there as its script.
    namespace update = game::update;
    const uint16_t effect[] = {0, 0, 0, 0, 0, 0, 0xF900 /* end and deactivate */};
    for (const uint32_t script : {update::kColumnScript, update::kEffectScriptG, update::kEffectScriptB,
                                  update::kEffectScriptA, update::kEffectScriptC, update::kEffectScriptH,
                                  update::kEffectScriptD, update::kEffectScriptE}) {
        for (uint32_t i = 0; i < std::size(effect); ++i) im.putWord(script + 2 * i, effect[i]);
    }
    // The script of the objects placed at an owner (the boss spinner's gun parts, static shots):
    // the frame the placer gave it, then the object ends. Their placers lay new ones every frame,
    // so without an end they would fill the shot pool and leave the players nothing to fire.
    // Six bytes at most: an animation table follows at 0xA087C.
    const uint16_t placed[] = {0xF600 /* end of frame */, 0xF900 /* end and deactivate */};
    for (uint32_t i = 0; i < std::size(placed); ++i) im.putWord(game::weapons::kStaticShotScript + 2 * i, placed[i]);
}

// The six characters share one animation table: animation 0 stands on frame 0, 16 + d walks in
// direction d, 32 + d fires facing d (and stands). Muzzle offsets are 0; each character has its
// own sprite file (files 0 to 5, one frame of kind 0).
void writeCharacters(SyntheticGame& g) {
    using namespace game::loading;
    namespace players = game::players;
    GameImage& im = g.image;
    const uint32_t animTable = kFreeArea;
    const uint32_t standScript = animTable + 2 * 48;
    const uint32_t fireScript = standScript + 12;
    // fireWeapon called, then standing on frame 0.
    const uint16_t firing[] = {0xF800 /* call routine */, 0x0008, 0xF1FE, 0, 0, 0, 0xFE00 /* goto */,
                               static_cast<uint16_t>(-8)};
    for (uint32_t i = 0; i < std::size(firing); ++i) im.putWord(fireScript + 2 * i, firing[i]);
    const uint32_t walkScripts = fireScript + 2 * static_cast<uint32_t>(std::size(firing));
    // The behaviour switched on, a frame step (frame 0, no move), then back to the step.
    const uint16_t standing[] = {0xFC01 /* behaviour on */, 0, 0, 0, 0xFE00 /* goto */, static_cast<uint16_t>(-8)};
    for (uint32_t i = 0; i < std::size(standing); ++i) im.putWord(standScript + 2 * i, standing[i]);
    for (uint32_t d = 0; d < 16; ++d) {
        const uint32_t walk = walkScripts + 8 * d;
        // A step of the walk in direction d on frame 1, again and again.
        const uint16_t walking[] = {static_cast<uint16_t>(0xED00 /* walk */ | d), 1, 0xFE00 /* goto */,
                                    static_cast<uint16_t>(-6)};
        for (uint32_t i = 0; i < std::size(walking); ++i) im.putWord(walk + 2 * i, walking[i]);
        im.putWord(animTable + 2 * d, static_cast<uint16_t>(standScript - animTable));
        im.putWord(animTable + 2 * (16 + d), static_cast<uint16_t>(walk - animTable));
        im.putWord(animTable + 2 * (32 + d), static_cast<uint16_t>(fireScript - animTable));
        im.putWord(players::kStandAnimations + 2 * d, 0);
        im.putWord(players::kPartnerStandAnimations + 2 * d, 0);
        im.putWord(players::kWalkAnimations + 2 * d, static_cast<uint16_t>(16 + d));
        im.putWord(players::kFireAnimations + 2 * d, static_cast<uint16_t>(32 + d));
    }
    const uint32_t muzzles = walkScripts + 8 * 16;
    im.fill(muzzles, 32, 0);
    const uint32_t records = muzzles + 32;
    uint32_t spriteNames = kSpriteNameTable;
    for (uint32_t c = 0; c < 6; ++c) {
        const uint32_t record = records + 6 * c;
        im.putWord(record + kSpriteFileKind, kCharacterSizeClass);
        im.putWord(record + kSpriteFileFrames, 1);
        im.putWord(record + kSpriteFileNumber, static_cast<uint16_t>(c));
        im.putLong(kCharacterLinkTable + 12 * c, animTable);
        im.putLong(kCharacterLinkTable + 12 * c + 4, muzzles);
        im.putLong(kCharacterLinkTable + 12 * c + 8, record);
        const std::string name = "hero" + std::to_string(c) + ".bin";
        im.fill(spriteNames, 8, 0);
        im.putByte(spriteNames + 6, 9);  // the bob colour
        im.putString(spriteNames + 8, name);
        spriteNames += 8 + static_cast<uint32_t>(name.size()) + 1;
        spriteNames += spriteNames & 1;
        g.files[name] = packed(pattern(0x100, static_cast<uint8_t>(0x30 + c)));
    }
    im.fill(spriteNames, 8, 0);
    im.putByte(spriteNames + 8, 0xFF);
    if (records + 36 > kFreeAreaEnd) throw std::length_error("the free area is full");
}

// The sample banks: the front end's block and the sample area; and the idle effect sequence, the
// word behind loadSoundBanks' code: an end word. Without it an idle sequencer plays the image's
// bytes from there as effect and volume pairs.
void writeSoundBanks(SyntheticGame& g) {
    g.files["sound4.bin"] = packed(pattern(0x800, 0x44));
    g.files["sound6.bin"] = packed(pattern(0x800, 0x66));
    g.image.putWord(game::sound::kIdleSoundSequence, 0xFFFF);
}

// The character sprite banks and the shot bank that boot puts in high memory: 48 frames of 0x200
// bytes each, and 0x2900 bytes of shot frames.
void writeSpriteBanks(SyntheticGame& g) {
    const size_t count = std::size(Sim68k::kHighMemoryFiles);
    for (size_t i = 0; i < count; ++i) {
        const bool shots = i + 1 == count;
        g.files[Sim68k::kHighMemoryFiles[i].name] = pattern(shots ? 0x2900 : 48 * 0x200, static_cast<uint8_t>(0x80 + i));
    }
}

// Copper instructions, written at their address in the game's copy of the list; the template
// lies kTemplateShift below it.
constexpr uint32_t kTemplateShift = game::vars::kGameCopperList - game::flow::kCopperListTemplate;
constexpr uint16_t kNoOp = 0x1FE;
constexpr uint16_t kBplcon0 = 0x100, kBplcon1 = 0x102, kBplcon3 = 0x106, kBpl1mod = 0x108, kBpl2mod = 0x10A;
constexpr uint16_t kDiwstrt = 0x08E, kDiwstop = 0x090, kDdfstrt = 0x092, kFmode = 0x1FC, kColour0 = 0x180;
constexpr uint16_t kFirstLine = 0x29;  // the boot's first copper line on this machine, plus one

class CopperWriter {
public:
    CopperWriter(GameImage& im, uint32_t at) : im_(im), at_(at - kTemplateShift) {}
    void move(uint16_t reg, uint16_t value) {
        im_.putWord(at_, reg);
        im_.putWord(at_ + 2, value);
        at_ += 4;
    }
    void wait(uint8_t line) {
        im_.putWord(at_, static_cast<uint16_t>(line << 8 | 0x01));
        im_.putWord(at_ + 2, 0xFF00);
        at_ += 4;
    }
    void end() {
        im_.putLong(at_, 0xFFFFFFFE);
        at_ += 4;
    }
    // No-ops up to the game's address `to`.
    void padTo(uint32_t to) {
        while (at_ < to - kTemplateShift) move(kNoOp, 0);
    }
    // 32 colours for each bank, first the high nibbles of every bank, then the low ones.
    void colours(int banks) {
        for (uint16_t loct : {uint16_t{0}, uint16_t{0x0200}}) {
            for (int bank = 0; bank < banks; ++bank) {
                move(kBplcon3, static_cast<uint16_t>(bank << 13 | loct));
                for (uint16_t c = 0; c < 32; ++c) move(static_cast<uint16_t>(kColour0 + 2 * c), 0);
            }
        }
    }
    void planePointers(int planes) {
        for (int k = 0; k < planes; ++k) {
            move(static_cast<uint16_t>(0x0E0 + 4 * k), 0);
            move(static_cast<uint16_t>(0x0E2 + 4 * k), 0);
        }
    }

private:
    GameImage& im_;
    uint32_t at_;
};


// The copper lists as the display expects them. In game: the 8-plane playfield with its 256
// colours, the split line's waits and modulos, then the 5-plane status panel with its 32 colours.
// The front end's 5-plane pictures: one band of 32 colours; the shop's 8-plane pictures: 256; the
// intro's two-plane text pages. The game's handlers patch the value words and wait lines;
// everything else comes from here, and the program refuses an image without those fixed words.
void writeCopperTemplate(SyntheticGame& g) {
    GameImage& im = g.image;
    im.fill(game::flow::kCopperListTemplate, game::flow::kCopperListBytes, 0);
    CopperWriter c(im, game::vars::kGameCopperList);
    c.move(kBplcon0, 0x0210);  // 8 planes
    c.move(kDiwstrt, static_cast<uint16_t>(kFirstLine << 8 | 0x81));
    c.move(kDiwstop, static_cast<uint16_t>((kFirstLine + 200 - 256) << 8 | 0xC1));
    c.colours(8);                              // 0x10518A
    c.move(kFmode, 1);                         // 0x1059CA: wide fetch, lines of 48 bytes
    c.move(kBpl1mod, 0);                       // 0x1059CE: modulos, scroll delay, fetch start
    c.move(kBpl2mod, 0);
    c.move(kBplcon1, 0);
    c.move(kDdfstrt, 0x38);
    c.padTo(0x1059E2);
    c.planePointers(8);
    c.padTo(0x105A3A);
    c.wait(0);                                 // the split line, less one
    c.move(kBpl1mod, 0);
    c.move(kBpl2mod, 0);
    c.wait(0);                                 // the split line
    c.move(kBpl1mod, 0);
    c.move(kBpl2mod, 0);
    c.wait(static_cast<uint8_t>(kFirstLine + 176 - 1));  // the status panel
    c.move(kBplcon0, 0x5200);                  // 5 planes
    c.planePointers(5);                        // 0x105A5A
    c.move(kBplcon1, 0);
    c.move(kBplcon3, 0);
    c.padTo(0x105AAA);
    for (uint16_t i = 0; i < 32; ++i) c.move(static_cast<uint16_t>(kColour0 + 2 * i), 0);
    c.move(kBplcon3, 0x0200);
    for (uint16_t i = 0; i < 32; ++i) c.move(static_cast<uint16_t>(kColour0 + 2 * i), 0);
    c.end();

    CopperWriter picture(im, game::display::kPictureCopperList);
    picture.move(kBplcon0, 0x5200);
    picture.move(kDiwstrt, static_cast<uint16_t>(kFirstLine << 8 | 0x81));
    picture.colours(1);  // from kPictureColours on
    picture.move(kDiwstop, static_cast<uint16_t>((kFirstLine + 200 - 256) << 8 | 0xC1));
    picture.move(kFmode, 0);
    picture.move(kBpl1mod, 0);
    picture.move(kBpl2mod, 0);
    picture.move(kBplcon1, 0);
    picture.move(kDdfstrt, 0x38);
    picture.padTo(game::display::kPicturePlanePointers);
    picture.planePointers(5);
    picture.end();

    CopperWriter deep(im, game::display::kDeepPictureCopperList);
    deep.move(kBplcon0, 0x0210);  // 8 planes
    deep.move(kDiwstrt, static_cast<uint16_t>(kFirstLine << 8 | 0x81));
    deep.move(kDiwstop, static_cast<uint16_t>((kFirstLine + 200 - 256) << 8 | 0xC1));
    deep.colours(8);  // from kDeepPictureColours on
    deep.move(kFmode, 0);
    deep.move(kBpl1mod, 0);
    deep.move(kBpl2mod, 0);
    deep.move(kBplcon1, 0);
    deep.move(kDdfstrt, 0x38);
    deep.padTo(game::display::kDeepPicturePlanePointers);
    deep.planePointers(8);
    deep.end();

    // The intro's text pages: two planes, black behind the text's three colours.
    CopperWriter text(im, game::display::kTwoPlaneCopperList);
    text.move(kBplcon0, 0x2200);
    text.move(kBplcon3, 0);
    text.move(kDiwstrt, static_cast<uint16_t>(kFirstLine << 8 | 0x81));
    text.move(kDiwstop, static_cast<uint16_t>((kFirstLine + 200 - 256) << 8 | 0xC1));
    text.move(kFmode, 0);
    text.move(kBpl1mod, 0);
    text.move(kBpl2mod, 0);
    text.move(kBplcon1, 0);
    text.move(kDdfstrt, 0x38);
    text.move(kColour0, 0);
    text.padTo(game::display::kTwoPlanePlanePointers);
    text.planePointers(2);
    text.padTo(game::sequences::kTextColourMoves);
    for (uint16_t k = 1; k <= 3; ++k) text.move(static_cast<uint16_t>(kColour0 + 2 * k), 0);
    text.end();
}

// The colour table of every palette slot left empty, the front end's among them: 32 distinct
// colours (a count word, then red, green and blue bytes), so that what its screens draw shows.
void writeDefaultColours(SyntheticGame& g) {
    constexpr uint16_t kColours = 32;
    g.image.putWord(game::display::kDefaultColourTable, kColours);
    for (uint32_t k = 0; k < kColours; ++k) {
        const uint32_t at = game::display::kDefaultColourTable + 2 + 3 * k;
        g.image.putByte(at, static_cast<uint8_t>(8 * k));
        g.image.putByte(at + 1, static_cast<uint8_t>(255 - 8 * k));
        g.image.putByte(at + 2, static_cast<uint8_t>(64 + 4 * k));
    }
}

}  // namespace

levelfixture::LevelFile syntheticLevelFile(uint16_t index) {
    using namespace levelfixture;
    constexpr uint16_t kWidth = 48, kHeight = 112;
    constexpr uint16_t kFloor = 0x0001, kWall = 0x0802;
    LevelFile f;
    f.map = MapBlock::filled(kWidth, kHeight, kFloor);
    for (uint16_t x = 0; x < kWidth; ++x) f.map.at(x, 0) = f.map.at(x, kHeight - 1) = kWall;
    for (uint16_t y = 0; y < kHeight; ++y) f.map.at(0, y) = f.map.at(kWidth - 1, y) = kWall;
    f.map.palette = index;
    f.stamps.push_back({1, 1, 1, 1, 1, 1, 1, 1, 1});
    f.zoneMap = std::vector<uint8_t>(64, 1);
    addLevelObjects(f, index);
    return f;
}

void showChangingIntroPictures(SyntheticGame& g) {
    namespace sequences = game::sequences;
    GameImage& im = g.image;
    // The intro's commands, by the numbers the script below uses.
    enum : uint16_t { kLoadPicture = 1, kFadeIn, kWaitFrames };
    const uint32_t commands[] = {sequences::entry::kIntroLoadPicture, sequences::entry::kIntroFadeIn,
                                 sequences::entry::kIntroWaitFrames};
    for (uint32_t i = 0; i < std::size(commands); ++i) im.putLong(sequences::kIntroCommandTable + 4 * i, commands[i]);
    // Two pictures of five planes, files 0x519 and 0x51A; the second has a block of 4 bytes by
    // 16 lines changed in each plane.
    constexpr uint16_t kFirstPicture = 0x519, kSecondPicture = 0x51A, kPaletteSlot = 11;
    constexpr size_t kPlaneBytes = sequences::kPlaneBytes, kLineBytes = 40;
    std::vector<uint8_t> first = pattern(5 * kPlaneBytes, 0x30);
    std::vector<uint8_t> second = first;
    for (size_t plane = 0; plane < 5; ++plane) {
        for (size_t line = 80; line < 96; ++line) {
            for (size_t b = 18; b < 22; ++b) second[plane * kPlaneBytes + line * kLineBytes + b] ^= 0xFF;
        }
    }
    g.files["data25.bin"] = packed(first);
    g.files["data26.bin"] = packed(second);
    // Fire is checked between every two commands: a press is seen within one wait.
    const std::vector<uint16_t> script = {
        0, kLoadPicture, kFirstPicture, 0, kFadeIn, kPaletteSlot, 0, kWaitFrames,
        0, kLoadPicture, kSecondPicture, 0, kFadeIn, kPaletteSlot, 0, kWaitFrames, 0, 0xFFFF};
    for (size_t i = 0; i < script.size(); ++i) {
        im.putWord(sequences::kIntroMainScript + 2 * static_cast<uint32_t>(i), script[i]);
    }
    g.finish();
}

void showStillIntroPicture(SyntheticGame& g) {
    namespace sequences = game::sequences;
    GameImage& im = g.image;
    enum : uint16_t { kLoadPicture = 1, kFadeIn, kWaitForCue };
    const uint32_t commands[] = {sequences::entry::kIntroLoadPicture, sequences::entry::kIntroFadeIn,
                                 sequences::entry::kIntroWaitForCue};
    for (uint32_t i = 0; i < std::size(commands); ++i) im.putLong(sequences::kIntroCommandTable + 4 * i, commands[i]);
    constexpr uint16_t kPicture = 0x519, kPaletteSlot = 11;
    g.files["data25.bin"] = packed(pattern(5 * sequences::kPlaneBytes, 0x30));
    // The pass's first cue never comes: the wait ends only with fire.
    im.putLong(sequences::kIntroCueTimes, 0xFFFFFFFFu);
    const std::vector<uint16_t> script = {0, kLoadPicture, kPicture, 0, kFadeIn, kPaletteSlot, 0, kWaitForCue, 0, 0xFFFF};
    for (size_t i = 0; i < script.size(); ++i) {
        im.putWord(sequences::kIntroMainScript + 2 * static_cast<uint32_t>(i), script[i]);
    }
    g.finish();
}

void useFrontEndMusic(SyntheticGame& g, std::vector<uint8_t> module) {
    g.frontEndMusic = std::move(module);
    writeLevels(g);
}

SyntheticGame buildSyntheticGame() {
    SyntheticGame g;
    writeFileNames(g);
    writeEngineTables(g);
    writeAreaMarkTables(g);
    writeCharacters(g);
    g.image.putString(game::flow::kBootSnapshotName, "boot.bin");
    g.image.putString(game::flow::kLevelStartSnapshotName, "levelstart.bin");
    writeIntro(g);
    writeSoundBanks(g);
    writeGameMemory(g);
    writeLevels(g);
    writeSpriteBanks(g);
    writeCopperTemplate(g);
    writeDefaultColours(g);
    writeFrontEnd(g);
    writeLevelContent(g);
    writeLevelEnd(g);
    writeEnding(g);
    writeEdgeMaskTable(g.image);
    g.finish();
    return g;
}

void putArchiveEntry(SyntheticGame& g, size_t slot, std::vector<uint8_t> bytes) {
    g.archiveEntries[slot] = std::move(bytes);
    writeLevels(g);
}

std::map<size_t, std::vector<uint8_t>> gameArchiveEntries(const SyntheticGame& g) {
    constexpr size_t kSlots = 29;
    const std::optional<std::vector<uint8_t>> unpacked = rnctest::unpack(g.files.at("sound7.bin"));
    if (!unpacked) throw std::runtime_error("the game archive does not unpack");
    const std::vector<uint8_t>& old = *unpacked;
    const auto longAt = [&](size_t at) {
        return size_t{old[at]} << 24 | size_t{old[at + 1]} << 16 | size_t{old[at + 2]} << 8 | old[at + 3];
    };
    std::map<size_t, std::vector<uint8_t>> entries;
    for (size_t i = 0; i < kSlots; ++i) {
        const size_t from = longAt(4 * i);
        const size_t to = i + 1 < kSlots ? longAt(4 * (i + 1)) : old.size();
        entries[i].assign(old.begin() + static_cast<std::ptrdiff_t>(from), old.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return entries;
}

void useFirstWorldSoundFor(SyntheticGame& g, uint16_t level) {
    g.files["sound" + std::to_string(level / 4) + ".bin"] = g.files.at("sound0.bin");
    std::map<size_t, std::vector<uint8_t>> entries = gameArchiveEntries(g);
    entries[level / 4] = entries.at(0);
    g.files["sound7.bin"] = packed(archive(entries.size(), entries));
}

void editGameData(SyntheticGame& g, const std::function<void(levelfixture::GameData&)>& edit) {
    if (!g.editedGameData) g.editedGameData = gameData();
    edit(*g.editedGameData);
    g.files["data3.bin"] = packed(g.editedGameData->bytes());
}

void editLevelFile(SyntheticGame& g, uint16_t level, const std::function<void(levelfixture::LevelFile&)>& edit) {
    auto f = g.editedLevelFiles.find(level);
    if (f == g.editedLevelFiles.end()) f = g.editedLevelFiles.emplace(level, syntheticLevelFile(level)).first;
    edit(f->second);
    g.files[std::string(1, static_cast<char>('a' + level)) + "level.bin"] = packed(f->second.bytes());
}

}  // namespace vxtest

namespace vxtest {

void leadToTheFinalBattle(SyntheticGame& g, uint8_t secondEnergy) {
    using namespace levelfixture;
    constexpr uint16_t kLast = kFinalBattleLevel;
    constexpr auto kLetter = static_cast<uint16_t>('A' + kLast);
    editGameData(g, [secondEnergy](GameData& d) {
        d.levels.resize(kLast + 1, d.levels.back());
        d.levels[0].exits = words({kLetter, 0, 0}, 16);
        // Its exits 0 to 2 all lead back to it at checkpoint 0: the gate is exit 2.
        d.levels[kLast].exits = words({kLetter, 0, 0, kLetter, 0, 0, kLetter, 0, 0}, 24);
        d.sections[kPlayerSetup][0x28] = 0;
        d.sections[kPlayerSetup][0x29] = secondEnergy;
    });
    // The final level: the room's floor on height layer 3, where the boss stands; its gate exit 2.
    editLevelFile(g, kLast, [](LevelFile& f) {
        f.map.palette = kSyntheticLevels - 1;
        for (uint16_t y = 0; y < f.map.height; ++y) {
            for (uint16_t x = 0; x < f.map.width; ++x) {
                if (f.map.at(x, y) == 0x0001) f.map.at(x, y) = 0x0601;
            }
        }
        std::vector<uint8_t>& gate = f.gates.records.at(0);
        gate[0x1A] = static_cast<uint8_t>(gate[0x1A] | 2);
    });
    // The last level's placements are the last synthetic level's, its world's sound the first's.
    std::map<size_t, std::vector<uint8_t>> entries = gameArchiveEntries(g);
    entries[7 + kLast] = levelPlacements(kSyntheticLevels - 1);
    g.files["sound7.bin"] = packed(archive(entries.size(), entries));
    useFirstWorldSoundFor(g, kLast);
    g.finish();
}

}  // namespace vxtest
