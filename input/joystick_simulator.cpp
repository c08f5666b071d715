/*
 * Turns keys, controllers and a remote player's packets into the joystick registers and fire lines
 * of the emulated machine, for two binding sets. In the active modes updateSimulator asks
 * isActionDown for each direction and fire, which goes through rawActionDown and the latch, then
 * stores the result and sends set 1 to the other side if this one is the sender. In capture mode
 * the same tick looks for a new input to bind instead. It works on what InputManager last
 * published, so the input update belongs before it in a tick.
 */
#include "input/joystick_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "input/cloud_files.h"
#include "input/emulated_ports.h"
#include "input/input_manager.h"

JoystickSimulator* joystickSimulator = nullptr;

namespace {

// These two limit the indices used on axisHistory; captureStep and updateAxisHistory both clamp to
// them.
constexpr int kHistoryControllers = 16;
constexpr int kHistoryAxes = 256;

// While fixedKeys is set: the arrows, Return for fire and Esc for back; the rest have no key.
constexpr int kFixedKeys[kActionCount] = {0, 1, 2, 3, 13, -1, -1, -1, -1, 5};

// Set 0 uses the low 16 bits and set 1 the high 16: fire, action 4, is bit 4 for set 0 and bit 20
// for set 1.
constexpr uint32_t latchBit(int action, int set) { return 1u << (action + 16 * set); }

bool validSet(int set) { return set >= 0 && set < kBindingSetCount; }
bool validAction(int action) { return action >= 0 && action < kActionCount; }

// The joystick counter encoding of the emulated machine: right is bit 1, down bit 1 XOR bit 0,
// left bit 9, up bit 9 XOR bit 8. Both halves go out as one word, so the game never reads a
// direction of this tick mixed with one of the last.
void writeJoystickRegister(uint32_t address, bool left, bool right, bool up, bool down) {
    // Left alone gives 3, up alone 1, and left with up 2, since the low bit is the XOR of the two.
    // The other half works the same way with right and down. The mask 0x0303 leaves the remaining
    // bits of the word alone.
    const unsigned high = (left ? 2u : 0u) | ((left != up) ? 1u : 0u);
    const unsigned low = (right ? 2u : 0u) | ((right != down) ? 1u : 0u);
    storeEmulatedWordBits(address, 0x0303, static_cast<uint16_t>((high << 8) | low));
}

// |x| - 1 of an axis binding, without overflow for any stored value.
int boundAxis(int32_t x) {
    // Bindings store the axis number plus one, with the sign as direction: -3 means axis 2,
    // negative side. An unbound 0 gives -1, which ControllerState::axis answers with 0.
    const long long a = std::llabs(static_cast<long long>(x)) - 1;
    return a > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(a);
}

}  // namespace

// The action bits go out low byte first whatever the host's byte order: 0x0412 puts 0x12 in out[4]
// and 0x04 in out[5]. Bytes 1 to 3 stay zero.
std::array<uint8_t, kRemoteInputPacketSize> encodeRemoteInput(const RemoteInputPacket& p) {
    std::array<uint8_t, kRemoteInputPacketSize> out{};
    out[0] = kRemoteInputPacketType;
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(p.actionBits >> (8 * i));
    out[8] = p.analogByte;
    return out;
}

std::optional<RemoteInputPacket> decodeRemoteInput(const uint8_t* data, size_t size) {
    if (!data || size != kRemoteInputPacketSize || data[0] != kRemoteInputPacketType) {
        return std::nullopt;
    }
    RemoteInputPacket p;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t{data[4 + i]} << (8 * i);
    p.actionBits = bits & 0x7FF;  // the actions and the analog flag; the rest carries nothing
    p.analogByte = data[8];
    return p;
}

// When the stored bindings are missing, empty or cannot be decoded, the defaults take their place
// and are written back. With no cloud both steps do nothing and the defaults hold for the session.
JoystickSimulator::JoystickSimulator(ICloudFiles* cloud)
    : bindings(defaultBindings()), cloud_(cloud) {
    if (!joystickSimulator) joystickSimulator = this;
    if (!loadBindings()) {
        bindings = defaultBindings();
        saveBindings();
    }
}

