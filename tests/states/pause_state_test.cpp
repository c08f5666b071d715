/*
 * Covers the pause screen in local play and on the viewing side of an online game. Its status ends
 * as 3 for CONTINUE and 4 for QUIT. It listens to the peer object while open, and the connection
 * state decides whose controls it reads and whether this side may choose.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "front_end_fixture.h"
#include "online/local_network.h"
#include "online/steam_p2p.h"
#include "states/pause_state.h"

namespace statestest {
namespace {

class Pause : public ScreenTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        useNetwork();
    }
    PauseState& open() {
        setChild(root, 9, std::make_unique<PauseState>());
        return static_cast<PauseState&>(*root.child);
    }
};

TEST_F(Pause, DownAndUpInOneUpdateMoveDownThenUpAndQueueBothSubtitles) {
    PauseState& pause = open();
    EXPECT_TRUE(peers->hasListener(&pause));
    releaseAll();
    tick(root);
    press(kActionDown);
    press(kActionUp);
    // Drops what opening the screen logged, leaving the two subtitles of the next update: 110 for
    // the move down to QUIT, then 109 for the move back up.
    log.clear();
    tick(root);
    EXPECT_EQ(pause.selectedItem, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"subtitle:110", "subtitle:109"}));
    EXPECT_TRUE(sent.empty()) << "this machine never hosted: nothing is sent";
    releaseAll();
    tap(root, kActionDown);
    tap(root, kActionDown);
    EXPECT_EQ(pause.selectedItem, 1) << "Down on QUIT stays on QUIT";
    pause.render();
    EXPECT_EQ(textAt(160 - 8 * 8, 112), "CONTINUE");
    EXPECT_EQ(textAt(160 - 8 * 6, 138), ">QUIT<");
    EXPECT_EQ(overlayAt(0, 0), 0x7F000000u) << "black at half opacity";
}

TEST_F(Pause, HeldFireWaitsForARelease) {
    press(kActionFire);
    PauseState& pause = open();
    tick(root);
    EXPECT_EQ(pause.status, 1);
    tap(root, kActionFire);
    EXPECT_EQ(pause.status, 3);
    // One tick plus a tap, which takes two updates: one with the key up and one with it down.
    EXPECT_EQ(root.updates, 3);
    setChild(root, -1, nullptr);
    // The screen is destroyed by now and its address is only compared. A listener left behind
    // would point at freed memory.
    EXPECT_FALSE(peers->hasListener(&pause));
}

TEST_F(Pause, TheViewingSideReadsPlayerTwoAndNeverChooses) {
    services::gameSession->networked = true;
    peers->isHost = false;
    peers->connected = true;
    PauseState& pause = open();
    // This side follows the controls in held1, so the first update has to see them up before a
    // press can count.
    held1.clear();
    tick(root);
    held.insert(kActionDown);  // player 1's bindings do not count here
    tick(root);
    EXPECT_EQ(pause.selectedItem, 0);
    held1.insert(kActionDown);
    tick(root);
    EXPECT_EQ(pause.selectedItem, 1);
    held1.insert(kActionFire);
    tick(root);
    EXPECT_EQ(pause.status, 1);
    EXPECT_EQ(root.updates, 0) << "the parent's update does not run";
    // The session gone: this side chooses again.
    peers->connected = false;
    releaseAll();
    tick(root);
    held.insert(kActionFire);
    tick(root);
    EXPECT_EQ(pause.status, 4);
}

}  // namespace
}  // namespace statestest
