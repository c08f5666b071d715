// The loading screen's minimum time, and the playfield scroll between two screen flips that the
// picture stream to an online peer shifts its delta frames by.
#pragma once

#include <cstdint>

namespace services {

// The loading screen stays up at least this long, in application time.
inline constexpr double kMinimumLoadingSeconds = 2.0;

// The game's camera position words (cameraX, cameraY).
inline constexpr uint32_t kCameraX = 0xA6B4A;
inline constexpr uint32_t kCameraY = 0xA6B4C;

struct ScrollPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// Application time at which the loading screen appeared. Game thread.
extern double loadingTimerStart;
// The camera copied at the last screen flip, and the copy the last delta was taken against.
// Game thread; nothing resets them between levels or games.
extern ScrollPosition latchedScroll;
extern ScrollPosition previousScroll;

void svcStartLoadingTimer(uint32_t entry);  // 26
void svcAwaitLoadingTimer(uint32_t entry);  // 27: waits for the rest of the minimum time
void svcScrollDelta(uint32_t entry);        // 57: scrollDelta := latched - previous
void svcLatchScroll(uint32_t entry);        // 58: latchedScroll := the camera

// Reads the scroll made since the last delta and clears it, for the picture stream's delta
// frames. Any thread.
void takeScrollDelta(int32_t& dx, int32_t& dy);

// Back to the state at start (all zero).
void resetLoadingAndScroll();

}  // namespace services
