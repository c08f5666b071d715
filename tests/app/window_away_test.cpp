// The real program in a real X window: while the window is minimised or unmapped the program draws
// no picture, and it draws again as soon as the window is back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/window_away.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program ends after this many pictures: a program that went on drawing while its window was
// away would draw them within kAway even at a picture every 1.5 s, which is slower than the
// slowest run seen (software GL and the sanitizers: about 3 a second). The window is sent away
// as soon as it is there, while the application is still starting, so none is drawn before.
constexpr int kPictures = 6;
constexpr auto kAway = std::chrono::seconds(10);

TEST(WindowAway, TheProgramDrawsNothingWhileItsWindowIsAwayAndGoesOnWhenItIsBack) {
    const struct {
        const char* name;
        bool windowManager;  // minimised through it as a person's click would, or unmapped without one
    } cases[] = {
        {"unmapped, no window manager", false},
        {"minimised by the window manager", true},
    };
    const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = fs::temp_directory_path() /
                              ("vx-window-away-" + std::to_string(::getpid()) + (c.windowManager ? "-wm" : ""));
        fs::remove_all(root);
        fs::create_directories(root / "home");
        game.writeTo(root / "Data");
        {
            vxtest::XSession session(c.windowManager);
            ASSERT_TRUE(session.ok()) << session.why();
            std::vector<std::string> environment = session.environment(root / "home");
            environment.push_back("VX_QUIT_AFTER_FRAMES=" + std::to_string(kPictures));
            vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, environment, root);
            ASSERT_TRUE(program.started());
            const unsigned long window = session.waitForWindow("The Vexmoor Engine", std::chrono::seconds(120));
            ASSERT_NE(window, 0u) << program.errors();

            // At once: the application is still starting, so few pictures if any are drawn yet.
            ASSERT_TRUE(vxtest::sendWindowAway(session.display(), window, c.windowManager));
            // A program that went on drawing would have drawn its pictures and ended by now.
            bool ended = false;
            for (const auto end = Clock::now() + kAway; !ended && Clock::now() < end;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ended = !program.running();
            }
            EXPECT_FALSE(ended) << "the program drew its " << kPictures << " pictures while its window was away\n"
                                << program.errors();
            if (!ended) {
                ASSERT_TRUE(vxtest::bringWindowBack(session.display(), window));
                EXPECT_EQ(program.wait(std::chrono::seconds(120)), 0)
                    << "the program did not draw its pictures once its window was back\n"
                    << program.errors();
            }
        }
        fs::remove_all(root);
    }
}

}  // namespace
