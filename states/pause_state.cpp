/*
 * Runs the two-item pause menu on one machine, or mirrored between two. update turns key presses
 * into cursor moves and a status for the parent, and on the hosting machine sendPauseSync passes
 * each step to the peer. On the viewing machine the cursor packets come in through onPacket,
 * filtered by pauseSyncSubtype, and move the same selectedItem. enter registers the state as a
 * packet listener and exit takes it off again, so the two must stay paired.
 */
#include "states/pause_state.h"

#include <algorithm>

#include "render/overlay.h"
#include "services/game_session.h"
#include "states/front_end.h"
#include "states/menu_font.h"

namespace {

constexpr const char* kPauseItems[] = {"CONTINUE", "QUIT"};
constexpr int32_t kFirstSubtitle = 109;

}  // namespace

// Does nothing without a peer channel or on a machine that is not the host, so the callers below
// need no check of their own.
void sendPauseSync(uint8_t subtype) {
    SteamP2P* peers = frontEnd().peers();
    if (peers == nullptr || !peers->isHost.load()) return;
    const uint8_t packet[2] = {kPauseSyncPacket, subtype};
    frontEnd().sendPeerPacket(packet, sizeof packet);
}

// No PauseSync value is 0, so 0 can stand for a packet to ignore. The subtype byte is passed on as
// received, and callers compare it with the values they handle.
uint8_t pauseSyncSubtype(const uint8_t* data, int size) {
    if (data == nullptr || size != 2 || data[0] != kPauseSyncPacket) return 0;
    SteamP2P* peers = frontEnd().peers();
    const bool networked =
        services::gameSession != nullptr && services::gameSession->networked.load();
    if (!networked || peers == nullptr || peers->isHost.load()) return 0;
    return data[1];
}

bool viewingOnlineGame() {
    SteamP2P* peers = frontEnd().peers();
    return peers != nullptr && !peers->isHost.load() && peers->connected.load();
}

std::string PauseState::itemText(int32_t index) const {
    return markedItem(kPauseItems[index], index == selectedItem);
}

void PauseState::enter() {
    cacheTextures({kMenuFontImage});
    selectedItem = 0;
    showSubtitleClear(kFirstSubtitle);
    // Keys count as already down, so the press that opened the menu has to be released before it
    // can act here.
    lastDown = lastUp = lastFire = true;
    if (SteamP2P* peers = frontEnd().peers(); peers != nullptr) peers->addListener(this);
    sendPauseSync(kPauseOpened);
}

void PauseState::exit() {
    if (SteamP2P* peers = frontEnd().peers(); peers != nullptr) peers->removeListener(this);
    clearFrontEndSubtitles();
}

void PauseState::onPacket(const uint8_t* data, int size) {
    const uint8_t subtype = pauseSyncSubtype(data, size);
    if (subtype == kPauseCursorUp) {
        selectedItem = std::max(selectedItem - 1, 0);
    } else if (subtype == kPauseCursorDown) {
        selectedItem = std::min(selectedItem + 1, 1);
    } else {
        return;
    }
    showSubtitleClear(kFirstSubtitle + selectedItem);
}

void PauseState::update(const FrameTimer& timer) {
    bool down = actionDownEitherPlayer(kActionDown);
    bool up = actionDownEitherPlayer(kActionUp);
    bool fire = actionDownEitherPlayer(kActionFire);
    const bool viewing = viewingOnlineGame();
    if (viewing) {
        // The viewing machine's player is the game's player 2.
        down = frontEnd().actionDown(1, kActionDown);
        up = frontEnd().actionDown(1, kActionUp);
        fire = frontEnd().actionDown(1, kActionFire);
    }
    if (down && !lastDown) {
        // Sent even when the cursor is at its end: with selectedItem 1 the host stays at min(2, 1)
        // = 1, and the viewer's onPacket clamps the same way.
        sendPauseSync(kPauseCursorDown);
        selectedItem = std::min(selectedItem + 1, 1);
        showSubtitleClear(kFirstSubtitle + selectedItem);
    }
    if (up && !lastUp) {
        sendPauseSync(kPauseCursorUp);
        selectedItem = std::max(selectedItem - 1, 0);
        showSubtitleClear(kFirstSubtitle + selectedItem);
    }
    if (viewing) {
        // The host's choice arrives as a packet; this side neither chooses nor runs its parent.
        lastDown = down;
        lastUp = up;
        lastFire = fire;
        return;
    }
    // The status is set before the parent's update below, so the parent can read it in the same
    // call.
    if (fire && !lastFire) {
        if (selectedItem == 0) {
            sendPauseSync(kPauseContinue);
            status = 3;
        } else {
            sendPauseSync(kPauseQuit);
            status = 4;
        }
    }
    if (parent != nullptr) parent->update(timer);
    // The parent may just have replaced this state; the object lives until the next update.
    lastDown = down;
    lastUp = up;
    lastFire = fire;
}

void PauseState::render() {
    if (Display* display = frontEndDisplay(); display != nullptr) {
        fillOverlay(*display, 0.0f, 0.0f, 0.0f, 0.5f);
    }
    drawMenuTextCentred(0, 112, itemText(0));
    drawMenuTextCentred(0, 138, itemText(1));
    drawFrontEndGamePicture();
}
