/*
 * Checks the per-frame passes over the entity table: the update pass that runs behaviours and
 * scripts, the motion pass that derives movement bits, the pass that hides one entity type, and
 * the cease-fire remaps. Map collision, view keeping and the behaviour are faked, so their calls
 * can be counted and their effects chosen. The tests tell whether a record was updated by its
 * frame number, which a shared one-step script sets to 7, and by whether its previous position was
 * taken over from the current one. A6 and D7 are also checked, since they carry the record address
 * and the loop counter.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/update_fixture.h"

namespace game::update::test {
namespace {

class Loop : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        for (int n = 0; n < 101; ++n) clearRecord(n);
        fakeRoutine(kBehaviour);
        fakeRoutine(entry::kCollideWithMap);
        fakeRoutine(entry::kKeepEntityInView);
    }
    // A script of one frame step to frame 7 by (1, 0), looping on itself.
    void giveScript(int n) {
        // The goto displacement counts from its own operand word, at byte 8 of the script, so -8
        // leads back to the first word.
        words(kScript, {7, 1, 0, cmd(kGoto), static_cast<uint16_t>(-8)});
        setLong(n, kEntityScriptPtr, kScript);
    }
    // place and clearRecord leave the frame at 0, so 7 can only come from the script.
    bool stepped(int n) const { return wordOf(n, kEntityFrame) == 7; }
};

// For an inactive record the update pass turns state 0x02 into 0x40, clearing bit 1 and setting
// bit 6, and leaves the script alone. The motion pass does not even clear its contact bits.
TEST_F(Loop, InactiveRecordsOnlyGetTheirFrameFlags) {
    setByte(3, kEntityStateFlags, 0x02);
    setByte(3, kEntityContactBits, 0x0F);
    setWord(3, kEntityX, 10);
    giveScript(3);
    call(entry::kUpdateAllEntities);
    EXPECT_EQ(byteOf(3, kEntityStateFlags), 0x40);
    EXPECT_EQ(wordOf(3, kEntityFrame), 0);
    call(entry::kUpdateMotionFlags);
    EXPECT_EQ(byteOf(3, kEntityContactBits), 0x0F);
    EXPECT_EQ(byteOf(3, kEntityMotionBits), 0);
    EXPECT_TRUE(callsOf(entry::kCollideWithMap).empty());
}

// The passes cover records 0 to 99. Record 100 is given a script, a behaviour, a class that would
// bring map collision, and an x that differs from its previous x, so touching it would leave a
// trace. A6 stops at its address and the low word of D7 has run below zero to 0xFFFF.
TEST_F(Loop, RecordHundredIsNeverStepped) {
    place(100, 50, 60, 0x80);
    setByte(100, kEntityClass, 0x81);
    setByte(100, kEntityBehaviourFlags, 1);
    setLong(100, kEntityBehaviourPtr, kBehaviour);
    giveScript(100);
    setWord(100, kEntityX, 51);
    call(entry::kUpdateAllEntities);
    EXPECT_EQ(a(6), record(100));
    EXPECT_EQ(d(7) & 0xFFFF, 0xFFFFu);
    call(entry::kUpdateMotionFlags);
    EXPECT_EQ(a(6), record(100));
    EXPECT_EQ(byteOf(100, kEntityStateFlags), 0x80);
    EXPECT_EQ(wordOf(100, kEntityX), 51);
    EXPECT_EQ(wordOf(100, kEntityPrevX), 50);
    EXPECT_EQ(byteOf(100, kEntityMotionBits), 0);
    EXPECT_TRUE(callsOf(kBehaviour).empty());
    EXPECT_TRUE(callsOf(entry::kCollideWithMap).empty());
}

// The level falls by one on each held update. From 8, eight updates are skipped, and the ninth
// takes the level to 0xFF, clears draw flag bits 0x84 (0x85 becomes 0x01) and runs the script.
// From 0 the very first update does this.
TEST_F(Loop, ADitheredFreezeSkipsEightUpdatesAndStepsOnTheNinth) {
    for (uint8_t start : {uint8_t{8}, uint8_t{0}}) {
        SCOPED_TRACE(start);
        place(4, 100, 100);
        giveScript(4);
        setByte(4, kEntityDrawFlags, 0x85);
        setByte(4, kEntityDitherLevel, start);
        for (int i = 0; i < start; ++i) {
            // Moving x by hand while prevX must stay 100 shows that a held record does not take
            // over its previous position either.
            setWord(4, kEntityX, static_cast<uint16_t>(200 + i));
            call(entry::kUpdateAllEntities);
            ASSERT_FALSE(stepped(4)) << i;
            EXPECT_EQ(wordOf(4, kEntityPrevX), 100);
        }
        call(entry::kUpdateAllEntities);
        EXPECT_EQ(byteOf(4, kEntityDitherLevel), 0xFF);
        EXPECT_EQ(byteOf(4, kEntityDrawFlags), 0x01);
        EXPECT_TRUE(stepped(4));
    }
}

// A freeze timer of 0 holds the entity and 0xFFFF means no freeze. State bit 0x08, type 0x29 on
// class 0x13, and the classes 0x30 and 0x81 are cases that keep moving.
TEST_F(Loop, TheFreezeSpecialHoldsLiveEnemiesOfClassesThreeAndNineteen) {
    struct Case {
        uint16_t timer;
        uint8_t entityClass, type, state;
        bool held;
    };
    const Case cases[] = {
        {0, 0x03, 0, 0x80, true},      {0, 0x13, 0, 0x80, true},     {0xFFFF, 0x03, 0, 0x80, false},
        {0, 0x03, 0, 0x88, false},     {0, 0x13, 0x29, 0x80, false}, {0, 0x30, 0, 0x80, false},
        {5, 0x81, 0, 0x80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timer << " class " << int(c.entityClass) << " type " << int(c.type));
        pokeWord(var(kFreezeTimer), c.timer);
        place(2, 30, 40, c.state);
        setByte(2, kEntityClass, c.entityClass);
        setByte(2, kEntityType, c.type);
        giveScript(2);
        setWord(2, kEntityX, 33);
        call(entry::kUpdateAllEntities);
        EXPECT_EQ(stepped(2), !c.held);
        // The update takes prevX from x before the script moves the entity, so a free record shows
        // 33 and not 34, while a held one keeps 30.
        EXPECT_EQ(wordOf(2, kEntityPrevX), c.held ? 30 : 33);
    }
}

TEST_F(Loop, BehavioursRunWithTheirAddressThenTheScriptFollows) {
    place(5, 10, 10);
    setByte(5, kEntityBehaviourFlags, 1);
    setLong(5, kEntityBehaviourPtr, kBehaviour);
    giveScript(5);
    setWord(5, kEntityStepX, 3);
    // The frame is still unchanged inside the behaviour, which fixes the order: behaviour first,
    // script second.
    fakeRoutine(kBehaviour, [this] { EXPECT_FALSE(stepped(5)); });
    call(entry::kUpdateAllEntities);
    ASSERT_EQ(callsOf(kBehaviour).size(), 1u);
    const vxtest::RecordedCall& c = callsOf(kBehaviour)[0];
    EXPECT_EQ(c.a[6], record(5));
    EXPECT_EQ(c.a[0], kBehaviour);
    EXPECT_EQ(c.d[0], kBehaviour);
    // D7 counts down from 99, so at record 5 its low word is 94.
    EXPECT_EQ(c.d[7] & 0xFFFF, 99u - 5u);
    EXPECT_TRUE(stepped(5));
    EXPECT_EQ(wordOf(5, kEntityRequestedDir), 0);  // the default rule did not run
}

// Direction bits are 1 up, 2 down, 4 left and 8 right. A step of (-2, 3) gives 4 + 2 = 6, and (2,
// -1) gives 8 + 1 = 9. With no step the requested direction becomes 0 but the facing is kept.
TEST_F(Loop, WithoutABehaviourTheEntityFacesAlongItsLastStep) {
    struct Case {
        uint8_t flags;
        uint16_t stepX, stepY, requested, facing;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 9},                        // no step: facing stays
        {0, 0xFFFE, 3, 6, 6},                   // left and down
        {1, 2, 0xFFFF, 9, 9},                   // bit 0 with behaviourPtr 0
    };
    for (const Case& c : cases) {
        place(6, 10, 10);
        setByte(6, kEntityBehaviourFlags, c.flags);
        setWord(6, kEntityFacing, 9);
        setWord(6, kEntityRequestedDir, 0xFF);
        setWord(6, kEntityStepX, c.stepX);
        setWord(6, kEntityStepY, c.stepY);
        call(entry::kUpdateAllEntities);
        EXPECT_EQ(wordOf(6, kEntityRequestedDir), c.requested);
        EXPECT_EQ(wordOf(6, kEntityFacing), c.facing);
    }
}

// The bits use the same direction code, and differences wrap at 16 bits: y from 0 to 0xFFFF counts
// as one up, x from 0xFFFF to 0 as one right. A record with state bit 0x08 gets no motion bits
// although it moved, but its contact bits are still cleared.
TEST_F(Loop, MotionBitsTellTheFramesMovement) {
    struct Case {
        uint16_t prevX, x, prevY, y;
        uint8_t state, bits;
    };
    const Case cases[] = {
        {100, 98, 50, 50, 0x80, 4}, {100, 101, 50, 49, 0x80, 9}, {5, 5, 0, 0xFFFF, 0x80, 1},
        {0xFFFF, 0, 7, 8, 0x80, 10}, {100, 98, 50, 52, 0x88, 0},
    };
    for (const Case& c : cases) {
        place(7, c.x, c.y, c.state);
        setWord(7, kEntityPrevX, c.prevX);
        setWord(7, kEntityPrevY, c.prevY);
        setByte(7, kEntityContactBits, 0xFF);
        call(entry::kUpdateMotionFlags);
        EXPECT_EQ(byteOf(7, kEntityMotionBits), c.bits) << c.x << "," << c.y;
        EXPECT_EQ(byteOf(7, kEntityContactBits), 0);
    }
}

TEST_F(Loop, HumansAreKeptInViewAndMotionIsTakenAgainAfterTheCollisions) {
    place(20, 100, 100);
    setByte(20, kEntityClass, 0x81);
    setWord(20, kEntityX, 96);
    place(21, 100, 100);
    setByte(21, kEntityClass, 0x81);
    setByte(21, kEntityBehaviourFlags, 1u << kPartnerBit);
    place(8, 10, 10);
    setByte(8, kEntityClass, 0x02);  // no map collision
    // The motion bits must already be set when this runs: x went from 100 to 96, which is left, 4.
    // Putting x back to 100 cancels the movement, and wiping D7 checks that the loop keeps its
    // counter through the call.
    fakeRoutine(entry::kKeepEntityInView, [this] {
        EXPECT_EQ(byteOf(20, kEntityMotionBits), 4);
        pokeWord(a(6) + kEntityX, 100);
        setD(7, 0);
    });
    fakeRoutine(entry::kCollideWithMap, [this] { pokeByte(a(6) + kEntityContactBits, 2); });
    call(entry::kUpdateMotionFlags);
    // Record 21 is left out because its partner bit is set, though it still gets map collision.
    ASSERT_EQ(callsOf(entry::kKeepEntityInView).size(), 1u);
    EXPECT_EQ(callsOf(entry::kKeepEntityInView)[0].a[6], record(20));
    ASSERT_EQ(callsOf(entry::kCollideWithMap).size(), 2u);
    // A second reading after the correction finds x equal to prevX. The contact bits set by the
    // collision must survive it.
    EXPECT_EQ(byteOf(20, kEntityMotionBits), 0);
    EXPECT_EQ(byteOf(20, kEntityContactBits), 2);
    EXPECT_EQ(a(6), record(100));
}

// The pass covers records 0 to 19 and clears state bit 0x40 for this type, whether or not the
// record is active. Record 22 has the type but lies beyond the range, and record 6 is in range but
// of another type.
TEST_F(Loop, TypeTwentySevenIsHiddenInTheEnemyPoolOnly) {
    for (int n : {0, 19, 22}) {
        place(n, 0, 0, 0xC0);
        setByte(n, kEntityType, kTypeHidden);
    }
    setByte(5, kEntityType, kTypeHidden);
    setByte(5, kEntityStateFlags, 0x40);  // inactive
    place(6, 0, 0, 0xC0);
    call(entry::kHideType27Entities);
    EXPECT_EQ(byteOf(0, kEntityStateFlags), 0x80);
    EXPECT_EQ(byteOf(19, kEntityStateFlags), 0x80);
    EXPECT_EQ(byteOf(5, kEntityStateFlags), 0x00);
    EXPECT_EQ(byteOf(6, kEntityStateFlags), 0xC0);
    EXPECT_EQ(byteOf(22, kEntityStateFlags), 0xC0);
    EXPECT_EQ(a(6), record(20));
    EXPECT_EQ(d(7) & 0xFFFF, 0xFFFFu);
}

// A timer of 0 switches the remap on. The tables hold recognisable values: 0x16 AND 15 is 6, which
// reads 0x46, and animation 3 reads 0x703. Only the low word of D0 is replaced. With the timer at
// 0xFFFF, D0 comes back whole, not even masked.
TEST_F(Loop, CeaseFireRemapsDirectionsAndAnimations) {
    constexpr uint32_t kReverseTable = 0x98272;
    for (uint16_t i = 0; i < 16; ++i) pokeWord(kReverseTable + 2u * i, static_cast<uint16_t>(0x40 + i));
    for (uint16_t i = 0; i < 31; ++i) pokeWord(kCeaseFireAnimTable + 2u * i, static_cast<uint16_t>(0x700 + i));
    for (uint16_t timer : {uint16_t{0}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(timer);
        const bool on = timer == 0;
        pokeWord(var(kCeaseFireTimer), timer);
        setD(0, 0x12340016);  // the code is taken AND 15
        setD(1, 0xABCD0009);
        call(entry::kReverseDirectionIfCeaseFire);
        EXPECT_EQ(d(0), on ? 0x12340046u : 0x12340016u);
        EXPECT_EQ(d(1), 0xABCD0009u);
        setD(0, 0x55550003);
        call(entry::kRemapAnimationIfCeaseFire);
        EXPECT_EQ(d(0), on ? 0x55550703u : 0x55550003u);
    }
}

}  // namespace
}  // namespace game::update::test
