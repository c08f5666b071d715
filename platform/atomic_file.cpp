#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace platform {
namespace {

std::atomic<AtomicWriteInterruption> interruption{nullptr};

bool writeAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. A folder that cannot be synced still holds a whole file, old
// or new, so a failure here is not reported.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, const void* data, size_t size) {
    if (path.filename().empty() || (data == nullptr && size != 0)) return false;
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A leading dot keeps the temporary out of listings; the random suffix keeps two writers of
    // one name (two threads) from sharing a temporary.
    // Built by appending: GCC 12 at -O3 takes `"." + string` for an overlapping copy (-Wrestrict).
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    const std::string pattern = (folder / name).string();
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const std::filesystem::path temporaryPath(temporary.data());

    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(temporary.data());
        return false;
    }
    if (AtomicWriteInterruption hook = interruption.load(); hook != nullptr && hook(temporaryPath)) {
        return false;
    }
    if (::rename(temporary.data(), path.c_str()) != 0) {
        ::unlink(temporary.data());
        return false;
    }
    syncFolder(folder);
    return true;
}

void setAtomicWriteInterruption(AtomicWriteInterruption hook) { interruption.store(hook); }

}  // namespace platform
