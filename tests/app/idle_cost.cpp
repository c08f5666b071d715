// What the program costs while it waits: a timed program, not a test.
//
//   app_idle_cost [seconds]
//
// 1. The game thread on the synthetic game, with the application's 50 Hz vertical blanks, (a) in
//    the intro waiting for fire and (b) in level 1 with a crowd of enemies: its processor time
//    per wall second (its share of one core).
// 2. The application itself, headless (offscreen video, null sound, single-threaded software
//    GL) on the synthetic data folder: pictures rendered per second, the main thread's processor
//    time per picture and the game thread's share of a core. It is started twice, for a short
//    and a long run, and the difference is reported, so the start-up is left out.
//
// 3. The program itself in an X window of its own (Xvfb with a window manager) on the synthetic
//    data folder, with the GL driver's threads as a user's run has them: the main thread's, the
//    game thread's and the whole process's processor time per wall second, first while the
//    window shows and then while it is minimised.
//
// Each figure is measured over `seconds` of wall time (3 by default). A thread's processor time
// is read from /proc (the kernel's scheduler clock, in nanoseconds); the game thread is the one
// named "game", or the busiest one but the main thread where threads carry no names.
#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "chips/audio_channels.h"
#include "chips/copper.h"
#include "game/game_vars.h"
#include "platform/paths.h"
#include "render/display.h"
#include "render/planar.h"
#include "runtime/game_thread.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/game_run.h"
#include "tests/harness/host_outputs.h"
#include "tests/harness/synthetic_crowd.h"
#include "tests/harness/synthetic_game.h"
#include "tests/app/window_away.h"
#include "tests/harness/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Sim68k;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "app_idle_cost: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

int64_t nanosecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Processor time of thread `tid` of this process, in nanoseconds.
int64_t threadCpu(int tid) {
    const std::string stat = readLine("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    return stat.empty() ? 0 : std::atoll(stat.c_str());
}

// The game thread of this process: named "game", else the busiest one but the main thread.
int gameThreadId() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return 0;
    int named = 0;
    int busiest = 0;
    int64_t most = -1;
    const int self = static_cast<int>(getpid());
    while (const dirent* e = readdir(tasks)) {
        const int tid = std::atoi(e->d_name);
        if (tid <= 0 || tid == self) continue;
        if (readLine("/proc/self/task/" + std::to_string(tid) + "/comm") == "game") named = tid;
        if (const int64_t cpu = threadCpu(tid); cpu > most) {
            most = cpu;
            busiest = tid;
        }
    }
    closedir(tasks);
    return named != 0 ? named : busiest;
}

// Processor time of thread `tid` of process `pid`, in nanoseconds.
int64_t threadCpuOf(int pid, int tid) {
    const std::string stat =
        readLine("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
    return stat.empty() ? 0 : std::atoll(stat.c_str());
}

// What a process's threads have used so far: its main thread, its game thread and all of them.
struct ProcessCpu {
    int64_t main = 0;
    int64_t game = 0;
    int64_t all = 0;
    std::map<std::string, int64_t> byName;  // the other threads, summed by their names
};
ProcessCpu processCpu(int pid) {
    ProcessCpu cpu;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return cpu;
    while (const dirent* e = readdir(dir)) {
        const int tid = std::atoi(e->d_name);
        if (tid <= 0) continue;
        const int64_t used = threadCpuOf(pid, tid);
        cpu.all += used;
        const std::string name = readLine(tasks + "/" + std::to_string(tid) + "/comm");
        if (tid == pid) {
            cpu.main = used;
        } else if (name == "game") {
            cpu.game = used;
        } else {
            cpu.byName[name] += used;
        }
    }
    closedir(dir);
    return cpu;
}

// The vertical blanks the application's tick raises, 50 a second, for `seconds`.
void tickFor(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (auto next = Clock::now(); next < end;) {
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
        vblankPending.store(true);
    }
}

// The game thread's share of a core over `seconds` of ticks after `warmUp` seconds of them.
double gameThreadShare(double warmUp, double seconds) {
    tickFor(warmUp);
    const int tid = gameThreadId();
    if (tid == 0) fail("no game thread");
    const int64_t cpu = threadCpu(tid);
    const auto start = Clock::now();
    tickFor(seconds);
    return static_cast<double>(threadCpu(tid) - cpu) / static_cast<double>(nanosecondsSince(start));
}


// The game thread from the boot on, nobody pressing fire.
double introWaitingForFire(double seconds) {
    const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    vxtest::GameRun run(game);
    std::string error;
    if (!run.freshMachine(&error)) fail(error);
    vxtest::HostOutputs outputs;
    hookProbe = nullptr;
    vblankSleep = &sleepAfterVblank;
    GameThread thread;
    thread.start();
    // The intro takes fire after 120 frames.
    return gameThreadShare(4.0, seconds);
}

// Level 1 with 20 enemies revived and 10 copies of them: reached by the test harness, saved,
// and loaded by the game thread.
double levelOneWithEnemies(double seconds) {
    constexpr uint64_t kLevelStart = 340;
    constexpr uint64_t kSaveAt = 400;
    const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    vxtest::GameRun run(game);
    run.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {335, false, 0}};
    std::string error;
    if (!run.freshMachine(&error)) fail(error);
    vxtest::HostOutputs outputs;
    if (!run.bootToFrontEnd()) fail("the boot did not reach the front end");
    int copies = 0;
    run.onFrame = [&](uint64_t frame) {
        if (frame == kLevelStart && !vxtest::parkCrowd(20, &error)) fail(error);
        if (frame > kLevelStart && copies == 0 && vxtest::behavingEntities() >= 20) {
            copies = vxtest::cloneCrowdIntoEffectPool(10);
        }
    };
    run.saveAtFrame = kSaveAt;
    run.stopAtFrame = kSaveAt + 2;
    if (!run.enterLevelOne().empty()) fail("an unbuilt routine was reached");
    if (copies == 0 || run.snapshots.count("whole_game.bin") == 0) fail("the level with its crowd was not saved");
    hookProbe = nullptr;
    vblankSleep = &sleepAfterVblank;
    runState = Running;
    if (!requestSnapshotLoad("whole_game.bin", true)) fail("the snapshot load was refused");
    GameThread thread;
    thread.start();
    const double share = gameThreadShare(1.0, seconds);
    if (vxtest::behavingEntities() < 20) fail("the crowd did not stay alive");
    return share;
}

