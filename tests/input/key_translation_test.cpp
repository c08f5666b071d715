/*
 * Feeds hand-made SDL events to translateKeyEvent and checks two results: the return value, 1 for
 * an event it consumes and 0 for one it passes on, and the logical keys held after the next tick.
 * The translator keeps state between events, namely the modifiers last seen and the key a typed
 * character stands for, so the order of events matters and each test starts from a reset.
 * Modifiers are compared with those of the previous event, and the first event after a reset only
 * sets the starting point. Several tests therefore begin with a mouse move.
 */
#include "input/key_translation.h"

#include <cstring>

#include "input_test_support.h"

namespace {

// The type is stored twice, in the union's common field and in the key event itself, and the state
// follows from it.
SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event textEvent(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event is zeroed and the copy stops one byte short, so even text that fills the buffer
    // stays terminated.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// Stands for an event that carries no modifiers of its own; the translator can learn of them only
// from SDL's global state.
SDL_Event mouseMove() {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    return e;
}

class KeyTranslation : public inputtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The translation state and SDL's modifier state are both global and would carry over from
        // one test to the next.
        resetKeyTranslation();
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        InputTest::TearDown();
    }

    // SDL's own modifier state follows the key events, as it does when events are pumped.
    int down(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_SetModState(static_cast<SDL_Keymod>(mod));
        return translateKeyEvent(keyEvent(SDL_KEYDOWN, sc, sym, mod));
    }
    int up(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_SetModState(static_cast<SDL_Keymod>(mod));
        return translateKeyEvent(keyEvent(SDL_KEYUP, sc, sym, mod));
    }
    // Lists the keys in rising index order, so expected lists must be sorted too. A queued key
    // shows up here only after a tick.
    std::vector<int> heldKeys() {
        std::vector<int> held;
        for (int k = 0; k < kKeyCount; ++k) {
            if (input->keyDown[k] == 1) held.push_back(k);
        }
        return held;
    }
};

