#include "services/analog_movement.h"

#include <cmath>
#include <numbers>

#include "input/joystick_simulator.h"
#include "runtime/machine.h"
#include "runtime/ops.h"
#include "services/service_state.h"

namespace services {

std::array<bool, 2> analogActive{};
std::array<uint8_t, 2> analogInput{};
std::array<uint8_t, 2> lastAnalogDirection{};
std::map<int32_t, launchDirectionEntry> launchDirections;

namespace {

using Sim68k::A;
using Sim68k::D;

constexpr uint8_t kSpecialBit = 0x20;
// Character 1 launches along its facing while its special power runs; character 2's launches
// hand their direction on to what they launch.
constexpr uint16_t kFacingDuringSpecial = 1;
constexpr uint16_t kPassesDirectionOn = 2;

// The step results replace only the low words: the game keeps other values in the upper halves.
void writeStep(int32_t x, int32_t y) {
    D(0).setWord(static_cast<uint16_t>(x));
    D(1).setWord(static_cast<uint16_t>(y));
}

uint16_t speed() { return D(0).getWord(); }

// Binding set 1 drives the game's player 1, set 0 its player 2.
int bindingSetOf(int player) { return player == 0 ? 1 : 0; }

bool analogValid(int set) {
    return joystickSimulator != nullptr && joystickSimulator->analogValid(set);
}

bool specialDown(int set) {
    return joystickSimulator != nullptr &&
           joystickSimulator->isActionDown(PlayerAction::Special, set) != 0;
}

// Directions from the analog stick, with the magnitude of the game's digital direction when the
// stick rests: the game's direction bits win over a resting stick.
void readPlayerAnalog(int player, uint16_t directionBits) {
    const uint8_t b =
        joystickSimulator != nullptr ? joystickSimulator->analogByte(bindingSetOf(player)) : 0;
    analogInput[player] = b;
    if ((b >> 4) != 0) {
        lastAnalogDirection[player] = b & 15;
    } else if (directionBits != 0) {
        analogInput[player] = static_cast<uint8_t>(directionIndex16(directionBits) | 0xF0);
    } else {
        analogInput[player] = lastAnalogDirection[player];
    }
    // The sprite shows one of eight directions; only half a step off it can be drawn, so the
    // remembered direction snaps back to the sprite's when the stick has moved further.
    const uint16_t frame = Sim68k::readWord(playerEntity(player) + kEntityFrame);
    const int spriteDirection = playerFrameDirection16(frame);
    if (spriteDirection < 0) return;
    if (!halfStepApart(lastAnalogDirection[player], spriteDirection)) {
        lastAnalogDirection[player] = static_cast<uint8_t>(spriteDirection);
    }
}

// clang-format off
// Indexed by the game table's position in the game's data (0x9C08A + 32 * n), then by the odd
// direction (1, 3, ..., 15).
constexpr std::array<ShotOffsetTable, 6> kShotOffsets = {{
    {{{1, -5}, {4, -1}, {-5, -1}, {2, -4}, {1, 3}, {0, -3}, {3, -4}, {-1, 0}}},
    {{{-2, -2}, {4, 1}, {-2, 1}, {3, -1}, {5, -4}, {-1, -6}, {2, -5}, {-2, -3}}},
    {{{2, -4}, {3, -5}, {-6, -4}, {1, -4}, {0, -4}, {-2, -6}, {-1, -4}, {-3, -3}}},
    {{{0, -4}, {6, 0}, {-4, 0}, {1, -4}, {-1, -3}, {-1, -1}, {1, -2}, {2, -2}}},
    {{{1, 3}, {6, 0}, {0, 0}, {3, -2}, {1, 1}, {0, 0}, {1, 0}, {0, -2}}},
    {{{0, 0}, {7, 0}, {5, 0}, {1, -3}, {-1, -2}, {-3, -1}, {3, 0}, {0, 2}}},
}};
// clang-format on
constexpr uint32_t kFirstShotOffsetTable = 0x9C08A;
constexpr uint32_t kShotOffsetTableSize = 32;

}  // namespace

void resetAnalogMovement() {
    analogActive = {};
    analogInput = {};
    lastAnalogDirection = {};
    launchDirections.clear();
    specialPowerActive = false;
}

uint8_t directionIndex16(uint32_t bits) {
    switch (bits) {
        case 1: return 4;
        case 2: return 12;
        case 4: return 8;
        case 5: return 6;
        case 6: return 10;
        case 9: return 2;
        case 10: return 14;
        default: return 0;
    }
}

int playerFrameDirection16(uint16_t frame) {
    int octant;
    if (frame < 8) {
        octant = frame;
    } else if (frame < 40) {
        octant = (frame - 8) / 4;
    } else if (frame < 48) {
        octant = frame - 40;
    } else {
        return -1;
    }
    const int d = 4 - 2 * octant;
    return d < 0 ? d + 16 : d;
}

bool halfStepApart(int a, int b) {
    const int diff = a - b;
    return diff == 1 || diff == -1 || diff == 15 || diff == -15;
}

void eightWayVelocity() {
    const int32_t s = speed();
    const int32_t d = ((3 * s + 1) >> 2) & 0xFFFF;
    switch (D(1).getWord()) {
        case 1: writeStep(0, -s); break;
        case 2: writeStep(0, s); break;
        case 4: writeStep(-s, 0); break;
        case 8: writeStep(s, 0); break;
        case 5: writeStep(-d, -d); break;
        case 6: writeStep(-d, d); break;
        case 9: writeStep(d, -d); break;
        case 10: writeStep(d, d); break;
        default: writeStep(0, 0); break;
    }
}

void velocityFromAngle(uint8_t analogByte, bool scaled) {
    const double theta = static_cast<double>(analogByte & 15) * 2.0 * std::numbers::pi / 16.0;
    double s = speed();
    if (scaled) s = s * static_cast<double>(analogByte >> 4) / 16.0;
    // std::round takes halves away from zero, as the step must on both sides of the axes.
    const auto x = static_cast<int64_t>(std::round(std::cos(theta) * s));
    const auto y = static_cast<int64_t>(std::round(-std::sin(theta) * s));
    writeStep(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

const ShotOffsetTable* shotOffsetTable(uint32_t address) {
    const uint32_t a = address & Sim68k::kAddressMask;
    if (a < kFirstShotOffsetTable) return nullptr;
    const uint32_t from = a - kFirstShotOffsetTable;
    if (from % kShotOffsetTableSize != 0) return nullptr;
    const uint32_t n = from / kShotOffsetTableSize;
    return n < kShotOffsets.size() ? &kShotOffsets[n] : nullptr;
}

void svcDirectionVelocity(uint32_t) {
    const int player = playerOf(A(6).value);
    if (player >= 0 && analogActive[player]) {
        velocityFromAngle(analogInput[player], true);
    } else {
        eightWayVelocity();
    }
}

void svcLaunchVelocity(uint32_t) {
    const int32_t launcher = A(6).value;
    const int player = playerOf(launcher);
    launchDirectionEntry launched;
    if (player >= 0 && analogActive[player]) {
        const uint8_t facing =
            directionIndex16(Sim68k::readWord(static_cast<uint32_t>(launcher) + kEntityFacing));
        const uint16_t character = playerCharacter(player);
        launched.inherit = character == kPassesDirectionOn;
        const uint8_t stick = lastAnalogDirection[player];
        if (specialPowerActive && character == kFacingDuringSpecial) {
            launched.direction16 = facing;
        } else {
            launched.direction16 = halfStepApart(stick, facing) ? stick : facing;
        }
        velocityFromAngle(launched.direction16, false);
    } else if (const auto it = launchDirections.find(launcher);
               it != launchDirections.end() && it->second.inherit) {
        launched.direction16 = it->second.direction16;
        velocityFromAngle(launched.direction16, false);
    } else {
        launched.direction16 = directionIndex16(D(1).getByte());
        eightWayVelocity();
    }
    launchDirections[A(4).value] = launched;
}

void svcReverseLaunchVelocity(uint32_t) {
    if (const auto it = launchDirections.find(A(6).value); it != launchDirections.end()) {
        velocityFromAngle(it->second.direction16, false);
    } else {
        eightWayVelocity();
    }
    writeStep(-static_cast<int32_t>(D(0).getWord()), -static_cast<int32_t>(D(1).getWord()));
}

void svcSpecialPowerEnd(uint32_t) { specialPowerActive = false; }

void svcReadAnalogControls(uint32_t) {
    if (!inPlay()) {
        analogActive = {};
        return;
    }
    // The direction bits as the game passed them: the special bit added below is no direction.
    const uint16_t directionBits = D(0).getWord();
    const int player = playerOf(A(6).value);

    analogActive[0] = analogValid(bindingSetOf(0));
    analogActive[1] = analogValid(bindingSetOf(1));
    if (partnerSteersPlayer2()) {
        analogActive[1] = false;
    } else if (player == 1 && specialDown(bindingSetOf(1))) {
        D(0).value |= kSpecialBit;
    }
    if (player == 0 && specialDown(bindingSetOf(0))) D(0).value |= kSpecialBit;

    for (int p = 0; p < 2; ++p) {
        if (analogActive[p]) readPlayerAnalog(p, directionBits);
    }
}

void svcShotSpawnOffset(uint32_t) {
    const uint32_t table = static_cast<uint32_t>(A(2).value);
    const uint32_t at =
        table + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(D(0).getWord())));
    uint16_t x = Sim68k::readWord(at);
    uint16_t y = Sim68k::readWord(at + 2);
    const int player = playerOf(A(6).value);
    if (player >= 0) {
        const uint8_t direction = lastAnalogDirection[player];
        // The game's tables hold the eight even directions; the host adds the odd ones. A table
        // the host does not know keeps the game's own offsets.
        const ShotOffsetTable* odd = (direction & 1) != 0 ? shotOffsetTable(table) : nullptr;
        if (odd != nullptr) {
            const ShotOffset& offset = (*odd)[(direction & 15) / 2];
            x = static_cast<uint16_t>(offset.x);
            y = static_cast<uint16_t>(offset.y);
        }
    }
    Sim68k::moveW(x, Sim68k::eaIndirect(A(4)));
    Sim68k::moveW(y, Sim68k::eaDisp16(A(4), 2));
}

}  // namespace services
