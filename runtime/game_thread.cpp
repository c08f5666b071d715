#include "runtime/game_thread.h"

#include "runtime/dispatch.h"
#include "runtime/routine.h"

#include <chrono>
#include <thread>

namespace Sim68k {

void GameThread::run() {
    currentGameThread.store(this);
    while (!stopRequested()) {
        runState = Running;
        // Entered directly, not through jumpTo: this entry is no dispatch and pushes no marker.
        const RoutineSlot* slot = routineAt(kGameMainEntry);
        if (slot != nullptr && slot->fn != nullptr) {
            slot->fn(kGameMainEntry);
        } else {
            // Nothing to run yet: idle until told to stop instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Waits on other threads read this pointer; it must not outlive the thread object.
    Thread* self = this;
    currentGameThread.compare_exchange_strong(self, nullptr);
}

}  // namespace Sim68k
