#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "input/input_manager.h"
#include "online/local_network.h"
#include "online/service.h"
#include "online/steam_id.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_manager.h"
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

// A join that cannot start ends on the error screen within seconds, from wherever the program
// is: the player's own id from the profile (a player, no lobby), or a lobby whose host has gone.
TEST_F(ApplicationFlow, AJoinThatCannotStartEndsOnTheErrorScreen) {
    ASSERT_NE(steamManager, nullptr);
    ASSERT_NE(steamManager->lobbyManager, nullptr);
    SteamLobbyManager& lobbies = *steamManager->lobbyManager;
    // A lobby of another network of this machine that is closed at once.
    uint64_t gone = 0;
    std::string goneInvitation;  // with its secret, as the host's invitation showed it
    {
        struct Created : online::ILobbyEvents {
            uint64_t* lobby;
            void onLobbyCreated(int32_t, uint64_t id) override { *lobby = id; }
            void onLobbyEnter(uint64_t, int32_t) override {}
            void onChatUpdate(uint64_t, uint64_t, uint64_t, int32_t) override {}
            void onMatchList(int32_t) override {}
            void onJoinRequested(uint64_t, uint64_t) override {}
        } created;
        created.lobby = &gone;
        online::NetworkConfig config;
        config.address = 0x7F000001;
        online::LocalNetwork host(config);
        host.setLobbyEvents(&created);
        host.createLobby(online::kLobbyPrivate, 2);
        online::service().runCallbacks();
        host.setLobbyEvents(nullptr);
        goneInvitation = host.invitationText(gone);
    }
    ASSERT_TRUE(online::isValidLobbyId(gone));
    const uint64_t own = online::service().userId();
    ASSERT_TRUE(online::isValidSteamId(own));

    application->runFrameAt(now_);
    const std::pair<uint64_t, std::string> cases[] = {{own, std::to_string(own)}, {gone, goneInvitation}};
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(text);
        lobbies.setCommandLineLobby(text);
        ASSERT_EQ(lobbies.pendingJoin, id);
        // Its answer comes from the network's own thread: a few seconds of the clock, not frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool error = false;
        while (!error && std::chrono::steady_clock::now() < end) {
            frames(1);
            // "ERROR" centred at y 60, "PEER LEFT" below it in the second row of the sheet.
            error = shows(pictureAt(120 + 8, 60 + 8), 0, 'E' - 'A') && shows(pictureAt(160 - 8 * 9 + 8, 90 + 8), 1, 'P' - 'A');
        }
        ASSERT_TRUE(error) << "still " << static_cast<int>(lobbies.state) << " after 5 s";
        EXPECT_EQ(lobbies.pendingJoin, 0u);
        EXPECT_EQ(lobbies.state, LobbyState::None);
        tapKey(kFireKey);  // the error dismissed: the online screen's own menu
        frames(1);
        EXPECT_FALSE(shows(pictureAt(120 + 8, 60 + 8), 0, 'E' - 'A'));
    }
}

}  // namespace
