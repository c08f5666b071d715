// The partner's steering direction and the wall follower's probes.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/game/navigation_fixture.h"

namespace navtest {
namespace {

// The record SetUp hands to the routine in A6; stand() and the tests write the partner's fields
// relative to it.
constexpr uint32_t kPartner = 0x120000;
constexpr uint32_t kGoalMasks = 0x150000;  // specialTileGoalMasks, by tile number - 380

// Address of a map tile word. A tile covers 16 by 16 pixels, so the point (104, 104) lies in
// mapCell(6, 6), as 104 >> 4 = 6.
uint32_t mapCell(int column, int row) { return kMap + static_cast<uint32_t>(row) * kRowBytes + 2u * static_cast<uint32_t>(column); }

// One scripted reply of the faked ray scan, returned in D0, D1 and D2. The reply -1, -1,
// 0xFFFFFFFF means that nothing was found.
struct ScanAnswer {
    int16_t d0, d1;
    uint32_t cell;
};

// Runs the real steering choice with its scan, route and angle routines faked. A test queues
// replies in scans_ or sets heights_ and flood_, calls steer(), then checks the registers and what
// the fakes recorded. The recording lists grow across calls, so a test that steers more than once
// has to clear the ones it checks again.
class Steering : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        setA(6, kPartner);
        pokeWord(kPartner + kEntityFacing, 8);
        stand(88, 104);
        pokeLong(var(kSpecialTileGoalMasks), kGoalMasks);
        // Column 0xFFFF stands for no goal cell, so a test that sets no goal reaches the ray
        // scans.
        pokeWord(var(kPartnerGoalCellX), 0xFFFF);
        // Differs from the 500 the route search gets, so a budget that was not put back would
        // show.
        pokeWord(var(kPathBudget), 150);
        fakeRoutine(entry::kScanRaysForTileKind, [this] {
            scanStarts_.push_back(Sim68k::A(0).getLong());
            scanMasks_.push_back(Sim68k::D(3).getWord());
            // Sampled during the scan because the pickup marks are gone again when the steering
            // call returns; this is the one place a test can see them.
            scanCellClass_.push_back(Sim68k::readByte(mapCell(6, 6)));
            // An empty queue answers "not found", so a test that queues nothing sees every scan
            // fail.
            const ScanAnswer a = scans_.empty() ? ScanAnswer{-1, -1, 0xFFFFFFFF} : scans_.front();
            if (!scans_.empty()) scans_.erase(scans_.begin());
            // Sign-extended so that -1 fills the whole long, whichever width the caller tests.
            Sim68k::D(0).setLong(static_cast<uint32_t>(static_cast<int32_t>(a.d0)));
            Sim68k::D(1).setLong(static_cast<uint32_t>(static_cast<int32_t>(a.d1)));
            Sim68k::D(2).setLong(a.cell);
        });
        // The default, -1, is the answer for start and target on the same layer, which lets the
        // route go on to the flood search.
        fakeRoutine(entry::kPathAcrossHeights, [this] { Sim68k::D(0).setLong(heights_); });
        // Budget and wanted count are captured at the moment of the call, since the budget is
        // restored before steering returns.
        fakeRoutine(entry::kFloodPathSearch, [this] {
            floodBudget_ = Sim68k::readWord(var(kPathBudget));
            floodWanted_ = Sim68k::readWord(var(kPathTargetsWanted));
            Sim68k::D(0).setLong(flood_);
            Sim68k::D(1).setLong(7);
            Sim68k::D(2).setLong(2);
        });
        // Both angle fakes ignore their input: direct aiming ends in octant 2, which is joystick
        // code 8, right. The tests therefore show that aiming was chosen, not that the angle is
        // correct.
        fakeRoutine(entry::kVectorToAngle, [] { Sim68k::D(0).setWord(90); });
        fakeRoutine(entry::kAngleToOctant, [] { Sim68k::D(0).setWord(2); });
    }
    void stand(uint16_t x, uint16_t y) {
        pokeWord(kPartner + kEntityX, x);
        pokeWord(kPartner + kEntityY, y);
    }
    // Makes an active pickup. Steering uses the point 4 pixels right of and below the record's
    // position, so callers pass 100 to get a point at 104.
    void pickup(int record, uint16_t x, uint16_t y) {
        const uint32_t r = var(kEntityTable) + static_cast<uint32_t>(kEntityRecordSize * record);
        pokeByte(r + kEntityClass, 0x30);
        pokeByte(r + kEntityStateFlags, 0x80);
        pokeWord(r + kEntityX, x);
        pokeWord(r + kEntityY, y);
    }
    // D1 gets a recognisable value first, so a refused call can be shown to leave it alone.
    void steer(uint16_t mask) {
        setD(3, mask);
        setD(1, 0x4444);
        call(entry::kChooseSteeringDirection);
    }
    std::vector<ScanAnswer> scans_;
    std::vector<uint32_t> scanStarts_;
    std::vector<uint16_t> scanMasks_;
    std::vector<uint8_t> scanCellClass_;
    uint32_t heights_ = 0xFFFFFFFF, flood_ = 4;
    uint16_t floodBudget_ = 0, floodWanted_ = 0;
};

