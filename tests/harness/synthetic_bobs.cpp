#include "tests/harness/synthetic_bobs.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/bobs/bobs_vars.h"
#include "game/display/display_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"
#include "game/party/party_vars.h"
#include "game/playfield/playfield_vars.h"
#include "runtime/machine.h"
#include "tests/game/level_fixture.h"
#include "tests/game/rnc_packer.h"
#include "tests/harness/game_addresses.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace vars = game::vars;

// The status panel's graphics as the synthetic game's start-up data file holds them.
void appendPanelGraphics(std::vector<uint8_t>& file) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(game::loading::kPanelGraphicsSize); ++i) {
        file.push_back(static_cast<uint8_t>(0x04 + i * 7 + (i >> 4)));
    }
}

}  // namespace

void writeEdgeMaskTable(GameImage& im) {
    for (uint32_t k = 0; k <= 16; ++k) {
        im.putWord(game::bobs::kEdgeMaskTable + 4 * k, static_cast<uint16_t>(0xFFFF0000u >> k));
        im.putWord(game::bobs::kEdgeMaskTable + 4 * k + 2, static_cast<uint16_t>((1u << (16 - k)) - 1));
    }
}

uint8_t playfieldColour(uint32_t screen, int x, int y) {
    namespace pf = game::playfield;
    const int split = readByte(var(pf::kSplitLineWord));
    const int views = static_cast<int>(pf::kViewLines);
    // Lines above the wrap line lie at the buffer's bottom, the rest from its first row.
    const int row = y < split ? views - split + y : y - split;
    const uint32_t at = screen + static_cast<uint32_t>(static_cast<int16_t>(readWord(var(pf::kSplitOffset)))) +
                        static_cast<uint32_t>(row * 48 + x / 8);
    uint8_t colour = 0;
    for (uint32_t p = 0; p < 4; ++p) {
        colour |= static_cast<uint8_t>(((readByte(at + p * game::display::kPlayfieldPlaneBytes) >> (7 - x % 8)) & 1) << p);
    }
    return colour;
}

uint8_t bobColour(uint32_t graphics, int width, int lines, int frame, int x, int y) {
    const int words = width / 16;
    const uint32_t line = graphics + static_cast<uint32_t>((frame * lines + y) * 8 * words);
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p) {
        const uint16_t w = readWord(line + static_cast<uint32_t>(2 * (p * words + x / 16)));
        colour |= static_cast<uint8_t>(((w >> (15 - x % 16)) & 1) << p);
    }
    return colour;
}

void storeStartupSpritesCompact(SyntheticGame& g) {
    namespace loading = game::loading;
    GameImage& im = g.image;
    constexpr uint16_t kChunky48 = 8, kChunky32 = 4, kByteRows = 7;
    constexpr uint16_t kFrame48 = 48 * 16, kFrame32 = 32 * 16, kByteRowFrame = 0x80, kByteRowFrames = 4;
    im.putWord(vars::kFrameSizeTable + 2 * kChunky48, kFrame48);
    im.putWord(vars::kFrameSizeTable + 2 * kChunky32, kFrame32);
    im.putWord(vars::kFrameSizeTable + 2 * kByteRows, kByteRowFrame);
    const struct {
        uint32_t record;
        uint16_t kind, frames;
    } records[] = {{loading::kSlot0Record, kChunky48, 1}, {loading::kSlot2Record, kChunky32, 1},
                   {loading::kSlot45Record, kByteRows, kByteRowFrames}};
    for (const auto& r : records) {
        im.putWord(r.record + loading::kSpriteFileKind, r.kind);
        im.putWord(r.record + loading::kSpriteFileFrames, r.frames);
    }
    // The file in the order the start-up lays the blocks out: bank 0, bank 2 (banks 1 and 3 and
    // the dither masks have no frames), the panel graphics as the synthetic game has them, then
    // the byte rows of banks 4 and 5.
    std::vector<uint8_t> file;
    auto chunkyFrame = [&file](int lines) {
        for (int y = 0; y < lines; ++y) {
            for (int x = 0; x < 32; x += 2) file.push_back(static_cast<uint8_t>(chunkyPixel(x, y) << 4 | chunkyPixel(x + 1, y)));
        }
    };
    chunkyFrame(48);
    chunkyFrame(32);
    appendPanelGraphics(file);
    for (uint32_t i = 0; i < kByteRowFrame * kByteRowFrames; ++i) file.push_back(byteRowByte(i));
    g.files["data4.bin"] = rnctest::packMethod1(file);
    g.finish();
}

