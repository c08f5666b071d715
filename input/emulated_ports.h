// Stores from the main thread into the emulated machine's memory. While the game thread runs they
// are posted to it and stored by its hook before its next instruction, so the two threads never
// share the bytes and a word always arrives whole; bits the host does not own keep what the game
// left in them.
#pragma once

#include <cstdint>

#include "runtime/port_mailbox.h"

inline void storeEmulatedBits(uint32_t address, uint8_t mask, uint8_t bits) {
    Sim68k::postPortBits(address, 1, mask, bits);
}

// A big-endian word, published as one unit: only the bits under `mask` change.
inline void storeEmulatedWordBits(uint32_t address, uint16_t mask, uint16_t bits) {
    Sim68k::postPortBits(address, 2, mask, bits);
}

inline void storeEmulatedWord(uint32_t address, uint16_t value) {
    storeEmulatedWordBits(address, 0xFFFF, value);
}
