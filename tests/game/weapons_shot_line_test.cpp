/*
 * Checks how a shot's step, range and random spread become the fields of a stepped line, and how
 * the start position is jittered. A4 selects the shot, aim() sets its step and range, and
 * setRandom() supplies the bytes the routine will draw, so every result can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/weapons_fire_fixture.h"

namespace game::weapons::test {
namespace {

class Line : public FireTest {
protected:
    void SetUp() override {
        FireTest::SetUp();
        setA(4, shot(4));
    }
    void aim(int16_t stepX, int16_t stepY, uint16_t range) {
        pokeWord(shot(4) + kEntityStepX, static_cast<uint16_t>(stepX));
        pokeWord(shot(4) + kEntityStepY, static_cast<uint16_t>(stepY));
        pokeWord(shot(4) + kEntityRange, range);
    }
};

// A step packs x in the high word and y in the low word; -1 is kept as 0x0FFF, 12 bits wide.
inline constexpr uint32_t kXPlus = 0x00010000, kXMinus = 0x0FFF0000, kYPlus = 1, kYMinus = 0x0FFF;

// The spread added per axis is the random byte masked to n bits, less half of 2^n. With n 3, 0x07
// gives 7 - 4 = +3 and 0x08 gives 0 - 4 = -4; with n 10 a byte never reaches 512, so 0x80 gives
// 128 - 512 = -384.
TEST_F(Line, TargetIsTheStraightEndPointMovedByTheSpread) {
    struct Case {
        const char* what;
        int16_t stepX, stepY;
        uint16_t range, n;
        uint8_t r1, r2;
        uint16_t major, minor;
        uint32_t majorStep, minorStep;
    };
    const Case cases[] = {
        {"left, n 0", -3, 0, 10, 0, 0xFF, 0xFF, 30, 0, kXMinus, kYPlus},
        {"down-left, y larger", -2, 5, 4, 0, 0x13, 0x57, 20, 8, kYPlus, kXMinus},
        {"equal distances: x major", 3, -3, 5, 0, 0, 0, 15, 15, kXPlus, kYMinus},
        {"n 3: +3 and -4", 2, 0, 10, 3, 0x07, 0x08, 23, 4, kXPlus, kYMinus},
        {"n 10: never positive", 0, 0, 9, 10, 0x80, 0xFF, 384, 257, kXMinus, kYMinus},
        {"product wraps to its low word", 300, 0, 300, 0, 0, 0, 0x5F90, 0, kXPlus, kYPlus},
    };
    for (const Case& c : cases) {
        aim(c.stepX, c.stepY, c.range);
        setRandom({c.r1, c.r2});
        // The extra 0x30 checks that just the low four bits count as n, and the high word that D4
        // survives.
        setD(4, 0xABCD0000u | 0x30u | c.n);
        call(entry::kSetupShotLine);
        const uint32_t s = shot(4);
        EXPECT_EQ(peekWord(s + kEntityLineMajor), c.major) << c.what;
        EXPECT_EQ(peekWord(s + kEntityLineMinor + 2), c.minor) << c.what;
        EXPECT_EQ(peekLong(s + kEntityLineMajorStep), c.majorStep) << c.what;
        EXPECT_EQ(peekLong(s + kEntityLineMinorStep), c.minorStep) << c.what;
        EXPECT_EQ(peekWord(s + kEntityLineError + 2), c.major / 2) << c.what;
        EXPECT_EQ(d(4), 0xABCD0030u | c.n) << c.what;
        // Two random values are consumed even when n is 0.
        EXPECT_EQ(peekWord(var(kRandomTableIndex)), 2) << c.what;
    }
}

// The low three bits less 4 are added: 0xF8 gives -4 and 0x0F gives +3. The second call starts
// from the moved position, so 96 + 1 is 97.
TEST_F(Line, JitterMovesTheStartByMinusFourToPlusThree) {
    pokeWord(shot(4) + kEntityX, 100);
    pokeWord(shot(4) + kEntityY, 2);
    setRandom({0xF8, 0x0F});
    call(entry::kJitterShotPosition);
    EXPECT_EQ(peekWord(shot(4) + kEntityX), 96);
    EXPECT_EQ(peekWord(shot(4) + kEntityY), 5);
    setRandom({0x05, 0x04});
    call(entry::kJitterShotPosition);
    EXPECT_EQ(peekWord(shot(4) + kEntityX), 97);
    EXPECT_EQ(peekWord(shot(4) + kEntityY), 5);
}

}  // namespace
}  // namespace game::weapons::test
