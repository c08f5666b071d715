/*
 * Runs blits on emulated memory and compares the destination and the registers left behind with
 * worked-out values or a bit-by-bit reference. A test fills the source memory and calls program
 * for the control, mask, pointer and modulo registers; start then writes the size and runs the
 * blit. Tests too large for the short size register, or about the size registers themselves, write
 * those by hand. The fixture clears memory and the global sprite-substitution state, which would
 * otherwise leak from one test into the next.
 */
#include "chips/blitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "chips/copper.h"
#include "runtime/hook.h"
#include "runtime/machine.h"

namespace {

using namespace chips;
using Sim68k::readByte;
using Sim68k::readLong;
using Sim68k::readWord;
using Sim68k::writeByte;
using Sim68k::writeLong;
using Sim68k::writeWord;

// The defaults are full masks and zero elsewhere, so a test names just the fields it depends on.
// Modulos are signed byte counts, because rows may step backwards.
struct Registers {
    uint16_t con0 = 0;
    uint16_t con1 = 0;
    uint16_t fwm = 0xFFFF;
    uint16_t lwm = 0xFFFF;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    int16_t am = 0, bm = 0, cm = 0, dm = 0;
};

// The blit's D word by the definition of a minterm, one bit at a time.
uint16_t byDefinition(unsigned minterm, uint16_t a, uint16_t b, uint16_t c) {
    uint16_t d = 0;
    for (unsigned bit = 0; bit < 16; ++bit) {
        // The three source bits form a number from 0 to 7 that picks a bit of the minterm. With
        // 0xCA, A=1 B=1 C=0 gives index 6, whose bit is 1: D follows B where A is set and C
        // elsewhere.
        const unsigned index = 4 * ((a >> bit) & 1u) + 2 * ((b >> bit) & 1u) + ((c >> bit) & 1u);
        d = static_cast<uint16_t>(d | (((minterm >> index) & 1u) << bit));
    }
    return d;
}

class BlitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sim68k::resetMachineState();
        drawnEntity = 0;
        blitterClients = {};
    }
    void TearDown() override {
        drawnEntity = 0;
        blitterClients = {};
    }

    // Writes each of these registers every time, so a second blit in a test inherits nothing from
    // the first. The size is left to the caller, since it is what makes runBlit act.
    static void program(const Registers& r) {
        writeWord(kBltcon0, r.con0);
        writeWord(kBltcon1, r.con1);
        writeWord(kBltafwm, r.fwm);
        writeWord(kBltalwm, r.lwm);
        writeLong(kBltapt, r.a);
        writeLong(kBltbpt, r.b);
        writeLong(kBltcpt, r.c);
        writeLong(kBltdpt, r.d);
        writeWord(kBltamod, static_cast<uint16_t>(r.am));
        writeWord(kBltbmod, static_cast<uint16_t>(r.bm));
        writeWord(kBltcmod, static_cast<uint16_t>(r.cm));
        writeWord(kBltdmod, static_cast<uint16_t>(r.dm));
    }
    // Height goes above bit 6 and width into the low six bits: 2 rows of 3 words give 0x83. More
    // than 63 words would spill into the height, so larger blits use BLTSIZV and BLTSIZH.
    static void start(unsigned height, unsigned words) {
        writeWord(kBltsize, static_cast<uint16_t>((height << 6) | words));
        runBlit();
    }
    static void fillWords(uint32_t address, const std::vector<uint16_t>& words) {
        for (size_t i = 0; i < words.size(); ++i)
            writeWord(address + 2 * static_cast<uint32_t>(i), words[i]);
    }
    static std::vector<uint8_t> bytes(uint32_t address, size_t n) {
        std::vector<uint8_t> v(n);
        Sim68k::copyFromMemory(address, v.data(), n);
        return v;
    }
};

