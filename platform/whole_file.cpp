/*
 * Reads a regular file through one descriptor: open, fstat for its kind and size, then read until
 * that size is reached. The bytes reach the result only when all of them have arrived.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

WholeFile readWholeFile(const std::filesystem::path& path, uint64_t limit) {
    WholeFile file;
    // Not blocking, so that a pipe put where a file belongs cannot hold the start up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        file.failure = std::strerror(errno);
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        file.failure = std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        // Opening a directory for reading succeeds, so the reason has to be supplied here.
        file.failure = std::strerror(EISDIR);
    } else if (!S_ISREG(status.st_mode)) {
        file.failure = "not a regular file";
    } else {
        file.size = static_cast<uint64_t>(status.st_size);
        if (file.size <= limit) {
            std::vector<uint8_t> buffer(static_cast<size_t>(file.size));
            size_t done = 0;
            // One read may return fewer bytes than asked, so the next starts where it ended. An
            // empty file skips the loop and still counts as read.
            while (done < buffer.size()) {
                const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) {
                    file.failure = std::strerror(errno);
                    break;
                }
                if (got == 0) {
                    file.failure = "it shrank while it was read";
                    break;
                }
                done += static_cast<size_t>(got);
            }
            // False only after a break above. Bytes appended since fstat are left out.
            if (done == buffer.size()) {
                file.bytes = std::move(buffer);
                file.read = true;
            }
        }
    }
    ::close(fd);
    return file;
}

}  // namespace platform