// Ranges run in order: F1 is 24, A is 36, the digit row starts at 62 and the keypad digits at 72.
// A letter is taken from what the key types, so the Q position typing a is 36. If that is no Latin
// letter the position decides: D gives 36 + 3 = 39. Digits go by position throughout, so the 9 key
// typing a parenthesis is still 62 + 9 = 71. Without Num Lock, keypad 4 and the point act as left
// and delete.
TEST_F(KeyTranslation, KeysMapToTheirLogicalIndices) {
    const struct {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        int key;  // -1: consumed, nothing queued
    } cases[] = {
        {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0},
        {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 1},
        {"up", SDL_SCANCODE_UP, SDLK_UP, 0, 2},
        {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 3},
        {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 4},
        {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 5},
        {"pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, 6},
        {"return", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13},
        {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 14},
        {"tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, 15},
        {"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 16},
        {"home", SDL_SCANCODE_HOME, SDLK_HOME, 0, 17},
        {"end", SDL_SCANCODE_END, SDLK_END, 0, 18},
        {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 19},
        {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 20},
        {"delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 21},
        {"print screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0, 22},
        {"scroll lock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0, 23},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, 24},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, 35},
        {"A", SDL_SCANCODE_A, SDLK_a, 0, 36},
        {"Z", SDL_SCANCODE_Z, SDLK_z, 0, 61},
        {"letters follow the layout", SDL_SCANCODE_Q, SDLK_a, 0, 36},
        {"a letter key typing no Latin letter", SDL_SCANCODE_D, 0x432, 0, 39},
        {"0", SDL_SCANCODE_0, SDLK_0, 0, 62},
        {"1", SDL_SCANCODE_1, SDLK_1, 0, 63},
        {"the digit row whatever it types", SDL_SCANCODE_9, SDLK_LEFTPAREN, 0, 71},
        {"keypad 0 with Num Lock", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, 72},
        {"keypad 9 with Num Lock", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, 81},
        {"keypad multiply", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0, 82},
        {"keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, 83},
        {"keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, 85},
        {"keypad point with Num Lock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 86},
        {"keypad divide", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, 87},
        {"keypad 4 without Num Lock is left", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, 0},
        {"keypad point without Num Lock is delete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 21},
        {"keypad 5 without Num Lock", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, -1},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 13},
        {"semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, -1},
        {"slash", SDL_SCANCODE_SLASH, SDLK_SLASH, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input->clearKeyStates();
        EXPECT_EQ(down(c.scancode, c.sym, c.mod), 1);
        tick();
        // Comparing the whole list also catches a second key queued by mistake, and for -1 it
        // demands that nothing was queued though the event was consumed.
        EXPECT_EQ(heldKeys(), c.key < 0 ? std::vector<int>{} : std::vector<int>{c.key});
        EXPECT_EQ(up(c.scancode, c.sym, c.mod), 1);
        tick();
        EXPECT_TRUE(heldKeys().empty());
    }
}

TEST_F(KeyTranslation, ModifiersAreTrackedFromEveryEvent) {
    // Held before the first event: no down event; the release still counts.
    EXPECT_EQ(down(SDL_SCANCODE_B, SDLK_b, KMOD_LCTRL), 1);
    tick();
    // Left Ctrl, index 9, is missing because it was already down when tracking began.
    EXPECT_EQ(heldKeys(), (std::vector<int>{37}));
    // A mouse move sees left Shift go down and is not consumed.
    SDL_SetModState(KMOD_LSHIFT);
    // The move carries no key, yet the change in modifiers since the last event queues left Shift,
    // index 7.
    EXPECT_EQ(translateKeyEvent(mouseMove()), 0);
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{7, 37}));
    // One event changes several keys: left Shift goes up, right Shift (8) and right Ctrl (10) go
    // down, and B is released.
    EXPECT_EQ(up(SDL_SCANCODE_B, SDLK_b, KMOD_RSHIFT | KMOD_RCTRL), 1);
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{8, 10}));
    EXPECT_EQ(input->keyEdge[9],
              KeyEdge::None);  // left Ctrl's release was never preceded by a down
}

TEST_F(KeyTranslation, AltCombinationsPassToTheAcceleratorsWithAltStillSeen) {
    // Sets the starting point with no modifiers down. Without it the Alt below would count as held
    // from before, and key 11 would not be queued.
    translateKeyEvent(mouseMove());
    // Return itself must not be queued, or the game would act on the shortcut as well.
    EXPECT_EQ(down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), 0);
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{11}));
    // F10 is passed on even without Alt, and its key, 24 + 9 = 33, stays up.
    EXPECT_EQ(down(SDL_SCANCODE_F10, SDLK_F10), 0);
    tick();
    EXPECT_EQ(input->keyDown[33], 0);
    // AltGr (Ctrl with Alt) types characters and is an ordinary key event.
    EXPECT_EQ(down(SDL_SCANCODE_E, SDLK_e, KMOD_RALT | KMOD_LCTRL), 1);
    tick();
    EXPECT_EQ(input->keyDown[40], 1);
}

TEST_F(KeyTranslation, AKeyReleasedWhileAltIsHeldDoesNotStayDown) {
    translateKeyEvent(mouseMove());
    down(SDL_SCANCODE_D, SDLK_d);
    tick();
    // The event is passed on because of Alt, but the release must be queued all the same. If both
    // were skipped, key 39 would stay down after the player let go.
    EXPECT_EQ(up(SDL_SCANCODE_D, SDLK_d, KMOD_LALT), 0);
    tick();
    EXPECT_EQ(input->keyDown[39], 0);
}

TEST_F(KeyTranslation, ShiftedDigitTypingHashIsTheHashKeyAlone) {
    translateKeyEvent(mouseMove());
    // The key event comes first and queues digit 3, index 65. The text event then shows that the
    // key typed a hash, so 65 is let go and 90 pressed in its place before the tick.
    EXPECT_EQ(down(SDL_SCANCODE_3, SDLK_3, KMOD_LSHIFT), 1);
    EXPECT_EQ(translateKeyEvent(textEvent("#")), 0);
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{7, 90}));
    // Key repeat brings both events again.
    down(SDL_SCANCODE_3, SDLK_3, KMOD_LSHIFT);
    translateKeyEvent(textEvent("#"));
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{7, 90}));
    // The release names only the 3 key, so the translator has to remember that this key now stands
    // for 90.
    EXPECT_EQ(up(SDL_SCANCODE_3, SDLK_3, KMOD_LSHIFT), 1);
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{7}));
}

TEST_F(KeyTranslation, CharacterKeysOfTheirOwnAndByShift) {
    translateKeyEvent(mouseMove());
    // A layout with a key of its own for "#".
    EXPECT_EQ(down(SDL_SCANCODE_NONUSHASH, SDLK_HASH), 1);
    translateKeyEvent(textEvent("#"));
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{90}));
    EXPECT_EQ(up(SDL_SCANCODE_NONUSHASH, SDLK_HASH), 1);
    tick();
    EXPECT_TRUE(heldKeys().empty());
    // "&" typed with Shift on 7.
    down(SDL_SCANCODE_7, SDLK_7, KMOD_RSHIFT);
    translateKeyEvent(textEvent("&"));
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{8, 91}));
    up(SDL_SCANCODE_7, SDLK_7, KMOD_RSHIFT);
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{8}));
    // Other text changes nothing.
    down(SDL_SCANCODE_4, SDLK_4, KMOD_NONE);
    translateKeyEvent(textEvent("4"));
    tick();
    EXPECT_EQ(heldKeys(), (std::vector<int>{66}));
}

TEST_F(KeyTranslation, WithoutAnInputManagerKeysAreStillConsumed) {
    // The return values must not depend on a manager being there: keys are still consumed and text
    // is still passed on, with nowhere to queue them.
    input.reset();
    EXPECT_EQ(down(SDL_SCANCODE_A, SDLK_a), 1);
    EXPECT_EQ(translateKeyEvent(textEvent("#")), 0);
    EXPECT_EQ(up(SDL_SCANCODE_A, SDLK_a), 1);
}

}  // namespace
