/*
 * Checks when the per-frame routines award extra lives and when they hand special charges from
 * player 2 to player 1. A test writes game state into machine memory, calls a routine by its
 * entry, then reads memory and registers back. The lives tests put fakes in place of the
 * life-adding and sound routines, so they measure when an award happens and how far the threshold
 * list has moved. State left by one frame() call is the input of the next, so the order of calls
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

// Thresholds 1000, 5000, 5000 and 20000, then the end mark.
class ExtraLives : public PlayersTest {
protected:
    static constexpr uint32_t kList = 0x14A000;
    void SetUp() override {
        PlayersTest::SetUp();
        const uint32_t list[] = {1000, 5000, 5000, 20000, 0x80000000};
        for (uint32_t i = 0; i < 5; ++i) pokeLong(kList + 4 * i, list[i]);
        pokeLong(var(kExtraLifeTablePtr), kList);
        pokeByte(field(kP1, kEntitySide), 0x80);
        pokeByte(field(kP2, kEntitySide), 0x81);
        pokeWord(var(kPlayerLives), 3);
        pokeWord(var(kPlayerLives + 2), 31);
        // addPlayerLife by its contract: one more, at most 31, with the panel bit.
        fakeRoutine(entry::kAddPlayerLife, [this] {
            // Sides 0x80 and 0x81 become 0 and 1 after the AND, so the address is that player's
            // own lives word. Its high byte takes the panel bit and its low byte holds the count.
            const uint32_t at = var(kPlayerLives) + 2 * (peekByte(a(6) + kEntitySide) & 3u);
            if (peekByte(at + 1) != 31) {
                pokeByte(at, static_cast<uint8_t>(peekByte(at) | 0x80));
                pokeByte(at + 1, static_cast<uint8_t>(peekByte(at + 1) + 1));
            }
        });
        fakeRoutine(entry::kPlaySound);
    }
    // The index is a byte offset into a list of longs, so it grows by 4 for each threshold passed
    // and becomes 0xFFFF when the list is used up.
    uint16_t index(int player) const {
        return peekWord(var(kExtraLifeIndex) + 2u * static_cast<uint32_t>(player));
    }
    uint8_t lives(int player) const {
        return peekByte(var(kPlayerLives) + 1 + 2u * static_cast<uint32_t>(player));
    }
    void frame() { call(entry::kCheckExtraLives); }
};

TEST_F(ExtraLives, OneThresholdPerPlayerAFrame) {
    pokeLong(var(kPlayerScore), 0x80000000u | 6000);  // the redraw bit is not part of the score
    frame();
    EXPECT_EQ(lives(0), 4);
    EXPECT_EQ(index(0), 4);
    frame();
    EXPECT_EQ(lives(0), 5);
    EXPECT_EQ(index(0), 8);
    frame();
    EXPECT_EQ(lives(0), 6);  // the second 5000
    EXPECT_EQ(index(0), 12);
    // Offset 12 points at 20000, which 6000 does not reach, so there is no fourth award and no
    // fourth sound.
    frame();
    EXPECT_EQ(lives(0), 6);
    ASSERT_EQ(callsOf(entry::kPlaySound).size(), 3u);
    EXPECT_EQ(callsOf(entry::kPlaySound)[0].d[1] & 0xFFFF, 73u);
    EXPECT_EQ(a(6), record(kP2));
    EXPECT_EQ(a(0), kList);
}

TEST_F(ExtraLives, ThirtyOneLivesStillMoveOnAndTheLastThresholdEndsTheList) {
    // Offset 12 selects 20000 for player 2. An equal score is enough, and the long that follows
    // has bit 31 set, so the index becomes 0xFFFF.
    pokeWord(var(kExtraLifeIndex + 2), 12);
    pokeLong(var(kPlayerScore + 4), 20000);
    frame();
    EXPECT_EQ(lives(1), 31);
    EXPECT_EQ(index(1), 0xFFFF);
    EXPECT_EQ(callsOf(entry::kPlaySound).size(), 1u);
    EXPECT_EQ(callsOf(entry::kAddPlayerLife).size(), 1u);
    pokeLong(var(kPlayerScore + 4), 0x7FFFFFFF);
    frame();
    EXPECT_EQ(callsOf(entry::kAddPlayerLife).size(), 1u);
}

TEST_F(ExtraLives, TheComparisonIsUnsignedAndAScoreOfZeroNeedsAThresholdOfZero) {
    pokeLong(kList, 0x90000000);  // no end mark: only bit 31 of the next long ends the list
    // A signed comparison would take 0x90000000 as negative and award a life here.
    pokeLong(var(kPlayerScore), 0x7FFFFFFF);
    frame();
    EXPECT_EQ(index(0), 0);
    EXPECT_EQ(index(1), 0);
    pokeLong(kList, 0);
    frame();
    EXPECT_EQ(index(0), 4);
    EXPECT_EQ(index(1), 4);  // player 2's score is 0
}

class HandOver : public PlayersTest {
protected:
    void SetUp() override {
        PlayersTest::SetUp();
        activate(kP2, 0x80);
        pokeWord(field(kP2, kEntityControlMode), 6);
    }
    uint8_t charges(int n) const { return peekByte(field(n, kEntitySpecialCharges)); }
    void setCharges(int n, uint8_t v) { pokeByte(field(n, kEntitySpecialCharges), v); }
    void frame() { call(entry::kPassSpecialToPlayer1); }
};

TEST_F(HandOver, OneChargeAFrameUntilPlayer1HoldsSix) {
    setCharges(kP2, 3);
    setCharges(kP1, 4);
    frame();
    EXPECT_EQ(charges(kP1), 5);
    EXPECT_EQ(charges(kP2), 2);
    EXPECT_EQ(peekByte(field(kP1, kEntityRefreshFlags)), 0x02);
    EXPECT_EQ(peekByte(field(kP2, kEntityRefreshFlags)), 0x02);
    frame();
    // The call before this one takes player 1 from 5 to 6. This one finds 6 and moves nothing, so
    // player 2 keeps 1.
    frame();
    EXPECT_EQ(charges(kP1), 6);
    EXPECT_EQ(charges(kP2), 1);
    EXPECT_EQ(a(4), record(kP2));
    EXPECT_EQ(a(6), record(kP1));
}

TEST_F(HandOver, OnlyAnActivePartnerGivesAndTheTestIsForExactlySix) {
    struct Case {
        uint8_t p2State;
        uint16_t p2Mode;
        uint8_t p1Charges, p2Charges;
        bool passes;
    };
    // The first three cases each break one condition: active state, mode 6, or a charge to give.
    // Player 1 at 7 still receives and goes to 8, because a limit test for "6 or more" is not what
    // is expected.
    for (const Case& c : {Case{0x00, 6, 2, 2, false}, Case{0x80, 1, 2, 2, false}, Case{0x80, 6, 2, 0, false},
                          Case{0x80, 6, 7, 2, true}, Case{0x80, 6, 5, 1, true}}) {
        activate(kP2, c.p2State);
        pokeWord(field(kP2, kEntityControlMode), c.p2Mode);
        setCharges(kP1, c.p1Charges);
        setCharges(kP2, c.p2Charges);
        activate(kP1, 0x00);  // player 1's own state is not looked at
        frame();
        EXPECT_EQ(charges(kP1), c.passes ? c.p1Charges + 1 : c.p1Charges);
        EXPECT_EQ(charges(kP2), c.passes ? c.p2Charges - 1 : c.p2Charges);
    }
}

}  // namespace
}  // namespace game::players::test
