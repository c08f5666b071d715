#include "app/program.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/application.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/main_loop.h"
#include "app/shell.h"
#include "input/key_translation.h"
#include "online/local_network.h"
#include "online/steam_id.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_manager.h"
#include "platform/atomic_file.h"
#include "platform/user_folder.h"
#include "platform/window.h"
#include "runtime/log.h"

namespace app {

namespace {

constexpr const char* kTitle = "The Vexmoor Engine - Remastered";
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 400;

bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool translateKey(const SDL_Event& event) { return translateKeyEvent(event) != 0; }

}  // namespace

void reportStartupProblem(const std::string& text) {
    std::cerr << text << std::endl;
    if (displayAvailable()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
    }
}

RunHooks runHooksFromEnvironment() {
    RunHooks hooks;
    if (const char* frames = std::getenv("VX_QUIT_AFTER_FRAMES")) {
        char* end = nullptr;
        const long long n = std::strtoll(frames, &end, 10);
        if (end != frames && *end == '\0' && n > 0) hooks.quitAfterFrames = n;
    }
    if (const char* path = std::getenv("VX_PICTURE_DUMP")) hooks.pictureDump = path;
    return hooks;
}

std::vector<uint8_t> readWindowPicture(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> rgba(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run from the bottom.
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* p = rgba.data() + static_cast<size_t>(y) * row;
        for (int x = 0; x < width; ++x, p += 4) rgb.insert(rgb.end(), p, p + 3);
    }
    return rgb;
}

bool writePpm(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        errno = EINVAL;
        return false;
    }
    std::string data = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    data.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
    return platform::writeFileAtomically(path, data.data(), data.size());
}

int runProgram(int argc, char** argv) {
    const CommandLineRequest request = readCommandLine(argc, argv);
    switch (request.action) {
    case CommandLineAction::kHelp:
        std::cout << helpText(dataFolder(), platform::userFolder()) << std::flush;
        return 0;
    case CommandLineAction::kVersion:
        std::cout << versionText() << std::flush;
        return 0;
    case CommandLineAction::kRun:
        break;
    }
    for (const std::string& argument : request.unknown) std::cerr << unknownArgumentText(argument) << std::endl;

    const std::string commandLine = joinArguments(argc, argv);
    commandLineLobby = lobbyToJoin(commandLine);
    const std::string lobbyText = lobbyIdText(commandLine);
    if (!lobbyText.empty() && !(commandLineLobby && online::isValidLobbyId(*commandLineLobby))) {
        // Some ids of the right shape are not lobbies (a player's own id from the profile): the
        // front end still tries them and shows the failure; the rest are not even tried.
        const bool tried = commandLineLobby && online::isValidSteamId(*commandLineLobby);
        Sim68k::logMessage("%s the lobby id on the command line: \"%s\" is not a lobby id (it is the number the "
                           "host's invitation shows after \"+connect_lobby\")",
                           tried ? "Cannot join" : "Ignoring", lobbyText.c_str());
    }

    // A missing or cut-short game file would otherwise boot to a black window without a word.
    // The boot takes the files as the check read them: what was checked is what runs.
    DataFolderCheck check = checkDataFolder(dataFolder());
    if (!check.problem.empty()) {
        reportStartupProblem(check.problem);
        return 1;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reportStartupProblem(std::string("Cannot open a window: ") + SDL_GetError());
        return 1;
    }
    const RunHooks hooks = runHooksFromEnvironment();
    {
        platform::MainWindow window;
        std::string error;
        if (!window.create(kTitle, kClientWidth, kClientHeight, &error)) {
            reportStartupProblem("Cannot start: " + error);
            SDL_Quit();
            return -1;
        }
        Shell shell(window, &platform::openUrlInBrowser);
        platform::setKeyTranslator(&translateKey);
        // The invitation is shown in the window, not only printed: started from a desktop, the
        // program has nobody reading its output.
        online::setInviteDialog([&shell](uint64_t lobby, const std::string& connectLine) {
            shell.invitation().show(lobby, connectLine);
        });
        {
            auto application = std::make_unique<Application>(&check.files);
            // A lobby named on the command line is joined by the front end once it runs.
            if (commandLineLobby && steamManager != nullptr && steamManager->lobbyManager != nullptr) {
                steamManager->lobbyManager->setCommandLineLobby(std::to_string(*commandLineLobby));
            }
            shell.setApplication(application.get());
            shell.syncClientSize();
            shell.applyOptionsToMenu();
            shell.syncClientSize();

            MainLoop loop(window, shell, *application, hooks);
            while (loop.turn()) {
            }
            shell.setApplication(nullptr);
        }
        online::setInviteDialog(nullptr);
        platform::setKeyTranslator(nullptr);
    }
    SDL_Quit();
    return 0;
}

}  // namespace app
