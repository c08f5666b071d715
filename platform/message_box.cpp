#include "platform/message_box.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/box_window_x11.h"

extern char** environ;

namespace platform {
namespace {

// Set only in the environment of the program started to show a box: its kind, and the title,
// the text coming on its standard input.
constexpr const char* kBoxVariable = "VX_MESSAGE_BOX";
constexpr const char* kTitleVariable = "VX_MESSAGE_BOX_TITLE";
// The process that waits for the box: the box goes when it does.
constexpr const char* kParentVariable = "VX_MESSAGE_BOX_PARENT";
// The game window's X id, when there is one: the box is shown over it, and the window manager keeps
// it above it.
constexpr const char* kOwnerVariable = "VX_MESSAGE_BOX_OWNER";

// How often the window's events are taken in while a box is shown: well within the time a window
// manager gives a window to answer its ping.
constexpr auto kEventPeriod = std::chrono::milliseconds(20);
// How long a box asked to go is given before it is killed.
constexpr auto kEndGrace = std::chrono::seconds(1);
// How long the box waits for the copy that names its window to watch for it: a display that does
// not answer that long would hold the box up, which then shows unnamed.
constexpr int kNamerReadyMillis = 10000;

Uint32 flagsOf(MessageKind kind) {
    return kind == MessageKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
}

void showHere(MessageKind kind, const std::string& title, const std::string& text, SDL_Window* over = nullptr) {
    SDL_ShowSimpleMessageBox(flagsOf(kind), title.c_str(), text.c_str(), over);
}

// The whole of `text` to `fd`; false when the other end went first.
bool writeText(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// What the window's events asked for while a box was shown.
struct WindowAsks {
    bool quit = false;    // the window's close box, the window manager's end, SIGTERM, SIGINT
    bool redraw = false;  // a part of the window was uncovered
};

// What a person presses or types in the game window while the box is up: a window under a modal
// box takes none of it, and none is to act once the box has gone (Alt+J opening the bindings).
// The releases stay, so that no key or button the program saw go down stays down for it.
bool pressedUnderBox(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_MOUSEMOTION:
            return true;
        default:
            return false;
    }
}

int lookAt(void* asks, SDL_Event* event) {
    auto& a = *static_cast<WindowAsks*>(asks);
    if (event->type == SDL_QUIT) a.quit = true;
    if (event->type != SDL_WINDOWEVENT) return pressedUnderBox(*event) ? 0 : 1;
    if (event->window.event == SDL_WINDOWEVENT_CLOSE) a.quit = true;
    if (event->window.event != SDL_WINDOWEVENT_EXPOSED) return 1;
    a.redraw = true;
    return 0;
}

// Takes in the window system's events, as the main loop would. They stay queued for the main
// loop, which acts on them once the box has gone; the uncoverings, which are answered here, and
// the presses, typing and pointer moves are let go, so that nothing done under the box acts
// later, and a long-shown box cannot fill the queue and cost a key's release.
WindowAsks takeInEvents() {
    WindowAsks asks;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return asks;
    SDL_PumpEvents();
    SDL_FilterEvents(&lookAt, &asks);
    return asks;
}

std::function<void()>& redrawWhileShown() {
    static std::function<void()> redraw;
    return redraw;
}

SDL_Window*& windowUnderBox() {
    static SDL_Window* window = nullptr;
    return window;
}

// Whether the box's process has ended. It is left unreaped: until it is, its id names its group
// alone, and no process that comes later can take it.
bool ended(pid_t child) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno != EINTR) return true;  // not ours to wait for
    }
    return info.si_pid != 0;
}

