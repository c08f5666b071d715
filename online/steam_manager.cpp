/*
 * Starts the online service, builds the objects that depend on it, and connects snapshot storage
 * to its cloud files through three plain functions. Construction goes from the service to the
 * stats and network, then to the achievements, lobby manager and peer object that hold references
 * to them; destruction runs the other way.
 */
#include "online/steam_manager.h"

#include "online/local_network.h"
#include "online/local_user_stats.h"
#include "online/service.h"
#include "online/steam_achievements.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"
#include "platform/user_folder.h"
#include "runtime/log.h"
#include "runtime/snapshot.h"

SteamManager* steamManager = nullptr;

namespace {

bool writeCloudFile(const std::string& name, const void* data, size_t size) {
    return online::service().fileWrite(name, data, size);
}

bool cloudFileExists(const std::string& name) { return online::service().fileExists(name); }

}  // namespace

SteamManager::SteamManager() {
    Sim68k::snapshotStorage.readCloudFile = &readCloudFile;
    Sim68k::snapshotStorage.writeCloudFile = &writeCloudFile;
    Sim68k::snapshotStorage.cloudFileExists = &cloudFileExists;
    if (!online::startService()) {
        initFailed = true;
        // The stats, network and their dependants are not built in this case; the storage hooks
        // set above stay until destruction.
        return;
    }
    createSteamServices();
}

SteamManager::~SteamManager() {
    // The dependants go before network_ and userStats_: the lobby manager's destructor still
    // leaves its lobby and unregisters its events through the network.
    delete achievements;
    achievements = nullptr;
    delete lobbyManager;
    lobbyManager = nullptr;
    delete p2p;
    p2p = nullptr;
    network_.reset();
    userStats_.reset();
    Sim68k::snapshotStorage.readCloudFile = nullptr;
    Sim68k::snapshotStorage.writeCloudFile = nullptr;
    Sim68k::snapshotStorage.cloudFileExists = nullptr;
    online::stopService();
}

void SteamManager::createSteamServices() {
    online::IOnlineService& s = online::service();
    userStats_ = std::make_unique<online::LocalUserStats>(online::profileFolder());
    online::NetworkConfig config;
    const std::filesystem::path userFolder = platform::userFolder();
    // Without a user folder the registry path keeps its default, rather than becoming a bare
    // relative "lobbies.txt".
    if (!userFolder.empty()) config.registry = userFolder / "lobbies.txt";
    config.userName = s.userName();
    network_ = std::make_unique<online::LocalNetwork>(std::move(config));
    achievements = new SteamAchievements(*userStats_);
    lobbyManager = new SteamLobbyManager(*network_);
    p2p = new SteamP2P(*network_);
}

bool readCloudFile(const std::string& name, std::vector<uint8_t>& data) {
    online::IOnlineService& s = online::service();
    if (!s.fileExists(name)) return false;
    const uint64_t size = s.fileSize(name);
    // Checked before the buffer is sized, so an oversized file costs no allocation.
    if (size > kMaxCloudFileSize) {
        Sim68k::logMessage("cloud file %s is %llu bytes, more than any file of the program; ignored",
                           name.c_str(), static_cast<unsigned long long>(size));
        return false;
    }
    data.assign(static_cast<size_t>(size), 0);
    const size_t got = s.fileRead(name, data.data(), data.size());
    // A short read trims the buffer to the bytes received, yet still returns false below, as does
    // an empty file; callers must go by the result, not by data.
    data.resize(got < data.size() ? got : data.size());
    return got == size && size != 0;
}
