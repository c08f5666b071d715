// The start-up memory layout, sprite files loaded into their slots, and the graphics block
// conversion that follows each load.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/bobs/bobs_vars.h"
#include "tests/game/level_fixture.h"
#include "tests/game/loading_fixture.h"

namespace loadingtest {
namespace {

using Sim68k::A;
using Sim68k::D;

constexpr uint32_t kBlock = 0x300000;

// Frame sizes by kind: 4 and 8 are chunky frames of 32 and 48 rows; 2 and 7 widen.
constexpr uint16_t kFrameSizes[10] = {64, 10, 16, 40, 512, 24, 48, 32, 768, 8};

// Fills a buffer with a repeatable pattern. The i >> 4 term keeps repeated frames distinct: 512 *
// 5 is a multiple of 256, so without it two 512-byte frames in a row would be identical and a
// conversion that used the wrong frame would still pass. With it, bytes 512 apart differ by 32.
std::vector<uint8_t> patternBytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(seed + i * 5 + (i >> 4));
    return out;
}

// The interleaved planar rows of a chunky frame: 16 bytes a row, plane p's two words at 4p.
std::vector<uint8_t> planar(const std::vector<uint8_t>& chunky) {
    std::vector<uint8_t> out(chunky.size());
    // Works on whole 16-byte rows, so a trailing part of a row would stay zero in the result. The
    // tests pass whole frames of 512 or 768 bytes.
    for (size_t row = 0; row < chunky.size() / 16; ++row) {
        // A row holds 32 four-bit pixels: bytes 0 to 7 give the first word of the planes, bytes 8
        // to 15 the second.
        for (int half = 0; half < 2; ++half) {
            for (int plane = 0; plane < 4; ++plane) {
                uint16_t word = 0;
                for (int px = 0; px < 16; ++px) {
                    const uint8_t b = chunky[row * 16 + static_cast<size_t>(half * 8 + px / 2)];
                    // The high nibble is the left pixel of the pair, and the leftmost pixel lands
                    // in bit 15. A first byte of 0x84 gives pixel 0 colour 8, which sets 0x8000 in
                    // plane 3, and pixel 1 colour 4, which sets 0x4000 in plane 2.
                    const int colour = (px % 2 == 0) ? b >> 4 : b & 0xF;
                    if ((colour >> plane) & 1) word = static_cast<uint16_t>(word | (0x8000 >> px));
                }
                const size_t at = row * 16 + static_cast<size_t>(plane * 4 + half * 2);
                // Words are stored high byte first, the 68000's order, so the result can be
                // compared byte for byte with emulated memory.
                out[at] = static_cast<uint8_t>(word >> 8);
                out[at + 1] = static_cast<uint8_t>(word);
            }
        }
    }
    return out;
}

// Base for the conversion tests. It writes the frame sizes into emulated memory from the same
// array that the tests use to work out lengths, so the two cannot drift apart.
class Graphics : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        for (uint32_t k = 0; k < 10; ++k) pokeWord(kFrameSizeTable + 2 * k, kFrameSizes[k]);
    }
};

TEST_F(Graphics, SixteenChunkyPixelsBecomeFourPlaneWords) {
    struct Case {
        std::array<uint8_t, 8> bytes;
        std::array<uint16_t, 4> planes;
    };
    // In the first case pixel n has colour n, so plane 0 collects the lowest bit of 0 to 15, which
    // alternates from 0 and gives 0x5555. The next two light just the leftmost or the rightmost
    // pixel, and the last puts colours 8, 4, 2 and 1 in a row to show which bit goes to which
    // plane.
    const Case cases[] = {
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, {0x5555, 0x3333, 0x0F0F, 0x00FF}},
        {{0xF0, 0, 0, 0, 0, 0, 0, 0}, {0x8000, 0x8000, 0x8000, 0x8000}},
        {{0, 0, 0, 0, 0, 0, 0, 0x0F}, {0x0001, 0x0001, 0x0001, 0x0001}},
        {{0x84, 0x21, 0, 0, 0, 0, 0, 0}, {0x1000, 0x2000, 0x4000, 0x8000}},
    };
    for (const Case& c : cases) {
        poke(0x200000, {c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3], c.bytes[4], c.bytes[5], c.bytes[6], c.bytes[7]});
        // The 0xEE filler makes a stray write to the gaps between the plane words visible.
        fill(kBlock, 16, 0xEE);
        fillRegisters();
        setReg(A(0), 0x200000);
        setReg(A(1), kBlock);
        Registers expected = registers();
        // The source pointer moves on by the 8 bytes read, while A1 and the other registers must
        // come back unchanged.
        expected.a[0] = 0x200008;
        call(game::bobs::entry::kChunkyToPlanar16);
        EXPECT_EQ(registers(), expected);
        // Plane words are 4 bytes apart, not 2: the gaps are where the second half of a 32-pixel
        // row belongs, in the layout planar() builds.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(peekWord(kBlock + 4 * static_cast<uint32_t>(p)), c.planes[static_cast<size_t>(p)]) << p;
        EXPECT_EQ(peekWord(kBlock + 2), 0xEEEEu) << "the words between are not written";
    }
}

