/*
 * Gives a test an X server of its own, Xvfb, and acts on it as a user and an observer over one
 * Xlib connection. The constructor starts the server, learns its display number through a pipe,
 * opens the display and, if asked, starts openbox and waits for it; a start that fails leaves its
 * reason in why_. Keys, buttons and pointer motion go in through the XTEST extension, while
 * requests to close, ping or activate a window go as client messages. Methods send nothing while
 * display_ is null, and many pause for kSettle so that the program under test can react.
 */
#include "tests/harness/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/app/synthetic_data_folder.h"

extern char** environ;

namespace vxtest {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Long enough for a sanitized program on software GL to take an event into one of its frames.
constexpr auto kSettle = std::chrono::milliseconds(120);

// Windows come and go while we look at them; an error about one that went is no error of ours.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::string windowTitle(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length is counted in 32-bit units, so up to 4096 bytes of title are read. A window
    // without this property, or with one of another type, leaves the title empty and falls back to
    // the older WM_NAME below.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                &after, &data) == Success && data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) != 0 && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// Depth first below `parent`, bottom first: a window manager puts the program's window inside a
// frame of its own.
void collectTitled(Display* display, Window parent, const std::string& title, std::vector<unsigned long>& found) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The query fails when the window has gone since it was listed; its part of the tree is then
    // passed over.
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
        if (attributes.map_state != IsViewable) continue;
        // A part of the title is enough: "Open" also finds "Open file", and an empty title matches
        // the first viewable window on each branch. Nothing below a match is searched, so a
        // window's own children are not reported beside it.
        if (windowTitle(display, children[i]).find(title) != std::string::npos) {
            found.push_back(children[i]);
        } else {
            collectTitled(display, children[i], title, found);
        }
    }
    if (children != nullptr) XFree(children);
}

// Turns a key's name into the keycode of the current keymap, or 0 when the name or its key is
// unknown. Names are X keysym names, with a few aliases in any case. The code stands for the key
// alone: "A" and "a" lead to the same one, and a capital needs shift held as well.
KeyCode keyCodeOf(Display* display, std::string name) {
    static const std::pair<const char*, const char*> kAliases[] = {
            {"alt", "Alt_L"}, {"ctrl", "Control_L"}, {"control", "Control_L"}, {"shift", "Shift_L"},
            {"super", "Super_L"}, {"enter", "Return"}, {"esc", "Escape"}};
    // The loop goes on after a replacement, which does no harm because none of the real names is
    // itself an alias.
    for (const auto& [alias, real] : kAliases) {
        if (strcasecmp(name.c_str(), alias) == 0) name = real;
    }
    KeySym symbol = XStringToKeysym(name.c_str());
    if (symbol == NoSymbol && name.size() == 1) {
        const std::string lower(1, static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))));
        symbol = XStringToKeysym(lower.c_str());
    }
    return symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
}

}  // namespace

