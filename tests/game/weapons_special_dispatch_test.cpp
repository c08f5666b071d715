/*
 * Runs the routine that uses a player's selected special power, together with the throws, blasts
 * and volleys it can lead to. SetUp fills the sound and handler tables in emulated memory; a test
 * then selects a special in a profile, puts the user in A6 and calls an entry point. The
 * neighbours are fakes, so the checks read the registers recorded at their calls, the shot records
 * handed out and the stack pointer. The shot pool is shared state: fakeShotPool empties the shot
 * list and sets how many records are free, so loops that count shots from zero refill it first.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/weapons_special_fixture.h"

namespace game::weapons::test {
namespace {

class SpecialDispatch : public SpecialsTest {
protected:
    void SetUp() override {
        SpecialsTest::SetUp();
        fakeNeighbours();
        for (uint32_t k = 0; k < 16; ++k) {
            // Kind k gets sound 30 + k, so the sound number seen by a fake tells which kind was
            // looked up: 33 means kind 3.
            pokeWord(kSpecialSoundTable + 2 * k, static_cast<uint16_t>(30 + k));
            // The 16 entries start on a target that does nothing, so a test overrides just the
            // kinds it needs.
            handler(k, entry::kSpecialDoesNothing);
        }
        pokeByte(field(kPlayer1, kEntitySide), 0x80);
        pokeByte(field(kPlayer2, kEntitySide), 0x81);
    }
    // The table holds 16-bit offsets from its own start, not addresses. The cast drops the higher
    // bits, so a target has to lie within 64 KB after the table.
    void handler(uint32_t kind, uint32_t target) {
        pokeWord(kSpecialHandlerTable + 2 * kind, static_cast<uint16_t>(target - kSpecialHandlerTable));
    }
    void select(int32_t profile, uint16_t special) { pokeWord(var(profile + kProfileSelectedSpecial), special); }
};

// The handler is faked so that its recorded call shows the registers the dispatcher jumps with:
// the profile in A4, the sound table in A0, the sound in D1 and the offset in D0.
TEST_F(SpecialDispatch, TheKindComesFromTheUsersProfileLowFourBits) {
    fakeRoutine(entry::kStartPlayersBoost);
    handler(3, entry::kStartPlayersBoost);
    struct Case {
        uint32_t user;
        int32_t profile, other;
    };
    for (const Case& c : {Case{kPlayer1, kPlayer1Profile, kPlayer2Profile}, Case{kPlayer2, kPlayer2Profile, kPlayer1Profile}}) {
        // 0x13 AND 15 is 3, so the faked handler runs with sound 33. The other profile selects 5,
        // which would give sound 35 and the do-nothing handler, so reading the wrong profile makes
        // the test fail.
        select(c.profile, 0x13);
        select(c.other, 0x05);
        const size_t before = callsOf(entry::kStartPlayersBoost).size();
        setA(6, c.user);
        // D2 belongs to the caller and has to reach the handler unchanged; the bomb routines can
        // take arguments there, as kSpawnBurstBomb does.
        setD(2, 0xCAFE0000);
        call(entry::kUseSpecialPower);
        ASSERT_EQ(callsOf(entry::kStartPlayersBoost).size(), before + 1);
        const vxtest::RecordedCall& h = callsOf(entry::kStartPlayersBoost).back();
        EXPECT_EQ(h.address, entry::kStartPlayersBoost);
        EXPECT_EQ(h.a[4], var(c.profile));
        EXPECT_EQ(h.a[0], kSpecialSoundTable);
        EXPECT_EQ(h.d[1] & 0xFFFF, 33u);
        EXPECT_EQ(h.d[0] & 0xFFFF, entry::kStartPlayersBoost - kSpecialHandlerTable);
        EXPECT_EQ(h.d[2], 0xCAFE0000u);
        ASSERT_FALSE(callsOf(entry::kPlaySound).empty());
        EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1] & 0xFFFF, 33u);
    }
}

// A handler inside the dispatcher is reached by the jump too.
TEST_F(SpecialDispatch, TheTableLeadsToTheThrowsInsideTheDispatcher) {
    handler(4, entry::kThrowSmartBomb);
    handler(9, entry::kThrowBlastBomb);
    // The pool is not refilled between the two kinds, so the list grows to 1 and then 2, and
    // back() is the shot just thrown.
    size_t thrown = 0;
    for (uint16_t kind : {uint16_t{4}, uint16_t{9}}) {
        select(kPlayer1Profile, kind);
        setA(6, kPlayer1);
        call(entry::kUseSpecialPower);
        ASSERT_EQ(shots().size(), ++thrown) << kind;
        EXPECT_EQ(peekLong(field(shots().back(), kEntityBehaviourPtr)),
                  kind == 4 ? entry::kSmartBombBehaviour : entry::kBlastSpecialBehaviour);
    }
    EXPECT_EQ(shots().size(), 2u);
    EXPECT_EQ(sp(), vxtest::kTestStackTop);
}

// The bare return, an entry into the table's own bytes and an odd entry all end the special after
// its sound, with nothing else run; the stack is left as it was.
TEST_F(SpecialDispatch, TargetsThatRunNothingStillPlayTheSound) {
    // The 16 entries of 2 bytes end at 0x20, so that offset is the first one past the table.
    // 0x0004 points at entry 2 of the table itself, and 0x0023 and 0xFFFF are odd.
    for (uint16_t offset : {uint16_t{0x20}, uint16_t{0x0004}, uint16_t{0x0023}, uint16_t{0xFFFF}}) {
        pokeWord(kSpecialHandlerTable + 2 * 6, offset);
        select(kPlayer1Profile, 6);
        const size_t sounds = callsOf(entry::kPlaySound).size();
        setA(6, kPlayer1);
        call(entry::kUseSpecialPower);
        EXPECT_EQ(callsOf(entry::kPlaySound).size(), sounds + 1) << offset;
        EXPECT_TRUE(shots().empty()) << offset;
        EXPECT_EQ(sp(), vxtest::kTestStackTop) << offset;
    }
}

// The arc follows from the range: the height is the range plus 1 and the speed is half the range.
// Range 12 gives 13 and 6, range 8 gives 9 and 4, range 16 gives 17 and 8.
TEST_F(SpecialDispatch, ThrownObjectsFlyAnArcFromTheirRange) {
    struct Case {
        uint32_t entry;
        uint16_t speed;
        uint8_t energy;
        uint32_t d2;  // range in the low word, the division's remainder above
        uint8_t arcHeight, arcSpeed, flags;
        uint32_t behaviour;
        uint8_t classAfter;
        uint16_t frame;
        size_t hotspotCalls;
    };
    // The fake spawnShot hands over class 0x09 and frame 3. Class 0x08 for the smart bomb
    // therefore means that bit 0 was cleared after the spawn, while the other two keep their
    // class; the frames 80, 44 and 10 are written by the throws.
    const Case cases[] = {
        {entry::kThrowSmartBomb, 4, 120, 12, 13, 6, 1, entry::kSmartBombBehaviour, 0x08, 80, 1},
        {entry::kThrowBlastBomb, 6, 10, 8, 9, 4, 0x41, entry::kBlastSpecialBehaviour, 0x09, 44, 0},
        {entry::kThrowEightWayBomb, 4, 10, 16, 17, 8, 0x41, entry::kEightWayBombBehaviour, 0x09, 10, 0},
    };
    // The fake copies the owner's layer 2 to the shot, so the 4 expected below shows that the
    // throw moves its object up by two.
    pokeWord(field(kPlayer1, kEntityLayer), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Refilling also empties the shot list, which is what makes front() the object of this
        // case.
        fakeShotPool(45);
        const size_t hotspots = callsOf(entry::kPlaceAtHotspot).size();
        setA(6, kPlayer1);
        call(c.entry);
        ASSERT_EQ(shots().size(), 1u);
        const uint32_t s = shots().front();
        ASSERT_FALSE(callsOf(entry::kSpawnShot).empty());
        const vxtest::RecordedCall& spawn = callsOf(entry::kSpawnShot).back();
        EXPECT_EQ(spawn.d[0] & 0xFFFF, c.speed);
        EXPECT_EQ(spawn.d[1] & 0xFF, c.energy);
        EXPECT_EQ(spawn.d[2], c.d2);
        EXPECT_EQ(spawn.d[3], 0u);
        EXPECT_EQ(spawn.d[4], 0u);
        EXPECT_EQ(spawn.a[1], var(kSpriteSlot1));
        EXPECT_EQ(spawn.a[2], 0u);
        EXPECT_EQ(callsOf(entry::kPlaceAtHotspot).size(), hotspots + c.hotspotCalls);
        EXPECT_EQ(a(4), s);
        EXPECT_EQ(peekByte(field(s, kEntityArcHeight)), c.arcHeight);
        EXPECT_EQ(peekByte(field(s, kEntityArcSpeed)), c.arcSpeed);
        EXPECT_EQ(peekByte(field(s, kEntityBehaviourFlags)), c.flags);
        EXPECT_EQ(peekLong(field(s, kEntityBehaviourPtr)), c.behaviour);
        EXPECT_EQ(peekByte(field(s, kEntityClass)), c.classAfter);
        EXPECT_EQ(peekWord(field(s, kEntityFrame)), c.frame);
        EXPECT_EQ(peekWord(field(s, kEntityLayer)), 4);
        // N clear tells the caller that an object was made; a full pool returns with N set.
        EXPECT_FALSE(flagN());
    }
}

// With no free record the fake returns the null record in A4, -1 in D0 and N set. The routines
// have to pass A4 and N on and leave before they fill in fields.
TEST_F(SpecialDispatch, AThrowIntoAFullPoolWritesNothing) {
    for (uint32_t e : {entry::kThrowSmartBomb, entry::kThrowBlastBomb, entry::kThrowEightWayBomb, entry::kSpawnBurstBomb}) {
        fakeShotPool(0);
        // The fields are zeroed first so that a write through the null record would show. The
        // burst bomb gives its shot no behaviour, so for that routine the layer is the telling
        // field.
        pokeLong(field(kNull, kEntityBehaviourPtr), 0);
        pokeWord(field(kNull, kEntityLayer), 0);
        setA(6, kPlayer1);
        call(e);
        EXPECT_EQ(a(4), kNull) << e;
        EXPECT_TRUE(flagN()) << e;
        EXPECT_EQ(peekLong(field(kNull, kEntityBehaviourPtr)), 0u) << e;
        EXPECT_EQ(peekWord(field(kNull, kEntityLayer)), 0) << e;
        EXPECT_TRUE(callsOf(entry::kPlaceAtHotspot).empty()) << e;
    }
}

// Eight-way blast: the octants 7 down to 0, each shot drifting by the step of the facing on entry;
// a pool that runs out stops the passes and the routine returns with its stack in order.
TEST_F(SpecialDispatch, TheEightWayBlastMakesAShotPerFreeRecord) {
    // 45 records are more than the 8 shots need. With 3, octants 7, 6 and 5 get a shot and the
    // spawn for octant 4 fails.
    for (int free : {45, 3}) {
        SCOPED_TRACE(free);
        fakeShotPool(free);
        // Set again for both pool sizes, because the routine leaves the user's facing changed.
        pokeWord(field(kPlayer1, kEntityFacing), 0x0009);
        setA(6, kPlayer1);
        call(entry::kSpecialEightWayBlast);
        const size_t made = free == 45 ? 8 : 3;
        ASSERT_EQ(shots().size(), made);
        ASSERT_FALSE(callsOf(entry::kVelocityFromDirection).empty());
        // The last velocity call still receives facing 9 and not an octant direction (0x40 to
        // 0x47), so the drift is worked out from the facing on entry.
        EXPECT_EQ(callsOf(entry::kVelocityFromDirection).back().d[1] & 0xFFFF, 0x0009u);
        EXPECT_EQ(callsOf(entry::kVelocityFromDirection).back().d[0] & 0xFFFF, 10u);
        for (size_t i = 0; i < made; ++i) {
            const uint32_t s = shots()[i];
            EXPECT_EQ(peekWord(field(s, kEntityFacing)), directionOf(static_cast<uint32_t>(7 - i)));
            EXPECT_EQ(peekWord(field(s, kEntityRange)), 1);
            EXPECT_EQ(peekByte(field(s, kEntityBehaviourFlags)), 0x41);
            EXPECT_EQ(peekByte(field(s, kEntityArcHeight)), 1);
            EXPECT_EQ(peekByte(field(s, kEntityArcSpeed)), 0);
            EXPECT_EQ(peekWord(field(s, kEntityRethinkTimer)), 5);
            // The fake step is 7 and -3. The shot keeps it as two words in its route fields, where
            // -3 reads 0xFFFD, and D6 and D7 still hold it on return.
            EXPECT_EQ(peekWord(field(s, kEntityRouteStep)), 7);
            EXPECT_EQ(peekWord(field(s, kEntityRouteNumber)), 0xFFFD);
            EXPECT_EQ(peekLong(field(s, kEntityBehaviourPtr)), entry::kBlastShotBehaviour);
            EXPECT_EQ(peekWord(field(s, kEntityFrame)), 71);
        }
        ASSERT_FALSE(callsOf(entry::kSpawnShot).empty());
        EXPECT_EQ(callsOf(entry::kSpawnShot).back().d[0] & 0xFFFF, 10u);
        EXPECT_EQ(callsOf(entry::kSpawnShot).back().d[2], 0x00060001u);
        EXPECT_EQ(d(6) & 0xFFFF, 7u);
        EXPECT_EQ(d(7) & 0xFFFF, 0xFFFDu);
        EXPECT_EQ(sp(), vxtest::kTestStackTop);
        // The facing stays at the last octant tried: 0 after a full round, 4 when the fourth spawn
        // found no record.
        EXPECT_EQ(peekWord(field(kPlayer1, kEntityFacing)), free == 45 ? directionOf(0) : directionOf(4));
    }
}

TEST_F(SpecialDispatch, TheEightWayFireShakesTheScreenEvenWhenThePoolRunsOut) {
    for (int free : {45, 2}) {
        SCOPED_TRACE(free);
        fakeShotPool(free);
        // Starting from 0xFFFF, the 10 expected below can only come from the routine, also when
        // the third spawn, for octant 5, fails.
        pokeWord(var(kShakeTimer), 0xFFFF);
        setA(6, kPlayer1);
        call(entry::kSpecialEightWayFire);
        const size_t made = free == 45 ? 8 : 2;
        ASSERT_EQ(shots().size(), made);
        for (size_t i = 0; i < made; ++i) {
            const uint32_t s = shots()[i];
            EXPECT_EQ(peekWord(field(s, kEntityFacing)), directionOf(static_cast<uint32_t>(7 - i)));
            EXPECT_EQ(peekWord(field(s, kEntityRange)), 40);
            EXPECT_EQ(peekLong(field(s, kEntityBehaviourPtr)), entry::kSlowRangedShotBehaviour);
            EXPECT_EQ(peekByte(field(s, kEntityBehaviourFlags)), 0x41);
            // Frame 3 is what the fake spawnShot wrote: unlike the blast, this special leaves the
            // frame as spawned.
            EXPECT_EQ(peekWord(field(s, kEntityFrame)), 3);
        }
        ASSERT_FALSE(callsOf(entry::kSpawnShot).empty());
        const vxtest::RecordedCall& spawn = callsOf(entry::kSpawnShot).back();
        EXPECT_EQ(spawn.d[0] & 0xFFFF, 8u);
        EXPECT_EQ(spawn.a[1], var(kSpriteSlot4));
        EXPECT_EQ(spawn.a[2], kEightWayFireScript);
        EXPECT_EQ(peekWord(var(kShakeTimer)), 10);
        EXPECT_EQ(sp(), vxtest::kTestStackTop);
        EXPECT_EQ(peekWord(field(kPlayer1, kEntityFacing)), free == 45 ? directionOf(0) : directionOf(5));
    }
}

// The volleys fire at power 50 along each octant; the shooter keeps its own power and facing, and
// the burst bomb fires from the layer above the one it was thrown on.
TEST_F(SpecialDispatch, VolleysFireAtPowerFiftyAndPutTheShooterBack) {
    struct Seen {
        uint16_t power, facing, layer;
    };
    std::vector<Seen> seen;
    // The shooter is sampled during the call, since its power, facing and layer are back to their
    // old values by the time the routine returns. The fake holds a reference to the local vector,
    // so it must not run after this test.
    fakeRoutine(entry::kFireWeapon, [&] {
        const uint32_t s = static_cast<uint32_t>(Sim68k::A(6).value);
        seen.push_back({peekWord(field(s, kEntityWeaponPower)), peekWord(field(s, kEntityFacing)),
                        peekWord(field(s, kEntityLayer))});
        // Spoils D0, so a volley that kept its octant count there across the call would go wrong.
        Sim68k::D(0).value = 0x5555;
    });
    const uint32_t bomb = record(kFirstShotRecord + 10);
    for (uint32_t e : {entry::kFireWeaponEightWays, entry::kFireBurstBombShots}) {
        SCOPED_TRACE(e);
        seen.clear();
        pokeWord(field(bomb, kEntityWeaponPower), 3);
        pokeWord(field(bomb, kEntityFacing), 0x0006);
        pokeWord(field(bomb, kEntityLayer), 4);
        // This field holds the layer the burst bomb was thrown on. With 1 here its shots leave
        // from layer 2 although the bomb is on 4, while the plain eight-way volley ignores the
        // field and fires from 4.
        pokeWord(field(bomb, kEntityCycleStartFrame), 1);
        setA(6, bomb);
        call(e);
        ASSERT_EQ(seen.size(), 8u);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(seen[i].power, 50);
            EXPECT_EQ(seen[i].facing, directionOf(static_cast<uint32_t>(7 - i)));
            EXPECT_EQ(seen[i].layer, e == entry::kFireBurstBombShots ? 2 : 4);
        }
        EXPECT_EQ(peekWord(field(bomb, kEntityWeaponPower)), 3);
        EXPECT_EQ(peekWord(field(bomb, kEntityFacing)), 0x0006);
        EXPECT_EQ(peekWord(field(bomb, kEntityLayer)), 4);
        EXPECT_EQ(sp(), vxtest::kTestStackTop);
    }
}

// D2 and D3 are the caller's arguments and reach spawnShot unchanged; D0 and D1 are set by the
// routine itself.
TEST_F(SpecialDispatch, TheBurstBombIsScriptedInertAndRemembersItsLayer) {
    pokeWord(field(kPlayer1, kEntityLayer), 2);
    setA(6, kPlayer1);
    setD(2, 0x1234);
    setD(3, 0x0006);
    call(entry::kSpawnBurstBomb);
    ASSERT_EQ(shots().size(), 1u);
    const uint32_t s = shots().front();
    ASSERT_FALSE(callsOf(entry::kSpawnShot).empty());
    const vxtest::RecordedCall& spawn = callsOf(entry::kSpawnShot).back();
    EXPECT_EQ(spawn.d[0] & 0xFFFF, 4u);
    EXPECT_EQ(spawn.d[1] & 0xFF, 120u);
    EXPECT_EQ(spawn.d[2], 0x1234u);
    EXPECT_EQ(spawn.d[3], 0x0006u);
    EXPECT_EQ(spawn.a[1], var(kSpriteSlot1));
    EXPECT_EQ(spawn.a[2], kBurstBombScript);
    // The thrower's layer 2 is kept here while the bomb flies on layer 4, and kFireBurstBombShots
    // depends on it later.
    EXPECT_EQ(peekWord(field(s, kEntityCycleStartFrame)), 2);
    EXPECT_EQ(peekWord(field(s, kEntityLayer)), 4);
    // Class 0 replaces the 0x09 given by the fake spawnShot, which is what makes the bomb inert.
    EXPECT_EQ(peekByte(field(s, kEntityClass)), 0);
    EXPECT_EQ(peekLong(field(s, kEntityBehaviourPtr)), 0u);
}

}  // namespace
}  // namespace game::weapons::test