TEST_F(Graphics, ChunkyBlocksConvertFrameByFrame) {
    struct Case {
        uint16_t kind;
        uint32_t frames;
        uint32_t extra;  // bytes after the last whole frame
    };
    // The first case is 3 * 512 + 100 = 1636 bytes, so it covers both several frames and a rest
    // too short to be a frame. The others are exactly one frame of either chunky size.
    for (const Case& c : {Case{4, 3, 100}, Case{8, 1, 0}, Case{4, 1, 0}}) {
        const uint32_t frameSize = kFrameSizes[c.kind];
        const uint32_t length = frameSize * c.frames + c.extra;
        const auto chunky = patternBytes(length, static_cast<uint8_t>(c.kind));
        pokeBytes(kBlock, chunky);
        fill(A5 + game::bobs::kWorkBuffer, 1024, 0);
        fillRegisters();
        // The upper words of D7 and D6 are filled with junk, so the test fails if the routine
        // takes the kind or the length as a long instead of a word.
        setReg(D(7), 0x77770000u | c.kind);
        setReg(D(6), 0x66660000u | length);
        setReg(D(5), 0x55551234u);
        setReg(A(0), kBlock);
        const Registers entryRegs = registers();
        call(game::bobs::entry::kConvertGraphicsBlock);
        std::vector<uint8_t> expected;
        for (uint32_t f = 0; f < c.frames; ++f) {
            // Frames are converted one at a time because planar() knows nothing of frame borders;
            // joining the results gives the expected block.
            const auto frame = planar({chunky.begin() + f * frameSize, chunky.begin() + (f + 1) * frameSize});
            expected.insert(expected.end(), frame.begin(), frame.end());
        }
        // The bytes after the last whole frame must stay chunky, exactly as loaded.
        expected.insert(expected.end(), chunky.end() - c.extra, chunky.end());
        EXPECT_TRUE(peekBytes(kBlock, length) == expected) << "kind " << c.kind;
        Registers want = entryRegs;
        // The low word of D0 ends at 0xFFFF, as a 68000 DBRA counter does when it runs out; the
        // upper word is untouched.
        want.d[0] = (entryRegs.d[0] & 0xFFFF0000u) | 0xFFFF;
        want.d[5] = 0x1234;
        // The length stays in the low word and the rest after whole frames ends up in the upper
        // word. For 1636 bytes in 512-byte frames that is 100 over 1636, or 0x00640664.
        want.d[6] = (c.extra << 16) | length;
        EXPECT_EQ(registers(), want) << "kind " << c.kind;
    }
}

