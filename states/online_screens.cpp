/*
 * Holds the screens for network errors, for a lobby invitation and for the wait for a second
 * player. Each one reads keys or the online objects in its update, leaves its result in status,
 * and then updates its parent, which acts on that status. Lobby manager and peer link are fetched
 * anew at each use and may be null. Keys are marked as held on entry, so a press made on the
 * previous screen does not answer this one.
 */
#include "states/online_screens.h"

#include <algorithm>
#include <iterator>

#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"
#include "platform/frame_timer.h"
#include "render/overlay.h"
#include "states/front_end.h"

namespace {

// A subtitle of -1 means none; ErrorState::enter tests for it.
constexpr ErrorMessage kUnknownError{"UNKNOWN ERROR", -1};

// Ordered by error code, which starts at 1: code 2 reads entry 1, "TIMEOUT", and code 8 is past
// the seven entries and becomes kUnknownError.
constexpr ErrorMessage kLobbyErrors[] = {
    {"NO CONNECTION", 118}, {"TIMEOUT", 119},        {"CREATION FAILED", 120},
    {"ACCESS DENIED", 121}, {"LIMIT EXCEEDED", 122}, {"PEER LEFT", 123},
    // The game's texts have no line for it, so no subtitle.
    {"DIFFERENT VERSION", -1},
};
constexpr ErrorMessage kPeerErrors[] = {
    {"PEER OFFLINE", 124}, {"NO RIGHTS", 125}, {"NOT LOGGED IN", 126}, {"TIMEOUT", 119}};

constexpr const char* kInviteItems[] = {"YES", "NO"};
constexpr int32_t kInviteSubtitles[] = {127, 128};
constexpr const char* kWaitingTexts[] = {"WAITING", "WAITING.", "WAITING..", "WAITING..."};
constexpr int32_t kWaitingSubtitle = 117;

}  // namespace

// Takes one error and clears it, looking at the lobby before the peer link. Clearing matters
// because WaitForPlayerState ends with status 4 as soon as it sees an error code that is not zero.
ErrorMessage takeNetworkError() {
    SteamLobbyManager* lobbies = frontEnd().lobbies();
    if (lobbies != nullptr && lobbies->errorCode != 0) {
        const int32_t code = lobbies->errorCode;
        lobbies->errorCode = 0;
        return code >= 1 && code <= static_cast<int32_t>(std::size(kLobbyErrors)) ? kLobbyErrors[code - 1]
                                                                                 : kUnknownError;
    }
    SteamP2P* peers = frontEnd().peers();
    if (peers != nullptr) {
        // Read and cleared in one atomic step, so an error stored in between cannot be wiped
        // unseen. Code 0, no error, falls through to kUnknownError.
        const int32_t code = peers->connectError.exchange(0);
        if (code >= 1 && code <= 4) return kPeerErrors[code - 1];
    }
    return kUnknownError;
}

// ---- ErrorState ----

ErrorState::ErrorState(std::string givenMessage)
    : message(std::move(givenMessage)), messageGiven_(true) {}

void ErrorState::enter() {
    cacheTextures({kBackgroundImage, kMenuFontImage});
    lastBack = true;
    lastFire = true;
    // A message passed to the constructor is shown as it is, without a subtitle, and leaves the
    // network error codes untouched.
    if (messageGiven_) return;
    const ErrorMessage error = takeNetworkError();
    message = error.text;
    if (error.subtitle >= 0) showSubtitleClear(error.subtitle);
}

void ErrorState::exit() { clearFrontEndSubtitles(); }

void ErrorState::update(const FrameTimer& timer) {
    const bool fire = actionDownEitherPlayer(kActionFire);
    const bool back = actionDownEitherPlayer(kActionBack);
    if ((fire && !lastFire) || (back && !lastBack)) status = 2;
    lastFire = fire;
    lastBack = back;
    if (parent != nullptr) parent->update(timer);
}

void ErrorState::render() {
    paintMenuBackground();
    drawMenuTextCentred(0, 60, "ERROR");
    drawMenuTextCentred(1, 90, message);
    drawFrontEndGamePicture();
}

// ---- InviteState ----

void InviteState::enter() {
    cacheTextures({kMenuFontImage});
    selectedItem = 0;
    showSubtitleClear(kInviteSubtitles[0]);
    lastDown = lastUp = lastFire = true;
}

void InviteState::exit() { clearFrontEndSubtitles(); }

std::string InviteState::itemText(int32_t index) const {
    return markedItem(kInviteItems[index], index == selectedItem);
}

