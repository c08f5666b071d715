// The two players' controls: one fixed-size record that is also, byte for byte, the cloud file
// "input_bindings.bin".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum class PlayerAction : int32_t {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    Fire = 4,
    Special = 5,
    Cycle = 6,
    Switch = 7,
    Pause = 8,
    Back = 9,
};

inline constexpr int kActionCount = 10;
inline constexpr int kBindingSetCount = 2;  // set 1 is the game's player 1, set 0 its player 2
inline constexpr size_t kBindingsFileSize = 264;
inline constexpr int32_t kBindingsVersion = 5;
inline constexpr const char* kBindingsFileName = "input_bindings.bin";

struct InputBindings {
    char magic[4];                                    // "QVJB"
    int32_t version;                                  // 5
    int32_t keys[kBindingSetCount][kActionCount];     // key index
    int32_t buttons[kBindingSetCount][kActionCount];  // controller button
    int32_t axes[kBindingSetCount][kActionCount];     // 0 none, +n/-n axis n-1 and direction
    int32_t controller[kBindingSetCount];             // position in the controller list
    int32_t joystickAssigned[kBindingSetCount];       // last capture was a controller one
};
static_assert(sizeof(InputBindings) == kBindingsFileSize);

// The bindings used when no valid file exists. Controller buttons and axes are those of SDL's
// game-controller layout (directional pad, A for fire, B for special and back, the shoulders for
// cycle and switch, Start for pause, the left stick, and the triggers, which rest at 0).
InputBindings defaultBindings();

// The file image, little-endian.
std::array<uint8_t, kBindingsFileSize> encodeBindings(const InputBindings& b);

// The record a file holds, or nothing when the file is not acceptable: shorter than the record,
// a wrong magic or version, or a negative controller index. A longer file's first 264 bytes are
// used.
std::optional<InputBindings> decodeBindings(const uint8_t* data, size_t size);

// "CTRL #01, BTN #00" or "CTRL #00, AXIS #00 NEG" (a positive axis ends in a space).
std::string joystickBindingText(const InputBindings& b, int set, PlayerAction action);
