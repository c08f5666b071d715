/*
 * Drives the menu screens through simulated key presses and checks the child screens they open,
 * the status codes they report and the session settings they leave behind. A test hangs a screen
 * under root with setChild, advances it with tick or tap, then reads its public fields, the shared
 * event log or the drawn overlay. A status of 1 means the screen is still running; other values
 * tell the parent how it ended. Session, lobby and peer state is shared with the screens, so tests
 * set it before opening the screen that reads it.
 */
#include <gtest/gtest.h>

#include "front_end_fixture.h"
#include "online/local_network.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"
#include "runtime/machine.h"
#include "states/leaderboard_state.h"
#include "states/menu_state.h"
#include "states/online_screens.h"
#include "states/picture_screens.h"
#include "states/play_screens.h"

#include <arpa/inet.h>

namespace statestest {
namespace {

class Menus : public ScreenTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        useNetwork();
        // A marker value: a countdown nobody has touched still reads 7, while a refreshed one
        // reads kTitleIdleFrames.
        Sim68k::writeWord(kTitleIdleCountdown, 7);
    }

    // The menu is owned by root.child, so the returned reference is good only until another screen
    // takes that place. With resume set, the menu skips its own list and goes to the start screen
    // that fits the session's game type.
    MenuState& openMenu(bool resume = false) {
        setChild(root, 2, std::make_unique<MenuState>(resume));
        return static_cast<MenuState&>(*root.child);
    }
    uint16_t countdown() const { return Sim68k::readWord(kTitleIdleCountdown); }
};

TEST_F(Menus, SelectionMovesWithoutWrappingAndQueuesTheItemSubtitle) {
    MenuState& menu = openMenu();
    EXPECT_EQ(log, (std::vector<std::string>{"subtitle:23"}));
    tap(root, kActionUp);
    EXPECT_EQ(menu.selectedItem, 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "subtitle:23");
    // Five presses for the four items below PLAY: the last one finds the selection already on item
    // 4 and leaves it there, so 111 is expected twice.
    const char* expected[] = {"subtitle:26", "subtitle:112", "subtitle:129", "subtitle:111",
                              "subtitle:111"};
    for (const char* subtitle : expected) {
        tap(root, kActionDown);
        EXPECT_EQ(log.back(), subtitle);
    }
    EXPECT_EQ(menu.selectedItem, 4);
    menu.render();
    // Centred text starts at 160 minus 8 pixels for each character, so the 11 characters of the
    // framed item start at 72. Items are 26 rows apart, which puts the fifth at 45 + 4 * 26 = 149.
    EXPECT_EQ(textAt(160 - 8 * 11, 149), ">EXIT GAME<");
    EXPECT_EQ(textAt(160 - 8 * 4, 45), "PLAY");
    EXPECT_EQ(textAt(160 - 8 * 14, 15, 1), "VEXMOOR ENGINE");
}

// Fire was already down when the menu opened, so it must not choose PLAY. After an update with the
// keys up, Fire and Down arrive together and Down takes that update: the selection goes to 1 and
// no child opens.
TEST_F(Menus, HeldFireWaitsForARelease_AndDownBeatsFireInOneUpdate) {
    press(kActionFire);
    MenuState& menu = openMenu();
    tick(root);
    EXPECT_EQ(menu.childId, MenuState::kOwnMenu);
    EXPECT_EQ(menu.status, 1);
    releaseAll();
    tick(root);
    press(kActionFire);
    press(kActionDown);
    tick(root);
    EXPECT_EQ(menu.selectedItem, 1);
    EXPECT_EQ(menu.childId, MenuState::kOwnMenu) << "only the selection moved";
}

