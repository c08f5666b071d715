#include "platform/ui_event_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::UiEventQueue;

SDL_Event key(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event motion() {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    return e;
}

// What the UI was handed, as "+V" (V down), "-V" (V up) or "m" (the mouse moved).
struct Recorder {
    std::vector<std::string> seen;
    UiEventQueue queue{[this](const SDL_Event& e) {
        if (e.type == SDL_MOUSEMOTION) {
            seen.push_back("m");
        } else {
            seen.push_back((e.type == SDL_KEYDOWN ? "+" : "-") +
                           std::string(SDL_GetScancodeName(e.key.keysym.scancode)));
        }
    }};
};

using Seen = std::vector<std::string>;

// Ctrl+V tapped within one frame: the frame sees both keys down; the releases, and what came
// after them, follow in the next frame in their order.
TEST(UiEventQueue, AKeyPressedAndReleasedInOneFrameIsSeenDownForAFrame) {
    Recorder r;
    for (const SDL_Event& e : {key(SDL_SCANCODE_LCTRL, true), key(SDL_SCANCODE_V, true),
                               key(SDL_SCANCODE_V, false), key(SDL_SCANCODE_LCTRL, false), motion()}) {
        r.queue.send(e);
    }
    EXPECT_EQ(r.seen, (Seen{"+Left Ctrl", "+V"}));
    EXPECT_EQ(r.queue.waiting(), 3u);
    r.queue.frameDone();
    EXPECT_EQ(r.seen, (Seen{"+Left Ctrl", "+V", "-V", "-Left Ctrl", "m"}));
    EXPECT_EQ(r.queue.waiting(), 0u);
}

// A release whose press an earlier frame saw goes on at once, as does everything else.
TEST(UiEventQueue, AReleaseOfAKeyAFrameSawDownGoesAtOnce) {
    Recorder r;
    r.queue.send(key(SDL_SCANCODE_RETURN, true));
    r.queue.frameDone();
    r.queue.send(key(SDL_SCANCODE_RETURN, false));
    r.queue.send(key(SDL_SCANCODE_A, false));  // a release whose press no frame had
    r.queue.send(motion());
    EXPECT_EQ(r.seen, (Seen{"+Return", "-Return", "-A", "m"}));
}

// Two taps of one key in one frame: each press gets a frame of its own.
TEST(UiEventQueue, EachOfTwoQuickTapsGetsAFrame) {
    Recorder r;
    for (const SDL_Event& e : {key(SDL_SCANCODE_7, true), key(SDL_SCANCODE_7, false), key(SDL_SCANCODE_7, true),
                               key(SDL_SCANCODE_7, false)}) {
        r.queue.send(e);
    }
    EXPECT_EQ(r.seen, (Seen{"+7"}));
    r.queue.frameDone();
    EXPECT_EQ(r.seen, (Seen{"+7", "-7", "+7"}));
    r.queue.frameDone();
    EXPECT_EQ(r.seen, (Seen{"+7", "-7", "+7", "-7"}));
}

// A window that draws no frames holds no more than its bound, and loses nothing or its order.
TEST(UiEventQueue, WithoutFramesTheHeldEventsGoOnAtTheBound) {
    Recorder r;
    r.queue.send(key(SDL_SCANCODE_B, true));
    r.queue.send(key(SDL_SCANCODE_B, false));
    for (size_t i = 1; i < UiEventQueue::kMostHeld; ++i) r.queue.send(motion());
    EXPECT_EQ(r.queue.waiting(), UiEventQueue::kMostHeld);
    EXPECT_EQ(r.seen.size(), 1u);
    r.queue.send(key(SDL_SCANCODE_C, true));
    ASSERT_EQ(r.seen.size(), UiEventQueue::kMostHeld + 2);
    EXPECT_EQ(r.seen[1], "-B");
    EXPECT_EQ(r.seen.back(), "+C");
    EXPECT_EQ(r.queue.waiting(), 0u);
}

}  // namespace
