#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/map_collision_fixture.h"

namespace game::map::collision_test {
namespace {

class TileQueries : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Size class 3: hotspot 8 right and 12 down of the position.
        setHotspot(3, 8, 12);
        setW(kEntitySizeClass, 3);
    }
    void at(uint16_t x, uint16_t y) {
        setW(kEntityX, x);
        setW(kEntityY, y);
    }
};

TEST_F(TileQueries, TheCellWordGoesHighAndItsLayerLow) {
    struct Case {
        uint16_t word;
        uint32_t d0;
    };
    for (const Case& c : {Case{0x0A05, 0x0A050001}, Case{0x9600, 0x96000003}, Case{0x0600, 0x06000003},
                          Case{0xFFFF, 0xFFFF0003}, Case{0x0000, 0x00000000}}) {
        setCell(4, 2, c.word);
        at(4 * 16, 2 * 16);  // hotspot (72, 44): cell (4, 2)
        setD(0, 0xDEADBEEF);
        setD(1, 0x12348000);
        setD(4, 0x55550000);
        setA(4, 0x00ABCDEF);
        call(entry::kTileAttrAtHotspot);
        EXPECT_EQ(d(0), c.d0) << std::hex << c.word;
        EXPECT_EQ(d(1) & 0xFFFF, 0x8000u);
        EXPECT_TRUE(flagN());  // from the restored D1
        EXPECT_EQ(d(2) & 0xFFFF, 12u);
        EXPECT_EQ(d(4), 0x55550000u + 20);
        EXPECT_EQ(a(4), 0x00ABCDEFu);
    }
}

TEST_F(TileQueries, HotspotsOnCellBoundaries) {
    setCell(0, 0, 0x0200);
    setCell(1, 0, 0x0400);
    setCell(0, 1, 0x0600);
    struct Case {
        uint16_t x, y;  // hotspot = x + 8, y + 12
        uint32_t d0;
    };
    for (const Case& c : {Case{7, 3, 0x02000001}, Case{8, 3, 0x04000002}, Case{7, 4, 0x06000003}}) {
        at(c.x, c.y);
        call(entry::kTileAttrAtHotspot);
        EXPECT_EQ(d(0), c.d0) << c.x << "," << c.y;
    }
}

TEST_F(TileQueries, AHotspotOffTheMapReadsAsAWall) {
    // The next row's first cell and the bytes after the map must not be read.
    setCell(0, 1, 0x0200);
    pokeWord(cell(0, 8), 0x0200);
    struct Case {
        uint16_t x, y;
    };
    for (const Case& c : {Case{152, 0}, Case{0, 116}, Case{0xFFF0, 0}, Case{0, 0xFFF0}}) {
        at(c.x, c.y);
        setD(1, 0x00000001);
        call(entry::kTileAttrAtHotspot);
        EXPECT_EQ(d(0), (uint32_t{kOutsideCell} << 16) | kOutsideLayer) << c.x << "," << c.y;
        EXPECT_EQ(d(1) & 0xFFFF, 1u);
    }
    // The last column and row are inside.
    setCell(9, 7, 0x0A05);
    at(151 - 8, 127 - 12);
    call(entry::kTileAttrAtHotspot);
    EXPECT_EQ(d(0), 0x0A050001u);
}

TEST_F(TileQueries, ThePlayerReactsToTheCellUnderItsHotspot) {
    fakeRoutine(entry::kPlayerTileCallback, [] { Sim68k::D(0).value = -1; });
    at(3 * 16, 5 * 16);
    setD(4, 0x1234);
    setA(4, 0x00ABCDEF);
    setD(1, 0x77770000);
    call(entry::kTriggerTileAtHotspot);
    ASSERT_EQ(callsOf(entry::kPlayerTileCallback).size(), 1u);
    const auto& c = callsOf(entry::kPlayerTileCallback)[0];
    EXPECT_EQ(c.a[0], cell(3, 5));
    EXPECT_EQ(c.d[4], 0u);
    EXPECT_EQ(c.a[6], e_);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(d(4), 0u);
    EXPECT_EQ(a(4), 0x00ABCDEFu);
    EXPECT_TRUE(flagZ());  // from the restored D1

    // Off the map the cell is a wall, judged without the callback.
    at(10 * 16, 0);
    setD(0, 0);
    setD(4, 0x1234);
    call(entry::kTriggerTileAtHotspot);
    EXPECT_EQ(callsOf(entry::kPlayerTileCallback).size(), 1u);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(d(4), 0u);
}