namespace {

// The item routines the shop's lists name by address: the 80 by 24 and the 32 by 32 four-plane
// ones.
constexpr uint32_t kDrawItem80x24 = 0x8792A;
constexpr uint32_t kDrawItem32x32 = 0x87A78;
constexpr uint16_t kItem32SheetOffset = 1000, kItem80SheetOffset = 4000, kItem80FrameBytes = 960;
// A four-plane picture of shopItemPixel's colours, rows of interleaved planes.
void putItemPicture(std::vector<uint8_t>& sheet, size_t at, int width, int lines) {
    for (int y = 0; y < lines; ++y) {
        for (int p = 0; p < 4; ++p) {
            for (int x = 0; x < width; ++x) {
                const size_t byte = at + static_cast<size_t>((y * 4 + p) * width / 8 + x / 8);
                if (((shopItemPixel(x, y) >> p) & 1) != 0) sheet[byte] = static_cast<uint8_t>(sheet[byte] | 0x80 >> (x % 8));
            }
        }
    }
}


}  // namespace

void showWideShopItems(SyntheticGame& g) {
    namespace party = game::party;
    std::map<size_t, std::vector<uint8_t>> entries = gameArchiveEntries(g);
    const size_t sheetSlot = party::kGraphicsSheetFile & 0xFF;
    const std::optional<std::vector<uint8_t>> oldSheet = rnctest::unpack(entries[sheetSlot]);
    if (!oldSheet) throw std::runtime_error("the graphics sheet does not unpack");
    std::vector<uint8_t> sheet = *oldSheet;
    putItemPicture(sheet, kItem32SheetOffset, kShopItem32.width, kShopItem32.lines);
    // The wide item's picture for each of the six characters.
    for (size_t frame = 0; frame < 6; ++frame) {
        putItemPicture(sheet, kItem80SheetOffset + frame * kItem80FrameBytes, kShopItem80.width, kShopItem80.lines);
    }
    entries[sheetSlot] = rnctest::packMethod1(sheet);
    g.files["sound7.bin"] = rnctest::packMethod1(archive(entries.size(), entries));
    // The menu list: its first entry the narrow item (its frame word the shop sets to 1 while player
    // 1 is served), its 21st the wide one (its frame word player 1's character), every other one
    // naming a routine that only returns; then its end.
    constexpr uint32_t kReturnOnly = 0x8F05C;
    constexpr uint32_t kEntries = 23, kNarrowEntry = 0, kWideEntry = 20;
    for (uint32_t k = 0; k < kEntries; ++k) {
        const uint32_t at = party::kShopMenuList + 12 * k;
        const ShopItem* item = k == kNarrowEntry ? &kShopItem32 : k == kWideEntry ? &kShopItem80 : nullptr;
        g.image.putWord(at, item != nullptr ? item->x : 0);
        g.image.putWord(at + 2, item != nullptr ? item->y : 0);
        g.image.putLong(at + 4, k == kNarrowEntry ? kDrawItem32x32 : k == kWideEntry ? kDrawItem80x24 : kReturnOnly);
        g.image.putWord(at + 8, k == kNarrowEntry ? kItem32SheetOffset : k == kWideEntry ? kItem80SheetOffset : 0);
        g.image.putWord(at + 10, 0);
    }
    g.image.putWord(party::kShopMenuList + 12 * kEntries, 0xFFFF);
    g.finish();
}