JoystickSimulator::~JoystickSimulator() {
    if (joystickSimulator == this) joystickSimulator = nullptr;
}

bool JoystickSimulator::loadBindings() {
    if (!cloud_) return false;
    // Reading and decoding go into locals, so a failure leaves the current bindings untouched and
    // the lock covers only the assignment.
    std::vector<uint8_t> data;
    if (!cloud_->readCloudFile(kBindingsFileName, data) || data.empty()) return false;
    const std::optional<InputBindings> b = decodeBindings(data.data(), data.size());
    if (!b) return false;
    std::lock_guard lock(bindingsMutex_);
    bindings = *b;
    return true;
}

bool JoystickSimulator::saveBindings() {
    if (!cloud_) return false;
    const auto image = encodeBindings(bindings);
    return cloud_->writeCloudFile(kBindingsFileName, image.data(), image.size());
}

std::string JoystickSimulator::keyBindingName(int set, PlayerAction action) const {
    const int a = static_cast<int>(action);
    if (!validSet(set) || !validAction(a)) return {};
    return InputManager::keyName(static_cast<uint32_t>(bindings.keys[set][a]));
}

std::string JoystickSimulator::joystickBindingName(int set, PlayerAction action) const {
    return joystickBindingText(bindings, set, action);
}

// The list holds plain pointers and does not own them: an observer must remove itself before it is
// destroyed. One added twice is told twice, and each removal takes out one entry.
void JoystickSimulator::addBindingObserver(IJoystickBindingObserver* observer) {
    observers.push_back(observer);
}

void JoystickSimulator::removeBindingObserver(IJoystickBindingObserver* observer) {
    const auto it = std::find(observers.begin(), observers.end(), observer);
    if (it != observers.end()) observers.erase(it);
}

// The action's state before any latch: key, button and axis are alternatives, and one of them is
// enough. The caller must have checked both indices. While input is received, set 0 comes from the
// last packet alone and local devices do not affect it.
bool JoystickSimulator::rawActionDown(int action, int set) const {
    if (role == SimulatorRole::ReceivesInput && set == 0) {
        return ((remoteActionBits_.load() & 0xFFFF) >> action) & 1;
    }
    const InputManager* input = inputManager;
    if (!input) return false;
    int32_t key, button, axis, controller;
    {
        // Copied together under the lock, so that a capture cannot change them halfway through
        // this query.
        std::lock_guard lock(bindingsMutex_);
        key = bindings.keys[set][action];
        button = bindings.buttons[set][action];
        axis = bindings.axes[set][action];
        controller = bindings.controller[set];
    }
    bool down = false;
    // The fixed keys replace the bound keys for both sets, while the controller bindings below
    // still apply.
    if (fixedKeys) {
        const int k = kFixedKeys[action];
        down = k >= 0 && input->keyDown[k] == 1;
    } else {
        const uint32_t k = static_cast<uint32_t>(key);
        down = k < static_cast<uint32_t>(kKeyCount) && input->keyDown[k] == 1;
    }
    const auto pads = input->controllers();
    if (controller >= 0 && static_cast<size_t>(controller) < pads->size()) {
        const ControllerState& pad = (*pads)[controller];
        down = down || pad.button(button) == 1;
        if (axis != 0) {
            const double v = pad.axis(boundAxis(axis));
            // The sign picks the side, and half travel counts as down: a binding of -2 is down
            // when axis 1 reads -0.5 or less.
            down = down || (axis > 0 ? v >= 0.5 : -v >= 0.5);
        }
    }
    return down;
}

