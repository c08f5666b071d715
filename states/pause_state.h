// The pause menu over the frozen game: CONTINUE (status 3) or QUIT (status 4). In an online game
// the hosting machine's pause menu drives both: it sends its cursor moves and its choice, and the
// viewing machine mirrors them.
#pragma once

#include <cstdint>
#include <string>

#include "online/steam_p2p.h"
#include "states/state.h"

// Peer packet 7: {7, subtype}.
inline constexpr uint8_t kPauseSyncPacket = 7;
enum PauseSync : uint8_t {
    kPauseOpened = 1,
    kPauseQuit = 2,
    kPauseContinue = 3,
    kPauseCursorUp = 5,
    kPauseCursorDown = 6,
};

// Sends a pause packet to the peer; only the machine that hosts an online session sends any.
void sendPauseSync(uint8_t subtype);
// The subtype of a pause packet this machine should act on: exactly two bytes of type 7, and this
// machine the viewing side of a networked session. 0 for anything else.
uint8_t pauseSyncSubtype(const uint8_t* data, int size);
// This machine views an online game that the other machine runs, connected.
bool viewingOnlineGame();

class PauseState : public State, public INetworkListener {
public:
    void update(const FrameTimer& timer) override;
    void render() override;
    void enter() override;
    void exit() override;
    void onPacket(const uint8_t* data, int size) override;
    std::string itemText(int32_t index) const;

    int32_t selectedItem = 0;
    bool lastDown = false;
    bool lastUp = false;
    bool lastFire = false;
};
