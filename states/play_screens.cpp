/*
 * Lists the choices that lead into a game and stores or acts on the one taken. PlayMenuState holds
 * the drawing, the cursor and the subtitles, while the derived screens supply their item tables
 * and read the keys in update. The game type must be in the shared game session before
 * StartGameState is entered, which uses it to look for a level-start file. P2PSteamState starts a
 * lobby search or invitation, then follows its waiting or error child by status. Each update ends
 * by calling the parent's, so a status set here can be seen at once.
 */
#include "states/play_screens.h"

#include <algorithm>
#include <memory>

#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"
#include "services/game_session.h"
#include "states/front_end.h"
#include "states/online_screens.h"

namespace {

// The item's position is stored as gameType and later indexes levelStartNames, so the order here
// carries meaning.
constexpr const char* kGameTypeItems[] = {"ONE PLAYER & CPU", "TWO PLAYER LOCAL",
                                          "TWO PLAYER STEAM"};
constexpr int32_t kGameTypeSubtitles[] = {27, 28, 113};
constexpr const char* kStartItems[] = {"START NEW GAME", "CONTINUE OLD GAME", "ENTER PASSWORD"};
constexpr int32_t kStartSubtitles[] = {114, 24, 29};
constexpr const char* kSteamItems[] = {"FIND GAME", "INVITE FRIEND"};
constexpr int32_t kSteamSubtitles[] = {115, 116};

// Item i sits at row 60 + 30 * i: 60, 90 and 120 for three items.
constexpr int32_t kItemsTop = 60;
constexpr int32_t kItemStep = 30;

// Values of childId; kOwnMenu equals the -1 that State uses for having no child.
enum SteamChild : int32_t { kOwnMenu = -1, kWaiting = 0, kError = 1 };

}  // namespace

// ---- the shared list menu ----

PlayMenuState::PlayMenuState(const char* title, const char* const* items,
                             const int32_t* subtitles, int32_t count)
    : title_(title), items_(items), subtitles_(subtitles), count_(count) {}

void PlayMenuState::enter() {
    cacheTextures({kBackgroundImage, kMenuFontImage});
    selectedItem = 0;
    showSubtitleClear(subtitles_[0]);
    // Keeps a key still down from the previous screen from counting as a press here.
    keys.holdAll();
}

void PlayMenuState::exit() { clearFrontEndSubtitles(); }

std::string PlayMenuState::itemText(int32_t index) const {
    return markedItem(items_[index], index == selectedItem);
}

int32_t PlayMenuState::itemStyle(int32_t) const { return 0; }

void PlayMenuState::moveSelection(int32_t step) {
    // At either end the selection stays put: in a list of three, index 2 plus 1 clamps back to 2.
    selectedItem = std::clamp(selectedItem + step, 0, count_ - 1);
    showSubtitleClear(subtitles_[selectedItem]);
}

void PlayMenuState::render() {
    paintMenuBackground();
    drawMenuTextCentred(1, kTitleRow, title_);
    for (int32_t i = 0; i < count_; ++i) {
        drawMenuTextCentred(itemStyle(i), kItemsTop + kItemStep * i, itemText(i));
    }
    drawFrontEndGamePicture();
}

// ---- GameTypeState ----

GameTypeState::GameTypeState()
    : PlayMenuState("SELECT PLAYERS", kGameTypeItems, kGameTypeSubtitles, 3) {}

void GameTypeState::update(const FrameTimer& timer) {
    switch (readMenuPress(keys)) {
        case MenuPress::Down: moveSelection(1); break;
        case MenuPress::Up: moveSelection(-1); break;
        case MenuPress::Fire:
            if (services::gameSession != nullptr) services::gameSession->gameType = selectedItem;
            status = 2;
            break;
        case MenuPress::Back: status = 3; break;
        case MenuPress::None: break;
    }
    if (parent != nullptr) parent->update(timer);
}

// ---- StartGameState ----

StartGameState::StartGameState()
    : PlayMenuState("START GAME", kStartItems, kStartSubtitles, 3) {}

