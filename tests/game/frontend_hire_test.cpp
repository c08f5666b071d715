// The hire screen's actions: the set-up, both picks with the party's money for two players and
// with the computer partner, refusals, the cursor after each pick and the end of the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

// Drives the hire screen's two entries, the set-up and the action on a chosen item, against fee
// lists and menu tables built in simulated memory. open() sets player 2's mode and runs the
// set-up, which selects the fee list and the starting money; pick() then acts as one press. Funds,
// choices, cursor and messages stay in memory between picks, so the order of picks within a test
// matters, and open() has to come before the first one.
constexpr int kEntries = 24;

class Hire : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        fakeRoutine(entry::kResetCharacterStats);
        fakeRoutine(entry::kFormatMoneyDigits);  // its entry formatPriceDigits
        pokeLong(at(kCharacterTables), kBlock);
        // Two players: starting money 1000, fees 300, 350, ... by item; the partner's list 800
        // and fees 300, 320, 340, 360, 600, 500, 900.
        pokeLong(kBlock + kHumanFeeList - 4, 1000);
        for (uint32_t c = 0; c < 7; ++c) pokeLong(kBlock + kHumanFeeList + 4 * c, 300 + 50 * c);
        // The starting money sits in the long just before the fee list, so one list offset locates
        // both.
        pokeLong(kBlock + kPartnerFeeList - 4, 800);
        const uint32_t partnerFees[7] = {300, 320, 340, 360, 600, 500, 900};
        for (uint32_t c = 0; c < 7; ++c) pokeLong(kBlock + kPartnerFeeList + 4 * c, partnerFees[c]);
        for (uint32_t k = 0; k < kEntries; ++k) {
            // The word at offset 10 starts as the marker 0xEEEE and the frame table holds 100 + k,
            // which shows whether the set-up copied the frames into the entries.
            pokeWord(kHireMenuList + 12 * k, static_cast<uint16_t>(8 * k));
            pokeWord(kHireMenuList + 12 * k + 10, 0xEEEE);
            pokeWord(kHireMenuFrames + 2 * k, static_cast<uint16_t>(100 + k));
        }
        // Ends the list after its 24 entries.
        pokeWord(kHireMenuList + 12 * kEntries, 0xFFFF);
        for (uint32_t i = 0; i < 7 * kHireMoveTableBytes; ++i) pokeByte(kHireMoveTableSet + i, static_cast<uint8_t>(i));
        pokeWord(at(kP1ProfileControlMode), 1);
        pokeWord(at(kP2ProfileControlMode), 2);
    }
    std::vector<uint8_t> moveTable(uint32_t n) const { return peekBytes(kHireMoveTableSet + n * kHireMoveTableBytes, kHireMoveTableBytes); }
    // The cursor counts from 0 and the chosen item from 1, so the fourth character is pick(3, 4);
    // item 0 means no press. The chosen item must be 0 afterwards in all cases, whether the pick
    // was taken, refused or empty.
    void pick(uint16_t cursor, uint16_t chosen) {
        pokeWord(at(kMenuCursor), cursor);
        pokeWord(at(kMenuChosenItem), chosen);
        call(entry::kHireSelectedCharacter);
        EXPECT_EQ(peekWord(at(kMenuChosenItem)), 0);
    }
    // The mode has to be in place before the call: 1 leads to the human fee list with 1000, 6 to
    // the partner's list with 800.
    void open(uint16_t p2Mode) {
        pokeWord(at(kP2ControlModeVar), p2Mode);
        call(entry::kInitHireScreen);
    }
};

