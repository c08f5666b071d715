// Test support: the animation scripts of the game image that run the script blocks (the inline
// code the script interpreter jumps into). Each block's command word is written where its code
// expects it, and the script words it goes on with lead, frame by frame, to the next block; the
// arena's enemies and the players are then given animation tables that enter these scripts.
#pragma once

#include <cstdint>
#include <string>

namespace vxtest {

// Call between two frames of play, after buildArena. False, with a message, when the image's
// memory where the scripts go is not free.
//
// The performer's animations: animation 0 turns through the eight facings one frame each, hops
// right, sounds a cue, lifts off its layer and lands, branches on its route number, moves along
// its facing, fires weapon kind 25, places the three static shots, then waits out its reload
// (its behaviour counts it down) and spawns one enemy of definition shotSpeed and a group of
// weaponPower more; and again. Animation 4, which a kill starts, dies through the three dying
// blocks and the activation count, then ends the enemy.
bool writeScriptBlocks(std::string* error);

// Arena enemy `n` plays the performer's animations.
void usePerformerAnimations(int n);

// The players' characters go down through the player-down block: their animation 4 enters it,
// and its three continuations hold the frame.
void usePlayerDownScript();

// Arena enemy `n` (a boss) dies through the boss defeat blocks: the first defeat turns it into
// the spinner with its second energy, the second breaks it apart and ends it.
void useBossDefeatScript(int n);

}  // namespace vxtest
