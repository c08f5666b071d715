// The navigation grids: border rings, the per-frame reset, rebuilds from the map and the blocking
// shots, and the copy into the work grid.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/navigation_fixture.h"

namespace navtest {
namespace {

class NavGrids : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        // navLayerGridOffsets and a cell value table whose entry e gives layer k the value
        // 0x10 x k + e (entry 31 is blocked everywhere).
        for (uint32_t e = 0; e < 32; ++e) {
            for (uint32_t k = 0; k < 4; ++k) {
                pokeByte(kNavCellValueTable + 4 * e + k, static_cast<uint8_t>(e == 31 ? 0xFF : 0x10 * k + e));
            }
        }
        call(entry::kInitNavGrids);
    }
    // A tile whose high byte selects value-table entry e.
    void tile(int column, int row, uint8_t e) {
        pokeWord(kMap + static_cast<uint32_t>(row) * kRowBytes + 2u * static_cast<uint32_t>(column),
                 static_cast<uint16_t>(e << 9));
    }
    void frame(uint16_t cameraX, uint16_t cameraY) {
        pokeWord(var(kCameraX), cameraX);
        pokeWord(var(kCameraY), cameraY);
        call(entry::kResetNavigationFrame);
    }
    void build(uint16_t layer) {
        setD(0, layer);
        call(entry::kBuildNavGrid);
    }
    void blockingShot(int slot, uint16_t x, uint16_t y) {
        const uint32_t record = var(kShotPool) + static_cast<uint32_t>(kEntityRecordSize * slot);
        pokeByte(record + kEntityStateFlags, 0x80);
        pokeByte(record + kEntityType, 0x1C);
        pokeWord(record + kEntityX, x);
        pokeWord(record + kEntityY, y);
    }
};

TEST_F(NavGrids, BordersAreBlockedAndTheInteriorIsLeftAlone) {
    pokeByte(layerGrid(3, 31), 0x55);
    call(entry::kInitNavGrids);
    for (int layer = 0; layer < 4; ++layer) {
        for (int i = 0; i < kGridCells; ++i) {
            const int c = i % 30, r = i / 30;
            const bool border = c == 0 || c == 29 || r == 0 || r == 19;
            if (border) {
                EXPECT_EQ(peekByte(layerGrid(layer, i)), kBorderCell) << layer << " " << i;
            }
        }
    }
    EXPECT_EQ(peekByte(layerGrid(3, 31)), 0x55);
    EXPECT_EQ(peekByte(layerGrid(3, 32)), 0);
}

TEST_F(NavGrids, TheFrameResetFixesTheWindowAndRefillsTheBudget) {
    const struct {
        uint16_t cameraX, cameraY;
        uint32_t offset;
    } cases[] = {
        {47, 47, 0},                              // both within 48: the map's first tile
        {48, 10, 0},                              // 48 - 48 = 0
        {100, 200, 9 * kRowBytes + 2 * 3},     // (152 >> 4) rows, (52 >> 4) columns
        {0x0FFF, 64, 1 * kRowBytes + 2 * 252}, // 4047 >> 4 = 252 columns
    };
    for (const auto& c : cases) {
        pokeWord(var(kPathBudget), 0xFFF0);
        pokeByte(var(kNavGridsBuilt), 0x8F);
        frame(c.cameraX, c.cameraY);
        EXPECT_EQ(peekLong(var(kNavGridMapOrigin)), kMap + c.offset) << c.cameraX << "," << c.cameraY;
        EXPECT_EQ(budget(), 200);
        EXPECT_EQ(peekByte(var(kNavGridsBuilt)), 0);
    }
}

TEST_F(NavGrids, TheFirstRequestRebuildsAllFourLayersLaterOnesOnlyCopy) {
    tile(0, 0, 5);
    tile(27, 17, 31);
    tile(28, 0, 7);  // beyond the window's last column
    frame(0, 0);
    build(2);
    EXPECT_EQ(peekByte(var(kNavGridsBuilt)), 0x0F);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(peekByte(layerGrid(k, 31)), 0x10 * k + 5) << k;
        EXPECT_EQ(peekByte(layerGrid(k, cellIndex(28, 18))), 0xFF) << k;
        EXPECT_EQ(peekByte(layerGrid(k, cellIndex(29, 1))), kBorderCell) << k;
    }
    for (int i = 0; i < kGridCells; ++i) ASSERT_EQ(peekByte(work(i)), peekByte(layerGrid(2, i))) << i;

    // The same frame: a changed map is not read again; a request for layer 0 copies grid 0.
    tile(0, 0, 9);
    pokeByte(work(40), 0x66);
    build(0);
    EXPECT_EQ(peekByte(layerGrid(0, 31)), 5);
    EXPECT_EQ(peekByte(work(31)), 5);
    EXPECT_EQ(peekByte(work(40)), 0);
    EXPECT_EQ(peekByte(work(0)), kBorderCell);

    // The next frame rebuilds from the map as it stands.
    frame(0, 0);
    build(0);
    EXPECT_EQ(peekByte(work(31)), 9);
}

