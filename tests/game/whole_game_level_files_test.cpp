// A level's files in the whole game: level files packed with the second, byte-oriented packing
// method, which the game unpacks as it does the first method's (and a damaged entry of that
// method, which stops the game), and an enemy type's own sprite banks read in as the level is set
// up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/entities/entities_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading.h"
#include "game/loading/loading_vars.h"
#include "runtime/machine.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/whole_game_fixture.h"

namespace {

using namespace vxtest::whole_game;

// The level file's map block: width, height and palette words at 0x20, then the cells.
constexpr size_t kMapBlock = 0x20;
constexpr size_t kCells = kMapBlock + 6;

uint16_t wordAt(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }

// Level 1's floor made of all seven floor tiles in an irregular pattern (so that the packed
// stream holds single literals, literal runs, and back-references short and long), every data
// file of the level packed with the second method.
std::vector<uint8_t> variedLevelOne(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> b = plain;
    const uint16_t width = wordAt(b, kMapBlock), height = wordAt(b, kMapBlock + 2);
    uint32_t seed = 12345;
    for (uint16_t y = 1; y + 1 < height; ++y) {
        for (uint16_t x = 1; x + 1 < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Runs of a few equal tiles now and then, as a drawn floor has.
            const auto tile = static_cast<uint8_t>((seed >> 16) % 3 == 0 ? 1 : 1 + (seed >> 20) % 7);
            b[kCells + 2 * (static_cast<size_t>(y) * width + x) + 1] = tile;
        }
    }
    return b;
}

std::vector<uint8_t> unpacked(const std::vector<uint8_t>& packed) {
    std::optional<std::vector<uint8_t>> u = rnctest::unpack(packed);
    if (!u) throw std::runtime_error("a file of the synthetic game does not unpack");
    return *u;
}

void packLevelOneWithMethod2(vxtest::SyntheticGame& g) {
    g.files["alevel.bin"] = rnctest::packMethod2(variedLevelOne(unpacked(g.files.at("alevel.bin"))));
    g.files["set1.bin"] = rnctest::packMethod2(unpacked(g.files.at("set1.bin")));
    g.finish();
}

// The intro's archive with its heading tiles packed the second way and their length damaged.
void damageTheIntroArchiveMethod2(vxtest::SyntheticGame& g) {
    vxtest::damageTheIntroArchive(g, rnctest::packMethod2(std::vector<uint8_t>(0x400, 0x77)));
}

using WholeGameMethod2 = vxtest::WholeGameOf<&packLevelOneWithMethod2>;
using WholeGameDamagedMethod2 = vxtest::WholeGameOf<&damageTheIntroArchiveMethod2>;

// Level 1 comes up from the second method's files: every cell of its map as the file gives it
// (but the exit gate's nine, which the level start stamps over), and player 1 walks down into
// the map's exit gate and leaves the level by it, as on the first method's files.
TEST_F(WholeGameMethod2, ALevelPackedTheSecondWayLoadsAndPlays) {
    ASSERT_EQ(game_.files.at("alevel.bin")[3], 2) << "the level file is packed the second way";
    ASSERT_EQ(game_.files.at("set1.bin")[3], 2) << "and so is its tile set";
    const std::vector<uint8_t> plain = unpacked(game_.files.at("alevel.bin"));
    const uint16_t width = wordAt(plain, kMapBlock), height = wordAt(plain, kMapBlock + 2);
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0},
                   {380, false, 1 /* down */}};
    int mismatches = -1;
    uint64_t left = 0;
    run_.onFrame = [&](uint64_t frame) {
        if (frame == 370) {
            mismatches = 0;
            const uint32_t map = readLong(var(game::loading::kTileMapPtr));
            const uint16_t rowBytes = readWord(var(game::loading::kMapRowBytes));
            for (uint16_t y = 0; y < height; ++y) {
                for (uint16_t x = 0; x < width; ++x) {
                    const bool gate = x >= 22 && x <= 24 && y >= 51 && y <= 53;
                    const uint16_t expected = wordAt(plain, kCells + 2 * (static_cast<size_t>(y) * width + x));
                    if (!gate && readWord(map + static_cast<uint32_t>(y) * rowBytes + 2u * x) != expected) ++mismatches;
                }
            }
        }
        const uint8_t flags = readByte(var(flow::kPlayer1Entity + flow::kEntityStateFlags));
        if (left == 0 && frame > 380 && (flags & 0x90) == 0x10) left = frame;
    };
    ASSERT_TRUE(run_.bootToFrontEnd());
    run_.stopAtFrame = 560;
    EXPECT_TRUE(run_.enterLevelOne().empty());
    EXPECT_EQ(readWord(var(game::loading::kMapRowBytes)), 2 * width);
    EXPECT_EQ(mismatches, 0) << "cells of the map differ from the file's";
    EXPECT_NE(left, 0u) << "player 1 walked through the exit gate";
    EXPECT_EQ(readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF, 500u) << "the exit bonus";
}

