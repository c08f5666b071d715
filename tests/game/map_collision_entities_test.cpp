/*
 * Moves an entity over a small map of 16-pixel cells and checks which cells the collision routines
 * look at, what contact they report and where the entity ends up. The tile callbacks are replaced
 * by a fake that logs the judged cell and answers from the map, so the tests see both the order of
 * the probes and their effect. A test builds walls, sets old and new position through move(), runs
 * a routine and then reads the entity's fields. The slide tests skip the probing and hand the
 * contact and corner codes straight to the slide routine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/game/map_collision_fixture.h"

namespace game::map::collision_test {
namespace {

class EntitiesAgainstTheMap : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        setB(kEntityClass, 0x01);
        setB(kEntityStateFlags, 0x80);
        setW(kEntitySizeClass, 3);
        setW(kEntitySpeed, 4);
        // Slides go the way the corner code points; nothing is vetoed; the correction is neutral.
        for (uint8_t k = 0; k < 16; ++k) {
            // Codes with a single bit set keep their value; 0 and mixed codes such as 3 become 0,
            // so a corner caught on both sides gives no slide.
            Sim68k::writeByte(kSlideCodeTable + k, (k == 1 || k == 2 || k == 4 || k == 8) ? k : 0);
            Sim68k::writeByte(kSlideVetoTable + k, 0);
            // An entry is four bytes, a word for x and a word for y, picked by the contact code.
            pokeLong(kSnapCorrectionTable + 4u * k, 0);
        }
        for (uint32_t callback : {entry::kEntityTileCallback, entry::kPlayerTileCallback}) {
            fakeRoutine(callback, [this] {
                // The routine passes a base cell in A0 and an offset in the low word of D4, which
                // counts as signed: 0xFFEC would mean 20 bytes back.
                const uint32_t judged = a(0) + static_cast<uint32_t>(static_cast<int16_t>(d(4)));
                judgedCells.push_back(judged);
                // The class is in the first byte of the cell. D0 = -1 reports a blocked cell, 0 a
                // free one.
                Sim68k::D(0).value = (peekByte(judged) & kTileClassMask) == kWallClass ? -1 : 0;
            });
        }
    }
    // Moves the entity from (px, py) to (x, y) with the motion code of that move.
    void move(uint16_t px, uint16_t py, uint16_t x, uint16_t y) {
        setW(kEntityPrevX, px);
        setW(kEntityPrevY, py);
        setW(kEntityX, x);
        setW(kEntityY, y);
        // An axis that did not change sets no bit, and a diagonal move sets two: (0x23, 0x25) to
        // (0x25, 0x27) gives right and down.
        uint8_t m = 0;
        if (x < px) m |= kDirLeft;
        if (x > px) m |= kDirRight;
        if (y < py) m |= kDirUp;
        if (y > py) m |= kDirDown;
        setB(kEntityMotionBits, m);
        // The routines add contact bits to those already there, so leftovers of an earlier move
        // would spoil the next comparison.
        setB(kEntityContactBits, 0);
        judgedCells.clear();
    }
    void wall(int column, int row) { setCell(column, row, 0x0800); }
    void wallColumn(int column) {
        for (int row = 0; row < 8; ++row) wall(column, row);
    }
    void wallRow(int row) {
        for (int column = 0; column < 10; ++column) wall(column, row);
    }
    // Goes straight to the edge probes, past the choice by class and size class, so A3 has to be
    // loaded with the callback here.
    void collide() {
        setA(3, entry::kEntityTileCallback);
        call(entry::kProbeMapEdges);
    }

    std::vector<uint32_t> judgedCells;
};

TEST_F(EntitiesAgainstTheMap, TheTestIsChosenByClassAndSizeClass) {
    // All five tests are replaced by empty fakes, so nothing but the choice between them is
    // observed.
    for (uint32_t e : {entry::kCollideShotWithMap, entry::kProbeMapEdges, entry::kCollideSizeClass1WithMap,
                       entry::kCollideSizeClass4WithMap, entry::kCollideSizeClass5WithMap}) {
        fakeRoutine(e);
    }
    struct Case {
        uint8_t entityClass;
        uint16_t sizeClass;
        uint32_t test;  // 0: none
    };
    // Size class 2 and entity class 0x09 both lead to the shot test, the latter although size
    // class 3 would otherwise mean the edge probes. Size classes 0 and 6 lead to none. Bit 7 of
    // the entity class selects the player's callback.
    for (const Case& c : {Case{0x01, 1, entry::kCollideSizeClass1WithMap}, Case{0x01, 2, entry::kCollideShotWithMap},
                          Case{0x01, 3, entry::kProbeMapEdges}, Case{0x81, 4, entry::kCollideSizeClass4WithMap},
                          Case{0x01, 5, entry::kCollideSizeClass5WithMap}, Case{0x09, 3, entry::kCollideShotWithMap},
                          Case{0x01, 0, 0}, Case{0x01, 6, 0}}) {
        setB(kEntityClass, c.entityClass);
        setW(kEntitySizeClass, c.sizeClass);
        setB(kEntityStateFlags, 0xA0);
        move(0x30, 0x30, 0x30, 0x32);
        size_t before[5];
        const uint32_t tests[5] = {entry::kCollideShotWithMap, entry::kProbeMapEdges, entry::kCollideSizeClass1WithMap,
                                   entry::kCollideSizeClass4WithMap, entry::kCollideSizeClass5WithMap};
        // The call log keeps growing over the cases, so the counts are compared with those from
        // before the call.
        for (int k = 0; k < 5; ++k) before[k] = callsOf(tests[k]).size();
        call(entry::kCollideWithMap);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(callsOf(tests[k]).size(), before[k] + (tests[k] == c.test ? 1 : 0))
                << int{c.entityClass} << "/" << c.sizeClass << " " << std::hex << tests[k];
        }
        EXPECT_EQ(b(kEntityStateFlags), 0x80);  // the ramp flag is cleared for every entity tested
        if (c.test != 0) {
            ASSERT_FALSE(callsOf(c.test).empty());
            EXPECT_EQ(callsOf(c.test).back().a[3],
                      (c.entityClass & 0x80) != 0 ? entry::kPlayerTileCallback : entry::kEntityTileCallback);
        }
    }
}

TEST_F(EntitiesAgainstTheMap, OnlyPositionsWithinTheMapsSizeAreTested) {
    fakeRoutine(entry::kProbeMapEdges);
    struct Case {
        uint16_t x, y;
        bool tested;
    };
    // The limits belong to the map: 10 * 16 = 160 and 8 * 16 = 128 are tested, one pixel more is
    // not. 0xFFFF and 0x8000 stand for positions left of and above the map and are refused as
    // well.
    for (const Case& c : {Case{160, 0, true}, Case{0, 128, true}, Case{161, 0, false}, Case{0, 129, false},
                          Case{0xFFFF, 0, false}, Case{0, 0x8000, false}}) {
        setB(kEntityStateFlags, 0xA0);
        setW(kEntityX, c.x);
        setW(kEntityY, c.y);
        const size_t before = callsOf(entry::kProbeMapEdges).size();
        call(entry::kCollideWithMap);
        EXPECT_EQ(callsOf(entry::kProbeMapEdges).size(), before + (c.tested ? 1 : 0)) << c.x << "," << c.y;
        // A refused position leaves the state flags alone: 0xA0 keeps the bit that a tested entity
        // loses.
        EXPECT_EQ(b(kEntityStateFlags), c.tested ? 0x80 : 0xA0);
    }
}

TEST_F(EntitiesAgainstTheMap, AShotMovingStraightRightIsJudged8PixelsLower) {
    std::vector<uint16_t> seen;
    // The fake reads both y values during the call, when the shift is in effect; afterwards they
    // are back at their old values.
    fakeRoutine(entry::kCollideShotWithMap, [this, &seen] {
        seen.push_back(w(kEntityY));
        seen.push_back(w(kEntityPrevY));
    });
    setB(kEntityClass, kShotClass);
    setW(kEntitySizeClass, 3);
    move(0x20, 0x40, 0x24, 0x40);
    call(entry::kCollideWithMap);
    move(0x20, 0x40, 0x24, 0x44);
    call(entry::kCollideWithMap);
    // The first pair is the straight move, 0x40 + 8 for the new and the old y alike. The second
    // move also goes down and is therefore judged where it is.
    EXPECT_EQ(seen, (std::vector<uint16_t>{0x48, 0x48, 0x44, 0x40}));
    EXPECT_EQ(w(kEntityY), 0x44);
    move(0x20, 0x40, 0x24, 0x40);
    call(entry::kCollideWithMap);
    EXPECT_EQ(w(kEntityY), 0x40);
    EXPECT_EQ(w(kEntityPrevY), 0x40);
}

TEST_F(EntitiesAgainstTheMap, AnEntityThatDidNotMoveProbesNothing) {
    wallColumn(3);
    // At x = 0x2C the box already reaches into column 3, yet without a motion bit the wall is not
    // looked at and the old probe bits stay.
    move(0x2C, 0x20, 0x2C, 0x20);
    setB(kEntityWallProbeBits, 0x55);
    collide();
    EXPECT_TRUE(judgedCells.empty());
    EXPECT_EQ(b(kEntityWallProbeBits), 0x55);
    EXPECT_EQ(b(kEntityContactBits), 0);
    EXPECT_EQ(w(kEntityX), 0x2C);
}

TEST_F(EntitiesAgainstTheMap, TheSideMovedTowardIsProbedWithTheOtherAxissOldPosition) {
    // Right and down from (0x23, 0x25): the right column at the old rows, then the lower row at
    // the old columns.
    move(0x23, 0x25, 0x25, 0x27);
    collide();
    // The right edge 0x25 + 15 = 0x34 is in column 3, and the old y 0x25 spans rows 2 and 3. Then
    // the lower row 3 is judged at the columns 2 and 3 of the old x. Using the old position of the
    // other axis keeps the two directions apart.
    EXPECT_EQ(judgedCells, (std::vector<uint32_t>{cell(3, 2), cell(3, 3), cell(2, 3), cell(3, 3)}));
    // Each side's probes share their base cell in A0; D4 reaches the cell judged.
    const auto& calls = callsOf(entry::kEntityTileCallback);
    ASSERT_EQ(calls.size(), 4u);
    const uint32_t bases[4] = {cell(3, 2), cell(3, 2), cell(2, 3), cell(2, 3)};
    // A row is ten cells of two bytes, so 20 leads to the cell below and 2 to the cell on the
    // right.
    const uint32_t offsets[4] = {0, 20, 0, 2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(calls[k].a[0], bases[k]) << k;
        EXPECT_EQ(calls[k].d[4] & 0xFFFF, offsets[k]) << k;
        EXPECT_EQ(calls[k].a[6], e_);
    }
    // Aligned old positions fill one row or column: one probe a side.
    move(0x20, 0x20, 0x1E, 0x1E);
    collide();
    EXPECT_EQ(judgedCells, (std::vector<uint32_t>{cell(1, 2), cell(2, 1)}));
    // Moving right with x on the grid: no horizontal probe even against a wall.
    wallColumn(3);
    move(0x1E, 0x20, 0x20, 0x20);
    collide();
    EXPECT_TRUE(judgedCells.empty());
    EXPECT_EQ(b(kEntityContactBits), 0);
}

TEST_F(EntitiesAgainstTheMap, SnapsPutABlockedSideOnTheGrid) {
    struct Case {
        uint16_t px, py, x, y;
        int wallColumnAt, wallRowAt;
        uint8_t contact;
        uint16_t snappedX, snappedY;
    };
    // Left and up round up to the next multiple of 16, right and down round down: 0x1F and 0x2E
    // both end at 0x20. The last case lands on the grid and still touches the floor, because the
    // downward probe looks at y + 16, just under the box; a move to the right that ends on the
    // grid probes nothing.
    for (const Case& c : {Case{0x25, 0x20, 0x1F, 0x20, 1, -1, kDirLeft, 0x20, 0x20},
                          Case{0x1B, 0x20, 0x21, 0x20, 3, -1, kDirRight, 0x20, 0x20},
                          Case{0x20, 0x25, 0x20, 0x1F, -1, 1, kDirUp, 0x20, 0x20},
                          Case{0x20, 0x28, 0x20, 0x2E, -1, 3, kDirDown, 0x20, 0x20},
                          Case{0x20, 0x10, 0x20, 0x20, -1, 3, kDirDown, 0x20, 0x20}}) {
        // A new map removes the walls of the case before.
        setMap(10, 8);
        if (c.wallColumnAt >= 0) wallColumn(c.wallColumnAt);
        if (c.wallRowAt >= 0) wallRow(c.wallRowAt);
        move(c.px, c.py, c.x, c.y);
        collide();
        EXPECT_EQ(b(kEntityContactBits), c.contact) << std::hex << c.px << "," << c.py;
        EXPECT_EQ(w(kEntityX), c.snappedX) << std::hex << c.px << "," << c.py;
        EXPECT_EQ(w(kEntityY), c.snappedY) << std::hex << c.px << "," << c.py;
        EXPECT_EQ(b(kEntityWallProbeBits), 0);
        EXPECT_EQ(w(kEntityPrevX), c.px);
    }
}

TEST_F(EntitiesAgainstTheMap, ACornerCaughtAloneGivesTheCornerPointingAway) {
    struct Case {
        bool left, right;
        uint8_t corner;
    };
    // Even speed 0 slides by one pixel, so x is not compared in these cases.
    setW(kEntitySpeed, 0);
    for (const Case& c : {Case{true, false, kDirRight}, Case{false, true, kDirLeft},
                          Case{true, true, kDirLeft | kDirRight}}) {
        setMap(10, 8);
        if (c.left) wall(2, 1);
        if (c.right) wall(3, 1);
        move(0x23, 0x25, 0x23, 0x1F);
        collide();
        EXPECT_EQ(b(kEntityContactBits), kDirUp);
        // move() leaves these bits alone, so an exact match also shows that the corner of the case
        // before is gone.
        EXPECT_EQ(b(kEntityWallProbeBits), c.corner) << c.left << c.right;
    }
    // Straight up with x on the grid: contact up and no corner, so no slide.
    setMap(10, 8);
    wall(2, 1);
    move(0x20, 0x25, 0x20, 0x1F);
    collide();
    EXPECT_EQ(b(kEntityContactBits), kDirUp);
    EXPECT_EQ(b(kEntityWallProbeBits), 0);
    EXPECT_EQ(w(kEntityX), 0x20);
}

TEST_F(EntitiesAgainstTheMap, SizeClass1SnapsItsBoxEightPixelsBelowY) {
    wallRow(1);
    setA(3, entry::kEntityTileCallback);
    move(0x20, 0x1D, 0x20, 0x17);  // the box from y + 8 reaches into row 1
    call(entry::kCollideSizeClass1WithMap);
    EXPECT_EQ(b(kEntityContactBits), kDirUp);
    // 0x17 + 8 = 0x1F lies in row 1. The box is put at 0x20, which is y = 0x18 once the 8 pixels
    // are taken off again.
    EXPECT_EQ(w(kEntityY), 0x18);
    EXPECT_EQ(w(kEntityPrevY), 0x1D);
    // Size class 5: 16 pixels below.
    move(0x20, 0x15, 0x20, 0x0F);
    call(entry::kCollideSizeClass5WithMap);
    EXPECT_EQ(w(kEntityY), 0x10);
    EXPECT_EQ(w(kEntityPrevY), 0x15);
}

TEST_F(EntitiesAgainstTheMap, CellsBeyondTheMapBlockWithoutReachingTheCallback) {
    // The entity stands in the last column and moves right: the column beyond is a wall; flat
    // addressing would have judged the next row's first cell.
    move(0x92, 0x20, 0x94, 0x20);
    // The right edge 0x94 + 15 = 0xA3 falls into column 10, while the map ends with column 9.
    collide();
    EXPECT_TRUE(judgedCells.empty());
    EXPECT_EQ(b(kEntityContactBits), kDirRight);
    EXPECT_EQ(w(kEntityX), 0x90);
    // At x = 160, on the map's right edge, moving down: nothing beyond the map is judged.
    move(160, 0x20, 160, 0x24);
    collide();
    EXPECT_TRUE(judgedCells.empty());
    EXPECT_EQ(b(kEntityContactBits), kDirDown);
    // Moving down out of the last row.
    move(0x20, 0x70, 0x20, 0x72);
    // 0x72 + 16 = 0x82 is in row 8, one below the last.
    collide();
    EXPECT_EQ(judgedCells, (std::vector<uint32_t>{}));
    EXPECT_EQ(b(kEntityContactBits), kDirDown);
    EXPECT_EQ(w(kEntityY), 0x70);
    // Moving right in the last row with the old y off the grid: the side's lower cell lies
    // below the map, a wall, whatever the memory behind the map holds.
    setCell(3, 8, 0);  // the word after the last row
    move(0x23, 0x72, 0x25, 0x72);
    collide();
    EXPECT_EQ(judgedCells, (std::vector<uint32_t>{cell(3, 7)}));
    EXPECT_EQ(b(kEntityContactBits), kDirRight);
    EXPECT_EQ(w(kEntityX), 0x20);
}

class Slides : public EntitiesAgainstTheMap {
protected:
    // Takes contact and corner as one word in D5, which the routine must hand back unchanged. No
    // callback is involved, so A3 is not set.
    void slide(uint32_t word, uint16_t x, uint16_t y, uint16_t speed) {
        setW(kEntityX, x);
        setW(kEntityY, y);
        setW(kEntitySpeed, speed);
        setD(5, word);
        call(entry::kSlideAlongBlockedEdges);
        EXPECT_EQ(d(5), word);
    }
};

TEST_F(Slides, TheStepIsHalfTheSpeedMadeOdd) {
    // The step is speed / 2 with the lowest bit set: 8 gives 4 and then 5, 3 gives 1 and stays 1,
    // and 0 still gives 1.
    for (const std::pair<uint16_t, uint16_t>& c : {std::pair<uint16_t, uint16_t>{4, 3}, {5, 3}, {8, 5}, {0, 1}, {3, 1}}) {
        slide(contactWord(0, kDirDown), 0x20, 0x40, c.first);
        EXPECT_EQ(w(kEntityY), 0x40 + c.second) << c.first;
        EXPECT_EQ(w(kEntityX), 0x20);
    }
}

TEST_F(Slides, AHorizontalSlideStopsInTheCellItReaches) {
    struct Case {
        uint8_t corner;
        uint16_t x, speed, after;
    };
    // Speed 8 means a step of 5. From 0x23 to the left that would be 0x1E, but the slide ends at
    // 0x1F, the first pixel inside the next cell; from 0x2E to the right it ends at 0x30 instead
    // of 0x33. The other steps cross no further and are taken in full.
    for (const Case& c : {Case{kDirLeft, 0x23, 8, 0x1F}, Case{kDirRight, 0x2E, 8, 0x30},
                          Case{kDirLeft, 0x26, 4, 0x23}, Case{kDirRight, 0x2A, 8, 0x2F},
                          Case{kDirLeft, 0x21, 0, 0x20}}) {
        slide(contactWord(0, c.corner), c.x, 0x40, c.speed);
        EXPECT_EQ(w(kEntityX), c.after) << std::hex << c.x;
    }
}

TEST_F(Slides, NoSlideTowardABlockedSideOrAVetoedCode) {
    // Corner right slides right, but not when the right side is blocked too: it snaps instead.
    slide(contactWord(kDirUp | kDirRight, kDirRight), 0x23, 0x2B, 4);
    // Both blocked sides snap: x rounds down for right, y rounds up from 0x2B to 0x30 for up.
    EXPECT_EQ(w(kEntityX), 0x20);
    EXPECT_EQ(w(kEntityY), 0x30);
    Sim68k::writeByte(kSlideVetoTable + kDirRight, 0x80);
    slide(contactWord(0, kDirRight), 0x23, 0x2B, 4);
    EXPECT_EQ(w(kEntityX), 0x23);
}

TEST_F(Slides, BothCodesAreAddedInAndTheCorrectionAppliesEveryTime) {
    pokeWord(kSnapCorrectionTable, 0xFFFF);       // contact 0: dx -1, dy +2
    pokeWord(kSnapCorrectionTable + 2, 2);
    pokeWord(kSnapCorrectionTable + 4 * kDirLeft, 3);
    setB(kEntityWallProbeBits, 0x10);
    setB(kEntityContactBits, 0x20);
    slide(contactWord(0, 0), 0x33, 0x44, 4);
    EXPECT_EQ(w(kEntityX), 0x32);
    EXPECT_EQ(w(kEntityY), 0x46);
    // Left snaps x from 0x33 to 0x40 and the correction of 3 comes on top, giving 0x43. Corner up
    // takes the step of 3 from y: 0x44 - 3 = 0x41.
    slide(contactWord(kDirLeft, kDirUp), 0x33, 0x44, 4);
    EXPECT_EQ(w(kEntityX), 0x43);
    EXPECT_EQ(w(kEntityY), 0x41);
    // The bits 0x10 and 0x20 set before the first slide are still there after the second, so the
    // codes are merged and do not replace the field.
    EXPECT_EQ(b(kEntityWallProbeBits), 0x10 | kDirUp);
    EXPECT_EQ(b(kEntityContactBits), 0x20 | kDirLeft);
}

}  // namespace
}  // namespace game::map::collision_test
