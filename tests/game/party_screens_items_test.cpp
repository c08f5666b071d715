#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tests/game/party_screens_fixture.h"

namespace game::party::test {
namespace {

constexpr uint32_t kSpendMoney = 0x89978;
constexpr uint32_t kRefreshShopItemTables = 0x8981E;

class Payment : public PartyScreensTest {};

TEST_F(Payment, PaysOrRefusesAndFlagsMoneyBelowTheCheapestPrice) {
    struct Case {
        uint32_t money, amount, cheapest;
        bool dryRun;
        bool paid;
        uint32_t moneyAfter;
        bool belowCheapest;
    };
    const Case cases[] = {
        {100, 100, 5, false, true, 0, true},      // all the money: paid, nothing left to buy with
        {100, 101, 5, false, false, 100, false},  // one unit short
        {100, 0, 150, false, true, 100, true},    // 0 is always paid; already below the cheapest
        {0, 0, 0, false, true, 0, false},         // a cheapest price of 0 never raises the flag
        {100, 60, 50, true, true, 40, false},     // a dry run takes the money, raises nothing
        {100, 50, 50, false, true, 50, false},    // exactly the cheapest price left
        {100, 51, 50, false, true, 49, true},
        {0xFFFFFFF0u, 0, 5, false, false, 0xFFFFFFF0u, false},  // a negative balance refuses even 0
    };
    for (const Case& c : cases) {
        pokeLong(kProfile1 + kProfileMoney, c.money);
        pokeLong(var(kCheapestItemPrice), c.cheapest);
        pokeByte(var(kMenuFlags), c.dryRun ? 0x04 : 0x00);
        setD(0, c.amount);
        setD(1, 0xD1D1D1D1);
        setA(4, kProfile1);
        const uint32_t stack = sp();
        call(kSpendMoney);
        EXPECT_EQ(!flagN(), c.paid) << c.money << " - " << c.amount;
        if (c.paid) {
            EXPECT_TRUE(flagZ());
        }
        EXPECT_EQ(peekLong(kProfile1 + kProfileMoney), c.moneyAfter);
        EXPECT_EQ((peekByte(var(kMenuFlags)) & 1) != 0, c.belowCheapest) << c.money << " - " << c.amount;
        EXPECT_EQ(d(0), c.amount);
        EXPECT_EQ(d(1), 0xD1D1D1D1u);
        EXPECT_EQ(a(4), kProfile1);
        EXPECT_EQ(sp(), stack);
    }
}

TEST_F(Payment, NeverClearsTheFlagItRaised) {
    pokeLong(kProfile1 + kProfileMoney, 500);
    pokeLong(var(kCheapestItemPrice), 10);
    pokeByte(var(kMenuFlags), 0x01);
    setD(0, 20);
    setA(4, kProfile1);
    call(kSpendMoney);
    EXPECT_EQ(peekByte(var(kMenuFlags)), 0x01);
}

constexpr uint32_t kOfferedWord(int k) { return 0x87D24 + 12u * static_cast<uint32_t>(k); }
constexpr uint32_t kOwnedWord(int k) { return kOwnedSpecialWords + 12u * static_cast<uint32_t>(k); }
constexpr uint32_t kItemText(int item) { return 0x88CF2 + 4u * static_cast<uint32_t>(item); }
constexpr uint32_t kCaption(uint32_t id) { return 0x300000 + 0x10 * id; }
constexpr uint32_t kPrice(uint32_t id) { return 1000 + 10 * id; }
constexpr uint16_t kCharacter = 3;

class ItemTables : public PartyScreensTest {
protected:
    void SetUp() override {
        PartyScreensTest::SetUp();
        for (uint32_t id = 0; id <= kLastSpecialId + 1; ++id) {
            pokeLong(kSpecialCaptionTable + 4 * id, kCaption(id));
            pokeLong(kTables + kSpecialPrices + 4 * id, kPrice(id));
        }
        for (int k = 0; k < 4; ++k) pokeLong(kOfferedSpecialWordTable + 4u * k, kOfferedWord(k));
        pokeWord(kShopCharacterWord, kCharacter);
        // Stale contents every rebuild must overwrite.
        for (int k = 0; k < 4; ++k) {
            pokeWord(kOfferedWord(k), 0x7777);
            pokeWord(kOwnedWord(k), 0x7777);
            pokeLong(kTables + kOfferedSpecialPrices + 4u * k, 0x77777777);
        }
        for (int item = 11; item <= 18; ++item) pokeLong(kItemText(item), 0x77777777);
    }
    // Runs the rebuild for player 1 with these slots, this offer and this many on offer.
    void refresh(std::array<uint8_t, 4> slots, std::array<uint8_t, 4> offer, uint16_t onOffer) {
        for (int k = 0; k < 4; ++k) {
            pokeByte(kProfile1 + kProfileSpecialSlots + k, slots[k]);
            pokeByte(kTables + kSpecialsByCharacter + 4 * kCharacter + k, offer[k]);
        }
        pokeWord(kProfile1 + kProfileSpecialsOnOffer, onOffer);
        setA(4, kProfile1);
        setA(6, 0x123456);
        call(kRefreshShopItemTables);
        EXPECT_EQ(a(4), kProfile1);
        EXPECT_EQ(a(6), 0x123456u);
    }
    // Items 11-14: the id, its price and its text.
    void expectOffered(int k, uint16_t id) {
        EXPECT_EQ(peekWord(kOfferedWord(k)), id) << "offered " << k;
        EXPECT_EQ(peekLong(kTables + kOfferedSpecialPrices + 4u * k), id == 0 ? 0 : kPrice(id)) << "offered " << k;
        EXPECT_EQ(peekLong(kItemText(11 + k)), id == 0 ? kNoItemText : kCaption(id)) << "offered " << k;
    }
    void expectOwned(int k, uint16_t id) {
        EXPECT_EQ(peekWord(kOwnedWord(k)), id) << "owned " << k;
        EXPECT_EQ(peekLong(kItemText(15 + k)), id == 0 ? kNoItemText : kOwnedSpecialText) << "owned " << k;
    }
};

TEST_F(ItemTables, OwnedSlotsWithGapsKeepTheirPlaces) {
    refresh({5, 0, 9, 0}, {5, 9, 2, 4}, 4);
    expectOwned(0, 5);
    expectOwned(1, 0);
    expectOwned(2, 9);
    expectOwned(3, 0);
    // 5 and 9 are owned: the rest of the offer moves up.
    expectOffered(0, 2);
    expectOffered(1, 4);
    expectOffered(2, 0);
    expectOffered(3, 0);
}

TEST_F(ItemTables, OnlyTheSpecialsOpenAtTheLevelAreOffered) {
    refresh({1, 0, 0, 0}, {1, 7, 8, 11}, 2);
    expectOffered(0, 7);
    expectOffered(1, 0);
    refresh({1, 0, 0, 0}, {1, 7, 8, 11}, 4);
    expectOffered(0, 7);
    expectOffered(1, 8);
    expectOffered(2, 11);
    expectOffered(3, 0);
}

TEST_F(ItemTables, APlayerOwningTheWholeOfferIsOfferedNothing) {
    refresh({3, 6, 12, 14}, {12, 3, 14, 6}, 4);
    for (int k = 0; k < 4; ++k) expectOffered(k, 0);
    expectOwned(0, 3);
    expectOwned(3, 14);
}

TEST_F(ItemTables, SpecialZeroIsListedOnlyWhenEverySlotIsFull) {
    refresh({1, 2, 0, 0}, {0, 5, 0, 0}, 2);
    expectOffered(0, 5);
    expectOffered(1, 0);
    refresh({1, 2, 3, 4}, {0, 5, 0, 0}, 2);
    // Listed with caption and price entry 0.
    EXPECT_EQ(peekLong(kItemText(11)), kCaption(0));
    EXPECT_EQ(peekLong(kTables + kOfferedSpecialPrices), kPrice(0));
    expectOffered(1, 5);
}

TEST_F(ItemTables, OfferCountsAndIdsOutsideTheTablesStayInside) {
    // No offer at all, and more than four open: at most the four bytes of the character.
    refresh({0, 0, 0, 0}, {4, 5, 6, 7}, 0);
    for (int k = 0; k < 4; ++k) expectOffered(k, 0);
    pokeByte(kTables + kSpecialsByCharacter + 4 * kCharacter + 4, 9);  // next character's first
    refresh({0, 0, 0, 0}, {4, 5, 6, 7}, 7);
    expectOffered(0, 4);
    expectOffered(3, 7);
    // An id past the fifteen specials has no caption or price: not offered.
    refresh({0, 0, 0, 0}, {15, 6, 0, 0}, 2);
    expectOffered(0, 6);
    expectOffered(1, 0);
}

}  // namespace
}  // namespace game::party::test
