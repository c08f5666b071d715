#include "online/local_leaderboards.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>
#include <unordered_set>

#include "online/file_lock.h"
#include "platform/atomic_file.h"

namespace online {
namespace {

constexpr const char* kBoards[] = {"Single player", "Multiplayer"};
constexpr const char* kFiles[] = {"leaderboard-single-player.txt", "leaderboard-multiplayer.txt"};
constexpr size_t kMaxEntries = 100000;
constexpr size_t kMaxEntryName = 32;

std::string cleanName(const std::string& raw) {
    std::string name;
    for (char c : raw) {
        if (c >= 0x20 && c < 0x7F && name.size() < kMaxEntryName) name.push_back(c);
    }
    return name;
}

template <class T>
bool parseNumber(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// The lines of a file opened for reading, read in blocks.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // False at the end of the file or on a failed read (then `error` is its errno).
    bool next(std::string& line) {
        line.clear();
        while (true) {
            const size_t newline = buffer_.find('\n', used_);
            if (newline != std::string::npos) {
                line.append(buffer_, used_, newline - used_);
                used_ = newline + 1;
                return true;
            }
            line.append(buffer_, used_, std::string::npos);
            buffer_.clear();
            used_ = 0;
            if (ended_) return !line.empty();
            char block[65536];
            ssize_t n = 0;
            do {
                n = ::read(fd_, block, sizeof block);
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                error = errno;
                return false;
            }
            if (n == 0) ended_ = true;
            buffer_.assign(block, static_cast<size_t>(n));
        }
    }
    int error = 0;

private:
    int fd_;
    std::string buffer_;
    size_t used_ = 0;
    bool ended_ = false;
};

// "<user> <score> <d0> <d1> <d2> <name>" per line; lines that do not parse are skipped. Only a
// regular file is read: a pipe or a device in the board's place would hold the reading thread
// for as long as nothing writes to it. Its type is looked at before it is opened, since merely
// opening a pipe wakes whoever waits at its other end; it is looked at again once open, in case
// the name changed in between. False with the reason in `why` when the board cannot be read.
bool readBoard(const std::filesystem::path& path, std::vector<LeaderboardEntry>& entries, std::string& why) {
    entries.clear();
    if (platform::nothingNamed(path)) return true;
    const auto notRegular = [&why](const struct stat& found) {
        why = S_ISDIR(found.st_mode) ? platform::reasonOf(EISDIR) : "not a regular file";
        return false;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        why = platform::reasonOf(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) return notRegular(info);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = platform::reasonOf(errno);
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular(info);
    }
    LineReader in(fd);
    std::string line;
    std::unordered_set<uint64_t> users;  // a user's first row is the one that counts
    while (entries.size() < kMaxEntries && in.next(line)) {
        LeaderboardEntry e;
        std::string_view rest(line);
        std::string_view fields[5];
        bool ok = true;
        for (auto& field : fields) {
            const size_t space = rest.find(' ');
            if (space == std::string_view::npos) {
                ok = false;
                break;
            }
            field = rest.substr(0, space);
            rest.remove_prefix(space + 1);
        }
        if (!ok || !parseNumber(fields[0], e.user) || e.user == 0 || !parseNumber(fields[1], e.score) ||
            !parseNumber(fields[2], e.details[0]) || !parseNumber(fields[3], e.details[1]) ||
            !parseNumber(fields[4], e.details[2])) {
            continue;
        }
        e.name = cleanName(std::string(rest));
        if (!users.insert(e.user).second) continue;
        entries.push_back(std::move(e));
    }
    ::close(fd);
    if (in.error != 0) {
        why = platform::reasonOf(in.error);
        return false;
    }
    // A board edited by hand may be out of order; equal scores keep their order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    for (size_t i = 0; i < entries.size(); ++i) entries[i].rank = static_cast<int32_t>(i + 1);
    return true;
}

bool writeBoard(const std::filesystem::path& path, const std::vector<LeaderboardEntry>& entries) {
    std::ostringstream out;
    for (const LeaderboardEntry& e : entries) {
        out << e.user << ' ' << e.score << ' ' << e.details[0] << ' ' << e.details[1] << ' ' << e.details[2] << ' '
            << e.name << '\n';
    }
    const std::string text = out.str();
    return platform::writeFileAtomically(path, text.data(), text.size());
}

}  // namespace

LocalLeaderboards::LocalLeaderboards(std::filesystem::path folder) : folder_(std::move(folder)) {}

uint64_t LocalLeaderboards::find(const std::string& name) const {
    for (size_t i = 0; i < std::size(kBoards); ++i) {
        if (name == kBoards[i]) return i + 1;
    }
    return 0;
}

std::string LocalLeaderboards::boardName(uint64_t handle) const {
    return handle >= 1 && handle <= std::size(kBoards) ? kBoards[handle - 1] : "";
}

std::filesystem::path LocalLeaderboards::fileOf(uint64_t handle) const { return folder_ / kFiles[handle - 1]; }

bool LocalLeaderboards::download(uint64_t handle, LeaderboardRange range, int32_t first, int32_t last, uint64_t user,
                                 std::vector<LeaderboardEntry>& entries, int32_t& entryCount) const {
    entries.clear();
    entryCount = 0;
    if (boardName(handle).empty()) return false;
    std::vector<LeaderboardEntry> board;
    std::string failure;
    {
        // Not waited for: the reading thread is the one that runs the ticks.
        FileLock lock(folder_ / "leaderboards.lock", FileLock::Clock::duration::zero());
        std::string why;
        if (!lock.held() && lock.error() == ENOENT && platform::nothingNamed(folder_)) {
            // The folder comes with the first score: until then every board is empty.
        } else if (!lock.held()) {
            failure = "cannot lock " + (folder_ / "leaderboards.lock").string() + ": " + lock.reason();
        } else if (!readBoard(fileOf(handle), board, why)) {
            failure = "cannot read " + platform::shownWithLinkTarget(fileOf(handle)) + ": " + why;
        }
    }
    FailureNote& note = downloadFailure_[handle - 1];
    if (!failure.empty()) {
        note.failed("leaderboard \"" + boardName(handle) + "\": scores not shown: " + failure + "; trying again");
        return false;
    }
    note.succeeded("leaderboard \"" + boardName(handle) + "\": scores shown again from " + fileOf(handle).string());
    entryCount = static_cast<int32_t>(board.size());
    int64_t from = first;
    int64_t to = last;
    if (range == LeaderboardRange::GlobalAroundUser) {
        const auto mine = std::find_if(board.begin(), board.end(), [&](const auto& e) { return e.user == user; });
        if (mine == board.end()) return true;
        from += mine->rank;
        to += mine->rank;
    }
    from = std::max<int64_t>(from, 1);
    to = std::min<int64_t>(to, entryCount);
    for (int64_t rank = from; rank <= to; ++rank) entries.push_back(board[static_cast<size_t>(rank - 1)]);
    return true;
}

bool LocalLeaderboards::upload(uint64_t handle, uint64_t user, const std::string& name, int32_t score,
                               const int32_t details[3], std::chrono::steady_clock::duration lockWait) {
    if (boardName(handle).empty() || user == 0) return false;
    std::string failure;
    const bool stored = uploadUnderLock(handle, user, name, score, details, lockWait, failure);
    if (stored) {
        uploadFailure_.succeeded("leaderboard scores saved again in " + folder_.string());
    } else {
        uploadFailure_.failed("leaderboard \"" + boardName(handle) + "\": score not saved: " + failure +
                              "; trying again");
    }
    return stored;
}

bool LocalLeaderboards::uploadUnderLock(uint64_t handle, uint64_t user, const std::string& name, int32_t score,
                                        const int32_t details[3], std::chrono::steady_clock::duration lockWait,
                                        std::string& failure) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    FileLock lock(folder_ / "leaderboards.lock", lockWait);
    if (!lock.held()) {
        failure = "cannot lock " + (folder_ / "leaderboards.lock").string() + ": " + lock.reason();
        return false;
    }
    std::vector<LeaderboardEntry> board;
    std::string why;
    if (!readBoard(fileOf(handle), board, why)) {
        failure = "cannot read " + platform::shownWithLinkTarget(fileOf(handle)) + ": " + why;
        return false;
    }
    auto mine = std::find_if(board.begin(), board.end(), [&](const auto& e) { return e.user == user; });
    if (mine != board.end() && mine->score >= score) return true;  // the best stays
    if (mine != board.end()) board.erase(mine);
    LeaderboardEntry entry;
    entry.user = user;
    entry.name = cleanName(name);
    entry.score = score;
    std::copy(details, details + 3, entry.details);
    // After every row with at least this score: a score reached later ranks below an equal one.
    const auto at = std::find_if(board.begin(), board.end(), [&](const auto& e) { return e.score < score; });
    if (at == board.end() && board.size() >= kMaxEntries) return true;
    board.insert(at, std::move(entry));
    if (board.size() > kMaxEntries) board.pop_back();
    if (!writeBoard(fileOf(handle), board)) {
        failure = "cannot write " + platform::shownWithLinkTarget(fileOf(handle)) + ": " + platform::reasonOf(errno);
        return false;
    }
    return true;
}

}  // namespace online
