/*
 * Checks how the shop turns one input byte into a cursor move or a choice. kReadShopInput takes
 * the byte from a joystick port, kMenuInput or the demo buffer, looks up its low four bits in a
 * direction table and then the cursor's row in a move table. An accepted input sets the held flag,
 * which blocks further input while it is set, so the tests clear it by hand between calls. The
 * last test covers the routine that marks the cursor's entry.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/party_fixture.h"

namespace partytest {
namespace {

constexpr uint32_t kMoves = 0x1A0000;

class ShopInput : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        // Columns: up 0, down 1, left 2, right 3; nothing else moves.
        for (uint32_t i = 0; i < 16; ++i) pokeByte(kMenuDirectionIndex + i, 0xFF);
        pokeByte(kMenuDirectionIndex + 1, 0);
        pokeByte(kMenuDirectionIndex + 2, 1);
        pokeByte(kMenuDirectionIndex + 4, 2);
        pokeByte(kMenuDirectionIndex + 8, 3);
        // Row 4: up to 3, down stays on 4, left none, right to 12.
        poke(kMoves + 16, {3, 4, 0xFF, 12});
        pokeLong(var(kMenuMoveTable), kMoves);
        // A separate frame for each position shows which one was read: position 4 must give 0x104.
        for (uint32_t c = 0; c < 19; ++c) pokeWord(kMenuFireFrames + 2 * c, static_cast<uint16_t>(0x100 + c));
        pokeLong(var(kPriceListOffset), kShopPriceList);
        // Prices are four bytes each, indexed by cursor position.
        pokeLong(kTables + kShopPriceList + 4 * 12, 1234);
        pokeLong(kTables + kShopPriceList + 4 * 9, 99);
        pokeWord(var(kMenuCursor), 4);
        // 0x55 is neither a move's style 1 nor a fire frame, so an untouched style shows.
        pokeWord(var(kMenuCursorStyle), 0x55);
        pokeWord(var(kGameMode), 0);
        pokeWord(var(kMenuControlMode), 2);
    }
    uint16_t cursor() const { return peekWord(var(kMenuCursor)); }
    bool held() const { return peekByte(var(kMenuInputHeld)) != 0; }
    // Five digit targets of one word each: offset 6 is the fourth digit. For 01234 that is 3,
    // resting at 3 * 16 = 48.
    uint16_t firstPriceTarget() const { return peekWord(kPriceDigitTargets + 6); }
};

TEST_F(ShopInput, FireWithADirectionOnlyChooses) {
    // Bit 7 is fire and bit 3 is right. Fire wins: the cursor stays on 4 instead of going to 12,
    // and the chosen item is the cursor plus one.
    pokeByte(var(kJoystickPort1), 0x88);
    call(entry::kReadShopInput);
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(peekWord(var(kMenuChosenItem)), 5);
    EXPECT_EQ(peekWord(var(kMenuCursorStyle)), 0x104);
    EXPECT_EQ(peekWord(var(kPresentationScratch)), 37);
    EXPECT_TRUE(held());
    EXPECT_EQ(firstPriceTarget(), 0);
}

TEST_F(ShopInput, MovesFollowTheTableOfTheCursorRow) {
    struct Case {
        uint8_t byte;
        uint16_t cursor;
        bool accepted;
    };
    const Case cases[] = {
        {0x08, 12, true},  // right
        {0x02, 4, true},   // down: the same position counts as a move
        {0x04, 4, false},  // left: no move in the table
        {0x00, 4, false},  // nothing pressed
        {0x03, 4, false},  // up and down: no column
    };
    for (const Case& c : cases) {
        pokeWord(var(kMenuCursor), 4);
        pokeWord(var(kMenuCursorStyle), 0x55);
        pokeByte(var(kMenuInputHeld), 0);
        pokeWord(kPriceDigitTargets + 6, 0);
        pokeByte(var(kJoystickPort1), c.byte);
        call(entry::kReadShopInput);
        EXPECT_EQ(cursor(), c.cursor) << int{c.byte};
        EXPECT_EQ(held(), c.accepted) << int{c.byte};
        EXPECT_EQ(peekWord(var(kMenuCursorStyle)), c.accepted ? 1 : 0x55);
        if (c.cursor == 12) {
            EXPECT_EQ(firstPriceTarget(), 48);  // 01234
        }
    }
}

TEST_F(ShopInput, TheControlModePicksThePort) {
    struct Case {
        uint16_t mode;
        uint8_t flags;
        uint8_t port0, port1, either;
    };
    // Modes 2 and 4 read port 1, 3 and 5 read port 0, and bit 1 of the flags makes mode 2 read
    // kMenuInput instead.
    const Case cases[] = {{2, 0, 0x00, 0x08, 0x00}, {4, 0, 0x00, 0x08, 0x00}, {3, 0, 0x08, 0x00, 0x00},
                          {5, 0, 0x08, 0x00, 0x00}, {2, 2, 0x00, 0x00, 0x08}};
    for (const Case& c : cases) {
        pokeWord(var(kMenuCursor), 4);
        pokeByte(var(kMenuInputHeld), 0);
        pokeWord(var(kMenuControlMode), c.mode);
        pokeByte(var(kMenuFlags), c.flags);
        pokeByte(var(kJoystickPort0), c.port0);
        pokeByte(var(kJoystickPort1), c.port1);
        pokeByte(var(kMenuInput), c.either);
        call(entry::kReadShopInput);
        EXPECT_EQ(cursor(), 12) << c.mode;
        // Decoy: the other port pressed changes nothing.
        pokeWord(var(kMenuCursor), 4);
        pokeByte(var(kMenuInputHeld), 0);
        // Each source that should be ignored is pressed and the selected one released.
        pokeByte(var(kJoystickPort0), c.port0 ? 0 : 0x08);
        pokeByte(var(kJoystickPort1), c.port1 ? 0 : 0x08);
        pokeByte(var(kMenuInput), c.either ? 0 : 0x08);
        call(entry::kReadShopInput);
        EXPECT_EQ(cursor(), 4) << c.mode;
    }
}

TEST_F(ShopInput, ShortMoneyForcesPositionNineOnceInputIsFree) {
    pokeWord(var(kGameMode), 2);
    pokeWord(var(kDemoIndex), 40);
    pokeByte(var(kDemoBuffer) + 40, 0x08);
    pokeByte(var(kMenuFlags), 1);
    // Held input delays the forced move: bit 0 of the flags stays set for the next call.
    pokeByte(var(kMenuInputHeld), 0xFF);
    call(entry::kReadShopInput);
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(peekByte(var(kMenuFlags)), 1);
    pokeByte(var(kMenuInputHeld), 0);
    call(entry::kReadShopInput);
    EXPECT_EQ(cursor(), 9);
    EXPECT_EQ(peekByte(var(kMenuFlags)), 0);
    // The forced move takes the place of the demo byte 0x08, which would have led to position 12.
    EXPECT_EQ(peekWord(var(kDemoIndex)), 40);  // no demo byte consumed
    EXPECT_TRUE(held());
    EXPECT_EQ(peekWord(var(kMenuCursorStyle)), 1);
}

TEST_F(ShopInput, DemoBytesArePlayedBackAndRecordedWithinTheBuffer) {
    // Playback: the buffer's byte wins over a real joystick.
    pokeWord(var(kGameMode), 2);
    pokeWord(var(kDemoIndex), 100);
    pokeByte(var(kDemoBuffer) + 100, 0x08);
    pokeByte(var(kMenuInput), 0x01);
    pokeByte(var(kJoystickPort1), 0x01);
    call(entry::kReadShopInput);
    EXPECT_EQ(cursor(), 12);
    EXPECT_EQ(peekWord(var(kDemoIndex)), 101);

    // Recording stores menuInput.
    pokeWord(var(kGameMode), 3);
    pokeWord(var(kMenuCursor), 4);
    pokeByte(var(kMenuInputHeld), 0);
    // Port 1 still holds 0x01, so a choice here proves that the byte recorded, fire with up, is
    // also the one acted on.
    pokeByte(var(kMenuInput), 0x81);
    call(entry::kReadShopInput);
    EXPECT_EQ(peekByte(var(kDemoBuffer) + 101), 0x81);
    EXPECT_EQ(peekWord(var(kDemoIndex)), 102);
    EXPECT_EQ(peekWord(var(kMenuChosenItem)), 5);

    // At the buffer's last byte recording stops without an end mark, and the input still acts.
    pokeWord(var(kDemoIndex), 0x8FF);
    pokeByte(var(kDemoBuffer) + 0x8FF, 0x5A);
    pokeByte(var(kDemoBuffer) + 0x900, 0x5B);
    pokeByte(var(kMenuInputHeld), 0);
    pokeByte(var(kMenuInput), 0x08);
    call(entry::kReadShopInput);
    EXPECT_EQ(peekWord(var(kDemoIndex)), 0x8FF);
    EXPECT_EQ(peekByte(var(kDemoBuffer) + 0x8FF), 0x5A);
    EXPECT_EQ(peekByte(var(kDemoBuffer) + 0x900), 0x5B);
    EXPECT_EQ(cursor(), 12);

    // Playback there reads nothing: no input.
    pokeWord(var(kGameMode), 2);
    // If read, this byte would choose an item. Port 1 and kMenuInput are still pressed from the
    // steps above, so the unchanged cursor also shows that playback does not fall back on them.
    pokeByte(var(kDemoBuffer) + 0x8FF, 0x88);
    pokeWord(var(kMenuCursor), 4);
    pokeByte(var(kMenuInputHeld), 0);
    call(entry::kReadShopInput);
    EXPECT_EQ(cursor(), 4);
    EXPECT_FALSE(held());
    EXPECT_EQ(peekWord(var(kDemoIndex)), 0x8FF);
}

TEST_F(ShopInput, HighlightClearsTheEntriesAndMarksTheCursor) {
    constexpr uint32_t kItems = 0x1B0000;
    for (uint32_t k = 0; k < 21; ++k) pokeWord(kItems + 12 * k, 0x77);
    pokeLong(var(kMenuItemTable), kItems);
    pokeWord(var(kMenuCursor), 18);
    pokeWord(var(kMenuCursorStyle), 0x104);
    // D1 is the number of entries less one, so entries 0 to 18 are cleared. The mark has to follow
    // the clearing, or entry 18 would end as 0.
    setD(1, 18);
    call(entry::kHighlightShopItem);
    for (uint32_t k = 0; k < 18; ++k) EXPECT_EQ(peekWord(kItems + 12 * k), 0) << k;
    EXPECT_EQ(peekWord(kItems + 12 * 18), 0x104);
    EXPECT_EQ(peekWord(kItems + 12 * 19), 0x77);
    EXPECT_EQ(d(1) & 0xFFFF, 0xFFFFu);
}

}  // namespace
}  // namespace partytest
