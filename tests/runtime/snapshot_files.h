// Snapshot files as the tests build and read them: one zlib stream of the machine image.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/boot.h"
#include "runtime/snapshot.h"

namespace vxtest {

// The image inside a snapshot file; a file that does not inflate to a whole image fails the test.
inline std::vector<uint8_t> inflateImage(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> image(Sim68k::SnapshotImage::kSize);
    uLongf length = static_cast<uLongf>(image.size());
    EXPECT_EQ(uncompress(image.data(), &length, file.data(), static_cast<uLong>(file.size())), Z_OK);
    EXPECT_EQ(length, Sim68k::SnapshotImage::kSize);
    return image;
}

inline std::vector<uint8_t> deflateImage(const std::vector<uint8_t>& image) {
    std::vector<uint8_t> file(compressBound(static_cast<uLong>(image.size())));
    uLongf length = static_cast<uLongf>(file.size());
    EXPECT_EQ(compress(file.data(), &length, image.data(), static_cast<uLong>(image.size())), Z_OK);
    file.resize(length);
    return file;
}

// An image of cleared memory whose chain holds `chain`, outermost first.
inline std::vector<uint8_t> imageWithChain(std::initializer_list<uint32_t> chain) {
    std::vector<uint8_t> image(Sim68k::SnapshotImage::kSize);
    size_t i = 0;
    for (uint32_t a : chain) {
        for (int b = 0; b < 4; ++b) {
            image[Sim68k::SnapshotImage::kChainOffset + 4 * i + static_cast<size_t>(b)] = static_cast<uint8_t>(a >> (8 * b));
        }
        ++i;
    }
    return image;
}

// The sprite banks' memory, from the first bank to the top, as a snapshot saved by another run
// may hold it: another edition's banks, or the untouched or cleared room of banks that run had not
// found.
struct SavedBanks {
    const char* name;
    uint8_t first;  // the bytes count up from this
    bool counting;  // else all the same byte
};
inline constexpr SavedBanks kOtherRunsBanks[] = {
    {"saved with another edition's banks", 0x5A, true},
    {"saved without the banks, untouched", 0xFF, false},
    {"saved without the banks, cleared", 0x00, false},
};

inline void putSavedBanks(std::vector<uint8_t>& image, const SavedBanks& banks) {
    ASSERT_GE(image.size(), Sim68k::kMemorySize);
    for (uint32_t a = Sim68k::kHighMemoryFiles[0].address; a < Sim68k::kMemorySize; ++a) {
        image[a] = static_cast<uint8_t>(banks.counting ? banks.first + a : banks.first);
    }
}

}  // namespace vxtest
