/*
 * Checks the routines that look after both players' shop profiles. Reset marks the entity stats as
 * unset, init fills unset stats from the character's row for the current level and ends by setting
 * the caps, and the caps routine can also run on its own. The character words decide whose rows
 * are read; 0 means the player has no character, which init and the caps skip but reset does not.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/party_fixture.h"

namespace partytest {
namespace {

class Profiles : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        // Character 2: level 0 and level 3 rows, and a top row of its own.
        pokeRow(2, 0, {5, 1, 60, 4, 2});
        // A row holds weapon power, specials on offer, energy, speed and AI level, in that order;
        // at level 3 these are 8, 2, 75, 6 and 5.
        pokeRow(2, 3, {8, 2, 75, 6, 5});
        pokeRow(2, 10, {20, 4, 120, 9, 10});
        // The first special is the one init selects when the player has none.
        pokeSpecials(2, {7, 3, 9, 11});
        pokeRow(5, 0, {3, 1, 50, 3, 1});
        pokeRow(5, 10, {30, 3, 100, 8, 9});
        pokeSpecials(5, {12, 0, 0, 0});
    }
    // Energy is a byte and the other three are words, so the unset mark is 0xFF or 0xFFFF; reset
    // leaves the same pattern.
    void setUnset(uint32_t entity) {
        pokeByte(entity + kEntityEnergy, 0xFF);
        pokeWord(entity + kEntityAiLevel, 0xFFFF);
        pokeWord(entity + kEntitySpeed, 0xFFFF);
        pokeWord(entity + kEntityWeaponPower, 0xFFFF);
    }
};

TEST_F(Profiles, ResetMarksBothPlayersUnsetAndKeepsMoneyCapsAndCharges) {
    for (uint32_t profile : {kP1Profile, kP2Profile}) {
        // The profile fields start non-zero, so a cleared field and a kept one can be told apart
        // afterwards.
        pokeLong(profile + kProfileMoney, 1234);
        pokeWord(profile + kProfileLevel, 4);
        pokeWord(profile + kProfileUnlockedLevel, 5);
        pokeWord(profile + kProfilePowerDeficit, 2);
        pokeWord(profile + kProfileSelectedSpecial, 7);
        pokeLong(profile + kProfileSpecialSlots, 0x07030900);
        pokeWord(profile + kProfileMaxSpeed, 9);
        pokeWord(profile + kProfileControlMode, 6);
    }
    pokeByte(kP2Entity + kEntitySpecialCharges, 3);
    pokeWord(var(kPlayerCharacter), 0);  // a player without a character is reset all the same
    call(entry::kResetCharacterStats);
    for (uint32_t profile : {kP1Profile, kP2Profile}) {
        EXPECT_EQ(peekLong(profile + kProfileMoney), 1234u);
        EXPECT_EQ(peekWord(profile + kProfileLevel), 0);
        EXPECT_EQ(peekWord(profile + kProfileUnlockedLevel), 0);
        EXPECT_EQ(peekWord(profile + kProfilePowerDeficit), 0);
        EXPECT_EQ(peekWord(profile + kProfileSelectedSpecial), 0);
        EXPECT_EQ(peekLong(profile + kProfileSpecialSlots), 0u);
        EXPECT_EQ(peekWord(profile + kProfileMaxSpeed), 9);
        EXPECT_EQ(peekWord(profile + kProfileControlMode), 6);
    }
    for (uint32_t entity : {kP1Entity, kP2Entity}) {
        EXPECT_EQ(peekByte(entity + kEntityEnergy), 0xFF);
        EXPECT_EQ(peekWord(entity + kEntityAiLevel), 0xFFFF);
        EXPECT_EQ(peekWord(entity + kEntitySpeed), 0xFFFF);
        EXPECT_EQ(peekWord(entity + kEntityWeaponPower), 0xFFFF);
    }
    EXPECT_EQ(peekByte(kP2Entity + kEntitySpecialCharges), 3);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(a(4), kP2Profile);
    EXPECT_EQ(a(6), kP2Entity);
}

TEST_F(Profiles, InitFillsOnlyUnsetStatsFromTheLevelRow) {
    pokeWord(var(kPlayerCharacter), 2);
    // One word per player, two bytes apart. Player 1 will read row 3 of character 2, and player 2
    // row 0 of character 5.
    pokeWord(var(kPlayerCharacter + 2), 5);
    pokeWord(kP1Profile + kProfileLevel, 3);
    setUnset(kP1Entity);
    // Player 2: 0 is a set value; an energy of 0x80 counts as unset.
    pokeByte(kP2Entity + kEntityEnergy, 0x80);
    pokeWord(kP2Entity + kEntityAiLevel, 0);
    pokeWord(kP2Entity + kEntitySpeed, 0);
    pokeWord(kP2Entity + kEntityWeaponPower, 0);
    call(entry::kInitCharacterStats);
    EXPECT_EQ(peekByte(kP1Entity + kEntityEnergy), 75);
    EXPECT_EQ(peekWord(kP1Entity + kEntitySpeed), 6);
    EXPECT_EQ(peekWord(kP1Entity + kEntityAiLevel), 5);
    EXPECT_EQ(peekWord(kP1Entity + kEntityWeaponPower), 8);
    // No special was selected, so init takes the character's first one, 7, and also puts it in
    // slot 0.
    EXPECT_EQ(peekWord(kP1Profile + kProfileSelectedSpecial), 7);
    EXPECT_EQ(peekByte(kP1Profile + kProfileSpecialSlots), 7);
    // The 0x80 was replaced by the row's 50, so a real energy of 128 would not survive init.
    EXPECT_EQ(peekByte(kP2Entity + kEntityEnergy), 50);
    EXPECT_EQ(peekWord(kP2Entity + kEntitySpeed), 0);
    EXPECT_EQ(peekWord(kP2Entity + kEntityAiLevel), 0);
    EXPECT_EQ(peekWord(kP2Entity + kEntityWeaponPower), 0);
    EXPECT_EQ(peekWord(kP2Profile + kProfileSelectedSpecial), 12);
    // The caps follow at the end.
    EXPECT_EQ(peekWord(kP1Profile + kProfileMaxEnergy), 75);
    EXPECT_EQ(peekWord(kP2Profile + kProfileLevelCount), 10);
    EXPECT_EQ(a(4), kP2Profile);
}

TEST_F(Profiles, InitKeepsASelectedSpecialAndSkipsAPlayerWithoutCharacter) {
    pokeWord(var(kPlayerCharacter), 2);
    pokeWord(var(kPlayerCharacter + 2), 0);
    pokeWord(kP1Profile + kProfileSelectedSpecial, 9);  // slot 0 stays empty
    setUnset(kP1Entity);
    setUnset(kP2Entity);
    // A sentinel: the caps step at the end of init has to skip this player as well.
    pokeWord(kP2Profile + kProfileMaxEnergy, 0x1234);
    call(entry::kInitCharacterStats);
    EXPECT_EQ(peekWord(kP1Profile + kProfileSelectedSpecial), 9);
    EXPECT_EQ(peekByte(kP1Profile + kProfileSpecialSlots), 0);
    EXPECT_EQ(peekByte(kP1Entity + kEntityEnergy), 60);
    EXPECT_EQ(peekByte(kP2Entity + kEntityEnergy), 0xFF);
    EXPECT_EQ(peekWord(kP2Entity + kEntityWeaponPower), 0xFFFF);
    EXPECT_EQ(peekWord(kP2Profile + kProfileSelectedSpecial), 0);
    EXPECT_EQ(peekWord(kP2Profile + kProfileMaxEnergy), 0x1234);
}

TEST_F(Profiles, CapsComeFromTheLevelRowAndTheTopRow) {
    struct Case {
        uint16_t level;
        uint16_t weaponPower;
        uint16_t deficit;
        uint16_t maxEnergy, maxSpeed, maxAi, onOffer, base;
    };
    // The deficit is the level row's weapon power minus the entity's, held at 0 when the entity is
    // stronger: 8 - 5 = 3, but 8 - 9 gives 0. The remaining columns are the other values of that
    // row, with its weapon power last as the base.
    const Case cases[] = {
        {3, 5, 3, 75, 6, 5, 2, 8},      // 3 below the level's power
        {3, 8, 0, 75, 6, 5, 2, 8},      // at it
        {3, 9, 0, 75, 6, 5, 2, 8},      // above it
        {10, 19, 1, 120, 9, 10, 4, 20},  // the top row is the level row
        {0, 0, 5, 60, 4, 2, 1, 5},
    };
    pokeWord(var(kPlayerCharacter), 2);
    for (const Case& c : cases) {
        pokeWord(kP1Profile + kProfileLevel, c.level);
        pokeWord(kP1Entity + kEntityWeaponPower, c.weaponPower);
        // Overwrites the result of the previous case, so an expected 0 shows a real write.
        pokeWord(kP1Profile + kProfilePowerDeficit, 0x5555);
        call(entry::kSetUpgradeCaps);
        EXPECT_EQ(peekWord(kP1Profile + kProfilePowerDeficit), c.deficit) << c.level << " " << c.weaponPower;
        EXPECT_EQ(peekWord(kP1Profile + kProfileMaxEnergy), c.maxEnergy);
        EXPECT_EQ(peekWord(kP1Profile + kProfileMaxSpeed), c.maxSpeed);
        EXPECT_EQ(peekWord(kP1Profile + kProfileMaxAiLevel), c.maxAi);
        EXPECT_EQ(peekWord(kP1Profile + kProfileSpecialsOnOffer), c.onOffer);
        EXPECT_EQ(peekWord(kP1Profile + kProfileBaseWeaponPower), c.base);
        // From here on the values come from row 10 and are the same in each case; the level count
        // is the number of that top row.
        EXPECT_EQ(peekWord(kP1Profile + kProfileMaxWeaponPower), 20);
        EXPECT_EQ(peekWord(kP1Profile + kProfileMaxEnergyTop), 120);
        EXPECT_EQ(peekWord(kP1Profile + kProfileMaxSpeedTop), 9);
        EXPECT_EQ(peekWord(kP1Profile + kProfileMaxAiLevelTop), 10);
        EXPECT_EQ(peekWord(kP1Profile + kProfileSpecialsOnOfferTop), 4);
        EXPECT_EQ(peekWord(kP1Profile + kProfileLevelCount), 10);
    }
}

TEST_F(Profiles, CapsKeepEveryRegisterAndSkipAPlayerWithoutCharacter) {
    pokeWord(var(kPlayerCharacter), 0);
    pokeWord(var(kPlayerCharacter + 2), 5);
    pokeWord(kP1Profile + kProfileMaxEnergy, 0x4242);
    pokeWord(kP2Entity + kEntityWeaponPower, 1);
    // A different value in each register also exposes two registers swapped on restore.
    for (int n = 0; n < 8; ++n) setD(n, 0x11111111u * static_cast<uint32_t>(n + 1));
    for (int n = 0; n < 7; ++n) setA(n, 0x00100000u + 0x100u * static_cast<uint32_t>(n));
    // The loop above has just overwritten A5, so the fixture's own value goes back before the
    // call; the comparison below leaves A5 out for the same reason.
    setA(5, A5);
    call(entry::kSetUpgradeCaps);
    for (int n = 0; n < 8; ++n) EXPECT_EQ(d(n), 0x11111111u * static_cast<uint32_t>(n + 1));
    for (int n = 0; n < 7; ++n) {
        if (n == 5) continue;
        EXPECT_EQ(a(n), 0x00100000u + 0x100u * static_cast<uint32_t>(n));
    }
    EXPECT_EQ(peekWord(kP1Profile + kProfileMaxEnergy), 0x4242);
    EXPECT_EQ(peekWord(kP2Profile + kProfileMaxEnergy), 50);
    // Row 0 of character 5 has weapon power 3 and the entity has 1.
    EXPECT_EQ(peekWord(kP2Profile + kProfilePowerDeficit), 2);
}

}  // namespace
}  // namespace partytest