class RampRuns : public TileQueries {
protected:
    // Hotspot on cell (column, row).
    void standOn(int column, int row) { at(static_cast<uint16_t>(16 * column), static_cast<uint16_t>(16 * row)); }
    uint32_t scan(uint32_t entryAddress, int16_t step = 0) {
        setD(0, 0xABCD0000);
        setD(1, 0x00004321);
        setD(4, static_cast<uint16_t>(step));
        setA(4, 0x00ABCDEF);
        call(entryAddress);
        EXPECT_EQ(d(1) & 0xFFFF, 0x4321u);
        EXPECT_EQ(a(4), 0x00ABCDEFu);
        return d(0);
    }
};

TEST_F(RampRuns, AFloorCellAnswersMinusOneWithoutLookingFurther) {
    setCell(4, 4, 0x0400);
    setCell(5, 4, 0x1000);
    standOn(4, 4);
    EXPECT_EQ(scan(entry::kScanTileRun, 2), 0xFFFFFFFFu);
    EXPECT_EQ(d(4), 2u);
}

TEST_F(RampRuns, TheRunIsWalkedToTheFirstCellThatIsNoRamp) {
    // Ramps with the hidden-trigger and anchor bits still count as ramps.
    setCell(2, 3, 0x1000);
    setCell(3, 3, 0x5200);
    setCell(4, 3, 0x9000);
    setCell(5, 3, 0x0400);  // floor of layer 2
    setCell(6, 3, 0x0600);
    standOn(2, 3);
    EXPECT_EQ(scan(entry::kScanTileRun, 2), 0xABCD0002u);
    // A single ramp cell whose neighbour is a wall of layer 1.
    setCell(2, 2, 0x0A00);
    EXPECT_EQ(scan(entry::kScanTileRun, -20), 0xABCD0001u);
    EXPECT_EQ(d(4), 0xFFECu);
}

TEST_F(RampRuns, TheUpAndDownEntriesStepByARow) {
    setCell(5, 2, 0x0200);
    setCell(5, 3, 0x1000);
    setCell(5, 4, 0x1600);
    setCell(5, 5, 0x0600);
    standOn(5, 4);
    EXPECT_EQ(scan(entry::kScanTileRunUp), 0xABCD0001u);
    EXPECT_EQ(d(4), 0xFFECu);
    EXPECT_EQ(scan(entry::kScanTileRunDown), 0xABCD0003u);
    EXPECT_EQ(d(4), 20u);
}

TEST_F(RampRuns, ARunStopsAtTheMapsEdge) {
    // The flat neighbours beyond each edge hold floor of layer 1: none of them may be read.
    setCell(9, 2, 0x0200);   // before (0, 3) in flat order
    setCell(0, 4, 0x0200);   // after (9, 3)
    pokeWord(kMap - 20, 0x0200);
    pokeWord(cell(0, 8), 0x0200);
    struct Case {
        int column, row;
        int16_t step;
    };
    for (const Case& c : {Case{0, 3, -2}, Case{9, 3, 2}, Case{0, 0, -20}, Case{0, 7, 20}}) {
        setCell(c.column, c.row, 0x1000);
        standOn(c.column, c.row);
        EXPECT_EQ(scan(entry::kScanTileRun, c.step), 0xABCD0000u | kOutsideLayer) << c.column << "," << c.row;
        setCell(c.column, c.row, 0);
    }
    // A hotspot off the map is no ramp.
    standOn(10, 0);
    EXPECT_EQ(scan(entry::kScanTileRun, 2), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace game::map::collision_test
