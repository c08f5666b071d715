// Test support: an RNC packer for both methods, so that tests make their packed fixtures from
// readable data, and a host-native unpacker of the same format as the reference.
//
// Method 1 is packed by greedy matching into blocks of Huffman-coded literal runs and
// back-references; method 2 into the byte-oriented code. Both compute the leeway that makes
// unpacking in place safe. Lower-level writers build streams item by item for tests that need
// one particular construct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rnctest {

inline constexpr size_t kHeaderSize = 18;

struct Options {
    // The leeway byte: computed from the stream unless given.
    std::optional<uint8_t> leeway;
    // The two check words: CRC-16 of the unpacked data and of the stream unless given.
    std::optional<uint16_t> unpackedCheck;
    std::optional<uint16_t> packedCheck;
    // Method 1: subchunks per block, and whether a block may keep the previous block's table
    // (count 0) when that table codes every symbol it needs.
    size_t subchunksPerBlock = 4096;
    bool reuseTables = false;
    // False packs what it is given without checking that it unpacks: corrupt fixtures (a
    // back-reference before the start, say). Their leeway is 0 unless given.
    bool verify = true;
};

// ---- Method 1 -----------------------------------------------------------------------------------

struct Reference {
    uint32_t distance;  // 1 to 32768
    uint32_t length;    // 2 to 32769
};
// A literal run, then a back-reference; the last subchunk of a block has none.
struct Subchunk {
    std::vector<uint8_t> literal;
    std::optional<Reference> reference;
};
using Block = std::vector<Subchunk>;

std::vector<uint8_t> packMethod1(std::span<const uint8_t> data, const Options& options = {});
// The blocks as given; the unpacked length is what they produce.
std::vector<uint8_t> packMethod1Blocks(const std::vector<Block>& blocks, const Options& options = {});

// ---- Method 2 -----------------------------------------------------------------------------------

std::vector<uint8_t> packMethod2(std::span<const uint8_t> data, const Options& options = {});

class Method2Writer {
public:
    // An unchecked writer lets references reach before the start.
    explicit Method2Writer(bool checked = true);
    void literal(uint8_t byte);
    // 12 to 72 bytes, a multiple of 4.
    void literalRun(std::span<const uint8_t> bytes);
    // Length 2 reaches 256 bytes back, lengths 3 to 263 reach 4096.
    void reference(uint32_t distance, uint32_t length);
    // A zero length byte followed by a 1 bit: no output.
    void continueMark();
    // Appends the end mark and puts the header in front.
    std::vector<uint8_t> finish(const Options& options = {});

    size_t produced() const { return produced_.size(); }

private:
    void bit(int b);
    void byte(uint8_t b);
    void distanceCode(uint32_t distance);

    std::vector<uint8_t> stream_;
    std::vector<uint8_t> produced_;
    size_t bitByte_ = 0;
    int bitsUsed_ = 8;
    bool checked_ = true;
};

// ---- Reference unpacker -------------------------------------------------------------------------

// The unpacked data, or nothing when the data are no RNC file or the stream is malformed.
std::optional<std::vector<uint8_t>> unpack(std::span<const uint8_t> packed);

uint16_t crc16(std::span<const uint8_t> data);

}  // namespace rnctest
