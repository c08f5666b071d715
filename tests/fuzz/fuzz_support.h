// Support shared by the fuzz targets: a scratch folder for readers that take files from disk, and
// the split of one input into a few control bytes and the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace fuzz {

// An empty folder of this process below the temporary folder, made on first use and removed at
// exit.
const std::filesystem::path& scratchFolder();

// Replaces the file with exactly these bytes; a failure aborts the run (the harness is broken,
// not the reader).
void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Reads control values off the front of an input; past its end every value is 0.
class InputSplitter {
public:
    InputSplitter(const uint8_t* data, size_t size) : rest_(data, size) {}
    uint8_t byte();
    uint16_t word();  // little-endian
    uint32_t longWord();
    std::span<const uint8_t> rest() const { return rest_; }

private:
    std::span<const uint8_t> rest_;
};

}  // namespace fuzz
