#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "front_end_fixture.h"
#include "game/flow/flow_vars.h"
#include "input/bindings_dialog.h"
#include "online/local_network.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"
#include "runtime/machine.h"
#include "runtime/port_mailbox.h"
#include "services/front_end_signals.h"
#include "states/credits_state.h"
#include "states/main_state.h"
#include "states/menu_state.h"
#include "states/online_screens.h"
#include "states/pause_state.h"
#include "states/picture_screens.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"

namespace statestest {
namespace {

using services::demoEndedSignal;
using services::demoStartedSignal;
using services::pauseMenuSignal;
using services::quitToTitleSignal;
using services::showMenuSignal;

class Flow : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        useNetwork();
        for (auto* s : {&demoStartedSignal, &demoEndedSignal, &showMenuSignal, &quitToTitleSignal,
                        &pauseMenuSignal}) {
            *s = false;
        }
        Sim68k::gamePaused = false;
        Sim68k::clientMode = false;
        main.status = 1;
        main.enter();
    }
    void TearDown() override {
        main.exit();
        Sim68k::gamePaused = false;
        Sim68k::clientMode = false;
        FrontEndTest::TearDown();
    }

    // Past the logos to the game's title (3 x 1.5 s of 0.02 s deltas).
    void toTitle() {
        timer.delta = 0.02;
        for (int i = 0; i < 240 && main.childId == MainState::kLogos; ++i) tick(main);
        ASSERT_EQ(main.childId, MainState::kGameTitle);
    }
    void toMenu() {
        if (main.childId == MainState::kMenu) return;
        toTitle();
        press(kActionFire);
        tick(main);
        releaseAll();
        ASSERT_EQ(main.childId, MainState::kMenu);
    }
    MenuState& menu() { return static_cast<MenuState&>(*main.child); }
    // Into a game at one machine of the given type.
    void toGame(int32_t type = 0) {
        toMenu();
        services::gameSession->gameType = type;
        menu().status = 4;
        tick(main);
        ASSERT_EQ(main.childId, MainState::kGame);
    }
    void receive(std::initializer_list<uint8_t> bytes) {
        const std::vector<uint8_t> v(bytes);
        main.onPacket(v.data(), static_cast<int>(v.size()));
    }
    // The viewing side of a connected online game.
    void toClientView() {
        toMenu();
        services::gameSession->gameType = 2;
        services::gameSession->networked = true;
        peers->isHost = false;
        peers->connected = true;
        menu().status = 4;
        tick(main);
        ASSERT_EQ(main.childId, MainState::kClientView);
    }

    MainState main;
};

TEST_F(Flow, LogosHoldTheGameThenAHeldFireGoesStraightToTheMenu) {
    EXPECT_TRUE(Sim68k::gamePaused.load());
    EXPECT_TRUE(peers->hasListener(&main));
    press(kActionFire);
    toTitle();
    EXPECT_FALSE(Sim68k::gamePaused.load());
    EXPECT_EQ(simulator.mode.load(), SimulatorMode::Suspended);
    tick(main);
    EXPECT_EQ(main.childId, MainState::kMenu) << "a held button counts here";
    EXPECT_EQ(loads, (std::vector<std::string>{"mainmenu.bin"}));
    EXPECT_EQ(log[log.size() - 2], "endGameSession");
}

TEST_F(Flow, BackFromTheMenuRestartsTheIntroAndCreditsReloadTheMenu) {
    toMenu();
    menu().status = 3;
    tick(main);
    EXPECT_EQ(main.childId, MainState::kGameTitle);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back(), "intro.bin");

    press(kActionFire);
    tick(main);
    releaseAll();
    menu().status = 5;
    tick(main);
    ASSERT_EQ(main.childId, MainState::kCredits);
    Sim68k::writeByte(kAttractDemoMask, 0x5A);
    pollsPerLoad = 3;
    static_cast<CreditsState&>(*main.child).status = 2;
    loads.clear();
    tick(main);
    EXPECT_EQ(loads, (std::vector<std::string>{"mainmenu.bin"}));
    EXPECT_EQ(pendingPolls, 0) << "waited for the load";
    EXPECT_EQ(Sim68k::readByte(kAttractDemoMask), 0x5A);
    EXPECT_EQ(main.childId, MainState::kMenu);

    menu().status = 6;
    tick(main);
    EXPECT_EQ(main.status, 2);
}

