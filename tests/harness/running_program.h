// Programs a test starts: each in a process group of its own, and killed when the test's process
// dies, however it dies (a failed assertion's early return, the test run's time limit, SIGTERM,
// SIGKILL). A program the test forgot, or could not stop, never outlives it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vxtest {

struct ChildSpec {
    // argv[0] is a path; with no `environment` a bare name is looked up in PATH.
    std::vector<std::string> argv;
    // The child's whole environment; null: this process's.
    const std::vector<std::string>* environment = nullptr;
    // Its working directory; empty: this process's.
    std::filesystem::path folder;
    // Standard input from this descriptor, else from /dev/null.
    int input = -1;
    // Standard output to this descriptor, else to `outputFile`, else to /dev/null; the same for
    // standard error.
    int output = -1;
    std::filesystem::path outputFile;
    int error = -1;
    std::filesystem::path errorFile;
    // A descriptor left open in the child (all others above 2 are closed).
    int keep = -1;
    // The user (and group) it runs as; the caller's when not given.
    std::optional<uid_t> user;
};

// Starts the child; -1 when it cannot.
pid_t startChild(const ChildSpec& spec);

// SIGTERM to the child's group, SIGKILL to it after `grace` (at once when it is 0); reaps the child.
// Its exit status, or -1 when a signal ended it.
int endChild(pid_t pid, std::chrono::milliseconds grace);

// Sends an input until its effect shows: `send`, then up to a wait that grows from 10 seconds
// to 30 for `seen`, then `send` again, until `limit`. An input lost on a loaded machine (a key
// that came between two frames' reads, a click before the window took it) costs a wait, not the
// test. Only for inputs whose repeat after the effect came is harmless or cannot happen (the
// effect is checked before each send but the first). True once `seen` holds.
bool sendUntil(const std::function<void()>& send, const std::function<bool()>& seen,
        std::chrono::milliseconds limit);

// A program started in `folder` with `arguments` and `environment`; its standard error goes to
// `folder`/stderr.txt and its standard output to `folder`/stdout.txt. It is stopped when this goes,
// and when the test's process dies first.
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, const std::filesystem::path& folder,
            std::optional<uid_t> user = std::nullopt);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running();
    // Waits for the end up to `limit`: the exit status, or -1 when a signal ended it or it still runs.
    int wait(std::chrono::milliseconds limit);
    // SIGTERM, then SIGKILL when it has not ended after a grace time.
    void stop();
    // SIGKILL, at once.
    void kill();
    std::string errors() const;
    std::string output() const;
    // The signal that ended it, or 0.
    int signal() const { return signal_; }

private:
    bool reap(bool block);

    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
    int signal_ = 0;
    std::filesystem::path folder_;
};

}  // namespace vxtest
