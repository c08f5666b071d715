#include "tests/harness/synthetic_bobs.h"

#include <cstdint>
#include <vector>

#include "game/bobs/bobs_vars.h"
#include "game/game_vars.h"
#include "game/display/display_vars.h"
#include "game/playfield/playfield_vars.h"
#include "game/loading/loading_vars.h"
#include "runtime/machine.h"
#include "tests/game/rnc_packer.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace vars = game::vars;

uint32_t var(int32_t offset) { return vars::kVariables + static_cast<uint32_t>(offset); }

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
    for (uint32_t i = 0; i < static_cast<uint32_t>(loading::kPanelGraphicsSize); ++i) {
        file.push_back(static_cast<uint8_t>(0x04 + i * 7 + (i >> 4)));
    }
    for (uint32_t i = 0; i < kByteRowFrame * kByteRowFrames; ++i) file.push_back(byteRowByte(i));
    g.files["data4.bin"] = rnctest::packMethod1(file);
    g.finish();
}

}  // namespace vxtest
