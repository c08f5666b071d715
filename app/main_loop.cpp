#include "app/main_loop.h"

#include <GL/glew.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "app/application.h"
#include "app/shell.h"
#include "platform/frame_timer.h"
#include "platform/window.h"
#include "runtime/log.h"

namespace app {

namespace {

void dumpPicture(const platform::IGlSurface& surface, const std::string& path) {
    int width = 0;
    int height = 0;
    surface.drawableSize(width, height);
    if (!writePpm(path, width, height, readWindowPicture(width, height))) {
        Sim68k::logMessage("Cannot write the picture to %s: %s", path.c_str(), std::strerror(errno));
    }
}

}  // namespace

MainLoop::MainLoop(platform::IGlSurface& surface, Shell& shell, Application& application, RunHooks hooks)
    : surface_(surface), shell_(shell), application_(application), hooks_(std::move(hooks)),
      pacer_(surface.swapsSynced()) {}

bool MainLoop::turn() {
    const bool shows = shell_.windowShows();
    const int64_t now = FrameTimer::now();
    const int64_t due = application_.nextTickDue();
    // A window shown again gets its picture at once; a hidden one waits for its ticks alone,
    // however its last swaps went.
    const int64_t wait = !shows ? FramePacer::untilNextTick(now, due)
                         : shownLastTurn_ ? pacer_.untilNextPicture(now, due)
                                          : 0;
    shownLastTurn_ = shows;
    bool lastTestFrame = false;
    if (wait > 0) {
        // Nothing new to show yet; the window's events are not kept waiting longer.
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(wait, kEventPeriod)));
    } else if (shows) {
        lastTestFrame = drawPicture();
    } else {
        surface_.makeCurrent();
        application_.runFrameWithoutPicture();
    }
    shell_.runChosenCommands();
    platform::pumpMessages(shell_);
    shell_.syncClientSize();
    return !(shell_.quitFlag() || application_.quitRequested() || lastTestFrame);
}

bool MainLoop::drawPicture() {
    surface_.makeCurrent();
    application_.runFrame();
    surface_.beginUi();
    shell_.drawUi();
    surface_.endUi();
    ++pictures_;
    const bool last = hooks_.quitAfterFrames > 0 && pictures_ >= hooks_.quitAfterFrames;
    if (last && !hooks_.pictureDump.empty()) dumpPicture(surface_, hooks_.pictureDump);
    // Finished first, so that the swap's own time tells whether it waited.
    if (surface_.swapsSynced()) glFinish();
    const int64_t swapStart = FrameTimer::now();
    surface_.swapBuffers();
    pacer_.swapTook(FrameTimer::now() - swapStart);
    return last;
}

}  // namespace app
