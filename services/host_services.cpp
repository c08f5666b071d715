#include "services/host_services.h"

#include <bitset>

#include "platform/thread.h"
#include "runtime/log.h"
#include "runtime/machine.h"
#include "services/front_end_signals.h"
#include "services/load_file.h"

namespace services {
namespace {

constexpr const char* kEmpty = "doNothing";

// clang-format off
constexpr ServiceEntry kCatalogue[kHostServiceCount] = {
    {"svcLoadFile", &svcLoadFile},                                   // 0
    {"svcRequestSnapshotSave", &servicePlaceholder},                 // 1
    {"svcRequestPartySnapshotSave", &servicePlaceholder},            // 2
    {"svcDirectionVelocity", &servicePlaceholder},                   // 3
    {"svcLaunchVelocity", &servicePlaceholder},                      // 4
    {"svcReverseLaunchVelocity", &servicePlaceholder},               // 5
    {"svcBeginEntityDraw", &servicePlaceholder},                     // 6
    {"svcEndEntityDraw", &servicePlaceholder},                       // 7
    {"svcSpecialPowerBegin", &servicePlaceholder},                   // 8
    {"svcSpecialPowerEnd", &servicePlaceholder},                     // 9
    {"svcShowSubtitle", &servicePlaceholder},                        // 10
    {"svcSampleSubtitle", &servicePlaceholder},                      // 11
    {"svcReadAnalogControls", &servicePlaceholder},                  // 12
    {"svcShotSpawnOffset", &servicePlaceholder},                     // 13
    {"svcDemoStarted", &svcDemoStarted},                             // 14
    {"svcDemoEnded", &svcDemoEnded},                                 // 15
    {"svcShowHostMenu", &svcShowHostMenu},                           // 16
    {"svcTextPageSubtitle", &servicePlaceholder},                    // 17
    {"svcIntroPictureSubtitle", &servicePlaceholder},                // 18
    {kEmpty, &emptyService},                                         // 19
    {kEmpty, &emptyService},                                         // 20
    {"svcShopCaptionSubtitle", &servicePlaceholder},                 // 21
    {kEmpty, &emptyService},                                         // 22
    {"svcQuitToTitle", &svcQuitToTitle},                             // 23
    {"svcOpenPauseMenu", &svcOpenPauseMenu},                         // 24
    {"svcPauseSignPosition", &svcPauseSignPosition},                 // 25
    {"svcStartLoadingTimer", &servicePlaceholder},                   // 26
    {"svcAwaitLoadingTimer", &servicePlaceholder},                   // 27
    {kEmpty, &emptyService},                                         // 28
    {"svcPasswordEntryBegin", &servicePlaceholder},                  // 29
    {"svcPasswordEntryEnd", &servicePlaceholder},                    // 30
    {"svcCountDeath", &servicePlaceholder},                          // 31
    {"svcMusicStarted", &servicePlaceholder},                        // 32
    {"svcMusicStopped", &servicePlaceholder},                        // 33
    {kEmpty, &emptyService},                                         // 34
    {"svcForwardSample", &servicePlaceholder},                       // 35
    {"svcPlayTrack", &servicePlaceholder},                           // 36
    {kEmpty, &emptyService},                                         // 37
    {"svcSetMusicVolume", &servicePlaceholder},                      // 38
    {"svcModuleInit", &servicePlaceholder},                          // 39
    {"svcModuleStop", &servicePlaceholder},                          // 40
    {"svcModuleTick", &servicePlaceholder},                          // 41
    {"svcRecordWorldEvent", &servicePlaceholder},                    // 42
    {"svcMarkPasswordStart", &servicePlaceholder},                   // 43
    {"svcResetSessionStats", &servicePlaceholder},                   // 44
    {"svcGoldCollected", &servicePlaceholder},                       // 45
    {"svcLockMusicVolume", &servicePlaceholder},                     // 46
    {"svcUnlockMusicVolume", &servicePlaceholder},                   // 47
    {"svcShotKill", &servicePlaceholder},                            // 48
    {"svcContactKill", &servicePlaceholder},                         // 49
    {"svcLevelCapGoal", &servicePlaceholder},                        // 50
    {"svcEnergyCapGoal", &servicePlaceholder},                       // 51
    {"svcSpeedCapGoal", &servicePlaceholder},                        // 52
    {"svcPlayerDamaged", &servicePlaceholder},                       // 53
    {"svcSubmitScore", &servicePlaceholder},                         // 54
    {"svcTilePickupCollected", &servicePlaceholder},                 // 55
    {"svcPlayerRevived", &servicePlaceholder},                       // 56
    {"svcScrollDelta", &servicePlaceholder},                         // 57
    {"svcLatchScroll", &servicePlaceholder},                         // 58
    {"svcPasswordCursorMoved", &servicePlaceholder},                 // 59
};
// clang-format on

// Written on the game thread only.
std::bitset<kHostServiceCount> placeholderLogged;

int slotOf(uint32_t entry) {
    const uint32_t offset = entry - kHostServiceTable;
    return entry >= kHostServiceTable && offset / 4 < kHostServiceCount
               ? static_cast<int>(offset / 4)
               : -1;
}

}  // namespace

const ServiceEntry& serviceEntry(int slot) {
    static constexpr ServiceEntry kNone{"(no service)", nullptr};
    return slot >= 0 && slot < kHostServiceCount ? kCatalogue[slot] : kNone;
}

void servicePlaceholder(uint32_t entry) {
    const int slot = slotOf(entry);
    if (slot < 0 || placeholderLogged.test(static_cast<size_t>(slot))) return;
    placeholderLogged.set(static_cast<size_t>(slot));
    Sim68k::logMessage("host service %d (%s) is not built yet; returning", slot,
                       kCatalogue[slot].name);
}

void emptyService(uint32_t) { doNothing(); }

void installHostServices() {
    for (int i = 0; i < kHostServiceCount; ++i) {
        const uint32_t address = serviceAddress(i);
        Sim68k::writeLong(address, address);
        Sim68k::setHostRoutine(address, kCatalogue[i].routine, kCatalogue[i].name);
    }
}

}  // namespace services
