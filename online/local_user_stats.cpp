/*
 * Holds two sets of values in memory, the current ones and a baseline from the last load or store,
 * and at a store lays the difference between them over whatever the file holds by then. load fills
 * both sets and must succeed once before the in-memory getters, the setters or a store have any
 * effect. A store takes the file lock first, reads the file again, then takes the mutex to merge,
 * write and move the baseline. Reading a value back from the file itself bypasses both sets and
 * both locks.
 */
#include "online/local_user_stats.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "online/file_lock.h"
#include "online/stat_definitions.h"
#include "platform/atomic_file.h"
#include "runtime/log.h"

namespace online {
namespace {

// Bounds the reading of an oversized file: lines after the first 1024 are ignored.
constexpr size_t kMaxLines = 1024;

// Gives every name in the tables an entry, so that a later find in these maps doubles as the check
// for an unknown name, and a store writes a line for each even if it was never set.
void zeros(std::map<std::string, int32_t>& stats, std::map<std::string, bool>& achievements) {
    for (const char* n : kStatTotalNames) stats[n] = 0;
    for (const char* n : kChecksumStatNames) stats[n] = 0;
    for (const AchievementDefinition& a : kAchievements) achievements[a.apiName] = false;
}

}  // namespace

LocalUserStats::LocalUserStats(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "stats.txt") {}

// "stat <name> <value>" and "achievement <id> <0|1>" lines; unknown names and bad lines are
// skipped, so a damaged file costs only its damaged lines.
bool LocalUserStats::readFile(const std::filesystem::path& path, Stored& out) {
    zeros(out.stats, out.achievements);
    // No file yet counts as a successful read of zeros, as in a new profile. Something there that
    // is not a regular file is a failure instead, so a store does not go on to replace it.
    if (platform::nothingNamed(path)) return true;
    if (!platform::leadsToARegularFile(path)) return false;
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    for (size_t n = 0; n < kMaxLines && std::getline(in, line); ++n) {
        std::istringstream fields(line);
        std::string kind, name, value;
        if (!(fields >> kind >> name >> value)) continue;
        int32_t v = 0;
        const auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The whole field must be a number that fits 32 bits: "12x" stops at the x and 3000000000
        // is out of range, so both lines are skipped and the name keeps its zero or its earlier
        // value.
        if (err != std::errc{} || end != value.data() + value.size()) continue;
        if (kind == "stat" && isKnownStat(name)) {
            // A name that appears twice takes the value of its last good line.
            out.stats[name] = v;
        } else if (kind == "achievement" && achievementIndex(name) >= 0 && (v == 0 || v == 1)) {
            out.achievements[name] = v == 1;
        }
    }
    // Running out of lines sets only the stream's end and fail flags; bad means the reading itself
    // broke off, and the values may then be incomplete.
    return !in.bad();
}

bool LocalUserStats::load() {
    Stored stored;
    bool ok = false;
    {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        // Not waited for: the start would stall on another running copy that holds it. Every
        // write replaces the file whole, so the values read without it are whole too.
        FileLock lock(folder_ / "stats.lock", FileLock::Clock::duration::zero());
        ok = readFile(file_, stored);
        // Neither held here nor elsewhere means the lock file itself could not be used, which is
        // the case reported; a lock held by another copy is normal and passes silently.
        if (ok && !lock.held() && !lock.heldElsewhere()) {
            // A folder that cannot be written (read-only, or another user's) cannot hold the lock
            // file either. Nothing is written there, and every write replaces the file whole, so
            // the values are read without the lock.
            Sim68k::logMessage("statistics will not be saved: cannot write in %s (%s)", folder_.c_str(),
                               platform::reasonOf(lock.error()).c_str());
            storeFailure_.alreadyReported();
        }
    }
    // Taken only after the file has been read, so a slow disk does not hold up threads that get or
    // set values.
    std::lock_guard<std::mutex> guard(lock_);
    if (!ok) {
        Sim68k::logMessage("statistics in %s cannot be read", platform::shownWithLinkTarget(file_).c_str());
        return false;
    }
    // Both sets start equal, so nothing counts as changed until a setter runs. After a failed read
    // neither is touched.
    current_ = stored;
    baseline_ = stored;
    loaded_ = true;
    return true;
}

bool LocalUserStats::getStat(const std::string& name, int32_t& value) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = current_.stats.find(name);
    if (!loaded_ || it == current_.stats.end()) return false;
    value = it->second;
    return true;
}

bool LocalUserStats::storedStat(const std::string& name, int32_t& value) const {
    if (!isKnownStat(name)) return false;
    // Without the lock, as at the start: every write replaces the file whole.
    Stored stored;
    if (!readFile(file_, stored)) return false;
    value = stored.stats[name];
    return true;
}

// Changes memory only; the value reaches the file with the next successful store. Looking the name
// up with find keeps an unknown one from being added to the map and so to the file.
bool LocalUserStats::setStat(const std::string& name, int32_t value) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = current_.stats.find(name);
    if (!loaded_ || it == current_.stats.end()) return false;
    it->second = value;
    return true;
}

bool LocalUserStats::getAchievement(const std::string& apiName, bool& achieved) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = current_.achievements.find(apiName);
    if (!loaded_ || it == current_.achievements.end()) return false;
    achieved = it->second;
    return true;
}

