/*
 * Runs the boss's two destruction sequences on the emulated 68000 with the drawing, flipping,
 * sound and random routines replaced by fakes. The fakes note what registers and memory hold at
 * the moment of a call, and the tests compare those notes with counts and coordinates worked out
 * by hand. The flip fake adds one entry a frame, so the length of bossFrames also serves as a
 * frame clock. The second fixture runs the first one's setup, then replaces two of its fakes and
 * adds an instruction hook that ends a palette fade.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/behaviours_enemy_fixture.h"
#include "tests/harness/registers.h"

namespace game::behaviours::test {
namespace {

inline constexpr uint32_t kDrawBob16Routine = 0x814EA;

// One call of a sprite drawer as its fake saw it. The coordinates are signed because a sprite that
// starts left of the buffer has a negative x.
struct Draw {
    uint16_t frame;
    int16_t x, y;
    uint32_t graphics;
    uint8_t fill, colour, restore;
};

// The boss (record 47) at (300, 200), the camera at (103, 50); every sequence of both frame tables
// is {3, 4}; explosion sounds 0x40 + i.
class BossDestruction : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        pokeLong(var(kBossEntityPtr), kBoss);
        pokeWord(kBoss + kEntityX, 300);
        pokeWord(kBoss + kEntityY, 200);
        pokeWord(var(kCameraX), 103);
        pokeWord(var(kCameraY), 50);
        pokeLong(var(kSpriteSlot1), 0x50000);
        pokeLong(var(kSpriteSlot2), 0x60000);
        // The first four words are byte offsets from the start of the table. All are 8, so the
        // four sequences share the list at table + 8, which 0xFFFF ends.
        for (uint32_t table : {kExplosionFrameTable, kLargeExplosionFrameTable}) {
            for (uint32_t s = 0; s < 4; ++s) pokeWord(table + 2 * s, 8);
            pokeWord(table + 8, 3);
            pokeWord(table + 10, 4);
            pokeWord(table + 12, 0xFFFF);
        }
        // The sound number gives away the entry picked: 0x45 can only come from entry 5.
        for (uint32_t i = 0; i < 8; ++i) pokeByte(kExplosionSoundTable + i, static_cast<uint8_t>(0x40 + i));
        // randomValue is read when the call is made, so a test may set it after SetUp; all draws
        // of a run get the same number.
        fakeRoutine(entry::kRandomByte, [this] { Sim68k::D(0).setWord(randomValue); });
        for (uint32_t r : {entry::kClearEffectPools, entry::kClearShotPool, entry::kRedrawPlayfield,
                           entry::kDrawEntitiesByLayer, entry::kBrightenPaletteStep, entry::kPlaySound}) {
            fakeRoutine(r);
        }
        fakeRoutine(entry::kFlipScreens, [this] { bossFrames.push_back(peekWord(kBoss + kEntityFrame)); });
        // The 16 x 16 drawer is an entry inside the routine that starts at 0x814EA.
        fakeRoutine(kDrawBob16Routine, [this] { small.push_back(drawNow()); });
        fakeRoutine(entry::kDrawBob32x32, [this] { large.push_back(drawNow()); });
    }
    // Has to run inside a fake: the sequence puts the registers back and clears the restore flag
    // before it returns, so none of this could be read afterwards.
    Draw drawNow() const {
        return {Sim68k::D(0).getWord(), static_cast<int16_t>(Sim68k::D(6).getWord()),
                static_cast<int16_t>(Sim68k::D(7).getWord()), static_cast<uint32_t>(Sim68k::A(2).value),
                peekByte(var(kBobFillRequest)), peekByte(var(kBobFillColour)), peekByte(var(kBobRestoreFlag))};
    }
    static constexpr uint32_t kBoss = kVariables + kColumnPool;
    uint16_t randomValue = 0;
    std::vector<uint16_t> bossFrames;
    std::vector<Draw> small, large;
};

TEST_F(BossDestruction, TheFirstSequenceRuns101FramesAndKeepsEveryRegister) {
    randomValue = 0x45;  // x + 5, y + 5, sound 5
    vxtest::fillRegisters(A5);
    const vxtest::Registers before = vxtest::registers();
    call(entry::kBossExplosionSequence);
    EXPECT_EQ(vxtest::registers(), before);
    EXPECT_EQ(bossFrames.size(), 101u);
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 101u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 0x45u);
    // Seven numbers a frame: one for the sound and two, x and y, for each of the three particles
    // started.
    EXPECT_EQ(callsOf(entry::kRandomByte).size(), 101u * 7);
    EXPECT_EQ(callsOf(entry::kRedrawPlayfield).size(), 101u);
    EXPECT_EQ(callsOf(entry::kClearShotPool).size(), 1u);
    // 300 - 103 = 197, plus 7 (the camera's x modulo 16) is 204 in the buffer, and the base lies
    // 20 left of that. In y it is 200 - 50 - 20 = 130.
    EXPECT_EQ(peekWord(var(kExplosionBaseX)), 184);
    EXPECT_EQ(peekWord(var(kExplosionBaseY)), 130);
    // Each particle shows frames 3 and 4, the first in the frame it starts.
    ASSERT_EQ(small.size(), 2u * 3 * 101 - 3);
    // The random 0x45 adds 5 to both base coordinates, 184 + 5 and 130 + 5. The first frame draws
    // just its three new particles, so index 3 already belongs to the second frame.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(small[static_cast<size_t>(i)].frame, 3);
        EXPECT_EQ(small[static_cast<size_t>(i)].x, 189);
        EXPECT_EQ(small[static_cast<size_t>(i)].y, 135);
    }
    EXPECT_EQ(small[3].frame, 4);
    ASSERT_GE(callsOf(kDrawBob16Routine).size(), 1u);
    // Calls are filed under the start of the routine, while the address field keeps the entry that
    // was called.
    EXPECT_EQ(callsOf(kDrawBob16Routine)[0].address, entry::kDrawBob16x16);
    EXPECT_EQ(small[0].graphics, 0x50000u);
    EXPECT_EQ(small[0].fill, 0xFF);
    EXPECT_EQ(small[0].colour, 10);
    EXPECT_EQ(small[0].restore, 0xFF);
    EXPECT_EQ(peekByte(var(kBobRestoreFlag)), 0);
    // The overlay on the boss in the last seven frames, 16 down to 10.
    ASSERT_EQ(large.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(large[i].frame, 16 - i);
        // The overlay sits at the boss itself, without the 20 taken off for particles: 300 - 103 +
        // 7 = 204 and 200 - 50 = 150.
        EXPECT_EQ(large[i].x, 204);
        EXPECT_EQ(large[i].y, 150);
        EXPECT_EQ(large[i].graphics, 0x60000u);
    }
}

// A particle that isn't drawn doesn't reach the end of its sequence and so keeps its slot. 101
// frames with 3 starts each make 303 starts; the first 100 fill the slots by the 34th frame.
TEST_F(BossDestruction, ParticlesLeftOfTheBufferStayAndFillEveryFreeSlot) {
    pokeWord(kBoss + kEntityX, 60);
    // 60 - 96 - 20 = -56; 96 is a multiple of 16, so no remainder is added back.
    pokeWord(var(kCameraX), 96);  // base x -56: with r 0 every particle is left of the buffer
    call(entry::kBossExplosionSequence);
    EXPECT_TRUE(small.empty());
    // 100 starts of two draws each, 203 starts with every slot in use of one draw each.
    EXPECT_EQ(callsOf(entry::kRandomByte).size(), 101u + 200 + 203);
}

TEST_F(BossDestruction, ASequenceEndingAtOnceFreesItsParticleUndrawn) {
    // All four offsets lead to this word, so whichever sequence a particle gets, it meets the end
    // marker first. A free slot reads 0xFFFFFFFF.
    pokeWord(kExplosionFrameTable + 8, 0xFFFF);
    call(entry::kBossExplosionSequence);
    EXPECT_TRUE(small.empty());
    EXPECT_EQ(peekLong(var(kExplosionParticles)), 0xFFFFFFFFu);
}

// 0x0B & 7 = 3 picks the entry holding 0x43. D1 carries the number to the sound routine and is
// then restored, while D0 keeps it in its low word.
TEST_F(BossDestruction, ARandomExplosionSoundKeepsD1) {
    randomValue = 0x0B;
    Sim68k::D(1).value = 0x11223344;
    call(entry::kPlayRandomExplosionSound);
    ASSERT_GE(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1], 0x43u);
    EXPECT_EQ(d(1), 0x11223344u);
    EXPECT_EQ(d(0) & 0xFFFF, 0x43u);
}

class FinalDestruction : public BossDestruction {
protected:
    void SetUp() override {
        BossDestruction::SetUp();
        pokeLong(var(kCurrentPalette), kPalette);
        // A palette is a word with the number of colours and then three bytes a colour, here 2 + 2
        // * 3 = 8 bytes.
        pokeWord(kPalette, 2);
        poke(kPalette + 2, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
        pokeLong(var(kConvertedPalette), 0x1234);
        pokeByte(kPlayer1 + kEntityStateFlags, 0xC0);
        pokeByte(kPlayer2 + kEntityStateFlags, 0x00);
        // Replaces the plain fake of the base fixture, so it must be set after
        // BossDestruction::SetUp. A single redraw with player 1's flags still set turns
        // playersHidden false for good.
        fakeRoutine(entry::kRedrawPlayfield, [this] {
            playersHidden = playersHidden && peekByte(kPlayer1 + kEntityStateFlags) == 0;
        });
        fakeRoutine(entry::kBrightenPaletteStep, [this] { brightenedAt.push_back(bossFrames.size()); });
        // The vertical-blank handler's fade: it clears the fade words a while after they are set.
        everyInstructions(200, [this] {
            // The third look that finds the first fade word set clears both words with one long
            // write, which lets the sequence's wait end. The second word alone isn't counted.
            if (peekWord(var(kPaletteFadeOut)) != 0 && ++fadeTicks == 3) pokeLong(var(kPaletteFadeOut), 0);
        });
    }
    static constexpr uint32_t kPalette = 0x34000;
    bool playersHidden = true;
    int fadeTicks = 0;
    std::vector<size_t> brightenedAt;
};

TEST_F(FinalDestruction, ItHidesThePlayersFlashesWhiteAndFadesOut) {
    vxtest::fillRegisters(A5);
    const vxtest::Registers before = vxtest::registers();
    call(entry::kBossFinalDestructionSequence);
    const vxtest::Registers after = vxtest::registers();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(after.d[static_cast<size_t>(i)], before.d[static_cast<size_t>(i)]);
    for (int i = 2; i < 7; ++i) EXPECT_EQ(after.a[static_cast<size_t>(i)], before.a[static_cast<size_t>(i)]);
    EXPECT_EQ(d(7), 0u);
    EXPECT_EQ(after.a[0], var(kDemoBuffer));
    // Two bytes of count and 2 * 3 of colour: A1 ends just behind the source palette.
    EXPECT_EQ(after.a[1], kPalette + 8);

    EXPECT_TRUE(playersHidden);
    EXPECT_EQ(peekByte(kPlayer1 + kEntityStateFlags), 0xC0);
    EXPECT_EQ(peekByte(kPlayer2 + kEntityStateFlags), 0x00);
    // The sequence moves the camera to 300 - 144 = 156 and 200 - 72 = 128, whatever the fixture
    // had set.
    EXPECT_EQ(peekWord(var(kCameraX)), 300 - 0x90);
    EXPECT_EQ(peekWord(var(kCameraY)), 200 - 0x48);
    ASSERT_EQ(bossFrames.size(), 101u);
    for (size_t k = 0; k < 101; ++k) EXPECT_EQ(bossFrames[k], k < 76 ? 4 : 6) << k;
    EXPECT_EQ(peekWord(kBoss + kEntityFrame), 6);
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 51u);
    // Sixteen brightening steps, right after the flips of the frames with c = 15 down to 0.
    ASSERT_EQ(brightenedAt.size(), 16u);
    // With c running from 100 down to 0, c = 15 belongs to flip 86 and c = 0 to flip 101.
    EXPECT_EQ(brightenedAt.front(), 86u);
    EXPECT_EQ(brightenedAt.back(), 101u);
    EXPECT_EQ(peekLong(var(kConvertedPalette)), 0u);
    // The copy, which the flash works on.
    EXPECT_EQ(peekLong(var(kCurrentPalette)), var(kDemoBuffer));
    EXPECT_EQ(peekWord(var(kDemoBuffer)), 2);
    EXPECT_EQ(peekByte(var(kDemoBuffer) + 7), 0xBC);
    EXPECT_EQ(peekByte(kPalette + 7), 0xBC);
    // Faded out: both fade words started, the first waited for.
    EXPECT_EQ(fadeTicks, 3);
    EXPECT_EQ(peekByte(var(kScreenFadedOut)) & 1, 1);
    EXPECT_EQ(peekByte(var(kFadeRate)), 0);
    EXPECT_EQ(large.front().graphics, 0x60000u);
    // From the moved camera.
    EXPECT_EQ(peekWord(var(kExplosionBaseX)), 300 - 0x1F - 156 + (156 & 15));
}

TEST_F(FinalDestruction, AScreenAlreadyFadedOutStartsOnlyTheSecondFade) {
    pokeByte(var(kScreenFadedOut), 1);
    call(entry::kBossFinalDestructionSequence);
    EXPECT_EQ(peekWord(var(kPaletteFadeOut)), 0);
    // The hook looks at the first word, which stays 0 here, so nothing clears the 18.
    EXPECT_EQ(peekWord(var(kPaletteFadeOut) + 2), 18);
    EXPECT_EQ(fadeTicks, 0);
}

TEST_F(FinalDestruction, ParticlesStartOnlyInTheFirst51Frames) {
    call(entry::kBossFinalDestructionSequence);
    EXPECT_EQ(callsOf(entry::kRandomByte).size(), 51u * 7);
    // The last start is in frame 51 of 101, so the last three particles also get both draws and
    // nothing is taken off the product.
    EXPECT_EQ(large.size(), 2u * 3 * 51);
}

TEST_F(FinalDestruction, AColourTableLargerThanTheCopyIsCutToIt) {
    // Claims more colours than the copy has room for; without the cut the copying would run on
    // over the memory behind the buffer.
    pokeWord(kPalette, 0x1000);
    call(entry::kBossFinalDestructionSequence);
    EXPECT_EQ(peekWord(var(kDemoBuffer)), kDemoBufferColours);
    EXPECT_EQ(static_cast<uint32_t>(Sim68k::A(1).value), kPalette + 2 + 3u * kDemoBufferColours);
    pokeWord(kPalette, 0);
    // The first run left this pointer on the copy, so it must be set back for the second run to
    // read the source palette.
    pokeLong(var(kCurrentPalette), kPalette);
    call(entry::kBossFinalDestructionSequence);
    EXPECT_EQ(peekWord(var(kDemoBuffer)), 0);
    EXPECT_EQ(static_cast<uint32_t>(Sim68k::A(1).value), kPalette + 2);
}

}  // namespace
}  // namespace game::behaviours::test
