// The game's signals to the host's front-end chain. The game thread raises them inside host
// services; the main thread polls them each tick, and clears each one it acts on.
#pragma once

#include <atomic>
#include <cstdint>

namespace services {

extern std::atomic<bool> demoStartedSignal;  // the title timed out: the attract demo begins
extern std::atomic<bool> demoEndedSignal;    // attract-demo playback finished or was interrupted
extern std::atomic<bool> showMenuSignal;     // the game entered its front end: show the host menu
extern std::atomic<bool> quitToTitleSignal;  // the game quits to its title
extern std::atomic<bool> pauseMenuSignal;    // the game paused and waits for the pause menu's answer

// The game's password screens, from which a quit to the title keeps the fixed keys on.
inline constexpr uint32_t kPasswordScreensQuit = 0x8C490;

void svcDemoStarted(uint32_t entry);        // 14
void svcDemoEnded(uint32_t entry);          // 15
void svcShowHostMenu(uint32_t entry);       // 16
void svcQuitToTitle(uint32_t entry);        // 23: A2 the quitting screen
void svcOpenPauseMenu(uint32_t entry);      // 24: D0.l := 0, the answer comes later in D0
void svcPauseSignPosition(uint32_t entry);  // 25: D6.l, D7.l := where the pause sign goes
// Password entry reads the fixed keys (arrows, Return, Esc) instead of the players' bindings.
void svcPasswordEntryBegin(uint32_t entry);  // 29: the password subtitle, then fixed keys on
void svcPasswordEntryEnd(uint32_t entry);    // 30: fixed keys off

}  // namespace services
