#include "platform/window_x11.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {

void showUndrawnAreasBlack(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    XSetWindowAttributes attributes{};
    // The server fills what a resize uncovers with the background; the rest keeps its picture
    // in the top left corner, where the next frame draws it again, instead of being cleared.
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    attributes.bit_gravity = NorthWestGravity;
    XChangeWindowAttributes(display, info.info.x11.window, CWBackPixel | CWBitGravity, &attributes);
    XFlush(display);
}

}  // namespace platform
