#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

class NearestEnemy : public PlayersTest {
protected:
    void SetUp() override {
        PlayersTest::SetUp();
        fakeDirectionAndDistance();
        place(kP2, 200, 200);
        pokeWord(field(kP2, kEntityLayer), 1);
        pokeByte(field(kP2, kEntityType), 3);
    }
    void enemy(int n, int16_t x, int16_t y, uint8_t cls = 3, uint8_t state = 0x80, uint16_t layer = 1) {
        place(n, x, y);
        pokeByte(field(n, kEntityClass), cls);
        activate(n, state);
        pokeWord(field(n, kEntityLayer), layer);
    }
    void run() {
        setA(6, record(kP2));
        setA(4, 0x4444);
        call(entry::kFindNearestEnemyForPartner);
        EXPECT_EQ(a(4), 0x4444u);
    }
};

TEST_F(NearestEnemy, NothingQualifying) {
    enemy(0, 210, 200, 3, 0x00);           // inactive
    enemy(1, 210, 200, 0x30);              // pickup
    enemy(2, 210, 200, 0);                 // inert
    enemy(3, 210, 200, 0x14, 0x88);        // activation target, dying
    enemy(4, 210, 200, 3, 0x80, 2);        // another level
    run();
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(dw(1), 0xFFFF);
    EXPECT_EQ(d(2), 0u);
    EXPECT_EQ(d(3), 0u);
    EXPECT_EQ(a(3), 0u);
    EXPECT_TRUE(callsOf(entry::kDirectionAndDistanceTo).empty());
}

TEST_F(NearestEnemy, LaterRecordWinsATieAndUndrawnOrUntargetedTypesCount) {
    enemy(2, 230, 210);                              // 30 away
    enemy(5, 170, 180, 0x13, 0x81);                  // 30 away, later: wins
    pokeByte(field(5, kEntityType), 28);
    enemy(9, 200, 240, 0x03, 0x88);                  // dying but not an activation target: 40
    run();
    EXPECT_EQ(a(3), record(5));
    EXPECT_EQ(d(0), 5u);   // up-left
    EXPECT_EQ(dw(1), 30);
    EXPECT_EQ(d(2) & 0xFFFF, 170u);
    EXPECT_EQ(d(3) & 0xFFFF, 180u);
}

TEST_F(NearestEnemy, APartnerOfType29SeesNoEnemy) {
    enemy(2, 230, 210);
    pokeByte(field(kP2, kEntityType), 29);
    run();
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(a(3), 0u);
}

// Camera at (0, 0): the grid origin is (0, 0) and a size-0 entity at (16c, 16r) stands in grid
// row r + 1, column c + 1. The partner faces right; its rays go right, down and up.
class ShootTarget : public PlayersTest {
protected:
    static constexpr uint32_t kRayLists = 0x143000;

    void SetUp() override {
        PlayersTest::SetUp();
        fakeRoutine(entry::kBuildNavGrid);
        for (uint32_t o = 0; o < 8; ++o) pokeLong(kRayOffsetLists + 4 * o, kRayLists + 0x40 * o);
        const uint16_t rays[] = {2, 1, 4, 30, 0, static_cast<uint16_t>(-30), 0xFFFF, 0};
        for (uint32_t i = 0; i < 8; ++i) pokeWord(kRayLists + 0x40 * 2 + 2 * i, rays[i]);
        const uint16_t sight[] = {0, 30, 0, 1, 0xFFFF, 0};
        for (uint32_t i = 0; i < 6; ++i) pokeWord(kSightRayOffsets + 2 * i, sight[i]);
        for (uint32_t i = 0; i < kNavCells; ++i) pokeByte(var(kScratchArea) + i, 0);
        gridAt(7, 7, kP2);
        pokeWord(field(kP2, kEntityLayer), 2);
        pokeWord(field(kP2, kEntityFacing), 8);
        pokeWord(field(kP2, kEntityAiLevel), 4);
        pokeByte(var(kAiRangeTable) + 4, 10);
        gridAt(12, 20, kP1);                         // player 1 off the rays
        pokeByte(field(kP1, kEntityShotRange), 5);
    }
    // Puts record n in grid row r, column c.
    void gridAt(int r, int c, int n) {
        place(n, static_cast<int16_t>(16 * (c - 1)), static_cast<int16_t>(16 * (r - 1)));
    }
    void enemy(int n, int r, int c, uint8_t state = 0x81, uint8_t type = 3) {
        gridAt(r, c, n);
        pokeByte(field(n, kEntityClass), 3);
        pokeByte(field(n, kEntityType), type);
        pokeWord(field(n, kEntityLayer), 2);
        activate(n, state);
    }
    void run() {
        setA(6, record(kP2));
        setA(4, record(kP1));
        for (int r = 3; r <= 7; ++r) setD(r, 0x30303030u + static_cast<uint32_t>(r));
        setA(0, 0xA0A0);
        setA(2, 0xA2A2);
        setA(3, 0xA3A3);
        call(entry::kPartnerChooseShootTarget);
        for (int r = 3; r <= 7; ++r) EXPECT_EQ(d(r), 0x30303030u + static_cast<uint32_t>(r));
        EXPECT_EQ(a(0), 0xA0A0u);
        EXPECT_EQ(a(2), 0xA2A2u);
        EXPECT_EQ(a(3), 0xA3A3u);
        EXPECT_EQ(a(4), record(kP1));
        EXPECT_EQ(a(6), record(kP2));
    }
};

