#include "input/key_translation.h"

#include <SDL.h>

#include <cstring>

#include "input/input_manager.h"

namespace {

struct ModifierKey {
    uint16_t mod;  // the KMOD_ bit
    int key;
    bool held = false;
    bool known = false;
};

ModifierKey modifiers[6] = {
    {KMOD_LSHIFT, 7}, {KMOD_RSHIFT, 8}, {KMOD_LCTRL, 9},
    {KMOD_RCTRL, 10}, {KMOD_LALT, 11},  {KMOD_RALT, 12},
};

// The two keys named by the character they type rather than by a key: a layout may type them with
// a key of their own or with Shift on another key. The physical key that typed one holds it down.
struct CharacterKey {
    char character;
    SDL_Keycode keycode;
    int key;
    bool held = false;
    SDL_Scancode holder = SDL_SCANCODE_UNKNOWN;
};

CharacterKey characterKeys[2] = {{'#', SDLK_HASH, 90}, {'&', SDLK_AMPERSAND, 91}};

// The last key-down, so that text it types can take back the key event it already queued.
SDL_Scancode lastDownScancode = SDL_SCANCODE_UNKNOWN;
int lastDownKey = -1;

void queue(int key, bool down) {
    if (!inputManager || key < 0) return;
    if (down) {
        inputManager->queueKeyDown(key);
    } else {
        inputManager->queueKeyUp(key);
    }
}

int keypadKey(SDL_Scancode sc, bool numLock) {
    // Without Num Lock the keypad digits are the navigation keys printed on them.
    static constexpr int kNavigation[10] = {16, 18, 3, 20, 0, -1, 1, 17, 2, 19};
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) {
        const int digit = sc == SDL_SCANCODE_KP_0 ? 0 : sc - SDL_SCANCODE_KP_1 + 1;
        return numLock ? 72 + digit : kNavigation[digit];
    }
    switch (sc) {
        case SDL_SCANCODE_KP_PERIOD:
            return numLock ? 86 : 21;
        case SDL_SCANCODE_KP_MULTIPLY:
            return 82;
        case SDL_SCANCODE_KP_PLUS:
            return 83;
        case SDL_SCANCODE_KP_COMMA:
            return 84;
        case SDL_SCANCODE_KP_MINUS:
            return 85;
        case SDL_SCANCODE_KP_DIVIDE:
            return 87;
        case SDL_SCANCODE_KP_ENTER:
            return 13;
        default:
            return -1;
    }
}

// The logical key of a key event, or -1. Letters follow the layout (the key that types "A" is A);
// everything else is the physical key.
int keyIndex(const SDL_Keysym& k) {
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return 36 + static_cast<int>(k.sym - SDLK_a);
    const SDL_Scancode sc = k.scancode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 36 + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 63 + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return 62;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 24 + (sc - SDL_SCANCODE_F1);
    const int keypad = keypadKey(sc, (k.mod & KMOD_NUM) != 0);
    if (keypad >= 0) return keypad;
    switch (sc) {
        case SDL_SCANCODE_BACKSPACE:
            return 14;
        case SDL_SCANCODE_TAB:
            return 15;
        case SDL_SCANCODE_RETURN:
            return 13;
        case SDL_SCANCODE_PAUSE:
            return 6;
        case SDL_SCANCODE_ESCAPE:
            return 5;
        case SDL_SCANCODE_SPACE:
            return 4;
        case SDL_SCANCODE_PAGEUP:
            return 19;
        case SDL_SCANCODE_PAGEDOWN:
            return 20;
        case SDL_SCANCODE_END:
            return 18;
        case SDL_SCANCODE_HOME:
            return 17;
        case SDL_SCANCODE_LEFT:
            return 0;
        case SDL_SCANCODE_UP:
            return 2;
        case SDL_SCANCODE_RIGHT:
            return 1;
        case SDL_SCANCODE_DOWN:
            return 3;
        case SDL_SCANCODE_PRINTSCREEN:
            return 22;
        case SDL_SCANCODE_INSERT:
            return 16;
        case SDL_SCANCODE_DELETE:
            return 21;
        case SDL_SCANCODE_SCROLLLOCK:
            return 23;
        default:
            return -1;
    }
}