// Widening turns byte i into a word at offset 2i, with the byte in the high half and zero in the
// low half. Source and target overlap, so going from front to back would destroy byte 1 while
// writing byte 0. The test therefore compares with the host's copy of the bytes and guards both
// ends of the block.
TEST_F(Graphics, WideningDoublesTheBlockInPlace) {
    // Length 0 widens nothing: the block stays as loaded and nothing below it is written.
    for (uint16_t kind : std::initializer_list<uint16_t>{2, 7}) {
        for (uint32_t length : {37u, 0u}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " length " << length);
            const auto bytes = patternBytes(37, 9);
            fill(kBlock - 64, 64, 0xDD);
            pokeBytes(kBlock, bytes);
            // The filler starts right behind the 37 loaded bytes. A length of 37 overwrites it up
            // to offset 73, which leaves offset 74 as the first byte that must survive.
            fill(kBlock + 37, 40, 0xEE);
            fillRegisters();
            setReg(D(7), 0x77770000u | kind);
            setReg(D(6), 0x66660000u | length);
            setReg(A(0), kBlock);
            Registers expected = registers();
            // A4 must return the end of the widened block: 74 bytes past the start for length 37,
            // and the start itself for length 0.
            expected.a[4] = kBlock + 2 * length;
            call(game::bobs::entry::kConvertGraphicsBlock);
            EXPECT_EQ(registers(), expected);
            for (uint32_t i = 0; i < length; ++i) EXPECT_EQ(peekWord(kBlock + 2 * i), bytes[i] << 8) << i;
            if (length == 0) {
                EXPECT_EQ(peekBytes(kBlock, 37), bytes);
            }
            EXPECT_EQ(peekByte(kBlock + 74), 0xEE);
            EXPECT_EQ(peekBytes(kBlock - 64, 64), std::vector<uint8_t>(64, 0xDD));
        }
    }
}

TEST_F(Graphics, OtherKindsAreLeftAsLoaded) {
    // 0x104 has the low byte of chunky kind 4, so it is left alone only if the whole word is
    // compared. Kind 9 has a frame size in the table but no conversion.
    for (uint16_t kind : std::initializer_list<uint16_t>{0, 1, 3, 5, 6, 9, 0x104}) {
        const auto bytes = patternBytes(64, 1);
        pokeBytes(kBlock, bytes);
        fillRegisters();
        setReg(D(7), kind);
        setReg(D(6), 64);
        setReg(A(0), kBlock);
        const Registers expected = registers();
        call(game::bobs::entry::kConvertGraphicsBlock);
        EXPECT_EQ(registers(), expected) << kind;
        EXPECT_EQ(peekBytes(kBlock, 64), bytes) << kind;
    }
}

// ---- Sprite slots ------------------------------------------------------------------------------

class SpriteBanks : public Graphics {
protected:
    void SetUp() override {
        Graphics::SetUp();
        fakeRoutine(entry::kLoadFileById, [this] {
            store.fakeLoadFileById()();
            // Each faked load leaves a fill colour derived from the low byte of the file id, so a
            // slot's colours show which file filled it: 0x101 gives 0x21.
            pokeByte(at(kBobFillColour), static_cast<uint8_t>(0x20 + (D(0).getWord() & 0xFF)));
        });
    }

    // A sprite file record at kRecords + 8n: kind, frames, file number n.
    uint32_t record(uint16_t n, uint16_t kind, uint16_t frames) {
        const uint32_t r = kRecords + 8u * n;
        pokeWord(r, kind);
        pokeWord(r + 2, frames);
        // The upper byte 0xFF must not reach the file id: record 1 holds 0xFF01, yet its file is
        // stored, and expected to be loaded, as 0x101.
        pokeWord(r + 4, static_cast<uint16_t>(0xFF00 | n));
        store.files[static_cast<uint16_t>(0x100 + n)] = patternBytes(static_cast<size_t>(kFrameSizes[kind]) * frames, static_cast<uint8_t>(n));
        return r;
    }
    // Enemy type t: sprite file, slot, extra sprites.
    void enemyType(uint16_t type, uint32_t file, int32_t slot, uint32_t extras = 0) {
        const uint32_t t = kEnemyTypeTable + 30u * type;
        pokeLong(t + kEnemyTypeSpriteFile, file);
        pokeWord(t + kEnemyTypeSpriteSlot, static_cast<uint16_t>(slot));
        pokeLong(t + kEnemyTypeExtraSprites, extras);
    }
    // Writes a list of 20-byte entries that start with the enemy type and end at a 0xFFFF word.
    // The other 18 bytes are filler, so reading with a wrong step gives 0x3333 as a type.
    void definitions(const std::vector<uint16_t>& types) {
        uint32_t p = kDefinitions;
        for (uint16_t t : types) {
            fill(p, 20, 0x33);
            pokeWord(p, t);
            p += 20;
        }
        pokeWord(p, 0xFFFF);
    }
    // A slot takes 8 bytes: the graphics pointer as a long, then the size class and the colours as
    // words.
    static uint32_t slot(int k) { return at(kSpriteBankTable + 8 * k); }

