// Stores from the main thread into the emulated machine's memory while the game thread runs: each
// byte is updated atomically, so bits the host does not own are never lost to a racing store.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/machine.h"

inline void storeEmulatedBits(uint32_t address, uint8_t mask, uint8_t bits) {
    std::atomic_ref<uint8_t> cell(Sim68k::emulatedMemory[address & Sim68k::kAddressMask]);
    uint8_t old = cell.load(std::memory_order_relaxed);
    while (!cell.compare_exchange_weak(old, static_cast<uint8_t>((old & ~mask) | (bits & mask)),
                                       std::memory_order_relaxed)) {
    }
}

inline void storeEmulatedWord(uint32_t address, uint16_t value) {
    storeEmulatedBits(address, 0xFF, static_cast<uint8_t>(value >> 8));
    storeEmulatedBits(address + 1, 0xFF, static_cast<uint8_t>(value));
}
