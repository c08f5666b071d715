// The two picture screens: the logos that open the program while the game is held, and the
// manual pages of HOW TO PLAY, browsed by topic and page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "states/state.h"

// Three logos, 1.5 s of timer time each; no input. Status 2 after the third.
class LogoState : public State {
public:
    void update(const FrameTimer& timer) override;
    void render() override;
    void enter() override;

    int32_t logoIndex = 0;
    double timeLeft = 0.0;
};

inline constexpr int32_t kManualTopics = 6;
inline constexpr int32_t manualPageCounts[kManualTopics] = {2, 4, 11, 3, 5, 2};

// The page image of a topic and page (both from 0) in a language given by its tag.
std::string manualPageFileName(int32_t topic, int32_t page, std::u16string_view language);

// Up and Down choose the topic, Left and Right the page; Fire or Back close it (status 2).
class ManualState : public State {
public:
    void update(const FrameTimer& timer) override;
    void renderOverlay() override;
    void enter() override;
    void exit() override;

    int32_t topic = 0;
    int32_t page = 0;
    bool lastDown = false;
    bool lastUp = false;
    bool lastRight = false;
    bool lastLeft = false;
    bool lastFire = false;
    bool lastBack = false;
};