bool LocalUserStats::setAchievement(const std::string& apiName) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = current_.achievements.find(apiName);
    if (!loaded_ || it == current_.achievements.end()) return false;
    it->second = true;
    return true;
}

std::string LocalUserStats::achievementAttribute(const std::string& apiName, const std::string& key) const {
    const int i = achievementIndex(apiName);
    if (i < 0 || key != "name") return {};
    return kAchievements[i].name;
}

bool LocalUserStats::store() {
    std::string failure;
    // Not waited for: the store runs on the thread that draws the window and answers it. The
    // caller tries again after a pause.
    const bool stored = storeUnderLock(failure, FileLock::Clock::duration::zero());
    if (stored) {
        storeFailure_.succeeded("statistics saved again to " + file_.string());
    } else if (!failure.empty()) {
        // A false result with an empty reason means nothing was loaded, which is not reported as a
        // failed store.
        storeFailure_.failed("statistics not saved: " + failure + "; trying again");
    }
    return stored;
}

bool LocalUserStats::storeAtExit(std::chrono::steady_clock::duration lockWait) {
    // Taken before the store for two reasons: with no changes the wait for the lock is skipped,
    // and after a failure the text is ready for the log.
    const std::string lost = unstoredChanges();
    if (lost.empty()) return true;
    std::string failure;
    if (storeUnderLock(failure, lockWait)) {
        storeFailure_.succeeded("statistics saved again to " + file_.string());
        return true;
    }
    Sim68k::logMessage("statistics not saved at exit: %s; not stored: %s", failure.c_str(), lost.c_str());
    return false;
}

std::string LocalUserStats::unstoredChanges() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::string changes;
    if (!loaded_) return changes;
    const auto add = [&changes](const std::string& change) { changes += (changes.empty() ? "" : ", ") + change; };
    for (const auto& [name, value] : current_.stats) {
        const auto before = baseline_.stats.find(name);
        const int32_t was = before == baseline_.stats.end() ? 0 : before->second;
        if (value == was) continue;
        if (isCounterStat(name)) {
            // Subtracting as unsigned avoids signed overflow, which is undefined: from 2147483647
            // to -2147483648 the change comes out as 1. An ordinary rise from 100 to 120 reads "
            // +20".
            const auto change = static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(was));
            add(name + (change > 0 ? " +" : " ") + std::to_string(change));
        } else {
            add(name + " " + std::to_string(value));
        }
    }
    for (const auto& [id, achieved] : current_.achievements) {
        const auto before = baseline_.achievements.find(id);
        if (achieved && (before == baseline_.achievements.end() || !before->second)) add("achievement " + id);
    }
    return changes;
}

// The file lock is held from the read to the write, so no other copy that takes it can store in
// between and have its change overwritten.
bool LocalUserStats::storeUnderLock(std::string& failure, std::chrono::steady_clock::duration lockWait) {
    FileLock lock(folder_ / "stats.lock", lockWait);
    if (lock.heldElsewhere()) {
        failure = "another running copy holds " + (folder_ / "stats.lock").string();
        if (lockWait > FileLock::Clock::duration::zero()) {
            failure += " (waited " +
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(lockWait).count()) + " ms)";
        }
        return false;
    }
    if (!lock.held()) {
        failure = "cannot lock " + (folder_ / "stats.lock").string() + ": " + platform::reasonOf(lock.error());
        return false;
    }
    Stored onDisk;
    errno = 0;
    if (!readFile(file_, onDisk)) {
        failure = "cannot read " + platform::shownWithLinkTarget(file_) + ": " + platform::reasonOf(errno);
        return false;
    }
    // Held through the write as well: a setter on another thread waits, so the baseline set at the
    // end matches exactly what was merged.
    std::lock_guard<std::mutex> guard(lock_);
    if (!loaded_) return false;
    Stored merged = onDisk;
    for (const auto& [name, value] : current_.stats) {
        const int32_t before = baseline_.stats[name];
        if (value == before) continue;  // unchanged here: the stored value stands
        if (isCounterStat(name)) {
            // Adds this process's own change to the stored value: with a baseline of 100, a
            // current value of 120 and 150 in the file, 170 is written. The unsigned sum wraps
            // instead of overflowing.
            merged.stats[name] = static_cast<int32_t>(static_cast<uint32_t>(onDisk.stats[name]) +
                                                      (static_cast<uint32_t>(value) - static_cast<uint32_t>(before)));
        } else {
            merged.stats[name] = value;
        }
    }
    for (const auto& [id, achieved] : current_.achievements) merged.achievements[id] = merged.achievements[id] || achieved;
    std::ostringstream out;
    for (const auto& [name, value] : merged.stats) out << "stat " << name << ' ' << value << '\n';
    for (const auto& [id, achieved] : merged.achievements) out << "achievement " << id << ' ' << (achieved ? 1 : 0) << '\n';
    const std::string text = out.str();
    if (!platform::writeFileAtomically(file_, text.data(), text.size())) {
        failure = "cannot write " + platform::shownWithLinkTarget(file_) + ": " + platform::reasonOf(errno);
        return false;
    }
    // The baseline becomes the current set, not the merged one. In the example above, a baseline
    // of 170 beside a current 120 would make the next store subtract 50. On any earlier return it
    // stays put, so the change is still pending for the next try.
    baseline_ = current_;
    return true;
}

}  // namespace online
