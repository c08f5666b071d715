/*
 * Turns queued key events and SDL device readings into one consistent view of the input per tick.
 * Key events wait in per-key queues until updateInput folds them into a held state and an edge;
 * the same call then checks the device list, refreshes SDL and swaps in a new controller snapshot.
 * Readers take a shared pointer to that snapshot, so they never touch an SDL handle. The queues
 * and the snapshot have separate mutexes, and the device list has none because only the main
 * thread uses it.
 */
#include "input/input_manager.h"

#include <SDL.h>

#include "runtime/log.h"

InputManager* inputManager = nullptr;

namespace {

// Indexed by logical key number, the same number that bindings store, so the order matters: "ESC"
// is 5 and "RETURN" is 13. A missing entry would leave a null pointer at the end of the table.
constexpr const char* kKeyNames[kKeyCount] = {
    "LEFT",   "RIGHT",    "UP",       "DOWN",  "SPACE",     "ESC",      "PAUSE",     "LSHIFT",
    "RSHIFT", "LCONTROL", "RCONTROL", "L_ALT", "R_ALT",     "RETURN",   "BACKSPACE", "TAB",
    "INSERT", "HOME",     "END",      "PG_UP", "PG_DOWN",   "DELETE",   "PRINT_SCR", "SCR_LOCK",
    "F1",     "F2",       "F3",       "F4",    "F5",        "F6",       "F7",        "F8",
    "F9",     "F10",      "F11",      "F12",   "A",         "B",        "C",         "D",
    "E",      "F",        "G",        "H",     "I",         "J",        "K",         "L",
    "M",      "N",        "O",        "P",     "Q",         "R",        "S",         "T",
    "U",      "V",        "W",        "X",     "Y",         "Z",        "0",         "1",
    "2",      "3",        "4",        "5",     "6",         "7",        "8",         "9",
    "NUM_0",  "NUM_1",    "NUM_2",    "NUM_3", "NUM_4",     "NUM_5",    "NUM_6",     "NUM_7",
    "NUM_8",  "NUM_9",    "MULTIPLY", "ADD",   "SEPARATOR", "SUBTRACT", "DECIMAL",   "DIVIDE",
    "/",      "`",        "#",        "&",
};

// The order fixes the pseudo-button numbers of a hat: up, down, left, right.
constexpr uint8_t kHatBits[4] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};

constexpr uint32_t kSdlSystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// The game-controller handle wins when both are given, because its joystick is the same device
// under raw numbering. Hats stay empty in that layout.
ControllerState readController(SDL_Joystick* joystick, SDL_GameController* pad) {
    ControllerState s;
    if (pad) {
        s.gameControllerLayout = true;
        s.buttons.resize(SDL_CONTROLLER_BUTTON_MAX);
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            s.buttons[b] =
                SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b));
        }
        s.axes.resize(SDL_CONTROLLER_AXIS_MAX);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            s.axes[a] = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a));
        }
        return s;
    }
    if (!joystick) return s;  // a device that would not open answers nothing
    const int nb = SDL_JoystickNumButtons(joystick);
    const int nh = SDL_JoystickNumHats(joystick);
    const int na = SDL_JoystickNumAxes(joystick);
    for (int b = 0; b < nb; ++b) s.buttons.push_back(SDL_JoystickGetButton(joystick, b));
    for (int h = 0; h < nh; ++h) s.hats.push_back(SDL_JoystickGetHat(joystick, h));
    for (int a = 0; a < na; ++a) s.axes.push_back(SDL_JoystickGetAxis(joystick, a));
    return s;
}

}  // namespace

// Indices past the real buttons fall into the hats, four to each. With 10 buttons and one hat, b =
// 12 gives k = 2, which tests the left bit of hats[0].
int ControllerState::button(int b) const {
    if (b < 0 || b >= buttonCount()) return 0;
    const int nb = static_cast<int>(buttons.size());
    if (b < nb) return buttons[b] ? 1 : 0;
    const int k = b - nb;
    return (hats[k / 4] & kHatBits[k % 4]) ? 1 : 0;
}

double ControllerState::axis(int a) const {
    if (a < 0 || a >= axisCount()) return 0.0;
    // Maps -32768 to -1 and 32767 to exactly 1. The range has no middle value, so a raw 0 reads as
    // about 0.000015; compare against a threshold, not with zero.
    return (static_cast<double>(axes[a]) + 32768.0) / 65535.0 * 2.0 - 1.0;
}

// The snapshot starts as an empty list, not null, so the queries work before the first tick and
// when SDL fails to start.
InputManager::InputManager() : snapshot_(std::make_shared<const ControllerSnapshot>()) {
    clearKeyStates();
    if (SDL_InitSubSystem(kSdlSystems) == 0) {
        sdlReady_ = true;
    } else {
        Sim68k::logMessage("Game controllers are unavailable: %s", SDL_GetError());
    }
    if (!inputManager) inputManager = this;
}

InputManager::~InputManager() {
    if (inputManager == this) inputManager = nullptr;
    // The handles must be closed while the joystick subsystems that own them are still running.
    closeControllers();
    // Only the subsystems this object started: the window and its events stay up.
    if (sdlReady_) SDL_QuitSubSystem(kSdlSystems);
}

void InputManager::queueKeyDown(int key) {
    if (key < 0 || key >= kKeyCount) return;
    std::lock_guard lock(queueMutex_);
    queues_[key].push_back(1);
}