TEST_F(BlitterTest, EveryMintermMatchesItsDefinitionThroughABlit) {
    std::mt19937 random(1234);
    constexpr uint32_t kA = 0x10000, kB = 0x11000, kC = 0x12000, kD = 0x13000;
    constexpr unsigned kWords = 16;
    for (unsigned m = 0; m < 256; ++m) {
        SCOPED_TRACE(m);
        std::vector<uint16_t> a(kWords), b(kWords), c(kWords);
        for (unsigned i = 0; i < kWords; ++i) {
            a[i] = static_cast<uint16_t>(random());
            b[i] = static_cast<uint16_t>(random());
            c[i] = static_cast<uint16_t>(random());
        }
        fillWords(kA, a);
        fillWords(kB, b);
        fillWords(kC, c);
        program({.con0 = static_cast<uint16_t>(0x0F00 | m), .a = kA, .b = kB, .c = kC, .d = kD});
        start(1, kWords);
        for (unsigned i = 0; i < kWords; ++i) {
            ASSERT_EQ(readWord(kD + 2 * i), byDefinition(m, a[i], b[i], c[i])) << "word " << i;
        }
        // Bit i of 0xF0, 0xCC and 0xAA is bit 2, 1 and 0 of i, so result bit i is simply bit i of
        // the minterm. The mask drops the high byte, where all sources are 0 and odd minterms give
        // ones. 0 and 0xFF are constant fills and are left out of the table check.
        if (m != 0 && m != 0xFF) {
            ASSERT_NE(MintermTable[m], nullptr);
            // The classic check: with these three sources each function yields its own number.
            EXPECT_EQ(MintermTable[m](0xF0, 0xCC, 0xAA) & 0xFFu, m);
        }
    }
    EXPECT_EQ(MintermTable[0], nullptr);
}

TEST_F(BlitterTest, SizeRegisters) {
    writeLong(kBltdpt, 0x20000);
    // Only D is used and the minterm fills with ones, so a blit that ran by mistake would show
    // both in memory and in the pointer.
    writeWord(kBltcon0, 0x01FF);

    // Width field 0: no blit, not 64 words.
    writeWord(kBltsize, 0x0040);
    runBlit();
    EXPECT_EQ(readWord(kBltsize), 0);
    EXPECT_EQ(readLong(kBltdpt), 0x20000u);
    EXPECT_EQ(readByte(0x20000), 0);

    // Height 0: no blit, not 1024 rows.
    writeWord(kBltsize, 0x0001);
    runBlit();
    EXPECT_EQ(readLong(kBltdpt), 0x20000u);

    // Both forms written: the long form wins and keeps BLTSIZV.
    writeWord(kBltsize, (7 << 6) | 9);
    writeWord(kBltsizv, 3);
    writeWord(kBltsizh, 2);
    // 3 rows of 2 words are 12 bytes, so bytes 0 to 11 are set and byte 12 is not. The short form
    // would have filled 7 * 18 = 126. Both starting registers end at zero, so the short form is
    // not left waiting for the next call.
    runBlit();
    EXPECT_EQ(readWord(kBltsize), 0);
    EXPECT_EQ(readWord(kBltsizh), 0);
    EXPECT_EQ(readWord(kBltsizv), 3);
    EXPECT_EQ(readLong(kBltdpt), 0x20000u + 3 * 4);
    EXPECT_EQ(readByte(0x20000 + 11), 0xFF);
    EXPECT_EQ(readByte(0x20000 + 12), 0);
}

// Widths past 31 words need bit 5 of the width field, and every used channel's pointer is
// written back, B and C as much as A and D.
TEST_F(BlitterTest, WideBlitsCopyWholeRowsAndWriteBackEveryUsedPointer) {
    constexpr uint32_t kA = 0x40000, kB = 0x41000, kC = 0x42000, kD = 0x43000;
    constexpr unsigned kHeight = 2;
    for (const unsigned words : {32u, 47u, 63u}) {
        SCOPED_TRACE(words);
        Sim68k::resetMachineState();
        std::vector<uint16_t> a(kHeight * (words + 1));
        for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint16_t>(0x8101 * (i + 1));
        fillWords(kA, a);
        // D = A, reading all three sources.
        program({.con0 = 0x0FF0, .a = kA, .b = kB, .c = kC, .d = kD,
                 .am = 2, .bm = -4, .cm = 6, .dm = 8});
        start(kHeight, words);
        for (unsigned row = 0; row < kHeight; ++row) {
            for (unsigned w = 0; w < words; ++w) {
                ASSERT_EQ(readWord(kD + row * (2 * words + 8) + 2 * w), a[row * (words + 1) + w])
                    << "row " << row << " word " << w;
            }
        }
        EXPECT_EQ(readWord(kD + 2 * words), 0) << "the modulo gap stays untouched";
        // A pointer moves by height * (row bytes + its own modulo), the last row's modulo
        // included. For 32 words A moves 2 * (64 + 2) = 132 and B moves 2 * (64 - 4) = 120.
        const uint32_t bytes = 2 * words;
        EXPECT_EQ(readLong(kBltapt), kA + kHeight * (bytes + 2));
        EXPECT_EQ(readLong(kBltbpt), kB + kHeight * (bytes - 4));
        EXPECT_EQ(readLong(kBltcpt), kC + kHeight * (bytes + 6));
        EXPECT_EQ(readLong(kBltdpt), kD + kHeight * (bytes + 8));
    }
}

