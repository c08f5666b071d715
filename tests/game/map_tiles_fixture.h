// Shared fixture of the map-object tests: A5 on the game variables, a small tile map, object lists,
// stamps and exit tables built in emulated memory, and readers for registers, flags and records.
// The tests live inside game::map so that its names win over any of the shared header's.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/map/map_vars.h"
#include "runtime/flags.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::map::test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline uint32_t record(int n) { return var(kEntityTable) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline uint32_t field(int n, int32_t offset) { return record(n) + static_cast<uint32_t>(offset); }
inline constexpr int kPlayer1 = 20;
inline constexpr int kPlayer2 = 21;

// Where the tests keep their data: free memory above the game image.
inline constexpr uint32_t kMapAddress = 0x200000;
inline constexpr uint32_t kHazardsAddress = 0x210000;
inline constexpr uint32_t kHiddenAddress = 0x212000;
inline constexpr uint32_t kGatesAddress = 0x214000;
inline constexpr uint32_t kItemsAddress = 0x216000;
inline constexpr uint32_t kStampsAddress = 0x220000;
inline constexpr uint32_t kScriptTableAddress = 0x230000;
inline constexpr uint32_t kExitTableAddress = 0x240000;
inline constexpr uint32_t kItemTablesAddress = 0x250000;  // seven tables, 0x100 bytes apart

using Words = std::vector<uint16_t>;
using Stamp = std::array<uint16_t, 9>;

inline constexpr uint16_t kGateSize = 0x1E;
inline constexpr uint16_t kHazardSize = 0x3E;

// Gate record words: x, y, two spare words, nine saved cells, gateFlags, burst and stamp bytes.
inline Words gate(uint16_t x, uint16_t y, uint16_t flags, uint8_t stamp, uint8_t burst = 0) {
    Words w(15, 0);
    w[0] = x;
    w[1] = y;
    w[13] = flags;
    w[14] = static_cast<uint16_t>(burst << 8 | stamp);
    return w;
}

// Hazard record words up to `wait`; pc and stamp start with marker values the set-up replaces.
inline Words hazard(uint16_t x, uint16_t y, uint16_t script, uint16_t delay) {
    Words w(31, 0);
    w[0] = x;
    w[1] = y;
    w[5] = 0x5555;   // stamp
    w[6] = script;   // scriptNumber
    w[19] = 0x5555;  // pc
    w[28] = delay;
    w[30] = 0x5555;  // wait
    return w;
}

class MapTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        useMap(8, 6, 0);
        for (int32_t list : {kHazardListPtr, kHiddenTriggerList, kGateList, kSpecialTileList}) {
            pokeLong(var(list), listAddress(list));
            pokeWord(listAddress(list), 0);
        }
        pokeLong(var(kTileStampTable), kStampsAddress);
        pokeLong(var(kExitTablePtr), kExitTableAddress);
        for (int t = 0; t < 7; ++t) pokeLong(var(kSpecialTileKinds + 4 * t), kItemTablesAddress + 0x100u * t);
    }

    static uint32_t listAddress(int32_t list) {
        switch (list) {
            case kHazardListPtr: return kHazardsAddress;
            case kHiddenTriggerList: return kHiddenAddress;
            case kGateList: return kGatesAddress;
            default: return kItemsAddress;
        }
    }

    // A width x height map of `fill` cells at kMapAddress, framed by 0xEEEE guard words.
    void useMap(uint16_t width, uint16_t height, uint16_t fill) {
        width_ = width;
        height_ = height;
        for (uint32_t i = 0; i < 64; ++i) pokeWord(kMapAddress - 128 + 2 * i, 0xEEEE);
        for (uint32_t i = 0; i < static_cast<uint32_t>(width) * height + 64; ++i) {
            pokeWord(kMapAddress + 2 * i, i < static_cast<uint32_t>(width) * height ? fill : 0xEEEE);
        }
        pokeLong(var(kTileMapPtr), kMapAddress);
        pokeWord(var(kMapWidth), width);
        pokeWord(var(kMapHeight), height);
        pokeWord(var(kMapRowBytes), static_cast<uint16_t>(2 * width));
    }
    uint32_t cell(uint16_t x, uint16_t y) const { return kMapAddress + 2u * x + 2u * width_ * y; }
    void setCell(uint16_t x, uint16_t y, uint16_t v) { pokeWord(cell(x, y), v); }
    uint16_t cellAt(uint16_t x, uint16_t y) const { return peekWord(cell(x, y)); }
    bool guardsIntact() const {
        for (uint32_t i = 0; i < 64; ++i) {
            if (peekWord(kMapAddress - 128 + 2 * i) != 0xEEEE) return false;
            if (peekWord(kMapAddress + 2u * width_ * height_ + 2 * i) != 0xEEEE) return false;
        }
        return true;
    }

    // A list of records, each given as its words from +0 (padded with zeros to `size` bytes).
    void writeList(int32_t list, uint16_t size, const std::vector<Words>& records) {
        const uint32_t at = listAddress(list);
        pokeWord(at, static_cast<uint16_t>(records.size()));
        pokeWord(at + 2, size);
        for (size_t r = 0; r < records.size(); ++r) {
            const uint32_t rec = at + 4 + static_cast<uint32_t>(r) * size;
            for (uint32_t i = 0; i < size; ++i) pokeByte(rec + i, 0);
            for (size_t w = 0; w < records[r].size(); ++w) pokeWord(rec + 2 * static_cast<uint32_t>(w), records[r][w]);
        }
    }
    static uint32_t recordAt(int32_t list, uint16_t size, int n) { return listAddress(list) + 4 + size * static_cast<uint32_t>(n); }

    void writeStamp(int n, const Stamp& words) {
        for (int i = 0; i < 9; ++i) pokeWord(kStampsAddress + 18u * n + 2u * i, words[static_cast<size_t>(i)]);
    }
    void writeExit(int n, uint16_t letter, uint16_t checkpoint = 0, uint16_t style = 0) {
        pokeWord(kExitTableAddress + 6u * n, letter);
        pokeWord(kExitTableAddress + 6u * n + 2, checkpoint);
        pokeWord(kExitTableAddress + 6u * n + 4, style);
    }
    // Table t (0 kinds, 1 partner flags, 2 counts, 3 handlers, 4 sounds, 5 scores, 6 goal masks).
    static uint32_t itemTable(int t) { return kItemTablesAddress + 0x100u * t; }

    void fakeSounds() {
        fakeRoutine(entry::kPlaySound, [this] { sounds_.push_back(static_cast<uint16_t>(Sim68k::D(1).value)); });
    }
    std::vector<uint16_t> sounds_;

    static bool flagN() { return (Sim68k::statusRegister & Sim68k::kFlagN) != 0; }
    static bool flagZ() { return (Sim68k::statusRegister & Sim68k::kFlagZ) != 0; }

    uint16_t width_ = 0;
    uint16_t height_ = 0;
};

}  // namespace game::map::test
