// Test support: a crowd of behaving enemies for the synthetic level, put into a level that is
// running. Enemy types with real behaviours (bouncers, turrets, walkers, chargers) and their
// definitions are written into emulated memory, and their enemies are parked around the view, so
// the game's own revival brings them to life in the next frame of play.
#pragma once

#include <cstdint>
#include <string>

#include "tests/harness/synthetic_game.h"

namespace vxtest {

// An animation table of 128 animations at `area`, its scripts behind it (+0x100 holding, +0x110
// dying, +0x180 walking, 8 bytes a direction code) and 64 muzzle offsets of 0 at +0x120: animation
// 8 + d walks along direction code d one pixel a frame, 4 (which a kill starts) ends the enemy,
// every other one holds the frame and leaves the step to the behaviour.
void writeWalkingAnimations(uint32_t area);

// Writes the crowd's types, tables and definitions, and `count` parked enemies (up to the enemy
// pool's 20 are revived at once) in rows of ten across the view, above and below player 1. Call
// between two frames of play of a level loaded by the synthetic game. False, with a message, when the level's memory reaches
// the place the crowd's tables go.
bool parkCrowd(int count, std::string* error);

// After the revival: copies of the first `count` live crowd enemies, with their behaviours, in
// the effect pool (which the update loop steps like the enemy pool), each a little way from its
// original. Returns how many were placed.
int cloneCrowdIntoEffectPool(int count);

// Records 0 to 99 of the entity table that are active (what the update loop steps).
int activeEntities();
// Active records 0 to 99 whose behaviour routine runs.
int behavingEntities();

}  // namespace vxtest