    levelfixture::FileStore store;
    static constexpr uint32_t kRecords = 0x150000;
    static constexpr uint32_t kDefinitions = 0x160000;
    static constexpr uint32_t kExtras = 0x170000;
    static constexpr uint32_t kBanks = 0x180000;
};

TEST_F(SpriteBanks, EachSlotIsLoadedOnceInListOrder) {
    const uint32_t r1 = record(1, 3, 2);  // 80 bytes
    const uint32_t r2 = record(2, 0, 1);  // 64 bytes
    const uint32_t r3 = record(3, 5, 3);  // 72 bytes
    const uint32_t r4 = record(4, 2, 2);  // 32 bytes, widened to 64
    // Type 0 and type 1 name slot 9 with different files; type 2 has no sprite file but extras;
    // type 3 has extras, the first of which names slot 9 again.
    pokeWord(kExtras, static_cast<uint16_t>(kSpriteBankTable + 8 * 12));
    // An extras list is made of 6-byte entries, a slot offset word and a record long, and a 0xFFFF
    // word ends it. This one belongs to type 2 and must never be followed.
    pokeLong(kExtras + 2, r4);
    pokeWord(kExtras + 6, 0xFFFF);
    pokeWord(kExtras + 0x10, static_cast<uint16_t>(kSpriteBankTable + 8 * 9));
    pokeLong(kExtras + 0x12, r3);
    pokeWord(kExtras + 0x16, static_cast<uint16_t>(kSpriteBankTable + 8 * 10));
    pokeLong(kExtras + 0x18, r3);
    pokeWord(kExtras + 0x1C, 0xFFFF);
    // An empty list for type 4: the end mark comes first, so just the type's own sprite file is
    // loaded.
    pokeWord(kExtras + 0x20, 0xFFFF);
    enemyType(0, r1, kSpriteBankTable + 8 * 9);
    enemyType(1, r2, kSpriteBankTable + 8 * 9);
    enemyType(2, 0, kSpriteBankTable + 8 * 11, kExtras);
    enemyType(3, r2, kSpriteBankTable + 8 * 8, kExtras + 0x10);
    enemyType(4, r4, kSpriteBankTable + 8 * 13, kExtras + 0x20);
    // Type 0 comes twice, so its second entry must find slot 9 already filled and load nothing.
    definitions({0, 0, 1, 2, 3, 4});
    // Slots 0 to 7 get recognisable pointers that must survive. The other 35 start with a non-zero
    // stale pointer, which has to be cleared before loading, since slots no type fills are
    // expected to read 0 afterwards.
    for (int k = 0; k < 43; ++k) {
        pokeLong(slot(k), k < 8 ? 0x1000u + static_cast<uint32_t>(k) : 0xDEADBEEF);
        pokeWord(slot(k) + 4, 0x4444);
        pokeWord(slot(k) + 6, 0x6666);
    }
    pokeLong(at(kLevelSpriteBase), kBanks);
    fillRegisters();
    setReg(A(6), kDefinitions);
    setReg(A(4), kBanks);
    const Registers entryRegs = registers();
    call(entry::kLoadLevelSpriteBanks);

    // Four loads for six definitions: repeated slots and the extras of the type without a file
    // cause none. File 0x103 appears once although two extras name its record, because the first
    // of them points at the filled slot 9.
    EXPECT_EQ(store.loaded, (std::vector<uint16_t>{0x101, 0x102, 0x103, 0x104}));
    struct Slot {
        int k;
        uint32_t graphics;
        uint16_t sizeClass, colours;
    };
    // Banks are packed without gaps: 80 + 64 = 144, + 72 = 216, and + 64 for the widened file =
    // 280. The size class is the record's kind, and both colour bytes hold the fill colour of the
    // load. In unfilled slots only the pointer is cleared, so the words behind it keep their start
    // values.
    const Slot slots[] = {
        {9, kBanks, 3, 0x2121},            // type 0's file, not type 1's
        {8, kBanks + 80, 0, 0x2222},       // type 3
        {10, kBanks + 144, 5, 0x2323},     // type 3's second extra; the first names slot 9 again
        {13, kBanks + 216, 2, 0x2424},     // type 4, widened: 32 bytes become 64
        {11, 0, 0x4444, 0x6666},           // type 2 has no file: its extras are not looked at
        {12, 0, 0x4444, 0x6666},
        {42, 0, 0x4444, 0x6666},
    };
    for (const Slot& s : slots) {
        EXPECT_EQ(peekLong(slot(s.k)), s.graphics) << "slot " << s.k;
        EXPECT_EQ(peekWord(slot(s.k) + 4), s.sizeClass) << "slot " << s.k;
        EXPECT_EQ(peekWord(slot(s.k) + 6), s.colours) << "slot " << s.k;
    }
    for (int k = 0; k < 8; ++k) EXPECT_EQ(peekLong(slot(k)), 0x1000u + static_cast<uint32_t>(k));
    EXPECT_EQ(A(4).getLong(), kBanks + 280);
    // Equals the distance from the level sprite base to the final A4, with the widened size of the
    // last bank counted rather than its 32 bytes on file.
    EXPECT_EQ(peekLong(at(kMemoryUsage + 8)), 280u);
    EXPECT_EQ(A(0).getLong(), entryRegs.a[0]);
    // A6 stops on the end mark, not behind it.
    EXPECT_EQ(A(6).getLong(), kDefinitions + 6 * 20);
    // D5 can be compared in full because no file here is chunky; that conversion would clear its
    // upper word.
    for (int i = 2; i < 6; ++i) EXPECT_EQ(D(i).getLong(), entryRegs.d[i]) << "D" << i;
}