TEST_F(NavGrids, ARebuildKeepsTheRegistersItsCallersRelyOn) {
    frame(0, 0);
    for (int i = 0; i < 4; ++i) setD(i, 0x11110000u * static_cast<uint32_t>(i + 1) + 1);
    setD(0, 1);
    for (int i = 0; i < 7; ++i) if (i != 5) setA(i, 0x1000u * static_cast<uint32_t>(i + 1));
    call(entry::kBuildNavGrid);
    EXPECT_EQ(d(0), 1u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(d(i), 0x11110000u * static_cast<uint32_t>(i + 1) + 1);
    for (int i = 0; i < 7; ++i) {
        if (i != 5) {
            EXPECT_EQ(a(i), 0x1000u * static_cast<uint32_t>(i + 1));
        }
    }
    EXPECT_EQ(a(5), A5);
}

TEST_F(NavGrids, BlockingShotsAreMarkedInsideTheWindowWhileTheCountdownRuns) {
    // Camera at (64, 64): origin (16, 16); window column c covers x 16 + 16c.
    blockingShot(0, 16 + 16 * 27, 40);   // column 27: marked
    blockingShot(1, 16 + 16 * 28, 40);   // column 28: outside the interior
    blockingShot(49, 16 + 16 * 3, 16 + 16 * 17);  // the pool's last record, row 17
    pokeByte(var(kShotPool) + kEntityRecordSize * 2 + kEntityStateFlags, 0x80);  // active, not 0x1c
    pokeByte(var(kShotPool) + kEntityRecordSize * 2 + kEntityType, 0x1B);
    pokeWord(var(kShotPool) + kEntityRecordSize * 2 + kEntityX, 16 + 16 * 5);
    pokeWord(var(kShotPool) + kEntityRecordSize * 2 + kEntityY, 40);
    pokeWord(var(kStaticShotsPlaced), 0x0200);
    const uint8_t expectedHigh[] = {0x01, 0x00, 0x00};
    const bool marks[] = {true, true, false};
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        frame(64, 64);
        build(1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(peekByte(layerGrid(k, 31 + 30 * 1 + 27)) == kShotCell, marks[rebuild]) << rebuild << " " << k;
            EXPECT_EQ(peekByte(layerGrid(k, 31 + 30 * 17 + 3)) == kShotCell, marks[rebuild]) << rebuild;
            EXPECT_NE(peekByte(layerGrid(k, 31 + 30 * 1 + 5)), kShotCell);
            EXPECT_EQ(peekByte(layerGrid(k, cellIndex(29, 2))), kBorderCell);  // no mark on the border
        }
        EXPECT_EQ(peekByte(var(kStaticShotsPlaced)), expectedHigh[rebuild]) << rebuild;
    }
    EXPECT_EQ(peekByte(var(kStaticShotsPlaced) + 1), 0x80);

    // A placement between two rebuilds: 0x03 marks twice more.
    pokeWord(var(kStaticShotsPlaced), 0x0200);
    frame(64, 64);
    build(0);
    pokeByte(var(kStaticShotsPlaced), static_cast<uint8_t>(peekByte(var(kStaticShotsPlaced)) | 2));
    EXPECT_EQ(peekByte(var(kStaticShotsPlaced)), 0x03);
    for (const bool marked : {true, true, false}) {
        frame(64, 64);
        build(0);
        EXPECT_EQ(peekByte(layerGrid(0, 31 + 30 + 27)) == kShotCell, marked);
    }
}

TEST_F(NavGrids, NoShotIsMarkedWhileTheCameraIsWithin48OfTheMapEdge) {
    for (const uint16_t cameraX : {uint16_t{47}, uint16_t{48}}) {
        blockingShot(0, 16 * 4, 16 * 4);
        pokeWord(var(kStaticShotsPlaced), 0x0200);
        frame(cameraX, 64);
        build(0);
        // With cameraX 48 the origin is 0: column 4, row 3 of the window.
        EXPECT_EQ(peekByte(layerGrid(0, 31 + 30 * 3 + 4)) == kShotCell, cameraX == 48) << cameraX;
    }
}

TEST_F(NavGrids, ALayerWithoutAGridBlocksTheWholeWorkGridAndBuildsNothing) {
    frame(0, 0);
    for (const uint16_t layer : {uint16_t{4}, uint16_t{0xFFFF}}) {
        setD(0, layer);
        setD(1, 0x12345678);
        setD(3, 0x0BADF00D);
        call(entry::kBuildNavGrid);
        EXPECT_EQ(d(0), layer);
        EXPECT_EQ(d(1), 0x12345678u);
        EXPECT_EQ(d(3), 0x0BADF00Du);
        EXPECT_EQ(peekByte(var(kNavGridsBuilt)), 0);
        for (int i = 0; i < kGridCells; ++i) ASSERT_LT(static_cast<int8_t>(peekByte(work(i))), 0) << i;
    }
}

}  // namespace
}  // namespace navtest
