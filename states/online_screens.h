// The small screens of the online path: the network error, the lobby invitation and the wait for
// the second player.
#pragma once

#include <cstdint>
#include <string>

#include "states/menu_font.h"
#include "states/state.h"

// "ERROR" and one message line until Fire or Back. Status 2 when dismissed.
class ErrorState : public State {
public:
    // The message is taken from the lobby's or the peer channel's error code on entry.
    ErrorState() = default;
    // A given message (a game that could not start): the network error codes are left alone.
    explicit ErrorState(std::string givenMessage);

    void update(const FrameTimer& timer) override;
    void render() override;
    void enter() override;
    void exit() override;

    bool lastBack = false;
    bool lastFire = false;
    std::string message = "UNKNOWN ERROR";

private:
    bool messageGiven_ = false;
};

// "ACCEPT INVITE", YES or NO. Status 3 yes; 4 no, the pending lobby forgotten.
class InviteState : public State {
public:
    void update(const FrameTimer& timer) override;
    void render() override;
    void enter() override;
    void exit() override;
    std::string itemText(int32_t index) const;

    int32_t selectedItem = 0;
    bool lastDown = false;
    bool lastUp = false;
    bool lastFire = false;
};

// "WAITING" with animated dots while the lobby finds the other player and the hello handshake
// completes. Status 2 connected, 3 cancelled with Back, 4 failed (the code is left for the error
// screen).
class WaitForPlayerState : public State {
public:
    void update(const FrameTimer& timer) override;
    void render() override;
    void enter() override;
    void exit() override;

    bool lastBack = false;
    int32_t dotPhase = 0;
    int32_t dotPhaseCount = 4;
    double dotClock = 0.0;
    double dotPeriod = 0.75;
};

// The error screen's text and subtitle for the current codes (lobby first), consuming the code
// it read; subtitle -1 for none.
struct ErrorMessage {
    const char* text;
    int32_t subtitle;
};
ErrorMessage takeNetworkError();