TEST_F(Flow, AttractDemoMaskSurvivesTheReloadAndRefusedRequestsAreRetried) {
    Sim68k::writeByte(kAttractDemoMask, 0x21);
    refuseLoads = 2;
    main.restoreMainMenuSnapshot();
    EXPECT_EQ(loads, (std::vector<std::string>{"mainmenu.bin"}));
    EXPECT_EQ(Sim68k::readByte(kAttractDemoMask), 0x21);

    // A load that does not wait is asked for again on the following ticks.
    toMenu();  // its own load was taken
    refuseLoads = 2;
    menu().status = 3;
    tick(main);
    EXPECT_EQ(main.deferredLoad, "intro.bin");
    tick(main);
    EXPECT_EQ(main.deferredLoad, "intro.bin");
    tick(main);
    EXPECT_TRUE(main.deferredLoad.empty());
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back(), "intro.bin");

    // A game thread that stops ends every wait.
    refuseLoads = 1000;
    gameThreadGone = true;
    main.restoreMainMenuSnapshot();
    refuseLoads = 0;
    pollsPerLoad = 1000;
    main.restoreMainMenuSnapshot();
}

// The menu's load refused and waiting for its turn when the player starts a game: the start's
// snapshot takes its place, and the menu's is not loaded over the new game afterwards.
TEST_F(Flow, AStartedGameDropsTheMenuLoadStillWaitingForItsTurn) {
    toTitle();
    // Refused when asked for, and once more on the next tick, the one the choice is made in.
    refuseLoads = 2;
    press(kActionFire);
    tick(main);
    releaseAll();
    ASSERT_EQ(main.childId, MainState::kMenu);
    ASSERT_EQ(main.deferredLoad, "mainmenu.bin");
    loads.clear();
    menu().status = 4;
    tick(main);
    ASSERT_EQ(main.childId, MainState::kGame);
    EXPECT_EQ(log.back(), "startGameSession");
    EXPECT_TRUE(main.deferredLoad.empty());
    for (int i = 0; i < 3; ++i) tick(main);
    EXPECT_EQ(loads, std::vector<std::string>{}) << "the menu was not loaded over the game";
}

TEST_F(Flow, TheMenuSnapshotsOwnDemoMaskGivesWayToTheOneBeforeTheReload) {
    // The load brings the mask the snapshot was saved with, once it is done.
    FrontEndHooks& h = frontEnd();
    h.snapshotPending = [this] {
        if (pendingPolls > 0) {
            --pendingPolls;
            return true;
        }
        Sim68k::writeByte(kAttractDemoMask, 0x01);
        return false;
    };
    Sim68k::writeByte(kAttractDemoMask, 0x36);
    pollsPerLoad = 2;
    main.restoreMainMenuSnapshot();
    EXPECT_EQ(loads, (std::vector<std::string>{"mainmenu.bin"}));
    EXPECT_EQ(pendingPolls, 0);
    EXPECT_EQ(Sim68k::readByte(kAttractDemoMask), 0x36);
}

TEST_F(Flow, WithAGameThreadTheRestoredMaskIsStoredByTheHook) {
    // The game thread goes on running the loaded menu snapshot: the main thread leaves its memory
    // alone, and the game thread's hook stores the mask before its next instruction.
    Sim68k::writeByte(kAttractDemoMask, 0x36);
    FrontEndHooks& h = frontEnd();
    h.snapshotPending = [] {
        Sim68k::writeByte(kAttractDemoMask, 0x01);
        return false;
    };
    Sim68k::setPortPostingDeferred(true);
    main.restoreMainMenuSnapshot();
    EXPECT_EQ(Sim68k::readByte(kAttractDemoMask), 0x01) << "stored by the main thread";
    Sim68k::applyPostedPorts();
    EXPECT_EQ(Sim68k::readByte(kAttractDemoMask), 0x36);
    Sim68k::setPortPostingDeferred(false);
}

