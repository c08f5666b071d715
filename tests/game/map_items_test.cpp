/*
 * Calls the handlers of collected map items directly and checks their effect on the player
 * records, the shared counters and the routines they call. The fixture resets both player records
 * and, through handle, passes the collector in A6 as the tile reaction does. Effects that leave
 * the map code, such as spawns, host services and respawns, are caught by fakes whose recorded
 * registers are compared. The last test goes the whole way, from the tile callback through the
 * item table to a handler and the closing effect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/map_tiles_fixture.h"

namespace game::map::test {
namespace {

constexpr uint32_t kShot = 0x2B0000;  // the record the spawner fakes hand back

// Both players start active with otherwise cleared records. A test that needs another state calls
// player again before setting single fields.
class ItemHandlers : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        player(kPlayer1, 0x80);
        player(kPlayer2, 0x81);
    }
    // Clears the whole record first, so fields set before this call are lost. Tests use state 0x80
    // for an active player and 0x00 for an inactive one.
    void player(int n, uint8_t side, uint8_t state = 0x80) {
        for (int32_t i = 0; i < kEntityRecordSize; ++i) pokeByte(field(n, i), 0);
        pokeByte(field(n, kEntitySide), side);
        pokeByte(field(n, kEntityStateFlags), state);
    }
    // Calls a handler for player n as the tile reaction leaves it: A6 the collector.
    void handle(uint32_t handler, int n) {
        // A3 gets a recognisable value because the caller needs it intact. A6 is checked too: some
        // handlers point it at the other player for a call and have to put it back.
        setA(3, 0x00A3A3A3);
        setA(6, record(n));
        call(handler);
        EXPECT_EQ(a(3), 0x00A3A3A3u);
        EXPECT_EQ(a(6), record(n));
    }
    uint8_t byteOf(int n, int32_t offset) const { return peekByte(field(n, offset)); }
    uint16_t wordOf(int n, int32_t offset) const { return peekWord(field(n, offset)); }
};

// Bit 15 of the lives word asks for a redraw: 30 (0x1E) becomes 31 with the bit set, 0x801F. At 31
// the word is left alone, so no redraw is requested.
TEST_F(ItemHandlers, LivesStopAt31WithoutARedrawRequest) {
    struct Case {
        int player;
        uint16_t before, after;
    };
    for (const Case& c : {Case{kPlayer1, 0x001E, 0x801F}, Case{kPlayer1, 0x001F, 0x001F}, Case{kPlayer2, 0x0003, 0x8004}}) {
        const uint32_t lives = var(kPlayerLives) + (c.player == kPlayer2 ? 2u : 0u);
        pokeWord(lives, c.before);
        // A different pattern in each data register shows which ones the handler changes. D3 alone
        // may change: it ends as the player's offset into the lives words, 0 or 2.
        for (int r = 0; r < 8; ++r) setD(r, 0x01010101u * static_cast<uint32_t>(r));
        handle(entry::kAddPlayerLife, c.player);
        EXPECT_EQ(peekWord(lives), c.after);
        EXPECT_EQ(d(3), c.player == kPlayer2 ? 2u : 0u);
        for (int r : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(d(r), 0x01010101u * static_cast<uint32_t>(r));
    }
}

// The cap is 6. A surplus goes on when player 2 is active and has control mode 6: with 6 and 4
// charges before, player 2 ends at 5. The last case goes from 5 to 6, which leaves no surplus to
// pass on.
TEST_F(ItemHandlers, ASurplusChargeOfPlayerOneGoesToAComputerPartner) {
    struct Case {
        uint8_t p2State;
        uint16_t p2Control;
        uint8_t p1Before, p2Before;
        uint8_t p1After, p2After;
        bool passed;  // the surplus was handed on (player 2's panel bit is set even at its cap)
    };
    for (const Case& c : {Case{0x80, 6, 6, 4, 6, 5, true}, Case{0x80, 0, 6, 4, 6, 4, false},
                          Case{0x00, 6, 6, 4, 6, 4, false}, Case{0x80, 6, 6, 6, 6, 6, true},
                          Case{0x80, 6, 5, 4, 6, 4, false}}) {
        // Has to come before the pokes, as it clears the record. That also resets player 2's
        // refresh flags, while player 1's are cleared by hand below.
        player(kPlayer2, 0x81, c.p2State);
        pokeWord(field(kPlayer2, kEntityControlMode), c.p2Control);
        pokeByte(field(kPlayer1, kEntitySpecialCharges), c.p1Before);
        pokeByte(field(kPlayer2, kEntitySpecialCharges), c.p2Before);
        pokeByte(field(kPlayer1, kEntityRefreshFlags), 0);
        handle(entry::kAddSpecialCharge, kPlayer1);
        EXPECT_EQ(byteOf(kPlayer1, kEntitySpecialCharges), c.p1After);
        EXPECT_EQ(byteOf(kPlayer2, kEntitySpecialCharges), c.p2After);
        EXPECT_EQ(byteOf(kPlayer1, kEntityRefreshFlags), 0x02);
        EXPECT_EQ(byteOf(kPlayer2, kEntityRefreshFlags), c.passed ? 0x02 : 0x00);
        if (c.p1Before == 6) {
            // When player 1 is at the cap, A4 is left on player 2's record whether or not the
            // charge is passed on.
            EXPECT_EQ(a(4), record(kPlayer2));
        }
    }
    // Player 2 at the cap passes nothing to player 1.
    pokeByte(field(kPlayer1, kEntitySpecialCharges), 2);
    pokeByte(field(kPlayer2, kEntitySpecialCharges), 6);
    // The passing works in one direction: player 1 has room at 2 charges and still gets nothing.
    handle(entry::kAddSpecialCharge, kPlayer2);
    EXPECT_EQ(byteOf(kPlayer1, kEntitySpecialCharges), 2);
    EXPECT_EQ(byteOf(kPlayer2, kEntitySpecialCharges), 6);
}

TEST_F(ItemHandlers, WeaponPowerIsClampedBelowTheCharactersLimit) {
    // The table is indexed by character number starting at 1, so the third byte, 5, belongs to
    // character 3. The highest power is one below the limit: 4 here, and 8 for character 1 with
    // its limit of 9.
    poke(kWeaponPowerLimits + 1, {9, 9, 5, 9, 9, 9});  // character 3: limit 5
    pokeWord(var(kPlayerCharacter), 3);
    pokeWord(var(kPlayerCharacter) + 2, 1);
    struct Case {
        int player;
        uint16_t before, after;
    };
    // A value already too high, such as 20, is brought down to 4 as well, because the clamp works
    // on the result and not on the step.
    for (const Case& c : {Case{kPlayer1, 2, 3}, Case{kPlayer1, 3, 4}, Case{kPlayer1, 4, 4}, Case{kPlayer1, 20, 4},
                          Case{kPlayer2, 7, 8}, Case{kPlayer2, 8, 8}}) {
        pokeWord(field(c.player, kEntityWeaponPower), c.before);
        handle(entry::kRaiseWeaponPower, c.player);
        EXPECT_EQ(wordOf(c.player, kEntityWeaponPower), c.after) << c.player << " " << c.before;
    }
}

TEST_F(ItemHandlers, EnergyIsAddedInEightBitsThenCapped) {
    struct Case {
        uint32_t handler;
        int player;
        uint16_t maxEnergy;
        uint8_t before, after;
    };
    // The sum is kept in a byte and compared with the low byte of the maximum: 35 + 15 = 50 is cut
    // to 40, and 0xE0 + 15 = 0xEF stays below 0xF4. In the last case 260 becomes 4, which is under
    // the cap and is kept.
    for (const Case& c : {Case{entry::kCollectEnergy15, kPlayer1, 40, 35, 40},   // 5 below the cap
                          Case{entry::kCollectEnergy5, kPlayer1, 40, 10, 15},
                          Case{entry::kCollectEnergy15, kPlayer2, 0x01F4, 0xE0, 0xEF},  // cap byte 0xF4
                          Case{entry::kCollectEnergy15, kPlayer1, 250, 245, 4}}) {     // wraps: lower
        const int32_t profile = c.player == kPlayer2 ? kPlayer2Profile : kPlayer1Profile;
        pokeWord(var(profile + kProfileMaxEnergy), c.maxEnergy);
        // The other player's maximum is set to 1, so a handler that read the wrong profile would
        // cap the energy at 1.
        pokeWord(var((c.player == kPlayer2 ? kPlayer1Profile : kPlayer2Profile) + kProfileMaxEnergy), 1);
        pokeByte(field(c.player, kEntityEnergy), c.before);
        pokeByte(field(c.player, kEntityRefreshFlags), 0);
        setA(4, 0x00A4A4A4);
        handle(c.handler, c.player);
        EXPECT_EQ(byteOf(c.player, kEntityEnergy), c.after) << c.maxEnergy << " " << int{c.before};
        EXPECT_EQ(byteOf(c.player, kEntityRefreshFlags), 0x01);
        EXPECT_EQ(a(4), 0x00A4A4A4u);
    }
}

TEST_F(ItemHandlers, GoldGoesToThePartysFundsAndTheHost) {
    fakeHostService(45);
    const struct {
        uint32_t handler, amount;
    } cases[] = {{entry::kCollectGold5, 5},   {entry::kCollectGold10, 10}, {entry::kCollectGold15, 15},
                 {entry::kCollectGold20, 20}, {entry::kCollectGold30, 30}, {entry::kCollectGold40, 40},
                 {entry::kCollectGold60, 60}, {entry::kCollectGold100, 100}, {entry::kCollectGold200, 200}};
    // Starts above 16 bits, so the funds have to be handled as a long. They build up over the
    // cases, ending 480 higher.
    uint32_t funds = 0x00010000;
    pokeLong(var(kPartyFunds), funds);
    for (const auto& c : cases) {
        // Cleared before each handler so that the bit found afterwards was set by this one.
        pokeByte(var(kPanelDirty), 0);
        handle(c.handler, kPlayer2);
        funds += c.amount;
        EXPECT_EQ(peekLong(var(kPartyFunds)), funds) << c.amount;
        EXPECT_EQ(peekByte(var(kPanelDirty)), 0x08);
        ASSERT_FALSE(serviceCalls(45).empty());
        // The host is told the amount added, not the new total, with the collector in A6.
        EXPECT_EQ(serviceCalls(45).back().d[0], c.amount);
        EXPECT_EQ(serviceCalls(45).back().a[6], record(kPlayer2));
    }
    EXPECT_EQ(serviceCalls(45).size(), 9u);
}

TEST_F(ItemHandlers, RefillCheckpointAndSummonActOnBothPlayers) {
    pokeByte(var(kPlayer1Profile + kProfileMaxEnergyLow), 90);
    pokeByte(var(kPlayer2Profile + kProfileMaxEnergyLow), 70);
    // Player 2 is inactive for the first refill and must stay at 0 energy; the second refill, with
    // the player active, gives 70.
    player(kPlayer2, 0x81, 0x00);
    setA(4, 0x00A4A4A4);
    handle(entry::kRefillPlayersEnergy, kPlayer1);
    EXPECT_EQ(byteOf(kPlayer1, kEntityEnergy), 90);
    EXPECT_EQ(byteOf(kPlayer1, kEntityRefreshFlags), 0x01);
    EXPECT_EQ(byteOf(kPlayer2, kEntityEnergy), 0);
    EXPECT_EQ(a(4), 0x00A4A4A4u);
    player(kPlayer2, 0x81);
    handle(entry::kRefillPlayersEnergy, kPlayer1);
    EXPECT_EQ(byteOf(kPlayer2, kEntityEnergy), 70);

    // Checkpoint: the respawn point moves even when nobody is down.
    fakeRoutine(entry::kRespawnPlayer);
    fakeRoutine(entry::kStartDitherFreeze);
    pokeWord(var(kPickupCellX), 5);
    pokeWord(var(kPickupCellY), 9);
    handle(entry::kSetCheckpointAndRevive, kPlayer1);
    // The respawn point is the middle of the pickup cell: 5 * 16 + 8 = 0x58 and 9 * 16 + 8 = 0x98.
    EXPECT_EQ(peekWord(var(kRespawnPointX)), 0x58);
    EXPECT_EQ(peekWord(var(kRespawnPointY)), 0x98);
    EXPECT_TRUE(callsOf(entry::kRespawnPlayer).empty());
    // Bit 0 of the draw flags marks a player as down. The respawn and the freeze then get that
    // player in A6, while handle checks that the collector is back in A6 at the end.
    pokeByte(field(kPlayer2, kEntityDrawFlags), 0x01);
    handle(entry::kSetCheckpointAndRevive, kPlayer1);
    ASSERT_EQ(callsOf(entry::kRespawnPlayer).size(), 1u);
    EXPECT_EQ(callsOf(entry::kRespawnPlayer)[0].a[6], record(kPlayer2));
    ASSERT_EQ(callsOf(entry::kStartDitherFreeze).size(), 1u);
    EXPECT_EQ(callsOf(entry::kStartDitherFreeze)[0].a[6], record(kPlayer2));

    // Summon: the other player onto the collector's position and layer, if active.
    for (int32_t f : {kEntityX, kEntityY, kEntityPrevX, kEntityPrevY, kEntityLayer}) {
        // Adding the field's offset gives each field its own value, so a copy into the wrong field
        // would show.
        pokeWord(field(kPlayer1, f), static_cast<uint16_t>(0x100 + f));
    }
    player(kPlayer2, 0x81, 0x00);
    handle(entry::kSummonOtherPlayer, kPlayer1);
    EXPECT_EQ(wordOf(kPlayer2, kEntityX), 0);
    EXPECT_EQ(callsOf(entry::kStartDitherFreeze).size(), 1u);
    // 0xA0 is an active player with one further bit set. The summon clears that bit, leaving 0x80.
    player(kPlayer2, 0x81, 0xA0);
    handle(entry::kSummonOtherPlayer, kPlayer1);
    for (int32_t f : {kEntityX, kEntityY, kEntityPrevX, kEntityPrevY, kEntityLayer}) {
        EXPECT_EQ(wordOf(kPlayer2, f), 0x100 + f) << f;
    }
    EXPECT_EQ(byteOf(kPlayer2, kEntityStateFlags), 0x80);
    ASSERT_EQ(callsOf(entry::kStartDitherFreeze).size(), 2u);
    EXPECT_EQ(callsOf(entry::kStartDitherFreeze)[1].a[6], record(kPlayer2));
}

TEST_F(ItemHandlers, ForwardingAndPlacingHandlersCallTheirPowers) {
    std::vector<uint32_t> order;
    for (uint32_t power : {entry::kSpecialEightWayBlast, entry::kStartPlayersBoost, entry::kShowOverviewMap,
                           entry::kSpawnTargetSeeker, entry::kFireWeaponEightWays, entry::kSpawnEffectC,
                           entry::kSpecialEightWayFire, entry::kDestroyAllEnemies}) {
        // The fakes write to a shared list because the order counts: the burst has to spawn its
        // effect before it fires.
        fakeRoutine(power, [&order, power] { order.push_back(power); });
    }
    for (uint32_t spawner : {entry::kSpawnBurstBomb, entry::kSpawnStationarySpecial, entry::kStartTimedObject}) {
        // The spawner's result is the new record in A4, which the placing handlers then move. The
        // lambda captures nothing, so it sets the register through Sim68k instead of the fixture's
        // setA.
        fakeRoutine(spawner, [] { Sim68k::A(4).value = static_cast<int32_t>(kShot); });
    }
    const struct {
        uint32_t handler;
        std::vector<uint32_t> calls;
    } forwarding[] = {{entry::kBlastEightWays, {entry::kSpecialEightWayBlast}},
                      {entry::kBoostPlayers, {entry::kStartPlayersBoost}},
                      {entry::kOpenOverviewMap, {entry::kShowOverviewMap}},
                      {entry::kLaunchTargetSeeker, {entry::kSpawnTargetSeeker}},
                      {entry::kFireAllEightWays, {entry::kFireWeaponEightWays}},
                      {entry::kBurstEightWayFire, {entry::kSpawnEffectC, entry::kSpecialEightWayFire}},
                      {entry::kDestroyEnemiesWithFlash, {entry::kDestroyAllEnemies}},
                      {entry::kIgnoreItem, {}},
                      {entry::kIgnoreItem2, {}}};
    for (const auto& f : forwarding) {
        order.clear();
        handle(f.handler, kPlayer1);
        EXPECT_EQ(order, f.calls) << std::hex << f.handler;
    }
    // The flash timer is what the handler that destroys the enemies adds to the forwarded call. It
    // still holds 15 here because no handler later in the table changes it.
    EXPECT_EQ(peekByte(var(kScreenFlashTimer)), 15);

    pokeWord(var(kPickupCellX), 3);
    pokeWord(var(kPickupCellY), 7);
    for (uint32_t handler : {entry::kDropBurstBombAtCell, entry::kPlaceStationarySpecialAtCell}) {
        // X and y are the first two words of the record, so one long checks both. Cell (3, 7)
        // gives 48 and 112, the cell's corner and not its middle; the previous position must stay
        // as it was.
        pokeLong(kShot, 0);
        pokeLong(kShot + kEntityPrevX, 0x11112222);
        handle(handler, kPlayer1);
        EXPECT_EQ(peekLong(kShot), 0x00300070u) << std::hex << handler;
        EXPECT_EQ(peekLong(kShot + kEntityPrevX), 0x11112222u);
    }
    // The timed object: moved when it is new, left where it is when it only gets more time.
    pokeLong(kShot, 0);
    // A timer of 0xFFFF means that no timed object is running, so the one started now is new and
    // gets placed. With 40 left the same call just extends it, and its position stays 0.
    pokeWord(var(kTimedObjectTimer), 0xFFFF);
    handle(entry::kPlaceTimedObjectAtCell, kPlayer1);
    EXPECT_EQ(peekLong(kShot), 0x00300070u);
    pokeLong(kShot, 0);
    pokeWord(var(kTimedObjectTimer), 40);
    handle(entry::kPlaceTimedObjectAtCell, kPlayer1);
    EXPECT_EQ(peekLong(kShot), 0u);
    EXPECT_EQ(callsOf(entry::kStartTimedObject).size(), 2u);
}

TEST_F(ItemHandlers, AGoldItemRunsFromTheTileReactionThroughItsHandlerToEffectF) {
    useMap(8, 6, 0x0200);
    pokeWord(field(kPlayer1, kEntityLayer), 1);
    // Plants a handler address in the item table, the one the tile 0x337E in cell (4, 3) leads to.
    // The list entry ties that cell to 0x0200, the tile it must show after the pickup.
    pokeLong(itemTable(3) + 4 * 2, entry::kCollectGold200);
    writeList(kSpecialTileList, 8, {{4, 3, 0x0200, 0x337E}});
    setCell(4, 3, 0x337E);
    fakeSounds();
    fakeHostService(45);
    fakeRoutine(entry::kSpawnEffectF);
    pokeLong(var(kPartyFunds), 50);
    // Sets up the registers the callback reads: the touched cell's address in A0 and the player in
    // A6.
    setD(4, 0);
    setA(0, cell(4, 3));
    setA(6, record(kPlayer1));
    const uint32_t stack = a(7);
    call(entry::kPlayerTileCallback);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(a(7), stack);
    ASSERT_EQ(serviceCalls(45).size(), 1u);
    EXPECT_EQ(serviceCalls(45)[0].d[0], 200u);
    EXPECT_EQ(peekLong(var(kPartyFunds)), 250u);
    ASSERT_EQ(callsOf(entry::kSpawnEffectF).size(), 1u);
    // The effect appears in the middle of the cell, at x = 4 * 16 + 8 = 72.
    EXPECT_EQ(callsOf(entry::kSpawnEffectF)[0].d[0] & 0xFFFF, 4u * 16 + 8);
    EXPECT_EQ(cellAt(4, 3), 0x0200);
}

}  // namespace
}  // namespace game::map::test
