// The signals that ask the real program to end, as it meets them in its window: SIGTERM (a
// shutdown, a window manager's end), SIGINT (Ctrl+C in its terminal) and SIGHUP (its terminal
// closed) each end it cleanly, exit 0, rather than on the spot, as its close box does; a hang-up
// ignored at its start (nohup) stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

}  // namespace
