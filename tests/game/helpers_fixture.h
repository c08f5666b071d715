// Shared fixture of the shared-helper tests: A5 on the game variables, the host-service table
// holding each entry's own address, and small readers for registers and the bitplanes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/helpers/helpers_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace helperstest {

using namespace game::helpers;
namespace entry = game::helpers::entry;

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }

// A playfield buffer for the console and the pixel routines: 48 bytes a row, planes 0x2130 apart.
inline constexpr uint32_t kBuffer = 0x120000;
inline constexpr uint32_t kRowBytes = 48;

class HelpersTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
    }

    static bool flag(uint32_t f) { return (Sim68k::statusRegister & f) != 0; }

    // The four low planes' bits of pixel (x, y) in a buffer of `rowBytes` bytes a row.
    uint32_t pixel(uint32_t base, int x, int y, uint32_t rowBytes = kRowBytes) const {
        uint32_t colour = 0;
        const uint32_t at =
            base + static_cast<uint32_t>(y) * rowBytes + static_cast<uint32_t>(x / 16) * 2;
        for (uint32_t p = 0; p < 4; ++p) {
            if (peekWord(at + p * 0x2130) & (0x8000u >> (x % 16))) colour |= 1u << p;
        }
        return colour;
    }

    std::string text(uint32_t address, size_t length) const {
        std::string s;
        for (size_t i = 0; i < length; ++i) {
            s.push_back(static_cast<char>(peekByte(address + static_cast<uint32_t>(i))));
        }
        return s;
    }
    void pokeText(uint32_t address, const std::string& s) {
        for (size_t i = 0; i < s.size(); ++i) {
            pokeByte(address + static_cast<uint32_t>(i), static_cast<uint8_t>(s[i]));
        }
    }
};

}  // namespace helperstest
