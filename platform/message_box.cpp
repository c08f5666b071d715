#include "platform/message_box.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// Set only in the environment of the program started to show a box: its kind, and the title,
// the text coming on its standard input.
constexpr const char* kBoxVariable = "VX_MESSAGE_BOX";
constexpr const char* kTitleVariable = "VX_MESSAGE_BOX_TITLE";

Uint32 flagsOf(MessageKind kind) {
    return kind == MessageKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
}

void showHere(MessageKind kind, const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(flagsOf(kind), title.c_str(), text.c_str(), nullptr);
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

}  // namespace

void showMessageBox(MessageKind kind, const std::string& title, const std::string& text) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return showHere(kind, title, text);

    std::vector<std::string> settings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string setting = *e;
        if (setting.rfind(std::string(kBoxVariable) + "=", 0) == 0) continue;
        if (setting.rfind(std::string(kTitleVariable) + "=", 0) == 0) continue;
        settings.push_back(setting);
    }
    settings.push_back(std::string(kBoxVariable) + "=" + (kind == MessageKind::Error ? "error" : "warning"));
    settings.push_back(std::string(kTitleVariable) + "=" + title);
    std::vector<char*> envp;
    for (std::string& s : settings) envp.push_back(s.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (spawned != 0) {
        ::close(fds[1]);
        return showHere(kind, title, text);
    }
    writeText(fds[1], text);
    ::close(fds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

void runAsMessageBoxIfAsked() {
    const char* kind = std::getenv(kBoxVariable);
    if (kind == nullptr) return;
    const char* title = std::getenv(kTitleVariable);
    const std::string text(std::istreambuf_iterator<char>(std::cin), {});
    showHere(std::strcmp(kind, "error") == 0 ? MessageKind::Error : MessageKind::Warning,
             title != nullptr ? title : "", text);
    // Nothing of this run is worth more than ending: no program state was made.
    ::_exit(0);
}

}  // namespace platform
