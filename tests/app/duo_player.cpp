// One side of the two-process online test: the real Application on a headless GL context, in
// the working directory's Data/ and the user folder of $XDG_DATA_HOME, driven by commands read
// from standard input and reporting what it shows on standard output, one line per change.
//
//   duo_player                       plays the side that invites (hosts)
//   duo_player +connect_lobby <invitation>   joins that lobby at start, as the program does
//
// Commands, one a line:
//   invite      from the game's title or the main menu: PLAY, TWO PLAYER STEAM, INVITE FRIEND
//   pause       the game's own pause request (what its pause service raises on the pause key;
//               the tests keep the game in its front end, short of its pause check)
//   key NAME    taps up, down, left, right, fire or back of the game's player 1
//   hold NAME   presses that key and keeps it down
//   let NAME    lets it go
//   exit        leaves the loop and ends the application as the program does
//
// Report lines:
//   chain P>C>...   the front end's phase and the states below it, when it changes
//   screen Y:TEXT|  the menu-font lines drawn in the composed picture (rows 15, 60, 90, 112 and
//                   138, read back from the synthetic font sheet), when they change
//   connected C host H error E   the peer channel's state, when it changes
//   picture N full|delta|palettes HASH   the host's picture (the game's 320 by 200 picture as
//                   it converted it) when a frame or palette packet went out for it, N counting
//                   those packets; the kind of the frame packet, or palettes when only they changed
//   shown N HASH    the picture the viewer painted, after N frame and palette packets received
//   portP JOY FIRE  a joystick as the host's game reads it, port 0 player 2's, port 1 player 1's
//                   (JOYnDAT's direction bits, 1 while its fire line is down), when it changes
//   sound sent|got BYTES   a music or effect packet the host sent or the viewer received, in hex
//   unsent TYPE     a packet the network did not take
//   fail TEXT       a command could not be carried out; the program then ends with status 3
// and the invitation line the lobby prints itself ("... +connect_lobby <invitation>").
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "chips/copper.h"
#include "input/input_manager.h"
#include "input/joystick_simulator.h"
#include "online/display_replicator.h"
#include "online/packets.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "render/display.h"
#include "runtime/machine.h"
#include "services/front_end_signals.h"
#include "states/credits_state.h"
#include "states/leaderboard_state.h"
#include "states/main_state.h"
#include "states/menu_state.h"
#include "states/online_screens.h"
#include "states/pause_state.h"
#include "states/picture_screens.h"
#include "states/play_screens.h"
#include "tests/app/synthetic_data_folder.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

constexpr int64_t kFrameNanoseconds = 1'000'000'000 / 30;
// Frames a command may take to reach its screen: minutes of frames even on a slow machine, and
// the test's own time limit comes first.
constexpr int kCommandFrames = 30 * 60 * 5;

// The default keys of binding set 1, the game's player 1: on the machine that runs an online
// game, set 0 is the remote player's.
constexpr int kUpKey = 58;
constexpr int kDownKey = 54;
constexpr int kLeftKey = 36;
constexpr int kRightKey = 39;
constexpr int kFireKey = 4;
constexpr int kBackKey = 5;

int keyNamed(const std::string& name) {
    return name == "up"      ? kUpKey
           : name == "down"  ? kDownKey
           : name == "left"  ? kLeftKey
           : name == "right" ? kRightKey
           : name == "fire"  ? kFireKey
           : name == "back"  ? kBackKey
                             : -1;
}

// Report lines made on the game thread or inside the peer channel, reported by the main thread.
std::mutex pendingLock;
std::vector<std::string> pendingLines;

void queueLine(std::string line) {
    std::lock_guard<std::mutex> guard(pendingLock);
    pendingLines.push_back(std::move(line));
}

std::string hex(const uint8_t* data, size_t size) {
    std::string text;
    char two[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", data[i]);
        text += two;
    }
    return text;
}

uint64_t pictureHash(const std::vector<uint32_t>& pixels) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        for (int shift = 0; shift < 32; shift += 8) {
            h = (h ^ ((p >> shift) & 0xFF)) * 1099511628211ull;
        }
    }
    return h;
}

std::string pictureText(uint32_t number, const char* kind, uint64_t hash) {
    char text[64];
    std::snprintf(text, sizeof text, "%u %s%s%016llx", number, kind, *kind != 0 ? " " : "",
                  static_cast<unsigned long long>(hash));
    return text;
}

