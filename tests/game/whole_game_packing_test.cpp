// A data folder whose level files are packed with the second, byte-oriented packing method: the
// game unpacks them as it does the first method's, and the level plays on what they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "game/flow/flow_vars.h"
#include "game/loading/loading.h"
#include "game/loading/loading_vars.h"
#include "runtime/machine.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/whole_game_fixture.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;

uint32_t var(int32_t offset) { return flow::kVariables + static_cast<uint32_t>(offset); }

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

// The intro's archive with its heading tiles (entry 7) packed the second way, but with an
// unpacked length four bytes shorter than the data: unpacking it runs past its output and fails.
void damageTheIntroArchiveMethod2(vxtest::SyntheticGame& g) {
    std::vector<uint8_t> entry = rnctest::packMethod2(std::vector<uint8_t>(0x400, 0x77));
    const uint32_t length = (uint32_t{entry[4]} << 24 | uint32_t{entry[5]} << 16 | uint32_t{entry[6]} << 8 | entry[7]) - 4;
    for (int b = 0; b < 4; ++b) entry[4 + static_cast<size_t>(b)] = static_cast<uint8_t>(length >> (24 - 8 * b));
    g.files["sound10.bin"] = rnctest::packMethod1(vxtest::archive(11, {{7, entry}}));
    g.finish();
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
    std::set<uint16_t> colours;
    uint64_t flashing = 0;
    run_.onFrame = [&](uint64_t) {
        if (programCounter >= game::loading::entry::kFatalErrorFlash && programCounter < 0x92DB8) {
            ++flashing;
            colours.insert(readWord(0xDFF180));
        }
    };
    EXPECT_FALSE(run_.bootToFrontEnd(400));
    EXPECT_EQ(run_.frames, 400u);
    EXPECT_GT(flashing, 200u) << "the flash from the intro's start-up on";
    const std::set<uint16_t> flash = {0x00F, 0xF00, 0xFF0};
    EXPECT_GE(colours.size(), 2u);
    EXPECT_TRUE(std::includes(flash.begin(), flash.end(), colours.begin(), colours.end()));
}

}  // namespace
