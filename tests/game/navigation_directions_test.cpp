// The path direction toward a point and the enemies' chase direction toward the players.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/navigation_fixture.h"

namespace navtest {
namespace {

class PathDirection : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        setA(6, kSearcher);
        // The AI level indexes both byte tables, so level 3 gives this searcher depth 2 and range
        // 6.
        pokeWord(kSearcher + kEntityAiLevel, 3);
        pokeByte(var(kAiDepthTable) + 3, 2);
        pokeByte(var(kAiRangeTable) + 3, 6);
        // The angle helpers are tested on their own; here the bearing only has to arrive.
        fakeRoutine(entry::kVectorToAngle, [] { Sim68k::D(0).setWord(200); });
        fakeRoutine(entry::kAngleToOctant, [] { Sim68k::D(0).setWord(5); });
        fakeRoutine(entry::kPathAcrossHeights, [this] { Sim68k::D(0).setLong(heightsAnswer_); });
        // The three answers differ from each other and from the refusals (all 0 or all ones), so a
        // test can tell that they came from here and in which register.
        fakeRoutine(entry::kFloodPathSearch, [] {
            Sim68k::D(0).setLong(8);
            Sim68k::D(1).setLong(3);
            Sim68k::D(2).setLong(2);
        });
    }
    // Places the target dx, dy pixels from (100, 100). The budget is signed: 0 still allows a
    // search, a negative value does not. Both layers are the same unless a test asks for a change
    // of layer.
    void request(uint16_t dx, uint16_t dy, int16_t budgetLeft, uint16_t startLayer = 1, uint16_t targetLayer = 1) {
        pokeWord(var(kPathStartX), 100);
        pokeWord(var(kPathStartY), 100);
        pokeWord(var(kPathTargetX), static_cast<uint16_t>(100 + dx));
        pokeWord(var(kPathTargetY), static_cast<uint16_t>(100 + dy));
        pokeWord(var(kPathStartLayer), startLayer);
        pokeWord(var(kPathTargetLayer), targetLayer);
        pokeWord(var(kPathBudget), static_cast<uint16_t>(budgetLeft));
        call(entry::kPathDirectionTowards);
    }
    // Read at call time through the captured this, so a test may change it between requests. A
    // negative value means the height links gave no final answer, and the flood search follows.
    uint32_t heightsAnswer_ = 0xFFFFFFFF;
};

TEST_F(PathDirection, ASpentBudgetRefusesAfterStoringTheTargetsWanted) {
    pokeWord(var(kPathStartX), 100);
    pokeWord(var(kPathBudget), 0xFFFF);
    setD(0, 3);
    // Entering two bytes in skips the step that sets the usual single target, so the 3 in D0 is
    // what gets stored.
    call(entry::kPathDirectionTowards + 2);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(d(1), 0xFFFFFFFFu);
    EXPECT_EQ(d(2), 0xFFFFFFFFu);
    EXPECT_EQ(peekWord(var(kPathTargetsWanted)), 3u);
    // The depth is still 0, not the table's 2: the budget is checked after the targets wanted are
    // stored but before the depth is.
    EXPECT_EQ(peekWord(var(kPathDepth)), 0u);
    EXPECT_TRUE(callsOf(entry::kPathAcrossHeights).empty());
}

