/*
 * Exercises how enemy records are created: from a definition and its type, from a parked record,
 * and by bare reservation. SetUp() builds small definition, route, animation and type tables in
 * emulated memory, and spawn() passes a definition number and position in registers to the routine
 * under test. A new enemy takes the next free record from a cursor over the pool, is filled in,
 * and is then handed to a set-up routine chosen by its type. Successive spawns in one test
 * therefore land in records 0, 1, 2 and so on, which the record numbers in the checks rely on.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/update_fixture.h"
#include "tests/harness/registers.h"

namespace game::update::test {
namespace {

constexpr uint32_t kDefs = 0x160000;
constexpr uint32_t kRoutes = 0x161000;
constexpr uint32_t kSpawnAnimTable = 0x162000;
constexpr uint32_t kParked = 0x163000;
constexpr uint32_t kGraphics = 0x164000;
constexpr int32_t kSlot = 0xB4E;  // the first enemy type's sprite slot
constexpr uint32_t kNothing = 0x8F05C;

uint32_t typeRecord(int t) { return kEnemyTypeTable + static_cast<uint32_t>(t * kEnemyTypeSize); }
// Definitions are numbered from 0, and the number also ends up as the enemy's side byte.
uint32_t definition(int n) { return kDefs + static_cast<uint32_t>(n * kEnemyDefinitionSize); }

class Spawn : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        for (int n = 0; n < 101; ++n) clearRecord(n);
        pokeLong(var(kEnemyDefsPtr), kDefs);
        pokeLong(var(kEnemyRouteTablePtr), kRoutes);
        // Word offsets indexed by route number: route 3 resolves to kRoutes + 0x40 and route 2 to
        // kRoutes + 0x30. Route 0 means no route and leaves the pointer at 0.
        words(kRoutes, {0x10, 0x20, 0x30, 0x40});
        pokeLong(var(kEnemyPoolCursor), record(0));
        pokeWord(var(kEnemyPoolLeft), kEnemyPoolSize);
        pokeWord(var(kThinkStagger), 1);
        // Each type's set-up entry points to a routine that does nothing, so a test sees the plain
        // result unless it installs another entry.
        for (uint32_t t = 0; t < kEnemyTypeCount; ++t) pokeLong(kEnemyTypeInitTable + 4 * t, kNothing);
        // Type 5: animated; type 6: no animation table.
        for (int t : {5, 6}) {
            pokeLong(typeRecord(t) + kTypeAnimTable, t == 5 ? kSpawnAnimTable : 0);
            pokeLong(typeRecord(t) + kTypeBehaviour, kBehaviour);
            pokeWord(typeRecord(t) + kTypeSpriteSlot, kSlot);
            pokeByte(typeRecord(t) + kTypeEntityClass, 0x13);
            pokeWord(typeRecord(t) + kTypeFrame, 77);
            pokeLong(typeRecord(t) + kTypeMuzzleOffsets, 0x9C000);
        }
        pokeLong(var(kSlot), kGraphics);
        // A sprite slot holds the graphics pointer, then the size class as a word at 4 and the
        // colour byte at 6. The lookalike sprites keep their colour at the same offset.
        words(var(kSlot + 4), {7, 0x0C0C});
        pokeWord(kSpawnAnimTable + 2 * 5, 0x100);
        pokeWord(kSpawnAnimTable + 2 * 0x102, 0x200);
        pokeByte(kAnimationDirections + 5, 6);
        pokeByte(kAnimationDirections + 0x102, 9);
        define(3, 5);
        // The high word is filler: the layer must come out as 2, so just the low word may be used.
        fakeRoutine(entry::kTileAttrAtHotspot, [] { Sim68k::D(0).value = static_cast<int32_t>(0x44440002u); });
        fakeRoutine(kNothing);
        fakeRoutine(entry::kRandomByte, [this] { Sim68k::D(0).setByte(random_); });
        fakeRoutine(entry::kVelocityFromDirection, [] {
            // Folds both inputs into the x result, so one check on the step proves that speed and
            // direction were both passed correctly.
            Sim68k::D(0).setWord(static_cast<uint16_t>(Sim68k::D(0).getWord() * 10 + Sim68k::D(1).getWord()));
            Sim68k::D(1).setWord(0x55);
        });
    }
    void define(int n, uint16_t type, uint16_t fireInterval = 17, uint16_t animation = 0x0102, uint16_t route = 3) {
        // The 0x01 in the high bytes of the second and fourth words must not reach the entity,
        // whose energy and weapon kind are bytes: 0x0140 gives 0x40 and 0x0111 gives 0x11. The
        // word 0x0304 splits into shot speed 3 and shot range 4.
        words(definition(n), {type, 0x0140, 9, 0x0111, fireInterval, 12, 0x0304, 6, route, animation});
    }
    void spawn(uint16_t n, uint16_t x = 200, uint16_t y = 96) {
        setD(0, n);
        setD(6, x);
        setD(7, y);
        call(entry::kSpawnEnemy);
    }
    uint8_t random_ = 0;
};

TEST_F(Spawn, AnEnemyIsMadeFromItsDefinitionAndType) {
    vxtest::fillRegisters(A5);
    const vxtest::Registers before = vxtest::registers();
    spawn(3);
    // D0 is 0 on success, with A4 on the new record and A0 on the record of its type. A1, A5, A6,
    // D3 and D5 must come back unchanged.
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(a(4), record(0));
    EXPECT_EQ(a(0), typeRecord(5));
    for (int r : {1, 5, 6}) EXPECT_EQ(a(r), before.a[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(d(3), before.d[3]);
    EXPECT_EQ(d(5), before.d[5]);
    EXPECT_EQ(d(1) & 0xFFFF, 96u);
    EXPECT_EQ(byteOf(0, kEntityStateFlags), 0xC1);
    EXPECT_EQ(wordOf(0, kEntityX), 200);
    EXPECT_EQ(wordOf(0, kEntityPrevY), 96);
    EXPECT_EQ(byteOf(0, kEntitySide), 3);
    EXPECT_EQ(byteOf(0, kEntityType), 5);
    EXPECT_EQ(byteOf(0, kEntityEnergy), 0x40);
    EXPECT_EQ(wordOf(0, kEntitySpeed), 9);
    EXPECT_EQ(byteOf(0, kEntityWeaponKind), 0x11);
    // The interval of 17 is scaled by 25/17 to 25.
    EXPECT_EQ(wordOf(0, kEntityReloadPeriod), 25);
    EXPECT_EQ(wordOf(0, kEntityWeaponPower), 12);
    EXPECT_EQ(byteOf(0, kEntityShotSpeed), 3);
    EXPECT_EQ(byteOf(0, kEntityShotRange), 4);
    EXPECT_EQ(wordOf(0, kEntityAiLevel), 6);
    EXPECT_EQ(wordOf(0, kEntityRouteNumber), 3);
    EXPECT_EQ(longOf(0, kEntityRoutePtr), kRoutes + 0x40);
    EXPECT_EQ(byteOf(0, kEntityBehaviourFlags), 1u << kOnRouteBit);
    EXPECT_EQ(longOf(0, kEntityBehaviourPtr), kBehaviour);
    EXPECT_EQ(longOf(0, kEntityMuzzleOffsets), 0x9C000u);
    EXPECT_EQ(longOf(0, kEntityGraphicsPtr), kGraphics);
    EXPECT_EQ(wordOf(0, kEntitySizeClass), 7);
    EXPECT_EQ(byteOf(0, kEntityColour), 0x0C);
    EXPECT_EQ(byteOf(0, kEntityClass), 0x13);
    EXPECT_EQ(wordOf(0, kEntityFrame), 77);
    EXPECT_EQ(byteOf(0, kEntityThinkTimer), 4);
    EXPECT_EQ(wordOf(0, kEntityStepBurst), 0xFFFF);
    EXPECT_EQ(wordOf(0, kEntityLayer), 2);
    // Animation 0x102: its script, and a direction whose high byte is the animation's.
    EXPECT_EQ(wordOf(0, kEntityAnimIndex), 0x0102);
    EXPECT_EQ(wordOf(0, kEntityPrevAnimIndex), 0x0102);
    EXPECT_EQ(longOf(0, kEntityScriptPtr), kSpawnAnimTable + 0x200);
    EXPECT_EQ(wordOf(0, kEntityRequestedDir), 0x0109);
    EXPECT_EQ(wordOf(0, kEntityFacing), 0x0109);
    EXPECT_EQ(byteOf(0, kEntityMotionBits), 9);
    EXPECT_EQ(callsOf(kNothing).size(), 1u);
}

TEST_F(Spawn, FireIntervalsAreScaledByTwentyFiveSeventeenths) {
    struct Case {
        uint16_t interval, period;
    };
    // The division truncates: 100 x 25 = 2500, and 2500 / 17 gives 147. The interval 44564 yields
    // 65535, the largest quotient a 68000 word division can hold.
    const Case cases[] = {{0, 0}, {1, 1}, {17, 25}, {34, 50}, {100, 147}, {44564, 65535}, {44565, 0x000D}};
    // From 44565 up the quotient overflows: the low word of interval x 25 (0x11000D) stays.
    int n = 0;
    for (const Case& c : cases) {
        define(1, 6, c.interval);
        spawn(1);
        EXPECT_EQ(wordOf(n, kEntityReloadPeriod), c.period) << c.interval;
        ++n;
    }
}

TEST_F(Spawn, EnemiesOfOneFrameThinkOneAfterAnother) {
    define(4, 6, 17, 0x0102, 0);
    for (int i = 0; i < 3; ++i) spawn(4);
    // Each new enemy takes the current stagger value as its rethink timer and raises it by one,
    // which spreads the work over successive frames.
    EXPECT_EQ(wordOf(0, kEntityRethinkTimer), 1);
    EXPECT_EQ(wordOf(1, kEntityRethinkTimer), 2);
    EXPECT_EQ(wordOf(2, kEntityRethinkTimer), 3);
    // Without an animation table: no script and no direction, but the definition's animation.
    EXPECT_EQ(longOf(0, kEntityScriptPtr), 0u);
    EXPECT_EQ(wordOf(0, kEntityFacing), 0);
    EXPECT_EQ(wordOf(0, kEntityAnimIndex), 0x0102);
    EXPECT_EQ(longOf(0, kEntityRoutePtr), 0u);
    EXPECT_EQ(byteOf(0, kEntityBehaviourFlags), 0);
    // A full pool: nothing made, the stagger stays.
    for (int n = 3; n < 20; ++n) place(n, 0, 0);
    spawn(4);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    // After a failure A4 points to record 50, which is outside the enemy pool, so a caller has to
    // test D0 before using A4.
    EXPECT_EQ(a(4), record(50));
    EXPECT_EQ(a(0), definition(4));
    EXPECT_EQ(peekWord(var(kThinkStagger)), 4);
}

TEST_F(Spawn, AParkedEnemyComesBackFromItsRecord) {
    words(kParked, {300, 400});
    poke(kParked + 4, {0x21, 5, 7, 0x85, 0x0A, 2, 33, 3, 0x0E, 0x93, 4, 5, 0xF0, 9});
    pokeWord(kParked + 0x12, 0x0ABC);
    pokeLong(var(kAiLevelRowsPtr), 0x170000);
    setA(6, kParked);
    call(entry::kReviveParkedEnemy);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(a(1), 0x170000u);
    EXPECT_EQ(a(6), kParked);
    EXPECT_EQ(wordOf(0, kEntityX), 300);
    EXPECT_EQ(byteOf(0, kEntityType), 5);
    EXPECT_EQ(byteOf(0, kEntitySide), 3);
    // The two stored bytes widen differently: the reload byte 0x93 is sign extended to 0xFF93,
    // while the power byte 0xF0 becomes 0x00F0.
    EXPECT_EQ(wordOf(0, kEntityReloadPeriod), 0xFF93);
    EXPECT_EQ(wordOf(0, kEntityWeaponPower), 0xF0);
    EXPECT_EQ(byteOf(0, kEntityGroupId), 0x0A);
    EXPECT_EQ(byteOf(0, kEntityGroupTrigger), 9);
    EXPECT_EQ(wordOf(0, kEntityAnimIndex), 5);
    EXPECT_EQ(wordOf(0, kEntityPrevAnimIndex), 0);
    // Animation 5 supplies both the script, at offset 0x100, and the direction, 6, through the
    // same tables a fresh spawn uses.
    EXPECT_EQ(longOf(0, kEntityScriptPtr), kSpawnAnimTable + 0x100);
    EXPECT_EQ(wordOf(0, kEntityFacing), 6);
    EXPECT_EQ(wordOf(0, kEntityFrame), 33);
    EXPECT_EQ(wordOf(0, kEntityRouteStep), 0x0ABC);
    EXPECT_EQ(longOf(0, kEntityRoutePtr), kRoutes + 0x30);
    EXPECT_EQ(wordOf(0, kEntityRethinkTimer), 1);
    EXPECT_EQ(byteOf(0, kEntityStateFlags), 0xC1);
    // Bit 7 of the definition: never revived, nothing allocated.
    pokeByte(kParked + kParkedDefinition, 0x83);
    call(entry::kReviveParkedEnemy);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    // The cursor is still where the first revival left it, so the refusal came before any record
    // was taken.
    EXPECT_EQ(peekLong(var(kEnemyPoolCursor)), record(1));
}

TEST_F(Spawn, ReservingOnlyTestsForRoom) {
    // The kind in D0 selects a word offset from the start of the definitions: entry 1 holds 0x28,
    // so A0 becomes kDefs + 0x28.
    words(kDefs, {0, 0x28});
    // Bit 7 of the state flags marks a record as in use. Record 0 is skipped for that reason,
    // while record 1 has other bits set but counts as free.
    place(0, 5, 5, 0x80);
    place(1, 5, 5, 0x01);  // inactive: taken and cleared
    setD(0, 1);
    call(entry::kReserveEnemyOfKind);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(a(0), kDefs + 0x28);
    EXPECT_EQ(a(4), record(1));
    EXPECT_EQ(byteOf(1, kEntityStateFlags), 0);
    EXPECT_EQ(wordOf(1, kEntityX), 0);
    EXPECT_EQ(peekLong(var(kEnemyPoolCursor)), record(2));
    for (int n = 0; n < 20; ++n) place(n, 0, 0);
    setD(0, 1);
    call(entry::kReserveEnemyOfKind);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
}

TEST_F(Spawn, TheTypesOwnSetUpFollows) {
    pokeLong(kEnemyTypeInitTable + 4 * 5, entry::kInitBossEnemy);
    spawn(3, 200, 96);
    // The boss point is the spawn position plus 16 on both axes. This set-up also changes the
    // layer from 2 to 3 and drops bit 6 from the state flags, 0xC1 to 0x81.
    EXPECT_EQ(peekWord(var(kBossPointX)), 216);
    EXPECT_EQ(peekWord(var(kBossPointY)), 112);
    EXPECT_EQ(peekLong(var(kBossEntityPtr)), record(0));
    EXPECT_EQ(peekWord(var(kBossEnergyMax)), 0x40);
    EXPECT_EQ(wordOf(0, kEntityLayer), 3);
    EXPECT_EQ(byteOf(0, kEntityStateFlags), 0x81);
    EXPECT_EQ(d(0), 0u);

    pokeLong(kEnemyTypeInitTable + 4 * 5, entry::kInitEnemyIgnoreRoute);
    spawn(3);
    // The on-route bit is cleared, but the route pointer filled in earlier stays.
    EXPECT_EQ(byteOf(1, kEntityBehaviourFlags), 0);
    EXPECT_EQ(longOf(1, kEntityRoutePtr), kRoutes + 0x40);

    pokeLong(kEnemyTypeInitTable + 4 * 5, entry::kInitEnemyRandomDelay);
    random_ = 0xFF;
    spawn(3);
    // Works out to 25 + 60 - 32 = 53. The set-up also overrides the definition: animation 0x0102
    // moves to the previous index, and weapon kind 0x11 is replaced by 26.
    EXPECT_EQ(wordOf(2, kEntityRethinkTimer), 25 + 0x3C - 32);
    EXPECT_EQ(wordOf(2, kEntityAnimIndex), 0);
    EXPECT_EQ(wordOf(2, kEntityPrevAnimIndex), 0x0102);
    EXPECT_EQ(byteOf(2, kEntityWeaponKind), 26);

    // Fixed direction: route 3 is octant 2; route 0 draws a random octant.
    for (uint8_t i = 0; i < 8; ++i) pokeByte(0x98438 + i, static_cast<uint8_t>(0x10 + i));
    pokeLong(kEnemyTypeInitTable + 4 * 5, entry::kInitEnemyFixedDirection);
    random_ = 0x0D;
    spawn(3);
    // Route 3 selects octant 2, one less than the route number, and its table byte is 0x12. The
    // step then comes from speed 9 and that direction.
    EXPECT_EQ(wordOf(3, kEntityFacing), 0x12);
    EXPECT_EQ(wordOf(3, kEntityRequestedDir), 0x12);
    EXPECT_EQ(wordOf(3, kEntityStepX), 9 * 10 + 0x12);
    EXPECT_EQ(wordOf(3, kEntityStepY), 0x55);
    EXPECT_EQ(d(1) & 0xFFFF, 0x55u);
    define(3, 5, 17, 0x0102, 0);
    spawn(3);
    // With route 0 the random byte 0x0D is reduced to its low three bits, 5, giving 0x15.
    EXPECT_EQ(wordOf(4, kEntityFacing), 0x15);

    // A table entry that is no routine's instruction runs nothing.
    pokeLong(kEnemyTypeInitTable + 4 * 5, entry::kInitEnemyCycleFromRange + 2);
    spawn(3);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(byteOf(5, kEntityBehaviourFlags), 0);
    EXPECT_EQ(byteOf(5, kEntityStateFlags), 0xC1);

    // Type 43 and above: no set-up at all.
    define(3, 43);
    // The table was filled with kNothing, so an unchanged call count shows that the type limit
    // stopped the lookup.
    const size_t before = callsOf(kNothing).size();
    spawn(3);
    EXPECT_EQ(callsOf(kNothing).size(), before);
    EXPECT_EQ(d(0), 0u);
}

TEST_F(Spawn, LookalikesWearAPlayersGraphics) {
    pokeLong(var(kLookalikeSprite1), 0x180000);
    pokeByte(var(kLookalikeSprite1 + 6), 0x0D);
    pokeLong(var(kLookalikeSprite2), 0x190000);
    pokeByte(var(kLookalikeSprite2 + 6), 0x0E);
    pokeWord(kLookalikeAnimTable + 2 * 0x102, 0x300);
    pokeLong(kEnemyTypeInitTable + 4 * 5, entry::kInitPlayerLookalike);
    // A random byte of 2 yields the first player's graphics and 3 the second's.
    for (uint8_t r : {uint8_t{2}, uint8_t{3}}) {
        random_ = r;
        spawn(3);
    }
    EXPECT_EQ(longOf(0, kEntityGraphicsPtr), 0x180000u);
    EXPECT_EQ(byteOf(0, kEntityColour), 0x0D);
    EXPECT_EQ(longOf(1, kEntityGraphicsPtr), 0x190000u);
    EXPECT_EQ(byteOf(1, kEntityColour), 0x0E);
    // Graphics, colour and animation table are replaced, but the size class still comes from the
    // type's own sprite slot. The script has to be looked up again in the new table, where
    // animation 0x102 is at offset 0x300.
    EXPECT_EQ(wordOf(1, kEntitySizeClass), 7);
    EXPECT_EQ(longOf(1, kEntityAnimTablePtr), kLookalikeAnimTable);
    EXPECT_EQ(longOf(1, kEntityScriptPtr), kLookalikeAnimTable + 0x300);
    EXPECT_EQ(wordOf(1, kEntityPrevAnimIndex), 0x0102);
}

}  // namespace
}  // namespace game::update::test
