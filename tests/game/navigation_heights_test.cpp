// Direction rays around a cell, the height links and the path request across layers.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/navigation_fixture.h"

namespace navtest {
namespace {

class NavRays : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        openGrid();
        pokeWord(var(kPathBudget), 200);
    }
    void from(int index) { pokeLong(var(kPathTargetCell), work(index)); }
};

TEST_F(NavRays, MarkingReachesTheOriginAndRangeCellsOnEachRay) {
    const int origin = cellIndex(10, 10);
    block(0, cellIndex(12, 10));  // the right ray stops before it
    from(origin);
    pokeWord(var(kPathRange), 3);
    call(entry::kMarkRaysFromCell);
    EXPECT_EQ(budget(), 195);
    EXPECT_EQ(d(6), 6u);
    EXPECT_EQ(peekByte(work(origin)), 0x40);
    EXPECT_EQ(peekByte(work(cellIndex(10, 7))), 0x40);  // up: three beyond the origin
    EXPECT_EQ(peekByte(work(cellIndex(10, 6))), 0);
    EXPECT_EQ(peekByte(work(cellIndex(11, 10))), 0x40);
    EXPECT_EQ(peekByte(work(cellIndex(12, 10))), 0x80);
    EXPECT_EQ(peekByte(work(cellIndex(13, 13))), 0x40);  // down-right
    EXPECT_EQ(peekByte(work(cellIndex(11, 12))), 0);     // between the rays

    openGrid();
    pokeByte(work(origin), 0x05);
    pokeWord(var(kPathRange), 0);
    call(entry::kMarkRaysFromCell);
    EXPECT_EQ(peekByte(work(origin)), 0x45);  // marks are ORed in
    EXPECT_EQ(peekByte(work(cellIndex(10, 9))), 0);
    EXPECT_EQ(budget(), 190);

    openGrid();
    block(0, origin);
    pokeWord(var(kPathRange), 5);
    call(entry::kMarkRaysFromCell);
    EXPECT_EQ(peekByte(work(cellIndex(10, 9))), 0);
}

TEST_F(NavRays, ProbingStopsAtTheFirstRayThatMeetsAMarkAndChargesEachRayTried) {
    const int origin = cellIndex(10, 10);
    from(origin);
    pokeByte(work(cellIndex(14, 10)), 0x40);  // on the third ray (right), four cells out
    call(entry::kProbeRay);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(budget(), 197);
    EXPECT_EQ(d(1) & 0xFFFF, 2u);
    EXPECT_EQ(d(7) & 0xFFFF, 46u);  // 50 less the four free cells passed
    EXPECT_EQ(a(0), work(cellIndex(14, 10)));

    openGrid();
    pokeWord(var(kPathBudget), 200);
    call(entry::kProbeRay);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(budget(), 192);
    EXPECT_EQ(d(1) & 0xFFFF, 0xFFFFu);

    pokeWord(var(kPathBudget), 200);
    block(0, origin);
    pokeByte(work(cellIndex(11, 10)), 0x40);
    call(entry::kProbeRay);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(budget(), 192);

    pokeWord(var(kPathBudget), 200);
    pokeByte(work(origin), 0x01);  // a non-empty origin is found at once
    call(entry::kProbeRay);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(budget(), 199);
}

