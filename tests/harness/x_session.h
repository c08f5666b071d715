// A real X window driven as a person drives it: an X server with no screen of its own (Xvfb) on a
// display number it picks itself, keys and clicks sent through the server (XTEST) so that they
// reach the program by the same road as a keyboard's and a mouse's, and the window's picture read
// back from the server. The programs shown on it are started through running_program.h, and never
// outlive the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/running_program.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests that include this

namespace vxtest {

class XSession {
public:
    // Full screen is only drawn right under a window manager, so a test of it asks for one.
    explicit XSession(bool withWindowManager = false, int width = 1280, int height = 1024);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& why() const { return why_; }
    const std::string& display() const { return name_; }

    // This process's environment for a program shown on this server, without a desktop of ours,
    // on the null sound driver and with `home` as its user folder.
    std::vector<std::string> environment(const std::filesystem::path& home) const;

    // The first viewable window whose title contains `title`, or 0 when none shows by the deadline.
    unsigned long waitForWindow(const std::string& title, std::chrono::milliseconds limit);
    // Every viewable window whose title contains `title` (UTF-8 or not), bottom first.
    std::vector<unsigned long> windowsTitled(const std::string& title);
    // Puts a top-level window at a place of the screen, as a person drags it there.
    void move(unsigned long window, int x, int y);

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // screen coordinates
    };
    // The window's client area; all zero when the window is gone.
    Rect geometry(unsigned long window);
    // Lays a window of one colour (0xRRGGBB) over `area` and takes it away again, as a window
    // dragged across: what was beneath is uncovered and must be drawn again by its program.
    void coverAndUncover(const Rect& area, uint32_t colour);
    // Gives the window the keyboard (no window manager does it for us).
    void focus(unsigned long window);

    // Keys by their X names, joined by '+' for a chord: "F", "alt+j", "Escape", "Return".
    void tap(const std::string& keys);
    void press(const std::string& key);
    void release(const std::string& key);
    // A key pressed for `down` only and let go, as a quick typist taps it, on the window that has
    // the keyboard. True when the server delivered both the press and the release to `window`:
    // false tells a tap the server lost (the window did not have the keyboard) from one that the
    // program lost.
    bool quickTap(unsigned long window, const std::string& key, std::chrono::milliseconds down);
    // The keys tapped `times` times over, each press and release `apart` from the one before in
    // the server's time, as a quick typist's keys come in faster than a slow program draws: a
    // chord ("ctrl+v") pressed in its order and let go in the other, then the next. (A release
    // and a press of one key less than 2 ms apart is how X repeats a held key, and is taken so.)
    // It returns as soon as the server has taken them.
    void tapQuickly(const std::string& keys, int times, std::chrono::milliseconds apart);

    // The server's keyboard layout from now on, by its XKB name: "de" types "@" with AltGr (the
    // key right of the space bar) and Q. True when the server took it. A program started after it
    // reads keys the same way.
    bool setLayout(const std::string& layout);
    // Whether `key` repeats while held (every key but the modifiers does, until told otherwise).
    // A key that does not repeat, pressed while another is held, leaves the held one repeating.
    void setRepeats(const std::string& key, bool repeats);

    // Asks the window's program to close it (WM_DELETE_WINDOW), as a window manager's close box does.
    void askToClose(unsigned long window);
    // Sends the window the window manager's ping (_NET_WM_PING), as a window manager does to tell
    // a window that hangs; whether the window's program answered it within `limit`.
    bool answersPing(unsigned long window, std::chrono::milliseconds limit);

    // What a window manager keeps a top-level window by. The window it belongs to
    // (WM_TRANSIENT_FOR), 0 for none; its program's class (WM_CLASS, "name.class"), empty for
    // none; its process (_NET_WM_PID), 0 for none.
    unsigned long transientFor(unsigned long window);
    std::string windowClass(unsigned long window);
    long windowProcess(unsigned long window);
    // The window manager's top-level windows, bottom first (_NET_CLIENT_LIST_STACKING); empty
    // without a window manager. Whether `upper` lies above `lower` there.
    std::vector<unsigned long> stackingOrder();
    bool stackedAbove(unsigned long upper, unsigned long lower);
    // A plain window of `title` over `area`, as another program's, made the active one through the
    // window manager (on top of the others); closeWindow takes it away.
    unsigned long openWindow(const std::string& title, const Rect& area);
    void closeWindow(unsigned long window);

    // Window-relative points. The pointer is moved there first and held still a moment, since a
    // program reads where the pointer is on its frame, not where the click event says.
    void click(unsigned long window, int x, int y, int button = 1);
    void moveTo(unsigned long window, int x, int y);

    struct Picture {  // 0xRRGGBB per pixel, row by row
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    // What the window shows now; empty when it cannot be read.
    Picture capture(unsigned long window);
    static bool savePpm(const Picture& picture, const std::filesystem::path& path);

private:
    void stopProcesses();
    void sendKey(const std::string& name, bool down);

    ::_XDisplay* display_ = nullptr;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string name_;
    std::string why_;
};

}  // namespace vxtest