TEST_F(Flow, TheIdleMenuLeavesTheCountdownAndTheDemoStartsInTheSameTickAsAChoice) {
    toTitle();
    Sim68k::writeWord(kTitleIdleCountdown, 5);
    tick(main);
    EXPECT_EQ(Sim68k::readWord(kTitleIdleCountdown), kTitleIdleFrames) << "outside the menu";
    press(kActionFire);
    tick(main);
    releaseAll();
    Sim68k::writeWord(kTitleIdleCountdown, 5);
    tick(main);
    EXPECT_EQ(Sim68k::readWord(kTitleIdleCountdown), 5) << "the idle menu";

    menu().status = 5;
    demoStartedSignal = true;
    showMenuSignal = true;
    tick(main);
    EXPECT_EQ(main.childId, MainState::kAttractDemo);
    EXPECT_EQ(simulator.mode.load(), SimulatorMode::Active);
    EXPECT_FALSE(showMenuSignal.load()) << "discarded at the end of the menu phase";
    EXPECT_FALSE(demoStartedSignal.load());

    demoEndedSignal = true;
    tick(main);
    EXPECT_EQ(main.childId, MainState::kMenu);
    EXPECT_EQ(simulator.mode.load(), SimulatorMode::Suspended);
}

TEST_F(Flow, PauseAnswersGoToD0WithHeldActionsLatched) {
    toGame();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "startGameSession");
    for (int32_t answer : {1, 2}) {
        pauseMenuSignal = true;
        tick(main);
        ASSERT_EQ(main.childId, MainState::kPause);
        EXPECT_EQ(simulator.mode.load(), SimulatorMode::Suspended);
        Sim68k::D(0).value = 0;
        if (answer == 2) tap(main, kActionDown);
        const int before = latches;
        tap(main, kActionFire);
        EXPECT_EQ(main.childId, MainState::kGame);
        EXPECT_EQ(Sim68k::D(0).value, answer);
        EXPECT_EQ(latches, before + 1);
    }
}

// The key character the game finds at a vertical blank, fed as the hook feeds it.
uint8_t blankKey() {
    Sim68k::writeByte(kKeyCharAddress, 0xAA);
    injectKeyChar();
    return Sim68k::readByte(kKeyCharAddress);
}

void setGamePaused(bool paused) {
    const uint32_t flags = vxtest::whole_game::var(game::flow::kPauseFlags);
    Sim68k::writeByte(flags, static_cast<uint8_t>(paused ? Sim68k::readByte(flags) | 2 : Sim68k::readByte(flags) & ~2));
}

TEST(BindingsPause, TheHostReadsTheGamesOwnPauseFlag) {
    EXPECT_EQ(kGamePauseFlags, vxtest::whole_game::var(game::flow::kPauseFlags));
    EXPECT_EQ(kGamePausedBit, 2);
}

// The dialog's pause key is held however many blanks pass before the game reads it (a starved game
// thread, a level still starting), and let go at the first blank after the game has taken it; the
// pause menu that follows, with the dialog still open, gives no second key.
TEST_F(Flow, TheBindingsDialogHoldsThePauseKeyUntilTheGameTakesItAndGivesItOnce) {
    toGame();
    setGamePaused(false);
    simulator.mode = SimulatorMode::DialogOpen;
    tick(main);
    EXPECT_TRUE(main.bindingsPauseInjected);
    for (int blank = 1; blank <= 200; ++blank) {
        ASSERT_EQ(blankKey(), 'P') << "let go after " << blank << " blanks the game did not take it in";
        if (blank % 10 == 0) tick(main);
    }
    setGamePaused(true);
    EXPECT_EQ(blankKey(), 0) << "still held once the game had taken it";
    EXPECT_EQ(injector.heldChar.load(), 0);

    pauseMenuSignal = true;
    tick(main);
    EXPECT_EQ(main.childId, MainState::kPause);
    EXPECT_EQ(simulator.mode.load(), SimulatorMode::DialogOpen) << "the dialog keeps its mode";
    setGamePaused(false);  // were a key given now, the game would take it as a second pause
    for (int i = 0; i < 5; ++i) {
        tick(main);
        EXPECT_EQ(blankKey(), 0) << "a second pause key for the same opening";
    }
}

