// Test support: the tables of the game image that only the computer partner reads, which the
// synthetic game leaves empty: the script of the effect that brings the partner back beside
// player 1, the threat classes of enemy shots by their facing and bearing, the sight rays along
// which an enemy sees the partner's line of fire, and how long a goal holds by computer-control
// level.
#pragma once

#include <cstdint>

#include "tests/harness/synthetic_game.h"

namespace vxtest {

// Effect G's script calls the routine that puts the record it carries at the effect's place, then
// shows one frame and ends.
//
// A shot threatens the partner when it flies toward it: the class of (facing octant, bearing
// octant from the shot to the partner) is kThreatStraight for the same octant (the partner turns
// counter-clockwise off its line), kThreatFromRight one octant clockwise of it (clockwise) and
// kThreatFromLeft one octant counter-clockwise (either way at random); 0 otherwise.
//
// Sight rays: up, down, left, right, one cell a step.
//
// A goal holds for 4 x (kGoalHold + 1) calls of the goal search at every level.
//
// Game.bin is written again.
void writePartnerTables(SyntheticGame& g);

inline constexpr uint8_t kThreatStraight = 1;
inline constexpr uint8_t kThreatFromRight = 3;
inline constexpr uint8_t kThreatFromLeft = 2;
inline constexpr uint8_t kGoalHold = 5;

}  // namespace vxtest