TEST_F(Menus, ChoicesOpenChildrenOrReportTheirStatus) {
    // The first three items open a child and leave the status at 1. The last two open nothing and
    // hand their choice to the parent as status 5 or 6.
    const struct {
        int downs;
        int32_t childId;
        int32_t status;
    } cases[] = {{0, MenuState::kGameType, 1}, {1, MenuState::kManual, 1},
                 {2, MenuState::kLeaderboards, 1}, {3, MenuState::kOwnMenu, 5},
                 {4, MenuState::kOwnMenu, 6}};
    for (const auto& c : cases) {
        MenuState& menu = openMenu();
        for (int i = 0; i < c.downs; ++i) tap(root, kActionDown);
        // Taken after the Down presses, so that the subtitles they queue are not in the tail. The
        // choice must first clear the subtitles and then play its sound.
        const size_t before = log.size();
        tap(root, kActionFire);
        EXPECT_EQ(menu.childId, c.childId) << c.downs;
        EXPECT_EQ(menu.status, c.status) << c.downs;
        const std::vector<std::string> tail = logSince(before);
        ASSERT_GE(tail.size(), 2u);
        EXPECT_EQ(tail[0], "clearSubtitles");
        EXPECT_EQ(tail[1], "sound");
    }
    MenuState& menu = openMenu();
    tap(root, kActionBack);
    EXPECT_EQ(menu.status, 3);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "sound");
}

TEST_F(Menus, TheIdleMenuLeavesTheTitleCountdownAndAnyActionOrScreenRefreshesIt) {
    MenuState& menu = openMenu();
    for (int i = 0; i < 5; ++i) tick(root);
    EXPECT_EQ(countdown(), 7);
    tap(root, kActionDown);
    EXPECT_EQ(countdown(), kTitleIdleFrames);
    Sim68k::writeWord(kTitleIdleCountdown, 7);
    // Returns the selection to PLAY, since Fire on item 1 would open the manual instead of the
    // game type screen.
    tap(root, kActionUp);
    tap(root, kActionFire);  // game type screen
    // Set back once more, so the refresh seen after the next tick comes from the open child screen
    // alone, with no new action needed.
    Sim68k::writeWord(kTitleIdleCountdown, 7);
    tick(root);
    EXPECT_EQ(menu.childId, MenuState::kGameType);
    EXPECT_EQ(countdown(), kTitleIdleFrames);
}

// Follows one path through two child screens: the game type screen stores the type in the session,
// the start screen stores the start mode, and the menu then reports status 4 to its parent. Each
// screen's result must be in the session before the next step relies on it.
TEST_F(Menus, ThePlayPathSetsUpTheSession) {
    MenuState& menu = openMenu();
    tap(root, kActionFire);
    ASSERT_EQ(menu.childId, MenuState::kGameType);
    tap(root, kActionDown);
    tap(root, kActionFire);
    EXPECT_EQ(services::gameSession->gameType.load(), 1);
    ASSERT_EQ(menu.childId, MenuState::kStartGame);
    tap(root, kActionDown);  // no old game: straight to ENTER PASSWORD
    auto& start = static_cast<StartGameState&>(*menu.child);
    EXPECT_EQ(start.selectedItem, 2);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "subtitle:29");
    tap(root, kActionFire);
    EXPECT_EQ(services::gameSession->startMode.load(), 2);
    EXPECT_EQ(menu.status, 4);
}

// Without a level start file the selection jumps over item 1 in both directions, 0 to 2 and 2 to
// 0, and the item is drawn in style 1.
TEST_F(Menus, StartScreenOffersContinueOnlyWithALevelStartFile) {
    services::gameSession->gameType = 2;
    setChild(root, 1, std::make_unique<StartGameState>());
    auto& start = static_cast<StartGameState&>(*root.child);
    EXPECT_FALSE(start.canContinue);
    tap(root, kActionDown);
    EXPECT_EQ(start.selectedItem, 2);
    tap(root, kActionUp);
    EXPECT_EQ(start.selectedItem, 0);
    start.render();
    EXPECT_EQ(textAt(160 - 8 * 17, 90, 1), "CONTINUE OLD GAME") << "drawn as not choosable";

    // The file is looked up by game type, here 2, so the name with the same index has to exist. It
    // is added before a new start screen is opened, which then finds it and lets Down stop on item
    // 1.
    cloudFiles.insert(services::levelStartNames[2]);
    setChild(root, 1, std::make_unique<StartGameState>());
    auto& withSave = static_cast<StartGameState&>(*root.child);
    EXPECT_TRUE(withSave.canContinue);
    tap(root, kActionDown);
    EXPECT_EQ(withSave.selectedItem, 1);
    tap(root, kActionBack);
    EXPECT_EQ(withSave.status, 3);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "sound");
}

