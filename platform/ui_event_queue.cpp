/*
 * Delivers UI events at once or keeps them for a later frame. send() decides, pass() delivers and
 * marks the key in one of two bitsets, and frameDone() clears the marks and puts the kept events
 * through send() again.
 */
#include "platform/ui_event_queue.h"

#include <utility>

namespace platform {

namespace {
bool validScancode(SDL_Scancode s) { return s > SDL_SCANCODE_UNKNOWN && s < SDL_NUM_SCANCODES; }
}  // namespace

void UiEventQueue::send(const SDL_Event& event) {
    if (!holding_ && (event.type == SDL_KEYUP || event.type == SDL_KEYDOWN) &&
        validScancode(event.key.keysym.scancode)) {
        const SDL_Scancode key = event.key.keysym.scancode;
        // Down, up, down, up of one key within a frame: the first press passes, the other three
        // wait, and each frameDone() lets one more through. Repeated presses pass, since a press
        // looks only at releases.
        holding_ = event.type == SDL_KEYUP ? pressedThisFrame_[key] : releasedThisFrame_[key];
    }
    if (!holding_) {
        pass(event);
        return;
    }
    if (held_.size() >= kMostHeld) {
        // No frame has come to take them: the order is kept, the press-per-frame is given up.
        std::vector<SDL_Event> all = std::move(held_);
        held_.clear();
        holding_ = false;
        pressedThisFrame_.reset();
        releasedThisFrame_.reset();
        for (const SDL_Event& e : all) pass(e);
        pass(event);
        return;
    }
    held_.push_back(event);
}

void UiEventQueue::frameDone() {
    pressedThisFrame_.reset();
    releasedThisFrame_.reset();
    holding_ = false;
    // Emptied before the loop, because send() may put events back into held_.
    std::vector<SDL_Event> waited = std::move(held_);
    held_.clear();
    for (const SDL_Event& e : waited) send(e);
}

void UiEventQueue::clear() {
    held_.clear();
    holding_ = false;
    pressedThisFrame_.reset();
    releasedThisFrame_.reset();
}

void UiEventQueue::pass(const SDL_Event& event) {
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && validScancode(event.key.keysym.scancode)) {
        (event.type == SDL_KEYDOWN ? pressedThisFrame_ : releasedThisFrame_)[event.key.keysym.scancode] = true;
    }
    if (deliver_) deliver_(event);
}

}  // namespace platform
