// Whole-file writes that never leave a half-written file: the bytes go to a temporary file beside
// the target, reach the disk, and only then replace the target by a rename.
#pragma once

#include <cstddef>
#include <filesystem>

namespace platform {

// Makes `data` the whole content of `path`. On failure the previous file, if any, is untouched,
// the temporary file is removed and false is returned. The folder must exist.
bool writeFileAtomically(const std::filesystem::path& path, const void* data, size_t size);

// Tests simulate a process that dies in the middle of a write: when set, the hook runs after the
// temporary file has been written and before the rename; answering true stops the write right
// there (the temporary stays behind as a crash would leave it, nothing is renamed) and the write
// reports failure. Null in the program.
using AtomicWriteInterruption = bool (*)(const std::filesystem::path& temporary);
void setAtomicWriteInterruption(AtomicWriteInterruption hook);

}  // namespace platform
