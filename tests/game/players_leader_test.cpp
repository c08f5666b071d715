/*
 * Checks three partner routines that work on the record of kP2 in A6: attacking the boss point,
 * turning when stuck, and following the leader kP1. The fixtures build on one another: Leader sets
 * the sides and fakes the angle routine, Unstick adds a fixed position and fixed random bytes, and
 * FollowLeader fakes the walkability probes and both path searches, steered by its members.
 * Results are read from D0 and D1, from the records and from the game variables. Counters and
 * positions persist between calls within a test, so the sequence of calls matters.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

class Leader : public PlayersTest {
protected:
    void SetUp() override {
        PlayersTest::SetUp();
        fakeVectorToAngle();
        setA(6, record(kP2));
        pokeByte(field(kP2, kEntitySide), 0x81);
        pokeByte(field(kP1, kEntitySide), 0x80);
    }
};

TEST_F(Leader, BossPointAttackFiresTowardIt) {
    place(kP2, 100, 100);
    // An X of 0xFFFF means that there is no boss point, and the routine answers with 0 in both
    // registers.
    pokeWord(var(kBossPointX), 0xFFFF);
    call(entry::kPartnerAttackBossPoint);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(d(1), 0u);
    struct Case {
        uint16_t x, y;
        uint16_t d0;
    };
    // The result is the direction code with the fire bit 0x80. From (100, 100) the point (0, 100)
    // lies to the left, code 4, which gives 0x84; (200, 0) lies up and to the right, code 9, which
    // gives 0x89.
    for (const Case& c : {Case{0, 100, 0x84}, Case{100, 300, 0x82}, Case{200, 0, 0x89}}) {
        pokeWord(var(kBossPointX), c.x);
        pokeWord(var(kBossPointY), c.y);
        call(entry::kPartnerAttackBossPoint);
        EXPECT_EQ(dw(0), c.d0) << c.x << "," << c.y;
        EXPECT_EQ(d(1), 16u);
        EXPECT_EQ(dw(6), c.x);
        EXPECT_EQ(dw(7), c.y);
    }
}

class Unstick : public Leader {
protected:
    void SetUp() override {
        Leader::SetUp();
        place(kP2, 50, 60);
        pokeWord(field(kP2, kEntityFacing), 8);
        for (uint32_t i = 0; i < 512; ++i) pokeByte(0x80F24 + i, 0);  // bit 0 clear: table A
    }
    // Each detector takes 6 bytes: a word that counts the calls without movement, then a long with
    // X in the high word and Y in the low word.
    uint32_t detector(int player) const { return var(kStuckDetectors) + 6u * static_cast<uint32_t>(player); }
    // Repeats the call with the same control until the low word of D0 is no longer negative, and
    // returns how many calls that took, or -1 if the limit runs out first. Negative means no turn,
    // since direction codes are positive.
    int callsUntilTurn(uint32_t control = 0, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            setD(0, control);
            call(entry::kPartnerUnstick);
            if (static_cast<int16_t>(dw(0)) >= 0) return i;
        }
        return -1;
    }
};

TEST_F(Unstick, StandingStillTurnsOnThe150thCallAfterTheRecordingOne) {
    EXPECT_EQ(callsUntilTurn(), 151);  // the first call records the position
    EXPECT_EQ(dw(0), 10);              // right turned by table A
    EXPECT_EQ(dw(1), 10);
    EXPECT_EQ(peekWord(field(kP2, kEntityFacing)), 10);
    // The position is already recorded, so this turn takes 150 calls instead of 151. The facing
    // moves on another octant, from 10 to 2.
    EXPECT_EQ(callsUntilTurn(), 150);
    EXPECT_EQ(peekWord(field(kP2, kEntityFacing)), 2);
    // Only player 2's detector moved.
    EXPECT_EQ(peekLong(detector(0) + 2), 0u);
    EXPECT_EQ(peekLong(detector(1) + 2), (50u << 16) | 60u);
    EXPECT_EQ(a(0), detector(1));
}

TEST_F(Unstick, RandomBitZeroTurnsTheOtherWay) {
    // 0x81 has bit 0 set, so the turn from 8 goes anticlockwise to 9.
    for (uint32_t i = 0; i < 512; ++i) pokeByte(0x80F24 + i, 0x81);
    EXPECT_EQ(callsUntilTurn(), 151);
    EXPECT_EQ(dw(0), 9);  // table B
}

TEST_F(Unstick, MovingOrHoldingFireNeverTurns) {
    EXPECT_EQ(callsUntilTurn(0x80, 300), -1);
    // Holding fire keeps the count at 0, so a later release would have to start counting from the
    // beginning.
    EXPECT_EQ(peekWord(detector(1)), 0);
    for (int i = 0; i < 300; ++i) {
        // X alternates between 50 and 51, so each call sees a new position and records it. The
        // last round, i = 299, leaves 51 in the detector's long, which D1 returns.
        place(kP2, static_cast<int16_t>(50 + (i & 1)), 60);
        setD(0, 0);
        call(entry::kPartnerUnstick);
        ASSERT_EQ(d(0), 0xFFFFFFFFu);
    }
    EXPECT_EQ(d(1), (51u << 16) | 60u);
}

class FollowLeader : public Leader {
protected:
    void SetUp() override {
        Leader::SetUp();
        place(kP2, 100, 100);
        pokeWord(field(kP2, kEntityLayer), 1);
        pokeWord(field(kP2, kEntitySizeClass), 2);
        pokeWord(field(kP2, kEntitySpeed), 3);  // two thirds: 2
        // The low four bits, 2, pick entry 2 of the goal time table, which the next line sets to
        // 6.
        pokeWord(field(kP2, kEntityAiLevel), 0x12);
        pokeByte(kPartnerGoalTimeTable + 2, 6);
        leaderAt(200, 100);
        pokeWord(field(kP1, kEntityFacing), 8);
        pokeWord(field(kP1, kEntityLayer), 1);
        pokeWord(field(kP1, kEntitySizeClass), 4);
        // The idle count of 10 differs from the reload value 6, and the budget of 77 from the 500
        // a search gets, so the tests can recognise a reload and a restored budget.
        pokeWord(var(kFollowIdleCounter), 10);
        pokeWord(var(kPathBudget), 77);
        // The probe vectors: B to the right, D downward, C to the left, by the length.
        const struct {
            uint32_t routine;
            int dx, dy;
        } vectors[] = {{entry::kDirectionVectorB, 1, 0}, {entry::kDirectionVectorD, 0, 1},
                       {entry::kDirectionVectorC, -1, 0}};
        for (const auto& v : vectors) {
            fakeRoutine(v.routine, [v] {
                const int length = dw(0);
                setD(0, static_cast<uint32_t>(v.dx * length));
                setD(1, static_cast<uint32_t>(v.dy * length));
            });
        }
        // Judges the position in the record at A6 by the side of the leader it lies on. The
        // leader's own spot matches none of the three sides and counts as not walkable; 0 in D0
        // means walkable.
        fakeRoutine(entry::kIsWalkableAhead, [this] {
            const uint16_t x = peekWord(a(6) + kEntityX);
            const uint16_t y = peekWord(a(6) + kEntityY);
            const bool walkable = (x > leaderX_ && walkable_ & 1) || (y > leaderY_ && walkable_ & 2) ||
                                  (x < leaderX_ && walkable_ & 4);
            setD(0, walkable ? 0 : 0xFFFFFFFF);
        });
        // Layer 3 differs from the leader's layer 1, which shows whether a target took its layer
        // from the tile or from the leader.
        fakeRoutine(entry::kTileAttrAtHotspot, [] { setD(0, 0x00000003); });
        // The default answer of 0xFFFFFFFF means that no way across heights was found, and the
        // routine then goes on to the flood search.
        fakeRoutine(entry::kPathAcrossHeights, [this] {
            setD(0, heights_[0]);
            setD(1, heights_[1]);
        });
        fakeRoutine(entry::kFloodPathSearch, [this] {
            // The budget is read during the search because the routine puts the old value back
            // before it returns.
            budgetSeen_ = peekWord(var(kPathBudget));
            setD(0, 2);
            setD(1, floodCells_);
        });
    }
    void leaderAt(uint16_t x, uint16_t y) {
        leaderX_ = x;
        leaderY_ = y;
        place(kP1, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    // Also checks on each run that the routine gives back A4 and A6 and leaves the leader at its
    // own position, whatever the probes did.
    void run() {
        setA(4, record(kP1));
        setA(6, record(kP2));
        call(entry::kPartnerFollowLeader);
        EXPECT_EQ(a(4), record(kP1));
        EXPECT_EQ(a(6), record(kP2));
        EXPECT_EQ(peekWord(field(kP1, kEntityX)), leaderX_);
        EXPECT_EQ(peekWord(field(kP1, kEntityY)), leaderY_);
    }
    uint16_t leaderX_ = 0, leaderY_ = 0;
    // A mask of the walkable sides of the leader: 1 right, 2 below, 4 left.
    int walkable_ = 0;
    uint32_t heights_[2] = {0xFFFFFFFF, 0};
    uint32_t floodCells_ = 3;
    uint16_t budgetSeen_ = 0;
};

TEST_F(FollowLeader, ADitheredLeaderIsNotFollowed) {
    pokeByte(field(kP1, kEntityDrawFlags), 0x04);
    // A marker that has to survive, which shows that the routine gives up before it stores any
    // path input.
    pokeWord(var(kPathStartX), 0x5555);
    run();
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(d(1), 0u);
    EXPECT_EQ(peekWord(var(kPathStartX)), 0x5555);
}

TEST_F(FollowLeader, TheFirstWalkableProbeIsTheTarget) {
    struct Case {
        int walkable;
        uint16_t x, y, layer;
    };
    // The probes go right, down, left, each 32 pixels from the leader, and the first walkable one
    // wins: mask 7 gives X = 200 + 32 = 232, mask 6 falls through to Y = 132. With none walkable
    // the leader's own position and layer are used.
    for (const Case& c :
         {Case{7, 232, 100, 3}, Case{6, 200, 132, 3}, Case{4, 168, 100, 3}, Case{0, 200, 100, 1}}) {
        walkable_ = c.walkable;
        run();
        EXPECT_EQ(peekWord(var(kPathTargetX)), c.x) << c.walkable;
        EXPECT_EQ(peekWord(var(kPathTargetY)), c.y) << c.walkable;
        EXPECT_EQ(peekWord(var(kPathTargetLayer)), c.layer) << c.walkable;
        EXPECT_EQ(peekWord(var(kPathTargetSize)), 4);
    }
    EXPECT_EQ(peekWord(var(kPathStartX)), 100);
    EXPECT_EQ(peekWord(var(kPathStartSize)), 2);
}

TEST_F(FollowLeader, OnOneLevelCloseDistancesNeedNoSearch) {
    struct Case {
        int16_t partnerX;
        uint32_t d0;
        uint32_t d1;
        bool searched;
    };
    // The leader's own position is the target (no probe walkable): 200, 100.
    for (const Case& c : {Case{185, 0xFFFFFFFF, 0, false}, Case{184, 8, 16, false}, Case{169, 8, 31, false},
                          Case{168, 2, 48, true}}) {
        place(kP2, c.partnerX, 100);
        pokeWord(field(kP2, kEntityRethinkTimer), 9);
        // Recorded calls add up over the cases, so a search shows as growth of the count.
        const size_t before = callsOf(entry::kPathAcrossHeights).size();
        run();
        EXPECT_EQ(static_cast<int16_t>(dw(0)), static_cast<int16_t>(c.d0)) << c.partnerX;
        EXPECT_EQ(dw(1), c.d1) << c.partnerX;
        EXPECT_EQ(callsOf(entry::kPathAcrossHeights).size() > before, c.searched) << c.partnerX;
    }
    EXPECT_EQ(peekWord(var(kPathBearing)), 2);
    EXPECT_EQ(peekWord(var(kPathDepth)), 5);
    EXPECT_EQ(peekWord(var(kPathRange)), 40);
    // The search ran with a budget of 500, and the caller's 77 is back afterwards.
    EXPECT_EQ(budgetSeen_, 500);
    EXPECT_EQ(peekWord(var(kPathBudget)), 77);
}

TEST_F(FollowLeader, SearchDistancesInPixels) {
    pokeWord(field(kP1, kEntityLayer), 2);  // another level: a search even when near
    place(kP2, 195, 100);
    struct Case {
        uint32_t heights0, heights1, floodCells;
        uint16_t d0, d1;
    };
    // A single cell counts as 8 pixels, while 2 cells count as 2 * 16 = 32. When the search across
    // heights answers, its result stands and the 9 flood cells go unused; a direction of 0 is an
    // answer too.
    for (const Case& c : {Case{0xFFFFFFFF, 0, 1, 2, 8}, Case{0xFFFFFFFF, 0, 2, 2, 32},
                          Case{1, 1, 9, 1, 8}, Case{0, 0, 9, 0, 0}}) {
        heights_[0] = c.heights0;
        heights_[1] = c.heights1;
        floodCells_ = c.floodCells;
        run();
        EXPECT_EQ(dw(0), c.d0);
        EXPECT_EQ(dw(1), c.d1);
    }
}

TEST_F(FollowLeader, IdleLeaderSetsTheRethinkTimeAndCountsDown) {
    // The leader moved: the idle count reloads from the table (aiLevel AND 15 = 2).
    run();
    EXPECT_EQ(peekWord(var(kFollowIdleCounter)), 6);
    EXPECT_EQ(peekWord(var(kFollowLeaderX)), 200);
    EXPECT_EQ(peekWord(var(kFollowLeaderY)), 100);
    EXPECT_EQ(peekWord(field(kP2, kEntityRethinkTimer)), 1);  // left by the search
    struct Case {
        int16_t speed;
        int16_t distance;
        uint16_t timer;
    };
    // Direct answers on one level: the timer is the distance over two thirds of the speed, 10
    // from a quotient of 20 up; a speed whose two thirds are 0 leaves the division undone.
    for (const Case& c :
         {Case{1, 19, 19}, Case{1, 20, 10}, Case{3, 31, 15}, Case{0, 17, 17}, Case{0, 25, 10}}) {
        // Speed 3 gives 31 / 2 = 15. Speeds 1 and 0 both give two thirds of 0, so the distance
        // itself is the timer, and from 20 up it becomes 10.
        pokeWord(field(kP2, kEntitySpeed), static_cast<uint16_t>(c.speed));
        place(kP2, static_cast<int16_t>(200 - c.distance), 100);
        run();
        EXPECT_EQ(dw(1), c.distance);
        EXPECT_EQ(peekWord(field(kP2, kEntityRethinkTimer)), c.timer) << c.speed << " " << c.distance;
    }
    // The leader stood still for the five cases, and each run took one off the reloaded 6.
    EXPECT_EQ(peekWord(var(kFollowIdleCounter)), 1);
    // Past zero the flood search asks for two targets.
    place(kP2, 100, 100);
    // At a distance of 100 the flood search runs again. This run takes the count from 1 to 0 and
    // still wants one target, the next leaves -1, and the run that starts from -1 wants two.
    run();
    EXPECT_EQ(peekWord(var(kPathTargetsWanted)), 1);
    run();
    EXPECT_EQ(static_cast<int16_t>(peekWord(var(kFollowIdleCounter))), -1);
    run();
    EXPECT_EQ(peekWord(var(kPathTargetsWanted)), 2);
}

}  // namespace
}  // namespace game::players::test
