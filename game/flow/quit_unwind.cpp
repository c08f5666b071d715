#include "game/flow/quit_unwind.h"

#include <cstdint>

#include "runtime/machine.h"
#include "runtime/routine.h"

namespace game::flow {
namespace {

// Game thread only (label collection runs before it starts).
int frames = 0;
bool quitUnwinding = false;
int32_t quitStackPointer = 0;

}  // namespace

GameMainFrame::GameMainFrame() : ordinal_(frames++) {
    if (ordinal_ == 0) quitUnwinding = false;
}

GameMainFrame::~GameMainFrame() {
    --frames;
    // An unwind that found no call to land in ends with the outermost frame.
    if (ordinal_ == 0) quitUnwinding = false;
}

int GameMainFrame::activeFrames() { return frames; }

void GameMainFrame::beginQuitUnwind() {
    if (Sim68k::runState != Sim68k::Running) return;
    quitUnwinding = true;
    quitStackPointer = Sim68k::activeStackPointer().value;
    Sim68k::runState = Sim68k::Stopping;
}

bool GameMainFrame::quitArrived() const {
    if (!quitUnwinding || ordinal_ != 0) return false;
    quitUnwinding = false;
    if (Sim68k::runState != Sim68k::Stopping) return false;
    // A stop asked for while unwinding wins: the game thread is going away.
    if (const Thread* t = Sim68k::currentGameThread.load(std::memory_order_relaxed);
        t != nullptr && t->stopRequested()) {
        return false;
    }
    Sim68k::runState = Sim68k::Running;
    // The calls that returned during the unwind each popped a long; the quit's value stands.
    Sim68k::activeStackPointer().value = quitStackPointer;
    return true;
}

}  // namespace game::flow
