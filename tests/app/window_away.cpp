/*
 * Each call opens its own short-lived connection to the X server and makes one window request over
 * it.
 */
#include "tests/app/window_away.h"

#include <X11/Xlib.h>

namespace vxtest {

bool sendWindowAway(const std::string& display, unsigned long window, bool throughWindowManager) {
    Display* server = XOpenDisplay(display.c_str());
    if (server == nullptr) return false;
    if (throughWindowManager) {
        // This only sends a message to the root window, so without a window manager nothing would
        // happen.
        XIconifyWindow(server, window, DefaultScreen(server));
    } else {
        XUnmapWindow(server, window);
    }
    // Waits until the server has processed the request; a window manager may still act on it
    // later.
    XSync(server, False);
    XCloseDisplay(server);
    return true;
}

bool bringWindowBack(const std::string& display, unsigned long window) {
    Display* server = XOpenDisplay(display.c_str());
    if (server == nullptr) return false;
    XMapWindow(server, window);
    XSync(server, False);
    XCloseDisplay(server);
    return true;
}

}  // namespace vxtest
