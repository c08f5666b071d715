#include "render/planar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "chips/copper.h"
#include "runtime/machine.h"

namespace {

using chips::DisplaySegment;
using chips::SegmentList;
using render::kPictureHeight;
using render::kPicturePixels;
using render::kPictureWidth;
using Sim68k::emulatedMemory;

constexpr int kDisplayTop = 0x2C;  // first display line of DIWSTRT 0x2C81
constexpr uint32_t kUntouched = 0x12345678;

// A band covering picture lines first to last: its opening wait is on the beam line before.
DisplaySegment band(int first, int last, int planes, std::initializer_list<uint32_t> addresses) {
    DisplaySegment s;
    s.diwStart = 0x2C81;
    s.startPosition = static_cast<uint16_t>((first + kDisplayTop - 1) << 8);
    s.endPosition = static_cast<uint16_t>((last + kDisplayTop) << 8);
    s.planeCount = planes;
    s.planesChanged = addresses.size() != 0 ? 1 : 0;
    int k = 0;
    for (uint32_t a : addresses) s.planes[k++] = emulatedMemory + a;
    for (int i = 0; i < 256; ++i) s.palette[i] = static_cast<uint32_t>(i) * 0x010203u;
    return s;
}

struct Recorded {
    int start, end, count;
};

class PlanarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sim68k::resetMachineState();
        recorded.clear();
        frame.framePixels = pixels.data();
        frame.indexFrame = indices.data();
        frame.context = &recorded;
        frame.recordSegmentPalette = [](void* context, int start, int end, const uint32_t*,
                                        int count) {
            static_cast<std::vector<Recorded>*>(context)->push_back({start, end, count});
        };
    }
    uint8_t index(int x, int line) const {
        return indices[static_cast<size_t>(line * kPictureWidth + x)];
    }
    uint32_t pixel(int x, int line) const {
        return pixels[static_cast<size_t>(line * kPictureWidth + x)];
    }
    static void fill(uint32_t address, uint8_t value, uint32_t n = 40) {
        for (uint32_t i = 0; i < n; ++i) emulatedMemory[address + i] = value;
    }

    // Exactly the picture's size, so that a write past it is caught.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kPicturePixels, kUntouched);
    std::vector<uint8_t> indices = std::vector<uint8_t>(kPicturePixels, 0xEE);
    std::vector<Recorded> recorded;
    render::ChunkyFrame frame;
};

TEST_F(PlanarTest, PlaneBitsIndexThePaletteInRgbaOrder) {
    emulatedMemory[0x10000] = 0b10100000;
    emulatedMemory[0x11000] = 0b11000000;
    emulatedMemory[0x12000] = 0b10000000;
    DisplaySegment s = band(0, 0, 3, {0x10000, 0x11000, 0x12000});
    s.palette[7] = 0xF0112233;  // the top byte is not a colour
    planarToChunky({s}, frame);
    EXPECT_EQ(index(0, 0), 7);
    EXPECT_EQ(index(1, 0), 2);
    EXPECT_EQ(index(2, 0), 1);
    EXPECT_EQ(index(3, 0), 0);
    EXPECT_EQ(pixel(0, 0), 0xFF332211u);
    EXPECT_EQ(pixel(1, 0), 0xFF060402u);
    EXPECT_EQ(pixel(3, 0), 0xFF000000u);
    EXPECT_EQ(pixel(0, 1), kUntouched);

    uint32_t rgba[256] = {};
    render::convertPalette(s, rgba);
    EXPECT_EQ(rgba[7], 0xFF332211u);
    EXPECT_EQ(rgba[8], 0u);  // only 2^planes entries
}

TEST_F(PlanarTest, BandsContinueFromThePointersTheBandBeforeLeft) {
    constexpr uint32_t kPlane = 0x20000;
    // Line k of the plane starts with the byte 0x10 or 0x20 (alternating) plus k.
    for (uint32_t line = 0; line < 4; ++line) {
        fill(kPlane + 40 * line, static_cast<uint8_t>(((line & 1) != 0 ? 0x20 : 0x10) + line));
    }
    const SegmentList segments = {
        band(0, 1, 1, {kPlane}),
        band(6, 3, 1, {}),  // start after end: nothing, not even the pointers' advance
        band(5, 5, 1, {}),  // one line: converted from where the first band stopped
        band(8, 9, 1, {}),
    };
    planarToChunky(segments, frame);

    const auto firstPixels = [&](int line) {
        int v = 0;
        for (int x = 0; x < 8; ++x) v = (v << 1) | index(x, line);
        return v;
    };
    EXPECT_EQ(firstPixels(0), 0x10);
    EXPECT_EQ(firstPixels(1), 0x21);
    EXPECT_EQ(firstPixels(5), 0x12);
    EXPECT_EQ(firstPixels(8), 0x23);
    for (int line : {2, 3, 4, 6, 7, 10}) {
        EXPECT_EQ(pixel(0, line), kUntouched) << line;
        EXPECT_EQ(index(0, line), 0xEE) << line;
    }
    // Every band that paints a line gives the peer its palette, a band of one line too.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].start, 0);
    EXPECT_EQ(recorded[0].end, 1);
    EXPECT_EQ(recorded[0].count, 2);
    EXPECT_EQ(recorded[1].start, 5);
    EXPECT_EQ(recorded[1].end, 5);
    EXPECT_EQ(recorded[2].start, 8);
}