// In ActiveLatched mode an action whose bit is set reads as up until a query finds it really
// released; that query clears the bit, and the next press counts. In the other modes the bits are
// ignored.
int JoystickSimulator::applyLatch(int action, int set, bool down) {
    if (mode != SimulatorMode::ActiveLatched) return down ? 1 : 0;
    const uint32_t bit = latchBit(action, set);
    if (latchedActions.load() & bit) {
        if (down) return 0;
        latchedActions.fetch_and(~bit);
    }
    return down ? 1 : 0;
}

int JoystickSimulator::isActionDown(PlayerAction action, int set) {
    const int a = static_cast<int>(action);
    if (!validSet(set) || !validAction(a)) return 0;
    return applyLatch(a, set, rawActionDown(a, set));
}

int JoystickSimulator::isActionDownEitherPlayer(PlayerAction action) {
    const SimulatorMode m = mode;
    if (m == SimulatorMode::DialogOpen || m == SimulatorMode::Capturing) return 0;
    // Both sets are asked before the results are combined, because a query may also clear a latch;
    // a short-circuit would skip set 1.
    const int set0 = isActionDown(action, 0);
    const int set1 = isActionDown(action, 1);
    return (set0 || set1) ? 1 : 0;
}

void JoystickSimulator::setAnalog(int set, bool valid, uint8_t byte) {
    if (!validSet(set)) return;
    // The flag sits in bit 8 above the byte, so one store changes both: a valid 0x5A is kept as
    // 0x15A.
    analog_[set] = static_cast<uint16_t>((valid ? 0x100 : 0) | byte);
}

uint8_t JoystickSimulator::analogByte(int set) const {
    return validSet(set) ? static_cast<uint8_t>(analog_[set].load()) : 0;
}

bool JoystickSimulator::analogValid(int set) const {
    return validSet(set) && (analog_[set].load() & 0x100) != 0;
}

void JoystickSimulator::updateSimulator() {
    const SimulatorMode m = mode;
    if (m == SimulatorMode::Active || m == SimulatorMode::ActiveLatched) {
        using A = PlayerAction;
        bool held[2][5];
        for (int s = 0; s < 2; ++s) {
            for (A a : {A::Left, A::Right, A::Up, A::Down, A::Fire}) {
                held[s][static_cast<int>(a)] = isActionDown(a, s) == 1;
            }
        }
        writeJoystickRegister(kJoy0Dat, held[0][0], held[0][1], held[0][2], held[0][3]);
        // On the receiving side onPacket supplies set 0's analog value, and a local reading must
        // not overwrite it.
        if (role != SimulatorRole::ReceivesInput) {
            // Starts from the last byte because analogDirection leaves it alone when it fails:
            // then only the valid flag drops.
            uint8_t byte = analogByte(0);
            const bool valid = analogDirection(0, byte);
            setAnalog(0, valid, byte);
        }
        writeJoystickRegister(kJoy1Dat, held[1][0], held[1][1], held[1][2], held[1][3]);
        {
            uint8_t byte = analogByte(1);
            const bool valid = analogDirection(1, byte);
            setAnalog(1, valid, byte);
        }
        // The fire lines are active low.
        storeEmulatedBits(kCiaAPortA, 0xC0,
                          static_cast<uint8_t>((held[0][4] ? 0 : 0x40) | (held[1][4] ? 0 : 0x80)));
        // Comes after set 1's analog value is stored, since the packet carries it.
        sendRemoteInput();
    } else if (m == SimulatorMode::Capturing) {
        captureStep();
    }
    // Must follow captureStep, which compares the axes with their values from the last tick. It
    // runs in all modes, so a capture starts with a recent baseline.
    updateAxisHistory();
}

