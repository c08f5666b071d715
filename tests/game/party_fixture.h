// Shared fixture of the shop tests: A5 on the game variables, the host-service table holding each
// entry's own address, a small character table, and readers for registers and profile fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/party/party_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace partytest {

using namespace game::party;
namespace entry = game::party::entry;

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline constexpr uint32_t kP1Profile = A5 + kPlayer1Profile;
inline constexpr uint32_t kP2Profile = A5 + kPlayer2Profile;
inline constexpr uint32_t kP1Entity = A5 + kPlayer1Entity;
inline constexpr uint32_t kP2Entity = A5 + kPlayer2Entity;
// The character table block, somewhere in free memory.
inline constexpr uint32_t kTables = 0x130000;
// The shop picture, its sheet 64000 bytes on, and the work screen the shop draws on.
inline constexpr uint32_t kPicture = 0x140000;
inline constexpr uint32_t kSheet = kPicture + kSheetOffset;
inline constexpr uint32_t kWorkScreen = 0x170000;

class PartyTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        pokeLong(var(kCharacterTables), kTables);
    }

    // Row `level` of `character`: weapon power, specials on offer, energy, speed, aiLevel.
    void pokeRow(int character, int level, std::initializer_list<uint8_t> row) {
        poke(kTables + static_cast<uint32_t>(kCharacterStatsSize * (character - 1) + kStatRowSize * level), row);
    }
    void pokePrice(int item, uint32_t price) { pokeLong(kTables + kShopPrices + 4u * static_cast<uint32_t>(item), price); }
    void pokeSpecials(int character, std::initializer_list<uint8_t> ids) {
        poke(kTables + kCharacterSpecials + 4u * static_cast<uint32_t>(character), ids);
    }
};

}  // namespace partytest

namespace partytest {

// A shopper ready to buy: player 1 with character 2, its rows and caps, prices for items 4-8 and
// fakes of the money and offer routines from their contracts.
class ShopperTest : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        pokeRow(2, 0, {5, 1, 60, 4, 2});
        pokeRow(2, 1, {6, 2, 70, 5, 3});
        pokeRow(2, 10, {20, 4, 120, 9, 10});
        pokeWord(var(kPlayerCharacter), 2);
        pokeWord(var(kPlayerCharacter + 2), 2);
        for (int item = 1; item <= 19; ++item) pokePrice(item, 100u * static_cast<uint32_t>(item));
        pokeLong(var(kShopLivesPointer), var(kPlayerLives));
        setA(4, kP1Profile);
        setA(6, kP1Entity);
        // spendMoney: refuses (N set) when the money would go negative; else pays and, outside a
        // dry run, notes money below the cheapest price.
        fakeRoutine(entry::kSpendMoney, [] {
            using namespace Sim68k;
            const uint32_t profile = static_cast<uint32_t>(A(4).value);
            const uint32_t money = readLong(profile);
            const uint32_t left = money - static_cast<uint32_t>(D(0).value);
            if (static_cast<int32_t>(left) < 0) {
                statusRegister |= kFlagN;
                return;
            }
            writeLong(profile, left);
            const uint32_t flags = kVariables + kMenuFlags;
            if (!(readByte(flags) & 4) && left < readLong(kVariables + kCheapestShopPrice)) {
                writeByte(flags, static_cast<uint8_t>(readByte(flags) | 1));
            }
            statusRegister &= ~kFlagN;
        });
        fakeRoutine(entry::kRefreshShopItemTables);
        for (int slot : {31, 50, 51, 52, 56}) fakeHostService(slot);
    }
    void setMoney(uint32_t profile, uint32_t money) { pokeLong(profile + kProfileMoney, money); }
    uint32_t money(uint32_t profile) const { return peekLong(profile + kProfileMoney); }
    // Runs item `item`'s routine as the action table would.
    void buy(uint32_t routine, uint16_t item) {
        setD(0, 4u * item);
        setA(4, kP1Profile);
        setA(6, kP1Entity);
        call(routine);
    }
    void expectMessage(uint16_t number) {
        EXPECT_EQ(peekByte(var(kMenuMessageTimer)), 0xE0);
        EXPECT_EQ(peekWord(var(kMenuMessageNumber)), number);
        EXPECT_EQ(peekWord(var(kPresentationScratch)), 40);
    }
    void clearMessage() {
        pokeByte(var(kMenuMessageTimer), 0);
        pokeWord(var(kMenuMessageNumber), 0);
        pokeWord(var(kPresentationScratch), 0);
    }
};

}  // namespace partytest
