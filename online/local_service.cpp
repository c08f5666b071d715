#include "online/local_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "runtime/log.h"

namespace online {
namespace {

constexpr size_t kMaxCloudName = 64;
constexpr size_t kMaxProfileFile = 4096;
constexpr size_t kMaxUserName = 32;
constexpr const char* kProfileFile = "profile.txt";
constexpr const char* kDefaultUserName = "Player";
constexpr const char* kProfileLock = "profile.lock";

bool isRegularFile(const std::filesystem::path& path, struct stat* info) {
    return ::stat(path.c_str(), info) == 0 && S_ISREG(info->st_mode);
}

// Reads at most `size` bytes from the start of a regular file; -1 when it cannot be opened.
// Opening with O_NONBLOCK and checking the type afterwards keeps a FIFO planted under a cloud name
// from blocking the reader.
ssize_t readPrefix(const std::filesystem::path& path, void* data, size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    auto* p = static_cast<unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return static_cast<ssize_t>(done);
}

// The profile's bytes (at most `size`), or why a profile that is there cannot be read. A name
// that is not there at all is the one case read as "no profile yet" (an empty result, `missing`
// set): anything else that keeps the file from being read must not make a new user of someone who
// has a profile.
struct ProfileRead {
    std::vector<char> text;
    bool missing = false;
    std::string failure;  // empty when read
};

ProfileRead readProfile(const std::filesystem::path& path, size_t size) {
    ProfileRead r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT && platform::nothingNamed(path)) {
            r.missing = true;
        } else {
            r.failure = std::strerror(errno);
        }
        return r;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        r.failure = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        r.failure = std::strerror(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        r.failure = "not a regular file";
    } else {
        r.text.resize(size);
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, r.text.data() + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.failure = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        r.text.resize(done);
    }
    ::close(fd);
    return r;
}

// What keeps `folder` from being used after an attempt to make it that ended in `made`, said of
// the part of the way that failed: a folder that cannot be entered (the profile's own, say, with
// the cloud folder in it), a file where a folder belongs, or the folder that could not be made.
// Empty when it is there and can be entered.
std::string folderProblem(const std::filesystem::path& folder, const std::error_code& made) {
    std::filesystem::path way;
    for (const std::filesystem::path& part : folder) {
        way /= part;
        struct stat info {};
        if (::stat(way.c_str(), &info) != 0) {
            const int error = errno;
            if (error == EACCES && way.has_parent_path()) {
                return "cannot enter " + way.parent_path().string() + ": " + std::strerror(error);
            }
            if (error == ENOENT) break;
            return "cannot reach " + way.string() + ": " + std::strerror(error);
        }
        if (!S_ISDIR(info.st_mode)) return "cannot use " + way.string() + ": it is not a folder";
        if (way == folder) {
            if (::access(folder.c_str(), X_OK) != 0) {
                return "cannot enter " + folder.string() + ": " + std::strerror(errno);
            }
            if (!made) return {};
        }
    }
    return "cannot create " + folder.string() + (made ? ": " + made.message() : "");
}

// Printable ASCII only, trimmed and bounded: the name ends up in menus and peer packets.
std::string cleanUserName(std::string_view raw) {
    std::string name;
    for (char c : raw) {
        if (c >= 0x20 && c < 0x7F && name.size() < kMaxUserName) name.push_back(c);
    }
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return kDefaultUserName;
    const size_t last = name.find_last_not_of(' ');
    return name.substr(first, last - first + 1);
}

std::string loginName() {
    for (const char* variable : {"USER", "LOGNAME"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            return cleanUserName(value);
        }
    }
    return kDefaultUserName;
}

bool isIndividualAccount(uint64_t id) {
    return (id & 0xFFFFFFFF00000000ull) == kIndividualAccountBase && (id & 0xFFFFFFFFull) != 0;
}

uint64_t newUserId() {
    std::random_device source;
    uint32_t account = 0;
    while (account == 0) account = static_cast<uint32_t>(source());
    return kIndividualAccountBase | account;
}

struct Profile {
    uint64_t id = 0;
    std::string name;
    bool complete = false;  // both lines present and valid
};

// "id=<decimal>" and "name=<text>" lines; anything else is ignored.
Profile parseProfile(std::string_view text) {
    Profile p;
    bool haveName = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with("id=")) {
            const std::string_view digits = line.substr(3);
            uint64_t id = 0;
            const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
            if (ec == std::errc{} && ptr == digits.data() + digits.size() && isIndividualAccount(id)) {
                p.id = id;
            }
        } else if (line.starts_with("name=")) {
            p.name = cleanUserName(line.substr(5));
            haveName = true;
        }
    }
    p.complete = p.id != 0 && haveName;
    return p;
}

}  // namespace