// Accepted masks are 1 to 31. The values planted in the octant and the mark list prove that a
// refusal comes before either is written; 0x8001 also has the pickup bit set, which must not let
// it through.
TEST_F(Steering, AMaskOf0Or32AndAboveIsRefusedUntouched) {
    pokeWord(var(kSteerFacingOctant), 0x77);
    pokeLong(var(kPickupMarkList), 0x12345678);
    for (const uint16_t mask : {uint16_t{0}, uint16_t{32}, uint16_t{0x8001}}) {
        steer(mask);
        EXPECT_EQ(d(0), 0xFFFFFFFFu) << mask;
        EXPECT_EQ(d(1), 0x4444u);
    }
    EXPECT_EQ(peekWord(var(kSteerFacingOctant)), 0x77u);
    EXPECT_EQ(peekLong(var(kPickupMarkList)), 0x12345678u);
    EXPECT_TRUE(scanStarts_.empty());
}

TEST_F(Steering, PickupsAreMarkedForTheCallOnlyAndTheirYReplacesTheMask) {
    pokeWord(mapCell(6, 6), 0x4203);  // hidden trigger, layer 1, tile 3
    pickup(2, 100, 100);              // point (104, 104): cell (6, 6)
    pickup(5, 102, 98);               // the same cell: not listed again
    // Bit 0 of the mask asks for pickups. Both records fall in cell (6, 6): 106 >> 4 and 102 >> 4
    // are 6 as well. A second entry for the cell would save the already marked tile as if it were
    // the original.
    steer(0x11);
    ASSERT_EQ(scanCellClass_.size(), 3u);
    EXPECT_EQ(scanCellClass_[0], 0x7A);   // (0x42 & 0xc7) | 0x38
    EXPECT_EQ(scanMasks_[0], 102u);       // the last active pickup's y + 4 (record 5)
    EXPECT_EQ(peekWord(mapCell(6, 6)), 0x4203u);
    // The list outlives the call even though the map is restored: cell address, saved tile word,
    // then a long of all ones as the end.
    EXPECT_EQ(peekLong(var(kPickupMarkList)), mapCell(6, 6));
    EXPECT_EQ(peekWord(var(kPickupMarkList) + kMarkSavedTile), 0x4203u);
    EXPECT_EQ(peekLong(var(kPickupMarkList) + kPickupMarkSize), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<int16_t>(d(0)), -1);
    EXPECT_EQ(static_cast<int16_t>(d(1)), -1);

    // Bit 0 clear: nothing marked, the caller's mask stays.
    scanCellClass_.clear();
    scanMasks_.clear();
    steer(0x10);
    EXPECT_EQ(scanCellClass_[0], 0x42);
    EXPECT_EQ(scanMasks_[0], 0x10u);
    EXPECT_EQ(peekLong(var(kPickupMarkList)), 0xFFFFFFFFu);
}

