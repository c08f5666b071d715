// Test support: an arena enemy that plays an animation script of every command the script
// interpreter serves (but the stall, which never lets its frame end), and the effects the
// script and the shots of the arena leave.
#pragma once

#include <cstdint>
#include <string>

namespace vxtest {

// Where the command round's script places its performer and how it moves it, frame by frame:
// (x, y) is where it goes first, (viewX, viewY) its place from the view's top left later on.
struct CommandRound {
    uint16_t x, y;
    int16_t viewX, viewY;
};

// Call after buildArena, between two frames of play. Arena enemy `n` plays animation 0 of its own
// table, the command round, for as long as it lives:
//   behaviour off; put at (x, y); frame 1, held one frame; a subroutine shows frame 3 and returns;
//   a counted loop moves it right 2 pixels a frame four times, a counted-down loop (keeping the
//   first loop's limit) moves it down 2 pixels a frame three times; frame + 3; a skipped word;
//   put at the view's top left + (viewX, viewY), then moved by (-6, -3) for a frame; two frames
//   of the reduced step (two thirds of that step) with frame 2, then keeping the frame; then
//   animation 1: hidden for a frame; its behaviour switched on, called, switched on again by the
//   call form; the sound of the floor under it; the column effect called as a routine (three
//   parts stacked above it); the frame ends; and from the start again.
// False, with a message, when the round's memory is not free.
bool useCommandRound(int n, const CommandRound& round, std::string* error);

// A gate of 3 by 3 gate cells with its top left at a map tile (after buildArena): exit
// `exitIndex` of the level's exit table, armed, opened once the level's activation count reaches
// `threshold`; its cells then dissolve back to the floor they cover now. Added to the level's
// list of gates.
void placeExitGate(uint16_t column, uint16_t row, uint8_t exitIndex, uint8_t threshold);

}  // namespace vxtest
