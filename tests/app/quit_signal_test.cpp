// The signals that ask the real program to end, as it meets them in its window: SIGTERM (a
// shutdown, a window manager's end), SIGINT (Ctrl+C in its terminal) and SIGHUP (its terminal
// closed) each end it cleanly, exit 0, rather than on the spot, as its close box does; a hang-up
// ignored at its start (nohup) stays ignored. Killed outright, it takes its message box with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/message_box.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/running_program.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;

TEST(QuitSignal, EachSignalThatAsksTheProgramToEndEndsItCleanly) {
    vxtest::XSession x;
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    const fs::path root = fs::temp_directory_path() / ("vx-quit-signal-" + std::to_string(::getpid()));
    fs::remove_all(root);
    vxtest::buildSyntheticGame().writeTo(root / "Data");
    // 0: the window's close box, the window manager's way to ask the same.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, 0}) {
        SCOPED_TRACE(signal == 0 ? "the close box" : ::strsignal(signal));
        vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root / "home"), root);
        ASSERT_TRUE(program.started());
        // Its window shows once the program takes the signals as requests.
        const unsigned long window = x.waitForWindow(syntheticdata::kTitle, std::chrono::seconds(120));
        ASSERT_NE(window, 0u) << program.errors();
        if (signal == 0) {
            x.askToClose(window);
        } else {
            ::kill(program.pid(), signal);
        }
        EXPECT_EQ(program.wait(std::chrono::seconds(60)), 0) << program.errors();
        EXPECT_EQ(program.signal(), 0) << "ended by the signal itself";
        // The next program's window is not to be taken for this one's.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end && !x.windowsTitled(syntheticdata::kTitle).empty();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    fs::remove_all(root);
}

// Whether /proc says the process ignores `signal`.
bool ignoredByProcess(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigIgn:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return ((mask >> (signal - 1)) & 1u) != 0;
    }
    return false;
}

// Started with the hang-up ignored (nohup, or a shell's trap), the program keeps it so: its terminal
// closing leaves it running, and SIGTERM still ends it cleanly.
TEST(QuitSignal, AHangUpIgnoredAtTheStartStaysIgnored) {
    vxtest::XSession x;
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    const fs::path root = fs::temp_directory_path() / ("vx-quit-nohup-" + std::to_string(::getpid()));
    fs::remove_all(root);
    vxtest::buildSyntheticGame().writeTo(root / "Data");
    vxtest::RunningProgram program("/bin/sh", {"-c", "trap '' HUP && exec \"$0\"", VX_PROGRAM_PATH},
                                   x.environment(root / "home"), root);
    ASSERT_TRUE(program.started());
    // Its signals are set up before its window shows.
    ASSERT_NE(x.waitForWindow(syntheticdata::kTitle, std::chrono::seconds(120)), 0u) << program.errors();
    EXPECT_TRUE(ignoredByProcess(program.pid(), SIGHUP)) << "the program no longer ignores the hang-up";
    ::kill(program.pid(), SIGHUP);
    // A hang-up taken as a request to end ends the program within a few seconds, even on a loaded
    // machine.
    EXPECT_EQ(program.wait(std::chrono::seconds(15)), -1) << "the ignored hang-up ended the program\n"
                                                          << program.errors();
    ASSERT_TRUE(program.running());
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(std::chrono::seconds(60)), 0) << program.errors();
    fs::remove_all(root);
}

// Killed outright (SIGKILL: nothing of the program's runs at its end), the program takes its box
// with it: the box's own process is told of the death and ends its whole group, the copy of itself
// that holds the box's window included, rather than wait for that copy for ever with the box on
// the screen. A box before the game window, and one over it.
TEST(QuitSignal, AProgramKilledOutrightTakesItsMessageBoxWithIt) {
    vxtest::XSession x;
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    const fs::path root = fs::temp_directory_path() / ("vx-quit-killed-" + std::to_string(::getpid()));
    const struct {
        const char* name;
        bool window;
    } cases[] = {{"the data folder's box, before any window", false}, {"a box over the game window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root / "home");
        if (c.window) {
            vxtest::buildSyntheticGame().writeTo(root / "Data");
            // A saved game's file that is a folder: the start says so in a box over the window.
            fs::create_directories(root / "home" / syntheticdata::kTitle / "profile" / "cloud" / "levelstart.bin" /
                                   "the person's");
        }
        vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root / "home"), root);
        ASSERT_TRUE(program.started());
        unsigned long game = 0;
        if (c.window) {
            game = x.waitForWindow(syntheticdata::kTitle, std::chrono::seconds(120));
            ASSERT_NE(game, 0u) << program.errors();
        }
        const unsigned long box =
                vxtest::waitForMessageBox(x, program, syntheticdata::kTitle, game, std::chrono::seconds(120));
        ASSERT_NE(box, 0u) << "no message box came up\n" << program.errors();
        // The box's window is up, so the copy that holds it is among them.
        const std::vector<pid_t> boxes = vxtest::descendantsOf(program.pid());
        ASSERT_FALSE(boxes.empty());

        ::kill(program.pid(), SIGKILL);
        const auto left = [&] {
            std::string what;
            for (const pid_t p : boxes) {
                if (!vxtest::processEnded(p)) what += " process " + std::to_string(p);
            }
            for (const unsigned long w : x.windowsTitled(syntheticdata::kTitle)) {
                if (w == box) what += " the box's window";
            }
            return what;
        };
        // The kernel tells the box's process at once; a loaded machine takes a moment to end them.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < end && !left().empty();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(left(), "") << "the box outlived the killed program";
        // What outlived it is this test's to end.
        for (const pid_t p : boxes) {
            if (!vxtest::processEnded(p)) ::kill(p, SIGKILL);
        }
        program.wait(std::chrono::seconds(60));
    }
    fs::remove_all(root);
}

}  // namespace