// Down and Up are both tested, unlike in readMenuPress: pressed together they end on item 0. Fire
// comes after them and so acts on the item just selected.
void InviteState::update(const FrameTimer& timer) {
    const bool down = actionDownEitherPlayer(kActionDown);
    const bool up = actionDownEitherPlayer(kActionUp);
    const bool fire = actionDownEitherPlayer(kActionFire);
    if (down && !lastDown) {
        selectedItem = std::min(selectedItem + 1, 1);
        showSubtitleClear(kInviteSubtitles[selectedItem]);
    }
    if (up && !lastUp) {
        selectedItem = std::max(selectedItem - 1, 0);
        showSubtitleClear(kInviteSubtitles[selectedItem]);
    }
    if (fire && !lastFire) {
        if (selectedItem == 0) {
            // The pending join is left in place on YES: MainState then opens a new menu, whose
            // enter finds it and goes straight to the online screen.
            status = 3;
        } else {
            if (SteamLobbyManager* lobbies = frontEnd().lobbies(); lobbies != nullptr) {
                // Dropped before the parent runs: on status 4 MainState returns to the pause
                // screen and checks for invitations in the same update, so a join still pending
                // would bring this question straight back.
                lobbies->dropPendingJoin();
            }
            status = 4;
        }
    }
    lastDown = down;
    lastUp = up;
    lastFire = fire;
    if (parent != nullptr) parent->update(timer);
}

void InviteState::render() {
    if (Display* display = frontEndDisplay(); display != nullptr) {
        // Half-transparent, so the paused game stays visible behind the question.
        fillOverlay(*display, 0.0f, 0.0f, 0.0f, 0.5f);
    }
    drawMenuTextCentred(1, kTitleRow, "ACCEPT INVITE");
    for (int32_t i = 0; i < 2; ++i) drawMenuTextCentred(0, 112 + 26 * i, itemText(i));
    drawFrontEndGamePicture();
}

// ---- WaitForPlayerState ----

void WaitForPlayerState::enter() {
    cacheTextures({kBackgroundImage, kMenuFontImage});
    lastBack = true;
}

// The lobby is left however the wait ends, also after success; a peer link that is connected stays
// open for the game.
void WaitForPlayerState::exit() {
    if (SteamLobbyManager* lobbies = frontEnd().lobbies(); lobbies != nullptr) {
        lobbies->leaveLobby();
    }
    // A handshake still under way (Back pressed) is given up with the lobby, rather than left to
    // run out and fail the next attempt.
    if (SteamP2P* peers = frontEnd().peers(); peers != nullptr && !peers->connected.load()) {
        peers->closeSession();
    }
    clearFrontEndSubtitles();
}

void WaitForPlayerState::update(const FrameTimer& timer) {
    const bool back = actionDownEitherPlayer(kActionBack);
    SteamLobbyManager* lobbies = frontEnd().lobbies();
    SteamP2P* peers = frontEnd().peers();
    if (lobbies != nullptr && peers != nullptr) {
        // A member that did not complete the handshake goes; the lobby waits for the next.
        if (const uint64_t gone = peers->abandonedPeer.exchange(0); gone != 0) lobbies->dropMember(gone);
        // Errors are looked at before the peer, so no handshake is started in an update that
        // already has one.
        if (lobbies->errorCode != 0 || peers->connectError.load() != 0) {
            status = 4;
        } else if (lobbies->peerFound) {
            // This runs every update, so both flags are tested to start the handshake once per
            // attempt. The lobby supplies the peer and tells whether this side owns it.
            if (!peers->handshakeStarted.load() && !peers->connected.load()) {
                peers->startHandshake(lobbies->peer, lobbies->isLobbyOwner());
            }
            if (peers->connected.load()) status = 2;
        }
    }
    // Tested after the connection, so a Back pressed in the same update replaces status 2 or 4.
    if (back && !lastBack) status = 3;
    lastBack = back;
    dotClock += timer.delta;
    // A long frame can advance several steps and the remainder is carried over: 2.5 periods on an
    // empty clock give two steps and leave half a period.
    while (dotClock > dotPeriod) {
        dotClock -= dotPeriod;
        showSubtitleClear(kWaitingSubtitle);
        if (++dotPhase == dotPhaseCount) dotPhase = 0;
    }
    if (parent != nullptr) parent->update(timer);
}

void WaitForPlayerState::render() {
    paintMenuBackground();
    // Drawn from a fixed x, since centring would move the word 8 pixels left with each added dot.
    // The mask keeps the index within the four texts.
    drawMenuText(0, 100, 60, kWaitingTexts[dotPhase & 3]);
    drawMenuTextCentred(1, 90, "FOR PLAYER 2");
    drawFrontEndGamePicture();
}
