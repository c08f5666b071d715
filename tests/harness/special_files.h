// Files that are not regular files, made in a test's own folder: a pipe with a watch on whoever
// opens it, and a socket's name left behind.
#pragma once

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

namespace vxtest {

// Notes whoever opens `pipe`, from the kernel's own record of each open, so that even an open
// closed again at once is seen. It also opens the pipe for writing whenever a reader waits on it,
// so that a reader that blocked on it is not held for ever (nor the test with it).
class PipeWatch {
public:
    explicit PipeWatch(std::filesystem::path pipe)
        : pipe_(std::move(pipe)),
          opens_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watched_(opens_ >= 0 && ::inotify_add_watch(opens_, pipe_.c_str(), IN_OPEN) >= 0),
          thread_([this] { watch(); }) {}
    ~PipeWatch() {
        stop_ = true;
        thread_.join();
        if (opens_ >= 0) ::close(opens_);
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    // Whether the watch itself could be set up; without it only a reader that waited is seen.
    bool watching() const { return watched_; }
    // The writer's own opens succeed only while a reader has the pipe open, so any open at all
    // means a reader came.
    bool readerCame() {
        alignas(inotify_event) char events[4096];
        if (opens_ >= 0 && ::read(opens_, events, sizeof events) > 0) readerCame_ = true;
        return readerCame_;
    }

private:
    void watch() {
        while (!stop_) {
            const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                readerCame_ = true;
                ::close(fd);  // the reader meets the end of the file
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::filesystem::path pipe_;
    int opens_;
    bool watched_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> readerCame_{false};
    std::thread thread_;
};

// A socket bound at `path`, closed again: the name stays, as a server's that died leaves it.
inline bool makeSocket(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.string().size() >= sizeof(address.sun_path)) return false;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

}  // namespace vxtest