TEST_F(BlitterTest, DisabledDestinationStillAdvancesSourcePointers) {
    fillWords(0x30000, {0x1234, 0x5678});
    // Only A is enabled. The words there are nonzero, so a stray write to D would be seen.
    program({.con0 = 0x08F0, .a = 0x30000, .d = 0x31000, .am = 6});
    start(5, 2);
    EXPECT_EQ(readLong(0x31000), 0u);
    EXPECT_EQ(readLong(kBltapt), 0x30000u + 5 * (6 + 4));
    EXPECT_EQ(readLong(kBltdpt), 0x31000u);  // USED clear: no write-back either
}

TEST_F(BlitterTest, FillLeavesTheGapsBetweenRows) {
    for (uint32_t i = 0; i < 64; ++i) writeByte(0x40000 + i, 0x11);
    program({.con0 = 0x01FF, .d = 0x40000, .dm = 4});
    start(3, 2);
    const std::vector<uint8_t> expected = {0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x11, 0x11, 0x11,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x11, 0x11, 0x11,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x11};
    EXPECT_EQ(bytes(0x40000, expected.size()), expected);
    // The gap after the last row counts too: the pointer ends 24 bytes on, although the last byte
    // written is at offset 19.
    EXPECT_EQ(readLong(kBltdpt), 0x40000u + 3 * (4 + 4));

    program({.con0 = 0x0100, .d = 0x40000, .dm = 0});
    start(2, 3);
    // Two rows of 6 bytes without gaps clear 12 bytes; the thirteenth is read to catch an overrun.
    EXPECT_EQ(bytes(0x40000, 13), std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11}));
}

TEST_F(BlitterTest, StraightCopyShiftsOnlyInWholeBytes) {
    // A = D with A shift 8 and a zero last-word mask: four of each row's six bytes land one byte
    // further on.
    for (uint32_t i = 0; i < 32; ++i) writeByte(0x50000 + i, static_cast<uint8_t>(0xA0 + i));
    // The row A0 to A5 loses its last word to the mask and moves down 8 bits, giving 00 A0 A1 A2
    // A3 00. Source rows are 6 + 2 = 8 bytes apart, so the second one begins at A8.
    program({.con0 = 0x89F0, .lwm = 0, .a = 0x50000, .d = 0x51000, .am = 2, .dm = 10});
    start(2, 3);
    EXPECT_EQ(bytes(0x51000, 8), std::vector<uint8_t>({0, 0xA0, 0xA1, 0xA2, 0xA3, 0, 0, 0}));
    EXPECT_EQ(bytes(0x51000 + 16, 8), std::vector<uint8_t>({0, 0xA8, 0xA9, 0xAA, 0xAB, 0, 0, 0}));
    EXPECT_EQ(readLong(kBltdpt), 0x51000u + 2 * (10 + 6));
    EXPECT_EQ(readLong(kBltapt), 0x50000u + 2 * (2 + 6));

    // B = D with B shift 5: copied as it is, no bit shift.
    program({.con0 = 0x05CC, .con1 = 0x5000, .b = 0x50000, .d = 0x52000});
    start(1, 2);
    EXPECT_EQ(bytes(0x52000, 4), std::vector<uint8_t>({0xA0, 0xA1, 0xA2, 0xA3}));

    // D = C, with modulos.
    program({.con0 = 0x03AA, .c = 0x50000, .d = 0x53000, .cm = 2, .dm = -2});
    start(2, 1);
    // The D modulo of -2 cancels the 2-byte row, so the second row, A4 A5, overwrites the first,
    // A0 A1.
    EXPECT_EQ(bytes(0x53000, 4), std::vector<uint8_t>({0xA4, 0xA5, 0, 0}));
}