TEST_F(PathDirection, ThePlanningLimitIsFourThirdsOfRangeTimesDepth) {
    // Range 6, depth 2: 16 cells. 256 px is searched (budget 0 is not spent), 272 px is not.
    request(256, 30, 0);
    EXPECT_EQ(callsOf(entry::kPathAcrossHeights).size(), 1u);
    EXPECT_EQ(d(0), 8u);  // the flood search's answer, through the NOP before it
    EXPECT_EQ(d(1), 3u);
    EXPECT_EQ(d(2), 2u);
    EXPECT_EQ(peekWord(var(kPathTargetsWanted)), 1u);
    EXPECT_EQ(peekWord(var(kPathDepth)), 2u);
    EXPECT_EQ(peekWord(var(kPathRange)), 6u);
    EXPECT_EQ(peekWord(var(kPathBearing)), 5u);
    // Now the vertical distance is the long one, at 17 cells. The recorded calls add up over the
    // test, so a count still at 1 means that this request stopped before the height links. Too far
    // answers zeros, while a spent budget answers all ones.
    request(30, 272, 0);
    EXPECT_EQ(callsOf(entry::kPathAcrossHeights).size(), 1u);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(d(1), 0u);
    EXPECT_EQ(d(2), 0u);
    // Depth 0: only the searcher's own cell.
    pokeByte(var(kAiDepthTable) + 3, 0);
    // The limit is now 0 cells: 15 px shifts down to cell 0 and passes, 16 px is cell 1 and is
    // refused.
    request(15, 0, 10);
    EXPECT_EQ(callsOf(entry::kPathAcrossHeights).size(), 2u);
    request(16, 0, 10);
    EXPECT_EQ(callsOf(entry::kPathAcrossHeights).size(), 2u);
}

TEST_F(PathDirection, TheHeightLinksAnswerAChangeOfLayer) {
    // An answer of 0 or above is final. It is returned in D0, and D1 is 0 for answer 0 but 1 for
    // answers 1 and 2.
    const struct {
        uint32_t heights, d0, d1;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 1}};
    for (const auto& c : cases) {
        heightsAnswer_ = c.heights;
        request(32, 0, 50, 1, 2);
        EXPECT_EQ(d(0), c.d0) << c.heights;
        EXPECT_EQ(d(1), c.d1) << c.heights;
    }
    EXPECT_TRUE(callsOf(entry::kFloodPathSearch).empty());
    heightsAnswer_ = 0xFFFFFFFE;  // walk to a link end first: the flood search
    request(32, 0, 50, 1, 2);
    EXPECT_EQ(d(0), 8u);
}

TEST_F(PathDirection, ALayerWithoutAGridGetsNoAnswer) {
    // Grids exist for layers 0 to 3, so these are the first number past them and -1 as a word.
    // Both are turned away before the height links are asked.
    for (const uint16_t layer : {uint16_t{4}, uint16_t{0xFFFF}}) {
        request(32, 0, 50, layer, layer);
        EXPECT_EQ(d(0), 0u);
        EXPECT_EQ(d(1), 0u);
        EXPECT_EQ(d(2), 0u);
    }
    EXPECT_TRUE(callsOf(entry::kPathAcrossHeights).empty());
}

class ChaseDirection : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        openGrid(0);
        // The enemy at window cell (10, 10) facing right; grid origin 0.
        setA(6, kSearcher);
        place(kSearcher, 10, 10);
        pokeWord(kSearcher + kEntityFacing, 8);
        pokeWord(kSearcher + kEntityAiLevel, 1);
        pokeByte(kSearcher + kEntityShotRange, 2);
        pokeByte(var(kAiRangeTable) + 1, 8);
    }
    void place(uint32_t record, int c, int r, uint16_t layer = 0) {
        pokeWord(record + kEntityX, static_cast<uint16_t>(16 * c));
        pokeWord(record + kEntityY, static_cast<uint16_t>(16 * r));
        pokeWord(record + kEntityLayer, layer);
    }
    uint32_t player(int n) const { return var(n == 1 ? kPlayer1Entity : kPlayer2Entity); }
    void activePlayer(int n, int c, int r, uint16_t layer = 0, uint8_t behaviourFlags = 0) {
        place(player(n), c, r, layer);
        pokeByte(player(n) + kEntityStateFlags, 0x80);
        pokeByte(player(n) + kEntityBehaviourFlags, behaviourFlags);
    }
    // Window cells are counted from inside the border: (10, 10) is index 341, which is column 11,
    // row 11 of the whole grid.
    uint32_t window(int c, int r) const { return work(31 + 30 * r + c); }
};

