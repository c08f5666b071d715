// The blitter set-up family and the four-plane run behind it, through the emulated blitter.
#include <gtest/gtest.h>

#include <cstdint>

#include "chips/blitter.h"
#include "tests/game/bobs_fixture.h"

namespace bobstest {
namespace {

using Sim68k::A;
using Sim68k::D;

constexpr uint32_t kPanelStride = 0x480;

class BlitSetup : public BobsTest {};

TEST_F(BlitSetup, EachMemberProgramsItsRowOfTheTable) {
    // The expected modulos follow from wb, the bytes in one row of a plane. The source holds each
    // line's planes one after another, so amod skips the other planes: 3 x wb for four planes, 4 x
    // wb for five. The destination keeps its planes apart, so dmod is rowBytes - wb. For 48 pixels
    // and four planes, wb is 6, amod 18 and dmod 40 - 6 = 34.
    struct Case {
        const char* name;
        uint32_t routine;
        uint16_t wb;
        bool playfield;
        uint16_t rowBytes;
        uint16_t amod;
        uint16_t dmod;
        uint8_t five;
    };
    const Case cases[] = {
        {"4 planes 48", entry::kSetupBlit4Planes48, 6, false, 40, 18, 34, 0},
        {"4 planes 64", entry::kSetupBlit4Planes64, 8, false, 40, 24, 32, 0},
        {"4 planes 80", entry::kSetupBlit4Planes80, 10, false, 40, 30, 30, 0},
        {"4 planes 16", entry::kSetupBlit4Planes16, 2, false, 40, 6, 38, 0},
        {"4 planes 32", entry::kSetupBlit4Planes32, 4, false, 40, 12, 36, 0},
        {"playfield 16", entry::kSetupPlayfieldBlit16, 2, true, 48, 6, 46, 0},
        {"playfield 32", entry::kSetupPlayfieldBlit32, 4, true, 48, 12, 44, 0},
        {"5 planes 48", entry::kSetupBlit5Planes48, 6, false, 40, 24, 34, 0xFF},
        {"5 planes 64", entry::kSetupBlit5Planes64, 8, false, 40, 32, 32, 0xFF},
        {"5 planes 80", entry::kSetupBlit5Planes80, 10, false, 40, 40, 30, 0xFF},
        {"5 planes 16", entry::kSetupBlit5Planes16, 2, false, 40, 8, 38, 0xFF},
        {"5 planes 32", entry::kSetupBlit5Planes32, 4, false, 40, 16, 36, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registers and variables as another member left them, so every value must be written.
        pokeWord(chips::kBltcon0, 0x1234);
        pokeWord(chips::kBltcon1, 0x5000);
        pokeLong(chips::kBltafwm, 0x00FF0F0F);
        pokeWord(chips::kBltamod, 0x7777);
        pokeWord(chips::kBltdmod, 0x6666);
        pokeLong(kBlitDestPlaneStride, 0x11111111);
        pokeWord(kBlitDestRowBytes, 0x2222);
        // The flag starts as the opposite of what the member should leave, so both the clearing
        // and the setting members have to write it.
        pokeByte(at(kBlitFivePlanes), c.five == 0 ? 0xFF : 0x00);
        fillRegisters();
        const Registers before = registers();
        call(c.routine);
        const uint32_t stride = c.playfield ? kPlayfieldStride : kPicturePlaneBytes;
        // The whole register set is compared, so a member may change only A3, D1 and the low word
        // of D0. The upper half of D0 has to survive.
        Registers expected = before;
        expected.a[3] = kCustom;
        expected.d[0] = (before.d[0] & 0xFFFF0000u) | c.wb;
        expected.d[1] = stride;
        EXPECT_EQ(registers(), expected);
        EXPECT_EQ(peekLong(kBlitDestPlaneStride), stride);
        EXPECT_EQ(peekWord(kBlitDestRowBytes), c.rowBytes);
        EXPECT_EQ(peekByte(at(kBlitFivePlanes)), c.five);
        EXPECT_EQ(peekWord(chips::kBltcon0), 0x09F0);
        EXPECT_EQ(peekWord(chips::kBltcon1), 0);
        EXPECT_EQ(peekLong(chips::kBltafwm), 0xFFFFFFFFu);
        EXPECT_EQ(peekWord(chips::kBltamod), c.amod);
        EXPECT_EQ(peekWord(chips::kBltdmod), c.dmod);
        // Bit 15 of DMACON means set, and bit 10 is the blitter's priority over the CPU.
        EXPECT_EQ(peekWord(kDmacon), 0x8400);
        EXPECT_EQ(peekWord(chips::kBltsize), 0) << "no member starts a blit";
    }
}

TEST_F(BlitSetup, PlayfieldMembersTakeThePanelStrideWhileThePanelIsDrawn) {
    // The stride is a variable read at call time, so changing it has to show both in D1 and in the
    // stored destination stride.
    pokeLong(at(kPlayfieldPlaneStride), kPanelStride);
    for (uint32_t routine : {entry::kSetupPlayfieldBlit16, entry::kSetupPlayfieldBlit32}) {
        call(routine);
        EXPECT_EQ(D(1).getLong(), kPanelStride);
        EXPECT_EQ(peekLong(kBlitDestPlaneStride), kPanelStride);
    }
}

// Each order starts from the opposite flag value, which catches a member that leaves the flag
// untouched.
TEST_F(BlitSetup, ThePlaneCountIsTheLastMembers) {
    call(entry::kSetupBlit5Planes16);
    call(entry::kSetupBlit4Planes16);
    EXPECT_EQ(peekByte(at(kBlitFivePlanes)), 0x00);
    call(entry::kSetupBlit4Planes16);
    call(entry::kSetupBlit5Planes16);
    EXPECT_EQ(peekByte(at(kBlitFivePlanes)), 0xFF);
}

// The member must let the running blit finish before it writes its own modulos. With its 18 and 34
// in force, the second row would be read from offset 22 and land at 38 instead of 8 and 12.
TEST_F(BlitSetup, APendingBlitRunsWithItsOwnRegistersFirst) {
    // A copy of 2 rows of 2 words with modulos 4 and 8, started before the member is called.
    for (uint32_t i = 0; i < 16; ++i) pokeByte(kGraphics + i, static_cast<uint8_t>(0xA0 + i));
    fill(kPlayfield, 32, 0);
    pokeWord(chips::kBltcon0, 0x09F0);
    pokeWord(chips::kBltcon1, 0);
    pokeLong(chips::kBltafwm, 0xFFFFFFFF);
    pokeWord(chips::kBltamod, 4);
    pokeWord(chips::kBltdmod, 8);
    pokeLong(chips::kBltapt, kGraphics);
    pokeLong(chips::kBltdpt, kPlayfield);
    // Writing BLTSIZE starts the blit, so it comes after the other registers. The height sits
    // above bit 6 and the width in words below it.
    pokeWord(chips::kBltsize, (2 << 6) | 2);
    call(entry::kSetupBlit4Planes48);
    const auto out = peekBytes(kPlayfield, 16);
    EXPECT_EQ(out[0], 0xA0);
    EXPECT_EQ(out[3], 0xA3);
    EXPECT_EQ(out[4], 0x00);
    EXPECT_EQ(out[12], 0xA8) << "the second row read past modulo 4 and landed past modulo 8";
    EXPECT_EQ(out[15], 0xAB);
}

TEST_F(BlitSetup, FourPlaneRunBlitsFourPlanesOfTheLinesAsked) {
    // A full run of 16 lines leaves D5 and D7 alone. A shorter one leaves 6 in D5 and 44 x (15 -
    // d7) in D7, and A6 ends that much short of 0x300. For d7 = 9 this is 44 x 6 = 264, an advance
    // of 504.
    struct Case {
        uint16_t d7;
        uint32_t lines;
        uint32_t a6Advance;
        uint16_t d7After;
        uint32_t d5After;
    };
    const Case cases[] = {
        {15, 16, 0x300, 15, 0x15253545u},  // D5 as fillRegisters left it
        {0, 1, 108, 660, 6},
        {9, 10, 0x300 - 44 * 6, 264, 6},
    };
    constexpr uint32_t kSourceStep = 0x100;  // between source planes
    constexpr uint32_t kDestStep = 0x400;    // between destination planes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d7);
        for (uint32_t i = 0; i < 4 * kSourceStep; ++i) pokeByte(kGraphics + i, static_cast<uint8_t>(i * 5 + 1));
        fill(kPlayfield, 4 * kDestStep, 0);
        // The set-up call comes before the registers are loaded because it overwrites D0, D1 and
        // A3. The run depends on the modulos it leaves.
        call(entry::kSetupBlit4Planes32);  // BLTCON0 0x09F0, BLTAMOD 12, BLTDMOD 36
        fillRegisters();
        setReg(A(0), kCustom);
        setReg(A(4), kGraphics);
        setReg(A(6), kPlayfield);
        setReg(D(0), 0xFFFF0000u | kSourceStep);  // only the low words count
        setReg(D(1), 0xABCD0000u | kDestStep);
        setReg(D(7), c.d7);  // A6 moves back by all 32 bits of D7: its upper half must be 0
        call(entry::kBlitFourPlaneRun32);
        for (uint32_t p = 0; p < 4; ++p) {
            // Seventeen lines are one more than the longest run, so a blit that is a line too tall
            // is caught in every case.
            for (uint32_t line = 0; line < 17; ++line) {
                for (uint32_t b = 0; b < 4; ++b) {
                    const uint32_t d = kPlayfield + p * kDestStep + line * 40 + b;
                    const uint8_t want = line < c.lines ? peekByte(kGraphics + p * kSourceStep + line * 16 + b) : 0;
                    ASSERT_EQ(peekByte(d), want) << "plane " << p << " line " << line << " byte " << b;
                }
            }
        }
        // The plane pointers are stepped only between planes, so after four planes they have moved
        // three steps and rest on the last one.
        EXPECT_EQ(A(1).getLong(), kPlayfield + 3 * kDestStep);
        EXPECT_EQ(A(4).getLong(), kGraphics + 3 * kSourceStep);
        EXPECT_EQ(A(6).getLong(), kPlayfield + c.a6Advance);
        EXPECT_EQ(D(6).getWord(), (c.lines << 6) | 2);
        EXPECT_EQ(D(7).getLong(), c.d7After);
        EXPECT_EQ(D(5).getLong(), c.d5After);
        // Without bit 15 the write clears, so the run ends by dropping the blitter priority that
        // the set-up turned on.
        EXPECT_EQ(peekWord(kDmacon), 0x0400);
    }
}

}  // namespace
}  // namespace bobstest
