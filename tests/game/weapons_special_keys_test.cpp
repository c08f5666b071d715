/*
 * Checks the keys that turn a player's special slots and the key that swaps the selected specials
 * of player 1 and a computer partner. A test sets slots, selections and the previous key with
 * setup, then calls the key handler through press. The handler remembers the last key in
 * kPreviousKeyChar, so the order of presses matters: a repeated key counts as held until another
 * value comes between. Results are read from the slot long words, the selection in the profiles
 * and the refresh flags of the player records.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/weapons_special_fixture.h"

namespace game::weapons::test {
namespace {

class SpecialKeys : public SpecialsTest {
protected:
    void SetUp() override {
        SpecialsTest::SetUp();
        pokeByte(field(kPlayer1, kEntityStateFlags), 0x80);
        pokeByte(field(kPlayer2, kEntityStateFlags), 0x80);
        // Bit 0x20 marks player 2 as played by the computer, which the exchange requires.
        pokeByte(field(kPlayer2, kEntityBehaviourFlags), 0x20);
    }
    // Two calls with the same key stand for a held key, and press(0) stands for letting go.
    void press(uint8_t key) {
        pokeByte(var(kKeyChar), key);
        call(entry::kHandleSpecialKeys);
    }
    // The four slots are the bytes of one long word, the first slot in the highest byte:
    // 0x02050000 is 2, 5 and two empty slots. Clearing the previous key makes the next press count
    // as a new one.
    void setup(uint32_t slots1, uint16_t sel1, uint32_t slots2 = 0, uint16_t sel2 = 0) {
        pokeLong(var(kSpecialSlotsP1), slots1);
        pokeLong(var(kSpecialSlotsP2), slots2);
        pokeWord(var(kPlayer1Profile + kProfileSelectedSpecial), sel1);
        pokeWord(var(kPlayer2Profile + kProfileSelectedSpecial), sel2);
        pokeByte(field(kPlayer1, kEntityRefreshFlags), 0);
        pokeByte(field(kPlayer2, kEntityRefreshFlags), 0);
        pokeByte(var(kPreviousKeyChar), 0);
    }
    uint16_t selected(int32_t profile) const { return peekWord(var(profile + kProfileSelectedSpecial)); }
    uint8_t refresh(uint32_t player) const { return peekByte(field(player, kEntityRefreshFlags)); }
};

// The step follows the slot order, not the selection, turns past empty slots, and each press acts
// once however long the key is held.
TEST_F(SpecialKeys, TheNextSpecialKeyTurnsTheSlots) {
    struct Case {
        uint8_t key;
        int32_t slots, profile, otherSlots;
        uint32_t player;
    };
    for (const Case& c : {Case{0x15, kSpecialSlotsP1, kPlayer1Profile, kSpecialSlotsP2, kPlayer1},
                          Case{0x16, kSpecialSlotsP2, kPlayer2Profile, kSpecialSlotsP1, kPlayer2}}) {
        SCOPED_TRACE(c.key);
        setup(0x0A0B0C0D, 0, 0x0A0B0C0D, 0);
        // The bytes 3, 0, 7, 0 turn until the next filled slot comes first, giving 7, 0, 3, 0 and
        // selection 7. The next separate press turns them back.
        pokeLong(var(c.slots), 0x03000700);
        pokeWord(var(c.profile + kProfileSelectedSpecial), 3);
        press(c.key);
        EXPECT_EQ(peekLong(var(c.slots)), 0x07000300u);
        EXPECT_EQ(selected(c.profile), 7);
        EXPECT_EQ(refresh(c.player), 0x08);
        press(c.key);  // held
        EXPECT_EQ(peekLong(var(c.slots)), 0x07000300u);
        press(0);
        press(c.key);
        EXPECT_EQ(peekLong(var(c.slots)), 0x03000700u);
        EXPECT_EQ(selected(c.profile), 3);

        // The slots are at 3, 0, 7, 0 again, but the selection already says 7. The turn brings 7
        // to the front, so the selection stays; a step taken from the selection would have given
        // 3.
        pokeWord(var(c.profile + kProfileSelectedSpecial), 7);
        press(0);
        press(c.key);
        EXPECT_EQ(selected(c.profile), 7);
        EXPECT_EQ(peekLong(var(c.otherSlots)), 0x0A0B0C0Du);
    }
}

TEST_F(SpecialKeys, OneOwnedSpecialIsReselectedAndNoneOrNoIdChangesNothing) {
    struct Case {
        uint32_t slots;
        uint16_t selectedAfter;
        uint8_t refreshAfter;
    };
    // The selection starts at 9, an id in none of these slots, so a 9 afterwards means it was not
    // written. In the last case 0xF0 has low bits 0 and is passed over, and the turn comes back to
    // 0x13, id 3.
    const Case cases[] = {
        {0x00000500, 5, 0x08},
        {0x00000000, 9, 0x00},
        {0x10002030, 9, 0x00},  // no id in any slot: left as it is
        {0x1300F000, 3, 0x08},  // the id is the low four bits
    };
    for (const Case& c : cases) {
        setup(c.slots, 9);
        press(0x15);
        EXPECT_EQ(selected(kPlayer1Profile), c.selectedAfter) << std::hex << c.slots;
        EXPECT_EQ(refresh(kPlayer1), c.refreshAfter) << std::hex << c.slots;
        if (c.refreshAfter != 0) {
            EXPECT_EQ(peekByte(var(kSpecialSlotsP1)) & 15, c.selectedAfter) << std::hex << c.slots;
        } else {
            EXPECT_EQ(peekLong(var(kSpecialSlotsP1)), c.slots);
        }
    }
}

// The exchange replaces the selected id where it stands: player 1's slot with 2 takes 4, player
// 2's slot with 4 takes 2, and the unselected 5 stays.
TEST_F(SpecialKeys, TheExchangeSwapsWithTheComputerPartner) {
    setup(0x02050000, 2, 0x04000000, 4);
    press(0x20);
    EXPECT_EQ(peekLong(var(kSpecialSlotsP1)), 0x04050000u);
    EXPECT_EQ(peekLong(var(kSpecialSlotsP2)), 0x02000000u);
    EXPECT_EQ(selected(kPlayer1Profile), 4);
    EXPECT_EQ(selected(kPlayer2Profile), 2);
    EXPECT_EQ(refresh(kPlayer1), 0x08);
    EXPECT_EQ(refresh(kPlayer2), 0x08);

    // A selection missing from player 2's slots stops the exchange half-way.
    setup(0x02050000, 5, 0x04000000, 6);
    // Player 1's side is written first: the slot with 5 takes 6 and the selection follows. The
    // search for 6 among player 2's slots then fails, before that side or player 1's refresh flag
    // is written.
    press(0x20);
    EXPECT_EQ(peekLong(var(kSpecialSlotsP1)), 0x02060000u);
    EXPECT_EQ(selected(kPlayer1Profile), 6);
    EXPECT_EQ(peekLong(var(kSpecialSlotsP2)), 0x04000000u);
    EXPECT_EQ(selected(kPlayer2Profile), 6);
    EXPECT_EQ(refresh(kPlayer1), 0);

    // Missing from player 1's: nothing at all.
    setup(0x02050000, 3, 0x04000000, 4);
    // Player 1's slot is looked up before the first write, so a selection of 3 that is in no slot
    // leaves both values as they were.
    press(0x20);
    EXPECT_EQ(peekLong(var(kSpecialSlotsP1)), 0x02050000u);
    EXPECT_EQ(selected(kPlayer1Profile), 3);
}

TEST_F(SpecialKeys, NothingHappensWithoutAPartnerOutsidePlayOrWhileHeld) {
    struct Case {
        uint8_t p1State, p2State, p2Flags, previous;
        uint16_t mode;
    };
    // Each case differs in one value from a state in which the exchange works, so that value alone
    // must stop it.
    const Case cases[] = {
        {0x80, 0x80, 0x00, 0, 0},     // player 2 is human
        {0x00, 0x80, 0x20, 0, 0},     // player 1 is out
        {0x80, 0x00, 0x20, 0, 0},     // the partner is out
        {0x80, 0x80, 0x20, 0x20, 0},  // held
        {0x80, 0x80, 0x20, 0, 2},     // attract demo
    };
    for (const Case& c : cases) {
        setup(0x02050000, 2, 0x04000000, 4);
        pokeByte(field(kPlayer1, kEntityStateFlags), c.p1State);
        pokeByte(field(kPlayer2, kEntityStateFlags), c.p2State);
        pokeByte(field(kPlayer2, kEntityBehaviourFlags), c.p2Flags);
        // Has to come after setup, which clears the previous key.
        pokeByte(var(kPreviousKeyChar), c.previous);
        pokeWord(var(kGameMode), c.mode);
        pokeByte(var(kKeyChar), 0x20);
        call(entry::kHandleSpecialKeys);
        EXPECT_EQ(peekLong(var(kSpecialSlotsP1)), 0x02050000u);
        EXPECT_EQ(selected(kPlayer1Profile), 2);
        EXPECT_EQ(selected(kPlayer2Profile), 4);
        // The key is remembered even when it is refused, so holding it down does not trigger the
        // exchange once the conditions are met.
        EXPECT_EQ(peekByte(var(kPreviousKeyChar)), 0x20);
    }
    // The demo ignores the cycle keys too, and still follows the key.
    setup(0x02050000, 2);
    pokeWord(var(kGameMode), 2);
    press(0x15);
    EXPECT_EQ(peekLong(var(kSpecialSlotsP1)), 0x02050000u);
    EXPECT_EQ(peekByte(var(kPreviousKeyChar)), 0x15);
}

}  // namespace
}  // namespace game::weapons::test
