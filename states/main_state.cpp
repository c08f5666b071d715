#include "states/main_state.h"

#include <chrono>
#include <memory>
#include <thread>

#include "input/joystick_simulator.h"
#include "input/key_char_injector.h"
#include "online/steam_lobby_manager.h"
#include "render/overlay.h"
#include "runtime/machine.h"
#include "runtime/port_mailbox.h"
#include "services/front_end_signals.h"
#include "services/game_session.h"
#include "states/credits_state.h"
#include "states/front_end.h"
#include "states/menu_state.h"
#include "states/online_screens.h"
#include "states/pause_state.h"
#include "states/picture_screens.h"

namespace {

void setMode(SimulatorMode mode) {
    if (joystickSimulator != nullptr) joystickSimulator->mode = mode;
}

SimulatorMode currentMode() {
    return joystickSimulator != nullptr ? joystickSimulator->mode.load() : SimulatorMode::Active;
}

// The controller bindings dialog is shown, capturing a binding or not.
bool bindingsDialogOpen() {
    const SimulatorMode mode = currentMode();
    return mode == SimulatorMode::DialogOpen || mode == SimulatorMode::Capturing;
}

bool take(std::atomic<bool>& signal) { return signal.exchange(false); }

services::GameSession* session() { return services::gameSession; }

void endSession() {
    if (session() != nullptr) frontEnd().endGameSession(*session());
}

void sleepTenMilliseconds() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

}  // namespace

void MainState::enter() {
    setChild(*this, kLogos, std::make_unique<LogoState>());
    Sim68k::gamePaused = true;
    if (SteamP2P* peers = frontEnd().peers(); peers != nullptr) peers->addListener(this);
}

void MainState::exit() {
    if (SteamP2P* peers = frontEnd().peers(); peers != nullptr) peers->removeListener(this);
    if (child) {
        exitChildChain(*child);
        child->exit();
        child->status = 0;
        child.reset();
        childId = -1;
    }
}

void MainState::render() {
    if (childId == kGameTitle || childId == kAttractDemo || childId == kGame ||
        childId == kClientView) {
        drawFrontEndGamePicture();
    }
}

void MainState::loadSnapshot(const std::string& name) {
    if (frontEnd().requestSnapshotLoad(name)) {
        deferredLoad.clear();
    } else {
        deferredLoad = name;
    }
}

void MainState::retryDeferredLoad() {
    if (!deferredLoad.empty() && frontEnd().requestSnapshotLoad(deferredLoad)) deferredLoad.clear();
}

void MainState::restoreMainMenuSnapshot() {
    if (joystickSimulator != nullptr) joystickSimulator->fixedKeys = false;
    const uint8_t demoMask = Sim68k::readByte(kAttractDemoMask);
    // This load supersedes one still waiting for its turn.
    deferredLoad.clear();
    FrontEndHooks& h = frontEnd();
    while (!h.requestSnapshotLoad(kMainMenuSnapshot)) {
        if (h.gameThreadGone()) return;
        sleepTenMilliseconds();
    }
    while (h.snapshotPending()) {
        if (h.gameThreadGone()) return;
        sleepTenMilliseconds();
    }
    // The game thread runs the menu snapshot by now: the hook stores the mask, on its thread.
    Sim68k::postPortBits(kAttractDemoMask, 1, 0xFF, demoMask);
}

void MainState::showMenu(bool endSessionFirst) {
    if (endSessionFirst) endSession();
    setMode(SimulatorMode::Suspended);
    setChild(*this, kMenu, std::make_unique<MenuState>(!endSessionFirst));
}

void MainState::openMenu() {
    setChild(*this, kMenu, std::make_unique<MenuState>(false));
    setMode(SimulatorMode::Suspended);
}

