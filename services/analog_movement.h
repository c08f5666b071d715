// 360-degree movement for players who steer with an analog stick. The game's eight-way step
// routines call these services; they either keep the game's own eight-way step or compute one
// along a 16-direction, and objects launched by such a player remember the direction they flew
// off in so that their own launches and sprites can follow it.
//
// Directions: the game's bits are 1 up, 2 down, 4 left, 8 right (diagonals their sums); the host's
// 16-direction index counts counter-clockwise from 0 (right) in steps of 22.5 degrees. An analog
// byte holds a 16-direction in its low nibble and a magnitude 0 to 15 in its high nibble.
//
// Everything here runs on the game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace services {

// Where a player's `frame` word lies in its `EntityRecord`, and its `facing` word.
inline constexpr uint32_t kEntityFrame = 0x5E;
inline constexpr uint32_t kEntityFacing = 0x3A;

// The direction an object was launched in; `inherit` makes the objects it launches in turn fly
// the same way.
struct launchDirectionEntry {
    uint8_t direction16 = 0;
    bool inherit = false;
};

// Index 0 is player 1, 1 is player 2.
extern std::array<bool, 2> analogActive;            // movement comes from a stick this frame
extern std::array<uint8_t, 2> analogInput;          // this frame's analog byte
extern std::array<uint8_t, 2> lastAnalogDirection;  // last 16-direction for movement and sprites
// Keyed by the 68k address of the launched object's record; slots are reused by the game, so an
// entry is overwritten when its slot is launched again and never removed.
extern std::map<int32_t, launchDirectionEntry> launchDirections;

// Back to the state at start: nothing active, no directions remembered, no special power.
void resetAnalogMovement();

// The 16-direction of the game's direction bits; 0 (right) for anything that is not one of the
// eight directions.
uint8_t directionIndex16(uint32_t bits);

// The 16-direction a player's sprite frame faces, or -1 for a frame the game has no sprite for
// (above 47). Frames 0-7, 8-39 (four each) and 40-47 run through the eight octants clockwise
// from up.
int playerFrameDirection16(uint16_t frame);

// True when two 16-directions lie exactly half a step apart (around the circle too).
bool halfStepApart(int a, int b);

// The game's eight-way step: speed D0.w, direction bits D1.w; writes the step to D0.w and D1.w.
void eightWayVelocity();

// The step of speed D0.w along the 16-direction in the low nibble of `analogByte`, scaled by the
// byte's magnitude when `scaled`; written to D0.w (x) and D1.w (y, growing downwards).
void velocityFromAngle(uint8_t analogByte, bool scaled);

// The (x, y) shot offsets for the odd 16-directions 1, 3, ..., 15 that go with one of the game's
// shot-offset tables, by that table's address; null for any other address.
struct ShotOffset {
    int16_t x, y;
};
using ShotOffsetTable = std::array<ShotOffset, 8>;
const ShotOffsetTable* shotOffsetTable(uint32_t address);

void svcDirectionVelocity(uint32_t entry);      // 3: D0.w speed, D1.w bits, A6 the mover
void svcLaunchVelocity(uint32_t entry);         // 4: also A4 the launched object
void svcReverseLaunchVelocity(uint32_t entry);  // 5: the step of A6's launch, reversed
void svcSpecialPowerEnd(uint32_t entry);        // 9
void svcReadAnalogControls(uint32_t entry);     // 12: A6 the player, D0.w its direction bits
void svcShotSpawnOffset(uint32_t entry);        // 13: A2 table, D0.w index, A4 out, A6 shooter

}  // namespace services
