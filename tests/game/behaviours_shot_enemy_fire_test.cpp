/*
 * Tests the decision an enemy makes each time it may fire: whether it can fire at all, whether it
 * sees a player, and whether its reload timer has run out. The routine answers in D0 with -1 for
 * no target or no permission, 0 for a target seen while still reloading, and 1 for a shot. Bit 3
 * of the behaviour flags carries the last sighting from call to call, so the tests seed it to
 * choose between a first sight and a player already in view.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/behaviours_shot_fixture.h"

namespace game::behaviours::shot_test {
namespace {

class EnemyFire : public ShotsAndBlocksTest {
protected:
    void SetUp() override {
        ShotsAndBlocksTest::SetUp();
        useRecord(5);
        setB(kEntityWeaponKind, 3);
        setW(kEntityReloadPeriod, 10);
        // 0xFFFF is the idle state of both timers. Zero would not do, because a cease-fire timer
        // of 0 still suppresses fire.
        pokeWord(var(kCeaseFireTimer), 0xFFFF);
        pokeWord(var(kTimedObjectTimer), 0xFFFF);
        fakeRoutine(entry::kFireWeapon);
        sees(0x8A);  // a player down-right, within range
    }
    // The low four bits of the answer are the direction, here 8 + 2 = 10, and an answer of 0 means
    // nobody was found.
    void sees(uint16_t answer) {
        fakeRoutine(entry::kChasePlayersDirection, [answer] { Sim68k::D(0).setWord(answer); });
    }
    int32_t tryFire() {
        run(entry::kEnemyTryFire);
        const auto r = static_cast<int32_t>(d(0));
        // The N and Z flags have to agree with D0 on return, so this is checked on every call made
        // through the helper.
        EXPECT_EQ(flagN(), r < 0);
        EXPECT_EQ(flagZ(), r == 0);
        return r;
    }
    size_t shots() { return callsOf(entry::kFireWeapon).size(); }
    size_t looks() { return callsOf(entry::kChasePlayersDirection).size(); }
};

TEST_F(EnemyFire, NoWeaponOrASuppressingSpecialReturnsMinusOneWithoutCounting) {
    struct Case {
        uint8_t weapon;
        uint16_t ceaseFire, timedObject;
    };
    // One reason to hold fire at a time: no weapon, then a cease-fire timer of 0, then a
    // timed-object timer of 7. The routine must leave before it looks for players or touches the
    // timer.
    for (const Case& c : {Case{0, 0xFFFF, 0xFFFF}, Case{3, 0, 0xFFFF}, Case{3, 0xFFFF, 7}}) {
        setB(kEntityWeaponKind, c.weapon);
        pokeWord(var(kCeaseFireTimer), c.ceaseFire);
        pokeWord(var(kTimedObjectTimer), c.timedObject);
        setW(kEntityReloadTimer, 4);
        setB(kEntityBehaviourFlags, 0x08);
        EXPECT_EQ(tryFire(), -1);
        EXPECT_EQ(w(kEntityReloadTimer), 4);
        EXPECT_EQ(b(kEntityBehaviourFlags), 0x08);
    }
    EXPECT_EQ(looks(), 0u);
}

TEST_F(EnemyFire, FirstSightCostsAQuarterOfTheReloadPeriod) {
    struct Case {
        uint16_t period;
        uint32_t animTable;
        int32_t result;
        uint16_t timer;
    };
    // A quarter is rounded down: 10 gives 2, while 3 and 1 give 0. With the special animation
    // table the shot comes at once, and the timer is loaded with the full period of 10.
    for (const Case& c : {Case{10, 0, 0, 2}, Case{3, 0, 0, 0}, Case{1, 0, 0, 0}, Case{10, kSpottingFreeAnimTable, 1, 10}}) {
        setW(kEntityReloadPeriod, c.period);
        setL(kEntityAnimTablePtr, c.animTable);
        setW(kEntityReloadTimer, 0);
        setB(kEntityBehaviourFlags, 0x80);
        setW(kEntityFacing, 1);
        // The low word starts at 0, so the 0x8A expected there below can only come from this
        // call's look.
        setD(2, 0x12340000);
        const size_t before = shots();
        EXPECT_EQ(tryFire(), c.result) << c.period;
        EXPECT_EQ(w(kEntityReloadTimer), c.timer);
        EXPECT_EQ(w(kEntityFacing), 10);  // turned toward the player even without a shot
        EXPECT_EQ(b(kEntityBehaviourFlags), 0x88);
        EXPECT_EQ(shots(), before + (c.result == 1 ? 1 : 0));
        if (c.result == 0) {
            EXPECT_EQ(d(2) & 0xFFFF, 0x8Au);
            // With a delay of 0 the next call fires.
            if (c.timer == 0) {
                EXPECT_EQ(tryFire(), 1);
            }
        }
    }
}

TEST_F(EnemyFire, APlayerKeptInLineIsShotEveryPeriod) {
    // A shot loads the timer with 4. The next three calls count it to 3, 2 and 1 and answer 0; the
    // fourth reaches 0 and fires again.
    setW(kEntityReloadPeriod, 4);
    setB(kEntityBehaviourFlags, 0x08);
    setW(kEntityRethinkTimer, 0);
    setW(kEntityReloadTimer, 0);
    std::vector<int32_t> results;
    for (int i = 0; i < 9; ++i) results.push_back(tryFire());
    EXPECT_EQ(results, (std::vector<int32_t>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(shots(), 3u);
}

TEST_F(EnemyFire, BetweenLooksTheLastLookDecides) {
    // While the rethink timer is still running no look is made, so bit 3 alone says whether a
    // player is in view, and the facing stays as it was.
    setW(kEntityRethinkTimer, 5);
    setW(kEntityReloadTimer, 1);
    setB(kEntityBehaviourFlags, 0x00);
    EXPECT_EQ(tryFire(), -1);
    EXPECT_EQ(w(kEntityReloadTimer), 0);  // counted down all the same
    setB(kEntityBehaviourFlags, 0x08);
    setW(kEntityFacing, 4);
    EXPECT_EQ(tryFire(), 1);
    EXPECT_EQ(w(kEntityFacing), 4);
    EXPECT_EQ(looks(), 0u);
    // A look that finds nobody clears bits 3 and 7.
    setW(kEntityRethinkTimer, 0);
    setB(kEntityBehaviourFlags, 0x8F);
    sees(0);
    EXPECT_EQ(tryFire(), -1);
    EXPECT_EQ(b(kEntityBehaviourFlags), 0x07);
    EXPECT_EQ(d(2) & 0xFFFF, 0u);
}

}  // namespace
}  // namespace game::behaviours::shot_test