bool isSoundPacket(uint8_t type) { return type >= online::kMusicPlayPacket && type <= online::kMusicRoutinePacket; }
bool isPicturePacket(uint8_t type) {
    return type == online::kSegmentPalettesPacket || type == online::kFullFramePacket || type == online::kDeltaFramePacket;
}

// ---- The host: what goes out ----
std::atomic<uint32_t> picturesSent{0};
std::atomic<uint8_t> lastFrameKind{0};

// Any thread, inside the peer channel's send.
void observeSent(const uint8_t* data, size_t size, bool taken) {
    if (size == 0) return;
    const uint8_t type = data[0];
    if (!taken) {
        queueLine("unsent " + std::to_string(type));
        return;
    }
    if (isPicturePacket(type)) {
        if (type != online::kSegmentPalettesPacket) lastFrameKind.store(type);
        picturesSent.fetch_add(1);
    } else if (isSoundPacket(type)) {
        queueLine("sound sent " + hex(data, size));
    }
}

// The game thread, display semaphore held: the frame as the program converts and sends it, then
// the picture that went out and what the game reads of the joysticks.
uint32_t lastPorts[2] = {0xFFFFFFFF, 0xFFFFFFFF};
void convertRecordedFrame(const chips::SegmentList& segments) {
    const uint32_t before = picturesSent.load();
    lastFrameKind.store(0);
    convertAndReplicateFrame(segments);
    const uint32_t after = picturesSent.load();
    if (after != before && theDisplay != nullptr) {
        const uint8_t frame = lastFrameKind.load();
        const char* kind = frame == online::kFullFramePacket    ? "full"
                           : frame == online::kDeltaFramePacket ? "delta"
                                                                : "palettes";
        queueLine("picture " + pictureText(after, kind, pictureHash(theDisplay->framePixels)));
    }
    // Port 0's fire line is CIA-A's bit 6, port 1's bit 7; low while pressed.
    const uint32_t directions[2] = {kJoy0Dat, kJoy1Dat};
    for (int port = 0; port < 2; ++port) {
        const uint32_t state = static_cast<uint32_t>(Sim68k::readWord(directions[port]) & 0x0303) << 1 |
                               ((Sim68k::readByte(kCiaAPortA) & (0x40 << port)) == 0 ? 1u : 0u);
        if (state == lastPorts[port]) continue;
        lastPorts[port] = state;
        char text[32];
        std::snprintf(text, sizeof text, "port%d %04x %u", port, state >> 1, state & 1);
        queueLine(text);
    }
}

// ---- The viewer: what comes in and what it shows ----
uint32_t picturesReceived = 0;  // main thread

class Receiver final : public INetworkListener {
public:
    void onPacket(const uint8_t* data, int size) override {
        if (size <= 0) return;
        if (isPicturePacket(data[0])) ++picturesReceived;
        if (isSoundPacket(data[0])) queueLine("sound got " + hex(data, static_cast<size_t>(size)));
    }
};

// The main thread, display semaphore held: the received frame painted as the program paints it.
void paintRecordedFrame(Display& display) {
    paintReceivedFrame(display);
    if (displayReplicator == nullptr || displayReplicator->role() != DisplayReplicator::kReceiving) return;
    queueLine("shown " + pictureText(picturesReceived, "", pictureHash(display.framePixels)));
}

// In place of the program's own: the picture's converter and painter, and a listener and an
// observer on the peer channel. The converter is read under the display semaphore by the game
// thread.
void installRecorders(Receiver& receiver) {
    if (steamManager != nullptr && steamManager->p2p != nullptr) steamManager->p2p->addListener(&receiver);
    if (theDisplay != nullptr) theDisplay->receivedFramePainter = &paintRecordedFrame;
    std::lock_guard<std::mutex> guard(chips::displaySemaphore);
    if (chips::copperState != nullptr) chips::copperState->consumer = &convertRecordedFrame;
}

void removeRecorders(Receiver& receiver) {
    if (steamManager != nullptr && steamManager->p2p != nullptr) steamManager->p2p->removeListener(&receiver);
}

const char* phaseName(int32_t id) {
    static const char* const kNames[] = {"Logos", "GameTitle", "Menu",  "AttractDemo", "Game",
                                         "Credits", "ClientView", "Error", "Invite", "Pause"};
    return id >= 0 && id < 10 ? kNames[id] : "None";
}

