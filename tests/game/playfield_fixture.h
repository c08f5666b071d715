// Shared fixture of the playfield tests: A5 at the game variables, supervisor state, the real
// blitter in the instruction hook, three playfield buffers, a tile set whose every line and plane
// holds its own word, and a tile map; with the expected picture of a view to compare against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chips/blitter.h"
#include "chips/copper.h"
#include "game/playfield/playfield_vars.h"
#include "tests/game/playfield_scene.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/harness/chips_routine_test.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/registers.h"
#include "tests/harness/routine_harness.h"

namespace playfieldtest {

using namespace game::playfield;
namespace entry = game::playfield::entry;

inline uint32_t maskRow(int mask, int row) {
    return at(kDirtyMasks + kMaskBytes * mask + 4 * row);
}

using namespace vxtest::gamevars;

class PlayfieldTest : public vxtest::ChipsRoutineTest {
protected:
    void SetUp() override {
        vxtest::ChipsRoutineTest::SetUp();
        buildScene();
    }

    void TearDown() override {
        chips::drawnEntity = 0;
        chips::blitterClients.substituteDirectionalSprites = nullptr;
        vxtest::ChipsRoutineTest::TearDown();
    }

    static bool zero() { return (Sim68k::statusRegister & 0x4) != 0; }
    void fill(uint32_t address, uint32_t length, uint8_t value) {
        for (uint32_t i = 0; i < length; ++i) Sim68k::writeByte(address + i, value);
    }

    // Records the channel A source of every blit from now on (tiles by their graphics).
    void recordBlits() {
        static std::vector<uint32_t>* sink = nullptr;
        sink = &blitSources_;
        chips::drawnEntity = 1;
        chips::blitterClients.substituteDirectionalSprites = [](uint32_t& a, uint32_t&, uint32_t&) {
            sink->push_back(a);
        };
    }
    std::vector<uint32_t> blitSources_;

    // The scroll state: buffer offset S and the camera the state matches (no scroll pending).
    void setScroll(uint16_t cameraX, uint16_t cameraY, uint16_t rowOffset) {
        pokeWord(at(kCameraX), cameraX);
        pokeWord(at(kCameraY), cameraY);
        pokeWord(at(kDrawnCameraX), cameraX);
        pokeWord(at(kDrawnCameraY), cameraY);
        pokeWord(at(kBufferRowOffset), rowOffset);
        pokeByte(at(kFullRedrawRequest), 0);
    }

    // Buffer offset of view line k in a plane, for the scroll state of the last redraw.
    uint32_t lineOffset(uint32_t k) const {
        const uint32_t s = peekWord(at(kBufferRowOffset));
        const uint32_t split = peekByte(at(kSplitLineWord));
        if (split == 0 || k < split) return s + kRowBytes * k;
        return peekWord(at(kSplitOffset)) + kRowBytes * (k - split);
    }

    // Compares view lines [first, last) of `buf`, all 21 columns and 8 planes, with the map at
    // the camera; returns the number of differing words (the first few are reported).
    int compareView(uint32_t buf, uint32_t first = 0, uint32_t last = 176) {
        const uint32_t cx = peekWord(at(kCameraX)), cy = peekWord(at(kCameraY));
        int wrong = 0;
        for (uint32_t k = first; k < last; ++k) {
            const uint32_t y = cy + k;
            for (uint32_t c = 0; c < 21; ++c) {
                // The row's cells are read on linearly: past the map's right edge lies the next
                // map row's first cell.
                const uint32_t n = peekWord(kMap + 2 * ((y >> 4) * kMapWidth + (cx >> 4) + c)) & 0x1FF;
                for (uint32_t p = 0; p < 8; ++p) {
                    uint16_t want;
                    if (p < 4) {
                        want = tileWord(n, y & 15, p);
                    } else {
                        want = (p == 4 || p == 7) && n >= 0x17C ? 0xFFFF : 0;
                    }
                    const uint16_t got = peekWord(buf + p * kPlane + lineOffset(k) + 2 * c);
                    if (got != want && ++wrong <= 3) {
                        ADD_FAILURE() << "line " << k << " column " << c << " plane " << p << ": 0x"
                                      << std::hex << got << ", not 0x" << want;
                    }
                }
            }
        }
        return wrong;
    }

private:
};

}  // namespace playfieldtest