// The hotspot is cell (5, 6), so the second scan starts at (6, 7) and the third at (4, 5). A hit
// from a neighbour is answered with the step towards that neighbour, 10 for down-right or 5 for
// up-left, and distance 1; the scan's own direction and distance are dropped. Only a hit from the
// hotspot itself is passed through.
TEST_F(Steering, TheThreeScansAnswerFromTheHotspotOrItsDiagonalNeighbours) {
    const uint32_t hotspot = mapCell(88 >> 4, 104 >> 4);
    const uint32_t found = mapCell(9, 9);
    const struct {
        std::vector<ScanAnswer> answers;
        int16_t d0, d1;
        size_t scans;
    } cases[] = {
        {{{4, 3, found}}, 4, 3, 1},
        {{{-1, -1, 0xFFFFFFFF}, {1, 6, found}}, 10, 1, 2},
        {{{-1, -1, 0xFFFFFFFF}, {-1, -1, 0xFFFFFFFF}, {2, 6, found}}, 5, 1, 3},
        {{}, -1, -1, 3},
    };
    for (const auto& c : cases) {
        scans_ = c.answers;
        scanStarts_.clear();
        steer(2);
        EXPECT_EQ(static_cast<int16_t>(d(0)), c.d0) << c.scans;
        EXPECT_EQ(static_cast<int16_t>(d(1)), c.d1) << c.scans;
        ASSERT_EQ(scanStarts_.size(), c.scans);
        EXPECT_EQ(scanStarts_[0], hotspot);
        if (c.scans > 1) {
            EXPECT_EQ(scanStarts_[1], hotspot + kRowBytes + 2);
        }
        if (c.scans > 2) {
            EXPECT_EQ(scanStarts_[2], hotspot - kRowBytes - 2);
        }
        // A0 comes back as the hotspot even when a neighbour's scan gave the answer.
        EXPECT_EQ(a(0), hotspot);
    }
}

TEST_F(Steering, StandingInAMarkedPickupCellKeepsTheFacing) {
    // 84 + 4 = 88 and 100 + 4 = 104, the partner's own position. The expected 8 is the facing set
    // in SetUp.
    pickup(0, 84, 100);  // point (88, 104): the partner's own cell
    steer(1);
    EXPECT_EQ(d(0), 8u);
    EXPECT_EQ(d(1) & 0xFFFF, 1u);
    EXPECT_TRUE(scanStarts_.empty());
}

TEST_F(Steering, AFoundPickupWithin15PixelsIsAimedAtDirectly) {
    pickup(0, 100, 100);  // point (104, 104)
    const struct {
        uint16_t x;
        uint32_t d0, d1;
    } cases[] = {{90, 8, 1}, {88, 6, 2}};  // 14 px: aimed (octant 2, right); 16 px: the ray's answer
    for (const auto& c : cases) {
        stand(c.x, 104);
        // The scan replies with direction 6 and distance 2, unlike the aimed 8 and 1, so the
        // result tells which path was taken. Even at x 90 the partner is in column 5, not in the
        // pickup's column 6, so the standing case does not apply.
        scans_ = {{6, 2, mapCell(6, 6)}};
        steer(1);
        EXPECT_EQ(d(0) & 0xFFFF, c.d0) << c.x;
        EXPECT_EQ(d(1) & 0xFFFF, c.d1) << c.x;
    }
}

