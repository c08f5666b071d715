// The wiping allocator as the holders of secrets use it: every block a growing text or vector
// leaves behind, and its last one, holds nothing but zeros in the moment it is given back. Looked
// at then, not afterwards: a block given back is soon taken again, and a scan of the process's
// memory later finds its bytes overwritten whether or not they were wiped.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wiped.h"

namespace {

struct BlockGivenBack {
    size_t bytes = 0;
    size_t nonZero = 0;  // bytes that were not wiped
};

std::vector<BlockGivenBack> blocksGivenBack;

// The heap, with a look at each block as it is given back.
template <class T>
struct LookingAtFrees {
    T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, size_t n) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(p);
        const size_t size = n * sizeof(T);
        blocksGivenBack.push_back({size, static_cast<size_t>(std::count_if(bytes, bytes + size,
                                                                             [](uint8_t b) { return b != 0; }))});
        std::allocator<T>().deallocate(p, n);
    }
};

// A secret of more than one byte: a wipe that counts elements for bytes leaves most of it.
using Secret16 = std::array<uint8_t, 16>;

std::string described(const std::vector<BlockGivenBack>& blocks) {
    std::string said;
    for (const BlockGivenBack& b : blocks) {
        said += std::to_string(b.bytes) + " bytes, " + std::to_string(b.nonZero) + " not wiped\n";
    }
    return said;
}

TEST(WipingAllocator, EveryBlockIsWipedAsItIsGivenBack) {
    Secret16 secret;
    for (size_t i = 0; i < secret.size(); ++i) secret[i] = static_cast<uint8_t>(0xA0 + i);
    const std::string digits = "00112233445566778899aabbccddeeff";

    // A vector of secrets that grows one at a time, past several moves to a larger block.
    blocksGivenBack.clear();
    size_t lastCapacity = 0;
    {
        std::vector<Secret16, platform::WipingAllocator<Secret16, LookingAtFrees>> secrets;
        for (int i = 0; i < 9; ++i) secrets.push_back(secret);
        lastCapacity = secrets.capacity();
    }
    ASSERT_GE(blocksGivenBack.size(), 3u) << "the vector moved at least twice and gave its last block back";
    EXPECT_EQ(blocksGivenBack.back().bytes, lastCapacity * sizeof(Secret16)) << "the whole last block";
    for (const BlockGivenBack& b : blocksGivenBack) EXPECT_EQ(b.nonZero, 0u) << described(blocksGivenBack);

    // A text that grows a digit at a time, out of the string's own room and through several
    // blocks of the heap.
    blocksGivenBack.clear();
    size_t textCapacity = 0;
    {
        std::basic_string<char, std::char_traits<char>, platform::WipingAllocator<char, LookingAtFrees>> text;
        for (int round = 0; round < 4; ++round) {
            for (const char c : digits) text.push_back(c);
        }
        textCapacity = text.capacity();
    }
    ASSERT_GE(blocksGivenBack.size(), 2u) << "the text moved at least once and gave its last block back";
    EXPECT_EQ(blocksGivenBack.back().bytes, textCapacity + 1) << "the whole last block, its terminator too";
    for (const BlockGivenBack& b : blocksGivenBack) EXPECT_EQ(b.nonZero, 0u) << described(blocksGivenBack);
}

}  // namespace