TEST_F(Hire, OpeningSetsUpTheMenuAndTheMoney) {
    // Flags and choice start with leftovers, so the zeros below prove that the set-up clears them.
    pokeByte(at(kMenuFlags), 0xFF);
    pokeWord(at(kHireChoiceP1), 3);
    open(1);
    EXPECT_EQ(peekByte(at(kMenuFlags)), 0);
    EXPECT_EQ(peekLong(kHireMessageLine), kHireFirstMessage);
    EXPECT_EQ(peekWord(at(kHireChoiceP1)), 0);
    EXPECT_EQ(peekByte(at(kMenuMessageTimer)), 0xE0);
    EXPECT_EQ(peekLong(at(kPriceListOffset)), kHumanFeeList);
    EXPECT_EQ(peekLong(at(kPartyFunds)), 1000u);
    EXPECT_EQ(peekLong(at(kMenuItemTable)), 0x8A4D2u);
    EXPECT_EQ(peekLong(at(kMenuMoveTable)), kHireMoveTable);
    EXPECT_EQ(peekWord(at(kMenuCursorStyle)), 2);
    for (uint32_t k = 0; k < kEntries; ++k) EXPECT_EQ(peekWord(kHireMenuList + 12 * k + 10), 100 + k) << k;
    EXPECT_EQ(peekBytes(kHireMoveTable, kHireMoveTableBytes), moveTable(6));
    EXPECT_EQ(callsOf(entry::kResetCharacterStats).size(), 1u);
    ASSERT_EQ(callsOf(entry::kFormatMoneyDigits).size(), 1u);
    // The recorded address tells the two entries of the faked routine apart; the price entry is
    // the one expected.
    EXPECT_EQ(callsOf(entry::kFormatMoneyDigits)[0].address, entry::kFormatPriceDigits);
    open(6);
    EXPECT_EQ(peekLong(at(kPriceListOffset)), kPartnerFeeList);
    EXPECT_EQ(peekLong(at(kPartyFunds)), 800u);
}

TEST_F(Hire, TwoPlayersEachPayFromTheWholeSum) {
    open(1);
    pick(0, 0);  // no press: nothing
    EXPECT_EQ(peekWord(at(kHireChoiceP1)), 0);
    // 1000 - 300 = 700 goes to player 1's own funds, while the party's sum stays at 1000 for
    // player 2.
    pick(0, 1);  // fee 300
    EXPECT_EQ(peekLong(at(kHireFundsP1)), 700u);
    EXPECT_EQ(peekLong(at(kPartyFunds)), 1000u);
    EXPECT_EQ(peekWord(at(kHireChoiceP1)), 1);
    EXPECT_EQ(peekWord(kHireChoiceP1Frame), 1);
    EXPECT_EQ(peekWord(kHireMarkFrames), kHireMarkFrame);
    // The cursor moves on to 1 because item 0 has just been taken; after a pick of another item,
    // as in the partner test, it returns to 0.
    EXPECT_EQ(peekWord(at(kMenuCursor)), 1);
    EXPECT_EQ(peekBytes(kHireMoveTable, kHireMoveTableBytes), moveTable(0));
    EXPECT_EQ(peekWord(at(kP1ProfileControlMode)), 2);
    EXPECT_EQ(peekWord(at(kP2ProfileControlMode)), 1);
    EXPECT_EQ(peekWord(at(kPlayer1Entity + kEntityControlMode)), 1);
    EXPECT_EQ(peekLong(kHireMessageLine), kHireSecondMessage);
    // 1000 - 450 = 550, not 700 - 450: the second fee comes off the whole sum as well.
    pick(3, 4);  // fee 450
    EXPECT_EQ(peekLong(at(kHireFundsP2)), 550u);
    EXPECT_EQ(peekLong(at(kPartyFunds)), 550u);
    EXPECT_EQ(peekWord(at(kHireChoiceP2)), 4);
    EXPECT_EQ(peekWord(kHireChoiceP2Frame), 4);
    EXPECT_EQ(peekWord(kHireMarkFrames + 12 * 3), kHireMarkFrame);
    EXPECT_EQ(peekByte(at(kMenuFlags)) & 2, 2);
    // With both picks made the cursor lands on the end item, and from then on item 7 requests the
    // exit.
    EXPECT_EQ(peekWord(at(kMenuCursor)), 6);
    pick(2, 3);  // a character after both picks: nothing
    EXPECT_EQ(peekByte(at(kMenuExitRequest)), 0);
    EXPECT_EQ(peekLong(at(kPartyFunds)), 550u);
    pick(6, 7);
    EXPECT_EQ(peekByte(at(kMenuExitRequest)), 0xFF);
}

