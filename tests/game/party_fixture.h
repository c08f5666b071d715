// Shared fixture of the shop tests: A5 on the game variables, the host-service table holding each
// entry's own address, a small character table, and readers for registers and profile fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/party/party_vars.h"
#include "runtime/machine.h"
#include "tests/harness/routine_harness.h"

namespace partytest {

using namespace game::party;
namespace entry = game::party::entry;

inline constexpr uint32_t A5 = kVariables;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline constexpr uint32_t kP1Profile = A5 + kPlayer1Profile;
inline constexpr uint32_t kP2Profile = A5 + kPlayer2Profile;
inline constexpr uint32_t kP1Entity = A5 + kPlayer1Entity;
inline constexpr uint32_t kP2Entity = A5 + kPlayer2Entity;
// The character table block, somewhere in free memory.
inline constexpr uint32_t kTables = 0x130000;

class PartyTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        pokeLong(var(kCharacterTables), kTables);
    }

    static uint32_t d(int n) { return static_cast<uint32_t>(Sim68k::D(n).value); }
    static uint32_t a(int n) { return static_cast<uint32_t>(Sim68k::A(n).value); }
    static void setD(int n, uint32_t v) { Sim68k::D(n).value = static_cast<int32_t>(v); }
    static void setA(int n, uint32_t v) { Sim68k::A(n).value = static_cast<int32_t>(v); }
    void pokeByte(uint32_t address, uint8_t v) { Sim68k::writeByte(address, v); }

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