TEST_F(SpriteBanks, LoadSpriteBankReturnsTheBlockAndItsSize) {
    const uint32_t chunky = record(7, 4, 2);  // 1024 bytes, converted
    const uint32_t plain = record(8, 3, 3);   // 120 bytes
    struct Case {
        uint32_t routine;
        uint32_t record;
        uint16_t kind;
        uint32_t size;
        bool converted;
    };
    // The raw entry point loads the same chunky record without converting it. All cases load to
    // the same address, so the last one also shows that the converted data is replaced by the
    // file's own bytes.
    const Case cases[] = {
        {entry::kLoadSpriteBank, chunky, 4, 1024, true},
        {entry::kLoadSpriteBank, plain, 3, 120, false},
        {entry::kLoadSpriteBankRaw, chunky, 4, 1024, false},
    };
    for (const Case& c : cases) {
        fillRegisters();
        setReg(A(0), c.record);
        setReg(A(4), kBanks);
        const Registers entryRegs = registers();
        call(c.routine);
        // Turns the record address back into the file id: records are 8 bytes apart, so record 7
        // gives 0x107.
        const auto file = store.files[static_cast<uint16_t>(0x100 | (c.record - kRecords) / 8)];
        Registers expected = entryRegs;
        expected.a[0] = kBanks;
        expected.a[4] = kBanks + c.size;
        expected.a[1] = c.record;
        // The size comes back in both D0 and D1, even after a chunky conversion, which by itself
        // leaves 0xFFFF in D0's low word.
        expected.d[0] = c.size;
        expected.d[1] = c.size;
        expected.d[7] = (entryRegs.d[7] & 0xFFFF0000u) | c.kind;
        // The converting entry point leaves the length in D6 for a plain kind too. Two whole
        // chunky frames leave no rest, so the upper word is 0 there as well.
        if (c.routine == entry::kLoadSpriteBank) expected.d[6] = c.size;
        // The chunky conversion leaves D5's upper word 0.
        if (c.converted) expected.d[5] &= 0xFFFF;
        EXPECT_EQ(registers(), expected) << std::hex << c.routine << " kind " << c.kind;
        std::vector<uint8_t> want = file;
        if (c.converted) {
            // The 1024 bytes are two 512-byte frames, converted separately.
            want = planar({file.begin(), file.begin() + 512});
            const auto second = planar({file.begin() + 512, file.end()});
            want.insert(want.end(), second.begin(), second.end());
        }
        EXPECT_TRUE(peekBytes(kBanks, c.size) == want) << std::hex << c.routine << " kind " << c.kind;
        EXPECT_EQ(peekByte(at(kBobFillColour)), 0x20 + ((c.record - kRecords) / 8));
    }
}

