// The navigation's part of a small game image, shared by the navigation tests and benchmark: the
// octant and direction tables, the ray lists (rayOffsetLists, branchRayLists and the list around
// a cell) and the layer-grid offsets.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/navigation/navigation_vars.h"
#include "runtime/machine.h"

namespace navtest {

// Grid steps and joystick codes by octant (0 up, clockwise).
inline constexpr int16_t kOctantStep[8] = {-30, -29, 1, 31, 30, 29, -1, -31};
inline constexpr uint8_t kOctantCode[8] = {1, 9, 8, 10, 2, 6, 4, 5};
inline constexpr uint32_t kLists = 0x130000;  // where the ray lists of the test image lie

// rayOffsetLists[b]: the fan b, b+1, b-1, b+2, b-2, b+3, b-3, b+4. branchRayLists[b]: the two
// perpendiculars. Entry 8: the eight octants in order. Every list ends with the end word and a
// zero step.
inline void writeNavigationImage() {
    using namespace game::navigation;
    for (int o = 0; o < 8; ++o) Sim68k::writeByte(0x98438 + static_cast<uint32_t>(o), kOctantCode[o]);
    for (int o = 0; o < 8; ++o) Sim68k::writeByte(0x9844A + kOctantCode[o], static_cast<uint8_t>(o));
    uint32_t at = kLists;
    auto list = [&at](std::initializer_list<int> octants) {
        const uint32_t start = at;
        for (int o : octants) {
            const int oct = (o + 8) % 8;
            Sim68k::writeWord(at, static_cast<uint16_t>(oct));
            Sim68k::writeWord(at + 2, static_cast<uint16_t>(kOctantStep[oct]));
            at += 4;
        }
        Sim68k::writeWord(at, 0xFFFF);
        Sim68k::writeWord(at + 2, 0);
        at += 4;
        return start;
    };
    for (int b = 0; b < 8; ++b) {
        Sim68k::writeLong(kRayOffsetLists + 4u * static_cast<uint32_t>(b),
                          list({b, b + 1, b - 1, b + 2, b - 2, b + 3, b - 3, b + 4}));
    }
    for (int b = 0; b < 8; ++b) Sim68k::writeLong(kBranchRayLists + 4u * static_cast<uint32_t>(b), list({b + 2, b - 2}));
    Sim68k::writeLong(kAroundCellRayList, list({0, 1, 2, 3, 4, 5, 6, 7}));
    for (uint32_t n = 0; n < 4; ++n) {
        Sim68k::writeLong(kNavLayerGridOffsets + 4 * n, static_cast<uint32_t>(kNavLayerGrids) + 600 * n);
    }
}

}  // namespace navtest
