/*
 * Packs and unpacks data under an "RNC" header with methods 1 and 2, wholly in memory. For
 * packing, a hash-chain matcher finds repeats, which become blocks of Huffman-coded subchunks for
 * method 1 or calls on a bit writer for method 2. Both ways end in withHeader, which adds sizes
 * and checksums and, when verifying, decodes its own result to prove it and to work out the
 * leeway. Each writer places its bit words or bytes exactly where the matching decoder fetches
 * them, so a change to one side needs the same change on the other. Decoders answer malformed
 * input with nullopt, while the packers throw on arguments the format cannot hold.
 */
#include "tests/game/rnc_packer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <queue>
#include <stdexcept>

namespace rnctest {
namespace {

// Symbol 15 carries 14 extra bits under an implied leading one, so it ends at 2^15 - 1.
constexpr uint32_t kMaxValue = 32767;  // the largest value 16 symbols can code

// Header numbers are written high byte first, unlike the bit words of method 1, which go low byte
// first.
void putLong(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putWord(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
// Reads four bytes without a bounds check, so the caller must have tested the size, as decode does
// with the header.
uint32_t getLong(std::span<const uint8_t> p, size_t at) {
    return (uint32_t{p[at]} << 24) | (uint32_t{p[at + 1]} << 16) | (uint32_t{p[at + 2]} << 8) | p[at + 3];
}

// ---- Reference decoding, with the in-place overtake it shows -------------------------------------

struct Decoded {
    std::vector<uint8_t> out;
    // The most by which an output byte ran ahead of the first stream byte still needed:
    // max(p + 1 - s) over every output byte p written while stream offset s was needed.
    int64_t overtake = INT64_MIN;
};

// Reads bits lowest first through a window. bits_ holds 16 + count_ valid bits, and the word at
// stream offset s_ always starts at bit count_, wholly unread. That lets literal bytes be taken at
// s_ and the word be replaced afterwards. At the start count_ is 0 and word 0 fills the low 16
// bits.
class Method1Reader {
public:
    explicit Method1Reader(std::span<const uint8_t> stream) : stream_(stream) { bits_ = wordAt(0); }

    uint32_t peek() const { return bits_ & 0xFFFF; }
    // Takes at most 16 bits. From the start, consume(2) finds count_ at 0, loads the word at
    // offset 2 into bits 16 to 31, and shifts by 2. That leaves count_ at 14, with the new word
    // starting at bit 14.
    void consume(int n) {
        if (n > count_) {
            bits_ = (bits_ >> count_) & 0xFFFF;
            n -= count_;
            s_ += 2;
            bits_ |= uint32_t{wordAt(s_)} << 16;
            count_ = 16;
        }
        bits_ >>= n;
        count_ -= n;
    }
    uint32_t read(int n) {
        const uint32_t v = peek() & ((1u << n) - 1);
        consume(n);
        return v;
    }
    // Literal bytes come from the stream position itself; the word behind them becomes the next.
    uint8_t literalByte() {
        // Past the end the stream reads as zeros, but s_ still advances, so decodeMethod1 can
        // notice the overrun.
        const uint8_t b = s_ < stream_.size() ? stream_[s_] : uint8_t{0};
        ++s_;
        return b;
    }
    // Call this after a literal run. The word loaded in advance was really the first literals, so
    // the count_ bits below it are kept and the word now at s_ is put in its place. Without it the
    // literals would be decoded as codes.
    void retake() {
        bits_ = (bits_ & ((1u << count_) - 1)) | (uint32_t{wordAt(s_)} << count_);
    }
    // The offset of the first stream byte still needed, from which the overtake is measured.
    size_t position() const { return s_; }

private:
    uint16_t wordAt(size_t p) const {
        const uint8_t lo = p < stream_.size() ? stream_[p] : 0;
        const uint8_t hi = p + 1 < stream_.size() ? stream_[p + 1] : 0;
        return static_cast<uint16_t>(lo | (hi << 8));
    }

    std::span<const uint8_t> stream_;
    size_t s_ = 0;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// An entry matches when the next bits under its mask equal its code. A table without entries
// decodes nothing.
struct Table {
    struct Entry {
        uint16_t mask, code;
        uint8_t length, symbol;
    };
    std::vector<Entry> entries;
};

// Canonical codes, shortest first and by symbol within a length; the value is the code's bits
// with its first bit most significant.
struct Code {
    uint32_t value = 0;
    int length = 0;
};
// Takes up to 16 lengths; a length of 0 leaves its symbol without a code. Reader and writer both
// use this function, so the lengths alone are enough to rebuild the codes.
std::array<Code, 16> canonicalCodes(const std::vector<uint8_t>& lengths) {
    std::array<Code, 16> codes{};
    uint32_t k = 0;
    uint32_t step = 0x80000000u;
    for (int length = 1; length <= 15; ++length) {
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (lengths[i] != length) continue;
            // k is the next free code, aligned to the top of 32 bits, and a code of length n
            // advances it by 2^(32 - n). Lengths {1, 2, 2} give k = 0, 0x80000000 and 0xC0000000,
            // hence the codes 0, 10 and 11.
            codes[i] = {k >> (32 - length), length};
            k += step;
        }
        step >>= 1;
    }
    return codes;
}

// The reader sees the first stream bit in bit 0, so codes are mirrored before comparison: 110 (6)
// becomes 011 (3).
uint16_t reversed(uint32_t value, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((value >> i) & 1u) << (length - 1 - i);
    return static_cast<uint16_t>(r);
}

bool readTable(Method1Reader& in, Table& table) {
    const uint32_t count = in.read(5);
    // A count of 0 keeps the table of the block before, which is why the tables live outside the
    // block loop.
    if (count == 0) return true;
    if (count > 16) return false;
    std::vector<uint8_t> lengths(count);
    for (auto& l : lengths) l = static_cast<uint8_t>(in.read(4));
    const auto codes = canonicalCodes(lengths);
    table.entries.clear();
    for (int length = 1; length <= 15; ++length) {
        for (size_t i = 0; i < count; ++i) {
            if (lengths[i] != length) continue;
            table.entries.push_back({static_cast<uint16_t>((1u << length) - 1),
                                     reversed(codes[i].value, length), static_cast<uint8_t>(length),
                                     static_cast<uint8_t>(i)});
        }
    }
    return true;
}

// Symbols 0 and 1 are the values themselves; a larger symbol s is followed by s - 1 bits below a
// leading one. Symbol 4 with extra bits 101 gives 8 | 5 = 13. If no entry matches, the result is
// nullopt.
std::optional<uint32_t> decodeValue(Method1Reader& in, const Table& table) {
    for (const Table::Entry& e : table.entries) {
        if ((in.peek() & e.mask) != e.code) continue;
        in.consume(e.length);
        if (e.symbol < 2) return e.symbol;
        const int extra = e.symbol - 1;
        return in.read(extra) | (1u << extra);
    }
    return std::nullopt;
}

std::optional<Decoded> decodeMethod1(std::span<const uint8_t> stream, uint32_t length) {
    Decoded d;
    d.out.reserve(length);
    Method1Reader in(stream);
    // Every output byte goes through here so that the overtake is complete. The size before the
    // push is the byte's own index p, hence the + 1.
    auto write = [&](uint8_t b) {
        d.overtake = std::max<int64_t>(d.overtake, static_cast<int64_t>(d.out.size()) + 1 -
                                                       static_cast<int64_t>(in.position()));
        d.out.push_back(b);
    };
    std::array<Table, 3> tables;
    // Two bits precede the first block; encodeBlocks writes them as zeros.
    in.read(2);
    do {
        for (Table& t : tables) {
            if (!readTable(in, t)) return std::nullopt;
        }
        uint32_t subchunks = in.read(16);
        // The 16-bit field cannot hold 0x10000, so 0 stands for it and a block is never empty.
        if (subchunks == 0) subchunks = 0x10000;
        for (uint32_t i = 0; i < subchunks; ++i) {
            // The reference written after one subchunk's literals is read here at the start of the
            // next, so the first subchunk has none.
            if (i > 0) {
                const auto distance = decodeValue(in, tables[1]);
                const auto count = decodeValue(in, tables[2]);
                if (!distance || !count) return std::nullopt;
                const size_t from = d.out.size();
                // The stream holds the distance less 1 and the length less 2. This refuses copies
                // from before the start and copies past the announced length.
                if (*distance + 1 > from || d.out.size() + *count + 2 > length) return std::nullopt;
                // The copy must go forward byte by byte, because source and target may overlap: at
                // distance 1 each byte written is the source of the next.
                for (uint32_t k = 0; k < *count + 2; ++k) write(d.out[from - *distance - 1 + k]);
            }
            const auto run = decodeValue(in, tables[0]);
            if (!run || d.out.size() + *run > length) return std::nullopt;
            // With no literals the word loaded in advance is still the right one, so no retake is
            // needed.
            if (*run == 0) continue;
            for (uint32_t k = 0; k < *run; ++k) {
                // The byte is fetched before write runs, so position() has already moved past it
                // and its own stream byte no longer counts as needed.
                const uint8_t b = in.literalByte();
                write(b);
            }
            in.retake();
        }
        // Missing input decodes as zeros, and blocks with empty runs add no output, so the length
        // alone would not end the loop. The 4 bytes of slack allow for words loaded in advance.
        if (in.position() > stream.size() + 4) return std::nullopt;
    } while (d.out.size() < length);
    return d;
}

std::optional<Decoded> decodeMethod2(std::span<const uint8_t> stream, uint32_t length) {
    Decoded d;
    d.out.reserve(length);
    size_t s = 0;
    uint8_t bitByte = 0;
    // 8 means the bit byte is used up, so the first call of bit() fetches one.
    int used = 8;
    auto byte = [&]() -> uint8_t {
        const uint8_t b = s < stream.size() ? stream[s] : uint8_t{0};
        ++s;
        return b;
    };
    // Bits come highest first. A new bit byte is taken from the stream only when a bit is needed,
    // so bit bytes and data bytes lie in the order of use.
    auto bit = [&]() -> int {
        if (used == 8) {
            bitByte = byte();
            used = 0;
        }
        return (bitByte >> (7 - used++)) & 1;
    };
    auto write = [&](uint8_t b) {
        d.overtake = std::max<int64_t>(d.overtake, static_cast<int64_t>(d.out.size()) + 1 -
                                                       static_cast<int64_t>(s));
        d.out.push_back(b);
    };
    // A prefix code of 1 to 6 bits gives the high part, 0 to 15, and a whole byte the low part, so
    // distances run from 1 to 4096. Bits 1 0 1 1 1 give a = 0, aj = 1 and high = 5; with the byte
    // 0x20 the distance is 0x520 + 1 = 1313.
    auto distance = [&]() -> uint32_t {
        uint32_t high = 0;
        if (bit()) {
            const int a = bit();
            if (!bit()) {
                high = a ? 1 : 2 + static_cast<uint32_t>(bit());
            } else {
                const uint32_t aj = static_cast<uint32_t>(2 * a + bit());
                high = bit() ? 4 + aj : 8 + 2 * aj + static_cast<uint32_t>(bit());
            }
        }
        return (high << 8) + byte() + 1;
    };
    bit();
    bit();
    for (;;) {
        if (!bit()) {
            if (d.out.size() >= length) return std::nullopt;
            write(byte());
            continue;
        }
        uint32_t count = 0;
        uint32_t back = 0;
        if (!bit()) {
            count = 4 + static_cast<uint32_t>(bit());
            if (bit()) {
                // Lengths 4 and 5 branch once more: 4 becomes 6 or 7, and 5 becomes 8 or 9. The 9
                // is no match length here but announces a literal run.
                count = 2 * (count - 1) + static_cast<uint32_t>(bit());
                if (count == 9) {
                    uint32_t n = 0;
                    for (int i = 0; i < 4; ++i) n = 2 * n + static_cast<uint32_t>(bit());
                    // Four bits count the run in units of 4 bytes: 0 gives 12 bytes and 15 gives
                    // 72.
                    const uint32_t bytes = (n + 3) * 4;
                    if (d.out.size() + bytes > length) return std::nullopt;
                    for (uint32_t k = 0; k < bytes; ++k) write(byte());
                    continue;
                }
            }
            back = distance();
        } else if (!bit()) {
            // Length 2 has a single distance byte and no prefix, so it reaches back at most 256
            // bytes.
            count = 2;
            back = byte() + 1u;
        } else if (!bit()) {
            count = 3;
            back = distance();
        } else {
            const uint8_t x = byte();
            if (x == 0) {
                // A zero length byte is a mark, and the next bit tells whether the stream goes on.
                // The mark adds no output, so the length tests cannot see an overrun here and the
                // stream position is tested instead.
                if (bit()) {
                    if (s > stream.size()) return std::nullopt;
                    continue;
                }
                break;
            }
            // Length bytes 1 to 255 give 9 to 263; the shorter lengths have the codes above.
            count = x + 8u;
            back = distance();
        }
        if (back > d.out.size() || d.out.size() + count > length) return std::nullopt;
        const size_t from = d.out.size() - back;
        for (uint32_t k = 0; k < count; ++k) write(d.out[from + k]);
    }
    return d;
}

// The size test comes first, which keeps the header reads in bounds and the subtraction below from
// wrapping. The length is capped at 16 MiB before a decoder reserves that much. Checksums and
// leeway are not looked at, and bytes behind the stream are ignored.
std::optional<Decoded> decode(std::span<const uint8_t> packed) {
    if (packed.size() < kHeaderSize || packed[0] != 'R' || packed[1] != 'N' || packed[2] != 'C') {
        return std::nullopt;
    }
    const uint32_t length = getLong(packed, 4);
    const uint32_t packedLength = getLong(packed, 8);
    if (length > 0x1000000 || packedLength > packed.size() - kHeaderSize) return std::nullopt;
    const auto stream = packed.subspan(kHeaderSize, packedLength);
    switch (packed[3]) {
        case 1: return decodeMethod1(stream, length);
        case 2: return decodeMethod2(stream, length);
        default: return std::nullopt;
    }
}

// Header in front of the stream; the leeway from a trial decoding of the result.
std::vector<uint8_t> withHeader(int method, std::span<const uint8_t> data,
                                const std::vector<uint8_t>& stream, uint8_t chunks,
                                const Options& options) {
    // By offset: the signature and method at 0, unpacked size at 4, packed size at 8, check of the
    // unpacked data at 12, check of the stream at 14, leeway at 16, chunk count at 17, and the
    // stream from 18.
    std::vector<uint8_t> out{'R', 'N', 'C', static_cast<uint8_t>(method)};
    putLong(out, static_cast<uint32_t>(data.size()));
    putLong(out, static_cast<uint32_t>(stream.size()));
    // A check given in the options replaces the computed one, even if it does not match the data.
    putWord(out, options.unpackedCheck.value_or(crc16(data)));
    putWord(out, options.packedCheck.value_or(crc16(stream)));
    out.push_back(0);
    out.push_back(chunks);
    out.insert(out.end(), stream.begin(), stream.end());
    // Without a trial the overtake is unknown, so the leeway is the given one or 0.
    if (!options.verify) {
        out[16] = options.leeway.value_or(0);
        return out;
    }
    const auto trial = decode(out);
    if (!trial || trial->out.size() != data.size() ||
        !std::equal(trial->out.begin(), trial->out.end(), data.begin())) {
        throw std::logic_error("the packer produced a stream that does not unpack to its input");
    }
    if (options.leeway) {
        out[16] = *options.leeway;
    } else {
        // For unpacking in place the stream sits at the end of a buffer of data size plus leeway,
        // and no output byte may reach a stream byte still needed. With 1000 bytes of data, a
        // 600-byte stream and an overtake of 405, the leeway is 405 + 600 - 1000 = 5. Empty output
        // has no overtake and needs none.
        const int64_t need = trial->out.empty() ? 0
                                                : trial->overtake + static_cast<int64_t>(stream.size()) -
                                                      static_cast<int64_t>(data.size());
        out[16] = static_cast<uint8_t>(std::clamp<int64_t>(need, 0, 255));
    }
    return out;
}

// ---- Method 1 writing ---------------------------------------------------------------------------

// Words of bits, low byte first, with literal bytes between them: the word the reader takes next
// is always the last two bytes written, so literal bytes go in front of it.
class Method1Writer {
public:
    // The two zero bytes are the reserved next word. used_ starts at 16, so the first bit moves
    // into that word and reserves another.
    Method1Writer() : stream_(2, 0) {}

    void bit(int b) {
        // A full word makes the reserved one current and reserves a new one behind it. The reader
        // loads its next word at this same bit, which keeps the two in step.
        if (used_ == 16) {
            current_ = stream_.size() - 2;
            used_ = 0;
            stream_.push_back(0);
            stream_.push_back(0);
        }
        if (b) {
            // Bits 0 to 7 go into the word's first byte and 8 to 15 into its second: bit 9 sets
            // 0x02 in the byte at current_ + 1.
            const size_t at = current_ + (used_ >= 8 ? 1 : 0);
            stream_[at] = static_cast<uint8_t>(stream_[at] | (1u << (used_ & 7)));
        }
        ++used_;
    }
    void number(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bit(static_cast<int>((v >> i) & 1u));
    }
    // Codes go out from their most significant bit, numbers from their least; the reader makes up
    // for this with reversed().
    void code(const Code& c) {
        for (int i = c.length - 1; i >= 0; --i) bit(static_cast<int>((c.value >> i) & 1u));
    }
    void literals(std::span<const uint8_t> bytes) {
        // The insertion shifts only the reserved word. current_ lies in front of it and stays
        // valid, so bits can still be added to the current word after the literals.
        stream_.insert(stream_.end() - 2, bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> finish() {
        // The reserved word never holds bits, so it is dropped, and the reader takes zeros there.
        // The writer is spent after this.
        stream_.erase(stream_.end() - 2, stream_.end());
        return std::move(stream_);
    }

private:
    std::vector<uint8_t> stream_;
    size_t current_ = 0;
    int used_ = 16;
};

// The inverse of decodeValue's symbol: 13 has a bit width of 4, so it is symbol 4 with 3 extra
// bits.
int symbolOf(uint32_t value) { return value < 2 ? static_cast<int>(value) : std::bit_width(value); }

// Huffman code lengths of at most 15 bits (16 symbols never need more); a lone symbol gets a
// partner so that every bit pattern has a code.
std::vector<uint8_t> codeLengths(const std::array<uint32_t, 16>& frequency) {
    std::vector<int> used;
    for (int s = 0; s < 16; ++s) {
        if (frequency[static_cast<size_t>(s)] != 0) used.push_back(s);
    }
    std::array<uint8_t, 16> lengths{};
    if (used.empty()) return {};
    if (used.size() == 1) {
        lengths[static_cast<size_t>(used[0])] = 1;
        lengths[used[0] == 0 ? 1 : 0] = 1;
    } else {
        struct Node {
            uint64_t weight;
            int left, right;
        };
        std::vector<Node> nodes;
        using Item = std::pair<uint64_t, int>;
        // Smallest weight first; equal weights go by node index, so the same counts always give
        // the same lengths.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        for (int s : used) {
            // A left of -1 marks a leaf, whose right then holds the symbol instead of a node
            // index.
            nodes.push_back({frequency[static_cast<size_t>(s)], -1, s});
            queue.emplace(nodes.back().weight, static_cast<int>(nodes.size()) - 1);
        }
        while (queue.size() > 1) {
            const auto [wa, a] = queue.top();
            queue.pop();
            const auto [wb, b] = queue.top();
            queue.pop();
            nodes.push_back({wa + wb, a, b});
            queue.emplace(wa + wb, static_cast<int>(nodes.size()) - 1);
        }
        // Walks the tree from the root with a stack; a leaf's depth is its code length.
        std::vector<std::pair<int, int>> stack{{queue.top().second, 0}};
        while (!stack.empty()) {
            const auto [n, depth] = stack.back();
            stack.pop_back();
            const Node& node = nodes[static_cast<size_t>(n)];
            if (node.left < 0) {
                lengths[static_cast<size_t>(node.right)] = static_cast<uint8_t>(depth);
            } else {
                stack.push_back({node.left, depth + 1});
                stack.push_back({node.right, depth + 1});
            }
        }
    }
    // Trailing symbols without a code are left out, since the table is sent as a count and that
    // many lengths. Symbols 0 and 3 alone give {1, 0, 0, 1}.
    size_t count = 16;
    while (count > 0 && lengths[count - 1] == 0) --count;
    return {lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Each block takes two passes: one checks it and counts symbols, the next writes it with the codes
// built from those counts. decoderTables mirrors the reader's tables from block to block.
std::vector<uint8_t> encodeBlocks(const std::vector<Block>& blocks, const Options& options) {
    Method1Writer out;
    out.number(0, 2);
    std::array<std::vector<uint8_t>, 3> decoderTables;  // what the reader holds
    for (const Block& block : blocks) {
        if (block.empty() || block.size() > 0x10000) throw std::invalid_argument("block size");
        std::array<std::array<uint32_t, 16>, 3> frequency{};
        for (size_t i = 0; i < block.size(); ++i) {
            const Subchunk& sc = block[i];
            if (sc.literal.size() > kMaxValue) throw std::invalid_argument("literal run too long");
            ++frequency[0][static_cast<size_t>(symbolOf(static_cast<uint32_t>(sc.literal.size())))];
            if ((i + 1 < block.size()) != sc.reference.has_value()) {
                throw std::invalid_argument("every subchunk but a block's last has a reference");
            }
            if (sc.reference) {
                const Reference& r = *sc.reference;
                // The low limits are tested before the subtractions, which would wrap for a
                // distance of 0 or a length below 2.
                if (r.distance < 1 || r.distance - 1 > kMaxValue || r.length < 2 || r.length - 2 > kMaxValue) {
                    throw std::invalid_argument("reference out of range");
                }
                ++frequency[1][static_cast<size_t>(symbolOf(r.distance - 1))];
                ++frequency[2][static_cast<size_t>(symbolOf(r.length - 2))];
            }
        }
        std::array<std::array<Code, 16>, 3> codes;
        for (size_t t = 0; t < 3; ++t) {
            // The old table can serve again only if it has a code for each symbol this block uses.
            bool covered = !decoderTables[t].empty();
            bool needed = false;
            for (size_t s = 0; s < 16; ++s) {
                if (frequency[t][s] == 0) continue;
                needed = true;
                if (s >= decoderTables[t].size() || decoderTables[t][s] == 0) covered = false;
            }
            // A count of 0 tells the reader to keep its table. That also suits a table the block
            // does not use, such as the two reference tables of a block with one subchunk.
            if (!needed || (options.reuseTables && covered)) {
                out.number(0, 5);
            } else {
                decoderTables[t] = codeLengths(frequency[t]);
                out.number(static_cast<uint32_t>(decoderTables[t].size()), 5);
                for (uint8_t l : decoderTables[t]) out.number(l, 4);
            }
            codes[t] = canonicalCodes(decoderTables[t]);
        }
        auto value = [&](size_t t, uint32_t v) {
            const int s = symbolOf(v);
            out.code(codes[t][static_cast<size_t>(s)]);
            // For 13, symbol 4 is followed by 13 - 8 = 5 in 3 bits.
            if (s >= 2) out.number(v - (1u << (s - 1)), s - 1);
        };
        // A full block of 0x10000 subchunks is written as 0, which the reader turns back.
        out.number(static_cast<uint32_t>(block.size()) & 0xFFFF, 16);
        for (const Subchunk& sc : block) {
            value(0, static_cast<uint32_t>(sc.literal.size()));
            if (!sc.literal.empty()) out.literals(sc.literal);
            if (sc.reference) {
                value(1, sc.reference->distance - 1);
                value(2, sc.reference->length - 2);
            }
        }
    }
    return out.finish();
}

// Expands the blocks as the decoder would, to get the bytes that the header's size and check
// describe.
std::vector<uint8_t> produce(const std::vector<Block>& blocks, bool verify) {
    std::vector<uint8_t> data;
    for (const Block& block : blocks) {
        for (const Subchunk& sc : block) {
            data.insert(data.end(), sc.literal.begin(), sc.literal.end());
            if (sc.reference) {
                if (sc.reference->distance > data.size()) {
                    if (verify) throw std::invalid_argument("reference before the start");
                    // Without verification, a reference to before the start is let through and
                    // counts as zeros of its length.
                    data.resize(data.size() + sc.reference->length, 0);
                    continue;
                }
                const size_t from = data.size() - sc.reference->distance;
                for (uint32_t k = 0; k < sc.reference->length; ++k) {
                    const uint8_t b = data[from + k];
                    data.push_back(b);
                }
            }
        }
    }
    return data;
}

// Greedy longest matches through hash chains of 3-byte prefixes.
class Matcher {
public:
    // Keeps a view of the data, not a copy, so the data must outlive the matcher. head_ holds the
    // newest position for each hash, chain_ the one before it with the same hash, and -1 ends a
    // chain.
    Matcher(std::span<const uint8_t> data, uint32_t window, uint32_t maxLength)
        : data_(data), window_(window), maxLength_(maxLength), head_(1 << 15, -1), chain_(data.size(), -1) {}

    // The longest match at `at` (length 0 when none of at least 2).
    Reference longest(size_t at, int maxChain = 48) const {
        Reference best{0, 0};
        // The hash takes three bytes, so the last two positions of the data never start a match.
        if (at + 2 >= data_.size()) return best;
        int64_t candidate = head_[hash(at)];
        for (int n = 0; n < maxChain && candidate >= 0; ++n, candidate = chain_[static_cast<size_t>(candidate)]) {
            const size_t from = static_cast<size_t>(candidate);
            // Chains run from newer to older positions, so once one is too far back, the rest are
            // too.
            if (at - from > window_) break;
            uint32_t length = 0;
            // Bytes are compared from the first, since different prefixes can share a hash;
            // callers test the length they get. The match may run on past `at`, which the
            // decoders' forward copy reproduces.
            while (length < maxLength_ && at + length < data_.size() && data_[from + length] == data_[at + length]) {
                ++length;
            }
            // Only a longer match replaces the best, so among equal lengths the nearest stays.
            if (length > best.length) best = {static_cast<uint32_t>(at - from), length};
        }
        return best;
    }
    // Insert each position once, in rising order, and only after searching at it. Otherwise a
    // search would find the position itself at distance 0, or a chain would loop.
    void insert(size_t at) {
        if (at + 2 >= data_.size()) return;
        const size_t h = hash(at);
        chain_[at] = head_[h];
        head_[h] = static_cast<int64_t>(at);
    }

private:
    size_t hash(size_t at) const {
        // The mask keeps 15 bits, matching the 1 << 15 entries of head_.
        return ((uint32_t{data_[at]} << 10) ^ (uint32_t{data_[at + 1]} << 5) ^ data_[at + 2]) & 0x7FFF;
    }

    std::span<const uint8_t> data_;
    uint32_t window_;
    uint32_t maxLength_;
    std::vector<int64_t> head_;
    std::vector<int64_t> chain_;
};

}  // namespace

// A bitwise CRC, lowest bit first, starting from 0: the single byte 0x01 gives 0xC0C1.
uint16_t crc16(std::span<const uint8_t> data) {
    uint16_t crc = 0;
    for (uint8_t b : data) {
        crc = static_cast<uint16_t>(crc ^ b);
        for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

std::optional<std::vector<uint8_t>> unpack(std::span<const uint8_t> packed) {
    auto d = decode(packed);
    if (!d) return std::nullopt;
    return std::move(d->out);
}

std::vector<uint8_t> packMethod1Blocks(const std::vector<Block>& blocks, const Options& options) {
    const std::vector<uint8_t> data = produce(blocks, options.verify);
    // The header has one byte for the chunk count, so it stops at 255.
    return withHeader(1, data, encodeBlocks(blocks, options),
                      static_cast<uint8_t>(std::min<size_t>(blocks.size(), 255)), options);
}

std::vector<uint8_t> packMethod1(std::span<const uint8_t> data, const Options& options) {
    std::vector<Block> blocks;
    Block current;
    std::vector<uint8_t> pending;
    const size_t limit = std::max<size_t>(options.subchunksPerBlock, 2);
    auto closeBlock = [&] {
        // A block ends in a literal run: a reference at its end opens the next block instead.
        std::optional<Reference> carried = current.back().reference;
        // If the last subchunk is {literals, reference}, the block ends with {literals} and the
        // next one begins with {no literals, reference}. The output order stays the same.
        current.back().reference.reset();
        blocks.push_back(std::move(current));
        current.clear();
        if (carried) current.push_back({{}, carried});
    };
    // The distance is stored less 1, so the window can be one larger than kMaxValue.
    Matcher matcher(data, kMaxValue + 1, 4096);
    size_t at = 0;
    while (at < data.size()) {
        const Reference match = matcher.longest(at);
        // Repeats of two bytes stay literals in this method.
        if (match.length >= 3) {
            current.push_back({std::move(pending), match});
            pending.clear();
            // Positions inside the match are entered as well, so later matches can start there.
            for (uint32_t k = 0; k < match.length; ++k) matcher.insert(at + k);
            at += match.length;
            if (current.size() >= limit) closeBlock();
            continue;
        }
        pending.push_back(data[at]);
        matcher.insert(at);
        ++at;
        // The run has reached the longest codable length. A subchunk without a reference may only
        // end a block, so the block is closed here too.
        if (pending.size() == kMaxValue) {
            current.push_back({std::move(pending), std::nullopt});
            pending.clear();
            blocks.push_back(std::move(current));
            current.clear();
        }
    }
    // The last subchunk carries the remaining literals, or none. It is needed even when empty,
    // because a block must not end in a reference; empty input gives one block with one empty
    // subchunk.
    current.push_back({std::move(pending), std::nullopt});
    blocks.push_back(std::move(current));
    return withHeader(1, data, encodeBlocks(blocks, options),
                      static_cast<uint8_t>(std::min<size_t>(blocks.size(), 255)), options);
}

// ---- Method 2 -----------------------------------------------------------------------------------

Method2Writer::Method2Writer(bool checked) : checked_(checked) {
    // decodeMethod2 skips two bits before its first command.
    bit(0);
    bit(0);
}

// The bit byte is reserved when its first bit is written, which is when the decoder fetches it.
// Data bytes then follow it while later bits still fill it in through its index.
void Method2Writer::bit(int b) {
    if (bitsUsed_ == 8) {
        bitByte_ = stream_.size();
        stream_.push_back(0);
        bitsUsed_ = 0;
    }
    if (b) stream_[bitByte_] = static_cast<uint8_t>(stream_[bitByte_] | (0x80 >> bitsUsed_));
    ++bitsUsed_;
}

void Method2Writer::byte(uint8_t b) { stream_.push_back(b); }

void Method2Writer::literal(uint8_t b) {
    bit(0);
    byte(b);
    // produced_ follows the decoder's output, for checking distances and for the header.
    produced_.push_back(b);
}

void Method2Writer::literalRun(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || bytes.size() > 72 || bytes.size() % 4 != 0) {
        throw std::invalid_argument("a literal run holds 12 to 72 bytes, a multiple of 4");
    }
    const uint32_t n = static_cast<uint32_t>(bytes.size() / 4 - 3);
    // The decoder reads these as a match of length 5 widened to 2 * 4 + 1 = 9, its sign for a
    // literal run. The count follows in four bits, highest first: 72 bytes give 72 / 4 - 3 = 15.
    for (int b : {1, 0, 1, 1, 1}) bit(b);
    for (int i = 3; i >= 0; --i) bit(static_cast<int>((n >> i) & 1u));
    for (uint8_t b : bytes) byte(b);
    produced_.insert(produced_.end(), bytes.begin(), bytes.end());
}

// Expects 1 to 4096, which reference() has checked. Distance 2561 has the high part 10, written as
// 1 0 1 1 0 0, followed by the low byte 0.
void Method2Writer::distanceCode(uint32_t distance) {
    const uint32_t high = (distance - 1) >> 8;
    if (high == 0) {
        bit(0);
    } else if (high == 1) {
        for (int b : {1, 1, 0}) bit(b);
    } else if (high < 4) {
        for (int b : {1, 0, 0}) bit(b);
        bit(static_cast<int>(high - 2));
    } else if (high < 8) {
        bit(1);
        bit(static_cast<int>((high - 4) >> 1));
        bit(1);
        bit(static_cast<int>((high - 4) & 1));
        bit(1);
    } else {
        bit(1);
        bit(static_cast<int>((high - 8) >> 2));
        bit(1);
        bit(static_cast<int>(((high - 8) >> 1) & 1));
        bit(0);
        bit(static_cast<int>((high - 8) & 1));
    }
    byte(static_cast<uint8_t>(distance - 1));
}

// A length of 2 reaches 256 back because it has only a distance byte; other lengths reach 4096.
// The longest, 263, is the length byte 255 plus 8. An unchecked writer also accepts distances to
// before the start.
void Method2Writer::reference(uint32_t distance, uint32_t length) {
    if (distance < 1 || (checked_ && distance > produced_.size()) || length < 2 || length > 263 ||
        distance > (length == 2 ? 256u : 4096u)) {
        throw std::invalid_argument("reference out of range");
    }
    bit(1);
    switch (length) {
        case 2:
            bit(1);
            bit(0);
            byte(static_cast<uint8_t>(distance - 1));
            break;
        case 3:
            for (int b : {1, 1, 0}) bit(b);
            distanceCode(distance);
            break;
        case 4: case 5: case 6: case 7: case 8: {
            // The bits after the leading 1 for lengths 4 to 8, with -1 as padding. Length 8 is 0 1
            // 1 0; 0 1 1 1 would be read as a literal run.
            static constexpr int kPatterns[5][4] = {{0, 0, 0, -1}, {0, 1, 0, -1}, {0, 0, 1, 0},
                                                    {0, 0, 1, 1}, {0, 1, 1, 0}};
            for (int b : kPatterns[length - 4]) {
                if (b >= 0) bit(b);
            }
            distanceCode(distance);
            break;
        }
        default:
            for (int b : {1, 1, 1}) bit(b);
            byte(static_cast<uint8_t>(length - 8));
            distanceCode(distance);
            break;
    }
    // Reached only by an unchecked writer; zeros keep the size in the header in step with the
    // commands.
    if (distance > produced_.size()) {
        produced_.resize(produced_.size() + length, 0);
        return;
    }
    const size_t from = produced_.size() - distance;
    for (uint32_t k = 0; k < length; ++k) {
        const uint8_t b = produced_[from + k];
        produced_.push_back(b);
    }
}

// The code for a long match with a length byte of 0, then a 1 to go on. It adds nothing to the
// output.
void Method2Writer::continueMark() {
    for (int b : {1, 1, 1, 1}) bit(b);
    byte(0);
    bit(1);
}

std::vector<uint8_t> Method2Writer::finish(const Options& options) {
    // The same mark as continueMark, but its final 0 ends the stream.
    for (int b : {1, 1, 1, 1}) bit(b);
    byte(0);
    bit(0);
    Options o = options;
    // An unchecked stream may hold references that the trial decoding would refuse, so
    // verification is turned off for it.
    if (!checked_) o.verify = false;
    return withHeader(2, produced_, stream_, 1, o);
}

std::vector<uint8_t> packMethod2(std::span<const uint8_t> data, const Options& options) {
    Method2Writer out;
    Matcher matcher(data, 4096, 263);
    std::vector<uint8_t> pending;
    auto flush = [&] {
        size_t i = 0;
        while (pending.size() - i >= 12) {
            // Takes the largest multiple of 4 up to 72. With 95 bytes pending, runs of 72 and 20
            // go out, and the last 3 follow as single literals.
            const size_t run = std::min<size_t>(72, (pending.size() - i) & ~size_t{3});
            out.literalRun(std::span(pending).subspan(i, run));
            i += run;
        }
        for (; i < pending.size(); ++i) out.literal(pending[i]);
        pending.clear();
    };
    size_t at = 0;
    while (at < data.size()) {
        const Reference match = matcher.longest(at);
        // A match of two bytes is used only where its single distance byte can reach.
        if (match.length >= 3 || (match.length == 2 && match.distance <= 256)) {
            // Pending literals come before the match in the output, so they must be written first.
            flush();
            out.reference(match.distance, match.length);
            for (uint32_t k = 0; k < match.length; ++k) matcher.insert(at + k);
            at += match.length;
            continue;
        }
        pending.push_back(data[at]);
        matcher.insert(at);
        ++at;
    }
    flush();
    return out.finish(options);
}

}  // namespace rnctest
