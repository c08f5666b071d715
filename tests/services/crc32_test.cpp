/*
 * Checks the CRC-32 table and checksum function against independent references: a table rebuilt
 * bit by bit, a known check value and zlib's own crc32. The table test builds the shared table
 * before reading it, while the checksum test calls crc32Of directly.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "services/crc32.h"

namespace {

using services::crc32Of;
using services::crc32Table;

TEST(Crc32, TheTableIsTheReflectedStandardOne) {
    services::buildCrc32Table();
    // Derived the other way round: shifting right through the reversed polynomial.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        ASSERT_EQ(crc32Table[i], c) << "entry " << i;
    }
    EXPECT_EQ(crc32Table[1], 0x77073096u);
    EXPECT_EQ(crc32Table[255], 0x2D02EF8Du);
}

TEST(Crc32, ChecksumsAreThoseOfIeee8023) {
    EXPECT_EQ(crc32Of("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32Of(nullptr, 0), 0u) << "a file that cannot be read counts as empty";

    std::vector<uint8_t> bytes(100000);
    // The fixed seed gives the same bytes on each run, so a mismatch with zlib can be reproduced.
    std::mt19937 random(7);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    EXPECT_EQ(crc32Of(bytes.data(), bytes.size()), ::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace
