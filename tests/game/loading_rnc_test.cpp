// The packed-data unpacker: both methods, the header check, in-place unpacking, the bit reader,
// and streams that ask for more than their output holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/game/loading_fixture.h"
#include "tests/game/rnc_packer.h"

namespace loadingtest {
namespace {

using Sim68k::A;
using Sim68k::D;

// The two areas lie 0x100000 bytes apart, so a packed file and its output stay clear of each other
// unless a test passes addresses of its own.
constexpr uint32_t kPacked = 0x200000;
constexpr uint32_t kOut = 0x300000;

// Test data of a few kinds: noise, text with repeats, long runs, and a mix.
std::vector<uint8_t> sample(int kind, size_t size, uint32_t seed) {
    // The same seed gives the same sequence of draws, so a case that fails can be run again with
    // the same data.
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    out.reserve(size);
    const std::string words[] = {"level ", "dragon ", "gate ", "treasure ", "the ", "of ", "\n"};
    while (out.size() < size) {
        switch (kind) {
            case 0: out.push_back(static_cast<uint8_t>(rng())); break;
            case 1: {
                const std::string& w = words[rng() % 7];
                out.insert(out.end(), w.begin(), w.end());
                break;
            }
            // A run is 1 to 300 bytes long and takes one of four values, so neighbouring runs
            // often join into longer ones.
            case 2: out.insert(out.end(), 1 + rng() % 300, static_cast<uint8_t>(rng() % 4)); break;
            default:
                // The mix: about one round in three adds a noise byte, the others copy earlier
                // output. Until more than 8 bytes exist there is little to copy, so a small value
                // from 0 to 15 is added instead.
                if (rng() % 3 == 0) {
                    out.push_back(static_cast<uint8_t>(rng()));
                } else if (out.size() > 8) {
                    // The distance is at least 1 and at most the bytes written so far, so the copy
                    // below cannot start before the buffer.
                    const size_t back = 1 + rng() % std::min<size_t>(out.size(), 5000);
                    const size_t n = 2 + rng() % 40;
                    // Copied byte by byte because n may be larger than back: the source index
                    // moves on as out grows, so with back = 1 the last byte is repeated n times.
                    for (size_t k = 0; k < n; ++k) {
                        const uint8_t b = out[out.size() - back];
                        out.push_back(b);
                    }
                } else {
                    out.push_back(static_cast<uint8_t>(rng() % 16));
                }
        }
    }
    // Words, runs and copies are added whole and may overshoot, so the surplus is cut off here.
    out.resize(size);
    return out;
}

// A block whose literal-run lengths come in Fibonacci-like numbers per symbol (run 0 the most
// often, runs of 16384 once), so that the literal table's two rarest symbols get 15-bit codes.
rnctest::Block fifteenBitBlock(std::string& expected) {
    const uint32_t fibonacci[16] = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987};
    rnctest::Block block;
    uint32_t next = 0;
    // From the longest run down, so that output exists before the first empty run needs a byte to
    // refer to. Symbol 15 gives one run of 1 << 14 = 16384 bytes, symbol 1 gives 610 runs of one
    // byte, and symbol 0 gives 987 empty runs.
    for (int symbol = 15; symbol >= 0; --symbol) {
        const size_t run = symbol == 0 ? 0 : size_t{1} << (symbol - 1);
        for (uint32_t n = 0; n < fibonacci[15 - symbol]; ++n) {
            rnctest::Subchunk sub;
            // The counter goes on across subchunks, so the letters cycle through the whole block
            // instead of starting again at 'a' in each run.
            for (size_t i = 0; i < run; ++i) sub.literal.push_back(static_cast<uint8_t>('a' + next++ % 26));
            expected.append(sub.literal.begin(), sub.literal.end());
            // Distance 1 and length 2 write the last byte twice more, which the expected text
            // follows in the next line. The same reference throughout leaves the literal lengths
            // as the one thing that varies.
            sub.reference = rnctest::Reference{1, 2};
            expected.append(2, expected.back());
            block.push_back(std::move(sub));
        }
    }
    block.back().reference.reset();  // an empty run ends the block
    // The reference just removed would have written two bytes, and the loop had already added them
    // to the expected text.
    expected.resize(expected.size() - 2);
    return block;
}

// Places a packed file in the emulated memory and runs the unpacker with the source in A0 and the
// destination in A1. D0 comes back as the unpacked length, as 0 when the header is refused, or as
// -1 for a stream outside the limits.
class Unpacker : public LoadingTest {
protected:
    // Unpacks `packed` placed at `source` into `destination`; returns D0.
    uint32_t unpackAt(const std::vector<uint8_t>& packed, uint32_t source, uint32_t destination) {
        pokeBytes(source, packed);
        setReg(A(0), source);
        setReg(A(1), destination);
        call(entry::kRncUnpack);
        return D(0).getLong();
    }
    uint32_t unpack(const std::vector<uint8_t>& packed) { return unpackAt(packed, kPacked, kOut); }
};

// Method 1 has to be asked for by its number; any other value packs with method 2.
std::vector<uint8_t> pack(int method, std::span<const uint8_t> data, const rnctest::Options& options = {}) {
    return method == 1 ? rnctest::packMethod1(data, options) : rnctest::packMethod2(data, options);
}

// Each case spoils one byte of a good file: bytes 0 to 2 are the signature and byte 3 is the
// method, of which 1 and 2 are accepted. The refusal must show in D0 = 0 and in nothing else.
TEST_F(Unpacker, DataWithoutTheSignatureLeaveBothBuffersAlone) {
    const std::vector<uint8_t> good = pack(2, bytesOf("some data some data some data"));
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"method 2, not RNC", 2, 'X'}, {"method byte 0", 3, 0}, {"method byte 3", 3, 3},
        {"lower-case signature", 0, 'r'},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps the earlier case's wrong byte out of this one, so a single
        // byte is on trial.
        std::vector<uint8_t> packed = good;
        packed[c.at] = c.value;
        fill(kOut, 64, 0xEE);
        pokeBytes(kPacked, packed);
        fillRegisters();
        setReg(A(0), kPacked);
        setReg(A(1), kOut);
        // Taken after A0 and A1 are set, so the comparison asks for both pointers back unchanged
        // along with the other registers; D0 alone may differ.
        Registers expected = registers();
        expected.d[0] = 0;
        const uint32_t stack = static_cast<uint32_t>(Sim68k::activeStackPointer().value);
        call(entry::kRncUnpack);
        EXPECT_EQ(registers(), expected) << c.what;
        EXPECT_EQ(static_cast<uint32_t>(Sim68k::activeStackPointer().value), stack) << c.what;
        EXPECT_EQ(peekBytes(kPacked, packed.size()), packed) << c.what;
        EXPECT_EQ(peekBytes(kOut, 64), std::vector<uint8_t>(64, 0xEE)) << c.what;
    }
}

// A reference longer than its distance reads bytes that it has itself just written. For "AB" with
// distance 2 and length 5 the copy yields A, B, A, B, A, so a routine that fetched the source in
// one piece would fail. The last case is the plain one: 4 back from the end of "ABCDE" is B, and
// two bytes give "BC".
TEST_F(Unpacker, BackReferencesRepeatTheBytesJustWritten) {
    struct Case {
        std::string literal;
        uint32_t distance, length;
        std::string expected;
    };
    const Case cases[] = {
        {"AB", 2, 5, "ABABABA"},
        {"XA", 1, 6, "XAAAAAAA"},
        {"ABC", 3, 3, "ABCABC"},
        {"ABCDE", 4, 2, "ABCDEBC"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> literal = bytesOf(c.literal);
        rnctest::Method2Writer m2;
        for (uint8_t b : literal) m2.literal(b);
        m2.reference(c.distance, c.length);
        // Both files carry the same literals and reference. The method 1 block needs a last
        // subchunk without a reference, hence the empty one; the method 2 writer is simply
        // finished.
        const std::vector<uint8_t> files[] = {
            rnctest::packMethod1Blocks({{{literal, rnctest::Reference{c.distance, c.length}}, {{}, std::nullopt}}}),
            m2.finish(),
        };
        for (int method = 1; method <= 2; ++method) {
            fill(kOut, 32, 0xEE);
            EXPECT_EQ(unpack(files[method - 1]), c.expected.size());
            EXPECT_EQ(peekString(kOut, c.expected.size()), c.expected) << "method " << method;
            // The byte behind the output still has its fill value, so the copy stopped at the
            // requested length.
            EXPECT_EQ(peekByte(kOut + static_cast<uint32_t>(c.expected.size())), 0xEE);
        }
    }
}

TEST_F(Unpacker, MethodOneSubchunksAndZeroLiteralRuns) {
    using rnctest::Reference;
    // One literal run alone; a run of 0 between two back-references; a block of 65536 subchunks
    // (count word 0) of one byte and a reference each.
    rnctest::Block many;
    for (int i = 0; i < 0xFFFF; ++i) many.push_back({{static_cast<uint8_t>('a' + i % 26)}, Reference{1, 2}});
    // This is subchunk 65536, the one without a reference. The count 0x10000 does not fit a word,
    // and its low 16 bits are 0.
    many.push_back({{'!'}, std::nullopt});
    std::string manyExpected;
    // One literal and a reference of length 2 make three equal letters per subchunk, 65535 * 3 + 1
    // = 196606 bytes with the final '!'.
    for (int i = 0; i < 0xFFFF; ++i) manyExpected.append(3, static_cast<char>('a' + i % 26));
    manyExpected += '!';
    std::string skewedExpected;
    const rnctest::Block skewed = fifteenBitBlock(skewedExpected);
    struct Case {
        std::vector<rnctest::Block> blocks;
        std::string expected;
    };
    // In the second case "A" grows to four letters through its reference, the empty run adds two
    // more by distance 2, and "B" closes the block: six A and one B.
    const Case cases[] = {
        {{{{bytesOf("XYZ"), std::nullopt}}}, "XYZ"},
        {{{{bytesOf("A"), Reference{1, 3}}, {{}, Reference{2, 2}}, {bytesOf("B"), std::nullopt}}}, "AAAAAAB"},
        {{many}, manyExpected},
        {{skewed}, skewedExpected},
    };
    for (const Case& c : cases) {
        const auto packed = rnctest::packMethod1Blocks(c.blocks);
        // The packer's own unpacker must agree first; otherwise a badly packed file would look
        // like an error of the routine under test.
        ASSERT_EQ(rnctest::unpack(packed), bytesOf(c.expected)) << "the packer itself";
        EXPECT_EQ(unpack(packed), c.expected.size());
        EXPECT_EQ(peekBytes(kOut, c.expected.size()), bytesOf(c.expected));
    }
}

TEST_F(Unpacker, AZeroTableCountKeepsThePreviousBlocksTable) {
    using rnctest::Reference;
    // The second block needs only symbols the first block's tables code.
    const std::vector<rnctest::Block> blocks = {
        {{bytesOf("ABCD"), Reference{4, 8}}, {bytesOf("EF"), std::nullopt}},
        {{bytesOf("GH"), Reference{3, 6}}, {bytesOf("IJKL"), std::nullopt}},
    };
    // Block one gives "ABCD", eight repeated bytes and "EF". Block two adds "GH", then goes 3 back
    // to the F that block one wrote and repeats "FGH" twice before "IJKL". So references reach
    // across block borders, and 12 + 2 + 2 + 6 + 4 = 26 bytes come out.
    const std::string expected = "ABCDABCDABCDEFGHFGHFGHIJKL";
    rnctest::Options reuse;
    reuse.reuseTables = true;
    const auto shared = rnctest::packMethod1Blocks(blocks, reuse);
    const auto separate = rnctest::packMethod1Blocks(blocks);
    // Three tables of count 0 instead of counts and lengths.
    ASSERT_LT(shared.size(), separate.size());
    // Both forms must give the same text, which shows that leaving the tables out changes the size
    // of the file and not its meaning.
    for (const auto& packed : {shared, separate}) {
        EXPECT_EQ(unpack(packed), expected.size());
        EXPECT_EQ(peekString(kOut, expected.size()), expected);
    }
}

TEST_F(Unpacker, MethodTwoLiteralRunsAndContinueMarks) {
    // The two lengths are the ends of the range of n: 12 bytes for n = 0 and 12 + 4 * 15 = 72 for
    // n = 15. The values 1 to 72 and 0xC0 to 0xCB do not overlap, so bytes from the wrong run
    // would show.
    std::vector<uint8_t> run72(72), run12(12);
    for (size_t i = 0; i < run72.size(); ++i) run72[i] = static_cast<uint8_t>(i + 1);
    for (size_t i = 0; i < run12.size(); ++i) run12[i] = static_cast<uint8_t>(0xC0 + i);
    rnctest::Method2Writer w;
    w.literalRun(run72);  // n = 15
    w.continueMark();
    w.literalRun(run12);  // n = 0
    w.continueMark();
    w.literal('Z');
    fill(kOut, 100, 0xEE);
    // 72 + 12 + 1 = 85 bytes. A continue mark writes nothing itself, and the output goes on after
    // it.
    EXPECT_EQ(unpack(w.finish()), 85u);
    std::vector<uint8_t> expected = run72;
    expected.insert(expected.end(), run12.begin(), run12.end());
    expected.push_back('Z');
    EXPECT_EQ(peekBytes(kOut, 85), expected);
    EXPECT_EQ(peekByte(kOut + 85), 0xEE);
}

TEST_F(Unpacker, CheckWordsAndChunkCountChangeNothing) {
    const auto data = sample(3, 3000, 7);
    for (int method = 1; method <= 2; ++method) {
        auto packed = pack(method, data);
        // XOR with a nonzero value changes the byte whatever it held. Bytes 12 to 15 are the check
        // words and byte 17 is the chunk count; byte 16 between them, the leeway, is left as it
        // was.
        packed[12] ^= 0xFF;
        packed[13] ^= 0x5A;
        packed[14] ^= 0x33;
        packed[15] ^= 0xC3;
        packed[17] = 0x77;
        EXPECT_EQ(unpack(packed), data.size());
        EXPECT_EQ(peekBytes(kOut, data.size()), data) << "method " << method;
    }
}

TEST_F(Unpacker, RoundTripsThroughThePacker) {
    struct Case {
        int kind;
        size_t size;
    };
    // The sizes run from a single byte to just past 64 KiB: 65536 and 70001 do not fit a 16-bit
    // count, so the length has to be handled as a long.
    const Case cases[] = {{0, 1}, {0, 5000}, {1, 20000}, {2, 30000}, {3, 65536}, {3, 70001}};
    uint32_t seed = 1;
    for (const Case& c : cases) {
        const auto data = sample(c.kind, c.size, seed++);
        for (int method = 1; method <= 2; ++method) {
            rnctest::Options small;
            small.subchunksPerBlock = 300;  // several blocks
            // The same data is packed once with the default block size and once in blocks of 300
            // subchunks, so crossing from block to block is covered too.
            for (const auto& packed : {pack(method, data), pack(method, data, small)}) {
                ASSERT_EQ(rnctest::unpack(packed), data) << "the packer itself";
                fillRegisters();
                setReg(A(0), kPacked);
                setReg(A(1), kOut);
                pokeBytes(kPacked, packed);
                // Read after A0 and A1 are set: on success the routine also hands back its
                // registers unchanged, apart from the length in D0.
                Registers expected = registers();
                expected.d[0] = static_cast<uint32_t>(data.size());
                const uint32_t stack = static_cast<uint32_t>(Sim68k::activeStackPointer().value);
                call(entry::kRncUnpack, 50'000'000);
                EXPECT_EQ(registers(), expected) << "kind " << c.kind << ", method " << method;
                EXPECT_EQ(static_cast<uint32_t>(Sim68k::activeStackPointer().value), stack);
                EXPECT_TRUE(peekBytes(kOut, data.size()) == data) << "kind " << c.kind << ", method " << method;
            }
        }
    }
}

TEST_F(Unpacker, InPlaceUnpackingMovesTheStreamAndPutsBackTheBytesBehindTheOutput) {
    // Noise first and runs after give a leeway of 0; runs first make the output overtake the
    // stream, which the leeway then allows for.
    std::vector<uint8_t> noiseThenRuns = sample(0, 300, 3);
    const auto runs = sample(2, 4000, 4);
    noiseThenRuns.insert(noiseThenRuns.end(), runs.begin(), runs.end());
    std::vector<uint8_t> runsThenNoise = sample(2, 4000, 5);
    const auto noise = sample(0, 300, 6);
    runsThenNoise.insert(runsThenNoise.end(), noise.begin(), noise.end());
    for (const auto& data : {noiseThenRuns, runsThenNoise, sample(3, 20000, 8)}) {
        for (int method = 1; method <= 2; ++method) {
            const auto packed = pack(method, data);
            // Header byte 16 says how far beyond the output's end the moved stream has to reach,
            // so that writing does not catch up with reading.
            const uint32_t leeway = packed[16];
            ASSERT_GT(data.size() + leeway, packed.size()) << "the output must run into the stream";
            // The first address behind the output. The moved stream may cover bytes from here on,
            // at most 255 of them as the leeway is one byte, and the 600 watched bytes take in all
            // of that.
            const uint32_t end = kPacked + static_cast<uint32_t>(data.size());
            fill(end, 600, 0xA5);
            // Every seventh byte gets a value of its own, so bytes put back at a shifted address
            // would not match as they would in a plain fill.
            for (uint32_t i = 0; i < 600; i += 7) pokeByte(end + i, static_cast<uint8_t>(i));
            // Read before unpackAt stores the file, so the packed file must not be longer than its
            // data: the surplus would overwrite these bytes before the routine runs.
            const auto behind = peekBytes(end, 600);
            EXPECT_EQ(unpackAt(packed, kPacked, kPacked), data.size());
            EXPECT_TRUE(peekBytes(kPacked, data.size()) == data) << "method " << method << ", leeway " << leeway;
            EXPECT_EQ(peekBytes(end, 600), behind) << "method " << method;
        }
    }
}

TEST_F(Unpacker, AnOutputAtOrAboveTheStreamEndMovesNothing) {
    const auto data = sample(1, 2000, 9);
    for (int method = 1; method <= 2; ++method) {
        const auto packed = pack(method, data);
        // The first address behind the packed file. Output that starts here cannot run into the
        // stream, so the file must still be whole afterwards.
        const uint32_t streamEnd = kPacked + static_cast<uint32_t>(packed.size());
        EXPECT_EQ(unpackAt(packed, kPacked, streamEnd), data.size());
        EXPECT_EQ(peekBytes(kPacked, packed.size()), packed);
        EXPECT_TRUE(peekBytes(streamEnd, data.size()) == data);
    }
}

// A packed length that runs the stream past the top of memory is no packed file: unpacking in
// place used to move the "stream" through the whole address space first.
TEST_F(Unpacker, AStreamPastTheTopOfMemoryEndsWithMinusOneAndMovesNothing) {
    const auto data = sample(1, 2000, 11);
    for (int method = 1; method <= 2; ++method) {
        // The stream starts at 0x200000 + 18. The first length wraps the 32-bit sum round to
        // 0x200002, an end that looks harmlessly low; the second, 0xDFFFEF, gives 0x1000001, one
        // byte past the top of the 24-bit address space.
        for (const uint32_t packedLength : {0xFFFFFFF0u, 0x1000000u - kPacked - 17u}) {
            std::vector<uint8_t> packed = pack(method, data);
            // The packed length is big-endian in bytes 8 to 11: the shifts are 24, 16, 8 and 0.
            for (int i = 0; i < 4; ++i) packed[8 + i] = static_cast<uint8_t>(packedLength >> (24 - 8 * i));
            pokeBytes(kPacked, packed);
            fill(kPacked + static_cast<uint32_t>(packed.size()), 0x4000, 0xA5);
            const auto before = peekBytes(kPacked, static_cast<uint32_t>(packed.size()) + 0x4000);
            // Source and destination are the same, which is the case in which the stream would be
            // moved.
            setReg(A(0), kPacked);
            setReg(A(1), kPacked);
            call(entry::kRncUnpack);
            EXPECT_EQ(D(0).getLong(), 0xFFFFFFFFu) << "method " << method;
            EXPECT_EQ(peekBytes(kPacked, static_cast<uint32_t>(packed.size()) + 0x4000), before)
                << "method " << method << ", packed length " << packedLength;
        }
    }
}

// Streams outside the format's limits end with D0 = -1, and nothing is written outside the
// output.
TEST_F(Unpacker, StreamsThatAskForMoreThanTheirOutputEndWithMinusOne) {
    rnctest::Options unchecked;
    unchecked.verify = false;
    // A code table of 17 lengths.
    std::vector<uint8_t> tooManyLengths = {'R', 'N', 'C', 1, 0, 0, 0, 16, 0, 0, 0, 40, 0, 0, 0, 0, 0, 1};
    tooManyLengths.push_back(0x44);  // two ignored bits, then the count 17
    // The 18 header bytes are followed by the 40 stream bytes that the packed length promises.
    tooManyLengths.resize(18 + 40, 0);
    // Back-references before the output start.
    const auto m1Before = rnctest::packMethod1Blocks(
        {{{bytesOf("A"), rnctest::Reference{5, 3}}, {{}, std::nullopt}}}, unchecked);
    // One byte is written when distance 5 is asked for, so the source would lie 4 bytes before the
    // output. The length is harmless: 1 + 3 = 4 bytes are what the header announces.
    rnctest::Method2Writer before(false);
    before.literal('A');
    before.reference(5, 3);
    const auto m2Before = before.finish();
    // Valid streams whose unpacked length was made 4 bytes shorter than they produce.
    const auto data = sample(3, 5000, 10);
    std::vector<uint8_t> shortened[2] = {pack(1, data), pack(2, data)};
    // 0x1388 becomes 0x1384 = 4996, so the stream still holds four bytes more than the header
    // leaves room for.
    for (auto& s : shortened) s[7] = static_cast<uint8_t>(s[7] - 4);  // no borrow at 5000 = 0x1388

    struct Case {
        const char* what;
        const std::vector<uint8_t>* packed;
        uint32_t outputLength;
    };
    const Case cases[] = {
        {"17 code lengths", &tooManyLengths, 16},
        {"method 1 reference before the start", &m1Before, 4},
        {"method 2 reference before the start", &m2Before, 4},
        {"method 1 past the output end", &shortened[0], 4996},
        {"method 2 past the output end", &shortened[1], 4996},
    };
    for (const Case& c : cases) {
        // Guard bytes on both sides of the output. The output itself is not compared, because a
        // stream may write part of it before it is given up.
        fill(kOut - 16, 16, 0x5A);
        fill(kOut + c.outputLength, 64, 0x5A);
        EXPECT_EQ(unpack(*c.packed), 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(peekBytes(kOut - 16, 16), std::vector<uint8_t>(16, 0x5A)) << c.what;
        EXPECT_EQ(peekBytes(kOut + c.outputLength, 64), std::vector<uint8_t>(64, 0x5A)) << c.what;
    }
}

// The method-1 bit reader: n bits from the remaining bits of the current word and the next word;
// the stream moves on only when more bits are asked for than remain.
TEST_F(Unpacker, ReadBitsMovesToTheNextWordOnlyWhenTheCurrentIsUsedUp) {
    // Words at S: 0xBEEF (next), then 0x1234, stored low byte first.
    poke(kPacked, {0xEF, 0xBE, 0x34, 0x12});
    struct Case {
        uint32_t d6;     // remaining bits of the current word, then the next word above them
        uint8_t d7;      // how many remain
        uint32_t n;
        uint16_t value;  // low word of D0 (mask all ones)
        uint32_t s;      // A3 afterwards
        uint8_t d7After;
        uint32_t d6After;
    };
    // In the second case 5 bits are asked for and 3 remain, so 2 come from 0xBEEF. That leaves 14
    // of its bits with 0x1234 above them, and A3 moves on by one word. In the first case the 3
    // bits are just enough, so A3 stays although D7 falls to 0.
    const Case cases[] = {
        // 3 bits 101 remain, next word 0xBEEF above them.
        {0x0005u | (0xBEEFu << 3), 3, 3, static_cast<uint16_t>(0x0005u | (0xBEEFu << 3)), kPacked, 0, 0xBEEFu},
        {0x0005u | (0xBEEFu << 3), 3, 5, static_cast<uint16_t>(0x0005u | (0xBEEFu << 3)), kPacked + 2, 14,
         (0xBEEFu >> 2) | (0x1234u << 14)},
        {0xBEEFu, 0, 16, 0xBEEF, kPacked + 2, 0, 0x1234u},
        {0xBEEFu, 0, 1, 0xBEEF, kPacked + 2, 15, (0xBEEFu >> 1) | (0x1234u << 15)},
    };
    for (const Case& c : cases) {
        setReg(D(6), c.d6);
        setReg(D(7), c.d7);
        setReg(A(3), kPacked);
        // With a mask of all ones D0 shows the low word of D6 as it was before the shift, 0xF77D
        // in the first case. The upper word 0xABCD must survive.
        setReg(D(0), 0xABCDFFFF);
        setReg(D(1), c.n);
        call(entry::kRncReadBits);
        EXPECT_EQ(D(0).getLong(), 0xABCD0000u | c.value) << c.n;
        EXPECT_EQ(A(3).getLong(), c.s) << c.n;
        EXPECT_EQ(D(7).getByte(), c.d7After) << c.n;
        // Only the remaining bits and the 16 of the next word above them have a meaning, 14 + 16 =
        // 30 in the second case; what lies higher is not compared. The test for 32 avoids a shift
        // by the full width, which C++ leaves undefined.
        const uint32_t valid = c.d7After + 16u >= 32 ? 0xFFFFFFFFu : (1u << (c.d7After + 16u)) - 1;
        EXPECT_EQ(D(6).getLong() & valid, c.d6After & valid) << c.n;
    }
}

TEST_F(Unpacker, ReadLongTakesFourBytesBigEndian) {
    // Both methods have their own routine with the same contract: A0 moves on by four, and D1 ends
    // as 0xFFFF in all 32 bits, whatever it held before.
    for (uint32_t routine : {entry::kRncReadLong, entry::kRncReadLongMethod2}) {
        poke(kPacked, {0x52, 0x4E, 0x43, 0x01});
        setReg(A(0), kPacked);
        setReg(D(1), 0x12345678);
        call(routine);
        EXPECT_EQ(D(0).getLong(), 0x524E4301u);
        EXPECT_EQ(A(0).getLong(), kPacked + 4);
        EXPECT_EQ(D(1).getLong(), 0xFFFFu);
    }
}

}  // namespace
}  // namespace loadingtest
