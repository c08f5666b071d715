// What the main window needs of the X window system that the video layer does not give. Kept
// apart from the rest: Xlib's headers define names (None, Status, Bool) that would clash with the
// program's own.
#pragma once

struct SDL_Window;

namespace platform {

// What of `window` the program has not drawn yet, the area it gains as it grows until the next
// frame fills it, shows black: left to the video layer it shows what lies behind (a window
// manager's frame, white). What was drawn stays where it was. Nothing where `window` is no X
// window.
void showUndrawnAreasBlack(SDL_Window* window);

}  // namespace platform