TEST_F(BlitterTest, UnshiftedLogicBlitIgnoresTheMasks) {
    fillWords(0x60000, {0xFFFF, 0xFFFF});
    fillWords(0x61000, {0x0000, 0x0000});
    // Applied masks would leave 0x0FFF and 0x00F0 in D instead of two full words.
    program({.con0 = 0x0FFC,
             .fwm = 0x0FFF,
             .lwm = 0x00F0,
             .a = 0x60000,
             .b = 0x61000,
             .c = 0x61000,
             .d = 0x62000});
    start(1, 2);  // 0xFC = A OR B
    EXPECT_EQ(readWord(0x62000), 0xFFFF);
    EXPECT_EQ(readWord(0x62002), 0xFFFF);
}

TEST_F(BlitterTest, ShiftedCookieCut) {
    constexpr uint32_t kA = 0x70000, kB = 0x71000, kC = 0x72000, kD = 0x72000;
    const uint16_t a0 = 0xF00F, a1 = 0x1234, b0 = 0xABCD, b1 = 0x5678, c0 = 0x1111, c1 = 0x2222;
    fillWords(kA, {a0, a1});
    fillWords(kB, {b0, b1});
    fillWords(kC, {c0, c1});
    const uint16_t fwm = 0xFF0F, lwm = 0xFFF0;
    program({.con0 = 0x4FCA,
             .con1 = 0x4000,
             .fwm = fwm,
             .lwm = lwm,
             .a = kA,
             .b = kB,
             .c = kC,
             .d = kD});
    start(1, 2);
    const auto f = [](uint16_t a, uint16_t b, uint16_t c) { return byDefinition(0xCA, a, b, c); };
    const auto first = [&](uint16_t w) { return static_cast<uint16_t>((w & fwm) >> 4); };
    // The bits shifted in come from the preceding word as stored, before any mask; the last-word
    // mask touches the current word alone.
    const auto last = [&](uint16_t prev, uint16_t w) {
        return static_cast<uint16_t>(((uint32_t{prev} << 16) | (w & lwm)) >> 4);
    };
    // Both masks and shifts apply to B as well as A. For the first word A' is 0x0F00 and B' is
    // 0x0AB0, so over C = 0x1111 the result is 0x1A11. C and D share an address, so C must be read
    // before D is written.
    EXPECT_EQ(readWord(kD), f(first(a0), first(b0), c0));
    EXPECT_EQ(readWord(kD + 2), f(last(a0, a1), last(b0, b1), c1));
}

