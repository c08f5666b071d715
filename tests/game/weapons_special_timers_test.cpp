/*
 * Runs the timer, spawning and healing routines of the special powers on simulated 68000 registers
 * and memory, then checks the results in both. Inputs are poked into game variables, entity
 * records and registers. Calls to neighbouring routines go to fakes that record the registers they
 * were given, so a test can check what was passed on. The timers are signed words: zero or more is
 * running, and 0xFFFF, read as minus one, is off. TimedObject adds a fake effect spawner and a
 * ready player 1 to the SpecialTimers setup, which has to run first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/weapons_special_fixture.h"

namespace game::weapons::test {
namespace {

class SpecialTimers : public SpecialsTest {
protected:
    void SetUp() override {
        SpecialsTest::SetUp();
        fakeNeighbours();
        // Fills entries 0 to 5 with 60 to 65, so a played number tells which entry was read. Entry
        // 0 is filled too: a timer at 0 that made a sound would show up as 60.
        for (uint32_t q = 0; q < 6; ++q) pokeWord(kCountdownSoundTable + 2 * q, static_cast<uint16_t>(60 + q));
    }
    // The sound numbers played since the last look.
    std::vector<uint16_t> sounds() {
        // The record of calls keeps growing, so a mark remembers how far it has been read. Looking
        // also consumes: a later check sees just the sounds played after this one.
        std::vector<uint16_t> out;
        const auto& calls = callsOf(entry::kPlaySound);
        for (size_t i = soundsSeen_; i < calls.size(); ++i) out.push_back(static_cast<uint16_t>(calls[i].d[1]));
        soundsSeen_ = calls.size();
        return out;
    }

private:
    size_t soundsSeen_ = 0;
};

using Sounds = std::vector<uint16_t>;

TEST_F(SpecialTimers, CountdownSoundsMarkTheLastFiveQuarterSeconds) {
    struct Case {
        uint32_t d0;
        Sounds played;
    };
    // The entry is the timer divided by 25, used when nothing is left over: 125 gives entry 5,
    // sound 65, while 24 and 26 give none. 150 would be entry 6, past the last, and stays silent.
    // Only the low word of D0 counts: 0xFFFF0032 is read as 0x32, or 50, so entry 2 and sound 62.
    const Case cases[] = {{125, {65}},   {100, {64}}, {25, {61}},       {0, {}},   {24, {}},
                          {26, {}},      {150, {}},   {175, {}},        {0xFFFF0032u, {62}},
                          {0x7FFF, {}}};
    for (const Case& c : cases) {
        setD(0, c.d0);
        call(entry::kTimerCountdownSound);
        EXPECT_EQ(sounds(), c.played) << c.d0;
    }
}

// Extending is a plain 16-bit add with no special case for an off timer. From 0xFFFF, minus one, a
// duration of 500 therefore gives 499, and a second call gives 999.
TEST_F(SpecialTimers, ExtendingAddsTheDurationWithNoLimit) {
    struct Case {
        uint32_t extend;
        int32_t timer, duration;
    };
    for (const Case& c : {Case{entry::kExtendFreezeTimer, kFreezeTimer, kFreezeDuration},
                          Case{entry::kExtendCeaseFireTimer, kCeaseFireTimer, kCeaseFireDuration},
                          Case{entry::kExtendInvulnerabilityTimer, kInvulnerabilityTimer, kInvulnerabilityDuration}}) {
        pokeWord(var(c.timer), 0xFFFF);
        pokeWord(var(c.duration), 500);
        call(c.extend);
        EXPECT_EQ(peekWord(var(c.timer)), 499) << c.extend;
        EXPECT_EQ(d(0) & 0xFFFF, 500u);
        call(c.extend);
        EXPECT_EQ(peekWord(var(c.timer)), 999) << c.extend;
        // 0x7F00 plus 500 (0x1F4) is 0x80F4. Bit 15 is now set, so the longest times end up
        // reading as off instead of stopping at a maximum.
        pokeWord(var(c.timer), 0x7F00);
        call(c.extend);
        EXPECT_EQ(peekWord(var(c.timer)), 0x80F4) << c.extend;  // wraps negative: off
    }
}

// A freeze of 500 from off runs for the ticks that find 499 down to 0; the tick finding 0 turns it
// off with no sound, and an off timer stays as it is.
TEST_F(SpecialTimers, CountingTicksRunDownToOff) {
    for (auto [tick, timer] : {std::pair{entry::kTickFreezeTimer, kFreezeTimer},
                               std::pair{entry::kTickCeaseFireTimer, kCeaseFireTimer}}) {
        SCOPED_TRACE(tick);
        pokeWord(var(timer), 499);
        int running = 0;
        // The cast matters: as an unsigned word 0xFFFF would still count as running. The limit of
        // 1000 ends the loop if a tick fails to count down.
        while (static_cast<int16_t>(peekWord(var(timer))) >= 0 && running < 1000) {
            call(tick);
            ++running;
        }
        EXPECT_EQ(running, 500);
        EXPECT_EQ(peekWord(var(timer)), 0xFFFF);
        // One sound each at 125, 100, 75, 50 and 25. Reading them here also empties the list, so
        // the check after the extra tick sees that tick alone.
        EXPECT_EQ(sounds(), (Sounds{65, 64, 63, 62, 61}));
        call(tick);
        EXPECT_EQ(peekWord(var(timer)), 0xFFFF);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(SpecialTimers, TheShieldBlinksBothIconsAndRedrawsThemAtTheEnd) {
    struct Case {
        uint16_t shield, respawn;
        uint16_t shieldAfter, respawnAfter;
        uint8_t refresh;  // both players, from 0x10 | 0x04
    };
    // Both players start with refresh flags 0x14. A running shield adds 0x08, giving 0x1C. The
    // tick that finds 0 also adds 0x01 and clears 0x10, giving 0x0D. The respawn timer counts
    // separately and leaves the flags alone, even when it goes from 0 to off as in the last case.
    const Case cases[] = {
        {0xFFFF, 3, 0xFFFF, 2, 0x14},   // only the respawn protection counts
        {1, 0xFFFF, 0, 0xFFFF, 0x1C},       // reaching 0 still blinks: the redraw is a frame later
        {0, 0xFFFF, 0xFFFF, 0xFFFF, 0x0D},  // blinked, then redrawn with the blink off
        {40, 0, 39, 0xFFFF, 0x1C},
    };
    for (const Case& c : cases) {
        pokeWord(var(kInvulnerabilityTimer), c.shield);
        pokeWord(var(kRespawnInvulnerabilityTimer), c.respawn);
        pokeByte(field(kPlayer1, kEntityRefreshFlags), 0x14);
        pokeByte(field(kPlayer2, kEntityRefreshFlags), 0x14);
        pokeByte(field(kPlayer2, kEntityStateFlags), 0);  // inactive players are marked too
        call(entry::kTickInvulnerabilityTimer);
        EXPECT_EQ(peekWord(var(kInvulnerabilityTimer)), c.shieldAfter) << c.shield;
        EXPECT_EQ(peekWord(var(kRespawnInvulnerabilityTimer)), c.respawnAfter) << c.shield;
        EXPECT_EQ(peekByte(field(kPlayer1, kEntityRefreshFlags)), c.refresh) << c.shield;
        EXPECT_EQ(peekByte(field(kPlayer2, kEntityRefreshFlags)), c.refresh) << c.shield;
        EXPECT_TRUE(sounds().empty());
        // The player addresses are expected in A0 and A1 only when the shield was running; with it
        // off the test asks nothing of these registers.
        if (c.shield != 0xFFFF) {
            EXPECT_EQ(a(0), kPlayer1);
            EXPECT_EQ(a(1), kPlayer2);
        }
    }
}

class TimedObject : public SpecialTimers {
protected:
    void SetUp() override {
        SpecialTimers::SetUp();
        // Stands in for a successful spawn: the new record comes back in A4, active, with layer 4
        // and class 0. Those values differ from the ones the start routine must write afterwards,
        // layer 0 and class 0x40, so a missing write is noticed.
        fakeRoutine(entry::kSpawnEffect, [this] {
            Sim68k::A(4).value = static_cast<int32_t>(effect_);
            writeState(effect_, 0x81);
            Sim68k::writeWord(field(effect_, kEntityLayer), 4);
            Sim68k::writeByte(field(effect_, kEntityClass), 0);
        });
        fakeRoutine(entry::kSpawnEffectC);
        pokeLong(var(kSpriteSlot1), 0x00123400);
        pokeLong(var(kSpriteSlot1Rest), 0x00030500);
        pokeWord(var(kTimedObjectDuration), 300);
        pokeWord(var(kTimedObjectTimer), 0xFFFF);
        pokeLong(var(kTimedObjectPtr), 0xFFFFFFFF);
        pokeWord(field(kPlayer1, kEntityX), 200);
        pokeWord(field(kPlayer1, kEntityY), 120);
    }
    static void writeState(uint32_t rec, uint8_t v) { Sim68k::writeByte(field(rec, kEntityStateFlags), v); }
    // The fourth record of the pool, so that it can't be confused with the first, which a later
    // test uses as the old object.
    uint32_t effect_ = var(kEffectPool) + 3 * kEntityRecordSize;
};

// The object is placed 8 pixels right of and below the player: 200 and 120 become 208 and 128. A
// first start sets the timer to the full 300, where adding to the off value would give 299. A
// start while the timer runs adds instead, 100 plus 300, and spawns nothing.
TEST_F(TimedObject, TheFirstStartMakesTheObjectAndASecondOnlyLengthensIt) {
    setA(6, kPlayer1);
    call(entry::kStartTimedObject);
    ASSERT_EQ(callsOf(entry::kSpawnEffect).size(), 1u);
    const vxtest::RecordedCall& spawn = callsOf(entry::kSpawnEffect).front();
    EXPECT_EQ(spawn.a[0], 0x00123400u);
    EXPECT_EQ(spawn.d[0] & 0xFFFF, 208u);
    EXPECT_EQ(spawn.d[1] & 0xFFFF, 128u);
    EXPECT_EQ(spawn.d[2], kTimedObjectScript);
    EXPECT_EQ(spawn.d[3], 0u);
    EXPECT_EQ(spawn.d[4], 0x00030500u);
    EXPECT_EQ(spawn.d[6], 40u);
    EXPECT_EQ(peekWord(var(kTimedObjectTimer)), 300);
    EXPECT_EQ(peekLong(var(kTimedObjectPtr)), effect_);
    EXPECT_EQ(peekWord(field(effect_, kEntityLayer)), 0);
    EXPECT_EQ(peekByte(field(effect_, kEntityClass)), 0x40);

    pokeWord(var(kTimedObjectTimer), 100);
    call(entry::kStartTimedObject);
    EXPECT_EQ(callsOf(entry::kSpawnEffect).size(), 1u);
    EXPECT_EQ(peekWord(var(kTimedObjectTimer)), 400);
}

// A start after the previous object's time ran out while its record was still recorded removes it.
TEST_F(TimedObject, ANewObjectRemovesTheOldOne) {
    const uint32_t old = var(kEffectPool);
    writeState(old, 0xC1);
    // SetUp left the timer off, so a recorded pointer alone marks the old object as still there.
    pokeLong(var(kTimedObjectPtr), old);
    setA(6, kPlayer1);
    call(entry::kStartTimedObject);
    EXPECT_EQ(peekByte(field(old, kEntityStateFlags)), 0);
    EXPECT_EQ(peekLong(var(kTimedObjectPtr)), effect_);
}

// A full effect pool is not tested: the timer runs and the writes land on the null record.
TEST_F(TimedObject, AFullEffectPoolStillRunsTheTimer) {
    fakeRoutine(entry::kSpawnEffect, [] {
        Sim68k::A(4).value = static_cast<int32_t>(kNull);
        // Clears the five condition codes and sets N, the answer of a spawn that found no room.
        // The start routine carries on regardless.
        Sim68k::statusRegister = (Sim68k::statusRegister & ~0x1Fu) | Sim68k::kFlagN;
    });
    // Starts the layer at 4 so that the write of 0 to the null record can be seen. The class byte
    // isn't preset, which is why only its 0x40 bit is compared below.
    pokeWord(field(kNull, kEntityLayer), 4);
    setA(6, kPlayer1);
    call(entry::kStartTimedObject);
    EXPECT_EQ(peekWord(var(kTimedObjectTimer)), 300);
    EXPECT_EQ(peekLong(var(kTimedObjectPtr)), kNull);
    EXPECT_EQ(peekWord(field(kNull, kEntityLayer)), 0);
    EXPECT_EQ(peekByte(field(kNull, kEntityClass)) & 0x40, 0x40);
}

TEST_F(TimedObject, WhenTheTimeIsUpTheObjectVanishesInEffectC) {
    setA(6, kPlayer1);
    call(entry::kStartTimedObject);
    // From 1, the first tick only reaches 0 and the object stays. The second finds 0, turns the
    // timer off, clears the record and the pointer, and passes the record in A6 to the effect. A
    // third must not spawn the effect again.
    pokeWord(var(kTimedObjectTimer), 1);
    call(entry::kTickTimedObject);
    EXPECT_EQ(peekByte(field(effect_, kEntityStateFlags)), 0x81);
    EXPECT_TRUE(callsOf(entry::kSpawnEffectC).empty());
    call(entry::kTickTimedObject);
    EXPECT_EQ(peekWord(var(kTimedObjectTimer)), 0xFFFF);
    EXPECT_EQ(peekByte(field(effect_, kEntityStateFlags)), 0);
    EXPECT_EQ(peekLong(var(kTimedObjectPtr)), 0xFFFFFFFFu);
    ASSERT_EQ(callsOf(entry::kSpawnEffectC).size(), 1u);
    EXPECT_EQ(callsOf(entry::kSpawnEffectC).front().a[6], effect_);
    call(entry::kTickTimedObject);
    EXPECT_EQ(callsOf(entry::kSpawnEffectC).size(), 1u);
    EXPECT_EQ(peekWord(var(kTimedObjectTimer)), 0xFFFF);
}

// Both routines fill in a spawned shot and reuse fields whose names suggest other things: the
// stationary special keeps its lifetime in the route number, and the seeker keeps its target point
// in the reload period and timer and its owner in the muzzle offsets.
TEST_F(SpecialTimers, TheStationarySpecialAndTheTargetSeeker) {
    pokeWord(var(kStaticSpecialLifetime), 250);
    setA(6, kPlayer1);
    setD(2, 0x0011);
    setD(3, 0x0004);
    call(entry::kSpawnStationarySpecial);
    ASSERT_EQ(shots().size(), 1u);
    uint32_t s = shots().back();
    ASSERT_FALSE(callsOf(entry::kSpawnShot).empty());
    const vxtest::RecordedCall& spawn = callsOf(entry::kSpawnShot).back();
    EXPECT_EQ(spawn.d[0], 0u);
    EXPECT_EQ(spawn.d[1], 60u);
    EXPECT_EQ(spawn.d[2], 0x0011u);
    EXPECT_EQ(spawn.d[3], 0x0004u);
    EXPECT_EQ(spawn.a[2], kStationarySpecialScript);
    EXPECT_EQ(peekLong(field(s, kEntityBehaviourPtr)), entry::kTimedStationaryShotBehaviour);
    EXPECT_EQ(peekByte(field(s, kEntityBehaviourFlags)), 1);
    EXPECT_EQ(peekWord(field(s, kEntityRouteNumber)), 250);
    EXPECT_EQ(peekByte(field(s, kEntityClass)), 0x49);

    // No activation target is left: the seeker stores the point (0, 0).
    for (uint16_t target : {uint16_t{0}, uint16_t{1}}) {
        // The point comes back in D0 and D1. D7 is minus one in both rounds, so the coordinates
        // are all that differs between them.
        fakeRoutine(entry::kFindActivationTarget, [target] {
            Sim68k::D(0).value = target ? 0x0345 : 0;
            Sim68k::D(1).value = target ? 0x0123 : 0;
            Sim68k::D(7).value = -1;
        });
        call(entry::kSpawnTargetSeeker);
        s = shots().back();
        EXPECT_EQ(callsOf(entry::kSpawnShot).back().d[0], 4u);
        EXPECT_EQ(callsOf(entry::kSpawnShot).back().d[1], 120u);
        EXPECT_EQ(callsOf(entry::kSpawnShot).back().a[2], 0u);
        EXPECT_EQ(peekLong(field(s, kEntityMuzzleOffsets)), kPlayer1);
        EXPECT_EQ(peekWord(field(s, kEntityFrame)), 55);
        EXPECT_EQ(peekWord(field(s, kEntityLayer)), 4);
        EXPECT_EQ(peekByte(field(s, kEntityBehaviourFlags)), 0x41);
        EXPECT_EQ(peekLong(field(s, kEntityBehaviourPtr)), entry::kTargetSeekingShotBehaviour);
        EXPECT_EQ(peekWord(field(s, kEntityReloadPeriod)), target ? 0x0345 : 0);
        EXPECT_EQ(peekWord(field(s, kEntityReloadTimer)), target ? 0x0123 : 0);
    }

    // With no shot free, both routines must return the null entity with N set and write no
    // behaviour to it, unlike the timed object, which does write to the null record. Zeroing the
    // pointer before each call exposes a stray write.
    fakeShotPool(0);
    for (uint32_t e : {entry::kSpawnStationarySpecial, entry::kSpawnTargetSeeker}) {
        pokeLong(field(kNull, kEntityBehaviourPtr), 0);
        call(e);
        EXPECT_EQ(a(4), kNull);
        EXPECT_TRUE(flagN());
        EXPECT_EQ(peekLong(field(kNull, kEntityBehaviourPtr)), 0u);
    }
}

TEST_F(SpecialTimers, HealingGivesAThirdOfTheCapUpToTheCap) {
    struct Case {
        uint32_t player;
        int32_t profile;
        uint8_t cap, energy, after;
    };
    // A third is rounded down: a cap of 100 gives 33, so 20 becomes 53, while 90 would reach 123
    // and stops at 100. A cap of 0x1F, 31, gives 10, so 5 becomes 15.
    const Case cases[] = {
        {kPlayer1, kPlayer1Profile, 100, 20, 53}, {kPlayer1, kPlayer1Profile, 100, 90, 100},
        {kPlayer2, kPlayer2Profile, 100, 100, 100}, {kPlayer2, kPlayer2Profile, 0x1F, 5, 15},
    };
    for (const Case& c : cases) {
        // Both profiles first get a word whose low byte is 0, then the healed player's own gets
        // its cap. Reading the wrong profile would give a cap of 0, and reading the whole word
        // would give one far too large.
        pokeWord(var(kPlayer1Profile + kProfileMaxEnergy), 0x0200);
        pokeWord(var(kPlayer2Profile + kProfileMaxEnergy), 0x0200);
        pokeWord(var(c.profile + kProfileMaxEnergy), static_cast<uint16_t>(0x0100 | c.cap));
        pokeByte(field(c.player, kEntitySide), c.player == kPlayer1 ? 0x80 : 0x81);
        pokeByte(field(c.player, kEntityEnergy), c.energy);
        pokeByte(field(c.player, kEntityRefreshFlags), 0x10);
        setA(4, 0x4444);
        setA(6, c.player);
        call(entry::kHealPlayerByThird);
        EXPECT_EQ(peekByte(field(c.player, kEntityEnergy)), c.after) << int(c.cap) << " " << int(c.energy);
        // The redraw bit 0x01 is added even when the energy was already full, and the 0x10 set
        // before the call is kept.
        EXPECT_EQ(peekByte(field(c.player, kEntityRefreshFlags)), 0x11);
        // The caller's A4 and A6 must survive the call, and the stack must be back where it began.
        EXPECT_EQ(a(4), 0x4444u);
        EXPECT_EQ(a(6), c.player);
        EXPECT_EQ(sp(), vxtest::kTestStackTop);
    }
}

}  // namespace
}  // namespace game::weapons::test