// ---- Start-up memory ----------------------------------------------------------------------------

class StartupMemory : public SpriteBanks {
protected:
    static constexpr uint32_t kHeap = 0x120000;
};

// Runs the whole start-up set-up once and follows a cursor through the heap, block by block. Since
// the blocks are packed, a wrong size in one shifts the addresses expected of those behind it. The
// game data file sits at its own address and does not move the cursor.
TEST_F(StartupMemory, TheStartupDataAndTheGameDataAreLaidOutBehindTheHeap) {
    // Records: slot 0 kind 0 x2, slot 1 kind 1 x3, slot 3 kind 3 x1, slot 2 kind 5 x1, dither
    // masks kind 9 x4, panel kind 0 x1, slots 4/5 kind 2 x2 (widened).
    struct Rec {
        uint32_t address;
        uint16_t kind, frames;
    };
    const Rec recs[] = {{kSlot0Record, 0, 2}, {kSlot1Record, 1, 3}, {kSlot3Record, 3, 1}, {kSlot2Record, 5, 1},
                        {kDitherMasksRecord, 9, 4}, {kPanelRecord, 0, 1}, {kSlot45Record, 2, 2}};
    for (const Rec& r : recs) {
        pokeWord(r.address, r.kind);
        pokeWord(r.address + 2, r.frames);
    }
    // The blocks before the panel take 254 bytes, the panel 0x1838, the shared block 32.
    const auto startupFile = patternBytes(254 + 0x1838 + 32, 0x50);
    store.files[0x504] = startupFile;
    levelfixture::GameData data;
    data.levels.resize(2);
    data.sections[levelfixture::kCharacterData] = patternBytes(24 + 14 * 6, 0x10);
    std::vector<uint8_t> setup(0x2C);
    // Each byte holds its own offset, so a word read from the section tells where it came from:
    // 0x0A0B can only be offset 10.
    for (size_t i = 0; i < setup.size(); ++i) setup[i] = static_cast<uint8_t>(i);
    data.sections[levelfixture::kPlayerSetup] = setup;
    std::vector<uint8_t> rows;
    for (int i = 0; i < 11; ++i) {
        // Three bytes a row, which the set-up splits into the depth, range and think delay tables.
        // The third byte is picked to test rounding and overflow in the delay.
        rows.push_back(static_cast<uint8_t>(i));
        rows.push_back(static_cast<uint8_t>(100 + i));
        rows.push_back(static_cast<uint8_t>(i == 0 ? 0 : i == 1 ? 17 : i == 2 ? 34 : i == 3 ? 174 : i == 4 ? 175 : 255));
    }
    data.sections[levelfixture::kAiLevelRows] = rows;
    for (size_t s = 1; s < levelfixture::kSectionCount; ++s) {
        // Gives the sections not set above some content, so that they are not empty when their
        // offsets are checked.
        if (data.sections[s].empty()) data.sections[s] = patternBytes(6, static_cast<uint8_t>(s));
    }
    const auto gameData = data.bytes();
    store.files[0x503] = gameData;
    // Three links for each of six characters, numbered so that a swapped or skipped link shows.
    for (uint32_t i = 0; i < 18; ++i) pokeLong(kCharacterLinkTable + 4 * i, 0xC0DE0000u + i);
    pokeLong(at(kHeapFreePtr), kHeap);
    fillRegisters();
    setReg(D(1), 0x36F16);
    call(entry::kSetupGameMemory);

    EXPECT_EQ(store.loaded, (std::vector<uint16_t>{0x504, 0x503}));
    // The blocks in order: slot 0 (128), slot 1 (30), slot 3 (40), slot 2 (24), dither (32),
    // panel (0x1838 whatever its size), slots 4 and 5 (2 x 16 widened to 64).
    struct Slot {
        int k;
        uint32_t graphics;
        uint16_t sizeClass;
        uint16_t colours;
    };
    const uint32_t panel = kHeap + 128 + 30 + 40 + 24 + 32;
    const uint32_t shared = panel + 0x1838;
    // Unlike the level banks, the size class here is not the record's kind: slot 0 has kind 0 but
    // class 8. Slots 4 and 5 share one block and differ only in class. The colours do not follow
    // the 0x20-based fill colour of the faked load either.
    const Slot slots[] = {{0, kHeap, 8, 0x0909},           {1, kHeap + 128, 3, 0x0A0A},
                          {3, kHeap + 158, 6, 0x0A0A},     {2, kHeap + 198, 4, 0x0A0A},
                          {4, shared, 2, 0x0909},          {5, shared, 7, 0x0909}};
    for (const Slot& s : slots) {
        EXPECT_EQ(peekLong(slot(s.k)), s.graphics) << "slot " << s.k;
        EXPECT_EQ(peekWord(slot(s.k) + 4), s.sizeClass) << "slot " << s.k;
        EXPECT_EQ(peekWord(slot(s.k) + 6), s.colours) << "slot " << s.k;
    }
    EXPECT_EQ(peekLong(at(kDitherMasksPtr)), kHeap + 222);
    EXPECT_EQ(peekLong(at(kPanelGraphicsPtr)), panel);
    // The widened block of slots 4 and 5.
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(peekWord(shared + 2 * i), startupFile[shared - kHeap + i] << 8) << i;

    // Mask rows, panel masks and bar patterns.
    uint32_t p = shared + 64;
    EXPECT_EQ(peekLong(at(kHighWordMask)), p);
    EXPECT_EQ(peekLong(p), 0xFFFF0000u);
    p += 4;
    EXPECT_EQ(peekLong(at(kFullLongMask)), p);
    EXPECT_EQ(peekLong(p), 0xFFFFFFFFu);
    EXPECT_EQ(peekWord(p + 4), 0u);
    p += 6;
    EXPECT_EQ(peekLong(at(kShiftedMaskTable)), p);
    EXPECT_EQ(peekLong(p), 0xFFFFFFFFu);
    for (uint32_t k = 1; k <= 32; ++k) {
        // Entry k is the full mask shifted left by k, followed by a zero word: k = 1 gives
        // 0xFFFFFFFE. The shift by 32 is written out as 0 because C++ leaves it undefined for a
        // 32-bit value.
        EXPECT_EQ(peekLong(p + 4 + 6 * (k - 1)), k == 32 ? 0u : 0xFFFFFFFFu << k) << k;
        EXPECT_EQ(peekWord(p + 8 + 6 * (k - 1)), 0u) << k;
    }
    // One long plus 32 entries of 6 bytes: 4 + 192 = 196.
    p += 196;
    EXPECT_EQ(peekLong(at(kPanelHighlightMask)), p);
    // 160 bits, all set but the first and the last 8.
    const uint32_t highlight[] = {0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFF00};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(peekLong(p + 4 * i), highlight[i]);
    p += 20;
    EXPECT_EQ(peekLong(at(kPanelClearMask)), p);
    p += 16;
    EXPECT_EQ(peekLong(at(kBarPatternTable)), p);
    for (uint32_t b : {0u, 1u, 33u, 63u, 64u}) {
        // Entry b has its b leftmost bits set out of 64: b = 33 gives 0xFFFFFFFF and 0x80000000.
        // Entry 0 is handled apart because a shift by 64 is undefined.
        const uint64_t pattern = b == 0 ? 0 : ~uint64_t{0} << (64 - b);
        EXPECT_EQ(peekLong(p + 8 * b), static_cast<uint32_t>(pattern >> 32)) << b;
        EXPECT_EQ(peekLong(p + 8 * b + 4), static_cast<uint32_t>(pattern)) << b;
    }
    // Entries 0 to 64 make 65 patterns of 8 bytes.
    p += 520;

    // The game data file and what is derived from it.
    const uint32_t base = levelfixture::kGameDataAddress;
    EXPECT_EQ(peekLong(at(kGameDataPtr)), base);
    EXPECT_EQ(peekBytes(base, gameData.size()), gameData);
    // The length is rounded up to an even number: 7 would become 8, and 8 stays 8.
    EXPECT_EQ(peekLong(at(kGameDataLength)), (gameData.size() + 1) & ~size_t{1});
    EXPECT_EQ(peekLong(at(kMemoryUsage)), (gameData.size() + 1) & ~size_t{1});
    EXPECT_EQ(peekLong(at(kWeaponDefsPtr)), base + data.sectionOffset(levelfixture::kWeaponDefs));
    EXPECT_EQ(peekLong(at(kTileInfoTablesPtr)), base + data.sectionOffset(levelfixture::kTileInfoTables));
    EXPECT_EQ(peekLong(at(kDropTablePtr)), base + data.sectionOffset(levelfixture::kDropTable));
    EXPECT_EQ(peekLong(at(kHazardScriptTablePtr)), base + data.sectionOffset(levelfixture::kHazardScripts));
    EXPECT_EQ(peekWord(at(kContactDamageAlt)), 0x0A0Bu);
    EXPECT_EQ(peekWord(at(kRouteSpeed)), 0x0E0Fu);
    EXPECT_EQ(peekWord(at(kPartnerDamagePercent)), 0x2425u);
    EXPECT_EQ(peekWord(at(kExitBonusScore)), 0x2A2Bu);
    // These match the row's third byte * 25 / 17, rounded down and cut to a byte: 17 gives 25, 174
    // gives 255, 175 gives 257 and wraps to 1, and 255 gives 375 and wraps to 119.
    const uint8_t delays[11] = {0, 25, 50, 255, 1, 119, 119, 119, 119, 119, 119};
    for (uint32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(peekByte(at(kAiDepthTable) + i), i);
        EXPECT_EQ(peekByte(at(kAiRangeTable) + i), 100 + i);
        EXPECT_EQ(peekByte(at(kAiThinkDelayTable) + i), delays[i]) << i;
    }
    // Six pointers, then six 26-byte character definitions.
    EXPECT_EQ(peekLong(at(kCharacterDefsPtr)), p);
    const auto characterData = patternBytes(24 + 14 * 6, 0x10);
    for (uint32_t i = 0; i < 6; ++i) {
        // A definition weaves 14 data bytes between three link longs: link, 8 bytes, link, 6
        // bytes, link, which makes 26. Character 1 starts at p + 50, uses links 3 to 5 and reads
        // its data from offset 38.
        const uint32_t rec = p + 24 + 26 * i;
        EXPECT_EQ(peekLong(p + 4 * i), rec);
        EXPECT_EQ(peekLong(rec), 0xC0DE0000u + 3 * i);
        EXPECT_EQ(peekLong(rec + 0xC), 0xC0DE0001u + 3 * i);
        EXPECT_EQ(peekLong(rec + 0x16), 0xC0DE0002u + 3 * i);
        // The first 24 bytes of the section are skipped; the packed data follows, 14 bytes a
        // character.
        const size_t w = 24 + 14 * i;
        EXPECT_EQ(peekWord(rec + 0x4), (characterData[w] << 8) | characterData[w + 1]);
        EXPECT_EQ(peekWord(rec + 0x10), (characterData[w + 8] << 8) | characterData[w + 9]);
        EXPECT_EQ(peekWord(rec + 0x14), (characterData[w + 12] << 8) | characterData[w + 13]);
    }
    const uint32_t end = p + 24 + 156;
    EXPECT_EQ(peekLong(at(kGameHeapBase)), end);
    EXPECT_EQ(peekLong(at(kHeapTop)), end);
    EXPECT_EQ(peekLong(at(kFileLoadBuffer)), end + 0xC400);
    EXPECT_EQ(peekLong(at(kMemoryUsage + 4)), end - kHeap);
    // The free pointer still marks the start of the start-up data; the new end is found in the
    // game heap base and the heap top instead.
    EXPECT_EQ(peekLong(at(kHeapFreePtr)), kHeap);
}

}  // namespace
}  // namespace loadingtest