// Each opening pauses anew. The key is let go when the dialog closes before the game took it, and
// when the game ends beneath the dialog; a capture keeps the dialog open and adds nothing. A
// counted key (an invitation's) does not cut a held one short.
TEST_F(Flow, EachOpeningOfTheBindingsDialogHoldsThePauseKeyOnceAndLetsItGoWhenItCloses) {
    toGame();
    setGamePaused(false);
    simulator.mode = SimulatorMode::ActiveLatched;
    const auto open = [&] {
        simulator.mode = SimulatorMode::DialogOpen;
        tick(main);
        return injector.heldChar.load() == 'P' && injector.holdCount.load() == KeyCharInjector::kUntilTaken;
    };
    const auto close = [&] {
        simulator.mode = SimulatorMode::ActiveLatched;
        tick(main);
    };
    ASSERT_TRUE(open());
    injector.holdChar('P', 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(blankKey(), 'P') << "a counted key cut the hold short";
    simulator.mode = SimulatorMode::Capturing;
    tick(main);
    EXPECT_EQ(blankKey(), 'P');
    close();
    EXPECT_FALSE(main.bindingsPauseInjected);
    EXPECT_EQ(blankKey(), 0) << "held on after the dialog closed";

    ASSERT_TRUE(open()) << "not held after an opening whose key the game did not take";
    setGamePaused(true);
    EXPECT_EQ(blankKey(), 0);
    pauseMenuSignal = true;
    tick(main);
    ASSERT_EQ(main.childId, MainState::kPause);
    close();  // over the pause menu
    setGamePaused(false);
    tap(main, kActionFire);
    ASSERT_EQ(main.childId, MainState::kGame);
    tick(main);
    EXPECT_TRUE(open()) << "not held after an opening that paused the game";

    showMenuSignal = true;  // the game ends beneath the dialog
    tick(main);
    ASSERT_EQ(main.childId, MainState::kMenu);
    EXPECT_EQ(blankKey(), 0) << "held on into the menus";
    EXPECT_FALSE(main.bindingsPauseInjected);
}

TEST_F(Flow, QuittingFromThePasswordScreenKeepsTheSession) {
    toGame(1);
    services::gameSession->startMode = 2;
    simulator.fixedKeys = true;
    quitToTitleSignal = true;
    tick(main);
    EXPECT_FALSE(simulator.fixedKeys.load());
    ASSERT_EQ(main.childId, MainState::kMenu);
    EXPECT_EQ(menu().childId, MenuState::kStartGame) << "the start screen of the same type";
    EXPECT_EQ(services::gameSession->gameType.load(), 1);

    menu().status = 4;
    tick(main);
    quitToTitleSignal = true;
    tick(main);
    EXPECT_EQ(menu().childId, MenuState::kOwnMenu);
    EXPECT_EQ(log[log.size() - 2], "endGameSession");
}

TEST_F(Flow, AFailedStartShowsItsReasonAndEndsTheSessionOnce) {
    startSucceeds = false;
    toMenu();
    services::gameSession->startMode = 1;
    menu().status = 4;
    const size_t before = log.size();
    tick(main);
    ASSERT_EQ(main.childId, MainState::kError);
    EXPECT_EQ(static_cast<ErrorState&>(*main.child).message, "NO SAVED GAME");
    tap(main, kActionFire);
    EXPECT_EQ(main.childId, MainState::kMenu);
    const std::vector<std::string> tail = logSince(before);
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "endGameSession"), 1);
    EXPECT_EQ(menu().childId, MenuState::kOwnMenu);
}

TEST_F(Flow, AnInvitationDuringAGamePausesThenAsks) {
    toGame();
    lobbies->pendingJoin = 0x0110000100000042ull;
    tick(main);
    EXPECT_TRUE(main.invitePauseInjected);
    EXPECT_EQ(injector.heldChar.load(), 'P');
    injector.heldChar = 0;
    tick(main);
    EXPECT_EQ(injector.heldChar.load(), 0);
    pauseMenuSignal = true;
    tick(main);
    EXPECT_EQ(main.childId, MainState::kInvite) << "the pause menu, then at once the question";
    tap(main, kActionDown);
    tap(main, kActionFire);  // NO
    EXPECT_EQ(main.childId, MainState::kPause);
    EXPECT_EQ(lobbies->pendingJoin, 0u);

    lobbies->pendingJoin = 0x0110000100000042ull;
    tick(main);
    ASSERT_EQ(main.childId, MainState::kInvite);
    loads.clear();
    tap(main, kActionFire);  // YES
    EXPECT_EQ(loads, (std::vector<std::string>{"mainmenu.bin"}));
    ASSERT_EQ(main.childId, MainState::kMenu);
    EXPECT_EQ(menu().childId, MenuState::kSteamGame);
    EXPECT_EQ(lobbies->pendingJoin, 0u) << "joined once";
}

