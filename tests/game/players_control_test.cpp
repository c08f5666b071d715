/*
 * Drives the two control-byte entry points one frame at a time on the record of kP1 and checks
 * which animation starts and what changes in the record. SetUp fills the animation tables so that
 * a script's address encodes its number, and frame() turns the script pointer back into that
 * number. The record carries over from one frame() call to the next, so the order of frames within
 * a test matters, and tests poke timers between frames to reach a state quickly. Faked host
 * services and routines append words to events_, which shows the order of outside calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

// Animation n's script lies at kAnims + 0x200 + 8n; the walking animations are 0x10 + code, the
// firing ones 0x20 + code and the standing ones 0x30 + code.
class ControlByte : public PlayersTest {
protected:
    static constexpr uint32_t kAnims = 0x147000;

    void SetUp() override {
        PlayersTest::SetUp();
        // The table holds word offsets from its own base. 0x40 entries reach the highest number
        // used, 0x30 + 15 = 0x3F.
        for (uint32_t n = 0; n < 0x40; ++n) pokeWord(kAnims + 2 * n, static_cast<uint16_t>(0x200 + 8 * n));
        for (uint32_t code = 0; code < 16; ++code) {
            pokeWord(kWalkAnimations + 2 * code, static_cast<uint16_t>(0x10 + code));
            pokeWord(kFireAnimations + 2 * code, static_cast<uint16_t>(0x20 + code));
            pokeWord(kStandAnimations + 2 * code, static_cast<uint16_t>(0x30 + code));
        }
        // These are the bytes that randomByte draws from. With bit 0 clear a stuck turn goes
        // clockwise, which gives the turn tests one fixed result.
        for (uint32_t i = 0; i < 512; ++i) pokeByte(0x80F24 + i, 0);
        place(kP1, 40, 50);
        pokeLong(field(kP1, kEntityAnimTablePtr), kAnims);
        pokeWord(field(kP1, kEntityFacing), 1);
        // 0xFF is negative as a signed byte and means that no charge has begun. Releasing an armed
        // special puts this value back.
        pokeByte(field(kP1, kEntitySpecialChargeTime), 0xFF);
        pokeByte(field(kP1, kEntitySide), 0x80);
        pokeWord(var(kSpecialArmDelay), 10);
        // A held special reaches the routine as bit 0x20, added to the control byte in D0 by this
        // service, so the tests leave that bit out of the byte they pass to frame().
        fakeHostService(12, [this] {
            if (specialHeld_) setD(0, d(0) | 0x20);
        });
        fakeHostService(8, [this] { events_ += "begin "; });
        fakeHostService(9, [this] { events_ += "end "; });
        fakeRoutine(entry::kUseSpecialPower, [this] { events_ += "use "; });
        fakeRoutine(entry::kPlaySound, [this] { events_ += "sound" + std::to_string(dw(1)) + " "; });
    }
    // One frame with `control`: the animation it started, or -1.
    int frame(uint8_t control, bool direct = false) {
        // Clearing the pointer first tells a script started in this frame from one left by an
        // earlier frame.
        pokeLong(field(kP1, kEntityScriptPtr), 0);
        setA(6, record(kP1));
        setD(0, control);
        call(direct ? entry::kApplyControlByteDirect : entry::kApplyControlByte);
        const uint32_t script = peekLong(field(kP1, kEntityScriptPtr));
        // Animation 0x21 lies at 0x147000 + 0x200 + 0x108 = 0x147308; taking off the base and
        // dividing by 8 gives 0x21 back.
        return script == 0 ? -1 : static_cast<int>((script - kAnims - 0x200) / 8);
    }
    uint8_t byte(int32_t offset) const { return peekByte(field(kP1, offset)); }
    uint16_t word(int32_t offset) const { return peekWord(field(kP1, offset)); }
    // Jumps straight to the armed state: behaviour bit 0x04 marks the special as armed, and state
    // bit 0x04 marks it as already held, so a following frame without the special counts as its
    // release.
    void armed(uint8_t charges) {
        pokeByte(field(kP1, kEntityBehaviourFlags), 0x04);
        pokeByte(field(kP1, kEntitySpecialCharges), charges);
        pokeByte(field(kP1, kEntityStateFlags), 0x84);
    }
    bool specialHeld_ = false;
    std::string events_;
};

TEST_F(ControlByte, TheHostSeesTheWholeControlByte) {
    frame(0xC6);
    ASSERT_EQ(serviceCalls(12).size(), 1u);
    EXPECT_EQ(serviceCalls(12)[0].d[0] & 0xFF, 0xC6u);
    EXPECT_EQ(serviceCalls(12)[0].a[6], record(kP1));
}

TEST_F(ControlByte, StandingStillTurnsOnThe150thCallAndOnlyStands) {
    // The first of these 150 frames records the position and the other 149 count, so the frame
    // after the loop is the 150th count, the one that turns.
    for (int i = 0; i <= 149; ++i) frame(0);
    const uint16_t ring = peekWord(var(kRecentFacingIndex));
    // The ring index and the values poked below are markers: the turning frame has to leave them
    // alone, except for the reload timer, which still counts from 5 to 4.
    pokeByte(field(kP1, kEntityLastControl), 0x5A);
    pokeWord(field(kP1, kEntityReloadTimer), 5);
    pokeByte(field(kP1, kEntitySpecialChargeTime), 0x33);
    EXPECT_EQ(frame(0), 0x39);  // up turned to up-right: its standing animation
    EXPECT_EQ(word(kEntityFacing), 9);
    EXPECT_EQ(byte(kEntityLastControl), 0x5A);
    EXPECT_EQ(word(kEntityReloadTimer), 4);
    EXPECT_EQ(byte(kEntitySpecialChargeTime), 0x33);
    EXPECT_EQ(peekWord(var(kRecentFacingIndex)), ring);
}

TEST_F(ControlByte, AWallPushTurnsTheFacingAndTheDirectionStaysRequested) {
    EXPECT_EQ(frame(0x08), 0x18);
    for (int i = 0; i < 149; ++i) EXPECT_EQ(frame(0x08), -1);
    EXPECT_EQ(frame(0x08), -1);
    EXPECT_EQ(word(kEntityFacing), 10);  // turned, and kept: right is still the requested way
    EXPECT_EQ(word(kEntityRequestedDir), 8);
}

TEST_F(ControlByte, TheRingTakesTheFacingBeforeTheFrame) {
    // The index advances before the write and wraps after 31, so the old facing 4 lands in slot 0
    // while the frame itself turns the record to 2.
    pokeWord(var(kRecentFacingIndex), 31);
    pokeWord(field(kP1, kEntityFacing), 4);
    frame(0x02);
    EXPECT_EQ(peekWord(var(kRecentFacingIndex)), 0);
    EXPECT_EQ(peekByte(var(kRecentFacings)), 4);
    EXPECT_EQ(word(kEntityFacing), 2);
    EXPECT_EQ(byte(kEntityLastControl), 0x02);
}

TEST_F(ControlByte, FiringRhythmFollowsTheReloadPeriod) {
    for (uint16_t period : {uint16_t{5}, uint16_t{0}}) {
        pokeWord(field(kP1, kEntityReloadPeriod), period);
        // A frame with nothing pressed ends the hold of the previous period, so the press at f = 0
        // is a new one in both rounds.
        frame(0);
        std::vector<int> fired;
        for (int f = 0; f < 12; ++f) {
            if (frame(0x80) >= 0) fired.push_back(f);
        }
        if (period == 5) {
            // The shot at frame 0 loads the timer with 5. Frames 1 to 4 count it down to 1, and
            // frame 5 reaches 0 and fires again.
            EXPECT_EQ(fired, (std::vector<int>{0, 5, 10}));
        } else {
            EXPECT_EQ(fired.size(), 12u);
        }
    }
}

TEST_F(ControlByte, FireTurnsAtOnceButFiresOnlyWhenReloaded) {
    EXPECT_EQ(frame(0x80), 0x21);  // no direction: the facing's firing animation
    pokeWord(field(kP1, kEntityReloadPeriod), 3);
    // The three frames below count 3, 2, 1 down to 0. The facing turns in the first of them, the
    // shot comes in the third, and the timer is then loaded with the period again.
    pokeWord(field(kP1, kEntityReloadTimer), 3);
    EXPECT_EQ(frame(0x84), -1);
    EXPECT_EQ(word(kEntityFacing), 4);
    EXPECT_EQ(word(kEntityRequestedDir), 0);
    EXPECT_EQ(frame(0x84), -1);
    EXPECT_EQ(frame(0x84), 0x24);
    EXPECT_EQ(word(kEntityReloadTimer), 3);
    // A new press fires at once.
    EXPECT_EQ(frame(0xC4), 0x24);
    // Letting go walks when the direction differs from the requested one.
    EXPECT_EQ(frame(0x04), 0x14);
    // Letting go clears the timer instead of counting it down from 3.
    EXPECT_EQ(word(kEntityReloadTimer), 0);
    EXPECT_EQ(frame(0x04), -1);
    EXPECT_EQ(frame(0x00), 0x34);
}

TEST_F(ControlByte, SpecialWithoutChargesIsANormalFrameFromTheSecondOn) {
    specialHeld_ = true;
    // The first frame with the special held just sets state bit 0x04 and drops the direction, so
    // the walk starts one frame later.
    EXPECT_EQ(frame(0x08), -1);
    EXPECT_EQ(byte(kEntityStateFlags), 0x04);
    EXPECT_EQ(word(kEntityRequestedDir), 0);
    EXPECT_EQ(frame(0x08), 0x18);
    EXPECT_EQ(frame(0x88), 0x28);
    EXPECT_EQ(events_, "");
}

TEST_F(ControlByte, SpecialWithChargesStandsThenArmsAndTurnsOnTheSpot) {
    pokeByte(field(kP1, kEntitySpecialCharges), 2);
    specialHeld_ = true;
    EXPECT_EQ(frame(0x00), 0x31);          // first frame: the standing animation only
    EXPECT_EQ(frame(0x00), -1);            // charging begins: the idle count becomes 0
    EXPECT_EQ(byte(kEntitySpecialChargeTime), 0);
    // frame() does not advance the charge time, so the test writes the values on both sides of the
    // delay itself. Arming needs a count above the delay: 10 stays unarmed and 11 arms.
    pokeByte(field(kP1, kEntitySpecialChargeTime), 10);
    EXPECT_EQ(frame(0x00), -1);            // 10 is not past the delay of 10
    EXPECT_EQ(byte(kEntityBehaviourFlags) & 0x04, 0);
    pokeByte(field(kP1, kEntitySpecialChargeTime), 11);
    EXPECT_EQ(frame(0x00), -1);
    EXPECT_EQ(byte(kEntityBehaviourFlags) & 0x04, 0x04);
    EXPECT_EQ(byte(kEntitySpecialChargeTime), 11);
    EXPECT_EQ(byte(kEntityRefreshFlags), 0x18);
    EXPECT_EQ(events_, "sound65 ");
    // Armed: turning on the spot.
    pokeByte(field(kP1, kEntityRefreshFlags), 0);
    EXPECT_EQ(frame(0x02), 0x32);
    EXPECT_EQ(word(kEntityFacing), 2);
    EXPECT_EQ(word(kEntityRequestedDir), 2);
    EXPECT_EQ(word(kEntityFrame), 4);
    EXPECT_EQ(byte(kEntityRefreshFlags), 0x18);
    // The same direction again starts nothing, and the arming sound is not repeated while the
    // special stays armed.
    EXPECT_EQ(frame(0x02), -1);
    EXPECT_EQ(events_, "sound65 ");
}

TEST_F(ControlByte, SpecialAndFireInTheSameFirstFrameFireThenArm) {
    pokeByte(field(kP1, kEntitySpecialCharges), 1);
    specialHeld_ = true;
    // Fire wins the first frame, yet state bit 0x04 is set as well, so the next frame starts
    // charging instead of firing again.
    EXPECT_EQ(frame(0xC0), 0x21);
    EXPECT_EQ(byte(kEntityStateFlags), 0x04);
    pokeByte(field(kP1, kEntitySpecialChargeTime), 0xFF);
    EXPECT_EQ(frame(0x80), -1);
    EXPECT_EQ(byte(kEntitySpecialChargeTime), 0);
}

TEST_F(ControlByte, ReleasingAnArmedSpecialUsesItAndSpendsACharge) {
    armed(3);
    // Bit 0x10 is set beforehand to show that the release clears it, while it sets 0x08 and 0x02.
    pokeByte(field(kP1, kEntityRefreshFlags), 0x10);
    EXPECT_EQ(frame(0x00), -1);  // no direction: the armed stance keeps running
    EXPECT_EQ(events_, "begin use end ");
    EXPECT_EQ(byte(kEntitySpecialCharges), 2);
    EXPECT_EQ(byte(kEntityRefreshFlags), 0x0A);
    EXPECT_EQ(byte(kEntityBehaviourFlags), 0);
    EXPECT_EQ(byte(kEntitySpecialChargeTime), 0xFF);
    EXPECT_EQ(byte(kEntityStateFlags), 0x80);
    events_.clear();
    // Without charges nothing is used and the host is not called, but the count still steps down
    // and wraps from 0 to 0xFF.
    armed(0);
    pokeByte(field(kP1, kEntityRefreshFlags), 0);
    frame(0x00);
    EXPECT_EQ(events_, "");
    EXPECT_EQ(byte(kEntitySpecialCharges), 0xFF);
    EXPECT_EQ(byte(kEntityRefreshFlags), 0x02);
}

TEST_F(ControlByte, AnArmDelayOf128OrMoreNeverArms) {
    pokeWord(var(kSpecialArmDelay), 0x0080);
    pokeByte(field(kP1, kEntitySpecialCharges), 2);
    specialHeld_ = true;
    frame(0x00);
    // The count restarts after 128 steps, so 300 frames cover two full rounds. The highest count
    // compared is 127, which never exceeds a delay of 128.
    for (int f = 0; f < 300; ++f) {
        // The vertical blank's count stops at 128, which is negative and is started again at 0.
        const uint8_t t = byte(kEntitySpecialChargeTime);
        if (t < 0x80) pokeByte(field(kP1, kEntitySpecialChargeTime), static_cast<uint8_t>(t + 1));
        frame(0x00);
        ASSERT_EQ(byte(kEntityBehaviourFlags) & 0x04, 0) << f;
    }
    EXPECT_EQ(events_, "");
}

TEST_F(ControlByte, DemoFireChargesTheSpecialUnlessComputerControlled) {
    // In game mode 2 a held fire button acts as the special: the first frame fires and the second
    // starts the charge at 0.
    pokeWord(var(kGameMode), 2);
    pokeByte(field(kP1, kEntitySpecialCharges), 2);
    EXPECT_EQ(frame(0x80), 0x21);
    EXPECT_EQ(frame(0x80), -1);
    EXPECT_EQ(byte(kEntitySpecialChargeTime), 0);
    EXPECT_EQ(frame(0x00), -1);
    // Behaviour bit 0x20 switches that off. With a reload period of 0, fire then shoots in each of
    // the three frames.
    pokeByte(field(kP1, kEntityBehaviourFlags), 0x20);
    pokeWord(field(kP1, kEntityReloadPeriod), 0);
    EXPECT_EQ(frame(0x80, true), 0x21);
    EXPECT_EQ(frame(0x80, true), 0x21);
    EXPECT_EQ(frame(0x80, true), 0x21);
}

TEST_F(ControlByte, TheDirectEntrySkipsTheHostTheReloadCountAndTheRing) {
    pokeWord(field(kP1, kEntityReloadTimer), 4);
    pokeWord(var(kRecentFacingIndex), 7);
    // The timer stays at 4 because this entry does not count it, so fire is held back; the last
    // control is still stored.
    EXPECT_EQ(frame(0x81, true), -1);
    EXPECT_EQ(word(kEntityReloadTimer), 4);
    EXPECT_TRUE(serviceCalls(12).empty());
    EXPECT_EQ(peekWord(var(kRecentFacingIndex)), 7);
    EXPECT_EQ(byte(kEntityLastControl), 0x81);
}

}  // namespace
}  // namespace game::players::test
