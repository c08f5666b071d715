// The game's music through the host: where the game would load a music module, start one of its
// tracks, change the music volume or run its title-music player, it calls these services, and the
// host plays streamed Ogg tracks instead. On the machine that runs an online game they also tell
// the viewing peer which music loader and which sound samples to run.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace services {

// The worlds of music, in the order of the tables below.
inline constexpr int kMusicWorldCount = 6;

// Module ids the game passes in D0.w: 0x900 to 0x904 are worlds 0 to 4, 0x609 world 5.
inline constexpr uint16_t kFirstModuleId = 0x900;
inline constexpr uint16_t kSecondShopModuleId = 0x609;

// The four music loaders of the game, in the order of their index in the peer notice.
inline constexpr std::array<uint32_t, 4> kMusicLoaders = {0x8368A, 0x83744, 0x83800, 0x838F0};

// The byte the game's intro writes to start (255) and fade (31) the title music.
inline constexpr uint32_t kTitleMusicState = 0x87576;

struct MusicLoopPair {
    double loopStartTime;  // seconds; -1 none
    double loopEndTime;    // seconds; -1 none
};
inline constexpr MusicLoopPair kNoLoop{-1.0, -1.0};

extern const std::array<const char*, kMusicWorldCount> musicWorldNames;
extern const std::array<double, kMusicWorldCount> musicSyncIntervals;
// The loop pairs of each world, indexed by a track's file number; empty until
// installMusicLoopTables runs. A file number beyond its world's table has no loop pair.
extern std::array<std::span<const MusicLoopPair>, kMusicWorldCount> musicLoopTables;
// Points musicLoopTables at the worlds' tables. Called by installHostServices.
void installMusicLoopTables();

// Host state, used on the game thread only.
extern int32_t musicWorld;          // 0 to 5
extern bool musicVolumeLocked;      // set while the game plays a sound effect
extern bool titleMusicActive;       // "title.ogg" was started and not stopped since
extern int32_t titleFadeSteps;      // ticks of the title fade still to run, -1 none
// Puts the state above back to its start (tests, a new machine).
void resetMusicServices();

void svcMusicStarted(uint32_t entry);       // 32: D0.w module id
void svcMusicStopped(uint32_t entry);       // 33
void svcForwardSample(uint32_t entry);      // 35: D1.b sample
void svcPlayTrack(uint32_t entry);          // 36: D0.b track
void svcSetMusicVolume(uint32_t entry);     // 38: D1.b volume
void svcModuleInit(uint32_t entry);         // 39
void svcModuleStop(uint32_t entry);         // 40
void svcModuleTick(uint32_t entry);         // 41: byte kTitleMusicState
void svcLockMusicVolume(uint32_t entry);    // 46
void svcUnlockMusicVolume(uint32_t entry);  // 47

}  // namespace services
