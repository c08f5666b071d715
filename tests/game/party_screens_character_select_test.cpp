/*
 * Runs the character select loop in the simulated machine with its drawing, input and hiring
 * routines faked, then checks the variables and list words it leaves. SetUp puts both players'
 * choices, their control modes and a released stick in place. Each frame reaches the faked
 * kHireSelectedCharacter, which logs the chosen item and raises the exit request on the frame that
 * run asked for; the loop ends through that request. Tests that need other input or more records
 * replace a fake after SetUp and before run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/party_screens_fixture.h"

namespace game::party::test {
namespace {

constexpr uint32_t kRunCharacterSelect = 0x8A088;
constexpr uint32_t entryWord(int entry) { return kHireScreenList + 10 + 12u * static_cast<uint32_t>(entry); }

class CharacterSelect : public PartyScreensTest {
protected:
    void SetUp() override {
        PartyScreensTest::SetUp();
        // Has to come before kDrawItemList is faked, which needs a registry row of its own.
        registerLabelsAsRoutines({{entry::kDrawItemList, "drawItemList"}});
        // Some tests call SetUp again for each case on the same object, so the logs have to be
        // emptied by hand.
        titles_.clear();
        chosen_.clear();
        for (uint32_t routine :
             {entry::kInitHireScreen, entry::kLoadShopScreen, entry::kResetCharacterStats, entry::kInitCharacterStats,
              entry::kRollPartyFundsDigits, entry::kRollHirePriceDigits, entry::kDrawShopStatBars,
              entry::kDrawWeaponPowerCapBar, entry::kDrawItemList, entry::kDrawHumanShopList,
              entry::kFlipDeepPictureScreens, entry::kStartFadeOut, entry::kSpawnPlayersForLevel,
              entry::kBlitCopyPictureToDeepScreen, entry::kPlayChannelEffect, entry::kReadShopInput})
            fakeRoutine(routine);
        fakeRoutine(entry::kSelectShopPlayer1, [] {
            Sim68k::A(4).value = static_cast<int32_t>(kProfile1);
            Sim68k::A(6).value = static_cast<int32_t>(kEntity1);
        });
        // From its contract: the items' value words cleared, the cursor's takes the style.
        fakeRoutine(entry::kHighlightShopItem, [this] {
            for (int i = 0; i <= 6; ++i) pokeWord(entryWord(i), 0);
            pokeWord(entryWord(peekWord(var(kMenuCursor))), peekWord(var(kMenuCursorStyle)));
        });
        fakeRoutine(entry::kDrawShopItemTitle, [this] { titles_.push_back(peekWord(var(kMenuCursor))); });
        // The choice changes the three control words the screen restores; frame `exitAt_` leaves.
        fakeRoutine(entry::kHireSelectedCharacter, [this] {
            chosen_.push_back(peekWord(var(kMenuChosenItem)));
            // 9 differs from the modes set below, so a word left unrestored shows up.
            pokeWord(var(kPlayer1Entity + kEntityControlMode), 9);
            pokeWord(var(kPlayer1Profile + kProfileControlMode), 9);
            pokeWord(var(kPlayer2Profile + kProfileControlMode), 9);
            if (static_cast<int>(chosen_.size()) == exitAt_) pokeByte(var(kMenuExitRequest), 0xFF);
        });
        fakeRoutine(entry::kWaitFrame);
        pokeWord(var(kPlayer1Entity + kEntityControlMode), 1);
        pokeWord(var(kPlayer1Profile + kProfileControlMode), 1);
        pokeWord(var(kPlayer2Profile + kProfileControlMode), 6);
        pokeWord(var(kPlayer2Entity + kEntityControlMode), 6);
        pokeWord(var(kHireChoiceP1), 4);
        pokeWord(var(kHireChoiceP2), 2);
        pokeByte(var(kMenuInputHeld), 0);
        pokeByte(var(kMenuExitRequest), 0);
        pokeWord(var(kMenuCursorStyle), 2);
        for (uint32_t c = 1; c <= 6; ++c) pokeByte(kTables + kSpecialsByCharacter + 4 * c, static_cast<uint8_t>(20 + c));
    }
    // Needs at least 1: the count is compared after a frame is logged, so 0 would never match and
    // the loop would not end.
    void run(int frames) {
        exitAt_ = frames;
        call(kRunCharacterSelect);
    }
    int exitAt_ = 1;
    std::vector<uint16_t> titles_;
    std::vector<uint16_t> chosen_;
};

TEST_F(CharacterSelect, GivesTheChosenCharactersAndTheirMoney) {
    struct Case {
        bool partner;
        uint32_t funds, fundsP1, fundsP2;
        uint32_t money1, money2;
    };
    // With a partner the party funds are split in half and player 1 gets the odd unit: 7 gives 4
    // and 3. The 55 that player 1 held before is replaced, as the case of 0 shows.
    const Case cases[] = {
        {true, 7, 0, 0, 4, 3},
        {true, 0, 0, 0, 0, 0},
        {false, 12345, 900, 800, 900, 800},  // each human keeps his own rest
    };
    for (const Case& c : cases) {
        SetUp();
        pokeWord(var(kPlayer2Entity + kEntityControlMode), c.partner ? 6 : 1);
        pokeLong(var(kPartyFunds), c.funds);
        pokeLong(var(kHireFundsP1), c.fundsP1);
        pokeLong(var(kHireFundsP2), c.fundsP2);
        pokeLong(kProfile1 + kProfileMoney, 55);
        run(1);
        EXPECT_EQ(peekLong(kProfile1 + kProfileMoney), c.money1) << c.funds;
        EXPECT_EQ(peekLong(kProfile2 + kProfileMoney), c.money2) << c.funds;
        // Emptied for two humans too, though their money comes from kHireFundsP1 and kHireFundsP2.
        EXPECT_EQ(peekLong(var(kPartyFunds)), 0u);
        EXPECT_EQ(peekWord(var(kPlayerCharacter)), 4);
        EXPECT_EQ(peekWord(var(kPlayerCharacter + 2)), 2);
        EXPECT_EQ(callsOf(entry::kSpawnPlayersForLevel).size(), 1u);
        // The control words are as they were on entry.
        EXPECT_EQ(peekWord(var(kPlayer1Entity + kEntityControlMode)), 1);
        EXPECT_EQ(peekWord(var(kPlayer1Profile + kProfileControlMode)), 1);
        EXPECT_EQ(peekWord(var(kPlayer2Profile + kProfileControlMode)), 6);
        EXPECT_EQ(callsOf(entry::kLoadShopScreen).at(0).d[0] & 0xFFFF, kCharacterSelectFile);
    }
}

TEST_F(CharacterSelect, TheCursorsCharacterIsBrowsedAndChosenOnesAreMarked) {
    pokeWord(var(kMenuCursor), 2);
    // 0 means player 2 has not chosen, so item 3 is the one entry marked as chosen.
    pokeWord(var(kHireChoiceP2), 0);
    run(1);
    EXPECT_EQ(peekWord(var(kPlayerCharacter)), 4);  // the choices on leaving
    // The cursor counts from 0 but characters count from 1: cursor 2 is character 3, whose first
    // special is 20 + 3 = 23.
    EXPECT_EQ(peekWord(kHireCursorWord), 2);
    EXPECT_EQ(peekWord(kHirePortraitWord1), 3);
    EXPECT_EQ(peekWord(kHirePortraitWord2), 3);
    EXPECT_EQ(peekWord(kHireSpecialWord1), 23);
    EXPECT_EQ(peekWord(kHireSpecialWord2), 23);
    // Idle items 2, the cursor's style + 1, player 1's choice (character 4) 0.
    const uint16_t expected[] = {2, 2, 3, 0, 2, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(peekWord(entryWord(i)), expected[i]) << i;
}

TEST_F(CharacterSelect, TheStartItemBlinksAndTheReleaseListensToBothSticks) {
    pokeWord(var(kMenuCursor), 6);
    pokeByte(var(kHireFrameCounter), 0);
    pokeWord(kHirePortraitWord1, 5);
    // Held on entry: left only once both sticks read 0.
    pokeByte(var(kMenuInputHeld), 0xFF);
    pokeByte(var(kMenuInput), 0x80);
    pokeByte(var(kJoystickPort1), 0);
    std::vector<uint16_t> blinks;
    fakeRoutine(entry::kDrawItemList, [&] { blinks.push_back(peekWord(kHireStartWord)); });
    fakeRoutine(entry::kWaitFrame, [&] {
        // Exit is requested in the first frame, yet the loop goes on while the stick reads 0x80;
        // clearing it after the third draw gives three frames.
        if (blinks.size() == 3) pokeByte(var(kMenuInput), 0);
    });
    run(1);
    EXPECT_EQ(blinks, (std::vector<uint16_t>{1, 0, 1}));
    EXPECT_EQ(peekWord(kHirePortraitWord1), 5);  // the last browsed character stays
    EXPECT_EQ(titles_, (std::vector<uint16_t>{6, 6, 6}));
}

TEST_F(CharacterSelect, ThePromptBlinksTwoFramesOnTwoOffUntilItsTimerRunsOut) {
    pokeWord(var(kMenuCursor), 1);
    pokeByte(var(kMenuMessageTimer), 0xFC);
    // Six frames draw the prompt in the second, third, fifth and sixth, hence four titles. The
    // title routine sees 7 in the cursor word, which is back at 1 afterwards.
    run(6);
    // 0xFD off, 0xFE on, 0xFF on, 0x00 off; then the timer is 0: on every frame.
    EXPECT_EQ(titles_, (std::vector<uint16_t>{7, 7, 7, 7}));
    EXPECT_EQ(peekWord(var(kMenuCursor)), 1);
    EXPECT_EQ(peekByte(var(kMenuMessageTimer)), 0);
}

TEST_F(CharacterSelect, TheStartItemCannotBeHiredBeforeBothChose) {
    struct Case {
        uint16_t secondChoice;
        uint16_t seen;
    };
    for (const Case& c : {Case{0, 0}, Case{3, 7}}) {
        SetUp();
        pokeWord(var(kHireChoiceP2), c.secondChoice);
        // Set after SetUp, which would put the empty fake back. Item 7 is the start item, counted
        // from 1 where the cursor has 6.
        fakeRoutine(entry::kReadShopInput, [this] { pokeWord(var(kMenuChosenItem), 7); });
        run(1);
        ASSERT_EQ(chosen_.size(), 1u);
        // With player 2's choice still 0, the request for the start item is dropped before the
        // hiring routine sees it.
        EXPECT_EQ(chosen_[0], c.seen) << c.secondChoice;
    }
}

TEST_F(CharacterSelect, MarksTheSpecialSlotsOpenAtTheTopLevel) {
    struct Case {
        uint16_t top;
        uint16_t slots[4];
    };
    // A word of 0 marks an open slot and 1 a closed one: top 2 opens the first two. A top of 9
    // gives the same four open slots as 4.
    const Case cases[] = {{2, {0, 0, 1, 1}}, {0, {1, 1, 1, 1}}, {4, {0, 0, 0, 0}}, {9, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SetUp();
        pokeWord(kProfile1 + kProfileSpecialsOnOfferTop, c.top);
        run(1);
        for (uint32_t j = 0; j < 4; ++j) EXPECT_EQ(peekWord(kHireSlotWords + 12 * j), c.slots[j]) << c.top;
    }
}

}  // namespace
}  // namespace game::party::test
