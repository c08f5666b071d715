// Test support: a small but complete synthetic game. The game image (Game.bin, loaded at
// 0x80000) carries the tables the routines read at their addresses; the data folder holds the
// packed files the loader asks for by name, and the sprite banks boot puts in high memory.
//
// Everything is written from readable tables in synthetic_game.cpp; tests that need one more table
// add it there, so every whole-game test and the program's end-to-end tests see the same game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/party/party_vars.h"
#include "platform/file_loader.h"
#include "tests/game/level_fixture.h"

namespace vxtest {

// The animation script's command handlers in address order: they serve commands 1 to 21 through
// the image's table of offsets.
inline constexpr uint32_t kScriptHandlers[21] = {
    0x8D806, 0x8D808, 0x8D816, 0x8D846, 0x8D866, 0x8D878, 0x8D87E, 0x8D88E, 0x8D8A2, 0x8D8AC, 0x8D8B4,
    0x8D8D8, 0x8D912, 0x8D924, 0x8D942, 0x8D97E, 0x8D994, 0x8D99C, 0x8D9AA, 0x8DA02, 0x8DA10};

// The game image as bytes from 0x80000, written at 68000 addresses.
class GameImage {
public:
    static constexpr uint32_t kBase = 0x80000;

    void put(uint32_t address, std::span<const uint8_t> bytes);
    void putByte(uint32_t address, uint8_t v);
    void putWord(uint32_t address, uint16_t v);
    void putLong(uint32_t address, uint32_t v);
    void putString(uint32_t address, const std::string& s);  // with its terminating 0
    // Names back to back, each with its 0, then the end mark 0xFF.
    void putNames(uint32_t address, std::span<const std::string> names);
    void fill(uint32_t address, size_t length, uint8_t v);

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    uint8_t* at(uint32_t address, size_t length);
    std::vector<uint8_t> bytes_;
};

struct SyntheticGame {
    GameImage image;
    // The data folder: file name (as the host looks it up) to contents.
    std::map<std::string, std::vector<uint8_t>> files;
    // The front end's music module in the game archive; empty: the silent one of one pattern.
    std::vector<uint8_t> frontEndMusic;
    // More entries of the game archive by slot, their bytes unpacked.
    std::map<size_t, std::vector<uint8_t>> archiveEntries;
    // The game data file and the level files as edited so far (editGameData, editLevelFile): a
    // second edit goes on from the first instead of from the synthetic game's own.
    std::optional<levelfixture::GameData> editedGameData;
    std::map<uint16_t, levelfixture::LevelFile> editedLevelFiles;