// heightCellTable: high byte h of a tile selects byte (h & 0x3e). Tiles of class 1 (bits 11-13)
// are link cells: 0x80 | layer x 2; class 2 is plain floor of its layer.
class HeightLinks : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        for (uint32_t e = 0; e < 64; e += 2) {
            const uint32_t layer = (e >> 1) & 3, cls = (e >> 3) & 7;
            pokeByte(kHeightCellTable + e, static_cast<uint8_t>(cls == 1 ? 0x80 | (layer << 1) : layer << 1));
        }
        pokeWord(var(kCameraX), 0);
        pokeWord(var(kCameraY), 0);
        call(entry::kResetNavigationFrame);
    }
    // A link tile on `layer` at window column c, row r (grid cell c + 1, r + 1).
    void link(int c, int r, int layer) {
        pokeWord(kMap + static_cast<uint32_t>(r) * kRowBytes + 2u * static_cast<uint32_t>(c),
                 static_cast<uint16_t>(((1 << 2) | layer) << 9));
    }
    void strip(int c, int r, int rows, int topLayer, int bottomLayer, int width = 2) {
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) link(c + x, r + y, y == 0 ? topLayer : bottomLayer);
        }
    }
    uint16_t slot(int n, int32_t field) const {
        return peekWord(var(kHeightLinks + kHeightLinkSize * n + field));
    }
    void linksFor(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            pokeByte(var(kNavGridsBuilt), 0);
            pokeWord(var(kPathBudget), 200);
            call(entry::kFindHeightLinks);
        }
    }
};

TEST_F(HeightLinks, AStripOfTwoColumnsJoiningTwoLayersIsOneLink) {
    strip(4, 2, 3, 1, 0);  // grid cells (5..6, 3..5)
    linksFor();
    const int topLeft = cellIndex(5, 3);
    EXPECT_EQ(slot(0, kLinkTopCell), topLeft - 30);
    EXPECT_EQ(slot(0, kLinkTopLayer), 1);
    EXPECT_EQ(slot(0, kLinkBottomCell), cellIndex(5, 5));
    EXPECT_EQ(slot(0, kLinkBottomLayer), 0);
    EXPECT_EQ(slot(1, kLinkTopCell), 0);
    EXPECT_EQ(budget(), 100);
    EXPECT_EQ(peekByte(var(kNavGridsBuilt)) & 0x80, 0x80);
    // Once a frame: a second call changes nothing.
    pokeWord(var(kPathBudget), 200);
    call(entry::kFindHeightLinks);
    EXPECT_EQ(budget(), 200);
}

TEST_F(HeightLinks, WiderStripsMoveTheLinkRightAndNarrowFlatOrOneLayerStripsGiveNone) {
    strip(2, 2, 3, 1, 0, 3);    // a third column beside the bottom row: one column right
    strip(8, 2, 3, 2, 0, 4);    // four wide: links in its second and third columns
    strip(14, 2, 3, 1, 0, 1);   // one wide
    strip(17, 2, 1, 1, 1);      // one row
    strip(20, 2, 3, 2, 2);      // both ends on layer 2
    linksFor();
    EXPECT_EQ(slot(0, kLinkTopCell), cellIndex(3, 3) - 30 + 1);
    EXPECT_EQ(slot(0, kLinkBottomCell), cellIndex(3, 5) + 1);
    EXPECT_EQ(slot(1, kLinkTopCell), cellIndex(9, 3) - 30 + 1);
    EXPECT_EQ(slot(1, kLinkTopLayer), 2);
    EXPECT_EQ(slot(2, kLinkTopCell), cellIndex(11, 3) - 30);
    EXPECT_EQ(slot(2, kLinkBottomCell), cellIndex(11, 5));
    EXPECT_EQ(slot(3, kLinkTopCell), 0);
}

TEST_F(HeightLinks, AShorterBuildLeavesTheEarlierLinksBehindItsOwnUnlessADroppedStripEndsTheList) {
    strip(2, 2, 2, 1, 0);
    strip(6, 2, 2, 2, 0);
    strip(10, 2, 2, 3, 0);
    linksFor();
    EXPECT_EQ(slot(2, kLinkTopLayer), 3);
    // The next frame's map has only the first strip: its link, then the earlier second and third.
    for (int c = 6; c < 12; ++c) for (int r = 2; r < 4; ++r) pokeWord(kMap + r * kRowBytes + 2 * c, 0);
    linksFor();
    EXPECT_EQ(slot(0, kLinkTopLayer), 1);
    EXPECT_EQ(slot(1, kLinkTopLayer), 2);
    EXPECT_EQ(slot(2, kLinkTopLayer), 3);
    // A strip dropped after the last link taken writes the end into the slot behind it.
    strip(20, 2, 2, 1, 1);
    linksFor();
    EXPECT_EQ(slot(0, kLinkTopLayer), 1);
    EXPECT_EQ(slot(1, kLinkTopCell), 0);
}

