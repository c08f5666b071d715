// The host's one source of raw input: the logical keys fed by the key translation, turned once per
// tick into held and edge states, and the game controllers opened through SDL.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct _SDL_Joystick;
struct _SDL_GameController;

inline constexpr int kKeyCount = 92;

// What a key did during the last tick.
enum class KeyEdge : int32_t {
    None = 0,
    Pressed = 1,   // up before the tick, held after it
    Released = 2,  // held before the tick, up after it
    Tapped = 3,    // ends the tick as it began, but went down and up within it
};

// One controller as the last tick saw it. A controller SDL knows as a game controller is read in
// SDL's game-controller layout (fixed button and axis numbers, triggers resting at 0); any other
// device is read raw, its hats following its buttons as four pseudo-buttons each (up, down, left,
// right).
struct ControllerState {
    bool gameControllerLayout = false;
    std::vector<uint8_t> buttons;
    std::vector<uint8_t> hats;  // SDL hat bits
    std::vector<int16_t> axes;

    int buttonCount() const { return static_cast<int>(buttons.size() + 4 * hats.size()); }
    int axisCount() const { return static_cast<int>(axes.size()); }
    // 0 or 1; 0 for an index the controller does not have.
    int button(int b) const;
    // -1 to 1; 0 for an index the controller does not have.
    double axis(int a) const;
};

using ControllerSnapshot = std::vector<ControllerState>;

class InputManager {
public:
    InputManager();
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // Queue a key's down or up event for the next tick; any thread. Indices outside 0-91 are
    // dropped.
    void queueKeyDown(int key);
    void queueKeyUp(int key);
    void clearKeyStates();

    // The per-tick step: drains the key queues into keyDown/keyEdge, re-opens the controllers when
    // one came or went, reads them and publishes what it read. Main thread only.
    void updateInput();

    // The key's name for the binding dialog, or "Invalid".
    static const char* keyName(uint32_t key);

    // Controller queries, answered from the state the last tick published, so that any thread may
    // ask while the main thread opens and closes the devices.
    int joystickButton(int button, int controller) const;
    double joystickAxis(int controller, int axis) const;
    int controllerCount() const;
    std::shared_ptr<const ControllerSnapshot> controllers() const;

    // The state after the last tick; written by updateInput only, read by any thread.
    std::array<std::atomic<int32_t>, kKeyCount> keyDown{};
    std::array<std::atomic<KeyEdge>, kKeyCount> keyEdge{};

private:
    struct OpenController {
        _SDL_Joystick* joystick = nullptr;
        _SDL_GameController* gameController = nullptr;
        int32_t instanceId = -1;
    };

    void reopenControllersIfChanged();
    void closeControllers();
    void publishControllerState();

    std::mutex queueMutex_;
    std::array<std::vector<int32_t>, kKeyCount> queues_;

    bool sdlReady_ = false;
    std::vector<OpenController> open_;  // main thread only

    mutable std::mutex snapshotMutex_;
    std::shared_ptr<const ControllerSnapshot> snapshot_;
};

// The instance in use: set by the first InputManager constructed while it is null, cleared when
// that one is destroyed.
extern InputManager* inputManager;