// Reaps the box's process, and first kills whatever of its group outlived it: the video layer
// shows the box from a copy of that process, which nothing else would end. Only while the process
// is ours to reap does its id name its group.
void reap(pid_t child) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0) ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Ends the box's whole group: asked first, so that the box's process waits for the copy that
// shows the box, then killed when it has not ended within the grace.
void endBox(pid_t child) {
    ::kill(-child, SIGTERM);
    for (const auto end = std::chrono::steady_clock::now() + kEndGrace;
         std::chrono::steady_clock::now() < end && !ended(child);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reap(child);
}

// Waits for the box to be closed, answering the window's events meanwhile; ends it when the
// program is asked to end.
void waitForBox(pid_t child) {
    while (!ended(child)) {
        const WindowAsks asks = takeInEvents();
        if (asks.redraw && redrawWhileShown()) redrawWhileShown()();
        if (asks.quit) return endBox(child);
        std::this_thread::sleep_for(kEventPeriod);
    }
    reap(child);
    // What was pressed since the last look goes too.
    takeInEvents();
}

// In the program that shows a box, for SIGTERM: from the program when it ends, or as the signal
// of its death. The box's process, which leads the group, passes it on to the rest of the group
// (the copy the video layer made to show the box, and the one that names the box's window), waits
// for them, and ends; those copies end at once.
void endShownBox(int) {
    if (::getpid() == ::getpgrp()) {
        ::kill(0, SIGTERM);
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    }
    ::_exit(0);
}

// Starts the copy that names the box's window (nameBoxWindowWhenShown), and returns once it
// watches for the window, or could not. This process has no other thread, so the copy may use what
// it likes. It ends once the window has its names, or with this process.
void startNamingTheBox(const std::string& title, unsigned long owner) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    const pid_t box = ::getpid();
    const pid_t namer = ::fork();
    if (namer == 0) {
        ::close(ready[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != box) ::_exit(0);
        nameBoxWindowWhenShown(ready[1], title, owner, box);
        ::_exit(0);
    }
    ::close(ready[1]);
    if (namer > 0) {
        pollfd p{ready[0], POLLIN, 0};
        while (::poll(&p, 1, kNamerReadyMillis) < 0 && errno == EINTR) {
        }
    }
    ::close(ready[0]);
}

// The game window as one of the video layer's, for the box to be shown over: the video layer then
// marks the box as that window's (the window manager keeps it above it) and places it over it.
// Null when there is none, or it went.
SDL_Window* gameWindow(unsigned long id) {
    if (id == 0) return nullptr;
    // This process's ends are its own (SIGTERM above); the video layer is to take none of them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return SDL_CreateWindowFrom(reinterpret_cast<const void*>(id));
}

}  // namespace

void setRedrawWhileBoxShown(std::function<void()> redraw) { redrawWhileShown() = std::move(redraw); }

void setWindowUnderBox(SDL_Window* window) { windowUnderBox() = window; }

void showMessageBox(MessageKind kind, const std::string& title, const std::string& text) {
    // The person has asked to end: a box now would only hold the end up.
    if (takeInEvents().quit) return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return showHere(kind, title, text, windowUnderBox());

    std::vector<std::string> settings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string setting = *e;
        if (setting.rfind(std::string(kBoxVariable) + "=", 0) == 0) continue;
        if (setting.rfind(std::string(kTitleVariable) + "=", 0) == 0) continue;
        if (setting.rfind(std::string(kParentVariable) + "=", 0) == 0) continue;
        if (setting.rfind(std::string(kOwnerVariable) + "=", 0) == 0) continue;
        settings.push_back(setting);
    }
    settings.push_back(std::string(kBoxVariable) + "=" + (kind == MessageKind::Error ? "error" : "warning"));
    settings.push_back(std::string(kTitleVariable) + "=" + title);
    settings.push_back(std::string(kParentVariable) + "=" + std::to_string(::getpid()));
    if (const unsigned long owner = xWindowOf(windowUnderBox()); owner != 0) {
        settings.push_back(std::string(kOwnerVariable) + "=" + std::to_string(owner));
    }
    std::vector<char*> envp;
    for (std::string& s : settings) envp.push_back(s.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // A group of its own, so that the box's processes can be ended together, and so that Ctrl+C
    // in the terminal reaches the program alone, which then ends them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program, &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (spawned != 0) {
        ::close(fds[1]);
        return showHere(kind, title, text, windowUnderBox());
    }
    writeText(fds[1], text);
    ::close(fds[1]);
    waitForBox(child);
}

void runAsMessageBoxIfAsked() {
    const char* kind = std::getenv(kBoxVariable);
    if (kind == nullptr) return;
    // Set before the video layer copies this process to show the box, so that the copy has it too.
    if (::getpid() == ::getpgrp()) {
        struct sigaction end{};
        end.sa_handler = &endShownBox;
        sigemptyset(&end.sa_mask);
        ::sigaction(SIGTERM, &end, nullptr);
        // Outside the terminal's foreground, a line the video layer writes would stop the box
        // where the terminal stops background writers.
        ::signal(SIGTTOU, SIG_IGN);
    }
    // A box whose program has gone (killed, crashed) goes with it rather than stay on the desktop.
    // The program may have gone before this was set: then nobody would send the signal.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (const char* parent = std::getenv(kParentVariable); parent != nullptr && std::to_string(::getppid()) != parent) {
        ::_exit(0);
    }
    const std::string title = std::getenv(kTitleVariable) != nullptr ? std::getenv(kTitleVariable) : "";
    const std::string text(std::istreambuf_iterator<char>(std::cin), {});
    // The video layer's box names neither its program nor its process: the window manager would
    // take it for a stranger's, and put the game window over it at a click there.
    const char* ownerId = std::getenv(kOwnerVariable);
    const unsigned long owner = ownerId != nullptr ? std::strtoul(ownerId, nullptr, 10) : 0;
    startNamingTheBox(title, owner);
    showHere(std::strcmp(kind, "error") == 0 ? MessageKind::Error : MessageKind::Warning, title, text,
             gameWindow(owner));
    // Nothing of this run is worth more than ending: no program state was made.
    ::_exit(0);
}

}  // namespace platform
