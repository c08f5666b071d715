// The main loop with the real application, driven by the window's events as SDL delivers them:
// a minimised or hidden window gets no picture while the ticks go on, and a window shown again
// gets one on the next turn.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/application.h"
#include "app/main_loop.h"
#include "app/shell.h"
#include "platform/window.h"
#include "states/state.h"
#include "tests/harness/user_folder.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A root state that counts its ticks.
class TickCountingRoot final : public State {
public:
    void update(const FrameTimer&) override { ++updates; }
    int64_t updates = 0;
};

// The window: the test's GL context stands in for its own; the UI layer runs real ImGui frames;
// a synced window's swap waits as one that waits for the display would.
class TestWindow final : public platform::IMainWindow, public platform::IGlSurface {
public:
    explicit TestWindow(bool synced) : synced_(synced) {}

    void clientSize(int& w, int& h) const override {
        w = 640;
        h = 400;
    }
    void setClientSize(int, int) override {}
    void largestClientSize(int& w, int& h) const override {
        w = 1920;
        h = 1080;
    }
    void position(int& x, int& y) const override { x = y = 0; }
    void setPosition(int, int) override {}
    void setMenuBarShown(bool) override {}
    bool menuBarShown() const override { return true; }
    void setFullscreen(bool) override {}
    bool minimized() const override { return false; }
    void showCursor(int) override {}

    void makeCurrent() override {}
    void swapBuffers() override {
        ++swaps;
        if (synced_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bool swapsSynced() const override { return synced_; }
    void beginUi() override {
        ++uiFrames;
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
    }
    void endUi() override { ImGui::Render(); }
    void drawableSize(int& w, int& h) const override {
        w = 640;
        h = 419;
    }

    int64_t swaps = 0;
    int64_t uiFrames = 0;

private:
    bool synced_;
};

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures::ensureGlContext());
        root_ = vxtest::makeUserFolder("vx-main-loop");
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(640.0f, 419.0f);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        application = std::make_unique<Application>();
        auto root = std::make_unique<TickCountingRoot>();
        counting = root.get();
        application->rootState = std::move(root);
    }
    void TearDown() override {
        application.reset();
        ImGui::DestroyContext();
        vxtest::removeUserFolder(root_);
    }

    // Turns of the loop for a while; how many there were.
    static int64_t turnsFor(app::MainLoop& loop, std::chrono::milliseconds span) {
        int64_t turns = 0;
        for (const auto end = Clock::now() + span; Clock::now() < end; ++turns) EXPECT_TRUE(loop.turn());
        return turns;
    }

    fs::path root_;
    std::unique_ptr<Application> application;
    TickCountingRoot* counting = nullptr;
};

TEST_F(MainLoopTest, AWindowThatShowsNothingGetsNoPictureWhileTheTicksGoOn) {
    const struct {
        const char* name;
        SDL_WindowEventID away;
        SDL_WindowEventID back;
        bool synced;  // swaps that wait for the display pace the loop while it draws
    } cases[] = {
        {"minimised, restored", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, false},
        {"hidden, shown", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, false},
        {"minimised, maximised, swaps synced", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow window(c.synced);
        app::Shell shell(window, nullptr);
        shell.setApplication(application.get());
        app::MainLoop loop(window, shell, *application, {});

        // A shown window is drawn, also after a window that was away in the case before.
        for (const auto end = Clock::now() + std::chrono::seconds(20); loop.pictures() < 5 && Clock::now() < end;) {
            EXPECT_TRUE(loop.turn());
        }
        ASSERT_EQ(loop.pictures(), 5) << "a shown window is drawn";

        pushWindowEvent(c.away);
        loop.turn();  // takes the event after whatever it drew
        EXPECT_FALSE(shell.windowShows());
        const int64_t pictures = loop.pictures();
        const int64_t swaps = window.swaps;
        const int64_t uiFrames = window.uiFrames;
        const int64_t updates = counting->updates;
        const int64_t turns = turnsFor(loop, std::chrono::milliseconds(600));
        EXPECT_EQ(loop.pictures() - pictures, 0) << "pictures drawn while the window showed nothing";
        EXPECT_EQ(window.swaps - swaps, 0);
        EXPECT_EQ(window.uiFrames - uiFrames, 0);
        // 30 ticks are due; a loaded machine may run fewer, never none.
        EXPECT_GE(counting->updates - updates, 5) << "the ticks stopped with the pictures";
        EXPECT_LE(counting->updates - updates, 33) << "more ticks than the time holds";
        // A loop that spun would turn thousands of times; one that waits turns about once a tick.
        EXPECT_LT(turns, 600) << "the loop does not wait while it draws nothing";

        pushWindowEvent(c.back);
        loop.turn();  // takes the event
        EXPECT_TRUE(shell.windowShows());
        const int64_t before = loop.pictures();
        loop.turn();
        EXPECT_EQ(loop.pictures(), before + 1) << "the first turn after the window shows again draws";
        shell.setApplication(nullptr);
    }
}

}  // namespace
