// Shared fixture of the front-end tests: A5 at the game variables, supervisor state, the real
// blitter in the instruction hook, the masked blit's edge masks, a five-plane picture work screen
// and a reference of what drawing a five-plane glyph onto it leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chips/copper.h"
#include "game/frontend/frontend_vars.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/harness/chips_routine_test.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/registers.h"
#include "tests/harness/routine_harness.h"

namespace frontendtest {

using namespace game::frontend;
namespace entry = game::frontend::entry;

using namespace vxtest::gamevars;

inline constexpr uint32_t kWorkScreen = 0x120000;  // 40000 bytes, five planes of 8000
inline constexpr uint32_t kFont = 0x140000;        // glyph sets the tests lay out
inline constexpr uint32_t kBlock = 0x190000;       // the character block [characterTables]
inline constexpr unsigned kScreenWidth = 320;
inline constexpr unsigned kScreenRows = 200;
inline constexpr unsigned kPlanes = 5;

// A glyph colour that differs between glyphs, rows and columns and has holes of colour 0.
inline uint8_t glyphColour(unsigned glyph, unsigned x, unsigned y) {
    const unsigned v = (x * 7 + y * 3 + glyph * 11 + (x * y) % 5) % 33;
    return static_cast<uint8_t>(v >= 32 ? 0 : v);
}

class FrontendTest : public vxtest::ChipsRoutineTest {
protected:
    void SetUp() override {
        vxtest::ChipsRoutineTest::SetUp();
        for (unsigned k = 0; k <= 16; ++k) {
            const uint32_t high = (0xFFFFu << (16 - k)) & 0xFFFFu;
            const uint32_t low = (1u << (16 - k)) - 1u;
            pokeLong(game::bobs::kEdgeMaskTable + 4 * k, (high << 16) | low);
        }
        pokeLong(at(kPicturePlaneStride), kPicturePlaneBytes);
        pokeLong(at(kPictureWorkScreen), kWorkScreen);
    }

    void TearDown() override {
        vxtest::ChipsRoutineTest::TearDown();
    }

    void pokeText(uint32_t address, std::initializer_list<uint8_t> bytes) { poke(address, bytes); }
    std::vector<uint8_t> peekBytes(uint32_t address, size_t length) const {
        std::vector<uint8_t> out(length);
        Sim68k::copyFromMemory(address, out.data(), length);
        return out;
    }

    // Glyph g of a set of W x H five-plane glyphs at `base`, in the row-interleaved layout.
    void pokeGlyph(uint32_t base, unsigned g, unsigned width, unsigned rows) {
        const unsigned b = width / 8;
        const uint32_t start = base + g * kPlanes * b * rows;
        for (unsigned y = 0; y < rows; ++y) {
            for (unsigned p = 0; p < kPlanes; ++p) {
                for (unsigned byte = 0; byte < b; ++byte) {
                    uint8_t v = 0;
                    for (unsigned bit = 0; bit < 8; ++bit) {
                        if ((glyphColour(g, byte * 8 + bit, y) >> p) & 1u) v = static_cast<uint8_t>(v | (0x80u >> bit));
                    }
                    pokeByte(start + (kPlanes * y + p) * b + byte, v);
                }
            }
        }
    }

    // A screen pattern in which every colour, 0 and 31 among them, occurs.
    void pokeScreenPattern() {
        for (unsigned p = 0; p < kPlanes; ++p) {
            for (uint32_t i = 0; i < kPicturePlaneBytes; ++i) {
                pokeByte(kWorkScreen + p * kPicturePlaneBytes + i, static_cast<uint8_t>((i * 13 + p * 41 + (i >> 5)) ^ 0x5A));
            }
        }
    }
    std::vector<uint8_t> screen() const { return peekBytes(kWorkScreen, kPlanes * kPicturePlaneBytes); }

    // What drawing rows 0 to rows - 1 of glyph g (W wide) at (x, y) does to `planes`: colour 0
    // leaves the screen, any other colour replaces all five planes.
    static void drawReference(std::vector<uint8_t>& planes, unsigned g, unsigned width, unsigned rows, unsigned x, unsigned y) {
        for (unsigned r = 0; r < rows; ++r) {
            for (unsigned i = 0; i < width; ++i) {
                const uint8_t c = glyphColour(g, i, r);
                if (c == 0) continue;
                const unsigned px = x + i;
                const size_t byte = size_t{y + r} * 40 + px / 8;
                const auto bit = static_cast<uint8_t>(0x80u >> (px % 8));
                for (unsigned p = 0; p < kPlanes; ++p) {
                    uint8_t& v = planes[p * kPicturePlaneBytes + byte];
                    v = static_cast<uint8_t>(((c >> p) & 1u) ? (v | bit) : (v & ~bit));
                }
            }
        }
    }

private:
};

}  // namespace frontendtest