TEST_F(Steering, AWantedGoalCellIsRoutedToWithABudgetOfItsOwn) {
    // Tile 385 uses mask byte 385 - 380 = 5. Its value 0x06 shares bit 2 with the steering mask 4,
    // which makes the cell wanted.
    pokeByte(kGoalMasks + 5, 0x06);
    pokeWord(mapCell(12, 3), static_cast<uint16_t>(0x3000 | (1 << 9) | 385));  // special, layer 1
    pokeWord(var(kPartnerGoalCellX), 12);
    pokeWord(var(kPartnerGoalCellY), 3);
    pokeWord(kPartner + kEntityLayer, 1);
    // The timers sit on both sides of the limit: below 3 the search wants two targets, from 3 on
    // one.
    for (const uint16_t timer : {uint16_t{2}, uint16_t{3}}) {
        pokeWord(var(kPartnerGoalTimer), timer);
        steer(4);
        EXPECT_EQ(d(0), 4u);
        EXPECT_EQ(d(1), 7u);
        EXPECT_EQ(d(2), 2u);
        EXPECT_EQ(floodBudget_, 500u);
        EXPECT_EQ(floodWanted_, timer < 3 ? 2u : 1u);
        EXPECT_EQ(budget(), 150);
        EXPECT_EQ(peekWord(var(kPathTargetX)), 12u * 16);
        EXPECT_EQ(peekWord(var(kPathTargetY)), 3u * 16);
        EXPECT_EQ(peekWord(var(kPathTargetLayer)), 1u);
        EXPECT_EQ(peekWord(var(kPathTargetSize)), 3u);
        EXPECT_TRUE(scanStarts_.empty());
    }
    // Not wanted any more: a mask sharing no bit, a hidden trigger, another layer's answer, no route.
    const struct {
        uint16_t mask, tile;
        uint32_t heights, flood;
    } fallbacks[] = {
        {8, static_cast<uint16_t>(0x3000 | (1 << 9) | 385), 0xFFFFFFFF, 4},
        {4, static_cast<uint16_t>(0x7000 | (1 << 9) | 385), 0xFFFFFFFF, 4},
        {4, static_cast<uint16_t>(0x3000 | (1 << 9) | 385), 2, 4},
        {4, static_cast<uint16_t>(0x3000 | (1 << 9) | 385), 0xFFFFFFFF, 0},
    };
    // Each row spoils one condition: 8 & 0x06 is 0, 0x7000 adds the hidden bit, a heights answer
    // of 2 is not -1, and a flood answer of 0 is no route. Three scans show that steering fell
    // back to the rays instead of giving up.
    for (const auto& f : fallbacks) {
        pokeWord(mapCell(12, 3), f.tile);
        heights_ = f.heights;
        flood_ = f.flood;
        scanStarts_.clear();
        steer(f.mask);
        EXPECT_EQ(scanStarts_.size(), 3u) << f.mask << " " << f.tile;
        EXPECT_EQ(static_cast<int16_t>(d(0)), -1);
    }
}

// A diagonal takes the nearer of its two sides, with a negative side counting as far, as in an
// unsigned minimum. With cameraY 0x80, up is 6 - 8 = -2 and right is 15, so up-right is 15. A
// diagonal is negative only when both its sides are: in the last row right is -5 and down is -7,
// giving -7.
TEST_F(Steering, AViewEdgeBehindTheHotspotCountsAsFarForTheDiagonals) {
    // Distances in cells, in the order up, up-right, right, down-right, down, down-left, left,
    // up-left; a side whose edge lies behind the hotspot is negative.
    const struct {
        uint16_t x, y, cameraX, cameraY;
        int16_t edges[8];
    } cases[] = {
        {88, 104, 0, 0, {6, 6, 15, 5, 5, 5, 5, 5}},
        {88, 104, 0, 0x80, {-2, 15, 15, 13, 13, 5, 5, 5}},
        {88, 104, 0x70, 0, {6, 6, 22, 5, 5, 5, -2, 6}},
        {88, 104, 0x70, 0x80, {-2, 22, 22, 13, 13, 13, -2, -2}},
        {400, 300, 0, 0, {18, 18, -5, -7, -7, 25, 25, 18}},
    };
    for (const auto& c : cases) {
        stand(c.x, c.y);
        pokeWord(var(kCameraX), c.cameraX);
        pokeWord(var(kCameraY), c.cameraY);
        // The answer is ignored; the call is made for the distance table it fills on the way.
        steer(2);
        for (uint32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(static_cast<int16_t>(peekWord(var(kScreenEdgeDistances) + 2 * k)), c.edges[k])
                << c.x << "," << c.y << " camera " << c.cameraX << "," << c.cameraY << " octant " << k;
        }
    }
}

// The tile is plain floor, so it is the pickup's mark, made because mask bit 0 is set, that makes
// it a goal. The target y is 48 + 8 = 56 instead of the 48 used for a special tile.
TEST_F(Steering, AGoalCellHoldingAMarkedPickupIsRoutedToHalfACellLower) {
    pokeWord(mapCell(12, 3), 0x0200);  // plain floor of layer 1
    pickup(4, 196, 52);                // point (200, 56): cell (12, 3)
    pokeWord(var(kPartnerGoalCellX), 12);
    pokeWord(var(kPartnerGoalCellY), 3);
    pokeWord(var(kPartnerGoalTimer), 5);
    steer(1);
    EXPECT_EQ(d(0), 4u);  // the route's answer
    EXPECT_EQ(d(1), 7u);
    EXPECT_TRUE(scanStarts_.empty());
    EXPECT_EQ(floodWanted_, 1u);
    EXPECT_EQ(peekWord(var(kPathTargetX)), 12u * 16);
    EXPECT_EQ(peekWord(var(kPathTargetY)), 3u * 16 + 8);
    EXPECT_EQ(peekWord(var(kPathTargetLayer)), 1u);
    EXPECT_EQ(peekWord(mapCell(12, 3)), 0x0200u);
}

