// Snapshot files as the tests build and read them: one zlib stream of the machine image.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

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

}  // namespace vxtest
