/*
 * Drives the shop screen from entry to exit with loading, drawing, sound, fades and frame waits
 * faked, and checks who gets a visit, with which joystick, and what is left in the shop's
 * variables. The faked rating routine marks one frame of a visit: by default it records the
 * visitor and requests the exit, and a test that needs more frames can replace it. Lives, money,
 * control modes and the level index are poked before the call because they steer the whole run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/party_fixture.h"

namespace partytest {
namespace {

constexpr uint32_t kEmptyText = 0x1A0000;

class ShopScreen : public ShopperTest {
protected:
    void SetUp() override {
        ShopperTest::SetUp();
        for (uint32_t routine :
             {entry::kLoadShopScreen, entry::kBlitCopyPictureToDeepScreen, entry::kPlayChannelEffect,
              entry::kAdvanceStatBarCounters, entry::kDrawShopStatBars, entry::kDrawHumanShopList,
              entry::kFlipDeepPictureScreens, entry::kWaitFrame, entry::kStartFadeOut, entry::kStartFadeIn,
              entry::kSetGameDisplay, entry::kShowPasswordScreen, entry::kPostDrawHook, entry::kSetStatBarTargets,
              entry::kSetupBlit4Planes16, entry::kSetupBlit4Planes48, entry::kSetupBlit5Planes16,
              entry::kBlitMaskedPlanes}) {
            fakeRoutine(routine);
        }
        fakeHostService(static_cast<int>(kSvcShopCaptionSubtitle));
        // One frame per visit: the action step finds the visit ended.
        fakeRoutine(entry::kComputeCharacterRating, [this] {
            // A6 points at the visiting player's entity in this routine, which is how one player's
            // visit is told from the other's.
            visits.push_back({a(6), peekWord(var(kMenuControlMode)), peekWord(kShopPlayerFrameP1)});
            pokeByte(var(kMenuExitRequest), 1);
        });
        pokeWord(kShopMenuList, 0x8000);
        pokeWord(kShopSpecialOfferList, 0x8000);
        for (uint32_t i = 0; i < 16; ++i) pokeByte(kMenuDirectionIndex + i, 0xFF);  // no moves
        // The 25 text pointers share one address, so the pointer is set whichever message or item
        // text is looked up.
        for (uint32_t k = 0; k < 25; ++k) pokeLong(kShopTextTable + 4 * k, kEmptyText);
        pokeLong(var(kShopPictureBuffer), 0x140000);
        pokeLong(var(kDeepPictureScreen), 0x150000);
        pokeWord(var(kPlayerLives), 3);
        pokeWord(var(kPlayerLives + 2), 3);
        // 5000 is above the cheapest price of 300; less than that would force the cursor to
        // position 9.
        setMoney(kP1Profile, 5000);
        setMoney(kP2Profile, 5000);
        // Level index 4 starts a world, so the password page is due by default.
        pokeWord(var(kLevelIndex), 4);
        pokeWord(kP1Profile + kProfileControlMode, 3);
        pokeWord(kP2Profile + kProfileControlMode, 2);
    }
    struct Visit {
        uint32_t entity;
        uint16_t controlMode;
        uint16_t player1Frame;
    };
    std::vector<Visit> visits;
};

TEST_F(ShopScreen, BothPlayersVisitWithACrossFadeAndThePasswordPageStartsAWorld) {
    call(entry::kRunShopScreen);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].entity, kP1Entity);
    EXPECT_EQ(visits[0].controlMode, 3);
    EXPECT_EQ(visits[1].entity, kP2Entity);
    EXPECT_EQ(visits[1].controlMode, 2);
    // The fade belongs to the change from player 1 to player 2; with a single visitor there is
    // none.
    ASSERT_EQ(callsOf(entry::kStartFadeIn).size(), 1u);
    EXPECT_EQ(callsOf(entry::kStartFadeIn)[0].d[0] & 0xFFFF, 43u);
    EXPECT_EQ(callsOf(entry::kShowPasswordScreen).size(), 1u);
    EXPECT_EQ(callsOf(entry::kSetGameDisplay).size(), 1u);
    ASSERT_GE(callsOf(entry::kLoadShopScreen).size(), 1u);
    EXPECT_EQ(callsOf(entry::kLoadShopScreen)[0].d[0] & 0xFFFF, 0x500u);
    EXPECT_EQ(peekWord(var(kMenuMessageNumber)), 24);
    EXPECT_EQ(peekWord(kShopP1CharacterFrame), 2);
    EXPECT_EQ(peekWord(kShopP2CharacterFrame), 2);
    // Player 2 shopped last, which leaves its frame at 1 and player 1's frame at 0.
    EXPECT_EQ(peekWord(kShopPlayerFrameP2), 1);
    EXPECT_EQ(peekWord(kShopPlayerFrameP1), 0);
}

TEST_F(ShopScreen, ThePasswordPageOnlyOnTheFirstEntryAtAWorldStart) {
    struct Case {
        uint32_t routine;
        uint16_t levelIndex;
        size_t pages;
    };
    const Case cases[] = {{entry::kRunShopScreen, 4, 1},
                          {entry::kRunShopScreen, 2, 0},
                          {entry::kRunShopScreenNoPassword, 4, 0},
                          {entry::kRunShopScreen, 8, 1}};
    // The recorded calls add up over the runs, so the expected number does too: 1, 1, 1, 2.
    size_t pages = 0;
    for (const Case& c : cases) {
        pokeWord(var(kLevelIndex), c.levelIndex);
        call(c.routine);
        pages += c.pages;
        EXPECT_EQ(callsOf(entry::kShowPasswordScreen).size(), pages) << c.levelIndex;
    }
}

TEST_F(ShopScreen, APlayerWithoutLivesHasNoVisitAndNoFade) {
    pokeWord(var(kPlayerLives), 0);
    call(entry::kRunShopScreen);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].entity, kP2Entity);
    EXPECT_TRUE(callsOf(entry::kStartFadeIn).empty());
    EXPECT_EQ(peekWord(kShopP1CharacterFrame), 7);

    visits.clear();
    pokeWord(var(kPlayerLives + 2), 0);
    call(entry::kRunShopScreen);
    EXPECT_TRUE(visits.empty());
    // Two runs are counted here. Even with nobody to visit, the display is set and the password
    // page is shown.
    EXPECT_EQ(callsOf(entry::kSetGameDisplay).size(), 2u);
    EXPECT_EQ(callsOf(entry::kShowPasswordScreen).size(), 2u);
}

TEST_F(ShopScreen, ShortMoneyOfAPlayerWithoutLivesCarriesIntoTheNextVisit) {
    pokeWord(var(kPlayerLives), 0);
    setMoney(kP1Profile, 100);  // the cheapest price is 300
    call(entry::kRunShopScreen);
    EXPECT_EQ(peekLong(var(kCheapestShopPrice)), 300u);
    ASSERT_EQ(visits.size(), 1u);
    // Player 1 has no visit, but its 100 still moves the cursor to 9, and player 2 inherits that
    // position despite having 5000.
    EXPECT_EQ(peekWord(var(kMenuCursor)), 9);
}

TEST_F(ShopScreen, AComputerPartnerShopsWithPlayerOnesJoystick) {
    // Control mode 6 is the computer partner; its visit runs with player 1's mode 3 instead.
    pokeWord(kP2Profile + kProfileControlMode, 6);
    call(entry::kRunShopScreen);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[1].controlMode, 3);
}

TEST_F(ShopScreen, FireOnARealJoystickLeavesADemoPlayback) {
    pokeWord(var(kGameMode), 2);
    pokeByte(var(kMenuInput), 0x80);
    // The quit to the title tells the host (service 23); the test ends there.
    pokeByte(var(kScreenFadedOut), 1);
    // Stopping the simulator inside the service ends the run at the moment the quit is reported.
    fakeHostService(23, [] { Sim68k::runState = Sim68k::Stopping; });
    call(entry::kRunShopScreen, 10'000'000, true);
    EXPECT_TRUE(visits.empty());
    EXPECT_EQ(serviceCalls(23).size(), 1u);
}

TEST_F(ShopScreen, PlayerOneWithoutACharacterLeavesTheSelectionToPlayerTwo) {
    pokeWord(var(kPlayerCharacter), 0);
    pokeWord(var(kPlayerCharacter + 2), 2);
    pokeWord(kP2Profile + kProfilePowerDeficit, 2);
    pokeWord(kShopDeficitFrame, 0);
    call(entry::kSelectShopPlayer1);
    EXPECT_EQ(a(4), kP2Profile);
    EXPECT_EQ(a(6), kP2Entity);
    EXPECT_EQ(peekLong(var(kShopLivesPointer)), var(kPlayerLives + 2));
    EXPECT_EQ(peekWord(var(kMenuControlMode)), 2);
    EXPECT_EQ(peekWord(kShopCharacterFrame), 2);
    EXPECT_EQ(peekWord(kOnePlayerCharacterFrame), 2);
    EXPECT_EQ(peekWord(kShopDeficitFrame), 1);
}

TEST_F(ShopScreen, TheCursorOnPositionNineBlinksAndNoLivesUseTheirOwnMoves) {
    // Five frames for player 1; its money is short, so the cursor goes to 9 in the first.
    int frames = 0;
    // Replaces the one-frame fake of SetUp, so nothing is added to visits and the exit is
    // requested in frame 5.
    fakeRoutine(entry::kComputeCharacterRating, [&] {
        if (++frames == 5) pokeByte(var(kMenuExitRequest), 1);
    });
    std::vector<uint16_t> blink;
    std::vector<uint32_t> moves;
    std::vector<uint16_t> cursors;
    fakeRoutine(entry::kWaitFrame, [&] {
        cursors.push_back(peekWord(var(kMenuCursor)));
        blink.push_back(peekWord(kShopBlinkFrame));
        moves.push_back(peekLong(var(kMenuMoveTable)));
    });
    setMoney(kP1Profile, 100);
    pokeWord(var(kPlayerLives + 2), 0);
    pokeWord(var(kPlayerLives), 0x8000);  // a visit, but no lives left in the word's count
    call(entry::kRunShopScreen);
    ASSERT_EQ(blink.size(), 5u);
    for (uint16_t cursor : cursors) EXPECT_EQ(cursor, 9);
    // The forced move sets the style to 1; every second frame clears it.
    for (size_t k = 1; k < blink.size(); ++k) EXPECT_NE(blink[k], blink[k - 1]) << k;
    // One of the first two frames is lit, whichever phase the blink starts in.
    EXPECT_EQ(blink[0] + blink[1], 1);
    // The lives word 0x8000 is not 0: the normal moves.
    for (uint32_t table : moves) EXPECT_EQ(table, kShopMoveTable);
}

TEST_F(ShopScreen, AVisitEndsOnlyOnceTheShoppersPortIsReleased) {
    pokeByte(kMenuDirectionIndex + 8, 3);
    // Four move bytes per cursor position: direction 3 at position 7 is byte 4 * 7 + 3 = 31 and
    // leads to 8.
    pokeByte(kShopMoveTable + 4 * 7 + 3, 8);  // right from the bundle
    pokeWord(var(kPlayerLives + 2), 0);
    pokeWord(kP1Profile + kProfileControlMode, 2);  // port 1
    pokeByte(var(kJoystickPort1), 0x08);
    pokeByte(var(kJoystickPort0), 0x08);  // the other port plays no part
    int frames = 0;
    fakeRoutine(entry::kWaitFrame, [&] {
        if (++frames == 3) pokeByte(var(kJoystickPort1), 0);
    });
    call(entry::kRunShopScreen);
    // The exit is requested in the first frame already, but port 1 reads 0x08 until the third
    // wait. The visit keeps running whole frames meanwhile, hence three entries in visits.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(visits.size(), 3u);
    EXPECT_EQ(peekByte(var(kMenuInputHeld)), 0xFF);  // left set for the next menu
}

TEST_F(ShopScreen, TheSessionSetUpFindsTheCheapestPriceAndClearsTheMenu) {
    struct Case {
        uint32_t first;       // the price at +338, taken even when 0
        uint32_t lowest;      // one of the ten after it
        uint32_t cheapest;
    };
    // The comparison is unsigned and skips a 0 among the ten later prices, though not in the first
    // one: 300 against 0 stays 300, and 0x80000000 loses to 0x7FFFFFFF, which a signed comparison
    // would decide the other way round.
    const Case cases[] = {{300, 250, 250}, {0, 250, 0}, {300, 0, 300}, {0x80000000, 0x7FFFFFFF, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        pokeLong(kTables + 338, c.first);
        for (uint32_t k = 0; k < 10; ++k) pokeLong(kTables + 342 + 4 * k, 0x90000000);
        // This is the last of the ten, so a search that stops early misses it.
        pokeLong(kTables + 342 + 4 * 9, c.lowest);
        pokeWord(kShopMenuList, 0);
        for (uint32_t k = 0; k < 25; ++k) pokeWord(kShopMenuFrames + 12 * k, 0x33);
        pokeWord(kShopMenuList + 12 * 25, 0x8000);
        // A frame behind the end word; it has to survive, because the clearing pass stops at the
        // end word.
        pokeWord(kShopMenuFrames + 12 * 25, 0x44);
        pokeByte(var(kMenuFlags), 0xFF);
        pokeWord(var(kPlayerLives), 0);
        call(entry::kInitShopSession);
        EXPECT_EQ(peekLong(var(kCheapestShopPrice)), c.cheapest) << c.first << " " << c.lowest;
        EXPECT_EQ(peekByte(var(kMenuFlags)), 0x20);
        for (uint32_t k = 0; k < 23; ++k) {
            if (k == 19 || k == 20 || k == 21 || k == 22) continue;
            EXPECT_EQ(peekWord(kShopMenuFrames + 12 * k), 0) << k;
        }
        EXPECT_EQ(peekWord(kShopMenuFrames + 12 * 25), 0x44);
        EXPECT_EQ(peekWord(kShopP1CharacterFrame), 7);  // player 1 has no lives
        EXPECT_EQ(peekWord(kShopP2CharacterFrame), 2);
        EXPECT_EQ(peekWord(var(kMenuCursor)), 2);
        EXPECT_EQ(peekByte(var(kShopBarLevel)), 0xFF);
        // The picture buffer is derived from the deep screen, 64000 bytes on, and replaces the
        // address poked in SetUp.
        EXPECT_EQ(peekLong(var(kShopPictureBuffer)), 0x150000u + 64000u);
        EXPECT_EQ(a(4), kP1Profile);
    }
}

}  // namespace
}  // namespace partytest
