// The thread that runs the game: it enters gameMain over and over until it is told to stop, so a
// machine stopped for a snapshot load is re-entered and the load performed.
#pragma once

#include "platform/thread.h"

namespace Sim68k {

class GameThread final : public Thread {
public:
    ~GameThread() override { stopAndJoin(); }

protected:
    void run() override;
};

}  // namespace Sim68k
