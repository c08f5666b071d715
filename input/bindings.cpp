/*
 * Builds the default control record, turns a record into its little-endian file image and back,
 * and words a controller binding for display. Encoding and decoding run the same field walk, so
 * both directions agree on order and offsets. Decoding yields a record only after the size, magic,
 * version and controller checks have all passed.
 */
#include "input/bindings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// SDL game-controller layout numbers.
constexpr int32_t kButtonA = 0, kButtonB = 1, kButtonStart = 6, kButtonLeftShoulder = 9,
                  kButtonRightShoulder = 10, kButtonDpadUp = 11, kButtonDpadDown = 12,
                  kButtonDpadLeft = 13, kButtonDpadRight = 14;
constexpr int32_t kAxisLeftX = 0, kAxisLeftY = 1, kAxisTriggerLeft = 4, kAxisTriggerRight = 5;

// Writing byte by byte keeps the image independent of the host's byte order and alignment. The
// unsigned copy carries negative values through unchanged: -2 becomes FE FF FF FF.
void putLong(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t getLong(const uint8_t* p) {
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}

// The record's int32 fields in file order, after the magic.
template <typename Record, typename Visit>
void forEachField(Record& b, Visit visit) {
    // Starts past the four magic bytes. The visitor must add 4 to the offset it receives by
    // reference, since nothing here does. Version, 60 table entries and two pairs then end exactly
    // at 264.
    size_t offset = 4;
    visit(offset, b.version);
    for (auto* table : {&b.keys, &b.buttons, &b.axes}) {
        for (auto& set : *table) {
            for (auto& v : set) visit(offset, v);
        }
    }
    for (auto& v : b.controller) visit(offset, v);
    for (auto& v : b.joystickAssigned) visit(offset, v);
}

}  // namespace

InputBindings defaultBindings() {
    InputBindings b{};
    std::memcpy(b.magic, "QVJB", 4);
    b.version = kBindingsVersion;
    // Entries follow PlayerAction order. Both sets share the keys for Switch, Pause and Back and
    // differ in the other seven.
    static constexpr int32_t kSet1Keys[kActionCount] = {36, 39, 58, 54, 4, 37, 49, 48, 51, 5};
    static constexpr int32_t kSet0Keys[kActionCount] = {0, 1, 2, 3, 46, 43, 45, 48, 51, 5};
    static constexpr int32_t kButtons[kActionCount] = {
        kButtonDpadLeft, kButtonDpadRight,     kButtonDpadUp,       kButtonDpadDown, kButtonA,
        kButtonB,        kButtonRightShoulder, kButtonLeftShoulder, kButtonStart,    kButtonB};
    // An axis is stored as its number plus one, with the sign as direction, so that axis 0 stays
    // distinct from "none". Left is -1, Down is 2 and Fire, on axis 5, is 6.
    static constexpr int32_t kAxes[kActionCount] = {-(kAxisLeftX + 1),
                                                    kAxisLeftX + 1,
                                                    -(kAxisLeftY + 1),
                                                    kAxisLeftY + 1,
                                                    kAxisTriggerRight + 1,
                                                    kAxisTriggerLeft + 1,
                                                    0,
                                                    0,
                                                    0,
                                                    0};
    for (int a = 0; a < kActionCount; ++a) {
        b.keys[1][a] = kSet1Keys[a];
        b.keys[0][a] = kSet0Keys[a];
        for (int s = 0; s < kBindingSetCount; ++s) {
            b.buttons[s][a] = kButtons[a];
            b.axes[s][a] = kAxes[a];
        }
    }
    // Set 1 takes the second controller position and set 0 the first.
    b.controller[0] = 1;
    b.controller[1] = 0;
    b.joystickAssigned[0] = b.joystickAssigned[1] = 1;
    return b;
}

std::array<uint8_t, kBindingsFileSize> encodeBindings(const InputBindings& b) {
    std::array<uint8_t, kBindingsFileSize> out{};
    std::memcpy(out.data(), b.magic, 4);
    forEachField(b, [&](size_t& offset, const int32_t& v) {
        putLong(out.data() + offset, v);
        offset += 4;
    });
    return out;
}

std::optional<InputBindings> decodeBindings(const uint8_t* data, size_t size) {
    // A short file would leave part of the record unknown; it is treated like a damaged one.
    if (!data || size < kBindingsFileSize) return std::nullopt;
    InputBindings b{};
    std::memcpy(b.magic, data, 4);
    forEachField(b, [&](size_t& offset, int32_t& v) {
        v = getLong(data + offset);
        offset += 4;
    });
    // The checks can follow the field walk because the size test has already guaranteed all 264
    // bytes.
    if (std::memcmp(b.magic, "QVJB", 4) != 0 || b.version != kBindingsVersion) return std::nullopt;
    if (b.controller[0] < 0 || b.controller[1] < 0) return std::nullopt;
    return b;
}

// An axis takes precedence: the button is named only when the axis entry is 0. A set or action out
// of range gives an empty string.
std::string joystickBindingText(const InputBindings& b, int set, PlayerAction action) {
    if (set < 0 || set >= kBindingSetCount) return {};
    const int a = static_cast<int>(action);
    if (a < 0 || a >= kActionCount) return {};
    char text[64];
    const int32_t x = b.axes[set][a];
    if (x != 0) {
        // Widened first, because the magnitude of the lowest int32 does not fit in 32 bits. An
        // entry of -2 gives axis 1, NEG.
        const long long axis = std::llabs(static_cast<long long>(x)) - 1;
        std::snprintf(text, sizeof text, "CTRL #%02d, AXIS #%02lld %s", b.controller[set], axis,
                      x < 0 ? "NEG" : "");
    } else {
        std::snprintf(text, sizeof text, "CTRL #%02d, BTN #%02d", b.controller[set],
                      b.buttons[set][a]);
    }
    return text;
}
