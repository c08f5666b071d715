// The start of play from a password: the levels survive the stat reset, a player without lives
// has no energy, and the shops follow.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

TEST_F(FrontendTest, PasswordStartKeepsTheLevelsAndOpensTheShops) {
    constexpr uint32_t kP1 = A5 + kPlayer1Profile;
    constexpr uint32_t kP2 = A5 + kPlayer2Profile;
    fakeHostService(43);
    // The reset and the spawn overwrite the levels and fill the energy, as the real ones do.
    fakeRoutine(entry::kResetCharacterStats, [this] {
        pokeWord(kP1 + kProfileLevel, 0);
        pokeWord(kP2 + kProfileLevel, 0);
    });
    fakeRoutine(entry::kSpawnPlayersForLevel, [this] {
        pokeByte(at(kPlayer1Entity + kEntityEnergy), 0xFF);
        pokeByte(at(kPlayer2Entity + kEntityEnergy), 0xFF);
    });
    fakeRoutine(entry::kRunOnePlayerShop);
    fakeRoutine(entry::kRunShopScreen);
    pokeWord(kP1 + kProfileLevel, 7);
    pokeWord(kP2 + kProfileLevel, 3);
    pokeWord(at(kPlayerLives), 0);
    pokeWord(at(kPlayerLives) + 2, 4);
    pokeByte(at(kLevelSetupMark), 0xFF);
    const uint32_t stack = Sim68k::A(7).getLong();
    call(entry::kStartNewGame);
    EXPECT_EQ(serviceCalls(43).size(), 1u);
    EXPECT_EQ(peekWord(kP1 + kProfileLevel), 7);
    EXPECT_EQ(peekWord(kP1 + 0x12), 7);
    EXPECT_EQ(peekWord(kP2 + kProfileLevel), 3);
    EXPECT_EQ(peekWord(kP2 + 0x12), 3);
    EXPECT_EQ(peekByte(at(kPlayer1Entity + kEntityEnergy)), 0);
    EXPECT_EQ(peekByte(at(kPlayer2Entity + kEntityEnergy)), 0xFF);
    EXPECT_EQ(peekByte(at(kLevelSetupMark)), 0xFE);
    EXPECT_EQ(callsOf(entry::kRunOnePlayerShop).size(), 1u);
    ASSERT_EQ(callsOf(entry::kRunShopScreen).size(), 1u);
    EXPECT_EQ(callsOf(entry::kRunShopScreen)[0].address, entry::kRunShopScreenNoPassword);
    EXPECT_EQ(Sim68k::A(7).getLong(), stack);
}

}  // namespace
}  // namespace frontendtest
