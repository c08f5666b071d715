/*
 * Turns the game's music requests into streamed tracks and, where an audio replicator exists,
 * passes some of them on to the peer. svcMusicStarted picks the world from a module id, and
 * svcPlayTrack later combines that world with a track number to choose the file, its sync interval
 * and its loop points, so a module has to be announced before its tracks or they come from the
 * world set earlier. The title music runs apart from this: svcModuleTick polls one byte of game
 * memory and starts or fades the track by its value.
 */
#include "services/music_services.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "audio/music_manager.h"
#include "online/audio_replicator.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "services/service_state.h"

namespace services {
namespace {

// The title fade: 186 steps counted down to 0, each level held for 6 module ticks, so the volume
// goes 31, then 30 down to 0 in 187 ticks.
constexpr int32_t kTitleFadeSteps = 186;
constexpr int32_t kTicksPerFadeLevel = 6;
constexpr uint8_t kStartTitleMusic = 255;
constexpr uint8_t kFadeTitleMusic = 31;

// The file number is the one in the track's file name, and also the pair's index in the world's
// table.
struct ListedLoop {
    int fileNumber;
    MusicLoopPair pair;
};

constexpr MusicLoopPair loopFrom(double start) { return {start, -1.0}; }

// A world's loop table of `N` pairs: the listed ones, every other pair none.
template <size_t N>
constexpr std::array<MusicLoopPair, N> loopTable(std::initializer_list<ListedLoop> listed) {
    // Value initialisation would leave pairs of {0.0, 0.0}, which read as loop points at 0 because
    // only -1 means none; hence the fill with kNoLoop.
    std::array<MusicLoopPair, N> table{};
    for (MusicLoopPair& pair : table) pair = kNoLoop;
    // The tables are built at compile time, so at() turns a file number of N or more into a
    // compile error.
    for (const ListedLoop& l : listed) table.at(static_cast<size_t>(l.fileNumber)) = l.pair;
    return table;
}

constexpr auto kLev1Loops = loopTable<39>({
    {5, loopFrom(6.4)}, {6, loopFrom(6.4)}, {7, loopFrom(6.4)}, {9, loopFrom(3.2)},
    {11, loopFrom(6.4)}, {21, loopFrom(6.4)}, {34, {0.0, 3.2}}, {35, loopFrom(9.6)},
    {37, loopFrom(9.6)}, {38, {0.0, 3.2}},
});
constexpr auto kLev2Loops = loopTable<39>({
    {4, loopFrom(3.84)}, {13, loopFrom(15.36)}, {28, loopFrom(15.36)}, {29, loopFrom(15.36)},
    {32, loopFrom(23.04)}, {33, loopFrom(23.04)}, {35, loopFrom(15.36)}, {37, loopFrom(23.04)},
});
constexpr auto kLev3Loops = loopTable<38>({
    {8, loopFrom(15.36)}, {12, loopFrom(18.95)}, {13, loopFrom(18.95)}, {14, loopFrom(19.2)},
    {17, loopFrom(30.72)}, {18, loopFrom(7.68)}, {24, loopFrom(19.2)}, {26, loopFrom(23.44)},
    {28, loopFrom(30.72)}, {29, loopFrom(23.04)}, {30, loopFrom(7.68)}, {31, loopFrom(7.68)},
    {32, loopFrom(7.68)}, {34, loopFrom(30.72)}, {35, loopFrom(15.36)}, {36, loopFrom(19.2)},
});
constexpr auto kLev4Loops = loopTable<39>({
    {4, loopFrom(5.76)}, {12, loopFrom(5.76)}, {13, loopFrom(5.76)},
});
constexpr auto kShopLoops = loopTable<23>({
    {3, loopFrom(4.2)}, {4, loopFrom(3.4)}, {6, loopFrom(8.98)}, {10, loopFrom(2.7)},
    {11, loopFrom(13.7)}, {12, loopFrom(7.2)}, {14, loopFrom(45.65)}, {18, loopFrom(5.78)},
    {20, loopFrom(9.6)},
});
constexpr auto kShop1Loops = loopTable<23>({
    {3, loopFrom(4.2)}, {4, loopFrom(3.4)}, {6, loopFrom(8.98)}, {10, loopFrom(2.7)},
    {12, loopFrom(7.2)}, {20, loopFrom(11.54)},
});

// The world a module id stands for, or -1 for an id that has no tables.
int worldOfModule(uint16_t id) {
    // 0x609 lies outside the run of ids that starts at 0x900 and needs its own test. 0x902 gives
    // world 2, 0x905 gives -1.
    if (id == kSecondShopModuleId) return 5;
    if (id >= kFirstModuleId && id < kFirstModuleId + 5) return id - kFirstModuleId;
    return -1;
}

// The loader index (0 to 3) of the routine that holds `address`, or -1.
int loaderHolding(uint32_t address) {
    // Comparing the entry of the routine found, not the address itself, lets an address anywhere
    // inside a loader match.
    const Sim68k::RoutineSlot* routine = Sim68k::routineAt(address);
    if (routine == nullptr) return -1;
    for (size_t i = 0; i < kMusicLoaders.size(); ++i) {
        if (routine->entry == kMusicLoaders[i]) return static_cast<int>(i);
    }
    return -1;
}

// This machine views an online game: the music it hears is the host's, which the game's own stop
// requests must not cut.
bool viewingOnlineGame() {
    const SteamManager* manager = steamManager;
    const SteamP2P* p2p = manager != nullptr ? manager->p2p : nullptr;
    return p2p != nullptr && p2p->connected.load() && !p2p->isHost.load();
}

void stopMusicForBoth() {
    if (AudioReplicator* replicator = audioReplicator) replicator->sendStopMusic();
    if (MusicManager* music = musicManager) music->stopMusic();
}

void setVolume(float volume) {
    if (MusicManager* music = musicManager) music->setMusicVolume(volume);
}

}  // namespace

const std::array<const char*, kMusicWorldCount> musicWorldNames = {"LEV1", "LEV2", "LEV3",
                                                                   "LEV4", "SHOP", "SHOP1"};
const std::array<double, kMusicWorldCount> musicSyncIntervals = {3.2, 3.84, 3.84, 5.76, 0.0, 0.0};
std::array<std::span<const MusicLoopPair>, kMusicWorldCount> musicLoopTables{};

int32_t musicWorld = 0;
bool musicVolumeLocked = false;
bool titleMusicActive = false;
int32_t titleFadeSteps = -1;

void installMusicLoopTables() {
    // The order must be that of musicWorldNames, as musicWorld indexes both. The spans stay valid
    // because the tables have static storage.
    musicLoopTables = {kLev1Loops, kLev2Loops, kLev3Loops, kLev4Loops, kShopLoops, kShop1Loops};
}

void resetMusicServices() {
    musicWorld = 0;
    musicVolumeLocked = false;
    titleMusicActive = false;
    titleFadeSteps = -1;
}

void svcMusicStarted(uint32_t) {
    // An id without tables would index past them in svcPlayTrack: the world that plays stays.
    if (const int world = worldOfModule(static_cast<uint16_t>(Sim68k::D(0).value)); world >= 0) {
        musicWorld = world;
    }
    // The top of the dispatch stack tells which loader made the call. A call from elsewhere still
    // sets the world but sends the peer no notice.
    if (Sim68k::dispatchStack.empty()) return;
    const int loader = loaderHolding(static_cast<uint32_t>(Sim68k::dispatchStack.back()));
    if (loader < 0) return;
    if (AudioReplicator* replicator = audioReplicator) {
        replicator->sendMusicRoutine(static_cast<uint8_t>(loader), Sim68k::readWord(kLevelIndex));
    }
}

void svcMusicStopped(uint32_t) {
    if (viewingOnlineGame()) return;
    stopMusicForBoth();
}

void svcForwardSample(uint32_t) {
    if (AudioReplicator* replicator = audioReplicator) {
        replicator->sendSample(static_cast<uint8_t>(Sim68k::D(1).value));
    }
}

void svcPlayTrack(uint32_t) {
    const auto track = static_cast<uint8_t>(Sim68k::D(0).value);
    // Track 0 starts nothing, so the lowest file number reached is 2. Track 5 in world 0 gives
    // LEV1_06.ogg, which loops from 6.4 seconds.
    if (track == 0) return;
    if (musicWorld < 0 || musicWorld >= kMusicWorldCount) return;
    const auto world = static_cast<size_t>(musicWorld);
    // The game numbers its tracks from 0, the files from 1.
    const int fileNumber = track + 1;
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d.ogg", musicWorldNames[world], fileNumber);
    MusicLoopPair loop = kNoLoop;
    // A track byte can give file numbers up to 256 while the tables hold 23 to 39 pairs; a number
    // past the end plays with no loop pair.
    if (const std::span<const MusicLoopPair> table = musicLoopTables[world];
        static_cast<size_t>(fileNumber) < table.size()) {
        loop = table[static_cast<size_t>(fileNumber)];
    }
    if (MusicManager* music = musicManager) {
        music->playMusic(name, 0, musicSyncIntervals[world], loop.loopStartTime, loop.loopEndTime);
    }
}

void svcSetMusicVolume(uint32_t) {
    // A request made while locked is dropped, not kept: after the unlock the volume stays as it
    // was until the next request.
    if (musicVolumeLocked) return;
    const auto v = static_cast<uint8_t>(Sim68k::D(1).value);
    // The game's channel volumes run 0 to 64; bit 6 marks the full 64.
    const int level = (v & 0x40) != 0 ? 63 : (v & 63);
    // A volume of 64 becomes level 63 and so 1.0; 32 gives 32 / 63, about 0.51.
    setVolume(static_cast<float>(level) / 63.0f);
}

// With the flag cleared, the next 255 in the state byte can start the title track again.
void svcModuleInit(uint32_t) { titleMusicActive = false; }

void svcModuleStop(uint32_t) {
    titleMusicActive = false;
    stopMusicForBoth();
}

void svcModuleTick(uint32_t) {
    const uint8_t state = Sim68k::readByte(kTitleMusicState);
    // A running fade takes precedence: what the game writes to the byte meanwhile is overwritten
    // and not acted on.
    if (titleFadeSteps >= 0) {
        // The intro reads the byte back to learn when the fade is over.
        const int32_t level = titleFadeSteps / kTicksPerFadeLevel;
        Sim68k::writeByte(kTitleMusicState, static_cast<uint8_t>(level));
        setVolume(static_cast<float>(level) / 31.0f);
        // The run at 0 writes level 0 and leaves -1, which ends the fade. The byte then holds 0,
        // not 31, so the next tick does not begin another.
        --titleFadeSteps;
    } else if (state == kStartTitleMusic && !titleMusicActive) {
        // Nothing here changes the byte once it is 255, so without the flag each tick would
        // restart the track.
        titleMusicActive = true;
        setVolume(1.0f);
        if (MusicManager* music = musicManager) music->playMusic("title.ogg", 1, 0.0, -1.0, -1.0);
    } else if (state == kFadeTitleMusic) {
        // This tick only arms the countdown. The next one writes 186 / 6 = 31, and the one after
        // it 185 / 6 = 30.
        titleFadeSteps = kTitleFadeSteps;
    }
}

void svcLockMusicVolume(uint32_t) { musicVolumeLocked = true; }

void svcUnlockMusicVolume(uint32_t) { musicVolumeLocked = false; }

}  // namespace services
