/*
 * Builds the table of functions through which the screens reach input, sound, subtitles, drawing,
 * snapshots, sessions and online play. One shared table is created on first use, and the free
 * functions at the end forward to it. Lambdas that use a service pointer read it at the moment of
 * the call, so the table may be built before the service exists; a null service gives false, null,
 * -1 or no action. Callers get a mutable reference, so a replaced entry serves later calls until
 * the table is reset.
 */
#include "states/front_end.h"

#include "audio/audio_manager.h"
#include "audio/music_manager.h"
#include "input/joystick_simulator.h"
#include "online/steam_leaderboard.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "render/display.h"
#include "render/overlay.h"
#include "render/text_mesh.h"
#include "render/texture.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"
#include "services/game_session.h"
#include "states/leaderboard_state.h"
#include "text/subtitles.h"

namespace {

FrontEndHooks runningServices() {
    FrontEndHooks h;
    h.actionDownEitherPlayer = [](int32_t action) {
        return joystickSimulator != nullptr &&
               joystickSimulator->isActionDownEitherPlayer(static_cast<PlayerAction>(action)) != 0;
    };
    h.actionDown = [](int32_t set, int32_t action) {
        // The hook takes the set first and the action second; the simulator takes them the other
        // way round.
        return joystickSimulator != nullptr &&
               joystickSimulator->isActionDown(static_cast<PlayerAction>(action), set) != 0;
    };
    h.latchHeldActions = [] {
        if (joystickSimulator != nullptr) joystickSimulator->latchHeldActions();
    };
    h.showSubtitle = [](int32_t id, bool clear) {
        if (subtitles != nullptr) subtitles->showSubtitle(id, clear);
    };
    h.clearSubtitles = [] {
        if (subtitles != nullptr) subtitles->clearSubtitles();
    };
    h.menuSound = [] {
        // The menu sound lives in slot 0 and is skipped while that slot is not loaded.
        if (audioManager != nullptr && audioManager->slots[0].loaded) audioManager->slots[0].play();
    };
    h.stopMusicAndNotify = [] {
        if (musicManager != nullptr) musicManager->stopMusicAndNotify();
    };
    h.requestSnapshotLoad = [](const std::string& name) {
        return Sim68k::requestSnapshotLoad(name, false);
    };
    h.snapshotPending = [] { return Sim68k::snapshotRequestPending(); };
    h.gameThreadGone = [] {
        // The pointer is loaded once, so the null test and the stop test look at the same thread
        // even if the global changes in between.
        const Thread* thread = Sim68k::currentGameThread.load();
        return thread == nullptr || thread->stopRequested();
    };
    h.cloudFileExists = [](const std::string& name) { return Sim68k::cloudFileExists(name); };
    h.startGameSession = [](services::GameSession& s) { return services::startGameSession(s); };
    h.endGameSession = [](services::GameSession& s) { services::endGameSession(s); };
    h.drawGamePicture = [] {
        if (theDisplay != nullptr) theDisplay->drawGamePicture();
    };
    h.drawTextureFullscreen = [](const Texture& texture) {
        // The leading :: names the free function, which shares its name with the hook.
        if (theDisplay != nullptr) ::drawTextureFullscreen(*theDisplay, texture);
    };
    h.drawTexture = [](float x, float y, const Texture& texture) {
        if (theDisplay != nullptr) ::drawTexture(*theDisplay, x, y, texture);
    };
    // Building and releasing meshes go straight through without a test of theDisplay, so the
    // caller must see to it that the GL is there.
    h.buildTextMesh = [](TextMesh& mesh, const std::u16string& text) { ::buildTextMesh(mesh, text); };
    h.releaseTextMesh = [](TextMesh& mesh) { ::releaseTextMesh(mesh); };
    h.drawText = [](float x, float y, const float* colour, const TextMesh& mesh) {
        if (theDisplay != nullptr) ::drawText(*theDisplay, x, y, colour, mesh);
    };
    h.drawTextOutlined = [](float x, float y, const float* colour, const TextMesh& mesh) {
        if (theDisplay != nullptr) ::drawTextOutlined(*theDisplay, x, y, colour, mesh);
    };
    h.subtitleFont = [](int32_t scale) -> const FontRecord* {
        return subtitles != nullptr ? subtitles->font(scale) : nullptr;
    };
    h.requestScores = [](const std::string& board, int32_t start, int32_t tag) {
        if (steamLeaderboard != nullptr) {
            // The answer comes back through onLeaderboardScores, not as a return value. Without
            // the service no answer ever comes, and the screen stays without rows.
            steamLeaderboard->requestScores(board, start, tag, onLeaderboardScores);
        }
    };
    // A missing service reads the same as a user without a rank.
    h.localUserRank = [] { return steamLeaderboard != nullptr ? steamLeaderboard->myRank : -1; };
    h.isCurrentBoard = [](const std::string& board) {
        return steamLeaderboard != nullptr && steamLeaderboard->isCurrentBoard(board);
    };
    h.texture = [](const std::string& name) -> Texture* {
        return textureCache != nullptr ? &textureCache->getTexture(name) : nullptr;
    };
    h.display = [] { return theDisplay; };
    h.lobbies = []() -> SteamLobbyManager* {
        return steamManager != nullptr ? steamManager->lobbyManager : nullptr;
    };
    h.peers = []() -> SteamP2P* { return steamManager != nullptr ? steamManager->p2p : nullptr; };
    h.sendPeerPacket = [](const void* data, size_t size) {
        // Both the manager and its peer channel may be absent; the packet is then dropped and the
        // caller is not told.
        if (steamManager != nullptr && steamManager->p2p != nullptr) {
            steamManager->p2p->send(data, size);
        }
    };
    return h;
}

}  // namespace

// Starts empty. Calling an empty std::function throws, so test it before the call.
std::function<void()> onMenusEntered;

FrontEndHooks& frontEnd() {
    // Built on the first call rather than at program start, so it does not depend on the order in
    // which globals are initialised.
    static FrontEndHooks hooks = runningServices();
    return hooks;
}

// Assigns into the existing table, so references from frontEnd() stay valid while replaced entries
// are lost.
void resetFrontEndHooks() { frontEnd() = runningServices(); }

// The wrappers call their hook without testing it, so a replacement table must not leave a used
// entry empty.
bool actionDownEitherPlayer(int32_t action) { return frontEnd().actionDownEitherPlayer(action); }

// Passes true for clear; code that wants false must call the hook itself.
void showSubtitleClear(int32_t id) { frontEnd().showSubtitle(id, true); }

void clearFrontEndSubtitles() { frontEnd().clearSubtitles(); }

void playMenuSound() { frontEnd().menuSound(); }

Texture* frontEndTexture(const std::string& name) { return frontEnd().texture(name); }

Display* frontEndDisplay() { return frontEnd().display(); }

void drawFrontEndGamePicture() { frontEnd().drawGamePicture(); }

void cacheTextures(std::initializer_list<const char*> names) {
    // The returned pointer is dropped, as only the fetch matters. Each name becomes a std::string,
    // so none may be null.
    for (const char* name : names) frontEndTexture(name);
}
