// An exclusive lock on a lock file beside shared data, held for the object's life, so that two
// processes changing the same file (read, change, write back) lose nothing to each other.
// The lock is waited for only so long: another copy of the program that holds it and hangs (or a
// drive that stopped answering) would otherwise hold this one's tick or its exit for good.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace online {

class FileLock {
public:
    using Clock = std::chrono::steady_clock;
    // Long enough for another copy to read and rewrite the longest board; short enough that a
    // hung one costs a failed try, not the program.
    static constexpr Clock::duration kLongestWait = std::chrono::seconds(3);

    // Waits for the lock up to `limit`; a limit of zero takes it only when it is free now.
    explicit FileLock(const std::filesystem::path& path, Clock::duration limit = kLongestWait) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        // flock has no timed wait: the lock is asked for without waiting, again after pauses
        // that grow from a millisecond, until the limit.
        const Clock::time_point deadline = Clock::now() + std::max(limit, Clock::duration::zero());
        Clock::duration pause = std::chrono::milliseconds(1);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            const Clock::time_point now = Clock::now();
            if (errno != EWOULDBLOCK || now >= deadline) {
                error_ = errno;
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::min(pause, deadline - now));
            pause = std::min<Clock::duration>(2 * pause, std::chrono::milliseconds(20));
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Why the lock is not held: the errno of the open or the lock (EWOULDBLOCK: someone else held
    // it for the whole wait); 0 while it is held.
    int error() const { return error_; }
    // Whether someone else holds the lock (another running copy of the program), rather than the
    // lock file failing.
    bool heldElsewhere() const { return error_ == EWOULDBLOCK; }
    // The reason for a message.
    std::string reason() const {
        if (error_ == EWOULDBLOCK) return "another program holds the lock";
        return error_ != 0 ? std::strerror(error_) : "unknown error";
    }

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace online
