/*
 * Runs the path walker, the walker-shooter, the animated walker and the timed walker against an
 * enemy record in simulated 68k memory. A test writes record fields, queues answers in
 * searchResults or tryFireResult, runs an entry point through walk() or act(), then reads back the
 * fields and the recorded calls. State lives in the record between calls, so the order and number
 * of calls inside a test matter. The rethink timer links most cases: a search falls due at zero,
 * while walls, ramps and engagement hold the timer back. Directions are bit sums, 1 up, 2 down, 4
 * left and 8 right, so 9 is up-right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "tests/game/behaviours_enemy_fixture.h"

namespace game::behaviours::test {
namespace {

// A free path walker: no route, no wall, a search due in `rethink` + 1 calls.
class PathWalker : public EnemyTest {
protected:
    // The rethink timer starts at 50, more than the calls in these tests use up, so a search
    // happens only where a test lowers it or a route runs out. Level 10 gets its own delay because
    // a walker that leaves its route for good is moved to that level.
    void SetUp() override {
        EnemyTest::SetUp();
        setW(kEntityX, 500);
        setW(kEntityY, 300);
        setW(kEntitySpeed, 4);
        setW(kEntityAiLevel, 2);
        setThinkDelay(2, 5);
        setThinkDelay(10, 1);
        setW(kEntityRethinkTimer, 50);
    }
    void walk() { run(entry::kPathWalkerBehaviour); }
    // Puts the walker on the first byte of route n. Bit 0x10 of the behaviour flags marks route
    // following; the tests see that bit cleared when the walker gives the route up. Number,
    // pointer and step are set together so that they describe the same route.
    void onRoute(uint16_t n, std::initializer_list<uint8_t> bytes) {
        setRoute(n, bytes);
        setW(kEntityRouteNumber, n);
        setL(kEntityRoutePtr, routeAddress(n));
        setW(kEntityRouteStep, 0);
        setB(kEntityBehaviourFlags, 0x11);
    }
};

// The frame runs from 0 to 15, and a value already past the range, such as 20, goes to 0 instead
// of counting on. The last part shows that the count also runs in a call where the walker stands
// to fire.
TEST_F(PathWalker, FrameCountsOnEveryRoadAndWrapsAt16) {
    struct Case {
        uint16_t before, after;
    };
    for (const Case c : {Case{3, 4}, Case{14, 15}, Case{15, 0}, Case{20, 0}}) {
        setW(kEntityFrame, c.before);
        walk();
        EXPECT_EQ(w(kEntityFrame), c.after) << c.before;
    }
    tryFireResult = 1;  // standing to fire
    setW(kEntityFrame, 15);
    walk();
    EXPECT_EQ(w(kEntityFrame), 0);
}

// A think timer of 10 gives ten calls that only repeat the stored step: 500 + 10 x 2 = 520 and 300
// - 10 = 290, with the rethink timer still at 50. The eleventh call makes the fire check, reloads
// the think timer to 10 and counts the rethink timer to 49, yet it still takes the step to 522.
TEST_F(PathWalker, AgainstAWallTheStepHoldsForTenCallsAndTheEleventhDecides) {
    setB(kEntityWallProbeBits, 4);
    setB(kEntityThinkTimer, 10);
    setW(kEntityStepX, 2);
    setW(kEntityStepY, 0xFFFF);
    for (int i = 1; i <= 10; ++i) walk();
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 0u);
    EXPECT_EQ(w(kEntityX), 520);
    EXPECT_EQ(w(kEntityY), 290);
    EXPECT_EQ(w(kEntityRethinkTimer), 50);
    walk();
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 1u);
    EXPECT_EQ(b(kEntityThinkTimer), 10);
    EXPECT_EQ(w(kEntityRethinkTimer), 49);
    EXPECT_EQ(w(kEntityX), 522);
    for (int i = 1; i <= 10; ++i) walk();
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 1u);
    walk();
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 2u);
}

// State flags 0xA0 put the walker on a ramp. Facing 5 (up-left) loses its left bit and becomes 1,
// moving 4 up at speed 4, and the rethink timer is held at 50. Facing 4 has no vertical bit, so
// the normal think runs and counts the timer to 49.
TEST_F(PathWalker, OnARampTheVerticalPartOfFacingDecides) {
    struct Case {
        uint16_t facing;
        int16_t dy;
        uint16_t facingAfter, rethinkAfter;
    };
    // Up-left climbs straight up, down-right straight down; left is left to the think.
    for (const Case c : {Case{5, -4, 1, 50}, Case{10, 4, 2, 50}, Case{4, 0, 4, 49}}) {
        setW(kEntityY, 300);
        setW(kEntityFacing, c.facing);
        setW(kEntityRethinkTimer, 50);
        setW(kEntityStepX, 0);
        setW(kEntityStepY, 0);
        setB(kEntityStateFlags, 0xA0);
        walk();
        EXPECT_EQ(sw(kEntityY), 300 + c.dy) << c.facing;
        EXPECT_EQ(w(kEntityX), 500);
        EXPECT_EQ(w(kEntityFacing), c.facingAfter);
        EXPECT_EQ(w(kEntityRethinkTimer), c.rethinkAfter);
    }
}

// The request is passed through shared path variables, so position, size and layer have to be
// written there before the search runs. The answer 9 is a diagonal: at speed 4 each axis gets (3 x
// 4 + 1) >> 2 = 3, and the step is taken in the same call, giving 503 and 297.
TEST_F(PathWalker, ASearchEveryDelayPlusOneCallsStepsAlongThePath) {
    setW(kEntityRethinkTimer, 0);
    setW(kEntitySizeClass, 3);
    setW(kEntityLayer, 2);
    pokeWord(kPlayer2 + kEntityX, 640);
    pokeWord(kPlayer2 + kEntityY, 200);
    pokeWord(kPlayer2 + kEntityLayer, 1);
    searchResults = {{9, 3}};
    walk();
    ASSERT_EQ(searches(), 1u);
    ASSERT_GE(callsOf(kPathSearch).size(), 1u);
    EXPECT_EQ(callsOf(kPathSearch)[0].d[0] & 0xFFFF, 1u);  // one target wanted
    EXPECT_EQ(peekWord(var(kPathStartX)), 500);
    EXPECT_EQ(peekWord(var(kPathStartY)), 300);
    EXPECT_EQ(peekWord(var(kPathStartSize)), 3);
    EXPECT_EQ(peekWord(var(kPathStartLayer)), 2);
    // No player can be targeted: the request aims at the second player's record all the same.
    EXPECT_EQ(peekWord(var(kPathTargetX)), 640);
    EXPECT_EQ(peekWord(var(kPathTargetY)), 200);
    EXPECT_EQ(peekWord(var(kPathTargetLayer)), 1);
    EXPECT_EQ(w(kEntityRethinkTimer), 5);
    EXPECT_EQ(w(kEntityFacing), 9);
    EXPECT_EQ(sw(kEntityStepX), 3);
    EXPECT_EQ(sw(kEntityStepY), -3);
    EXPECT_EQ(w(kEntityX), 503);
    EXPECT_EQ(w(kEntityY), 297);
    // The reloaded timer of 5 is used up by five calls that walk on, 503 + 5 x 3 = 518. The call
    // that finds it at zero searches again, so searches are six calls apart.
    for (int i = 0; i < 5; ++i) walk();
    EXPECT_EQ(searches(), 1u);
    EXPECT_EQ(w(kEntityX), 518);
    walk();
    EXPECT_EQ(searches(), 2u);
}

// Both -1 and 0 count as no usable direction. The searching call stands still, but step and facing
// are not cleared, so the following call moves by the old -2 from 500 to 498.
TEST_F(PathWalker, ARefusedOrFailedSearchMovesNothingAndKeepsTheOldStep) {
    for (int16_t answer : std::initializer_list<int16_t>{-1, 0}) {
        setW(kEntityRethinkTimer, 0);
        setW(kEntityX, 500);
        setW(kEntityStepX, 0xFFFE);
        setW(kEntityFacing, 4);
        searchResults = {{answer, answer}};
        walk();
        EXPECT_EQ(w(kEntityX), 500) << answer;
        EXPECT_EQ(w(kEntityFacing), 4);
        EXPECT_EQ(sw(kEntityStepX), -2);
        walk();  // the next calls go on with the old step
        EXPECT_EQ(w(kEntityX), 498);
    }
}

// A fire check answer of 0 already holds the walker: the stored step of 3 is not applied and the
// rethink timer stays at 50. The frame still goes on to 1.
TEST_F(PathWalker, EngagedItStandsWithoutCountingItsThinkTimer) {
    tryFireResult = 0;
    setW(kEntityStepX, 3);
    walk();
    EXPECT_EQ(w(kEntityX), 500);
    EXPECT_EQ(w(kEntityRethinkTimer), 50);
    EXPECT_EQ(w(kEntityFrame), 1);
}

// -32768 less one is no negative word: it wraps.
TEST_F(PathWalker, ReloadTimerFallsByOneAndStopsAtZero) {
    for (const auto& [before, after] : {std::pair<uint16_t, uint16_t>{5, 4}, {0, 0}, {0x8000, 0x7FFF}}) {
        setW(kEntityReloadTimer, before);
        walk();
        EXPECT_EQ(w(kEntityReloadTimer), after) << before;
    }
}

// A zero byte is a real route entry: it stops the walker for that call and the route moves on to
// step 1. 0xFE is what ends the route. It clears number, step and flag bit 0x10, sets level 10 and
// zeroes the rethink timer, so the search comes in the next call and not in this one.
TEST_F(PathWalker, RouteBytesZeroAndFEEndRouteFollowingWithAZeroStep) {
    onRoute(1, {0, 0xFE, 8});
    setW(kEntityAiLevel, 3);
    setW(kEntityRethinkTimer, 10);
    setW(kEntityStepX, 7);
    walk();
    EXPECT_EQ(w(kEntityFacing), 0);
    EXPECT_EQ(w(kEntityStepX), 0);
    EXPECT_EQ(w(kEntityRouteStep), 1);
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 0u);  // no fire check on a route
    walk();
    EXPECT_EQ(w(kEntityFacing), 0xFE);
    EXPECT_EQ(w(kEntityStepX), 0);
    EXPECT_EQ(w(kEntityStepY), 0);
    EXPECT_EQ(w(kEntityAiLevel), 10);
    EXPECT_EQ(w(kEntityRouteNumber), 0);
    EXPECT_EQ(w(kEntityRouteStep), 0);
    EXPECT_EQ(w(kEntityRethinkTimer), 0);
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x01);
    EXPECT_EQ(w(kEntityX), 500);
    EXPECT_EQ(searches(), 0u);
    walk();
    EXPECT_EQ(searches(), 1u);
}

// At level 0 a timer at or below zero starts no search on the route: three left steps lead from
// 500 to 488 while the timer runs down to -3. The 0xFF end byte triggers the search itself.
TEST_F(PathWalker, AiLevelZeroOnARouteSearchesOnlyAtItsEnd) {
    onRoute(2, {4, 4, 4, 0xFF});
    setW(kEntityAiLevel, 0);
    setW(kEntityRethinkTimer, 0);
    for (int i = 0; i < 3; ++i) walk();
    EXPECT_EQ(searches(), 0u);
    EXPECT_EQ(sw(kEntityRethinkTimer), -3);
    EXPECT_EQ(w(kEntityX), 488);
    // At the end a found path is walked at once, and the route number stays for later.
    searchResults = {{8, 2}};
    walk();
    EXPECT_EQ(searches(), 1u);
    EXPECT_EQ(w(kEntityX), 492);
    EXPECT_EQ(w(kEntityRouteNumber), 2);
    EXPECT_EQ(w(kEntityRouteStep), 0);
    EXPECT_EQ(b(kEntityBehaviourFlags) & 0x10, 0);
}

// Here the search falls due in the middle of the route and succeeds. Unlike a path found at the
// end byte, this wipes the route number and moves the walker to level 10. The rethink timer is
// left at 0, so the next call is due to search again.
TEST_F(PathWalker, AFoundPathLeavesTheRouteForGood) {
    onRoute(3, {2, 2, 2, 0xFF});
    setW(kEntityAiLevel, 2);
    setW(kEntityRethinkTimer, 0);
    searchResults = {{1, 5}};
    walk();
    EXPECT_EQ(w(kEntityY), 296);
    EXPECT_EQ(w(kEntityAiLevel), 10);
    EXPECT_EQ(w(kEntityRouteNumber), 0);
    EXPECT_EQ(w(kEntityRethinkTimer), 0);
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x01);
}

TEST_F(PathWalker, ARouteOfOnlyItsEndRestartsOnceAndThenStandsForTheCall) {
    // Found on the route, its own search at the route's turn comes first.
    for (const auto& [flags, expected] : {std::pair<uint8_t, size_t>{0x01, 2}, {0x11, 3}}) {
        onRoute(4, {0xFF});
        setB(kEntityBehaviourFlags, flags);
        setW(kEntityRethinkTimer, 0);
        setW(kEntityStepX, 5);
        setW(kEntityX, 500);
        const size_t before = searches();
        // A6 carries the enemy record into the routine. The direct call is used because its result
        // reports a spent budget, so a route that kept restarting itself would fail here and not
        // hang the test. The stored step of 5 must not be applied, which is why X stays at 500.
        setA(6, kEnemy);
        const vxtest::CallResult walked = call(entry::kPathWalkerBehaviour, 100'000);
        EXPECT_FALSE(walked.budgetExceeded);
        EXPECT_EQ(searches() - before, expected) << int(flags);
        EXPECT_EQ(w(kEntityX), 500);
        EXPECT_EQ(b(kEntityBehaviourFlags) & 0x10, 0);
    }
}

// Both sources of a direction are reversed: the search answer 8 becomes 4 and moves X from 500 to
// 496, and the route byte 2 becomes 1 and moves Y from 300 to 296.
TEST_F(PathWalker, CeaseFireReversesEveryDecidedDirection) {
    pokeWord(var(kCeaseFireTimer), 20);
    setW(kEntityRethinkTimer, 0);
    searchResults = {{8, 1}};
    walk();
    EXPECT_EQ(w(kEntityFacing), 4);
    EXPECT_EQ(w(kEntityX), 496);
    onRoute(5, {2});
    walk();
    EXPECT_EQ(w(kEntityFacing), 1);
    EXPECT_EQ(w(kEntityY), 296);
}

}  // namespace
}  // namespace game::behaviours::test

namespace game::behaviours::test {
namespace {

// A walker-shooter with animations, speed 2, shotSpeed 30 and reloadPeriod 100.
class WalkerShooter : public EnemyTest {
protected:
    // The reload timer starts at 50 so that a shot happens only where a test sets the timer to 0.
    // The faked tile lookup returns the level in the low word of D0, here 2, and another tile word
    // in the high half, so code that mixed the halves would store a wrong layer.
    void SetUp() override {
        EnemyTest::SetUp();
        giveAnimations();
        setW(kEntityX, 400);
        setW(kEntityY, 200);
        setW(kEntitySpeed, 2);
        setB(kEntityShotSpeed, 30);
        setW(kEntityReloadPeriod, 100);
        setW(kEntityReloadTimer, 50);
        fakeRoutine(entry::kPlaySound);
        fakeRoutine(entry::kRandomByte, [this] { Sim68k::D(0).setWord(randomValue); });
        fakeRoutine(entry::kTileAttrAtHotspot, [] { Sim68k::D(0).value = 0x01230002; });
    }
    void act() { run(entry::kWalkerShooterBehaviour); }
    // Emerging means animation 1 with its script, one sound, and a rethink timer loaded from the
    // shot speed field, which is 30 in this fixture.
    void expectEmerged() {
        EXPECT_EQ(w(kEntityAnimIndex), 1);
        EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), scriptOf(1));
        ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
        EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 0x65u);
        EXPECT_EQ(w(kEntityRethinkTimer), 30);
    }
    uint16_t randomValue = 0;
};

// The animation index is the state. A value that is none of the known phases goes straight to
// emerging and skips the tile lookup, so the layer keeps its 3.
TEST_F(WalkerShooter, AnUnknownAnimationEmergesAtOnce) {
    setW(kEntityAnimIndex, 7);
    setW(kEntityLayer, 3);
    act();
    expectEmerged();
    EXPECT_EQ(w(kEntityLayer), 3);
}

// While hidden, class 0 and layer 0xFFFF are written again on the call, whatever stood there. The
// timer going from 1 to 0 does not yet end the phase; the next call finds it at 0, takes layer 2
// from the tile and emerges.
TEST_F(WalkerShooter, HiddenItWaitsBeneathEverythingThenEmergesOnTheTileLevel) {
    setW(kEntityAnimIndex, 0);
    setB(kEntityClass, 3);
    setW(kEntityRethinkTimer, 1);
    act();
    EXPECT_EQ(b(kEntityClass), 0);
    EXPECT_EQ(w(kEntityLayer), 0xFFFF);
    EXPECT_EQ(w(kEntityRethinkTimer), 0);
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 0u);
    act();
    EXPECT_EQ(w(kEntityLayer), 2);
    expectEmerged();
}

// In animations 1 and 2 an expired timer has no effect: it goes from 0 to -1 and the phase stays.
TEST_F(WalkerShooter, ScriptedPhasesOnlyCountTheTimer) {
    for (uint16_t anim : std::initializer_list<uint16_t>{1, 2}) {
        setW(kEntityAnimIndex, anim);
        setW(kEntityRethinkTimer, 0);
        act();
        EXPECT_EQ(sw(kEntityRethinkTimer), -1);
        EXPECT_EQ(w(kEntityAnimIndex), anim);
    }
}

// One random number sets both the next reload and the shot direction. For 0x1F that is 31 + 5 =
// 36, and 36 & 7 = 4 picks octant 4; for 0xE3 the mask leaves 3, so 8 and octant 0. Being up also
// sets class 3, which makes it a target of a different class than while hidden.
TEST_F(WalkerShooter, UpItFiresOnItsReloadInOneOfEightRandomDirections) {
    struct Case {
        uint16_t random, reload, facing;
    };
    // (r & 0x1f) + 5, then the octant of its low three bits.
    for (const Case c : {Case{0x00, 5, kOctantCodes[5]}, Case{0x1F, 36, kOctantCodes[4]},
                         Case{0xE3, 8, kOctantCodes[0]}}) {
        setW(kEntityAnimIndex, 3);
        setW(kEntityReloadTimer, 0);
        setW(kEntityRethinkTimer, 40);
        randomValue = c.random;
        const size_t shots = callsOf(entry::kFireWeapon).size();
        act();
        EXPECT_EQ(b(kEntityClass), 3);
        EXPECT_EQ(w(kEntityReloadTimer), c.reload) << c.random;
        EXPECT_EQ(w(kEntityFacing), c.facing);
        EXPECT_EQ(callsOf(entry::kFireWeapon).size(), shots + 1);
    }
    // A reload timer of 1 does not fire in this call, so the count stays at the three shots from
    // the loop.
    setW(kEntityReloadTimer, 1);
    act();
    EXPECT_EQ(callsOf(entry::kFireWeapon).size(), 3u);
}

// Facing holds the shot direction in this phase, so the walking direction is applied to the
// position only and never stored. The search runs although the rethink timer is still at 40,
// because that timer measures the time left up.
TEST_F(WalkerShooter, UpItWalksTheSearchedStepWithoutTouchingStepOrFacing) {
    setW(kEntityAnimIndex, 3);
    setW(kEntityRethinkTimer, 40);
    setW(kEntityFacing, 4);
    searchResults = {{10, 2}, {-1, -1}};
    act();  // a diagonal at speed 2: (3 x 2 + 1) >> 2 on each axis
    EXPECT_EQ(w(kEntityX), 401);
    EXPECT_EQ(w(kEntityY), 201);
    EXPECT_EQ(w(kEntityStepX), 0);
    EXPECT_EQ(w(kEntityFacing), 4);
    EXPECT_EQ(w(kEntityRethinkTimer), 39);
    act();  // refused: no step
    EXPECT_EQ(w(kEntityX), 401);
}

// Facing 9 contains the up bit, so the walker climbs 2 pixels without a search and its time up
// does not run. Facing 8 has no vertical bit, so search and countdown resume.
TEST_F(WalkerShooter, OnARampAVerticalShotDirectionWalksTheRampAndHoldsTheTimer) {
    setW(kEntityAnimIndex, 3);
    setB(kEntityStateFlags, 0xA0);
    setW(kEntityRethinkTimer, 40);
    setW(kEntityFacing, 9);
    act();
    EXPECT_EQ(w(kEntityY), 198);
    EXPECT_EQ(w(kEntityRethinkTimer), 40);
    EXPECT_EQ(searches(), 0u);
    setW(kEntityFacing, 8);
    act();
    EXPECT_EQ(w(kEntityRethinkTimer), 39);
    EXPECT_EQ(searches(), 1u);
}

// The mask keeps bits 2 to 5 of the random number. 0x43 has none of them and gives the same 67 as
// zero, 0xFF adds 60 for 127, and 0x20 adds 32, which cancels the subtraction and leaves 100 - 1 =
// 99.
TEST_F(WalkerShooter, TimeUpSinksForReloadPeriodPlusARandomSpread) {
    struct Case {
        uint16_t random;
        int16_t hidden;
    };
    // reloadPeriod + (r & 0x3c) - 0x20 - 1
    for (const Case c : {Case{0x00, 67}, Case{0xFF, 127}, Case{0x43, 67}, Case{0x20, 99}}) {
        setW(kEntityAnimIndex, 3);
        setB(kEntityShotSpeed, 0);
        setW(kEntityRethinkTimer, 0);
        randomValue = c.random;
        act();
        EXPECT_EQ(w(kEntityAnimIndex), 2);
        EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), scriptOf(2));
        EXPECT_EQ(sw(kEntityRethinkTimer), c.hidden) << c.random;
    }
}

// Without a table no animation can start, so index 9 stays and the next call would take the
// emerging branch again. The timer is loaded with 30 all the same.
TEST_F(WalkerShooter, WithoutAnimationTableTheStateDoesNotChange) {
    setL(kEntityAnimTablePtr, 0);
    setW(kEntityAnimIndex, 9);
    act();
    EXPECT_EQ(w(kEntityAnimIndex), 9);
    EXPECT_EQ(w(kEntityRethinkTimer), 30);
}

// An animated walker: speed 4, aiLevel 2 (a search every 4 calls), animation k + 8 for code k.
class AnimatedWalker : public EnemyTest {
protected:
    // The blocked-direction table has 16 rows of 16 bytes, indexed by contact bits times 16 plus
    // direction. Row 0 leaves directions as they are. Standing animations are 0x20 plus the
    // facing, kept apart from the walking ones so a test can tell the two.
    void SetUp() override {
        EnemyTest::SetUp();
        giveAnimations();
        setW(kEntitySpeed, 4);
        setW(kEntityAiLevel, 2);
        setThinkDelay(2, 3);
        setThinkDelay(10, 1);
        for (uint16_t contact = 0; contact < 16; ++contact) {
            for (uint16_t dir = 0; dir < 16; ++dir) {
                // Blocked sides send the walker the other way round.
                pokeByte(kBlockedDirectionTable + contact * 16u + dir,
                         static_cast<uint8_t>(contact == 0 ? dir : opposite(dir)));
            }
        }
        for (uint16_t c = 0; c < 16; ++c) pokeWord(kWalkerStandAnimTable + 2u * c, static_cast<uint16_t>(0x20 + c));
    }
    void act(uint32_t address = entry::kAnimatedWalkerBehaviour) { run(address); }
    // Unlike the path walker's helper this one does not write the route step, so it suits a record
    // whose step is still at the start.
    void onRoute(uint16_t n, std::initializer_list<uint8_t> bytes) {
        setRoute(n, bytes);
        setW(kEntityRouteNumber, n);
        setL(kEntityRoutePtr, routeAddress(n));
        setB(kEntityBehaviourFlags, 0x11);
    }
    void expectAnimation(uint16_t n) {
        EXPECT_EQ(w(kEntityAnimIndex), n);
        EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), scriptOf(n));
    }
};

// The search answer gives direction and distance. Direction 8 selects animation 16; distance 3
// becomes 3 x 16 = 48 pixels and a burst of 12 frames.
TEST_F(AnimatedWalker, ASearchChoosesTheWalkingAnimationAndTheFramesToWalk) {
    searchResults = {{8, 3}};
    act();
    expectAnimation(16);
    EXPECT_EQ(w(kEntityStepBurst), 12);  // 48 pixels at 4 a frame
    EXPECT_EQ(w(kEntityRethinkTimer), 3);
    // The same direction again does not restart the running animation.
    setL(kEntityScriptPtr, 0x12345);
    setW(kEntityRethinkTimer, 0);
    searchResults = {{8, 1}};
    act();
    EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), 0x12345u);
    EXPECT_EQ(w(kEntityStepBurst), 4);
}

// The answer 1 is looked up in the row for contact bits 8, where the fixture stores the opposite
// direction 2, so animation 2 + 8 = 10 starts.
TEST_F(AnimatedWalker, BlockedSidesPickTheDirectionThroughTheTable) {
    setB(kEntityContactBits, 8);
    searchResults = {{1, 1}};
    act();
    expectAnimation(10);
}

// A speed of 0 must not reach the division, so the burst is the plain 5 x 16 = 80.
TEST_F(AnimatedWalker, SpeedZeroLeavesTheShiftedDistanceUndivided) {
    setW(kEntitySpeed, 0);
    searchResults = {{2, 5}};
    act();
    EXPECT_EQ(w(kEntityStepBurst), 80);
}

// The call that counts the burst to 0 changes no animation; the one after it starts standing
// animation 0x20 + 6. Later calls must leave the script pointer alone, or the standing animation
// would start afresh each frame.
TEST_F(AnimatedWalker, WhenTheBurstRunsOutItStandsFacingItsWay) {
    setW(kEntityRethinkTimer, 10);
    setW(kEntityStepBurst, 1);
    setW(kEntityFacing, 6);
    act();
    EXPECT_EQ(w(kEntityStepBurst), 0);
    EXPECT_EQ(w(kEntityAnimIndex), 0);
    act();
    expectAnimation(0x26);
    act();  // standing with nothing left: nothing restarts
    setL(kEntityScriptPtr, 0x777);
    act();
    EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), 0x777u);
}

// Motion bits 9 replace the low part of facing, 02, while the high byte 01 is kept.
TEST_F(AnimatedWalker, MotionBitsTurnTheFacing) {
    setB(kEntityMotionBits, 9);
    setW(kEntityFacing, 0x0102);
    setW(kEntityRethinkTimer, 10);
    act();
    EXPECT_EQ(w(kEntityFacing), 0x0109);
}

// With neither path nor route the timer is left at -1, which still counts as due, so the second
// call searches again. This road starts the standing animation anew each time, unlike a burst that
// has run out.
TEST_F(AnimatedWalker, NoPathAndNoRouteStandsAndSearchesAgainNextCall) {
    setW(kEntityFacing, 1);
    act();
    expectAnimation(0x21);
    EXPECT_EQ(sw(kEntityRethinkTimer), -1);
    setL(kEntityScriptPtr, 0);
    act();
    expectAnimation(0x21);  // restarted
    EXPECT_EQ(searches(), 2u);
}

// A refusal sets the timer to 1 and starts no animation. The next call only counts it down to 0,
// and the one after that searches.
TEST_F(AnimatedWalker, ARefusedSearchAsksAgainTwoCallsLater) {
    searchResults = {{-1, -1}};
    act();
    EXPECT_EQ(w(kEntityRethinkTimer), 1);
    EXPECT_EQ(w(kEntityAnimIndex), 0);
    act();
    EXPECT_EQ(searches(), 1u);
    act();
    EXPECT_EQ(searches(), 2u);
}

// The reaction to a fire check of 1 depends on the type. The default type stands with 0x20 + 4 and
// type 0x14 keeps its animation and script untouched, and both hold the rethink timer at 10.
TEST_F(AnimatedWalker, EngagedMostTypesStandButSomeWalkOnOrFreeze) {
    tryFireResult = 1;
    setW(kEntityFacing, 4);
    setW(kEntityRethinkTimer, 10);
    act();
    expectAnimation(0x24);
    EXPECT_EQ(w(kEntityRethinkTimer), 10);

    setW(kEntityAnimIndex, 3);
    setL(kEntityScriptPtr, 0);
    setB(kEntityType, 0x14);
    act();
    EXPECT_EQ(w(kEntityAnimIndex), 3);
    EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), 0u);
    EXPECT_EQ(w(kEntityRethinkTimer), 10);

    // Types 0x10 and 0x16 go on thinking while engaged: two calls bring the timer from 10 to 8 and
    // animation 3 stays.
    setW(kEntityStepBurst, 0xFFFF);
    for (uint8_t type : std::initializer_list<uint8_t>{0x10, 0x16}) {
        setB(kEntityType, type);
        act();
        EXPECT_EQ(w(kEntityAnimIndex), 3);
    }
    EXPECT_EQ(w(kEntityRethinkTimer), 8);
}

// A think timer of 9 gives nine held calls, and the tenth decides and reloads it to 9.
TEST_F(AnimatedWalker, AgainstAWallOnlyEveryTenthCallDecides) {
    setB(kEntityWallProbeBits, 1);
    setB(kEntityThinkTimer, 9);
    setW(kEntityRethinkTimer, 10);
    for (int i = 0; i < 9; ++i) act();
    EXPECT_EQ(w(kEntityRethinkTimer), 10);
    act();
    EXPECT_EQ(w(kEntityRethinkTimer), 9);
    EXPECT_EQ(b(kEntityThinkTimer), 9);
}

// The exchange depends on type and animation, and an animation that is already the ramp one maps
// to itself, so repeated calls on a ramp do not flip it back. The rethink timer is cut from 9 to
// 1, not counted to 8.
TEST_F(AnimatedWalker, RampsExchangeTheWalkingAnimations) {
    struct Case {
        uint8_t type;
        uint16_t anim, after;
    };
    for (const Case c : {Case{0x14, 0xC, 0x1B}, Case{0x14, 8, 0x17}, Case{0x14, 0x1B, 0x1B},
                         Case{0x14, 0x17, 0x17}, Case{0x02, 0xA, 0xB}, Case{0x02, 0xE, 7},
                         Case{0x02, 7, 7}, Case{0x02, 0xB, 0xB}, Case{0x02, 3, 3}}) {
        setB(kEntityType, c.type);
        setB(kEntityStateFlags, 0xA0);
        setW(kEntityAnimIndex, c.anim);
        setW(kEntityRethinkTimer, 9);
        act();
        EXPECT_EQ(w(kEntityAnimIndex), c.after) << int(c.type) << " " << c.anim;
        EXPECT_EQ(w(kEntityRethinkTimer), 1);
    }
}

// One route byte is used per call. The second 8 asks for the animation already running, so the
// cleared script pointer stays 0; the 2 then starts animation 10.
TEST_F(AnimatedWalker, ARouteSetsOneDirectionAFrameWithoutFireChecks) {
    onRoute(1, {8, 8, 2, 0xFF});
    setW(kEntityAiLevel, 0);
    act();
    expectAnimation(16);
    setL(kEntityScriptPtr, 0);
    act();
    EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), 0u);
    act();
    expectAnimation(10);
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 0u);
    EXPECT_EQ(searches(), 0u);
    // At its end it searches; with no path the same route starts again from its first byte.
    act();
    EXPECT_EQ(searches(), 1u);
    EXPECT_EQ(w(kEntityRouteStep), 1);
    expectAnimation(16);
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x11);
}

TEST_F(AnimatedWalker, AFoundPathOnARouteLeavesItForGood) {
    onRoute(2, {4, 4, 0xFF});
    setW(kEntityRethinkTimer, 0);
    searchResults = {{2, 1}};
    act();
    expectAnimation(10);
    EXPECT_EQ(w(kEntityAiLevel), 10);
    EXPECT_EQ(w(kEntityRouteNumber), 0);
    EXPECT_EQ(w(kEntityRethinkTimer), 1);  // reloaded by the choice, from row 10
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x01);
}

// The timer of 5 is not due, so both searches come from reading the end byte, once at first and
// once after the restart. The walker then stands with 0x20 + 2 instead of looping, which the call
// budget guards.
TEST_F(AnimatedWalker, ARouteOfOnlyItsEndEndsInStandingWithinTheCall) {
    onRoute(3, {0xFF});
    setW(kEntityRethinkTimer, 5);
    setW(kEntityFacing, 2);
    setA(6, kEnemy);
    const vxtest::CallResult r = call(entry::kAnimatedWalkerBehaviour, 100'000);
    EXPECT_FALSE(r.budgetExceeded);
    expectAnimation(0x22);
    EXPECT_EQ(searches(), 2u);
}

// Direction 4 gives walking animation 12, and the remap in force during cease-fire turns it into
// 12 + 0x40.
TEST_F(AnimatedWalker, CeaseFireRemapsTheWalkingAnimation) {
    pokeWord(var(kCeaseFireTimer), 3);
    searchResults = {{4, 1}};
    act();
    expectAnimation(12 + 0x40);
}

TEST_F(AnimatedWalker, TheFurtherEntriesAreTheWalker) {
    for (uint32_t alias : entry::kAnimatedWalkerAliases) {
        setW(kEntityRethinkTimer, 0);
        setW(kEntityAnimIndex, 0);
        searchResults = {{8, 1}};
        act(alias);
        expectAnimation(16);
    }
    act(entry::kEmptyBehaviour);
}

// The reload period field serves as the countdown. At 1 the call starts animation 4 in place of
// the walker, so the rethink timer stays at 9; once the count is 0, calls pass straight on to the
// walker and animation 4 is not started again.
TEST_F(AnimatedWalker, TheTimedWalkerStartsAnimationFourOnceWhenItsCountEnds) {
    setW(kEntityReloadPeriod, 2);
    setW(kEntityRethinkTimer, 10);
    act(entry::kTimedWalkerBehaviour);
    EXPECT_EQ(w(kEntityReloadPeriod), 1);
    EXPECT_EQ(w(kEntityRethinkTimer), 9);
    act(entry::kTimedWalkerBehaviour);
    expectAnimation(4);
    EXPECT_EQ(w(kEntityRethinkTimer), 9);
    act(entry::kTimedWalkerBehaviour);
    EXPECT_EQ(w(kEntityReloadPeriod), 0);
    EXPECT_EQ(w(kEntityRethinkTimer), 8);
    EXPECT_EQ(w(kEntityAnimIndex), 4);
}

}  // namespace
}  // namespace game::behaviours::test
