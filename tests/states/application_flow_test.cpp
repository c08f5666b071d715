#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/application.h"
#include "input/input_manager.h"
#include "platform/paths.h"
#include "render/display.h"
#include "services/front_end_signals.h"
#include "states/main_state.h"
#include "states/menu_state.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kSecond = 1'000'000'000;
constexpr int kFireKey = 46;  // player 1's default Fire
constexpr int kDownKey = 3;   // player 1's default Down

// A sheet cell's colour: red the cell number times 5, green 60 times the row, blue 200.
void cellColour(int row, int cell, uint8_t* rgba) {
    rgba[0] = static_cast<uint8_t>(cell * 5);
    rgba[1] = static_cast<uint8_t>(60 * row);
    rgba[2] = 200;
    rgba[3] = 255;
}

class ApplicationFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures::ensureGlContext());
        root_ = fs::temp_directory_path() /
                ("vx-states-app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Data");
        fs::create_directories(root_ / "home");
        setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
        writeSheet();
        overrideDataFolder(root_ / "Data");
        application = std::make_unique<Application>();
        application->tickSleepMilliseconds = 0;
    }
    void TearDown() override {
        application.reset();
        overrideDataFolder({});
        fs::remove_all(root_);
    }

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
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_RGBA;
        const std::string path = (root_ / "Data" / "Menu_big.png").string();
        ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr), 0);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            now_ += kSecond / 30;
            application->runFrameAt(now_);
        }
    }
    void tapKey(int key) {
        inputManager->queueKeyDown(key);
        frames(2);
        inputManager->queueKeyUp(key);
        frames(2);
    }
    MainState& main() { return static_cast<MainState&>(*application->rootState); }

    // The composed picture's pixel, as the window shows it before scaling.
    uint32_t pictureAt(int x, int y) const {
        return theDisplay->composedPixels[static_cast<size_t>(y) * 320 + x];
    }
    // The composition weighs the overlay by its alpha, which may round a channel down by one.
    static bool shows(uint32_t pixel, int row, int cell) {
        const uint32_t want = expected(row, cell);
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((pixel >> shift) & 0xFF);
            const int b = static_cast<int>((want >> shift) & 0xFF);
            if (a - b > 1 || b - a > 1) return false;
        }
        return true;
    }
    static uint32_t expected(int row, int cell) {
        uint8_t c[4];
        cellColour(row, cell, c);
        return c[0] | (c[1] << 8) | (c[2] << 16);
    }

    fs::path root_;
    std::unique_ptr<Application> application;
    int64_t now_ = 0;
};

TEST_F(ApplicationFlow, KeysLeadFromTheLogosIntoTheMenuWhosePictureShowsTheMarker) {
    ASSERT_NE(inputManager, nullptr);
    ASSERT_NE(theDisplay, nullptr);
    application->runFrameAt(now_);
    EXPECT_EQ(main().childId, MainState::kLogos);
    frames(150);  // three logos of 1.5 s
    ASSERT_EQ(main().childId, MainState::kGameTitle);
    tapKey(kFireKey);
    ASSERT_EQ(main().childId, MainState::kMenu);
    frames(1);
    // ">PLAY<" from x 112 on the row at y 45; the picture holds it in its low 24 bits.
    EXPECT_TRUE(shows(pictureAt(112 + 8, 45 + 8), 0, 41));
    EXPECT_TRUE(shows(pictureAt(128 + 8, 45 + 8), 0, 'P' - 'A'));
    EXPECT_TRUE(shows(pictureAt(160 - 8 * 14 + 8, 15 + 8), 1, 'V' - 'A')) << "title";

    tapKey(kDownKey);
    auto& menu = static_cast<MenuState&>(*main().child);
    EXPECT_EQ(menu.selectedItem, 1);
    frames(1);
    EXPECT_TRUE(shows(pictureAt(160 - 8 * 13 + 8, 71 + 8), 0, 41))
        << "the marker moved to HOW TO PLAY";
    EXPECT_TRUE(shows(pictureAt(128 + 8, 45 + 8), 0, 'P' - 'A'));
}

TEST_F(ApplicationFlow, AGameStartedFromTheMenuPausesUnderThePauseMenusPicture) {
    application->runFrameAt(now_);
    frames(150);
    tapKey(kFireKey);  // the title to the menu
    ASSERT_EQ(main().childId, MainState::kMenu);
    tapKey(kFireKey);  // PLAY
    tapKey(kFireKey);  // ONE PLAYER & CPU
    tapKey(kFireKey);  // START NEW GAME
    ASSERT_EQ(main().childId, MainState::kGame);
    // What the game's pause service raises when it sees its pause key.
    services::pauseMenuSignal = true;
    frames(1);
    ASSERT_EQ(main().childId, MainState::kPause);
    frames(1);
    EXPECT_TRUE(shows(pictureAt(160 - 8 * 10 + 8, 112 + 8), 0, 41)) << ">CONTINUE<";
    EXPECT_TRUE(shows(pictureAt(160 - 8 * 4 + 8, 138 + 8), 0, 'Q' - 'A')) << "QUIT unmarked";
    tapKey(kDownKey);
    frames(1);
    EXPECT_TRUE(shows(pictureAt(160 - 8 * 6 + 8, 138 + 8), 0, 41)) << ">QUIT<";
    tapKey(kFireKey);
    EXPECT_EQ(main().childId, MainState::kGame);
}

}  // namespace
