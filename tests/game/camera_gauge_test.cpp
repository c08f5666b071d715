// The boss gauge: the frame bar in plane 0 and the complement of the fill bar in plane 3, over 16
// rows of the panel centre, with nothing else touched.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/camera_fixture.h"

namespace cameratest {
namespace {

using BossGauge = CameraTest;

TEST_F(BossGauge, FrameAndFillCombineIntoOneGauge) {
    struct Case {
        uint16_t frame, fill;
        uint32_t m, e;  // lengths drawn
    };
    const Case cases[] = {{64, 64, 64, 64}, {40, 0, 40, 0}, {100, 100, 64, 64}, {0, 0, 0, 0},
                          {20, 30, 20, 30}, {33, 7, 33, 7}, {0xFF, 0x41, 64, 64}};
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < kPanelBytes; ++i) pokeByte(kPanel + i, kPanelFill);
        setD(6, 0xABCD0000u | c.frame);
        setD(7, c.fill);
        call(entry::kDrawBossGauges);
        for (uint32_t row = 5; row <= 20; ++row) {
            for (uint32_t x = 0; x < 64; ++x) {
                ASSERT_EQ(panelBit(0, 128 + x, row), x < c.m) << c.frame << "/" << c.fill << " x " << x;
                ASSERT_EQ(panelBit(3, 128 + x, row), x >= c.e) << c.frame << "/" << c.fill << " x " << x;
            }
        }
    }
}

TEST_F(BossGauge, OnlyTheFieldOfPlanesZeroAndThreeIsWritten) {
    setD(6, 20);
    setD(7, 30);
    call(entry::kDrawBossGauges);
    for (uint32_t plane = 0; plane < 5; ++plane) {
        for (uint32_t row = 0; row < 24; ++row) {
            for (uint32_t byte = 0; byte < kPanelRowBytes; ++byte) {
                const bool field = (plane == 0 || plane == 3) && row >= 5 && row <= 20 && byte >= 16 && byte < 24;
                if (field) continue;
                ASSERT_EQ(peekByte(kPanel + plane * kPanelPlaneBytes + row * kPanelRowBytes + byte), kPanelFill)
                    << plane << " " << row << " " << byte;
            }
        }
    }
    for (uint32_t x = 20; x < 30; ++x) {  // fill past the frame: both planes clear
        EXPECT_FALSE(panelBit(0, 128 + x, 12));
        EXPECT_FALSE(panelBit(3, 128 + x, 12));
    }
    EXPECT_EQ(peekByte(kPanel + kPanelPlaneBytes * 4 + 1), kPanelFill);
}

}  // namespace
}  // namespace cameratest
