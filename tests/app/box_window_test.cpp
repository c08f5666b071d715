// The game window under the program's message box, as a person meets it: uncovered while the box
// is up it shows again what it showed, its menu bar included, and what is pressed in it
// meanwhile does nothing, then or once the box has gone, as in a window under a modal box.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/message_box.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/ui_text.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vxtest::XSession;
using Picture = XSession::Picture;
using syntheticdata::kTitle;

// Generous: a sanitized program on a software GL driver, on a machine running every test.
constexpr auto kBoxStep = 120s;

bool uiTextShown(const Picture& p, const std::string& text) { return !uitext::find(p, text).empty(); }
bool menuBarIn(const Picture& p) { return uiTextShown(p, "Options") && uiTextShown(p, "Window"); }
bool colourIn(const Picture& p, uint32_t colour) {
    return std::find(p.pixels.begin(), p.pixels.end(), colour) != p.pixels.end();
}
// The About dialog, and the bindings dialog.
bool aboutBoxIn(const Picture& p) { return uiTextShown(p, "About The Vexmoor Engine - Remastered"); }
bool bindingsIn(const Picture& p) { return uiTextShown(p, "Joystick Bindings"); }

TEST(BoxWindow, UnderTheStartUpBoxTheWindowShowsItsMenuBarAndTakesNoKey) {
    XSession x;
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    const fs::path root = fs::temp_directory_path() / ("vx-box-window-" + std::to_string(::getpid()));
    fs::remove_all(root);
    vxtest::buildSyntheticGame().writeTo(root / "Data");
    // A saved game's file that is a folder: the start says so in its box.
    fs::create_directories(root / "home" / kTitle / "profile" / "cloud" / "levelstart.bin" / "the person's");

    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root / "home"), root);
    ASSERT_TRUE(program.started());
    const unsigned long game = x.waitForWindow(kTitle, kBoxStep);
    ASSERT_NE(game, 0u) << program.errors();
    const unsigned long box = vxtest::waitForMessageBox(x, program, kTitle, game, kBoxStep);
    ASSERT_NE(box, 0u) << "no message box came up\n" << program.errors();
    // Apart, so that the whole game window can be read back.
    x.move(game, 0, 0);
    x.move(box, 760, 640);
    const auto keep = [&](const char* what) {
        const fs::path kept = fs::temp_directory_path() / ("vx-box-window-" + std::string(what) + ".ppm");
        XSession::savePpm(x.capture(game), kept);
        return std::string(" (the window's picture is kept in ") + kept.string() + ")\n" + program.errors();
    };

    // Uncovered: drawn again where the cover lay, with the menu bar along its top. The server
    // shows the window's black background there until the program has drawn it.
    constexpr uint32_t kCover = 0xFF00FF;
    bool redrawn = false;
    Picture uncovered;
    for (int i = 0; i < 3 && !redrawn; ++i) {
        x.coverAndUncover(x.geometry(game), kCover);
        for (const auto end = Clock::now() + 10s; Clock::now() < end && !redrawn;) {
            std::this_thread::sleep_for(50ms);
            uncovered = x.capture(game);
            redrawn = uncovered.width > 0 && !colourIn(uncovered, kCover) && menuBarIn(uncovered);
        }
    }
    ASSERT_TRUE(redrawn) << "the window was not drawn again, with its menu bar, where it was uncovered"
                         << keep("uncovered");

    // Alt+J, which opens the bindings dialog, in the game window.
    x.focus(game);
    x.press("alt");
    const bool delivered = x.quickTap(game, "j", 50ms);
    x.release("alt");
    ASSERT_TRUE(delivered) << "the server did not give the game window the key";
    ASSERT_TRUE(program.running()) << program.errors();
    ASSERT_TRUE(vxtest::closeMessageBox(x, program, kTitle, box, kBoxStep)) << "the box stayed up\n" << program.errors();

    // The About box asked for after it: what came before in the window's events has been acted
    // on by the time it shows, and the bindings dialog must not have opened (it would keep the
    // About box from showing).
    x.focus(game);
    Picture after;
    ASSERT_TRUE(vxtest::sendUntil([&] { x.tap("alt+slash"); },
                                  [&] {
                                      after = x.capture(game);
                                      return aboutBoxIn(after) || bindingsIn(after);
                                  },
                                  kBoxStep))
        << "Alt+/ did not show the About box" << keep("after");
    ASSERT_FALSE(bindingsIn(after)) << "what was pressed under the box acted once it went"
                                    << keep("after");
    // The same keys now act: the dialog is found when it shows.
    ASSERT_TRUE(vxtest::sendUntil([&] { x.tap("Escape"); }, [&] { return !aboutBoxIn(x.capture(game)); }, kBoxStep))
        << keep("about");
    EXPECT_TRUE(vxtest::sendUntil([&] { x.tap("alt+j"); }, [&] { return bindingsIn(x.capture(game)); }, kBoxStep))
        << "Alt+J after the box did not show the bindings dialog" << keep("bindings");

    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(kBoxStep), 0) << program.errors();
    fs::remove_all(root);
}

}  // namespace
