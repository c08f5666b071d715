/*
 * Checks the routines that lay a grid of 16-pixel cells around the camera, turn positions into
 * cell addresses, close narrow gaps, find the nearest live player and scan tile rays for goals.
 * Inputs and answers travel in registers as well as memory, so many tests fill registers with
 * marker values to show which halves a routine must keep. The grid tests address cells by row and
 * column, with column 0 and column 29 as border. The ray tests build their own small tile map,
 * direction list and range limits, then change a few tiles per case.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

class NavGrid : public PlayersTest {};

TEST_F(NavGrid, OriginIsThreeCellsBeforeTheCameraCellAndNeverNegative) {
    struct Case {
        uint16_t cameraX, cameraY, x, y;
    };
    // The camera position is cut to whole cells, three are taken off, and the result is in pixels.
    // For 70 that is cell 4, then 1, so 16; for 47 it is cell 2, then -1, which is held at 0. For
    // 0x205 it is cell 0x20, then 0x1D, so 0x1D0.
    for (const Case& c : {Case{70, 0, 16, 0}, Case{63, 64, 0, 16}, Case{0, 47, 0, 0},
                          Case{0x205, 0x1FF, 0x1D0, 0x1C0}}) {
        pokeWord(var(kCameraX), c.cameraX);
        pokeWord(var(kCameraY), c.cameraY);
        // The marker in the high halves must survive, since the answers are written as words only.
        setD(2, 0xAAAA1234);
        setD(3, 0xBBBB1234);
        call(entry::kNavGridOriginFromCamera);
        EXPECT_EQ(d(2), 0xAAAA0000u | c.x) << c.cameraX;
        EXPECT_EQ(d(3), 0xBBBB0000u | c.y) << c.cameraY;
    }
}

TEST_F(NavGrid, CellOfEntityTakesTheHotspotAndFallsBackToTheFirstMapCell) {
    // With this hotspot, an entity at (ox - 8, oy + 4) has its reference point exactly on the grid
    // origin. The cases below are offsets from that position.
    setHotspot(2, 8, -4);
    pokeWord(field(kP1, kEntitySizeClass), 2);
    struct Case {
        int16_t x, y;
        uint32_t cellAddress;
    };
    const int16_t ox = 0x100, oy = 0x80;
    // The cell is the pixel distance from the origin divided by 16, plus 1 to step over the
    // border. In the last case 3 cells right and 2 down give row 3, column 4. A remainder of 15
    // pixels does not change the cell. Points outside the columns end at cell (1, 1) instead of an
    // address off the grid.
    for (const Case& c : {Case{ox - 8, oy + 4, cell(1, 1)},                 // at the origin
                          Case{ox - 9, oy + 4, cell(1, 1)},                 // one pixel left of it
                          Case{ox - 8 + 28 * 16, oy + 4, cell(1, 29)},      // 28 cells right: border
                          Case{ox - 8 + 29 * 16, oy + 4, cell(1, 1)},       // 29 cells right
                          Case{ox - 8 + 15, oy + 4 + 18 * 16 + 15, cell(19, 1)},
                          Case{ox - 8 + 3 * 16, oy + 4 + 2 * 16, cell(3, 4)}}) {
        place(kP1, c.x, c.y);
        setA(6, record(kP1));
        setD(0, 0x11112222);
        setD(1, 0x33334444);
        setD(2, ox);
        setD(3, oy);
        setD(7, 0x77777777);
        call(entry::kNavCellOfEntity);
        EXPECT_EQ(a(1), c.cellAddress) << c.x << "," << c.y;
        EXPECT_EQ(dw(0), 0x2222);
        EXPECT_EQ(dw(1), 0x4444);
        // The entity form keeps all of D7, while the point form tested next takes the size class
        // there and overwrites it.
        EXPECT_EQ(d(7), 0x77777777u);
    }
}

TEST_F(NavGrid, CellOfPointLeavesFourTimesTheSizeClassInD7) {
    setHotspot(3, 16, 16);
    // The hotspot's 16 pixels cancel the -16, which leaves 5 cells right and 7 down of the origin,
    // so row 8, column 6.
    setD(0, 0x100 - 16 + 5 * 16);
    setD(1, 0x80 - 16 + 7 * 16);
    setD(2, 0x100);
    setD(3, 0x80);
    setD(7, 3);
    call(entry::kNavCellOfPoint);
    EXPECT_EQ(a(1), cell(8, 6));
    EXPECT_EQ(dw(7), 12);
    EXPECT_EQ(dw(0), 0x100 - 16 + 5 * 16);
}

TEST_F(NavGrid, GapsOneCellWideAreClosed) {
    // The grid starts fully free so that every nonzero cell comes either from a wall set below or
    // from the routine.
    for (int i = 0; i < kNavCells; ++i) pokeByte(var(kScratchArea) + static_cast<uint32_t>(i), 0);
    for (int r = 0; r < 20; ++r) {
        pokeByte(cell(r, 0), 0xE0);
        pokeByte(cell(r, 29), 0xE0);
    }
    // Row 2: border, free, wall, free, free, wall, ... free at 28 after a wall at 27.
    pokeByte(cell(2, 2), 0x80);
    pokeByte(cell(2, 5), 0x80);
    pokeByte(cell(2, 27), 0x80);
    // Rows 4-6: a passage one cell wide running down column 10.
    for (int r = 4; r <= 6; ++r) {
        for (int c = 1; c <= 28; ++c) {
            if (c != 10) pokeByte(cell(r, c), 0x80);
        }
    }
    setD(6, 0x66666666);
    setA(1, 0x12345678);
    call(entry::kFillNavGridGaps);
    // Filled cells read 0xFF, unlike the 0x80 of the walls placed above, so the two can be told
    // apart. Column 1 lies between the border and the wall at 2 and is closed; columns 3 and 4
    // form a gap two cells wide and stay free.
    EXPECT_EQ(peekByte(cell(2, 1)), 0xFF);
    EXPECT_EQ(peekByte(cell(2, 3)), 0);
    EXPECT_EQ(peekByte(cell(2, 4)), 0);
    EXPECT_EQ(peekByte(cell(2, 6)), 0);
    EXPECT_EQ(peekByte(cell(2, 28)), 0xFF);
    EXPECT_EQ(peekByte(cell(2, 26)), 0);
    for (int r = 4; r <= 6; ++r) EXPECT_EQ(peekByte(cell(r, 10)), 0xFF) << r;
    EXPECT_EQ(peekByte(cell(3, 10)), 0);
    EXPECT_EQ(peekByte(cell(1, 1)), 0);  // the free row above stays free
    EXPECT_EQ(d(6), 0x66666666u);
    EXPECT_EQ(a(1), 0x12345678u);
}

TEST_F(NavGrid, NearestLivePlayerPrefersPlayer1OnATie) {
    place(3, 100, 100);
    setA(6, record(3));
    struct Case {
        uint8_t p1State, p2State;
        int16_t p1x, p2x;
        uint32_t a4;
        uint16_t distance;
    };
    // All three entities share y = 100, so the distance is the difference in x alone. In the
    // second case both players are 30 pixels away and player 1 wins; in the third, 40 beats 50.
    for (const Case& c : {Case{0x00, 0x80, 130, 150, record(kP2), 50},
                          Case{0x80, 0x80, 130, 70, record(kP1), 30},
                          Case{0x80, 0x80, 150, 60, record(kP2), 40},
                          Case{0x00, 0x00, 130, 150, 0, 0xFFFF}}) {
        activate(kP1, c.p1State);
        activate(kP2, c.p2State);
        place(kP1, c.p1x, 100);
        place(kP2, c.p2x, 100);
        pokeWord(field(kP1, kEntityLayer), 2);
        pokeWord(field(kP2, kEntityLayer), 3);
        call(entry::kFindNearestLivePlayer);
        EXPECT_EQ(a(4), c.a4);
        EXPECT_EQ(dw(3), c.distance);
        // D0 is 1 even when no player is live, so a caller has to tell failure by A4 being 0 or by
        // the distance 0xFFFF.
        EXPECT_EQ(d(0), 1u);
        if (c.a4 != 0) {
            // D5 packs the position of the chosen player, y in the high word and x in the low
            // word.
            EXPECT_EQ(d(5), (100u << 16) | static_cast<uint16_t>(c.a4 == record(kP1) ? c.p1x : c.p2x));
            EXPECT_EQ(dw(4), c.a4 == record(kP1) ? 2 : 3);
        }
    }
}

// A 16 x 16 tile map of 32 bytes a row; rays go right (index 2), then down (4), then up-left (7).
class RayScan : public PlayersTest {
protected:
    static constexpr uint32_t kMap = 0x140000;
    static constexpr uint16_t kRow = 32;
    static constexpr uint32_t kRays = 0x141000;
    static constexpr uint32_t kMasks = 0x142000;

    void SetUp() override {
        PlayersTest::SetUp();
        pokeLong(var(kTileMapPtr), kMap);
        pokeWord(var(kMapRowBytes), kRow);
        // Byte steps to the eight neighbours, clockwise from up. A tile takes 2 bytes and a row
        // 32, so up-right is -32 + 2 = -30.
        const int16_t steps[8] = {-kRow, -kRow + 2, 2, kRow + 2, kRow, kRow - 2, -2, -kRow - 2};
        for (uint32_t i = 0; i < 8; ++i) {
            pokeWord(var(kNeighbourOffsets) + 2 * i, static_cast<uint16_t>(steps[i]));
            pokeWord(var(kScreenEdgeDistances) + 2 * i, 10);
        }
        // Each entry is a pair of words whose first word is a direction index, and 0xFFFF ends the
        // list. The filler 0x5555 must not turn up in any answer.
        const uint16_t list[] = {2, 0x5555, 4, 0x5555, 7, 0x5555, 0xFFFF, 0};
        for (uint32_t i = 0; i < 8; ++i) pokeWord(kRays + 2 * i, list[i]);
        pokeLong(var(kRayDirectionList), kRays);
        for (uint32_t i = 0; i < 16 * 16; ++i) pokeWord(kMap + 2 * i, 0x0200);  // floor, level 1
        // The partner's level selects the byte at offset 1 of the range table, so the default
        // range is 6 cells.
        pokeWord(field(kP2, kEntityAiLevel), 1);
        pokeByte(var(kAiRangeTable) + 1, 6);
        pokeByte(kMasks + 3, 0x04);  // tile 383
        // This long covers the X word and the Y word of the goal cell together, and its marker
        // shows whether a failed scan wrote to them.
        pokeLong(var(kGoalScanCellX), 0xABCDEF01);
    }
    uint32_t at(int row, int column) const { return kMap + static_cast<uint32_t>(row * kRow + column * 2); }
    void scan(int row, int column, uint16_t mask = 0x04) {
        setA(0, at(row, column));
        setA(1, kMasks);
        setD(3, mask);
        // The level a ray may travel on, matching the floor tiles of the map.
        setD(5, 0x0200);
        setA(6, record(kP2));
        call(entry::kScanRaysForTileKind);
    }
};

TEST_F(RayScan, FirstGoalOfTheListOrderWinsWithItsStepCount) {
    pokeWord(at(5, 7), 0x3A00);             // goal marker, 3 cells right of (5, 4)
    pokeWord(at(6, 4), 0x3A00);             // another one cell down: the right ray comes first
    scan(5, 4);
    // D0 is a direction code, not the index from the list: 8 is right and 2 is down. D1 counts the
    // start cell as 1, so a goal 3 cells away gives 4.
    EXPECT_EQ(dw(0), 8);
    EXPECT_EQ(dw(1), 4);
    EXPECT_EQ(d(2), at(5, 7));
    EXPECT_EQ(peekWord(var(kGoalScanCellX)), 7);
    EXPECT_EQ(peekWord(var(kGoalScanCellY)), 5);
}

TEST_F(RayScan, StartCellRulesAndRanges) {
    struct Case {
        uint16_t startTile;
        uint8_t range;
        uint16_t edge;
        int16_t d0, d1;
    };
    // A goal 2 cells down of (5, 4); rays right and up-left find nothing.
    for (const Case& c : {Case{0x3A00, 6, 10, 8, 1},      // the start cell is a goal: first entry
                          Case{0x0A00, 6, 10, -1, -1},    // wall
                          Case{0x1200, 6, 10, -1, -1},    // ramp
                          Case{0x2200, 6, 10, -1, -1},    // gate
                          Case{0x2A00, 6, 10, -1, -1},    // exit
                          Case{0x1A00, 6, 10, 2, 3},      // hazard object passes
                          Case{0x0200, 1, 10, -1, -1},    // range 1: start cell and one more
                          Case{0x0200, 2, 10, 2, 3},
                          Case{0x0200, 6, 1, -1, -1},     // one cell to the view edge
                          Case{0x0200, 6, 0xFFFF, 2, 3},  // a negative edge: the range applies
                          Case{0x0200, 0, 10, -1, -1}}) {
        pokeWord(at(5, 4), c.startTile);
        pokeWord(at(7, 4), 0x3A00);
        pokeLong(var(kGoalScanCellX), 0xABCDEF01);
        pokeByte(var(kAiRangeTable) + 1, c.range);
        for (uint32_t i = 0; i < 8; ++i) pokeWord(var(kScreenEdgeDistances) + 2 * i, c.edge);
        scan(5, 4);
        EXPECT_EQ(static_cast<int16_t>(dw(0)), c.d0) << std::hex << c.startTile << " " << int{c.range};
        EXPECT_EQ(static_cast<int16_t>(dw(1)), c.d1) << std::hex << c.startTile << " " << int{c.range};
        if (c.d0 < 0) {
            EXPECT_EQ(d(2), 0xFFFFFFFFu);
            EXPECT_EQ(peekLong(var(kGoalScanCellX)), 0xABCDEF01u);
        }
    }
}

TEST_F(RayScan, SpecialTilesCountByMaskUnlessHiddenAndOtherLevelsEndTheRay) {
    struct Case {
        uint16_t tile, mask;
        bool hit;
    };
    // A special tile counts when its mask byte, 0x04 for this tile, shares a bit with D3: 0x04
    // does and 0x03 does not. Bit 0x4000 hides the tile whatever the mask.
    for (const Case& c : {Case{0x3000 | 0x200 | 383, 0x04, true},
                          Case{0x3000 | 0x200 | 383, 0x03, false},
                          Case{0x7000 | 0x200 | 383, 0x04, false},   // hidden trigger
                          Case{0x3800 | 0x400, 0x04, false}}) {      // goal on another level
        pokeWord(at(5, 6), c.tile);
        scan(5, 4, c.mask);
        EXPECT_EQ(static_cast<int16_t>(dw(0)) >= 0, c.hit) << std::hex << c.tile;
        if (c.hit) {
            EXPECT_EQ(dw(1), 3);
        }
    }
    // Behind a cell of another level the ray has ended.
    pokeWord(at(5, 5), 0x0400);
    pokeWord(at(5, 6), 0x3A00);
    scan(5, 4);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace game::players::test
