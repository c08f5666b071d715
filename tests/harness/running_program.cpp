#include "tests/harness/running_program.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

namespace vxtest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

pid_t startChild(const ChildSpec& spec) {
    // Everything the child touches is made before the fork: after it, only calls that are safe in
    // a copy of a threaded process.
    std::vector<char*> args;
    for (const std::string& a : spec.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    if (spec.environment != nullptr) {
        for (const std::string& e : *spec.environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    const std::string outPath = spec.outputFile.empty() ? "/dev/null" : spec.outputFile.string();
    const std::string errPath = spec.errorFile.empty() ? "/dev/null" : spec.errorFile.string();
    const std::string where = spec.folder.string();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        // Also here, so that a stop right after the start reaches the group.
        if (pid > 0) ::setpgid(pid, pid);
        return pid;
    }
    // A group of its own: what the program starts in turn is stopped with it, and a terminal's
    // Ctrl+C meant for the test run does not cut it short of its clean-up.
    ::setpgid(0, 0);
    // Started as from a terminal: a hang-up or interrupt that the test run itself ignores (a run
    // under nohup, a shell's background job) is not the program's to ignore. Only what it
    // inherits is changed; a test that wants one ignored sets that up in the command it starts.
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT}) ::signal(signal, SIG_DFL);
    if (!where.empty() && ::chdir(where.c_str()) != 0) ::_exit(127);
    const int in = spec.input >= 0 ? spec.input : ::open("/dev/null", O_RDONLY);
    const int o = spec.output >= 0 ? spec.output : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = spec.error >= 0 ? spec.error : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || in < 0) ::_exit(127);
    if (::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != spec.keep) ::close(fd);
    }
    if (spec.user && (::setgroups(0, nullptr) != 0 || ::setgid(*spec.user) != 0 || ::setuid(*spec.user) != 0)) {
        ::_exit(126);
    }
    // After the change of user, which clears it. The parent may have died before it was set: then
    // nobody would send the signal.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    if (spec.environment != nullptr) {
        ::execve(args[0], args.data(), envp.data());
    } else {
        ::execvp(args[0], args.data());
    }
    ::_exit(127);
}

namespace {

// To the child's group, or to the child alone when it has none of its own yet.
void signalGroup(pid_t pid, int signal) {
    if (::kill(-pid, signal) != 0) ::kill(pid, signal);
}

// Reaps the child once it has ended, and kills what it left in its group first: until it is
// reaped its id is nobody else's, so the group's id names no other group. False while it runs.
bool reapChild(pid_t pid, bool block, int& status) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) != 0 ||
        info.si_pid != pid) {
        return false;
    }
    ::kill(-pid, SIGKILL);
    return ::waitpid(pid, &status, 0) == pid;
}

}  // namespace

int endChild(pid_t pid, std::chrono::milliseconds grace) {
    if (pid <= 0) return -1;
    signalGroup(pid, grace.count() > 0 ? SIGTERM : SIGKILL);
    const auto deadline = Clock::now() + grace;
    int status = 0;
    while (!reapChild(pid, false, status)) {
        if (Clock::now() > deadline) {
            signalGroup(pid, SIGKILL);
            if (!reapChild(pid, true, status)) return -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool sendUntil(const std::function<void()>& send, const std::function<bool()>& seen,
        std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    // Long enough that a slow effect is seldom taken for a lost input: a second press of a key
    // that toggles would undo the first.
    auto wait = std::chrono::milliseconds(10000);
    // Sent the first time whatever the picture shows: a picture read just before may still show
    // the state an earlier input left.
    do {
        send();
        const auto next = std::min(Clock::now() + wait, end);
        while (Clock::now() < next) {
            if (seen()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        wait = std::min(wait * 2, std::chrono::milliseconds(30000));
    } while (Clock::now() < end && !seen());
    return seen();
}

RunningProgram::RunningProgram(const fs::path& program, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment, const fs::path& folder, std::optional<uid_t> user)
    : folder_(folder) {
    ChildSpec spec;
    spec.argv = {program.string()};
    spec.argv.insert(spec.argv.end(), arguments.begin(), arguments.end());
    spec.environment = &environment;
    spec.folder = folder;
    spec.outputFile = folder / "stdout.txt";
    spec.errorFile = folder / "stderr.txt";
    spec.user = user;
    pid_ = startChild(spec);
}

RunningProgram::~RunningProgram() { stop(); }

bool RunningProgram::reap(bool block) {
    if (ended_ || pid_ <= 0) return true;
    int status = 0;
    if (!reapChild(pid_, block, status)) return false;
    ended_ = true;
    if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
    return true;
}

bool RunningProgram::running() { return !reap(false); }

int RunningProgram::wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!reap(false)) {
        if (Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

void RunningProgram::stop() {
    if (pid_ <= 0 || ended_) return;
    signalGroup(pid_, SIGTERM);
    // A sanitized program writes its settings and leak report on the way out.
    if (wait(std::chrono::seconds(20)) == -1 && !ended_) kill();
}

void RunningProgram::kill() {
    if (pid_ <= 0 || ended_) return;
    signalGroup(pid_, SIGKILL);
    reap(true);
}

std::string RunningProgram::errors() const {
    std::ifstream in(folder_ / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string RunningProgram::output() const {
    std::ifstream in(folder_ / "stdout.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vxtest
