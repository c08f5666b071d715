#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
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

// What a write of `path` replaces: `path` itself, or the file its link leads to, with its status
// in `existing` (`exists` false when there is nothing yet: a new file is made). Only a regular file
// is ever replaced: a rename over a pipe, a socket or a device (a link to /dev/null, say) would put
// a plain file in its place for every other user of it. False, errno set, for a link that leads
// to no file and for anything that is not a regular file.
bool replacedFile(const std::filesystem::path& path, std::filesystem::path& file, struct stat& existing,
                  bool& exists) {
    exists = false;
    file = path;
    if (::lstat(path.c_str(), &existing) != 0) return errno == ENOENT;
    if (S_ISLNK(existing.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) return false;
        file = resolved;
        std::free(resolved);
        if (::stat(file.c_str(), &existing) != 0) return false;
    }
    if (S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(existing.st_mode)) {
        errno = kNotARegularFile;
        return false;
    }
    exists = true;
    return true;
}

// The replacement keeps what others were given of the old file: a board or statistics file kept
// in a shared folder stays readable to the others. The group is kept where this process may set
// it; the owner stays the writer. Neither failing stops the write: the bytes matter more, and a
// file system without modes has none to keep.
void keepAccess(int fd, const struct stat& old) {
    const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);  // else the writer's
    static_cast<void>(groupKept);
    const int modeKept = ::fchmod(fd, old.st_mode & 0777);
    static_cast<void>(modeKept);
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& named, const void* data, size_t size) {
    std::filesystem::path path;
    if (named.filename().empty() || (data == nullptr && size != 0)) {
        errno = EINVAL;
        return false;
    }
    struct stat existing {};
    bool exists = false;
    if (!replacedFile(named, path, existing, exists)) return false;
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A leading dot keeps the temporary out of listings; the marker makes it a name only this
    // program makes, so the clean-up after a crash can never take a person's own file for one
    // (".options.txt.backup" beside a linked file); the random suffix keeps two writers of one
    // name (two threads) from sharing a temporary.
    // Built by appending: GCC 12 at -O3 takes `"." + string` for an overlapping copy (-Wrestrict).
    std::string name = ".";
    name += path.filename().string();
    name += kTemporaryMarker;
    name += "XXXXXX";
    const std::string pattern = (folder / name).string();
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const std::filesystem::path temporaryPath(temporary.data());
    if (exists) keepAccess(fd, existing);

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

constexpr size_t kRandomLetters = 6;  // mkostemp's letters and digits

// "<marker>XXXXXX" at the end of `name`.
bool endsInTemporarySuffix(std::string_view name) {
    const std::string_view marker(kTemporaryMarker);
    if (name.size() < marker.size() + kRandomLetters) return false;
    const std::string_view suffix = name.substr(name.size() - marker.size() - kRandomLetters);
    if (suffix.substr(0, marker.size()) != marker) return false;
    for (const char c : suffix.substr(marker.size())) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

}  // namespace

bool isTemporaryName(const std::string& name) {
    return name.size() >= 2 + std::string_view(kTemporaryMarker).size() + kRandomLetters && name.front() == '.' &&
           endsInTemporarySuffix(name);
}

bool isTemporaryOf(const std::string& name, const std::string& file) {
    return !file.empty() && name.size() == 1 + file.size() + std::string_view(kTemporaryMarker).size() + kRandomLetters &&
           name.front() == '.' && name.compare(1, file.size(), file) == 0 && endsInTemporarySuffix(name);
}

namespace {

bool removeIfStale(const std::filesystem::directory_entry& entry, std::chrono::seconds age,
                   std::filesystem::file_time_type now) {
    std::error_code ec;
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return false;
    const auto written = entry.last_write_time(ec);
    if (ec || now - written < age) return false;
    return std::filesystem::remove(entry.path(), ec);
}

// A write through a link makes its temporary beside the file the link leads to, in a folder that
// is not the program's: there only the temporaries of that one file are the program's to remove.
size_t removeStaleTemporariesOfTarget(const std::filesystem::path& link, std::chrono::seconds age,
                                      std::filesystem::file_time_type now) {
    namespace fs = std::filesystem;
    char* resolved = ::realpath(link.c_str(), nullptr);
    if (resolved == nullptr) return 0;  // leads nowhere for now: nothing was written there
    const fs::path target(resolved);
    std::free(resolved);
    std::error_code ec;
    if (!fs::is_regular_file(target, ec)) return 0;
    const std::string file = target.filename().string();
    size_t removed = 0;
    fs::directory_iterator it(target.parent_path(), fs::directory_options::skip_permission_denied, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (isTemporaryOf(it->path().filename().string(), file) && removeIfStale(*it, age, now)) ++removed;
    }
    return removed;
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
        if (entry.is_symlink(entryError)) {
            removed += removeStaleTemporariesOfTarget(entry.path(), age, now);
        } else if (isTemporaryName(entry.path().filename().string()) && removeIfStale(entry, age, now)) {
            ++removed;
        }
    }
    return removed;
}

std::string whyNotReplaceable(const std::filesystem::path& path) {
    const int saved = errno;
    std::filesystem::path file;
    struct stat existing {};
    bool exists = false;
    std::string why;
    if (!replacedFile(path, file, existing, exists)) {
        const int error = errno;
        struct stat info {};
        const bool link = ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
        if (link && error == ENOENT) {
            why = "it is a link that leads nowhere";
        } else if (error == EISDIR) {
            why = "it is a folder";
        } else if (error == kNotARegularFile) {
            why = "it is not a regular file";
        } else {
            why = reasonOf(error);
        }
    }
    errno = saved;
    return why;
}

bool nothingNamed(const std::filesystem::path& path) {
    const int saved = errno;
    struct stat info {};
    const bool nothing = ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
    errno = saved;
    return nothing;
}

bool leadsToARegularFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    if (S_ISREG(info.st_mode)) return true;
    errno = S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile;
    return false;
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

std::string reasonOf(int error) {
    if (error == 0) return "unknown error";
    if (error == kNotARegularFile) return "not a regular file";
    return std::strerror(error);
}

void setAtomicWriteInterruption(AtomicWriteInterruption hook) { interruption.store(hook); }

}  // namespace platform