TEST_F(Flow, AnInvitationAtStartEndsTheLogosAndReleasesTheGame) {
    lobbies->pendingJoin = 0x0110000100000042ull;
    tick(main);
    EXPECT_FALSE(Sim68k::gamePaused.load());
    ASSERT_EQ(main.childId, MainState::kMenu);
    EXPECT_EQ(menu().childId, MenuState::kSteamGame);
    EXPECT_EQ(loads, (std::vector<std::string>{"mainmenu.bin"}));
}

// The mended case of the menu's invitation: the invitation makes the session an online game, so
// a viewer who joined by lobby id and answers the pause after the host has gone is taken out of
// the game nobody runs any more, and the session is ended.
TEST_F(Flow, AViewerWhoJoinedByInvitationLeavesTheGameItsHostLeft) {
    toMenu();
    ASSERT_EQ(services::gameSession->gameType.load(), 0);
    lobbies->pendingJoin = 0x0110000100000042ull;
    tick(main);
    ASSERT_EQ(main.childId, MainState::kMenu);
    ASSERT_EQ(menu().childId, MenuState::kSteamGame);
    // Joined: the online screen hands over a networked session on the viewing side.
    services::gameSession->networked = true;
    peers->isHost = false;
    peers->connected = true;
    menu().status = 4;
    tick(main);
    ASSERT_EQ(main.childId, MainState::kClientView);
    receive({7, 1});
    ASSERT_EQ(main.childId, MainState::kPause);

    // The host goes while the pause is open; with no host to answer it, the viewer answers.
    peers->connected = false;
    tap(main, kActionFire);
    ASSERT_EQ(main.childId, MainState::kGame);
    const size_t before = log.size();
    tick(main);
    EXPECT_EQ(main.childId, MainState::kMenu) << "not left in the dead game";
    const std::vector<std::string> tail = logSince(before);
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "endGameSession"), 1);
    EXPECT_EQ(services::gameSession->gameType.load(), 0);
}

TEST_F(Flow, TheViewingSideMirrorsTheHostsPauseFromWellFormedPacketsOnly) {
    toClientView();
    EXPECT_TRUE(Sim68k::clientMode.load());
    receive({7, 3});
    EXPECT_EQ(main.childId, MainState::kClientView) << "CONTINUE without a pause menu";
    receive({7, 1, 0});
    receive({7});
    receive({8, 1});
    EXPECT_EQ(main.childId, MainState::kClientView) << "wrong sizes and types";
    receive({7, 1});
    ASSERT_EQ(main.childId, MainState::kPause);
    auto& pause = static_cast<PauseState&>(*main.child);
    const uint8_t down[2] = {7, 6};
    pause.onPacket(down, 2);
    EXPECT_EQ(pause.selectedItem, 1);
    const uint8_t up3[3] = {7, 5, 0};
    pause.onPacket(up3, 3);
    EXPECT_EQ(pause.selectedItem, 1);
    // The viewing side does not choose: its Fire is the host's to give.
    tap(main, kActionFire);
    EXPECT_EQ(pause.status, 1);
    receive({7, 1});
    EXPECT_EQ(main.childId, MainState::kPause) << "a second opening is ignored";
    receive({7, 3});
    EXPECT_EQ(main.childId, MainState::kClientView);
    receive({7, 1});
    receive({7, 2});
    EXPECT_EQ(main.childId, MainState::kMenu);
    EXPECT_FALSE(Sim68k::clientMode.load());
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back(), "mainmenu.bin");

    // On the host, and in a game that is not networked, the packets do nothing.
    toClientView();
    services::gameSession->networked = false;
    receive({7, 1});
    EXPECT_EQ(main.childId, MainState::kClientView);
}

TEST_F(Flow, TheHostSendsItsPauseMovesAndAGameAtOneMachineSendsNothing) {
    toGame();
    pauseMenuSignal = true;
    tick(main);
    EXPECT_TRUE(sent.empty());
    tap(main, kActionFire);

    services::gameSession->gameType = 2;
    services::gameSession->networked = true;
    peers->isHost = true;
    peers->connected = true;
    pauseMenuSignal = true;
    tick(main);
    tap(main, kActionDown);
    tap(main, kActionDown);
    tap(main, kActionUp);
    tap(main, kActionFire);
    const std::vector<std::vector<uint8_t>> expected = {{7, 1}, {7, 6}, {7, 6}, {7, 5}, {7, 3}};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(main.childId, MainState::kGame);
}