// ---- The application, headless ----

struct AppRun {
    int64_t pictures = 0;
    int64_t wall = 0;     // nanoseconds from the application's start to its end
    int64_t mainCpu = 0;  // the main thread's processor time over the same
    int64_t gameCpu = 0;  // the game thread's, from 2 s on to the last look before its end
    int64_t gameWall = 0;
};

// In a child process: runs the program for `pictures` and prints what it measured.
int appChild(const char* program, int64_t pictures) {
    AppRun r;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        const auto start = Clock::now();
        int tid = 0;
        int64_t first = 0;
        Clock::time_point firstAt;
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (tid == 0 && nanosecondsSince(start) >= 2'000'000'000) {
                tid = gameThreadId();
                first = threadCpu(tid);
                firstAt = Clock::now();
            } else if (tid != 0) {
                if (const int64_t cpu = threadCpu(tid); cpu > 0) {
                    r.gameCpu = cpu - first;
                    r.gameWall = nanosecondsSince(firstAt);
                }
            }
        }
    });
    setenv("VX_QUIT_AFTER_FRAMES", std::to_string(pictures).c_str(), 1);
    timespec cpu0{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    const auto start = Clock::now();
    char* argv[] = {const_cast<char*>(program), nullptr};
    const int status = app::runProgram(1, argv);
    r.wall = nanosecondsSince(start);
    timespec cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    done.store(true);
    watcher.join();
    r.mainCpu = (cpu1.tv_sec - cpu0.tv_sec) * 1'000'000'000 + (cpu1.tv_nsec - cpu0.tv_nsec);
    r.pictures = pictures;
    std::printf("%lld %lld %lld %lld %lld\n", static_cast<long long>(r.pictures), static_cast<long long>(r.wall),
                static_cast<long long>(r.mainCpu), static_cast<long long>(r.gameCpu),
                static_cast<long long>(r.gameWall));
    return status;
}

AppRun runApplication(const std::filesystem::path& root, int64_t pictures) {
    std::vector<std::string> environment = syntheticdata::headlessEnvironment(root / "home");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string count = std::to_string(pictures);
    const std::string folder = root.string();
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>("--application"),
                    const_cast<char*>(count.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    int out[2];
    if (pipe(out) != 0) fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) fail("cannot start the program");
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    AppRun r;
    long long v[5] = {};
    // The program's own report lines come first; the measurement is the last line.
    const size_t last = text.find_last_of('\n', text.size() >= 2 ? text.size() - 2 : 0);
    const std::string line = last == std::string::npos ? text : text.substr(last + 1);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(line.c_str(), "%lld %lld %lld %lld %lld", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) {
        fail("the application run failed: " + text);
    }
    r.pictures = v[0];
    r.wall = v[1];
    r.mainCpu = v[2];
    r.gameCpu = v[3];
    r.gameWall = v[4];
    return r;
}

