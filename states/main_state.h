// The root of the front-end chain, owned by the application. Its child id is the phase the whole
// program is in: the logos, the game's own title, the host menu, the attract demo, a game, the
// credits, the picture of an online game run by the other machine, and the error, invitation and
// pause screens. It answers its child's status, the game's signals, the online peer's pause
// packets and lobby invitations, and moves the game between the shipped snapshots.
#pragma once

#include <cstdint>
#include <string>

#include "online/steam_p2p.h"
#include "states/state.h"

// The game's set of attract demos already shown (A5+0x7FE); it survives a reload of the menu.
inline constexpr uint32_t kAttractDemoMask = 0xA686A;
// The game's pause flags (A5+0xDB8): bit 1 is set from the moment the game takes its pause key
// until play goes on.
inline constexpr uint32_t kGamePauseFlags = 0xA6E24;
inline constexpr uint8_t kGamePausedBit = 0x02;
inline constexpr const char* kMainMenuSnapshot = "mainmenu.bin";
inline constexpr const char* kIntroSnapshot = "intro.bin";

class MainState : public State, public INetworkListener {
public:
    enum ChildId : int32_t {
        kLogos = 0,
        kGameTitle = 1,
        kMenu = 2,
        kAttractDemo = 3,
        kGame = 4,
        kCredits = 5,
        kClientView = 6,
        kError = 7,
        kInvite = 8,
        kPause = 9,
    };

    void update(const FrameTimer& timer) override;
    void render() override;
    void enter() override;
    void exit() override;
    void onPacket(const uint8_t* data, int size) override;

    // Loads the main menu snapshot and waits until the game has taken it; the demo rotation
    // survives. The wait ends early when the game thread stops.
    void restoreMainMenuSnapshot();
    void showMenu(bool endSession);
    void checkOnlineSession(bool force);

    bool invitePauseInjected = false;
    // The game has been given its pause key for this opening of the bindings dialog: held until
    // the game takes it or the dialog closes.
    bool bindingsPauseInjected = false;
    // A load the game refused while another request was pending, asked for again every tick.
    std::string deferredLoad;

private:
    // Asks for a snapshot without waiting; a refusal is retried on the following ticks.
    void loadSnapshot(const std::string& name);
    void retryDeferredLoad();
    void startGame();
    void openMenu();
    void answerPause(int32_t answer);
    void stepChild();
    void checkInvitation();
    void injectPauseKey();
    void pauseBehindBindingsDialog();

    // The last start failed: the session was ended when the error screen opened.
    bool startFailed_ = false;
};
