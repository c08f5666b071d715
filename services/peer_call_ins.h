// The viewing machine of an online game runs no game of its own, but its copy of the game's sound
// driver must still play what the peer's game plays. While the machine is in client mode the game
// thread stays inside one instruction hook and, instead of the game, runs the game routines the
// peer asks for: the music loader it ran, the channel volume, the effect of each forwarded sample,
// and the tick interrupt that drives the sound driver.
//
// The client-mode and call-in flags are the runtime's own (Sim68k::clientMode, written by the
// front end; Sim68k::inCallIn, written here). The pending volume, sample and music world are left
// by the audio replicator's received packets.
#pragma once

#include <atomic>
#include <cstdint>

namespace services {

// Game routines and data the call-ins use.
inline constexpr uint32_t kPlayChannelEffect = 0x83608;  // effect D1 on channel D0
inline constexpr uint32_t kSoundSetVolume = 0xA26EE;     // volume D1 (0 to 64) of channel D0
inline constexpr uint32_t kPaletteFadeOut = 0xA6AA8;     // two words
inline constexpr uint32_t kPaletteFadeIn = 0xA6AAC;      // two words
inline constexpr uint32_t kMusicFade = 0xA722A;          // word
inline constexpr uint32_t kVblankToggle = 0xA6875;       // byte

// The music loader to run next, 0 for none. Written on the main thread, consumed on the game
// thread.
extern std::atomic<int32_t> pendingMusicRoutine;

// Selects the loader for a music-routine notice: 1, 2 and 3 name theirs, any other index the
// front-end loader. Installed as the audio replicator's setPendingMusicRoutine.
void setPendingMusicRoutine(int index);

// Runs the game's channel-volume routine for the four channels with `volume` (at most 64), as a
// call from the instruction now running: D0, D1, the status word and the program counter are
// kept.
void setAllChannelVolumes(int32_t volume);

// The instruction hook's first client. While a call-in's routine runs, it lets the routine's
// waits for fades and frames end at once and returns true (the hook does nothing more). Otherwise,
// while client mode lasts and the game thread is not told to stop, it runs the pending call-ins
// every 10 ms; then it returns false and the game goes on from the instruction it was at.
bool runPeerCallIns();

// Clears the pending routine and the call-in flag (tests, a new machine).
void resetPeerCallIns();

}  // namespace services