// The wall follower's probes from window cell (10, 10), facing right; side A is up, side B down.
class Probes : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        openGrid(0);
        // Turn tables: A turns counter-clockwise, B clockwise, by one eighth.
        const uint8_t ccw[16] = {0, 5, 6, 0, 1, 0, 2, 0, 9, 1, 8, 0, 0, 0, 0, 0};
        const uint8_t cw[16] = {0, 9, 6, 0, 5, 1, 4, 0, 10, 8, 2, 0, 0, 0, 0, 0};
        // Indexed by joystick code. From facing right, two steps of A go 8, 9, 1 (up) and two of B
        // go 8, 10, 2 (down), the sides these tests expect.
        for (uint32_t i = 0; i < 16; ++i) {
            pokeWord(0x9821A + 2 * i, ccw[i]);
            pokeWord(0x98246 + 2 * i, cw[i]);
        }
        // probeStepTable: offsets to a block of step words behind the 16 offsets.
        const int16_t steps[16] = {0, -30, 30, 0, -1, -31, 29, 0, 1, -29, 31, 0, 0, 0, 0, 0};
        for (uint32_t i = 0; i < 16; ++i) {
            // Each offset counts from the table's start, and the step words begin at 0x20, just
            // behind the 16 offset words. Code 8 has offset 0x30, where the step 1 lies. Codes
            // that are no direction get kNoProbe.
            pokeWord(kProbeStepTable + 2 * i, static_cast<uint16_t>(0x20 + 2 * i));
            pokeWord(kProbeStepTable + 0x20 + 2 * i, steps[i] == 0 ? kNoProbe : static_cast<uint16_t>(steps[i]));
        }
        // Gap filling is faked so that it cannot change the walls a test lays out.
        fakeRoutine(entry::kFillNavGridGaps);
        setA(6, kEnemy);
        pokeWord(kEnemy + kEntityX, 16 * 10);
        pokeWord(kEnemy + kEntityY, 16 * 10);
        pokeWord(kEnemy + kEntityFacing, 8);
        pokeWord(var(kProbeFacing), 8);
        pokeWord(kEnemy + kEntityAiLevel, 0);
        // AI level 0 reads the first byte of the range table, so tests change the range here.
        pokeByte(var(kAiRangeTable), 5);
        // 0xFFFF means no timed object, which leaves the players as the source of the lines of
        // fire.
        pokeWord(var(kTimedObjectTimer), 0xFFFF);
    }
    void probe() { call(entry::kNavProbe); }
    // Index 31 skips the border row of 30 cells and the border column. Row -1 therefore addresses
    // the top border.
    uint32_t window(int c, int r) const { return work(31 + 30 * r + c); }
    void wall(int c, int r) { block(0, 31 + 30 * r + c); }
    static constexpr uint32_t kEnemy = 0x120000;
};

// D6 packs the free-cell counts from the top byte down: side A, straight ahead, side B. In D7,
// bits 0, 1 and 2 report the same three probes as blocked.
TEST_F(Probes, OpenGroundCountsTheFreeCellsOfEachProbe) {
    probe();
    // Up from row 10: rows 9-0 of the window; right: columns 11-27; down: rows 11-17.
    EXPECT_EQ(d(6), (10u << 24) | (17u << 16) | (7u << 8));
    EXPECT_EQ(d(7), 0u);
    EXPECT_EQ(peekLong(var(kPathStartCell)), window(10, 10));
    EXPECT_EQ(peekByte(window(11, 10)), 1);  // probed cells hold 1
    EXPECT_EQ(peekByte(window(10, 10)), 0);  // the start cell is not examined
}