    // Game.bin is the image; written here so the folder is complete.
    void finish();
    // Writes the data folder below `folder` (created as needed), with the shipped snapshots of
    // this game (shippedSnapshots) where `files` holds none of that name.
    void writeTo(const std::filesystem::path& folder) const;
};

// The snapshots a data folder ships, made from `game` as a game's own are made: the game run
// from its start as a player runs it, each kept by the runtime's save where the game asks for
// that point. "intro.bin" is the game's start (its boot, then the intro), "mainmenu.bin" the
// front end's start (its title menu next), "newgame0.bin" and "password0.bin" the character
// selection and the password entry after the title's ONE (with the computer partner),
// "newgame1.bin" and "password1.bin" the same after its TWO. Made once per game and process;
// a failure to make them fails the running test.
const std::map<std::string, std::vector<uint8_t>>& shippedSnapshots(const SyntheticGame& game);

// The levels of the synthetic game: one room each, an enemy and an exit gate to the next.
inline constexpr uint16_t kSyntheticLevels = 3;

// The whole synthetic game: three levels, six characters, their enemies, weapons, sounds and the
// front end's pictures and texts.
SyntheticGame buildSyntheticGame();

// The intro's pass made to show two pictures in turn, some frames apart, the second the first
// with one small block changed: while the intro waits for fire its picture keeps changing a
// little. Game.bin is written again.
void showChangingIntroPictures(SyntheticGame& g);
// The intro's pass made to show one picture, faded in, until fire: a picture that keeps its
// colours. Game.bin is written again.
void showStillIntroPicture(SyntheticGame& g);

// Big-endian words from a readable list, padded with zeros to `size` bytes.
std::vector<uint8_t> words(std::initializer_list<uint16_t> values, size_t size = 0);

// An archive file: a table of `slots` big-endian offsets from its start, then the entries; an
// absent entry is two zero bytes.
std::vector<uint8_t> archive(size_t slots, const std::map<size_t, std::vector<uint8_t>>& entries);

// The intro's archive with its heading tiles (entry 7) the packed file `entry`, but with an
// unpacked length four bytes shorter than the data: unpacking it runs past its output and fails.
void damageTheIntroArchive(SyntheticGame& g, std::vector<uint8_t> entry);

// The intro made to run every command of its command table in each pass (synthetic_sequences.cpp):
// the title music, cue 0 at kIntroFirstCue ticks, the captioned picture (file 0x901), a scrolling
// text of two lines under heading kIntroHeading, the wipe, a page text of three pages with gaps
// and a block of 8x8 lines, the fades, and fire checks after the cue and before the music's fade.
// Game.bin is written again.
inline constexpr uint16_t kIntroCaptionedPicture = 0x901;
inline constexpr uint32_t kIntroFirstCue = 60;
inline constexpr uint16_t kIntroHeading = 1;
inline constexpr uint8_t kIntroScrollingColumn = 21;  // the scrolling text's byte column
inline constexpr uint8_t kIntroPageColumn = 6;        // the 16x16 lines' byte column
void playWholeIntro(SyntheticGame& g);
// The captioned picture's five planes, as the intro loads them.
std::vector<uint8_t> introCaptionedPictureBytes();

// The ending (synthetic_sequences.cpp): its script of three figure frames with two captions, the
// flash and scene palettes, the final text page of one line, and its files: the scene and figure
// glyph blocks, the first picture, the sequence's samples and module.
inline constexpr uint8_t kEndingPageColumn = 8;
inline constexpr uint8_t kEndingSceneColours[96] = {
    0x10, 0x20, 0x30, 0x11, 0x21, 0x31, 0x12, 0x22, 0x32, 0x13, 0x23, 0x33, 0x14, 0x24, 0x34, 0x15,
    0x25, 0x35, 0x16, 0x26, 0x36, 0x17, 0x27, 0x37, 0x18, 0x28, 0x38, 0x19, 0x29, 0x39, 0x1A, 0x2A,
    0x3A, 0x1B, 0x2B, 0x3B, 0x1C, 0x2C, 0x3C, 0x1D, 0x2D, 0x3D, 0x1E, 0x2E, 0x3E, 0x1F, 0x2F, 0x3F,
    0x40, 0x50, 0x60, 0x41, 0x51, 0x61, 0x42, 0x52, 0x62, 0x43, 0x53, 0x63, 0x44, 0x54, 0x64, 0x45,
    0x55, 0x65, 0x46, 0x56, 0x66, 0x47, 0x57, 0x67, 0x48, 0x58, 0x68, 0x49, 0x59, 0x69, 0x4A, 0x5A,
    0x6A, 0x4B, 0x5B, 0x6B, 0x4C, 0x5C, 0x6C, 0x4D, 0x5D, 0x6D, 0x4E, 0x5E, 0x6E, 0x4F, 0x5F, 0x6F};
void writeEnding(SyntheticGame& g);
// The scene glyph block as the ending loads it: glyph 0 the scene, 1 to 6 the closing frames.
std::vector<uint8_t> endingSceneBytes();

// A data-folder loader serving a SyntheticGame's files from memory; user files are kept in memory
// too (the level-start and boot snapshots go there).
class SyntheticDataFolder final : public IFileLoader {
public:
    explicit SyntheticDataFolder(const SyntheticGame& game) : files_(game.files) {}
    bool readDataFile(const std::string& name, std::vector<uint8_t>& data) override;
    bool writeDataFile(const std::string& name, const std::vector<uint8_t>& data) override;
    bool dataFileExists(const std::string& name) override;
    bool readUserFile(const std::string& name, std::vector<uint8_t>& data) override;
    bool writeUserFile(const std::string& name, const std::vector<uint8_t>& data) override;
    bool userFileExists(const std::string& name) override;

    // A data file taken away or brought back while the game runs, as a player might.
    void removeFile(const std::string& name) { files_.erase(name); }
    void putFile(const std::string& name, std::vector<uint8_t> bytes) { files_[name] = std::move(bytes); }