XSession::XSession(bool withWindowManager, int width, int height) {
    int pipeFds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile. One that inherited
    // the write end would hold the pipe open and hide the server's exit from the read below.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        why_ = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    // The child must keep the write end: take it out of close-on-exec there by duplicating it.
    const int writeEnd = ::fcntl(pipeFds[1], F_DUPFD, 3);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    ChildSpec xvfb;
    // With -displayfd the server picks a free display number itself and writes it to the
    // descriptor, so sessions running side by side do not clash. -noreset keeps it from resetting
    // when its last client disconnects.
    xvfb.argv = {"Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0", screen, "-nolisten", "tcp",
            "-noreset"};
    xvfb.keep = writeEnd;
    server_ = startChild(xvfb);
    ::close(writeEnd);
    ::close(pipeFds[1]);
    std::string number;
    // A starved machine (the race checker's programs on two busy cores) has taken over 20 s.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    bool ended = false;
    // Both write ends are closed on this side, so a server that exits early shows as end of file
    // and ends the wait at once. Each poll lasts at most 100 ms, which lets the deadline be
    // checked. The digits come one byte at a time up to the newline: "99" and a newline make the
    // name ":99".
    while (server_ > 0 && Clock::now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        const ssize_t n = ::read(pipeFds[0], &c, 1);
        ended = n <= 0;
        if (n <= 0 || c == '\n') break;
        number.push_back(c);
    }
    ::close(pipeFds[0]);
    if (number.empty()) {
        why_ = server_ <= 0 || ended ? "Xvfb did not start (is the xvfb package installed?)"
                                     : "Xvfb did not name its display within 60 s";
        stopProcesses();
        return;
    }
    name_ = ":" + number;
    // The handler holds for the whole process and replaces Xlib's own, which prints the error and
    // exits. From here on a failed request shows only in what a call returns.
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
        why_ = "cannot open display " + name_;
        stopProcesses();
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        why_ = "the X server has no XTEST extension";
        XCloseDisplay(display_);
        display_ = nullptr;
        stopProcesses();
        return;
    }
    if (withWindowManager) {
        std::vector<std::string> environment;
        // The environment is this process's own with DISPLAY replaced. The old entry is left out
        // rather than followed by a second one, so that the manager cannot end up on the display
        // the test was started from.
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "DISPLAY=", 8) != 0) environment.emplace_back(*e);
        }
        environment.push_back("DISPLAY=" + name_);
        std::string openbox = "/usr/bin/openbox";
        ChildSpec manager;
        manager.argv = {openbox, "--sm-disable"};
        manager.environment = &environment;
        windowManager_ = startChild(manager);
        // The manager announces itself on the root window once it manages the screen.
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        const auto until = Clock::now() + std::chrono::seconds(20);
        bool managed = false;
        // Starting the process does not mean that it manages the screen yet. Without this wait, a
        // window opened right away could be mapped before the manager is there to place and list
        // it.
        while (!managed && Clock::now() < until) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                        XA_WINDOW, &type, &format, &count, &after, &data) == Success && data != nullptr) {
                // The property holds a single window id, so exactly one item means that the
                // manager has announced itself.
                managed = count == 1;
                XFree(data);
            }
            if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!managed) {
            why_ = "the window manager (openbox) did not start";
            XCloseDisplay(display_);
            display_ = nullptr;
            stopProcesses();
        }
    }
}

// The connection is closed while the server still runs. Xlib ends the whole process when it finds
// its server gone during a call.
XSession::~XSession() {
    if (display_ != nullptr) XCloseDisplay(display_);
    stopProcesses();
}

// Ends the manager before the server it is a client of. The ids are reset because this runs twice
// after a failed start, once in the constructor and again in the destructor, and the second run
// must not name processes that are gone.
void XSession::stopProcesses() {
    endChild(windowManager_, std::chrono::seconds(2));
    windowManager_ = -1;
    endChild(server_, std::chrono::seconds(5));
    server_ = -1;
}

std::vector<std::string> XSession::environment(const fs::path& home) const {
    std::vector<std::string> environment = syntheticdata::headlessEnvironment(home, "x11");
    environment.push_back("DISPLAY=" + name_);
    // No session bus: the input-method support SDL starts on X would otherwise try to launch one,
    // and what the bus library keeps from that failed try is reported as a leak at exit.
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    return environment;
}

