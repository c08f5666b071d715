// The local back-end of the online service: a profile folder below the user folder holds the
// user's id and name ("profile.txt") and the cloud files, one plain file each, in "cloud".
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "online/callback_queue.h"
#include "online/file_lock.h"
#include "online/service.h"

namespace online {

// Whether `name` may name a cloud file: 1 to 64 letters, digits, '_', '-' and '.', not starting
// with '.'. Anything else (separators, "..", hidden names) could leave the cloud folder or collide
// with the temporaries of an atomic write.
bool isPlainCloudName(std::string_view name);

// User ids take the individual-account layout that the rest of the online code expects (universe
// 1, account type 1, instance 1) with a random, non-zero 32-bit account number.
inline constexpr uint64_t kIndividualAccountBase = 0x0110000100000000ull;

class LocalOnlineService final : public IOnlineService {
public:
    // Opens the profile below `userFolder`, creating the folders and a new profile (a random id,
    // the login name) when there is none, and mending a damaged one (what is still good of it is
    // kept). Null, with a reason in `error`, when the folders or the profile file cannot be made,
    // or when the profile file is there but cannot be read: it is then left untouched.
    // The profile is this run's for as long as the service lives. When another running copy of
    // the program has it, the service is opened all the same but writes neither the profile file
    // nor a cloud file (inUse says so): they are read, and what this run writes of the cloud
    // files is kept in its memory.
    static std::unique_ptr<LocalOnlineService> open(const std::filesystem::path& userFolder,
                                                    std::string* error = nullptr);

    static std::filesystem::path profileFolderOf(const std::filesystem::path& userFolder) {
        return userFolder / "profile";
    }
    const std::filesystem::path& profileFolder() const { return profile_; }
    const std::filesystem::path& cloudFolder() const { return cloud_; }
    // Why this run writes none of the profile's files (another copy of the program has it);
    // empty when it is this run's.
    const std::string& inUse() const { return inUse_; }

    uint64_t userId() const override { return userId_; }
    std::string userName() const override { return userName_; }
    bool fileExists(const std::string& name) override;
    uint64_t fileSize(const std::string& name) override;
    size_t fileRead(const std::string& name, void* data, size_t size) override;
    // A write that fails is logged with the file and the reason, and noted for the person; what
    // it would have written is kept in memory and read in the file's place for the rest of the
    // run (false all the same: the file is not written).
    bool fileWrite(const std::string& name, const void* data, size_t size) override;
    bool fileKeptInMemory(const std::string& name) override;
    void postCallback(std::function<void()> callback) override { callbacks_.post(std::move(callback)); }
    void runCallbacks() override { callbacks_.run(); }

private:
    LocalOnlineService() = default;
    // A copy of what the file held the last time it was kept; false when it is not kept.
    bool keptCopy(const std::string& name, std::vector<unsigned char>* bytes);
    // Keeps `data` in the file's place; true the first time the file is kept.
    bool keep(const std::string& name, const void* data, size_t size);

    std::filesystem::path profile_;
    std::filesystem::path cloud_;
    uint64_t userId_ = 0;
    std::string userName_;
    CallbackQueue callbacks_;
    std::unique_ptr<FileLock> profileLock_;
    std::string inUse_;
    // The cloud files of this run that are not on the disk as the run has them, by name. The
    // game's cloud files have a handful of fixed names, each kept once however often it is
    // written.
    std::mutex keptLock_;
    std::map<std::string, std::vector<unsigned char>> kept_;
};

}  // namespace online