TEST_F(Probes, OneFreeCellBlocksASideProbeButNotTheStraightOne) {
    // The walls leave one free cell above (row 9), one to the right (column 11) and none below.
    // The count of 1 blocks side A but not the straight probe, so the two use different limits.
    wall(10, 8);
    wall(12, 10);
    wall(10, 11);
    probe();
    EXPECT_EQ(d(6), (1u << 24) | (1u << 16) | (0u << 8));
    EXPECT_EQ(d(7), 0b101u);  // side A (one free cell) and side B (none)
}

TEST_F(Probes, BlockedContactSidesEndAProbeWithoutWalking) {
    // Contact bits use joystick codes: 8 is the side straight ahead. The cell at (11, 10) staying
    // 0 proves that the probe ended before its first step.
    pokeByte(kEnemy + kEntityContactBits, 8);
    probe();
    EXPECT_EQ(d(7), 0b010u);
    EXPECT_EQ((d(6) >> 16) & 0xFF, 0u);
    EXPECT_EQ(peekByte(window(11, 10)), 0);
    // With wall-probe bits the contacts are ignored.
    openGrid(0);
    // The contact bit from the first half is still set, so D7 = 0 shows that it is now passed
    // over.
    pokeByte(kEnemy + kEntityWallProbeBits, 1);
    probe();
    EXPECT_EQ(d(7), 0u);
}

TEST_F(Probes, ALineOfFireCountsWithinTheRange) {
    // Player 1 at window (15, 4): its column crosses the straight probe at (15, 10), five cells out.
    const uint32_t p1 = var(kPlayer1Entity);
    pokeWord(p1 + kEntityX, 16 * 15);
    pokeWord(p1 + kEntityY, 16 * 4);
    pokeByte(p1 + kEntityStateFlags, 0x80);
    const struct {
        uint8_t range;
        uint32_t line;
    } cases[] = {{5, 0x40}, {4, 0}};  // four free cells before it: below 5, not below 4
    for (const auto& c : cases) {
        // Reopened for each range because the previous probe left 1s in the cells it walked and
        // overwrote the line's mark.
        openGrid(0);
        pokeByte(var(kAiRangeTable), c.range);
        probe();
        // The mask 0xE0 keeps only the line-of-fire bits; 0x40 belongs to the straight probe.
        EXPECT_EQ(d(7) & 0xE0, c.line) << int(c.range);
        EXPECT_EQ(peekByte(window(15, 10)), 1);  // walked over: the mark is gone
        EXPECT_EQ(peekByte(window(15, 9)), 0x10);
        EXPECT_EQ(peekByte(window(15, -1)), 0xF0);  // the border cell ending the line
    }
    // A computer-controlled player, or one on another layer, draws no line.
    for (const auto& [flags, layer] : {std::pair<uint8_t, uint16_t>{0x20, 0}, {0x00, 1}}) {
        openGrid(0);
        pokeByte(p1 + kEntityBehaviourFlags, flags);
        pokeWord(p1 + kEntityLayer, layer);
        probe();
        EXPECT_EQ(peekByte(window(15, 9)), 0);
    }
}

TEST_F(Probes, TheTimedObjectsLinesReplaceThePlayers) {
    const uint32_t p1 = var(kPlayer1Entity), object = 0x121000;
    // Player 1 stands where it drew a line in the previous test, so the empty cell at (15, 9)
    // shows that its line was left out.
    pokeWord(p1 + kEntityX, 16 * 15);
    pokeWord(p1 + kEntityY, 16 * 4);
    pokeByte(p1 + kEntityStateFlags, 0x80);
    pokeWord(object + kEntityX, 16 * 20);
    pokeWord(object + kEntityY, 16 * 4);
    // Layer 3 is not the enemy's layer, which would rule out a player; the timed object's cells
    // are marked all the same.
    pokeWord(object + kEntityLayer, 3);
    pokeByte(object + kEntityBehaviourFlags, 0x10);  // only its cell and four neighbours
    pokeWord(var(kTimedObjectTimer), 0);
    pokeLong(var(kTimedObjectPtr), object);
    probe();
    EXPECT_EQ(peekByte(window(15, 9)), 0);
    EXPECT_EQ(peekByte(window(20, 4)), 0x10);
    EXPECT_EQ(peekByte(window(20, 5)), 0x10);
    // Two cells below the object, just past the neighbour, where a full line would have left a
    // mark.
    EXPECT_EQ(peekByte(window(20, 6)), 0);
}

}  // namespace
}  // namespace navtest