// Shares of a core over `seconds` of the program's run, from now on.
struct Shares {
    double main = 0;
    double game = 0;
    double all = 0;
    std::string busiestOther;  // the busiest of the other threads by name, and its share
    double busiestOtherShare = 0;
};
Shares sharesOver(int pid, double seconds) {
    const ProcessCpu before = processCpu(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const ProcessCpu after = processCpu(pid);
    const double wall = static_cast<double>(nanosecondsSince(start));
    Shares shares{static_cast<double>(after.main - before.main) / wall,
                  static_cast<double>(after.game - before.game) / wall,
                  static_cast<double>(after.all - before.all) / wall, "", 0.0};
    for (const auto& [name, used] : after.byName) {
        const auto earlier = before.byName.find(name);
        const double share =
            static_cast<double>(used - (earlier == before.byName.end() ? 0 : earlier->second)) / wall;
        if (share > shares.busiestOtherShare) {
            shares.busiestOther = name;
            shares.busiestOtherShare = share;
        }
    }
    return shares;
}

void printShares(const char* what, const Shares& s) {
    std::printf("program in an X window, %-10s main thread %5.1f%%, game thread %5.1f%%, whole process %5.1f%% of a "
                "core (busiest other thread: \"%s\", %.1f%%)\n",
                what, 100.0 * s.main, 100.0 * s.game, 100.0 * s.all, s.busiestOther.c_str(),
                100.0 * s.busiestOtherShare);
}

// The real program in a window on an X server of its own, shown, then minimised by the window
// manager as a person's click would.
void programShownAndMinimised(const std::filesystem::path& root, double seconds) {
    vxtest::XSession session(true);
    if (!session.ok()) {
        std::printf("program in an X window: not measured (%s)\n", session.why().c_str());
        return;
    }
    std::vector<std::string> environment;
    // The GL driver's threads as a user's run has them: they are part of what a picture costs.
    for (const std::string& e : session.environment(root / "home")) {
        if (e.rfind("LP_NUM_THREADS=", 0) != 0) environment.push_back(e);
    }
    // Said without leaving at once, so that the program and the X server are stopped.
    const auto notMeasured = [](const std::string& why) {
        std::printf("program in an X window: not measured (%s)\n", why.c_str());
    };
    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, environment, root);
    if (!program.started()) return notMeasured("cannot start " + std::string(VX_PROGRAM_PATH));
    const unsigned long window = session.waitForWindow("The Vexmoor Engine", std::chrono::seconds(60));
    if (window == 0) return notMeasured("the window did not appear: " + program.errors());
    // Past the start-up: the front end runs.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const int pid = static_cast<int>(program.pid());
    printShares("shown:", sharesOver(pid, seconds));

    if (!vxtest::sendWindowAway(session.display(), window, true)) return notMeasured("cannot reach " + session.display());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    printShares("minimised:", sharesOver(pid, seconds));
    if (!program.running()) return notMeasured("the program ended: " + program.errors());
    program.stop();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--application") == 0) {
        if (chdir(argv[3]) != 0) fail("no folder " + std::string(argv[3]));
        return appChild(argv[0], std::atoll(argv[2]));
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (seconds <= 0) fail("usage: app_idle_cost [seconds]");

    std::printf("game thread, intro waiting for fire:   %5.1f%% of a core\n", 100.0 * introWaitingForFire(seconds));
    std::printf("game thread, level 1 with its enemies: %5.1f%% of a core\n", 100.0 * levelOneWithEnemies(seconds));

    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vexmoor-idle-cost-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "home");
    vxtest::buildSyntheticGame().writeTo(root / "Data");
    const int64_t shortRun = 50;
    const int64_t longRun = shortRun + static_cast<int64_t>(seconds * 50.0);
    const AppRun a = runApplication(root, shortRun);
    const AppRun b = runApplication(root, longRun);
    const double wall = static_cast<double>(b.wall - a.wall) * 1e-9;
    const double pictures = static_cast<double>(b.pictures - a.pictures);
    std::printf("application, headless: %.1f pictures/s, main thread %.2f ms a picture, game thread %.1f%% of a core\n",
                pictures / wall, static_cast<double>(b.mainCpu - a.mainCpu) * 1e-6 / pictures,
                b.gameWall > 0 ? 100.0 * static_cast<double>(b.gameCpu) / static_cast<double>(b.gameWall) : 0.0);
    std::fflush(stdout);
    programShownAndMinimised(root, seconds);
    std::filesystem::remove_all(root);
    return 0;
}