TEST_F(Menus, ResumeAndPendingInvitationsOpenTheStartScreensDirectly) {
    services::gameSession->gameType = 0;
    // Type 0 resumes on the local start screen and type 2 on the online one.
    EXPECT_EQ(openMenu(true).childId, MenuState::kStartGame);
    services::gameSession->gameType = 2;
    MenuState& online = openMenu(true);
    EXPECT_EQ(online.childId, MenuState::kSteamGame);
    // The resume request is used up by the first opening; left set, it could send the player back
    // into the start screen after leaving it.
    EXPECT_FALSE(online.resumeSetup);
    EXPECT_EQ(online.child->childId, -1) << "no invitation: the online screen's own menu";

    services::gameSession->gameType = 0;
    // A waiting invitation outranks the rest: neither resume nor an online game type is set here,
    // yet the menu goes through the online screen to its waiting child.
    lobbies->pendingJoin = 0x0110000100000042ull;
    MenuState& invited = openMenu(false);
    ASSERT_EQ(invited.childId, MenuState::kSteamGame);
    EXPECT_EQ(invited.child->childId, 0) << "joining: the waiting screen";
    EXPECT_EQ(lobbies->pendingJoin, 0u) << "consumed, so it is joined once";
}

// A mend, not the plain opening of the online screen: the invitation also sets the game type to
// online, whatever type the menu had, so the checks that end a dead online game run for a viewer
// who joined by lobby id (the flow test of such a viewer shows the game it would be left in).
TEST_F(Menus, AnInvitationMakesTheSessionAnOnlineGame) {
    for (int32_t type : {0, 1}) {
        SCOPED_TRACE(type);
        services::gameSession->gameType = type;
        lobbies->pendingJoin = 0x0110000100000042ull;
        MenuState& invited = openMenu(false);
        ASSERT_EQ(invited.childId, MenuState::kSteamGame);
        EXPECT_EQ(services::gameSession->gameType, services::kOnlineGame);
    }
    // No invitation: the type stays as it was.
    services::gameSession->gameType = 1;
    openMenu(false);
    EXPECT_EQ(services::gameSession->gameType, 1);
}

TEST_F(Menus, OnlineScreenRunsTheWaitAndItsErrors) {
    services::gameSession->gameType = 2;
    MenuState& menu = openMenu(true);
    auto& steam = static_cast<P2PSteamState&>(*menu.child);
    tap(root, kActionFire);  // FIND GAME
    ASSERT_EQ(steam.childId, 0);
    // A lobby error ends the wait, and within the same tick the online screen replaces its waiting
    // child 0 with the error child 1. The error screen still finds code 6 to turn into its
    // message.
    lobbies->errorCode = 6;
    tick(root);
    ASSERT_EQ(steam.childId, 1) << "the error screen";
    EXPECT_EQ(static_cast<ErrorState&>(*steam.child).message, "PEER LEFT");
    tap(root, kActionFire);
    EXPECT_EQ(steam.childId, -1);
    tap(root, kActionDown);
    tap(root, kActionFire);  // INVITE FRIEND
    ASSERT_EQ(steam.childId, 0);
    // Back on the waiting screen returns to the online screen; a new press goes on back.
    tap(root, kActionBack);
    EXPECT_EQ(steam.childId, -1);
    tap(root, kActionBack);
    EXPECT_EQ(menu.childId, MenuState::kGameType);

    services::gameSession->gameType = 2;
    MenuState& again = openMenu(true);
    auto& steam2 = static_cast<P2PSteamState&>(*again.child);
    releaseAll();
    tap(root, kActionFire);
    // With the peer found and connected, a single tick carries the result upward: the waiting
    // screen ends, the online screen reports 2 and marks the session as networked, and the menu
    // reports 4.
    lobbies->peerFound = true;
    lobbies->peer = 99;
    peers->connected = true;
    tick(root);
    EXPECT_EQ(steam2.status, 2);
    EXPECT_TRUE(services::gameSession->networked.load());
    EXPECT_EQ(again.status, 4);
}

