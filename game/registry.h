// The registry of every routine of the game image: entry, name and host function (null while the
// routine is not built), with the start addresses of the code pieces that belong to gameMain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "runtime/dispatch.h"

namespace game {

std::span<const Sim68k::RoutineEntry> routineRegistry();
std::span<const uint32_t> gameMainPieces();

// Installs the registry into the runtime and builds the dispatch table. Host routines take their
// slots next, and then the labels are collected. Returns false with a message when the registry
// is malformed.
bool installGameRoutines(std::string* error);

}  // namespace game
