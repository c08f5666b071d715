// The thread that runs the game: it enters gameMain over and over until it is told to stop, so a
// machine stopped for a snapshot load is re-entered and the load performed.
#pragma once

#include "platform/thread.h"

namespace Sim68k {

// While the object exists the main thread posts its input port stores to the game thread's hook
// instead of storing them itself.
class GameThread final : public Thread {
public:
    GameThread();
    ~GameThread() override;

protected:
    void run() override;
    const char* name() const override { return "game"; }
};

}  // namespace Sim68k
