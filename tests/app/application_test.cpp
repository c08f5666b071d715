/*
 * Checks the application's frame loop, its global services and the peer input path, using a GL
 * context and a user folder made for the test. The fixture builds a new Application for each test.
 * The timing tests swap its root for a CountingRoot and feed runFrameAt clock values of their own,
 * so their results do not depend on real time. The last test drives the simulator and the peer
 * channel first as the sender of actions, then as the receiver.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/options.h"
#include "runtime/game_thread.h"
#include "app/share.h"
#include "input/input_manager.h"
#include "input/joystick_simulator.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "platform/paths.h"
#include "render/display.h"
#include "states/state.h"
#include "tests/harness/user_folder.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

namespace fs = std::filesystem;

// In nanoseconds, the unit of the times passed to runFrameAt.
constexpr int64_t kSecond = 1'000'000'000;

// A root that counts its updates and finishes on the one given.
class CountingRoot final : public State {
public:
    explicit CountingRoot(int finishOn = 0) : finishOn_(finishOn) {}
    void update(const FrameTimer&) override {
        ++updates;
        // updates is at least 1 here, so the default finishOn of 0 never finishes the root.
        if (updates == finishOn_) status = 2;
    }
    int updates = 0;

private:
    int finishOn_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures::ensureGlContext());
        root_ = vxtest::makeUserFolder("vx-application");
        application = std::make_unique<Application>();
        application->tickSleepMilliseconds = 0;
    }
    void TearDown() override {
        // The application goes first, while its user folder still exists.
        application.reset();
        vxtest::removeUserFolder(root_);
    }

    // Puts a counting root in place of the application's.
    CountingRoot& useRoot(int finishOn = 0) {
        auto root = std::make_unique<CountingRoot>(finishOn);
        CountingRoot& ref = *root;
        // Moving the pointer leaves the object in place, so ref stays valid until the application
        // drops its root. The root is assigned directly: enter does not run and its status starts
        // at 0.
        application->rootState = std::move(root);
        return ref;
    }

    fs::path root_;
    std::unique_ptr<Application> application;
};

TEST_F(ApplicationTest, TicksAreFixedAndAFrameCountsAtMostAThirtiethOfASecond) {
    CountingRoot& root = useRoot();
    // Divided as float and then widened, because the exact comparison below would fail against a
    // double 1.0 / 30.
    const double maxDelta = static_cast<double>(1.0f / 30.0f);
    int64_t now = 10 * kSecond;

    application->runFrameAt(now);
    EXPECT_EQ(application->frameTimer.delta, 0.0);
    EXPECT_EQ(root.updates, 0) << "the first frame runs no tick";

    now += kSecond / 2;
    application->runFrameAt(now);
    EXPECT_EQ(application->frameTimer.delta, maxDelta) << "a 0.5 s frame counts 1/30 s";
    EXPECT_EQ(root.updates, 1);
    EXPECT_NEAR(application->tickAccumulator, maxDelta - kTickSeconds, 1e-9);
    EXPECT_NEAR(application->frameTimer.totalTime(), maxDelta, 1e-9);

    // Sets the leftover time by hand: 0.019 + 0.0333 is about 0.0523 s, room for two ticks but not
    // three, so the count goes from 1 to 3.
    application->tickAccumulator = 0.019;
    // Integer division gives 33,333,333 ns, just under the cap, so this frame counts in full.
    now += kSecond / 30;
    application->runFrameAt(now);
    EXPECT_EQ(root.updates, 3) << "0.019 s plus 1/30 s holds two ticks";
    EXPECT_NEAR(application->tickAccumulator, 0.019 + 1.0 / 30 - 2 * kTickSeconds, 1e-6);
    EXPECT_FALSE(application->quitRequested());
}

TEST_F(ApplicationTest, AFinishedRootQuitsAfterTheTicksOfItsFrame) {
    // The status becomes 2 in the first tick, and the final count of 2 shows that the loop does
    // not stop in between.
    CountingRoot& root = useRoot(1);
    int64_t now = 10 * kSecond;
    application->runFrameAt(now);
    application->tickAccumulator = 0.019;
    application->runFrameAt(now + kSecond / 30);
    EXPECT_TRUE(application->quitRequested());
    EXPECT_EQ(root.updates, 2) << "the frame's second tick still runs";
}

TEST_F(ApplicationTest, ServicesLiveAsLongAsTheApplication) {
    EXPECT_NE(theDisplay, nullptr);
    EXPECT_NE(currentOptions, nullptr);
    ASSERT_NE(shareInfo, nullptr);
    EXPECT_EQ(shareInfo->socialHandle, kShareHandle);
    EXPECT_EQ(theDisplay->pictureWidth, 320);
    EXPECT_TRUE(application->gameThread && application->gameThread->started());
    EXPECT_EQ(application->rootState->status, 1);
    application->resize(960, 600);
    EXPECT_EQ(theDisplay->windowWidth, 960);
    // A few real frames with the program's own root.
    application->runFrame();
    application->runFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Destroyed inside the test to see the globals cleared; TearDown's own reset then finds an
    // empty pointer and does nothing.
    application.reset();
    EXPECT_EQ(theDisplay, nullptr);
    EXPECT_EQ(currentOptions, nullptr);
    EXPECT_EQ(shareInfo, nullptr);
    EXPECT_EQ(applicationTimer, nullptr);
}

std::vector<std::vector<uint8_t>> sentPackets;

// The viewing machine sends its player's actions to the machine that runs the game, where they
// are the game's player 2.
TEST_F(ApplicationTest, TheViewingPlayersActionsTravelThroughThePeerChannel) {
    ASSERT_NE(steamManager, nullptr);
    ASSERT_NE(steamManager->p2p, nullptr);
    ASSERT_NE(joystickSimulator, nullptr);
    SteamP2P& p2p = *steamManager->p2p;
    JoystickSimulator& simulator = *joystickSimulator;
    sentPackets.clear();
    // Copies the bytes into a vector at namespace scope, which the lambda can reach without a
    // capture.
    p2p.sentPacketObserver = [](const uint8_t* data, size_t size, bool) { sentPackets.emplace_back(data, data + size); };

    // Viewing: set 1's Right and Fire keys held, one tick of the simulator.
    simulator.role = SimulatorRole::SendsInput;
    simulator.mode = SimulatorMode::Active;
    inputManager->queueKeyDown(39);
    inputManager->queueKeyDown(4);
    inputManager->updateInput();
    simulator.updateSimulator();
    ASSERT_EQ(sentPackets.size(), 1u) << "one packet a tick";
    const std::optional<RemoteInputPacket> sent = decodeRemoteInput(sentPackets[0].data(), sentPackets[0].size());
    ASSERT_TRUE(sent.has_value());
    // Bit n stands for action n: Right is 1 and Fire is 4, giving 2 + 16 = 18. The mask keeps the
    // low ten bits.
    EXPECT_EQ(sent->actionBits & 0x3FF, 1u << 1 | 1u << 4);

    // Running the game: the peer's packet is set 0's actions.
    inputManager->queueKeyUp(39);
    inputManager->queueKeyUp(4);
    // Applies the two releases, so the actions checked below come from the packet and not from
    // held keys.
    inputManager->updateInput();
    simulator.role = SimulatorRole::ReceivesInput;
    p2p.isHost = true;
    const auto packet = encodeRemoteInput(RemoteInputPacket{1u << 0 | 1u << 4, 0});
    p2p.dispatchPacket(packet.data(), static_cast<int>(packet.size()));
    EXPECT_EQ(simulator.isActionDown(PlayerAction::Left, 0), 1);
    EXPECT_EQ(simulator.isActionDown(PlayerAction::Fire, 0), 1);
    EXPECT_EQ(simulator.isActionDown(PlayerAction::Right, 0), 0);
    EXPECT_EQ(simulator.isActionDown(PlayerAction::Left, 1), 0) << "player 1 stays the local one";

    simulator.role = SimulatorRole::Local;
    p2p.isHost = false;
    p2p.sentPacketObserver = nullptr;
}

}  // namespace
