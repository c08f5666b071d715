/*
 * Runs the shop's purchase routines against game memory prepared by the test, then checks money,
 * upgraded fields, messages and service calls. A typical case sets up the profile and entity,
 * gives the player money, calls buy() with a routine and an item number, and compares the result
 * with fixed prices. Later tests call the bundle pricing, life and pending-death routines directly
 * with the address registers set by hand, and the last one goes through the action table. Cases in
 * a table share one memory image, so the loops set their inputs again before each case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "tests/game/party_fixture.h"

namespace partytest {
namespace {

class Purchases : public ShopperTest {};

TEST_F(Purchases, EnergyStopsAtOneHundredAndAtTheLevelCap) {
    struct Case {
        uint8_t energy;
        uint16_t cap;
        uint8_t after;
        bool goal;
    };
    // Bought exactly up to the cap (65, then 100) reaches the goal as well as one cut back to it.
    const Case cases[] = {{97, 120, 100, false}, {60, 62, 62, true}, {50, 120, 55, false},
                          {60, 65, 65, true},    {95, 100, 100, true}};
    // An upgrade adds 5 and is cut to the lower of 100 and the cap: 97 becomes 100, and 60 with a
    // cap of 62 becomes 62. Service 51 is expected when the cap itself is reached, so 97 with a
    // cap of 120 stops at 100 without it.
    for (const Case& c : cases) {
        const size_t goals = serviceCalls(51).size();
        pokeByte(kP1Entity + kEntityEnergy, c.energy);
        pokeWord(kP1Profile + kProfileMaxEnergy, c.cap);
        setMoney(kP1Profile, 1000);
        buy(entry::kBuyEnergyUpgrade, 5);
        EXPECT_EQ(peekByte(kP1Entity + kEntityEnergy), c.after) << int{c.energy};
        EXPECT_EQ(money(kP1Profile), 500u);
        EXPECT_EQ(serviceCalls(51).size(), goals + (c.goal ? 1 : 0)) << int{c.energy};
    }
    // At 100 (and at the cap) the next one is refused, nothing paid.
    clearMessage();
    setMoney(kP1Profile, 1000);
    pokeByte(kP1Entity + kEntityEnergy, 100);
    pokeWord(kP1Profile + kProfileMaxEnergy, 120);
    buy(entry::kBuyEnergyUpgrade, 5);
    EXPECT_EQ(money(kP1Profile), 1000u);
    expectMessage(20);
}

TEST_F(Purchases, RefusalsAndShortMoney) {
    struct Case {
        uint32_t routine;
        uint16_t item;
        std::function<void()> setUp;
        uint16_t message;
    };
    const Case cases[] = {
        // A human partner is refused item 7 even with money.
        {entry::kBuyPartnerSkill, 7, [this] { pokeWord(kP1Entity + kEntityControlMode, 1); }, 20},
        {entry::kBuyPartnerSkill, 7,
         [this] {
             // Level 10 is refused although this profile's maximum of 12 has not been reached.
             pokeWord(kP1Entity + kEntityControlMode, 6);
             pokeWord(kP1Entity + kEntityAiLevel, 10);
             pokeWord(kP1Profile + kProfileMaxAiLevel, 12);
         },
         20},
        // Level 10 with unlockedLevel 10: nothing checks levelCount here.
        {entry::kBuyCharacterLevel, 4,
         [this] {
             pokeWord(kP1Profile + kProfileLevel, 10);
             pokeWord(kP1Profile + kProfileUnlockedLevel, 10);
         },
         20},
        {entry::kBuySpeedUpgrade, 6, [this] { pokeWord(kP1Entity + kEntitySpeed, 10); }, 20},
        {entry::kBuySpecialCharge, 9, [this] { pokeByte(kP1Entity + kEntitySpecialCharges, 6); }, 20},
        {entry::kBuyWeaponPower, 10, [this] { pokeWord(kP1Profile + kProfilePowerDeficit, 0); }, 20},
        {entry::kBuyExtraLife, 11, [this] { pokeWord(var(kPlayerLives), 31); }, 20},
        {entry::kBuySpecialCharge, 9,
         [this] {
             pokePrice(9, 0);  // a price of 0: not for sale
         },
         20},
        {entry::kBuySpecialCharge, 9, [this] { pokePrice(9, 1001); }, 19},
    };
    for (const Case& c : cases) {
        clearMessage();
        setMoney(kP1Profile, 1000);
        // Two charges leave room for more, so item 9 at a price of 0 or 1001 is refused for its
        // price. setUp runs afterwards and can override this, as the case with 6 charges does.
        pokeByte(kP1Entity + kEntitySpecialCharges, 2);
        c.setUp();
        buy(c.routine, c.item);
        EXPECT_EQ(money(kP1Profile), 1000u) << std::hex << c.routine;
        expectMessage(c.message);
        // With bit 3 set the tails change nothing.
        clearMessage();
        pokeByte(var(kMenuFlags), 8);
        buy(c.routine, c.item);
        EXPECT_EQ(peekByte(var(kMenuMessageTimer)), 0);
        EXPECT_EQ(peekWord(var(kPresentationScratch)), 0);
        pokeByte(var(kMenuFlags), 0);
    }
}

TEST_F(Purchases, ExtraLifeCountsTheWholeWordAndAZeroPriceIsAGift) {
    pokeWord(var(kPlayerLives), 0x801F);  // the redraw bit makes it no 31
    setMoney(kP1Profile, 5000);
    buy(entry::kBuyExtraLife, 11);
    // A plain 31 is refused, but 0x801F is compared as a whole and rises to 0x8020, with bit 15
    // kept.
    EXPECT_EQ(peekWord(var(kPlayerLives)), 0x8020);
    EXPECT_EQ(money(kP1Profile), 5000u - 1100u);
    // Unlike item 9, which is refused at a price of 0, the extra life is still handed over and the
    // money stays at 3900.
    pokePrice(11, 0);
    buy(entry::kBuyExtraLife, 11);
    EXPECT_EQ(peekWord(var(kPlayerLives)), 0x8021);
    EXPECT_EQ(money(kP1Profile), 3900u);
}

TEST_F(Purchases, SpecialsFillTheFirstEmptySlotOrOverwriteTheLast) {
    struct Case {
        uint32_t slots;
        uint32_t after;
    };
    // Each byte is a slot, from the highest down. 0x07000300 has its first gap in the second slot,
    // so 9 goes there and the 3 behind it stays; 0x07030405 has no gap, so its last slot, 5, is
    // lost.
    const Case cases[] = {{0x07000000, 0x07090000}, {0x07000300, 0x07090300}, {0x07030405, 0x07030409}};
    for (const Case& c : cases) {
        pokeLong(kP1Profile + kProfileSpecialSlots, c.slots);
        pokeWord(kShopSpecialOfferFrames + 12 * 2, 9);  // item 14 sells special 9
        setMoney(kP1Profile, 5000);
        buy(entry::kBuySpecialPower, 14);
        EXPECT_EQ(peekLong(kP1Profile + kProfileSpecialSlots), c.after) << std::hex << c.slots;
        EXPECT_EQ(money(kP1Profile), 3600u);
    }
    EXPECT_EQ(callsOf(entry::kRefreshShopItemTables).size(), 3u);
}

TEST_F(Purchases, OwnedSpecialsAreChosenOnlyFromFilledSlots) {
    pokeWord(kP1Profile + kProfileSelectedSpecial, 7);
    // Entries are 12 bytes apart, and items 17 and 18 read entries 1 and 2: 17 finds special 3,
    // while 18 finds the empty entry and leaves the selection at 7 without a message.
    pokeWord(kShopSpecialSlotFrames + 12 * 1, 3);
    pokeWord(kShopSpecialSlotFrames + 12 * 2, 0);
    buy(entry::kSelectOwnedSpecial, 18);
    EXPECT_EQ(peekWord(kP1Profile + kProfileSelectedSpecial), 7);
    EXPECT_EQ(peekByte(var(kMenuMessageTimer)), 0);
    buy(entry::kSelectOwnedSpecial, 17);
    EXPECT_EQ(peekWord(kP1Profile + kProfileSelectedSpecial), 3);
}

TEST_F(Purchases, TheBundleBuysWhatTheMoneyCoversSilently) {
    // Level (400) and energy (500) affordable, speed (600) not; the partner is human.
    pokeWord(kP1Profile + kProfileUnlockedLevel, 1);
    pokeByte(kP1Entity + kEntityEnergy, 60);
    pokeWord(kP1Entity + kEntitySpeed, 4);
    pokeWord(kP1Entity + kEntityControlMode, 1);
    // Here the bundle price matters just for being nonzero. What is paid is the sum of the parts
    // bought, 400 + 500 = 900, not this 1.
    pokeLong(kTables + kStandardUpgradesPrice, 1);
    setMoney(kP1Profile, 1000);
    buy(entry::kBuyStandardUpgrades, 8);
    EXPECT_EQ(peekWord(kP1Profile + kProfileLevel), 1);
    EXPECT_EQ(peekByte(kP1Entity + kEntityEnergy), 65);
    EXPECT_EQ(peekWord(kP1Entity + kEntitySpeed), 4);
    EXPECT_EQ(money(kP1Profile), 100u);
    EXPECT_EQ(peekByte(var(kMenuMessageTimer)), 0);
    EXPECT_EQ(peekByte(var(kMenuFlags)), 0);
    EXPECT_EQ(serviceCalls(50).size(), 1u);
    // A bundle price of 0 is refused.
    pokeLong(kTables + kStandardUpgradesPrice, 0);
    buy(entry::kBuyStandardUpgrades, 8);
    EXPECT_EQ(money(kP1Profile), 100u);
    expectMessage(20);
}

TEST_F(Purchases, TheBundlePriceIsADryRunThatPutsEverythingBack) {
    struct Case {
        uint32_t money;
        uint32_t price;
    };
    // Level 400 + energy 500; speed 600 no longer affordable; a human partner adds nothing.
    const Case cases[] = {{1000, 900}, {0, 0}, {450, 400}, {2000, 1500}};
    // 1000 pays for level and energy, leaving 100; 450 pays for the level alone, leaving 50; 2000
    // covers speed too, 400 + 500 + 600 = 1500.
    for (const Case& c : cases) {
        pokeWord(kP1Profile + kProfileLevel, 0);
        pokeWord(kP1Profile + kProfileUnlockedLevel, 1);
        pokeWord(kP1Profile + kProfilePowerDeficit, 3);
        pokeByte(kP1Entity + kEntityEnergy, 60);
        pokeWord(kP1Entity + kEntitySpeed, 4);
        pokeWord(kP1Entity + kEntityWeaponPower, 2);
        pokeWord(kP1Entity + kEntityControlMode, 1);
        setMoney(kP1Profile, c.money);
        call(entry::kSetUpgradeCaps);
        // Set again so that the run starts from 3 whatever kSetUpgradeCaps left in the field.
        pokeWord(kP1Profile + kProfilePowerDeficit, 3);
        setA(4, kP1Profile);
        setA(6, kP1Entity);
        call(entry::kPriceStandardUpgrades);
        EXPECT_EQ(peekLong(kTables + kStandardUpgradesPrice), c.price) << c.money;
        EXPECT_EQ(d(0), c.price);
        EXPECT_EQ(money(kP1Profile), c.money);
        EXPECT_EQ(peekWord(kP1Profile + kProfileLevel), 0);
        EXPECT_EQ(peekWord(kP1Profile + kProfilePowerDeficit), 3);
        EXPECT_EQ(peekByte(kP1Entity + kEntityEnergy), 60);
        EXPECT_EQ(peekWord(kP1Entity + kEntitySpeed), 4);
        EXPECT_EQ(peekByte(var(kMenuFlags)), 0);
        EXPECT_EQ(peekByte(var(kMenuMessageTimer)), 0);
        EXPECT_EQ(a(0), kTables + kStandardUpgradesPrice);
        EXPECT_EQ(a(1), kP1Profile);
        EXPECT_EQ(a(4), kP1Profile);
        EXPECT_EQ(a(6), kP1Entity);
    }
    // A dry run must stay without side effects: the real bundle calls service 50 and an energy
    // goal calls 51.
    for (int slot : {50, 51, 52}) EXPECT_TRUE(serviceCalls(slot).empty()) << slot;
}

TEST_F(Purchases, RevivalSplitsThePriceAndLeavesThePartnerPending) {
    constexpr uint32_t kPriceData = 0x1B0000;
    pokeLong(var(kPriceAndTitleDataPtr), kPriceData);
    pokeLong(kPriceData, 500);
    setMoney(kP1Profile, 900);
    setMoney(kP2Profile, 120);
    pokeWord(var(kPlayerLives + 2), 0);
    pokeByte(kP2Entity + kEntityDrawFlags, 0);
    buy(entry::kRevivePartner, 2);
    // The partner pays first with all of its 120, and the buyer adds the remaining 380: 900 - 380
    // = 520.
    EXPECT_EQ(money(kP2Profile), 0u);
    EXPECT_EQ(money(kP1Profile), 520u);
    EXPECT_EQ(peekWord(var(kPlayerLives + 2)), 1);
    // Bit 0 marks a death still to be applied and bit 7 that its life has already been taken;
    // kApplyPendingDeath depends on both.
    EXPECT_EQ(peekByte(kP2Entity + kEntityDrawFlags), 0x81);
    EXPECT_EQ(peekByte(var(kMenuExitRequest)), 8);
    ASSERT_EQ(serviceCalls(56).size(), 1u);
    EXPECT_EQ(serviceCalls(56)[0].a[6], kP2Entity);
    EXPECT_EQ(a(4), kP1Profile);
    EXPECT_EQ(a(6), kP1Entity);
}

TEST_F(Purchases, ALifeAddedWhileDownTakesThePendingOne) {
    pokeRow(2, 0, {5, 1, 60, 4, 2});
    pokeWord(kP2Profile + kProfileMaxEnergy, 77);
    pokeByte(kP2Entity + kEntitySide, 0x81);
    struct Case {
        uint16_t lives;
        uint8_t flags;
        uint16_t after;
        uint8_t flagsAfter;
        size_t deaths;
    };
    // From 0 lives the new life simply stays. From 1 it rises to 2 and the pending death takes one
    // back, calling service 31; with bit 7 already set that step is skipped and 2 remain.
    const Case cases[] = {{0, 0, 1, 0, 0}, {1, 0, 1, 0x81, 1}, {1, 0x80, 2, 0x81, 0}};
    for (const Case& c : cases) {
        const size_t deaths = serviceCalls(31).size();
        pokeWord(var(kPlayerLives + 2), c.lives);
        pokeByte(kP2Entity + kEntityDrawFlags, c.flags);
        pokeByte(kP2Entity + kEntityEnergy, 5);
        setA(1, var(kPlayerLives + 2));
        setA(6, kP2Entity);
        call(entry::kAddLifeWithRevive);
        EXPECT_EQ(peekWord(var(kPlayerLives + 2)), c.after) << c.lives << " " << int{c.flags};
        EXPECT_EQ(peekByte(kP2Entity + kEntityDrawFlags), c.flagsAfter);
        EXPECT_EQ(serviceCalls(31).size(), deaths + c.deaths);
        // Energy is refilled to the maximum of 77 in both cases that end with flags 0x81, even
        // when no life was taken.
        EXPECT_EQ(peekByte(kP2Entity + kEntityEnergy), c.flagsAfter ? 77 : 5);
    }
}

TEST_F(Purchases, PendingDeathTakesOneLifeOnce) {
    // The maximum is a word and energy a byte, so 0x0155 arrives as 0x55.
    pokeWord(kP2Profile + kProfileMaxEnergy, 0x0155);
    pokeByte(kP2Entity + kEntitySide, 0x81);
    // Bit 15 is not part of the count and must survive: 3 lives become 2.
    pokeWord(var(kPlayerLives + 2), 0x8003);
    pokeByte(kP2Entity + kEntityDrawFlags, 0x01);
    setA(4, 0x4444);
    setA(6, kP2Entity);
    call(entry::kApplyPendingDeath);
    EXPECT_EQ(peekWord(var(kPlayerLives + 2)), 0x8002);
    EXPECT_EQ(peekByte(kP2Entity + kEntityEnergy), 0x55);
    EXPECT_EQ(peekByte(kP2Entity + kEntityDrawFlags), 0x81);
    EXPECT_EQ(serviceCalls(31).size(), 1u);
    EXPECT_EQ(a(4), 0x4444u);
    // Bit 7 prevents a second life loss; a player not pending changes nothing.
    pokeByte(kP2Entity + kEntityEnergy, 1);
    call(entry::kApplyPendingDeath);
    EXPECT_EQ(peekWord(var(kPlayerLives + 2)), 0x8002);
    EXPECT_EQ(peekByte(kP2Entity + kEntityEnergy), 0x55);
    EXPECT_EQ(serviceCalls(31).size(), 1u);
    pokeByte(kP2Entity + kEntityDrawFlags, 0x80);
    pokeByte(kP2Entity + kEntityEnergy, 1);
    call(entry::kApplyPendingDeath);
    EXPECT_EQ(peekByte(kP2Entity + kEntityEnergy), 1);
}

TEST_F(Purchases, TheChosenItemDispatchesThroughTheActionTableOnce) {
    constexpr uint32_t kTable = 0x1C0000;
    pokeLong(var(kMenuActionTable), kTable);
    pokeLong(kTable + 4 * 3, entry::kLeaveShop);
    pokeLong(kTable, entry::kSelectOwnedSpecial + 0x100);  // not a label: nothing runs
    pokeWord(var(kMenuChosenItem), 3);
    setD(0, 0xABCD0000);
    call(entry::kRunShopAction);
    EXPECT_EQ(peekByte(var(kMenuExitRequest)), 12);
    // The exit code replaces the low word of D0 alone; the high word set above stays.
    EXPECT_EQ(d(0), 0xABCD000Cu);
    EXPECT_EQ(peekWord(var(kMenuChosenItem)), 0);
}

}  // namespace
}  // namespace partytest
