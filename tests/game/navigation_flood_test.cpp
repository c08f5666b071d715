// The flood path search: rays from both ends, branches for more legs, meetings and their answer.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/navigation_fixture.h"

namespace navtest {
namespace {

class FloodSearch : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        openGrid(0);
        pokeWord(var(kPathLayer), 0);
        pokeWord(var(kPathBudget), 200);
        setA(6, kSearcher);
    }
    void search(int start, int target, int16_t depth, uint16_t range, uint16_t bearing, uint16_t wanted = 1) {
        pokeLong(var(kPathStartCell), work(start));
        pokeLong(var(kPathTargetCell), work(target));
        pokeWord(var(kPathDepth), static_cast<uint16_t>(depth));
        pokeWord(var(kPathRange), range);
        pokeWord(var(kPathBearing), bearing);
        pokeWord(var(kPathTargetsWanted), wanted);
        for (int i = 3; i < 8; ++i) setD(i, 0x5A000000u + static_cast<uint32_t>(i));
        call(entry::kFloodPathSearch);
        for (int i = 3; i < 8; ++i) EXPECT_EQ(d(i), 0x5A000000u + static_cast<uint32_t>(i));
        EXPECT_EQ(a(6), kSearcher);
    }
    void expectAnswer(uint32_t direction, uint32_t distance, uint16_t status) {
        EXPECT_EQ(d(0), direction);
        EXPECT_EQ(d(1), distance);
        EXPECT_EQ(d(2) & 0xFFFF, status);
    }
    int16_t depthLeft() const { return static_cast<int16_t>(peekWord(var(kPathDepth))); }
};

TEST_F(FloodSearch, StartEqualToTargetAnswersNothingWithoutACopy) {
    pokeByte(work(cellIndex(5, 5)), 0x33);
    search(cellIndex(7, 7), cellIndex(7, 7), 2, 20, 4);
    expectAnswer(0, 0, 0);
    EXPECT_EQ(peekByte(work(cellIndex(5, 5))), 0x33);
    EXPECT_EQ(depthLeft(), 2);
}

TEST_F(FloodSearch, ATargetInLineIsMetByTheFirstStartRay) {
    search(cellIndex(5, 5), cellIndex(5, 10), 2, 20, 4);
    expectAnswer(2, 5, 1);
    EXPECT_EQ(depthLeft(), 1);
    EXPECT_EQ(peekByte(work(cellIndex(5, 5))), 8 + 4);  // the start mark, then the first ray's
    EXPECT_EQ(peekByte(work(cellIndex(5, 7)) + 0x258), 2);  // steps into the distance plane
    EXPECT_EQ(budget(), 200);
    // Two wanted: the start ray runs on past the target, the first target ray meets its mark there.
    openGrid(0);
    search(cellIndex(5, 5), cellIndex(5, 10), 2, 20, 4, 2);
    expectAnswer(2, 5, 2);
    EXPECT_EQ(static_cast<int16_t>(peekWord(var(kPathTargetsWanted))), 0);
}

TEST_F(FloodSearch, ABlockedTargetCellIsOpenedByItsMark) {
    block(0, cellIndex(5, 10));
    search(cellIndex(5, 5), cellIndex(5, 10), 2, 20, 4);
    expectAnswer(2, 5, 1);
}

TEST_F(FloodSearch, TwoLegsMeetWhereAStartRayCrossesATargetRay) {
    // Start (5, 5), target (12, 8), bearing right. The first target ray runs left along row 8;
    // the second start ray (down-right) crosses it at (8, 8), three steps out.
    search(cellIndex(5, 5), cellIndex(12, 8), 2, 20, 2);
    expectAnswer(10, 3, 2);
    // One leg only: no start ray reaches the target.
    openGrid(0);
    search(cellIndex(5, 5), cellIndex(12, 8), 1, 20, 2);
    expectAnswer(0, 0, 0);
    EXPECT_EQ(depthLeft(), 0);
}

TEST_F(FloodSearch, RangeLimitsTheRays) {
    search(cellIndex(5, 5), cellIndex(5, 10), 1, 4, 4);
    expectAnswer(0, 0, 0);
    openGrid(0);
    search(cellIndex(5, 5), cellIndex(5, 10), 1, 5, 4);
    expectAnswer(2, 5, 1);
}

TEST_F(FloodSearch, ANonFreeStartStepsOffToItsFirstFreeNeighbour) {
    const uint32_t around = peekLong(kAroundCellRayList);
    pokeByte(around + 0x258, 0x77);      // the image bytes behind the first two pairs
    pokeByte(around + 4 + 0x258, 0x78);
    const int start = cellIndex(8, 8);
    block(0, start);
    search(start, cellIndex(8, 9), 0, 20, 4);
    expectAnswer(1, 0x77, 1);  // up, even though the target is the next cell down
    EXPECT_EQ(depthLeft(), 0);

    openGrid(0);
    block(0, start);
    block(0, cellIndex(8, 7));
    search(start, cellIndex(8, 12), 2, 20, 4);
    expectAnswer(9, 0x78, 1);

    // A route follower gets no answer.
    openGrid(0);
    block(0, start);
    pokeByte(kSearcher + kEntityBehaviourFlags, 0x10);
    search(start, cellIndex(8, 12), 2, 20, 4);
    expectAnswer(0, 0, 0);
}

TEST_F(FloodSearch, NoDepthMeansNoSearch) {
    search(cellIndex(5, 5), cellIndex(5, 10), 0, 20, 4);
    expectAnswer(0, 0, 0);
    EXPECT_EQ(depthLeft(), -1);
}

