// The front-end screens without a window, game thread or network: every hook of the front end is
// replaced by a recorder. Held actions are a set the test writes; the overlay is a 320 by 200
// layer of a display without GL; "Menu_big.png" is a synthetic sheet whose every pixel names its
// row and cell, so a drawn line can be read back as text.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "input/joystick_simulator.h"
#include "input/key_char_injector.h"
#include "online/local_network.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"
#include "platform/frame_timer.h"
#include "render/display.h"
#include "render/text_mesh.h"
#include "render/texture.h"
#include "runtime/machine.h"
#include "services/game_session.h"
#include "states/front_end.h"
#include "states/state.h"

namespace statestest {

// A sheet pixel: opaque, row in bits 16-23, cell in bits 8-15, 1 in the low byte. The bottom-right
// pixel of every cell is transparent.
inline uint32_t sheetPixel(int row, int cell) {
    return 0xFF000000u | (static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(cell) << 8) |
           1u;
}

inline char cellCharacter(int cell) {
    static const char* const kOthers = " 0123456789&#<*>.";
    if (cell < 26) return static_cast<char>('A' + cell);
    return kOthers[cell - 26];
}

class FrontEndTest : public ::testing::Test {
protected:
    FrontEndTest() : simulator(nullptr) {}

    void SetUp() override {
        freeReplacedStates();
        display.pictureWidth = 320;
        display.pictureHeight = 200;
        display.overlayPixels.assign(320 * 200, 0);
        buildSheet();
        Texture& background = textures["Background.png"];
        background.width = 320;
        background.height = 200;
        background.loaded = true;
        background.pixels.assign(320 * 200, 0xFF102030u);

        services::createGameSession();
        // Field-wise: the session's atomics cannot be assigned as a whole.
        resetSession();

        FrontEndHooks& h = frontEnd();
        h.actionDownEitherPlayer = [this](int32_t a) { return held.count(a) + held1.count(a) > 0; };
        h.actionDown = [this](int32_t set, int32_t a) {
            return set == 0 ? held.count(a) > 0 : held1.count(a) > 0;
        };
        h.latchHeldActions = [this] {
            ++latches;
            simulator.mode = SimulatorMode::ActiveLatched;
        };
        h.showSubtitle = [this](int32_t id, bool clear) {
            log.push_back((clear ? "subtitle:" : "subtitle+:") + std::to_string(id));
        };
        h.clearSubtitles = [this] { log.push_back("clearSubtitles"); };
        h.menuSound = [this] { log.push_back("sound"); };
        h.stopMusicAndNotify = [this] { log.push_back("stopMusic"); };
        h.requestSnapshotLoad = [this](const std::string& name) {
            log.push_back("load:" + name + (refuseLoads > 0 ? " refused" : ""));
            if (refuseLoads > 0) {
                --refuseLoads;
                return false;
            }
            loads.push_back(name);
            pendingPolls = pollsPerLoad;
            return true;
        };
        h.snapshotPending = [this] {
            if (pendingPolls > 0) {
                --pendingPolls;
                return true;
            }
            return false;
        };
        h.gameThreadGone = [this] { return gameThreadGone; };
        h.cloudFileExists = [this](const std::string& name) { return cloudFiles.count(name) > 0; };
        h.startGameSession = [this](services::GameSession& s) {
            log.push_back("startGameSession");
            if (!startSucceeds) s.lastError = services::kNoSavedGame;
            return startSucceeds;
        };
        h.endGameSession = [this](services::GameSession&) {
            log.push_back("endGameSession");
            resetSession();
        };
        h.drawGamePicture = [this] { ++gamePictures; };
        h.texture = [this](const std::string& name) -> Texture* {
            fetched.push_back(name);
            return &textures[name];
        };
        h.display = [this] { return &display; };
        h.drawTextureFullscreen = [this](const Texture& t) {
            log.push_back("fullscreen:" + textureName(t));
        };
        h.drawTexture = [this](float x, float y, const Texture& t) {
            log.push_back("texture:" + textureName(t) + "@" + std::to_string(static_cast<int>(x)) +
                          "," + std::to_string(static_cast<int>(y)));
        };
        h.buildTextMesh = [this](TextMesh& mesh, const std::u16string& text) {
            meshTexts.push_back(text);
            mesh.vertexCount = static_cast<int32_t>(text.size());
        };
        h.releaseTextMesh = [](TextMesh&) {};
        h.drawText = [this](float, float, const float*, const TextMesh&) { ++textDraws; };
        h.drawTextOutlined = [this](float x, float y, const float*, const TextMesh&) {
            outlined.emplace_back(static_cast<int>(x), static_cast<int>(y));
        };
        h.subtitleFont = [this](int32_t scale) { return subtitleFonts[static_cast<size_t>(scale)]; };
        h.requestScores = [this](const std::string& board, int32_t start, int32_t tag) {
            requests.push_back(board + "/" + std::to_string(start) + "/" + std::to_string(tag));
        };
        h.localUserRank = [this] { return userRank; };
        h.isCurrentBoard = [this](const std::string& board) { return board == currentBoard; };
        h.lobbies = [] { return nullptr; };
        h.peers = [] { return nullptr; };
        h.sendPeerPacket = [this](const void* data, size_t size) {
            const auto* b = static_cast<const uint8_t*>(data);
            sent.emplace_back(b, b + size);
        };
    }