TEST_F(ShootTarget, RaysMarkOctantAndHalfTheStepsInsideTheFrame) {
    run();
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(d(1), 0u);
    EXPECT_EQ(d(2), 0u);
    EXPECT_EQ(callsOf(entry::kBuildNavGrid).at(0).d[0] & 0xFFFF, 2u);
    EXPECT_EQ(peekWord(var(kPathLayer)), 2);
    EXPECT_EQ(peekWord(var(kPathRange)), 10);
    EXPECT_EQ(peekWord(var(kSteerFacingOctant)), 2);
    EXPECT_EQ(peekLong(var(kPathStartCell)), cell(7, 7));
    // Right: cells i = 1..8 of octant 2 hold (64 + i) >> 1; range 10 marks nine cells.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(peekByte(cell(7, 7 + i)), (64 + i) >> 1) << i;
    EXPECT_EQ(peekByte(cell(7, 16)), 0);
    // Down meets the frame of row 16 after the cells of rows 8 to 15.
    EXPECT_EQ(peekByte(cell(15, 7)), (128 + 8) >> 1);
    EXPECT_EQ(peekByte(cell(16, 7)), 0x80);
    // Up stops at row 2; the partner's cell ends with the mark of the last ray, octant 0.
    EXPECT_EQ(peekByte(cell(3, 7)), 4 >> 1);
    EXPECT_EQ(peekByte(cell(7, 7)), 0);
    // The frame, with row 16 column 0 left alone and row 18 column 0 set.
    for (int c = 0; c < 30; ++c) EXPECT_EQ(peekByte(cell(1, c)), 0x80) << c;
    for (int c : {1, 2, 27, 28}) EXPECT_EQ(peekByte(cell(9, c)), 0x80) << c;
    EXPECT_EQ(peekByte(cell(9, 3)), 0);
    EXPECT_EQ(peekByte(cell(16, 0)), 0);
    EXPECT_EQ(peekByte(cell(16, 1)), 0x80);
    EXPECT_EQ(peekByte(cell(18, 0)), 0x80);
    EXPECT_EQ(peekByte(cell(18, 1)), 0);
    // Player 1's cell and its four neighbours are closed.
    for (uint32_t c : {cell(12, 20), cell(11, 20), cell(13, 20), cell(12, 19), cell(12, 21)}) {
        EXPECT_EQ(peekByte(c), 0xFF);
    }
}

TEST_F(ShootTarget, FirstScanFiresOnlyBelowPlayer1ShotRange) {
    enemy(4, 7, 12);  // i = 5: mark 34, distance 4 cells
    struct Case {
        uint8_t shotRange;
        uint32_t d0;
    };
    for (const Case& c : {Case{5, 0x88}, Case{4, 0x08}, Case{0, 0x08}}) {
        pokeByte(field(kP1, kEntityShotRange), c.shotRange);
        for (uint32_t i = 0; i < kNavCells; ++i) pokeByte(var(kScratchArea) + i, 0);
        run();
        EXPECT_EQ(d(0), c.d0) << int{c.shotRange};
        EXPECT_EQ(d(1), 64u);
        EXPECT_EQ(d(2), record(4));
    }
}

TEST_F(ShootTarget, NearestMarkWinsAndTheEarlierRecordATie) {
    enemy(6, 7, 11);   // right, i = 4: distance 4
    enemy(3, 11, 7);   // down, i = 4: distance 4, earlier record
    enemy(1, 7, 15);   // right, i = 8: distance 8
    run();
    EXPECT_EQ(d(2), record(3));
    EXPECT_EQ(d(0), 0x82u);
    EXPECT_EQ(d(1), 64u);
}

TEST_F(ShootTarget, RecordsTheScanSkips) {
    enemy(2, 7, 9, 0x80);              // not drawn last frame
    enemy(3, 7, 9, 0x81, 28);
    enemy(4, 7, 9, 0x81, 38);
    enemy(5, 7, 9, 0x81, 40);
    enemy(6, 7, 9, 0x81, 29);          // type 29 without a weapon
    pokeWord(field(6, kEntityAiLevel), 3);
    enemy(7, 7, 9, 0x89);              // class 3 has bit 2 clear: dying still counts
    enemy(8, 7, 10, 0x89);
    pokeByte(field(8, kEntityClass), 0x14);   // bit 2 set and dying: skipped
    run();
    EXPECT_EQ(d(2), record(7));
}