TEST_F(PlanarTest, ScrollPicksBitsFurtherAlongThePlane) {
    std::mt19937 random(99);
    for (uint32_t i = 0; i < 64; ++i) emulatedMemory[0x30000 + i] = static_cast<uint8_t>(random());
    const auto bitAt = [](int k) { return (emulatedMemory[0x30000 + k / 8] >> (7 - k % 8)) & 1; };
    struct Case {
        uint8_t scroll;
        int offset;
    };
    for (const Case c : {Case{0, 0}, Case{8, 56}, Case{63, 1}, Case{1, 63}, Case{35, 29}}) {
        SCOPED_TRACE(int{c.scroll});
        DisplaySegment s = band(0, 0, 1, {0x30000});
        s.scroll = c.scroll;
        planarToChunky({s}, frame);
        for (int x = 0; x < kPictureWidth; ++x) ASSERT_EQ(index(x, 0), bitAt(x + c.offset)) << x;
    }
}

TEST_F(PlanarTest, OddPlanesStepByTheSecondModulo) {
    constexpr uint32_t kEven = 0x40000, kOdd = 0x48000;
    // Plane 0 walks forward with modulo1 = 40 (80 bytes a line); plane 1 walks backwards with
    // modulo2 = -80 (-40 bytes a line).
    for (uint32_t line = 0; line < 3; ++line) {
        fill(kEven + 80 * line, line == 1 ? 0xFF : 0x00);
        fill(kOdd - 40 * line, line == 2 ? 0xFF : 0x00);
    }
    DisplaySegment s = band(0, 2, 2, {kEven, kOdd});
    s.modulo1 = 40;
    s.modulo2 = -80;
    planarToChunky({s}, frame);
    EXPECT_EQ(index(0, 0), 0);
    EXPECT_EQ(index(0, 1), 1);
    EXPECT_EQ(index(0, 2), 2);
    EXPECT_EQ(index(319, 2), 2);
}

TEST_F(PlanarTest, NothingIsReadOrWrittenOutsideMemoryOrPicture) {
    // A band running to the end-of-list wait (beam line 255) past the picture's last line, with
    // planes at both ends of emulated memory walking out of it.
    fill(Sim68k::kMemorySize - 20, 0xFF, 20);
    fill(0, 0xFF, 40);
    DisplaySegment s = band(190, 0, 3, {Sim68k::kMemorySize - 20, 40, 0});
    s.endPosition = 0xFFFE;
    s.modulo1 = 400;
    s.modulo2 = -200;
    planarToChunky({s}, frame);
    // Line 190: plane 0 has 20 bytes of ones then the end of memory; plane 1 has zeros, plane 2
    // ones.
    EXPECT_EQ(index(0, 190), 5);
    EXPECT_EQ(index(159, 190), 5);
    EXPECT_EQ(index(160, 190), 4);
    EXPECT_EQ(index(0, 191), 0);
    EXPECT_EQ(index(319, 199), 0);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(kPicturePixels));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].start, 190);
}

TEST_F(PlanarTest, CapturedCopperListBecomesThePicture) {
    // One plane at 0x50000: a first band of colour 1 over 0/1 stripes, then from beam line 0x40 the
    // same plane with the palette's entry 1 changed.
    fill(0x50000, 0xAA, 40 * 200);
    constexpr uint32_t kList = 0x60000;
    const uint32_t list[] = {
        0x008E2C81, 0x01001200, 0x00E00005, 0x00E20000, 0x01080000,
        0x01800000, 0x01820F00, 0x4001FFFE, 0x018200F0, 0xFFFFFFFE,
    };
    for (uint32_t i = 0; i < std::size(list); ++i) Sim68k::writeLong(kList + 4 * i, list[i]);

    static render::ChunkyFrame* target = nullptr;
    target = &frame;
    chips::CopperState state;
    state.consumer = [](const SegmentList& segments) { render::planarToChunky(segments, *target); };
    state.captureCopperList(kList);

    // The wait on beam line 0x40 takes effect from picture line 0x40 - 0x2C + 1 = 21.
    EXPECT_EQ(pixel(0, 0), 0xFF0000F0u);
    EXPECT_EQ(pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(pixel(0, 20), 0xFF0000F0u);
    EXPECT_EQ(pixel(0, 21), 0xFF00F000u);
    EXPECT_EQ(pixel(0, 199), 0xFF00F000u);
    EXPECT_EQ(pixel(1, 199), 0xFF000000u);
}

}  // namespace