TEST_F(BlitterTest, ShiftedRowsCarryNothingOverAndUseUnmaskedPrecedingWords) {
    // Three words a row, two rows, with A shift 12 and B shift 0 (a shifted blit all the same).
    const std::vector<uint16_t> a = {0x1234, 0x5678, 0x9ABC, 0xDEF0, 0x0FED, 0xCBA9};
    fillWords(0x80000, a);
    // Minterm 0xF5 is A OR NOT C, and C is all ones, so D = A'.
    program(
        {.con0 = 0xC9F5, .fwm = 0x00FF, .lwm = 0xFF00, .a = 0x80000, .c = 0x81000, .d = 0x82000});
    // Any clear bit in C would set the same bit of D. Filling after program is fine, because
    // memory is not read until start.
    fillWords(0x81000, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    start(2, 3);
    for (int row = 0; row < 2; ++row) {
        const uint16_t* w = &a[3 * static_cast<size_t>(row)];
        const uint32_t d = 0x82000u + 6u * static_cast<uint32_t>(row);
        SCOPED_TRACE(row);
        // Nothing comes in from the row before: carrying 0x9ABC into the second row would give
        // 0xABC0 here instead of 0.
        EXPECT_EQ(readWord(d), static_cast<uint16_t>((w[0] & 0x00FF) >> 12));
        // In the first row this is 0x2345. Had the first-word mask also cut the carried word, it
        // would be 0x0345.
        EXPECT_EQ(readWord(d + 2), static_cast<uint16_t>(((uint32_t{w[0]} << 16) | w[1]) >> 12));
        EXPECT_EQ(readWord(d + 4),
                  static_cast<uint16_t>(((uint32_t{w[1]} << 16) | (w[2] & 0xFF00)) >> 12));
    }

    // A one-word row takes both masks at once.
    program(
        {.con0 = 0x49F5, .fwm = 0xFF0F, .lwm = 0x0FFF, .a = 0x80000, .c = 0x81000, .d = 0x83000});
    start(1, 1);
    // 0x1234 becomes 0x0204 under the two masks and 0x0020 after the shift.
    EXPECT_EQ(readWord(0x83000), static_cast<uint16_t>((0x1234 & 0xFF0F & 0x0FFF) >> 4));
}

TEST_F(BlitterTest, OddModuloIsEvenedForTheRowsButNotForTheWriteBack) {
    fillWords(0x90000, {0x1111, 0x2222, 0x3333, 0x4444});
    program({.con0 = 0x0DFC,
             .a = 0x90000,
             .b = 0x91000,
             .c = 0x91000,
             .d = 0x92000,
             .am = -3,
             .dm = 1});
    // Clearing bit 0 turns the modulo -3 into -4 and 1 into 0, so A's row is read twice and D's
    // rows are adjacent. The write-back uses the odd values: A ends 2 bytes on and D 10.
    start(2, 2);
    // Row 2 of A starts 4 + (-4) bytes on: the same two words again.
    EXPECT_EQ(readWord(0x92000), 0x1111);
    EXPECT_EQ(readWord(0x92002), 0x2222);
    EXPECT_EQ(readWord(0x92004), 0x1111);
    EXPECT_EQ(readWord(0x92006), 0x2222);
    EXPECT_EQ(readLong(kBltapt), 0x90000u + 2 * (4 - 3));
    EXPECT_EQ(readLong(kBltdpt), 0x92000u + 2 * (4 + 1));
}

TEST_F(BlitterTest, DescendingBitRunsTheSameAscendingBlit) {
    const std::vector<uint16_t> source = {0x0123, 0x4567, 0x89AB, 0xCDEF, 0xFEDC, 0xBA98};
    std::vector<uint8_t> results[2];
    for (int descending = 0; descending < 2; ++descending) {
        // Needed for both runs: C reads the destination, so the first result would otherwise feed
        // into the second.
        Sim68k::resetMachineState();
        fillWords(0xA0000, source);
        fillWords(0xA1000, {0xFFFF, 0x0000, 0xF0F0, 0x0F0F, 0x3333, 0xCCCC});
        program({.con0 = 0x3FCA,
                 .con1 = static_cast<uint16_t>(0x2000 | (descending ? 0x0002 : 0)),
                 .fwm = 0x7FFF,
                 .lwm = 0xFFFE,
                 .a = 0xA0000,
                 .b = 0xA1000,
                 .c = 0xA2000,
                 .d = 0xA2000,
                 .dm = 2});
        start(2, 2);
        results[descending] = bytes(0xA2000, 16);
        EXPECT_EQ(readLong(kBltdpt), 0xA2000u + 2 * (2 + 4));
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0], std::vector<uint8_t>(16, 0));
}

TEST_F(BlitterTest, PointersAreEvenAndBelowTwoMegabytes) {
    fillWords(0x0B0000, {0xBEEF});
    // Bit 0 and the bits from 21 up are dropped: 0xFF0B0001 becomes 0x0B0000 and 0x00EC0003
    // becomes 0x0C0002. The write-back starts from these reduced addresses.
    program({.con0 = 0x09F0, .a = 0xFF0B0001, .d = 0x00EC0003});
    start(1, 1);
    EXPECT_EQ(readWord(0x0C0002), 0xBEEF);
    EXPECT_EQ(readLong(kBltapt), 0x0B0002u);
    EXPECT_EQ(readLong(kBltdpt), 0x0C0004u);
}

