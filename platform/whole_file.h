// Reading a whole file in one opening, with the system's reason when it cannot be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct WholeFile {
    bool read = false;      // every byte is in `bytes`
    uint64_t size = 0;      // the file's size, once it could be opened
    std::string failure;    // why it could not be opened or read ("Permission denied"); empty
                            // when it was read, or left unread for its size
    std::vector<uint8_t> bytes;
};

// Opens the regular file at `path` and reads it whole, unless it is longer than `limit` bytes:
// then only its size is known. A file that shrinks or fails while it is read is not read.
WholeFile readWholeFile(const std::filesystem::path& path, uint64_t limit);

}  // namespace platform