TEST_F(HeightLinks, ABuildTakesAtMost19LinksAndEndsTheListInsideItsSlots) {
    // 21 strips, each two columns wide and two rows high, in rows 0-1, 4-5 and 8-9.
    int made = 0;
    for (int r = 0; r < 12 && made < 21; r += 4) {
        for (int c = 0; c + 1 < 28 && made < 21; c += 3, ++made) strip(c, r, 2, 1, 0);
    }
    pokeLong(var(kHeightLinkPairs), 0xA5A5A5A5);
    linksFor();
    for (int n = 0; n < 19; ++n) EXPECT_NE(slot(n, kLinkTopCell), 0) << n;
    EXPECT_EQ(slot(19, kLinkTopCell), 0);
    EXPECT_EQ(peekLong(var(kHeightLinkPairs)), 0xA5A5A5A5u);
}

class AcrossHeights : public HeightLinks {
protected:
    void SetUp() override {
        HeightLinks::SetUp();
        openGrid(0);
        openGrid(1);
        pokeWord(var(kPathRange), 40);
    }
    // Start at window cell (sc, sr) on layer sl, target at (tc, tr) on layer tl (hotspots at 0, 0).
    void request(int sc, int sr, int sl, int tc, int tr, int tl) {
        pokeWord(var(kPathStartX), static_cast<uint16_t>(16 * sc));
        pokeWord(var(kPathStartY), static_cast<uint16_t>(16 * sr));
        pokeWord(var(kPathStartLayer), static_cast<uint16_t>(sl));
        pokeWord(var(kPathTargetX), static_cast<uint16_t>(16 * tc));
        pokeWord(var(kPathTargetY), static_cast<uint16_t>(16 * tr));
        pokeWord(var(kPathTargetLayer), static_cast<uint16_t>(tl));
        pokeWord(var(kPathBudget), 200);
        call(entry::kPathAcrossHeights);
    }
    uint32_t window(int c, int r) const { return work(31 + 30 * r + c); }
};

TEST_F(AcrossHeights, TheSameLayerIsHandedOnAtOnce) {
    request(3, 4, 1, 9, 4, 1);
    EXPECT_EQ(static_cast<int16_t>(d(0)), -1);
    EXPECT_EQ(d(1) & 0xFFFF, 64u);  // pathTargetY
    EXPECT_EQ(peekLong(var(kPathStartCell)), window(3, 4));
    EXPECT_EQ(peekLong(var(kPathTargetCell)), window(9, 4));
    EXPECT_EQ(peekWord(var(kPathLayer)), 1u);
    EXPECT_EQ(peekByte(var(kNavGridsBuilt)) & 0x80, 0);
    EXPECT_EQ(budget(), 196);
}

TEST_F(AcrossHeights, AStartOnAMarkedHeightCellGoesUpOrDownWithoutLinkWork) {
    for (const int startLayer : {0, 2}) {
        pokeByte(var(kHeightGrid) + static_cast<uint32_t>(31 + 30 * 4 + 3), 0x40);
        request(3, 4, startLayer, 9, 4, 1);
        EXPECT_EQ(d(0) & 0xFFFF, startLayer < 1 ? 1u : 2u);
        EXPECT_EQ(d(1) & 0xFFFF, 1u);
        EXPECT_EQ(peekByte(var(kNavGridsBuilt)) & 0x80, 0);
    }
}