TEST_F(BlitterTest, BlitsReachingOutsideMemoryStopAtTheEdge) {
    struct Case {
        const char* name;
        uint16_t con0;
        uint16_t con1;
        int16_t modulo;  // of every channel
    };
    const Case cases[] = {
        {"fill upwards", 0x01FF, 0, 0x7FFE},
        {"fill downwards", 0x01FF, 0, -0x8000},
        {"fill, modulo 0", 0x01FF, 0, 0},
        {"copy upwards", 0x03AA, 0, 0x7FFE},
        {"copy downwards", 0x03AA, 0, -0x8000},
        {"logic upwards", 0x0FCA, 0, 0x7FFE},
        {"logic downwards", 0x0FCA, 0, -0x8000},
        {"shifted upwards", 0x3FCA, 0x1000, 0x7FFE},
        {"shifted downwards", 0x3FCA, 0x1000, -0x8000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Sim68k::resetMachineState();
        // Going up, each row starts 4094 + 32766 = 36860 bytes after the last; going down, 28674
        // bytes before it, which passes address 0 within 72 rows. The blit must end there instead
        // of wrapping or running on.
        const uint32_t base = 0x1F0000;
        program({.con0 = k.con0,
                 .con1 = k.con1,
                 .fwm = 0xFFFF,
                 .lwm = 0xFFFF,
                 .a = base,
                 .b = base,
                 .c = base,
                 .d = base,
                 .am = k.modulo,
                 .bm = k.modulo,
                 .cm = k.modulo,
                 .dm = k.modulo});
        writeWord(kBltsizv, 0x7FFF);
        writeWord(kBltsizh, 0x7FF);  // 4094 bytes by 32767 rows
        runBlit();
        EXPECT_EQ(readWord(kBltsizh), 0);
        for (uint32_t i = 0; i < Sim68k::kGuardBytes; ++i) {
            EXPECT_EQ(Sim68k::emulatedMemory[Sim68k::kMemorySize + i], 0) << "guard byte " << i;
        }
        // Memory is zero after the reset, so the fills are the cases that leave a mark. It shows
        // that the part inside memory was written and the blit was not dropped whole.
        if (k.con0 == 0x01FF) {
            EXPECT_EQ(readByte(base), 0xFF);
        }
    }
}

TEST_F(BlitterTest, SpriteSubstitutionRedirectsSourcesWhileAnEntityIsDrawn) {
    static int calls = 0;
    // The lambda captures nothing, so the counter is static; it is cleared here because a repeated
    // run in one process would keep the old count.
    calls = 0;
    blitterClients.substituteDirectionalSprites = [](uint32_t& a, uint32_t&, uint32_t&) {
        ++calls;
        a = 0xC0000;
    };
    fillWords(0xB0000, {0x1111});
    fillWords(0xC0000, {0x2222});
    program({.con0 = 0x09F0, .a = 0xB0000, .d = 0xD0000});
    start(1, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(readWord(0xD0000), 0x1111);

    drawnEntity = 0x0A7000;
    program({.con0 = 0x09F0, .a = 0xB0000, .d = 0xD0000});
    start(1, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readWord(0xD0000), 0x2222);
    // The write-back continues from the substituted address, not from the one programmed.
    EXPECT_EQ(readLong(kBltapt), 0xC0002u);
}

TEST_F(BlitterTest, InitClearsTheRegistersAndHooksAreInstalled) {
    // The pattern tells registers the constructor clears from words it leaves alone.
    for (uint32_t a = 0xDFF040; a < 0xDFF080; a += 2) writeWord(a, 0xAAAA);
    Blitter blitter;
    for (uint32_t a = 0xDFF040; a <= 0xDFF058; a += 2) EXPECT_EQ(readWord(a), 0) << std::hex << a;
    EXPECT_EQ(readWord(0xDFF05A), 0xAAAA);  // the word between the size registers is left alone
    for (uint32_t a = 0xDFF05C; a <= 0xDFF066; a += 2) EXPECT_EQ(readWord(a), 0) << std::hex << a;
    EXPECT_EQ(readWord(0xDFF068), 0xAAAA);
    for (uint32_t a : {0xDFF070u, 0xDFF072u, 0xDFF074u}) EXPECT_EQ(readWord(a), 0);

    // Saved and put back because the slots are global and outlive this test.
    const Sim68k::HookClients saved = Sim68k::hookClients;
    installChipHooks();
    EXPECT_EQ(Sim68k::hookClients.runBlit, &runBlit);
    EXPECT_EQ(Sim68k::hookClients.captureCopperList, &chips::captureCopperList);
    Sim68k::hookClients = saved;
}

}  // namespace
