#include "platform/ui_event_queue.h"

#include <gtest/gtest.h>

#include <cstddef>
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

// A release whose press an earlier frame saw goes on at once, as does everything else: the press
// of another key after it too.
TEST(UiEventQueue, AReleaseOfAKeyAFrameSawDownGoesAtOnce) {
    Recorder r;
    r.queue.send(key(SDL_SCANCODE_RETURN, true));
    r.queue.frameDone();
    r.queue.send(key(SDL_SCANCODE_RETURN, false));
    r.queue.send(key(SDL_SCANCODE_A, false));  // a release whose press no frame had
    r.queue.send(motion());
    r.queue.send(key(SDL_SCANCODE_B, true));
    EXPECT_EQ(r.seen, (Seen{"+Return", "-Return", "-A", "m", "+B"}));
    EXPECT_EQ(r.queue.waiting(), 0u);
}

// A key held since an earlier frame, let go and pressed again within one frame: the frame sees it
// up, the next one down again, a press of its own (one down flag a frame would have seen it held
// throughout). Whatever followed the press waits with it. Modifiers alike: Ctrl let go between
// two chords.
TEST(UiEventQueue, AReleaseAndTheNextPressOfOneKeyReachTheUiInTwoFrames) {
    for (const SDL_Scancode k : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_DELETE, SDL_SCANCODE_LEFT, SDL_SCANCODE_HOME,
                                 SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_LCTRL}) {
        const std::string name = SDL_GetScancodeName(k);
        SCOPED_TRACE(name);
        Recorder r;
        r.queue.send(key(k, true));
        r.queue.frameDone();
        r.queue.send(key(k, false));
        r.queue.send(key(k, true));
        r.queue.send(motion());
        EXPECT_EQ(r.seen, (Seen{"+" + name, "-" + name}));
        EXPECT_EQ(r.queue.waiting(), 2u);
        r.queue.frameDone();
        EXPECT_EQ(r.seen, (Seen{"+" + name, "-" + name, "+" + name, "m"}));
        EXPECT_EQ(r.queue.waiting(), 0u);
    }
}

// Quick taps of one key, all in one frame: each is seen down in a frame and up in the next.
TEST(UiEventQueue, EachOfTwoQuickTapsGetsAFrame) {
    Recorder r;
    for (const SDL_Event& e : {key(SDL_SCANCODE_7, true), key(SDL_SCANCODE_7, false), key(SDL_SCANCODE_7, true),
                               key(SDL_SCANCODE_7, false)}) {
        r.queue.send(e);
    }
    EXPECT_EQ(r.seen, (Seen{"+7"}));
    r.queue.frameDone();
    EXPECT_EQ(r.seen, (Seen{"+7", "-7"}));
    r.queue.frameDone();
    EXPECT_EQ(r.seen, (Seen{"+7", "-7", "+7"}));
    r.queue.frameDone();
    EXPECT_EQ(r.seen, (Seen{"+7", "-7", "+7", "-7"}));
}

// Ctrl+V pasted twice as quickly as keys go: each paste is a frame with Ctrl and V down, and the
// frame between them has both up.
TEST(UiEventQueue, TwoQuickChordsOfTheSameKeysAreTwoChords) {
    Recorder r;
    for (int i = 0; i < 2; ++i) {
        for (const SDL_Event& e : {key(SDL_SCANCODE_LCTRL, true), key(SDL_SCANCODE_V, true),
                                   key(SDL_SCANCODE_V, false), key(SDL_SCANCODE_LCTRL, false)}) {
            r.queue.send(e);
        }
    }
    // What each frame was handed.
    std::vector<Seen> frames;
    size_t before = 0;
    for (int frame = 0; frame < 5; ++frame) {
        frames.emplace_back(r.seen.begin() + static_cast<std::ptrdiff_t>(before), r.seen.end());
        before = r.seen.size();
        r.queue.frameDone();
    }
    EXPECT_EQ(frames, (std::vector<Seen>{{"+Left Ctrl", "+V"}, {"-V", "-Left Ctrl"}, {"+Left Ctrl", "+V"},
                                         {"-V", "-Left Ctrl"}, {}}));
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