    void TearDown() override {
        freeReplacedStates();
        resetFrontEndHooks();
        services::destroyGameSession();
        peers.reset();
        lobbies.reset();
        network.reset();
    }

    // A lobby manager and a peer channel over a loopback network, for the online screens.
    void useNetwork() {
        online::NetworkConfig config;
        config.address = INADDR_LOOPBACK;
        config.userName = "tester";
        network = std::make_unique<online::LocalNetwork>(config);
        lobbies = std::make_unique<SteamLobbyManager>(*network);
        peers = std::make_unique<SteamP2P>(*network);
        frontEnd().lobbies = [this] { return lobbies.get(); };
        frontEnd().peers = [this] { return peers.get(); };
    }

    void resetSession() {
        services::GameSession& s = *services::gameSession;
        s.gameType = 0;
        s.startMode = 0;
        s.twoPlayers = false;
        s.networked = false;
        s.lastError.clear();
    }

    void buildSheet() {
        Texture& sheet = textures["Menu_big.png"];
        sheet.width = 43 * 16;
        sheet.height = 3 * 16;
        sheet.loaded = true;
        sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height);
        for (int y = 0; y < sheet.height; ++y) {
            for (int x = 0; x < sheet.width; ++x) {
                const bool corner = x % 16 == 15 && y % 16 == 15;
                sheet.pixels[static_cast<size_t>(y) * sheet.width + x] =
                    corner ? 0u : sheetPixel(y / 16, x / 16);
            }
        }
    }

    std::string textureName(const Texture& t) const {
        for (const auto& [name, texture] : textures) {
            if (&texture == &t) return name;
        }
        return "?";
    }

    uint32_t overlayAt(int x, int y) const { return display.overlayPixels[y * 320 + x]; }

    // The characters drawn in sheet row `row` along the cell line whose top is y, from x: read at
    // the top-left pixel of each 16-pixel cell until a pixel that is not a sheet cell.
    std::string textAt(int x, int y, int row = 0) const {
        std::string s;
        for (; x >= 0 && x + 15 < 320; x += 16) {
            const uint32_t p = overlayAt(x, y);
            if ((p & 0xFF) != 1 || ((p >> 16) & 0xFF) != static_cast<uint32_t>(row)) break;
            s += cellCharacter(static_cast<int>((p >> 8) & 0xFF));
        }
        return s;
    }
    // The left edge of the first cell of sheet row `row` on the line whose top is y; -1 for none.
    int firstCellX(int y, int row = 0) const {
        for (int x = 0; x < 320; ++x) {
            const uint32_t p = overlayAt(x, y);
            if ((p & 0xFF) == 1 && ((p >> 16) & 0xFF) == static_cast<uint32_t>(row)) return x;
        }
        return -1;
    }

    // One tick of the chain under `root`.
    void tick(State& root) { updateActive(root, timer); }

    void press(int32_t action) { held.insert(action); }
    void release(int32_t action) { held.erase(action); }
    void releaseAll() {
        held.clear();
        held1.clear();
    }
    // Up for one update, then down for the next: a fresh press acted on by the second update.
    void tap(State& root, int32_t action) {
        release(action);
        tick(root);
        press(action);
        tick(root);
        release(action);
    }

    std::vector<std::string> logSince(size_t from) const {
        return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
    }

    std::unique_ptr<online::LocalNetwork> network;
    std::unique_ptr<SteamLobbyManager> lobbies;
    std::unique_ptr<SteamP2P> peers;
    JoystickSimulator simulator;
    KeyCharInjector injector;
    Display display;
    std::map<std::string, Texture> textures;
    std::vector<std::string> fetched;
    std::set<int32_t> held;   // player 1's actions down
    std::set<int32_t> held1;  // player 2's actions down
    std::vector<std::string> log;
    std::vector<std::string> loads;
    std::vector<std::vector<uint8_t>> sent;
    std::set<std::string> cloudFiles;
    std::vector<std::u16string> meshTexts;
    std::vector<std::string> requests;
    std::string currentBoard;
    int32_t userRank = -1;
    int textDraws = 0;
    std::vector<std::pair<int, int>> outlined;
    // Stand-ins for the subtitle fonts by scale; only their addresses matter.
    std::array<const FontRecord*, 7> subtitleFonts{};
    int refuseLoads = 0;
    int pollsPerLoad = 0;
    int pendingPolls = 0;
    int latches = 0;
    int gamePictures = 0;
    bool gameThreadGone = false;
    bool startSucceeds = true;
    FrameTimer timer;
};

// A screen under test hangs below a root that records the updates chained up to it. The chain is
// left before the front end's hooks are put back.
class Root : public State {
public:
    void update(const FrameTimer&) override { ++updates; }
    int updates = 0;
};

class ScreenTest : public FrontEndTest {
protected:
    void TearDown() override {
        exitChildChain(root);
        FrontEndTest::TearDown();
    }
    Root root;
};

}  // namespace statestest
