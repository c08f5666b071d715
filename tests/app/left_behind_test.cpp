// A test that is killed in the middle (the test run's time limit, a person's Ctrl+C or kill) leaves
// no program behind: not the program it showed in a window, not the X server it showed it on; and
// it is killed by SIGTERM also after SDL was started in it. The test here plays the killed one in
// a process of its own, this test program run again on the one case below that holds a window
// open.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/running_program.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/whole_file.h"
#include "tests/harness/x_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kReadyFile = "VX_LEFT_BEHIND_READY";
// Generous: the held program starts under the sanitizers with a software GL driver.
constexpr auto kHeldStartLimit = std::chrono::seconds(180);

// What /proc says of a process: its parent, its state letter and when it started (which tells a
// process from a later one that got its id).
struct ProcessEntry {
    pid_t parent = 0;
    char state = '?';
    unsigned long long started = 0;
};

bool readEntry(pid_t pid, ProcessEntry& entry) {
    const std::string stat = vxtest::readWhole("/proc/" + std::to_string(pid) + "/stat");
    // The name, in parentheses, may hold blanks and parentheses of its own.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    fields >> entry.state >> entry.parent;
    // Fields 5 to 21 lie between the parent and the start time.
    for (int i = 5; i <= 21; ++i) fields >> skip;
    fields >> entry.started;
    return static_cast<bool>(fields);
}

// Every process below `root`, by id.
std::map<pid_t, ProcessEntry> descendants(pid_t root) {
    std::map<pid_t, ProcessEntry> all;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        ProcessEntry entry;
        if (readEntry(static_cast<pid_t>(std::stol(name)), entry)) all[static_cast<pid_t>(std::stol(name))] = entry;
    }
    std::map<pid_t, ProcessEntry> below;
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, entry] : all) {
            if (below.count(pid) == 0 && (entry.parent == root || below.count(entry.parent) != 0)) {
                below[pid] = entry;
                grew = true;
            }
        }
    }
    return below;
}

// The same process still there, and not just a dead one waiting to be reaped.
bool stillRunning(pid_t pid, const ProcessEntry& was) {
    ProcessEntry now;
    return readEntry(pid, now) && now.started == was.started && now.state != 'Z' && now.state != 'X';
}

// The killed test: a real program in a real X window, held until the process is killed. Run only
// by the test below, which sets where to say it is ready.
TEST(LeftBehind, DISABLED_HoldsAProgramInAWindowUntilKilled) {
    const char* ready = std::getenv(kReadyFile);
    if (ready == nullptr) GTEST_SKIP() << "run by LeftBehind.AKilledTestLeavesNoProgramNorXServer";
    // As the tests that start SDL in the test process do: SDL would take SIGTERM for a request to
    // quit, and the process would live on.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    const fs::path root = fs::path(ready).parent_path() / "held";
    fs::create_directories(root / "home");
    vxtest::buildSyntheticGame().writeTo(root / "Data");
    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root / "home"), root);
    ASSERT_TRUE(program.started());
    ASSERT_NE(x.waitForWindow("The Vexmoor Engine", kHeldStartLimit), 0u) << program.errors();
    vxtest::writeWhole(ready, "ready");
    // Killed long before this.
    std::this_thread::sleep_for(std::chrono::minutes(10));
}

TEST(LeftBehind, AKilledTestLeavesNoProgramNorXServer) {
    {
        vxtest::XSession probe;
        if (!probe.ok()) GTEST_SKIP() << "no X server: " << probe.why();
    }
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal == SIGKILL ? "SIGKILL" : "SIGTERM");
        const fs::path folder = fs::temp_directory_path() /
                                ("vx-left-behind-" + std::to_string(::getpid()) + "-" + std::to_string(signal));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path ready = folder / "ready";
        std::vector<std::string> environment;
        // Not this run's share of the cases, which may leave the held one out.
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::string(*e).rfind("GTEST_", 0) != 0) environment.emplace_back(*e);
        }
        environment.push_back(std::string(kReadyFile) + "=" + ready.string());
        // This very program, also when a rebuild has replaced its file meanwhile.
        vxtest::RunningProgram killed("/proc/self/exe",
                                      {"--gtest_filter=LeftBehind.DISABLED_HoldsAProgramInAWindowUntilKilled",
                                       "--gtest_also_run_disabled_tests"},
                                      environment, folder);
        ASSERT_TRUE(killed.started());
        const auto end = Clock::now() + kHeldStartLimit;
        while (!fs::exists(ready) && killed.running() && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(fs::exists(ready)) << killed.output() << killed.errors();

        const std::map<pid_t, ProcessEntry> started = descendants(killed.pid());
        // The X server and the program at least (the window manager is not asked for).
        ASSERT_GE(started.size(), 2u) << killed.output();
        ::kill(killed.pid(), signal);
        EXPECT_EQ(killed.wait(std::chrono::seconds(30)), -1);
        EXPECT_EQ(killed.signal(), signal);

        // The kernel ends them as their parent goes; a loaded machine takes a moment to.
        std::vector<pid_t> left;
        const auto gone = Clock::now() + std::chrono::seconds(60);
        do {
            left.clear();
            for (const auto& [pid, entry] : started) {
                if (stillRunning(pid, entry)) left.push_back(pid);
            }
            if (!left.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (!left.empty() && Clock::now() < gone);
        for (const pid_t pid : left) {
            std::string command = vxtest::readWhole("/proc/" + std::to_string(pid) + "/cmdline");
            std::replace(command.begin(), command.end(), '\0', ' ');
            ADD_FAILURE() << "left behind: " << command;
            ::kill(pid, SIGKILL);
        }
        fs::remove_all(folder);
    }
}

}  // namespace