TEST_F(ShootTarget, BlockedOwnCellIsJudgedByTheCellBelow) {
    enemy(5, 6, 12);                                // above the right ray
    pokeByte(cell(6, 12), 0x90);                    // its own cell blocked
    pokeByte(cell(5, 12), 0x05);                    // a mark above it: not looked at
    run();
    EXPECT_EQ(d(2), record(5));
    EXPECT_EQ(d(1), 64u);                          // below: i = 5, distance 4
    EXPECT_EQ(d(0), 0x88u);
}

TEST_F(ShootTarget, RangeOneMarksNothingButAnyByteBelow128IsAMark) {
    pokeByte(var(kAiRangeTable) + 4, 1);
    enemy(5, 3, 20);
    pokeByte(cell(3, 20), 0x47);   // octant 4, distance 14
    run();
    EXPECT_EQ(peekByte(cell(7, 8)), 0);
    EXPECT_EQ(d(2), record(5));
    EXPECT_EQ(d(0), 2u);           // 14 cells: not below player 1's range of 5
    EXPECT_EQ(d(1), 14u * 16);
}

TEST_F(ShootTarget, SecondScanWalksIntoLineWithoutFire) {
    enemy(5, 3, 11);     // four rows above the right ray's cell i = 4
    run();
    EXPECT_EQ(d(2), record(5));
    EXPECT_EQ(d(0), 0x08u);
    EXPECT_EQ(d(1), 64u);  // (34 x 2) AND 31 = 4 cells
}

TEST_F(ShootTarget, Player1BlocksTheRays) {
    gridAt(7, 10, kP1);
    enemy(4, 7, 12);
    run();
    EXPECT_EQ(peekByte(cell(7, 8)), (64 + 1) >> 1);
    EXPECT_EQ(peekByte(cell(7, 9)), 0xFF);
    EXPECT_NE(d(2), record(4));
}

class PlaceLinked : public PlayersTest {
protected:
    static constexpr uint32_t kAnims = 0x145000;
    void SetUp() override {
        PlayersTest::SetUp();
        fakeRoutine(entry::kTileAttrAtHotspot, [] { setD(0, 0x12340003); });
        fakeRoutine(entry::kPlaySound);
        setHotspot(1, 4, 6);
        setHotspot(2, 8, 12);
        place(22, 100, 200);
        pokeWord(field(22, kEntitySizeClass), 1);
        pokeLong(field(22, kEntityRoutePtr), record(kP2));
        pokeWord(field(kP2, kEntitySizeClass), 2);
        pokeLong(field(kP2, kEntityAnimTablePtr), kAnims);
        pokeWord(kAnims + 10, 0x40);
        pokeWord(field(kP2, kEntityAnimIndex), 7);
        activate(kP2, 0x60);
        pokeWord(var(kRespawnInvulnerabilityDuration), 43);
        pokeWord(var(kRespawnInvulnerabilityTimer), 0xFFFF);
    }
};

TEST_F(PlaceLinked, ThePartnerLandsOnTheEffectsHotspot) {
    for (uint8_t side : {uint8_t{0x81}, uint8_t{0x05}}) {
        pokeByte(field(kP2, kEntitySide), side);
        pokeWord(var(kRespawnInvulnerabilityTimer), 0xFFFF);
        setA(6, record(22));
        call(entry::kPlaceLinkedEntityAtEffect);
        EXPECT_EQ(a(6), record(22));
        EXPECT_EQ(a(4), record(kP2));
        EXPECT_EQ(peekWord(field(kP2, kEntityX)), 96);
        EXPECT_EQ(peekWord(field(kP2, kEntityPrevX)), 96);
        EXPECT_EQ(peekWord(field(kP2, kEntityY)), 194);
        EXPECT_EQ(peekWord(field(kP2, kEntityPrevY)), 194);
        EXPECT_EQ(peekWord(field(kP2, kEntityLayer)), 3);
        EXPECT_EQ(peekByte(field(kP2, kEntityStateFlags)), 0x80);
        EXPECT_EQ(peekWord(field(kP2, kEntityAnimIndex)), 5);
        EXPECT_EQ(peekLong(field(kP2, kEntityScriptPtr)), kAnims + 0x40);
        EXPECT_EQ(peekByte(field(kP2, kEntityDrawFlags)) & 0x84, 0x84);
        EXPECT_EQ(peekByte(field(kP2, kEntityDitherLevel)), 8);
        // A player adds a quarter of 43 (10) even to a negative timer.
        EXPECT_EQ(peekWord(var(kRespawnInvulnerabilityTimer)), side == 0x81 ? 9 : 0xFFFF);
        EXPECT_EQ(peekWord(field(22, kEntityX)), 100);
    }
    EXPECT_EQ(peekWord(field(kP2, kEntityPrevAnimIndex)), 5);  // the second call restarted it
}

}  // namespace
}  // namespace game::players::test
