// Code addresses the map routines read from tables of the game image.
#pragma once

#include <atomic>
#include <cstdint>

namespace game::map {

// True when an instruction of the running routine starts at `target`. Any other address acts
// like an empty slot: the caller runs nothing there. The first such address is logged, once per
// `logged` flag, naming the table.
bool isOwnInstruction(uint32_t target, std::atomic<bool>& logged, const char* table);

}  // namespace game::map
