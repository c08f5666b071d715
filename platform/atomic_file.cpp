#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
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

// The file a write of `path` replaces: `path` itself, or the file its link leads to. False, errno
// set, for a link that leads to no file.
bool replacedFile(const std::filesystem::path& path, std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        file = path;
        return true;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return false;
    file = resolved;
    std::free(resolved);
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& named, const void* data, size_t size) {
    std::filesystem::path path;
    if (named.filename().empty() || (data == nullptr && size != 0)) {
        errno = EINVAL;
        return false;
    }
    if (!replacedFile(named, path)) return false;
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

    // The caller reports the first step that failed: what the clean-up does to errno is kept out.
    int failure = 0;
    if (!writeAll(fd, data, size) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.data());
        errno = failure;
        return false;
    }
    if (AtomicWriteInterruption hook = interruption.load(); hook != nullptr && hook(temporaryPath)) {
        errno = EINTR;
        return false;
    }
    if (::rename(temporary.data(), path.c_str()) != 0) {
        failure = errno;
        ::unlink(temporary.data());
        errno = failure;
        return false;
    }
    syncFolder(folder);
    return true;
}

namespace {

// ".<name>.XXXXXX", the X from mkostemp's letters and digits.
bool isTemporaryName(const std::string& name) {
    constexpr size_t kSuffix = 7;  // ".XXXXXX"
    if (name.size() < 2 + kSuffix || name.front() != '.' || name[name.size() - kSuffix] != '.') return false;
    for (size_t i = name.size() - kSuffix + 1; i < name.size(); ++i) {
        const char c = name[i];
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

}  // namespace

size_t removeStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds age) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    size_t removed = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= 3) it.disable_recursion_pending();
        const fs::directory_entry& entry = *it;
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError) ||
            !isTemporaryName(entry.path().filename().string())) {
            continue;
        }
        const auto written = entry.last_write_time(entryError);
        if (entryError || now - written < age) continue;
        if (fs::remove(entry.path(), entryError)) ++removed;
    }
    return removed;
}

bool nothingNamed(const std::filesystem::path& path) {
    const int saved = errno;
    struct stat info {};
    const bool nothing = ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
    errno = saved;
    return nothing;
}

std::string shownWithLinkTarget(const std::filesystem::path& path) {
    const int saved = errno;
    std::string shown = path.string();
    std::error_code ec;
    if (const std::filesystem::path target = std::filesystem::read_symlink(path, ec); !ec) {
        shown += " (a link to " + target.string() + ")";
    }
    errno = saved;
    return shown;
}

void setAtomicWriteInterruption(AtomicWriteInterruption hook) { interruption.store(hook); }

}  // namespace platform