void addFinalStage(SyntheticGame& g) {
    namespace loading = game::loading;
    // Sixteen levels, the last one's exits all leading back to it.
    editGameData(g, [](levelfixture::GameData& data) {
        data.levels.resize(kFinalLevel + 1u, data.levels.front());
        const uint16_t back = static_cast<uint16_t>('A' + kFinalLevel);
        // Exit 2 leads to its checkpoint 1, near the bottom left corner; the level is entered at
        // its checkpoint 0, near the top left corner.
        data.levels.back().exits = {0, static_cast<uint8_t>(back), 0, 0, 0, 0, 0, static_cast<uint8_t>(back), 0, 0, 0, 0,
                                    0, static_cast<uint8_t>(back), 0, 1, 0, 0};
        const uint16_t checkpoints[4] = {kFinalStart.x, kFinalStart.y, kFinalRestart.x, kFinalRestart.y};
        data.levels.back().checkpoints.assign(16, 0);
        for (uint32_t i = 0; i < 4; ++i) {
            data.levels.back().checkpoints[2 * i] = static_cast<uint8_t>(checkpoints[i] >> 8);
            data.levels.back().checkpoints[2 * i + 1] = static_cast<uint8_t>(checkpoints[i]);
        }
    });
    // The room of the other levels, its gate just below the start: exit 2.
    editLevelFile(g, kFinalLevel, [](levelfixture::LevelFile& f) {
        constexpr uint8_t kFinalGateColumn = 3, kFinalGateRow = 5;
        constexpr uint8_t kExitTwo = 2;
        f.gates.records.front()[0x01] = kFinalGateColumn;
        f.gates.records.front()[0x03] = kFinalGateRow;
        f.gates.records.front()[0x1A] = static_cast<uint8_t>(0xC0 | kExitTwo);
    });
    useFirstWorldSoundFor(g, kFinalLevel);
    // Banks 4 and 5: frames of 64 bytes up to the last frame tile, in a block of whole 0x100-byte
    // units of the graphics kind that is loaded as stored.
    constexpr uint32_t kTileBytes = 64, kUnit = 0x100;
    constexpr uint32_t kUnits = ((kFirstFrameTile + kFrameTiles) * kTileBytes + kUnit - 1) / kUnit;
    g.image.putWord(loading::kSlot45Record + loading::kSpriteFileKind, 0);
    g.image.putWord(loading::kSlot45Record + loading::kSpriteFileFrames, kUnits);
    std::vector<uint8_t> file;
    appendPanelGraphics(file);
    const size_t banks = file.size();
    file.resize(banks + kUnits * kUnit, 0);
    for (uint32_t t = 0; t < kFrameTiles; ++t) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint8_t c = finalStageTilePixel(t, x, y);
                for (int p = 0; p < 4; ++p) {
                    const size_t byte = banks + (kFirstFrameTile + t) * kTileBytes + static_cast<size_t>(8 * y + 2 * p + x / 8);
                    if (((c >> p) & 1) != 0) file[byte] = static_cast<uint8_t>(file[byte] | 0x80 >> (x % 8));
                }
            }
        }
    }
    g.files["data4.bin"] = rnctest::packMethod1(file);
    g.finish();
}

uint8_t panelColour(int x, int y) {
    const uint32_t panel = readLong(var(game::display::kPanelScreen));
    uint8_t colour = 0;
    for (uint32_t p = 0; p < 4; ++p) {
        const uint32_t at = panel + p * game::display::kPanelPlaneBytes + static_cast<uint32_t>(y * 48 + x / 8);
        colour |= static_cast<uint8_t>(((readByte(at) >> (7 - x % 8)) & 1) << p);
    }
    return colour;
}

uint8_t deepPictureColour(uint32_t screen, int x, int y) {
    uint8_t colour = 0;
    for (uint32_t p = 0; p < 8; ++p) {
        const uint32_t at = screen + p * 8000 + static_cast<uint32_t>(y * 40 + x / 8);
        colour |= static_cast<uint8_t>(((readByte(at) >> (7 - x % 8)) & 1) << p);
    }
    return colour;
}

}  // namespace vxtest
