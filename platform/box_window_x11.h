// What the program's message box needs of the X window system that the video layer does not give:
// the game window's X id, which the box's own process is handed, and the names a window manager
// keeps a window by (its program's class, its process and machine), which the video layer's box
// window does not carry. Kept apart from the rest: Xlib's headers define names (None, Status,
// Bool) that would clash with the program's own.
#pragma once

#include <sys/types.h>

#include <string>

struct SDL_Window;

namespace platform {

// The X window of `window`; 0 when there is none or it is not an X window.
unsigned long xWindowOf(SDL_Window* window);

// Watches the display for the window titled `title` that this process is about to show, and gives
// it the program's class (that of `owner`, the game window, when there is one; else this program's
// file name), `pid` as its process and this machine's name; once it shows, moves it onto the
// screen where it lies partly off it. Writes a byte to `readyFd` and closes it once the watch
// stands, or as soon as it cannot (no display). Returns when that is done, or the window went; for
// a copy of the process that ends then.
void nameBoxWindowWhenShown(int readyFd, const std::string& title, unsigned long owner, pid_t pid);

}  // namespace platform
