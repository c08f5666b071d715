// Shared fixture of the camera and status panel tests: A5 at the game variables, the two player
// records, the camera mode table of the game image, the foot offsets of two size classes, a panel
// bitmap filled with a known pattern and the table of bar patterns.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/camera/camera_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace cameratest {

using namespace game::camera;
namespace entry = game::camera::entry;

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline constexpr uint32_t kPlayer1 = A5 + kPlayer1Entity;
inline constexpr uint32_t kPlayer2 = A5 + kPlayer2Entity;
inline constexpr uint32_t kFootOffsetTable = 0x9C1EE;
inline constexpr uint32_t kPanel = 0x140000;
inline constexpr uint32_t kPanelBytes = 6000;
inline constexpr uint32_t kBarPatterns = 0x150000;
inline constexpr uint8_t kPanelFill = 0xA5;

class CameraTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        const uint32_t handlers[6] = {entry::kSnapToFirstLivePlayer, entry::kScrollToFirstLivePlayer,
                                      entry::kSnapToHumanCentroid, entry::kScrollToHumanCentroid,
                                      entry::kSnapToFirstLivePlayer, entry::kSnapToHumanCentroid};
        for (uint32_t k = 0; k < 6; ++k) pokeLong(kCameraModeTable + 4 * k, handlers[k]);
        // Size class 0 has its foot at the position itself, size class 1 lower and to the right.
        pokeLong(kFootOffsetTable, 0);
        pokeWord(kFootOffsetTable + 4, 4);
        pokeWord(kFootOffsetTable + 6, 12);
        pokeWord(var(kPendingExit), 0xFFFF);
        pokeWord(var(kMapWidth), 100);
        pokeWord(var(kMapHeight), 100);
        for (uint32_t record : {kPlayer1, kPlayer2}) {
            for (uint32_t i = 0; i < 0x77; ++i) pokeByte(record + i, 0);
        }
        for (uint32_t i = 0; i < kPanelBytes; ++i) pokeByte(kPanel + i, kPanelFill);
        pokeLong(var(kPanelScreen), kPanel);
        pokeLong(var(kTextBitmap), kPanel);
        for (uint32_t n = 0; n <= 64; ++n) {
            const uint64_t bits = n == 0 ? 0 : ~uint64_t{0} << (64 - n);
            pokeLong(kBarPatterns + 8 * n, static_cast<uint32_t>(bits >> 32));
            pokeLong(kBarPatterns + 8 * n + 4, static_cast<uint32_t>(bits));
        }
        pokeLong(var(kBarPatternTable), kBarPatterns);
    }

    // A player record: active or not, its position (size class 0 unless given), its control mode.
    void placePlayer(uint32_t record, bool live, uint16_t x, uint16_t y, uint16_t controlMode = 1,
                     uint16_t sizeClass = 0) {
        pokeByte(record + kEntityStateFlags, live ? 0x80 : 0);
        pokeWord(record + kEntityX, x);
        pokeWord(record + kEntityY, y);
        pokeWord(record + kEntityControlMode, controlMode);
        pokeWord(record + kEntitySizeClass, sizeClass);
    }
    void setCamera(uint16_t x, uint16_t y) {
        pokeWord(var(kCameraX), x);
        pokeWord(var(kCameraY), y);
    }
    int16_t word(int32_t variable) const { return static_cast<int16_t>(peekWord(var(variable))); }

    // Bit p of the colour of panel pixel (x, row).
    bool panelBit(uint32_t plane, uint32_t x, uint32_t row) const {
        return (peekByte(kPanel + plane * kPanelPlaneBytes + row * kPanelRowBytes + x / 8) &
                (0x80u >> (x % 8))) != 0;
    }
};

}  // namespace cameratest