TEST_F(FloodSearch, DeepSearchesChargeTheirPhasesAndLowerTheDepth) {
    // A target closed in by walls: nothing meets it.
    const int target = cellIndex(20, 10);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) block(0, target + 30 * dy + dx);
        }
    }
    const struct {
        int16_t depth;
        int16_t left;
        int16_t charged;
    } cases[] = {{3, -1, 40}, {4, 0, 80}};
    for (const auto& c : cases) {
        pokeWord(var(kPathBudget), 200);
        search(cellIndex(5, 5), target, c.depth, 20, 2);
        expectAnswer(0, 0, 0);
        EXPECT_EQ(depthLeft(), c.left) << c.depth;
        EXPECT_EQ(budget(), 200 - c.charged) << c.depth;
    }
    // Answered in the first phase: the depth lowered once, nothing charged.
    openGrid(0);
    pokeWord(var(kPathBudget), 200);
    search(cellIndex(5, 5), cellIndex(5, 10), 4, 20, 4);
    expectAnswer(2, 5, 1);
    EXPECT_EQ(depthLeft(), 3);
    EXPECT_EQ(budget(), 200);
}

TEST_F(FloodSearch, AStartBranchMeetsATargetRayAroundTwoCorners) {
    // Everything blocked but a corridor: row 5 from (5, 5) to (15, 5), column 10 from row 5 to
    // row 15, row 15 from (10, 15) to the target (15, 15). The start ray right leaves its midpoint
    // at (10, 5); the branch down from it enters the target ray's cells at (10, 15).
    for (int i = 0; i < kGridCells; ++i) block(0, i);
    for (int c = 5; c <= 15; ++c) block(0, cellIndex(c, 5), 0);
    for (int r = 5; r <= 15; ++r) block(0, cellIndex(10, r), 0);
    for (int c = 10; c <= 15; ++c) block(0, cellIndex(c, 15), 0);
    search(cellIndex(5, 5), cellIndex(15, 15), 3, 12, 2);
    expectAnswer(8, 5, 2);  // right, five cells to the turn
    EXPECT_EQ(peekWord(var(kPathRayPhase)), 2u);
    EXPECT_EQ(budget(), 160);
    EXPECT_EQ(depthLeft(), 0);
    EXPECT_EQ(peekByte(work(cellIndex(10, 8))), 8 + 2);  // the branch carries the first leg's mark
}

TEST_F(FloodSearch, ATargetBranchMeetsTheStartSideAroundThreeCorners) {
    // Everything blocked but corridors: from the start (5, 5) column 5 down to row 9 and row 5
    // right to column 17; row 7 from column 6 to 17; column 17 from row 5 to row 12; row 12 from
    // column 14 to the target (20, 12). Bearing down: the start ray down leaves its midpoint at
    // (5, 7), whose branch right marks row 7; the start ray right marks row 5 with its steps;
    // the target ray left leaves its midpoint at (17, 12), whose branch up crosses row 7 (marked
    // by a branch: distance 0) and then row 5 (marked by the ray: 12 steps).
    auto corridors = [this] {
        for (int i = 0; i < kGridCells; ++i) block(0, i);
        for (int r = 5; r <= 9; ++r) block(0, cellIndex(5, r), 0);
        for (int c = 5; c <= 17; ++c) block(0, cellIndex(c, 5), 0);
        for (int c = 6; c <= 17; ++c) block(0, cellIndex(c, 7), 0);
        for (int r = 5; r <= 12; ++r) block(0, cellIndex(17, r), 0);
        for (int c = 14; c <= 20; ++c) block(0, cellIndex(c, 12), 0);
    };
    // Wanted meetings 0 or below are never reached: the search runs to its end (charged 80) and
    // answers the last meeting.
    const struct {
        int16_t wanted;
        uint32_t direction, distance;
        int16_t charged, wantedLeft;
    } cases[] = {
        {1, 2, 0, 60, 0}, {2, 8, 12, 60, 0}, {0, 8, 12, 80, -2}, {-1, 8, 12, 80, -3},
    };
    for (const auto& c : cases) {
        corridors();
        pokeWord(var(kPathBudget), 200);
        search(cellIndex(5, 5), cellIndex(20, 12), 4, 20, 4, static_cast<uint16_t>(c.wanted));
        expectAnswer(c.direction, c.distance, 3);
        EXPECT_EQ(budget(), 200 - c.charged) << c.wanted;
        EXPECT_EQ(static_cast<int16_t>(peekWord(var(kPathTargetsWanted))), c.wantedLeft) << c.wanted;
        EXPECT_EQ(depthLeft(), 0) << c.wanted;
        EXPECT_EQ(peekWord(var(kPathRayPhase)), 3u);
        EXPECT_EQ(peekByte(work(cellIndex(12, 7))), 8 + 4);  // the branch carries the first leg's mark
    }
}

TEST_F(FloodSearch, RaysFromATargetOnTheBorderStayInsideTheGrid) {
    // The target in the bottom border row: its downward rays would leave the 600 cells.
    const int target = cellIndex(10, 19);
    const uint32_t after = var(kNavLayerGrids);
    const uint8_t layerGridStart = peekByte(after);
    search(cellIndex(20, 5), target, 2, 40, 0);  // bearing up: the first target ray goes down
    EXPECT_EQ(peekByte(work(kGridCells + 10)), 0);  // plane byte under the cell below the target
    EXPECT_EQ(peekByte(work(kGridCells + 40)), 0);
    EXPECT_EQ(peekByte(after), layerGridStart);
}

}  // namespace
}  // namespace navtest