// Packs a stick position into one byte, strength in the high four bits and one of 16 directions in
// the low four. False means there is no analog input and leaves `out` alone; a centred stick is
// valid and gives 0.
bool JoystickSimulator::analogDirection(int set, uint8_t& out) const {
    if (!validSet(set) || !movement360 || !movement360()) return false;
    const InputManager* input = inputManager;
    if (!input) return false;
    const auto pads = input->controllers();
    const int32_t c = bindings.controller[set];
    if (c < 0 || static_cast<size_t>(c) >= pads->size()) return false;
    const ControllerState& pad = (*pads)[c];
    const auto bound = [&](PlayerAction a) {
        const int32_t x = bindings.axes[set][static_cast<int>(a)];
        return x != 0 ? pad.axis(boundAxis(x)) : 0.0;
    };
    // Both directions' axes are added as they read: with both on one axis that doubles it.
    const double dx = bound(PlayerAction::Right) + bound(PlayerAction::Left);
    const double dy = bound(PlayerAction::Up) + bound(PlayerAction::Down);
    // SDL axes grow downwards, so dy is negated to make the angle run counter-clockwise from
    // right.
    const double angle = std::atan2(-dy, dx);
    // Halving undoes the doubling that occurs when opposite directions share an axis, so full
    // travel gives 1.
    double m = std::sqrt(dx * dx + dy * dy) * 0.5;
    if (m >= 1.0) {
        m = 1.0;
    } else if (m <= 0.2) {
        out = 0;
        return true;
    }
    // Strength rises from 1 just above the dead zone to 15 at about 0.9 of full travel: 0.5 gives
    // 6 + 1.5, cut to 7.
    const int magnitude = std::min(15, static_cast<int>((m - 0.2) / 0.7 * 14.0 + 1.0 + 0.5));
    const double turn = 2.0 * std::numbers::pi;
    // Adding half a sector centres each sector on its direction, and adding a full turn keeps the
    // value positive before the cut. Right is 0, up 4, left 8 and down 12, so a stick pushed fully
    // up gives 0xF4.
    const int direction =
        static_cast<int>((angle + std::numbers::pi / 16.0 + turn) * 16.0 / turn) & 15;
    out = static_cast<uint8_t>(magnitude * 16 + direction);
    return true;
}

// Makes directions and fire that are held right now read as up until they are let go, so a press
// meant for something else does not carry over. Actions after fire are not latched. The previous
// mode is returned for a caller that wants to restore it.
SimulatorMode JoystickSimulator::latchHeldActions() {
    const SimulatorMode previous = mode;
    latchedActions = 0;
    mode = SimulatorMode::ActiveLatched;
    uint32_t latched = 0;
    for (int s = 0; s < 2; ++s) {
        for (int a = 0; a <= static_cast<int>(PlayerAction::Fire); ++a) {
            if (rawActionDown(a, s)) latched |= latchBit(a, s);
        }
    }
    latchedActions = latched;
    return previous;
}

// The sender's set 1 becomes the receiver's set 0. The bits come from isActionDown, so latched
// actions are sent as up, and the sender keeps a copy that remoteInput returns.
void JoystickSimulator::sendRemoteInput() {
    if (role != SimulatorRole::SendsInput) return;
    RemoteInputPacket p;
    for (int n = 0; n < kActionCount; ++n) {
        if (isActionDown(static_cast<PlayerAction>(n), 1)) p.actionBits |= 1u << n;
    }
    if (analogValid(1)) p.actionBits |= kRemoteAnalogValidBit;
    p.analogByte = analogByte(1);
    remoteActionBits_ = p.actionBits;
    remoteAnalogByte_ = p.analogByte;
    if (sendPacket) {
        const auto image = encodeRemoteInput(p);
        sendPacket(image.data(), image.size());
    }
}

// A packet that does not decode is dropped and the last state stays in force; held actions remain
// held until another packet or resetRemoteInput.
void JoystickSimulator::onPacket(const uint8_t* data, size_t size) {
    if (role != SimulatorRole::ReceivesInput) return;
    const std::optional<RemoteInputPacket> p = decodeRemoteInput(data, size);
    if (!p) return;
    remoteActionBits_ = p->actionBits;
    remoteAnalogByte_ = p->analogByte;
    setAnalog(0, (p->actionBits & kRemoteAnalogValidBit) != 0, p->analogByte);
}

