// The shop between levels in the whole game, with items the bundle does not cover: a special
// charge and an extra life bought one after the other, each paying its price.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"
#include "game/party/party.h"
#include "game/party/party_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_common.h"
#include "tests/game/whole_game_fixture.h"

namespace {

using namespace vxtest::whole_game;
namespace party = game::party;

// The items, and the cursor positions that offer them (one less).
constexpr uint8_t kSpecialCharge = 2, kExtraLife = 3, kLeave = 9;
constexpr uint8_t cursorOf(uint8_t item) { return static_cast<uint8_t>(item - 1); }

// Right takes the shop's cursor from the bundle (7) through the special charge and the extra life
// to the exit.
void everyItemInReach(vxtest::SyntheticGame& g) {
    const uint8_t route[][2] = {{7, cursorOf(kSpecialCharge)}, {cursorOf(kSpecialCharge), cursorOf(kExtraLife)}, {cursorOf(kExtraLife), cursorOf(kLeave)}};
    for (uint32_t table : {party::kShopMoveTable, party::kShopMoveTableNoLives}) {
        for (const auto& step : route) g.image.putByte(table + 4u * step[0], step[1]);
    }
    g.finish();
}

struct Bought {
    uint32_t money;
    uint16_t weaponPower, lives;
    uint8_t charges;
    uint32_t slots;  // the four special slots, the first in the high byte
};

Bought player1Bought() {
    const uint32_t entity = var(vars::kPlayer1Entity);
    return {readLong(var(vars::kPlayer1Profile + game::frontend::kProfileMoney)), readWord(entity + vars::kEntityWeaponPower),
            readWord(var(vars::kPlayerLives)), readByte(entity + vars::kEntitySpecialCharges),
            readLong(var(vars::kPlayer1Profile + game::frontend::kProfileSpecialSlots))};
}

using WholeGameParty = vxtest::WholeGameOf<everyItemInReach>;

TEST_F(WholeGameParty, TheShopSellsASpecialChargeAndALifeAtTheirPrices) {
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {336, false, 0}};
    ASSERT_TRUE(run_.bootToFrontEnd());
    run_.stopAtFrame = run_.frames + 60;
    for (const Sim68k::UnbuiltCall& u : run_.enterLevelOne()) ADD_FAILURE() << "reached " << u.name;
    ASSERT_NE(readByte(var(vars::kPlayer1Entity + vars::kEntityStateFlags)) & 0x80, 0) << "level 1 runs";
    // Money for everything.
    const uint32_t profile = var(vars::kPlayer1Profile);
    writeLong(profile + game::frontend::kProfileMoney, 50000);
    const Bought before = player1Bought();
    const uint32_t prices = readLong(var(game::loading::kCharacterTables)) + static_cast<uint32_t>(party::kShopPrices);
    auto price = [&](uint8_t item) { return readLong(prices + 4u * item); };
    ASSERT_GT(price(kSpecialCharge) + price(kExtraLife), 0u) << "the table has prices";

    // Each item: right onto it, then fire; last the exit. The shop takes input some 50 frames
    // after it is entered.
    const uint64_t start = run_.frames + 100;
    run_.script.clear();
    for (uint64_t i = 0; i < 3; ++i) {
        const uint64_t f = start + 80 * i;
        vxtest::press(run_.script, f, false, kRight);
        vxtest::press(run_.script, f + 40, true, 0);
    }
    // The second visit, player 2's, starts on the bundle again: right three times onto the exit,
    // then fire.
    const uint64_t second = start + 320;
    for (uint64_t i = 0; i < 3; ++i) vxtest::press(run_.script, second + 20 * i, false, kRight);
    vxtest::press(run_.script, second + 70, true, 0);
    std::vector<Bought> afterEach;
    run_.onFrame = [&](uint64_t frame) {
        if (frame > start && (frame - start) % 80 == 79) afterEach.push_back(player1Bought());
    };
    ASSERT_TRUE(vxtest::returnsBefore(run_, party::entry::kRunShopScreenNoPassword, second + 200))
        << "the shop was not left by its exit";
    ASSERT_GE(afterEach.size(), 2u);
    const Bought& charge = afterEach[0];
    EXPECT_EQ(charge.charges, before.charges + 1);
    EXPECT_EQ(charge.money, before.money - price(kSpecialCharge));
    EXPECT_EQ(charge.lives, before.lives);
    const Bought& life = afterEach[1];
    EXPECT_EQ(life.lives, before.lives + 1);
    EXPECT_EQ(life.money, charge.money - price(kExtraLife));
    EXPECT_EQ(life.charges, charge.charges);
    EXPECT_EQ(player1Bought().money, life.money) << "leaving, and player 2's visit, cost player 1 nothing";
}

}  // namespace
