#include <gtest/gtest.h>

#include "input/input_manager.h"
#include "render/display.h"
#include "services/front_end_signals.h"
#include "states/main_state.h"
#include "states/menu_state.h"
#include "tests/states/application_fixture.h"

namespace {

using statestest::ApplicationTest;

constexpr int kFireKey = 46;  // player 1's default Fire
constexpr int kDownKey = 3;   // player 1's default Down

class ApplicationFlow : public ApplicationTest {
protected:
    void tapKey(int key) {
        inputManager->queueKeyDown(key);
        frames(2);
        inputManager->queueKeyUp(key);
        frames(2);
    }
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
