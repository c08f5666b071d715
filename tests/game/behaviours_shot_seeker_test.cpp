/*
 * Follows a target-seeking shot that moves 8 pixels on both axes each frame, toward an aim that is
 * either a stored target point or a point ahead of its owner. While no target is stored the search
 * runs each frame; a point once found is kept and the search stops. As the step has a fixed size,
 * the shot swings around its aim instead of coming to rest on it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/behaviours_shot_fixture.h"

namespace game::behaviours::shot_test {
namespace {

class TargetSeeker : public ShotsAndBlocksTest {
protected:
    void SetUp() override {
        ShotsAndBlocksTest::SetUp();
        // The answer 0, 0 stands for no target found.
        targetAt(0, 0);
        // The player's facing step: 16 pixels to the right.
        fakeRoutine(entry::kStepAlongFacing, [] {
            // The fake moves the very record in A6, the player's own, so the behaviour must put
            // the player's position back after reading the point ahead.
            Sim68k::writeWord(Sim68k::A(6).getLong() + kEntityX,
                              static_cast<uint16_t>(Sim68k::readWord(Sim68k::A(6).getLong() + kEntityX) + 16));
        });
        // Octant of the four diagonal codes: 9 -> 1, 10 -> 3, 6 -> 5, 5 -> 7.
        fakeRoutine(entry::kDirectionToOctant, [] {
            const uint16_t code = Sim68k::D(0).getWord() & 15;
            // Other codes would fall through to 7, which does no harm here because a step on both
            // axes gives only diagonal codes.
            Sim68k::D(0).setWord(code == 9 ? 1 : code == 10 ? 3 : code == 6 ? 5 : 7);
        });
        levelUnderHotspot(2);
        pokeWord(record(kPlayer1) + kEntityX, 100);
        pokeWord(record(kPlayer1) + kEntityY, 100);
        setB(kEntityStateFlags, 0xC1);
        setL(kSeekerOwner, record(kPlayer1));
        setW(kEntityX, 90);
        setW(kEntityY, 110);
        setW(kEntityLayer, 4);
        pokeByte(var(kScreenFlashTimer), 0xFF);
    }
    void targetAt(uint16_t x, uint16_t y) {
        fakeRoutine(entry::kFindActivationTarget, [x, y] {
            Sim68k::D(0).setWord(x);
            Sim68k::D(1).setWord(y);
        });
    }
};

TEST_F(TargetSeeker, WithoutATargetItStaysAheadOfItsPlayer) {
    // The aim is 100 + 16 = 116 and 100. From 90, x climbs to 122, passes the aim and turns back
    // to 114; y swings between 102 and 94 around 100.
    const int16_t xs[] = {98, 106, 114, 122, 114, 122};
    const int16_t ys[] = {102, 94, 102, 94, 102, 94};
    for (int i = 0; i < 6; ++i) {
        run(entry::kTargetSeekingShotBehaviour);
        EXPECT_EQ(sw(kEntityX), xs[i]) << i;
        EXPECT_EQ(sw(kEntityY), ys[i]) << i;
    }
    EXPECT_EQ(callsOf(entry::kFindActivationTarget).size(), 6u);  // looked up every frame
    EXPECT_EQ(peekWord(record(kPlayer1) + kEntityX), 100);       // the player did not move
    EXPECT_EQ(sw(kEntityStepX), 8);
    EXPECT_EQ(sw(kEntityStepY), -8);
    // The last step is right and up, code 8 + 1 = 9, which is octant 1.
    EXPECT_EQ(w(kEntityFrame), 52 + 1);
    EXPECT_EQ(w(kEntityLayer), 2);
    EXPECT_EQ(b(kEntityEnergy), 120);
    EXPECT_EQ(b(kEntityBehaviourFlags) & 0x40, 0x40);
}

TEST_F(TargetSeeker, OnceFoundTheTargetPointIsKeptAndZigzaggedAbout) {
    targetAt(60, 130);
    run(entry::kTargetSeekingShotBehaviour);  // still toward the player this frame
    EXPECT_EQ(sw(kEntityX), 98);
    EXPECT_EQ(w(kSeekerTargetX), 60);
    EXPECT_EQ(w(kSeekerTargetY), 130);
    run(entry::kTargetSeekingShotBehaviour);
    EXPECT_EQ(sw(kEntityX), 90);
    EXPECT_EQ(sw(kEntityY), 110);
    EXPECT_EQ(w(kEntityFrame), 52 + 5);
    // x goes 82, 74, 66, 58, 66, 58 about 60, and y goes 118, 126, 134, 126, 134, 126 about 130.
    for (int i = 0; i < 6; ++i) run(entry::kTargetSeekingShotBehaviour);
    EXPECT_EQ(callsOf(entry::kFindActivationTarget).size(), 1u);
    EXPECT_EQ(sw(kEntityX), 58);
    EXPECT_EQ(sw(kEntityY), 126);
    run(entry::kTargetSeekingShotBehaviour);
    EXPECT_EQ(sw(kEntityX), 66);
    EXPECT_EQ(sw(kEntityY), 134);
    // Exactly on the aim's x: +8.
    setW(kEntityX, 60);
    run(entry::kTargetSeekingShotBehaviour);
    EXPECT_EQ(sw(kEntityStepX), 8);
}

TEST_F(TargetSeeker, EachHitRestartsTheFlash) {
    for (int i = 0; i < 2; ++i) {
        // A non-null link is what marks a hit. The behaviour clears it, so it has to be set again
        // for the second round, and without it the timer keeps its 4.
        setL(kEntityLinkedEntity, record(3));
        pokeByte(var(kScreenFlashTimer), 4);
        run(entry::kTargetSeekingShotBehaviour);
        EXPECT_EQ(l(kEntityLinkedEntity), 0u);
        EXPECT_EQ(peekByte(var(kScreenFlashTimer)), 15);
    }
    pokeByte(var(kScreenFlashTimer), 4);
    run(entry::kTargetSeekingShotBehaviour);
    EXPECT_EQ(peekByte(var(kScreenFlashTimer)), 4);
}

}  // namespace
}  // namespace game::behaviours::shot_test
