// The table of 60 host services the game calls. Entry i is the long at 0xA80000 + 4i and holds its
// own address; the dispatch table sends a JSR to that address to the service's host routine,
// which works on the emulated registers and memory and returns like an RTS.
#pragma once

#include <cstdint>

#include "runtime/dispatch.h"

namespace services {

inline constexpr uint32_t kHostServiceTable = 0xA80000;
inline constexpr int kHostServiceCount = 60;

constexpr uint32_t serviceAddress(int slot) {
    return kHostServiceTable + 4u * static_cast<uint32_t>(slot);
}

// How a call site of the game reaches slot i: it loads the long at `base` (a table entry, so the
// register then holds that entry's own address) and makes JSR displacement(An).
struct ServiceCall {
    uint32_t base;
    int16_t displacement;
};
constexpr ServiceCall serviceCall(int slot) {
    if (slot == 0) return {serviceAddress(0), 0};
    if (slot <= 2) return {serviceAddress(1), static_cast<int16_t>(4 * (slot - 1))};
    return {serviceAddress(3), static_cast<int16_t>(4 * (slot - 3))};
}

// One row per slot: the catalogue name and the host routine.
struct ServiceEntry {
    const char* name;
    Sim68k::Routine routine;
};
const ServiceEntry& serviceEntry(int slot);

// The six empty slots the game calls where nothing is to happen.
void emptyService(uint32_t entry);

// Writes the 60 table longs, gives the 60 dispatch slots to their services, points the music
// loop tables and fills the runtime's, the blitter's and the snapshots' slots for the services.
// Called once by boot after the dispatch table is built and before labels are collected;
// snapshots restore the table with the rest of memory, so a load needs nothing new.
void installHostServices();

}  // namespace services