TEST_F(Flow, ALostOrFailedPeerEndsTheOnlineGame) {
    toClientView();
    peers->connectError = 1;
    tick(main);
    ASSERT_EQ(main.childId, MainState::kError);
    EXPECT_FALSE(Sim68k::clientMode.load());
    EXPECT_EQ(static_cast<ErrorState&>(*main.child).message, "PEER OFFLINE");
    tap(main, kActionFire);
    EXPECT_EQ(main.childId, MainState::kMenu);

    toClientView();
    peers->connected = false;
    const size_t before = log.size();
    tick(main);
    EXPECT_EQ(main.childId, MainState::kMenu);
    const std::vector<std::string> tail = logSince(before);
    EXPECT_NE(std::find(tail.begin(), tail.end(), "stopMusic"), tail.end());
    EXPECT_NE(std::find(tail.begin(), tail.end(), "endGameSession"), tail.end());
}

// The host's online game lost with an error (the guest's machine stopped): the lost game ends
// under the error screen, and what it asked for before the next game began (the Back that
// dismissed the error reached it as its quit key; a pause) is no request of the next game, which
// plays on.
TEST_F(Flow, AGameLostWithAnErrorLeavesNothingThatEndsTheNextOne) {
    auto toOnlineGame = [&] {
        toMenu();
        services::gameSession->gameType = 2;
        services::gameSession->networked = true;
        peers->isHost = true;
        peers->connected = true;
        menu().status = 4;
        tick(main);
        ASSERT_EQ(main.childId, MainState::kGame);
    };
    toOnlineGame();
    simulator.mode = SimulatorMode::ActiveLatched;
    peers->connected = false;
    peers->connectError = 4;
    loads.clear();
    tick(main);
    ASSERT_EQ(main.childId, MainState::kError);
    EXPECT_EQ(static_cast<ErrorState&>(*main.child).message, "TIMEOUT");
    EXPECT_EQ(loads, (std::vector<std::string>{"mainmenu.bin"})) << "the lost game ends with the error";
    EXPECT_EQ(simulator.mode.load(), SimulatorMode::Suspended) << "the keys on the error screen are not its";

    quitToTitleSignal = true;
    pauseMenuSignal = true;
    tap(main, kActionBack);
    ASSERT_EQ(main.childId, MainState::kMenu);
    quitToTitleSignal = true;
    toOnlineGame();
    for (int i = 0; i < 5; ++i) tick(main);
    EXPECT_EQ(main.childId, MainState::kGame) << "the next game plays on";
}

// The synthetic game played under the front end as the program plays it: each of the game's
// vertical blanks is a tick of the host, in which the front end updates, and the game's key
// character comes from the program's key feed.
class GameUnderTheFrontEnd : public Flow {
protected:
    void SetUp() override {
        Flow::SetUp();
        // Blanks come every so many instructions here; the program's rest after each would only
        // slow the run down.
        Sim68k::vblankSleep = nullptr;
        std::string error;
        ASSERT_TRUE(run.freshMachine(&error)) << error;
        run.frontEndPauses = true;
        Sim68k::hookClients.injectKeyChar = &injectKeyChar;
    }
    void TearDown() override {
        Sim68k::vblankSleep = &Sim68k::sleepAfterVblank;
        Flow::TearDown();
    }

    static const vxtest::SyntheticGame& game() {
        static const vxtest::SyntheticGame g = vxtest::buildSyntheticGame();
        return g;
    }
    vxtest::GameRun run{game()};
};

// The game's pause flag, set while it is paused.
bool gameIsPaused() { return (Sim68k::readByte(vxtest::whole_game::var(game::flow::kPauseFlags)) & 2) != 0; }

