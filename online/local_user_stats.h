// The user's statistics and achievements, kept in the profile folder ("stats.txt"). Values are
// read and set in memory; a store writes them back under a file lock, combining with what another
// process of the same profile stored meanwhile: counters add each process's own change,
// achievements once unlocked stay unlocked, other statistics take the latest value set.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "online/failure_note.h"

namespace online {

class LocalUserStats {
public:
    explicit LocalUserStats(std::filesystem::path folder);

    // Reads the stored values (none stored: zeros and nothing achieved). False, and logged, when
    // the file exists but cannot be read. The lock is not waited for: held by another running
    // copy, the file is read without it; a folder where the lock file cannot be made is read
    // without it too, and said once: the values will not be saved.
    bool load();
    // Unknown names answer false, as does everything before load.
    bool getStat(const std::string& name, int32_t& value) const;
    bool setStat(const std::string& name, int32_t value);
    // The value of `name` in the file as it is now, read afresh: another running copy of the
    // profile may have stored one since this process read or stored it. False for an unknown name,
    // and for a file that cannot be read.
    bool storedStat(const std::string& name, int32_t& value) const;
    bool getAchievement(const std::string& apiName, bool& achieved) const;
    bool setAchievement(const std::string& apiName);
    // "name": the display name; "desc": the description (none kept here); else empty.
    std::string achievementAttribute(const std::string& apiName, const std::string& key) const;
    // Writes the values back; false at once, without waiting, while another running copy holds
    // the lock. A failure is logged when it begins and when stores work again, however often the
    // caller tries in between.
    bool store();
    // The store at the program's end, when nothing will try again: waits up to `lockWait` for
    // another running copy's lock. When it cannot store, the log (standard error) names what is
    // lost with the program. True when stored, or when nothing was left to store.
    bool storeAtExit(std::chrono::steady_clock::duration lockWait);
    // What this process changed since it last read or stored, as a store would merge it: each
    // statistic ("TOTAL_GOLD +20" for a counter, "CRC_LOCAL 1234" for the others) and each
    // achievement unlocked ("achievement ACH06"), joined by ", "; empty when nothing.
    std::string unstoredChanges() const;

    const std::filesystem::path& file() const { return file_; }

private:
    struct Stored {
        std::map<std::string, int32_t> stats;
        std::map<std::string, bool> achievements;
    };
    static bool readFile(const std::filesystem::path& path, Stored& out);
    // `failure` says why when it is false (empty when there was nothing loaded to store).
    bool storeUnderLock(std::string& failure, std::chrono::steady_clock::duration lockWait);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    mutable std::mutex lock_;
    bool loaded_ = false;
    Stored current_;
    Stored baseline_;  // what this process last read or stored
    FailureNote storeFailure_;
};

}  // namespace online
