/*
 * Runs position and visibility routines on a simulated 68000 machine and checks the registers,
 * memory and flags they leave. A test pokes size-class offsets, entity fields or camera variables
 * into memory, loads the registers and calls an entry address. Upper register halves often carry
 * marker values, so a routine that writes beyond its result word is caught. The view tests send
 * their queries through one helper, which returns Z as the answer and checks that the other
 * registers and flags come out as expected.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/helpers_fixture.h"

namespace helperstest {
namespace {

using namespace Sim68k;

class Positions : public HelpersTest {
protected:
    static constexpr uint32_t kHost = 0x110000;
    static constexpr uint32_t kPlaced = 0x110100;

    // An entry is two words, x then y, so size class 3 starts 12 bytes into the table and its y is
    // at byte 14.
    void offsets(uint32_t table, uint16_t sizeClass, uint16_t x, uint16_t y) {
        pokeWord(table + 4u * sizeClass, x);
        pokeWord(table + 4u * sizeClass + 2, y);
    }
};

TEST_F(Positions, HotspotAndFootPositionsAddTheSizeClassOffsets) {
    offsets(kHotspotOffsets, 3, 8, 16);
    // 0xFFFC is -4 as a word, so the foot's y is 200 - 4 = 196.
    offsets(kFootOffsets, 3, 4, 0xFFFC);
    pokeWord(kHost + kEntityX, 100);
    pokeWord(kHost + kEntityY, 200);
    pokeWord(kHost + kEntitySizeClass, 3);
    struct Case {
        uint32_t routine;
        uint16_t x, y;
    };
    for (const Case& c :
         {Case{entry::kHotspotPosition, 108, 216}, Case{entry::kFootPosition, 104, 196}}) {
        setA(6, kHost);
        setA(0, 0x00ABCDEF);
        setD(0, 0x11110000);
        setD(1, 0x22220000);
        call(c.routine);
        EXPECT_EQ(d(0), 0x11110000u | c.x);
        EXPECT_EQ(d(1), 0x22220000u | c.y);
        EXPECT_EQ(a(0), 0x00ABCDEFu);
    }
}

TEST_F(Positions, OffsetArithmeticRoundTripsAndKeepsD4) {
    offsets(kHotspotOffsets, 2, 8, 0xFFF0);
    offsets(kFootOffsets, 2, 5, 7);
    setD(4, 0xCAFE0002);  // callers carry another value in the upper word
    setD(0, 0x11110064);
    setD(1, 0x222200C8);
    setA(0, 0x00ABCDEF);
    call(entry::kSubtractHotspotOffset);
    // 100 - 8 is 92 (0x5C); subtracting 0xFFF0, which is -16, raises y from 200 to 216 (0xD8).
    EXPECT_EQ(d(0), 0x1111005Cu);
    EXPECT_EQ(d(1), 0x222200D8u);
    // D0, D1 and D4 are not reloaded here, so this call works on the previous result and needs
    // size class 2 still in D4's low word.
    call(entry::kAddHotspotOffset);
    EXPECT_EQ(d(0), 0x11110064u);
    EXPECT_EQ(d(1), 0x222200C8u);
    setD(5, 0x55555555);
    call(entry::kSubtractFootOffset);
    EXPECT_EQ(d(0), 0x1111005Fu);
    EXPECT_EQ(d(1), 0x222200C1u);
    EXPECT_EQ(d(4), 0xCAFE0002u);
    EXPECT_EQ(d(5), 0x55555555u);
    EXPECT_EQ(a(0), 0x00ABCDEFu);
}

TEST_F(Positions, PlaceAtHotspotPutsTheFootOnTheHostsHotspot) {
    offsets(kHotspotOffsets, 1, 8, 16);
    offsets(kFootOffsets, 4, 4, 4);
    pokeWord(kHost + kEntityX, 100);
    pokeWord(kHost + kEntityY, 200);
    pokeWord(kHost + kEntitySizeClass, 1);
    pokeWord(kPlaced + kEntitySizeClass, 4);
    setA(6, kHost);
    setA(4, kPlaced);
    setD(4, 0xCAFE0000);
    call(entry::kPlaceAtHotspot);
    // The host's hotspot is (100 + 8, 200 + 16) = (108, 216); taking off the placed entity's foot
    // offset (4, 4) gives (104, 212).
    EXPECT_EQ(peekWord(kPlaced + kEntityX), 104);
    EXPECT_EQ(peekWord(kPlaced + kEntityY), 212);
    EXPECT_EQ(d(0) & 0xFFFF, 104u);
    EXPECT_EQ(d(1) & 0xFFFF, 212u);
    // The low word ends as the placed entity's size class while the upper word is kept.
    EXPECT_EQ(d(4), 0xCAFE0004u);
}

// Runs a view test from a known register file and flag state; returns Z.
class ViewTests : public HelpersTest {
protected:
    bool near(uint32_t routine, int16_t x, int16_t y) {
        setD(0, 0xAAAA0000 | static_cast<uint16_t>(x));
        setD(1, 0xBBBB0000 | static_cast<uint16_t>(y));
        for (int n = 2; n < 8; ++n) setD(n, 0x01010101u * static_cast<uint32_t>(n));
        setD(7, 0x0707F707);  // a negative low word: N must come from it
        // N and Z start clear and X, V and C set, so the routine itself has to set N and clear V
        // and C, and must leave X alone.
        statusRegister = (statusRegister & ~0xFFu) | kFlagX | kFlagV | kFlagC;
        call(routine);
        EXPECT_EQ(d(0), 0xAAAA0000u | static_cast<uint16_t>(x));
        EXPECT_EQ(d(1), 0xBBBB0000u | static_cast<uint16_t>(y));
        for (int n = 2; n < 7; ++n) EXPECT_EQ(d(n), 0x01010101u * static_cast<uint32_t>(n));
        EXPECT_EQ(d(7), 0x0707F707u);
        EXPECT_TRUE(flag(kFlagN));
        EXPECT_FALSE(flag(kFlagV));
        EXPECT_FALSE(flag(kFlagC));
        EXPECT_TRUE(flag(kFlagX));
        return flag(kFlagZ);
    }
};

TEST_F(ViewTests, PointNearViewHasInclusiveBoundsAroundTheCamera) {
    pokeWord(var(kCameraX), 100);
    pokeWord(var(kCameraY), 50);
    struct Case {
        int16_t x, y;
        bool inside;
    };
    // Camera (100, 50) accepts x from 100 - 48 to 100 + 352 and y from 50 - 64 to 50 + 208. For x
    // = -32768 the distance to the camera does not fit a signed word, yet the point must still be
    // outside.
    const Case cases[] = {
        {52, 100, true},   {452, 100, true},  {51, 100, false}, {453, 100, false},
        {200, -14, true},  {200, 258, true},  {200, -15, false}, {200, 259, false},
        {-32768, 100, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(near(entry::kIsPointNearView, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(ViewTests, CellNearViewAcceptsThreeCellsAround) {
    struct Case {
        uint16_t cameraX, cameraY;
        int16_t column, row;
        bool inside;
    };
    // A camera at 0 accepts columns -3 to 19 and rows -3 to 11. Camera x 0x8000 is cell 0x800 at
    // 16 pixels a cell, so column 0x7FD is inside; a signed shift would give -0x800.
    const Case cases[] = {
        {0, 0, -3, -3, true},  {0, 0, 19, 11, true}, {0, 0, -4, 0, false}, {0, 0, 20, 0, false},
        {0, 0, 0, -4, false},  {0, 0, 0, 12, false},
        {0x8000, 0, 0x800 - 3, 0, true},  // the camera's shift is unsigned
    };
    for (const Case& c : cases) {
        pokeWord(var(kCameraX), c.cameraX);
        pokeWord(var(kCameraY), c.cameraY);
        EXPECT_EQ(near(entry::kIsCellNearView, c.column, c.row), c.inside)
            << c.column << "," << c.row;
    }
}

TEST_F(Positions, OtherPlayerGivesThePartnerAndComparesWithPlayerOne) {
    const uint32_t p1 = var(kPlayer1Entity), p2 = var(kPlayer2Entity);
    struct Case {
        uint32_t a6, a4;
        bool z;
    };
    // Z reports whether A6 is player one. An address that is neither player gets player one in A4,
    // with Z clear.
    for (const Case& c : {Case{p1, p2, true}, Case{p2, p1, false}, Case{0x110000, p1, false}}) {
        setA(6, c.a6);
        call(entry::kOtherPlayer);
        EXPECT_EQ(a(4), c.a4);
        EXPECT_EQ(flag(kFlagZ), c.z);
    }
}

}  // namespace
}  // namespace helperstest
