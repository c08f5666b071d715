/*
 * Runs the pixel, line and box routines on a small playfield buffer and reads the result back from
 * its four bitplanes. In the tests of straight lines and boxes the random source is replaced by a
 * counter, so a pixel's colour tells which call drew it. Scanning the whole top left corner finds
 * stray pixels as well as missing ones, which requires clearing it before each case. Call counts
 * run on through a test, so they are compared as differences where several cases share one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "tests/game/helpers_fixture.h"

namespace helperstest {
namespace {

using namespace Sim68k;
using Point = std::pair<int, int>;

class Lines : public HelpersTest {
protected:
    void SetUp() override {
        HelpersTest::SetUp();
        pokeLong(var(kDrawScreen), kBuffer);
        pokeLong(var(kBitmapRowBytes), kRowBytes);
    }

    // randomNext as a counter: call n (from 1) returns 0xABCD0000 + n, so pixel colours tell the
    // order in which the pixels were drawn (the first fifteen calls give non-zero colours).
    void countingRandom() {
        fakeRoutine(entry::kRandomNext, [this] {
            const auto n = static_cast<uint32_t>(callsOf(entry::kRandomNext).size());
            // The call being served is already in the log, so the count starts at 1. The upper
            // half is noise that the plotting must ignore, since only the low four bits are
            // colour.
            D(0).value = static_cast<int32_t>(0xABCD0000u + n);
        });
    }
    size_t randomCalls() { return callsOf(entry::kRandomNext).size(); }

    // Every pixel of the 64 by 32 corner that has a colour.
    std::set<Point> drawnPixels() const {
        std::set<Point> points;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                // A pixel drawn in colour 0 looks the same as one never drawn, so expected sets
                // hold only for lines in non-zero colours.
                if (pixel(kBuffer, x, y) != 0) points.insert({x, y});
            }
        }
        return points;
    }
    void clearCorner() {
        // Clears the full width of the 32 rows, not only the 64 pixels that are scanned, so the
        // clipping test can also look at the bytes right of x = 320.
        for (uint32_t p = 0; p < 4; ++p) {
            for (uint32_t i = 0; i < 32 * kRowBytes; ++i) pokeByte(kBuffer + p * 0x2130 + i, 0);
        }
    }
};

TEST_F(Lines, PlotPixelSetsAndClearsThePlaneBits) {
    // The planes start out opposite to what colour 5, binary 0101, demands: planes 0 and 2 must
    // gain the bit and planes 1 and 3 must lose it. Pixel 17 is the second bit of the row's second
    // word, hence byte offset 2 and mask 0x4000.
    pokeWord(kBuffer + 2, 0x0000);
    pokeWord(kBuffer + 0x2130 + 2, 0xFFFF);
    pokeWord(kBuffer + 2 * 0x2130 + 2, 0x0000);
    pokeWord(kBuffer + 3 * 0x2130 + 2, 0xFFFF);
    // Each register gets its own pattern, so the checks below show that plotting changes none of
    // them.
    for (int n = 0; n < 8; ++n) setD(n, 0x11111111u * static_cast<uint32_t>(n));
    setD(0, 0xFFFFFFF5);  // colour 5; bits above the fourth are ignored
    setD(6, 0xAAAA0011);  // x = 17
    setD(7, 0xBBBB0000);  // y = 0
    setA(0, 0x00ABCDEF);
    call(entry::kPlotPixel);
    EXPECT_EQ(peekWord(kBuffer + 2), 0x4000);
    EXPECT_EQ(peekWord(kBuffer + 0x2130 + 2), 0xBFFF);
    EXPECT_EQ(peekWord(kBuffer + 2 * 0x2130 + 2), 0x4000);
    EXPECT_EQ(peekWord(kBuffer + 3 * 0x2130 + 2), 0xBFFF);
    EXPECT_EQ(d(0), 0xFFFFFFF5u);
    EXPECT_EQ(d(6), 0xAAAA0011u);
    EXPECT_EQ(d(7), 0xBBBB0000u);
    for (int n = 1; n < 6; ++n) EXPECT_EQ(d(n), 0x11111111u * static_cast<uint32_t>(n));
    EXPECT_EQ(a(0), 0x00ABCDEFu);

    // The last pixel inside the clipping limits, which must still be drawn.
    setD(6, 319);
    setD(7, 199);
    setD(0, 9);
    call(entry::kPlotPixel);
    EXPECT_EQ(pixel(kBuffer, 319, 199), 9u);
}

TEST_F(Lines, PlotPixelClipsTo320By200) {
    clearCorner();
    // One point just outside each side; -1 arrives as the word 0xFFFF.
    for (auto [x, y] : {Point{320, 0}, Point{-1, 5}, Point{0, 200}, Point{5, -1}}) {
        setD(0, 15);
        setD(6, static_cast<uint16_t>(x));
        setD(7, static_cast<uint16_t>(y));
        call(entry::kPlotPixel);
    }
    EXPECT_TRUE(drawnPixels().empty());
    // x = 320 would have been the first pixel of the row's last bytes: still untouched.
    EXPECT_EQ(peekWord(kBuffer + 40), 0);
}

TEST_F(Lines, StraightLinesTakeOneRandomColourPerPixel) {
    countingRandom();
    struct Case {
        uint32_t routine;
        int x1, y1, x2, y2;
        std::vector<Point> pixels;  // in drawing order
    };
    // A line is drawn from its first point to its second, both included. Nothing is drawn, and no
    // random number taken, when the points coincide or the line is not parallel to the routine's
    // axis. The cases take 14 numbers in all, so every colour stays between 1 and 14; adding
    // pixels beyond 15 would produce a colour 0 that the scan misses.
    const Case cases[] = {
        {entry::kDrawHorizontalLine, 10, 5, 7, 5, {{10, 5}, {9, 5}, {8, 5}, {7, 5}}},
        {entry::kDrawHorizontalLine, 3, 6, 5, 6, {{3, 6}, {4, 6}, {5, 6}}},
        {entry::kDrawHorizontalLine, 4, 5, 4, 5, {}},
        {entry::kDrawHorizontalLine, 1, 2, 8, 3, {}},
        {entry::kDrawVerticalLine, 3, 2, 3, 5, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {entry::kDrawVerticalLine, 9, 4, 9, 2, {{9, 4}, {9, 3}, {9, 2}}},
        {entry::kDrawVerticalLine, 3, 2, 4, 5, {}},
        {entry::kDrawVerticalLine, 3, 2, 3, 2, {}},
    };
    for (const Case& c : cases) {
        clearCorner();
        const size_t before = randomCalls();
        setD(0, static_cast<uint16_t>(c.x1));
        // D1 and D3 have different upper halves, so the y values must be compared as words: as
        // longs, 5 and 5 would differ and no horizontal line would appear.
        setD(1, 0x11110000 | static_cast<uint16_t>(c.y1));
        setD(2, static_cast<uint16_t>(c.x2));
        setD(3, 0x33330000 | static_cast<uint16_t>(c.y2));
        setD(5, 0x55555555);
        call(c.routine);
        ASSERT_EQ(randomCalls() - before, c.pixels.size()) << c.x1 << "," << c.y1;
        std::set<Point> expected;
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            expected.insert(c.pixels[i]);
            // `before` counts the calls of earlier cases, so pixel i of this case was coloured by
            // call before + i + 1.
            const uint32_t colour = static_cast<uint32_t>(before + i + 1) & 15;
            EXPECT_EQ(pixel(kBuffer, c.pixels[i].first, c.pixels[i].second), colour);
        }
        EXPECT_EQ(drawnPixels(), expected) << c.x1 << "," << c.y1;
        EXPECT_EQ(d(1), 0x11110000u | static_cast<uint16_t>(c.y1));
        EXPECT_EQ(d(5), 0x55555555u);
    }
}

TEST_F(Lines, BoxDrawsFourEdgesAndLeavesTheCornersInD0ToD3) {
    countingRandom();
    clearCorner();
    setD(0, 10);
    setD(1, 10);
    setD(2, 20);
    setD(3, 15);
    call(entry::kDrawBox);
    // Each edge includes both of its corners: y from 10 to 15 is 6 pixels and x from 10 to 20 is
    // 11. The corners are drawn twice, and the total of 34 counts both times.
    EXPECT_EQ(randomCalls(), 6u + 6u + 11u + 11u);
    // Left (calls 1-6), right (7-12), top (13-23), bottom (24-34): the corners keep the colour
    // of the horizontal edges.
    EXPECT_EQ(pixel(kBuffer, 10, 10), 13u);
    // Call 23 ends the top edge and leaves colour 7. Calls 16 and 32 give colour 0, at (13, 10)
    // and (18, 15), so single pixels are checked here and not the whole outline.
    EXPECT_EQ(pixel(kBuffer, 20, 10), 23u & 15);
    EXPECT_EQ(pixel(kBuffer, 10, 15), 24u & 15);
    EXPECT_EQ(pixel(kBuffer, 20, 15), 34u & 15);
    EXPECT_EQ(pixel(kBuffer, 10, 12), 3u);
    EXPECT_EQ(pixel(kBuffer, 20, 12), 9u);
    // The inside stays empty, and the next two checks find nothing just beyond the left and right
    // ends.
    EXPECT_EQ(pixel(kBuffer, 15, 12), 0u);
    EXPECT_EQ(pixel(kBuffer, 9, 10), 0u);
    EXPECT_EQ(pixel(kBuffer, 21, 15), 0u);
    EXPECT_EQ(d(0), 10u);
    EXPECT_EQ(d(3), 15u);
    // The corners are stored as four words in the order x1, y1, x2, y2, so y2 is at offset 6.
    EXPECT_EQ(peekWord(var(kBoxCorners)), 10);
    EXPECT_EQ(peekWord(var(kBoxCorners) + 6), 15);

    // Corners come back sign-extended; a clipped edge still draws its other pixels.
    setD(0, 0x0000FFFE);
    setD(1, 0x00000002);
    setD(2, 0x00000003);
    setD(3, 0x00000004);
    call(entry::kDrawBox);
    EXPECT_EQ(d(0), 0xFFFFFFFEu);
    EXPECT_EQ(d(2), 3u);
}

TEST_F(Lines, DrawLineStepsAlongTheMajorAxis) {
    struct Case {
        int x1, y1, x2, y2;
        std::set<Point> pixels;
    };
    // The axis with the longer distance moves at every step and the other one only at some. From
    // (0, 0) to (4, 2), y moves at the second and fourth step. Drawn backwards, y again moves at
    // the second and fourth step, so the line covers (3, 2) and (1, 1) instead of (1, 0) and (3,
    // 1): direction matters. Equal end points still draw one pixel.
    const Case cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {5, 5, 5, 5, {{5, 5}}},
        {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
        {-2, 0, 2, 0, {{0, 0}, {1, 0}, {2, 0}}},  // 4094 and 4095 are clipped
        {10, 20, 12, 10, {{10, 20}, {10, 19}, {10, 18}, {11, 17}, {11, 16}, {11, 15}, {11, 14},
                          {11, 13}, {12, 12}, {12, 11}, {12, 10}}},
    };
    for (const Case& c : cases) {
        clearCorner();
        setD(0, static_cast<uint16_t>(c.x1));
        setD(1, 0x11110000 | static_cast<uint16_t>(c.y1));
        setD(2, static_cast<uint16_t>(c.x2));
        setD(3, static_cast<uint16_t>(c.y2));
        // D4 carries the line's colour; 7 is non-zero, so every drawn pixel is visible to the
        // scan.
        setD(4, 7);
        setA(0, 0x00ABCDEF);
        setA(3, 0x00123456);
        call(entry::kDrawLine);
        EXPECT_EQ(drawnPixels(), c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        for (const Point& p : c.pixels) EXPECT_EQ(pixel(kBuffer, p.first, p.second), 7u);
        EXPECT_EQ(d(1), 0x11110000u | static_cast<uint16_t>(c.y1));
        EXPECT_EQ(a(0), 0x00ABCDEFu);
        EXPECT_EQ(a(3), 0x00123456u);
    }
    // These variables are read after the loop and so describe the last line drawn; a new final
    // case may change the expected divisor.
    EXPECT_EQ(peekWord(var(kLineColour)), 7);
    EXPECT_EQ(peekWord(var(kLineDivisor)), 1);
    // A step is packed with x in the upper word and y in the lower. 0x0FFF is -1 in twelve bits: 5
    // + 0x0FFF = 0x1004, whose low twelve bits are 4.
    EXPECT_EQ(peekLong(var(kLineStepLeft)), 0x0FFF0000u);
    EXPECT_EQ(peekLong(var(kLineStepUp)), 0x00000FFFu);
}

}  // namespace
}  // namespace helperstest
