// Shared fixture of the map collision, tile query and hazard tests: A5 on the game variables, a
// small tile map in free memory, entity records, the offset tables of the game image, and small
// readers for registers and flags. The tests live inside game::map so that its names win.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/map/map_vars.h"
#include "runtime/flags.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::map::collision_test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline uint32_t record(int n) { return var(kEntityTable) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline constexpr uint32_t kMap = 0x200000;     // cells, with room before them
inline constexpr int kEnemy = 3;               // an enemy-pool record
inline constexpr int kShot = 55;               // a shot-pool record

class MapTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        setMap(10, 8);
        e_ = record(kEnemy);
        setA(6, e_);
    }

    // A width x height map of floor cells (layer 0) at kMap.
    void setMap(uint16_t width, uint16_t height) {
        pokeLong(var(kTileMapPtr), kMap);
        pokeWord(var(kMapWidth), width);
        pokeWord(var(kMapHeight), height);
        pokeWord(var(kMapRowBytes), static_cast<uint16_t>(2 * width));
        width_ = width;
        for (uint32_t i = 0; i < 2u * width * height; ++i) Sim68k::writeByte(kMap + i, 0);
    }
    uint32_t cell(int column, int row) const {
        return kMap + static_cast<uint32_t>(row * 2 * width_ + 2 * column);
    }
    void setCell(int column, int row, uint16_t word) { pokeWord(cell(column, row), word); }
    uint16_t cellWord(int column, int row) const { return peekWord(cell(column, row)); }

    // Entity fields of the record under test (A6).
    uint32_t f(int32_t offset) const { return e_ + static_cast<uint32_t>(offset); }
    void setW(int32_t offset, uint16_t v) { pokeWord(f(offset), v); }
    void setB(int32_t offset, uint8_t v) { Sim68k::writeByte(f(offset), v); }
    uint16_t w(int32_t offset) const { return peekWord(f(offset)); }
    uint8_t b(int32_t offset) const { return peekByte(f(offset)); }
    void useRecord(int n) {
        e_ = record(n);
        setA(6, e_);
    }
    // The entity's hotspot offset for its size class (table of the game image).
    void setHotspot(uint16_t sizeClass, int16_t dx, int16_t dy) {
        pokeWord(kHotspotOffsets + 4u * sizeClass, static_cast<uint16_t>(dx));
        pokeWord(kHotspotOffsets + 4u * sizeClass + 2, static_cast<uint16_t>(dy));
    }

    static bool flagN() { return (Sim68k::statusRegister & Sim68k::kFlagN) != 0; }
    static bool flagZ() { return (Sim68k::statusRegister & Sim68k::kFlagZ) != 0; }

    uint32_t e_ = 0;
    uint16_t width_ = 0;
};

}  // namespace game::map::collision_test
