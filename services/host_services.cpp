/*
 * Binds the numbered host services to the routines that carry them out. One constant catalogue,
 * indexed by slot, supplies both the name and the routine, so the order of its rows is part of the
 * interface: a row moved by one place would send the game's calls to the wrong service.
 * installHostServices walks the catalogue to write the table in emulated memory and to register
 * each routine at its slot's address, then hands the hook, blitter and snapshot code the functions
 * they call back into. serviceEntry gives other code the same rows by slot number.
 */
#include "services/host_services.h"

#include "chips/blitter.h"
#include "platform/thread.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "services/analog_movement.h"
#include "services/front_end_signals.h"
#include "services/game_session.h"
#include "services/load_file.h"
#include "services/loading_and_scroll.h"
#include "services/music_services.h"
#include "services/peer_call_ins.h"
#include "services/sprite_redirection.h"
#include "services/stats_services.h"
#include "services/subtitle_services.h"

namespace services {
namespace {

// Slots 19, 20, 22, 28, 34 and 37 share this name and emptyService. Their rows must stay, because
// a slot's address follows from its position: slot 38 is at 0xA80000 + 4 * 38 = 0xA80098 only
// while 38 rows stand before it.
constexpr const char* kEmpty = "doNothing";

// clang-format off
constexpr ServiceEntry kCatalogue[kHostServiceCount] = {
    {"svcLoadFile", &svcLoadFile},                                  // 0
    {"svcRequestSnapshotSave", &svcRequestSnapshotSave},            // 1
    {"svcRequestPartySnapshotSave", &svcRequestPartySnapshotSave},  // 2
    {"svcDirectionVelocity", &svcDirectionVelocity},                // 3
    {"svcLaunchVelocity", &svcLaunchVelocity},                      // 4
    {"svcReverseLaunchVelocity", &svcReverseLaunchVelocity},        // 5
    {"svcBeginEntityDraw", &svcBeginEntityDraw},                    // 6
    {"svcEndEntityDraw", &svcEndEntityDraw},                        // 7
    {"svcSpecialPowerBegin", &svcSpecialPowerBegin},                // 8
    {"svcSpecialPowerEnd", &svcSpecialPowerEnd},                    // 9
    {"svcShowSubtitle", &svcShowSubtitle},                          // 10
    {"svcSampleSubtitle", &svcSampleSubtitle},                      // 11
    {"svcReadAnalogControls", &svcReadAnalogControls},              // 12
    {"svcShotSpawnOffset", &svcShotSpawnOffset},                    // 13
    {"svcDemoStarted", &svcDemoStarted},                            // 14
    {"svcDemoEnded", &svcDemoEnded},                                // 15
    {"svcShowHostMenu", &svcShowHostMenu},                          // 16
    {"svcTextPageSubtitle", &svcTextPageSubtitle},                  // 17
    {"svcIntroPictureSubtitle", &svcIntroPictureSubtitle},          // 18
    {kEmpty, &emptyService},                                        // 19
    {kEmpty, &emptyService},                                        // 20
    {"svcShopCaptionSubtitle", &svcShopCaptionSubtitle},            // 21
    {kEmpty, &emptyService},                                        // 22
    {"svcQuitToTitle", &svcQuitToTitle},                            // 23
    {"svcOpenPauseMenu", &svcOpenPauseMenu},                        // 24
    {"svcPauseSignPosition", &svcPauseSignPosition},                // 25
    {"svcStartLoadingTimer", &svcStartLoadingTimer},                // 26
    {"svcAwaitLoadingTimer", &svcAwaitLoadingTimer},                // 27
    {kEmpty, &emptyService},                                        // 28
    {"svcPasswordEntryBegin", &svcPasswordEntryBegin},              // 29
    {"svcPasswordEntryEnd", &svcPasswordEntryEnd},                  // 30
    {"svcCountDeath", &svcCountDeath},                              // 31
    {"svcMusicStarted", &svcMusicStarted},                          // 32
    {"svcMusicStopped", &svcMusicStopped},                          // 33
    {kEmpty, &emptyService},                                        // 34
    {"svcForwardSample", &svcForwardSample},                        // 35
    {"svcPlayTrack", &svcPlayTrack},                                // 36
    {kEmpty, &emptyService},                                        // 37
    {"svcSetMusicVolume", &svcSetMusicVolume},                      // 38
    {"svcModuleInit", &svcModuleInit},                              // 39
    {"svcModuleStop", &svcModuleStop},                              // 40
    {"svcModuleTick", &svcModuleTick},                              // 41
    {"svcRecordWorldEvent", &svcRecordWorldEvent},                  // 42
    {"svcMarkPasswordStart", &svcMarkPasswordStart},                // 43
    {"svcResetSessionStats", &svcResetSessionStats},                // 44
    {"svcGoldCollected", &svcGoldCollected},                        // 45
    {"svcLockMusicVolume", &svcLockMusicVolume},                    // 46
    {"svcUnlockMusicVolume", &svcUnlockMusicVolume},                // 47
    {"svcShotKill", &svcShotKill},                                  // 48
    {"svcContactKill", &svcContactKill},                            // 49
    {"svcLevelCapGoal", &svcLevelCapGoal},                          // 50
    {"svcEnergyCapGoal", &svcEnergyCapGoal},                        // 51
    {"svcSpeedCapGoal", &svcSpeedCapGoal},                          // 52
    {"svcPlayerDamaged", &svcPlayerDamaged},                        // 53
    {"svcSubmitScore", &svcSubmitScore},                            // 54
    {"svcTilePickupCollected", &svcTilePickupCollected},            // 55
    {"svcPlayerRevived", &svcPlayerRevived},                        // 56
    {"svcScrollDelta", &svcScrollDelta},                            // 57
    {"svcLatchScroll", &svcLatchScroll},                            // 58
    {"svcPasswordCursorMoved", &svcPasswordCursorMoved},            // 59
};
// clang-format on

}  // namespace

// A slot outside 0 to 59 gets the placeholder row, whose routine is null, so a caller that cannot
// vouch for its slot must test the routine before calling it.
const ServiceEntry& serviceEntry(int slot) {
    // Static because the function returns a reference: the placeholder has to outlive the call, as
    // the catalogue does.
    static constexpr ServiceEntry kNone{"(no service)", nullptr};
    return slot >= 0 && slot < kHostServiceCount ? kCatalogue[slot] : kNone;
}

// An empty slot still needs a real routine, since the game makes its JSR there as for the other
// slots and the dispatch must have something to run.
void emptyService(uint32_t) { doNothing(); }

void installHostServices() {
    for (int i = 0; i < kHostServiceCount; ++i) {
        const uint32_t address = serviceAddress(i);
        // The long holds its own address because call sites load it and then jump relative to the
        // loaded value. For slot 5 the game loads the long of slot 3, 0xA8000C, and JSR 8(An)
        // lands on 0xA80014, the address of slot 5.
        Sim68k::writeLong(address, address);
        // Registered under the same address that was just written; if the two differed, the game's
        // JSR would arrive where no service is bound.
        Sim68k::setHostRoutine(address, kCatalogue[i].routine, kCatalogue[i].name);
    }
    // Until this has run the loop tables are empty spans, and svcPlayTrack would play its tracks
    // without loop points.
    installMusicLoopTables();
    // Where the runtime and the chips reach back into the services.
    Sim68k::hookClients.runPeerCallIns = &runPeerCallIns;
    chips::blitterClients.substituteDirectionalSprites = &substituteDirectionalSprites;
    // Lets a snapshot save record the checksum of a level-start file, which a continued game is
    // later compared with.
    Sim68k::snapshotStorage.storeLevelStartCrc = &storeLevelStartCrc;
}

}  // namespace services
