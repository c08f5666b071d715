/*
 * Runs the line emitters, the chained shot and the twin-spread shot frame by frame against fakes,
 * then reads the resulting records from the emulated machine's memory. The fakes hand back records
 * in A4 in a known order, shots counting up from kShot2 and parts from kPart, so a test can tell
 * beforehand where each one will be. The counters fired_ and parts_ live in the fixture, and a
 * test that wants the same records again sets them back to 0. The call log keeps growing
 * meanwhile, so its sizes are compared with an earlier size or cover the whole test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/behaviours_shot_fixture.h"

namespace game::behaviours::shot_test {
namespace {

class ShotEmitters : public ShotsAndBlocksTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it prepares the machine and points A6 at record
        // kShot, which the part placers below read as the owner.
        ShotsAndBlocksTest::SetUp();
        // The weapon's fire routine leaves its last shot in A4.
        fakeRoutine(entry::kFireWeapon, [this] { Sim68k::A(4).value = static_cast<int32_t>(record(kShot2 + fired_++)); });
        // The part placers: a fresh effect record at the owner's position, frame D4 for effects.
        auto place = [this](bool withFrame) {
            // Both placers draw on the same counter, so parts get consecutive records whichever of
            // the two routines places them.
            const uint32_t part = record(kPart + parts_++);
            // A6 is read when the placer is called, so a part starts from where its owner is at
            // that moment, after any move already made in the same frame.
            const uint32_t owner = Sim68k::A(6).getLong();
            Sim68k::writeWord(part + kEntityX, Sim68k::readWord(owner + kEntityX));
            Sim68k::writeWord(part + kEntityY, Sim68k::readWord(owner + kEntityY));
            Sim68k::writeByte(part + kEntityStateFlags, 0xC1);
            // A null link makes the new part the end of its chain until the behaviour links
            // another one behind it.
            Sim68k::writeLong(part + kEntityNextPart, 0);
            if (withFrame) Sim68k::writeWord(part + kEntityFrame, Sim68k::D(4).getWord());
            Sim68k::A(4).value = static_cast<int32_t>(part);
        };
        fakeRoutine(entry::kPlaceImpactAtOwner, [place] { place(false); });
        fakeRoutine(entry::kPlaceEffectAtOwner, [place] { place(true); });
    }
    int fired_ = 0;
    int parts_ = 0;
};

TEST_F(ShotEmitters, AnEmitterFiresLineShotsUntilItsLifeRunsOut) {
    struct Case {
        uint32_t behaviour;
        uint32_t kind, line;
    };
    // The two emitters differ here only in the weapon kind they pass in D0 and in the behaviour
    // they install in the fired shot.
    for (const Case& c : {Case{entry::kLineEmitterShotBehaviour, 2, entry::kLineShotBehaviour},
                          Case{entry::kUncheckedLineEmitterShotBehaviour, 38, entry::kUncheckedLineShotBehaviour}}) {
        fired_ = 0;
        const size_t before = callsOf(entry::kFireWeapon).size();
        setB(kEntityStateFlags, 0xC1);
        setW(kShotEmitterLife, 3);
        setW(kShotEmitterFrameDelay, 1);
        // Life is counted down before it is tested: the three calls leave 2, 1 and 0, and the call
        // that reaches 0 still fires before the emitter goes inactive.
        for (int i = 0; i < 3; ++i) {
            // The fake sets no frame, so 16 is stored beforehand to show whether the emitter
            // changes it. The delay of 1 spares the first shot; the next two come out with 17.
            pokeWord(record(kShot2 + i) + kEntityFrame, 16);
            run(c.behaviour);
            EXPECT_EQ(peekLong(record(kShot2 + i) + kEntityBehaviourPtr), c.line);
            EXPECT_EQ(peekWord(record(kShot2 + i) + kEntityFrame), i == 0 ? 16 : 17) << i;
            EXPECT_EQ(active(), i < 2) << i;
        }
        const auto& calls = callsOf(entry::kFireWeapon);
        ASSERT_EQ(calls.size(), before + 3);
        EXPECT_EQ(calls.back().address, entry::kFireWeaponKind);
        EXPECT_EQ(calls.back().d[0], c.kind);
        EXPECT_EQ(calls.back().a[6], record(kShot));
    }
    EXPECT_EQ(effects(), 0u);
}

TEST_F(ShotEmitters, WithNoFrameDelayEveryShotGetsFrame17) {
    setB(kEntityStateFlags, 0xC1);
    setW(kShotEmitterLife, 5);
    setW(kShotEmitterFrameDelay, 0);
    // With the delay already at 0 no shot is spared, not even the first. These two calls take the
    // life from 5 to 3.
    for (int i = 0; i < 2; ++i) {
        pokeWord(record(kShot2 + i) + kEntityFrame, 16);
        run(entry::kLineEmitterShotBehaviour);
        EXPECT_EQ(peekWord(record(kShot2 + i) + kEntityFrame), 17) << i;
    }
    // A full shot pool: the writes land in the null record the fire routine handed back.
    fakeRoutine(entry::kFireWeapon, [] { Sim68k::A(4).value = static_cast<int32_t>(var(kNullEntity)); });
    // The null record gets no special treatment: frame and behaviour are written as for a real
    // shot, and the life still drops from 3 to 2.
    run(entry::kLineEmitterShotBehaviour);
    EXPECT_EQ(peekWord(var(kNullEntity) + kEntityFrame), 17);
    EXPECT_EQ(peekLong(var(kNullEntity) + kEntityBehaviourPtr), entry::kLineShotBehaviour);
    EXPECT_EQ(w(kShotEmitterLife), 2);
}

TEST_F(ShotEmitters, ALifeOfZeroFiresOnAndOnlyTheCheckedEmitterLooksOffScreen) {
    for (uint32_t behaviour : {entry::kLineEmitterShotBehaviour, entry::kUncheckedLineEmitterShotBehaviour}) {
        fired_ = 0;
        setB(kEntityStateFlags, 0xC1);
        setW(kShotEmitterLife, 0);
        // A life of 0 steps past the end test: it goes to 0xFFFF, 0xFFFE and 0xFFFD, and since
        // only arriving at 0 ends an emitter, it keeps firing.
        for (int i = 0; i < 3; ++i) run(behaviour);
        EXPECT_TRUE(active());
        EXPECT_EQ(w(kShotEmitterLife), 0xFFFD);
        setB(kEntityStateFlags, 0xC0);  // not drawn
        run(behaviour);
        EXPECT_EQ(active(), behaviour == entry::kUncheckedLineEmitterShotBehaviour);
    }
    // Three shots from each emitter while drawn make six. The seventh comes from the unchecked one
    // with bit 0 clear; the checked one is removed before it fires.
    EXPECT_EQ(callsOf(entry::kFireWeapon).size(), 7u);
}

TEST_F(ShotEmitters, AChainedShotLaysFourLinkedPartsAhead) {
    setB(kEntityStateFlags, 0xC1);
    setW(kEntityX, 100);
    setW(kEntityY, 50);
    setW(kEntityStepX, 2);
    setW(kEntityStepY, -1);
    setW(kEntityRange, 5);
    setW(kShotChainStepX, 12);
    setW(kShotChainStepY, 0xFFFA);  // -6
    // A marker value: the behaviour must hand A3 back unchanged to its caller.
    setA(3, 0x00A3A3A3);
    run(entry::kChainedShotBehaviour);
    EXPECT_EQ(a(3), 0x00A3A3A3u);
    EXPECT_EQ(l(kEntityNextPart), record(kPart));
    for (int k = 1; k <= 4; ++k) {
        const uint32_t part = record(kPart + k - 1);
        // The parts are laid out from the position after the move, 102 and 49, not from 100 and
        // 50. So x runs 114, 126, 138, 150 and y runs 43, 37, 31, 25.
        EXPECT_EQ(peekWord(part + kEntityX), 102 + 12 * k) << k;
        EXPECT_EQ(static_cast<int16_t>(peekWord(part + kEntityY)), 49 - 6 * k) << k;
        EXPECT_EQ(peekLong(part + kEntityNextPart), k < 4 ? record(kPart + k) : 0u) << k;
    }
    EXPECT_EQ(w(kEntityRange), 4);
    EXPECT_TRUE(active());
    // Range 0: one move, removed without parts or effect.
    parts_ = 0;
    setW(kEntityRange, 0);
    run(entry::kChainedShotBehaviour);
    EXPECT_FALSE(active());
    EXPECT_EQ(w(kEntityX), 104);
    // The counter was set back to 0 above, so a 0 here shows that no placer was called in the
    // ending frame.
    EXPECT_EQ(parts_, 0);
    EXPECT_EQ(effects(), 0u);
}

TEST_F(ShotEmitters, ATwinSpreadShotPlacesItsPartsBehindAndEndsInItsImpact) {
    // Flying right: the service answers the negated step of the length along x.
    fakeHostService(5, [] {
        // D0 comes in as a length and goes out as the x step, so 8 becomes -8; D1 comes in as the
        // facing and goes out as the y step.
        Sim68k::D(0).setWord(static_cast<uint16_t>(-static_cast<int16_t>(Sim68k::D(0).getWord())));
        Sim68k::D(1).setWord(0);
        // Overwriting A3 gives the A3 check its force: the behaviour has to save the register
        // around the service call.
        Sim68k::A(3).value = 0;
    });
    setB(kEntityStateFlags, 0xC1);
    setW(kEntityX, 200);
    setW(kEntityY, 80);
    setW(kEntityStepX, 4);
    setW(kEntityFacing, 8);
    // The count goes 1, 0, -1, and the shot ends when it turns negative, so it stays active for
    // two calls and ends in the third.
    setW(kEntityRange, 2);
    setW(kShotTrailSpacing, 8);
    setB(kShotTrailFrameNear, 6);
    setB(kShotTrailFrameFar, 7);
    setW(kEntityImpactKind, 8);
    setA(3, 0x00A3A3A3);
    run(entry::kTwinSpreadShotBehaviour);
    EXPECT_EQ(a(3), 0x00A3A3A3u);
    EXPECT_EQ(w(kEntityX), 204);
    EXPECT_EQ(w(kEntityY), 80);
    const uint32_t near = record(kPart), far = record(kPart + 1);
    EXPECT_EQ(l(kEntityNextPart), near);
    EXPECT_EQ(peekLong(near + kEntityNextPart), far);
    // Offsets are taken from the moved shot at 204: 204 - 8 = 196 for the near part and, at twice
    // the spacing, 204 - 16 = 188 for the far one.
    EXPECT_EQ(peekWord(near + kEntityX), 196);
    EXPECT_EQ(peekWord(far + kEntityX), 188);
    EXPECT_EQ(peekWord(near + kEntityFrame), 6);
    EXPECT_EQ(peekWord(far + kEntityFrame), 7);
    ASSERT_EQ(serviceCalls(5).size(), 2u);
    EXPECT_EQ(serviceCalls(5)[0].d[0] & 0xFFFF, 8u);
    EXPECT_EQ(serviceCalls(5)[1].d[0] & 0xFFFF, 16u);
    EXPECT_EQ(serviceCalls(5)[1].d[1] & 0xFFFF, 8u);
    run(entry::kTwinSpreadShotBehaviour);
    EXPECT_TRUE(active());
    run(entry::kTwinSpreadShotBehaviour);
    EXPECT_FALSE(active());
    EXPECT_EQ(callsOf(entry::kSpawnEffectAAtHotspot).size(), 1u);
    EXPECT_EQ(peekByte(far + kEntityStateFlags), 0xC1);  // the last frame's parts stay
}

}  // namespace
}  // namespace game::behaviours::shot_test
