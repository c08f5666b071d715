#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/application.h"
#include "app/options.h"
#include "runtime/game_thread.h"
#include "app/share.h"
#include "platform/paths.h"
#include "render/display.h"
#include "states/state.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kSecond = 1'000'000'000;

// A root that counts its updates and finishes on the one given.
class CountingRoot final : public State {
public:
    explicit CountingRoot(int finishOn = 0) : finishOn_(finishOn) {}
    void update(const FrameTimer&) override {
        ++updates;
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
        root_ = fs::temp_directory_path() /
                ("vx-application-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Data");
        fs::create_directories(root_ / "home");
        setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
        overrideDataFolder(root_ / "Data");
        application = std::make_unique<Application>();
        application->tickSleepMilliseconds = 0;
    }
    void TearDown() override {
        application.reset();
        overrideDataFolder({});
        fs::remove_all(root_);
    }

    // Puts a counting root in place of the application's.
    CountingRoot& useRoot(int finishOn = 0) {
        auto root = std::make_unique<CountingRoot>(finishOn);
        CountingRoot& ref = *root;
        application->rootState = std::move(root);
        return ref;
    }

    fs::path root_;
    std::unique_ptr<Application> application;
};

TEST_F(ApplicationTest, TicksAreFixedAndAFrameCountsAtMostAThirtiethOfASecond) {
    CountingRoot& root = useRoot();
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

    application->tickAccumulator = 0.019;
    now += kSecond / 30;
    application->runFrameAt(now);
    EXPECT_EQ(root.updates, 3) << "0.019 s plus 1/30 s holds two ticks";
    EXPECT_NEAR(application->tickAccumulator, 0.019 + 1.0 / 30 - 2 * kTickSeconds, 1e-6);
    EXPECT_FALSE(application->quitRequested());
}

TEST_F(ApplicationTest, AFinishedRootQuitsAfterTheTicksOfItsFrame) {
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
    application.reset();
    EXPECT_EQ(theDisplay, nullptr);
    EXPECT_EQ(currentOptions, nullptr);
    EXPECT_EQ(shareInfo, nullptr);
    EXPECT_EQ(applicationTimer, nullptr);
}

}  // namespace
