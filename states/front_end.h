// What the front-end screens use of the rest of the host, gathered in one place. Each entry is
// wired to the running services by default; the tests of the screens replace entries with their
// own recorders, so the screens run without a window, a game thread or a network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class SteamLobbyManager;
class SteamP2P;
struct Texture;
struct TextMesh;
struct FontRecord;
struct LeaderboardPage;
class Display;

namespace services {
struct GameSession;
}

// The players' actions as the menus number them.
enum MenuAction : int32_t {
    kActionLeft = 0,
    kActionRight = 1,
    kActionUp = 2,
    kActionDown = 3,
    kActionFire = 4,
    kActionPause = 8,
    kActionBack = 9,
};

// Opaque white, the colour of the screens' plain texts (drawText and drawTextOutlined take RGBA).
inline constexpr float kTextWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

struct FrontEndHooks {
    std::function<bool(int32_t action)> actionDownEitherPlayer;
    std::function<bool(int32_t set, int32_t action)> actionDown;
    std::function<void()> latchHeldActions;
    std::function<void(int32_t id, bool clear)> showSubtitle;
    std::function<void()> clearSubtitles;
    std::function<void()> menuSound;
    std::function<void()> stopMusicAndNotify;
    // From the data folder; false when refused (another request is pending).
    std::function<bool(const std::string& name)> requestSnapshotLoad;
    std::function<bool()> snapshotPending;
    // No game thread, or one told to stop: no snapshot request will be performed any more.
    std::function<bool()> gameThreadGone;
    std::function<bool(const std::string& name)> cloudFileExists;
    std::function<bool(services::GameSession&)> startGameSession;
    std::function<void(services::GameSession&)> endGameSession;
    // The picture composed from the overlay and the game frame (needs the display's GL).
    std::function<void()> drawGamePicture;
    // Window-resolution draws, after the picture has been composed (need the display's GL).
    std::function<void(const Texture& texture)> drawTextureFullscreen;
    std::function<void(float x, float y, const Texture& texture)> drawTexture;
    // The cached texture of a data-folder image; null without a texture cache.
    std::function<Texture*(const std::string& name)> texture;
    std::function<Display*()> display;
    std::function<SteamLobbyManager*()> lobbies;
    std::function<SteamP2P*()> peers;
    // Text meshes (need the display's GL).
    std::function<void(TextMesh& mesh, const std::u16string& text)> buildTextMesh;
    std::function<void(TextMesh& mesh)> releaseTextMesh;
    std::function<void(float x, float y, const float* colour, const TextMesh& mesh)> drawText;
    std::function<void(float x, float y, const float* colour, const TextMesh& mesh)> drawTextOutlined;
    // The subtitle font of a window scale (1 to 6); null when none is loaded.
    std::function<const FontRecord*(int32_t scale)> subtitleFont;
    // The leaderboards: a download whose page goes to onLeaderboardScores; the local user's rank
    // in the last download of the current board (-1 none); whether the named board is current.
    std::function<void(const std::string& board, int32_t start, int32_t tag)> requestScores;
    std::function<int32_t()> localUserRank;
    std::function<bool(const std::string& board)> isCurrentBoard;
    // Sends through the peer channel (reliable, in order).
    std::function<void(const void* data, size_t size)> sendPeerPacket;
};

// Called each time the menus are entered, also on the return from a game: the program tells the
// person there of saves that failed meanwhile. Null: nothing. Main thread only.
extern std::function<void()> onMenusEntered;

// The hooks in use (main thread only).
FrontEndHooks& frontEnd();
// Puts every hook back to the running services.
void resetFrontEndHooks();

// Convenience wrappers over the hooks, tolerant of missing services.
bool actionDownEitherPlayer(int32_t action);
void showSubtitleClear(int32_t id);
void clearFrontEndSubtitles();
void playMenuSound();
Texture* frontEndTexture(const std::string& name);
Display* frontEndDisplay();
void drawFrontEndGamePicture();
// Fetches images into the texture cache, so the first render finds them.
void cacheTextures(std::initializer_list<const char*> names);
