/*
 * Checks the timed boost shared by both players: start saves their speed, power and AI level and
 * writes 10, 20 and 10, ticks count the timer down, and the end restores the saved values. The
 * timer doubles as the state, with a negative value meaning off, so a start behaves differently
 * while it is 0 or more.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/weapons_special_fixture.h"

namespace game::weapons::test {
namespace {

// Gives the players different values, so a restore that mixes them up fails. State flag 0x80 marks
// a player as active.
class PlayersBoost : public SpecialsTest {
protected:
    void SetUp() override {
        SpecialsTest::SetUp();
        fakeRoutine(entry::kPlaySound);
        for (uint32_t q = 0; q < 6; ++q) pokeWord(kCountdownSoundTable + 2 * q, static_cast<uint16_t>(60 + q));
        pokeWord(var(kBoostTimer), 0xFFFF);
        pokeWord(var(kBoostDuration), 125);
        stats(kPlayer1, 6, 4, 3);
        stats(kPlayer2, 5, 2, 7);
        pokeByte(field(kPlayer1, kEntityStateFlags), 0x80);
        pokeByte(field(kPlayer2, kEntityStateFlags), 0x80);
    }
    void stats(uint32_t player, uint16_t speed, uint16_t power, uint16_t ai) {
        pokeWord(field(player, kEntitySpeed), speed);
        pokeWord(field(player, kEntityWeaponPower), power);
        pokeWord(field(player, kEntityAiLevel), ai);
    }
    void expectStats(uint32_t player, uint16_t speed, uint16_t power, uint16_t ai) {
        EXPECT_EQ(peekWord(field(player, kEntitySpeed)), speed);
        EXPECT_EQ(peekWord(field(player, kEntityWeaponPower)), power);
        EXPECT_EQ(peekWord(field(player, kEntityAiLevel)), ai);
    }
    void refresh(uint8_t p1, uint8_t p2) {
        pokeByte(field(kPlayer1, kEntityRefreshFlags), p1);
        pokeByte(field(kPlayer2, kEntityRefreshFlags), p2);
    }
    // Ticks until the boost is off; the number of ticks it ran.
    int tickToEnd() {
        int ticks = 0;
        // The signed cast makes 0xFFFF read as -1 and end the loop; the cap of 1000 stops a boost
        // that never ends from hanging the test.
        while (static_cast<int16_t>(peekWord(var(kBoostTimer))) >= 0 && ticks < 1000) {
            call(entry::kTickPlayersBoost);
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(PlayersBoost, BothPlayersAreBoostedAndGetTheirOwnValuesBack) {
    refresh(0x10, 0x10);
    call(entry::kStartPlayersBoost);
    expectStats(kPlayer1, 10, 20, 10);
    expectStats(kPlayer2, 10, 20, 10);
    EXPECT_EQ(peekWord(var(kBoostTimer)), 125);
    EXPECT_EQ(peekByte(field(kPlayer1, kEntityRefreshFlags)), 0x11);
    // The players are handled in order, which leaves the second one's addresses in A0 and A4.
    EXPECT_EQ(a(0), kPlayer2);
    EXPECT_EQ(a(4), var(kPlayer2Profile));

    call(entry::kTickPlayersBoost);  // the first tick finds 125: its countdown sound
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kPlaySound).front().d[1], 65u);
    EXPECT_EQ(a(6), kPlayer2);
    EXPECT_EQ(tickToEnd(), 125);  // 126 ticks in all: 125 down to 0
    expectStats(kPlayer1, 6, 4, 3);
    expectStats(kPlayer2, 5, 2, 7);
    EXPECT_EQ(peekWord(var(kBoostTimer)), 0xFFFF);
    // The tick's blink bit 0x10 is gone after the restore, while 0x08 and 0x01 are set.
    EXPECT_EQ(peekByte(field(kPlayer1, kEntityRefreshFlags)), 0x09);
    EXPECT_EQ(peekByte(field(kPlayer2, kEntityRefreshFlags)), 0x09);
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 5u);
}

// A start during a boost just resets the timer. Saving again would store boosted values as the
// players' own, and the end would then make them permanent.
TEST_F(PlayersBoost, ASecondStartRestartsTheTimeAndKeepsTheFirstSavedValues) {
    call(entry::kStartPlayersBoost);
    for (int i = 0; i < 60; ++i) call(entry::kTickPlayersBoost);
    stats(kPlayer1, 9, 9, 9);  // whatever the boost left is not saved again
    setA(0, 0x1234);
    setA(4, 0x5678);
    call(entry::kStartPlayersBoost);
    EXPECT_EQ(peekWord(var(kBoostTimer)), 125);
    // Untouched registers show that the path which saves and writes the players was skipped.
    EXPECT_EQ(a(0), 0x1234u);
    EXPECT_EQ(a(4), 0x5678u);
    expectStats(kPlayer1, 9, 9, 9);
    EXPECT_EQ(tickToEnd(), 126);
    expectStats(kPlayer1, 6, 4, 3);
    expectStats(kPlayer2, 5, 2, 7);
}

// An inactive player gets no blink flags from a tick, but its values change and come back all the
// same.
TEST_F(PlayersBoost, OnlyActivePlayersBlinkButBothAreWrittenAndRestored) {
    pokeByte(field(kPlayer2, kEntityStateFlags), 0x00);
    call(entry::kStartPlayersBoost);
    expectStats(kPlayer2, 10, 20, 10);
    refresh(0, 0);
    call(entry::kTickPlayersBoost);
    EXPECT_EQ(peekByte(field(kPlayer1, kEntityRefreshFlags)), 0x18);
    EXPECT_EQ(peekByte(field(kPlayer2, kEntityRefreshFlags)), 0x00);
    tickToEnd();
    expectStats(kPlayer2, 5, 2, 7);
    EXPECT_EQ(peekByte(field(kPlayer2, kEntityRefreshFlags)), 0x09);
}

// A boost with 40 ticks left ends in one call and without a sound.
TEST_F(PlayersBoost, TheLevelEndForcesTheRestoreAtOnce) {
    call(entry::kStartPlayersBoost);
    pokeWord(var(kBoostTimer), 40);
    call(entry::kTickPlayersBoostIfActive);
    EXPECT_EQ(peekWord(var(kBoostTimer)), 0xFFFF);
    expectStats(kPlayer1, 6, 4, 3);
    expectStats(kPlayer2, 5, 2, 7);
    EXPECT_TRUE(callsOf(entry::kPlaySound).empty());

    // With the timer already off the call must do nothing; a second restore would overwrite these
    // values with old saved ones.
    stats(kPlayer1, 1, 1, 1);
    call(entry::kTickPlayersBoostIfActive);
    EXPECT_EQ(peekWord(var(kBoostTimer)), 0xFFFF);
    expectStats(kPlayer1, 1, 1, 1);
}

}  // namespace
}  // namespace game::weapons::test