// Looks every 50 ms until a window whose title contains `title` is viewable, and returns the first
// one found, or 0 once the limit has passed. It looks at least once, even with a limit of zero.
unsigned long XSession::waitForWindow(const std::string& title, std::chrono::milliseconds limit) {
    if (display_ == nullptr) return 0;
    const auto deadline = Clock::now() + limit;
    while (true) {
        const std::vector<unsigned long> found = windowsTitled(title);
        if (!found.empty()) return found.front();
        if (Clock::now() > deadline) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<unsigned long> XSession::windowsTitled(const std::string& title) {
    std::vector<unsigned long> found;
    if (display_ == nullptr) return found;
    XSync(display_, False);
    collectTitled(display_, DefaultRootWindow(display_), title, found);
    return found;
}

void XSession::move(unsigned long window, int x, int y) {
    if (display_ == nullptr) return;
    // Under a window manager this is a request that the server passes on to the manager, so the
    // window may not have moved yet when the call returns.
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

XSession::Rect XSession::geometry(unsigned long window) {
    Rect rect;
    if (display_ == nullptr) return rect;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return rect;
    Window child = 0;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, which under a window manager is the
    // frame. Translating the window's own origin gives the place on the screen: a window at (1,
    // 22) in a frame at (100, 50) is at (101, 72).
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child)) {
        return rect;
    }
    rect = Rect{x, y, attributes.width, attributes.height};
    return rect;
}

void XSession::focus(unsigned long window) {
    if (display_ == nullptr) return;
    // Sets the focus directly, without asking the manager. A window that is not viewable makes the
    // server report an error, which the handler ignores, and the focus stays where it was.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(kSettle);
}

// The event enters as if from a keyboard, so it goes to whichever window has the focus. An unknown
// name sends nothing. There is no pause here; the callers add their own.
void XSession::sendKey(const std::string& name, bool down) {
    if (display_ == nullptr) return;
    const KeyCode code = keyCodeOf(display_, name);
    if (code == 0) return;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

// The key stays down until release() is called with the same name.
void XSession::press(const std::string& key) {
    sendKey(key, true);
    std::this_thread::sleep_for(kSettle);
}

void XSession::release(const std::string& key) {
    sendKey(key, false);
    std::this_thread::sleep_for(kSettle);
}

// Taps a key for about `down` and tells whether the server delivered both its press and its
// release to `window`. The window needs the focus: otherwise neither event is seen and the result
// is false after two seconds. An unknown key gives false at once.
bool XSession::quickTap(unsigned long window, const std::string& key, std::chrono::milliseconds down) {
    if (display_ == nullptr) return false;
    const KeyCode code = keyCodeOf(display_, key);
    if (code == 0) return false;
    // This connection listens to the window's keys beside the program's own: the server reports
    // a key event to every client that selected it on the window it goes to.
    XSelectInput(display_, window, KeyPressMask | KeyReleaseMask);
    XSync(display_, False);
    XEvent event;
    // Key events still queued from earlier are thrown away, so that they cannot be counted as this
    // tap's.
    while (XCheckWindowEvent(display_, window, KeyPressMask | KeyReleaseMask, &event)) {
    }
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    // A flush sends the press without waiting for a reply, which would lengthen the time the key
    // is held.
    XFlush(display_);
    std::this_thread::sleep_for(down);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
    bool pressed = false;
    bool released = false;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (!(pressed && released) && Clock::now() < deadline) {
        if (!XCheckWindowEvent(display_, window, KeyPressMask | KeyReleaseMask, &event)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (event.xkey.keycode != code) continue;
        if (event.type == KeyPress) pressed = true;
        // A release counts only after a press, so one left over from a key held earlier does not
        // complete the tap.
        if (event.type == KeyRelease && pressed) released = true;
    }
    XSelectInput(display_, window, NoEventMask);
    XSync(display_, False);
    return pressed && released;
}

// Lays a window of `colour` over an area of the screen, given in root coordinates, and takes it
// away again, which makes the server ask the windows below to redraw. A window without a
// background of its own keeps the cover's colour there until it draws, so a missed redraw can be
// seen in a picture.
void XSession::coverAndUncover(const Rect& area, uint32_t colour) {
    if (display_ == nullptr || area.width <= 0 || area.height <= 0) return;
    const Window root = DefaultRootWindow(display_);
    const Window cover = XCreateSimpleWindow(display_, root, area.x, area.y, static_cast<unsigned>(area.width),
                                             static_cast<unsigned>(area.height), 0, 0, colour);
    // Past the window manager: laid exactly there, and nobody's focus changes.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display_, cover, CWOverrideRedirect, &attributes);
    XMapRaised(display_, cover);
    XSync(display_, False);
    std::this_thread::sleep_for(kSettle);
    XDestroyWindow(display_, cover);
    XSync(display_, False);
}

// Sends what a window manager sends when the user presses the close button. The program decides
// what to do with it, so the window may still be there after this returns; closeWindow() destroys
// one outright.
void XSession::askToClose(unsigned long window) {
    if (display_ == nullptr) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

// Tells whether the program still handles its events: one that takes part in the ping protocol
// sends the message back to the root window with the same stamp. False means that no such answer
// came within the limit.
bool XSession::answersPing(unsigned long window, std::chrono::milliseconds limit) {
    if (display_ == nullptr) return false;
    static long pings = 0;
    const long stamp = 0x56580000 + ++pings;  // tells this ping's answer from any other's
    const Window root = DefaultRootWindow(display_);
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    // The answer goes to the root window, to every client that listens there for changes of its
    // children: the window manager, and this connection for the while.
    XSelectInput(display_, root, SubstructureNotifyMask);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
    bool answered = false;
    for (const auto deadline = Clock::now() + limit; !answered && Clock::now() < deadline;) {
        XEvent got;
        // Each client message on the root is taken off the queue here; one that is not this ping's
        // answer is passed over and the wait goes on.
        if (!XCheckTypedWindowEvent(display_, root, ClientMessage, &got)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        answered = got.xclient.message_type == protocols && got.xclient.format == 32 &&
                   static_cast<Atom>(got.xclient.data.l[0]) == ping && got.xclient.data.l[1] == stamp;
    }
    XSelectInput(display_, root, NoEventMask);
    XSync(display_, False);
    XEvent left;
    // Window changes and late answers that arrived during the wait would otherwise stay in the
    // queue. Two calls are needed because client messages belong to no event mask and the first
    // call never returns them.
    while (XCheckWindowEvent(display_, root, SubstructureNotifyMask, &left) ||
           XCheckTypedWindowEvent(display_, root, ClientMessage, &left)) {
    }
    return answered;
}

namespace {

// "ctrl+v" as its keys, in the order they are pressed.
std::vector<std::string> chordKeys(const std::string& keys) {
    std::vector<std::string> chord;
    size_t start = 0;
    // For "ctrl+v" the first '+' is at 4: "ctrl" is taken, start becomes 5, and the rest, "v",
    // ends the loop. An empty text gives one empty name.
    while (start <= keys.size()) {
        size_t plus = keys.find('+', start);
        // A lone '+' (or one at the end) is the key itself.
        if (plus == start && plus + 1 == keys.size()) plus = std::string::npos;
        chord.push_back(keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return chord;
}

}  // namespace

void XSession::tapQuickly(const std::string& keys, int times, std::chrono::milliseconds apart) {
    if (display_ == nullptr) return;
    std::vector<KeyCode> codes;
    for (const std::string& key : chordKeys(keys)) codes.push_back(keyCodeOf(display_, key));
    // One unknown key cancels the whole chord before anything is sent, so no modifier is pressed
    // for nothing.
    if (std::find(codes.begin(), codes.end(), 0) != codes.end()) return;
    // The server holds each event back by the delay before it takes it, and the events after it
    // with it: the delays add up.
    const auto delay = static_cast<unsigned long>(apart.count());
    // Each press and each release carries the delay: "ctrl+v" three times at 10 ms is 12 events,
    // 120 ms in all. Releases go in reverse order, so a modifier outlasts the key it modifies.
    for (int i = 0; i < times; ++i) {
        for (const KeyCode code : codes) XTestFakeKeyEvent(display_, code, True, delay);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) XTestFakeKeyEvent(display_, *code, False, delay);
    }
    // No settling: a caller watches what the keys did from the moment they are in.
    XSync(display_, False);
}

bool XSession::setLayout(const std::string& layout) {
    if (display_ == nullptr) return false;
    // What setxkbmap asks the server for: its compiler builds the keymap from these parts.
    std::string keycodes = "evdev", types = "complete", compat = "complete", geometry = "pc(pc105)";
    // A layout of "de" gives "pc+de+inet(evdev)".
    std::string symbols = "pc+" + layout + "+inet(evdev)";
    XkbComponentNamesRec names{};
    names.keycodes = keycodes.data();
    names.types = types.data();
    names.compat = compat.data();
    names.symbols = symbols.data();
    names.geometry = geometry.data();
    // All parts are asked for, but only the geometry, a drawing of the keyboard, may be missing.
    // The last argument makes the server use the new keymap at once, and null means that it could
    // not be built.
    XkbDescPtr keymap = XkbGetKeyboardByName(display_, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
            XkbGBN_AllComponentsMask & ~XkbGBN_GeometryMask, True);
    if (keymap == nullptr) return false;
    XkbFreeKeyboard(keymap, XkbAllComponentsMask, True);
    XSync(display_, False);
    return true;
}

void XSession::setRepeats(const std::string& key, bool repeats) {
    if (display_ == nullptr) return;
    const KeyCode code = keyCodeOf(display_, key);
    if (code == 0) return;
    XKeyboardControl control{};
    control.key = code;
    control.auto_repeat_mode = repeats ? AutoRepeatModeOn : AutoRepeatModeOff;
    // KBKey limits the change to this one key; without it the repeat mode of the whole keyboard
    // would change. The setting stays until it is changed again.
    XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
    XSync(display_, False);
}

// Presses the keys in order, holds them for one settling time and releases them in reverse. Unlike
// in tapQuickly(), an unknown name is skipped while the rest of the chord is still sent.
void XSession::tap(const std::string& keys) {
    const std::vector<std::string> chord = chordKeys(keys);
    for (const std::string& key : chord) sendKey(key, true);
    std::this_thread::sleep_for(kSettle);
    for (auto k = chord.rbegin(); k != chord.rend(); ++k) sendKey(*k, false);
    std::this_thread::sleep_for(kSettle);
}

void XSession::moveTo(unsigned long window, int x, int y) {
    if (display_ == nullptr) return;
    // The window's place is asked for on each call, so x and y stay relative to its content even
    // after it has moved. The screen number -1 means the one the pointer is on.
    const Rect where = geometry(window);
    XTestFakeMotionEvent(display_, -1, where.x + x, where.y + y, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(kSettle);
}

// The button goes to whatever lies on top at that point, so the window must not be covered there.
// Buttons follow X's numbering: 1 is left, 2 middle, 3 right. The pause between press and release
// lets the program see them in separate frames.
void XSession::click(unsigned long window, int x, int y, int button) {
    if (display_ == nullptr) return;
    moveTo(window, x, y);
    XTestFakeButtonEvent(display_, static_cast<unsigned int>(button), True, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(kSettle);
    XTestFakeButtonEvent(display_, static_cast<unsigned int>(button), False, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(kSettle);
}

XSession::Picture XSession::capture(unsigned long window) {
    Picture picture;
    if (display_ == nullptr) return picture;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return picture;
    // The server refuses this for a window that is not viewable or lies partly off the screen; the
    // image is then null and the picture returned has no pixels. Parts covered by another window
    // are not reliable.
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // XGetPixel takes care of the image's byte order and row padding. The mask drops what
            // lies above the 24 bits of colour, leaving the 0xRRGGBB that the text search
            // compares.
            picture.pixels[static_cast<size_t>(y) * picture.width + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return picture;
}

bool XSession::savePpm(const Picture& picture, const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (const uint32_t pixel : picture.pixels) {
        // Each cast keeps the lowest eight bits: 0x123456 is written as 0x12, 0x34, 0x56, the
        // order red, green, blue that the format wants.
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

unsigned long XSession::transientFor(unsigned long window) {
    if (display_ == nullptr) return 0;
    Window owner = 0;
    // The window that this one names as its owner, as a dialog does with its main window, or 0
    // when it names none.
    return XGetTransientForHint(display_, window, &owner) != 0 ? owner : 0;
}

std::string XSession::windowClass(unsigned long window) {
    if (display_ == nullptr) return {};
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint) == 0) return {};
    // Name and class joined by a dot, as in "xterm.XTerm". Xlib allocates the two strings
    // separately, so each is freed once it has been copied.
    std::string both = std::string(hint.res_name != nullptr ? hint.res_name : "") + "." +
                       (hint.res_class != nullptr ? hint.res_class : "");
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return both;
}

namespace {

// The 32-bit items of a window's property of `type`.
std::vector<unsigned long> cardinals(Display* display, Window window, const char* name, Atom type) {
    std::vector<unsigned long> items;
    Atom got = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 4096 items. A property that is missing or of another type gives an empty list,
    // which callers cannot tell from an empty property.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &got, &format,
                &count, &after, &data) == Success && data != nullptr) {
        // Xlib hands 32-bit items over as longs.
        const auto* first = reinterpret_cast<const unsigned long*>(data);
        if (format == 32) items.assign(first, first + count);
        XFree(data);
    }
    return items;
}

}  // namespace

long XSession::windowProcess(unsigned long window) {
    if (display_ == nullptr) return 0;
    const std::vector<unsigned long> pid = cardinals(display_, window, "_NET_WM_PID", XA_CARDINAL);
    // The program sets this property itself; 0 stands for a window that does not carry exactly one
    // process id.
    return pid.size() == 1 ? static_cast<long>(pid[0]) : 0;
}

// The managed windows from bottom to top, as the manager lists them on the root window. Without a
// manager the list is empty, and windows that bypass it, such as the one coverAndUncover() lays
// down, are not in it.
std::vector<unsigned long> XSession::stackingOrder() {
    if (display_ == nullptr) return {};
    XSync(display_, False);
    return cardinals(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

bool XSession::stackedAbove(unsigned long upper, unsigned long lower) {
    const std::vector<unsigned long> order = stackingOrder();
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    // Later in the list is higher: in {5, 9, 7}, 7 is above 5. False also covers a window that is
    // not listed, so it does not prove the opposite order.
    return u != order.end() && l != order.end() && u > l;
}

// Opens a plain grey window that belongs to this connection and asks the manager to activate it.
// The server paints the background by itself, so no events need handling for it. The caller ends
// it with closeWindow().
unsigned long XSession::openWindow(const std::string& title, const Rect& area) {
    if (display_ == nullptr || area.width <= 0 || area.height <= 0) return 0;
    const Window root = DefaultRootWindow(display_);
    const Window window = XCreateSimpleWindow(display_, root, area.x, area.y, static_cast<unsigned>(area.width),
                                              static_cast<unsigned>(area.height), 0, 0, 0x808080);
    XStoreName(display_, window, title.c_str());
    // Where it was asked to be, not where the manager would place it.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = area.x;
    hints.y = area.y;
    hints.width = area.width;
    hints.height = area.height;
    // The hints have to be set before the window is mapped, because that is when the manager reads
    // them to place it.
    XSetWMNormalHints(display_, window, &hints);
    XMapWindow(display_, window);
    XSync(display_, False);
    // A window manager may keep a new window below the active one; a pager's request to activate
    // it is always done, once the window is the manager's.
    for (const auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
        const std::vector<unsigned long> managed = stackingOrder();
        if (std::find(managed.begin(), managed.end(), window) != managed.end()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root with these masks so that it reaches the manager, which listens
    // there, and not the window itself.
    XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
    return window;
}

void XSession::closeWindow(unsigned long window) {
    if (display_ == nullptr || window == 0) return;
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

}  // namespace vxtest