const char* stateName(const State& s) {
    if (dynamic_cast<const MenuState*>(&s)) return "Menu";
    if (dynamic_cast<const GameTypeState*>(&s)) return "GameType";
    if (dynamic_cast<const StartGameState*>(&s)) return "StartGame";
    if (dynamic_cast<const P2PSteamState*>(&s)) return "SteamGame";
    if (dynamic_cast<const WaitForPlayerState*>(&s)) return "WaitForPlayer";
    if (dynamic_cast<const ErrorState*>(&s)) return "Error";
    if (dynamic_cast<const InviteState*>(&s)) return "Invite";
    if (dynamic_cast<const PauseState*>(&s)) return "Pause";
    if (dynamic_cast<const LogoState*>(&s)) return "Logo";
    if (dynamic_cast<const ManualState*>(&s)) return "Manual";
    if (dynamic_cast<const LeaderboardState*>(&s)) return "Leaderboard";
    if (dynamic_cast<const CreditsState*>(&s)) return "Credits";
    return "?";
}

// The menu-font line whose cells start on row y of the picture, read at each cell's middle.
std::string pictureLine(const Display& display, int y) {
    const auto& pixels = display.composedPixels;
    if (pixels.size() < 320u * 200u) return {};
    auto glyphAt = [&](int x) -> int {
        const uint32_t p = pixels[static_cast<size_t>(y + 8) * 320 + static_cast<size_t>(x)];
        return syntheticdata::sheetCellOf(p);
    };
    // Every pixel of a sheet cell shows the cell, so the first one from the left is the left
    // edge of the line's first cell.
    int left = 0;
    while (left < 320 && glyphAt(left) < 0) ++left;
    if (left == 320) return {};
    std::string text;
    for (int x = left + 8; x < 320; x += 16) {
        const int cell = glyphAt(x);
        if (cell < 0) break;
        text += syntheticdata::sheetCharacter(cell);
    }
    return text;
}

class Player {
public:
    explicit Player(std::unique_ptr<Application> application) : app_(std::move(application)) {}

    // One frame, then what changed.
    void frame() {
        now_ += kFrameNanoseconds;
        app_->runFrameAt(now_);
        report();
    }

    // Frames until `done` holds; false (after a "fail" line) when it never did.
    bool framesUntil(const std::function<bool()>& done, const std::string& what) {
        for (int i = 0; i < kCommandFrames; ++i) {
            if (done()) return true;
            frame();
        }
        std::printf("fail %s\n", what.c_str());
        std::fflush(stdout);
        return false;
    }

    void tapKey(int key) {
        inputManager->queueKeyDown(key);
        frame();
        frame();
        inputManager->queueKeyUp(key);
        frame();
        frame();
    }

    MainState& main() { return static_cast<MainState&>(*app_->rootState); }
    State& deepest() { return deepestState(*app_->rootState); }
    bool deepestIs(const char* name) { return std::string(stateName(deepest())) == name; }
    bool quitRequested() const { return app_->quitRequested(); }

    // Taps `key` until `done` holds, as a person presses again a key a screen did not take (one
    // on its way in, or one that waits for the keys to be let go first): each tap is given two
    // seconds of frames to show before the next.
    bool tapUntil(int key, const std::function<bool()>& done, const std::string& what) {
        for (int i = 0; i < kCommandFrames; i += 60) {
            if (done()) return true;
            tapKey(key);
            for (int f = 0; f < 60 && !done(); ++f) frame();
        }
        std::printf("fail %s\n", what.c_str());
        std::fflush(stdout);
        return false;
    }
    bool shows(const std::string& text) const { return screen_.find(text) != std::string::npos; }

    bool invite() {
        // From the game's title, or from the menu a game that ended went back to; or from the
        // attract demo either goes to while nobody presses a key (the frames run on while the
        // test is busy elsewhere, many a second on a loaded machine), which Fire leaves as it
        // leaves it for a person.
        if (!tapUntil(kFireKey, [&] { return main().childId == MainState::kMenu; }, "no menu")) return false;
        if (!tapUntil(kFireKey, [&] { return deepestIs("GameType"); }, "no game type screen")) return false;
        // Down until the mark is on the item, each move seen before the next.
        if (!tapUntil(kDownKey, [&] { return shows(">TWO PLAYER STEAM<"); }, "TWO PLAYER STEAM not marked")) {
            return false;
        }
        if (!tapUntil(kFireKey, [&] { return deepestIs("SteamGame"); }, "no online game screen")) return false;
        if (!tapUntil(kDownKey, [&] { return shows(">INVITE FRIEND<"); }, "INVITE FRIEND not marked")) return false;
        return tapUntil(kFireKey, [&] { return deepestIs("WaitForPlayer"); }, "no waiting screen");
    }

