// The online service the program talks to: who the local user is, the cloud files, and the
// callbacks the service delivers. The program runs on a local back-end (a profile folder under the
// user folder); when that cannot start, a null back-end whose every call fails stands in.
//
// Everything online goes through this one interface, so the lobbies, the peer channel, the
// statistics and the leaderboards extend it, and tests put a fake in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace online {

class IOnlineService {
public:
    virtual ~IOnlineService() = default;

    // The local user: a stable id (0 when there is none) and a display name.
    virtual uint64_t userId() const = 0;
    virtual std::string userName() const = 0;

    // Cloud files: whole files under plain names ("options.bin"). Safe to call from the main and
    // the game thread at once.
    virtual bool fileExists(const std::string& name) = 0;
    // 0 for a missing file.
    virtual uint64_t fileSize(const std::string& name) = 0;
    // Reads at most `size` bytes from the start of the file; answers how many were read.
    virtual size_t fileRead(const std::string& name, void* data, size_t size) = 0;
    // Replaces the whole file; false leaves the previous file as it was.
    virtual bool fileWrite(const std::string& name, const void* data, size_t size) = 0;
    // Whether what the file holds now was kept in this run's memory rather than written: by a run
    // that writes nothing of the profile, or after a write that failed. Nothing but this run
    // wrote it, and it is gone when the run ends.
    virtual bool fileKeptInMemory(const std::string& name) {
        static_cast<void>(name);
        return false;
    }

    // Callbacks may be queued from any thread; they run only inside runCallbacks, on the thread
    // that calls it (the application's tick), in the order they were queued.
    virtual void postCallback(std::function<void()> callback) = 0;
    virtual void runCallbacks() = 0;
};

// The service in use: a fake installed by setService, else the one startService opened, else
// the null back-end. Never null.
IOnlineService& service();

// Opens the local back-end over the user folder. False when the folder or the profile cannot be
// made or read: then a back-end without a user whose cloud files are kept in memory for this run
// is in use. Main thread, before other threads use the service.
bool startService();
// Why the last startService failed ("cannot read <profile>: <reason> (left as it is)"); empty
// when it succeeded or was never called. Main thread.
const std::string& startFailure();
// Why this run writes none of the profile's cloud files ("another copy of the game is using
// <profile>"), though the service started: it reads them, and keeps what it writes in its
// memory. The statistics and the leaderboards, which take several copies at once, and online
// play, where each copy is a player of its own, are as in any run. Empty when the profile is this
// run's, or none is open. Main thread.
const std::string& profileInUse();
// Closes what startService opened; the null back-end is in use afterwards.
void stopService();

// The profile folder of the back-end startService opened; empty when none is open.
std::filesystem::path profileFolder();

// A write of a cloud file that failed: its name, how a message names it, and why. The local
// back-end notes each one; the program tells the person at the next return to the menus.
struct FailedCloudWrite {
    std::string name;
    std::string shown;
    std::string why;
};
// Any thread.
void noteFailedCloudWrite(FailedCloudWrite failure);
// The failed writes noted since the last call, each file once, oldest first. Any thread.
std::vector<FailedCloudWrite> takeFailedCloudWrites();

// Tests: puts `fake` in front of whatever is open (null removes it). Not owned.
void setService(IOnlineService* fake);

}  // namespace online
