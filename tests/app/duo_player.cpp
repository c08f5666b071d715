// One side of the two-process online test: the real Application on a headless GL context, in
// the working directory's Data/ and the user folder of $XDG_DATA_HOME, driven by commands read
// from standard input and reporting what it shows on standard output, one line per change.
//
//   duo_player                       plays the side that invites (hosts)
//   duo_player +connect_lobby <id>   joins that lobby at start, as the program does
//
// Commands, one a line:
//   invite      from the game's title: PLAY, TWO PLAYER STEAM, INVITE FRIEND
//   pause       the game's own pause request (what its pause service raises on the pause key;
//               the synthetic game image never gets as far as its pause check)
//   key NAME    taps up, down, fire or back of the game's player 1
//   exit        leaves the loop and ends the application as the program does
//
// Report lines:
//   chain P>C>...   the front end's phase and the states below it, when it changes
//   screen Y:TEXT|  the menu-font lines drawn in the composed picture (rows 15, 60, 90, 112 and
//                   138, read back from the synthetic font sheet), when they change
//   connected C host H error E   the peer channel's state, when it changes
//   fail TEXT       a command could not be carried out; the program then ends with status 3
// and the invitation line the lobby prints itself ("... +connect_lobby <id>").
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/application.h"
#include "app/command_line.h"
#include "input/input_manager.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "render/display.h"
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
constexpr int kFireKey = 4;
constexpr int kBackKey = 5;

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

    bool invite() {
        if (!framesUntil([&] { return main().childId == MainState::kGameTitle; }, "no title")) return false;
        tapKey(kFireKey);
        if (!framesUntil([&] { return main().childId == MainState::kMenu; }, "no menu")) return false;
        tapKey(kFireKey);  // PLAY
        if (!framesUntil([&] { return deepestIs("GameType"); }, "no game type screen")) return false;
        tapKey(kDownKey);
        tapKey(kDownKey);
        tapKey(kFireKey);  // TWO PLAYER STEAM
        if (!framesUntil([&] { return deepestIs("SteamGame"); }, "no online game screen")) return false;
        tapKey(kDownKey);
        tapKey(kFireKey);  // INVITE FRIEND
        return framesUntil([&] { return deepestIs("WaitForPlayer"); }, "no waiting screen");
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
        } else if (verb == "key") {
            const int key = argument == "up"     ? kUpKey
                            : argument == "down" ? kDownKey
                            : argument == "fire" ? kFireKey
                            : argument == "back" ? kBackKey
                                                 : -1;
            if (key < 0) {
                std::printf("fail unknown key %s\n", argument.c_str());
                done = false;
            } else {
                player.tapKey(key);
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
    {
        auto application = std::make_unique<Application>();
        // As the program does once the services stand.
        if (lobby && steamManager != nullptr && steamManager->lobbyManager != nullptr) {
            steamManager->lobbyManager->setCommandLineLobby(std::to_string(*lobby));
        }
        Player player(std::move(application));
        ok = run(player);
    }
    std::printf("ended\n");
    std::fflush(stdout);
    return ok ? 0 : 3;
}
