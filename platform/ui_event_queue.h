// The events the menu bar and dialogs see, handed on a frame at a time as the UI can read them.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

// The UI reads each key as down or up once a frame. A press and its release among one frame's
// events, which is what a quick tap becomes when the frames are slow, would never be seen down;
// a release and the key's next press would never be seen up, and the second press would be lost
// (BackSpace tapped twice deletes one character). So the release of a key pressed since the last
// frame, or the press of a key released since then, and every event after it (in their order, so
// that a modifier's release does not overtake the key it went with), wait for the next frame.
class UiEventQueue {
public:
    // Where the events go, one at a time, in the order they came.
    explicit UiEventQueue(std::function<void(const SDL_Event&)> deliver) : deliver_(std::move(deliver)) {}

    void send(const SDL_Event& event);
    // The UI has drawn a frame: what waited goes on, held again at the next such release.
    void frameDone();
    // Nothing waits any more, nor is any key taken as pressed or released since a frame (a new UI).
    void clear();
    size_t waiting() const { return held_.size(); }

    // Held events beyond this go on at once: a window that draws no frames (sent away) must not
    // gather them without end.
    static constexpr size_t kMostHeld = 512;

private:
    void pass(const SDL_Event& event);

    std::function<void(const SDL_Event&)> deliver_;
    std::vector<SDL_Event> held_;
    std::bitset<SDL_NUM_SCANCODES> pressedThisFrame_;
    std::bitset<SDL_NUM_SCANCODES> releasedThisFrame_;
    bool holding_ = false;
};

}  // namespace platform
