// Shared fixture of the bob drawing tests: A5 at the game variables, supervisor state, the real
// blitter in the instruction hook, the game-image tables the bob blitter reads, and a reference
// of what a masked bob draw leaves in an eight-plane playfield.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "chips/copper.h"
#include "game/bobs/bobs_vars.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/harness/chips_routine_test.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/registers.h"
#include "tests/harness/routine_harness.h"

namespace bobstest {

using namespace game::bobs;
namespace entry = game::bobs::entry;

using namespace vxtest::gamevars;

inline constexpr uint32_t kDmacon = kCustom + kDmaconOffset;
inline constexpr uint32_t kColor00 = kCustom + kColor00Offset;
inline constexpr uint32_t kPlayfieldStride = 0x2130;
inline constexpr uint32_t kPlayfield = 0x120000;  // an eight-plane playfield buffer
inline constexpr uint32_t kGraphics = 0x150000;

// Edge masks: entry k keeps the k leftmost pixels in its high word and the 16 - k rightmost in
// its low word.
inline uint32_t edgeMaskEntry(unsigned k) {
    const uint32_t high = (0xFFFFu << (16 - k)) & 0xFFFFu;
    const uint32_t low = (1u << (16 - k)) - 1u;
    return (high << 16) | low;
}

// A bob graphic: chunky colours, lines x width.
struct Bob {
    unsigned width = 16;
    unsigned lines = 16;
    std::vector<uint8_t> pixels;  // colour 0-15 per pixel
    uint8_t at(unsigned line, unsigned x) const { return pixels[line * width + x]; }
};

// A graphic with every colour below `colours`, holes of colour 0 and different lines.
inline Bob patternBob(unsigned width, unsigned lines, unsigned colours = 16) {
    Bob b{width, lines, std::vector<uint8_t>(size_t{width} * lines)};
    for (unsigned y = 0; y < lines; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const unsigned v = (x * 7 + y * 3 + (x * y) % 5) % (colours + 1);
            b.pixels[y * width + x] = static_cast<uint8_t>(v >= colours ? 0 : v);
        }
    }
    return b;
}

class BobsTest : public vxtest::ChipsRoutineTest {
protected:
    void SetUp() override {
        vxtest::ChipsRoutineTest::SetUp();
        for (unsigned k = 0; k <= 16; ++k) pokeLong(kEdgeMaskTable + 4 * k, edgeMaskEntry(k));
        // Variant tables: state 0 of both and states 2 and 5 of 32-pixel bobs are never produced
        // by the drawers; they name the entry that draws nothing.
        const uint32_t bob16[4] = {entry::kBlitBob32NoWords, entry::kBlitBob16RightWord,
                                   entry::kBlitBob16LeftWord, entry::kBlitBob16BothWords};
        const uint32_t bob32[8] = {entry::kBlitBob32NoWords,    entry::kBlitBob32RightWord,
                                   entry::kBlitBob32NoWords,    entry::kBlitBob32MiddleRight,
                                   entry::kBlitBob32LeftWord,   entry::kBlitBob32NoWords,
                                   entry::kBlitMaskedBob,       entry::kBlitBob32AllWordsAlt};
        for (unsigned i = 0; i < 4; ++i) pokeLong(kBob16VariantTable + 4 * i, bob16[i]);
        for (unsigned i = 0; i < 8; ++i) pokeLong(kBob32VariantTable + 4 * i, bob32[i]);
        pokeLong(at(kPlayfieldPlaneStride), kPlayfieldStride);
        pokeLong(at(kPicturePlaneStride), kPicturePlaneBytes);
    }

    void TearDown() override {
        vxtest::ChipsRoutineTest::TearDown();
    }

    void fill(uint32_t address, uint32_t length, uint8_t value) {
        for (uint32_t i = 0; i < length; ++i) Sim68k::writeByte(address + i, value);
    }
    std::vector<uint8_t> peekBytes(uint32_t address, size_t length) const {
        std::vector<uint8_t> out(length);
        Sim68k::copyFromMemory(address, out.data(), length);
        return out;
    }

