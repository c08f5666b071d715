// Test support: what the arena's enemies and shots (synthetic_enemies.h) need of the game image
// beyond their tables: the scripts that shots run by stored address, animations that carry an
// enemy through the states its behaviour waits on, and routes for the walkers.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vxtest {

// Call between two frames of play, after buildArena.
//
// The scripted shot's script (the ranged and homing shots): it switches the shot's behaviour on,
// then moves it by two thirds of its step each frame. The burst bomb's: it lies still for
// kBurstBombFuse frames, calls the routine that fires its eight shots, and ends.
inline constexpr int kBurstBombFuse = 4;
void writeShotScripts();

// Arena enemy `n`'s animations: the arena's, but animation 1 goes on to animation 3 after one
// frame and animation 2 to animation 0 after two (the walker-shooter's emerging and sinking).
void useRisingAnimations(int n);

// Arena enemy `n`'s animations: the arena's, but its standing animation calls the routine that
// starts the animation of the enemy's facing, which the image's table makes the walk along it.
void useFacingWalkAnimations(int n);

// Arena enemy `n`'s animations: the arena's, and the pause animation a wall follower starts at a
// junction (animation 24, by the image's table for every octant) holds kJunctionPause frames, then
// calls the routine that ends the pause.
inline constexpr int kJunctionPause = 6;
void useWallFollowerAnimations(int n);

// Arena enemy `n`'s animations: the arena's, but its standing animation holds kVolleyPause
// frames and then calls the routine that fires the enemy's weapon once in each of the eight
// directions at the set power; and again.
inline constexpr int kVolleyPause = 20;
void useEightWayVolleyAnimations(int n);

// The level's route table becomes routes 1 onwards of direction codes (0xFF: again from the
// start, 0xFE: leave the route for good); route 0 ends at once.
void setRoutes(std::initializer_list<std::initializer_list<uint8_t>> routes);

// A byte of arena enemy `n`'s parked record (its fields: game_vars.h kParked*), before its
// revival. False when it is not parked.
bool setParkedByte(int n, int32_t field, uint8_t value);

}  // namespace vxtest
