// A message box over the desktop that holds the caller until the person closes it, or asks the
// program to end.
//
// The video layer shows its box from a copy of the calling process made by fork. A copy of a
// process whose other threads run (the game, the music, the network) can hang for ever on a lock
// one of them held at that moment: the box then shows but takes no key, and the program waits on
// it until it is killed. So the box is shown by this program started afresh, which has no other
// thread, and the caller waits for that program to end. The video layer copies that program in
// turn, and the copy holds the box's window: the two are a process group of their own, which ends
// whole. The video layer's box window names neither its program nor the window it belongs to;
// the box's process gives it both, so that a window manager keeps it above the game window.
#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace platform {

enum class MessageKind { Error, Warning };

// Shows `text` under `title` and returns once the box is closed. Meanwhile the window's events
// are taken in, so that the window goes on answering the window manager; an uncovering is
// answered with the redraw below; what is pressed or typed in the window is dropped, as under a
// modal box; the others are left queued for the main loop. A request to end the program (the
// window's close box, SIGTERM, SIGINT) ends the box, every process of it, and returns, the
// request still queued for the main loop to act on; none is shown while one is queued. The box
// also goes when this program dies.
// Falls back to showing it from this process when the program cannot be started again. On the
// thread that made the window.
void showMessageBox(MessageKind kind, const std::string& title, const std::string& text);

// Draws the window's picture again, for a window uncovered while a box is shown: the picture it
// last had will do. Empty: the window is left as it is.
void setRedrawWhileBoxShown(std::function<void()> redraw);

// The window the boxes belong to: each is shown over it, and stays above it whatever is clicked.
// Null: a box stands alone. On the thread that made the window.
void setWindowUnderBox(SDL_Window* window);

// In the program started to show a box: shows it and ends the program. Returns in every other
// run. First thing in main.
void runAsMessageBoxIfAsked();

}  // namespace platform
