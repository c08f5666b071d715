#include "platform/box_window_x11.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

namespace platform {
namespace {

// Windows come and go while they are looked at; one that went is no error here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }
// The display gone: nothing is left to name. Ends the copy at once, as its other ends do.
int endWithDisplay(Display*) { ::_exit(0); }

std::string titleOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 4096, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// The class the game window is kept by, or this program's file name, as the video layer names its
// windows by default.
void classOf(Display* display, unsigned long owner, std::string& name, std::string& kind) {
    XClassHint hint{};
    if (owner != 0 && XGetClassHint(display, owner, &hint) != 0) {
        if (hint.res_name != nullptr) name = hint.res_name;
        if (hint.res_class != nullptr) kind = hint.res_class;
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
    }
    if (!name.empty() && !kind.empty()) return;
    std::error_code ec;
    const std::string file = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
    if (name.empty()) name = file;
    if (kind.empty()) kind = file;
}

void name(Display* display, Window window, unsigned long owner, pid_t pid) {
    std::string resourceName;
    std::string resourceClass;
    classOf(display, owner, resourceName, resourceClass);
    XClassHint hint{};
    hint.res_name = resourceName.data();
    hint.res_class = resourceClass.data();
    XSetClassHint(display, window, &hint);
    // The process goes with the machine it runs on: a window manager sends a hung window's
    // process its end only where that is this machine.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
        char* names[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(names, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    const long process = pid;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&process), 1);
    XSync(display, False);
}

// The video layer centres the box over the game window, which may lie partly off the screen or be
// larger than it: the box is moved back where it can be read, whole when it fits. A window manager
// places its frame so that the window lands there.
void keepOnScreen(Display* display, Window window, const XWindowAttributes& attributes) {
    int x = 0;
    int y = 0;
    Window child = 0;
    if (XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child) == 0) return;
    const int right = WidthOfScreen(attributes.screen) - attributes.width;
    const int bottom = HeightOfScreen(attributes.screen) - attributes.height;
    const int onX = std::max(0, std::min(x, right));
    const int onY = std::max(0, std::min(y, bottom));
    if (onX == x && onY == y) return;
    XMoveWindow(display, window, onX, onY);
    XSync(display, False);
}

void signalReady(int& fd) {
    if (fd < 0) return;
    const char byte = 1;
    while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(fd);
    fd = -1;
}

}  // namespace

unsigned long xWindowOf(SDL_Window* window) {
    if (window == nullptr) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

void nameBoxWindowWhenShown(int readyFd, const std::string& title, unsigned long owner, pid_t pid) {
    XSetErrorHandler(&ignoreErrors);
    XSetIOErrorHandler(&endWithDisplay);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return signalReady(readyFd);
    const Window root = DefaultRootWindow(display);
    // Each new top-level window is seen as it is made, before the video layer has named it.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    signalReady(readyFd);
    Window box = 0;  // once named
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (box == 0) {
            Window seen = 0;
            if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
                event.xcreatewindow.override_redirect == False) {
                seen = event.xcreatewindow.window;
                // Its title may come after it is made, and it is placed before it is shown.
                XSelectInput(display, seen, PropertyChangeMask | StructureNotifyMask);
                XSync(display, False);
            } else if (event.type == PropertyNotify) {
                seen = event.xproperty.window;
            }
            if (seen == 0 || titleOf(display, seen) != title) continue;
            name(display, seen, owner, pid);
            box = seen;
        }
        // Where the video layer put it is known once it shows.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, box, &attributes) == 0) break;
        if (attributes.map_state == IsUnmapped) continue;
        keepOnScreen(display, box, attributes);
        break;
    }
    XCloseDisplay(display);
}

}  // namespace platform
