/*
 * Checks the weapon dispatcher through its two entries, one taking the kind from the firer's field
 * and one from D0. SetUp builds a record, a routine offset and a sound word for kinds 1 to 4, all
 * routed to one faked fire routine, so the tests can read from the recorded calls which registers
 * the dispatcher loaded. The fake also notes the stacked index and leaves marks in D1 and A4,
 * which show whether the fire routine's results outlive the sound call that follows.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/dispatch.h"
#include "tests/game/weapons_fire_fixture.h"

namespace game::weapons::test {
namespace {

inline constexpr uint32_t kRecords = 0x120000;  // weaponDefsPtr: the record of kind 1

class Dispatch : public FireTest {
protected:
    void SetUp() override {
        FireTest::SetUp();
        pokeLong(var(kWeaponDefsPtr), kRecords);
        // Kind k: impact kind 0x100 + k, pattern 0x200 + k; its routine is the single shot
        // (faked here) and its sound 0xA0 + k with a high byte that must not count.
        for (uint32_t k = 1; k <= 4; ++k) {
            // Records are 10 bytes apart and kinds count from 1, so kind 3 lies at kRecords + 20.
            pokeWord(kRecords + 10 * (k - 1) + kWeaponImpactKind, static_cast<uint16_t>(0x100 + k));
            pokeWord(kRecords + 10 * (k - 1) + kWeaponPatternParam, static_cast<uint16_t>(0x200 + k));
            routeKind(k, entry::kFireSingleShot);
            pokeWord(kWeaponSoundTable + 2 * (k - 1), static_cast<uint16_t>(0x7700 + 0xA0 + k));
        }
        fakeRoutine(entry::kFireSingleShot, [this] {
            // What the fire routine finds under its return address, and what it leaves behind.
            stackedIndex_ = peekWord(static_cast<uint32_t>(Sim68k::A(7).value) + 4);
            Sim68k::D(1).value = 0x00001234;
            Sim68k::A(4).value = 0x00ABCDEF;
        });
        pokeByte(kFirer + kEntityShotRange, 10);
        pokeByte(kFirer + kEntityShotSpeed, 3);
        pokeWord(kFirer + kEntityWeaponPower, 0x0107);
    }
    void routeKind(uint32_t kind, uint32_t routine) {
        // The table holds 16-bit distances from its own start, not from the entry that holds them.
        pokeWord(kWeaponRoutineTable + 2 * (kind - 1), static_cast<uint16_t>(routine - kWeaponRoutineTable));
    }
    // Starts at 0xFFFF so that a fake that did not run cannot pass for index 0.
    uint16_t stackedIndex_ = 0xFFFF;
};

TEST_F(Dispatch, KindWithBitSevenFiresTheKindBelowWithTheFullContract) {
    pokeByte(kFirer + kEntityWeaponKind, 0x81);
    // The high half of D3 must survive while its low word is replaced, giving 0x55550101. D5
    // starts dirty to prove that it is cleared.
    setD(3, 0x55550000);
    setD(5, 0x99999999);
    const uint32_t stack = a(7);
    call(entry::kFireWeapon);

    ASSERT_EQ(callsOf(entry::kFireSingleShot).size(), 1u);
    const vxtest::RecordedCall& in = callsOf(entry::kFireSingleShot)[0];
    EXPECT_EQ(in.a[0], entry::kFireSingleShot);
    EXPECT_EQ(in.a[1], kRecords);
    EXPECT_EQ(in.a[6], kFirer);
    EXPECT_EQ(in.d[0], 3u);
    EXPECT_EQ(in.d[1], 0x0107u);
    EXPECT_EQ(in.d[2], 0x00010035u);  // 160 / 3: 53, remainder 1
    EXPECT_EQ(in.d[3], 0x55550101u);
    EXPECT_EQ(in.d[4], 0x0201u);
    EXPECT_EQ(in.d[5], 0u);
    EXPECT_EQ(stackedIndex_, 0);
    EXPECT_EQ(peekByte(var(kShooterColour)), 7);

    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 0xA1u);
    EXPECT_EQ(d(1), 0x1234u);  // the fire routine's, not the sound number
    EXPECT_EQ(d(0) & 0xFFFF, 0xA1u);
    EXPECT_EQ(a(4), 0x00ABCDEFu);
    EXPECT_EQ(a(6), kFirer);
    EXPECT_EQ(a(7), stack);
}

TEST_F(Dispatch, FlightFramesAreTheRangeInPixelsOverTheSpeed) {
    // D2 is compared as a long, with the frames in the low word and the remainder in the high one.
    // Range 1 at speed 255 is 16 / 255, so 0 frames and 16 left over; range 255 at speed 1 is 255
    // * 16 = 4080. Speed 0 passes the undivided 3 * 16 = 48.
    struct Case { uint8_t range, speed; uint32_t d2; };
    const Case cases[] = {
        {10, 3, 0x00010035},  // 53 remainder 1
        {3, 0, 48},           // no division, and no remainder from the caller's high word
        {255, 1, 4080},
        {1, 255, 0x00100000},  // 0 frames, remainder 16
    };
    pokeByte(kFirer + kEntityWeaponKind, 2);
    for (const Case& c : cases) {
        pokeByte(kFirer + kEntityShotRange, c.range);
        pokeByte(kFirer + kEntityShotSpeed, c.speed);
        setD(2, 0xFFFF0000);
        call(entry::kFireWeapon);
        ASSERT_FALSE(callsOf(entry::kFireSingleShot).empty());
        EXPECT_EQ(callsOf(entry::kFireSingleShot).back().d[2], c.d2) << int{c.range} << "/" << int{c.speed};
        EXPECT_EQ(callsOf(entry::kFireSingleShot).back().d[0], c.speed);
    }
}

TEST_F(Dispatch, KindZeroAndKind0x80FireNothing) {
    // Both values are zero once bit 7 is dropped, which is the case without a weapon.
    for (uint8_t kind : {uint8_t{0x00}, uint8_t{0x80}}) {
        pokeByte(kFirer + kEntityWeaponKind, kind);
        setD(0, 0xABCDEF55);
        setD(1, 0x11111111);
        call(entry::kFireWeapon);
        EXPECT_EQ(d(0) & 0xFF, 0u) << int{kind};
        // The upper half of D0 is left alone; bits 8 to 15 are not checked.
        EXPECT_EQ(d(0) & 0xFFFF0000u, 0xABCD0000u);
        EXPECT_TRUE(flagZ());
        EXPECT_EQ(d(1), 0x11111111u);
    }
    EXPECT_TRUE(callsOf(entry::kFireSingleShot).empty());
    EXPECT_TRUE(callsOf(entry::kPlaySound).empty());
}

TEST_F(Dispatch, SecondEntryFiresTheKindInD0FromTheEntitysOwnFields) {
    pokeByte(kFirer + kEntityWeaponKind, 1);  // not read
    pokeWord(kWeaponSoundTable + 2 * 2, 0x1200);  // kind 3 plays sound 0
    // The bits above the low seven must not count: 0xFFFFFF83 is kind 3, hence index 2.
    setD(0, 0xFFFFFF83);
    call(entry::kFireWeaponKind);
    ASSERT_EQ(callsOf(entry::kFireSingleShot).size(), 1u);
    const vxtest::RecordedCall& in = callsOf(entry::kFireSingleShot)[0];
    EXPECT_EQ(in.a[1], kRecords + 20);
    EXPECT_EQ(in.d[3] & 0xFFFF, 0x103u);
    EXPECT_EQ(in.d[4], 0x203u);
    EXPECT_EQ(in.d[0], 3u);
    EXPECT_EQ(stackedIndex_, 2);
    // Sound number 0 is still passed to playSound and does not mean silence.
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 0u);
}

TEST_F(Dispatch, RoutineOffsetThatIsNoRoutineRunsNothingAndStillSounds) {
    pokeByte(kFirer + kEntityWeaponKind, 4);
    routeKind(4, entry::kFireWeapon + 2);  // inside the dispatcher's first instruction
    const uint32_t stack = a(7);
    call(entry::kFireWeapon);
    EXPECT_TRUE(callsOf(entry::kFireSingleShot).empty());
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 0xA4u);
    // The stack has to be level even when no routine was there to run.
    EXPECT_EQ(a(7), stack);
}

}  // namespace
}  // namespace game::weapons::test