void pollModifiers(uint16_t mods) {
    for (ModifierKey& m : modifiers) {
        const bool held = (mods & m.mod) != 0;
        if (!m.known) {
            // Whatever is held before the first event was pressed before we were watching.
            m.known = true;
            m.held = held;
            continue;
        }
        if (held != m.held) {
            m.held = held;
            queue(m.key, held);
        }
    }
}

void pressCharacterKey(CharacterKey& c, SDL_Scancode holder) {
    c.holder = holder;
    if (!c.held) {
        c.held = true;
        queue(c.key, true);
    }
}

void releaseCharacterKey(CharacterKey& c) {
    c.held = false;
    c.holder = SDL_SCANCODE_UNKNOWN;
    queue(c.key, false);
}

bool isSystemKey(const SDL_Keysym& k) {
    return ((k.mod & KMOD_ALT) && !(k.mod & KMOD_CTRL)) || k.scancode == SDL_SCANCODE_F10;
}

}  // namespace

void resetKeyTranslation() {
    for (ModifierKey& m : modifiers) m.held = m.known = false;
    for (CharacterKey& c : characterKeys) {
        c.held = false;
        c.holder = SDL_SCANCODE_UNKNOWN;
    }
    lastDownScancode = SDL_SCANCODE_UNKNOWN;
    lastDownKey = -1;
}

int translateKeyEvent(const SDL_Event& event) {
    const bool keyEvent = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    pollModifiers(keyEvent ? event.key.keysym.mod : static_cast<uint16_t>(SDL_GetModState()));

    if (event.type == SDL_TEXTINPUT) {
        // The text a key typed decides whether it was "#" or "&", whatever the layout needed to
        // type it; the key event it replaces is taken back.
        for (CharacterKey& c : characterKeys) {
            if (event.text.text[0] != c.character || event.text.text[1] != '\0') continue;
            if (lastDownKey >= 0) {
                queue(lastDownKey, false);
                lastDownKey = -1;
            }
            pressCharacterKey(c, lastDownScancode);
            break;
        }
        return 0;
    }
    if (!keyEvent) return 0;

    const SDL_Keysym& k = event.key.keysym;
    const bool system = isSystemKey(k);
    if (event.type == SDL_KEYDOWN) {
        for (CharacterKey& c : characterKeys) {
            if (k.sym == c.keycode && !(k.mod & (KMOD_CTRL | KMOD_ALT))) {
                pressCharacterKey(c, k.scancode);
                lastDownScancode = k.scancode;
                lastDownKey = -1;
                return 1;
            }
        }
        lastDownScancode = k.scancode;
        lastDownKey = -1;
        if (system) return 0;
        const int key = keyIndex(k);
        if (key >= 0 && inputManager) {
            inputManager->queueKeyDown(key);
            lastDownKey = key;
        }
        return 1;
    }

    // Key up. A character key is let go with the key that typed it; text that came without a key
    // of its own is let go by the next key release.
    for (CharacterKey& c : characterKeys) {
        if (c.held && (c.holder == k.scancode || c.holder == SDL_SCANCODE_UNKNOWN)) {
            const bool typedByThisKey = c.holder == k.scancode;
            releaseCharacterKey(c);
            if (typedByThisKey) {
                if (lastDownScancode == k.scancode) lastDownKey = -1;
                return 1;
            }
        }
    }
    if (lastDownScancode == k.scancode) lastDownKey = -1;
    // An up event is queued even for a system key: a key pressed before Alt and released after it
    // must not stay held.
    queue(keyIndex(k), false);
    return system ? 0 : 1;
}
