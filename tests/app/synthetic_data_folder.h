// What the programs started by the app tests share: a menu font sheet whose every pixel names its
// cell, so the menu lines drawn from it can be read back as text, the headless environment they
// run in, the title they show and name their user folder by, and how a run ended. Their data
// folder is the synthetic game's (tests/harness/synthetic_game.h).
#pragma once

#include <png.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace syntheticdata {

// The sheet has three rows of 43 cells of 16 by 16; a cell's pixels are all red = 5 x cell,
// green = 60 x row, blue = 200, opaque.
inline constexpr int kSheetCells = 43;
inline constexpr int kSheetRows = 3;

inline bool writeMenuFontSheet(const std::filesystem::path& folder) {
    const uint32_t width = kSheetCells * 16;
    const uint32_t height = kSheetRows * 16;
    std::vector<uint8_t> rgba(width * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(y * width + x) * 4];
            p[0] = static_cast<uint8_t>(x / 16 * 5);
            p[1] = static_cast<uint8_t>(y / 16 * 60);
            p[2] = 200;
            p[3] = 255;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    const std::string path = (folder / "Menu_big.png").string();
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// The sheet cell a pixel of the composed picture (red in the low byte) shows; -1 when it shows
// none. The composition weighs the overlay by its alpha, which may take one off a channel.
inline int sheetCellOf(uint32_t pixel) {
    const int red = static_cast<int>(pixel & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>((pixel >> 16) & 0xFF);
    const int cell = (red + 2) / 5;
    const int row = (green + 2) / 60;
    const bool near = red <= 5 * cell && 5 * cell - red <= 1 && green <= 60 * row && 60 * row - green <= 1;
    if (!near || blue < 199 || blue > 200 || cell >= kSheetCells || row >= kSheetRows) return -1;
    return cell;
}

// The character the menu font draws from a cell: the letters, a blank, the digits, "&#<*>.".
inline char sheetCharacter(int cell) {
    static const char* const kOthers = " 0123456789&#<*>.";
    if (cell >= 0 && cell < 26) return static_cast<char>('A' + cell);
    if (cell >= 26 && cell < kSheetCells) return kOthers[cell - 26];
    return '?';
}

// The environment a program started by a test runs in: this one's, without a desktop to draw or
// show message boxes on and without our own settings, on the offscreen video driver (or the one
// given), the null sound driver, single-threaded software GL, and `home` as the user folder. The
// lobby ports the test was given are kept, so tests that run at once never take each other's.
inline std::vector<std::string> headlessEnvironment(const std::filesystem::path& home,
        const std::string& videoDriver = "offscreen") {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
            (entry.rfind("VX_", 0) == 0 && entry.rfind("VX_LOBBY_PORT=", 0) != 0)) {
            continue;
        }
        environment.push_back(entry);
    }
    environment.push_back("SDL_VIDEODRIVER=" + videoDriver);
    environment.push_back("ALSOFT_DRIVERS=null");
    environment.push_back("LP_NUM_THREADS=0");
    environment.push_back("XDG_DATA_HOME=" + home.string());
    return environment;
}

// The program's window title, which also names its folder in the user folder.
inline constexpr const char* kTitle = "The Vexmoor Engine - Remastered";

// How long a run of the program may take. Generous: the program runs under the sanitizers with a
// software GL driver.
inline constexpr auto kRunLimit = std::chrono::seconds(180);

// How a run of the program ended.
struct ProgramRun {
    int status = -1;     // exit status, or -1
    int signal = 0;      // the signal that ended it, or 0
    bool timedOut = false;
    std::string errors;  // standard error
};

}  // namespace syntheticdata