// The left mark is met first, one cell before the player, and D1 counts 16 px for each cell after
// the ray's first. With the player in column 14 the mark is three cells out, giving 2 * 16 = 32.
TEST_F(ChaseDirection, APlayerOnARayIsSeenAndWithinShotRangeGetsBit7) {
    const struct {
        int column;         // player 1 on row 10
        uint8_t shotRange;
        uint32_t d0, d1;
    } cases[] = {
        {11, 1, 0x88, 0},   // next to the enemy: the ray's first cell
        {13, 2, 0x88, 16},  // the left mark at (12, 10), two cells out: within a range of 2
        {14, 2, 0x08, 32},  // three cells out: beyond it
    };
    for (const auto& c : cases) {
        // Clears both grids, so that no mark of an earlier case can stand nearer on the same ray.
        openGrid(0);
        activePlayer(1, c.column, 10);
        pokeByte(kSearcher + kEntityShotRange, c.shotRange);
        call(entry::kChasePlayersDirection);
        EXPECT_EQ(d(0), c.d0) << c.column;
        EXPECT_EQ(d(1), c.d1) << c.column;
        EXPECT_EQ(d(2) & 0xFFFF, 0u);
        // The stored range is the table's 8 plus 1, and the ray tests one cell more than that, ten
        // in all.
        EXPECT_EQ(peekWord(var(kPathRange)), 9u);
        EXPECT_EQ(peekLong(var(kPathStartCell)), window(10, 10));
    }
}

TEST_F(ChaseDirection, EachRayTestsTheRangePlusTwoCells) {
    // aiRangeTable 8: ten cells. The player's left mark at (20, 10) is ten out, at (21, 10) eleven.
    activePlayer(1, 21, 10);
    call(entry::kChasePlayersDirection);
    EXPECT_EQ(d(0), 0x08u);
    EXPECT_EQ(d(1), 9u * 16);
    openGrid(0);
    activePlayer(1, 22, 10);
    call(entry::kChasePlayersDirection);
    EXPECT_EQ(d(0), 0u);
}

TEST_F(ChaseDirection, OnlyLiveHumanPlayersOnTheEnemysLayerAreMarked) {
    const struct {
        uint8_t state, behaviour;
        uint16_t layer;
    } unseen[] = {{0x00, 0x00, 0}, {0x80, 0x20, 0}, {0x80, 0x00, 1}};
    for (const auto& u : unseen) {
        openGrid(0);
        activePlayer(2, 13, 10, u.layer, u.behaviour);
        // Must follow activePlayer, which sets the state to 0x80 and would undo the case's own
        // value.
        pokeByte(player(2) + kEntityStateFlags, u.state);
        call(entry::kChasePlayersDirection);
        EXPECT_EQ(d(0), 0u);
        // A free cell here shows that the player was never marked, not just that the rays missed
        // it.
        EXPECT_EQ(peekByte(window(13, 10)), 0);
    }
    // Player 2 seen: its marks hold 2, on its cell, to its left and below it.
    openGrid(0);
    activePlayer(2, 13, 10);
    call(entry::kChasePlayersDirection);
    EXPECT_EQ(d(0), 0x88u);
    EXPECT_EQ(peekByte(window(13, 10)), 2);
    EXPECT_EQ(peekByte(window(12, 10)), 2);
    EXPECT_EQ(peekByte(window(13, 11)), 2);
}

TEST_F(ChaseDirection, ABlockedEnemyCellOrALayerWithoutAGridSeesNothing) {
    activePlayer(1, 13, 10);
    block(0, cellIndex(11, 11));  // the enemy's own grid cell
    call(entry::kChasePlayersDirection);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(d(1), 0u);

    openGrid(0);
    // Has to come after openGrid, which sets all four built bits. If the flags are still 0 at the
    // end, the call for layer 4 built no grid.
    pokeByte(var(kNavGridsBuilt), 0);
    pokeWord(kSearcher + kEntityLayer, 4);
    call(entry::kChasePlayersDirection);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(peekByte(var(kNavGridsBuilt)), 0);
}

}  // namespace
}  // namespace navtest
