// Shared fixture of the player-control and partner tests: A5 on the game variables, record
// addresses, register readers, and the direction tables of the game image that the shared helpers
// read (written here with the values the direction codes imply).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/players/players_vars.h"
#include "runtime/flags.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::players::test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline uint32_t record(int n) { return var(kEntityTable) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline uint32_t field(int n, int32_t offset) { return record(n) + static_cast<uint32_t>(offset); }
inline constexpr int kP1 = 20;
inline constexpr int kP2 = 21;
inline constexpr int kFirstShot = 51;
inline uint32_t cell(int row, int column) {
    return var(kScratchArea) + static_cast<uint32_t>(row * kNavColumns + column);
}

// Direction codes by octant 0-7, clockwise from up.
inline constexpr uint8_t kOctantCodes[8] = {1, 9, 8, 10, 2, 6, 4, 5};

class PlayersTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        for (uint32_t o = 0; o < 8; ++o) {
            pokeByte(0x98438 + o, kOctantCodes[o]);
            pokeByte(0x9844A + kOctantCodes[o], static_cast<uint8_t>(o));
        }
        // Opposites, and the two turn tables: one octant clockwise (A) and anticlockwise (B).
        for (uint32_t o = 0; o < 8; ++o) {
            const uint8_t code = kOctantCodes[o];
            pokeWord(0x98272 + 2 * code, kOctantCodes[(o + 4) % 8]);
            pokeWord(0x9821A + 2 * code, kOctantCodes[(o + 1) % 8]);
            pokeWord(0x98246 + 2 * code, kOctantCodes[(o + 7) % 8]);
        }
    }

    static uint16_t dw(int n) { return static_cast<uint16_t>(Sim68k::D(n).value); }

    void setHotspot(uint16_t sizeClass, int16_t dx, int16_t dy) {
        pokeWord(kHotspotOffsets + 4u * sizeClass, static_cast<uint16_t>(dx));
        pokeWord(kHotspotOffsets + 4u * sizeClass + 2, static_cast<uint16_t>(dy));
    }
    void place(int n, int16_t x, int16_t y) {
        pokeWord(field(n, kEntityX), static_cast<uint16_t>(x));
        pokeWord(field(n, kEntityY), static_cast<uint16_t>(y));
    }
    void activate(int n, uint8_t stateFlags = 0x80) { pokeByte(field(n, kEntityStateFlags), stateFlags); }
    // directionAndDistanceTo by its contract: the code of the signs of A4 - A6, and the larger
    // of the two distances.
    void fakeDirectionAndDistance() {
        fakeRoutine(entry::kDirectionAndDistanceTo, [] {
            const auto word = [](uint32_t address) {
                return static_cast<int16_t>(Sim68k::readWord(address));
            };
            const int dx = word(a(4) + kEntityX) - word(a(6) + kEntityX);
            const int dy = word(a(4) + kEntityY) - word(a(6) + kEntityY);
            const uint32_t code = (dx > 0 ? 8u : dx < 0 ? 4u : 0u) | (dy > 0 ? 2u : dy < 0 ? 1u : 0u);
            const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
            setD(0, code);
            setD(1, static_cast<uint32_t>(ax > ay ? ax : ay));
        });
    }
    // vectorToAngle by its contract, in degrees clockwise from up (octant 0 = up, as the
    // fixture's direction tables have it): from (D0, D1) to (D2, D3).
    void fakeVectorToAngle() {
        fakeRoutine(entry::kVectorToAngle, [] {
            const double dx = static_cast<int16_t>(dw(2)) - static_cast<int16_t>(dw(0));
            const double dy = static_cast<int16_t>(dw(3)) - static_cast<int16_t>(dw(1));
            double degrees = std::atan2(dx, -dy) * 180.0 / 3.14159265358979323846;
            if (degrees < 0) degrees += 360.0;
            setD(0, static_cast<uint32_t>(degrees) % 360u);
        });
    }
    // The random byte the next randomByte call returns.
    void nextRandom(uint8_t v) {
        const uint16_t index = static_cast<uint16_t>(peekWord(var(0xC70)) + 1) & 0x1FF;
        pokeByte(0x80F24 + index, v);
    }
};

}  // namespace game::players::test
