// The main loop, one turn at a time: a picture when one is due, the fixed ticks the time holds,
// and the window's events. While the window is minimised or hidden it draws nothing (no picture,
// no UI frame, no swap, so the GL driver's threads have nothing to do either) and only waits for
// the ticks: the game, its sound and an online peer's picture stream go on as before. The first
// turn after the window shows again draws.
#pragma once

#include <cstdint>

#include "app/frame_pacer.h"
#include "app/program.h"

class Application;
namespace platform {
class IGlSurface;
}

namespace app {

class Shell;

class MainLoop {
public:
    MainLoop(platform::IGlSurface& surface, Shell& shell, Application& application, RunHooks hooks);

    // One turn; false once the program is to end.
    bool turn();

    // Pictures drawn so far.
    int64_t pictures() const { return pictures_; }

    // The longest the loop leaves the window's events unhandled while it waits for a tick.
    static constexpr int64_t kEventPeriod = 10'000'000;

private:
    // Draws one picture and runs the ticks due; true when it was the last one a test run asked for.
    bool drawPicture();

    platform::IGlSurface& surface_;
    Shell& shell_;
    Application& application_;
    RunHooks hooks_;
    FramePacer pacer_;
    int64_t pictures_ = 0;
    bool shownLastTurn_ = true;
};

}  // namespace app