void MainState::checkOnlineSession(bool force) {
    const bool online = session() != nullptr && session()->gameType.load() == services::kOnlineGame;
    if (!online && !force) return;
    SteamP2P* peers = frontEnd().peers();
    if (peers != nullptr && peers->connectError.load() != 0) {
        setChild(*this, kError, std::make_unique<ErrorState>());
        frontEnd().stopMusicAndNotify();
        Sim68k::clientMode = false;
        // The lost game ends here, as when the peer has gone: the keys that dismiss the error
        // must not play it on beneath the screen, and the menu after the error stands on the
        // game's own title menu like every other.
        setMode(SimulatorMode::Suspended);
        loadSnapshot(kMainMenuSnapshot);
    } else if (peers == nullptr || !peers->connected.load()) {
        frontEnd().stopMusicAndNotify();
        Sim68k::clientMode = false;
        loadSnapshot(kMainMenuSnapshot);
        endSession();
        setMode(SimulatorMode::Suspended);
        setChild(*this, kMenu, std::make_unique<MenuState>(false));
    }
}

void MainState::startGame() {
    SteamP2P* peers = frontEnd().peers();
    const bool viewing = session() != nullptr && session()->networked.load() &&
                         !(peers != nullptr && peers->isHost.load());
    if (viewing) {
        Sim68k::clientMode = true;
        setChild(*this, kClientView, nullptr);
    } else {
        setChild(*this, kGame, nullptr);
    }
    // The start snapshot supersedes a menu load still waiting for its turn, which would
    // otherwise replace the new game once it came through.
    deferredLoad.clear();
    if (session() == nullptr || frontEnd().startGameSession(*session())) return;
    // The game did not start: say why, and take the session down now rather than when the
    // screen is dismissed, so it is ended once.
    const std::string why = session()->lastError.empty() ? std::string(services::kGameNotStarted)
                                                         : session()->lastError;
    Sim68k::clientMode = false;
    endSession();
    startFailed_ = true;
    setMode(SimulatorMode::Suspended);
    setChild(*this, kError, std::make_unique<ErrorState>(why));
}

void MainState::answerPause(int32_t answer) {
    setChild(*this, kGame, nullptr);
    frontEnd().latchHeldActions();
    // The game thread loops on D0: the hook hands it the answer.
    Sim68k::postDataRegister(0, answer);
}

void MainState::injectPauseKey() {
    if (keyCharInjector != nullptr) keyCharInjector->holdChar('P', 2);
}

// Each opening of the dialog during a game pauses it once. The key is held, at every vertical
// blank, until the game has taken it: a game thread starved of the processor reads it only now
// and then, and a level still starting up reads it only once play begins. It is let go when the
// dialog closes first, and when the game ends beneath the dialog (the next game behind the same
// opening is paused anew).
void MainState::pauseBehindBindingsDialog() {
    const auto release = [] {
        if (keyCharInjector != nullptr) keyCharInjector->releaseHeldChar('P');
    };
    if (!bindingsDialogOpen()) {
        if (bindingsPauseInjected) release();
        bindingsPauseInjected = false;
    } else if (childId == kGame) {
        if (bindingsPauseInjected) return;
        bindingsPauseInjected = true;
        if (keyCharInjector != nullptr) keyCharInjector->holdCharUntilTaken('P', kGamePauseFlags, kGamePausedBit);
    } else if (childId != kPause && bindingsPauseInjected) {
        release();
        bindingsPauseInjected = false;
    }
}