void InputManager::queueKeyUp(int key) {
    if (key < 0 || key >= kKeyCount) return;
    std::lock_guard lock(queueMutex_);
    queues_[key].push_back(0);
}

// Pending events go too, or a press queued before the call would show up at the next tick. An up
// event that arrives later for a cleared key yields no edge.
void InputManager::clearKeyStates() {
    std::lock_guard lock(queueMutex_);
    for (int k = 0; k < kKeyCount; ++k) {
        queues_[k].clear();
        keyDown[k] = 0;
        keyEdge[k] = KeyEdge::None;
    }
}

// Events are replayed in order, so a tap shorter than a tick is not lost: from up, down then up
// ends up again with Tapped. From held, up then down ends held with no edge, and a repeated down
// changes nothing.
void InputManager::updateInput() {
    {
        std::lock_guard lock(queueMutex_);
        for (int k = 0; k < kKeyCount; ++k) {
            const int32_t prev = keyDown[k];
            int32_t down = prev;
            bool went = false;
            bool tapped = false;
            for (int32_t e : queues_[k]) {
                if (e == 1) {
                    down = 1;
                    went = true;
                } else if (e == 0) {
                    down = 0;
                    if (went) {
                        went = false;
                        tapped = true;
                    }
                }
            }
            KeyEdge edge = KeyEdge::None;
            if (prev == 0) {
                edge = down == 1 ? KeyEdge::Pressed : tapped ? KeyEdge::Tapped : KeyEdge::None;
            } else {
                edge = down == 0 ? KeyEdge::Released : tapped ? KeyEdge::Tapped : KeyEdge::None;
            }
            keyDown[k] = down;
            keyEdge[k] = edge;
            queues_[k].clear();
        }
    }
    // Without SDL the keys still work and the controller snapshot stays empty.
    if (!sdlReady_) return;
    // Handles first, then fresh values, then publishing: the snapshot must describe the devices
    // present now.
    reopenControllersIfChanged();
    SDL_JoystickUpdate();
    publishControllerState();
}

void InputManager::reopenControllersIfChanged() {
    int n = SDL_NumJoysticks();
    // SDL reports an error as a negative count; it is treated as no controllers, which closes
    // those still open.
    if (n < 0) n = 0;
    // A controller unplugged and another plugged in between two ticks leaves the count alone, so
    // the devices' identities are compared as well: a stale handle would read nothing forever.
    bool changed = static_cast<size_t>(n) != open_.size();
    for (int i = 0; i < n && !changed; ++i) {
        changed = SDL_JoystickGetDeviceInstanceID(i) != open_[i].instanceId;
    }
    if (!changed) return;
    // One difference reopens the whole list, so that index i in open_ is again SDL's device i.
    closeControllers();
    for (int i = 0; i < n; ++i) {
        OpenController c;
        c.instanceId = SDL_JoystickGetDeviceInstanceID(i);
        if (SDL_IsGameController(i)) {
            c.gameController = SDL_GameControllerOpen(i);
            // This joystick belongs to the game controller and goes with it, which is why
            // closeControllers closes just one of the two handles.
            if (c.gameController) c.joystick = SDL_GameControllerGetJoystick(c.gameController);
        }
        if (!c.joystick) c.joystick = SDL_JoystickOpen(i);
        // A device that fails to open keeps its place, so the positions the bindings name stay
        // those of the devices behind them.
        open_.push_back(c);
    }
}

void InputManager::closeControllers() {
    for (OpenController& c : open_) {
        if (c.gameController) {
            SDL_GameControllerClose(c.gameController);
        } else if (c.joystick) {
            SDL_JoystickClose(c.joystick);
        }
    }
    open_.clear();
}

void InputManager::publishControllerState() {
    // The devices are read before the lock is taken, so readers wait only for a pointer swap. The
    // old snapshot lands in `published`, declared before the lock and so released after it; a
    // reader still holding that snapshot keeps it alive.
    auto next = std::make_shared<ControllerSnapshot>();
    next->reserve(open_.size());
    for (const OpenController& c : open_)
        next->push_back(readController(c.joystick, c.gameController));
    std::shared_ptr<const ControllerSnapshot> published = std::move(next);
    std::lock_guard lock(snapshotMutex_);
    snapshot_.swap(published);
}

std::shared_ptr<const ControllerSnapshot> InputManager::controllers() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_;
}

int InputManager::controllerCount() const { return static_cast<int>(controllers()->size()); }

// The button comes first and the controller second, the reverse of joystickAxis. One snapshot
// serves both the range check and the read, so the list cannot shrink in between.
int InputManager::joystickButton(int button, int controller) const {
    const auto snapshot = controllers();
    if (controller < 0 || static_cast<size_t>(controller) >= snapshot->size()) return 0;
    return (*snapshot)[controller].button(button);
}

double InputManager::joystickAxis(int controller, int axis) const {
    const auto snapshot = controllers();
    if (controller < 0 || static_cast<size_t>(controller) >= snapshot->size()) return 0.0;
    return (*snapshot)[controller].axis(axis);
}

// Unsigned on purpose: a negative binding cast by the caller becomes a huge number and gives
// "Invalid".
const char* InputManager::keyName(uint32_t key) {
    return key < static_cast<uint32_t>(kKeyCount) ? kKeyNames[key] : "Invalid";
}
