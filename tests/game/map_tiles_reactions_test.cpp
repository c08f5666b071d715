/*
 * Checks how a record reacts to the map cell its move meets, by running the player and entity tile
 * callbacks on emulated memory and reading the answer in D0: 0 lets the record pass, -1 blocks it.
 * Tests lay cell words, record state and object lists, then go through react, which also checks
 * the preserved registers and the flags. TileReactions covers plain classes and layers; Exits and
 * Pickups derive from it and add a gate with its exit table, or items with their tables. Effect,
 * sound, handler and trigger routines are faked, so their order and arguments can be inspected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/map_tiles_fixture.h"

namespace game::map::test {
namespace {

// Lies beyond the fixture's own blocks, the last of which starts at 0x250000 and takes seven
// tables of 0x100 bytes, so writes to the effect cannot reach a list or table.
constexpr uint32_t kEffect = 0x2A0000;  // the record the effect fakes hand back

class TileReactions : public MapTest {
protected:
    // Derived classes call this first and lay their cells afterwards, because useMap refills the
    // whole map.
    void SetUp() override {
        MapTest::SetUp();
        useMap(8, 6, 0x0200);  // floor of layer 1
        fakeSounds();
        player(kPlayer1, 0x80);
        // Level 1 is 'B', so exit letter 'b' leads back into the loaded level. In kPendingExit,
        // 0xFFFF stands for no exit taken yet.
        pokeWord(var(kLoadedLevel), 1);
        pokeWord(var(kPendingExit), 0xFFFF);
        pokeWord(var(kExitCountdown), 0xFFFF);
        pokeByte(var(kLevelState), 0);
        pokeWord(var(kExitBonusScore), 0x1234);
    }
    // Clears the whole record first, so one used twice in a test keeps nothing from its first use.
    // State bit 0x80 marks the record active, and flags bit 0x20 makes it the partner instead of a
    // human. Layer 1 matches the 0x0200 floor of the set-up.
    void player(int n, uint8_t side, uint8_t state = 0x80, uint8_t flags = 0) {
        for (int32_t i = 0; i < kEntityRecordSize; ++i) pokeByte(field(n, i), 0);
        pokeByte(field(n, kEntitySide), side);
        pokeByte(field(n, kEntityStateFlags), state);
        pokeByte(field(n, kEntityBehaviourFlags), flags);
        pokeWord(field(n, kEntityLayer), 1);
    }
    // The reaction of record n to the cell (x, y), probed as base cell (x - 1, y) plus 2.
    int32_t react(uint32_t routine, int n, uint16_t x, uint16_t y) {
        // The markers tell an untouched register from a clobbered one. D4 gets its real value
        // after the loop, since the loop fills it too.
        for (int r = 1; r < 8; ++r) setD(r, 0x01010101u * static_cast<uint32_t>(r));
        setD(4, 2);
        // x must be at least 1: at 0 the cast wraps x - 1 to 65535 and the base cell lands far
        // outside the map.
        setA(0, cell(static_cast<uint16_t>(x - 1), y));
        setA(3, 0x00A3A3A3);
        setA(4, 0x00A4A4A4);
        setA(6, record(n));
        call(routine);
        for (int r : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(d(r), 0x01010101u * static_cast<uint32_t>(r)) << r;
        EXPECT_EQ(d(4), 2u);
        EXPECT_EQ(a(0), cell(static_cast<uint16_t>(x - 1), y));
        EXPECT_EQ(a(3), 0x00A3A3A3u);
        // The exit fakes overwrite A4 with kEffect, so in those tests this also shows that A4 is
        // restored for the caller.
        EXPECT_EQ(a(4), 0x00A4A4A4u);
        EXPECT_EQ(a(6), record(n));
        const auto result = static_cast<int32_t>(d(0));
        EXPECT_TRUE(result == 0 || result == -1);
        // N and Z must agree with the long in D0, so a caller can branch on the flags directly.
        EXPECT_EQ(flagN(), result < 0);
        EXPECT_EQ(flagZ(), result == 0);
        return result;
    }
    uint16_t layer(int n) const { return peekWord(field(n, kEntityLayer)); }
    uint8_t state(int n) const { return peekByte(field(n, kEntityStateFlags)); }
};

TEST_F(TileReactions, ClassesAndLayersForPlayersAndOtherEntities) {
    struct Case {
        // Bits 0x3800 hold the class and bits 0x0600 the layer: 0x1600 is 0x1000, a ramp, plus
        // 0x0600, and 0x0600 >> 9 gives layer 3.
        uint16_t cell;
        bool isPlayer;
        uint8_t state;  // stateFlags before
        int32_t answer;
        uint16_t layerAfter;
        uint8_t stateAfter;
    };
    // A ramp sets state bit 0x20, which lets a player step onto floor of another layer and take
    // that layer over: 0x0400 with state 0xA0 answers 0 and moves layer 1 to 2, while with 0x80 it
    // answers -1. The callback leaves the bit set.
    const Case cases[] = {
        {0x0200, true, 0x80, 0, 1, 0x80},     // floor of the own layer
        {0x0400, true, 0x80, -1, 1, 0x80},    // floor of layer 2
        {0x0400, true, 0xA0, 0, 2, 0xA0},     // ... right after a ramp
        {0x1600, true, 0x80, 0, 3, 0xA0},     // ramp of layer 3
        {0x0A00, true, 0xA0, -1, 1, 0xA0},    // wall
        {0x1A00, true, 0x80, -1, 1, 0x80},    // hazard object
        {0x2600, true, 0x80, 0, 1, 0x80},     // no reaction, another layer
        {0x3800, true, 0x80, 0, 1, 0x80},
        {0x3400, true, 0xA0, -1, 1, 0xA0},    // an item of another layer blocks even after a ramp
        {0x0200, false, 0x80, 0, 1, 0x80},
        {0x0400, false, 0xA0, -1, 1, 0xA0},   // entities never change layer on floor
        {0x3380, false, 0x80, 0, 1, 0x80},    // an item is floor to them
        {0x3580, false, 0x80, -1, 1, 0x80},
        {0x1200, false, 0x80, 0, 1, 0xA0},    // ramp of layer 1
        {0x1000, false, 0x80, 0, 0, 0xA0},
        {0x2A00, false, 0x80, -1, 1, 0x80},   // gate
        {0x0800, false, 0x80, -1, 1, 0x80},
        {0x1800, false, 0x80, -1, 1, 0x80},
        {0x2000, false, 0x80, 0, 1, 0x80},
        {0x3E00, false, 0x80, 0, 1, 0x80},
    };
    for (const Case& c : cases) {
        setCell(3, 2, c.cell);
        const int n = c.isPlayer ? kPlayer1 : 5;
        if (!c.isPlayer) player(5, 0x00);
        // Both fields are rewritten for each case, because an earlier ramp or floor case may have
        // changed them in the same record.
        pokeByte(field(n, kEntityStateFlags), c.state);
        pokeWord(field(n, kEntityLayer), 1);
        EXPECT_EQ(react(c.isPlayer ? entry::kPlayerTileCallback : entry::kEntityTileCallback, n, 3, 2), c.answer)
            << std::hex << c.cell << (c.isPlayer ? " player" : " entity");
        EXPECT_EQ(layer(n), c.layerAfter) << std::hex << c.cell;
        EXPECT_EQ(state(n), c.stateAfter) << std::hex << c.cell;
    }
    // A non-zero D0 going in shows that the routine writes the 0 itself.
    setD(0, 0x12345678);
    call(entry::kAlwaysPassTile);
    EXPECT_EQ(d(0), 0u);
    EXPECT_TRUE(flagZ());
}

// Lays a 3 x 3 block of gate cells whose record sits at its top-left cell (2, 1) and is open to
// exit 0. Exit 1 returns to the loaded level, and exit 2 has the other style.
class Exits : public TileReactions {
protected:
    void SetUp() override {
        TileReactions::SetUp();
        writeExit(0, 'C', 0, 0);
        writeExit(1, 'b', 0, 0);
        writeExit(2, 'D', 0, 1);
        for (uint16_t y = 1; y <= 3; ++y) {
            for (uint16_t x = 2; x <= 4; ++x) setCell(x, y, 0x2A00);
        }
        setCell(6, 4, 0x2A00);  // a cell of a closed gate elsewhere
        writeList(kGateList, kGateSize, {gate(2, 1, 0xC000, 0)});
        // Both fakes return the same record in A4, the only way the routine learns where the
        // effect is before it moves it.
        fakeRoutine(entry::kSpawnEffectD, [] { Sim68k::A(4).value = static_cast<int32_t>(kEffect); });
        fakeRoutine(entry::kReplaceWithDitheredCopy, [] { Sim68k::A(4).value = static_cast<int32_t>(kEffect); });
        pokeWord(kEffect + kEntityY, 0x100);
        pokeWord(kEffect + kEntityPrevY, 0x0F0);
    }
    // Bit 0x4000 separates an open gate from a closed one (0x8000), and the exit number sits in
    // the bits from 8 up: exit 2 gives 0xC200. Numbers from 0x40 on would run into the flag bits.
    void openExit(uint16_t exit) {
        pokeWord(recordAt(kGateList, kGateSize, 0) + kGateFlags, static_cast<uint16_t>(0xC000 | exit << 8));
    }
    // Takes the player index 0 or 1, not the record number 20 or 21.
    uint32_t score(int n) const { return peekLong(var(kPlayerScore) + 4u * static_cast<uint32_t>(n)); }
};

// The touched cell (4, 3) is the block's bottom-right one, while the gate record is keyed (2, 1),
// so the exit is found only by going back to the top-left cell first.
TEST_F(Exits, TheFirstHumanAtAnOpenedExitTakesItAndEarnsTheBonus) {
    pokeLong(var(kPlayerScore + 4), 0x00000100);
    player(kPlayer2, 0x81);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer2, 4, 3), -1);  // a cell far from the anchor
    EXPECT_EQ(peekWord(var(kPendingExit)), 0);
    // 0x100 + 0x1234 = 0x1334, with bit 31 set on the changed score.
    EXPECT_EQ(score(1), 0x80001334u);
    EXPECT_EQ(state(kPlayer2), 0x10);
    EXPECT_EQ(peekByte(var(kLevelState)), 1);
    EXPECT_EQ(peekWord(var(kExitCountdown)), 0);
    EXPECT_EQ(callsOf(entry::kSpawnEffectD).size(), 1u);
    EXPECT_EQ(sounds_, (std::vector<uint16_t>{kSoundExitVanish}));
    // The effect's y and previous y both move by 0x10, which keeps their difference.
    EXPECT_EQ(peekWord(kEffect + kEntityY), 0xF0);
    EXPECT_EQ(peekWord(kEffect + kEntityPrevY), 0xE0);

    // The partner, afterwards, leaves through any gate cell, the first exit's way, without bonus.
    player(kPlayer1, 0x80, 0x80, 0x20);
    // No gate record covers (6, 4); the partner can leave here only because kPendingExit is
    // already set.
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 6, 4), -1);
    EXPECT_EQ(state(kPlayer1), 0x10);
    EXPECT_EQ(score(0), 0u);
    EXPECT_EQ(peekByte(var(kLevelState)), 2);
    EXPECT_EQ(callsOf(entry::kSpawnEffectD).size(), 2u);
}

TEST_F(Exits, ThePartnerIsHeldAtAnOpenedExitUntilAHumanHasTakenOne) {
    player(kPlayer1, 0x80, 0x80, 0x20);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 3, 2), -1);
    EXPECT_EQ(peekWord(var(kPendingExit)), 0xFFFF);
    EXPECT_EQ(state(kPlayer1), 0x80);
    EXPECT_TRUE(sounds_.empty());
}

// kPendingExit goes back to 0xFFFF between the parts: once it is set, a gate cell no longer
// chooses an exit or pays a bonus.
TEST_F(Exits, StyleBonusAndActivityVary) {
    // A closed gate: blocked, nothing else.
    pokeWord(recordAt(kGateList, kGateSize, 0) + kGateFlags, 0x8000);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 3, 3), -1);
    EXPECT_EQ(peekWord(var(kPendingExit)), 0xFFFF);
    // Back into the loaded level ('b'): no bonus, but the player leaves.
    openExit(1);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 3, 3), -1);
    EXPECT_EQ(peekWord(var(kPendingExit)), 1);
    EXPECT_EQ(score(0), 0u);
    EXPECT_EQ(state(kPlayer1), 0x10);

    // Exit style 1: a fading copy and sound 0x76. The record is not active: it sets the exit and
    // earns the bonus but does not leave.
    pokeWord(var(kPendingExit), 0xFFFF);
    pokeByte(var(kLevelState), 0);
    openExit(2);
    player(kPlayer1, 0x80, 0x00);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 2, 1), -1);
    EXPECT_EQ(peekWord(var(kPendingExit)), 2);
    EXPECT_EQ(score(0), 0x80001234u);
    EXPECT_EQ(state(kPlayer1), 0x00);
    EXPECT_EQ(peekByte(var(kLevelState)), 0);
    // The departure through exit 1 has already moved this y to 0xF0, so it is reset before the
    // next effect is measured.
    pokeWord(kEffect + kEntityY, 0x100);
    player(kPlayer2, 0x81);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer2, 2, 1), -1);
    // A count of 1 also shows that the inactive record made no copy.
    EXPECT_EQ(callsOf(entry::kReplaceWithDitheredCopy).size(), 1u);
    EXPECT_EQ(sounds_.back(), kSoundExitFade);
    EXPECT_EQ(peekWord(kEffect + kEntityY), 0xF0);
    // A run of gate cells with no record at its top-left cell: blocked, nothing else.
    writeList(kGateList, kGateSize, {gate(3, 1, 0xC000, 0)});
    // From (4, 2) the search arrives at (2, 1), but the only record is now keyed (3, 1).
    pokeWord(var(kPendingExit), 0xFFFF);
    player(kPlayer1, 0x80);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 4, 2), -1);
    EXPECT_EQ(peekWord(var(kPendingExit)), 0xFFFF);
    EXPECT_EQ(state(kPlayer1), 0x80);
}

class Pickups : public TileReactions {
protected:
    void SetUp() override {
        TileReactions::SetUp();
        // Special index 4 (tile 0x180): kind 12, count 3, score 7, sound 0x44, partner flag 0.
        pokeByte(itemTable(0) + 4, 12);
        // Every table is indexed by special index 4, scaled by its entry size: +4 for bytes, +8
        // for the sound word, +16 for the handler's long.
        pokeByte(itemTable(1) + 4, 0);
        pokeByte(itemTable(2) + 4, 3);
        pokeLong(itemTable(3) + 16, entry::kIgnoreItem);
        pokeWord(itemTable(4) + 8, 0x44);
        pokeByte(itemTable(5) + 4, 7);
        // The third word is what the map gets back on pickup, the fourth the item's own cell. The
        // second item has bit 0x4000 in both, so its hidden trigger outlasts the item.
        writeList(kSpecialTileList, 8, {{3, 2, 0x0200, 0x3380}, {5, 4, 0x4200, 0x7380}});
        setCell(3, 2, 0x3380);
        setCell(5, 4, 0x7380);
        fakeRoutine(entry::kIgnoreItem, [this] {
            order_.push_back(entry::kIgnoreItem);
            // On entry the top of the stack holds the return address, which tells where the
            // handler will go back to.
            handlerStackTop_ = peekLong(a(7));
        });
        fakeRoutine(entry::kSpawnEffectF, [this] { order_.push_back(entry::kSpawnEffectF); });
        fakeRoutine(entry::kTriggerHiddenCell, [this] { order_.push_back(entry::kTriggerHiddenCell); });
        fakeHostService(55);
    }
    std::vector<uint32_t> order_;
    uint32_t handlerStackTop_ = 0;
};

TEST_F(Pickups, AHumanCollectsAnItemIntoItsHandler) {
    player(kPlayer2, 0x81);
    // The kind doubles as the tally's byte offset from A5, and player 2's word follows 2 bytes
    // later. A count of 3 on top of 5 gives 8.
    pokeWord(var(12 + 2), 5);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer2, 3, 2), 0);
    EXPECT_EQ(cellAt(3, 2), 0x0200);
    // A zeroed key marks the record as removed, so a lookup of (3, 2) no longer finds it.
    EXPECT_EQ(peekLong(recordAt(kSpecialTileList, 8, 0)), 0u);
    EXPECT_EQ(peekWord(var(kPickupCellX)), 3);
    EXPECT_EQ(peekWord(var(kPickupCellY)), 2);
    EXPECT_EQ(peekWord(var(12 + 2)), 8);
    ASSERT_EQ(serviceCalls(55).size(), 1u);
    EXPECT_EQ(serviceCalls(55)[0].d[0] & 0xFFFF, 4u);
    EXPECT_EQ(serviceCalls(55)[0].a[6], record(kPlayer2));
    EXPECT_EQ(peekLong(var(kPlayerScore + 4)), 0x80000007u);
    EXPECT_EQ(sounds_, (std::vector<uint16_t>{0x44}));
    // The handler runs with its contract's registers and returns into finishTilePickup.
    const auto& handler = callsOf(entry::kIgnoreItem);
    ASSERT_EQ(handler.size(), 1u);
    EXPECT_EQ(handler[0].a[6], record(kPlayer2));
    EXPECT_EQ(handler[0].a[1], recordAt(kSpecialTileList, 8, 0));
    EXPECT_EQ(handler[0].a[0], cell(2, 2));
    EXPECT_EQ(handler[0].d[4] & 0xFFFF, 2u);
    EXPECT_EQ(handler[0].d[1] & 0xFFFF, 7u);
    EXPECT_EQ(handler[0].d[7] & 0xFFFF, 4u);
    EXPECT_EQ(handlerStackTop_, entry::kFinishTilePickup);
    ASSERT_EQ(callsOf(entry::kSpawnEffectF).size(), 1u);
    // The effect is centred on the cell: 3 * 16 + 8 = 56 across and 2 * 16 + 8 = 40 down.
    EXPECT_EQ(callsOf(entry::kSpawnEffectF)[0].d[0] & 0xFFFF, 3u * 16 + 8);
    EXPECT_EQ(callsOf(entry::kSpawnEffectF)[0].d[1] & 0xFFFF, 2u * 16 + 8);
    EXPECT_EQ(order_, (std::vector<uint32_t>{entry::kIgnoreItem, entry::kSpawnEffectF}));
    // Touched again, the cell answers as the floor it now holds.
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer2, 3, 2), 0);
    EXPECT_EQ(callsOf(entry::kIgnoreItem).size(), 1u);
}

TEST_F(Pickups, AnItemOfKindZeroGivesEverythingButTheTally) {
    pokeByte(itemTable(0) + 4, 0);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 3, 2), 0);
    EXPECT_TRUE(serviceCalls(55).empty());
    EXPECT_EQ(peekWord(var(12)), 0);
    EXPECT_EQ(peekLong(var(kPlayerScore)), 0x80000007u);
    EXPECT_EQ(sounds_.size(), 1u);
    EXPECT_EQ(order_, (std::vector<uint32_t>{entry::kIgnoreItem, entry::kSpawnEffectF}));
}

TEST_F(Pickups, ThePartnerLeavesItemsItMayNotTakeAndNeverTouchesHiddenOnes) {
    player(kPlayer1, 0x80, 0x80, 0x20);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 3, 2), 0);
    EXPECT_EQ(cellAt(3, 2), 0x3380);
    // The key x = 3, y = 2 is still in place, so the refused item can be collected later.
    EXPECT_EQ(peekLong(recordAt(kSpecialTileList, 8, 0)), 0x00030002u);
    EXPECT_EQ(peekWord(var(kPickupCellX)), 3);
    EXPECT_EQ(peekWord(var(kPickupCellY)), 2);
    EXPECT_TRUE(order_.empty());
    // A refused item still stores its cell position, but a hidden one does not; clearing the word
    // makes that difference visible.
    pokeWord(var(kPickupCellX), 0);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 5, 4), 0);
    EXPECT_EQ(cellAt(5, 4), 0x7380);
    EXPECT_EQ(peekWord(var(kPickupCellX)), 0);
    EXPECT_TRUE(order_.empty());
    // With its partner flag set, the partner takes the item.
    pokeByte(itemTable(1) + 4, 1);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 3, 2), 0);
    EXPECT_EQ(cellAt(3, 2), 0x0200);
    EXPECT_EQ(order_, (std::vector<uint32_t>{entry::kIgnoreItem, entry::kSpawnEffectF}));
}

TEST_F(Pickups, AHiddenTriggerUnderAnItemFiresAfterTheHandlerAndEffect) {
    // The restored word 0x4200 still carries the hidden bit, and the trigger runs last, when the
    // pickup is complete.
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 5, 4), 0);
    EXPECT_EQ(cellAt(5, 4), 0x4200);
    EXPECT_EQ(order_, (std::vector<uint32_t>{entry::kIgnoreItem, entry::kSpawnEffectF, entry::kTriggerHiddenCell}));
    // A special cell without a record blocks.
    setCell(6, 4, 0x3380);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 6, 4), -1);
    // Passing floor with the hidden bit meets the trigger; the partner never does.
    setCell(1, 1, 0x4200);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer1, 1, 1), 0);
    // One call came from the item and one from this floor cell. The record of calls is cumulative,
    // so the partner's touch must leave it at 2.
    EXPECT_EQ(callsOf(entry::kTriggerHiddenCell).size(), 2u);
    player(kPlayer2, 0x81, 0x80, 0x20);
    EXPECT_EQ(react(entry::kPlayerTileCallback, kPlayer2, 1, 1), 0);
    EXPECT_EQ(callsOf(entry::kTriggerHiddenCell).size(), 2u);
}

}  // namespace
}  // namespace game::map::test
