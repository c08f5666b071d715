/*
 * Exercises the pass that matches shots against enemies and players and settles each hit: damage,
 * death, score, pushes, sounds and the end of the shot. A test writes entity records into emulated
 * 68000 memory with enemy(), player() and shot(), runs the pass through resolve(), then reads back
 * the records, the counters and the recorded calls. The routines faked in SetUp() stand in for the
 * pass's helpers, and several append to order_ so that their sequence can be checked. The tables
 * filled in SetUp() must be in place first, because the expected numbers are derived from them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/update_fixture.h"

namespace game::update::test {
namespace {

// Every shot in these tests lives in this one record. A hit normally clears its state flags, so a
// test that resolves again has to refill the record with shot() first.
constexpr int kShot = 51;

class Shots : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        for (int n = 0; n < 101; ++n) clearRecord(n);
        // An entry is four words, so byte 8 is the entry for size class 1, which enemy(), player()
        // and shot() all assign. A target at 100 therefore covers 92 to 108, and a shot at 108
        // covers 106 to 110.
        words(kTargetBoxTable + 8, {static_cast<uint16_t>(-8), 8, static_cast<uint16_t>(-8), 8});  // size 1
        words(kShotBoxTable + 8, {static_cast<uint16_t>(-2), 2, static_cast<uint16_t>(-2), 2});
        // Entries here are two words, so byte 4 is size class 1 again. The impact effect is
        // expected at the shot's position plus (3, 4).
        words(kHotspotOffsets + 4, {3, 4});
        pokeLong(var(kKillScoreTablePtr), kScoreTable);
        // Score words are indexed by the side of the target: 7 is what enemy() uses by default and
        // costs 50 points, 1 is used by the activation target and earns 300.
        words(kScoreTable + 2 * 7, {static_cast<uint16_t>(-50)});
        words(kScoreTable + 2 * 1, {300});
        // Words are offsets from the table to an animation's script. Entry 4, the death animation,
        // differs from the rest so that a script pointer of kAnimTable + 0x40 can only have come
        // from it.
        words(kAnimTable, {0x20, 0x20, 0x20, 0x20, 0x40, 0x20});
        pokeByte(kEnemyHitSounds + 1, 44);
        // Indexed by the player's character, which is set to 3 for both players just below, so a
        // hurt player must sound 55.
        pokeByte(kPlayerHurtSounds + 3, 55);
        pokeWord(var(kPlayerCharacter), 3);
        pokeWord(var(kPlayerCharacter + 2), 3);
        for (uint32_t r : {entry::kPlaySound, entry::kStopSound, entry::kEndShotChain, entry::kDropPickup}) {
            fakeRoutine(r, [this, r] { log(r); });
        }
        fakeRoutine(entry::kFireMapTrigger, [this] { log(entry::kFireMapTrigger); });
        fakeRoutine(entry::kKillGroupMembers, [this] { log(entry::kKillGroupMembers); });
        // Faked without log(), so effects do not appear in order_; tests count them through
        // callsOf() instead.
        fakeRoutine(entry::kSpawnEffectAAtPoint);
        // Service 48 is requested when an enemy is killed and 53 when damage is dealt to a player,
        // even if a partner's share rounds down to 0.
        fakeHostService(48);
        fakeHostService(53);
        // The 8-way step of the velocity helper.
        fakeRoutine(entry::kVelocityFromDirection, [] {
            const int16_t s = static_cast<int16_t>(Sim68k::D(0).getWord());
            // A diagonal moves about three quarters of the step on each axis, rounded to nearest:
            // a step of 8 gives 25 >> 2 = 6, and a step of 6 gives 19 >> 2 = 4.
            const int16_t diag = static_cast<int16_t>((3 * s + 1) >> 2);
            const uint16_t dir = Sim68k::D(1).getWord();
            // Bits 1 and 2 are up and down, 4 and 8 are left and right. A direction is diagonal
            // when it has a bit from both pairs; if both bits of a pair are set, the later test
            // below wins.
            const bool diagonal = (dir & 3) != 0 && (dir & 12) != 0;
            const int16_t a = diagonal ? diag : s;
            int16_t x = 0, y = 0;
            if (dir & 1) y = static_cast<int16_t>(-a);
            if (dir & 2) y = a;
            if (dir & 4) x = static_cast<int16_t>(-a);
            if (dir & 8) x = a;
            // The results replace the inputs in the same registers, x in D0 and y in D1, so step
            // and direction must both have been read before this point.
            Sim68k::D(0).setWord(static_cast<uint16_t>(x));
            Sim68k::D(1).setWord(static_cast<uint16_t>(y));
        });
    }
    void log(uint32_t routine) { order_.push_back(routine); }
    // Behaviour flag bit 0 and a nonzero behaviour pointer are set so that a kill, which clears
    // both, leaves a visible difference.
    void enemy(int n, uint16_t x, uint16_t y, uint8_t energy, uint8_t side = 7) {
        place(n, x, y);
        setByte(n, kEntityClass, 3);
        setWord(n, kEntitySizeClass, 1);
        setByte(n, kEntityEnergy, energy);
        setByte(n, kEntitySide, side);
        setLong(n, kEntityAnimTablePtr, kAnimTable);
        setByte(n, kEntityBehaviourFlags, 1);
        setLong(n, kEntityBehaviourPtr, 0x95E18);
    }
    // The side byte is 0x80 for player 1 and 0x81 for player 2, the same values a shot carries
    // when that player fired it. The speed of 4 feeds the pushes of shot types 16 and 28.
    void player(int n, uint16_t x, uint16_t y, uint8_t energy) {
        place(n, x, y);
        setByte(n, kEntityClass, 0x81);
        setByte(n, kEntitySide, n == kP1 ? 0x80 : 0x81);
        setWord(n, kEntitySizeClass, 1);
        setByte(n, kEntityEnergy, energy);
        setLong(n, kEntityAnimTablePtr, kAnimTable);
        setByte(n, kEntityBehaviourFlags, 1);
        setWord(n, kEntitySpeed, 4);
    }
    // The energy of a shot is the damage it deals. The side decides whom it can hit and who is
    // credited: 0x80 and 0x81 are the players' shots and strike enemies, while the 0x05 used here
    // strikes players.
    void shot(int n, uint16_t x, uint16_t y, uint8_t side, uint8_t energy) {
        place(n, x, y);
        setByte(n, kEntityClass, 9);
        setWord(n, kEntitySizeClass, 1);
        setByte(n, kEntitySide, side);
        setByte(n, kEntityEnergy, energy);
    }
    // A6 is zeroed first, so when a fake records a shot's address in A6, the pass must have loaded
    // it there itself.
    void resolve() {
        setA(6, 0);
        call(entry::kResolveShotHits);
    }
    size_t served(int slot) { return serviceCalls(slot).size(); }
    std::vector<uint32_t> order_;
};

TEST_F(Shots, WithoutShotsNoTargetListIsBuilt) {
    enemy(0, 100, 100, 5);
    // A marker value: had the pass built the enemy list, it would have overwritten 0x5555 with a
    // real count.
    pokeWord(var(kEnemyBoxCount), 0x5555);
    resolve();
    EXPECT_EQ(peekWord(var(kShotBoxCount)), 0);
    EXPECT_EQ(peekWord(var(kEnemyBoxCount)), 0x5555);
}

// Enemies 2 and 5 both overlap the shot and the lower record is struck, 20 - 3 = 17. Enemy 1 comes
// earlier still but is on another layer, and player 1 stands in the way of a shot from its own
// side.
TEST_F(Shots, TheFirstOverlappingEnemyOnTheLayerTakesTheHit) {
    enemy(2, 100, 100, 20);
    enemy(5, 104, 100, 20);
    enemy(1, 100, 100, 20);
    setWord(1, kEntityLayer, 1);
    player(kP1, 100, 100, 20);
    shot(kShot, 108, 100, 0x80, 3);  // its box (106-110) meets enemy 2's edge at 108
    resolve();
    EXPECT_EQ(byteOf(2, kEntityEnergy), 17);
    EXPECT_EQ(byteOf(5, kEntityEnergy), 20);
    EXPECT_EQ(byteOf(1, kEntityEnergy), 20);
    EXPECT_EQ(byteOf(kP1, kEntityEnergy), 20);
    EXPECT_EQ(longOf(kShot, kEntityLinkedEntity), record(2));
    EXPECT_EQ(byteOf(2, kEntityRefreshFlags), 0x81);
    // kEndShotChain is a fake that only logs, so the cleared flags are the work of the pass
    // itself.
    EXPECT_EQ(byteOf(kShot, kEntityStateFlags), 0);
    ASSERT_EQ(callsOf(entry::kEndShotChain).size(), 1u);
    EXPECT_EQ(callsOf(entry::kEndShotChain)[0].a[6], record(kShot));
    ASSERT_EQ(callsOf(entry::kSpawnEffectAAtPoint).size(), 1u);
    // The shot's position plus the hotspot offset: 108 + 3 = 111 and 100 + 4 = 104.
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtPoint)[0].d[0] & 0xFFFF, 111u);
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtPoint)[0].d[1] & 0xFFFF, 104u);
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtPoint)[0].a[6], record(22));
    // A surviving shot still resting on enemy 2 hits neither enemy again.
    place(kShot, 108, 100);
    shot(kShot, 108, 100, 0x80, 3);
    setByte(kShot, kEntityBehaviourFlags, 1u << kSurvivesHitsBit);
    // The linked entity is the one the shot hit last. Matching it suppresses a second hit, and the
    // search stops there rather than moving on to enemy 5, which overlaps too.
    setLong(kShot, kEntityLinkedEntity, record(2));
    resolve();
    EXPECT_EQ(byteOf(2, kEntityEnergy), 17);
    EXPECT_EQ(byteOf(5, kEntityEnergy), 20);
}

// Enemies die only when damage takes them below zero: 5 - 5 leaves 0 and the enemy lives, a
// further 0 changes nothing, and a further 1 kills. Players differ and die on reaching 0. The
// shot's side 0x81 credits player 2, whose score sits 4 bytes and whose tally sits 2 bytes after
// player 1's.
TEST_F(Shots, AnEnemySurvivesAtZeroAndTheNextHitKillsIt) {
    enemy(3, 100, 100, 5);
    setWord(3, kEntityAnimIndex, 2);
    pokeLong(var(kPlayerScore + 4), 1000);
    shot(kShot, 100, 100, 0x81, 5);
    resolve();
    EXPECT_EQ(byteOf(3, kEntityEnergy), 0);
    EXPECT_EQ(byteOf(3, kEntityStateFlags) & (1u << kDyingBit), 0);
    // The first hit damages without killing, so there is a hit sound and the shot's end but no
    // pickup drop.
    EXPECT_EQ(order_, (std::vector<uint32_t>{entry::kPlaySound, entry::kEndShotChain}));
    ASSERT_GE(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 44u);
    // A shot of energy 0 never kills; one of 1 does.
    for (uint8_t energy : {uint8_t{0}, uint8_t{1}}) {
        shot(kShot, 100, 100, 0x81, energy);
        resolve();
    }
    EXPECT_NE(byteOf(3, kEntityStateFlags) & (1u << kDyingBit), 0);
    // Death switches to animation 4 and keeps the old number, 2, as the previous one.
    EXPECT_EQ(wordOf(3, kEntityAnimIndex), 4);
    EXPECT_EQ(wordOf(3, kEntityPrevAnimIndex), 2);
    EXPECT_EQ(longOf(3, kEntityScriptPtr), kAnimTable + 0x40);
    EXPECT_EQ(byteOf(3, kEntityBehaviourFlags), 0);
    EXPECT_EQ(longOf(3, kEntityBehaviourPtr), 0u);
    // A killed target ends with 0x01 in its refresh flags, whereas one that is damaged and lives
    // gets 0x81.
    EXPECT_EQ(byteOf(3, kEntityRefreshFlags), 0x01);
    ASSERT_EQ(callsOf(entry::kDropPickup).size(), 1u);
    EXPECT_EQ(callsOf(entry::kDropPickup)[0].a[3], record(3));
    ASSERT_EQ(served(48), 1u);
    EXPECT_EQ(serviceCalls(48)[0].a[4], record(kShot));
    EXPECT_EQ(serviceCalls(48)[0].a[3], record(3));
    EXPECT_EQ(peekWord(var(kKilledTally + 2)), 1);
    EXPECT_EQ(peekWord(var(kLevelKills)), 1);
    // The top bit is set whenever the score changes, so the stored long is 0x80000000 plus 1000 -
    // 50.
    EXPECT_EQ(peekLong(var(kPlayerScore + 4)), 0x80000000u + 950u);  // a negative score word lowers it
}

TEST_F(Shots, PlayersDieAtZeroAndThePartnerTakesItsShare) {
    struct Case {
        uint8_t energy, damage;
        uint16_t percent;
        bool partner;
        uint8_t left;
        bool dies, served;
    };
    // The percentage applies to the partner alone and truncates: 3 at 50% is 1.5, so 10 becomes 9,
    // and 1 at 50% is 0, so 10 stays, though the host service is still called. At 0% the damage
    // step is skipped altogether and no service is requested.
    const Case cases[] = {
        {5, 5, 0, false, 0, true, true},  {6, 5, 0, false, 1, false, true},
        {10, 3, 50, true, 9, false, true}, {10, 1, 50, true, 10, false, true},
        {10, 9, 0, true, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.energy) << " hit for " << int(c.damage) << " at " << c.percent);
        player(kP1, 100, 100, c.energy);
        // Bit 5 (0x20) marks a player run by the computer as partner; bit 0 is the one that death
        // clears.
        setByte(kP1, kEntityBehaviourFlags, c.partner ? 0x21 : 0x01);
        pokeWord(var(kPartnerDamagePercent), c.percent);
        shot(kShot, 100, 100, 0x05, c.damage);
        // Recorded service calls accumulate over the cases, so each case checks the increase
        // rather than the total.
        const size_t before = served(53);
        resolve();
        EXPECT_EQ(byteOf(kP1, kEntityEnergy), c.left);
        EXPECT_EQ(wordOf(kP1, kEntityAnimIndex), c.dies ? 4 : 0);
        EXPECT_EQ(byteOf(kP1, kEntityBehaviourFlags) & 1, c.dies ? 0 : 1);
        // Three outcomes: 0x01 when killed, 0x81 when the damage step ran, and 0x80 when the hit
        // landed but a share of 0% skipped it.
        EXPECT_EQ(byteOf(kP1, kEntityRefreshFlags), c.dies ? 0x01 : (c.served ? 0x81 : 0x80));
        ASSERT_EQ(served(53), before + (c.served ? 1 : 0));
        if (c.served) {
            EXPECT_EQ(serviceCalls(53).back().a[4], record(kP1));
        }
        EXPECT_EQ(byteOf(kShot, kEntityStateFlags), 0);
    }
}

TEST_F(Shots, ProtectedPlayersAbsorbShotsUnlessTheShotPierces) {
    struct Case {
        uint16_t invulnerable, respawn;
        uint8_t type, weaponKind;
        bool hurt;
    };
    // Either timer alone protects against an ordinary shot. Type 41 gets through the respawn
    // timer, 30 - 4 = 26, but not through the invulnerability timer.
    const Case cases[] = {
        {0, 0xFFFF, 0, 0, false},      {0xFFFF, 0, 0, 0, false},  {0, 0, 0, 31, true},
        {0, 0xFFFF, 41, 0, true},      {0xFFFF, 0, 41, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.invulnerable << "/" << c.respawn << " type " << int(c.type));
        order_.clear();
        pokeWord(var(kInvulnerabilityTimer), c.invulnerable);
        pokeWord(var(kRespawnInvulnerabilityTimer), c.respawn);
        player(kP2, 100, 100, 30);
        shot(kShot, 100, 100, 0x05, 4);
        setByte(kShot, kEntityType, c.type);
        setByte(kShot, kEntityWeaponKind, c.weaponKind);
        const size_t effects = callsOf(entry::kSpawnEffectAAtPoint).size();
        resolve();
        EXPECT_EQ(byteOf(kP2, kEntityEnergy), c.hurt ? 26 : 30);
        // An absorbed shot still ends and still shows its effect; just the hurt sound is absent.
        EXPECT_EQ(order_.size(), c.hurt ? 2u : 1u);  // hurt sound, then the shot's end
        EXPECT_EQ(byteOf(kShot, kEntityStateFlags), 0);
        EXPECT_EQ(callsOf(entry::kSpawnEffectAAtPoint).size(), effects + 1);
    }
    ASSERT_FALSE(callsOf(entry::kPlaySound).empty());
    EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1] & 0xFFFF, 55u);
}

TEST_F(Shots, PushesFollowTheShotsMotion) {
    struct Case {
        uint8_t energy, motion, type, entityClass;
        uint16_t x, y;
        uint8_t energyLeft;
    };
    // The push equals the shot's energy for 3 and 6, but 7 and 9 push with a step of 8: 100 - 8 =
    // 92, and diagonally (3 x 8 + 1) >> 2 = 6 on each axis. Type 40 is pushed without damage,
    // class 0x13 and type 25 are damaged without a push, and type 28 gets neither.
    const Case cases[] = {
        {6, 8, 0, 3, 106, 100, 14},   {7, 4, 0, 3, 92, 100, 13},   {9, 10, 0, 3, 106, 106, 11},
        {3, 8, 40, 3, 103, 100, 20},  {3, 8, 0, 0x13, 100, 100, 17}, {3, 8, 28, 3, 100, 100, 20},
        {3, 8, 25, 3, 100, 100, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.energy) << " dir " << int(c.motion) << " type " << int(c.type));
        enemy(4, 100, 100, 20);
        setByte(4, kEntityType, c.type);
        setByte(4, kEntityClass, c.entityClass);
        shot(kShot, 100, 100, 0x80, c.energy);
        setByte(kShot, kEntityMotionBits, c.motion);
        resolve();
        EXPECT_EQ(wordOf(4, kEntityX), c.x);
        EXPECT_EQ(wordOf(4, kEntityY), c.y);
        EXPECT_EQ(byteOf(4, kEntityEnergy), c.energyLeft);
        EXPECT_EQ(byteOf(kShot, kEntityStateFlags), 0);
        if (c.type == 28) {
            EXPECT_EQ(byteOf(4, kEntityRefreshFlags), 0);
        }
    }
    // No motion: no push, but the target's direction fields are cleared.
    enemy(4, 100, 100, 20);
    setWord(4, kEntityFacing, 5);
    setWord(4, kEntityRequestedDir, 5);
    shot(kShot, 100, 100, 0x80, 3);
    resolve();
    EXPECT_EQ(wordOf(4, kEntityFacing), 0);
    EXPECT_EQ(wordOf(4, kEntityRequestedDir), 0);
    EXPECT_EQ(wordOf(4, kEntityX), 100);
}

// The target's control mode takes the side of the shooter, here 0x81. The hit goes to the targets
// tally of player 2 and leaves both kill counters at 0, and side 1 selects the 300 point entry.
TEST_F(Shots, AnActivationTargetCountsForTheShooterAndNotAsAKill) {
    enemy(6, 100, 100, 2, 1);
    setByte(6, kEntityClass, kActivationTargetClass);
    shot(kShot, 100, 100, 0x81, 9);
    resolve();
    EXPECT_EQ(byteOf(6, kEntityControlMode), 0x81);
    EXPECT_EQ(peekWord(var(kTargetsTally + 2)), 1);
    EXPECT_EQ(peekWord(var(kKilledTally + 2)), 0);
    EXPECT_EQ(peekWord(var(kLevelKills)), 0);
    EXPECT_EQ(peekLong(var(kPlayerScore + 4)), 0x80000000u + 300u);
    EXPECT_TRUE(callsOf(entry::kDropPickup).empty());
    ASSERT_FALSE(callsOf(entry::kPlaySound).empty());
    EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1] & 0xFFFF, 28u);
}

TEST_F(Shots, AGroupTriggerFiresBeforeTheDrop) {
    enemy(7, 100, 100, 1);
    setByte(7, kEntityGroupTrigger, 0x0C);
    // The member kill leaves A6 on player1Entity; the shot pass keeps its own A6 around it.
    fakeRoutine(entry::kKillGroupMembers, [this] {
        // Logs the call and then overwrites A6, so the later kEndShotChain depends on the pass
        // having saved its own value.
        log(entry::kKillGroupMembers);
        setA(6, record(kP1));
    });
    pokeLong(var(kPlayerScore), 1000);
    shot(kShot, 100, 100, 0x80, 9);
    resolve();
    // No hit sound appears, because this shot kills outright. Both group routines receive the
    // trigger number in D0, zero extended to a full long, and the field is cleared afterwards.
    EXPECT_EQ(order_, (std::vector<uint32_t>{entry::kFireMapTrigger, entry::kKillGroupMembers, entry::kDropPickup,
                                             entry::kEndShotChain}));
    ASSERT_GE(callsOf(entry::kFireMapTrigger).size(), 1u);
    EXPECT_EQ(callsOf(entry::kFireMapTrigger)[0].d[0], 0x0Cu);
    ASSERT_GE(callsOf(entry::kKillGroupMembers).size(), 1u);
    EXPECT_EQ(callsOf(entry::kKillGroupMembers)[0].d[0], 0x0Cu);
    EXPECT_EQ(byteOf(7, kEntityGroupTrigger), 0);
    EXPECT_EQ(peekLong(var(kPlayerScore)), 0x80000000u + 950u);
    ASSERT_FALSE(callsOf(entry::kSpawnEffectAAtPoint).empty());
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtPoint).back().a[6], record(22));
}

TEST_F(Shots, BoxesThatMeetOnAnEdgeOverlap) {
    // The enemy's box is 92-108 both ways, the shot's its position +-2. Each edge touching is a
    // hit; one pixel further apart is none.
    struct Case {
        const char* name;
        uint16_t x, y;
        bool hit;
    };
    // For example, a shot at y 110 starts at 108, which is the target's last row, so it hits; at
    // 111 it starts at 109 and misses. A miss leaves the shot active with its flags at 0x80.
    const Case cases[] = {
        {"shot top on target bottom", 100, 110, true},  {"shot top below it", 100, 111, false},
        {"shot bottom on target top", 100, 90, true},   {"shot bottom above it", 100, 89, false},
        {"shot left on target right", 110, 100, true},  {"shot left past it", 111, 100, false},
        {"shot right on target left", 90, 100, true},   {"shot right short of it", 89, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemy(2, 100, 100, 20);
        shot(kShot, c.x, c.y, 0x80, 3);
        resolve();
        EXPECT_EQ(byteOf(2, kEntityEnergy), c.hit ? 17 : 20);
        EXPECT_EQ(byteOf(kShot, kEntityStateFlags), c.hit ? 0 : 0x80);
    }
}

TEST_F(Shots, EnemyShotsPushPlayersByTheirType) {
    // Player 1 at (100, 100), last at (90, 95), speed 4, facing `facing`, energy 30; the shot
    // deals 4. The push table sends facing 3 up-right.
    pokeByte(kPushDirectionByFacing + 3, 9);
    struct Case {
        const char* name;
        uint8_t type, weaponKind;
        uint16_t facing;
        uint16_t x, y;
        bool linked;  // the shot keeps the player as the entity it hit last
    };
    // Type 16 uses a step of 6 at speed 4, so 100 - 6 = 94, or 4 per axis on a diagonal. Type 8
    // gives x = 90 and y = 95 + 4 = 99. Type 28 looks up 9, up-right, for facing 3 and applies y
    // as given but x reversed, hence 96 and 96. Type 41 with weapon 32 adds the shot's step of (3,
    // -7).
    const Case cases[] = {
        {"16: driven back along its own facing", 16, 0, 8, 94, 100, false},
        {"16: a diagonal facing", 16, 0, 10, 96, 96, false},
        {"8: back to the last x, 4 below the last y", 8, 0, 8, 90, 99, true},
        {"28: the table's direction, x back and y on", 28, 0, 3, 96, 96, true},
        {"41 of weapon 32: moved by the shot's step", 41, 32, 8, 103, 93, false},
        {"41 of another weapon: not moved", 41, 5, 8, 100, 100, true},
        {"another type: not moved", 3, 32, 8, 100, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(kP1, 100, 100, 30);
        setWord(kP1, kEntityPrevX, 90);
        setWord(kP1, kEntityPrevY, 95);
        setWord(kP1, kEntityFacing, c.facing);
        shot(kShot, 100, 100, 0x05, 4);
        setByte(kShot, kEntityType, c.type);
        setByte(kShot, kEntityWeaponKind, c.weaponKind);
        setWord(kShot, kEntityStepX, 3);
        // The step is set in all cases, which shows that the other types ignore it.
        setWord(kShot, kEntityStepY, static_cast<uint16_t>(-7));
        resolve();
        EXPECT_EQ(wordOf(kP1, kEntityX), c.x);
        EXPECT_EQ(wordOf(kP1, kEntityY), c.y);
        EXPECT_EQ(longOf(kShot, kEntityLinkedEntity), c.linked ? record(kP1) : 0u);
        EXPECT_EQ(byteOf(kP1, kEntityEnergy), 26);
    }
}

TEST_F(Shots, AShoveCostsTheComputerPartnerOneEnergyWhateverItsShare) {
    for (uint8_t flags : {uint8_t{0x01}, uint8_t{0x21}}) {
        SCOPED_TRACE(int(flags));
        player(kP2, 100, 100, 30);
        setByte(kP2, kEntityBehaviourFlags, flags);
        pokeWord(var(kPartnerDamagePercent), 50);
        shot(kShot, 100, 100, 0x05, 9);
        setByte(kShot, kEntityType, 8);
        resolve();
        // With flags 0x21 the loss is 1, so 30 becomes 29; a 50% share of 9 would have left 26.
        // Without the partner bit the full 9 is taken, leaving 21.
        EXPECT_EQ(byteOf(kP2, kEntityEnergy), flags == 0x21 ? 29 : 21);
        EXPECT_EQ(byteOf(kP2, kEntityRefreshFlags), 0x81);
        // Type 8 places the player 4 below its last y, which is 100 here.
        EXPECT_EQ(wordOf(kP2, kEntityY), 104);
    }
}

TEST_F(Shots, AnArmourPickupInTheAirIsNotPushed) {
    // The animation table of the armour pickup: no push while its arc byte is 1 to 127.
    struct Case {
        uint32_t animTable;
        uint8_t arc;
        bool pushed;
    };
    // The arc byte is tested as signed: 1 and 127 are positive and block the push, while 0 and
    // 128, which reads as -128, do not. With another animation table the arc has no influence.
    const Case cases[] = {
        {kPickupArmourAnimTable, 1, false}, {kPickupArmourAnimTable, 127, false},
        {kPickupArmourAnimTable, 0, true},  {kPickupArmourAnimTable, 128, true},
        {kAnimTable, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.animTable << " arc " << int(c.arc));
        enemy(4, 100, 100, 20);
        setLong(4, kEntityAnimTablePtr, c.animTable);
        setByte(4, kEntityArcHeight, c.arc);
        shot(kShot, 100, 100, 0x80, 3);
        setByte(kShot, kEntityMotionBits, 8);
        resolve();
        EXPECT_EQ(wordOf(4, kEntityX), c.pushed ? 103 : 100);
        // The hit bit follows the push: a target that is not pushed is not marked as hit, even
        // though it loses energy.
        EXPECT_EQ(byteOf(4, kEntityStateFlags) & (1u << kHitBit), c.pushed ? 2u : 0u);
        EXPECT_EQ(byteOf(4, kEntityEnergy), 17) << "damaged either way";
    }
}

TEST_F(Shots, AHitTakesAnEnemyOffItsRouteUnlessItsTypeKeepsIt) {
    struct Case {
        uint8_t type, flags;
        uint8_t flagsAfter;
        uint16_t aiLevel, route, rethink;
    };
    // Bit 4 (0x10) of the flags means the enemy is on a route. A hit clears it, sets the AI level
    // to 10 and zeroes route and rethink timer. An enemy already off its route keeps its values,
    // as do types 9 and 17, which stay on theirs.
    const Case cases[] = {
        {0, 0x11, 0x01, 10, 0, 0},  {3, 0x13, 0x03, 10, 0, 0},  {0, 0x01, 0x01, 4, 7, 9},
        {9, 0x11, 0x11, 4, 7, 9},   {17, 0x11, 0x11, 4, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " flags " << int(c.flags));
        enemy(4, 100, 100, 20);
        setByte(4, kEntityType, c.type);
        setByte(4, kEntityBehaviourFlags, c.flags);
        setWord(4, kEntityAiLevel, 4);
        setWord(4, kEntityRouteNumber, 7);
        setWord(4, kEntityRethinkTimer, 9);
        shot(kShot, 100, 100, 0x80, 3);
        resolve();
        EXPECT_EQ(byteOf(4, kEntityBehaviourFlags), c.flagsAfter);
        EXPECT_EQ(wordOf(4, kEntityAiLevel), c.aiLevel);
        EXPECT_EQ(wordOf(4, kEntityRouteNumber), c.route);
        EXPECT_EQ(wordOf(4, kEntityRethinkTimer), c.rethink);
        EXPECT_EQ(byteOf(4, kEntityEnergy), 17);
    }
}

TEST_F(Shots, TypeTwentyThreeTurnsAgainstTheShotAndStops) {
    // Stand-ins: the reverse of right (8) is left (4); every direction's animation is 2, which
    // the cease-fire remap turns into 5.
    fakeRoutine(entry::kReverseDirection, [] {
        // Any input but 8 returns 0x77, so passing the enemy's own facing of 2 instead of the
        // shot's would show up in the result.
        Sim68k::D(1).setWord(Sim68k::D(1).getWord() == 8 ? 4 : 0x77);
    });
    fakeRoutine(entry::kDirectionToAnimNumber, [] { Sim68k::D(0).setWord(2); });
    fakeRoutine(entry::kRemapAnimationIfCeaseFire, [] { Sim68k::D(0).setWord(Sim68k::D(0).getWord() + 3); });
    // Entry 5 gets its own offset, since the 0x20 from SetUp() is shared with other animations and
    // could not be told apart.
    words(kAnimTable + 2 * 5, {0x60});
    // The target animation is 2 + 3 = 5. Starting from 1 it must be switched; starting from 5 it
    // is already running, and the marker values in the previous index and script pointer must
    // survive.
    for (uint16_t animBefore : {uint16_t{1}, uint16_t{5}}) {
        SCOPED_TRACE(animBefore);
        enemy(4, 100, 100, 20);
        setByte(4, kEntityType, kTypeTurnsOnHit);
        setByte(4, kEntityBehaviourFlags, 0x13);
        setWord(4, kEntityFacing, 2);
        setWord(4, kEntityAnimIndex, animBefore);
        setWord(4, kEntityPrevAnimIndex, 0x33);
        setLong(4, kEntityScriptPtr, 0x12345678);
        shot(kShot, 100, 100, 0x80, 3);
        setWord(kShot, kEntityFacing, 8);
        resolve();
        // From 0x13, bit 4 (route) and bit 0 (behaviour) are cleared and bit 1 is kept.
        EXPECT_EQ(byteOf(4, kEntityBehaviourFlags), 0x02) << "off its route, its behaviour stopped";
        EXPECT_EQ(wordOf(4, kEntityFacing), 4);
        EXPECT_EQ(wordOf(4, kEntityAnimIndex), 5);
        if (animBefore == 1) {
            EXPECT_EQ(wordOf(4, kEntityPrevAnimIndex), 1);
            EXPECT_EQ(longOf(4, kEntityScriptPtr), kAnimTable + 0x60);
        } else {
            EXPECT_EQ(wordOf(4, kEntityPrevAnimIndex), 0x33) << "already running: not restarted";
            EXPECT_EQ(longOf(4, kEntityScriptPtr), 0x12345678u);
        }
        EXPECT_EQ(byteOf(4, kEntityEnergy), 17);
    }
}

}  // namespace
}  // namespace game::update::test
