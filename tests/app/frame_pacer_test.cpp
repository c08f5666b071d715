// The main loop's pace, run on a simulated clock against the real application: with swaps that
// do not wait, one picture a tick and never a picture without a tick after it; with swaps that
// wait for the display, a picture every pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/application.h"
#include "app/frame_pacer.h"
#include "platform/paths.h"
#include "states/state.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kMs = 1'000'000;

class TickCounter final : public State {
public:
    void update(const FrameTimer&) override { ++ticks; }
    int ticks = 0;
};

class FramePacing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures::ensureGlContext());
        root_ = fs::temp_directory_path() / ("vx-pacer-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Data");
        fs::create_directories(root_ / "home");
        setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
        overrideDataFolder(root_ / "Data");
        application_ = std::make_unique<Application>();
        application_->tickSleepMilliseconds = 0;
        auto counter = std::make_unique<TickCounter>();
        counter_ = counter.get();
        application_->rootState = std::move(counter);
    }
    void TearDown() override {
        application_.reset();
        overrideDataFolder({});
        fs::remove_all(root_);
    }

    struct Run {
        int pictures = 0;
        int picturesWithoutTick = 0;  // the first picture, which runs none, not counted
        int64_t longestWait = 0;
    };

    // The main loop for `span` of simulated time: a picture costs `render`, its swap `swap`.
    Run loop(app::FramePacer& pacer, int64_t span, int64_t render, int64_t swap) {
        Run run;
        int64_t& now = now_;
        const int64_t end = now + span;
        while (now < end) {
            const int64_t wait = pacer.untilNextPicture(now, application_->nextTickDue());
            run.longestWait = std::max(run.longestWait, wait);
            if (wait > 0) {
                now += std::min<int64_t>(wait, 10 * kMs);
                continue;
            }
            const int before = counter_->ticks;
            application_->runFrameAt(now);
            if (run.pictures > 0 && counter_->ticks == before) ++run.picturesWithoutTick;
            ++run.pictures;
            now += render + swap;
            pacer.swapTook(swap);
        }
        return run;
    }

    fs::path root_;
    std::unique_ptr<Application> application_;
    TickCounter* counter_ = nullptr;
    int64_t now_ = 10'000 * kMs;  // the simulated clock, running on from loop to loop
};

TEST_F(FramePacing, SwapsThatDoNotWaitGiveOnePictureATick) {
    struct Case {
        const char* what;
        bool synced;
        int64_t render;
        int64_t swap;
    };
    const Case cases[] = {
        {"no sync, quick pictures", false, kMs / 2, kMs / 10},
        {"no sync, slow swaps", false, 3 * kMs, 8 * kMs},
        {"sync granted but ignored", true, 2 * kMs, kMs / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        counter_->ticks = 0;
        app::FramePacer pacer(c.synced);
        const Run run = loop(pacer, 1'000 * kMs, c.render, c.swap);
        EXPECT_FALSE(pacer.swapsWait());
        EXPECT_EQ(run.picturesWithoutTick, 0);
        EXPECT_NEAR(counter_->ticks, 50, 1) << "the ticks keep their 50 a second";
        EXPECT_LE(run.pictures, counter_->ticks + 1);
        EXPECT_LE(run.longestWait, 20 * kMs + app::FramePacer::kTickMargin);
    }
}

TEST_F(FramePacing, PicturesSlowerThanATickStillEachRunATick) {
    app::FramePacer pacer(false);
    const Run run = loop(pacer, 1'000 * kMs, 30 * kMs, kMs);
    EXPECT_EQ(run.picturesWithoutTick, 0);
    EXPECT_NEAR(run.pictures, 1'000 / 31, 2);
}

TEST_F(FramePacing, SwapsThatWaitPaceThemselvesUntilTheyStopWaiting) {
    app::FramePacer pacer(true);
    // A 60 Hz display: every swap waits out the rest of its refresh.
    Run run = loop(pacer, 1'000 * kMs, 2 * kMs, 14 * kMs + 667'000);
    EXPECT_TRUE(pacer.swapsWait());
    EXPECT_NEAR(run.pictures, 60, 2) << "a picture every refresh";

    // Minimised: the swaps return at once, and the tick paces the pictures again.
    counter_->ticks = 0;
    run = loop(pacer, 1'000 * kMs, kMs / 2, kMs / 20);
    EXPECT_FALSE(pacer.swapsWait());
    EXPECT_LE(run.pictures, counter_->ticks + 30) << "only the first few swaps are taken to wait";
    EXPECT_NEAR(counter_->ticks, 50, 1);
}

}  // namespace
