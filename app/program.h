// The program: the data-folder check, the window and its OpenGL context, the application, and
// the main loop that renders a frame (one a tick unless the swaps wait for the display), swaps,
// and handles the window's events until the user closes the window or the front end finishes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Returns the process exit status: 0 after a normal end and after --help or --version, 1 when the
// data folder is incomplete or there is no display to open a window on, -1 when the window or its
// OpenGL cannot be had.
int runProgram(int argc, char** argv);

// A start-up problem: on standard error, and in a message box when there is a display to show
// one on. After one that is not fatal the program goes on once the box is closed.
void reportStartupProblem(const std::string& text, bool fatal = true);

// What the person is told when the run goes on without their profile (`failure`, as
// online::startFailure says it): what cannot be read, and what of theirs is not kept this run.
std::string profileUnavailableMessage(const std::string& failure);
// What the person is told when another copy of the program uses their profile (`inUse`, as
// online::profileInUse says it): this copy writes none of its files, and online play goes on.
std::string profileInUseMessage(const std::string& inUse);

// A cloud file of the profile that is there but cannot be replaced: how a message names it (with
// its link's target), why, and what of the person's it would keep.
struct UnkeptCloudFile {
    std::string name;
    std::string shown;
    std::string why;
    std::string what;
    // What stands where the file belongs when it is no file ("a folder"); empty for a file.
    std::string there;
};
// The options, bindings and saved-game files of `cloudFolder` that cannot be replaced.
std::vector<UnkeptCloudFile> unkeptCloudFiles(const std::filesystem::path& cloudFolder);
// What the person is told of them at start.
std::string unkeptCloudFilesMessage(const std::vector<UnkeptCloudFile>& files);
// What the person is told at the return to the menus of saves that failed in the run.
std::string failedSavesMessage(const std::vector<UnkeptCloudFile>& files);

// Developer hooks read from the environment, for automated runs:
// VX_QUIT_AFTER_FRAMES=N ends the program after N frames; VX_PICTURE_DUMP=path writes the
// window's last frame there as a binary PPM picture; VX_SLOW_GAME_THREAD=N makes the game thread
// rest N microseconds after every thousand of its instructions, as a game thread starved of the
// processor runs (a busy or a small machine).
struct RunHooks {
    int64_t quitAfterFrames = 0;  // 0: run until closed
    std::string pictureDump;
    int64_t gameThreadRestMicros = 0;  // 0: the game thread runs at its own pace
};
RunHooks runHooksFromEnvironment();
// Installs the game thread's rests; before the game thread starts.
void slowGameThread(int64_t restMicros);

// The window's current back buffer, RGB rows from the top.
std::vector<uint8_t> readWindowPicture(int width, int height);
// Writes RGB rows as a binary PPM file, replacing the file whole; false on failure.
bool writePpm(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace app