RemoteInputPacket JoystickSimulator::remoteInput() const {
    return RemoteInputPacket{remoteActionBits_.load(), remoteAnalogByte_.load()};
}

void JoystickSimulator::resetRemoteInput() {
    remoteActionBits_ = 0;
    remoteAnalogByte_ = 0;
}

// Trades controllers when the other set already uses this one: with set 0 on controller 0 and set
// 1 on 1, capturing from controller 1 for set 0 moves set 1 to 0. The caller holds bindingsMutex_
// and has checked captureSet.
void JoystickSimulator::assignController(int controller) {
    const int other = 1 - captureSet;
    if (bindings.controller[other] == controller)
        bindings.controller[other] = bindings.controller[captureSet];
    bindings.controller[captureSet] = controller;
}

// Binds at most one input per step. Keys are tried before controllers, lower numbers first, and on
// each controller buttons, hat directions included, come before axes.
void JoystickSimulator::captureStep() {
    const InputManager* input = inputManager;
    if (!input || !validSet(captureSet) || !validAction(captureAction)) return;
    const int s = captureSet;
    const int a = captureAction;
    bool captured = false;
    // A key pressed and let go again since the last step is a press the person made: a quick
    // tap is shorter than a step, and a slow loop draws its steps farther apart.
    for (int k = 0; k < kKeyCount && !captured; ++k) {
        if (input->keyDown[k] != 1 && input->keyEdge[k] != KeyEdge::Tapped) continue;
        std::lock_guard lock(bindingsMutex_);
        bindings.keys[s][a] = k;
        bindings.joystickAssigned[s] = 0;
        captured = true;
    }
    const auto pads = input->controllers();
    for (int j = 0; j < static_cast<int>(pads->size()) && !captured; ++j) {
        const ControllerState& pad = (*pads)[j];
        for (int b = 0; b < pad.buttonCount(); ++b) {
            if (pad.button(b) != 1) continue;
            std::lock_guard lock(bindingsMutex_);
            assignController(j);
            bindings.buttons[s][a] = b;
            // rawActionDown accepts either a button or an axis, so an old axis binding would go on
            // triggering the action.
            bindings.axes[s][a] = 0;
            bindings.joystickAssigned[s] = 1;
            captured = true;
            break;
        }
        // Axes are taken by their movement since the last tick, which only the first controllers'
        // first axes have a history for.
        if (captured || j >= kHistoryControllers) continue;
        const int axes = std::min(pad.axisCount(), kHistoryAxes);
        for (int x = 0; x < axes; ++x) {
            const double cur = pad.axis(x);
            // Movement is tested, not position, so an axis that rests at one end, as a raw trigger
            // may, is not captured by itself.
            if (std::fabs(cur - axisHistory[j][x]) <= 0.25) continue;
            std::lock_guard lock(bindingsMutex_);
            assignController(j);
            // Stored one higher so that 0 can mean no axis: axis 1 found at -0.6 becomes -2.
            bindings.axes[s][a] = cur > 0 ? x + 1 : -(x + 1);
            bindings.joystickAssigned[s] = 1;
            captured = true;
            break;
        }
    }
    if (!captured) return;
    // The locks above ended with their blocks, so neither the cloud write nor the observers run
    // under bindingsMutex_.
    saveBindings();
    // An observer may end the capture; it must not change the list while it is walked.
    const std::vector<IJoystickBindingObserver*> toTell = observers;
    for (IJoystickBindingObserver* o : toTell) o->bindingsChanged();
}

void JoystickSimulator::updateAxisHistory() {
    const InputManager* input = inputManager;
    if (!input) return;
    const auto pads = input->controllers();
    const int n = std::min(static_cast<int>(pads->size()), kHistoryControllers);
    for (int j = 0; j < n; ++j) {
        const ControllerState& pad = (*pads)[j];
        const int axes = std::min(pad.axisCount(), kHistoryAxes);
        for (int x = 0; x < axes; ++x) axisHistory[j][x] = pad.axis(x);
    }
}