TEST_F(Menus, ManualBrowsesTopicsAndPagesInTheCurrentLanguage) {
    // Topic and page count from zero but the file name counts from one, so (1, 3) gives T2S4.
    // Polish is written PO, and a language without its own pages, such as Italian, falls back to
    // EN.
    EXPECT_EQ(manualPageFileName(1, 3, u"fr-FR"), "ManualT2S4_6_FR.png");
    EXPECT_EQ(manualPageFileName(0, 1, u"ru-RU"), "ManualT1S2_6_RU.png");
    EXPECT_EQ(manualPageFileName(0, 0, u"pl-PL"), "ManualT1S1_6_PO.png");
    EXPECT_EQ(manualPageFileName(5, 1, u"it-IT"), "ManualT6S2_6_EN.png");

    display.glowEnabled = true;
    setChild(root, 4, std::make_unique<ManualState>());
    auto& manual = static_cast<ManualState&>(*root.child);
    EXPECT_FALSE(display.glowEnabled);
    tap(root, kActionLeft);
    EXPECT_EQ(manual.page, 0);
    tap(root, kActionRight);
    tap(root, kActionRight);
    EXPECT_EQ(manual.page, 1) << "topic 0 has two pages";
    tap(root, kActionUp);
    EXPECT_EQ(manual.topic, 0);
    EXPECT_EQ(manual.page, 0) << "a topic change returns to the first page";
    // Seven presses from topic 0 end on topic 5, the last one, so the list stops there without
    // wrapping.
    for (int i = 0; i < 7; ++i) tap(root, kActionDown);
    EXPECT_EQ(manual.topic, 5);
    manual.renderOverlay();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "fullscreen:ManualT6S1_6_EN.png");
    tap(root, kActionBack);
    EXPECT_EQ(manual.status, 2);
    EXPECT_EQ(log.back(), "sound");
    // The manual switched the glow off on entry. Setting false here makes sure that the true read
    // afterwards was written by leaving the screen.
    display.glowEnabled = false;
    setChild(root, -1, nullptr);
    EXPECT_TRUE(display.glowEnabled);
}

TEST_F(Menus, LogosCountTimerDeltasNotWallTime) {
    setChild(root, 0, std::make_unique<LogoState>());
    auto& logos = static_cast<LogoState&>(*root.child);
    timer.delta = 0.02;
    // 1.5 s of ticks is 75 updates, the float sum landing just above or at zero.
    int updates = 0;
    while (logos.logoIndex == 0 && updates < 200) {
        tick(root);
        ++updates;
    }
    // At 0.02 s an update, 1.5 s is 75 updates; rounding in the running sum may move the change by
    // one.
    EXPECT_NEAR(updates, 75, 1);
    // The count runs on from the first logo: three logos at 75 updates give 225. The bound of 400
    // keeps a screen that never finishes from hanging the test.
    while (logos.status == 1 && updates < 400) {
        tick(root);
        ++updates;
    }
    // The index stays on the last logo after the screen ends, so a late render still has a valid
    // picture to fetch.
    EXPECT_EQ(logos.logoIndex, 2);
    EXPECT_NEAR(updates, 225, 2);
    logos.render();
    ASSERT_FALSE(fetched.empty());
    EXPECT_EQ(fetched.back(), "PalecrestLogo.png");
}

}  // namespace
}  // namespace statestest
