// The host main menu over the game's own title: PLAY, HOW TO PLAY, LEADERBOARDS, CREDITS, EXIT
// GAME. It owns the screens of the PLAY path, the manual and the leaderboards, and reports its
// result through its status: 3 back, 4 play (the session is set up), 5 credits, 6 exit game.
#pragma once

#include <cstdint>
#include <string>

#include "states/state.h"

// The game's title idle countdown: while the host menu is idle nothing rewrites it, so the game
// starts its attract demo after this many of its frames.
inline constexpr uint32_t kTitleIdleCountdown = 0x8AE3A;
inline constexpr uint16_t kTitleIdleFrames = 2000;
void refreshTitleCountdown();

class MenuState : public State {
public:
    explicit MenuState(bool resume = false) : resumeSetup(resume) {}

    void update(const FrameTimer& timer) override;
    void render() override;
    void enter() override;
    void exit() override;
    void childRemoved(int32_t id) override;
    std::string itemText(int32_t index) const;

    enum ChildId : int32_t {
        kOwnMenu = 0,
        kGameType = 1,
        kStartGame = 2,
        kSteamGame = 3,
        kManual = 4,
        kLeaderboards = 5,
    };

    int32_t selectedItem = 0;
    bool lastDown = false;
    bool lastUp = false;
    bool lastFire = false;
    bool lastBack = false;
    bool resumeSetup = false;

private:
    void openStartScreen();
    void backToOwnMenu();
};
