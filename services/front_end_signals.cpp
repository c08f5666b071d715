#include "services/front_end_signals.h"

#include "input/joystick_simulator.h"
#include "runtime/machine.h"
#include "services/subtitle_services.h"

namespace services {

std::atomic<bool> demoStartedSignal{false};
std::atomic<bool> demoEndedSignal{false};
std::atomic<bool> showMenuSignal{false};
std::atomic<bool> quitToTitleSignal{false};
std::atomic<bool> pauseMenuSignal{false};

namespace {

void setFixedKeys(bool on) {
    if (joystickSimulator != nullptr) joystickSimulator->fixedKeys.store(on);
}

}  // namespace

void svcDemoStarted(uint32_t) {
    demoStartedSignal.store(true);
    demoEndedSignal.store(false);
}

void svcDemoEnded(uint32_t) { demoEndedSignal.store(true); }

void svcShowHostMenu(uint32_t) { showMenuSignal.store(true); }

void svcQuitToTitle(uint32_t) {
    // The fixed keys go on before the signal, so the front end sees them when it reacts.
    if (static_cast<uint32_t>(Sim68k::A(2).value) == kPasswordScreensQuit) setFixedKeys(true);
    quitToTitleSignal.store(true);
}

void svcOpenPauseMenu(uint32_t) {
    // The game spins on D0 until the pause menu writes its answer: it must start from 0.
    Sim68k::D(0).value = 0;
    pauseMenuSignal.store(true);
}

void svcPauseSignPosition(uint32_t) {
    Sim68k::D(6).value = 122;
    Sim68k::D(7).value = 20;
}

void svcPasswordEntryBegin(uint32_t) {
    showGameSubtitle(kPasswordEntrySubtitle, true);
    setFixedKeys(true);
}

void svcPasswordEntryEnd(uint32_t) { setFixedKeys(false); }

}  // namespace services