    bool pause() {
        services::pauseMenuSignal = true;
        return framesUntil([&] { return main().childId == MainState::kPause; }, "no pause menu");
    }

private:
    void report() {
        std::string chain = phaseName(main().childId);
        for (const State* s = main().child.get(); s != nullptr; s = s->child.get()) {
            chain += std::string(">") + stateName(*s);
        }
        emitIfChanged(chain_, "chain " + chain);

        std::string screen;
        if (theDisplay != nullptr) {
            for (int y : {15, 60, 90, 112, 138}) {
                const std::string line = pictureLine(*theDisplay, y);
                if (!line.empty()) screen += std::to_string(y) + ":" + line + "|";
            }
        }
        emitIfChanged(screen_, "screen " + screen);

        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> guard(pendingLock);
            lines.swap(pendingLines);
        }
        for (const std::string& line : lines) std::printf("%s\n", line.c_str());
        if (!lines.empty()) std::fflush(stdout);

        if (steamManager != nullptr && steamManager->p2p != nullptr) {
            const SteamP2P& p = *steamManager->p2p;
            emitIfChanged(peer_, "connected " + std::to_string(p.connected.load() ? 1 : 0) + " host " +
                                     std::to_string(p.isHost.load() ? 1 : 0) + " error " +
                                     std::to_string(p.connectError.load()));
        }
    }

    static void emitIfChanged(std::string& last, const std::string& now) {
        if (now == last) return;
        last = now;
        std::printf("%s\n", now.c_str());
        std::fflush(stdout);
    }

    std::unique_ptr<Application> app_;
    int64_t now_ = 0;
    std::string chain_;
    std::string screen_;
    std::string peer_;
};

// The next command line, when one has arrived; "exit" when standard input has ended.
bool nextCommand(std::string& buffer, std::string& command) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 5) == 1) {
        char chunk[256];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            buffer += "\nexit\n";
        } else {
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    const size_t nl = buffer.find('\n');
    if (nl == std::string::npos) return false;
    command = buffer.substr(0, nl);
    buffer.erase(0, nl + 1);
    return !command.empty();
}

bool run(Player& player) {
    std::string buffer;
    std::string command;
    while (!player.quitRequested()) {
        player.frame();
        if (!nextCommand(buffer, command)) continue;
        std::istringstream words(command);
        std::string verb;
        std::string argument;
        words >> verb >> argument;
        if (verb == "exit") return true;
        bool done = true;
        if (verb == "invite") {
            done = player.invite();
        } else if (verb == "pause") {
            done = player.pause();
        } else if (verb == "key" || verb == "hold" || verb == "let") {
            const int key = keyNamed(argument);
            if (key < 0) {
                std::printf("fail unknown key %s\n", argument.c_str());
                done = false;
            } else if (verb == "key") {
                player.tapKey(key);
            } else if (verb == "hold") {
                inputManager->queueKeyDown(key);
            } else {
                inputManager->queueKeyUp(key);
            }
        } else {
            std::printf("fail unknown command %s\n", command.c_str());
            done = false;
        }
        std::fflush(stdout);
        if (!done) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!fixtures::ensureGlContext()) return 2;
    const std::optional<uint64_t> lobby = app::lobbyToJoin(app::joinArguments(argc, argv));
    bool ok = false;
    // The peer channel exists before the application, which leaves it alone, so the observer of
    // what it sends is in place before any thread sends.
    steamManager = new SteamManager();
    if (steamManager->p2p != nullptr) steamManager->p2p->sentPacketObserver = &observeSent;
    {
        auto application = std::make_unique<Application>();
        // As the program does once the services stand.
        if (lobby && steamManager != nullptr && steamManager->lobbyManager != nullptr) {
            steamManager->lobbyManager->setCommandLineLobby(app::lobbyIdText(app::joinArguments(argc, argv)));
        }
        Receiver receiver;
        installRecorders(receiver);
        Player player(std::move(application));
        ok = run(player);
        removeRecorders(receiver);
    }
    delete steamManager;
    steamManager = nullptr;
    std::printf("ended\n");
    std::fflush(stdout);
    return ok ? 0 : 3;
}
