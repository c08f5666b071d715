#include "app/program.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/main_loop.h"
#include "app/options.h"
#include "app/shell.h"
#include "input/bindings.h"
#include "input/key_translation.h"
#include "online/local_network.h"
#include "online/service.h"
#include "online/steam_id.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_manager.h"
#include "platform/atomic_file.h"
#include "platform/log_line.h"
#include "platform/message_box.h"
#include "platform/user_folder.h"
#include "platform/wiped.h"
#include "platform/window.h"
#include "platform/wrapped_text.h"
#include "render/display.h"
#include "runtime/hook.h"
#include "runtime/log.h"
#include "services/game_session.h"
#include "states/front_end.h"

namespace app {

namespace {

constexpr const char* kTitle = "The Vexmoor Engine - Remastered";
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 400;

bool setInEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool displayAvailable() { return setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY"); }

// The video drivers of the desktops the environment names. Left to itself the video layer falls
// back to a driver that shows nothing, and the program would run unseen; any other driver is
// used only when SDL_VIDEODRIVER asks for it. Empty when there is no desktop to show on.
std::string desktopVideoDrivers() {
    std::string drivers;
    if (setInEnvironment("DISPLAY")) drivers = "x11";
    if (setInEnvironment("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// The desktops desktopVideoDrivers() named, for the start's message when none could be opened: a
// display that names no server is the likeliest cause, and the bare driver's error does not say it.
std::string desktopsTried() {
    std::string tried;
    if (setInEnvironment("DISPLAY")) tried = "the X display \"" + platform::printableText(std::getenv("DISPLAY")) + "\"";
    if (setInEnvironment("WAYLAND_DISPLAY")) {
        tried += (tried.empty() ? "" : " or ");
        tried += "the Wayland display \"" + platform::printableText(std::getenv("WAYLAND_DISPLAY")) + "\"";
    }
    return tried;
}

// A closed terminal (SIGHUP) would end the program on the spot, the person's settings unsaved.
// It ends it as SIGTERM does, which the video layer makes a request to quit; the video layer's
// handler takes no other signal, so the hang-up is passed on as SIGTERM. A hang-up that was set
// to be ignored (nohup) stays ignored.
void terminateOnHangUp(int) {
    const int saved = errno;  // the interrupted code's
    ::kill(::getpid(), SIGTERM);
    errno = saved;
}

void endOnHangUpAsOnTerminate() {
    struct sigaction hangUp{};
    struct sigaction terminate{};
    if (::sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_DFL) return;
    if (::sigaction(SIGTERM, nullptr, &terminate) != 0 || terminate.sa_handler == SIG_DFL ||
        terminate.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction passOn{};
    passOn.sa_handler = &terminateOnHangUp;
    sigemptyset(&passOn.sa_mask);
    passOn.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &passOn, nullptr);
}

bool translateKey(const SDL_Event& event) { return translateKeyEvent(event) != 0; }

// The message box shows each line of its text as one line, however long.
constexpr size_t kMessageWidth = 72;

using platform::pathsToKeepWhole;
using platform::wrapped;

}  // namespace

void reportStartupProblem(const std::string& text, bool fatal) {
    std::cerr << text << std::endl;
    if (displayAvailable()) {
        platform::showMessageBox(fatal ? platform::MessageKind::Error : platform::MessageKind::Warning, kTitle, text);
    }
}

std::string profileUnavailableMessage(const std::string& failure) {
    return wrapped("Your profile cannot be used: " + failure +
                       ".\n\nFor this run the options, the key bindings and the saved games are kept in memory "
                       "only: what you change or save is gone when the program ends. Online play, statistics "
                       "and leaderboards are off.",
                   kMessageWidth, pathsToKeepWhole());
}

std::string profileInUseMessage(const std::string& inUse) {
    std::string said = inUse;
    if (!said.empty()) said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
    return wrapped(said +
                       ".\n\nThis copy reads the options, the key bindings and the saved games of the profile, "
                       "but does not write them: what you change or save in this copy is kept in memory for "
                       "this run only, and is gone when it ends. Online play, statistics and leaderboards work "
                       "as usual.",
                   kMessageWidth, pathsToKeepWhole());
}

namespace {

// What each cloud file keeps, as the person knows it.
struct Kept {
    const char* name;
    const char* what;
};
const Kept kKeptInCloudFiles[] = {
    {Options::kFileName, "the window scale and the settings"},
    {kBindingsFileName, "the key bindings"},
    {services::levelStartNames[services::kPartnerGame], "the saved game of one player with the computer"},
    {services::levelStartNames[services::kLocalTwoPlayers], "the saved game of two players at this computer"},
    {services::levelStartNames[services::kOnlineGame], "the saved game of an online game"},
};

std::string keptIn(const std::string& name) {
    for (const Kept& k : kKeptInCloudFiles) {
        if (name == k.name) return k.what;
    }
    return "a saved game";
}

// What may stand where a file belongs, as a person calls it, one and several.
struct Standing {
    const char* one;
    const char* many;
};
constexpr Standing kStandings[] = {
    {"a folder", "folders"},
    {"a link that leads nowhere", "links that lead nowhere"},
    {"something other than a file", "things other than files"},
};

// What stands at `path` in place of a file; empty when it is a file (one that cannot be replaced
// for another reason).
std::string standingAt(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status link = std::filesystem::symlink_status(path, error);
    const std::filesystem::file_status target = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(target)) return kStandings[0].one;
    if (std::filesystem::is_symlink(link) && !std::filesystem::exists(target)) return kStandings[1].one;
    if (std::filesystem::exists(target) && !std::filesystem::is_regular_file(target)) return kStandings[2].one;
    return {};
}

// The start message's first line: what stands where the files belong, when it is the same for all.
std::string unkeptHeading(const std::vector<UnkeptCloudFile>& files) {
    const bool one = files.size() == 1;
    const std::string& there = files.front().there;
    const bool alike =
        std::all_of(files.begin(), files.end(), [&](const UnkeptCloudFile& f) { return f.there == there; });
    if (!alike) return "Where files of yours belong, what is there cannot be replaced";
    if (there.empty()) return one ? "A file of yours cannot be replaced" : "Files of yours cannot be replaced";
    if (one) return "There is " + there + " where a file of yours belongs";
    for (const Standing& s : kStandings) {
        if (there == s.one) return std::string("There are ") + s.many + " where files of yours belong";
    }
    return "Files of yours cannot be replaced";
}

// How the files are named: each with its link's target, which is a path too.
std::vector<std::string> shownPaths(const std::vector<UnkeptCloudFile>& files) {
    std::vector<std::string> shown;
    for (const UnkeptCloudFile& f : files) shown.push_back(f.shown);
    return shown;
}

}  // namespace

std::vector<UnkeptCloudFile> unkeptCloudFiles(const std::filesystem::path& cloudFolder) {
    std::vector<UnkeptCloudFile> unkept;
    if (cloudFolder.empty()) return unkept;
    for (const Kept& k : kKeptInCloudFiles) {
        const std::filesystem::path path = cloudFolder / k.name;
        if (std::string why = platform::whyNotReplaceable(path); !why.empty()) {
            unkept.push_back({k.name, platform::shownWithLinkTarget(path), std::move(why), k.what, standingAt(path)});
        }
    }
    return unkept;
}

std::string unkeptCloudFilesMessage(const std::vector<UnkeptCloudFile>& files) {
    if (files.empty()) return {};
    std::string text = unkeptHeading(files) + ", so what you save there is kept in memory for this run only:";
    for (const UnkeptCloudFile& f : files) {
        text += "\n\n" + f.shown + ": " + f.why + ".\nKept until the program ends: " + f.what + ".";
    }
    text += files.size() == 1 ? "\n\nIt is left as it is. What you change or save there is gone when the program ends."
                              : "\n\nThey are left as they are. What you change or save there is gone when the program "
                                "ends.";
    return wrapped(text, kMessageWidth, pathsToKeepWhole(shownPaths(files)));
}

std::string failedSavesMessage(const std::vector<UnkeptCloudFile>& files) {
    std::string text = files.size() == 1
                           ? "A save could not be written to its file, so it is kept in memory for this run only:"
                           : "Saves could not be written to their files, so they are kept in memory for this run only:";
    for (const UnkeptCloudFile& f : files) {
        text += "\n\n" + f.shown + ": " + f.why + ".\nKept until the program ends: " + f.what + ".";
    }
    text += files.size() == 1 ? "\n\nThe file is left as it was. What is kept is gone when the program ends."
                              : "\n\nThe files are left as they were. What is kept is gone when the program ends.";
    return wrapped(text, kMessageWidth, pathsToKeepWhole(shownPaths(files)));
}

std::vector<UnkeptCloudFile> failedSavesToTell(std::set<std::string>& told) {
    std::vector<UnkeptCloudFile> files;
    for (online::FailedCloudWrite& w : online::takeFailedCloudWrites()) {
        if (!told.insert(w.name).second) continue;
        std::string what = keptIn(w.name);
        files.push_back({std::move(w.name), std::move(w.shown), std::move(w.why), std::move(what), {}});
    }
    return files;
}

namespace {

// A positive whole number in the variable, 0 for none or anything else.
int64_t positiveNumberIn(const char* variable) {
    const char* text = std::getenv(variable);
    if (text == nullptr) return 0;
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && n > 0 ? n : 0;
}

// Written before the game thread starts, read only by it.
int64_t gameThreadRest = 0;

void restAfterAThousandInstructions() {
    static uint32_t performed = 0;  // the game thread's alone
    if (++performed < 1000) return;
    performed = 0;
    std::this_thread::sleep_for(std::chrono::microseconds(gameThreadRest));
}

}  // namespace

RunHooks runHooksFromEnvironment() {
    RunHooks hooks;
    hooks.quitAfterFrames = positiveNumberIn("VX_QUIT_AFTER_FRAMES");
    if (const char* path = std::getenv("VX_PICTURE_DUMP")) hooks.pictureDump = path;
    hooks.gameThreadRestMicros = positiveNumberIn("VX_SLOW_GAME_THREAD");
    return hooks;
}

void slowGameThread(int64_t restMicros) {
    if (restMicros <= 0) return;
    gameThreadRest = restMicros;
    // The probe runs before every instruction of the game thread.
    Sim68k::hookProbe = &restAfterAThousandInstructions;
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
    platform::runAsMessageBoxIfAsked();
    const CommandLineRequest request = readCommandLine(argc, argv);
    // Named with --help and --version too: a mistyped option is said, whatever else was asked.
    for (const std::string& argument : request.unknown) std::cerr << unknownArgumentText(argument) << std::endl;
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

    std::string commandLine = joinArguments(argc, argv);
    commandLineLobby = lobbyToJoin(commandLine);
    // Kept for the online services, which take it once they stand; wiped as soon as they have.
    std::string lobbyText = lobbyIdText(commandLine);
    // Wiped on every way out too; a start that stops wipes it before its box, which waits for the
    // person as long as they leave it up.
    struct WipedOnReturn {
        std::string& text;
        ~WipedOnReturn() { platform::wipeText(text); }
    } lobbyTextWiped{lobbyText};
    // Read: from here on only this process holds it, not every local user's ps.
    blankLobbySecret(argc, argv);
    if (const std::string problem = lobbyOptionProblem(commandLine); !problem.empty()) {
        Sim68k::logMessage("%s", problem.c_str());
    }
    platform::wipeText(commandLine);

    // A missing or cut-short game file would otherwise boot to a black window without a word.
    // The boot takes the files as the check read them: what was checked is what runs.
    DataFolderCheck check = checkDataFolder(dataFolder());
    if (!check.problem.empty()) {
        platform::wipeText(lobbyText);
        // Whole on standard error, where a terminal breaks the lines itself; the box shows each
        // line as one, however long, so there they are broken to fit.
        std::cerr << check.problem << std::endl;
        if (displayAvailable()) {
            platform::showMessageBox(platform::MessageKind::Error, kTitle, dataFolderBoxText(check, kMessageWidth));
        }
        return 1;
    }

    std::string desktops;  // when the environment's desktops are the ones tried
    if (!setInEnvironment("SDL_VIDEODRIVER")) {
        desktops = desktopsTried();
        const std::string drivers = desktopVideoDrivers();
        if (drivers.empty()) {
            platform::wipeText(lobbyText);
            reportStartupProblem("Cannot open a window: there is no display to show it on (neither DISPLAY nor "
                                 "WAYLAND_DISPLAY is set). Start the game from a desktop session, or name a video "
                                 "driver in SDL_VIDEODRIVER.");
            return 1;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // The window's close box comes as the window's own event, which the main loop and a shown
    // message box each take as the request to end. The quit the video layer would make up from
    // it besides is left out: one way in, so that a place that failed to take it shows.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        platform::wipeText(lobbyText);
        reportStartupProblem(std::string("Cannot open a window") + (desktops.empty() ? "" : " on " + desktops) + ": " +
                             SDL_GetError());
        return 1;
    }
    endOnHangUpAsOnTerminate();
    const RunHooks hooks = runHooksFromEnvironment();
    {
        platform::MainWindow window;
        std::string error;
        if (!window.create(kTitle, kClientWidth, kClientHeight, &error)) {
            platform::wipeText(lobbyText);
            reportStartupProblem("Cannot start: " + error);
            SDL_Quit();
            return -1;
        }
        Shell shell(window, &platform::openUrlInBrowser);
        platform::setKeyTranslator(&translateKey);
        // The invitation is shown in the window, not only printed: started from a desktop, the
        // program has nobody reading its output.
        online::setInviteDialog([&shell](uint64_t lobby, const std::string& invitation, const std::string& connectLine) {
            shell.invitation().show(lobby, invitation, connectLine);
        });
        {
            std::set<std::string> toldUnsaved;  // the cloud files the person was told of
            slowGameThread(hooks.gameThreadRestMicros);
            auto application = std::make_unique<Application>(&check.files);
            shell.setApplication(application.get());
            shell.syncClientSize();
            // Uncovered while a box is shown, the window gets its last picture again, menu bar
            // and dialogs as they were.
            platform::setWindowUnderBox(window.sdlWindow());
            platform::setRedrawWhileBoxShown([&window] {
                window.makeCurrent();
                if (theDisplay != nullptr) theDisplay->composeFrame();
                window.drawLastUi();
                window.swapBuffers();
            });
            // A box at the start comes before the window's first picture: the window shows its
            // menu bar first, so that it has something to show again while the box is up.
            const auto tellAtStart = [&window, &shell](const std::string& text) {
                if (displayAvailable()) {
                    window.makeCurrent();
                    if (theDisplay != nullptr) theDisplay->composeFrame();
                    window.beginUi();
                    shell.drawUi();
                    window.endUi();
                    window.swapBuffers();
                }
                reportStartupProblem(text, false);
            };
            // A lobby named on the command line is joined by the front end once it runs. Handed on
            // before any box at the start, which would keep the text as long as it is up.
            if (commandLineLobby && steamManager != nullptr && steamManager->lobbyManager != nullptr) {
                steamManager->lobbyManager->setCommandLineLobby(lobbyText);
            }
            platform::wipeText(lobbyText);
            // The run goes on without the profile (nothing of the person's is replaced), but what
            // they set or save now would be lost without a word in the log alone.
            if (const std::string& failure = online::startFailure(); !failure.empty()) {
                tellAtStart(profileUnavailableMessage(failure));
            } else if (const std::string& inUse = online::profileInUse(); !inUse.empty()) {
                // Nothing of the profile's files is replaced in this run, whatever they are.
                tellAtStart(profileInUseMessage(inUse));
            } else if (const std::filesystem::path profile = online::profileFolder(); !profile.empty()) {
                // A cloud file that cannot be replaced (a folder, a pipe, a link that leads
                // nowhere) is left as it is; what it would hold is lost at the end of the run.
                if (const auto unkept = unkeptCloudFiles(profile / "cloud"); !unkept.empty()) {
                    tellAtStart(unkeptCloudFilesMessage(unkept));
                    for (const UnkeptCloudFile& f : unkept) toldUnsaved.insert(f.name);
                }
            }
            // A save that fails (the start's own too: the options and bindings made afresh) is
            // said at the next return to the menus, in the same kind of box, once a file.
            onMenusEntered = [&toldUnsaved] {
                if (const auto failed = failedSavesToTell(toldUnsaved); !failed.empty()) {
                    reportStartupProblem(failedSavesMessage(failed), false);
                }
            };
            shell.applyOptionsToMenu();
            shell.syncClientSize();

            MainLoop loop(window, shell, *application, hooks);
            while (loop.turn()) {
            }
            shell.setApplication(nullptr);
            onMenusEntered = nullptr;
            platform::setRedrawWhileBoxShown(nullptr);
            platform::setWindowUnderBox(nullptr);
        }
        online::setInviteDialog(nullptr);
        platform::setKeyTranslator(nullptr);
    }
    SDL_Quit();
    return 0;
}

}  // namespace app
