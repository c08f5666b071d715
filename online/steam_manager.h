// The online service's manager: starts and stops the service for the application and owns the
// services that need its callbacks: the achievements, the lobby manager and the peer channel, over
// the local network they share. Beside it, readCloudFile, the one reader of every cloud file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SteamAchievements;
class SteamLobbyManager;
class SteamP2P;
namespace online {
class LocalNetwork;
class LocalUserStats;
}  // namespace online

class SteamManager {
public:
    // Starts the service (initFailed when it cannot; a back-end without a user that keeps the
    // cloud files in memory then answers, and no other service exists) and gives the machine snapshots their way to the cloud files.
    SteamManager();
    // Destroys the services in order, takes the snapshots' cloud access away and stops the service.
    ~SteamManager();
    SteamManager(const SteamManager&) = delete;
    SteamManager& operator=(const SteamManager&) = delete;

    bool initFailed = false;
    SteamAchievements* achievements = nullptr;
    SteamLobbyManager* lobbyManager = nullptr;
    SteamP2P* p2p = nullptr;

    online::LocalNetwork* network() const { return network_.get(); }

private:
    void createSteamServices();

    std::unique_ptr<online::LocalNetwork> network_;
    std::unique_ptr<online::LocalUserStats> userStats_;
};

// The one instance, created first and destroyed last by the application; null otherwise.
extern SteamManager* steamManager;

// Cloud files larger than this are refused unread: no file the program writes comes near it.
inline constexpr uint64_t kMaxCloudFileSize = 32u * 1024 * 1024;

// Reads the whole cloud file `name` into `data`, sized to the bytes read. False when the file is
// missing (data untouched), larger than kMaxCloudFileSize (data untouched), empty, or read short.
bool readCloudFile(const std::string& name, std::vector<uint8_t>& data);
