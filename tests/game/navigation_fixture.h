// Shared fixture of the navigation tests: A5 on the game variables, the direction tables and ray
// lists of a small game image of the test's own, a tile map, and fakes for the cell lookups the
// navigation calls (their contract: grid origin from the camera, the cell under a hotspot).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/navigation/navigation_vars.h"
#include "tests/game/navigation_image.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace navtest {

using namespace game::navigation;
namespace entry = game::navigation::entry;

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }

inline constexpr uint32_t kMap = 0x140000;       // tile map, 64 tiles a row
inline constexpr uint16_t kRowBytes = 128;
inline constexpr uint32_t kHotspots = 0x9C212;   // hotspotOffsets: every size class at (0, 0)
inline constexpr uint32_t kSearcher = 0x120000;  // the record of the entity that searches

inline uint32_t work(int index) { return var(kNavWorkGrid) + static_cast<uint32_t>(index); }
inline uint32_t layerGrid(int layer, int index) {
    return var(kNavLayerGrids + kGridCells * layer) + static_cast<uint32_t>(index);
}
inline int cellIndex(int column, int row) { return row * kGridColumns + column; }

class NavigationTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        writeNavigationImage();
        pokeLong(var(kTileMapPtr), kMap);
        pokeWord(var(kMapRowBytes), kRowBytes);
        // The cell lookups, from their contract: origin (camera & 0xfff0) - 48, not below 0; the
        // cell under the hotspot, the first interior cell when it lies off the grid.
        fakeRoutine(entry::kNavGridOriginFromCamera, [] {
            auto origin = [](int32_t offset) {
                const int v = static_cast<int16_t>((Sim68k::readWord(A5 + static_cast<uint32_t>(offset)) & 0xFFF0) - 48);
                return static_cast<uint32_t>(v < 0 ? 0 : v);
            };
            Sim68k::D(2).setWord(static_cast<uint16_t>(origin(kCameraX)));
            Sim68k::D(3).setWord(static_cast<uint16_t>(origin(kCameraY)));
        });
        fakeRoutine(entry::kNavCellOfEntity, [] {
            const uint32_t e = Sim68k::A(6).getLong();
            const uint32_t size = Sim68k::readWord(e + kEntitySizeClass);
            Sim68k::A(1).setLong(cellOf(Sim68k::readWord(e + kEntityX) + Sim68k::readWord(kHotspots + 4 * size),
                                        Sim68k::readWord(e + kEntityY) + Sim68k::readWord(kHotspots + 4 * size + 2)));
        });
        fakeRoutine(entry::kNavCellOfPoint, [] {
            const uint32_t size = Sim68k::D(7).getWord();
            Sim68k::A(1).setLong(cellOf(Sim68k::D(0).getWord() + Sim68k::readWord(kHotspots + 4 * size),
                                        Sim68k::D(1).getWord() + Sim68k::readWord(kHotspots + 4 * size + 2)));
            Sim68k::D(7).setWord(static_cast<uint16_t>(size * 4));
        });
    }

    static uint32_t cellOf(uint32_t x, uint32_t y) {
        const uint32_t c = static_cast<uint16_t>(x - Sim68k::D(2).getWord()) >> 4;
        const uint32_t r = static_cast<uint16_t>(y - Sim68k::D(3).getWord()) >> 4;
        const uint32_t first = A5 + kNavWorkGrid + kFirstInteriorCell;
        return (c <= 28 && r <= 18) ? first + 30 * r + c : first;
    }

    // A work grid with the blocked border and a free interior (as buildNavGrid would leave it), and
    // the same in layer grid `layer`, marked built for this frame so no rebuild replaces it.
    void openGrid(int layer = 0) {
        for (int i = 0; i < kGridCells; ++i) {
            const int c = i % kGridColumns, r = i / kGridColumns;
            const bool border = c == 0 || c == 29 || r == 0 || r == 19;
            Sim68k::writeByte(layerGrid(layer, i), border ? kBorderCell : 0);
            Sim68k::writeByte(work(i), border ? kBorderCell : 0);
        }
        Sim68k::writeByte(var(kNavGridsBuilt), 0x0F);
    }
    void block(int layer, int index, uint8_t value = 0x80) {
        Sim68k::writeByte(layerGrid(layer, index), value);
        Sim68k::writeByte(work(index), value);
    }

    int16_t budget() const { return static_cast<int16_t>(peekWord(var(kPathBudget))); }
};

}  // namespace navtest