bool isPlainCloudName(std::string_view name) {
    if (name.empty() || name.size() > kMaxCloudName || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::unique_ptr<LocalOnlineService> LocalOnlineService::open(const std::filesystem::path& userFolder,
                                                             std::string* error) {
    auto fail = [error](std::string message) -> std::unique_ptr<LocalOnlineService> {
        if (error != nullptr) *error = std::move(message);
        return nullptr;
    };
    if (userFolder.empty()) return fail("no user folder (neither XDG_DATA_HOME nor HOME is set)");

    std::unique_ptr<LocalOnlineService> s(new LocalOnlineService);
    s->profile_ = profileFolderOf(userFolder);
    s->cloud_ = s->profile_ / "cloud";
    std::error_code ec;
    std::filesystem::create_directories(s->cloud_, ec);
    if (std::string problem = folderProblem(s->cloud_, ec); !problem.empty()) return fail(std::move(problem));

    // Two copies writing one profile undo each other: each writes its whole options and bindings
    // when they change, putting back what the other changed. The first copy keeps the lock for
    // its whole run, so it is asked for once, not waited for. A lock file that cannot be made (a
    // profile this user may read but not change) locks nothing: its writes fail, and are told.
    auto lock = std::make_unique<FileLock>(s->profile_ / kProfileLock, FileLock::Clock::duration::zero());
    if (lock->heldElsewhere()) {
        s->inUse_ = "another copy of the game is using " + s->profile_.string();
    } else if (lock->held()) {
        s->profileLock_ = std::move(lock);
    }

    // Writes cut short by a crash leave their temporary files (a whole snapshot each) behind. The
    // other copy's writes are under way for as long as it runs.
    if (s->inUse_.empty()) platform::removeStaleTemporaries(userFolder);

    const std::filesystem::path profileFile = s->profile_ / kProfileFile;
    const ProfileRead read = readProfile(profileFile, kMaxProfileFile);
    if (!read.failure.empty()) {
        return fail("cannot read " + platform::shownWithLinkTarget(profileFile) + ": " + read.failure +
                    " (left as it is)");
    }
    Profile p = parseProfile(std::string_view(read.text.data(), read.text.size()));
    if (!p.complete) {
        // No profile yet, or one that was damaged: keep what is still good of it.
        if (p.id == 0) p.id = newUserId();
        if (p.name.empty()) p.name = loginName();
        const std::string out = "id=" + std::to_string(p.id) + "\nname=" + p.name + "\n";
        if (s->inUse_.empty() && !platform::writeFileAtomically(profileFile, out.data(), out.size())) {
            return fail("cannot write " + platform::shownWithLinkTarget(profileFile) + ": " + platform::reasonOf(errno));
        }
    }
    s->userId_ = p.id;
    s->userName_ = p.name;
    return s;
}

bool LocalOnlineService::keptCopy(const std::string& name, std::vector<unsigned char>* bytes) {
    std::lock_guard<std::mutex> guard(keptLock_);
    const auto it = kept_.find(name);
    if (it == kept_.end()) return false;
    if (bytes != nullptr) *bytes = it->second;
    return true;
}

bool LocalOnlineService::keep(const std::string& name, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> copy(bytes, bytes + size);
    std::lock_guard<std::mutex> guard(keptLock_);
    const bool first = kept_.count(name) == 0;
    kept_[name] = std::move(copy);
    return first;
}

bool LocalOnlineService::fileKeptInMemory(const std::string& name) { return keptCopy(name, nullptr); }

bool LocalOnlineService::fileExists(const std::string& name) {
    struct stat info {};
    return isPlainCloudName(name) && (keptCopy(name, nullptr) || isRegularFile(cloud_ / name, &info));
}

uint64_t LocalOnlineService::fileSize(const std::string& name) {
    if (!isPlainCloudName(name)) return 0;
    if (std::vector<unsigned char> bytes; keptCopy(name, &bytes)) return bytes.size();
    struct stat info {};
    if (!isRegularFile(cloud_ / name, &info)) return 0;
    return static_cast<uint64_t>(info.st_size);
}

size_t LocalOnlineService::fileRead(const std::string& name, void* data, size_t size) {
    if (!isPlainCloudName(name) || (data == nullptr && size != 0)) return 0;
    if (std::vector<unsigned char> bytes; keptCopy(name, &bytes)) {
        const size_t n = std::min(size, bytes.size());
        if (n != 0) std::memcpy(data, bytes.data(), n);
        return n;
    }
    const ssize_t n = readPrefix(cloud_ / name, data, size);
    return n < 0 ? 0 : static_cast<size_t>(n);
}

bool LocalOnlineService::fileWrite(const std::string& name, const void* data, size_t size) {
    if (!isPlainCloudName(name) || (data == nullptr && size != 0)) {
        Sim68k::logMessage("cannot write the cloud file \"%s\": not a plain file name", name.c_str());
        return false;
    }
    if (!inUse_.empty()) {
        if (keep(name, data, size)) Sim68k::logMessage("%s is kept in memory for this run only", name.c_str());
        return true;
    }
    const std::filesystem::path path = cloud_ / name;
    if (!platform::writeFileAtomically(path, data, size)) {
        // The options, the bindings and the snapshots are saved when they change, not retried,
        // so each failure is one line; the file as it was stays. What the run saved is the
        // run's all the same: a saved game can be continued, as in a run without its profile.
        const std::string why = platform::reasonOf(errno);
        const std::string shown = platform::shownWithLinkTarget(path);
        keep(name, data, size);
        Sim68k::logMessage("cannot write %s: %s", shown.c_str(), why.c_str());
        noteFailedCloudWrite({name, shown, why});
        return false;
    }
    std::lock_guard<std::mutex> guard(keptLock_);
    kept_.erase(name);
    return true;
}

}  // namespace online