    // The graphic in the interleaved layout: each line holds planes 0-3 (or 0-4), each plane row
    // width / 8 bytes.
    void pokeBob(uint32_t address, const Bob& b, unsigned planes = 4) {
        const unsigned wb = b.width / 8;
        for (unsigned y = 0; y < b.lines; ++y) {
            for (unsigned p = 0; p < planes; ++p) {
                for (unsigned byte = 0; byte < wb; ++byte) {
                    uint8_t v = 0;
                    for (unsigned bit = 0; bit < 8; ++bit) {
                        if ((b.at(y, byte * 8 + bit) >> p) & 1u) v = static_cast<uint8_t>(v | (0x80u >> bit));
                    }
                    pokeByte(address + (y * planes + p) * wb + byte, v);
                }
            }
        }
    }

    // A playfield area of `rows` rows with a pattern in all eight planes.
    void pokeBackground(uint32_t base, unsigned rows, uint32_t stride = kPlayfieldStride, unsigned rowBytes = 48) {
        for (unsigned p = 0; p < 8; ++p) {
            for (uint32_t i = 0; i < rows * rowBytes; ++i) {
                pokeByte(base + p * stride + i, static_cast<uint8_t>((i * 13 + p * 41 + (i >> 5)) ^ 0x5A));
            }
        }
    }

    // The eight planes of `rows` rows from `base`.
    std::vector<uint8_t> planesOf(uint32_t base, unsigned rows, uint32_t stride = kPlayfieldStride, unsigned rowBytes = 48) const {
        std::vector<uint8_t> out;
        for (unsigned p = 0; p < 8; ++p) {
            const auto plane = peekBytes(base + p * stride, size_t{rows} * rowBytes);
            out.insert(out.end(), plane.begin(), plane.end());
        }
        return out;
    }

    // What drawing line `first` on of `b` at pixel column x of buffer row `row` leaves in the
    // planes returned by planesOf: pixels of colour 0 and pixels in hidden columns keep the
    // background; the others take the graphic (or, on a hit flash, colour 1) in its planes and,
    // with a fill or a hit flash, bit p - 4 of the fill colour in each plane p after them.
    struct Draw {
        const Bob* bob;
        int x;             // pixel column of the bob's left edge in the row
        unsigned row;      // buffer row of the first line drawn
        unsigned first;    // first graphic line drawn
        unsigned lines;    // lines drawn
        int visibleFrom;   // visible pixel columns [visibleFrom, visibleTo)
        int visibleTo;
        bool fill = false;
        uint8_t fillColour = 0;
        bool hitFlash = false;
        unsigned graphicPlanes = 4;
        unsigned rowBytes = 48;
    };
    static void drawReference(std::vector<uint8_t>& planes, unsigned rows, const Draw& d) {
        const size_t planeBytes = size_t{rows} * d.rowBytes;
        for (unsigned l = 0; l < d.lines; ++l) {
            for (unsigned i = 0; i < d.bob->width; ++i) {
                const int px = d.x + static_cast<int>(i);
                if (px < d.visibleFrom || px >= d.visibleTo) continue;
                const uint8_t c = d.bob->at(d.first + l, i);
                if (c == 0) continue;
                const unsigned colour = d.hitFlash ? 1u : c;
                const bool bank = d.hitFlash || d.fill;
                const unsigned bankBits = d.hitFlash ? 4u : d.fillColour;
                const size_t byte = size_t{d.row + l} * d.rowBytes + static_cast<size_t>(px / 8);
                const auto bit = static_cast<uint8_t>(0x80u >> (px % 8));
                for (unsigned p = 0; p < 8; ++p) {
                    const bool graphic = p < d.graphicPlanes;
                    if (!graphic && !bank) continue;
                    const unsigned value = graphic ? (colour >> p) & 1u : (bankBits >> (p - 4)) & 1u;
                    uint8_t& b = planes[p * planeBytes + byte];
                    b = static_cast<uint8_t>(value ? (b | bit) : (b & ~bit));
                }
            }
        }
    }

private:
};

}  // namespace bobstest