TEST_F(AcrossHeights, OneUsableLinkIsWalkedToOrTakenAtOnce) {
    strip(10, 4, 3, 0, 1);  // top (window 10, 3) on layer 0; bottom (10, 6) on layer 1
    // Start on layer 1 at window (4, 6), target on layer 0 at (10, 1) in line with the link's top.
    request(4, 6, 1, 10, 1, 0);
    EXPECT_EQ(static_cast<int16_t>(d(0)), -2);
    EXPECT_EQ(peekLong(var(kPathTargetCell)), window(10, 6));
    EXPECT_EQ(peekLong(var(kPathStartCell)), window(4, 6));
    EXPECT_EQ(peekWord(var(kPathLayer)), 1u);
    EXPECT_EQ(d(2), 1u);
    EXPECT_EQ(budget(), 200 - 4 - 100 - 5 - 1);  // one ray of the probe finds the mark

    // Standing on that end: up (the lower end), D1 = 1.
    pokeByte(var(kNavGridsBuilt), 0);
    request(10, 6, 1, 10, 1, 0);
    EXPECT_EQ(d(0) & 0xFFFF, 1u);
    EXPECT_EQ(d(1) & 0xFFFF, 1u);
}

TEST_F(AcrossHeights, StandingOnALinksUpperEndGoesDown) {
    strip(10, 4, 3, 0, 1);  // top (window 10, 3) on layer 0; bottom (10, 6) on layer 1
    // Start on layer 0 on the upper end; target on layer 1 at (4, 6), in line with the lower end.
    request(10, 3, 0, 4, 6, 1);
    EXPECT_EQ(d(0) & 0xFFFF, 2u);
    EXPECT_EQ(d(1) & 0xFFFF, 1u);
    EXPECT_EQ(peekLong(var(kPathTargetCell)), window(10, 3));
}

TEST_F(AcrossHeights, OfSeveralUsableLinksTheFirstWhoseEndSeesTheStartIsTaken) {
    strip(3, 4, 3, 1, 0);   // top (3, 3) on layer 1, bottom (3, 6) on layer 0
    strip(15, 4, 3, 1, 0);  // top (15, 3) on layer 1, bottom (15, 6) on layer 0
    // The target on layer 1 at (9, 3) sees both upper ends. On the open layer 0 both lower ends
    // see the start at (15, 12) (the first over a corner); a blocked end sees nothing.
    const struct {
        bool blockFirst, blockSecond;
        int taken;  // column of the lower end taken, -1: none
    } cases[] = {{false, false, 3}, {true, false, 15}, {true, true, -1}};
    for (const auto& c : cases) {
        openGrid(0);
        if (c.blockFirst) block(0, 31 + 30 * 6 + 3);
        if (c.blockSecond) block(0, 31 + 30 * 6 + 15);
        request(15, 12, 0, 9, 3, 1);
        if (c.taken < 0) {
            EXPECT_EQ(d(0) & 0xFFFF, 0u);
            EXPECT_EQ(peekLong(var(kPathTargetCell)), window(15, 12));
        } else {
            EXPECT_EQ(static_cast<int16_t>(d(0)), -2) << c.taken;
            EXPECT_EQ(peekLong(var(kPathTargetCell)), window(c.taken, 6));
        }
        EXPECT_EQ(d(2), 2u) << c.taken;  // both links usable
        EXPECT_EQ(peekLong(var(kPathStartCell)), window(15, 12));
        EXPECT_EQ(peekWord(var(kPathLayer)), 0u);
    }
}

TEST_F(AcrossHeights, NoLinkBetweenTheLayersGivesNothing) {
    strip(10, 4, 3, 2, 3);
    request(4, 6, 1, 10, 1, 0);
    EXPECT_EQ(d(0) & 0xFFFF, 0u);
    EXPECT_EQ(d(1) & 0xFFFF, 0u);
    EXPECT_EQ(peekLong(var(kPathTargetCell)), peekLong(var(kPathStartCell)));
}

}  // namespace
}  // namespace navtest
