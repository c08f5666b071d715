/*
 * Checks how an entity of size class 4, with a box 32 pixels wide, is tested against the tile map.
 * The routine probes cells on the sides it moves towards, turns the blocked ones into an index,
 * reads a collision word from a result table and passes it to the slide; a second pass may follow
 * for the move that is left. The tests fill the tables themselves and mostly replace the slide and
 * the tile callback with recorders. move() must come before collide(), as it sets the motion bits
 * and empties the logs. The final test covers a separate walk over the cells under the box.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/map_collision_fixture.h"

namespace game::map::collision_test {
namespace {

// The result tables, each entry marked with its table's number and its index.
struct ResultTable {
    uint32_t address;
    uint32_t id;
    int entries;
};
constexpr ResultTable kResultTables[] = {
    {kWideUpResultsTwoCells, 1, 8},   {kWideUpResultsThreeCells, 2, 8}, {kWideDownResultsTwoCells, 3, 8},
    {kWideDownResultsThreeCells, 4, 8}, {kWideLeftResultsOneCell, 5, 4}, {kWideLeftResultsTwoCells, 6, 4},
    {kWideRightResultsOneCell, 7, 4}, {kWideRightResultsTwoCells, 8, 4},
};
// Gives a distinct non-zero word for each table entry: mark(3, 2) is 0x320. Entry 0 is non-zero
// too, so a probe that meets no wall still names its table.
constexpr uint32_t mark(uint32_t id, uint32_t index) { return id << 8 | index << 4; }

class WideEntities : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        setB(kEntityClass, 0x01);
        setB(kEntityStateFlags, 0x80);
        setW(kEntitySizeClass, 4);
        setA(3, entry::kEntityTileCallback);
        // The routes are longs indexed by the direction bit itself, not by a running number.
        pokeLong(kWideProbeRoutes + 4 * kDirUp, entry::kWideProbeUp);
        pokeLong(kWideProbeRoutes + 4 * kDirDown, entry::kWideProbeDown);
        pokeLong(kWideProbeRoutes + 4 * kDirLeft, entry::kWideProbeLeft);
        pokeLong(kWideProbeRoutes + 4 * kDirRight, entry::kWideProbeRight);
        for (const ResultTable& t : kResultTables) {
            for (int i = 0; i < t.entries; ++i) {
                pokeLong(t.address + 4u * static_cast<uint32_t>(i), mark(t.id, static_cast<uint32_t>(i)));
            }
        }
        for (uint32_t k = 0; k < 16; ++k) Sim68k::writeByte(kWideSlideMaskFirst + k, 0xFF);
        fakeRoutine(entry::kEntityTileCallback, [this] {
            const uint32_t judged = a(0) + static_cast<uint32_t>(static_cast<int16_t>(d(4)));
            judgedCells.push_back(judged);
            // Bit 0x20 is sampled at the moment of the probe, which shows whether the ramp check
            // ran earlier.
            rampFlagAtProbe.push_back((b(kEntityStateFlags) & 0x20) != 0);
            Sim68k::D(0).value = (peekByte(judged) & kTileClassMask) == kWallClass ? -1 : 0;
        });
    }
    // The slide records the collision words it is given and, when asked, moves the entity; a
    // negative coordinate leaves it, kBack puts it back to where it came from.
    static constexpr int kKeep = -1;
    static constexpr int kBack = -2;
    void fakeSlide(int snapX = kBack, int snapY = kBack) {
        fakeRoutine(entry::kSlideAlongBlockedEdges, [this, snapX, snapY] {
            words.push_back(d(5));
            if (snapX == kBack) setW(kEntityX, w(kEntityPrevX));
            if (snapY == kBack) setW(kEntityY, w(kEntityPrevY));
            if (snapX >= 0) setW(kEntityX, static_cast<uint16_t>(snapX));
            if (snapY >= 0) setW(kEntityY, static_cast<uint16_t>(snapY));
        });
    }
    // Derives the motion bits from the two positions: (0x30, 0x30) to (0x34, 0x2C) gives right and
    // up. State flags are not reset, so a ramp flag set by one move lasts until a test clears it.
    void move(uint16_t px, uint16_t py, uint16_t x, uint16_t y) {
        setW(kEntityPrevX, px);
        setW(kEntityPrevY, py);
        setW(kEntityX, x);
        setW(kEntityY, y);
        uint8_t m = 0;
        if (x < px) m |= kDirLeft;
        if (x > px) m |= kDirRight;
        if (y < py) m |= kDirUp;
        if (y > py) m |= kDirDown;
        setB(kEntityMotionBits, m);
        setB(kEntityContactBits, 0);
        judgedCells.clear();
        rampFlagAtProbe.clear();
        words.clear();
    }
    void collide() { call(entry::kCollideSizeClass4WithMap); }
    void wall(int column, int row) { setCell(column, row, 0x0800); }

    std::vector<uint32_t> judgedCells;
    std::vector<bool> rampFlagAtProbe;
    std::vector<uint32_t> words;
};

TEST_F(WideEntities, AnEntityThatDidNotMoveOnlyRecordsItsContacts) {
    fakeSlide();
    move(0x40, 0x40, 0x40, 0x40);
    // Set after move(), which clears the contact bits.
    setB(kEntityContactBits, kDirDown);
    setB(kEntityWallProbeBits, 0x0C);
    collide();
    EXPECT_TRUE(judgedCells.empty());
    EXPECT_EQ(words, (std::vector<uint32_t>{contactWord(kDirDown, 0)}));
    EXPECT_EQ(b(kEntityWallProbeBits), 0);
}

TEST_F(WideEntities, TheProbedCellsAndTheTableFollowTheAlignment) {
    fakeSlide();  // the slide puts the entity back where it came from
    struct Case {
        uint16_t px, py, x, y;
        int wallColumn, wallRow;
        std::vector<std::pair<int, int>> cells;
        uint32_t word;
    };
    // For up and down the cells weigh 4, 2 and 1 from left to right, so a wall in the first column
    // gives index 4 and one in the third index 1. For left and right the upper row weighs 1 and
    // the lower 2.
    const Case cases[] = {
        // Up, prevX on the grid: two columns of row(y + 16).
        {0x30, 0x30, 0x30, 0x2C, 3, 3, {{3, 3}, {4, 3}}, mark(1, 4)},
        // Up, prevX off the grid: three columns.
        {0x34, 0x30, 0x34, 0x2C, 5, 3, {{3, 3}, {4, 3}, {5, 3}}, mark(2, 1)},
        // Down: the row below the box.
        {0x30, 0x30, 0x30, 0x34, 4, 5, {{3, 5}, {4, 5}}, mark(3, 2)},
        {0x3F, 0x30, 0x3F, 0x34, 3, 5, {{3, 5}, {4, 5}, {5, 5}}, mark(4, 4)},
        // Left with x on the grid: column col(x) itself; one row when prevY + 16 is on the grid.
        {0x34, 0x30, 0x30, 0x30, 3, 4, {{3, 4}}, mark(5, 1)},
        {0x34, 0x32, 0x30, 0x32, 3, 5, {{3, 4}, {3, 5}}, mark(6, 2)},
        // Right: the column of x + 31.
        {0x2C, 0x30, 0x30, 0x30, 5, 4, {{4, 4}}, mark(7, 0)},
        {0x2C, 0x32, 0x31, 0x32, 5, 5, {{5, 4}, {5, 5}}, mark(8, 2)},
    };
    for (const Case& c : cases) {
        setMap(10, 8);
        wall(c.wallColumn, c.wallRow);
        setB(kEntityStateFlags, 0x80);
        move(c.px, c.py, c.x, c.y);
        collide();
        std::vector<uint32_t> expected;
        for (const auto& [column, row] : c.cells) expected.push_back(cell(column, row));
        EXPECT_EQ(judgedCells, expected) << std::hex << c.px << "," << c.py << " -> " << c.x << "," << c.y;
        // The single-row move to the right stops short of its wall, x + 31 being 0x4F in column 4,
        // yet entry 0 of its table holds 0x700, so it too gets a second pass.
        ASSERT_EQ(words.size(), 2u);  // the second pass finds no move left and nothing blocked
        EXPECT_EQ(words[1], 0u);
        EXPECT_EQ(words[0], c.word) << std::hex << c.px << "," << c.py << " -> " << c.x << "," << c.y;
        EXPECT_EQ(w(kEntityPrevY), c.py);
    }
}

TEST_F(WideEntities, ProbesOfASideShareTheirBaseCell) {
    fakeSlide();
    move(0x2C, 0x32, 0x31, 0x32);  // right, x + 31 in column 4 + 1, two rows
    collide();
    const auto& calls = callsOf(entry::kEntityTileCallback);
    ASSERT_EQ(calls.size(), 2u);
    // A0 stays on the base cell and D4 carries the way to each probe: 4 bytes for two columns,
    // plus 20 for the next row.
    EXPECT_EQ(calls[0].a[0], cell(3, 4));
    EXPECT_EQ(calls[0].d[4] & 0xFFFF, 4u);
    EXPECT_EQ(calls[1].a[0], cell(3, 4));
    EXPECT_EQ(calls[1].d[4] & 0xFFFF, 4u + 20);
    // Downward, the base is the cell one row below the box.
    move(0x30, 0x30, 0x30, 0x34);
    collide();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].a[0], cell(3, 5));
    EXPECT_EQ(calls[3].a[0], cell(3, 5));
    EXPECT_EQ(calls[3].d[4] & 0xFFFF, 2u);
}

TEST_F(WideEntities, ARampBesideTheProbeColumnIsFoundBeforeAnyProbe) {
    fakeSlide();
    setCell(4, 4, 0x1200);  // right of column 3, one row below row(y + 16) = 3
    move(0x30, 0x30, 0x30, 0x2C);
    collide();
    EXPECT_EQ(b(kEntityStateFlags), 0xA0);
    ASSERT_FALSE(rampFlagAtProbe.empty());
    EXPECT_TRUE(rampFlagAtProbe[0]);
    // Downward, the ramp check looks at the probed row's upper neighbour.
    setB(kEntityStateFlags, 0x80);
    setCell(4, 4, 0);
    setCell(4, 3, 0x1000);
    // y + 16 is 0x34, in row 3, so the probed row is 4 and the ramp lies just above it, outside
    // the probed cells.
    move(0x30, 0x20, 0x30, 0x24);
    collide();
    EXPECT_EQ(b(kEntityStateFlags), 0xA0);
}

TEST_F(WideEntities, TheFacingRuleDecidesAnAmbiguousCorner) {
    fakeSlide();
    // The low word 0xFFFF stands for a corner still to be decided. No cell is blocked, so entry 0
    // is read; prevX on or off the grid selects the two-cell or three-cell table, so both need it.
    pokeLong(kWideUpResultsTwoCells, contactWord(kDirUp, 0) | 0xFFFF);
    pokeLong(kWideUpResultsThreeCells, contactWord(kDirUp, 0) | 0xFFFF);
    struct Case {
        uint16_t facing, px;
        uint8_t corner;
    };
    // Facing bit 4 means left and wins over bit 8, which means right, so 0x0C gives left; the high
    // byte 0xFF has no effect. With neither bit set the position within the cell decides: 0x37 is
    // 7 pixels in and gives left, 0x38 is 8 in and gives right.
    for (const Case& c : {Case{5, 0x38, kDirLeft}, Case{9, 0x37, kDirRight}, Case{1, 0x38, kDirRight},
                          Case{1, 0x37, kDirLeft}, Case{1, 0x30, kDirLeft}, Case{0xFF0C, 0x38, kDirLeft}}) {
        setW(kEntityFacing, c.facing);
        move(c.px, 0x30, c.px, 0x2C);
        collide();
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words[0], contactWord(kDirUp, c.corner)) << c.facing << " " << std::hex << c.px;
    }
}

TEST_F(WideEntities, TheFirstPassCornerIsMaskedByTheMotionCode) {
    fakeSlide();
    pokeLong(kWideLeftResultsOneCell + 4, contactWord(kDirLeft, kDirUp | kDirDown));
    // The mask is picked by motion code, here left alone: up and down in the corner reduce to
    // down, while the contact side is untouched.
    Sim68k::writeByte(kWideSlideMaskFirst + kDirLeft, kDirDown);
    wall(3, 4);
    move(0x34, 0x30, 0x30, 0x30);
    collide();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0], contactWord(kDirLeft, kDirDown));
}

TEST_F(WideEntities, TheSecondPassProbesTheMoveLeftAfterTheSlideAndKeepsOnlyContacts) {
    // Up and right into a wall above: the slide puts y back; the second pass moves right only.
    fakeSlide(kKeep, 0x30);
    // The wall at (4, 3) is the second of the up cells, index 2; (5, 4) is the one cell on the
    // right, index 1. The first pass joins both results into one word.
    pokeLong(kWideUpResultsTwoCells + 4 * 2, contactWord(kDirUp, kDirLeft));
    pokeLong(kWideRightResultsOneCell + 4, contactWord(kDirRight, kDirDown));
    wall(4, 3);
    wall(5, 4);
    move(0x30, 0x30, 0x34, 0x2C);
    collide();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], contactWord(kDirUp | kDirRight, kDirLeft | kDirDown));
    EXPECT_EQ(words[1], contactWord(kDirRight, 0));  // its corner is cleared
    EXPECT_EQ(b(kEntityMotionBits), kDirRight);
    EXPECT_EQ(w(kEntityY), 0x30);
    EXPECT_EQ(w(kEntityPrevY), 0x30);
    // A first pass that finds nothing runs no second pass.
    setMap(10, 8);
    // A free probe reads entry 0, which the set-up marked with a non-zero word, so both entries
    // are zeroed to make the first pass empty.
    pokeLong(kWideRightResultsOneCell, 0);
    pokeLong(kWideUpResultsTwoCells, 0);
    move(0x30, 0x30, 0x34, 0x2C);
    collide();
    EXPECT_EQ(words, (std::vector<uint32_t>{0}));
}

TEST_F(WideEntities, WithTheRealSlideTheFirstPassCornerStaysInWallProbeBits) {
    for (uint8_t k = 0; k < 16; ++k) {
        Sim68k::writeByte(kSlideCodeTable + k, 0);
        pokeLong(kSnapCorrectionTable + 4u * k, 0);
    }
    pokeLong(kWideRightResultsTwoCells + 4 * 1, contactWord(kDirRight, kDirDown));
    wall(5, 4);
    setW(kEntitySpeed, 4);
    move(0x2C, 0x32, 0x31, 0x32);
    collide();
    EXPECT_EQ(b(kEntityContactBits), kDirRight);
    EXPECT_EQ(b(kEntityWallProbeBits), kDirDown);
    // At 0x31 the right edge x + 31 is 0x50, inside the wall's column 5; at 0x30 it is 0x4F and
    // just touches it.
    EXPECT_EQ(w(kEntityX), 0x30);
}

TEST_F(WideEntities, ARouteThatLeadsNowhereProbesNothing) {
    fakeSlide();
    for (uint32_t bad : {0x91A25u, 0u, 0x80000u}) {
        pokeLong(kWideProbeRoutes + 4 * kDirLeft, bad);
        wall(3, 4);
        move(0x34, 0x30, 0x30, 0x30);
        collide();
        EXPECT_TRUE(judgedCells.empty()) << std::hex << bad;
        EXPECT_EQ(words, (std::vector<uint32_t>{0})) << std::hex << bad;
    }
}

TEST_F(WideEntities, TouchingTheCellsUnderTheBoxJudgesEachOnceForPlayers) {
    // The box covers x 0x28 to 0x47, columns 2 to 4, and 16 pixels down from y + 16 = 0x23, rows 2
    // and 3.
    setW(kEntityX, 0x28);
    setW(kEntityY, 0x13);
    setB(kEntitySide, 0x05);
    call(entry::kTouchCellsUnderWideBox);
    EXPECT_TRUE(judgedCells.empty());
    setB(kEntitySide, 0x80);
    call(entry::kTouchCellsUnderWideBox);
    EXPECT_EQ(judgedCells, (std::vector<uint32_t>{cell(2, 2), cell(3, 2), cell(4, 2), cell(2, 3), cell(3, 3),
                                                  cell(4, 3)}));
    // On the grid: two columns of one row. At the map's right edge: nothing outside it.
    judgedCells.clear();
    setW(kEntityX, 0x30);
    setW(kEntityY, 0x10);
    call(entry::kTouchCellsUnderWideBox);
    EXPECT_EQ(judgedCells, (std::vector<uint32_t>{cell(3, 2), cell(4, 2)}));
    judgedCells.clear();
    // Columns 8 to 10 lie under the box, but the map ends at column 9, so the third is left out.
    setW(kEntityX, 0x88);
    setW(kEntityY, 0x60);
    call(entry::kTouchCellsUnderWideBox);
    EXPECT_EQ(judgedCells, (std::vector<uint32_t>{cell(8, 7), cell(9, 7)}));
}

}  // namespace
}  // namespace game::map::collision_test
