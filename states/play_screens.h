// The screens of the PLAY path: the game type, the start mode of a game at one machine, and the
// online game's lobby search or invitation.
#pragma once

#include <cstdint>
#include <string>

#include "states/menu_font.h"
#include "states/state.h"

// A list menu of the PLAY path: title, items and their subtitles, the edge-triggered keys.
class PlayMenuState : public State {
public:
    void render() override;
    void enter() override;
    void exit() override;
    std::string itemText(int32_t index) const;

    int32_t selectedItem = 0;
    MenuKeys keys;

protected:
    PlayMenuState(const char* title, const char* const* items, const int32_t* subtitles,
                  int32_t count);
    // Down or Up: the selection moves within the items and the item's subtitle is queued again.
    void moveSelection(int32_t step);
    // The style of an item (1: cannot be chosen).
    virtual int32_t itemStyle(int32_t index) const;

    const char* title_;
    const char* const* items_;
    const int32_t* subtitles_;
    int32_t count_;
};

// "SELECT PLAYERS": the game type. Status 2 chosen, 3 back.
class GameTypeState : public PlayMenuState {
public:
    GameTypeState();
    void update(const FrameTimer& timer) override;
};

// "START GAME": new game, continue (only with a level-start file in the cloud), password.
// Status 2 chosen, 3 back.
class StartGameState : public PlayMenuState {
public:
    StartGameState();
    void update(const FrameTimer& timer) override;
    void enter() override;

    bool canContinue = false;

protected:
    int32_t itemStyle(int32_t index) const override;
};

// "TWO PLAYER STEAM": find a lobby or invite a friend, then wait for the other player. Status 2
// connected, 3 back. Children: 0 the waiting screen, 1 the error screen.
class P2PSteamState : public PlayMenuState {
public:
    P2PSteamState();
    void update(const FrameTimer& timer) override;
    void enter() override;

private:
    void backToOwnMenu();
};
