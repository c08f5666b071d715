/*
 * Runs the host menu as a state machine: childId picks the screen, the child's status tells how
 * that screen ended, and the menu's own status carries the outcome to MainState. An update first
 * reads the keys or the child's status, then may set the title countdown back to its full value,
 * and last passes the update to the parent. The countdown is left to run only while the item list
 * is up without a new key press, which lets the attract demo start over an idle menu.
 */
#include "states/menu_state.h"

#include <algorithm>
#include <memory>

#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"
#include "runtime/machine.h"
#include "runtime/port_mailbox.h"
#include "services/game_session.h"
#include "states/front_end.h"
#include "states/leaderboard_state.h"
#include "states/menu_font.h"
#include "states/picture_screens.h"
#include "states/play_screens.h"

namespace {

constexpr const char* kItems[] = {"PLAY", "HOW TO PLAY", "LEADERBOARDS", "CREDITS", "EXIT GAME"};
// Parallel to kItems: entry i is the subtitle of item i, so a new item needs an entry in both and
// a larger kItemCount.
constexpr int32_t kSubtitles[] = {23, 26, 112, 129, 111};
constexpr int32_t kItemCount = 5;

// A join stops counting as pending once a peer is connected, the same condition
// MainState::checkInvitation uses.
bool invitationPending() {
    SteamLobbyManager* lobbies = frontEnd().lobbies();
    SteamP2P* peers = frontEnd().peers();
    return lobbies != nullptr && lobbies->pendingJoin != 0 &&
           !(peers != nullptr && peers->connected.load());
}

int32_t gameType() {
    return services::gameSession != nullptr ? services::gameSession->gameType.load() : 0;
}

}  // namespace

// The game thread counts it down: the hook stores the new value.
void refreshTitleCountdown() { Sim68k::postPortBits(kTitleIdleCountdown, 2, 0xFFFF, kTitleIdleFrames); }

std::string MenuState::itemText(int32_t index) const {
    return markedItem(kItems[index], index == selectedItem);
}

void MenuState::openStartScreen() {
    if (gameType() == services::kOnlineGame) {
        setChild(*this, kSteamGame, std::make_unique<P2PSteamState>());
    } else {
        setChild(*this, kStartGame, std::make_unique<StartGameState>());
    }
}

// Marks the keys as held, so the press that closed the child screen does not also act on the list.
// The selected item is kept.
void MenuState::backToOwnMenu() {
    lastDown = lastUp = lastFire = lastBack = true;
    setChild(*this, kOwnMenu, nullptr);
}

// Picks the first screen: a pending invitation goes before a resumed setup, and the plain list
// comes last. The keys start as held because the Fire that left the game's title may still be
// down.
void MenuState::enter() {
    if (onMenusEntered) onMenusEntered();
    cacheTextures({kBackgroundImage, kMenuFontImage});
    selectedItem = 0;
    showSubtitleClear(kSubtitles[0]);
    lastDown = lastUp = lastFire = lastBack = true;
    if (invitationPending()) {
        // Opening the online screen for an invitation also makes the session an online game,
        // which the screen by itself would not: the game type would stay whatever the menu last
        // had. The checks that end a dead online game go by the game type, so a viewer who
        // joined by lobby id, and answers a pause after the host has gone, would otherwise be
        // left in a game nobody runs.
        if (services::gameSession != nullptr) services::gameSession->gameType = services::kOnlineGame;
        setChild(*this, kSteamGame, std::make_unique<P2PSteamState>());
    } else if (resumeSetup) {
        resumeSetup = false;
        openStartScreen();
    } else {
        setChild(*this, kOwnMenu, nullptr);
    }
}

void MenuState::exit() { clearFrontEndSubtitles(); }

// Fire cleared the subtitle when the child opened. selectedItem still names the item it was opened
// from, so that item's line comes back.
void MenuState::childRemoved(int32_t) { showSubtitleClear(kSubtitles[selectedItem]); }

void MenuState::update(const FrameTimer& timer) {
    bool refresh = childId != kOwnMenu;
    const int32_t childStatus = child ? child->status : 0;
    switch (childId) {
        case kOwnMenu: {
            // The menu's own flags are copied in, in the member order of MenuKeys, and copied back
            // after the reading; without the copy back a held key would count as new in every
            // update.
            MenuKeys keys{lastDown, lastUp, lastFire, lastBack};
            const MenuPress press = readMenuPress(keys);
            lastDown = keys.lastDown;
            lastUp = keys.lastUp;
            lastFire = keys.lastFire;
            lastBack = keys.lastBack;
            refresh = press != MenuPress::None;
            switch (press) {
                case MenuPress::Down:
                    // The list stops at its ends instead of wrapping: Down on item 4 gives min(5,
                    // 4) = 4 and shows the same subtitle again.
                    selectedItem = std::min(selectedItem + 1, kItemCount - 1);
                    showSubtitleClear(kSubtitles[selectedItem]);
                    break;
                case MenuPress::Up:
                    selectedItem = std::max(selectedItem - 1, 0);
                    showSubtitleClear(kSubtitles[selectedItem]);
                    break;
                case MenuPress::Fire:
                    clearFrontEndSubtitles();
                    playMenuSound();
                    if (selectedItem == 0) {
                        setChild(*this, kGameType, std::make_unique<GameTypeState>());
                    } else if (selectedItem == 1) {
                        setChild(*this, kManual, std::make_unique<ManualState>());
                    } else if (selectedItem == 2) {
                        setChild(*this, kLeaderboards, std::make_unique<LeaderboardState>());
                    } else {
                        // These two items open no child here: MainState answers 5 with the credits
                        // screen and 6 by setting its own status to 2.
                        status = selectedItem == 3 ? 5 : 6;
                    }
                    break;
                case MenuPress::Back:
                    playMenuSound();
                    status = 3;
                    break;
                case MenuPress::None: break;
            }
            break;
        }
        case kGameType:
            if (childStatus == 2) {
                playMenuSound();
                openStartScreen();
            } else if (childStatus == 3) {
                playMenuSound();
                backToOwnMenu();
            }
            break;
        case kStartGame:
            if (childStatus == 2) {
                status = 4;
            } else if (childStatus == 3) {
                setChild(*this, kGameType, std::make_unique<GameTypeState>());
            }
            break;
        case kSteamGame:
            if (childStatus == 2) {
                // Must be set by the time MainState sees status 4: startGame reads it together
                // with isHost to choose between the client view and a game run here.
                if (services::gameSession != nullptr) services::gameSession->networked = true;
                status = 4;
            } else if (childStatus == 3) {
                setChild(*this, kGameType, std::make_unique<GameTypeState>());
            }
            break;
        case kManual:
        case kLeaderboards:
            if (childStatus == 2) backToOwnMenu();
            break;
        default: break;
    }
    if (refresh) refreshTitleCountdown();
    // Kept last: MainState reads this menu's status in that call and may put another child in its
    // place, so no member is used afterwards.
    if (parent != nullptr) parent->update(timer);
}

void MenuState::render() {
    paintMenuBackground();
    drawMenuTextCentred(1, kTitleRow, "VEXMOOR ENGINE");
    // The rows are 45, 71, 97, 123 and 149.
    for (int32_t i = 0; i < kItemCount; ++i) drawMenuTextCentred(0, 45 + 26 * i, itemText(i));
    drawFrontEndGamePicture();
}
