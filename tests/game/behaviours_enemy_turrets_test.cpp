/*
 * Drives the turret, proximity, pop-up and shot column behaviours on one enemy record, one call
 * standing for one frame. A test sets fields and places players, calls the behaviour, then reads
 * back facing, frame, timers and animation, while the fakes record shots, sounds and effects.
 * State carries over from call to call, so many tests clear the reload timer to let the next call
 * act at once. In the reloading behaviours a call that finds the timer at 0 acts and loads the
 * period P, which gives one action in P + 1 calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/game/behaviours_enemy_fixture.h"

namespace game::behaviours::test {
namespace {

// A turret at (200, 200) on layer 1 with animations, reach (2 + 1) x 16 = 48 pixels at aiLevel 4,
// and frames 0x50 + code (normal), 0x60 + code (rotating), 0x70 + code (down-facing).
class Turret : public EnemyTest {
protected:
    // The base set-up has to run first, since it prepares the machine that the later pokes and
    // fakes work on. No player is placed here, so a test that never calls player() runs without a
    // target.
    void SetUp() override {
        EnemyTest::SetUp();
        useSignDirections();
        giveAnimations();
        setW(kEntityX, 200);
        setW(kEntityY, 200);
        setW(kEntityLayer, 1);
        setW(kEntityAiLevel, 4);
        setB(kEntityWeaponKind, 1);
        pokeByte(var(kAiRangeTable) + 4, 2);
        // Each table has its own high digit, so a frame value shows which table was read as well
        // as the direction: 0x56 is the normal table at code 6.
        for (uint32_t c = 0; c < 16; ++c) {
            pokeByte(kTurretFrameTable + c, static_cast<uint8_t>(0x50 + c));
            pokeByte(kRotatingTurretFrameTable + c, static_cast<uint8_t>(0x60 + c));
            pokeByte(kDownTurretFrameTable + c, static_cast<uint8_t>(0x70 + c));
        }
        fakeRoutine(entry::kPlaySound);
    }
    size_t shots() { return callsOf(entry::kFireWeapon).size(); }
    void act(uint32_t address) { run(address); }
    // The index alone does not prove a start, so the script pointer is compared too; tests clear
    // that pointer to detect a restart of the same animation.
    void expectAnimation(uint16_t n) {
        EXPECT_EQ(w(kEntityAnimIndex), n);
        EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), scriptOf(n));
    }
};

TEST_F(Turret, TheAimingTurretTurnsOnCallsOneAndEveryPeriodPlusOne) {
    setW(kEntityReloadPeriod, 3);
    setW(kEntityRouteNumber, 2);  // octant 1
    std::vector<int> turns;
    for (int callNumber = 1; callNumber <= 9; ++callNumber) {
        // Clearing the pointer makes any non-zero value after the call the mark of a turn. With
        // period 3 the timer is loaded on call 1, counts down on calls 2 to 4, and call 5 turns
        // again.
        setL(kEntityScriptPtr, 0);
        act(entry::kAimingTurretBehaviour);
        if (peekLong(kEnemy + kEntityScriptPtr) != 0) turns.push_back(callNumber);
    }
    EXPECT_EQ(turns, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(w(kEntityFacing), kOctantCodes[1]);
    // The same direction restarts it, and leaves prevAnimIndex equal to animIndex.
    expectAnimation(kOctantCodes[1] + 8);
    EXPECT_EQ(w(kEntityPrevAnimIndex), kOctantCodes[1] + 8);
}

TEST_F(Turret, TheAimingTurretReachesExactlyRangePlusOneCells) {
    struct Case {
        uint16_t playerX;
        bool turns;
    };
    // Reach is 48 pixels and inclusive: 200 + 48 = 248 and 200 - 48 = 152 are reached, one pixel
    // further is not.
    for (const Case c : {Case{248, true}, Case{249, false}, Case{152, true}, Case{151, false}}) {
        player(kPlayer1, c.playerX, 200);
        setW(kEntityReloadTimer, 0);
        setW(kEntityReloadPeriod, 7);
        // 0x0F is a value the sign directions cannot give, so finding it afterwards proves the
        // facing was not written. The timer is reloaded in both cases.
        setW(kEntityFacing, 0x0F);
        setW(kEntityAnimIndex, 0);
        act(entry::kAimingTurretBehaviour);
        EXPECT_EQ(w(kEntityFacing), c.turns ? (c.playerX > 200 ? 8 : 4) : 0x0F) << c.playerX;
        EXPECT_EQ(w(kEntityReloadTimer), 7);
    }
}

TEST_F(Turret, TheAimingTurretPrefersPlayerOneAndSkipsWhatIsNotThere) {
    act(entry::kAimingTurretBehaviour);  // nobody active
    EXPECT_EQ(w(kEntityFacing), 0);
    EXPECT_EQ(w(kEntityAnimIndex), 0);
    // Both players are 30 pixels away, one below and one above, so facing 2 means player 1 won the
    // tie. Animation 10 is code 2 + 8, from the fixture's animation table.
    player(kPlayer1, 200, 230);
    player(kPlayer2, 200, 170);
    setW(kEntityReloadTimer, 0);
    act(entry::kAimingTurretBehaviour);
    EXPECT_EQ(w(kEntityFacing), 2);
    expectAnimation(10);
    EXPECT_EQ(w(kEntityPrevAnimIndex), 10);
    // The same place: direction 0, no animation.
    player(kPlayer1, 200, 200);
    setW(kEntityReloadTimer, 0);
    setL(kEntityScriptPtr, 0);
    act(entry::kAimingTurretBehaviour);
    EXPECT_EQ(w(kEntityFacing), 0);
    EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), 0u);
    // Without an animation table only the facing changes.
    setL(kEntityAnimTablePtr, 0);
    setW(kEntityReloadTimer, 0);
    setW(kEntityRouteNumber, 9);  // as 1: octant 0
    act(entry::kAimingTurretBehaviour);
    EXPECT_EQ(w(kEntityFacing), kOctantCodes[0]);
    // The index still holds 10 from the earlier turn, as no animation could be started.
    EXPECT_EQ(w(kEntityAnimIndex), 10);
}

TEST_F(Turret, TheAimingTurretIgnoresCeaseFireAndTheTimedObject) {
    // A timer of 0 or more is active for the fixture's fakes, which would then turn direction 1
    // into 2 and add 0x40 to the animation. Facing 1 and animation 9 show that neither was
    // applied, and that the timed object, only 10 pixels to the right, was not chosen over the
    // player 40 pixels above.
    pokeWord(var(kCeaseFireTimer), 30);
    pokeWord(var(kTimedObjectTimer), 30);
    pokeLong(var(kTimedObjectPtr), record(30));
    pokeWord(record(30) + kEntityX, 210);
    pokeWord(record(30) + kEntityY, 200);
    player(kPlayer1, 200, 160, 0x80);
    pokeByte(kPlayer1 + kEntityBehaviourFlags, 0x20);  // the partner is within its reach too
    act(entry::kAimingTurretBehaviour);
    EXPECT_EQ(w(kEntityFacing), 1);
    expectAnimation(9);
}

TEST_F(Turret, TheTurretFiresAlongItsFixedDirectionEveryPeriodPlusOneFrames) {
    setW(kEntityRouteNumber, 3);
    setW(kEntityReloadPeriod, 2);
    // With period 2 the shots fall on calls 1, 4 and 7. A route number of 3 fixes octant 2, so no
    // look through the fire decision is made.
    for (int i = 0; i < 7; ++i) act(entry::kTurretBehaviour);
    EXPECT_EQ(shots(), 3u);
    EXPECT_EQ(w(kEntityFacing), kOctantCodes[2]);
    EXPECT_EQ(w(kEntityFrame), 0x50 + kOctantCodes[2]);
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 0u);
}

TEST_F(Turret, TheAimingTurretBehaviourLooksThenTakesTheEnemyTarget) {
    setW(kEntityReloadPeriod, 4);
    setW(kEntityFacing, 1);
    setW(kEntityFrame, 0x99);
    act(entry::kTurretBehaviour);  // no target: only the reload restarts
    EXPECT_EQ(callsOf(entry::kEnemyTryFire).size(), 1u);
    EXPECT_EQ(shots(), 0u);
    EXPECT_EQ(w(kEntityFacing), 1);
    EXPECT_EQ(w(kEntityFrame), 0x99);
    EXPECT_EQ(w(kEntityReloadTimer), 4);
    // The target is 100 pixels off, beyond the 48 pixel reach, and is still shot at: this
    // behaviour does not apply the reach. Left and below give 4 + 2 = 6.
    player(kPlayer2, 100, 300);
    setW(kEntityReloadTimer, 0);
    act(entry::kTurretBehaviour);
    EXPECT_EQ(shots(), 1u);
    EXPECT_EQ(w(kEntityFacing), 6);
    EXPECT_EQ(w(kEntityFrame), 0x56);
}

TEST_F(Turret, FireAtTargetFiresInEveryFrameWithATarget) {
    act(entry::kFireAtTargetBehaviour);
    EXPECT_EQ(shots(), 0u);
    // At 700 pixels on each axis the target is far out of reach, yet each call fires and the
    // reload timer stays 0.
    player(kPlayer1, 900, 900);
    act(entry::kFireAtTargetBehaviour);
    act(entry::kFireAtTargetBehaviour);
    EXPECT_EQ(shots(), 2u);
    EXPECT_EQ(w(kEntityReloadTimer), 0);
    // A computer partner is no enemy target.
    pokeByte(kPlayer1 + kEntityBehaviourFlags, 0x20);
    act(entry::kFireAtTargetBehaviour);
    EXPECT_EQ(shots(), 2u);
}

TEST_F(Turret, TheFixedTurretFiresOnlyWhileAnimationTwoRuns) {
    setW(kEntityRouteNumber, 5);
    // Animation 0 is current here, so the call neither fires nor touches the timer.
    act(entry::kFixedTurretBehaviour);
    EXPECT_EQ(shots(), 0u);
    EXPECT_EQ(w(kEntityReloadTimer), 0);
    setW(kEntityAnimIndex, 2);
    act(entry::kFixedTurretBehaviour);
    EXPECT_EQ(shots(), 1u);
    EXPECT_EQ(w(kEntityFacing), kOctantCodes[4]);
    // Route number 0 gives no fixed direction; the turret then keeps the facing it has and still
    // fires.
    setW(kEntityRouteNumber, 0);
    setW(kEntityFacing, 9);
    setW(kEntityReloadTimer, 0);
    act(entry::kFixedTurretBehaviour);
    EXPECT_EQ(shots(), 2u);
    EXPECT_EQ(w(kEntityFacing), 9);
}

// Period 1 makes calls 1 and 3 fire. The sound belongs to the change of facing, from 0 to 8 on
// call 1, and not to the shot, so call 2 adds none.
TEST_F(Turret, TheRotatingTurretSoundsOnEachChangeAndFiresOnlyAtItsOwnLayer) {
    setW(kEntityReloadPeriod, 1);
    player(kPlayer1, 300, 200, 0x80, 1);
    act(entry::kRotatingTurretBehaviour);
    act(entry::kRotatingTurretBehaviour);
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 0x6Bu);
    EXPECT_EQ(w(kEntityFacing), 8);
    EXPECT_EQ(shots(), 1u);  // fired on the first call, reloading on the second
    EXPECT_EQ(w(kEntityFrame), 0x68);
    act(entry::kRotatingTurretBehaviour);
    EXPECT_EQ(shots(), 2u);
    // A firing call shows the frame 8 above the direction's own: 0x70 here against 0x68 on the
    // reloading call before it.
    EXPECT_EQ(w(kEntityFrame), 0x68 + 8);
    // Another layer: it turns and shows its frame, but neither counts nor fires.
    player(kPlayer1, 100, 200, 0x80, 2);
    act(entry::kRotatingTurretBehaviour);
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 2u);
    EXPECT_EQ(w(kEntityFrame), 0x64);
    // Call 3 loaded the timer with 1, and it is still 1 because the layers differ (1 against 2).
    EXPECT_EQ(w(kEntityReloadTimer), 1);
    EXPECT_EQ(shots(), 2u);
    // A fixed direction compares no layer; without a weapon nothing fires.
    setW(kEntityRouteNumber, 1);
    setW(kEntityReloadTimer, 0);
    act(entry::kRotatingTurretBehaviour);
    EXPECT_EQ(shots(), 3u);
    setB(kEntityWeaponKind, 0);
    setW(kEntityReloadTimer, 0);
    act(entry::kRotatingTurretBehaviour);
    EXPECT_EQ(shots(), 3u);
    EXPECT_EQ(w(kEntityReloadTimer), 0);
}

TEST_F(Turret, TheRotatingTurretWithoutTargetChangesNothing) {
    setW(kEntityFacing, 2);
    setW(kEntityFrame, 7);
    act(entry::kRotatingTurretBehaviour);
    EXPECT_EQ(w(kEntityFacing), 2);
    EXPECT_EQ(w(kEntityFrame), 7);
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 0u);
}

TEST_F(Turret, TheProximityAttackerRestartsAnimationSixWithinReach) {
    setW(kEntityReloadPeriod, 0);
    // At 249 the player is 49 pixels away, one more than the reach.
    player(kPlayer2, 200, 249, 0x80);
    act(entry::kProximityAttackBehaviour);
    EXPECT_EQ(w(kEntityAnimIndex), 0);
    player(kPlayer2, 200, 248, 0x80);
    pokeByte(kPlayer2 + kEntityBehaviourFlags, 0x20);  // the partner counts here
    act(entry::kProximityAttackBehaviour);
    expectAnimation(6);
    EXPECT_EQ(w(kEntityFacing), 2);
    // The index is already 6, so only the refilled pointer can show that the second call started
    // the animation again.
    setL(kEntityScriptPtr, 0);
    act(entry::kProximityAttackBehaviour);
    expectAnimation(6);
    EXPECT_EQ(shots(), 0u);
}

class DownTurret : public Turret {
protected:
    void SetUp() override {
        Turret::SetUp();
        setW(kEntityReloadPeriod, 5);
        // This replaces the plain fake from the base set-up, so it must be installed after it. It
        // returns a shot in A4, at the turret's position with step (5, -3), for the behaviour to
        // move on.
        fakeRoutine(entry::kFireWeapon, [this] {
            const uint32_t shot = record(60);
            pokeWord(shot + kEntityX, w(kEntityX));
            pokeWord(shot + kEntityY, w(kEntityY));
            pokeWord(shot + kEntityStepX, 5);
            pokeWord(shot + kEntityStepY, 0xFFFD);
            Sim68k::A(4).value = static_cast<int32_t>(shot);
        });
    }
    // Hides the inherited act(address), so the tests of this class always run the down-facing
    // behaviour.
    void act() { run(entry::kDownFacingTurretBehaviour); }
};

// Three cases count as idle: a player above, only the partner below, and AI level 0. Frame 3 is
// shown in each, and the first case also checks that the facing and the running timer are kept.
TEST_F(DownTurret, IdleItShowsFrameThreeAndKeepsItsState) {
    setW(kEntityFacing, 2);
    setW(kEntityReloadTimer, 3);
    player(kPlayer1, 300, 100);  // above
    act();
    EXPECT_EQ(w(kEntityFrame), 3);
    EXPECT_EQ(w(kEntityFacing), 2);
    EXPECT_EQ(w(kEntityReloadTimer), 3);
    player(kPlayer1, 300, 300, 0x80);
    pokeByte(kPlayer1 + kEntityBehaviourFlags, 0x20);  // below, but the partner
    act();
    EXPECT_EQ(w(kEntityFrame), 3);
    pokeByte(kPlayer1 + kEntityBehaviourFlags, 0);
    setW(kEntityAiLevel, 0);
    act();
    EXPECT_EQ(w(kEntityFrame), 3);
    EXPECT_EQ(shots(), 0u);
}

TEST_F(DownTurret, ItWarnsForFourFramesAndShootsHalfAStepAhead) {
    player(kPlayer1, 100, 300);
    std::vector<uint16_t> frames;
    for (int i = 0; i < 7; ++i) {
        // Call 1 fires and loads 5. Call 2 starts at 5 and shows the plain 0x76, calls 3 to 6
        // start at 4 down to 1 and show 0x77, and call 7 starts at 0 and fires with 0x78.
        act();
        frames.push_back(w(kEntityFrame));
    }
    // Fires in frames 1 and 7 (every P + 1); the four frames before the second shot warn.
    EXPECT_EQ(frames, (std::vector<uint16_t>{0x78, 0x76, 0x77, 0x77, 0x77, 0x77, 0x78}));
    EXPECT_EQ(shots(), 2u);
    EXPECT_EQ(w(kEntityFacing), 6);
    // Half of the step (5, -3) is (2, -2), as halving rounds down, so the shot moves from (200,
    // 200) to (202, 198).
    EXPECT_EQ(peekWord(record(60) + kEntityX), 202);
    EXPECT_EQ(peekWord(record(60) + kEntityY), 198);
}

TEST_F(DownTurret, OfTwoPlayersBelowTheNearerIsTaken) {
    player(kPlayer1, 300, 400);
    // Player 2 is nearer on both axes, 50 and 30 pixels against 100 and 200, and lies to the left
    // and below: 4 + 2 = 6.
    player(kPlayer2, 150, 230);
    act();
    EXPECT_EQ(w(kEntityFacing), 6);
    player(kPlayer2, 150, 400);  // equal distance: player 1
    player(kPlayer1, 300, 300);
    setW(kEntityReloadTimer, 0);
    act();
    EXPECT_EQ(w(kEntityFacing), 10);
}

TEST_F(DownTurret, WithoutAWeaponItTurnsButNeitherCountsNorFires) {
    setB(kEntityWeaponKind, 0);
    // A timer of 2 would show the warning frame 0x73 on an armed turret; without a weapon the
    // plain 0x72 is shown.
    setW(kEntityReloadTimer, 2);
    player(kPlayer2, 200, 260);
    act();
    EXPECT_EQ(w(kEntityFrame), 0x72);
    EXPECT_EQ(w(kEntityReloadTimer), 2);
    EXPECT_EQ(shots(), 0u);
}

TEST_F(Turret, TheReloadCountdownWrapsAroundSixteenBits) {
    setW(kEntityReloadTimer, 1);
    // Three calls take the timer from 1 through 0 and 0xFFFF to 0xFFFE; it does not stop at 0.
    for (int i = 0; i < 3; ++i) act(entry::kReloadCountdownBehaviour);
    EXPECT_EQ(w(kEntityReloadTimer), 0xFFFE);
    setW(kEntityReloadTimer, 0x8000);
    act(entry::kReloadCountdownBehaviour);
    EXPECT_EQ(w(kEntityReloadTimer), 0x7FFF);
}

TEST_F(Turret, ThePopUpShooterWarnsFourFramesAheadAndFiresFromALayerHigher) {
    // The fake destroys A6, and run() expects it back, so the behaviour has to keep the record's
    // address across the spawn.
    fakeRoutine(entry::kSpawnEffectAAtHotspot, [] { Sim68k::A(6).value = 0; });
    std::vector<uint16_t> firingLayers;
    // The layer is noted at the moment of the shot, because the behaviour raises it from 1 to 2
    // just for firing and puts it back before it returns.
    fakeRoutine(entry::kFireWeapon, [this, &firingLayers] { firingLayers.push_back(w(kEntityLayer)); });
    setW(kEntityReloadPeriod, 6);
    player(kPlayer1, 240, 160);
    for (int i = 0; i < 8; ++i) act(entry::kPopUpShooterBehaviour);
    // Fires in frames 1 and 8; reloadTimer is 4 when frame 4 starts.
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtHotspot).size(), 1u);
    EXPECT_EQ(firingLayers, (std::vector<uint16_t>{2, 2}));
    EXPECT_EQ(w(kEntityLayer), 1);
    EXPECT_EQ(w(kEntityFacing), 9);
    // Out of reach: the effect still shows, nothing fires.
    player(kPlayer1, 400, 160);
    for (int i = 0; i < 7; ++i) act(entry::kPopUpShooterBehaviour);
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtHotspot).size(), 2u);
    EXPECT_EQ(firingLayers.size(), 2u);
    // A period below 4 never shows it.
    setW(kEntityReloadPeriod, 3);
    setW(kEntityReloadTimer, 0);
    for (int i = 0; i < 8; ++i) act(entry::kPopUpShooterBehaviour);
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtHotspot).size(), 2u);
}

// Phase p's list: frame 0x40 + p; phase 5 places three shots, the others none.
class ShotColumn : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The table begins with 16 word offsets, 32 bytes, counted from its own start, and the
        // lists follow. A list is a frame word, its shots and 0xFFFF, so phase 5 starts at 32 + 5
        // x 4 = 52 and phase 6, after three shots, at 62.
        uint32_t at = kShotColumnTable + 32;
        for (uint16_t p = 0; p < 16; ++p) {
            pokeWord(kShotColumnTable + 2u * p, static_cast<uint16_t>(at - kShotColumnTable));
            pokeWord(at, static_cast<uint16_t>(0x40 + p));
            at += 2;
            if (p == 5) {
                for (uint16_t shot : std::initializer_list<uint16_t>{0x11, 0x12, 0x13}) {
                    pokeWord(at, shot);
                    at += 2;
                }
            }
            pokeWord(at, 0xFFFF);
            at += 2;
        }
        setW(kEntityX, 64);
        setW(kEntityY, 32);
        fakeRoutine(entry::kPlaceStaticShotAtOwner, [this] {
            // The entity's Y is read during the call, as the behaviour moves the entity itself to
            // place each shot.
            placed.push_back({static_cast<uint16_t>(Sim68k::D(4).getWord()), w(kEntityY)});
        });
    }
    // Turns each shown frame back into its phase number, which works because phase p's list
    // carries frame 0x40 + p.
    std::vector<uint16_t> lists(int frames) {
        std::vector<uint16_t> shown;
        for (int i = 0; i < frames; ++i) {
            run(entry::kShotColumnBehaviour);
            shown.push_back(static_cast<uint16_t>(w(kEntityFrame) - 0x40));
        }
        return shown;
    }
    std::vector<std::pair<uint16_t, uint16_t>> placed;
};

TEST_F(ShotColumn, APermanentColumnHoldsPhasesEightToEleven) {
    setW(kEntityRouteNumber, 1);
    setW(kEntityReloadTimer, 0);
    EXPECT_EQ(lists(18), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 8, 9, 10, 11, 8, 9}));
    EXPECT_EQ(w(kEntityReloadTimer), 0);
    EXPECT_EQ(w(kEntityColumnHoldTimer), 0);
}

TEST_F(ShotColumn, ATimedColumnRestsLeadsInHoldsAndLeadsOut) {
    setB(kEntityShotRange, 5);
    setW(kEntityReloadPeriod, 6);
    setW(kEntityReloadTimer, 6);
    setW(kEntityColumnPhase, 12);
    setW(kEntityColumnHoldTimer, 9);  // as the end of a hold leaves it
    const std::vector<uint16_t> cycle{12, 13, 14, 15, 0, 1, 2, 3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
    // The cycle is four lead-out phases, seven resting calls (period 6 + 1) that loop over 0 to 3,
    // four lead-in phases and a hold of three calls. The rest ends by its timer, so it goes from
    // phase 2 straight to 4. The second run matches only if the first leaves the state it began
    // with.
    EXPECT_EQ(lists(18), cycle);
    EXPECT_EQ(lists(18), cycle);
}

TEST_F(ShotColumn, EdgesOfTheTimedCycle) {
    setW(kEntityColumnPhase, 4);
    setW(kEntityColumnHoldTimer, 0);
    // With the hold timer at 0 the column skips the rest of the lead-in and the hold, and goes
    // from phase 4 to the lead-out at 12.
    EXPECT_EQ(lists(5), (std::vector<uint16_t>{4, 12, 13, 14, 15}));
    setW(kEntityReloadPeriod, 0);
    setW(kEntityReloadTimer, 0);
    // A period of 0 still gives one resting call, phase 0, before the lead-in starts at 4.
    EXPECT_EQ(lists(2), (std::vector<uint16_t>{0, 4}));
}

TEST_F(ShotColumn, AListPlacesItsShotsSixteenPixelsApartBelowTheEntity) {
    setW(kEntityColumnPhase, 5);
    setW(kEntityColumnHoldTimer, 3);
    lists(1);
    EXPECT_EQ(w(kEntityFrame), 0x45);
    // The first shot is already one step down, 32 + 16 = 48, and the entity's Y must be 32 again
    // afterwards.
    EXPECT_EQ(placed, (std::vector<std::pair<uint16_t, uint16_t>>{{0x11, 48}, {0x12, 64}, {0x13, 80}}));
    EXPECT_EQ(w(kEntityY), 32);
}

TEST_F(ShotColumn, AListWithoutItsEndStopsAtTheTableSize) {
    pokeWord(kShotColumnTable, 0x200);
    for (uint32_t i = 0; i < 80; ++i) pokeWord(kShotColumnTable + 0x200 + 2 * i, 0x21);
    setA(6, kEnemy);
    // Calls directly instead of through run(), which drops the result: the budget turns an endless
    // walk through the list into a failed check, and A6 must then be set by hand.
    const vxtest::CallResult r = call(entry::kShotColumnBehaviour, 100'000);
    EXPECT_FALSE(r.budgetExceeded);
    EXPECT_EQ(placed.size(), kShotColumnListWords);
    EXPECT_EQ(w(kEntityY), 32);
}

}  // namespace
}  // namespace game::behaviours::test
