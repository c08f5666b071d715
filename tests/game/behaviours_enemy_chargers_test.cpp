/*
 * Tests three enemy movements: chargers that cover ground in bursts of steps, the airborne step
 * that bends a hop into an arc, and a bouncer that flies until it meets a wall. The fixtures poke
 * the enemy's record, run one behaviour routine and read the record back. Chargers get path
 * search, target and fire results from fakes, so the cases differ in just those answers and the
 * record's fields. Many tests call the routine several times and build on the state the last call
 * left, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "tests/game/behaviours_enemy_fixture.h"

namespace game::behaviours::test {
namespace {

// A charger at (100, 100) on layer 1 with speed 3; the target and the straight direction come
// from fakes: the target is player 1, the direction the sign pattern of the difference.
class Charger : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        giveAnimations();
        setW(kEntityX, 100);
        setW(kEntityY, 100);
        setW(kEntityLayer, 1);
        setW(kEntitySpeed, 3);
        // -1 means that no burst is running, so the charger is free to decide.
        setW(kEntityStepBurst, 0xFFFF);
        // The level must match the first argument of setThinkDelay for its delay of 6 to apply.
        setW(kEntityAiLevel, 2);
        setThinkDelay(2, 6);
        target(140, 100, 1);
        fakeRoutine(entry::kChooseEnemyTarget, [] {
            Sim68k::A(4).value = static_cast<int32_t>(kPlayer1);
            Sim68k::A(3).value = static_cast<int32_t>(kPlayer1);
        });
        useSignDirections();
    }
    void target(uint16_t x, uint16_t y, uint16_t layer) {
        pokeWord(kPlayer1 + kEntityX, x);
        pokeWord(kPlayer1 + kEntityY, y);
        pokeWord(kPlayer1 + kEntityLayer, layer);
    }
    // One call of the behaviour, which is one frame of the enemy.
    void act(uint32_t address = entry::kSteppingChargerBehaviour) { run(address); }
    // Checks the script pointer as well as the index, since an animation is started by setting
    // both.
    void expectAnimation(uint16_t n) {
        EXPECT_EQ(w(kEntityAnimIndex), n);
        EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), scriptOf(n));
    }
};

TEST_F(Charger, ATargetOnAnotherLevelGetsAStraightHighBurstOverWholeCells) {
    target(140, 100, 2);
    act();
    EXPECT_EQ(searches(), 0u);
    EXPECT_EQ(b(kEntityBehaviourFlags) & 0x02, 0x02);
    EXPECT_EQ(w(kEntityFacing), 8);
    EXPECT_EQ(w(kEntityStepBurst), 10);  // 40 px: 2 cells, 32 px, at speed 3
    EXPECT_EQ(sw(kEntityStepX), 2);      // two thirds of 3
    EXPECT_EQ(sw(kEntityStepY), 0);
    expectAnimation(6);
    EXPECT_EQ(w(kEntityX), 100);  // the burst's script does the stepping
}

// A burst is its length in pixels over the speed, rounded down, with 16 pixels a cell. The length
// comes from the path's run when a path was found and otherwise from the distance, and is held
// between one and four cells in these cases: 4 * 16 / 4 = 16 steps.
TEST_F(Charger, BurstLengthsInCells) {
    struct Case {
        uint16_t targetX, speed;
        int16_t pathDir, pathRun;
        uint16_t burst;
    };
    const Case cases[] = {
        {110, 4, 0, 0, 4},    // closer than a cell still makes one cell
        {300, 4, 8, 7, 16},   // a path run of 7 cells is cut to 4
        {300, 4, 8, 0, 4},    // a run of 0 counts as one cell
        {300, 20, 8, 1, 0},   // a speed above the burst's pixels
        {100, 3, 0, 0, 5},    // the same cell
    };
    for (const Case& c : cases) {
        target(c.targetX, 100, 1);
        setW(kEntitySpeed, c.speed);
        // The last case left a burst running, which would keep the charger from deciding again.
        setW(kEntityStepBurst, 0xFFFF);
        searchResults = {{c.pathDir, c.pathRun}};
        act();
        EXPECT_EQ(w(kEntityStepBurst), c.burst) << c.targetX << " " << c.speed;
        // Bit 1 marks the high burst, used for the straight way; a found path goes without it.
        EXPECT_EQ(b(kEntityBehaviourFlags) & 0x02, c.pathDir > 0 ? 0 : 2);
    }
}

TEST_F(Charger, SpeedZeroStandsAndDecidesEveryCall) {
    setW(kEntitySpeed, 0);
    setW(kEntityFacing, 1);
    for (int i = 0; i < 3; ++i) {
        // Cleared so that the check proves the standing animation is started anew in each call.
        setL(kEntityScriptPtr, 0);
        act();
        expectAnimation(5);
    }
    EXPECT_EQ(w(kEntityFacing), 1);
    // No burst starts, so the next call decides again, which gives one search a call.
    EXPECT_EQ(sw(kEntityStepBurst), -1);
    EXPECT_EQ(searches(), 3u);
}

TEST_F(Charger, WhileABurstRunsOnlyTheTimersCount) {
    // 0 still counts as a running burst; none is marked by -1.
    setW(kEntityStepBurst, 0);
    setW(kEntityReloadTimer, 3);
    setW(kEntityRethinkTimer, 0);
    act();
    EXPECT_EQ(w(kEntityReloadTimer), 2);
    // A timer at 0 stays there and doesn't wrap to 0xFFFF.
    EXPECT_EQ(w(kEntityRethinkTimer), 0);
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 0u);
    EXPECT_EQ(w(kEntityAnimIndex), 0);
}

TEST_F(Charger, EngagedItFacesTheLineOfFireAndStands) {
    // Bit 0 is being engaged and bit 1 the high burst; standing to fire drops bit 1 and keeps bit
    // 0.
    setB(kEntityBehaviourFlags, 0x03);
    setW(kEntityFacing, 2);
    tryFireResult = 0;
    tryFireLine = 0x84;
    act();
    // The line of fire is taken over whole, bit 0x80 included, not cut to the four direction bits.
    EXPECT_EQ(w(kEntityFacing), 0x84);
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x01);
    expectAnimation(5);
    // After a shot the facing the fire decision set stays.
    tryFireResult = 1;
    tryFireLine = 0x3F;
    setW(kEntityFacing, 4);
    act();
    EXPECT_EQ(w(kEntityFacing), 4);
    // A fire check without a look leaves D2 as the facing it was given.
    tryFireResult = 0;
    tryFireLine = -1;
    act();
    EXPECT_EQ(w(kEntityFacing), 4);
}

TEST_F(Charger, ARefusedSearchStandsWithADecisionDueNextCall) {
    // A direction of -1 is a search that was refused, unlike 0, which means no path and leads to a
    // straight burst.
    searchResults = {{-1, -1}};
    act();
    expectAnimation(5);
    // The next call counts this 1 down to 0, and at 0 a decision is due.
    EXPECT_EQ(w(kEntityRethinkTimer), 1);
}

// Both timers count down before they are looked at: the rethink timer goes 3 to 2 and the wall
// delay 4 to 3, so the first call still waits.
TEST_F(Charger, AgainstAWallItWaitsUnlessItsRethinkTimerIsZero) {
    setB(kEntityWallProbeBits, 2);
    setB(kEntityThinkTimer, 4);
    setW(kEntityRethinkTimer, 3);
    act();  // rethinkTimer 2: wait
    EXPECT_EQ(w(kEntityAnimIndex), 0);
    EXPECT_EQ(b(kEntityThinkTimer), 3);
    setW(kEntityRethinkTimer, 1);
    act();  // rethinkTimer 0: decide, without reloading the wall delay
    expectAnimation(6);
    EXPECT_EQ(b(kEntityThinkTimer), 2);
    setW(kEntityStepBurst, 0xFFFF);
    setB(kEntityThinkTimer, 0);
    // Counts to 4, not 0, so the decision in this call can come from the spent wall delay alone.
    setW(kEntityRethinkTimer, 5);
    act();  // delay spent: reload it and decide
    EXPECT_EQ(b(kEntityThinkTimer), 4);
}

// Route bytes go into the facing as they are. 0xFE, next to the end marker 0xFF, and 0 are both
// ordinary steps, and the burst is 10 whatever the speed.
TEST_F(Charger, RouteBytesBecomeTenStepBurstsUnchanged) {
    for (uint8_t byte : std::initializer_list<uint8_t>{0xFE, 0}) {
        setRoute(1, {byte, 0xFF});
        setW(kEntityRouteNumber, 1);
        setL(kEntityRoutePtr, routeAddress(1));
        setW(kEntityRouteStep, 0);
        // Bit 4 says that the charger is following its route.
        setB(kEntityBehaviourFlags, 0x11);
        setW(kEntityStepBurst, 0xFFFF);
        // A value no burst would compute, to show that a route step leaves the step vector to
        // others.
        setW(kEntityStepX, 0x55);
        pokeWord(var(kCeaseFireTimer), 1);  // no replacement on the route
        act();
        EXPECT_EQ(w(kEntityFacing), byte);
        EXPECT_EQ(w(kEntityStepBurst), 10);
        EXPECT_EQ(w(kEntityStepX), 0x55);
        EXPECT_EQ(w(kEntityRouteStep), 1);
        // The delay set up for level 2.
        EXPECT_EQ(w(kEntityRethinkTimer), 6);
        expectAnimation(6);
    }
}

TEST_F(Charger, AFoundPathOnTheRouteLeavesItWithAPathBurst) {
    setRoute(2, {4, 0xFF});
    setW(kEntityRouteNumber, 2);
    setL(kEntityRoutePtr, routeAddress(2));
    setB(kEntityBehaviourFlags, 0x13);
    searchResults = {{2, 2}};
    act();
    EXPECT_EQ(w(kEntityAiLevel), 10);
    EXPECT_EQ(w(kEntityRouteNumber), 0);
    EXPECT_EQ(w(kEntityRethinkTimer), 0);
    // Leaving the route clears bits 1 and 4 of 0x13 and keeps bit 0.
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x01);
    EXPECT_EQ(w(kEntityFacing), 2);
    // Two cells of 16 pixels, 32 / 3 = 10.
    EXPECT_EQ(w(kEntityStepBurst), 10);  // 32 px at speed 3
}

TEST_F(Charger, ARouteOfOnlyItsEndIsLeftAndTheChargerDecidesAtOnce) {
    setRoute(3, {0xFF});
    setW(kEntityRouteNumber, 3);
    setL(kEntityRoutePtr, routeAddress(3));
    setB(kEntityBehaviourFlags, 0x11);
    act();
    // One search while still on the route and a second for the decision that follows its end in
    // the same call.
    EXPECT_EQ(searches(), 2u);
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x03);  // the straight burst of a charger without route
    EXPECT_EQ(w(kEntityRouteNumber), 3);
    expectAnimation(6);
}

TEST_F(Charger, CeaseFireReversesADecidedBurst) {
    // At 0 the cease-fire takes effect: the burst to the right, facing 8 and step 2, is turned to
    // facing 4 and step -2.
    pokeWord(var(kCeaseFireTimer), 0);
    target(140, 100, 2);
    act();
    EXPECT_EQ(w(kEntityFacing), 4);
    EXPECT_EQ(sw(kEntityStepX), -2);
}

TEST_F(Charger, StartChargerRouteStartsTheRouteOrStands) {
    act(entry::kStartChargerRoute);
    expectAnimation(5);
    setRoute(4, {9, 0xFF});
    setW(kEntityRouteNumber, 4);
    // A leftover step has to be dropped: the route starts at byte 0, and reading that byte leaves
    // the step at 1.
    setW(kEntityRouteStep, 7);
    act(entry::kStartChargerRoute);
    EXPECT_EQ(peekLong(kEnemy + kEntityRoutePtr), routeAddress(4));
    EXPECT_EQ(w(kEntityRouteStep), 1);
    EXPECT_EQ(w(kEntityFacing), 9);
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x10);
    expectAnimation(6);
}

// The hop step over a 20 x 20 map of floor cells at 0x40000; size class 1 is 16 x 16.
class HopStep : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        pokeLong(var(kTileMapPtr), kMap);
        pokeWord(var(kMapWidth), 20);
        pokeWord(var(kMapHeight), 20);
        pokeWord(var(kMapRowBytes), 40);
        // Four bytes a size class, width and height, so class 1 lies at offset 4.
        pokeWord(kSizeClassExtents + 4, 16);
        pokeWord(kSizeClassExtents + 6, 16);
        setW(kEntitySizeClass, 1);
        setW(kEntityX, 96);
        setW(kEntityY, 96);
        setW(kEntityLayer, 2);
        // The low word is the layer, 1; the high word is filled to show that it doesn't get into
        // the result.
        fakeRoutine(entry::kTileAttrAtHotspot, [] { Sim68k::D(0).value = 0x01230001; });
    }
    // arcSpeed is signed and positive on the way up; arcHeight tells how far the hop is above the
    // ground.
    void hop(int8_t arcSpeed, uint8_t arcHeight) {
        setB(kEntityArcSpeed, static_cast<uint8_t>(arcSpeed));
        setB(kEntityArcHeight, arcHeight);
        run(entry::kAirborneMotionBehaviour);
    }
    static constexpr uint32_t kMap = 0x40000;
};

// The shift grows in steps with the speed: 2 gives none, 3 and 5 one pixel, 6 and 127 two, up for
// a rising hop and down for a falling one. A high hop doubles it.
TEST_F(HopStep, TheArcOffsetsByVerticalSpeed) {
    struct Case {
        int8_t arcSpeed;
        int16_t dy, highDy;
    };
    const Case cases[] = {{-2, 0, 0},  {0, 0, 0},   {2, 0, 0},   {3, -1, -2},  {5, -1, -2},
                          {-3, 1, 2},  {-5, 1, 2},  {6, -2, -4}, {127, -2, -4}, {-6, 2, 4},
                          {-128, 2, 4}};
    for (const Case& c : cases) {
        for (bool high : {false, true}) {
            setB(kEntityBehaviourFlags, high ? 0x02 : 0x00);
            setW(kEntityY, 96);
            setW(kEntityStepX, 3);
            setW(kEntityStepY, 0xFFFF);
            setW(kEntityX, 96);
            hop(c.arcSpeed, 10);
            // The step of -1 takes 96 to 95 before the arc's shift is added.
            EXPECT_EQ(sw(kEntityY), 95 + (high ? c.highDy : c.dy)) << int(c.arcSpeed) << high;
            EXPECT_EQ(w(kEntityX), 99);
        }
    }
}

TEST_F(HopStep, AHopOfTenStepsEndsOnePixelHigher) {
    for (bool high : {false, true}) {
        setB(kEntityBehaviourFlags, high ? 0x02 : 0x00);
        setW(kEntityY, 96);
        // Speeds 5, 4, 3 rise a pixel each, 2 to -2 add nothing and -3, -4 fall one each: -3 + 2 =
        // -1, or -2 for a high hop.
        const int16_t expected[] = {-1, -1, -1, 0, 0, 0, 0, 0, 1, 1};
        for (int step = 0; step < 10; ++step) {
            const int16_t before = sw(kEntityY);
            hop(static_cast<int8_t>(5 - step), static_cast<uint8_t>(10 - step));
            EXPECT_EQ(sw(kEntityY) - before, expected[step] * (high ? 2 : 1)) << step;
        }
        EXPECT_EQ(sw(kEntityY), high ? 94 : 95);
    }
}

// At height 3 the layer is left alone and the tile isn't asked for; from height 2 down the enemy
// takes the layer of the tile below.
TEST_F(HopStep, NearTheGroundTheLayerFollowsTheTile) {
    hop(0, 3);
    EXPECT_EQ(w(kEntityLayer), 2);
    EXPECT_EQ(b(kEntityClass), 0x01);
    hop(0, 2);
    EXPECT_EQ(w(kEntityLayer), 1);
    EXPECT_EQ(callsOf(entry::kTileAttrAtHotspot).size(), 1u);
}

TEST_F(HopStep, AHighHopFliesAboveEveryLayerWithoutMapCollision) {
    setB(kEntityBehaviourFlags, 0x02);
    // Bit 0 of the class goes for a high hop and bit 1 stays. Near the ground the layer returns to
    // the tile's, but the class bit doesn't come back.
    setB(kEntityClass, 0x03);
    hop(0, 3);
    EXPECT_EQ(w(kEntityLayer), 4);
    EXPECT_EQ(b(kEntityClass), 0x02);
    hop(0, 1);
    EXPECT_EQ(w(kEntityLayer), 1);
    EXPECT_EQ(b(kEntityClass), 0x02);
}

TEST_F(HopStep, MovingDownAcrossAWallHoldsTheArc) {
    // The probe point of (96, 96) is (104, 100): cell (6, 6).
    const uint32_t cell = kMap + 6 * 40 + 6 * 2;
    struct Case {
        uint16_t cellWord, facing;
        bool lifted;
    };
    // A lift needs a facing with the down bit, 2 or 6, and a wall in the cell. 0x2800 contains
    // 0x0800 and still isn't one, so the bits above count too. The lift sets the speed from -1 to
    // 0 and the height from 2 to 3.
    const Case cases[] = {{0x0800, 2, true},  {0x0F00, 6, true},  {0x0800, 1, false},
                          {0x1000, 2, false}, {0x2800, 2, false}, {0x0000, 2, false}};
    for (const Case& c : cases) {
        pokeWord(cell, c.cellWord);
        setW(kEntityFacing, c.facing);
        setW(kEntityY, 96);
        hop(-1, 2);
        EXPECT_EQ(b(kEntityArcSpeed), c.lifted ? 0x00 : 0xFF) << c.cellWord << " " << c.facing;
        EXPECT_EQ(b(kEntityArcHeight), c.lifted ? 3 : 2);
    }
    hop(-1, 3);  // higher up nothing is lifted
    EXPECT_EQ(b(kEntityArcHeight), 3);
}

TEST_F(HopStep, AProbePointOffTheMapReadsAsWall) {
    setW(kEntityFacing, 2);
    // The probe adds (8, 4) to the position: 320 + 8 is column 20 and 320 + 4 row 20, both one
    // past the last, and 0xFFF0 is -16, which leaves x at -8.
    for (const auto& [x, y] : {std::pair<uint16_t, uint16_t>{320, 0}, {0, 320}, {0xFFF0, 16}}) {
        setW(kEntityX, x);
        setW(kEntityY, y);
        hop(-1, 1);
        EXPECT_EQ(b(kEntityArcHeight), 2) << x << "," << y;
    }
}

class Bouncer : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        giveAnimations();
        setW(kEntityX, 200);
        setW(kEntityY, 200);
        setW(kEntitySpeed, 4);
        setB(kEntityEnergy, 20);
        setW(kEntityWeaponPower, 0x0A0A);
        // Each entry holds its own index, so a test has to set just the one it bounces with.
        for (uint32_t i = 0; i < 16; ++i) pokeByte(kWallReflectionTable + i, static_cast<uint8_t>(i));
        fakeRoutine(entry::kRandomByte, [] { Sim68k::D(0).setWord(0x1B); });
    }
    void act() { run(entry::kBounceOffWallsBehaviour); }
};

TEST_F(Bouncer, FramesRunFromZeroToFourteen) {
    // Keeps the enemy moving, since a zero step would set it off in a random direction.
    setW(kEntityStepX, 1);
    for (const auto& [before, after] : {std::pair<uint16_t, uint16_t>{3, 4}, {13, 14}, {14, 0}}) {
        setW(kEntityFrame, before);
        act();
        EXPECT_EQ(w(kEntityFrame), after);
    }
}

TEST_F(Bouncer, WithoutContactItFliesOnOrSetsOffInARandomDirection) {
    setW(kEntityStepX, 2);
    setW(kEntityStepY, 0xFFFD);
    act();
    // The facing isn't taken from the step: 6 is down and left, while this step goes right and up.
    EXPECT_EQ(w(kEntityFacing), 6);
    EXPECT_EQ(w(kEntityX), 202);
    EXPECT_EQ(w(kEntityY), 197);
    // The long write clears StepX and the StepY word behind it, and an enemy at rest picks a new
    // direction.
    setL(kEntityStepX, 0);
    act();  // octant 0x1B & 7 = 3
    EXPECT_EQ(w(kEntityFacing), kOctantCodes[3]);
    EXPECT_EQ(w(kEntityRequestedDir), kOctantCodes[3]);
    // Octant 3 is up and left; speed 4 makes 3 pixels on each axis of a diagonal, from (202, 197)
    // to (199, 194).
    EXPECT_EQ(sw(kEntityStepX), -3);
    EXPECT_EQ(sw(kEntityStepY), -3);
    EXPECT_EQ(w(kEntityX), 199);
    EXPECT_EQ(w(kEntityY), 194);
}

TEST_F(Bouncer, AContactReflectsAndMovesInTheSameFrame) {
    // 0x0C covers both horizontal bits: down-right, 10, and down-left, 6, differ in just these.
    pokeByte(kWallReflectionTable + 8, 0x0C);
    setW(kEntityFacing, 10);
    setB(kEntityContactBits, 8);
    act();
    EXPECT_EQ(w(kEntityFacing), 6);
    EXPECT_EQ(w(kEntityRequestedDir), 6);
    EXPECT_EQ(w(kEntityX), 197);
    EXPECT_EQ(w(kEntityY), 203);
    // Loses 10, the low byte of the weapon power 0x0A0A.
    EXPECT_EQ(b(kEntityEnergy), 10);
}

// The energy is tested before the loss is taken: 10 falls to 0 without effect, and the next
// contact finds 0, starts animation 4 and skips the move.
TEST_F(Bouncer, TheEnergyRunsOutOnTheContactAfterTheOneThatLeavesZero) {
    setB(kEntityEnergy, 10);
    setW(kEntityFacing, 8);
    setB(kEntityContactBits, 8);
    act();
    EXPECT_EQ(b(kEntityEnergy), 0);
    EXPECT_EQ(w(kEntityAnimIndex), 0);
    const uint16_t x = w(kEntityX);
    act();
    EXPECT_EQ(b(kEntityEnergy), 0);
    EXPECT_EQ(w(kEntityAnimIndex), 4);
    EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), scriptOf(4));
    EXPECT_EQ(w(kEntityX), x);  // no move in that frame
}

TEST_F(Bouncer, TypeTwentyEightAndAZeroLossNeverWearOut) {
    setB(kEntityContactBits, 4);
    setW(kEntityFacing, 4);
    // One point would not survive a loss of 10, so it shows that type 0x28 is exempt.
    setB(kEntityEnergy, 1);
    setB(kEntityType, 0x28);
    act();
    EXPECT_EQ(b(kEntityEnergy), 1);
    setB(kEntityType, 3);
    // The low byte, the loss, is 0, while the high byte is not.
    setW(kEntityWeaponPower, 0x0100);
    act();
    EXPECT_EQ(b(kEntityEnergy), 1);
    EXPECT_EQ(w(kEntityAnimIndex), 0);
}

}  // namespace
}  // namespace game::behaviours::test
