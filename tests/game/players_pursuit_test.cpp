/*
 * Checks how the computer-run partner picks a direction: chasing a chosen target, seeking goals,
 * following player 1 to an exit, and two helpers for walkable ground and for the way to the other
 * player. The partner's record is in A6 throughout, and answers come back as a direction in D0 and
 * a distance in D1. The path searches are replaced by fakes that return scripted answers and note
 * the inputs they saw. This isolates the decisions around a search: when it runs, with what
 * budget, how its answer is converted, and when a remembered target or goal is given up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

class Pursuit : public PlayersTest {
protected:
    void SetUp() override {
        PlayersTest::SetUp();
        setA(6, record(kP2));
        place(kP2, 100, 120);
        pokeWord(field(kP2, kEntitySizeClass), 2);
        pokeWord(field(kP2, kEntityLayer), 1);
        pokeWord(field(kP2, kEntityAiLevel), 3);
        // A marker for the budget. The routines raise it to 500 for a search and must put 77 back
        // afterwards, which the tests check from inside and outside the fake.
        pokeWord(var(kPathBudget), 77);
    }
};

class Chase : public Pursuit {
protected:
    void SetUp() override {
        Pursuit::SetUp();
        // The fake answers with a direction in D0, a count of cells in D1 and, in D2, a value that
        // decides whether the partner also fires.
        fakeRoutine(entry::kPathDirectionTowards, [this] {
            budgetSeen_ = peekWord(var(kPathBudget));
            setD(0, answer_[0]);
            setD(1, answer_[1]);
            setD(2, answer_[2]);
        });
        place(7, 300, 140);
        pokeWord(field(7, kEntitySizeClass), 3);
        pokeWord(field(7, kEntityLayer), 2);
        pokeByte(field(7, kEntityClass), 3);
        activate(7);
        pokeLong(var(kPartnerTarget), record(7));
        pokeWord(var(kPartnerTargetFrames), 12);
    }
    void run() { call(entry::kPartnerChaseTarget); }
    // A dropped target clears the pointer and sets the frame count to 0xFFFF, so both halves of
    // the state say that there is no target. D1 must be 0 so that no movement is left over from
    // the search.
    void expectDropped() {
        EXPECT_EQ(d(0), 0xFFFFFFFFu);
        EXPECT_EQ(d(1), 0u);
        EXPECT_EQ(peekLong(var(kPartnerTarget)), 0u);
        EXPECT_EQ(peekWord(var(kPartnerTargetFrames)), 0xFFFF);
    }
    uint32_t answer_[3] = {8, 3, 2};
    uint16_t budgetSeen_ = 0;
};

TEST_F(Chase, WalksTowardTheTargetAndFiresOnAStraightLeg) {
    run();
    EXPECT_EQ(dw(0), 8);
    // Three cells of 16 pixels give 48.
    EXPECT_EQ(dw(1), 48);
    EXPECT_EQ(budgetSeen_, 500);
    EXPECT_EQ(peekWord(var(kPathBudget)), 77);
    EXPECT_EQ(peekWord(var(kPathStartX)), 100);
    EXPECT_EQ(peekWord(var(kPathStartY)), 120);
    EXPECT_EQ(peekWord(var(kPathStartSize)), 2);
    EXPECT_EQ(peekWord(var(kPathStartLayer)), 1);
    EXPECT_EQ(peekWord(var(kPathTargetX)), 300);
    EXPECT_EQ(peekWord(var(kPathTargetY)), 140);
    EXPECT_EQ(peekWord(var(kPathTargetSize)), 3);
    EXPECT_EQ(peekWord(var(kPathTargetLayer)), 2);
    EXPECT_EQ(a(0), record(7));
    answer_[2] = 1;
    run();
    // With 1 in D2 the fire bit 0x80 joins direction 8. The first run had 2 there and gave a plain
    // 8.
    EXPECT_EQ(dw(0), 0x88);
    // Out of reach: 0 keeps the target and stands.
    answer_[0] = 0;
    answer_[1] = 0;
    answer_[2] = 0;
    run();
    EXPECT_EQ(dw(0), 0);
    EXPECT_EQ(peekLong(var(kPartnerTarget)), record(7));
    // A negative answer gives the target up, unlike the 0 just before, which waits for a path to
    // open.
    answer_[0] = 0xFFFFFFFF;
    run();
    expectDropped();
}

TEST_F(Chase, TargetsThatNoLongerQualifyAreDropped) {
    struct Case {
        uint8_t cls, state;
        bool dropped;
    };
    // An inactive target and the classes 0x30 and 0 are refused. State bit 0x08 matters by class:
    // it drops a target of class 0x14 but not one of class 3.
    for (const Case& c : {Case{3, 0x00, true}, Case{0x30, 0x80, true}, Case{0, 0x80, true},
                          Case{0x14, 0x88, true}, Case{0x14, 0x80, false}, Case{3, 0x88, false}}) {
        pokeByte(field(7, kEntityClass), c.cls);
        activate(7, c.state);
        // A drop in the case before has cleared both values, so they are set again for each case.
        pokeLong(var(kPartnerTarget), record(7));
        pokeWord(var(kPartnerTargetFrames), 12);
        run();
        if (c.dropped) {
            expectDropped();
        } else {
            EXPECT_EQ(dw(0), 8) << int{c.cls};
        }
    }
    pokeByte(field(7, kEntityClass), 3);
    activate(7);
    // A frame count of 0xFFFF ends the chase although the target itself still qualifies.
    pokeWord(var(kPartnerTargetFrames), 0xFFFF);
    run();
    expectDropped();
    pokeWord(var(kPartnerTargetFrames), 5);
    const size_t searches = callsOf(entry::kPathDirectionTowards).size();
    // The count is valid again here, so it is the empty pointer that causes the drop, and no
    // search may run for it.
    run();  // the long is 0 now
    expectDropped();
    EXPECT_EQ(callsOf(entry::kPathDirectionTowards).size(), searches);
}

class SeekGoals : public Pursuit {
protected:
    void SetUp() override {
        Pursuit::SetUp();
        // The fake records the goal bits it was asked for in D3, and writes a goal cell only on
        // success, which lets the tests see both what was sought and what was remembered.
        fakeRoutine(entry::kChooseSteeringDirection, [this] {
            bits_.push_back(dw(3));
            setD(0, found_ ? 8 : 0xFFFFFFFF);
            setD(1, 3);
            if (found_) pokeLong(var(kGoalScanCellX), cell_);
        });
        pokeWord(var(kPartnerGoalOptions), 1);
        pokeWord(var(kPartnerGoalOptions + 2), 2);
        pokeWord(var(kPartnerGoalOptions + 4), 4);
        pokeWord(var(kPartnerGoalOptionIndex), 0);
        pokeWord(field(kP2, kEntityFacing), 8);
        pokeByte(kPartnerGoalTimeTable + 3, 2);
        // All ones means that no goal is remembered.
        pokeLong(var(kPartnerGoalCellX), 0xFFFFFFFF);
        pokeWord(var(kPlayerLives), 3);
        pokeWord(var(kPlayerLives + 2), 3);
        // The partner worse off than player 1: health goals stay the partner's.
        pokeWord(var(kPlayer2Profile + kProfileMaxEnergy), 100);
        pokeByte(field(kP2, kEntityEnergy), 40);
        pokeWord(var(kPlayer1Profile + kProfileMaxEnergy), 100);
        pokeByte(field(kP1, kEntityEnergy), 50);
    }
    void run() { call(entry::kPartnerSeekGoals); }
    std::vector<uint16_t> bits_;
    bool found_ = false;
    uint32_t cell_ = 0x00050006;
};

TEST_F(SeekGoals, OptionWordsAdvanceOnlyWhenASearchFails) {
    for (int i = 0; i < 5; ++i) run();
    // A call tries the option after the stored index, so from index 0 the first search uses the
    // word 2, then 4, then wraps round to 1. Failure stores the new index.
    EXPECT_EQ(bits_, (std::vector<uint16_t>{2, 4, 1, 2, 4}));
    // Facing code 8, right, becomes octant 2 for the search.
    EXPECT_EQ(peekWord(var(kPathBearing)), 2);
    EXPECT_EQ(peekWord(var(kPathDepth)), 5);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(d(1), 0u);
    EXPECT_EQ(peekLong(var(kPartnerGoalCellX)), 0xFFFFFFFFu);
    bits_.clear();
    found_ = true;
    pokeWord(var(kPartnerGoalOptionIndex), 0);
    for (int i = 0; i < 3; ++i) {
        run();
        EXPECT_EQ(dw(3), 0);  // the index before the call
    }
    // Success leaves the index at 0, so the following calls ask for the same option again and the
    // partner does not switch goals halfway.
    EXPECT_EQ(bits_, (std::vector<uint16_t>{2, 2, 2}));
}

TEST_F(SeekGoals, AGoalWithTableEntry2LastsTwelveCalls) {
    found_ = true;
    run();
    EXPECT_EQ(dw(0), 8);
    // Three cells of 16 pixels plus 4 give 52, where the chase gives 48 for the same count.
    EXPECT_EQ(dw(1), 52);  // 3 cells
    EXPECT_EQ(peekLong(var(kPartnerGoalCellX)), cell_);
    EXPECT_EQ(peekWord(var(kPartnerGoalTimer)), 11);
    // The fake reports the same cell each time, so the timer runs down instead of starting again.
    // The first call left 11, and the eleven calls here bring it to 0 while the goal is still
    // answered.
    for (int i = 2; i <= 12; ++i) run();
    EXPECT_EQ(peekWord(var(kPartnerGoalTimer)), 0);
    EXPECT_EQ(dw(0), 8);
    // The thirteenth call finds the timer used up and forgets the goal, although the search itself
    // would succeed.
    run();
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(peekLong(var(kPartnerGoalCellX)), 0xFFFFFFFFu);
    // The same cell found again is a new goal with a fresh time.
    run();
    EXPECT_EQ(dw(0), 8);
    EXPECT_EQ(peekWord(var(kPartnerGoalTimer)), 11);
}

TEST_F(SeekGoals, HealthGoalsGoToWhoeverIsWorseOffAndLivesGoalsToFewerLives) {
    pokeWord(var(kPartnerGoalOptions + 2), 2);
    struct Case {
        uint16_t p2Max;
        uint8_t p2Energy;
        uint16_t p1Max;
        uint8_t p1Energy;
        uint16_t bits;
    };
    // Energy is compared as a share of each player's maximum. When player 1 is worse off, the
    // option 2 is replaced by 1, as with 50 of 100 against 40 of 100. In the last case 100 of 200
    // equals 25 of 50, and a tie keeps 2. The cases with zeros fix what happens when a maximum or
    // an energy is 0.
    for (const Case& c : {Case{100, 50, 100, 40, 1}, Case{100, 40, 100, 50, 2}, Case{100, 100, 100, 10, 1},
                          Case{0, 50, 100, 40, 1}, Case{100, 0, 100, 40, 2}, Case{100, 50, 0, 40, 1},
                          Case{100, 50, 100, 0, 2}, Case{200, 100, 50, 25, 2}}) {
        bits_.clear();
        pokeWord(var(kPlayer2Profile + kProfileMaxEnergy), c.p2Max);
        pokeByte(field(kP2, kEntityEnergy), c.p2Energy);
        pokeWord(var(kPlayer1Profile + kProfileMaxEnergy), c.p1Max);
        pokeByte(field(kP1, kEntityEnergy), c.p1Energy);
        pokeWord(var(kPartnerGoalOptionIndex), 0);
        run();
        ASSERT_EQ(bits_.size(), 1u);
        EXPECT_EQ(bits_[0], c.bits) << c.p2Max << " " << int{c.p2Energy} << " " << c.p1Max << " "
                                    << int{c.p1Energy};
    }
    // Player 1's lives word with the panel bit counts as more lives.
    bits_.clear();
    // Whole words are compared, so 0x8002 is above 5 although player 1's count is 2. The partner
    // then has the smaller word and bit 0x10 is added to option 4, giving 0x14.
    pokeWord(var(kPlayerLives), 0x8002);
    pokeWord(var(kPlayerLives + 2), 5);
    pokeWord(var(kPartnerGoalOptionIndex), 2);
    run();
    EXPECT_EQ(bits_.at(0), 0x14);
}

class FollowPlayer1 : public Pursuit {
protected:
    void SetUp() override {
        Pursuit::SetUp();
        // Any value but the 0xFFFF used for "none" is needed here, or the routine would return
        // before doing anything.
        pokeWord(var(kPendingExit), 2);
        place(kP1, 200, 200);
        pokeWord(field(kP1, kEntityFacing), 8);
        pokeWord(field(kP1, kEntityLayer), 1);
        pokeWord(field(kP1, kEntitySizeClass), 4);
        // Straight vectors only: up, down, left, right by the length.
        fakeRoutine(entry::kDirectionVectorB, [] {
            const int length = static_cast<int16_t>(dw(0));
            const uint16_t code = dw(1) & 15;
            setD(0, static_cast<uint32_t>(code == 8 ? length : code == 4 ? -length : 0));
            setD(1, static_cast<uint32_t>(code == 2 ? length : code == 1 ? -length : 0));
        });
        // The map: floor left of x = walkableBelow_, wall from there on; all of level 1.
        fakeRoutine(entry::kTileAttrAtHotspot, [this] {
            const int x = static_cast<int16_t>(peekWord(a(6) + kEntityX));
            setD(0, (x < walkableBelow_ ? 0x0200u : 0x0A00u) << 16 | 1u);
        });
        fakeRoutine(entry::kPathAcrossHeights, [this] {
            setD(0, heights_);
            setD(1, 1);
            setD(7, 6);  // a working value: octant 6
        });
        fakeRoutine(entry::kFloodPathSearch, [this] {
            budgetSeen_ = peekWord(var(kPathBudget));
            setD(0, 2);
            setD(1, 5);
        });
    }
    void run() { call(entry::kPartnerFollowPlayer1); }
    int walkableBelow_ = 1000;
    uint32_t heights_ = 0xFFFFFFFF;
    uint16_t budgetSeen_ = 0;
};

TEST_F(FollowPlayer1, NoExitPendingDoesNotApply) {
    pokeWord(var(kPendingExit), 0xFFFF);
    pokeByte(field(kP2, kEntityBehaviourFlags), 0x02);
    setD(1, 0x1234);
    run();
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    // D1 keeps its old value here, unlike the chase and the goal search, which clear it when they
    // have no answer.
    EXPECT_EQ(d(1), 0x1234u);
    EXPECT_EQ(peekByte(field(kP2, kEntityBehaviourFlags)), 0x02);
}

TEST_F(FollowPlayer1, TargetsTheWalkablePointAheadOrPlayer1Himself) {
    struct Case {
        int walkableBelow;
        uint16_t targetX;
    };
    // Player 1 stands at 200 facing right. The point 32 ahead is tried first, then 16 ahead, then
    // his own place. With a wall from 232 on, 232 fails and 216 passes; with a wall from 216 on,
    // both fail and 200 remains.
    for (const Case& c : {Case{1000, 232}, Case{233, 232}, Case{232, 216}, Case{216, 200}}) {
        walkableBelow_ = c.walkableBelow;
        run();
        EXPECT_EQ(peekWord(var(kPathTargetX)), c.targetX) << c.walkableBelow;
        EXPECT_EQ(peekWord(var(kPathTargetY)), 200);
        EXPECT_EQ(peekWord(var(kPathTargetLayer)), 1);
        EXPECT_EQ(peekWord(var(kPathTargetSize)), 4);
        // Player 1's position must come out unchanged, whatever points were probed.
        EXPECT_EQ(peekWord(field(kP1, kEntityX)), 200);
        EXPECT_EQ(peekWord(field(kP1, kEntityY)), 200);
        EXPECT_EQ(a(4), record(kP1));
    }
}

TEST_F(FollowPlayer1, NearThePointItKeepsPaceThenKeepsCourse) {
    place(kP2, 220, 210);  // 12 pixels from the point 32 ahead
    run();
    // The direction is player 1's own facing, so the partner moves along with him rather than
    // toward the point.
    EXPECT_EQ(dw(0), 8);
    EXPECT_EQ(dw(1), 64);
    EXPECT_EQ(peekByte(field(kP2, kEntityBehaviourFlags)), 0x02);
    // While hold frames remain, the answer is -2 instead of a direction, which is distinct from
    // the -1 for "does not apply".
    pokeWord(var(kPartnerHoldFrames), 3);
    run();
    EXPECT_EQ(d(0), 0xFFFFFFFEu);
    pokeWord(var(kPartnerHoldFrames), 0);
    // Far from the point again, so behaviour flag 0x02, set by the first run, must be cleared.
    place(kP2, 100, 120);
    run();
    EXPECT_EQ(peekByte(field(kP2, kEntityBehaviourFlags)), 0x00);
}

TEST_F(FollowPlayer1, FarAwayItSearchesAndTheHeightAnswerTakesD7) {
    heights_ = 0;
    run();
    EXPECT_EQ(peekWord(var(kPathDepth)), 5);
    EXPECT_EQ(peekWord(var(kPathRange)), 40);
    // The fake returned 0 in D0 and 6 in D7. Octant 6 is left, code 4, so the answer can only have
    // come from D7.
    EXPECT_EQ(dw(0), 4);  // octant 6 from D7, whatever the way found
    EXPECT_EQ(dw(1), 16);
    EXPECT_TRUE(callsOf(entry::kFloodPathSearch).empty());
    // With -2 from the height search the flood search runs, and its direction 2 is passed on. Its
    // 5 cells do not reach D1, which is 16, a single cell.
    heights_ = 0xFFFFFFFE;
    pokeWord(field(kP2, kEntityFacing), 2);
    run();
    EXPECT_EQ(dw(0), 2);
    EXPECT_EQ(dw(1), 16);
    EXPECT_EQ(budgetSeen_, 500);
    EXPECT_EQ(peekWord(var(kPathBudget)), 77);
    EXPECT_EQ(peekWord(var(kPathTargetsWanted)), 1);
    // Facing code 2, down, is octant 4.
    EXPECT_EQ(peekWord(var(kPathBearing)), 4);
}

TEST_F(Pursuit, WalkableAheadNeedsFloorRampOrSpecialOnBothLevels) {
    place(kP1, 0, 0);
    pokeWord(field(kP1, kEntityLayer), 1);
    setA(4, record(kP1));
    uint32_t tile = 0;
    // The tile is captured by reference, so assigning it in the loop changes what the fake
    // answers.
    fakeRoutine(entry::kTileAttrAtHotspot, [&tile] { setD(0, tile); });
    struct Case {
        uint32_t tile;
        uint16_t otherLayer;
        uint32_t answer;
    };
    // The high word holds the attribute and the low word the tile's level. The first three are a
    // ramp, a special tile and floor. The last two have walkable floor but disagree on the level,
    // once through player 1's layer and once through the tile's.
    for (const Case& c : {Case{0x12000001, 1, 0}, Case{0x32000001, 1, 0}, Case{0x02000001, 1, 0},
                          Case{0x0A000001, 1, 0xFFFFFFFF}, Case{0x1A000001, 1, 0xFFFFFFFF},
                          Case{0x02000001, 2, 0xFFFFFFFF}, Case{0x04000002, 1, 0xFFFFFFFF}}) {
        tile = c.tile;
        pokeWord(field(kP1, kEntityLayer), c.otherLayer);
        call(entry::kIsWalkableAhead);
        EXPECT_EQ(d(0), c.answer) << std::hex << c.tile;
    }
}

TEST_F(Pursuit, DirectionToTheOtherPlayer) {
    fakeDirectionAndDistance();
    place(kP1, 130, 100);
    call(entry::kDirectionToOtherPlayer);
    EXPECT_EQ(a(4), record(kP1));
    EXPECT_EQ(a(3), record(kP1));
    // Player 1 is 30 pixels right and 20 up, so the direction is up plus right, 1 + 8 = 9. The
    // distance 30 is the larger of the two differences.
    EXPECT_EQ(dw(0), 9);
    EXPECT_EQ(dw(1), 30);
    EXPECT_EQ(dw(2), 130);
    EXPECT_EQ(dw(3), 100);
}

}  // namespace
}  // namespace game::players::test
