// Host service 0: the game loads a data file into its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace services {

// Longest file name taken from the game's memory; the game's own names are a few characters.
inline constexpr size_t kMaxGameFileName = 255;

// The file name of the game's path at `pathAddress` (four characters of drive prefix, then the
// name up to its 0), upper-cased. Nothing when the name is unterminated within the cap, runs off
// the top of memory or is not a plain file name.
std::optional<std::string> gameFileName(uint32_t pathAddress);

// Slot 0. In: A0 the path, A1 the destination, D1.l the most bytes to copy. Out: D0.l = 0 and
// D1.l = the bytes copied; D0.l = D1.l = -1, memory untouched, when the file cannot be loaded.
void svcLoadFile(uint32_t entry);

}  // namespace services