void MainState::stepChild() {
    const int32_t childStatus = child ? child->status : 0;
    switch (childId) {
        case kLogos:
            if (childStatus == 2) {
                setChild(*this, kGameTitle, nullptr);
                setMode(SimulatorMode::Suspended);
                Sim68k::gamePaused = false;
            }
            break;
        case kGameTitle:
            if (actionDownEitherPlayer(kActionFire)) {
                loadSnapshot(kMainMenuSnapshot);
                showMenu(true);
            }
            break;
        case kMenu:
            // A pause or quit the game asked for before the menu took over is no request of the
            // game the menu starts next.
            services::quitToTitleSignal = false;
            services::pauseMenuSignal = false;
            if (childStatus == 3) {
                setChild(*this, kGameTitle, nullptr);
                setMode(SimulatorMode::Suspended);
                loadSnapshot(kIntroSnapshot);
            } else if (childStatus == 4) {
                startGame();
            } else if (childStatus == 5) {
                if (Display* display = frontEndDisplay(); display != nullptr) {
                    fillOverlay(*display, 0.0f, 0.0f, 0.0f, 1.0f);
                }
                setChild(*this, kCredits, std::make_unique<CreditsState>());
            } else if (childStatus == 6) {
                status = 2;
            }
            if (take(services::demoStartedSignal)) {
                setChild(*this, kAttractDemo, nullptr);
                setMode(SimulatorMode::Active);
            }
            services::showMenuSignal = false;
            break;
        case kAttractDemo:
            if (take(services::demoEndedSignal)) openMenu();
            if (take(services::showMenuSignal)) openMenu();
            if (take(services::quitToTitleSignal)) {
                restoreMainMenuSnapshot();
                openMenu();
            }
            break;
        case kGame:
            if (session() != nullptr && session()->gameType.load() == services::kOnlineGame) {
                checkOnlineSession(false);
            }
            if (take(services::showMenuSignal)) showMenu(true);
            if (services::quitToTitleSignal.load()) {
                const bool fixedKeys = joystickSimulator != nullptr && joystickSimulator->fixedKeys;
                services::quitToTitleSignal = false;
                restoreMainMenuSnapshot();
                showMenu(!fixedKeys);
            }
            if (take(services::pauseMenuSignal)) {
                invitePauseInjected = false;
                setChild(*this, kPause, std::make_unique<PauseState>());
                // The dialog keeps its own mode, and gives back the game's when it closes.
                if (!bindingsDialogOpen()) setMode(SimulatorMode::Suspended);
            }
            break;
        case kCredits:
            if (childStatus == 2) {
                restoreMainMenuSnapshot();
                showMenu(true);
            }
            break;
        case kClientView: checkOnlineSession(true); break;
        case kError:
            if (childStatus == 2) {
                if (startFailed_) {
                    // The session was ended when the start failed.
                    startFailed_ = false;
                    openMenu();
                } else {
                    showMenu(true);
                }
            }
            break;
        case kInvite:
            if (childStatus == 3) {
                loadSnapshot(kMainMenuSnapshot);
                showMenu(true);
            } else if (childStatus == 4) {
                setChild(*this, kPause, std::make_unique<PauseState>());
            }
            break;
        case kPause:
            if (childStatus == 3) {
                answerPause(1);
            } else if (childStatus == 4) {
                answerPause(2);
            }
            break;
        default: break;
    }
}

void MainState::checkInvitation() {
    SteamLobbyManager* lobbies = frontEnd().lobbies();
    SteamP2P* peers = frontEnd().peers();
    if (lobbies == nullptr || lobbies->pendingJoin == 0) return;
    if (peers != nullptr && peers->connected.load()) return;
    switch (childId) {
        case kGame:
            if (!invitePauseInjected) {
                invitePauseInjected = true;
                injectPauseKey();
            }
            break;
        case kInvite: break;
        case kPause: setChild(*this, kInvite, std::make_unique<InviteState>()); break;
        default:
            // The game must be running to take the load.
            if (childId == kLogos) Sim68k::gamePaused = false;
            loadSnapshot(kMainMenuSnapshot);
            showMenu(true);
            break;
    }
}

void MainState::update(const FrameTimer&) {
    retryDeferredLoad();
    if (childId != kMenu) refreshTitleCountdown();
    stepChild();
    checkInvitation();
    pauseBehindBindingsDialog();
}

void MainState::onPacket(const uint8_t* data, int size) {
    const uint8_t subtype = pauseSyncSubtype(data, size);
    if (childId == kClientView && subtype == kPauseOpened) {
        setChild(*this, kPause, std::make_unique<PauseState>());
    } else if (childId == kPause && subtype == kPauseQuit) {
        frontEnd().stopMusicAndNotify();
        Sim68k::clientMode = false;
        loadSnapshot(kMainMenuSnapshot);
        showMenu(true);
    } else if (childId == kPause && subtype == kPauseContinue) {
        setChild(*this, kClientView, nullptr);
    }
}