    std::vector<std::string> requests;  // every data file asked for, in order

private:
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, std::vector<uint8_t>> userFiles_;
};

// The front end's music replaced by `module` (its bytes unpacked); the game archive is written
// again.
void useFrontEndMusic(SyntheticGame& g, std::vector<uint8_t> module);
// Entry `slot` of the game archive set to `bytes` (unpacked); the game archive is written again.
void putArchiveEntry(SyntheticGame& g, size_t slot, std::vector<uint8_t> bytes);
// The game archive's entries by slot, packed as the data folder holds them.
std::map<size_t, std::vector<uint8_t>> gameArchiveEntries(const SyntheticGame& g);
// Level `level`'s world plays the first world's music and samples: its sound file and its music
// entry of the game archive are the first world's.
void useFirstWorldSoundFor(SyntheticGame& g, uint16_t level);

// What reviving the other player costs in the one-player shop: four digits, so that every digit
// of the price's counter rolls; more than either half of a partner game's funds after the fees.
inline constexpr uint32_t kRevivePrice = 2345;
// The timed specials' lengths in frames as the game data's player set-up holds them: each its own,
// so that a length read from another special's word, or scaled as other frame counts are, shows.
inline constexpr uint16_t kTimedObjectFrames = 300, kShieldFrames = 110, kCeaseFireFrames = 120, kFreezeFrames = 130,
                          kBoostFrames = 140, kStationarySpecialFrames = 150;
// The price of each special power by id (1 to 15), and the specials each character can be offered
// behind its own first one.
inline constexpr uint32_t specialPrice(uint32_t id) { return 40 + id; }

// Front end
// The title's, the start choice's and the character selection's tables, the snapshot names inside
// the front end's text, and the direction tables the computer partner steers by
// (synthetic_frontend.cpp).
void writeFrontEnd(SyntheticGame& g);
// The level password's alphabet: the character code at each position (0-35); the password entry
// grid's cell codes (cell = 9 x row + column) and the key that selects each cell.
uint8_t passwordAlphabetCode(uint32_t position);
uint8_t passwordGridCode(uint32_t cell);
uint8_t passwordKey(uint32_t cell);
// The attract demo (every demo of the demo file is this one): characters 1 and 2 in level 1; the
// hire screen's bytes (three picks); player 1's stick in the level still for 20 game frames,
// right for kAttractDemoWalk, still, fire for two, still, the end; then the shop's bytes, each
// visit left by right and fire.
inline constexpr uint16_t kAttractDemoPicture = 0x91C;
inline constexpr uint8_t kStickRight = 0x08, kStickFire = 0x80;
inline constexpr size_t kAttractDemoWalk = 40;
std::vector<uint8_t> attractDemo();
// The characters' hire fees and starting funds, appended to the character tables.
void addHireFees(std::vector<uint8_t>& characterTables);
// The front end's music, the character selection's picture and the shop screens' graphics sheet,
// in the game archive.
void addFrontEndArchiveEntries(std::map<size_t, std::vector<uint8_t>>& entries);
// The game archive's entries the level start and the level end read (synthetic_level_end.cpp).
void addLevelEndArchiveEntries(std::map<size_t, std::vector<uint8_t>>& entries);

}  // namespace vxtest

namespace vxtest {

// Level content

// The per-size-class tables of the image (how entities are drawn and hit), the enemies, items and
// exits of the levels; called by buildSyntheticGame.
void writeLevelContent(SyntheticGame& g);
// The level-end tally's tables and the shop's in the image, the shop's picture in the data folder
// (synthetic_level_end.cpp).
void writeLevelEnd(SyntheticGame& g);
// The tally's counters: the word each shows (an A5 offset), its digits and where they stand (bit 0
// of y picks the second digit strip).
struct TallyCounter {
    uint32_t at;  // the entry's address in the image
    uint16_t value, digits, x, y;
};
inline constexpr TallyCounter kTallyCounters[] = {
    {game::party::kTallyCounterTable, game::party::kTallyFunds, 4, 32, 40},
    {game::party::kTallyCounterTable + 8, game::vars::kPlayerTallies /* player 1's kills */, 2, 32, 61},
};
// The map objects of level `level` (its exit gate), added to its level file.
void addLevelObjects(levelfixture::LevelFile& f, uint16_t level);
// Level `index`'s file as the synthetic game makes it: a room of floor walled round about the
// players' start, with the level's objects.
levelfixture::LevelFile syntheticLevelFile(uint16_t index);
// The characters' sprite kind, which becomes the players' size class: 3, the 16 by 16 box that
// the map collision probes.
inline constexpr uint16_t kCharacterSizeClass = 3;
// The drop table of the game data: by enemy type, 1 where a killed enemy leaves a pickup.
std::vector<uint8_t> dropTable();
// Level `level`'s file of parked enemies (a length word, then 20-byte records).
std::vector<uint8_t> levelPlacements(uint16_t level);

// The game data file, or level `level`'s file, built again with `edit` applied to it as the
// game's edits so far left it (the tables a test gives only its own game).
void editGameData(SyntheticGame& g, const std::function<void(levelfixture::GameData&)>& edit);
void editLevelFile(SyntheticGame& g, uint16_t level, const std::function<void(levelfixture::LevelFile&)>& edit);

}  // namespace vxtest

namespace vxtest {

// The final battle, marked as the game's data marks it: the game has levels up to index 15, whose
// exit 2 leads back to itself. Level 1's exit gate leads to level 16; its own gate (just below
// where the players enter, as in every level) is exit 2, and its floor lies on height layer 3,
// the boss's. The boss's second phase has `secondEnergy`. Game.bin is written again.
inline constexpr uint16_t kFinalBattleLevel = 15;
void leadToTheFinalBattle(SyntheticGame& g, uint8_t secondEnergy);

}  // namespace vxtest
