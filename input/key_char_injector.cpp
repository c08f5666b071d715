#include "input/key_char_injector.h"

#include "input/input_manager.h"
#include "input/joystick_simulator.h"
#include "runtime/machine.h"

KeyCharInjector* keyCharInjector = nullptr;

KeyCharInjector::KeyCharInjector() {
    // Letters without the vowels, the digits, then space, backspace and the two character keys.
    for (char c : {'B', 'C', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 'M', 'N',
                   'P', 'Q', 'R', 'S', 'T', 'V', 'W', 'X', 'Y', 'Z'}) {
        table_.emplace_back(36 + (c - 'A'), static_cast<uint8_t>(c));
    }
    for (int d = 0; d <= 9; ++d) table_.emplace_back(62 + d, static_cast<uint8_t>('0' + d));
    table_.emplace_back(4, uint8_t{' '});
    table_.emplace_back(14, uint8_t{8});
    table_.emplace_back(90, uint8_t{'#'});
    table_.emplace_back(91, uint8_t{255});
    if (!keyCharInjector) keyCharInjector = this;
}

KeyCharInjector::~KeyCharInjector() {
    if (keyCharInjector == this) keyCharInjector = nullptr;
}

void KeyCharInjector::holdChar(uint8_t c, int32_t count) {
    if (heldChar.load() == c && holdCount.load() == kUntilTaken) return;
    // The count goes first: the game thread takes the character as the sign that a hold began.
    holdCount = count;
    heldChar = c;
}

void KeyCharInjector::holdCharUntilTaken(uint8_t c, uint32_t address, uint8_t mask) {
    // What ends the hold goes first, as the count does above.
    takenAddress = address;
    takenMask = mask;
    holdCount = kUntilTaken;
    heldChar = c;
}

void KeyCharInjector::releaseHeldChar(uint8_t c) {
    if (holdCount.load() != kUntilTaken) return;
    uint8_t expected = c;
    heldChar.compare_exchange_strong(expected, 0);
}

void KeyCharInjector::inject() {
    uint8_t c = heldChar;
    if (c != 0) {
        // A count is only counted down, never into a hold until taken that began meanwhile.
        int32_t count = holdCount.load();
        while (count != kUntilTaken && !holdCount.compare_exchange_weak(count, count - 1)) {
        }
        const bool untilTaken = count == kUntilTaken;
        const bool over = untilTaken ? (Sim68k::readByte(takenAddress.load()) & takenMask.load()) != 0 : count <= 1;
        if (over) {
            uint8_t expected = c;
            heldChar.compare_exchange_strong(expected, 0);
        }
        // A counted hold is seen on its last blank too; once the game has taken a hold until
        // taken, it sees at once what is held, and so sees the key go.
        if (!(untilTaken && over)) {
            Sim68k::writeByte(kKeyCharAddress, c);
            return;
        }
        c = 0;
    }
    JoystickSimulator* sim = joystickSimulator;
    if (sim) {
        using A = PlayerAction;
        const SimulatorMode m = sim->mode;
        if (m != SimulatorMode::DialogOpen && m != SimulatorMode::Capturing &&
            (sim->isActionDown(A::Back, 0) || sim->isActionDown(A::Back, 1))) {
            c = 27;
        } else if (sim->isActionDown(A::Switch, 1)) {
            c = ' ';
        } else if (sim->isActionDownEitherPlayer(A::Pause)) {
            c = 'P';
        } else if (sim->isActionDown(A::Cycle, 1)) {
            c = 21;
        } else if (sim->isActionDown(A::Cycle, 0)) {
            c = 22;
        } else if (sim->fixedKeys && inputManager) {
            for (const auto& [key, character] : table_) {
                if (key < kKeyCount && inputManager->keyDown[key] == 1) {
                    c = character;
                    break;
                }
            }
        }
    }
    Sim68k::writeByte(kKeyCharAddress, c);
}

void injectKeyChar() {
    if (KeyCharInjector* injector = keyCharInjector) injector->inject();
}
