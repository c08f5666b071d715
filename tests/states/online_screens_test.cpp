/*
 * Tests the screens for invitations, waiting and errors, first against lobby and peer objects
 * whose fields the tests set by hand, then with simulated machines that exchange real handshakes.
 * The waiting screen watches the lobby for a peer, starts the handshake and ends as connected,
 * cancelled or failed. On failure it leaves the error code in place, and the error screen reads
 * and clears it. Leaving the waiting screen also gives up the lobby and the handshake, so these
 * objects must outlive the screen.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "front_end_fixture.h"
#include "online/local_network.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"
#include "states/menu_state.h"
#include "states/online_screens.h"
#include "states/play_screens.h"
#include "tests/online/online_fixture.h"

namespace statestest {
namespace {

class OnlineScreens : public ScreenTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        useNetwork();
    }

    // Builds the screen from the given arguments and hangs it under root, which owns it. The
    // reference is good until the next show or another change of root's child.
    template <class S, class... Args>
    S& show(Args&&... args) {
        setChild(root, 1, std::make_unique<S>(std::forward<Args>(args)...));
        return static_cast<S&>(*root.child);
    }
};

TEST_F(OnlineScreens, ErrorMessagesComeFromTheLobbyCodeFirstAndConsumeOnlyTheCodeRead) {
    // A nonzero lobby code decides the message even when it is unknown: {8, 1} gives UNKNOWN ERROR
    // and leaves peer code 1 unread. Only with lobby code 0 is the peer code looked at, and it is
    // cleared even if it has no message, as in {0, 5}.
    const struct {
        int32_t lobbyCode;
        int32_t peerCode;
        const char* message;
        const char* subtitle;  // null: none queued
        int32_t lobbyAfter;
        int32_t peerAfter;
    } cases[] = {
        {0, 0, "UNKNOWN ERROR", nullptr, 0, 0},
        {1, 0, "NO CONNECTION", "subtitle:118", 0, 0},
        {5, 3, "LIMIT EXCEEDED", "subtitle:122", 0, 3},
        {6, 2, "PEER LEFT", "subtitle:123", 0, 2},
        {7, 1, "DIFFERENT VERSION", nullptr, 0, 1},
        {8, 1, "UNKNOWN ERROR", nullptr, 0, 1},
        {0, 1, "PEER OFFLINE", "subtitle:124", 0, 0},
        {0, 4, "TIMEOUT", "subtitle:119", 0, 0},
        {0, 5, "UNKNOWN ERROR", nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        lobbies->errorCode = c.lobbyCode;
        peers->connectError = c.peerCode;
        // The previous screen is left before the log is cleared, so what it logs on its way out is
        // not taken for the new screen's subtitle.
        exitChildChain(root);
        log.clear();
        ErrorState& error = show<ErrorState>();
        EXPECT_EQ(error.message, c.message) << c.lobbyCode << "/" << c.peerCode;
        EXPECT_EQ(log, c.subtitle ? std::vector<std::string>{c.subtitle} : std::vector<std::string>{});
        EXPECT_EQ(lobbies->errorCode, c.lobbyAfter);
        EXPECT_EQ(peers->connectError.load(), c.peerAfter);
    }
}

// The message passed in replaces the lookup, so the peer code 2 that happens to be set is neither
// shown nor cleared and remains for a later error screen.
TEST_F(OnlineScreens, ErrorScreenWithAGivenMessageLeavesTheNetworkCodes) {
    peers->connectError = 2;
    ErrorState& error = show<ErrorState>(std::string(services::kNoSavedGame));
    EXPECT_EQ(error.message, "NO SAVED GAME");
    EXPECT_EQ(peers->connectError.load(), 2);
    error.render();
    EXPECT_EQ(textAt(centredX("NO SAVED GAME"), 90, 1), "NO SAVED GAME");
    EXPECT_EQ(textAt(120, 60, 0), "ERROR");
    EXPECT_EQ(gamePictures, 1);
}

TEST_F(OnlineScreens, HeldFireDoesNotDismissTheErrorScreenAndEachUpdateReachesTheParent) {
    press(kActionFire);
    ErrorState& error = show<ErrorState>();
    tick(root);
    EXPECT_EQ(error.status, 1);
    release(kActionFire);
    tick(root);
    press(kActionBack);
    tick(root);
    EXPECT_EQ(error.status, 2);
    // The three ticks above reached the parent as three updates, so the screens beneath keep
    // running while the error is shown.
    EXPECT_EQ(root.updates, 3);
}

TEST_F(OnlineScreens, InvitationAnswers) {
    lobbies->pendingJoin = 0x0110000100000042ull;
    InviteState& invite = show<InviteState>();
    EXPECT_EQ(log, (std::vector<std::string>{"subtitle:127"}));
    // Down and Up in one update: the selection goes down and back, both subtitles in turn.
    press(kActionDown);
    press(kActionUp);
    // The two presses are taken back before an update sees them. This tick finds the keys up, and
    // so the presses that follow count as new ones.
    releaseAll();
    tick(root);
    press(kActionDown);
    press(kActionUp);
    tick(root);
    EXPECT_EQ(invite.selectedItem, 0);
    // Entry 0 is the subtitle queued on opening. Down is handled before Up, so the selection goes
    // 0, 1, 0 and queues 128 and then 127.
    EXPECT_EQ(logSince(1), (std::vector<std::string>{"subtitle:128", "subtitle:127"}));
    releaseAll();
    tap(root, kActionDown);
    tap(root, kActionDown);
    EXPECT_EQ(invite.selectedItem, 1) << "Down on NO stays on NO";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "subtitle:128");
    invite.render();
    EXPECT_EQ(textAt(136, 112), "YES");
    EXPECT_EQ(textAt(128, 138), ">NO<");
    EXPECT_EQ(textAt(56, 15, 1), "ACCEPT INVITE");
    tap(root, kActionFire);
    EXPECT_EQ(invite.status, 4);
    // Declining drops the invitation here. Accepting, as checked below, leaves the id in place,
    // because whoever opens the online screen next needs it to join.
    EXPECT_EQ(lobbies->pendingJoin, 0u);

    lobbies->pendingJoin = 0x0110000100000042ull;
    InviteState& again = show<InviteState>();
    tap(root, kActionFire);
    EXPECT_EQ(again.status, 3);
    EXPECT_EQ(lobbies->pendingJoin, 0x0110000100000042ull);
}

// One screen is taken through its outcomes in turn, with the status put back to 1 by hand in
// between. Status 2 is connected, 3 is cancelled and 4 is failed.
TEST_F(OnlineScreens, WaitingEndsConnectedFailedOrCancelledWithBackWinning) {
    WaitForPlayerState& wait = show<WaitForPlayerState>();
    tick(root);
    EXPECT_EQ(wait.status, 1) << "nobody found yet";
    lobbies->peerFound = true;
    lobbies->peer = 0x0110000100000077ull;
    tick(root);
    EXPECT_TRUE(peers->handshakeStarted.load());
    EXPECT_FALSE(peers->isHost.load()) << "not the lobby's owner: the member side";
    EXPECT_EQ(peers->peer.load(), 0x0110000100000077ull);
    EXPECT_EQ(wait.status, 1);
    peers->connected = true;
    // The connection and Back fall into the same update, and Back wins: a player who cancels is
    // not pulled into a game.
    press(kActionBack);
    tick(root);
    EXPECT_EQ(wait.status, 3) << "Back in the update that connects";
    release(kActionBack);
    wait.status = 1;
    tick(root);
    EXPECT_EQ(wait.status, 2);
    // The peer is still marked connected, so this also shows that a lobby error outranks a
    // connection.
    lobbies->errorCode = 6;
    wait.status = 1;
    tick(root);
    EXPECT_EQ(wait.status, 4);
    EXPECT_EQ(lobbies->errorCode, 6) << "left for the error screen";
}

TEST_F(OnlineScreens, WaitingDotsStepOnlyWhenMoreThanAPeriodHasGathered) {
    const struct {
        // The period is 0.75 s and must be exceeded, not just reached. 37 updates of 0.02 give
        // 0.74 and the 38th gives 0.76. 0.015625 is exact in binary, so 48 updates give exactly
        // 0.75 and the step comes only with the 49th.
        double delta;
        int updatesBeforeStep;
    } cases[] = {{0.02, 37}, {0.015625, 48}};
    for (const auto& c : cases) {
        WaitForPlayerState& wait = show<WaitForPlayerState>();
        timer.delta = c.delta;
        for (int i = 0; i < c.updatesBeforeStep; ++i) tick(root);
        EXPECT_EQ(wait.dotPhase, 0) << c.delta;
        tick(root);
        EXPECT_EQ(wait.dotPhase, 1) << c.delta;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "subtitle:117");
    }
    WaitForPlayerState& wait = show<WaitForPlayerState>();
    timer.delta = 0.02;
    for (int i = 0; i < 38; ++i) tick(root);
    // A step subtracts the period and keeps the rest, 0.76 - 0.75 = 0.01, so the dots do not drift
    // over time.
    EXPECT_NEAR(wait.dotClock, 0.01, 1e-9);
    const char* expected[] = {"WAITING.", "WAITING..", "WAITING...", "WAITING"};
    for (const char* text : expected) {
        // Glyphs do not erase what lies under them. Without this, the dots of the longer text
        // would still be there when the cycle returns to plain WAITING.
        display.overlayPixels.assign(320 * 200, 0);
        wait.render();
        EXPECT_EQ(textAt(100, 60), text);
        timer.delta = 0.75;
        tick(root);  // with the 0.01 left over, one step
    }
    EXPECT_EQ(textAt(64, 90, 1), "FOR PLAYER 2");
}

// A key held down stays down for several updates. One Back that closes the waiting screen, or
// dismisses the error after it, takes the player one screen back, to FIND GAME / INVITE FRIEND,
// on the machine that invites and on the one that joins; only a new press goes on to SELECT
// PLAYERS.
TEST_F(OnlineScreens, OneBackHeldOverSeveralUpdatesGoesBackOneScreen) {
    const struct {
        const char* who;
        int32_t item;  // chosen on TWO PLAYER STEAM; -1: opened for an invitation
        bool error;    // the wait fails first, and Back dismisses the error
    } cases[] = {
        {"the host, INVITE FRIEND", 1, false},
        {"a guest, FIND GAME", 0, false},
        {"a guest, invited", -1, false},
        {"the host, an error", 1, true},
        {"a guest, invited, an error", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        // Leaves the previous case's screens first, then drops keys and error codes, so that
        // nothing from that case reaches the new menu.
        exitChildChain(root);
        releaseAll();
        lobbies->errorCode = 0;
        services::gameSession->gameType = services::kOnlineGame;
        if (c.item < 0) lobbies->pendingJoin = 0x0110000100000042ull;
        // A case with an item resumes straight into the online screen. With item -1 resume is off,
        // and the pending invitation alone has to lead there.
        MenuState& menu = show<MenuState>(c.item >= 0);
        ASSERT_EQ(menu.childId, MenuState::kSteamGame);
        auto& steam = static_cast<P2PSteamState&>(*menu.child);
        if (c.item >= 0) {
            if (c.item == 1) tap(root, kActionDown);
            tap(root, kActionFire);
        }
        ASSERT_EQ(steam.childId, 0) << "the waiting screen";
        if (c.error) {
            lobbies->errorCode = 6;
            tick(root);
            ASSERT_EQ(steam.childId, 1) << "the error screen";
        }
        // Gives the screen just opened an update with Back up, so the press that follows is a new
        // one for it.
        tick(root);
        press(kActionBack);
        // The first update closes the current screen. The other five run with Back still down and
        // must not close the screen that appears underneath.
        for (int update = 0; update < 6; ++update) tick(root);
        // (A screen gone back from is destroyed: the online screen is looked at only while it is
        // still shown.)
        ASSERT_EQ(menu.childId, MenuState::kSteamGame) << "not on to SELECT PLAYERS";
        EXPECT_EQ(steam.childId, -1) << "back on FIND GAME / INVITE FRIEND";
        EXPECT_EQ(steam.status, 1);
        // tap lets go of the key for one update before pressing it, so this counts as a new press
        // although Back was still held.
        tap(root, kActionBack);
        EXPECT_EQ(menu.childId, MenuState::kGameType) << "a new press goes on";
    }
}

TEST_F(OnlineScreens, LeavingTheWaitingScreenLeavesTheLobbyAndGivesUpTheHandshake) {
    show<WaitForPlayerState>();
    lobbies->peerFound = true;
    lobbies->peer = 0x0110000100000077ull;
    tick(root);
    ASSERT_TRUE(peers->handshakeStarted.load());
    exitChildChain(root);
    // Both sides are reset on leaving: the lobby forgets its peer, and the started flag drops. A
    // flag left set would make the next wait believe its handshake was already under way.
    EXPECT_FALSE(lobbies->peerFound);
    EXPECT_EQ(lobbies->peer, 0u);
    EXPECT_FALSE(peers->handshakeStarted.load()) << "the next attempt starts its own";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "clearSubtitles");
}

// The host waits in its invitation lobby. Somebody who comes in and does not complete the
// handshake (leaves at once, goes after the host's hello, or never answers it) is let go within
// seconds, with no error on the host's screen: its seat is free, and the real guest who joins
// next with the same id plays.
class WaitingHost : public OnlineScreens {
protected:
    void SetUp() override {
        OnlineScreens::SetUp();
        folder_ = onlinetest::freshFolder("waiting");
        host_ = machine("host");
        // Keeps the case of a member that never answers short: the handshake gives up after 1.5 s,
        // well inside the 15 s that the test's pump allows.
        host_->p2p->handshakeStepLimit = std::chrono::milliseconds(1500);
        // The screens now get the host machine's own lobby and peer objects in place of the
        // hand-set ones. The pointers are looked up at each call, so host_ must exist while a
        // screen is open.
        frontEnd().lobbies = [this] { return host_->lobbies.get(); };
        frontEnd().peers = [this] { return host_->p2p.get(); };
    }
    // The order matters: leaving the screens still uses the host's lobby and peer channel, so
    // host_ goes after them, and the folder is removed once the host that was given it is gone.
    void TearDown() override {
        exitChildChain(root);
        host_.reset();
        OnlineScreens::TearDown();
        std::filesystem::remove_all(folder_);
    }
    // Machines built here share one lobbies.txt, which is how they find each other's lobbies,
    // while the name tells them apart.
    std::unique_ptr<onlinetest::Machine> machine(const std::string& name) {
        return std::make_unique<onlinetest::Machine>(folder_, folder_ / "lobbies.txt", name);
    }
    // The host's tick: its network's callbacks, its peer channel, then the waiting screen.
    void hostTick() {
        host_->tick();
        tick(root);
    }

    std::filesystem::path folder_;
    std::unique_ptr<onlinetest::Machine> host_;
};

TEST_F(WaitingHost, AMemberThatDoesNotCompleteTheHandshakeFreesTheSeatForTheRealGuest) {
    enum class Stranger { LeavesAtOnce, GoesAfterTheHello, NeverAnswers };
    for (const Stranger behaviour : {Stranger::LeavesAtOnce, Stranger::GoesAfterTheHello, Stranger::NeverAnswers}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        exitChildChain(root);
        host_->lobbies->createLobby(online::kLobbyPrivate);
        WaitForPlayerState& wait = show<WaitForPlayerState>();
        // Runs the host and the given machines until done() holds, for at most 15 s of real time.
        // A host status above 2, cancelled or failed, stops it at once, because no further tick
        // would help. Status 2 does not, since the guest may need a few more ticks to see the
        // connection.
        auto pump = [&](const std::vector<onlinetest::Machine*>& others, const std::function<bool()>& done) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
            while (std::chrono::steady_clock::now() < end) {
                hostTick();
                for (onlinetest::Machine* m : others) m->tick();
                if (wait.status > 2 || done()) return done();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return false;
        };
        // The lobby is not there when createLobby returns: its id turns up during later ticks, and
        // the invitations below are made from it.
        ASSERT_TRUE(pump({}, [&] { return host_->lobbies->lobbyId != 0; }));
        const uint64_t id = host_->lobbies->lobbyId;

        // The stranger joins with the invitation; as a script would, it never starts a handshake
        // of its own, so the host's hello goes unanswered.
        auto stranger = machine("stranger");
        stranger->lobbies->joinLobby(onlinetest::invitationTo(id, *host_, *stranger));
        ASSERT_TRUE(pump({stranger.get()}, [&] { return stranger->lobbies->peerFound; }));
        if (behaviour == Stranger::LeavesAtOnce) {
            stranger->lobbies->leaveLobby();
        } else {
            // Waits for the hello to arrive before the stranger may vanish; otherwise this case
            // could turn into the one that leaves at once.
            ASSERT_TRUE(pump({stranger.get()}, [&] {
                return stranger->network->sessionRequestPending(host_->user());
            })) << "the host's hello reached the stranger";
            if (behaviour == Stranger::GoesAfterTheHello) stranger.reset();
        }
        // Holds plain pointers, so a stranger already destroyed must stay out. One that left the
        // lobby or stays silent is still ticked along with the host.
        std::vector<onlinetest::Machine*> around;
        if (stranger) around.push_back(stranger.get());
        // Both conditions are needed: the seat must be empty and the handshake given up, or the
        // next guest would meet the remains of the old attempt.
        ASSERT_TRUE(pump(around, [&] { return !host_->lobbies->peerFound && !host_->p2p->handshakeStarted; }))
            << "the stranger was let go";
        EXPECT_EQ(wait.status, 1) << "the host waits on, with nothing to show";
        EXPECT_EQ(host_->p2p->connectError, 0);
        EXPECT_EQ(host_->lobbies->errorCode, 0);

        // The real guest joins with the same invitation, and the two play.
        auto guest = machine("guest");
        guest->lobbies->joinLobby(onlinetest::invitationTo(id, *host_, *guest));
        around.push_back(guest.get());
        ASSERT_TRUE(pump(around, [&] {
            // The guest has no waiting screen to do this, so the test starts its side once a peer
            // is found. The two flags keep later rounds from starting it again while it runs or
            // after it has connected.
            if (guest->lobbies->peerFound && !guest->p2p->handshakeStarted && !guest->p2p->connected) {
                guest->p2p->startHandshake(guest->lobbies->peer, false);
            }
            return wait.status == 2 && guest->p2p->connected;
        })) << "host status " << wait.status << ", guest lobby error " << guest->lobbies->errorCode;
        EXPECT_EQ(guest->lobbies->errorCode, 0) << "no PEER LEFT";
        EXPECT_EQ(guest->p2p->connectError, 0);
        EXPECT_EQ(host_->p2p->peer, guest->user());
        // The host is used again for the next behaviour, so its screen is left and its session
        // closed before another lobby is created.
        exitChildChain(root);
        host_->p2p->closeSession();
    }
}

}  // namespace
}  // namespace statestest
