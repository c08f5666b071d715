#include "online/steam_manager.h"

#include "online/service.h"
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
        return;
    }
    createSteamServices();
}

SteamManager::~SteamManager() {
    Sim68k::snapshotStorage.readCloudFile = nullptr;
    Sim68k::snapshotStorage.writeCloudFile = nullptr;
    Sim68k::snapshotStorage.cloudFileExists = nullptr;
    online::stopService();
}

// The achievements, the lobby manager and the peer channel are created here, in that order, once
// they exist.
void SteamManager::createSteamServices() {}

bool readCloudFile(const std::string& name, std::vector<uint8_t>& data) {
    online::IOnlineService& s = online::service();
    if (!s.fileExists(name)) return false;
    const uint64_t size = s.fileSize(name);
    if (size > kMaxCloudFileSize) {
        Sim68k::logMessage("cloud file %s is %llu bytes, more than any file of the program; ignored",
                           name.c_str(), static_cast<unsigned long long>(size));
        return false;
    }
    data.assign(static_cast<size_t>(size), 0);
    const size_t got = s.fileRead(name, data.data(), data.size());
    data.resize(got < data.size() ? got : data.size());
    return got == size && size != 0;
}
