// The real application on the headless GL context, over a data folder that holds only a
// synthetic "Menu_big.png" whose cells each have a colour of their own, so that a picture can be
// read back as the cells drawn into it. Time is the test's: each frame advances the clock by a
// thirtieth of a second.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "input/input_manager.h"
#include "platform/paths.h"
#include "render/display.h"
#include "runtime/dispatch.h"
#include "services/game_session.h"
#include "states/main_state.h"
#include "tests/harness/user_folder.h"
#include "tests/runtime/snapshot_files.h"
#include "tools/fixtures/gl_test_context.h"

namespace statestest {

// A sheet cell's colour: red the cell number times 6, green 60 times the row, blue 200.
inline void cellColour(int row, int cell, uint8_t* rgba) {
    rgba[0] = static_cast<uint8_t>(cell * 6);
    rgba[1] = static_cast<uint8_t>(60 * row);
    rgba[2] = 200;
    rgba[3] = 255;
}

// The colour as a picture word: red in the low byte.
inline uint32_t cellWord(int row, int cell) {
    uint8_t c[4];
    cellColour(row, cell, c);
    return c[0] | (c[1] << 8) | (c[2] << 16);
}

// Channels within one of each other: the composition weighs the overlay by its alpha, which may
// round a channel down by one.
inline bool nearlyEqual(uint32_t pixel, uint32_t want) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (a - b > 1 || b - a > 1) return false;
    }
    return true;
}

inline void writeRgbaPng(const std::filesystem::path& path, uint32_t width, uint32_t height,
                         const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr), 0);
}

class ApplicationTest : public ::testing::Test {
protected:
    static constexpr int64_t kSecond = 1'000'000'000;

    void SetUp() override {
        ASSERT_TRUE(fixtures::ensureGlContext());
        root_ = vxtest::makeUserFolder("vx-states-app");
        writeSheet();
        writeStartSnapshots(root_ / "Data");
        writeDataFiles(root_ / "Data");
        application = std::make_unique<Application>();
        application->tickSleepMilliseconds = 0;
    }
    void TearDown() override {
        application.reset();
        vxtest::removeUserFolder(root_);
    }

    // More files for the data folder, written before the application starts.
    virtual void writeDataFiles(const std::filesystem::path& /*folder*/) {}

    void writeSheet() {
        const uint32_t width = 43 * 16;
        const uint32_t height = 48;
        std::vector<uint8_t> rgba(width * height * 4);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                cellColour(static_cast<int>(y / 16), static_cast<int>(x / 16),
                           &rgba[(y * width + x) * 4]);
            }
        }
        writeRgbaPng(root_ / "Data" / "Menu_big.png", width, height, rgba);
    }

    // The new and password games' snapshots of a game that is not there: each a cleared machine
    // about to run the game from its first instruction, so that a start loads and runs it over.
    static void writeStartSnapshots(const std::filesystem::path& folder) {
        static const std::vector<uint8_t> start =
            vxtest::deflateImage(vxtest::imageWithChain({Sim68k::kGameMainEntry}));
        for (const char* name : services::shippedStartNames) {
            std::ofstream(folder / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
        }
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            now_ += kSecond / 30;
            application->runFrameAt(now_);
        }
    }
    MainState& main() { return static_cast<MainState&>(*application->rootState); }

    // The composed picture's pixel, as the window shows it before scaling.
    uint32_t pictureAt(int x, int y) const {
        return theDisplay->composedPixels[static_cast<size_t>(y) * 320 + x];
    }
    static bool shows(uint32_t pixel, int row, int cell) {
        return nearlyEqual(pixel, cellWord(row, cell));
    }

    std::filesystem::path root_;
    std::unique_ptr<Application> application;
    int64_t now_ = 0;
};

}  // namespace statestest
