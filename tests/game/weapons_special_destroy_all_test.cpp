#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/weapons_special_fixture.h"

namespace game::weapons::test {
namespace {

inline constexpr uint32_t kScoreTable = 0x130000;
inline constexpr uint32_t kAnimTable = 0x131000;

class DestroyAll : public SpecialsTest {
protected:
    void SetUp() override {
        SpecialsTest::SetUp();
        fakeRoutine(entry::kFireMapTrigger, [] { Sim68k::D(6).value = 0x6666; });
        fakeRoutine(entry::kKillGroupMembers, [] { Sim68k::A(6).value = 0x7777; });
        pokeLong(var(kKillScoreTablePtr), kScoreTable);
        for (uint32_t i = 0; i < 32; ++i) pokeWord(kScoreTable + 2 * i, static_cast<uint16_t>(100 + i));
        pokeWord(kAnimTable + 8, 0x0040);
        bomb_ = record(kFirstShotRecord + 4);
    }
    // A live enemy of `side`, class 3 and type 5, with an animation table.
    void enemy(int n, uint8_t side, uint8_t state = 0x81) {
        pokeByte(field(record(n), kEntityStateFlags), state);
        pokeByte(field(record(n), kEntitySide), side);
        pokeByte(field(record(n), kEntityClass), 3);
        pokeByte(field(record(n), kEntityType), 5);
        pokeByte(field(record(n), kEntityEnergy), 9);
        pokeByte(field(record(n), kEntityContactBits), 0x0F);
        pokeLong(field(record(n), kEntityBehaviourPtr), 0x97000);
        pokeLong(field(record(n), kEntityAnimTablePtr), kAnimTable);
        pokeWord(field(record(n), kEntityAnimIndex), 2);
    }
    void blast(uint8_t side) {
        pokeByte(field(bomb_, kEntitySide), side);
        setA(6, bomb_);
        setA(4, 0x4444);
        setD(6, 0x66);
        setD(7, 0x77);
        call(entry::kDestroyAllEnemies);
        EXPECT_EQ(a(6), bomb_);
        EXPECT_EQ(a(4), 0x4444u);
        EXPECT_EQ(d(6), 0x66u);
        EXPECT_EQ(d(7), 0x77u);
        EXPECT_EQ(sp(), vxtest::kTestStackTop);
    }
    void expectKilled(int n) {
        EXPECT_EQ(peekByte(field(record(n), kEntityStateFlags)) & 0x88, 0x88) << n;
        EXPECT_EQ(peekByte(field(record(n), kEntityEnergy)), 0) << n;
        EXPECT_EQ(peekLong(field(record(n), kEntityBehaviourPtr)), 0u) << n;
        EXPECT_EQ(peekByte(field(record(n), kEntityContactBits)), 0) << n;
    }
    uint32_t bomb_ = 0;
};

TEST_F(DestroyAll, AnEmptyPoolChangesNothing) {
    pokeLong(var(kPlayerScore), 500);
    blast(0x80);
    EXPECT_EQ(peekWord(var(kPlayerTallies)), 0);
    EXPECT_EQ(peekWord(var(kLevelKills)), 0);
    EXPECT_EQ(peekLong(var(kPlayerScore)), 500u);
}

// Excluded classes and types and inactive records stay as they were; player 2's kills go to
// player 2 whatever the bomb's other bits.
TEST_F(DestroyAll, KillsCountAndScoreForTheBombsPlayer) {
    for (int n : {0, 1, 2, 3, 4, 5, 6}) enemy(n, static_cast<uint8_t>(0x40 + n));
    pokeByte(field(record(1), kEntityClass), 0);
    pokeByte(field(record(2), kEntityClass), 0x14);
    pokeByte(field(record(3), kEntityClass), 0x30);
    pokeByte(field(record(4), kEntityType), 0x1C);
    pokeByte(field(record(5), kEntityType), 0x27);
    pokeByte(field(record(6), kEntityType), 0x29);
    enemy(19, 0x23);
    pokeByte(field(record(19), kEntityStateFlags), 0x00);  // inactive
    enemy(20, 0x1F);  // beyond the enemy pool
    pokeWord(kScoreTable + 2 * 3, 0xFFF6);  // a negative score, side 0x43 AND 0x1F = 3
    enemy(8, 0x43);
    pokeLong(var(kPlayerScore), 10);
    pokeLong(var(kPlayerScore + 4), 1000);
    pokeWord(var(kLevelKills), 5);
    blast(0xF1);
    EXPECT_EQ(peekWord(var(kPlayerTallies)), 0);
    EXPECT_EQ(peekWord(var(kPlayerTallies + 2)), 2);
    EXPECT_EQ(peekWord(var(kLevelKills)), 7);
    EXPECT_EQ(peekLong(var(kPlayerScore)), 10u);
    // 1000 + score[0] (side 0x40) - 10 (side 0x43), with the redraw bit.
    EXPECT_EQ(peekLong(var(kPlayerScore + 4)), 0x80000000u | (1000 + 100 - 10));
    expectKilled(0);
    expectKilled(8);
    for (int n : {1, 2, 3, 4, 5, 6, 20}) {
        EXPECT_EQ(peekByte(field(record(n), kEntityStateFlags)), 0x81) << n;
        EXPECT_EQ(peekByte(field(record(n), kEntityEnergy)), 9) << n;
    }
    EXPECT_EQ(peekByte(field(record(19), kEntityStateFlags)), 0);
    EXPECT_EQ(peekWord(field(record(0), kEntityAnimIndex)), 4);
    EXPECT_EQ(peekWord(field(record(0), kEntityPrevAnimIndex)), 2);
    EXPECT_EQ(peekLong(field(record(0), kEntityScriptPtr)), kAnimTable + 0x40);
}

// Kept as the game does it: a dying enemy is killed again, counted and scored twice, its animation
// restarted and its trigger fired again; without an animation table its script stays.
TEST_F(DestroyAll, ADyingEnemyIsCountedAndScoredAgain) {
    enemy(4, 0x42, 0x89);
    pokeWord(field(record(4), kEntityAnimIndex), 4);
    pokeByte(field(record(4), kEntityGroupTrigger), 7);
    enemy(9, 0x42);
    pokeLong(field(record(9), kEntityAnimTablePtr), 0);
    pokeLong(field(record(9), kEntityScriptPtr), 0xA1234);
    blast(0x80);
    EXPECT_EQ(peekWord(var(kPlayerTallies)), 2);
    EXPECT_EQ(peekLong(var(kPlayerScore)), 0x80000000u | 204);
    EXPECT_EQ(peekWord(field(record(4), kEntityPrevAnimIndex)), 4);
    EXPECT_EQ(peekByte(field(record(4), kEntityGroupTrigger)), 7);
    ASSERT_EQ(callsOf(entry::kFireMapTrigger).size(), 1u);
    ASSERT_EQ(callsOf(entry::kKillGroupMembers).size(), 1u);
    EXPECT_EQ(callsOf(entry::kFireMapTrigger).front().d[0], 7u);
    EXPECT_EQ(callsOf(entry::kKillGroupMembers).front().d[0], 7u);
    EXPECT_EQ(peekLong(field(record(9), kEntityScriptPtr)), 0xA1234u);
    EXPECT_EQ(peekWord(field(record(9), kEntityAnimIndex)), 2);
}

// Members the group kill reaches later in the table are killed and counted again by the loop;
// members before the victim are not.
TEST_F(DestroyAll, GroupMembersLaterInTheTableAreReachedAgain) {
    enemy(2, 0x41);
    enemy(5, 0x41);
    pokeByte(field(record(5), kEntityGroupTrigger), 3);
    enemy(11, 0x41);
    fakeRoutine(entry::kKillGroupMembers, [] {
        for (int n : {2, 11}) Sim68k::writeByte(field(record(n), kEntityStateFlags), 0x89);
    });
    pokeByte(field(record(2), kEntityStateFlags), 0x00);
    blast(0x80);
    EXPECT_EQ(peekWord(var(kPlayerTallies)), 2);
    EXPECT_EQ(peekWord(field(record(11), kEntityAnimIndex)), 4);
    EXPECT_EQ(peekByte(field(record(2), kEntityEnergy)), 9);
}

}  // namespace
}  // namespace game::weapons::test
