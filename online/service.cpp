/*
 * Hands callers whichever back-end is in use through an atomic pointer, which starting and
 * stopping switch between the profile, memory and null back-ends. A fake, when set, is answered
 * ahead of it. Failed cloud writes gather in a separate list under its own mutex until they are
 * taken.
 */
#include "online/service.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "online/local_service.h"
#include "online/memory_service.h"
#include "online/null_service.h"
#include "platform/user_folder.h"
#include "runtime/log.h"

namespace online {
namespace {

// Lives as long as the program, so there is a back-end to answer with before a start and after a
// stop.
NullOnlineService nullService;
std::unique_ptr<LocalOnlineService> localService;
// The run's cloud files while the profile cannot be used.
std::unique_ptr<MemoryOnlineService> memoryService;
std::atomic<IOnlineService*> fakeService{nullptr};
// What service() answers without a fake: read by the game thread's cloud calls.
std::atomic<IOnlineService*> openService{&nullService};
std::string failure;  // why the last startService failed

std::mutex failedWritesLock;
std::vector<FailedCloudWrite> failedWrites;

}  // namespace

IOnlineService& service() {
    if (IOnlineService* fake = fakeService.load(std::memory_order_acquire)) return *fake;
    return *openService.load(std::memory_order_acquire);
}

bool startService() {
    // A second start while the profile is open changes nothing; after a failed one it tries to
    // open the profile again.
    if (localService) return true;
    std::string error;
    localService = LocalOnlineService::open(platform::userFolder(), &error);
    if (!localService) {
        Sim68k::logMessage("online service unavailable: %s", error.c_str());
        failure = std::move(error);
        // Made once and reused, so files kept in it survive another failed start.
        if (!memoryService) memoryService = std::make_unique<MemoryOnlineService>();
        openService.store(memoryService.get(), std::memory_order_release);
        return false;
    }
    failure.clear();
    openService.store(localService.get(), std::memory_order_release);
    return true;
}

void stopService() {
    // The pointer moves away before the back-ends are destroyed, so a new call to service() cannot
    // get a dead one. References obtained earlier end here and must no longer be in use.
    openService.store(&nullService, std::memory_order_release);
    localService.reset();
    memoryService.reset();
    takeFailedCloudWrites();
}

const std::string& startFailure() { return failure; }

const std::string& profileInUse() {
    static const std::string none;
    return localService ? localService->inUse() : none;
}

std::filesystem::path profileFolder() { return localService ? localService->profileFolder() : std::filesystem::path{}; }

void noteFailedCloudWrite(FailedCloudWrite write) {
    std::lock_guard<std::mutex> guard(failedWritesLock);
    // The first reason noted for a file stands until the list is taken.
    for (const FailedCloudWrite& w : failedWrites) {
        if (w.name == write.name) return;
    }
    failedWrites.push_back(std::move(write));
}

std::vector<FailedCloudWrite> takeFailedCloudWrites() {
    std::lock_guard<std::mutex> guard(failedWritesLock);
    return std::exchange(failedWrites, {});
}

void setService(IOnlineService* fake) { fakeService.store(fake, std::memory_order_release); }

}  // namespace online