// An archive entry of the second method that does not unpack stops the game for good: the colour
// flash runs, the front end never comes.
TEST_F(WholeGameDamagedMethod2, AnEntryThatDoesNotUnpackStopsTheGameWithTheColourFlash) {
    vxtest::expectTheFatalColourFlash(run_);
}

// Level 1's enemy type given sprite files of its own: its main bank (file 6, kind 3, two frames)
// into the first of the level's sprite slots, and one extra bank (file 7, one frame) into the
// second. The sprite file records lie in the free stretch of gameMain's text behind the
// characters' tables, the two names are added to the sprite files' name table.
constexpr uint32_t kEnemySpriteRecords = 0x80800;  // main record, extra list, extra record
constexpr uint16_t kEnemySpriteKind = 3;

// The unpacked bytes of sprite file foe6 (two frames) or foe7 (one frame), 0x100 bytes a frame,
// the synthetic frame size of every kind. Patterns that pack smaller than themselves (a file is
// unpacked in the room it fills) and that differ between the files and between neighbouring
// bytes, so a bank read short, shifted or into the other's slot shows.
std::vector<uint8_t> enemyBank(int number) {
    std::vector<uint8_t> b(number == 6 ? 2 * 0x100 : 0x100);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(number == 6 ? 0x60 + i % 12 : 0x70 + i % 10);
    return b;
}

void giveTheEnemyItsOwnSprites(vxtest::SyntheticGame& g) {
    namespace ld = game::loading;
    vxtest::GameImage& im = g.image;
    const std::vector<uint8_t>& bytes = im.bytes();
    for (uint32_t a = kEnemySpriteRecords; a < kEnemySpriteRecords + 0x20; ++a) {
        if (bytes.at(a - vxtest::GameImage::kBase) != 0) throw std::runtime_error("the sprite records' stretch is in use");
    }
    const uint32_t main = kEnemySpriteRecords, extras = main + 6, extra = extras + 8;
    im.putWord(main + ld::kSpriteFileKind, kEnemySpriteKind);
    im.putWord(main + ld::kSpriteFileFrames, 2);
    im.putWord(main + ld::kSpriteFileNumber, 6);
    im.putWord(extras, static_cast<uint16_t>(ld::kSpriteSlot8 + 8));
    im.putLong(extras + 2, extra);
    im.putWord(extras + 6, 0xFFFF);
    im.putWord(extra + ld::kSpriteFileKind, kEnemySpriteKind);
    im.putWord(extra + ld::kSpriteFileFrames, 1);
    im.putWord(extra + ld::kSpriteFileNumber, 7);
    const uint32_t type = ld::kEnemyTypeTable + ld::kEnemyTypeSize * 1;
    im.putLong(type + ld::kEnemyTypeSpriteFile, main);
    im.putLong(type + ld::kEnemyTypeExtraSprites, extras);
    im.putWord(type + ld::kEnemyTypeSpriteSlot, static_cast<uint16_t>(ld::kSpriteSlot8));
    // The name table's end mark (a head of 8 bytes and 0xFF) gives way to two more entries.
    uint32_t at = ld::kSpriteNameTable;
    while (bytes.at(at + 8 - vxtest::GameImage::kBase) != 0xFF) {
        at += 8;
        while (bytes.at(at - vxtest::GameImage::kBase) != 0) ++at;
        at = (at + 2) & ~1u;
    }
    for (const std::string name : {"foe6.bin", "foe7.bin"}) {
        im.fill(at, 8, 0);
        im.putByte(at + 6, 11);  // the bob colour
        im.putString(at + 8, name);
        at = (at + 8 + static_cast<uint32_t>(name.size()) + 2) & ~1u;
    }
    im.fill(at, 8, 0);
    im.putByte(at + 8, 0xFF);
    g.files["foe6.bin"] = rnctest::packMethod1(enemyBank(6));
    g.files["foe7.bin"] = rnctest::packMethod1(enemyBank(7));
    g.finish();
}

