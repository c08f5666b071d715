// Input port values the main thread hands to the game thread. While a game thread exists the
// main thread never stores into emulated memory itself: it posts masked values here, and the
// hook stores them before the next instruction, on the game thread, each as one unit (a word is
// never seen half old, half new).
#pragma once

#include <cstdint>

namespace Sim68k {

// A masked store of one byte (width 1) or one big-endian word (width 2): the bits under `mask`
// take `bits`, the others keep what the game left there. Posting twice to the same place before
// the hook has run merges the two, the later bits winning. Without a game thread it is stored at
// once.
void postPortBits(uint32_t address, unsigned width, uint16_t mask, uint16_t bits);

// A new value for data register D`n` (0 to 7), such as the pause menu's answer the game loops on:
// the hook stores it before the next instruction, on the game thread; a later post before then
// replaces it. Without a game thread it is stored at once.
void postDataRegister(int n, int32_t value);

// The hook: stores everything posted so far, but for the data registers while an interrupt
// routine runs: they wait until it has returned. Game thread only.
void applyPostedPorts();

// A data register's new value waits to be stored.
bool dataRegisterPostPending();

// True from the creation of the game thread object to its end; turning it off stores what is
// still posted, on the calling thread (the game thread has been joined by then).
void setPortPostingDeferred(bool deferred);

}  // namespace Sim68k