void StartGameState::enter() {
    PlayMenuState::enter();
    const int32_t type =
        services::gameSession != nullptr ? services::gameSession->gameType.load() : 0;
    // The range test comes first because type indexes levelStartNames. The cloud is asked once per
    // entry, so a file written later shows up when the screen is next entered.
    canContinue = type >= 0 && type <= 2 &&
                  frontEnd().cloudFileExists(services::levelStartNames[type]);
}

int32_t StartGameState::itemStyle(int32_t index) const {
    return index == 1 && !canContinue ? 1 : 0;
}

void StartGameState::update(const FrameTimer& timer) {
    switch (readMenuPress(keys)) {
        case MenuPress::Down:
            selectedItem = std::min(selectedItem + 1, 2);
            // Steps over the disabled CONTINUE item: Down from 0 gives 1, then 2, and Up from 2
            // gives 1, then 0. Fire therefore does not store start mode 1 while canContinue is
            // false.
            if (selectedItem == 1 && !canContinue) selectedItem = 2;
            showSubtitleClear(subtitles_[selectedItem]);
            break;
        case MenuPress::Up:
            selectedItem = std::max(selectedItem - 1, 0);
            if (selectedItem == 1 && !canContinue) selectedItem = 0;
            showSubtitleClear(subtitles_[selectedItem]);
            break;
        case MenuPress::Fire:
            playMenuSound();
            if (services::gameSession != nullptr) services::gameSession->startMode = selectedItem;
            status = 2;
            break;
        case MenuPress::Back:
            status = 3;
            playMenuSound();
            break;
        case MenuPress::None: break;
    }
    if (parent != nullptr) parent->update(timer);
}

// ---- P2PSteamState ----

P2PSteamState::P2PSteamState()
    : PlayMenuState("TWO PLAYER STEAM", kSteamItems, kSteamSubtitles, 2) {}

void P2PSteamState::enter() {
    PlayMenuState::enter();
    SteamLobbyManager* lobbies = frontEnd().lobbies();
    SteamP2P* peers = frontEnd().peers();
    // A lobby waiting in pendingJoin skips this menu, unless a peer is already connected. It is
    // cleared once used, or the next entry would join the same lobby again.
    if (lobbies != nullptr && lobbies->pendingJoin != 0 &&
        !(peers != nullptr && peers->connected.load())) {
        lobbies->joinLobby(lobbies->pendingJoin);
        lobbies->pendingJoin = 0;
        setChild(*this, kWaiting, std::make_unique<WaitForPlayerState>());
    }
}

// The keys were last read before the child opened: the Back or Fire that closed it, still held
// at the next update, would count again here and take the player a second screen back.
void P2PSteamState::backToOwnMenu() {
    keys.holdAll();
    setChild(*this, kOwnMenu, nullptr);
}

// updateActive reaches the deepest state alone, so while a child is open this runs when the child
// calls its parent's update, and the menu keys are left unread.
void P2PSteamState::update(const FrameTimer& timer) {
    switch (childId) {
        case kOwnMenu:
            switch (readMenuPress(keys)) {
                case MenuPress::Down: moveSelection(1); break;
                case MenuPress::Up: moveSelection(-1); break;
                case MenuPress::Fire:
                    if (SteamLobbyManager* lobbies = frontEnd().lobbies(); lobbies != nullptr) {
                        if (selectedItem == 0) {
                            lobbies->findLobby();
                        } else {
                            lobbies->createLobby(0);
                        }
                    }
                    setChild(*this, kWaiting, std::make_unique<WaitForPlayerState>());
                    break;
                case MenuPress::Back: status = 3; break;
                case MenuPress::None: break;
            }
            break;
        // The finished screen is replaced rather than destroyed: its update is still running.
        case kWaiting:
            if (child && child->status == 2) {
                status = 2;
            } else if (child && child->status == 3) {
                backToOwnMenu();
            } else if (child && child->status == 4) {
                // The new ErrorState takes the network error code on entry, so the waiting screen
                // has to leave that code in place.
                setChild(*this, kError, std::make_unique<ErrorState>());
            }
            break;
        case kError:
            if (child && child->status == 2) backToOwnMenu();
            break;
        default: break;
    }
    if (parent != nullptr) parent->update(timer);
}