using WholeGameEnemySprites = vxtest::WholeGameOf<&giveTheEnemyItsOwnSprites>;

// As level 1 is set up its enemy type's sprite files are read into the level's first two sprite
// slots, one after the other in the level's sprite memory, with their kind and the bob colour of
// their names; the level's enemy, revived in view, is drawn from the first.
TEST_F(WholeGameEnemySprites, TheLevelsEnemyTypeBringsItsOwnSpriteBanks) {
    namespace ld = game::loading;
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0}};
    uint32_t enemyGraphics = 0;
    run_.onFrame = [&](uint64_t) {
        for (int i = 0; i < game::vars::kEnemyPoolSize; ++i) {
            const uint32_t e = var(game::vars::kEntityTable + i * game::vars::kEntityRecordSize);
            if ((readByte(e + game::vars::kEntityStateFlags) & 0x80) != 0 && readByte(e + game::vars::kEntityType) == 1) {
                enemyGraphics = readLong(e + game::vars::kEntityGraphicsPtr);
            }
        }
    };
    ASSERT_TRUE(run_.bootToFrontEnd());
    run_.stopAtFrame = 430;
    EXPECT_TRUE(run_.enterLevelOne().empty());
    const std::vector<std::string>& asked = run_.folder.requests;
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "FOE6.BIN"), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "FOE7.BIN"), 1);
    const uint32_t first = readLong(var(ld::kSpriteSlot8)), second = readLong(var(ld::kSpriteSlot8 + 8));
    ASSERT_NE(first, 0u);
    EXPECT_EQ(second, first + 2 * 0x100) << "the second bank right behind the first's two frames";
    for (const auto& [slot, number] : {std::pair{ld::kSpriteSlot8, 6}, std::pair{ld::kSpriteSlot8 + 8, 7}}) {
        const std::vector<uint8_t> want = enemyBank(number);
        const uint32_t bank = readLong(var(slot));
        std::vector<uint8_t> got(want.size());
        for (uint32_t i = 0; i < got.size(); ++i) got[i] = readByte(bank + i);
        EXPECT_EQ(got, want) << "the unpacked bytes of foe" << number << ".bin in its slot";
    }
    for (int32_t slot : {ld::kSpriteSlot8, ld::kSpriteSlot8 + 8}) {
        EXPECT_EQ(readWord(var(slot + game::entities::kSpriteSlotSizeClass)), kEnemySpriteKind);
        EXPECT_EQ(readByte(var(slot + ld::kSpriteColour)), 11);
    }
    EXPECT_EQ(readLong(var(ld::kSpriteSlot8 + 16)), 0u) << "the level's other slots stay empty";
    EXPECT_EQ(enemyGraphics, first) << "the enemy is drawn from its own bank";
}

}  // namespace
