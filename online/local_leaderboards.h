// The two leaderboards, "Single player" and "Multiplayer", kept in files of the user folder: one
// row per user, best score only, sorted from the best down (equal scores in the order they were
// reached). Every change reads, changes and writes the board under a file lock, so two processes
// uploading at once lose no entry.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "online/failure_note.h"
#include "online/file_lock.h"

namespace online {

struct LeaderboardEntry {
    uint64_t user = 0;
    std::string name;
    int32_t rank = 0;  // 1 for the best
    int32_t score = 0;
    int32_t details[3] = {0, 0, 0};
};

enum class LeaderboardRange { Global, GlobalAroundUser };

class LocalLeaderboards {
public:
    explicit LocalLeaderboards(std::filesystem::path folder);

    // The handle of a board kept here, 0 for any other name.
    uint64_t find(const std::string& name) const;
    // Empty for an unknown handle.
    std::string boardName(uint64_t handle) const;

    // Ranks `first` to `last` (Global), or from `first` to `last` around `user`'s row
    // (GlobalAroundUser: nothing when the user has no row), cut to the board; `entryCount` is the
    // board's size; a board whose folder is not there yet (no score stored) is empty. False when
    // the board cannot be read, or another process holds its lock: the lock is not waited for. A
    // failure is logged when it begins and when the board reads again.
    bool download(uint64_t handle, LeaderboardRange range, int32_t first, int32_t last, uint64_t user,
                  std::vector<LeaderboardEntry>& entries, int32_t& entryCount) const;
    // Keeps the better of the user's stored and new score; false when the board cannot be read or
    // written, or its lock is not had within `lockWait`. A failure is logged when it begins and
    // when uploads work again, however often the caller tries in between.
    bool upload(uint64_t handle, uint64_t user, const std::string& name, int32_t score, const int32_t details[3],
                std::chrono::steady_clock::duration lockWait = FileLock::kLongestWait);

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path fileOf(uint64_t handle) const;
    bool uploadUnderLock(uint64_t handle, uint64_t user, const std::string& name, int32_t score,
                         const int32_t details[3], std::chrono::steady_clock::duration lockWait,
                         std::string& failure);

    std::filesystem::path folder_;
    FailureNote uploadFailure_;
    // One a board: one that cannot be read is said once, however often the other one is shown.
    mutable FailureNote downloadFailure_[2];
};

}  // namespace online
