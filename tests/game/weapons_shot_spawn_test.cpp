/*
 * Checks the common spawn routine that fills a shot from its owner, a sprite descriptor in A1, a
 * script in A2 and the values in D0 to D3, and the small routine that derives the pierce flag.
 * SetUp loads all of these with distinct values, so that a field filled from the wrong source
 * shows. The success test follows them into the record and into the host service calls; the
 * full-pool test checks that a failed spawn leaves memory and registers as they were, apart from
 * the result in D0, A4 and the flags.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/weapons_fire_fixture.h"

namespace game::weapons::test {
namespace {

inline constexpr uint32_t kOwnerMuzzles = 0x121000;
inline constexpr uint32_t kSlot = 0x122000;  // a sprite descriptor

// Holds a complete, valid set of spawn inputs. D0, D2 and D3 have set high words to show that just
// their low words reach the shot.
class ShotSpawn : public FireTest {
protected:
    void SetUp() override {
        FireTest::SetUp();
        // The owner's own muzzle table: octant k gives (k, -k).
        for (uint16_t k = 0; k < 8; ++k) {
            // An entry is two words, x then y, so octant k lies 4 * k bytes into the table.
            pokeWord(kOwnerMuzzles + 4u * k, k);
            pokeWord(kOwnerMuzzles + 4u * k + 2, static_cast<uint16_t>(-k));
        }
        pokeLong(kFirer + kEntityMuzzleOffsets, kOwnerMuzzles);
        pokeLong(kSlot, 0x00456789);
        pokeWord(kSlot + 4, kShotSizeClass);
        pokeByte(kSlot + 6, 3);  // the descriptor's colour is not used
        pokeByte(kFirer + kEntityWeaponKind, 0x85);
        pokeByte(kFirer + kEntityShotSpeed, 6);
        pokeByte(kFirer + kEntityShotRange, 9);
        pokeWord(kFirer + kEntityReloadPeriod, 0x1234);
        pokeWord(kFirer + kEntityReloadTimer, 0x0777);
        pokeWord(kFirer + kEntityWeaponPower, 0x0321);
        // The direction code is the low four bits; the shot must receive 9, not 0x39.
        pokeWord(kFirer + kEntityFacing, 0x30 | 9);  // up-right, with bits above the code
        setA(1, kSlot);
        setA(2, 0x000A0400);  // the script
        setA(0, 0x0A0A0A0A);
        setA(3, 0x0B0B0B0B);
        setD(0, 0xFFFF0004);
        setD(1, 0x00000105);
        setD(2, 0x00020033);
        setD(3, 0x00030007);
        for (int n = 4; n < 8; ++n) setD(n, 0x01010101u * static_cast<uint32_t>(n));
    }
};

TEST_F(ShotSpawn, ShotStartsAtTheOwnersMuzzleWithItsFieldsAndStep) {
    call(entry::kSpawnShot);
    const uint32_t s = shot(0);
    ASSERT_EQ(a(4), s);
    EXPECT_EQ(d(0), 0u);
    // Success is D0 = 0 with Z set, so a caller can branch on the flags straight away.
    EXPECT_TRUE(flagZ());
    EXPECT_FALSE(flagN());
    EXPECT_EQ(d(1), 0x105u);
    EXPECT_EQ(d(2), 0x00020033u);
    EXPECT_EQ(d(3), 0x00030007u);
    for (int n = 4; n < 8; ++n) EXPECT_EQ(d(n), 0x01010101u * static_cast<uint32_t>(n));
    EXPECT_EQ(a(0), 0x0A0A0A0Au);
    EXPECT_EQ(a(1), kSlot);
    // A2 enters with the script and leaves with the owner's muzzle table, so a caller that still
    // needs the script must keep its own copy.
    EXPECT_EQ(a(2), kOwnerMuzzles);
    EXPECT_EQ(a(3), 0x0B0B0B0Bu);
    EXPECT_EQ(a(6), kFirer);

    // Octant 1 muzzle (1, -1), owner foot (208, 312), less the shot's own foot (3, 5).
    EXPECT_EQ(peekWord(s + kEntityX), 206);
    // x is 208 + 1 - 3 = 206 and y is 312 - 1 - 5 = 306.
    EXPECT_EQ(peekWord(s + kEntityY), 306);
    EXPECT_EQ(peekWord(s + kEntityFacing), 9);
    EXPECT_EQ(peekWord(s + kEntityRequestedDir), 9);
    EXPECT_EQ(peekWord(s + kEntityFrame), 1);
    EXPECT_EQ(peekWord(s + kEntitySpeed), 4);
    // Speed 4 along a diagonal becomes 3 on each axis.
    EXPECT_EQ(sword(s + kEntityStepX), 3);
    EXPECT_EQ(sword(s + kEntityStepY), -3);
    EXPECT_EQ(peekWord(s + kEntityRange), 0x33);
    EXPECT_EQ(peekWord(s + kEntityImpactKind), 7);
    EXPECT_EQ(peekByte(s + kEntityEnergy), 5);
    EXPECT_EQ(peekLong(s + kEntityScriptPtr), 0x000A0400u);
    EXPECT_EQ(peekByte(s + kEntitySide), 0x05);
    EXPECT_EQ(peekByte(s + kEntityType), 0x11);
    EXPECT_EQ(peekByte(s + kEntityWeaponKind), 0x85);
    EXPECT_EQ(peekByte(s + kEntityShotSpeed), 6);
    EXPECT_EQ(peekByte(s + kEntityShotRange), 9);
    EXPECT_EQ(peekWord(s + kEntityReloadPeriod), 0x1234);
    // The reload period is copied but the timer starts at 0, although the owner's is 0x0777.
    EXPECT_EQ(peekWord(s + kEntityReloadTimer), 0);
    EXPECT_EQ(peekWord(s + kEntityWeaponPower), 0x0321);
    EXPECT_EQ(peekLong(s + kEntityMuzzleOffsets), kShotMuzzleOffsets);
    EXPECT_EQ(peekLong(s + kEntityGraphicsPtr), 0x00456789u);
    EXPECT_EQ(peekWord(s + kEntitySizeClass), kShotSizeClass);
    EXPECT_EQ(peekByte(s + kEntityColour), kShotColour);
    EXPECT_EQ(peekByte(s + kEntityStateFlags), 0xC1);
    EXPECT_EQ(peekByte(s + kEntityClass), 9);
    EXPECT_EQ(peekWord(s + kEntityLayer), 2);
    // Impact kind 7 is odd, yet the flag stays clear: spawning does not derive it, and a routine
    // that wants it must do so afterwards.
    EXPECT_EQ(peekByte(s + kEntityBehaviourFlags), 0);
    EXPECT_EQ(peekLong(s + kEntityBehaviourPtr), 0u);
    EXPECT_EQ(peekByte(var(kShooterColour)), 7);

    // The host is asked for octant 1's pair of the owner's table, and the launch direction is
    // recorded for the new shot.
    ASSERT_EQ(serviceCalls(13).size(), 1u);
    // Octant 1 times 4 bytes is the offset passed in D0.
    EXPECT_EQ(serviceCalls(13)[0].d[0] & 0xFFFF, 4u);
    EXPECT_EQ(serviceCalls(13)[0].a[2], kOwnerMuzzles);
    EXPECT_EQ(serviceCalls(13)[0].a[4], s);
    ASSERT_EQ(serviceCalls(4).size(), 1u);
    EXPECT_EQ(serviceCalls(4)[0].a[4], s);
    EXPECT_EQ(serviceCalls(4)[0].a[6], kFirer);
    EXPECT_EQ(serviceCalls(4)[0].d[1] & 0xFFFF, 9u);
}

TEST_F(ShotSpawn, FullPoolReportsMinusOneAndTouchesNothing) {
    fillShotPool();
    // A marker inside the pool makes sure the comparison covers data that is not uniform.
    pokeWord(shot(7) + kEntityX, 0x4242);
    std::vector<uint8_t> before;
    for (uint32_t i = 0; i < 50u * kEntityRecordSize; ++i) before.push_back(peekByte(shot(0) + i));
    pokeByte(var(kShooterColour), 0x3C);
    call(entry::kSpawnShot);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_TRUE(flagN());
    EXPECT_EQ(a(4), kNull);
    EXPECT_EQ(d(1), 0x105u);
    EXPECT_EQ(d(7), 0x07070707u);
    EXPECT_EQ(a(2), 0x000A0400u);
    for (uint32_t i = 0; i < before.size(); ++i) ASSERT_EQ(peekByte(shot(0) + i), before[i]) << i;
    // The shooter's colour is stored after a slot has been found, so a failed spawn leaves the old
    // one.
    EXPECT_EQ(peekByte(var(kShooterColour)), 0x3C);
    EXPECT_TRUE(serviceCalls(13).empty());
}

// Bit 0 of D3 sets 0x40 and leaves the other flags alone. An even kind does not clear a 0x40 that
// is already there, as the last case shows, and the high word of D3 plays no part.
TEST_F(ShotSpawn, PierceFlagComesFromBitZeroOfTheImpactKind) {
    struct Case { uint32_t d3; uint8_t before, after; };
    const Case cases[] = {{3, 0x01, 0x41}, {2, 0x01, 0x01}, {0xFFFF0001, 0x00, 0x40}, {0, 0x40, 0x40}};
    for (const Case& c : cases) {
        pokeByte(shot(3) + kEntityBehaviourFlags, c.before);
        setA(4, shot(3));
        setD(3, c.d3);
        call(entry::kSetShotFlagFromD3);
        EXPECT_EQ(peekByte(shot(3) + kEntityBehaviourFlags), c.after) << c.d3;
        EXPECT_EQ(d(3), c.d3);
    }
}

}  // namespace
}  // namespace game::weapons::test
