// Blitter clears and copies, run by the emulated blitter from the instruction hook.
#include <gtest/gtest.h>

#include <cstdint>

#include "chips/blitter.h"
#include "tests/game/display_fixture.h"

namespace displaytest {
namespace {

using Sim68k::A;
using Sim68k::D;

// The longest clear, 0x10980 bytes, ends with its guard at 0x130990, so the area and both guards
// stay below the copy source at 0x150000.
constexpr uint32_t kArea = 0x120000;
constexpr uint32_t kSource = 0x150000;
constexpr uint32_t kGuard = 16;

class Blits : public DisplayTest {
protected:
    // Reads the blitter registers back after a routine has run. The caller passes BLTCON0 because
    // it depends on the routine: 0x0900 enables channels A and D, 0x0100 D alone, both with a zero
    // minterm, while 0x09F0 passes A through to D. Zero modulos mean the rows lie end to end.
    void expectRegistersAsTheFamilyLeavesThem(uint16_t con0) {
        EXPECT_EQ(peekWord(chips::kBltcon0), con0);
        EXPECT_EQ(peekWord(chips::kBltcon1), 0);
        EXPECT_EQ(peekWord(chips::kBltamod), 0);
        EXPECT_EQ(peekWord(chips::kBltdmod), 0);
        EXPECT_EQ(peekWord(chips::kBltafwm), 0xFFFF);
        EXPECT_EQ(peekWord(chips::kBltalwm), 0xFFFF);
        EXPECT_EQ(peekWord(kDmacon), 0x8400);
    }
};

TEST_F(Blits, ClearsCoverExactlyTheirArea) {
    struct Case {
        const char* name;
        uint32_t routine;
        uint32_t bytes;
        uint16_t con0;
    };
    const Case cases[] = {
        {"playfield", entry::kBlitClearPlayfield, 0x10980, 0x0900},
        {"picture", entry::kBlitClearPicture, 40000, 0x0100},
        {"deep picture", entry::kBlitClearDeepPicture, 64000, 0x0900},
        {"three planes", entry::kBlitClearThreePlanes, 24000, 0x0900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Area and guards start at 0xFF, so a byte the clear missed and a byte it wrote too far
        // both show.
        fill(kArea - kGuard, c.bytes + 2 * kGuard, 0xFF);
        // A leftover modulo that each routine has to replace with zero, even the picture clear,
        // which leaves channel A off.
        pokeWord(chips::kBltamod, 0x1234);
        fillRegisters();
        // Set after fillRegisters so that it keeps this address, and before the snapshot so that
        // the comparison covers A0.
        A(0).value = static_cast<int32_t>(kArea);
        const Registers before = registers();
        call(c.routine);
        EXPECT_TRUE(holds(kArea, c.bytes, 0x00));
        EXPECT_TRUE(holds(kArea - kGuard, kGuard, 0xFF));
        EXPECT_TRUE(holds(kArea + c.bytes, kGuard, 0xFF));
        EXPECT_EQ(registers(), before) << "A0, D0, D1 and A3 come back";
        expectRegistersAsTheFamilyLeavesThem(c.con0);
    }
}

TEST_F(Blits, CopyPictureCopiesFivePlanes) {
    // Adding i >> 8 shifts the pattern from one 256-byte page to the next: byte 0 is 0, byte 256
    // is 1. A copy displaced by one page would mismatch.
    for (uint32_t i = 0; i < 40000; ++i) pokeByte(kSource + i, static_cast<uint8_t>(i * 7 + (i >> 8)));
    fill(kArea - kGuard, 40000 + 2 * kGuard, 0xEE);
    fillRegisters();
    A(0).value = static_cast<int32_t>(kSource);
    A(1).value = static_cast<int32_t>(kArea);
    const Registers before = registers();
    call(entry::kBlitCopyPicture);
    for (uint32_t i = 0; i < 40000; ++i) {
        ASSERT_EQ(peekByte(kArea + i), peekByte(kSource + i)) << i;
    }
    EXPECT_TRUE(holds(kArea - kGuard, kGuard, 0xEE));
    EXPECT_TRUE(holds(kArea + 40000, kGuard, 0xEE));
    // Unlike the clears, the copy leaves A3 at the custom chip base; the other registers have to
    // match the snapshot.
    Registers expected = before;
    expected.a[3] = kCustom;
    EXPECT_EQ(registers(), expected);
    expectRegistersAsTheFamilyLeavesThem(0x09F0);
}

TEST_F(Blits, CopyToDeepScreenClearsTheThreePlanesBehind) {
    for (uint32_t i = 0; i < 40000; ++i) pokeByte(kSource + i, static_cast<uint8_t>(i ^ (i >> 9)));
    fill(kArea - kGuard, 64000 + 2 * kGuard, 0xFF);
    fillRegisters();
    A(0).value = static_cast<int32_t>(kSource);
    A(1).value = static_cast<int32_t>(kArea);
    const Registers before = registers();
    call(entry::kBlitCopyPictureToDeepScreen);
    for (uint32_t i = 0; i < 40000; ++i) {
        ASSERT_EQ(peekByte(kArea + i), peekByte(kSource + i)) << i;
    }
    // Bytes 40000 to 63999 are three more planes of 8000 bytes; they held 0xFF before the call.
    EXPECT_TRUE(holds(kArea + 40000, 24000, 0x00));
    EXPECT_TRUE(holds(kArea - kGuard, kGuard, 0xFF));
    EXPECT_TRUE(holds(kArea + 64000, kGuard, 0xFF));
    Registers expected = before;
    expected.a[3] = kCustom;
    EXPECT_EQ(registers(), expected);
}

}  // namespace
}  // namespace displaytest