// In level 1, the bindings dialog is opened twenty times, with a little play between, and closed
// once the host's pause menu is there (or after a while without it): each time the game pauses for
// it, once, and CONTINUE, chosen with Fire once the dialog has closed, lets play go on. The game
// thread's pace is the case's: a blank after a frame's work, or starved, with several blanks
// passing while the game works at one frame, so that it reads its keys only every few blanks.
class BindingsDialogDuringPlay : public GameUnderTheFrontEnd {
protected:
    // `sessionFrom`: the frame the host's game starts; `firstOpening`: the frame the dialog first
    // opens, before the game takes its pause key when that is before kPlayFrom.
    void openTwentyTimes(uint64_t frameInstructions, uint64_t sessionFrom, uint64_t firstOpening) {
        constexpr int kOpenings = 20;
        constexpr uint64_t kPlayFrames = 25;
        // Long enough for the level-start sign and for a starved frame to come round to its key.
        constexpr uint64_t kOpenLimit = 1500;
        toMenu();
        run.script = vxtest::kIntoLevelOne;
        BindingsDialog dialog;
        enum class Step { Play, Open, Paused } step = Step::Play;
        uint64_t since = 0;
        int openings = 0, pauses = 0, taken = 0;
        bool wasPaused = false;
        std::vector<int> ranOn;  // the openings behind which the game ran on
        const auto openDialog = [&] {
            dialog.show();
            ++openings;
            step = Step::Open;
            since = 0;
        };
        run.onFrame = [&](uint64_t frame) {
            if (frame == sessionFrom) {
                ASSERT_EQ(main.childId, MainState::kMenu);
                menu().status = 4;
            }
            tick(main);
            if (frame == sessionFrom) {
                ASSERT_EQ(main.childId, MainState::kGame);
                frontEnd().latchHeldActions();  // as the start of a game session does
            }
            // Each time the game takes its pause key.
            if (gameIsPaused() && !wasPaused) ++taken;
            wasPaused = gameIsPaused();
            if (frame < sessionFrom) return;
            if (frame == firstOpening && openings == 0) openDialog();
            if (frame < std::max(firstOpening, kPlayFrom)) return;
            ++since;
            switch (step) {
                case Step::Play:
                    if (since < kPlayFrames) break;
                    EXPECT_FALSE(gameIsPaused()) << "played on after " << openings;
                    if (openings == kOpenings) {
                        Sim68k::runState = Sim68k::Stopping;
                        break;
                    }
                    openDialog();
                    break;
                case Step::Open:
                    if (main.childId == MainState::kPause) {
                        ++pauses;
                        EXPECT_TRUE(gameIsPaused()) << "the game itself paused";
                        step = Step::Paused;
                    } else if (since < kOpenLimit) {
                        break;
                    } else {
                        ranOn.push_back(openings);
                        step = Step::Play;
                    }
                    dialog.hide();
                    since = 0;
                    break;
                case Step::Paused:
                    // Fire, newly pressed, chooses CONTINUE.
                    if (since == 2) press(kActionFire);
                    if (main.childId == MainState::kGame) {
                        release(kActionFire);
                        step = Step::Play;
                        since = 0;
                    }
                    break;
            }
        };
        // The boot at the usual pace; the level at the case's.
        ASSERT_TRUE(vxtest::playLevelOne(run, kPlayFrom + (kOpenLimit + 200) * kOpenings, [&] {
            run.frameInstructions = frameInstructions;
            return run.enterLevelOne();
        }));
        EXPECT_EQ(openings, kOpenings);
        EXPECT_EQ(pauses, kOpenings) << "the game ran on behind the dialog opened for the time "
                                     << ::testing::PrintToString(ranOn);
        EXPECT_EQ(taken, kOpenings) << "pause keys the game took";
    }

    static constexpr uint64_t kPlayFrom = 400;  // the level-start sign is over: the game takes its pause key
    // A blank every so many instructions, a fraction of a frame's work in level 1.
    static constexpr uint64_t kStarvedFrameInstructions = 8000;
};

TEST_F(BindingsDialogDuringPlay, OpenedTwentyTimesTheGamePausesOnceEachTime) {
    openTwentyTimes(vxtest::GameRun::kFrameInstructions, kPlayFrom, kPlayFrom + 25);
}

TEST_F(BindingsDialogDuringPlay, OpenedTwentyTimesBesideAStarvedGameThreadTheGamePausesOnceEachTime) {
    openTwentyTimes(kStarvedFrameInstructions, kPlayFrom, kPlayFrom + 25);
}

}  // namespace
}  // namespace statestest