// With the partner the fees add up; a fee above what is left is refused, one equal to it is not.
TEST_F(Hire, ThePartnerIsPaidFromWhatPlayer1Left) {
    open(6);
    // A marker: in partner mode the first pick must leave player 1's own funds alone and charge
    // the party's sum, 800 - 340 = 460.
    pokeLong(at(kHireFundsP1), 0x12345678);
    pick(2, 3);  // fee 340
    EXPECT_EQ(peekLong(at(kPartyFunds)), 460u);
    EXPECT_EQ(peekLong(at(kHireFundsP1)), 0x12345678u);
    EXPECT_EQ(peekWord(at(kMenuCursor)), 0);
    EXPECT_EQ(peekWord(at(kPlayer1Entity + kEntityControlMode)), 6);
    pick(4, 5);  // fee 600: refused
    EXPECT_EQ(peekLong(at(kPartyFunds)), 460u);
    EXPECT_EQ(peekWord(at(kHireChoiceP2)), 0);
    EXPECT_EQ(peekWord(at(kMenuCursor)), 4);
    // Lowers the fee of the sixth character from 500 to exactly the 460 left, so the purchase goes
    // through and leaves 0.
    pokeLong(kBlock + kPartnerFeeList + 4 * 5, 460);
    pick(5, 6);  // fee equal to what is left
    EXPECT_EQ(peekLong(at(kPartyFunds)), 0u);
    EXPECT_EQ(peekLong(at(kHireFundsP2)), 0u);
    EXPECT_EQ(peekWord(at(kHireChoiceP2)), 6);
}

// Player 1's pick too may spend all that is left, and no more, in either mode.
TEST_F(Hire, Player1MayPayTheWholeSum) {
    const struct {
        uint16_t p2Mode;
        uint32_t feeList, fee;
        bool taken;
    } cases[] = {{1, kHumanFeeList, 1000, true}, {1, kHumanFeeList, 1001, false},
                 {6, kPartnerFeeList, 800, true}, {6, kPartnerFeeList, 801, false}};
    for (const auto& c : cases) {
        // The third character's fee is set to the starting sum or one above it, so the two cases
        // of each mode lie on either side of the limit.
        pokeLong(kBlock + c.feeList + 4 * 2, c.fee);
        // Opening again resets choice and money, which keeps the cases independent. The marker is
        // poked after this, so that only the pick can change it.
        open(c.p2Mode);
        const uint32_t funds = peekLong(at(kPartyFunds));
        pokeLong(at(kHireFundsP1), 0x12345678);
        pick(2, 3);
        EXPECT_EQ(peekWord(at(kHireChoiceP1)), c.taken ? 3 : 0) << c.fee;
        EXPECT_EQ(peekWord(at(kMenuCursor)), c.taken ? 0 : 2) << c.fee;
        if (c.p2Mode == 1) {
            EXPECT_EQ(peekLong(at(kPartyFunds)), funds) << c.fee;
            EXPECT_EQ(peekLong(at(kHireFundsP1)), c.taken ? 0u : 0x12345678u) << c.fee;
        } else {
            EXPECT_EQ(peekLong(at(kPartyFunds)), c.taken ? 0u : funds) << c.fee;
        }
    }
}

// The last item is no character: before both have picked it is refused, not recorded.
TEST_F(Hire, TheEndItemIsNoCharacter) {
    open(1);
    // The list holds a fee of 600 at this position, which 1000 would cover, so the refusal does
    // not come from a lack of money.
    pick(6, 7);
    EXPECT_EQ(peekWord(at(kHireChoiceP1)), 0);
    EXPECT_EQ(peekLong(at(kPartyFunds)), 1000u);
    EXPECT_EQ(peekByte(at(kMenuExitRequest)), 0);
    pick(1, 2);
    pick(6, 7);
    EXPECT_EQ(peekWord(at(kHireChoiceP2)), 0);
    EXPECT_EQ(peekByte(at(kMenuExitRequest)), 0);
}

}  // namespace
}  // namespace frontendtest
