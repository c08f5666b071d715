#include "runtime/game_thread.h"

#include "runtime/dispatch.h"
#include "runtime/port_mailbox.h"
#include "runtime/routine.h"

#include <chrono>
#include <thread>

namespace Sim68k {

GameThread::GameThread() { setPortPostingDeferred(true); }

GameThread::~GameThread() {
    if (started()) {
        // Raised before the stop flag is set and kept raised until the body has returned, so
        // the instructions' common path needs no test of the flag.
        gameThreadStopping.store(true);
        raiseAttention(kAttnStop);
    }
    stopAndJoin();
    gameThreadStopping.store(false);
    setPortPostingDeferred(false);
}

void GameThread::run() {
    // Every other thread's event reaches this one through the attention word, so its wait loops
    // may sleep until the word is raised.
    allowWaitLoopSleep(true);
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
