// The front end's menus as the real program's window shows them, read back from a picture of the
// window, and driven with keys held as a person holds them. The menus are drawn from the menu
// font sheet whose every pixel names its cell (synthetic_data_folder.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness/x_session.h"

namespace vxtest {

// What a window shows of the 320 by 200 picture: its whole-number scale and the rows above it
// (the menu bar).
struct MenuScreen {
    XSession::Picture picture;
    int scale = 0;
    int top = 0;

    explicit MenuScreen(XSession::Picture p);
    bool usable() const { return scale >= 1 && top >= 0; }
    // The menu-font cell that pixel (x, y) of the 320 by 200 picture shows, or -1.
    int cell(int x, int y) const;
    // The menu-font line whose cells start on picture row y; empty when none.
    std::string line(int y) const;
    // Every menu-font line shown, top to bottom, each once.
    std::vector<std::string> lines() const;
    // Whether a line holds `text`.
    bool shows(const std::string& text) const;
    // The item the menu marks (its line drawn as ">ITEM<"), without the marks; empty when none.
    std::string marked() const;
    // The lines, for a failure's message.
    std::string describe() const;
    // The picture below the menu bar, pixel for pixel.
    bool samePictureAs(const MenuScreen& other) const;
};

// The settings file with the enhancement pass off, so that the window shows the menu font's cells
// as they are: "QVOP", version 2, English, windowed, no enhancements, 360-degree movement, the
// Alt+R flag, no subtitles, scale 2.
std::vector<char> plainOptions();

// Drives one window of an X session.
class MenuDriver {
public:
    MenuDriver(XSession& x, unsigned long window) : x_(x), window_(window) {}

    MenuScreen screen() { return MenuScreen(x_.capture(window_)); }

    // Waits until the picture satisfies `done`; false at the time limit.
    bool waitFor(const std::function<bool(const MenuScreen&)>& done, std::chrono::milliseconds limit);

    // Keys ("alt+e") held as a person holds them, long enough for a slow frame to see them down:
    // a press and release inside one frame's events counts for nothing.
    void hold(const std::string& keys, std::chrono::milliseconds down = std::chrono::milliseconds(400));

    // A key, then a wait until the menu's text has changed, or the picture where it shows none
    // (or until `limit` has passed): a second key before the first took effect could count on a
    // screen it was not meant for.
    void holdAndSettle(const std::string& keys, std::chrono::milliseconds limit = std::chrono::seconds(8));

    // Drives the menus with the keys a person would use, reading what each screen shows: `step`
    // answers the key for the screen, "" at the goal, or "wait" for a screen it does not know
    // yet (one on its way in). False when the goal is not met within `limit`.
    bool drive(const std::function<std::string(const MenuScreen&)>& step, std::chrono::milliseconds limit);

    // Moves the menu's mark to `item` with `key`, one item at a time, each move seen in the
    // picture before the next key.
    bool markItem(const std::string& item, const std::string& key, std::chrono::milliseconds limit);

    // Fire on the marked `item` until the screen no longer marks it. Fire is pressed again only
    // while the item is still marked well after the last press, so that a slow screen's choice
    // is never made twice.
    bool choose(const std::string& item, std::chrono::milliseconds limit);

private:
    XSession& x_;
    unsigned long window_;
};

}  // namespace vxtest
