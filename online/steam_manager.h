// The online service's manager: starts and stops the service for the application, and is where
// the services that need its callbacks (achievements, lobbies, the peer channel) are owned. Beside
// it, readCloudFile, the one reader of every cloud file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SteamManager {
public:
    // Starts the service (initFailed when it cannot; the null back-end then answers every call)
    // and gives the machine snapshots their way to the cloud files.
    SteamManager();
    // Takes the snapshots' cloud access away again and stops the service.
    ~SteamManager();
    SteamManager(const SteamManager&) = delete;
    SteamManager& operator=(const SteamManager&) = delete;

    bool initFailed = false;

private:
    void createSteamServices();
};

// The one instance, created first and destroyed last by the application; null otherwise.
extern SteamManager* steamManager;

// Cloud files larger than this are refused unread: no file the program writes comes near it.
inline constexpr uint64_t kMaxCloudFileSize = 32u * 1024 * 1024;

// Reads the whole cloud file `name` into `data`, sized to the bytes read. False when the file is
// missing (data untouched), larger than kMaxCloudFileSize (data untouched), empty, or read short.
bool readCloudFile(const std::string& name, std::vector<uint8_t>& data);
